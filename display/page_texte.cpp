// Text page (see page_texte.h). The page is drawn in zone 1 and presented whole; the drawing of
// the cells does the hit tests of a press (VoieBarGraphe), as the press handler redraws the page
// with the pointer position set. Main thread.
#include "acquisition/etat_partage.h"
#include "core/reglages_utilisateur.h"
#include "display/graphe_page.h"
#include "display/page_texte.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "buses/services.h"
#include "core/config_store.h"
#include "core/onoff.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bargraphe.h"
#include "display/couleurs_voie.h"
#include "display/ligne_status.h"
#include "display/scroll.h"
#include "display/valeurs_voie.h"
#include "paper/nom_voie.h"
#include "platform/calllog.h"
#include "power/epa_ecrans.h"
#include "settings/services.h"
#include "ui/boites.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_reset.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/souris.h"
#include "ui/zones.h"

// Lays out and paints a grid of live channel values, and handles the presses on it and on its
// pop-up. ListeVoies works out the channel set, DISPOSITION_PAGE_TEXTE turns the number of cells
// into columns, sizes and fonts, and Cellules derives the rectangles that both drawing passes
// share. REECRIRE_VALEUR_VOIE_TOT runs those steps in that order, paints backgrounds and names,
// then calls ECR_VALEUR_VOIE_TOT for the bars and readings. The state between them is global, so
// values drawn on their own rely on the layout of the last full redraw. Blocage_Fenetre_Cyclique
// holds off the periodic redraw while the pop-up is open.
tOn_Off_7381_1 OnOffTexteDMM = {};
int NombreTotal = 0;
int NombreDeColonneTXT = 1;
int NombreDeLigneMaxTXT = 8;
int HauteurTexteGraphique = 0;
int InterLigneX = 10, InterLigneY = 10;
int PoliceTXT_NOM = 0;
tRectangle RectModifTexte = {};

namespace {

// Cell k: channel (96 for the logic inputs), rectangle.
struct tCellule {
    int Voie;
    // L and H are the painted size: the grid pitch less the gaps InterLigneX and InterLigneY.
    int X, Y, L, H;
};

// Fills out in display order and returns the count, the logic cell coming last. The array needs
// room for NB_VOIE + 1 entries, as nothing here checks its size. The layout globals must already
// match the current channel set.
int Cellules(tCellule* out) {
    int n = 0;
    for (int ch = 0; ch < NB_VOIE; ++ch)
        if (TST_B_ONOFF(OnOffTexteDMM, ch)) out[n++] = {ch, 0, 0, 0, 0};
    if (Config.OnOffPap.VarVoieSup != 0) out[n++] = {VOIE_LOGIQUE, 0, 0, 0, 0};
    // At least 1, so that the division and the remainder below are defined whatever the layout
    // holds.
    const int parCol = std::max(NombreEntPremiereColonne, 1);
    for (int k = 0; k < n; ++k) {
        // Cells run down a column before moving right: with 5 per column, cell 7 lands in column
        // 1, row 2. The column stops at 3, the fourth and last one the layout provides.
        const int col = std::min(k / parCol, 3), rang = k % parCol;
        out[k].X = DemarrageTexteGraphiqueX + col * LargeurTexteGraphique;
        out[k].Y = DemarrageTexteGraphiqueY + rang * HauteurTexteGraphique;
        out[k].L = LargeurTexteGraphique - InterLigneX;
        out[k].H = HauteurTexteGraphique - InterLigneY;
    }
    return n;
}

// The borders are excluded, so a point exactly on an edge belongs to no cell.
bool Dans(int x, int y, int x0, int y0, int l, int h) { return x > x0 && x < x0 + l && y > y0 && y < y0 + h; }

// Rebuilds OnOffTexteDMM and NombreTotal from the settings. It must run before the layout, which
// is sized from NombreTotal, and before Cellules, which walks OnOffTexteDMM.
void ListeVoies() {
    const int num = std::clamp<int>(Config.NumOnOffTEXTE, 0, 4);
    // Page 0 is the recorded set itself; pages 1 to 4 read OnOffLCD one lower, so page 3 uses
    // OnOffLCD[2]. Those pages are then restricted to recorded channels.
    OnOffTexteDMM = num == 0 ? Config.OnOffPap : Config.OnOffLCD[num - 1];
    if (num != 0) AND_ONOFF(&OnOffTexteDMM, Config.OnOffPap);
    COHER_ONOFF(&OnOffTexteDMM);
    if (Config.OnOffPap.ValiditeFonction != 1)
        for (int ch = PREMIERE_VOIE_FONCTION; ch < NB_VOIE; ++ch) ENLEVE_ONOFF(&OnOffTexteDMM, ch);
    // The logic inputs count as one cell that depends on VarVoieSup alone, as in Cellules. Their
    // own bit is taken off first, otherwise a set holding it would count them twice and leave an
    // empty place in the grid.
    NombreTotal = NB_ONOFF_TOTAL(OnOffTexteDMM) -
                  (TST_B_ONOFF(OnOffTexteDMM, VOIE_LOGIQUE) ? 1 : 0) +
                  (Config.OnOffPap.VarVoieSup != 0 ? 1 : 0);
}

// Rebuilds the whole page, because the pop-up painted over it and took over the control table.
void FermerPopup() {
    Blocage_Fenetre_Cyclique = 0;
    AFF_GRA_TEXTE();
}

}  // namespace

// ---- Layout ----

void DISPOSITION_PAGE_TEXTE(int t) {
    const int basStatus = RectStatus.Y + RectStatus.H;
    NombreDeLigneMaxTXT = 8;
    InterLigneX = 10;
    InterLigneY = 10;
    LargeurTexteGraphique = MaxEcranX / 3;
    // Default pitch, an eighth of the height below the status bar; the layouts with three or four
    // columns replace it. RectStatus must be set up before this is called.
    HauteurTexteGraphique = (MaxEcranY - basStatus) / 8;
    DemarrageTexteGraphiqueX = 0;
    DemarrageTexteGraphiqueY = HautTouche;
    PoliceTXT = cPoliceBarreGraphe;
    PoliceTXT_NOM = cPoliceNormale;
    // A single centred column. With 5 cells of pitch 90 the origin moves down by 3 * 90 / 2 = 135
    // pixels, half of the three unused rows.
    if (t < 8) {
        NombreDeColonneTXT = 1;
        NombreEntPremiereColonne = std::max(t, 1);
        DemarrageTexteGraphiqueX = (MaxEcranX - LargeurTexteGraphique) / 2;
        DemarrageTexteGraphiqueY += (8 - t) * HauteurTexteGraphique / 2;
    } else if (t <= 14) {
        NombreDeColonneTXT = 2;
        // Rounded up so that the first column takes the odd cell: 9 cells give 5 and 4.
        NombreEntPremiereColonne = (t + 1) / 2;
        DemarrageTexteGraphiqueX = (MaxEcranX - 2 * LargeurTexteGraphique) / 2;
        DemarrageTexteGraphiqueY += (8 - NombreEntPremiereColonne) * HauteurTexteGraphique / 2;
    } else if (t <= 71) {
        NombreDeColonneTXT = 3;
        NombreEntPremiereColonne = (t + 2) / 3;
        // From here on the rows share the full height below HautTouche, so the pitch shrinks as
        // cells are added: 30 cells make 10 rows, 71 make 24.
        HauteurTexteGraphique = (MaxEcranY - HautTouche) / NombreEntPremiereColonne;
    } else {
        NombreDeColonneTXT = 4;
        NombreEntPremiereColonne = (t + 3) / 4;
        HauteurTexteGraphique = (MaxEcranY - HautTouche) / NombreEntPremiereColonne;
        LargeurTexteGraphique = MaxEcranX / 4;
    }
    const int c = HauteurPolice(PoliceTXT);
    // First value offset, just under the name: a font height of 20 gives 31 - 10 - 4 = 17.
    CursYTTXT = (3 * c + 2) / 2 - c / 2 - 4;
    if (t > 23) CursYTTXT -= 4;
    // The density steps from here on are cumulative and their order matters, each overriding what
    // the previous ones set. With 40 cells the tests above 27, 29 and 33 all apply, ending with
    // value font 28, a gap of 5 and an offset of that font's height plus 5.
    if (t > 27) {
        PoliceTXT_NOM = cPoliceTimeBase;
        PoliceTXT = 30;
        CursYTTXT = HauteurPolice(PoliceTXT_NOM) + InterLigneY;
    }
    if (t > 29) {
        InterLigneY = 5;
        CursYTTXT = HauteurPolice(PoliceTXT) + 5;
    }
    if (t > 33) {
        PoliceTXT = 28;
        CursYTTXT = HauteurPolice(PoliceTXT) + 5;
    }
    if (t >= 50) {
        InterLigneY = 0;
        PoliceTXT = 15;
        CursYTTXT = HauteurPolice(PoliceTXT);
    }
}

// ---- Drawing ----

void REECRIRE_VALEUR_VOIE_TOT() {
    // The order is fixed: the channel set gives the count, the count gives the layout, and
    // Cellules needs both.
    ListeVoies();
    DISPOSITION_PAGE_TEXTE(NombreTotal);
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    tCellule cel[98];
    const int n = Cellules(cel);
    for (int k = 0; k < n; ++k) {
        const tCellule& e = cel[k];
        RECTANGLE_BORD_ROND(e.X, e.Y, e.L, e.H, 4, cCoulMessageEntreeFond, cCoulMessageEntreeFond);
        // VoieBarGraphe is written only on a hit and never cleared here, so a caller that wants to
        // detect a miss must preset it.
        if (Dans(PositionSourisX, PositionSourisY, e.X, e.Y, e.L, e.H)) VoieBarGraphe = static_cast<char>(e.Voie);
        CHANGE_POLICE(PoliceTXT_NOM);
        CoulFond = static_cast<uint32_t>(Config.CoulFondLCD);
        // Names and labels are written without a background of their own, to leave the rounded
        // cell intact; the mode goes back to 0 before the values are drawn.
        TexteSansFond = 1;
        if (e.Voie < NB_VOIE) {
            char nom[64];
            TR_NOM_VOIE(nom, static_cast<uint8_t>(e.Voie));
            // Leaves 27 pixels on the left for the 25-pixel mini bar and 2 on the right.
            FORMAT_LONGUEUR_TEXTE(nom, e.L - 27 - 2);
            CoulCar = VRAI_COULEUR(e.Voie);
            CurseurX = static_cast<short>(e.X + 27);
            CurseurY = static_cast<short>(e.Y + 1);
            ECR_TEXTE(nom);
            CHANGE_POLICE(PoliceTXT);
            char label[32];
            Mess_Voie(label, static_cast<char>(e.Voie));
            CurseurX = static_cast<short>(e.X + 35);
            CurseurY = static_cast<short>(e.Y + CursYTTXT);
            ECR_TEXTE(label);
        } else if (CursYTTXT >= 9) {
            CoulCar = cCoulMessageEntree;
            CurseurX = static_cast<short>(e.X + 27);
            CurseurY = static_cast<short>(e.Y + 1);
            ECR_TEXTE(POS_MESS(&M_VLOG));
        }
        TexteSansFond = 0;
    }
    // Values go into the same off-screen zone before it is presented, so the screen does not show
    // cells without their readings.
    ECR_VALEUR_VOIE_TOT();
    CHANGE_CAIRO(cCairo_0);
    AFFICH_IMAGE_ZONE(&FenetreTotal);
    CHANGE_POLICE(cPoliceNormale);
}

// Draws bars and readings into the graphic zone without presenting it; REECRIRE_VALEUR_VOIE_TOT
// does that. Outside the two accepted contexts, or in help mode, it returns at once and leaves the
// minimum and maximum accumulators untouched.
void ECR_VALEUR_VOIE_TOT() {
    if ((ContexteIHM.TypeIHM != cIHMEntree1 && ContexteIHM.Contexte_Touche != cTch_Graph_Texte) || ModeAide != 0)
        return;
    CALCUL_INSTANTANE_VOIE();
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    CHANGE_POLICE(PoliceTXT);
    tCellule cel[98];
    const int n = Cellules(cel);
    // The short label starts at 35, so this puts the value 4 pixels after a label as wide as
    // "A12".
    const int xValeur = LongMessX("A12") + 39;
    for (int k = 0; k < n; ++k) {
        const tCellule& e = cel[k];
        const int limite = e.X + LargeurTexteGraphique - InterLigneX - 16;
        if (e.Voie < NB_VOIE) {
            const int ch = e.Voie;
            // Mini bar of the minimum and maximum since the last refresh.
            const int b = HauteurTexteGraphique - 2 - InterLigneY;
            // Dense layouts can leave too little height for a frame, in which case the bar is
            // skipped.
            if (b > 2) {
                const uint32_t fond = static_cast<uint32_t>(Config.CoulFondLCD);
                const uint32_t trait = static_cast<uint32_t>(Config.CoulReticule);
                RECTANGLE_BORD_ROND(e.X, e.Y + 1, 25, b, 3, fond, trait);
                if (Dans(PositionSourisX, PositionSourisY, e.X, e.Y + 1, 25, b)) VoieBarGraphe = static_cast<char>(ch);
                CoulCar = trait;
                for (int q = 0; q < 4; ++q) {
                    const int y = e.Y + 1 + b * q / 4;
                    line(e.X, y, e.X + 6, y);
                    line(e.X + 25 - 7, y, e.X + 24, y);
                }
                const int mn = TabMinimumAff[ch], mx = TabMaximumAff[ch];
                // Full scale 65535 is at the top. With a pitch of 72 and a gap of 10, b is 60: a
                // maximum of 49151 gives 16384 * 60 / 65535 = 15 pixels down. The clamp to b - 1
                // keeps one row for the bar when the maximum is 0.
                const int haut = std::clamp(static_cast<int>(static_cast<int64_t>(65535 - mx) * b / 65535), 0, b - 1);
                int h = static_cast<int>(static_cast<int64_t>(std::abs(mx - mn)) * (HauteurTexteGraphique - 2) / 65535);
                // A steady signal still shows as a 2-pixel mark; the next line then cuts the bar
                // at the bottom of the frame.
                h = std::max(h, 2);
                h = std::min(h, b - haut);
                CoulCar = VRAI_COULEUR(ch);
                bar(e.X + 2, e.Y + 1 + haut, e.X + 22, e.Y + haut + h);
            }
            CurseurX = static_cast<short>(e.X + xValeur);
            CurseurY = static_cast<short>(e.Y + CursYTTXT);
            AFF_VALEUR_INST(static_cast<uint8_t>(ch), static_cast<int16_t>(limite));
            if (ch < NB_VOIE_ANALOGIQUE) {
                // An inverted pair stands for an empty range, so the first reading folded in
                // becomes both bounds. Function channels are left out.
                TabMinimumEcran[ch] = 65535;
                TabMaximumEcran[ch] = 0;
            }
        } else {
            // Logic bits, bit 0 first, a half-character gap after every fourth.
            const uint32_t mot = static_cast<uint32_t>(TabLecEntree[VOIE_LOGIQUE]) |
                                 (static_cast<uint32_t>(TabLecEntree[97]) << 16);
            // The limit of 32 also keeps the shift below within the 32-bit word.
            const int nb = std::clamp<int>(Config.OnOffPap.Nb_Voie_logique, 0, 32);
            // The logic cell has no short label, so its bits start three characters further left
            // to fit more of them.
            CurseurX = static_cast<short>(e.X + xValeur - 3 * LongCarMax);
            CurseurY = static_cast<short>(e.Y + CursYTTXT);
            CoulFond = static_cast<uint32_t>(Config.CoulFondLCD);
            for (int i = 0; i < nb && CurseurX < limite; ++i) {
                const uint8_t bit = static_cast<uint8_t>((mot >> i) & 1u);
                CoulCar = VRAI_CCOUL_LOG(static_cast<uint8_t>(i), bit);
                ECR_TEXTE(bit ? "1" : "0");
                // Bit 15 is the exception, so bits 12 to 19 are drawn as one run.
                if (i % 4 == 3 && i != 15) CurseurX = static_cast<short>(CurseurX + HauteurCarac / 2);
            }
        }
    }
    CAL_MINMAX_VOIE();
}

// Periodic entry point. A redraw presents the full screen and would cover the pop-up, hence the
// test.
void AFF_VALEUR_VOIE_TOT() {
    VKR_PROBE("AFF_VALEUR_VOIE_TOT");   // noted for the checks of the periodic display and the input dispatch
    if (Blocage_Fenetre_Cyclique == 0) REECRIRE_VALEUR_VOIE_TOT();
}

// ---- Page and presses ----

void AFF_GRA_TEXTE() {
    VKR_PROBE("AFF_GRA_TEXTE");   // noted for the checks of the periodic display and the input dispatch
    RESET_IHM();
    ContexteGraphique.TypeGraphe = cGrapheNormal;
    MODE_VISU(cVisuTexte);
    ContexteGraphique.ModeVisuLCD = cVisuTexte;
    ContexteIHM.TypeIHM = cIHM_DMM;
    // Must come before the redraw, whose layout reads RectStatus.
    INIT_RECTANGLE_STATUS(1);
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    PEINDRE_ZONE_ECRAN(FenetreTotal, cCairo_ZONE_GRAPHIQUE, 0);
    AFF_PNG_ECRAN(&XIconeFondEcran);
    // Set before the redraw, because ECR_VALEUR_VOIE_TOT tests this context before drawing values.
    ContexteIHM.Contexte_Touche = cTch_Graph_Texte;
    Blocage_Fenetre_Cyclique = 0;
    RectModifTexte = {};
    REECRIRE_VALEUR_VOIE_TOT();
    AFF_STATUS();
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
    // One button covers the whole screen; the cell pressed is found later by the redraw, so the
    // controls need no update when the grid changes.
    AJOUT_BUTTON_INVISIBLE(0, 0, MaxEcranX, MaxEcranY, APPEL_VOIE_TEXTE);
    ContexteIHM.ValiditeControleFenetre = cControleActive;
}

void APPEL_VOIE_TEXTE() {
    // 255 means no cell was hit. It is read back through uint8_t because a plain char may be
    // signed and would then compare as -1.
    VoieBarGraphe = static_cast<char>(255);
    REECRIRE_VALEUR_VOIE_TOT();
    const uint8_t voie = static_cast<uint8_t>(VoieBarGraphe);
    if (voie == VOIE_LOGIQUE) {
        // With CANLIN other than 0, a press on the logic cell does nothing more than redraw.
        if (CANLIN == 0) FENETRE_LOGIQUE();
    } else if (voie == 255) {
        APPEL_MODIF_VOIE_TEXTE();
    } else if (voie < NB_VOIE) {
        Entree_Courante = static_cast<char>(voie);
        FENETRE_ENTREE();
    }
}

void APPEL_MODIF_VOIE_TEXTE() {
    // Set before anything is drawn, so the periodic redraw stays off until FermerPopup clears it.
    Blocage_Fenetre_Cyclique = 1;
    CHANGE_CAIRO(cCairo_0);
    CHANGE_POLICE(cPoliceNormale);
    const int c = HauteurCarac;
    RectModifTexte = {static_cast<short>((MaxEcranX - 25 * c) / 2), static_cast<short>((MaxEcranY - 20 * c) / 2),
                      static_cast<short>(25 * c), static_cast<short>(20 * c), 0, 0, 0};
    INIT_RECTANGLE(&RectModifTexte);
    // The geometry is stated again so that it holds whatever INIT_RECTANGLE leaves in these
    // members; Rondeur, used for the drawing below, is kept from that call.
    RectModifTexte.X = static_cast<short>((MaxEcranX - 25 * c) / 2);
    RectModifTexte.Y = static_cast<short>((MaxEcranY - 20 * c) / 2);
    RectModifTexte.L = static_cast<short>(25 * c);
    RectModifTexte.H = static_cast<short>(20 * c);
    const tRectangle& r = RectModifTexte;
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
    const int x = r.X + c, y0 = r.Y + c;
    AJOUT_CHECKBOX(x, y0, &Config.FiltrageDMM, 1, nullptr, POS_MESS(&M_FiltrageDMM), CHANGE_FILTRE_DMM);
    for (int v = 0; v <= 4; ++v) {
        char t[64];
        if (v == 0)
            std::snprintf(t, sizeof t, "%s  %s", POS_MESS(&M_Page), POS_MESS(&M_Page_Acquisition));
        else
            std::snprintf(t, sizeof t, "%s  %d", POS_MESS(&M_Page), v);
        // The button value v is the page number that MODIF_PAGE_TEXTE stores. With a character
        // height of 20, page 3 sits 80 + 120 = 200 pixels below y0.
        AJOUT_RADIOBOX(x, y0 + 4 * c + 2 * c * v, &Config.NumOnOffTEXTE, static_cast<char>(v), nullptr, t,
                       MODIF_PAGE_TEXTE);
    }
    AJOUT_BUTTON(r.X + r.L - 11 * c, r.Y + r.H - 3 * c, 10 * c, 2 * c, POS_MESS(&M_Retour), FermerPopup);
    // Anywhere outside the pop-up closes it.
    AJOUT_BUTTON_INVISIBLE(0, 0, r.X, MaxEcranY, FermerPopup);
    AJOUT_BUTTON_INVISIBLE(r.X + r.L, 0, MaxEcranX - r.X - r.L, MaxEcranY, FermerPopup);
    // The side strips run the full height, so these two span only the pop-up's width: the four
    // surround it without overlapping each other or its controls.
    AJOUT_BUTTON_INVISIBLE(r.X, 0, r.L, r.Y, FermerPopup);
    AJOUT_BUTTON_INVISIBLE(r.X, r.Y + r.H, r.L, MaxEcranY - r.Y - r.H, FermerPopup);
    ContexteIHM.ValiditeControleFenetre = cControleActive;
    AFF_RECTANGLE(r, r.Rondeur);
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    CHANGE_POLICE(cPoliceNormale);
}

// Takes the page number from the pressed control. Without one the old choice stays, but it is
// still saved and the pop-up still closes; the redraw that follows rebuilds the channel set.
void MODIF_PAGE_TEXTE() {
    if (ControleAppuyer != nullptr) Config.NumOnOffTEXTE = static_cast<char>(std::clamp<int>(ControleAppuyer->ValeurMax, 0, 4));
    SAUVE_GLOBAL();
    FermerPopup();
}

// Any non-zero setting becomes 0. Unlike a page choice this keeps the pop-up open, rebuilding it
// so that the checkbox shows the new state.
void CHANGE_FILTRE_DMM() {
    Config.FiltrageDMM = Config.FiltrageDMM != 0 ? 0 : 1;
    SAUVE_GLOBAL();
    APPEL_MODIF_VOIE_TEXTE();
}
