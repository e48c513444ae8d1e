// FPGA start of a direct recording fed from the measurement FPGA (speeds faster than the
// software engine, or the external sample clock): the acquisition area sized from the
// acquisition memory for the recorded row, the DMA transfer kind, and the command block written
// and started for the recorded set. The recording's ring then mirrors the FPGA area sample for
// sample, so the engine and the area length are handed to the ring set-up that follows at once.
// Main thread, from OUVERTURE_FICHIER_DIRECT.
#include "acquisition/commande_xil.h"
#include "acquisition/etat_partage.h"
#include "acquisition/lancement_memoire.h"
#include "acquisition/lecdma.h"
#include "core/onoff.h"
#include "core/temps_base.h"
#include "power/services.h"
#include "storage/enreg_direct.h"
#include "storage/liens_acquisition.h"

void LANCER_XIL_FICHIER() {
    // The recorded set as the engine records it (an empty set records channel 0).
    tOn_Off_7381_1 set = {};
    CALCUL_NOMBRE_DE_VOIE_ENREG(&set);
    const int n = NombreVoieFloppy > 0 ? NombreVoieFloppy : 1;
    Nb_Voie_Enreg = n;

    GESTION_DMA_RAPIDE(TESTER_DMA_PAS_RAPIDE(CalculTempsBaseDeTemps(VraiEchantRec), n));

    // Whole rows of the acquisition memory, in the engine's blocks.
    const int64_t echantillons = 2 * (Total_Acquisition_IHM / (2 * static_cast<int64_t>(n))) * n;
    Longueur_Acquisition = CALCUL_TAILLE_BLOC(echantillons, n);
    TypeAcquisition.store(cAcqXilinxRapide, std::memory_order_relaxed);
    Adr_Fin_Acquisition = Adr_Debut_Acquisition + Longueur_Acquisition * n;

    COMMANDE_XIL_ACQUISITION(set);

    // The ring set-up of the recording reads these before the launch's engine choice.
    MoteurAcquisitionFichier = static_cast<char>(cAcqXilinxRapide);
    LongueurXilinxFichier = LongueurAcquisitionXilinx;
}
