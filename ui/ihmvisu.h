// Soft-key rows: the constant record of one key of a soft-key menu, and the rows the key
// dispatch opens directly (trace, graph, memory view, paper, channel selection, paper feed,
// trigger).
#pragma once

#include <cstdint>

#include "ui/icones.h"
#include "ui/message_types.h"

struct tF_MENU_FAR {
  void (*Appuie)();        // called when the key acts
  void* AddrData;          // value the key shows and edits (may be null)
  uint16_t type;           // kind in the low 6 bits; flags 0x40 hidden, 0x80 not summarised,
                           // 0x100 own up/down arrows
  uint8_t ValeurMax;       // choices, field width, format flags or the ticked value
  const tMessage* TabMes1; // title
  const void* TabMes2;     // choices, unit, second title or an array of icons
  tPNG* Icone;
  const tMessage* Aide;    // help topic
};

extern const tF_MENU_FAR Men_T_TRACER;
extern const tF_MENU_FAR Men_T_GRAPHIQUE;
extern const tF_MENU_FAR Men_T_SORTIE;
extern const tF_MENU_FAR Men_T_PAPIER;
extern const tF_MENU_FAR Men_T_ONOFF;
extern const tF_MENU_FAR Men_AVANCE_MOTEUR;
extern const tF_MENU_FAR Men_T_DECLEN;

// Calls the row's Appuie when the row and its function are set.
void APPEL_TH(const tF_MENU_FAR* row);
