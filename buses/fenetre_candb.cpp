// The DBC database window: the signals of the loaded CAN database fourteen to a page, one
// message-name and identifier cell per message, filters on message and signal names and on the
// assigned rows, the load of another file through the file page, and the assignment of a
// signal to a CAN bus and a decoded channel. A load that fails says why; the list stays as it
// was. Main loop thread.
#include <cstdio>
#include <cstring>

#include "buses/candb.h"
#include "buses/canlin.h"
#include "buses/dbc.h"
#include "buses/fenetres_can.h"
#include "ui/souris.h"
#include "core/startup_vars.h"
#include "core/varconfbase.h"
#include "display/graphe_page.h"
#include "remote/var_itf.h"
#include "filemanager/dialogues_fichier.h"
#include "filemanager/gestionnaire.h"
#include "filemanager/liste_fichiers.h"
#include "storage/services.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/deroule.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/menu_base.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/string_helpers.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

// Draws the signal table and turns touches into changes of the CAN database's records and filters.
// T_FENETRE_CANDB prepares the page and scales the rows, then CALCUL_FENETRE_CANDB reads fourteen
// records and registers cells with their callbacks. A callback finds its record as numcandb, the
// first one shown, plus numtabcandb, the row touched. Pop-ups write an assignment, then read the
// record again and redraw themselves, while filter changes pass through Installer, which stores
// them and reopens the window. Drawing and hit tests repeat the same geometry in multiples of the
// character height, so they must be changed together.
int numcandb = 0;
int numtabcandb = 0;
float POS_DEROUL_CANDB = 0.0f;
float coefEspaceIHMCANDB = 1.0f;

namespace {

// Recomputed by Calculer() before drawing and before a row is located.
tRectangle Fenetre;
tRectangle Popup;
// Tick states whose addresses go to the checkboxes, so they outlive the drawing functions. The
// channel pop-up uses 0 to 17 for channels and 18 for none; the bus pop-up reuses 0 to 2.
char Coches[20];
datacandb Choisie;   // the row a pop-up works on

int H() { return HauteurCarac; }
void Calculer() { Fenetre = CAN_ZONE_DROITE(); }
// Colours the current control, so it has to be called straight after the button it is meant for.
void Fond(uint32_t c) { CONTROLE_COURANT()->Rect.Couleur = c; }
// Truncated to whole pixels: a character height of 21 and a factor of 0.9 give 37, not 37.8.
// Drawing and touch detection both call this, so they round alike.
int HauteurRangee() { return static_cast<int>(2.0f * H() * coefEspaceIHMCANDB); }

// True means the caller must stop, because the acquisition warning has taken over. The return
// function is set first so that the warning can lead back to this window.
bool Garde() {
    Fonc_Return_WarningAcquiEnCour = T_FENETRE_CANDB;
    return T_FENETRE_CANWARNINGACQUIENCOURS() != 0;
}

filtrecandb Filtre() {
    filtrecandb f;
    lectParamFiltreCandb(&f);
    return f;
}

// The touched screen row: the last whose top lies above the touch; above row 0 the previous.
void ChoisirRangee() {
    Calculer();
    // 5.5 heights is the top of row 0: 3 down to the header plus 2.5 for the header itself, as in
    // CALCUL_FENETRE_CANDB.
    const int y0 = Fenetre.Y + 11 * H() / 2;
    if (PositionSourisY < y0) return;
    // With rows of 40 pixels, a touch 85 below y0 passes the tops at 0, 40 and 80 and selects row
    // 2. A touch below the last row selects row 13.
    for (int r = 0; r < 14; ++r)
        if (PositionSourisY > y0 + r * HauteurRangee()) numtabcandb = r;
}

// False (and the message shown) when the selected row cannot be assigned.
bool Convertible() {
    // Refreshes Choisie from the database, since the record at this index depends on the current
    // scroll position and filter.
    lectTrameCandb(&Choisie, numcandb + numtabcandb, 1);
    // Reduces the refusal to 0 for none, 1 for length and 2 for other causes. A length above 16
    // gives the length message even when the record carries no refusal.
    const int raison = Choisie.refus == refusAucun ? 0 : (Choisie.refus == refusLongueur ? 1 : 2);
    if (Choisie.datalenght > 16 || raison == 1) {
        T_FENETRE_CANDBDATACANTROPLONG();
        return false;
    }
    if (raison != 0) {
        CAN_MESSAGE_CADRE(CAN_PLACER_POPUP((MaxEcranX - 20 * H()) / 2, (MaxEcranY - 4 * H()) / 2, 20 * H(), 4 * H()), 2,
                          nullptr, POS_MESS(&M_DATACANNONCONVERTIBLE), T_FENETRE_CANDB);
        Blocage_Fenetre_Cyclique = 0;
        return false;
    }
    return true;
}

void FinPopup() {
    INIT_PNG(&XIconeretour);
    AJOUT_BUTTON_ICONE(Popup.X + Popup.L - 6 * H(), Popup.Y + Popup.H - 3 * H(), 5 * H(), 2 * H(),
                       POS_MESS(&M_CANRETOUR), "", &XIconeretour, T_FENETRE_CANDB);
    // The pop-up's own rectangle is registered without an action, and the larger zone after it
    // reopens the list, so a touch outside the pop-up closes it.
    AJOUT_BUTTON_INVISIBLE(Popup, nullptr);
    AJOUT_BUTTON_INVISIBLE(CAN_ZONE_DROITE(), T_FENETRE_CANDB);
    CAN_FIN_DESSIN(CAN_ZONE_DROITE());
    Blocage_Fenetre_Cyclique = 1;
}

bool DebutPopup() {
    const bool ecran = CAN_DEBUT_DESSIN();
    FenetreGlobal = Popup;
    // The frame is painted only when drawing is possible, but callers go on to register their
    // controls either way.
    if (ecran) FENETRE_AVEC_BANDEAU(FenetreGlobal, 2);
    return ecran;
}

void EditerFiltre(const char* texte, void (*valide)(), void (*annule)()) {
    LongBufferNom = 100;
    // The keyboard edits a field padded with blanks: "RPM" becomes those 3 letters, 97 blanks and
    // a zero at index 100. memcpy copies no terminator, which would otherwise cut the field short.
    std::memset(BufferNom, ' ', sizeof BufferNom);
    std::memcpy(BufferNom, texte, strnlen(texte, 99));
    BufferNom[100] = 0;
    std::snprintf(MessageExplicatifTexte, sizeof MessageExplicatifTexte, "%d %s", 99, POS_MESS(&M_MaxCaractere));
    Fonc_Return = valide;
    Fonc_Annule = annule;
    AFF_CLAVIER_RECTANGLE();
}

// The typed filter text, cut to 99 characters and without surrounding blanks.
void TexteFiltre(char* out) {
    // out must hold 100 bytes: 99 characters and the terminator. The padding added by EditerFiltre
    // is then removed.
    std::snprintf(out, 100, "%.99s", BufferNom);
    ELIM_BLANC_TOTAL(out);
}

void Installer(filtrecandb f) {
    // The general switch drops as soon as no single filter is active. Callers that turn one on set
    // both flags themselves.
    if (!f.filtreVoieattribueActiver && !f.filtreNodenameActiver && !f.filtreDatanameActiver) f.filtreActiver = false;
    activeFiltrecandb(&f);
    T_FENETRE_CANDB();
}

}  // namespace

// Converts the scroll bar's position into the index of the first record shown; up to 14 records
// fit on one page and do not scroll.
int CANDB_PREMIERE_RANGEE(int n, float position) {
    if (n <= 14) return 0;
    // The bar's thumb takes 0.05 of its length, so 0.95 is the furthest position and is stretched
    // to 1. For 100 records, position 0.475 gives 0.5, then 87 * 0.5 = 43.5 and first record 43.
    double r = static_cast<double>(position) / 0.95;
    // A float 0.95 divided by the double 0.95 falls just under 1; without this snap, truncation
    // could stop a long list one record short.
    if (r > 1.0 - 1e-6) r = 1.0;
    if (r < 0) r = 0;
    return static_cast<int>((n - 13) * r + 1e-6);
}

void T_FENETRE_CANDB() {
    CAN_DEBUT_PAGE(cIHM_CAN);
    coefEspaceIHMCANDB = TypeMicro == 4 ? 0.9f : 1.0f;
    // The fourteen rows, from 5.5 h under the window's top, end above the bottom buttons (their
    // top 3.75 h above its bottom) whatever the screen's height.
    const tRectangle zone = CAN_ZONE_DROITE();
    // 37/4 is 5.5 + 3.75, the heights taken above and below the rows, and 28 is 14 rows of 2. With
    // a character height of 20 and a zone of 605 pixels, (605 - 185) / 560 gives 0.75, so rows of
    // 30 pixels end exactly at the buttons.
    const float place = (zone.H - 37.0f * H() / 4) / (28.0f * H());
    // Only ever shrinks the rows. A zone too small to give a positive factor keeps the standard
    // one.
    if (place > 0 && place < coefEspaceIHMCANDB) coefEspaceIHMCANDB = place;
    T_FENETRE_CANDB_RECUP();
    Blocage_Fenetre_Cyclique = 0;
}

void T_FENETRE_CANDB_RECUP() {
    Calculer();
    const bool ecran = CAN_DEBUT_DESSIN();
    FenetreGlobal = Fenetre;
    if (ecran) FENETRE_AVEC_BANDEAU(FenetreGlobal, 2);
    CALCUL_FENETRE_CANDB();
    CAN_FIN_DESSIN(Fenetre);
}

void CALCUL_FENETRE_CANDB() {
    Calculer();
    const filtrecandb f = Filtre();
    // The channel column takes one height from the signal column: at 6 h its "NON AFFECTE" filled the
    // cell from edge to edge and ran into the bus cell's text.
    const int largeurs[5] = {12, 6, 15, 7, 5};
    // Column edges as running sums, so column k spans xs[k] to xs[k + 1] and xs[5] is where the
    // scroll bar starts.
    int xs[6];
    xs[0] = Fenetre.X + H();
    for (int k = 0; k < 5; ++k) xs[k + 1] = xs[k] + largeurs[k] * H();
    const int yh = Fenetre.Y + 3 * H(), hh = 5 * H() / 2;
    INIT_PNG(&XIconeentree);
    AJOUT_BUTTON_ICONE(xs[0] + H() / 2, yh + H() / 2, H(), H(), "", "", &XIconeentree, T_FENETRE_CANDBFILTRENODENAME);
    AJOUT_BUTTON_ICONE(xs[2] + H() / 2, yh + H() / 2, H(), H(), "", "", &XIconeentree, T_FENETRE_CANDBFILTREDATANAME);
    AJOUT_BUTTON_ICONE(xs[0], yh, xs[1] - xs[0], hh, POS_MESS(&M_nodename),
                       f.filtreActiver && f.filtreNodenameActiver ? f.filtreNodenameCandb : "", nullptr,
                       T_FENETRE_CANDBFILTRENODENAME);
    Fond(LIGHTGRAY);
    AJOUT_BUTTON(xs[1], yh, xs[2] - xs[1], hh, POS_MESS(&M_ID), nullptr);
    Fond(LIGHTGRAY);
    AJOUT_BUTTON_ICONE(xs[2], yh, xs[3] - xs[2], hh, POS_MESS(&M_dataname),
                       f.filtreActiver && f.filtreDatanameActiver ? f.filtreDatanameCandb : "", nullptr,
                       T_FENETRE_CANDBFILTREDATANAME);
    Fond(LIGHTGRAY);
    AJOUT_BUTTON_ICONE(xs[3], yh, xs[4] - xs[3], hh, POS_MESS(&M_VOIEANALOG),
                       f.filtreActiver && f.filtreVoieattribueActiver ? POS_MESS(&M_voieaffectee) : "", nullptr,
                       T_FENETRE_CANDBFILTREVOIEANALOG);
    Fond(LIGHTGRAY);
    AJOUT_BUTTON(xs[4], yh, xs[5] - xs[4], hh, POS_MESS(&M_ENTREECAN), nullptr);
    Fond(LIGHTGRAY);
    // Rows.
    const int n = lectNcandb();
    // Derived again at each drawing from the current count, so a filter that shortens the list
    // cannot leave the page starting beyond it.
    numcandb = CANDB_PREMIERE_RANGEE(n, POS_DEROUL_CANDB);
    datacandb rangees[14];
    lectTrameCandb(rangees, numcandb, 14);
    const int y0 = yh + hh, hr = HauteurRangee();
    for (int r = 0; r < 14; ++r) {
        const datacandb& d = rangees[r];
        const int y = y0 + r * hr;
        // Red for a signal over 16 bits takes precedence. Green needs both a channel and a bus, 18
        // and 2 being the values for none; a half-assigned signal stays white.
        const uint32_t fond = d.datalenght > 16 ? LIGHTRED
                              : (d.voieconverti != 18 && d.voieentrecan != 2) ? LIGHTGREEN
                                                                               : WHITE;
        char t[160] = {};
        if (d.vraicandb) std::snprintf(t, sizeof t, "%.99s (%db)", d.dataname, d.datalenght);
        AJOUT_BUTTON(xs[2], y, xs[3] - xs[2], hr, t, nullptr);
        Fond(fond);
        if (d.voieconverti >= 0 && d.voieconverti < 18) CAN_LABEL_VOIE_VISU(t, sizeof t, d.voieconverti);
        else std::snprintf(t, sizeof t, "%s", POS_MESS(&M_NONAFFECTE));
        AJOUT_BUTTON(xs[3], y, xs[4] - xs[3], hr, t, T_FENETRE_CANDBCHANGEVOIEVISU);
        Fond(fond);
        const tMessage* bus = d.voieentrecan == 0 ? &M_VOIECAN1 : d.voieentrecan == 1 ? &M_VOIECAN2 : &M_NONAFFECTE;
        AJOUT_BUTTON(xs[4], y, xs[5] - xs[4], hr, POS_MESS(bus), T_FENETRE_CANDBCHANGEVOIEENTREECAN);
        Fond(fond);
        // One message cell and one identifier cell per run of rows of one identifier.
        if (r > 0 && d.IDCAN == rangees[r - 1].IDCAN) continue;
        // For identifiers 5, 5, 5, 9 the row 0 cell spans three rows, rows 1 and 2 add nothing and
        // row 3 starts a new cell. A message begun on the previous page gets its cell again from
        // row 0.
        int fin = r + 1;
        while (fin < 14 && rangees[fin].IDCAN == d.IDCAN) ++fin;
        AJOUT_BUTTON(xs[0], y, xs[1] - xs[0], (fin - r) * hr, d.vraicandb ? d.nodename : "", nullptr);
        Fond(WHITE);
        if (d.vraicandb) std::snprintf(t, sizeof t, "%X", static_cast<unsigned>(d.IDCAN));
        else t[0] = 0;
        AJOUT_BUTTON(xs[1], y, xs[2] - xs[1], (fin - r) * hr, t, nullptr);
        Fond(WHITE);
    }
    // The bar spans the header and the rows, and is drawn only when its image exists; the scroll
    // callback is set in both cases.
    if (ImageCairo[cCairo_ZONE_FORME] != nullptr)
        AFF_DEROULE_VER_(xs[5], yh, static_cast<int>(28.0f * H() * coefEspaceIHMCANDB) + hh, 2 * H(), POS_DEROUL_CANDB,
                         0.05f, 1);
    ProcDEROUL_VER = T_FENETRE_DEROULECANDB;
    const int yb = Fenetre.Y + Fenetre.H - 15 * H() / 4;
    AJOUT_BUTTON(Fenetre.X + 3 * H() / 2, yb, 10 * H(), 3 * H(), POS_MESS(&M_CHARGEFICHIERCANDB),
                 T_FENETRE_CANDBCHARGEFICHIERCANDB);
    AJOUT_BUTTON(Fenetre.X + Fenetre.L / 2 - 4 * H(), yb, 8 * H(), 3 * H(), POS_MESS(&M_CANVISU),
                 CANDB_T_FENETRE_CANLINVISUVOIE_RECUP);
    INIT_PNG(&XIconeretour);
    AJOUT_BUTTON_ICONE(Fenetre.X + Fenetre.L - 3 * H() / 2 - 7 * H(), yb, 7 * H(), 3 * H(), POS_MESS(&M_CANRETOUR),
                       "", &XIconeretour, T_FENETRE_PARAMCAN);
}

void T_FENETRE_DEROULECANDB() {
    // Only the position is stored here; the first record follows from it when the window is
    // redrawn.
    POS_DEROUL_CANDB = CAN_DEROULE(POS_DEROUL_CANDB, Resul_Deroul_Ver);
    T_FENETRE_CANDB();
    // After the reopening, which resets the interface context: a held press repeats.
    ContexteIHM.Auto_Repeat = 1;
}

// ---- Load ----

void T_FENETRE_CANDBCHARGEFICHIERCANDB() {
    // Without this mode the button does nothing.
    if (CANLIN != 1) return;
    CAN_DEBUT_PAGE(cIHM_CAN);
    // The request reaches the file page through these globals, so they are all set before its
    // table is initialised and the page opened.
    LaPremiereDemande = AFFICHAGE_RECUP_CONFIG;
    LeRetourMenu = T_FENETRE_CANDB;
    SupportFichier = 2;
    ModeSauvegardeFichier = 0;
    // The file page lists the CAN databases as the kind to open.
    TypeDeFichierDemande = cAttCandb;
    AttributCalcul = cAttCandb;
    ConfBase.TypeDisque = 0;
    CreationDirPossible = 0;
    Blocage_Fenetre_Cyclique = 0;
    INIT_TABLEAU_DE_FICHIER();
    AFFICHAGE_RECUP_CONFIG();
}

void T_FENETRE_CANDBCHARGEFICHIERCANDB_CHANGE() {
    char chemin[1024] = {};
    NOM_FICHIER_EXTERNE(chemin, 1);
    lectcandb(chemin);
    // The list is redrawn before the result is examined, so that an error message lies on top of
    // it and is not painted over.
    T_FENETRE_CANDB();
    const tRapportDbc& r = RapportDbc;
    if (r.etat == rapportDbcOk) return;
    char ligne[160];
    // A file that could not be opened has no position to show. The other failures give the line
    // and at most 63 characters of the symbol at which reading stopped, which keeps the text
    // within the frame's buffer.
    if (r.etat == rapportDbcOuverture)
        std::snprintf(ligne, sizeof ligne, "%s", POS_MESS_C(&M_CANDBLIGNE, 0));
    else
        std::snprintf(ligne, sizeof ligne, "%s %d : %.63s", POS_MESS_C(&M_CANDBLIGNE, 1), r.ligne, r.symbole);
    const tRectangle cadre{static_cast<short>((MaxEcranX - 20 * H()) / 2), static_cast<short>((MaxEcranY - 4 * H()) / 2),
                           static_cast<short>(20 * H()), static_cast<short>(4 * H()), static_cast<short>(H() / 3),
                           COULEUR_FOND_FENETRE_AVEC_BANDEAU(), COULEUR_TEXTE_FENETRE_RADIO()};
    CAN_MESSAGE_CADRE(cadre, 2, POS_MESS(&M_CANDBRAPPORT), ligne, T_FENETRE_CANDB);
    Blocage_Fenetre_Cyclique = 0;
}

// ---- Filters ----

void T_FENETRE_CANDBFILTRENODENAME() {
    // The editor opens with the stored text, even when the filter is off. Cancelling the keyboard
    // turns this filter off instead of leaving it as it was.
    const filtrecandb f = Filtre();
    EditerFiltre(f.filtreNodenameCandb, T_FENETRE_CANDBCHANGEFILTRENODENAME, T_FENETRE_CANDBANNULFILTRENODENAME);
}

void T_FENETRE_CANDBFILTREDATANAME() {
    const filtrecandb f = Filtre();
    EditerFiltre(f.filtreDatanameCandb, T_FENETRE_CANDBCHANGEFILTREDATANAME, T_FENETRE_CANDBANNULFILTREDATANAME);
}

void T_FENETRE_CANDBCHANGEFILTRENODENAME() {
    char texte[100];
    TexteFiltre(texte);
    // An empty or blank entry would be no filter at all, so it is treated as a cancellation.
    if (texte[0] == 0) {
        T_FENETRE_CANDBANNULFILTRENODENAME();
        return;
    }
    filtrecandb f = Filtre();
    std::snprintf(f.filtreNodenameCandb, sizeof f.filtreNodenameCandb, "%s", texte);
    f.filtreNodenameActiver = true;
    f.filtreActiver = true;
    Installer(f);
}

void T_FENETRE_CANDBCHANGEFILTREDATANAME() {
    char texte[100];
    TexteFiltre(texte);
    if (texte[0] == 0) {
        T_FENETRE_CANDBANNULFILTREDATANAME();
        return;
    }
    filtrecandb f = Filtre();
    std::snprintf(f.filtreDatanameCandb, sizeof f.filtreDatanameCandb, "%s", texte);
    f.filtreDatanameActiver = true;
    f.filtreActiver = true;
    Installer(f);
}

void T_FENETRE_CANDBANNULFILTRENODENAME() {
    filtrecandb f = Filtre();
    // Only the flag is cleared; the text stays stored and is offered again at the next edit.
    f.filtreNodenameActiver = false;
    Installer(f);
}

void T_FENETRE_CANDBANNULFILTREDATANAME() {
    filtrecandb f = Filtre();
    f.filtreDatanameActiver = false;
    Installer(f);
}

void T_FENETRE_CANDBFILTREVOIEANALOG() {
    filtrecandb f = Filtre();
    // This filter has no text, so a touch on the header simply toggles it.
    if (!f.filtreVoieattribueActiver) {
        f.filtreVoieattribueActiver = true;
        f.filtreActiver = true;
    } else {
        f.filtreVoieattribueActiver = false;
    }
    Installer(f);
}

// ---- Channel pop-up ----

void T_FENETRE_CANDBCHANGEVOIEVISU() {
    if (Garde()) return;
    // The row has to be found while the touch still refers to the list. From then on the pop-up's
    // callbacks rely on numtabcandb, since their touches fall inside the pop-up.
    ChoisirRangee();
    if (!Convertible()) return;
    Popup = CAN_PLACER_POPUP(PositionSourisX, PositionSourisY, 17 * H(), 16 * H());
    T_FENETRE_CANDBCHANGEVOIEVISU_CALCUL();
}

void T_FENETRE_CANDBCHANGEVOIEVISU_CALCUL() {
    DebutPopup();
    // Read again at each redraw, so the ticks show what the database holds after a change and not
    // what was requested.
    lectTrameCandb(&Choisie, numcandb + numtabcandb, 1);
    for (int k = 0; k < 18; ++k) {
        char t[8];
        CAN_LABEL_VOIE_VISU(t, sizeof t, k);
        Coches[k] = Choisie.voieconverti == k ? 1 : 0;
        // Three columns of six, filled downwards: channel 8 lies in column 1, row 2, so 7 heights
        // across and 5 down.
        AJOUT_CHECKBOX(Popup.X + (1 + 6 * (k / 6)) * H(), Popup.Y + H() + 2 * H() * (k % 6), &Coches[k], 1, nullptr, t,
                       T_FENETRE_CANDB_CHANGEVOIEVISU);
    }
    Coches[18] = Choisie.voieconverti == 18 ? 1 : 0;
    AJOUT_CHECKBOX(Popup.X + 2 * H(), Popup.Y + Popup.H - 5 * H() / 2, &Coches[18], 1, nullptr, "aucune voie",
                   T_FENETRE_CANDB_CHANGEVOIEVISU);
    FinPopup();
}

// Reverses the checkbox layout. With h = 20 and a pop-up 320 high, a touch at dx 150, dy 110 lies
// between 140 and 260, so column 1, and below the tops at 20, 60 and 100, so row 2: channel 8. The
// bottom 3 heights mean no channel.
int CANDB_VOIE_PAR_TOUCHE(int dx, int dy, int hauteur, int h) {
    if (dy >= hauteur - 3 * h) return 18;
    const int colonne = dx < 7 * h ? 0 : (dx >= 13 * h ? 2 : 1);
    int rangee = 0;
    for (int r = 0; r < 6; ++r)
        if (dy > h + 2 * h * r) rangee = r;
    return 6 * colonne + rangee;
}

void T_FENETRE_CANDB_CHANGEVOIEVISU() {
    const int voie = CANDB_VOIE_PAR_TOUCHE(PositionSourisX - Popup.X, PositionSourisY - Popup.Y, Popup.H, H());
    modifVoieconvertiTrameCandb(numcandb + numtabcandb, voie);
    T_FENETRE_CANDBCHANGEVOIEVISU_CALCUL();
}

// ---- Bus pop-up ----

void T_FENETRE_CANDBCHANGEVOIEENTREECAN() {
    if (Garde()) return;
    ChoisirRangee();
    if (!Convertible()) return;
    Popup = CAN_PLACER_POPUP(PositionSourisX, PositionSourisY, 10 * H(), 11 * H());
    T_FENETRE_CANDBCHANGEVOIEENTREECAN_CALCUL();
}

void T_FENETRE_CANDBCHANGEVOIEENTREECAN_CALCUL() {
    DebutPopup();
    lectTrameCandb(&Choisie, numcandb + numtabcandb, 1);
    const tMessage* const libelles[3] = {&M_VOIECAN1, &M_VOIECAN2, &M_NONAFFECTE};
    for (int k = 0; k < 3; ++k) {
        Coches[k] = Choisie.voieentrecan == k ? 1 : 0;
        // The boxes start at 1.5, 4 and 6.5 heights; the thresholds in
        // T_FENETRE_CANDBCHANGEVOIEENTREECAN_CHANGE repeat these values.
        AJOUT_CHECKBOX(Popup.X + H(), Popup.Y + 3 * H() / 2 + k * 5 * H() / 2, &Coches[k], 1, nullptr,
                       POS_MESS(libelles[k]), T_FENETRE_CANDBCHANGEVOIEENTREECAN_CHANGE);
    }
    FinPopup();
}

void T_FENETRE_CANDBCHANGEVOIEENTREECAN_CHANGE() {
    const int t = PositionSourisY - Popup.Y;
    // Doubling t avoids the fraction in 6.5 heights. With a height of 20, a touch at 100 gives
    // 200, not above 260, but 100 is above 80, so bus 1; index 2 removes the assignment.
    const int bus = 2 * t > 13 * H() ? 2 : (t > 4 * H() ? 1 : 0);
    modifEntrecanTrameCandb(numcandb + numtabcandb, bus);
    T_FENETRE_CANDBCHANGEVOIEENTREECAN_CALCUL();
}

// The message's callback reopens the list, so a refused signal leaves no pop-up behind.
void T_FENETRE_CANDBDATACANTROPLONG() {
    const tRectangle cadre{static_cast<short>((MaxEcranX - 20 * H()) / 2), static_cast<short>((MaxEcranY - 4 * H()) / 2),
                           static_cast<short>(20 * H()), static_cast<short>(4 * H()), static_cast<short>(H() / 3),
                           COULEUR_FOND_FENETRE_AVEC_BANDEAU(), COULEUR_TEXTE_FENETRE_RADIO()};
    CAN_MESSAGE_CADRE(cadre, 2, nullptr, POS_MESS(&M_DATACANTROPLONG), T_FENETRE_CANDB);
    Blocage_Fenetre_Cyclique = 0;
}

// Button callbacks take no argument, so this wrapper supplies the 2.
void CANDB_T_FENETRE_CANLINVISUVOIE_RECUP() { T_FENETRE_CANLINVISUVOIE_RECUP(2); }
