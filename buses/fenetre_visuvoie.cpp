// The decoded-channel window: the decoded CAN/LIN channels nine to a page, each with its name,
// bus, frame identifier, field length, start bit, sign and byte order, edited by hand. Opened
// from the CAN settings, LIN settings and DBC windows and returning to the one it came from.
// Every edit is refused while an acquisition or a CSV recording runs and ends in coherCANLIN.
// Main loop thread.
#include <cstdio>
#include <cstring>

#include "acquisition/board_tables.h"
#include "buses/canlin.h"
#include "buses/fenetres_can.h"
#include "ui/souris.h"
#include "core/config_store.h"
#include "core/type.h"
#include "core/varconf.h"
#include "display/graphe_page.h"
#include "remote/var_itf.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/string_helpers.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

// Draws the table of decoded channels and turns a touch on a cell into an edit of one entry of
// ConfigCANLIN.VisuVoieCan. The cell handlers share one path: Garde may stop the edit, ChoisirVoie
// derives the row from the pointer height and stores it in nvoie, then a popup, a keypad or the
// text editor opens, and its handler writes through Voie(). The origin, the page and nvoie are
// globals that carry the state between these callbacks. Drawing and touch lookup both rely on
// Calculer and VISU_PAS_RANGEE, so their geometry must change together.
int retourfenetrevisuvoie = 0;
Pagevisuvoie page_visu_voie = page1;

namespace {

// Fenetre is recomputed at each draw and touch; Popup is set once when a popup opens, so its
// redraws stay in place.
tRectangle Fenetre;
tRectangle Popup;
// Tick states of the popup's boxes. The checkboxes receive their addresses, so they live at file
// scope rather than in PopupChoix; four is also the largest choice count it can take.
char Coches[4];

int H() { return HauteurCarac; }
// Colours the control added last, so it must directly follow the AJOUT_ call it applies to.
void Fond(uint32_t c) { CONTROLE_COURANT()->Rect.Couleur = c; }

// The window takes 80% of the right zone in each direction, and l / 8 is the margin that centres
// it: for a zone 1000 wide, l is 800 and the margin 100 on both sides. Vertically the margin
// counts from HautTouche, not from the zone's own top.
void Calculer() {
    const tRectangle a = CAN_ZONE_DROITE();
    const int l = a.L * 8 / 10, h = a.H * 8 / 10;
    Fenetre = tRectangle{static_cast<short>(a.X + l / 8), static_cast<short>(HautTouche + h / 8),
                         static_cast<short>(l), static_cast<short>(h), static_cast<short>(H() / 3),
                         COULEUR_FOND_FENETRE_AVEC_BANDEAU(), COULEUR_TEXTE_FENETRE_RADIO()};
}

// PX and PY turn a fraction of the window into a screen position, LW and LH into a length; all
// need Calculer to have run.
int PX(double k) { return Fenetre.X + static_cast<int>(k * Fenetre.L); }
int PY(double k) { return Fenetre.Y + static_cast<int>(k * Fenetre.H); }
int LW(double k) { return static_cast<int>(k * Fenetre.L); }
int LH(double k) { return static_cast<int>(k * Fenetre.H); }

// Clamps the configured count to 0..18, which bounds the table loops and the row pitch.
int NombreVoies() {
    const int n = ConfigCANLIN.NVoieVisu;
    return n < 0 ? 0 : (n > 18 ? 18 : n);
}

// Converts the 1-based nvoie to an array index; a value outside 1..18 falls back to index 0, so
// the writes stay within the 18 channels.
int Voie() { return nvoie >= 1 && nvoie <= 18 ? nvoie - 1 : 0; }

// First instrument channel of the vehicle-bus board (after every board before it).
int PremiereVoieCarte() {
    // Each slot before the board adds 12 channels for code 2 and 6 for any other code: codes 2 and
    // 1 ahead of it give 18. Without such a board the loop sums all eight slots, hence the range
    // test on the result in the callers.
    int premiere = 0;
    for (int s = 0; s < 8; ++s) {
        if (PresenceCarte[s] == cCarteCANLIN) break;
        premiere += PresenceCarte[s] == 2 ? 12 : 6;
    }
    return premiere;
}

void Origine() {
    if (retourfenetrevisuvoie == 1) T_FENETRE_CONFLIN();
    else if (retourfenetrevisuvoie == 2) T_FENETRE_CANDB();
    else T_FENETRE_PARAMCAN();
}

// Repaints the origin first and this window second, so that the table ends up in front once an
// editor or keypad has covered the screen.
void OrigineEtFenetre() {
    Origine();
    T_FENETRE_CANLINVISUVOIE_RECUP_();
}

// True means the edit must stop. The return callback is set before the call so that the warning
// can lead back to this table.
bool Garde() {
    Fonc_Return_WarningAcquiEnCour = T_FENETRE_CANLINVISUVOIE_RECUP_;
    return T_FENETRE_CANWARNINGACQUIENCOURS() != 0;
}

double Pas() { return VISU_PAS_RANGEE(NombreVoies(), page_visu_voie, Fenetre.H); }

// The channel under the touch (1-based), written at the window's top-left corner.
void ChoisirVoie() {
    // The pitch and the row tops depend on Fenetre, so it is refreshed before they are worked out.
    Calculer();
    const double r = Pas();
    const int premiere = page_visu_voie == page2 ? 10 : 1;
    const int derniere = page_visu_voie == page2 ? NombreVoies() : (NombreVoies() > 9 ? 9 : NombreVoies());
    int k = premiere;
    for (int v = premiere; v <= derniere; ++v) {
        // Same row top as in the table drawing. With the window at Y 100, height 1000 and 4
        // channels, r is 149.6 and row 1 starts at 374.6.
        const double haut = Fenetre.Y + r + 0.125 * Fenetre.H + (v - premiere) * r;
        k = v;
        // The first row whose bottom reaches the pointer wins: in that example a touch at 600
        // passes row 1 (bottom 524.2) and stops at row 2 (673.8). A touch below the last row keeps
        // the last channel.
        if (haut + r >= PositionSourisY) break;
    }
    // Kept for the handlers that run later, when the pointer has moved on to a popup or keypad.
    nvoie = k;
    char t[8];
    std::snprintf(t, sizeof t, "%d", nvoie);
    if (ImageCairo[cCairo_ZONE_FORME] != nullptr) {
        CHANGE_CAIRO(cCairo_ZONE_FORME);
        CAN_TEXTE(Fenetre.X + H() / 2, Fenetre.Y + H() / 4, t);
        CHANGE_CAIRO(cCairo_0);
    }
}

// Sizes are in half character heights, so 29 means 14.5 H. Called once per edit, while the pointer
// is still on the touched cell.
void OuvrirPopup(int l2, int h2) { Popup = CAN_PLACER_POPUP(PositionSourisX, PositionSourisY, l2 * H() / 2, h2 * H() / 2); }

// Rebuilds the whole popup, ticking only the box whose index equals choisi; an index outside
// 0..n-1 ticks none. hauteurs2 gives each box's offset from the popup top in half character
// heights.
void PopupChoix(const char* const libelles[], const int* hauteurs2, void (*const appels[])(), int n, int choisi,
                void (*retour)()) {
    const bool ecran = CAN_DEBUT_DESSIN();
    FenetreGlobal = Popup;
    if (ecran) FENETRE_AVEC_BANDEAU(FenetreGlobal, 2);
    for (int k = 0; k < n; ++k) {
        Coches[k] = k == choisi ? 1 : 0;
        AJOUT_CHECKBOX(Popup.X + H(), Popup.Y + hauteurs2[k] * H() / 2, &Coches[k], 1, nullptr, libelles[k], appels[k]);
    }
    INIT_PNG(&XIconeretour);
    AJOUT_BUTTON_ICONE(Popup.X + Popup.L - 6 * H(), Popup.Y + Popup.H - 3 * H(), 5 * H(), 2 * H(),
                       POS_MESS(&M_CANRETOUR), "", &XIconeretour, retour);
    // The invisible areas go from small to large after the real controls: the popup's own surface
    // does nothing, the rest of the right zone acts as the return button. Keep this order.
    AJOUT_BUTTON_INVISIBLE(Popup, nullptr);
    AJOUT_BUTTON_INVISIBLE(CAN_ZONE_DROITE(), retour);
    CAN_FIN_DESSIN(CAN_ZONE_DROITE());
    // Holds off the cyclic page refresh, which would draw over the popup; redrawing the table
    // clears it.
    Blocage_Fenetre_Cyclique = 1;
}

// Stores the bus, then redraws the popup with the tick moved. The popup stays open until the user
// returns.
void Bus(Voieentree v) {
    ConfigCANLIN.VisuVoieCan.CANVoie1_2[Voie()] = v;
    coherCANLIN();
    T_FENETRE_CANCHANGEVOIECAN_CALCUL();
}

}  // namespace

// Shares 74.8% of the height between the rows plus one for the headings. For h = 1000, 4 channels
// give 748 / 5 = 149.6, and page 2 of 12 channels gives 748 / 4 = 187 for three rows. The test on
// n keeps the page 2 divisor at 1 or more.
double VISU_PAS_RANGEE(int n, Pagevisuvoie p, int h) {
    if (p == page2) return n > 8 ? 0.748 * h / (n - 8) : 0.748 * h;
    return n > 9 ? 0.748 * h / 10 : 0.748 * h / (n + 1);
}

void CAN_LABEL_VOIE_VISU(char* out, int taille, int k) {
    // Builds a letter from the board's slot and a digit 1 to 6, moving to the next letter every
    // six channels: slot 2 with k = 7 gives "D2". Without a board, or for a negative k, the label
    // is empty.
    int s = 0;
    while (s < 8 && PresenceCarte[s] != cCarteCANLIN) ++s;
    if (s >= 8 || k < 0) {
        std::snprintf(out, static_cast<size_t>(taille), "%s", "");
        return;
    }
    std::snprintf(out, static_cast<size_t>(taille), "%c%c", static_cast<char>('A' + s + k / 6),
                  static_cast<char>('1' + k % 6));
}

// Entry point for the other windows: origine 1 returns to the LIN settings, 2 to the DBC window,
// anything else to the CAN settings. Later redraws go through the variant without argument and
// keep this value.
void T_FENETRE_CANLINVISUVOIE_RECUP(int origine) {
    retourfenetrevisuvoie = origine;
    T_FENETRE_CANLINVISUVOIE_RECUP_();
}

void T_FENETRE_CANLINVISUVOIE_RECUP_() {
    Calculer();
    const int n = NombreVoies();
    // When this is false the painting is skipped but the controls are still registered.
    const bool ecran = CAN_DEBUT_DESSIN();
    FenetreGlobal = Fenetre;
    if (ecran) {
        FENETRE_AVEC_BANDEAU(FenetreGlobal, 2);
        CAN_TEXTE(PX(0.114), PY(0.51), POS_MESS(&M_CANVISU));
    }
    // With no channel there is no table and no return button; a press beside the window still goes
    // back.
    if (n != 0) {
        const double r = Pas();
        // Fractions of the window width. They add up to 0.932, so with the 0.023 left margin the
        // table ends at 0.955.
        const double largeurs[8] = {0.068, 0.125, 0.102, 0.114, 0.125, 0.114, 0.159, 0.125};
        const tMessage* const titres[8] = {&M_NVOIE,       &M_NAMEVOIE,     &M_VOIECANLIN,  &M_ID,
                                           &M_DATALENGTH,  &M_STARTOFFSET,  &M_TYPEDONNEE,  &M_ENDIANNESS};
        int xs[9];
        xs[0] = PX(0.023);
        // Nine edges for eight columns: each width is later taken as a difference of edges, so
        // rounding opens no gap between cells.
        for (int k = 0; k < 8; ++k) xs[k + 1] = xs[k] + LW(largeurs[k]);
        const int hc = LH(0.068);
        // Headings sit 0.078 of the height above the first row, slightly more than the cell height
        // of 0.068.
        const int yh = Fenetre.Y + static_cast<int>(r + 0.047 * Fenetre.H);
        for (int k = 0; k < 8; ++k) {
            AJOUT_BUTTON(xs[k], yh, xs[k + 1] - xs[k], hc, POS_MESS(titres[k]), nullptr);
            Fond(LIGHTGRAY);
        }
        if (n > 8) {
            const int xp = Fenetre.X + Fenetre.L / 2 - LW(0.125);
            AJOUT_BUTTON(xp, PY(0.034), LW(0.08), hc, "1", T_FENETRE_CANLINVISUVOIE_CHANGEPAGE1);
            Fond(page_visu_voie == page1 ? LIGHTGRAY : WHITE);
            AJOUT_BUTTON(xp + LW(0.08), PY(0.034), LW(0.08), hc, "2", T_FENETRE_CANLINVISUVOIE_CHANGEPAGE2);
            Fond(page_visu_voie == page2 ? LIGHTGRAY : WHITE);
        } else {
            // Page 2 starts at channel 10, so with eight channels or fewer it would have no row to
            // show and no button to leave it.
            page_visu_voie = page1;
        }
        const int premiere = page_visu_voie == page2 ? 10 : 1;
        const int derniere = page_visu_voie == page2 ? n : (n > 9 ? 9 : n);
        // One handler per column, in the order of titres. The label column has none because it is
        // derived from the board's slot.
        void (*const appels[8])() = {nullptr,
                                     T_FENETRE_CANCHANGENAMEVOIEVISU,
                                     T_FENETRE_CANCHANGEVOIECAN,
                                     T_FENETRE_CANCHANGEIDCAN,
                                     T_FENETRE_CANCHANGELONGTRAME,
                                     T_FENETRE_CANCHANGEDEBTRAME,
                                     T_FENETRE_CANCHANGETYPEDONNEE,
                                     T_FENETRE_CANCHANGETYPEENDIANNESS};
        const voieavisualiser& v = ConfigCANLIN.VisuVoieCan;
        static const tMessage* const kBus[4] = {&M_VOIECAN1, &M_VOIECAN2, &M_VOIELIN1, &M_VOIELIN2};
        for (int k = premiere; k <= derniere; ++k) {
            const int i = k - 1;
            // Must match the row top in ChoisirVoie, otherwise a touch would edit a neighbouring
            // channel.
            const int y = Fenetre.Y + static_cast<int>(r + 0.125 * Fenetre.H + (k - premiere) * r);
            char textes[8][80];
            CAN_LABEL_VOIE_VISU(textes[0], sizeof textes[0], i);
            // The precision stops the read after 26 characters even if no terminating zero has
            // been met.
            std::snprintf(textes[1], sizeof textes[1], "%.26s", v.namevoie[i]);
            // Values 0 to 2 index the labels directly and everything else shows as the second LIN
            // bus, which keeps the index inside kBus.
            const int bus = v.CANVoie1_2[i] >= 0 && v.CANVoie1_2[i] <= 2 ? v.CANVoie1_2[i] : 3;
            std::snprintf(textes[2], sizeof textes[2], "%s", POS_MESS(kBus[bus]));
            std::snprintf(textes[3], sizeof textes[3], "%x", static_cast<unsigned>(v.ID_Can[i]));
            std::snprintf(textes[4], sizeof textes[4], "%d", v.Datalength[i]);
            std::snprintf(textes[5], sizeof textes[5], "%d", v.StartBit[i]);
            std::snprintf(textes[6], sizeof textes[6], "%s", POS_MESS(v.typedonnee1[i] == 1 ? &M_SIGNED : &M_UNSIGNED));
            std::snprintf(textes[7], sizeof textes[7], "%s",
                          POS_MESS(v.endianness1[i] == 1 ? &M_BIGENDIAN : &M_LITTLEENDIAN));
            for (int c = 0; c < 8; ++c) {
                AJOUT_BUTTON(xs[c], y, xs[c + 1] - xs[c], hc, textes[c], appels[c]);
                Fond(WHITE);
            }
        }
        INIT_PNG(&XIconeretour);
        AJOUT_BUTTON_ICONE(Fenetre.X + Fenetre.L - LW(0.023) - LW(0.136), Fenetre.Y + Fenetre.H - LH(0.085) - hc,
                           LW(0.136), hc, POS_MESS(&M_CANRETOUR), "", &XIconeretour, Origine);
    }
    AJOUT_BUTTON_INVISIBLE(Fenetre, nullptr);
    AJOUT_BUTTON_INVISIBLE(CAN_ZONE_DROITE(), Origine);
    CAN_FIN_DESSIN(CAN_ZONE_DROITE());
    // The table is complete, so the cyclic refresh blocked by a popup may run again.
    Blocage_Fenetre_Cyclique = 0;
}

void T_FENETRE_CANLINVISUVOIE_CHANGEPAGE1() {
    if (page_visu_voie == page1) return;
    page_visu_voie = page1;
    T_FENETRE_CANLINVISUVOIE_RECUP_();
}

void T_FENETRE_CANLINVISUVOIE_CHANGEPAGE2() {
    if (page_visu_voie == page2) return;
    page_visu_voie = page2;
    T_FENETRE_CANLINVISUVOIE_RECUP_();
}

// ---- Name ----

void T_FENETRE_CANCHANGENAMEVOIEVISU() {
    if (Garde()) return;
    ChoisirVoie();
    // The editor starts from the instrument's channel name, not from namevoie; an index outside
    // the instrument's channels gives an empty text.
    const int ch = PremiereVoieCarte() + Voie();
    EDITEUR_TEXTE(ch >= 0 && ch < NB_VOIE ? Config.NomVoie[ch] : "", 26,
                  T_FENETRE_CANCHANGENAMEVOIEVISU_VALIDER, OrigineEtFenetre);
}

void T_FENETRE_CANCHANGENAMEVOIEVISU_VALIDER() {
    // The whole 26 characters are kept, as the caption announces and the channel name holds.
    char texte[27];
    std::snprintf(texte, sizeof texte, "%.26s", BufferNom);
    ELIM_BLANC_TOTAL(texte);
    const int i = Voie();
    // Zeroing comes first because the copy leaves out the terminator: without it, "AB" written
    // over "WXYZ" would read "ABYZ".
    std::memset(ConfigCANLIN.VisuVoieCan.namevoie[i], 0, sizeof ConfigCANLIN.VisuVoieCan.namevoie[i]);
    std::memcpy(ConfigCANLIN.VisuVoieCan.namevoie[i], texte, std::strlen(texte));
    const int ch = PremiereVoieCarte() + i;
    // The name is held twice, so the instrument's copy follows the decoded channel's. It is
    // written and saved only when the index exists.
    if (ch >= 0 && ch < NB_VOIE) {
        std::memset(Config.NomVoie[ch], 0, sizeof Config.NomVoie[ch]);
        std::memcpy(Config.NomVoie[ch], texte, std::strlen(texte));
        SAUVE_GLOBAL();
    }
    coherCANLIN();
    OrigineEtFenetre();
}

// ---- Bus ----

void T_FENETRE_CANCHANGEVOIECAN() {
    if (Garde()) return;
    ChoisirVoie();
    // Channel and position are settled here once; the _CALCUL function only draws, so a choice can
    // call it again without rereading the pointer.
    OuvrirPopup(20, 29);
    T_FENETRE_CANCHANGEVOIECAN_CALCUL();
}

void T_FENETRE_CANCHANGEVOIECAN_CALCUL() {
    static const int kHauteurs[4] = {4, 9, 14, 19};
    static void (*const kAppels[4])() = {MODIF_VALIDITE_VOIE1_CANVISU, MODIF_VALIDITE_VOIE2_CANVISU,
                                         MODIF_VALIDITE_VOIE1_LINVISU, MODIF_VALIDITE_VOIE2_LINVISU};
    const char* const libelles[4] = {POS_MESS(&M_VOIECAN1), POS_MESS(&M_VOIECAN2), POS_MESS(&M_VOIELIN1),
                                     POS_MESS(&M_VOIELIN2)};
    // The stored bus value doubles as the box index, so labels, handlers and heights must keep the
    // order CAN 1, CAN 2, LIN 1, LIN 2.
    PopupChoix(libelles, kHauteurs, kAppels, 4, ConfigCANLIN.VisuVoieCan.CANVoie1_2[Voie()],
               T_FENETRE_CANLINVISUVOIE_RECUP_);
}

void MODIF_VALIDITE_VOIE1_CANVISU() { Bus(canvoie1); }
void MODIF_VALIDITE_VOIE2_CANVISU() { Bus(canvoie2); }
void MODIF_VALIDITE_VOIE1_LINVISU() { Bus(linvoie1); }
void MODIF_VALIDITE_VOIE2_LINVISU() { Bus(linvoie2); }

// ---- Identifier, length, start bit ----

void T_FENETRE_CANCHANGEIDCAN() {
    if (Garde()) return;
    ChoisirVoie();
    // Eight hexadecimal digits cover 32 bits. Limit and callbacks are set before the keypad opens
    // because they are shared globals that other edits also set.
    MaxHexa = 8;
    Fonc_Return_Clavierhexa = T_FENETRE_CANCHANGEIDCAN_CALCUL_VALIDER;
    Fonc_Annule_Clavierhexa = OrigineEtFenetre;
    T_FENETRE_CANCLAVIERHEXA();
}

void T_FENETRE_CANCHANGEIDCAN_CALCUL_VALIDER() {
    ConfigCANLIN.VisuVoieCan.ID_Can[Voie()] = tabchartoint(Hexa8);
    // The origin is repainted over the keypad, and the table comes last, after coherCANLIN, so it
    // shows the settled configuration.
    Origine();
    coherCANLIN();
    T_FENETRE_CANLINVISUVOIE_RECUP_();
}

void T_FENETRE_CANCHANGELONGTRAME() {
    if (Garde()) return;
    ChoisirVoie();
    actifneg = 0;
    nmindec = 0;
    // Range 0 to 16 handed to the keypad; the confirm handler only casts Dec to the 16-bit field.
    nmaxdec = 16;
    Fonc_Return_Clavierdec = T_FENETRE_CANCHANGELONGTRAME_VALIDER;
    Fonc_Annule_Clavierdec = T_FENETRE_CANCHANGELONGTRAME_ANNULER;
    T_FENETRE_CANCLAVIERDEC();
}

void T_FENETRE_CANCHANGELONGTRAME_VALIDER() {
    ConfigCANLIN.VisuVoieCan.Datalength[Voie()] = static_cast<int16_t>(Dec);
    Origine();
    coherCANLIN();
    T_FENETRE_CANLINVISUVOIE_RECUP_();
}

// Cancel handler of both decimal keypads, length and start bit: nothing is stored.
void T_FENETRE_CANCHANGELONGTRAME_ANNULER() { OrigineEtFenetre(); }

void T_FENETRE_CANCHANGEDEBTRAME() {
    if (Garde()) return;
    ChoisirVoie();
    actifneg = 0;
    nmindec = 0;
    // The bound differs from the length's, so each opening sets the keypad limits anew; 568 fits
    // the uint16_t field.
    nmaxdec = 568;
    Fonc_Return_Clavierdec = T_FENETRE_CANCHANGEDEBTRAME_VALIDER;
    Fonc_Annule_Clavierdec = T_FENETRE_CANCHANGELONGTRAME_ANNULER;
    T_FENETRE_CANCLAVIERDEC();
}

void T_FENETRE_CANCHANGEDEBTRAME_VALIDER() {
    ConfigCANLIN.VisuVoieCan.StartBit[Voie()] = static_cast<uint16_t>(Dec);
    Origine();
    coherCANLIN();
    T_FENETRE_CANLINVISUVOIE_RECUP_();
}

// ---- Sign and byte order ----

void T_FENETRE_CANCHANGETYPEDONNEE() {
    if (Garde()) return;
    ChoisirVoie();
    OuvrirPopup(20, 18);
    T_FENETRE_CANCHANGETYPEDONNEE_CALCUL();
}

void T_FENETRE_CANCHANGETYPEDONNEE_CALCUL() {
    static const int kHauteurs[2] = {4, 8};
    static void (*const kAppels[2])() = {T_FENETRE_CANCHANGETYPEDONNEE_SIGNED, T_FENETRE_CANCHANGETYPEDONNEE_UNSIGNED};
    const char* const libelles[2] = {POS_MESS(&M_SIGNED), POS_MESS(&M_UNSIGNED)};
    // Maps the stored value to a box: 1 ticks the first, anything else the second, the same test
    // as in the table.
    PopupChoix(libelles, kHauteurs, kAppels, 2, ConfigCANLIN.VisuVoieCan.typedonnee1[Voie()] == 1 ? 0 : 1,
               T_FENETRE_CANCHANGETYPEDONNEE_RETURN);
}

void T_FENETRE_CANCHANGETYPEDONNEE_SIGNED() {
    ConfigCANLIN.VisuVoieCan.typedonnee1[Voie()] = Signed;
    // The popup is redrawn from the value just stored, so the tick moves at once while the popup
    // stays open.
    T_FENETRE_CANCHANGETYPEDONNEE_CALCUL();
    coherCANLIN();
}

void T_FENETRE_CANCHANGETYPEDONNEE_UNSIGNED() {
    ConfigCANLIN.VisuVoieCan.typedonnee1[Voie()] = Unsigned;
    T_FENETRE_CANCHANGETYPEDONNEE_CALCUL();
    coherCANLIN();
}

// Return action of both the sign and the byte-order popup; the choice is already stored by then,
// so it only repaints.
void T_FENETRE_CANCHANGETYPEDONNEE_RETURN() { OrigineEtFenetre(); }

void T_FENETRE_CANCHANGETYPEENDIANNESS() {
    if (Garde()) return;
    ChoisirVoie();
    OuvrirPopup(20, 18);
    T_FENETRE_CANCHANGETYPEENDIANNESS_CALCUL();
}

void T_FENETRE_CANCHANGETYPEENDIANNESS_CALCUL() {
    static const int kHauteurs[2] = {4, 8};
    static void (*const kAppels[2])() = {T_FENETRE_CANCHANGETYPEENDIANNESS_BIGENDIAN,
                                         T_FENETRE_CANCHANGETYPEENDIANNESS_LITTLEENDIAN};
    const char* const libelles[2] = {POS_MESS(&M_BIGENDIAN), POS_MESS(&M_LITTLEENDIAN)};
    // Same mapping as for the sign: 1 ticks big endian in the first box, any other value little
    // endian.
    PopupChoix(libelles, kHauteurs, kAppels, 2, ConfigCANLIN.VisuVoieCan.endianness1[Voie()] == 1 ? 0 : 1,
               T_FENETRE_CANCHANGETYPEDONNEE_RETURN);
}

void T_FENETRE_CANCHANGETYPEENDIANNESS_BIGENDIAN() {
    ConfigCANLIN.VisuVoieCan.endianness1[Voie()] = bigendian;
    T_FENETRE_CANCHANGETYPEENDIANNESS_CALCUL();
    coherCANLIN();
}

void T_FENETRE_CANCHANGETYPEENDIANNESS_LITTLEENDIAN() {
    ConfigCANLIN.VisuVoieCan.endianness1[Voie()] = littleendian;
    T_FENETRE_CANCHANGETYPEENDIANNESS_CALCUL();
    coherCANLIN();
}
