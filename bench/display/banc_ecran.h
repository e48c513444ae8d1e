// Common start of the display benchmarks: a sandbox root with the assets, six slow
// twelve-channel boards, the factory set-up and the screen opened headless or on X. The
// destructor closes the screen and removes the root, after the bench's own undoing.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "acquisition/board_tables.h"
#include "app/coherence.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "paper/services.h"
#include "platform/root.h"
#include "platform/sysio.h"
#include "support/assets.h"
#include "support/boards.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/zones.h"

struct BancEcran {
    std::string racine;
    bool pret = false;   // the bench's whole set-up done

    BancEcran() = default;
    BancEcran(const BancEcran&) = delete;
    BancEcran& operator=(const BancEcran&) = delete;
    ~BancEcran() {
        LIBERER_ECRAN();
        if (!racine.empty()) std::filesystem::remove_all(racine);
    }

    // The root /tmp/vkr-bench-<nom>-XXXXXX and the screen (on X with x11); the printer's start
    // values first with imprimante. False when the root or its assets could not be made.
    bool OuvrirEcran(const char* nom, bool x11 = false, bool imprimante = false) {
        char modele[96];
        std::snprintf(modele, sizeof modele, "/tmp/vkr-bench-%s-XXXXXX", nom);
        if (mkdtemp(modele) == nullptr) return false;
        racine = modele;
        SetRootDir(racine);
        PrepareRoot();
        SetSyncEnabled(false);
        if (!CopyAssetsToRoot(racine)) return false;
        TypeEcr = 3;
        std::snprintf(FolderPNG, sizeof FolderPNG, "png/");
        SetBoards({cCarteLente, cCarteLente, cCarteLente, cCarteLente, cCarteLente, cCarteLente});
        if (imprimante) INIT_VAR_IMPRIMANTE_DEBUT();
        if (x11)
            INIT_ECRAN();
        else
            INIT_ECRAN_SANS_X();
        DEFINI_COULEUR();
        ConfBase.Langue = 0;
        INIT_GLOBAL_UTF_8();
        REINITIALISER_CONFIG();
        Emulation = 0;
        return true;
    }
};
