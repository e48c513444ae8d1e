// Power-analysis services: pending bodies. Each records its call and gives the neutral result
// (empty text, zero, false) until the analysis code replaces it.
#include "power/services.h"

#include "platform/calllog.h"

char TEST_CONF_EPA() { NoteCall("TEST_CONF_EPA"); return 0; }
void CONF_EPA() { NoteCall("CONF_EPA"); }
