// Interim bodies of the page, status-line, memory-view, calibration and update entries the remote
// commands call, until their subsystems provide them. Each records its call. Every
// definition here is weak: the owner's replaces it. Main thread.
#include <cstring>

#include "core/coherence.h"
#include "core/config_store.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "acquisition/board_tables.h"
#include "acquisition/loop_hooks.h"
#include "core/type.h"
#include "platform/calllog.h"
#include "remote/remote_standins.h"
#include "settings/services.h"
#include "storage/services.h"
#include "ui/contexte_ihm.h"

#define STANDIN __attribute__((weak))

STANDIN char MessMath[6][20] = {};
