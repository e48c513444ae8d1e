// Reference curve drawn behind the curves: a memory block, a recording or a text file of time
// and values. The chosen file's path is kept in the one-line file /root/reference. Main thread.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/type_7381_1.h"

// 0 the reference is a recording, 1 a text file.
extern char ReferenceTexte;
// Full path of the reference file; its name without folder and extension ("?" when none).
extern char NomFicReferenceTotal[256];
extern char NomFicReference[50];
// Reference asked for in the current view (ConfBase.DemandeReference keeps it for file review).
extern char DemandeReference;
// Path of the file holding the reference's path (system path, under the root).
extern const char* const cFichierNomReference;

// Recording reference: handle, header length, sample bytes, words per row, channel set, start
// and total time (microseconds) and the one-page cache.
extern int HandleFicRef;
extern int32_t LongEnteteRef;
extern int64_t LongRefSansEntete;
extern int Nb_VoieRef_Enreg;
extern int Nb_VoieRef_Enreg_Total;
extern tOn_Off_7381_1 OnOffReference;
extern float TempsRefDepart;
extern float TempsRefTotal;
constexpr int cMotsPageRef = 16384;
extern uint16_t TabFichierRef[cMotsPageRef];
extern int64_t VraiPageFichierRef;
extern int64_t PositionDansleFichierRef;

// Text reference: rows of the time (microseconds) then up to 20 values; last row index.
constexpr int cNbLignesRefTexte = 10002;
constexpr int cNbValeursRefTexte = 20;
extern float (*ValeurReferenceTexte)[21];
extern int NumeroLigneMax;

// Error codes of an opening.
enum : char {
    cRefPrete = 0, cRefAucune = 1, cRefDateFausse = 2, cRefTropDeLignes = 3, cRefLigneFausse = 4,
    cRefLigneTropLongue = 5, cRefVide = 6, cRefInconnue = 7,
};

// Choice from the file manager of the current file (NomFichierCourantAvecDrive).
void CHOIX_FICHIER_REFERENCE(char is_text);
void CHOIX_FIC_REFERENCE();
// Reference curve from the chosen text file / recording.
void CHOIX_REFERENCE_TEXTE();
// Reads /root/reference; true for an existing file of a known kind.
bool RECUP_NOM_FIC_REFERENCE();
// Writes the reference's path into /root/reference (one line, at most 199 characters).
bool ECRIRE_NOM_FIC_REFERENCE(const char* path);
// Opening of the reference of the current kind: 0 or an error code 1..7.
char OUVERTURE_FICHIER_REFERENCE();
char OUVERTURE_FICHIER_REFERENCE_REC();
char OUVERTURE_FICHIER_REFERENCE_TEXTE();
// Reads a text reference from a stream into ValeurReferenceTexte; 0 or an error code 2..6.
char LIRE_REFERENCE_TEXTE(FILE* f);
// Error text of a code as the chooser shows it ("" for 0 and 1).
void TEXTE_ERREUR_REFERENCE(char code, char* out, size_t size);
// Text kind of the table fill.
void CALCUL_REF_FICHIER_TEXTE();
// The 16-bit sample at a word index of the reference recording's sample area.
uint16_t RECUP_VAL_REFERENCE(int64_t word);
// BlocRef (1-based, chosen) into VraiBlocRef (the bank holding it).
void TEST_BLOC_REFERENCE();
// AffReference 0, the handle closed, /root/reference removed.
void FICHIER_REFERENC_FAUX();
