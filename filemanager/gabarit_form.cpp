// Go/no-go template editor: the graph page in the template view with its form (colour, the four
// tolerances, the channel, save), the increment and channel-choice callbacks and the save key.
// Main thread.
#include <algorithm>
#include <cstdio>

#include "core/config_store.h"
#include "core/fils.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/couleurs_voie.h"
#include "display/form_graphique.h"
#include "display/graphe_page.h"
#include "display/reticule.h"
#include "display/scroll.h"
#include "display/sortie.h"
#include "display/tabcyc.h"
#include "display/temps_textes.h"
#include "platform/clock.h"
#include "settings/services.h"
#include "storage/fichiers.h"
#include "storage/gabarit.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/menu_couleur.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/texte.h"
#include "ui/zones.h"

namespace {

// A held arrow repeats its step only once it has been held this long: the pointer's polls would
// otherwise repeat it from the second poll on, so that a tap stepped twice (or more while the
// editor redraws).
constexpr int64_t cDelaiRepetition = 500000;   // us

// One signed step at the press, then the repeats of a held press.
void Pas(uint8_t* v) {
    static int64_t debut = 0;   // when the press began (its first step)
    const int64_t maintenant = MonoMicros();
    const bool repetition = ContexteIHM.Auto_Repeat != 0;
    ContexteIHM.Auto_Repeat = 1;
    if (!repetition)
        debut = maintenant;
    else if (maintenant - debut < cDelaiRepetition)
        return;
    *v = static_cast<uint8_t>(*v + VariableIncDec);
    MODIF_GABARIT();
}

void FinCouleurGabarit() {
    ProcFINIHM = nullptr;
    SAUVE_GLOBAL();
    VISU_GABARIT();
}

}  // namespace

void MODIF_GABARIT() {
    CLAMP_PARAMETRES_GABARIT();
    CALCUL_GABARIT();
    if (This_Form == FORM_GABARIT) REAFFICHAGE_TOTAL_FORM_GRAPHIQUE_ET_LCD();
}

void MOD_CHANGE_DX() { Pas(&GabDX); }
void MOD_CHANGE_DY() { Pas(&GabDY); }
void MOD_CHANGE_GABDEBUT() { Pas(&GabDebut); }
void MOD_CHANGE_GABFIN() { Pas(&GabFin); }

void MOD_ENTREE_GABARIT() {
    // The list offers the channels of the block shown (it held whatever list was opened last).
    OnOffModif = &OnOffGraOk;
    ProcFINIHM = M_GAB_VOIE_RETOUR;
    CHOIX_RADIOBUTTON_VOIE(static_cast<uint8_t>(ParamVoieIHM));
}

void M_GAB_VOIE_RETOUR() {
    ProcFINIHM = nullptr;
    const int v = RECUP_RADIOBUTTON_VOIE();
    if (v >= 0 && v < NB_VOIE_ANALOGIQUE) ParamVoieIHM = static_cast<char>(v);
    MODIF_GABARIT();
}

void APPEL_COULEUR_GABARIT() {
    SavCoulIHM = reinterpret_cast<uint32_t*>(&Config.CouleurGabarit);
    ProcFINIHM = FinCouleurGabarit;
    CALCUL_COULEUR_IHM();
}

void SAUVER_FICHIER_GABARIT() {
    Fonc_Annule = nullptr;
    if (!ECRIRE_FICHIER_GABARIT()) {
        // The previous template stays; the box of the file status tells why.
        AFF_ERREUR_FICHIER();
        return;
    }
    char texte[96];
    std::snprintf(texte, sizeof texte, "%s\n%32s", POS_MESS(&M_EcritureFloppyOK), "");
    Fonc_Return = VISU_GABARIT;
    FENETRE_MESSAGE_RETOUR(cFenetreRetour, texte);
}

void VISU_GABARIT() {
    if (ConfBase.AcquisTrans != 0) return;
    Config.ValiditeFFT = 0;
    T_SORTIE();
    {
        tPauseFeed pause;
        ContexteGraphique.PageGraphique = cPG_VISU_GABARIT;
    }
    FORM_GABARIT();
}

void FORM_GABARIT() {
    FormCourante = &ConfBase.FormGabarit;
    This_Form = FORM_GABARIT;
    INIT_FORM_GRAPHIQUE(16, 30);
    const int c = HauteurCarac;
    const tRectangle& f = FenetreGlobal;
    const int x = f.X + c;
    int y = f.Y + 2 * c;
    TEXTE_FORM(x, y + c / 4, POS_MESS(&M_Couleur));
    AJOUT_BUTTON_ICONE(x + 8 * c, y, 3 * c, 2 * c, "", "", &XIconePalette, APPEL_COULEUR_GABARIT);
    CONTROLE_COURANT()->Rect.Couleur = static_cast<uint32_t>(Config.CouleurGabarit);
    struct Champ {
        const tMessage* label;
        uint8_t valeur;
        void (*callback)();
    };
    const Champ champs[4] = {{&M_DX_, GabDX, MOD_CHANGE_DX},
                             {&M_DY_, GabDY, MOD_CHANGE_DY},
                             {&M_DebutGab, GabDebut, MOD_CHANGE_GABDEBUT},
                             {&M_FinGab, GabFin, MOD_CHANGE_GABFIN}};
    for (const Champ& ch : champs) {
        y += 3 * c;
        TEXTE_FORM(x, y + c / 4, POS_MESS(ch.label));
        char t[8];
        std::snprintf(t, sizeof t, "%d", ch.valeur);
        AJOUT_CHOIX_INTEGER_INCDEC(x + 8 * c, y, 3 * c, 2 * c, t, ch.callback);
    }
    y += 3 * c;
    char nom[64];
    CALCUL_NOM_VOIE(nom, static_cast<uint8_t>(ParamVoieIHM));
    char bouton[16];
    std::snprintf(bouton, sizeof bouton, "%-14.14s", nom);
    AJOUT_BUTTON(x, y, 14 * c, 2 * c, bouton, MOD_ENTREE_GABARIT);
    tControle* b = CONTROLE_COURANT();
    b->Rect.Couleur = static_cast<uint32_t>(Config.CoulFondLCD);
    b->Rect.CouleurLigne = static_cast<uint32_t>(Config.CoulReticule);
    b->CouleurTexte = CCOUL(static_cast<uint8_t>(ParamVoieIHM));
    y += 3 * c;
    AJOUT_BUTTON(x, y, 14 * c, 2 * c, POS_MESS(&M_SauveGab), SAUVER_FICHIER_GABARIT);
    AFFICHE_FORM_GLOBAL();
    // The view's chart is smaller than the memory view's and the form runs past it: the whole
    // page under the status line is shown, not only the chart the redraw presented.
    AFFICH_IMAGE_ZONE(0, FinStatusY, cDebToucheMenu, MaxEcranY - FinStatusY);
}
