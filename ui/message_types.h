// Message objects: one text per language slot, compiled from the catalogue in ui/messages/.
#pragma once
#include <cstdint>

// Number of language slots: French, English, German, Spanish, Italian, Swedish, Polish, Russian.
constexpr int cNbLangue = 8;

// A message object: line l in language k is item l x 8 + k. Octets holds NUL-terminated texts
// (an absent slot is a lone 0 byte or the byte '^'), closed by an empty text; Taille counts
// every byte including that closing empty text. Lookups never read past Taille.
struct tMessage {
  const char* Octets;
  uint32_t Taille;
};

// A message box shown in the centre area: lines of one multi-line object.
struct tTabMessage {
  char NombreDeLigne;      // number of lines
  signed char LigneDepart; // first text line of the box on the screen
  const tMessage* Message; // multi-line message object
};
