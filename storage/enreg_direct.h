// State of the recording being written while the acquisition runs, as far as the file format,
// the names and the status line read it: the file's channel set and row width, the words
// acquired and the length limit, the trigger position and date, the recording step.
// The acquisition engine (fast thread) writes the counters; the main thread reads them.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/date_heure.h"
#include "core/type_7381_1.h"

// Channel set of the file (inputs 0..71 written per row) and its logic names / bit fields.
extern tOn_Off_7381_1 OnOffFichier;
extern char VarVoieSupFichier;
// 1 when the logic words are recorded in the file.
extern char LogValid;
// Words per row of the file, at least 1.
extern uint8_t NombreVoieFloppy;
// Words acquired for the file so far; the file's length limit in words.
extern std::atomic<int64_t> NombreDisqueSauverTotal;
extern int64_t MaxNombreDisqueSauverTotal;
// 0 no recording, 1 file created, 2 recording, 3 post-trigger count exhausted.
extern std::atomic<char> SauvegardeFloppyEnCours;
// Trigger row of the file (written into the header at the trigger).
extern int32_t PositionTriggerFichier;
// Date of the start of the recording, later of its trigger.
extern tHorloge DateTrigDecl;
// Set to 1 by the acquisition engine when it catches up with the file writer (overrun); 255
// after a creation.
extern std::atomic<char> ErreurFloppy;
// 1 when a slow-acquisition file is open (the slow file sets it).
extern char FichierLentOuvert;
