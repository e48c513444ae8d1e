// Battery gauge (see batterie.h). Each line change is followed by a short delay of dummy reads.
#include "core/batterie.h"

#include "acquisition/mapping.h"
#include "acquisition/pci_registres.h"
#include "core/lumiere.h"
#include "core/compteurs.h"

// Clocks a 10-bit code out of the serial converter by toggling two register bits, then derives the
// voltage, battery presence and power source from it. INIT_BATTERIE decides presence from the
// first reading, and AUXIL_BATTERIE does nothing unless that found a battery. Both lines go
// through Ligne, which rewrites the whole shared shadow.
char PresenceBatterie = 0;
float Valeur_Batterie = 0;
float PourcentBatt = 0.1f;
uint32_t BufferEcrBatterie = 0;

namespace {

constexpr float cVoltParCode = 0.015f;
constexpr float cSeuilSurBatterie = 13.5f;

void Ligne(uint32_t bit, char level) {
    if (level) BufferEcrBatterie |= bit;
    else BufferEcrBatterie &= ~bit;
    ECR_REG(OFS_ECR(Batterie), BufferEcrBatterie);
    ATTENTE_1_MICRO();
}

}  // namespace

void CS_BATTERIE(char level) { Ligne(1u, level); }
void CLK_BATTERIE(char level) { Ligne(2u, level); }

char LIRE_BIT_BATTERIE() { return (LEC_REG_LEC(OFS_LEC(lec_bat_irig)) & 2u) ? 1 : 0; }

void LECTURE_BATTERIE() {
    CLK_BATTERIE(0);
    CS_BATTERIE(0);
    CS_BATTERIE(1);
    CS_BATTERIE(0);
    // These two pulses are clocked without reading. The ten bits that follow arrive most
    // significant first: code 800 gives 800 x 0.015 = 12 V.
    for (int i = 0; i < 2; ++i) {
        CLK_BATTERIE(1);
        CLK_BATTERIE(0);
    }
    unsigned code = 0;
    for (int i = 0; i < 10; ++i) {
        CLK_BATTERIE(1);
        CLK_BATTERIE(0);
        code = (code << 1) | static_cast<unsigned>(LIRE_BIT_BATTERIE());
    }
    Valeur_Batterie = static_cast<float>(code) * cVoltParCode;
}

void INIT_BATTERIE() {
    LECTURE_BATTERIE();
    PresenceBatterie = Valeur_Batterie > 7.0f && Valeur_Batterie < 17.0f ? 1 : 0;
    TEST_CHG_BATTERIE();
}

void TEST_CHG_BATTERIE() {
    if (PresenceBatterie != 1) return;
    const char surBatterie = Valeur_Batterie < cSeuilSurBatterie ? 1 : 0;
    // Acts on a change only, so repeated readings on the same source do not restart the backlight.
    if (surBatterie != OnEstSurBatterie) {
        INIT_LUMIERE();
        OnEstSurBatterie = surBatterie;
    }
}

void AUXIL_BATTERIE() {
    if (PresenceBatterie != 1) return;
    LECTURE_BATTERIE();
    TEST_CHG_BATTERIE();
}

float NIVEAU_BATTERIE(float volts) {
    // 10.75 V gives 0.5; 9.5 V gives 0 and is raised to 0.1.
    float niveau = (volts - 9.5f) / 2.5f;
    if (niveau > 1.0f) niveau = 1.0f;
    if (niveau < 0.1f) niveau = 0.1f;
    return niveau;
}
