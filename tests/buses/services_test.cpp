// Vehicle-bus services: every declared service is defined.
#include <gtest/gtest.h>

#include <cstdint>

#include "buses/services.h"

namespace {

template <typename T>
uintptr_t Adresse(T* p) {
    return reinterpret_cast<uintptr_t>(p);
}

TEST(BusesServices, EveryServiceIsDefined) {
    const uintptr_t services[] = {
        Adresse(&CANLIN_INIT), Adresse(&requestCANData), Adresse(&LECT_DONNEE_CANLIN),
        Adresse(&CAN_BUF_SAVETRAME_VIDE_SAVE), Adresse(&coherCANLIN), Adresse(&updateFPGAFlashSPI),
        Adresse(&getFPGAVersion), Adresse(&updateWaveformTriggerThresholds),
        Adresse(&T_FENETRE_CANLIN_WARNINGCSVCANENCOUR), Adresse(&AJOUT_TOUCHE_CANLIN), Adresse(&CYC_CAN_MENUAFF),
        Adresse(&CYC_LIN_MENUCONF), Adresse(&INIT_GLOBAL_SENT), Adresse(&LIRE_DDRAM_SENT), Adresse(&TST_CPT_SENT),
        Adresse(&ENVOIE_VALEUR_SENT_TOTAL), Adresse(&ENVOIE_SENT_UN_SEUL), Adresse(&FERMER_FICHIER_SENT),
        Adresse(&ENVOIE_FLASH_SENT), Adresse(&PRINT_ERROR_SENT), Adresse(&TST_THERMO_SENT), Adresse(&CYC_SENTPWM),
        Adresse(&AJOUT_TOUCHE_VORIZIVUZOR), Adresse(&INIT_VORIZIVUZOR),
        // globals
        Adresse(&ConfigCANLIN), Adresse(&CANLIN), Adresse(&blocagecanlin), Adresse(&ValidHARD_SENT),
    };
    for (uintptr_t a : services) EXPECT_NE(a, 0u);
}

}  // namespace
