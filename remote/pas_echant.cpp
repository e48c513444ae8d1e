// Step tables of the remote speed and scale commands: the 1-2-5 paper scales, the chart speed
// values, and the conversion between a time value with its unit and the time-base index
// (tTemps). A value outside the steps is error 3. Main loop only.
#include "remote/commandes.h"
#include "remote/var_itf.h"

namespace {

// Durations of the time-base indices 10..18 in their unit (1 us .. 500 us, and the same
// pattern for each larger unit after reduction).
const int ValeurBase[9] = {1, 2, 5, 10, 20, 50, 100, 200, 500};

void Erreur3() {
    if (Erreur_Itf == 0) Erreur_Itf = 3;
}

}  // namespace

int CASE_1_10000(int n) {
    switch (n) {
        case 1: return 0;
        case 2: return 1;
        case 5: return 2;
        case 10: return 3;
        case 20: return 4;
        case 30:
        case 50: return 5;
        case 100: return 6;
        case 200: return 7;
        case 500: return 8;
        case 1000: return 9;
        case 2000: return 10;
        case 5000: return 11;
        case 10000: return 12;
        default: Erreur3(); return 0;
    }
}

int CASE_1_200_PAP(int n) {
    static const int valeurs[9] = {1, 2, 5, 10, 20, 25, 50, 100, 200};
    for (int i = 0; i < 9; ++i)
        if (valeurs[i] == n) return i;
    Erreur3();
    return 0;
}

int VITESSE_FCT_PAP(int i) {
    static const int valeurs[9] = {1, 2, 5, 10, 20, 25, 50, 100, 200};
    return (i >= 0 && i <= 8) ? valeurs[i] : 0;
}

int RECUP_ECHANT(int n, int unit) {
    if (Erreur_Itf != 0) return 0;
    const int k = CASE_1_10000(n);
    if (Erreur_Itf != 0) return 0;
    if (k > 8) {
        Erreur3();
        return 0;
    }
    switch (unit) {
        case 0: return 10 + k;
        case 1: return 19 + k;
        case 2:
            if (k > 4) break;
            return 28 + k;
        case 3:
            if (k > 5) break;
            return 33 + k;
        case 4:
            if (n != 1) break;
            return 39;
        default: break;
    }
    Erreur3();
    return 0;
}

void ENVOIE_ECHANTILLON(int index) {
    int unite;
    int reduit;
    if (index <= 18) {
        unite = 0;
        reduit = index;
    } else if (index <= 27) {
        unite = 1;
        reduit = index - 9;
    } else if (index <= 32) {
        unite = 2;
        reduit = index - 18;
    } else if (index <= 38) {
        unite = 3;
        reduit = index - 23;
    } else {
        unite = 4;
        reduit = index - 29;
    }
    // Indices below 10 are external or sub-microsecond periods: no whole microsecond.
    int valeur = (reduit >= 10 && reduit <= 18) ? ValeurBase[reduit - 10] : 0;
    // The last minute step is 30 min (the step table takes 30 and 50 alike).
    if (unite == 3 && reduit == 15) valeur = 30;
    const int n = NumArg_Itf < 17 ? NumArg_Itf : 16;
    Argument_Itf[n] = valeur;
    Argument_Itf[n + 1] = unite;
    LongChaineArg = 3;
}
