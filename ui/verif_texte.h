// Text fit check: with VKR_TEXT_CHECK=<path under the root> in the environment, the toolkit reports every text
// it draws, measured in the font it is drawn with, against the room it is drawn into. One line
// per distinct text and room, tab-separated:
//   object:line  language  text (UTF-8)  width  room  ok|OVER
// "object:line" names the catalogue object the text was taken from: the object owning the text's
// address, else for a copy each object that handed out that text since it was last drawn (one
// line each); "-" for texts built from objects and figures and for texts that are not catalogue
// objects. Room -1 marks a text
// drawn with no room to check. Off (one test of a cached flag) without the variable.
#pragma once

#include "ui/message_types.h"

// Reports text (8-bit, current language) drawn into `room` pixels (-1: no room known).
void VERIF_TEXTE(const char* text, int room);
// Same for a text already measured.
void VERIF_TEXTE_LARGEUR(const char* text, int width, int room);
bool VERIF_TEXTE_ACTIVE();
// Notes that item `item` of object `obj` handed out `text` (the item walk calls it).
void VERIF_TEXTE_LU(const tMessage* obj, int item, const char* text);
