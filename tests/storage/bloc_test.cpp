// Saved block definition: the packed input description of each input kind, and the recovery
// of a block's set-up, which gives every input kind back as it was (the packed three bits
// alone would turn resistance, Pt200 and Pt500 into other kinds).
#include <gtest/gtest.h>

#include "acquisition/board_tables.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "platform/calllog.h"
#include "storage/bloc.h"
#include "storage/lecture_rec.h"
#include "storage/entete.h"
#include "storage_fixture.h"

namespace {

class BlocTest : public StockageTest {
 protected:
    void TearDown() override {
        ConfigDunFichier = 0;
        TypeEntreeFichierCharge = nullptr;
        StockageTest::TearDown();
    }
};

struct CasEntree {
    const char* name;
    char type, option, couplage;  // option: PT100_123 or Thermocouple; couplage: Dc_Rms_DI or Compense
    unsigned typeMem, shunt, dcRms;
};

const CasEntree kCas[] = {
    {"voltage, RMS", cTension, 0, 1, 0, 0, 1},
    {"current shunt, derivative", cShunt, 0, 2, 1, 0, 2},
    {"Pt100 three wires", cPT100, 1, 0, 2, 1, 0},
    {"thermocouple K, compensated", cThermocouple, 4, 2, 3, 4, 2},
    {"frequency", cFrequence, 0, 0, 4, 0, 0},
    {"gauge", cJauge, 0, 0, 5, 0, 0},
    {"counter", cCompteur, 0, 0, 6, 0, 0},
    {"Pt1000 four wires", cPT1000, 2, 0, 7, 2, 0},
    {"resistance", cResistance, 0, 0, 0, 0, 0},
    {"PWM", cPWM, 0, 0, 4, 1, 0},
    {"Pt200", cPT200, 1, 0, 2, 1, 0},
    {"Pt500", cPT500, 0, 0, 3, 0, 0},
};

void Poser(int c, const CasEntree& k) {
    Config.TypeEntree[c] = k.type;
    if (k.type == cThermocouple) {
        Config.Thermocouple[c] = k.option;
        Config.Compense[c] = k.couplage;
    } else {
        Config.PT100_123[c] = k.option;
        Config.Dc_Rms_DI[c] = k.couplage;
    }
}

TEST_F(BlocTest, PackingFollowsTheTableAndKeepsTheTopBits) {
    int c = 0;
    for (const auto& k : kCas) {
        Poser(c, k);
        tTypeCompactMem w{0xC0F8};  // top bits set, a range index that must be cleared
        w = PACK_TYPE_ENTREE(w, c);
        EXPECT_EQ(w.Type_Mem(), k.typeMem) << k.name;
        EXPECT_EQ(w.Calibre_Mem(), 0) << k.name;
        EXPECT_EQ(w.Shunt_Therm_3fil(), k.shunt) << k.name;
        EXPECT_EQ(w.Dc_Rms_Comp(), k.dcRms) << k.name;
        EXPECT_EQ(w.Mot & 0xC000, 0xC000) << k.name;
        // The table's unpacking, and the full kind when it matches the packed bits.
        const int tableau = k.type == cPWM ? cPWM : static_cast<int>(k.typeMem);
        EXPECT_EQ(UNPACK_TYPE_ENTREE(w, -1), tableau) << k.name;
        EXPECT_EQ(UNPACK_TYPE_ENTREE(w, k.type), k.type) << k.name;
        ++c;
    }
    // A full kind whose low bits disagree with the packed word is not taken.
    tTypeCompactMem w{0};
    w.SetType_Mem(3);
    EXPECT_EQ(UNPACK_TYPE_ENTREE(w, cResistance), 3);
}

TEST_F(BlocTest, RecoveryGivesEveryInputKindBack) {
    Entree_Maximum = 72;
    int c = 0;
    for (const auto& k : kCas) {
        Poser(c, k);
        AJOUT_ONOFF(&Config.OnOffPap, c);
        Config.RangVoie[c] = 2.0f + c;
        Config.ZerPosVoie[c] = 0.5f * c;
        Config.PositionEcran[c] = static_cast<int8_t>(-c);
        ++c;
    }
    Config.OnOffPap.ValiditeFonction = 1;
    AJOUT_ONOFF(&Config.OnOffPap, 72);
    AJOUT_ONOFF(&Config.OnOffPap, 80);
    AJOUT_ONOFF(&Config.OnOffPap, 95);
    DecalCANDirect[3] = 321.0f;
    SAUVE_ENTETE();
    EXPECT_EQ(BlocCourant.DecalCAN[3], 321.0f);
    EXPECT_EQ(BlocCourant.SavTypCompactMem[10].Type_Mem(), 2u) << "Pt200 packed as tabled";

    // The user changes everything, then recovers the block.
    const tSauveDefBloc sauve = BlocCourant;
    for (int i = 0; i < c; ++i) {
        Config.TypeEntree[i] = cJauge;
        Config.PT100_123[i] = Config.Thermocouple[i] = Config.Compense[i] = Config.Dc_Rms_DI[i] = 0;
        Config.RangVoie[i] = 99.0f;
    }
    Config.NombreFonctionsActives = 0;
    ConfigDunFichier = 0;
    BlocCourant = sauve;
    APPLIQUE_BLOC_CONFIG();
    c = 0;
    for (const auto& k : kCas) {
        EXPECT_EQ(Config.TypeEntree[c], k.type) << k.name;
        if (k.type == cThermocouple) {
            EXPECT_EQ(Config.Thermocouple[c], k.option) << k.name;
            EXPECT_EQ(Config.Compense[c], k.couplage) << k.name;
        } else if (k.type == cPT100 || k.type == cPT1000 || k.type == cPT200 || k.type == cPT500) {
            EXPECT_EQ(Config.PT100_123[c], k.option) << k.name;
        } else if (k.type == cTension || k.type == cShunt) {
            EXPECT_EQ(Config.Dc_Rms_DI[c], k.couplage) << k.name;
        }
        EXPECT_EQ(Config.RangVoie[c], 2.0f + c) << k.name;
        ++c;
    }
    EXPECT_EQ(DecalCANMem[3], 321.0f);
    EXPECT_EQ(Config.NombreFonctionsActives, 3) << "function channels of the set";
    EXPECT_EQ(CALCUL_NOMBRE_FONCTIONS(&BlocCourant.OnOffREC), 3);
}

TEST_F(BlocTest, LoadedRecordingTakesTheKindsOfItsOwnSetUp) {
    AJOUT_ONOFF(&Config.OnOffPap, 0);
    AJOUT_ONOFF(&Config.OnOffPap, 1);
    Config.TypeEntree[0] = cPT500;
    Config.TypeEntree[1] = cResistance;
    SAUVE_ENTETE();
    const tSauveDefBloc sauve = BlocCourant;
    // The recording's own set-up image says Pt500 for input 0 and resistance for input 1.
    char types[72] = {};
    types[0] = cPT500;
    types[1] = cPT1000;  // low bits 7: not the packed 0, so the table's unpacking applies
    SavTypeEntreeMenu[0] = SavTypeEntreeMenu[1] = cTension;  // the memory block's differ
    Config.TypeEntree[0] = Config.TypeEntree[1] = cJauge;
    BlocCourant = sauve;
    ConfigDunFichier = 1;
    TypeEntreeFichierCharge = types;
    // The loaded header's channel settings are taken too: its first channel header names input 0.
    std::memset(&EnteteRECTotal, 0, sizeof EnteteRECTotal);
    EnteteRECTotal.Entete.OnOff = Config.OnOffPap;
    std::snprintf(EnteteRECTotal.Voie[0].NomVoie, sizeof EnteteRECTotal.Voie[0].NomVoie, "from the header");
    APPLIQUE_BLOC_CONFIG();
    EXPECT_STREQ(Config.NomVoie[0], "from the header");
    EXPECT_EQ(Config.TypeEntree[0], cPT500);
    EXPECT_EQ(Config.TypeEntree[1], cTension);
}

// The whole recovery, repair and re-application included, on the first board's first input:
// a three-wire Pt100 (on a twelve-channel board) and a PWM input (on a fast board) come back
// as themselves.
TEST_F(BlocTest, RecoveryThroughTheSetUpRepairKeepsPt100AndPwm) {
    const char carteAvant = PresenceCarte[0];
    const struct {
        char carte, type, option;
    } cases[] = {{cCarteLente, cPT100, 1}, {cCarteRapide, cPWM, 0}};
    for (const auto& c : cases) {
        PresenceCarte[0] = c.carte;
        std::memset(&Config.OnOffPap, 0, sizeof Config.OnOffPap);
        AJOUT_ONOFF(&Config.OnOffPap, 0);
        Config.TypeEntree[0] = c.type;
        Config.PT100_123[0] = c.option;
        SAUVE_ENTETE();
        const tSauveDefBloc sauve = BlocCourant;
        Config.TypeEntree[0] = cTension;
        Config.PT100_123[0] = 0;
        BlocCourant = sauve;
        RECUP_ENTETE_TOT();
        EXPECT_EQ(Config.TypeEntree[0], c.type) << int(c.type);
        EXPECT_EQ(Config.PT100_123[0], c.option) << int(c.type);
    }
    PresenceCarte[0] = carteAvant;
}

}  // namespace
