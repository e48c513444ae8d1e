// CAN/LIN warning windows (a CSV recording or an analogue acquisition refuses the key) and the
// progress windows of the CAN/LIN FPGA flash update. Drawn in the form zone and put on the
// window at once. Main loop thread.
#include "buses/canlin.h"
#include "display/graphe_page.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_principale.h"
#include "ui/page_reset.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

namespace {

// 13.5 x 4 character heights, centred on the right three quarters of the screen and vertically,
// one soft-key height low; touching the right three quarters returns to the main page.
void FenetreAvertissement(const tMessage* texte) {
    const int H = HauteurCarac;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    const int L = 27 * H / 2;
    const int haut = 4 * H;
    const int gauche = MaxEcranX / 4 - 5;
    const int x = gauche + (MaxEcranX - gauche) / 2 - L / 2;
    const int y = MaxEcranY / 2 - haut / 2 + HautTouche;
    FenetreGlobal = {static_cast<short>(x), static_cast<short>(y), static_cast<short>(L), static_cast<short>(haut),
                     static_cast<short>(H / 3), COULEUR_FOND_FENETRE_AVEC_BANDEAU(), COULEUR_TEXTE_FENETRE_RADIO()};
    FENETRE_AVEC_BANDEAU(FenetreGlobal, 1);
    CoulCar = cCoulTextMessage;
    TexteSansFond = 1;
    const char* t = POS_MESS(texte);
    CurseurX = static_cast<short>(x + L / 2 - LongMessX(t) / 2);
    CurseurY = static_cast<short>(y + 3 * H / 2);
    ECR_TEXTE(t);
    TexteSansFond = 0;
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    ContexteIHM.ValiditeControleFenetre = cControleActive;
    AJOUT_BUTTON_INVISIBLE(gauche, FinStatusY, MaxEcranX - gauche, MaxEcranY - FinStatusY, PAGE_PRINCIPALE);
    Blocage_Fenetre_Cyclique = 1;
    AFFICHER_FENETRE_BANDEAU();
}

// The flash windows: 18 character heights wide, a third of the way into the area right of the
// soft keys and a third of the way down below the status line.
tRectangle CadreFlash(int lignes) {
    const int H = HauteurCarac;
    const int x = MaxEcranX / 4 - 5 + (3 * MaxEcranX / 4 + 5) / 3;
    const int y = FinStatusY + (MaxEcranY - FinStatusY) / 3;
    return {static_cast<short>(x), static_cast<short>(y), static_cast<short>(18 * H), static_cast<short>(lignes * H),
            static_cast<short>(H / 3), COULEUR_FOND_FENETRE_AVEC_BANDEAU(), COULEUR_TEXTE_FENETRE_RADIO()};
}

void DebutFlash() {
    ContexteIHM.TypeIHM = static_cast<tTypeIHM>(38);
    RESET_IHM();
    REMISE_A_ZERO_PAGE();
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
}

}  // namespace

void T_FENETRE_CANLIN_WARNINGCSVCANENCOUR() { FenetreAvertissement(&M_ACQUICSVCANENCOUR); }

void T_FENETRE_CANLIN_WARNINGACQUIANALOG() { FenetreAvertissement(&M_ACQUIANALOGENCOUR); }

void T_FENETRE_BARREPROGRESSION_RELEASECAN(int eraseDone, int eraseTotal, int eraseStep, int blockDone,
                                           int blockTotal, int blockStep) {
    const int H = HauteurCarac;
    DebutFlash();
    FenetreGlobal = CadreFlash(6);
    FENETRE_AVEC_BANDEAU(FenetreGlobal, 1);
    CoulCar = cCoulTextMessage;
    TexteSansFond = 1;
    const char* t = POS_MESS(&M_UPDATEFPGACANENCOUR);
    CurseurX = static_cast<short>(FenetreGlobal.X + FenetreGlobal.L / 2 - LongMessX(t) / 2);
    CurseurY = static_cast<short>(FenetreGlobal.Y + H);
    ECR_TEXTE(t);
    TexteSansFond = 0;
    const double fait = static_cast<double>(eraseStep) * eraseDone + static_cast<double>(blockStep) * blockDone;
    const double total = static_cast<double>(blockStep) * blockTotal + static_cast<double>(eraseStep) * eraseTotal;
    const double fraction = total > 0 ? fait / total : 0;
    const int longueur = static_cast<int>(16.0 * H * fraction);
    if (longueur > 0) {
        CoulCar = LIGHTGREEN;
        bar(FenetreGlobal.X + H, FenetreGlobal.Y + 3 * H, FenetreGlobal.X + H + longueur - 1,
            FenetreGlobal.Y + 5 * H - 1);
    }
    AFFICHER_FENETRE_BANDEAU();
}

void T_FENETRE_BARREPROGRESSION_RELEASECAN_FINI() {
    const int H = HauteurCarac;
    DebutFlash();
    FenetreGlobal = CadreFlash(3);
    FENETRE_AVEC_BANDEAU(FenetreGlobal, 1);
    CoulCar = cCoulTextMessage;
    TexteSansFond = 1;
    CurseurX = static_cast<short>(FenetreGlobal.X + 2 * H);
    CurseurY = static_cast<short>(FenetreGlobal.Y + H);
    ECR_TEXTE(POS_MESS(&M_UPDATEFPGACANFINI));
    TexteSansFond = 0;
    AFFICHER_FENETRE_BANDEAU();
}
