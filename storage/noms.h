// Recording file names and the file status line: automatic names (a base name and a four-digit
// number advanced past the highest on the medium, or the date and time to the millisecond), the
// full path with its extension, and the two status-bar lines of a running recording.
// Main thread.
#pragma once

#include <cstdint>

// Name of the current file without folder or extension; the next automatic name.
extern char NomFichierCourant[256];
extern char NomFichierSuivant[32];
// 1 once the next name has been taken; cleared at the end of a recording.
extern char BitRechercheNomDiffere;
// 1 when the current recording is a text file.
extern char AppelFileTexte;
// Status line drawn in red (255 none).
extern uint8_t CouleurErreurEPA;

// Characters of a name kept in a path before the extension.
constexpr int cLongNomChemin = 26;

// NomFichierCourant = the highest existing name of the kind on the medium, or the start name.
void RECHERCHE_NOM_AUTOMAT();
void RECHERCHE_NOM_AUTOMAT_LENT();
// Outside a running trace or acquisition: the medium and file type of a direct recording, and
// the highest existing name when a file will be written.
void RECHERCHE_NOM_AUTO();
// NomFichierSuivant from NomFichierCourant.
void CALCUL_NOM_SUIVANT(char slow);
// NomFichierCourantAvecDrive: folder, at most 26 name characters, extension.
void CALCUL_NOM_DU_FICHIER(char slow);
// Folder-scan selectors of recordings and slow files: always reject the entry; they raise
// NomFichierCourant to the highest matching name.
struct dirent;
int TEST_SORT_FIC_REC(const struct dirent* entry);
int TEST_SORT_FIC_REC_lent(const struct dirent* entry);
// Extension of the current recording: ".txt", ".Rec" (power analysis) or ".rec".
const char* EXTENSION_FICHIER();

// Status lines `line` and `line` + 1 of MessageStatus; mode 0 normal, 1 "Open", 2 "Close".
void CALCUL_STATUS_FICHIER(char line, char mode);
// Draws the file status in the status rectangle; AFFICH_STATUS_FICHIER draws mode 0 unless
// memory mode is on with the acquisition stopped.
void AFF_STAT_FICHIER(uint8_t mode);
// Duration text of a number of microseconds (whole days only from 48 h on); out holds 32 bytes.
void CALCUL_JOUR(char* out, float microseconds);
