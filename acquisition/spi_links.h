// Programming port of the configuration flashes (bit-banged SPI lines) as the SENT receiver uses
// it: the line shadow, its rest state and the whole update live with the flash update.
#pragma once

#include "acquisition/flash_spi.h"
