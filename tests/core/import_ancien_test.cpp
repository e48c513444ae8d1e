// Older models' set-ups converted in process with a full recorder (72 inputs, the printer's
// paper geometry): renumbered channel fields, graticules, the VKR7398 special conversions, and
// the pieces of the conversions as tables. The layouts themselves are checked against an
// independent Python writer in check_import_ancien.py.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/board_tables.h"
#include "core/config_store.h"
#include "core/import_ancien.h"
#include "core/onoff.h"
#include "core/type.h"
#include "paper/services.h"
#include "setup_fixture.h"
#include "storage/lecture_rec.h"

namespace {

// Fixture for imports that go into the global Config. An import also overwrites AncienAppareil
// with the image's variant letter (the first test checks for 'D'), so SetUp keeps the value found
// and TearDown puts it back before the base class cleans up. A test then builds a zeroed old
// image, fills in a few members, passes it to Importer and reads the converted values from Config.
class ImportAncienTest : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        RECUP_CONF_TOTAL();
        // Set after RECUP_CONF_TOTAL, so the full recorder's 72 inputs stand whatever that call
        // loads. New function channels are numbered from 72 in these tests, right after the
        // inputs.
        Entree_Maximum = 72;
        ancienAppareil_ = AncienAppareil;
    }
    void TearDown() override {
        AncienAppareil = ancienAppareil_;
        SetupTest::TearDown();
    }

    // Lists the channels of a set in ascending order, so a result can be compared with a literal
    // vector. A set is four words of 32 bits: channel 72 is word 72 / 32 = 2, bit 72 % 32 = 8. All
    // 128 bits are scanned, so a stray member beyond the expected channels fails the comparison
    // too.
    static std::vector<int> Membres(const tOn_Off_7381_1& set) {
        std::vector<int> m;
        for (int ch = 0; ch < 128; ++ch)
            if ((set.A[ch / 32] >> (ch % 32)) & 1u) m.push_back(ch);
        return m;
    }

private:
    char ancienAppareil_ = 0;
};

// Builds a VKR7398 image that is zero except for its version and variant letter. The letter
// matters to the results: it selects the colour layout and the graticule factor.
std::unique_ptr<tConfig_VKR7398> Image7398(char vers, char variant) {
    std::unique_ptr<tConfig_VKR7398> a(new tConfig_VKR7398);
    std::memset(a.get(), 0, sizeof *a);
    a->VersCnf = vers;
    a->QuelEstLAppareil = variant;
    return a;
}

// Zeroed VKR592 image of type 50, the type these tests import. CONVERT_VKR592 refuses an image
// starting with 51.
std::unique_ptr<tConfigVKR592> Image592() {
    std::unique_ptr<tConfigVKR592> a(new tConfigVKR592);
    std::memset(a.get(), 0, sizeof *a);
    a->TypeCnf = 50;
    return a;
}

// Passes the structure's raw bytes and exact size to the import, which returns 0 for an accepted
// image. The argument must be the dereferenced image: a unique_ptr would also compile, but its own
// few bytes would be sent.
template <typename T>
int Importer(const T& image) {
    return RECUP_FICHIER_MEM(reinterpret_cast<const uint8_t*>(&image), sizeof image);
}

TEST_F(ImportAncienTest, Vkr7398ChannelFieldsAreRenumberedAndItsSingleFieldsAssembled) {
    auto a = Image7398(18, 'D');
    // VKR7398 sets use words of 16 bits, so C starts at channel 32 and bits 3 and 4 are 35 and 36.
    // Inputs up to 35 keep their number, while 36..41 become 72..77, hence the expected {35, 72}.
    a->OnOffPap.C = (1u << 3) | (1u << 4);   // channels 35 and 36
    a->OnOffLCD.A = 1u << 2;
    a->ValiditeFonction = 1;
    // The old image holds this count once, outside its sets; the import has to copy it into the
    // converted set.
    a->Nb_Voie_logique = 4;
    // A height, not a channel: it is multiplied by the paper ratio of 40, so 3 becomes 120.
    a->HautVoieLogique = 3;
    a->EntreeX = 37;                     // function channel 1 -> 73
    a->VoieTriggerScope = 50;            // no such channel: 0
    a->Param_Math[0].N_Voie = 36;
    a->Param_Math[0].Fct_Math = 2;
    // The start trigger is spread over separate members in the old image (type, wait flag,
    // trigger, time, date, speed) and gathered into the single Config.TrigDepart.
    a->TrigDepart = 3;
    a->TrigDepAttente = 1;
    a->TrigDepTrigger.VoieTrigger = 41;
    a->TrigDepTrigger.TrigComplexe[0].C = 1u << 4;
    a->TrigHeureDepart = {13, 14, 15, 0};
    // The old date has the month first: {6, 21, 24} is read as day 21, month 6, year 24.
    a->TrigDateDepart = {6, 21, 24, 0};
    // 12 + 10 gives code 22, expected as c10msec; the scope's 15 gives 25, expected as c100msec.
    a->PenteTemps = 12;                  // speed codes are the byte + 10
    a->BaseDeTempsScope = 15;
    a->LongLimitFile = 500;
    a->Alarme.TypeAlarme[3] = 1;
    // Set to 1 before the import so that finding 1 afterwards shows these two entries were not
    // cleared. With 0 here, a wiped entry could not be told from an untouched one.
    Config.Alarme.TypeAlarme[4] = 1;
    Config.Alarme.TypeAlarme[5] = 1;

    ASSERT_EQ(Importer(*a), 0);
    EXPECT_EQ(Membres(Config.OnOffPap), (std::vector<int>{35, 72}));
    EXPECT_EQ(Config.OnOffPap.Nb_Voie_logique, 4);
    // The old model has one screen set; its channels are copied to each of the four new ones.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Membres(Config.OnOffLCD[k]), std::vector<int>{2}) << k;
    EXPECT_EQ(Config.HautVoieLogique, 120);
    EXPECT_EQ(Config.EntreeX, 73);
    EXPECT_EQ(Config.VoieTriggerScope, 0);
    EXPECT_EQ(Config.Param_Math[0].N_Voie, 72);
    EXPECT_EQ(Config.TrigDepart.Type, 3);
    EXPECT_EQ(Config.TrigDepart.Attente, 1);
    EXPECT_EQ(Config.TrigDepart.Trigger.VoieTrigger, 77);
    EXPECT_EQ(Membres(Config.TrigDepart.Trigger.TrigComplexe[0]), std::vector<int>{72});
    EXPECT_EQ(Config.TrigDepart.Date.Heure, 13);
    EXPECT_EQ(Config.TrigDepart.Date.Minute, 14);
    EXPECT_EQ(Config.TrigDepart.Date.Seconde, 15);
    EXPECT_EQ(Config.TrigDepart.Date.Jour, 21);
    EXPECT_EQ(Config.TrigDepart.Date.Mois, 6);
    EXPECT_EQ(Config.TrigDepart.Date.Annee, 24);
    EXPECT_EQ(Config.TrigDepart.PenteTemps, c10msec);
    EXPECT_EQ(Config.BaseDeTempsScope, c100msec);
    EXPECT_FLOAT_EQ(Config.LongLimitFile, 500.0f);
    EXPECT_EQ(Config.Alarme.TypeAlarme[3], 1);
    // Alarms 5 and 6 are not in the old layout.
    EXPECT_EQ(Config.Alarme.TypeAlarme[4], 1);
    EXPECT_EQ(Config.Alarme.TypeAlarme[5], 1);
    EXPECT_EQ(AncienAppareil, 'D');
}

// Calls TRANSFERT_RETIC directly on local structures, so no image or Config is involved. Positions
// are multiplied by the variant's factor: for 'H', 10 becomes 1000 and 20 becomes 2000, and old
// slot 36 moves to 72.
TEST_F(ImportAncienTest, Vkr7398GraticuleScalesByTheVariantIntoTheNewSlots) {
    struct Cas {
        char variant;
        uint16_t facteur;   // paper ratio 40
    };
    for (const Cas& c : {Cas{'D', 50}, Cas{'H', 100}, Cas{'E', 40}}) {
        tReticEcran_7381_1 g;
        std::memset(&g, 0, sizeof g);
        // Starts non-zero so that the 0 expected later proves the transfer writes this member
        // instead of leaving it.
        g.NombreDivision[72] = 5;
        tReticEcran_VKR7398 a;
        std::memset(&a, 0, sizeof a);
        a.NombreDEcran = 2;
        a.PosEcranMin[36] = 10;
        a.PosEcranMax[36] = 20;
        a.VoieSpecEcran[36] = 1;
        // With factor 100 this gives 25500, which shows that the product is kept in more than a
        // byte.
        a.PosEcranMax[1] = 255;
        TRANSFERT_RETIC(&g, a, c.variant);
        EXPECT_EQ(g.NombreDEcran, 2) << c.variant;
        EXPECT_EQ(g.PosEcranMin[72], 10 * c.facteur) << c.variant;
        EXPECT_EQ(g.PosEcranMax[72], 20 * c.facteur) << c.variant;
        EXPECT_EQ(g.VoieSpecEcran[72], 1) << c.variant;
        EXPECT_EQ(g.NombreDivision[72], 0) << c.variant;
        EXPECT_EQ(g.PosEcranMax[1], 255 * c.facteur) << c.variant;
        EXPECT_EQ(g.PosEcranMin[36], 0) << c.variant;   // old slot 36 is not a new one
    }
}

TEST_F(ImportAncienTest, Vkr592ChannelFieldsGraticuleAndFilters) {
    auto a = Image592();
    // VKR592 sets use 32-bit words: word 6 starts at channel 192, so bit 18 is channel 210. The
    // new number is 210 - 204 + 72 = 78.
    a->OnOffLCD[2].A[6] = 1u << (210 - 192);   // channel 210 -> 78
    a->OnOffLCD[2].A[0] = 1u << 7;
    a->OnOffLCD[2].ValiditeFonction = 1;
    // 210 exceeds a signed char and is stored as -46 where char is signed, so the conversion must
    // read the byte as unsigned to arrive at 78.
    a->FXY_CHX[0] = static_cast<char>(210);
    a->FXY_CHY[0] = 100;                       // dropped: 0
    a->RangVoie[210] = 42.0f;
    std::strcpy(a->NomVoie[210], "Calcul");
    // Non-zero filter codes move up by one here, 3 becoming 4, whereas 0 means no change to the
    // current filter.
    a->TabFiltre[1] = 3;
    Config.TabFiltre[0] = 2;                   // an old filter 0 keeps the current one
    a->C.NumVoieFFT = 100;                     // dropped: 0
    // Given a valid channel first, so the expected 0 shows that a dropped channel overwrites the
    // current one, unlike filter 0 above.
    Config.C.NumVoieFFT = 3;
    // Each graticule in the image carries its own version number. The one marked 25 is taken over
    // with its positions unscaled (300 stays 300); the one marked 24 is replaced by the default.
    a->C.ConfReticEPA.VersVKR592 = 24;
    a->ReticEcran.VersVKR592 = 25;
    a->ReticEcran.NombreDEcran = 2;
    a->ReticEcran.PosEcranMin[1] = 300;
    a->ReticEcran.PosEcranMax[1] = 900;
    a->ReticEcran.NombreDivision[1] = 4;
    a->ReticEcran.VoieSpecEcran[210] = 1;
    a->TrigDepart.Trigger.VoieTrigger = 227;   // last function channel -> 95
    a->TrigDepart.Trigger.VoieTriggerSimple = 228;   // dropped
    a->ModeVisuLCD = 2;
    // The fraction is cut, not rounded: 2500.9 becomes 2500.
    a->ResisPT100_New[4] = 2500.9f;

    ASSERT_EQ(Importer(*a), 0);
    EXPECT_EQ(Membres(Config.OnOffLCD[2]), (std::vector<int>{7, 78}));
    EXPECT_EQ(Config.FXY_CHX[0], 78);
    EXPECT_EQ(Config.FXY_CHY[0], 0);
    EXPECT_FLOAT_EQ(Config.RangVoie[78], 42.0f);
    // The new name is padded with spaces, so a space follows the six letters where the old text
    // ended.
    EXPECT_EQ(std::string(Config.NomVoie[78]).substr(0, 7), "Calcul ");
    EXPECT_EQ(Config.TabFiltre[0], 2);
    EXPECT_EQ(Config.TabFiltre[1], 4);
    EXPECT_EQ(Config.C.NumVoieFFT, 0);
    EXPECT_EQ(Config.ReticEcran.NombreDEcran, 2);
    EXPECT_EQ(Config.ReticEcran.PosEcranMin[1], 300);
    EXPECT_EQ(Config.ReticEcran.PosEcranMax[1], 900);
    EXPECT_EQ(Config.ReticEcran.NombreDivision[1], 4);
    EXPECT_EQ(Config.ReticEcran.VoieSpecEcran[78], 1);
    EXPECT_EQ(Config.C.ConfReticEPA.NombreDEcran, 1);   // version 24: default graticule
    EXPECT_EQ(Config.TrigDepart.Trigger.VoieTrigger, 95);
    EXPECT_EQ(Config.TrigDepart.Trigger.VoieTriggerSimple, 0);
    EXPECT_EQ(Config.ModeVisuLCD, cVisuTexte);
    EXPECT_EQ(Config.ResisPT100_New[4], 2500);
}

// Members both layouts hold, each layout's conversion applied: colours (as they are, or the
// VKR7398 16-bit colours of the variant), speed codes (as they are, or the byte + 10), channel
// sets, alarm and mixed-trigger records and per-channel members (renumbered).
TEST_F(ImportAncienTest, SharedMembersGoThroughEachLayoutsConversions) {
    // The rows below are initialised by position, so a member added or moved here must be added or
    // moved in both rows.
    struct Cas {
        const char* modele;
        std::function<int()> importer;   // fills the image's shared members, imports it
        int32_t fond, reticule, curseur, gabarit, couleurVoie, couleurLogique;
        int voie;          // new number of the channel given a colour and an annotation
        int logique;       // logic input given a colour
        tTemps temps;      // every speed code
        int alarme;        // alarm given a trigger, and the new number of its channel
        int voieAlarme;
        int voieGabarit;   // new number of the template set's channel, its logic count
        int logiquesGabarit;
        int voieFicPlus;
    };
    const Cas cas[] = {
        {"VKR7398 'H' (5-5-5 colours; channels 36..41 -> 72..77)",
         [] {
             auto v = Image7398(18, 'H');
             v->CoulFondLCD = 0x7FFF;
             v->CoulReticule = 0x0020;
             // Full intensity stays full: the five-bit value 31 becomes 255, not the 248 a plain
             // shift by three would give. The green 1 of 0x0020 becomes 8.
             v->CoulCurseur = 0x001F;
             v->CouleurGabarit = 0x7C00;
             v->CouleurVoie[36] = 0x0020;
             v->PosAnnotation[36] = 7;
             v->CouleurVoieLogique[15] = 0x001F;
             // 18 + 10 gives code 28, expected as c1sec. The VKR592 row stores c1sec itself
             // because its codes are not shifted.
             v->VitesseText = v->EchantREC = v->TempsIntegrationDerive = v->EchanFicPlus = 18;
             v->OnOffGabarit.C = 1u << 4;   // channel 36
             v->OnOffFicPlus.A = 1u << 1;
             v->Nb_Voie_logique = 4;
             v->Alarme.TypeAlarme[1] = 1;
             v->Alarme.TrigAlarme[1].VoieTrigger = 37;
             v->TrigMixteTrigger.TrigComplexe[0].C = 1u << 4;
             return Importer(*v);
         },
         0xFFFFFF, 0x000800, 0x0000FF, 0xFF0000, 0x000800, 0x0000FF, 72, 15, c1sec, 1, 73, 72, 4, 1},
        {"VKR592 (channels 204..227 -> 72..95)",
         [] {
             auto a = Image592();
             a->CoulFondLCD = 0x123456;
             a->CoulReticule = 0x010203;
             a->CoulCurseur = 0x0000FF;
             a->CouleurGabarit = 0x00FF00;
             a->CouleurVoie[210] = 0xABCDEF;
             a->Pos_Annotation[210] = 7;
             a->CouleurVoieLogique[31] = 0x040506;
             a->VitesseText = a->EchantREC = a->TempsIntegrationDerive = a->EchanFicPlus = c1sec;
             a->OnOffGabarit.A[6] = 1u << (210 - 192);
             a->OnOffGabarit.Nb_Voie_logique = 6;
             a->OnOffFicPlus.A[0] = 1u << 3;
             // Index 5 is an alarm the VKR7398 layout does not have; here it is carried over with
             // its option.
             a->Alarme.TypeAlarme[5] = 1;
             a->Alarme.TrigAlarme[5].VoieTrigger = 210;
             a->Alarme.Option[5] = 1;
             a->TrigMixteTrigger.TrigComplexe[0].A[6] = 1u << 12;   // channel 204
             return Importer(*a);
         },
         0x123456, 0x010203, 0x0000FF, 0x00FF00, 0xABCDEF, 0x040506, 78, 31, c1sec, 5, 78, 78, 6, 3},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.modele);
        // Repeated for each row because both expect some of the same values, such as c1sec and the
        // set {72}; a value left by the first row could otherwise satisfy the second.
        RECUP_CONF_TOTAL();
        ASSERT_EQ(c.importer(), 0);
        EXPECT_EQ(Config.CoulFondLCD, c.fond);
        EXPECT_EQ(Config.CoulReticule, c.reticule);
        EXPECT_EQ(Config.CoulCurseur, c.curseur);
        EXPECT_EQ(Config.CouleurGabarit, c.gabarit);
        EXPECT_EQ(Config.CouleurVoie[c.voie], c.couleurVoie);
        EXPECT_EQ(Config.Pos_Annotation[c.voie], 7);
        EXPECT_EQ(Config.CouleurVoieLogique[c.logique], c.couleurLogique);
        for (tTemps t : {Config.VitesseText, Config.EchantREC, Config.TempsIntegrationDerive, Config.EchanFicPlus})
            EXPECT_EQ(t, c.temps);
        EXPECT_EQ(Membres(Config.OnOffGabarit), std::vector<int>{c.voieGabarit});
        EXPECT_EQ(Config.OnOffGabarit.Nb_Voie_logique, c.logiquesGabarit);
        EXPECT_EQ(Membres(Config.OnOffFicPlus), std::vector<int>{c.voieFicPlus});
        EXPECT_EQ(Config.Alarme.TypeAlarme[c.alarme], 1);
        EXPECT_EQ(Config.Alarme.TrigAlarme[c.alarme].VoieTrigger, c.voieAlarme);
        EXPECT_EQ(Membres(Config.TrigMixteTrigger.TrigComplexe[0]), std::vector<int>{72});
    }
    // Read after the loop, so it depends on the VKR592 row being the last one imported.
    EXPECT_EQ(Config.Alarme.Option[5], 1);   // the VKR592 image's alarm options
}

TEST_F(ImportAncienTest, UnrecognisedImagesLeaveTheSetUpAsItWas) {
    // Byte copy of the whole Config, so that a change to any member, not just a chosen few, is
    // caught by the comparison below.
    const std::vector<uint8_t> avant(reinterpret_cast<uint8_t*>(&Config),
                                     reinterpret_cast<uint8_t*>(&Config) + sizeof Config);
    // The converters receive only a pointer, so the buffer itself must be long enough. The first
    // byte decides: 13 and 20 are refused by both, and 51 by the VKR592 one.
    std::vector<uint8_t> image(LONGUEUR_CNF_VKR592, 0);
    for (int premier : {13, 20}) {
        image[0] = static_cast<uint8_t>(premier);
        EXPECT_FALSE(CONVERT_VKR7398(image.data())) << premier;
        EXPECT_FALSE(CONVERT_VKR592(image.data())) << premier;
    }
    image[0] = 51;
    EXPECT_FALSE(CONVERT_VKR592(image.data()));
    EXPECT_EQ(std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&Config),
                                   reinterpret_cast<uint8_t*>(&Config) + sizeof Config),
              avant);

    // The follow-on set-up of a rearm names a file of no known kind: nothing changes.
    std::strcpy(Config.DirectoryConfigSuiv, "/");
    std::strcpy(Config.NomConfigSuiv, "suite");
    // Saved before the reference copy is read, so the stored set-up already holds the follow-on
    // name and any later difference comes from the rearm.
    SAUVE_GLOBAL();
    const std::vector<uint8_t> config = Lire(M_Config);
    // The file has the length of a VKR7398 set-up; its first byte, 20, is what makes it unknown.
    std::vector<uint8_t> fichier(LONGUEUR_CNF_VKR7398, 0);
    fichier[0] = 20;
    Ecrire("/var/ftp/HD/suite.cnf", fichier);
    RECUP_FILE_REARM();
    // Both copies are checked: the stored set-up byte for byte, then the name in the live Config.
    EXPECT_EQ(Lire(M_Config), config);
    EXPECT_STREQ(Config.NomConfigSuiv, "suite");
}

// Needs no fixture: inputs and results are local values, and Config is not examined.
TEST(ImportAncienPieces, ConversionsOfSingleValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Finite values are limited to 0..65535 and lose their fraction, so 1e9 gives 65535 and 123.7
    // gives 123. Infinity is treated like not-a-number and gives 0, not the upper limit.
    const struct {
        float v;
        uint16_t attendu;
    } flottants[] = {{nan, 0}, {-5.0f, 0}, {1e9f, 65535}, {inf, 0}, {65535.9f, 65535}, {123.7f, 123}};
    for (const auto& c : flottants) EXPECT_EQ(FLOAT_VERS_U16(c.v), c.attendu) << c.v;

    // The variant chooses how the 16 bits are split. For 0x7FFF with 'D', red is 15 (0x7B), while
    // green 63 is halved to 31 and, like blue 31, becomes 0xFF. The 'E' row uses blue alone, which
    // has the same five low bits in both splits.
    const struct {
        int32_t couleur;
        char variant;
        int32_t attendu;
    } couleurs[] = {
        {0x7FFF, 'H', 0xFFFFFF},
        {0xFFFF, 'D', 0xFFFFFF},
        {0xFFFF, 'H', 0xFFFFFF},   // bit 15 is not part of a 5-5-5 colour
        {0x7FFF, 'D', 0x7BFFFF},   // 5-6-5: red 15 -> 123
        {0x0020, 'H', 0x000800},   // green 1 -> 8
        {0x0020, 'D', 0x000000},   // lowest green bit of six is dropped
        {0x12340000 | 0x001F, 'E', 0x0000FF},   // upper half ignored
    };
    for (const auto& c : couleurs)
        EXPECT_EQ(COUL_7383(c.couleur, c.variant), c.attendu) << std::hex << c.couleur << c.variant;

    EXPECT_EQ(Temps_7383(0), c1usec);
    EXPECT_EQ(Temps_7383(29), c1Heure);

    tOnOffVKR592 s592;
    std::memset(&s592, 0, sizeof s592);
    // Word 7 starts at 224, so bit 19 is channel 243. This reader reports the raw bit even though
    // 243 is beyond the last function channel, 227.
    s592.A[7] = 1u << (243 - 224);
    EXPECT_TRUE(TST_B_ONOFF_VKR592(s592, 243));
    EXPECT_FALSE(TST_B_ONOFF_VKR592(s592, 244));
    // With 16-bit words, the third word's bit 9 is channel 41 and the fourth word's bit 15 is 63.
    // The second bit is really set, so the false expected for 63 comes from the range limit.
    tOnOff7383 s7398{0, 0, 1u << 9, 1u << 15};
    EXPECT_TRUE(TST_B_ONOFF_VKR7398(s7398, 41));
    EXPECT_FALSE(TST_B_ONOFF_VKR7398(s7398, 63));   // beyond the model's channels
    EXPECT_EQ(TRANSFERT_VOIE_VKR7395(95), 95);

    // Triggers as alarms carry them: channel fields renumbered, sets converted, logic copied.
    tTrigger_7381_1 n;
    // Filled with a pattern so that the zeros expected below must have been written by the
    // transfer; a skipped member would still show 0xAA bytes.
    std::memset(&n, 0xAA, sizeof n);
    tTrigger_VKR7398 t7398;
    std::memset(&t7398, 0, sizeof t7398);
    t7398.VoieTriggerSimple = 36;
    // One past the model's last channel, 41, so it becomes 0.
    t7398.VoieTrigger = 42;
    t7398.FrontTrigComplexe[1].A = 1u << 1;
    t7398.TriggerLogique = {0x12, 0x34};
    TRANSFERT_TRIGGER(&n, t7398);
    EXPECT_EQ(n.VoieTriggerSimple, 72);
    EXPECT_EQ(n.VoieTrigger, 0);
    EXPECT_EQ(n.FrontTrigComplexe[1].A[0], 2u);
    EXPECT_EQ(n.TrigComplexe[0].A[0] | n.TrigComplexe[0].A[3], 0u);
    EXPECT_EQ(n.TriggerLogique.Masque, 0x34u);
    tTrigger592 t592;
    std::memset(&t592, 0, sizeof t592);
    t592.VoieTriggerSimple = 204;
    // 72 is a function channel only in the new numbering. As an old number it lies in the dropped
    // range between the inputs and 204, so it becomes 0 and is not kept.
    t592.VoieTrigger = 72;
    t592.TrigComplexe[0].A[2] = 1u << 8;   // channel 72: dropped
    t592.TrigComplexe[0].A[6] = 1u << 12;  // channel 204 -> 72
    TRANSFERT_TRIGGER_VKR592(&n, t592);
    EXPECT_EQ(n.VoieTriggerSimple, 72);
    EXPECT_EQ(n.VoieTrigger, 0);
    // New channel 72 is 2 * 32 + 8, so the converted 204 appears as bit 8 of word 2, and the
    // whole-word comparison rules out other members there.
    EXPECT_EQ(n.TrigComplexe[0].A[2], 1u << 8);
    EXPECT_EQ(n.TrigComplexe[0].A[0] | n.TrigComplexe[0].A[1] | n.TrigComplexe[0].A[3], 0u);
}

}  // namespace
