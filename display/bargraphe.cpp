// Bargraph view (see bargraphe.h). The panel is drawn in zone 1 over the wallpaper of zone 7;
// the drawing itself does the hit tests of a press (VoieBarGraphe, ChangementValidite), as the
// press handler redraws the panel with the pointer position set. Main thread.
#include "acquisition/etat_partage.h"
#include "display/bargraphe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "acquisition/board_slots.h"
#include "acquisition/board_tables.h"
#include "acquisition/inputs.h"
#include "buses/services.h"
#include "core/config_store.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/couleurs_voie.h"
#include "display/ligne_status.h"
#include "display/valeurs_voie.h"
#include "paper/services.h"
#include "platform/calllog.h"
#include "power/services.h"
#include "settings/services.h"
#include "ui/contexte_ihm.h"
#include "ui/clavier.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/garde_acquis.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/sound.h"
#include "ui/texte.h"
#include "ui/souris.h"
#include "ui/zones.h"

tRectangle RectBarGraphe = {};
char ModeBarGraphe = 0;
char VoieBarGraphe = static_cast<char>(255);
char ChangementValidite = 0;
char OnA2Colonne = 0;
char PoliceBarGraphe = 25;
char PremierCarteBargraphe = 1;
int HauteurMaxCheckBox = 0;
uint8_t VOIES_ON_CARTE[8] = {};
tRectangle RectBarreVoie[NB_VOIE] = {}, RectCaseVoie[NB_VOIE] = {}, RectGroupeBarGraphe[8] = {},
           RectVoieLog = {};
uint32_t cCoulFondBarGraphe = 0, cCoulFondBarGrapheLigne = 0, cCoulTxtBarGraphe = 0, cCoulTxtBarGrapheOff = 0;

namespace {

constexpr uint32_t kTransparent(uint32_t c, uint32_t t) { return (c & 0xFFFFFFu) | (t << 24); }

// Selector buttons of the last strip drawn: area and the mode each selects.
struct tBoutonGroupe {
    tRectangle Rect;
    char Mode;
};
tBoutonGroupe BoutonsGroupe[9];
int NbBoutonsGroupe = 0;

bool Epa() { return Config.Valid_Epa_1000 != 0; }
bool FonctionsValides() { return Config.OnOffPap.ValiditeFonction == 1 && !Epa(); }

bool GroupeExiste(int g) {
    if (g < 6) return PresenceCarte[g] != cPasDeCarte && static_cast<uint8_t>(NbVoieParCarte[g]) > 0;
    if (g == 6) return NombreVoieFictive > 0;
    if (g == 7) return FonctionsValides();
    return false;
}

// First channel of a group.
int PremiereVoie(int g) {
    if (g < 6) return NumeroPremiereVoie[g];
    if (g == 6) return Entree_Maximum;
    return PREMIERE_VOIE_FONCTION;
}

// The function channels are computed from the analogue tables: start those afresh.
void RazMinMax() {
    std::fill(TabMinimumEcran, TabMinimumEcran + NB_VOIE_ANALOGIQUE, static_cast<uint16_t>(65535));
    std::fill(TabMaximumEcran, TabMaximumEcran + NB_VOIE_ANALOGIQUE, static_cast<uint16_t>(0));
}

bool Dans(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

void ColoriserTheme() {
    cCoulFondBarGraphe = COULEUR_FOND_FENETRE_RADIO();
    cCoulFondBarGrapheLigne = COULEUR_FOND_MESSAGE_LIGNE();
    cCoulTxtBarGraphe = COULEUR_TEXTE_FENETRE_RADIO();
    cCoulTxtBarGrapheOff = COULEUR_TEXTE_FENETRE_RADIO();
}

// An icon scaled to size x size at (x, y) with an opacity.
void IconeCarree(tPNG* icone, int x, int y, int size, double alpha) {
    CHARGER_ICONE(icone);
    if (icone == nullptr || icone->L == 0 || icone->H == 0 || size <= 0) return;
    const double sauve = AlphaPaint;
    AlphaPaint = alpha;
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y);
    AFF_PNG_ZOOM(icone, size, size, 1);
    AlphaPaint = sauve;
}

void Texte(int x, int y, const char* t, uint32_t car) {
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y);
    CoulCar = car;
    ECR_TEXTE(t);
}

// Bars of `voies` in `rect`: `gauche` of them in the left column when in two columns.
// `caseCommune` > 0 imposes the check-box size.
int DessinerBarres(const tRectangle& rect, const int* voies, int n, int gauche, int caseCommune) {
    const tRectangle cadre = {rect.X, rect.Y, rect.L, rect.H, 4, kTransparent(cCoulFondBarGraphe, 220),
                              cCoulFondBarGrapheLigne};
    AFF_RECTANGLE(cadre, 4);
    if (n <= 0) return caseCommune;
    CHANGE_POLICE(PoliceBarGraphe);
    const int c = HauteurCarac;
    const bool deux = OnA2Colonne == 1;
    const int rangs = deux ? std::max(gauche, n - gauche) : n;
    const int p = (rect.H - c * rangs) / (rangs + 1);
    const int largeurCol = deux ? rect.L / 2 : rect.L;
    const int h = std::max(std::min(c + p - 2, 3 * c / 2), 3);
    int cote = h > 40 ? h - LongBlanc : h;
    if (caseCommune > 0) cote = caseCommune;
    const int sx = PositionSourisX, sy = PositionSourisY;
    for (int i = 0; i < n; ++i) {
        const int ch = voies[i];
        const bool droite = deux && i >= gauche;
        const int rang = droite ? i - gauche : i;
        const int x0 = rect.X + (droite ? rect.L / 2 : 0);
        const bool on = TST_B_ONOFF(Config.OnOffPap, ch);
        uint32_t car = VRAI_COULEUR(ch), fond = static_cast<uint32_t>(Config.CoulFondLCD),
                 trait = static_cast<uint32_t>(Config.CoulReticule);
        if (!on) {
            car = kTransparent(car, 200);
            fond = kTransparent(fond, 200);
            trait = kTransparent(trait, 200);
        }
        const int haut = rect.Y + p + (c + p) * rang;
        // Short name, over a blank as wide as the widest one.
        char nom[32];
        Mess_Voie(nom, static_cast<char>(ch));
        const int xNom = x0 + c / 2 + 2;
        CoulFond = fond;
        TexteSansFond = 1;
        Texte(xNom, haut, nom, car);
        TexteSansFond = 0;
        const int droiteRang = x0 + largeurCol - c / 2;
        const int yBarre = haut + (c - h) / 2;
        if (Dans(sx, sy, x0 + 2, haut, droiteRang, haut + std::max(c, h))) VoieBarGraphe = static_cast<char>(ch);
        // Check box at the right end of the row.
        const int xCase = droiteRang - cote;
        const int yCase = haut + (c - cote) / 2;
        RectCaseVoie[ch] = {static_cast<short>(xCase), static_cast<short>(yCase), static_cast<short>(cote),
                            static_cast<short>(cote), 0, 0, 0};
        IconeCarree(on ? &XValidOn : &XValidOff, xCase, yCase, cote, on ? 1.0 : 0.5);
        if (Dans(sx, sy, xCase - LongBlanc, yCase - LongBlanc, xCase + cote + LongBlanc, yCase + cote + LongBlanc)) {
            VoieBarGraphe = static_cast<char>(ch);
            ChangementValidite = 1;
        }
        // Bar frame and its ticks.
        const int xb = x0 + c + LongMessX("C12");
        const int w = xCase - 2 - xb;
        if (w > 4) {
            RECTANGLE_BORD_ROND(xb, yBarre, w, h, 4, fond, trait);
            RectBarreVoie[ch] = {static_cast<short>(xb), static_cast<short>(yBarre), static_cast<short>(w),
                                 static_cast<short>(h), 4, 0, 0};
            CoulCar = trait;
            for (int q = 1; q <= 3; ++q) {
                const int xt = xb + w * q / 4;
                line(xt, yBarre, xt, yBarre + h / 4);
                line(xt, yBarre + h - h / 4, xt, yBarre + h);
            }
            // Fill between the minimum and the maximum since the last refresh.
            const int mn = TabMinimumAff[ch], mx = TabMaximumAff[ch];
            const int span = static_cast<int>(static_cast<int64_t>(std::abs(mn - mx)) * w / 65535);
            int debut = ConfBase.InversionBarGraphe == 1
                            ? xb + static_cast<int>(static_cast<int64_t>(w) * mn / 65535)
                            : xb + static_cast<int>(static_cast<int64_t>(w) * (65535 - mx) / 65535);
            int fin = debut + span;
            if (fin > xb + w) fin = debut;
            debut = std::clamp(debut, xb + 1, xb + w - 2);
            fin = std::min(std::max(fin, debut), xb + w - 3);
            if (fin < debut) fin = debut;
            CoulCar = car;
            bar(debut, yBarre + 1, fin, yBarre + h - 2);
        }
        if (ch < NB_VOIE_ANALOGIQUE) {
            TabMinimumEcran[ch] = 65535;
            TabMaximumEcran[ch] = 0;
        }
    }
    return cote;
}

// Channels of a group, all or only those on.
int VoiesGroupe(int g, bool seulementOn, int* voies) {
    const int n = NOMBRE_VOIE_GROUPE(static_cast<uint8_t>(g));
    const int premier = PremiereVoie(g);
    int k = 0;
    for (int i = 0; i < n && premier + i < NB_VOIE; ++i) {
        const int ch = premier + i;
        if (seulementOn && !TST_B_ONOFF(Config.OnOffPap, ch)) continue;
        voies[k++] = ch;
    }
    return k;
}

// Font and columns for R rows in the available height A.
void ChoisirPolice(int rangs, int dispo) {
    OnA2Colonne = 0;
    int police = POLICE_BARGRAPHE(rangs, 1, dispo);
    if (police < 20) {
        OnA2Colonne = 1;
        police = POLICE_BARGRAPHE(rangs, 2, dispo);
    }
    PoliceBarGraphe = static_cast<char>(police);
}

int HauteurDisponible() {
    CHANGE_POLICE(cPoliceNormale);
    return RectBarGraphe.H - 3 * HauteurCarac;
}

void BandeLogique(int dispo) {
    tRectangle r = {RectBarGraphe.X, static_cast<short>(RectBarGraphe.Y + dispo), RectBarGraphe.L,
                    static_cast<short>(MaxEcranY - RectBarGraphe.Y - dispo), 0, 0, 0};
    CHANGE_POLICE(cPoliceNormale);
    AFF_VOIELOG(&r);
}

// Layout of the panel: board groups above the selector, or all stacked.
void DisposerPanneau() {
    const int largeur = MaxEcranX / 4 - 4;
    if (NOMBRE_CARTE() < 4 || Epa()) {
        // From the screen's top, unless the page's status line starts over the panel's columns
        // (the main page's kind): the panel then starts below it and never covers its text.
        const short haut = RectStatus.X < largeur && RectStatus.H > 0 ? static_cast<short>(FinStatusY) : 0;
        RectBarGraphe = {0, haut, static_cast<short>(largeur), static_cast<short>(MaxEcranY - haut), 0, 0, 0};
    } else
        RectBarGraphe = {0, HautTouche, static_cast<short>(largeur), static_cast<short>(MaxEcranY - HautTouche), 0,
                         0, 0};
    RectBarGraphe.Couleur = kTransparent(cCoulFondBarGraphe, 220);
}

}  // namespace

// ---- Counts ----

int NOMBRE_VOIE_GROUPE(uint8_t g) {
    if (g < 6) return PresenceCarte[g] != cPasDeCarte ? static_cast<uint8_t>(NbVoieParCarte[g]) : 0;
    if (g == 6) return NombreVoieFictive;
    if (g == 7) return std::clamp<int>(Config.NombreFonctionsActives, 0, 24);
    return 0;
}

int POIDS_GROUPE(uint8_t g) {
    const int n = NOMBRE_VOIE_GROUPE(g);
    if (g >= 6) return n > 0 ? 1 : 0;
    if (n == 6) return 1;
    if (n == 12) return 2;
    return (n + 5) / 6;
}

int NOMBRE_VOIE_ON_CARTE(uint8_t g) {
    int v[NB_VOIE];
    return g < 8 ? VoiesGroupe(g, true, v) : 0;
}

int NOMBRE_VOIE_ON() {
    int total = 0;
    for (int g = 0; g < 8; ++g) {
        VOIES_ON_CARTE[g] = static_cast<uint8_t>(GroupeExiste(g) ? NOMBRE_VOIE_ON_CARTE(static_cast<uint8_t>(g)) : 0);
        total += VOIES_ON_CARTE[g];
    }
    return total;
}

int NOMBRE_CARTE() {
    int n = 0;
    for (int g = 0; g < 6; ++g) n += GroupeExiste(g) ? 1 : 0;
    return n + (NombreVoieFictive > 0 ? 1 : 0);
}

int NOMBRE_VOIES_IMPAIRES(const uint8_t* counts) {
    int n = 0;
    for (int g = 0; g < 7; ++g) n += counts[g] % 2;
    return n;
}

int POLICE_BARGRAPHE(int rangs, int diviseur, int dispo) {
    int police = 25;
    do {
        --police;
        CHANGE_POLICE(police);
    } while (police > 4 && HauteurCarac * rangs / diviseur > dispo);
    return police;
}

// ---- Panel ----

void AFF_BARGRAPH() {
    ColoriserTheme();
    DisposerPanneau();
    for (tRectangle* t : {RectBarreVoie, RectCaseVoie}) std::fill(t, t + NB_VOIE, tRectangle{});
    std::fill(RectGroupeBarGraphe, RectGroupeBarGraphe + 8, tRectangle{});
    RectVoieLog = {};
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    COPY_ZONE_GRAPHIQUE(RectBarGraphe, cCairo_ZONE_PNG, cCairo_ZONE_GRAPHIQUE);
    if (Epa()) {
        AFF_BAR_GRAPHE_EPA();
    } else {
        CALCUL_INSTANTANE_VOIE();
        if (NOMBRE_CARTE() < 4)
            PATTERN_BARGRAPHE_OLD();
        else
            PATTERN_BARGRAPHE();
        CAL_MINMAX_VOIE();
    }
    CHANGE_CAIRO(cCairo_0);
    if (ContexteIHM.ValiditeClavier != 0) COPY_ZONE_GRAPHIQUE(RectSauveClavier, cCairo_ZONE_FORME, cCairo_ZONE_GRAPHIQUE);
    if (ValiditeFenetreGlobal != 0) {
        const tRectangle f = {static_cast<short>(FenetreGlobal.X - 2), static_cast<short>(FenetreGlobal.Y - 2),
                              static_cast<short>(FenetreGlobal.L + 4), static_cast<short>(FenetreGlobal.H + 4), 0, 0,
                              0};
        COPY_ZONE_GRAPHIQUE(f, cCairo_ZONE_FORME, cCairo_ZONE_GRAPHIQUE);
    }
    AFFICH_IMAGE_ZONE(&RectBarGraphe);
    if (NOMBRE_CARTE() >= 4 && !Epa()) CHOIX_CARTE_AFFICHEE();
    CHANGE_POLICE(cPoliceNormale);
}

void PATTERN_BARGRAPHE() {
    ContexteIHM.ValiditeBarGraphe = 1;
    ChangementValidite = 0;
    const int dispo = HauteurDisponible();
    const int mode = std::clamp<int>(ModeBarGraphe, 0, 8);
    int rangs = Config.NombreFonctionsActives, poids = 1, espace = 0;
    if (Epa()) rangs = 2;
    bool dessiner = true;
    if (mode < 6) {
        rangs = NOMBRE_VOIE_GROUPE(static_cast<uint8_t>(mode));
        poids = std::max(POIDS_GROUPE(static_cast<uint8_t>(mode)), 1);
    } else if (mode == 6) {
        rangs = NombreVoieFictive;
    } else if (mode == 7) {
        dessiner = FonctionsValides();
    } else {
        rangs = NOMBRE_VOIE_ON();
        poids = 0;
        for (int g = 0; g < 8; ++g) poids += VOIES_ON_CARTE[g] > 0 ? 1 : 0;
        espace = 3 - 3 * poids;
    }
    if (dessiner && rangs > 0 && poids > 0) {
        ChoisirPolice(rangs, dispo);
        const int u = (dispo + espace) / poids;
        if (mode < 8) {
            if (mode == 7) RazMinMax();
            tRectangle r = {RectBarGraphe.X, RectBarGraphe.Y, RectBarGraphe.L, static_cast<short>(u * poids), 0, 0, 0};
            if (GroupeExiste(mode)) AFFICH_BARGRAPHE(&r, static_cast<uint8_t>(mode));
        } else {
            const int impaires = NOMBRE_VOIES_IMPAIRES(VOIES_ON_CARTE);
            int y = RectBarGraphe.Y;
            PremierCarteBargraphe = 1;
            for (int g = 0; g < 8; ++g) {
                const int n = VOIES_ON_CARTE[g];
                if (!GroupeExiste(g) || n == 0) continue;
                if (g == 7) RazMinMax();
                const int h = OnA2Colonne == 1 ? u * poids * ((n + 1) / 2) / std::max((impaires + rangs) / 2, 1)
                                               : u * poids * n / rangs;
                tRectangle r = {RectBarGraphe.X, static_cast<short>(y), RectBarGraphe.L, static_cast<short>(h), 0, 0, 0};
                AFFICH_BARGRAPHE_VOIE_ON(&r, static_cast<uint8_t>(g));
                y += h + 3;
            }
        }
    }
    BandeLogique(dispo);
}

void PATTERN_BARGRAPHE_OLD() {
    ContexteIHM.ValiditeBarGraphe = 1;
    ChangementValidite = 0;
    const int dispo = HauteurDisponible();
    int rangs = 0, poidsTotal = 0, groupes = 0;
    uint8_t comptes[8] = {};
    for (int g = 0; g < 8; ++g) {
        if (!GroupeExiste(g)) continue;
        comptes[g] = static_cast<uint8_t>(NOMBRE_VOIE_GROUPE(static_cast<uint8_t>(g)));
        rangs += comptes[g];
        poidsTotal += POIDS_GROUPE(static_cast<uint8_t>(g));
        ++groupes;
    }
    if (Epa()) rangs -= NOMBRE_VOIE_EPA();
    if (rangs > 0 && poidsTotal > 0) {
        ChoisirPolice(rangs, dispo);
        const int u = (dispo - 3 * groupes + 3) / poidsTotal;
        const int impaires = NOMBRE_VOIES_IMPAIRES(comptes);
        int y = RectBarGraphe.Y;
        for (int g = 0; g < 8; ++g) {
            const int n = comptes[g];
            if (n == 0) continue;
            const int h = OnA2Colonne == 1 ? u * poidsTotal * ((n + 1) / 2) / std::max((impaires + rangs) / 2, 1)
                                           : u * poidsTotal * n / rangs;
            tRectangle r = {RectBarGraphe.X, static_cast<short>(y), RectBarGraphe.L, static_cast<short>(h), 0, 0, 0};
            AFFICH_BARGRAPHE_OLD(&r, static_cast<uint8_t>(g));
            y += h + 3;
        }
    }
    BandeLogique(dispo);
}

void AFFICH_BARGRAPHE(tRectangle* rect, uint8_t g) {
    if (rect == nullptr || g > 7) return;
    RectGroupeBarGraphe[g] = *rect;
    int voies[NB_VOIE];
    const int n = VoiesGroupe(g, false, voies);
    DessinerBarres(*rect, voies, n, n / 2, 0);
}

void AFFICH_BARGRAPHE_VOIE_ON(tRectangle* rect, uint8_t g) {
    if (rect == nullptr || g > 7) return;
    RectGroupeBarGraphe[g] = *rect;
    int voies[NB_VOIE];
    const int n = VoiesGroupe(g, true, voies);
    const int cote = DessinerBarres(*rect, voies, n, (n + 1) / 2, PremierCarteBargraphe == 1 ? 0 : HauteurMaxCheckBox);
    if (PremierCarteBargraphe == 1) HauteurMaxCheckBox = cote;
    PremierCarteBargraphe = 0;
}

void AFFICH_BARGRAPHE_OLD(tRectangle* rect, uint8_t g) {
    if (rect == nullptr || g > 7) return;
    RectGroupeBarGraphe[g] = *rect;
    int voies[NB_VOIE];
    const int n = VoiesGroupe(g, false, voies);
    DessinerBarres(*rect, voies, n, (n + 1) / 2, 0);
}

// ---- Logic strip ----

void AFF_VOIELOG(tRectangle* rect) {
    if (rect == nullptr || Epa() || rect->H <= 0) return;
    RectVoieLog = *rect;
    const bool on = Config.OnOffPap.VarVoieSup != 0;
    const int c = HauteurCarac;
    tRectangle r = *rect;
    r.Rondeur = 4;
    r.Couleur = on ? cCoulFondBarGraphe : kTransparent(cCoulFondBarGraphe, 100);
    r.CouleurLigne = on ? cCoulFondBarGrapheLigne : kTransparent(cCoulFondBarGrapheLigne, 100);
    AFF_RECTANGLE(r, 4);
    if (Dans(PositionSourisX, PositionSourisY, r.X, r.Y, r.X + r.L, r.Y + r.H))
        VoieBarGraphe = static_cast<char>(VOIE_LOGIQUE);
    TexteSansFond = 1;
    Texte(r.X + c / 2, r.Y + c / 2, POS_MESS(&M_LogStatus), BLACK);
    int finTexte = CurseurX;
    Texte(r.X + c / 2, r.Y + c / 2 + c, POS_MESS_C(&Mes_OffOn, on ? 1 : 0), on ? BLACK : cCoulTxtBarGrapheOff);
    finTexte = std::max<int>(finTexte, CurseurX) + c / 2;
    const int col = (r.X + r.L - 3 - finTexte) / 16;
    const uint32_t mot = static_cast<uint32_t>(TabLecEntree[VOIE_LOGIQUE]) |
                         (static_cast<uint32_t>(TabLecEntree[97]) << 16);
    const int nbLog = std::clamp<int>(Config.OnOffPap.Nb_Voie_logique, 0, 32);
    const uint32_t fond = static_cast<uint32_t>(Config.CoulFondLCD);
    if (col > 0) {
        const int lignes = cVoieLogMax == 16 ? 1 : 2;
        for (int e = 0; e < 16 * lignes; ++e) {
            const int k = e % 16, ligne = e / 16;
            const int x = finTexte + col * k;
            const bool pale = !on || e >= nbLog;
            const auto t = [&](uint32_t cc) { return pale ? kTransparent(cc, 150) : cc; };
            const char bit[2] = {static_cast<char>((mot >> e) & 1u ? '1' : '0'), 0};
            CoulFond = fond;
            if (cVoieLogMax == 16) {
                char num[12];
                std::snprintf(num, sizeof num, "%2d", e + 1);
                const char d0[2] = {num[0], 0}, d1[2] = {num[1], 0};
                Texte(x, r.Y + 1, d0, t(BLACK));
                Texte(x, r.Y + 1 + c, d1, t(BLACK));
                TexteSansFond = 0;
                Texte(x, r.Y + 1 + 2 * c, bit, t(VRAI_CCOUL_LOG(static_cast<uint8_t>(e), static_cast<uint8_t>(bit[0] - '0'))));
                TexteSansFond = 1;
            } else {
                if (ligne == 0) {
                    const char hex[2] = {"0123456789ABCDEF"[k], 0};
                    Texte(x, r.Y + 1, hex, BLACK);
                }
                TexteSansFond = 0;
                Texte(x, r.Y + 1 + c * (ligne + 1), bit,
                      t(VRAI_CCOUL_LOG(static_cast<uint8_t>(e), static_cast<uint8_t>(bit[0] - '0'))));
                TexteSansFond = 1;
            }
        }
    }
    TexteSansFond = 0;
}

// ---- Selector strip ----

void CHOIX_CARTE_AFFICHEE() {
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    const int c = HauteurCarac;
    const tRectangle bande = {0, 0, RectBarGraphe.L, HautTouche, 0, 0, 0};
    COPY_ZONE_GRAPHIQUE(bande, cCairo_ZONE_PNG, cCairo_ZONE_FORME);
    if (Appareil_VKR7396 == 0) {
        CurseurX = 0;
        CurseurY = 0;
        AFF_PNG_ZONE(&FondControleBargraphe, bande);
    }
    CoulCar = WHITE;
    bar(bande.L - 3, 0, bande.L - 1, bande.H - 1);
    NbBoutonsGroupe = 0;
    int groupes = 0;
    for (int g = 0; g < 7; ++g) groupes += GroupeExiste(g) ? 1 : 0;
    const uint32_t noir = DEFINI_COULEUR_RGB(0, 0, 0, 128), gris = DEFINI_COULEUR_RGB(220, 220, 220, 128);
    const uint32_t texteGris = DEFINI_COULEUR_RGB(0, 0, 0, 128);
    const auto bouton = [&](int x, int y, int l, const char* texte, char mode) {
        const bool choisi = ModeBarGraphe == mode;
        const tRectangle r = {static_cast<short>(x), static_cast<short>(y), static_cast<short>(l),
                              static_cast<short>(3 * c / 2), 1, choisi ? noir : gris, BLACK};
        AFF_RECTANGLE(r, 1);
        TexteSansFond = 1;
        CoulCar = choisi ? WHITE : texteGris;
        CurseurX = static_cast<short>(x + (l - LongMessX(texte)) / 2);
        CurseurY = static_cast<short>(y + c / 4);
        ECR_TEXTE(texte);
        TexteSansFond = 0;
        if (NbBoutonsGroupe < 9) BoutonsGroupe[NbBoutonsGroupe++] = {r, mode};
    };
    if (groupes > 0) {
        const int l = (bande.L - 2 * c / 3 - 3 - 3 * groupes) / groupes;
        int x = 6;
        for (int g = 0; g < 7; ++g) {
            if (!GroupeExiste(g)) continue;
            char t[8];
            if (g == 6)
                std::snprintf(t, sizeof t, "STP");
            else
                std::snprintf(t, sizeof t, "%c", 'A' + g);
            bouton(x, 3, l, t, static_cast<char>(g));
            x += l + 3;
        }
    }
    const int y2 = 3 + 7 * c / 4;
    const int total = bande.L - 2 * c / 3 - 3 - 3;
    char t[64];
    std::snprintf(t, sizeof t, "%s ON", POS_MESS(&M_VoiesBargraphe));
    if (FonctionsValides()) {
        bouton(6, y2, total / 2, t, 8);
        bouton(6 + total / 2 + 3, y2, total - total / 2 - 3, POS_MESS(&M_FonctionScript), 7);
    } else {
        bouton(6, y2, total, t, 8);
    }
    CHANGE_CAIRO(cCairo_0);
    COPY_ZONE_GRAPHIQUE(bande, cCairo_ZONE_FORME, cCairo_0);
}

// ---- Press ----

void TESTER_TOUCHE_BARGRAPHE() {
    VKR_PROBE("TESTER_TOUCHE_BARGRAPHE");   // noted for the checks of the periodic display and the input dispatch
    if (Epa()) {
        TESTER_SOURIS_BARGRA_EPA();
        return;
    }
    const int x = PositionSourisX, y = PositionSourisY;
    // The channel selection opened over the panel (the copy from the channel window) takes
    // the presses on it.
    if (DANS_FENETRE_ONOFF(x, y)) return;
    if (ValiditeFenetreGlobal != 0 &&
        Dans(x, y, FenetreGlobal.X, FenetreGlobal.Y, FenetreGlobal.X + FenetreGlobal.L, FenetreGlobal.Y + FenetreGlobal.H))
        return;
    if (ContexteIHM.ValiditeClavier != 0 &&
        Dans(x, y, RectSauveClavier.X, RectSauveClavier.Y, RectSauveClavier.X + RectSauveClavier.L,
             RectSauveClavier.Y + RectSauveClavier.H))
        return;
    // The selector strip above a panel of 4 groups or more.
    if (NOMBRE_CARTE() >= 4 && y < HautTouche && x < RectBarGraphe.L) {
        for (int i = 0; i < NbBoutonsGroupe; ++i) {
            const tRectangle& r = BoutonsGroupe[i].Rect;
            if (!Dans(x, y, r.X, r.Y, r.X + r.L, r.Y + r.H)) continue;
            TypeSon = 9;
            ModeBarGraphe = BoutonsGroupe[i].Mode;
            AFF_BARGRAPH();
            return;
        }
        return;
    }
    if (!Dans(x, y, RectBarGraphe.X, RectBarGraphe.Y, RectBarGraphe.X + RectBarGraphe.L,
              RectBarGraphe.Y + RectBarGraphe.H))
        return;
    if (TESTER_MODE_EXPERT()) return;
    TypeSon = 9;
    VoieBarGraphe = static_cast<char>(255);
    AFF_BARGRAPH();
    const uint8_t voie = static_cast<uint8_t>(VoieBarGraphe);
    if (voie == VOIE_LOGIQUE) {
        if (CANLIN == 0) FENETRE_LOGIQUE();
        return;
    }
    if (voie >= NB_VOIE) return;
    Entree_Courante = static_cast<char>(voie);
    if (ChangementValidite == 1 && ConfBase.ModeExpert == 0) {
        if (TST_B_ONOFF(Config.OnOffPap, voie))
            ENLEVE_ONOFF(&Config.OnOffPap, voie);
        else
            AJOUT_ONOFF(&Config.OnOffPap, voie);
        INIT_DATA_TETE_VOIE(voie);
        SUITE_CHANGEMENT_ONOFF();
        SAUVE_GLOBAL();
    }
    if (ContexteIHM.TypeIHM == cIHMDeclench)
        MOD_DECLENCHEMENT();
    else
        FENETRE_ENTREE();
}

// The channel selection is drawn by the panel itself; nothing more to do on these calls.
void AFF_ONOFF_GRAPHE() { VKR_PROBE("AFF_ONOFF_GRAPHE"); }
void SOURIS_VOIE_ONOFF() { VKR_PROBE("SOURIS_VOIE_ONOFF"); }
