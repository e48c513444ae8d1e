// The soft-key column of the acquisition page on a private Xvfb: which keys it holds for each
// acquisition state, recording target, engine and display mode (read back from the column's
// control table), the rebuild that follows the acquisition state through the status refresh,
// and the display-mode pop-up whose choices switch between the scrolling chart and the memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../../ui/x11/xvfb_ecran_fixture.h"
#include "../graphe_fixture.h"
#include "acquisition/etat_partage.h"
#include "acquisition/lancement.h"
#include "display/form_graphique.h"
#include "display/graphe_page.h"
#include "display/ligne_status.h"
#include "display/menu_graphique.h"
#include "core/option_vars.h"
#include "core/type.h"
#include "display/menu_graphique_acq.h"
#include "power/epa_ecrans.h"
#include "power/services.h"
#include "settings/services.h"
#include "support/xdisplay.h"
#include "app/boucle.h"
#include "ui/capture.h"
#include "ui/controles.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/menu_base.h"
#include "xharness/xcapture.h"

namespace {

// Opens the acquisition page on a real X display and reads its key column back from
// TAB_CONTROLE_GRAPHIQUE, recognising each key by its press callback rather than by its text.
// Colonne stores the acquisition state, starts the page and copies the callbacks; tests then call
// a key's function or the status refresh themselves and look at the table, the display context and
// the recorded calls. All of this lives in globals, so the inputs must be set before the page is
// opened, and the call record cleared just before the step being checked.
class ColonneAcquisition : public XvfbEcranTest {
 protected:
    // The order matters: boards and screen first, then texts and the configuration reset, and only
    // then the settings the tests rely on, so the reset cannot undo them. The calls are cleared
    // last, which keeps those made by the set-up out of the tests' counts.
    void SetUp() override {
        XvfbEcranTest::SetUp();
        TypeEcr = 3;
        EmulPapier = 0;
        Test_Preemptr = 0;
        ContexteIHM = {};
        SetBoards({cCarteLente, cCarteLente, cCarteLente, cCarteLente, cCarteLente, cCarteLente});
        INIT_ECRAN();
        DEFINI_COULEUR();
        ConfBase.Langue = 0;
        INIT_GLOBAL_UTF_8();
        REINITIALISER_CONFIG();
        Emulation = 0;
        cPeriodeIT200 = 200;
        ResetTableAffichage();
        Config.ModeAcqui = 1;
        Config.ModeFichier = 0;
        Config.ModeVisuLCD = cVisuFt;
        ConfBase.ModeExpert = 0;
        ConfBase.EtatTracer = cTracer_Arret;
        ContexteGraphique.TypeAffichageMemoire = cTAM_FT;
        TypeAcquisition.store(cAcqLente);
        ClearCalls();
    }
    // The acquisition state, the engine and the display table are globals that outlive the
    // fixture, so they are put back to a stopped, slow acquisition before the base class takes the
    // display down.
    void TearDown() override {
        __atomic_store_n(&ConfBase.AcquisTrans, cAcquisTransArret, __ATOMIC_RELAXED);
        TypeAcquisition.store(cAcqLente);
        ResetTableAffichage();
        XvfbEcranTest::TearDown();
    }
    // An atomic store on a plain field: the value is written whole, but relaxed order promises
    // nothing about other variables. That is enough here, where the same thread stores the state
    // and then opens the page.
    void Etat(tAcquisTrans e) { __atomic_store_n(&ConfBase.AcquisTrans, e, __ATOMIC_RELAXED); }
    // The acquisition page opened for state e; the callbacks of its column from the top.
    std::vector<void (*)()> Colonne(tAcquisTrans e) {
        // Must precede the page start, which chooses the keys from this state.
        Etat(e);
        DEMARRER_PAGE_ACQUISITION();
        // The result is a copy taken at this moment. A later rebuild changes the table but not
        // this list, so a test that triggers one has to read the table again.
        std::vector<void (*)()> f;
        for (int i = 0; i < TAB_CONTROLE_GRAPHIQUE.CompteurControle; ++i)
            f.push_back(TAB_CONTROLE_GRAPHIQUE.Controle[i].Appuie);
        return f;
    }
    // True when at least one entry is the function f; an empty column gives false.
    static bool A(const std::vector<void (*)()>& v, void (*f)()) {
        for (auto g : v)
            if (g == f) return true;
        return false;
    }
};

TEST_F(ColonneAcquisition, KeysFollowTheStateTargetEngineAndView) {
    // The first fields are the inputs the column depends on; the five flags say whether the stop,
    // force-trigger, display-mode, speed and annotation keys must be present, in that order.
    struct Cas {
        const char* nom;
        tAcquisTrans etat;
        char fichier;
        tTypeAcquis moteur;
        tModeVisuLCD visu;
        char affichage;
        bool arret, force, mode, vitesse, annotation;
    };
    // The force key is expected only before the trigger, in the filling and waiting states, and
    // the stop key in every state but the ended one. For a file the display-mode key appears only
    // after the trigger, which is why the two file rows differ in force, mode and annotation
    // together.
    const Cas cas[] = {
        {"memory, filling", cAcqTransAvantDecl, 0, cAcqLente, cVisuFt, cTAM_FT, true, true, true, true, false},
        {"memory, waiting", cAcqTransAttenteDecl, 0, cAcqLente, cVisuFt, cTAM_FT, true, true, true, true, false},
        {"memory, after the trigger", cAcqTransApresDecl, 0, cAcqLente, cVisuFt, cTAM_FT, true, false, true, true,
         false},
        {"memory, ended", cAcquisTransArret, 0, cAcqLente, cVisuFt, cTAM_FT, false, false, true, true, false},
        {"fast FPGA engine: no display mode", cAcqTransApresDecl, 0, cAcqXilinxRapide, cVisuFt, cTAM_FT, true,
         false, false, true, false},
        {"file before the trigger: no display mode", cAcqTransAttenteDecl, 1, cAcqLente, cVisuFt, cTAM_FT, true,
         true, false, true, false},
        {"file after the trigger: annotation", cAcqTransApresDecl, 1, cAcqLente, cVisuFt, cTAM_FT, true, false,
         true, true, true},
        {"zoom: cursors instead of the speed", cAcqTransApresDecl, 0, cAcqLente, cVisuFt, cTAM_Partiel, true,
         false, true, false, false},
        {"XY view: only the first keys", cAcqTransApresDecl, 0, cAcqLente, cVisuXY, cTAM_FT, true, false, false,
         false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each row writes all of its inputs, since the page reads them from globals and a value
        // from the previous row would otherwise carry over.
        Config.ModeFichier = c.fichier;
        TypeAcquisition.store(c.moteur);
        Config.ModeVisuLCD = c.visu;
        ContexteGraphique.TypeAffichageMemoire = c.affichage;
        // The same for every row, so that a difference between two columns comes from the table's
        // inputs alone.
        Config.AppelDriveRECTempsReel = 0;
        VraiEchantRec = c1msec;
        Nb_Voie_Enreg = 4;
        const std::vector<void (*)()> f = Colonne(c.etat);
        // The screen-copy and FORM_BORNE keys have no flag in the table because every row must
        // have them, the XY view included.
        EXPECT_TRUE(A(f, CREE_FICHIER_BMP));
        EXPECT_TRUE(A(f, FORM_BORNE));
        EXPECT_EQ(A(f, ABORT_ACQUIS), c.arret);
        EXPECT_EQ(A(f, FORCE_DECLENCHEMENT), c.force);
        EXPECT_EQ(A(f, MOD_AFF_FT_PARTIEL), c.mode);
        EXPECT_EQ(A(f, CHANGER_BDT_TR), c.vitesse);
        // Derived from the view instead of a flag: only the XY row lacks this key.
        EXPECT_EQ(A(f, FORM_ENTREE), c.visu != cVisuXY);
        EXPECT_EQ(A(f, FORM_ANNOT_), c.annotation);
        EXPECT_EQ(ContexteIHM.Contexte_Touche, cTch_Graphique);
        EXPECT_EQ(ContexteGraphique.PageGraphique, cPG_Acqu);
    }
}

TEST_F(ColonneAcquisition, TheStatusRefreshRebuildsTheColumnWhenTheStateMovesOn) {
    std::vector<void (*)()> f = Colonne(cAcqTransAttenteDecl);
    ASSERT_TRUE(A(f, FORCE_DECLENCHEMENT));
    // The trigger's request (bit 1) rebuilds the column and raises the remote status bit 128.
    Etat(cAcqTransApresDecl);
    // The mask 2 is bit 1; fetch_or sets it without disturbing other pending requests.
    DemandeAffStatusTracer.fetch_or(2);
    ClearCalls();
    AFF_CYC_STATUS();
    // The refresh has to consume the request, or the next one would rebuild the column again.
    EXPECT_EQ(DemandeAffStatusTracer.load() & 2, 0);
    EXPECT_EQ(CallCount("REAFFICH_ACQ_MEM"), 1);
    bool force = false, arret = false;
    // The table is read afresh, as f still holds the keys from before the trigger.
    for (int i = 0; i < TAB_CONTROLE_GRAPHIQUE.CompteurControle; ++i) {
        force |= TAB_CONTROLE_GRAPHIQUE.Controle[i].Appuie == FORCE_DECLENCHEMENT;
        arret |= TAB_CONTROLE_GRAPHIQUE.Controle[i].Appuie == ABORT_ACQUIS;
    }
    EXPECT_FALSE(force);
    EXPECT_TRUE(arret);
    // The end needs no request: the refresh sees the state has moved on.
    Etat(cAcquisTransArret);
    ClearCalls();
    AFF_CYC_STATUS();
    EXPECT_EQ(CallCount("MENU_ACQUISITION"), 1);
    // Still true from the first scan, and the loop below can only set it, so it must be cleared
    // first.
    arret = false;
    for (int i = 0; i < TAB_CONTROLE_GRAPHIQUE.CompteurControle; ++i)
        arret |= TAB_CONTROLE_GRAPHIQUE.Controle[i].Appuie == ABORT_ACQUIS;
    EXPECT_FALSE(arret);
    // Nothing moved: no rebuild.
    ClearCalls();
    // Passes only if the previous refresh remembered the state it rebuilt for; otherwise an ended
    // acquisition would rebuild its column at each refresh.
    AFF_CYC_STATUS();
    EXPECT_EQ(CallCount("MENU_ACQUISITION"), 0);
}

// Leaving the full-screen chart of a running acquisition brings back the acquisition page with
// its stop and trigger keys, drawn in the column.
TEST_F(ColonneAcquisition, LeavingTheFullScreenChartKeepsTheAcquisitionKeys) {
    // Makes sure the stop key was there to begin with, so that finding it after the return means
    // something.
    ASSERT_TRUE(A(Colonne(cAcqTransAttenteDecl), ABORT_ACQUIS));
    GRAPHIQUE_COMPLET();
    // The key context is set by hand here, before the call that leaves the full screen.
    ContexteIHM.Contexte_Touche = cTch_GraphiqueTotal;
    EXPECT_EQ(TAB_CONTROLE_GRAPHIQUE.CompteurControle, 0);
    MOD_RETICULE_GRAPHIQUE();
    EXPECT_EQ(GraphiqueComplet, 0);
    EXPECT_EQ(ContexteGraphique.PageGraphique, cPG_Acqu);
    EXPECT_EQ(ContexteIHM.Contexte_Touche, cTch_Graphique);
    const tControle* arret = nullptr;
    bool force = false;
    for (int i = 0; i < TAB_CONTROLE_GRAPHIQUE.CompteurControle; ++i) {
        // A reference, not a copy: arret keeps the address of the table entry after the loop, and
        // stays valid as long as the table is not rebuilt.
        const tControle& c = TAB_CONTROLE_GRAPHIQUE.Controle[i];
        if (c.Appuie == ABORT_ACQUIS) arret = &c;
        force |= c.Appuie == FORCE_DECLENCHEMENT;
    }
    ASSERT_NE(arret, nullptr) << "no stop key";
    EXPECT_TRUE(force);
    // The stop key is on the screen: its face, left of its text, differs from the column's
    // background beside it.
    XSync(DisplayX11, False);
    uint32_t face = 0, fond = 0;
    // Both pixels are read at half the key's height, one 4 inside its left edge and one 2 outside:
    // a key at X 1000 gives 1004 and 998. Equal colours would mean that the key is in the table
    // but was not drawn.
    const int y = arret->Rect.Y + arret->Rect.H / 2;
    ASSERT_TRUE(xh::ReadPixel(xvfb_.Injector(), arret->Rect.X + 4, y, &face));
    ASSERT_TRUE(xh::ReadPixel(xvfb_.Injector(), arret->Rect.X - 2, y, &fond));
    EXPECT_NE(face, fond) << xh::FormatRgb(face);
}

TEST_F(ColonneAcquisition, DisplayModeChoicesSwitchBetweenScrollingAndMemory) {
    Colonne(cAcqTransApresDecl);
    // Pointer height for the pop-up, whose lower edge must then be at 500 or above.
    PositionSourisY = 500;
    MOD_AFF_FT_PARTIEL();
    EXPECT_EQ(Appel_Zoom_Partiel, 1);
    // While the pop-up is open the window's controls are blocked; a choice also has to bring
    // Appel_Zoom_Partiel back to 0.
    EXPECT_EQ(ContexteIHM.ValiditeControleFenetre, cFenetreBloque);
    // Three radio buttons, the pop-up's own area and the whole screen (a press outside).
    EXPECT_EQ(TAB_CONTROLE.CompteurControle, 5);
    EXPECT_LE(FenetreGlobal.Y + FenetreGlobal.H, 500);
    EXPECT_EQ(FenetreGlobal.X + FenetreGlobal.L, MaxEcranX - 2 * HauteurCarac);

    ClearCalls();
    // Calls the radio button's function directly. The choice has to change the stored setting, the
    // display kind and the graph type together, since a mismatch would leave the page drawing one
    // view with the keys of the other.
    CHANGE_AFFMEM_Total();
    EXPECT_EQ(Config.Aff_Total_ou_Ft, 0);
    EXPECT_EQ(ContexteGraphique.TypeAffichageMemoire, cTAM_Total);
    EXPECT_EQ(ContexteGraphique.TypeGraphe, cGrapheMem);
    EXPECT_EQ(Appel_Zoom_Partiel, 0);
    EXPECT_EQ(CallCount("AFFICH_GRAPH_EPA"), 1);
    EXPECT_EQ(CallCount("ACQUIS_EPA"), 1);
    EXPECT_EQ(AfficherAcquisLente, 1);

    ClearCalls();
    // Chosen without reopening the pop-up. The way back must undo each of the settings above and
    // return to the acquisition page, and unlike the way to the memory it makes no ACQUIS_EPA
    // call.
    CHANGE_AFFMEM_FT();
    EXPECT_EQ(Config.Aff_Total_ou_Ft, 1);
    EXPECT_EQ(ContexteGraphique.TypeAffichageMemoire, cTAM_FT);
    EXPECT_EQ(ContexteGraphique.TypeGraphe, cGrapheNormal);
    EXPECT_EQ(AfficherAcquisLente, 0);
    EXPECT_EQ(ContexteIHM.Contexte_Touche, cTch_Graphique);
    EXPECT_EQ(ContexteGraphique.PageGraphique, cPG_Acqu);
    EXPECT_EQ(CallCount("ACQUIS_EPA"), 0);
}

}  // namespace

namespace {

// A launch whose screen set shows channels it does not record says so in the status area; a
// recorded set that holds every displayed channel leaves the status as it was.
TEST_F(ColonneAcquisition, DisplayedChannelsNotRecordedAreReportedAtTheLaunch) {
    struct Cas {
        uint32_t ecran, enreg;
        bool hors;
    };
    // Only a displayed channel missing from the recorded set counts: 0x10 against 0x0F has bit 4
    // on the screen but not recorded, so true. 0x03 against 0xFF is false, since extra recorded
    // channels do not matter, and an empty screen set has nothing to miss.
    const Cas cas[] = {{0x0F, 0x0F, false}, {0x03, 0xFF, false}, {0x10, 0x0F, true}, {0x00, 0x00, false}};
    for (const Cas& c : cas) {
        tOn_Off_7381_1 ecran = {}, enreg = {};
        ecran.A[0] = c.ecran;
        enreg.A[0] = c.enreg;
        EXPECT_EQ(ECRAN_HORS_ENREGISTREMENT(ecran, enreg), c.hors) << std::hex << c.ecran << " " << c.enreg;
    }
    // Channel 95 (last word) counts as well.
    tOn_Off_7381_1 ecran = {}, enreg = {};
    // Channel 95 is 2 * 32 + 31, the top bit of word 2.
    ecran.A[2] = 0x80000000u;
    EXPECT_TRUE(ECRAN_HORS_ENREGISTREMENT(ecran, enreg));

    INIT_RECTANGLE_STATUS(1);
    MessageStatus[0][0] = MessageStatus[1][0] = '\0';
    *ONOFF_LCD_COURANT() = {};
    // Channels 0 and 1 are displayed while only channel 0 is recorded, so channel 1 must raise the
    // message.
    ONOFF_LCD_COURANT()->A[0] = 0x3;
    BlocCourant.OnOffREC = {};
    BlocCourant.OnOffREC.A[0] = 0x1;
    INIT_GRAPHE_ACQUISITION();
    EXPECT_STREQ(MessageStatus[0], POS_MESS(&M_Erreur_OnOff0));
    EXPECT_STREQ(MessageStatus[1], POS_MESS(&M_Erreur_OnOff1));
    // Without this check the comparisons above would also pass if both the message and the
    // expected text were empty.
    EXPECT_NE(MessageStatus[0][0], '\0');
    MessageStatus[0][0] = '\0';
    // Now both displayed channels are recorded: the line cleared just before must stay empty
    // through the same launch.
    BlocCourant.OnOffREC.A[0] = 0x3;
    INIT_GRAPHE_ACQUISITION();
    EXPECT_STREQ(MessageStatus[0], "");
}

TEST_F(ColonneAcquisition, KeyboardLockKeyIsOfferedByTheOptionAndLocks) {
    struct Cas {
        const char* nom;
        char option;
        int16_t blocage;
        bool cle;
    };
    // The key needs both conditions, the option on and the keyboard not yet locked; the third row
    // leaves the keyboard free to show that the option alone can hide it.
    const Cas cas[] = {
        {"option on, keyboard free", 1, 0, true},
        {"option on, keyboard locked", 1, MOT_VALIDE, false},
        {"option off", 0, 0, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Bloque_Key = c.option;
        ConfBase.BlocageClavier = c.blocage;
        EXPECT_EQ(A(Colonne(cAcqTransApresDecl), APPEL_BLOCAGE_KEY), c.cle);
    }
    Bloque_Key = 1;
    ConfBase.BlocageClavier = 0;
    Colonne(cAcqTransApresDecl);
    APPEL_BLOCAGE_KEY();
    // Pressing the key does not lock at once: it leaves the locking function in Fonc_Return, and
    // the lock is set when that function is called, as the next line does.
    EXPECT_EQ(Fonc_Return, VALID_BLOCAGE_KEY);
    Fonc_Return();
    EXPECT_EQ(ConfBase.BlocageClavier, 0x1234);
    // Opening the page again with the lock now set must give a column without the key, as in the
    // second row of the table.
    EXPECT_FALSE(A(Colonne(cAcqTransApresDecl), APPEL_BLOCAGE_KEY));
    // TearDown does not reset these two globals, so the test clears them itself; a lock left on
    // could affect the tests that follow.
    Bloque_Key = 0;
    ConfBase.BlocageClavier = 0;
}

}  // namespace
