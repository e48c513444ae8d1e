// Logic channels page: the edited line's number, colour and name, the logic channels' validity
// and count, the connector pins, the look of a line at state 1, and the live state of every
// line (refreshed every 20 ms by the periodic display while no pop-up blocks it). Also the logic
// state text of the remote query, the trace height/position/count handler and the pattern cells
// of the logic trigger editors. Main thread; the logic word is read from the input table, which
// the fast thread writes without a lock (a stale word is redrawn at the next refresh).
#include "acquisition/etat_partage.h"
#include "display/couleurs_voie.h"
#include "remote/var_itf.h"
#include "settings/declencheur.h"
#include "settings/page_logique.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "acquisition/board_tables.h"
#include "buses/services.h"
#include "ui/souris.h"
#include "core/config_store.h"
#include "core/fils.h"
#include "app/coherence.h"
#include "core/option_vars.h"
#include "core/type.h"
#include "core/varconf.h"
#include "display/graphe_page.h"
#include "display/ligne_status.h"
#include "display/reticule_papier.h"
#include "display/temps_textes.h"
#include "paper/chaines.h"
#include "paper/services.h"
#include "paper/vecteurs.h"
#include "settings/entree.h"
#include "settings/services.h"
#include "ui/boites.h"
#include "ui/clavier.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/garde_acquis.h"
#include "ui/icones.h"
#include "ui/libelle.h"
#include "ui/menu_base.h"
#include "ui/menu_couleur.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_reset.h"
#include "ui/primitives.h"
#include "ui/string_helpers.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "platform/calllog.h"
#include "ui/zones.h"


// Builds the logic page around one redraw function, FENETRE_LOGIQUE: most page actions change
// Config or NumeroLogique, save, then call it to rebuild controls and drawing. The live area has
// two paths: AFFICHE_VALEUR_LOGIQUE draws it in full and reports the line under the pointer, while
// AFFICH_VALEUR_LOGIQUE repaints just the state cells that differ from MotAffiche. Both depend on
// RectValeurLogique, which the page sets, and on AireAffichee, which tells the refresh whether its
// last full drawing is still in place. Drawing goes to cCairo_ZONE_FORME first and is then copied
// to cCairo_0. Colour and name editing raise Blocage_Fenetre_Cyclique until their end callback
// lowers it and redraws the page.
char CurseurTriggerLog = 0;
tTrigger_7381_1* TriggerIHM = nullptr;
const char TabPositionLOG[32] = {13, 25, 12, 24, 11, 23, 10, 22, 9, 21, 8, 20, 7, 19, 6, 18};
tRectangle RectValeurLogique = {};

namespace {

constexpr int cLongNomLog = 20;
// Passed to CHANGER_TRANS for the colours of lines above the recorded count, so they stay readable
// but look different from the active ones.
constexpr uint32_t cTransEteinte = 150;

bool EcranPresent() { return ImageCairo[cCairo_ZONE_FORME] != nullptr; }
bool ModeEPA() { return Config.Valid_Epa_1000 == 1; }
// Capped at 32 because the per-line tables, such as TabPositionLOG, have 32 entries.
int Lignes() { return std::clamp<int>(cVoieLogMax, 0, 32); }
// Upper bound for line numbers and counts; it is at least 1 because std::clamp(v, 1, hi) is
// undefined when hi is below 1.
int Max1() { return std::max(1, Lignes()); }
// Keeps the low 24 bits of a stored colour, so a value held as a negative int32_t still gives a
// plain RGB.
uint32_t Rgb(int32_t c) { return static_cast<uint32_t>(c) & 0x00FFFFFFu; }

// Line n (1..32) as an index of the per-line arrays.
int Index(int n) { return std::clamp(n, 1, 32) - 1; }

void Texte(int x, int y, const char* t, uint32_t couleur = BLACK) { LIBELLE(x, y, t, couleur); }

// Text at the cursor on a background (the cursor advances).
void TexteFond(const char* t, uint32_t couleur, uint32_t fond) {
    CoulCar = couleur;
    CoulFond = fond;
    // The page draws its controls with TexteSansFond at 1; the flag is forced to 0 here so that
    // the background is painted, then given back. CoulCar and CoulFond are not restored.
    const char sav = TexteSansFond;
    TexteSansFond = 0;
    ECR_TEXTE(t);
    TexteSansFond = sav;
}

tRectangle Rect(int x, int y, int l, int h, uint32_t fond = cCoulFondCentre, uint32_t ligne = cCoulCentreTxtLigne) {
    // The fifth field, the corner rounding, follows the current character height, so the font must
    // be selected before this is called.
    return {static_cast<short>(x), static_cast<short>(y), static_cast<short>(l), static_cast<short>(h),
            static_cast<short>(HauteurCarac / 3), fond, ligne};
}

bool Refuse() { return TEST_ACQUIS_(FENETRE_LOGIQUE); }

// Logic word and area of the last full drawing of the live state.
unsigned MotAffiche = 0;
// Starts all zero, so the first refresh over a real area finds a difference and makes a full
// drawing.
tRectangle AireAffichee = {};

// The state cell " s " of a line at the text cursor; its width.
int Etat(int ligne, uint8_t s) {
    const bool eteinte = ligne > static_cast<uint8_t>(Config.OnOffPap.Nb_Voie_logique);
    auto c = [&](uint32_t v) { return eteinte ? CHANGER_TRANS(v, cTransEteinte) : v; };
    const int x0 = CurseurX, y0 = CurseurY;
    // Selected before the widths are measured, because the cell is as wide as the larger of the
    // two digits in this font.
    FONT_SELECT_DIGITAL();
    // The cell's background first: a narrower digit leaves nothing of the previous one.
    const int w = std::max(LongMessX(" 0 "), LongMessX(" 1 "));
    CoulCar = c(Rgb(Config.CoulFondLCD));
    bar(x0, y0, x0 + w - 1, y0 + HauteurCarac - 1);
    char etat[4] = {' ', static_cast<char>('0' + s), ' ', 0};
    TexteFond(etat, c(Rgb(VRAI_CCOUL_LOG(static_cast<uint8_t>(ligne - 1), s))), c(Rgb(Config.CoulFondLCD)));
    FONT_SELECT_ORIGINE();
    // The caller copies a rectangle of this width to the screen, so it covers both the cleared
    // background and the text actually written.
    return std::max<int>(w, CurseurX - x0);
}

// Shared end callback of both colour choices. It unhooks itself and lifts the block on the
// periodic refresh before the page is rebuilt with the new colour.
void FinCouleur() {
    ProcFINIHM = nullptr;
    Blocage_Fenetre_Cyclique = 0;
    SAUVE_GLOBAL();
    FENETRE_LOGIQUE();
}

}  // namespace

// ---- Texts used elsewhere ----

void CAL_MESS_LOGIQUE(char* text) {
    const int n = Lignes();
    // One 16-bit logic word: lines 17..32 read 0.
    const unsigned mot = TabLecEntree[VOIE_LOGIQUE];
    for (int i = 0; i < n; ++i) text[i] = i < 16 && ((mot >> i) & 1) != 0 ? '1' : '0';
    text[n] = '\0';
}

// ---- Live-state area ----

tLigneLogique POSITION_LIGNE_LOGIQUE(const tRectangle& area, int n, int lines, int h) {
    const int moitie = lines / 2;
    const bool droite = n > moitie;
    const int rang = droite ? n - 1 - moitie : n - 1;
    const int pas = lines == 32 ? 5 * h / 4 : 3 * h / 2;
    tLigneLogique l{};
    l.X = area.X + (droite ? area.L / 2 : 0) + h / 2;
    l.Y = area.Y + 3 * h / 2 + rang * pas;
    // 20 character heights wide and 2 high, within its column and without covering the next row.
    l.Zone = {static_cast<short>(l.X), static_cast<short>(l.Y),
              static_cast<short>(std::min(20 * h, area.L / 2 - h / 2)), static_cast<short>(std::min(2 * h, pas)),
              0, 0, 0};
    return l;
}

uint8_t AFFICHE_VALEUR_LOGIQUE() {
    const tRectangle& a = RectValeurLogique;
    const int n = Lignes();
    const int h = HauteurCarac;
    uint8_t touche = 255;
    // The pointer is tested before anything is drawn, so the answer is also right when there is no
    // screen surface. Edges are half-open: a point on the boundary between two rows belongs to the
    // lower one.
    for (int ligne = 1; ligne <= n; ++ligne) {
        const tRectangle z = POSITION_LIGNE_LOGIQUE(a, ligne, n, h).Zone;
        if (PositionSourisX >= z.X && PositionSourisX < z.X + z.L && PositionSourisY >= z.Y &&
            PositionSourisY < z.Y + z.H) {
            touche = static_cast<uint8_t>(ligne);
            break;
        }
    }
    if (!EcranPresent() || a.L <= 0) return touche;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    PEINDRE_ZONE_ECRAN(a, cCairo_ZONE_FORME, WHITE);
    // A single reading serves every line and is what MotAffiche keeps at the end. Reading the
    // table again per line could leave the remembered word different from what was drawn.
    const unsigned mot = TabLecEntree[VOIE_LOGIQUE];
    const uint32_t fond = Rgb(Config.CoulFondLCD);
    char etiquette[32];
    // A sample label with two-digit numbers gives the minimum label width, so that the names start
    // in one column.
    std::snprintf(etiquette, sizeof etiquette, "%2d ( 0 p%2d) : ", 10, 10);
    const int lEtiquette = LongMessX(etiquette);
    for (int ligne = 1; ligne <= n; ++ligne) {
        const tLigneLogique p = POSITION_LIGNE_LOGIQUE(a, ligne, n, h);
        const uint8_t s = ligne <= 16 && ((mot >> (ligne - 1)) & 1) != 0 ? 1 : 0;
        const bool eteinte = ligne > static_cast<uint8_t>(Config.OnOffPap.Nb_Voie_logique);
        auto c = [&](uint32_t v) { return eteinte ? CHANGER_TRANS(v, cTransEteinte) : v; };
        CurseurX = static_cast<short>(p.X);
        CurseurY = static_cast<short>(p.Y);
        Etat(ligne, s);
        char t[32];
        std::snprintf(t, sizeof t, "%2d (p%2d) : ", ligne, TabPositionLOG[ligne - 1]);
        const int x0 = CurseurX;
        TexteFond(t, c(BLACK), c(WHITE));
        // Moves the cursor to the name column. A label wider than the sample keeps its own end, so
        // the name does not cover it.
        CurseurX = static_cast<short>(std::max<int>(CurseurX, x0 + lEtiquette));
        char nom[32];
        TR_NOM_LOG(nom, static_cast<uint8_t>(ligne - 1));
        TexteFond(nom, c(Rgb(VRAI_CCOUL_LOG(static_cast<uint8_t>(ligne - 1), 0))), c(fond));
    }
    // The area reaches the screen in one copy, after all lines are drawn, so the cleared
    // background is not seen on its own.
    COPY_ZONE_GRAPHIQUE(a, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
    MotAffiche = mot;
    AireAffichee = a;
    return touche;
}

void AFFICH_VALEUR_LOGIQUE() {
    VKR_PROBE("AFFICH_VALEUR_LOGIQUE");   // noted for the checks of the periodic display
    // Leaves the screen alone while a pop-up holds the block flag or another page is in front,
    // since RectValeurLogique keeps its value after the page is left.
    if (Blocage_Fenetre_Cyclique == 1 || ContexteIHM.TypeIHM != cIHMEntLogique) return;
    const tRectangle& a = RectValeurLogique;
    if (!EcranPresent() || a.L <= 0) return;
    // Only the state cells of the lines that changed since the area was drawn.
    const unsigned mot = TabLecEntree[VOIE_LOGIQUE];
    if (std::memcmp(&AireAffichee, &a, sizeof a) != 0) {
        // The pointer is parked at -1, -1 during this full drawing so that it should match no
        // line, then put back for the other users of its position.
        const int16_t x = PositionSourisX, y = PositionSourisY;
        PositionSourisX = PositionSourisY = -1;
        AFFICHE_VALEUR_LOGIQUE();
        PositionSourisX = x;
        PositionSourisY = y;
        return;
    }
    const unsigned change = (mot ^ MotAffiche) & 0xFFFFu;
    if (change == 0) return;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    // Lines above 16 have no bit in the word, so they cannot change after the full drawing.
    const int n = std::min(Lignes(), 16);
    for (int ligne = 1; ligne <= n; ++ligne) {
        if (((change >> (ligne - 1)) & 1) == 0) continue;
        // The layout takes Lignes(), not the limited n: with 32 lines, passing 16 would split the
        // first sixteen over both columns and put the cells away from where the full drawing
        // placed them.
        const tLigneLogique p = POSITION_LIGNE_LOGIQUE(a, ligne, Lignes(), HauteurCarac);
        CurseurX = static_cast<short>(p.X);
        CurseurY = static_cast<short>(p.Y);
        const int l = Etat(ligne, static_cast<uint8_t>((mot >> (ligne - 1)) & 1));
        const tRectangle r = {static_cast<short>(p.X), static_cast<short>(p.Y), static_cast<short>(l),
                              static_cast<short>(HauteurCarac), 0, 0, 0};
        COPY_ZONE_GRAPHIQUE(r, cCairo_ZONE_FORME, cCairo_0);
    }
    CHANGE_CAIRO(cCairo_0);
    // Keeps the word that was drawn, not a fresh reading, so a change that came in during the loop
    // is found at the next refresh.
    MotAffiche = mot;
}

// Callback of the invisible button over the live area. A press between rows or beside them gives
// 255 and changes nothing; otherwise the pressed line becomes the edited one.
void APPEL_VOIE_LOGIQUE() {
    const uint8_t n = AFFICHE_VALEUR_LOGIQUE();
    if (n == 255) return;
    NumeroLogique = static_cast<uint8_t>(n);
    FENETRE_LOGIQUE();
}

// ---- Page ----

void AFF_MARQUES_LOGIQUE() {
    if (!EcranPresent()) return;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    const int h = HauteurCarac;
    const bool actives = Config.OnOffPap.VarVoieSup == 1 || ModeEPA();
    const int x = MaxEcranX / 4 + 12;
    for (int n = 1; n <= Lignes(); ++n) {
        const int y = MaxEcranY - (18 - n) * h;
        // Inactive strips are painted in the background colour instead of being skipped, which
        // erases the marks left by a larger count or by logic channels since switched off.
        const uint32_t c = actives && n <= NbVoiesLog ? Rgb(Config.CoulReticule) : Rgb(Config.CoulFondLCD);
        // Through cairo: strips below the screen are clipped, never written.
        const tRectangle r = {static_cast<short>(x), static_cast<short>(y), 14, static_cast<short>(h), 0, 0, 0};
        if (y >= MaxEcranY) continue;
        PEINDRE_ZONE_ECRAN(r, cCairo_ZONE_FORME, c);
        const tRectangle vu = {r.X, r.Y, r.L, static_cast<short>(std::min<int>(h, MaxEcranY - y)), 0, 0, 0};
        COPY_ZONE_GRAPHIQUE(vu, cCairo_ZONE_FORME, cCairo_0);
    }
    CHANGE_CAIRO(cCairo_0);
}

void FENETRE_LOGIQUE() {
    VKR_PROBE("FENETRE_LOGIQUE");
    RESET_IHM();
    ContexteIHM.TypeIHM = cIHMEntLogique;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    ContexteIHM.ValiditeBarGraphe = 1;
    ContexteIHM.ValiditePhoto = 1;
    INIT_RECTANGLE_STATUS(4);
    // Empties the control table; the AJOUT_ calls below fill it again, so every redraw also renews
    // the controls and their callbacks.
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    Blocage_Fenetre_Cyclique = 0;
    // The number can come from elsewhere, so it is brought into range before it is used as an
    // index for the name and colour.
    NumeroLogique = static_cast<uint8_t>(std::clamp<int>(NumeroLogique, 1, Max1()));
    // Without a screen surface the controls are still registered and RectValeurLogique is still
    // set; only the drawing is skipped.
    const bool ecran = EcranPresent();
    if (ecran) {
        CHANGE_CAIRO(cCairo_ZONE_FORME);
        CHANGE_POLICE(cPoliceNormale);
    }
    const int h = HauteurCarac;
    const int wx = MaxEcranX / 4 - 5;
    tRectangle w = Rect(wx, FinStatusY, MaxEcranX - wx, MaxEcranY - FinStatusY, COULEUR_FOND_FENETRE_AVEC_BANDEAU(),
                        COULEUR_HAUT_FENETRE_AVEC_BANDEAU());
    if (ecran) FENETRE_AVEC_BANDEAU(w, 2, COULEUR_HAUT_FENETRE_AVEC_BANDEAU(), COULEUR_FOND_FENETRE_AVEC_BANDEAU());
    const int ligne = Index(NumeroLogique);

    // Edit frame: line number, colour, name.
    const tRectangle e = Rect(w.X + h, w.Y + 3 * h, w.L * 5 / 9, 6 * h);
    if (ecran) AFF_RECTANGLE(e, h / 3);
    const char* titre = POS_MESS(&M_VoieLogique);
    if (ecran) Texte(e.X + h / 2, e.Y + 3 * h / 4, titre);
    char t[48];
    std::snprintf(t, sizeof t, "%d ", NumeroLogique);
    AJOUT_CHOIX_INTEGER_INCDEC(e.X + h / 2 + LongMessX(titre) + h / 2, e.Y + h / 2, LongMessX("11111"), 3 * h / 2, t,
                               MOD_NUMERO_VOIE_LOGIQUE);
    AJOUT_BUTTON_ICONE(e.X + e.L - 8 * h, e.Y + h / 2, 15 * h / 2, 3 * h / 2, POS_MESS(&M_Couleur), "",
                       &XIconePalette, MOD_COULEUR_LOGIQUE);
    char nom[32];
    TR_NOM_LOG(nom, static_cast<uint8_t>(ligne));
    AJOUT_BUTTON(e.X + h / 2, e.Y + 7 * h / 2, e.L - 5 * h, 2 * h, nom, MODIF_NOMFENETRE_LOGIQUE);
    // ControleCourant is the button just added. These two lines must stay directly after it, or
    // another control would get the line's colours.
    ControleCourant->Rect.Couleur = Rgb(Config.CoulFondLCD);
    ControleCourant->CouleurTexte = Rgb(VRAI_CCOUL_LOG(static_cast<uint8_t>(ligne), 0));
    AJOUT_BUTTON_ICONE(e.X + e.L - 4 * h, e.Y + 7 * h / 2, 7 * h / 2, 2 * h, "", "", &XIconeclavier,
                       MODIF_NOMFENETRE_LOGIQUE);

    // Logic channels of the record set.
    const tRectangle f = Rect(e.X + e.L + h, e.Y, w.X + w.L - h - (e.X + e.L + h), e.H);
    if (ecran) AFF_RECTANGLE(f, h / 3);
    if (!ModeEPA())
        AJOUT_CHECKBOX(f.X + h / 2, f.Y + h / 2, &Config.OnOffPap.VarVoieSup, 1, nullptr, POS_MESS(&M_ValiditeVLOG),
                       MOD_VALID_LOGIQUE);
    // In EPA mode the count is shown whatever the validity flag says, and the check box that would
    // change that flag is not offered.
    if (Config.OnOffPap.VarVoieSup == 1 || ModeEPA()) {
        if (ecran) Texte(f.X + h / 2, f.Y + 11 * h / 4, titre);
        std::snprintf(t, sizeof t, "%d ", Config.OnOffPap.Nb_Voie_logique);
        AJOUT_CHOIX_INTEGER_INCDEC(f.X + h / 2 + LongMessX(titre) + h / 2, f.Y + 5 * h / 2, LongMessX("11111"),
                                   3 * h / 2, t, MOD_NOMBRE_DE_VOIE);
    }

    // Connector pins.
    CHARGER_ICONE(&PNG_conneclog);
    // The frame width comes from the icon, so the icon must be loaded first. The same width is
    // reused for the frame below, and the live area takes what remains on the right.
    const int lc = PNG_conneclog.L + (Appareil_VKR7396 != 0 ? 6 : 2) * h;
    const tRectangle c = Rect(e.X, e.Y + e.H + h, lc, 12 * h);
    if (ecran) {
        AFF_RECTANGLE(c, h / 3);
        AFFICH_ICONE(cCoulFondStatus, &PNG_conneclog, c.X + h, c.Y + h / 2);
        for (int k = 0; k < 5; ++k)
            Texte(c.X + h, c.Y + h / 2 + PNG_conneclog.H + k * h, POS_MESS_C(&M_ConnecteurLogique, k));
    }

    // Look of a line at state 1.
    const int ybas = w.Y + w.H - 3 * h;
    // Uses the height left down to three character heights above the window bottom, but never less
    // than five, so both check boxes keep their room on a low screen.
    const tRectangle n1 = Rect(c.X, c.Y + c.H + h, c.L, std::max(5 * h, ybas - (c.Y + c.H + h)));
    if (ecran) FENETRE_AVEC_NOM(n1, 5, POS_MESS(&M_SurVoieLogique1));
    AJOUT_CHECKBOX(n1.X + h / 2, n1.Y + 3 * h / 2, &Config.PixelLogON, 1, nullptr, POS_MESS(&M_EpaisseurLogique),
                   CHANGE_DOUBLE_EPAISSEUR);
    AJOUT_CHECKBOX(n1.X + h / 2, n1.Y + 7 * h / 2, &Config.ValiditeCouleurLogErreur, 1, nullptr,
                   POS_MESS(&M_ChangeCouleurLogique), CHANGE_COULEUR_LOGIQUE_ON);
    if (Config.ValiditeCouleurLogErreur == 1) {
        AJOUT_BUTTON(n1.X + n1.L - 3 * h, n1.Y + 7 * h / 2, 2 * h, 2 * h, "", MOD_COULEUR_LOGIQUE_ERREUR);
        ControleCourant->Rect.Couleur = Rgb(Config.CoulLogErreur);
    }

    // Live state.
    RectValeurLogique = Rect(c.X + c.L + h, c.Y, w.X + w.L - h - (c.X + c.L + h), ybas - c.Y, WHITE, BLACK);
    AJOUT_BUTTON_INVISIBLE(RectValeurLogique, APPEL_VOIE_LOGIQUE);
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    if (!ecran) return;
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    TexteSansFond = sav;
    // The window is copied to the screen before the live area is drawn, because that function
    // paints and copies its own rectangle. The pointer is parked around it, as in the periodic
    // refresh.
    COPY_ZONE_GRAPHIQUE(w, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
    const int16_t x = PositionSourisX, y = PositionSourisY;
    PositionSourisX = PositionSourisY = -1;
    AFFICHE_VALEUR_LOGIQUE();
    PositionSourisX = x;
    PositionSourisY = y;
    // Run before the marks, as MOD_LOGIQUE does too, because the strips depend on the number of
    // logic channels.
    CALCUL_NB_VOIE_LOGIQUE();
    AFF_MARQUES_LOGIQUE();
    AFFICHE_MENU_BASE();
}

// ---- Actions ----

void MOD_NUMERO_VOIE_LOGIQUE() {
    if (Refuse()) return;
    // The number stops at each end and does not wrap: a step of +1 on the last line leaves it
    // selected.
    NumeroLogique = static_cast<uint8_t>(std::clamp<int>(NumeroLogique + VariableIncDec, 1, Max1()));
    ContexteIHM.Auto_Repeat = 1;
    FENETRE_LOGIQUE();
    // Set again after the redraw, so that it is 1 on return whatever the rebuild did to it.
    ContexteIHM.Auto_Repeat = 1;
}

void MOD_NOMBRE_DE_VOIE() {
    if (Refuse()) return;
    int n = static_cast<uint8_t>(static_cast<uint8_t>(Config.OnOffPap.Nb_Voie_logique) + VariableIncDec);
    // A count of 1 with a step of -1 gives 0, which is raised back to 1: the page switches the
    // channels off through the validity flag, not through a count of zero.
    if (n == 0) n = 1;
    Config.OnOffPap.Nb_Voie_logique = static_cast<char>(std::min(n, Max1()));
    SAUVE_CONFIG(&Config.OnOffPap.Nb_Voie_logique, 1);
    SAUVE_GLOBAL();
    FENETRE_LOGIQUE();
    ContexteIHM.Auto_Repeat = 1;
}

void MOD_VALID_LOGIQUE() {
    if (Refuse()) return;
    if (CANLIN != 0) return;
    // Any stored value other than 1 counts as off and becomes 1, so the flag is a plain 0 or 1
    // after the first press.
    Config.OnOffPap.VarVoieSup = Config.OnOffPap.VarVoieSup == 1 ? 0 : 1;
    SAUVE_CONFIG(&Config.OnOffPap.VarVoieSup, 1);
    SAUVE_GLOBAL();
    FENETRE_LOGIQUE();
}

void CHANGE_DOUBLE_EPAISSEUR() {
    Config.PixelLogON = Config.PixelLogON == 1 ? 0 : 1;
    SAUVE_GLOBAL();
    FENETRE_LOGIQUE();
}

void CHANGE_COULEUR_LOGIQUE_ON() {
    // The redraw adds the error colour button when this becomes 1 and leaves it out otherwise.
    Config.ValiditeCouleurLogErreur = Config.ValiditeCouleurLogErreur == 1 ? 0 : 1;
    SAUVE_GLOBAL();
    FENETRE_LOGIQUE();
}

void MOD_COULEUR_LOGIQUE() {
    Blocage_Fenetre_Cyclique = 1;
    // The colour chooser gets the address of the Config entry itself. The block flag and the end
    // callback are set before it opens, so the periodic refresh does not draw over it and
    // FinCouleur is ready when it ends.
    SavCoulIHM = reinterpret_cast<uint32_t*>(&Config.CouleurVoieLogique[Index(NumeroLogique)]);
    ProcFINIHM = FinCouleur;
    CALCUL_COULEUR_IHM();
}

void MOD_COULEUR_LOGIQUE_ERREUR() {
    Blocage_Fenetre_Cyclique = 1;
    SavCoulIHM = reinterpret_cast<uint32_t*>(&Config.CoulLogErreur);
    ProcFINIHM = FinCouleur;
    CALCUL_COULEUR_IHM();
}

void MODIF_NOMFENETRE_LOGIQUE() {
    // Stays raised while the keyboard is open; RETOUR_TEXTE_LOG lowers it, whether the name was
    // accepted or abandoned.
    Blocage_Fenetre_Cyclique = 1;
    const int i = Index(NumeroLogique);
    char nom[32];
    TR_NOM_LOG(nom, static_cast<uint8_t>(i));
    EDITEUR_TEXTE(nom, cLongNomLog, VALIDER_TEXTE_LOG, RETOUR_TEXTE_LOG);
}

void VALIDER_TEXTE_LOG() {
    const int i = Index(NumeroLogique);
    // One byte more than the name length: the 20 bytes taken from BufferNom may fill it entirely,
    // and ELIM_BLANC and strlen need a terminated string.
    char saisi[cLongNomLog + 1];
    std::memcpy(saisi, BufferNom, cLongNomLog);
    saisi[cLongNomLog] = 0;
    ELIM_BLANC(saisi);
    // Blank-padded like every name field (factory set-up, start-up repair), so the image
    // written here is the one the next start-up keeps.
    std::memset(Config.NomVoieLog[i], ' ', cLongNomLog);
    std::memcpy(Config.NomVoieLog[i], saisi, std::strlen(saisi));
    Config.NomVoieLog[i][cLongNomLog] = 0;
    SAUVE_CONFIG(Config.NomVoieLog[i], sizeof Config.NomVoieLog[i]);
    SAUVE_GLOBAL();
    RETOUR_TEXTE_LOG();
}

void RETOUR_TEXTE_LOG() {
    EFFACER_CLAVIER();
    Blocage_Fenetre_Cyclique = 0;
    FENETRE_LOGIQUE();
}

// ---- Trace height, position and count ----

void MOD_HAUTEURLOG() {
    VKR_PROBE("MOD_HAUTEURLOG");   // noted for the checks of the remote commands
    ContexteIHM.Auto_Repeat = 1;
    // A paper grid not laid out yet (height 0) sets no upper bound.
    uint16_t& h = Config.HautVoieLogique;
    if (HautReticPapierTotalmm != 0 && h > HautReticPapierTotalmm) h = HautReticPapierTotalmm;
    // Applied after the upper bound, so the minimum wins when the paper grid is smaller than it.
    if (h < MinHautVoieLogique) h = MinHautVoieLogique;
    SAUVE_CONFIG(&Config.HautVoieLogique, sizeof Config.HautVoieLogique);
    SAUVE_CONFIG(&Config.PositionLogique, sizeof Config.PositionLogique);
    MOD_LOGIQUE();
}

void MOD_LOGIQUE() {
    char& n = Config.OnOffPap.Nb_Voie_logique;
    // The count is kept from 1 to Max1() here as well, since a remote command can set it without
    // passing through the page's own handler.
    if (n == 0) n = 1;
    if (static_cast<uint8_t>(n) > Max1()) n = static_cast<char>(Max1());
    CALCUL_NB_VOIE_LOGIQUE();
    if (ContexteIHM.TypeIHM != cIHMGraphique) INITIALISATION_DES_RETICULES();
    SAUVE_CONFIG(&n, 1);
    SAUVE_GLOBAL();
    // The chart is redrawn only where it shows: a remote change made over another page must not
    // paint the chart over it (that page's graticules were rebuilt above).
    if (ContexteIHM.TypeIHM == cIHMEntLogique)
        AFF_MARQUES_LOGIQUE();
    else if (ContexteIHM.TypeIHM == cIHMGraphique)
        INIT_RETICULE_ECRAN();
}

// ---- Pattern cells of a logic trigger ----

namespace {
uint32_t BitCurseur() {
    // The cursor counts from 0, so a value of 3 gives the mask 0x8. The clamp keeps the shift
    // below 32, beyond which it would be undefined.
    const int l = std::clamp<int>(CurseurTriggerLog, 0, 31);
    return 1u << l;
}
}  // namespace

void MOD_LOG_V0() {
    if (TriggerIHM == nullptr) return;
    // Each pattern cell is a pair of bits. This cell clears the line's bit in both TrigL and
    // Masque; with the cursor at 3, a TrigL of 0x0C becomes 0x04 and the other lines keep theirs.
    TriggerIHM->TriggerLogique.TrigL &= ~BitCurseur();
    TriggerIHM->TriggerLogique.Masque &= ~BitCurseur();
    SAUVE_GLOBAL();
}

void MOD_LOG_V1() {
    if (TriggerIHM == nullptr) return;
    TriggerIHM->TriggerLogique.TrigL |= BitCurseur();
    TriggerIHM->TriggerLogique.Masque &= ~BitCurseur();
    SAUVE_GLOBAL();
}

void MOD_LOG_VX() {
    if (TriggerIHM == nullptr) return;
    // Only the mask bit is set. TrigL keeps the last level chosen, which has its effect again once
    // V0 or V1 clears the mask.
    TriggerIHM->TriggerLogique.Masque |= BitCurseur();
    SAUVE_GLOBAL();
}

void MOD_LOG_ANDOR() {
    if (TriggerIHM == nullptr) return;
    // Changes no field itself: it stores the whole trigger record as it stands when called.
    SAUVE_CONFIG(TriggerIHM, sizeof *TriggerIHM);
    SAUVE_GLOBAL();
}
