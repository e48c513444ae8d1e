// Parameter definition window: the count of parameters, the periods per computation window,
// and for the parameter under the cursor its quantity and details, visibility, colour, display
// range and thresholds. Every change is written into the descriptor in Config, passed through
// the analysis coherence and the window is rebuilt. Main thread.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "acquisition/inputs.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "core/fils.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bornes.h"
#include "display/form_graphique.h"
#include "display/graphe_page.h"
#include "paper/nom_voie.h"
#include "platform/calllog.h"
#include "power/epa_calcul.h"
#include "ui/souris.h"
#include "power/epa_ecrans.h"
#include "power/services.h"
#include "settings/entree.h"
#include "settings/services.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/liste_radio.h"
#include "ui/menu_couleur.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

char GrandeurIHM = 0, TypeGrandeurIHM = 0, VoieGrandeurIHM = 0, TypeReseauIHM = 0,
     HarmoniqueIHM_ou_cos2 = 2, VoieHarmIHM = 0, Voiecos2IHM = 0, TypeCosIHM = 0, MemOnOffEPA = 0;

// ---- Shared by the analysis windows ----

void FENETRE_EPA_STANDARD() {
    const int x = MaxEcranX / 4 - 5;
    FenetreGlobal = {static_cast<short>(x), HautTouche, static_cast<short>(MaxEcranX - x),
                     static_cast<short>(MaxEcranY - HautTouche), static_cast<short>(HauteurCarac / 3),
                     COULEUR_FOND_FENETRE_AVEC_BANDEAU(), COULEUR_HAUT_FENETRE_AVEC_BANDEAU()};
}

void ECRIRE_EPA(int x, int y, const char* texte) {
    if (ImageCairo[Cairo_Courant] == nullptr) return;
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y);
    const char sans = TexteSansFond;
    TexteSansFond = 1;
    ECR_TEXTE(texte);
    TexteSansFond = sans;
}

bool LIRE_NOMBRE_EPA(const char* texte, float* valeur) {
    char t[64];
    std::snprintf(t, sizeof t, "%s", texte != nullptr ? texte : "");
    // The keypad keeps the sign in the first byte, blank when positive.
    const char* debut = t;
    while (*debut == ' ') ++debut;
    const float v = std::strtof(debut, nullptr);
    if (!std::isfinite(v)) return false;
    *valeur = v;
    return true;
}

// ---- Working fields ----

namespace {

int Nombre() { return std::clamp<int>(static_cast<uint8_t>(Config.C.SavNbParametres), 1, NB_PARAM_EPA); }
bool Biphase() { return Config.C.NbPhase == 1; }
bool Etoile() { return Config.C.NbPhase == 2 && Config.C.Et_Tri == 0; }

}  // namespace

void CALCUL_VARIABLE_EPA() {
    const int n = Nombre();
    if (Param_Courante >= n) Param_Courante = static_cast<uint8_t>(n - 1);
    const t_ParamEPA d = BitValeur[Param_Courante];
    GrandeurIHM = static_cast<char>(d.GrandeurEPA());
    TypeGrandeurIHM = static_cast<char>(d.TypeEPA());
    TypeCosIHM = static_cast<char>(d.TypeEPA() & 3);
    VoieGrandeurIHM = static_cast<char>(d.VoieEPA());
    ParamVoieIHM = static_cast<char>(d.EntreeEPASup());
    TypeReseauIHM = static_cast<char>(d.Reseau_12());
    HarmoniqueIHM_ou_cos2 = static_cast<char>(d.NumHarm());
    VoieHarmIHM = static_cast<char>(d.VoieHarm());
    Voiecos2IHM = static_cast<char>(d.Voiecos2());
    if (NombreDeReseau == 0) TypeReseauIHM = 0;
    if (Biphase() && VoieGrandeurIHM == 3) VoieGrandeurIHM = 2;
    MemOnOffEPA = TST_B_ONOFF(Config.OnOffEPA, Param_Courante) ? 1 : 0;
}

void RECUP_GRANDEUR_IHM(int n) {
    if (n < 0 || n >= NB_PARAM_EPA) return;
    t_ParamEPA d = Config.C.SavBtValeur[n];
    d.SetGrandeurEPA(static_cast<uint8_t>(GrandeurIHM));
    d.SetTypeEPA(static_cast<uint8_t>(TypeGrandeurIHM));
    int voie = static_cast<uint8_t>(VoieGrandeurIHM);
    if (Biphase() && voie == 2) voie = 3;
    d.SetVoieEPA(static_cast<uint32_t>(voie));
    d.SetEntreeEPASup(static_cast<uint8_t>(ParamVoieIHM));
    d.SetReseau_12(NombreDeReseau == 0 ? 0 : static_cast<uint8_t>(TypeReseauIHM));
    d.SetNumHarm(static_cast<uint8_t>(HarmoniqueIHM_ou_cos2));
    d.SetVoieHarm(static_cast<uint8_t>(VoieHarmIHM));
    d.SetVoiecos2(static_cast<uint8_t>(Voiecos2IHM));
    Config.C.SavBtValeur[n] = d;
    BitValeur[n] = d;
    COHER_PARAM_EPA(static_cast<char>(n));
}

// ---- Callbacks ----

namespace {

bool Refuse() { return TST_ACQ_ENTREE() != 0; }

void Redessiner() {
    if (This_Form != nullptr) This_Form();
}

void Appliquer() {
    RECUP_GRANDEUR_IHM(Param_Courante);
    COHER_EPA();
    Redessiner();
}

char Valeur() { return ControleAppuyer != nullptr ? static_cast<char>(ControleAppuyer->ValeurMax) : 0; }

void Modifier(char* champ) {
    if (Refuse()) return;
    *champ = Valeur();
    Appliquer();
}

}  // namespace

void MODIF_GRANDEUR_EPA() { Modifier(&GrandeurIHM); }
void MODIF_TYPE_GRANDEUR_EPA() { Modifier(&TypeGrandeurIHM); }
void MODIF_VOIE_GRANDEUR_EPA() { Modifier(&VoieGrandeurIHM); }
void MODIF_TYPE_RESEAU_EPA() { Modifier(&TypeReseauIHM); }
void MODIF_RESEAU_COSPHI() { Modifier(&TypeReseauIHM); }
void MODIF_RESEAU_COSPHI2() { Modifier(&HarmoniqueIHM_ou_cos2); }
void MODIF_COSPHI1() { Modifier(&VoieHarmIHM); }
void MODIF_COSPHI2() { Modifier(&Voiecos2IHM); }

void MODIF_COSPHI_EP() {
    if (Refuse()) return;
    TypeCosIHM = TypeGrandeurIHM = Valeur();
    Appliquer();
}

void MODIF_NUM_HARM() {
    if (Refuse()) return;
    HarmoniqueIHM_ou_cos2 = static_cast<char>(std::clamp(HarmoniqueIHM_ou_cos2 + VariableIncDec, 2, 50));
    Appliquer();
}

void MODIF_NB_PARAMETRES() {
    if (Refuse()) return;
    tConfigEPA_7381_1& c = Config.C;
    int n = static_cast<uint8_t>(c.SavNbParametres) + VariableIncDec;
    if (n <= 1) {
        c.SavNbParametres = 1;
        COHER_EPA();
        Redessiner();
        return;
    }
    if (n > NB_PARAM_EPA) n = NB_PARAM_EPA;
    c.SavNbParametres = static_cast<char>(n);
    // A logic-channel descriptor always takes the last place.
    for (int i = 0; i < n - 1; ++i) {
        if (c.SavBtValeur[i].GrandeurEPA() != 8) continue;
        const t_ParamEPA logique = c.SavBtValeur[i];
        c.SavBtValeur[i] = c.SavBtValeur[n - 1];
        c.SavBtValeur[n - 1] = logique;
        if (c.SavBtValeur[i].GrandeurEPA() == 8) c.SavBtValeur[i].SetGrandeurEPA(7);
    }
    COHER_EPA();
    Redessiner();
}

void MODIF_TEMPS_INTEGRATION() {
    if (Refuse()) return;
    Config.C.NbPeriodeCalcul = static_cast<char>(std::clamp(Config.C.NbPeriodeCalcul + VariableIncDec, 1, 10));
    Redessiner();
}

void MODIF_NUMERO_PARAM() {
    int p = Param_Courante + VariableIncDec;
    if (p < 0 || p > 100) p = 0;
    if (p > Nombre()) p = Nombre();
    Param_Courante = static_cast<uint8_t>(p);
    Redessiner();
}

void MODIF_ONOFF_PARAM() {
    if (TST_B_ONOFF(Config.OnOffEPA, Param_Courante)) ENLEVE_ONOFF(&Config.OnOffEPA, Param_Courante);
    else AJOUT_ONOFF(&Config.OnOffEPA, Param_Courante);
    Redessiner();
}

namespace {
// Inputs the analysis leaves free, in order.
int EntreesLibres(int* liste) {
    int n = 0;
    for (int e = 0; e < Entree_Maximum && e < NB_VOIE_ANALOGIQUE; ++e)
        if (VALID_VOIE_EPA(static_cast<char>(e)) == 1) liste[n++] = e;
    return n;
}
}  // namespace

void APPEL_VOIE_EPA() {
    INIT_CONTROLE_RADIO();
    if (Mess_Radio == nullptr) return;
    int libres[NB_VOIE_ANALOGIQUE];
    const int n = EntreesLibres(libres);
    std::snprintf(Mess_Radio, cLongItemRadio, "%s", POS_MESS(&M_Annuler));
    PositionRadio = 0;
    for (int i = 0; i < n; ++i) {
        char nom[64];
        TR_NOM_VOIE_NORMAL(nom, static_cast<char>(libres[i]));
        std::snprintf(Mess_Radio + (i + 1) * cLongItemRadio, cLongItemRadio, "%.31s", nom);
        if (libres[i] == ParamVoieIHM) PositionRadio = i + 1;
    }
    NombreRadio = n + 1;
    ProcFINIHM = APPEL_VOIE_EPA_RETOUR;
    PositionSourisX = static_cast<int16_t>(FenetreGlobal.X + 2 * HauteurCarac);
    PositionSourisY = static_cast<int16_t>(FenetreGlobal.Y + 2 * HauteurCarac);
    AJOUTER_CONTROLE_RADIO();
}

void APPEL_VOIE_EPA_RETOUR() {
    int libres[NB_VOIE_ANALOGIQUE];
    const int n = EntreesLibres(libres);
    if (PositionRadio >= 1 && PositionRadio <= n) {
        ParamVoieIHM = static_cast<char>(libres[PositionRadio - 1]);
        RECUP_GRANDEUR_IHM(Param_Courante);
    }
    COHER_EPA();
    Redessiner();
}

void APPEL_PAGE_VOIE() {
    if (GrandeurIHM != 7) return;
    Entree_Courante = ParamVoieIHM;
    FENETRE_ENTREE();
}

namespace {
void FinCouleurParam() { APPEL_PARAM_EPA(); }
void EffacerEnergie() { INIT_ENERGIE_NEW(); }
}  // namespace

void APPEL_COULEUR_PARAM() {
    SavCoulIHM = reinterpret_cast<uint32_t*>(&Config.CouleurParam[Param_Courante % NB_PARAM_EPA]);
    ProcFINIHM = FinCouleurParam;
    CALCUL_COULEUR_IHM();
}

// ---- Window ----

namespace {

int H() { return HauteurCarac; }

// A radio button on a working field with the value it stands for.
void Radio(int x, int y, char* champ, int valeur, const char* texte, void (*f)()) {
    AJOUT_RADIOBOX(x, y, champ, static_cast<char>(valeur), nullptr, texte, f);
    CONTROLE_COURANT()->ValeurMax = static_cast<int16_t>(valeur);
}

// Network choice "A".."D" on a field; values from base.
int ChoixReseau(int x, int y, char* champ, int base, void (*f)()) {
    if (NombreDeReseau == 0) return y;
    ECRIRE_EPA(x, y, POS_MESS(&M_NB_RESEAU));
    y += 3 * H() / 2;
    for (int n = 0; n <= NombreDeReseau && n < 4; ++n) {
        const char lettre[2] = {static_cast<char>('A' + n), 0};
        Radio(x + n * 4 * H(), y, champ, base + n, lettre, f);
    }
    return y + 2 * H();
}

void NomsEntrees(int x, int y, int reseau, int nombre, char* champ, void (*f)(), bool simple) {
    for (int k = 0; k < nombre; ++k) {
        char nom[16];
        if (simple) CAL_NOM_VOIE_EPA_SIMPLE(nom, static_cast<uint8_t>(reseau * 6 + k));
        else CAL_NOM_VOIE_EPA(nom, static_cast<uint8_t>(reseau * 6 + k));
        Radio(x + (k % 2) * 6 * H(), y + (k / 2) * 3 * H() / 2, champ, k, nom, f);
    }
}

int EntreesReseau() {
    if (Config.C.NbPhase != 2) return 2;
    return SimulPince == 1 ? 4 : 6;
}

void PanneauUI(int x, int y) {
    for (int t = 0; t < 6; ++t)
        Radio(x + (t % 2) * 8 * H(), y + (t / 2) * 3 * H() / 2, &TypeGrandeurIHM, t, POS_MESS_C(&M_TypeGrandeurVI, t),
              MODIF_TYPE_GRANDEUR_EPA);
    y += 5 * H();
    if (Config.C.NbPhase == 0) return;
    const char lettre = GrandeurIHM == 0 ? 'U' : 'I';
    const int phases = Biphase() ? 2 : 3;
    for (int p = 0; p < phases; ++p) {
        char t[16];
        std::snprintf(t, sizeof t, "%c%d", lettre, p + 1);
        Radio(x + p * 4 * H(), y, &VoieGrandeurIHM, p, t, MODIF_VOIE_GRANDEUR_EPA);
    }
    if (TypeGrandeurIHM == 0) {
        char t[32];
        std::snprintf(t, sizeof t, "%c%s", lettre, POS_MESS(&M_Total));
        Radio(x + phases * 4 * H(), y, &VoieGrandeurIHM, Biphase() ? 2 : 3, t, MODIF_VOIE_GRANDEUR_EPA);
    }
}

void PanneauCos(int x, int y) {
    const bool mono = Config.C.NbPhase == 0;
    if (mono) TypeCosIHM &= 1;
    // The kind buttons only for single-phase, split-phase and star; a delta or Aron network
    // shows its network choice alone.
    if (mono || Biphase() || Etoile()) {
        Radio(x, y, &TypeCosIHM, 0, POS_MESS_C(&M_TypeCos, 0), MODIF_COSPHI_EP);
        Radio(x + 6 * H(), y, &TypeCosIHM, 1, POS_MESS_C(&M_TypeCos, 1), MODIF_COSPHI_EP);
        if (!mono) Radio(x + 12 * H(), y, &TypeCosIHM, 2, POS_MESS(&M_VOIE_COS), MODIF_COSPHI_EP);
        y += 2 * H();
    }
    if (NombreDeReseau > 0 && TypeCosIHM != 2) y = ChoixReseau(x, y, &TypeReseauIHM, 0, MODIF_TYPE_RESEAU_EPA);
    if (!(Config.C.NbPhase <= 1 || Etoile()) || Config.C.Et_Tri == 1) return;
    if (!Etoile()) return;
    if (TypeCosIHM == 0 || TypeCosIHM == 1) {
        const char* t[4] = {"1", "2", "3", POS_MESS(&M_Total)};
        for (int p = 0; p < (TypeCosIHM == 0 ? 4 : 3); ++p)
            Radio(x + (p / 2) * 6 * H(), y + (p % 2) * 3 * H() / 2, &VoieGrandeurIHM, p, t[p], MODIF_VOIE_GRANDEUR_EPA);
        return;
    }
    const bool plusieurs = NombreDeReseau > 0;
    if (plusieurs) y = ChoixReseau(x, y, &TypeReseauIHM, 0, MODIF_RESEAU_COSPHI);
    NomsEntrees(x, y, plusieurs ? TypeReseauIHM : 0, 6, &VoieHarmIHM, MODIF_COSPHI1, plusieurs);
    y += 5 * H();
    int reseau2 = 0;
    if (plusieurs) {
        y = ChoixReseau(x, y, &HarmoniqueIHM_ou_cos2, 2, MODIF_RESEAU_COSPHI2);
        reseau2 = std::clamp(HarmoniqueIHM_ou_cos2 - 2, 0, 3);
    }
    NomsEntrees(x, y, reseau2, 6, &Voiecos2IHM, MODIF_COSPHI2, plusieurs);
}

void Detail(int x, int y) {
    char t[96];
    const int g = GrandeurIHM;
    if (g == 0 || g == 1 || g == 2 || g == 3 || g == 5 || g == 6) y = ChoixReseau(x, y, &TypeReseauIHM, 0, MODIF_TYPE_RESEAU_EPA);
    switch (g) {
        case 0:
        case 1: PanneauUI(x, y); break;
        case 2:
            for (int t3 = 0; t3 < 3; ++t3)
                Radio(x, y + t3 * 3 * H() / 2, &TypeGrandeurIHM, t3, POS_MESS_C(&M_TypePuissance, t3), MODIF_TYPE_GRANDEUR_EPA);
            if (Etoile()) {
                const char* p[4] = {"1", "2", "3", POS_MESS(&M_Total)};
                for (int i = 0; i < 4; ++i)
                    Radio(x + i * 4 * H(), y + 5 * H(), &VoieGrandeurIHM, i, p[i], MODIF_VOIE_GRANDEUR_EPA);
            }
            break;
        case 3:
            if (Etoile()) {
                const char* p[4] = {"E1", "E2", "E3", POS_MESS(&M_E_Total)};
                for (int i = 0; i < 4; ++i) Radio(x + i * 4 * H(), y, &VoieGrandeurIHM, i, p[i], MODIF_VOIE_GRANDEUR_EPA);
            }
            AJOUT_BUTTON_ICONE(x, y + 2 * H(), 8 * H(), 3 * H(), POS_MESS(&M_InitEnergie), POS_MESS(&M_InitEnergie1),
                               nullptr, EffacerEnergie);
            break;
        case 4: PanneauCos(x, y); break;
        case 6:
            NomsEntrees(x, y, NombreDeReseau > 0 ? TypeReseauIHM : 0, EntreesReseau(), &VoieHarmIHM, MODIF_COSPHI1, false);
            y += (EntreesReseau() / 2) * 3 * H() / 2 + H();
            std::snprintf(t, sizeof t, "%s %d", POS_MESS(&M_Harmonique), HarmoniqueIHM_ou_cos2);
            AJOUT_CHOIX_INTEGER_INCDEC(x, y, 10 * H(), 3 * H() / 2, t, MODIF_NUM_HARM);
            break;
        case 7: {
            char numero[32];
            CALCUL_NUMERO_VOIE(numero, ParamVoieIHM);
            std::snprintf(t, sizeof t, "%s %s", POS_MESS(&M_choix_chan_EPA), numero);
            ECRIRE_EPA(x, y, t);
            AJOUT_BUTTON(x + LongMessX(t) + H(), y, 6 * H(), 3 * H() / 2, POS_MESS(&M_Appel), APPEL_VOIE_EPA);
            ECRIRE_EPA(x, y + 3 * H(), POS_MESS(&M_visu_page_EPA));
            AJOUT_BUTTON(x + LongMessX(POS_MESS(&M_visu_page_EPA)) + H(), y + 3 * H(), 6 * H(), 3 * H() / 2,
                         POS_MESS(&M_ChoixEntree), APPEL_PAGE_VOIE);
            break;
        }
        case 8:
            ECRIRE_EPA(x, y, POS_MESS(&M_visu_page_EPA));
            AJOUT_BUTTON_ICONE(x, y + 2 * H(), 8 * H(), 3 * H(), POS_MESS(&M_VLog), POS_MESS(&M_VLog1), nullptr,
                               FENETRE_LOGIQUE);
            break;
        default: break;
    }
}

char CheckOnOffParam(tControle*) { return TST_B_ONOFF(Config.OnOffEPA, Param_Courante) ? 1 : 0; }

void Calibre(int x, int y, int l) {
    char bas[64], haut[64], t[128];
    tRectangle cadre = {static_cast<short>(x), static_cast<short>(y), static_cast<short>(l), static_cast<short>(8 * H()),
                        static_cast<short>(H() / 3), FenetreGlobal.Couleur, BLACK};
    if (ImageCairo[cCairo_ZONE_FORME] != nullptr) FENETRE_AVEC_NOM(cadre, cadre.Rondeur, POS_MESS(&M_FenetreZoomEPA));
    const int xi = x + H(), yi = y + 3 * H() / 2;
    AJOUT_BUTTON(xi, yi, 5 * H(), 3 * H() / 2, POS_MESS(&M_Raz), ZOOM_EPA_INIT);
    AJOUT_BUTTON(xi, yi + 2 * H(), 5 * H(), 3 * H() / 2, POS_MESS(&M_Transfert), M_ZOOM_COPIER);
    const int lb = (l - 8 * H()) / 2;
    CALCUL_SUP_ZOOM(bas, haut, static_cast<char>(Param_Courante), 0);
    std::snprintf(t, sizeof t, "%s %s", POS_MESS(&M_Minimum), bas);
    AJOUT_BUTTON(xi + 6 * H(), yi, lb, 3 * H() / 2, t, ZOOM_EPA_MIN);
    std::snprintf(t, sizeof t, "%s %s", POS_MESS(&M_Maximum), haut);
    AJOUT_BUTTON(xi + 6 * H() + lb + H() / 2, yi, lb, 3 * H() / 2, t, ZOOM_EPA_MAX);
    if (ValiditeTrigEPA == 1) {
        CALCUL_SUP_TRIGGER(bas, haut, static_cast<char>(Param_Courante), 0);
        std::snprintf(t, sizeof t, "%s 1 %s", POS_MESS(&M_Seuili), bas);
        AJOUT_BUTTON(xi + 6 * H(), yi + 2 * H(), lb, 3 * H() / 2, t, TRIG_EPA_MIN);
        std::snprintf(t, sizeof t, "%s 2 %s", POS_MESS(&M_Seuili), haut);
        AJOUT_BUTTON(xi + 6 * H() + lb + H() / 2, yi + 2 * H(), lb, 3 * H() / 2, t, TRIG_EPA_MAX);
    }
}

}  // namespace

void APPEL_PARAM_EPA() {
    VKR_PROBE("APPEL_PARAM_EPA");
    RETOUR_TST_ACQ = APPEL_PARAM_EPA;
    This_Form = APPEL_PARAM_EPA;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    FENETRE_EPA_STANDARD();
    ValiditeFenetreGlobal = 1;
    const bool dessin = ImageCairo[cCairo_ZONE_FORME] != nullptr;
    if (dessin) FENETRE_AVEC_BANDEAU(FenetreGlobal, 2);
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    CALCUL_VARIABLE_EPA();
    const int x0 = FenetreGlobal.X + H();
    int y = FenetreGlobal.Y + 2 * H();
    char t[96];
    // Top area.
    std::snprintf(t, sizeof t, "%s %d ", POS_MESS(&M_Nb_Param), Config.C.SavNbParametres);
    AJOUT_CHOIX_INTEGER_INCDEC(x0, y, 16 * H(), 3 * H() / 2, t, MODIF_NB_PARAMETRES);
    const int xb = x0 + 20 * H();
    AJOUT_BUTTON_ICONE(xb, y, 9 * H(), 3 * H(), POS_MESS(&M_GestionParam), POS_MESS(&M_GestionParam1), nullptr,
                       INIT_MOD_GESTION_EPA);
    AJOUT_BUTTON_ICONE(xb + 10 * H(), y, 9 * H(), 3 * H(), POS_MESS(&M_ValiditeOnOff_EPA),
                       POS_MESS(&M_ValiditeOnOff_EPA_1), nullptr, MOD_VALIDITE_EPA);
    if (Debug_VKR7395 == 1)
        AJOUT_BUTTON_ICONE(xb + 20 * H(), y, 7 * H(), 3 * H(), "create", "filescope", nullptr, CREATE_FILESCOPE);
    y += 2 * H();
    std::snprintf(t, sizeof t, "%s%d ", POS_MESS(&M_PeriodeIntegration), Config.C.NbPeriodeCalcul);
    AJOUT_CHOIX_INTEGER_INCDEC(x0, y, 16 * H(), 3 * H() / 2, t, MODIF_TEMPS_INTEGRATION);
    y += 2 * H();
    std::snprintf(t, sizeof t, "%s %d ", POS_MESS(&M_NumeroParam), Param_Courante + 1);
    AJOUT_CHOIX_INTEGER_INCDEC(x0, y, 16 * H(), 3 * H() / 2, t, MODIF_NUMERO_PARAM);
    char nom[64];
    CALCUL_NOM_PARAM(nom, static_cast<char>(Param_Courante), 0, 1);
    if (dessin) {
        tRectangle r = {static_cast<short>(xb), static_cast<short>(y), static_cast<short>(19 * H()),
                        static_cast<short>(3 * H() / 2), 0, static_cast<uint32_t>(Config.CoulFondLCD),
                        static_cast<uint32_t>(Config.CoulFondLCD)};
        // Opaque: the form zone is laid over the page, which must not show through the box.
        PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(r, cCairo_ZONE_FORME, r.Couleur);
        AFFINER_POLICE(nom, r.L);
        CoulCar = static_cast<uint32_t>(Config.CouleurParam[Param_Courante % NB_PARAM_EPA]);
        CoulFond = static_cast<uint32_t>(Config.CoulFondLCD);
        CurseurX = static_cast<short>(xb + 2);
        CurseurY = static_cast<short>(y);
        ECR_TEXTE(nom);
        CHANGE_POLICE(cPoliceNormale);
        CoulCar = BLACK;
    }
    AJOUT_CHECKBOX(xb + 20 * H(), y, nullptr, 1, CheckOnOffParam, POS_MESS(&M_View_Parametre), MODIF_ONOFF_PARAM);
    y += 3 * H();
    // Quantity list.
    const int y0 = y;
    const int dernier = Nombre() - 1;
    for (int g = 0; g < 9; ++g) {
        if (g == 7 && NOMBRE_VOIE_RESTANTE_EPA() == 0) continue;
        if (g == 8 && Param_Courante != dernier) continue;
        Radio(x0, y, &GrandeurIHM, g, POS_MESS_C(&M_Grandeur, g), MODIF_GRANDEUR_EPA);
        y += 3 * H() / 2;
    }
    Detail(x0 + 12 * H(), y0);
    if (GrandeurIHM != 7 && GrandeurIHM != 8) {
        const int yc = std::max(y, y0 + 12 * H()) + H();
        AJOUT_BUTTON_ICONE(x0, yc, 8 * H(), 3 * H(), POS_MESS(&M_Couleur), "", &XIconePalette, APPEL_COULEUR_PARAM);
        Calibre(x0 + 9 * H(), yc, FenetreGlobal.L - 11 * H());
    }
    if (dessin) {
        TexteSansFond = 1;
        AFF_TOUS_CONTROLES(&TAB_CONTROLE);
        TexteSansFond = 0;
        ECR_FORM_INTERNE();
        AFF_ZONE_LCD(FenetreGlobal);
    }
    CHANGE_CAIRO(cCairo_0);
}
