// Real-time analysis page: the division of the page between the scope, harmonic, phasor and
// parameter views by the view mask, the parameter panel, the side panel shown beside other
// pages, the touches and menu entries of the page, and the span texts of a parameter.
// Main thread.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "acquisition/flux_rapide.h"
#include "acquisition/inputs.h"
#include "acquisition/oscillo.h"
#include "ui/souris.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "core/reglages_utilisateur.h"
#include "core/varconf.h"
#include "display/couleurs_voie.h"
#include "display/graphe_page.h"
#include "display/ligne_status.h"
#include "display/menu_graphique.h"
#include "display/reticule.h"
#include "display/scroll.h"
#include "power/epa_calcul.h"
#include "power/epa_ecrans.h"
#include "power/services.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/garde_acquis.h"
#include "ui/menu_fi.h"
#include "ui/menu_fi_dessin.h"
#include "ui/messages.h"
#include "ui/message_text.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

tRectangle Rect_EPA = {}, RectParamEPA = {}, RectFresnelEPA = {}, RectZoneFFTEPA = {};
int NombreColonnePossible = 1, NombreLignePossible = 1, LargeurTexteGraphique = 20, NombreEntPremiereColonne = 1,
    HauteurTexteEPA = 10, PoliceTXT = 0, DebutCol = 0, CursYTTXT = 0, DemarrageTexteGraphiqueX = 0,
    DemarrageTexteGraphiqueY = 0;
char MenuGraphiqueEPA = 0;

// The analysis never hides channel names and values inside the chart.
bool VALIDITE_RETICULE_EPA() { return true; }

// ---- Layout ----

int MASQUE_VUES_EPA() {
    const tConfigEPA_7381_1& c = Config.C;
    return (c.ValiditeVisuScope ? 1 : 0) | (c.ValiditeVisuFFT ? 2 : 0) | (c.ValiditeVisuParam ? 4 : 0) |
           (c.ValiditeVisuVecteur ? 8 : 0);
}

namespace {
tRectangle R(int x, int y, int l, int h) {
    return {static_cast<short>(x), static_cast<short>(y), static_cast<short>(l), static_cast<short>(h), 0, 0, 0};
}
}  // namespace

tDispositionEPA DISPOSITION_EPA(int mask, int y0, int W, int H) {
    tDispositionEPA d;
    const tRectangle page = R(0, y0, W, H);
    d.Scope = d.FFT = d.Param = d.Fresnel = page;
    // The outer ring and the arrowheads on it, drawn 2 pixels wide, keep clear of the zone's
    // edges and of the value list beside or under the diagram.
    d.Longueur = 72 - kMargeEtoile;
    d.CentreX = 72;
    d.CentreY = y0 + 72;
    d.TexteX = 0;
    d.TexteY = y0 + 144;
    d.PoliceFFTNormale = false;
    const int P = 144;
    const int h2 = H / 2, h4 = H / 4, h3 = H / 3;
    switch (mask & 15) {
        case 1: case 2: case 4: case 8: break;
        case 3: d.Scope = R(0, y0, W, h2); d.FFT = R(0, y0 + h2, W, H - h2); break;
        case 5: d.Param = R(0, y0, W, h4); d.Scope = R(0, y0 + h4, W, H - h4); break;
        case 6: d.Param = R(0, y0, W, h4); d.FFT = R(0, y0 + h4, W, H - h4); break;
        case 7:
            d.Param = R(0, y0, W / 4, H);
            d.Scope = R(W / 4, y0, W - W / 4, h2);
            d.FFT = R(W / 4, y0 + h2, W - W / 4, H - h2);
            break;
        case 9: d.Fresnel = R(0, y0, P, H); d.Scope = R(P, y0, W - P, H); break;
        case 10: d.Fresnel = R(0, y0, P, H); d.FFT = R(P, y0, W - P, H); break;
        case 11:
            d.Fresnel = R(0, y0, P, H);
            d.Scope = R(P, y0, W - P, h2);
            d.FFT = R(P, y0 + h2, W - P, H - h2);
            break;
        case 12: d.Fresnel = R(0, y0, P, H); d.Param = R(P, y0, W - P, H); break;
        case 13:
            d.Fresnel = R(0, y0, P, H);
            d.Param = R(P, y0, W - P, h3);
            d.Scope = R(P, y0 + h3, W - P, H - h3);
            break;
        case 14:
            d.Fresnel = R(0, y0, P, H);
            d.Param = R(P, y0, W - P, h3);
            d.FFT = R(P, y0 + h3, W - P, H - h3);
            break;
        default: {   // 0 and 15: all four
            const int lp = LongTotTexteFres + 148;
            d.Fresnel = R(0, y0, lp, P);
            d.TexteX = 147;
            d.TexteY = y0;
            d.Param = R(0, y0 + P, lp, H - P);
            d.Scope = R(lp, y0, W - lp, h2);
            d.FFT = R(lp, y0 + h2, W - lp, H - h2);
            d.PoliceFFTNormale = true;
            break;
        }
    }
    // A view that is off keeps a 2-pixel sliver (the scope machinery and the bars need a zone).
    if ((mask & 1) == 0 && mask != 0) d.Scope.L = 2;
    if ((mask & 2) == 0 && mask != 0) d.FFT.L = 2;
    return d;
}

void CALCUL_GEOMETRIE_EPA() {
    INIT_RECTANGLE_STATUS(2);
    const int y0 = FinStatusY;
    const tDispositionEPA d = DISPOSITION_EPA(MASQUE_VUES_EPA(), y0, MaxEcranX, MaxEcranY - y0);
    Rect_EPA = R(0, y0, MaxEcranX, MaxEcranY - y0);
    FenetreScroll = d.Scope;
    HauteurGraphTot = d.Scope.H;
    // The chart machinery laid the whole page out as one chart: its columns, bands, graticule
    // rows and time per pixel follow the scope's own zone, or the traces run past it, start off
    // its left edge and take the whole page's height.
    FenetreAuDessusScroll = {d.Scope.X, d.Scope.Y, d.Scope.L, 0, 0, 0, 0};
    NbLigneReticScroll = static_cast<uint16_t>(std::max<int>(d.Scope.L, 1));
    CALCUL_RETICULE();
    CALCUL_TEMPS_RETICULE();
    RectZoneFFTEPA = d.FFT;
    RectParamEPA = d.Param;
    RectFresnelEPA = d.Fresnel;
    LongueurFleche = d.Longueur;
    CentreEtoileX = d.CentreX;
    CentreEtoileY = d.CentreY;
    PositText_X = d.TexteX;
    PositText_Y = d.TexteY;
    PoliceFFT = d.PoliceFFTNormale ? cPoliceNormale : cPoliceNormale - 2;
}

// ---- Page ----

void INIT_DEMARR_GRA_EPA() {
    if (Config.Valid_Epa_1000 == 0) return;
    ContexteGraphique.FreezeEcran = 0;
    MODE_VISU(cVisuFt);
}

namespace {
bool Dessinable() { return ImageCairo[cCairo_ZONE_GRAPHIQUE] != nullptr; }

// Puts a rectangle of the page on the screen. An open display form is laid over it as on the
// chart page: the live views, redrawn many times a second, would otherwise cover it.
void Poser(const tRectangle& r) {
    if (ValiditeFenetreGlobal) AFFICH_IMAGE_ZONE(&r);
    else AFF_ZONE_LCD(r);
}

void Fond(const tRectangle& r) {
    if (r.L <= 2 || r.H <= 0) return;
    PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(r, cCairo_ZONE_GRAPHIQUE, static_cast<uint32_t>(Config.CoulFondLCD));
}
}  // namespace

void DEMARRE_FOND_EPA() {
    CALCUL_GEOMETRIE_EPA();
    if (!Dessinable()) return;
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    Fond(Rect_EPA);
    // The chart machinery drew its time strip and scale labels for a chart of the whole page
    // into the trace zone; the page has none of them: that zone starts empty too.
    PEINDRE_ZONE_ECRAN(Rect_EPA, cCairo_ZONE_VECTEUR, VRAICOUL_FOND());
    if (Config.C.ValiditeVisuVecteur) Fond(RectFresnelEPA);
    if (Config.C.ValiditeVisuFFT) {
        Fond(RectZoneFFTEPA);
        DEMARRE_FFT();
    }
    if (Config.C.ValiditeVisuParam) DEMARRE_AFF_PARAM();
    CHANGE_CAIRO(cCairo_0);
    Poser(Rect_EPA);
}

void AFF_GRA_EPA() {
    // A help text shown over the page stays until help ends.
    if (ModeAide != 0 || ContexteGraphique.FreezeEcran != 0 || !Dessinable()) return;
    const tConfigEPA_7381_1& c = Config.C;
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    const char sans = TexteSansFond;
    TexteSansFond = 1;
    if (c.ValiditeVisuParam) AFF_PARAM_EPA(1);
    if (c.ValiditeVisuVecteur) AFF_FRESNEL_EPA();
    if (c.ValiditeVisuFFT) DESSINE_HARMONIQUES();
    TexteSansFond = sans;
    CHANGE_CAIRO(cCairo_0);
    if (c.ValiditeVisuScope) DEMANDE_TRACESCOPE();
    Poser(Rect_EPA);
}

// ---- Parameter panel ----

int LargeurMaxParam() {
    const int n = static_cast<uint8_t>(Config.C.SavNbParametres);
    if (n == 0) return 20;
    int l = 0;
    for (int k = 0; k < n && k < NB_PARAM_EPA; ++k) {
        char t[96];
        switch (BitValeur[k].GrandeurEPA()) {
            case 7: std::snprintf(t, sizeof t, "%s", "00:-0000.000 mV.....");
                break;
            case 8: std::snprintf(t, sizeof t, "%s", "0000000000000000"); break;
            default: {
                char nom[32], v[48];
                CALCUL_NOM_PARAM(nom, static_cast<char>(k), 0, 0);
                MESSAGE_INS_EPA(v, static_cast<char>(k), -ValMaxEpa[k], 0);
                std::snprintf(t, sizeof t, "%s: %s", nom, v);
            }
        }
        l = std::max(l, LongMessX(t));
    }
    return l + LongBlanc;
}

namespace {

// Inside the parameter panel's frame (a one-pixel line and a one-pixel gap).
tRectangle INTERIEUR_PARAM_EPA() {
    const tRectangle& p = RectParamEPA;
    tRectangle r = p;
    r.X = static_cast<short>(p.X + 2);
    r.Y = static_cast<short>(p.Y + 2);
    r.L = static_cast<short>(std::max(p.L - 4, 0));
    r.H = static_cast<short>(std::max(p.H - 4, 0));
    return r;
}

}  // namespace

void DEMARRE_AFF_PARAM() {
    if (Config.Valid_Epa_1000 == 0) return;
    const int n = std::max<int>(static_cast<uint8_t>(Config.C.SavNbParametres), 1);
    // The panel's frame in the graticule colour; the grid is laid out inside it.
    const tRectangle& p = RectParamEPA;
    if (ImageCairo[Cairo_Courant] != nullptr && p.L > 4 && p.H > 4) {
        const uint32_t coul = CoulCar;
        CoulCar = static_cast<uint32_t>(Config.CoulReticule);
        ECR_rectangle(p.X, p.Y, p.X + p.L - 1, p.Y + p.H - 1);
        CoulCar = coul;
    }
    const tRectangle r = INTERIEUR_PARAM_EPA();
    bool trouve = false;
    for (int f = 30; f >= 9; --f) {
        CHANGE_POLICE(f);
        const int largeur = std::max(LargeurMaxParam(), 1);
        const int colonnes = r.L / largeur;
        const int lignes = r.H / std::max<int>(HauteurCarac, 1) - 2;
        if (colonnes > 0 && lignes > 0 && lignes * colonnes >= n) {
            PoliceTXT = f;
            LargeurTexteGraphique = largeur;
            NombreColonnePossible = colonnes;
            trouve = true;
            break;
        }
    }
    if (!trouve) {
        CHANGE_POLICE(cPoliceNormale);
        return;
    }
    NombreLignePossible = n / NombreColonnePossible + (n % NombreColonnePossible != 0 ? 1 : 0);
    // With fewer parameters than the grid holds, the columns actually used.
    NombreColonnePossible = std::min(NombreColonnePossible, (n + NombreLignePossible - 1) / NombreLignePossible);
    NombreEntPremiereColonne = NombreLignePossible;
    const int libreX = r.L - NombreColonnePossible * LargeurTexteGraphique;
    DebutCol = libreX / (NombreColonnePossible + 1);
    CursYTTXT = LargeurTexteGraphique + DebutCol;
    const int libreY = r.H - NombreLignePossible * HauteurCarac;
    HauteurTexteEPA = HauteurCarac + libreY / (NombreLignePossible + 1);
    DemarrageTexteGraphiqueX = r.X + DebutCol;
    DemarrageTexteGraphiqueY = r.Y + libreY / (NombreLignePossible + 1);
}

void AFF_PARAM_EPA(char clear) {
    DEMARRE_AFF_PARAM();
    if (ImageCairo[Cairo_Courant] == nullptr) return;
    const tRectangle r = INTERIEUR_PARAM_EPA();
    if (clear) {
        SET_COULEUR(static_cast<uint32_t>(Config.CoulFondLCD));
        cairo_rectangle(CR(), r.X, r.Y, r.L, r.H);
        cairo_fill(CR());
    }
    CHANGE_POLICE(PoliceTXT);
    const int n = std::max<int>(static_cast<uint8_t>(Config.C.SavNbParametres), 1);
    for (int k = 0; k < n && k < NB_PARAM_EPA; ++k) {
        const int col = k / NombreLignePossible, ligne = k % NombreLignePossible;
        const int x = DemarrageTexteGraphiqueX + col * CursYTTXT;
        const int y = DemarrageTexteGraphiqueY + ligne * HauteurTexteEPA;
        const bool montre = TST_B_ONOFF(Config.OnOffEPA, k);
        uint32_t coul = static_cast<uint32_t>(Config.CouleurParam[k]);
        if (!montre) coul = CHANGER_TRANS(coul, 100);
        CurseurX = static_cast<short>(x);
        CurseurY = static_cast<short>(y);
        if (BitValeur[k].GrandeurEPA() == 8) {
            const uint16_t mot = Valeur_Epa[k];
            const int logiques = std::clamp<int>(Config.OnOffPap.Nb_Voie_logique, 0, 16);
            for (int b = 0; b < 16; ++b) {
                // Each input in its logic channel's colour, those past the configured count faded.
                CoulCar = VRAI_CCOUL_LOG(static_cast<uint8_t>(b), 0);
                if (b >= logiques)
                    CoulCar = CHANGER_TRANS(CoulCar, 200);
                else if (!montre)
                    CoulCar = CHANGER_TRANS(CoulCar, 100);
                const char c[2] = {static_cast<char>((mot >> b) & 1 ? '1' : '0'), 0};
                ECR_TEXTE(c);
                if (b % 4 == 3) CurseurX = static_cast<short>(CurseurX + LongBlanc);
            }
            continue;
        }
        char t[96];
        CAL_MESSAGE_INST_EPA(t, static_cast<char>(k));
        CoulCar = coul;
        ECR_TEXTE(t);
    }
    CHANGE_POLICE(cPoliceNormale);
}

// ---- Side panel ----

void AFF_BAR_GRAPHE_EPA() {
    if (ImageCairo[cCairo_ZONE_GRAPHIQUE] == nullptr) return;
    const int largeur = MaxEcranX / 4 - 4;
    CHANGE_POLICE(cPoliceNormale);
    const int haut = 9 * HauteurCarac;
    const int y0 = FinStatusY;
    const tRectangle sav = RectFresnelEPA;
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    const tRectangle panneau = R(0, y0, largeur, MaxEcranY - y0);
    SET_COULEUR(static_cast<uint32_t>(Config.CoulFondLCD));
    cairo_rectangle(CR(), panneau.X, panneau.Y, panneau.L, panneau.H);
    cairo_fill(CR());
    if (NombreDeReseau == 0) {
        const int quart = largeur / 4;
        LongueurFleche = std::max(quart - kMargeEtoile, 1);
        CentreEtoileX = quart;
        CentreEtoileY = y0 + quart;
        PositText_X = 2 * quart;
        PositText_Y = y0;
        DESSINE_ETOILE(0);
        AFF_VALEUR_FRESNEL(0, 0);
    } else {
        LongueurFleche = haut / 4;
        CHANGE_POLICE(cPoliceNormale - 3);
        for (int n = 0; n < 2; ++n) {
            CentreEtoileX = LongueurFleche;
            CentreEtoileY = y0 + LongueurFleche + n * 2 * LongueurFleche;
            PositText_X = 2 * LongueurFleche;
            PositText_Y = y0 + n * 2 * LongueurFleche;
            DESSINE_ETOILE(static_cast<char>(n));
            AFF_VALEUR_FRESNEL(static_cast<char>(n), 1);
        }
        CHANGE_POLICE(cPoliceNormale);
    }
    RectFresnelEPA = sav;
    RectParamEPA = R(0, y0 + haut, largeur, MaxEcranY - y0 - haut);
    // The panel was just cleared: the values go on it without a box of the current text
    // background (the window's colour while a window is open).
    const char sans = TexteSansFond;
    TexteSansFond = 1;
    AFF_PARAM_EPA(0);
    TexteSansFond = sans;
    CHANGE_CAIRO(cCairo_0);
    Poser(panneau);
}

void TESTER_SOURIS_BARGRA_EPA() {
    const tRectangle& r = RectParamEPA;
    if (PositionSourisX > r.X + r.L) return;
    if (TESTER_MODE_EXPERT()) return;
    if (PositionSourisY < r.Y) {
        CONF_EPA();
        return;
    }
    if (r.H <= 0) return;
    const float f = static_cast<float>(PositionSourisY - r.Y) / r.H;
    const int n = std::max<int>(static_cast<uint8_t>(Config.C.SavNbParametres), 1);
    int p;
    if (NombreColonnePossible == 2) {
        p = static_cast<int>(f * NombreLignePossible);
        if (PositionSourisX > r.X + r.L / 2) p += NombreLignePossible;
    } else {
        p = static_cast<int>(f * n);
    }
    p = std::clamp(p, 0, n - 1);
    Param_Courante = static_cast<uint8_t>(p);
    APPEL_PARAM_EPA();
}

// ---- Menu entries ----

void CHANGE_VALID_VISU_EPA() {
    tConfigEPA_7381_1& c = Config.C;
    switch (MenuGraphiqueEPA) {
        case 1: c.ValiditeVisuScope ^= 1; break;
        case 2: c.ValiditeVisuFFT ^= 1; break;
        case 3: c.ValiditeVisuVecteur ^= 1; break;
        case 4: c.ValiditeVisuParam ^= 1; break;
        default: break;
    }
    T_GRAPHIQUE_IHM();
}

void MENU_GRAPHIQUE_EPA() {
    // A frozen screen re-enters the page, except from inside the page's own rebuild.
    if (ContexteGraphique.FreezeEcran != 0 && OnCalculGraphe == 0) {
        T_GRAPHIQUE_IHM();
        return;
    }
    SousMenuGraphique = 0;
    MENU_GRAPHIQUE_GLOBAL();
}

void RETOUR_GRAPHIQUE_EPA() {
    MenuGraphiqueEPA = 0;
    MENU_GRAPHIQUE_EPA();
}

void CALCUL_MENU_EPA_SCOPE() {
    if (SousMenuGraphique == 6) MENU_GRAPHIQUE_GLOBAL();
}

// The trigger page's title in analysis mode; its soft keys are drawn by the page (AFF_MENU).
void T_DECLEN_EPA() { pTabMesMenu[0] = &M_Declencheur; }

tOn_Off_7381_1 RECUP_ONOFF_SCOPE_EPA() {
    tOn_Off_7381_1 s = Config.OnOffEPA_SCOPE;
    if (VitesseEPA_Rapide != 0) {
        for (int e = NbVoieEPARap; e < Entree_Maximum && e < 128; ++e) ENLEVE_ONOFF(&s, e);
        s.ValiditeFonction = 0;
        s.VarVoieSup = 0;
    }
    return s;
}

// ---- Spans ----

double ValTrig(char kc, char high) {
    const int k = static_cast<uint8_t>(kc) % NB_PARAM_EPA;
    const uint16_t code = high ? Config.C.TrigEPAMax[k] : Config.C.TrigEPAMin[k];
    return ValMinEpa[k] + code * (static_cast<double>(ValMaxEpa[k]) - ValMinEpa[k]) / 10000.0;
}

namespace {
void Spans(char* low, char* high, char kc, char noUnit, const uint16_t* basTab, const uint16_t* hautTab) {
    low[0] = high[0] = '\0';
    const int k = static_cast<uint8_t>(kc) % NB_PARAM_EPA;
    const double s = static_cast<double>(ValMaxEpa[k]) - ValMinEpa[k];
    const float bas = static_cast<float>(ValMinEpa[k] + basTab[k] * s / 10000.0);
    const float haut = static_cast<float>(ValMinEpa[k] + hautTab[k] * s / 10000.0);
    if (noUnit) MESSAGE_INS_EPA_SANSUNITE(low, static_cast<char>(k), bas, 0);
    else MESSAGE_EPA_COMPRESSER(low, static_cast<char>(k), bas, 0);
    MESSAGE_EPA_COMPRESSER(high, static_cast<char>(k), haut, 0);
}
}  // namespace

void CALCUL_SUP_TRIGGER(char* low, char* high, char kc, char noUnit) {
    const int k = static_cast<uint8_t>(kc) % NB_PARAM_EPA;
    const uint32_t g = BitValeur[k].GrandeurEPA();
    if (g == 8) {
        low[0] = high[0] = '\0';
        return;
    }
    if (g == 7) {
        const int e = static_cast<int>(BitValeur[k].EntreeEPASup()) % NB_VOIE_ANALOGIQUE;
        CALCUL_MESS_BASE(low, Config.TrigEnt[e][0], 2);
        CALCUL_MESS_BASE(high, Config.TrigEnt[e][1], 2);
        return;
    }
    Spans(low, high, kc, noUnit, Config.C.TrigEPAMin, Config.C.TrigEPAMax);
}

void CALCUL_SUP_ZOOM(char* low, char* high, char kc, char noUnit) {
    const int k = static_cast<uint8_t>(kc) % NB_PARAM_EPA;
    if (Config.Valid_Epa_1000 == 0 || BitValeur[k].GrandeurEPA() == 7) {
        const int e = Config.Valid_Epa_1000 == 0
                          ? k
                          : static_cast<int>(BitValeur[k].EntreeEPASup()) % NB_VOIE_ANALOGIQUE;
        MESSAGE_ENTREE_COMPRESSER(low, static_cast<char>(e), 0);
        MESSAGE_ENTREE_COMPRESSER(high, static_cast<char>(e), 65536);
        return;
    }
    if (BitValeur[k].GrandeurEPA() == 8) {
        low[0] = high[0] = '\0';
        return;
    }
    Spans(low, high, kc, noUnit, Config.C.ZoomEPAMin, Config.C.ZoomEPAMax);
}
