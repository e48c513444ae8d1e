// Input numbering of the power analysis: which inputs the analysis wiring takes, their network
// and kind, and whether the fitted boards allow the analysis. Network n takes inputs 6n..6n+5
// in the order U1, I1, U2, I2, U3, I3; a network wires 2 x NbPhase + 2 of them, two fewer when
// the third pair is derived (SimulPince). Any thread; reads Config and the derived globals.
#include "core/varconf.h"
#include "power/services.h"

namespace {

bool AnalyseActive() { return Config.Valid_Epa_1000 == 1; }

// Inputs wired per network. The settings come from a set-up file, so the count is held to the
// six inputs a network owns whatever NbPhase holds.
int EntreesParReseau() {
    int n = 2 * Config.C.NbPhase + 2 - (SimulPince != 0 ? 2 : 0);
    if (n < 0) return 0;
    return n > 6 ? 6 : n;
}

// Networks analysed, 1..NB_RESEAU_EPA.
int NombreReseaux() {
    int n = NombreDeReseau + 1;
    if (n < 1) return 1;
    return n > NB_RESEAU_EPA ? NB_RESEAU_EPA : n;
}

}  // namespace

char NOMBRE_VOIE_EPA() {
    if (!AnalyseActive()) return 0;
    return static_cast<char>(EntreesParReseau() * NombreReseaux());
}

char VALID_VOIE_EPA(char ch) {
    if (!AnalyseActive()) return 1;
    const int entree = static_cast<uint8_t>(ch);
    if (entree >= 6 * NombreReseaux()) return 1;
    return (entree % 6) >= EntreesParReseau() ? 1 : 0;
}

char RESEAU(char ch) { return static_cast<char>(static_cast<uint8_t>(ch) / 6); }

char ENTREE_EPA_TENSION(char ch) { return (static_cast<uint8_t>(ch) % 2) == 0 ? 1 : 0; }

bool TST_VALIDITE_EPA() {
    const char carte = Config.TypeDeCarte[0];
    if (carte == 1 || carte == 4) return true;
    Config.Valid_Epa_1000 = 0;
    return false;
}
