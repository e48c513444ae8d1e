// What a direct recording asks of the acquisition engine (storage/liens_acquisition.h): the row
// of the recorded set, the engine in use and its FPGA ring, the end of a file-mode acquisition
// and the copy position of the FPGA data. Main thread.
#include "acquisition/commande_xil.h"
#include "acquisition/etat_partage.h"
#include "acquisition/fin_acquisition.h"
#include "acquisition/lancement_memoire.h"
#include "core/config_store.h"
#include "core/onoff.h"
#include "core/varconfbase.h"
#include "storage/liens_acquisition.h"
#include "storage/services.h"

char MoteurAcquisitionFichier = 0;
int64_t LongueurXilinxFichier = 0;

int MOTS_LIGNE_ENREG(tOn_Off_7381_1* set) {
    if (set == nullptr) return 1;
    int n = NB_ONOFF_ENTREE(*set);
    if (set->VarVoieSup != 0) n += cNombreLogInt;
    if (n > 63 && (n & 1) != 0 && AJOUT_UNE_VOIE_ACQ_RAPIDE(set) != 255) ++n;
    if (n == 0) {
        AJOUT_ONOFF(set, 0);
        n = 1;
    }
    return n;
}

char MOTEUR_ACQUISITION() { return MoteurAcquisitionFichier; }

int64_t LONGUEUR_ACQUISITION_XILINX() { return LongueurXilinxFichier; }

// The engine and its ring are those the launch chose (MoteurAcquisitionFichier,
// LongueurXilinxFichier).
void ARRETER_ACQUISITION_FICHIER() {
    ARRET_XIL_FICHIER();   // the recording is over: the FPGA writes no more rows
    SuiteAcquisition.store(1, std::memory_order_relaxed);
    SAV_AcquisTrans(cAcquisTransArret);
}

int64_t* POSITION_XIL() { return &Sav_Pointeur_Mem_Xil; }
