// Input kinds of an analogue channel: the kinds its board offers (only those the coherence
// repair keeps), the input section of the channel window, the input-kind window with each
// kind's panel and small keypads, the filter pop-up, the one-line kind summary, the "Init"
// action and the gauge zeroing window. Every change is stored in Config, saved, and the window
// redrawn in place. Main thread.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "acquisition/board_tables.h"
#include "acquisition/frequence.h"
#include "acquisition/temperature.h"
#include "acquisition/vareepr.h"
#include "ui/souris.h"
#include "app/coherence.h"
#include "core/config_store.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "core/fils.h"
#include "core/temps_base.h"
#include "core/reglages_utilisateur.h"
#include "core/varconf.h"
#include "display/graphe_page.h"
#include "display/temps_textes.h"
#include "paper/textes.h"
#include "settings/entree.h"
#include "settings/fenetre_entree.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/libelle.h"
#include "ui/liste_radio.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/pave_num.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Filled by CALCUL_TAB_TYPE_ENTREE in the order the kinds appear on screen. Entries past the
// returned count are zero filler, so loop on the count rather than looking for an end mark.
char TabTypeEntree[10] = {};
// Radio byte of the voltage and shunt modes. It joins two stored fields: 0 to 3 are the values of
// Config.Dc_Rms_DI, and 4 stands for the log sensor, which is stored in Config.TypeFonction.
// PanneauType reloads it at each draw.
char SavTypeDC_ = 0;
// Last gauge factor accepted from the keypad, as typed; the channel's own copy is the scaled
// CoeffCalibreJauge.
float ValJauge = 2.0f;
short FenTypeX = 0, FenTypeY = 0;

namespace {

int NbTypeEntree = 0;
tRectangle RectType = {};

// The cast to unsigned matters: a channel number above 127 held in a signed char would otherwise
// become a negative index into the Config arrays.
int Courante() { return static_cast<uint8_t>(Entree_Courante); }
int H() { return HauteurCarac; }

bool Thermometre(char k) { return k == cPT100 || k == cPT1000 || k == cPT200 || k == cPT500; }
bool Comptage(char k) { return k == cFrequence || k == cCompteur || k == cPWM; }

// Whether the coherence repair keeps kind k on a board of kind b in slot s.
bool Garde(char b, int s, char k) {
    // CALCUL_TAB_TYPE_ENTREE passes every candidate through here, so the window does not offer a
    // kind that the repair would undo later. A change to the repair's rules has to be matched in
    // this switch.
    switch (b) {
    case cCarteRapide:
        return !(k == cPT100 || k == cJauge || k == cPT1000 || k == cPT200 || k == cPT500);
    case cCarteLente:
        if (k == cFrequence || k == cJauge || k == cPWM || k == cCompteur) return false;
        // On a slow board Pt100 needs no condition, while the three other thermometers depend on
        // the slot's PresencePt200 entry.
        if (k == cPT1000 || k == cPT200 || k == cPT500) return PresencePt200[s] != 0;
        return true;
    case cCarteJauge:
        if (k == cFrequence || k == cCompteur || k == cPWM || k == cPT200 || k == cPT500)
            return false;
        // On a gauge board Pt100 and Pt1000 stand or fall together with Validite_PT1000; Pt200 and
        // Pt500 were already refused above.
        if (k == cPT100 || k == cPT1000) return Validite_PT1000 != 0;
        return true;
    case cCarte1000V:
        return k == cTension || k == cShunt || k == cFrequence || k == cCompteur;
    case cCarteCANLIN:
        return k == cCompteur;
    default:
        return true;
    }
}

const tMessage* MessageType(char k, char b) {
    switch (k) {
    case cShunt: return &M_TypeEnt_Courant;
    case cPT100: return &M_typeEnt_PT100;
    case cThermocouple: return &M_typeEnt_Therm;
    case cFrequence: return &M_typeEnt_Frequence;
    case cJauge: return &M_typeEnt_JAUGE;
    // The counter kind carries another label on a CAN/LIN board, which is why the board kind is
    // passed in as well.
    case cCompteur: return b == cCarteCANLIN ? &M_VOIECONVERTI : &M_typeEnt_Counter;
    case cPT1000: return &M_typeEnt_PT1000;
    case cPWM: return &M_typeEnt_PWM;
    case cPT200: return &M_typeEnt_PT200;
    case cPT500: return &M_typeEnt_PT500;
    // Voltage takes this label, and so does any kind without a case of its own, cResistance
    // included.
    default: return &M_TypeEnt_Tens;
    }
}

// A summary made of pieces in the language's set and marked UTF-8 pieces: once a UTF-8 piece
// comes, the whole text is UTF-8 behind one marker.
struct Resume {
    // Text built so far, without the marker; its encoding is told by utf8. Texte() puts the marker
    // back in front, so it appears once however many marked pieces were added.
    std::string s;
    bool utf8 = false;
    static std::string Utf8(const std::string& texte) {
        char u[cTailleCairoOutbuf];
        TEXTE_UTF_8(texte.c_str(), u, sizeof u);
        return u;
    }
    void Ajout(const char* p) {
        if (p == nullptr) return;
        // The cast is needed because plain char may be signed: 0xB6 would then read as -74 and
        // never match.
        if (static_cast<unsigned char>(p[0]) == 0xB6) {
            // What is already there is converted once, on the first marked piece. Converting it
            // again at the next marked piece would encode the accented characters twice.
            if (!utf8) s = Utf8(s);
            utf8 = true;
            s += p + 1;
        } else {
            // After the switch to UTF-8, unmarked pieces are converted as they arrive, so the
            // order of marked and unmarked pieces does not matter.
            s += utf8 ? Utf8(p) : std::string(p);
        }
    }
    std::string Texte() const { return utf8 ? "\xB6" + s : s; }
};

// Shunt text: below 0.1 ohm in milliohms; "%5.3f" with trailing zeros removed.
void TexteShunt(char* t, size_t n, float shunt) {
    // Example: 0.05 gives "50.000", trimmed to "50" and shown as 50 milliohms. 0.1 is not below
    // the limit, so it gives "0.100" and is shown as 0.1 ohm.
    const bool milli = shunt < 0.1f;
    char v[24];
    std::snprintf(v, sizeof v, "%5.3f", static_cast<double>(milli ? shunt * 1000 : shunt));
    size_t l = std::strlen(v);
    while (l > 0 && v[l - 1] == '0') v[--l] = 0;
    // Done after the zeros: the loop above stops at the decimal point, which protects the zeros of
    // the whole part. "50.000" becomes "50." and then "50", not "5".
    if (l > 0 && v[l - 1] == '.') v[--l] = 0;
    char* debut = v;
    while (*debut == ' ') ++debut;
    // The result starts with the UTF-8 marker, so it must be handed to Resume::Ajout as a piece of
    // its own and not formatted into the middle of another string.
    std::snprintf(t, n, "\xB6%s%s", debut, milli ? " m\xCE\xA9" : " \xCE\xA9");
}

void Texte(int x, int y, const char* t) { LIBELLE(x, y, t, BLACK); }

// Ends the changes to a channel's settings. The integration period is a single value for the whole
// configuration, so FIN_PERIODE_INTEGR calls SAUVE_GLOBAL alone.
void Sauver() {
    SAUVE_CONFIG_ENTREE();
    SAUVE_GLOBAL();
}

// The saved background goes back first, because AFF_FENETRE_TYPE saves the screen again before
// drawing. Without this step the second save would hold the old window instead of what lies under
// it.
void REECRIRE_FENETRE_TYPE() {
    RECUP_ECRAN_AIDE();
    AFF_FENETRE_TYPE();
}

tPNG* ImageCarte(char b, int s) {
    switch (b) {
    case cCarteLente:
        return CarteHauteImpedance[s] ? &XIconeTypeEntLenteHI_plat : &XIconeTypeEntLente_plat;
    case cCarteJauge: return &XIconeTypeEntJauge_plat;
    case cCarte1000V: return &XIconeTypeEnt1000V_plat;
    case cCarteCANLIN: return &XIconeCAN;
    default:
        return CarteHauteImpedance[s] ? &XIconeTypeEntRapideHI_plat : &XIconeTypeEntRapide_plat;
    }
}

int Slot(int c) { return CARTE_ENTREE(static_cast<uint8_t>(c)); }

}  // namespace

// ---- Kinds and filters offered ----

int CALCUL_TAB_TYPE_ENTREE(int ch) {
    // Cleared before the channel test, so that a channel that is not analogue leaves an empty
    // table and not the kinds of the channel looked at before.
    std::memset(TabTypeEntree, 0, sizeof TabTypeEntree);
    NbTypeEntree = 0;
    if (!VOIE_ANALOGIQUE(ch)) return 0;
    const char b = CARTE_VOIE(ch);
    const int s = Slot(ch);
    // Candidates before filtering. The longest case is nine, a fast board with PresencePt200 set,
    // from which Garde then takes the three Pt kinds away.
    char liste[16];
    int n = 0;
    auto present = [&](char k) { return std::find(liste, liste + n, k) != liste + n; };
    if (b == cCarteCANLIN) {
        // A converted channel has this single kind, which is why CALCUL_FENETRE_TYPE_ENTREE draws
        // no button to change it.
        liste[n++] = cCompteur;
    } else {
        liste[n++] = cTension;
        liste[n++] = cShunt;
        if (b == cCarteRapide || b == cCarte1000V) {
            liste[n++] = cFrequence;
            liste[n++] = cCompteur;
        }
        if (b == cCarteRapide) liste[n++] = cPWM;
        if (b != cCarte1000V) liste[n++] = cThermocouple;
        if (b != cCarteRapide && b != cCarte1000V) liste[n++] = cPT100;
        // Added whatever the board; Garde removes these kinds where the board cannot keep them, as
        // on the fast and 1000 V boards.
        if (PresencePt200[s] != 0) {
            liste[n++] = cPT200;
            liste[n++] = cPT500;
            liste[n++] = cPT1000;
        }
        if (b == cCarteJauge) {
            // The block above may already have listed Pt1000; a second entry would draw two radio
            // lines for the same kind.
            if (!present(cPT1000)) liste[n++] = cPT1000;
            liste[n++] = cJauge;
        }
        if (b == cCarteLente && CarteLenteCompteur == 1) liste[n++] = cCompteur;
    }
    // Example: a gauge board with PresencePt200 set and Validite_PT1000 at 0 has eight candidates
    // and keeps four: voltage, shunt, thermocouple and gauge.
    for (int i = 0; i < n && NbTypeEntree < 10; ++i)
        if (Garde(b, s, liste[i])) TabTypeEntree[NbTypeEntree++] = liste[i];
    return NbTypeEntree;
}

// Lowest filter code LISTE_FILTRES may offer besides "Without". 0 means there is no such range,
// and -1 means the channel has no filter choice at all, so the pop-up does not open.
signed char MINIMUM_FILTRE(char ch) {
    const int c = static_cast<uint8_t>(ch);
    if (!VOIE_ANALOGIQUE(c)) return -1;
    const char b = CARTE_VOIE(c);
    const char k = Config.TypeEntree[c];
    // A slow board has just the digital low-pass, code 4. In RMS mode the maximum is 3, so the
    // range 4 to 3 is empty and the list holds "Without" alone.
    if (b == cCarteLente) return Comptage(k) ? -1 : 4;
    switch (k) {
    case cTension:
    case cShunt:
        if (b == cCarteRapide || b == cCarte1000V) return 1;
        return b == cCarteJauge ? 2 : 0;
    case cThermocouple: return 3;
    case cJauge: return 2;
    case cResistance: return 0;
    default:
        return Thermometre(k) ? 3 : 1;
    }
}

// Highest filter code offered, with the same -1 as MINIMUM_FILTRE. Code 4 is the low-pass whose
// cut-off is typed by the user; a maximum of 3 therefore withholds it.
signed char MAXIMUM_FILTRE(char ch) {
    const int c = static_cast<uint8_t>(ch);
    if (!VOIE_ANALOGIQUE(c)) return -1;
    const char k = Config.TypeEntree[c];
    if (CARTE_VOIE(c) == cCarteLente && Comptage(k)) return -1;
    switch (k) {
    case cTension:
    // RMS mode (1) stops at 3, which leaves out the digital low-pass. The direct, derivative and
    // integral modes may use it.
    case cShunt: return Config.Dc_Rms_DI[c] == 1 ? 3 : 4;
    case cResistance: return 0;
    default:
        return Comptage(k) ? 3 : 4;
    }
}

// ---- Kind summary ----

void TEXTE_TYPE_VOIE(char* text, int size, int ch) {
    // Checked before the first write: with a size of 0 there is not even room for the terminator.
    // A channel that is not analogue gives an empty text.
    if (size <= 0) return;
    text[0] = 0;
    if (!VOIE_ANALOGIQUE(ch)) return;
    const char b = CARTE_VOIE(ch);
    const char k = Config.TypeEntree[ch];
    Resume r;
    char v[48];
    r.Ajout(POS_MESS(MessageType(k, b)));
    r.Ajout(" ");
    switch (k) {
    case cTension:
    case cShunt:
        // Derivative and integral exist for voltage alone. A shunt channel whose stored mode is 2
        // or 3 takes the other branch and is described by CAL_DC_RMS.
        if (Config.Dc_Rms_DI[ch] >= 2 && k == cTension) {
            r.Ajout(POS_MESS(Config.Dc_Rms_DI[ch] == 2 ? &M_Derive_New : &M_Integre_New));
            // Must come before the formatting: it prepares MessCalibreDerive and MessTempsDerive
            // for this channel, and both are shared globals.
            CAL_MESS_DERIVE(static_cast<char>(ch));
            std::snprintf(v, sizeof v, "  (%s %s)", MessCalibreDerive, MessTempsDerive);
            r.Ajout(v);
        } else {
            r.Ajout(POS_MESS(CAL_DC_RMS(static_cast<char>(ch)) == 1 ? &M_RMS : &M_Direct));
        }
        if (k == cShunt) {
            TexteShunt(v, sizeof v, Config.Shunt_New[ch]);
            r.Ajout(" (");
            r.Ajout(POS_MESS(&M_Shunt));
            r.Ajout(" ");
            r.Ajout(v);
            r.Ajout(")");
        }
        break;
    case cJauge:
        std::snprintf(v, sizeof v, " ( %s ) ", POS_MESS_C(&M_DemiPontJauge, Config.DemiPontJauge[ch] ? 1 : 0));
        r.Ajout(v);
        r.Ajout(POS_MESS(&M_Excitation));
        r.Ajout(Config.ExcitationJauge[ch] ? "5V " : "2V ");
        r.Ajout(POS_MESS(&M_CoeffJauge));
        // The field holds the gauge factor in thousandths, less 2000: a stored 0 reads 2.000 and a
        // stored 150 reads 2.150. VAL_COEFF_JAUGE applies the inverse.
        std::snprintf(v, sizeof v, "%4.3f", (Config.CoeffCalibreJauge[ch] + 2000) / 1000.0);
        r.Ajout(v);
        break;
    case cThermocouple:
        // The clamp keeps an out-of-range stored value inside the nine thermocouple labels, the
        // same nine that PanneauType offers.
        r.Ajout(POS_MESS_N(&M_Therm, std::clamp<int>(Config.Thermocouple[ch], 0, 8)));
        r.Ajout(" ");
        r.Ajout(POS_MESS_C(&M_Compense, Config.Compense[ch] ? 1 : 0));
        break;
    case cFrequence:
    case cCompteur:
    case cPWM:
        // A converted CAN/LIN channel is of the counter kind but has no trigger level to show.
        // Elsewhere the level is stored in tenths of a volt: 25 reads 2.500 V.
        if (b != cCarteCANLIN) {
            std::snprintf(v, sizeof v, "(%s%5.3f V )", POS_MESS(&M_TriggerImpul),
                          Config.TrigCompteur[ch] / 10.0);
            r.Ajout(v);
        }
        break;
    default:
        // cResistance also reaches this branch and adds nothing after its label.
        if (Thermometre(k)) {
            r.Ajout(POS_MESS_C(&M_PT100, std::clamp<int>(Config.PT100_123[ch], 0, 2)));
            // The resistance counts for wiring 0 alone and is stored in hundredths of an ohm: 1250
            // reads 12.500. The ohm sign is added as a separate marked piece, which turns the
            // whole summary into UTF-8.
            if (Config.PT100_123[ch] == 0) {
                std::snprintf(v, sizeof v, " (%s %5.3f", POS_MESS(&M_ResPT100),
                              Config.ResisPT100_New[ch] / 100.0);
                r.Ajout(v);
                r.Ajout("\xB6 \xCE\xA9)");
            }
        }
        break;
    }
    const std::string t = r.Texte();
    Strncpy(text, t.c_str(), static_cast<size_t>(size));
}

void AFFICH_TYPE_VOIE(char ch) {
    char t[160];
    TEXTE_TYPE_VOIE(t, sizeof t, static_cast<uint8_t>(ch));
    // TexteSansFond is global drawing state, so it is put back as found; the caller in the channel
    // window has set it for its own texts too.
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    ECR_TEXTE(t);
    TexteSansFond = sav;
}

// ---- Input section of the channel window ----

void CALCUL_FENETRE_TYPE_ENTREE() {
    const int c = Courante();
    if (!VOIE_ANALOGIQUE(c)) return;
    const char b = CARTE_VOIE(c);
    // A board of this kind has its own section, so none of the picture, summary or buttons below
    // is drawn.
    if (b == cCarteFictive) {
        FENETRE_TYPE_FICTIVE();
        return;
    }
    const int h = H();
    const int x = RectFenetreEntree.X + h, y = YSectionEntree;
    tPNG* image = ImageCarte(b, Slot(c));
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y);
    AFF_PNG_ZOOM(image, 4 * h, 4 * h, 1);
    // The picture is four text heights wide; the fifth is the gap before the text and the button
    // row.
    const int xt = x + 5 * h;
    CurseurX = static_cast<short>(xt);
    CurseurY = static_cast<short>(y);
    CoulCar = BLACK;
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    ECR_TEXTE(POS_MESS(&M_TypeEntreeTitre));
    ECR_TEXTE(" ");
    // The log sensor is a function laid over the voltage kind, so its name replaces the whole kind
    // summary.
    if (Config.TypeFonction[c] == cACapteurLog) ECR_TEXTE(POS_MESS(&M_CapteurLog));
    else AFFICH_TYPE_VOIE(static_cast<char>(c));
    TexteSansFond = sav;
    const int yb = y + 3 * h / 2;
    // Running left edge of the button row. Each item moves it on by its own width plus one text
    // height, so an item that is not drawn leaves no hole.
    int xb = xt;
    if (b != cCarteCANLIN) {
        AJOUT_BUTTON(xb, yb, 7 * h, 2 * h, POS_MESS(&M_Modif), FENETRE_TYPE);
        xb += 8 * h;
    }
    const char k = Config.TypeEntree[c];
    const char mode = Config.Dc_Rms_DI[c];
    // In integral mode the sensor button gives way to "Init" and its reset box. The test on the
    // kind is needed because Dc_Rms_DI may still hold 3 on a channel that is no longer a voltage.
    const bool integre = k == cTension && mode == 3;
    if (k == cFrequence) {
        AJOUT_BUTTON(xb, yb, 6 * h, 2 * h, POS_MESS(&M_RPM), FENETRE_TR_MIN);
        xb += 7 * h;
    }
    if (k == cShunt || k == cThermocouple || Thermometre(k) || k == cResistance ||
        (k == cTension && !integre)) {
        AJOUT_BUTTON_ICONE(xb, yb, 8 * h, 2 * h, POS_MESS(&M_Choix_Capteur),
                           POS_MESS(&M_Choix_Capteur1), nullptr, FENETRE_CAPTEUR);
        xb += 9 * h;
    }
    if (k == cJauge || k == cCompteur || integre) {
        // One button for three actions: INIT_JAUGE_OU_INTEGRE picks counter reset, gauge zeroing
        // or integral reset from the channel's kind.
        AJOUT_BUTTON(xb, yb, 5 * h, 2 * h, POS_MESS(&M_InitOK), INIT_JAUGE_OU_INTEGRE);
        xb += 6 * h;
        if (k == cCompteur || integre) {
            // The box's label and the two lines under it, one text height apart from the label
            // as the box places it (centred on its picture), the three centred on the button row.
            AJOUT_CHECKBOX(xb, yb - h / 2, &Config.RAZ_Integration, 1, nullptr,
                           POS_MESS(&M_init_integer), MOD_RAZ_INTEGRATION);
            // The two extra lines are placed from the box just added, the last in the table. The
            // test keeps an empty table from being read at index -1.
            if (TAB_CONTROLE.CompteurControle > 0) {
                const tRectangle& boite = TAB_CONTROLE.Controle[TAB_CONTROLE.CompteurControle - 1].Rect;
                const int xl = boite.X + Largueurcheckbox, yl = boite.Y + (boite.H - h) / 2;
                Texte(xl, yl + h, POS_MESS(&M_init_integer_0));
                Texte(xl, yl + 2 * h, POS_MESS(&M_init_integer_1));
            }
            xb += 10 * h;
        }
    }
    // Offered for frequency and for RMS, but the setting is one flag for the whole configuration:
    // ticking it here changes it for the other channels as well.
    if (k == cFrequence || ((k == cTension || k == cShunt) && mode == 1)) {
        AJOUT_CHECKBOX(xb, yb, &Config.InterpolationFreq_RMS, 1, nullptr,
                       POS_MESS(&M_Interpolation), CHANGE_INTERPOLATION);
        xb += 10 * h;
    }
    char filtre[32];
    // An empty text means there is no filter to show, and then neither label nor button is drawn.
    RECUP_FILTRE(filtre, static_cast<char>(c));
    if (filtre[0] != 0) {
        // At the right of the button row, its label before it: the kind summary above keeps the
        // window's width (the gauge's ran into a label placed on its line).
        const int xf = RectFenetreEntree.X + RectFenetreEntree.L - 11 * h;
        const char* libelle = POS_MESS(&M_Filtre);
        // The label is placed backwards from the button by its measured width, ending half a text
        // height before it, so a longer translation grows to the left and not under the button.
        Texte(xf - h / 2 - LongMessX(libelle), yb + h / 2, libelle);
        AJOUT_BUTTON(xf, yb, 10 * h, 2 * h, filtre, FENETRE_FILTRAGE);
    }
}

// ---- Init: counter, gauge zero, integral ----

namespace {

// Cancel: removes the window, lets cyclic drawing resume and rebuilds the channel window, whose
// controls INIT_CAPTEUR_JAUGE had replaced in TAB_CONTROLE.
void RetourJauge() {
    RECUP_ECRAN_AIDE();
    Blocage_Fenetre_Cyclique = 0;
    FENETRE_ENTREE();
}

// The message comes last because FENETRE_ENTREE redraws the channel window and would otherwise
// paint over it.
void FinJauge(bool reussi) {
    RECUP_ECRAN_AIDE();
    Blocage_Fenetre_Cyclique = 0;
    FENETRE_ENTREE();
    TabMessage = reussi ? &Tab_RazJauge : &Tab_RelanceRazJauge;
    VRAI_AFF_MESSAGE(1);
}

// The zeroing is an argument, so it runs to its end before FinJauge removes the window and reports
// the result.
void JaugeUne() { FinJauge(APPEL_INIT_JAUGE_une()); }
void JaugeToutes() { FinJauge(APPEL_INIT_JAUGE_toutes()); }

}  // namespace

void INIT_CAPTEUR_JAUGE() {
    if (TST_ACQ_ENTREE() != 0) return;
    // Stays set while the window is up; RetourJauge and FinJauge, the ends of its three buttons,
    // clear it.
    Blocage_Fenetre_Cyclique = 1;
    const int h = H();
    tRectangle r;
    INIT_RECTANGLE_IHM_MESSAGE(&r);
    r.L = static_cast<short>(34 * h);
    r.H = static_cast<short>(8 * h);
    r.X = static_cast<short>(RectFenetreEntree.X + (RectFenetreEntree.L - r.L) / 2);
    r.Y = static_cast<short>(RectFenetreEntree.Y + (RectFenetreEntree.H - r.H) / 2);
    // Empties the shared control table, so that the buttons of the channel window underneath no
    // longer answer.
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    CHANGE_CAIRO(cCairo_0);
    // The background is saved before the frame is drawn; RECUP_ECRAN_AIDE puts it back when a
    // button closes the window.
    SAUVER_ECRAN_AIDE(r);
    FENETRE_AVEC_BANDEAU(r, 1);
    Texte(r.X + h, r.Y + h / 4, POS_MESS(&M_InitJaugeTitre));
    // The row spans the 34 text heights of the window: buttons at 1, 12 and 26, the last one
    // ending at 33, which leaves equal margins on both sides.
    const int y = r.Y + r.H - 3 * h;
    AJOUT_BUTTON(r.X + h, y, 10 * h, 2 * h, POS_MESS(&M_VoieCourante), JaugeUne);
    AJOUT_BUTTON(r.X + 12 * h, y, 12 * h, 2 * h, POS_MESS(&M_ToutesVoiesValides), JaugeToutes);
    AJOUT_BUTTON(r.X + 26 * h, y, 7 * h, 2 * h, POS_MESS(&M_Annuler), RetourJauge);
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    Presentateur.Flush();
}

void INIT_JAUGE_OU_INTEGRE() {
    const int c = Courante();
    if (!VOIE_ANALOGIQUE(c)) return;
    switch (Config.TypeEntree[c]) {
    case cCompteur: RESET_COMPTEUR_IMPULS(); break;
    // Returns without the redraw below, since the zeroing window is now on screen and
    // FENETRE_ENTREE would draw over it. Its buttons do that redraw later.
    case cJauge: INIT_CAPTEUR_JAUGE(); return;
    default: RESET_INTEGRALE(); break;
    }
    FENETRE_ENTREE();
}

// ---- Input-kind window ----

namespace {

// A stored radio value: the pressed control's byte takes its value.
bool Choisir() {
    // Writes straight into the byte the control was built with, usually a Config field of the
    // current channel. On false nothing was changed and the caller must neither save nor redraw.
    if (ControleAppuyer == nullptr || ControleAppuyer->Data == nullptr) return false;
    if (TST_ACQ_ENTREE() != 0) return false;
    *ControleAppuyer->Data = static_cast<char>(ControleAppuyer->ValeurMax);
    return true;
}

void MODIF_TYPE_ENTREE() {
    const int c = Courante();
    if (ControleAppuyer == nullptr || !VOIE_ANALOGIQUE(c) || TST_ACQ_ENTREE() != 0) return;
    const char nouveau = static_cast<char>(ControleAppuyer->ValeurMax);
    // Read before TYPE_ENTREE replaces it, since leaving a thermometer kind matters as much as
    // entering one.
    const char ancien = Config.TypeEntree[c];
    // Unit 3 is the ohm display of thermometers. Changing to or from such a kind with that unit
    // changes what the channel's values mean, so changeohm is raised.
    if ((Thermometre(ancien) || Thermometre(nouveau)) && Config.TypeTemperature[c] == 3)
        changeohm = 1;
    // The kind goes through TYPE_ENTREE rather than Choisir, which would store the byte and
    // nothing else.
    TYPE_ENTREE(c, nouveau);
    // The log sensor is offered for the voltage kind alone; kept on another kind, it would still
    // hide the real kind in the channel window's summary.
    if (nouveau != cTension && Config.TypeFonction[c] == cACapteurLog)
        Config.TypeFonction[c] = cSansFonction;
    MODIF_ENTREE();
    Sauver();
    REECRIRE_FENETRE_TYPE();
}

void MODIF_TYPE_DC_AC() {
    const int c = Courante();
    if (ControleAppuyer == nullptr || !VOIE_ANALOGIQUE(c) || TST_ACQ_ENTREE() != 0) return;
    const int entree = ControleAppuyer->ValeurMax;
    // 4 is the log sensor line of the panel and not a Dc_Rms_DI value, so it goes to TypeFonction
    // and the stored mode is left as it was.
    if (entree == 4) {
        Config.TypeFonction[c] = cACapteurLog;
        COHER_CAPTEUR_LOGA(static_cast<uint8_t>(c));
    } else {
        // Removes the log sensor and no other function: a channel using a different one keeps it
        // when its mode changes.
        if (Config.TypeFonction[c] == cACapteurLog) Config.TypeFonction[c] = cSansFonction;
        Config.Dc_Rms_DI[c] = static_cast<char>(entree);
    }
    MODIF_ENTREE();
    Sauver();
    REECRIRE_FENETRE_TYPE();
}

void MODIF_UNIT_TEMP() {
    const int c = Courante();
    if (!VOIE_ANALOGIQUE(c)) return;
    // Taken before Choisir, which overwrites this very field. Going from unit 0 to 3 or from 3 to
    // 1 raises changeohm; going from 0 to 1 does not.
    const char ancien = Config.TypeTemperature[c];
    if (!Choisir()) return;
    if (ancien == 3 || Config.TypeTemperature[c] == 3) changeohm = 1;
    MODIF_ENTREE();
    Sauver();
    REECRIRE_FENETRE_TYPE();
}

void MODIF_TYPE_THERMO() {
    if (!Choisir()) return;
    MODIF_ENTREE();
    Sauver();
    REECRIRE_FENETRE_TYPE();
}

// Wiring, compensation, bridge and excitation: applied on exit.
void MODIF_SANS_CALCUL() {
    if (!Choisir()) return;
    Sauver();
    REECRIRE_FENETRE_TYPE();
}

// ---- Small keypads of the kinds' values ----

void RETOUR_APPEL_SEUIL_FREQ();

// Shared opening of the four value keypads. The kind window is taken off the screen first; the
// confirmation routine then ends in RETOUR_APPEL_SEUIL_FREQ, which brings it back.
void ClavierValeur(int chiffres, const char* touche, void (*confirmation)()) {
    if (TST_ACQ_ENTREE() != 0) return;
    RECUP_ECRAN_AIDE();
    MaxDigit = chiffres;
    Fonc_Annule = NUM_Annul;
    CLAVIER_TOUCHE_UNITE(touche, confirmation);
}

// The typed value as the parser reads it: 0 for a text without a number.
double ValeurTapee() {
    // Callers see 0 for an entry without a number. The shunt and the gauge factor refuse 0 and
    // keep their old value, while the resistance and the trigger level store it.
    double v = 0;
    return LIRE_RESUL_NUM(&v) ? v : 0.0;
}

// The typed value scaled into a 16-bit field, or false when it does not fit there (refused:
// the field keeps its value rather than a different one the user did not type).
bool Echelle16(double v, double echelle, double decalage, long mini, long maxi, long* r) {
    // Example for the gauge factor: 2.15 x 1000 - 2000 = 150.
    const double e = v * echelle + decalage;
    // Written as a negated test so that a NaN is refused too. The half units let through what
    // rounds into the range: 655.35 ohms gives 65535, while 655.36 gives 65536 and is refused. A
    // value exactly half a unit below the minimum rounds away from zero, and the clamp brings it
    // back.
    if (!(e >= mini - 0.5 && e < maxi + 0.5)) return false;
    *r = std::clamp(std::lround(e), mini, maxi);
    return true;
}

void VAL_SHUNT() {
    const int c = Courante();
    const float v = static_cast<float>(ValeurTapee());
    // A zero shunt would show the current channel's volts as amperes: the old shunt stays.
    if (VOIE_ANALOGIQUE(c) && v != 0.0f) Config.Shunt_New[c] = v;
    RETOUR_APPEL_SEUIL_FREQ();
}

void VAL_RESIS_PT100() {
    const int c = Courante();
    // Hundredths of an ohm in an unsigned 16-bit field, so the range is 0 to 655.35.
    long r = 0;
    if (VOIE_ANALOGIQUE(c) && Echelle16(ValeurTapee(), 100, 0, 0, 65535, &r))
        Config.ResisPT100_New[c] = static_cast<uint16_t>(r);
    RETOUR_APPEL_SEUIL_FREQ();
}

void VAL_TRIG_COMPTEUR() {
    const int c = Courante();
    // Tenths of a volt in a signed field: 2.57 V gives 25.7, is stored as 26 and reads back as
    // 2.600 V.
    long r = 0;
    if (VOIE_ANALOGIQUE(c) && Echelle16(ValeurTapee(), 10, 0, -32768, 32767, &r))
        Config.TrigCompteur[c] = static_cast<int16_t>(r);
    RETOUR_APPEL_SEUIL_FREQ();
}

void VAL_COEFF_JAUGE() {
    const int c = Courante();
    const double v = ValeurTapee();
    long r = 0;
    // A zero gauge factor (or one rounding to 0) would divide the gauge's strain by zero: the
    // old factor stays.
    if (VOIE_ANALOGIQUE(c) && Echelle16(v, 1000, -2000, -32768, 32767, &r) && r != -2000) {
        // Set inside the test, so a refused entry leaves both the typed copy and the stored factor
        // as they were.
        ValJauge = static_cast<float>(v);
        Config.CoeffCalibreJauge[c] = static_cast<int16_t>(r);
    }
    RETOUR_APPEL_SEUIL_FREQ();
}

void APPEL_SHUNT() { ClavierValeur(5, "\xB6\xCE\xA9", VAL_SHUNT); }
void APPEL_RESIS_PT100() { ClavierValeur(4, "\xB6\xCE\xA9", VAL_RESIS_PT100); }
void APPEL_TRIG_COMPTEUR() { ClavierValeur(4, "V", VAL_TRIG_COMPTEUR); }
// The factor has no unit, so the confirming key carries the "valid" text where the other keypads
// show ohms or volts.
void APPEL_COEFF_JAUGE() { ClavierValeur(4, POS_MESS(&M_Valid), VAL_COEFF_JAUGE); }

// Reopens the kind window only if the channel window is the one in force; otherwise it would be
// drawn over another screen.
void REFAIRE_FENETRE_TYPE() {
    if (ContexteIHM.TypeIHM != cIHMEntree_New) return;
    AFF_FENETRE_TYPE();
}

// Reached whether the value was stored or refused. The order counts: keypad off, channel window
// brought up to date, then the kind window drawn on top with the new value.
void RETOUR_APPEL_SEUIL_FREQ() {
    RECUP_ECRAN_AIDE();
    SORTIE_CHANGE_VALEUR_ENTREE();
    REFAIRE_FENETRE_TYPE();
}

// ---- Derivative range and period lists ----

void FIN_CALIBRE_DERIVE() {
    // Disarmed first, so that this routine does not stay attached to the next list that is opened.
    ProcFINIHM = nullptr;
    const int c = Courante();
    // A position outside the 18 rows changes nothing, but the windows are still rebuilt below.
    if (PositionRadio >= 0 && PositionRadio < 18 && VOIE_ANALOGIQUE(c) && TST_ACQ_ENTREE() == 0) {
        // Ranges are stored from 1 while rows count from 0: the first row stores 1 and the last
        // stores 18.
        Config.CalibreDerive[c] = static_cast<char>(PositionRadio + 1);
        MODIF_ENTREE();
        Sauver();
    }
    Blocage_Fenetre_Cyclique = 0;
    FENETRE_ENTREE();
    REFAIRE_FENETRE_TYPE();
}

void APPEL_CALIBRE_DERIVE() {
    if (TST_ACQ_ENTREE() != 0) return;
    RECUP_ECRAN_AIDE();
    INIT_CONTROLE_RADIO();
    // Row k shows text k + 2 of the table, so the 18 rows use texts 2 to 19.
    for (int k = 0; k < 18; ++k)
        std::snprintf(Mess_Radio + k * cLongItemRadio, cLongItemRadio, "\xB1%s",
                      POS_MESS_N(&M_MesTensElec1, k + 2));
    NombreRadio = 18;
    // Inverse of the + 1 made on storing. A stored value outside 1 to 18 selects the nearest row
    // instead of none.
    PositionRadio = std::clamp(Config.CalibreDerive[Courante()] - 1, 0, 17);
    ProcFINIHM = FIN_CALIBRE_DERIVE;
    AJOUTER_CONTROLE_RADIO();
}

// The integration periods offered: 200 us to 10 min.
constexpr int cNbPeriodesIntegr = NombreDeCodes(c200usec, c10min);

void FIN_PERIODE_INTEGR() {
    ProcFINIHM = nullptr;
    // No write to a channel field here: the period is common to the configuration, so the
    // derivative and integral calculation is restarted with RESET_DERIVE_INTEGRALE in place of
    // MODIF_ENTREE.
    if (PositionRadio >= 0 && PositionRadio < cNbPeriodesIntegr && TST_ACQ_ENTREE() == 0) {
        Config.TempsIntegrationDerive = CodeDeListe(c200usec, PositionRadio);
        RESET_DERIVE_INTEGRALE();
        SAUVE_GLOBAL();
    }
    Blocage_Fenetre_Cyclique = 0;
    FENETRE_ENTREE();
    // APPEL_CHOIX_PERIODE_INTEGR can be called from outside this window, so the kind window is
    // brought back only for an analogue channel.
    if (VOIE_ANALOGIQUE(Courante())) REFAIRE_FENETRE_TYPE();
}

}  // namespace

void APPEL_CHOIX_PERIODE_INTEGR() {
    if (TST_ACQ_ENTREE() != 0) return;
    RECUP_ECRAN_AIDE();
    INIT_CONTROLE_RADIO();
    // Row k is labelled from the same CodeDeListe(c200usec, k) that FIN_PERIODE_INTEGR stores. The
    // two must keep the same first code, or the period stored would differ from the one shown.
    for (int k = 0; k < cNbPeriodesIntegr; ++k) {
        char d[32];
        CALCUL_VRAI_TEMPS(d, CalculTempsBaseDeTemps(CodeDeListe(c200usec, k)));
        Strncpy(Mess_Radio + k * cLongItemRadio, d, cLongItemRadio);
    }
    NombreRadio = cNbPeriodesIntegr;
    // A stored period outside the offered list is shown as its nearest end.
    PositionRadio = std::clamp<int>(IndexDansListe(Config.TempsIntegrationDerive, c200usec), 0, cNbPeriodesIntegr - 1);
    ProcFINIHM = FIN_PERIODE_INTEGR;
    AJOUTER_CONTROLE_RADIO();
}

namespace {

// One radio line of the panel; returns the next line's top.
int Radio(int x, int y, char* data, int valeur, const char* texte, void (*action)()) {
    // The returned top lets callers stack lines without counting them, so a skipped line leaves no
    // gap.
    AJOUT_RADIOBOX(x, y, data, static_cast<char>(valeur), nullptr, texte, action);
    return y + 3 * H() / 2;
}

void PanneauType(int x, int y) {
    const int c = Courante();
    const int h = H();
    const char k = Config.TypeEntree[c];
    char v[48];
    switch (k) {
    case cTension:
    case cShunt: {
        // The log sensor wins over the stored mode, because Dc_Rms_DI keeps its earlier value
        // while that function is active.
        SavTypeDC_ = Config.TypeFonction[c] == cACapteurLog ? 4 : Config.Dc_Rms_DI[c];
        const tMessage* modes[5] = {&M_Direct, &M_RMS, &M_Derive_New, &M_Integre_New,
                                    &M_CapteurLog};
        // A shunt is offered the first two modes, direct and RMS; a voltage gets all five.
        const int n = k == cTension ? 5 : 2;
        int yl = y;
        for (int i = 0; i < n; ++i) yl = Radio(x, yl, &SavTypeDC_, i, POS_MESS(modes[i]), MODIF_TYPE_DC_AC);
        // Tested on the joined value, so the range and period buttons disappear when the log
        // sensor covers a stored mode of 2 or 3.
        if (k == cTension && (SavTypeDC_ == 2 || SavTypeDC_ == 3)) {
            CAL_MESS_DERIVE(static_cast<char>(c));
            Texte(x, yl + h / 2, POS_MESS(&M_Calibre_Derive));
            AJOUT_BUTTON(x + 10 * h, yl, 7 * h, 3 * h / 2, MessCalibreDerive, APPEL_CALIBRE_DERIVE);
            yl += 2 * h;
            Texte(x, yl + h / 2, POS_MESS(&M_TempsIntegration));
            AJOUT_BUTTON(x + 10 * h, yl, 7 * h, 3 * h / 2, MessTempsDerive, APPEL_CHOIX_PERIODE_INTEGR);
        }
        if (k == cShunt) {
            Texte(x, yl + h / 2, POS_MESS(&M_Shunt));
            TexteShunt(v, sizeof v, Config.Shunt_New[c]);
            AJOUT_BUTTON(x + 6 * h, yl, 8 * h, 3 * h / 2, v, APPEL_SHUNT);
        }
        break;
    }
    case cThermocouple: {
        int yl = y;
        for (int i = 0; i < 9; ++i) {
            // Nine types in two columns: 0 to 4 on the left, 5 to 8 on the right, so type 5 starts
            // the second column on the first line.
            const int col = i < 5 ? 0 : 1;
            const int ligne = i < 5 ? i : i - 5;
            AJOUT_RADIOBOX(x + col * 4 * h, y + ligne * 3 * h / 2, &Config.Thermocouple[c], static_cast<char>(i),
                           CHECK_TYPE_THERMO, POS_MESS_N(&M_Therm, i), MODIF_TYPE_THERMO);
        }
        const int x2 = x + 9 * h;
        yl = y;
        for (int i = 0; i < 2; ++i)
            yl = Radio(x2, yl, &Config.Compense[c], i, POS_MESS_C(&M_Compense, i), MODIF_SANS_CALCUL);
        yl += h / 2;
        for (int i = 0; i < 3; ++i)
            yl = Radio(x2, yl, &Config.TypeTemperature[c], i, POS_MESS_C(&M_TypeThermo, i), MODIF_UNIT_TEMP);
        break;
    }
    case cFrequence:
    case cCompteur:
    case cPWM:
        Texte(x, y + h / 2, POS_MESS(&M_TriggerImpul));
        std::snprintf(v, sizeof v, "%5.3f V", Config.TrigCompteur[c] / 10.0);
        AJOUT_BUTTON(x + 8 * h, y, 8 * h, 3 * h / 2, v, APPEL_TRIG_COMPTEUR);
        break;
    case cJauge: {
        int yl = y;
        for (int i = 0; i < 2; ++i)
            yl = Radio(x, yl, &Config.DemiPontJauge[c], i, POS_MESS_C(&M_DemiPontJauge, i), MODIF_SANS_CALCUL);
        Texte(x, yl + h / 2, POS_MESS(&M_Excitation));
        yl += 2 * h;
        // 0 is 2 V and 1 is 5 V, the same coding TEXTE_TYPE_VOIE uses for its summary.
        yl = Radio(x, yl, &Config.ExcitationJauge[c], 0, "2V", MODIF_SANS_CALCUL);
        yl = Radio(x, yl, &Config.ExcitationJauge[c], 1, "5V", MODIF_SANS_CALCUL);
        Texte(x, yl + h / 2, POS_MESS(&M_CoeffJauge));
        std::snprintf(v, sizeof v, "%4.3f", (Config.CoeffCalibreJauge[c] + 2000) / 1000.0);
        AJOUT_BUTTON(x + 10 * h, yl, 7 * h, 3 * h / 2, v, APPEL_COEFF_JAUGE);
        break;
    }
    // Needs its own empty case; without it this kind would get the thermometer panel below.
    case cResistance:
        break;
    default: {   // resistance thermometers
        int yl = y;
        const bool jauge = CARTE_VOIE(c) == cCarteJauge;
        for (int i = 0; i < 3; ++i) {
            // Gauge boards are not offered wiring 1. The loop skips it and keeps the stored
            // numbering, so wiring 2 still stores 2.
            if (i == 1 && jauge) continue;
            yl = Radio(x, yl, &Config.PT100_123[c], i, POS_MESS_C(&M_PT100, i), MODIF_SANS_CALCUL);
        }
        const int x2 = x + 9 * h;
        int yu = y;
        for (int i = 0; i < 3; ++i)
            yu = Radio(x2, yu, &Config.TypeTemperature[c], i, POS_MESS_C(&M_TypeThermo, i), MODIF_UNIT_TEMP);
        // The ohm display is an extra unit, numbered 3 after the three temperature units, and
        // appears only when Thermo_resis is 1.
        if (Thermo_resis == 1) Radio(x2, yu, &Config.TypeTemperature[c], 3, POS_MESS(&M_Ohm), MODIF_UNIT_TEMP);
        if (Config.PT100_123[c] == 0) {
            Texte(x, yl + h / 2, POS_MESS(&M_ResPT100));
            std::snprintf(v, sizeof v, "\xB6%5.3f \xCE\xA9", Config.ResisPT100_New[c] / 100.0);
            AJOUT_BUTTON(x + 3 * h, yl, 8 * h, 3 * h / 2, v, APPEL_RESIS_PT100);
        }
        break;
    }
    }
}

}  // namespace

// Entry from the button. The mouse position is noted here and not in AFF_FENETRE_TYPE, so later
// redraws keep the position of the original click.
void FENETRE_TYPE() {
    if (TST_ACQ_ENTREE() != 0) return;
    FenTypeX = PositionSourisX;
    FenTypeY = PositionSourisY;
    AFF_FENETRE_TYPE();
}

void AFF_FENETRE_TYPE() {
    const int c = Courante();
    if (!VOIE_ANALOGIQUE(c)) return;
    Blocage_Fenetre_Cyclique = 1;
    const int h = H();
    INIT_RECTANGLE_IHM_MESSAGE(&RectType);
    RectType.L = static_cast<short>(32 * h);
    RectType.H = static_cast<short>(20 * h);
    // Computed from the channel window each time, so a redraw lands on the same place as the
    // window it replaces.
    RectType.X = static_cast<short>(RectFenetreEntree.X + (RectFenetreEntree.L - RectType.L) / 2);
    RectType.Y = static_cast<short>(RectFenetreEntree.Y + (RectFenetreEntree.H - RectType.H) / 2);
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    CHANGE_CAIRO(cCairo_0);
    CHANGE_POLICE(cPoliceNormale);
    // Must precede the first drawing, as the saved area is what every later RECUP_ECRAN_AIDE
    // restores.
    SAUVER_ECRAN_AIDE(RectType);
    FENETRE_AVEC_BANDEAU(RectType, 1);
    char titre[16];
    Mess_Voie(titre, static_cast<char>(c));
    Texte(RectType.X + h, RectType.Y + h / 4, titre);
    AJOUT_BUTTON(RectType.X + RectType.L - 5 * h - 20, RectType.Y + RectType.H - 3 * h / 2 - 20,
                 5 * h, 3 * h / 2, POS_MESS(&M_Retour), SORTIE_CHANGE_VALEUR_ENTREE);
    const int n = CALCUL_TAB_TYPE_ENTREE(c);
    const char b = CARTE_VOIE(c);
    int y = RectType.Y + 5 * h / 2;
    // Ten lines of one and a half text heights, the table's capacity, would end at 17.5, inside
    // the window's height of 20.
    for (int i = 0; i < n; ++i) {
        AJOUT_RADIOBOX(RectType.X + h, y, &Config.TypeEntree[c], TabTypeEntree[i], CHECK_TYPEENTREE,
                       POS_MESS(MessageType(TabTypeEntree[i], b)), MODIF_TYPE_ENTREE);
        y += 3 * h / 2;
    }
    PanneauType(RectType.X + 11 * h, RectType.Y + 5 * h / 2);
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    Presentateur.Flush();
}

// ---- Filter pop-up ----

namespace {

// Chosen outside the real filter codes 0 to 4, so it cannot be mistaken for one; it is never
// stored in Config.TabFiltre.
constexpr int cEntreeCoupure = 100;   // list item of the digital cut-off keypad
// Code behind each row of the pop-up, filled by FENETRE_FILTRAGE and read back by FIN_FILTRAGE and
// CHECK_FILTRE. The longest list has six entries.
int FiltresListe[8];

void VAL_FILTRE_NUM() {
    const int c = Courante();
    double v = 0;
    // Reads the number directly instead of through ValeurTapee: an entry without a number must
    // leave the filter alone, not set a cut-off of 0.
    if (VOIE_ANALOGIQUE(c) && LIRE_RESUL_NUM(&v)) {
        Config.FiltrePasseBAS[c] = static_cast<float>(v);
        Config.TabFiltre[c] = 4;
        // Runs after both the cut-off and the filter code are stored, since it checks them for
        // this channel.
        COHER_FILTRAGE_PASSE_BAS(static_cast<uint8_t>(c));
    }
    RECUP_ECRAN_AIDE();
    SORTIE_CHANGE_VALEUR_ENTREE();
}

void APPEL_FILTRE_NUMERIQUE() {
    RECUP_ECRAN_AIDE();
    MaxDigit = 4;
    Fonc_Annule = NUM_Annul;
    CLAVIER_TOUCHE_UNITE("Hz", VAL_FILTRE_NUM);
}

void FIN_FILTRAGE() {
    ProcFINIHM = nullptr;
    const int c = Courante();
    const int i = PositionRadio;
    // No row chosen, or a channel without analogue input: the filter stays as it is and the normal
    // exit rebuilds the window.
    if (i < 0 || i >= NombreRadio || !VOIE_ANALOGIQUE(c)) {
        SORTIE_CHANGE_VALEUR_ENTREE();
        return;
    }
    const int code = FiltresListe[i];
    // Code 4 is not stored yet: VAL_FILTRE_NUM sets it together with the cut-off, so cancelling
    // the keypad keeps the previous filter.
    if (code == 4 || code == cEntreeCoupure) {
        APPEL_FILTRE_NUMERIQUE();
        return;
    }
    Config.TabFiltre[c] = static_cast<char>(code);
    Sauver();
    SORTIE_CHANGE_VALEUR_ENTREE();
}

}  // namespace

char CHECK_TYPEENTREE(tControle* k) {
    return k != nullptr && Config.TypeEntree[Courante()] == static_cast<char>(k->ValeurMax) ? 1 : 0;
}

char CHECK_TYPE_THERMO(tControle* k) {
    return k != nullptr && Config.Thermocouple[Courante()] == static_cast<char>(k->ValeurMax) ? 1 : 0;
}

char CHECK_FILTRE(int i) {
    const int c = Courante();
    if (i < 0 || i >= 8 || !VOIE_ANALOGIQUE(c)) return 0;
    const int code = FiltresListe[i];
    if (code == cEntreeCoupure) return 0;   // the cut-off keypad entry is not a filter
    // Example: a stored code of 2 on a thermocouple is treated as 0 and marks the "Without" row; a
    // stored 3 or 4 marks its own row.
    int enVigueur = static_cast<uint8_t>(Config.TabFiltre[c]);
    // A thermocouple or resistance thermometer has no analogue filter: below 3 counts as "Without".
    const char k = Config.TypeEntree[c];
    if ((k == cThermocouple || Thermometre(k)) && enVigueur < 3) enVigueur = 0;
    return code == enVigueur ? 1 : 0;
}

int LISTE_FILTRES(int ch, int* codes, int max) {
    const signed char mini = MINIMUM_FILTRE(static_cast<char>(ch));
    const signed char maxi = MAXIMUM_FILTRE(static_cast<char>(ch));
    // The minimum is -1 both for a channel that is not analogue and for a counting kind on a slow
    // board.
    if (mini < 0 || max <= 0) return 0;
    int n = 0;
    codes[n++] = 0;
    // Example: a direct voltage on a fast board gives 0, 1, 2, 3, 4; a thermocouple on a gauge
    // board gives 0, 3, 4.
    if (mini != 0)
        for (int f = mini; f <= maxi && n < max; ++f) codes[n++] = f;
    // The cut-off row shows the present frequency, so it is added only while the low-pass is the
    // filter in force.
    if (maxi == 4 && Config.TabFiltre[ch] == 4 && n < max) codes[n++] = cEntreeCoupure;
    return n;
}

void FENETRE_FILTRAGE() {
    const int c = Courante();
    if (!VOIE_ANALOGIQUE(c) || TST_ACQ_ENTREE() != 0) return;
    const int n = LISTE_FILTRES(c, FiltresListe, 8);
    if (n == 0) return;
    Blocage_Fenetre_Cyclique = 1;
    INIT_CONTROLE_RADIO();
    for (int i = 0; i < n; ++i) {
        char* t = Mess_Radio + i * cLongItemRadio;
        // This row has no fixed label: it shows the channel's own cut-off, for example "50.0Hz".
        if (FiltresListe[i] == cEntreeCoupure)
            std::snprintf(t, cLongItemRadio, "%3.1fHz", static_cast<double>(Config.FiltrePasseBAS[c]));
        else
            Strncpy(t, POS_MESS_C(&M_FiltreFenetre, FiltresListe[i]), cLongItemRadio);
    }
    NombreRadio = n;
    // The filter in force is the entry shown selected.
    PositionRadio = 0;
    // If no row matches the stored filter, the first one, "Without", stays selected.
    for (int i = 0; i < n; ++i)
        if (CHECK_FILTRE(i) != 0) PositionRadio = i;
    ProcFINIHM = FIN_FILTRAGE;
    AJOUTER_CONTROLE_RADIO();
}
