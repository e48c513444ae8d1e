// Touch controls of the cursors and the memory view: the cursor block the graph menus add, the
// memory-view menu, the cursor tab of the display form, the readout panel's touch zones, the
// channel the readouts refer to, and the set-up taken from a record. Main thread.
#include "acquisition/etat_partage.h"
#include "acquisition/flux_rapide.h"
#include "display/curseurs_menu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ui/souris.h"
#include "core/fils.h"
#include "core/config_store.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/couleurs_voie.h"
#include "display/form_graphique.h"
#include "display/curseurs.h"
#include "display/graphe_page.h"
#include "display/memoire_fenetre.h"
#include "display/menu_graphique.h"
#include "display/scroll.h"
#include "display/sortie.h"
#include "display/temps_textes.h"
#include "display/zoom.h"
#include "paper/services.h"
#include "power/epa_tables.h"
#include "scripting/moteur.h"
#include "settings/services.h"
#include "storage/sauve_memoire.h"
#include "storage/services.h"
#include "ui/capture.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_principale.h"
#include "ui/texte.h"
#include "ui/touche.h"
#include "ui/zones.h"

// Buttons and panel presses end in small handlers that change shared globals (ValiditeCurseur,
// TypeCurseur, CurseurActif, Param_Courante, ConfBase) and then rebuild the menu, the cursors or
// both from them. AJOUTER_IHM_CURSEUR fills a column from the row it is given and moves that row
// down, so a menu can go on below it. Choices that need a window work in two steps: one function
// installs the callbacks and opens the window, and a second one finishes when it closes. Loading a
// record's set-up goes this way and calls the loader through ChargerConfigRecord. Panel presses
// enter through TESTER_SOURIS_RECTANGLE_GRAPHE, which says whether the press was used.
char (*ChargerConfigRecord)(char) = RECUP_CONFIG_SCRIPT_REC;

namespace {

using colonne::Bouton;
using colonne::DemiTouche;
using colonne::Pas;
using colonne::Touche;

// Next row of the place the block fills.
void Suivant(tRectangle* place) { place->Y = static_cast<short>(place->Y + Pas()); }

bool SurXY() { return Config.ModeVisuLCD == cVisuXY; }

// The redraw of the page the cursors are on.
void Redessiner() {
    // The menu comes first: building the cursor block can change Param_Courante through
    // TEST_VALID_VOIE_BLOC, and the readouts drawn next refer to that channel.
    MENU_GRAPHIQUE_GLOBAL();
    AFF_NEW_CURS();
}

// The channels a cursor may refer to: the shown set (plus the X channel on the XY plot).
tOn_Off_7381_1 VoiesCurseur() {
    // The X channel is added even when it is not shown, because on the XY plot a cursor can refer
    // to it. The clamp keeps the index within 0..95 whatever the set-up holds.
    tOn_Off_7381_1 set = CALCUL_VRAI_ONOFF_LCD();
    if (SurXY()) AJOUT_ONOFF(&set, std::clamp<int>(Config.EntreeX, 0, 95));
    return set;
}

// Has static storage because OnOffModif keeps its address after MOD_ENTREE_CURSEUR has returned,
// while the channel choice is open; a local set would be gone by then.
tOn_Off_7381_1 OnOffCurseur;

}  // namespace

// ---- Cursor block ----

void AJOUTER_IHM_CURSEUR(tRectangle* place) {
    // `place` is both input and output: its Y is the first free row on entry and is moved down
    // after the rows added here, so the caller must use the updated value for whatever follows.
    if (place == nullptr) return;
    const int demi = DemiTouche();
    const bool on = ValiditeCurseur != cCurseur_Sans;
    if (SurXY()) {
        MENU_CHOIX_CURSEUR_XY();
    } else {
        Bouton(Touche(place->Y, 0, demi), POS_MESS(&M_Curseur), POS_MESS(&M_CurseurXT), nullptr, APPEL_CURSEUR_X_NEW);
        Bouton(Touche(place->Y, demi + InterTouche, demi), POS_MESS(&M_Curseur), POS_MESS(&M_CurseurXV), nullptr,
               APPEL_CURSEUR_XY_TENSION_MEM);
        Suivant(place);
    }
    if (on && !SurXY()) {
        // The readouts refer to a shown channel.
        TEST_VALID_VOIE_BLOC(static_cast<char>(95), VoiesCurseur());
        char nom[40];
        CALCUL_NOM_VOIE(nom, static_cast<uint8_t>(Param_Courante));
        Bouton(Touche(place->Y), nom, "", nullptr, MOD_ENTREE_CURSEUR);
        if (ControleCourant != nullptr) ControleCourant->CouleurTexte = CCOUL(Param_Courante);
        Suivant(place);
        // The button names the pair that would be added, so it is the opposite of the current one.
        // Time cursors (TypeCurseur 0) with VerticScroll 0 give true != false, so the horizontal
        // label; with VerticScroll 1 the lines swap direction, and true != true gives the vertical
        // label.
        const bool horizontal = (TypeCurseur == 0) != (VerticScroll == 1);
        Bouton(Touche(place->Y), POS_MESS(horizontal ? &M_AjoutcurseurHorizontale : &M_AjoutcurseurVertical), "",
               AvecCurseurSupplementaire ? &XIconeCheckOn : &XIconeCheckOff, MOD_AVEC_CURSEUR_SUPPLEMENTAIRE);
        Suivant(place);
    }
    if (!on) return;
    if (TypeCurseur == 0 && !SurXY()) {
        if (ContexteGraphique.PageGraphique != cPG_TR) {
            Bouton(Touche(place->Y, 0, demi), POS_MESS(&M_ZoomPlus), "", nullptr, ZOOM_PLUS);
            Bouton(Touche(place->Y, demi + InterTouche, demi), POS_MESS(&M_ZoomMoins), "", nullptr, ZOOM_MOINS);
            Suivant(place);
            Bouton(Touche(place->Y, 0, demi), POS_MESS(&M_ZoomEntre), POS_MESS(&M_Curseur), nullptr,
                   ZOOM_ENTRE_CURSEUR);
            Bouton(Touche(place->Y, demi + InterTouche, demi), POS_MESS(&M_PleinePage), "", nullptr, PLEINE_PAGE);
            Suivant(place);
        }
        // AFF_CAL_MIN_MAX gets a copy of the rectangle and cannot move the row, so the next line
        // does it under the same Valid_Epa_1000 test. The two tests must stay alike, or an empty
        // row or an overlap appears.
        AFF_CAL_MIN_MAX(*place);
        if (Config.Valid_Epa_1000 == 0) Suivant(place);
        if (ContexteGraphique.PageGraphique == cPG_Sortie && ModeRecuperationFichierREC == 1 && Annotmanuel == 1) {
            Bouton(Touche(place->Y), POS_MESS(&M_Annotation), "", nullptr, AJOUT_ANNOTATION);
            Suivant(place);
        }
    } else if (TypeCurseur == 1 && ContexteGraphique.TypeAffichageMemoire != cTAM_Partiel) {
        const bool trace = TypeTracerEnCours.load(std::memory_order_relaxed) != 0;
        const int ch = std::clamp<int>(static_cast<uint8_t>(Param_Courante), 0, 95);
        // The bound test must come before the array read: `ch` can go up to 95, while TypeFonction
        // is read here for analog channels only.
        const bool log = ch < NB_VOIE_ANALOGIQUE && Config.TypeFonction[ch] == 9;
        // The value zoom and scale buttons need all three conditions: no trace running, a current
        // channel whose function type is not 9, and ModeExpert at 0. If one fails, the block ends
        // without these two rows.
        if (!trace && !log && ConfBase.ModeExpert == 0) {
            Bouton(Touche(place->Y, 0, demi), POS_MESS(&M_ZoomEntre), POS_MESS(&M_Curseur), nullptr,
                   ZOOM_ENTRE_CURSEUR_V_NEW);
            Bouton(Touche(place->Y, demi + InterTouche, demi), POS_MESS_C(&M_CalibreOrigine, 0),
                   POS_MESS_C(&M_CalibreOrigine, 1), nullptr, RECUP_ZOOM_NEW);
            Suivant(place);
            Bouton(Touche(place->Y), POS_MESS_C(&M_CalibreManuel, 0), POS_MESS_C(&M_CalibreManuel, 1), nullptr,
                   FORM_ENTREE);
            Suivant(place);
        }
    }
}

void AFF_CAL_MIN_MAX(tRectangle place) {
    if (Config.Valid_Epa_1000 != 0) return;
    const int demi = DemiTouche();
    Bouton(Touche(place.Y, 0, demi), POS_MESS(&M_Recherche), POS_MESS(&M_RechercheMin), nullptr, CALCUL_CURS_MIN);
    Bouton(Touche(place.Y, demi + InterTouche, demi), POS_MESS(&M_Recherche), POS_MESS(&M_RechercheMax), nullptr,
           CALCUL_CURS_MAX);
}

// ---- Toggles ----

void APPEL_CURSEUR_X_NEW() {
    // Works as a toggle only when the time cursors are both current and drawn; then the press
    // hides every cursor. In any other state, for example with the value pair current, the press
    // makes the time pair current instead.
    if (ValiditeCurseur != cCurseur_Sans && TypeCurseur == 0 && CurseurTempsValid != 0) {
        ValiditeCurseur = cCurseur_Sans;
    } else {
        ValiditeCurseur = cCurseur_Avec;
        CurseurTempsValid = 1;
        // The other pair follows the supplementary option, so switching pairs does not leave it
        // drawn when the option is off.
        CurseurVoltValid = AvecCurseurSupplementaire;
        TypeCurseur = 0;
        CurseurActif = NumeroCurseur;
    }
    Redessiner();
}

void APPEL_CURSEUR_XY_TENSION_MEM() {
    if (ValiditeCurseur != cCurseur_Sans && TypeCurseur == 1 && CurseurVoltValid != 0) {
        ValiditeCurseur = cCurseur_Sans;
    } else {
        ValiditeCurseur = cCurseur_Avec;
        CurseurVoltValid = 1;
        CurseurTempsValid = AvecCurseurSupplementaire;
        TypeCurseur = 1;
        // Value cursors take entries 2 and 3 of the position array: NumeroCurseur 1 gives
        // CurseurActif 3. The rank within the pair is kept when the user goes from one pair to the
        // other.
        CurseurActif = static_cast<char>(NumeroCurseur + 2);
    }
    Redessiner();
}

void APPEL_CURSEUR_PAR_PANEL() {
    // Does nothing when cursors are already on, so unlike the two toggles it can never hide them.
    // It brings back the pair TypeCurseur last named and rebuilds the menu only, without calling
    // AFF_NEW_CURS.
    if (ValiditeCurseur != cCurseur_Sans) return;
    ValiditeCurseur = cCurseur_Avec;
    if (TypeCurseur == 0) {
        CurseurTempsValid = 1;
        CurseurVoltValid = AvecCurseurSupplementaire;
        CurseurActif = NumeroCurseur;
    } else {
        CurseurVoltValid = 1;
        CurseurTempsValid = AvecCurseurSupplementaire;
        CurseurActif = static_cast<char>(NumeroCurseur + 2);
    }
    MENU_GRAPHIQUE_GLOBAL();
}

void MOD_AVEC_CURSEUR_SUPPLEMENTAIRE() {
    AvecCurseurSupplementaire = AvecCurseurSupplementaire ? 0 : 1;
    // Cleared on purpose before the call: the toggles hide the cursors when their pair is already
    // shown. From the off state they take their switch-on branch, which reads the new option and
    // sets the other pair's flag from it.
    ValiditeCurseur = cCurseur_Sans;
    if (TypeCurseur == 0)
        APPEL_CURSEUR_X_NEW();
    else
        APPEL_CURSEUR_XY_TENSION_MEM();
}

void AFF_MENU_CURSEUR() {
    // With ParamVoieIHM equal to Param_Courante, the search in TEST_VALID_VOIE_BLOC starts at the
    // current channel and keeps it if it is in the set.
    ParamVoieIHM = static_cast<char>(Param_Courante);
    MENU_GRAPHIQUE_GLOBAL();
    AFF_NEW_CURS();
}

// ---- Channel choice ----

void MOD_ENTREE_CURSEUR() {
    OnOffCurseur = VoiesCurseur();
    OnOffModif = &OnOffCurseur;
    // The result is not known here: FIN_MOD_ENTREE_CURSEUR reads it once the choice ends, so the
    // set and the callback must be in place before the window opens.
    ProcFINIHM = FIN_MOD_ENTREE_CURSEUR;
    CHOIX_RADIOBUTTON_VOIE(static_cast<uint8_t>(Param_Courante));
}

void FIN_MOD_ENTREE_CURSEUR() {
    ProcFINIHM = nullptr;
    const int v = RECUP_RADIOBUTTON_VOIE();
    // A result outside 0..96 leaves the channel as it was. A valid one goes to all three channel
    // variables, which must agree for the menu and the readouts to refer to the same channel.
    if (v >= 0 && v < 97) {
        Param_Courante = static_cast<uint8_t>(v);
        Entree_Courante = static_cast<char>(v);
        ParamVoieIHM = static_cast<char>(v);
    }
    Redessiner();
}

// Makes the current channel one of `set`, starting from ParamVoieIHM. The direction comes from
// comparing it with Param_Courante: at or above it the walk goes up, below it goes down, and past
// either end it resumes at Param_Courante. With Param_Courante 5, ParamVoieIHM 7 and a set of 5
// and 6, it climbs from 7 to 95, returns to 5 and stops there. An empty set or a failed walk gives
// channel 0.
void TEST_VALID_VOIE_BLOC(char last, tOn_Off_7381_1 set) {
    int trouve = 0;
    const int fin = static_cast<uint8_t>(last);
    if (TST_ONOFF(set)) {
        const int depart = static_cast<uint8_t>(Param_Courante);
        int v = static_cast<uint8_t>(ParamVoieIHM);
        const bool monte = v >= depart;
        bool ok = false;
        // The count bounds the walk, which would otherwise circle for ever when no channel on its
        // path belongs to the set.
        for (int n = 0; n < 100; ++n) {
            if (v >= 0 && v <= VOIE_LOGIQUE && VRAI_TST_B_ONOFF(set, v)) {
                ok = true;
                break;
            }
            v += monte ? 1 : -1;
            if (monte && v > fin) v = depart;
            if (!monte && v < 0) v = depart;
        }
        trouve = ok ? v : 0;
    }
    Param_Courante = static_cast<uint8_t>(trouve);
    Entree_Courante = static_cast<char>(trouve);
    ParamVoieIHM = static_cast<char>(trouve);
    CALCUL_NOM_VOIE(MessChanPlus, static_cast<uint8_t>(trouve));
}

bool TST_ACQ_MEM() {
    // True means the caller must give up: an acquisition or an auxiliary file save is under way
    // and the error has already been shown. AcquisTrans is read atomically.
    if (__atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) != 0 || DemandeSauveFileAuxil != 0) {
        ERREUR_ACQUIS();
        return true;
    }
    return false;
}

// ---- Memory-view menu ----

void MENU_GRAPHE_SORTIE() {
    if (Valid_Bloc == 0 || GraphiqueComplet == 1) return;
    const int demi = DemiTouche();
    tRectangle place = Touche(HautTouche + InterTouche);
    // The set-up button exists only when the view comes from a REC file; file management then
    // shrinks to half a row to make room for it.
    if (ModeRecuperationFichierREC == 1) {
        Bouton(Touche(place.Y, 0, demi), POS_MESS_C(&M_GestionFichiers, 0), POS_MESS_C(&M_GestionFichiers, 1),
               nullptr, FORM_BLOC_FICHIER);
        Bouton(Touche(place.Y, demi + InterTouche, demi), POS_MESS_C(&M_ChargerConfig, 0),
               POS_MESS_C(&M_ChargerConfig, 1), nullptr, RECUP_CONFIG_REC);
    } else {
        Bouton(Touche(place.Y), POS_MESS_C(&M_GestionFichiers, 0), POS_MESS_C(&M_GestionFichiers, 1), nullptr,
               FORM_BLOC_FICHIER);
    }
    Suivant(&place);
    Bouton(Touche(place.Y, 0, demi), "", "", &XIconePhoto, CREE_FICHIER_BMP);
    Bouton(Touche(place.Y, demi + InterTouche, demi), POS_MESS_C(&M_ConfigTrace, 0), POS_MESS_C(&M_ConfigTrace, 1),
           nullptr, AFF_MENU_TRACER_MEM_DEP);
    Suivant(&place);
    Bouton(Touche(place.Y), POS_MESS_C(&M_EcranConfig, 0), POS_MESS_C(&M_EcranConfig, 1), nullptr, FORM_BORNE_T);
    Suivant(&place);
    if (SurXY()) {
        const int x = std::clamp<int>(Config.EntreeX, 0, 95);
        char nom[40];
        CALCUL_NOM_VOIE(nom, static_cast<uint8_t>(x));
        Bouton(Touche(place.Y), POS_MESS(&M_VoieX), nom, nullptr, MOD_ENTREEX);
        // Red warns that the channel chosen for X is not switched on in OnOffPap.
        if (ControleCourant != nullptr && !TST_B_ONOFF(Config.OnOffPap, x)) ControleCourant->CouleurTexte = RED;
        Suivant(&place);
    }
    Bouton(Touche(place.Y), POS_MESS(&M_Validite), "", nullptr, MENU_ONOFF_GRA);
    Suivant(&place);
    // Passed by address because the block's height depends on the cursor state.
    AJOUTER_IHM_CURSEUR(&place);
    // The spectrum belongs to the time chart (the XY plot's form has no spectrum tab to close it
    // with): over the XY plot it would hide the curves.
    DEMARRAGE_FFT(SurXY() ? 0 : Config.ValiditeFFT);
    // The customer mode's copy of the recent recordings to the key, in the column's last row.
    if (DOV_Dido != 0)
        Bouton(Touche(MaxEcranY - Pas()), POS_MESS_C(&M_CopieDovDido, 0), POS_MESS_C(&M_CopieDovDido, 1), nullptr,
               COPIE_FICHIER_DOV_DIDO);
}

// ---- Set-up from a record ----

namespace {

const tTabMessage BoiteInitConfig = {3, 10, &M_Mes_init_config};

void RetourVue() { T_SORTIE(); }

// Leaves by the page the user is on: the memory view is redrawn on a graph page, otherwise the
// main page is opened.
void RetourPage() {
    if (ContexteIHM.TypeIHM == cIHMGraphique)
        T_SORTIE();
    else
        PAGE_PRINCIPALE();
}

}  // namespace

void RECUP_CONFIG_REC() {
    TabMessage = &BoiteInitConfig;
    // Cancelling only redraws the view; nothing is loaded until the user confirms and
    // RETOUR_RECUP_CONFIG runs.
    Fonc_Annule = RetourVue;
    Fonc_Return = RETOUR_RECUP_CONFIG;
    FENETRE_CENTRE(cFenetreAnnul_valide);
}

void RETOUR_RECUP_CONFIG() {
    // Zero from the loader means failure: the message is shown and the function stops before the
    // script check.
    if (ChargerConfigRecord(1) == 0) {
        const char* t = POS_MESS(&M_EchecChargement);
        Fonc_Annule = nullptr;
        Fonc_Return = RetourVue;
        FENETRE_MESSAGE_RETOUR(cFenetreRetour, t != nullptr ? t : "");
        return;
    }
    if (Config.Valid_Epa_1000 == 0) {
        char texte[256];
        const char* e = POS_MESS(&M_ErreurCompilation);
        // The title is cut at 120 characters so the list fits: 121 with the line break, plus 24
        // entries of 3 characters, makes 193 of the 256 bytes.
        int n = std::snprintf(texte, sizeof texte, "%.120s\n", e != nullptr ? e : "");
        bool erreur = false;
        for (int i = 0; i < 24; ++i) {
            if (Script_ErreurCompilation[i] != 1) continue;
            // The flag is cleared once listed, so the same error is not reported again after the
            // next load. Index 0 is written as "FA" and index 23 as "FX".
            Script_ErreurCompilation[i] = 0;
            erreur = true;
            if (n > 0 && static_cast<size_t>(n) < sizeof texte)
                n += std::snprintf(texte + n, sizeof texte - static_cast<size_t>(n), "F%c ", 'A' + i);
        }
        if (erreur) {
            Fonc_Annule = nullptr;
            Fonc_Return = RetourPage;
            FENETRE_MESSAGE_RETOUR(cFenetreRetour, texte);
            return;
        }
    }
    const char* t = POS_MESS(&M_ConfigAJour);
    Fonc_Annule = nullptr;
    Fonc_Return = RetourVue;
    FENETRE_MESSAGE_RETOUR(cFenetreRetour, t != nullptr ? t : "");
}

void AJOUT_ANNOTATION() { FORM_ONGLET_ANNOTATION(); }

// ---- Readout panel zones ----

namespace {

tRectangle DebutPanneau;

void FinDeplacementPanneau() { AFF_NEW_CURS(); }

}  // namespace

void CHANGE_FENETRE_CURSEUR() {
    const int x = PositionSourisX, y = PositionSourisY;
    const tRectangle& r = RectCurseurV1_V2;
    // The top left 32 by 32 pixels are the grip that moves the panel. Only the right and bottom
    // limits are tested, because TESTER_SOURIS_RECTANGLE_GRAPHE has already checked that the press
    // is inside the rectangle.
    if (x < r.X + 32 && y < r.Y + 32) {
        CHANGE_FENETRE_DEPLACE();
        return;
    }
    // Rows to step through only when the listed channels are more than the panel's rows.
    const bool toutes = NbVoieCurseurListees <= NbLigneCurseurPossible;
    // The right half opens the cursor form, and so does the left half when there is nothing to
    // scroll. Otherwise the left half steps the list, its upper part back and its lower part
    // forward.
    if (toutes || x >= r.X + r.L / 2) {
        FORM_CURSEUR();
        return;
    }
    CHANGER_PremEntree(y < r.Y + r.H / 2 ? static_cast<char>(255) : 1);
}

void CHANGER_PremEntree(char step) {
    // 255 stands for one step back. The cast is needed because plain char may be signed, and 255
    // would then compare as -1. Any other value steps forward.
    if (static_cast<uint8_t>(step) == 255) {
        if (PosPremEntree > 0) --PosPremEntree;
    } else {
        ++PosPremEntree;
        // Kept as the system does: past 200 the list starts again at its first row.
        if (PosPremEntree > 200) PosPremEntree = 0;
    }
    AFF_NEW_CURS();
}

void CHANGE_FENETRE_DEPLACE() {
    DebutPanneau = RectCurseurV1_V2;
    Touchescrolling = 1;
    // From here the move runs on callbacks: APPEL_FENETRE_CURSEUR_DEPLACE follows the pointer and
    // FinDeplacementPanneau does the last redraw.
    AppelScrolling = APPEL_FENETRE_CURSEUR_DEPLACE;
    LancerFinScrolling = FinDeplacementPanneau;
    ContexteIHM.Auto_Repeat = 1;
}

void APPEL_FENETRE_CURSEUR_DEPLACE() {
    POINTEUR_TENU();
    // Taking off 16 puts the middle of the 32-pixel grip under the pointer: a pointer at 200, 150
    // gives a corner at 184, 134.
    const int x = PositionSourisX - 16, y = PositionSourisY - 16;
    if (x == ConfBase.FenetreCurseurV.X || y == ConfBase.FenetreCurseurV.Y) return;
    ConfBase.FenetreCurseurV.X = static_cast<short>(x);
    ConfBase.FenetreCurseurV.Y = static_cast<short>(y);
    AFF_NEW_CURS();
}

bool TESTER_SOURIS_RECTANGLE_GRAPHE() {
    const int x = PositionSourisX, y = PositionSourisY;
    const tRectangle& r = RectCurseurV1_V2;
    // A full-screen graph, hidden cursors or a panel without height leave the press to the other
    // handlers.
    if (GraphiqueComplet != 0 || ValiditeCurseur == cCurseur_Sans || r.H <= 0) return false;
    // The right and bottom edges are excluded: with X 100 and L 50, columns 100 to 149 count as
    // inside.
    if (x < r.X || x >= r.X + r.L || y < r.Y || y >= r.Y + r.H) return false;
    CHANGE_FENETRE_CURSEUR();
    return true;
}

// ---- Cursor tab of the display form ----

namespace {

void RedessinForm() {
    SAUVE_CONFIG(&Config.TypeDeTemps, sizeof Config.TypeDeTemps);
    AFF_NEW_CURS();
    // The form is redrawn only if it has been laid out before, since its rectangle comes from
    // FORM_FENETRE_CURSEUR. The redraw is needed because the value texts, and the transparency
    // row, depend on what was just changed.
    if (RectFormCurseur.L > 0) FORM_FENETRE_CURSEUR(RectFormCurseur);
}

}  // namespace

// Zero until the form is first drawn, so a width of 0 tells RedessinForm that there is no form to
// repaint.
tRectangle RectFormCurseur;

void CHANGE_CURSEUR_OPAQUE() {
    ConfBase.FenetreCurseurV.Opaque = static_cast<uint8_t>((ConfBase.FenetreCurseurV.Opaque + 1) % 2);
    RedessinForm();
}

void MOD_CHOIX_POLICE_CURSEUR() {
    // VariableIncDec carries the signed step of the key. The sum is limited to 10..30, so a step
    // past an end stops there: 30 plus 1 stays 30.
    ConfBase.FenetreCurseurV.Font =
        static_cast<char>(std::clamp<int>(ConfBase.FenetreCurseurV.Font + VariableIncDec, 10, 30));
    RedessinForm();
}

void MOD_NombreVoieCurseurMax() {
    // Same stepping, kept within 3 to 16 channels.
    ConfBase.NombreVoieCurseurMax =
        static_cast<char>(std::clamp<int>(ConfBase.NombreVoieCurseurMax + VariableIncDec, 3, 16));
    RedessinForm();
}

void MODIF_VALEUR_SUIT_CURSEUR_0() {
    ConfBase.ValeurSuitCurseur = static_cast<char>((ConfBase.ValeurSuitCurseur + 1) % 2);
    RedessinForm();
}

void MODIF_TRANSPARENCE_VALEUR_CURSEUR_0() {
    ConfBase.TransparenceValeurCurseur = static_cast<char>((ConfBase.TransparenceValeurCurseur + 1) % 2);
    RedessinForm();
}

// Does not write TypeDeTemps itself: the two radio boxes are given its address, and this handler
// saves and repaints.
void CHANGE_BASE_DE_TEMPS() { RedessinForm(); }

// Stores its rectangle first so the handlers can redraw the form in the same place. Rows are
// spaced by the character height: with 20 pixels they start 10, 70 and 110 below the top, then 150
// for the transparency row.
void FORM_FENETRE_CURSEUR(tRectangle rect) {
    RectFormCurseur = rect;
    const int h = HauteurCarac;
    int y = rect.Y + h / 2;
    const int x = rect.X + h / 2;
    AJOUT_CHECKBOX(x, y, reinterpret_cast<char*>(&ConfBase.FenetreCurseurV.Opaque), 1, nullptr, POS_MESS(&M_CurseurOpacite),
                   CHANGE_CURSEUR_OPAQUE);
    char t[64];
    std::snprintf(t, sizeof t, "%.20s%d", POS_MESS(&M_CurseurPolice), ConfBase.FenetreCurseurV.Font);
    AJOUT_CHOIX_INTEGER_INCDEC(x + rect.L / 2, y, LongMessX(t) + h, h * 3 / 2, t, MOD_CHOIX_POLICE_CURSEUR);
    y += 3 * h;
    std::snprintf(t, sizeof t, "%.30s %d ", POS_MESS(&M_CurseurNbVoies), ConfBase.NombreVoieCurseurMax);
    AJOUT_CHOIX_INTEGER_INCDEC(x, y, LongMessX(t) + h, h * 3 / 2, t, MOD_NombreVoieCurseurMax);
    y += 2 * h;
    AJOUT_CHECKBOX(x, y, &ConfBase.ValeurSuitCurseur, 1, nullptr, POS_MESS(&M_ValeurSuitCurseur),
                   MODIF_VALEUR_SUIT_CURSEUR_0);
    y += 2 * h;
    // Transparency is offered only while the values do not follow the cursor. Without this row the
    // clock choice moves up by two character heights, which is why the handlers redraw the whole
    // form.
    if (ConfBase.ValeurSuitCurseur == 0) {
        AJOUT_CHECKBOX(x, y, &ConfBase.TransparenceValeurCurseur, 1, nullptr, POS_MESS(&M_TransparenceCurseur),
                       MODIF_TRANSPARENCE_VALEUR_CURSEUR_0);
        y += 2 * h;
    }
    // The clock choice is left out on the XY plot. Both boxes share one field, the first standing
    // for 0 (relative) and the second for 1 (absolute).
    if (!SurXY()) {
        CurseurX = static_cast<short>(x);
        CurseurY = static_cast<short>(y);
        ECR_TEXTE(POS_MESS(&M_HorlogeCurseur));
        y += h * 3 / 2;
        AJOUT_RADIOBOX(x, y, reinterpret_cast<char*>(&Config.TypeDeTemps), 0, nullptr, POS_MESS(&M_HorlogeRelative), CHANGE_BASE_DE_TEMPS);
        AJOUT_RADIOBOX(x + rect.L / 2, y, reinterpret_cast<char*>(&Config.TypeDeTemps), 1, nullptr, POS_MESS(&M_HorlogeAbsolue),
                       CHANGE_BASE_DE_TEMPS);
    }
}
