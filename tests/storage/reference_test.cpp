// Reference curve: the text format and its error codes, the table fill from a text and from a
// recording (paging, empty columns, interpolation), the memory block numbering, what the chart
// is to draw, and the remembered path (/root/reference written and read in-process).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/etat_partage.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "display/bornes.h"
#include "display/tabcyc.h"
#include "power/epa_tables.h"
#include "enreg_fixture.h"
#include "storage/entete.h"
#include "storage/gabarit.h"
#include "storage/reference.h"
#include "ui/fenetres.h"
#include "ui/zones.h"

namespace {

class ReferenceTest : public StockageTest {
 protected:
    void SetUp() override {
        StockageTest::SetUp();
        std::filesystem::create_directories(host("/var/ftp/HD"));
        std::filesystem::create_directories(host("/cle"));
        std::filesystem::create_directories(host("/root"));
        Gabarit_On = AffGabarit = AffReference = 0;
        DemandeReference = 0;
        ModeFichierRef = 0;
        ModeRecuperationFichierREC = 0;
        NumeroLigneMax = 0;
        VraiLongueurCyc = 1000;
        PositionTempsDepart = 0;
        for (int c = 0; c < 96; ++c) {
            MinVoie[c] = 0;
            MaxVoie[c] = 10;
        }
    }
    void TearDown() override {
        FICHIER_REFERENC_FAUX();
        ModeRecuperationFichierREC = 0;
        StockageTest::TearDown();
    }
    // Parses a text as a reference file; the code.
    char Texte(const std::string& t) {
        FILE* f = fmemopen(const_cast<char*>(t.data()), t.size(), "rb");
        const char code = LIRE_REFERENCE_TEXTE(f);
        std::fclose(f);
        return code;
    }
};

TEST_F(ReferenceTest, TextFormatCodesAndLineNumbers) {
    std::string longue = "2";
    for (int i = 0; i < 20; ++i) longue += ";1";
    std::string dixneuf = "0";
    for (int i = 0; i < 19; ++i) dixneuf += ";1";
    std::string trop;
    for (int i = 0; i < 10000; ++i) trop += std::to_string(i) + " 1\n";
    struct Cas {
        const char* nom;
        std::string texte;
        char code;
        const char* message;
    } cas[] = {
        {"commas and semicolons", "t;v0;v1\n0,5;1,25;2\n1,5;3;4\n", 0, ""},
        {"a date with slashes ends the line", "12/05/2026;1;2\n0;1\n1;2\n", 0, ""},
        {"19 values", dixneuf + "\n" + dixneuf + "\n", 0, ""},
        {"20 values on data line 3", "0;1\n1;1\n" + longue + "\n3;1\n", 5, "ligne trop longue:3"},
        {"not a number", "0;1\n1;x2\n", 4, "ligne fausse:2"},
        {"decreasing time", "0;1\n2;1\n1;1\n", 2, "Date fausse:3"},
        {"one data line", "t;v\n0;1\n", 6, "Fichier Vide"},
        {"empty", "", 6, "Fichier Vide"},
        {"10000 data lines", trop, 3, "Trop De ligne"},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(Texte(c.texte), c.code) << c.nom;
        char m[64];
        TEXTE_ERREUR_REFERENCE(c.code, m, sizeof m);
        EXPECT_STREQ(m, c.message) << c.nom;
    }
    // Values of the first edge case: 0.5 s then 1.25 and 2.
    ASSERT_EQ(Texte("t;v0;v1\n0,5;1,25;2\n1,5;3;4\n"), 0);
    EXPECT_EQ(NumeroLigneMax, 1);
    EXPECT_FLOAT_EQ(ValeurReferenceTexte[0][0], 500000.0f);
    EXPECT_FLOAT_EQ(ValeurReferenceTexte[0][1], 1.25f);
    EXPECT_FLOAT_EQ(ValeurReferenceTexte[0][2], 2.0f);
    // A very long line and a huge number do not overrun or overflow.
    EXPECT_EQ(Texte("0;1\n" + std::string(1 << 20, '7') + ";1\n"), 0);
    EXPECT_TRUE(std::isfinite(ValeurReferenceTexte[1][0]));
}

TEST_F(ReferenceTest, TextColumnsHoldTheRowBeforeAndInterpolateWhenAsked) {
    // Times 0, 1, 2 s; channel 0: 0, 4, 8; channel 1: 10, 10, 10.
    ASSERT_EQ(Texte("0;0;10\n1;4;10\n2;8;10\n"), 0);
    BDT_Curseur = 250000;   // 0.25 s per column
    ConfBase.DecalageRef = 0;
    struct Cas {
        char interpolation;
        int colonne;
        uint16_t c0;
    } cas[] = {
        {0, 0, 0},                        // the first time, no row before: row 0
        {0, 2, 0},                        // 0.5 s holds row 0
        {0, 4, 0},                        // 1 s equals row 1's time: the row before
        {0, 5, 26214},                    // 1.25 s holds row 1 (4 of 10)
        {1, 2, 13107},                    // 0.5 s halfway between 0 and 4
        {1, 6, 39321},                    // 1.5 s halfway between 4 and 8
    };
    for (const Cas& c : cas) {
        Config.ExtrapolationReference = c.interpolation;
        CALCUL_REF_FICHIER_TEXTE();
        EXPECT_NEAR(TabCycRef[c.colonne][0], c.c0, 1) << int(c.interpolation) << " " << c.colonne;
    }
    // After the last time, and every channel the file does not give: nothing.
    EXPECT_EQ(TabCycRef[9][0], 65535);
    EXPECT_EQ(TabCycRef[2][2], 65535);
    EXPECT_EQ(TabCycRef[2][40], 65535);
    // A channel with no span draws nothing; the time shift moves the columns.
    Config.ExtrapolationReference = 0;
    MaxVoie[1] = MinVoie[1] = 5;
    CALCUL_REF_FICHIER_TEXTE();
    EXPECT_EQ(TabCycRef[2][1], 65535);
    ConfBase.DecalageRef = -500000;   // -0.5 s: column 1 is before the first time
    CALCUL_REF_FICHIER_TEXTE();
    EXPECT_EQ(TabCycRef[1][0], 65535);
    EXPECT_NEAR(TabCycRef[4][0], 0, 1);
    ConfBase.DecalageRef = 0;
}

TEST_F(ReferenceTest, MemoryBlockNumberAndBank) {
    struct Cas {
        int bloc, derniere, enCours;
        char tour;
        int eBloc, eVrai;
    } cas[] = {
        {0, 3, 0, 0, 1, 0},
        {2, 3, 0, 0, 2, 1},
        {9, 3, 0, 0, 4, 3},
        {1, 3, 1, 1, 1, 2},   // wrapped: the oldest bank follows the one being written
        {4, 3, 1, 1, 4, 1},
        {2, 7, 6, 1, 2, 0},
    };
    for (const Cas& c : cas) {
        BlocRef = static_cast<char>(c.bloc);
        DerniereBanque = static_cast<uint8_t>(c.derniere);
        BanqueEnCours = static_cast<uint8_t>(c.enCours);
        TourCompletDesBanques = c.tour;
        TEST_BLOC_REFERENCE();
        EXPECT_EQ(BlocRef, c.eBloc) << c.bloc;
        EXPECT_EQ(VraiBlocRef, c.eVrai) << c.bloc << " wrapped " << int(c.tour);
    }
}

TEST_F(ReferenceTest, WhatTheChartDraws) {
    const std::string fichier = "/var/ftp/HD/B.rec";
    ASSERT_TRUE(WriteHostFile(host(fichier.c_str()), "x"));
    ASSERT_TRUE(ECRIRE_NOM_FIC_REFERENCE(fichier.c_str()));
    struct Cas {
        const char* nom;
        char gabarit, fichier, demande, modeRef, demandeBase;
        uint8_t derniere;
        char eRef, eGab;
    } cas[] = {
        {"template in force", 1, 0, 0, 0, 0, 0, 0, 1},
        {"memory block", 0, 0, 1, 0, 0, 1, 1, 0},
        {"memory, one block only", 0, 0, 1, 0, 0, 0, 0, 0},
        {"memory, not asked", 0, 0, 0, 0, 0, 3, 0, 0},
        {"file review with a file reference", 0, 1, 0, 1, 1, 0, 1, 0},
        {"file review, not asked", 0, 1, 0, 1, 0, 0, 0, 0},
        {"file review, no file mode", 0, 1, 0, 0, 1, 0, 0, 0},
    };
    for (const Cas& c : cas) {
        Gabarit_On = c.gabarit;
        AffGabarit = 0;
        AffReference = 0;
        ModeRecuperationFichierREC = c.fichier;
        DemandeReference = c.demande;
        ModeFichierRef = c.modeRef;
        ConfBase.DemandeReference = c.demandeBase;
        DerniereBanque = c.derniere;
        OUVRIR_REFERENCE();
        EXPECT_EQ(AffReference, c.eRef) << c.nom;
        EXPECT_EQ(AffGabarit, c.eGab) << c.nom;
    }
    EXPECT_STREQ(NomFicReference, "B");
    EXPECT_EQ(ReferenceTexte, 0);
}

TEST_F(ReferenceTest, RememberedPathIsOneLineAndBadNamesGiveNoReference) {
    ASSERT_TRUE(WriteHostFile(host("/var/ftp/HD/a b;rm -rf x.csv"), "0;1\n1;2\n"));
    ASSERT_TRUE(ECRIRE_NOM_FIC_REFERENCE("/var/ftp/HD/a b;rm -rf x.csv"));
    EXPECT_EQ(ReadHostFile(host(cFichierNomReference)), "/var/ftp/HD/a b;rm -rf x.csv\n");
    EXPECT_TRUE(RECUP_NOM_FIC_REFERENCE());
    EXPECT_EQ(ReferenceTexte, 1);
    EXPECT_STREQ(NomFicReference, "a b;rm -rf x");
    // A folder, a missing file, an unknown kind: "?" and no reference.
    std::filesystem::create_directories(host("/var/ftp/HD/D.rec"));
    ASSERT_TRUE(WriteHostFile(host("/var/ftp/HD/p.bmp"), "x"));
    for (const char* p : {"/var/ftp/HD/D.rec", "/var/ftp/HD/none.rec", "/var/ftp/HD/p.bmp"}) {
        ASSERT_TRUE(ECRIRE_NOM_FIC_REFERENCE(p));
        EXPECT_FALSE(RECUP_NOM_FIC_REFERENCE()) << p;
        EXPECT_STREQ(NomFicReference, "?") << p;
    }
    // A path longer than the line keeps its first 199 characters.
    const std::string longue = "/var/ftp/HD/" + std::string(300, 'n') + ".rec";
    ASSERT_TRUE(ECRIRE_NOM_FIC_REFERENCE(longue.c_str()));
    EXPECT_EQ(ReadHostFile(host(cFichierNomReference)), longue.substr(0, 199) + "\n");
}

TEST_F(ReferenceTest, TextChosenOnTheKeyIsCopiedAndABadOneForgotten) {
    ASSERT_TRUE(WriteHostFile(host("/cle/r.csv"), "t;v0;v1\n0;1;2\n1;3;4\n"));
    std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "/cle/r.csv");
    ModeRecuperationFichierREC = 1;
    ModeFichierRef = 1;
    ConfBase.DemandeReference = 1;
    CHOIX_REFERENCE_TEXTE();
    EXPECT_EQ(ReadHostFile(host("/var/ftp/HD/r.csv")), "t;v0;v1\n0;1;2\n1;3;4\n");
    EXPECT_EQ(ReadHostFile(host(cFichierNomReference)), "/var/ftp/HD/r.csv\n");
    EXPECT_EQ(AffReference, 1);
    EXPECT_EQ(NumeroLigneMax, 1);
    // No shell line was used for the copy or the name.
    EXPECT_EQ(ReadHostFile(host("/var/log/commands.log")), "");

    ASSERT_TRUE(WriteHostFile(host("/var/ftp/HD/bad.csv"), "0;1\n1;1\n2;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1\n"));
    std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "/var/ftp/HD/bad.csv");
    CHOIX_REFERENCE_TEXTE();
    EXPECT_EQ(AffReference, 0);
    EXPECT_FALSE(HostFileExists(host(cFichierNomReference)));
    EXPECT_NE(std::string(DERNIER_MESSAGE_RETOUR()).find("ligne trop longue:3"), std::string::npos);
}

TEST_F(ReferenceTest, RecordingReferencePagesAndFillsColumns) {
    // A recording of channels 0 and 1, 40000 rows: channel 0 = row number & 0xFFFF, channel 1 = 7.
    std::memset(&BlocCourant, 0, sizeof BlocCourant);
    AJOUT_ONOFF(&BlocCourant.OnOffREC, 0);
    AJOUT_ONOFF(&BlocCourant.OnOffREC, 1);
    BlocCourant.SauveEchant = 100;
    Config.OnOffPap = BlocCourant.OnOffREC;
    std::vector<char> entete(cTailleMaxEntete);
    const int32_t l = CALCUL_ENTETE_TOTAL(entete.data(), 0, 0);
    std::string data(entete.data(), static_cast<size_t>(l));
    for (int r = 0; r < 40000; ++r) {
        const uint16_t w[2] = {static_cast<uint16_t>(r), 7};
        data.append(reinterpret_cast<const char*>(w), sizeof w);
    }
    ASSERT_TRUE(WriteHostFile(host("/var/ftp/HD/R.rec"), data));
    ASSERT_TRUE(ECRIRE_NOM_FIC_REFERENCE("/var/ftp/HD/R.rec"));
    ModeRecuperationFichierREC = 1;
    ModeFichierRef = 1;
    ConfBase.DemandeReference = 1;
    OUVRIR_REFERENCE();
    ASSERT_EQ(AffReference, 1);
    ASSERT_EQ(TEST_FICHIER_REFERENCE(), 0);
    EXPECT_EQ(Nb_VoieRef_Enreg, 2);
    EXPECT_FLOAT_EQ(TempsRefTotal, 4000000.0f);
    // Words across a page boundary.
    EXPECT_EQ(RECUP_VAL_REFERENCE(2 * 8191), 8191);
    EXPECT_EQ(RECUP_VAL_REFERENCE(2 * 8192), 8192);
    EXPECT_EQ(RECUP_VAL_REFERENCE(2 * 8192 + 1), 7);
    EXPECT_EQ(RECUP_VAL_REFERENCE(2 * 30000), 30000);
    // 1 ms per column: column i shows row 10 i.
    BDT_Curseur = 1000;
    Config.ExtrapolationReference = 0;
    CALCUL_REF_FICHIER();
    EXPECT_EQ(TabCycRef[0][0], 0);
    EXPECT_EQ(TabCycRef[123][0], 1230);
    EXPECT_EQ(TabCycRef[123][1], 7);
    EXPECT_EQ(TabCycRef[123][2], 65535);
    // Columns after the recording's end are empty.
    BDT_Curseur = 10000;
    CALCUL_REF_FICHIER();
    EXPECT_EQ(TabCycRef[300][0], 30000);
    EXPECT_EQ(TabCycRef[500][0], 65535);
    EXPECT_EQ(TabCycRef[500][1], 65535);

    // A recording of only a header cannot be used.
    ASSERT_TRUE(WriteHostFile(host("/var/ftp/HD/H.rec"), std::string(entete.data(), static_cast<size_t>(l))));
    ASSERT_TRUE(ECRIRE_NOM_FIC_REFERENCE("/var/ftp/HD/H.rec"));
    OUVRIR_REFERENCE();
    EXPECT_EQ(TEST_FICHIER_REFERENCE(), 7);
    EXPECT_EQ(StatusFloppy, 1);
    EXPECT_FALSE(HostFileExists(host(cFichierNomReference)));
}

// A power-analysis recording as a reference: its rows hold one word per parameter; the curves are
// the inputs of its plain-input parameters, each read from its parameter's word.
TEST_F(ReferenceTest, PowerAnalysisRecordingGivesItsInputsTheWordsOfTheirParameters) {
    Config.Valid_Epa_1000 = 1;
    std::memset(&BlocEPACourant, 0, sizeof BlocEPACourant);
    BlocEPACourant.NombreParametres = 3;
    BlocEPACourant.Param[0].BitValeur_Mem = 7 | (4u << 10);   // input 4
    BlocEPACourant.Param[1].BitValeur_Mem = 3 | (6u << 10);   // a computed parameter
    BlocEPACourant.Param[2].BitValeur_Mem = 7 | (9u << 10);   // input 9
    std::memset(&BlocCourant, 0, sizeof BlocCourant);
    for (int p = 0; p < 3; ++p) AJOUT_ONOFF(&BlocCourant.OnOffREC, p);
    BlocCourant.SauveEchant = 100;
    std::vector<char> entete(cTailleMaxEntete);
    const int32_t l = CALCUL_ENTETE_TOTAL(entete.data(), 0, 0);
    ASSERT_EQ(entete[19], 'E');
    std::string data(entete.data(), static_cast<size_t>(l));
    for (int r = 0; r < 1000; ++r) {
        const uint16_t w[3] = {100, 200, 300};
        data.append(reinterpret_cast<const char*>(w), sizeof w);
    }
    ASSERT_TRUE(WriteHostFile(host("/var/ftp/HD/P.Rec"), data));
    ASSERT_TRUE(ECRIRE_NOM_FIC_REFERENCE("/var/ftp/HD/P.Rec"));
    ModeRecuperationFichierREC = 1;
    ModeFichierRef = 1;
    ConfBase.DemandeReference = 1;
    OUVRIR_REFERENCE();
    ASSERT_EQ(TEST_FICHIER_REFERENCE(), 0);
    EXPECT_EQ(Nb_VoieRef_Enreg, 3);
    EXPECT_FLOAT_EQ(TempsRefTotal, 100000.0f);
    for (int c : {4, 9}) EXPECT_TRUE(TST_B_ONOFF(OnOffReference, c)) << c;
    for (int c : {0, 1, 2, 6}) EXPECT_FALSE(TST_B_ONOFF(OnOffReference, c)) << c;
    BDT_Curseur = 1000;
    Config.ExtrapolationReference = 0;
    CALCUL_REF_FICHIER();
    EXPECT_EQ(TabCycRef[5][4], 100);
    EXPECT_EQ(TabCycRef[5][9], 300);
    for (int c : {0, 1, 2, 6}) EXPECT_EQ(TabCycRef[5][c], 65535) << c;
    Config.Valid_Epa_1000 = 0;
}

}  // namespace
