// Configuration printout page: the set-up described as text lines in the text page (title zone,
// one zone per channel on paper, the logic inputs, the acquisition mode and its zone). Main
// thread. The page is 128 columns for the head, 80 for an external printer; for the text file 78
// columns of text, so that the two line-end bytes of its 80-byte lines never overwrite a character.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/date_heure.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/options.h"
#include "core/type.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bornes.h"
#include "paper/cartouche.h"
#include "paper/mode_texte.h"
#include "paper/nom_voie.h"
#include "paper/services.h"
#include "paper/textes.h"
#include "paper/tracer.h"
#include "scripting/services.h"
#include "settings/declencheur.h"
#include "settings/entree.h"
#include "settings/regles_enreg.h"
#include "settings/textes_trigger.h"
#include "storage/fichiers.h"
#include "ui/message_text.h"
#include "ui/messages.h"

// Describes the current configuration as rows of text in the shared page. CALCUL_CARTOUCHE blanks
// the page, sets its width and edge symbols, then runs the zone functions in reading order. They
// write through TRANS_CART at one shared cursor, LigneCourante and ColonneCourante, and move down
// with LIGNE_SUIVANTE, so each zone depends on where the previous one stopped. The final row
// becomes NbLigneTexte, which tells LANCE_CARTOUCHE and SAUVE_FIC_CART how much of the page to
// use.
int16_t LigneCourante, ColonneCourante, FinColonne;
uint8_t Fleche_Montante, Fleche_Descendante;

namespace {

constexpr int kLignesMax = 254;   // PtLigneTexte (8 bits) counts the lines plus one

}  // namespace

// At row 254 the cursor stops going down and just returns to column 0, so further text overwrites
// that row. The loops that can write many rows therefore stop a few rows earlier.
void LIGNE_SUIVANTE() {
    if (LigneCourante < kLignesMax) ++LigneCourante;
    ColonneCourante = 0;
}

// Writes at the cursor and cuts at MaxColonne. Returns 0 when the whole text went in, else the
// index of the last character written, so the rest starts at that index plus one. With 78 columns
// and the cursor at 10, a text of 100 characters has 68 written and returns 67. On a row already
// full it returns -1, which makes the rest start at the same character.
int TRANS_CART(const char* source) {
    if (source == nullptr) return 0;
    // The page holds the codes the paper prints: UTF-8 runs of catalogue texts become the set's.
    std::string converti(source);
    // The conversion works in place, hence the private copy: catalogue texts and the caller's
    // buffer stay untouched.
    TEXTE_JEU_PAPIER(&converti[0]);
    const char* text = converti.c_str();
    const int n = static_cast<int>(std::strlen(text));
    const int place = std::max(0, MaxColonne - ColonneCourante);
    // Callers that ignore the result lose what does not fit, without any sign of it.
    const int ecrits = std::min(n, place);
    char* page = TabTexte.load(std::memory_order_acquire);
    if (page != nullptr && LigneCourante < cLignesTexte)
        std::memcpy(page + LigneCourante * cColonnesTexte + ColonneCourante, text, static_cast<size_t>(ecrits));
    // The cursor moves even when there is no page to write to, so the layout is computed the same
    // way.
    ColonneCourante = static_cast<int16_t>(ColonneCourante + ecrits);
    // Keeps the widest column reached over the whole page. CALCUL_CARTOUCHE resets it.
    FinColonne = std::max(FinColonne, ColonneCourante);
    return ecrits < n ? ecrits - 1 : 0;
}

void TRANS_CART_LANGUE(const tMessage* obj) { TRANS_CART(POS_MESS(obj)); }

void TRANS_CARAC_CART(char c) {
    const char t[2] = {c, 0};
    TRANS_CART(t);
}

// A text that continues on the next lines when it does not fit.
void TRANS_CART_SUITE(const char* source) {
    if (source == nullptr) return;
    // Converted first, so that the cut positions TRANS_CART returns index this text.
    std::string converti(source);
    TEXTE_JEU_PAPIER(&converti[0]);
    const char* text = converti.c_str();
    while (*text != 0) {
        const int r = TRANS_CART(text);
        // The cursor is left after the last piece, so the caller still has to call LIGNE_SUIVANTE.
        // From column 0 of a 78-column page, 200 characters give pieces of 78, 78 and 44.
        if (r == 0) return;
        text += r + 1;
        LIGNE_SUIVANTE();
        // Without this stop, the rest of a long text would keep overwriting the last row.
        if (LigneCourante >= kLignesMax) return;
    }
}

// Draws from column 0 of the current row, over anything already there, so a zone must have moved
// to a fresh row first. The 126 underscores are cut to MaxColonne on narrower pages.
void LIGNE_TRAIT() {
    char trait[127];
    std::memset(trait, '_', 126);
    trait[126] = 0;
    ColonneCourante = 0;
    TRANS_CART(trait);
    LIGNE_SUIVANTE();
}

// Rows 0 and 1 stay blank, and row 0 is where ECRITURE_MESSAGE puts a message that arrives during
// a printout. The rules and the date line take rows 2 to 4, leaving the cursor on row 5.
void CALCUL_ZONE_TITRE() {
    LIGNE_SUIVANTE();
    LIGNE_SUIVANTE();
    LIGNE_TRAIT();
    char version[96] = {};
    CALCUL_TITRE_VERSION(version);
    char texte[256];
    std::snprintf(texte, sizeof texte, "%s    %s    %s", datebuf, timebuf, version);
    TRANS_CART(texte);
    LIGNE_SUIVANTE();
    LIGNE_TRAIT();
}

// Builds the input description piece by piece: the kind's name, then details that depend on the
// kind. A channel that is not analogue gives an empty string.
void RECUP_TYPEVOIE_CARTOUCHE(char* text, size_t n, uint8_t ch) {
    if (n == 0) return;
    text[0] = 0;
    if (!VOIE_ANALOGIQUE(ch)) return;
    const char k = Config.TypeEntree[ch];
    // A kind not in this list is named as a voltage input. Resistance has no name here, so its
    // text stays empty.
    const tMessage* nom = k == cShunt          ? &M_TypeEnt_Courant
                          : k == cPT100        ? &M_typeEnt_PT100
                          : k == cThermocouple ? &M_typeEnt_Therm
                          : k == cFrequence    ? &M_typeEnt_Frequence
                          : k == cJauge        ? &M_typeEnt_JAUGE
                          : k == cCompteur     ? &M_typeEnt_Counter
                          : k == cPT1000       ? &M_typeEnt_PT1000
                          : k == cPWM          ? &M_typeEnt_PWM
                          : k == cPT200        ? &M_typeEnt_PT200
                          : k == cPT500        ? &M_typeEnt_PT500
                          : k == cResistance   ? nullptr
                                               : &M_TypeEnt_Tens;
    size_t l = 0;
    auto Ajout = [&](const char* t) {
        if (t == nullptr || l + 1 >= n) return;
        const int w = std::snprintf(text + l, n - l, "%s", t);
        // snprintf returns the length it wanted, not what it stored, hence the limit. With n at
        // 160 and l at 150, a piece of 20 characters stores 9 and l becomes 159, after which
        // further pieces are refused.
        if (w > 0) l = std::min(n - 1, l + static_cast<size_t>(w));
    };
    if (nom != nullptr) Ajout(POS_MESS(nom));
    char v[64];
    switch (k) {
    case cTension:
    case cShunt: {
        const int mode = Config.Dc_Rms_DI[ch];
        // Modes 2 and 3 are described as derivative and integral for voltage inputs only.
        // CAL_MESS_DERIVE must run first, as it prepares the two strings printed in the brackets.
        if (k == cTension && (mode == 2 || mode == 3)) {
            CAL_MESS_DERIVE(static_cast<char>(ch));
            Ajout(" ");
            Ajout(POS_MESS(mode == 2 ? &M_Deriver : &M_Integre));
            std::snprintf(v, sizeof v, " (%s %s)", MessCalibreDerive, MessTempsDerive);
            Ajout(v);
        } else {
            Ajout(" ");
            Ajout(POS_MESS(mode == 1 ? &M_RMS : &M_Direct));
        }
        if (k == cShunt) {
            const float shunt = Config.Shunt_New[ch];
            // A shunt value that is infinite or not a number is printed as 0.00.
            std::snprintf(v, sizeof v, " (%5.2f Ohm)", std::isfinite(shunt) ? static_cast<double>(shunt) : 0.0);
            Ajout(v);
        }
        break;
    }
    case cThermocouple:
        Ajout(" ");
        // The stored choice is limited before it selects a catalogue entry, so a bad configuration
        // value picks an end of the list instead of reading past it. The probe wiring below is
        // treated the same way, within 0 to 2.
        Ajout(POS_MESS_N(&M_Therm, std::clamp<int>(Config.Thermocouple[ch], 0, 8)));
        Ajout(" ");
        Ajout(POS_MESS_C(&M_Compense, Config.Compense[ch] != 0 ? 1 : 0));
        break;
    case cPT100:
    case cPT1000:
    case cPT200:
    case cPT500:
        Ajout(" ");
        Ajout(POS_MESS_C(&M_PT100, std::clamp<int>(Config.PT100_123[ch], 0, 2)));
        break;
    default:
        break;
    }
}

namespace {

// The scaling function's line: the two points of the unit change, or the function and the
// coefficients its formula uses (a, b, then c and d for the higher ones).
void LigneFonction(uint8_t ch) {
    // Kind 1 prints two points and kinds 2 to 8 a formula with its coefficients. Any other kind
    // writes nothing and uses no row.
    const int f = Config.TypeFonction[ch];
    char texte[200];
    if (f == 1) {
        // The coefficients do not hold the points in letter order: the first point is (B, C) and
        // the second (A, D).
        std::snprintf(texte, sizeof texte, "%s %s%g  %s%g  %s%g  %s%g", POS_MESS(&M_FonctionUnite2),
                      POS_MESS(&M_CoefX1), static_cast<double>(Config.CoeffFoncB[ch]), POS_MESS(&M_CoefY1),
                      static_cast<double>(Config.CoeffFoncC[ch]), POS_MESS(&M_CoefX2),
                      static_cast<double>(Config.CoeffFoncA[ch]), POS_MESS(&M_CoefY2),
                      static_cast<double>(Config.CoeffFoncD[ch]));
    } else if (f >= 2 && f <= 8) {
        // aX²+bX+c and aExp(cX)+b use c; a√(dX+c)+b uses c and d.
        const int coefficients = f == 6 ? 4 : (f == 4 || f == 7) ? 3 : 2;
        // The formula list starts at kind 2, hence f - 2. Kind 7, for example, takes entry 5 and
        // prints a, b and c; kind 6 takes entry 4 and prints all four.
        int l = std::snprintf(texte, sizeof texte, "%s  a=%g  b=%g", POS_MESS_C(&M_Fonction, f - 2),
                              static_cast<double>(Config.CoeffFoncA[ch]), static_cast<double>(Config.CoeffFoncB[ch]));
        // A length of 200 or more means the text was already cut. Appending then would put the
        // write position outside the buffer.
        if (coefficients >= 3 && l > 0 && static_cast<size_t>(l) < sizeof texte)
            l += std::snprintf(texte + l, sizeof texte - static_cast<size_t>(l), "  c=%g",
                               static_cast<double>(Config.CoeffFoncC[ch]));
        if (coefficients >= 4 && l > 0 && static_cast<size_t>(l) < sizeof texte)
            std::snprintf(texte + l, sizeof texte - static_cast<size_t>(l), "  d=%g",
                          static_cast<double>(Config.CoeffFoncD[ch]));
    } else {
        return;
    }
    TRANS_CART(texte);
    LIGNE_SUIVANTE();
}

// A function channel's script between its two marks, one line per non-empty script line.
void LignesScript(uint8_t ch) {
    TRANS_CART("##########Script##########");
    LIGNE_SUIVANTE();
    const int s = ch - PREMIERE_VOIE_FONCTION;
    // Stopping four rows early leaves room for the end mark after the script. Lines beyond that
    // point are left out.
    for (int i = 0; i < NB_LIGNE_SCRIPT && LigneCourante < kLignesMax - 4; ++i) {
        char ligne[LONG_LIGNE_SCRIPT + 1] = {};
        // The extra zeroed byte ends the string when a script line uses its full length.
        std::memcpy(ligne, Script[s][i], LONG_LIGNE_SCRIPT);
        if (ligne[0] == 0) continue;
        TRANS_CART_SUITE(ligne);
        LIGNE_SUIVANTE();
    }
    TRANS_CART("#########EndScript########");
    LIGNE_SUIVANTE();
}

}  // namespace

// Writes one channel's zone: its names, then for an input the kind, filter and scaling, or for a
// function channel its script. The range and a closing rule follow. The row count varies with the
// scaling function and script length.
void CALCUL_ZONE_ENTREE(uint8_t ch) {
    char court[40] = {}, nom[64] = {}, texte[200];
    Mess_Voie(court, static_cast<char>(ch));
    TR_NOM_VOIE(nom, ch);
    std::snprintf(texte, sizeof texte, "%s: %s   ", court, nom);
    TRANS_CART(texte);
    if (ch < PREMIERE_VOIE_FONCTION) {
        char type[160] = {}, filtre[32] = {};
        RECUP_TYPEVOIE_CARTOUCHE(type, sizeof type, ch);
        TRANS_CART(type);
        RECUP_FILTRE(filtre, static_cast<char>(ch));
        // A channel without a filter gets no filter label at all.
        if (filtre[0] != 0) {
            std::snprintf(texte, sizeof texte, "   %s %s", POS_MESS(&M_Filtre), filtre);
            TRANS_CART(texte);
        }
        LIGNE_SUIVANTE();
        LigneFonction(ch);
    } else {
        LIGNE_SUIVANTE();
        LignesScript(ch);
    }
    char mini[64] = {}, maxi[64] = {}, fs[64] = {};
    // The two ends of the range come from converting codes 0 and 65536 with the channel's own
    // scaling.
    CAL_VAL_TR_EPA(mini, static_cast<char>(ch), 0);
    CAL_VAL_TR_EPA(maxi, static_cast<char>(ch), 65536);
    AFF_FS_EPA(fs, static_cast<char>(ch), 65536.0f);
    std::snprintf(texte, sizeof texte, "%s%s    %s%s    %s%s", POS_MESS(&M_Min), mini, POS_MESS(&M_Max), maxi,
                  POS_MESS(&M_CalibreMenu), fs);
    TRANS_CART(texte);
    LIGNE_SUIVANTE();
    LIGNE_TRAIT();
}

// One threshold: short name, "  (s", its number, the edge symbol, "):" and the value.
void TexteSeuil(char* out, size_t n, int ch, int numero, int descendant) {
    char court[40] = {}, valeur[64] = {};
    Mess_Voie(court, static_cast<char>(ch));
    // The mask keeps the index within the two thresholds of a channel, while the printed number
    // counts from 1: numero 1 reads the second threshold and prints 2.
    const float seuil = Config.TrigEnt[ch][numero & 1];
    const int code = static_cast<int>(seuil);
    MESSAGE_ENTREE_COMPRESSER(valeur, static_cast<char>(ch), code);
    // The edge symbols are the ones CALCUL_CARTOUCHE chose for this output, so they must be set
    // before any trigger is described.
    std::snprintf(out, n, "%s%s%d%c):%s", court, POS_MESS(&M_DeclSeuil), numero + 1,
                  static_cast<char>(descendant != 0 ? Fleche_Descendante : Fleche_Montante), valeur);
}

// Describes a trigger in one of three forms: a logic word, a single threshold, or a combination of
// thresholds over several channels. The first two stay on the current row. The third starts its
// list on a new row and may use several. The cursor is left at the end of the text, so the caller
// changes row.
void CAL_ZONE_TRIGGER(const tTrigger_7381_1& t) {
    char texte[160];
    if (t.VoieOuLogique == 1) {
        char t1[48] = {}, t2[48] = {};
        CALCUL_TRIG_TEXTE(t1, t2, &t);
        std::snprintf(texte, sizeof texte, "%s%s%s", POS_MESS(&M_VLOG), t1, t2);
        TRANS_CART(texte);
        return;
    }
    if (t.VoieTriggerSimple != 1) {
        // A channel number past the last one falls back to channel 0, as it is used to index the
        // configuration.
        TexteSeuil(texte, sizeof texte, t.VoieTrigger < NB_VOIE ? t.VoieTrigger : 0,
                   t.NumeroTrigger, t.FrontTrigEnt);
        TRANS_CART(texte);
        return;
    }
    // PlusOuEt selects the heading: 1 for AND, 2 for slope, anything else for OR. The slope form
    // also prints its time.
    const tMessage* tete = t.PlusOuEt == 1 ? &M_NbChoixAnd : t.PlusOuEt == 2 ? &M_NbChoixPente : &M_NbChoixOr;
    const tMessage* tete1 = t.PlusOuEt == 1 ? &M_NbChoixAnd1 : t.PlusOuEt == 2 ? &M_NbChoixPente1 : &M_NbChoixOr1;
    TRANS_CART_LANGUE(tete);
    TRANS_CART_LANGUE(tete1);
    if (t.PlusOuEt == 2) {
        char pente[64] = {};
        CALCUL_VRAI_TEMPS_HZ(pente, static_cast<int>(Config.TrigDepart.PenteTemps));
        TRANS_CART(pente);
    }
    // Thresholds are laid out in cells of 29 columns after a margin of 5. A 128-column page holds
    // (128 - 5) / 29 = 4 per row, and the 80 and 78-column pages hold 2.
    const int parLigne = std::max(1, (MaxColonne - 5) / 29);
    int k = 0;
    bool aucun = true;
    for (int ch = 0; ch < NB_VOIE; ++ch)
        for (int s = 0; s < 2; ++s) {
            if (!TST_B_ONOFF(t.TrigComplexe[s], ch)) continue;
            // True for the first threshold as well, so the list begins below the heading. With 4
            // per row, k = 5 is the second cell of the second row, at column 34.
            if (k % parLigne == 0) LIGNE_SUIVANTE();
            ColonneCourante = static_cast<int16_t>(5 + 29 * (k % parLigne));
            // The joining word goes before each threshold except the first. The slope form uses
            // the OR word.
            if (!aucun) TRANS_CART_LANGUE(t.PlusOuEt == 1 ? &M_And : &M_Or);
            ColonneCourante = static_cast<int16_t>(std::max<int>(ColonneCourante, 5 + 29 * (k % parLigne)));
            TexteSeuil(texte, sizeof texte, ch, s, TST_B_ONOFF(t.FrontTrigComplexe[s], ch) ? 1 : 0);
            TRANS_CART(texte);
            aucun = false;
            ++k;
        }
    // With no threshold ticked, a text says so in place of the list.
    if (aucun) {
        LIGNE_SUIVANTE();
        TRANS_CART_LANGUE(&M_NoMoreTrig);
    }
}

void CALCUL_ZONE_DEPART_TRIGGER() {
    LIGNE_SUIVANTE();
    TRANS_CART_LANGUE(&M_Depart);
    // The start as the trigger page shows it: outside the memory modes the automatic start (kind 3)
    // is the manual one; index 3 of the direct mode's list is a stop kind (paper length).
    const tMessage* texte = Config.ModeAcqui == 0 ? &M_TriggerBegin : &M_TriggerRecord;
    TRANS_CART(POS_MESS_C(texte, GENRE_DEPART_AFFICHE()));
    TRANS_CART("  ");
    // Type 1 adds the trigger's description and type 2 the delay or date. Other kinds need nothing
    // after their name.
    if (Config.TrigDepart.Type == 1) {
        CAL_ZONE_TRIGGER(Config.TrigDepart.Trigger);
    } else if (Config.TrigDepart.Type == 2) {
        char attente[cLongAttente] = {};
        CAL_DATE_OU_HEURE(attente, Config.TrigDepart.Attente, &Config.TrigDepart.Date);
        TRANS_CART(attente);
    }
    LIGNE_SUIVANTE();
}

// Begins on the current row without a change of row, so the caller must have finished the previous
// line. CALCUL_ZONE_DEPART_TRIGGER ends with that change.
void CALCUL_ZONE_ARRET_TRIGGER() {
    TRANS_CART_LANGUE(&M_Arret);
    TRANS_CART(POS_MESS_C(&M_TriggerBegin, Config.TrigArret.Type));
    TRANS_CART("  ");
    if (Config.TrigArret.Type == 2) {
        char attente[cLongAttente] = {};
        CAL_DATE_OU_HEURE(attente, Config.TrigArret.Attente, &Config.TrigArret.Date);
        TRANS_CART(attente);
    } else if (Config.TrigArret.Type == 3) {
        // The length is stored in tens of millimetres: written in millimetres, as the record window does.
        char longueur[32];
        // The 0 in the format does the multiplication by ten: a stored 25 is printed as 250.
        std::snprintf(longueur, sizeof longueur, "%3d0%s", Config.TrigArret.DeclLongueurPapier, POS_MESS(&M_Unitmm));
        TRANS_CART(longueur);
    } else if (Config.TrigArret.Type == 1) {
        CAL_ZONE_TRIGGER(Config.TrigArret.Trigger);
    }
    LIGNE_SUIVANTE();
}

void CAL_CART_MEM() {
    char periode[64] = {}, texte[160];
    CALCUL_VRAI_TEMPS_HZ(periode, static_cast<int>(Config.EchantREC));
    std::snprintf(texte, sizeof texte, "%s%s", POS_MESS(&M_PeriodeMem), periode);
    TRANS_CART(texte);
    // The number of blocks has its own row, indented to column 10. NbBanque counts from 0, so a
    // stored 0 is printed as 1.
    if (Config.Valid_Epa_1000 == 0) {
        LIGNE_SUIVANTE();
        ColonneCourante = 10;
        std::snprintf(texte, sizeof texte, "%s%d", POS_MESS(&M_NombreBloc), Config.NbBanque + 1);
        TRANS_CART(texte);
    }
    LIGNE_SUIVANTE();
}

namespace {

// The re-arm choice, and for a re-arm with the next set-up its folder and name.
void TexteRearm() {
    // The stored choice is held between 0 and 2 before it picks a text. Choice 2 also names the
    // next set-up, through TRANS_CART_SUITE because folder and name together can be wider than a
    // row.
    TRANS_CART(POS_MESS_C(&M_ContMenu, std::clamp<int>(Config.DeclRearme, 0, 2)));
    if (Config.DeclRearme == 2) {
        char suivant[300];
        // The precisions bound what is read from each field. Two spaces, 255 and 26 characters
        // make 283, which fits the buffer.
        std::snprintf(suivant, sizeof suivant, "  %.255s%.26s", Config.DirectoryConfigSuiv, Config.NomConfigSuiv);
        TRANS_CART_SUITE(suivant);
    }
    LIGNE_SUIVANTE();
}

// The recording file's name and length.
void TexteFichier(const tMessage* titre) {
    // One byte more than the field and zeroed, so a name that fills the field is still terminated.
    char nom[sizeof Config.NomFicAuto + 1] = {}, longueur[96] = {}, texte[200];
    std::memcpy(nom, Config.NomFicAuto, sizeof Config.NomFicAuto);
    CALCUL_RECAP_LONGFICHIER(longueur, static_cast<float>(VRAI_LIMIT_FILE()));
    std::snprintf(texte, sizeof texte, "%s %s    %s %s", POS_MESS(titre), nom, POS_MESS(&M_LongueurFichier), longueur);
    TRANS_CART(texte);
    LIGNE_SUIVANTE();
}

// The follow-on: the memory traced after the acquisition, then the re-arm choice.
void TexteSuite() {
    // The trace of the memory takes a row of its own, and the re-arm choice is written in every
    // case.
    if (Config.TraceAuto == 1) {
        TRANS_CART_LANGUE(&M_EtPuis);
        TRANS_CART_LANGUE(&M_TraceMemAuto);
        LIGNE_SUIVANTE();
    }
    TRANS_CART_LANGUE(&M_EtPuis);
    TexteRearm();
}

// The memory part of the mixed mode: its period, the manual start, the pre-trigger, the mixed
// trigger and the save to file.
void ZoneMixteMemoire() {
    char periode[64] = {}, texte[160];
    CALCUL_VRAI_TEMPS_HZ(periode, static_cast<int>(Config.EchantREC));
    std::snprintf(texte, sizeof texte, "%s%s%s", POS_MESS(&M_Memoire), POS_MESS(&M_PeriodeMem), periode);
    TRANS_CART(texte);
    LIGNE_SUIVANTE();
    // The start is printed as entry 0 of the list whatever TrigDepart holds. The pre-trigger is
    // padded to two characters, so 5 appears as "5 %".
    std::snprintf(texte, sizeof texte, "%s%s    %s : %-2d%%", POS_MESS(&M_Depart), POS_MESS_C(&M_TriggerRecord, 0),
                  POS_MESS(&M_PreTriggerCpt), Config.DeclenTrigger);
    TRANS_CART(texte);
    LIGNE_SUIVANTE();
    // 0 is direct and 1 a trigger described in full; any other value is written as manual.
    if (Config.TrigMixte == 0) {
        TRANS_CART_LANGUE(&M_TrigMixteDirect);
    } else if (Config.TrigMixte == 1) {
        TRANS_CART_LANGUE(&M_Trigger);
        TRANS_CART(" ");
        CAL_ZONE_TRIGGER(Config.TrigMixteTrigger);
    } else {
        TRANS_CART_LANGUE(&M_TrigMixteManuel);
    }
    LIGNE_SUIVANTE();
    if (Config.SauveDisquette == 1) TexteFichier(&M_SavSurDisque);
    if (Config.TraceAuto == 1) {
        TRANS_CART_LANGUE(&M_EtPuis);
        TRANS_CART_LANGUE(&M_TraceMemAuto);
        LIGNE_SUIVANTE();
    }
    // Only the fact of re-arming is written here, without the choice and next set-up that
    // TexteRearm gives.
    if (Config.DeclRearme != 0) {
        TRANS_CART_LANGUE(&M_EtPuis);
        TRANS_CART_LANGUE(&M_RearmMem);
        LIGNE_SUIVANTE();
    }
}

}  // namespace

// Describes the direct mode: title, paper mode and speed, start, stop and re-arm, then a separate
// part after a rule when the mixed mode is on. Paper mode 1 has no title line and takes its rate
// from VitesseText instead of the paper speed.
void CALCUL_ZONE_DIRECT() {
    char titre[sizeof Config.MessTitre + 1] = {};
    std::memcpy(titre, Config.MessTitre, sizeof Config.MessTitre);
    if (Config.ModePapier == 0) {
        TRANS_CART_SUITE(titre);
        LIGNE_SUIVANTE();
    }
    TRANS_CART(POS_MESS_N(&M_ModeFt, Config.ModePapier == 1 ? 1 : 0));
    char vitesse[64] = {};
    if (Config.ModePapier == 1) {
        CALCUL_VRAI_TEMPS_HZ(vitesse, static_cast<int>(Config.VitesseText));
    } else {
        CALCUL_VITESSE(Config.VitessePrinc, vitesse, 1);
    }
    TRANS_CART("  ");
    TRANS_CART(vitesse);
    LIGNE_SUIVANTE();
    // The speed before the trigger, unless the paper follows the external clock.
    if (Config.ModePapier == 0 && VITESSE_PAPIER_INTERNE(Config.VitessePrinc)) {
        char avant[64] = {};
        // When the speed before the trigger is not an internal one, cSansVitesse is formatted in
        // its place.
        if (VITESSE_PAPIER_INTERNE(Config.VitessePapier_AvantDecl)) CALCUL_VITESSE(Config.VitessePapier_AvantDecl, avant, 1);
        else CALCUL_VITESSE(cSansVitesse, avant, 1);
        TRANS_CART_LANGUE(&M_VitBase);
        TRANS_CART(avant);
        LIGNE_SUIVANTE();
    }
    CALCUL_ZONE_DEPART_TRIGGER();
    CALCUL_ZONE_ARRET_TRIGGER();
    if (REARM_POSSIBLE() != 0) TexteRearm();
    LIGNE_TRAIT();
    if (Config.ModeMixte == 1) {
        TRANS_CART_LANGUE(&M_Sauvegarde);
        LIGNE_SUIVANTE();
        // The mixed mode has two forms: saving to a file, which needs just the period and the file
        // line, or saving to memory with its own trigger and follow-on.
        if (Config.ChoixSauveSurDisque == 1) {
            char periode[64] = {};
            CALCUL_VRAI_TEMPS_HZ(periode, static_cast<int>(Config.EchantREC));
            TRANS_CART_LANGUE(&M_PeriodeMem);
            TRANS_CART(periode);
            LIGNE_SUIVANTE();
            TexteFichier(&M_FichierCadre);
        } else {
            ZoneMixteMemoire();
        }
    }
}

// Also used for the template mode, which differs by its heading alone.
void CALCUL_ZONE_MEMOIRE() {
    CAL_CART_MEM();
    CALCUL_ZONE_DEPART_TRIGGER();
    LIGNE_SUIVANTE();
    // A stop by trigger is described in full. For the other kinds the pre-trigger percentage is
    // written instead.
    if (Config.TrigArret.Type == 1) {
        CALCUL_ZONE_ARRET_TRIGGER();
    } else {
        char pre[32];
        std::snprintf(pre, sizeof pre, "%-2d%%", Config.DeclenTrigger);
        TRANS_CART(pre);
        LIGNE_SUIVANTE();
    }
    LIGNE_SUIVANTE();
    // At most one file line is written, and real-time saving takes precedence over saving
    // afterwards.
    if (Config.ChoixSauveSurDisque == 1) TexteFichier(&M_SavTempsReel);
    else if (Config.SauveDisquette == 1) TexteFichier(&M_SavSurDisque);
    TexteSuite();
}

void CALCUL_ZONE_FICHIER() {
    char nom[sizeof Config.NomFicAuto + 1] = {}, texte[200];
    std::memcpy(nom, Config.NomFicAuto, sizeof Config.NomFicAuto);
    std::snprintf(texte, sizeof texte, "     %s    ", nom);
    TRANS_CART(texte);
    CAL_CART_MEM();
    CALCUL_ZONE_DEPART_TRIGGER();
    // Start kind 3 gets no stop line. For other starts, a stop that is not a trigger is written as
    // manual.
    if (Config.TrigDepart.Type != 3) {
        if (Config.TrigArret.Type == 1) {
            CALCUL_ZONE_ARRET_TRIGGER();
        } else {
            TRANS_CART_LANGUE(&M_Arret);
            TRANS_CART_LANGUE(&M_Manuel);
            LIGNE_SUIVANTE();
        }
    }
    // The file pre-trigger is stored in tenths: 25 is printed as 2.5.
    std::snprintf(texte, sizeof texte, "%s%5.1f k%s", POS_MESS(&M_PreTrigger_File), Config.PreTriggerFile / 10.0,
                  POS_MESS(&M_UniteLongFic));
    TRANS_CART(texte);
    LIGNE_SUIVANTE();
    char longueur[96] = {};
    CALCUL_RECAP_LONGFICHIER(longueur, static_cast<float>(VRAI_LIMIT_FILE()));
    std::snprintf(texte, sizeof texte, "%s %s", POS_MESS(&M_LongueurFichier), longueur);
    TRANS_CART(texte);
    LIGNE_SUIVANTE();
    TexteSuite();
}

// Everything the zones share is set here before the first of them runs: a blank page, the width,
// the edge symbols and the cursor. Calling a zone function by itself would write with whatever the
// last printout left.
void CALCUL_CARTOUCHE(uint8_t fichier) {
    MALLOC_TabTexte();
    const bool etroit = fichier == 1 || ImprimanteExterne != 0;
    MaxColonne = static_cast<int16_t>(fichier == 1 ? 78 : etroit ? 80 : cColonnesTexte);
    // 187 and 188 are used for the 128-column head page; the text file and the external printer
    // get plain slashes instead.
    Fleche_Montante = etroit ? '/' : 187;
    Fleche_Descendante = etroit ? '\\' : 188;
    FinColonne = 0;
    LigneCourante = ColonneCourante = 0;
    CALCUL_ZONE_TITRE();
    // A channel is started only while at least nine rows remain before row 254. Channels after
    // that are left out, which keeps room for the zones that follow.
    for (int ch = 0; ch < NB_VOIE && LigneCourante < kLignesMax - 8; ++ch)
        if (VRAI_TST_B_ONOFF(Config.OnOffPap, ch)) CALCUL_ZONE_ENTREE(static_cast<uint8_t>(ch));
    // Both the flag and a non-zero count are needed. The count is limited to 32 before it indexes
    // the names.
    if (Config.OnOffPap.VarVoieSup != 0 && Config.OnOffPap.Nb_Voie_logique != 0) {
        const int n = std::clamp<int>(Config.OnOffPap.Nb_Voie_logique, 0, 32);
        for (int i = 0; i < n && LigneCourante < kLignesMax - 4; ++i) {
            char texte[64];
            std::snprintf(texte, sizeof texte, "VLOG %d : %.20s", i + 1, Config.NomVoieLog[i]);
            TRANS_CART(texte);
            LIGNE_SUIVANTE();
        }
        LIGNE_TRAIT();
    }
    LIGNE_SUIVANTE();
    TRANS_CART_LANGUE(&M_Mode);
    // The order of the tests sets the precedence: Valid_Epa_1000 hides the acquisition mode, and
    // the file mode hides the template. The branches below follow the same order, so heading and
    // zone agree.
    const tMessage* mode = Config.Valid_Epa_1000 != 0 ? &M_ModeEPA
                           : Config.ModeAcqui == 0    ? &M_ModDirect
                           : Config.ModeFichier == 1  ? &M_Fichier
                           : Config.ValidGabarit == 1 ? &M_Gabarit
                                                      : &M_ModMemoire;
    TRANS_CART_LANGUE(mode);
    LIGNE_SUIVANTE();
    if (Config.Valid_Epa_1000 != 0) {
        TRANS_CART("to be developped");
        LIGNE_SUIVANTE();
    } else if (Config.ModeAcqui == 0) {
        CALCUL_ZONE_DIRECT();
    } else if (Config.ModeFichier == 1) {
        CALCUL_ZONE_FICHIER();
    } else {
        CALCUL_ZONE_MEMOIRE();
    }
    LIGNE_TRAIT();
    // The cursor sits on the row after the last one written, so its index is the number of rows.
    // The limit of 254 also keeps it within the 8-bit counter.
    NbLigneTexte.store(static_cast<uint8_t>(std::min<int>(LigneCourante, kLignesMax)), std::memory_order_relaxed);
}

// Builds the 78-column page and writes it row by row, so 60 rows make 4800 bytes. The page does
// not pass through LANCE_CARTOUCHE, so the conversion to the paper font is not applied.
void SAUVE_FIC_CART() {
    CALCUL_CARTOUCHE(1);
    const char* page = TabTexte.load(std::memory_order_acquire);
    const int lignes = NbLigneTexte.load(std::memory_order_relaxed);
    for (int l = 0; page != nullptr && l < lignes; ++l) {
        char ligne[80];
        // Rows are 128 bytes apart in the page, but the text stops at column 78. The rest of a
        // short row is whatever the blank page holds, which gives lines of equal length.
        std::memcpy(ligne, page + l * cColonnesTexte, 78);
        ligne[78] = 13;
        ligne[79] = 10;
        ECRIRE_FLOPPY(ligne, 80);
    }
    // Withdraws the page once written, so the narrow version is not taken for a page to print.
    LIBERER_TabTexte();
}
