// General, colour and option tabs of the display-settings form: the view (time chart or XY),
// scale labels, vertical chart, names and values in the chart, XY dot or line mode, the chart
// colours with their inversion and the wallpaper picture, axis inversion, threshold colour and
// the look and time offset of the reference curve. Each control edits its setting in place and
// rebuilds the form; the set-up is saved when the form closes. Main thread.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/souris.h"
#include "core/config_store.h"
#include "core/fils.h"
#include "core/reglages_utilisateur.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/form_graphique.h"
#include "display/graphe_page.h"
#include "display/scroll.h"
#include "display/sortie.h"
#include "paper/services.h"
#include "scripting/services.h"
#include "filemanager/dialogues_fichier.h"
#include "storage/services.h"
#include "ui/boites.h"
#include "ui/capture.h"
#include "ui/clavier.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/menu_base.h"
#include "ui/menu_couleur.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/pave_num.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

namespace {

// Every offset and size in the tabs is a multiple of this character height, so the layout scales
// with the font. Halves such as c / 2 are integer divisions and round down when c is odd.
int C() { return HauteurCarac; }
bool PageXY() { return Config.ModeVisuLCD == cVisuXY; }
bool AnalyseReseau() { return Config.Valid_Epa_1000 != 0; }
// The relaxed load gives an untorn value but orders no other memory access. The answer is a
// snapshot: a tab tests it while it is being built, and the controls follow a later change only at
// the next rebuild.
bool AcquisitionEnCours() {
    return __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) != cAcquisTransArret;
}

// Any non-zero value goes to 0, so a setting holding something other than 0 or 1 is back in range
// after one press: 2 gives 0, then 1.
void Basculer(char& v) { v = v == 0 ? 1 : 0; }

// A redraw that also rebuilds the chart under the form.
void RedessinTotal() {
    // The flag is raised around this one call and dropped straight after it, so later rebuilds
    // that call REAFFICHAGE_TOTAL_FORM_GRAPHIQUE directly do not inherit the chart redraw.
    OnVaRefaireLecran = 1;
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
    OnVaRefaireLecran = 0;
}

// The font label right-aligned 6c from the section's right edge and its step control.
void PoliceNom(const tRectangle& s, int y) {
    const int c = C();
    const int droite = s.X + s.L - 6 * c;
    TEXTE_FORM(droite - LongMessX(POS_MESS(&M_Police)), y + c / 2, POS_MESS(&M_Police));
    char t[16];
    std::snprintf(t, sizeof t, "%d", ConfBase.PoliceNomReticule);
    // The value part takes what is left of the 6c after 4c and a half-character margin, 30 pixels
    // for c = 20. It never gets narrower than the text "30", the largest size MOD_CHOIX_POLICE_NOM
    // accepts, plus 4 pixels.
    AJOUT_CHOIX_INTEGER_INCDEC(droite, y, std::max(6 * c - 4 * c - c / 2, LongMessX("30") + 4), 2 * c, t,
                               MOD_CHOIX_POLICE_NOM);
}

// A step control with its value text at (x, y), 2c high, the value part `largeur` wide.
void Pas(int x, int y, int largeur, const char* valeur, void (*action)()) {
    AJOUT_CHOIX_INTEGER_INCDEC(x, y, largeur, 2 * C(), valeur, action);
}

}  // namespace

// ---- General tab ----

void FORM_BORNE_GENERAL(tRectangle area) {
    // Sections are stacked from the top of the area: SECTION_FORM moves y on, so a section left
    // out by a condition leaves no gap. The settings are edited by the handler given to each
    // control, which then rebuilds the form, and the conditions here are evaluated again.
    const int c = C();
    const int x = area.X + c;
    int y = area.Y;
    // The two view buttons are bound to this char copy, refreshed at each build.
    // Config.ModeVisuLCD stays the reference that CHANGE_GRAPHE_FT and CHANGE_GRAPHE_XY compare
    // with to see whether the view really changes.
    ContexteGraphique.ModeVisuLCD = static_cast<char>(Config.ModeVisuLCD);
    if (!AnalyseReseau()) {
        const tRectangle s = SECTION_FORM(area, y, 4 * c);
        AJOUT_RADIOBOX(x, s.Y + c / 2, &ContexteGraphique.ModeVisuLCD, cVisuFt, nullptr, POS_MESS(&M_VisuaFT),
                       CHANGE_GRAPHE_FT);
        AJOUT_RADIOBOX(x, s.Y + c / 2 + 2 * c, &ContexteGraphique.ModeVisuLCD, cVisuXY, nullptr,
                       POS_MESS(&M_VisuaXY), CHANGE_GRAPHE_XY);
    }
    if (!PageXY() && !AnalyseReseau()) {
        const tRectangle s = SECTION_FORM(area, y, 2 * c);
        INIT_PNG(&XIconeMath);
        AJOUT_CHECKBOX(x, s.Y + c / 4, &Config.Valid_Calcul_Math, 1, nullptr, POS_MESS(&M_ValiditeCalcul),
                       MODIF_VALID_CALCUL, &XIconeMath);
    }
    {
        const tRectangle s = SECTION_FORM(area, y, 4 * c);
        INIT_PNG(&XIconeBorne);
        AJOUT_CHECKBOX(x, s.Y + c / 2, &Config.BorneLCD, 1, nullptr, POS_MESS(&M_AffBorne), MODIF_POS_BORNE,
                       &XIconeBorne);
        // The name option depends on the labels being shown. MODIF_POS_BORNE clears it when they
        // are hidden, so no hidden setting stays active behind the missing checkbox.
        if (Config.BorneLCD == 1)
            AJOUT_CHECKBOX(x, s.Y + c / 2 + 2 * c, &Config.BorneNameLCD, 1, nullptr, POS_MESS(&M_BorneAvecNom),
                           MODIF_POS_NOM_BORNE);
    }
    if (!PageXY()) {
        if (!AnalyseReseau()) {
            const tRectangle s = SECTION_FORM(area, y, 3 * c);
            INIT_PNG(&XIconeHorVer);
            AJOUT_CHECKBOX(x, s.Y + c / 2, &Config.Vertical, 1, nullptr, POS_MESS(&M_Vertical),
                           MODIF_AFF_VERTICAL, &XIconeHorVer);
        }
        const tRectangle s = SECTION_FORM(area, y, 5 * c);
        AJOUT_CHECKBOX(x, s.Y + c / 2, &Config.NomDansReticule, 1, nullptr, POS_MESS(&M_NomDansReticule),
                       MODIF_NOMDANSRETICULE);
        PoliceNom(s, s.Y);
        // With no acquisition running and a graph of type cGrapheMem, the numeric display is not
        // offered, and the lower row of the section stays empty.
        if (AcquisitionEnCours() || ContexteGraphique.TypeGraphe != cGrapheMem) {
            AJOUT_CHECKBOX(x, s.Y + c / 2 + 2 * c, &Config.Aff_Numerique, 1, nullptr,
                           POS_MESS(&M_AFF_Numerique), MODIF_AFF_NUMERIQUE);
            if (Config.Aff_Numerique == 1) {
                // Same sum as in PoliceNom, so this checkbox starts exactly under the left edge of
                // the font label whatever the length of its translated text.
                const int xl = s.X + s.L - 6 * c - LongMessX(POS_MESS(&M_Police));
                AJOUT_CHECKBOX(xl, s.Y + c / 2 + 2 * c, &Config.PosAff_Numerique, 1, nullptr,
                               POS_MESS(&M_POS_AFF_Numerique), MODIF_POS_AFF_NUMERIQUE);
            }
        }
        // The time chart ends here; what follows belongs to the XY page only.
        return;
    }
    const tRectangle s = SECTION_FORM(area, y, 4 * c);
    INIT_PNG(&XIconeGrapheVectxy);
    if (XIconeGrapheVectxy.ximage != nullptr)
        AFFICH_ICONE(0, &XIconeGrapheVectxy, s.X + s.L - XIconeGrapheVectxy.L - c, s.Y + c / 2);
    AJOUT_RADIOBOX(x, s.Y + c / 2, &Config.XYDotVecteur, 0, nullptr, POS_MESS_C(&M_XYDotVecteur, 0),
                   CHANGE_DOTVECTEUR_0);
    AJOUT_RADIOBOX(x, s.Y + c / 2 + 2 * c, &Config.XYDotVecteur, 1, nullptr, POS_MESS_C(&M_XYDotVecteur, 1),
                   CHANGE_DOTVECTEUR_1);
    const bool sortie = ContexteGraphique.PageGraphique == cPG_Sortie;
    // Offered only on the output page in mode 1. Its offset of 1.5c lies midway between the two
    // radio rows at 0.5c and 2.5c, as it goes with the pair and not with one row.
    if (sortie && Config.XYDotVecteur == 1)
        AJOUT_CHECKBOX(s.X + s.L / 2, s.Y + c / 2 + c, &Config.AfficheAireXY, 1, nullptr,
                       POS_MESS(&M_Affiche_Aire), CHANGE_AFF_aireXY);
    if (sortie) return;
    const tRectangle s2 = SECTION_FORM(area, y, 3 * c);
    AJOUT_CHECKBOX(x, s2.Y + c / 2, &Config.Aff_Numerique, 1, nullptr, POS_MESS(&M_AFF_Numerique),
                   MODIF_AFF_NUMERIQUE);
    PoliceNom(s2, s2.Y + c / 2);
}

void CHANGE_GRAPHE_FT() {
    // Pressing the view already shown must do nothing, as the change below closes the form and
    // reopens the whole page.
    if (Config.ModeVisuLCD == cVisuFt) return;
    MODE_VISU(cVisuFt);
    CHANGER_TOTALEMENT_GRAPHIQUE();
}

void CHANGE_GRAPHE_XY() {
    if (Config.ModeVisuLCD == cVisuXY) return;
    MODE_VISU(cVisuXY);
    CHANGER_TOTALEMENT_GRAPHIQUE();
}

// The form is marked closed and This_Form cleared before a page is opened, so the page does not
// start with the old form still current. The set-up is saved first too, with the new view in it.
// On a page not listed in the switch the form is still closed and the set-up saved, but nothing is
// reopened.
void CHANGER_TOTALEMENT_GRAPHIQUE() {
    ContexteGraphique.ModeVisuLCD = static_cast<char>(Config.ModeVisuLCD);
    ValiditeFenetreGlobal = 0;
    This_Form = nullptr;
    SAUVE_GLOBAL();
    switch (ContexteGraphique.PageGraphique) {
        case cPG_Acqu: T_TRACER(); break;
        case cPG_Sortie: T_SORTIE(); break;
        case cPG_TR: APPEL_GRAPHE_TR(); break;
        default: break;
    }
}

void MODIF_VALID_CALCUL() {
    Basculer(Config.Valid_Calcul_Math);
    // Valid_Option_Math carries a count, not a flag: with Nombre_Calcul at 4 it becomes 4 or 0. It
    // must follow the checkbox before the redraw.
    Valid_Option_Math = Config.Valid_Calcul_Math != 0 ? Config.Nombre_Calcul : 0;
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE_ET_LCD();
}

void MODIF_POS_BORNE() {
    Basculer(Config.BorneLCD);
    // Hiding the labels also drops their names, so showing the labels again brings them back
    // without names until that box is ticked.
    if (Config.BorneLCD == 0) Config.BorneNameLCD = 0;
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE_ET_LCD();
}

void MODIF_POS_NOM_BORNE() {
    Basculer(Config.BorneNameLCD);
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE_ET_LCD();
}

void MODIF_AFF_VERTICAL() {
    Basculer(Config.Vertical);
    // The first pass lays the chart out in its new direction, the second draws on it.
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}

void MODIF_NOMDANSRETICULE() {
    Basculer(Config.NomDansReticule);
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}

void MOD_CHOIX_POLICE_NOM() {
    // Only the value 1 of VariableIncDec counts as up; anything else steps down by one. The result
    // is held within 10 to 30: 10 - 1 = 9 goes back to 10, and 30 + 1 = 31 back to 30.
    int v = ConfBase.PoliceNomReticule + (VariableIncDec == 1 ? 1 : -1);
    if (v <= 9) v = 10;
    if (v > 30) v = 30;
    ConfBase.PoliceNomReticule = static_cast<char>(v);
    RedessinTotal();
}

void MODIF_AFF_NUMERIQUE() {
    Basculer(Config.Aff_Numerique);
    RedessinTotal();
}

void MODIF_POS_AFF_NUMERIQUE() {
    Basculer(Config.PosAff_Numerique);
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}

// On the output page the graph is relaunched and the form then opened again over it, in that
// order, or the new graph would cover the form. Elsewhere the ordinary form redraw is enough.
void CHANGE_DOTVECTEUR() {
    if (ContexteGraphique.PageGraphique == cPG_Sortie) {
        RELANCE_GRAPHE();
        FORM_BORNE();
    } else {
        REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
    }
}

void CHANGE_DOTVECTEUR_0() {
    Config.XYDotVecteur = 0;
    CHANGE_DOTVECTEUR();
}

void CHANGE_DOTVECTEUR_1() {
    Config.XYDotVecteur = 1;
    CHANGE_DOTVECTEUR();
}

void CHANGE_AFF_aireXY() {
    Basculer(Config.AfficheAireXY);
    CHANGE_DOTVECTEUR();
}

// ---- Colour tab ----

void FORM_COULEUR(tRectangle area) {
    const int c = C();
    int y = area.Y;
    // SECTION_FORM moves y below the section, where only the file creation button uses it. The
    // controls inside the section are placed from area.Y instead.
    const tRectangle s = SECTION_FORM(area, y, 8 * c);
    const int x = area.X + c;
    const int y1 = area.Y + c / 2;
    INIT_PNG(&XIconePalette);
    AJOUT_BUTTON_ICONE(x, y1, 9 * c, 2 * c, POS_MESS(&M_CoulFond), "", &XIconePalette, MOD_COULEUR_FondLCD);
    AJOUT_BUTTON_ICONE(x + 10 * c, y1, 9 * c, 2 * c, POS_MESS(&M_CoulReticule), "", &XIconePalette,
                       MOD_COULEUR_RETICULE);
    AJOUT_BUTTON_ICONE(x, y1 + 5 * c / 2, 9 * c, 2 * c, POS_MESS(&M_CoulCurseur), "", &XIconePalette,
                       MOD_COULEUR_CURSEUR);
    INIT_PNG(&XIconeInvCouleur);
    // The height of 4.5c spans both rows of colour buttons: the second starts 2.5c below the first
    // and is 2c high.
    AJOUT_BUTTON_ICONE(area.X + 21 * c, y1, 2 * c, 9 * c / 2, "", "", &XIconeInvCouleur, APPEL_INVERSE_COULEUR);

    const int yp = y1 + 5 * c;
    AJOUT_CHECKBOX(x, yp, &ConfBase.ReticulePNG, 1, nullptr, POS_MESS(&M_FondEcran), MOD_ReticulePNG);
    const bool acquisition = AcquisitionEnCours();
    if (ConfBase.ReticulePNG == 1) {
        // The stored name may fill its array with no terminating zero, so it is copied whole into
        // a buffer one byte longer and closed there before use as a string.
        char nom[sizeof ConfBase.NomfichierPNG + 1];
        std::memcpy(nom, ConfBase.NomfichierPNG, sizeof ConfBase.NomfichierPNG);
        nom[sizeof nom - 1] = 0;
        const char* texte = nom[0] != 0 ? nom : POS_MESS(&M_Fichier);
        const int xb = x + LongMessX(POS_MESS(&M_FondEcran)) + Largueurcheckbox + 4 * c;
        const int lb = std::max(LongMessX(texte) + 2 * c, 4 * c);
        // The button fits its text, with a minimum of 4c, but is cut so that it ends at least c
        // before the section's right edge. During an acquisition it gets no action, so it shows
        // the name only.
        AJOUT_BUTTON(xb, yp - c / 2, std::min(lb, s.X + s.L - c - xb), 2 * c, texte,
                     acquisition ? nullptr : CHOIX_RETICULE_PNG);
        if (acquisition) {
            // Shown faded: the picture cannot change while an acquisition runs.
            tControle* b = CONTROLE_COURANT();
            // The three masks keep the 24 colour bits and set the top byte to 0x96: 0x00E6E6E6
            // becomes 0x96E6E6E6. CONTROLE_COURANT has to be read right after AJOUT_BUTTON, before
            // another control is added.
            b->Rect.Couleur = (b->Rect.Couleur & 0xFFFFFFu) | 0x96000000u;
            b->Rect.CouleurLigne = (b->Rect.CouleurLigne & 0xFFFFFFu) | 0x96000000u;
            b->CouleurTexte = (b->CouleurTexte & 0xFFFFFFu) | 0x96000000u;
        }
    }
    if (acquisition) return;
    AJOUT_BUTTON(x, y, 10 * c, 2 * c, POS_MESS(&M_CreerFichier), CREE_FICHIER_FONDECRAN);
}

void INVERSE_COUL(int32_t* colour) {
    if (colour == nullptr) return;
    *colour = static_cast<int32_t>(~static_cast<uint32_t>(*colour) & 0xFFFFFFu);
}

// Background, grid, cursor and curve colours are inverted together, which keeps them distinct from
// one another. A second press restores the RGB values, but not a top byte that was set before.
// Config.CoulVoieErreur, the colour edited in the option tab, is left as it is.
void APPEL_INVERSE_COULEUR() {
    for (int32_t& c : Config.CouleurVoieLogique) INVERSE_COUL(&c);
    INVERSE_COUL(&Config.CoulLogErreur);
    for (int32_t& c : Config.CouleurVoie) INVERSE_COUL(&c);
    INVERSE_COUL(&Config.CoulCurseur);
    INVERSE_COUL(&Config.CoulReticule);
    INVERSE_COUL(&Config.CoulFondLCD);
    for (int32_t& c : Config.CouleurParam) INVERSE_COUL(&c);
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE_ET_LCD();
}

void MOD_ReticulePNG() {
    Basculer(ConfBase.ReticulePNG);
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE_ET_LCD();
}

void CHOIX_RETICULE_PNG() {
    // The chooser comes back to the form redrawn over a redrawn chart.
    COPY_ZONE_GRAPHIQUE(FenetreTotal, cCairo_ZONE_GRAPHIQUE, cCairo_ZONE_SAUVEGARDE);
    LeRetourMenu = REAFFICHAGE_TOTAL_FORM_GRAPHIQUE_ET_LCD;
    APPEL_FICHIER_PNG();
}

void MOD_VIT() {
    MOD_VITESSE_RETICULE();
    FORM_BORNE();
}

// ---- Option tab ----

bool AVEC_SECTION_REFERENCE() {
    return ModeFichierRef == 1 && !AnalyseReseau() && Config.ModeFichier != 0 && !PageXY() && AffReference != 0;
}

// Traced for 1500: "%6.3f" gives " 1.500", the leading space is skipped, the zeros go and "1.5 ms"
// is written. For 0, "0.000" loses its zeros down to "0." and then its point, giving "0 ms".
void TEXTE_DECALAGE_REF(char* dst, float microseconds) {
    char t[32];
    std::snprintf(t, sizeof t, "%6.3f", static_cast<double>(microseconds) / 1000.0);
    char* debut = t;
    while (*debut == ' ') ++debut;
    // Zeros are stripped only behind a decimal point. A text without one, such as "inf", is kept
    // unchanged.
    if (std::strchr(debut, '.') != nullptr) {
        size_t n = std::strlen(debut);
        while (n > 0 && debut[n - 1] == '0') debut[--n] = 0;
        if (n > 0 && debut[n - 1] == '.') debut[--n] = 0;
    }
    // At most 16 characters, " ms" and the final zero make 20 bytes, within the 24 the caller must
    // provide.
    std::snprintf(dst, 24, "%.16s ms", debut);
}

void FORM_OPTION(tRectangle area) {
    const int c = C();
    const int x = area.X + c;
    int y = area.Y;
    // This rectangle is reused for the later boxes by changing only Y and, for the reference box,
    // H. FENETRE_AVEC_NOM does not receive y, so y is advanced by hand below: 5c of box and c / 2
    // of gap.
    tRectangle s = {area.X, static_cast<short>(y), area.L, static_cast<short>(5 * c), static_cast<short>(c / 2),
                    0xE6E6E6, 0x505050};
    FENETRE_AVEC_NOM(s, c / 2, POS_MESS(&M_AxeY));
    AJOUT_CHECKBOX(x, s.Y + 3 * c / 2, &Config.InversionGraphiqueY, 1, nullptr, POS_MESS(&M_Inv_Graphe),
                   MODIF_INVGRAPHIQUE);
    y += 5 * c + c / 2;
    if (PageXY()) {
        s.Y = static_cast<short>(y);
        FENETRE_AVEC_NOM(s, c / 2, POS_MESS(&M_AxeX));
        AJOUT_CHECKBOX(x, s.Y + 3 * c / 2, &Config.InversionGraphiqueX, 1, nullptr, POS_MESS(&M_Inv_Graphe_X),
                       MODIF_INVGRAPHIQUEX);
        return;
    }
    // Still inside the Y axis box, as s.Y has not moved yet. The XY page returned above and so
    // gets neither this row nor the reference box.
    AJOUT_CHECKBOX(x, s.Y + 3 * c, &ConfBase.Chg_Couleur_Depassement, 1, nullptr,
                   POS_MESS(&M_DepassementCouleur), MODIF_COULEUR_DEPASS);
    if (ConfBase.Chg_Couleur_Depassement == 1) {
        AJOUT_BUTTON(s.X + s.L - 3 * c, s.Y + 5 * c / 2 + c / 4, 2 * c, 2 * c, "", CHANGE_COULEUR_DEPASS);
        // The button has no text and serves as a sample of the current colour; the top byte is
        // masked off so that only the RGB part is shown.
        CONTROLE_COURANT()->Rect.Couleur = static_cast<uint32_t>(Config.CoulVoieErreur) & 0xFFFFFFu;
    }
    if (!AVEC_SECTION_REFERENCE()) return;
    s.Y = static_cast<short>(y);
    s.H = static_cast<short>(11 * c);
    FENETRE_AVEC_NOM(s, c / 2, POS_MESS(&M_Reference));
    const int largeur = LongMessX("111111");
    // Leaves room for the value, 4c more and a margin of c. With c = 20 and a value 60 wide,
    // controls start 160 before the edge and the offset button, 140 wide, ends 20 before it.
    const int xv = s.X + s.L - largeur - 5 * c;
    char t[32];
    // The four rows start 1.5c, 4c, 6.5c and 9c below the top of the box, which is why it is 11c
    // high.
    int yl = s.Y + 3 * c / 2;
    TEXTE_FORM(x, yl + c / 2, POS_MESS(&M_Opacite));
    std::snprintf(t, sizeof t, "%d", Config.OpaqueReference);
    Pas(xv, yl, largeur, t, MODIF_COUL_REF);
    yl += 5 * c / 2;
    TEXTE_FORM(x, yl + c / 2, POS_MESS(&M_Epaisseur_));
    std::snprintf(t, sizeof t, "%d", Config.EpaisseurReference);
    Pas(xv, yl, largeur, t, MODIF_EPAISS_REF);
    yl += 5 * c / 2;
    TEXTE_FORM(x, yl + c / 2, POS_MESS(&M_DecalageTemps_Ref));
    TEXTE_DECALAGE_REF(t, ConfBase.DecalageRef);
    AJOUT_BUTTON(xv, yl, largeur + 4 * c, 2 * c, t, CHANGE_DECALAGE_REF);
    yl += 5 * c / 2;
    AJOUT_CHECKBOX(x, yl, &Config.ExtrapolationReference, 1, nullptr, POS_MESS(&M_Extrapolation),
                   MODIF_EXTRAPOLATION);
}

void MODIF_INVGRAPHIQUE() {
    Basculer(Config.InversionGraphiqueY);
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE_ET_LCD();
}

void MODIF_INVGRAPHIQUEX() {
    Basculer(Config.InversionGraphiqueX);
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE_ET_LCD();
}

void MODIF_COULEUR_DEPASS() {
    Basculer(ConfBase.Chg_Couleur_Depassement);
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}

namespace {
// The hook is cleared before the redraw, so a later use of the colour chooser for another setting
// does not end here.
void FinCouleurDepass() {
    ProcFINIHM = nullptr;
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE_ET_LCD();
}
}  // namespace

void CHANGE_COULEUR_DEPASS() {
    // The chooser is given the address of the setting itself, not of a copy. The cast only changes
    // signedness, which the language allows for access to the same object.
    SavCoulIHM = reinterpret_cast<uint32_t*>(&Config.CoulVoieErreur);
    ProcFINIHM = FinCouleurDepass;
    CALCUL_COULEUR_IHM();
}

void MODIF_COUL_REF() {
    // VariableIncDec is added as it stands, so its sign gives the direction. The result stays
    // within 1 to 9: 9 + 1 = 10 returns to 9, and 1 - 1 = 0 returns to 1.
    int v = Config.OpaqueReference + VariableIncDec;
    if (v >= 10) v = 9;
    if (v < 2) v = std::max(v, 1);
    Config.OpaqueReference = static_cast<char>(v);
    ContexteIHM.Auto_Repeat = 1;
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE_ET_LCD();
}

void MODIF_EPAISS_REF() {
    // Held within 1 to 32, so the curve never gets a zero width: 32 + 1 = 33 returns to 32, and 1
    // - 1 = 0 returns to 1.
    int v = Config.EpaisseurReference + VariableIncDec;
    if (v >= 33) v = 32;
    if (v <= 0) v = 1;
    Config.EpaisseurReference = static_cast<char>(v);
    ContexteIHM.Auto_Repeat = 1;
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE_ET_LCD();
}

namespace {
// Leaves the keypad without touching ConfBase.DecalageRef: the screen under it is put back and its
// controls disabled before the form is redrawn.
void AnnuleDecalage() {
    RECUP_ECRAN_AIDE();
    ContexteIHM.ValiditeControleFenetre = cControleInactive;
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE_ET_LCD();
}

// The typed number, false when no digit was typed.
bool NombreTape(double* v) {
    // 255 is the digit index before anything has been typed. On each false return *v is left
    // unwritten.
    if (Digit_Resul_Num == 255) return false;
    char t[cTailleResulNum + 1];
    std::memcpy(t, M_Resul_Num, cTailleResulNum);
    t[cTailleResulNum] = 0;
    bool chiffre = false;
    // Position 0 is reserved for the sign, so the search and the conversion both start at t + 1.
    // At least one digit is required, otherwise a lone point would be read as 0 and overwrite the
    // offset.
    for (const char* p = t + 1; *p; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p))) chiffre = true;
    if (!chiffre) return false;
    char* fin = nullptr;
    // strtod stops at the first character that is not part of the number, so trailing filler is
    // ignored. With '-' in position 0 followed by "12.5", it yields 12.5 and the result is -12.5.
    const double x = std::strtod(t + 1, &fin);
    *v = t[0] == '-' ? -x : x;
    return true;
}
}  // namespace

void CHANGE_DECALAGE_REF() {
    // The keypad is placed from the pointer position, which is therefore moved to a quarter of the
    // form's width and height.
    PositionSourisX = static_cast<int16_t>(FenetreGlobal.X + FenetreGlobal.L / 4);
    PositionSourisY = static_cast<int16_t>(FenetreGlobal.Y + FenetreGlobal.H / 4);
    // No return procedure is set, since the entry is confirmed by the "ms" key added below;
    // cancelling goes through AnnuleDecalage.
    Fonc_Return = nullptr;
    Fonc_Annule = AnnuleDecalage;
    MaxDigit = 6;
    DEFINI_CLAVIER_NUMERIQUE(1, 0);
    // The target table is switched to TAB_CONTROLE just for the extra key and put back afterwards,
    // so controls added later go where the caller expects them.
    tTABControle* cible = Ptr_TAB_CONTROLE;
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    // Placed three key steps to the right and two down. One step plus one key side makes it as
    // wide as two keys with the gap between them.
    AJOUT_BUTTON(Numkey.X + 3 * cPasToucheKeypad, Numkey.Y + 3 * HauteurCarac + 2 * cPasToucheKeypad,
                 cPasToucheKeypad + cCoteToucheKeypad, cCoteToucheKeypad, "ms", VALID_DECALAGE_REF);
    Ptr_TAB_CONTROLE = cible;
    // The key is added after the keypad was set up, so it is drawn on its own, provided the
    // drawing surface exists.
    if (ImageCairo[cCairo_0] != nullptr) AFF_CONTROLE(CONTROLE_COURANT());
}

void VALID_DECALAGE_REF() {
    double v = 0;
    // The typed text is read before the keypad is taken down. With no number the old offset stays
    // and nothing is recalculated, but the keypad still closes and the form is redrawn.
    const bool lu = NombreTape(&v);
    RECUP_ECRAN_AIDE();
    ContexteIHM.ValiditeControleFenetre = cControleInactive;
    if (lu) {
        // Typed in milliseconds, stored in microseconds: 2.5 becomes 2500, which
        // TEXTE_DECALAGE_REF shows again as "2.5 ms". The reference is then recalculated before
        // the redraw so that the chart uses the new offset.
        ConfBase.DecalageRef = static_cast<float>(v * 1000.0);
        CALCUL_REF_FICHIER();
    }
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE_ET_LCD();
}

void MODIF_EXTRAPOLATION() {
    Basculer(Config.ExtrapolationReference);
    // The reference has to be recalculated with the new setting before the redraw, or the old
    // curve would be shown.
    CALCUL_REF_FICHIER();
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}

void MODIF_VALEUR_SUIT_CUR() {
    Basculer(ConfBase.ValeurSuitCurseur);
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}

void MODIF_TRANSPARENCE_VALEUR_CUR() {
    Basculer(ConfBase.TransparenceValeurCurseur);
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}
