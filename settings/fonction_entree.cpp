// Function section of the channel window: for an input or external channel, its function kind
// (unit change by two points or a formula with coefficients a..d), the function's unit and number
// format, and the pop-ups that edit them; for a function channel, its script, status and the
// button to the script editor. The pop-ups change Config in place and end in the channel
// window's apply-and-return. Main thread; the script view reads the script text and its status,
// which the script engine may change meanwhile (redrawn at the next refresh).
#include "display/graphe_page.h"
#include "remote/var_itf.h"
#include "scripting/services.h"
#include "settings/fonction_entree.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "acquisition/board_tables.h"
#include "acquisition/inputs.h"
#include "ui/souris.h"
#include "app/coherence.h"
#include "core/config_store.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "scripting/etat_scripts.h"
#include "settings/entree.h"
#include "settings/etal_deux_points.h"
#include "settings/fenetre_entree.h"
#include "platform/calllog.h"
#include "settings/services.h"
#include "ui/boites.h"
#include "ui/clavier.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/libelle.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/pave_num.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

namespace {

constexpr int cLongUnite = 6;
// Coefficients offered by kinds 2..8.
constexpr int cNbCoef[7] = {2, 2, 3, 2, 4, 3, 2};

bool EcranPresent() { return ImageCairo[cCairo_ZONE_FORME] != nullptr; }
int Courante() { return static_cast<uint8_t>(Entree_Courante); }
bool Externe(int c) { return c < NB_VOIE_ANALOGIQUE && CARTE_VOIE(c) == cCarteFictive; }

void Texte(int x, int y, const char* t, uint32_t couleur = BLACK) { LIBELLE(x, y, t, couleur); }

tPNG* IconeFormat(int f) { return f == 1 ? &XIconeFormatExpo : f == 2 ? &XIconeFormatFixe : &XIconeFormatISO; }

void Sortie() { SORTIE_CHANGE_VALEUR_ENTREE(); }

// Frame at the pointer for a radio list of a pop-up, inside the screen.
tRectangle CadrePointeur(int l, int h, int xMax) {
    const int x = std::clamp<int>(PositionSourisX, 0, std::max(0, xMax));
    const int y = std::clamp<int>(PositionSourisY, 0, std::max(0, MaxEcranY - h));
    return {static_cast<short>(x), static_cast<short>(y), static_cast<short>(l), static_cast<short>(h),
            static_cast<short>(HauteurCarac / 3), COULEUR_FOND_FENETRE_RADIO(), COULEUR_TEXTE_FENETRE_RADIO()};
}

void Presenter(const tRectangle& cadre) {
    if (!EcranPresent()) return;
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    TexteSansFond = sav;
    COPY_ZONE_GRAPHIQUE(cadre, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
}

// A fresh pop-up table with its frame drawn.
void OuvrirPopUp(const tRectangle& cadre) {
    Blocage_Fenetre_Cyclique = 1;
    INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    if (EcranPresent()) {
        CHANGE_CAIRO(cCairo_ZONE_FORME);
        CHANGE_POLICE(cPoliceNormale);
        SAUVER_ECRAN_AIDE(cadre);
        AFF_RECTANGLE(cadre, HauteurCarac / 3);
    }
}

void FermerPopUp(const tRectangle& cadre) {
    AJOUT_BUTTON_INVISIBLE(cadre, static_cast<void (*)()>(nullptr));
    AJOUT_BUTTON_INVISIBLE(0, 0, MaxEcranX, MaxEcranY, Sortie);
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    Presenter(cadre);
}

// ---- Script view of a function channel ----

void VueScript() {
    const int c = Courante();
    const int i = c - PREMIERE_VOIE_FONCTION;
    const int h = HauteurCarac;
    const tRectangle& w = RectFenetreEntree;
    const int x = w.X + h, l = w.L - 2 * h;
    // The listing runs from just under the thresholds to just above the scale summary at the
    // window's foot: all 12 lines there, the status, unit and modify keys in the column right of
    // the range and thresholds (PlaceFonctionEntree).
    const int y = YSectionEntree - 3 * h / 4;
    const int bas = RectEntree.H > 0 ? RectEntree.Y - h / 4 : w.Y + w.H - h / 4;
    const tRectangle zone = {static_cast<short>(x), static_cast<short>(y), static_cast<short>(l),
                             static_cast<short>(std::max(h, bas - y)), static_cast<short>(h / 3), WHITE, BLACK};
    const bool ecran = EcranPresent();
    if (ecran) {
        AFF_RECTANGLE(zone, h / 3);
        CHANGE_POLICE(cPoliceTimeBase);
        // Lines closer than the font's height only when the zone is short (manual annotation
        // positions take a row above it): the 12 lines are always drawn whole inside it.
        const int hl = std::max(1, std::min<int>(HauteurCarac, (zone.H - h / 4) / 12));
        const int marge = LongMessX("00") + h / 2;
        for (int k = 0; k < 12; ++k) {
            const int yl = zone.Y + h / 4 + k * hl;
            char num[16];
            std::snprintf(num, sizeof num, "%d", k);
            // Line number right-aligned in white on a dark margin.
            CoulCar = DARKGRAY;
            bar(zone.X + 1, yl, zone.X + marge - 2, yl + hl - 1);
            Texte(zone.X + marge - h / 4 - LongMessX(num), yl, num, WHITE);
            char ligne[LONG_LIGNE_SCRIPT + 8];
            LIGNE_SCRIPT_VUE(ligne, sizeof ligne, Script[i][k], zone.L - marge - LongCarMax);
            Texte(zone.X + marge, yl, ligne);
        }
        CHANGE_POLICE(cPoliceNormale);
    }
    AJOUT_BUTTON_INVISIBLE(zone, DESSINE_IHM);
    const tRectangle& col = PlaceFonctionEntree;
    const int xc = col.L > 0 ? col.X : x;
    const int yc = col.L > 0 ? col.Y : zone.Y + zone.H + h / 2;
    if (ecran) {
        char t[64];
        std::snprintf(t, sizeof t, "%s : ", POS_MESS(&M_StatusScript));
        Texte(xc, yc + h / 4, t);
        const bool ok = EtatScript[i] == 1;
        Texte(xc + LongMessX(t), yc + h / 4, ok ? "ON" : "OFF", ok ? BLUE : RED);
    }
    AJOUT_BUTTON(xc, yc + 2 * h, 8 * h, 3 * h / 2, POS_MESS(&M_FonctionUnite2), APPEL_CHG_UNITE_ENTREE);
    const char* m = POS_MESS(&M_Modif);
    const int lb = std::max(LongMessX(m) + 2 * h, 8 * h);
    AJOUT_BUTTON(xc, yc + 4 * h, lb, 3 * h / 2, m, DESSINE_IHM);
    YSectionEntree = zone.Y + zone.H + h / 2;
}

}  // namespace

// ---- Texts ----

void CAL_MESS_FONC(char* text, size_t size, int kind) {
    if (kind >= 2 && kind <= 8)
        std::snprintf(text, size, "%s", POS_MESS_C(&M_Fonction, kind - 2));
    else if (kind == 1)
        std::snprintf(text, size, "%s", POS_MESS(&M_Fonc_chg_Unite));
    else
        std::snprintf(text, size, "%s", POS_MESS(&M_Fonc_Sans));
}

int NOMBRE_COEF_FONCTION(int kind) { return kind >= 2 && kind <= 8 ? cNbCoef[kind - 2] : 0; }

void LIGNE_SCRIPT_VUE(char* out, size_t size, const char* line, int width) {
    const size_t n = strnlen(line, LONG_LIGNE_SCRIPT);
    std::string t(line, n);
    if (LongMessX(t.c_str()) <= width) {
        std::snprintf(out, size, "%s", t.c_str());
        return;
    }
    const int dispo = width - LongMessX(" ... ");
    std::string coupe;
    for (size_t k = 0; k < n && k < LONG_LIGNE_SCRIPT; ++k) {
        std::string essai = coupe + t[k];
        if (LongMessX(essai.c_str()) > dispo) break;
        coupe = essai;
    }
    std::snprintf(out, size, "%s ... ", coupe.c_str());
}

// ---- Section ----

namespace {

// Layout of an input's function section in a frame of width l, as offsets from the frame's top.
// The Part's rows: the kind line, 2.5 character heights lower the unit line, 2.5 lower the
// coefficients or points. A button that does not fit at the end of its row in a narrow frame
// takes a row of its own below it, and the rows after it move down: the calibration button of
// a unit change (right-aligned under the kind line), and the format button (under the unit
// button) once the unit button has narrowed to its own text.
struct tPlanFonction {
    bool Unite = false;           // the unit line and what follows it
    int YEtalonnage = -1;         // calibration button (-1 none)
    bool EtalonnageSeul = false;  // on a row of its own
    int YUnite = 0;
    int LUnite = 0;               // unit button width
    int YFormat = -1;             // format button (-1 none)
    bool FormatSeul = false;      // on a row of its own, under the unit button
    int YCoef = 0;                // first coefficient or point line
    int LPoint = 0;               // value buttons of the points of a unit change
    int Hauteur = 0;              // frame height below the sections above it
    int Contenu = 0;              // height the rows take, with the margins
};

// The channel's function unit (six bytes, not terminated in Config).
std::string UniteFonction(int c) { return std::string(Config.UnitFonc[c], strnlen(Config.UnitFonc[c], cLongUnite)); }

int LargeurBoutonFonction(const char* t) { return LongMessX(t) + HauteurCarac / 2 + 2 * HauteurCarac; }
int LargeurUnite(const char* unite) { return std::max(LongMessX("WWWWWW"), LongMessX(unite)) + HauteurCarac; }
int LargeurFormat() { return 8 * HauteurCarac; }
// Value buttons: the width of " 1.000 Ampère ".
int LargeurValeur() { return LongMessX(" 1.000 Ampère "); }

tPlanFonction PlanFonction(int c, int l) {
    const int h = HauteurCarac;
    const int k = static_cast<uint8_t>(Config.TypeFonction[c]);
    const bool externe = Externe(c);
    tPlanFonction p;
    // Frame height: 13 character heights, 4 without function on a board of its own, 2 more for
    // the fourth coefficient.
    int haut = 13 * h;
    if (k == 0 && !externe) haut = 4 * h;
    if (k == 6) haut += 2 * h;
    const int xi = h / 2, droite = l - h / 2;
    char t[64];
    CAL_MESS_FONC(t, sizeof t, k);
    int yl = h / 2;
    if (k == 1 && !externe) {
        const int finLigne = xi + LongMessX(POS_MESS(&M_FonctionCalcul)) + h + LargeurBoutonFonction(t);
        p.EtalonnageSeul = finLigne + h / 2 > l - 9 * h;
        p.YEtalonnage = p.EtalonnageSeul ? yl + 2 * h : yl - h / 4;
        if (p.EtalonnageSeul) {
            yl += 5 * h / 2;
            haut += 5 * h / 2;
        }
    }
    p.Hauteur = haut;
    p.Contenu = (p.EtalonnageSeul ? p.YEtalonnage + 2 * h : yl + 3 * h / 2) + h / 2;
    if (k == 0 && !externe) return p;
    p.Unite = true;
    yl += 5 * h / 2;
    p.YUnite = yl;
    const std::string unite = UniteFonction(c);
    p.LUnite = LargeurUnite(unite.c_str());
    if (k != 9) {
        const int xb = xi + LongMessX(POS_MESS(&M_FonctionUnite2)) + h / 2;
        const int reste = droite - LargeurFormat() - h / 2 - xb;
        if (reste < p.LUnite) {
            if (reste >= LongMessX(unite.c_str()) + h) {
                p.LUnite = reste;
            } else {
                p.FormatSeul = true;
                yl += 2 * h;
                p.Hauteur += 2 * h;
            }
        }
        p.YFormat = p.FormatSeul ? p.YUnite + 2 * h : p.YUnite;
    }
    p.YCoef = yl + 5 * h / 2;
    // Two points a line, 4 pixels apart; in a narrow frame their value buttons narrow to fit.
    p.LPoint = std::min(LargeurValeur(), (droite - xi - 4) / 2 - LongMessX("X1 : "));
    int bas = p.FormatSeul ? p.YFormat + 3 * h / 2 : p.YUnite + 3 * h / 2;
    if (k == 1)
        bas = p.YCoef + 3 * h + 3 * h / 2;
    else if (k >= 2 && k <= 8)
        bas = p.YCoef + (NOMBRE_COEF_FONCTION(k) - 1) * (NOMBRE_COEF_FONCTION(k) == 4 ? 5 * h / 2 : 3 * h) + 3 * h / 2;
    p.Contenu = bas + h / 2;
    p.Hauteur = std::max(p.Hauteur, p.Contenu);
    return p;
}

// The unit button of width lu at (x, y) after its label, and the format button at (xf, yf)
// (xf < 0: right after the unit button, on its line); none for a logarithmic sensor.
void LigneUnite(int x, int y, int lu, int xf, int yf) {
    const int c = Courante();
    const int h = HauteurCarac;
    const char* u = POS_MESS(&M_FonctionUnite2);
    if (EcranPresent()) Texte(x, y + h / 4, u);
    const int xb = x + LongMessX(u) + h / 2;
    AJOUT_BUTTON(xb, y, lu, 3 * h / 2, UniteFonction(c).c_str(), APPEL_CHG_UNITE_ENTREE);
    if (c < NB_VOIE_ANALOGIQUE && Config.TypeFonction[c] == 9) return;
    const int f = std::clamp<int>(Config.FormatageISO[c], 0, 2);
    AJOUT_BUTTON_ICONE(xf < 0 ? xb + lu + h / 2 : xf, yf, LargeurFormat(), 3 * h / 2, POS_MESS_C(&M_ChoixFormat, f),
                       "", IconeFormat(f), APPEL_CHG_FORMAT_ENTREE);
}

}  // namespace

tRectangle PlaceFonctionEntree = {};

int HAUTEUR_FONCTION_ENTREE(int l) {
    const int c = Courante();
    return c < NB_VOIE_ANALOGIQUE ? PlanFonction(c, l).Hauteur : 0;
}

void CALCUL_FENETRE_FONCTION_ENTREE() {
    VKR_PROBE("CALCUL_FENETRE_FONCTION_ENTREE");   // noted for the checks of the channel window
    const int c = Courante();
    if (c >= NB_VOIE) return;
    if (c >= NB_VOIE_ANALOGIQUE) {
        VueScript();
        return;
    }
    const int h = HauteurCarac;
    const int k = static_cast<uint8_t>(Config.TypeFonction[c]);
    const tRectangle& place = PlaceFonctionEntree;
    const int x = place.X, l = place.L, y = place.Y;
    const tPlanFonction p = PlanFonction(c, l);
    // Below the sections above it the Part's height; in a column the column's, or more when the
    // rows need it.
    const int haut = place.H > 0 ? std::max<int>(p.Contenu, place.H) : p.Hauteur;
    const bool ecran = EcranPresent();
    if (ecran) {
        const tRectangle f = {static_cast<short>(x), static_cast<short>(y), static_cast<short>(l),
                              static_cast<short>(haut), static_cast<short>(h / 3), cCoulFondCentre, cCoulCentreTxtLigne};
        AFF_RECTANGLE(f, h / 3);
    }
    const int xi = x + h / 2;
    const char* titre = POS_MESS(&M_FonctionCalcul);
    if (ecran) Texte(xi, y + h / 2 + h / 4, titre);
    char t[64];
    CAL_MESS_FONC(t, sizeof t, k);
    AJOUT_BUTTON(xi + LongMessX(titre) + h, y + h / 2, LargeurBoutonFonction(t), 3 * h / 2, t, APPEL_CHG_FONCTION_ENTREE);
    if (p.YEtalonnage >= 0)
        AJOUT_BUTTON_ICONE(x + l - 9 * h, y + p.YEtalonnage, 8 * h, 2 * h, POS_MESS(&M_Etalonnage_Capteur),
                           POS_MESS(&M_Etalonnage_Capteur2), nullptr, APPEL_ETALONNAGE_ENTREE);
    YSectionEntree = y + haut + h / 2;
    if (!p.Unite) return;
    const int xFormat = p.FormatSeul ? xi + LongMessX(POS_MESS(&M_FonctionUnite2)) + h / 2 : -1;
    LigneUnite(xi, y + p.YUnite, p.LUnite, xFormat, y + p.YFormat);
    const int yl = y + p.YCoef;
    const int lv = LargeurValeur();
    char v[64];
    if (k == 1) {
        struct Point {
            const char* nom;
            float* valeur;
            char mode;
            void (*action)();
        };
        const Point pt[4] = {{"X1 : ", &Config.CoeffFoncB[c], 0, APPEL_CHG_COEFX1},
                             {"Y1 : ", &Config.CoeffFoncC[c], 1, APPEL_CHG_COEFY1},
                             {"X2 : ", &Config.CoeffFoncA[c], 0, APPEL_CHG_COEFX2},
                             {"Y2 : ", &Config.CoeffFoncD[c], 1, APPEL_CHG_COEFY2}};
        for (int n = 0; n < 4; ++n) {
            const int xp = xi + (n % 2) * (LongMessX("X1 : ") + p.LPoint + 4);
            const int yp = yl + (n / 2) * 3 * h;
            if (ecran) Texte(xp, yp + h / 4, pt[n].nom);
            CALCUL_MESS_BASE(v, *pt[n].valeur, pt[n].mode);
            AJOUT_BUTTON(xp + LongMessX(pt[n].nom), yp, p.LPoint, 3 * h / 2, v, pt[n].action);
        }
    } else if (k >= 2 && k <= 8) {
        const int n = NOMBRE_COEF_FONCTION(k);
        const int pas = n == 4 ? 5 * h / 2 : 3 * h;
        const char* noms[4] = {"a : ", "b : ", "c : ", "d : "};
        if (Config.ChoixConfigDIRI == 2) {
            noms[0] = "Z : ";
            noms[1] = "k :";
        }
        float* coef[4] = {&Config.CoeffFoncA[c], &Config.CoeffFoncB[c], &Config.CoeffFoncC[c], &Config.CoeffFoncD[c]};
        void (*actions[4])() = {APPEL_CHG_COEFA, APPEL_CHG_COEFB, APPEL_CHG_COEFC, APPEL_CHG_COEFD};
        for (int i = 0; i < n; ++i) {
            std::snprintf(t, sizeof t, "%s%s", POS_MESS(&M_Coefficient), noms[i]);
            if (ecran) Texte(xi, yl + i * pas + h / 4, t);
            CALCUL_MESS_BASE(v, *coef[i], 2);
            AJOUT_BUTTON(xi + LongMessX(t) + h / 2, yl + i * pas, lv, 3 * h / 2, v, actions[i]);
        }
    }
}

void SOUS_CALCUL_FONCTION_1(int x, int y) {
    const int c = Courante();
    if (c >= NB_VOIE) return;
    LigneUnite(x, y, LargeurUnite(UniteFonction(c).c_str()), -1, y);
}

void SOUS_CALCUL_FONCTION_SPECIAL() {
    const int h = HauteurCarac;
    const int droite = RectFenetreEntree.X + RectFenetreEntree.L - h;
    const int l = LongMessX(POS_MESS(&M_FonctionUnite2)) + LongMessX("WWWWWW") + 2 * h + 17 * h / 2;
    SOUS_CALCUL_FONCTION_1(droite - l, YSectionEntree);
}

// ---- Kind and format lists ----

void APPEL_CHG_FONCTION_ENTREE() {
    if (TST_ACQ_ENTREE() != 0) return;
    const int c = Courante();
    if (c >= NB_VOIE_ANALOGIQUE) return;
    const int h = HauteurCarac;
    const tRectangle cadre = CadrePointeur(13 * h, 18 * h, MaxEcranX - 13 * h);
    OuvrirPopUp(cadre);
    for (int k = 0; k <= 8; ++k) {
        char t[64];
        CAL_MESS_FONC(t, sizeof t, k);
        AJOUT_RADIOBOX(cadre.X + h, cadre.Y + h + k * 3 * h / 2, &Config.TypeFonction[c], static_cast<char>(k), nullptr,
                       t, MODIF_CHG_FONCTION_ENTREE);
    }
    FermerPopUp(cadre);
}

void MODIF_CHG_FONCTION_ENTREE() {
    const int c = Courante();
    if (c < NB_VOIE_ANALOGIQUE && ControleAppuyer != nullptr)
        Config.TypeFonction[c] =
            static_cast<char>(std::clamp<int>(ControleAppuyer->ValeurMax, 0, 8));
    SORTIE_CHANGE_VALEUR_ENTREE();
}

void APPEL_CHG_FORMAT_ENTREE() {
    const int c = Courante();
    if (c >= NB_VOIE) return;
    const int h = HauteurCarac;
    // Inside the screen: the list's x at most the screen width less its own.
    const tRectangle cadre = CadrePointeur(220, 6 * h, MaxEcranX - 220);
    OuvrirPopUp(cadre);
    for (int f = 0; f < 3; ++f)
        AJOUT_RADIOBOX(cadre.X + h, cadre.Y + h / 2 + f * 3 * h / 2, &Config.FormatageISO[c], static_cast<char>(f),
                       nullptr, POS_MESS_C(&M_ChoixFormat, f), MODIF_CHG_FORMAT_ENTREE, IconeFormat(f));
    FermerPopUp(cadre);
}

void MODIF_CHG_FORMAT_ENTREE() {
    const int c = Courante();
    if (c < NB_VOIE && ControleAppuyer != nullptr)
        Config.FormatageISO[c] =
            static_cast<char>(std::clamp<int>(ControleAppuyer->ValeurMax, 0, 2));
    SORTIE_CHANGE_VALEUR_ENTREE();
}

// ---- Unit ----

void APPEL_CHG_UNITE_ENTREE() {
    const int c = Courante();
    if (c >= NB_VOIE || TST_ACQ_ENTREE() != 0) return;
    Blocage_Fenetre_Cyclique = 1;
    EDITEUR_TEXTE(Config.UnitFonc[c], cLongUnite, VALIDER_CHG_UNITE_ENTREE, RETOUR_CHG_UNITE_ENTREE);
}

void VALIDER_CHG_UNITE_ENTREE() {
    const int c = Courante();
    if (c < NB_VOIE) {
        char u[cLongUnite + 1];
        std::memcpy(u, BufferNom, cLongUnite);
        u[cLongUnite] = 0;
        u[strnlen(u, cLongUnite)] = 0;
        // The field keeps blanks after the text and its terminator.
        std::memset(Config.UnitFonc[c], ' ', cLongUnite);
        std::memcpy(Config.UnitFonc[c], u, std::strlen(u));
        Config.UnitFonc[c][cLongUnite] = 0;
        SAUVE_CONFIG(Config.UnitFonc[c], cLongUnite);
        SAUVE_GLOBAL();
    }
    RETOUR_CHG_UNITE_ENTREE();
}

void RETOUR_CHG_UNITE_ENTREE() {
    EFFACER_CLAVIER();
    SORTIE_CHANGE_VALEUR_ENTREE();
}

// ---- Coefficient keypads ----

namespace {

void Coefficient(float* champ) {
    if (TST_ACQ_ENTREE() != 0) return;
    FloatModif = champ;
    Blocage_Fenetre_Cyclique = 1;
    MaxDigit = 10;
    Fonc_Annule = ANNULER_CHG_COEFFICIENT;
    DEFINI_CLAVIER_NUMERIQUE(1, 1);
    tTABControle* cible = Ptr_TAB_CONTROLE;
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    // In the free block right of keys 6 and 3, above "Annuler": the window ends at the keys'
    // bottom row, and a key straddling its lower edge would lie over "." and "+-", which, being
    // first in the table, would take most presses meant for it.
    const int x0 = Numkey.X, y0 = Numkey.Y + 3 * HauteurCarac;
    AJOUT_BUTTON(x0 + 3 * cPasToucheKeypad + (Numkey.L - 3 * cPasToucheKeypad - 100) / 2, y0 + 2 * cPasToucheKeypad,
                 100, cCoteToucheKeypad, "Valid", VALID_CHG_COEFFICIENT);
    CONTROLE_COURANT()->Rect.Couleur = 0xFFFFFF;
    AFF_CONTROLE(CONTROLE_COURANT());
    AJOUT_BUTTON_INVISIBLE(FenetreGlobal, static_cast<void (*)()>(nullptr));
    AJOUT_BUTTON_INVISIBLE(0, 0, MaxEcranX, MaxEcranY, ANNULER_CHG_COEFFICIENT);
    Ptr_TAB_CONTROLE = cible;
}

float* Coef(float (&tab)[NB_VOIE]) {
    const int c = Courante();
    return c < NB_VOIE ? &tab[c] : nullptr;
}

void Point(float* champ, char unitMode) {
    if (champ == nullptr) return;
    FloatModif = champ;
    FENETRE_MODIF_RANGE(1, unitMode);
}

}  // namespace

void APPEL_CHG_COEFA() { if (float* p = Coef(Config.CoeffFoncA)) Coefficient(p); }
void APPEL_CHG_COEFB() { if (float* p = Coef(Config.CoeffFoncB)) Coefficient(p); }
void APPEL_CHG_COEFC() { if (float* p = Coef(Config.CoeffFoncC)) Coefficient(p); }
void APPEL_CHG_COEFD() { if (float* p = Coef(Config.CoeffFoncD)) Coefficient(p); }
// X points with the input's unit, Y points with the function's.
void APPEL_CHG_COEFX1() { Point(Coef(Config.CoeffFoncB), 1); }
void APPEL_CHG_COEFX2() { Point(Coef(Config.CoeffFoncA), 1); }
void APPEL_CHG_COEFY1() { Point(Coef(Config.CoeffFoncC), 0); }
void APPEL_CHG_COEFY2() { Point(Coef(Config.CoeffFoncD), 0); }

bool TEXTE_COEFFICIENT(const char* text, float* value) {
    if (text == nullptr || value == nullptr) return false;
    std::string t;
    if (text[0] == '-') t.push_back('-');
    const char* corps = text[0] == '-' || text[0] == ' ' ? text + 1 : text;
    t.append(corps);
    if (t.empty() || t == "-") return false;
    char* fin = nullptr;
    const double v = std::strtod(t.c_str(), &fin);
    if (fin == t.c_str() || *fin != 0) return false;
    const float f = static_cast<float>(v);
    *value = std::isfinite(v) && std::isfinite(f) ? f : 0.0f;
    return true;
}

void VALID_CHG_COEFFICIENT() {
    const int c = Courante();
    if (FloatModif != nullptr && c < NB_VOIE && Digit_Resul_Num != 255) {
        float v = 0;
        if (TEXTE_COEFFICIENT(M_Resul_Num, &v)) {
            *FloatModif = v;
            // Inputs through the coherence repair; function channels recomputed directly.
            if (c < NB_VOIE_ANALOGIQUE)
                COHER_ENTREE(static_cast<uint8_t>(c));
            else
                MOD_TOTAL_ENTREE(static_cast<char>(c));
            SAUVE_GLOBAL();
        }
    }
    ANNULER_CHG_COEFFICIENT();
}

void ANNULER_CHG_COEFFICIENT() {
    RECUP_ECRAN_AIDE();
    SORTIE_CHANGE_VALEUR_ENTREE();
}
