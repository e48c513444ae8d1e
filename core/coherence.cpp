// Set-up repair and factory defaults: the checks the configuration store relies on today
// (type mark, upgrade level, function-channel count). The clamp tables come on top of these.
#include "core/coherence.h"

#include <cstring>

#include "core/config_store.h"
#include "core/varconf.h"

bool VERIFICATION_CNF(const tConfig_7381_1* image) { return image->TypeCnf == TYPE_CNF_7381_1; }

void COHERENCE() {
    Config.TypeCnf = TYPE_CNF_7381_1;
    if (Config.NombreFonctionsActives < 1 || Config.NombreFonctionsActives > NB_SCRIPT)
        Config.NombreFonctionsActives = 1;
}

void REINITIALISER_CONFIG() {
    std::memset(&Config, 0, sizeof Config);
    Config.TypeCnf = TYPE_CNF_7381_1;
    Config.VersCnf = VERS_CNF_COURANTE;
    SAUVE_GLOBAL();
}

void RESET_ETALON() { COHERENCE(); }
