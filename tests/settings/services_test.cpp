// Settings services: the record set-up rules over modes and trigger kinds, the external-channel
// limit, the logarithmic decade count, the math-file name read at start-up, and a link check
// of every declared service.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "acquisition/inputs.h"
#include "core/varconf.h"
#include "display/couleurs_voie.h"
#include "platform/calllog.h"
#include "settings/services.h"
#include "support/temproot.h"

namespace {

// Expected results for start kinds 0..3 (manual, trigger, wait, automatic) in rows and stop
// kinds 0..3 (automatic/manual, trigger, wait, paper length) in columns, read left to right.
struct ModeCase {
    // The name appears only in failure messages; the other fields are inputs or expected digits.
    const char* name;
    // These three values are copied unchanged into Config before the sixteen start and stop pairs
    // are tried.
    char modeAcqui, modeFichier, validGabarit;
    // A digit is found at start * 4 + stop, so the string reads as four groups of four, one group
    // per start kind. It holds the expected count itself, 0, 1 or 2.
    const char* doubleTrig;   // VALID_DOUBLETRIG, 16 digits
    // Same indexing, but the digit is a flag: 1 means the function must answer true.
    const char* postTrigger;  // VALID_POST_TRIGGER, 16 digits
};

// In the table, a valid template brings the double trigger to 0 in both memory and file mode, yet
// leaves the post-trigger answers of file mode as they were.
TEST(SettingsRules, DoubleAndPostTriggerOverModesAndTriggerKinds) {
    const ModeCase cases[] = {
        {"paper", 0, 0, 0, "0000000000000000", "0000000000000000"},
        // Memory: an automatic start waits for one event; otherwise a stop that is not
        // automatic acts as a second trigger.
        {"memory", 1, 0, 0, "1222122212221111", "0000000000000000"},
        {"memory with template", 1, 0, 1, "0000000000000000", "0000000000000000"},
        // File: every start below automatic waits for two events; a triggered stop brings the
        // post-trigger count.
        {"file", 1, 1, 0, "2222222222221111", "0100010001000100"},
        {"file with template", 1, 1, 1, "0000000000000000", "0100010001000100"},
    };
    for (const ModeCase& c : cases) {
        // Clearing the whole configuration for each case leaves the three mode fields and the two
        // trigger kinds as the only inputs that differ from zero.
        std::memset(&Config, 0, sizeof Config);
        Config.ModeAcqui = c.modeAcqui;
        Config.ModeFichier = c.modeFichier;
        Config.ValidGabarit = c.validGabarit;
        for (int depart = 0; depart < 4; ++depart) {
            for (int arret = 0; arret < 4; ++arret) {
                Config.TrigDepart.Type = static_cast<char>(depart);
                Config.TrigArret.Type = static_cast<char>(arret);
                // Start 2 with stop 1 gives 2 * 4 + 1 = 9; in the "memory" row digit 9 is 2, so a
                // second event is expected there.
                const int i = depart * 4 + arret;
                // Subtracting '0' turns the digit character into the number to compare.
                EXPECT_EQ(VALID_DOUBLETRIG(), c.doubleTrig[i] - '0')
                    << c.name << ", start " << depart << ", stop " << arret;
                // Only stop kind 1 gives true in file mode: indices 1, 5, 9 and 13 of
                // "0100010001000100".
                EXPECT_EQ(VALID_POST_TRIGGER(), c.postTrigger[i] == '1')
                    << c.name << ", start " << depart << ", stop " << arret;
            }
        }
    }
    // Config is a global shared with the other tests, so the last case must not stay in it.
    std::memset(&Config, 0, sizeof Config);
}

// The expected values follow 72 minus the fitted inputs, held between 0 and 24: 48 inputs leave
// exactly 24, 60 leave 12, 71 leave 1. With 200 inputs the difference is negative and must still
// read as 0.
TEST(SettingsRules, ExternalChannelLimitFollowsFittedInputs) {
    const struct {
        int inputs;
        int expected;
    } cases[] = {{0, 24}, {6, 24}, {48, 24}, {60, 12}, {71, 1}, {72, 0}, {200, 0}};
    // The fitted count is global state, so it is saved here and put back after the loop. The
    // checks inside are non-fatal, which means a failing case still reaches the restore.
    const uint8_t fitted = Entree_Maximum;
    for (const auto& c : cases) {
        Entree_Maximum = static_cast<uint8_t>(c.inputs);
        EXPECT_EQ(NOMBRE_FICTIVE_POSSIBLE(), c.expected) << c.inputs << " inputs";
    }
    Entree_Maximum = fitted;
}

// Distinct values at the first index, in the middle and at 95 show that the given channel is read,
// not a fixed one. Indices 96 and -1 lie just outside the range and must give 0.
TEST(SettingsRules, DecadeCountReadsTheChannelAndRefusesOtherIndices) {
    std::memset(&Config, 0, sizeof Config);
    Config.NombreDecadeLogarithme[0] = 2;
    Config.NombreDecadeLogarithme[5] = 7;
    // 200 does not fit a signed char, where the same byte would read as -56. The check further
    // down therefore requires the stored byte to be taken as unsigned.
    Config.NombreDecadeLogarithme[95] = static_cast<char>(200);
    EXPECT_EQ(NOMBRE_DECADE_LOG(0), 2);
    EXPECT_EQ(NOMBRE_DECADE_LOG(5), 7);
    EXPECT_EQ(NOMBRE_DECADE_LOG(95), 200);
    EXPECT_EQ(NOMBRE_DECADE_LOG(96), 0);
    EXPECT_EQ(NOMBRE_DECADE_LOG(-1), 0);
    std::memset(&Config, 0, sizeof Config);
}

// The temporary root supplies host(), which turns the absolute path into a place where the test
// may write and delete.
class MathFileTest : public TempRootTest {};

TEST_F(MathFileTest, NameIsSixteenBytesOfTheFileAndAlwaysEnded) {
    const char* const path = "/root/vkr7395/zudazi/mathfile";
    const struct {
        const char* name;
        bool present;
        // A std::string with an explicit length can carry the zero bytes of the "exact file" case,
        // where a plain C string would stop after "mesures".
        std::string content;
        std::string expected;
    } cases[] = {
        {"long file", true, "ABCDEFGHIJKLMNOPQRSTUVWX", "ABCDEFGHIJKLMNOP"},
        {"exact file", true, std::string("mesures\0\0\0\0\0\0\0\0\0", 16), "mesures"},
        {"short file", true, "abc", "abc"},
        {"missing file keeps the name", false, "", "0123456789abcdef"},
    };
    for (const auto& c : cases) {
        std::memset(NomFileMath, 'z', sizeof NomFileMath);  // no terminator anywhere
        // Sixteen known characters with no terminator after them: they must survive a missing
        // file, and must not show through behind a shorter name such as "abc".
        std::memcpy(NomFileMath, "0123456789abcdef", 16);
        if (c.present) {
            // A fatal check, since a file that could not be written would make this case look like
            // the missing one.
            ASSERT_TRUE(WriteHostFile(host(path), c.content));
        } else {
            // The previous case left its file at the same path, so it has to go before the
            // missing-file case runs.
            std::remove(host(path).c_str());
        }
        RECUP_CONF_MATHFILE();
        // Index 16 is the byte after the sixteen of the name. It was filled with 'z', so it can
        // only be zero if the call wrote it, with or without a file.
        EXPECT_EQ(NomFileMath[16], '\0') << c.name;
        EXPECT_EQ(std::string(NomFileMath), c.expected) << c.name;
    }
}

// The edited set is reached through the global pointer and handed back by value.
TEST(SettingsPending, OnOffChooserGivesTheEditedSetBack) {
    tOn_Off_7381_1 set{};
    set.A[0] = 0x5;
    // Bits in words 0 and 2 together with the logic count show that more than the first word comes
    // back.
    set.A[2] = 0x80000000u;
    set.Nb_Voie_logique = 4;
    OnOffModif = &set;
    const tOn_Off_7381_1 back = RECUP_FIN_CHOIX_ONOFF();
    // Comparing the whole structure also covers fields this test never names.
    EXPECT_EQ(std::memcmp(&back, &set, sizeof set), 0);
    // The set is a local variable, so the global pointer must be cleared before it goes out of
    // scope.
    OnOffModif = nullptr;
}

// F is deduced as the function type itself, so one template takes services of any signature and
// brings them to the common pointer type of the table.
template <typename F>
const void* Adresse(F* f) {
    return reinterpret_cast<const void*>(f);
}

// Takes the address of every declared service so that none is left without a definition.
TEST(SettingsServices, EveryServiceIsDefined) {
    // The real check happens at link time: naming a service here needs its definition, and without
    // one the test program does not link. Variables are listed by address, and NomFileMath, an
    // array, already converts to one.
    const void* const services[] = {
        &Entree_Courante, &FloatModif, &OnOffModif, &OnOffFictif, &Key_OnOff_VL, &Key_OnOff_REC,
        &Key_OnOff_Global, &Key_OnOff_Fonc, &Key_OnOff_Fonc_global, &Key_OnOff_Ajout,
        &Key_OnOff_Page, &NumeroPageVisuOnOff, &RectDeclencheur, &Return_Declench, NomFileMath,
        Adresse(FENETRE_ENTREE), Adresse(AFFICH_CYCLIQUE_ENTREE), Adresse(AFF_FOND_SUP_ENTREE),
        Adresse(FENETRE_MODIF_RANGE), Adresse(FORM_ENTREE), Adresse(TST_ACQ_ENTREE),
        Adresse(MOD_POSITION_ENTREE_ECRAN), Adresse(CALCUL_AFF_TRIGGER_IMP),
        Adresse(NOMBRE_DECADE_LOG), Adresse(AFF_ENTREE_CHOIX), Adresse(APPEL_MODIF_ONOFF),
        Adresse(APPEL_ONOFF_SIMPLE), Adresse(RECUP_FIN_CHOIX_ONOFF), Adresse(INIT_ONOFFMODIF),
        Adresse(CHOIX_RADIOBUTTON_VOIE), Adresse(RECUP_RADIOBUTTON_VOIE),
        Adresse(AFF_FENETRE_DECLENCHEUR), Adresse(AFF_RECAP_TRIGGER), Adresse(AFF_CENTRE_DATE),
        Adresse(MOD_DECLENCHEMENT), Adresse(T_DECLEN), Adresse(MOD_VIT_PAPIER_FT),
        Adresse(VALID_DOUBLETRIG), Adresse(VALID_POST_TRIGGER), Adresse(RECUP_CONF_MATHFILE),
        Adresse(APPEL_ETALONNAGE_), Adresse(AFF_COEFFICIENT), Adresse(AFF_COEFFICIENT_CYC),
        Adresse(AFF_DATE_EEP), Adresse(VALID_ETALUSINE), Adresse(VALID_ETALZERO),
        Adresse(AFF_MENU_COEF), Adresse(AFF_MENU_GRAND_NOMBRE), Adresse(INC_DEC_COEFF),
        Adresse(MOD_COEFF_DROITE), Adresse(MOD_COEFF_GAUCHE), Adresse(FENETRE_LOGIQUE),
        Adresse(AFFICH_VALEUR_LOGIQUE), Adresse(VRAI_CCOUL_LOG), Adresse(AFF_TRIG_LOG),
        Adresse(MOD_LOG_DROITE), Adresse(MOD_LOG_GAUCHE), Adresse(CAL_MENU_RANGE_SUP),
        Adresse(AFF_FOND_SUP_LOGIQUE), Adresse(SOURIS_LOGIQUE), Adresse(NOMBRE_FICTIVE_POSSIBLE),
        Adresse(AJOUT_TOUCHE_VOIE_EXTERNE), Adresse(CYC_EXT_MENU),
    };
    // The loop uses the table at run time; the addresses of defined objects and functions are not
    // null anyway.
    for (const void* s : services) EXPECT_NE(s, nullptr);
}

}  // namespace
