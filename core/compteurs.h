// Counters and countdowns of the sample-clock ticks: the fast thread (app/ticks.cpp) writes the
// counters and decrements the countdowns every 5 ms tick; any folder reads the counters and
// (re-)arms a countdown, then acts when it has run out. Relaxed atomics unless noted.
#pragma once

#include <atomic>
#include <cstdint>

// ---- Sample counters and tick state (fast thread writes) ----

// Samples already stepped by LANCER_5MSEC.
extern std::atomic<int64_t> SauveCompteurIT_200;
// Microseconds of sample time since the last 5 ms tick; free-running accumulator.
extern int16_t Cpt_5msec;
extern int16_t Cpt_2500;
// Position 0..24 in the 25-sample print-head schedule; print-head ticks so far.
extern uint8_t Point625;
extern std::atomic<uint64_t> Compteur_IT625;
// Records drained from the IT table by CALCUL_DATA_IT, counted after each record's print-head
// step (the print-head schedule follows this count, not the stepped samples).
extern std::atomic<int64_t> CompteurEnregTraites;
// 5 ms ticks since start; 5 ms ticks on battery.
extern std::atomic<int64_t> TempsTotal_DepuisDepart;
extern std::atomic<int64_t> TempsBatterieDepuisDepart;
extern uint8_t CompteurTemps_5ms;
extern uint8_t IT_5MSEC_CptTemps;
// Samples processed (display and scripts). 64 bits: 2^32 samples are 5 days at 100 us.
// Incremented by the per-sample chain; the display resets write it from the main thread.
extern std::atomic<uint64_t> CompteurTempsGraphe;
// Samples processed, for the scripts' time limit (fast thread writes, script runs read).
extern std::atomic<uint64_t> CompteurScript;
// Progress markers of the ticks (per-sample step, 5 ms step, fast-thread step).
extern std::atomic<char> CptIT200;
extern std::atomic<char> ComptFonc5ms;
extern std::atomic<char> TestLecRap;
// 1 while the recorder runs on its battery.
extern char OnEstSurBatterie;
// 1 = the key dispatcher should look at the input now (every 25 ms).
extern std::atomic<uint8_t> AppelTouche;
// Cleared by every 5 ms tick.
extern std::atomic<char> AppelMath;

// ---- Countdowns decremented by the 5 ms tick (in 5 ms ticks) ----

// Signed ones stop at 0; -1 means "off" for the backlight timers.
extern std::atomic<int> AttenteDelaiFFT;
extern std::atomic<unsigned> VraiTempsTotalAcq;
extern std::atomic<unsigned> AttenteSoudureFroide;
extern std::atomic<unsigned> AttenteLecture3F;
extern std::atomic<int> AttenteDeblocageClavier;
extern std::atomic<int> AttenteTestTemperature;
extern std::atomic<int> AttenteLumiere;
extern std::atomic<int> AttenteLumiereGlobal;
extern std::atomic<unsigned> AttenteTCPIP;
extern std::atomic<int> AttentePtp;
extern std::atomic<int> AttenteCycSENT;
extern std::atomic<unsigned> AttenteAffCoef;
extern std::atomic<unsigned> Cpt_Appel_Touche_FFT;   // stops at 1
extern std::atomic<unsigned> MinuteEcouler;
extern std::atomic<int16_t> AttenteResetAppareil;
extern std::atomic<unsigned> CptAffiche;
extern std::atomic<uint8_t> AppelAuxil;       // housekeeping period (30 = 150 ms)
constexpr int cPeriodeAuxil = 30;
extern std::atomic<uint8_t> Aff_Cyclique;     // periodic display (4 = 20 ms)
extern std::atomic<uint8_t> AppelClavierX11;  // X11 poll rate limit (8 = 40 ms)
extern std::atomic<unsigned> CompteurAttente;
extern std::atomic<unsigned> AttenteDisqueErreur;
