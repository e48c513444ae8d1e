// Coefficient display of the calibration pages: the unit information block, the per-input
// coefficient tables coloured against their limits, the input error map and the list of inputs
// in error. Read-only over CoefEnt and the error words. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

extern char VisuAutreEntree;   // page of inputs shown when they do not fit on one

// How a coefficient is shown against its limits.
enum tClasseCoef : int { cCoefNormal = 0, cCoefHorsLimite = 1, cCoefNominal = 2 };
tClasseCoef CLASSE_COEF(int value, int min, int max, int nominal);
// "%6d " at the text cursor, light red on yellow out of limits, yellow at the nominal value.
void AFF_COEF(int value, int min, int max, int nominal);
void AFF_DATE_EEPROM();
// Its first line: serial number, processor temperature and clock, and the battery voltage when a
// battery is fitted.
void LIGNE_INFO_APPAREIL(char* text, size_t size);
// The first "cpu MHz" line's 5 characters after ": " (empty when none).
void RECUP_CPU_SPEED(char* text);
void AUTRE_VOIE_ETAL();
// Lists the inputs whose error word is set; 1 when any was listed.
int AFF_ERREUR_ENTREE(short x, short y, short right);
// The lines AFF_ERREUR_ENTREE writes (empty when no input is in error), for its drawing and
// its checks: "Errors :", then " Channels : " and names, a new line at each board's first input
// and whenever a line would pass `maxChars` characters.
std::string LISTE_ERREUR_ENTREE(size_t maxChars);
// First and last input (0-based) of the page VisuAutreEntree of a table of `perPage` inputs.
void PAGE_ENTREES(int perPage, int* first, int* last);
// Ranges shown for an input's board in the voltage table.
void RANGES_AFFICHEES(int ch, int* first, int* last);
