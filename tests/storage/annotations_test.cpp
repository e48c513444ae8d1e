// Annotations: records made by the user, alarms, remote texts and the title, their limits, the
// table written at the end of a recording (checked by the independent reader) and read back,
// the failures of a growth, of the table write and of a secured file, the paper hand-over and
// the name of a linked recording.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "customer/diri.h"
#include "paper/services.h"
#include "platform/calllog.h"
#include "storage/media.h"
#include "storage/noms.h"
#include "paper/cartouche.h"
#include "paper/textes.h"
#include "ui/messages.h"
#include "ui/pave_num.h"
#include "ui/sound.h"
#include "display/memoire_fenetre.h"
#include "display/scroll.h"
#include "enreg_fixture.h"

namespace {

// Drives the annotation code through its globals: a test sets the chosen slot, the position
// counter and the mode flags, calls an entry point, then reads the table and its count. Normal
// records go to TabAnnotMem and slow-file records to TabAnnotMemLent, with separate counts. File
// tests first make a recording with Enregistrer, add records, let AJOUT_ANNOT_FICHIER put the
// table behind the samples, and check the bytes, the header length and the reader's output. The
// slot number is zero-based while the slot texts count from one, so NumeroChoixAnnotation = 3
// gives "slot 4".
class AnnotTest : public EnregTest {
 protected:
    // A table of n records of kind 1 at position 0 (replacing the one there).
    static void Remplir(tTabAnnotMem** table, int32_t* count, int32_t n) {
        // The old block is freed first, so the table must come from the malloc family; later
        // growth goes through realloc on the block allocated here. The size n + 1 keeps the
        // request above zero bytes even for n = 0, and calloc leaves position, text and colour at
        // zero.
        std::free(*table);
        *table = static_cast<tTabAnnotMem*>(std::calloc(static_cast<size_t>(n) + 1, sizeof(tTabAnnotMem)));
        for (int32_t i = 0; i < n; ++i) (*table)[i].TypeAnnot = cNouvelleAnnot;
        *count = n;
    }
    void SetUp() override {
        EnregTest::SetUp();
        Config.ModeFichier = 1;
        // Text, height and colour differ from slot to slot, so a record's fields show which slot
        // they came from. Index 3, for example, gives "slot 4", height 40, colour 0x4080C0 and, as
        // 3 & 1 is 1, vertical.
        for (int k = 0; k < 5; ++k) {
            std::snprintf(Config.Tab_Annot[k].MessageAnnot, sizeof Config.Tab_Annot[k].MessageAnnot,
                          "slot %d", k + 1);
            Config.Tab_Annot[k].Vertical = static_cast<char>(k & 1);
            Config.Tab_Annot[k].Hauteur = static_cast<uint8_t>(10 * (k + 1));
            Config.CouleurAnnotMem_Nouveau[k] = 0x102030 * (k + 1);
        }
    }
    // Two records: slot 1 at word 300 and a remote text at word 3000.
    void DeuxRecords() {
        // Index 1 selects the text "slot 2", vertical, height 20. The second text carries trailing
        // blanks that must be gone from the stored record. The ASSERT at the end leaves this
        // helper on failure, not the test that called it.
        NumeroChoixAnnotation = 1;
        NombreDisqueSauverTotal = 300;
        APPEL_ANNOTATION(cAnnotLancement);
        NombreDisqueSauverTotal = 3000;
        LANCE_ANNOTMEM_NORMAL("remote text   ");
        ASSERT_EQ(CptAnnotMem, 2);
    }
};

TEST_F(AnnotTest, RecordsTakeTheirSlotAndTheirKind) {
    NumeroChoixAnnotation = 3;
    NombreDisqueSauverTotal = 1234;
    // Cleared first so that the 7 checked below can come from nothing but the alarm call. The
    // expected PositionY of 400 is ten times the height 40 of slot index 3.
    TypeSon = 0;
    APPEL_ANNOTATION(cAnnotAlarme);
    ASSERT_EQ(CptAnnotMem, 1);
    const tTabAnnotMem& a = TabAnnotMem[0];
    EXPECT_EQ(a.PositionAnnot, 1234);
    EXPECT_EQ(a.TypeAnnot, cNouvelleAnnot);
    EXPECT_STREQ(a.Message, "slot 4");
    EXPECT_EQ(a.Vertical, 1);
    EXPECT_EQ(a.PositionY, 400);
    EXPECT_EQ(a.Couleur, 0x102030u * 4);
    EXPECT_EQ(TypeSon, 7);

    // The numeric result: the keypad text, vertical, slot 0's colour.
    std::snprintf(M_Resul_Num, sizeof M_Resul_Num, "-12.5");
    // The chosen slot is still index 3 and slot 0 is horizontal, so colour 0x102030 with Vertical
    // 1 shows that the colour ignores the choice and the orientation is forced.
    APPEL_ANNOTATION(cAnnotResultat);
    EXPECT_STREQ(TabAnnotMem[1].Message, "-12.5");
    EXPECT_EQ(TabAnnotMem[1].Vertical, 1);
    EXPECT_EQ(TabAnnotMem[1].Couleur, 0x102030u);

    // At the memory view's cursor: window start + N x samples x column / chart width.
    VraiDepartTracer = 3000;
    // Column 250 of a 500-wide chart is half the window: 500 of the 1000 samples, at 3 words a
    // sample, is 1500 words, so the record lands at 3000 + 1500 = 4500.
    LongueurAcq = 1000;
    Nb_Voie_Enreg = 3;
    CurseurActif = 1;
    CursRetX[1] = 250;
    NbLigneReticScroll = 500;
    APPEL_ANNOTATION(cAnnotCurseur);
    EXPECT_EQ(TabAnnotMem[2].PositionAnnot, 3000 + 3 * 1000 * 250 / 500);

    // Texts: 120 characters at most, trailing blanks removed.
    std::string longue(119, 'x');
    longue += "yz   ";
    LANCE_ANNOTMEM_NORMAL(longue.c_str());
    EXPECT_EQ(std::string(TabAnnotMem[3].Message), std::string(119, 'x') + "y");
    LANCE_ANNOTMEM_NORMAL("short   ");
    EXPECT_STREQ(TabAnnotMem[4].Message, "short");
}

TEST_F(AnnotTest, LimitsOfTheTables) {
    struct Cas {
        const char* nom;
        int32_t avant;        // records already in the table
        void (*faire)();
        int32_t* compte;
        int32_t attendu;
    };
    // A record is refused once the count is already above the limit, so a table can end one past
    // it: 100 alarms still accept number 101, and 5000 remote texts accept number 5001. The alarm
    // limit does not hold back a user record in the same table.
    static const Cas cas[] = {
        {"alarm with 100 records", 100, [] { APPEL_ANNOTATION(cAnnotAlarme); }, &CptAnnotMem, 101},
        {"alarm with 101 records", 101, [] { APPEL_ANNOTATION(cAnnotAlarme); }, &CptAnnotMem, 101},
        {"user record beyond the alarm limit", 101, [] { APPEL_ANNOTATION(cAnnotLancement); }, &CptAnnotMem, 102},
        {"remote text with 5000", 5000, [] { LANCE_ANNOTMEM_NORMAL("r"); }, &CptAnnotMem, 5001},
        {"remote text with 5001", 5001, [] { LANCE_ANNOTMEM_NORMAL("r"); }, &CptAnnotMem, 5001},
        {"slow record 5001", 5000, [] { LANCE_ANNOTMEM_LENT(1); }, &CptAnnotMemLent, 5001},
        {"slow record 5002", 5001, [] { LANCE_ANNOTMEM_LENT(1); }, &CptAnnotMemLent, 5001},
    };
    // Both tables are emptied before a case so that no count carries over. The address in compte
    // then tells which table to prefill and which count to check.
    for (const Cas& c : cas) {
        RESET_ANNOT_MEM();
        RESET_ANNOT_MEM_LENT();
        FichierLentOuvert = 1;
        if (c.compte == &CptAnnotMem)
            Remplir(&TabAnnotMem, &CptAnnotMem, c.avant);
        else
            Remplir(&TabAnnotMemLent, &CptAnnotMemLent, c.avant);
        c.faire();
        EXPECT_EQ(*c.compte, c.attendu) << c.nom;
    }
    // No slow file open: no slow record.
    RESET_ANNOT_MEM_LENT();
    FichierLentOuvert = 0;
    APPEL_ANNOTATION(cAnnotLancement);
    EXPECT_EQ(CptAnnotMemLent, 0);
}

TEST_F(AnnotTest, SlowRecordsAndTheTriggerLink) {
    FichierLentOuvert = 1;
    // Slow records take their position from the slow file's own counter, not from
    // NombreDisqueSauverTotal. Argument 0 makes the link record with the current file name;
    // argument 2 makes a record with the text of slot index 1.
    PositionFichierLent = 777;
    std::snprintf(NomFichierCourant, sizeof NomFichierCourant, "TEST0007");
    NumeroChoixAnnotation = 3;
    LANCE_ANNOTMEM_LENT(0);
    LANCE_ANNOTMEM_LENT(2);
    ASSERT_EQ(CptAnnotMemLent, 2);
    EXPECT_EQ(TabAnnotMemLent[0].TypeAnnot, cAnnotFichier);
    EXPECT_EQ(TabAnnotMemLent[0].PositionAnnot, 777);
    EXPECT_STREQ(TabAnnotMemLent[0].Message, "Trigger TEST0007");
    EXPECT_EQ(TabAnnotMemLent[0].Vertical, 1);
    // Slot k - 1's text and colour, the chosen slot's orientation and height.
    EXPECT_STREQ(TabAnnotMemLent[1].Message, "slot 2");
    EXPECT_EQ(TabAnnotMemLent[1].Couleur, 0x102030u * 2);
    EXPECT_EQ(TabAnnotMemLent[1].Vertical, 1);
    // Slot indexes 1 and 3 are both vertical, so the height tells them apart: 400 is 10 x 40 from
    // the chosen index 3, where index 1 would give 200.
    EXPECT_EQ(TabAnnotMemLent[1].PositionY, 400);
}

TEST_F(AnnotTest, TitleIsFoundButNeverMatchedAsARowText) {
    Config.Titre_Fichier = 1;
    // 122 + 2 = 124 characters, longer than the 120 allowed for a row text, so the title is shown
    // to follow its own limit.
    std::string titre(122, 't');
    titre += "uv";
    std::snprintf(Config.MessTitre, sizeof Config.MessTitre, "%s", titre.c_str());
    char lu[cLongTitre + 1];
    EXPECT_FALSE(RECUP_ANNOT_TITRE(lu));
    AJOUT_TITRE_DANS_FICHIER();
    ASSERT_EQ(CptAnnotMem, 1);
    const tTabAnnotMem& t = TabAnnotMem[0];
    EXPECT_EQ(t.PositionAnnot, 2000);
    EXPECT_EQ(t.TypeAnnot, cAnnotTitre);
    EXPECT_EQ(t.PositionY, 20);
    EXPECT_EQ(t.Vertical, 0);
    EXPECT_EQ(std::string(t.Message), titre) << "124 characters kept";
    ASSERT_TRUE(RECUP_ANNOT_TITRE(lu));
    EXPECT_EQ(std::string(lu), titre);
    EXPECT_EQ(CALCUL_TEXTE_ANNOT(2000), nullptr);

    // Every record is searched; the first match is returned; 64-bit positions compare whole.
    Remplir(&TabAnnotMem, &CptAnnotMem, 4000);
    NombreDisqueSauverTotal = 2000;
    LANCE_ANNOTMEM_NORMAL("at 2000");
    LANCE_ANNOTMEM_NORMAL("second at 2000");
    NombreDisqueSauverTotal = (int64_t{1} << 32) + 5;
    LANCE_ANNOTMEM_NORMAL("far");
    ASSERT_NE(CALCUL_TEXTE_ANNOT(2000), nullptr);
    EXPECT_STREQ(CALCUL_TEXTE_ANNOT(2000), "at 2000");
    // The low 32 bits of 2^32 + 5 are 5, so a comparison cut to 32 bits would wrongly return "far"
    // here.
    EXPECT_EQ(CALCUL_TEXTE_ANNOT(5), nullptr);
    ASSERT_NE(CALCUL_TEXTE_ANNOT((int64_t{1} << 32) + 5), nullptr);
    Config.Titre_Fichier = 0;
}

TEST_F(AnnotTest, FailedGrowthKeepsTheTable) {
    DeuxRecords();
    const tTabAnnotMem* avant = TabAnnotMem;
    // The growth hook is swapped for one that fails, then the user, text and title paths are tried
    // in turn. A failed realloc leaves the old block valid, so pointer, count and contents must be
    // unchanged. The real function has to be put back before a later record can be added.
    ReallocTableAnnot = [](void*, size_t) -> void* { return nullptr; };
    APPEL_ANNOTATION(cAnnotLancement);
    LANCE_ANNOTMEM_NORMAL("lost");
    Config.Titre_Fichier = 1;
    AJOUT_TITRE_DANS_FICHIER();
    Config.Titre_Fichier = 0;
    ReallocTableAnnot = std::realloc;
    EXPECT_EQ(CptAnnotMem, 2);
    EXPECT_EQ(TabAnnotMem, avant);
    EXPECT_STREQ(TabAnnotMem[1].Message, "remote text");
}

TEST_F(AnnotTest, TableAtTheEndOfTheWorkedRecording) {
    // The 1000-row file ends at byte 80,984. Two records of 152 bytes add 304, giving 81,288, and
    // the header field holds that length in bytes, not the number of records.
    const std::string chemin = Enregistrer("ANNOT001.rec", 1000);
    ASSERT_EQ(ReadHostFile(chemin).size(), 80984u);
    DeuxRecords();
    ASSERT_TRUE(AJOUT_ANNOT_FICHIER(0));
    const std::string data = ReadHostFile(chemin);
    ASSERT_EQ(data.size(), 81288u);
    EXPECT_EQ(Entete(data).LongueurAnnotFinFichier, 304);
    // Fields of the second record at their offsets, from byte 80,984 + 152.
    const char* r = data.data() + 80984 + 152;
    // The fields are copied out with memcpy because a position inside a byte string carries no
    // alignment guarantee for wider types. The offsets are part of the file format: moving a
    // member of the record breaks these checks.
    int64_t pos;
    int32_t type;
    uint32_t couleur;
    int16_t y;
    std::memcpy(&pos, r + 0, 8);
    std::memcpy(&type, r + 8, 4);
    std::memcpy(&couleur, r + 12, 4);
    std::memcpy(&y, r + 20, 2);
    EXPECT_EQ(pos, 3000);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(couleur, 0x102030u);
    EXPECT_EQ(r[22], 1);
    EXPECT_STREQ(r + 23, "remote text");
    // Starts at -1 so that a status left unset cannot pass for the 0 expected on success.
    int statut = -1;
    std::string out = Lire(chemin, &statut, "--pattern");
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "annotations=2")) << out;
    EXPECT_TRUE(Ligne(out, "annot[0]=pos=300 type=1 colour=204060 y=200 vertical=1 text=slot 2")) << out;
    EXPECT_TRUE(Ligne(out, "annot[1]=pos=3000 type=1 colour=102030 y=0 vertical=1 text=remote text")) << out;

    // Saved again, and again after a record was added: one table, at the end.
    ASSERT_TRUE(AJOUT_ANNOT_FICHIER(0));
    EXPECT_EQ(ReadHostFile(chemin).size(), 81288u);
    LANCE_ANNOTMEM_NORMAL("third");
    ASSERT_TRUE(AJOUT_ANNOT_FICHIER(0));
    out = Lire(chemin, &statut, "--pattern");
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "annotations=3")) << out;
    EXPECT_EQ(ReadHostFile(chemin).size(), 80984u + 3 * 152);

    // Read back with the recording: the file's table replaces the one in memory.
    RESET_ANNOT_MEM();
    // This record exists in memory and not in the file, so a count of 3 after opening proves
    // replacement; appending would give 4.
    LANCE_ANNOTMEM_NORMAL("not from the file");
    OUVRIR_FICHIER_REC(1);
    ASSERT_EQ(StatusFloppy, 0);
    ASSERT_EQ(CptAnnotMem, 3);
    EXPECT_STREQ(TabAnnotMem[0].Message, "slot 2");
    EXPECT_STREQ(TabAnnotMem[2].Message, "third");
    EXPECT_EQ(TabAnnotMem[1].PositionAnnot, 3000);

    // A smaller table leaves no bytes of the bigger one.
    RESET_ANNOT_MEM();
    LANCE_ANNOTMEM_NORMAL("only");
    // Opening the recording left its read handle open; it is closed before the same file is
    // written again. The table then shrinks from 456 to 152 bytes, and the file has to be cut to
    // match.
    CLOSE_FLOPPY_SANS_SYNC(&HandleFicRECUP);
    ASSERT_TRUE(AJOUT_ANNOT_FICHIER(0));
    out = Lire(chemin, &statut, "--pattern");
    EXPECT_EQ(statut, 0) << out;
    EXPECT_TRUE(Ligne(out, "annotations=1")) << out;
    EXPECT_EQ(ReadHostFile(chemin).size(), 80984u + 152);
}

TEST_F(AnnotTest, TableIsWrittenOnlyInFileModeAndOnlyWithRecords) {
    const std::string chemin = Enregistrer("ANNOT002.rec", 10);
    const std::string avant = ReadHostFile(chemin);
    // File mode is on from SetUp, so the empty table is the sole reason for this refusal. The next
    // one has records and file mode off, which isolates the other condition.
    EXPECT_FALSE(AJOUT_ANNOT_FICHIER(0)) << "empty table";
    DeuxRecords();
    Config.ModeFichier = 0;
    EXPECT_FALSE(AJOUT_ANNOT_FICHIER(0));
    EXPECT_EQ(ReadHostFile(chemin), avant);
}

TEST_F(AnnotTest, SecuredFileIsRefusedAndLeftAsItIs) {
    const std::string chemin = Enregistrer("ANNOT003.rec", 50);
    ASSERT_EQ(CHANGER_CRYPTAGE(), 0);
    // Read after the change of CHANGER_CRYPTAGE, so the later comparison is against the secured
    // bytes and not the plain recording.
    const std::string avant = ReadHostFile(chemin);
    DeuxRecords();
    EXPECT_FALSE(AJOUT_ANNOT_FICHIER(0));
    EXPECT_EQ(TabMessage, &Tab_PasdEffacement);
    EXPECT_EQ(ReadHostFile(chemin), avant);
    int statut = -1;
    const std::string out = Lire(chemin, &statut);
    EXPECT_EQ(statut, 0) << out;
}

// The table does not fit under the file-size limit: the samples stay, no table, the disk-full
// box; an earlier table is dropped rather than left half overwritten.
TEST_F(AnnotTest, TableThatDoesNotFitLeavesTheSamplesAndNoTable) {
    const std::string chemin = Enregistrer("ANNOT004.rec", 1000);
    DeuxRecords();
    // The limit leaves 162 bytes after the samples: one record fits, the 304-byte table does not.
    // The lambda packs its answers into the one int it can return: 1 for success, 2 for the
    // disk-full box, 4 for the disk-full status, so 6 is expected.
    const int r = SousLimite(80984 + 152 + 10, [] {
        const bool ok = AJOUT_ANNOT_FICHIER(0);
        return (ok ? 1 : 0) | (TabMessage == &Tab_DisquePlein ? 2 : 0) | (StatusFloppy == cStatusDisquePlein ? 4 : 0);
    });
    EXPECT_EQ(r, 2 | 4);
    std::string data = ReadHostFile(chemin);
    EXPECT_EQ(data.size(), 80984u);
    EXPECT_EQ(Entete(data).LongueurAnnotFinFichier, 0);

    // With a table already there, a bigger one that does not fit.
    ASSERT_TRUE(AJOUT_ANNOT_FICHIER(0));
    // Seven records need 1,064 bytes and the limit leaves 456, which still covers the old 304-byte
    // table. The failure therefore strikes where old data lies, and both the file end and the
    // header length must go back to no table.
    for (int i = 0; i < 5; ++i) LANCE_ANNOTMEM_NORMAL("more");
    EXPECT_EQ(SousLimite(80984 + 3 * 152, [] { return AJOUT_ANNOT_FICHIER(0) ? 1 : 0; }), 0);
    data = ReadHostFile(chemin);
    EXPECT_EQ(data.size(), 80984u);
    EXPECT_EQ(Entete(data).LongueurAnnotFinFichier, 0);
    int statut = -1;
    const std::string out = Lire(chemin, &statut, "--pattern");
    EXPECT_EQ(statut, 0) << out;
}

TEST_F(AnnotTest, PaperGetsTheTextOnItsLineAndTheMarkOnTwoLines) {
    Nb_Voie_Enreg = 3;
    VraiDepartTracer = 300;
    NombreEchAcq = 1000;
    LongPapier = 2000;  // 1000 dot lines for the 1000 rows
    Config.Titre_Fichier = 1;
    std::snprintf(Config.MessTitre, sizeof Config.MessTitre, "title");
    // The title sits at position 2000, which falls inside the traced range of 300 to 3300, yet no
    // line of its own is expected in the lists below.
    AJOUT_TITRE_DANS_FICHIER();
    // The line comes from (position - start) / width: (1050 - 300) / 3 = 250.
    NombreDisqueSauverTotal = 300 + 3 * 250;   // row 250 of the trace
    LANCE_ANNOTMEM_NORMAL("at 250");
    NombreDisqueSauverTotal = 300 + 3 * 600;
    LANCE_ANNOTMEM_NORMAL("at 600");
    AppelAnnotMem = 0;
    ClearCalls();
    std::vector<int> marques;
    std::vector<std::string> textes;
    for (uint32_t ligne = 0; ligne < 1000; ++ligne) {
        Compteur_Point = ligne;
        // Cleared before the call so that a value of 32 means a text was delivered for this very
        // line. The buffer is padded with blanks, which are trimmed before comparing.
        PtLigneMess = 0;
        APPEL_FT_ANNOT_FICHIER();
        if (PtLigneMess == 32) {
            std::string texte(LigneMessMemoire);
            texte.erase(texte.find_last_not_of(' ') + 1);
            textes.push_back(std::to_string(ligne) + ":" + texte);
        }
        // Reads and clears the mark in one step, so a mark set for one line is not counted again
        // on the next. Two entries per record then mean it was set twice.
        const uint32_t m = Mot_Declenchement.exchange(0);
        if (m != 0) {
            EXPECT_EQ(m, 0xF0F0F0F0u);
            marques.push_back(static_cast<int>(ligne));
        }
    }
    EXPECT_EQ(textes, (std::vector<std::string>{"250:at 250", "600:at 600"}));
    EXPECT_EQ(marques, (std::vector<int>{250, 251, 600, 601}));
    EXPECT_EQ(AppelAnnotMem, 65535) << "every record done";
    Config.Titre_Fichier = 0;
}

TEST_F(AnnotTest, DirectPaperAnnotationGoesToTheHeaderMarkerOrAcrossThePaper) {
    FichierLentOuvert = 1;
    NumeroChoixAnnotation = 2;   // slot 3: horizontal, at 30 %
    ClearCalls();
    APPEL_ANNOT_DIRECT();
    EXPECT_STREQ(MessMarqueur_Diri, "slot 3");
    // Height 30 is measured from the opposite edge and scaled to 250: 70 x 250 / 100 = 175.
    EXPECT_EQ(PosMarqueurDiri3, (100 - 30) * 250 / 100);
    EXPECT_EQ(Marqueur_Diri_3.load(), 1);   // the header text is armed for the paper
    EXPECT_EQ(CallCount("ECRITURE_MESSAGE"), 0);
    NumeroChoixAnnotation = 1;   // slot 2: vertical
    APPEL_ANNOT_DIRECT();
    EXPECT_EQ(CallCount("ECRITURE_MESSAGE"), 1);
    ASSERT_EQ(CptAnnotMemLent, 2) << "both recorded in the slow file";
    EXPECT_STREQ(TabAnnotMemLent[1].Message, "slot 2");
}

TEST_F(AnnotTest, LinkNameIsTheTextAfterTheLastBlank) {
    ConfBase.TypeDisque = 2;
    LANCE_ANNOTMEM_NORMAL("Trigger TEST0007");
    LANCE_ANNOTMEM_NORMAL("NOBLANK");
    char nom[300];
    char dossier[cLongCheminTotal];
    CALCUL_DIRECTORY_TOTAL(dossier);
    NumeroFicAnnot = 0;
    CALCUL_NOM_FICHIER_ANNOT(nom, sizeof nom);
    // The name follows the folder text directly, and the extension is added here since the record
    // holds none. Valid_Epa_1000 changes just its case, which matters on a case-sensitive file
    // system.
    EXPECT_EQ(std::string(nom), std::string(dossier) + "TEST0007.rec");
    Config.Valid_Epa_1000 = 1;
    CALCUL_NOM_FICHIER_ANNOT(nom, sizeof nom);
    EXPECT_EQ(std::string(nom), std::string(dossier) + "TEST0007.Rec");
    Config.Valid_Epa_1000 = 0;
    NumeroFicAnnot = 1;
    CALCUL_NOM_FICHIER_ANNOT(nom, sizeof nom);
    EXPECT_STREQ(nom, "");
    // The table holds two records, so index 7 is outside it and must give an empty name instead of
    // reading past the end.
    NumeroFicAnnot = 7;
    CALCUL_NOM_FICHIER_ANNOT(nom, sizeof nom);
    EXPECT_STREQ(nom, "") << "no such record";
}

}  // namespace
