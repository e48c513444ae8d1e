// Fixture of the script-engine tests: four input channels on board slot 0 named In1, In2,
// "Temp 1" and In4 (spans 0..65536, so a code is its value), function channels FA.. spanning
// 0..10, the function channels on, and a sample row the scripts run over.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "acquisition/board_slots.h"
#include "core/echelle_voie.h"
#include "app/threads.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "scripting/etat_scripts.h"
#include "scripting/moteur.h"
#include "scripting/services.h"
#include "support/temproot.h"

class ScriptTest : public TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        std::memset(&Config, 0, sizeof Config);
        std::memset(Script, 0, sizeof Script);
        std::memset(NbVoieParCarte, 0, sizeof NbVoieParCarte);
        NbVoieParCarte[0] = 4;
        NbVoieParCarte[7] = 4;
        Config.OnOffPap.ValiditeFonction = 1;
        Config.NombreFonctionsActives = 4;
        for (int ch = 0; ch < 96; ++ch) {
            std::memset(Config.NomVoie[ch], ' ', 26);
            MinVoie[ch] = 0;
            MaxVoie[ch] = ch < 72 ? 65536.0f : 10.0f;
        }
        Nommer(0, "In1");
        Nommer(1, "In2");
        Nommer(2, "Temp 1");
        Nommer(3, "In4");
        for (int k = 0; k < 24; ++k) {
            char n[8];
            std::snprintf(n, sizeof n, "F %c", 'A' + k);
            Nommer(72 + k, n);
        }
        std::memset(Ligne, 0, sizeof Ligne);
        CrochetScript = nullptr;
    }
    void TearDown() override {
        for (int i = 0; i < 24; ++i) {
            std::lock_guard<std::mutex> l(verrou);
            quit_moteur_script(static_cast<char>(i));
            Aborted[i].store(0);
            Script_ErreurCompilation[i].store(0);
        }
        SUITE_SCRIPTS();
        std::free(erreur_compilation);
        erreur_compilation = nullptr;
        TempRootTest::TearDown();
    }

    static void Nommer(int ch, const char* nom) {
        std::memset(Config.NomVoie[ch], ' ', 26);
        std::memcpy(Config.NomVoie[ch], nom, std::strlen(nom));
    }

    static void Ecrire(int slot, const std::vector<std::string>& lignes) {
        std::memset(Script[slot], 0, sizeof Script[slot]);
        for (size_t l = 0; l < lignes.size() && l < 12; ++l)
            std::snprintf(Script[slot][l], 200, "%s", lignes[l].c_str());
    }

    // Builds slot interactively; "" when it built, else the error text shown to the user.
    static std::string Construire(int slot, const std::vector<std::string>& lignes) {
        Ecrire(slot, lignes);
        Entree_Script = static_cast<char>(72 + slot);
        Init_Moteur(0);
        std::string erreur;
        if (erreur_compilation != nullptr) {
            erreur = erreur_compilation;
            std::free(erreur_compilation);
            erreur_compilation = nullptr;
        } else {
            std::lock_guard<std::mutex> l(verrou);
            EtatScript[slot] = 1;
        }
        return erreur;
    }

    // Runs every slot on Ligne; returns FA's code.
    uint16_t Executer() {
        CAL_VALFONC_ALL(Ligne);
        return Ligne[72];
    }

    uint16_t Ligne[98];
};
