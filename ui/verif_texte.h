// Text fit check: with VKR_TEXT_CHECK=<path under the root> in the environment, the toolkit reports every text
// it draws, measured in the font it is drawn with, against the room it is drawn into. One line
// per distinct text and room, tab-separated:
//   object:line  language  text (UTF-8)  width  room  ok|OVER
// "object:line" names the catalogue object whose text (in the current language) equals the text,
// "-" for texts that are not catalogue objects; room -1 marks a text drawn with no room to check.
// Off (one test of a cached flag) without the variable.
#pragma once

// Reports text (8-bit, current language) drawn into `room` pixels (-1: no room known).
void VERIF_TEXTE(const char* text, int room);
// Same for a text already measured.
void VERIF_TEXTE_LARGEUR(const char* text, int width, int room);
bool VERIF_TEXTE_ACTIVE();
