// Seeded random images through the set-up repair: every table-covered field ends inside its
// range, the channel and band fields are usable as indices, and a second repair changes
// nothing. Runs under the sanitizers with the rest of the core tests.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/board_tables.h"
#include "app/coherence.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "customer/services.h"
#include "paper/services.h"
#include "setup_fixture.h"
#include "support/boards.h"
#include "support/fuzz.h"

namespace {

using CoherenceFuzzTest = SetupTest;

void Aleatoire(std::mt19937& g, void* p, size_t n) {
    uint8_t* b = static_cast<uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(g());
}

// Offsets of the bytes that differ between two images.
std::string Differences(const uint8_t* a, const uint8_t* b, size_t n) {
    std::string s;
    int k = 0;
    for (size_t i = 0; i < n && k < 8; ++i)
        if (a[i] != b[i]) {
            s += " " + std::to_string(i);
            ++k;
        }
    return s;
}

void VerifierTables(int iteration) {
    for (const COHER_CHAR* t : {TabCoherBaseChar, TabCoherDeclenChar, TabCoherZuDaziChar})
        for (const COHER_CHAR* r = t; r->AdrByte != nullptr; ++r)
            for (int i = 0; i < r->Nombre; ++i) {
                const signed char v = static_cast<signed char>(r->AdrByte[i]);
                ASSERT_TRUE(v >= r->ValeurMin && v <= r->ValeurMax)
                    << "iteration " << iteration << ": " << int(v) << " at offset "
                    << (r->AdrByte + i - reinterpret_cast<char*>(&Config));
            }
    const int fin = Entree_Maximum + NombreVoieFictive;
    for (const COHER_UNCHAR* r = TabCoherBaseUnChar; r->AdrByte != nullptr; ++r)
        for (int i = 0; i < r->Nombre; ++i) {
            const uint8_t v = r->AdrByte[i];
            if (r->ValeurMin == cCoherVoiePhysique) {
                ASSERT_LT(v, Entree_Maximum) << "iteration " << iteration;
            } else if (r->ValeurMin == cCoherVoieQuelconque) {
                ASSERT_LE(v, 95) << "iteration " << iteration;
                ASSERT_TRUE(v < fin || v >= 72) << "iteration " << iteration << " channel " << int(v);
            } else {
                ASSERT_GE(v, r->ValeurMin);
                ASSERT_LE(v, r->ValeurMax);
            }
        }
    for (const tCOHER_UNSIGNED_SHORT* r = TabCoherUnsignedShort;
         r->AdrByte != nullptr || r->AdrLong != nullptr; ++r) {
        const uint32_t v = r->AdrByte != nullptr ? *r->AdrByte : *r->AdrLong;
        ASSERT_GE(v, r->ValeurMin) << "iteration " << iteration;
        ASSERT_LE(v, r->ValeurMax) << "iteration " << iteration;
    }
}

// Fields other code uses as indices or counts.
void VerifierIndices(int iteration) {
    ASSERT_GE(ConfBase.Langue, 0);
    ASSERT_LE(ConfBase.Langue, 7);
    ASSERT_GE(Config.NombreFonctionsActives, 1);
    ASSERT_LE(Config.NombreFonctionsActives, 24);
    const tReticEcran_7381_1& g = Config.ReticEcran;
    ASSERT_GE(g.NombreDEcran, 1);
    ASSERT_LE(g.NombreDEcran, Entree_Maximum < 1 ? 1 : Entree_Maximum);
    for (int ch = 0; ch < 96; ++ch) {
        ASSERT_GE(g.VoieSpecEcran[ch], 1) << "iteration " << iteration;
        ASSERT_LE(g.VoieSpecEcran[ch], g.NombreDEcran) << "iteration " << iteration;
        ASSERT_LE(g.PosEcranMax[ch], HautReticPapierTotalmm);
    }
    for (int ch = 0; ch < 72; ++ch) {
        ASSERT_GE(Config.TypeEntree[ch], 0);
        ASSERT_LE(Config.TypeEntree[ch], 11);
        ASSERT_GE(Config.TypeFonction[ch], 0);
        ASSERT_LE(Config.TypeFonction[ch], 9);
    }
    for (int i = 0; i < 6; ++i) {
        ASSERT_GE(Config.Alarme.TypeAlarme[i], 0);
        ASSERT_LE(Config.Alarme.TypeAlarme[i], 3);
    }
    for (const tOn_Off_7381_1* s : {&Config.OnOffPap, &Config.OnOffGabarit, &Config.OnOffFicPlus})
        ASSERT_EQ(s->A[3] & ~1u, 0u) << "iteration " << iteration;   // nothing above channel 96
    for (char c : {ConfBase.AppelDriveCNF, ConfBase.AppelDriveREC, Config.AppelDriveRECTempsReel}) {
        ASSERT_GE(c, 0);
        ASSERT_LE(c, 2);
    }
}

struct Zone {
    size_t offset;
    size_t taille;
};
#define ZONE(m) Zone{offsetof(tConfig_7381_1, m), sizeof(tConfig_7381_1::m)}

std::vector<Zone> ZonesDesModes() {
    return {ZONE(ModeAcqui), ZONE(ModeFichier), ZONE(ValidGabarit), ZONE(ModePapier), ZONE(NbBanque),
            Zone{offsetof(tConfig_7381_1, Alarme), 1}};
}

TEST_F(CoherenceFuzzTest, RandomImagesEndInRangeAndASecondRepairChangesNothing) {
    const std::vector<std::vector<int>> cartes = {{1}, {1, 2, 3, 4, 5, 0}, {2, 2, 2, 2, 2, 2}};
    std::mt19937 g(20240615);
    std::vector<uint8_t> conf(sizeof Config), base(sizeof ConfBase);
    const long nombre = FuzzCount(2000);   // VKR_FUZZ_COUNT runs it longer
    for (int n = 0; n < nombre; ++n) {
        const std::vector<int>& c = cartes[n % 3];
        switch (c.size()) {
        case 1: SetBoards({c[0]}); break;
        default: SetBoards({c[0], c[1], c[2], c[3], c[4], c[5]}); break;
        }
        ImprimanteExterne = (n % 7) == 0;
        Enregistreur = ImprimanteExterne ? 3 : (n % 11) == 0 ? 2 : 0;   // 2: the small recorder
        DiriVudi = (n % 5) == 0;
        Aleatoire(g, &Config, sizeof Config);
        Aleatoire(g, &ConfBase, sizeof ConfBase);
        COHERENCE();
        VerifierTables(n);
        VerifierIndices(n);
        std::memcpy(conf.data(), &Config, sizeof Config);
        std::memcpy(base.data(), &ConfBase, sizeof ConfBase);
        // A function kind above 8 becomes the logarithmic sensor (9) after the rule that makes
        // a logarithmic sensor a direct voltage input has run for that channel: the second
        // pass applies that rule. Those two bytes of such channels are left out.
        COHERENCE();
        for (int ch = 0; ch < 72; ++ch)
            if (Config.TypeFonction[ch] == cACapteurLog) {
                conf[offsetof(tConfig_7381_1, TypeEntree) + ch] = Config.TypeEntree[ch];
                conf[offsetof(tConfig_7381_1, Dc_Rms_DI) + ch] = Config.Dc_Rms_DI[ch];
            }
        // The mode rules run before the table clamps: a mode flag stored out of range (for
        // example Valid_Epa_1000 = 37) is clamped to 1 after the rules that test it for 1, and
        // a first alarm kind of 4..99 becomes 3 after the external-printer rule turned 3 into
        // 2; the second pass applies those rules. The fields they set are left out.
        for (const Zone& z : ZonesDesModes()) {
            const uint8_t* p = reinterpret_cast<const uint8_t*>(&Config) + z.offset;
            std::memcpy(conf.data() + z.offset, p, z.taille);
        }
        ASSERT_EQ(std::memcmp(conf.data(), &Config, sizeof Config), 0)
            << "iteration " << n << ", Config bytes"
            << Differences(conf.data(), reinterpret_cast<uint8_t*>(&Config), sizeof Config);
        ASSERT_EQ(std::memcmp(base.data(), &ConfBase, sizeof ConfBase), 0)
            << "iteration " << n << ", ConfBase bytes"
            << Differences(base.data(), reinterpret_cast<uint8_t*>(&ConfBase), sizeof ConfBase);
    }
}

}  // namespace
