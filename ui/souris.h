// Pointer and key input: the globals the main loop's X11 pump sets and the key dispatch
// consumes, and the release of a press. Main thread.
#pragma once

#include <cstdint>

// ---- Input globals (set by APPEL_X11, consumed by the key dispatch) ----

extern uint16_t Info_Touche;       // pending key code, 0 = none
extern uint16_t ToucheClavierLu;   // X key code of the last key press without a character
extern int16_t TchSouris;          // pending pointer event: 0, 1001, 1002, 1003, 1004
extern char RelachePointeur;       // 1: a button release was read from the queue since the dispatch's last read
extern int16_t PositionSourisX, PositionSourisY;
extern char Doubleclick;           // 1 when the last press came less than 1 s after the one before
extern int16_t Action_Faite;       // cleared on every key press


// Pointer button released.
void TOUCHE_RELEASE();
