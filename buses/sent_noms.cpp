// SENT/PWM channel names and the defaults of a set-up reset. PWM 1..20 and SENT 1..16 use the
// instrument channel names 36 + c; SENT 17..20 use the logic-channel names 16..19. Main thread.
#include <cstdio>
#include <cstring>

#include "buses/sent.h"
#include "buses/services.h"
#include "core/varconf.h"

namespace {

char* NomDe(int c) {
    if (c >= 0 && c < 36) return Config.NomVoie[36 + c];
    if (c >= 36 && c < 40) return Config.NomVoieLog[16 + c - 36];
    return nullptr;
}

}  // namespace

void NOM_VOIE_PWMSENT(char* texte, int c) {
    const char* nom = NomDe(c);
    if (!nom) {
        std::strcpy(texte, "toto");
        return;
    }
    std::memcpy(texte, nom, 20);
    texte[20] = 0;
}

// Stores a channel name (at most 20 characters, blank padded as the reset leaves them).
void NOM_VOIE_PWMSENT_ECRIRE(const char* texte, int c) {
    char* nom = NomDe(c);
    if (!nom) return;
    std::memset(nom, 0, 21);
    std::snprintf(nom, 21, "%s", texte);
}

void INIT_VORIZIVUZOR() {
    PWM_SENT->SENT_ValiditeOption = 1;
    PWM_SENT->SENT_Validite = 0;
    PWM_SENT->SENT_SeuilTrigger = 0;
    for (int c = 0; c < 40; ++c) {
        char nom[12];
        std::snprintf(nom, sizeof nom, c < 20 ? "PWM_%d" : "SENT_%d", (c < 20 ? c + 1 : c - 19) % 100);
        char texte[24];
        std::snprintf(texte, sizeof texte, "%-20s", nom);
        NOM_VOIE_PWMSENT_ECRIRE(texte, c);
    }
}
