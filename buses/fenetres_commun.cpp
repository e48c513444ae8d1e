// What the CAN/LIN windows share: the area they fill, pop-up placement, page opening, the
// drawing frame around a control table, and the small message windows. Main loop thread.
#include "buses/fenetres_can.h"

#include <string>

#include "ui/souris.h"
#include "display/graphe_page.h"
#include "display/ligne_status.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/page_reset.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

namespace {

// Windows here are drawn on the cCairo_ZONE_FORME surface and then copied to cCairo_0.
// CAN_DEBUT_DESSIN resets the shared TAB_CONTROLE and selects the surface, the caller adds its
// texts and buttons, and CAN_FIN_DESSIN draws the controls, copies one rectangle and selects
// cCairo_0 again. Both message windows follow that order and leave their rectangle in
// FenetreGlobal. Without the surface nothing is drawn, but their buttons are still registered.
tRectangle Rect(int x, int y, int l, int h) {
    return tRectangle{static_cast<short>(x), static_cast<short>(y), static_cast<short>(l), static_cast<short>(h),
                      static_cast<short>(HauteurCarac / 3), COULEUR_FOND_FENETRE_AVEC_BANDEAU(),
                      COULEUR_TEXTE_FENETRE_RADIO()};
}

}  // namespace

tRectangle CAN_ZONE_DROITE() {
    // With a 1280-pixel screen x is 315 and the width 965, so the zone ends exactly at the right
    // edge.
    const int x = MaxEcranX / 4 - 5;
    return Rect(x, FinStatusY, MaxEcranX - x, MaxEcranY - FinStatusY);
}

tRectangle CAN_PLACER_POPUP(int x, int y, int l, int h) {
    // The pop-up flips to the other side of the point instead of being clipped: x = 1000 and l =
    // 200 on a 1100-pixel screen give x = 800.
    if (x + l >= MaxEcranX) x -= l;
    if (y + h >= MaxEcranY) y -= h;
    return Rect(x, y, l, h);
}

void CAN_DEBUT_PAGE(int typeIHM) {
    RESET_IHM();
    REMISE_A_ZERO_PAGE();
    ContexteIHM.TypeIHM = static_cast<tTypeIHM>(typeIHM);
    ContexteIHM.ValiditePhoto = 1;
    ContexteIHM.ValiditeControleFenetre = cControleActive;
    INIT_RECTANGLE_STATUS(0);
}

bool CAN_DEBUT_DESSIN() {
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    // The table is reset before the surface test, so callers can add buttons even when this
    // returns false.
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    if (ImageCairo[cCairo_ZONE_FORME] == nullptr) return false;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    return true;
}

void CAN_FIN_DESSIN(const tRectangle& rect) {
    if (ImageCairo[cCairo_ZONE_FORME] == nullptr) return;
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    COPY_ZONE_GRAPHIQUE(rect, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
}

void CAN_TEXTE(int x, int y, const char* texte, bool grise) {
    if (ImageCairo[cCairo_ZONE_FORME] == nullptr) return;
    CoulCar = grise ? LIGHTGRAY : COULEUR_TEXTE_FENETRE_RADIO();
    TexteSansFond = 1;
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y);
    ECR_TEXTE(texte);
    // TexteSansFond is shared by all text output, so it goes back to 0; the colour and cursor stay
    // as set here.
    TexteSansFond = 0;
}

void CAN_MESSAGE_POINT(const char* texte, void (*retour)()) {
    const int H = HauteurCarac;
    ContexteIHM.TypeIHM = cIHM_CAN;
    ContexteIHM.ValiditePhoto = 1;
    ContexteIHM.ValiditeControleFenetre = cControleActive;
    const bool ecran = CAN_DEBUT_DESSIN();
    // The text can only be measured once CAN_DEBUT_DESSIN has selected the font. The margin is one
    // H on each side: a 100-pixel text with H = 20 gives a 140 by 60 window.
    const int l = (ecran ? LongMessX(texte) : 0) + 2 * H;
    FenetreGlobal = CAN_PLACER_POPUP(PositionSourisX, PositionSourisY, l, 3 * H);
    if (ecran) {
        AFF_RECTANGLE(FenetreGlobal, FenetreGlobal.Rondeur);
        CAN_TEXTE(FenetreGlobal.X + H, FenetreGlobal.Y + H, texte);
    }
    AJOUT_BUTTON_INVISIBLE(FenetreGlobal, nullptr);
    AJOUT_BUTTON_INVISIBLE(CAN_ZONE_DROITE(), retour);
    CAN_FIN_DESSIN(CAN_ZONE_DROITE());
    Blocage_Fenetre_Cyclique = 1;
}

void CAN_MESSAGE_CADRE(tRectangle rect, int bande, const char* titre, const char* ligne, void (*retour)()) {
    const int H = HauteurCarac;
    const bool ecran = CAN_DEBUT_DESSIN();
    FenetreGlobal = rect;
    std::string message = titre ? titre : "";
    // The line break is added only between two non-empty parts; a null title leaves the line
    // alone.
    if (ligne) message += (message.empty() ? "" : "\n") + std::string(ligne);
    NOTER_MESSAGE_RETOUR(message.c_str());
    if (ecran) {
        FENETRE_AVEC_BANDEAU(FenetreGlobal, bande);
        if (titre) CAN_TEXTE(rect.X + H, rect.Y + H / 4, titre);
        if (ligne) CAN_TEXTE(rect.X + H, rect.Y + (bande + 1) * H, ligne);
    }
    AJOUT_BUTTON_INVISIBLE(CAN_ZONE_DROITE(), retour);
    CAN_FIN_DESSIN(CAN_ZONE_DROITE());
    Blocage_Fenetre_Cyclique = 1;
}
