// Channel list page: the settings of up to twelve channels at a glance, one board at a time
// (or the external or function channels by blocks of twelve), in tables of six channel columns;
// a press on a cell opens the channel's window, a press on the recording row switches the
// channel in the record set. Keys at the right choose the board, the external channels, the
// logic page and the function channels; a panel below them counts the function channels.
// Main thread; function-channel engines are built and released one slot at a time under the
// script lock (settings/selection_voies.cpp).
#include "acquisition/mapping.h"
#include "settings/liste_voies.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "acquisition/board_slots.h"
#include "acquisition/board_tables.h"
#include "acquisition/inputs.h"
#include "acquisition/vareepr.h"
#include "ui/souris.h"
#include "core/config_store.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "display/ligne_status.h"
#include "display/reticule.h"
#include "paper/nom_voie.h"
#include "paper/textes.h"
#include "power/services.h"
#include "scripting/etat_scripts.h"
#include "settings/entree.h"
#include "settings/selection_voies.h"
#include "settings/services.h"
#include "ui/boites.h"
#include "ui/capture.h"
#include "ui/choix_mode.h"
#include "ui/clavier.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/menu_base.h"
#include "ui/menu_fi.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/string_helpers.h"
#include "ui/texte.h"
#include "ui/zones.h"

// UneListe sets this to 0 for a table of function channels and to 1 otherwise. With two tables on
// the page, this value and the others below describe the one drawn last.
char OnEstHorsFonction = 1;
int PremiereVoie = 0;
// UneListe recomputes these counts from the rows it lays out: the total includes the header row,
// the other count leaves it out.
int NombreDeLigneListe = 12, NombreDeLigneListeTotale = 13, NombreDeColonneListe = 7;
int LargeurColonneListe = 0, LongueurListe = 0, ListeDepartX = 0, ListeDepartY = 0;
char TypeVoieList = 0;
int DecalageLigne = 0;

namespace {

// Rows of a table, in order.
enum tLigne { cEntete, cNom1, cNom2, cOnOff, cType, cFiltre, cFonc, cRange, cCentre, cMax, cMin, cSeuil1, cSeuil2, cStatus };

// False when there is no form surface. The drawing is then skipped, but the page still builds its
// controls and zones, so presses keep working.
bool EcranPresent() { return ImageCairo[cCairo_ZONE_FORME] != nullptr; }
bool ModeEPA() { return Config.Valid_Epa_1000 == 1; }
// Kinds of board that fill one table of six channels and can share the page with a neighbouring
// slot; see PLAN_LISTE.
bool SortePhysique(int kind) { return kind == cCarteRapide || kind == cCarteJauge; }

// Tables drawn last, for the hit test of their rows.
tTableListe Tables[2];
int NbTables = 0;
// Row zones of the drawn tables: table index and row per control tag.
struct tZone {
    int Table;
    // Left edge and width of the channel columns alone, without the label column, so that a press
    // converts directly into a column number.
    int X, L;
};
// A row's control carries its index in this array as its tag. APPEL_LIST empties the array before
// each rebuild. Two tables of a physical board use 22 entries: 13 rows each, less the two name
// rows.
tZone Zones[64];
int NbZones = 0;

// Bounded because the stored count may be out of range: 30 reads as 24, a negative count as 0.
int Fonctions() { return std::clamp<int>(Config.NombreFonctionsActives, 0, 24); }
// Accepts two separate ranges: physical and external channels from 0 up, then the active function
// channels. The cell actions ask this before making a channel current.
bool Existe(int ch) {
    return (ch >= 0 && ch < static_cast<int>(Entree_Maximum) + NombreVoieFictive) ||
           (ch >= NB_VOIE_ANALOGIQUE && ch < PREMIERE_VOIE_FONCTION + Fonctions());
}

// Gives 13 rows for a physical board, 11 for external channels and 12 for function channels. The
// order here is the order on screen, and cNom2 must directly follow cNom1 because a name is drawn
// across both.
std::vector<tLigne> Lignes(bool physique, bool fonction) {
    std::vector<tLigne> l = {cEntete, cNom1, cNom2, cOnOff};
    if (physique) {
        l.push_back(cType);
        l.push_back(cFiltre);
    }
    for (tLigne r : {cFonc, cRange, cCentre, cMax, cMin, cSeuil1, cSeuil2}) l.push_back(r);
    if (fonction) l.push_back(cStatus);
    return l;
}

// The header row and the second name row have no label and return null, which UneListe tests
// before drawing.
const tMessage* LabelLigne(tLigne r) {
    switch (r) {
    case cNom1: return &M_Nom;
    case cOnOff: return &M_ValidationListe;
    case cType: return &M_TypeMenu;
    case cFiltre: return &M_Filtre;
    case cFonc: return &M_Fonc;
    case cRange: return &M_CalibreMenu;
    case cCentre: return &M_CentreMenu;
    case cMax: return &M_Max;
    case cMin: return &M_Min;
    case cSeuil1: return &M_Trigger_Haut;
    case cSeuil2: return &M_Trigger_Bas;
    case cStatus: return &M_StatusScript;
    default: return nullptr;
    }
}

// Function channels lie past the end of the TypeFonction table, so they read as kind 0 without an
// access to it.
int Kind(int ch) {
    return ch < NB_VOIE_ANALOGIQUE ? static_cast<uint8_t>(Config.TypeFonction[ch]) : 0;
}

// Text and colour of a cell.
void Cellule(tLigne r, int ch, char* t, size_t n, uint32_t* couleur) {
    // Starts empty, so a row with nothing to say for this channel shows a blank cell.
    t[0] = 0;
    const int k = Kind(ch);
    // A base text takes its unit from the current channel: the cell's own, not the one a window
    // left current (a function channel's range read "nV" beside its window's "nA").
    const auto base = [ch, t](float v) {
        const char courante = Entree_Courante;
        Entree_Courante = static_cast<char>(ch);
        CALCUL_MESS_BASE(t, v, 1);
        // Put back at once: drawing the list must not change which channel the windows work on.
        Entree_Courante = courante;
    };
    switch (r) {
    case cEntete: Mess_Voie(t, static_cast<char>(ch)); break;
    case cOnOff: std::snprintf(t, n, "%s", POS_MESS_C(&M_OffOn, TST_B_ONOFF(Config.OnOffPap, ch) ? 1 : 0)); break;
    case cType: CALCUL_TYPE_VOIE(t, n, ch); break;
    case cFiltre: {
        char f[96] = {};
        RECUP_FILTRE(f, static_cast<char>(ch));
        std::snprintf(t, n, "%s", f);
        break;
    }
    // Kinds 1 and 9 have their own texts. Kinds 2 to 8 pick items 0 to 6 of M_Fonction, so kind 5
    // shows item 3. Kind 0 leaves the cell blank.
    case cFonc:
        if (k == 1) std::snprintf(t, n, "%s", POS_MESS(&M_FonctionUnite2));
        else if (k == 9) std::snprintf(t, n, "%s", POS_MESS(&M_logarithme));
        else if (k >= 2 && k <= 8) std::snprintf(t, n, "%s", POS_MESS_C(&M_Fonction, k - 2));
        break;
    // The logarithmic kind, 9, shows neither range nor centre; its maximum and minimum rows are
    // still filled.
    case cRange:
        if (k != 9) base(Config.RangVoie[ch]);
        break;
    case cCentre:
        if (k != 9) CALCUL_MESSAGE(t, Config.ZerPosVoie[ch], static_cast<char>(ch), 1);
        break;
    // 65536 and 0 are the two ends of the normalised scale, turned here into the channel's own
    // values.
    case cMax: MESSAGE_ENTREE_COMPRESSER(t, static_cast<char>(ch), 65536); break;
    case cMin: MESSAGE_ENTREE_COMPRESSER(t, static_cast<char>(ch), 0); break;
    case cSeuil1:
    case cSeuil2: {
        const int s = r == cSeuil1 ? 0 : 1;
        base(Config.TrigEnt[ch][s]);
        // The text comes from the configured threshold, but the red warning comes from its
        // normalised value, when that lies above 65534. It replaces the black or grey passed in by
        // the caller.
        if (ValTriggerNormer[ch][s] > 65534) *couleur = RED;
        break;
    }
    case cStatus: {
        // The channel test comes first so that the script state table is not indexed with a
        // channel below the functions. A state other than 1 reads OFF, in red.
        const bool ok = ch >= NB_VOIE_ANALOGIQUE && EtatScript[ch - PREMIERE_VOIE_FONCTION] == 1;
        std::snprintf(t, n, "%s", ok ? "ON" : "OFF");
        if (!ok) *couleur = RED;
        break;
    }
    default: break;
    }
}

// Centres a text in a cell. In a cell 100 wide, a text of 60 starts at 20; a text of 130 would
// give a negative offset, so it starts 1 pixel in and runs over to the right. CoulCar is left at
// the text's colour, so callers set it again before drawing lines.
void TexteCentre(int x, int y, int l, int h, const char* t, uint32_t couleur) {
    CoulCar = couleur;
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    CurseurX = static_cast<short>(x + std::max(1, (l - LongMessX(t)) / 2));
    CurseurY = static_cast<short>(y + std::max(0, (h - HauteurCarac) / 2));
    ECR_TEXTE(t);
    TexteSansFond = sav;
}

// Lays out one entry of Tables: background, then row by row the texts and the invisible controls,
// then the grid and frame on top. The geometry goes through shared page variables, which the next
// table overwrites, so local copies are used for the drawing.
void UneListe(int table) {
    const tTableListe& tb = Tables[table];
    const bool fonction = tb.Premiere >= NB_VOIE_ANALOGIQUE;
    // Function channels are tested first because their numbers also lie above Entree_Maximum and
    // would otherwise pass for external ones.
    const bool externe = !fonction && tb.Premiere >= static_cast<int>(Entree_Maximum);
    const bool physique = !fonction && !externe;
    TypeVoieList = physique ? 0 : 2;
    OnEstHorsFonction = fonction ? 0 : 1;
    PremiereVoie = tb.Premiere;
    const std::vector<tLigne> lignes = Lignes(physique, fonction);
    NombreDeLigneListeTotale = static_cast<int>(lignes.size());
    NombreDeLigneListe = NombreDeLigneListeTotale - 1;
    const int h = HauteurCarac;
    const int hl = 3 * h / 2;
    // Seven equal columns: one of labels and six of channels. With cDebToucheMenu at 1000, a
    // column is 999 / 7 = 142 wide, the table 994, and it starts at x = 3.
    LargeurColonneListe = (cDebToucheMenu - 1) / 7;
    LongueurListe = 7 * LargeurColonneListe;
    ListeDepartX = (cDebToucheMenu - LongueurListe) / 2;
    // Positions 0, 1 and 2 centre the table at 1/4, 1/2 and 3/4 of the height. On 800 lines,
    // position 0 is centred at 200; 13 rows of 30 make 390, so the table starts at 5.
    const int centre = MaxEcranY * (tb.Position + 1) / 4;
    ListeDepartY = centre - NombreDeLigneListeTotale * hl / 2;
    const int x0 = ListeDepartX, y0 = ListeDepartY, lc = LargeurColonneListe;
    const int hauteur = NombreDeLigneListeTotale * hl;
    const bool ecran = EcranPresent();
    const uint32_t bleu = 0x7F7FFF;
    // White over the whole table first, then blue over the header row and the label column; the
    // reverse order would wipe out the blue.
    if (ecran) {
        CoulCar = WHITE;
        bar(x0, y0, x0 + LongueurListe - 1, y0 + hauteur - 1);
        CoulCar = bleu;
        bar(x0, y0, x0 + LongueurListe - 1, y0 + hl - 1);
        bar(x0, y0, x0 + lc - 1, y0 + hauteur - 1);
    }
    for (size_t i = 0; i < lignes.size(); ++i) {
        const int y = y0 + static_cast<int>(i) * hl;
        const tLigne r = lignes[i];
        if (ecran) {
            const tMessage* m = LabelLigne(r);
            // The name label is lowered by half a row so that it sits in the middle of the double
            // name row.
            if (m != nullptr) TexteCentre(x0, r == cNom1 ? y + hl / 2 : y, lc, hl, POS_MESS(m), BLACK);
            // No line above the second name row, which would cut the name in two.
            if (r != cNom2) {
                CoulCar = 0x808080;
                line(x0, y, x0 + LongueurListe - 1, y);
            }
        }
        for (int k = 0; k < tb.Colonnes; ++k) {
            const int ch = tb.Premiere + k;
            const int x = x0 + (k + 1) * lc;
            // Channels outside the record set are written in grey.
            const bool membre = TST_B_ONOFF(Config.OnOffPap, ch);
            const bool epa =
                ModeEPA() && ch < NB_VOIE_ANALOGIQUE && VALID_VOIE_EPA(static_cast<char>(ch)) == 0;
            uint32_t couleur = membre ? BLACK : 0x808080;
            // The second name row was already written with the first. Without a screen there is
            // nothing to write, but the loop ends normally and the row's control is still created
            // below.
            if (!ecran || r == cNom2) continue;
            if (r == cNom1) {
                char nom[64];
                if (epa)
                    CAL_NOM_VOIE_EPA(nom, static_cast<uint8_t>(ch));
                else
                    TR_NOM_VOIE_NORMAL(nom, static_cast<char>(ch));
                ELIM_BLANC_TOTAL(nom);
                char a[64], b[64];
                // The column less 2 pixels is the width allowed for a line. A name that fits is
                // centred over the height of both rows instead of being split.
                if (NOM_DEUX_LIGNES(nom, lc - 2, a, b, sizeof a)) {
                    TexteCentre(x, y, lc, hl, a, couleur);
                    TexteCentre(x, y + hl, lc, hl, b, couleur);
                } else {
                    TexteCentre(x, y, lc, 2 * hl, a, couleur);
                }
                continue;
            }
            // In EPA mode, a channel that is not valid there keeps its header and name, and its
            // other cells stay blank.
            if (epa && r != cEntete) continue;
            char t[96];
            Cellule(r, ch, t, sizeof t, &couleur);
            TexteCentre(x, y, lc, hl, t, couleur);
        }
        // One zone per row over the channel columns; the name row has one per channel.
        if (r == cNom2) continue;
        // Here the tag is the channel number itself, not a zone index as for the other rows, which
        // is why APPEL_NOM needs no mouse position.
        if (r == cNom1) {
            for (int k = 0; k < tb.Colonnes; ++k) {
                AJOUT_BUTTON_INVISIBLE(x0 + (k + 1) * lc, y, lc, 2 * hl, APPEL_NOM);
                CONTROLE_COURANT()->ValeurMax = static_cast<int16_t>(tb.Premiere + k);
            }
            continue;
        }
        // The bound protects Zones: once it is full, further rows get no control rather than one
        // with a wrong index.
        if (NbZones < 64) {
            const int l = tb.Colonnes * lc;
            // The zone is stored at the index that becomes the control's tag, and NbZones moves on
            // only afterwards. The tag must be set right after the control is added, while it is
            // still the current one.
            Zones[NbZones] = {table, x0 + lc, l};
            AJOUT_BUTTON_INVISIBLE(x0 + lc, y, l, hl, r == cOnOff ? APPEL_VOIE_ONOFF : APPEL_VOIE);
            CONTROLE_COURANT()->ValeurMax = static_cast<int16_t>(NbZones);
            ++NbZones;
        }
    }
    if (!ecran) return;
    CoulCar = 0x808080;
    for (int k = 1; k <= tb.Colonnes; ++k) line(x0 + k * lc, y0, x0 + k * lc, y0 + hauteur - 1);
    // Outer frame: black, 2 pixels.
    CoulCar = BLACK;
    // The frame follows the columns really used: the label column plus the table's channels, so 5
    // columns for 4 channels.
    const int l = (tb.Colonnes + 1) * lc;
    // The second pass draws one pixel further out, which makes the frame thicker without covering
    // the cells.
    for (int e = 0; e < 2; ++e) {
        line(x0 - e, y0 - e, x0 + l - 1 + e, y0 - e);
        line(x0 - e, y0 + hauteur - 1 + e, x0 + l - 1 + e, y0 + hauteur - 1 + e);
        line(x0 - e, y0 - e, x0 - e, y0 + hauteur - 1 + e);
        line(x0 + l - 1 + e, y0 - e, x0 + l - 1 + e, y0 + hauteur - 1 + e);
    }
}

// Fast and slow boards have a separate icon for high impedance. Kinds not listed, the gauge board
// among them, take the gauge icon.
tPNG* IconeCarte(int s) {
    switch (PresenceCarte[s]) {
    case cCarteRapide: return CarteHauteImpedance[s] ? &XIconeTypeEntRapideHI_plat : &XIconeTypeEntRapide_plat;
    case cCarteLente: return CarteHauteImpedance[s] ? &XIconeTypeEntLenteHI_plat : &XIconeTypeEntLente_plat;
    case cCarte1000V: return &XIconeTypeEnt1000V_plat;
    case cCarteCANLIN: return &XIconeCAN;
    default: return &XIconeTypeEntJauge_plat;
    }
}

// Builds the column of keys from top to bottom, with y as the running position: a key that is left
// out takes no room, and those after it move up.
void Touches() {
    const int h = HauteurCarac;
    const int x = cDebToucheMenu + InterTouche, l = MaxEcranX - cDebToucheMenu - 2 * InterTouche;
    const int kh = 3 * h;
    int y = HautTouche + InterTouche;
    AJOUT_BUTTON_ICONE(x, y, l, kh, "", "", &XIconePhoto, CREE_FICHIER_BMP);
    y += kh + InterTouche;
    // With external channels and a board in slot 4, board keys are half as wide and go two to a
    // line, leaving height for the external keys below.
    const bool demi = NombreVoieFictive > 0 && PresenceCarte[4] != 0;
    int n = 0;
    for (int s = 0; s < 6; ++s) {
        if (PresenceCarte[s] == 0) continue;
        char t[32];
        std::snprintf(t, sizeof t, "%s %c", POS_MESS(&M_Carte), 'A' + s);
        const int lk = demi ? (l - InterTouche) / 2 : l;
        // In half width, keys with odd n go to the right. With l = 210 and a gap of 10, each key
        // is 100 wide and the second starts at x + 110.
        const int xk = demi && n % 2 == 1 ? x + lk + InterTouche : x;
        AJOUT_BUTTON_ICONE(xk, y, lk, kh, t, "", IconeCarte(s), APPEL_CARTE_LISTE);
        // The tag is the slot, not the key's rank, since empty slots are skipped;
        // APPEL_CARTE_LISTE reads it back.
        CONTROLE_COURANT()->ValeurMax = static_cast<int16_t>(s);
        if (NumeroCarte == s) CONTROLE_COURANT()->Rect.Couleur = LIGHTBLUE;
        ++n;
        // In half width, y moves down only after the second key of a pair.
        if (!demi || n % 2 == 0) y += kh + InterTouche;
    }
    // Closes a line left with a single key: five boards take three lines, and the next key must
    // not cover the fifth.
    if (demi && n % 2 == 1) y += kh + InterTouche;
    if (NombreVoieFictive > 0 && !ModeEPA()) {
        AJOUT_BUTTON_ICONE(x, y, l, kh, POS_MESS(&M_VoieExterne), "", &XIconeAddExt, APPEL_CARTE_EXTERNE);
        y += kh + InterTouche;
        if (NombreVoieFictive > 12) {
            AJOUT_BUTTON_ICONE(x, y, l, kh, POS_MESS(&M_VoieExterne1), "", &XIconeAddExt, APPEL_CARTE_EXTERNE_2);
            y += kh + InterTouche;
        }
    }
    AJOUT_BUTTON_ICONE(x, y, l, kh, POS_MESS(&M_Voies_Logiques), "", &XIconegraphelog, APPEL_LOGIQUE);
    y += kh + InterTouche;
    if (Vkr572 == 0 && !ModeEPA()) {
        y += 6 * InterTouche;
        AJOUT_BUTTON_ICONE(x, y, l, kh, POS_MESS(&M_ValiditeFonction), POS_MESS(&M_FonctionM),
                           Config.OnOffPap.ValiditeFonction == 1 ? &XValidOn : &XValidOff, T_MODIFFONC);
        y += kh + InterTouche;
    }
    // Function panel: tabs, count and the remove / add buttons.
    if (Config.OnOffPap.ValiditeFonction != 1 || ModeEPA()) return;
    const int nf = Fonctions();
    char t[32];
    const bool montre = NumeroCarte == 10;
    auto onglet = [&](int xo, int lo, const char* texte, void (*action)(), bool actif) {
        AJOUT_BUTTON(xo, y, lo, 2 * h, texte, action);
        if (actif) {
            CONTROLE_COURANT()->Rect.Couleur = BLACK;
            CONTROLE_COURANT()->CouleurTexte = WHITE;
        }
    };
    // Above twelve functions there are two tabs, one per block of twelve. The second names its
    // last function from the count: 13 gives FM alone, 20 gives FM...FT.
    if (nf > 12) {
        const int lo = (l - InterTouche) / 2;
        onglet(x, lo, "FA...FL", CHANGE_BLOC_ACTIF_0, montre && BlocFonctionActif == 0);
        if (nf == 13)
            std::snprintf(t, sizeof t, "%s", "  FM  ");
        else
            std::snprintf(t, sizeof t, "FM...F%c", 'A' + nf - 1);
        onglet(x + lo + InterTouche, lo, t, CHANGE_BLOC_ACTIF_1, montre && BlocFonctionActif == 1);
    } else {
        // A single tab for up to twelve functions: 5 gives FA...FE. The lower bound of 0 keeps the
        // letter at A when the count is zero.
        if (nf == 1)
            std::snprintf(t, sizeof t, "%s", "  FA  ");
        else
            std::snprintf(t, sizeof t, "FA...F%c", 'A' + std::max(0, nf - 1));
        onglet(x, l, t, AFF_FONCTION_CHOIX, montre);
    }
    y += 2 * h + InterTouche;
    if (EcranPresent()) {
        CoulCar = BLACK;
        TexteSansFond = 1;
        CurseurX = static_cast<short>(x);
        CurseurY = static_cast<short>(y + h / 2);
        ECR_TEXTE(POS_MESS(&M_FonctionScript));
        std::snprintf(t, sizeof t, " %d", nf);
        ECR_TEXTE(t);
        TexteSansFond = 0;
    }
    // The count's down and up keys, two heights wide each, at the column's right end: the
    // "Functions N" text before them keeps clear of them in every language.
    AJOUT_BUTTON_ICONE(x + l - 4 * h - InterTouche, y, 2 * h, 2 * h, "", "", &PNG_gobas, DecFonctions);
    AJOUT_BUTTON_ICONE(x + l - 2 * h, y, 2 * h, 2 * h, "", "", &PNG_gohaut, IncFonctions);
}

}  // namespace

// ---- Plan and texts ----

int PLAN_LISTE(tTableListe* t) {
    // NumeroCarte selects the source: 0 to 5 a board slot, 6 the external channels, 10 the
    // function channels; other values give no table. The caller's array must have room for two
    // entries.
    const int carte = NumeroCarte;
    if (carte >= 0 && carte <= 5) {
        const int kind = PresenceCarte[carte];
        const int a = NumeroPremiereVoie[carte];
        if (kind == 0) return 0;
        // A slow board fills the page alone: its channels are split into an upper and a lower
        // table of six.
        if (kind == cCarteLente) {
            t[0] = {0, a, 6};
            t[1] = {2, a + 6, 6};
            return 2;
        }
        // Otherwise the next slot is tried first, then the previous one, and the lower slot number
        // always goes on top. With fast boards in slots 1, 2 and 3 only, slot 1 shows 1 and 2,
        // while slots 2 and 3 both show 2 and 3.
        if (carte < 5 && SortePhysique(PresenceCarte[carte + 1])) {
            t[0] = {0, a, 6};
            t[1] = {2, NumeroPremiereVoie[carte + 1], std::min<int>(6, NbVoieParCarte[carte + 1])};
            return 2;
        }
        if (carte > 0 && SortePhysique(PresenceCarte[carte - 1])) {
            t[0] = {0, NumeroPremiereVoie[carte - 1], std::min<int>(6, NbVoieParCarte[carte - 1])};
            t[1] = {2, a, 6};
            return 2;
        }
        // No neighbour to pair with: one table in the middle of the page.
        t[0] = {1, a, 6};
        return 1;
    }
    if (carte == 6) {
        const int n = NombreVoieFictive;
        const int debut = 12 * (BlocExternActif == 1 ? 1 : 0);
        // The second block is empty with twelve external channels or fewer. With 20, it starts at
        // 12 and holds 8: six in the upper table and two in the lower.
        if (debut >= n) return 0;
        const int a = Entree_Maximum + debut;
        t[0] = {0, a, std::min(6, n - debut)};
        if (n - debut > 6) {
            t[1] = {2, a + 6, std::min(6, n - debut - 6)};
            return 2;
        }
        return 1;
    }
    if (carte == 10) {
        const int n = Fonctions();
        // The second block counts only above twelve functions, so a block left selected after
        // functions were removed falls back to the first.
        const int bloc = BlocFonctionActif == 1 && n > 12 ? 1 : 0;
        const int debut = 12 * bloc;
        if (n == 0) return 0;
        if (n > 6) {
            // A second block of six or fewer goes in a single middle table: 15 functions give 3
            // columns.
            if (bloc == 1 && n <= 18) {
                t[0] = {1, 84, n - 12};
                return 1;
            }
            t[0] = {0, PREMIERE_VOIE_FONCTION + debut, std::min(6, n - debut)};
            if (n - debut > 6) {
                t[1] = {2, PREMIERE_VOIE_FONCTION + debut + 6, std::min(6, n - debut - 6)};
                return 2;
            }
            return 1;
        }
        t[0] = {1, PREMIERE_VOIE_FONCTION, n};
        return 1;
    }
    return 0;
}

// Leaves the text empty for a channel outside the analogue inputs and for an input type not
// listed. The buffer is written before the channel is checked, so it needs at least one byte.
void CALCUL_TYPE_VOIE(char* text, size_t size, int ch) {
    text[0] = 0;
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return;
    const char k = Config.TypeEntree[ch];
    const bool rms = Config.Dc_Rms_DI[ch] == 1;
    // The wiring index is bounded to the three texts of M_PT100; it is shared by the four
    // resistance probe types.
    const int fils = std::clamp<int>(Config.PT100_123[ch], 0, 2);
    switch (k) {
    case 0: std::snprintf(text, size, "V%s", rms ? " rms" : ""); break;
    case 1: std::snprintf(text, size, "A%s", rms ? " rms" : ""); break;
    case 2: std::snprintf(text, size, "%s %s", POS_MESS(&M_typeEnt_PT100), POS_MESS_C(&M_PT100, fils)); break;
    case 3: {
        const char* lettres = "JKTSBENCL";
        // Bounded to the nine letters: 0 is J, 3 is S, 8 is L.
        const int t = std::clamp<int>(Config.Thermocouple[ch], 0, 8);
        std::snprintf(text, size, "Th %c", lettres[t]);
        break;
    }
    case 4: std::snprintf(text, size, "%s", POS_MESS(&M_typeEnt_Frequence)); break;
    case 5: std::snprintf(text, size, "%s", POS_MESS(&M_typeEnt_JAUGE)); break;
    case 6: {
        // No counter on board slot 5.
        int slot = 0;
        // Finds the slot whose channel range contains ch; if none does, slot stays 0 and the
        // counter text is shown.
        for (int s = 0; s < 6; ++s)
            if (ch >= NumeroPremiereVoie[s] && ch < NumeroPremiereVoie[s] + static_cast<uint8_t>(NbVoieParCarte[s])) slot = s;
        std::snprintf(text, size, "%s", slot == 5 ? " " : POS_MESS(&M_typeEnt_Counter));
        break;
    }
    case 7: std::snprintf(text, size, "%s %s", POS_MESS(&M_typeEnt_PT1000), POS_MESS_C(&M_PT100, fils)); break;
    case 10: std::snprintf(text, size, "%s %s", POS_MESS(&M_typeEnt_PT200), POS_MESS_C(&M_PT100, fils)); break;
    case 11: std::snprintf(text, size, "%s %s", POS_MESS(&M_typeEnt_PT500), POS_MESS_C(&M_PT100, fils)); break;
    case 9: std::snprintf(text, size, "%s", POS_MESS(&M_typeEnt_PWM)); break;
    default: break;
    }
}

// Tries the name one character longer each time and stops at the first prefix that is too wide. If
// ten characters fit, "Temperature 1" gives "Temperatur" and "e 1". The cut ignores spaces, and
// the second part is not measured, so it may still be wider than the line.
bool NOM_DEUX_LIGNES(const char* name, int width, char* first, char* second, size_t size) {
    std::snprintf(first, size, "%s", name);
    second[0] = 0;
    if (LongMessX(name) <= width) return false;
    const size_t n = std::strlen(name);
    size_t k = 0;
    std::string essai;
    while (k < n) {
        essai.push_back(name[k]);
        if (LongMessX(essai.c_str()) > width) break;
        ++k;
    }
    std::snprintf(first, size, "%.*s", static_cast<int>(k), name);
    std::snprintf(second, size, "%s", name + k);
    return true;
}

// Divides the zone into k equal columns. With first 12, k 6, zone 100 to 700 and x 350, 6 * 250 /
// 600 = 2, so channel 14. A press on the right edge would give 6 and is brought back to 5; an
// empty zone returns first, which also avoids dividing by zero.
int RECHERCHE_ENTREE(int first, int k, int x, int zoneX, int zoneL) {
    if (zoneL <= 0 || k <= 0) return first;
    const int i = std::clamp(k * (x - zoneX) / zoneL, 0, k - 1);
    return first + i;
}

// ---- Page ----

void APPEL_LIST(char) {
    // The control table is emptied before anything is added; otherwise a redraw would pile new
    // controls onto the old ones.
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    ContexteIHM.TypeIHM = cIHMEntGlobal;
    // The status line of ordinary pages: on this page its base bar holds no button, so the bar of
    // the page before (the main page's row of buttons) is not painted over the upper table.
    INIT_RECTANGLE_STATUS(0);
    // The list covers the bargraph panel: a press on a cell is the list's alone.
    ContexteIHM.ValiditeBarGraphe = 0;
    // After its box, the acquisition guard comes back to this list instead of the channel window
    // it opens by default.
    RETOUR_TST_ACQ = APPEL_LIST_REECRIRE;
    const bool ecran = EcranPresent();
    if (ecran) {
        // The page is composed on the form surface and copied to the screen in one go at the end,
        // so its construction is not seen.
        CHANGE_CAIRO(cCairo_ZONE_FORME);
        CHANGE_POLICE(cPoliceNormale);
        CHARGER_ICONE(&XIconeFondEcran);
        CurseurX = CurseurY = 0;
        AFF_PNG_ZOOM(&XIconeFondEcran, MaxEcranX, MaxEcranY, 1);
    }
    // Must come before the tables are drawn: zone indexes start again from 0 together with the new
    // controls.
    NbZones = 0;
    NbTables = PLAN_LISTE(Tables);
    for (int t = 0; t < NbTables; ++t) UneListe(t);
    Touches();
    ContexteIHM.ValiditeControleFenetre = cControleActive;
    if (!ecran) return;
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    TexteSansFond = sav;
    // Copy first, then return to the screen surface: the base menu is drawn directly on it and
    // would be covered by a later copy.
    COPY_ZONE_GRAPHIQUE(FenetreTotal, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
    AFFICHE_MENU_BASE();
}

// Form without a parameter, as needed by the guard's return pointer.
void APPEL_LIST_REECRIRE() { APPEL_LIST(1); }

// Closes the keyboard and restores the help screen area before the list is drawn again on top.
void RETOUR_CHG_LIST() {
    EFFACER_CLAVIER();
    RECUP_ECRAN_AIDE();
    APPEL_LIST(1);
}

// ---- Keys ----

void APPEL_CARTE_LISTE() {
    // Bounded to the board slots, because 6 and 10 select other lists. Without a pressed control
    // the page is simply redrawn.
    if (ControleAppuyer != nullptr) NumeroCarte = static_cast<char>(std::clamp<int>(ControleAppuyer->ValeurMax, 0, 5));
    APPEL_LIST(1);
}

void APPEL_CARTE_EXTERNE() {
    NumeroCarte = 6;
    BlocExternActif = 0;
    APPEL_LIST(1);
}

void APPEL_CARTE_EXTERNE_2() {
    NumeroCarte = 6;
    BlocExternActif = 1;
    APPEL_LIST(1);
}

// Used by the single tab, so the block is left as it is: PLAN_LISTE ignores it up to twelve
// functions.
void AFF_FONCTION_CHOIX() {
    NumeroCarte = 10;
    APPEL_LIST(1);
}

void CHANGE_BLOC_ACTIF_0() {
    NumeroCarte = 10;
    BlocFonctionActif = 0;
    APPEL_LIST(1);
}

void CHANGE_BLOC_ACTIF_1() {
    NumeroCarte = 10;
    BlocFonctionActif = 1;
    APPEL_LIST(1);
}

void T_MODIFFONC() {
    Config.OnOffPap.ValiditeFonction = Config.OnOffPap.ValiditeFonction == 1 ? 0 : 1;
    if (Config.OnOffPap.ValiditeFonction == 1) {
        NumeroCarte = 10;
        // Switching functions on needs at least one: a count outside 1 to 24 becomes 1, and the
        // channel count of entry 7 is set to match.
        if (Config.NombreFonctionsActives < 1 || Config.NombreFonctionsActives > 24) {
            Config.NombreFonctionsActives = 1;
            NbVoieParCarte[7] = 1;
        }
    } else {
        // Leaves the function list, which no longer has a tab once functions are off, for the
        // first board.
        NumeroCarte = 0;
    }
    // The page sets follow the record set, as in the selection window.
    CHANGER_VALIDATION_FONCTION();
    APPEL_LIST(1);
}

// Going from 12 to 13 functions switches to the second block, so the new one is visible. If the
// addition fails, the block is kept and the page is only redrawn.
void IncFonctions() {
    if (AJOUTE_FONCTION() && Config.NombreFonctionsActives > 12) BlocFonctionActif = 1;
    APPEL_LIST(1);
}

// Back at 12 functions the second tab disappears, so the first block is selected again.
void DecFonctions() {
    if (ENLEVE_FONCTION() && Config.NombreFonctionsActives <= 12) BlocFonctionActif = 0;
    APPEL_LIST(1);
}

// ---- Cells ----

void APPEL_VOIE() {
    if (ControleAppuyer == nullptr) return;
    const int z = ControleAppuyer->ValeurMax;
    // The tag is checked against the zones of the page now shown before it indexes the array.
    if (z < 0 || z >= NbZones) return;
    const tTableListe& t = Tables[Zones[z].Table];
    // One control covers the whole row, so the channel comes from the mouse position within it.
    const int ch = RECHERCHE_ENTREE(t.Premiere, t.Colonnes, PositionSourisX, Zones[z].X, Zones[z].L);
    // A channel not valid in EPA mode leads to the EPA settings instead of its own window.
    if (ModeEPA() && ch < NB_VOIE_ANALOGIQUE && VALID_VOIE_EPA(static_cast<char>(ch)) == 0) {
        MODIF_MODE_EPA();
        return;
    }
    if (!Existe(ch)) return;
    // Set before the window opens, which works on the current channel.
    Entree_Courante = static_cast<char>(ch);
    FENETRE_ENTREE();
}

void APPEL_NOM() {
    if (ControleAppuyer == nullptr) return;
    const int ch = ControleAppuyer->ValeurMax;
    if (!Existe(ch)) return;
    Entree_Courante = static_cast<char>(ch);
    FENETRE_ENTREE();
}

void APPEL_VOIE_ONOFF() {
    if (ControleAppuyer == nullptr) return;
    const int z = ControleAppuyer->ValeurMax;
    if (z < 0 || z >= NbZones) return;
    const tTableListe& t = Tables[Zones[z].Table];
    const int ch = RECHERCHE_ENTREE(t.Premiere, t.Colonnes, PositionSourisX, Zones[z].X, Zones[z].L);
    if (!Existe(ch)) return;
    // Switch, save, then rebuild the list, so that the ON/OFF cell and the grey or black of the
    // column show the new state.
    ONOFF_M(ch, 0);
    SAUVE_GLOBAL();
    APPEL_LIST(1);
}
