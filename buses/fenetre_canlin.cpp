// The CAN/LIN main window: the last frames received, 15 to a page and newest first, with the
// identifier and bus filters, the freeze key, the CSV recording settings and its start and stop,
// and the way to the CAN and LIN settings. Rebuilt whole at each new-frame report while it is
// shown and not frozen. Main loop thread.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "buses/canlin.h"
#include "buses/fenetres_can.h"
#include "ui/souris.h"
#include "core/varconfbase.h"
#include "display/graphe_page.h"
#include "display/ligne_status.h"
#include "platform/calllog.h"
#include "remote/var_itf.h"
#include "filemanager/dialogues_fichier.h"
#include "filemanager/gestionnaire.h"
#include "filemanager/liste_fichiers.h"
#include "storage/media.h"
#include "storage/services.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/deroule.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/menu_base.h"
#include "ui/messages.h"
#include "ui/message_text.h"
#include "ui/page_principale.h"
#include "ui/primitives.h"
#include "ui/string_helpers.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

// Each control's handler changes some shared state, then calls T_FENETRE_CANLIN, which rebuilds
// the page from that state, so nothing on it is patched in place. The frame table holds the filter
// in force, while two text globals keep what the headers show, and the handlers change both
// together. Pop-ups and keypads move the interface type off cIHM_CANAFF, which stops
// CYC_CAN_MENUAFF from rebuilding the page under them. Recording settings go straight into
// ConfigCANLIN and pass through coherCANLIN before the pop-up is shown again.
int figertableau = 0;
// Scroll position from 0 to 0.95; the thumb takes the remaining 0.05. It outlives each rebuild, so
// the table reopens at the same place.
float POS_DEROUL_CAN = 0.0f;
// Up to 8 hexadecimal digits and the terminator. Empty means no identifier filter, and the filter
// handlers test its first character or that of the bus label to pick the filter type.
char IDCANTABLEAUAFFICHAGE[9] = {};
char VOIEENTREETABLEAUAFFICHAGE[32] = {};

namespace {

tRectangle Popup;
// Ticks of the bus pop-up, recomputed from the filter at each build. They are display only: the
// choice comes from which handler is called.
char Coches[8];

int H() { return HauteurCarac; }

// Colours the current control, so it has to come straight after the AJOUT call of the control it
// is meant for.
void Fond(uint32_t c) { CONTROLE_COURANT()->Rect.Couleur = c; }

// Position in the window from a fraction of its width or height, truncated.
int PX(const tRectangle& f, double k) { return f.X + static_cast<int>(k * f.L); }
int PY(const tRectangle& f, double k) { return f.Y + static_cast<int>(k * f.H); }
int L(const tRectangle& f, double k) { return static_cast<int>(k * f.L); }
int HH(const tRectangle& f, double k) { return static_cast<int>(k * f.H); }

// Gives nullptr for aucune and for a value outside the four buses. Callers take that as "no bus":
// a blank cell in the table, or the removal of the bus filter.
const tMessage* TexteBus(int v) {
    switch (v) {
        case canvoie1: return &M_VOIECAN1;
        case canvoie2: return &M_VOIECAN2;
        case linvoie1: return &M_VOIELIN1;
        case linvoie2: return &M_VOIELIN2;
        default: return nullptr;
    }
}

// The pop-ups of this window keep the window under them: only the context changes.
void ContextePopup() {
    // Leaving cIHM_CANAFF matters twice: CYC_CAN_MENUAFF stops redrawing the page over the pop-up,
    // and T_FENETRE_SAVECAN can tell that the main page has to be reopened first.
    ContexteIHM.TypeIHM = cIHM_CAN;
    ContexteIHM.ValiditePhoto = 1;
    ContexteIHM.ValiditeControleFenetre = cControleActive;
    INIT_RECTANGLE_STATUS(0);
}

// The frame is painted only when CAN_DEBUT_DESSIN returns true, but the callers create their
// controls in both cases. FinPopup must close what is begun here.
bool DebutPopup(int bande) {
    const bool ecran = CAN_DEBUT_DESSIN();
    FenetreGlobal = Popup;
    if (ecran) FENETRE_AVEC_BANDEAU(FenetreGlobal, bande);
    return ecran;
}

// Called after the pop-up's own controls are added. The inert area over the pop-up comes before
// the one over the whole right zone, which calls dehors; these areas overlap each other and the
// controls, so keep the order.
void FinPopup(void (*dehors)()) {
    AJOUT_BUTTON_INVISIBLE(Popup, nullptr);
    AJOUT_BUTTON_INVISIBLE(CAN_ZONE_DROITE(), dehors);
    CAN_FIN_DESSIN(CAN_ZONE_DROITE());
    Blocage_Fenetre_Cyclique = 1;
}

// True means the edit is refused and the caller must return without touching ConfigCANLIN. The
// return function is set before the call, since the warning needs to know which window to come
// back to.
bool Garde(void (*retour)()) {
    Fonc_Return_WarningAcquiEnCour = retour;
    return T_FENETRE_CANWARNINGACQUIENCOURS() != 0;
}

// Changes the filter type alone: the identifier and bus in force are read back and handed over
// again unchanged.
void Filtre(cantypefiltretabaff type) {
    cantypefiltretabaff t;
    uint32_t id;
    Voieentree bus;
    T_FENETRE_CANTABTRAMEPARAMFILTRE(&t, &id, &bus);
    T_FENETRE_CANTABTRAMEFILTRE(type, id, bus);
}

}  // namespace

// Turns the scroll position into the 1-based rank of the first row shown. With 100 frames,
// position 0.475 gives r = 0.5, and 85 * 0.5 = 42.5 is cut to 42, so rows start at 43. At the end
// of travel they start at 86 and finish on frame 100.
int CAN_PREMIERE_POSITION(int n, float position) {
    if (n <= 15) return 1;
    double r = static_cast<double>(position) / 0.95;
    // 0.95f is slightly below 0.95, so the quotient falls just short of 1. Without this snap the
    // truncation could stop one row early and the oldest frame would stay out of reach.
    if (r > 1.0 - 1e-6) r = 1.0;
    if (r < 0) r = 0;
    return 1 + static_cast<int>((n - 15) * r + 1e-6);
}

// The scroll bar's result carries two meanings: 3 or more steps forward by 0.01, from 2 up to 3
// steps back by 0.01, and below 2 is itself the new position. The result is then held within 0 to
// 0.95, so 0.945 plus a step gives 0.95.
float CAN_DEROULE(float position, float resultat) {
    if (resultat >= 3.0f) position += 0.01f;
    else if (resultat >= 2.0f) position -= 0.01f;
    else position = resultat;
    if (position > 0.95f) position = 0.95f;
    if (position < 0.0f) position = 0.0f;
    return position;
}

void AJOUT_TOUCHE_CANLIN() {
    VKR_PROBE("AJOUT_TOUCHE_CANLIN");   // noted for the checks of the main page's composition
    // Only the shared ControleMenu entry is filled, with its label and action; adding it to the
    // page is left to the caller.
    Strncpy(ControleMenu.Message1, POS_MESS(&M_BOUTON_CAN_LIN), sizeof ControleMenu.Message1);
    ControleMenu.Appuie = T_FENETRE_CANLIN;
}

void T_FENETRE_CANLIN() {
    CAN_DEBUT_PAGE(cIHM_CANAFF);
    T_FENETRE_CANLIN_RECUP();
    Blocage_Fenetre_Cyclique = 0;
}

// Draws the window without CAN_DEBUT_PAGE, which T_FENETRE_CANLIN calls first. Clearing
// Blocage_Fenetre_Cyclique undoes the value that FinPopup leaves at 1.
void T_FENETRE_CANLIN_RECUP() {
    const tRectangle f = CAN_ZONE_DROITE();
    const bool ecran = CAN_DEBUT_DESSIN();
    FenetreGlobal = f;
    if (ecran) FENETRE_AVEC_BANDEAU(FenetreGlobal, 2);
    CALCUL_FENETRE_CANLIN();
    CAN_FIN_DESSIN(f);
    Blocage_Fenetre_Cyclique = 0;
}

void CALCUL_FENETRE_CANLIN() {
    const tRectangle f = CAN_ZONE_DROITE();
    // Right column.
    const int lb = L(f, 0.175), hb = HH(f, 0.083);
    // The column is placed from the right edge and starts at about 0.804 of the width. The table
    // and its scroll bar end at 0.021 + 0.732 + 0.041 = 0.794, so widening a table column soon
    // runs into these buttons.
    const int xb = f.X + f.L - lb - L(f, 0.021);
    auto y = [&](int k) { return PY(f, 0.04 + 0.113 * k); };
    AJOUT_BUTTON(xb, y(0), lb, hb, POS_MESS(&M_CONFCAN), T_FENETRE_PARAMCAN);
    AJOUT_BUTTON(xb, y(1), lb, hb, POS_MESS(&M_CONFLIN), T_FENETRE_CONFLIN);
    AJOUT_BUTTON_ICONE(xb, y(2), lb, hb, POS_MESS(&M_CANSAVE1), POS_MESS(&M_CANSAVE2), nullptr, T_FENETRE_SAVECAN);
    // The icon shows what the key will do next: pause while recording, start otherwise. The freeze
    // key below follows the same rule, and a grey background marks the active state of both.
    const bool joue = ConfigCANLIN.CANLINSAVECSVPLAY == 1;
    INIT_PNG(&PNG_media_playback_start);
    INIT_PNG(&PNG_media_playback_pause);
    AJOUT_BUTTON_ICONE(xb, y(3), lb, hb, POS_MESS(&M_ENREGISTREMENTCSVCAN), "",
                       joue ? &PNG_media_playback_pause : &PNG_media_playback_start, T_FENETRE_CANLINLANCESAVECSV);
    if (joue) Fond(LIGHTGRAY);
    AJOUT_BUTTON_ICONE(xb, y(4), lb, hb, POS_MESS(&M_CANPAUSE), "",
                       figertableau == 1 ? &PNG_media_playback_start : &PNG_media_playback_pause, T_FENETRE_PAUSECAN);
    if (figertableau == 1) Fond(LIGHTGRAY);
    // Headers.
    const double largeurs[4] = {0.124, 0.093, 0.381, 0.134};
    int xs[5];
    xs[0] = PX(f, 0.021);
    // Edges are accumulated once and shared by headers and rows. Each cell's width is the
    // difference of two edges, so truncation to whole pixels leaves no gap or overlap between
    // columns.
    for (int k = 0; k < 4; ++k) xs[k + 1] = xs[k] + L(f, largeurs[k]);
    const int yh = PY(f, 0.028), hh = HH(f, 0.111);
    char hex[32] = {};
    if (IDCANTABLEAUAFFICHAGE[0]) std::snprintf(hex, sizeof hex, "Hex:%.8s", IDCANTABLEAUAFFICHAGE);
    AJOUT_BUTTON_ICONE(xs[0], yh, xs[1] - xs[0], hh, POS_MESS(&M_ID), hex, nullptr,
                       T_FENETRE_CANCHANGEIDCANTABLEAUAFFICHAGE);
    Fond(LIGHTGREEN);
    AJOUT_BUTTON_ICONE(xs[1], yh, xs[2] - xs[1], hh, POS_MESS(&M_Voie), VOIEENTREETABLEAUAFFICHAGE, nullptr,
                       T_FENETRE_CANCHANGEVOIECANTABLEAUAFFICHAGE);
    Fond(LIGHTGREEN);
    AJOUT_BUTTON(xs[2], yh, xs[3] - xs[2], hh, POS_MESS(&M_DATA), nullptr);
    Fond(LIGHTGREEN);
    AJOUT_BUTTON(xs[3], yh, xs[4] - xs[3], hh, POS_MESS(&M_HORODATAGE), nullptr);
    Fond(LIGHTGREEN);
    const int petit = std::max(HH(f, 0.0139), 1);
    INIT_PNG(&XIconeentree);
    // The small cross lies inside the header button and has the same action, so a touch on either
    // opens the same entry.
    AJOUT_BUTTON_ICONE(xs[0] + petit, yh + petit, petit, petit, "", "", &XIconeentree,
                       T_FENETRE_CANCHANGEIDCANTABLEAUAFFICHAGE);
    AJOUT_BUTTON_ICONE(xs[1] + petit, yh + petit, petit, petit, "", "", &XIconeentree,
                       T_FENETRE_CANCHANGEVOIECANTABLEAUAFFICHAGE);
    // Rows, newest first.
    const int n = T_FENETRE_CANTABTRAMENELEMENT();
    TRAMECAN rangees[15] = {};
    // A row that the read leaves unfilled must not pass for a frame of some bus; aucune gives it a
    // blank bus cell.
    for (TRAMECAN& t : rangees) t.voieentree = aucune;
    T_FENETRE_CANTABTRAMELECT(CAN_PREMIERE_POSITION(n, POS_DEROUL_CAN), 15, rangees);
    const int hr = HH(f, 0.056);
    for (int r = 0; r < 15; ++r) {
        const TRAMECAN& t = rangees[r];
        // Rows are stacked by the truncated height, not placed each by its own fraction. With a
        // height of 600, hr is 33 (from 33.6), and the 15 rows touch exactly over 495 pixels.
        const int yr = PY(f, 0.139) + r * hr;
        char textes[4][64] = {};
        std::snprintf(textes[0], sizeof textes[0], "%x", static_cast<unsigned>(t.ID_Can));
        const tMessage* bus = TexteBus(t.voieentree);
        std::snprintf(textes[1], sizeof textes[1], "%s", bus ? POS_MESS(bus) : "");
        T_FENETRE_CANAFFTRAMECAN(textes[2], &t, 0);
        std::snprintf(textes[3], sizeof textes[3], "%u", static_cast<unsigned>(t.horodatage));
        for (int k = 0; k < 4; ++k) {
            AJOUT_BUTTON(xs[k], yr, xs[k + 1] - xs[k], hr, textes[k], nullptr);
            // A frame with an error is red across all four cells, since the test is repeated for
            // each cell just created.
            Fond(t.error != 0 ? RED : WHITE);
        }
    }
    if (ImageCairo[cCairo_ZONE_FORME] != nullptr)
        AFF_DEROULE_VER_(xs[4], yh, HH(f, 0.95), L(f, 0.041), POS_DEROUL_CAN, 0.05f, 1);
    ProcDEROUL_VER = T_FENETRE_DEROULETRAMECAN;
}

void T_FENETRE_DEROULETRAMECAN() {
    // The step is fixed in position, not in rows: 0.01 moves about 0.9 row with 100 frames and
    // about 10 rows with 1000.
    POS_DEROUL_CAN = CAN_DEROULE(POS_DEROUL_CAN, Resul_Deroul_Ver);
    T_FENETRE_CANLIN();
    // After the reopening, which resets the interface context: a held press repeats.
    ContexteIHM.Auto_Repeat = 1;
}

void T_FENETRE_PAUSECAN() {
    figertableau = figertableau == 1 ? 0 : 1;
    // The table is told of the freeze before the page is rebuilt, so the rows read by the rebuild
    // already follow the new state.
    T_FENETRE_CANTABTRAMEPAUSE(figertableau);
    T_FENETRE_CANLIN();
}

// ---- Identifier filter ----

void T_FENETRE_CANCHANGEIDCANTABLEAUAFFICHAGE() {
    ContexteIHM.TypeIHM = cIHM_CAN;
    // The digit limit and both return functions are globals read by the keypad, so they are set
    // before it opens. Eight digits is what IDCANTABLEAUAFFICHAGE can hold.
    MaxHexa = 8;
    Fonc_Return_Clavierhexa = T_FENETRE_CANCHANGEIDCANTABLEAUAFFICHAGE_VALIDER;
    Fonc_Annule_Clavierhexa = T_FENETRE_CANCHANGEIDCANTABLEAUAFFICHAGE_ANNULER;
    T_FENETRE_CANCLAVIERHEXA();
}

void T_FENETRE_CANCHANGEIDCANTABLEAUAFFICHAGE_VALIDER() {
    // No digit typed: the identifier filter is removed, as the cancel key does.
    if (PosHexa8 <= 0) {
        T_FENETRE_CANCHANGEIDCANTABLEAUAFFICHAGE_ANNULER();
        return;
    }
    // The precision copies only the digits typed, so older characters left in Hexa8 are not taken.
    // With a bus label present the filter becomes doublefiltre, otherwise filtreidcan.
    std::snprintf(IDCANTABLEAUAFFICHAGE, sizeof IDCANTABLEAUAFFICHAGE, "%.*s", PosHexa8 > 8 ? 8 : PosHexa8, Hexa8);
    cantypefiltretabaff t;
    uint32_t id;
    Voieentree bus;
    T_FENETRE_CANTABTRAMEPARAMFILTRE(&t, &id, &bus);
    T_FENETRE_CANTABTRAMEFILTRE(VOIEENTREETABLEAUAFFICHAGE[0] ? doublefiltre : filtreidcan,
                                tabchartoint(IDCANTABLEAUAFFICHAGE), bus);
    T_FENETRE_CANLIN();
}

void T_FENETRE_CANCHANGEIDCANTABLEAUAFFICHAGE_ANNULER() {
    IDCANTABLEAUAFFICHAGE[0] = 0;
    // The filter first, then the window: reopened before, the table kept the identifier's rows
    // until the next frame arrived.
    Filtre(VOIEENTREETABLEAUAFFICHAGE[0] ? filtrevoieentree : filtreoff);
    T_FENETRE_CANLIN();
}

// ---- Bus filter pop-up ----

void T_FENETRE_CANCHANGEVOIECANTABLEAUAFFICHAGE() {
    ContextePopup();
    // The height of 14.5 H fits five boxes, placed every 2 H from 2 H to 10 H, and the return
    // button at 11.5 H. Another choice needs a taller pop-up.
    Popup = tRectangle{PositionSourisX, PositionSourisY, static_cast<short>(13 * H()),
                       static_cast<short>(29 * H() / 2), static_cast<short>(H() / 3),
                       COULEUR_FOND_FENETRE_AVEC_BANDEAU(), COULEUR_TEXTE_FENETRE_RADIO()};
    T_FENETRE_CANCHANGEVOIECANTABLEAUAFFICHAGE_CALCUL();
}

void T_FENETRE_CANCHANGEVOIECANTABLEAUAFFICHAGE_CALCUL() {
    DebutPopup(2);
    cantypefiltretabaff t;
    uint32_t id;
    Voieentree bus;
    T_FENETRE_CANTABTRAMEPARAMFILTRE(&t, &id, &bus);
    const struct {
        const tMessage* m;
        Voieentree v;
        void (*f)();
    } cChoix[5] = {{&M_TOUTLESVOIE, aucune, T_FENETRE_CANCHANGEAUCUNEVOIE},
                   {&M_CAN1, canvoie1, T_FENETRE_CANCHANGECAN1},
                   {&M_CAN2, canvoie2, T_FENETRE_CANCHANGECAN2},
                   {&M_VOIELIN1, linvoie1, T_FENETRE_CANCHANGELIN1},
                   {&M_VOIELIN2, linvoie2, T_FENETRE_CANCHANGELIN2}};
    // The stored bus counts only if the type uses it. Under filtreidcan or filtreoff the "all
    // buses" box is ticked, whatever bus value the table still returns.
    const bool filtreBus = t == filtrevoieentree || t == doublefiltre;
    for (int k = 0; k < 5; ++k) {
        Coches[k] = (filtreBus ? bus : aucune) == cChoix[k].v ? 1 : 0;
        AJOUT_CHECKBOX(Popup.X + H(), Popup.Y + 2 * H() * (k + 1), &Coches[k], 1, nullptr, POS_MESS(cChoix[k].m),
                       cChoix[k].f);
    }
    INIT_PNG(&XIconeretour);
    AJOUT_BUTTON_ICONE(Popup.X + Popup.L - 6 * H(), Popup.Y + Popup.H - 3 * H(), 5 * H(), 2 * H(),
                       POS_MESS(&M_CANRETOUR), "", &XIconeretour, T_FENETRE_CANLIN);
    FinPopup(T_FENETRE_CANLIN);
}

// Changes the bus part of the filter and keeps the identifier part. From filtreidcan, choosing CAN
// 2 gives doublefiltre; choosing all buses afterwards gives filtreidcan again. The pop-up stays
// open with its ticks redrawn, and the page behind it is rebuilt on leaving.
void T_FENETRE_CANCHANGEVOIECANTABLEAUAFFICHAGE_CHANGEVOIE(Voieentree bus) {
    const tMessage* m = TexteBus(bus);
    std::snprintf(VOIEENTREETABLEAUAFFICHAGE, sizeof VOIEENTREETABLEAUAFFICHAGE, "%s", m ? POS_MESS(m) : "");
    cantypefiltretabaff t;
    uint32_t id;
    Voieentree ancien;
    T_FENETRE_CANTABTRAMEPARAMFILTRE(&t, &id, &ancien);
    const bool parId = t == filtreidcan || t == doublefiltre;
    if (m == nullptr) T_FENETRE_CANTABTRAMEFILTRE(parId ? filtreidcan : filtreoff, id, aucune);
    else T_FENETRE_CANTABTRAMEFILTRE(parId ? doublefiltre : filtrevoieentree, id, bus);
    T_FENETRE_CANCHANGEVOIECANTABLEAUAFFICHAGE_CALCUL();
}

void T_FENETRE_CANCHANGECAN1() { T_FENETRE_CANCHANGEVOIECANTABLEAUAFFICHAGE_CHANGEVOIE(canvoie1); }
void T_FENETRE_CANCHANGECAN2() { T_FENETRE_CANCHANGEVOIECANTABLEAUAFFICHAGE_CHANGEVOIE(canvoie2); }
void T_FENETRE_CANCHANGELIN1() { T_FENETRE_CANCHANGEVOIECANTABLEAUAFFICHAGE_CHANGEVOIE(linvoie1); }
void T_FENETRE_CANCHANGELIN2() { T_FENETRE_CANCHANGEVOIECANTABLEAUAFFICHAGE_CHANGEVOIE(linvoie2); }
void T_FENETRE_CANCHANGEAUCUNEVOIE() { T_FENETRE_CANCHANGEVOIECANTABLEAUAFFICHAGE_CHANGEVOIE(aucune); }

// ---- CSV settings ----

void T_FENETRE_SAVECAN() {
    // Also reached on return from the file manager, the name editor and the warning. The main page
    // is then reopened first, so that the pop-up has its own window under it.
    if (ContexteIHM.TypeIHM != cIHM_CANAFF) T_FENETRE_CANLIN();
    ContextePopup();
    Blocage_Fenetre_Cyclique = 0;
    Popup = tRectangle{static_cast<short>(MaxEcranX - 33 * H()), static_cast<short>(MaxEcranY - 23 * H()),
                       static_cast<short>(22 * H()), static_cast<short>(10 * H()), static_cast<short>(H() / 3),
                       COULEUR_FOND_FENETRE_AVEC_BANDEAU(), COULEUR_TEXTE_FENETRE_RADIO()};
    T_FENETRE_SAVECANLIN_CALCUL();
}

void T_FENETRE_SAVECANLIN_CALCUL() {
    DebutPopup(2);
    AJOUT_CHECKBOX(Popup.X + H(), Popup.Y + 2 * H(), &ConfigCANLIN.CANLINSAVECSV, 1, nullptr, POS_MESS(&M_SAVECSV),
                   T_FENETRE_CANLINCHANGESAVECSV);
    const int yl = Popup.Y + 4 * H();
    CAN_TEXTE(Popup.X + H(), yl, POS_MESS(&M_CHEMINFICHIERCSV));
    CAN_TEXTE(Popup.X + 12 * H(), yl, POS_MESS(&M_NOMFICHIER));
    const char* chemin = ConfigCANLIN.cheminfichiercsvcanlin;
    // The length is bounded by the field, so the scan stops at its end even without a terminator.
    // The first 9 characters are not shown: a path of 20 displays its last 11, and one of 9 or
    // fewer displays nothing.
    const size_t n = strnlen(chemin, sizeof ConfigCANLIN.cheminfichiercsvcanlin);
    char dossier[101];
    std::snprintf(dossier, sizeof dossier, "%.*s", static_cast<int>(n > 9 ? n - 9 : 0), n > 9 ? chemin + 9 : "");
    char nom[101];
    std::snprintf(nom, sizeof nom, "%.*s", static_cast<int>(sizeof ConfigCANLIN.canlinnomfichier),
                  ConfigCANLIN.canlinnomfichier);
    AJOUT_BUTTON(Popup.X + H(), yl + 2 * H(), 8 * H(), 3 * H(), dossier, T_FENETRE_CANLINCHEMINFICHIERCSV);
    Fond(WHITE);
    AJOUT_BUTTON(Popup.X + 12 * H(), yl + 2 * H(), 6 * H(), 3 * H(), nom, T_FENETRE_CANLINNOMFICHIERCSV);
    Fond(WHITE);
    FinPopup(T_FENETRE_CANLIN);
}

void T_FENETRE_CANLINCHANGESAVECSV() {
    if (Garde(T_FENETRE_SAVECAN)) return;
    // Any value other than 1 becomes 1. The guard has to come before this write, because the
    // setting takes effect in ConfigCANLIN at once.
    ConfigCANLIN.CANLINSAVECSV = ConfigCANLIN.CANLINSAVECSV == 1 ? 0 : 1;
    coherCANLIN();
    T_FENETRE_SAVECANLIN_CALCUL();
}

void T_FENETRE_CANLINCHEMINFICHIERCSV() {
    if (Garde(T_FENETRE_SAVECAN)) return;
    // The file manager works from these globals, so all are set before its table is initialised
    // and its page opened. LeRetourMenu brings the chosen folder back to the _CHANGE function.
    LaPremiereDemande = AFFICHAGE_RECUP_CONFIG;
    LeRetourMenu = T_FENETRE_CANLINCHEMINFICHIERCSV_CHANGE;
    SupportFichier = 2;
    ModeSauvegardeFichier = 0;
    AttributCalcul = 1;
    TypeDeFichierDemande = 1;
    ConfBase.TypeDisque = 0;
    CreationDirPossible = 0;
    INIT_TABLEAU_DE_FICHIER();
    AFFICHAGE_RECUP_CONFIG();
}

void T_FENETRE_CANLINCHEMINFICHIERCSV_CHANGE() {
    char chemin[cLongCheminTotal] = {};
    CALCUL_DIRECTORY_TOTAL(chemin);
    // A folder too long for the record keeps the folder in force rather than a cut one.
    if (std::strlen(chemin) < sizeof ConfigCANLIN.cheminfichiercsvcanlin) {
        // Clearing the whole field first removes the tail of a longer previous path. The strict
        // length test above leaves at least one zero byte after the copy.
        std::memset(ConfigCANLIN.cheminfichiercsvcanlin, 0, sizeof ConfigCANLIN.cheminfichiercsvcanlin);
        std::memcpy(ConfigCANLIN.cheminfichiercsvcanlin, chemin, std::strlen(chemin));
    }
    coherCANLIN();
    T_FENETRE_SAVECAN();
}

void T_FENETRE_CANLINNOMFICHIERCSV() {
    if (Garde(T_FENETRE_SAVECAN)) return;
    EDITEUR_TEXTE(ConfigCANLIN.canlinnomfichier, 26, T_FENETRE_CANLINNOMFICHIERCSVCHANGE, T_FENETRE_SAVECAN);
}

void T_FENETRE_CANLINNOMFICHIERCSVCHANGE() {
    char texte[26];
    // The edited text comes back in BufferNom. It is cut to 25 characters and stripped of blanks
    // in a local copy, so the record receives only the final text.
    std::snprintf(texte, sizeof texte, "%.25s", BufferNom);
    ELIM_BLANC_TOTAL(texte);
    std::memset(ConfigCANLIN.canlinnomfichier, 0, sizeof ConfigCANLIN.canlinnomfichier);
    std::memcpy(ConfigCANLIN.canlinnomfichier, texte, std::strlen(texte));
    // The repair makes the name a plain file name (no folder, no climbing out).
    coherCANLIN();
    T_FENETRE_SAVECAN();
}

// Manual start and stop apply only when CSV saving is enabled and not tied to the acquisition. If
// it is tied, the message says to start the acquisition; if saving is off, it says that recording
// is inactive.
void T_FENETRE_CANLINLANCESAVECSV() {
    const tConfig_7395_CANLIN& c = ConfigCANLIN;
    if (c.CANLINSAVECSV == 1 && c.CANLINSYNCHROSAVECSV != 1) {
        if (c.CANLINSAVECSVPLAY == 1) SAVE_TRAMECANLIN_KILL();
        else SAVE_TRAMECANLIN_INIT();
        T_FENETRE_CANLIN();
        return;
    }
    CAN_MESSAGE_POINT(POS_MESS(c.CANLINSAVECSV == 1 ? &M_LANCEACQUITOLANCECSVCAN : &M_ENREGISCSVCANINACTIF),
                      T_FENETRE_CANLIN);
}

void CYC_CAN_MENUAFF() {
    VKR_PROBE("CYC_CAN_MENUAFF");   // noted for the checks of the page refreshes
    if (ContexteIHM.TypeIHM != cIHM_CANAFF) return;
    if (T_FENETRE_CANTABTRAMENOUVEAUELEMENT() == 0) return;
    // Auto_Repeat is nonzero while a scroll press is held. A rebuild from here would reset the
    // interface context and break the repeat, so new frames wait for a later call.
    if (figertableau == 1 || ContexteIHM.Auto_Repeat != 0) return;
    T_FENETRE_CANLIN();
}
