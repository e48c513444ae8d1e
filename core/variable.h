// Core globals shared between the start-up, the configuration store and the pages.
#pragma once

#include <atomic>

#include "core/type.h"

// Set by the corner-touch reset on the main thread during the initialisation; makes
// RECUP_CONF_TOTAL (TCP/IP thread) load the factory set-up.
extern std::atomic<char> DemandeReinitialisation;
