// The VNC/FTP access window: the password switch and the password editor. Main thread.
#include "core/option_vars.h"
#include "platform/sysio.h"
#include "remote/fenetre_reseau_commun.h"
#include "remote/reseau.h"
#include "remote/services.h"
#include "ui/clavier.h"
#include "ui/controles.h"
#include "ui/fenetre_options.h"
#include "ui/garde_acquis.h"
#include "ui/icones.h"
#include "ui/menu_config.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"


void APPEL_VNC() {
    if (TEST_ACQUIS(APPEL_FENETRE_OPTION)) return;
    struct stat st;
    ValiditePasswordVNC = sys_stat("/root/vnc", &st) == 0 ? 1 : 0;
    const int H = HauteurCarac;
    const tRectangle& f = OUVRIR_FENETRE_RESEAU(25, 25, "VNC / FTP ");
    INIT_PNG(&XIconeVNC);
    INIT_PNG(&XIconeFTP);
    AFFICH_ICONE(f.Couleur, &XIconeVNC, f.X + H, f.Y + 2 * H);
    AFFICH_ICONE(f.Couleur, &XIconeFTP, f.X + f.L / 2, f.Y + 2 * H);
    const int y = f.Y + 10 * H;
    AJOUT_CHECKBOX(f.X + H, y, &ValiditePasswordVNC, 1, nullptr, POS_MESS(&M_ValiditePassword),
                   MODIF_ValiditePasswordVNC);
    if (ValiditePasswordVNC == 1) {
        TEXTE_FENETRE_RESEAU(f.X + H, y + 3 * H + H / 4, POS_MESS(&M_PasswordSamba));
        AJOUT_BUTTON(f.X + f.L - 7 * H, y + 3 * H, 5 * H, 3 * H / 2, POS_MESS(&M_Appel), APPEL_PASSWORD_VNC);
    }
    FINIR_FENETRE_RESEAU(T_MENU_NEW, T_MENU_NEW);
}

void APPEL_PASSWORD_VNC() { EDITEUR_TEXTE("", 10, VALIDER_PASSWORD_VNC, RETOUR_VNC); }

void RETOUR_VNC() {
    EFFACER_CLAVIER();
    T_MENU_NEW();
    APPEL_VNC();
}
