// Glitch trigger. Fast thread: RESET_GLITCH runs from the trigger arming (INIT_ATTENTE_TRIGGER,
// also called on the main thread at a launch, before the per-sample chain looks at the
// detector), IT_ACQUIS_GLITCH from the per-sample chain. Values are the high byte of a channel's
// current code (mid-scale 128).
#include "acquisition/etat_partage.h"
#include "acquisition/glitch.h"

#include <cstdlib>
#include <cstring>

#include "acquisition/echant_min.h"
#include "acquisition/lancement.h"
#include "acquisition/triggers.h"
#include "core/varconf.h"
#include "core/varconfbase.h"

char AcquisGlitch[cNbSlotGlitch] = {};
char AttenteGlitch[cNbSlotGlitch] = {};
uint16_t AttenteFreqGlitch[cNbSlotGlitch] = {};
int PtrGlitch[cNbSlotGlitch] = {};
int PtrGlitchMax[cNbSlotGlitch] = {};
uint8_t TabGlitch[cTailleTabGlitch][cNbSlotGlitch] = {};
uint8_t ValeurGlitch[cNbSlotGlitch] = {};
uint8_t AncienneValeurGlitch[cNbSlotGlitch] = {};
char OnAEuLeBas[cNbSlotGlitch] = {};
int NombreDeTourGlitch[cNbSlotGlitch] = {};
int Cpt_Periode_Glitche[cNbSlotGlitch] = {};
char OnCopiePeriodeGlitche[cNbSlotGlitch] = {};
char PremierePeriodeDemarrage = 0;
int MaxDifference = 2;
std::atomic<char> DeclenchGlitch{0};
char GlitchSurArret = 0;

namespace {

// Channel of the condition in force and the number of slots (3 in three-phase mode).
int VoieGlitch = 0;
int NbSlots = 1;
// At the 100 us base period every second sample is skipped, so the table spans the same time.
char SauteEchantillon = 0;

constexpr int cPeriodesAvantRefresh = 5;
constexpr int cToursAvantComparaison = 10;
constexpr int cPeriodeMinGlitch = 50;

bool ConditionGlitch(const tTrig_7381_1& t) {
    return t.Type == 1 && t.Trigger.VoieOuLogique == 0 && t.Trigger.VoieTriggerSimple == 2;
}

bool ModeMemoireGlitch() { return Config.ModeAcqui != 0 || ConfBase.ModeTracer != 0; }

tAcquisTrans EtatAcq() { return __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED); }
tTracer EtatTrace() { return __atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED); }

// The start trigger is still awaited (a start-armed detector fires nothing once it came).
bool DepartAttendu() {
    if (ModeMemoireGlitch()) {
        const tAcquisTrans e = EtatAcq();
        return e == cAcqTransAttenteDecl ||
               (e == cAcqTransAvantDecl && VraiInhibTrigger.load(std::memory_order_relaxed) == 0);
    }
    return EtatTrace() == cTracer_AttenteDeclenchement;
}

// One firing disarms the detector, also when the firing re-armed the triggers.
void Feu() {
    if (GlitchSurArret == 1) {
        if (ModeMemoireGlitch()) {
            if (EtatAcq() >= cAcqTransApresDecl) ABORT_ACQUIS();
        } else if (EtatTrace() == cTracer_EnCours) {
            // The stop event of a paper trace, as its stop condition gives it.
            ON_A_EU_UN_DECLENCHEMENT(1);
        }
    } else if (DepartAttendu()) {
        FAIRE_DECLENCHEMENT();
    }
    DeclenchGlitch.store(0, std::memory_order_relaxed);
}

}  // namespace

void RESET_GLITCH() {
    DeclenchGlitch.store(0, std::memory_order_relaxed);
    MaxDifference = 2 * static_cast<int>(Config.SensibiliteGlitch);
    if (MaxDifference < 2) MaxDifference = 2;
    if (MaxDifference > 20) MaxDifference = 20;

    const tTrig_7381_1* t = nullptr;
    if (ModeMemoireGlitch() && EtatAcq() >= cAcqTransApresDecl) {
        if (ConditionGlitch(Config.TrigArret)) t = &Config.TrigArret;
        GlitchSurArret = 1;
    } else if (EtatTrace() == cTracer_EnCours && !ModeMemoireGlitch()) {
        if (ConditionGlitch(Config.TrigArret)) t = &Config.TrigArret;
        GlitchSurArret = 1;
    } else {
        if (ConditionGlitch(Config.TrigDepart)) t = &Config.TrigDepart;
        GlitchSurArret = 0;
    }
    if (t == nullptr) return;

    VoieGlitch = t->Trigger.VoieTrigger < NB_VOIE ? t->Trigger.VoieTrigger : 0;
    NbSlots = Config.TriphaseGlitch != 0 ? 3 : 1;
    std::memset(TabGlitch, 128, sizeof TabGlitch);
    for (int s = 0; s < cNbSlotGlitch; ++s) {
        AcquisGlitch[s] = s < NbSlots ? cGlitchApprend : cGlitchArret;
        AttenteGlitch[s] = 1;
        PtrGlitch[s] = 0;
        PtrGlitchMax[s] = 0;
        AttenteFreqGlitch[s] = cAttenteFreqGlitch;
        OnAEuLeBas[s] = 0;
        NombreDeTourGlitch[s] = 0;
        OnCopiePeriodeGlitche[s] = 0;
        AncienneValeurGlitch[s] = 128;
    }
    PremierePeriodeDemarrage = 1;
    SauteEchantillon = 0;
    DeclenchGlitch.store(1, std::memory_order_release);
}

void INIT_GLITCH(int s) {
    const uint8_t v = ValeurGlitch[s];
    if (AttenteFreqGlitch[s] > 0) --AttenteFreqGlitch[s];
    switch (AttenteGlitch[s]) {
        case 1:
            if (v < 128) {
                AttenteGlitch[s] = 2;
                PtrGlitch[s] = 0;
            }
            break;
        case 2:
            if (v >= 129) {
                TabGlitch[0][s] = v;
                PtrGlitch[s] = 1;
                AttenteGlitch[s] = 3;
            }
            break;
        default: {
            if (AncienneValeurGlitch[s] <= 128 && v >= 129) {
                int l = PtrGlitch[s];
                if (l < cPeriodeMinGlitch) l = cPeriodeMaxGlitch;
                PtrGlitchMax[s] = l;
                TabGlitch[l][s] = v;
                TabGlitch[l + 1][s] = v;
                AcquisGlitch[s] = cGlitchCompare;
                PtrGlitch[s] = 1;
                Cpt_Periode_Glitche[s] = cPeriodesAvantRefresh;
                OnCopiePeriodeGlitche[s] = 0;
                NombreDeTourGlitch[s] = 0;
                OnAEuLeBas[s] = 0;
                return;
            }
            TabGlitch[PtrGlitch[s]][s] = v;
            // No rising crossing within the longest period: its period cannot be held.
            if (++PtrGlitch[s] >= cPeriodeMaxGlitch) {
                AcquisGlitch[s] = cGlitchFeu;
                return;
            }
            break;
        }
    }
    if (AttenteFreqGlitch[s] == 0) AcquisGlitch[s] = cGlitchFeu;
}

void CALCUL_GLITCH(int s) {
    const int v = ValeurGlitch[s];
    const int p = PtrGlitch[s];
    const int l = PtrGlitchMax[s];
    int t = MaxDifference;
    // Doubled around the mid-scale crossings (first and last eighth of each half period).
    const int q = p > l / 2 ? p - l / 2 : p;
    if (q < l / 8 || q > 3 * l / 8) t *= 2;
    if (std::abs(v - static_cast<int>(TabGlitch[p][s])) > t &&
        NombreDeTourGlitch[s] > cToursAvantComparaison) {
        AcquisGlitch[s] = cGlitchFeu;
        return;
    }
    if (OnCopiePeriodeGlitche[s] == 1) TabGlitch[p][s] = static_cast<uint8_t>(v);
    PtrGlitch[s] = p + 1;
    if (v < 128) OnAEuLeBas[s] = 1;
    if (OnAEuLeBas[s] == 0) {
        if (PtrGlitch[s] > cPeriodeMaxGlitch - 1) AcquisGlitch[s] = cGlitchFeu;
        return;
    }
    if (v > 128) {
        ++NombreDeTourGlitch[s];
        PtrGlitch[s] = 0;
        OnCopiePeriodeGlitche[s] = 0;
        if (--Cpt_Periode_Glitche[s] <= 0) {
            Cpt_Periode_Glitche[s] = cPeriodesAvantRefresh;
            if (PremierePeriodeDemarrage == 0) OnCopiePeriodeGlitche[s] = 1;
        }
        PremierePeriodeDemarrage = 0;
        OnAEuLeBas[s] = 0;
    } else if (PtrGlitch[s] >= cPeriodeMaxGlitch) {
        AcquisGlitch[s] = cGlitchFeu;
    }
}

void IT_ACQUIS_GLITCH() {
    if (DeclenchGlitch.load(std::memory_order_acquire) == 0) return;
    if (cPeriodeIT200 == 100) {
        SauteEchantillon = SauteEchantillon ? 0 : 1;
        if (SauteEchantillon == 0) return;
    }
    if (NbSlots == 3) {
        for (int s = 0; s < 3; ++s) ValeurGlitch[s] = static_cast<uint8_t>(TabLecEntree[s] >> 8);
    } else {
        ValeurGlitch[0] = static_cast<uint8_t>(TabLecEntree[VoieGlitch] >> 8);
    }
    for (int s = 0; s < NbSlots; ++s) {
        if (AcquisGlitch[s] == cGlitchApprend)
            INIT_GLITCH(s);
        else if (AcquisGlitch[s] == cGlitchCompare)
            CALCUL_GLITCH(s);
        if (AcquisGlitch[s] == cGlitchFeu) {
            AncienneValeurGlitch[s] = ValeurGlitch[s];
            Feu();
            return;
        }
        AncienneValeurGlitch[s] = ValeurGlitch[s];
    }
}
