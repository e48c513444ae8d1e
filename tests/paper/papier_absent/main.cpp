// The recorder whose simulated print head reports a paper error (the status word's paper-out
// bit) from the start, for the screen tests only; run with VKR_FPGA=sim.
#include "app/demarrage.h"
#include "platform/calllog.h"
#include "platform/fpga_sim_tete.h"

int main(int argc, char** argv) {
  SetCallLogEnabled(false);
  SimTeteSetStatus(1u << 26);
  return PROGRAMME_PRINCIPAL(argc, argv);
}
