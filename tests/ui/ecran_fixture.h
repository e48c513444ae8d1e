// Headless screen for tests: a fresh root with the assets, zones built without X (every put on
// the window recorded), palette and language conversions set, globals of the screen reset.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "display/scroll.h"
#include "support/assets.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/calllog.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Resets the globals the screen code reads to their start-up values.
inline void ResetEcranGlobals() {
  TypeEcr = 3;
  EmulPapier = 0;
  TypeMicro = 0;
  Appareil_VKR7396 = 0;
  Test_Preemptr = 0;
  snprintf(FolderPNG, sizeof FolderPNG, "png/");
  FenetreInterne = 0;
  RectAide = {};
  ValiditeFenetreGlobal = 0;
  TransparenceFormeInterne = 1.0f;
  FenetreGlobal = {};
  FenetreScroll = {};
  ContexteGraphique = {};
  ContexteIHM = {};
  memset(&Config, 0, sizeof Config);
  memset(&ConfBase, 0, sizeof ConfBase);
  TabMessage = nullptr;
  CurseurX = CurseurY = 0;
}

class EcranTest : public TempRootTest {
 public:
  // A zone's buffer, flushed, for whole-screen scans.
  static const uint32_t* Tampon(int zone) {
    FLUSH_ZONE(zone);
    return ImageCairo[zone];
  }

 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    ASSERT_TRUE(CopyAssetsToRoot(root())) << "assets: " << AssetsDir();
    ResetEcranGlobals();
    INIT_ECRAN_SANS_X();
    DEFINI_COULEUR();
    INIT_GLOBAL_UTF_8();
    ClearCalls();
    PutsEnregistres().clear();
  }
  void TearDown() override {
    LIBERER_ECRAN();
    TempRootTest::TearDown();
  }

  // Raw word of a zone pixel (after pending cairo drawing).
  static uint32_t Pixel(int zone, int x, int y) {
    FLUSH_ZONE(zone);
    return ImageCairo[zone][static_cast<long>(y) * (Stride / 4) + x];
  }
  static uint32_t PixelFenetre(int x, int y) {
    cairo_surface_flush(surface[cCairo_0]);
    return ImageFenetre[static_cast<long>(y) * LargeurFenetre + x];
  }
};
