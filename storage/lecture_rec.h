// Reading a recording back: the header (current, secured, and the headers of two older models
// converted on the fly) restores the block definition and, on request, the channel set-up;
// the samples stay in the file and are fetched a 32 KB page at a time whenever the memory view
// reads a word. The summary window of a recording and the loading into the memory view.
// Main thread; page reads raise DemandeSync so that the disk writer of a direct recording waits.
// RECUP_VAL_FIC, RESET_TAB_RECUP_REC, LANCER_RECUP_MEM_EXTERNE and the review globals are in
// storage/services.h.
#pragma once

#include <cstdint>

#include "power/blocepa.h"
#include "storage/defbloc.h"
#include "storage/entete_total.h"

// The set a power-analysis recording's channel headers describe: the input channels of the
// block's plain-input parameters (kind 7, channel in bits 10..16 of the descriptor).
tOn_Off_7381_1 EnsembleEPA(const tBlocEPASup& b);

// The loaded header.
extern t_EnteteRECTotal EnteteRECTotal;
// Descriptor of the recording being read (0 when none).
extern int32_t HandleFicRECUP;
// Bare name (no folder, no extension) of the recording read back, for the navigation form.
extern char NomFichierRecupREC[27];
// Whole path of the recording read back (the file chooser's current file may then name another,
// a reference curve chosen beside it).
extern char CheminFichierRecupREC[1024];
// Offset of the sample area (LongueurEnteteTotal of the file, or of the direct recording).
extern int32_t LongEntete;
// Sample area: in bytes after a loading, in words after a summary opening; in bytes.
extern int64_t LongFichierSansEntete;
extern int64_t LongueurFicRECUP;
// Page cache: 16,384 words, the cached page (-1 none), the file position after the last page
// read (-1 unknown), the page of the last request.
constexpr int cMotsPageFichier = 16384;
extern uint16_t TabFichierLecture[cMotsPageFichier];
extern int64_t VraiPageFichier;
extern int64_t PositionDansleFichier;
extern int64_t PagePointeur;
// Memory the view reads when no recording is (TabMemoireRAM).
extern uint16_t* TabMemLecture;
// The file is secured; kind of header found (TypeFichierREC below); device type of the file
// ('E' power analysis); 'H' or 'D' for files of certain older models.
extern char FichierCrypte;
extern uint8_t TypeFichierREC;
extern char SavVersionFloppy;
extern char AncienAppareil;
// Words per row for the view; the block before a summary opening.
extern uint8_t Nb_VoieREC;
extern tSauveDefBloc SavBloc;
// Last choice of the summary window's "Recover setup".
extern char SavRecupSetupRec;

// TypeFichierREC values.
enum : uint8_t {
    cRECAncien7383 = 0,    // 52-byte header, converted
    cRECCourant = 1,       // current header, VersionREC 0
    cRECVersion = 2,       // current header (or unrecognised: refused)
    cREC592 = 3,           // 96-byte header, no scripts
    cREC592Scripts = 4,    // 96-byte header with scripts
};

// Opens NomFichierCourantAvecDrive and reads its header; load 0 reads what the summary needs,
// 1 loads it for viewing. StatusFloppy: 0 success; 1 no sample or read failure; 8 wrong sum of
// a secured file; 9 recording of the other acquisition mode; 10 unrecognised or unsound header.
void OUVRIR_FICHIER_REC(char load);
// Main header length of the header at `header` (its first 160 bytes), converting an older
// header in place; sets TypeFichierREC. 0 for an unknown identification.
int CALCUL_AUTRE_APPAREIL(t_Entete_REC7381* header);
void CONVERT_ENTETE_7383(t_Entete_REC7381* header);
void CONVERT_ENTETE_592(t_Entete_REC7381* header);
void CONVERT_ENTETE_ANCIEN_7381(char* header);
// Power-analysis block following the main header, read from the current file position.
void CONVERSION_BLOC_EPA(tBlocEPASup* block);
// 16-bit byte sum of HandleFicRECUP from offset 80 to its end; the file is left at offset 80.
uint16_t TST_CRYPTAGE();
// Text lines of the last summary window, in the order drawn.
constexpr int cNbLignesRecap = 6;
extern char LignesRecap[cNbLignesRecap][128];
extern int NbLignesRecap;
// Summary opening from the file manager, its window and its check box.
void RECUP_MEM_EXTERNE();
void AFF_RECAPITUL_FICHIER();
void RECUP_SETUPFILE();
// Loading without the summary window (next / previous file, annotation links).
void LANCER_RECUP_MEM_EXTERNE_2();
// Result of an opening: code 0 takes the block; the others show their box (none for 1).
void RETOUR_OK_LEC_FICHIER();
// Older function channels become scripts (files of kind 0 and 3).
void TRANSFERER_ANCIEN_FONC();
