// Power-loss resume (step 20 of the start-up, main thread), the orderly end and the sample
// block allocation.
#include <cstdio>
#include <cstring>

#include "acquisition/etat_partage.h"
#include "acquisition/lancement.h"
#include "acquisition/temps_reel.h"
#include "core/config_store.h"
#include "app/demarrage.h"
#include "core/pages.h"
#include "core/reglages_utilisateur.h"
#include "core/startup_vars.h"
#include "app/status_file.h"
#include "app/threads.h"
#include "core/type.h"
#include "core/variable.h"
#include "paper/services.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "remote/services.h"
#include "storage/services.h"
#include "ui/page_reset.h"

// Decides what to resume after a power cut and carries it out. DECISION_REPRISE works only on its
// arguments and takes the first case that fits: reset, paper trace, nothing to resume, too little
// space, acquisition. REPRISE_COUPURE_SECTEUR feeds it the shared state, makes the calls it asks
// for, and decides again after T_TRACER because the acquisition state may have changed. The
// remaining functions end the run in order and allocate the sample ring.
tReprise DECISION_REPRISE(bool resetUsed, int trace, char modeAcqui, int acquis, int64_t space,
                          int after, int32_t vitessePrinc, unsigned int finPageGarde) {
    tReprise r = {cRepriseRien, false, false, false, vitessePrinc, finPageGarde};
    if (resetUsed) {
        r.Resultat = cRepriseReset;
        return r;
    }
    if (trace != 0 && modeAcqui == 0) {
        r.Resultat = cRepriseTrace;
        r.RazPage = r.Tracer = true;
        if (r.VitessePrinc > c50mmSec_mot) r.VitessePrinc = c50mmSec_mot;
        r.FinPageGarde = 0;
        return r;
    }
    if (acquis == cAcquisTransArret) return r;
    // The limit itself counts as too little: 1000 stops the resume, 1001 lets it go on.
    if (space <= 1000) {
        r.Resultat = cReprisePlace;
        return r;
    }
    r.Resultat = cRepriseAcquisition;
    r.RazPage = r.Tracer = true;
    // True when the cut came after the trigger and the restarted acquisition is not back in that
    // state, so the trigger has to be forced.
    r.Forcer = acquis == cAcqTransApresDecl && after != cAcqTransApresDecl;
    r.FinPageGarde = 0;
    return r;
}

const char* NOM_REPRISE(tResultatReprise r) {
    switch (r) {
        case cRepriseTrace: return "trace";
        case cRepriseAcquisition: return "acquisition";
        case cReprisePlace: return "no_space";
        case cRepriseReset: return "reset";
        default: return "none";
    }
}

tReprise REPRISE_COUPURE_SECTEUR(int trace, int acquis) {
    const bool reset = OnDemandeLeReset != 0;
    // The free space is measured only when the acquisition branch asks for it.
    int64_t espace = 0;
    // Repeats the order of cases in DECISION_REPRISE and must change with it: if the acquisition
    // branch were reached without this measurement, the 0 would be read as no space.
    if (!reset && !(trace != 0 && Config.ModeAcqui == 0) && acquis != cAcquisTransArret)
        espace = ESPACE_LIBRE(Config.AppelDriveRECTempsReel);
    // acquis is passed as the later state too, so Forcer is false in this first decision. Only the
    // second one, made with the state read after T_TRACER, can set it.
    tReprise r = DECISION_REPRISE(reset, trace, Config.ModeAcqui, acquis, espace, acquis,
                                  Config.VitessePrinc, FinPageGarde);
    char appels[96] = "";
    if (r.RazPage) {
        RAZ_PAGE();
        snprintf(appels, sizeof appels, "RAZ_PAGE");
    }
    // Applied before T_TRACER, so that the trace starts at the limited speed.
    if (r.Resultat == cRepriseTrace) VITESSE_PRINC(r.VitessePrinc);
    if (r.Tracer) {
        T_TRACER();
        // The comma can be fixed because Tracer is only set together with RazPage, so the list
        // already holds a name. At its longest it reads "RAZ_PAGE,T_TRACER,FORCE_DECLENCHEMENT",
        // well within 96 bytes.
        strncat(appels, ",T_TRACER", sizeof appels - strlen(appels) - 1);
        const int apres = __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED);
        r = DECISION_REPRISE(reset, trace, Config.ModeAcqui, acquis, espace, apres,
                             Config.VitessePrinc, FinPageGarde);
    }
    if (r.Forcer) {
        FORCE_DECLENCHEMENT();
        strncat(appels, ",FORCE_DECLENCHEMENT", sizeof appels - strlen(appels) - 1);
    }
    FinPageGarde = r.FinPageGarde;
    STATUS_REPRISE(NOM_REPRISE(r.Resultat), appels);
    return r;
}

void FIN_ORDONNEE() {
    ++MiseSousTension;
    FIN_TCPIP();
    sys_unlink("/root/relance");
    if (OnAAppuyerSurF7PuisF3 != 3) System("echo 2 >/var/log/ret");
    WaitSyncBeside();   // the last saved set-up is on the disk before the end
    ATTENTE_MILLISEC(200);
}

void DEMARRAGE_IT() {
    // A second call keeps the block already allocated, with its contents.
    if (Mal_IT200 != nullptr) return;
    // The ring is written every sample: its pages are mapped now, not on the first lap.
    if (NEW_MALLOC(Mal_IT200, sizeof(tMalloc_IT)) != nullptr) TOUCHER_PAGES(Mal_IT200, sizeof(tMalloc_IT));
}
