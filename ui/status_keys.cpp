// The screen's keys of the status file: page and key context, open lists, message and warning
// texts, what is being typed, and the controls a scenario presses by their text. Main thread.
#include "ui/status_keys.h"

#include <cstring>
#include <string>

#include "display/form_graphique.h"
#include "remote/var_itf.h"
#include "filemanager/liste_fichiers.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/deroule.h"
#include "ui/fenetres.h"
#include "ui/liste_radio.h"
#include "ui/message_text.h"
#include "ui/pave_num.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

namespace {

// The pages, windows and forms whose controls are listed (ctl= lines): the channel window, the
// logic, channel-list and external-channel pages, the record set-up, the main page, the
// configuration page and its windows, the file manager, the paper page, the analysis, CAN/LIN,
// SENT/PWM and script pages, the open form or the open message box.
bool CONTROLES_LISTES() {
    const auto page = ContexteIHM.TypeIHM;
    return page == cIHMEntree_New || page == cIHMEntLogique || page == cIHMEntGlobal || page == cIHM_VoieExterne ||
           page == cIHMDeclench || page == cIHMMode || page == cIHMMenu || page == cIHMGestionFichier ||
           page == cIHMPapier || page == cIHM_Config_EPA || page == cIHMEPA_Ent ||
           (page >= cIHM_CANAFF && page <= cIHM_LIN_CONF) || page == cIHM_MENU_DATE ||
           page == cIHM_FenetreOption1 || page == cIHM_SENTPWM || page == cIHMScript || page == cIHM_Script_Radio ||
           ContexteIHM.Contexte_Touche == cFenetreUnique || (ValiditeFenetreGlobal == 1 && This_Form != nullptr) ||
           LISTE_FICHIERS_AFFICHEE();
}

}  // namespace

void STATUS_CLES_IHM(tTexteStatus& t) {
    ATTENDRE_PUTS_X11();
    AJOUT_STATUS(t, "contexte_touche=%d\ntype_ihm=%d\nhauteur_carac=%d\nfin_status_y=%d\n",
                 static_cast<int>(ContexteIHM.Contexte_Touche), static_cast<int>(ContexteIHM.TypeIHM),
                 static_cast<int>(HauteurCarac), static_cast<int>(FinStatusY));
    // The open choice list, for screen tests to press an item by its position.
    if (NombreDeColonneRadio > 0)
        AJOUT_STATUS(t, "liste_radio=%d,%d,%d,%d,%d,%d,%d,%d\n", NombreDeColonneRadio, NombreRadioHauteur,
                     HautPoliceRadio, NombreRadio, RadioRectInterne.X, RadioRectInterne.Y, RadioRectInterne.L,
                     RadioRectInterne.H);
    if (ContexteIHM.ControleDerouleVER != 0)
        AJOUT_STATUS(t, "deroule_ver=%d,%d,%d,%d\n", RectDerouleVERPLUS.X, RectDerouleVERPLUS.Y, RectDerouleVERPLUS.L,
                     RectDerouleVERPLUS.H);
    std::string m = DERNIER_MESSAGE_RETOUR();
    if (m.size() > 200) m.resize(200);
    for (size_t p = m.find('\n'); p != std::string::npos; p = m.find('\n', p + 3)) m.replace(p, 1, " | ");
    AJOUT_STATUS(t, "message=%s\n", m.c_str());
    AJOUT_STATUS(t, "warning=%s\n", ModeAide != 0 && TabAide != nullptr ? POS_MESS_C(TabAide->Message, 0) : "");
    // The name typed one key at a time on the name keyboard.
    if (ContexteIHM.Contexte_Touche == cToucheNom) {
        const int n = LongBufferNom > 0 && LongBufferNom < static_cast<int>(sizeof BufferNom) ? LongBufferNom : 0;
        AJOUT_STATUS(t, "nom=%d,[%.*s]\n", static_cast<int>(CurseurNom), n, BufferNom);
    }
    if (ContexteIHM.TypeIHM == cIHMDeclench || ContexteIHM.TypeIHM == cIHMEntree_New ||
        (ContexteIHM.TypeIHM == cIHMGraphique && ValiditeFenetreGlobal != 0))
        AJOUT_STATUS(t, "resul_num=[%.*s]\n", static_cast<int>(strnlen(M_Resul_Num, cTailleResulNum)), M_Resul_Num);
    // The controls, for scenarios that press one by its text, then the checked ones, for
    // scenarios to wait until a press has set a box or a row.
    if (CONTROLES_LISTES()) {
        int coches = 0;
        for (int i = 0; i < TAB_CONTROLE.CompteurControle && i < cNbControleMax; ++i) {
            tControle& c = TAB_CONTROLE.Controle[i];
            if ((c.type == cControleCheckBox || c.type == cControleRadio) && ETAT_CHECKBOX(&c) != 0) coches += i + 1;
            AJOUT_STATUS(t, "ctl=%d,%d,%d,%d,%d,%s\n", c.type, c.Rect.X, c.Rect.Y, c.Rect.L, c.Rect.H,
                         c.Message1[0] != 0 ? c.Message1 : c.Message2);
        }
        AJOUT_STATUS(t, "coches=%d\n", coches);
    }
    for (int i = 0; i < TAB_CONTROLE_MENU.CompteurControle && i < cNbControleMax; ++i) {
        const tRectangle& r = TAB_CONTROLE_MENU.Controle[i].Rect;
        AJOUT_STATUS(t, "menu=%d,%d,%d,%d\n", r.X, r.Y, r.L, r.H);
    }
    if (ContexteIHM.ValiditeClavier == 1) {
        const int n = LongBufferNom < 0 ? 0 : LongBufferNom > 255 ? 255 : LongBufferNom;
        AJOUT_STATUS(t, "saisie=%d,%.*s\n", static_cast<int>(CurseurNom), n, BufferNom);
    }
}
