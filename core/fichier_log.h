// The event log "/root/FILELOG": one line per event, appended. Main thread.
#pragma once

constexpr const char* cFichierLog = "/root/FILELOG";

// Appends the text and a line feed to the event log.
void AJOUT_FICHIER_LOG(const char* text);
// Appends " <date> <time> " of the current date and time as a line.
void AJOUT_DATE_TEMPS_COURANT();
// Appends "====" and the DMA reader's counters.
void CREATE_FILE_LOG();
