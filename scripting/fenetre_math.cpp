// Measurement window over the time chart: a floating window the user drags, or a strip of cells
// under the status line; its settings form; and the CSV log appended after each memory
// acquisition. Main thread.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/date_heure.h"
#include "core/demande_son.h"
#include "core/fils.h"
#include "core/format_valeur.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/couleurs_voie.h"
#include "display/curseurs.h"
#include "display/form_graphique.h"
#include "display/panneau_numerique.h"
#include "display/reticule.h"
#include "display/scroll.h"
#include "filemanager/visionneuse.h"
#include "paper/nom_voie.h"
#include "platform/calllog.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "scripting/fenetre_math.h"
#include "scripting/mesures.h"
#include "scripting/services.h"
#include "settings/services.h"
#include "storage/services.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/liste_radio.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/souris.h"
#include "ui/texte.h"
#include "ui/touche.h"
#include "ui/zones.h"

char Valid_Option_Math = 0;
int HauteurMath = 0;
int LargeurMath = 0;
char SauveMessMath[6][20];
char ParamFct_MathIHM = 0;
bool DeplacementMath = false;
int DernierXMath = -1, DernierYMath = -1;
bool FormMathOuvert = false;
char LignesMathDessinees[6][64];

namespace {

std::string SansBlancsFin(const char* s) {
    std::string r = s;
    while (!r.empty() && (r.back() == ' ' || r.back() == '\0')) r.pop_back();
    return r;
}
std::string SansBlancsDebut(const char* s) {
    while (*s == ' ') ++s;
    return s;
}

std::string NomVoie(int ch) {
    char t[64];
    TR_NOM_VOIE(t, static_cast<uint8_t>(ch));
    return SansBlancsFin(t);
}

// Height and width of the current font's characters.
int Hauteur() { return HauteurCarac; }

int NbLignes() { return std::clamp<int>(Valid_Option_Math, 0, 6); }

void GarderDansGraphe(tRectangle& r) {
    const tRectangle& g = FenetreScroll;
    if (r.X + r.L > g.X + g.L) r.X = static_cast<short>(g.X + g.L - r.L);
    if (r.Y + r.H > g.Y + g.H) r.Y = static_cast<short>(g.Y + g.H - r.H);
    if (r.X < g.X) r.X = g.X;
    if (r.Y < g.Y) r.Y = g.Y;
}

// The window at its first place, never dragged, goes below each readout of the chart it meets
// (the channel names and values written inside the chart, the numeric panel, the cursor readout
// panel): over them it hid their values. It stays where it is when it would leave the chart.
void HorsDesTextes(tRectangle& r) {
    tRectangle obstacles[cMaxLignesReticule + 2];
    int nb = 0;
    obstacles[nb++] = RectCurseurV1_V2;
    if (Valid_Aff_Numerique == 1) obstacles[nb++] = RectNumerique;
    for (int i = 0; i < NbLignesDansReticule && i < cMaxLignesReticule; ++i) obstacles[nb++] = LignesDansReticule[i];
    const int bas = FenetreScroll.Y + FenetreScroll.H;
    for (bool bouge = true; bouge;) {
        bouge = false;
        for (int i = 0; i < nb; ++i) {
            const tRectangle& p = obstacles[i];
            if (p.H > 0 && p.L > 0 && r.X < p.X + p.L && p.X < r.X + r.L && r.Y < p.Y + p.H && p.Y < r.Y + r.H &&
                p.Y + p.H + 2 + r.H <= bas) {
                r.Y = static_cast<short>(p.Y + p.H + 2);
                bouge = true;
            }
        }
    }
}

// The unit text a value without result is sized with.
std::string UniteVoie(int ch) {
    char u[cLongTexteValeur] = "";
    CALCUL_UNIT_VOIE(u, static_cast<char>(ch));
    return u;
}

}  // namespace

void INIT_MATH() {
    LargeurMath = cDebToucheMenu / 6;
    HauteurMath = XIconeCaramath.H > 0 ? XIconeCaramath.H : 2 * HauteurCarac;
    VALID_CALCUL_MATH();
}

void VALID_CALCUL_MATH() {
    Config.Nombre_Calcul = static_cast<char>(std::clamp<int>(Config.Nombre_Calcul, 1, 6));
    Valid_Option_Math = Config.Valid_Calcul_Math != 0 && Config.ModeVisuLCD == 0 ? Config.Nombre_Calcul : 0;
}

std::string LIGNE_MATH(int p, bool pourLaTaille) {
    char label[16], fname[24], valeur[20];
    CALCUL_PARA(label, fname, valeur, static_cast<char>(p));
    const int ch = static_cast<uint8_t>(Config.Param_Math[p].N_Voie) % NB_VOIE;
    std::string v = valeur;
    if (pourLaTaille && !v.empty() && v[0] == '-') v = "1.2345 " + UniteVoie(ch);
    return NomVoie(ch) + "[" + fname + "]" + v + " ";
}

void ACTUALISATION_MATH() {
    if (Config.Valid_Epa_1000 == 1) {
        RectMath.H = 0;
        return;
    }
    const int n = NbLignes();
    CHANGE_CAIRO(cCairo_ZONE_FENETRE);
    TexteSansFond = 1;
    if (ConfBase.FenetreMathInterne == 1) {
        CHANGE_POLICE(std::clamp<int>(ConfBase.FenetreMath.Font, 10, 30));
        const int H = Hauteur();
        int largeur = 0;
        for (int p = 0; p < n; ++p) {
            CALCUL_MATH(static_cast<char>(p));
            largeur = std::max(largeur, LongMessX(LIGNE_MATH(p, true).c_str()));
        }
        RectMath.L = static_cast<short>(largeur + 4);
        RectMath.H = static_cast<short>(n * H + 4);
        const uint32_t alpha = ConfBase.FenetreMath.Opaque ? 0x00000000u : 0x80000000u;
        RectMath.Couleur = (static_cast<uint32_t>(Config.CoulFondLCD) & 0x00FFFFFFu) | alpha;
        RectMath.CouleurLigne = (static_cast<uint32_t>(Config.CoulReticule) & 0x00FFFFFFu) | alpha;
        RectMath.X = ConfBase.FenetreMath.X;
        RectMath.Y = ConfBase.FenetreMath.Y;
        GarderDansGraphe(RectMath);
        if (ConfBase.FenetreMath.X == cFenetreMathXDepart && ConfBase.FenetreMath.Y == cFenetreMathYDepart)
            HorsDesTextes(RectMath);
        AFF_RECTANGLE(RectMath);
        for (int p = 0; p < n; ++p) {
            CALCUL_MATH(static_cast<char>(p));
            const std::string ligne = LIGNE_MATH(p, false);
            std::snprintf(LignesMathDessinees[p], sizeof LignesMathDessinees[p], "%s", ligne.c_str());
            CoulCar = VRAI_COULEUR(static_cast<uint8_t>(Config.Param_Math[p].N_Voie) % NB_VOIE);
            CurseurX = static_cast<short>(RectMath.X + 2);
            CurseurY = static_cast<short>(RectMath.Y + 2 + p * H);
            ECR_TEXTE(ligne.c_str());
        }
        // The form is open while it is the graph page's form (its Retour clears This_Form).
        FormMathOuvert = FormMathOuvert && This_Form == FORM_MATH;
        if (DeplacementMath || FormMathOuvert) {
            // The drag handle's picture (top-left 32 x 32) and the tool box.
            CurseurX = RectMath.X;
            CurseurY = RectMath.Y;
            AFF_PNG_ZOOM(&view_fullScreen_plein, 32, 32, 1);
            CurseurX = static_cast<short>(RectMath.X + RectMath.L - 32);
            CurseurY = RectMath.Y;
            AFF_PNG(&PNG_boiteaoutil);
        } else {
            AFF_BORD_INTERNE();
        }
    } else {
        CHANGE_POLICE(cPoliceNormale);
        RectMath = tRectangle{0, FinStatusY, cDebToucheMenu, static_cast<short>(HauteurMath), 0,
                              static_cast<uint32_t>(Config.CoulFondLCD) & 0x00FFFFFFu, 0};
        AFF_RECTANGLE(RectMath);
        for (int p = 0; p < n; ++p) {
            CurseurX = static_cast<short>(p * LargeurMath);
            CurseurY = RectMath.Y;
            AFF_PNG_ZOOM(&XIconeCaramath, LargeurMath, HauteurMath, 1);
            CALCUL_MATH(static_cast<char>(p));
            AFF_PARA(static_cast<char>(p));
        }
    }
    TexteSansFond = 0;
}

void AFF_PARA(char p) {
    char label[16], fname[24], valeur[20];
    CALCUL_PARA(label, fname, valeur, p);
    const int x = p * LargeurMath;
    const int y = RectMath.Y;
    CoulCar =
        VRAI_COULEUR(static_cast<uint8_t>(Config.Param_Math[static_cast<int>(p)].N_Voie) % NB_VOIE);
    CurseurX = static_cast<short>(x + 20);
    CurseurY = static_cast<short>(y + 20);
    ECR_TEXTE(label);
    // The function name is cut until it fits the cell.
    std::string nom = fname;
    while (!nom.empty() && LongMessX(nom.c_str()) > LargeurMath - 80) nom.pop_back();
    CurseurX = static_cast<short>(x + 60);
    CurseurY = static_cast<short>(y + 7);
    ECR_TEXTE(nom.c_str());
    CurseurX = static_cast<short>(x + 60);
    CurseurY = static_cast<short>(y + 7 + HauteurCarac);
    ECR_TEXTE(valeur);
}

void ECR_ZONE_MATH() {
    VKR_PROBE("ECR_ZONE_MATH");   // noted for the checks of the screen overlays
    if (Valid_Option_Math == 0 || ContexteIHM.TypeIHM != cIHMGraphique) return;
    COPY_ZONE_GRAPHIQUE(RectMath, cCairo_ZONE_FENETRE, cCairo_ZONE_GRAPHIQUE);
}

void ONREACTUALISE_MATH() {
    DeplacementMath = false;
    ACTUALISATION_MATH();
    COPY_ZONE_GRAPHIQUE(RectMath, cCairo_ZONE_FENETRE, cCairo_ZONE_GRAPHIQUE);
    AFF_ZONE_LCD(FenetreScroll);
}

void APPEL_FENETRE_MATH_DEPLACE() {
    const int x = PositionSourisX, y = PositionSourisY;
    // A move along one axis only leaves the window where it is.
    if (x == DernierXMath || y == DernierYMath) return;
    DernierXMath = x;
    DernierYMath = y;
    DeplacementMath = true;
    tRectangle r = RectMath;
    r.X = static_cast<short>(x - 16);
    r.Y = static_cast<short>(y - 16);
    GarderDansGraphe(r);
    ConfBase.FenetreMath.X = r.X;
    ConfBase.FenetreMath.Y = r.Y;
    ACTUALISATION_MATH();
    COPY_ZONE_GRAPHIQUE(RectMath, cCairo_ZONE_FENETRE, cCairo_ZONE_GRAPHIQUE);
    AFF_ZONE_LCD(FenetreScroll);
}

bool SOURIS_MATH() {
    if (Valid_Option_Math == 0 || ModeAide != 0 || Config.ModeVisuLCD != 0) return false;
    if (!TESTER_SOURIS_DANS_RECTANGLE(RectMath)) return false;
    if (PositionSourisX < RectMath.X + 32 && PositionSourisY < RectMath.Y + 32) {
        DernierXMath = PositionSourisX;
        DernierYMath = PositionSourisY;
        DeplacementMath = true;
        Touchescrolling = 1;
        AppelScrolling = APPEL_FENETRE_MATH_DEPLACE;
        LancerFinScrolling = ONREACTUALISE_MATH;
        return true;
    }
    FORM_MATH();
    return true;
}

// ---- Log file ----

std::string MESS_FILE_MATH() {
    return std::string(RepertoireBase[0]) + "/" + SansBlancsFin(NomFileMath) + ".csv";
}

namespace {

// The number of a trimmed value text: cut at the first blank found from its fourth character on.
std::string Nombre(const std::string& v) {
    if (v.size() <= 2) return v.empty() ? "0" : v;
    const size_t b = v.find(' ', 3);
    return b == std::string::npos ? v : v.substr(0, b);
}
std::string Unite(const std::string& v) {
    if (v.size() <= 2) return "";
    const size_t b = v.find(' ', 3);
    return b == std::string::npos ? "" : SansBlancsDebut(v.c_str() + b);
}

}  // namespace

namespace {

// The log line of an acquisition whose memory is not shown yet, and the date of its end.
bool LigneMathEnAttente = false;
std::string DateEnAttente, HeureEnAttente;

void EcrireLigneMath(const std::string& date, const std::string& heure);

}  // namespace

void SAUVE_MATH_FILE() { EcrireLigneMath(datebuf, timebuf); }

void DEMANDE_SAUVE_MATH_FILE() {
    // A line still waiting (its memory view was left before it was complete) is written first.
    ECRIRE_MATH_FILE_EN_ATTENTE();
    if (ConfBase.Sauve_FILE_MATH == 0 || Valid_Option_Math == 0) return;
    LigneMathEnAttente = true;
    DateEnAttente = datebuf;
    HeureEnAttente = timebuf;
}

void ECRIRE_MATH_FILE_EN_ATTENTE() {
    if (!LigneMathEnAttente) return;
    LigneMathEnAttente = false;
    // The results of the points now in the chart's table.
    for (int p = 0; p < NbLignes(); ++p) {
        CALCUL_MATH(static_cast<char>(p));
        CALCUL_PARA(nullptr, nullptr, nullptr, static_cast<char>(p));
    }
    EcrireLigneMath(DateEnAttente, HeureEnAttente);
}

bool MATH_FILE_EN_ATTENTE() { return LigneMathEnAttente; }

namespace {

void EcrireLigneMath(const std::string& date, const std::string& heure) {
    if (ConfBase.Sauve_FILE_MATH == 0 || Valid_Option_Math == 0) return;
    const std::string chemin = MESS_FILE_MATH();
    const int n = NbLignes();
    std::string valeurs[6];
    for (int p = 0; p < n; ++p) {
        valeurs[p] = SansBlancsFin(SansBlancsDebut(MessMath[p]).c_str());
        std::snprintf(SauveMessMath[p], sizeof SauveMessMath[p], "%s", valeurs[p].c_str());
    }
    struct stat st;
    const bool existe = sys_stat(chemin.c_str(), &st) == 0;
    FILE* f = sys_fopen(chemin.c_str(), existe ? "a" : "w");
    if (f == nullptr) return;
    if (!existe) {
        std::string entete = "date;";
        for (int p = 0; p < n; ++p) {
            char label[16], fname[24], valeur[20];
            CALCUL_PARA(label, fname, valeur, static_cast<char>(p));
            entete += SansBlancsFin(label);
            const std::string u = Unite(valeurs[p]);
            if (valeurs[p].size() > 2) entete += "(" + u + ")";
            entete += ";";
        }
        std::fprintf(f, "%s\n", entete.c_str());
    }
    std::string ligne = date + " " + heure + ";";
    for (int p = 0; p < n; ++p) ligne += Nombre(valeurs[p]) + ";";
    std::fprintf(f, "%s\n", ligne.c_str());
    sys_fclose(f);
}

}  // namespace

void RESET_FILE_MATH() {
    TypeSon.store(6);
    sys_unlink(MESS_FILE_MATH().c_str());
}

void SEE_FILE_MATH() {
    const std::string chemin = MESS_FILE_MATH();
    const char* mots[] = {"kdialog", "--textbox", chemin.c_str(), "--geometry", "1280x800+0+0", nullptr};
    EditionEnCours = 1;
    SystemArgv(mots);
    EditionEnCours = 0;
}

// ---- Settings form ----

namespace {

// The tag of the control just pressed (ControleCourant is the one added last).
int TagAppuye() { return ControleAppuyer != nullptr ? ControleAppuyer->ValeurMax : 0; }

void LISTE_FONCTIONS_MATH() {
    INIT_CONTROLE_RADIO();
    const int p = ParamFct_MathIHM - 1;
    NombreRadio = 19;
    std::snprintf(Mess_Radio, cLongItemRadio, "%s", POS_MESS(&M_Annuler));
    for (int f = 0; f < 18; ++f)
        std::snprintf(Mess_Radio + (f + 1) * cLongItemRadio, cLongItemRadio, "%s", POS_MESS_C(&M_FoncFct_MathMenu, f));
    PositionRadio = p >= 0 && p < 6 ? std::min<int>(Config.Param_Math[p].Fct_Math, 17) + 1 : 0;
    ProcFINIHM = M_RETOUR_FCT_MATH;
    AJOUTER_CONTROLE_RADIO();
}

}  // namespace

void PAS_NOMBRE_CALCUL(int pas) {
    Config.Nombre_Calcul = static_cast<char>(std::clamp<int>(Config.Nombre_Calcul + pas, 1, 6));
    VALID_CALCUL_MATH();
}

void PAS_POLICE_MATH(int pas) {
    ConfBase.FenetreMath.Font = static_cast<uint8_t>(std::clamp<int>(ConfBase.FenetreMath.Font + pas, 10, 30));
}

void MOD_VALIDITE_MATH() {
    PAS_NOMBRE_CALCUL(TagAppuye() < 0 ? -1 : 1);
    REAFFICHAGE_TOTAL_FORM_MATH();
}

void MOD_CHOIX_POLICE_MATH() {
    PAS_POLICE_MATH(TagAppuye() < 0 ? -1 : 1);
    REAFFICHAGE_TOTAL_FORM_MATH();
}

void CHANGE_MATH_OPACITE() {
    ConfBase.FenetreMath.Opaque = ConfBase.FenetreMath.Opaque ? 0 : 1;
    REAFFICHAGE_TOTAL_FORM_MATH();
}

// Channel button of a line: the list of the displayed channels.
void MOD_ENTREE_CALCUL() {
    ParamFct_MathIHM = static_cast<char>(TagAppuye());
    const int p = ParamFct_MathIHM - 1;
    if (p < 0 || p >= 6) return;
    OnOffModif = &OnOffGraOk;
    ProcFINIHM = M_VOID_FCT_MATH_RETOUR;
    CHOIX_RADIOBUTTON_VOIE(static_cast<uint8_t>(Config.Param_Math[p].N_Voie));
}

void M_VOID_FCT_MATH_RETOUR() {
    ProcFINIHM = nullptr;
    const int p = ParamFct_MathIHM - 1;
    const int v = RECUP_RADIOBUTTON_VOIE();
    if (p >= 0 && p < 6 && v >= 0 && v < NB_VOIE) Config.Param_Math[p].N_Voie = static_cast<char>(v);
    REAFFICHAGE_TOTAL_FORM_MATH();
}

// Function button of a line: "Annuler" and the 18 functions.
void MOD_PARAM_CALCUL() {
    ParamFct_MathIHM = static_cast<char>(TagAppuye());
    if (ParamFct_MathIHM < 1 || ParamFct_MathIHM > 6) return;
    LISTE_FONCTIONS_MATH();
}

void M_RETOUR_FCT_MATH() {
    ProcFINIHM = nullptr;
    const int p = ParamFct_MathIHM - 1;
    if (p >= 0 && p < 6 && PositionRadio >= 1 && PositionRadio <= 18)
        Config.Param_Math[p].Fct_Math = static_cast<char>(PositionRadio - 1);
    REAFFICHAGE_TOTAL_FORM_MATH();
}

void REAFFICHAGE_TOTAL_FORM_MATH() {
    // The window shows the new lines at once, under the form.
    ACTUALISATION_MATH();
    FORM_MATH();
    FORM_MATH();
}

// A form of the graph page (its frame, move handle, opacity track and Retour, which closes it
// with FIN_FORM_GLOBAL): composed over the chart by the chart's passes like the other forms.
void FORM_MATH() {
    FormCourante = &ConfBase.FormAppelMath;
    This_Form = FORM_MATH;
    FormMathOuvert = true;
    INIT_FORM_GRAPHIQUE(24, 28);
    const tRectangle& f = FenetreGlobal;
    const int H = HauteurCarac;
    // Below the move handle.
    int y = f.Y + 5 * H / 2;
    CoulCar = BLACK;
    auto ajoutPas = [&](int x, void (*action)()) {
        AJOUT_BUTTON(x, y, 2 * H, 3 * H / 2, "-", action);
        CONTROLE_COURANT()->ValeurMax = -1;
        AJOUT_BUTTON(x + 5 * H, y, 2 * H, 3 * H / 2, "+", action);
        CONTROLE_COURANT()->ValeurMax = 1;
    };
    if (ConfBase.FenetreMathInterne == 1) {
        static char opaque;
        opaque = static_cast<char>(ConfBase.FenetreMath.Opaque);
        AJOUT_CHECKBOX(f.X + H, y, &opaque, 1, nullptr, POS_MESS(&M_Opacite), CHANGE_MATH_OPACITE);
        y += 2 * H;
        char t[32];
        std::snprintf(t, sizeof t, "%s%d", POS_MESS(&M_PoliceMath), ConfBase.FenetreMath.Font);
        TEXTE_FORM(f.X + H, y, t);
        ajoutPas(f.X + 12 * H, MOD_CHOIX_POLICE_MATH);
        y += 2 * H;
    }
    char t[64];
    std::snprintf(t, sizeof t, "%s%d", POS_MESS(&M_CalculsMath), Config.Nombre_Calcul);
    TEXTE_FORM(f.X + H, y, t);
    ajoutPas(f.X + 14 * H, MOD_VALIDITE_MATH);
    y += 2 * H;
    for (int p = 0; p < Config.Nombre_Calcul && p < 6; ++p) {
        const int ch = static_cast<uint8_t>(Config.Param_Math[p].N_Voie) % NB_VOIE;
        AJOUT_BUTTON(f.X + H / 2, y, 14 * H, 3 * H / 2, NomVoie(ch).c_str(), MOD_ENTREE_CALCUL);
        CONTROLE_COURANT()->ValeurMax = static_cast<char>(p + 1);
        CONTROLE_COURANT()->CouleurTexte = VRAI_COULEUR(ch);
        // The rest of the row, half a character height from each neighbour and the form's edge.
        AJOUT_BUTTON(f.X + 15 * H, y, 17 * H / 2, 3 * H / 2,
                     POS_MESS_C(&M_FoncFct_MathMenu, std::min<int>(Config.Param_Math[p].Fct_Math, 17)),
                     MOD_PARAM_CALCUL);
        CONTROLE_COURANT()->ValeurMax = static_cast<char>(p + 1);
        y += 2 * H;
    }
    AFFICHE_FORM_GLOBAL();
}
