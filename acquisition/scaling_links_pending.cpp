// Pending bodies of the entries in acquisition/scaling_links.h: each notes its call. The
// temperature conversions, gauge zeros and 3-wire leads are in thermocouple.cpp, jauge.cpp and
// soudure_froide.cpp.
#include "acquisition/scaling_links.h"

#include "platform/calllog.h"

void ENVXIL_TRIGGER(char, char, uint16_t) { NoteCall("ENVXIL_TRIGGER"); }
