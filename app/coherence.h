// Set-up repair, upgrade and factory defaults: COHERENCE makes any image safe (upgraded to
// level 6, clamped from the tables, channels, triggers, graticules, names and windows
// repaired), REINITIALISER_CONFIG builds the factory set-up and RESET_ETALON re-applies a set-up
// after a load. Runs on the thread that loads or receives the set-up (TCP/IP thread during the
// start-up, main thread otherwise). Repairs are silent and written back by the next SAUVE_GLOBAL.
#pragma once

#include <array>
#include <cstdint>

#include "core/type_7381_1.h"

// TypeCnf of a valid image of this layout, and the upgrade level it is brought to.
constexpr int16_t TYPE_CNF_7381_1 = 33;
constexpr char VERS_CNF_COURANTE = 6;

// ---- Entry points ----

// Repairs and upgrades Config (and the ConfBase fields it checks) in place.
void COHERENCE();
// Factory set-up, saved at once.
void REINITIALISER_CONFIG();
// Re-applies the set-up to the hardware after a load.
void RESET_ETALON();
// True when the image is of this layout (TypeCnf 33).
bool VERIFICATION_CNF(const tConfig_7381_1* image);

// ---- Clamp tables: rows over members of Config and ConfBase, ended by a row whose address
// is nullptr (NIL) ----

// Signed bytes: each of the Nombre bytes is clamped into ValeurMin..ValeurMax.
struct COHER_CHAR {
    char* AdrByte;
    int16_t Nombre;
    signed char ValeurMin;
    signed char ValeurMax;
    signed char ValeurDeBase;
};
// Unsigned bytes; min = max = 254: a physical channel (0 .. Entree_Maximum - 1); min = max =
// 253: any fitted channel (0..95).
struct COHER_UNCHAR {
    uint8_t* AdrByte;
    uint16_t Nombre;
    uint8_t ValeurMin;
    uint8_t ValeurMax;
    uint8_t ValeurDeBase;
};
constexpr uint8_t cCoherVoiePhysique = 254;
constexpr uint8_t cCoherVoieQuelconque = 253;
// Unsigned cells of 16 bits (AdrByte) or 32 bits (AdrLong, the whole value checked): a value
// outside ValeurMin..ValeurMax is replaced by ValeurDeBase.
struct tCOHER_UNSIGNED_SHORT {
    uint16_t* AdrByte;
    uint32_t* AdrLong;
    uint16_t Nombre;
    uint32_t ValeurMin;
    uint32_t ValeurMax;
    uint32_t ValeurDeBase;
};

extern const COHER_CHAR TabCoherBaseChar[];
extern const COHER_CHAR TabCoherDeclenChar[];
extern const COHER_CHAR TabCoherZuDaziChar[];
extern const COHER_UNCHAR TabCoherBaseUnChar[];
extern const tCOHER_UNSIGNED_SHORT TabCoherUnsignedShort[];
// The 191 characters allowed in texts (printable ISO 8859-1), as a 256-entry table.
extern const std::array<bool, 256> Valid_ISO_88951;

void COHER_PASSAGE_TAB_CHAR(const COHER_CHAR* table);
void COHER_PASSAGE_TAB_UNCHAR(const COHER_UNCHAR* table);
void COHER_UNSIGNED_SHORT();
// Write every row's default into all its bytes or cells.
void INIT_PASSAGE_TAB_CHAR(const COHER_CHAR* table);
void INIT_PASSAGE_TAB_UNCHAR(const COHER_UNCHAR* table);
void INIT_PASSAGE_TAB_SHORT();

// ---- Boards and channels ----

// Channels of a board kind (on the small recorder, Enregistreur 2, two per board).
uint8_t NOMBRE_PAR_CARTE(char kind);
// Board slot of a channel (channels 72 and above: slot 3).
uint8_t CARTE_ENTREE(uint8_t ch);
// Position of a channel on its board.
uint8_t POSITION_ENTREE_DANS_CARTE(uint8_t ch);
// Channel number as wired (shifted by 2 behind a kind-6 board followed by a kind-8 board).
uint8_t VRAI_POS_ENTREE(uint8_t ch);

// ---- Field helpers ----

// A date in the past becomes now plus one hour, minutes and seconds 0.
void COHER_DATE(tDate* date);
// Every byte of the field that is not an allowed character (NUL included) becomes a blank.
void COHER_STRING(char* text, int length);
// COHER_STRING on the text fields, then each field ends with a NUL in its last byte.
void COHER_TEXTE();
char COHER_CARACTERE(char c);
// / \ : * ? " < > | -> '_'.
char COHER_CAR_DOS(char c);
// Anything but a letter or a digit -> '_'.
char COHER_CAR_DOS_ANCIEN(char c);
// File-name field of at least length + 2 bytes; the byte 12 after its end marks a name of
// this generation, any other name becomes 'X's.
void COHER_SUP_NOM(char* name, int length);
// A folder field stays under its medium's base folder: no ".." component within its `size`
// bytes (a NUL-less field is read to its end).
bool DOSSIER_SOUS_BASE(const char* folder, size_t size);
// A name field is a plain name inside its folder: no '/' and not "." or "..".
bool NOM_SANS_DOSSIER(const char* name, size_t size);
// Every folder and name field of the set-up that names a file or a folder on a medium: a field
// that would leave its base folder gets its factory value. Part of COHERENCE; also run by the
// set-up import before its folders are first used.
void COHER_DOSSIERS_SETUP();
// Above 96 -> 0; an analogue channel that is not fitted -> 0.
uint8_t COHER_VOIE(uint8_t ch);
// A channel usable as X or Y of a function channel: 0..95 and fitted, else 0.
uint8_t VALID_VOIE_FXY(uint8_t function, uint8_t ch);
void COHER_TRIGGER(tTrigger_7381_1* trigger, uint8_t last);
void COHER_TOUT_TRIGGER();
// Start and stop conditions, dates and file limits clamped by TabCoherDeclenChar, and the year
// fields of the start and stop dates clamped 15..100.
void COHER_DECLENCH();
// X below 1 -> (200, 200) with opacity 255.
void COHER_FORM(tFenetreIHMPosition* position);
void COHER_FILTRAGE_PASSE_BAS(uint8_t ch);
void COHER_ENTREE(uint8_t ch);
// A logarithmic sensor (function 9) is a direct voltage input.
void COHER_CAPTEUR_LOGA(uint8_t ch);
void COHER_RETIC_(tReticEcran_7381_1* graticule);
// All 96 bands from 0 to the paper graticule height, no divisions, one band; then COHER_RETIC_.
void RESET_RETICULE(tReticEcran_7381_1* graticule);
// A 16-bit mantissa from 10000 to 55536 -> 1000.
uint16_t MinMaxMantisse(uint16_t value);
// An exponent outside -9..9 -> 0.
signed char MinMaxExpo(signed char value);
// Function channels 78..95 back to their factory defaults.
void REINIT_FONC_1_0();
// Factory defaults of one channel (names, units, ranges, coefficients, colour).
void DEFAUT_VOIE(uint8_t ch);
// Paper geometry at start-up (1/40 mm).
void INIT_VAR_IMPRIMANTE_DEBUT();
// Minimum height of the logic traces on paper (set by INIT_VAR_IMPRIMANTE_DEBUT).
extern uint16_t MinHautVoieLogique;

// ---- No effect on this recorder / colours of the small recorder ----

void COHER_RETICULE();
void INIT_PARAM_ITF();
int32_t INVERSE_COULEUR(int32_t colour);
int32_t CHANGER_COULEUR_VERS_7383(int32_t colour);
// On the small recorder a colour keeps its low 15 bits.
int32_t COHER_COULEUR(int32_t colour);
int32_t CHANGER_COULEUR_VERS_VKR58(int32_t colour);
