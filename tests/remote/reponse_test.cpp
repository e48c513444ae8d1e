// The reply formatter: headers of '*' records, path records and reply parts, integer widths,
// fixed-point and exponent reals, enumeration spelling, strings, the omission of a shared parent
// path in assembled replies, the binary-block case, the line feed, and MAV.
#include <gtest/gtest.h>

#include <string>

#include "core/varconf.h"
#include "remote/table_itf.h"
#include "remote/var_itf.h"
#include "remote_fixture.h"

namespace {

class RemoteReponse : public RemoteTest {};

TEST_F(RemoteReponse, FormatsByRecordAndArgumentKind) {
    struct Cas {
        const char* commandes;
        const char* reponse;
    };
    for (const Cas& c : {
             Cas{"*STB?\n", "   0\n"},                                        // '*': blank, width 3
             Cas{"*PRE 100\n*PRE?\n", "   100\n"},                           // fixed point, width 5
             Cas{"*OPC?\n", " \n"},                                          // width 0
             Cas{"*TST?\n", " 0\n"},                                         // width 1
             Cas{"*PASSW ?\n", " 'OK'\n"},                                   // string in single quotes
             Cas{"MODE ?\n", ":MODE DIRect\n"},                              // enumeration as spelled
             Cas{"FILE:PRETRIG 12.5\nFILE:PRETRIG ?\n", ":FILE:PRETRIG +1.250E+01\n"},
             Cas{"ERR ?\n", ":ERROR  0\n"},                                  // width 2
             Cas{"SRQ_TYPE ?\n", ":SRQ_TYPE     0\n"},                       // width 5
             Cas{"START ?\n", ":START:MANUAL\n"},                            // no argument: no blank
             Cas{"MEMBLOC ?\n", ":MEMBLOC   1,  0\n"},                       // two arguments
             Cas{"ERSTATUS ?\n", "0\n"},                                     // reply part without path
             Cas{"*STB?;*ESE?\n", "   0\n   0\n"},                           // one reply per query
         }) {
        RAZ_ETAT_REMOTE_TEST();
        EXPECT_EQ(Question(c.commandes), c.reponse) << c.commandes;
    }
}

void DeuxParties() {
    NbMessReponse = 2;
    NumMessReponse[0] = 45;   // TRIG:COm
    NumMessReponse[1] = 44;   // TRIG:CHannel
}

TEST_F(RemoteReponse, SharedParentPathIsWrittenOnce) {
    const tMessage_Interf assemble = {{35, 0, 0}, 0, nullptr, 130, nullptr, DeuxParties};
    RESET_ARGUMENT();
    EMISSION_REPONSE(&assemble);
    EXPECT_EQ(PrendreReponse(), ":TRIG:COM OR;CHANNEL ALL,S1,POS\n");
}

void BlocBinaire() {
    NbMessReponse = 1;
    NumMessReponse[0] = cMessTRIG;
    TabRecupBin = 1;
}

TEST_F(RemoteReponse, PendingBinaryBlockGetsNoLineFeed) {
    const tMessage_Interf assemble = {{35, 0, 0}, 0, nullptr, 130, nullptr, BlocBinaire};
    EMISSION_REPONSE(&assemble);
    const std::string texte(BufEmisInterf, static_cast<size_t>(pEcrBufEmis));
    EXPECT_EQ(texte.substr(0, 6), ":TRIG ");
    EXPECT_NE(texte.back(), '\n');
    TabRecupBin = 0;
}

TEST_F(RemoteReponse, MavIsSetWhenQueuedAndClearedWhenSent) {
    Executer("*ESE?\n");
    EXPECT_EQ(RegEtatSTB.load() & 16, 16);
    EXPECT_EQ(UnMessageEstLa.load(), 1);
    PrendreReponse();
    EXPECT_EQ(RegEtatSTB.load() & 16, 0);
    // A reply queued after the send keeps MAV.
    Executer("*ESE?\n");
    char tampon[64];
    PREND_EMISSION_TCPIP(tampon, sizeof tampon);
    Executer("*ESE?\n");
    FIN_EMISSION_TCPIP();
    EXPECT_EQ(RegEtatSTB.load() & 16, 16);
    PrendreReponse();
    EXPECT_EQ(RegEtatSTB.load() & 16, 0);
}

TEST_F(RemoteReponse, FullReplyBufferIsAQueryError) {
    // Replies that nobody takes fill the buffer; the next query is error 13 (ESR bit 4).
    std::string beaucoup;
    for (int i = 0; i < 60000; ++i) beaucoup += "*ESE?\n";
    Executer(beaucoup);
    EXPECT_TRUE(BufEmisPlein);
    EXPECT_EQ(Erreur_Itf, 13);
    EXPECT_EQ(RegEtatStd.load() & 4, 4);
    const std::string r = PrendreReponse();
    EXPECT_EQ(r.size() % 5, 0u);
    EXPECT_EQ(r.substr(0, 5), "   0\n");
    EXPECT_FALSE(BufEmisPlein);
}

}  // namespace
