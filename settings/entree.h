// Channel window internals shared by its files: the guard's return page, bounded access to the
// 72-entry input arrays for any channel, the blank-padded text fields, the editing mirrors and
// presets, and the copy of one channel's set-up to others. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "settings/services.h"
#include "ui/message_types.h"

// ---- Guard ----

// Page the refusal box of TST_ACQ_ENTREE returns to (the channel window sets itself).
extern void (*RETOUR_TST_ACQ)();

// ---- Per-channel input fields, any channel 0..95 ----

// The input arrays of Config hold the 72 analogue inputs only: function channels (72..95) and
// anything out of range read as a voltage input without function, filter or signal mode.
char TYPE_ENTREE_VOIE(int ch);
char TYPE_FONCTION_VOIE(int ch);
char TAB_FILTRE_VOIE(int ch);
char DC_RMS_VOIE(int ch);
// True for 0..71.
bool VOIE_ANALOGIQUE(int ch);
// Board kind of an analogue input (0 for other channels).
char CARTE_VOIE(int ch);

// ---- Blank-padded text fields (NomVoie, UnitFonc) ----

// Blanks over the field, then at most size - 1 bytes of text, NUL in the last byte.
void ECRIRE_CHAMP_TEXTE(char* field, size_t size, const char* text);
// At most size - 1 bytes of the field, trailing blanks removed, always terminated (out holds size).
void LIRE_CHAMP_TEXTE(char* out, const char* field, size_t size);
// The same with every blank removed.
void LIRE_CHAMP_SANS_BLANC(char* out, const char* field, size_t size);

// ---- Editing mirrors of Entree_Courante (CALCUL_Men) ----

extern char ThermoMen, CompensMen, TypeTempIHM, PT100_Men;
extern uint16_t ResisPT100New;
extern char TypeFoncIHM;          // 0 none, 1 unit change, 2 computed function
extern char TypeFoncCalculIHM;    // TypeFonction - 2 for computed functions
extern char ChoixFormatISOIHM;
extern char ExcitationJaugeIHM, DemiPontJaugeIHM;
extern int16_t CoeffCalibreJaugeIHM;  // stored value + 2000
extern int16_t TrigCompteurIHM;
extern char FiltreIHM, MinThermo, ValidFiltre;
// Label of the channel menu row: "Channel", or "Function :" for a function channel.
extern const tMessage* LibelleMenuVoie;

void CALCUL_Men();
void CALCUL_FORMAT();
// First hardware filter a channel's kind offers on its board (the filter mirror's origin).
char PREMIER_FILTRE(int ch);

// ---- Presets and texts ----

// Tachometer set-up of Entree_Courante (aX+b with A = 60, 0..10000 rpm), saved, window reopened.
void VALID_RPM_AUTO();
// "±" and the range of the derivative/integral of channel ch ("A" for a current input), and the
// duration of the derivative/integral period.
extern char MessCalibreDerive[20];
extern char MessTempsDerive[20];
void CAL_MESS_DERIVE(char ch);
// Radio list of the derivative / integral period (guarded); the channel window on return.
void APPEL_CHOIX_PERIODE_INTEGR();

// Logic channels window from the channel list (not with the CAN/LIN option).
void APPEL_LOGIQUE();

// ---- Copy of a channel's set-up ----

// Opens the channel selection on an empty set; its return asks for confirmation.
void COPIER_ENTREE();
void FIN_COPIER();
// Copies the set-up of Entree_Courante to every analogue channel of OnOffFictif.
void COPIER_ENTREE_OK();

// ---- Numeric keypad with unit keys ----

// 0: the channel's display unit (its function's unit when it has one); 1: the input's base unit.
extern char ModifTypeEntree;
// Prefix step of the function unit: -4..4 (10^3 each), -8..8 (10^1 each) for a log sensor.
extern signed char ExpoUnitFonc;
// The keypad's text as a number: false when nothing or no finite number was typed.
bool LIRE_RESUL_NUM(double* value);
// Label of the function-unit key and its multiplier.
void TEXTE_TOUCHE_FONCTION(char* text, size_t size);
double MULTIPLICATEUR_FONCTION();
// Confirm: *FloatModif = number x multiplier (when a number was typed), applied, page reopened.
void CHANGE_VAL_UNITE(double multiplier);
void NUM_UniteKilo();
void NUM_UniteSimple();
void NUM_UniteMilli();
void NUM_UniteFonction();
void INC_ExpoUnitFonc();
void DEC_ExpoUnitFonc();
void CHANGE_ExpoUnitFonc(int step);
// The numeric keypad with one confirming key, labelled with the value's unit, right of its
// digits (MaxDigit and Fonc_Annule are set by the caller).
void CLAVIER_TOUCHE_UNITE(const char* unite, void (*confirmation)());
// Cancel: closes the keypad and takes the exit path.
void NUM_Annul();
// Keypads on the logarithmic sensor's volts per decade and top voltage.
void APPEL_DECADE_LOG();
void APPEL_MODIF_VALEUR_MAX_LOG();

// ---- Exit path of the input pop-ups ----

// 1 when the resistance unit (Ohm) was entered or left: the function follows on exit.
extern int changeohm;
// Applies the channel (function of the Ohm unit), closes the pop-up, reopens the open page.
void SORTIE_CHANGE_VALEUR_ENTREE();
