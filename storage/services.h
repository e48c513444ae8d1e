// Storage services used by the other subsystems: media and folders, recording files written
// and read back, annotations, reference curves, the go/no-go template, file manager and text
// viewer, external programs.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/type_7381_1.h"
#include "storage/defbloc.h"
#include "ui/rectangle.h"

// ---- Media and folders ----

// Base folders of the three media, 16-byte slots: [0] "/var/ftp/HD" internal disk,
// [1] "/cle" USB key, [2] "/folderServer" network share.
extern char RepertoireBase[3][16];
// 1 when the internal disk is present (set at start-up).
extern char PresenceDD;
// 1 when a USB key is mounted on "/cle" (main thread and USB thread both update it).
extern std::atomic<char> PresenceCLEUSB;
// Makes the folders of the medium selected by ConfBase.TypeDisque exist and current.
void ALLER_VER();
// Free bytes of a medium (0 disk, 1 key, 2 share): -1 when absent, 0 when not measurable.
int64_t ESPACE_LIBRE(char drive);
// Free bytes of the network share read from "df -m" (when the file-system query overflows).
int64_t RECUP_NAS_EXTERNE();
// True (after showing the error) when neither the internal disk nor a USB key can be used.
bool AFF_ERREUR_NB_DISQUE();
// Start-up storage steps: SATA disk detection, trash folder hidden again.
void LEC_DISQUEDUR();
// Start-up: the trash hidden again (a visible or older-named trash folder merged into it).
void DEPART_POUBELLE();
// Start-up: removes the temporary files (".~" and the name) that saves cut short left in the
// internal disk's folders, the trash left as it is. A save writes its temporary file whole before
// anything else changes, so such a file is never the only copy of anything.
void EFFACER_TEMPORAIRES_SAUVEGARDE();
// Creates the bare-mount-point marker "/cle/CLENONMONTE" when no key is mounted.
void CREATE_USBNONMONTER();
// Brings the key's mount in line with the hardware; 1 only when a mount was tried and failed.
char REMOUNT_CLE_FDISK();
// USB second-port switches called by several pages; no effect on this system.
void POSITION_USB2();
void POSITION_SANS_USB2();

// ---- Backup settings ----

// Clears the saved backup settings (set-up wipe).
void RESET_BACKUP();

// ---- Block definitions ----

// Block in view, reference curve block, block of the record file under review.
extern tSauveDefBloc BlocCourant;
extern tSauveDefBloc BlocReference;
extern tSauveDefBloc BlocFichierRecuperer;
// Fills BlocCourant from the live set-up (launch, trigger, end, frozen screen).
void SAUVE_ENTETE();
// Closes the timing measurement and dates BlocCourant from the trigger date.
void RECUP_DATE_POUR_ENTETE();

// ---- Recording to file ----

// Full path of the file chosen in the file manager / being written.
extern char NomFichierCourantAvecDrive[1024];
// 1 while a record file just written may be offered for opening.
extern char OnAppelFichierEnregistrer;
// Direct-file operations called at launch, trigger and end of an acquisition.
void OUVERTURE_FICHIER_DIRECT();
void FERMER_FICHIER_LENT();
void FERMETURE_FICHIER_DIRECT();
void VIDER_XIL_DISQUE();
// At the trigger of a direct binary recording: the trigger date (DateTrigDecl) and row
// (PositionTriggerFichier) written in place into the main header; the recording stays open and
// its append position unchanged. Text files get no write-back.
void CALCUL_DATE_FIC_DIRECT();
void CALCUL_CRYPTAGE();
void CALCUL_PointFlopLec();
// Records the end of a double-trigger acquisition in the recording.
void SAV_FIN_DOUBLETRIG();
// 0 when the recording rate suits the chosen medium, 1 or 2 otherwise.
uint8_t VALIDITE_ECHANT_FLOPPY();
// Writes a file name made from the current date and time ("_F0"/"_S0" unless bare is 1).
void CALCUL_NOM_PAR_DATE(char* out, char bare, char slow);
// Writes a 64-bit byte count with its k/M/G unit.
void ECR_LONGUEUR_FICHIER(char* out, int64_t bytes);
// Draws the file recording status (or the pending file error) in the status line.
void AFFICH_STATUS_FICHIER();
// Step-wise text (from_dialog) or memory save; the follow-on moves on when done.
void SAVE_FICHIER(char from_dialog);
void SAVE_FICHIER_SUITE();
// Requests the pending auxiliary file save when a stop trigger fires.
void TEST_DEMANDE_SAUVE_FILE_AUX();

// ---- State machines stepped by the main loop, housekeeping or per sample (idle: return) ----

// Also ends a file-mode acquisition whose file could not be set up, and opens the box of a
// failed recording once the end of its acquisition has redrawn the page.
void SAUVER_FICHIER_DIRECT();
void SAVE_FILE_AUXIL();
void SAVE_FILE_SERVEUR();
void COM_TRANSFERDISQUE();
void WRITE_FICHIER_LENT();
void SAUVER_FICHIER_LENT();
void TST_NEDIT();
void LIRE_REJOUE();
// Fills the newest ring entry from the replayed recording (replay mode 2).
void REJOUE();

// ---- Reading a recording back ----

// 1 while the samples come from a record file (file review).
extern char ModeRecuperationFichierREC;
// Sample count of the record file under review.
extern int64_t PtrFicRECUP;
// Set for a large record file, whose long windows are computed step by step.
extern char Bizaroidale;
// The sample at a 64-bit index of the recording being written in file mode.
uint16_t RECUP_VAL_FIC(int64_t n);
// Words n .. n + count - 1 of the sample area into dst, each as RECUP_VAL_FIC gives it, copied a
// page span at a time.
void RECUP_TRANCHE_FIC(int64_t n, int64_t count, uint16_t* dst);
// File review off: the view reads the acquisition memory again.
void RESET_TAB_RECUP_REC();
// Reloads the file just recorded into the record view.
void LANCER_RECUP_MEM_EXTERNE();
// Opens the record file picker.
void APPEL_FICHIER_REC();
// With take_over 1, replaces set-up and scripts by those of the record read back; 0 = failed.
char RECUP_CONFIG_SCRIPT_REC(char take_over);
// Opens the file-block form of the record view; back to the bank/file view.
void FORM_BLOC_FICHIER();
void RETOUR_BLOC();

// ---- Annotations ----

// Manual annotations allowed.
extern char Annotmanuel;
// Starts an annotation of the running recording (1 = alarm).
void APPEL_ANNOTATION(char kind);
// Annotation carrying the number typed on the DOV/DIDO form.
void APPEL_ANNOT_DOV_DIDO();
// Annotation marks on the chart's scroll bar.
void AFF_ANNOT_SUR_SCROLLBAR(int x, int y, int width, int height);
// Annotation flags and texts in the chart image.
void AJOUT_ANNOT_IMAGE();
// Controls of the Annotation tab of the display form inside area.
void FORM_ANNOT(tRectangle area);
// Copies the recording's title annotation; false when there is none.
bool RECUP_ANNOT_TITRE(char* dst);
// True when a pointer press picked an annotation (the press is consumed).
bool RECUPERATION_ANNOT_CLIQUER();
// Annotation table cleared at launch; slow-file annotation record (0 = trigger link).
void RESET_ANNOT_MEM();
void LANCE_ANNOTMEM_LENT(char k);

// ---- Reference curves ----

// 1 while a reference file is in use; non-zero while a reference curve is shown.
extern char ModeFichierRef;
extern char AffReference;
// Opens and checks the reference file; TEST_FICHIER_REFERENCE gives 0 or an error 1..7.
void OUVRIR_REFERENCE();
char TEST_FICHIER_REFERENCE();
// Recomputes the reference display table after a shift or extrapolation change.
void CALCUL_REF_FICHIER();
// Removes the reference curve or template overlay.
void EFFACER_REFERENCE();

// ---- Go/no-go template ----

// Re-applies the template settings after a set-up load.
void COHER_GABARIT();
// Template test step of the 5 ms tick in memory mode.
void TEST_GABARIT();
// Non-zero when some template channel is not recorded (status line error).
uint8_t TEST_VOIE_GABARIT();
// Non-zero when no template test is pending or the captured test is finished.
char TESTER_FIN_GABARIT();
// Per-row template pointer step; no effect in this system.
void CALCUL_PTR_GABARIT();

// ---- File manager, set-up files and pictures ----

// Medium of the file manager: 1 internal disk, 2 set-up files, else the network share.
extern char SupportFichier;
// Folder caption of the current medium into M_ReperCalcul (storage/media.h); opens the file
// manager.
void CAL_MESS_REPERTOIRE();
void APPEL_FICHIER();
// Pointer press on the file manager page.
void SOURIS_FICHIER();
// Frees the file-name table of the file manager.
void FREE_TABNOMFICHIER();
// Validation of a typed file name.
void MOD_NOM_FICHIER();
// Load / save a set-up file through the file manager.
void CHOIX_RECUP_CONFIG();
// Opens the set-up save window with a fresh name box; REPRENDRE_SAUVE_CONFIG reopens it on the
// name typed so far (back from the "file exists" box, a write error or a paper error).
void CHOIX_SAUVE_CONFIG();
void REPRENDRE_SAUVE_CONFIG();
// File chooser for the wallpaper picture.
void APPEL_FICHIER_PNG();

// ---- Viewers and external programs ----

// User manual viewer.
void T_FICPDF();
// Text-file viewer keys: leave, page down, page up, hide / show a column.
void RETOUR_FIC_TEXTE();
void FIC_TEXTE_PLUS();
void FIC_TEXTE_MOINS();
void FIC_TEXTE_GAUCHE();
void FIC_TEXTE_DROITE();
// Edits the option file in a text dialog.
void APPEL_NAME_DAT();
// Closes the external text editor and returns to its page.
void FERMER_NEDIT();
// 1 when a process whose command (in "ps" output) is name runs; with kill 1 each one is stopped.
char RECUP_OU_FERMER_PROGRAMME(char kill, const char* name);

// ---- Status line ----

// Draws a channel set grouped by board; gives the right and bottom edges used.
void AFFICH_VOIE_ONOFF_MEM(tOn_Off_7381_1 set, char lines_per_column, char logic, int* out_x,
                           int* out_y, int max_height);

// Replay mode of a recording (2 = the replay fills the ring entries instead of the generator).
extern char Rejoue;
