// The base-settings image ConfBase (language, run state, windows, current set-up name), its
// shadow copy and its file mapping.
#pragma once

#include <cstdint>

#include "core/type_7381_1.h"

// Working copy of the base settings (1140 bytes). Fields stay plain (file format); the fast
// thread writes AcquisTrans and EtatTracer with relaxed __atomic_store_n (SAV_AcquisTrans,
// SAV_EtatTracer) and readers on other threads use __atomic_load_n.
extern tConfBase ConfBase;
// The bytes last written to the base file (compared by SAUVE_GLOBAL).
extern tConfBase SavConfBase;
// Shared mapping of "/root/vkr7395/confbase.bin", or nullptr while not mapped.
extern uint8_t* ConfBaseFichier;

// Length of the base image, set to 1140 at start.
extern int LongueurConfig;
extern int LongueurConfig0;
