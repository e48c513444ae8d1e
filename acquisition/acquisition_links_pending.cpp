// Pending bodies of the acquisition entries used by the set-up repair: each notes its call.
#include "acquisition/acquisition_links.h"

#include "acquisition/board_tables.h"
#include "platform/calllog.h"

tTemps EchantMin_EPA = c200usec;

