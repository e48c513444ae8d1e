// Status line data: the rectangle of the band at the top of the screen and its text lines. The
// pages set the rectangle; the status writers fill the lines; remote status queries read them.
// Main thread.
#pragma once

#include "ui/rectangle.h"

extern tRectangle RectStatus;
constexpr int cNbLigneStatus = 5;
constexpr int cLongLigneStatus = 128;
extern char MessageStatus[cNbLigneStatus][cLongLigneStatus];
