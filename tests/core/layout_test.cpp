// Set-up image layout: members written through the records land at their file offsets,
// little-endian; the power-analysis descriptor word packs its fields at fixed bits.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "core/config_store.h"
#include "core/type.h"
#include "store_fixture.h"

namespace {

struct Attendu {
    const char* quoi;
    size_t offset;
    std::vector<uint8_t> octets;
};

void Verifier(const std::vector<uint8_t>& file, const std::vector<Attendu>& table) {
    for (const Attendu& a : table) {
        ASSERT_LE(a.offset + a.octets.size(), file.size()) << a.quoi;
        std::vector<uint8_t> lu(file.begin() + a.offset, file.begin() + a.offset + a.octets.size());
        EXPECT_EQ(lu, a.octets) << a.quoi << " at " << a.offset;
    }
}

using LayoutTest = StoreTest;

TEST_F(LayoutTest, MembersReachTheirFileOffsetsLittleEndian) {
    RECUP_CONF_TOTAL();
    std::strcpy(Config.NomAppareil, "VKR7395");
    Config.CouleurVoie[0] = 0x11223344;
    Config.CouleurVoie[95] = -2;
    Config.VitessePrinc = c200mmSec_mot;
    Config.ZudaziDiri.PWM_SENT.SENT_SeuilTrigger = 0x0102030405060708LL;
    Config.ZudaziDiri.PWM_SENT.SENT_Vitesse = 1;
    Config.NombreFonctionsActives = 7;
    Config.ModeVisuLCD = cVisuFFT;
    Config.FinConfig = 'Z';
    ConfBase.AcquisTrans = cAcqTransApres2iemeDecl;
    ConfBase.BlocageClavier = MOT_VALIDE;
    ConfBase.TempsLumiere = 9;
    std::strcpy(ConfBase.NomfichierPNG, "PNG0001");
    SAUVE_GLOBAL();
    ConfBase.ValidNomConfigCourante = MOT_VALIDE;   // after the Config change cleared it
    SAUVE_GLOBAL();

    const std::vector<uint8_t> conf = Lire(M_Config);
    ASSERT_EQ(conf.size(), 17000u);
    Verifier(conf, {
        {"TypeCnf", 0, {0x21, 0x00}},
        {"VersCnf", 2, {0x06}},
        {"NomAppareil", 3, {'V', 'K', 'R', '7', '3', '9', '5', 0}},
        {"CouleurVoie[0]", 4184, {0x44, 0x33, 0x22, 0x11}},
        {"CouleurVoie[95]", 4184 + 95 * 4, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"VitessePrinc", 10480, {18, 0, 0, 0}},
        {"SENT_SeuilTrigger", 15832 + 8, {8, 7, 6, 5, 4, 3, 2, 1}},
        {"SENT_Vitesse", 15832 + 17, {1}},
        {"NombreFonctionsActives", 16214, {7}},
        {"ModeVisuLCD", 16992, {3, 0, 0, 0}},
        {"FinConfig", 16996, {'Z'}},
    });
    const std::vector<uint8_t> base = Lire(M_ConfBase);
    ASSERT_EQ(base.size(), 1140u);
    Verifier(base, {
        {"DebConfbase", 0, {'F'}},
        {"AcquisTrans", 4, {4, 0, 0, 0}},
        {"BlocageClavier", 16, {0x34, 0x12}},
        {"ValidNomConfigCourante", 24, {0x34, 0x12}},
        {"TempsLumiere", 688, {9}},
        {"NomfichierPNG", 1109, {'P', 'N', 'G', '0', '0', '0', '1', 0}},
    });
}

TEST(ParamEPA, FieldsPackIntoFixedBitsOfTheWord) {
    struct Champ {
        const char* nom;
        void (t_ParamEPA::*set)(uint32_t);
        uint32_t (t_ParamEPA::*get)() const;
        unsigned shift, width;
    };
    const Champ champs[] = {
        {"GrandeurEPA", &t_ParamEPA::SetGrandeurEPA, &t_ParamEPA::GrandeurEPA, 0, 4},
        {"TypeEPA", &t_ParamEPA::SetTypeEPA, &t_ParamEPA::TypeEPA, 4, 4},
        {"VoieEPA", &t_ParamEPA::SetVoieEPA, &t_ParamEPA::VoieEPA, 8, 2},
        {"EntreeEPASup", &t_ParamEPA::SetEntreeEPASup, &t_ParamEPA::EntreeEPASup, 10, 7},
        {"Reseau_12", &t_ParamEPA::SetReseau_12, &t_ParamEPA::Reseau_12, 17, 2},
        {"NumHarm", &t_ParamEPA::SetNumHarm, &t_ParamEPA::NumHarm, 19, 6},
        {"VoieHarm", &t_ParamEPA::SetVoieHarm, &t_ParamEPA::VoieHarm, 25, 3},
        {"Voiecos2", &t_ParamEPA::SetVoiecos2, &t_ParamEPA::Voiecos2, 28, 3},
        {"ChgUnite", &t_ParamEPA::SetChgUnite, &t_ParamEPA::ChgUnite, 31, 1},
    };
    for (const Champ& c : champs) {
        const uint32_t max = (1u << c.width) - 1u;
        t_ParamEPA p{0};
        (p.*c.set)(max);
        EXPECT_EQ(p.Mot, max << c.shift) << c.nom;
        EXPECT_EQ((p.*c.get)(), max) << c.nom;
        // A value wider than the field is cut to it and leaves the neighbours alone.
        t_ParamEPA q{0xFFFFFFFFu};
        (q.*c.set)(max + 1);
        EXPECT_EQ(q.Mot, ~(max << c.shift)) << c.nom;
    }
}

}  // namespace
