// Status line of the analysis while no acquisition runs (network kind, recorder state, range
// overflow and synchronisation texts) and the synchronisation test of the file status line.
// Main thread; DepassementCAN and Prob_Freq are written by the acquisition thread.
#include <cstdio>
#include <cstring>

#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/ligne_status.h"
#include "display/scroll.h"
#include "power/epa_calcul.h"
#include "ui/contexte_graphique.h"
#include "power/epa_ecrans.h"
#include "power/services.h"
#include "power/services_sup.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Only the networks analysed count: a flag left by a network that is no longer analysed is stale.
bool ErreurSynchroReseau() {
    const int n = NombreDeReseau < 0 ? 0 : (NombreDeReseau >= NB_RESEAU_EPA ? NB_RESEAU_EPA - 1 : NombreDeReseau);
    for (int r = 0; r <= n; ++r)
        if (__atomic_load_n(&Prob_Freq[r], __ATOMIC_RELAXED) == 1) return true;
    return false;
}

void CALCUL_STATUS_EPA(char* premier, char* second, size_t taille) {
    const int phase = Config.C.NbPhase >= 0 && Config.C.NbPhase <= 2 ? Config.C.NbPhase : 0;
    std::snprintf(premier, taille, "%s", POS_MESS_C(&M_PhaseEPA, phase));
    size_t l = std::strlen(premier);
    if (phase == 2) {
        const char* sorte = SimulPince == 1 ? POS_MESS(&M_AARON) : POS_MESS_C(&M_Et_Tri, Config.C.Et_Tri != 0 ? 1 : 0);
        std::snprintf(premier + l, taille - l, " %s", sorte);
        l = std::strlen(premier);
    }
    std::snprintf(premier + l, taille - l, " %s%s", POS_MESS(&M_Acquisition), POS_MESS_C(&M_Status_Trace, 0));
    second[0] = '\0';
    // The overflow flag is taken, so each overflow shows once.
    if (DepassementCAN.exchange(0, std::memory_order_relaxed) == 1)
        std::snprintf(second, taille, "%s", POS_MESS(&M_ProbEPA));
    else if (ErreurSynchroReseau())
        std::snprintf(second, taille, "%s", POS_MESS(&M_ERR_FREQ));
}

void AFF_STATUS_EPA() {
    if (ConfBase.AcquisTrans != cAcquisTransArret) return;
    if (ContexteIHM.TypeIHM == cIHMGraphique && ContexteGraphique.TypeGraphe != cGrapheNormal) return;
    CALCUL_STATUS_EPA(MessageStatus[0], MessageStatus[1], cLongLigneStatus);
    if (ImageCairo[cCairo_ZONE_VECTEUR] == nullptr) return;
    const int x = RectStatus.X + HautTouche;
    ECR_TEXTE_STATUS(x, RectStatus.Y, MessageStatus[0]);
    if (MessageStatus[1][0] != '\0') {
        const uint32_t car = CoulCar, fond = CoulFond;
        const char sans = TexteSansFond;
        CoulCar = RED;
        CoulFond = BLACK;
        TexteSansFond = 0;
        ECR_TEXTE_STATUS(x, RectStatus.Y + HauteurCarac, MessageStatus[1]);
        CoulCar = car;
        CoulFond = fond;
        TexteSansFond = sans;
    }
}
