// Fixture of the set-up repair, option, channel-set and value-text tests: the store fixture,
// one fast six-channel board, the paper geometry and colours of the start-up, a manual clock on
// a fixed date, and every option flag and board table restored after the test.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "store_fixture.h"

class SetupTest : public StoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the option flags, identity texts and board tables back as they were at SetUp (for
    // table tests whose rows must not see each other's flags).
    void RestaurerGlobales();

    // 2024-06-15 12:00:00 UTC, in microseconds.
    static constexpr int64_t kMaintenant = 1718452800LL * 1000000;

private:
    struct Copie {
        void* adresse;
        std::vector<uint8_t> octets;
    };
    std::vector<Copie> sauvegarde_;
    template <typename T>
    void Garder(T& v) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
        sauvegarde_.push_back({&v, std::vector<uint8_t>(p, p + sizeof v)});
    }
};
