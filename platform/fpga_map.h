// Mapping of the measurement FPGA's memory region 0 (1 MB) as the register-bus backing: with the
// root "/" through /dev/mem; under any other root the simulated device when VKR_FPGA=sim (sim
// mode, refused with the root "/"), else nothing, which the program treats as an absent device.
#pragma once

#include <cstdint>

struct RegisterBus;
class SimFpga;

// The backing of the mapped region, or nullptr when the device cannot be mapped.
RegisterBus* MapFpgaRegion(uint32_t physical);

// True when VKR_FPGA=sim under a sandbox root.
bool FpgaSimMode();
// The device sim mode maps: a test's (InstallSimDevice), else the default scene made by
// PrepareSimFpga. nullptr removes a test's device.
void InstallSimDevice(SimFpga* device);
SimFpga* InstalledSimDevice();
// Sim mode, before discovery: canned answers for the two lspci calls (when the root has none),
// dummy bitstreams when the root holds none of them, and, unless a test installed its own
// device, the default scene (base period periodUs, following the program's clock) with the
// DMA reader stand-in. Nothing outside sim mode.
void PrepareSimFpga(int periodUs);
// Drops the default scene and its reader (tests).
void ReleaseSimScene();
