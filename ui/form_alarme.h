// The alarm status window of the configuration page and the settings form of one alarm (kind,
// annotation, mail, annotation text, condition). Main thread; the form changes Config.Alarme in
// place while the 5 ms tick reads it.
#pragma once

#include <cstdint>

#include "core/type_7381_1.h"
#include "ui/controles.h"
#include "ui/icones.h"
#include "ui/rectangle.h"

// Alarm the form edits (0 = A).
extern int AlarmeCourante;
// Where the status window was last drawn.
extern tRectangle RectFenetreAlarme;
// Where the form's annotation text was last drawn, and the text shown (cut to its room).
extern tRectangle RectTexteAnnotAlarme;
extern char TexteAnnotAlarmeAffiche[128];

// Output icon of alarm i for the written bits: A (a relay) "alarmeON" when its bit is 0, B and C
// (5 V outputs) "alarme5VON" when their bit is 1.
tPNG* ICONE_SORTIE_ALARME(int i, uint8_t bits);
// Place of the status window in the configuration page (grows with six alarms).
tRectangle RECT_FENETRE_ALARME();

// Status window: one line per alarm, each opening the form; controls go to *Ptr_TAB_CONTROLE,
// drawn in the current zone.
void FENETRE_ALARME();
// The status window alone in the form zone, with its own control table, put on the screen.
void FENETRE_ALARME_SEULE();

// Opens the form of the alarm whose index is the pressed control's tag (refused while a trace
// or an acquisition runs).
void PREMIER_APPEL_ALARME();
// Opens the form of alarm i (same guard).
void APPEL_ALARME(int i);
// Draws the whole form.
void AFFICH_APPEL_ALARME();
// The kind box and the annotation/mail box.
void RADIO_ALARME(const tRectangle& rect);
void OPTION_ALARME(const tRectangle& rect);

// Callbacks.
void MODIF_ALARME();
void CHANGE_ALARME_MAIL();
void CHANGE_ALARME_ANNOTATION();
char CHECK_ANNOT_ALARME(tControle* c);
void MOD_TEXTE_ANNOTATION();
void VALIDER_TEXTE_ANNOT_ALARME();
void RETOUR_TEXTE_ANNOT_ALARME();
void FIN_FORM_ALARME();
// Does nothing but a read of FPGA read register 0.
void RIEN_FAIRE();
