// Soft-key column of the graph page: built afresh whenever the page or its state changes, into
// TAB_CONTROLE_GRAPHIQUE, drawn in the vector zone and presented. Holds the real-time keys of the
// time chart and of the XY plot with their handlers. Main thread.
#include "acquisition/etat_partage.h"
#include "acquisition/oscillo.h"
#include "display/autoset.h"
#include "core/temps_base.h"
#include "core/reglages_utilisateur.h"
#include "display/form_graphique.h"
#include "display/menu_graphique.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "acquisition/frequence.h"
#include "acquisition/inputs.h"
#include "core/config_store.h"
#include "core/onoff.h"
#include "core/fils.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bornes.h"
#include "display/curseurs_menu.h"
#include "display/couleurs_voie.h"
#include "display/graphe_page.h"
#include "display/memoire_fenetre.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "display/temps_textes.h"
#include "display/xy.h"
#include "paper/services.h"
#include "paper/tracer.h"
#include "power/epa_tables.h"
#include "power/services.h"
#include "settings/reglages_temps.h"
#include "settings/services.h"
#include "storage/services.h"
#include "ui/capture.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "remote/services.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/liste_radio.h"
#include "ui/menu_base.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Builds the soft keys and answers their presses. Every build goes through MENU_GRAPHIQUE_GLOBAL,
// which empties the column's control table, lets one builder per page stack keys downwards by
// advancing a y position, then draws the table and puts the shared control pointer back. Handlers
// change Config or a global and finish by rebuilding the column or restarting the graph, so labels
// are never patched in place. Choices made in a list take two steps: the opener stores a return
// callback, and that callback later reads the chosen position, working out again from the current
// state what the position means.
tRectangle RectMenuGraphique = {};
char PenUpDown = 0;

namespace colonne {

// One gap is kept on each side of the column. Two half keys and the gap between them fit in this
// width: with a width of 101 and a gap of 5, each half is 48 and 48 + 5 + 48 = 101. An even
// remainder is needed for an exact fit, otherwise one pixel stays free on the right.
int LargeurTouche() { return MaxEcranX - cDebToucheMenu - 2 * InterTouche; }
int DemiTouche() { return (LargeurTouche() - InterTouche) / 2; }
int Pas() { return HautTouche + InterTouche; }

// x counts from the left gap of the column, not from the screen edge, so the second half key
// starts at DemiTouche() + InterTouche. A zero or negative l gives the full width.
tRectangle Touche(int y, int x, int l) {
    return {static_cast<short>(cDebToucheMenu + InterTouche + x), static_cast<short>(y),
            static_cast<short>(l > 0 ? l : LargeurTouche()), HautTouche,
            static_cast<short>(HautTouche / 8), GRISTRESCLAIR, GRISTRESCLAIR};
}

// Null labels become empty strings, so callers may pass nullptr for either line. The colour is set
// on ControleCourant, taken as the key just added; callers that want a channel colour overwrite it
// right after this call, before another key is added.
void Bouton(const tRectangle& r, const char* t1, const char* t2, tPNG* icone, void (*f)()) {
    AJOUT_BUTTON_ICONE(r, t1 != nullptr ? t1 : "", t2 != nullptr ? t2 : "", icone, f);
    if (ControleCourant != nullptr) ControleCourant->CouleurTexte = BLACK;
}

// In expert mode *y is left untouched, so the next key moves up into this row instead of leaving a
// hole. Page 0 has its own name, the other pages are shown by number.
void BoutonPageVoies(int* y) {
    if (ConfBase.ModeExpert != 0) return;
    char page[64];
    if (Config.NumOnOff == 0)
        std::snprintf(page, sizeof page, "%s", POS_MESS(&M_Page_Acquisition));
    else
        std::snprintf(page, sizeof page, "%s %d", POS_MESS(&M_Page), Config.NumOnOff);
    Bouton(Touche(*y), POS_MESS(&M_Validite), page, nullptr, MENU_ONOFF_GRA);
    *y += Pas();
}

}  // namespace colonne

namespace {

using colonne::Bouton;
using colonne::BoutonPageVoies;
using colonne::DemiTouche;
using colonne::LargeurTouche;
using colonne::Pas;
using colonne::Touche;

uint32_t CouleurTouche() { return GRISTRESCLAIR; }

bool Gele() { return ContexteGraphique.FreezeEcran != 0; }
bool TraceDirecte() { return Config.ModeAcqui == 0 && ON_EST_EN_TRACER(); }
// Nothing runs, nothing is frozen and the expert mode is off: autoset and range keys.
bool ClesReglage() {
    return !Gele() && !ON_EST_EN_TRACER_OU_ACQUISITION() && ConfBase.ModeExpert == 0;
}

// Changes of the trigger panel settings, then their limits (signed: never wrapping).
void ChangerDeclencheur(int niveau, int pre) {
    TRIGGER_SCOPE(Config.VoieTriggerScope, Config.ValeurTriggerScope + niveau, Config.FrontTriggerScope,
                  Config.PreDeclenchScope + pre);
    MOD_POS_TRIG_TR();
}

void RetourAutoset() { RELANCE_GRAPHE(); }

const tTabMessage BoiteAutoset = {3, 2, &M_Mes_init_config};

// In remote mode the column's first key is the "Local" key (two lines, "Return" and "Local"), as
// on the soft-key menus: the keys of its row make way for it.
void ToucheLocale() {
    // This is the row where the page builders place their first keys, hence the overlap test
    // below.
    const tRectangle r = Touche(HautTouche + InterTouche);
    for (int i = 0; i < TAB_CONTROLE_GRAPHIQUE.CompteurControle; ++i) {
        tControle& c = TAB_CONTROLE_GRAPHIQUE.Controle[i];
        // Strict comparisons: keys that merely touch the rectangle's edge are kept. The second row
        // starts InterTouche below the bottom of this one, so it is not affected.
        if (c.Rect.X < r.X + r.L && r.X < c.Rect.X + c.Rect.L && c.Rect.Y < r.Y + r.H && r.Y < c.Rect.Y + c.Rect.H) {
            // Covered keys are switched off in place rather than removed, which leaves the table's
            // count and the positions of the other keys unchanged.
            c.Validite = 0;
            c.ValiditeAffichage = 0;
        }
    }
    // Added after the loop; added before it, the key would overlap itself and be switched off.
    Bouton(r, POS_MESS(&M_Retour), POS_MESS(&M_RetourRemote), nullptr, RECEP_LOC);
}

}  // namespace

char ColonneEnRemote = 0;

// ---- Frame ----

void INIT_MENU_GRAPHIQUE() {
    // The rectangle starts one pixel left of the column and runs from below the top band to the
    // bottom of the screen. AFF_MENU_GRAPHIQUE copies and presents this same rectangle, so a key
    // drawn outside it would not be shown by that call.
    RectMenuGraphique = {static_cast<short>(cDebToucheMenu - 1), HautTouche,
                         static_cast<short>(MaxEcranX - (cDebToucheMenu - 1)),
                         static_cast<short>(MaxEcranY - HautTouche), 0,
                         static_cast<uint32_t>(Config.CoulFondLCD), static_cast<uint32_t>(Config.CoulFondLCD)};
    PEINDRE_ZONE_ECRAN(RectMenuGraphique, cCairo_ZONE_VECTEUR, static_cast<uint32_t>(Config.CoulFondLCD));
    // The pointer must name the column's table before a builder adds its first key;
    // MENU_GRAPHIQUE_GLOBAL moves it back to TAB_CONTROLE once the column is drawn.
    Ptr_TAB_CONTROLE = &TAB_CONTROLE_GRAPHIQUE;
    INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE_GRAPHIQUE);
}

void AFF_MENU_GRAPHIQUE() {
    // The finished column is copied from the vector zone in one go and then presented, so the keys
    // have to be drawn before this call.
    COPY_ZONE_GRAPHIQUE(RectMenuGraphique, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
    AFF_ZONE_LCD(RectMenuGraphique);
}

void MENU_GRAPHIQUE_GLOBAL() {
    // Recorded before the early returns: even when no column is built, the periodic comparison
    // with the remote mode finds the two equal and does not ask for a rebuild again and again.
    ColonneEnRemote = ModeRemote.load(std::memory_order_relaxed);
    if (GraphiqueComplet == 1) {
        // No column: nothing of the previous one may answer a press.
        INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE_GRAPHIQUE);
        return;
    }
    // Here the previous column and its table are left as they are, unlike the full-screen case
    // above, which empties the table.
    if (ContexteIHM.TypeIHM == cIHMMode) return;
    AFFICHE_MENU_BASE();
    CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
    INIT_MENU_GRAPHIQUE();
    switch (ContexteGraphique.PageGraphique) {
        case cPG_Acqu: MENU_ACQUISITION(); break;
        case cPG_Sortie: MENU_GRAPHE_SORTIE(); break;
        case cPG_TR: MENU_GRAPHE_TEMPS_REEL(); break;
        default: break;
    }
    // Must follow the page builder, since it works on the keys already in the table.
    if (ColonneEnRemote == 1) ToucheLocale();
    CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
    AFF_TOUS_CONTROLES(&TAB_CONTROLE_GRAPHIQUE);
    // Restored so that controls added later through the pointer go to the general table and not
    // into the column.
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    AFF_MENU_GRAPHIQUE();
    CHANGE_CAIRO(cCairo_0);
}

void MENU_GRAPHE_TEMPS_REEL() {
    // This setting takes precedence over the display mode: when it is set, ModeVisuLCD is not
    // looked at.
    if (Config.Valid_Epa_1000 != 0) {
        MENU_EPA_TEMPS_REEL();
        return;
    }
    switch (Config.ModeVisuLCD) {
        case cVisuFt: MENU_GRAPHE_TEMPS_REEL_FT_TR(); break;
        case cVisuXY: MENU_GRAPHE_TEMPS_REEL_XY(); break;
        default: break;   // text and spectrum: no keys
    }
}

void GRAPHIQUE_COMPLET() {
    // Set before the rebuild, which then takes its full-screen branch and empties the key table,
    // so the hidden keys no longer answer while the chart is redrawn.
    GraphiqueComplet = 1;
    MENU_GRAPHIQUE_GLOBAL();
    REAFFICHAGE_FT();
}

// ---- Time-chart column ----

void MENU_GRAPHE_TEMPS_REEL_FT_TR() {
    if (GraphiqueComplet == 1) return;
    // The spectrum setting is overridden with 0 during a direct trace and follows the
    // configuration again at the first rebuild after it.
    ContexteGraphique.ValiditeFFT = TraceDirecte() ? 0 : Config.ValiditeFFT;
    int y = HautTouche + InterTouche;
    const int demi = DemiTouche();
    Bouton(Touche(y, 0, demi), "", "", &XIconePhoto, CREE_FICHIER_BMP);
    // The trace set-up key shares the capture key's row and appears on a frozen chart when no
    // direct trace is running.
    if (Gele() && (Config.ModeAcqui != 0 || !TraceDirecte()))
        Bouton(Touche(y, demi + InterTouche, demi), POS_MESS_C(&M_ConfigTrace, 0),
               POS_MESS_C(&M_ConfigTrace, 1), nullptr, AFF_MENU_TRACER_MEM_DEP);
    y += Pas();
    Bouton(Touche(y), "", "", &XIconeEcran, GRAPHIQUE_COMPLET);
    y += Pas();
    Bouton(Touche(y), POS_MESS_C(&M_EcranConfig, 0), POS_MESS_C(&M_EcranConfig, 1), nullptr, FORM_BORNE_T);
    y += Pas();
    BoutonPageVoies(&y);
    // Both labels lead to the same handler; the rebuilt column shows the one that matches the new
    // state.
    if (Gele())
        Bouton(Touche(y), POS_MESS_C(&M_Relancer, 0), POS_MESS_C(&M_Relancer, 1), nullptr, MOD_FREEZE);
    else
        Bouton(Touche(y), POS_MESS_C(&M_Figer, 0), POS_MESS_C(&M_Figer, 1), nullptr, MOD_FREEZE);
    y += Pas();
    if (Gele()) {
        // The frozen chart takes the cursor block below its own buttons.
        tRectangle place = Touche(y);
        AJOUTER_IHM_CURSEUR(&place);
        // The cursor block moves place.Y as it adds its controls; taking it back lets a following
        // key start below the block.
        y = place.Y;
    }
    if (!Gele()) {
        if (BaseDeTempsExterne == 1) {
            Bouton(Touche(y), POS_MESS(&M_VitessePapier), "", nullptr, CHANGER_BDT_TR);
        } else {
            // Refreshes the M_BDT text, which the next line uses as the key's second label.
            CAL_M_BDT();
            Bouton(Touche(y), POS_MESS(&M_BaseDeTemps), M_BDT, nullptr, CHANGER_BDT_TR);
        }
        y += Pas();
    }
    if (ClesReglage()) {
        Bouton(Touche(y), POS_MESS_C(&M_AutoSet, 0), POS_MESS_C(&M_AutoSet, 1), nullptr, APPEL_AUTO_TRIGGER);
        y += Pas();
        // Time bases slower than 50 ms get the range key, 50 ms and faster get the trigger panel
        // in the same place.
        if (Vrai_Base_De_Temps_Scope > c50msec) {
            Bouton(Touche(y, 0, demi), POS_MESS_C(&M_CalibreManuel, 0), POS_MESS_C(&M_CalibreManuel, 1),
                   nullptr, FORM_ENTREE);
        } else {
            // The height follows from the layout in AJ_DECLEN_TR: the down arrow starts 8
            // character heights below the panel's top and is 2 high, so it ends at 10, leaving 1
            // as bottom margin. Moving a control there means changing the 11 here.
            const tRectangle panneau = {static_cast<short>(cDebToucheMenu + InterTouche), static_cast<short>(y),
                                        static_cast<short>(LargeurTouche()),
                                        static_cast<short>(11 * HauteurCarac), 0, 0, 0};
            AJ_DECLEN_TR(panneau);
        }
    }
    if (TraceDirecte()) {
        // The test avoids a second range key on the row that the block above may already have
        // filled.
        if (!ClesReglage())
            Bouton(Touche(y, 0, demi), POS_MESS_C(&M_CalibreManuel, 0), POS_MESS_C(&M_CalibreManuel, 1),
                   nullptr, FORM_ENTREE);
        AJ_MENU_VITESSE_PAPIER();
    }
}

// ---- Time-base list ----

// First time base of the list: 100 ms while tracing or recording, else 100 us.
static tTemps PremiereBaseDeTemps() { return ON_EST_EN_TRACER_OU_ACQUISITION() ? c100msec : c100usec; }

// The first time base is worked out at the moment of the call, not remembered from when the list
// was opened. When idle, p = 1 gives 100 us; while tracing or recording it gives 100 ms.
int CODE_BDT_LISTE(int p) {
    // Item 0 is the cancel entry, item 1 the list's first time base.
    int code = CodeDeListe(PremiereBaseDeTemps(), p - 1);
    // In emulation, entries faster than 20 ms remain in the list but all select 20 ms.
    if (Emulation == 1 && code < c20msec) code = c20msec;
    return code;
}

void CHANGER_BDT_TR() {
    INIT_CONTROLE_RADIO();
    if (Mess_Radio == nullptr) return;
    int n = 0;
    auto ajouter = [&n](const char* t) {
        // n advances only when an item is written, so it is both the next free slot and the true
        // count; entries beyond the buffer's capacity are dropped.
        if (n < cNbMaxRadio) std::snprintf(Mess_Radio + n++ * cLongItemRadio, cLongItemRadio, "%s", t);
    };
    ajouter(POS_MESS(&M_Annulation));
    int position = 0;
    const bool papier = TraceDirecte();
    if (papier) {
        ajouter(POS_MESS(&M_VitessePapier));
        // Position 0 means that nothing is preselected yet. Once the paper speed is preselected
        // here, the loop below leaves it alone.
        if (VITESSE_PAPIER_POSSIBLE()) position = 1;
    }
    const tTemps premier = PremiereBaseDeTemps();
    // Walks the codes one by one up to one hour, so the time-base codes must stay consecutive and
    // in increasing order.
    for (int code = premier; code <= c1Heure; ++code) {
        char t[cLongTexteTemps], item[cLongItemRadio];
        CALCUL_TEMPS_TIME_BASE(t, CalculTempsBaseDeTemps(code));
        // The time is cut at 26 characters so that a long text cannot push out the "/div" suffix.
        std::snprintf(item, sizeof item, "%.26s/div", t);
        // n is the index this item is about to take, so the test must come before ajouter. During
        // a direct trace 100 ms lands at 2, after cancel and paper speed; during a recording it
        // lands at 1. A time base absent from the list leaves the cancel entry preselected.
        if (code == Vrai_Base_De_Temps_Scope && position == 0) position = n;
        ajouter(item);
    }
    NombreRadio = n;
    PositionRadio = position;
    ProcFINIHM = CHOIX_BDT_RETOUR;
    AJOUTER_CONTROLE_RADIO();
}

void CHOIX_BDT_RETOUR() {
    int p = PositionRadio;
    // Cancel changes no setting but still has to bring the page back, by a different route on the
    // acquisition page.
    if (p <= 0) {
        if (ContexteGraphique.PageGraphique == cPG_Acqu)
            T_TRACER();
        else
            RELANCE_GRAPHE();
        return;
    }
    // Tested again here: the paper-speed entry exists only in a direct trace, and this must agree
    // with the list that CHANGER_BDT_TR built.
    if (TraceDirecte()) {
        if (p == 1) {
            Config.VitRetPapier = 1;
            SAUVE_GLOBAL();
            MOD_VITESSE_RETICULE();
            return;
        }
        Config.VitRetPapier = 0;
        SAUVE_CONFIG(&Config.VitRetPapier, sizeof Config.VitRetPapier);
        // Removes the paper-speed entry from the count, as CODE_BDT_LISTE expects 1 for the first
        // time base: choosing position 2 gives p = 1, which is 100 ms.
        --p;
    }
    REGLER_BASE_DE_TEMPS_SCOPE(static_cast<tTemps>(CODE_BDT_LISTE(p)), cReglageSauve);
}

// ---- Autoset ----

void APPEL_AUTO_TRIGGER() {
    TabMessage = &BoiteAutoset;
    // Both callbacks are set before the window opens. Autoset starts on confirmation; cancelling
    // just restarts the graph.
    Fonc_Return = LANCE_AUTO_TRIGGER;
    Fonc_Annule = RetourAutoset;
    FENETRE_CENTRE(cFenetreAnnul_valide);
}

// ---- Oscilloscope trigger panel ----

void AJ_DECLEN_TR(const tRectangle& rect) {
    CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
    FENETRE_AVEC_NOM(rect, HauteurCarac / 3, POS_MESS(&M_Declencheur));
    const int hc = HauteurCarac;
    // The channel number is bounded before it is used for the name and the colour, so an
    // out-of-range stored setting cannot reach either.
    const int voie = std::clamp<int>(Config.VoieTriggerScope, 0, 95);
    char nom[40];
    CALCUL_NOM_VOIE(nom, static_cast<uint8_t>(voie));
    tRectangle r = {static_cast<short>(rect.X + hc / 2), static_cast<short>(rect.Y + hc),
                    static_cast<short>(rect.L - hc), static_cast<short>(2 * hc), 0, CouleurTouche(),
                    CouleurTouche()};
    Bouton(r, nom, "", nullptr, CHOIX_VOIE_DECL);
    if (ControleCourant != nullptr) ControleCourant->CouleurTexte = CCOUL(voie);
    const int yr = rect.Y + 4 * hc;
    // The two boxes share one setting: this one stands for value 0, the next for value 1, and each
    // has its own handler.
    AJOUT_RADIOBOX(rect.X + hc / 2, yr, &Config.FrontTriggerScope, 0, nullptr, "", CHOIX_FRONT_DECL_TR_0,
                   &XIconefrontplus);
    AJOUT_RADIOBOX(rect.X + rect.L / 2, yr, &Config.FrontTriggerScope, 1, nullptr, "", CHOIX_FRONT_DECL_TR_1,
                   &XIconefrontmoins);
    // The arrows form a cross of square keys, with left and right half a key lower than the up
    // arrow. With a character height of 20, up covers 120 to 160 from the panel's top, down 160 to
    // 200, and the sides 140 to 180, each 2 pixels away from the centre.
    const int c = 2 * hc;
    const int cx = rect.X + rect.L / 2 - c / 2;
    const int y0 = rect.Y + 6 * hc;
    Bouton({static_cast<short>(cx), static_cast<short>(y0), static_cast<short>(c), static_cast<short>(c), 2,
            CouleurTouche(), CouleurTouche()},
           "", "", &PNG_go_up48, MOD_POS_TRIG_TR_INC);
    Bouton({static_cast<short>(cx), static_cast<short>(y0 + 2 * hc), static_cast<short>(c), static_cast<short>(c), 2,
            CouleurTouche(), CouleurTouche()},
           "", "", &PNG_go_down48, MOD_POS_TRIG_TR_DEC);
    Bouton({static_cast<short>(cx - c - 2), static_cast<short>(y0 + hc), static_cast<short>(c), static_cast<short>(c),
            2, CouleurTouche(), CouleurTouche()},
           "", "", &PNG_gauche48, MOD_POS_PRE_TRIG_TR_DEC);
    Bouton({static_cast<short>(cx + c + 2), static_cast<short>(y0 + hc), static_cast<short>(c), static_cast<short>(c),
            2, CouleurTouche(), CouleurTouche()},
           "", "", &PNG_droite48, MOD_POS_PRE_TRIG_TR_INC);
}

// The trigger channel is one of the instrument's inputs: the FPGA compares only those.
void CHOIX_VOIE_DECL() {
    // The list works on a scratch channel set, emptied first, so the channel groups in use are not
    // altered by this choice.
    OnOffModif = &OnOffFictif;
    VIDE_ONOFF(&OnOffFictif);
    for (int c = 0; c < std::min<int>(NB_VOIE_ANALOGIQUE, Entree_Maximum); ++c)
        AJOUT_ONOFF(&OnOffFictif, c);
    ProcFINIHM = CHOIX_VOIE_DECL_RETOUR;
    CHOIX_RADIOBUTTON_VOIE(static_cast<uint8_t>(std::clamp<int>(Config.VoieTriggerScope, 0, 95)));
}

void CHOIX_VOIE_DECL_RETOUR() {
    const int v = RECUP_RADIOBUTTON_VOIE();
    // An out-of-range result leaves the trigger channel as it was; the settings are still
    // reapplied and the column rebuilt below.
    if (v >= 0 && v < NB_VOIE) {
        TRIGGER_SCOPE(v, Config.ValeurTriggerScope, Config.FrontTriggerScope, Config.PreDeclenchScope);
        SAUVE_CONFIG(&Config.VoieTriggerScope, sizeof Config.VoieTriggerScope);
    }
    MOD_POS_TRIG_TR();
}

void CHOIX_FRONT_DECL_TR_0() {
    // TRIGGER_SCOPE takes all four settings at once, so the three that do not change are passed
    // back with their current values.
    TRIGGER_SCOPE(Config.VoieTriggerScope, Config.ValeurTriggerScope, 0, Config.PreDeclenchScope);
    MOD_POS_TRIG_TR();
}
void CHOIX_FRONT_DECL_TR_1() {
    TRIGGER_SCOPE(Config.VoieTriggerScope, Config.ValeurTriggerScope, 1, Config.PreDeclenchScope);
    MOD_POS_TRIG_TR();
}
// One press moves the level by 10 and the pre-trigger by 1, in the units in which Config stores
// them.
void MOD_POS_TRIG_TR_INC() { ChangerDeclencheur(10, 0); }
void MOD_POS_TRIG_TR_DEC() { ChangerDeclencheur(-10, 0); }
void MOD_POS_PRE_TRIG_TR_DEC() { ChangerDeclencheur(0, -1); }
void MOD_POS_PRE_TRIG_TR_INC() { ChangerDeclencheur(0, 1); }

void MOD_POS_TRIG_TR() {
    // Common end of every trigger change: the current settings are applied, then saved, and the
    // scope is reset before the column is rebuilt with them.
    TRIGGER_SCOPE(Config.VoieTriggerScope, Config.ValeurTriggerScope, Config.FrontTriggerScope,
                  Config.PreDeclenchScope);
    SAUVE_GLOBAL();
    RESET_SCOPE();
    // The handler may finish while another screen is up; the column is then not drawn over it.
    if (ContexteIHM.TypeIHM == cIHMGraphique) MENU_GRAPHIQUE_GLOBAL();
}

// ---- Paper keys ----

void AJ_MENU_VITESSE_PAPIER() {
    // Anchored to the bottom instead of following the keys above. The second key starts one pitch
    // lower, at MaxEcranY - Pas(), and so ends InterTouche above the screen edge.
    const int y = MaxEcranY - 2 * Pas();
    auto cle = [](int yy) {
        tRectangle r = Touche(yy);
        r.Couleur = r.CouleurLigne = cCoulToucheTracer;
        return r;
    };
    if (__atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED) == cTracer_AttenteDeclenchement)
        Bouton(cle(y), POS_MESS_C(&M_TraceDecl, 0), POS_MESS_C(&M_TraceDecl, 1), nullptr,
               TRIGGER_MIXTE_IHM_DIRECT_NEW);
    else
        Bouton(cle(y), POS_MESS(&M_Annotation), "", nullptr, FORM_ANNOT_);
    if (Config.ModePapier == 0) {
        char vitesse[64] = "";
        CALCUL_VITESSE(Config.VitessePrinc, vitesse, 1);
        Bouton(cle(y + Pas()), POS_MESS(&M_VitessePapier), vitesse, nullptr, CHANGE_VITESSE_PAPIER);
    }
}

void TRIGGER_MIXTE_IHM_DIRECT_NEW() {
    // Read once, so that both tests see the same state. The key is offered while the trace waits
    // for its trigger, but the trace may have started before the press is handled; the press then
    // stops it. In any other state the rebuild just replaces the outdated key.
    const int32_t etat = __atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED);
    if (etat == cTracer_AttenteDeclenchement)
        LANCE_TRACER();
    else if (etat == cTracer_EnCours)
        DEMANDE_ARRET_TRACER_IHM();
    MENU_GRAPHIQUE_GLOBAL();
}

void DEMANDE_ARRET_TRACER_IHM() {
    // Only the armed trace's re-arm flag: the follow-up of the stop then leaves it stopped, while
    // the set-up's re-arm choice stays for the next trace the operator starts.
    RearmementPossible = 0;
    // Comes after the flag is cleared, so whatever reacts to the stop already finds re-arming off.
    ARRET_TRACER();
    MENU_GRAPHIQUE_GLOBAL();
}

void CHANGE_VITESSE_PAPIER() { MOD_VIT_PAPIER_FT(); }

// ---- XY column ----

void MENU_GRAPHE_TEMPS_REEL_XY() {
    if (GraphiqueComplet == 1) return;
    ContexteGraphique.ValiditeFFT = 0;
    int y = HautTouche + InterTouche;
    const int demi = DemiTouche();
    Bouton(Touche(y, 0, demi), "", "", &XIconePhoto, CREE_FICHIER_BMP);
    Bouton(Touche(y, demi + InterTouche, demi), POS_MESS_C(&M_ConfigTrace, 0), POS_MESS_C(&M_ConfigTrace, 1),
           nullptr, AFF_MENU_TRACER_MEM_DEP);
    y += Pas();
    Bouton(Touche(y), POS_MESS_C(&M_EcranConfig, 0), POS_MESS_C(&M_EcranConfig, 1), &XIconeGraphexy,
           FORM_BORNE_T);
    y += Pas();
    Bouton(Touche(y), POS_MESS(&M_PEN), POS_MESS_C(&M_OuiNon, PenUpDown ? 1 : 0), nullptr, MODIF_PENUPDOWN);
    y += Pas();
    Bouton(Touche(y), POS_MESS(&M_Reset), "", nullptr, RESET_XY);
    y += Pas();
    char nom[40];
    CALCUL_NOM_VOIE(nom, static_cast<uint8_t>(std::clamp<int>(Config.EntreeX, 0, 95)));
    Bouton(Touche(y), POS_MESS(&M_VoieX), nom, nullptr, MOD_ENTREEX);
    y += Pas();
    Bouton(Touche(y), POS_MESS(&M_VoiesY), "", nullptr, MENU_ONOFF_XY_TR);
    y += Pas();
    MENU_CHOIX_CURSEUR_XY();
}

void MODIF_PENUPDOWN() {
    PenUpDown = PenUpDown ? 0 : 1;
    // 65535 is more than a short screen coordinate can hold, so the stored previous X no longer
    // matches any real point. RESET_XY does the same.
    AncPosXY_X = 65535;
    MENU_GRAPHIQUE_GLOBAL();
}

void RESET_XY() {
    // Counters, stored vectors and the previous position are cleared before the graph restarts, so
    // that it does not start from the old trace.
    RESET_COMPTEUR_IMPULS();
    RESET_VECTEUR_ECRAN();
    AncPosXY_X = 65535;
    RELANCE_GRAPHE();
    AFFICH_GRAPH_XY();
}

void MOD_ENTREEX() {
    if (ContexteGraphique.TypeGraphe == cGrapheMem) {
        // A memory chart can only plot against a channel the memory shown recorded.
        OnOffFictif = BlocCourant.OnOffREC;
        // The chooser is given the copy, which leaves the channel set of the memory block
        // untouched.
        OnOffModif = &OnOffFictif;
    } else {
        // The limit grows with the active functions: with 3 of them it is PREMIERE_VOIE_FONCTION +
        // 3. The count is held between 0 and 24 before it is added.
        INIT_ONOFFMODIF(static_cast<uint8_t>(PREMIERE_VOIE_FONCTION +
                                             std::clamp<int>(Config.NombreFonctionsActives, 0, 24)));
    }
    ProcFINIHM = M_ENTREEX_RETOUR;
    CHOIX_RADIOBUTTON_VOIE(static_cast<uint8_t>(Config.EntreeX));
}

void M_ENTREEX_RETOUR() {
    const int v = RECUP_RADIOBUTTON_VOIE();
    if (v >= 0 && v < NB_VOIE) {
        Config.EntreeX = static_cast<char>(v);
        SAUVE_CONFIG(&Config.EntreeX, sizeof Config.EntreeX);
        SAUVE_GLOBAL();   // in the file before the page shows the new channel
    }
    // Also reached when no valid channel was chosen, so the page comes back in either case.
    RELANCE_GRAPHE();
}

void MENU_ONOFF_XY_TR() {
    Key_OnOff_Global = 1;
    Key_OnOff_Fonc = 1;
    Key_OnOff_Page = 1;
    Key_OnOff_REC = ContexteGraphique.PageGraphique == cPG_TR ? 0 : 1;
    // The editor works directly on the channel set of the current display, not on a copy.
    OnOffModif = ONOFF_LCD_COURANT();
    Fonc_Return = RET_ONOFF_GRA;
    APPEL_ONOFF_SIMPLE();
}

void MENU_CHOIX_CURSEUR_XY() {
    // Fixed row, independent of the y of the XY column: that column fills rows 0 to 5, row 6 stays
    // empty and this key takes row 7. Adding more than one row there would run into it.
    const int y = HautTouche + InterTouche + 7 * Pas();
    Bouton(Touche(y), POS_MESS(&M_Curseur), "", nullptr, MOD_CURSEUR_XY);
    if (ValiditeCurseur != 0) {
        // The cursor reads the current channel when it is shown (the X channel counts as shown),
        // else the first shown one.
        tOn_Off_7381_1 voies = CALCUL_VRAI_ONOFF_LCD();
        // voies is a local copy, so counting the X channel as shown does not switch it on in the
        // display settings.
        AJOUT_ONOFF(&voies, std::clamp<int>(Config.EntreeX, 0, 95));
        const uint8_t trouvee = VERIFIER_SI_ENTREE_ON(voies, static_cast<uint8_t>(Param_Courante));
        // 255 means that no channel was found; the X channel is then used, which keeps the index
        // valid for the name and the colour.
        const int voie = trouvee == 255 ? std::clamp<int>(Config.EntreeX, 0, 95) : trouvee;
        // The three globals are kept on the same channel, so the cursor reading and the key's name
        // cannot differ.
        Param_Courante = static_cast<uint8_t>(voie);
        Entree_Courante = static_cast<char>(voie);
        ParamVoieIHM = static_cast<char>(voie);
        char nom[40];
        CALCUL_NOM_VOIE(nom, static_cast<uint8_t>(voie));
        const short cote = static_cast<short>(HauteurCarac * 3 / 2);
        Bouton({static_cast<short>(cDebToucheMenu + InterTouche), static_cast<short>(y + Pas()), cote, cote, 2,
                CouleurTouche(), CouleurTouche()},
               nom, "", nullptr, MOD_ENTREE_CURSEUR);
        if (ControleCourant != nullptr) ControleCourant->CouleurTexte = CCOUL(voie);
    }
}

void MOD_CURSEUR_XY() {
    // The rebuild then adds or drops the small channel key below the cursor key.
    ValiditeCurseur = ValiditeCurseur ? 0 : 1;
    MENU_GRAPHIQUE_GLOBAL();
}

void MOD_ENTREE_Y_TOUTE() { RELANCE_GRAPHE(); }
