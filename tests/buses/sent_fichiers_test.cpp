// SENT/PWM channel text files: names numbered after the existing files, the header lines, PWM and
// SENT lines with both separators and decimal marks, slow mode and its queue, refused folders.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "buses/sent.h"
#include "buses/services.h"
#include "core/option_vars.h"
#include "core/varconfbase.h"
#include "core/varconf.h"
#include "remote/services.h"
#include "platform/sysio.h"
#include "storage/enreg_direct.h"
#include "storage/media.h"
#include "support/temproot.h"

namespace {

class SentFichiers : public TempRootTest {
 protected:
    void SetUp() override {
        TempRootTest::SetUp();
        std::memset(&Config, 0, sizeof Config);
        Vorizivuzor = 1;
        INIT_VORIZIVUZOR();
        ALLOC_RINGS_SENT();
        ConfEnSup.DelimiteurCSV = 1;
        ConfEnSup.FormatNombre = 1;
        char d[cLongCheminTotal];
        CALCUL_DIRECTORY_TOTAL(d);
        dossier = d;
        mkdir(host(dossier.c_str()).c_str(), 0755);
    }
    void TearDown() override {
        FERMER_FICHIER_SENT();
        Vorizivuzor = 0;
        ClearFaultRules();
        TempRootTest::TearDown();
    }
    std::string Fichier(const std::string& nom) { return ReadHostFile(host((dossier + nom).c_str())); }
    std::vector<std::string> Lignes(const std::string& nom) {
        std::vector<std::string> out;
        const std::string t = Fichier(nom);
        size_t p = 0;
        for (size_t q; (q = t.find('\n', p)) != std::string::npos; p = q + 1) out.push_back(t.substr(p, q - p));
        return out;
    }
    // The opening of the files, then the fast thread's next read, which makes the reset it asks.
    static void Ouvrir() {
        OUVRIR_FIC_SENT();
        REMISE_A_ZERO_RAPIDE_SENT();
    }
    static void PosePWM(int c, float position, float f, float duty) {
        const int i = CompteurEcrSent_PWM[c].load();
        TabPWM->Position[c][i] = position;
        TabPWM->Frequence[c][i] = f;
        TabPWM->PWM[c][i] = duty;
        CompteurEcrSent_PWM[c].store(i + 1);
    }
    static void PoseSENT(int s, float position, const tTabSENT& t) {
        const int i = CompteurEcrSent_SENT[s].load();
        TabSENT->Position[s][i] = position;
        TabSENT->S[s][i] = t;
        CompteurEcrSent_SENT[s].store(i + 1);
    }
    std::string dossier;
};

TEST_F(SentFichiers, NamesHeadersAndLines) {
    NOM_VOIE_PWMSENT_ECRIRE(" Pression 1 ", 0);
    for (const char* f : {"Pression_10003.txt", "Pression_10007.TXT", "Pression_1000.txt", "Autre_10009.txt"})
        WriteHostFile(host((dossier + f).c_str()), "x");
    mkdir(host((dossier + "Pression_10099.txt").c_str()).c_str(), 0755);   // a folder does not count
    PWM_SENT->SENT_Validite = 1 | int64_t{1} << 20;
    PWM_SENT->SENT_SeuilTrigger = int64_t{1} << 20;
    DateTrigDecl = tHorloge{};
    DateTrigDecl.tmTR.tm_year = 126;
    DateTrigDecl.tmTR.tm_mon = 5;
    DateTrigDecl.tmTR.tm_mday = 7;
    DateTrigDecl.tmTR.tm_hour = 8;
    DateTrigDecl.tmTR.tm_min = 9;
    DateTrigDecl.tmTR.tm_sec = 10;
    DateTrigDecl.Millisec = 123;
    Ouvrir();
    EXPECT_EQ(AcquisitionSENT.load(), 1);
    ASSERT_NE(FichierPWMSENT[0], 0);
    ASSERT_NE(FichierPWMSENT[20], 0);
    EXPECT_EQ(FichierPWMSENT[1], 0);

    PosePWM(0, 12.3456f / 0.0009f, 1000, 25);
    PosePWM(0, 20000, 333.34f, 99.96f);
    tTabSENT t{336, 4, 1, 2, 3, 4, 5, 6, 2, 1, 0};
    PoseSENT(0, 1000, t);
    ENVOIE_VALEUR_SENT_TOTAL();
    FERMER_FICHIER_SENT();
    EXPECT_EQ(AcquisitionSENT.load(), 0);

    const auto pwm = Lignes("Pression_10008.txt");
    ASSERT_EQ(pwm.size(), 5u) << Fichier("Pression_10008.txt");
    EXPECT_EQ(pwm[0], "Nom Pression 1 ");
    EXPECT_EQ(pwm[1], "Seuil : 1.5V ");
    EXPECT_NE(pwm[2].find("08:09:10"), std::string::npos) << pwm[2];
    EXPECT_EQ(pwm[2].find("123"), std::string::npos) << pwm[2];   // no milliseconds shown
    EXPECT_EQ(pwm[3], "12.3456;1000.0;25.0");
    EXPECT_EQ(pwm[4], "18.0000;333.3;100.0");
    const auto sent = Lignes("SENT_10001.txt");
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[1], "Seuil : 5.0V ");
    EXPECT_EQ(sent[3], "0.9000;3.0000;4;1;2;3;4;5;6;2");

    // Decimal comma and tab separator.
    ConfEnSup.FormatNombre = 0;
    Ouvrir();
    PosePWM(0, 12.3456f / 0.0009f, 1000, 25);
    ENVOIE_VALEUR_SENT_TOTAL();
    ConfEnSup.DelimiteurCSV = 0;
    PosePWM(0, 12.3456f / 0.0009f, 1000, 25);
    ENVOIE_VALEUR_SENT_TOTAL();
    FERMER_FICHIER_SENT();
    const auto virgule = Lignes("Pression_10009.txt");
    ASSERT_EQ(virgule.size(), 5u);
    EXPECT_EQ(virgule[3], "12,3456;1000,0;25,0");
    EXPECT_EQ(virgule[4], "12,3456\t1000,0\t25,0");
}

// The header is written in the current language and keeps its three lines.
TEST_F(SentFichiers, SpanishHeaderKeepsItsThreeLines) {
    const char avant = ConfBase.Langue;
    ConfBase.Langue = 3;
    NOM_VOIE_PWMSENT_ECRIRE("Motor", 0);
    PWM_SENT->SENT_Validite = 1;
    Ouvrir();
    ASSERT_NE(FichierPWMSENT[0], 0);
    FERMER_FICHIER_SENT();
    ConfBase.Langue = avant;
    const auto l = Lignes("Motor0001.txt");
    ASSERT_EQ(l.size(), 3u) << Fichier("Motor0001.txt");
    EXPECT_EQ(l[0], "Nombre Motor ");
    EXPECT_EQ(l[1], "Umbral : 1.5V ");
    EXPECT_EQ(l[2].find(';'), std::string::npos) << l[2];
}

TEST_F(SentFichiers, SlowModeRepeatsTheLatestResult) {
    PWM_SENT->SENT_Validite = int64_t{1} << 21 | 1;
    PWM_SENT->SENT_Vitesse = 1;
    Ouvrir();
    AcquisitionSENT.store(2);
    tTabSENT t{300, 1, 9, 9, 9, 9, 9, 9, 0, 0, 0};
    PoseSENT(1, 10, t);
    PosePWM(0, 10, 50, 10);
    ENVOIE_SENT_UN_SEUL();
    PosePWM(0, 20, 60, 20);
    ENVOIE_SENT_UN_SEUL();
    ENVOIE_SENT_UN_SEUL();
    ENVOIE_VALEUR_SENT_TOTAL();
    const auto s = Lignes("SENT_20001.txt");
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[3], s[4]);
    EXPECT_EQ(s[4], s[5]);
    EXPECT_EQ(s[5], "0.0090;2.6786;1;9;9;9;9;9;9;0");
    const auto p = Lignes("PWM_10001.txt");
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[3], "0.0090;50.0;10.0");
    EXPECT_EQ(p[4], "0.0180;60.0;20.0");
    EXPECT_EQ(p[5], p[4]);

    // A writer 150 samples behind keeps the newest 99 of its queue.
    for (int i = 0; i < 150; ++i) ENVOIE_SENT_UN_SEUL();
    ENVOIE_VALEUR_SENT_TOTAL();
    EXPECT_EQ(Lignes("SENT_20001.txt").size(), 6u + 99u);
    // Fast mode is not run in slow mode, and nothing runs before ENVOIE_SENT_UN_SEUL is due.
    AcquisitionSENT.store(1);
    ENVOIE_SENT_UN_SEUL();
    ENVOIE_VALEUR_SENT_TOTAL();
    EXPECT_EQ(Lignes("SENT_20001.txt").size(), 6u + 99u);
}

// Results of before the recording never reach its files, even one the fast thread was appending
// while the files opened: its index, published after the opening, is undone by the fast thread's
// reset, and the first line after it counts time from the opening.
TEST_F(SentFichiers, ResultsOfBeforeTheOpeningStayOutOfTheFile) {
    PWM_SENT->SENT_Validite = 1;
    for (int k = 1; k <= 1764; ++k) PosePWM(0, static_cast<float>(k), 1000, 25);
    const int i = CompteurEcrSent_PWM[0].load();   // the fast thread begins one more result...
    TabPWM->Position[0][i] = 1765;
    TabPWM->Frequence[0][i] = 1000;
    TabPWM->PWM[0][i] = 25;
    OUVRIR_FIC_SENT();
    CompteurEcrSent_PWM[0].store(i + 1);           // ...and publishes it once the files are open
    ENVOIE_VALEUR_SENT_TOTAL();
    EXPECT_EQ(Lignes("PWM_10001.txt").size(), 3u);
    REMISE_A_ZERO_RAPIDE_SENT();
    EXPECT_EQ(CompteurEcrSent_PWM[0].load(), 0);
    EXPECT_EQ(CompteurDeTempsSENT.load(), 0u);
    PosePWM(0, 1, 1000, 25);
    ENVOIE_VALEUR_SENT_TOTAL();
    FERMER_FICHIER_SENT();
    const auto l = Lignes("PWM_10001.txt");
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[3], "0.0009;1000.0;25.0");
}

TEST_F(SentFichiers, RefusedFilesStaySilent) {
    PWM_SENT->SENT_Validite = 0b11;
    AddFaultRule("/PWM_1", FaultOp::Create, EACCES);
    Ouvrir();
    EXPECT_EQ(FichierPWMSENT[0], 0);
    EXPECT_NE(FichierPWMSENT[1], 0);
    PosePWM(0, 1, 10, 10);
    PosePWM(1, 1, 10, 10);
    ENVOIE_VALEUR_SENT_TOTAL();
    FERMER_FICHIER_SENT();
    EXPECT_FALSE(HostFileExists(host((dossier + "PWM_10001.txt").c_str())));
    EXPECT_EQ(Lignes("PWM_20001.txt").size(), 4u);

    // The option off: no file at all.
    PWM_SENT->SENT_ValiditeOption = 0;
    Ouvrir();
    EXPECT_EQ(AcquisitionSENT.load(), 0);
    EXPECT_EQ(FichierPWMSENT[1], 0);
}

}  // namespace
