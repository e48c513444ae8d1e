// Main-thread side of a direct recording: creating the file and its header, placing the file's
// start in the ring at the trigger, the housekeeping step that copies the ring to the file and
// watches the length limit, the free space and overruns, and the endings (close, full file,
// full disk, restart, double trigger). OUVERTURE_FICHIER_DIRECT, FERMETURE_FICHIER_DIRECT,
// CALCUL_PointFlopLec, SAUVER_FICHIER_DIRECT, SAV_FIN_DOUBLETRIG, VIDER_XIL_DISQUE and
// CALCUL_CRYPTAGE are declared in storage/services.h.
#pragma once

#include <cstddef>
#include <cstdint>

// Ring size when the per-sample path feeds it (words per half).
constexpr int32_t cMaxTabMemFichierLogiciel = 60000000;
// Bytes of the text batch of a text recording.
constexpr int64_t cTailleTexteFichier = 20001440;

// Sets up the ring and writes the header (only when SauvegardeFloppyEnCours is 1).
void INIT_DECL_FLOPPY();
// Writes bytes / 2 ring words from PointFlopLec (their text rows in a text file); returns the
// sample bytes that reached the file.
int64_t SAV_FLOPP_TEMPS_REEL(int64_t bytes);
// End of a paper trace with a file: the last words, then the close.
void SAUVE_FIN_FICHIER_DIRECT();
// A new file (next automatic name, fresh header) continues the recording.
void RELANCER_FLOPPY();
// 1 between the close of a direct recording of this acquisition and its securing.
extern char FichierDirectAFinir;
// A file-mode recording that failed: 1 while the acquisition is still to be ended (its file could
// not be created while it was being launched); the status box to show once the end of the
// acquisition has redrawn its page and the recording read back is drawn (0 none).
extern char ArretFichierEnAttente;
extern char BoiteFichierEnAttente;
// Allocation of the ring and of the text batch (std::malloc; tests make it fail).
extern void* (*AllouerMemoireFichier)(size_t bytes);
