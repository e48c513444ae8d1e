// Guards of the keys an acquisition or expert mode forbids, and the notice of the mode.
#pragma once

// True, the reason shown, while a trace or an acquisition runs; with a continuation
// the message gets a "Retour" button calling it.
bool TEST_ACQUIS();
bool TEST_ACQUIS(void (*continuation)());
// TEST_ACQUIS with a continuation, under its other name.
bool TEST_ACQUIS_(void (*back)());
// In expert mode: shows why the key is refused, with a return to the main page; true then.
bool TESTER_MODE_EXPERT();
// TabMessage = the notice of the current acquisition mode.
void CALCUL_MESSAGE_ACQUIS();
