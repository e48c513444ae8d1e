// Recording file header: building the whole header of a recording (main header, power-analysis
// block, channel headers, logic names, set-up image, scripts), reading the main and channel
// headers back into a block definition, the trigger write-back of a direct recording, and the
// byte sum of a secured file. Main thread.
#pragma once

#include <cstdint>

#include "power/blocepa.h"
#include "storage/defbloc.h"
#include "storage/entete_rec.h"

constexpr int16_t cIdentificationREC = 29792;
constexpr int16_t cIdentificationRECCrypte = 29793;
constexpr uint8_t VersionFloppy = 4;
constexpr int32_t cTailleConfig = 17000;
constexpr int32_t cTailleScripts = 57600;
constexpr int32_t cTailleNomLogique = 20;
// Largest header: main header, power-analysis block, 96 channel headers, 32 logic names, set-up
// image and scripts.
constexpr int32_t cTailleMaxEntete = 80 + 2232 + 96 * 72 + 32 * 20 + cTailleConfig + cTailleScripts;

// Power-analysis block of the reference curve shown.
extern tBlocEPASup BlocEPAReference;

// Main header from BlocCourant: identification, version, device name and type, period, set,
// date, trigger row; annotation length, header length and sum 0.
void CALCUL_ENTETE_DEBUT(t_Entete_REC7381* header, int32_t trigger_row);
// The whole header in buffer (cTailleMaxEntete bytes); returns its length. relative_to_window 1:
// a save from memory (trigger row counted from the window's first row); slow_file 1: the slow
// acquisition file. With the text format selected (and slow_file 0) the text header alone.
int32_t CALCUL_ENTETE_TOTAL(char* buffer, char relative_to_window, char slow_file);
// The file's channel set (step 1 of the header build) into OnOffFichier, LogValid and
// VarVoieSupFichier; the set is returned with its VarVoieSup byte set to the logic words.
tOn_Off_7381_1 CALCUL_ONOFF_FICHIER(char slow_file);
// Adds to the set the inputs the active scripts of its function channels read; returns the
// words per row before the channel a set of 64 or more odd words gets (AJOUT_UNE_VOIE_ACQ_RAPIDE).
// The row width is always LARGEUR_LIGNE of the resulting set.
int CALCUL_NOMBRE_DE_VOIE_FICHIER(tOn_Off_7381_1* set);
// Words per row of a file set: inputs 0..71 plus its VarVoieSup.
int LARGEUR_LIGNE(const tOn_Off_7381_1& set);
// Number of channel headers a file holds for its main header (power-analysis block when 'E').
int NOMBRE_ENTETES_VOIE(const t_Entete_REC7381& header, const tBlocEPASup* bloc);

// 0 when the identification is not a recording's or the trigger position lies outside what a
// file of sampleBytes bytes of rows can hold (a damaged header); else copies period, trigger
// position (in words: rows x row width), set and date into the block and returns 1 (plain) or 2
// (secured).
uint8_t RECUP_ENTETE(const t_Entete_REC7381* header, tSauveDefBloc* block, int64_t sampleBytes);
// Copies the channel headers (in file order) into BlocCourant, or BlocReference when
// reference is 1.
void RECUP_ENTETE_VOIE(const char* channel_headers, tOn_Off_7381_1 set, char reference);
// Copies the channel settings of the loaded header back into Config (reading recordings back).
void RECUP_ENTREE_FICHIER_TOTAL();

// Secures the recording named NomFichierCourantAvecDrive (closing FichierREC first): 29793 and
// the 16-bit sum of every byte from offset 80 to the end. Returns 0 or an error code.
int CHANGER_CRYPTAGE();
// 16-bit sum of the bytes of a file from an offset to its end; false when it cannot be read.
bool SOMME_OCTETS_FICHIER(int fd, int64_t from, uint16_t* sum);
