// Paper services' shared state: the head words, trace state and paper geometry (the motor pacing
// table is constant).
#include "paper/services.h"

#include <cstdio>

#include "core/varconf.h"

tPapier Mot_Tete;
tPapier Mot_Texte;
std::atomic<uint32_t> Mot_Declenchement{0};
uint16_t Point_Reticule;
std::atomic<uint32_t> Compteur_Point{0};
bool Inc_Point;

// Codes 0 (1 mm/h) .. 17 (100 mm/s) at 1600 head ticks per second; 18 (200 mm/s) is not stepped.
uint16_t TabNombreITParMicroPas[19] = {36000, 18000, 7200, 3600, 1800, 600, 300, 120, 60, 30,
                                       40,    20,    10,   5,    2,    2,   1,   1,   0};

std::atomic<uint8_t> TypeTracerEnCours{0};
int32_t LongPapier;
uint32_t Compteur_cm;
std::atomic<uint32_t> LongueurTotalPapierEcrit{0};
std::atomic<char> CalculAnnot{0};
std::atomic<char> CalculTitre{0};
uint16_t HautCaracPapmm;
uint16_t VraiHautReticPap;
uint16_t RapportPapiermm;
uint16_t PosTraceImp;
uint16_t HautReticPapierTotalmm;
int CImprimante;
