// Backlight state and timers (main thread; the timers are decremented by the 5 ms tick). The
// level goes to FPGA write-register 2 once the register window is mapped.
#include "acquisition/mapping.h"
#include "core/lumiere.h"

#include "core/compteurs.h"
#include "core/varconfbase.h"
#include "platform/bus.h"
#include "platform/fpga_regs.h"

uint8_t BufferLumiere = 4;

uint32_t NIVEAU_LUMIERE(uint8_t state) {
    static const uint32_t niveaux[5] = {0, 5, 30, 55, 64};
    return state < 5 ? niveaux[state] : 5;
}

void CHANGE_LUMIERE(uint8_t state) {
    BufferLumiere = state;
    if (Simul_Voie == 1 || PresenceXilinx == 1)
        BusWrite32(RegisterOffset(PCI_BAR0, REG_W_backlight), NIVEAU_LUMIERE(state));
}

uint8_t INIT_LUMIERE() {
    const uint8_t avant = BufferLumiere;
    if (BufferLumiere != 4) CHANGE_LUMIERE(4);
    if (ConfBase.ValidLumiere == 0) {
        AttenteLumiere.store(-1, std::memory_order_relaxed);
        AttenteLumiereGlobal.store(60000, std::memory_order_relaxed);
    } else {
        AttenteLumiereGlobal.store(-1, std::memory_order_relaxed);
        AttenteLumiere.store(ConfBase.TempsLumiere * 12000, std::memory_order_relaxed);
    }
    return avant == 1 ? 0 : 1;
}

void APPEL_LUMIERE() {
    if (AttenteLumiereGlobal.load(std::memory_order_relaxed) == 0) {
        CHANGE_LUMIERE(3);
        AttenteLumiereGlobal.store(-1, std::memory_order_relaxed);
    }
    if (AttenteLumiere.load(std::memory_order_relaxed) == 0) {
        CHANGE_LUMIERE(1);
        AttenteLumiere.store(-1, std::memory_order_relaxed);
    }
}

void INIT_LUMIERE_DEPART() {
    BufferLumiere = 1;
    INIT_LUMIERE();
}
