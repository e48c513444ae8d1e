// End of a paper trace: the end-of-trace feed (started on the main thread, counted down by the
// head tick) and the relative clock of a live trace (5 ms tick).
#include <atomic>

#include "core/config_store.h"
#include "paper/erreur_papier.h"
#include "core/varconf.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/textes.h"
#include "paper/tracer_memoire.h"
#include "remote/services.h"
#include "ui/contexte_ihm.h"
#include "ui/page_principale.h"

uint8_t CptTrace;
uint8_t DureeTrace[3];

void RESET_COMPTEUR() {
    Compteur_Point.store(0, std::memory_order_relaxed);
    Decompte_cm = 0;
    PointMemoire = 0;
}

void AVANCE_PAPIER_FIN_TRACE() {
    SAV_EtatTracer(static_cast<tTracer>(0));
    // A window left open over the trace's page gives way to the main page. Not under remote
    // control: the main page would hand the control back to the front panel and cut the client
    // off before it hears of the end of its trace.
    if (ContexteIHM.Contexte_Touche == cTch_Fenetre && ModeRemote.load(std::memory_order_relaxed) != 1)
        PAGE_PRINCIPALE();
    if ((ErreurPapier & 2) != 0 || DemandeAvanceMoteur.load(std::memory_order_relaxed) != 0 ||
        AvancePapierRapide.load(std::memory_order_relaxed))
        return;
    TypeTracerEnCours.store(0, std::memory_order_release);
    AvancePapierRapide.store(true, std::memory_order_relaxed);
    RESET_COMPTEUR();
    VitMoteur.store(c100mmSec_mot, std::memory_order_relaxed);
    CALCUL_COMPTEUR_TETE();
    INIT_MOTEUR();
}

// Head tick during the end-of-trace feed: 400 ticks at 100 mm/s are 25 mm of paper.
void ARRET_PAPIER_FIN_TRACE() {
    if (Compteur_Point.fetch_add(1, std::memory_order_relaxed) + 1 < 400) return;
    AvancePapierRapide.store(false, std::memory_order_relaxed);
    ARRET_MOTEUR();
    SET_SRQ_ALARM(2);
}

void INC_HORLOGE_RELATIVE() {
    if (Config.VarChrono != 1) return;
    CptTrace = static_cast<uint8_t>(CptTrace >= 199 ? 0 : CptTrace + 1);
    if (CptTrace != 100) return;
    if (++DureeTrace[0] < 60) return;
    DureeTrace[0] = 0;
    if (++DureeTrace[1] < 60) return;
    DureeTrace[1] = 0;
    if (++DureeTrace[2] >= 24) DureeTrace[2] = 0;
}
