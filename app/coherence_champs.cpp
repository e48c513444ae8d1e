// Field repairs of the set-up: floats, dates, texts and file names, channel numbers, trigger
// conditions and window positions.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "acquisition/board_tables.h"
#include "app/coherence.h"
#include "core/option_vars.h"
#include "core/type.h"
#include "core/varconf.h"
#include "customer/services.h"
#include "platform/clock.h"

// Repairs single set-up values in place: a past date moves to the coming hour, unprintable text
// bytes become blanks, and refused folder or file names return to a factory text or to empty.
// Small routines judge one value each, while COHER_TEXTE, COHER_DOSSIERS_SETUP, COHER_TOUT_TRIGGER
// and COHER_DECLENCH work on the global Config. Channel tests read the fitted-channel counts, so
// those must be set before COHER_TRIGGER runs. Some bad values go to the nearest limit and others
// to a default.
void COHER_DATE(tDate* date) {
    const time_t maintenant = static_cast<time_t>(WallMicros() / 1000000);
    struct tm t = {};
    // Annee counts from 2000 and tm_year from 1900, so 25 becomes 125; Mois is 0 to 11 in both.
    t.tm_year = date->Annee + 100;
    t.tm_mon = date->Mois;
    t.tm_mday = date->Jour;
    t.tm_hour = date->Heure;
    t.tm_min = date->Minute;
    t.tm_sec = date->Seconde;
    t.tm_isdst = -1;
    const time_t quand = mktime(&t);
    if (quand != static_cast<time_t>(-1) && quand >= maintenant) return;
    const time_t dans1h = maintenant + 3600;
    struct tm n = {};
    localtime_r(&dans1h, &n);
    date->Annee = static_cast<char>(n.tm_year - 100);
    date->Mois = static_cast<char>(n.tm_mon);
    date->Jour = static_cast<char>(n.tm_mday);
    date->Heure = static_cast<char>(n.tm_hour);
    // Dropping the minutes still leaves a future date: at 10:40, one hour more is 11:40, stored as
    // 11:00:00.
    date->Minute = 0;
    date->Seconde = 0;
    date->Millisec = 0;
}

// Does not stop at a NUL: that byte is not in the table either, so it turns into a blank and the
// caller must write the terminator back.
void COHER_STRING(char* text, int length) {
    for (int i = 0; i < length; ++i)
        if (!Valid_ISO_88951[static_cast<uint8_t>(text[i])]) text[i] = ' ';
}

void COHER_TEXTE() {
    COHER_STRING(&Config.NomVoie[0][0], sizeof Config.NomVoie);
    COHER_STRING(&Config.UnitFonc[0][0], sizeof Config.UnitFonc);
    COHER_STRING(Config.MessTitre, sizeof Config.MessTitre - 1);
    COHER_STRING(&Config.NomVoieLog[0][0], sizeof Config.NomVoieLog);
    if (DiriVudi) COHER_STRING(reinterpret_cast<char*>(&Config.ZudaziDiri), sizeof Config.ZudaziDiri);
    for (tTypeAnnot_IHM& a : Config.Tab_Annot) {
        // The text may fill its 120 bytes; the byte after it (A, unused) ends it.
        COHER_STRING(a.MessageAnnot, sizeof a.MessageAnnot);
        a.A = 0;
    }
    // Every text field ends within itself.
    for (auto& n : Config.NomVoie) n[sizeof n - 1] = 0;
    for (auto& u : Config.UnitFonc) u[sizeof u - 1] = 0;
    for (auto& n : Config.NomVoieLog) n[sizeof n - 1] = 0;
    Config.MessTitre[sizeof Config.MessTitre - 1] = 0;
}

char COHER_CARACTERE(char c) { return Valid_ISO_88951[static_cast<uint8_t>(c)] ? c : ' '; }

// strchr also matches the terminating NUL of its list, so without the first test a NUL would come
// back as '_'.
char COHER_CAR_DOS(char c) {
    return (c != 0 && std::strchr("/\\:*?\"<>|", c) != nullptr) ? '_' : c;
}

// Stricter than COHER_CAR_DOS: dots, blanks, accented letters and even NUL become '_'.
char COHER_CAR_DOS_ANCIEN(char c) {
    const bool lettre = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool chiffre = c >= '0' && c <= '9';
    return lettre || chiffre ? c : '_';
}

// Works on length + 2 bytes: the name, a NUL at name[length] and the mark 12 after it. With length
// 8, "My File " becomes "My_File".
void COHER_SUP_NOM(char* name, int length) {
    static const char kRecycle[] = "Recycled";
    const int lr = sizeof kRecycle - 1;
    for (int i = 0; i + lr <= length; ++i)
        if (std::memcmp(name + i, kRecycle, lr) == 0) name[i] = 't';
    // Skipping NULs lets blanks that stand before the padding be removed too; otherwise they would
    // become '_' below.
    for (int i = length - 1; i >= 0; --i) {   // trailing blanks of the field
        if (name[i] == 0) continue;
        if (name[i] != ' ') break;
        name[i] = 0;
    }
    const int l = static_cast<int>(strnlen(name, length));
    for (int i = 0; i < l; ++i)
        if (name[i] == ' ') name[i] = '_';
    name[length] = 0;
    // Without the mark 12 the name is overwritten with X, keeping its length, and the mark is then
    // set, so a second pass leaves it alone.
    if (static_cast<uint8_t>(name[length + 1]) != 12) {
        for (int i = 0; i < l; ++i) name[i] = 'X';
        name[length + 1] = 12;
    }
}

// Checks the text between slashes piece by piece: "a/../b" is refused, "a..b" and an empty folder
// pass.
bool DOSSIER_SOUS_BASE(const char* folder, size_t size) {
    const size_t n = strnlen(folder, size);
    size_t debut = 0;
    while (debut <= n) {
        size_t fin = debut;
        while (fin < n && folder[fin] != '/') ++fin;
        if (fin - debut == 2 && folder[debut] == '.' && folder[debut + 1] == '.') return false;
        debut = fin + 1;
    }
    return true;
}

// An empty name passes; a slash, "." or ".." alone is refused.
bool NOM_SANS_DOSSIER(const char* name, size_t size) {
    const size_t n = strnlen(name, size);
    if (std::memchr(name, '/', n) != nullptr) return false;
    return !((n == 1 && name[0] == '.') || (n == 2 && name[0] == '.' && name[1] == '.'));
}

namespace {

// A file-name field of this generation: the name, then the byte 12 in its last byte.
void NomUsine(char* field, size_t size, const char* name) {
    // snprintf gets size - 1, so its NUL lands at size - 2 at the latest and the last byte stays
    // free for the 12.
    std::memset(field, 0, size);
    std::snprintf(field, size - 1, "%s", name);
    field[size - 1] = 12;
}

}  // namespace

void COHER_DOSSIERS_SETUP() {
    struct Dossier {
        char* champ;
        size_t taille;
        const char* usine;
    };
    const Dossier dossiers[] = {
        {Config.DirectoryRECTempsReel, sizeof Config.DirectoryRECTempsReel, Dorire ? "/Dorire/" : "/FolderREC/"},
        {Config.DirectoryConfigSuiv, sizeof Config.DirectoryConfigSuiv, ""},
        {Config.DirectoryBMP, sizeof Config.DirectoryBMP, ""},
    };
    for (const Dossier& d : dossiers) {
        if (DOSSIER_SOUS_BASE(d.champ, d.taille)) continue;
        // Clearing the whole field first leaves nothing of the old folder behind the new NUL.
        std::memset(d.champ, 0, d.taille);
        std::snprintf(d.champ, d.taille, "%s", d.usine);
    }
    for (auto* nom : {&Config.NomConfigSuiv, &Config.NomFichierBMP})
        if (!NOM_SANS_DOSSIER(*nom, sizeof *nom)) std::memset(*nom, 0, sizeof *nom);
    if (!NOM_SANS_DOSSIER(Config.NomFicAuto, sizeof Config.NomFicAuto))
        NomUsine(Config.NomFicAuto, sizeof Config.NomFicAuto, "File_Record_");
    if (!NOM_SANS_DOSSIER(Config.NomFicZuDazi, sizeof Config.NomFicZuDazi))
        NomUsine(Config.NomFicZuDazi, sizeof Config.NomFicZuDazi, "Second_File_");
}

// Unfitted analogue numbers and those above VOIE_LOGIQUE fall back to channel 0; numbers from
// NB_VOIE_ANALOGIQUE to VOIE_LOGIQUE are kept.
uint8_t COHER_VOIE(uint8_t ch) {
    if (ch > VOIE_LOGIQUE) return 0;
    if (ch >= Entree_Maximum + NombreVoieFictive && ch < NB_VOIE_ANALOGIQUE) return 0;
    return ch;
}

uint8_t VALID_VOIE_FXY(uint8_t /*function*/, uint8_t ch) {
    if (ch > 95) return 0;
    return COHER_VOIE(ch);
}

namespace {

// Turns -1 into 1, where a clamp to 0..1 would give 0.
char Drapeau01(char v) { return v != 0 ? 1 : 0; }

void NormaliseEnsemble(tOn_Off_7381_1* s) {
    s->ValiditeFonction = Drapeau01(s->ValiditeFonction);
    s->VarVoieSup = Drapeau01(s->VarVoieSup);
}

}  // namespace

// last is the highest VoieTriggerSimple allowed: 2 for the start, stop and mixed triggers, 1 for
// alarms.
void COHER_TRIGGER(tTrigger_7381_1* t, uint8_t last) {
    t->VoieOuLogique = t->VoieOuLogique != 0 ? 1 : 0;
    t->FrontTrigEnt = t->FrontTrigEnt != 0 ? 1 : 0;
    t->Front_Niveau = t->Front_Niveau != 0 ? 1 : 0;
    t->NumeroTrigger = t->NumeroTrigger != 0 ? 1 : 0;   // index of TrigEnt[channel][0..1]
    t->TrigLogiqueORAND = Drapeau01(t->TrigLogiqueORAND);
    if (t->VoieTriggerSimple > last) t->VoieTriggerSimple = last;
    if (t->PlusOuEt > 2) t->PlusOuEt = 0;
    t->VoieTrigger = COHER_VOIE(t->VoieTrigger);
    for (tOn_Off_7381_1& s : t->TrigComplexe) NormaliseEnsemble(&s);
    for (tOn_Off_7381_1& s : t->FrontTrigComplexe) NormaliseEnsemble(&s);
}

void COHER_TOUT_TRIGGER() {
    COHER_TRIGGER(&Config.TrigDepart.Trigger, 2);
    if (Config.TrigDepart.PenteTemps < c10msec) Config.TrigDepart.PenteTemps = c10msec;
    if (Config.TrigDepart.PenteTemps > c1Heure) Config.TrigDepart.PenteTemps = c1Heure;
    COHER_TRIGGER(&Config.TrigArret.Trigger, 2);
    COHER_TRIGGER(&Config.TrigMixteTrigger, 2);
    for (int i = 0; i < 6; ++i) {
        char& k = Config.Alarme.TypeAlarme[i];
        // Out of 0..99 gives 0, but 3..99 gives 3: 50 becomes 3 and 100 becomes 0.
        if (k < 0 || k > 99)
            k = 0;
        else if (k >= 3)
            k = 3;
        COHER_TRIGGER(&Config.Alarme.TrigAlarme[i], 1);
    }
}

void COHER_DECLENCH() {
    COHER_PASSAGE_TAB_CHAR(TabCoherDeclenChar);
    for (tTrig_7381_1* t : {&Config.TrigDepart, &Config.TrigArret}) {
        // The table has no row for the year, so it is limited here to 15..100, that is 2015 to
        // 2100.
        if (t->Date.Annee < 15) t->Date.Annee = 15;
        if (t->Date.Annee > 100) t->Date.Annee = 100;
    }
}

// Only X decides: from 1 up nothing changes, whatever Y holds.
void COHER_FORM(tFenetreIHMPosition* position) {
    if (position->X >= 1) return;
    position->X = 200;
    position->Y = 200;
    position->Opacite = 255;
}

// Read as signed 16 bits, 55536 is -10000, so what survives is -9999..9999; 55537, or -9999, is
// kept.
uint16_t MinMaxMantisse(uint16_t value) { return value >= 10000 && value <= 55536 ? 1000 : value; }

// Falls back to 0 instead of the nearest limit: 10 gives 0, not 9.
signed char MinMaxExpo(signed char value) { return value < -9 || value > 9 ? 0 : value; }
