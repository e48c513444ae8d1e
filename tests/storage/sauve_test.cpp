// Saving the memory to a file: a wrapped bank saved over a window, binary and text agreeing on
// the trigger row, a channel subset, progress by batch and the stop button, the deferred save
// through "/var/tt.rec", an existing file, the trash path, a full disk during a batch, the
// live chart's table, and the name rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/etat_partage.h"
#include "core/onoff.h"
#include "acquisition/mapping.h"
#include "display/memoire_fenetre.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "paper/tracer.h"
#include "display/menu_graphique.h"
#include "ui/contexte_graphique.h"
#include "ui/menu_base.h"
#include "ui/zones.h"
#include "display/graphe_page.h"
#include "platform/calllog.h"
#include "platform/settle.h"
#include "ui/controles.h"
#include "remote/services.h"
#include "storage/sauve_memoire.h"
#include "support/canned.h"
#include "ui/contexte_ihm.h"
#include "remote/var_itf.h"
#include "ui/fenetres.h"
#include "ui/messages.h"
#include "enreg_fixture.h"

namespace {

// Offsets of the codes of channels 0, 2, 5 and of the logic word: record row k holds k + m.
constexpr int cM[4] = {0, 20000, 50000, 40000};

class SauveTest : public EnregTest {
 protected:
    void SetUp() override {
        EnregTest::SetUp();
        SetSyncEnabled(false);
        std::memset(&Config.OnOffPap, 0, sizeof Config.OnOffPap);
        for (int c : {0, 2, 5}) AJOUT_ONOFF(&Config.OnOffPap, c);
        Config.OnOffPap.VarVoieSup = 1;
        Config.OnOffPap.Nb_Voie_logique = 4;
        Config.ModeAcqui = 1;
        ConfBase.TypeDisque = 2;
        ConfBase.AppelDriveREC = 0;
        std::snprintf(ConfBase.DirectoryREC, sizeof ConfBase.DirectoryREC, "/");
        SetFreeSpaceOverride("/var/ftp/HD", 1000000000LL);
        ContexteGraphique.TypeGraphe = cGrapheMem;
        ModeRecuperationFichierREC = 0;
        Nom("save test");
        Banque(10000, 7000, 4000);
    }
    void TearDown() override {
        std::free(TabMemoireRAM);
        TabMemoireRAM = nullptr;
        Total_Acquisition_IHM = 128000000;
        DemandeSauveFileAuxil = 0;
        SauveEnDiffere = 0;
        SauveParInterface = 0;
        SetSyncEnabled(true);
        EnregTest::TearDown();
    }
    static void Nom(const char* nom) { std::snprintf(BufferNom, sizeof BufferNom, "%-26s", nom); }
    // A wrapped bank of `rows` rows of channels 0, 2, 5 and the logic word, written once round
    // and on to row `depart` (SauveDepart); the trigger at record row `trigger`.
    void Banque(int64_t rows, int64_t depart, int64_t trigger) {
        std::free(TabMemoireRAM);
        TabMemoireRAM = static_cast<uint16_t*>(std::malloc(static_cast<size_t>(rows) * 8));
        Total_Acquisition_IHM = rows * 4;
        Adr_Debut_Acquisition = 0;
        Adr_Fin_Acquisition = rows * 4;
        Nb_Voie_Enreg = 4;
        Longueur_Acquisition = rows;
        for (int64_t b = 0; b < rows; ++b) {
            const int64_t k = (b - depart + rows) % rows;   // record row of bank row b
            for (int s = 0; s < 4; ++s) TabMemoireRAM[4 * b + s] = static_cast<uint16_t>((k + cM[s]) & 0xFFFF);
        }
        SAUVE_ENTETE();
        BlocCourant.OnOffREC = Config.OnOffPap;
        BlocCourant.Tour_Complet = 1;
        BlocCourant.SauveDepart = 4 * depart;
        BlocCourant.PositionTrigger = 4 * trigger;
        BlocCourant.SauveEchant = 200.0f;
        Origine_Fenetre = 0.25 * cMaxFenetre;
        Duree_Fenetre = 0.5 * cMaxFenetre;
    }
    // Runs the save's steps; the percents shown after each.
    static std::vector<int> Pas() {
        std::vector<int> taux;
        for (int i = 0; i < 100 && DemandeSauveFileAuxil != 0; ++i) {
            SAVE_FILE_AUXIL();
            taux.push_back(AncienTaux);
        }
        return taux;
    }
    std::string Fichier() const { return host(NomFichierCourantAvecDrive); }
};

TEST_F(SauveTest, WindowOfAWrappedBankInBinaryAndText) {
    SAVE_FICHIER(0);
    ASSERT_EQ(DemandeSauveFileAuxil, 1);
    EXPECT_EQ(std::string(NomFichierCourantAvecDrive), "/var/ftp/HD/save_test.rec");
    Pas();
    EXPECT_EQ(StatusDerniereSauve, cStatusOK);
    EXPECT_EQ(Config.SaveFileTexte, 0);
    EXPECT_NE(std::string(DERNIER_MESSAGE_RETOUR()).find("Write OK"), std::string::npos);
    int statut = -1;
    std::string out = Lire(Fichier(), &statut, "--rowcode 2500 0,20000,50000,40000");
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "rows=5000")) << out;
    EXPECT_TRUE(Ligne(out, "PositionTrigger=1500")) << out;

    // The same window as text: the first time is -1,500 x 200 us; an annotation at record row
    // 2,600 (bank row 9,600) is written on its row.
    NombreDisqueSauverTotal = 4 * 9600;
    LANCE_ANNOTMEM_NORMAL("note here");
    Config.SaveFileTexte = 1;
    Nom("save text");
    SAVE_FICHIER(0);
    EXPECT_EQ(std::string(NomFichierCourantAvecDrive), "/var/ftp/HD/save_text.txt");
    Pas();
    EXPECT_EQ(StatusDerniereSauve, cStatusOK);
    EXPECT_EQ(Config.SaveFileTexte, 0) << "binary again after any save";
    const int st = Python("txt_reader.py", Quote(Fichier()) + " --sep tab --decimal comma", &out);
    EXPECT_EQ(st, 0) << out;
    EXPECT_NE(out.find("row[0].time=-0.3\n"), std::string::npos) << out.substr(0, 600);
    EXPECT_NE(out.find("row[1500].time=0.0\n"), std::string::npos);
    EXPECT_NE(out.find("row[100].annot=note here\n"), std::string::npos);
    EXPECT_EQ(out.find("row[101].annot"), std::string::npos);
    EXPECT_NE(out.find("row[4999]."), std::string::npos);
    EXPECT_EQ(out.find("row[5000]."), std::string::npos);
}

TEST_F(SauveTest, TheGraphPageGetsItsKeysAndChartBackAfterASave) {
    ContexteIHM.TypeIHM = cIHMGraphique;
    ContexteGraphique.PageGraphique = cPG_Sortie;
    RectMenuGraphique = {};
    ClearCalls();
    SAVE_FICHIER(0);
    Pas();
    ASSERT_EQ(StatusDerniereSauve, cStatusOK);
    EXPECT_GE(CallCount("AFFICHE_MENU_BASE"), 1) << "the column is rebuilt";
    EXPECT_EQ(CallCount("MOD_GRAPHE_SCOPE_FT"), 0);
    EXPECT_NE(std::string(DERNIER_MESSAGE_RETOUR()).find("Write OK"), std::string::npos);
    EXPECT_EQ(ContexteIHM.ValiditeBarreMenu, 0) << "the base bar no longer answers";
    EXPECT_EQ(SavContexteIHM.ValiditeBarreMenu, 0) << "the page behind \"Write OK\" keeps the bar off";

    // A mixed trace running when the save ends: the mixed page comes back.
    Nom("save mixed");
    ContexteIHM.TypeIHM = cIHMGraphique;
    SAVE_FICHIER(0);
    ASSERT_EQ(DemandeSauveFileAuxil, 1);
    PageMixte = 1;
    ConfBase.EtatTracer = cTracer_EnCours;
    ClearCalls();
    Pas();
    EXPECT_EQ(CallCount("MOD_GRAPHE_SCOPE_FT"), 1);
    PageMixte = 0;
    ConfBase.EtatTracer = cTracer_Arret;
}

TEST_F(SauveTest, FileSetSmallerThanTheMemorySet) {
    ENLEVE_ONOFF(&Config.OnOffPap, 2);
    SAVE_FICHIER(0);
    Pas();
    int statut = -1;
    const std::string out = Lire(Fichier(), &statut, "--rowcode 2500 0,50000,40000");
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "row_width=3")) << out;
    EXPECT_TRUE(Ligne(out, "rows=5000")) << out;
}

TEST_F(SauveTest, ProgressReachesOneHundredOnlyWithTheLastBatchAndStopKeepsTheFirst) {
    Banque(300000, 0, 0);
    Origine_Fenetre = 0;
    Duree_Fenetre = cMaxFenetre;
    SAVE_FICHIER(0);
    const std::vector<int> taux = Pas();
    EXPECT_EQ(taux, (std::vector<int>{0, 42, 84, 100, 100}));
    int statut = -1;
    std::string out = Lire(Fichier(), &statut, "--rowcode 0 0,20000,50000,40000");
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "rows=300000")) << out;

    Nom("stopped");
    SAVE_FICHIER(0);
    SAVE_FILE_AUXIL();
    SAVE_FILE_AUXIL();   // the first batch
    ABORT_SAVE_FICHIER();
    EXPECT_EQ(TabMessage, &Tab_Abort_Lecture);
    EXPECT_STREQ(POS_MESS_C(TabMessage->Message, 0), "   Stopping !");
    EXPECT_EQ(DemandeSauveFileAuxil, 3);
    Pas();
    out = Lire(Fichier(), &statut, "--rowcode 0 0,20000,50000,40000");
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "rows=125000")) << out;
}

TEST_F(SauveTest, DeferredSaveLeavesOnlyTheFileAtItsName) {
    ASSERT_TRUE(WriteHostFile(host("/var/tt_other.log"), "keep me"));
    WriteCanned("dmesg", "--- re-en\nusb 1-1: reset high-speed USB device number 2 re-enumerating\n");
    CALCUL_NOM_A_SAUVER();
    std::strcat(NomFichierCourantAvecDrive, ".rec");
    SauveEnDiffere = 1;
    SAVE_FICHIER_SUITE();
    ASSERT_EQ(DemandeSauveFileAuxil, 1);
    Pas();
    EXPECT_EQ(StatusDerniereSauve, cStatusOK);
    EXPECT_EQ(std::string(NomFichierCourantAvecDrive), "/var/ftp/HD/save_test.rec");
    EXPECT_FALSE(HostFileExists(host("/var/tt.rec")));
    EXPECT_EQ(ReadHostFile(host("/var/tt_other.log")), "keep me");
    int statut = -1;
    const std::string out = Lire(Fichier(), &statut, "--rowcode 2500 0,20000,50000,40000");
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(JournalHas("canned", "dmesg |grep re-en"));
    bool demonte = false;
    for (const std::string& l : ReadJournal())
        if (l.find("umount -fl //cle") != std::string::npos) demonte = true;
    EXPECT_TRUE(demonte);
    for (const std::string& l : ReadJournal()) {
        EXPECT_EQ(l.find("cp "), std::string::npos) << l;
        EXPECT_EQ(l.find("rm "), std::string::npos) << l;
    }
}

TEST_F(SauveTest, ExistingFileIsReplacedOnlyWhenConfirmed) {
    // The cancel redraws the memory view, which takes the bank back from the acquisition's block
    // table: the bank is one the table describes (a whole number of 60-word blocks).
    Banque(9960, 7000, 4000);
    NbBanqueAcqui = 0;
    BanqueSort = 0;
    SauveDefbloc[0] = BlocCourant;
    ASSERT_TRUE(WriteHostFile(host("/var/ftp/HD/save_test.rec"), "old"));
    SAVE_FICHIER(0);
    EXPECT_EQ(StatusFloppy, cStatusExiste);
    EXPECT_EQ(DemandeSauveFileAuxil, 0);
    EXPECT_EQ(std::string(DERNIER_MESSAGE_RETOUR()), "The file\n/var/ftp/HD/save_test.rec\nAlready exist");
    // Cancel keeps it.
    ASSERT_NE(Fonc_Annule, nullptr);
    Fonc_Annule();
    EXPECT_EQ(ReadHostFile(Fichier()), "old");
    // Confirm: the old file goes to the trash and the save runs.
    SAVE_FICHIER(0);
    ASSERT_NE(Fonc_Return, nullptr);
    Fonc_Return();
    EXPECT_EQ(DemandeSauveFileAuxil, 1);
    Pas();
    EXPECT_EQ(ReadHostFile(host("/var/ftp/HD/.Trash/save_test.rec")), "old");
    int statut = -1;
    std::string out = Lire(Fichier(), &statut);
    EXPECT_EQ(statut, 0) << out;
    // A remote save deletes the old file without asking.
    SauveParInterface = 1;
    SAVE_FICHIER(0);
    EXPECT_EQ(DemandeSauveFileAuxil, 1);
    Pas();
    out = Lire(Fichier(), &statut);
    EXPECT_EQ(statut, 0) << out;
}

// CONVERttext through the remote transport: an existing file is replaced without the screen's
// question, a second request while the save runs changes nothing, and the query reports the
// progress, then 'STOP'.
TEST_F(SauveTest, RemoteConversionReplacesTheFileAndReportsItsProgress) {
    auto Remote = [](const std::string& t) {
        ModeRemote = 1;
        Erreur_Itf = 0;
        COPIE_RECEPTION_TCPIP(t.data(), static_cast<int>(t.size()));
        for (int i = 0; i < 10 && NbMessageInterf.load() > 0; ++i) TRAIT_MESSAGE_INTERF();
        std::lock_guard<std::mutex> verrou(verrouEmission);
        std::string r(BufEmisInterf, static_cast<size_t>(pEcrBufEmis));
        pEcrBufEmis = 0;
        BufEmisPlein = false;
        UnMessageEstLa = 0;
        return r;
    };
    Nom("save test");
    WriteHostFile(host("/var/ftp/HD/save_test.txt"), "old");
    Remote("CONVERTTEXT 'save test'\n");
    EXPECT_EQ(Erreur_Itf, 0);
    ASSERT_EQ(DemandeSauveFileAuxil, 1) << DERNIER_MESSAGE_RETOUR();
    EXPECT_EQ(std::string(NomFichierCourantAvecDrive), "/var/ftp/HD/save_test.txt");
    SAVE_FILE_AUXIL();
    ASSERT_EQ(DemandeSauveFileAuxil, 2);
    const std::string encours = Remote("CONVERTTEXT ?\n");
    EXPECT_NE(encours.find(std::to_string(AncienTaux)), std::string::npos) << encours;
    EXPECT_EQ(encours.find("STOP"), std::string::npos) << encours;
    // Refused while the save runs: the running save keeps its name.
    Nom("other");
    Remote("CONVERTTEXT 'other'\n");
    EXPECT_EQ(std::string(NomFichierCourantAvecDrive), "/var/ftp/HD/save_test.txt");
    Pas();
    EXPECT_EQ(StatusDerniereSauve, cStatusOK);
    EXPECT_EQ(SauveParInterface, 0);
    EXPECT_NE(ReadHostFile(Fichier()), "old");
    EXPECT_FALSE(HostFileExists(host("/var/ftp/HD/other.txt")));
    EXPECT_NE(Remote("CONVERTTEXT ?\n").find("STOP"), std::string::npos);
}

TEST_F(SauveTest, ReplacingOnAFullMediumKeepsTheOldFileAndLeavesNoTemporaryOne) {
    ASSERT_TRUE(WriteHostFile(host("/var/ftp/HD/save_test.rec"), "old"));
    AddFaultRule("/var/ftp/HD/.~save_test.rec", FaultOp::Write, ENOSPC, 5000);
    SAVE_FICHIER(0);
    ASSERT_NE(Fonc_Return, nullptr);
    Fonc_Return();
    Pas();
    ClearFaultRules();
    EXPECT_EQ(StatusDerniereSauve, cStatusDisquePlein);
    EXPECT_EQ(ReadHostFile(host("/var/ftp/HD/save_test.rec")), "old");
    EXPECT_FALSE(HostFileExists(host("/var/ftp/HD/.~save_test.rec")));
    EXPECT_FALSE(HostFileExists(host("/var/ftp/HD/.Trash/save_test.rec")));
    EXPECT_STREQ(NomFichierCourantAvecDrive, "/var/ftp/HD/save_test.rec");
}

// A recording saved over an older file and killed at each changing file call in turn: the name
// always holds the old file or the new one, whole; on the internal disk the old one is in the
// trash once the new one holds the name, on the key nothing is kept.
TEST_F(SauveTest, KillAtAnyCallOfAReplacementLeavesAWholeFileAtItsName) {
    const struct {
        char drive;
        const char* dossier;
        bool trash;
    } cases[] = {{0, "/var/ftp/HD", true}, {1, "/cle", false}};
    const std::string trash = host("/var/ftp/HD/.Trash");
    SetVirtualSettle(true);   // the inputs' settling waits of each save in virtual time
    for (const auto& c : cases) {
        ConfBase.AppelDriveREC = c.drive;
        PresenceCLEUSB = 1;
        std::filesystem::create_directories(host(c.dossier));
        SetFreeSpaceOverride(c.dossier, 1000000000LL);
        const std::string nom = std::string(c.dossier) + "/save_test.rec";
        const std::string ancien = "old recording";
        const auto Remettre = [&] {
            std::filesystem::remove_all(trash);
            ASSERT_TRUE(WriteHostFile(host(nom.c_str()), ancien));
        };
        // Confirms the replacement and runs the save to its end.
        const auto Sauver = [&] {
            Fonc_Return = nullptr;
            StatusDerniereSauve = cStatusRien;
            SAVE_FICHIER(0);
            if (Fonc_Return == nullptr || StatusFloppy != cStatusExiste) return false;
            Fonc_Return();
            Pas();
            return StatusDerniereSauve == cStatusOK;
        };
        Remettre();
        ASSERT_TRUE(Sauver()) << nom;
        const std::string nouveau = ReadHostFile(host(nom.c_str()));
        ASSERT_GT(nouveau.size(), ancien.size());
        bool fini = false;
        int morts = 0;
        for (long k = 1; k < 200 && !fini; ++k) {
            Remettre();
            fflush(nullptr);
            const pid_t p = fork();
            if (p == 0) {
                SetCrashPoint(std::string(c.dossier) + "/", k);
                _exit(Sauver() ? 0 : 1);
            }
            ASSERT_GT(p, 0);
            int st = 0;
            ASSERT_EQ(waitpid(p, &st, 0), p);
            fini = WIFEXITED(st);
            if (fini) EXPECT_EQ(WEXITSTATUS(st), 0) << nom;
            else ++morts;
            ASSERT_TRUE(HostFileExists(host(nom.c_str()))) << nom << ": no file after a kill at call " << k;
            const std::string d = ReadHostFile(host(nom.c_str()));
            const bool neuf = d != ancien && d.size() == nouveau.size();
            EXPECT_TRUE(d == ancien || neuf) << nom << ", kill at call " << k << ": " << d.size() << " bytes";
            if (fini) EXPECT_TRUE(neuf) << nom;
            const bool garde = ReadHostFile(trash + "/save_test.rec") == ancien;
            if (c.trash && neuf) EXPECT_TRUE(garde) << nom << ", kill at call " << k;
            if (!c.trash) EXPECT_FALSE(garde) << nom;
        }
        EXPECT_TRUE(fini) << nom;
        EXPECT_GE(morts, 4) << nom;
    }
    SetVirtualSettle(false);
}

TEST_F(SauveTest, NothingIsWrittenIntoTheTrash) {
    std::snprintf(ConfBase.DirectoryREC, sizeof ConfBase.DirectoryREC, "/Recycled/");
    ASSERT_EQ(sys_mkdir("/var/ftp/HD/Recycled", 0777), 0);
    SAVE_FICHIER(0);
    EXPECT_EQ(TabMessage, &Tab_PasdEffacement);
    EXPECT_EQ(DemandeSauveFileAuxil, 0);
    EXPECT_FALSE(HostFileExists(host("/var/ftp/HD/Recycled/save_test.rec")));
}

TEST_F(SauveTest, FullDiskDuringABatchKeepsWholeRows) {
    SAVE_FICHIER(0);
    ASSERT_EQ(DemandeSauveFileAuxil, 1);
    const std::string chemin = Fichier();
    // The header goes down first; then room for 1,000.5 rows.
    SAVE_FILE_AUXIL();
    const rlim_t limite = static_cast<rlim_t>(ReadHostFile(chemin).size()) + 1000 * 8 + 4;
    const int r = SousLimite(limite, [] {
        Pas();
        return static_cast<int>(StatusDerniereSauve);
    });
    EXPECT_EQ(r, cStatusDisquePlein);
    DemandeSauveFileAuxil = 0;
    std::free(TabSavFic);   // the parent's copy of the batch
    TabSavFic = nullptr;
    CLOSE_FLOPPY_SANS_SYNC(&FichierREC);
    int statut = -1;
    const std::string out = Lire(chemin, &statut, "--rowcode 2500 0,20000,50000,40000");
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "rows=1000")) << out;
}

TEST_F(SauveTest, LiveChartRowsWithTheirLogicWord) {
    ContexteGraphique.TypeGraphe = cGrapheNormal;
    for (int r = 0; r < cLongueurCyc; ++r)
        for (int c = 0; c < cNbMotCyc; ++c) ECRIRE_MOT_CYC(TabCyclique, r, c, static_cast<uint16_t>(r + 1000 * c));
    for (int r = 0; r < cLongueurCyc; ++r) ECRIRE_MOT_CYC(TabCyclique, r, cMotLogiqueCyc, static_cast<uint16_t>(r + 40000));
    PointeurCyclique = 321;
    SAVE_FICHIER(0);
    Pas();
    EXPECT_EQ(StatusDerniereSauve, cStatusOK);
    int statut = -1;
    const std::string out = Lire(Fichier(), &statut, "--rowcode 0 0,2000,5000,40000");
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "rows=321")) << out;
}

// The save dialog's information panel: the saved set and its rows (the display table's on the
// live chart, the memory's while a follow-on save runs), and its height by the boards in place,
// the function and logic channels, power analysis and printing.
TEST_F(SauveTest, InformationPanelSetRowsAndHeight) {
    const char cartes[3] = {PresenceCarte[0], PresenceCarte[1], PresenceCarte[2]};
    ContexteGraphique.TypeGraphe = cGrapheMem;
    DEBUT_DANS_MEMOIRE();
    const int64_t memoire = NombreEchAcq;
    ASSERT_GT(memoire, 0);
    ContexteGraphique.TypeGraphe = cGrapheNormal;
    PointeurCyclique.store(321, std::memory_order_relaxed);
    struct Cas {
        const char* nom;
        char c1, c2;       // boards in slots 1 and 2
        bool fonction, logique, epa;
        uint8_t suite;
        char imprimer;
        int lignes;        // text lines of the panel
        bool duMemoire;    // rows from the memory rather than the display table
    };
    const Cas cas[] = {
        {"three boards, functions and logic", 1, 1, true, true, false, 0, 0, 8, false},
        {"three boards, functions", 1, 1, true, false, false, 0, 0, 7, false},
        {"one board", 0, 0, false, false, false, 0, 0, 7, false},
        {"printing", 1, 1, true, true, false, 0, 1, 14, false},
        {"follow-on state 4", 1, 1, false, false, false, 4, 0, 7, true},
        {"follow-on state 5", 1, 1, false, false, false, 5, 0, 7, true},
        {"power analysis", 1, 1, true, true, true, 0, 0, 7, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        PresenceCarte[1] = c.c1;
        PresenceCarte[2] = c.c2;
        Config.OnOffPap.ValiditeFonction = c.fonction ? 1 : 0;
        Config.OnOffPap.VarVoieSup = c.logique ? 1 : 0;
        Config.Valid_Epa_1000 = c.epa ? 1 : 0;
        SuiteAcquisition.store(c.suite, std::memory_order_relaxed);
        const tPanneauSauvegarde p = PANNEAU_SAUVEGARDE(c.imprimer);
        EXPECT_EQ(p.NbLignes, c.lignes);
        EXPECT_EQ(p.Lignes, c.duMemoire ? memoire : 322);
        tOn_Off_7381_1 attendu = c.epa ? CALCUL_SAVONOFF() : Config.OnOffPap;
        if (c.duMemoire) AND_ONOFF(&attendu, BlocCourant.OnOffREC);
        EXPECT_EQ(std::memcmp(&p.Voies, &attendu, sizeof attendu), 0);
    }
    SuiteAcquisition.store(0, std::memory_order_relaxed);
    Config.Valid_Epa_1000 = 0;
    for (int s = 0; s < 3; ++s) PresenceCarte[s] = cartes[s];
}

TEST_F(SauveTest, TypedNamesAreCleaned) {
    const struct {
        const char* tape;
        const char* nom;
    } cas[] = {{"my setup", "my_setup"}, {" first", "_first"}, {"a/b\\c", "a_b_c"},
               {"abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvwxyz"}};
    for (const auto& c : cas) {
        Nom(c.tape);
        CALCUL_NOM_A_SAUVER();
        EXPECT_STREQ(NomFicInt, c.nom) << c.tape;
        EXPECT_STREQ(NomFichierCourant, c.nom) << c.tape;
        EXPECT_EQ(std::string(NomFichierCourantAvecDrive), std::string("/var/ftp/HD/") + c.nom) << c.tape;
    }
}

}  // namespace
