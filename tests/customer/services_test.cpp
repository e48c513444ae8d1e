// Customer-mode services: every declared service is defined.
#include <gtest/gtest.h>

#include <cstdint>

#include "customer/services.h"

namespace {

template <typename T>
uintptr_t Adresse(T* p) {
    return reinterpret_cast<uintptr_t>(p);
}

TEST(CustomerServices, EveryServiceIsDefined) {
    const uintptr_t services[] = {
        Adresse(&INIT_DEPART_DIRI), Adresse(&TEST_LOGIQUE_DIRI), Adresse(&AUXIL_DIRI_VUDI), Adresse(&TEST_DIRI),
        Adresse(&INIT_SIMUL_DIRI), Adresse(&INIT_ANNOT_DIRI), Adresse(&DEMARRE_ANNOT_DIRI),
        Adresse(&CALCUL_MESS_LOG), Adresse(&AFF_BORNE_HAUT_SUP_DIRI), Adresse(&STATUS_DIRI),
        Adresse(&INIT_VEZEZIVO), Adresse(&LOGIQUE_VEZEZIVO), Adresse(&TEST_VEZEZIVO), Adresse(&TACHE_DORIRE),
        Adresse(&SON_DORIRE),
        // globals
        Adresse(&DiriVudi), Adresse(&AffBorneDiri), Adresse(&MarqueurVideo),
    };
    for (uintptr_t a : services) EXPECT_NE(a, 0u);
}

}  // namespace
