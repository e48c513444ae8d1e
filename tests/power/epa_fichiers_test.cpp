// Text files of the power analysis: the analysis log (header, rows, harmonic cells, decimal
// comma, recreation), its copy to the USB key, and the harmonic file of a recording with its
// period and its name.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/date_heure.h"
#include "epa_fixture.h"
#include "platform/sysio.h"
#include "remote/services.h"
#include "storage/services.h"
#include "ui/fenetres.h"
#include "ui/sound.h"

namespace {

std::vector<std::string> Lignes(const std::string& s) {
    std::vector<std::string> out;
    size_t debut = 0;
    for (size_t p; (p = s.find("\r\n", debut)) != std::string::npos; debut = p + 2) out.push_back(s.substr(debut, p - debut));
    return out;
}

std::vector<std::string> Cellules(const std::string& ligne) {
    std::vector<std::string> out;
    std::string c;
    std::istringstream in(ligne);
    while (std::getline(in, c, '\t')) out.push_back(c);
    return out;
}

class EpaFichiers : public EpaBench {
protected:
    void SetUp() override {
        EpaBench::SetUp();
        std::filesystem::create_directories(host("/var/ftp/HD"));
        std::filesystem::create_directories(host("/cle"));
        ConfEnSup.FormatNombre = 1;
        Configurer(2, 0, 0);
        // Two parameters: U1 rms and the total power factor.
        Config.C.SavNbParametres = 2;
        BitValeur[0].Mot = 0;
        t_ParamEPA fp{0};
        fp.SetGrandeurEPA(4);
        fp.SetVoieEPA(3);
        BitValeur[1] = fp;
        INIT_GLOBAL();
        ValRMSEPA_New[0] = static_cast<uint16_t>(std::lround(231.24 / CoefEPA[0][0]));
        FactPuissance_FP[3] = 0.998f;
        DateTR.tmTR = {};
        DateTR.tmTR.tm_year = 126;
        DateTR.tmTR.tm_mon = 11;
        DateTR.tmTR.tm_mday = 12;
        DateTR.tmTR.tm_hour = 17;
        DateTR.tmTR.tm_min = 5;
        DateTR.tmTR.tm_sec = 9;
    }
    void TearDown() override {
        FIN_FIC_HARMONIQUE();
        ClearFaultRules();
        PresenceCLEUSB = 0;
        ConfEnSup.FormatNombre = 0;
        EpaBench::TearDown();
    }
    std::string Log() { return ReadHostFile(host("/var/ftp/HD/RT_Analyse.txt")); }
};

TEST_F(EpaFichiers, LogHeaderAndRows) {
    ECR_FILE_EPA();
    ECR_FILE_EPA();
    const auto l = Lignes(Log());
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], "Date" + std::string(30, ' ') + "\tU1rms\tPFT\t");
    const auto c = Cellules(l[1]);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_NE(c[0].find("17:05:09"), std::string::npos) << c[0];
    EXPECT_EQ(c[1], " 231.2 V");
    EXPECT_EQ(c[2], " 0.998");
    EXPECT_EQ(l[1].back(), '\t');
    EXPECT_EQ(TypeSon.load(), 7);
    // Deleted: the next row recreates it with its header.
    EFFACE_FILE_EPA();
    EXPECT_FALSE(HostFileExists(host("/var/ftp/HD/RT_Analyse.txt")));
    ECR_FILE_EPA();
    EXPECT_EQ(Lignes(Log()).size(), 2u);
    // RESET starts afresh.
    RESET_FILE_EPA();
    EXPECT_EQ(Lignes(Log()).size(), 1u);
}

TEST_F(EpaFichiers, HarmonicCellsWithTheDecimalComma) {
    Config.ValidFichierHamonique = 1;
    ConfEnSup.FormatNombre = 0;
    TabHarmoniqueFFT[0 * 50 + 2] = 32;   // 3.2 % of harmonic 3 on U1
    ECR_FILE_EPA();
    const auto l = Lignes(Log());
    ASSERT_EQ(l.size(), 2u);
    const auto entete = Cellules(l[0]);
    // Date, 2 parameters, then 6 inputs x 50.
    ASSERT_EQ(entete.size(), 1u + 2u + 300u);
    EXPECT_EQ(entete[3], "U1fund");
    EXPECT_EQ(entete[4], "U1H02");
    EXPECT_EQ(entete[3 + 49], "U1H50");
    EXPECT_EQ(entete[3 + 50], "I1fund");
    const auto c = Cellules(l[1]);
    ASSERT_EQ(c.size(), entete.size());
    EXPECT_EQ(c[1], " 231.2 V");   // parameter cells keep the point
    EXPECT_EQ(c[3 + 2], " 3,2");
    EXPECT_EQ(c[3 + 3], " 0,0");
}

TEST_F(EpaFichiers, CopyToTheKey) {
    PresenceCLEUSB = 1;
    ECR_FILE_EPA();
    COPIER_FILE_EPA();
    EXPECT_EQ(ReadHostFile(host("/cle/RT_Analyse.txt")), Log());
    EXPECT_NE(std::string(DERNIER_MESSAGE_RETOUR()).find("Ecriture OK"), std::string::npos);
    // A key that refuses the file: the error box, not the success text.
    ReadHostFile(host("/cle/RT_Analyse.txt"));
    AddFaultRule("/cle/RT_Analyse.txt", FaultOp::Create, EROFS);
    EFFACER_MESSAGES_RETOUR();
    COPIER_FILE_EPA();
    EXPECT_EQ(std::string(DERNIER_MESSAGE_RETOUR()).find("Ecriture OK"), std::string::npos);
}

TEST_F(EpaFichiers, HarmonicFileOfARecording) {
    Config.ValidFichierHamonique = 1;
    Config.VitesseText = c1sec;
    std::filesystem::create_directories(host("/var/ftp/HD/a.b"));
    std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "/var/ftp/HD/a.b/essai.rec");
    APPEL_FIC_HARMONIQUE();
    // One line at once, then one every 200 ticks of 5 ms (one second).
    int ticks = 0;
    for (int t = 1; t <= 400; ++t) {
        TRANS_FICHIER_HARM();
        ++ticks;
    }
    FIN_FIC_HARMONIQUE();
    const auto l = Lignes(ReadHostFile(host("/var/ftp/HD/a.b/essai_h.txt")));
    ASSERT_EQ(l.size(), 1u + 3u);
    EXPECT_EQ(Cellules(l[0])[0], "Harm." + std::string(26, ' '));
    EXPECT_EQ(Cellules(l[0]).size(), 1u + 300u);
    EXPECT_NE(l[1].find("17:05:09"), std::string::npos);
    EXPECT_NE(l[2].find("17:05:10"), std::string::npos);
    EXPECT_NE(l[3].find("17:05:11"), std::string::npos);
    EXPECT_EQ(Cellules(l[1]).size(), 1u + 300u);
    // Half a second: one line every 100 ticks, line k stamped start + k x 0.5 s in whole seconds.
    Config.VitesseText = c500msec;
    std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "/var/ftp/HD/a.b/demi.rec");
    APPEL_FIC_HARMONIQUE();
    for (int t = 1; t <= 500; ++t) TRANS_FICHIER_HARM();
    FIN_FIC_HARMONIQUE();
    const auto d = Lignes(ReadHostFile(host("/var/ftp/HD/a.b/demi_h.txt")));
    ASSERT_EQ(d.size(), 1u + 6u);
    const char* const attendu[6] = {"17:05:09", "17:05:09", "17:05:10", "17:05:10", "17:05:11", "17:05:11"};
    for (int k = 0; k < 6; ++k) EXPECT_NE(d[1 + k].find(attendu[k]), std::string::npos) << k << ": " << d[1 + k];
    // No extension in the file name (the dot of the folder does not count): no file.
    std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "/var/ftp/HD/a.b/sans");
    APPEL_FIC_HARMONIQUE();
    EXPECT_EQ(FichierHarmEnCours.load(), 0);
    EXPECT_FALSE(HostFileExists(host("/var/ftp/HD/a_h.txt")));
}

}  // namespace
