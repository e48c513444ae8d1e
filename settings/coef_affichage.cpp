// Coefficient display of the calibration pages: information block (serials, processor
// temperature and clock, battery, boards, calibration date), the coefficient table of the kind
// being calibrated for one input, the error map of all inputs, the sensor table, and the list of
// inputs in error after an offset calibration. Redrawn at most once a second from the periodic
// display (AttenteAffCoef, counted down by the 5 ms tick). Main thread.
#include "settings/coef_affichage.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "acquisition/board_tables.h"
#include "acquisition/coef_ent.h"
#include "acquisition/inputs.h"
#include "acquisition/temperature.h"
#include "acquisition/vareepr.h"
#include "core/batterie.h"
#include "app/coherence.h"
#include "core/echelle_voie.h"
#include "core/temperature.h"
#include "core/compteurs.h"
#include "platform/calllog.h"
#include "platform/runner.h"
#include "settings/etalonnage.h"
#include "settings/page_etalonnage.h"
#include "settings/services.h"
#include "ui/couleurs.h"
#include "ui/controles.h"
#include "ui/menu_fi.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Paints the calibration panel in layers: AFF_COEFFICIENT clears it, writes the information block,
// then calls one table routine chosen from ChoixNbEntEtalonne and ChoixElecV. The table routines
// take a starting height and return the one below their last line, and they pass values through
// AFF_COEF, which picks the colour from the limits. The periodic entry is AFF_COEFFICIENT_CYC;
// AUTRE_VOIE_ETAL forces an immediate redraw on the next page. VisuAutreEntree is that zero-based
// page number, shared by the paged tables and brought back into range by PAGE_ENTREES.
char VisuAutreEntree = 0;

namespace {

constexpr int kPoliceCoef = 20;   // table font size
// A gain equal to this value is shown in the nominal colour.
constexpr uint16_t kGainNominal = 52428;

// The public drawing routines test this first and skip drawing when the image does not exist.
bool Ecran() { return ImageCairo[cCairo_0] != nullptr; }

// Sets both colours on each call, so alarm colours used just before do not leak into ordinary
// text. Text that needs other colours must call ECR_TEXTE directly.
void Texte(const char* t) {
    CoulCar = cCoulTextMessage;
    CoulFond = COULEUR_FOND_MESSAGE();
    ECR_TEXTE(t);
}

void A(int x, int y) {
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y);
}

// Capped at NB_VOIE_ANALOGIQUE so that loops over the inputs stay within the analog channels.
int NombreEntrees() {
    return Entree_Maximum < NB_VOIE_ANALOGIQUE ? Entree_Maximum : NB_VOIE_ANALOGIQUE;
}

int TypeCarteDe(int ch) { return TYPE_CARTE_ENTREE(ch); }

// Label of the first range of a table row.
void AFF_TENS_CAL(int range) {
    // Rows start at multiples of six, hence these four cases. The default is blank but as long as
    // the labels, which keeps the values aligned.
    switch (range) {
    case 0: Texte("  1mV ="); break;
    case 6: Texte("100mV ="); break;
    case 12: Texte("10  V ="); break;
    case 18: Texte("1000V ="); break;
    default: Texte("       "); break;
    }
}

// droite and bas are absolute edges, not a width and height; h is the text line height when the
// panel was measured.
struct tCadre {
    int x, y, droite, bas, h;
};

// The panel of the page's centre, right of the bargraph column and left of the soft keys.
tCadre Panneau() {
    const int h = HauteurCarac;
    tCadre c;
    c.x = MaxEcranX / 4;
    c.droite = cDebToucheMenu - h;
    // The panel is 24 lines high unless that would bring it within 5 lines of the status area.
    // With MaxEcranY 768, h 20 and FinStatusY 60, the top is 768 - 480 = 288, below the minimum of
    // 160, so it stands.
    c.y = MaxEcranY - 24 * h;
    if (c.y < FinStatusY + 5 * h) c.y = FinStatusY + 5 * h;
    c.bas = MaxEcranY - h / 2;
    c.h = h;
    return c;
}

// A sunken panel: the message background with a dark upper-left and a light lower-right edge.
void PanneauCreux(const tCadre& c) {
    const tRectangle r = {static_cast<short>(c.x), static_cast<short>(c.y), static_cast<short>(c.droite - c.x),
                          static_cast<short>(c.bas - c.y), 0, COULEUR_FOND_MESSAGE(), COULEUR_FOND_MESSAGE()};
    // The fill comes first, otherwise it would cover the edges drawn below.
    AFF_RECTANGLE(r);
    CoulCar = DARKGRAY;
    line(c.x, c.y, c.droite, c.y);
    line(c.x, c.y, c.x, c.bas);
    CoulCar = WHITE;
    line(c.x, c.bas, c.droite, c.bas);
    line(c.droite, c.y, c.droite, c.bas);
}

void Nom(int ch) {
    char nom[16];
    Mess_Voie(nom, static_cast<char>(ch));
    Texte(nom);
}

int AFF_COEF_TENSION(const tCadre& c, int y) {
    const int ch = EntreeEtalonne;
    char t[48];
    A(c.x + c.h, y);
    Texte("No.of channels :  ");
    Nom(ch);
    y += c.h + c.h / 2;
    int premier, dernier;
    RANGES_AFFICHEES(ch, &premier, &dernier);
    const int haut = TypeCarteDe(ch) == cCarte1000V ? 59000 : 57670;
    // Seven characters, matching the six-character number and the space that AFF_COEF writes.
    const int pas = LongMessX("000000 ");
    // Captures y by reference, so the gains table starts where the offsets table ended.
    auto table = [&](const char* titre, auto valeur, int min, int max, int nominal) {
        A(c.x + c.h, y);
        Texte(titre);
        y += c.h;
        // Six ranges to a row, both ends included: 0 to 14 gives rows starting at 0, 6 and 12, the
        // last with three values; 6 to 20 gives rows at 6, 12 and 18.
        for (int r = premier; r <= dernier; r += 6) {
            A(c.x + c.h, y);
            AFF_TENS_CAL(r);
            // Taken after the label is written, so the columns start at its right-hand end.
            const int x0 = CurseurX;
            for (int k = r; k < r + 6 && k <= dernier; ++k) {
                A(x0 + (k - r) * pas, y);
                AFF_COEF(valeur(k), min, max, nominal);
            }
            y += c.h;
        }
    };
    table("Offsets :", [&](int k) { return static_cast<int>(COEFF_OFFSET(ch, k)); }, -6600, 6600, 0);
    table("Gains :", [&](int k) { return static_cast<int>(COEFF_GAIN_SANS_MODIF(ch, k)); }, 26214, haut, kGainNominal);
    const int type = TypeCarteDe(ch);
    // Only these three card types get the PWM gain line; for the others the table ends with the
    // gains.
    if (type == cCarteRapide || type == cCarteJauge || type == cCarte1000V) {
        A(c.x + c.h, y);
        std::snprintf(t, sizeof t, "PWM Gain ");
        Texte(t);
        AFF_COEF(CoefEnt[ch].CoefGainPWM, 4000, 6000, 5000);
        y += c.h;
    }
    return y;
}

int AFF_COEF_PT100(const tCadre& c, int y) {
    const int ch = EntreeEtalonne;
    // The same two arrays are read whatever the card; this flag changes their labels and adds the
    // three-wire and PT200 lines.
    const bool douze = TypeCarteDe(ch) == cCarteLente;
    A(c.x + c.h, y);
    Nom(ch);
    y += c.h + c.h / 2;
    A(c.x + c.h, y);
    Texte(douze ? "Offsets:" : "PT1000");
    for (int i = 0; i < 7; ++i) AFF_COEF(CoefEnt[ch].OffsetPt100[i], -16000, 16000, 0);
    y += c.h;
    A(c.x + c.h, y);
    Texte(douze ? "Gains :" : "PT100");
    for (int i = 0; i < 7; ++i) AFF_COEF(CoefEnt[ch].GainPt100[i], 26214, 57670, kGainNominal);
    y += c.h;
    if (douze) {
        A(c.x + c.h, y);
        Texte("3 wires offsets:");
        AFF_COEF(CoefEnt[ch].OffsetPt100_3f[0], 25000, 32000, 28800);
        y += c.h;
        const int slot = CARTE_ENTREE(static_cast<uint8_t>(ch));
        // The slot bound is tested first because it guards the index into PresencePt200.
        if (slot <= 5 && (PresencePt200[slot] & 1) != 0) {
            A(c.x + c.h, y);
            Texte("PT200/500/1000 = ");
            // The table has a stride of four per input, of which three are shown: input 2 reads
            // entries 8, 9 and 10.
            for (int i = 0; i < 3; ++i) AFF_COEF(Coeff_PT200[ch * 4 + i], -2000, 2000, 0);
            y += c.h;
        }
    }
    return y;
}

int AFF_COEF_JAUGE(const tCadre& c, int y) {
    // Counts gauge inputs only, so inputs on other cards leave no holes in the two columns.
    int n = 0;
    const int demi = (c.droite - c.x) / 2;
    for (int ch = 0; ch < NombreEntrees(); ++ch) {
        if (TypeCarteDe(ch) != cCarteJauge) continue;
        A(c.x + c.h + (n % 2) * demi, y);
        Nom(ch);
        Texte(":");
        // These two indices lie beyond the 0 to 14 that RANGES_AFFICHEES gives for this card type.
        AFF_COEF(CoefEnt[ch].Gain[15], 26214, 57670, kGainNominal);
        AFF_COEF(CoefEnt[ch].Gain[16], 26214, 57670, kGainNominal);
        if (n % 2 == 1) y += c.h;
        ++n;
    }
    // With an odd count the last row is still open and this line closes it; with an even count it
    // leaves a blank line.
    return y + c.h;
}

int AFF_COEF_SENSOR(const tCadre& c, int y) {
    if (NombreEntrees() > 18) CHANGE_POLICE(kPoliceCoef);   // 3 points less than the table font
    // Read after the possible font change, so the row pitch follows the font in use.
    const int h = HauteurCarac;
    int premier, dernier;
    PAGE_ENTREES(36, &premier, &dernier);
    for (int ch = premier; ch <= dernier; ++ch) {
        const int k = ch - premier;
        A(c.x + c.h + (k % 3) * 250, y + (k / 3) * h);
        Nom(ch);
        Texte(":");
        AFF_COEF(CoefEnt[ch].Capteur, -1000, 1000, 0);
        char t[32];
        // The cold-junction value is per input, whereas ErreurLectureSoudure is a single value
        // repeated beside each one.
        std::snprintf(t, sizeof t, "(%5.2f)%d", VraiSoudureFroide[ch], ErreurLectureSoudure);
        Texte(t);
    }
    // Rows of three, rounded up: 10 inputs give 9 / 3 + 1 = 4 rows.
    return y + ((dernier - premier) / 3 + 1) * h;
}

// Error map: a column of short names per input, a row per error bit.
int AFF_TOUT(const tCadre& c, int y) {
    int premier, dernier;
    PAGE_ENTREES(18, &premier, &dernier);
    const int pas = LongMessX("XX");
    const int x0 = c.x + c.h + LongMessX("Pt100 Offset  ");
    auto colonne = [&](int ch) {
        const int k = ch - premier;
        // Adds one empty column after each group of six: input k = 6 lands on column 7.
        return x0 + k * pas + (k / 6) * pas;
    };
    // Header: the short names written vertically.
    for (int ch = premier; ch <= dernier; ++ch) {
        char nom[16];
        Mess_Voie(nom, static_cast<char>(ch));
        int l = 0;
        for (const char* p = nom; *p != '\0' && l < 4; ++p) {
            // Spaces are skipped without using a line, and four characters at most are written, to
            // fit the four lines reserved below.
            if (*p == ' ') continue;
            const char car[2] = {*p, '\0'};
            A(colonne(ch), y + l * c.h);
            Texte(car);
            ++l;
        }
    }
    y += 4 * c.h;
    for (int bit = 0; bit < 6; ++bit) {
        A(c.x + c.h, y);
        Texte(POS_MESS_C(&M_TypEtal1, bit));
        for (int ch = premier; ch <= dernier; ++ch) {
            const int type = TypeCarteDe(ch);
            // Tested before the error bit, so a row that does not apply to the card shows a dot
            // even if its bit is set.
            const bool sansObjet = (bit >= 4 && type == cCarteRapide) || (bit == 0 && type == cCarteLente);
            A(colonne(ch), y);
            if (sansObjet) {
                Texte(".");
            } else if ((EtatErreurEntree[ch] >> bit) & 1) {
                // An X is written with or without an error; only the colours tell them apart.
                // Texte would reset them, hence the direct ECR_TEXTE.
                CoulCar = LIGHTRED;
                CoulFond = YELLOW;
                ECR_TEXTE("X");
            } else {
                Texte("X");
            }
        }
        y += c.h;
    }
    return y;
}

}  // namespace

tClasseCoef CLASSE_COEF(int value, int min, int max, int nominal) {
    // Both limits are allowed values: with a maximum of 57670, 57670 is normal and 57671 is out of
    // limits. Limits are tested before the nominal value.
    if (value < min || value > max) return cCoefHorsLimite;
    return value == nominal ? cCoefNominal : cCoefNormal;
}

void AFF_COEF(int value, int min, int max, int nominal) {
    char t[16];
    // Padded to six characters, which "-16000" fills exactly, so columns hold for the limits used
    // here.
    std::snprintf(t, sizeof t, "%6d", value);
    switch (CLASSE_COEF(value, min, max, nominal)) {
    case cCoefHorsLimite:
        CoulCar = LIGHTRED;
        CoulFond = YELLOW;
        break;
    case cCoefNominal:
        CoulCar = YELLOW;
        CoulFond = COULEUR_FOND_MESSAGE();
        break;
    default:
        CoulCar = cCoulTextMessage;
        CoulFond = COULEUR_FOND_MESSAGE();
        break;
    }
    ECR_TEXTE(t);
    // The separating space goes through Texte, which also puts the ordinary colours back after an
    // alarm.
    Texte(" ");
}

void RANGES_AFFICHEES(int ch, int* first, int* last) {
    *first = 0;
    *last = 14;
    // Both ends are inclusive and serve directly as range indices for COEFF_OFFSET and
    // COEFF_GAIN_SANS_MODIF.
    switch (TYPE_CARTE_ENTREE(ch)) {
    case cCarteRapide: *last = 18; break;
    case cCarte1000V:
        *first = 6;
        *last = 20;
        break;
    default: break;
    }
}

void PAGE_ENTREES(int perPage, int* first, int* last) {
    const int n = NombreEntrees();
    // Rounds up: 40 inputs at 36 per page make 2 pages, the second running from 36 to 39. Without
    // inputs there is one page whose last is -1, so the callers' loops do not run.
    const int pages = n > 0 ? (n + perPage - 1) / perPage : 1;
    // Wraps past the last page, and also covers a switch to a table with more inputs per page,
    // where the old page number may no longer exist.
    if (VisuAutreEntree < 0 || VisuAutreEntree >= pages) VisuAutreEntree = 0;
    *first = VisuAutreEntree * perPage;
    *last = *first + perPage - 1;
    if (*last > n - 1) *last = n - 1;
}

// The buffer needs at least 6 bytes: up to five characters and the terminator. It stays empty if
// the command or the search fails.
void RECUP_CPU_SPEED(char* text) {
    text[0] = '\0';
    FILE* f = Popen("more /proc/cpuinfo |grep MHz", "r");
    if (f == nullptr) return;
    char ligne[256];
    // Only the first matching line is read, so one processor is reported. "cpu MHz : 1596.011"
    // yields "1596.".
    if (std::fgets(ligne, sizeof ligne, f) != nullptr) {
        const char* p = std::strstr(ligne, ": ");
        if (p != nullptr) {
            p += 2;
            size_t n = 0;
            while (n < 5 && p[n] != '\0' && p[n] != '\n') {
                text[n] = p[n];
                ++n;
            }
            text[n] = '\0';
        }
    }
    Pclose(f);
}

// Writes at the current cursor position, so the caller must place it first.
void AFF_DATE_EEP() {
    if (!Ecran()) return;
    const time_t t = static_cast<time_t>(DateEeprom[0]);
    struct tm tmv;
    localtime_r(&t, &tmv);
    char date[64];
    // tm_mon counts from 0 and tm_year from 1900, hence the two additions.
    std::snprintf(date, sizeof date, "%s  %02d/%02d/%04d", POS_MESS(&M_DateEtal), tmv.tm_mday, tmv.tm_mon + 1,
                  tmv.tm_year + 1900);
    Texte(date);
}

void LIGNE_INFO_APPAREIL(char* t, size_t size) {
    char mhz[8];
    RECUP_CPU_SPEED(mhz);
    // The literal is split after \xB0 because a C directly behind it would be taken as another
    // hexadecimal digit.
    const int n = std::snprintf(t, size, " Serial Number:%05d | Temp :%d\xB0" "C | Freq :%sMHz",
                                ConfApp.NumSerieAppareil, static_cast<int>(TempCore), mhz);
    // snprintf returns the length it wanted, so after a truncation t + n would point past the
    // buffer; the battery part is then left out.
    if (PresenceBatterie == 1 && n > 0 && static_cast<size_t>(n) < size)
        std::snprintf(t + n, size - static_cast<size_t>(n), " | Batt :%4.2f", static_cast<double>(Valeur_Batterie));
}

void AFF_DATE_EEPROM() {
    if (!Ecran()) return;
    const int h = HauteurCarac;
    char t[160];
    LIGNE_INFO_APPAREIL(t, sizeof t);
    const int x = Panneau().x;
    A(x, MaxEcranY - 23 * h);
    Texte(t);
    int n = 0;
    for (int s = 0; s < 6; ++s) {
        const int type = PresenceCarte[s];
        // Keeps type - 1 within the four names of kVariantes.
        if (type < 1 || type > 4) continue;
        static const char* const kVariantes[] = {"Uni ", "12 C ", "Jauge ", "1000V "};
        std::snprintf(t, sizeof t, " board %d: %05d %s%s%s", s + 1, NumSerieCarte[s], kVariantes[type - 1],
                      (PresencePt200[s] & 1) != 0 ? "PT200 " : "", CarteHauteImpedance[s] == 1 ? " HI" : "");
        // Position follows n, the count of boards found, while the printed number is the slot. The
        // fourth board found (n = 3) starts the second column, 20 line heights to the right, back
        // on the top row.
        A(x + (n / 3) * 20 * h, MaxEcranY - (21 - (n % 3)) * h);
        Texte(t);
        ++n;
    }
    A(x, MaxEcranY - 17 * h);
    AFF_DATE_EEP();
}

void AFF_COEFFICIENT() {
    VKR_PROBE("AFF_COEFFICIENT");
    if (AttenteAffCoef.load() != 0 || TypeEtalonnage == 1) return;
    // Rearmed before the screen test, so the delay applies even when nothing can be drawn. 200
    // ticks of 5 ms make one second.
    AttenteAffCoef.store(200);
    if (!Ecran()) return;
    const tCadre c = Panneau();
    CHANGE_CAIRO(cCairo_0);
    // Saved because the tables change the font; it is restored at the end for whatever is drawn
    // next.
    const int police = PoliceCourante;
    PanneauCreux(c);
    AFF_DATE_EEPROM();
    // The table below the information block and its date line.
    const int y = MaxEcranY - 15 * HauteurCarac;
    // Comes after the panel, block and y have been measured, so their layout depends on the
    // caller's font and not the table's.
    CHANGE_POLICE(kPoliceCoef + 3);
    if (ChoixNbEntEtalonne == 0) {
        if (ChoixElecV == cEtalCapteur) AFF_COEF_SENSOR(c, y);
        else AFF_TOUT(c, y);
    } else {
        switch (ChoixElecV) {
        case cEtalCapteur: AFF_COEF_SENSOR(c, y); break;
        case cEtalPT100: AFF_COEF_PT100(c, y); break;
        case cEtalJauge: AFF_COEF_JAUGE(c, y); break;
        default: AFF_COEF_TENSION(c, y); break;
        }
    }
    CHANGE_POLICE(police);
}

void AFF_COEFFICIENT_CYC() {
    VKR_PROBE("AFF_COEFFICIENT_CYC");
    // ArretAffCoeff holds back the periodic redraw only; AUTRE_VOIE_ETAL calls AFF_COEFFICIENT
    // directly and is not stopped by it.
    if (ArretAffCoeff != 1) AFF_COEFFICIENT();
}

void AUTRE_VOIE_ETAL() {
    ++VisuAutreEntree;
    // Clears the delay, without which AFF_COEFFICIENT could return at once and the new page would
    // appear only later.
    AttenteAffCoef.store(0);
    AFF_COEFFICIENT();
}

// Returns an empty string when no input is in error, which AFF_ERREUR_ENTREE uses as its test.
// Otherwise a heading line is followed by names separated by commas, with no newline at the end.
std::string LISTE_ERREUR_ENTREE(size_t maxChars) {
    std::string texte;
    std::string ligne;
    bool premier = true;
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        if (EtatErreurEntree[ch] == 0) continue;
        char nom[16];
        Mess_Voie(nom, static_cast<char>(ch));
        const int slot = CARTE_ENTREE(static_cast<uint8_t>(ch));
        // True when the channel is the first of its board; the names then start a new line. The
        // slot bound guards the index.
        const bool debutCarte = slot < 8 && NumeroPremiereVoie[slot] == ch;
        if (premier) {
            texte = "Errors :\n";
            ligne = std::string(" Channels : ") + nom;
            premier = false;
            continue;
        }
        // The 2 counts the ", " that would join the name to the line.
        if (debutCarte || ligne.size() + 2 + std::strlen(nom) > maxChars) {
            texte += ligne + ",\n";
            ligne = nom;
        } else {
            ligne += std::string(", ") + nom;
        }
    }
    // The line being built is added to the text only on a break, so the last one is still pending
    // here.
    if (!premier) texte += ligne;
    return texte;
}

int AFF_ERREUR_ENTREE(short x, short y, short right) {
    // Falls back to 8 pixels if the measured width is not positive, which also prevents a division
    // by zero below. A span of 400 pixels then gives 50 characters.
    const int largeur = LongMessX("0") > 0 ? LongMessX("0") : 8;
    const size_t maxChars = right > x ? static_cast<size_t>((right - x) / largeur) : 40;
    const std::string liste = LISTE_ERREUR_ENTREE(maxChars);
    if (liste.empty()) return 0;
    // Still returns 1: the result says that errors exist, not that they were drawn.
    if (!Ecran()) return 1;
    CHANGE_CAIRO(cCairo_0);
    size_t debut = 0;
    int l = 0;
    // The last piece has no newline, so its end is the end of the string; debut then becomes size
    // + 1 and the loop stops.
    while (debut <= liste.size()) {
        size_t fin = liste.find('\n', debut);
        if (fin == std::string::npos) fin = liste.size();
        const std::string morceau = liste.substr(debut, fin - debut);
        A(x, y + l * HauteurCarac);
        Texte(morceau.c_str());
        ++l;
        debut = fin + 1;
    }
    return 1;
}
