// Minimum sample period: PremierEchantLogiciel, cPeriodeIT200 and EchantMin_EPA from the 100 us
// option. Runs at start-up before any thread.
#include "acquisition/echant_min.h"

#include "core/option_vars.h"

tTemps PremierEchantLogiciel = c200usec;
uint8_t cPeriodeIT200 = 200;
tTemps EchantMin_EPA = c200usec;

void CALCUL_ECHANT_MIN() {
    if (Valid_IT_100 == 1) {
        PremierEchantLogiciel = c100usec;
        cPeriodeIT200 = 100;
    } else {
        PremierEchantLogiciel = c200usec;
        cPeriodeIT200 = 200;
    }
    EchantMin_EPA = c200usec;
}
