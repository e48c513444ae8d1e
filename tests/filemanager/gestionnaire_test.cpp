// File manager without a screen: kinds and acceptance, the scan order and display names,
// folders and selection moves, the trash and its limits, the set-up writer, transfers with
// their faults, the text viewer's lines, external programs through the runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/time.h>
#include <vector>

#include "core/config_store.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "platform/calllog.h"
#include "platform/runner.h"
#include "remote/var_itf.h"
#include "filemanager/dialogues_fichier.h"
#include "filemanager/gestionnaire.h"
#include "storage/lecture_rec.h"
#include "filemanager/liste_fichiers.h"
#include "storage/poubelle.h"
#include "storage/sauve_memoire.h"
#include "storage/services.h"
#include "storage/transfert.h"
#include "filemanager/visionneuse.h"
#include "ui/contexte_ihm.h"
#include "storage/storage_fixture.h"
#include "support/canned.h"
#include "ui/fenetres.h"
#include "ui/menu_base.h"
#include "ui/menu_config.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/deroule.h"
#include "ui/page_principale.h"
#include "ui/texte.h"

namespace fs = std::filesystem;

namespace {

// The manager keeps its list, selection and windows in globals, which SetUp brings to a known
// state: internal disk, base folder "/", hidden trash, no request, empty list. A test usually
// creates files with Fichier, loads the list with RECUP_NOM_FICHIER, points at a row with
// Selectionner, then calls the action, which works on the selected row. The list has to be loaded
// before a row can be selected.
class GestionnaireTest : public StockageTest {
 protected:
    void SetUp() override {
        StockageTest::SetUp();
        // Syncing is turned off for the test and on again in TearDown, so the setting does not
        // leak into other tests.
        SetSyncEnabled(false);
        DisqueSpacieux();
        fs::create_directories(host("/var/ftp/HD"));
        std::snprintf(M_Corbeille, sizeof M_Corbeille, "/var/ftp/HD/.Trash");
        ConfBase.TypeDisque = 0;
        ConfBase.AppelDriveCNF = 0;
        std::snprintf(ConfBase.DirectoryCNF, sizeof ConfBase.DirectoryCNF, "/");
        ModeSauvegardeFichier = 0;
        TypeDeFichierDemande = 0;
        LaPremiereDemande = nullptr;
        // The selection and scroll bar tests depend on this value: with 24, the lowest row the
        // selection reaches is 22, which makes 23 usable rows. A list of 100 files therefore
        // scrolls no further than 100 - 23 = 77.
        NbFichierAfficherTotal = 24;
        INIT_TABLEAU_DE_FICHIER();
    }
    void TearDown() override {
        INIT_TABLEAU_DE_FICHIER();
        SetSyncEnabled(true);
        StockageTest::TearDown();
    }
    // A file under the root with a modification time (seconds).
    void Fichier(const std::string& sys, const std::string& data = "x", time_t mtime = 1000000) {
        const std::string h = host(sys.c_str());
        fs::create_directories(fs::path(h).parent_path());
        ASSERT_TRUE(WriteHostFile(h, data));
        // The times are set after the write, because writing stamps the file with the current
        // time. The default of 1000000 is also what the kill test expects to find on the trash
        // entry.
        struct timeval t[2] = {{mtime, 0}, {mtime, 0}};
        ASSERT_EQ(utimes(h.c_str(), t), 0);
    }
    // Row 0 is the parent folder and is reported as ".." whatever its table entry holds.
    std::vector<std::string> Noms() {
        std::vector<std::string> v;
        for (int i = 0; i < NombreFichierTotal; ++i)
            v.push_back(i == 0 ? ".." : TabNomFichier[i].VraiNomFichier);
        return v;
    }
    // The whole index goes into the row with the scroll start at 0, so the row may lie below the
    // visible part of the list. The row is a signed char: an index above 127 cannot be selected
    // this way. When the name is missing the failure is recorded but the test goes on with the
    // former selection.
    void Selectionner(const std::string& nom) {
        for (int i = 0; i < NombreFichierTotal; ++i)
            if (nom == (i == 0 ? ".." : TabNomFichier[i].VraiNomFichier)) {
                DebutChoixFichier = 0;
                PositionDansTableau = static_cast<signed char>(i);
                return;
            }
        ADD_FAILURE() << "not listed: " << nom;
    }
    // This reads the hidden trash folder and gives an empty result when it does not exist.
    // Directory order is unspecified, so callers sort the names or accept either order.
    std::vector<std::string> Corbeille() {
        std::vector<std::string> v;
        if (fs::is_directory(host("/var/ftp/HD/.Trash")))
            for (const auto& e : fs::directory_iterator(host("/var/ftp/HD/.Trash"))) v.push_back(e.path().filename());
        return v;
    }
};

// The last dot decides: "a.b.rec" is a recording while "a.rec.bak" is unknown, and a bare "rec"
// has no extension at all. Case counts: ".rec" and ".Rec" are two different kinds and ".REC" is
// neither.
TEST(FileKinds, KindComesFromTheLastExtensionExactly) {
    const struct {
        const char* name;
        tEnumAtt kind;
    } cases[] = {
        {"a.rec", cAttREC},      {"a.Rec", cAttRECEPA}, {"a.REC", cAttInconnu}, {"a.b.rec", cAttREC},
        {"rec", cAttInconnu},    {"a.txt", cAttLST},    {"a.csv", cAttcsv},     {"a.cnf", cAttCNF},
        {"a.png", cAttPNG},      {"a.bmp", cAttBMP},    {"a.dbc", cAttCandb},   {"a.pps", cAttpps},
        {"a.rec.bak", cAttInconnu},
    };
    for (const auto& c : cases) EXPECT_EQ(CAL_TYPE_FIC(c.name), c.kind) << c.name;
}

// The result is 1 for the kind the request asks for (1 set-up, 2 recording, 3 BMP, 4 PNG), 2 for
// the text kinds, and 0 for a refused kind. Power mode swaps the recording kinds: with epa at 1
// request 2 takes ".Rec" and refuses ".rec". In a save window even the requested kind gives 0,
// while folders still give 1 so that a destination can be reached.
TEST(FileKinds, AcceptanceByRequestAndMode) {
    const struct {
        char request, save, epa;
        tEnumAtt kind;
        char expected;
    } cases[] = {
        {1, 0, 0, cAttCNF, 1},  {1, 0, 0, cAttLST, 2}, {1, 0, 0, cAttREC, 0},    {2, 0, 0, cAttREC, 1},
        {2, 0, 0, cAttRECEPA, 0}, {2, 0, 1, cAttRECEPA, 1}, {2, 0, 1, cAttREC, 0}, {2, 0, 0, cAttTXT, 2},
        {2, 0, 0, cAttLST, 2},  {2, 0, 0, cAttCNF, 0}, {3, 0, 0, cAttBMP, 1},    {4, 0, 0, cAttPNG, 1},
        {4, 0, 0, cAttBMP, 0},  {0, 0, 0, cAttCNF, 0}, {1, 1, 0, cAttCNF, 0},    {2, 1, 0, cAttDIR, 1},
    };
    for (const auto& c : cases) {
        AttributCalcul = c.request;
        ModeSauvegardeFichier = c.save;
        Config.Valid_Epa_1000 = c.epa;
        EXPECT_EQ(VALIDITE_ATTRIBUT(static_cast<char>(c.kind)), c.expected)
            << int(c.request) << " " << int(c.save) << " " << int(c.epa) << " " << c.kind;
    }
    // These are plain tests without a fixture, so nothing else puts the globals back.
    ModeSauvegardeFichier = 0;
    Config.Valid_Epa_1000 = 0;
}

TEST_F(GestionnaireTest, RecordingListShowsFoldersThenRecordingsNewestFirstThenOthers) {
    Fichier("/var/ftp/HD/old.rec", "x", 1000);
    Fichier("/var/ftp/HD/new.rec", "x", 3000);
    Fichier("/var/ftp/HD/mid.rec", "x", 2000);
    // This is the newest file of the folder and still ends last: the date order covers the
    // accepted recordings, not the refused kinds.
    Fichier("/var/ftp/HD/set.cnf", "x", 5000);
    Fichier("/var/ftp/HD/notes.txt", "x", 4000);
    // A hidden file is listed when its kind is accepted, and its time of 500 makes it the oldest
    // recording. The hidden folder ".hid" below is left out of the list.
    Fichier("/var/ftp/HD/.hidden.rec", "x", 500);
    fs::create_directories(host("/var/ftp/HD/zeta"));
    fs::create_directories(host("/var/ftp/HD/alpha"));
    fs::create_directories(host("/var/ftp/HD/.hid"));
    // Disk type 2 reads the recording drive and folder, not the set-up folder that SetUp prepares,
    // so both are set here.
    ConfBase.TypeDisque = 2;
    ConfBase.AppelDriveREC = 0;
    std::snprintf(ConfBase.DirectoryREC, sizeof ConfBase.DirectoryREC, "/");
    TypeDeFichierDemande = 2;
    RECUP_NOM_FICHIER();
    // Accepted files take the places of the refused ones in turn, so the others end up in
    // whatever order those exchanges leave.
    const std::vector<std::string> attendu = {"..", "alpha", "zeta", "new.rec", "mid.rec", "old.rec",
                                              ".hidden.rec", "notes.txt", "set.cnf"};
    EXPECT_EQ(Noms(), attendu);
    // Rows 0 to 2 hold the parent, alpha and zeta, so 3 is the index of the first row after the
    // folders.
    EXPECT_EQ(DernierRepertoire, 3);
    EXPECT_EQ(TabNomFichier[3].TypeFichier, cAttREC);
    EXPECT_STREQ(TabNomFichier[3].NomFic, "new");
    EXPECT_EQ(VALIDITE_ATTRIBUT(static_cast<char>(TabNomFichier[7].TypeFichier)), 2);  // not grey
    EXPECT_EQ(VALIDITE_ATTRIBUT(static_cast<char>(TabNomFichier[8].TypeFichier)), 0);  // grey
}

TEST_F(GestionnaireTest, DateSortStopsAtAThousandAcceptedFiles) {
    TypeDeFichierDemande = 1;
    for (int n : {999, 1000}) {
        // The folder is emptied for each round, otherwise the 999 files of the first round would
        // add to the count of the second.
        fs::remove_all(host("/var/ftp/HD"));
        // Names in alphabetical order carry falling times, so the reversed listing is oldest
        // first: only the date sort puts the newest first.
        for (int i = 0; i < n; ++i) {
            char nom[64];
            std::snprintf(nom, sizeof nom, "/var/ftp/HD/c%04d.cnf", i);
            Fichier(nom, "", 1000 + n - i);
        }
        INIT_TABLEAU_DE_FICHIER();
        RECUP_NOM_FICHIER();
        ASSERT_EQ(NombreFichierTotal, n + 1);
        // With 999 files c0000 has the time 1999 and c0998 the time 1001. Sorted, row 1 holds
        // 1999. With 1000 files the sort is left out, so row 1 holds c0999 at 1001 and not 2000.
        const bool trie = TabNomFichier[1].date == 1000 + n;
        EXPECT_EQ(trie, n < 1000) << n;
    }
}

TEST_F(GestionnaireTest, DisplayNamesAreCutWithTheMarkAndKeepUnknownNamesWhole) {
    // The 36 letters and ".cnf" make a name of 40 characters. It is shown as its first 25 letters
    // followed by the mark \x01, 26 bytes in all.
    const std::string quarante(36, 'n');
    Fichier("/var/ftp/HD/" + quarante + ".cnf");
    Fichier("/var/ftp/HD/README");
    Fichier("/var/ftp/HD/a.b.rec");
    RECUP_NOM_FICHIER();
    for (int i = 1; i < NombreFichierTotal; ++i) {
        const std::string vrai = TabNomFichier[i].VraiNomFichier;
        const std::string nom = TabNomFichier[i].NomFic;
        if (vrai == "README") {
            EXPECT_EQ(nom, "README");
        } else if (vrai == "a.b.rec") {
            EXPECT_EQ(nom, "a.b");
        } else if (vrai.size() == 40) {
            EXPECT_EQ(nom, std::string(25, 'n') + '\x01');
        }
    }
    // Opening the cut name is refused.
    TypeDeFichierDemande = 1;
    INIT_TABLEAU_DE_FICHIER();
    RECUP_NOM_FICHIER();
    LeRetourMenu = nullptr;
    Selectionner(quarante + ".cnf");
    EFFACER_MESSAGES_RETOUR();
    TabMessage = nullptr;
    APPEL_FICHIER_EXTERNE();
    EXPECT_EQ(TabMessage, &Tab_Erreur_FileName);
    TabMessage = nullptr;
}

TEST_F(GestionnaireTest, ChosenSetupIsLoadedAndARefusedOneChangesNothing) {
    int16_t type = 33;  // a current set-up image
    // The type is the first two bytes of the set-up, written through memcpy because the value is
    // placed by offset and not by field.
    std::memcpy(&Config, &type, sizeof type);
    std::snprintf(Config.NomVoie[3], sizeof Config.NomVoie[3], "%-26s", "PRESSURE");
    ASSERT_EQ(SAUVE_FICHIER_CNF("/var/ftp/HD/good.cnf"), 0);
    const std::string image = ReadHostFile(host("/var/ftp/HD/good.cnf"));
    ASSERT_EQ(image.size(), 74600u);
    // The image keeps its valid beginning, type included, and stops after 1000 of its 74600 bytes.
    // A loader that filled Config while reading would be caught by the comparison below.
    Fichier("/var/ftp/HD/cut.cnf", image.substr(0, 1000));
    TypeDeFichierDemande = 1;
    LeRetourMenu = T_MENU_NEW;

    RECUP_NOM_FICHIER();
    // The name in memory now differs from the one in good.cnf, so the test can tell a load from no
    // load.
    std::snprintf(Config.NomVoie[3], sizeof Config.NomVoie[3], "%-26s", "OTHER");
    const tConfig_7381_1 avant = Config;
    Selectionner("cut.cnf");
    TabMessage = nullptr;
    APPEL_FICHIER_EXTERNE();
    EXPECT_EQ(TabMessage, &Tab_Erreur_FileName);
    EXPECT_EQ(std::memcmp(&Config, &avant, sizeof avant), 0);

    RECUP_NOM_FICHIER();
    Selectionner("good.cnf");
    TabMessage = nullptr;
    // The call log is emptied here so that the count below covers this one load: the return page
    // must run exactly once after it.
    ClearCalls();
    APPEL_FICHIER_EXTERNE();
    // Another message may be shown after a successful load, so the test excludes the file name
    // error without asking for silence.
    EXPECT_NE(TabMessage, &Tab_Erreur_FileName);
    EXPECT_STREQ(Config.NomVoie[3], "PRESSURE                  ");  // names are kept blank-padded
    EXPECT_EQ(CallCount("T_MENU_NEW"), 1);
    TabMessage = nullptr;
}

TEST_F(GestionnaireTest, EmptyOrMissingFolderListsOnlyTheParent) {
    RECUP_NOM_FICHIER();
    EXPECT_EQ(Noms(), std::vector<std::string>{".."});
    // An empty folder still counts as listed, so the flag is raised even though no file was found.
    EXPECT_EQ(OnADejaLesFichiers, 1);
}

TEST_F(GestionnaireTest, FoldersAreEnteredAndLeftWithinTheBaseFolder) {
    fs::create_directories(host("/var/ftp/HD/a/bcd"));
    std::snprintf(ConfBase.DirectoryCNF, sizeof ConfBase.DirectoryCNF, "/a/");
    RECUP_NOM_FICHIER();
    Selectionner("bcd");
    CHANGE_REPERTOIRE();
    EXPECT_STREQ(ConfBase.DirectoryCNF, "/a/bcd/");
    RECUP_NOM_FICHIER();
    Selectionner("..");
    CHANGE_REPERTOIRE();
    EXPECT_STREQ(ConfBase.DirectoryCNF, "/a/");
    RECUP_NOM_FICHIER();
    Selectionner("..");
    CHANGE_REPERTOIRE();
    EXPECT_STREQ(ConfBase.DirectoryCNF, "/");
    RECUP_NOM_FICHIER();
    // At the base folder ".." has nowhere to go: the folder stays "/" and no path above the base
    // is formed.
    Selectionner("..");
    CHANGE_REPERTOIRE();
    EXPECT_STREQ(ConfBase.DirectoryCNF, "/");
    // A folder whose path would pass 255 characters is not entered.
    std::string dossier = "/";
    // The folder is 1 + 9 x 26 = 235 characters long and still fits. The 25 letters of the last
    // name and a slash would bring it to 261, past the limit, so the folder has to stay as it was.
    for (int i = 0; i < 9; ++i) dossier += std::string(25, static_cast<char>('a' + i)) + "/";
    const std::string dernier(25, 'z');
    fs::create_directories(host(("/var/ftp/HD" + dossier + dernier).c_str()));
    std::snprintf(ConfBase.DirectoryCNF, sizeof ConfBase.DirectoryCNF, "%s", dossier.c_str());
    INIT_TABLEAU_DE_FICHIER();
    RECUP_NOM_FICHIER();
    Selectionner(dernier);
    CHANGE_REPERTOIRE();
    EXPECT_EQ(std::string(ConfBase.DirectoryCNF), dossier);
}

TEST_F(GestionnaireTest, LinksAreListedButNeverEnteredOpenedCopiedOrFollowed) {
    fs::create_directories(host("/var/ftp/HD/inner"));
    Fichier("/var/ftp/HD/inner/keep.cnf", "keep");
    // The link points at a real folder inside the base folder, so a check on the target alone
    // would let it through. It is listed with the unknown kind, which keeps both entering and
    // opening from acting on it.
    fs::create_directory_symlink(host("/var/ftp/HD/inner"), host("/var/ftp/HD/evil"));
    TypeDeFichierDemande = 1;
    RECUP_NOM_FICHIER();
    Selectionner("evil");
    EXPECT_EQ(TabNomFichier[NUMERO_SELECTIONNE()].TypeFichier, cAttInconnu);
    CHANGE_REPERTOIRE();
    APPEL_FICHIER_EXTERNE();
    EXPECT_STREQ(ConfBase.DirectoryCNF, "/");
    // Deleting the link removes the link only.
    EFFACE_TOTAL(0);
    EXPECT_TRUE(fs::exists(host("/var/ftp/HD/inner/keep.cnf")));
    // The state is read without following the link. A plain exists() looks at the target, which is
    // still there, and could not tell whether the link itself has gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(host("/var/ftp/HD/evil"))) &&
                 fs::is_symlink(fs::symlink_status(host("/var/ftp/HD/evil"))));
}

// With 23 usable rows the selection moves first and the list scrolls once the row is at an edge:
// from row 22 one step down keeps row 22 and moves the start from 0 to 1. A longer step is cut at
// the edge without scrolling, as 20 + 5 gives row 22. At start 27 and row 22 the file is number
// 49, the last of 50, so nothing moves. With 10 files the limit is row 9.
TEST_F(GestionnaireTest, SelectionMovesAndScrolls) {
    const struct {
        int total, debut, rang, d;
        int debutApres, rangApres;
    } cases[] = {
        {50, 0, 0, 1, 0, 1},    {50, 0, 22, 1, 1, 22},  {50, 5, 0, -1, 4, 0},  {50, 0, 0, -1, 0, 0},
        {50, 0, 3, -5, 0, 0},   {50, 0, 20, 5, 0, 22},  {50, 27, 22, 1, 27, 22}, {10, 0, 8, 1, 0, 9},
        {10, 0, 9, 1, 0, 9},
    };
    for (const auto& c : cases) {
        NombreFichierTotal = c.total;
        DebutChoixFichier = c.debut;
        PositionDansTableau = static_cast<signed char>(c.rang);
        NumeroChoixFichier = static_cast<signed char>(c.d);
        CHOIX_FICHIER();
        EXPECT_EQ(DebutChoixFichier, c.debutApres) << c.total << " " << c.debut << " " << c.rang << " " << c.d;
        EXPECT_EQ(PositionDansTableau, c.rangApres) << c.total << " " << c.debut << " " << c.rang << " " << c.d;
        // The requested step is used up by the call; left in place, it would be applied again at
        // the next one.
        EXPECT_EQ(NumeroChoixFichier, 0);
    }
    // The count was set without filling the table, so it is cleared before TearDown resets the
    // list.
    NombreFichierTotal = 0;
}

TEST_F(GestionnaireTest, ButtonsFollowTheWindowAndTheSelection) {
    Fichier("/var/ftp/HD/a.cnf");
    fs::create_directories(host("/var/ftp/HD/d"));
    TypeDeFichierDemande = 1;
    // Marking is enabled and folder creation disabled, which is why the first selection offers
    // Marquer but not AjoutDossier. EffaceMarques stays off since no row is marked.
    Valid_Marquage = 1;
    CreationDirPossible = 0;
    RECUP_NOM_FICHIER();
    Selectionner("a.cnf");
    tBoutonsFichier b = BOUTONS_FICHIER();
    EXPECT_TRUE(b.EffaceFichier && b.Charger && b.CopieUSB && b.Media && b.Marquer);
    EXPECT_FALSE(b.EffaceDossier || b.Corbeille || b.AjoutDossier || b.EffaceMarques);
    // The parent row stands for no file of its own: it offers the trash view, but no erase, copy
    // or load.
    Selectionner("..");
    b = BOUTONS_FICHIER();
    EXPECT_TRUE(b.Corbeille);
    EXPECT_FALSE(b.EffaceDossier || b.CopieUSB || b.Charger);
    // A save window: no erase, nothing opened; folders can still be entered.
    ModeSauvegardeFichier = 1;
    Selectionner("a.cnf");
    b = BOUTONS_FICHIER();
    EXPECT_FALSE(b.EffaceFichier || b.Charger || b.Corbeille);
    Selectionner("d");
    b = BOUTONS_FICHIER();
    EXPECT_FALSE(b.EffaceDossier);
    ModeSauvegardeFichier = 0;
    Valid_Marquage = 0;
}

// Values from 0 to 1 are a position along the bar, scaled to the last possible start: 0.5 x 77 =
// 38.5, cut to 38. The value 3 means one line down and 2 one line up. A step down from 77 stays at
// 77, and 2.5 leaves the start at 0.
TEST_F(GestionnaireTest, ScrollBarStepsAndPositions) {
    const struct {
        int total, debut;
        float r;
        int apres;
    } cases[] = {
        {100, 0, 3.0f, 1}, {100, 76, 3.0f, 77}, {100, 77, 3.0f, 77}, {100, 5, 2.0f, 4}, {100, 0, 2.5f, 0},
        {100, 0, 0.0f, 0}, {100, 0, 0.5f, 38}, {100, 0, 1.0f, 77},
    };
    for (const auto& c : cases) {
        NombreFichierTotal = c.total;
        DebutChoixFichier = c.debut;
        Resul_Deroul_Ver = c.r;
        PAGE_FICHIER_DEROUL();
        EXPECT_EQ(DebutChoixFichier, c.apres) << c.debut << " " << c.r;
    }
    NombreFichierTotal = 0;
    DebutChoixFichier = 0;
}

TEST_F(GestionnaireTest, WindowsSetTheirRequestAndReturn) {
    // The page to run after a load depends on the mode: the main page for an expert, the new menu
    // otherwise. Both entries make the same request for a set-up.
    ConfBase.ModeExpert = 1;
    CHOIX_RECUP_CONFIG_EXPERT();
    EXPECT_EQ(LeRetourMenu, PAGE_PRINCIPALE);
    EXPECT_EQ(TypeDeFichierDemande, 1);
    EXPECT_EQ(SupportFichier, 2);
    ConfBase.ModeExpert = 0;
    CHOIX_RECUP_CONFIG();
    EXPECT_EQ(LeRetourMenu, T_MENU_NEW);
    ConfBase.AppelDriveREC = 0;
    APPEL_FICHIER_REC();
    EXPECT_EQ(ConfBase.TypeDisque, 2);
    EXPECT_EQ(TypeDeFichierDemande, 2);
    EXPECT_EQ(ChoixFichierSecondaire, 0);
    // The recording save type: text sets the flag on saving, binary clears it at once.
    Config.SaveFileTexte = 1;
    MOD_FICHIER_BINAIRE();
    EXPECT_EQ(Config.SaveFileTexte, 0);
    EXPECT_EQ(TypeSauvegardeFichier_cnf_csv, 0);
    MOD_FICHIER_CSV();
    EXPECT_EQ(TypeSauvegardeFichier_cnf_csv, 1);
    TypeSauvegardeFichier_cnf_csv = 0;
    // Choosing the key without a key changes nothing and says so.
    PresenceCLEUSB = 0;
    ConfBase.TypeDisque = 0;
    ConfBase.AppelDriveCNF = 0;
    TabMessage = nullptr;
    CHOIX_USB();
    EXPECT_EQ(ConfBase.AppelDriveCNF, 0);
    EXPECT_EQ(TabMessage, &Tab_pas_de_cleusb);
    TabMessage = nullptr;
    // A request for the recorder's own memory outside the graph page shows the internal disk.
    SupportFichier = 1;
    ContexteIHM.TypeIHM = cIHMMenu;
    ContexteIHM.Contexte_Touche = cToucheFichier;
    ConfBase.TypeDisque = 2;
    ConfBase.AppelDriveREC = 1;
    APPEL_FICHIER();
    EXPECT_EQ(ConfBase.AppelDriveREC, 0);
    EXPECT_EQ(ContexteIHM.Contexte_Touche, cContexteRien);
    SupportFichier = 2;
}

// Disk type 4 uses the PNG folder. It is held relative to the base folder while browsing, as
// "/pics/", and becomes the full path "/var/ftp/HD/pics/" once a picture is chosen; the name is
// stored without its extension. changepngreticule is what marks the choice as meant for the
// graticule, and it is cleared once served.
TEST_F(GestionnaireTest, GraticulePictureTakesTheChosenFileAsAnAbsoluteFolderAndName) {
    Fichier("/var/ftp/HD/pics/grid.png");
    ConfBase.TypeDisque = 4;
    ConfBase.AppelDriveREC = 0;
    std::snprintf(ConfBase.DirectoryPNG, sizeof ConfBase.DirectoryPNG, "/pics/");
    TypeDeFichierDemande = 4;
    changepngreticule = 1;
    RECUP_NOM_FICHIER();
    Selectionner("grid.png");
    APPEL_FICHIER_EXTERNE();
    EXPECT_STREQ(ConfBase.NomfichierPNG, "grid");
    EXPECT_STREQ(ConfBase.DirectoryPNG, "/var/ftp/HD/pics/");
    EXPECT_EQ(changepngreticule, 0);
}

TEST_F(GestionnaireTest, ErasingTheRecordingUnderReviewClosesItFirst) {
    Fichier("/var/ftp/HD/rev.rec", "data");
    RECUP_NOM_FICHIER();
    Selectionner("rev.rec");
    // The path, the review mode and an open handle together describe a recording under review.
    // Erasing has to close the handle and leave the mode before the file moves, and the content
    // must reach the trash intact.
    std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "/var/ftp/HD/rev.rec");
    ModeRecuperationFichierREC = 1;
    HandleFicRECUP = sys_open("/var/ftp/HD/rev.rec", O_RDONLY);
    ASSERT_GT(HandleFicRECUP, 0);
    EFFACE_TOTAL(0);
    EXPECT_EQ(HandleFicRECUP, 0);
    EXPECT_EQ(ModeRecuperationFichierREC, 0);
    EXPECT_EQ(ReadHostFile(host("/var/ftp/HD/.Trash/rev.rec")), "data");
}

// The same call marks and unmarks: as both files are marked after the first call, the second
// clears them. Row 0 is skipped, otherwise a marked operation could take in the parent folder.
TEST_F(GestionnaireTest, MarkingAllTwiceUnmarksAndTheParentIsNeverMarked) {
    Fichier("/var/ftp/HD/a.cnf");
    Fichier("/var/ftp/HD/b.cnf");
    RECUP_NOM_FICHIER();
    APPEL_MARQUAGE();
    EXPECT_EQ(TabNomFichier[0].Marquage, 0);
    EXPECT_EQ(TabNomFichier[1].Marquage + TabNomFichier[2].Marquage, 2);
    APPEL_MARQUAGE();
    EXPECT_EQ(TabNomFichier[1].Marquage + TabNomFichier[2].Marquage, 0);
}

// ---- Trash ----

TEST_F(GestionnaireTest, DeletedFilesGoToTheTrashUnderADatedNameOnAClash) {
    Fichier("/var/ftp/HD/x.rec", "first");
    char chemin[64] = "/var/ftp/HD/x.rec";
    METTRE_DANS_POUBELLE(chemin, 0, 1);
    Fichier("/var/ftp/HD/x.rec", "second");
    METTRE_DANS_POUBELLE(chemin, 0, 1);
    const auto c = Corbeille();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(ReadHostFile(host("/var/ftp/HD/.Trash/x.rec")), "first");
    // The trash is read in no fixed order, so the entry that is not "x.rec" is picked out before
    // its extension is checked.
    const std::string autre = c[0] == "x.rec" ? c[1] : c[0];
    EXPECT_EQ(autre.substr(autre.size() - 4), ".rec");
    EXPECT_EQ(EffacementTotal, 0);
}

// What decides is the path: the key, the network share and the trash view are destroyed directly,
// and EffacementTotal is 1 in each case. The Recycled path counts as the view even though
// M_Corbeille still names the hidden trash here.
TEST_F(GestionnaireTest, KeyShareAndTrashViewDeletionsDestroyAtOnce) {
    const struct {
        const char* path;
        bool folder;
    } cases[] = {{"/cle/a.rec", false}, {"/folderServer/b.rec", false}, {"/cle/tree", true},
                 {"/var/ftp/HD/Recycled/c.rec", false}};
    for (const auto& c : cases) {
        if (c.folder) {
            Fichier(std::string(c.path) + "/sub/f.txt");
            // The link inside the tree leads to the base folder, so a recursive delete that
            // followed it would empty the internal disk.
            fs::create_directory_symlink(host("/var/ftp/HD"), host((std::string(c.path) + "/link").c_str()));
        } else {
            Fichier(c.path);
        }
        char chemin[128];
        std::snprintf(chemin, sizeof chemin, "%s", c.path);
        METTRE_DANS_POUBELLE(chemin, c.folder ? 1 : 0, 0);
        EXPECT_FALSE(fs::exists(fs::symlink_status(host(c.path)))) << c.path;
        EXPECT_EQ(EffacementTotal, 1) << c.path;
    }
    EXPECT_TRUE(Corbeille().empty());
    EXPECT_TRUE(fs::is_directory(host("/var/ftp/HD")));  // the link was not followed
}

TEST_F(GestionnaireTest, TrashLimitsRemoveOldestEntriesWholeFoldersIncluded) {
    // Sizes are apparent sizes: sparse files stand for large ones.
    const auto Gros = [&](const std::string& sys, int mib, time_t t) {
        Fichier(sys, "", t);
        // Resizing changes the modification time that Fichier has just set, so the times are
        // written once more after it. The age decides which entry goes first.
        fs::resize_file(host(sys.c_str()), static_cast<uintmax_t>(mib) << 20);
        struct timeval tv[2] = {{t, 0}, {t, 0}};
        utimes(host(sys.c_str()).c_str(), tv);
    };
    SetFreeSpaceOverride("/var/ftp/HD", 90LL * 1000 * 1000, 100LL * 1000 * 1000);
    // The oldest entry is a folder: it goes whole (trimming would stop on it otherwise).
    Gros("/var/ftp/HD/.Trash/olddir/f.bin", 1, 100);
    // Creating f.bin updated the folder's own time, so it is set back to 100 to make the folder
    // the oldest entry.
    struct timeval t[2] = {{100, 0}, {100, 0}};
    utimes(host("/var/ftp/HD/.Trash/olddir").c_str(), t);
    for (int i = 0; i < 5; ++i) Gros("/var/ftp/HD/.Trash/f" + std::to_string(i) + ".bin", 6, 200 + i);
    // 31 MiB on a 100 MB disk: each pass measures, then removes the oldest entry while the
    // measure before it was over 20 %, so the pass that measures 24 % still removes one.
    MAX_POUBELLE();
    auto c = Corbeille();
    std::sort(c.begin(), c.end());
    // The folder, f0, f1 and f2 go in order of age. What stays is 2 x 6 = 12 MiB, about 12.6 MB on
    // a disk of 100 MB.
    EXPECT_EQ(c, (std::vector<std::string>{"f3.bin", "f4.bin"}));
    EXPECT_LE(PourCentPoubelle, 20.0f);

    // A nearly full disk: at most 100 removals per check.
    fs::remove_all(host("/var/ftp/HD/.Trash"));
    fs::create_directories(host("/var/ftp/HD/.Trash"));
    for (int i = 0; i < 120; ++i) Fichier("/var/ftp/HD/.Trash/e" + std::to_string(i), "", 1000 + i);
    // The free space is a fixed answer of 1 %, so removing entries does not raise it and the cap
    // is what ends the check: 120 entries less 100 leave 20.
    SetFreeSpaceOverride("/var/ftp/HD", 1LL * 1000 * 1000, 100LL * 1000 * 1000);
    // The counter runs on from earlier checks, so the test compares the difference.
    const int avant = NombreSuppressionsPoubelle;
    MAX_POUBELLE();
    EXPECT_EQ(NombreSuppressionsPoubelle - avant, 100);
    EXPECT_EQ(Corbeille().size(), 20u);
    ClearFaultRules();
    DisqueSpacieux();
}

TEST_F(GestionnaireTest, TrashViewIsVisibleForTheRunAndHiddenAgainAtStart) {
    Fichier("/var/ftp/HD/.Trash/old.cnf", "old");
    // Opening the view renames the hidden trash to a visible folder and moves the window into it.
    // From then on M_Corbeille names the visible one, so later deletions land there.
    RECUP_POUBELLE();
    EXPECT_STREQ(M_Corbeille, "/var/ftp/HD/Recycled");
    EXPECT_TRUE(fs::exists(host("/var/ftp/HD/Recycled/old.cnf")));
    EXPECT_STREQ(ConfBase.DirectoryCNF, "/Recycled/");
    // A deletion inside the view destroys.
    char chemin[64] = "/var/ftp/HD/Recycled/old.cnf";
    METTRE_DANS_POUBELLE(chemin, 0, 1);
    EXPECT_FALSE(fs::exists(host("/var/ftp/HD/Recycled/old.cnf")));
    // A later deletion goes into the visible trash; both folders at start merge into the hidden.
    Fichier("/var/ftp/HD/n.cnf", "n");
    char autre[64] = "/var/ftp/HD/n.cnf";
    METTRE_DANS_POUBELLE(autre, 0, 1);
    EXPECT_TRUE(fs::exists(host("/var/ftp/HD/Recycled/n.cnf")));
    // The same name now exists in both folders. At the merge the hidden entry keeps its name and
    // content and the other is stored under a different name, so two entries remain.
    Fichier("/var/ftp/HD/.Trash/n.cnf", "hidden");
    DEPART_POUBELLE();
    EXPECT_STREQ(M_Corbeille, "/var/ftp/HD/.Trash");
    EXPECT_FALSE(fs::exists(host("/var/ftp/HD/Recycled")));
    EXPECT_EQ(Corbeille().size(), 2u);
    EXPECT_EQ(ReadHostFile(host("/var/ftp/HD/.Trash/n.cnf")), "hidden");
}

// ---- Set-up save ----

TEST_F(GestionnaireTest, SetupSaveCleansTheNameAndStaysInTheFolder) {
    const struct {
        const char* typed;
        const char* file;
    } cases[] = {{"my setup  ", "my_setup.cnf"}, {"../../etc/x", ".._.._etc_x.cnf"}};
    for (const auto& c : cases) {
        // The name field is 26 characters padded with blanks and closed by a zero. Trailing blanks
        // are dropped, inner ones become '_', and so do slashes: "../../etc/x" turns into one
        // plain file name instead of a way up the tree.
        std::memset(BufferNom, ' ', 27);
        std::memcpy(BufferNom, c.typed, std::strlen(c.typed));
        BufferNom[26] = '\0';
        ModeSauveConf = 0;
        RETOUR_SAUVE_CONF_OK();
        const std::string f = host((std::string("/var/ftp/HD/") + c.file).c_str());
        ASSERT_TRUE(fs::exists(f)) << c.typed;
        EXPECT_EQ(fs::file_size(f), 74600u);
        const std::string d = ReadHostFile(f);
        EXPECT_EQ(std::memcmp(d.data(), &Config, sizeof Config), 0);
    }
    EXPECT_FALSE(fs::exists(host("/etc/x.cnf")));
    // Names starting with ".~" are the temporary files of a save; none may be left once it has
    // succeeded.
    for (const auto& e : fs::directory_iterator(host("/var/ftp/HD")))
        EXPECT_NE(e.path().filename().string().substr(0, 2), ".~");
}

TEST_F(GestionnaireTest, ReplacingASetupKeepsTheOldFileUntilTheNewOneIsWritten) {
    Fichier("/var/ftp/HD/my_setup.cnf", "OLD");
    // Replaced: the old file in the trash.
    char chemin[64] = "/var/ftp/HD/my_setup.cnf";
    // On the internal disk the replaced file goes to the trash. On the key, further down, there is
    // no such copy, which makes it all the more important that the old file stays until the new
    // one is complete.
    EXPECT_EQ(ECRIRE_CONFIG_SURE(chemin, 0), cStatusOK);
    EXPECT_EQ(fs::file_size(host(chemin)), 74600u);
    EXPECT_EQ(ReadHostFile(host("/var/ftp/HD/.Trash/my_setup.cnf")), "OLD");
    // A full key: the old file stays byte-identical and no temporary file is left.
    Fichier("/cle/my_setup.cnf", "KEY");
    // The rule lets 1000 bytes through before the disk reports full, so the save breaks off in the
    // middle of its 74600 bytes and not at the opening.
    AddFaultRule("/cle/", FaultOp::Write, ENOSPC, 1000);
    char cle[64] = "/cle/my_setup.cnf";
    EXPECT_EQ(ECRIRE_CONFIG_SURE(cle, 0), cStatusDisquePlein);
    ClearFaultRules();
    DisqueSpacieux();
    EXPECT_EQ(ReadHostFile(host(cle)), "KEY");
    std::vector<std::string> reste;
    for (const auto& e : fs::directory_iterator(host("/cle"))) reste.push_back(e.path().filename());
    EXPECT_EQ(reste, std::vector<std::string>{"my_setup.cnf"});
}

// A real full medium: a 1 MiB tmpfs on the key's folder, in a private mount namespace of a child.
TEST_F(GestionnaireTest, SetupOverAFileOnANearlyFullKeyKeepsTheOldFile) {
    fs::create_directories(host("/cle"));
    const std::string cle = host("/cle");
    // Output still buffered would be copied into the child and could be printed twice.
    fflush(nullptr);
    const pid_t p = fork();
    if (p == 0) {
        // The ids are read before unshare: inside the new user namespace they show as the overflow
        // id until the maps are written.
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(77);
        char carte[64];
        std::snprintf(carte, sizeof carte, "0 %u 1", static_cast<unsigned>(uid));
        WriteHostFile("/proc/self/uid_map", carte);
        // The kernel refuses an unprivileged gid_map until setgroups is denied, so this line has
        // to come first.
        WriteHostFile("/proc/self/setgroups", "deny");
        std::snprintf(carte, sizeof carte, "0 %u 1", static_cast<unsigned>(gid));
        WriteHostFile("/proc/self/gid_map", carte);
        // Mounts are made private so that the small disk below is seen by the child alone and
        // vanishes with it.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
        if (mount("tmpfs", cle.c_str(), "tmpfs", 0, "size=1m") != 0) _exit(77);
        const std::string ancien(74600, 'K');
        if (!WriteHostFile(cle + "/my_setup.cnf", ancien)) _exit(10);
        // Fill the key until less than a set-up file is left.
        WriteHostFile(cle + "/filler", std::string((1 << 20) - 74600 - 20000, 'f'));
        char chemin[64] = "/cle/my_setup.cnf";
        // A failed check in the child would not reach the parent's test result, so each finding is
        // a bit of the exit code: 1 for the disk full status, 2 for the old file intact, 4 for no
        // temporary file. The three together give 7.
        int code = ECRIRE_CONFIG_SURE(chemin, 0) == cStatusDisquePlein ? 1 : 0;
        if (ReadHostFile(cle + "/my_setup.cnf") == ancien) code |= 2;
        if (!fs::exists(cle + "/.~my_setup.cnf")) code |= 4;
        _exit(code);
    }
    int st = 0;
    waitpid(p, &st, 0);
    // An exit code stays below 256, so 300 marks a child that was killed and cannot be mistaken
    // for the skip code or a result.
    const int r = WIFEXITED(st) ? WEXITSTATUS(st) : 300;
    if (r == 77) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(r, 1 | 2 | 4);
}

// A set-up saved over an older one and killed at each changing file call in turn (a write cut
// in its middle): the name always holds the old file or the new one, whole. On the internal disk
// the old one is in the trash once the new one holds the name (a copy with its date where the
// disk refuses a second link); on the key nothing is kept.
TEST_F(GestionnaireTest, KillAtAnyCallOfASetupSaveLeavesAWholeFileAtItsName) {
    const struct {
        const char* path;
        const char* crash;
        char printout;
        bool trash;
        bool noLink;
    } cases[] = {{"/var/ftp/HD/kill.cnf", "/var/ftp/HD/", 0, true, false},
                 {"/var/ftp/HD/kill.txt", "/var/ftp/HD/", 1, true, false},
                 {"/var/ftp/HD/copy.cnf", "/var/ftp/HD/", 0, true, true},
                 {"/cle/kill.cnf", "/cle/", 0, false, false}};
    const std::string trash = host("/var/ftp/HD/.Trash");
    for (const auto& c : cases) {
        ClearFaultRules();
        DisqueSpacieux();
        // Refusing the link into the trash forces the copy instead. The rule is dropped again by
        // the ClearFaultRules that opens each round.
        if (c.noLink) AddFaultRule("/var/ftp/HD/.Trash/", FaultOp::Link, EPERM);
        char chemin[64];
        std::snprintf(chemin, sizeof chemin, "%s", c.path);
        const std::string ancien = std::string("OLD ") + c.path;
        // Both places are reset before each kill: the trash is removed, so an old file found there
        // belongs to this run, and the name holds the old content with its old date.
        const auto Remettre = [&] {
            fs::remove_all(trash);
            Fichier(c.path, ancien);
        };
        // The new file as an uninterrupted save writes it (a printout: its size).
        Remettre();
        ASSERT_EQ(ECRIRE_CONFIG_SURE(chemin, c.printout), cStatusOK) << c.path;
        const std::string nouveau = ReadHostFile(host(chemin));
        ASSERT_NE(nouveau, ancien);
        bool fini = false;
        int morts = 0;
        // The crash point moves one call further each time. Once k is past the last changing call
        // the child ends by itself, which closes the loop; the limit of 64 stops a save that would
        // never get there, and fini then fails the test.
        for (long k = 1; k < 64 && !fini; ++k) {
            Remettre();
            fflush(nullptr);
            const pid_t p = fork();
            if (p == 0) {
                SetCrashPoint(c.crash, k);
                _exit(ECRIRE_CONFIG_SURE(chemin, c.printout) == cStatusOK ? 0 : 1);
            }
            ASSERT_GT(p, 0);
            int st = 0;
            ASSERT_EQ(waitpid(p, &st, 0), p);
            // A child stopped at the crash point does not exit normally, so a normal exit means
            // the save ran to its end.
            fini = WIFEXITED(st);
            if (fini) EXPECT_EQ(WEXITSTATUS(st), 0) << c.path;
            else ++morts;
            ASSERT_TRUE(fs::exists(host(chemin))) << c.path << ": no file after a kill at call " << k;
            const std::string d = ReadHostFile(host(chemin));
            const bool neuf = c.printout == 1 ? d != ancien && d.size() == nouveau.size() : d == nouveau;
            EXPECT_TRUE(d == ancien || neuf) << c.path << ", kill at call " << k << ": " << d.size() << " bytes";
            if (fini) EXPECT_TRUE(neuf) << c.path;
            bool garde = false;
            if (fs::is_directory(trash))
                for (const auto& e : fs::directory_iterator(trash)) garde = garde || ReadHostFile(e.path()) == ancien;
            // Once the new file holds the name the old one must already be in the trash: putting
            // it there afterwards would leave a moment in which a kill loses it.
            if (c.trash && neuf) EXPECT_TRUE(garde) << c.path << ", kill at call " << k;
            if (!c.trash) EXPECT_FALSE(garde) << c.path;
        }
        EXPECT_TRUE(fini) << c.path;
        // At least four kills must have struck, otherwise the loop could pass without having
        // interrupted anything.
        EXPECT_GE(morts, 4) << c.path;
        if (c.trash) {
            // The trash entry keeps the old file's date (the trash is trimmed oldest first), and
            // is a copy when links are refused.
            struct stat st;
            ASSERT_EQ(stat((trash + std::strrchr(c.path, '/')).c_str(), &st), 0) << c.path;
            EXPECT_EQ(st.st_mtime, 1000000) << c.path;
            // A linked entry shares the old file with the name until the new file takes that name,
            // and its count then falls from 2 to 1. A copy has a count of 1 from the start.
            EXPECT_EQ(st.st_nlink, 1u) << c.path;
        }
    }
    ClearFaultRules();
    DisqueSpacieux();
}

// Set-up saves into a subfolder killed at each changing file call in turn, each followed by the
// start-up's clean-up: the temporary file a kill left goes, the set-up stays whole at its name;
// the trash's entries, other hidden files and links are kept.
TEST_F(GestionnaireTest, StartRemovesTheTemporariesOfKilledSavesAndNothingElse) {
    // Each name would fall to a looser rule: the first has the right form but lies in the trash,
    // the second has another extension and the third has none.
    const char* garder[] = {"/var/ftp/HD/.Trash/.~trashed.cnf", "/var/ftp/HD/.~notes.pdf", "/var/ftp/HD/sub/.~x"};
    for (const char* g : garder) Fichier(g, "keep");
    // The link and the folder below bear the name of a temporary file; being no regular files,
    // they have to stay.
    fs::create_directory_symlink(host("/var/ftp/HD/sub"), host("/var/ftp/HD/.~lien.cnf"));
    fs::create_directories(host("/var/ftp/HD/.~dossier.rec"));
    char chemin[64] = "/var/ftp/HD/sub/deep/kill.cnf";
    const std::string ancien = "OLD SET-UP";
    bool fini = false;
    int restes = 0;
    for (long k = 1; k < 64 && !fini; ++k) {
        Fichier(chemin, ancien);
        fflush(nullptr);
        const pid_t p = fork();
        if (p == 0) {
            SetCrashPoint("/var/ftp/HD/sub/", k);
            _exit(ECRIRE_CONFIG_SURE(chemin, 0) == cStatusOK ? 0 : 1);
        }
        ASSERT_GT(p, 0);
        int st = 0;
        ASSERT_EQ(waitpid(p, &st, 0), p);
        fini = WIFEXITED(st);
        // The leftover is counted before the clean-up runs. Without at least two of them the test
        // would show nothing about the removal.
        if (fs::exists(host("/var/ftp/HD/sub/deep/.~kill.cnf"))) ++restes;
        EFFACER_TEMPORAIRES_SAUVEGARDE();
        EXPECT_FALSE(fs::exists(host("/var/ftp/HD/sub/deep/.~kill.cnf"))) << "kill at call " << k;
        const std::string d = ReadHostFile(host(chemin));
        EXPECT_TRUE(d == ancien || d.size() == 74600u) << "kill at call " << k << ": " << d.size() << " bytes";
    }
    EXPECT_TRUE(fini);
    EXPECT_GE(restes, 2);
    for (const char* g : garder) EXPECT_EQ(ReadHostFile(host(g)), "keep") << g;
    EXPECT_TRUE(fs::is_symlink(host("/var/ftp/HD/.~lien.cnf")));
    EXPECT_TRUE(fs::is_directory(host("/var/ftp/HD/.~dossier.rec")));
}

// ---- Transfers ----

class TransfertTest : public GestionnaireTest {
 protected:
    void SetUp() override {
        GestionnaireTest::SetUp();
        fs::create_directories(host("/cle"));
        PresenceCLEUSB = 1;
        CommandeTransfertDisque = 0;
    }
    // Runs the steps to the end; the number of steps in state 2 (chunks).
    int Derouler() {
        int morceaux = 0;
        // The limit ends the loop if a transfer never returns to idle; the checks that follow then
        // fail instead of the test hanging.
        for (int i = 0; i < 100000 && CommandeTransfertDisque != 0; ++i) {
            if (CommandeTransfertDisque == 2) ++morceaux;
            COM_TRANSFERDISQUE();
        }
        return morceaux;
    }
};

TEST_F(TransfertTest, FileCopiedInChunksWithItsTimeAndNeverOverAnExistingTarget) {
    std::string data(5000001, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    Fichier("/var/ftp/HD/big.rec", data, 123456);
    RECUP_NOM_FICHIER();
    Selectionner("big.rec");
    COPIE_SUR_USB();
    EXPECT_EQ(CommandeTransfertDisque, 1);
    // The first chunk goes at once on opening: two more steps in state 2.
    EXPECT_EQ(Derouler(), 2);
    EXPECT_EQ(StatusFloppy, cStatusOK);
    EXPECT_EQ(ReadHostFile(host("/cle/big.rec")), data);
    struct stat st;
    ASSERT_EQ(stat(host("/cle/big.rec").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 123456);
    // Again: "already exist", the target untouched.
    WriteHostFile(host("/cle/big.rec"), "mine");
    COPIE_SUR_USB();
    EXPECT_EQ(CommandeTransfertDisque, 0);
    EXPECT_EQ(StatusFloppy, cStatusExiste);
    EXPECT_EQ(ReadHostFile(host("/cle/big.rec")), "mine");
}

TEST_F(TransfertTest, EmptyFileIsAHundredPerCent) {
    Fichier("/var/ftp/HD/empty.txt", "");
    RECUP_NOM_FICHIER();
    Selectionner("empty.txt");
    COPIE_SUR_USB();
    COM_TRANSFERDISQUE();
    // With a length of 0 there is no ratio to compute, so the percentage is fixed at 100 once the
    // file is open.
    EXPECT_EQ(POURCENT_TRANSFERT(), 100);
    Derouler();
    EXPECT_TRUE(fs::exists(host("/cle/empty.txt")));
    EXPECT_EQ(StatusFloppy, cStatusOK);
}

TEST_F(TransfertTest, FolderTreeIsRecreatedEveryFileCopiedAndPresentFilesSkipped) {
    Fichier("/var/ftp/HD/tree/a.rec", "A");
    Fichier("/var/ftp/HD/tree/sub/b.txt", "B");
    ASSERT_EQ(chmod(host("/var/ftp/HD/tree/sub/b.txt").c_str(), 0644), 0);
    Fichier("/var/ftp/HD/tree/sub/deep/c.cnf", "C");
    fs::create_symlink("/etc/passwd", host("/var/ftp/HD/tree/lien"));
    // Inside a folder copy a file already on the key is passed over and the status stays OK,
    // unlike the copy of a single file, which ends with cStatusExiste.
    Fichier("/cle/tree/a.rec", "already");
    RECUP_NOM_FICHIER();
    Selectionner("tree");
    COPIE_SUR_USB();
    Derouler();
    EXPECT_EQ(StatusFloppy, cStatusOK);
    EXPECT_EQ(ReadHostFile(host("/cle/tree/a.rec")), "already");
    EXPECT_EQ(ReadHostFile(host("/cle/tree/sub/b.txt")), "B");
    EXPECT_EQ(ReadHostFile(host("/cle/tree/sub/deep/c.cnf")), "C");
    // The link is neither followed nor recreated. The check looks at the link itself, since a
    // plain exists() would look at its target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(host("/cle/tree/lien"))));
}

// Inside a copied folder every name on the key is cleaned as the key needs: accented letters
// and backslashes become '-'; on the network share names are kept.
TEST_F(TransfertTest, NamesDeepInACopiedFolderAreCleanedForTheKey) {
    // An accented letter takes two bytes in UTF-8 (C3 A9) but becomes a single '-', so the folder
    // name of three letters turns into "-t-".
    Fichier("/var/ftp/HD/tree/\xC3\xA9t\xC3\xA9/r\xC3\xA9sum\xC3\xA9.txt", "R");
    Fichier("/var/ftp/HD/tree/a\\b.rec", "AB");
    RECUP_NOM_FICHIER();
    Selectionner("tree");
    COPIE_SUR_USB();
    Derouler();
    EXPECT_EQ(StatusFloppy, cStatusOK);
    EXPECT_EQ(ReadHostFile(host("/cle/tree/-t-/r-sum-.txt")), "R");
    EXPECT_EQ(ReadHostFile(host("/cle/tree/a-b.rec")), "AB");

    fs::create_directories(host("/folderServer"));
    Selectionner("tree");
    COPIE_SUR_RESEAU();
    Derouler();
    EXPECT_EQ(ReadHostFile(host("/folderServer/tree/\xC3\xA9t\xC3\xA9/r\xC3\xA9sum\xC3\xA9.txt")), "R");
}

TEST_F(TransfertTest, StopEndsTheFileRemovesItsTargetAndGoesOnWithTheNextMarked) {
    // The list holds b.rec, then a.rec (files in reverse listing order).
    Fichier("/var/ftp/HD/b.rec", std::string(5000000, 'b'), 300);
    Fichier("/var/ftp/HD/a.rec", "A", 200);
    RECUP_NOM_FICHIER();
    for (int i = 1; i < NombreFichierTotal; ++i) TabNomFichier[i].Marquage = 1;
    COPIE_FICHIER_MARQUER();
    COM_TRANSFERDISQUE();  // opens the first marked file and copies its first chunk
    ASSERT_EQ(CommandeTransfertDisque, 2);
    RETOUR_COPY();
    Derouler();
    // The stop applies to the current file: its partial target is removed, while the next marked
    // file is still copied whole.
    EXPECT_FALSE(fs::exists(host("/cle/b.rec")));
    EXPECT_EQ(ReadHostFile(host("/cle/a.rec")), "A");
}

TEST_F(TransfertTest, PulledKeyLeavesNoPartialTargetAndTheWorstStatusIsReported) {
    Fichier("/var/ftp/HD/b.rec", std::string(6000000, 'b'), 300);
    Fichier("/var/ftp/HD/a.rec", "A", 200);
    Fichier("/cle/old.rec", "kept");
    RECUP_NOM_FICHIER();
    for (int i = 1; i < NombreFichierTotal; ++i) TabNomFichier[i].Marquage = 1;
    // The third chunk of the first file (b.rec) fails; the last file, smaller, goes through.
    AddFaultRule("/cle/b.rec", FaultOp::Write, EIO, 4000000);
    COPIE_FICHIER_MARQUER();
    Derouler();
    ClearFaultRules();
    DisqueSpacieux();
    // The later file succeeds, yet the error of the first is what remains: a status simply taken
    // from the last file would hide the failure.
    EXPECT_EQ(StatusFloppy, cStatusErreurDisque);
    EXPECT_EQ(EchecsTransfert, 1);
    EXPECT_FALSE(fs::exists(host("/cle/b.rec")));
    EXPECT_EQ(ReadHostFile(host("/cle/a.rec")), "A");
    EXPECT_EQ(ReadHostFile(host("/cle/old.rec")), "kept");
    EXPECT_EQ(fs::file_size(host("/var/ftp/HD/b.rec")), 6000000u);
}

TEST_F(TransfertTest, ShellLikeNamesAreCopiedAndDeletedWithoutAShell) {
    Fichier("/var/ftp/HD/$(touch x)/in.txt", "in");
    Fichier("/var/ftp/HD/a;rm -rf b.txt", "semi");
    RECUP_NOM_FICHIER();
    Selectionner("$(touch x)");
    COPIE_SUR_USB();
    Derouler();
    Selectionner("a;rm -rf b.txt");
    COPIE_SUR_USB();
    Derouler();
    EXPECT_EQ(ReadHostFile(host("/cle/$(touch x)/in.txt")), "in");
    EXPECT_EQ(ReadHostFile(host("/cle/a;rm -rf b.txt")), "semi");
    Selectionner("a;rm -rf b.txt");
    EFFACE_TOTAL(0);
    // The first deletion shifts the rows, so the list is loaded again before the next selection.
    RECUP_NOM_FICHIER();
    Selectionner("$(touch x)");
    EFFACE_TOTAL(0);
    EXPECT_FALSE(fs::exists(host("/var/ftp/HD/a;rm -rf b.txt")));
    EXPECT_TRUE(fs::exists(host("/var/ftp/HD/.Trash/$(touch x)/in.txt")));
    // The journal records the external commands, so a file name appearing there would mean the
    // copy or the deletion had gone through a program.
    for (const std::string& l : ReadJournal()) {
        EXPECT_EQ(l.find("touch"), std::string::npos) << l;
        EXPECT_EQ(l.find("rm -rf"), std::string::npos) << l;
    }
    // A shell expanding the folder name would have created "x" in its working folder, so both the
    // root and the current folder are checked.
    EXPECT_FALSE(fs::exists(host("/x")));
    EXPECT_FALSE(fs::exists("x"));
}

// ---- Text viewer and external programs ----

TEST(TexteViewer, LineCopyDropsTheCarriageReturnAndKeeps999Characters) {
    const struct {
        std::string in;
        std::string out;
        int consumed;
    } cases[] = {
        {"abc\r\nnext", "abc", 5},
        {"abc\nnext", "abc", 4},
        {"last", "last", 4},
        {"\n", "", 1},
        {std::string(2000, 'x') + "\n", std::string(999, 'x'), 2001},
        {"a\rb\n", "a\rb", 4},
    };
    char out[1000];
    for (const auto& c : cases) {
        const int n = COPY_LIGNE(out, c.in.data(), c.in.data() + c.in.size());
        EXPECT_EQ(std::string(out), c.out) << c.in.substr(0, 10);
        EXPECT_EQ(n, c.consumed) << c.in.substr(0, 10);
    }
}

TEST_F(GestionnaireTest, TextFileIsReadWholeAndPagedByLines) {
    EXPECT_FALSE(OUVRE_FIC_TEXT("/var/ftp/HD/missing.txt"));
    Fichier("/var/ftp/HD/empty.txt", "");
    EXPECT_FALSE(OUVRE_FIC_TEXT("/var/ftp/HD/empty.txt"));
    std::string texte;
    for (int i = 0; i < 200; ++i) texte += "line " + std::to_string(i) + "\r\n";
    Fichier("/var/ftp/HD/long.txt", texte);
    ASSERT_TRUE(OUVRE_FIC_TEXT("/var/ftp/HD/long.txt"));
    EXPECT_EQ(NombreDeLigneTXT, 200);
    // The file changing on disk afterwards does not touch what is shown.
    fs::resize_file(host("/var/ftp/HD/long.txt"), 3);
    EXPECT_EQ(DEBUT_LIGNE_TEXTE(2), 16);
    Fenetre_PAGE.H = static_cast<short>(HauteurCarac * 30);
    PositionLigneALire = 0;
    FIC_TEXTE_PLUS();
    // The window holds 30 lines and a page moves by 29, so one line stays in view from page to
    // page.
    EXPECT_EQ(PositionLigneALire, 29);
    FIC_TEXTE_MOINS();
    EXPECT_EQ(PositionLigneALire, 0);
    FERM_FIC_TEXT();
}

TEST_F(GestionnaireTest, ManualOpensInTheViewerAsAnArgumentList) {
    TypeMicro = 0;
    Firme = 0;
    Appareil_VKR7396 = 0;
    const struct {
        char langue;
        std::vector<const char*> files;
        const char* journal;  // null: nothing run
    } cases[] = {
        {1, {"notVKR7395eng.pdf"}, "evince /root/vkr7395/zudazi/notVKR7395eng.pdf"},
        {5, {"notVKR7395eng.pdf"}, "evince /root/vkr7395/zudazi/notVKR7395eng.pdf"},
        {0, {"notVKR7395eng.pdf"}, nullptr},
        {1, {}, nullptr},
    };
    for (const auto& c : cases) {
        fs::remove_all(host("/root/vkr7395/zudazi"));
        // The journal is removed in each round so that an earlier command cannot satisfy the check
        // or spoil the empty case.
        fs::remove(host("/var/log/commands.log"));
        for (const char* f : c.files) Fichier(std::string("/root/vkr7395/zudazi/") + f, "%PDF");
        ConfBase.Langue = c.langue;
        TabMessage = nullptr;
        T_FICPDF();
        if (c.journal != nullptr) {
            EXPECT_TRUE(JournalHas("skipped", c.journal)) << int(c.langue);
        } else {
            EXPECT_TRUE(ReadJournal().empty()) << int(c.langue);
            EXPECT_EQ(TabMessage, &Tab_ErreurNotice) << int(c.langue);
        }
    }
    TypeMicro = 4;
    ConfBase.Langue = 1;
    Fichier("/root/vkr7395/zudazi/notVKR7395eng.pdf", "%PDF");
    T_FICPDF();
    EXPECT_TRUE(JournalHas("skipped", "xpdf -g 1280x800+0+0 -z page /root/vkr7395/zudazi/notVKR7395eng.pdf"));
    TypeMicro = 0;
    TabMessage = nullptr;
}

TEST_F(GestionnaireTest, PresentationNeedsItsProgramAndNamesReachNoShell) {
    char chemin[64] = "/var/ftp/HD/a;rm -rf b.pps";
    EXPECT_EQ(APPEL_FICHIER_PPS(chemin), 0);
    EXPECT_TRUE(ReadJournal().empty());
    // The existence of this folder is how the program is judged to be installed: without it the
    // call returns 0 and runs nothing.
    fs::create_directories(host("/usr/lib/openoffice.org"));
    EXPECT_EQ(APPEL_FICHIER_PPS(chemin), 1);
    // The quotes show that the name, with its blanks and semicolon, is carried as one argument.
    EXPECT_TRUE(JournalHas("skipped", "ooimpress -show -nologo '/var/ftp/HD/a;rm -rf b.pps'"));
}

TEST_F(GestionnaireTest, OptionDialogReplacesTheWholeFileOnlyOnOk) {
    const std::string option = std::string(1500, 'o');
    for (int status : {0, 1}) {
        Fichier("/root/vkr7395/conf/option.dat", option);
        // The dialog gives the same text in both rounds and differs only in its exit status, so
        // the status alone decides whether the file is replaced: 0 is OK, 1 is a cancel.
        WriteCanned("kdialog", "--- status=" + std::to_string(status) + "\nUSB=1\n");
        fs::remove(host("/var/log/commands.log"));
        APPEL_NAME_DAT();
        const auto j = ReadJournal();
        ASSERT_EQ(j.size(), 1u);
        EXPECT_NE(j[0].find(option), std::string::npos);  // the whole file was offered
        EXPECT_EQ(ReadHostFile(host("/root/vkr7395/conf/option.dat")), status == 0 ? "USB=1\n" : option);
        EXPECT_FALSE(fs::exists(host("/root/vkr7395/conf/option.dat1")));
    }
}

TEST_F(GestionnaireTest, EditorBoxEndsWhenNoNeditRuns) {
    // A process line naming nedit keeps the box open. When the next answer lists nothing but bash,
    // the flag falls to 0.
    WriteCanned("ps", "--- grep nedit\n 3001 pts/0    00:00:00   nedit /tmp/x\n");
    EditionEnCours = 1;
    TST_NEDIT();
    EXPECT_EQ(EditionEnCours, 1);
    WriteCanned("ps", "--- grep nedit\n 3002 pts/0    00:00:00   bash\n");
    TST_NEDIT();
    EXPECT_EQ(EditionEnCours, 0);
}

}  // namespace
