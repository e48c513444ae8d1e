// Key and pointer dispatch: the held-button repeat, the global keys, the dispatch by key
// context, the pointer dispatch to the base menu bar, scrolls, lists, the open window's controls
// and the soft-key column, and the continuous-press state. Main loop thread only; the entry
// points are GERE_TOUCHE, ACTION_TOUCHE, TOUCHE_KEYBORAD, ONAEU_UNE_TOUCHE and TOUCHE_RELEASE
// (ui/souris.h).
#pragma once

#include <cstdint>

#include "ui/rectangle.h"
#include "ui/souris.h"

// ---- Repeat and dispatch state ----

extern uint16_t Ancienne_Touche;        // code seen at the previous poll
extern uint8_t Nb_Zero_Touche_Zero;     // polls without a button
extern uint16_t Cycle_Temps, Nb_Cycles; // repeat pacing
extern uint16_t ToucheFictive;          // on-screen keyboard key under the pointer
extern char AppelToucheSouris;          // 0 left, 1 right
extern int NumeroDeToucheQuonAappuyer;  // soft key of the last column press
extern uint8_t Bouger_Curseur;          // the next increment/decrement key moves the graph cursor
extern uint8_t OnaEuLaRoue;             // wheel flag, cleared after every dispatch
extern char ChangementFT_Curseur;
extern uint8_t Appel_Tch_Principale;    // presses of the main-page key in a row

// ---- Continuous press ----

extern char Touchescrolling;            // a scroll runs
extern void (*AppelScrolling)();        // called for each press while it runs
extern void (*LancerFinScrolling)();    // called when it ends
extern int64_t TempsRelease;            // monotonic time of the last release, us
extern void (*AppuieContinue)();

// ---- Keys ----

// Every 25 ms: the held pointer button becomes key events (accelerating repeat).
void LECTURE_TOUCHE_PC();
void TOUCHE_PRINCIPAL(uint16_t code);
void TOUCHE_MENU_PRINC(uint16_t code);
void TOUCHE_FLECHE(uint16_t code);
void TOUCHE_FLECHE_NOM(uint16_t code);
void TOUCHE_SAISIE_SCRIPT(uint16_t code);
void TOUCHE_NOM(uint16_t code);
// Removes the character at CurseurNom from BufferNom (the rest shifts left, a space ends it).
void TOUCHE_SUPPR_NOM();

// ---- Pointer (PositionSourisX, PositionSourisY) ----

void SOURIS_GAUCHE();
void SOURIS_DROITE();
void SOURIS_GD(char right);
// Soft key under the pointer in the right-hand column.
void SOURIS_MENU(char right);
// Line of the classic menu page under the pointer.
void SOURIS_CENTRE();
void SOURIS_GENERAL(char right);
// X < x < X + L and Y < y < Y + H: the left and top edges are outside.
bool TESTER_SOURIS_DANS_RECTANGLE(const tRectangle& rect);

void ARRET_SCROLLING();
// While a button is held on the window, takes the pointer's present place as the press position
// (a held press is repeated at the place it was read, and motion is not listened to).
void POINTEUR_TENU();
// False when no scroll runs; true when the running scroll took the press.
bool ONAUnScrolling();
void COMMANDE_APPUIE_CONTINUE();

// No effect; kept for their callers.
void ENLEVER_SOURIS();
void AFFICH_SOURIS();
void SOURIS_AIDE();
void MODE_AIDE();

// One dispatch step per main-loop pass: acts on the pending key code (Info_Touche).
void GERE_TOUCHE();
// Dispatches one program key code.
void ACTION_TOUCHE(uint16_t code);
// Keys every context knows (quit, capture, mechanical page, ...).
void TOUCHE_KEYBORAD(uint16_t code);
// The first key action of a run writes the key-use marker "/root/OnAPeutEtreUnBug".
void ONAEU_UNE_TOUCHE();
