// Status line: the band at the top of the screen telling what the recorder does (paper trace and
// speed, memory acquisition state and fill, slow file, file errors, template, block shown), its
// rectangle by status kind, its text lines (also read by the remote status query), and its
// periodic refresh. Main thread.
#pragma once

#include <atomic>
#include <cstddef>

#include "ui/rectangle.h"

extern tRectangle RectStatus;
constexpr int cNbLigneStatus = 5;
constexpr int cLongLigneStatus = 128;
extern char MessageStatus[cNbLigneStatus][cLongLigneStatus];

// Redraw requests honoured at the next periodic refresh: bit 0 the paper and file part, bit 1
// the memory acquisition part.
extern std::atomic<char> DemandeAffStatusTracer;
// No percentage in a memory status line.
constexpr int cPasDePourcent = -102;

// RectStatus and FinStatusY for a status kind (TypeStatus); kind 1 outside memory mode is 3.
void INIT_RECTANGLE_STATUS(int kind);
// Clears the line up to the soft keys and draws the paper part.
void AFF_STATUS();
// The band under a memory page's status line (kind 1, lower than the base bar), left of the bar
// down to the bar's bottom (an empty rectangle on other pages), and its painting in the
// status line's background in a drawing zone: the chart's background there made a black strip
// under the status text that no other page has.
tRectangle BANDE_SOUS_STATUS();
void PEINDRE_BANDE_SOUS_STATUS(int zone);
// Periodic refresh.
void AFF_CYC_STATUS();
// Asks for the paper and file part at the next refresh.
void DEMANDE_AFFICH_STATUS();
// The customer marking mode's full-screen display is on (its own status, no base bar clock).
bool PLEIN_ECRAN_CLIENT();
// Texts of the lines.
void CALCUL_STATUS_TRACER();
void APPEL_TRACE_STATUS();
void CALCUL_STATUS_MEM(int line);
void CALCUL_STATUS_FICHIER_LENT(int line);
// Memory percentage of the current acquisition state (cPasDePourcent when none).
int POURCENT_STATUS_MEM();
// The same in hundredths of a percent, and its text (" 0.07%", " 2.3%", " 45%").
int CENTIEMES_STATUS_MEM();
void TEXTE_POURCENT_MEM(char* text, size_t size, int centiemes);
// Writes a status text at (x, y) in the current font and colours, shortened by its drawn width
// (LongMessX) to end before `right` (-1: the status line's right end); nothing without room.
void ECR_TEXTE_STATUS(int x, int y, const char* text, int right = -1);
// Font of the status line's two text lines: 18 in a line lower than 33 pixels (a memory page's),
// else the normal font.
int POLICE_STATUS();
// Drawing parts.
// The memory lines from `line`, each shortened to end before `right` (-1: the line's end).
void AFF_LIGNE_AUXIL_MEM(int line, int right = -1);
void AFFICH_STATUS_TRACER();
void AFF_STATUS_GABARIT();
// Texts of the go/no-go status: the channel line (or the error) and the red second line (or "").
void TEXTES_STATUS_GABARIT(char* line0, char* line1, size_t size);
// Writes the two lines of M_Erreur_OnOff0/M_Erreur_OnOff1 in the status area (displayed channels
// that the acquisition being launched does not record).
void ERREUR_ONOFF_STATUS();
void AFF_NOM_BLOC();
