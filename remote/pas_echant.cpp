// Step tables of the remote speed and scale commands: the 1-2-5 paper scales, the chart speed
// values, and the conversion between a time value with its unit and the time-base index
// (tTemps). A value outside the steps is error 3. Main loop only.
#include "core/temps_base.h"
#include "remote/commandes.h"
#include "remote/var_itf.h"

namespace {

// Values of the codes of a unit from its first one on: 1, 2, 5 ... 500.
const int ValeurBase[9] = {1, 2, 5, 10, 20, 50, 100, 200, 500};

// The units of a remote time value (MICro, MILlisec, Sec, MIn, HOurs) and the codes each takes.
struct tUniteTemps {
    tTemps premier, dernier;
};
constexpr int cNbUnitesTemps = 5;
constexpr tUniteTemps UnitesTemps[cNbUnitesTemps] = {
    {c1usec, c500usec}, {c1msec, c500msec}, {c1sec, c20sec}, {c1min, c30min}, {c1Heure, c1Heure}};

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
    if (unit >= 0 && unit < cNbUnitesTemps) {
        const tUniteTemps& u = UnitesTemps[unit];
        if (k <= IndexDansListe(u.dernier, u.premier)) return CodeDeListe(u.premier, k);
    }
    Erreur3();
    return 0;
}

void ENVOIE_ECHANTILLON(int index) {
    int unite = cNbUnitesTemps - 1;
    for (int u = 0; u < cNbUnitesTemps - 1; ++u)
        if (index <= UnitesTemps[u].dernier) {
            unite = u;
            break;
        }
    // Steps above the unit's first code; codes below 1 us (external or sub-microsecond
    // periods) have no whole value.
    const int pas = IndexDansListe(index, UnitesTemps[unite].premier);
    int valeur = (pas >= 0 && pas < static_cast<int>(sizeof ValeurBase / sizeof ValeurBase[0])) ? ValeurBase[pas] : 0;
    // The last minute step is 30 min (the step table takes 30 and 50 alike).
    if (index == c30min) valeur = 30;
    const int n = NumArg_Itf < 17 ? NumArg_Itf : 16;
    Argument_Itf[n] = valeur;
    Argument_Itf[n + 1] = unite;
    LongChaineArg = 3;
}
