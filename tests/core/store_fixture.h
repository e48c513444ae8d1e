// Fixture of the configuration-store tests: a temporary root, the store emptied before and
// after each test (nothing mapped, records zero, no fault rules, file-system flush off).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/temproot.h"

class StoreTest : public TempRootTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static void ResetStore();
    // Whole file (system path under the root); empty when missing.
    std::vector<uint8_t> Lire(const std::string& systemPath);
    bool Existe(const std::string& systemPath);
    void Ecrire(const std::string& systemPath, const std::vector<uint8_t>& bytes);
    // A valid 74,600-byte .cnf: a set-up image of this layout with VersCnf `vers`, then the
    // script block filled with `scriptByte`.
    static std::vector<uint8_t> FichierCnf(char vers, uint8_t scriptByte);
};
