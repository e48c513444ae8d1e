// Sample-clock ticks, run by the fast thread: PROCESS_IT_RAPIDE brings the new samples into the
// ring (generated from the injectable clock's monotonic time in emulation), then LANCER_5MSEC
// steps each new sample: the per-sample chain, the 5 ms tick every 5000 us of sample time and
// the print-head tick eight times in every 25 samples. Other threads only read the counters
// and re-arm the countdowns.
#include "acquisition/acquis_memoire.h"
#include "acquisition/alarmes.h"
#include "acquisition/commande_xil.h"
#include "acquisition/etat_partage.h"
#include "acquisition/filtrage.h"
#include "acquisition/flux_rapide.h"
#include "acquisition/frequence.h"
#include "acquisition/glitch.h"
#include "acquisition/mapping.h"
#include "acquisition/oscillo.h"
#include "acquisition/rms.h"
#include "acquisition/thermocouple.h"
#include "acquisition/triggers.h"
#include "app/ticks.h"

#include "acquisition/echant_min.h"
#include "acquisition/temps_reel.h"
#include "buses/services.h"
#include "core/carte_temps.h"
#include "core/date_heure.h"
#include "core/option_vars.h"
#include "core/varconfbase.h"
#include "customer/services.h"
#include "display/tabcyc.h"
#include "display/xy.h"
#include "paper/services.h"
#include "platform/clock.h"
#include "power/services.h"
#include "remote/services.h"
#include "storage/acquis_fichier.h"
#include "storage/services.h"
#include "ui/fenetre_options.h"

// Turns two separate counts into ordered work: the delivered-sample count drives the time
// accumulators, while the ring's write index drives the per-record chain. Each pass must acquire
// first and step afterwards, because LANCER_5MSEC looks only at what the ring block already holds.
// The countdowns are shared atomics lowered by the 5 ms tick. TestLecRap, CptIT200 and
// ComptFonc5ms receive progress numbers along the way, showing the last stage reached.
// Housekeeping lateness travels through RetardAuxil from the tick to REARMER_AUXIL.
std::atomic<int8_t> RetardAuxil{-1};

int64_t NombredIT = 0;
std::atomic<int64_t> MaxNbFoisInc200{0};

namespace {

bool BaseValide = false;    // the simulated stream has a time base
int64_t BaseMicros = 0;     // monotonic time of the base

// A signed countdown stops at 0 (and -1 stays "off").
template <typename T>
void DecPositif(std::atomic<T>& c) {
    if (c.load(std::memory_order_relaxed) > 0) c.fetch_sub(1, std::memory_order_relaxed);
}
// An unsigned countdown stops at 0.
template <typename T>
void DecNonNul(std::atomic<T>& c) {
    // Meant for unsigned counters: a signed -1 is not zero, so it would keep falling here, whereas
    // DecPositif leaves it alone.
    if (c.load(std::memory_order_relaxed) != 0) c.fetch_sub(1, std::memory_order_relaxed);
}

// Simulated samples due since the time base, from the monotonic clock (a clock set by the user
// or the time services is not sample time).
void SIMULATION_ECHANTILLONS() {
    const int64_t maintenant = MonoMicros();
    // The first call only sets the origin and generates nothing; samples become due from the next
    // pass on.
    if (!BaseValide) {
        BaseValide = true;
        BaseMicros = maintenant;
        NombredIT = 0;
        return;
    }
    const int64_t periode = cPeriodeIT200 != 0 ? cPeriodeIT200 : 200;
    // Counting from the base rather than from the last pass carries the remainder over: at 200 us,
    // a pass at 3,900 us makes 19 samples due and one at 7,800 us makes 39, so the second pass
    // generates 20.
    const int64_t dus = (maintenant - BaseMicros) / periode;
    // A backlog of exactly 4000 samples, 0.8 s at 200 us, is still generated; 4001 is dropped. The
    // restart takes two passes: this one clears the flag and the next records the new origin, so
    // the samples of the gap are never made.
    if (maintenant < BaseMicros || dus < NombredIT || dus - NombredIT > 4000) {
        // Clock gone back, or too far behind after a pause: start a new time base.
        BaseValide = false;
        return;
    }
    const int64_t n = dus - NombredIT;
    for (int64_t k = 0; k < n; ++k) {
        INC_ENTREE_200_SIMUL();
        LIRE_DDRAM_EPA();
    }
    NombredIT = dus;
    if (n > MaxNbFoisInc200.load(std::memory_order_relaxed))
        MaxNbFoisInc200.store(n, std::memory_order_relaxed);
}

}  // namespace

void RAZ_BASE_SIMULATION() {
    BaseValide = false;
    NombredIT = 0;
}

// A non-zero Blocage_Lecture_DMA skips the board reads of this pass, yet the CAN request and the
// stepping still run, so samples already delivered are processed.
void PROCESS_IT_RAPIDE() {
    TestLecRap.store(1, std::memory_order_relaxed);
    if (Simul_Voie == 1) {
        SIMULATION_ECHANTILLONS();
    } else if (Blocage_Lecture_DMA.load(std::memory_order_relaxed) == 0) {
        TestLecRap.store(2, std::memory_order_relaxed);
        LEC_ENT_PCI_NEW();
        TestLecRap.store(3, std::memory_order_relaxed);
        LIRE_DDRAM_EPA();
        if (CANLIN == 0) {
            TestLecRap.store(4, std::memory_order_relaxed);
            LIRE_DDRAM_FFT();
            LIRE_DDRAM_SENT();
        }
        TestLecRap.store(5, std::memory_order_relaxed);
        RECUP_DATA_SCOPE_XIL();
    }
    if (CANLIN == 1) {
        TestLecRap.store(6, std::memory_order_relaxed);
        requestCANData();
    }
    TestLecRap.store(7, std::memory_order_relaxed);
    LANCER_5MSEC();
    TestLecRap.store(8, std::memory_order_relaxed);
}

void LANCER_5MSEC() {
    if (Mal_IT200 == nullptr) return;
    // Read once: samples delivered while the loop runs wait for the next call.
    const int64_t livres = Mal_IT200->CompteurIT200.load(std::memory_order_acquire);
    int64_t faits = SauveCompteurIT_200.load(std::memory_order_relaxed);
    const int16_t periode = cPeriodeIT200 != 0 ? cPeriodeIT200 : 200;
    while (livres > faits) {
        ++faits;
        SauveCompteurIT_200.store(faits, std::memory_order_relaxed);
        Cpt_5msec = static_cast<int16_t>(Cpt_5msec + periode);
        // At 200 us the 25th sample brings the accumulator to 5000 and fires the tick; at 100 us
        // it takes 50. Clearing to zero keeps no remainder, so the tick is exact only for a base
        // period that divides 5000.
        if (Cpt_5msec > 4999) {
            IT_5MSEC();
            Cpt_5msec = 0;
        }
        Cpt_2500 = static_cast<int16_t>(Cpt_2500 + periode);
        // This empties the ring up to its write index, not just one record: with ten records
        // waiting, the first step handles all ten and the following steps may find nothing. A 5 ms
        // tick that is due therefore runs ahead of the chain.
        CALCUL_DATA_IT();
    }
}

void CALCUL_DATA_IT() {
    tMalloc_IT* m = Mal_IT200;
    if (m == nullptr) return;
    const uint16_t ecr = m->EcrTabIT.load(std::memory_order_acquire);
    uint16_t lec = m->LecTabIT.load(std::memory_order_relaxed);
    while (lec != ecr) {
        CptIT200.store(1, std::memory_order_relaxed);
        // LecTabIT is the last record taken, so it advances before the work and wraps from
        // cTailleTabIT - 1 to 0; equal indexes mean an empty ring. It is stored at once and stays
        // on the current record while the chain runs.
        lec = static_cast<uint16_t>(lec >= cTailleTabIT - 1 ? 0 : lec + 1);
        m->LecTabIT.store(lec, std::memory_order_relaxed);
        CompteurTempsGraphe.fetch_add(1, std::memory_order_relaxed);
        CompteurScript.fetch_add(1, std::memory_order_relaxed);
        CptIT200.store(2, std::memory_order_relaxed);
        FILTRAGE();
        // With Thermo_Rapide at 1 the thermocouples are computed for each record and IT_5MSEC
        // leaves them out, so the two rates never add up.
        if (Thermo_Rapide == 1) CALCUL_THERMOCOUPLE_DIRECT();
        CptIT200.store(3, std::memory_order_relaxed);
        CAL_FREQUENCE();
        CAL_RMS();
        CptIT200.store(4, std::memory_order_relaxed);
        CHARGE_EPA();
        CptIT200.store(5, std::memory_order_relaxed);
        SAUVE_DATA_CYCLIQUE();
        ACQUISITION_FFT();
        CptIT200.store(6, std::memory_order_relaxed);
        IT_ACQUIS_200();
        IT_ACQUIS_GLITCH();
        ACQUIS_FIC();
        CptIT200.store(7, std::memory_order_relaxed);
        TEST_LOGIQUE_DIRI();
        LOGIQUE_VEZEZIVO();
        CptIT200.store(8, std::memory_order_relaxed);
        SAUVER_FICHIER_LENT();
        // Print-head schedule: after records 3, 6, 9, 12, 16, 19, 22 and 25 of every 25.
        ++Point625;
        // The gaps are 3, 3, 3, 3, 4, 3, 3 and 3 records, multiples of 25/8 = 3.125 rounded to
        // whole records. At 200 us, 25 records last 5 ms, so eight calls give 1,600 a second.
        if (Point625 > 24) {
            Point625 = 0;
            IT_625();
        } else if (Point625 == 3 || Point625 == 6 || Point625 == 9 || Point625 == 12 ||
                   Point625 == 16 || Point625 == 19 || Point625 == 22) {
            IT_625();
        }
        // Counted with release order after the whole chain: a thread that reads the new count with
        // acquire order also sees what the chain wrote for that record.
        CompteurEnregTraites.fetch_add(1, std::memory_order_release);
    }
}

void IT_625() {
    // At the 100 us base period the schedule runs twice as often: every second call returns at
    // once, so the head and its speed tables still see 1,600 ticks a second.
    if (cPeriodeIT200 == 100) {
        static bool demiTick = false;   // fast thread only
        demiTick = !demiTick;
        if (!demiTick) return;
    }
    Compteur_IT625.fetch_add(1, std::memory_order_relaxed);
    GESTION_TETE();
    INC_MOTEUR();
    TEST_AVANCE_EXT();
}

void REARMER_AUXIL() {
    // The exchange takes the lateness and turns its counting off in one step; -1 counts as no
    // delay. IT_5MSEC caps the value at cPeriodeAuxil - 1, so the new countdown is at least 1.
    // After three late ticks it starts at cPeriodeAuxil - 3.
    const int retard = RetardAuxil.exchange(-1);
    AppelAuxil.store(static_cast<uint8_t>(cPeriodeAuxil - (retard > 0 ? retard : 0)),
                     std::memory_order_relaxed);
}

void IT_5MSEC() {
    TempsTotal_DepuisDepart.fetch_add(1, std::memory_order_relaxed);
    if (CANLIN == 1) LECT_DONNEE_CANLIN();
    ++CompteurTemps_5ms;
    ++IT_5MSEC_CptTemps;
    ComptFonc5ms.store(0, std::memory_order_relaxed);

    DecPositif(AttenteDelaiFFT);
    DecNonNul(VraiTempsTotalAcq);
    DecNonNul(AttenteSoudureFroide);
    DecNonNul(AttenteLecture3F);
    DecPositif(AttenteDeblocageClavier);
    DecPositif(AttenteTestTemperature);
    DecPositif(AttenteLumiere);
    DecPositif(AttenteLumiereGlobal);
    DecNonNul(AttenteTCPIP);
    DecPositif(AttentePtp);
    DecPositif(AttenteCycSENT);
    DecNonNul(AttenteAffCoef);
    if (OnEstSurBatterie == 1) TempsBatterieDepuisDepart.fetch_add(1, std::memory_order_relaxed);
    // This one rests at 1 instead of 0, so the tick never clears it by itself.
    if (Cpt_Appel_Touche_FFT.load(std::memory_order_relaxed) > 1)
        Cpt_Appel_Touche_FFT.fetch_sub(1, std::memory_order_relaxed);
    DecNonNul(MinuteEcouler);
    DecPositif(AttenteResetAppareil);

    ComptFonc5ms.store(4, std::memory_order_relaxed);
    APPEL_ATTENTE_BLOCAGE_CLAVIER();
    TST_CPT_SENT();
    ComptFonc5ms.store(5, std::memory_order_relaxed);
    CALCUL_XY_TEMPS_REEL();
    CALC_ALARME();
    if (Thermo_Rapide != 1) CALCUL_THERMOCOUPLE_DIRECT();
    ComptFonc5ms.store(6, std::memory_order_relaxed);
    TRANS_FICHIER_HARM();
    TEST_NTP_OU_HEURE();
    TEST_WIFI_HOTSPOT();
    ComptFonc5ms.store(7, std::memory_order_relaxed);
    DECLENCH_5msec();
    ENVOIE_VAL_XIL();
    CAL_PENTE();
    ComptFonc5ms.store(8, std::memory_order_relaxed);
    DecNonNul(CptAffiche);
    // The housekeeping period keeps its pace when the main loop comes late: the ticks that pass
    // after it ran out are counted and taken off the next period.
    if (const uint8_t a = AppelAuxil.load(std::memory_order_relaxed); a > 1) {
        AppelAuxil.fetch_sub(1, std::memory_order_relaxed);
    } else if (a == 1) {
        // Lateness is zeroed before the countdown reaches 0, so a main loop that sees 0 finds the
        // counting already on. RELANCE_AUXIL clears AppelAuxil alone: a RetardAuxil of -1 stays
        // -1, and a forced run takes nothing off the next period.
        RetardAuxil.store(0);
        AppelAuxil.fetch_sub(1);
    } else if (int8_t r = RetardAuxil.load(); r >= 0 && r < cPeriodeAuxil - 1) {
        // If REARMER_AUXIL stores -1 after the load above, the exchange fails and the old lateness
        // is not written back over it.
        RetardAuxil.compare_exchange_strong(r, static_cast<int8_t>(r + 1));
    }
    DecNonNul(Aff_Cyclique);
    DecNonNul(AppelClavierX11);
    AppelMath.store(0, std::memory_order_relaxed);
    ComptFonc5ms.store(9, std::memory_order_relaxed);
    // One tick in five, so AppelTouche is raised every 25 ms of sample time.
    if (IT_5MSEC_CptTemps % 5 == 0) AppelTouche.store(1, std::memory_order_relaxed);
    if (Calcul_TempsReel_Fonction_Rapide == 1) CALCUL_TEMPS_REEL();
    ComptFonc5ms.store(10, std::memory_order_relaxed);
    IT_ACQUIS_5ms();
    ComptFonc5ms.store(11, std::memory_order_relaxed);
    if (HorlogeSynchronise.load(std::memory_order_relaxed) == 0) INC_DATE_IT(5);
    CAL_TEST_IRIG();
    if (__atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED) != 0) CALC_CHAINES_TETE();
    DecNonNul(CompteurAttente);
    DecNonNul(AttenteDisqueErreur);
    ComptFonc5ms.store(12, std::memory_order_relaxed);
}

void RAZ_TICKS() {
    // The ring block's CompteurIT200 is not reset here. If it still held 1,000, the next
    // LANCER_5MSEC would step 1,000 samples from zero, so the two counts have to restart together.
    SauveCompteurIT_200.store(0);
    Cpt_5msec = 0;
    Cpt_2500 = 0;
    Point625 = 0;
    Compteur_IT625.store(0);
    CompteurEnregTraites.store(0);
    TempsTotal_DepuisDepart.store(0);
    TempsBatterieDepuisDepart.store(0);
    CompteurTemps_5ms = 0;
    IT_5MSEC_CptTemps = 0;
    CompteurTempsGraphe.store(0);
    CompteurScript.store(0);
    OnEstSurBatterie = 0;
    AppelTouche.store(0);
    AttenteDelaiFFT.store(0);
    VraiTempsTotalAcq.store(0);
    AttenteSoudureFroide.store(0);
    AttenteLecture3F.store(0);
    AttenteDeblocageClavier.store(0);
    AttenteTestTemperature.store(0);
    // Here -1 means off: DecPositif leaves it alone, while 0 is the value of a countdown that has
    // run out.
    AttenteLumiere.store(-1);
    AttenteLumiereGlobal.store(-1);
    AttenteTCPIP.store(0);
    AttentePtp.store(0);
    AttenteCycSENT.store(0);
    AttenteAffCoef.store(0);
    Cpt_Appel_Touche_FFT.store(0);
    MinuteEcouler.store(0);
    // 2000 ticks of 5 ms make 10 s of sample time.
    AttenteResetAppareil.store(2000);
    CptAffiche.store(0);
    AppelAuxil.store(0);
    RetardAuxil.store(-1);
    Aff_Cyclique.store(0);
    AppelClavierX11.store(0);
    CompteurAttente.store(0);
    AttenteDisqueErreur.store(0);
    MaxNbFoisInc200.store(0);
    RAZ_BASE_SIMULATION();
}
