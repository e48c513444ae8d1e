// Recording while acquiring, with a synchronous producer: rows stored into a small ring that
// wraps many times, housekeeping steps when the producer asks for them, the file checked by the
// independent readers. File mode with its pre-trigger and length limit, direct text files with
// logic bits, memory mode with disk saving, overrun, full disks (file-size limit, small tmpfs,
// free-space count), a secured double-trigger recording, a restart, a threaded producer, and the
// FPGA path: rows copied from the simulated device's file-mode ring by the 5 ms step.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/etat_partage.h"
#include "acquisition/echant_min.h"
#include "core/config_store.h"
#include "core/temps_base.h"
#include "display/memoire_vue.h"
#include "platform/bus.h"
#include "platform/fpga_regs.h"
#include "platform/fpga_sim.h"
#include "platform/fpga_sim_acq.h"
#include "storage/acquis_fichier.h"
#include "storage/liens_acquisition.h"
#include "core/date_heure.h"
#include "core/varconfbase.h"
#include "platform/sysio.h"
#include "remote/services.h"
#include "remote/var_itf.h"
#include "storage/anneau_fichier.h"
#include "storage/ecriture_directe.h"
#include "storage/noms.h"
#include "ui/messages.h"
#include "enreg_fixture.h"

namespace {

constexpr int cLogique = 40000;   // the logic word of row r is r + 40000

class DirectTest : public EnregTest {
 protected:
    void SetUp() override {
        EnregTest::SetUp();
        SetSyncEnabled(false);
        ReglageDirect(1);
        Nb_Voie_Enreg = 4;
    }
    void TearDown() override {
        if (SauvegardeFloppyEnCours.load() != 0) FERMETURE_FICHIER_DIRECT();
        MaxTabMemFichierImpose = 0;
        SetSyncEnabled(true);
        EnregTest::TearDown();
    }
    static void Rangee(int64_t r, uint16_t* row) {
        for (int c = 0; c < 72; ++c) row[c] = static_cast<uint16_t>((r + 10000 * c) & 0xFFFF);
        row[96] = row[97] = static_cast<uint16_t>((r + cLogique) & 0xFFFF);
    }
    // Rows from..to-1 through the producer, with a housekeeping step whenever it asks for one.
    // Returns the row after the last one produced (earlier when the recording ended).
    static int64_t Produire(int64_t from, int64_t to) {
        uint16_t row[98];
        for (int64_t r = from; r < to; ++r) {
            if (SauvegardeFloppyEnCours.load() == 0) return r;
            Rangee(r, row);
            STOCKE_LIGNE_FICHIER(row);
            SAUVER_FICHIER_DIRECT();
        }
        return to;
    }
    // A file-mode recording's failure box: it waits while the end of the acquisition is dealt with
    // and while the recording read back is drawn (both redraw the page), then opens, its text the
    // remote client's pending error text.
    static void BoiteApresLaFin(const tTabMessage* boite) {
        ASSERT_NE(BoiteFichierEnAttente, 0);
        EXPECT_NE(TabMessage, boite);
        StatusErreurTCPIP = 0;
        SuiteAcquisition.store(1);
        SAUVER_FICHIER_DIRECT();
        EXPECT_NE(TabMessage, boite) << "over the end of the acquisition";
        SuiteAcquisition.store(0);
        DemandeAffAuxilMem = cMemDepart;
        SAUVER_FICHIER_DIRECT();
        EXPECT_NE(TabMessage, boite) << "under the recording read back";
        DemandeAffAuxilMem = cMemRien;
        SAUVER_FICHIER_DIRECT();
        EXPECT_EQ(TabMessage, boite);
        EXPECT_EQ(BoiteFichierEnAttente, 0);
        EXPECT_EQ(StatusErreurTCPIP, 1);
        EXPECT_NE(std::string(MessageStat).find(POS_MESS_C(boite->Message, 0)), std::string::npos);
    }
    // The trigger at the producer's next row: the file's start in the ring and its header.
    static void Declencher(int seconde) {
        SAV_AcquisTrans(cAcqTransApresDecl);
        DateTrig = {};
        DateTrig.tmTR.tm_year = 124;
        DateTrig.tmTR.tm_mon = 4;
        DateTrig.tmTR.tm_mday = 6;
        DateTrig.tmTR.tm_hour = 7;
        DateTrig.tmTR.tm_min = 8;
        DateTrig.tmTR.tm_sec = seconde;
        DateTrig.Millisec = 250;
        CALCUL_PointFlopLec();
        CALCUL_DATE_FIC_DIRECT();
    }
    std::string Fichier() const { return host(NomFichierCourantAvecDrive); }
    std::string RowCode(int64_t first, bool logique = false) {
        return "--rowcode " + std::to_string(first) + (logique ? " 0,10000,40000" : " 0,10000,20000,30000");
    }
};

TEST_F(DirectTest, FileModeHoldsThePreTriggerAndStopsAtItsLength) {
    OUVERTURE_FICHIER_DIRECT();
    ASSERT_EQ(StatusFloppy, cStatusOK);
    ASSERT_EQ(SauvegardeFloppyEnCours.load(), 2);
    EXPECT_STREQ(NomFichierCourant, "TEST0001");
    EXPECT_EQ(MaxNombreDisqueSauverTotal, 80000);
    const int64_t entete = LongEntete;
    SAV_AcquisTrans(cAcqTransAvantDecl);

    // The pre-trigger is full once more than 1,200 words are in the ring.
    EXPECT_EQ(Produire(0, 300), 300);
    EXPECT_FALSE(TESTER_FIN_PRE_TRIGGER());
    EXPECT_EQ(Produire(300, 301), 301);
    EXPECT_TRUE(TESTER_FIN_PRE_TRIGGER());
    SAV_AcquisTrans(cAcqTransAttenteDecl);
    EXPECT_EQ(Produire(301, 5000), 5000);
    EXPECT_EQ(static_cast<int64_t>(ReadHostFile(Fichier()).size()), entete) << "only the header before the trigger";

    const int64_t t = 5000;
    Declencher(9);
    EXPECT_EQ(PositionTriggerFichier, 300);
    const int64_t fin = Produire(t, t + 30000);
    EXPECT_LT(fin, t + 30000) << "the recording ended";
    EXPECT_EQ(StatusFloppy, cStatusFichierPlein);
    EXPECT_STREQ(POS_MESS(MES_ERROR_FILE(StatusFloppy)), "Full File");
    BoiteApresLaFin(&Tab_FichierPlein);
    EXPECT_EQ(FichierREC, 0);
    EXPECT_EQ(TabMemFichier, nullptr);
    EXPECT_EQ(ErreurFloppy.load(), 0);

    int statut = -1;
    const std::string out = Lire(Fichier(), &statut, RowCode(t - 300));
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "rows=20000")) << out;
    EXPECT_TRUE(Ligne(out, "PositionTrigger=300")) << out;
    EXPECT_TRUE(Ligne(out, "SauveDate=06/05/2024 07:08:09.250")) << out;
    EXPECT_TRUE(Ligne(out, "annotations=0")) << out;
    EXPECT_EQ(static_cast<int64_t>(ReadHostFile(Fichier()).size()), entete + 2 * 80000);
}

TEST_F(DirectTest, DirectTextFileWritesTheLogicBitsWithTheSeparator) {
    Config.ModeAcqui = 0;
    Config.ModeFichier = 0;
    Config.VitessePrinc = static_cast<tVitessePapier>(10);
    Config.SaveFileTexte = 1;
    std::memset(&Config.OnOffPap, 0, sizeof Config.OnOffPap);
    AJOUT_ONOFF(&Config.OnOffPap, 0);
    AJOUT_ONOFF(&Config.OnOffPap, 1);
    Config.OnOffPap.VarVoieSup = 1;
    Config.OnOffPap.Nb_Voie_logique = 3;
    for (const char sep : {1, 0}) {
        ConfEnSup.DelimiteurCSV = sep;
        OUVERTURE_FICHIER_DIRECT();
        ASSERT_EQ(StatusFloppy, cStatusOK);
        INIT_DECL_FLOPPY();
        ASSERT_EQ(SauvegardeFloppyEnCours.load(), 2);
        EXPECT_EQ(NombreVoieFloppy, 3);
        Produire(0, 1500);
        FERMETURE_FICHIER_DIRECT();
        EXPECT_EQ(StatusFloppy, 0);
        std::string out;
        const int st = Python("txt_reader.py", Quote(Fichier()) + (sep == 1 ? " --sep semicolon" : " --sep tab") +
                                                   " --decimal comma", &out);
        EXPECT_EQ(st, 0) << out;
        EXPECT_NE(out.find("row[1499].values="), std::string::npos) << out;
        EXPECT_EQ(out.find("row[1500]"), std::string::npos) << out;
        // The three logic bits of row r are the low bits of r + 40000, bit 0 first.
        for (int r : {0, 1, 2, 5, 7, 1499}) {
            const std::string cle = "row[" + std::to_string(r) + "].values=";
            const size_t p = out.find(cle);
            ASSERT_NE(p, std::string::npos) << cle;
            const std::string valeurs = out.substr(p + cle.size(), out.find('\n', p) - p - cle.size());
            const int w = (r + cLogique) & 7;
            std::string bits;
            for (int b = 0; b < 3; ++b) bits += (w >> b) & 1 ? "|1.0" : "|0.0";
            EXPECT_EQ(valeurs.substr(valeurs.size() - bits.size()), bits) << cle << valeurs;
        }
    }
    ConfEnSup.DelimiteurCSV = 0;
}

TEST_F(DirectTest, MemoryModeWithDiskSavingRecordsThroughTheSamePath) {
    Config.ModeFichier = 0;
    Config.ChoixSauveSurDisque = 1;
    std::memset(&Config.OnOffPap, 0, sizeof Config.OnOffPap);
    AJOUT_ONOFF(&Config.OnOffPap, 0);
    AJOUT_ONOFF(&Config.OnOffPap, 1);
    Config.OnOffPap.VarVoieSup = 1;
    Config.OnOffPap.Nb_Voie_logique = 4;
    OUVERTURE_FICHIER_DIRECT();
    ASSERT_EQ(SauvegardeFloppyEnCours.load(), 2);
    EXPECT_EQ(ValiditeAcquDirectDisque.load(), 0) << "the memory acquisition feeds the ring";
    Produire(0, 7777);
    // The words waiting for a step are exactly those between the writer and the engine, after
    // many steps that crossed the ring's end.
    const int32_t r = 2 * MaxTabMemFichier;
    EXPECT_EQ(NombreFlopASauver.load(), ((PointFlopEcr.load() - PointFlopLec.load()) % r + r) % r);
    EXPECT_LT(NombreFlopASauver.load(), TransfertMax);
    FERMETURE_FICHIER_DIRECT();
    EXPECT_EQ(StatusFloppy, 0);
    EXPECT_EQ(OnAppelFichierEnregistrer, 1);
    int statut = -1;
    const std::string out = Lire(Fichier(), &statut, RowCode(0, true));
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "rows=7777")) << out;
}

TEST_F(DirectTest, OverrunKeepsWholeRowsAndEndsWithDiskError) {
    OUVERTURE_FICHIER_DIRECT();
    SAV_AcquisTrans(cAcqTransAttenteDecl);
    Produire(0, 2000);
    Declencher(1);
    // The main thread holds its steps while 2,000 rows arrive.
    uint16_t row[98];
    for (int64_t r = 2000; r < 4000; ++r) {
        Rangee(r, row);
        STOCKE_LIGNE_FICHIER(row);
    }
    EXPECT_EQ(ErreurFloppy.load(), 1);
    const int64_t perdues = NombreLignesPerdues.load();
    EXPECT_GT(perdues, 0);
    SAUVER_FICHIER_DIRECT();
    EXPECT_EQ(StatusFloppy, cStatusErreurDisque);
    EXPECT_STREQ(POS_MESS(MES_ERROR_FILE(StatusFloppy)), "Disk Error");
    BoiteApresLaFin(&Tab_ErreurFile);
    EXPECT_EQ(SauvegardeFloppyEnCours.load(), 0);
    EXPECT_EQ(FichierREC, 0);
    int statut = -1;
    const std::string out = Lire(Fichier(), &statut, RowCode(2000 - 300));
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "rows=" + std::to_string(300 + 2000 - perdues))) << out;
}

// Endings of a step: the length limit, and the limit with 99,999 bytes or less left.
TEST_F(DirectTest, EndingCodeFollowsTheSpaceLeft) {
    const struct {
        long long libreFin;
        char code;
    } cas[] = {{100000, cStatusFichierPlein}, {99999, cStatusDisquePlein}};
    for (const auto& c : cas) {
        Config.TrigDepart.Type = 0;
        Config.LongLimitFile = 1;
        __atomic_store_n(&ConfBase.AcquisTrans, cAcquisTransArret, __ATOMIC_RELAXED);
        OUVERTURE_FICHIER_DIRECT();
        ASSERT_EQ(StatusFloppy, cStatusOK);
        Declencher(0);
        SetFreeSpaceOverride("/var/ftp/HD", c.libreFin);
        Produire(0, 5000);
        EXPECT_EQ(StatusFloppy, c.code) << c.libreFin;
        int statut = -1;
        const std::string out = Lire(Fichier(), &statut, RowCode(0));
        EXPECT_EQ(statut, 0) << out;
        EXPECT_TRUE(Ligne(out, "rows=1000")) << out;
        SetFreeSpaceOverride("/var/ftp/HD", 1000000000LL);
    }
}

TEST_F(DirectTest, FileSizeLimitKeepsTheRowsThatFitAndNoTable) {
    Config.TrigDepart.Type = 0;
    OUVERTURE_FICHIER_DIRECT();
    ASSERT_EQ(StatusFloppy, cStatusOK);
    const rlim_t limite = static_cast<rlim_t>(LongEntete) + 1000 * 8 + 4;   // 1,000.5 rows
    const std::string chemin = Fichier();
    const int r = SousLimite(limite, [] {
        Declencher(0);
        LANCE_ANNOTMEM_NORMAL("first");
        LANCE_ANNOTMEM_NORMAL("second");
        Produire(0, 3000);
        return (StatusFloppy == cStatusDisquePlein ? 1 : 0) | (TabMessage == &Tab_DisquePlein ? 2 : 0) |
               (SauvegardeFloppyEnCours.load() == 0 ? 4 : 0);
    });
    EXPECT_EQ(r, 1 | 2 | 4);
    CLOSE_FLOPPY_SANS_SYNC(&FichierREC);   // the parent's copy of the descriptor
    FREE_FIC();
    SauvegardeFloppyEnCours = 0;
    int statut = -1;
    const std::string out = Lire(chemin, &statut, RowCode(0));
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "rows=1000")) << out;
    EXPECT_TRUE(Ligne(out, "LongueurAnnotFinFichier=0")) << out;
}

// A 1 MiB tmpfs on the recording folder, in a private mount namespace of a child.
TEST_F(DirectTest, SmallTmpfsEndsWithDiskFull) {
    Config.TrigDepart.Type = 0;
    Config.LimitTotalFile = 1;   // no length limit: the medium ends the recording
    ClearFaultRules();   // the real free space of the small medium
    const std::string dossier = host("/var/ftp/HD");
    const int r = SousLimite(RLIM_INFINITY, [&] {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return 77;
        char carte[64];
        std::snprintf(carte, sizeof carte, "0 %u 1", static_cast<unsigned>(uid));
        WriteHostFile("/proc/self/uid_map", carte);
        WriteHostFile("/proc/self/setgroups", "deny");
        std::snprintf(carte, sizeof carte, "0 %u 1", static_cast<unsigned>(gid));
        WriteHostFile("/proc/self/gid_map", carte);
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
        if (mount("tmpfs", dossier.c_str(), "tmpfs", 0, "size=1m") != 0) return 77;
        OUVERTURE_FICHIER_DIRECT();
        if (StatusFloppy != cStatusOK) return 10;
        Declencher(0);
        Produire(0, 200000);
        int code = StatusFloppy == cStatusDisquePlein ? 1 : 0;
        // Whole rows, every one correct.
        const std::string data = ReadHostFile(host(NomFichierCourantAvecDrive));
        const int64_t octets = static_cast<int64_t>(data.size()) - LongEntete;
        if (octets > 100000 && octets % 8 == 0) code |= 2;
        bool bon = true;
        for (int64_t i = 0; i < octets / 2 && bon; ++i) {
            uint16_t w;
            std::memcpy(&w, data.data() + LongEntete + 2 * i, 2);
            bon = w == static_cast<uint16_t>((i / 4 + 10000 * (i % 4)) & 0xFFFF);
        }
        return code | (bon ? 4 : 0);
    });
    if (r == 77) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(r, 1 | 2 | 4);
    CLOSE_FLOPPY_SANS_SYNC(&FichierREC);
    FREE_FIC();
    SauvegardeFloppyEnCours = 0;
}

TEST_F(DirectTest, SecuredDoubleTriggerKeepsTheFirstTrigger) {
    Config.SaveFileTexte = 2;
    Config.TrigArret.Type = 1;
    Config.PosTriggerFile = 5;   // 500 rows after the second trigger
    OUVERTURE_FICHIER_DIRECT();
    ASSERT_EQ(StatusFloppy, cStatusOK);
    SAV_AcquisTrans(cAcqTransAttenteDecl);
    Produire(0, 1000);
    Declencher(30);
    Produire(1000, 3000);
    LANCE_ANNOTMEM_NORMAL("between the triggers");
    // Second trigger: 500 more rows, then the end of the acquisition.
    SAV_AcquisTrans(cAcqTransApres2iemeDecl);
    Produire(3000, 4000);
    EXPECT_EQ(SauvegardeFloppyEnCours.load(), 3);
    EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransTermine);
    FERMETURE_FICHIER_DIRECT();
    CALCUL_CRYPTAGE();
    SAV_FIN_DOUBLETRIG();
    const std::string data = ReadHostFile(Fichier());
    const t_Entete_REC7381 h = Entete(data);
    EXPECT_EQ(h.Identification, 29793);
    EXPECT_EQ(h.LongueurAnnotFinFichier, 152);
    EXPECT_EQ(h.SauveEchant, 200.0f);
    int statut = -1;
    const std::string out = Lire(Fichier(), &statut, RowCode(1000 - 300));
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "rule 7: ok sum from 80 " + std::to_string(static_cast<uint16_t>(h.Cryptage)) +
                               ", Cryptage " + std::to_string(static_cast<uint16_t>(h.Cryptage))))
        << out;
    EXPECT_TRUE(Ligne(out, "PositionTrigger=300")) << out;
    EXPECT_TRUE(Ligne(out, "SauveDate=06/05/2024 07:08:30.250")) << out;
    EXPECT_TRUE(Ligne(out, "rows=" + std::to_string(300 + 2000 + 500))) << out;
    Config.SaveFileTexte = 0;
}

TEST_F(DirectTest, RestartOpensTheNextNameWhileTheAcquisitionGoesOn) {
    Config.TrigDepart.Type = 0;
    OUVERTURE_FICHIER_DIRECT();
    Declencher(0);
    Produire(0, 700);
    const std::string premier = Fichier();
    FERMETURE_FICHIER_DIRECT();
    CALCUL_CRYPTAGE();
    RELANCER_FLOPPY();
    EXPECT_STREQ(NomFichierCourant, "TEST0002");
    ASSERT_EQ(SauvegardeFloppyEnCours.load(), 2);
    EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransApresDecl) << "the acquisition goes on";
    Produire(700, 1000);
    FERMETURE_FICHIER_DIRECT();
    int statut = -1;
    std::string out = Lire(premier, &statut, RowCode(0));
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "rows=700")) << out;
    out = Lire(Fichier(), &statut, RowCode(700));
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "rows=300")) << out;
    EXPECT_TRUE(Ligne(out, "PositionTrigger=0")) << out;
}

TEST_F(DirectTest, CreationFailuresArmNothing) {
    const struct {
        const char* nom;
        char drive;
        const char* dossier;
        long long libre;
        char code;
        const tTabMessage* boite;
    } cas[] = {
        {"absent medium", 1, "/", -1, cStatusErreurDisque, &Tab_ErreurFile},
        {"full medium", 0, "/", 0, cStatusDisquePlein, &Tab_DisquePlein},
        {"folder gone under the name", 0, "/", 1000000000LL, cStatusNomFaux, &Tab_FichierNomFaux},
    };
    for (const auto& c : cas) {
        Config.AppelDriveRECTempsReel = c.drive;
        std::snprintf(Config.DirectoryRECTempsReel, 256, "%s", c.dossier);
        ClearFaultRules();
        if (c.code == cStatusNomFaux) AddFaultRule("/var/ftp/HD/TEST", FaultOp::Create, ENOENT);
        ConfBase.ValidRep = cValidRep;
        SetFreeSpaceOverride("/var/ftp/HD", c.libre);
        __atomic_store_n(&ConfBase.AcquisTrans, cAcquisTransArret, __ATOMIC_RELAXED);
        OUVERTURE_FICHIER_DIRECT();
        EXPECT_EQ(StatusFloppy, c.code) << c.nom;
        EXPECT_EQ(SauvegardeFloppyEnCours.load(), 0) << c.nom;
        EXPECT_EQ(ValiditeAcquDirectDisque.load(), 0) << c.nom;
        EXPECT_EQ(TabMemFichier, nullptr) << c.nom;
        EXPECT_EQ(ConfBase.AcquisTrans, cAcquisTransArret) << c.nom;
        // In file mode the acquisition launched without its file is ended at the next step, and
        // the box opens once that end is dealt with.
        EXPECT_EQ(ArretFichierEnAttente, 1) << c.nom;
        EXPECT_EQ(BoiteFichierEnAttente, c.code) << c.nom;
        SAV_AcquisTrans(cAcqTransAvantDecl);
        SuiteAcquisition.store(0);
        TabMessage = nullptr;
        SAUVER_FICHIER_DIRECT();
        EXPECT_EQ(ConfBase.AcquisTrans, cAcquisTransArret) << c.nom;
        EXPECT_EQ(ArretFichierEnAttente, 0) << c.nom;
        BoiteApresLaFin(c.boite);
    }
    // A rate the medium cannot take: nothing is opened.
    Config.AppelDriveRECTempsReel = 0;
    std::snprintf(Config.DirectoryRECTempsReel, 256, "/");
    SetFreeSpaceOverride("/var/ftp/HD", 1000000000LL);
    for (int c = 4; c < 8; ++c) AJOUT_ONOFF(&Config.OnOffPap, c);   // 8,000,000 words/s
    VraiEchantRec = c1usec;
    StatusFloppy = 0;
    OUVERTURE_FICHIER_DIRECT();
    EXPECT_EQ(StatusFloppy, 0);
    EXPECT_EQ(FichierREC, 0);
    VraiEchantRec = c200usec;
}

// The ring, or the text batch of a text recording, cannot be allocated: the file is closed with
// status 3 and its box (once the acquisition's end is dealt with), and nothing is armed.
TEST_F(DirectTest, RingThatCannotBeAllocatedArmsNothing) {
    static int echec;   // the allocation that fails, counted from 1
    static int appels;
    const struct {
        const char* nom;
        char texte;
        int echec;
    } cas[] = {{"ring", 0, 1}, {"text batch", 1, 2}};
    for (const auto& c : cas) {
        Config.SaveFileTexte = c.texte;
        echec = c.echec;
        appels = 0;
        AllouerMemoireFichier = [](size_t n) -> void* { return ++appels == echec ? nullptr : std::malloc(n); };
        TabMessage = nullptr;
        __atomic_store_n(&ConfBase.AcquisTrans, cAcquisTransArret, __ATOMIC_RELAXED);
        OUVERTURE_FICHIER_DIRECT();
        AllouerMemoireFichier = std::malloc;
        EXPECT_EQ(appels, c.echec) << c.nom;
        EXPECT_EQ(StatusFloppy, cStatusErreurDisque) << c.nom;
        EXPECT_EQ(FichierREC, 0) << c.nom;
        EXPECT_EQ(TabMemFichier, nullptr) << c.nom;
        EXPECT_EQ(SauvegardeFloppyEnCours.load(), 0) << c.nom;
        EXPECT_EQ(ValiditeAcquDirectDisque.load(), 0) << c.nom;
        EXPECT_EQ(AcquFichierEnCours.load(), 0) << c.nom;
        EXPECT_EQ(ConfBase.AcquisTrans, cAcquisTransArret) << c.nom;
        EXPECT_EQ(ArretFichierEnAttente, 1) << c.nom;
        BoiteApresLaFin(&Tab_ErreurFile);
    }
    Config.SaveFileTexte = 0;
}

// A file-mode recording closed before its trigger holds no sample: the file is removed and
// nothing is offered as recorded; the next one, triggered, is kept.
TEST_F(DirectTest, CloseBeforeTheTriggerLeavesNoFile) {
    OUVERTURE_FICHIER_DIRECT();
    ASSERT_EQ(SauvegardeFloppyEnCours.load(), 2);
    const std::string premier = Fichier();
    SAV_AcquisTrans(cAcqTransAttenteDecl);
    EXPECT_EQ(Produire(0, 3000), 3000);
    ASSERT_TRUE(HostFileExists(premier));
    FERMETURE_FICHIER_DIRECT();
    EXPECT_FALSE(HostFileExists(premier));
    EXPECT_EQ(OnAppelFichierEnregistrer, 0);
    EXPECT_EQ(StatusFloppy, 0);
    EXPECT_EQ(TabMemFichier, nullptr);

    __atomic_store_n(&ConfBase.AcquisTrans, cAcquisTransArret, __ATOMIC_RELAXED);
    OUVERTURE_FICHIER_DIRECT();
    ASSERT_EQ(SauvegardeFloppyEnCours.load(), 2);
    SAV_AcquisTrans(cAcqTransAttenteDecl);
    Produire(0, 1000);
    Declencher(3);
    Produire(1000, 1500);
    FERMETURE_FICHIER_DIRECT();
    EXPECT_EQ(OnAppelFichierEnregistrer, 1);
    int statut = -1;
    const std::string out = Lire(Fichier(), &statut, RowCode(1000 - 300));
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "rows=800")) << out;
}

// The fast thread's rate without a pause: 200,000 words/s for 2 s into a ring of 1 s.
TEST_F(DirectTest, ThreadedProducerIsWrittenBitExact) {
    Config.ModeFichier = 0;
    Config.ChoixSauveSurDisque = 1;
    Config.LimitTotalFile = 1;
    MaxTabMemFichierImpose = 100000;
    OUVERTURE_FICHIER_DIRECT();
    ASSERT_EQ(SauvegardeFloppyEnCours.load(), 2);
    constexpr int64_t cLignes = 100000;    // 4 words a row: 400,000 words
    std::atomic<bool> fini{false};
    std::thread producteur([&fini] {
        uint16_t row[98];
        const auto debut = std::chrono::steady_clock::now();
        for (int64_t r = 0; r < cLignes; ++r) {
            if (r % 500 == 0)
                std::this_thread::sleep_until(debut + std::chrono::microseconds(r * 20));
            Rangee(r, row);
            STOCKE_LIGNE_FICHIER(row);
        }
        fini = true;
    });
    while (!fini) {
        SAUVER_FICHIER_DIRECT();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    producteur.join();
    FERMETURE_FICHIER_DIRECT();
    EXPECT_EQ(ErreurFloppy.load(), 0);
    EXPECT_EQ(NombreLignesPerdues.load(), 0);
    int statut = -1;
    const std::string out = Lire(Fichier(), &statut, RowCode(0));
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "rows=" + std::to_string(cLignes))) << out;
}

// The FPGA path: the simulated device writes file-mode rows (AcqDefinition 5) into a DDR ring
// of 3,840 samples that the recording's ring mirrors; the 5 ms step copies what it wrote, the
// trigger row comes from read register 6.
class XilDirectTest : public DirectTest {
 protected:
    void SetUp() override {
        DirectTest::SetUp();
        ResetEmulationBus();
        dev_.SetDesignVersion(210);   // registers and DDR windows where the program's defaults are
        dev_.FitBoard(0, kSimFast, {});
        SetRegisterBus(&dev_);
        SimAcqSetPeriodSource(CalculTempsBaseDeTemps);
        SimAcqSetCodeFunction(dev_, [](int ch, int64_t row, int64_t) {
            return static_cast<uint16_t>((row + 10000 * ch) & 0xFFFF);
        });
        PremierEchantLogiciel = c1msec;   // 200 us is an FPGA speed
        // The opening commands the device over an area of the acquisition memory's size: rows
        // of 4 words in blocks of 60 samples, 3,840 samples.
        Total_Acquisition_IHM = 4096;
        CptSauveDMA = 0;
        *POSITION_XIL() = 0;
        OnAutoriseAcquisition.store(1);   // as the launch leaves it
    }
    void TearDown() override {
        DirectTest::TearDown();
        SetRegisterBus(nullptr);
        ResetEmulationBus();
        MoteurAcquisitionFichier = 0;
        LongueurXilinxFichier = 0;
        EnregFichierRapide = 0;
        Total_Acquisition_IHM = 128000000;
        TypeAcquisition.store(cAcqLente);
        *POSITION_XIL() = 0;
        OnAutoriseAcquisition.store(0);
    }
    void W(int reg, uint32_t v) { dev_.Write32(RegisterOffset(0, reg), v); }
    uint32_t R(int reg) { return dev_.Read32(RegisterOffset(0, reg)); }
    // The opening commanded the device for the recorded set in file mode; the test sets the
    // start trigger on channel 0 above `seuil` (armed later), the device's own codes for every
    // channel, then a reset pulse and run.
    void Programmer(uint16_t seuil) {
        bool fichier = false;
        for (const SimAcqWrite& w : SimAcqWriteLog(dev_)) fichier = fichier || (w.reg == REG_W_AcqDefinition && w.value == 5);
        EXPECT_TRUE(fichier) << "the opening commands file mode";
        W(REG_W_Horloge, c200usec - 10);
        W(REG_W_ValidVoieAcquis, 0xF);
        W(REG_W_ValidVoieAcquis + 1, 0);
        W(REG_W_ValidVoieAcquis + 2, 0);
        for (int k = 0; k < 3; ++k) W(REG_W_ValidVoieCalcul + k, 0);
        W(REG_W_NbBloc1024, cAnneau / 120 - 1);
        W(REG_W_TailleDernierBloc, 60u * 0x10001u);   // 32 x 2 x 60 samples
        W(REG_W_NbEchantillonTotal, cAnneau / 4);
        W(REG_W_NbApresDeclencheur, 5);   // no end in file mode
        W(REG_W_AcqDefinition, 5);
        W(REG_W_ValiditeSeuil, 1u);
        W(REG_W_DefiniTrigger, 0);
        W(REG_W_EcritureXil, XIL_SLOTS_0_2);
        dev_.Write32(4u * 6u, static_cast<uint32_t>(seuil) << 16);   // channel 0, threshold 0
        for (uint32_t v : {0u, SIM_ACQ_ECR_RESET, 0u, SIM_ACQ_ECR_RUN}) {
            W(REG_W_ECR_Acquisition, v);
            (void)R(REG_R_LectureXil);
        }
    }
    // 5 ms passes as the program makes them: the device runs, the fast thread's FPGA step, the
    // trigger armed once the file pre-trigger is full and handled when the device reports it,
    // the housekeeping step. Stops after `passes` or when the recording ended.
    void Passes(int passes) {
        for (int k = 0; k < passes && SauvegardeFloppyEnCours.load() != 0; ++k) {
            dev_.Advance(5000);
            SAUVE_DATA_FIC();
            if (!arme_ && TESTER_FIN_PRE_TRIGGER()) {
                arme_ = true;
                rangeesPreTrigger_ = SimAcqState(dev_).rows;
                W(REG_W_DefiniTrigger, 1);
                SAV_AcquisTrans(cAcqTransAttenteDecl);
            }
            if (!declenche_ && (R(REG_R_Lec_StatusAcquisition) & SIM_ACQ_TRIGGERED) != 0) {
                declenche_ = true;
                tailleAvantTrigger_ = static_cast<int64_t>(ReadHostFile(Fichier()).size());
                Declencher(9);
            }
            SAUVER_FICHIER_DIRECT();
        }
    }
    static constexpr uint32_t cAnneau = 3840;
    SimFpga dev_;
    bool arme_ = false;
    bool declenche_ = false;
    int64_t rangeesPreTrigger_ = -1;
    int64_t tailleAvantTrigger_ = -1;
};

TEST_F(XilDirectTest, FileModeThroughTheSimulatedDevice) {
    OUVERTURE_FICHIER_DIRECT();
    ASSERT_EQ(StatusFloppy, cStatusOK);
    ASSERT_EQ(SauvegardeFloppyEnCours.load(), 2);
    EXPECT_EQ(EnregFichierRapide, 1);
    EXPECT_EQ(2 * MaxTabMemFichier, static_cast<int32_t>(cAnneau)) << "the ring mirrors the device's";
    const int64_t entete = LongEntete;
    SAV_AcquisTrans(cAcqTransAvantDecl);
    Programmer(4999);   // channel 0 passes 4,999 at row 5,000
    Passes(2000);
    ASSERT_TRUE(declenche_);
    EXPECT_GT(rangeesPreTrigger_, 300);
    EXPECT_LT(rangeesPreTrigger_, 1000);
    EXPECT_EQ(tailleAvantTrigger_, entete) << "only the header before the trigger";
    EXPECT_EQ(SimAcqState(dev_).triggerRow, 5000);
    EXPECT_GT(SimAcqState(dev_).rows, 24700) << "file mode runs on past the post-trigger count";
    EXPECT_EQ(PositionTriggerFichier, 300);
    EXPECT_EQ(SauvegardeFloppyEnCours.load(), 0);
    EXPECT_EQ(StatusFloppy, cStatusFichierPlein);
    EXPECT_STREQ(POS_MESS(MES_ERROR_FILE(StatusFloppy)), "Full File");
    EXPECT_EQ(ErreurFloppy.load(), 0);
    EXPECT_EQ(NombreLignesPerdues.load(), 0);
    int statut = -1;
    const std::string out = Lire(Fichier(), &statut, RowCode(5000 - 300));
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "rows=20000")) << out;
    EXPECT_TRUE(Ligne(out, "PositionTrigger=300")) << out;
    EXPECT_TRUE(Ligne(out, "SauveDate=06/05/2024 07:08:09.250")) << out;
    EXPECT_TRUE(Ligne(out, "annotations=0")) << out;
    EXPECT_EQ(static_cast<int64_t>(ReadHostFile(Fichier()).size()), entete + 2 * 80000);
}

// A stop trigger sets the device's file-stop bit: its rows end there, and the end of the
// acquisition empties what the device still holds into the file before closing it.
// The trigger at row 2,002 is placed at row 2,000 (the device's row rounded down to 4 rows).
TEST_F(XilDirectTest, StopBitEndsTheRowsAndTheEndEmptiesTheDevice) {
    Config.LongLimitFile = 1000;
    OUVERTURE_FICHIER_DIRECT();
    ASSERT_EQ(SauvegardeFloppyEnCours.load(), 2);
    SAV_AcquisTrans(cAcqTransAvantDecl);
    Programmer(2001);
    Passes(400);   // 2 s: 10,000 rows
    ASSERT_TRUE(declenche_);
    EXPECT_EQ(SimAcqState(dev_).triggerRow, 2002);
    EXPECT_EQ(SimAcqState(dev_).rows, 10000);
    W(REG_W_ECR_Acquisition, SIM_ACQ_ECR_RUN | SIM_ACQ_ECR_FILE_STOP);
    dev_.Advance(100000);
    EXPECT_EQ(SimAcqState(dev_).rows, 10000);
    EXPECT_LT(PointFlopEcr.load(), static_cast<int32_t>(cAnneau));
    SAV_FIN_DOUBLETRIG();
    EXPECT_EQ(StatusFloppy, 0);
    EXPECT_EQ(FichierREC, 0);
    int statut = -1;
    const std::string out = Lire(Fichier(), &statut, RowCode(2000 - 300));
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "rows=8300")) << out;
    EXPECT_TRUE(Ligne(out, "PositionTrigger=300")) << out;
}

// The end empties the device into a ring the writer had let fill: what no longer fits is written
// first, so no row is dropped and the recording ends without an error.
TEST_F(XilDirectTest, EndEmptiesTheDeviceIntoAFullRingWithoutLoss) {
    Config.LongLimitFile = 1000;
    OUVERTURE_FICHIER_DIRECT();
    ASSERT_EQ(SauvegardeFloppyEnCours.load(), 2);
    SAV_AcquisTrans(cAcqTransAvantDecl);
    Programmer(2001);
    Passes(400);   // 10,000 rows, the trigger at 2,002
    ASSERT_TRUE(declenche_);
    // The writer holds its steps for 60 ms while the step copies (300 rows: with what it had not
    // written, 1,200 to 3,700 words of the 4,096-word ring), then the device writes 900 rows more
    // (3,600 words) before the stop bit.
    for (int k = 0; k < 12; ++k) {
        dev_.Advance(5000);
        SAUVE_DATA_FIC();
    }
    EXPECT_EQ(NombreLignesPerdues.load(), 0);
    dev_.Advance(180000);
    W(REG_W_ECR_Acquisition, SIM_ACQ_ECR_RUN | SIM_ACQ_ECR_FILE_STOP);
    const int64_t lignes = SimAcqState(dev_).rows;
    ASSERT_EQ(lignes % 4, 0);
    SAUVE_FIN_FICHIER_DIRECT();
    EXPECT_EQ(ErreurFloppy.load(), 0);
    EXPECT_EQ(NombreLignesPerdues.load(), 0);
    EXPECT_EQ(StatusFloppy, 0);
    int statut = -1;
    const std::string out = Lire(Fichier(), &statut, RowCode(2000 - 300));
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "rows=" + std::to_string(lignes - 1700))) << out;
}

}  // namespace
