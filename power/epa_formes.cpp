// Display forms of the real-time analysis page: the views shown, the phasor reference, the
// inputs of the scope and harmonic views, the harmonic scale, the page colours and the analysis
// log file form; and the invisible touch zones of the page that open them. Main thread.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ui/souris.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/form_graphique.h"
#include "display/graphe_page.h"
#include "display/reticule.h"
#include "display/scroll.h"
#include "paper/nom_voie.h"
#include "power/epa_calcul.h"
#include "ui/contexte_graphique.h"
#include "ui/primitives.h"
#include "power/epa_ecrans.h"
#include "power/services.h"
#include "settings/services.h"
#include "filemanager/visionneuse.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/texte.h"
#include "ui/zones.h"

namespace {

// The forms are laid out in multiples of this character height, so their geometry follows the
// current font.
int H() { return HauteurCarac; }

// Tells whether one of the saved parameters has quantity 3; FORM_SCOPE_EPA offers the energy reset
// button only in that case.
bool AvecEnergie() {
    // The count is read as unsigned, and the loop also stops at NB_PARAM_EPA, whatever count was
    // saved.
    const int n = static_cast<uint8_t>(Config.C.SavNbParametres);
    for (int k = 0; k < n && k < NB_PARAM_EPA; ++k)
        if (Config.C.SavBtValeur[k].GrandeurEPA() == 3) return true;
    return false;
}

// Rectangle of the main form at its saved position. Its 40 by LIGNES_FORM_SCOPE_EPA() characters
// must match the size FORM_SCOPE_EPA gives to INIT_FORM_GRAPHIQUE, or the contents no longer fit
// the window.
tRectangle RectForme() {
    const tFenetreIHMPosition& p = ConfBase.FormScopeEPA;
    return {p.X, p.Y, static_cast<short>(40 * H()), static_cast<short>(LIGNES_FORM_SCOPE_EPA() * H()), 3,
            COULEUR_FOND_FENETRE_AVEC_BANDEAU(), COULEUR_HAUT_FENETRE_AVEC_BANDEAU()};
}

// Outlines a group of controls. Without a form surface it draws nothing, while its callers still
// register their controls.
void Cadre(int x, int y, int l, int h) {
    if (ImageCairo[cCairo_ZONE_FORME] == nullptr) return;
    tRectangle r = {static_cast<short>(x), static_cast<short>(y), static_cast<short>(l), static_cast<short>(h),
                    static_cast<short>(H() / 3), COULEUR_FOND_FENETRE_AVEC_BANDEAU(), BLACK};
    RECTANGLE_VIDE(r, 1, 1, 1, 1);
}

// Rebuilds the page background and layout, then the page and the open form.
void Reconstruire() {
    DEMARRE_FOND_EPA();
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}

// State callback of the harmonic boxes: the box has no variable of its own, so its input number
// travels in ValeurMax and the state is looked up in the set.
char CheckFFT(tControle* c) { return TST_B_ONOFF(Config.OnOffEPA_FFT, c->ValeurMax) ? 1 : 0; }

void EffacerEnergie() { INIT_ENERGIE_NEW(); }

}  // namespace

// The title band, the three frames of the left column with their gaps, and the band of the
// opacity slider under them; the colours, the file and the energy go under the harmonic panel
// on the right, which has the room.
int LIGNES_FORM_SCOPE_EPA() { return 2 * NB_PHASE_TOTAL() + 26; }

// Builds the form anew on each call: window size, form surface, control table, then the left
// column from top to bottom and the right column. The controls shown depend on the view flags,
// which is why the callbacks rebuild the form after changing one.
void FORM_SCOPE_EPA() {
    FormCourante = &ConfBase.FormScopeEPA;
    This_Form = FORM_SCOPE_EPA;
    const int lignes = LIGNES_FORM_SCOPE_EPA();
    INIT_FORM_GRAPHIQUE(40, static_cast<int16_t>(lignes));
    const tRectangle f = RectForme();
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    // The AJOUT_ calls name no table, so this pointer must be set before the first of them;
    // MENU_EPA_TEMPS_REEL leaves it on the table of the page.
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    const int h = H();
    const int phases = NB_PHASE_TOTAL();
    // With f.L at 40 characters this gives 18.5: the frames run from 0.5 to 19, one character
    // short of the right panel, which starts at 20.
    const int lc = f.L / 2 - 3 * h / 2;
    int x = f.X + h / 2, y = f.Y + 2 * h;
    // 1. Parameters.
    Cadre(x, y, lc, 5 * h);
    AJOUT_CHECKBOX(x + h, y + h, &Config.C.ValiditeVisuParam, 1, nullptr, POS_MESS(&M_ValiderEPA), CHANGE_PARAM_EPA);
    // Five characters of frame and one of gap.
    y += 6 * h;
    // 2. Phasor and its reference.
    Cadre(x, y, lc, 5 * h);
    AJOUT_CHECKBOX(x + h, y + h, &Config.C.ValiditeVisuVecteur, 1, nullptr, POS_MESS(&M_ValiderFesnelEPA),
                   CHANGE_FRESNEL_EPA);
    // Both radio boxes share TypeFresnel and differ by the value they stand for, 0 or 1.
    AJOUT_RADIOBOX(x + h, y + 5 * h / 2, &Config.C.TypeFresnel, 0, nullptr, POS_MESS_C(&M_TypeFresnelTot, 0),
                   CHANGE_TYPE_FRESNEL_0);
    AJOUT_RADIOBOX(x + lc / 2, y + 5 * h / 2, &Config.C.TypeFresnel, 1, nullptr, POS_MESS_C(&M_TypeFresnelTot, 1),
                   CHANGE_TYPE_FRESNEL_1);
    // The scope frame starts 14 characters down and is 2 * phases + 8 high. With 3 phases it ends
    // at 28 of the form's 32 lines, which leaves the bottom band free; a taller frame needs a
    // larger LIGNES_FORM_SCOPE_EPA.
    y += 6 * h;
    // 3. Scope.
    Cadre(x, y, lc, (2 * phases + 8) * h);
    AJOUT_CHECKBOX(x + h, y + h, &Config.C.ValiditeVisuScope, 1, nullptr, POS_MESS(&M_ValiderScopeEPA), CHANGE_SCOPE_EPA);
    if (Config.C.ValiditeVisuScope) {
        AJOUT_BUTTON_ICONE(x + h, y + 3 * h, 8 * h, 3 * h, POS_MESS(&M_ModeValidite), "", nullptr, MODIF_ONOFF_EPA_SCOPE);
        char t[64];
        // With no current reticle, the screen count shown comes from the saved configuration of
        // this page.
        const tReticEcran_7381_1* r = ConfRetic != nullptr ? ConfRetic : &Config.C.ConfReticEPA;
        std::snprintf(t, sizeof t, "%s %d  ", POS_MESS(&M_NombreEcran), r->NombreDEcran);
        AJOUT_CHOIX_INTEGER_INCDEC(x + h, y + 7 * h, lc - 4 * h, 3 * h / 2, t, MOD_NOMBRE_ECRAN_);
    }
    // 4. Harmonic panel on the right.
    const tRectangle droite = {static_cast<short>(f.X + f.L / 2), static_cast<short>(f.Y + 2 * h),
                               static_cast<short>(f.L / 2 - h), static_cast<short>(f.H - 3 * h), 0, 0, 0};
    FORM_FFT_EPA(droite, droite.L);
    // 5. Under the harmonic panel: colours, file, energy (under the left frames they would run
    // past the form's bottom).
    x = droite.X;
    // Retraces the height used by FORM_FFT_EPA: 2 for the check box, 2 * phases + 3 for the frame
    // and its gap, 1.5 for the scale row and 1 of space, or 13.5 characters with 3 phases. A
    // change of layout there must be repeated here. With the view off only the check box is above.
    y = droite.Y + (Config.C.ValiditeVisuFFT ? (4 * phases + 15) * h / 2 : 3 * h);
    AJOUT_BUTTON_ICONE(x, y, 6 * h, 3 * h, POS_MESS(&M_CoulFond), "", &XIconePalette, MOD_COULEUR_FondLCD);
    AJOUT_BUTTON_ICONE(x + 7 * h, y, 6 * h, 3 * h, POS_MESS(&M_CoulReticule), "", &XIconePalette, MOD_COULEUR_RETICULE);
    y += 4 * h;
    AJOUT_BUTTON_ICONE(x, y, 3 * h, 3 * h, "", "", &XIconefictext, FORM_EPA_FICHIER);
    if (ImageCairo[cCairo_ZONE_FORME] != nullptr) ECRIRE_EPA(x + 4 * h, y + h, POS_MESS(&M_Gestion_Val_Inst));
    if (AvecEnergie())
        AJOUT_BUTTON_ICONE(x, y + 4 * h, 8 * h, 3 * h, POS_MESS(&M_InitEnergie), POS_MESS(&M_InitEnergie1), nullptr,
                           EffacerEnergie);
    if (ImageCairo[cCairo_ZONE_FORME] != nullptr) AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    CHANGE_CAIRO(cCairo_0);
    ContexteIHM.ValiditeControleFenetre = cControleActive;
    AFFICHE_FORM_GLOBAL();
}

// Adds the harmonic controls to the form being built, so the surface and the control table must
// already be selected. Only the origin of rect is used; the widths come from the separate
// argument.
void FORM_FFT_EPA(const tRectangle& rect, int width) {
    const int h = H();
    const int phases = NB_PHASE_TOTAL();
    int y = rect.Y;
    AJOUT_CHECKBOX(rect.X, y, &Config.C.ValiditeVisuFFT, 1, nullptr, POS_MESS(&M_ValiderFFTEPA), CHANGE_FFT_EPA);
    y += 2 * h;
    if (!Config.C.ValiditeVisuFFT) return;
    OnOffModif = &Config.OnOffEPA_FFT;
    Cadre(rect.X, y, width, (2 * phases + 2) * h);
    // NombreDeReseau is the index of the last network. Above 1 there are more inputs than the
    // twelve boxes below can hold, so a button opens the selection list instead.
    if (NombreDeReseau > 1) {
        AJOUT_BUTTON_ICONE(rect.X + h, y + h, 8 * h, 3 * h, POS_MESS(&M_ModeValidite), "", nullptr, MODIF_ONOFF_EPA_FFT);
    } else {
        // A single network spreads its two columns 10 characters apart; two networks use 4, so
        // that a block takes 9 and both fit side by side.
        const int ecart = NombreDeReseau == 0 ? 10 * h : 4 * h;
        const int bloc = 2 * ecart + h;
        for (int e = 0; e < 12; ++e) {
            if (VALID_VOIE_EPA(static_cast<char>(e)) == 1) continue;
            if (e / 6 > NombreDeReseau) continue;
            char nom[16];
            CAL_NOM_VOIE_EPA(nom, static_cast<uint8_t>(e));
            // Inputs are numbered six per network, voltage then current for each phase. Input 9
            // with two networks is in block 1, column 1, row 1: 1 + 9 + 4 = 14 characters across
            // and 1 + 2 = 3 down.
            const int xe = rect.X + h + (e / 6) * bloc + (e % 2) * ecart;
            const int ye = y + h + ((e % 6) / 2) * 2 * h;
            AJOUT_CHECKBOX(xe, ye, nullptr, 1, CheckFFT, nom, CHANGE_FFT_ONOFF_EPA);
            // Must directly follow the creation of the box, as it acts on the control just added.
            // CheckFFT and CHANGE_FFT_ONOFF_EPA read the input number back from here.
            CONTROLE_COURANT()->ValeurMax = static_cast<int16_t>(e);
        }
    }
    y += (2 * phases + 3) * h;
    char t[48];
    // Scale 0 is automatic; the others index TabMaxFFT, held to 7 at most.
    const int cal = static_cast<uint8_t>(Config.C.CalibreFFT);
    if (cal == 0) std::snprintf(t, sizeof t, "%s%s", POS_MESS(&M_CalibreFFT), POS_MESS(&M_AutoFFT));
    else std::snprintf(t, sizeof t, "%s%d %%", POS_MESS(&M_CalibreFFT), TabMaxFFT[std::min(cal, 7)]);
    AJOUT_CHOIX_INTEGER_INCDEC(rect.X, y, std::max(width - 4 * h, 8 * h), 3 * h / 2, t, MODIF_CALIBRE_FFT);
}

// ---- Callbacks ----

namespace {
void Basculer(char* drapeau) {
    *drapeau = *drapeau ? 0 : 1;
    Reconstruire();
}
}  // namespace

void CHANGE_PARAM_EPA() { Basculer(&Config.C.ValiditeVisuParam); }
void CHANGE_FRESNEL_EPA() { Basculer(&Config.C.ValiditeVisuVecteur); }
void CHANGE_SCOPE_EPA() { Basculer(&Config.C.ValiditeVisuScope); }
void CHANGE_FFT_EPA() { Basculer(&Config.C.ValiditeVisuFFT); }

// Choosing a reference also switches the phasor view on, so the choice shows at once even if the
// view was hidden.
void CHANGE_TYPE_FRESNEL_0() {
    Config.C.ValiditeVisuVecteur = 1;
    Config.C.TypeFresnel = 0;
    Reconstruire();
}

void CHANGE_TYPE_FRESNEL_1() {
    Config.C.ValiditeVisuVecteur = 1;
    Config.C.TypeFresnel = 1;
    Reconstruire();
}

void MODIF_CALIBRE_FFT() {
    // Steps the scale between 0, automatic, and 7 without wrapping: 0 - 1 gives -1 and stays at 0,
    // 7 + 1 gives 8 and returns to 7. A stored value far out of range, such as 250, falls back to
    // automatic.
    int c = static_cast<uint8_t>(Config.C.CalibreFFT) + VariableIncDec;
    if (c <= 0 || c > 100) c = 0;
    else if (c >= 8) c = 7;
    Config.C.CalibreFFT = static_cast<char>(c);
    Reconstruire();
}

void CHANGE_FFT_ONOFF_EPA() {
    if (ControleAppuyer == nullptr) return;
    const int e = ControleAppuyer->ValeurMax;
    // The set is edited in a copy and stored back once the change is complete.
    tOn_Off_7381_1 s = Config.OnOffEPA_FFT;
    if (TST_B_ONOFF(s, e)) ENLEVE_ONOFF(&s, e);
    else AJOUT_ONOFF(&s, e);
    Config.OnOffEPA_FFT = s;
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}

namespace {
// Prepares the globals that drive the selection page, then opens it, so every one of them must be
// set before the final call. The set is passed by address, and the return function redraws the
// page and the form.
void OuvrirOnOff(tOn_Off_7381_1* ensemble, char limite) {
    OnOffModif = ensemble;
    NumeroPageVisuOnOff = 0;
    Key_OnOff_VL = 1;
    Key_OnOff_Global = 1;
    Key_OnOff_Ajout = 0;
    Key_OnOff_Page = 0;
    Key_OnOff_Fonc = 0;
    Key_OnOff_Fonc_global = 0;
    Key_OnOff_REC = ContexteGraphique.PageGraphique != cPG_TR ? 1 : 0;
    Key_OnOff_LimiteEntree = limite;
    Fonc_Return = REAFFICHAGE_TOTAL_FORM_GRAPHIQUE;
    APPEL_MODIF_ONOFF();
}
}  // namespace

void MODIF_ONOFF_EPA_SCOPE() { OuvrirOnOff(&Config.OnOffEPA_SCOPE, 0); }
void MODIF_ONOFF_EPA_FFT() { OuvrirOnOff(&Config.OnOffEPA_FFT, 1); }

// ---- Analysis file form ----

void FORM_EPA_FICHIER() {
    FormCourante = &ConfBase.FormScopeEPA;
    This_Form = FORM_EPA_FICHIER;
    // The width of 25 characters must agree with l below, from which the buttons are aligned to
    // the right edge.
    INIT_FORM_GRAPHIQUE(25, 25);
    const int h = H();
    const tFenetreIHMPosition& p = ConfBase.FormScopeEPA;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    const int x = p.X + h, l = 25 * h;
    int y = p.Y + 2 * h;
    char titre[96];
    std::snprintf(titre, sizeof titre, "%s %s", POS_MESS(&M_Fichier), POS_MESS(&M_file_epa));
    ECRIRE_EPA(x, y, titre);
    y += 3 * h;
    const struct {
        const tMessage* texte;
        const tMessage* bouton;
        void (*f)();
    } lignes[3] = {{&M_Enreg_VAlEPA, &M_EnregFileepa, ECR_FILE_EPA},
                   {&M_NouveauFichierEPA, &M_InitOK, NOUVEAU_FICHIER_EPA},
                   {&M_LIRE_FILEEPA, &M_VisualiserValInst, LIRE_FILE_EPA}};
    for (const auto& ligne : lignes) {
        ECRIRE_EPA(x, y + h, POS_MESS(ligne.texte));
        // The button has a fixed width of 130, not a multiple of the character height, and ends
        // one character before the right edge.
        AJOUT_BUTTON_ICONE(p.X + l - 130 - h, y, 130, 3 * h, POS_MESS(ligne.bouton), "", nullptr, ligne.f);
        y += 4 * h;
    }
    if (ImageCairo[cCairo_ZONE_FORME] != nullptr) AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    CHANGE_CAIRO(cCairo_0);
    ContexteIHM.ValiditeControleFenetre = cControleActive;
    AFFICHE_FORM_GLOBAL();
}

void NOUVEAU_FICHIER_EPA() { EFFACE_FILE_EPA(); }

// The log in the built-in text viewer, whose Return comes back to the analysis page.
void LIRE_FILE_EPA() { LIRE_FICHIER_TEXTE(POS_MESS(&M_Vrai_file_epa), MOD_GRAPHE_SCOPE_FT); }

// ---- Page menu: invisible touch zones ----

void MENU_EPA_TEMPS_REEL() {
    ContexteGraphique.ValiditeFFT = 0;
    CALCUL_GEOMETRIE_EPA();
    // The zones go into the table of the page, apart from the controls of the forms.
    Ptr_TAB_CONTROLE = &TAB_CONTROLE_GRAPHIQUE;
    // The inner harmonic window is used once it has a width, otherwise the whole harmonic zone.
    // This zone calls APPEL_FFT_EPA, while the other three open the display form.
    if (Config.C.ValiditeVisuFFT) AJOUT_BUTTON_INVISIBLE(FenFFTInterne.L > 0 ? FenFFTInterne : RectZoneFFTEPA, APPEL_FFT_EPA);
    if (Config.C.ValiditeVisuParam) AJOUT_BUTTON_INVISIBLE(RectParamEPA, FORM_SCOPE_EPA);
    if (Config.C.ValiditeVisuVecteur) AJOUT_BUTTON_INVISIBLE(RectFresnelEPA, FORM_SCOPE_EPA);
    if (Config.C.ValiditeVisuScope) AJOUT_BUTTON_INVISIBLE(FenetreScroll, FORM_SCOPE_EPA);
}
