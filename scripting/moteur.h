// Script engines of the function channels: one AngelScript engine per slot i (channel 72 + i),
// the script-facing channel type Fonc, the text built around the user's 12 lines, the per-row
// execution with its time limit, and the error log "/root/script_error.txt".
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include <angelscript.h>

#include "core/type_7381_1.h"

// ---- Slots (0..23): engine, context, module, main function; null when absent ----
// Written only under verrou (builds make a new slot aside and swap it in).
extern asIScriptEngine* moteur[24];
extern asIScriptContext* ctx[24];
extern asIScriptModule* module[24];
extern asIScriptFunction* fonction_principale[24];

// Sample-time deadline of the slot's run (timeGetTime units).
extern uint32_t timeOut[24];
// 1 after the slot's run was stopped by the time limit, until its notice is shown.
extern std::atomic<char> Aborted[24];
// 1 when a batch build of the slot reported an error; consumed by the error notice.
extern std::atomic<char> Script_ErreurCompilation[24];
// Set by LANCEMENT_TOUS_SCRIPTS when an error text was pending after a build.
extern char ErrDemFonctions[24];
extern char ErreurDeCompilation;
// Last engine return code.
extern int retour_erreur;
// 1 once the script lock and the engine library are prepared.
extern char DejaInit;

// Path of the script error log (system path).
constexpr const char* cFichierErreursScript = "/root/script_error.txt";
// Real-time bound of one slot's run, whatever the sample clock does (microseconds).
constexpr int64_t cTempsMaxScriptMicros = 50000;
// Script-time bound of one slot's run (timeGetTime units).
constexpr uint32_t cTempsMaxScript = 50;
// Context stack of a slot: runaway recursion ends in a script exception.
constexpr int cPileScript = 64 * 1024;
// Nested calls of a slot: the call stack is bounded apart from the data stack.
constexpr int cAppelsScript = 100;

// Script time: CompteurScript / 5 (milliseconds at the 200 us base period).
uint32_t timeGetTime();

// Releases every slot and stops it (set-up recalled from a recording).
void ARRET_SCRIPT_EN_COURS();

// ---- Build in progress (read by the message callback; builds are serialised) ----

extern char ModeCompilation;       // 0 interactive, 1 batch
extern int SlotCompilation;        // slot being built
extern bool DiagnosticCompilation; // an error was reported by this build
// The engines' message callback; mode points at ModeCompilation.
void gestion_erreur(const asSMessageInfo* msg, void* mode);
// The engine's English diagnostic in the coded form the translation reads ("6 'x'"), or
// unchanged when it is not one of the coded kinds.
std::string CODE_DIAGNOSTIC(const char* texte);
// Coded diagnostic -> text in the current language (at most 199 characters).
std::string TRADUCTION_MESSAGE_ERREUR(const char* text);

// ---- Building blocks (exposed for the editor, the store and the tests) ----

// Registers the math functions and the Fonc type on an engine; returns the first failure (< 0)
// or 0.
int definition_fonctions(asIScriptEngine* engine);
// Identifier under which scripts know channel ch (0..95): its name as shown, blanks removed,
// when that is a valid, free and unique identifier, else its short name without blanks.
// Recomputed by CALCUL_NOMS_SCRIPT.
const char* NOM_SCRIPT_VOIE(int ch);
void CALCUL_NOMS_SCRIPT();
// Declarations "Fonc <name>(<ch - 71>); " of the board and external channels.
std::string DECLARE_VOIE();
// Rewrites a script text of slot i: quoted channel names become identifiers (and join
// *sources), divisions are made double ("/" -> "*1.00/1.0/").
std::string Script_Preprocesseur(const std::string& text, int slot, tOn_Off_7381_1* sources);
// Whole source of slot i as handed to the engine.
std::string SOURCE_SCRIPT(int slot);
// Removes every blank of s.
void ELIM_ESPACE(char* s);
// Appends one line to the script error log.
void LOG_SCRIPT(const char* line);
