// Alarms: the 5 ms step with its hold-off, mail delay, annotation and paper mark, read back from
// the output register after every tick; the kinds of evaluation; when an alarm may annotate.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "acquisition/alarmes.h"
#include "acquisition/etat_partage.h"
#include "acquisition/mapping.h"
#include "acquisition/vareepr.h"
#include "paper/erreur_papier.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "paper/tete.h"
#include "platform/bus.h"
#include "remote/services.h"
#include "storage/annotations.h"
#include "support/temproot.h"
#include "support/ticks.h"

namespace {

std::vector<std::string> g_appels;

void FausseAnnotation(char kind) {
    g_appels.push_back("annotation " + std::to_string(static_cast<int>(kind)) + " slot " +
                       std::to_string(static_cast<int>(NumeroChoixAnnotation)));
}
void FausseMarque() { g_appels.push_back("marque"); }

// Level condition on one bit of the logic word: true while that bit is 1.
void ConditionBit(int alarme, int bit) {
    tTrigger_7381_1& t = Config.Alarme.TrigAlarme[alarme];
    std::memset(&t, 0, sizeof t);
    t.VoieOuLogique = 1;
    t.Front_Niveau = 1;
    t.TrigLogiqueORAND = 0;
    t.TriggerLogique.Masque = static_cast<uint16_t>(0xFFFFu & ~(1u << bit));
    t.TriggerLogique.TrigL = static_cast<uint16_t>(1u << bit);
}

class Alarmes : public TempRootTest {
 protected:
    void SetUp() override {
        TempRootTest::SetUp();
        std::memset(&Config.Alarme, 0, sizeof Config.Alarme);
        std::memset(Config.sendmailtoalarme, 0, sizeof Config.sendmailtoalarme);
        Config.Valid_Epa_1000 = 0;
        Config.ModeAcqui = 0;
        Config.ModeFichier = 0;
        Config.ValidEchanFicPlus = 0;
        Config.VarAnnotPapierAlarm = 0;
        Config.VarAnnotNumeroAlarme = 1;
        ConfBase.ModeTracer = 0;
        ConfBase.EtatTracer = cTracer_Arret;
        ConfBase.AcquisTrans = cAcquisTransArret;
        NbAlarmeVisu = 3;
        ErreurPapier = 0;
        OnAEuLeTrigger = 0;
        TabLecEntree[96] = 0;
        AvanceMoteur.store(0);
        EnvoieMail.store(0);
        for (auto& m : mailalarme) m.store(0);
        NumeroChoixAnnotation = 0;
        std::memset(&ArmementAlarme, 0, sizeof ArmementAlarme);
        RAZ_ALARMES();
        g_appels.clear();
        annotation_ = AlarmeAnnotation;
        marque_ = AlarmeMarquePapier;
        AlarmeAnnotation = FausseAnnotation;
        AlarmeMarquePapier = FausseMarque;
    }
    void TearDown() override {
        AlarmeAnnotation = annotation_;
        AlarmeMarquePapier = marque_;
        RAZ_ALARMES();
        ResetSampleStream();
        TempRootTest::TearDown();
    }

    // One 5 ms tick of the alarm step; the output register as read after it.
    uint32_t Tick() {
        CALC_ALARME();
        return Registre();
    }
    static uint32_t Registre() { return BusRead32(PCI_RegEcriture + OFS_ECR(Alarme)); }

    void (*annotation_)(char) = nullptr;
    void (*marque_)() = nullptr;
};

// The whole life of the outputs, one tick at a time: type 0 always on, a paper-error alarm
// dropping during the error, the 5-tick hold-off after each change, and a mail that delays the
// write by one pass.
TEST_F(Alarmes, TickSequenceReadFromTheRegister) {
    Config.Alarme.TypeAlarme[0] = cAlarmeSans;
    Config.Alarme.TypeAlarme[1] = cAlarmeErreurPapier;
    Config.Alarme.TypeAlarme[2] = cAlarmeAcquisition;
    TRANS_ALARME(0x55);   // whatever was there before the first pass

    std::vector<uint32_t> lus;
    auto ticks = [&](int n) {
        for (int k = 0; k < n; ++k) lus.push_back(Tick());
    };

    ticks(1);   // tick 1: A (none) and B (no paper error) on, C waits for a trigger
    EXPECT_EQ(lus.back(), 3u);
    EXPECT_EQ(BufferAlarme.load(), 3u);
    EXPECT_EQ(DemandeAffichAlarme.load(), 1);
    EXPECT_EQ(DeCompteurAlarme, cHoldOffAlarme);

    ErreurPapier = 1;   // from tick 2 on
    ticks(5);           // ticks 2-6: held off, nothing re-evaluated
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(lus[k], 3u) << "tick " << k + 1;
    EXPECT_EQ(CalculAlarme, 3u) << "not evaluated during the hold-off";
    ticks(1);   // tick 7: B drops during the paper error
    EXPECT_EQ(lus.back(), 1u);

    ErreurPapier = 0;
    Config.sendmailtoalarme[1] = 1;
    ticks(5);   // ticks 8-12: held off again
    for (int k = 7; k <= 11; ++k) EXPECT_EQ(lus[k], 1u) << "tick " << k + 1;
    EXPECT_EQ(EnvoieMail.load(), 0);
    ticks(1);   // tick 13: B rises with its mail option: the mail is asked, the write waits
    EXPECT_EQ(lus.back(), 1u);
    EXPECT_EQ(EnvoieMail.load(), 2);
    EXPECT_EQ(mailalarme[1].load(), 1);
    EXPECT_EQ(mailalarme[0].load(), 0);
    EXPECT_EQ(DeCompteurAlarme, 0) << "the hold-off is not armed by a mail pass";
    ticks(1);   // tick 14: written on the next pass, no second mail
    EXPECT_EQ(lus.back(), 3u);
    EnvoieMail.store(0);
    ticks(10);
    EXPECT_EQ(lus.back(), 3u);
    EXPECT_EQ(EnvoieMail.load(), 0);

    // The acquisition trigger raises C.
    OnAEuLeTrigger = 1;
    ticks(1);
    EXPECT_EQ(lus.back(), 7u);
    EXPECT_TRUE(g_appels.empty()) << "no annotation outside a trace or a file acquisition";
}

// The 5 ms tick of the running chain reaches the alarm step.
TEST_F(Alarmes, TheFiveMillisecondTickWritesTheOutputs) {
    TRANS_ALARME(0);
    const auto avant = CompteurTemps_5ms;
    StepSamples(25);
    ASSERT_EQ(CompteurTemps_5ms - avant, 1) << "25 samples of 200 us make one 5 ms tick";
    EXPECT_EQ(Registre(), 7u) << "three alarms of kind none are on";
}

// Two alarms rising in the same pass while a direct paper trace runs: only the lower one
// annotates, with its own text slot.
TEST_F(Alarmes, TwoRisingTogetherAnnotateTheLower) {
    Config.ValidEchanFicPlus = 1;   // memory mode off: the slow-acquisition file makes it possible
    ConfBase.EtatTracer = cTracer_EnCours;
    for (int i : {1, 2}) {
        Config.Alarme.TypeAlarme[i] = cAlarmeDeclencheur;
        ConditionBit(i, i);
        Config.Alarme.Option[i] = 1;
    }
    Config.Alarme.TypeAlarme[0] = cAlarmeDeclencheur;
    ConditionBit(0, 0);
    EXPECT_EQ(Tick(), 0u);
    EXPECT_EQ(DeCompteurAlarme, 0) << "no change, no hold-off";

    TabLecEntree[96] = 0x6;   // bits 1 and 2: alarms B and C at once
    EXPECT_EQ(Tick(), 6u);
    ASSERT_EQ(g_appels.size(), 1u);
    EXPECT_EQ(g_appels[0], "annotation 1 slot 1");
    EXPECT_EQ(NumeroChoixAnnotation, 1);

    // Without the annotate option the alarm is still chosen, nothing is started.
    for (int k = 0; k < cHoldOffAlarme; ++k) Tick();
    Config.Alarme.Option[0] = 0;
    TabLecEntree[96] = 0x7;
    EXPECT_EQ(Tick(), 7u);
    EXPECT_EQ(g_appels.size(), 1u);
    EXPECT_EQ(NumeroChoixAnnotation, 0);
}

// File mode after the trigger also annotates; an alarm past the five text slots never does;
// alarms at or above NbAlarmeVisu are not evaluated.
TEST_F(Alarmes, AnnotationSlotsAndVisibleAlarms) {
    Config.ModeAcqui = 1;
    Config.ModeFichier = 1;
    ConfBase.AcquisTrans = cAcqTransApresDecl;
    NbAlarmeVisu = 6;
    for (int i = 0; i < 6; ++i) {
        Config.Alarme.TypeAlarme[i] = cAlarmeDeclencheur;
        ConditionBit(i, i);
        Config.Alarme.Option[i] = 1;
    }
    TabLecEntree[96] = 0x20;   // only the sixth alarm
    EXPECT_EQ(Tick(), 0x20u);
    EXPECT_TRUE(g_appels.empty());
    for (int k = 0; k < cHoldOffAlarme; ++k) Tick();
    TabLecEntree[96] = 0x30;   // the fifth rises: slot 4
    EXPECT_EQ(Tick(), 0x30u);
    ASSERT_EQ(g_appels.size(), 1u);
    EXPECT_EQ(g_appels[0], "annotation 1 slot 4");

    RAZ_ALARMES();
    NbAlarmeVisu = 3;
    TabLecEntree[96] = 0x3F;
    EXPECT_EQ(Tick(), 0x07u) << "only the visible alarms";
}

// With paper marks on for alarm B, its rise marks the paper while the motor runs; A's rise does
// not, and the outputs keep every alarm's bit.
TEST_F(Alarmes, PaperMarkForTheChosenAlarm) {
    Config.VarAnnotPapierAlarm = 1;
    Config.VarAnnotNumeroAlarme = 2;
    AvanceMoteur.store(1);
    for (int i : {0, 1}) {
        Config.Alarme.TypeAlarme[i] = cAlarmeDeclencheur;
        ConditionBit(i, i);
    }
    Config.Alarme.TypeAlarme[2] = cAlarmeSans;
    EXPECT_EQ(Tick(), 4u);
    EXPECT_TRUE(g_appels.empty());
    for (int k = 0; k < cHoldOffAlarme; ++k) Tick();
    TabLecEntree[96] = 1;
    EXPECT_EQ(Tick(), 5u);
    EXPECT_TRUE(g_appels.empty()) << "A is not the marking alarm";
    for (int k = 0; k < cHoldOffAlarme; ++k) Tick();
    TabLecEntree[96] = 3;
    EXPECT_EQ(Tick(), 7u) << "the mark keeps the other outputs";
    EXPECT_EQ(g_appels, std::vector<std::string>{"marque"});

    // Motor stopped: no mark.
    for (int k = 0; k < cHoldOffAlarme; ++k) Tick();
    TabLecEntree[96] = 1;
    Tick();
    for (int k = 0; k < cHoldOffAlarme; ++k) Tick();
    AvanceMoteur.store(0);
    TabLecEntree[96] = 3;
    EXPECT_EQ(Tick(), 7u);
    EXPECT_EQ(g_appels.size(), 1u);
}

TEST_F(Alarmes, NothingInPowerAnalysisMode) {
    Config.Valid_Epa_1000 = 1;
    TRANS_ALARME(0x40);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(Tick(), 0x40u);
    EXPECT_EQ(BufferAlarme.load(), 0u);
    EXPECT_EQ(DemandeAffichAlarme.load(), 0);
    DeCompteurAlarme = 3;
    Tick();
    EXPECT_EQ(DeCompteurAlarme, 3) << "not even the hold-off counts";
}

TEST_F(Alarmes, EvaluationByKind) {
    struct Cas {
        char type;
        int modeAcqui;
        tTracer tracer;
        char trigger;
        uint16_t erreur;
        char attendu;
        char triggerApres;
    };
    const Cas cas[] = {
        {cAlarmeSans, 0, cTracer_Arret, 0, 1, 1, 0},
        {7, 0, cTracer_Arret, 0, 0, 1, 0},   // unknown kinds are on
        {cAlarmeErreurPapier, 0, cTracer_Arret, 0, 0, 1, 0},
        {cAlarmeErreurPapier, 0, cTracer_Arret, 0, 2, 0, 0},
        {cAlarmeAcquisition, 1, cTracer_Arret, 0, 0, 0, 0},
        {cAlarmeAcquisition, 1, cTracer_Arret, 1, 0, 1, 1},
        // A paper trace outside memory mode counts as the trigger and records it.
        {cAlarmeAcquisition, 0, cTracer_EnCours, 0, 0, 1, 1},
        {cAlarmeAcquisition, 1, cTracer_EnCours, 0, 0, 0, 0},
        {cAlarmeAcquisition, 0, cTracer_AttenteDeclenchement, 0, 0, 0, 0},
    };
    for (const Cas& c : cas) {
        Config.Alarme.TypeAlarme[0] = c.type;
        Config.ModeAcqui = static_cast<char>(c.modeAcqui);
        ConfBase.EtatTracer = c.tracer;
        OnAEuLeTrigger = c.trigger;
        ErreurPapier = c.erreur;
        EXPECT_EQ(TEST_ALARME(0), c.attendu) << "type " << int(c.type) << " tracer " << c.tracer;
        EXPECT_EQ(OnAEuLeTrigger, c.triggerApres) << "type " << int(c.type) << " tracer " << c.tracer;
    }
}

// An edge condition true when armed waits until it was seen false once.
TEST_F(Alarmes, EdgeConditionUsesTheAlarmArming) {
    Config.Alarme.TypeAlarme[0] = cAlarmeDeclencheur;
    ConditionBit(0, 0);
    Config.Alarme.TrigAlarme[0].Front_Niveau = 0;
    TabLecEntree[96] = 1;
    EXPECT_EQ(TEST_ALARME(0), 0);
    TabLecEntree[96] = 0;
    EXPECT_EQ(TEST_ALARME(0), 0);
    TabLecEntree[96] = 1;
    EXPECT_EQ(TEST_ALARME(0), 1);
}

TEST_F(Alarmes, WhenAnAlarmMayAnnotate) {
    struct Cas {
        char type;
        char epa, modeAcqui, modeFichier, ficPlus;
        char attendu;
    };
    const Cas cas[] = {
        {cAlarmeDeclencheur, 0, 1, 1, 0, 1},   // file mode in memory mode
        {cAlarmeDeclencheur, 0, 1, 0, 1, 0},   // memory mode without file
        {cAlarmeDeclencheur, 0, 0, 0, 1, 1},   // slow-acquisition file
        {cAlarmeDeclencheur, 0, 0, 0, 0, 0},
        {cAlarmeDeclencheur, 1, 1, 1, 1, 0},   // power analysis
        {cAlarmeSans, 0, 1, 1, 1, 0},
        {cAlarmeAcquisition, 0, 1, 1, 1, 0},
        {cAlarmeErreurPapier, 0, 0, 0, 1, 0},
    };
    for (const Cas& c : cas) {
        Config.Alarme.TypeAlarme[2] = c.type;
        Config.Valid_Epa_1000 = c.epa;
        Config.ModeAcqui = c.modeAcqui;
        Config.ModeFichier = c.modeFichier;
        Config.ValidEchanFicPlus = c.ficPlus;
        EXPECT_EQ(VALID_IHM_ALARM_ANNOT(2), c.attendu)
            << int(c.type) << int(c.epa) << int(c.modeAcqui) << int(c.modeFichier) << int(c.ficPlus);
    }
    EXPECT_EQ(VALID_IHM_ALARM_ANNOT(-1), 0);
    EXPECT_EQ(VALID_IHM_ALARM_ANNOT(6), 0);
}

}  // namespace
