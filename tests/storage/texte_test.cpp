// Text export: a three-row file composed with the header, time, value and logic-bit writers,
// compared byte for byte and read back by tests/storage/txt_reader.py (csv module) in both
// separator and decimal-mark settings; dates across midnight, month ends and the year end; the
// first row of a save from memory placed on the same row as the binary header's trigger.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "display/memoire_fenetre.h"
#include "remote/services.h"
#include "storage/entete.h"
#include "storage/texte_export.h"
#include "storage_fixture.h"

namespace {

class TexteTest : public StockageTest {
 protected:
    void SetUp() override {
        StockageTest::SetUp();
        Valid_Millisec = 0;
        Config.ModeAcqui = 1;
        AJOUT_ONOFF(&Config.OnOffPap, 0);
        AJOUT_ONOFF(&Config.OnOffPap, 5);
        Config.OnOffPap.VarVoieSup = 1;
        Config.OnOffPap.Nb_Voie_logique = 8;
        for (int i = 0; i < 32; ++i) std::snprintf(Config.NomVoieLog[i], 21, "Vlog  %d", i + 1);
        std::snprintf(Config.NomVoie[0], 27, "  name0 ");
        std::snprintf(Config.NomVoie[5], 27, "name5");
        std::memset(&BlocCourant, 0, sizeof BlocCourant);
        BlocCourant.OnOffREC = Config.OnOffPap;
        BlocCourant.SauveEchant = 200.0f;
        BlocCourant.SauveDate = Date(24, 2, 15, 10, 22, 33);
        // Channel 0: a code of 12,500 reads 12.5; channel 5: 12.5 milli.
        for (int c : {0, 5}) {
            MinVoie[c] = 0.0f;
            MaxVoie[c] = c == 0 ? 65.536f : 0.065536f;
            CoefGainMem[c] = c == 0 ? 0.001f : 0.000001f;
            DecalCANMem[c] = 0.0f;
            ExpoFormatage[c] = c == 0 ? 0 : -1;
            PositionPointFormatage[c] = 1;
            VraiFormatISO[c] = cFormatNormal;
        }
    }
    void TearDown() override {
        ConfEnSup.DelimiteurCSV = 0;
        ConfEnSup.FormatNombre = 0;
        StockageTest::TearDown();
    }
    static tDate Date(int a, int m, int j, int h, int mn, int s) {
        tDate d{};
        d.Annee = static_cast<char>(a);
        d.Mois = static_cast<char>(m);
        d.Jour = static_cast<char>(j);
        d.Heure = static_cast<char>(h);
        d.Minute = static_cast<char>(mn);
        d.Seconde = static_cast<char>(s);
        return d;
    }
    // Header and rows written through the file writer; the file's bytes.
    std::string Exporter(const char* nom, int rows, char relatif = 0) {
        std::vector<char> entete(cTailleMaxEntete);
        const int32_t l = ENTETE_TEXTE(entete.data(), relatif);
        std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive,
                      "/var/ftp/HD/%s", nom);
        EXPECT_EQ(creatnew_Floppy(NomFichierCourantAvecDrive, 0, &FichierREC), 0);
        StatusFloppy = cStatusOK;
        ECRIRE_FLOPPY(entete.data(), l);
        for (int r = 0; r < rows; ++r) {
            char ligne[cLongLigneTexte] = "";
            TEXTE_ECHANT(ligne);
            TabFileTexte[0] = static_cast<uint16_t>(12500 + 1000 * r);
            TabFileTexte[5] = 12500;
            CALCUL_FILE_TEXTE(ligne);
            CALCUL_BITS_LOGIQUES(ligne, static_cast<uint16_t>(0x05 << r), VarVoieSupFichier);
            FIN_DE_LIGNE(ligne);
            ECRIRE_FLOPPY(ligne, static_cast<long>(std::strlen(ligne)));
        }
        CLOSE_FLOPPY(&FichierREC);
        return ReadHostFile(host(NomFichierCourantAvecDrive));
    }
};

TEST_F(TexteTest, SemicolonAndDecimalCommaFileReadsBack) {
    ConfEnSup.DelimiteurCSV = 1;
    ConfEnSup.FormatNombre = 0;
    const std::string data = Exporter("EXPORT01.txt", 3);
    const std::string attendu =
        "Trigger:;15/03/2024 10:22:33\r\n"
        " (200\xB5s) \r\n"
        "Dating:;name0;name5;Vlog  1;Vlog  2;Vlog  3;Vlog  4;Vlog  5;Vlog  6;Vlog  7;Vlog  8;\r\n"
        "0,000000;12,5;12,5E-3;1;0;1;0;0;0;0;0;\r\n"
        "0,000200;13,5;12,5E-3;0;1;0;1;0;0;0;0;\r\n"
        "0,000400;14,5;12,5E-3;0;0;1;0;1;0;0;0;\r\n";
    EXPECT_EQ(data, attendu);

    std::string out;
    const std::string chemin = Quote(host(NomFichierCourantAvecDrive));
    EXPECT_EQ(Python("txt_reader.py", chemin + " --sep semicolon --decimal comma", &out), 0) << out;
    EXPECT_TRUE(Ligne(out, "names=name0|name5|Vlog  1|Vlog  2|Vlog  3|Vlog  4|Vlog  5|Vlog  6|Vlog  7|Vlog  8")) << out;
    EXPECT_TRUE(Ligne(out, "row[1].time=0.0002")) << out;
    EXPECT_TRUE(Ligne(out, "row[2].values=14.5|0.0125|0.0|0.0|1.0|0.0|1.0|0.0|0.0|0.0")) << out;
    // Read with the other settings, the same file is refused.
    EXPECT_EQ(Python("txt_reader.py", chemin + " --sep tab --decimal comma", &out), 1) << out;
}

TEST_F(TexteTest, TabAndDecimalPointFileReadsBack) {
    ConfEnSup.DelimiteurCSV = 0;
    ConfEnSup.FormatNombre = 1;
    const std::string data = Exporter("EXPORT02.txt", 3);
    EXPECT_NE(data.find("0.000200\t13.5\t12.5E-3\t0\t1\t0\t1\t0\t0\t0\t0\t\r\n"), std::string::npos) << data;
    std::string out;
    const std::string chemin = Quote(host(NomFichierCourantAvecDrive));
    EXPECT_EQ(Python("txt_reader.py", chemin + " --sep tab --decimal point", &out), 0) << out;
    EXPECT_TRUE(Ligne(out, "row[0].values=12.5|0.0125|1.0|0.0|1.0|0.0|0.0|0.0|0.0|0.0")) << out;
    EXPECT_EQ(Python("txt_reader.py", chemin + " --sep tab --decimal comma", &out), 1) << out;
}

TEST_F(TexteTest, ValueFieldsTurnPrefixesIntoExponents) {
    ConfEnSup.DelimiteurCSV = 1;
    ConfEnSup.FormatNombre = 0;
    std::memset(&OnOffFichier, 0, sizeof OnOffFichier);
    AJOUT_ONOFF(&OnOffFichier, 0);
    const struct {
        signed char expo;
        const char* field;
    } cases[] = {{0, "12,5;"}, {-1, "12,5E-3;"}, {1, "12,5E+3;"}, {2, "12,5E+6;"}, {-2, "12,5\xB5;"}};
    for (const auto& c : cases) {
        ExpoFormatage[0] = c.expo;
        const double echelle = c.expo == 0 ? 1 : std::pow(1000.0, c.expo);
        MaxVoie[0] = static_cast<float>(65.536 * echelle);
        CoefGainMem[0] = static_cast<float>(0.001 * echelle);
        TabFileTexte[0] = 12500;
        char ligne[cLongLigneTexte] = "";
        CALCUL_FILE_TEXTE(ligne);
        EXPECT_STREQ(ligne, c.field) << int(c.expo);
    }
    // Out of range codes: the sign of the range goes, the value stays.
    ExpoFormatage[0] = 0;
    MaxVoie[0] = 65.536f;
    CoefGainMem[0] = 0.001f;
    TabFileTexte[0] = 65535;
    char ligne[cLongLigneTexte] = "";
    CALCUL_FILE_TEXTE(ligne);
    EXPECT_STREQ(ligne, "65,5;");
}

// A save keeps the value fields it formatted by channel and code: with the cache on, every row
// equals the row formatted afresh, through repeated codes, the range ends, a field too long to
// keep, a channel's scale changed between rows and the decimal mark changed between rows.
TEST_F(TexteTest, KeptValueFieldsEqualFreshOnes) {
    ConfEnSup.DelimiteurCSV = 1;
    std::memset(&OnOffFichier, 0, sizeof OnOffFichier);
    AJOUT_ONOFF(&OnOffFichier, 0);
    AJOUT_ONOFF(&OnOffFichier, 5);
    struct Pas {
        uint16_t code0, code5;
        signed char expo0;   // channel 0's exponent from this row on
        char point0;         // channel 0's decimals
        char format;         // decimal mark
    };
    const Pas pas[] = {
        {12500, 12500, 0, 1, 0}, {12500, 12500, 0, 1, 0}, {13000, 12500, 0, 1, 0}, {65535, 0, 0, 1, 0},
        {65535, 0, 0, 1, 0},     {12500, 13000, 0, 9, 0}, {12500, 13000, 0, 9, 0}, {12500, 13000, 1, 9, 0},
        {12500, 12500, 1, 1, 0}, {12500, 12500, 1, 1, 1}, {13000, 12500, 1, 1, 1}, {12500, 12500, 0, 1, 1},
    };
    const auto lignes = [&](bool cache) {
        std::vector<std::string> v;
        MaxVoie[0] = 65536.0f;   // 12,500 reads 12500 with 1 to 9 decimals: 7 to 15 characters
        CoefGainMem[0] = 1.0f;
        CACHE_CHAMPS_TEXTE(cache);
        for (const Pas& p : pas) {
            ExpoFormatage[0] = p.expo0;
            PositionPointFormatage[0] = p.point0;
            ConfEnSup.FormatNombre = p.format;
            TabFileTexte[0] = p.code0;
            TabFileTexte[5] = p.code5;
            char ligne[cLongLigneTexte] = "";
            NbEchantFileTxt = 1;
            TEXTE_ECHANT(ligne);
            CALCUL_FILE_TEXTE(ligne);
            v.push_back(ligne);
        }
        CACHE_CHAMPS_TEXTE(false);
        return v;
    };
    const std::vector<std::string> frais = lignes(false);
    const std::vector<std::string> gardes = lignes(true);
    ASSERT_EQ(frais.size(), gardes.size());
    for (size_t i = 0; i < frais.size(); ++i) EXPECT_EQ(gardes[i], frais[i]) << "row " << i;
    // The table's cases are what they say: a long field, a scale change, a mark change.
    EXPECT_EQ(frais[5], "0,000200;12500,000000000;13,0E-3;");
    EXPECT_EQ(frais[7], "0,000200;12,500000000E+3;13,0E-3;");
    EXPECT_EQ(frais[9], "0.000200;12.5E+3;12.5E-3;");
}

// Seconds of the time field, "%-6lf" of the row's time: whole microseconds up to a thousand
// hours and beyond, negative times, a fractional period, and the decimal comma.
TEST_F(TexteTest, TimeFieldInSeconds) {
    ConfEnSup.DelimiteurCSV = 1;
    const struct {
        float periode;
        int64_t ligne;
        char format;
        const char* champ;
    } cases[] = {
        {200.0f, -1500, 1, "-0.300000;"},
        {200.0f, 0, 1, "0.000000;"},
        {200.0f, 7, 0, "0,001400;"},
        {1.0f, 123456789, 1, "123.456789;"},
        {3.6e9f, 1000, 1, "3600000.000000;"},
        {3.6e9f, 2000000, 1, "7200000000.000000;"},   // 7.2e15 us: past the exact whole-microsecond form
        {0.0f, -5, 1, "-0.000000;"},
        {0.5f, 3, 1, "0.000002;"},                    // 1.5 us
    };
    for (const auto& c : cases) {
        ConfEnSup.FormatNombre = c.format;
        BlocCourant.SauveEchant = c.periode;
        NbEchantFileTxt = c.ligne;
        char ligne[cLongLigneTexte] = "";
        TEXTE_ECHANT(ligne);
        EXPECT_STREQ(ligne, c.champ) << c.periode << " x " << c.ligne;
        EXPECT_EQ(NbEchantFileTxt, c.ligne + 1);
    }
}

TEST_F(TexteTest, DatesCrossMidnightMonthEndsAndTheYearEnd) {
    const struct {
        tDate from;
        double us;
        tDate to;
    } cases[] = {
        {Date(24, 1, 28, 23, 59, 59), 1e6, Date(24, 1, 29, 0, 0, 0)},
        {Date(23, 1, 28, 23, 59, 59), 1e6, Date(23, 2, 1, 0, 0, 0)},
        {Date(24, 11, 31, 23, 59, 59), 1e6, Date(25, 0, 1, 0, 0, 0)},
        {Date(24, 2, 1, 0, 0, 0), -1e6, Date(24, 1, 29, 23, 59, 59)},
        {Date(24, 2, 1, 0, 0, 0), -0.5e6, Date(24, 1, 29, 23, 59, 59)},
        {Date(24, 5, 30, 12, 0, 0), 0.5e6, Date(24, 5, 30, 12, 0, 0)},
        {Date(0, 0, 1, 0, 0, 0), 366.0 * 86400e6, Date(1, 0, 1, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        const tDate d = AddTimeTotDate(c.from, c.us);
        EXPECT_EQ(std::memcmp(&d, &c.to, 6), 0)
            << int(d.Annee) << "-" << int(d.Mois) << "-" << int(d.Jour) << " " << int(d.Heure)
            << ":" << int(d.Minute) << ":" << int(d.Seconde) << " from " << c.us;
    }

    // Rows of half a second across the leap day's midnight, in date form.
    ConfEnSup.DelimiteurCSV = 1;
    Config.FormatDateHeureOuMilliSecondesCSV = 1;
    BlocCourant.SauveDate = Date(24, 1, 28, 23, 59, 59);
    BlocCourant.SauveEchant = 500000.0f;
    const std::string data = Exporter("DATES001.txt", 3);
    EXPECT_NE(data.find("\r\n28/02/2024 23:59:59;"), std::string::npos) << data;
    EXPECT_NE(data.find("\r\n29/02/2024 00:00:00;"), std::string::npos) << data;
    std::string out;
    EXPECT_EQ(Python("txt_reader.py", Quote(host(NomFichierCourantAvecDrive)) +
                                          " --sep semicolon --decimal comma --dates", &out), 0)
        << out;
    EXPECT_TRUE(Ligne(out, "row[2].time=29/02/2024 00:00:00")) << out;
}

// A save relative to the window: the trigger row 100 of the block lies inside a window that
// starts at row 50; the text's first row is at -50 samples, the header's trigger at row 50.
TEST_F(TexteTest, SaveFromMemoryPutsTheTriggerOnTheSameRowInBothFormats) {
    Nb_Voie_Enreg = 3;
    BlocCourant.PositionTrigger = 3 * 100;
    Longueur_Acquisition = 1000;
    Origine_Fenetre = 0.05 * cMaxFenetre;
    ConfEnSup.DelimiteurCSV = 1;
    const std::string data = Exporter("FENETRE1.txt", 1, 1);
    EXPECT_NE(data.find("\r\n-0,010000;"), std::string::npos) << data;
    std::vector<char> buf(cTailleMaxEntete);
    AppelFileTexte = 0;
    CALCUL_ENTETE_TOTAL(buf.data(), 1, 0);
    t_Entete_REC7381 h;
    std::memcpy(&h, buf.data(), sizeof h);
    EXPECT_EQ(h.PositionTrigger, 50);
    Origine_Fenetre = 0;
    Nb_Voie_Enreg = 1;
}

}  // namespace
