// Whole redraw on request, for the screen tests only: with VKR_REDRAW_CHECK=1 a SIGUSR2 asks the
// main loop to draw the current page again from its state, so that a test can compare the screen
// before and after (a difference is a drawing the state no longer explains). Off in a normal run.
#pragma once

#include "app/status_file.h"

// Installs the signals' handlers when the switch is on (once, from the main loop): SIGUSR2 asks
// for the redraw, SIGUSR1 for a status write only (a test's "the screen as it is now").
void INSTALLER_DEMANDE_REDESSIN();
// True once per request received since the last call.
bool REDESSIN_DEMANDE();
bool STATUT_DEMANDE();
// Draws the current page again through its whole redraw; the page without one is named in the
// status file and left as it is.
void REDESSIN_TEST();
// "redessin=count,what,clock x,y,w,h" while the switch is on: the requests taken, the redraw the
// last one used ("-" and the page when it has none), and the clock's rectangle, which changes on
// its own; "statut_demande=count": the status-write requests taken.
void STATUS_REDESSIN(tTexteStatus& t);
