// Handlers of the acquisition family: mode, start and stop conditions, the edited trigger
// condition and its query, alarms, memory blocks, post-trigger, files, output scales, channels
// switched on, running a recording by mode and state, and the clock, keyboard-lock and update
// commands. Each case sets through the parser, then checks Config and the query reply.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "acquisition/etat_partage.h"
#include "acquisition/acquis_memoire.h"
#include "acquisition/fin_acquisition.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/memoire_fenetre.h"
#include "display/memoire_vue.h"
#include "paper/tracer.h"
#include "paper/tracer_memoire.h"
#include "platform/calllog.h"
#include "remote/commandes.h"
#include "remote/services.h"
#include "remote/var_itf.h"
#include "remote_fixture.h"
#include "support/canned.h"
#include "ui/choix_mode.h"

namespace {

// Adds nothing to RemoteTest; it only gives these cases a suite name of their own.
class RemoteAcq : public RemoteTest {};

TEST_F(RemoteAcq, ModeSetAndQuery) {
    struct Cas {
        const char* mode;
        const char* reponse;
    };
    // The set and the query go in one string, so the reply shows what the handler stored. The last
    // row returns to DIRECT, so each change of mode is made from a different one.
    for (const Cas& c : {Cas{"MEMORY", ":MODE MEMory\n"}, Cas{"FILE", ":MODE FILE\n"}, Cas{"GONOGO", ":MODE GONOgo\n"},
                         Cas{"DIRECT", ":MODE DIRect\n"}}) {
        EXPECT_EQ(Question(std::string("MODE ") + c.mode + "\nMODE ?\n"), c.reponse) << c.mode;
        EXPECT_EQ(Erreur_Itf, 0) << c.mode;
    }
    // POWER is checked by the call it makes, not by a reply, so the count must be exactly one.
    Executer("MODE POWER\n");
    EXPECT_EQ(CallCount("MODIF_MODE_EPA"), 1);
    // During a plot the mode is accepted without error and nothing changes.
    Executer("MODE MEMORY\n");
    // The plot state is forced by hand after MEMORY has set ModeAcqui to 1. DIRECT must then leave
    // that 1 in place, and error 0 alone would not show that the command was ignored.
    ConfBase.EtatTracer = cTracer_EnCours;
    Executer("MODE DIRECT\n");
    EXPECT_EQ(Erreur_Itf, 0);
    EXPECT_EQ(Config.ModeAcqui, 1);
}

TEST_F(RemoteAcq, TrafficLogOnAndOff) {
    Executer("MODE TCPTEST\n");
    EXPECT_EQ(ModeTestTCPIP, 1);
    // Sent between TCPTEST and NOTEST, so this command has to appear in the log that the loop
    // below reads.
    Executer("*CLS\n");
    Executer("MODE NOTEST\n");
    EXPECT_EQ(ModeTestTCPIP, 0);
    bool trouve = false;
    for (const auto& f : std::filesystem::directory_iterator(host("/var/ftp/HD"))) {
        const std::string nom = f.path().filename().string();
        // rfind with position 0 only matches at the start of the name, so this keeps the files
        // beginning with REMOTE and skips the rest of the directory.
        if (nom.rfind("REMOTE", 0) != 0) continue;
        trouve = true;
        EXPECT_NE(ReadHostFile(f.path().string()).find("Process *CLS\r\n"), std::string::npos);
    }
    // Without this check a directory holding no log file would pass, since the loop would then
    // test nothing.
    EXPECT_TRUE(trouve);
}

TEST_F(RemoteAcq, StartAndStopConditions) {
    Executer("START:TRIG\n");
    EXPECT_EQ(Config.TrigDepart.Type, 1);
    // TriggerREMOTE points at the trigger that later TRIG commands edit. Comparing addresses
    // proves which condition is selected, which equal contents would not.
    EXPECT_EQ(TriggerREMOTE, &Config.TrigDepart.Trigger);
    // STOP ? answers the stop condition's own type and moves the edited trigger to it.
    EXPECT_EQ(Question("STOP ?\n"), ":STOP:MANUAL\n");
    EXPECT_EQ(TriggerREMOTE, &Config.TrigArret.Trigger);
    EXPECT_EQ(Question("START ?\n"), ":START:TRIG\n");
    EXPECT_EQ(TriggerREMOTE, &Config.TrigDepart.Trigger);
    EXPECT_EQ(Question("START:AUTO\nSTART ?\n"), ":START:AUTO\n");
    // Numbers come back padded to a fixed width, so 1,2,3 is answered as "  1, 2, 3" and the
    // blanks are part of the expected text.
    EXPECT_EQ(Question("START:WAIT 1,2,3\nSTART ?\n"), ":START:WAIT  1, 2, 3\n");
    EXPECT_EQ(Config.TrigDepart.Attente, 0);
    EXPECT_EQ(Question("START:DATE 31,12,20,23,59,58\nSTART ?\n"), ":START:DATE 31,12,20,23,59,58\n");
    // The month is stored counting from 0: 12 is sent, 11 is kept, and the reply adds the one
    // back.
    EXPECT_EQ(Config.TrigDepart.Date.Mois, 11);
    EXPECT_EQ(Question("STOP:TRIG\nSTOP ?\n"), ":STOP:TRIG\n");
    // Direct mode: STOP:AUTO is error 3 but stored; a length is a stop of its own.
    Executer("STOP:AUTO\n");
    EXPECT_EQ(Erreur_Itf, 3);
    EXPECT_EQ(Config.TrigArret.Type, 0);
    EXPECT_EQ(Question("STOP:LENGTH 5\nSTOP ?\n"), ":STOP:LENGTH   5\n");
    // Memory mode: STOP:LENGth is error 3 but stored; STOP:WAIt is refused; STOP answers TRIG or AUTO.
    Config.ModeAcqui = 1;
    Executer("STOP:LENGTH 7\n");
    EXPECT_EQ(Erreur_Itf, 3);
    EXPECT_EQ(Config.TrigArret.DeclLongueurPapier, 7);
    // The length stop was stored, but in this mode the query does not name it: any type other than
    // the trigger is answered as AUTO.
    EXPECT_EQ(Question("STOP ?\n"), ":STOP:AUTO\n");
    Executer("STOP:WAIT 1,2,3\n");
    EXPECT_EQ(Erreur_Itf, 3);
    // Type 3 is the length stop left by STOP:LENGTH 7, so the refused WAIT has not replaced it.
    EXPECT_EQ(Config.TrigArret.Type, 3);
    Executer("STOP:AUTO\n");
    EXPECT_EQ(Erreur_Itf, 0);
    // File and go/no-go recordings are memory modes for the stop conditions too.
    struct Cas {
        const char* nom;
        char fichier, gabarit, epa;
    };
    // One flag is raised per row with ModeAcqui held at 1, so each kind of recording is tried
    // alone. Ending on STOP:AUTO with error 0 shows that the errors before it came from the stop
    // type and not from the mode.
    for (const Cas& c : {Cas{"file", 1, 0, 0}, Cas{"go/no-go", 0, 1, 0}, Cas{"power analysis", 0, 0, 1}}) {
        SCOPED_TRACE(c.nom);
        Config.ModeAcqui = 1;
        Config.ModeFichier = c.fichier;
        Config.ValidGabarit = c.gabarit;
        Config.Valid_Epa_1000 = c.epa;
        Executer("STOP:LENGTH 9\n");
        EXPECT_EQ(Erreur_Itf, 3);
        EXPECT_EQ(Question("STOP ?\n"), ":STOP:AUTO\n");
        Executer("STOP:WAIT 1,2,3\n");
        EXPECT_EQ(Erreur_Itf, 3);
        Executer("STOP:AUTO\n");
        EXPECT_EQ(Erreur_Itf, 0);
    }
    // Config is shared, so the flags are lowered again and no special recording stays selected.
    Config.ModeFichier = Config.ValidGabarit = Config.Valid_Epa_1000 = 0;
}

TEST_F(RemoteAcq, TriggerConditionAndItsQuery) {
    struct Cas {
        const char* commandes;
        const char* reponse;
    };
    // A short pattern is filled with 0 up to 16 characters, and a small x is answered as a
    // capital. The rows run in order on the same trigger: RESET empties the list but keeps the OR
    // set by the row before it, and AND then changes the operator of the empty list.
    for (const Cas& c : {
             Cas{"TRIG:LOG '1X0'\n", ":TRIG :LOG \"1X00000000000000\"\n"},
             Cas{"TRIG:LOG 'x111111111111110'\n", ":TRIG :LOG \"X111111111111110\"\n"},
             Cas{"TRIG:CHANNEL 3,S1,POS\n", ":TRIG :CHANNEL 3,S1,POS\n"},
             Cas{"TRIG:CHANNEL B1,S2,NEG\n", ":TRIG :CHANNEL B1,S2,NEG\n"},
             Cas{"TRIG:CHANNEL FA,S1,NEG\n", ":TRIG :CHANNEL FA,S1,NEG\n"},
             Cas{"TRIG:COM OR;:TRIG:COM:ADD 1,S1,POS;ADD 2,S2,NEG\n", ":TRIG :COM OR;ADD 1,S1,POS;ADD 2,S2,NEG;\n"},
             Cas{"TRIG:COM:RESET\n", ":TRIG :COM OR;\n"},
             Cas{"TRIG:COM AND\n", ":TRIG :COM AND;\n"},
         }) {
        EXPECT_EQ(Question(std::string(c.commandes) + "TRIG ?\n"), c.reponse) << c.commandes;
        // The query runs after the set commands, so the check reads Erreur_Itf_Preced and not
        // Erreur_Itf, which by then belongs to the query.
        EXPECT_EQ(Erreur_Itf_Preced, 0) << c.commandes;
    }
    // Refused channels and patterns change nothing.
    Executer("TRIG:LOG '1X0'\n");
    // The copy is compared byte for byte after each refusal, so a partial write shows even in a
    // field that TRIG ? does not report.
    const tTrigger_7381_1 avant = Config.TrigDepart.Trigger;
    // The refusals cover a digit other than 0 or 1, an empty pattern, a number past the 30 inputs,
    // names that are not a single channel (LOG, ALL), and an addition to the combined list.
    for (const char* refuse : {"TRIG:LOG '12'\n", "TRIG:LOG ''\n", "TRIG:CHANNEL A7,S1,POS\n", "TRIG:CHANNEL 31,S1,POS\n",
                               "TRIG:CHANNEL LOG,S1,POS\n", "TRIG:CHANNEL ALL,S1,POS\n", "TRIG:COM:ADD G1,S1,POS\n"}) {
        Executer(refuse);
        EXPECT_EQ(Erreur_Itf, 3) << refuse;
        EXPECT_EQ(std::memcmp(&avant, &Config.TrigDepart.Trigger, sizeof avant), 0) << refuse;
    }
    EXPECT_EQ(Question("TRIG ?\n"), ":TRIG :LOG \"1X00000000000000\"\n");
}

TEST_F(RemoteAcq, DeltaTimeSteps) {
    struct Cas {
        int n;
        int unite;
        int index;
    };
    // Units run 0 for microseconds, 1 milliseconds, 2 seconds, 3 minutes and 4 hours. An index of
    // -1 is this table's own mark for a refused step.
    for (const Cas& c : {Cas{1, 0, c1usec}, Cas{500, 1, c500msec}, Cas{20, 2, c20sec}, Cas{30, 3, c30min},
                         Cas{50, 3, c30min}, Cas{1, 4, c1Heure},
                         Cas{600, 1, -1}, Cas{3, 0, -1}, Cas{50, 2, -1}, Cas{100, 3, -1}, Cas{2, 4, -1}}) {
        // RECUP_ECHANT is called directly, not through the parser, so an error left by the row
        // before must be cleared by hand.
        Erreur_Itf = 0;
        const int index = RECUP_ECHANT(c.n, c.unite);
        if (c.index < 0) {
            EXPECT_EQ(Erreur_Itf, 3) << c.n << "/" << c.unite;
            // A refused step returns 0, not a negative index, so a caller has to look at
            // Erreur_Itf as well as the result.
            EXPECT_EQ(index, 0);
        } else {
            EXPECT_EQ(index, c.index) << c.n << "/" << c.unite;
        }
    }
    Executer("TRIG:COM:DELTA 500,MIL\n");
    EXPECT_EQ(Config.TrigDepart.PenteTemps, c500msec);
    Executer("TRIG:COM:DELTA 3,MIL\n");
    EXPECT_EQ(Erreur_Itf, 3);
    EXPECT_EQ(Config.TrigDepart.PenteTemps, c500msec);
    // 600 MIL gives error 10 here but error 3 when passed straight to RECUP_ECHANT above, so the
    // command refuses the number before the step lookup. 3 MIL gets as far as the lookup and fails
    // there.
    Executer("TRIG:COM:DELTA 600,MIL\n");
    EXPECT_EQ(Erreur_Itf, 10);
    Erreur_Itf = 0;
    ENVOIE_ECHANTILLON(c500msec);
    EXPECT_EQ(Argument_Itf[0], 500);
    EXPECT_EQ(Argument_Itf[1], 1);
    ENVOIE_ECHANTILLON(c1Heure);
    EXPECT_EQ(Argument_Itf[0], 1);
    EXPECT_EQ(Argument_Itf[1], 4);
    // Every code of the table is sent as a value and unit that come back as the same code.
    for (int code = c1usec; code <= c1Heure; ++code) {
        NumArg_Itf = 0;
        ENVOIE_ECHANTILLON(code);
        Erreur_Itf = 0;
        EXPECT_EQ(RECUP_ECHANT(Argument_Itf[0], Argument_Itf[1]), code) << code;
        EXPECT_EQ(Erreur_Itf, 0) << code;
    }
    // The external clock and the sub-microsecond codes have no whole microsecond value.
    for (int code : {cHorlogeExtern, c1nanosec, c500nanosec}) {
        NumArg_Itf = 0;
        ENVOIE_ECHANTILLON(code);
        // The value 0 is what marks these codes, since unit 0 by itself also stands for
        // microseconds.
        EXPECT_EQ(Argument_Itf[0], 0) << code;
        EXPECT_EQ(Argument_Itf[1], 0) << code;
    }
}

TEST_F(RemoteAcq, AlarmsEditTheirOwnTrigger) {
    Executer("ALARM B\n");
    EXPECT_EQ(TriggerREMOTE, &Config.Alarme.TrigAlarme[1]);
    // ALARM:DEF names no alarm: it acts on the one chosen by ALARM B, letter B being index 1.
    EXPECT_EQ(Question("ALARM:DEF REC\nALARM ?\n"), ":ALARM:DEF RECtr\n");
    EXPECT_EQ(Config.Alarme.TypeAlarme[1], 2);
    Executer("TRIG:LOG '11'\n");
    // The first character is bit 0, so '11' sets bits 0 and 1: 1 + 2 = 3.
    EXPECT_EQ(Config.Alarme.TrigAlarme[1].TriggerLogique.TrigL, 3u);
    // The start condition must stay as it was, because ALARM B moved the edited trigger away from
    // it.
    EXPECT_EQ(Config.TrigDepart.Trigger.VoieOuLogique, 0);
}

TEST_F(RemoteAcq, MemoryAndFileSettings) {
    EXPECT_EQ(Question("MEMBLOC 64\nMEMBLOC ?\n"), ":MEMBLOC  64,  0\n");
    // The block count is stored as a power of two: 64 is 2 to the 6. That is why 3 is refused
    // below and 6 stays.
    EXPECT_EQ(Config.NbBanque, 6);
    Executer("MEMBLOC 3\n");
    EXPECT_EQ(Erreur_Itf, 3);
    EXPECT_EQ(Config.NbBanque, 6);
    EXPECT_EQ(Question("POSTRIG -20,ON\nPOSTRIG ?\n"), ":POSTRIG  -20,ON\n");
    EXPECT_EQ(Config.DeclenTrigger, -20);
    EXPECT_EQ(Question("MEM:CONT PL,F\nMEM:CONT ?\n"), ":MEM:CONT NOPlot,NOFile\n");
    EXPECT_EQ(Config.TraceAuto, 1);
    EXPECT_EQ(Config.SauveDisquette, 1);
    Executer("FILE:NAME BIN,'ABCDEFGHIJKLMNOPQRSTUV'\n");
    EXPECT_EQ(Erreur_Itf, 0);
    EXPECT_EQ(std::string(Config.NomFicAuto, 22), "ABCDEFGHIJKLMNOPQRSTUV");
    EXPECT_EQ(Config.NomFicAuto[23], 12);
    EXPECT_EQ(Question("FILE:LENGTH 12.5,MS\nFILE:LENGTH ?\n"), ":FILE:LENGTH +1.250E+01,MSample\n");
    // LimitTotalFile is 0 for a real length and becomes 1 when the length is 0. The reply to 0,KS
    // is given in MSample, not in the unit sent.
    EXPECT_EQ(Config.LimitTotalFile, 0);
    EXPECT_EQ(Question("FILE:LENGTH 0,KS\nFILE:LENGTH ?\n"), ":FILE:LENGTH +0.000E+00,MSample\n");
    EXPECT_EQ(Config.LimitTotalFile, 1);
    // OUTBloc picks the memory view's bank (from 1) and its window in % of the record.
    ClearCalls();
    // Set first so that bank 3, index 2, lies within the existing banks.
    DerniereBanque = 7;   // a memory of eight banks
    EXPECT_EQ(Question("OUTBLOC 3,25,50\nOUTBLOC ?\n"), ":OUTBLOC   3,+2.500E+01,+5.000E+01\n");
    EXPECT_EQ(NbBanqueSortie, 2);
    EXPECT_DOUBLE_EQ(Origine_Fenetre, 0.25 * cMaxFenetre);
    EXPECT_DOUBLE_EQ(Duree_Fenetre, 0.5 * cMaxFenetre);
    // Counted from ClearCalls above, so the set and the query together may call INIT_MEM only
    // once.
    EXPECT_EQ(CallCount("INIT_MEM"), 1);
    EXPECT_EQ(Question("FILE:PRETRIG 12.5\nFILE:PRETRIG ?\n"), ":FILE:PRETRIG +1.250E+01\n");
    // Stored in tenths: 12.5 becomes 125.
    EXPECT_EQ(Config.PreTriggerFile, 125u);
}

TEST_F(RemoteAcq, OutputScales) {
    // 30 is not refused but taken as 50, the same code 5 that OUTSAMPLE 50 gives; 3 is refused and
    // leaves that code alone.
    EXPECT_EQ(Question("OUTSAMPLE 30\nOUTSAMPLE ?\n"), ":OUTSAMPLE    50\n");
    EXPECT_EQ(Config.Echelle_Papier, 5);
    Executer("OUTSAMPLE 50\n");
    EXPECT_EQ(Config.Echelle_Papier, 5);
    Executer("OUTSAMPLE 3\n");
    EXPECT_EQ(Erreur_Itf, 3);
    EXPECT_EQ(Config.Echelle_Papier, 5);
    EXPECT_EQ(Question("OUTREC XY,250\nOUTREC ?\n"), ":OUTREC XY,  250\n");
    Executer("OUTREC XY,150\n");
    EXPECT_EQ(Erreur_Itf, 3);
    // Neither field may move on a refused size: the X-Y output and the 250 plot, TypeXY 1, both
    // stay from the command before.
    EXPECT_EQ(Config.SortiePapier, 1);
    EXPECT_EQ(Config.TypeXY, 1);
    EXPECT_EQ(Question("OUTREC FT,20\nOUTREC ?\n"), ":OUTREC FT,   20\n");
}

TEST_F(RemoteAcq, ChannelsSwitchedOn) {
    std::string tous;
    // Builds the expected list from the channel words themselves. Each is followed by a comma, the
    // last included, because the reply ends that way when logic is off.
    for (int c = 0; c < 30; ++c) {
        char mot[8];
        MOT_VOIE_REMOTE(mot, sizeof mot, static_cast<uint8_t>(c));
        tous += std::string(mot) + ",";
    }
    EXPECT_EQ(Question("VALID ALL,ON\nVALID ?\n"), ":VALID " + tous + "\n");
    // ALL covers only the 30 channels present, bits 0 to 29; the bits beyond must stay off.
    EXPECT_FALSE(TST_B_ONOFF(Config.OnOffPap, 30));
    EXPECT_FALSE(TST_B_ONOFF(Config.OnOffPap, 72));
    Executer("VALID LOG,ON\n");
    // The logic inputs have one switch for the group, at bit 96, after the channel bits.
    EXPECT_TRUE(TST_B_ONOFF(Config.OnOffPap, 96));
    Executer("VALID 3,OFF\n");
    EXPECT_FALSE(TST_B_ONOFF(Config.OnOffPap, 2));
    const std::string reponse = Question("VALID ?\n");
    // The first 13 characters are ":VALID " (7) and "1,2,4," (6), which shows 3 missing. LOG
    // closes the list with no comma after it.
    EXPECT_EQ(reponse.substr(0, 13), ":VALID 1,2,4,");
    EXPECT_EQ(reponse.substr(reponse.size() - 5), ",LOG\n");
    const tOn_Off_7381_1 avant = Config.OnOffPap;
    for (const char* refuse : {"VALID 31,ON\n", "VALID A7,ON\n", "VALID G1,ON\n"}) {
        Executer(refuse);
        EXPECT_EQ(Erreur_Itf, 3) << refuse;
        EXPECT_EQ(std::memcmp(&avant, &Config.OnOffPap, sizeof avant), 0) << refuse;
    }
    Executer("VALID ALL,OFF\n");
    // The loop covers bits 0 to 95 and stops before the logic bit, so it says nothing about LOG.
    for (int c = 0; c < 96; ++c) EXPECT_FALSE(TST_B_ONOFF(Config.OnOffPap, c)) << c;
}

TEST_F(RemoteAcq, RecordByModeAndState) {
    struct Etat {
        int mode;      // ModeAcqui
        int epa;       // power analysis
        int trace;     // EtatTracer
        int acq;       // AcquisTrans
        const char* reponse;
    };
    // In direct mode the answer follows the plot state; in memory mode or power analysis it
    // follows the acquisition state. The row with mode 0, power analysis on and acquisition 3
    // shows that the power flag alone is enough to switch to the latter.
    for (const Etat& e : {Etat{0, 0, 0, 0, "OFF"}, Etat{0, 0, 1, 0, "WAIT END"}, Etat{0, 0, 2, 0, "WAIT TRIGGER"},
                          Etat{1, 0, 0, 0, "OFF"}, Etat{1, 0, 0, 1, "WAIT TRIGGER"}, Etat{1, 0, 0, 2, "WAIT TRIGGER"},
                          Etat{1, 0, 0, 3, "WAIT END"}, Etat{1, 0, 0, 5, "OFF"}, Etat{0, 1, 0, 0, "OFF"},
                          Etat{0, 1, 0, 3, "WAIT END"}, Etat{0, 1, 0, 5, "OFF"}}) {
        Config.ModeAcqui = static_cast<char>(e.mode);
        Config.Valid_Epa_1000 = static_cast<char>(e.epa);
        ConfBase.EtatTracer = static_cast<tTracer>(e.trace);
        ConfBase.AcquisTrans = static_cast<tAcquisTrans>(e.acq);
        EXPECT_EQ(Question("RECORD ?\n"), std::string(":RECORD ") + e.reponse + "\n")
            << e.mode << e.epa << e.trace << e.acq;
    }
}

// An ended memory acquisition (state 5) already answers OFF; a RECord ON sent then is made once
// the fast thread's next tick has stopped it, and a RECord OFF before the tick cancels it.
TEST_F(RemoteAcq, AnOnSentWhileAnEndedAcquisitionAwaitsItsStopIsMadeOnceItStops) {
    Config.ModeAcqui = 1;
    for (const bool annule : {false, true}) {
        // Resets the call log so that each pass counts its own T_TRACER calls from zero.
        ClearCalls();
        ConfBase.AcquisTrans = cAcqTransTermine;
        EXPECT_EQ(Question("RECORD ?\n"), ":RECORD OFF\n");
        Executer(annule ? "RECORD ON\nRECORD OFF\n" : "RECORD ON\n");
        // The ON is only held at this point; starting now would come before the ended acquisition
        // has been stopped.
        EXPECT_EQ(CallCount("T_TRACER"), 0);
        TEST_DECL_MEM_5msec();   // the tick
        EXPECT_EQ(ConfBase.AcquisTrans, cAcquisTransArret);
        // Must come after the tick: the held ON is made here, once the state is back to stopped.
        TRAIT_MESSAGE_INTERF();   // the main loop's next pass
        EXPECT_EQ(CallCount("T_TRACER"), annule ? 0 : 1) << annule;
        // Clears the follow-on request so that the second pass does not begin with one pending.
        SuiteAcquisition.store(0);
    }
}

TEST_F(RemoteAcq, RecordActionsByMode) {
    Executer("RECORD ON\n");
    EXPECT_EQ(CallCount("T_TRACER"), 1);
    Executer("RECORD TRIG\n");
    EXPECT_EQ(CallCount("LANCE_TRACER"), 1);
    Executer("RECORD MEMTRIG\n");
    EXPECT_EQ(CallCount("TRIGGER_MIXTE_IHM"), 1);
    ConfBase.EtatTracer = cTracer_EnCours;
    // A RECORD ON during a running plot starts nothing, so T_TRACER stays at the 1 counted
    // earlier, and only the OFF acts. The call counts run on through this whole case.
    Executer("RECORD ON\nRECORD OFF\n");
    EXPECT_EQ(CallCount("T_TRACER"), 1);
    EXPECT_EQ(CallCount("ARRET_TRACER"), 1);
    ConfBase.EtatTracer = cTracer_Arret;
    // The register holds bits that add up, and the check below wants exactly 64, so earlier bits
    // must go.
    RegEtatAlarm = 0;   // the paper trace started above raised its own alarm bit
    // Memory mode: TRIG asks the next trigger test for the trigger; OFF aborts: the acquisition
    // ends (state 5) and its follow-on stops it and raises alarm 64.
    Config.ModeAcqui = 1;
    ConfBase.AcquisTrans = cAcqTransAttenteDecl;
    LancementTriggerManuel.store(0);
    Executer("RECORD TRIG\n");
    EXPECT_EQ(LancementTriggerManuel.load(), 1);
    // TRIG only posts a request, so the state must not move until a trigger test has taken it up.
    EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransAttenteDecl);
    ConfBase.AcquisTrans = cAcqTransApresDecl;
    // Cleared so that the 1 read below can only come from RECORD OFF.
    ForceDeclench = 0;
    Executer("RECORD ON\nRECORD OFF\n");
    EXPECT_EQ(CallCount("T_TRACER"), 1);
    EXPECT_EQ(ConfBase.AcquisTrans, cAcqTransTermine);
    EXPECT_EQ(ForceDeclench, 1);
    // The follow-on is requested and run by hand; it has to consume the request and take the state
    // from ended to stopped.
    SuiteAcquisition.store(1);
    SUITE_ACQUISITION_AUXIL();
    EXPECT_EQ(SuiteAcquisition.load(), 0);
    EXPECT_EQ(ConfBase.AcquisTrans, cAcquisTransArret);
    EXPECT_EQ(RegEtatAlarm.load(), 64);
    LancementTriggerManuel.store(0);
    EXPECT_EQ(Question("MEMBLOC ?\n"), ":MEMBLOC   1,  1\n");
}

TEST_F(RemoteAcq, PlotOffCancelsOnlyAPlotThatIsAskedForOrRuns) {
    // State 0 means no plot, so OFF must not raise ForceDeclench there; left raised, it would be
    // waiting for the next plot or acquisition to find.
    for (const char etat : {0, 1, 2}) {
        DemandeTracerMem.store(etat);
        ForceDeclench = 0;
        Executer("PLOTREC OFF\n");
        EXPECT_EQ(ForceDeclench, etat != 0 ? 1 : 0) << int(etat);
        EXPECT_EQ(DemandeTracerMem.load(), etat);   // the plot's own step ends it
    }
    DemandeTracerMem.store(0);
    ForceDeclench = 0;
}

TEST_F(RemoteAcq, ClockKeyboardLockAndUpgrade) {
    Executer("DATE 31,2,20\n");
    EXPECT_EQ(Erreur_Itf, 10);
    // 29 February is refused for 2021 and accepted below for 2020, a leap year, so the year takes
    // part in the check.
    Executer("DATE 29,2,21\n");
    EXPECT_EQ(Erreur_Itf, 10);
    // Read before any valid date is sent, so a "date -s" line here could only come from a refused
    // one.
    for (const std::string& ligne : ReadJournal()) EXPECT_EQ(ligne.find("date -s"), std::string::npos) << ligne;
    Executer("DATE 29,2,20\n");
    EXPECT_EQ(Erreur_Itf, 0);
    Executer("DATE 1,12,20\n");
    bool date = false;
    bool hwclock = false;
    for (const std::string& ligne : ReadJournal()) {
        // The command takes day, month, year but the system call takes month first with a
        // four-digit year: 1,12,20 becomes 12/1/2020. A day and month that differ are needed to
        // show the swap. The journal also holds the earlier valid date, so every line is searched.
        date = date || ligne.find("date -s '12/1/2020 ") != std::string::npos;
        hwclock = hwclock || ligne.find("/sbin/hwclock") != std::string::npos;
    }
    EXPECT_TRUE(date);
    EXPECT_TRUE(hwclock);
    Executer("KEYBLOCK ON\n");
    EXPECT_EQ(ConfBase.BlocageClavier, 4660);
    EXPECT_EQ(BlocClavRS232, 1);
    // BLOCCLAV is a second word for the same lock: it releases what KEYBLOCK set.
    Executer("BLOCCLAV OFF\n");
    EXPECT_EQ(ConfBase.BlocageClavier, 0);
    Executer("UPGRADE REBOOT\n");
    bool reboot = false;
    // The reboot is looked for as a line in the journal, which is how system commands are observed
    // here.
    for (const std::string& ligne : ReadJournal()) reboot = reboot || ligne.find("reboot -f") != std::string::npos;
    EXPECT_TRUE(reboot);
    EXPECT_EQ(Question("UPGRADE ON\nUPGRADE ?\n"), ":UPGRADE error\n");
}

}  // namespace
