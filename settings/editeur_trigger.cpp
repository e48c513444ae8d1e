// Trigger condition editor: the kind selector and the single-threshold, complex, glitch and
// logic panels with the trigger filter. The editor draws inside the host's RectDeclencheur and
// edits *TriggerCourant; every callback writes the record (or a recorder-wide field), saves the
// set-up and calls the host's redraw. Main thread; the 5 ms tick reads the same records
// without a lock, each callback changing one byte or one 32-bit word at a time.
#include "display/couleurs_voie.h"
#include "display/graphe_page.h"
#include "platform/calllog.h"
#include "settings/declencheur.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "acquisition/board_tables.h"
#include "ui/souris.h"
#include "core/config_store.h"
#include "core/fils.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "display/reticule.h"
#include "display/temps_textes.h"
#include "paper/nom_voie.h"
#include "power/epa_ecrans.h"
#include "power/services.h"
#include "settings/entree.h"
#include "settings/services.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/deroule.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/liste_radio.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/pave_num.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Works the opposite way to its name: FRONT_POSSIBLE() answers true while this is 0.
char TriggerFrontPossible = 0;
char TypePageTrigger = 0;
// Recomputed from the record by RADIO_DECLENCH at each drawing. The callbacks then read it to
// decide whether a choice goes into BufferTrigger (complex) or straight into the record.
char TypeDeTrig_A_C_L = 0;
tTrig_7381_1* TrigCourant = nullptr;
// Stays outside the record until AJOUTER_VOIE_ANALOGIQUE merges it, so composing an entry does not
// alter the condition in use.
tBuffer_Trigger BufferTrigger = {};
// Counts listed rows, not channel numbers: with channels 3, 7 and 9 in the list, a value of 1
// starts the display at channel 7.
char PremierEnt_Tab_Anal = 0;
uint8_t NumeroLogique = 1;

namespace {

// Column widths of the complex list in character heights.
constexpr char LongColonne[7] = {0, 3, 2, 8, 2, 8, 0};

// Channel the threshold keypad edits, and the channel window's to give back after it.
bool ClavierSeuilOuvert = false;
// Holds a meaningful channel only while ClavierSeuilOuvert is true.
char SavEntreeCourante = 0;

// Entry of the complex list the direction or value list was opened on (channel, threshold).
int VoieListe = 0, SeuilListe = 0;

// Unit of the layout arithmetic below, read afresh at each call so the panels follow the current
// character height.
int H() { return HauteurCarac; }

// In this mode the channel numbers of a condition designate power parameters, so span checks and
// the threshold keypad are skipped.
bool ModeEpa() { return Config.Valid_Epa_1000 == 1; }

// Falls back to the start condition when no host has set TriggerCourant, which spares the callers
// a null test.
tTrigger_7381_1* Courant() { return TriggerCourant != nullptr ? TriggerCourant : &Config.TrigDepart.Trigger; }

// The controls take a char pointer while the record holds uint8_t; the cast keeps the same byte,
// so a radio box shows the live field and not a copy.
char* Octet(uint8_t* p) { return reinterpret_cast<char*>(p); }

// Moves the shared text cursor and uses the colours in force, so CoulCar, CoulFond and
// TexteSansFond must be set before the call.
void Texte(int x, int y, const char* t) {
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y);
    ECR_TEXTE(t);
}

// Back from the threshold keypad: the channel window's channel is given back.
void RendreEntreeCourante() {
    // Makes a second call harmless: both redraw entry points come through here, and without this
    // test a later one would overwrite Entree_Courante with a stale channel.
    if (!ClavierSeuilOuvert) return;
    ClavierSeuilOuvert = false;
    Entree_Courante = SavEntreeCourante;
}

// The start condition may not change under a running acquisition (the stop condition is read
// live by the tick; the alarm form guards itself).
bool Garde() { return TypePageTrigger == 0 && REFUS_ACQUIS(); }

// Saves the change and redraws the host.
void Fin() {
    SAUVE_GLOBAL();
    // Also gives back the channel borrowed by the threshold keypad, so a callback that ends with
    // Fin() needs no clean-up of its own.
    RE_APPEL_DECLENCHEUR();
}

bool Bit(const tOn_Off_7381_1& s, int ch) { return TST_B_ONOFF(s, ch); }

// Value text of threshold k of channel ch in the channel's unit.
void TexteSeuil(char* text, size_t size, int ch, int k) {
    // An unusable channel number gives an empty text instead of reading outside TrigEnt.
    if (ch < 0 || ch >= NB_VOIE) {
        text[0] = 0;
        return;
    }
    char v[cLongTexteValeur + 8] = {};
    CALCUL_MESSAGE_OU_LOG(v, Config.TrigEnt[ch][k], static_cast<char>(ch), 1);
    ENLEVE_ZERO_LOGARITHME(v, static_cast<char>(ch));
    // Cuts the text to the caller's buffer and terminates it; the formatting above works in a
    // larger local one.
    std::snprintf(text, size, "%s", v);
}

// Threshold k of channel ch has no usable level (outside the span).
bool SeuilHors(int ch, int k) {
    if (ModeEpa() || ch < 0 || ch >= NB_VOIE) return false;
    // Has to come before the read below, which looks at this channel's entry in the normalised
    // table; 65535 there is the mark for a level that cannot be used.
    CALCUL_TRIG_LCD(static_cast<char>(ch));
    return ValTriggerNormer[ch][k] == 65535;
}

// Name of a channel (or power parameter) for buttons and rows.
void NomVoie(char* text, size_t size, int ch) {
    char n[64] = {};
    if (ModeEpa()) CALCUL_NOM_PARAM(n, static_cast<char>(ch), 0, 0);
    else Mess_Voie(n, static_cast<char>(ch));
    // The name is built in a 64-byte buffer, then shortened to whatever size the caller has.
    std::snprintf(text, size, "%s", n);
}

// Direction radios on *direction, shown as edges or as above/below; the second beside the first,
// or under it when its text would pass `droite` (the narrow composing box).
void RadiosFront(int x, int y, uint8_t* direction, bool edges, int droite = INT_MAX) {
    const int h = H();
    if (edges) {
        // The icons are prepared first because the row step below reads the height of one of them.
        INIT_PNG(&XIconefrontplus);
        INIT_PNG(&XIconefrontmoins);
    }
    // Value 0 means rising or above, 1 means falling or below. The same two values serve edges and
    // levels; the wording and the icon change.
    AJOUT_RADIOBOX(x, y, Octet(direction), 0, nullptr, POS_MESS(edges ? &M_FrontPlus : &M_Seuilplus),
                   APPUIE_CHANGE_CHOIX_FRONT, edges ? &XIconefrontplus : nullptr);
    // Computed before the second radio is added, while CONTROLE_COURANT() is still the first one.
    // With h = 16 and a 40-pixel icon the step is max(32, 40 + 4) = 44.
    const int pas = std::max(2 * h, (edges ? XIconefrontplus.H : CONTROLE_COURANT()->Rect.H) + h / 4);
    AJOUT_RADIOBOX(x + 12 * h, y, Octet(direction), 1, nullptr, POS_MESS(edges ? &M_FrontMoins : &M_Seuilmoins),
                   APPUIE_CHANGE_CHOIX_FRONT, edges ? &XIconefrontmoins : nullptr);
    tRectangle& r = CONTROLE_COURANT()->Rect;
    // The right edge can be tested once the box has been added and its rectangle filled in. The
    // reference then moves the control itself: a box at x + 12h that passes the limit goes back to
    // x, one step lower. The default limit of INT_MAX leaves it in place.
    if (r.X + r.L > droite) {
        r.X = static_cast<short>(x);
        r.Y = static_cast<short>(y + pas);
    }
}

// White summary box with the text of a summary.
void BoiteRecap(int x, int y, int l, const std::string& texte) {
    const int h = H();
    const tRectangle r{static_cast<short>(x), static_cast<short>(y), static_cast<short>(l),
                       static_cast<short>(2 * h), static_cast<short>(h / 3), FOND_FENETRE_BANDEAU(),
                       COULEUR_TEXTE_FENETRE_RADIO()};
    AFF_RECTANGLE(r, r.Rondeur);
    CoulCar = COULEUR_TEXTE_FENETRE_RADIO();
    CoulFond = r.Couleur;
    TexteSansFond = 1;
    CurseurX = static_cast<short>(x + h / 2);
    // Half a line down from the top of a box two lines high, which leaves room for the two rows
    // AFF_TEXTE_RECAP may draw above and below the cursor.
    CurseurY = static_cast<short>(y + h / 2);
    AFF_TEXTE_RECAP(texte);
    // Put back to 0 because the flag is global and would otherwise affect the texts drawn
    // afterwards.
    TexteSansFond = 0;
}

// Threshold keypad on TrigEnt[ch][k], in the unit of the trigger channel.
void ClavierSeuil(int ch, int k) {
    if (ch < 0 || ch >= NB_VOIE || ModeEpa()) return;
    // Saved on the first opening only. If the keypad is opened again before the channel is given
    // back, Entree_Courante already holds the trigger channel, and saving it would lose the
    // original.
    if (!ClavierSeuilOuvert) SavEntreeCourante = Entree_Courante;
    ClavierSeuilOuvert = true;
    Entree_Courante = static_cast<char>(ch);
    // Points into Config itself, so the keypad edits the channel's own threshold, shared by
    // whatever else uses TrigEnt[ch][k].
    FloatModif = &Config.TrigEnt[ch][k];
    // Cleared so that the test after the call can tell an opened keypad, recognised by NUM_Annul
    // being installed, from a refused one.
    Fonc_Annule = nullptr;
    FENETRE_MODIF_RANGE(1, 0);
    // A refused keypad leaves nothing open to come back from.
    if (Fonc_Annule != NUM_Annul) RendreEntreeCourante();
}

}  // namespace

// ---- Rules ----

char GENRE_TRIGGER(const tTrigger_7381_1& t) {
    // The logic flag is tested first and wins over whatever VoieTriggerSimple contains.
    if (t.VoieOuLogique == 1) return cTrigLogique;
    // An unexpected value is shown as a single threshold: 7, for example, gives kind 0.
    return t.VoieTriggerSimple <= 2 ? static_cast<char>(t.VoieTriggerSimple) : cTrigAnalogique;
}

// Counterpart of GENRE_TRIGGER: both fields are written together, so that no leftover of the
// former kind is read back. Kind 3 stores 1 and 0, kind 2 stores 0 and 2. An unknown kind or a
// null record changes nothing.
void ECRIRE_GENRE_TRIGGER(tTrigger_7381_1* t, char kind) {
    if (t == nullptr) return;
    switch (kind) {
        case cTrigAnalogique: t->VoieOuLogique = 0; t->VoieTriggerSimple = 0; break;
        case cTrigComplexe: t->VoieOuLogique = 0; t->VoieTriggerSimple = 1; break;
        case cTrigGlitch: t->VoieOuLogique = 0; t->VoieTriggerSimple = 2; break;
        case cTrigLogique: t->VoieOuLogique = 1; t->VoieTriggerSimple = 0; break;
        default: break;
    }
}

// The characters are raw kind values and the first is 0, a null byte. Search the result with
// find() as the callers do; treating it as a C string would give an empty list.
std::string GENRES_OFFERTS() {
    std::string k = {cTrigAnalogique, cTrigComplexe, cTrigLogique};
    // Glitches need the option, and are left out on the alarm page and in power mode.
    if (ValiditeGlitch == 1 && TypePageTrigger != 2 && !ModeEpa()) k.push_back(cTrigGlitch);
    return k;
}

bool FRONT_POSSIBLE() { return TriggerFrontPossible == 0; }

// Compares addresses, not contents: the filter belongs to the start record alone, on the start
// page, with level detection chosen and the option present.
bool FILTRE_OFFERT() {
    return TrigCourant == &Config.TrigDepart && TypePageTrigger == 0 && Config.TrigDepart.Trigger.Front_Niveau == 1 &&
           ValidFiltreTrigger == 1;
}

void AJOUT_ENTREE_COMPLEXE(tTrigger_7381_1* t, const tBuffer_Trigger& b) {
    // The threshold number indexes two-element arrays and the channel a bit set, so both are
    // checked before anything is touched.
    if (t == nullptr || b.VoieTrigger >= NB_VOIE || b.NumeroTrigger > 1) return;
    AJOUT_ONOFF(&t->TrigComplexe[b.NumeroTrigger], b.VoieTrigger);
    // The direction is written both ways. Removing an entry leaves its direction bit behind, so
    // adding it again as rising has to clear what an earlier falling entry left.
    if (b.FrontTrigEnt == 1) AJOUT_ONOFF(&t->FrontTrigComplexe[b.NumeroTrigger], b.VoieTrigger);
    else ENLEVE_ONOFF(&t->FrontTrigComplexe[b.NumeroTrigger], b.VoieTrigger);
}

// Takes out one threshold; the channel keeps its row in the list while the other threshold is
// still set.
void EFFACE_ENTREE_COMPLEXE(tTrigger_7381_1* t, int ch, int k) {
    if (t == nullptr || ch < 0 || ch >= NB_VOIE || k < 0 || k > 1) return;
    ENLEVE_ONOFF(&t->TrigComplexe[k], ch);
}

// A channel is one row even with both thresholds set, and the slope combination ignores threshold
// 2. With both thresholds on channel 3 and threshold 2 alone on channel 5, OR and AND give 2 rows,
// slope gives 1. LIST_ANALOGIQUE must select rows by the same rule or scrolling would drift.
int NB_LIGNES_COMPLEXE(const tTrigger_7381_1& t) {
    int n = 0;
    for (int ch = 0; ch < NB_VOIE; ++ch)
        if (Bit(t.TrigComplexe[0], ch) || (t.PlusOuEt != 2 && Bit(t.TrigComplexe[1], ch))) ++n;
    return n;
}

int DEROULE_COMPLEXE(int first, int n, float r) {
    // The last first row that still fills the seven visible rows.
    const int dernier = std::max(0, n - cLignesListeComplexe);
    // The largest codes are tested first, because anything that falls through to the last branch
    // is taken as a position along the bar.
    if (r >= 3) {
        if (first < dernier) ++first;
    } else if (r >= 2) {
        if (first > 0) --first;
    } else if (n > 0) {
        // Takes half the thumb length (3/n, the bar being drawn with 6/n) off the position so the
        // thumb is centred on it. With n = 16 and r = 0.5: 0.5 - 0.1875 = 0.3125, times 16 gives
        // row 5. With r = 1 it gives 13, cut to the last first row, 9.
        const double p = std::max(0.0, static_cast<double>(r) - 3.0 / n);
        first = static_cast<int>(p * n);
        if (first > dernier) first = dernier;
    }
    // Also repairs a first row that was already too large because the list has shrunk, and gives 0
    // for an empty list.
    return std::clamp(first, 0, dernier);
}

bool VALEUR_FILTRE(const char* text, bool milli, uint32_t* out) {
    if (text == nullptr || out == nullptr) return false;
    char* fin = nullptr;
    const double x = std::strtod(text, &fin);
    // Refuses a text with no number at its start, infinities, NaN and negative values; *out is
    // left untouched.
    if (fin == text || !std::isfinite(x) || x < 0) return false;
    while (*fin == ' ') ++fin;
    // Trailing spaces are accepted, anything else after the number is not: "12 " passes and "12a"
    // fails.
    if (*fin != 0) return false;
    // Adding 0.5 before the truncation rounds to the nearest microsecond: "1.5" in milliseconds
    // gives 1500.5, stored as 1500.
    const double us = milli ? x * 1000.0 + 0.5 : x + 0.5;
    // Limited while still a double, since converting one too large for int64_t is undefined. The
    // line below then caps the result at 10000000 µs, ten seconds: 99999 ms is stored as 10000000.
    const int64_t v = us >= 1e12 ? static_cast<int64_t>(1e12) : static_cast<int64_t>(us);
    *out = static_cast<uint32_t>(std::min<int64_t>(v, 10000000));
    return true;
}

void ECRIRE_LIGNE_LOGIQUE(tTrigger_7381_1* t, int n, char state) {
    if (t == nullptr || n < 1 || n > 32) return;
    const uint32_t bit = 1u << (n - 1);
    tTrigLog& l = t->TriggerLogique;
    switch (state) {
        case '0': l.Masque &= ~bit; l.TrigL &= ~bit; break;
        case '1': l.Masque &= ~bit; l.TrigL |= bit; break;
        // The level bit is left as it was. It has no effect on the display while the mask bit is
        // set, because DECLENCH_LOGIQUE tests the mask first.
        case 'X': l.Masque |= bit; break;
        default: break;
    }
}

// ---- Host entry points ----

void RE_APPEL_DECLENCHEUR() {
    // Done before the host redraws, so that the page is not rebuilt with the trigger channel still
    // standing in for the channel window's.
    RendreEntreeCourante();
    if (Return_Declench != nullptr) Return_Declench();
}

void AFF_FENETRE_DECLENCHEUR() {
    VKR_PROBE("AFF_FENETRE_DECLENCHEUR");
    RendreEntreeCourante();
    const int h = H();
    tRectangle haut = RectDeclencheur;
    haut.H = static_cast<short>(6 * h);
    // Has to run before the switch: it sets TypeDeTrig_A_C_L, which selects the panel drawn
    // underneath.
    RADIO_DECLENCH(haut);
    tRectangle bas = RectDeclencheur;
    bas.Y = static_cast<short>(RectDeclencheur.Y + 7 * h);
    // The selector takes 6 character heights and a gap of one follows, so with h = 16 the panel
    // starts 112 pixels down. A host rectangle shorter than that gives a height of 0, not a
    // negative one.
    bas.H = static_cast<short>(std::max(0, RectDeclencheur.H - 7 * h));
    switch (TypeDeTrig_A_C_L) {
        case cTrigComplexe: DECLENCH_ANALOGIQUE_COMPLEXE(bas); break;
        case cTrigGlitch: DECLENCH_IHM_GLITCH(bas); break;
        case cTrigLogique: DECLENCH_LOGIQUE(bas); break;
        default: DECLENCH_ANALOGIQUE(bas); break;
    }
}

void RADIO_DECLENCH(const tRectangle& rect) {
    const int h = H();
    tTrigger_7381_1* t = Courant();
    // Read again from the record at each drawing, so the radios follow a change of host or of
    // record without further bookkeeping.
    TypeDeTrig_A_C_L = GENRE_TRIGGER(*t);
    // A glitch record on a host that does not offer glitches shows the single panel.
    if (TypeDeTrig_A_C_L == cTrigGlitch && GENRES_OFFERTS().find(cTrigGlitch) == std::string::npos)
        TypeDeTrig_A_C_L = cTrigAnalogique;
    AFF_RECTANGLE(rect, rect.Rondeur);
    const int x = rect.X + h;
    int y = rect.Y + h / 2;
    AJOUT_RADIOBOX(x, y, &TypeDeTrig_A_C_L, cTrigAnalogique, nullptr, POS_MESS(&M_Trig_Voie_Analogique),
                   MODIF_TYPEDETRIGGER);
    y += 3 * h / 2;
    AJOUT_RADIOBOX(x, y, &TypeDeTrig_A_C_L, cTrigComplexe, nullptr, POS_MESS(&M_Trig_Voie_Complexe),
                   MODIF_TYPEDETRIGGER);
    y += 3 * h / 2;
    AJOUT_RADIOBOX(x, y, &TypeDeTrig_A_C_L, cTrigLogique, nullptr, POS_MESS(&M_Trig_Voie_Logique),
                   MODIF_TYPEDETRIGGER);
    if (GENRES_OFFERTS().find(cTrigGlitch) != std::string::npos)
        AJOUT_RADIOBOX(rect.X + rect.L / 2, rect.Y + h / 2, &TypeDeTrig_A_C_L, cTrigGlitch, nullptr,
                       POS_MESS(&M_Trig_Voie_Glich), MODIF_TYPEDETRIGGER);
}

void MODIF_TYPEDETRIGGER() {
    if (Garde()) return;
    if (ControleAppuyer == nullptr) return;
    // The pressed radio carries its kind in ValeurMax. It is checked against the offered kinds
    // before being written, as the host or the options may exclude it.
    const char k = static_cast<char>(ControleAppuyer->ValeurMax);
    if (GENRES_OFFERTS().find(k) == std::string::npos) return;
    ECRIRE_GENRE_TRIGGER(Courant(), k);
    // The scroll position belonged to the list shown before the change, so the complex panel
    // starts again from its first row.
    PremierEnt_Tab_Anal = 0;
    Fin();
}

// ---- Single threshold ----

void DECLENCH_ANALOGIQUE(const tRectangle& rect) {
    const int h = H();
    tTrigger_7381_1* t = Courant();
    const int x = rect.X + h;
    int y = rect.Y;
    // The summary works on a copy whose edge/level field is forced to level where edges are not
    // allowed; the record itself keeps its stored value.
    tBuffer_Trigger b{t->VoieTrigger, t->NumeroTrigger, static_cast<uint8_t>(FRONT_POSSIBLE() ? t->Front_Niveau : 1),
                      t->FrontTrigEnt};
    BoiteRecap(x, y, rect.L - 2 * h, TEXTE_TRIGGER_SIMPLE(b));
    y += 4 * h;
    AJOUT_BUTTON(x, y, 100, 3 * h / 2, POS_MESS_C(&M_ModifVoie, ModeEpa() ? 1 : 0), APPEL_VOIE_ANALOGIQUE);
    int xr = x + 100 + h;
    AJOUT_RADIOBOX(xr, y, Octet(&t->NumeroTrigger), 0, nullptr, POS_MESS(&M_Seuil1), APPUIE_CHANGE_CHOIX_SEUIL);
    xr += 9 * h;
    AJOUT_RADIOBOX(xr, y, Octet(&t->NumeroTrigger), 1, nullptr, POS_MESS(&M_Seuil2), APPUIE_CHANGE_CHOIX_SEUIL);
    xr += 9 * h;
    if (!ModeEpa() && t->VoieTrigger < NB_VOIE) {
        char v[48];
        // The mask keeps the index at 0 or 1 whatever byte the record holds.
        TexteSeuil(v, sizeof v, t->VoieTrigger, t->NumeroTrigger & 1);
        AJOUT_BUTTON(xr, y, 9 * h, 3 * h / 2, v, CHANGEMENT_VALEUR_TRIGGER);
        // Colours the button just added, so it must directly follow AJOUT_BUTTON; red marks a
        // threshold outside the channel's span.
        if (SeuilHors(t->VoieTrigger, t->NumeroTrigger & 1)) CONTROLE_COURANT()->CouleurTexte = 0xFF0000;
    }
    y += 2 * h;
    if (FRONT_POSSIBLE()) {
        AJOUT_RADIOBOX(x, y, Octet(&t->Front_Niveau), 1, nullptr, POS_MESS(&M_Niveau), APPUIE_CHANGE_CHOIX_NIV_OU_FRONT);
        AJOUT_RADIOBOX(x + 8 * h, y, Octet(&t->Front_Niveau), 0, nullptr, POS_MESS(&M_FrontNiveau),
                       APPUIE_CHANGE_CHOIX_NIV_OU_FRONT);
        if (FILTRE_OFFERT()) AJOUT_FILTRE_TRIGGER(x + 16 * h, y);
        y += 2 * h;
    }
    // The direction is worded as an edge only if edges are allowed and chosen; otherwise the same
    // field reads as above or below.
    RadiosFront(x, y, &t->FrontTrigEnt, FRONT_POSSIBLE() && t->Front_Niveau == 0);
}

void APPEL_VOIE_ANALOGIQUE() {
    if (Garde()) return;
    tTrigger_7381_1* t = Courant();
    // The scratch set is filled with the channels that may be chosen, then handed to the selector
    // through OnOffModif.
    VIDE_ONOFF(&OnOffFictif);
    OnOffFictif.ValiditeFonction = Config.OnOffPap.ValiditeFonction;
    if (ModeEpa()) {
        const int n = static_cast<uint8_t>(Config.C.SavNbParametres);
        for (int p = 0; p < n && p < NB_VOIE; ++p) AJOUT_ONOFF(&OnOffFictif, p);
    } else {
        // Real inputs first, then the fictive channels that follow them, stopping at the last
        // analogue number.
        const int n = static_cast<int>(Entree_Maximum) + static_cast<int>(NombreVoieFictive);
        for (int c = 0; c < n && c < NB_VOIE_ANALOGIQUE; ++c) AJOUT_ONOFF(&OnOffFictif, c);
        if (Config.OnOffPap.ValiditeFonction == 1)
            for (int f = 0; f < Config.NombreFonctionsActives && f < 24; ++f)
                AJOUT_ONOFF(&OnOffFictif, PREMIERE_VOIE_FONCTION + f);
    }
    // The return hook is set before the selector opens. The channel already chosen is passed for
    // preselection: that of the entry being composed in the complex panel, that of the record
    // elsewhere.
    OnOffModif = &OnOffFictif;
    ProcFINIHM = APPEL_VOIE_ANALOGIQUE_RETOUR;
    CHOIX_RADIOBUTTON_VOIE(TypeDeTrig_A_C_L == cTrigComplexe ? BufferTrigger.VoieTrigger : t->VoieTrigger);
}

void APPEL_VOIE_ANALOGIQUE_RETOUR() {
    // Released first, so that the end of a later dialogue does not come back here.
    ProcFINIHM = nullptr;
    const int ch = RECUP_RADIOBUTTON_VOIE();
    // A result outside the channel range keeps the former channel; Fin() still follows, to redraw
    // the panel after the selector.
    if (ch >= 0 && ch < NB_VOIE) {
        if (TypeDeTrig_A_C_L == cTrigComplexe) BufferTrigger.VoieTrigger = static_cast<uint8_t>(ch);
        else Courant()->VoieTrigger = static_cast<uint8_t>(ch);
    }
    Fin();
}

void CHANGEMENT_VALEUR_TRIGGER() {
    if (Garde()) return;
    tTrigger_7381_1* t = Courant();
    // Opens the keypad without Fin(): a redraw at this point would give the borrowed channel back
    // at once.
    ClavierSeuil(t->VoieTrigger, t->NumeroTrigger & 1);
}

void APPUIE_CHANGE_CHOIX_SEUIL() {
    if (Garde()) return;
    if (ControleAppuyer == nullptr) return;
    const uint8_t v = ControleAppuyer->ValeurMax == 1 ? 1 : 0;
    // In the complex panel the choice goes to the entry being composed; the condition changes when
    // that entry is added.
    if (TypeDeTrig_A_C_L == cTrigComplexe) BufferTrigger.NumeroTrigger = v;
    else Courant()->NumeroTrigger = v;
    Fin();
}

void APPUIE_CHANGE_CHOIX_FRONT() {
    if (Garde()) return;
    if (ControleAppuyer == nullptr) return;
    const uint8_t v = ControleAppuyer->ValeurMax == 1 ? 1 : 0;
    // Same destination rule as for the threshold choice: composed entry in the complex panel,
    // record elsewhere.
    if (TypeDeTrig_A_C_L == cTrigComplexe) BufferTrigger.FrontTrigEnt = v;
    else Courant()->FrontTrigEnt = v;
    Fin();
}

void APPUIE_CHANGE_CHOIX_NIV_OU_FRONT() {
    if (Garde()) return;
    if (ControleAppuyer == nullptr || !FRONT_POSSIBLE()) return;
    // Edge or level applies to the whole condition, so it goes into the record even in the complex
    // panel, which copies it into BufferTrigger when it is redrawn.
    Courant()->Front_Niveau = ControleAppuyer->ValeurMax == 1 ? 1 : 0;
    Fin();
}

// ---- Trigger filter ----

void AJOUT_FILTRE_TRIGGER(int x, int y) {
    if (ValidFiltreTrigger != 1) return;
    AJOUT_CHECKBOX(x, y, &Config.FiltreTrigger, 1, nullptr, POS_MESS(&M_Filtre), CHANGER_FILTRE_TRIGGER);
    // The duration button appears once the filter is ticked, so ticking it has to redraw the
    // panel.
    if (Config.FiltreTrigger != 1) return;
    char t[32];
    MES_FILTRE_TRIGGER(t);
    AJOUT_BUTTON(x + 7 * H(), y, 7 * H(), 3 * H() / 2, t, CHANGER_VALEUR_FILTRE_TRIGGER);
}

void CHANGER_FILTRE_TRIGGER() {
    if (Garde()) return;
    Config.FiltreTrigger = Config.FiltreTrigger == 1 ? 0 : 1;
    Fin();
}

namespace {
// Leaves the keypad without saving. The calls mirror ValiderFiltre: screen restored, window
// controls switched off, periodic refresh allowed again, panel redrawn.
void AnnulerFiltre() {
    RECUP_ECRAN_AIDE();
    ContexteIHM.ValiditeControleFenetre = cControleInactive;
    Blocage_Fenetre_Cyclique = 0;
    RE_APPEL_DECLENCHEUR();
}

// Applies the typed filter duration (milliseconds or microseconds).
void ValiderFiltre(bool milli) {
    uint32_t v = 0;
    // The typed text starts at the second character of M_Resul_Num. With a digit count of 255, or
    // a text VALEUR_FILTRE refuses, the former duration stays and the window closes all the same.
    if (Digit_Resul_Num != 255 && VALEUR_FILTRE(M_Resul_Num + 1, milli, &v)) Config.NbFiltreTrigger = v;
    RECUP_ECRAN_AIDE();
    ContexteIHM.ValiditeControleFenetre = cControleInactive;
    Blocage_Fenetre_Cyclique = 0;
    Fin();
}
}  // namespace

void CHANGER_VALEUR_FILTRE_TRIGGER() {
    if (Garde()) return;
    // Holds the periodic window refresh while the keypad is open. Both ways out, ValiderFiltre and
    // AnnulerFiltre, must set it back to 0.
    Blocage_Fenetre_Cyclique = 1;
    MaxDigit = 5;
    // No general return function: the two unit keys added below do the validating, each with its
    // own scale.
    Fonc_Return = nullptr;
    Fonc_Annule = AnnulerFiltre;
    // The keypad opens at the window's top-left corner.
    PositionSourisX = static_cast<short>(MaxEcranX / 4);
    PositionSourisY = static_cast<short>(FinStatusY + 2 * H());
    DEFINI_CLAVIER_NUMERIQUE(1, 0);
    // The unit keys have to be added to TAB_CONTROLE, so the current target is kept aside and put
    // back once both are drawn. Leaving it changed would send later controls to the wrong table.
    tTABControle* cible = Ptr_TAB_CONTROLE;
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    const int x = Numkey.X + 3 * cPasToucheKeypad;
    const int y = Numkey.Y + 3 * H() + cPasToucheKeypad;
    char us[8];
    std::snprintf(us, sizeof us, "%cs", RET_MICRO_LANGUE());
    AJOUT_BUTTON(x, y, cCoteToucheKeypad, cCoteToucheKeypad, us, VAL_FILTRE_TRIGGER_US);
    CONTROLE_COURANT()->Rect.Couleur = 0xFFFFFF;
    AFF_CONTROLE(CONTROLE_COURANT());
    AJOUT_BUTTON(x + 58, y, cCoteToucheKeypad, cCoteToucheKeypad, "ms", VAL_FILTRE_TRIGGER);
    CONTROLE_COURANT()->Rect.Couleur = 0xFFFFFF;
    AFF_CONTROLE(CONTROLE_COURANT());
    Ptr_TAB_CONTROLE = cible;
    Presentateur.Flush();
}

void VAL_FILTRE_TRIGGER() { ValiderFiltre(true); }
void VAL_FILTRE_TRIGGER_US() { ValiderFiltre(false); }

// ---- Complex combination ----

void MODIF_CHOIX_TRIG_COMPLEXE() {
    if (Garde()) return;
    if (ControleAppuyer == nullptr) return;
    const int v = ControleAppuyer->ValeurMax;
    // The slope combination is refused under the conditions in which its radio is not drawn, so
    // the stored value stays consistent with the panel.
    if (v < 0 || v > 2 || (v == 2 && (!FRONT_POSSIBLE() || ModeEpa()))) return;
    Courant()->PlusOuEt = static_cast<uint8_t>(v);
    // Changing to or from slope can change the number of rows, since threshold 2 then stops or
    // starts counting.
    PremierEnt_Tab_Anal = 0;
    Fin();
}

void MODIF_PENTE() {
    if (Garde()) return;
    // The step is applied to the period's code, not to a duration, and held between the 10 ms and
    // 1 hour codes. The period is a field of TrigDepart, whichever record is being edited.
    const int v = std::clamp<int>(Config.TrigDepart.PenteTemps + VariableIncDec, c10msec, c1Heure);
    Config.TrigDepart.PenteTemps = static_cast<tTemps>(v);
    Fin();
}

void AJOUTER_VOIE_ANALOGIQUE() {
    if (Garde()) return;
    // The composed entry is kept after the addition, so the next one can start from it. Adding the
    // same channel and threshold twice makes no duplicate; the direction is simply rewritten.
    AJOUT_ENTREE_COMPLEXE(Courant(), BufferTrigger);
    Fin();
}

namespace {

// Channel and threshold of the pressed list cell (value: channel, + 128 for threshold 2).
void CelluleAppuyee() {
    // Undoes the coding used by LIST_ANALOGIQUE: 133 gives channel 5 (133 & 127) and threshold
    // index 1, because it is at least 128. This holds for channel numbers below 128.
    const int v = ControleAppuyer != nullptr ? ControleAppuyer->ValeurMax : 0;
    VoieListe = v & 127;
    SeuilListe = v >= 128 ? 1 : 0;
}

void ListeRadio(const tMessage* const* textes, int n, void (*retour)()) {
    INIT_CONTROLE_RADIO();
    if (Mess_Radio == nullptr) return;
    // Each text goes into its own fixed-width slot of cLongItemRadio characters, so item i is
    // found by multiplication.
    for (int i = 0; i < n; ++i) Strncpy(Mess_Radio + i * cLongItemRadio, POS_MESS(textes[i]), cLongItemRadio);
    NombreRadio = n;
    // Starts with nothing chosen. The return functions compare with 0, 1 or 2, so -1 changes no
    // entry.
    PositionRadio = -1;
    ProcFINIHM = retour;
    AJOUTER_CONTROLE_RADIO();
}

void LIST_ANALOGIQUE(const tRectangle& rect) {
    const int h = H();
    tTrigger_7381_1* t = Courant();
    const bool pente = t->PlusOuEt == 2;
    int somme = 0;
    // The widths add up to 23. With h = 16 the frame is 25 * 16 + 8 = 408 pixels wide; the slope
    // combination drops the two columns of threshold 2, which makes it 15 * 16 + 8 = 248.
    for (char c : LongColonne) somme += c;
    if (pente) somme -= LongColonne[4] + LongColonne[5];
    const int l = (somme + 2) * h + h / 2;
    const int lh = 3 * h / 2;
    const tRectangle cadre{rect.X, rect.Y, static_cast<short>(l), static_cast<short>(cLignesListeComplexe * lh),
                           0, FOND_FENETRE_BANDEAU(), COULEUR_TEXTE_FENETRE_RADIO()};
    AFF_RECTANGLE(cadre, 0);
    CoulCar = COULEUR_TEXTE_FENETRE_RADIO();
    for (int i = 1; i < cLignesListeComplexe; ++i) line(cadre.X, cadre.Y + i * lh, cadre.X + l, cadre.Y + i * lh);
    const int n = NB_LIGNES_COMPLEXE(*t);
    // Removing entries or changing the combination can leave the first row beyond the end; it is
    // pulled back so the visible rows stay filled.
    if (PremierEnt_Tab_Anal > std::max(0, n - cLignesListeComplexe))
        PremierEnt_Tab_Anal = static_cast<char>(std::max(0, n - cLignesListeComplexe));
    // rang counts the rows that match, including those scrolled past; ligne counts the rows drawn
    // and stops the loop at seven.
    int rang = 0, ligne = 0;
    CoulFond = cadre.Couleur;
    TexteSansFond = 1;
    for (int ch = 0; ch < NB_VOIE && ligne < cLignesListeComplexe; ++ch) {
        const bool t1 = Bit(t->TrigComplexe[0], ch);
        const bool t2 = !pente && Bit(t->TrigComplexe[1], ch);
        if (!t1 && !t2) continue;
        if (rang++ < PremierEnt_Tab_Anal) continue;
        const int y = cadre.Y + ligne * lh;
        int x = cadre.X + h / 2;
        char nom[64];
        NomVoie(nom, sizeof nom, ch);
        CoulCar = COULEUR_TEXTE_FENETRE_RADIO();
        Texte(x, y + h / 4, nom);
        x += LongColonne[1] * h;
        for (int k = 0; k < (pente ? 1 : 2); ++k) {
            const bool present = k == 0 ? t1 : t2;
            if (!pente) {
                if (present) {
                    const bool bas = Bit(t->FrontTrigComplexe[k], ch);
                    // In edge mode the direction is an icon, otherwise a plain "<" or ">"; both
                    // come from the same direction bit.
                    if (t->Front_Niveau == 0 && FRONT_POSSIBLE()) {
                        tPNG* ic = bas ? &XIconefrontmoins : &XIconefrontplus;
                        INIT_PNG(ic);
                        AFFICH_ICONE(CoulFond, ic, x, y);
                    } else {
                        CoulCar = COULEUR_TEXTE_FENETRE_RADIO();
                        Texte(x, y + h / 4, bas ? "<" : ">");
                    }
                    const tRectangle z{static_cast<short>(x), static_cast<short>(y), static_cast<short>(2 * h),
                                       static_cast<short>(lh), 0, 0, 0};
                    AJOUT_BUTTON_INVISIBLE(z, APPEL_CHANGER_FRONT_LISt_ANALOG);
                    // Puts channel and threshold into one number for CelluleAppuyee: channel 5,
                    // threshold 2 is 5 + 128 = 133.
                    CONTROLE_COURANT()->ValeurMax = static_cast<int16_t>(ch + 128 * k);
                }
                // The position advances even when this threshold is absent, so the second
                // threshold stays in its column.
                x += 2 * h;
            }
            if (present) {
                char v[48] = {};
                if (ModeEpa()) {
                    char bas[48] = {}, haut[48] = {};
                    // Delivers the texts of both limits in one call; the column being drawn picks
                    // one of them.
                    CALCUL_SUP_TRIGGER(bas, haut, static_cast<char>(ch), 0);
                    std::snprintf(v, sizeof v, "%s", k == 0 ? bas : haut);
                } else {
                    TexteSeuil(v, sizeof v, ch, k);
                }
                CoulCar = SeuilHors(ch, k) ? 0xFF0000 : COULEUR_TEXTE_FENETRE_RADIO();
                Texte(x, y + h / 4, v);
                const tRectangle z{static_cast<short>(x), static_cast<short>(y), static_cast<short>(8 * h),
                                   static_cast<short>(lh), 0, 0, 0};
                AJOUT_BUTTON_INVISIBLE(z, APPEL_EFFACER_LIST_ANALOG);
                // Same coding as the direction cell, but this button opens the list that changes
                // or removes the entry.
                CONTROLE_COURANT()->ValeurMax = static_cast<int16_t>(ch + 128 * k);
            }
            x += 8 * h;
        }
        ++ligne;
    }
    TexteSansFond = 0;
    CoulCar = COULEUR_TEXTE_FENETRE_RADIO();
    // Eight is the first count that overflows the seven visible rows.
    if (n >= 8) {
        ProcDEROUL_VER = PAGE_LIST_TRIG_ANAL_DEROUL;
        // The two fractions are the thumb's start and length. With 16 rows and first row 5 they
        // are 0.3125 and 0.375. DEROULE_COMPLEXE subtracts half of that length, so a change to the
        // 6 here needs a matching change to its 3.
        AFF_DEROULE_VER(cadre.X + l, cadre.Y, cadre.H, h, cadre.X + l, 2 * h,
                        static_cast<float>(PremierEnt_Tab_Anal) / n, 6.0f / n, 1);
        ContexteIHM.ControleDerouleVER = 1;
    }
}

}  // namespace

void DECLENCH_ANALOGIQUE_COMPLEXE(const tRectangle& rect) {
    const int h = H();
    tTrigger_7381_1* t = Courant();
    const int lm = (rect.L - 3 * h) / 2;
    // Upper part: combination kind, and slope period or edge/level.
    const tRectangle gauche{static_cast<short>(rect.X), rect.Y, static_cast<short>(lm), static_cast<short>(6 * h),
                            static_cast<short>(h / 3), FOND_FENETRE_BANDEAU(), COULEUR_TEXTE_FENETRE_RADIO()};
    AFF_RECTANGLE(gauche, gauche.Rondeur);
    int y = rect.Y + h / 2;
    AJOUT_RADIOBOX(rect.X + h, y, Octet(&t->PlusOuEt), 0, nullptr, POS_MESS(&M_NbChoixOr), MODIF_CHOIX_TRIG_COMPLEXE);
    y += 3 * h / 2;
    AJOUT_RADIOBOX(rect.X + h, y, Octet(&t->PlusOuEt), 1, nullptr, POS_MESS(&M_NbChoixAnd), MODIF_CHOIX_TRIG_COMPLEXE);
    y += 3 * h / 2;
    if (FRONT_POSSIBLE() && !ModeEpa())
        AJOUT_RADIOBOX(rect.X + h, y, Octet(&t->PlusOuEt), 2, nullptr, POS_MESS(&M_NbChoixPente),
                       MODIF_CHOIX_TRIG_COMPLEXE);
    const bool pente = t->PlusOuEt == 2 && FRONT_POSSIBLE() && !ModeEpa();
    const int xd = rect.X + lm + h;
    if (FRONT_POSSIBLE()) {
        if (pente) {
            CoulCar = COULEUR_TEXTE_FENETRE_RADIO();
            TexteSansFond = 1;
            Texte(xd, rect.Y + h, POS_MESS(&M_Periode));
            TexteSansFond = 0;
            char p[32];
            TEXTE_PERIODE(p, sizeof p, Config.TrigDepart.PenteTemps);
            AJOUT_CHOIX_INTEGER_INCDEC(xd + 6 * h, rect.Y + h / 2, 6 * h, 3 * h / 2, p, MODIF_PENTE);
        } else {
            AJOUT_RADIOBOX(xd, rect.Y + h / 2, Octet(&t->Front_Niveau), 1, nullptr, POS_MESS(&M_Niveau),
                           APPUIE_CHANGE_CHOIX_NIV_OU_FRONT);
            AJOUT_RADIOBOX(xd + 8 * h, rect.Y + h / 2, Octet(&t->Front_Niveau), 0, nullptr, POS_MESS(&M_FrontNiveau),
                           APPUIE_CHANGE_CHOIX_NIV_OU_FRONT);
            if (FILTRE_OFFERT()) AJOUT_FILTRE_TRIGGER(xd, rect.Y + 2 * h);
        }
    }
    // Lower part: entry list, then the composing box.
    const int yb = rect.Y + 7 * h;
    // Gives the corner only; the list works out its own width and height.
    LIST_ANALOGIQUE(tRectangle{rect.X, static_cast<short>(yb), 0, 0, 0, 0, 0});
    BufferTrigger.Front_Niveau = FRONT_POSSIBLE() ? t->Front_Niveau : 1;
    // Brings an out-of-range channel back to 0 before the summary uses it.
    if (BufferTrigger.VoieTrigger >= NB_VOIE) BufferTrigger.VoieTrigger = 0;
    int somme = 0;
    for (char c : LongColonne) somme += c;
    // Uses the full width of 23 even in slope mode, so the composing box keeps its place when the
    // list gets narrower: 28 * 16 = 448 pixels from the left with h = 16.
    const int xc = rect.X + (somme + 5) * h;
    const int lc = std::max(10 * h, rect.X + rect.L - xc);
    tBuffer_Trigger b = BufferTrigger;
    // The slope combination has no single-entry summary, so its box is left blank.
    BoiteRecap(xc, yb, lc, pente ? std::string() : TEXTE_TRIGGER_SIMPLE(b));
    int yc = yb + 3 * h;
    AJOUT_BUTTON(xc, yc, 100, 3 * h / 2, POS_MESS_C(&M_ModifVoie, ModeEpa() ? 1 : 0), APPEL_VOIE_ANALOGIQUE);
    AJOUT_BUTTON(xc + 100 + h, yc, 100, 3 * h / 2, POS_MESS(&M_Ajouter), AJOUTER_VOIE_ANALOGIQUE);
    if (pente) {
        // The slope combination takes threshold 1, rising.
        BufferTrigger.NumeroTrigger = 0;
        BufferTrigger.FrontTrigEnt = 0;
        // Threshold and direction are now fixed, so the radios that would change them are not
        // added.
        return;
    }
    yc += 2 * h;
    AJOUT_RADIOBOX(xc, yc, Octet(&BufferTrigger.NumeroTrigger), 0, nullptr, POS_MESS(&M_Seuil1),
                   APPUIE_CHANGE_CHOIX_SEUIL);
    AJOUT_RADIOBOX(xc + 9 * h, yc, Octet(&BufferTrigger.NumeroTrigger), 1, nullptr, POS_MESS(&M_Seuil2),
                   APPUIE_CHANGE_CHOIX_SEUIL);
    yc += 2 * h;
    // Passes the panel's right edge, so the second direction goes under the first when the box is
    // too narrow.
    RadiosFront(xc, yc, &BufferTrigger.FrontTrigEnt, BufferTrigger.Front_Niveau == 0, rect.X + rect.L);
}

void APPEL_CHANGER_FRONT_LISt_ANALOG() {
    if (Garde()) return;
    CelluleAppuyee();
    // Selects the wording only; position 0 stays rising or above and position 1 falling or below
    // in both lists.
    const bool niveau = Courant()->Front_Niveau == 1 || !FRONT_POSSIBLE();
    static const tMessage* const niveaux[2] = {&M_Seuilplus, &M_Seuilmoins};
    static const tMessage* const fronts[2] = {&M_FrontPlus, &M_FrontMoins};
    ListeRadio(niveau ? niveaux : fronts, 2, MOD_APPEL_CHANGER_FRONT_LISt_ANALOG);
}

void MOD_APPEL_CHANGER_FRONT_LISt_ANALOG() {
    ProcFINIHM = nullptr;
    tTrigger_7381_1* t = Courant();
    // Position 0 clears the direction bit and 1 sets it. Without a choice the position is still -1
    // and the entry keeps its direction.
    if (PositionRadio == 0) ENLEVE_ONOFF(&t->FrontTrigComplexe[SeuilListe], VoieListe);
    else if (PositionRadio == 1) AJOUT_ONOFF(&t->FrontTrigComplexe[SeuilListe], VoieListe);
    Fin();
}

void APPEL_EFFACER_LIST_ANALOG() {
    if (Garde()) return;
    CelluleAppuyee();
    // Thresholds have no keypad in power mode, so the list loses its middle item and removal moves
    // from position 2 to position 1. The return function must use the same numbering.
    if (ModeEpa()) {
        static const tMessage* const textes[2] = {&M_Retour, &M_EnleveAnal};
        ListeRadio(textes, 2, MOD_APPEL_EFFACER_LIST_ANALOG);
    } else {
        static const tMessage* const textes[3] = {&M_Retour, &M_ChangerSeuil, &M_EnleveAnal};
        ListeRadio(textes, 3, MOD_APPEL_EFFACER_LIST_ANALOG);
    }
}

void MOD_APPEL_EFFACER_LIST_ANALOG() {
    ProcFINIHM = nullptr;
    const int effacer = ModeEpa() ? 1 : 2;
    if (!ModeEpa() && PositionRadio == 1) {
        // Returns without Fin(), because the redraw would take back the channel the keypad has
        // just borrowed.
        ClavierSeuil(VoieListe, SeuilListe);
        return;
    }
    if (PositionRadio == effacer) {
        EFFACE_ENTREE_COMPLEXE(Courant(), VoieListe, SeuilListe);
        // Steps back one row, as the removal may have shortened the list.
        if (PremierEnt_Tab_Anal > 0) --PremierEnt_Tab_Anal;
    }
    Fin();
}

void PAGE_LIST_TRIG_ANAL_DEROUL() {
    const int n = NB_LIGNES_COMPLEXE(*Courant());
    const int avant = PremierEnt_Tab_Anal;
    PremierEnt_Tab_Anal = static_cast<char>(DEROULE_COMPLEXE(avant, n, Resul_Deroul_Ver));
    // Redraws only when the first row has moved, and does not save: the scroll position is no part
    // of the set-up.
    if (PremierEnt_Tab_Anal != avant) RE_APPEL_DECLENCHEUR();
}

// ---- Glitches ----

void DECLENCH_IHM_GLITCH(const tRectangle& rect) {
    const int h = H();
    tTrigger_7381_1* t = Courant();
    const int x = rect.X + h;
    int y = rect.Y;
    // One channel or three-phase is a recorder-wide setting in Config; of the glitch panel's
    // settings, the record holds the channel.
    AJOUT_RADIOBOX(x, y, &Config.TriphaseGlitch, 0, nullptr, POS_MESS(&M_Glitch_UneSeuleVoie), MOD_TRIGLITCH_0);
    AJOUT_RADIOBOX(x, y + 2 * h, &Config.TriphaseGlitch, 1, nullptr, POS_MESS(&M_Glitch_Triphase), MOD_TRIGLITCH_1);
    // A channel is asked for in single-channel mode alone; the button reuses the ordinary
    // selector, which writes to the record because the kind is not complex.
    if (Config.TriphaseGlitch == 0) {
        char nom[48] = {};
        if (t->VoieTrigger < NB_VOIE) TR_NOM_VOIE(nom, t->VoieTrigger);
        AJOUT_BUTTON(x + 14 * h, y, 10 * h, 3 * h / 2, nom, APPEL_VOIE_ANALOGIQUE);
    }
    y += 4 * h;
    CoulCar = COULEUR_TEXTE_FENETRE_RADIO();
    TexteSansFond = 1;
    Texte(x, y + h / 4, POS_MESS(&M_SensibiliteGlitch));
    TexteSansFond = 0;
    char s[16];
    std::snprintf(s, sizeof s, "%d", Config.SensibiliteGlitch);
    AJOUT_CHOIX_INTEGER_INCDEC(x + LongMessX(POS_MESS(&M_SensibiliteGlitch)) + h, y, 4 * h, 3 * h / 2, s,
                               MODIF_SENSIBILITEGLICHE);
}

void MOD_TRIGLITCH_0() {
    if (Garde()) return;
    Config.TriphaseGlitch = 0;
    Fin();
}

void MOD_TRIGLITCH_1() {
    if (Garde()) return;
    Config.TriphaseGlitch = 1;
    Fin();
}

void MODIF_SENSIBILITEGLICHE() {
    if (Garde()) return;
    // The sum is made in int and limited before it goes back to a byte, so a step below zero gives
    // 2 instead of wrapping to a large value.
    Config.SensibiliteGlitch = static_cast<uint8_t>(std::clamp(Config.SensibiliteGlitch + VariableIncDec, 2, 20));
    Fin();
}

// ---- Logic pattern ----

void DECLENCH_LOGIQUE(const tRectangle& rect) {
    const int h = H();
    tTrigger_7381_1* t = Courant();
    const int n = std::clamp(static_cast<int>(cVoieLogMax), 0, 32);
    // The upper bound is at least 1, which keeps the limits in order even when there are no logic
    // lines.
    NumeroLogique = static_cast<uint8_t>(std::clamp<int>(NumeroLogique, 1, std::max(1, n)));
    const int lc = LongMessX("0");
    // One character width per line plus one blank after each group of four: 16 lines take 16 + 4 =
    // 20 widths, with a margin of one character height on each side.
    const int l = n * lc + (n / 4) * lc + 2 * h;
    const int x = rect.X + h;
    const int y = rect.Y + h;
    const tRectangle boite{static_cast<short>(x), static_cast<short>(y), static_cast<short>(l),
                           static_cast<short>(2 * h), static_cast<short>(h / 3), FOND_FENETRE_BANDEAU(),
                           COULEUR_TEXTE_FENETRE_RADIO()};
    AFF_RECTANGLE(boite, boite.Rondeur);
    int xc = x + h;
    for (int ligne = 1; ligne <= n; ++ligne) {
        const uint32_t bit = 1u << (ligne - 1);
        // The pattern sent to the FPGA carries 16 lines: lines 17-32 read 0.
        char c[2] = {'0', 0};
        if (ligne <= 16) {
            // The mask is looked at before the level, since a line set to X may still have a level
            // bit from an earlier 1.
            if ((t->TriggerLogique.Masque & bit) != 0) c[0] = 'X';
            else if ((t->TriggerLogique.TrigL & bit) != 0) c[0] = '1';
        }
        const bool choisi = ligne == NumeroLogique;
        // The selected line has its text and background colours exchanged; its background must
        // then be painted, hence TexteSansFond at 0 for that line.
        CoulCar = choisi ? FOND_FENETRE_BANDEAU() : COULEUR_TEXTE_FENETRE_RADIO();
        CoulFond = choisi ? COULEUR_TEXTE_FENETRE_RADIO() : FOND_FENETRE_BANDEAU();
        TexteSansFond = choisi ? 0 : 1;
        Texte(xc, y + h / 2, c);
        xc += lc;
        if (ligne % 4 == 0) xc += lc;
    }
    TexteSansFond = 0;
    int xb = x + l + h;
    const int cote = 2 * h;
    AJOUT_BUTTON(xb, y, cote, cote, "0", LOGIQUE_0);
    xb += 3 * h;
    AJOUT_BUTTON(xb, y, cote, cote, "1", LOGIQUE_1);
    xb += 3 * h;
    AJOUT_BUTTON(xb, y, cote, cote, "X", LOGIQUE_X);
    xb += 3 * h;
    AJOUT_BUTTON_ICONE(xb, y, cote, cote, "", "", &PNG_gogauche, MODIF_LOG_GAUCHE);
    xb += 3 * h;
    AJOUT_BUTTON_ICONE(xb, y, cote, cote, "", "", &PNG_godroite, MODIF_LOG_DROITE);
    // Name of the selected line in its logic colour.
    const int yn = y + 3 * h;
    if (n > 0) {
        char nom[32] = {};
        // The name and colour calls number the lines from 0, NumeroLogique from 1.
        TR_NOM_LOG(nom, static_cast<uint8_t>(NumeroLogique - 1));
        const int police = PoliceCourante;
        CHANGE_POLICE(police + 4);
        CoulFond = static_cast<uint32_t>(Config.CoulFondLCD);
        CoulCar = VRAI_CCOUL_LOG(static_cast<uint8_t>(NumeroLogique - 1), 1);
        Texte(x, yn, nom);
        // Puts back the font changed for the name, as the radios below are laid out for the usual
        // one.
        CHANGE_POLICE(police);
    }
    const int yr = yn + 2 * h;
    AJOUT_RADIOBOX(x, yr, &t->TrigLogiqueORAND, 0, nullptr, POS_MESS_C(&M_LOG_ANDOR, 0), MODIF_LOG_ANDOR);
    AJOUT_RADIOBOX(x + 8 * h, yr, &t->TrigLogiqueORAND, 1, nullptr, POS_MESS_C(&M_LOG_ANDOR, 1), MODIF_LOG_ANDOR);
    if (FRONT_POSSIBLE()) {
        AJOUT_RADIOBOX(x + l + h, yr, Octet(&t->Front_Niveau), 0, nullptr, POS_MESS_C(&M_FrontNiveau, 0),
                       MODIF_FrontNiveau);
        AJOUT_RADIOBOX(x + l + 9 * h, yr, Octet(&t->Front_Niveau), 1, nullptr, POS_MESS(&M_Niveau),
                       MODIF_FrontNiveau);
    }
    CoulCar = COULEUR_TEXTE_FENETRE_RADIO();
}

void INCDEC_VOIE_LOGIQUE(int step) {
    // Lines 17-32 are not carried by the pattern word: the selection stops at 16.
    const int n = std::clamp(static_cast<int>(cVoieLogMax), 1, 16);
    NumeroLogique = static_cast<uint8_t>(std::clamp(static_cast<int>(NumeroLogique) + step, 1, n));
    ContexteIHM.Auto_Repeat = 0;
}

namespace {
void LigneLogique(char state) {
    if (Garde()) return;
    ECRIRE_LIGNE_LOGIQUE(Courant(), NumeroLogique, state);
    INCDEC_VOIE_LOGIQUE(1);
    Fin();
}
}  // namespace

void LOGIQUE_0() { LigneLogique('0'); }
void LOGIQUE_1() { LigneLogique('1'); }
void LOGIQUE_X() { LigneLogique('X'); }

void MODIF_LOG_GAUCHE() {
    // No Garde() here: the selection moves but the condition does not change, so it is allowed
    // during an acquisition.
    INCDEC_VOIE_LOGIQUE(-1);
    Fin();
}

void MODIF_LOG_DROITE() {
    INCDEC_VOIE_LOGIQUE(1);
    Fin();
}

void MODIF_LOG_ANDOR() {
    if (Garde()) return;
    if (ControleAppuyer == nullptr) return;
    Courant()->TrigLogiqueORAND = ControleAppuyer->ValeurMax == 1 ? 1 : 0;
    Fin();
}

void MODIF_FrontNiveau() {
    if (Garde()) return;
    if (ControleAppuyer == nullptr || !FRONT_POSSIBLE()) return;
    // Writes the same field as the single and complex panels, so the choice carries over when the
    // kind is changed.
    Courant()->Front_Niveau = ControleAppuyer->ValeurMax == 1 ? 1 : 0;
    Fin();
}
