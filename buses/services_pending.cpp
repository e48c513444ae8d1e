// Vehicle-bus services: the SENT/PWM flag and the pending bodies. Each pending body records its call and
// gives the neutral result until the CAN/LIN and SENT/PWM code replaces it.
#include "buses/services.h"
#include "buses/fenetres_can.h"

#include "platform/calllog.h"


void CYC_SENTPWM() { NoteCall("CYC_SENTPWM"); }
void AJOUT_TOUCHE_VORIZIVUZOR() { NoteCall("AJOUT_TOUCHE_VORIZIVUZOR"); }
