// Acquisition state read by the recording files, and the channel added to make fast rows even.
// Main thread.
#include "acquisition/acquisition_vars.h"

#include "core/onoff.h"

tTemps VraiEchantRec = c200usec;
int64_t Total_Acquisition_IHM = 128000000;
int64_t Longueur_Acquisition = 0;
int64_t Adr_Debut_Acquisition = 0;
int64_t Adr_Fin_Acquisition = 0;
int Nb_Voie_Enreg = 1;
char cNombreLogInt = 1;

uint8_t AJOUT_UNE_VOIE_ACQ_RAPIDE(tOn_Off_7381_1* set) {
    if (set == nullptr) return 255;
    for (int ch = 0; ch < 72; ++ch) {
        if (!TST_B_ONOFF(*set, ch)) {
            AJOUT_ONOFF(set, ch);
            return static_cast<uint8_t>(ch);
        }
    }
    return 255;
}
