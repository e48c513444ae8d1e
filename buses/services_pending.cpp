// Vehicle-bus services still waiting for their windows: each pending body records its call until
// the SENT/PWM settings window replaces it.
#include "buses/services.h"
#include "buses/fenetres_can.h"

#include "platform/calllog.h"


void CYC_SENTPWM() { NoteCall("CYC_SENTPWM"); }
void AJOUT_TOUCHE_VORIZIVUZOR() { NoteCall("AJOUT_TOUCHE_VORIZIVUZOR"); }
