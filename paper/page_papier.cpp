// Paper settings page (page kind 9): a window right of the screen's left quarter, below the
// status line, whose controls write Config in place and redraw the page; the title keyboard,
// the annotation-type pop-up, the bitmap chooser and the launch lines of the printouts.
// Main thread.
#include "display/form_graphique.h"
#include "display/graphe_page.h"
#include "paper/page_papier.h"

#include <cstdio>
#include <cstring>

#include "acquisition/vareepr.h"
#include "core/config_store.h"
#include "paper/erreur_papier.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "ui/souris.h"
#include "paper/cartouche.h"
#include "paper/menu_papier.h"
#include "paper/services.h"
#include "platform/calllog.h"
#include "remote/var_itf.h"
#include "filemanager/dialogues_fichier.h"
#include "filemanager/gestionnaire.h"
#include "filemanager/liste_fichiers.h"
#include "storage/services.h"
#include "ui/clavier.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/garde_acquis.h"
#include "ui/icones.h"
#include "ui/libelle.h"
#include "ui/logo_bmp.h"
#include "ui/menu_fi.h"
#include "ui/menu_base.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/string_helpers.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

// Lays out the paper settings page as controls tied to Config fields and rebuilds the whole page
// after a change. T_PAPIER_NEW sets the window, has CALCUL_CONTROLE_PAPIER add the controls, draws
// them in cCairo_ZONE_FORME and copies the result to cCairo_0. The handlers change a field, save
// it, and come back to T_PAPIER_NEW, often through MOD_RETIC_NEW, so that controls depending on
// that field appear or vanish. Pressed values come from ControleAppuyer and increments from
// VariableIncDec. Without a screen image the drawing is skipped, but the controls are still
// created.
int PosYTitrePapier;
char Key_papier_Global;
int NbLignesTitrePapier;

namespace {

constexpr int cLongTitre = 124;

bool EcranPresent() { return ImageCairo[cCairo_ZONE_FORME] != nullptr; }

tRectangle RectPagePapier() {
    // The window starts five pixels left of the quarter and runs to the right edge: a width of
    // 1024 gives X 251 and L 773.
    const short x = static_cast<short>(MaxEcranX / 4 - 5);
    return {x, FinStatusY, static_cast<short>(MaxEcranX - x), static_cast<short>(MaxEcranY - FinStatusY),
            static_cast<short>(HauteurCarac / 3), COULEUR_FOND_FENETRE_AVEC_BANDEAU(),
            COULEUR_HAUT_FENETRE_AVEC_BANDEAU()};
}

// Text without background at (x, y) of the current zone.
void Texte(int x, int y, const char* t) {
    if (EcranPresent()) LIBELLE(x, y, t, CoulCar);   // in the colour already set
}

// Without a screen each character counts as 8 pixels, so wrapping and button positions can still
// be worked out.
int Largeur(const char* t) { return EcranPresent() ? LongMessX(t) : static_cast<int>(std::strlen(t)) * 8; }

void Cadre(int x, int y, int l, int h, const char* nom) {
    if (EcranPresent()) FENETRE_AVEC_NOM(tRectangle{static_cast<short>(x), static_cast<short>(y), static_cast<short>(l),
                                                    static_cast<short>(h), static_cast<short>(HauteurCarac / 3),
                                                    COULEUR_FOND_FENETRE_RADIO(), COULEUR_TEXTE_FENETRE_RADIO()},
                                         HauteurCarac / 3, nom);
}

// Any non-zero value becomes 0, so a toggled field ends up as 0 or 1.
char Inverse(char v) { return static_cast<char>(v == 0 ? 1 : 0); }

// The title, wrapped at the window's right edge: the lines it needs and, when drawn, each
// character at its place.
int TitreParLignes(int x0, int x1, int y, bool dessiner) {
    // Works on a copy with one more byte, so the trimming leaves Config alone and a title of full
    // length is still terminated.
    char titre[cLongTitre + 1];
    std::memcpy(titre, Config.MessTitre, cLongTitre);
    titre[cLongTitre] = '\0';
    ELIM_BLANC(titre);
    // A title left empty by the trimming counts as 0 lines and draws nothing.
    int lignes = titre[0] != '\0' ? 1 : 0;
    int x = x0;
    for (int i = 0; titre[i] != '\0'; ++i) {
        const char c[2] = {titre[i], '\0'};
        const int w = Largeur(c);
        // Wrapping is by character, not by word, and a character may end exactly on x1. From 100
        // to 300 with 8-pixel characters, 25 fit and the 26th starts a new line.
        if (x + w > x1) {
            x = x0;
            ++lignes;
        }
        // Counting and drawing share this loop, so the count from the first pass matches what the
        // second one draws.
        if (dessiner) Texte(x, y + (lignes - 1) * HauteurCarac, c);
        x += w;
    }
    return lignes;
}

}  // namespace

// ---- Page ----

void T_PAPIER_NEW() {
    VKR_PROBE("T_PAPIER_NEW");
    ContexteIHM.TypeIHM = cIHMPapier;
    EFFACER_CLAVIER();
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    if (EcranPresent()) {
        INIT_RECTANGLE_MENU_BASE();
        AFFICHE_MENU_BASE();
    }
    // The control table is started afresh on each redraw because CALCUL_CONTROLE_PAPIER adds its
    // whole set again.
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    // Must be set before CALCUL_CONTROLE_PAPIER, which takes every position from FenetreGlobal.
    FenetreGlobal = RectPagePapier();
    if (EcranPresent()) {
        CHANGE_CAIRO(cCairo_ZONE_FORME);
        CHANGE_POLICE(cPoliceNormale);
        FENETRE_AVEC_BANDEAU(FenetreGlobal, 1, COULEUR_HAUT_FENETRE_AVEC_BANDEAU(),
                             COULEUR_FOND_FENETRE_AVEC_BANDEAU());
        // Texte draws in CoulCar as it finds it, so this colour also serves the labels that
        // CALCUL_CONTROLE_PAPIER writes.
        CoulCar = COULEUR_TEXTE_FENETRE_RADIO();
        Texte(FenetreGlobal.X + HauteurCarac, FenetreGlobal.Y + HauteurCarac / 4, POS_MESS(&M_PagePapier));
    }
    CALCUL_CONTROLE_PAPIER();
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    // The controls and their validity are already in place here; only the drawing is left out.
    if (!EcranPresent()) return;
    // TexteSansFond is shared with other drawing code, so its value is put back after the controls
    // are drawn.
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    TexteSansFond = sav;
    // The window goes to cCairo_0 in one copy once complete, so its construction is not seen
    // there.
    COPY_ZONE_GRAPHIQUE(FenetreGlobal, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
}

void CALCUL_CONTROLE_PAPIER() {
    // Positions are multiples of the character height H, and y moves down section by section. The
    // conditional section also advances y, while the launch lines are placed from the window's
    // bottom edge and do not follow it.
    const int H = HauteurCarac;
    const tRectangle f = FenetreGlobal;
    const int x0 = f.X + H;
    const int l = f.L - 2 * H;
    char t[96];
    int y = f.Y + 2 * H;

    // 1. Title button and the title text, raised when it needs more lines; the screen-image
    // folder key at the right of the title button.
    AJOUT_BUTTON(x0, y, 6 * H, 3 * H / 2, POS_MESS(&M_Titre), CHANGE_TITRE);
    const int xFin = f.X + f.L - H;
    AJOUT_BUTTON(xFin - 12 * H, y, 12 * H, 3 * H / 2, POS_MESS(Men_Changebmp.TabMes1), Men_Changebmp.Appuie);
    y += 2 * H;
    const int xTitre = x0;
    // A dry pass gives the number of lines, which must be known before the starting height can be
    // chosen.
    NbLignesTitrePapier = TitreParLignes(xTitre, xFin, y, false);
    // With H at 20, one line stays at y, two lines start 10 pixels higher and three or more start
    // 20 higher. The space below stays fixed at 2 H, so the next sections do not move.
    PosYTitrePapier = y - (NbLignesTitrePapier == 2 ? H / 2 : NbLignesTitrePapier >= 3 ? H : 0);
    TitreParLignes(xTitre, xFin, PosYTitrePapier, true);
    y += 2 * H;

    // 2. Time on paper.
    Cadre(x0, y, l, 2 * H, POS_MESS(&M_Chrono));
    // 1 prints the trace's running time (relative), 0 the date and time (absolute), as the paper
    // title and its clock read it.
    AJOUT_RADIOBOX(x0 + H, y + H / 2, &Config.VarChrono, 1, nullptr, POS_MESS(&M_HorlogeRelative),
                   CHANGE_BASE_DE_TEMPS_PAPIER);
    AJOUT_RADIOBOX(x0 + l / 2, y + H / 2, &Config.VarChrono, 0, nullptr, POS_MESS(&M_HorlogeAbsolue),
                   CHANGE_BASE_DE_TEMPS_PAPIER);
    y += 3 * H;

    // 3. Grid, thickness and boundaries.
    Cadre(x0, y, l, 4 * H, POS_MESS(&M_GrillePapier));
    // The four buttons share one field and one handler, which tells them apart by the value of the
    // pressed control.
    for (int k = 0; k < 4; ++k)
        AJOUT_RADIOBOX(x0 + H + k * (l - 2 * H) / 4, y + H / 2, &Config.TypeReticule, static_cast<char>(k), nullptr,
                       POS_MESS_C(&M_TypeReticule, k), CHANGE_RETICULE_PAPIER);
    for (int k = 0; k < 2; ++k)
        AJOUT_RADIOBOX(x0 + H + k * (l - 2 * H) / 4, y + 2 * H, &Config.ReticuleFinCoarse, static_cast<char>(k),
                       nullptr, POS_MESS_C(&M_Reticfin, k), CHANGE_RETIC_FIN_PAPIER);
    AJOUT_CHECKBOX(x0 + H + l / 2, y + 2 * H, &Config.VarBorne, 1, nullptr, POS_MESS(&M_BornePapier),
                   CHANGE_BORNE_PAPIER);
    y += 5 * H;

    // 4. Annotation triggers with their fields.
    Cadre(x0, y, l, 5 * H, POS_MESS(&M_AnnotPapier));
    const int xChamp = x0 + l / 2;
    AJOUT_CHECKBOX(x0 + H, y + H / 2, &Config.VarAnnotPapierDepart, 1, nullptr, POS_MESS(&M_AnnotDepart),
                   CHANGE_ANNOT_PAP_DEPART);
    AJOUT_CHECKBOX(x0 + H, y + 2 * H, &Config.VarAnnotPapierAlarm, 1, nullptr, POS_MESS(&M_AnnotAlarme),
                   CHANGE_ANNOT_PAP_ALARM);
    // The field exists only while its trigger is on; the toggle redraws the page, which makes it
    // appear or go.
    if (Config.VarAnnotPapierAlarm != 0) {
        // Number 1 gives A, 26 gives Z and 27 gives A again. Adding 25 instead of subtracting 1
        // keeps the remainder from going negative when the number is 0.
        std::snprintf(t, sizeof t, "%s%c", POS_MESS(&M_AlarmeLettre),
                      'A' + (static_cast<uint8_t>(Config.VarAnnotNumeroAlarme) + 25) % 26);
        AJOUT_CHOIX_INTEGER_INCDEC(xChamp, y + 2 * H, 6 * H, 3 * H / 2, t, CHANGE_ANNOT_ALARME);
    }
    AJOUT_CHECKBOX(x0 + H, y + 7 * H / 2, &Config.VarAnnotPapierLongueur, 1, nullptr, POS_MESS(&M_AnnotLongueur),
                   CHANGE_ANNOT_PAP_LONGUEUR);
    if (Config.VarAnnotPapierLongueur != 0) {
        std::snprintf(t, sizeof t, "%2d cm", Config.VarAnnotLongueur);
        AJOUT_CHOIX_INTEGER_INCDEC(xChamp, y + 7 * H / 2, 6 * H, 3 * H / 2, t, CHANGE_LONGUEUR_ALARME);
    }
    y += 6 * H;

    // 5. Contents, only when an annotation is asked for.
    if (Config.VarAnnotPapierDepart != 0 || Config.VarAnnotPapierAlarm != 0 || Config.VarAnnotPapierLongueur != 0) {
        AJOUT_CHECKBOX(x0 + H, y, &Config.VarNomVoie, 1, nullptr, POS_MESS(&M_NomsVoies), CHANGE_TRACE_NOMVOIE);
        AJOUT_CHECKBOX(xChamp, y, &Config.VarNumero, 1, nullptr, POS_MESS(&M_NumerosVoies), CHANGE_TRACE_NUMEROVOIE);
        y += 2 * H;
        Texte(x0 + H, y + H / 4, POS_MESS(&M_TypeAnnotTitre));
        // A stored type outside 0..4 is shown as type 0 without changing Config. The unsigned cast
        // sends negative values out of range as well.
        const int type = static_cast<uint8_t>(Config.TypeAnnot) <= 4 ? Config.TypeAnnot : 0;
        AJOUT_BUTTON(xChamp, y, 10 * H, 3 * H / 2, POS_MESS_C(&M_TYPE_ANNOT1, type), CHANGE_TRACE_TYPE_ANNOT);
        y += 2 * H;
        AJOUT_CHECKBOX(x0 + H, y, &Config.ValidBMPDirect, 1, nullptr, POS_MESS(&M_TracerBMP), CHANGE_TRACE_ANNOT_BMP);
        if (Config.ValidBMPDirect != 0) {
            // The name is limited to 30 characters, well inside the 96 bytes of t, which is reused
            // for each label.
            CALCUL_NOM_BMP(t, 30);
            AJOUT_BUTTON(xChamp, y, xFin - xChamp, 3 * H / 2, t, CHANGE_NOM_TRACE_ANNOT_BMP);
        }
        y += 2 * H;
        AJOUT_CHECKBOX(x0 + H, y, &Config.AnnotReglable, 1, nullptr, POS_MESS(&M_PositionManuelle), MOD_ANNOTREGLABLE);
        y += 2 * H;
    }

    // 6. Launch lines at the bottom.
    FENETRE_PAPIER_PLUS(tRectangle{static_cast<short>(x0), static_cast<short>(f.Y + f.H - 5 * H),
                                   static_cast<short>(l), static_cast<short>(4 * H), 0, 0, 0});
}

namespace {
// The icon of a launch line fits its row (two character heights apart) and ends before the
// line's label, two character heights right of it.
int COTE_ICONE_LIGNE() { return 3 * HauteurCarac / 2; }
}  // namespace

// Only X, Y and L of the rectangle are used; the height and colours are ignored. The settings page
// and both forms of APPEL_PAPIERPLUS share these two lines, so a change here shows in all three.
void FENETRE_PAPIER_PLUS(tRectangle r) {
    const int H = HauteurCarac;
    LIGNE_CARTOUCHE(r.X, r.Y, r.L);
    LIGNE_ANNOT_BMP(r.X, r.Y + 2 * H, r.L);
}

void LIGNE_CARTOUCHE(int x, int y, int l) {
    const int H = HauteurCarac;
    if (EcranPresent()) {
        // AFF_PNG_ZOOM receives no position, so the cursor is set just before it.
        CurseurX = static_cast<short>(x);
        CurseurY = static_cast<short>(y);
        AFF_PNG_ZOOM(&XIconeCsv, COTE_ICONE_LIGNE(), COTE_ICONE_LIGNE(), 1);
    }
    Texte(x + 2 * H, y + H / 4, POS_MESS_C(&M_CartoucheEnCours, 0));
    AJOUT_BUTTON(x + l - 6 * H, y, 6 * H, 3 * H / 2, POS_MESS(&M_Lancement), APPEL_CARTOUCHE);
}

void LIGNE_ANNOT_BMP(int x, int y, int l) {
    const int H = HauteurCarac;
    if (EcranPresent()) {
        CurseurX = static_cast<short>(x);
        CurseurY = static_cast<short>(y);
        AFF_PNG_ZOOM(&XIconePngFichier, COTE_ICONE_LIGNE(), COTE_ICONE_LIGNE(), 1);
    }
    Texte(x + 2 * H, y + H / 4, POS_MESS(&M_FichierBmp));
    char nom[40];
    const bool present = TEST_FIC_BMP_DEMARRAGE();
    CALCUL_NOM_BMP(nom, 30);
    // The name button starts one H after the measured label and stops one H before the launch
    // button, so a longer label makes it narrower.
    const int xNom = x + 2 * H + Largeur(POS_MESS(&M_FichierBmp)) + H;
    AJOUT_BUTTON(xNom, y, x + l - 7 * H - xNom, 3 * H / 2, nom, CHANGE_NOM_TRACE_ANNOT_BMP);
    // The launch button is added only when the bitmap test succeeded; the name button stays, so
    // that a file can be chosen.
    if (present) AJOUT_BUTTON(x + l - 6 * H, y, 6 * H, 3 * H / 2, POS_MESS(&M_Lancement), LANCE_CARTOUCHE_BMP);
}

void APPEL_PAPIERPLUS() {
    const int H = HauteurCarac;
    // A non-zero Key_papier_Global shows the lines in a form placed by ConfBase.FormAnnot. With
    // zero they open in a blocking window over the current one, with a button back to the settings
    // page.
    if (Key_papier_Global != 0) {
        FormCourante = &ConfBase.FormAnnot;
        This_Form = APPEL_PAPIERPLUS;
        INIT_FORM_GRAPHIQUE(25, 30);
        INIT_CONTROLE_IHM(&TAB_CONTROLE);
        Ptr_TAB_CONTROLE = &TAB_CONTROLE;
        Blocage_Fenetre_Cyclique = 0;
        // The position is read after INIT_FORM_GRAPHIQUE, and the size repeats the 25 by 30
        // character heights given to it.
        const tRectangle r{ConfBase.FormAnnot.X, ConfBase.FormAnnot.Y, static_cast<short>(25 * H),
                           static_cast<short>(30 * H), 0, 0, 0};
        if (EcranPresent()) CHANGE_CAIRO(cCairo_ZONE_FORME);
        FENETRE_PAPIER_PLUS(tRectangle{static_cast<short>(r.X + H), static_cast<short>(r.Y + 2 * H),
                                       static_cast<short>(r.L - 2 * H), static_cast<short>(4 * H), 0, 0, 0});
        if (EcranPresent()) {
            AFF_TOUS_CONTROLES(&TAB_CONTROLE);
            CHANGE_CAIRO(cCairo_0);
        }
        ContexteIHM.ValiditeControleFenetre = cControleActive;
        AFFICHE_FORM_GLOBAL();
        return;
    }
    // A window over the previous one, centred on it.
    const tRectangle avant = FenetreGlobal;
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    Blocage_Fenetre_Cyclique = 1;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    const int l = 25 * H;
    const int h = 30 * H;
    // With H at 20 the window is 500 wide; over one at X 251 and 773 wide it starts at 251 + 136 =
    // 387.
    FenetreGlobal = {static_cast<short>(avant.X + (avant.L - l) / 2), static_cast<short>(avant.Y + (avant.H - h) / 2),
                     static_cast<short>(l), static_cast<short>(h), static_cast<short>(H / 3),
                     COULEUR_FOND_FENETRE_RADIO(), COULEUR_TEXTE_FENETRE_RADIO()};
    // A window taller than the previous one would start above it, so the top is held at the end of
    // the status line.
    if (FenetreGlobal.Y < FinStatusY) FenetreGlobal.Y = FinStatusY;
    if (EcranPresent()) {
        CHANGE_CAIRO(cCairo_ZONE_FORME);
        FENETRE_AVEC_BANDEAU(FenetreGlobal, 1, COULEUR_HAUT_FENETRE_AVEC_BANDEAU(), FOND_FENETRE_BANDEAU());
    }
    const tRectangle& f = FenetreGlobal;
    FENETRE_PAPIER_PLUS(tRectangle{static_cast<short>(f.X + H), static_cast<short>(f.Y + 2 * H),
                                   static_cast<short>(f.L - 2 * H), static_cast<short>(4 * H), 0, 0, 0});
    AJOUT_BUTTON(f.X + f.L - H - 5 * H, f.Y + f.H - H - 3 * H / 2, 5 * H, 3 * H / 2, POS_MESS(&M_Retour), T_PAPIER_NEW);
    // Two invisible buttons follow the real ones: one over the window without a handler, and one
    // over the whole screen that goes back to the page. A press outside the window therefore
    // closes it.
    AJOUT_BUTTON_INVISIBLE(FenetreGlobal, nullptr);
    AJOUT_BUTTON_INVISIBLE(tRectangle{0, 0, MaxEcranX, MaxEcranY, 0, 0, 0}, T_PAPIER_NEW);
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    if (!EcranPresent()) return;
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    COPY_ZONE_GRAPHIQUE(FenetreGlobal, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
}

// ---- Title ----

void CHANGE_TITRE() {
    // The editor gets two ways out: the first stores the text, the second only goes back to the
    // page.
    EDITEUR_TEXTE(Config.MessTitre, cLongTitre, VALIDER_TEXTE_TITRE_NEW, RETOUR_TEXTE_TITRE_NEW);
}

void VALIDER_TEXTE_TITRE_NEW() {
    // Bounds the text in BufferNom at 124 characters before it is measured and copied.
    BufferNom[cLongTitre] = '\0';
    // The whole field is cleared so that a shorter title keeps no tail of the old one; strnlen
    // leaves out the terminator, which comes from these zeros.
    std::memset(Config.MessTitre, 0, sizeof Config.MessTitre);
    std::memcpy(Config.MessTitre, BufferNom, strnlen(BufferNom, cLongTitre));
    ELIM_BLANC(Config.MessTitre);
    // The full field is saved, not just the text, so the cleared bytes are stored too.
    SAUVE_CONFIG(Config.MessTitre, sizeof Config.MessTitre);
    SAUVE_GLOBAL();
    RETOUR_TEXTE_TITRE_NEW();
}

// Reached directly, without validation, it writes nothing to Config, so the stored title is shown
// again.
void RETOUR_TEXTE_TITRE_NEW() {
    EFFACER_CLAVIER();
    T_PAPIER_NEW();
}

// ---- Toggles and radio buttons ----

namespace {

// The field is flipped before sauver runs, since sauver stores the value it finds in Config. The
// redraw comes last and shows the new state.
void Basculer(char* v, void (*sauver)()) {
    *v = Inverse(*v);
    sauver();
    MOD_RETIC_NEW();
}

}  // namespace

// The trigger toggles save through MOD_ANNOTATION and the content ones through MOD_TYPE_ANNOT or
// MOD_BMPDirect. Basculer itself saves nothing, so a new toggle must be given a function that
// stores its field.
void CHANGE_ANNOT_PAP_DEPART() { Basculer(&Config.VarAnnotPapierDepart, MOD_ANNOTATION); }
void CHANGE_ANNOT_PAP_ALARM() { Basculer(&Config.VarAnnotPapierAlarm, MOD_ANNOTATION); }
void CHANGE_ANNOT_PAP_LONGUEUR() { Basculer(&Config.VarAnnotPapierLongueur, MOD_ANNOTATION); }
void CHANGE_TRACE_NOMVOIE() { Basculer(&Config.VarNomVoie, MOD_TYPE_ANNOT); }
void CHANGE_TRACE_NUMEROVOIE() { Basculer(&Config.VarNumero, MOD_TYPE_ANNOT); }
void CHANGE_BORNE_PAPIER() { Basculer(&Config.VarBorne, MOD_TYPE_ANNOT); }
void CHANGE_TRACE_ANNOT_BMP() { Basculer(&Config.ValidBMPDirect, MOD_BMPDirect); }
void MOD_ANNOTREGLABLE() {
    // Saves its single byte itself. The lambda captures nothing, so it converts to the plain
    // function pointer that Basculer takes.
    Basculer(&Config.AnnotReglable, [] {
        SAUVE_CONFIG(&Config.AnnotReglable, 1);
        SAUVE_GLOBAL();
    });
}

namespace {

// With no pressed control the value is 0, so a handler called directly selects choice 0.
char ValeurPressee() { return ControleAppuyer != nullptr ? static_cast<char>(ControleAppuyer->ValeurMax) : 0; }

}  // namespace

void CHANGE_BASE_DE_TEMPS_PAPIER() {
    Config.VarChrono = ValeurPressee();
    MOD_TYPE_ANNOT();
    MOD_RETIC_NEW();
}

void CHANGE_RETICULE_PAPIER() {
    Config.TypeReticule = ValeurPressee();
    // Two bytes are saved from TypeReticule on, the same span that CHANGE_RETIC_FIN_PAPIER saves.
    SAUVE_CONFIG(&Config.TypeReticule, 2);
    SAUVE_GLOBAL();
    MOD_RETIC_NEW();
}

void CHANGE_RETIC_FIN_PAPIER() {
    Config.ReticuleFinCoarse = ValeurPressee();
    // The span starts at TypeReticule, so it covers ReticuleFinCoarse only if that field comes
    // directly after it in Config. Keep the two adjacent and one byte each.
    SAUVE_CONFIG(&Config.TypeReticule, 2);
    SAUVE_GLOBAL();
    MOD_RETIC_NEW();
}

void MODIF_TYPE_ANNOT() {
    Config.TypeAnnot = ValeurPressee();
    MOD_TYPE_ANNOT();
    T_PAPIER_NEW();
}

// ---- Increment fields ----

void CHANGE_ANNOT_ALARME() {
    // Arithmetic is on an unsigned byte, so a step below 0 becomes a large value: 0 - 1 gives 255,
    // which the test on 201 brings back to 1.
    uint8_t v = static_cast<uint8_t>(Config.VarAnnotNumeroAlarme + VariableIncDec);
    const uint8_t n = static_cast<uint8_t>(NbAlarmeVisu);
    if (v == 0 || v >= 201) v = 1;
    // The upper bound is the number of alarms: with NbAlarmeVisu at 8, a step from 8 to 9 stays at
    // 8.
    if (v >= n) v = n;
    Config.VarAnnotNumeroAlarme = static_cast<char>(v);
    MOD_ANNOTATION();
    T_PAPIER_NEW();
}

void CHANGE_LONGUEUR_ALARME() {
    uint8_t v = static_cast<uint8_t>(Config.VarAnnotLongueur + VariableIncDec);
    // The length stays within 10..50 cm: 10 - 1 gives 9 and returns to 10, and 50 + 1 returns to
    // 50.
    if (v <= 9) v = 10;
    if (v > 50) v = 50;
    Config.VarAnnotLongueur = v;
    MOD_ANNOTATION();
    T_PAPIER_NEW();
}

void CHANGE_TRACE_TYPE_ANNOT_E() {
    uint8_t v = static_cast<uint8_t>(Config.TypeAnnot + VariableIncDec);
    // Stops at both ends instead of cycling: 0 - 1 wraps to 255 and becomes 0, while 4 + 1 becomes
    // 4.
    if (v >= 201) v = 0;
    if (v > 4) v = 4;
    Config.TypeAnnot = static_cast<char>(v);
    MOD_TYPE_ANNOT();
    T_PAPIER_NEW();
}

void MOD_RETIC_NEW() {
    // The graticules are renewed before the page is drawn. Handlers that do not touch the grid
    // pass here too, as their way back to the page.
    MOD_RETICULE();
    T_PAPIER_NEW();
}

// ---- Annotation type pop-up ----

char CHECK_TYPE_ANNOT(tControle* c) { return c != nullptr && c->ValeurMax == Config.TypeAnnot ? 1 : 0; }

void CHANGE_TRACE_TYPE_ANNOT() {
    const int H = HauteurCarac;
    const int l = 10 * H;
    const int h = 10 * H;
    // The pop-up opens to the left of the pointer: at X 600 with H at 20 it starts at 400. It is
    // pushed back inside at the left edge and moved up when it would pass the bottom.
    int x = PositionSourisX - l;
    int y = PositionSourisY;
    if (x < 0) x = 0;
    if (y + h > MaxEcranY) y = MaxEcranY - h;
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    const tRectangle r{static_cast<short>(x), static_cast<short>(y), static_cast<short>(l), static_cast<short>(h),
                       static_cast<short>(H / 3), COULEUR_FOND_FENETRE_RADIO(), COULEUR_TEXTE_FENETRE_RADIO()};
    // Rows are 9 H / 5 apart: with H at 20 they start at 10, 46, 82, 118 and 154, inside the
    // height of 200.
    for (int k = 0; k < 5; ++k)
        AJOUT_RADIOBOX(x + H / 2, y + H / 2 + k * 9 * H / 5, &Config.TypeAnnot, static_cast<char>(k), CHECK_TYPE_ANNOT,
                       POS_MESS_C(&M_TYPE_ANNOT1, k), MODIF_TYPE_ANNOT);
    // As in APPEL_PAPIERPLUS, a press inside the frame but off the choices does nothing, and one
    // outside it returns to the page without changing the type.
    AJOUT_BUTTON_INVISIBLE(r, nullptr);
    AJOUT_BUTTON_INVISIBLE(tRectangle{0, 0, MaxEcranX, MaxEcranY, 0, 0, 0}, T_PAPIER_NEW);
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    if (!EcranPresent()) return;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    tRectangle cadre = r;
    AFF_RECTANGLE(cadre, cadre.Rondeur);
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    COPY_ZONE_GRAPHIQUE(r, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
}

// ---- Bitmap chooser ----

void CHANGE_NOM_TRACE_ANNOT_BMP() {
    // When either test is non-zero the chooser is not opened and none of its settings are touched.
    if (TEST_ACQUIS() || AFF_ERREUR_NB_DISQUE()) return;
    SupportFichier = 2;
    AttributCalcul = 3;
    TypeDeFichierDemande = 3;
    ConfBase.TypeDisque = 3;
    CreationDirPossible = 0;
    ModeSauvegardeFichier = 0;
    ChoixFichierSecondaire = 0;
    changepngreticule = 0;
    LaPremiereDemande = AFFICHAGE_RECUP_CONFIG;
    INIT_TABLEAU_DE_FICHIER();
    // Return and cancel lead to the same function as a choice, so each of these ways out runs
    // COPIER_NOM_BMP, saves and redraws the page.
    LeRetourMenu = RET_MODIF_FIC_BMP;
    Fonc_Return = RET_MODIF_FIC_BMP;
    Fonc_Annule = RET_MODIF_FIC_BMP;
    // "Load" on a picture runs Fonc_Valid: it takes the chosen file too.
    Fonc_Valid = RET_MODIF_FIC_BMP;
    AFFICHAGE_RECUP_CONFIG();
}

void CHANGE_DOSSIER_BMP() {
    if (TEST_ACQUIS()) return;
    SupportFichier = 2;
    INIT_TABLEAU_DE_FICHIER();
    ChoixFichierSecondaire = 0;
    changepngreticule = 0;
    // Unlike the file chooser, these exits go straight to the page, and no validation function is
    // set, so leaving this way does not run COPIER_NOM_BMP.
    LeRetourMenu = T_PAPIER_NEW;
    Fonc_Return = T_PAPIER_NEW;
    Fonc_Annule = T_PAPIER_NEW;
    Fonc_Valid = nullptr;
    APPEL_ECRITURE_BMP();
}

void RET_MODIF_FIC_BMP() {
    // COPIER_NOM_BMP ends with LeRetourMenu, which is this function while the chooser is open:
    // cleared first so that the file is taken once and the page drawn once.
    LeRetourMenu = nullptr;
    Fonc_Valid = nullptr;
    COPIER_NOM_BMP();
    // Saved after COPIER_NOM_BMP and before the redraw, so the page is rebuilt with the settings
    // already stored.
    SAUVE_GLOBAL();
    T_PAPIER_NEW();
}
