// Summary window of a recording chosen in the file manager: the channels it holds, its samples
// per channel, its name (and "secure" for a secured file), the "Recover setup" check box and
// the Abort / Confirm buttons. Main thread.
//
// The window is drawn in the form zone, like the file page it opens over, and put on the screen
// from there: drawn in the composed image it would lie under that page, which the presentation
// blends back over it while a form is open on the graph.
#include <cstdio>
#include <cstring>

#include "acquisition/etat_partage.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/ligne_status.h"
#include "display/sortie.h"
#include "storage/enreg_direct.h"
#include "storage/lecture_rec.h"
#include "storage/services.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/rectangle.h"
#include "ui/texte.h"
#include "ui/zones.h"

char LignesRecap[cNbLignesRecap][128];
int NbLignesRecap = 0;

namespace {

void Texte(int x, int y, const char* text) {
    if (NbLignesRecap < cNbLignesRecap)
        std::snprintf(LignesRecap[NbLignesRecap++], sizeof LignesRecap[0], "%.*s",
                      static_cast<int>(sizeof LignesRecap[0] - 1), text != nullptr ? text : "");
    CoulCar = cCoulCentreTxt;
    CoulFond = cCoulFondCentre;
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y);
    ECR_TEXTE(text != nullptr ? text : "");
}

bool SansBoucle = false;   // the check box redraws without saving the context again

}  // namespace

void AFF_RECAPITUL_FICHIER() {
    if (!SansBoucle) {
        SavContexteIHM = ContexteIHM;
        ContexteIHM.Contexte_Touche = cFenetreUnique;
    }
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    NbLignesRecap = 0;
    tRectangle r;
    INIT_RECTANGLE_IHM_MESSAGE(&r);
    r.X = static_cast<short>(MaxEcranX / 4 + 18);
    r.Y = static_cast<short>(FinStatusY + 4 * HauteurCarac);
    r.H = static_cast<short>(17 * HauteurCarac);
    r.L = static_cast<short>(cDebToucheMenu - 39 - r.X);
    r.Couleur = cCoulFondCentre;
    AFF_RECTANGLE(r);

    const int x = r.X + HauteurCarac / 2;
    int y = r.Y + HauteurCarac / 2;
    if (SavVersionFloppy != 'E') {
        Texte(x, y, POS_MESS(&M_VoiesSauvees));
        y += HauteurCarac;
        CurseurX = static_cast<short>(x);
        CurseurY = static_cast<short>(y);
        int xf = x, yf = y;
        AFFICH_VOIE_ONOFF_MEM(OnOffFichier, 6, OnOffFichier.VarVoieSup != 0 ? 1 : 0, &xf, &yf,
                              8 * HauteurCarac);
        y = yf + HauteurCarac;
        const int64_t n = Nb_Voie_Enreg > 0 ? Nb_Voie_Enreg : 1;
        char ligne[96];
        std::snprintf(ligne, sizeof ligne, "%lld%s", static_cast<long long>(LongFichierSansEntete / n),
                      POS_MESS(&M_Nb_Mots));
        Texte(x, y, ligne);
        y += HauteurCarac;
    }
    const char* nom = std::strrchr(NomFichierCourantAvecDrive, '/');
    nom = nom != nullptr ? nom + 1 : NomFichierCourantAvecDrive;
    char ligne[320];
    std::snprintf(ligne, sizeof ligne, "%.60s %.255s", POS_MESS(&M_FichierRecap), nom);
    Texte(x, y, ligne);
    y += HauteurCarac;
    if (FichierCrypte == 1) {
        std::snprintf(ligne, sizeof ligne, "%s %s", POS_MESS(&M_FichierRecap), POS_MESS(&M_Securise));
        Texte(x, y, ligne);
    }
    BlocCourant = SavBloc;

    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    AJOUT_CHECKBOX(x, r.Y + r.H - 4 * HauteurCarac, &ConfBase.RecupSetupRec, 1, nullptr,
                   POS_MESS(&M_RecupConfig), RECUP_SETUPFILE);
    const int lb = 8 * HauteurCarac;
    const int hb = 2 * HauteurCarac;
    const int yb = r.Y + r.H - hb - HauteurCarac / 2;
    AJOUT_BUTTON(r.X + HauteurCarac, yb, lb, hb, POS_MESS(&M_Abandon), T_SORTIE);
    AJOUT_BUTTON(r.X + r.L - HauteurCarac - lb, yb, lb, hb, POS_MESS(&M_Confirmer), LANCER_RECUP_MEM_EXTERNE);
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    ContexteIHM.ValiditeControleFenetre = cControleActive;
    COPY_ZONE_GRAPHIQUE(r, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
}

void RECUP_SETUPFILE() {
    ConfBase.RecupSetupRec = ConfBase.RecupSetupRec == 1 ? 0 : 1;
    SavRecupSetupRec = ConfBase.RecupSetupRec;
    SansBoucle = true;
    AFF_RECAPITUL_FICHIER();
    SansBoucle = false;
}
