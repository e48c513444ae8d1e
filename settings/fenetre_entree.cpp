// Channel window: the set-up of the channel Entree_Courante in one panel right of the screen's
// left quarter, rebuilt from Config after every change and every 20 ms. Sections from top to
// bottom: name and look, input kind (analogue inputs), range or logarithmic decades,
// thresholds, annotation position, the function editor's section (in the column beside the
// range and thresholds when below them it would reach the summary), the scale summary and the
// copy button. Every control that changes Config saves it before the window is drawn again.
// Main thread.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "acquisition/board_tables.h"
#include "core/config_store.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/option_vars.h"
#include "core/fils.h"
#include "core/varconf.h"
#include "display/graphe_page.h"
#include "display/reticule.h"
#include "remote/services.h"
#include "remote/var_itf.h"
#include "scripting/services.h"
#include "settings/entree.h"
#include "settings/fenetre_entree.h"
#include "settings/fonction_entree.h"
#include "ui/boites.h"
#include "ui/clavier.h"
#include "platform/calllog.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/controles.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/libelle.h"
#include "ui/liste_radio.h"
#include "ui/menu_base.h"
#include "ui/menu_couleur.h"
#include "ui/menu_float.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/pave_num.h"
#include "ui/primitives.h"
#include "ui/string_helpers.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

// Channel to return to once the compilation window closes: FENETRE_ENTREE stores it before it
// diverts to a function channel, and RETOUR_ERREUR_COMPIL puts it back.
char PrecedenteEntree = 0;
tRectangle RectFenetreEntree = {};
// Running top of the next section. Each section reads it on entry and moves it down through Apres,
// so the order of the calls in FENETRE_ENTREE is the layout.
int YSectionEntree = 0;

namespace {

// Longest channel name in characters, without the terminator. The editor, the copy from BufferNom
// and the save of the name all use this length.
constexpr int cLongNomVoie = 26;
constexpr int cAnnotMin = 4, cAnnotMax = 250;
constexpr uint32_t cTransparenceEteinte = 150;

// The cast keeps a signed char from giving a negative index: -1 becomes 255. The handlers
// therefore test only the upper bound, NB_VOIE.
int Courante() { return static_cast<uint8_t>(Entree_Courante); }
bool EcranPresent() { return ImageCairo[cCairo_ZONE_FORME] != nullptr; }
// Follows the font in force, so a section takes its h before it changes font and goes back to
// cPoliceNormale before it calls anything that uses H().
int H() { return HauteurCarac; }

// Inner left edge and width of the sections.
int XInterne() { return RectFenetreEntree.X + H(); }
int LInterne() { return RectFenetreEntree.L - 2 * H(); }

void Texte(int x, int y, const char* t, uint32_t couleur = BLACK) { LIBELLE(x, y, t, couleur); }

// Adds half a character height as the gap between sections: with a height of 20, Apres(6 * h)
// moves the next section down by 130.
void Apres(int hauteur) { YSectionEntree += hauteur + H() / 2; }

// ---- Name section ----

void SectionNom() {
    const int c = Courante();
    const int x = XInterne(), y = YSectionEntree, h = H();
    char label[16];
    Mess_Voie(label, static_cast<char>(c));
    CHANGE_POLICE(cPoliceNormale + 6);
    Texte(x, y, label);
    CHANGE_POLICE(cPoliceNormale);
    int xc = x + 5 * h;
    // Without the thickness control, xc stays at its start and the colour and keyboard buttons
    // move left into its place.
    if (Config.Valid_Epa_1000 == 0) {
        char t[48];
        std::snprintf(t, sizeof t, "%s%d", POS_MESS(&M_Epaisseur_), Config.EpaisseurLCD[c]);
        AJOUT_CHOIX_INTEGER_INCDEC(xc, y, 9 * h, 3 * h / 2, t, MOD_NB_PIXEL);
        xc += 9 * h + 3 * h + h;
    }
    AJOUT_BUTTON_ICONE(xc, y, 8 * h, 3 * h / 2, POS_MESS(&M_Couleur), "", &XIconePalette,
                       MOD_COULEUR_ENTREE);
    xc += 9 * h;
    AJOUT_BUTTON_ICONE(xc, y, 3 * h, 3 * h / 2, "", "", &XIconeclavier,
                       MODIF_NOMFENETRE_ENTREE_NEW);
    // The name in its trace colour on the chart background, in the largest font that fits.
    const int yn = y + 2 * h;
    const int ln = x + LInterne() - x;
    char nom[32];
    TR_NOM_VOIE_NORMAL(nom, static_cast<char>(c));
    // Only the low 24 bits of the stored colour are kept. CoulCar is set before bar, which takes
    // no colour argument.
    CoulCar = static_cast<uint32_t>(Config.CoulFondLCD) & 0x00FFFFFFu;
    bar(x, yn, x + ln - 1, yn + 2 * h - 1);
    CHANGE_POLICE(32 + 3);
    // The name is fitted to the width less one character height at each side, starting from the
    // large font.
    AFFINER_POLICE(nom, ln - 2 * h);
    // The fitting above is given a width only, so the height is checked here. HauteurCarac is now
    // that of the fitted font while h is still that of the normal one; a name taller than its band
    // of 2 * h falls back to the normal font.
    if (HauteurCarac > 2 * h) CHANGE_POLICE(cPoliceNormale);
    Texte(x + h / 2, yn + std::max(0, (2 * h - HauteurCarac) / 2),
          nom, static_cast<uint32_t>(Config.CouleurVoie[c]) & 0x00FFFFFFu);
    // Must come before Apres, whose gap is computed from the current font's height.
    CHANGE_POLICE(cPoliceNormale);
    // Two character heights for the button row and two for the name band.
    Apres(4 * h);
}

// ---- Range, logarithm, thresholds, annotation ----

void SectionRange() {
    const int c = Courante();
    const int x = XInterne(), y = YSectionEntree, h = H();
    const int xb = x + 12 * h;
    char v[64];
    Texte(x, y + h / 4, POS_MESS(&M_CalibreMenu));
    CALCUL_MESSAGE_OU_LOG(v, Config.RangVoie[c], static_cast<char>(c), 1);
    AJOUT_BUTTON(xb, y, 14 * h, 3 * h / 2, v, APPEL_MODIF_RANGE);
    Texte(x, y + 2 * h + h / 4, POS_MESS(&M_CentreMenu));
    CALCUL_MESSAGE_OU_LOG(v, Config.ZerPosVoie[c], static_cast<char>(c), 1);
    AJOUT_BUTTON(xb, y + 2 * h, 14 * h, 3 * h / 2, v, APPEL_MODIF_ZERO);
    Texte(x, y + 4 * h + h / 4, POS_MESS(&M_Position));
    // The position is a single percentage from -100 to 100, not an entry per channel like the
    // range and centre above.
    std::snprintf(v, sizeof v, " %d %%  ", PositionEcranIHM);
    AJOUT_CHOIX_INTEGER_INCDEC(xb, y + 4 * h, 8 * h, 3 * h / 2, v, MOD_POSITION_ECRAN_);
    AJOUT_BUTTON_ICONE(xb + 8 * h + 3 * h + h, y + 4 * h, 3 * h, 3 * h / 2, "", "", &PNG_gohaut,
                       MOD_POSITION_ECRAN_AUTO);
    // Three rows at a pitch of 2 * h.
    Apres(6 * h);
}

// Two columns of two rows: the left one holds the increment controls for top decade and decade
// count, the right one the values typed on a keyboard. It takes the place of SectionRange for a
// logarithmic sensor.
void SectionLogarithme() {
    const int c = Courante();
    const int x = XInterne(), y = YSectionEntree, h = H();
    const int colonne = LInterne() / 2;
    // The unit starts zeroed, so the format below prints nothing for it if no unit is written.
    char v[64], u[16] = {};
    CALCUL_UNIT_VOIE(u, static_cast<char>(c));
    Texte(x, y, POS_MESS(&M_DecadeMax));
    // The exponent is printed with its sign: 3 gives 1.E+3 and -2 gives 1.E-2, followed by the
    // unit.
    std::snprintf(v, sizeof v, "  1.E%+d%s  ", Config.PosLogarithmeHaut[c], u);
    AJOUT_CHOIX_INTEGER_INCDEC(x, y + 3 * h / 2, 9 * h, 3 * h / 2, v, MOD_POS_LOG_HAUT);
    Texte(x + colonne, y, POS_MESS(&M_ValLogHaute));
    // On a logarithmic channel, coefficient A is shown as the high value and coefficient D,
    // further down, as the slope per decade.
    CALCUL_MESS_BASE(v, Config.CoeffFoncA[c], 0);
    AJOUT_BUTTON(x + colonne, y + 3 * h / 2, 12 * h, 3 * h / 2, v, APPEL_MODIF_VALEUR_MAX_LOG);
    const int y2 = y + 4 * h;
    Texte(x, y2, POS_MESS(&M_NombreDeDecade));
    std::snprintf(v, sizeof v, "   %d   ", Config.NombreDecadeLogarithme[c]);
    AJOUT_CHOIX_INTEGER_INCDEC(x, y2 + 3 * h / 2, 9 * h, 3 * h / 2, v, MOD_NOMBRE_DECADE);
    Texte(x + colonne, y2, POS_MESS(&M_PenteParDecade));
    CALCUL_MESS_BASE(v, Config.CoeffFoncD[c], 0);
    AJOUT_BUTTON(x + colonne, y2 + 3 * h / 2, 12 * h, 3 * h / 2, v, APPEL_DECADE_LOG);
    Apres(7 * h);
}

void SectionSeuils() {
    const int c = Courante();
    const int x = XInterne(), y = YSectionEntree, h = H();
    // The two tables run in step with the threshold index i, because the controls call handlers
    // without arguments and each threshold needs its own.
    void (*const coches[2])() = {MODIF_TRIG_0, MODIF_TRIG_1};
    void (*const claviers[2])() = {APPEL_MODIF_TRIGGER1, APPEL_MODIF_TRIGGER2};
    for (int i = 0; i < 2; ++i) {
        // Evaluated from left to right, so the pitch is two and a half heights, halved last: with
        // h = 15 the second row lies 37 below the first.
        const int yl = y + i * 5 * h / 2;
        char t[32];
        std::snprintf(t, sizeof t, "%s%d", POS_MESS(&M_Seuili), i + 1);
        AJOUT_CHECKBOX(x, yl, &Config.AffichTriggEnt[c][i], 1, nullptr, t, coches[i]);
        char v[64];
        // A logarithmic sensor's threshold needs its own formatting; the other kinds share the
        // ordinary one.
        if (TYPE_FONCTION_VOIE(c) == cACapteurLog)
            MESSAGE_LOGARITHME(v, Config.TrigEnt[c][i], static_cast<char>(c));
        else
            CALCUL_MESSAGE(v, Config.TrigEnt[c][i], static_cast<char>(c), 1);
        AJOUT_BUTTON(x + 12 * h, yl, 14 * h, 3 * h / 2, v, claviers[i]);
        // Must directly follow AJOUT_BUTTON: it fetches the control just added, and another
        // control added in between would take the colour instead.
        tControle* b = CONTROLE_COURANT();
        // Red outside the scale; a threshold not shown is dimmed.
        uint32_t couleur = ValTriggerNormer[c][i] == 65535 ? RED : BLACK;
        if (Config.AffichTriggEnt[c][i] != 1) couleur = CHANGER_TRANS(couleur, cTransparenceEteinte);
        b->CouleurTexte = couleur;
    }
    // The second row starts at 5 * h / 2 and is 3 * h / 2 high, which makes 4 * h, plus half a
    // height of margin.
    Apres(9 * h / 2);
}

void SectionAnnotation() {
    // Returning here leaves YSectionEntree alone, so an absent annotation section leaves no gap.
    if (Config.AnnotReglable == 0 || ImprimanteExterne != 0) return;
    const int c = Courante();
    // Drawing also settles this setting: with neither start nor alarm annotation, the length is
    // forced to zero in Config. Nothing is saved at this point.
    if (Config.VarAnnotPapierDepart == 0 && Config.VarAnnotPapierAlarm == 0)
        Config.VarAnnotPapierLongueur = 0;
    const int x = XInterne(), y = YSectionEntree, h = H();
    Texte(x, y + h / 4, POS_MESS(&M_position_annotation));
    char v[24];
    std::snprintf(v, sizeof v, "%d mm", Config.Pos_Annotation[c]);
    AJOUT_BUTTON(x + 12 * h, y, 8 * h, 3 * h / 2, v, MOD_POSANNOT_VOIE);
    Apres(3 * h / 2);
}

// Used on the logarithmic branch only, where the function section is not built.
void BoutonUnite() {
    const int x = XInterne(), y = YSectionEntree, h = H();
    AJOUT_BUTTON(x, y, 8 * h, 3 * h / 2, POS_MESS(&M_FonctionUnite2), APPEL_CHG_UNITE_ENTREE);
    Apres(3 * h / 2);
}

void BoutonCopie() {
    const int h = H();
    const int x = cDebToucheMenu + h / 2;
    // The button takes the room left up to one character height from the screen's right edge, but
    // is never narrower than 4 * h.
    const int l = std::max(MaxEcranX - x - h, 4 * h);
    AJOUT_BUTTON_ICONE(x, RectEntree.Y + 2 * h, l, 4 * h, POS_MESS(&M_CopieEntree),
                       POS_MESS(&M_CopieEntree0), &PNG_droite48, COPIER_ENTREE);
}

// The function section goes below the sections above it when its frame ends above the scale
// summary. With this screen's character height a function's frame does not: it then takes the
// column right of the range, threshold and annotation sections (controls from `premier` on),
// from the range section's top down to half a character height above the summary.
void PlacerFonction(int yRange, int premier) {
    const int h = H();
    tRectangle& p = PlaceFonctionEntree;
    // First choice: full width, directly under the last section. The height stays 0 here; only the
    // side column below sets one.
    p = {static_cast<short>(XInterne()), static_cast<short>(YSectionEntree), static_cast<short>(LInterne()), 0, 0, 0, 0};
    // RectEntree.Y is the top of the summary and must be up to date before this test. A section
    // top of 400 with a frame of 150 stays below if the summary starts at 550 or lower, and
    // otherwise goes to the side.
    if (YSectionEntree + HAUTEUR_FONCTION_ENTREE(LInterne()) <= RectEntree.Y) return;
    int droite = XInterne();
    // Finds the right edge of the widest row. Controls added before `premier`, such as those of
    // the name section, are left out, as they lie above the column.
    for (int i = premier; i < TAB_CONTROLE.CompteurControle; ++i)
        droite = std::max(droite, TAB_CONTROLE.Controle[i].Rect.X + TAB_CONTROLE.Controle[i].Rect.L);
    const int x = droite + h / 2;
    // The width runs to the inner right edge. With the summary at 600, h = 20 and yRange = 200,
    // the height is 600 - 10 - 200 = 390.
    p = {static_cast<short>(x), static_cast<short>(yRange), static_cast<short>(XInterne() + LInterne() - x),
         static_cast<short>(RectEntree.Y - h / 2 - yRange), 0, 0, 0};
}

// A function channel's status, unit and modify keys: the column right of the range and threshold
// sections (controls from `premier` on), beside them, so that the script listing below keeps the
// whole height down to the scale summary.
void PlacerScript(int yRange, int premier) {
    const int h = H();
    int droite = XInterne();
    for (int i = premier; i < TAB_CONTROLE.CompteurControle; ++i)
        droite = std::max(droite, TAB_CONTROLE.Controle[i].Rect.X + TAB_CONTROLE.Controle[i].Rect.L);
    const int x = droite + h;
    // The height is what the sections have consumed since yRange, so this must run after them. The
    // width is held at 0 when the controls already reach the inner right edge.
    PlaceFonctionEntree = {static_cast<short>(x), static_cast<short>(yRange),
                           static_cast<short>(std::max(0, XInterne() + LInterne() - x)),
                           static_cast<short>(YSectionEntree - yRange), 0, 0, 0};
}

// Repeat factor of a held increment key.
int Repetition() { return std::max<int>(ContexteIHM.Cpte_Repeat, 1); }

void Sauver() {
    SAUVE_CONFIG_ENTREE();
    SAUVE_GLOBAL();
}

// The compilation window's return (a clean build, or "Ignorer"): the script is left for the
// channel window, of the function channel itself or of the channel asked for meanwhile.
void RETOUR_ERREUR_COMPIL() {
    // Must be cleared before FENETRE_ENTREE is called, which would otherwise see a script still
    // pending and open the compilation window again.
    DernierScriptVisite = -1;
    Entree_Courante = PrecedenteEntree;
    FENETRE_ENTREE();
}

}  // namespace

// ---- Opening ----

void FENETRE_ENTREE() {
    VKR_PROBE("FENETRE_ENTREE");
    RETOUR_TST_ACQ = FENETRE_ENTREE;
    const int visite = DernierScriptVisite;
    // A script index from 0 to 23 means that script must be compiled before any channel window
    // opens; -1 means none. Index 3 selects channel PREMIERE_VOIE_FONCTION + 3.
    if (visite >= 0 && visite < 24) {
        // Keeps the requested channel before Entree_Courante is overwritten on the next line.
        PrecedenteEntree = Entree_Courante;
        Entree_Courante = static_cast<char>(PREMIERE_VOIE_FONCTION + visite);
        RET_COMPILATION = RETOUR_ERREUR_COMPIL;
        FENETRE_COMPILATION();
        return;
    }
    const int c = Courante();
    if (c >= NB_VOIE) return;
    // Carried across INIT_CONTROLE_IHM and put back below, so that a key held down keeps repeating
    // although its control is rebuilt.
    const unsigned char repetition = ContexteIHM.Auto_Repeat;
    ContexteIHM.TypeIHM = cIHMEntree_New;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    // Cleared before the sections are built and tested after them: the summary and copy button are
    // drawn only if it is still 0.
    mode_saisie_script = 0;
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    // The window is refreshed by the periodic display: INIT_CONTROLE_IHM kept it off.
    Blocage_Fenetre_Cyclique = 0;
    ContexteIHM.Auto_Repeat = repetition;
    CALCUL_Men();
    // With no drawing surface the function stops here, with the context set and the control list
    // reset but no section added.
    if (!EcranPresent()) return;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    const short x = static_cast<short>(MaxEcranX / 4 - 5);
    RectFenetreEntree = {x, FinStatusY, static_cast<short>(MaxEcranX - x),
                         static_cast<short>(MaxEcranY - FinStatusY),
                         static_cast<short>(HauteurCarac / 3), COULEUR_FOND_FENETRE_AVEC_BANDEAU(),
                         COULEUR_HAUT_FENETRE_AVEC_BANDEAU()};
    FENETRE_AVEC_BANDEAU(RectFenetreEntree, 1, COULEUR_HAUT_FENETRE_AVEC_BANDEAU(),
                         COULEUR_FOND_FENETRE_AVEC_BANDEAU());
    RECT_RESUME_ENTREE();
    YSectionEntree = RectFenetreEntree.Y + 2 * H();
    SectionNom();
    const bool fonction = c >= NB_VOIE_ANALOGIQUE;
    if (!fonction) {
        CALCUL_FENETRE_TYPE_ENTREE();
        Apres(4 * H());
    }
    // A function channel takes the linear sections without its type being looked up; an analogue
    // one does so unless it is a logarithmic sensor.
    if (fonction || TYPE_FONCTION_VOIE(c) != cACapteurLog) {
        // Both marks are taken before the range section, so that the placing functions know where
        // the side column starts and which controls it must clear.
        const int yRange = YSectionEntree;
        const int premier = TAB_CONTROLE.CompteurControle;
        SectionRange();
        SectionSeuils();
        SectionAnnotation();
        if (fonction)
            PlacerScript(yRange, premier);
        else
            PlacerFonction(yRange, premier);
        // Comes after the placing functions, which fill PlaceFonctionEntree for the function
        // section.
        CALCUL_FENETRE_FONCTION_ENTREE();
    } else {
        SectionLogarithme();
        SectionSeuils();
        SectionAnnotation();
        BoutonUnite();
    }
    if (mode_saisie_script == 0) {
        CHANGE_CAIRO(cCairo_ZONE_FORME);
        AFF_FOND_SUP_ENTREE();
        AFF_SUP_ENTREE();
        // The copy is offered only below Entree_Maximum, so not on that channel itself.
        if (c < static_cast<int>(Entree_Maximum)) BoutonCopie();
    }
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    // Text is drawn without its background for the controls only; the caller's setting is put back
    // afterwards.
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    TexteSansFond = sav;
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    // The window is composed in its own zone and shown in one copy, so a rebuild every 20 ms does
    // not show half-drawn sections.
    COPY_ZONE_GRAPHIQUE(RectFenetreEntree, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
    // A message box still up (the out-of-scale warning, the gauge zeroing's outcome) lies inside
    // the window: drawn again over the new picture, or the 20 ms rebuild would hide it at once;
    // the next press closes it. The box itself is not asked again (the caller's TabMessage is kept).
    if (ModeAide == 2 && TabAide != nullptr) {
        const tTabMessage* demande = TabMessage;
        TabMessage = TabAide;
        VRAI_AFF_MESSAGE(1);
        TabMessage = demande;
    }
}

void AFFICH_CYCLIQUE_ENTREE() {
    VKR_PROBE("AFFICH_CYCLIQUE_ENTREE");
    // The handlers that open a keyboard, list, palette or message set this flag, or the next
    // rebuild would draw the window over them.
    if (Blocage_Fenetre_Cyclique == 1) return;
    if (ModeRemote.load(std::memory_order_relaxed) == 1) return;
    if (ContexteIHM.TypeIHM != cIHMEntree_New) return;
    // FENETRE_ENTREE restores the repeat state only on its normal path; this copy also covers its
    // diversion to the compilation window.
    const unsigned char repetition = ContexteIHM.Auto_Repeat;
    FENETRE_ENTREE();
    ContexteIHM.Auto_Repeat = repetition;
}

// ---- Name and look ----

void MOD_NB_PIXEL() {
    const int c = Courante();
    if (c >= NB_VOIE) return;
    // Thickness stays from 1 to 8 pixels: at 8, a further increment leaves 8. The repeat factor is
    // not applied over so short a range.
    const int v = std::clamp(Config.EpaisseurLCD[c] + VariableIncDec, 1, 8);
    Config.EpaisseurLCD[c] = static_cast<char>(v);
    Sauver();
    FENETRE_ENTREE();
}

namespace {
// Called through ProcFINIHM when the palette closes. FENETRE_ENTREE lifts the block on the
// periodic display itself.
void FinCouleurEntree() {
    ProcFINIHM = nullptr;
    SAUVE_GLOBAL();
    FENETRE_ENTREE();
}
}  // namespace

void MOD_COULEUR_ENTREE() {
    const int c = Courante();
    if (c >= NB_VOIE) return;
    Blocage_Fenetre_Cyclique = 1;
    // The palette is given the address of the channel's colour in Config, which is why
    // FinCouleurEntree has nothing to copy back and only saves.
    SavCoulIHM = reinterpret_cast<uint32_t*>(&Config.CouleurVoie[c]);
    ProcFINIHM = FinCouleurEntree;
    CALCUL_COULEUR_IHM();
}

void MODIF_NOMFENETRE_ENTREE_NEW() {
    const int c = Courante();
    if (c >= NB_VOIE || TST_ACQ_ENTREE() != 0) return;
    Blocage_Fenetre_Cyclique = 1;
    char nom[32];
    // The editor works on a copy, so leaving it through RETOUR_TEXTE_ENTREE_NEW keeps the stored
    // name.
    LIRE_CHAMP_TEXTE(nom, Config.NomVoie[c], sizeof Config.NomVoie[c]);
    EDITEUR_TEXTE(nom, cLongNomVoie, VALIDER_TEXTE_ENTREE_NEW, RETOUR_TEXTE_ENTREE_NEW);
}

void VALIDER_TEXTE_ENTREE_NEW() {
    const int c = Courante();
    if (c < NB_VOIE) {
        char ancien[32], nouveau[32], saisi[32];
        // The old name must be read before Config is overwritten, since the scripts are updated
        // from the pair of old and new names.
        LIRE_CHAMP_SANS_BLANC(ancien, Config.NomVoie[c], sizeof Config.NomVoie[c]);
        // Exactly 26 characters are taken and the terminator is set at index 26, so the text is
        // bounded whatever BufferNom holds after them.
        std::memcpy(saisi, BufferNom, cLongNomVoie);
        saisi[cLongNomVoie] = 0;
        LIRE_CHAMP_SANS_BLANC(nouveau, saisi, cLongNomVoie + 1);
        CHANGE_NOM_VOIE_SCRIPT(ancien, nouveau);
        char garde[32];
        // Config receives this reading of the entry, while the scripts were given the one made by
        // LIRE_CHAMP_SANS_BLANC.
        LIRE_CHAMP_TEXTE(garde, saisi, cLongNomVoie + 1);
        ECRIRE_CHAMP_TEXTE(Config.NomVoie[c], sizeof Config.NomVoie[c], garde);
        SAUVE_CONFIG(Config.NomVoie[c], cLongNomVoie);
        SAUVE_GLOBAL();
        SAUVEGARDE_SCRIPT();
    }
    // Validation ends on the same path as cancelling: keyboard removed, periodic display released,
    // window redrawn.
    RETOUR_TEXTE_ENTREE_NEW();
}

void RETOUR_TEXTE_ENTREE_NEW() {
    EFFACER_CLAVIER();
    Blocage_Fenetre_Cyclique = 0;
    FENETRE_ENTREE();
}

// ---- Position ----

void MOD_POSITION_ECRAN_() {
    if (TST_ACQ_ENTREE_FONCTION()) return;
    // A held key moves faster through the repeat factor: from -98, a step of -1 repeated 5 times
    // gives -103, held at -100. The bounds also keep the value within int8_t.
    const int v = std::clamp(PositionEcranIHM + VariableIncDec * Repetition(), -100, 100);
    PositionEcranIHM = static_cast<int8_t>(v);
    // Runs once the new position is stored and before the save.
    MOD_CALIBRE_FLOAT();
    SAUVE_GLOBAL();
    FENETRE_ENTREE();
}

void MOD_POSITION_ECRAN_AUTO() {
    if (TST_ACQ_ENTREE_FONCTION()) return;
    Blocage_Fenetre_Cyclique = 1;
    INIT_CONTROLE_RADIO();
    // The order must match the positions table in RETOUR_POSITION_ECRAN_AUTO, which is indexed by
    // the chosen line.
    const tMessage* textes[4] = {&M_Annulation, &M_100pc, &M_0pc, &M__100pc};
    // Mess_Radio is one buffer cut into slots of cLongItemRadio characters, one per line of the
    // list.
    for (int i = 0; i < 4; ++i) Strncpy(Mess_Radio + i * cLongItemRadio, POS_MESS(textes[i]), cLongItemRadio);
    NombreRadio = 4;
    // Cancel is preselected, so confirming without choosing changes nothing.
    PositionRadio = 0;
    ProcFINIHM = RETOUR_POSITION_ECRAN_AUTO;
    AJOUTER_CONTROLE_RADIO();
}

void RETOUR_POSITION_ECRAN_AUTO() {
    ProcFINIHM = nullptr;
    Blocage_Fenetre_Cyclique = 0;
    const int8_t positions[4] = {0, 100, 0, -100};
    if (PositionRadio >= 1 && PositionRadio <= 3) {
        PositionEcranIHM = positions[PositionRadio];
        MOD_CALIBRE_FLOAT();
        SAUVE_GLOBAL();
    }
    FENETRE_ENTREE();
}

// ---- Check boxes ----

void MODIF_TRIG_0() {
    const int c = Courante();
    if (c >= NB_VOIE) return;
    // Anything other than 1 counts as off and becomes 1, which agrees with the dimming test in
    // SectionSeuils.
    Config.AffichTriggEnt[c][0] = Config.AffichTriggEnt[c][0] == 1 ? 0 : 1;
    Sauver();
    FENETRE_ENTREE();
}

void MODIF_TRIG_1() {
    const int c = Courante();
    if (c >= NB_VOIE) return;
    Config.AffichTriggEnt[c][1] = Config.AffichTriggEnt[c][1] == 1 ? 0 : 1;
    Sauver();
    FENETRE_ENTREE();
}

// A single setting for all channels, hence no channel check.
void CHANGE_INTERPOLATION() {
    Config.InterpolationFreq_RMS = Config.InterpolationFreq_RMS == 1 ? 0 : 1;
    SAUVE_GLOBAL();
    FENETRE_ENTREE();
}

void MOD_RAZ_INTEGRATION() {
    Config.RAZ_Integration = Config.RAZ_Integration == 1 ? 0 : 1;
    SAUVE_GLOBAL();
    FENETRE_ENTREE();
}

// ---- Tachometer ----

namespace {
void RetourTrMin() { FENETRE_ENTREE(); }
}  // namespace

// Asks for confirmation first: accepting runs VALID_RPM_AUTO, cancelling only redraws the window.
// Both callbacks are set before the box is opened.
void FENETRE_TR_MIN() {
    Blocage_Fenetre_Cyclique = 1;
    Fonc_Annule = RetourTrMin;
    Fonc_Return = VALID_RPM_AUTO;
    FENETRE_MESSAGE_RETOUR(cFenetreAnnul_valide, POS_MESS(&M_Validation));
}

// ---- Logarithmic decades ----

void MOD_NOMBRE_DECADE() {
    const int c = Courante();
    if (c >= NB_VOIE || TST_ACQ_ENTREE_FONCTION()) return;
    const int v = std::clamp(Config.NombreDecadeLogarithme[c] + VariableIncDec, 1, 20);
    Config.NombreDecadeLogarithme[c] = static_cast<char>(v);
    // The screen grid in use is the one ConfRetic points to, or the one in Config when there is
    // none.
    tReticEcran_7381_1* r = ConfRetic != nullptr ? ConfRetic : &Config.ReticEcran;
    // Bands are numbered from 1, and a value outside 1 to NB_VOIE means there is no grid band to
    // update. Band 3 has its divisions in NombreDivision[2], which then follow the number of
    // decades.
    const int bande = static_cast<uint8_t>(r->VoieSpecEcran[c]);
    if (bande >= 1 && bande <= NB_VOIE) r->NombreDivision[bande - 1] = static_cast<char>(v);
    MODIF_ENTREE();
    SAUVE_GLOBAL();
    FENETRE_ENTREE();
}

void MOD_POS_LOG_HAUT() {
    const int c = Courante();
    if (c >= NB_VOIE || TST_ACQ_ENTREE_FONCTION()) return;
    // The top decade stays between 1.E-10 and 1.E+16: from 15, a step of 1 repeated 4 times gives
    // 19, held at 16.
    const int v = std::clamp(Config.PosLogarithmeHaut[c] + VariableIncDec * Repetition(), -10, 16);
    Config.PosLogarithmeHaut[c] = static_cast<int8_t>(v);
    MODIF_ENTREE();
    SAUVE_GLOBAL();
    FENETRE_ENTREE();
}

// ---- Annotation position ----

namespace {
// Common end of the annotation keypad, for cancelling and, through CHOIX_POSANNOT_VOIE, for a
// confirmed value.
void AnnulerAnnotation() {
    RECUP_ECRAN_AIDE();
    Blocage_Fenetre_Cyclique = 0;
    FENETRE_ENTREE();
}
}  // namespace

void MOD_POSANNOT_VOIE() {
    Blocage_Fenetre_Cyclique = 1;
    MaxDigit = 5;
    Fonc_Annule = AnnulerAnnotation;
    CLAVIER_TOUCHE_UNITE("mm", CHOIX_POSANNOT_VOIE);
}

void CHOIX_POSANNOT_VOIE() {
    const int c = Courante();
    double v = 0;
    // The entry is read only for a valid channel; if the reading fails, the stored position is
    // kept and the window simply returns.
    if (c < NB_VOIE && LIRE_RESUL_NUM(&v)) {
        // Limited before the conversion, so the result always fits uint8_t: 300 gives 250 and 0
        // gives 4. The conversion then drops the fraction, so 12.7 is stored as 12.
        const double borne = std::clamp(v, static_cast<double>(cAnnotMin), static_cast<double>(cAnnotMax));
        Config.Pos_Annotation[c] = static_cast<uint8_t>(borne);
        SAUVE_GLOBAL();
    }
    AnnulerAnnotation();
}
