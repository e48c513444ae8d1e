// Screens of the analysis without X: the analysis bench with the headless zones at 1280x800,
// the fonts and colours of the recorder, and helpers that read zone pixels.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/coherence.h"
#include "core/onoff.h"
#include "core/startup_vars.h"
#include "display/form_graphique.h"
#include "display/graphe_page.h"
#include "display/menu_graphique.h"
#include "display/scroll.h"
#include "power/services_sup.h"
#include "core/option_vars.h"
#include "core/varconfbase.h"
#include "display/reticule.h"
#include "epa_fixture.h"
#include "platform/calllog.h"
#include "power/epa_ecrans.h"
#include "support/assets.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/texte.h"
#include "ui/zones.h"

class EcranEpa : public EpaBench {
protected:
    void SetUp() override {
        EpaBench::SetUp();
        ASSERT_TRUE(CopyAssetsToRoot(root()));
        TypeEcr = 3;
        EmulPapier = 0;
        Appareil_VKR7396 = 0;
        ContexteIHM = {};
        ContexteGraphique = {};
        FenetreGlobal = {};
        ValiditeFenetreGlobal = 0;
        OuvrirEcran();
        DEFINI_COULEUR();
        ConfBase = {};
        ConfBase.Langue = 0;
        INIT_GLOBAL_UTF_8();
        REINITIALISER_CONFIG();
        for (int s = 0; s < 4; ++s) Config.TypeDeCarte[s] = 4;
        Config.Valid_Epa_1000 = 1;
        RESET_CONFIG_EPA_TOTAL();
        Config.CoulFondLCD = 0x000000;
        Config.CoulReticule = 0xC0C0C0;
        Config.CoulCurseur = 0xFFFF00;
        for (int e = 0; e < 36; ++e) Config.CoulVoieEtoile[e] = kCouleurs[e % 6] + (e / 6);
        for (int c = 0; c < 96; ++c) Config.CouleurVoie[c] = kCouleurs[c % 6] + (c / 6);
        ConfRetic = &Config.C.ConfReticEPA;
        ClearCalls();
    }
    void TearDown() override {
        LIBERER_ECRAN();
        ContexteIHM = {};
        ContexteGraphique = {};
        This_Form = nullptr;
        EpaBench::TearDown();
    }

    // Zones without X; the screen tests open a private server instead.
    virtual void OuvrirEcran() { INIT_ECRAN_SANS_X(); }

    static uint32_t Pixel(int zone, int x, int y) {
        FLUSH_ZONE(zone);
        return ImageCairo[zone][static_cast<long>(y) * (Stride / 4) + x] & 0xFFFFFF;
    }
    // Same colour give or take the rounding of cairo's channel levels.
    static bool Proche(uint32_t a, uint32_t b) {
        for (int s = 0; s < 24; s += 8)
            if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 3) return false;
        return true;
    }
    // True when a pixel of colour c lies within d pixels of (x, y).
    static bool CouleurPres(int zone, int x, int y, uint32_t c, int d) {
        for (int dy = -d; dy <= d; ++dy)
            for (int dx = -d; dx <= d; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px < 0 || py < 0 || px >= MaxEcranX || py >= MaxEcranY) continue;
                if (Proche(Pixel(zone, px, py), c & 0xFFFFFF)) return true;
            }
        return false;
    }
    // The control of the table whose callback is f (null when none).
    static tControle* Controle(tTABControle& t, void (*f)()) {
        for (int i = 0; i < t.CompteurControle; ++i)
            if (t.Controle[i].Appuie == f) return &t.Controle[i];
        return nullptr;
    }
    static int Nombre(tTABControle& t, void (*f)()) {
        int n = 0;
        for (int i = 0; i < t.CompteurControle; ++i) n += t.Controle[i].Appuie == f ? 1 : 0;
        return n;
    }
    // Presses a control: its callback with the press state the hit test leaves.
    static void Appuyer(tControle* c, signed char pas = 0) {
        ASSERT_NE(c, nullptr);
        ControleAppuyer = c;
        VariableIncDec = pas;
        c->Appuie();
    }

    static constexpr uint32_t kCouleurs[6] = {0xFF2000, 0x20FF00, 0x2040FF, 0xFF20FF, 0x20FFFF, 0xFFA000};
};
