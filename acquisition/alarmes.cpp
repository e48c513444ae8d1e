// Alarm evaluation on the 5 ms tick (fast thread): each alarm's state, the hold-off after a
// change, the mail request, the annotation of the recording, the paper mark and the output
// register. The settings are read from Config without a lock (the form changes them in place on
// the main thread); BufferAlarme and DemandeAffichAlarme are the atomics the main thread reads.
#include "acquisition/alarmes.h"

#include "acquisition/etat_partage.h"
#include "acquisition/mapping.h"
#include "acquisition/vareepr.h"
#include "paper/erreur_papier.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "remote/services.h"
#include "storage/annotations.h"
#include "storage/services.h"

uint8_t CalculAlarme = 0;
std::atomic<uint8_t> BufferAlarme{0};
char tabalarme[cNbAlarmeMax] = {};
int DeCompteurAlarme = 0;
std::atomic<char> DemandeAffichAlarme{0};

void (*AlarmeAnnotation)(char kind) = APPEL_ANNOTATION;
void (*AlarmeMarquePapier)() = INIT_VAR_TETE;

namespace {

// Annotation slots of the settings (Config.Tab_Annot).
constexpr int cNbSlotAnnot = 5;

bool ModeEPA() { return Config.Valid_Epa_1000 == 1; }

tTracer EtatTracer() { return __atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED); }

tAcquisTrans AcquisTrans() { return __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED); }

}  // namespace

int NB_ALARMES() {
    const int n = NbAlarmeVisu;
    return n < 0 ? 0 : (n > cNbAlarmeMax ? cNbAlarmeMax : n);
}

void RAZ_ALARMES() {
    CalculAlarme = 0;
    BufferAlarme.store(0, std::memory_order_relaxed);
    for (char& t : tabalarme) t = 0;
    DeCompteurAlarme = 0;
    DemandeAffichAlarme.store(0, std::memory_order_relaxed);
}

char TEST_ALARME(int i) {
    if (i < 0 || i >= cNbAlarmeMax) return 1;
    switch (Config.Alarme.TypeAlarme[i]) {
        case cAlarmeDeclencheur:
            return TEST_TRIG_TOTAL(&Config.Alarme.TrigAlarme[i], &ArmementAlarme) != 0 ? 1 : 0;
        case cAlarmeAcquisition:
            if (Config.ModeAcqui == 0 && EtatTracer() == cTracer_EnCours) {
                OnAEuLeTrigger = 1;
                return 1;
            }
            return OnAEuLeTrigger != 0 ? 1 : 0;
        case cAlarmeErreurPapier:
            return ErreurPapier == 0 ? 1 : 0;
        default:
            return 1;
    }
}

char VALID_IHM_ALARM_ANNOT(int i) {
    if (i < 0 || i >= cNbAlarmeMax) return 0;
    if (ModeEPA() || Config.Alarme.TypeAlarme[i] != cAlarmeDeclencheur) return 0;
    if (Config.ModeAcqui == 1) return Config.ModeFichier == 1 ? 1 : 0;
    return Config.ValidEchanFicPlus == 1 ? 1 : 0;
}

void TEST_ENVOIE_ANNOT() {
    const bool traceDirect =
        EtatTracer() == cTracer_EnCours && Config.ModeAcqui == 0 && ConfBase.ModeTracer == 0;
    const bool fichierApresDecl = Config.ModeFichier == 1 && AcquisTrans() == cAcqTransApresDecl;
    if (!traceDirect && !fichierApresDecl) return;
    const uint8_t monte = CalculAlarme & static_cast<uint8_t>(~BufferAlarme.load(std::memory_order_relaxed));
    // An alarm past the annotation slots has no text of its own: it never annotates.
    const int n = NB_ALARMES() < cNbSlotAnnot ? NB_ALARMES() : cNbSlotAnnot;
    for (int i = 0; i < n; ++i) {
        if ((monte & (1u << i)) == 0 || VALID_IHM_ALARM_ANNOT(i) == 0) continue;
        NumeroChoixAnnotation = static_cast<char>(i);
        if ((Config.Alarme.Option[i] & 1) != 0 && AlarmeAnnotation != nullptr) AlarmeAnnotation(cAnnotAlarme);
        return;
    }
}

void CALC_ALARME() {
    if (ModeEPA()) return;

    // 1. Hold-off after the last change.
    if (DeCompteurAlarme > 0) {
        --DeCompteurAlarme;
        return;
    }

    // 2. Evaluation, highest alarm first (a condition may share its arming record).
    const int n = NB_ALARMES();
    uint8_t calcul = 0;
    for (int i = n - 1; i >= 0; --i)
        if (TEST_ALARME(i) != 0) calcul = static_cast<uint8_t>(calcul | (1u << i));
    CalculAlarme = calcul;

    // 3. No change of the outputs.
    const uint8_t ancien = BufferAlarme.load(std::memory_order_relaxed);
    if (calcul == ancien) return;

    // 4. Mail: a rising alarm with the mail option asks for it and the outputs wait one pass.
    for (int i = 0; i < n; ++i) {
        if (Config.Alarme.Option[i] == 1) continue;
        const char v = static_cast<char>((calcul >> i) & 1u);
        if (v == tabalarme[i]) continue;
        tabalarme[i] = v;
        if (v == 1 && i < 3 && Config.sendmailtoalarme[i] == 1) {
            mailalarme[i].store(1, std::memory_order_relaxed);
            EnvoieMail.store(2, std::memory_order_release);
            return;
        }
    }

    // 5. Annotation of the recording.
    TEST_ENVOIE_ANNOT();

    // 6. Hold-off and status redraw.
    DeCompteurAlarme = cHoldOffAlarme;
    DemandeAffichAlarme.store(1, std::memory_order_relaxed);

    // 7. Paper mark for the alarm chosen in the settings when it rose while the paper runs.
    const int k = Config.VarAnnotNumeroAlarme - 1;
    if (k >= 0 && k < 8) {
        const uint8_t bit = static_cast<uint8_t>(1u << k);
        const bool monte = (calcul & bit) != 0 && (ancien & bit) == 0;
        if (monte && Config.VarAnnotPapierAlarm == 1 && AvanceMoteur.load(std::memory_order_relaxed) != 0 &&
            AlarmeMarquePapier != nullptr)
            AlarmeMarquePapier();
    }

    // 8. Outputs.
    BufferAlarme.store(calcul, std::memory_order_relaxed);
    TRANS_ALARME(static_cast<char>(calcul));
}
