// Channel values on the graph page (see panneau_numerique.h). Main thread.
#include "acquisition/etat_partage.h"
#include "display/panneau_numerique.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/onoff.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/couleurs_voie.h"
#include "display/menu_graphique.h"
#include "display/reticule.h"
#include "display/scroll.h"
#include "display/temps_textes.h"
#include "display/valeurs_voie.h"
#include "paper/nom_voie.h"
#include "platform/calllog.h"
#include "power/services.h"
#include "scripting/services.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

tRectangle RectNumerique = {};
int NbColonneDMM = 4;
tRectangle Rect_DMM_RETICULE = {};
uint16_t PositionEcriture[NB_VOIE] = {};
int RalentirDMM = 0;
tRectangle LignesDansReticule[cMaxLignesReticule] = {};
int NbLignesDansReticule = 0;

namespace {

bool Epa() { return Config.Valid_Epa_1000 != 0; }

// Where the text zone may hold ink (non-zero pixels) inside the chart: everything else there is
// transparent, so blending only this box over the chart gives the same picture as blending the
// whole chart. Unknown (whole chart) until the first clear.
struct tEncre {
    bool connue = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // x1, y1 exclusive; empty when x0 >= x1
};
tEncre Encre;

void EncreVide() { Encre = {true, 0, 0, 0, 0}; }

void EncrePartout() { Encre.connue = false; }

// Adds a box (clipped to the chart) to the ink.
void AjouterEncre(int x0, int y0, int x1, int y1) {
    const tRectangle& f = FenetreScroll;
    x0 = std::max<int>(x0, f.X);
    y0 = std::max<int>(y0, f.Y);
    x1 = std::min<int>(x1, f.X + f.L);
    y1 = std::min<int>(y1, f.Y + f.H);
    if (!Encre.connue || x0 >= x1 || y0 >= y1) return;
    if (Encre.x0 >= Encre.x1) {
        Encre = {true, x0, y0, x1, y1};
        return;
    }
    Encre.x0 = std::min(Encre.x0, x0);
    Encre.y0 = std::min(Encre.y0, y0);
    Encre.x1 = std::max(Encre.x1, x1);
    Encre.y1 = std::max(Encre.y1, y1);
}

// A channel whose value the panels show: on in the recorded set, a function channel only while
// function channels are in use and it is one of the active ones (a function bit left in the
// set would show an empty name and a meaningless reading).
bool ValeurMontree(int ch) {
    if (!VRAI_TST_B_ONOFF(Config.OnOffPap, ch)) return false;
    return ch < NB_VOIE_ANALOGIQUE ||
           ch < PREMIERE_VOIE_FONCTION + std::clamp<int>(Config.NombreFonctionsActives, 0, 24);
}

// Full name of a channel without blanks.
void NomSansBlanc(char* t, size_t n, int ch) {
    char nom[96];
    TR_NOM_VOIE(nom, static_cast<uint8_t>(ch));
    size_t k = 0;
    for (size_t i = 0; nom[i] != 0 && k + 1 < n; ++i)
        if (nom[i] != ' ') t[k++] = nom[i];
    t[k] = 0;
}

// Logic bits at the cursor, with a half-character gap after every fourth.
void BitsLogiques(int limite) {
    const uint32_t mot = static_cast<uint32_t>(TabLecEntree[VOIE_LOGIQUE]) |
                         (static_cast<uint32_t>(TabLecEntree[97]) << 16);
    const int nb = std::clamp<int>(Config.OnOffPap.Nb_Voie_logique, 0, 32);
    for (int i = 0; i < nb && CurseurX < limite; ++i) {
        const uint8_t bit = static_cast<uint8_t>((mot >> i) & 1u);
        CoulCar = VRAI_CCOUL_LOG(static_cast<uint8_t>(i), bit);
        ECR_TEXTE(bit ? "1" : "0");
        if (i % 4 == 3 && i != 15) CurseurX = static_cast<short>(CurseurX + HauteurCarac / 2);
    }
}

int NbElements() {
    if (Epa()) return NB_ONOFF_TOTAL(OnOffGraOk);
    return NB_ONOFF_TOTAL(Config.OnOffPap) - (TST_B_ONOFF(Config.OnOffPap, VOIE_LOGIQUE) ? 1 : 0) +
           1;
}

}  // namespace

// ---- Panel above the chart ----

int CAL_AFF_NUMERIQUE() {
    if (Valid_Aff_Numerique != 1) return 0;
    const int n = NbElements();
    NbColonneDMM = n < 5 ? 2 : (n < 7 ? 3 : 4);
    const int lignes = (n + NbColonneDMM - 1) / NbColonneDMM;
    return static_cast<int>(std::lround((lignes + 0.5) * HauteurPolice(ConfBase.PoliceNomReticule)));
}

void INIT_AFF_NUMERIQUE() {
    const int h = CAL_AFF_NUMERIQUE();
    int y = HautTouche + 1;
    if (Valid_Option_Math != 0 && ConfBase.FenetreMathInterne == 0) y += HauteurMath;
    RectNumerique = {0, static_cast<short>(y), static_cast<short>(cDebToucheMenu - 1), static_cast<short>(h), 7,
                     static_cast<uint32_t>(Config.CoulFondLCD), static_cast<uint32_t>(Config.CoulReticule)};
}

void AFFICHE_FENETRE_DMM() {
    INIT_AFF_NUMERIQUE();
    if (RectNumerique.H <= 2) return;
    CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
    tRectangle r = RectNumerique;
    r.X = static_cast<short>(r.X + 1);
    r.Y = static_cast<short>(r.Y + 1);
    r.L = static_cast<short>(r.L - 2);
    r.H = static_cast<short>(r.H - 2);
    AFF_RECTANGLE(r, 7);
    const char sansFond = TexteSansFond;
    TexteSansFond = 1;
    VRAI_AFFICHE_FENETRE_DMM(1);
    TexteSansFond = sansFond;
    COPY_ZONE_GRAPHIQUE(RectNumerique, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
    CHANGE_CAIRO(cCairo_0);
    AFFICH_IMAGE_ZONE(&RectNumerique);
}

void VRAI_AFFICHE_FENETRE_DMM(uint8_t draw) {
    if (draw == 0) return;
    CHANGE_POLICE(ConfBase.PoliceNomReticule);
    const int c = HauteurCarac;
    const int cols = std::max(NbColonneDMM, 1);
    const int w = cDebToucheMenu / cols;
    int k = 0;
    const auto place = [&](int i) {
        CurseurX = static_cast<short>(RectNumerique.X + (i % cols) * w + 2);
        CurseurY = static_cast<short>(RectNumerique.Y + c / 4 + (i / cols) * c);
    };
    if (Epa()) {
        for (int p = 0; p < 97; ++p) {
            if (!TST_B_ONOFF(OnOffGraOk, p)) continue;
            place(k++);
            const int limite = CurseurX + w - 4;
            if (p == VOIE_LOGIQUE) {
                BitsLogiques(limite);
                continue;
            }
            char t[128];
            CAL_MESSAGE_INST_EPA(t, static_cast<char>(p));
            FORMAT_LONGUEUR_TEXTE(t, w - 4);
            CoulCar = COUL_PARAM(p);
            ECR_TEXTE(t);
        }
        return;
    }
    for (int ch = 0; ch < NB_VOIE; ++ch) {
        if (!ValeurMontree(ch)) continue;
        place(k++);
        char valeur[cLongTexteValeurInst], nom[96];
        MESSAGE_INSTANTANE(valeur, static_cast<uint8_t>(ch));
        NomSansBlanc(nom, sizeof nom, ch);
        NORMER_MESSAGE_LCD_2(nom, static_cast<int16_t>(w - LongMessX(valeur) - c));
        CoulCar = VRAI_COULEUR(ch);
        ECR_TEXTE(nom);
        ECR_TEXTE(valeur);
    }
    place(k);
    BitsLogiques(CurseurX + w - 4);
}

// ---- Inside the chart ----

void RAZ_DMM_RETICULE() {
    // Transparent: blended over the chart. Only where ink was written, once that is known.
    if (Encre.connue) {
        if (Encre.x0 < Encre.x1)
            PEINDRE_ZONE_ECRAN({static_cast<short>(Encre.x0), static_cast<short>(Encre.y0),
                                static_cast<short>(Encre.x1 - Encre.x0), static_cast<short>(Encre.y1 - Encre.y0), 0, 0, 0},
                               cCairo_ZONE_TEXTE, 0);
    } else {
        PEINDRE_ZONE_ECRAN(FenetreScroll, cCairo_ZONE_TEXTE, 0);
    }
    EncreVide();
    Rect_DMM_RETICULE = {};
    NbLignesDansReticule = 0;
}

void ECR_TEXTE_DANS_RETICULE(char* text, uint8_t ch) {
    if (text == nullptr || ch >= NB_VOIE) return;
    const int c = HauteurCarac;
    const int bande = std::min<int>(EcranLCD[ch], 95);
    const int n = PositionEcriture[bande]++;
    const tRectangle& f = FenetreScroll;
    if (VerticScroll == 1) {
        CurseurX = static_cast<short>(f.X + TabEcranLCD[bande] + n * c);
        CurseurY = static_cast<short>(f.Y + f.H - 5);
        AFF_VER(text);
        EncrePartout();
    } else {
        CurseurX = static_cast<short>(f.X + 5);
        CurseurY = static_cast<short>(f.Y + TabEcranLCD[bande] + n * c);
        const int x = CurseurX, y = CurseurY;
        ECR_TEXTE(text);
        if (NbLignesDansReticule < cMaxLignesReticule)
            LignesDansReticule[NbLignesDansReticule++] = {static_cast<short>(x), static_cast<short>(y),
                                                          static_cast<short>(CurseurX - x), static_cast<short>(c), 0, 0, 0};
        // The text's box and its background, with a character's height of margin for glyphs
        // reaching past their advance.
        AjouterEncre(x - c, y - c, CurseurX + c, y + 2 * c);
    }
    Rect_DMM_RETICULE = f;
}

void AFF_NOM_DANS_RETICULE() {
    for (int ch = 0; ch < NB_VOIE; ++ch) {
        if (!TST_B_ONOFF(OnOffGraOk, ch)) continue;
        char nom[96];
        NomSansBlanc(nom, sizeof nom, ch);
        // A parameter chart's names in the parameters' colours, the live analysis scope's in its
        // inputs' colours, as their traces.
        CoulCar = VRAI_COULEUR(ch);
        ECR_TEXTE_DANS_RETICULE(nom, static_cast<uint8_t>(ch));
    }
}

void AFF_DMM_DANS_RETICULE() {
    if (Epa()) {
        for (int p = 0; p < NB_VOIE; ++p) {
            if (!TST_B_ONOFF(OnOffGraOk, p)) continue;
            char t[128];
            CAL_MESSAGE_INST_EPA(t, static_cast<char>(p));
            CoulCar = COUL_PARAM(p);
            ECR_TEXTE_DANS_RETICULE(t, static_cast<uint8_t>(p));
        }
        return;
    }
    for (int ch = 0; ch < NB_VOIE; ++ch) {
        if (!ValeurMontree(ch)) continue;
        char t[192], nom[96], valeur[cLongTexteValeurInst];
        if (Valid_NomDansReticule == 2)
            NomSansBlanc(nom, sizeof nom, ch);
        else
            Mess_Voie(nom, static_cast<char>(ch));
        MESSAGE_INSTANTANE(valeur, static_cast<uint8_t>(ch));
        std::snprintf(t, sizeof t, "%s %s", nom, valeur);
        CoulCar = VRAI_COULEUR(ch);
        ECR_TEXTE_DANS_RETICULE(t, static_cast<uint8_t>(ch));
    }
    if (Config.OnOffPap.VarVoieSup != 0 && Config.OnOffPap.Nb_Voie_logique > 0) {
        const int n = PositionEcriture[0]++;
        const tRectangle& f = FenetreScroll;
        CurseurX = static_cast<short>(f.X + 5);
        CurseurY = static_cast<short>(f.Y + TabEcranLCD[0] + n * HauteurCarac);
        BitsLogiques(f.X + f.L);
        if (VerticScroll != 1 && NbLignesDansReticule < cMaxLignesReticule)
            LignesDansReticule[NbLignesDansReticule++] = {static_cast<short>(f.X + 5), CurseurY,
                                                          static_cast<short>(CurseurX - f.X - 5), HauteurCarac, 0, 0, 0};
        EncrePartout();
        Rect_DMM_RETICULE = f;
    }
}

namespace {

// Zone 5 emptied and set up for the texts written inside the chart; gives the caller's
// background mode back to FinTextesDansReticule.
char DebutTextesDansReticule() {
    CHANGE_CAIRO(cCairo_ZONE_TEXTE);
    std::fill(PositionEcriture, PositionEcriture + NB_VOIE, static_cast<uint16_t>(0));
    RAZ_DMM_RETICULE();
    CHANGE_POLICE(ConfBase.PoliceNomReticule);
    const char sansFond = TexteSansFond;
    TexteSansFond = ConfBase.TransparenceNumerique == 1 ? 1 : 0;
    CoulFond = static_cast<uint32_t>(Config.CoulFondLCD);
    return sansFond;
}

void FinTextesDansReticule(char sansFond) {
    TexteSansFond = sansFond;
    CHANGE_CAIRO(cCairo_0);
}

}  // namespace

void AFF_DMM_GRAPHIQUE(char paced) {
    VKR_PROBE("AFF_DMM_GRAPHIQUE");   // noted for the checks of the periodic display and the input dispatch
    if (paced == 1) {
        if (++RalentirDMM < 4) return;
        RalentirDMM = 0;
    }
    if (Epa() && !VALIDITE_RETICULE_EPA()) return;
    const char sansFond = DebutTextesDansReticule();
    // The live analysis page with its scope view off keeps a sliver of a chart: no names in it.
    const bool sansScope = Epa() && ContexteGraphique.PageGraphique == cPG_TR && Config.C.ValiditeVisuScope == 0;
    if (Valid_NomDansReticule == 1 && !sansScope) AFF_NOM_DANS_RETICULE();
    const bool partielle = ContexteGraphique.TypeAffichageMemoire == 2;
    if (Valid_Aff_Numerique == 2 && ContexteGraphique.FreezeEcran == 0 && !partielle) AFF_DMM_DANS_RETICULE();
    FinTextesDansReticule(sansFond);
    if (Valid_Aff_Numerique == 1) AFFICHE_FENETRE_DMM();
    CHANGE_POLICE(cPoliceNormale);
}

namespace {

// The drawing state of the caller, given back after the names were written in the middle of it.
struct tEtatDessin {
    int zone = Cairo_Courant;
    int police = PoliceCourante;
    uint32_t car = CoulCar, fond = CoulFond;
    char sansFond = TexteSansFond;
    short x = CurseurX, y = CurseurY;
    ~tEtatDessin() {
        CHANGE_CAIRO(zone);
        CHANGE_POLICE(police);
        CoulCar = car;
        CoulFond = fond;
        TexteSansFond = sansFond;
        CurseurX = x;
        CurseurY = y;
    }
};

}  // namespace

void AFF_DMM_REDESSIN() {
    const tEtatDessin etat;
    AFF_DMM_GRAPHIQUE(0);
}

void NOMS_DANS_RETICULE_FIGE() {
    const tEtatDessin etat;
    const char sansFond = DebutTextesDansReticule();
    AFF_NOM_DANS_RETICULE();
    FinTextesDansReticule(sansFond);
}

void ECR_TEXTE_INTERNE_RETICULE() {
    VKR_PROBE("ECR_TEXTE_INTERNE_RETICULE");   // noted for the checks of the periodic display and the input dispatch
    if (Rect_DMM_RETICULE.L <= 0 || Rect_DMM_RETICULE.H <= 0) return;
    if (!Encre.connue) {
        COPY_ZONE_CAIRO(Rect_DMM_RETICULE, cCairo_ZONE_TEXTE, cCairo_ZONE_GRAPHIQUE);
        return;
    }
    const tRectangle& r = Rect_DMM_RETICULE;
    const int x0 = std::max<int>(r.X, Encre.x0), y0 = std::max<int>(r.Y, Encre.y0);
    const int x1 = std::min<int>(r.X + r.L, Encre.x1), y1 = std::min<int>(r.Y + r.H, Encre.y1);
    if (x0 >= x1 || y0 >= y1) return;
    COPY_ZONE_CAIRO({static_cast<short>(x0), static_cast<short>(y0), static_cast<short>(x1 - x0),
                     static_cast<short>(y1 - y0), 0, 0, 0},
                    cCairo_ZONE_TEXTE, cCairo_ZONE_GRAPHIQUE);
}
