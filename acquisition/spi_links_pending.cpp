// Pending bodies of the entries in acquisition/spi_links.h: each notes its call.
#include "acquisition/spi_links.h"

#include "platform/calllog.h"

tADD_SPI Buffer_SPI = {{0x2F, 0x02}};

void init_spi() {
    NoteCall("init_spi");
    Buffer_SPI.Octet[0] = 0x2F;
    Buffer_SPI.Octet[1] = 0x02;
}

void CHANGE_SPI_XILINX_Tot(char) { NoteCall("CHANGE_SPI_XILINX_Tot"); }
