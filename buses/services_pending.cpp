// Vehicle-bus services: the SENT/PWM flag and the pending bodies. Each pending body records its call and
// gives the neutral result until the CAN/LIN and SENT/PWM code replaces it.
#include "buses/services.h"
#include "buses/fenetres_can.h"

#include "platform/calllog.h"

std::atomic<char> ValidHARD_SENT{0};


void INIT_GLOBAL_SENT() { NoteCall("INIT_GLOBAL_SENT"); }
void LIRE_DDRAM_SENT() { NoteCall("LIRE_DDRAM_SENT"); }
void TST_CPT_SENT() { NoteCall("TST_CPT_SENT"); }
void ENVOIE_VALEUR_SENT_TOTAL() { NoteCall("ENVOIE_VALEUR_SENT_TOTAL"); }
void ENVOIE_SENT_UN_SEUL() { NoteCall("ENVOIE_SENT_UN_SEUL"); }
void FERMER_FICHIER_SENT() { NoteCall("FERMER_FICHIER_SENT"); }
void ENVOIE_FLASH_SENT() { NoteCall("ENVOIE_FLASH_SENT"); }
// Called from the crash handler: it must stay async-signal-safe (no allocation, no lock).
void PRINT_ERROR_SENT() {}
void TST_THERMO_SENT() { NoteCall("TST_THERMO_SENT"); }
void CYC_SENTPWM() { NoteCall("CYC_SENTPWM"); }
void AJOUT_TOUCHE_VORIZIVUZOR() { NoteCall("AJOUT_TOUCHE_VORIZIVUZOR"); }
void INIT_VORIZIVUZOR() { NoteCall("INIT_VORIZIVUZOR"); }
