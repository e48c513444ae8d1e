// Page resets run before a page draws itself: the UI context reset (RESET_IHM), the memory-view
// state reset (RAZ_MEM, RAZ_MALLOC) and the page reset of the record key and the set-up pages
// (RAZ_PAGE, REMISE_A_ZERO_PAGE, RAZ_PAGE_ONOFF), and the page title of the status band
// (AFF_TEXT_MENU). Main thread.
#include "acquisition/flux_rapide.h"
#include "acquisition/oscillo.h"
#include "ui/page_reset.h"

#include <cstdlib>

#include "customer/services.h"
#include "storage/enreg_direct.h"
#include "ui/couleurs.h"
#include "ui/texte.h"

#include "core/startup_vars.h"
#include "core/varconf.h"
#include "display/ligne_status.h"
#include "display/reticule.h"
#include "platform/calllog.h"
#include "scripting/services.h"
#include "storage/services.h"
#include "ui/boites.h"
#include "ui/clavier.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/liste_radio.h"
#include "ui/menu_base.h"
#include "ui/menu_config.h"
#include "ui/menu_fi.h"
#include "ui/message_text.h"
#include "ui/touche.h"
#include "ui/zones.h"

char TypeVisuGabarit = 0;
char CopierFichier = 0;
char Appel_Annot_Mem = 0;
char USB1_Obligatoire = 0;

namespace {

// Page state shared by RAZ_PAGE and REMISE_A_ZERO_PAGE; tables says whether the control tables,
// the open form, the USB switch and the status line are reset too.
void RazPage(bool tables) {
    PageConfigOuverte = 0;
    RAZ_MEM();
    if (tables) {
        INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
        INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE_GRAPHIQUE);
        INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE_MENU);
        INIT_CONTROLE_IHM_BASE(&TAB_CLAVIER_CONTROLE);
        Ptr_TAB_CONTROLE = &TAB_CONTROLE;
        FenetreGlobal = {};
        ValiditeFenetreGlobal = 0;
        POSITION_SANS_USB2();
    }
    ConfRetic = &Config.ReticEcran;
    USB1_Obligatoire = 0;
    // A window of the classic menu keeps its page kind and key context.
    const bool menuClassique =
        ContexteIHM.Contexte_Touche == cValidite_Ihm && ContexteIHM.TypeIHM != cIHMGraphique;
    if (!menuClassique) {
        ContexteIHM.TypeIHM = cIHMRien;
        if (tables) AFF_STATUS();
        for (unsigned char& t : Tab_Touche_Men) t = 255;
        OldToucheFi_Valid = 255;
        ContexteIHM.Contexte_Touche = cValidite_Ihm;
    }
    if (!tables) RESET_MENU_TOTAL();
}

}  // namespace

void RESET_IHM() {
    VKR_PROBE("RESET_IHM");   // noted for the checks of the page openings
    // The keyboard first: it puts back the screen area it covered while its flag is still set.
    EFFACER_CLAVIER();
    ContexteIHM = {};
    PageConfigOuverte = 0;
    RectAide.X = 0;
    FenetreInterne = 0;
    PageRelease = 0;
    AppelScrolling = nullptr;
    ValiditeFenetreGlobal = 0;
    Valid_Option_Math = 0;
    DEMARRAGE_FFT(0);
    RAZ_MALLOC();
    const tRectangle ecran = {0, 0, MaxEcranX, MaxEcranY, 0, 0, 0};
    PEINDRE_ZONE_ECRAN(ecran, cCairo_ZONE_FORME, 0);
    PEINDRE_ZONE_ECRAN(ecran, cCairo_ZONE_TEXTE, 0);
    if (ContexteIHM.ControleRadio != cControleListe) {
        std::free(Mess_Radio);
        Mess_Radio = nullptr;
    }
    EFFACER_ECRAN_AIDE();
    RESET_MENU_TOTAL();
}

void RAZ_MEM() {
    RAZ_MALLOC();
    // Oscilloscope mode stops with the page, unless a file save still reads its data.
    if (SauvegardeFloppyEnCours.load(std::memory_order_relaxed) == 0) ARRET_SCOPE();
    TypeVisuGabarit = 0;
    CopierFichier = 0;
    ModeAide = 0;
    TabMessage = nullptr;
    Appel_Annot_Mem = 0;
}

// The file manager's recording-name table (its release is safe when already free).
void RAZ_MALLOC() { FREE_TABNOMFICHIER(); }

void RAZ_PAGE() { RazPage(true); }

void REMISE_A_ZERO_PAGE() { RazPage(false); }

void RAZ_PAGE_ONOFF() {
    REMISE_A_ZERO_PAGE();
    if (ImageCairo[cCairo_ZONE_GRAPHIQUE] == nullptr) return;
    PEINDRE_ZONE_ECRAN(FenetreTotal, cCairo_ZONE_GRAPHIQUE, 0x7F7F7F);
    AFF_ZONE_LCD(FenetreTotal);
}

int LongToolBar() { return cDebToucheMenu - RectMenuBase.X; }

int X_TEXT_MENU(int largeur) {
    return MaxEcranX / 4 + 6 + (cDebToucheMenu - LongToolBar() - MaxEcranX / 4 - largeur) / 2;
}

void AFF_TEXT_MENU(const tMessage* message) {
    AffBorneDiri = 0;
    if (message == nullptr || ImageCairo[cCairo_ZONE_GRAPHIQUE] == nullptr) return;
    const char sansFond = TexteSansFond;
    CHANGE_POLICE(cPoliceBarreGraphe);
    TexteSansFond = 1;
    CoulCar = cCoulMessageEntree;
    CoulFond = cCoulMessageEntreeFond;
    const char* texte = POS_MESS(message);
    const int largeur = RECHERCHE_LONG(message, 1, 1);
    CurseurX = static_cast<short>(X_TEXT_MENU(largeur));
    CurseurY = static_cast<short>(HautTouche - CoteHaute - HauteurCarac / 2 + (3 * HauteurCarac + 2) / 2);
    ECR_TEXTE(texte);
    TexteSansFond = sansFond;
    CHANGE_POLICE(cPoliceNormale);
}
