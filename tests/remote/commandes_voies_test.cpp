// Handlers of the channel family: the current channel in both keyword forms, input kinds and
// their parameters, filter, coefficients, name, range, thresholds, X-Y function channels and
// external channels. Each case sets through the parser, then checks Config and the query reply.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "acquisition/board_slots.h"
#include "acquisition/board_tables.h"
#include "acquisition/inputs.h"
#include "acquisition/voie_externe.h"
#include "core/varconf.h"
#include "power/epa_calcul.h"
#include "power/services.h"
#include "platform/calllog.h"
#include "remote/commandes.h"
#include "remote/var_itf.h"
#include "remote_fixture.h"
#include "settings/services.h"

namespace {

class RemoteVoies : public RemoteTest {};

TEST_F(RemoteVoies, ChannelInBothForms) {
    struct Cas {
        const char* mot;
        int voie;
        const char* reponse;   // start of the CHANNEL ? reply
    };
    // Boards of 6, 12 and 12: B1 is linear channel 6, C1 is 18; a plain number answers itself.
    for (const Cas& c : {Cas{"B1", 6, ":CHANNEL B1;"}, Cas{"C1", 18, ":CHANNEL C1;"}, Cas{"A6", 5, ":CHANNEL A6;"},
                         Cas{"7", 6, ":CHANNEL 7;"}, Cas{"30", 29, ":CHANNEL 30;"}, Cas{"FB", 73, ":CHANNEL FB;"}}) {
        Executer(std::string("CHAN ") + c.mot + "\n");
        EXPECT_EQ(Erreur_Itf, 0) << c.mot;
        EXPECT_EQ(static_cast<uint8_t>(Entree_Courante), c.voie) << c.mot;
        const std::string r = Question("CHAN ?\n");
        EXPECT_EQ(r.rfind(c.reponse, 0), 0u) << c.mot << ": " << r;
    }
    // A position a six-channel board does not have, and a channel beyond the fitted inputs:
    // error 3, the current channel stays.
    for (const char* mot : {"A7", "31", "LOG"}) {
        Executer(std::string("CHAN ") + mot + "\n");
        EXPECT_EQ(Erreur_Itf, 3) << mot;
        EXPECT_EQ(static_cast<uint8_t>(Entree_Courante), 73) << mot;
    }
}

TEST_F(RemoteVoies, PerChannelCommandsNeedOneFittedInput) {
    for (const char* commande : {"NAME 'x'", "TYPE:VOLTAGE DC", "FILTER NUM,1", "RANGE 1,0,0", "NAME ?", "TYPE ?"}) {
        Executer("CHAN ALL\n");
        Executer(std::string(commande) + "\n");
        EXPECT_EQ(Erreur_Itf, 3) << commande;
        PrendreReponse();
        // A function channel is no input either.
        Executer("CHAN FA\n");
        Executer(std::string(commande) + "\n");
        EXPECT_EQ(Erreur_Itf, 3) << commande;
        PrendreReponse();
    }
    EXPECT_EQ(Config.NomVoie[0][0], '\0');
}

TEST_F(RemoteVoies, InputKindsSetAndQuery) {
    // Each kind on a board that takes it: fast board A, twelve-channel board B with platinum
    // probes, gauge board C.
    PresenceCarte[2] = cCarteJauge;
    PresencePt200[1] = 1;
    struct Cas {
        const char* voie;
        const char* commande;
        std::function<bool(int)> stocke;
        const char* reponse;
    };
    const Cas cas[] = {
        {"A3", "TYPE:VOLTAGE RMS", [](int c) { return Config.TypeEntree[c] == 0 && Config.Dc_Rms_DI[c] == 1; },
         ":TYPE:VOLTAGE RMS\n"},
        {"A3", "TYPE:SHUNT RMS,2.5",
         [](int c) { return Config.TypeEntree[c] == 1 && Config.Dc_Rms_DI[c] == 1 && Config.Shunt_New[c] == 2.5f; },
         ":TYPE:SHUNT RMS,+2.500E+00\n"},
        {"A3", "TYPE:FREQ", [](int c) { return Config.TypeEntree[c] == 4; }, ":TYPE:FREQ\n"},
        {"A3", "TYPE:COUNTER", [](int c) { return Config.TypeEntree[c] == 6; }, ":TYPE:COUNTER\n"},
        {"B2", "TYPE:PT100 W3,1.5",
         [](int c) { return Config.TypeEntree[c] == 2 && Config.PT100_123[c] == 1 && Config.ResisPT100_New[c] == 150; },
         ":TYPE:PT100 W3,+1.500E+00\n"},
        {"B2", "TYPE:PT200 W4,0", [](int c) { return Config.TypeEntree[c] == 10 && Config.PT100_123[c] == 2; },
         ":TYPE:PT200 W4,+0.000E+00\n"},
        {"B2", "TYPE:PT500 W2,0.25", [](int c) { return Config.TypeEntree[c] == 11 && Config.ResisPT100_New[c] == 25; },
         ":TYPE:PT500 W2,+2.500E-01\n"},
        {"B2", "TYPE:PT1000 W2,0", [](int c) { return Config.TypeEntree[c] == 7; }, ":TYPE:PT1000 W2,+0.000E+00\n"},
        {"B2", "TYPE:THERMO K,NOCOMP",
         [](int c) { return Config.TypeEntree[c] == 3 && Config.Thermocouple[c] == 1 && Config.Compense[c] == 1; },
         ":TYPE:THERMO K,NOCOMP\n"},
        {"C1", "TYPE:GAUGE HALF,5V,2.05",
         [](int c) {
             return Config.TypeEntree[c] == 5 && Config.DemiPontJauge[c] == 1 && Config.ExcitationJauge[c] == 1 &&
                    Config.CoeffCalibreJauge[c] == 50;
         },
         ":TYPE:GAUGE HALF,5V,+2.050E+00\n"},
        {"C1", "TYPE:GAUGE FULL,2V,1.8", [](int c) { return Config.DemiPontJauge[c] == 0 && Config.CoeffCalibreJauge[c] == -200; },
         ":TYPE:GAUGE FULL,2V,+1.800E+00\n"},
    };
    for (const Cas& k : cas) {
        Executer(std::string("CHAN ") + k.voie + "\n");
        const int c = static_cast<uint8_t>(Entree_Courante);
        Config.TypeEntree[c] = 0;
        Executer(std::string(k.commande) + "\n");
        EXPECT_EQ(Erreur_Itf, 0) << k.commande;
        EXPECT_TRUE(k.stocke(c)) << k.commande;
        EXPECT_EQ(Question("TYPE ?\n"), k.reponse) << k.commande;
    }
    // A kind the board cannot take is made consistent by the channel rules: a voltage input.
    Executer("CHAN A1\nTYPE:GAUGE HALF,5V,2\n");
    EXPECT_EQ(Question("TYPE ?\n"), ":TYPE:VOLTAGE DC\n");
}

TEST_F(RemoteVoies, FilterUnitFunctionAndCoefficients) {
    Executer("CHAN 1\n");
    EXPECT_EQ(Question("FILTER NUM,0.001\nFILTER ?\n"), ":FILTER NUM,+1.000E-02\n");
    EXPECT_FLOAT_EQ(Config.FiltrePasseBAS[0], 0.01f);
    // The cut-off is only reported for the numeric filter.
    EXPECT_EQ(Question("FILTER F1KHZ,5\nFILTER ?\n"), ":FILTER F1KHz,+0.000E+00\n");
    EXPECT_EQ(Question("UNIT KEL\nUNIT ?\n"), ":UNIT KEL\n");

    Executer("FUNCMATH UNIT\nCOEF X2,1.5\nCOEF Y2,-2\n");
    EXPECT_FLOAT_EQ(Config.CoeffFoncA[0], 1.5f);
    EXPECT_FLOAT_EQ(Config.CoeffFoncD[0], -2.0f);
    struct Cas {
        const char* fonction;
        const char* reponse;
    };
    Config.CoeffFoncB[0] = 3.0f;
    Config.CoeffFoncC[0] = 4.0f;
    for (const Cas& k : {Cas{"UNIT", ":COEFF X1,+3.000E+00,Y1,+4.000E+00,X2,+1.500E+00,Y2,-2.000E+00,"},
                         Cas{"AX", ":COEFF Z,+1.500E+00,K,+3.000E+00,"},
                         Cas{"SQRX", ":COEFF A,+1.500E+00,B,+3.000E+00,C,+4.000E+00,"}}) {
        const std::string r = Question(std::string("FUNCMATH ") + k.fonction + "\nCOEF ?\n");
        EXPECT_EQ(r, std::string(k.reponse) + "\n") << k.fonction;
    }
    EXPECT_EQ(Question("FUNCMATH ?\n"), ":FUNCMATH SQRX\n");
}

TEST_F(RemoteVoies, NameUnitRangeAndThresholds) {
    Executer("CHAN B2\n");
    const int c = 7;
    Executer("NAME 'Pump'\n");
    EXPECT_EQ(std::string(Config.NomVoie[c]), "Pump                      ");
    EXPECT_EQ(Question("NAME ?\n"), ":NAME 'Pump'\n");
    Executer("NAME '123456789012345678901234567890'\n");
    EXPECT_EQ(Erreur_Itf, 11);
    EXPECT_EQ(std::string(Config.NomVoie[c]).substr(0, 4), "Pump");

    Executer("UNITF 'bar'\n");
    EXPECT_EQ(std::string(Config.UnitFonc[c]), "bar   ");

    EXPECT_EQ(Question("RANGE 10,1.5,-50\nRANGE ?\n"), ":RANGE +1.000E+01,+1.500E+00,-50\n");
    EXPECT_FLOAT_EQ(Config.RangVoie[c], 10.0f);
    EXPECT_EQ(Config.PositionEcran[c], -50);
    EXPECT_EQ(Question("CALDEC 20,-1\nCALDEC ?\n"), ":CALDEC +2.000E+01,-1.000E+00\n");
    EXPECT_EQ(Config.PositionEcran[c], 0);

    Executer("THRESHOLD S2,ON,2.5\n");
    EXPECT_EQ(Config.AffichTriggEnt[c][1], 1);
    EXPECT_FLOAT_EQ(Config.TrigEnt[c][1], 2.5f);
    EXPECT_EQ(Question("THRESHOLD ?\n"), ":THRESHOLD S1,OFF,+0.000E+00,S2,ON,+2.500E+00,\n");
}

TEST_F(RemoteVoies, FunctionOfTwoChannels) {
    Executer("CHAN FC\nFUNCXY 3,MUL,B1\n");
    EXPECT_EQ(Erreur_Itf, 0);
    EXPECT_EQ(Config.FXY_CHX[2], 2);
    EXPECT_EQ(Config.FXY_CHY[2], 6);
    EXPECT_EQ(Config.OperArit[2], 2);
    // The channel's script is written from the new function (channel 74: slot 2).
    EXPECT_EQ(std::string(Script[2][0]).rfind("function=", 0), 0u) << Script[2][0];
    EXPECT_EQ(Question("FUNCXY ?\n"), ":FUNCXY 3,MULt,7\n");
    // Only function channels take it, and both operands must exist.
    Executer("FUNCXY 1,PLUS,ALL\n");
    EXPECT_EQ(Erreur_Itf, 3);
    Executer("CHAN 1\nFUNCXY 1,PLUS,2\n");
    EXPECT_EQ(Erreur_Itf, 3);
    EXPECT_EQ(Config.FXY_CHX[0], 0);
}

TEST_F(RemoteVoies, ExternalChannels) {
    NombreVoieFictive = 2;
    Executer("VALEXT G2,12.5\n");
    EXPECT_EQ(Erreur_Itf, 0);
    EXPECT_EQ(Config.DefVoieFictive[1], 1);
    EXPECT_FLOAT_EQ(Val_Voie_Externe[1], 12.5f);
    // The range is half-open: Entree_Maximum + NombreVoieFictive is no external channel.
    for (const char* mot : {"G3", "30", "FA"}) {
        Executer(std::string("VALEXT ") + mot + ",1\n");
        EXPECT_EQ(Erreur_Itf, 3) << mot;
    }
    Executer("NBEXT 100\n");
    EXPECT_EQ(Config.ValiditeVoieExterne, 1);
    EXPECT_EQ(Config.NombreMaxVoieExterne, 24);
    Executer("NBEXT 0\n");
    EXPECT_EQ(Config.NombreMaxVoieExterne, 1);
    Executer("VALIDEXT OFF\n");
    EXPECT_EQ(Config.ValiditeVoieExterne, 0);
}

TEST_F(RemoteVoies, ValuesOfEveryChannelOrEveryAnalysisParameter) {
    // Channels 1 and 2 on, named: name, ':', value text and ',' each, then the logic inputs.
    Config.OnOffPap = {};
    Config.OnOffPap.A[0] = 3;
    std::strcpy(Config.NomVoie[0], "U1");
    std::strcpy(Config.NomVoie[1], "U2");
    const std::string r = Question("RDC ?\n");
    EXPECT_EQ(r.rfind("U1:", 0), 0u) << r;
    EXPECT_NE(r.find(",U2:"), std::string::npos) << r;
    EXPECT_NE(r.find(",Log="), std::string::npos) << r;

    // Power analysis: each parameter's instantaneous text instead of the channels.
    Config.C.NbPhase = 2;
    Config.C.NbPeriodeCalcul = 2;
    INIT_PARAM_EPA();
    COHER_EPA();
    Config.Valid_Epa_1000 = 1;
    const int n = static_cast<uint8_t>(Config.C.SavNbParametres);
    ASSERT_GT(n, 1);
    std::string attendu;
    for (int k = 0; k < n; ++k) {
        char t[128] = {};
        CAL_MESSAGE_INST_EPA(t, static_cast<char>(k));
        attendu += std::string(t) + ",";
    }
    const std::string epa = Question("RDC ?\n");
    EXPECT_EQ(epa.substr(0, attendu.size()), attendu);
    EXPECT_EQ(epa.find("U1:"), std::string::npos) << epa;
    EXPECT_EQ(epa.compare(attendu.size(), 4, "Log="), 0) << epa;
    Config.Valid_Epa_1000 = 0;
}

}  // namespace
