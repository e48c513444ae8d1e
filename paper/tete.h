// Print-head engine and paper motor: the layers of a dot line, the pacing state and the motor
// state shared by the head tick (fast thread) and the main thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/type_7381_1.h"
#include "paper/dot_line.h"

// ---- Layers of the dot line (fast thread) ----
extern tPapier Mot_Courbe;     // vertical segment of every traced channel
extern tPapier Extremites;     // end dots of the segments
extern tPapier Masque_Temp;    // previous line as sent
extern tPapier Masque_Temp2;   // the line before that

// ---- Pacing ----
extern std::atomic<tVitessePapier> VitMoteur;          // 0..18, 128 = no speed
extern const uint32_t TabDataTete[19];                 // head ticks per dot line
extern uint32_t Compteur_IT_Tete;
extern std::atomic<char> AvanceMoteur;                 // the paper runs
extern std::atomic<char> DemandeAvanceMoteur;          // the feed key is held
extern std::atomic<bool> AvancePapierRapide;           // end-of-trace feed running
extern char DemandePapierExtRapide;                    // fast external paper (memory trace)
extern int16_t SavPositionEntNumero;                   // byte of ValeurAffNumero in Mot_Tete, -1 none
extern uint32_t ValeurAffNumero;
extern uint32_t GrisTexte;
extern uint32_t GrisVecteur;
extern int32_t NombreStrobe;
extern int16_t ValeurTete;

// Ticks per dot line of a speed code; 0 for a code that is no speed.
uint32_t TicksParLigne(int code);
// True for a speed code the tables hold (0..18).
inline bool VitesseValide(int code) { return code >= 0 && code <= 18; }

void CALC_MOTS_TETE();
void CONTROLE_TEMP_PIXEL();
void CONTROLE_PUISSANCE();
void TRANSFERT_TETE();
void INIT_TETE();
void RESET_XIL_TETE();
void RESET_TETE_ET_STROBE();
void CALCUL_COMPTEUR_TETE();
void CALCUL_TETE_VISU();
// Head tick during the end-of-trace feed.
void ARRET_PAPIER_FIN_TRACE();
// Relative clock of the running trace: 5 ms ticks in the second (0..199), then seconds,
// minutes, hours.
extern uint8_t CptTrace;
extern uint8_t DureeTrace[3];

// ---- Paper emulation ring (head tick writes, main thread reads) ----
constexpr int NB_LIGNES_TEMUL = 201;
constexpr int OCTETS_LIGNE_TEMUL = 100;
extern uint8_t* MTemul;
extern std::atomic<int16_t> PtrEcrTemul;
extern std::atomic<int16_t> PtrLecTemul;
extern std::atomic<uint32_t> LignesTemulPerdues;   // lines dropped on a full ring
// Dots of the paper width the strip shows (the grid height in dots, at most the head's 2048).
int POINTS_PAPIER_TEMUL();
// First paper dot shown on strip row rang (row 0 = dot 0, at the strip's bottom).
int PREMIER_POINT_TEMUL(int rang, int points);

// ---- Paper motor ----
extern float PosMotFloat;
extern uint8_t PWM1_MOT, PWM2_MOT, POS_PAS_MOT, DEF_MOT;
extern uint8_t RapportMoteur;
extern int32_t NombreITParMicroPas;
extern uint8_t NombreMicroPasParIT;
extern int32_t Cpt_ITParMicroPas;
extern std::atomic<char> AutoriseMoteur;
extern uint8_t Mot200, Mot100, Mot50, Mot25, Mot20, MaxVitPetite, MaxVitTresPetite;
extern char AncienAvanceMoteur;
extern tVitessePapier AncienVitMoteur;
extern uint32_t CompteurLogique, AncienCompteurLogique, CompteurLogiqueDepuisDebut;
extern float VraiCptLogDepuisDebutFlottant;
extern uint32_t CompteurPapierDepuisDebut;
extern float VraiCptPapierExt;
extern uint64_t CompteurHorlExt;
extern const uint8_t TabMicroPas[21];

void INIT_MOTEUR();
void ARRET_MOTEUR();
void ENVOYER_VALEUR_MOTEUR();
void TST_ENVOIE_LOGIQUE();
void INIT_CPT_EXT();
bool RECHERCHE_EXTERNE();
