// Fixture of the storage screen tests on a private Xvfb (1280x800x24): a fresh store with the
// assets, the screen opened on X with no page or message context and painted in one
// background colour; pixels read back with XGetImage at computed coordinates.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../storage_fixture.h"
#include "core/option_vars.h"
#include "display/scroll.h"
#include "support/assets.h"
#include "support/xdisplay.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/zones.h"
#include "xharness/xcapture.h"

class StockageXTest : public StockageTest {
 protected:
    void SetUp() override {
        StockageTest::SetUp();
        ASSERT_TRUE(CopyAssetsToRoot(root()));
        std::string err;
        ASSERT_TRUE(xvfb_.Start(1280, 800, &err)) << err;
        setenv("DISPLAY", xvfb_.Name().c_str(), 1);
        snprintf(FolderPNG, sizeof FolderPNG, "png/");
        ContexteIHM = {};
        ContexteGraphique = {};
        TabMessage = nullptr;
        AvantEcran();
        INIT_ECRAN();
        DEFINI_COULEUR();
        INIT_GLOBAL_UTF_8();
        PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(FenetreTotal, cCairo_ZONE_GRAPHIQUE, kFond);
        AFFICH_IMAGE_ZONE(&FenetreTotal);
    }
    void TearDown() override {
        xvfb_.SaveScreenIfFailed();
        Defaire();
        LIBERER_ECRAN();
        StockageTest::TearDown();
    }
    // What a test file sets before the screen opens, and undoes while it is still open.
    virtual void AvantEcran() {}
    virtual void Defaire() {}

    uint32_t Ecran(int x, int y) {
        XSync(DisplayX11, False);
        uint32_t rgb = 0xDEADBEEF;
        EXPECT_TRUE(xh::ReadPixel(xvfb_.Injector(), x, y, &rgb)) << x << "," << y;
        return rgb & 0xFFFFFF;
    }
    // Equal within tol per component.
    static bool Proche(uint32_t a, uint32_t b, int tol = 3) {
        for (int k = 0; k < 3; ++k)
            if (std::abs(static_cast<int>((a >> (8 * k)) & 0xFF) - static_cast<int>((b >> (8 * k)) & 0xFF)) > tol)
                return false;
        return true;
    }

    static constexpr uint32_t kFond = 0x406080;
    ScopedXvfb xvfb_;
};
