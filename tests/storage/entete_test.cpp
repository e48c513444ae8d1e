// Recording files end to end: headers built from the set-up, rows written through the file
// writer, and the files checked by the independent reader (tests/storage/rec_reader.py):
// the worked recording, function channels, a power-analysis recording, the odd 64-word set,
// the logic-name count, script inputs, securing, the trigger write-back, and reading a header
// back into a block.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/board_tables.h"
#include "core/onoff.h"
#include "core/options.h"
#include "power/epa_tables.h"
#include "remote/services.h"
#include "scripting/etat_scripts.h"
#include "storage/bloc.h"
#include "storage/entete.h"
#include "storage/services.h"
#include "enreg_fixture.h"

namespace {

// Adds to the worked set-up the state a header can also carry: 24 function definitions and
// non-zero script text. The tests drive the storage code through global variables, so what one
// test leaves in them could reach the next.
class EnteteTest : public MontageEnregTest {
 protected:
    void SetUp() override {
        MontageEnregTest::SetUp();
        // Entry f describes function channel 72 + f. OperArit holds f + 1, a different value for
        // each function, so a header filled from the wrong entry shows up.
        for (int f = 0; f < 24; ++f) {
            Config.OperArit[f] = static_cast<char>(f + 1);
            Config.FXY_CHX[f] = 2;
            Config.FXY_CHY[f] = 3;
            std::snprintf(Config.UnitFonc[72 + f], 7, "uF%d", f % 100);
        }
        // Non-zero script bytes make the script part of the header count in its checksum; with
        // zeros, a sum that left the scripts out would still match.
        std::memset(Script, 'S', sizeof Script);
    }
    // Clears the globals that tests here change directly, before the base class takes down its own
    // set-up.
    void TearDown() override {
        for (int k = 0; k < 24; ++k) EtatScript[k] = 0;
        std::memset(&BlocEPACourant, 0, sizeof BlocEPACourant);
        std::memset(Script, 0, sizeof Script);
        MontageEnregTest::TearDown();
    }

    // Header built from the set-up, then `rows` rows of the file set's width whose word n is
    // n mod 65536, written through the file writer. Returns the host path.
    std::string Enregistrer(const char* nom, int rows, int32_t* longueur = nullptr) {
        std::vector<char> buf(cTailleMaxEntete);
        // The header is built before the rows because its channel set can differ from the
        // set-up's, through script inputs or an added channel. The row width is then taken from
        // OnOffFichier, so that rows and header agree.
        const int32_t l = CALCUL_ENTETE_TOTAL(buf.data(), 0, 0);
        if (longueur != nullptr) *longueur = l;
        std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive,
                      "/var/ftp/HD/%s", nom);
        EXPECT_EQ(creatnew_Floppy(NomFichierCourantAvecDrive, 0, &FichierREC), 0);
        StatusFloppy = cStatusOK;
        EXPECT_EQ(ECRIRE_FLOPPY(buf.data(), l), l);
        const int largeur = LARGEUR_LIGNE(OnOffFichier);
        std::vector<uint16_t> ligne(static_cast<size_t>(largeur));
        for (int r = 0; r < rows; ++r) {
            // The count runs on from row to row: with a width of 3, word 1 of row 2 is 7. A lost,
            // repeated or shifted word therefore breaks the pattern that the reader checks.
            for (int s = 0; s < largeur; ++s)
                ligne[static_cast<size_t>(s)] = static_cast<uint16_t>((r * largeur + s) % 65536);
            // Sizes are in bytes and samples are 16-bit words, hence the factor 2, in the request
            // and in the expected result.
            EXPECT_EQ(ECRIRE_FLOPPY(ligne.data(), 2L * largeur), 2 * largeur);
        }
        EXPECT_EQ(StatusFloppy, cStatusOK);
        CLOSE_FLOPPY(&FichierREC);
        return host(NomFichierCourantAvecDrive);
    }
    // The reader, by default checking the rows' pattern.
    std::string Lire(const std::string& chemin, int* statut, const std::string& options = "--pattern") {
        // Hides the base version to change the default option. A test that damages rows on purpose
        // has to pass "" to leave the pattern check out.
        return MontageEnregTest::Lire(chemin, statut, options);
    }
};

TEST_F(EnteteTest, WorkedRecordingHasTheTabledLayout) {
    SAUVE_ENTETE();
    int32_t longueur = 0;
    const std::string chemin = Enregistrer("TEST0001.rec", 1000, &longueur);
    const std::string data = ReadHostFile(chemin);
    // The 74,984-byte header plus 1,000 rows of 3 words of 2 bytes gives 80,984. This is an ASSERT
    // because the code below reads at fixed offsets in the data.
    ASSERT_EQ(data.size(), 80984u);
    EXPECT_EQ(longueur, 74984);
    const t_Entete_REC7381 h = Entete(data);
    EXPECT_EQ(h.Identification, 29792);
    EXPECT_EQ(h.VersionREC, 4);
    EXPECT_EQ(data[3], 0);
    EXPECT_EQ(data.substr(62, 4), std::string(4, '\0'));
    EXPECT_EQ(h.LongueurEnteteTotal, 74984);
    EXPECT_EQ(h.PositionScripts, 17384);
    EXPECT_EQ(h.LongueurAnnotFinFichier, 0);
    EXPECT_EQ(h.Cryptage, 0);
    // Inputs 0 and 5 take one word each and the logic word one more; the 8 logic names add no
    // words.
    EXPECT_EQ(LARGEUR_LIGNE(h.OnOff), 3);
    EXPECT_STREQ(h.NomAppareil, "VKR7395_00042");
    uint32_t somme = 0;
    // The sum covers the set-up image and the scripts, from 384 to the end of the header, and
    // keeps the low 16 bits. The cast matters where char is signed: bytes above 127 would
    // otherwise be subtracted.
    for (size_t i = 384; i < 74984; ++i) somme += static_cast<unsigned char>(data[i]);
    EXPECT_EQ(h.CheckSumCNFScript, somme % 65536);
    // Channel headers at 80..223, names at 224..383, the set-up image at 384.
    tEntete_VoieREC v[2];
    std::memcpy(v, data.data() + 80, sizeof v);
    EXPECT_STREQ(v[0].NomVoie, "name0");
    EXPECT_STREQ(v[1].NomVoie, "name5");
    EXPECT_EQ(std::string(v[0].UnitFonc, 6), "V     ");
    // Each logic name fills a 20-byte slot padded with zeros, so the eighth starts at 224 + 7 * 20
    // = 364 and the set-up at 224 + 8 * 20 = 384.
    EXPECT_EQ(data.substr(224, 20), std::string("Vlog  1") + std::string(13, '\0'));
    EXPECT_EQ(data.substr(364, 7), "Vlog  8");
    EXPECT_EQ(std::memcmp(data.data() + 384, &Config, sizeof Config), 0);

    int statut = -1;
    const std::string out = Lire(chemin, &statut);
    EXPECT_EQ(statut, 0) << out;
    for (const char* l : {"setup_at=384", "row_width=3", "rows=1000", "LongueurEnteteTotal=74984",
                          "PositionScripts=17384", "logic[7]=Vlog  8", "NomAppareil=VKR7395_00042"})
        EXPECT_TRUE(Ligne(out, l)) << l << "\n" << out;
}

// The name is the model, an underscore and the serial on five digits, cut at 14 characters. A
// model of 12 characters keeps one digit of 65535, and one of 15 loses its last letter and the
// whole serial.
TEST_F(EnteteTest, DeviceNameIsCutToFourteenCharacters) {
    const struct {
        const char* model;
        uint16_t serial;
        const char* name;
    } cases[] = {
        {"VKR7395", 42, "VKR7395_00042"},
        {"ABCDEFGHIJKLMNO", 7, "ABCDEFGHIJKLMN"},
        {"ABCDEFGHIJKL", 65535, "ABCDEFGHIJKL_6"},
        {"", 1, "_00001"},
    };
    for (const auto& c : cases) {
        std::snprintf(TexteNomAppareil, sizeof TexteNomAppareil, "%s", c.model);
        ConfApp.NumSerieAppareil = c.serial;
        t_Entete_REC7381 h;
        // The block starts full of 0x55, so a field that CALCUL_ENTETE_DEBUT does not write cannot
        // pass for zero or for an end of string.
        std::memset(&h, 0x55, sizeof h);
        CALCUL_ENTETE_DEBUT(&h, -3);
        EXPECT_STREQ(h.NomAppareil, c.name) << c.model;
        EXPECT_EQ(h.NomAppareil[14], '\0') << c.model;
        EXPECT_EQ(h.PositionTrigger, -3);
        // The OR is zero only if the three fields are all zero.
        EXPECT_EQ(h.ZuDaziPourlasuite[0] | h.ZuDaziPourlasuite[3] | h.ReleaseREC, 0);
    }
}

TEST_F(EnteteTest, FunctionChannelHeadersComeBetweenInputsAndLogicNames) {
    // The functions are added to the set-up before SAUVE_ENTETE, which carries the set-up's
    // channels into the current block.
    Config.OnOffPap.ValiditeFonction = 1;
    AJOUT_ONOFF(&Config.OnOffPap, 72);
    AJOUT_ONOFF(&Config.OnOffPap, 73);
    SAUVE_ENTETE();
    const std::string chemin = Enregistrer("FONC0001.rec", 10);
    const std::string data = ReadHostFile(chemin);
    tEntete_VoieREC v[4];
    std::memcpy(v, data.data() + 80, sizeof v);
    EXPECT_STREQ(v[2].NomVoie, "name72");
    EXPECT_STREQ(v[3].NomVoie, "name73");
    for (int i = 2; i < 4; ++i) {
        EXPECT_EQ(v[i].DecalCAN, 0.0f);
        EXPECT_EQ(v[i].CoeffCalibre, 0.0f);
        EXPECT_EQ(v[i].SavTypCompactMem.Mot, 0);
        EXPECT_EQ(v[i].Formatage, 0);
        EXPECT_EQ(v[i].TypeFonction, 0);
        // Channel header i describes function i - 2, whose operator was set to (i - 2) + 1: 1 for
        // channel 72 and 2 for channel 73.
        EXPECT_EQ(v[i].OperArith, i - 1);
        EXPECT_EQ(v[i].FXY_CHX, 2);
        EXPECT_EQ(v[i].FXY_CHY, 3);
    }
    EXPECT_EQ(std::string(v[2].UnitFonc, 3), "uF0");
    EXPECT_EQ(data.substr(80 + 4 * 72, 7), "Vlog  1") << "names start at 368";
    int statut = -1;
    const std::string out = Lire(chemin, &statut);
    EXPECT_EQ(statut, 0) << out;
    // Four channels are described but the width stays 3: function channels have a header and no
    // words in the rows.
    EXPECT_TRUE(Ligne(out, "row_width=3")) << out;
    EXPECT_NE(out.find("channel[3]=73 "), std::string::npos) << out;
}

TEST_F(EnteteTest, PowerAnalysisRecordingDescribesTheInputsOfItsParameters) {
    Config.Valid_Epa_1000 = 1;
    BlocEPACourant.NombreParametres = 3;
    // The input number sits from bit 10 up. Inputs 4 and 9, whose parameters have 7 in the low
    // bits, get a channel header; input 6, with 3 there, gets none.
    BlocEPACourant.Param[0].BitValeur_Mem = 7 | (4u << 10);
    BlocEPACourant.Param[1].BitValeur_Mem = 3 | (6u << 10);
    BlocEPACourant.Param[2].BitValeur_Mem = 7 | (9u << 10);
    std::memset(&BlocCourant.OnOffREC, 0, sizeof BlocCourant.OnOffREC);
    // The block's set is filled by hand with one channel per parameter. It gives the row width of
    // 3, while the channel headers follow the parameters' inputs, of which there are two.
    for (int p = 0; p < 3; ++p) AJOUT_ONOFF(&BlocCourant.OnOffREC, p);
    BlocCourant.SauveEchant = 200.0f;
    const std::string chemin = Enregistrer("RESEAU01.Rec", 20);
    EXPECT_STREQ(EXTENSION_FICHIER(), ".Rec");
    const std::string data = ReadHostFile(chemin);
    EXPECT_EQ(data[19], 'E');
    EXPECT_EQ(std::memcmp(data.data() + 80, &BlocEPACourant, sizeof BlocEPACourant), 0);
    const t_Entete_REC7381 h = Entete(data);
    // The power-analysis block of 2,232 bytes comes between the fixed 80 bytes and the two channel
    // headers, which moves the scripts to 19,456. The set has no logic word, so no names are
    // counted.
    EXPECT_EQ(h.PositionScripts, 80 + 2232 + 2 * 72 + 17000);
    int statut = -1;
    const std::string out = Lire(chemin, &statut);
    EXPECT_EQ(statut, 0) << out;
    EXPECT_NE(out.find("channel[0]=4 name=name4"), std::string::npos) << out;
    EXPECT_NE(out.find("channel[1]=9 name=name9"), std::string::npos) << out;
    EXPECT_EQ(out.find("channel[2]="), std::string::npos) << out;
    EXPECT_TRUE(Ligne(out, "row_width=3")) << out;
}

// An odd set of 64 words or more gets one more channel; the header's set and the rows agree.
TEST_F(EnteteTest, OddSetOfSixtyFiveWordsIsWrittenAsWideAsItsHeaderSays) {
    std::memset(&Config.OnOffPap, 0, sizeof Config.OnOffPap);
    // Channels 0 to 64 make 65 words. Clearing the set first also removes the logic word, which
    // would have made the count even.
    for (int c = 0; c <= 64; ++c) AJOUT_ONOFF(&Config.OnOffPap, c);
    SAUVE_ENTETE();
    // CALCUL_NOMBRE_DE_VOIE_FICHIER adds the extra channel to the set it is given and returns the
    // count from before, so it works on a copy to leave the block as it was.
    tOn_Off_7381_1 copie = BlocCourant.OnOffREC;
    EXPECT_EQ(CALCUL_NOMBRE_DE_VOIE_FICHIER(&copie), 65) << "the count before the addition";
    EXPECT_EQ(NB_ONOFF_ENTREE(copie), 66);
    const std::string chemin = Enregistrer("IMPAIR01.rec", 50);
    EXPECT_EQ(LARGEUR_LIGNE(OnOffFichier), 66);
    int statut = -1;
    const std::string out = Lire(chemin, &statut);
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "row_width=66")) << out;
    EXPECT_TRUE(Ligne(out, "rows=50")) << out;
}

TEST_F(EnteteTest, LogicNamesAreCountedAsWrittenAndScriptInputsAreRecorded) {
    SAUVE_ENTETE();
    // This follows SAUVE_ENTETE, which would otherwise set the block again from the set-up. The
    // header is expected to give 8, the number of names written, and not 3.
    BlocCourant.OnOffREC.Nb_Voie_logique = 3;  // the block's own count differs from the set-up's
    // The active script of function channel 72 reads input 7.
    Config.OnOffPap.ValiditeFonction = 1;
    AJOUT_ONOFF(&BlocCourant.OnOffREC, 72);
    AJOUT_ONOFF(&Config.OnOffPap, 72);
    // Script 0 belongs to function channel 72. Once it is active, the inputs in its recording set
    // join the file's set even though the user's set lacks them.
    EtatScript[0] = 1;
    AJOUT_ONOFF(&EnregistrementScript[0], 7);
    const std::string chemin = Enregistrer("LOGIQ001.rec", 5);
    const t_Entete_REC7381 h = Entete(ReadHostFile(chemin));
    EXPECT_EQ(h.OnOff.Nb_Voie_logique, 8);
    EXPECT_TRUE(TST_B_ONOFF(h.OnOff, 7));
    // Inputs 0, 5 and 7 and the logic word make 4; function channel 72 adds no word.
    EXPECT_EQ(LARGEUR_LIGNE(h.OnOff), 4);
    int statut = -1;
    const std::string out = Lire(chemin, &statut);
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "logic[7]=Vlog  8")) << out;

    // The block recorded no logic word: no names, and the header says none.
    BlocCourant.OnOffREC.VarVoieSup = 0;
    const std::string sans = Enregistrer("LOGIQ002.rec", 5);
    const t_Entete_REC7381 h2 = Entete(ReadHostFile(sans));
    EXPECT_EQ(h2.OnOff.VarVoieSup, 0);
    EXPECT_EQ(h2.OnOff.Nb_Voie_logique, 0);
    EXPECT_EQ(Lire(sans, &statut).find("logic[0]"), std::string::npos);
    EXPECT_EQ(statut, 0);
}

TEST_F(EnteteTest, SecuredFileCarriesTheSumOfEveryByteFromOffsetEighty) {
    SAUVE_ENTETE();
    const std::string chemin = Enregistrer("SECUR001.rec", 200);
    // CHANGER_CRYPTAGE takes no path: it relies on the globals that Enregistrer has just left, so
    // it has to follow the recording it secures.
    ASSERT_EQ(CHANGER_CRYPTAGE(), 0);
    EXPECT_EQ(FichierREC, 0);
    const std::string data = ReadHostFile(chemin);
    const t_Entete_REC7381 h = Entete(data);
    EXPECT_EQ(h.Identification, 29793);
    uint32_t somme = 0;
    for (size_t i = 80; i < data.size(); ++i) somme += static_cast<unsigned char>(data[i]);
    // A sum such as 40,000 reads as -25,536 in a signed 16-bit field, hence the cast before
    // comparing.
    EXPECT_EQ(static_cast<uint16_t>(h.Cryptage), somme % 65536) << "compared as unsigned";
    int statut = -1;
    std::string out = Lire(chemin, &statut);
    EXPECT_EQ(statut, 0) << out;

    const std::string copie = host("/var/ftp/HD/copie.rec");
    const struct {
        size_t offset;
        // The covered offsets are the first byte of the sum, one in the set-up image, the first
        // byte of the rows and the last byte of the file.
        bool detected;
    } flips[] = {
        {80, true}, {384 + 1000, true}, {74984, true}, {data.size() - 1, true},
        // Below 80 (outside the identification and the sum) nothing is covered by the sum.
        {5, false}, {52, false}, {72, false},
    };
    for (const auto& f : flips) {
        std::string d = data;
        // Flipping one bit moves the byte by 32 up or down, which always changes a sum kept modulo
        // 65,536.
        d[f.offset] = static_cast<char>(d[f.offset] ^ 0x20);
        ASSERT_TRUE(WriteHostFile(copie, d));
        // Without the pattern option, a flip in the rows is judged by the sum alone. The exit
        // status is not tested, only the report on rule 7.
        out = Lire(copie, &statut, "");
        EXPECT_EQ(out.find("rule 7: FAILED") != std::string::npos, f.detected)
            << "offset " << f.offset << "\n" << out;
    }
}

TEST_F(EnteteTest, TriggerWriteBackChangesDateAndRowOnlyAndKeepsTheRecordingOpen) {
    SAUVE_ENTETE();
    // The file is written step by step here because Enregistrer closes it, and the write-back has
    // to happen in the middle of a recording.
    std::vector<char> buf(cTailleMaxEntete);
    const int32_t l = CALCUL_ENTETE_TOTAL(buf.data(), 0, 0);
    char chemin[] = "/var/ftp/HD/TRIG0001.rec";
    ASSERT_EQ(creatnew_Floppy(chemin, 0, &FichierREC), 0);
    StatusFloppy = cStatusOK;
    ASSERT_EQ(ECRIRE_FLOPPY(buf.data(), l), l);
    std::vector<uint16_t> lignes(3 * 40);
    for (size_t i = 0; i < lignes.size(); ++i) lignes[i] = static_cast<uint16_t>(i);
    ASSERT_EQ(ECRIRE_FLOPPY(lignes.data(), 2 * 3 * 20), 120);
    // Taken after 20 of the 40 rows, this copy is the reference for the byte-by-byte comparison
    // after the write-back.
    const std::string avant = ReadHostFile(host(chemin));

    DateTrigDecl = {};
    // tm_year counts from 1900, so 124 is 2024 and the header keeps 24. The month stays zero-based
    // as in struct tm: 2 is March in both.
    DateTrigDecl.tmTR.tm_year = 124;
    DateTrigDecl.tmTR.tm_mon = 2;
    DateTrigDecl.tmTR.tm_mday = 15;
    DateTrigDecl.tmTR.tm_hour = 10;
    DateTrigDecl.Millisec = 123;
    PositionTriggerFichier = 17;
    CALCUL_DATE_FIC_DIRECT();
    EXPECT_NE(FichierREC, 0) << "the recording stays open";
    // The second half goes on at word 60. If the write-back left the file position in the header,
    // these 120 bytes would overwrite it and the file would be too short.
    ASSERT_EQ(ECRIRE_FLOPPY(lignes.data() + 60, 2 * 3 * 20), 120);
    CLOSE_FLOPPY(&FichierREC);

    const std::string apres = ReadHostFile(host(chemin));
    ASSERT_EQ(apres.size(), avant.size() + 120) << "rows still appended at the end";
    for (size_t i = 0; i < avant.size(); ++i) {
        // Only bytes 52 to 59 and 72 to 79, which hold the date and the trigger row, may differ.
        const bool champ = (i >= 52 && i < 60) || (i >= 72 && i < 80);
        if (!champ) { EXPECT_EQ(avant[i], apres[i]) << "byte " << i; }
    }
    const t_Entete_REC7381 h = Entete(apres);
    EXPECT_EQ(h.PositionTrigger, 17);
    EXPECT_EQ(h.SauveDate.Annee, 24);
    EXPECT_EQ(h.SauveDate.Mois, 2);
    EXPECT_EQ(h.SauveDate.Jour, 15);
    EXPECT_EQ(h.SauveDate.Heure, 10);
    EXPECT_EQ(h.SauveDate.Millisec, 123);
    int statut = -1;
    const std::string out = Lire(host(chemin), &statut);
    EXPECT_EQ(statut, 0) << out;

    // A text recording gets no write-back.
    AppelFileTexte = 1;
    ASSERT_TRUE(WriteHostFile(host("/var/ftp/HD/t.txt"), std::string(100, 'x')));
    char texte[] = "/var/ftp/HD/t.txt";
    // The file is opened for writing and its 100 bytes reach past offset 79, so a write-back would
    // succeed and show in the content.
    ASSERT_EQ(OPEN_FLOPPY(texte, O_RDWR, &FichierREC), 0);
    CALCUL_DATE_FIC_DIRECT();
    CLOSE_FLOPPY(&FichierREC);
    EXPECT_EQ(ReadHostFile(host("/var/ftp/HD/t.txt")), std::string(100, 'x'));
}

TEST_F(EnteteTest, HeaderReadBackGivesTheBlockItDescribes) {
    SAUVE_ENTETE();
    // The sampling period, offset and coefficient come from the block, the range and screen
    // position from the set-up. Distinct values for input 5 show which field went where.
    BlocCourant.SauveEchant = 500.0f;
    BlocCourant.DecalCAN[5] = 12.5f;
    BlocCourant.CoeffCalibre[5] = 0.25f;
    Config.RangVoie[5] = 10.0f;
    Config.PositionEcran[5] = -20;
    const std::string data = ReadHostFile(Enregistrer("LIRE0001.rec", 3));
    t_Entete_REC7381 h = Entete(data);
    h.PositionTrigger = 4;
    tSauveDefBloc bloc{};
    // The result tells the kind of file: 1 for a plain recording, 2 for a secured one and 0 for an
    // unknown identification.
    EXPECT_EQ(RECUP_ENTETE(&h, &bloc, 18), 1);
    EXPECT_EQ(bloc.SauveEchant, 500.0f);
    // The header counts the trigger in rows and the block in words: row 4 of a file 3 words wide
    // is word 12.
    EXPECT_EQ(bloc.PositionTrigger, 4 * 3) << "rows into words of the block";
    EXPECT_EQ(std::memcmp(&bloc.OnOffREC, &h.OnOff, sizeof h.OnOff), 0);
    h.Identification = 29793;
    EXPECT_EQ(RECUP_ENTETE(&h, &bloc, 18), 2);
    h.Identification = 1234;
    EXPECT_EQ(RECUP_ENTETE(&h, &bloc, 18), 0);

    std::memset(&BlocReference, 0, sizeof BlocReference);
    // Channel headers are packed in the order of the set, so input 5 is the second one. The set
    // passed along is what brings its values back to index 5 of the block.
    RECUP_ENTETE_VOIE(data.data() + 80, Entete(data).OnOff, 1);
    EXPECT_EQ(BlocReference.DecalCAN[5], 12.5f);
    EXPECT_EQ(BlocReference.CoeffCalibre[5], 0.25f);
    EXPECT_EQ(BlocReference.Range[5], 10.0f);
    EXPECT_EQ(BlocReference.PositionEcran[5], -20);
    EXPECT_EQ(BlocReference.Range[0], Config.RangVoie[0]);
}

TEST_F(EnteteTest, TextFormatGivesTheTextHeaderAlone) {
    SAUVE_ENTETE();
    AppelFileTexte = 1;
    ConfEnSup.DelimiteurCSV = 0;
    std::vector<char> buf(cTailleMaxEntete);
    const int32_t l = CALCUL_ENTETE_TOTAL(buf.data(), 0, 0);
    // The length equals strlen, so it leaves out the final zero and nothing binary follows the
    // text.
    EXPECT_EQ(static_cast<size_t>(l), std::strlen(buf.data()));
    EXPECT_EQ(std::string(buf.data(), 9), "Trigger:\t");
    EXPECT_EQ(std::string(buf.data() + l - 2, 2), "\r\n");
    // The slow file keeps the binary header.
    EXPECT_GT(CALCUL_ENTETE_TOTAL(buf.data(), 0, 1), 74600);
}

}  // namespace
