// Paper motor: micro-stepping on every head tick (fast thread: INC_MOTEUR, TEST_AVANCE_EXT,
// RECHERCHE_EXTERNE), start, speed change, stop and the feed key (main thread: INIT_MOTEUR,
// ARRET_MOTEUR, AVANCE_MOTEUR, AVANCE_MOTEUR_AUXIL), and the external paper clock.
#include <atomic>

#include "acquisition/board_tables.h"
#include "acquisition/etat_partage.h"
#include "acquisition/mapping.h"
#include "paper/erreur_papier.h"
#include "core/option_vars.h"
#include "core/compteurs.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "paper/chaines.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "platform/bus.h"
#include "ui/contexte_ihm.h"

// Turns a speed code and the head tick into drive words for the paper motor. INIT_MOTEUR stops the
// motor, derives the step cadence from the speed, prepares the head and the channel set, then
// raises AvanceMoteur. From then on INC_MOTEUR moves a position round an 80-step cycle, looks up
// two phase levels and sends them through ENVOYER_VALEUR_MOTEUR. AutoriseMoteur gates the
// stepping: TEST_AVANCE_EXT closes it when the external clock drives a direct trace and no new
// line is due. The feed key borrows the motor at its own speed and gives the earlier state back on
// release.
float PosMotFloat;
uint8_t PWM1_MOT, PWM2_MOT, POS_PAS_MOT, DEF_MOT;
uint8_t RapportMoteur = 1;
int32_t NombreITParMicroPas;
uint8_t NombreMicroPasParIT;
int32_t Cpt_ITParMicroPas;
std::atomic<char> AutoriseMoteur{1};
uint8_t Mot200, Mot100, Mot50, Mot25, Mot20, MaxVitPetite, MaxVitTresPetite;
char AncienAvanceMoteur;
tVitessePapier AncienVitMoteur;
uint32_t CompteurLogique, AncienCompteurLogique, CompteurLogiqueDepuisDebut;
float VraiCptLogDepuisDebutFlottant;
uint32_t CompteurPapierDepuisDebut;
float VraiCptPapierExt = 16.0f;
uint64_t CompteurHorlExt;
// 250 x sin(i x 4.5 degrees), i = 0..20.
const uint8_t TabMicroPas[21] = {0,   19,  39,  58,  77,  95,  113, 130, 146, 162, 176,
                                 190, 202, 213, 222, 230, 237, 243, 246, 249, 250};

namespace {

constexpr uint32_t kMotMoteur = 0x8000;       // from PCI_BAR0
constexpr uint32_t kCompteurPapier = 0x24000;  // external paper pulses, from PCI_BAR0
// Micro-steps per event, codes 9..18.
constexpr uint8_t kTabNombreMicroPasParIT[10] = {1, 4, 4, 5, 5, 4, 5, 5, 10, 20};

int Vitesse() { return static_cast<int>(VitMoteur.load(std::memory_order_relaxed)); }

// The result divides the phase levels in ENVOYER_VALEUR_MOTEUR, so a larger value means a weaker
// drive.
uint8_t RapportVitesse(int code) {
    if (code <= c1mmSec_mot) return MaxVitTresPetite;
    switch (code) {
    case c2mmSec_mot:
    case c5mmSec_mot:
    case c10mmSec_mot: return MaxVitPetite;
    case c20mmSec_mot: return Mot20;
    case c25mmSec_mot: return Mot25;
    case c50mmSec_mot: return Mot50;
    default: return Mot100;
    }
}

bool HorlogeExterneEnDirect() {
    return Config.VitessePapierExt == 1 && ConfBase.ModeTracer == 0 &&
           __atomic_load_n(reinterpret_cast<const int32_t*>(&ConfBase.EtatTracer), __ATOMIC_RELAXED) == 1;
}

// Low byte of the external pulse counter (the logic-input word when no FPGA answers).
uint32_t LireCompteurPapier() {
    if (CurrentRegisterBus() == EmulationBus())
        return PtrLecLogique != nullptr ? static_cast<uint32_t>(*PtrLecLogique) & 0xFFu : 0u;
    // Both sources are cut to eight bits because RECHERCHE_EXTERNE takes differences modulo 256.
    return BusRead32(PCI_BAR0 + kCompteurPapier) & 0xFFu;
}

}  // namespace

void INITIALISE_MOTEUR() {
    Mot200 = 250;
    Mot100 = 1;
    Mot50 = 2;
    Mot25 = 2;
    Mot20 = 2;
    MaxVitPetite = 3;
    MaxVitTresPetite = 3;
    AutoriseMoteur.store(1, std::memory_order_relaxed);
    // The edge ruler sits at the top millimetre of the grid (250 on the 250 mm paper), between
    // the centimetre numbers (byte 250) and the title (bytes 252-255).
    // Only once the paper geometry is known.
    if (RapportPapiermm != 0 && VraiHautReticPap != 0)
        PosTraceImp = static_cast<uint16_t>(VraiHautReticPap / RapportPapiermm);
}

void ENVOYER_VALEUR_MOTEUR() {
    if (RapportMoteur == 0) RapportMoteur = 1;
    // Levels go in bits 8-15 and 16-23, the quadrant in 24-25 and DEF_MOT in 26-27. A level of 250
    // with a divisor of 3 is sent as 83.
    uint32_t mot = static_cast<uint32_t>(PWM1_MOT / RapportMoteur) << 8 |
                   static_cast<uint32_t>(PWM2_MOT / RapportMoteur) << 16 |
                   static_cast<uint32_t>(POS_PAS_MOT & 3) << 24 | static_cast<uint32_t>(DEF_MOT & 3) << 26;
    if (Sans_Tete == 1) mot = 0;
    BusWrite32(PCI_BAR0 + kMotMoteur, mot);
    ATTENTE_1_MICRO();
}

void INC_MOTEUR() {
    if (AvanceMoteur.load(std::memory_order_relaxed) == 0) return;
    const int vitesse = Vitesse();
    if (!VitesseValide(vitesse)) return;   // no speed: the motor is not stepped
    // The fastest speed has no micro-steps: the levels set by INIT_MOTEUR are sent again at full
    // strength.
    if (vitesse == c200mmSec_mot) {
        RapportMoteur = 1;
    } else {
        if (AutoriseMoteur.load(std::memory_order_relaxed) == 1) {
            ++Cpt_ITParMicroPas;
            if (Cpt_ITParMicroPas == NombreITParMicroPas) {
                Cpt_ITParMicroPas = 0;
                // ReglageMoteur trims the step in ten-thousandths: 0 moves the position by 0.5 per
                // micro-step, 100 by 0.505.
                const int32_t pas = (ConfApp.ReglageMoteur + 10000) * static_cast<int32_t>(NombreMicroPasParIT);
                PosMotFloat += static_cast<float>(pas / 20000.0);
                // Subtracting 80 instead of resetting to zero keeps the fraction, so rounding does
                // not build up over the turns.
                if (PosMotFloat >= 80.0f) PosMotFloat -= 80.0f;
                const int p = static_cast<int>(PosMotFloat);
                // The 80 positions are folded onto the 21-entry quarter sine. Position 65 gives
                // 25, then 15, so the levels are 230 and 95.
                int i = p > 39 ? p - 40 : p;
                if (i > 19) i = 40 - i;
                PWM1_MOT = TabMicroPas[i];
                PWM2_MOT = TabMicroPas[20 - i];
                RapportMoteur = RapportVitesse(vitesse);
                // The table holds magnitudes only, so the quadrant separates positions with equal
                // levels: 25 and 65 both give 230 and 95, but quadrants 1 and 3.
                POS_PAS_MOT = static_cast<uint8_t>(p / 20);
            }
        }
        // At slow speeds the drive drops to a fifth once the count reaches 5, and the next step
        // restores it.
        if (vitesse <= c1mmSec_mot && Cpt_ITParMicroPas == 5) RapportMoteur = 5;
    }
    // Must come after the divisor is chosen and before the word is sent, as it raises a divisor
    // below 3.
    TST_ENVOIE_LOGIQUE();
    ENVOYER_VALEUR_MOTEUR();
}

void INIT_MOTEUR() {
    // Stopping first makes INC_MOTEUR return early while the cadence variables it reads are
    // rewritten.
    ARRET_MOTEUR();
    TEST_ETAT_ERREUR_PAPIER();
    const int vitesse = Vitesse();
    if (!VitesseValide(vitesse)) {
        // No speed (waiting for a trigger with no speed set): the paper stays stopped.
        NombreITParMicroPas = 0;
        Cpt_ITParMicroPas = 0;
        Compteur_IT_Tete = 0;
        return;
    }
    NombreITParMicroPas = TabNombreITParMicroPas[vitesse];
    // Codes below 9 take one micro-step per event; code 17 reads entry 8, which is 10.
    NombreMicroPasParIT = vitesse < 9 ? 1 : kTabNombreMicroPasParIT[vitesse - 9];
    // Starting one short of the interval makes the first authorised tick step at once.
    Cpt_ITParMicroPas = NombreITParMicroPas - 1;
    if (vitesse == c200mmSec_mot) {
        POS_PAS_MOT = 0;
        PWM1_MOT = PWM2_MOT = Mot200;
        DEF_MOT = 3;
    } else {
        DEF_MOT = 1;
    }
    INIT_TETE();
    // The paper channel set follows the speed and the trace kind; it is rebuilt before the head
    // tick may run again, as it reads the set.
    INIT_ONOFF_PAPIER();
    // Bit 1 of ErreurPapier leaves the motor stopped although everything is prepared. The flag is
    // raised with release after the cadence is written.
    if ((ErreurPapier & 2) == 0) AvanceMoteur.store(1, std::memory_order_release);
    // The annotation positions follow the fastest speed's shortened set (paper texts).
    if (vitesse == c200mmSec_mot) INIT_POSITION_ANNOT(0);
}

void ARRET_MOTEUR() {
    // Cleared before the zero words, since a tick that still saw it set would send a drive word
    // again.
    AvanceMoteur.store(0, std::memory_order_release);
    DEF_MOT = 0;
    RESET_XIL_TETE();
    for (int i = 0; i < 17; ++i) {
        BusWrite32(PCI_BAR0 + kMotMoteur, 0);
        ATTENTE_1_MICRO();
    }
}

void TST_ENVOIE_LOGIQUE() {
    if (HorlogeExterneEnDirect() && AvanceMoteur.load(std::memory_order_relaxed) == 1 && RapportMoteur < 3)
        RapportMoteur = 3;
}

void AVANCE_MOTEUR() {
    if (HorlogeExterneEnDirect()) return;
    // A repeated key press must not save the feed speed over the speed to restore.
    if (ContexteIHM.Auto_Repeat != 0 || DemandeAvanceMoteur.load(std::memory_order_relaxed) != 0) return;
    const int vitesse = Vitesse();
    if (AvanceMoteur.load(std::memory_order_relaxed) == 1 &&
        (vitesse == c100mmSec_mot || vitesse == c200mmSec_mot))
        return;
    AncienAvanceMoteur = AvanceMoteur.load(std::memory_order_relaxed);
    AncienVitMoteur = VitMoteur.load(std::memory_order_relaxed);
    ContexteIHM.Auto_Repeat = 1;
    DemandeAvanceMoteur.store(1, std::memory_order_relaxed);
    VitMoteur.store(c50mmSec_mot, std::memory_order_relaxed);
    INIT_MOTEUR();
}

void AVANCE_MOTEUR_AUXIL() {
    // Acts only when a feed request is pending and Auto_Repeat has gone back to zero.
    if (DemandeAvanceMoteur.load(std::memory_order_relaxed) != 1 || ContexteIHM.Auto_Repeat != 0) return;
    DemandeAvanceMoteur.store(0, std::memory_order_relaxed);
    if (AncienAvanceMoteur == 0) {
        ARRET_MOTEUR();
    } else {
        // INIT_MOTEUR reads VitMoteur, so the saved speed goes back first.
        VitMoteur.store(AncienVitMoteur, std::memory_order_relaxed);
        INIT_MOTEUR();
    }
}

void INIT_CPT_EXT() {
    // Counting starts from the present reading, so earlier pulses release no line.
    AncienCompteurLogique = LireCompteurPapier();
    CompteurLogiqueDepuisDebut = 0;
    CompteurPapierDepuisDebut = 0;
    VraiCptLogDepuisDebutFlottant = 0;
    uint32_t cpt = Config.CptPapierExt;
    if (cpt < 160) cpt = 160;
    if (cpt > 50000) cpt = 50000;
    VraiCptPapierExt = static_cast<float>(cpt) / 10.0f;
    CompteurHorlExt = 0;
    // No micro-step before the clock has released a first line.
    if (HorlogeExterneEnDirect()) AutoriseMoteur.store(0, std::memory_order_relaxed);
}

bool RECHERCHE_EXTERNE() {
    CompteurLogique = LireCompteurPapier();
    if (CompteurLogique != AncienCompteurLogique) {
        // The mask handles the eight-bit wrap: from 250 to 4 counts 10 pulses. It holds while
        // fewer than 256 arrive between two reads.
        CompteurLogiqueDepuisDebut += (CompteurLogique - AncienCompteurLogique) & 0xFFu;
        AncienCompteurLogique = CompteurLogique;
        // A setting of 320 gives a scale of 32.0, so 10 pulses make 5 lines.
        if (VraiCptPapierExt > 0)
            VraiCptLogDepuisDebutFlottant = static_cast<float>(CompteurLogiqueDepuisDebut) * 16.0f / VraiCptPapierExt;
    }
    // One line is released per call, so a burst of pulses is worked off over the following calls.
    if (static_cast<uint32_t>(VraiCptLogDepuisDebutFlottant) > CompteurPapierDepuisDebut) {
        ++CompteurPapierDepuisDebut;
        return true;
    }
    return false;
}

void TEST_AVANCE_EXT() {
    // The gate is open by default; the feed key, the internal clock and trace types other than 1
    // leave it so.
    AutoriseMoteur.store(1, std::memory_order_relaxed);
    if (DemandeAvanceMoteur.load(std::memory_order_relaxed) != 0 || !HorlogeExterneEnDirect()) return;
    const uint8_t type = TypeTracerEnCours.load(std::memory_order_relaxed);
    if (type == 1) {
        const uint64_t tick = Compteur_IT625.load(std::memory_order_relaxed);
        // For six ticks after a release the gate stays open without a new search: a line released
        // at tick 100 is followed by the next search at 106.
        if (tick < CompteurHorlExt) return;
        const bool due = RECHERCHE_EXTERNE();
        AutoriseMoteur.store(due ? 1 : 0, std::memory_order_relaxed);
        if (due) {
            CompteurHorlExt = tick + 6;
            CALCUL_COMPTEUR_TETE();
            // Preloads the count so that the next INC_MOTEUR steps immediately.
            Cpt_ITParMicroPas = NombreITParMicroPas - 1;
        }
    }
}
