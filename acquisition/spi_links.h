// Programming port of the configuration flashes (bit-banged SPI lines) as the SENT receiver and
// the flash update use it.
#pragma once

#include <cstdint>

// Shadow of the SPI lines: byte 0 bit 0 SI, bit 2 WP#, bit 3 HOLD#; byte 1 bit 0 SCK, bit 1 CE#,
// bit 2 the external SENT flash selected.
struct tADD_SPI {
    uint8_t Octet[2];
};
extern tADD_SPI Buffer_SPI;

// Lines at rest: SI, WP# and HOLD# high; SCK low, CE# high, SENT select cleared.
void init_spi();
// Whole update of the measurement FPGA's flash (sent 0) or through the SENT receiver (sent 1).
void CHANGE_SPI_XILINX_Tot(char sent);
