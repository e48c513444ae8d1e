// Configuration page (the page itself opens through T_MENU_NEW of ui/loop_hooks.h). Main thread.
#pragma once

#include "ui/rectangle.h"

// The page's panel: from the screen's left quarter less 5 pixels to the right edge, from the end
// of the status line to the bottom.
tRectangle RECT_PAGE_CONFIG();
// Draws the page: panel, boxes and their controls, put on the screen.
void T_MENU_NEW_1();
// Lays out and adds the boxes of the page.
void CALCUL_CONTROLE_MENU();
// 1 while the page drawn by T_MENU_NEW_1 is the one shown (its alarm box is then refreshed).
extern char PageConfigOuverte;
