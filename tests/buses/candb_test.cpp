// Signal table of a loaded CAN database: rows, refusals, the filter, channel assignment and the
// transfer into the decoded channel and its instrument channel.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "acquisition/board_tables.h"
#include "buses/candb.h"
#include "buses/dbc.h"
#include "buses/services.h"
#include "canlin_fixture.h"
#include "core/varconf.h"

namespace {

// Loads a CAN database into the global signal table and follows rows as they are given a channel
// and a bus, through to the decoded channel record and the instrument settings. Charge puts a file
// in the test root and loads it, Ligne finds a row by name and Assigne runs the two assignment
// calls that complete a transfer. Ligne gives full-table indexes while the read and assignment
// calls count within the filtered list, so the two agree only when no filter hides rows. Table and
// filter are globals, so teardown resets both before the base fixture goes down.
class CandbTest : public CanLinTest {
 protected:
    void SetUp() override {
        CanLinTest::SetUp();
        PresenceCarte[2] = cCarteCANLIN;   // bus board after two six-channel boards: channel 12
        Charge("vehicle.dbc");
    }
    void TearDown() override {
        libereCandb();
        FiltreCandb = filtrecandb{};
        CanLinTest::TearDown();
    }
    // The fixture text is copied into the test root because lectcandb takes a path relative to it:
    // the file written at root() + "/v.dbc" is loaded as "/v.dbc". A failed ASSERT here ends only
    // this helper, not the test that called it.
    void Charge(const std::string& fixture) {
        std::ifstream f(std::string(VKR_SOURCE_DIR) + "/tests/buses/dbc/" + fixture, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        WriteHostFile(root() + "/v.dbc", ss.str());
        testing::internal::CaptureStderr();
        ASSERT_TRUE(lectcandb("/v.dbc"));
        testing::internal::GetCapturedStderr();
    }
    // Full-table index of the signal of that name.
    int Ligne(const char* nom) const {
        for (int i = 0; i < ncandb; ++i)
            if (std::strcmp(ptfirstcandb[i].dataname, nom) == 0) return i;
        // Assigne tests for -1, but the tests that index ptfirstcandb directly with this result
        // need the name to be in the loaded file.
        return -1;
    }
    // Both calls are needed: a freshly loaded row has neither a channel nor a bus. The bus counts
    // from 0, so bus 1 is read back as canvoie2.
    void Assigne(const char* nom, int voie, int bus = 0) {
        const int i = Ligne(nom);
        ASSERT_GE(i, 0) << nom;
        modifVoieconvertiTrameCandb(i, voie);
        modifEntrecanTrameCandb(i, bus);
    }
    // A null name leaves its criterion off, so Filtre(nullptr, "Speed") selects on signal names
    // alone. With actif false the names are still filled in but the filter as a whole is off.
    void Filtre(const char* message, const char* signal = nullptr, bool actif = true) {
        filtrecandb f{};
        f.filtreActiver = actif;
        f.filtreNodenameActiver = message != nullptr;
        f.filtreDatanameActiver = signal != nullptr;
        if (message) std::strcpy(f.filtreNodenameCandb, message);
        if (signal) std::strcpy(f.filtreDatanameCandb, signal);
        activeFiltrecandb(&f);
    }
};

TEST_F(CandbTest, RowsFromTheFile) {
    ASSERT_EQ(ncandb, 19);
    const datacandb& gear = ptfirstcandb[Ligne("Gear")];
    // 2566834709 is 0x98FECA15; bit 31 marks a 29-bit identifier in a .dbc file, and the mask
    // leaves 0x18FECA15.
    EXPECT_EQ(gear.IDCAN, 2566834709u & 0x1FFFFFFFu);   // extended flag cleared
    EXPECT_STREQ(gear.nodename, "GearboxExt");
    const datacandb& torque = ptfirstcandb[Ligne("Torque")];
    EXPECT_EQ(torque.typdonnee, Signed);
    EXPECT_EQ(torque.endian, littleendian);
    EXPECT_EQ(torque.datalenght, 12);
    EXPECT_EQ(torque.starbit, 24);
    EXPECT_STREQ(torque.unit, "Nm");
    // 18 and 2 mean unassigned: each is one past the last valid value, channels being 0 to 17 and
    // buses 0 to 1.
    EXPECT_EQ(torque.voieconverti, 18);
    EXPECT_EQ(torque.voieentrecan, 2);
    EXPECT_TRUE(torque.vraicandb);
    EXPECT_EQ(ptfirstcandb[Ligne("WheelSpeedFL")].endian, bigendian);
    EXPECT_STREQ(ptfirstcandb[Ligne("EngineRunning")].unit, "");

    // Rows the decoded channels cannot carry, with their reason.
    const struct { const char* nom; refuscandb refus; } refus[] = {
        {"Odometer", refusLongueur},         {"Voltage", refusMultiplexe}, {"Current", refusMultiplexe},
        {"BrakePressure", refusOrdreOctets}, {"Page", refusAucun},         {"Level", refusAucun},
        {"Decel", refusAucun},               {"EngineSpeed", refusAucun},
    };
    // Byte order alone is no ground for refusal: Level and Decel are big-endian and still give
    // refusAucun.
    for (const auto& r : refus) EXPECT_EQ(ptfirstcandb[Ligne(r.nom)].refus, r.refus) << r.nom;

    // A refused row is not transferred even with a channel and a bus.
    const voieavisualiser avant = ConfigCANLIN.VisuVoieCan;
    Assigne("Voltage", 0);
    // The whole record is compared, so a write to a channel other than 0 would show too.
    EXPECT_EQ(std::memcmp(&avant, &ConfigCANLIN.VisuVoieCan, sizeof avant), 0);

    // Rows past the end read as blank rows.
    datacandb d[2];
    // Two rows are asked for from the last one: with 19 rows, index 18 exists and index 19 does
    // not.
    lectTrameCandb(d, ncandb - 1, 2);
    EXPECT_TRUE(d[0].vraicandb);
    EXPECT_FALSE(d[1].vraicandb);
    EXPECT_EQ(d[1].voieconverti, 18);
    EXPECT_EQ(d[1].voieentrecan, 2);
}

TEST_F(CandbTest, TransferWritesTheDecodedAndInstrumentChannels) {
    struct Cas {
        const char* nom;
        int voie;
        // A big-endian signal is given in the file by its most significant bit, while the decoded
        // channel takes the least significant one. 16 bits from 7 cover 7..0 then 15..8 and end at
        // 8; 12 bits from 39 cover 39..32 then 47..44 and end at 44; 7 bits from 30 end at 24.
        uint16_t start;
        // zero is the low end of the physical range and range is its span, not its top. Torque,
        // signed on 12 bits with factor 0.5, runs from -2048 * 0.5 = -1024 to 2047 * 0.5 = 1023.5,
        // a span of 2047.5.
        float a, b, zero, range;
    };
    const Cas cas[] = {
        {"WheelSpeedFL", 0, 8, 0.01f, 0, 0, 250},        // big-endian 16 bits at 7
        {"Decel", 1, 44, 0.01f, 0, -20.48f, 40.95f},     // big-endian 12 bits at 39, signed
        {"Level", 2, 24, 1, 0, 0, 127},                  // big-endian 7 bits at 30
        {"Torque", 3, 24, 0.5f, 0, -1024, 2047.5f},
        {"CoolantTemp", 5, 16, 1, -40, -40, 255},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Assigne(c.nom, c.voie, 1);
        const voieavisualiser& v = ConfigCANLIN.VisuVoieCan;
        const datacandb& d = ptfirstcandb[Ligne(c.nom)];
        EXPECT_EQ(v.StartBit[c.voie], c.start);
        EXPECT_EQ(v.Datalength[c.voie], d.datalenght);
        EXPECT_EQ(v.ID_Can[c.voie], d.IDCAN);
        EXPECT_EQ(v.CANVoie1_2[c.voie], canvoie2);
        EXPECT_EQ(v.typedonnee1[c.voie], d.typdonnee);
        EXPECT_EQ(v.endianness1[c.voie], d.endian);
        // Config is indexed by instrument channel and VisuVoieCan by decoded channel, hence the
        // two indexes below.
        const int ch = 12 + c.voie;
        EXPECT_STREQ(Config.NomVoie[ch], c.nom);
        EXPECT_STREQ(v.namevoie[c.voie], c.nom);
        EXPECT_EQ(Config.TypeFonction[ch], 2);
        EXPECT_FLOAT_EQ(Config.CoeffFoncA[ch], c.a);
        EXPECT_FLOAT_EQ(Config.CoeffFoncB[ch], c.b);
        EXPECT_FLOAT_EQ(Config.ZerPosVoie[ch], c.zero);
        EXPECT_FLOAT_EQ(Config.RangVoie[ch], c.range);
        EXPECT_EQ(Config.PositionEcran[ch], -100);
        EXPECT_STREQ(Config.UnitFonc[ch], "");
        int bits = 0;
        // Sign and width are asked for by instrument channel, so this also checks the way back
        // from channel 12 + voie to the decoded one.
        EXPECT_EQ(SIGNAL_BUS_SIGNE(static_cast<char>(ch), &bits), d.typdonnee == Signed);
        EXPECT_EQ(bits, d.datalenght);
    }
    // [0|0]: the name and the decoded channel are written, the scaling is left as it was.
    const int oil = 12 + 4;
    // Each value differs from what a scaled transfer writes (type 2, position -100, empty unit),
    // so a field overwritten by mistake is caught.
    Config.TypeFonction[oil] = 0;
    Config.CoeffFoncA[oil] = 3;
    Config.CoeffFoncB[oil] = 4;
    Config.RangVoie[oil] = 5;
    Config.ZerPosVoie[oil] = 6;
    Config.PositionEcran[oil] = 7;
    std::snprintf(Config.UnitFonc[oil], sizeof Config.UnitFonc[oil], "bar");
    Assigne("OilTemp", 4, 1);
    EXPECT_STREQ(Config.NomVoie[oil], "OilTemp");
    EXPECT_EQ(ConfigCANLIN.VisuVoieCan.Datalength[4], 8);
    EXPECT_EQ(Config.TypeFonction[oil], 0);
    EXPECT_FLOAT_EQ(Config.CoeffFoncA[oil], 3);
    EXPECT_FLOAT_EQ(Config.CoeffFoncB[oil], 4);
    EXPECT_FLOAT_EQ(Config.RangVoie[oil], 5);
    EXPECT_FLOAT_EQ(Config.ZerPosVoie[oil], 6);
    EXPECT_EQ(Config.PositionEcran[oil], 7);
    EXPECT_STREQ(Config.UnitFonc[oil], "bar");
    // Factor 1 and offset 0 over [0|4095]: coefficient 1 and offset 0.
    Charge("endian_sign.dbc");
    // Decoded channel 6 lands on instrument channel 12 + 6 = 18; the 18 below is that index, not
    // the unassigned mark.
    Assigne("LeU12", 6);
    EXPECT_FLOAT_EQ(Config.CoeffFoncA[18], 1.0f);
    EXPECT_FLOAT_EQ(Config.CoeffFoncB[18], 0.0f);
    EXPECT_FLOAT_EQ(Config.RangVoie[18], 4095.0f);
}

// The link is held twice: voieconverti in the row, and tabvoieconvertie from channel to row with
// -1 for a free channel. Both sides must change together.
TEST_F(CandbTest, AssignmentKeepsOneRowPerChannel) {
    const int a = Ligne("EngineSpeed"), b = Ligne("Throttle");
    modifVoieconvertiTrameCandb(a, 3);
    EXPECT_EQ(tabvoieconvertie[3], a);
    // Channel 3 already belongs to row a: the last assignment wins and a falls back to 18.
    modifVoieconvertiTrameCandb(b, 3);
    EXPECT_EQ(ptfirstcandb[a].voieconverti, 18);
    EXPECT_EQ(ptfirstcandb[b].voieconverti, 3);
    EXPECT_EQ(tabvoieconvertie[3], b);
    // Moving the row to another channel frees the first one.
    modifVoieconvertiTrameCandb(b, 5);
    EXPECT_EQ(tabvoieconvertie[3], -1);
    EXPECT_EQ(tabvoieconvertie[5], b);
    // Unassigning leaves the decoded channel as it was.
    modifEntrecanTrameCandb(b, 0);
    const voieavisualiser avant = ConfigCANLIN.VisuVoieCan;
    modifVoieconvertiTrameCandb(b, 18);
    EXPECT_EQ(tabvoieconvertie[5], -1);
    EXPECT_EQ(std::memcmp(&avant, &ConfigCANLIN.VisuVoieCan, sizeof avant), 0);
    // Out-of-range rows and channels change nothing.
    modifVoieconvertiTrameCandb(ncandb, 1);
    // 18 is accepted as "unassigned", so 19 is the first channel refused; ncandb above is likewise
    // the first row past the end.
    modifVoieconvertiTrameCandb(a, 19);
    modifEntrecanTrameCandb(-1, 0);
    EXPECT_EQ(ptfirstcandb[a].voieconverti, 18);
}

TEST_F(CandbTest, FilteredListStandsForTheFullTable) {
    Filtre("Brake");
    // An ASSERT, because the buffer below holds exactly five rows.
    ASSERT_EQ(lectNcandb(), 5);
    datacandb d[5];
    lectTrameCandb(d, 0, 5);
    EXPECT_STREQ(d[2].dataname, "Decel");
    // Index 2 is the place of Decel in the filtered list; the write has to reach its row in the
    // full table, wherever that is.
    modifVoieconvertiTrameCandb(2, 4);
    modifEntrecanTrameCandb(2, 0);
    EXPECT_EQ(ptfirstcandb[Ligne("Decel")].voieconverti, 4);
    EXPECT_EQ(ptfirstcandb[Ligne("Decel")].voieentrecan, 0);
    lectTrameCandb(d, 2, 1);
    EXPECT_EQ(d[0].voieconverti, 4);
    EXPECT_EQ(ConfigCANLIN.VisuVoieCan.StartBit[4], 44);

    // Only assigned rows, within a name.
    filtrecandb f{};
    f.filtreActiver = f.filtreVoieattribueActiver = true;
    activeFiltrecandb(&f);
    // Decel is the only row given a channel since the load.
    ASSERT_EQ(lectNcandb(), 1);
    lectTrameCandb(d, 0, 1);
    EXPECT_STREQ(d[0].dataname, "Decel");

    // A load keeps the filter in force; a filter matching nothing shows an empty list.
    Filtre(nullptr, "Speed");
    EXPECT_EQ(lectNcandb(), 3);
    // Reloading also drops the channel 4 given to Decel, which the loop over the full table below
    // depends on.
    Charge("vehicle.dbc");
    EXPECT_TRUE(FiltreCandb.filtreActiver);
    EXPECT_EQ(lectNcandb(), 3);
    Filtre("Nothing");
    EXPECT_EQ(lectNcandb(), 0);
    lectTrameCandb(d, 0, 1);
    EXPECT_FALSE(d[0].vraicandb);
    modifVoieconvertiTrameCandb(0, 1);   // no row: nothing happens
    for (int i = 0; i < ncandb; ++i) EXPECT_EQ(ptfirstcandb[i].voieconverti, 18);
    // The name that matches nothing is still set, but with the filter switched off all rows are
    // listed again.
    Filtre("Nothing", nullptr, false);
    EXPECT_EQ(lectNcandb(), ncandb);
}

TEST_F(CandbTest, FailedLoadKeepsTheTable) {
    WriteHostFile(root() + "/bad.dbc", "VERSION \"\"\nNS_ :\nBS_: 1\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(lectcandb("/bad.dbc"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(RapportDbc.etat, rapportDbcSyntaxe);
    // Lines count from 1, and symbole holds the text at which reading stopped: the 1 after "BS_:".
    EXPECT_EQ(RapportDbc.ligne, 3);
    EXPECT_STREQ(RapportDbc.symbole, "1");
    EXPECT_EQ(ncandb, 19);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(lectcandb("/none.dbc"));
    testing::internal::GetCapturedStderr();
    // A missing file is reported as a failure to open, distinct from a syntax error, and the 19
    // rows survive both.
    EXPECT_EQ(RapportDbc.etat, rapportDbcOuverture);
    EXPECT_EQ(ncandb, 19);
}

}  // namespace
