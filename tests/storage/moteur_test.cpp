// Recording while acquiring through the acquisition engine itself: an acquisition launched in
// file mode, triggered by a trigger request, or by a level on channel 0 once its file pre-trigger
// is written, and ended by its length limit, then followed on; one
// aborted before its trigger; a memory acquisition saved to disk by its follow-on. Samples go
// through the per-sample steps with chosen codes, the 5 ms step and the housekeeping steps run in
// turn, without threads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "acquisition/etat_partage.h"
#include "acquisition/acquis_memoire.h"
#include "acquisition/echant_min.h"
#include "acquisition/fin_acquisition.h"
#include "acquisition/lancement.h"
#include "acquisition/mapping.h"
#include "core/config_store.h"
#include "core/date_heure.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/reticule.h"
#include "platform/bus.h"
#include "platform/sysio.h"
#include "remote/services.h"
#include "storage/acquis_fichier.h"
#include "storage/ecriture_directe.h"
#include "storage/enreg_direct.h"
#include "enreg_fixture.h"

namespace {

tAcquisTrans EtatAcq() { return __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED); }

class MoteurFichierTest : public EnregTest {
 protected:
    void SetUp() override {
        EnregTest::SetUp();
        SetSyncEnabled(false);
        SetRegisterBus(nullptr);
        Simul_Voie = 1;
        PresenceXilinx = 0;
        NbBanqueAcqui = -1;
        BanqueEnCours = 255;
        SuiteAcquisition.store(0);
        LancementTriggerManuel.store(0);
        ReglageDirect(0);   // the record key triggers
        Config.InhibTrigger = 0;
    }
    void TearDown() override {
        if (SauvegardeFloppyEnCours.load() != 0) FERMETURE_FICHIER_DIRECT();
        __atomic_store_n(&ConfBase.AcquisTrans, cAcquisTransArret, __ATOMIC_RELAXED);
        SuiteAcquisition.store(0);
        MaxTabMemFichierImpose = 0;
        TabMemoireRAM = nullptr;   // a test's bank is gone with it
        Total_Acquisition_IHM = 128000000;
        Simul_Voie = 0;
        SetSyncEnabled(true);
        EnregTest::TearDown();
    }
    // Samples from..to-1: the codes of sample s are s + 10,000 x channel; a 5 ms step every 25
    // samples (trigger tests, end detection), then the housekeeping (file step, follow-on).
    void Echantillons(int64_t from, int64_t to) {
        for (int64_t s = from; s < to; ++s) {
            for (int c = 0; c < 4; ++c) TabLecEntree[c] = static_cast<uint16_t>((s + 10000 * c) & 0xFFFF);
            ACQUIS_FIC();
            if (s % 25 == 24) {
                TEST_DECL_MEM_5msec();
                SAUVER_FICHIER_DIRECT();
                SUITE_ACQUISITION_AUXIL();
            }
        }
    }
    std::string Fichier() const { return host(NomFichierCourantAvecDrive); }
};

// A manual start has no file pre-trigger: the file starts with the row stored after the 5 ms
// step that took the trigger request, and ends at its length limit; the follow-on closes the
// acquisition.
TEST_F(MoteurFichierTest, LaunchedTriggeredAndEndedByTheEngine) {
    LANCEMENT_ACQUISITION();
    ASSERT_EQ(SauvegardeFloppyEnCours.load(), 2);
    const std::string fichier = Fichier();
    const int64_t entete = LongEntete;
    Echantillons(0, 5000);
    EXPECT_EQ(static_cast<int64_t>(ReadHostFile(fichier).size()), entete) << "only the header before the trigger";
    // A trigger request (the key's, or a remote one): the trigger at the step after sample 5,024.
    LancementTriggerManuel.store(1);
    Echantillons(5000, 5025);
    EXPECT_EQ(AttenteTriggerFichier.load(), 1);
    EXPECT_EQ(PositionTriggerFichier, 0);
    Echantillons(5025, 40000);
    EXPECT_EQ(SauvegardeFloppyEnCours.load(), 0);
    EXPECT_EQ(StatusFloppy, cStatusFichierPlein);
    EXPECT_EQ(EtatAcq(), cAcquisTransArret);
    EXPECT_EQ(SuiteAcquisition.load(), 0) << "the follow-on ran to its end";
    std::string out;
    const int statut = Python("rec_reader.py", Quote(fichier) + " --rowcode 5025 0,10000,20000,30000", &out);
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "rows=20000")) << out;
    EXPECT_TRUE(Ligne(out, "PositionTrigger=0")) << out;
    EXPECT_TRUE(Ligne(out, "annotations=0")) << out;
    EXPECT_EQ(static_cast<int64_t>(ReadHostFile(fichier).size()), entete + 2 * 80000);
}

// A level on channel 0 starts the file: the start trigger is tested once the file pre-trigger
// of 300 rows is written, fires at the 5 ms step that sees code 5,024, and the file holds the
// 300 rows before the first row stored after it and 20,000 rows in all.
TEST_F(MoteurFichierTest, LevelOnChannelZeroStartsTheFileWithItsPreTrigger) {
    // Channel 0 shown over its whole code range: the trigger scale is the code itself.
    const float avant[4] = {DecalCANDirect[0], CoefGainDirect[0], MinVoie[0], MaxVoie[0]};
    DecalCANDirect[0] = 0.0f;
    CoefGainDirect[0] = 1.0f;
    MinVoie[0] = 0.0f;
    MaxVoie[0] = 65536.0f;
    Config.TrigDepart.Type = 1;
    Config.TrigDepart.Trigger.VoieTrigger = 0;
    Config.InhibTrigger = 1;
    LANCEMENT_ACQUISITION();
    // The threshold on the scale the trigger test compares (as the graticule sets it): code
    // 5,000 is the first above it.
    ValTriggerNormer[0][0] = 4999;
    ASSERT_EQ(CALC_CONS_DIRECT(0, 5000), 5000);
    ASSERT_EQ(SauvegardeFloppyEnCours.load(), 2);
    const std::string fichier = Fichier();
    const int64_t entete = LongEntete;
    Echantillons(0, 5000);
    EXPECT_EQ(VraiInhibTrigger.load(), 0) << "tested once the pre-trigger was written";
    EXPECT_EQ(AttenteTriggerFichier.load(), 0);
    EXPECT_EQ(static_cast<int64_t>(ReadHostFile(fichier).size()), entete) << "only the header before the trigger";
    Echantillons(5000, 5025);
    ASSERT_EQ(AttenteTriggerFichier.load(), 1);
    EXPECT_EQ(PositionTriggerFichier, 300);
    const tHorloge date = DateTrig;
    Echantillons(5025, 40000);
    EXPECT_EQ(SauvegardeFloppyEnCours.load(), 0);
    EXPECT_EQ(StatusFloppy, cStatusFichierPlein);
    EXPECT_EQ(EtatAcq(), cAcquisTransArret);
    std::string out;
    const int statut = Python("rec_reader.py", Quote(fichier) + " --rowcode 4725 0,10000,20000,30000", &out);
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "rows=20000")) << out;
    EXPECT_TRUE(Ligne(out, "PositionTrigger=300")) << out;
    EXPECT_TRUE(Ligne(out, "annotations=0")) << out;
    char texte[64];
    std::snprintf(texte, sizeof texte, "SauveDate=%02d/%02d/%04d %02d:%02d:%02d.%03d", date.tmTR.tm_mday,
                  date.tmTR.tm_mon + 1, date.tmTR.tm_year + 1900, date.tmTR.tm_hour, date.tmTR.tm_min,
                  date.tmTR.tm_sec, static_cast<int16_t>(date.Millisec));
    EXPECT_TRUE(Ligne(out, texte)) << out;
    EXPECT_EQ(static_cast<int64_t>(ReadHostFile(fichier).size()), entete + 2 * 80000);
    DecalCANDirect[0] = avant[0];
    CoefGainDirect[0] = avant[1];
    MinVoie[0] = avant[2];
    MaxVoie[0] = avant[3];
    ValTriggerNormer[0][0] = 65535;
}

// The time-card counters of a previous acquisition are cleared at the launch and at the abort.
void CarteTempsSale() {
    CompteurSecondeIrig = AncienCompteurSecondeIrig = CompteurDepartIrig = 1234;
    PremierFrontIrig = PremiereSync = ErreurFrontIrig = 1;
    NombrePointsCorriges = 7;
    DemandeCorrection = 1;
    CorrigePeriode = 3;
}
bool CarteTempsVide() {
    return CompteurSecondeIrig == 0 && AncienCompteurSecondeIrig == 0 && CompteurDepartIrig == 0 &&
           PremierFrontIrig == 0 && PremiereSync == 0 && ErreurFrontIrig == 0 && NombrePointsCorriges == 0 &&
           DemandeCorrection == 0 && CorrigePeriode == 0;
}

TEST_F(MoteurFichierTest, AbortedBeforeItsTriggerLeavesNoFile) {
    CarteTempsSale();
    LANCEMENT_ACQUISITION();
    EXPECT_TRUE(CarteTempsVide()) << "at the launch";
    ASSERT_EQ(SauvegardeFloppyEnCours.load(), 2);
    const std::string fichier = Fichier();
    Echantillons(0, 3000);
    ASSERT_TRUE(HostFileExists(fichier));
    CarteTempsSale();
    ABORT_ACQUIS();
    EXPECT_TRUE(CarteTempsVide()) << "at the abort";
    Echantillons(3000, 3500);
    EXPECT_EQ(SauvegardeFloppyEnCours.load(), 0);
    EXPECT_FALSE(HostFileExists(fichier));
    EXPECT_EQ(EtatAcq(), cAcquisTransArret);
}

// A memory acquisition with its save to disk: the follow-on saves the bank under the next
// automatic name once the acquisition ended.
TEST_F(MoteurFichierTest, MemoryAcquisitionWithItsSaveLeavesAnAutomaticallyNamedFile) {
    Config.ModeFichier = 0;
    Config.SauveDisquette = 1;
    Config.TrigDepart.Type = 3;   // at once
    Config.NbBanque = 0;
    std::vector<uint16_t> memoire(400000, 0);
    TabMemoireRAM = memoire.data();
    Total_Acquisition_IHM = static_cast<int64_t>(memoire.size());
    ModeRecuperationFichierREC = 0;
    LANCEMENT_ACQUISITION();
    ASSERT_NE(EtatAcq(), cAcquisTransArret);
    const int64_t lignes = Longueur_Acquisition;
    ASSERT_GT(lignes, 0);
    int64_t s = 0;
    for (; s < 4 * lignes && (EtatAcq() != cAcquisTransArret || SuiteAcquisition.load() != 0); ++s) {
        for (int c = 0; c < 4; ++c) TabLecEntree[c] = static_cast<uint16_t>((s + 10000 * c) & 0xFFFF);
        IT_ACQUIS_200();
        if (s % 25 == 24) {
            TEST_DECL_MEM_5msec();
            SAVE_FILE_AUXIL();
            SUITE_ACQUISITION_AUXIL();
        }
    }
    // The housekeeping passes: the save's batches, then the rest of the follow-on.
    for (int k = 0; k < 200 && SuiteAcquisition.load() != 0; ++k) {
        SAVE_FILE_AUXIL();
        SUITE_ACQUISITION_AUXIL();
    }
    EXPECT_EQ(SuiteAcquisition.load(), 0);
    const std::string fichier = host("/var/ftp/HD/TEST0001.rec");
    ASSERT_TRUE(HostFileExists(fichier));
    std::string out;
    const int statut = Python("rec_reader.py", Quote(fichier), &out);
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "row_width=4")) << out;
    EXPECT_TRUE(Ligne(out, "rows=" + std::to_string(lignes))) << out;
}

}  // namespace
