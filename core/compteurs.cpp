// Definitions of the tick counters and countdowns (core/compteurs.h).
#include "core/compteurs.h"

std::atomic<int64_t> SauveCompteurIT_200{0};
int16_t Cpt_5msec = 0;
int16_t Cpt_2500 = 0;
uint8_t Point625 = 0;
std::atomic<uint64_t> Compteur_IT625{0};
std::atomic<int64_t> CompteurEnregTraites{0};
std::atomic<int64_t> TempsTotal_DepuisDepart{0};
std::atomic<int64_t> TempsBatterieDepuisDepart{0};
uint8_t CompteurTemps_5ms = 0;
uint8_t IT_5MSEC_CptTemps = 0;
std::atomic<uint64_t> CompteurTempsGraphe{0};
std::atomic<uint64_t> CompteurScript{0};
std::atomic<char> CptIT200{0};
std::atomic<char> ComptFonc5ms{0};
std::atomic<char> TestLecRap{0};
char OnEstSurBatterie = 0;
std::atomic<uint8_t> AppelTouche{0};
std::atomic<char> AppelMath{0};

std::atomic<int> AttenteDelaiFFT{0};
std::atomic<unsigned> VraiTempsTotalAcq{0};
std::atomic<unsigned> AttenteSoudureFroide{0};
std::atomic<unsigned> AttenteLecture3F{0};
std::atomic<int> AttenteDeblocageClavier{0};
std::atomic<int> AttenteTestTemperature{0};
std::atomic<int> AttenteLumiere{-1};
std::atomic<int> AttenteLumiereGlobal{-1};
std::atomic<unsigned> AttenteTCPIP{0};
std::atomic<int> AttentePtp{0};
std::atomic<int> AttenteCycSENT{0};
std::atomic<unsigned> AttenteAffCoef{0};
std::atomic<unsigned> Cpt_Appel_Touche_FFT{0};
std::atomic<unsigned> MinuteEcouler{0};
std::atomic<int16_t> AttenteResetAppareil{2000};
std::atomic<unsigned> CptAffiche{0};
std::atomic<uint8_t> AppelAuxil{0};
std::atomic<uint8_t> Aff_Cyclique{0};
std::atomic<uint8_t> AppelClavierX11{0};
std::atomic<unsigned> CompteurAttente{0};
std::atomic<unsigned> AttenteDisqueErreur{0};
