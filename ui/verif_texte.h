// Text fit check: with VKR_TEXT_CHECK=<path under the root> in the environment, the toolkit reports every text
// it draws, measured in the font it is drawn with, against the room it is drawn into. One line
// per distinct text and room, tab-separated:
//   object:line  language  text (UTF-8)  width  room  ok|OVER
// "object:line" names the catalogue object the text was taken from: the object owning the text's
// address, else for a copy each object that handed out that text since it was last drawn (one
// line each); "-" for texts built from objects and figures and for texts that are not catalogue
// objects. Room -1 marks a text
// drawn with no room to check. Off (one test of a cached flag) without the variable.
// With VKR_TEXT_BOXES=1 as well, "<path>.boxes" gives what was drawn where, one line per drawing
// in drawing order (many lines a second on a live chart),
// tab-separated, in screen pixels of the zone drawn into:
//   kind  zone  x  y  w  h  text (UTF-8)
// kind T: a text (its background box); I: a picture (whole, even where it was cut); F: an opaque fill, which
// covers what its zone held under it; E: the top layer's window at that place is gone; S: the program
// started (nothing drawn before is on show). Zone 10 is the top
// layer (the remote error window), shown over every zone until its E line.
#pragma once

#include "ui/message_types.h"

// Reports text (8-bit, current language) drawn into `room` pixels (-1: no room known).
void VERIF_TEXTE(const char* text, int room);
// Same for a text already measured.
void VERIF_TEXTE_LARGEUR(const char* text, int width, int room);
bool VERIF_TEXTE_ACTIVE();
// Notes that item `item` of object `obj` handed out `text` (the item walk calls it).
void VERIF_TEXTE_LU(const tMessage* obj, int item, const char* text);

// Box log (see above): a drawing of `kind` at (x, y, w, h) in the current zone's user space.
void VERIF_BOITE(char kind, double x, double y, double w, double h, const char* utf8 = "");
// Same in a given zone's screen pixels.
void VERIF_BOITE_ZONE(char kind, int zone, int x, int y, int w, int h);
// The zone the box log names from now on in place of the current one (-1: the current one again).
constexpr int cZoneJournalHaut = 10;   // the top layer over every zone
void VERIF_BOITE_ZONE_JOURNAL(int zone);
