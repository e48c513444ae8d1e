// The status model: the status byte with its summary bits and RQS, the standard event register
// and its enable, the alarm register and its enable, through the register operations and the
// common commands.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "acquisition/board_tables.h"
#include "remote/var_itf.h"
#include "remote_fixture.h"

namespace {

class RemoteStatut : public RemoteTest {};

TEST_F(RemoteStatut, RegisterAlgebra) {
    struct Cas {
        const char* nom;
        std::function<void()> etapes;
        int stb;
        int esr;
        int alarme;
    };
    const Cas cas[] = {
        {"STB bit enabled in SRE raises RQS", [] { ECRIRE_SRE(16); SET_SRQ_STB(16); }, 16 | 64, 0, 0},
        {"STB bit not enabled: no RQS", [] { ECRIRE_SRE(1); SET_SRQ_STB(16); }, 16, 0, 0},
        {"bit already set: RQS not raised again", [] { SET_SRQ_STB(16); ECRIRE_SRE(16); CLR_SRQ_STB(64); SET_SRQ_STB(16); }, 16 | 64, 0, 0},
        {"clearing re-evaluates RQS", [] { ECRIRE_SRE(16); SET_SRQ_STB(16 | 1); CLR_SRQ_STB(16); }, 1, 0, 0},
        {"*SRE 64 stores 0", [] { ECRIRE_SRE(64); SET_SRQ_STB(1); }, 1, 0, 0},
        {"ESR with ESE 0: no ESB", [] { SET_SRQ_STD(32); }, 0, 32, 0},
        {"later *ESE 32 raises ESB and RQS", [] { ECRIRE_SRE(32); SET_SRQ_STD(32); ECRIRE_ESE(32); }, 32 | 64, 32, 0},
        {"*ESE 0 clears ESB", [] { ECRIRE_ESE(32); SET_SRQ_STD(32); ECRIRE_ESE(0); }, 0, 32, 0},
        {"power on with ESE 128", [] { ECRIRE_ESE(128); SET_SRQ_STD(128); }, 32, 128, 0},
        {"CLR_SRQ_STD clears ESR and ESB", [] { ECRIRE_ESE(255); SET_SRQ_STD(4); CLR_SRQ_STD(); }, 0, 0, 0},
        {"alarm not enabled: no summary", [] { SET_SRQ_ALARM(32); }, 0, 0, 32},
        {"alarm enabled: summary and RQS", [] { ECRIRE_SRE(1); ECRIRE_VALID_ALARME(64); SET_SRQ_ALARM(64); }, 1 | 64, 0, 64},
        {"SRQ_ENABLE after the alarm raises the summary", [] { SET_SRQ_ALARM(2); ECRIRE_VALID_ALARME(2); }, 1, 0, 2},
        {"SRQ_ENABLE without matching alarm clears it", [] { ECRIRE_VALID_ALARME(2); SET_SRQ_ALARM(2); ECRIRE_VALID_ALARME(4); }, 0, 0, 2},
        {"CLR_SRQ_ALARM", [] { ECRIRE_VALID_ALARME(511); SET_SRQ_ALARM(256); CLR_SRQ_ALARM(); }, 0, 0, 0},
    };
    for (const Cas& c : cas) {
        RAZ_ETAT_REMOTE_TEST();
        c.etapes();
        EXPECT_EQ(RegEtatSTB.load(), c.stb) << c.nom;
        EXPECT_EQ(RegEtatStd.load(), c.esr) << c.nom;
        EXPECT_EQ(RegEtatAlarm.load(), c.alarme) << c.nom;
    }
}

TEST_F(RemoteStatut, CommonCommandSequence) {
    SET_SRQ_STD(128);
    EXPECT_EQ(Question("*ESR?\n"), " 128\n");
    EXPECT_EQ(Question("*ESR?\n"), "   0\n");
    EXPECT_EQ(Question("*STB?\n"), "   0\n");
    EXPECT_EQ(Question("*ESE 32\n*ESE?\n"), "  32\n");
    EXPECT_EQ(Question("FOO\nERR ?\n"), ":ERROR  1\n");
    EXPECT_EQ(Question("*STB?\n"), "  32\n");
    EXPECT_EQ(Question("*SRE 32\n*STB?\n"), "  96\n");
    EXPECT_EQ(Question("*SRE?\n"), "  32\n");
    EXPECT_EQ(Question("*CLS\n*STB?\n"), "   0\n");
    EXPECT_EQ(Question("*SRE 64\n*SRE?\n"), "   0\n");
    EXPECT_EQ(Question("SRQ_ENABLE 512\nERR ?\n"), ":ERROR 10\n");
    EXPECT_EQ(Question("SRQ_ENABLE 64\nSRQ_ENABLE ?\n"), ":SRQ_ENABLE    64\n");
    SET_SRQ_ALARM(64 | 32);
    EXPECT_EQ(RegEtatSTB.load() & 1, 1);
    EXPECT_EQ(Question("SRQ_TYPE ?\n"), ":SRQ_TYPE    96\n");
    EXPECT_EQ(Question("SRQ_TYPE ?\n"), ":SRQ_TYPE     0\n");
    EXPECT_EQ(RegEtatSTB.load() & 1, 0);
    // A query error (full reply buffer) sets ESR bit 4, other errors bit 32.
    Executer("MEMBLOC 3\n");
    EXPECT_EQ(RegEtatStd.load(), 32);
}

TEST_F(RemoteStatut, IdentificationAndOptions) {
    ConfApp.NumSerieAppareil = 42;
    const std::string idn = Question("*IDN?\n");
    EXPECT_EQ(idn.substr(idn.size() - 11), " (N:00042)\n");
    EXPECT_EQ(idn[0], ' ');
    EXPECT_NE(idn.find(" Version "), std::string::npos);
    EXPECT_EQ(Question("*OPT?\n"), " InternalPrint:OFF;Board 1=6Chan;Board 2=12Chan;Board 3=12Chan;\n");
    PresenceCarte[0] = 2;
    PresenceCarte[1] = 4;
    PresenceCarte[2] = 0;
    PresenceCarte[3] = 3;
    EXPECT_EQ(Question("*OPT?\n"), " InternalPrint:OFF;Board 1=12Chan;Board 2=6Chan 1000V;\n");
}

TEST_F(RemoteStatut, SerialNumbersKeepToSixteenBits) {
    EXPECT_EQ(Question("SERIAL 65535,1,2,3,4,5,6\nSERIAL ?\n"), ":SERIAL 65535,   1,   2,   3,   4,   5,   6\n");
    Executer("SERIAL 70000,0,0,0,0,0,0\n");
    EXPECT_EQ(Erreur_Itf, 10);
    EXPECT_EQ(ConfApp.NumSerieAppareil, 65535);
}

}  // namespace
