// Graph page controller: page opening and rebuilds, freeze, display settings, the band
// sub-menu and the way in from the base bar. Main thread; changes of the feed's state (page,
// chart kind, freeze) are made inside a tPauseFeed.
#include "acquisition/etat_partage.h"
#include "acquisition/lancement.h"
#include "acquisition/oscillo.h"
#include "core/reglages_utilisateur.h"
#include "display/bandes_papier.h"
#include "display/graphe_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/coherence.h"
#include "core/config_store.h"
#include "core/date_heure.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "core/fils.h"
#include "customer/services.h"
#include "display/bornes.h"
#include "display/curseurs.h"
#include "display/curseurs_menu.h"
#include "display/form_graphique.h"
#include "display/ligne_status.h"
#include "display/memoire_fenetre.h"
#include "display/memoire_vue.h"
#include "display/menu_graphique_acq.h"
#include "display/menu_graphique.h"
#include "display/page_texte.h"
#include "display/panneau_numerique.h"
#include "display/reticule.h"
#include "display/scroll.h"
#include "display/sortie.h"
#include "display/tabcyc.h"
#include "display/temps_textes.h"
#include "display/xy.h"
#include "paper/services.h"
#include "platform/calllog.h"
#include "power/epa_tables.h"
#include "power/services.h"
#include "settings/reglages_temps.h"
#include "settings/services.h"
#include "storage/services.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/menu_base.h"
#include "ui/menu_couleur.h"
#include "ui/page_reset.h"
#include "ui/zones.h"

// Turns key and menu actions into a rebuilt chart page. Most actions set a mode or flag and then
// go through T_GRAPHIQUE_IHM, which compares the wanted mode in Config with the mode the page was
// last built for in ContexteGraphique, resets the chart when they differ, and has INIT_GRAPH draw
// the menu column, base bar and numeric panel before the curves. A memory chart is rebuilt by
// T_SORTIE, and an acquisition by DEMARRER_PAGE_ACQUISITION. ConfRetic points at the graticule
// settings in use, so band edits go to either the screen set or the EPA set. State has to be
// settled before the rebuild, because the drawing reads it.
char GraphiqueComplet = 0;
char Blocage_Fenetre_Cyclique = 0;
char SousMenuGraphique = 0;
// Zero-based, 0 to 95. TEST_VALID_VOIE_SCOPE brings it back to a channel of the displayed set
// before the sub-menu shows it.
char ParamVoieIHM = 0;
// Editing copy of the band count: loaded from ConfRetic when the sub-menu opens, and clamped by
// INIT_RETICULE_ECRAN when it is written back.
char NbEcranIHM = 1;
uint16_t HauteurDiagramme = 200;
uint16_t DebutDiagramme = 0;
char OnCalculGraphe = 0;
uint16_t AncPosXY_X = 65535;
char MessChanPlus[8 * 27];
char MessChanPlus2[27];

namespace {

// Relaxed is enough here: the value alone is tested, and no other data is read on the strength of
// it.
bool AcquisitionEnCours() { return __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) != 0; }

void SauverMode() { SAUVE_CONFIG(&Config.ModeVisuLCD, sizeof Config.ModeVisuLCD); }

// The zone has no image when the program runs without a screen, and nothing may then be drawn.
bool EcranPresentGraphe() { return ImageCairo[cCairo_ZONE_GRAPHIQUE] != nullptr; }

// Describes the frozen screen as a memory block so that it can be saved and measured.
void DecrireBlocFige() {
    CALCUL_DATETRIG();
    SAUVE_ENTETE();
    // Set before the lines below, which take the logic flag and the channel count from it.
    BlocCourant.OnOffREC = CALCUL_SAVONOFF();
    const int logique = TST_B_ONOFF(BlocCourant.OnOffREC, VOIE_LOGIQUE) ? 1 : 0;
    BlocCourant.BoolZuDazi = static_cast<char>(logique);
    // The pointer is the index of the last row, hence the plus one: a pointer of 499 describes 500
    // rows.
    Longueur_Acquisition = PointeurCyclique.load(std::memory_order_relaxed) + 1;
    // Never below 1, so that a frozen screen with no channel on still describes a block with a
    // channel count.
    Nb_Voie_Enreg = std::max(1, NB_ONOFF_TOTAL(BlocCourant.OnOffREC) + logique);
    // Whole microseconds of one row; no period when the rows follow the paper or a count.
    BlocCourant.SauveEchant =
        BaseDeTempsExterne != 0 ? 0.0f : static_cast<float>(std::lround(BDT_Curseur));
}

}  // namespace

// ---- Parameters ----

void CALCUL_PARAM_GRA() {
    {
        // The table pointer and its sort flag are two separate relaxed stores. The pause makes
        // them a pair, so the feed cannot use the new table with the old flag.
        tPauseFeed pause;
        if (Config.Valid_Epa_1000 != 0 && ContexteGraphique.PageGraphique != cPG_TR) {
            TabACalculer.store(Valeur_Epa, std::memory_order_relaxed);
            SortTabACalculer.store(1, std::memory_order_relaxed);
        } else {
            SortTabACalculer.store(0, std::memory_order_relaxed);
            TabACalculer.store(TabLecEntree, std::memory_order_relaxed);
        }
    }
    // Chosen by the EPA option alone, whatever the page. On the live page with EPA on, the codes
    // therefore come from TabLecEntree while the graticule is the EPA one.
    ConfRetic = Config.Valid_Epa_1000 != 0 ? &Config.C.ConfReticEPA : &Config.ReticEcran;
    CALCUL_VITCYC();
}

// ---- Opening ----

void T_GRAPHIQUE() {
    VKR_PROBE("T_GRAPHIQUE");   // noted for the checks of the key dispatch
    // The text page is built elsewhere, so the chart state below is left untouched.
    if (Config.ModeVisuLCD == cVisuTexte) {
        AFF_GRA_TEXTE();
        return;
    }
    ValiditeCurseur = 0;
    SavDebutCompteurDivision = 0;
    PositionTempsDepart = 0;
    CALCUL_AFF_NUMERIQUE();
    AncPosXY_X = 65535;
    if (Config.Valid_Epa_1000 != 0) ConfRetic = &Config.C.ConfReticEPA;
    RAZ_MEM();
    AFF_STATUS();
    CALCUL_PARAM_GRA();
    // Tests the kind of the chart being left, so it has to come before the block below sets the
    // live kind. Coming from a memory chart drops the freeze, the cursors and the open sub-menu.
    if (ContexteGraphique.TypeGraphe == cGrapheMem) {
        RAZ_MINMAX(TabLecEntree);
        INIT_SCROLL();
        ContexteGraphique.FreezeEcran = 0;
        ValiditeCurseur = 0;
        SousMenuGraphique = 0;
    }
    {
        tPauseFeed pause;
        ContexteGraphique.TypeGraphe = cGrapheNormal;
    }
    // Opening by this way leaves full screen. Callers that want to stay in full screen call
    // T_GRAPHIQUE_IHM directly.
    GraphiqueComplet = 0;
    T_GRAPHIQUE_IHM();
}

// Rebuilds the page for Config.ModeVisuLCD without changing that mode. A time chart already on the
// live page keeps its freeze state, which is how MOD_FREEZE gets a frozen page: it sets the flag
// first and then calls this.
void T_GRAPHIQUE_IHM() {
    ContexteIHM.Contexte_Touche = cTch_Graphique;
    INIT_RECTANGLE_STATUS(Config.Valid_Epa_1000 != 0 ? 2 : 1);
    if (Config.ModeVisuLCD != cVisuXY) {
        // True when the page comes from XY, from an acquisition or from another page: its rows do
        // not belong to the live time chart, so the freeze, cursors, scroll and graph data start
        // afresh. A simple rebuild skips all this.
        if (!(ContexteGraphique.PageGraphique == cPG_TR && ContexteGraphique.ModeVisuLCD != cVisuXY)) {
            {
                tPauseFeed pause;
                ContexteGraphique.PageGraphique = cPG_TR;
                ContexteGraphique.ModeVisuLCD = cVisuFt;
                ContexteGraphique.ValiditeAffichage = 0;
                ContexteGraphique.FreezeEcran = 0;
            }
            ValiditeCurseur = 0;
            SousMenuGraphique = 0;
            RESET_ANCIENNE_VALEUR_GRAPHE();
            INIT_SCROLL();
            RESET_DATA_GRAPHIQUE();
            REMISE_A_ZERO_GRAPH_MEM();
        }
        OnCalculGraphe = 1;
        if (Config.Valid_Epa_1000 != 0) INIT_DEMARR_GRA_EPA();
        RECUP_BASEDETEMPS();
        CALCUL_PARAM_GRA();
        INIT_GRAPH(1);
        CALCUL_VRAILONGUEURCYC();
        ConfBase.DemandeReference = 0;
        // A frozen chart redraws the rows it holds and its cursors; a live one restarts the scroll
        // and fills from the feed.
        if (ContexteGraphique.FreezeEcran != 0) {
            AFF_MENU_CURSEUR();
            INIT_SCROLLING();
            AFF_ECRAN_TOTAL();
            AFF_CURSEUR_GRAPHE();
        } else {
            DEMARRAGE_SCROLL();
        }
        if (Config.Valid_Epa_1000 != 0) DEMARRE_FOND_EPA();
        OnCalculGraphe = 0;
    } else {
        {
            tPauseFeed pause;
            ContexteGraphique.FreezeEcran = 1;
            ContexteGraphique.ModeVisuLCD = cVisuXY;
            ContexteGraphique.PageGraphique = cPG_TR;
        }
        // The XY page is frozen: marked as being rebuilt, so that the power-analysis column
        // built inside does not open the page again (endless recursion).
        OnCalculGraphe = 1;
        INIT_GRAPH(1);
        OnCalculGraphe = 0;
        AFFICH_GRAPH_XY();
    }
}

// Draws the page frame, the menu column first. With keys at 0 the base bar is left as it is.
void INIT_GRAPH(char keys) {
    ContexteIHM.TypeIHM = cIHMGraphique;
    DernierCursX = 0;
    // The EPA column belongs to the live page only; during an acquisition the general column is
    // drawn even with EPA on.
    if (Config.Valid_Epa_1000 != 0 && ContexteGraphique.PageGraphique == cPG_TR)
        MENU_GRAPHIQUE_EPA();
    else
        MENU_GRAPHIQUE_GLOBAL();
    // The text and FFT displays have no scrolling chart, so they stop after the column.
    if (Config.ModeVisuLCD == cVisuTexte || Config.ModeVisuLCD == cVisuFFT) return;
    if (GraphiqueComplet == 0 && keys != 0) {
        INIT_RECTANGLE_MENU_BASE();
        AFFICHE_MENU_BASE();
    }
    INIT_SCROLLING();
    // The numeric panel is drawn with the page, not left to the periodic pass.
    AFF_DMM_REDESSIN();
    // The XY plot draws in the zone the time chart's rows would go to: rows of the table left
    // from the time chart would show under its curves.
    if (Config.ModeVisuLCD != cVisuXY) AFF_SCROLL();
    AJOUT_KEY_GRAPHIQUE();
}

// Forgetting the last XY point first keeps the new trace from being joined to the old one.
void RELANCE_GRAPHE() {
    AncPosXY_X = 65535;
    T_GRAPHIQUE_AVANT();
}

void T_GRAPHIQUE_AVANT() {
    if (ContexteGraphique.TypeGraphe == cGrapheMem)
        T_SORTIE();
    else
        T_GRAPHIQUE_IHM();
}

// Repaints the chart in place, without the resets of a page opening. Both layers are cleared
// before the graticule is computed and drawn again, and the curves come last, over it. The mode is
// handed on to RECALCUL_RETICULE_LCD.
void REAFFICHAGE__FT(char mode) {
    // From the bottom of the status bar to the bottom of the screen, stopping at the menu column:
    // with FinStatusY at 40 and MaxEcranY at 600, the height is 560.
    const tRectangle zone = {0, static_cast<short>(FinStatusY), cDebToucheMenu,
                             static_cast<short>(MaxEcranY - FinStatusY), 0, 0, 0};
    PEINDRE_ZONE_ECRAN(zone, cCairo_ZONE_GRAPHIQUE, static_cast<uint32_t>(Config.CoulFondLCD));
    PEINDRE_ZONE_ECRAN(zone, cCairo_ZONE_VECTEUR, static_cast<uint32_t>(Config.CoulFondLCD));
    INIT_VECTEUR_LCD();
    // A frozen chart must not restart its scroll, since its rows are drawn again by REAFFICH_FT at
    // the end.
    if (ContexteGraphique.FreezeEcran == 0) DEMARRAGE_SCROLL();
    CALCUL_RETICULE();
    RESET_VECTEUR_ECRAN();
    RECALCUL_RETICULE_LCD(mode);
    AJOUT_RETICULE();
    MENU_GRAPHIQUE_GLOBAL();
    AFF_STATUS();
    REAFFICH_FT();
}

void REAFFICHAGE_FT() { REAFFICHAGE__FT(1); }

// Redraws the curves alone. A memory chart also has its calculation launched, except when it is a
// time chart whose display is still valid; in XY it is launched each time.
void REAFFICH_FT() {
    if (ContexteGraphique.TypeGraphe == cGrapheMem)
        CALCUL_GRAPHIQUE_MEM();
    else
        DernierCursX = 0;
    if (Config.ModeVisuLCD != cVisuXY) AFF_ECRAN_TOTAL();
    if (ContexteGraphique.TypeGraphe == cGrapheMem &&
        !(ContexteGraphique.ValiditeAffichage != 0 && Config.ModeVisuLCD != cVisuXY))
        LANCER_CALCUL_MEM();
}

// Curves, cursors and time strip only: the menus, status and graticule are not rebuilt.
void REAFFICH_GRAPHIQUE() {
    DernierCursX = 0;
    if (Config.ModeVisuLCD == cVisuXY)
        AFFICH_GRAPH_XY();
    else
        AFF_ECRAN_TOTAL();
    AFF_CURSEUR_GRAPHE();
    AFF_TIMEBASE();
}

// ---- Freeze ----

void MOD_FREEZE() {
    COPY_COEFF_DIRECT_MEM();
    // Already frozen: back to live. The flag falls before the scroll and the extremes are
    // restarted, and T_GRAPHIQUE_IHM then takes its live branch.
    if (ContexteGraphique.FreezeEcran != 0) {
        ValiditeCurseur = 0;
        {
            tPauseFeed pause;
            ContexteGraphique.FreezeEcran = 0;
        }
        INIT_SCROLL();
        RAZ_MINMAX(TabLecEntree);
        T_GRAPHIQUE_IHM();
        return;
    }
    {
        // The freeze and the shift share one pause, so that no row can arrive between them and
        // move what is being shifted. The shift is skipped in oscilloscope mode and when
        // DepassementCyclique is 0.
        tPauseFeed pause;
        ContexteGraphique.FreezeEcran = 1;
        if (DepassementCyclique.load(std::memory_order_relaxed) != 0 && ModeOscilloscope == 0)
            DECALAGE_SUR_FREEZE();
    }
    NOMS_DANS_RETICULE_FIGE();
    if (ModeOscilloscope != 0) FREEZE_SCOPE();
    // During an acquisition BlocCourant describes the recording under way, and writing the frozen
    // screen into it would replace the recorded channel set and the length.
    if (!AcquisitionEnCours()) DecrireBlocFige();
    RAZ_MINMAX(TabLecEntree);
    T_GRAPHIQUE_IHM();
}

// ---- Display settings ----

void MOD_GRAPHE_FT() {
    MODE_VISU(cVisuFt);
    MOD_TYPEECRAN();
}

void MOD_GRAPHE_XY() {
    MODE_VISU(cVisuXY);
    RESET_VECTEUR_ECRAN();
    MOD_TYPEECRAN();
}

// Saves the display mode and the paper output that goes with it, then rebuilds the page. The mode
// must already be set.
void MOD_TYPEECRAN() {
    SauverMode();
    // XY gives 1 and FFT leaves the setting as it was; the other modes give 0.
    if (Config.ModeVisuLCD == cVisuXY)
        Config.SortiePapier = 1;
    else if (Config.ModeVisuLCD != cVisuFFT)
        Config.SortiePapier = 0;
    SAUVE_CONFIG(&Config.SortiePapier, sizeof Config.SortiePapier);
    RELANCE_GRAPHE();
}

void MOD_RETICULE_LCD() {
    // Set before the rebuild, which draws the column for the open sub-menu.
    SousMenuGraphique = 5;
    RELANCE_GRAPHE();
}

// Applies a new time base. With marking active the scroll is not restarted: the rows already drawn
// stay, and a marker shows where the change took place.
void MOD_VITESSE_RETICULE() {
    const bool marquage = DiriVudi != 0 && Config.ChoixConfigDIRI != 0;
    if (!marquage) INIT_SCROLL();
    CALCUL_VITCYC();
    GARDER_BASE_DE_TEMPS_SCOPE();
    if (ContexteIHM.TypeIHM == cIHMGraphique) T_GRAPHIQUE_IHM();
    if (marquage) {
        AFF_TIMEBASE();
        // Asked for last, once the new time base is in force and the strip redrawn.
        MarqueurVideo.store(1, std::memory_order_relaxed);
    }
}

void MOD_VITECRAN_ACQU() {
    INIT_SCROLL();
    CALCUL_VITCYC();
    {
        // Both counters return to 0 in one pause, so the feed cannot run with one reset and the
        // other not.
        tPauseFeed pause;
        NumColVert = 0;
        CompteurGraph = 0;
    }
    DEMARRER_ACQ_GRAPHIQUE();
    // The time strip with the division the new time base gives (the chart's drawing took it, the
    // strip kept the old one).
    if (ContexteGraphique.ModeVisuLCD != cVisuXY) AFF_TIMEBASE();
    MENU_GRAPHIQUE_GLOBAL();
}

void MOD_RETICULE_GRAPHIQUE() {
    VKR_PROBE("MOD_RETICULE_GRAPHIQUE");
    // Flipped before the page is rebuilt, because INIT_GRAPH reads it to decide whether the base
    // bar is drawn.
    GraphiqueComplet = GraphiqueComplet ? 0 : 1;
    if (GraphiqueComplet == 1 && Config.Aff_Numerique == 1) Config.Aff_Numerique = 0;
    if (ContexteGraphique.TypeGraphe == cGrapheMem) {
        T_SORTIE();
    } else if (ContexteGraphique.PageGraphique == cPG_Acqu) {
        // The running acquisition keeps its own page: its keys (stop, trigger ...) and status,
        // not the live page's.
        INIT_RECTANGLE_STATUS(1);
        DEMARRER_PAGE_ACQUISITION();
        AFF_STATUS();
    } else if (GraphiqueComplet == 1) {
        // Not T_GRAPHIQUE, which clears GraphiqueComplet and would undo the toggle at once.
        // Leaving full screen can use it, as the flag is already 0.
        T_GRAPHIQUE_IHM();
    } else {
        T_GRAPHIQUE();
    }
}

namespace {

// Colour setting being edited, a field of Config and not owned here. It is kept so that
// RetourCouleur knows what to save.
int32_t* CouleurCible = nullptr;

// The picker has stored the colour: saved at once, then the form (when open) and the chart are
// drawn with it.
void RetourCouleur() {
    // ProcFINIHM is shared with the channel picker, so it is released before the redraw.
    ProcFINIHM = nullptr;
    if (CouleurCible != nullptr) SAUVE_CONFIG(CouleurCible, sizeof *CouleurCible);
    if (ValiditeFenetreGlobal != 0)
        REAFFICHAGE_TOTAL_FORM_GRAPHIQUE_ET_LCD();
    else
        REAFFICHAGE_FT();
}

// The picker writes straight into the setting through SavCoulIHM. Viewing the int32_t as uint32_t
// is allowed, since the two types differ only in sign. The target and the return hook are in place
// before the picker starts.
void OuvrirCouleur(int32_t* cible) {
    CouleurCible = cible;
    SavCoulIHM = reinterpret_cast<uint32_t*>(cible);
    ProcFINIHM = RetourCouleur;
    CALCUL_COULEUR_IHM();
}

}  // namespace

void MOD_COULEUR_RETICULE() { OuvrirCouleur(&Config.CoulReticule); }
void MOD_COULEUR_FondLCD() { OuvrirCouleur(&Config.CoulFondLCD); }
void MOD_COULEUR_CURSEUR() { OuvrirCouleur(&Config.CoulCurseur); }

void MENU_ONOFF_GRA() {
    // Receives the pointer to the displayed set, the same one RET_ONOFF_GRA looks up again to
    // store the result.
    OnOffModif = ONOFF_LCD_COURANT();
    Key_OnOff_Page = 1;
    Fonc_Return = RET_ONOFF_GRA;
    APPEL_ONOFF_SIMPLE();
}

// Replaces the whole displayed set with the choice made, saves it, then redraws the column and the
// chart.
void RET_ONOFF_GRA() {
    tOn_Off_7381_1* courant = ONOFF_LCD_COURANT();
    *courant = RECUP_FIN_CHOIX_ONOFF();
    SAUVE_GLOBAL();
    RETOUR_MENU_GRAPHIQUE_DEPART();
}

void RETOUR_MENU_GRAPHIQUE_DEPART() {
    MENU_GRAPHIQUE_GLOBAL();
    REAFFICHAGE_FT();
}

// ---- Bands ----

void CHANGE_VOIE_HAUT() {
    const int ch = std::clamp<int>(ParamVoieIHM, 0, 95);
    char& b = ConfRetic->VoieSpecEcran[ch];
    // Moves the channel one band towards number 1, in the settings ConfRetic points at: band 3
    // becomes 2, and band 1 stays.
    if (b > 1) --b;
    SAUVE_GLOBAL();
    COHER_RETIC_(ConfRetic);   // a repair: the automatic layout would deal the channel back
    REAFFICHAGE_FT();
}

void CHANGE_VOIE_BAS() {
    const int ch = std::clamp<int>(ParamVoieIHM, 0, 95);
    char& b = ConfRetic->VoieSpecEcran[ch];
    // Stops at the last band: with 4 bands, 3 becomes 4 and 4 stays.
    if (b < ConfRetic->NombreDEcran) ++b;
    SAUVE_GLOBAL();
    COHER_RETIC_(ConfRetic);
    REAFFICHAGE_FT();
}

void MENU_GRAPHE_RETICULE_VOIE() {
    SousMenuGraphique = 6;
    // The editing copies are loaded before the page is drawn: first the band count, then a channel
    // checked against the displayed set.
    NbEcranIHM = ConfRetic->NombreDEcran;
    TEST_VALID_VOIE_SCOPE();
    RELANCE_GRAPHE();
}

void MOD_ENTREE_RETIC_SCRUTE() {
    INIT_ONOFFMODIF(static_cast<uint8_t>(LA_VOIE_MAX()));
    // The choice comes back through this hook, so it has to be set before the channel list opens.
    ProcFINIHM = M_ENTREE_RETIC_SCRUTE_RETOUR;
    CHOIX_RADIOBUTTON_VOIE(static_cast<uint8_t>(ParamVoieIHM));
}

void M_ENTREE_RETIC_SCRUTE_RETOUR() {
    const int v = RECUP_RADIOBUTTON_VOIE();
    // No usable choice, such as -1: the channel being edited and the page stay as they were.
    if (v < 0 || v > 95) return;
    ParamVoieIHM = static_cast<char>(v);
    CALCUL_NOM_VOIE(MessChanPlus2, static_cast<uint8_t>(v));
    TEST_VALID_VOIE_SCOPE();
    RELANCE_GRAPHE();
}

// Keeps the edited channel inside the set on display, then writes its name for the sub-menu. Call
// it after each change of ParamVoieIHM or of the set.
void TEST_VALID_VOIE_SCOPE() {
    tOn_Off_7381_1 ensemble = *ONOFF_LCD_COURANT();
    // With EPA on, the displayed set depends on the page: the scope set on the live page, the EPA
    // set elsewhere.
    if (Config.Valid_Epa_1000 != 0)
        ensemble = ContexteGraphique.PageGraphique == cPG_TR ? RECUP_ONOFF_SCOPE_EPA() : Config.OnOffEPA;
    ParamVoieIHM = static_cast<char>(VERIFIER_SI_ENTREE_ON(ensemble, static_cast<uint8_t>(ParamVoieIHM)));
    // The cast also catches negative values where char is signed: -1 reads as 255, which is above
    // 95, and gives channel 0.
    if (static_cast<uint8_t>(ParamVoieIHM) > 95) ParamVoieIHM = 0;
    // The name in every language slot.
    std::memset(MessChanPlus, 0, sizeof MessChanPlus);
    CALCUL_NOM_VOIE(MessChanPlus, static_cast<uint8_t>(ParamVoieIHM));
}

void INIT_RETICULE_ECRAN() {
    // At least one band and at most one per channel: 0 gives 1. The layout is recomputed from this
    // count, and then saved.
    ConfRetic->NombreDEcran = static_cast<char>(std::clamp<int>(NbEcranIHM, 1, NB_VOIE));
    VALID_INIT_RET();
    SAUVE_GLOBAL();
    REAFFICHAGE_FT();
}

void MOD_NOMBRE_ECRAN() {
    ContexteIHM.Auto_Repeat = 1;
    INIT_RETICULE_ECRAN();
}

void CHANGE_RET_AVECVOIE_LOGIQUE() { INIT_RETICULE_ECRAN(); }

// Brings the edited band back inside the paper height and draws it. Without a known height, 10000
// units stand in, or 250 mm at 40 units per mm.
void MOD_HAUTEUR_DIAGRAMME() {
    const uint32_t total = HautReticPapierTotalmm != 0 ? HautReticPapierTotalmm : 10000;
    // Smallest height, 5 mm: 5 x 40 = 200 units when RapportPapiermm is not set.
    const uint32_t mini = 5u * (RapportPapiermm != 0 ? RapportPapiermm : 40u);
    uint32_t h = HauteurDiagramme, d = DebutDiagramme;
    if (h < mini) h = mini;
    // Applied after the minimum, so the paper height wins if it is the smaller. It also keeps
    // total - h below from wrapping under zero.
    if (h > total) h = total;
    // The band slides back and keeps its height: with a total of 10000, a height of 3000 and a
    // start of 8000, the start becomes 7000.
    if (d + h > total) d = total - h;
    HauteurDiagramme = static_cast<uint16_t>(h);
    DebutDiagramme = static_cast<uint16_t>(d);
    CALCUL_DIAGRAMME();
}

// Draws the band as a bar in the narrow strip beside the chart: above it when VerticScroll is 1,
// to its right otherwise.
void CALCUL_DIAGRAMME() {
    const uint32_t total = HautReticPapierTotalmm != 0 ? HautReticPapierTotalmm : 10000;
    const tRectangle bande = VerticScroll == 1
                                 ? tRectangle{FenetreScroll.X, static_cast<short>(FenetreScroll.Y - LongueurBorne),
                                              FenetreScroll.L, LongueurBorne, 0, 0, 0}
                                 : tRectangle{static_cast<short>(FenetreScroll.X + FenetreScroll.L),
                                              FenetreScroll.Y, LongueurBorne, FenetreScroll.H, 0, 0, 0};
    PEINDRE_ZONE_ECRAN(bande, cCairo_ZONE_GRAPHIQUE, static_cast<uint32_t>(Config.CoulFondLCD));
    const int axe = VerticScroll == 1 ? FenetreScroll.L : FenetreScroll.H;
    uint32_t debut = DebutDiagramme;
    // The start is measured from the other end: with a total of 10000, a start of 1000 and a
    // height of 3000, it becomes 6000. The min keeps a band that overruns the paper at 0 instead
    // of wrapping.
    if (Config.DeHautEnBas == 1) debut = total - std::min<uint32_t>(DebutDiagramme + HauteurDiagramme, total);
    // Paper units to pixels, multiplying before dividing to keep precision: a start of 6000 out of
    // 10000 on a 500 pixel axis falls at 300, and a height of 3000 gives 150.
    const int a = static_cast<int>(debut * static_cast<uint32_t>(axe) / total);
    const int h = static_cast<int>(static_cast<uint32_t>(HauteurDiagramme) * static_cast<uint32_t>(axe) / total);
    tRectangle barre = bande;
    if (VerticScroll == 1) {
        barre.X = static_cast<short>(FenetreScroll.X + a);
        barre.L = static_cast<short>(std::max(h, 1));
    } else {
        // The bar takes the middle third of the strip: 4 pixels wide, 4 from the edge, for a strip
        // of 12. The max keeps at least one pixel when the division gives 0.
        barre.X = static_cast<short>(bande.X + bande.L / 3);
        barre.L = static_cast<short>(std::max(bande.L / 3, 1));
        barre.Y = static_cast<short>(FenetreScroll.Y + a);
        barre.H = static_cast<short>(std::max(h, 1));
    }
    PEINDRE_ZONE_ECRAN(barre, cCairo_ZONE_GRAPHIQUE, static_cast<uint32_t>(Config.CoulReticule));
    AFFICH_IMAGE_ZONE(&bande);
}

// ---- Way in ----

void APPEL_GRAPHE_TR() {
    // The live kind is set before T_GRAPHIQUE, whose memory branch is then skipped, and with it
    // the release of the freeze.
    RESET_IHM();
    {
        tPauseFeed pause;
        ContexteGraphique.TypeGraphe = cGrapheNormal;
    }
    T_GRAPHIQUE();
}

void MOD_GRAPHE_SCOPE_FT() {
    VKR_PROBE("MOD_GRAPHE_SCOPE_FT");
    CHANGE_AFFMEM_FT();
    // Tested before MODE_VISU changes the mode. The XY page sets the freeze flag for its own use,
    // and carried over it would open the time chart frozen.
    if (Config.ModeVisuLCD == cVisuXY || Config.Valid_Epa_1000 != 0) {
        tPauseFeed pause;
        ContexteGraphique.FreezeEcran = 0;
    }
    MODE_VISU(cVisuFt);
    APPEL_GRAPHE_TR();
}

void MOD_GRAPHE_SCOPE_XY() {
    MODE_VISU(cVisuXY);
    SauverMode();
    APPEL_GRAPHE_TR();
    // The opening draws the page; this adds the cursors and the time strip over it, where there is
    // a screen.
    if (EcranPresentGraphe()) REAFFICH_GRAPHIQUE();
}

// The text page of channel values sets its own display mode.
void MOD_GRAPHE_SCOPE_TEXTE() {
    AFF_GRA_TEXTE();
}

// ---- Acquisition page ----

namespace {

// Drawing needs the screen zones; a run without a screen (tests of the engine) only keeps the
// page state.
bool EcranPresent() { return ImageCairo[cCairo_ZONE_GRAPHIQUE] != nullptr; }

}  // namespace

// One way only: screen channels 1, 2 and 5 against a recording of 1 and 2 give true, while
// recorded channels that are not displayed do not count. An empty screen set gives false.
bool ECRAN_HORS_ENREGISTREMENT(const tOn_Off_7381_1& ecran, const tOn_Off_7381_1& enreg) {
    for (int ch = 0; ch < NB_VOIE; ++ch)
        if (TST_B_ONOFF(ecran, ch) && !TST_B_ONOFF(enreg, ch)) return true;
    return false;
}

void INIT_GRAPHE_ACQUISITION() {
    INIT_SCROLL();
    // BlocCourant must already hold the set of the new recording. The warning does not stop the
    // launch.
    if (ECRAN_HORS_ENREGISTREMENT(*ONOFF_LCD_COURANT(), BlocCourant.OnOffREC)) ERREUR_ONOFF_STATUS();
    REMISE_A_ZERO_GRAPH_MEM();
}

void DEMARRER_PAGE_ACQUISITION() {
    ContexteIHM.Contexte_Touche = cTch_Graphique;
    {
        tPauseFeed pause;
        ContexteGraphique.PageGraphique = cPG_Acqu;
        // Any mode other than XY is shown as a time chart here, text and FFT included.
        ContexteGraphique.ModeVisuLCD = Config.ModeVisuLCD == cVisuXY ? cVisuXY : cVisuFt;
        // A scrolling page is a live chart whatever page came before: a memory or file review
        // left its graph kind, which kept the reviewed row time for the chart and its label.
        if (ContexteGraphique.TypeAffichageMemoire == 0) ContexteGraphique.TypeGraphe = cGrapheNormal;
    }
    if (!EcranPresent()) {
        ContexteIHM.TypeIHM = cIHMGraphique;
        return;
    }
    // Comes after the page change, because the source of the codes depends on PageGraphique.
    CALCUL_PARAM_GRA();
    INIT_GRAPH(1);
    AFF_TIMEBASE();
    DEMARRER_ACQ_GRAPHIQUE();
}

void ECRAN_LANCEMENT_ACQUISITION() {
    // Read and cleared in one step: each request is served once, and one posted during the drawing
    // waits for the next call. The flags are independent, and the tests below fix their order.
    const char d = DemandeEcranLancement.exchange(0, std::memory_order_relaxed);
    if (d & cEcranGrapheAcq) INIT_GRAPHE_ACQUISITION();
    if (d & cEcranPageAcq) DEMARRER_PAGE_ACQUISITION();
    if (d & cEcranMenuAcq) MENU_ACQ();
}

void T_ACQUISITION() {
    OnCalculGraphe = 1;
    Config.AfficheMemoireFT = 0;
    // An automatic relaunch keeps the screen as it is, without the resets a key press makes.
    if (Relancer_Automatique == 0) RESET_IHM();
    ContexteGraphique.FreezeEcran = 0;
    ContexteGraphique.ValiditeAffichage = 0;
    RAZ_PAGE();
    ContexteGraphique.PageGraphique = cPG_Acqu;
    if (Relancer_Automatique == 0) INIT_RECTANGLE_STATUS(1);
    RAZ_MALLOC();
    ATTENTE_X11();
    ValiditeCurseur = 0;
    // Read once, so that all the branches below decide on the same state even if it changes
    // meanwhile.
    const tAcquisTrans etat = __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED);
    if (etat == cAcquisTransArret) {
        LANCEMENT_ACQUISITION();
        // The screen request of the launch is served here at once, instead of waiting for the main
        // loop's next pass.
        ECRAN_LANCEMENT_ACQUISITION();
    } else if (ContexteGraphique.ModeVisuLCD == 1 || AfficherAcquisLente != 0) {
        // The XY view or the slow-acquisition display: the key returns to the view.
        if (!RELANCE_XY_ACQ()) ACQUIS_EPA();
    } else if (etat == cAcqTransAttenteDecl) {
        LancementTriggerManuel.store(1, std::memory_order_relaxed);
    } else {
        ABORT_ACQUIS();
    }
    OnCalculGraphe = 0;
}
