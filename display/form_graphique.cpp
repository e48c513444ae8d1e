// Frame shared by the settings forms over the graph page, and the display-settings form with its
// tab strip. A form is drawn in zone 3 and blended onto the composed image at its own opacity
// each time the screen is composed, so the chart keeps running under it. The form's place and
// opacity live in a position record of ConfBase; every change rebuilds the form through
// This_Form, and closing it saves the set-up once. Main thread.
#include "display/form_graphique.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>

#include "ui/souris.h"
#include "core/config_store.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bornes.h"
#include "display/curseurs.h"
#include "display/curseurs_menu.h"
#include "display/graphe_page.h"
#include "display/menu_graphique.h"
#include "paper/services.h"
#include "platform/calllog.h"
#include "scripting/services.h"
#include "settings/services.h"
#include "filemanager/form_annot.h"
#include "storage/services.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/touche.h"
#include "ui/zones.h"

// Builds the frame, the tabs and the opacity slider of a form, and runs its cycle of rebuilds. A
// form function sets FormCourante and This_Form, calls INIT_FORM_GRAPHIQUE, adds its own controls
// and ends with AFFICHE_FORM_GLOBAL, which draws and composes the result. A handler changes a
// stored value and calls This_Form again, so the form is rebuilt from that state. Dragging works
// the same way, one rebuild for each new pointer position. FIN_FORM_GLOBAL ends the cycle by
// clearing This_Form and redrawing the page.
tFenetreIHMPosition* FormCourante = nullptr;
// Function that rebuilds the open form, null when there is none; the callers here test it first.
void (*This_Form)() = nullptr;
// 1 gives the form its return button and opacity slider. Closing a form sets it back to 1, so a
// form that turns it off doesn't affect the next one.
char AvecLaZoneDeFin = 1;
// When not 0, AFFICHE_FORM_GLOBAL redraws the page in full even during a drag or on the XY page.
char OnVaRefaireLecran = 0;
char NombreOnglet = 7;
// Position in the strip, whereas OngletCourant is the content shown. They differ on the XY page,
// where position 2 shows content 6.
char NumeroOnglet = 0;
char OngletCourant = 0;
// Content at each strip position, refilled by AFFICHAGE_ONGLET according to the page.
char TabOnglet[7] = {0, 1, 2, 3, 4, 5, 6};
// Move handle of the frame (drawn by the icon generator).
tPNG view_fullScreen = {nullptr, 0, 0, "view_fullscreen"};

namespace {

constexpr uint32_t cFondForm = 0xC8C8C8;     // RGB(200, 200, 200)
constexpr uint32_t cLigneForm = 0x505050;
constexpr uint32_t cFondOnglet = 0xE6E6E6;   // RGB(230, 230, 230)
constexpr int cRayonOnglet = 15;

// Record used when a form opens without one of its own.
tFenetreIHMPosition FormSansPosition = {0, 0, 0, {0}};

// Gives a valid record even if no form has set FormCourante, so the callers need no null test.
tFenetreIHMPosition& Position() { return FormCourante != nullptr ? *FormCourante : FormSansPosition; }

bool PageXY() { return Config.ModeVisuLCD == cVisuXY; }

int C() { return HauteurCarac; }

// Divides by 255, so a component of 0xFF gives exactly 1.0 and 0xC8 gives 200/255.
void Rgb(uint32_t c) {
    cairo_set_source_rgb(CR(), ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
}

// The frame body in exactly RGB(200, 200, 200) (the colour words of the primitives scale by
// 1/256), rounded corners, a 1-pixel outline.
void Cadre(int x, int y, int l, int h, int r) {
    // Four quarter circles, clockwise from the top right corner; cairo joins the end of each to
    // the start of the next, which draws the straight sides.
    cairo_t* cr = CR();
    cairo_new_path(cr);
    cairo_arc(cr, x + l - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + l - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    Rgb(cFondForm);
    // The path is kept after the fill because the outline is stroked along it.
    cairo_fill_preserve(cr);
    Rgb(cLigneForm);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

}  // namespace

// ---- Frame ----

void INIT_FORM_GRAPHIQUE(int16_t width, int16_t height) {
    // The form zone is selected and the control table prepared first, since a form is rebuilt many
    // times and adds its controls again on each pass.
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    TexteSansFond = 1;
    const int c = C();
    // Sizes are given in line heights and limited to the screen: a width of 27 with c = 20 makes
    // 540 pixels.
    const int l = std::clamp(width * c, 1, static_cast<int>(FenetreTotal.L));
    const int h = std::clamp(height * c, 1, static_cast<int>(FenetreTotal.H));

    tFenetreIHMPosition& p = Position();
    // A record still at zero would give an invisible form, so the opacity is raised to the minimum
    // here.
    if (p.Opacite < cOpaciteMinForm) p.Opacite = cOpaciteMinForm;
    int x = p.X < 2 ? 1 : p.X;
    int y = p.Y < 2 ? 1 : p.Y;
    // Pulled back from the right and bottom edges first, then from the left and top, so the top
    // left corner with its move handle stays reachable. On a screen 800 wide, a 540 wide form at x
    // = 400 goes to 260.
    if (x + l > FenetreTotal.L) x = FenetreTotal.L - l;
    if (y + h > FenetreTotal.H) y = FenetreTotal.H - h;
    if (x < 2) x = 1;
    if (y <= HautTouche) y = HautTouche;
    // The corrected place goes back into the record, so the next rebuild or move starts from where
    // the form really is.
    p.X = static_cast<int16_t>(x);
    p.Y = static_cast<int16_t>(y);
    FenetreGlobal = {static_cast<short>(x), static_cast<short>(y), static_cast<short>(l),
                     static_cast<short>(h), static_cast<short>(c / 2), cFondForm, cLigneForm};

    // Transparent zone 3 around the rounded corners, the chart shown under the frame, then the
    // frame itself.
    PEINDRE_ZONE_ECRAN(FenetreGlobal, cCairo_ZONE_FORME, 0);
    AFF_ZONE_LCD(FenetreGlobal);
    Cadre(x, y, l, h, c / 2);

    INIT_PNG(&view_fullScreen);
    // A default size replaces a missing icon: the handle can't be seen then, but the corner can
    // still be dragged.
    const int li = view_fullScreen.L > 0 ? view_fullScreen.L : 2 * c;
    const int hi = view_fullScreen.H > 0 ? view_fullScreen.H : 2 * c;
    if (view_fullScreen.ximage != nullptr) AFFICH_ICONE(0, &view_fullScreen, x + 2, y + 2);
    AJOUT_BUTTON_INVISIBLE(x, y, li + 2, hi + 2, FORM_DEPLACE);

    if (AvecLaZoneDeFin == 1) {
        AJOUT_BUTTON(x + l - c - 5 * c, y + h - c - 3 * c / 2, 5 * c, 3 * c / 2, POS_MESS(&M_Retour),
                     FIN_FORM_GLOBAL);
        AJOUTER_TRANSPARENCE();
    }
    Key_OnOff_Global = 1;
    // Opacity as a fraction for the blending: 255 gives 1.0.
    TransparenceFormeInterne = p.Opacite / 255.0f;
}

// Both the drawing and the press handler take the track from here, so a press is read on the same
// geometry as the one shown. The width leaves the right end of the row to the return button.
tRectangle RECT_TRANSPARENCE() {
    const int c = C();
    const tRectangle& f = FenetreGlobal;
    return {static_cast<short>(f.X + c), static_cast<short>(f.Y + f.H - 3 * c / 2 - 20 + 3 * c / 4),
            static_cast<short>(f.L - 8 * c), 4, 1, cFondOnglet, cLigneForm};
}

void AJOUTER_TRANSPARENCE() {
    const int c = C();
    const tRectangle piste = RECT_TRANSPARENCE();
    // A very narrow form leaves no room for the track, so it has no slider.
    if (piste.L <= 0) return;
    AFF_RECTANGLE(piste, 1);
    // The touch zone is one line high and centred on the 4 pixel track, which would be too thin to
    // press.
    AJOUT_BUTTON_INVISIBLE(piste.X, piste.Y + 2 - c / 2, piste.L, c, CHOIX_TRANSPARENCE);
    // The track covers 70% to 100% opacity. For 216, 216 / 255 = 0.847 and (0.847 - 0.7) / 0.3 =
    // 0.49, so the knob stands near the middle; a lower opacity than 70% puts it at the left end.
    const double f = std::max((Position().Opacite / 255.0 - 0.7) / 0.3, 0.0);
    int xb = piste.X + static_cast<int>(f * piste.L) - 3 * c / 4;
    // The knob is 3c/2 wide and is held within the ends of the track.
    xb = std::clamp(xb, static_cast<int>(piste.X), piste.X + piste.L - 3 * c / 2);
    RECTANGLE_BORD_ROND(xb, piste.Y + 2 - c / 2, 3 * c / 2, c, c / 4, COULEUR_FOND_FENETRE_RADIO(),
                        COULEUR_TEXTE_FENETRE_RADIO());
}

void CHOIX_TRANSPARENCE() {
    const tRectangle piste = RECT_TRANSPARENCE();
    if (piste.L <= 0) return;
    // The track's last pixel is the full opacity: a press inside the zone reaches 255.
    const double f = std::clamp(static_cast<double>(PositionSourisX - piste.X) / std::max(piste.L - 1, 1), 0.0, 1.0);
    // Reverse of the knob position, rounded down: the left end gives 178, the middle 0.85 * 255 =
    // 216 and the right end 255.
    Position().Opacite = static_cast<uint8_t>(std::floor(std::min(0.7 + 0.3 * f, 1.0) * 255));
    FenetreInterne = 0;
    if (This_Form != nullptr) This_Form();
}

// Only prepares the drag: APPEL_FORM_DEPLACE does the moving, and a full rebuild is set for its
// end. While Touchescrolling is set, AFFICHE_FORM_GLOBAL takes its shorter redraw.
void FORM_DEPLACE() {
    AppelScrolling = APPEL_FORM_DEPLACE;
    LancerFinScrolling = REAFFICHAGE_TOTAL_FORM_GRAPHIQUE;
    Touchescrolling = 1;
    ContexteIHM.Auto_Repeat = 2;
}

namespace {
// Where the held press is now (the press position when there is no window system).
void PointeurCourant() {
    if (DisplayX11 == nullptr) return;
    Window racine, enfant;
    int rx, ry, wx, wy;
    unsigned int masque;
    // XQueryPointer returns false when the pointer is on another screen; the last known position
    // is then kept.
    if (XQueryPointer(DisplayX11, FenetreX11, &racine, &enfant, &rx, &ry, &wx, &wy, &masque)) {
        PositionSourisX = static_cast<int16_t>(wx);
        PositionSourisY = static_cast<int16_t>(wy);
    }
}
}  // namespace

void APPEL_FORM_DEPLACE() {
    PointeurCourant();
    tFenetreIHMPosition& p = Position();
    // Only a pointer that has moved moves the form (a held press repeats the same place).
    if (p.X == PositionSourisX && p.Y == PositionSourisY) return;
    // The top left corner goes to the pointer. Just the left limit is applied here, as the rebuild
    // corrects the place against the other edges and stores it.
    p.X = static_cast<int16_t>(std::max<int>(PositionSourisX, 1));
    p.Y = PositionSourisY;
    FenetreInterne = 0;
    if (This_Form != nullptr) This_Form();
}

void AFFICHE_FORM_GLOBAL() {
    // These two go in after the form's own controls, and the order counts: the first absorbs a
    // press on an empty part of the form, the second, over the whole screen, closes the form on a
    // press outside it.
    AJOUT_BUTTON_INVISIBLE(FenetreGlobal, nullptr);
    AJOUT_BUTTON_INVISIBLE(FenetreTotal, FIN_FORM_GLOBAL);
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    // Ends the text mode without background that INIT_FORM_GRAPHIQUE turned on, now that the
    // controls are drawn.
    TexteSansFond = 0;
    ContexteIHM.ValiditeControleFenetre = cControleActive;
    // Marks the form as open; FORM_ANNOT_DOV_DIDO, for one, reads it to tell a first opening from
    // a rebuild.
    ValiditeFenetreGlobal = 1;
    ECR_FORM_INTERNE();
    CHANGE_CAIRO(cCairo_0);
    // The chart is redrawn in full when nothing is being dragged and the page isn't XY. During a
    // drag, or on the XY page, the zones already drawn are copied and shown, unless
    // OnVaRefaireLecran asks for the full redraw.
    if (Touchescrolling == 0 && !PageXY()) {
        REAFFICHAGE_FT();
    } else if (OnVaRefaireLecran == 0) {
        COPY_ZONE_GRAPHIQUE(FenetreTotal, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
        AFFICH_IMAGE_ZONE(&FenetreTotal);
    } else {
        REAFFICHAGE_FT();
    }
}

void FIN_FORM_GLOBAL() {
    VKR_PROBE("FIN_FORM_GLOBAL");
    AvecLaZoneDeFin = 1;
    SAUVE_GLOBAL();
    // Cleared before the page is redrawn: from here on, a late call to
    // REAFFICHAGE_TOTAL_FORM_GRAPHIQUE rebuilds nothing and can't reopen the form.
    This_Form = nullptr;
    ValiditeFenetreGlobal = 0;
    // The annotation tab redraws itself alone again outside the form.
    ReaffichageFormAnnot = FORM_ANNOT_SEULE;
    ACTUALISATION_MATH();
    AFF_RECTANGLE_V1_V2();
    // The XY page is restored from its zones together with its menu and key context; the other
    // pages are simply redrawn.
    if (PageXY()) {
        COPY_ZONE_GRAPHIQUE(FenetreTotal, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
        AFFICH_IMAGE_ZONE(&FenetreTotal);
        MENU_GRAPHIQUE_GLOBAL();
        ContexteIHM.Contexte_Touche = cTch_Graphique;
    } else {
        REAFFICHAGE_FT();
    }
    AJOUT_KEY_GRAPHIQUE();
}

// Rebuilds the open form from the stored settings; without an open form it has no effect on the
// screen.
void REAFFICHAGE_TOTAL_FORM_GRAPHIQUE() {
    VKR_PROBE("REAFFICHAGE_TOTAL_FORM_GRAPHIQUE");   // noted for the checks of its callers
    FenetreInterne = 0;
    if (This_Form != nullptr) This_Form();
}

void REAFFICHAGE_TOTAL_FORM_GRAPHIQUE_ET_LCD() {
    if (PageXY()) {
        // On the XY page the area below the status bar is first filled with the background colour
        // in both zones, so the old trace doesn't stay under the new drawing.
        const tRectangle sous = {0, static_cast<short>(FinStatusY), MaxEcranX,
                                 static_cast<short>(MaxEcranY - FinStatusY), 0, 0, 0};
        PEINDRE_ZONE_ECRAN(sous, cCairo_ZONE_GRAPHIQUE, static_cast<uint32_t>(Config.CoulFondLCD));
        PEINDRE_ZONE_ECRAN(sous, cCairo_ZONE_VECTEUR, static_cast<uint32_t>(Config.CoulFondLCD));
        REAFFICHAGE_FT();
    }
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}

// ---- Tab layout helpers ----

tRectangle SECTION_FORM(const tRectangle& area, int& y, int height) {
    const int c = C();
    const tRectangle r = {area.X, static_cast<short>(y), area.L, static_cast<short>(height),
                          static_cast<short>(c / 2), cFondOnglet, cLigneForm};
    RECTANGLE_BORD_ROND(r.X, r.Y, r.L, r.H, r.Rondeur, r.Couleur, r.CouleurLigne);
    // y is the caller's running position: with c = 20, a section 60 high moves it by 70, which
    // leaves half a line before the next.
    y += height + c / 2;
    return r;
}

void TEXTE_FORM(int x, int y, const char* text) {
    // The background mode is put back at the end, so this can be called in the middle of other
    // drawing. The text colour and the cursor are left changed.
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    CoulCar = BLACK;
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y);
    ECR_TEXTE(text);
    TexteSansFond = sav;
}

// ---- Tab strip ----

tRectangle RECT_ONGLET(int position) {
    const int c = C();
    const tRectangle& f = FenetreGlobal;
    // Three tabs across on the XY page, four otherwise.
    const int l = PageXY() ? f.L / 3 : f.L / 4;
    tRectangle r = {0, 0, static_cast<short>(l), static_cast<short>(2 * c), cRayonOnglet, cFondOnglet,
                    cLigneForm};
    // Positions 0 to 3 form the lower row, next to the form body; the others go above it, shifted
    // right past the corner of the move handle. With a form 540 wide and c = 20, a tab is 135 wide
    // and position 5 starts at 60 + 135 = 195 from the left edge.
    if (position < 4) {
        r.X = static_cast<short>(f.X + position * l);
        r.Y = static_cast<short>(f.Y + 2 * c + 4);
    } else {
        r.X = static_cast<short>(f.X + 3 * c + (position - 4) * l);
        r.Y = static_cast<short>(f.Y + 4);
    }
    return r;
}

namespace {

// The half pixel offsets centre a 1 pixel line on the pixels, which keeps it sharp. Without
// closing, the path has no bottom edge.
void CheminOnglet(const tRectangle& r, bool ferme) {
    cairo_t* cr = CR();
    const double x = r.X + 0.5, y = r.Y + 0.5, l = r.L - 1, h = r.H, rr = cRayonOnglet;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + h);
    cairo_arc(cr, x + rr, y + rr, rr, M_PI, 3 * M_PI / 2);
    cairo_arc(cr, x + l - rr, y + rr, rr, 3 * M_PI / 2, 2 * M_PI);
    cairo_line_to(cr, x + l, y + h);
    if (ferme) cairo_close_path(cr);
}

// A content without a case of its own gets the options label.
const tMessage* LabelOnglet(int contenu) {
    switch (contenu) {
        case cOngletGeneral: return &M_Onglet_General;
        case cOngletCouleur: return &M_Onglet_Couleur;
        case cOngletEcran: return &M_Onglet_Ecran;
        case cOngletCurseur: return &M_Curseur;
        case cOngletFFT: return &M_Onglet_FFT;
        case cOngletAnnotation: return &M_Onglet_Annotation;
        default: return &M_Onglet_Option;
    }
}

}  // namespace

// Tab not selected: its outline is closed, so a line separates it from the form body.
void RECTANGLE_ONGLET(const tRectangle& r) {
    CheminOnglet(r, true);
    Rgb(cFondOnglet);
    cairo_fill_preserve(CR());
    cairo_set_line_width(CR(), 1);
    Rgb(cLigneForm);
    cairo_stroke(CR());
}

void RECTANGLE_ONGLET_1(const tRectangle& r) {
    // Open at its bottom: the tab joins the form body.
    CheminOnglet(r, true);
    // The fill uses the closed path and the body colour; the outline is then drawn on a second,
    // open path, so no line is left along the bottom.
    Rgb(cFondForm);
    cairo_fill(CR());
    CheminOnglet(r, false);
    cairo_set_line_width(CR(), 1);
    Rgb(cLigneForm);
    cairo_stroke(CR());
}

// Draws the strip and returns the height to leave above the content: two rows of 2c with their 4
// pixel offset, plus one line. NumeroOnglet must be set beforehand, as it decides which tab is
// drawn open.
int AFFICHAGE_ONGLET() {
    const int c = C();
    const bool xy = PageXY();
    NombreOnglet = xy ? 3 : 7;
    static const char normal[7] = {0, 1, 2, 3, 4, 5, 6};
    static const char pageXY[7] = {0, 1, 6, 0, 0, 0, 0};
    std::copy(xy ? pageXY : normal, (xy ? pageXY : normal) + 7, TabOnglet);
    for (int p = 0; p < NombreOnglet; ++p) {
        const tRectangle r = RECT_ONGLET(p);
        const int contenu = TabOnglet[p];
        // The position is skipped, not reused: the following tabs keep their places and numbers.
        if (contenu == cOngletFFT && Vkr572 != 0) continue;   // no spectrum on that model
        if (p == NumeroOnglet) RECTANGLE_ONGLET_1(r);
        else RECTANGLE_ONGLET(r);
        // The position travels with the control, and APPEL_ONGLET reads it back from ValeurMax.
        AJOUT_BUTTON_INVISIBLE(r, static_cast<char>(p), APPEL_ONGLET);
        const tMessage* m = LabelOnglet(contenu);
        const int lignes = contenu == cOngletFFT ? 2 : 1;
        const int police = PoliceCourante;
        for (int k = 0; k < lignes; ++k) {
            const char* t = k == 0 ? POS_MESS(m) : POS_MESS(&M_Onglet_FFT1);
            // The font may be changed to fit the label in the tab, so it is put back after each
            // line; otherwise the next label would start from the reduced one.
            AFFINER_POLICE(t, r.L - LongBlanc);
            CoulCar = BLACK;
            CurseurX = static_cast<short>(r.X + (r.L - LongMessX(t)) / 2);
            // Centres one or two lines in the tab. With a tab 40 high, a font 16 high and two
            // lines, the first is at 12 - 8 = 4 and the second at 20.
            CurseurY = static_cast<short>(r.Y + (r.H - HauteurCarac) / 2 - (lignes - 1) * HauteurCarac / 2 +
                                          k * HauteurCarac);
            ECR_TEXTE(t);
            CHANGE_POLICE(police);
        }
    }
    return 5 * c + 4;
}

void APPEL_ONGLET() {
    if (ControleAppuyer == nullptr) return;
    const int p = ControleAppuyer->ValeurMax;
    // Limited to the tabs present, since p indexes TabOnglet on the next lines.
    if (p < 0 || p >= NombreOnglet) return;
    NumeroOnglet = static_cast<char>(p);
    OngletCourant = TabOnglet[p];
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}

// ---- Display-settings form ----

void FORM_BORNE() {
    // Set before INIT_FORM_GRAPHIQUE, which takes the place and opacity from this record.
    FormCourante = &ConfBase.FormBorne;
    This_Form = FORM_BORNE;
    INIT_FORM_GRAPHIQUE(27, 34);
    const int c = C();
    // The tab of the content shown: a content the strip does not offer shows the general tab.
    NombreOnglet = PageXY() ? 3 : 7;
    int position = -1;
    for (int p = 0; p < NombreOnglet; ++p) {
        // Same order as the table in AFFICHAGE_ONGLET, worked out here because that function fills
        // TabOnglet only later and needs the position found by this search.
        const int contenu = PageXY() ? (p == 2 ? 6 : p) : p;
        if (contenu == OngletCourant) position = p;
    }
    if (position < 0) {
        OngletCourant = cOngletGeneral;
        position = 0;
    }
    NumeroOnglet = static_cast<char>(position);
    const int strip = AFFICHAGE_ONGLET();
    const tRectangle& f = FenetreGlobal;
    // Three lines are kept free at the bottom for the return button and the slider. With c = 20
    // and a form 680 high, the strip takes 104 and the content gets 516.
    tRectangle area = {static_cast<short>(f.X + c / 2), static_cast<short>(f.Y + strip),
                       static_cast<short>(f.L - c), static_cast<short>(f.H - strip - 3 * c), 0, cFondForm,
                       cLigneForm};
    // The hook is removed before the switch, so it stays in place only if the annotation tab is
    // the one being drawn.
    if (ReaffichageFormAnnot == FORM_BORNE) ReaffichageFormAnnot = FORM_ANNOT_SEULE;
    switch (OngletCourant) {
        case cOngletCouleur: FORM_COULEUR(area); break;
        case cOngletEcran: FORM_ECRAN(area); break;
        case cOngletCurseur: FORM_FENETRE_CURSEUR(area); break;
        case cOngletFFT:
            if (Vkr572 == 0) FORM_FFT_ONGLET(area);
            break;
        case cOngletAnnotation:
            // A change of the annotation tab rebuilds the whole form while it is open.
            ReaffichageFormAnnot = FORM_BORNE;
            FORM_ANNOT(area);
            break;
        case cOngletOption: FORM_OPTION(area); break;
        default: FORM_BORNE_GENERAL(area); break;
    }
    // The table and the drawing zone are selected again, whatever the tab's functions left
    // selected, because AFFICHE_FORM_GLOBAL adds its last controls right away.
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    AFFICHE_FORM_GLOBAL();
}

void FORM_BORNE_T() {
    // The screen is captured before the form is drawn over it, and only while the transient
    // acquisition is stopped.
    if (__atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) == cAcquisTransArret)
        CREATION_FICHIER_PRINTER_RECT(FenetreTotal, cCairo_0);
    FORM_BORNE();
}

// Opens the form on a given tab. If the page doesn't offer that content, as on the XY page,
// FORM_BORNE falls back to the general tab.
void FORM_FFT() {
    OngletCourant = cOngletFFT;
    FORM_BORNE();
}

void FORM_CURSEUR() {
    OngletCourant = cOngletCurseur;
    FORM_BORNE();
}

void FORM_ANNOT_() {
    OngletCourant = cOngletAnnotation;
    FORM_BORNE();
}

void FORM_ONGLET_ANNOTATION() { FORM_ANNOT_(); }
