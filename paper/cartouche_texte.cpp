// Configuration printout page: the set-up described as text lines in the text page (title zone,
// one zone per channel on paper, the logic inputs, the acquisition mode and its zone). Main
// thread. The page is 128 columns for the head; for the text file 78 columns of text, so that
// the two line-end bytes of its 80-byte lines never overwrite a character.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/date_heure.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "core/options.h"
#include "core/varconf.h"
#include "display/bornes.h"
#include "paper/cartouche.h"
#include "paper/mode_texte.h"
#include "paper/nom_voie.h"
#include "paper/services.h"
#include "settings/textes_trigger.h"
#include "storage/fichiers.h"
#include "ui/message_text.h"
#include "ui/messages.h"

int16_t LigneCourante, ColonneCourante, FinColonne;
uint8_t Fleche_Montante, Fleche_Descendante;

namespace {

constexpr int kLignesMax = 254;   // PtLigneTexte (8 bits) counts the lines plus one

}  // namespace

void LIGNE_SUIVANTE() {
    if (LigneCourante < kLignesMax) ++LigneCourante;
    ColonneCourante = 0;
}

int TRANS_CART(const char* text) {
    if (text == nullptr) return 0;
    const int n = static_cast<int>(std::strlen(text));
    const int place = std::max(0, MaxColonne - ColonneCourante);
    const int ecrits = std::min(n, place);
    char* page = TabTexte.load(std::memory_order_acquire);
    if (page != nullptr && LigneCourante < cLignesTexte)
        std::memcpy(page + LigneCourante * cColonnesTexte + ColonneCourante, text, static_cast<size_t>(ecrits));
    ColonneCourante = static_cast<int16_t>(ColonneCourante + ecrits);
    FinColonne = std::max(FinColonne, ColonneCourante);
    return ecrits < n ? ecrits - 1 : 0;
}

void TRANS_CART_LANGUE(const tMessage* obj) { TRANS_CART(POS_MESS(obj)); }

void TRANS_CARAC_CART(char c) {
    const char t[2] = {c, 0};
    TRANS_CART(t);
}

// A text that continues on the next lines when it does not fit.
void TRANS_CART_SUITE(const char* text) {
    while (text != nullptr && *text != 0) {
        const int r = TRANS_CART(text);
        if (r == 0) return;
        text += r + 1;
        LIGNE_SUIVANTE();
        if (LigneCourante >= kLignesMax) return;
    }
}

void LIGNE_TRAIT() {
    char trait[127];
    std::memset(trait, '_', 126);
    trait[126] = 0;
    ColonneCourante = 0;
    TRANS_CART(trait);
    LIGNE_SUIVANTE();
}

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

void CALCUL_ZONE_ENTREE(uint8_t ch) {
    char court[40] = {}, nom[64] = {}, texte[200];
    Mess_Voie(court, static_cast<char>(ch));
    TR_NOM_VOIE(nom, ch);
    std::snprintf(texte, sizeof texte, "%s: %s   ", court, nom);
    TRANS_CART(texte);
    LIGNE_SUIVANTE();
    char mini[64] = {}, maxi[64] = {}, fs[64] = {};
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
    const float seuil = Config.TrigEnt[ch][numero & 1];
    const int code = static_cast<int>(seuil);
    MESSAGE_ENTREE_COMPRESSER(valeur, static_cast<char>(ch), code);
    std::snprintf(out, n, "%s%s%d%c):%s", court, POS_MESS(&M_DeclSeuil), numero + 1,
                  static_cast<char>(descendant != 0 ? Fleche_Descendante : Fleche_Montante), valeur);
}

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
        TexteSeuil(texte, sizeof texte, t.VoieTrigger < 96 ? t.VoieTrigger : 0, t.NumeroTrigger, t.FrontTrigEnt);
        TRANS_CART(texte);
        return;
    }
    const tMessage* tete = t.PlusOuEt == 1 ? &M_NbChoixAnd : t.PlusOuEt == 2 ? &M_NbChoixPente : &M_NbChoixOr;
    const tMessage* tete1 = t.PlusOuEt == 1 ? &M_NbChoixAnd1 : t.PlusOuEt == 2 ? &M_NbChoixPente1 : &M_NbChoixOr1;
    TRANS_CART_LANGUE(tete);
    TRANS_CART_LANGUE(tete1);
    if (t.PlusOuEt == 2) {
        char pente[64] = {};
        CALCUL_VRAI_TEMPS_HZ(pente, static_cast<int>(Config.TrigDepart.PenteTemps));
        TRANS_CART(pente);
    }
    const int parLigne = std::max(1, (MaxColonne - 5) / 29);
    int k = 0;
    bool aucun = true;
    for (int ch = 0; ch < 96; ++ch)
        for (int s = 0; s < 2; ++s) {
            if (!TST_B_ONOFF(t.TrigComplexe[s], ch)) continue;
            if (k % parLigne == 0) LIGNE_SUIVANTE();
            ColonneCourante = static_cast<int16_t>(5 + 29 * (k % parLigne));
            if (!aucun) TRANS_CART_LANGUE(t.PlusOuEt == 1 ? &M_And : &M_Or);
            ColonneCourante = static_cast<int16_t>(std::max<int>(ColonneCourante, 5 + 29 * (k % parLigne)));
            TexteSeuil(texte, sizeof texte, ch, s, TST_B_ONOFF(t.FrontTrigComplexe[s], ch) ? 1 : 0);
            TRANS_CART(texte);
            aucun = false;
            ++k;
        }
    if (aucun) {
        LIGNE_SUIVANTE();
        TRANS_CART_LANGUE(&M_NoMoreTrig);
    }
}

void CALCUL_ZONE_DEPART_TRIGGER() {
    LIGNE_SUIVANTE();
    TRANS_CART_LANGUE(&M_Depart);
    const tMessage* texte = Config.ModeAcqui == 0 ? &M_TriggerBegin : &M_TriggerRecord;
    TRANS_CART(POS_MESS_N(texte, Config.TrigDepart.Type));
    TRANS_CART("  ");
    if (Config.TrigDepart.Type == 1) {
        CAL_ZONE_TRIGGER(Config.TrigDepart.Trigger);
    } else if (Config.TrigDepart.Type == 2) {
        char attente[cLongAttente] = {};
        CAL_DATE_OU_HEURE(attente, Config.TrigDepart.Attente, &Config.TrigDepart.Date);
        TRANS_CART(attente);
    }
    LIGNE_SUIVANTE();
}

void CALCUL_ZONE_ARRET_TRIGGER() {
    TRANS_CART_LANGUE(&M_Arret);
    TRANS_CART(POS_MESS_N(&M_TriggerBegin, Config.TrigArret.Type));
    TRANS_CART("  ");
    if (Config.TrigArret.Type == 2) {
        char attente[cLongAttente] = {};
        CAL_DATE_OU_HEURE(attente, Config.TrigArret.Attente, &Config.TrigArret.Date);
        TRANS_CART(attente);
    } else if (Config.TrigArret.Type == 3) {
        char longueur[32];
        std::snprintf(longueur, sizeof longueur, "%3d%s", Config.TrigArret.DeclLongueurPapier, POS_MESS(&M_Unitmm));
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
    if (Config.Valid_Epa_1000 == 0) {
        LIGNE_SUIVANTE();
        ColonneCourante = 10;
        std::snprintf(texte, sizeof texte, "%s%d", POS_MESS(&M_NombreBloc), Config.NbBanque + 1);
        TRANS_CART(texte);
    }
    LIGNE_SUIVANTE();
}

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
    CALCUL_ZONE_DEPART_TRIGGER();
    CALCUL_ZONE_ARRET_TRIGGER();
    LIGNE_TRAIT();
}

void CALCUL_CARTOUCHE(uint8_t fichier) {
    MALLOC_TabTexte();
    const bool etroit = fichier == 1;
    MaxColonne = static_cast<int16_t>(etroit ? 78 : cColonnesTexte);
    Fleche_Montante = etroit ? '/' : 187;
    Fleche_Descendante = etroit ? '\\' : 188;
    FinColonne = 0;
    LigneCourante = ColonneCourante = 0;
    CALCUL_ZONE_TITRE();
    for (int ch = 0; ch < 96 && LigneCourante < kLignesMax - 8; ++ch)
        if (VRAI_TST_B_ONOFF(Config.OnOffPap, ch)) CALCUL_ZONE_ENTREE(static_cast<uint8_t>(ch));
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
    } else {
        CAL_CART_MEM();
        CALCUL_ZONE_DEPART_TRIGGER();
        LIGNE_SUIVANTE();
        if (Config.TrigArret.Type == 1) {
            CALCUL_ZONE_ARRET_TRIGGER();
        } else {
            char pre[32];
            std::snprintf(pre, sizeof pre, "%-2d%%", Config.DeclenTrigger);
            TRANS_CART(pre);
            LIGNE_SUIVANTE();
        }
    }
    LIGNE_TRAIT();
    NbLigneTexte.store(static_cast<uint8_t>(std::min<int>(LigneCourante, kLignesMax)), std::memory_order_relaxed);
}

void SAUVE_FIC_CART() {
    CALCUL_CARTOUCHE(1);
    const char* page = TabTexte.load(std::memory_order_acquire);
    const int lignes = NbLigneTexte.load(std::memory_order_relaxed);
    for (int l = 0; page != nullptr && l < lignes; ++l) {
        char ligne[80];
        std::memcpy(ligne, page + l * cColonnesTexte, 78);
        ligne[78] = 13;
        ligne[79] = 10;
        ECRIRE_FLOPPY(ligne, 80);
    }
    LIBERER_TabTexte();
}
