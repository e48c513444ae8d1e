// Reading recordings back: the result of an opening for sound, empty, secured, other-mode and
// crafted files with the box each shows, the page cache and its seeks, headers of the two
// older models built byte by byte, and the set-up recovered from a recording.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/board_slots.h"
#include "acquisition/board_tables.h"
#include "acquisition/inputs.h"
#include "core/echelle_voie.h"
#include "display/memoire_fenetre.h"
#include "display/memoire_vue.h"
#include "display/scroll.h"
#include "ui/contexte_graphique.h"
#include "storage/bloc.h"
#include "storage/entete_ancien.h"
#include "storage/onoff_ancien.h"
#include "storage/sauve_memoire.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/messages.h"
#include "enreg_fixture.h"

namespace {

// Writes recordings, alters chosen header bytes and opens them again to check what the reader
// accepts and what it leaves in its globals. An opening takes the file named by
// NomFichierCourantAvecDrive and reports through StatusFloppy. OUVRIR_FICHIER_REC(1) loads: the
// file stays open and RECUP_VAL_FIC then reads its words by pages; with 0 it only prepares a
// summary. The fixture clears the review mode before and after each test, because that flag
// belongs to state the tests share.
class LectureTest : public EnregTest {
 protected:
    void SetUp() override {
        EnregTest::SetUp();
        ModeRecuperationFichierREC = 0;
        ContexteIHM = tContexteIHM{};
    }
    void TearDown() override {
        ModeRecuperationFichierREC = 0;
        EnregTest::TearDown();
    }
    // Writes bytes as the recording "/var/ftp/HD/<nom>" and makes it the current file.
    void Fichier(const char* nom, const std::string& data) {
        // The name is set even if the write fails, and an ASSERT in a helper leaves only the
        // helper: the calling test goes on.
        std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "/var/ftp/HD/%s", nom);
        ASSERT_TRUE(WriteHostFile(host(NomFichierCourantAvecDrive), data));
    }
    template <class T>
    static void Poser(std::string* data, size_t offset, T v) {
        // Copies byte by byte, so the offset needs no alignment. There is no bound check: offset +
        // sizeof v must stay within the string.
        std::memcpy(&(*data)[offset], &v, sizeof v);
    }
};

// Runs summary openings on variants of one sound recording and checks three things for each: the
// status, the message box, and that the globals used on the way are put back.
TEST_F(LectureTest, ResultOfAnOpeningAndItsBox) {
    const std::string sain = ReadHostFile(Enregistrer("SAIN0001.rec", 100));
    const int32_t let = Entete(sain).LongueurEnteteTotal;
    // The offsets and lengths in the table below rest on this layout, so a change of header size
    // stops the test here.
    ASSERT_EQ(let, 74984);
    // Securing works on the current recording, so the plain bytes are read before it and the
    // secured ones after.
    ASSERT_EQ(CHANGER_CRYPTAGE(), 0);
    const std::string secure = ReadHostFile(host(NomFichierCourantAvecDrive));

    using Retouche = std::function<std::string(std::string)>;
    // fichier receives the sound file and returns the bytes to open; a null boite means that no
    // message box is expected.
    struct Cas {
        const char* nom;
        Retouche fichier;
        char epa;                  // power-analysis mode while reading
        char code;
        const tTabMessage* boite;
    };
    auto poser16 = [](size_t off, int16_t v) {
        // The offset and the value are captured by copy because the function outlives this call,
        // and d is a copy, so the sound file stays intact for the next case.
        return Retouche([=](std::string d) { std::memcpy(&d[off], &v, 2); return d; });
    };
    auto poser32 = [](size_t off, int32_t v) {
        return Retouche([=](std::string d) { std::memcpy(&d[off], &v, 4); return d; });
    };
    // The lengths are chosen around the limits. Three channel headers of 72 bytes after the
    // 80-byte main header need 296 bytes, so 200 is too short. Annotation records are 152 bytes,
    // so 151 is not a whole one, and 100 of them (15200 bytes) exceed the 600 bytes of samples
    // that 100 rows of 3 words take.
    const Cas cas[] = {
        {"sound file", [&](std::string) { return sain; }, 0, 0, nullptr},
        {"secured file", [&](std::string) { return secure; }, 0, 0, nullptr},
        {"header only", [&](std::string) { return sain.substr(0, static_cast<size_t>(let)); }, 0, 1, nullptr},
        {"empty file", [](std::string) { return std::string(); }, 0, 1, nullptr},
        {"secured, one sample byte changed",
         [&](std::string) { std::string d = secure; d[static_cast<size_t>(let) + 7] ^= 1; return d; }, 0, 8,
         &Tab_Erreur_CryptageFaux},
        {"power-analysis file outside that mode",
         [&](std::string) { std::string d = sain; d[19] = 'E'; return d; }, 0, 9, &Tab_Erreur_ModeFaux},
        {"plain file in power-analysis mode", [&](std::string) { return sain; }, 1, 9, &Tab_Erreur_ModeFaux},
        {"unknown identification", poser16(0, 1234), 0, 10, &Tab_Erreur_Lecture},
        {"header longer than the file", poser32(48, static_cast<int32_t>(sain.size()) + 1), 0, 10, &Tab_Erreur_Lecture},
        {"header shorter than the main header", poser32(48, 40), 0, 10, &Tab_Erreur_Lecture},
        {"channel headers past the header", poser32(48, 200), 0, 10, &Tab_Erreur_Lecture},
        {"negative annotation table", poser32(44, -152), 0, 10, &Tab_Erreur_Lecture},
        {"annotation table not whole records", poser32(44, 151), 0, 10, &Tab_Erreur_Lecture},
        {"annotation table past the samples", poser32(44, 152 * 100), 0, 10, &Tab_Erreur_Lecture},
        {"33 logic names", [](std::string d) { d[24 + 18] = 33; return d; }, 0, 10, &Tab_Erreur_Lecture},
    };
    for (const Cas& c : cas) {
        Fichier("CAS00001.rec", c.fichier(sain));
        Config.Valid_Epa_1000 = c.epa;
        // A pattern no real block would hold: if the opening did not restore the block it works
        // in, the comparison below would show it.
        std::memset(&BlocCourant, 0x5A, sizeof BlocCourant);
        const tSauveDefBloc avant = BlocCourant;
        // The recording has 3 channels, so 17 can survive only if a refused file leaves the count
        // alone.
        Nb_Voie_Enreg = 17;
        TabMessage = nullptr;
        ContexteIHM.Contexte_Touche = cValidite_Ihm;
        ClearCalls();
        RECUP_MEM_EXTERNE();
        EXPECT_EQ(StatusFloppy, c.code) << c.nom;
        EXPECT_EQ(HandleFicRECUP, 0) << c.nom << ": the file is closed after a summary opening";
        EXPECT_EQ(std::memcmp(&BlocCourant, &avant, sizeof avant), 0) << c.nom << ": block restored";
        if (c.code == 0) {
            EXPECT_EQ(ContexteIHM.Contexte_Touche, cFenetreUnique) << c.nom << ": the summary window";
            EXPECT_EQ(TAB_CONTROLE.CompteurControle, 3) << c.nom;
            continue;
        }
        EXPECT_EQ(Nb_Voie_Enreg, 17) << c.nom;
        EXPECT_EQ(TabMessage, c.boite) << c.nom;
        // An empty recording shows no box; it goes back through this call instead, and the other
        // refusals must not make it.
        EXPECT_EQ(CallCount("RETOUR_ANNUL_EFFACE"), c.code == 1 ? 1 : 0) << c.nom;
    }
    Config.Valid_Epa_1000 = 0;
}

// A page is 32768 bytes, or 16384 words. The test counts seeks and bytes to show that a word in
// the current page costs nothing, that the next page is read without a seek, and that any other
// page costs one seek.
TEST_F(LectureTest, PagesAreReadOnceAndInSequenceWithoutASeek) {
    Enregistrer("PAGE0001.rec", 20000);   // 60,000 words
    OUVRIR_FICHIER_REC(1);
    ASSERT_EQ(StatusFloppy, 0);
    EXPECT_EQ(Nb_Voie_Enreg, 3);
    // Bytes after a load: 20000 rows of 3 words of 2 bytes. After a summary opening the same
    // variable counts words.
    EXPECT_EQ(LongFichierSansEntete, 120000);
    // Expected increments for each read. The order of the steps matters, since each one depends on
    // the page and the file position left by the one before.
    struct Pas {
        int64_t mot;
        int64_t seeks;
        int64_t octetsLus;
    };
    // Positioned at the sample area by the opening? No: the annotation read and the header
    // reads leave the position unknown, so the first page seeks.
    const Pas pas[] = {
        {16383, 1, 32768}, {16000, 0, 0}, {16384, 0, 32768}, {32767, 0, 0}, {32768, 0, 32768},
        {0, 1, 32768}, {59999, 1, 60000 * 2 - 3 * 32768},
    };
    for (const Pas& p : pas) {
        // Both counters are running totals, so only their growth over one read is compared. Word 0
        // costs a second read because its page has been replaced since; the last page is short,
        // 120000 - 98304 = 21696 bytes.
        const int64_t s0 = NombreSeekFloppy, r0 = ReadTotal;
        EXPECT_EQ(RECUP_VAL_FIC(p.mot), static_cast<uint16_t>(p.mot % 65536)) << p.mot;
        EXPECT_EQ(NombreSeekFloppy - s0, p.seeks) << "word " << p.mot;
        EXPECT_EQ(ReadTotal - r0, p.octetsLus) << "word " << p.mot;
    }
    EXPECT_EQ(RECUP_VAL_FIC(60000), 0xFFFF) << "past the samples";
    EXPECT_EQ(RECUP_VAL_FIC(-1), 0);
    EXPECT_EQ(DemandeSync, 0);
}

// A span of words (a save or the memory view reading a recording under review) is what the
// words read one by one give: across pages, before the first and past the last sample.
TEST_F(LectureTest, SpansGiveWhatTheWordsGiveOneByOne) {
    Enregistrer("SPAN0001.rec", 20000);   // 60,000 words
    OUVRIR_FICHIER_REC(1);
    ASSERT_EQ(StatusFloppy, 0);
    // Each span aims at an edge: 16380 + 10 takes 4 words from one page and 6 from the next; -3 +
    // 10 starts 3 words before the file; 32767 + 16386 takes the last word of a page, a whole page
    // and the first word of another; 59990 + 30 runs 20 words past the end.
    const struct {
        int64_t debut, nombre;
    } spans[] = {{0, 1}, {16380, 10}, {-3, 10}, {32767, 16386}, {59990, 30}, {0, 60000}};
    for (const auto& t : spans) {
        // The preset is neither 0 nor 0xFFFF, so the words outside the file must be written by the
        // span read, not skipped.
        std::vector<uint16_t> tranche(static_cast<size_t>(t.nombre), 0x5A5A);
        RECUP_TRANCHE_FIC(t.debut, t.nombre, tranche.data());
        for (int64_t i = 0; i < t.nombre; ++i)
            ASSERT_EQ(tranche[static_cast<size_t>(i)], RECUP_VAL_FIC(t.debut + i)) << t.debut << "+" << i;
    }
}

TEST_F(LectureTest, TriggerRowsBecomeWordsOfTheFileRow) {
    const std::string chemin = Enregistrer("TRIG0001.rec", 100);
    std::string d = ReadHostFile(chemin);
    // Offset 72 is the trigger position, counted in rows in the header; the reader multiplies it
    // by the 3 words of a row.
    Poser<int64_t>(&d, 72, 40);
    Fichier("TRIG0001.rec", d);
    OUVRIR_FICHIER_REC(1);
    ASSERT_EQ(StatusFloppy, 0);
    EXPECT_EQ(BlocCourant.PositionTrigger, 40 * 3);
    EXPECT_TRUE(TST_B_ONOFF(OnOffFichier, 5));

    // A window saved from the memory may put the trigger before its first row or past its last,
    // by at most a memory bank of 3-word rows (42,666,666); further is a damaged header, never a
    // time axis of millions of days, and so is a position whose offset in words would overflow.
    struct Cas {
        int64_t position;
        char statut;
        int64_t mots;
    };
    // 42666666 rows make 127999998 words, still within the 128000000 of a bank; one row more makes
    // 128000001 and is refused.
    constexpr int64_t banque = 128000000 / 3;
    // The limit is the same on both sides of 0. INT64_MAX / 3 would still fit once multiplied by
    // 3, but the next value would overflow, so the check has to come before the multiplication.
    for (const Cas& c : {Cas{-40, 0, -40 * 3}, Cas{100, 0, 300}, Cas{banque, 0, banque * 3},
                         Cas{-banque, 0, -banque * 3}, Cas{banque + 1, cStatusEnteteInconnu, 0},
                         Cas{-banque - 1, cStatusEnteteInconnu, 0},
                         Cas{0x7000000000000000LL, cStatusEnteteInconnu, 0},
                         Cas{INT64_MAX / 3, cStatusEnteteInconnu, 0}, Cas{INT64_MAX / 3 + 1, cStatusEnteteInconnu, 0},
                         Cas{INT64_MAX, cStatusEnteteInconnu, 0}, Cas{INT64_MIN, cStatusEnteteInconnu, 0}}) {
        Poser<int64_t>(&d, 72, c.position);
        Fichier("TRIG0001.rec", d);
        OUVRIR_FICHIER_REC(1);
        EXPECT_EQ(StatusFloppy, c.statut) << c.position;
        if (c.statut == 0) EXPECT_EQ(int64_t{BlocCourant.PositionTrigger}, c.mots) << c.position;
        else EXPECT_EQ(LongueurFicRECUP, 0) << c.position;
    }
    // Calls the header check directly as well, with the 600 bytes of samples of this file: 0 is
    // the refusal, and tripling this position would overflow.
    t_Entete_REC7381 h = Entete(d);
    tSauveDefBloc bloc{};
    h.PositionTrigger = INT64_MIN / 2;
    EXPECT_EQ(RECUP_ENTETE(&h, &bloc, 600), 0);
}

// A 52-byte header of the older model, built from its table, with its channel headers and rows.
std::string Entete7383(uint16_t a, uint16_t c, const char* nom, int rows, int width) {
    t_Entete_REC7383 h{};
    h.Identification = cIdentificationREC7383;
    h.VersionREC = 3;
    h.ReleaseREC = 1;
    std::snprintf(h.NomAppareil, sizeof h.NomAppareil, "%s", nom);
    h.SauveEchant = 200;
    h.PositionTrigger = 7;
    // Each word covers 16 channels, so c starts at bit 32: 0x0008 is input 35, and 0x0030 is bits
    // 36 and 37.
    h.OnOff7383 = {a, 0, c, 0};
    h.SauveVoieLogique = 0;
    h.SauveMillisec = 321;
    h.SauveSeconde = 5;
    h.SauveMinute = 6;
    h.SauveHeure = 7;
    h.SauveJour = 8;
    h.SauveMois = 9;
    h.SauveAnnee = 10;
    std::string data(reinterpret_cast<const char*>(&h), sizeof h);
    const tOn_Off_7381_1 set = TRANSFERT_ONOFF(h.OnOff7383);
    int plusHaute = -1;
    for (int ch = 72; ch < 96; ++ch)
        if (TST_B_ONOFF(set, ch)) plusHaute = ch;
    // The header count follows the highest function channel, not their number. With input 0 and
    // channels 72 and 73 it is 1 + (73 - 72) = 2, which gives the 196 bytes the conversion test
    // expects.
    const int entetes = NB_ONOFF_ENTREE(set) + (plusHaute >= 72 ? plusHaute - 72 : 0);
    data.append(static_cast<size_t>(72 * entetes), '\0');
    // Words are numbered from 0 across the rows; with no rows the result is the headers alone.
    for (int i = 0; i < rows * width; ++i) {
        const uint16_t w = static_cast<uint16_t>(i);
        data.append(reinterpret_cast<const char*>(&w), 2);
    }
    return data;
}

TEST_F(LectureTest, OlderFiftyTwoByteHeaderIsConverted) {
    // Inputs 0, 3 and 35 (bits of the 16-bit words), no function channel.
    Fichier("OLD00001.rec", Entete7383(0x0009, 0x0008, "VKR7383_01", 10, 3));
    OUVRIR_FICHIER_REC(0);
    ASSERT_EQ(StatusFloppy, 0);
    EXPECT_EQ(TypeFichierREC, cRECAncien7383);
    const t_Entete_REC7381& h = EnteteRECTotal.Entete;
    EXPECT_EQ(h.Identification, 29792);
    EXPECT_EQ(h.SauveEchant, 200.0f);
    // The converted header keeps the length of the old layout, 52 + 216 = 268 bytes, since the
    // samples still start there in the file.
    EXPECT_EQ(h.LongueurEnteteTotal, 52 + 72 * 3);
    EXPECT_EQ(h.PositionScripts, -1);
    EXPECT_EQ(h.SauveDate.Millisec, 321);
    EXPECT_EQ(h.SauveDate.Annee, 10);
    EXPECT_EQ(BlocCourant.SauveEchant, 200.0f);
    EXPECT_EQ(BlocCourant.PositionTrigger, 7 * 3);
    EXPECT_EQ(LongFichierSansEntete, 30) << "words after a summary opening";
    // The letter goes with the device name: D for VKR7383_01 here, H for H-MODEL below.
    EXPECT_EQ(AncienAppareil, 'D');
    for (int ch : {0, 3, 35}) EXPECT_TRUE(TST_B_ONOFF(h.OnOff, ch)) << ch;
    EXPECT_EQ(NB_ONOFF_TOTAL(h.OnOff), 3);

    // Bits 36..41 are the function channels 72..77; the header keeps its length formula.
    Config.NombreFonctionsActives = 0;
    const std::string f = Entete7383(0x0001, 0x0030, "H-MODEL", 0, 0);   // bits 36, 37
    t_EnteteRECTotal brut{};
    // Only the 52 bytes of the old header are copied, but into a record of the current size,
    // because the conversion writes the larger header over it in place.
    std::memcpy(&brut, f.data(), sizeof(t_Entete_REC7383));
    EXPECT_EQ(CALCUL_AUTRE_APPAREIL(&brut.Entete), 52);
    EXPECT_TRUE(TST_B_ONOFF(brut.Entete.OnOff, 72));
    EXPECT_TRUE(TST_B_ONOFF(brut.Entete.OnOff, 73));
    EXPECT_EQ(NB_ONOFF_TOTAL(brut.Entete.OnOff), 3);
    EXPECT_EQ(brut.Entete.OnOff.ValiditeFonction, 1);
    EXPECT_EQ(Config.NombreFonctionsActives, 2);
    EXPECT_EQ(brut.Entete.LongueurEnteteTotal, 52 + 72 * (1 + 73 - 72));
    EXPECT_EQ(AncienAppareil, 'H');
}

// The same file is opened with and without a script position; that field alone decides between the
// two kinds.
TEST_F(LectureTest, OlderNinetySixByteHeaderKindFollowsItsScripts) {
    for (int32_t scripts : {0, 5000}) {
        t_Entete_REC592 h{};
        h.Identification = cIdentificationREC592;
        h.VersionREC = 2;
        h.SauveEchant = 500.0f;
        h.OnOff.A[0] = 0x3;          // inputs 0 and 1
        // Word 6, bit 12 is 6 * 32 + 12 = 204.
        h.OnOff.A[6] = 1u << 12;     // channel 204: function channel 72
        h.OnOff.A[3] = 1u << 10;     // channel 106: dropped
        h.OnOff.ValiditeFonction = 1;
        h.PositionScripts = scripts;
        h.PositionTrigger = 3;
        // Three channel headers: inputs 0 and 1 and the function channel. The dropped channel 106
        // has none.
        const int let = 96 + 72 * 3;
        h.LongueurEnteteTotal = let;
        std::string data(reinterpret_cast<const char*>(&h), sizeof h);
        data.append(static_cast<size_t>(let - 96), '\0');
        // Eight rows of two 2-byte words: the function channel has a header but no samples, so a
        // row is 2 words wide and trigger row 3 becomes word 6.
        data.append(2 * 2 * 8, '\x01');
        Fichier("OLD00592.rec", data);
        OUVRIR_FICHIER_REC(1);
        ASSERT_EQ(StatusFloppy, 0) << scripts;
        EXPECT_EQ(TypeFichierREC, scripts == 0 ? cREC592 : cREC592Scripts);
        const tOn_Off_7381_1& s = EnteteRECTotal.Entete.OnOff;
        EXPECT_TRUE(TST_B_ONOFF(s, 0) && TST_B_ONOFF(s, 1) && TST_B_ONOFF(s, 72));
        EXPECT_EQ(NB_ONOFF_TOTAL(s), 3);
        EXPECT_EQ(s.ValiditeFonction, 1);
        EXPECT_EQ(Nb_Voie_Enreg, 2);
        EXPECT_EQ(BlocCourant.PositionTrigger, 3 * 2);
        // A load keeps the file open, so it is closed before the next pass opens its own.
        CLOSE_FLOPPY_SANS_SYNC(&HandleFicRECUP);
    }
}

// Records with one set-up, changes the set-up in use, then loads the file: every value checked
// afterwards must have come from the recording. It also follows the load up to the output view and
// back to the memory.
TEST_F(LectureTest, LoadingShowsTheFileAndRecoversItsSetUp) {
    // A twelve-channel board offering Pt500 holds input 0.
    const char carte = PresenceCarte[0], pt200 = PresencePt200[0];
    PresenceCarte[0] = cCarteLente;
    PresencePt200[0] = 1;
    Config.TypeEntree[0] = cPT500;
    std::snprintf(Config.NomVoie[5], 27, "from the file");
    std::snprintf(Config.UnitFonc[5], 7, "kPa");
    Config.TypeFonction[5] = 1;
    Config.CoeffFoncA[5] = 2.5f;
    std::memset(Config.NomVoieLog[3], 0, sizeof Config.NomVoieLog[3]);
    std::snprintf(Config.NomVoieLog[3], 21, "door");
    Enregistrer("SETUP001.rec", 50);
    // The set-up in use differs.
    Config.TypeEntree[0] = cTension;
    std::snprintf(Config.NomVoie[5], 27, "other");
    std::snprintf(Config.NomVoieLog[3], 21, "other");
    Config.CoeffFoncA[5] = 0.0f;
    // Emptied so that the channels found set after the load come from the file.
    std::memset(&Config.OnOffPap, 0, sizeof Config.OnOffPap);

    // Asks for the set-up to be recovered along with the samples; it has to be set before the
    // load.
    ConfBase.RecupSetupRec = 1;
    ClearCalls();
    LANCER_RECUP_MEM_EXTERNE();
    ASSERT_EQ(StatusFloppy, 0);
    EXPECT_EQ(ModeRecuperationFichierREC, 1);
    EXPECT_EQ(ModeFichierRef, 1) << "the reference of a recording under review is a file";
    EXPECT_STREQ(NomFichierRecupREC, "SETUP001") << "the bare name for the navigation form";
    // In words: 50 rows of 3.
    EXPECT_EQ(PtrFicRECUP, 150);
    EXPECT_EQ(Longueur_Acquisition, 50);
    EXPECT_EQ(BlocFichierRecuperer.SauveDepart, 150);
    EXPECT_NE(HandleFicRECUP, 0) << "kept open for the page reads";
    // The loading selects the block, then the output view opens on it (and selects it again).
    for (const char* f : {"INIT_MEM", "OUVRIR_REFERENCE"}) EXPECT_GE(CallCount(f), 1) << f;
    EXPECT_EQ(ContexteGraphique.PageGraphique, cPG_Sortie) << "the output view is open";
    // The window covers the whole recording.
    EXPECT_EQ(Origine_Fenetre, 0.0);
    EXPECT_EQ(DepartTracer, 0);
    EXPECT_EQ(NombreEchAcq, 50);
    // Names come back blank-padded to their width by the set-up repair.
    auto net = [](const char* s) {
        // Drops the trailing blanks. For a name made of blanks only, the search gives npos, npos +
        // 1 is 0, and the result is empty.
        std::string t(s);
        return t.substr(0, t.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(net(Config.NomVoie[5]), "from the file");
    EXPECT_EQ(net(Config.UnitFonc[5]), "kPa");
    EXPECT_EQ(Config.CoeffFoncA[5], 2.5f);
    EXPECT_EQ(net(Config.NomVoieLog[3]), "door");
    EXPECT_EQ(Config.TypeEntree[0], cPT500) << "read from the recording's own set-up image";
    EXPECT_TRUE(TST_B_ONOFF(Config.OnOffPap, 0) && TST_B_ONOFF(Config.OnOffPap, 5));
    EXPECT_EQ(RECUP_VAL_FIC(4), 4);
    // The memory reads of the view and the saves come from the file now.
    for (int64_t n : {0, 7, 149}) EXPECT_EQ(MEM_LEC_SAV_FILE(n), n) << n;

    // Back to the memory.
    RESET_TAB_RECUP_REC();
    EXPECT_EQ(ModeRecuperationFichierREC, 0);
    EXPECT_EQ(ModeFichierRef, 0);
    ConfBase.RecupSetupRec = 0;
    // The board tables are globals this test changed itself, so it puts them back for the tests
    // that follow.
    PresenceCarte[0] = carte;
    PresencePt200[0] = pt200;
}

}  // namespace
