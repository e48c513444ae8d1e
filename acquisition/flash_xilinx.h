// The measurement FPGA's configuration flash: update and reload.
#pragma once

// FPGA configuration-flash update when needed.
void CHANGE_SPI_XILINX();
// Reloads the measurement FPGA with its CAN/LIN or its normal variant (ConfigCANLIN.fpgacharge).
void CHANGE_SPI_XILINX_0();
