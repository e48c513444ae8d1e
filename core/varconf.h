// The working set-up image Config and what travels with it: its shadow copy, its file mapping,
// the function-channel scripts and the save state. Saving itself is declared in core/config_store.h.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/type_7381_1.h"

// Working copy of the set-up (17000 bytes). Fields stay plain: this is the file format.
// A user setting has one owner, its setter (core/reglages_utilisateur.h): the screen, the remote
// commands and the coherence pass store it through the setter; besides it only the set-up's
// import, defaults and repair write such a field (tests/setting_owners.py checks it).
// Vrai* convention: a set-up field holds the value the operator chose; its Vrai* companion
// (VraiRangeVoie, Vrai_PreDeclenchScope, VraiEchantRec, ...) is the value in force, derived from
// the field by its setter or by the launch that uses it and bounded to what the board and the
// mode allow. Engines read the value in force or the set-up field, never a screen's own copy.
extern tConfig_7381_1 Config;
// The bytes last written to the set-up file (compared by SAUVE_GLOBAL).
extern tConfig_7381_1 SavConfig;
// Shared mapping of "/root/vkr7395/conf_vkr7395.cnf", or nullptr while not mapped.
extern uint8_t* ConfigFichier;

// The 24 function-channel scripts, 12 lines of 200 characters each (57600 bytes).
constexpr int NB_SCRIPT = 24;
constexpr int NB_LIGNE_SCRIPT = 12;
constexpr int LONG_LIGNE_SCRIPT = 200;
extern char Script[NB_SCRIPT][NB_LIGNE_SCRIPT][LONG_LIGNE_SCRIPT];
static_assert(sizeof(Script) == 57600, "script block of a .cnf file");

// 1 when a set-up file could not be opened, created or mapped: saving is off for the run.
extern char ErreurFichierConfig;
// 1 = a deferred save is pending; housekeeping takes it by exchange (AUXIL_SAUVE_GLOBAL).
extern std::atomic<char> Appel_Auxil_Sauve_Global;
// Number of refused acquisition-state changes (SAV_AcquisTrans).
extern std::atomic<int> NbErrSav;
