// The remote parser: keyword comparison, header search over the node rule, the query forms,
// argument reading and conversion with their error numbers, and the modes in which commands run.
#include <gtest/gtest.h>

#include <string>

#include "core/option_vars.h"
#include "core/varconf.h"
#include "remote/table_itf.h"
#include "remote/var_itf.h"
#include "remote_fixture.h"

namespace {

TEST(RemoteKeyword, ShortAndLongForms) {
    struct Cas {
        const char* motCle;
        const char* mot;
        bool egal;
    };
    for (const Cas& c : {Cas{"CHannel", "CH", true}, Cas{"CHannel", "CHA", true}, Cas{"CHannel", "CHANNEL", true},
                         Cas{"CHannel", "chan", true}, Cas{"CHannel", "C", false}, Cas{"CHannel", "CHANNELS", false},
                         Cas{"CHannel", "CHX", false}, Cas{"1", "12", false}, Cas{"12", "1", false},
                         Cas{"*IDN?", "*idn?", true}, Cas{"*IDN", "*IDN?", false}, Cas{"F10KHz", "F10KH", true},
                         Cas{"F10KHz", "F10K", false}, Cas{"SRQ_ENABLE", "SRQ_ENABLE", true}, Cas{"", "", true},
                         Cas{"", "X", false}}) {
        int position = 0;
        EXPECT_EQ(COMPAR_MOT(c.motCle, c.mot, position, ':') == 0, c.egal) << c.motCle << " / " << c.mot;
    }
    // A header part ends at ':' and the position moves past it.
    int position = 0;
    EXPECT_EQ(COMPAR_MOT("TRIG", "TRIG:COM", position, ':'), 0);
    EXPECT_EQ(position, 5);
    EXPECT_EQ(COMPAR_MOT("COm", "TRIG:COM", position, ':'), 0);
    EXPECT_EQ(position, 9);
}

class RemoteParser : public RemoteTest {};

TEST_F(RemoteParser, HeaderSearchFollowsTheNodeRule) {
    struct Cas {
        const char* commande;
        int record;   // matched record of the last command, or -1 for error 1
    };
    for (const Cas& c : {Cas{"MODE DIRECT\n", 1}, Cas{"mod direct\n", 1}, Cas{"CHAN 5;RANGE ?\n", 21},
                         Cas{"TRIG:COM:DELTA 5,MIL;RESET\n", 47}, Cas{"TRIG:COM OR;DELTA 5,MIL\n", -1},
                         Cas{"TRIG:COM OR;:MODE DIRECT\n", 1}, Cas{"TRIG:COM OR;ADD 1,S1,POS\n", -1}, Cas{"TRIG:LOG '1';COM OR\n", 45},
                         Cas{"TRIG:\n", -1}, Cas{"STATUS?\n", -1}, Cas{"MODE?\n", -1}, Cas{"FOO\n", -1},
                         Cas{"*IDN?\r\n", -1}}) {
        RAZ_ETAT_REMOTE_TEST();
        CARTES_6_12_12();
        Executer(c.commande);
        PrendreReponse();
        if (c.record < 0) {
            EXPECT_EQ(Erreur_Itf, 1) << c.commande;
        } else {
            EXPECT_EQ(NumMess_Itf, c.record) << c.commande;
            EXPECT_NE(Erreur_Itf, 1) << c.commande;
        }
        EXPECT_EQ(NbMessageInterf.load(), 0) << c.commande;
    }
}

TEST_F(RemoteParser, EmptyCommandsMatchRecordZeroSilently) {
    for (const char* vide : {"\n", ";;\n", "  ;  \n", ":\n"}) {
        RAZ_ETAT_REMOTE_TEST();
        Executer(vide);
        EXPECT_EQ(NumMess_Itf, 0) << vide;
        EXPECT_EQ(Erreur_Itf, 0) << vide;
        EXPECT_EQ(RegEtatStd.load(), 0) << vide;
    }
    // An empty command does not hide the error of the command before it from ERR ?.
    RAZ_ETAT_REMOTE_TEST();
    EXPECT_EQ(Question("FOO\n\nERR ?\n"), ":ERROR  1\n");
}

TEST_F(RemoteParser, QueryForms) {
    EXPECT_EQ(Question("*ESE 8\n*ESE?\n"), "   8\n");
    EXPECT_EQ(Question("*ESE ?\n"), "   8\n");
    EXPECT_EQ(Question("ERSTATUS ?\n"), "0\n");
    EXPECT_EQ(Question("MODE ?\n"), ":MODE DIRect\n");
    // Set-only record queried: 9; query-only record set: 12.
    Executer("TRIG:LOG ?\n");
    EXPECT_EQ(Erreur_Itf, 9);
    Executer("*STB 3\n");
    EXPECT_EQ(Erreur_Itf, 12);
    Executer("*RST ?\n");
    EXPECT_EQ(Erreur_Itf, 9);
    EXPECT_EQ(PrendreReponse(), "");
}

TEST_F(RemoteParser, ArgumentErrors) {
    struct Cas {
        const char* commande;
        int erreur;
    };
    for (const Cas& c : {Cas{"MODE FOO\n", 2}, Cas{"MODE\n", 4}, Cas{"DATE 1,,20\n", 4}, Cas{"DATE 1,12,\n", 4},
                         Cas{"DATE 1,12\n", 5}, Cas{"DATE 1 12 20\n", 5}, Cas{"DATE 1,12,20 X\n", 6},
                         Cas{"MEMBLOC 3,4\n", 6}, Cas{"DATE 1,13,20\n", 10}, Cas{"DATE 0,12,20\n", 10},
                         Cas{"*PRE nan\n", 10}, Cas{"*PRE inf\n", 10}, Cas{"*PRE 1e999\n", 10},
                         Cas{"*PRE -1\n", 10}, Cas{"*PRE 65536\n", 10}, Cas{"*ESE 99999999999\n", 10},
                         Cas{"*ESE 256\n", 10}, Cas{"SERIAL 70000,0,0,0,0,0,0\n", 10},
                         Cas{"FILE:NAME BIN,'abc\n", 8}, Cas{"FILE:NAME BIN,abc\n", 8}, Cas{"FILE:NAME BIN\n", 5},
                         Cas{"FILE:NAME BIN,'ABCDEFGHIJKLMNOPQRSTUVW'\n", 11},
                         Cas{"FILE:NAME BIN,'abc' X\n", 6}, Cas{"*ESR 5\n", 12}}) {
        RAZ_ETAT_REMOTE_TEST();
        CARTES_6_12_12();
        Executer(c.commande);
        EXPECT_EQ(Erreur_Itf, c.erreur) << c.commande;
    }
    // Words and strings of 99 characters or more; 98 is still a word.
    RAZ_ETAT_REMOTE_TEST();
    Executer(std::string(100, 'A') + "\n");
    EXPECT_EQ(Erreur_Itf, 7);
    Executer("CHART:TITLE '" + std::string(99, 'a') + "'\n");
    EXPECT_EQ(Erreur_Itf, 7);
    Executer(std::string(98, 'A') + "\n");
    EXPECT_EQ(Erreur_Itf, 1);
    EXPECT_EQ(NbMessageInterf.load(), 0);
}

// An integer argument that is not a whole decimal number is refused with the limit error and
// its execution-error bit, and nothing is set: a typing error never becomes 0 (every input, for
// the adjustments) or its leading digits.
TEST_F(RemoteParser, NonNumericIntegerArgumentsAreRefused) {
    struct Cas {
        const char* commande;
        int erreur;
    };
    for (const Cas& c : {Cas{"*ESE abc\n", 10}, Cas{"*ESE 5xyz\n", 10}, Cas{"*ESE 1.5V\n", 10}, Cas{"*ESE -\n", 10},
                         Cas{"*ESE +\n", 10}, Cas{"*ESE 0x1F\n", 10}, Cas{"*ESE \n", 4}, Cas{"DATE 1,12,2x\n", 10},
                         Cas{"ADJ:GAI abc,3\n", 10}, Cas{"ADJ:GAI 1,3abc\n", 10}}) {
        RAZ_ETAT_REMOTE_TEST();
        Executer("*ESE 8\n*ESR?\n");
        PrendreReponse();
        Executer(c.commande);
        EXPECT_EQ(Erreur_Itf, c.erreur) << c.commande;
        EXPECT_EQ(Question("*ESR?\n"), "  32\n") << c.commande;
        EXPECT_EQ(Question("*ESE?\n"), "   8\n") << c.commande;
    }
    // Signed and plain decimal numbers are still taken.
    RAZ_ETAT_REMOTE_TEST();
    EXPECT_EQ(Question("*ESE +12\n*ESE?\n"), "  12\n");
    EXPECT_EQ(Question("*ESE 007\n*ESE?\n"), "   7\n");
}

TEST_F(RemoteParser, ConversionsAndLimits) {
    // Integers, reals, keywords by their short and long forms and the first match, both quotes.
    EXPECT_EQ(Question("*ESE 255\n*ESE?\n"), " 255\n");
    EXPECT_EQ(Question("*PRE 12.4\n*PRE?\n"), "    12\n");
    EXPECT_EQ(Question("MODE MEM\nMODE ?\n"), ":MODE MEMory\n");
    Executer("MODE DIRECT\n");
    EXPECT_EQ(Question("FILE:NAME TEX,\"essai\"\nFILE:NAME ?\n"), ":FILE:NAME TEXte,'essai'\n");
    EXPECT_EQ(Question("FILE:NAME SECURE,'deux'\nFILE:NAME ?\n"), ":FILE:NAME SECURE,'deux'\n");
    EXPECT_EQ(Question("POSTRIG -100,ON\nPOSTRIG ?\n"), ":POSTRIG -100,ON\n");
}

TEST_F(RemoteParser, NothingIsStoredOnAnArgumentError) {
    Executer("POSTRIG 50,ON\n");
    ASSERT_EQ(Config.DeclenTrigger, 50);
    for (const char* mauvais : {"POSTRIG 101,OFF\n", "POSTRIG 10,MAYBE\n", "POSTRIG 10\n", "POSTRIG 10,OFF,3\n"}) {
        Executer(mauvais);
        EXPECT_NE(Erreur_Itf, 0) << mauvais;
        EXPECT_EQ(Config.DeclenTrigger, 50) << mauvais;
        EXPECT_EQ(Config.InhibTrigger, 1) << mauvais;
    }
}

TEST_F(RemoteParser, LocalModeIgnoresArgumentCommandsButRunsCommonAndArgumentlessOnes) {
    ModeRemote = 0;
    Executer("MODE MEMORY\n");
    EXPECT_EQ(Erreur_Itf, 0);
    EXPECT_EQ(Config.ModeAcqui, 0);
    EXPECT_EQ(Question("MODE ?\n"), "");
    EXPECT_NE(Question("*IDN?\n"), "");
    Executer("START:TRIG\n");
    EXPECT_EQ(Config.TrigDepart.Type, 1);
    // Errors are kept for ERR ? but raise no status bit in local mode.
    Executer("FOO\n");
    EXPECT_EQ(Erreur_Itf, 1);
    EXPECT_EQ(RegEtatStd.load(), 0);
}

TEST_F(RemoteParser, PasswordModeRunsOnlyThePasswordCommandBeforeLogin) {
    ValidPassw = 1;
    ModeRemote = 0;
    Config.ModeAcqui = 1;
    for (const char* ignore : {"*IDN?\n", "*RST\n", "START:TRIG\n", "FOO\n", "MODE DIRECT\n", "*CLS\n"}) {
        EXPECT_EQ(Question(ignore), "") << ignore;
        EXPECT_EQ(Erreur_Itf, 0) << ignore;
    }
    EXPECT_EQ(Config.ModeAcqui, 1);
    EXPECT_EQ(Config.TrigDepart.Type, 0);
    EXPECT_EQ(RegEtatStd.load(), 0);
    EXPECT_EQ(Question("*PASSW ?\n"), " 'Error'\n");
}

TEST_F(RemoteParser, OpcWithoutArgumentIsForgiven) {
    Executer("*OPC\n");
    EXPECT_EQ(Erreur_Itf, 0);
    EXPECT_EQ(RegEtatStd.load(), 0);
    EXPECT_EQ(Question("*OPC?\n"), " \n");
}

TEST_F(RemoteParser, CarriageReturnIsAnOrdinaryCharacter) {
    Executer("*IDN?\r\n");
    EXPECT_EQ(Erreur_Itf, 1);
    Executer("MODE DIRECT\r\n");
    EXPECT_EQ(Erreur_Itf, 2);
    EXPECT_EQ(PrendreReponse(), "");
}

}  // namespace
