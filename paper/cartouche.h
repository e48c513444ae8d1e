// Prepared pages on paper outside the curve plot: the configuration printout (kind 4 on the
// head, on screen, or into a text file), one-line messages inside a running trace or on their
// own, the annotation texts of a recording traced from memory, and a monochrome BMP picture.
// Main thread, except TRACER_CARTOUCHE, TRACE_BMP_CARTOUCHE and AJOUT_LIGNE_BMP (head tick).
#pragma once

#include <atomic>
#include <cstdint>

#include "paper/dot_line.h"

// A printout is being printed; it is the BMP picture; 0 started by the user, 1 a message
// printed on its own while the paper was stopped.
extern std::atomic<char> CartoucheEnCours;
extern std::atomic<char> CartoucheTexteOuBMP;
extern char TypeCartouche;
// The printout has ended or was cancelled: the housekeeping pass finishes it.
extern std::atomic<char> DemandeAbortCartouche;
// 1: the page is shown on screen instead of being printed.
extern char Verif_Cartouche;
// Trace state saved while a message prints on its own.
extern char SavEtatTracer;
extern uint8_t SavTypeTracerEnCours;
extern char SavAvanceMoteur;
extern int SavVitMoteur;
// Picture rows left to print; the picture is added to the running trace.
extern std::atomic<int> NbLigneBMP;
extern std::atomic<char> AffBMP_TR;
// Usable width of the printout page (128 on the head, 78 in the text file), the write position,
// the widest column written, and the edge symbols of the triggers.
extern int16_t MaxColonne;
extern int16_t LigneCourante, ColonneCourante, FinColonne;
extern uint8_t Fleche_Montante, Fleche_Descendante;

// Page of the printout (Part of the text page of the text mode).
void MALLOC_TabTexte();
void LIBERER_TabTexte();
// Builds the printout page (1: the 80-column text file).
void CALCUL_CARTOUCHE(uint8_t fichier);
void LANCE_CARTOUCHE(uint8_t type);
void TRACER_CARTOUCHE();
void ABORT_CARTOUCHE();
// Writes the printout to the text file the caller has opened: lines of 80 bytes ending CR LF.
void SAUVE_FIC_CART();
// The line of the last recording annotation, as printed (128 characters).
extern char LigneMessMemoire[129];
void CALCUL_CALVERT();
void CALCUL_CALVERT_BAS_EN_HAUT();
// ORs the next picture row into the text layer of a running trace.
void AJOUT_LIGNE_BMP();
void AJOUT_LIGNE_BMP(uint32_t* line);
// Title-block image printed at the end of a short trace in the Vuziduzo mode.
void CARTOUCHE_BMP();
void TRACE_BMP_CARTOUCHE();
// BMP image of the trace opened at its start.
void OUVERTURE_FICHIER_BMP_TR();
// Restarts the line counter of the trace's BMP image.
void INIT_FIC_BMP();
// Printout key of the paper page, BMP printout key, and the end or cancel of a printout.
void APPEL_CARTOUCHE();
void LANCE_CARTOUCHE_BMP();
void ABORT_PRINT_SETUP();
