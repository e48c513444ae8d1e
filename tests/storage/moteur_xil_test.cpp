// Recording in file mode through the acquisition engine on the simulated measurement FPGA, as
// the program runs it with VKR_FPGA=sim: the launch opens the file and commands the device in
// file mode (AcqDefinition 5) over an area the recording's ring mirrors, the start trigger on
// channel 0 is armed in the device once the file pre-trigger is written, the device's trigger
// row places the file, the 5 ms steps copy the device's rows and the housekeeping writes them,
// and the length limit ends the acquisition. A memory acquisition with disk saving on the FPGA
// engine records the device's rows beside the memory's copy. Every end of a file-mode recording
// leaves the device stopped; a direct (paper) recording at an FPGA speed copies the device's
// rows while the trace runs. Files are checked by the independent reader.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "acquisition/commande_xil.h"
#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/fin_acquisition.h"
#include "acquisition/fpga_fixture.h"
#include "acquisition/inputs.h"
#include "acquisition/lancement.h"
#include "acquisition/lancement_memoire.h"
#include "acquisition/mapping.h"
#include "acquisition/triggers.h"
#include "core/date_heure.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/clock.h"
#include "platform/fpga_regs.h"
#include "platform/fpga_sim_acq.h"
#include "platform/sysio.h"
#include "storage/acquis_fichier.h"
#include "storage/ecriture_directe.h"
#include "storage/enreg_direct.h"
#include "storage/fichier_utf.h"
#include "storage/fichiers.h"
#include "storage/lecture_rec.h"
#include "storage/liens_acquisition.h"
#include "storage/media.h"
#include "storage/noms.h"
#include "storage/services.h"
#include "ui/message_text.h"
#include "ui/messages.h"

namespace {

tAcquisTrans EtatAcq() { return __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED); }

class MoteurXilFichierTest : public FpgaTest {
 protected:
    void SetUp() override {
        FpgaTest::SetUp();
        Boards({kSimFast});
        Start();
        SetSyncEnabled(false);
        SimAcqSetPeriodSource(CalculTempsBaseDeTemps);
        // The code of row r on channel c is r + 10,000 c.
        SimAcqSetCodeFunction(dev, [](int ch, int64_t row, int64_t) {
            return static_cast<uint16_t>((row + 10000 * ch) & 0xFFFF);
        });
        ConfBase.Langue = 1;
        ConfBase.ValidRep = cValidRep;
        ConfBase.NomParDate = 0;
        PresenceDD = 1;
        PresenceCLEUSB = 0;
        FichierUTF = 1;
        StatusFloppy = 0;
        FichierREC = 0;
        SauvegardeFloppyEnCours = 0;
        BitRechercheNomDiffere = 0;
        cNombreLogInt = 1;
        for (int ch = 0; ch < Entree_Maximum; ++ch) {
            VoieTension(ch, 10.0f, 0.0f);
            CALCUL_COEF(static_cast<char>(ch));
        }
        std::memset(&Config.OnOffPap, 0, sizeof Config.OnOffPap);
        for (int c = 0; c < 4; ++c) AJOUT_ONOFF(&Config.OnOffPap, c);
        Config.ModeAcqui = 1;
        Config.ModeFichier = 1;
        Config.EchantREC = c100usec;   // an FPGA speed
        Config.TrigDepart.Type = 1;
        Config.TrigDepart.Trigger.VoieTrigger = 0;
        Config.InhibTrigger = 1;   // armed once the file pre-trigger is written
        Config.PreTriggerFile = 3;
        Config.LongLimitFile = 20;
        Config.UniteLimitFile = 0;
        Config.LimitTotalFile = 0;
        Config.AppelDriveRECTempsReel = 0;
        std::snprintf(Config.DirectoryRECTempsReel, 256, "/");
        std::snprintf(Config.NomFicAuto, sizeof Config.NomFicAuto, "TEST");
        std::snprintf(NomFichierCourant, sizeof NomFichierCourant, "TEST0000");
        SetFreeSpaceOverride("/var/ftp/HD", 1000000000LL);
        NbBanqueAcqui = -1;
        BanqueEnCours = 255;
        SuiteAcquisition.store(0);
        LancementTriggerManuel.store(0);
        // The FPGA area of 4 words a row in blocks of 60 samples: 3,840 samples, mirrored by the
        // recording's ring, which then wraps about twenty times.
        totalAvant_ = Total_Acquisition_IHM;
        Total_Acquisition_IHM = 4096;
        __atomic_store_n(&ConfBase.AcquisTrans, cAcquisTransArret, __ATOMIC_RELAXED);
    }
    void TearDown() override {
        if (SauvegardeFloppyEnCours.load() != 0) FERMETURE_FICHIER_DIRECT();
        ECR_ACQUISITION_BITS(0, cEcrAcqMarche);
        __atomic_store_n(&ConfBase.AcquisTrans, cAcquisTransArret, __ATOMIC_RELAXED);
        SuiteAcquisition.store(0);
        TypeAcquisition.store(cAcqLente);
        MoteurAcquisitionFichier = 0;
        LongueurXilinxFichier = 0;
        EnregFichierRapide = 0;
        Total_Acquisition_IHM = totalAvant_;
        MaxTabMemFichierImpose = 0;
        SimAcqSetCodeFunction(dev, {});
        SetSyncEnabled(true);
        if (FichierREC != 0) CLOSE_FLOPPY_SANS_SYNC(&FichierREC);
        PresenceDD = 0;
        FpgaTest::TearDown();
    }
    // Channel 0's threshold: the physical value whose code is `code`.
    static float Seuil(uint16_t code) {
        float bas = -10.0f, haut = 10.0f;
        for (int k = 0; k < 60; ++k) {
            const float m = 0.5f * (bas + haut);
            if (RECUP_CAN(0, m) < code) bas = m; else haut = m;
        }
        return haut;
    }
    // 5 ms passes as the program makes them: the device runs, the 5 ms tick (triggers, the FPGA
    // step), the housekeeping (file step, follow-on). Notes the file's size when the trigger
    // came and the ring words written when the start trigger was armed.
    void Passes(int passes) {
        for (int k = 0; k < passes; ++k) {
            dev.Advance(5000);
            AdvanceManualClock(5000);
            const bool avant = AttenteTriggerFichier.load() == 0;
            DECLENCH_5msec();
            if (avant && AttenteTriggerFichier.load() == 1 && tailleAvant_ < 0)
                tailleAvant_ = static_cast<int64_t>(ReadHostFile(host(NomFichierCourantAvecDrive)).size());
            if (ecrArme_ < 0 && VraiInhibTrigger.load() == 0) ecrArme_ = PointFlopEcr.load();
            if (AttenteTriggerFichier.load() == 1) ++apresTrigger_;
            if (apresTrigger_ > 0 && apresTrigger_ == arretApres_) {
                lignesArret_ = SimAcqState(dev).rows;
                ABORT_ACQUIS();   // the record key while the acquisition runs
            }
            if (apresTrigger_ > 0 && apresTrigger_ <= sansEcriture_) continue;   // the writer held up
            SAUVER_FICHIER_DIRECT();
            SUITE_ACQUISITION_AUXIL();
            if (EtatAcq() == cAcquisTransArret && SuiteAcquisition.load() == 0) return;
        }
    }
    static int Python(const std::string& args, std::string* out) {
        // The source tree from CTest's environment: __FILE__ may be relative under a compiler cache.
        const char* src = getenv("VKR_SOURCE_DIR");
        const std::string dir = src != nullptr ? std::string(src) + "/tests/storage/" : "tests/storage/";
        const std::string cmd = "/usr/bin/python3 " + dir + "rec_reader.py " + args + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        if (p == nullptr) return -1;
        char buf[4096];
        size_t n;
        out->clear();
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out->append(buf, n);
        const int st = pclose(p);
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    static bool Ligne(const std::string& out, const std::string& line) {
        return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
    }

    int64_t totalAvant_ = 0;
    int64_t tailleAvant_ = -1;
    int32_t ecrArme_ = -1;   // ring words written when the start trigger was armed
    int apresTrigger_ = 0;   // passes since the file was placed
    int arretApres_ = -1;    // pass after the trigger at which the record key stops it
    int sansEcriture_ = 0;   // passes after the trigger without a housekeeping file step
    int64_t lignesArret_ = -1;
};

TEST_F(MoteurXilFichierTest, LevelTriggeredFileThroughTheDeviceHoldsItsPreTriggerAndItsLength) {
    Config.TrigEnt[0][0] = Seuil(4999);
    // Launched 0.7 s into a second: the trigger, 0.5 s later, is dated in the next one.
    SetManualWall(1718452800LL * 1000000 + 700000);
    LANCEMENT_ACQUISITION();
    ASSERT_EQ(SauvegardeFloppyEnCours.load(), 2);
    EXPECT_EQ(EnregFichierRapide, 1);
    EXPECT_NE(TypeAcquisition.load(), cAcqLente);
    EXPECT_EQ(CommandeAcqu_Save.AcqDefinition & 0xFFu, 5u);
    const SimAcqEtat lance = SimAcqState(dev);
    EXPECT_TRUE(lance.running);
    EXPECT_EQ(lance.rowWidth, 4);
    EXPECT_EQ(lance.ringSamples, 3840u);
    EXPECT_EQ(2 * MaxTabMemFichier, 3840) << "the ring mirrors the device's area";
    EXPECT_EQ(MaxNombreDisqueSauverTotal, 80000);
    const std::string fichier = host(NomFichierCourantAvecDrive);
    const int64_t entete = LongEntete;

    Passes(1000);
    const SimAcqEtat fin = SimAcqState(dev);
    const int64_t t = fin.triggerRow;
    EXPECT_EQ(t, 5000);
    // The pre-trigger of 300 rows of 4 words ends once more than 1,200 words are in the ring;
    // the 5 ms step copies every fifth pass (250 rows).
    EXPECT_GT(ecrArme_, 1200);
    EXPECT_LE(ecrArme_, 1200 + 4 * 250);
    EXPECT_EQ(tailleAvant_, entete) << "only the header before the trigger";
    EXPECT_EQ(PositionTriggerFichier, 300);
    EXPECT_EQ(SauvegardeFloppyEnCours.load(), 0);
    EXPECT_EQ(StatusFloppy, cStatusFichierPlein);
    EXPECT_STREQ(POS_MESS(MES_ERROR_FILE(StatusFloppy)), "Full File");
    EXPECT_EQ(ErreurFloppy.load(), 0);
    EXPECT_EQ(NombreLignesPerdues.load(), 0);
    EXPECT_EQ(EtatAcq(), cAcquisTransArret);
    EXPECT_EQ(SuiteAcquisition.load(), 0) << "the follow-on ran to its end";

    std::string out;
    const int statut = Python("'" + fichier + "' --rowcode " + std::to_string(t - 300) + " 0,10000,20000,30000", &out);
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "rows=20000")) << out;
    EXPECT_TRUE(Ligne(out, "PositionTrigger=300")) << out;
    EXPECT_TRUE(Ligne(out, "annotations=0")) << out;
    EXPECT_TRUE(Ligne(out, "SauveDate=15/06/2024 12:00:01.-01")) << out;   // no millisecond count
    EXPECT_EQ(static_cast<int64_t>(ReadHostFile(fichier).size()), entete + 2 * 80000);
}

// The follow-on of a file recording on the device: its first step stops the device and closes the
// file whole; the bank description then takes the device's trigger row, though the engine was
// already put back to 0.
TEST_F(MoteurXilFichierTest, FollowOnClosesTheFileFirstAndPlacesTheBankAtTheDevicesTriggerRow) {
    Config.TrigEnt[0][0] = Seuil(4999);
    LANCEMENT_ACQUISITION();
    ASSERT_EQ(SauvegardeFloppyEnCours.load(), 2);
    // The record key 20 passes after the trigger, while the file is being written.
    int apres = 0;
    for (int k = 0; k < 1000 && SuiteAcquisition.load() == 0; ++k) {
        dev.Advance(5000);
        AdvanceManualClock(5000);
        DECLENCH_5msec();
        SAUVER_FICHIER_DIRECT();
        if (AttenteTriggerFichier.load() == 1 && ++apres == 20) ABORT_ACQUIS();
    }
    ASSERT_EQ(SuiteAcquisition.load(), 1) << "the key asked the follow-on";
    ASSERT_EQ(SauvegardeFloppyEnCours.load(), 2) << "the file is still open";
    SUITE_ACQUISITION_MEMOIRE();
    EXPECT_EQ(SauvegardeFloppyEnCours.load(), 0);
    EXPECT_EQ(FichierREC, 0) << "closed at the first step";
    EXPECT_EQ(StatusFloppy, 0);
    EXPECT_FALSE(SimAcqState(dev).running);
    EXPECT_EQ(TypeAcquisition.load(), cAcqLente);
    const int64_t t = SimAcqState(dev).triggerRow;
    ASSERT_EQ(t, 5000);
    BlocCourant.Tour_Complet = 0;
    SuiteAcquisition.store(3);
    SUITE_ACQUISITION_AUXIL();
    EXPECT_EQ(SuiteAcquisition.load(), 0);
    // The device reads its trigger row within its area.
    EXPECT_EQ(static_cast<int64_t>(SauveDefbloc[BanqueSort].PositionTrigger),
              4 * static_cast<int64_t>(LEC_REG_ACQ(REG_R_Lec_PositionDeclencheur)));
    EXPECT_EQ(t % 960, 200);
}

// A memory acquisition with disk saving on the FPGA engine: the rows the device writes reach the
// recording as they reach the memory, from the first row to the end of the acquisition.
TEST_F(MoteurXilFichierTest, MemoryAcquisitionWithDiskSavingRecordsTheDevicesRows) {
    Config.ModeFichier = 0;
    Config.ChoixSauveSurDisque = 1;
    Config.TrigDepart.Type = 3;   // at once
    Config.NbBanque = 0;
    Config.LimitTotalFile = 1;
    MaxTabMemFichierImpose = 2048;   // a ring of 4,096 words, apart from the device's area
    LANCEMENT_ACQUISITION();
    ASSERT_EQ(SauvegardeFloppyEnCours.load(), 2);
    ASSERT_NE(TypeAcquisition.load(), cAcqLente);
    EXPECT_EQ(2 * MaxTabMemFichier, 4096);
    const std::string fichier = host(NomFichierCourantAvecDrive);
    const int64_t lignes = Longueur_Acquisition;
    Passes(1000);
    EXPECT_EQ(SuiteAcquisition.load(), 0);
    EXPECT_EQ(SauvegardeFloppyEnCours.load(), 0);
    std::string out;
    const int statut = Python("'" + fichier + "' --rowcode 0 0,10000,20000,30000", &out);
    EXPECT_EQ(statut, 0) << out;
    // Every row the device wrote, at least the acquisition's length.
    const int64_t ecrites = SimAcqState(dev).rows;
    EXPECT_GE(ecrites, lignes);
    EXPECT_TRUE(Ligne(out, "rows=" + std::to_string(ecrites))) << out;
    EXPECT_EQ(NombreLignesPerdues.load(), 0);
}

// However a file-mode recording on the device ends (its length limit, a full disk, a ring
// overrun, the record key after or before the trigger), the device is stopped afterwards (its
// status shows no run and it writes no more rows) and the file is closed whole.
enum class FinFichier { Limite, DisquePlein, Debordement, Touche, ToucheAvantTrigger };

class FinXilFichierTest : public MoteurXilFichierTest, public ::testing::WithParamInterface<FinFichier> {};

TEST_P(FinXilFichierTest, DeviceStoppedAndFileWholeAfterTheEnd) {
    const FinFichier fin = GetParam();
    Config.TrigEnt[0][0] = Seuil(4999);
    SetManualWall(1718452800LL * 1000000 + 700000);
    // Room for the header and about 7,500 rows of 4 words, short of the 20,000-row limit.
    if (fin == FinFichier::DisquePlein) SetFreeSpaceOverride("/var/ftp/HD", 140000);
    if (fin == FinFichier::Touche) arretApres_ = 20;
    if (fin == FinFichier::Debordement) sansEcriture_ = 40;   // 20 ms fill the ring of 3,840 words
    if (fin == FinFichier::ToucheAvantTrigger) Config.TrigEnt[0][0] = Seuil(65000);   // never
    LANCEMENT_ACQUISITION();
    ASSERT_EQ(SauvegardeFloppyEnCours.load(), 2);
    const std::string fichier = host(NomFichierCourantAvecDrive);
    if (fin == FinFichier::ToucheAvantTrigger) {
        Passes(200);
        ASSERT_LT(EtatAcq(), cAcqTransApresDecl);
        ASSERT_EQ(AttenteTriggerFichier.load(), 0);
        lignesArret_ = SimAcqState(dev).rows;
        ABORT_ACQUIS();
    }
    Passes(1000);
    ASSERT_EQ(EtatAcq(), cAcquisTransArret);
    ASSERT_EQ(SuiteAcquisition.load(), 0) << "the follow-on ran to its end";
    EXPECT_EQ(SauvegardeFloppyEnCours.load(), 0);

    // The device is stopped and stays so.
    SimAcqEtat etat = SimAcqState(dev);
    EXPECT_FALSE(etat.running);
    EXPECT_EQ(LEC_REG_ACQ(5) & SIM_ACQ_RUNNING, 0u);
    const int64_t lignes = etat.rows;
    dev.Advance(500000);
    AdvanceManualClock(500000);
    EXPECT_EQ(SimAcqState(dev).rows, lignes) << "no row written after the end";
    if (lignesArret_ >= 0) {
        EXPECT_LE(lignes - lignesArret_, 1) << "stopped at the key";
    }

    if (fin == FinFichier::ToucheAvantTrigger) {
        EXPECT_FALSE(LeFichierExisteTil(NomFichierCourantAvecDrive)) << "an empty file is removed";
        return;
    }
    const int64_t premiere = etat.triggerRow - 300;
    std::string out;
    const bool codes = fin != FinFichier::Debordement;   // an overrun drops a chunk
    const int statut = Python("'" + fichier + "'" + (codes ? " --rowcode " + std::to_string(premiere) +
                                                              " 0,10000,20000,30000" : std::string()),
                              &out);
    EXPECT_EQ(statut, 0) << out;
    const size_t p = out.find("\nrows=");
    ASSERT_NE(p, std::string::npos) << out;
    const int64_t lues = std::stoll(out.substr(p + 6));
    switch (fin) {
        case FinFichier::Limite:
            EXPECT_EQ(StatusFloppy, cStatusFichierPlein);
            EXPECT_EQ(lues, 20000);
            break;
        case FinFichier::DisquePlein:
            EXPECT_EQ(StatusFloppy, cStatusDisquePlein);
            EXPECT_GT(lues, 1000);
            EXPECT_LT(lues, 20000);
            break;
        case FinFichier::Debordement:
            EXPECT_EQ(StatusFloppy, cStatusErreurDisque);
            EXPECT_GT(NombreLignesPerdues.load(), 0);
            EXPECT_GT(lues, 300);
            break;
        case FinFichier::Touche:
            // Every row the device wrote, from the file's first row to the stop.
            EXPECT_EQ(StatusFloppy, 0);
            EXPECT_EQ(lues, lignes - premiere);
            break;
        case FinFichier::ToucheAvantTrigger: break;
    }
}

std::string NomFin(const ::testing::TestParamInfo<FinFichier>& i) {
    static const char* const noms[] = {"Limite", "DisquePlein", "Debordement", "Touche", "ToucheAvantTrigger"};
    return noms[static_cast<int>(i.param)];
}

INSTANTIATE_TEST_SUITE_P(Fins, FinXilFichierTest,
                         ::testing::Values(FinFichier::Limite, FinFichier::DisquePlein, FinFichier::Debordement,
                                           FinFichier::Touche, FinFichier::ToucheAvantTrigger),
                         NomFin);

// Direct (paper) mode with recording to disk at an FPGA speed, as the trace key runs it: the
// opening commands the device, the trace start sets up the file and tells the device, the
// per-sample chain runs while the paper runs, and the trace's end empties the device into the
// file. The device's area (960 rows) wraps about ten times during the trace: every row must
// still reach the file, so the rows are copied while the trace runs.
TEST_F(MoteurXilFichierTest, DirectRecordingAtAnFpgaSpeedCopiesTheDevicesRowsWhileTheTraceRuns) {
    Config.ModeAcqui = 0;
    Config.ModeFichier = 0;
    Config.ModePapier = 0;
    Config.VitessePrinc = static_cast<tVitessePapier>(12);
    Config.ChoixSauveSurDisque = 1;
    Config.TrigDepart.Type = 3;
    ConfBase.ModeTracer = 0;
    MixteEnCours = 0;
    CALCUL_ECHANTILLON();
    OUVERTURE_FICHIER_DIRECT();
    ASSERT_EQ(SauvegardeFloppyEnCours.load(), 1);
    ASSERT_EQ(EnregFichierRapide, 1);
    EXPECT_TRUE(SimAcqState(dev).running);
    const std::string fichier = host(NomFichierCourantAvecDrive);
    // The trace starts (LANCE_TRACER): acquisition allowed, file set up, bit 1 to the device.
    MOD_AUTORISE_ACQUISITION();
    INIT_DECL_FLOPPY();
    ASSERT_EQ(SauvegardeFloppyEnCours.load(), 2);
    ECR_ACQUISITION_BITS(2u, 0);
    const int base = cPeriodeIT200 > 0 ? cPeriodeIT200 : 200;
    for (int k = 0; k < 200; ++k) {   // 1 s of trace, 10,000 rows
        dev.Advance(5000);
        AdvanceManualClock(5000);
        for (int e = 0; e < 5000 / base; ++e) ACQUIS_FIC();
        SAUVER_FICHIER_DIRECT();
    }
    // The trace's end (ARRET_TRACER): the device's file stop, then the file finished.
    ECR_ACQUISITION_BITS(4u, 0);
    const int64_t lignes = SimAcqState(dev).rows;
    EXPECT_GE(lignes, 10000);
    SAUVE_FIN_FICHIER_DIRECT();
    EXPECT_EQ(SauvegardeFloppyEnCours.load(), 0);
    EXPECT_EQ(ErreurFloppy.load(), 0);
    EXPECT_EQ(NombreLignesPerdues.load(), 0);
    std::string out;
    const int statut = Python("'" + fichier + "' --rowcode 0 0,10000,20000,30000", &out);
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "rows=" + std::to_string(lignes))) << out;
    __atomic_store_n(&ConfBase.AcquisTrans, cAcquisTransArret, __ATOMIC_RELAXED);
}

}  // namespace
