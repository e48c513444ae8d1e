// Pending bodies of what a direct recording asks of the acquisition engine (see
// storage/liens_acquisition.h): the row width of the recorded set as the set-up gives it, the
// software engine, and the calls recorded.
#include "storage/liens_acquisition.h"

#include "acquisition/acquisition_vars.h"
#include "acquisition/loop_hooks.h"
#include "acquisition/mapping.h"
#include "core/config_store.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "platform/calllog.h"
#include "storage/services.h"

void LANCER_XIL_FICHIER() { NoteCall("LANCER_XIL_FICHIER"); }


namespace {
}  // namespace

