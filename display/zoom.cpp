// Zoom and window in the memory view, the scroll bars over the record, a channel's range between
// the value cursors, and the drag of the chart's upper edge. Main thread.
#include "display/memoire_vue.h"
#include "display/zoom.h"

#include <algorithm>
#include <cmath>

#include "acquisition/etat_partage.h"
#include "ui/souris.h"
#include "core/config_store.h"
#include "core/echelle_voie.h"
#include "core/type.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bornes.h"
#include "display/curseurs.h"
#include "display/graphe_page.h"
#include "display/memoire_fenetre.h"
#include "display/scroll.h"
#include "platform/clock.h"
#include "power/epa_tables.h"
#include "power/services.h"
#include "scripting/services.h"
#include "settings/services.h"
#include "storage/services.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/deroule.h"
#include "ui/icones.h"
#include "ui/menu_float.h"
#include "ui/texte.h"
#include "ui/touche.h"
#include "ui/zones.h"

char OnEstEnModeZoom = 0;

namespace {

double Colonnes() { return NbLigneReticScroll > 0 ? NbLigneReticScroll : 1; }

double Maximum() { return Duree_Fenetre_Max > 0 ? Duree_Fenetre_Max : cMaxFenetre; }

// Record position of time cursor i.
double PositionCurseur(int i) { return Origine_Fenetre + CursRetX[i] * Duree_Fenetre / Colonnes(); }

int HauteurGraphe() { return FenetreScroll.H > 0 ? FenetreScroll.H : 1; }

}  // namespace

void RETOUR_ZOOM(long c) {
    OnEstEnModeZoom = 1;
    ContexteGraphique.ValiditeAffichage = 0;
    const double max = Maximum();
    if (Origine_Fenetre + Duree_Fenetre > max) {
        Duree_Fenetre = max - Origine_Fenetre;
        if (Duree_Fenetre < 0) {
            Origine_Fenetre = 0;
            Duree_Fenetre = max;
        }
    }
    COHER_FENETRE();
    SAUVE_FENETRE_MEMOIRE();
    if (c > 0 && Duree_Fenetre > 0) {
        const double col = std::trunc((c - Origine_Fenetre) * Colonnes() / Duree_Fenetre);
        if (col >= 0 && col < NbLigneReticScroll) CursRetX[CurseurActif & 1] = static_cast<uint16_t>(col);
    }
    REAFFICH_FT();
    AFFICH_TIME_BASE_COMPLET();
    AFF_POS_TRIG();
}

void MOD_ZOOM(char out) {
    const double max = Maximum();
    const double ancienne = Duree_Fenetre;
    double d = ancienne;
    if (out != 0) {
        d *= 2;
    } else {
        // Below 20 samples the window is not zoomed in further.
        if (static_cast<double>(Longueur_Acquisition) * d / max < 20) return;
        d *= 0.5;
    }
    if (d > max) d = max;
    const double centre = Origine_Fenetre + CursRetX[CurseurActif & 1] * ancienne / Colonnes();
    double o = centre - d / 2;
    if (o < 0) o = 0;
    if (o + d > max) o = std::max(0.0, max - d);
    if (d == ancienne) return;
    Origine_Fenetre = o;
    Duree_Fenetre = d;
    RETOUR_ZOOM(static_cast<long>(std::trunc(centre)));
}

void ZOOM_PLUS() { MOD_ZOOM(0); }
void ZOOM_MOINS() { MOD_ZOOM(1); }

void ZOOM_ENTRE_CURSEUR() {
    double a = PositionCurseur(0), b = PositionCurseur(1);
    if (a > b) std::swap(a, b);
    double d = b - a;
    const double n = Longueur_Acquisition > 0 ? static_cast<double>(Longueur_Acquisition) : 1.0;
    const double minimum = cMaxFenetre * 10 / n;
    if (d < minimum) d = minimum;
    if (d != Duree_Fenetre) {
        Origine_Fenetre = a;
        Duree_Fenetre = d;
    }
    RETOUR_ZOOM(-1);
}

void PLEINE_PAGE() {
    CALCUL_PLEINE_PAGE();
    RETOUR_ZOOM(-1);
}

void SCROLLING(short n) {
    if (ContexteGraphique.TypeGraphe != cGrapheMem) return;
    double s = 1;
    const double division = BDT_Division > 0 ? BDT_Division : 1;
    switch (Config.TypeScroll) {
        case 0: s = Colonnes() * BDT_Pixel / (BDT_Curseur > 0 ? BDT_Curseur : 1); break;
        case 1: s = Colonnes() * BDT_Pixel / division; break;
        case 2: s = Colonnes() * BDT_Pixel / (5 * division); break;
        default: s = 1; break;
    }
    if (!(s > 0)) s = 1;
    ContexteIHM.Auto_Repeat = 1;
    const double max = Maximum();
    double o = Origine_Fenetre + n * Duree_Fenetre / s;
    if (o + Duree_Fenetre > max) o = max - Duree_Fenetre;
    if (o < 0) o = 0;
    Origine_Fenetre = o;
    RETOUR_ZOOM(-1);
}

namespace {

void Derouler(float r, bool vertical) {
    ContexteIHM.Auto_Repeat = 2;
    if (r >= 3) {
        if (Origine_Fenetre + Duree_Fenetre < Maximum()) SCROLLING(1);
    } else if (r >= 2) {
        if (Origine_Fenetre > 0) SCROLLING(-1);
    } else {
        const double f = vertical ? 1.0 - r : r;
        const double max = Maximum();
        double o = f * max - Duree_Fenetre / 2;
        o = std::clamp(o, 0.0, std::max(0.0, max - Duree_Fenetre));
        if (o != Origine_Fenetre) {
            Origine_Fenetre = o;
            RETOUR_ZOOM(-1);
        }
    }
}

}  // namespace

void DEROUL_SCROLLING_HOR() { Derouler(Resul_Deroul_Hor, false); }
void DEROUL_SCROLLING_VER() { Derouler(Resul_Deroul_Ver, true); }

void ZOOM_ENTRE_CURSEUR_V_NEW() {
    if (CursRetY[0] == CursRetY[1]) return;
    const double a = CursRetY[0] / static_cast<double>(HauteurGraphe());
    const double b = CursRetY[1] / static_cast<double>(HauteurGraphe());
    const bool epa = Config.Valid_Epa_1000 != 0 && Recup_Vrai_Voie_Courante();
    const int ch = std::clamp<int>(static_cast<uint8_t>(Param_Courante), 0, 95);
    float mn, mx;
    if (epa) {
        CALCUL_MINMAX_EPA(&mn, &mx, static_cast<char>(Param_Courante));
    } else {
        mn = MinVoie[ch];
        mx = MaxVoie[ch];
    }
    double v1, v2;
    if (Config.ModeVisuLCD == cVisuXY && ChangementCurseurXY == 1) {   // the XY plot's X channel: left is the minimum
        v1 = mn + a * (mx - mn);
        v2 = mn + b * (mx - mn);
    } else {
        v1 = mx - a * (mx - mn);
        v2 = mx - b * (mx - mn);
    }
    if (v1 > v2) std::swap(v1, v2);
    if (epa) {
        MODIF_ZOOM_EPA(static_cast<float>(v1), 0);
        MODIF_ZOOM_EPA(static_cast<float>(v2), 1);
    } else {
        Entree_Courante = static_cast<char>(ch);
        RangeIHM = static_cast<float>(v2 - v1);
        ZeroIHM = static_cast<float>(v1 + RangeIHM / 2);
        MOD_CHANGER_CALIBRE();
    }
    Entree_Courante = static_cast<char>(Param_Courante);
    REAFFICHAGE_FT();
    // The cursors' texts give the values under them at the new scale.
    AFF_NEW_CURS();
}

void RECUP_ZOOM_NEW() {
    const bool epa = Config.Valid_Epa_1000 != 0 && Recup_Vrai_Voie_Courante();
    const int ch = std::clamp<int>(static_cast<uint8_t>(Param_Courante), 0, 95);
    if (epa) {
        // A power-analysis parameter gets its whole range back.
        const int k = static_cast<uint8_t>(Param_Courante);
        if (k < NB_PARAM_EPA) {
            Config.C.ZoomEPAMin[k] = 0;
            Config.C.ZoomEPAMax[k] = 10000;
            SAUVE_CONFIG(&Config.C.ZoomEPAMin[k], sizeof Config.C.ZoomEPAMin[k]);
            SAUVE_CONFIG(&Config.C.ZoomEPAMax[k], sizeof Config.C.ZoomEPAMax[k]);
        }
    } else {
        Entree_Courante = static_cast<char>(ch);
        RangeIHM = BlocCourant.Range[ch];
        ZeroIHM = BlocCourant.Zero[ch];
        PositionEcranIHM = BlocCourant.PositionEcran[ch];
        MOD_CHANGER_CALIBRE();
    }
    Entree_Courante = static_cast<char>(Param_Courante);
    REAFFICHAGE_FT();
    // The cursors' texts give the values under them at the new scale.
    AFF_NEW_CURS();
}

namespace {

void FinDeplacementScroll() {
    AFF_NEW_CURS();
    ACTUALISATION_MATH();
}

}  // namespace

bool TEST_CHG_FENETRE_SCROLL() {
    if (Config.ModeVisuLCD == cVisuXY || Config.Vertical == 1) return false;
    const int x = PositionSourisX, y = PositionSourisY;
    const tRectangle& f = FenetreScroll;
    if (x < f.X + 1 || x > f.X + 31 || y < f.Y + 1 || y > f.Y + 31) return false;
    Touchescrolling = 1;
    AppelScrolling = APPEL_FENETRE_SCROLL_DEPLACE;
    LancerFinScrolling = FinDeplacementScroll;
    ContexteIHM.Auto_Repeat = 1;
    AFF_PNG_CURSEUR_INTERNE();
    return true;
}

void AFF_PNG_CURSEUR_INTERNE() {
    // Laid on the composed image only: the next composition of the chart takes it away.
    const tRectangle& f = FenetreScroll;
    const int zone = Cairo_Courant;
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    CurseurX = f.X;
    CurseurY = f.Y;
    AFF_PNG_ZOOM(&view_fullScreen_plein, 32, 32, 1);
    CHANGE_CAIRO(zone);
    AFF_ZONE_LCD(tRectangle{f.X, f.Y, 32, 32, 0, 0, 0});
}

void APPEL_FENETRE_SCROLL_DEPLACE() {
    static int ancienY = -1;
    const int y = PositionSourisY;
    if (y == ancienY) return;
    ancienY = y;
    const float rapport = ConfBase.RapportScroll > 0.05f ? ConfBase.RapportScroll : 1.0f;
    const int total = static_cast<int>(FenetreScroll.H / rapport);
    if (total <= 0) return;
    float r = static_cast<float>(FenetreScroll.Y + FenetreScroll.H - y) / total;
    r = std::clamp(r, 0.1f, 1.0f);
    ConfBase.RapportScroll = r;
    REAFFICHAGE_FT();
    AFF_PNG_CURSEUR_INTERNE();
}

void AFF_POS_TRIG() {
    // Drawn only where the layout kept its room: never below the screen or over the time strip.
    // Only for a window shorter than the record: the full page's span carries up to one unit of
    // rounding over the window's, and the bar then was one thumb over the whole track (a white
    // band under the time labels).
    ContexteGraphique.ValiditeScrollBar = ContexteGraphique.TypeGraphe == cGrapheMem &&
                                                  Duree_Fenetre < Maximum() - 1.0 && PlaceBarreDeroulement != 0
                                              ? 1
                                              : 0;
    if (ContexteGraphique.ValiditeScrollBar == 0) {
        ContexteIHM.ControleDerouleHOR = 0;
        ContexteIHM.ControleDerouleVER = 0;
        if (ContexteGraphique.TypeGraphe == cGrapheMem) EFFACER_SCROLLBAR();
        return;
    }
    CALCUL_SCROLLBAR();
}

// The memory view of a running acquisition in zoom mode: the window the operator chose is kept
// (within the block) and shown again as the block grows, with its time base and trigger mark.
void AFF_FENETRE_BLOC() { RETOUR_ZOOM(-1); }
