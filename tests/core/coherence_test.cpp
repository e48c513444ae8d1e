// Set-up repair: fields clamped or replaced on an image saved, reloaded and repaired; input
// kinds by board kind; the factory image as bytes on disk; images of older versions upgraded.
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/board_tables.h"
#include "app/coherence.h"
#include "core/config_store.h"
#include "core/echelle_voie.h"
#include "core/options.h"
#include "ui/couleurs.h"
#include "platform/calllog.h"
#include "setup_fixture.h"
#include "support/boards.h"
#include "support/canned.h"

namespace {

using CoherenceTest = SetupTest;

enum Image { CONF, BASE };
enum Type { I8, U8, U16, U32, F32 };

// Names a field by image, byte offset and stored type rather than by member, so one table can mix
// fields of both structures and reach single array elements.
struct Champ {
    Image image;
    size_t offset;
    Type type;
};

// The offset is not checked against the size of the image; it has to come from offsetof or be
// computed within a member.
uint8_t* Adresse(const Champ& c) {
    uint8_t* base = c.image == CONF ? reinterpret_cast<uint8_t*>(&Config) : reinterpret_cast<uint8_t*>(&ConfBase);
    return base + c.offset;
}

// Values travel as double, which holds every 32-bit integer exactly and lets NaN and infinity
// through to a float field. An integer value must fit the field's type, as converting an
// out-of-range double is undefined. The wider types go through memcpy, so the offset need not be
// aligned.
void EcrireChamp(const Champ& c, double v) {
    uint8_t* p = Adresse(c);
    switch (c.type) {
    case I8: *reinterpret_cast<int8_t*>(p) = static_cast<int8_t>(v); break;
    case U8: *p = static_cast<uint8_t>(v); break;
    case U16: { uint16_t x = static_cast<uint16_t>(v); std::memcpy(p, &x, 2); break; }
    case U32: { uint32_t x = static_cast<uint32_t>(v); std::memcpy(p, &x, 4); break; }
    case F32: { float x = static_cast<float>(v); std::memcpy(p, &x, 4); break; }
    }
}

// The inverse of EcrireChamp: reads the field with its own width and sign, so a byte 0xFF gives -1
// as I8 and 255 as U8.
double LireChamp(const Champ& c) {
    const uint8_t* p = Adresse(c);
    switch (c.type) {
    case I8: return *reinterpret_cast<const int8_t*>(p);
    case U8: return *p;
    case U16: { uint16_t x; std::memcpy(&x, p, 2); return x; }
    case U32: { uint32_t x; std::memcpy(&x, p, 4); return x; }
    case F32: { float x; std::memcpy(&x, p, 4); return x; }
    }
    // Reached only for a type outside the enumeration; each listed one returns from the switch.
    return 0;
}

// These take whole members. An element inside an array is written as a Champ with its byte offset
// added, as the fourth shunt does with 3 * 4.
#define CONF_(m, t) Champ{CONF, offsetof(tConfig_7381_1, m), t}
#define BASE_(m, t) Champ{BASE, offsetof(tConfBase, m), t}

// Unmaps, forgets both images and loads them again from their files (with COHERENCE).
void Recharger() {
    LIBERER_CONF_MAP();
    // With both images zeroed, a value found after the reload can only come from the file or from
    // the repair.
    std::memset(&Config, 0, sizeof Config);
    std::memset(&ConfBase, 0, sizeof ConfBase);
    RECUP_CONF_TOTAL();
}

// Each row stores a value in the live image, saves it, reloads it and reads the same field again,
// so saving, loading and repair are checked together.
TEST_F(CoherenceTest, StoredValuesAreClampedOrReplacedWhenTheImageIsReloaded) {
    struct Cas {
        const char* quoi;
        Champ champ;
        double stocke;
        double attendu;
    };
    const double nan = std::nan("");
    // Two repairs are told apart here: some fields go to the nearest limit (120 becomes 100),
    // others fall back to a default even from above (60000 becomes 160, not 50000). 65541 is 65536
    // + 5, so a check of the low 16 bits alone would accept it. The coefficient limit reads
    // -999999986991104 because that is the float nearest to -1e15.
    const Cas cas[] = {
        {"TempsLumiere below its range", BASE_(TempsLumiere, I8), 0, 1},
        {"TempsLumiere above its range", BASE_(TempsLumiere, I8), 20, 15},
        {"DeclenTrigger negative in range", CONF_(DeclenTrigger, I8), -50, -50},
        {"DeclenTrigger above 100", CONF_(DeclenTrigger, I8), 120, 100},
        {"CptPapierExt below: default", CONF_(CptPapierExt, U16), 100, 160},
        {"CptPapierExt above: default, not the maximum", CONF_(CptPapierExt, U16), 60000, 160},
        {"CptPapierExt at its maximum", CONF_(CptPapierExt, U16), 50000, 50000},
        {"PreTriggerFile whose low 16 bits look valid", CONF_(PreTriggerFile, U32), 65541, 0},
        {"PosTriggerFile in range", CONF_(PosTriggerFile, U32), 3000, 3000},
        {"language past the 8 slots", BASE_(Langue, I8), 8, 1},
        {"negative language", BASE_(Langue, I8), -1, 1},
        {"last language", BASE_(Langue, I8), 7, 7},
        {"X channel not fitted (one six-channel board)", CONF_(EntreeX, U8), 6, 0},
        {"X channel 96 (the logic group)", CONF_(EntreeX, U8), 96, 95},
        {"X channel 200", CONF_(EntreeX, U8), 200, 0},
        {"X channel a function channel", CONF_(EntreeX, U8), 72, 72},
        {"scope trigger past the physical inputs", CONF_(VoieTriggerScope, U8), 9, 5},
        {"negative alarm kind", Champ{CONF, offsetof(tConfig_7381_1, Alarme) + 2, I8}, -5, 0},
        {"alarm kind above 99", Champ{CONF, offsetof(tConfig_7381_1, Alarme) + 2, I8}, 120, 0},
        {"alarm kind 3..99", Champ{CONF, offsetof(tConfig_7381_1, Alarme) + 2, I8}, 50, 3},
        {"NaN shunt", Champ{CONF, offsetof(tConfig_7381_1, Shunt_New) + 3 * 4, F32}, nan, 0.001},
        {"NaN low-pass frequency", CONF_(FiltrePasseBAS, F32), nan, 20.0},
        {"NaN high-pass frequency", CONF_(FiltrePasseHAUT, F32), nan, 50.0},
        {"infinite file length", CONF_(LongLimitFile, F32), INFINITY, 1.0},
        {"file length above 1000", CONF_(LongLimitFile, F32), 5000, 1000},
        {"NaN trigger level", CONF_(TrigEnt, F32), nan, 1.0},
        {"coefficient beyond 1e15", CONF_(CoeffFoncA, F32), -3e20, -999999986991104.0},
        {"function count above 24", CONF_(NombreFonctionsActives, I8), 30, 1},
        {"logic channels beyond the 16 fitted", Champ{CONF, offsetof(tConfig_7381_1, OnOffPap) + 18, I8}, 40, 16},
        {"FFT opacity 99", CONF_(OpaciteFFT, U8), 99, 100},
        {"trigger filter above 10 s", CONF_(NbFiltreTrigger, U32), 20000000, 10000000},
        {"SENT source of an external channel", CONF_(DefVoieFictive, I8), 4, 4},
        {"external source above SENT", CONF_(DefVoieFictive, I8), 5, 0},
        {"CAN source without a CAN board", CONF_(DefVoieFictive, I8), 3, 0},
        {"computation source without its option", CONF_(DefVoieFictive, I8), 2, 0},
        {"remote source", CONF_(DefVoieFictive, I8), 1, 1},
    };
    // Loads the factory set-up first, so that each row disturbs an otherwise valid image.
    RECUP_CONF_TOTAL();
    // The images are not reset between rows: a repaired value stays in place while the next rows
    // run.
    for (const Cas& c : cas) {
        EcrireChamp(c.champ, c.stocke);
        SAUVE_GLOBAL();
        Recharger();
        // Float fields are compared in single precision, since a limit such as 0.001 has no exact
        // float and would differ from its double.
        if (c.champ.type == F32)
            EXPECT_FLOAT_EQ(static_cast<float>(LireChamp(c.champ)), static_cast<float>(c.attendu)) << c.quoi;
        else
            EXPECT_EQ(LireChamp(c.champ), c.attendu) << c.quoi;
    }
}

TEST_F(CoherenceTest, NamesWindowsAndAnnotationTextsAreRepairedWhenReloaded) {
    RECUP_CONF_TOTAL();
    // An empty name becomes "File" in the full repair, whereas COHER_SUP_NOM by itself leaves an
    // empty name empty.
    std::memset(Config.NomFicAuto, 0, sizeof Config.NomFicAuto);
    std::memcpy(Config.NomFicZuDazi, "my file", 8);
    // Byte 23 set to 12 marks a name of the present generation; without the mark the name would be
    // replaced instead of having its blank changed.
    Config.NomFicZuDazi[23] = 12;
    // The window is repaired as a whole: Y 17 and opacity 3 are replaced along with the X of 0.
    // The third window, with 5, 6 and 7, must come back as it was.
    ConfBase.FormFFT = {0, 17, 3, {0}};
    ConfBase.FormValidite = {-4, 0, 9, {0}};
    ConfBase.FormEcran = {5, 6, 7, {0}};
    std::memset(Config.Tab_Annot[2].MessageAnnot, 'a', 120);
    // A non-zero byte just after the text, so that the 0 found later is known to be written by the
    // repair.
    Config.Tab_Annot[2].A = 0x55;
    Config.MessTitre[124] = 'Z';
    // Fills indices 0 to 26; the repair must end the name at 26 and leave the character at 25.
    std::memset(Config.NomVoie[4], 'n', 27);
    SAUVE_GLOBAL();
    Recharger();

    EXPECT_STREQ(Config.NomFicAuto, "File");
    EXPECT_EQ(Config.NomFicAuto[23], 12);
    EXPECT_STREQ(Config.NomFicZuDazi, "my_file");   // blanks of a file name become '_'
    EXPECT_EQ(ConfBase.FormFFT.X, 200);
    EXPECT_EQ(ConfBase.FormFFT.Y, 200);
    EXPECT_EQ(ConfBase.FormFFT.Opacite, 255);
    EXPECT_EQ(ConfBase.FormValidite.X, 200);
    EXPECT_EQ(ConfBase.FormEcran.X, 5);
    EXPECT_EQ(ConfBase.FormEcran.Opacite, 7);
    const tTypeAnnot_IHM& a = Config.Tab_Annot[2];
    EXPECT_EQ(a.MessageAnnot[119], 'a');   // a 120-character text is kept whole
    EXPECT_EQ(a.A, 0);                      // and ended by the byte after it
    EXPECT_EQ(Config.MessTitre[124], 0);
    EXPECT_EQ(Config.NomVoie[4][25], 'n');
    EXPECT_EQ(Config.NomVoie[4][26], 0);
}

TEST_F(CoherenceTest, FileNamesOfAnotherGenerationOrFolderCharacters) {
    struct Cas {
        const char* quoi;
        const char* nom;
        uint8_t marque;   // byte after the end of the name
        const char* attendu;
    };
    // Trailing blanks are dropped from a valid name. The mark decides only for a name that has
    // text: the empty one also has mark 0 but is not turned into X's.
    const Cas cas[] = {
        {"this generation", "data  ", 12, "data"},
        {"another generation", "old name", 0, "XXXXXXXX"},
        {"empty name stays empty", "", 0, ""},
        {"the trash folder's word", "Recycled", 12, "tecycled"},
    };
    for (const Cas& c : cas) {
        // The zeroed field supplies the terminator that the copy below leaves out.
        char champ[24] = {};
        std::memcpy(champ, c.nom, std::strlen(c.nom));
        champ[23] = static_cast<char>(c.marque);
        // The length of 22 keeps the mark at byte 23 outside the text being examined.
        COHER_SUP_NOM(champ, 22);
        EXPECT_STREQ(champ, c.attendu) << c.quoi;
        // The mark is written even where it was 0, so the next repair takes the name as a present
        // one and leaves it alone.
        EXPECT_EQ(champ[23], 12) << c.quoi;
    }
    EXPECT_EQ(COHER_CAR_DOS(':'), '_');
    EXPECT_EQ(COHER_CAR_DOS('a'), 'a');
    EXPECT_EQ(COHER_CAR_DOS_ANCIEN('-'), '_');
    // Characters are judged one by one, not by the high bit: 0x85 becomes a blank while 0xE9 is
    // kept.
    EXPECT_EQ(COHER_CARACTERE('\x85'), ' ');
    EXPECT_EQ(COHER_CARACTERE('\xE9'), '\xE9');
}

// Sets the input kind and probe wiring of channel 0 on a given board, repairs that channel alone
// and checks both fields. A kind the board cannot measure falls back to voltage in most rows, but
// some boards impose another: PWM for a resistance on the fast board, counters on the
// bus-interface board, Pt100 on board 8.
TEST_F(CoherenceTest, InputKindsFollowTheBoardKind) {
    struct Cas {
        const char* quoi;
        std::vector<int> cartes;
        char typeEntree;
        char pt100;
        char typeAttendu;
        char pt100Attendu;
    };
    const Cas cas[] = {
        {"fast board: resistance becomes PWM", {1}, cResistance, 0, cPWM, 0},
        {"fast board: no Pt100", {1}, cPT100, 0, cTension, 0},
        {"fast board keeps thermocouples", {1}, cThermocouple, 0, cThermocouple, 0},
        {"bus-interface board forces counters", {5}, cTension, 0, cCompteur, 0},
        {"gauge board: three-wire probe becomes four-wire", {3}, cPT100, 1, cPT100, 2},
        {"gauge board keeps PT1000", {3}, cPT1000, 0, cPT1000, 0},
        {"twelve-channel board: Pt200 needs its coefficients", {2}, cPT200, 0, cTension, 0},
        {"twelve-channel board: no frequency", {2}, cFrequence, 0, cTension, 0},
        {"1000 V board: no thermocouple", {4}, cThermocouple, 0, cTension, 0},
        {"Pt100 board of another model forces Pt100", {8}, cTension, 0, cPT100, 0},
        {"kind out of the table", {1}, 40, 0, cTension, 0},
    };
    for (const Cas& c : cas) {
        if (c.cartes.size() == 1) SetBoards({c.cartes[0]});
        Config.TypeEntree[0] = c.typeEntree;
        Config.PT100_123[0] = c.pt100;
        COHER_ENTREE(0);
        EXPECT_EQ(Config.TypeEntree[0], c.typeAttendu) << c.quoi;
        EXPECT_EQ(Config.PT100_123[0], c.pt100Attendu) << c.quoi;
    }
    // The counter threshold depends on the board as well: 500 is cut to 100 on board 2 and kept on
    // board 1.
    SetBoards({2});
    Config.TrigCompteur[0] = 500;
    COHER_ENTREE(0);
    EXPECT_EQ(Config.TrigCompteur[0], 100);
    SetBoards({1});
    Config.TrigCompteur[0] = 500;
    COHER_ENTREE(0);
    EXPECT_EQ(Config.TrigCompteur[0], 500);
    Config.TypeFonction[0] = cACapteurLog;
    // The table above shows that this board accepts a thermocouple, so the change to voltage comes
    // from the logarithmic sensor rule.
    Config.TypeEntree[0] = cThermocouple;
    COHER_ENTREE(0);
    EXPECT_EQ(Config.TypeEntree[0], cTension);   // a logarithmic sensor is a voltage input
}

TEST_F(CoherenceTest, GraticuleBandsStayInsideThePaperAndApart) {
    tReticEcran_7381_1 g = {};
    g.NombreDEcran = 3;
    // Band 1 starts at 3000, inside band 0, so band 0 gives way and ends at 3000. Band 1 is only 2
    // high and grows to 5, ending at 3005. Band 2 is cut from 65000 to the paper's 10000.
    g.PosEcranMin[0] = 0;     g.PosEcranMax[0] = 4000;
    g.PosEcranMin[1] = 3000;  g.PosEcranMax[1] = 3002;   // overlaps band 0 and is too thin
    g.PosEcranMin[2] = 9000;  g.PosEcranMax[2] = 65000;  // beyond the paper
    // Band numbers count from 1: 7 is above the three bands and becomes 3, while channel 6, left
    // at 0, becomes 1.
    g.VoieSpecEcran[5] = 7;
    g.NombreDivision[1] = 40;
    COHER_RETIC_(&g);
    EXPECT_EQ(g.PosEcranMax[0], 3000);
    EXPECT_EQ(g.PosEcranMin[1], 3000);
    EXPECT_EQ(g.PosEcranMax[1], 3005);
    EXPECT_EQ(g.PosEcranMax[2], 10000);
    EXPECT_EQ(g.VoieSpecEcran[5], 3);
    EXPECT_EQ(g.VoieSpecEcran[6], 1);
    EXPECT_EQ(g.NombreDivision[1], 20);
    // The limit is the number of inputs of the fitted board, six here, so 50 becomes 6.
    g.NombreDEcran = 50;   // more bands than six inputs can fill
    COHER_RETIC_(&g);
    EXPECT_EQ(g.NombreDEcran, 6);
    EXPECT_GE(CallCount("CALCUL_RETICULE"), 2);
}

// The factory set-up as written to a fresh root by the loader.
TEST_F(CoherenceTest, FactoryImageBytesOnDisk) {
    // The root has no set-up file yet, so this load produces the factory values, which are then
    // saved.
    RECUP_CONF_TOTAL();
    SAUVE_GLOBAL();
    const std::vector<uint8_t> f = StoreTest::Lire(M_Config);
    ASSERT_EQ(f.size(), 17000u);
    struct Octets {
        const char* quoi;
        size_t offset;
        std::vector<uint8_t> valeur;
    };
    // Offsets are plain numbers on purpose of the check: with offsetof, a shifted member would
    // move the expected place along with the structure and go unnoticed. Multi-byte values are
    // little-endian. Channel 72 is bit 8 of the third 32-bit word (72 = 2 * 32 + 8), hence byte 1
    // after an offset of 8.
    std::vector<Octets> attendus = {
        {"TypeCnf", 0, {33, 0}},
        {"VersCnf", 2, {6}},
        {"VitessePrinc 5 mm/s", 10480, {12, 0, 0, 0}},
        {"EchantREC", 10492, {17, 0, 0, 0}},
        {"DeclenTrigger", 10501, {20}},
        {"CptPapierExt", 12556, {160, 0}},
        {"NbFiltreTrigger", 13424, {100, 0, 0, 0}},
        {"NomFicZuDazi", 16290, {'S', 'e', 'c', 'o', 'n', 'd', '_', 'F', 'i', 'l', 'e', '_', 0}},
        {"NomFicZuDazi mark", 16313, {12}},
        {"NomFicAuto", 16314, {'F', 'i', 'l', 'e', '_', 'R', 'e', 'c', 'o', 'r', 'd', '_', 0}},
        {"NomFicAuto mark", 16337, {12}},
        {"NombreFonctionsActives", 16214, {1}},
        {"OnOffPap channel 0", 76, {1, 0, 0, 0}},
        {"OnOffPap channel 72", 76 + 8, {0, 1, 0, 0}},
        {"NomVoie[0]", 5480, {'V', 'o', 'i', 'e', ' ', 'A', ' ', '1', ' '}},
        {"NomVoie[0] end", 5480 + 26, {0}},
    };
    // Annotation records are 124 bytes apart, with heights 15, 30, 45, 60 and 75.
    for (int i = 0; i < 5; ++i)
        attendus.push_back({"annotation height", 13756 + 124 * static_cast<size_t>(i),
                            {static_cast<uint8_t>(15 * (i + 1))}});
    for (const Octets& o : attendus) {
        std::vector<uint8_t> lu(f.begin() + o.offset, f.begin() + o.offset + o.valeur.size());
        EXPECT_EQ(lu, o.valeur) << o.quoi << " at " << o.offset;
    }
    const std::vector<uint8_t> base = StoreTest::Lire(M_ConfBase);
    ASSERT_EQ(base.size(), 1140u);
    EXPECT_EQ(std::vector<uint8_t>(base.begin() + 1076, base.begin() + 1081),
              (std::vector<uint8_t>{40, 0, 0, 0, 255}));

    // The independent layout check reads the same values from the file.
    const std::string commande = std::string("/usr/bin/python3 " VKR_SOURCE_DIR "/tests/tools/check_cnf.py ") +
                                 host(M_Config) + " --factory > /dev/null";
    // The result is 0 only if the shell could run the script and the script itself ended with 0,
    // so a missing interpreter fails here too.
    EXPECT_EQ(std::system(commande.c_str()), 0) << commande;

    // Side effects of the reset: scripts removed, engines stopped, recording folder made.
    EXPECT_TRUE(JournalHas("file", "rm /root/vkr7395/scripts.sc"));
    EXPECT_EQ(CallCount("quit_moteur_script"), 24);
    EXPECT_TRUE(HostFileExists(host("/var/ftp/HD/FolderREC")));
    EXPECT_STREQ(Config.DirectoryRECTempsReel, "/FolderREC/");
    EXPECT_STREQ(ConfBase.DirectoryREC, "/FolderREC/");
}

// Images of older versions: the four names from their older places, the file length from its
// 16-bit field, the file trigger positions, and the older power-analysis block.
TEST_F(CoherenceTest, OlderImagesAreUpgradedAndCurrentOnesKeepTheirFields) {
    // Builds a blank set-up file with just its type (33 at byte 0) and its version (byte 2), the
    // two places also checked in the factory image.
    auto image = [](char vers) {
        std::vector<uint8_t> f(17000, 0);
        f[0] = 33;
        f[2] = static_cast<uint8_t>(vers);
        return f;
    };
    // Copies the characters without a terminator; the zeros already in the image end the text.
    auto ecrireTexte = [](std::vector<uint8_t>& f, size_t at, const char* s) {
        std::memcpy(&f[at], s, std::strlen(s));
    };
    std::vector<uint8_t> v0 = image(0);
    ecrireTexte(v0, 10451, "suivante");
    ecrireTexte(v0, 12535, "logo");
    ecrireTexte(v0, 13429, "second");
    ecrireTexte(v0, 12549, "auto");
    ecrireTexte(v0, offsetof(tConfig_7381_1, DirectoryBMP), "/");
    WriteHostFile(host("/var/ftp/HD/logo.bmp"), "BM");   // the logo is kept only when it exists
    const uint16_t ancienneLongueur = 250;
    // The older length is a 16-bit integer at 10470 and must come back as the float 250.0 in
    // LongLimitFile.
    std::memcpy(&v0[10470], &ancienneLongueur, 2);
    // The older power-analysis block starts at the same place as the present C block but has its
    // own layout, so offsets inside it come from tConfigEPA_ancien.
    const size_t epa = offsetof(tConfig_7381_1, C);
    v0[epa + offsetof(tConfigEPA_ancien, TransfoV)] = 1;
    const float rapport = 100.0f;
    std::memcpy(&v0[epa + offsetof(tConfigEPA_ancien, RapportTension)], &rapport, 4);
    v0[epa + offsetof(tConfigEPA_ancien, OnOffEPA)] = 0x08;   // parameter 3
    const int32_t etoile = 0x00123456;
    std::memcpy(&v0[epa + offsetof(tConfigEPA_ancien, AncienCoulVoieEtoile)], &etoile, 4);
    // The colours of the older block's 24 parameter slots.
    for (int32_t p = 0; p < 24; ++p) {
      // Gives each slot its own value, 0x010101 for slot 0 up to 0x181818 for slot 23, so a colour
      // copied to the wrong slot shows.
      const int32_t couleur = 0x00010101 * (p + 1);
      std::memcpy(&v0[epa + offsetof(tConfigEPA_ancien, CouleurParam) + 4 * p], &couleur, 4);
    }
    Ecrire(M_Config, v0);
    RECUP_CONF_TOTAL();
    EXPECT_EQ(Config.VersCnf, 6);
    EXPECT_STREQ(Config.NomConfigSuiv, "suivante");
    EXPECT_STREQ(Config.NomFichierBMP, "logo");
    EXPECT_STREQ(Config.NomFicZuDazi, "second");
    EXPECT_STREQ(Config.NomFicAuto, "auto");   // kept: its byte 23 is 12
    EXPECT_FLOAT_EQ(Config.LongLimitFile, 250.0f);
    // Nothing was written for the trigger positions, so these tens come from the upgrade.
    EXPECT_EQ(Config.PreTriggerFile, 10u);
    EXPECT_EQ(Config.PosTriggerFile, 10u);
    // The older block holds one transformer flag, one ratio and one star colour; the upgrade
    // copies them to all four groups, the colours being six entries apart.
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(Config.C1.TransfoV[r], 1) << r;
        EXPECT_FLOAT_EQ(Config.C1.RapportTension[r], 100.0f) << r;
        EXPECT_EQ(Config.CoulVoieEtoile[6 * r], 0x00123456) << r;
    }
    EXPECT_EQ(Config.OnOffEPA.A[0], 0x08u);
    // Slots 0 and 23 are the ends of the older table. Slot 24 did not exist there and takes its
    // default colour, InitColor[8] since 24 % 16 is 8.
    for (int p : {0, 23}) EXPECT_EQ(Config.CouleurParam[p], 0x00010101 * (p + 1)) << p;
    EXPECT_EQ(Config.CouleurParam[24], static_cast<int32_t>(InitColor[24 % 16]));
    EXPECT_EQ(Config.C.ZoomEPAMax[60], 10000);
    EXPECT_EQ(Config.C.TrigEPAMin[0], 2500);

    // Drops the first image and its file state so that the second part loads its own file from the
    // start.
    ResetStore();
    std::vector<uint8_t> v6 = image(6);
    ecrireTexte(v6, offsetof(tConfig_7381_1, NomFicAuto), "current");
    // Without this mark the name would count as one of another generation and be replaced.
    v6[offsetof(tConfig_7381_1, NomFicAuto) + 23] = 12;
    const uint32_t pre = 25;
    std::memcpy(&v6[offsetof(tConfig_7381_1, PreTriggerFile)], &pre, 4);
    const float longueur = 3.5f;
    std::memcpy(&v6[offsetof(tConfig_7381_1, LongLimitFile)], &longueur, 4);
    // The older places are filled too, with 250 and "auto": if the upgrade ran on a version 6
    // image, they would overwrite 3.5 and "current".
    std::memcpy(&v6[10470], &ancienneLongueur, 2);
    ecrireTexte(v6, 12549, "auto");
    // Written at its place in the present layout; it survives only if the block is not converted
    // as an older one.
    const uint16_t zoom = 1234;
    std::memcpy(&v6[offsetof(tConfig_7381_1, C) + offsetof(tConfigEPA_7381_1, ZoomEPAMax)], &zoom, 2);
    Ecrire(M_Config, v6);
    RECUP_CONF_TOTAL();
    EXPECT_STREQ(Config.NomFicAuto, "current");
    EXPECT_EQ(Config.PreTriggerFile, 25u);
    EXPECT_FLOAT_EQ(Config.LongLimitFile, 3.5f);
    EXPECT_EQ(Config.C.ZoomEPAMax[0], 1234);
}

TEST_F(CoherenceTest, ModelNameAndVersionTextAreForced) {
    std::strcpy(TexteNomAppareil, "VKR7395");
    // The serial number is padded to five digits in the name: 42 gives 00042.
    ConfApp.NumSerieAppareil = 42;
    RECUP_CONF_TOTAL();
    EXPECT_STREQ(Config.NomAppareil, "VKR7395_00042");
    // The board list follows the fitted hardware: kind 1 in the first slot and 0 in the empty
    // second one.
    EXPECT_EQ(Config.TypeDeCarte[0], 1);
    EXPECT_EQ(Config.TypeDeCarte[1], 0);
    EXPECT_STREQ(Config.VersionAppareil, "1.0");
}

TEST_F(CoherenceTest, DateOfADateWaitInThePastMovesOneHourAhead) {
    Config.TrigDepart.Type = 2;
    Config.TrigDepart.Attente = 1;
    // The fields run seconds, minutes, hours, day, month from 0 and years since 2000.
    Config.TrigDepart.Date = {30, 45, 9, 1, 0, 20, 0};   // 2020-01-01 09:45:30
    Config.TrigArret.Type = 2;
    Config.TrigArret.Attente = 0;                          // a delay, not a date
    Config.TrigArret.Date = {5, 0, 0, 1, 0, 20, 0};
    COHERENCE();
    const tDate& d = Config.TrigDepart.Date;
    struct tm attendu = {};
    // The clock value is in microseconds, so it is divided down to seconds before the hour is
    // added.
    const time_t t = static_cast<time_t>(kMaintenant / 1000000 + 3600);
    localtime_r(&t, &attendu);
    // tm_year counts from 1900 and Annee from 2000, hence the 100. Day, month and year are
    // compared too because the added hour can pass midnight.
    EXPECT_EQ(d.Annee, attendu.tm_year - 100);
    EXPECT_EQ(d.Mois, attendu.tm_mon);
    EXPECT_EQ(d.Jour, attendu.tm_mday);
    EXPECT_EQ(d.Heure, attendu.tm_hour);
    // Minutes and seconds are cleared after the hour is added: at 10:13 the new date would be
    // 11:00, which is less than an hour away.
    EXPECT_EQ(d.Minute, 0);
    EXPECT_EQ(d.Seconde, 0);
    // The same kind of past date is left untouched when the wait is a delay.
    EXPECT_EQ(Config.TrigArret.Date.Seconde, 5);
}

}  // namespace
