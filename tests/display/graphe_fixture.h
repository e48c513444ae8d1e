// Fixture of the chart tests: a fresh root with the assets, 72 analogue channels on six
// twelve-channel boards, the factory set-up, headless zones at 1280x800 (every put recorded),
// the display table and its feed reset, the 200 us base and a deterministic driver.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/inputs.h"
#include "acquisition/oscillo.h"
#include "display/autoset.h"
#include "app/coherence.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "app/threads.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bornes.h"
#include "display/couleurs_voie.h"
#include "display/dispatcher.h"
#include "display/graphe_page.h"
#include "display/ligne_status.h"
#include "display/menu_graphique.h"
#include "display/reticule.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "paper/services.h"
#include "platform/settle.h"
#include "platform/calllog.h"
#include "scripting/services.h"
#include "storage/services.h"
#include "support/assets.h"
#include "support/boards.h"
#include "support/chart_feed.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Back to the start-up state of the display table, its feed and the chart drawing.
inline void ResetTableAffichage() {
    std::memset(TabCyclique, 0, sizeof TabCyclique);
    std::memset(TabCycTCPIP, 0, sizeof TabCycTCPIP);
    std::memset(TabCycRef, 0, sizeof TabCycRef);
    PointeurCyclique.store(0);
    DepassementCyclique.store(0);
    NbLignesEcrites.store(0);
    NbLignesDessinees.store(0);
    NbLignesPerdues = 0;
    NbLignesVues = 0;
    NbEffacementsGraphe = 0;
    AncienPointeurCyclique = 0;
    DernierCursX = 0;
    VraiLongueurCyc = cLongueurCyc;
    CompteurTempsGraphe.store(0);
    CompteurGraph = 0;
    NumColVert = 0;
    Compteur_Temps_Depart = 0;
    BaseDeTempsExterne = 0;
    NouveauVecteurLCD.store(0);
    Alternance50ms = 0;
    SortTabACalculer.store(0);
    TabACalculer.store(TabLecEntree);
    std::memset(TabLecEntree, 0, sizeof TabLecEntree);
    RAZ_MINMAX(TabLecEntree);
    ContexteGraphique = {};
    GraphiqueComplet = 0;
    ModeOscilloscope = 0;
    AutoSet = 0;
    AppelOscilloscope = 0;
    OscilloAcqXilinx = 0;
    DemandeTraceOscilloscope = 0;
    SousMenuGraphique = 0;
    CrochetScript = nullptr;
    ResetPiloteGraphe();
}

// The chart tests' screen on a fresh factory set-up: six twelve-channel slow boards, the
// screen opened on X (avecX) or as headless zones.
inline void PreparerEcranGraphe(bool avecX) {
    TypeEcr = 3;
    EmulPapier = 0;
    TypeMicro = 0;
    Appareil_VKR7396 = 0;
    Test_Preemptr = 0;
    std::snprintf(FolderPNG, sizeof FolderPNG, "png/");
    FenetreInterne = 0;
    RectAide = {};
    ValiditeFenetreGlobal = 0;
    FenetreGlobal = {};
    ContexteIHM = {};
    SetBoards({cCarteLente, cCarteLente, cCarteLente, cCarteLente, cCarteLente, cCarteLente});
    INIT_VAR_IMPRIMANTE_DEBUT();
    if (avecX)
        INIT_ECRAN();
    else
        INIT_ECRAN_SANS_X();
    DEFINI_COULEUR();
    ConfBase.Langue = 0;
    INIT_GLOBAL_UTF_8();
    // The boards' settling waits of the set-up (every channel's input and relays) in virtual time.
    SetVirtualSettle(true);
    REINITIALISER_CONFIG();
    SetVirtualSettle(false);
    Emulation = 0;
}

// Identity scaling of channel ch: display code = stream code.
inline void EchelleIdentite(int ch) {
    Config.TypeEntree[ch] = 0;
    Config.TypeFonction[ch] = 0;
    DecalCANDirect[ch] = 0;
    CoefGainDirect[ch] = 1;
    DecalCANMem[ch] = 0;
    CoefGainMem[ch] = 1;
    MinVoie[ch] = 0;
    MaxVoie[ch] = 65536;
}

class GrapheTest : public TempRootTest {
 protected:
    void SetUp() override {
        TempRootTest::SetUp();
        ASSERT_TRUE(CopyAssetsToRoot(root())) << "assets: " << AssetsDir();
        PreparerEcranGraphe(false);
        cPeriodeIT200 = 200;
        ResetTableAffichage();
        ClearCalls();
        PutsEnregistres().clear();
    }
    void TearDown() override {
        ResetTableAffichage();
        LIBERER_ECRAN();
        TempRootTest::TearDown();
    }

    // Zone pixel (RGB) after pending cairo drawing.
    static uint32_t Pixel(int zone, int x, int y) {
        FLUSH_ZONE(zone);
        return ImageCairo[zone][static_cast<long>(y) * (Stride / 4) + x] & 0xFFFFFF;
    }
    static uint32_t PixelFenetre(int x, int y) {
        cairo_surface_flush(surface[cCairo_0]);
        return ImageFenetre[static_cast<long>(y) * LargeurFenetre + x] & 0xFFFFFF;
    }
};
