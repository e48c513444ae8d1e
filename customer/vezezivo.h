// Vezezivo mode: track-survey marks on the paper chart (six running text lines, two symbol
// lines, arming and curvature marks, kilometre and hectometre lines). The settings live in
// Config.ZudaziDiri.VarProdex; the run-time state below is set by remote commands and keys
// (main loop) and by the logic inputs (per-sample step), and drawn by the head tick.
#pragma once

#include <atomic>
#include <cstdint>

constexpr int cNbLigneVezezivo = 6;
constexpr int cLongMarqVezezivo = 64;

// Running text lines: text, active flag, column (0..31, two dot lines a glyph column) and character.
extern char MessMarqueur_Vezezivo[cNbLigneVezezivo][cLongMarqVezezivo];
extern std::atomic<char> Marqueur_Vezezivo_Txt[cNbLigneVezezivo];
extern uint8_t NbCarMarqueur_Vezezivo_Txt[cNbLigneVezezivo];
extern uint8_t PtCarMarqueur_Vezezivo_Txt[cNbLigneVezezivo];
// The two symbol lines, in the same way with the symbol font.
extern char MessMarqSpecialVezezivo[2][cLongMarqVezezivo];
extern std::atomic<char> MarqSpecialVezezivo[2];
extern uint8_t NbCarMarqSpecialVezezivo[2];
extern uint8_t PtCarMarqSpecialVezezivo[2];
// Grey pattern of the marks, alternating every dot line.
extern uint32_t GrisVezezivo;
// Arming: 16-bit word positions of the two marks and their tick and line masks.
extern uint8_t PosMarqArm1, PosMarqArm2;
extern uint16_t MinPosMarqArm1, MinPosMarqArm2, LigneMinPosMarqArm1, LigneMinPosMarqArm2;
extern char ArmementImpair;
// Curvature: dot lines left of a change, its word and pattern pair, the steady mark.
extern std::atomic<uint8_t> ModifCourbure;
extern uint8_t ChangCourbure;
extern uint16_t ValeurChangCourbure1, ValeurChangCourbure2;
extern uint16_t ValeurCourbure;
extern uint8_t PosCourbure;
extern uint8_t AncienneCourbe;
// Vertical line across the paper: 0 none, 1 hectometre, 2 kilometre; dot lines left.
extern std::atomic<uint8_t> DemandeLigneVer;
extern uint8_t LargeurLigneVer;
extern uint32_t MotLigneVer;
// Previous logic word of the per-sample step.
extern uint16_t AncienVoieLogique;
// Symbol font (200 symbols of 16 columns x 3 bytes) and the symbols it holds (0 without it).
constexpr int cTailleNewPol = 9600;
extern uint8_t TabNewPol[cTailleNewPol];
extern int NombreMaxPolNew;

// Starts a text line (0..5) or a symbol line (0..1) with a text from its first character.
void LANCE_TEXTE_VEZEZIVO(int line, const char* text);
void LANCE_SPECIAL_VEZEZIVO(int line, const char* text);
// Arming positions and masks from the settings.
void CALCUL_ARMEMENT();
// Curvature kind: 0 left, 1 straight, 2 right.
void MODCOURBURE(int kind);
// Saves the settings.
void SAUVEVEZEZIVO();

void INIT_MARQ_VEZEZIVO();
void MARQUEUR_VEZEZIVO();
