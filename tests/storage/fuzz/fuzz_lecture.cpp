// Fuzz of the recording reader: sound recordings (plain and secured) mutated at random (bytes of
// the header and channel headers, header fields set to extreme values, files cut short or
// lengthened) are opened as a load and as a summary, in both acquisition modes; a sound opening
// holds its trigger within its rows or a memory bank's and is then read at its first and last
// sample and at its trigger. Each opening ends with a known
// status, sizes inside the file, and no sanitizer report (the run stops at the first one).
// VKR_FUZZ_COUNT sets the number of files (default 1000), VKR_FUZZ_SEED the seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "storage/enreg_fixture.h"
#include "storage/services.h"
#include "support/fuzz.h"

namespace {

class LectureFuzz : public EnregTest {
 protected:
    void TearDown() override {
        Config.Valid_Epa_1000 = 0;
        EnregTest::TearDown();
    }
};

template <class T>
void Poser(std::string* d, size_t offset, T v) {
    if (offset + sizeof v <= d->size()) std::memcpy(&(*d)[offset], &v, sizeof v);
}

TEST_F(LectureFuzz, MutatedRecordingsOpenWithAKnownStatusAndReadInsideTheFile) {
    const std::string sain = ReadHostFile(Enregistrer("SAIN0001.rec", 3000));
    ASSERT_EQ(CHANGER_CRYPTAGE(), 0);
    const std::string secure = ReadHostFile(host(NomFichierCourantAvecDrive));
    const std::vector<std::string> graines = {sain, secure};
    const int32_t let = Entete(sain).LongueurEnteteTotal;
    // Header fields as the layout puts them: identification, version, kind, sample period,
    // bytes of the channel set, annotation table, header length, date, checksum of a secured
    // file, scripts' place and sum, trigger position.
    struct Champ {
        size_t offset;
        int taille;
    };
#define CHAMP(m) {offsetof(t_Entete_REC7381, m), static_cast<int>(sizeof(t_Entete_REC7381::m))}
    const Champ champs[] = {CHAMP(Identification), CHAMP(VersionREC), CHAMP(TypeAppareil), CHAMP(SauveEchant),
                            {24, 1}, {28, 1}, {32, 1}, {36, 1}, {40, 1}, {41, 1}, {42, 1}, {43, 1},
                            CHAMP(LongueurAnnotFinFichier), CHAMP(LongueurEnteteTotal), {52, 8}, CHAMP(Cryptage),
                            CHAMP(CheckSumCNFScript), CHAMP(PositionScripts), CHAMP(PositionTrigger)};
#undef CHAMP
    // Trigger rows far outside any file (no overflow of their offset in words) and at the edge of
    // a memory bank of 3-word rows.
    const int64_t extremes[] = {0, 1, -1, 2, 255, 32767, -32768, INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN,
                                let, let + 1, let - 1, 152, 74984, 0x7000000000000000LL, INT64_MAX / 3,
                                -(INT64_MAX / 3), int64_t{1} << 40, -(int64_t{1} << 40), 42666666, 42666667};
    const char* s = std::getenv("VKR_FUZZ_SEED");
    std::mt19937_64 alea(s != nullptr && *s != '\0' ? std::strtoull(s, nullptr, 10) : 7381);
    auto tirage = [&](uint64_t n) { return n == 0 ? 0 : alea() % n; };
    const long nombre = FuzzCount(1000);
    long sains = 0;
    for (long essai = 0; essai < nombre; ++essai) {
        std::string d = graines[tirage(graines.size())];
        const int mutations = 1 + static_cast<int>(tirage(4));
        for (int m = 0; m < mutations; ++m) {
            switch (tirage(6)) {
                case 0: {   // bytes of the header and channel headers
                    const size_t zone = std::min<size_t>(d.size(), static_cast<size_t>(let) + 64);
                    for (int k = 1 + static_cast<int>(tirage(8)); k > 0 && zone > 0; --k)
                        d[tirage(zone)] ^= static_cast<char>(1 + tirage(255));
                    break;
                }
                case 1:
                case 2: {   // a header field set to an extreme value
                    const Champ& c = champs[tirage(sizeof champs / sizeof champs[0])];
                    const int64_t v = tirage(4) == 0 ? static_cast<int64_t>(alea())
                                                     : extremes[tirage(sizeof extremes / sizeof extremes[0])];
                    if (c.taille == 1) Poser<int8_t>(&d, c.offset, static_cast<int8_t>(v));
                    else if (c.taille == 2) Poser<int16_t>(&d, c.offset, static_cast<int16_t>(v));
                    else if (c.taille == 4) Poser<int32_t>(&d, c.offset, static_cast<int32_t>(v));
                    else Poser<int64_t>(&d, c.offset, v);
                    break;
                }
                case 3: d.resize(tirage(d.size() + 1)); break;   // cut short
                case 4: {   // lengthened by random bytes (an annotation table, or rubbish)
                    const size_t n = tirage(3000);
                    for (size_t k = 0; k < n; ++k) d += static_cast<char>(alea());
                    break;
                }
                default: {   // a channel header replaced
                    if (d.size() < 80 + 72) break;
                    const size_t o = 80 + 72 * tirage((d.size() - 80) / 72 < 8 ? (d.size() - 80) / 72 : 8);
                    for (size_t k = 0; k < 72 && o + k < d.size(); ++k) d[o + k] = static_cast<char>(alea());
                }
            }
        }
        ASSERT_TRUE(WriteHostFile(host("/var/ftp/HD/FUZZ0001.rec"), d));
        std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "/var/ftp/HD/FUZZ0001.rec");
        Config.Valid_Epa_1000 = tirage(8) == 0 ? 1 : 0;
        const char charge = tirage(4) == 0 ? 0 : 1;
        OUVRIR_FICHIER_REC(charge);
        const int statut = StatusFloppy;
        ASSERT_TRUE(statut == 0 || statut == cStatusOK || statut == cStatusCryptage || statut == cStatusAutreMode ||
                    statut == cStatusEnteteInconnu)
            << "file " << essai << ": status " << statut;
        ASSERT_GE(LongueurFicRECUP, 0) << "file " << essai;
        ASSERT_LE(LongueurFicRECUP, static_cast<int64_t>(d.size())) << "file " << essai;
        if (statut == 0 && charge == 1 && HandleFicRECUP != 0) {
            ++sains;
            const int64_t mots = LongueurFicRECUP / 2;
            int64_t trigger = BlocCourant.PositionTrigger;
            // The trigger lies within the file's words or a memory bank's on either side.
            const int64_t etendue = std::max<int64_t>(mots, 128000000) + 97;
            ASSERT_LE(trigger, etendue) << "file " << essai;
            ASSERT_GE(trigger, -etendue) << "file " << essai;
            trigger = mots > 0 ? std::clamp<int64_t>(trigger, 0, mots - 1) : 0;
            for (const int64_t n : {int64_t{0}, mots - 1, trigger, mots / 2}) RECUP_VAL_FIC(std::max<int64_t>(n, 0));
        }
        if (HandleFicRECUP != 0) CLOSE_FLOPPY_SANS_SYNC(&HandleFicRECUP);
    }
    // The mutations leave enough sound files for the reading half of the run to count.
    EXPECT_GT(sains, nombre / 20);
    printf("%ld recordings, %ld opened sound and read\n", nombre, sains);
}

}  // namespace
