// Mapping of the measurement FPGA's memory region 0 (1 MB) as the register-bus backing: with the
// root "/" through /dev/mem; under any other root the simulated device when VKR_FPGA=sim (sim
// mode, refused with the root "/"), else nothing, which the program treats as an absent device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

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
// device, the scene of the scene file (VKR_SIM_SCENE, else "platform/sim/scene" under the root)
// or the default scene (base period periodUs, following the program's clock) with the DMA
// reader stand-in, its configuration flash kept in "platform/sim/spiflash.bin" under the root.
// A scene file without "slot" lines only adds its device lines to the default scene.
// Nothing outside sim mode.
// vehicleBus: the option "CANLIN"; the default scene then fits only the two fast boards.
void PrepareSimFpga(int periodUs, bool vehicleBus = false);
// The same on a side thread, so that the program's start-up goes on beside it (the device is a
// stand-in for hardware that exists before the program). The next PrepareSimFpga joins it and,
// with the same arguments, does not prepare a second time. Nothing outside sim mode.
void PrepareSimFpgaBeside(int periodUs, bool vehicleBus = false);
// Drops the default scene and its reader (tests).
void ReleaseSimScene();

// A scene described by text, one item a line ('#' starts a comment):
//   slot <s> kind <k>       a board of kind k (SimBoardKind) in slot s, EEPROM slightly off nominal
//   ch <n> sine <V rms> <Hz> <phase deg> [h <order> <% of fundamental> <phase deg>]... [drift <Hz/s>] [dc <V>]
//   battery=<code>          the battery converter's 10-bit code (0: no converter)
//   pwm <c> <Hz> <duty %> [<phase 0..1>]        a source on PWM input c (0..19) of the SENT/PWM receiver
//   sent <s> <tick us> <status> <six hex nibbles> [pause <ticks>]   a sensor on SENT input s (0..19)
// (a drift makes the frequency f + drift x t). Physical sources; channels not named see 0 V.
// nullptr and a message in *error for a line it cannot take.
std::unique_ptr<SimFpga> BuildSimScene(const std::string& text, int periodUs, std::string* error);
