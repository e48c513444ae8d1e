// Exit path of the pop-ups over a channel (input kind, filter, keypads): the Ohm unit of a
// resistance thermometer becomes a unit-change function, the channel is recomputed and saved,
// the pop-up's area restored and the page that was open rebuilt. Main thread.
#include "core/config_store.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "display/form_graphique.h"
#include "display/graphe_page.h"
#include "settings/entree.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/form_alarme.h"

int changeohm = 0;

namespace {

bool Thermometre(char type) {
    return type == cPT100 || type == cPT1000 || type == cPT200 || type == cPT500;
}

}  // namespace

void SORTIE_CHANGE_VALEUR_ENTREE() {
    const int c = static_cast<uint8_t>(Entree_Courante);
    if (changeohm == 1 && VOIE_ANALOGIQUE(c)) {
        if (Thermometre(Config.TypeEntree[c]) && Config.TypeTemperature[c] == 3) {
            Config.TypeFonction[c] = cChangUnit;
            Config.CoeffFoncA[c] = 1;
            Config.CoeffFoncB[c] = 0;
            Config.CoeffFoncC[c] = 0;
            Config.CoeffFoncD[c] = 1;
            ECRIRE_CHAMP_TEXTE(Config.UnitFonc[c], sizeof Config.UnitFonc[c], "ohm");
        } else {
            Config.TypeFonction[c] = cSansFonction;
        }
    }
    changeohm = 0;
    MODIF_ENTREE();
    SAUVE_GLOBAL();
    RECUP_ECRAN_AIDE();
    Blocage_Fenetre_Cyclique = 0;
    switch (ContexteIHM.TypeIHM) {
    case cIHMEntGlobal:
        RECUP_ECRAN_AIDE();
        APPEL_LIST(1);
        break;
    case cIHMEntree_New:
        FENETRE_ENTREE();
        break;
    case cIHMMenu:   // the alarm page
        AFFICH_APPEL_ALARME();
        break;
    case cIHMDeclench:
        RE_APPEL_DECLENCHEUR();
        break;
    case cIHMGraphique:
        // The form that opened the pop-up, else the graph page itself.
        if (This_Form != nullptr) REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
        else T_GRAPHIQUE_IHM();
        break;
    default:
        break;
    }
}
