// Older models' set-up images. No older layout is recognised yet: both converters decline,
// so such a file is refused by the import and nothing changes.
#include "core/import_ancien.h"

bool CONVERT_VKR7398(const uint8_t* /*image*/) { return false; }

bool CONVERT_VKR592(const uint8_t* /*image*/) { return false; }
