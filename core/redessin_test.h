// Whole redraw on request, for the screen tests only: with VKR_REDRAW_CHECK=1 a SIGUSR2 asks the
// main loop to draw the current page again from its state, so that a test can compare the screen
// before and after (a difference is a drawing the state no longer explains). Off in a normal run.
#pragma once

#include "core/status_file.h"

// Installs the signals' handlers when the switch is on (once, from the main loop): SIGUSR2 asks
// for the redraw, SIGUSR1 for a status write only (a test's "the screen as it is now").
void INSTALLER_DEMANDE_REDESSIN();
// True once per request received since the last call.
bool REDESSIN_DEMANDE();
bool STATUT_DEMANDE();
// Draws the current page again through its whole redraw (the main page, the configuration page,
// the graph page and its forms, the paper page, the file pages, the text page), and a message
// window or notice box over it again after the page under it; the page without one is named in
// the status file and left as it is.
void REDESSIN_TEST();
// "redessin=count,what,clock x,y,w,h" while the switch is on: the requests taken, the redraw the
// last one used ("+window" or "+box" when one stood over the page; "-page:", "-window:" or
// "-box:" with the page's kind and key context when it has none), and the clock's rectangle,
// which changes on its own; "statut_demande=count": the status-write requests taken;
// "graphe_vivant=0|1": the graph page's chart scrolls or its XY plot is fed (its area changes on
// its own).
void STATUS_REDESSIN(tTexteStatus& t);
