// FPGA region mapping: the /dev/mem backing of the recorder, and sim mode (canned discovery
// answers, dummy bitstreams, the default scene of simulated boards). Called on the start-up
// thread before any other thread touches the FPGA.
#include "platform/fpga_map.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/bus.h"
#include "platform/fpga_dma.h"
#include "platform/fpga_sim.h"
#include "platform/fpga_sim_eeprom.h"
#include "platform/root.h"

namespace {

// The recorder's mapping: plain volatile words of the PCI region.
struct DevMemBus : RegisterBus {
    volatile uint32_t* base = nullptr;
    uint32_t Read32(uint32_t offset) override { return base[offset / 4]; }
    void Write32(uint32_t offset, uint32_t value) override { base[offset / 4] = value; }
};

DevMemBus g_devMem;
SimFpga* g_installed = nullptr;
std::unique_ptr<SimFpga> g_scene;

bool Exists(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0;
}

void MakeFolders(const std::string& hostFolder) {
    std::string path;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = hostFolder.find('/', pos + 1);
        path = hostFolder.substr(0, pos);
        if (!path.empty()) mkdir(path.c_str(), 0755);
    }
}

bool WriteWhole(const std::string& host, const std::string& data) {
    const int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
    return close(fd) == 0 && ok;
}

const char kCannedLspci[] =
    "--- -n\n"
    "01:00.0 1180: 1597:0001 (rev 01)\n"
    "--- -vv -d 1597:0001\n"
    "01:00.0 1180: Device 1597:0001 (rev 01)\n"
    "\tControl: I/O+ Mem+ BusMaster- SpecCycle- MemWINV- VGASnoop- ParErr- Stepping- SERR- FastB2B-\n"
    "\tStatus: Cap- 66MHz- UDF- FastB2B- ParErr- DEVSEL=medium >TAbort- <TAbort- <MAbort- >SERR- <PERR-\n"
    "\tRegion 0: Memory at fe000000 (32-bit, non-prefetchable) [size=1M]\n"
    "\tRegion 1: I/O ports at e000 [size=256]\n";

// A dummy bitstream: a header holding the date field, then a payload of `bytes` bytes.
std::string DummyBitstream(int seed, size_t bytes) {
    std::string d(16, '\xFF');
    const char field[] = "\x00\x63\x00\x0B" "2024/05/17\0" "\x64\x00\x09" "13:45:10";
    d.append(field, sizeof field);   // the terminating NUL of "13:45:10" included
    uint32_t x = 0x9E3779B9u * static_cast<uint32_t>(seed + 1);
    while (d.size() < bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        d.push_back(static_cast<char>(x & 0xFF));
    }
    return d;
}

void InstallBitstreams() {
    const std::string folder = HostPath("/root/vkr7395/zudazi");
    const char* names[4] = {"mesure.bit", "mesuremux.bit", "mesurejauge.bit", "tete.bit"};
    for (const char* n : names)
        if (Exists(folder + "/" + n)) return;   // the root already has its own set
    MakeFolders(folder);
    for (int i = 0; i < 4; ++i) WriteWhole(folder + "/" + names[i], DummyBitstream(i, 3000 + 500 * i));
}

void WriteCannedLspci() {
    const std::string canned = RootDir() + "/platform/canned/lspci";
    if (Exists(canned)) return;
    MakeFolders(RootDir() + "/platform/canned");
    WriteWhole(canned, kCannedLspci);
}

// Default scene: slots 0-1 fast boards, 2 gauge, 3 twelve-channel, 4 1000 V (36 channels);
// slightly non-nominal EEPROMs; a sine of its own frequency on every channel, in volts.
std::unique_ptr<SimFpga> DefaultScene(int periodUs) {
    std::unique_ptr<SimFpga> d(new SimFpga);
    const int kinds[5] = {kSimFast, kSimFast, kSimGauge, kSimTwelve, kSim1000V};
    for (int slot = 0; slot < 5; ++slot) {
        SimEepromSpec spec;
        spec.kind = kinds[slot];
        spec.serial = static_cast<uint16_t>(100 + slot);
        for (int ch = 0; ch < SimEepromChannels(spec.kind); ++ch)
            spec.coefs.push_back(SimNominalCoef(ch + 7 * slot, 0.01));
        d->FitBoard(slot, spec.kind, SimBuildEeprom(spec));
    }
    const int n = d->ChannelCount();
    for (int ch = 0; ch < n; ++ch) {
        const int kind = d->BoardKind(d->ChannelSlot(ch));
        const double amplitude = kind == kSim1000V ? 300.0 : (kind == kSimGauge ? 0.02 : 3.0);
        const double hz = 0.5 + 0.25 * ch;
        d->SetVoltsFunction(ch, [amplitude, hz](double t) {
            return amplitude * std::sin(2 * M_PI * hz * t);
        });
    }
    d->SetBasePeriodUs(periodUs);
    d->SetFollowClock(true);
    return d;
}

}  // namespace

RegisterBus* MapFpgaRegion(uint32_t physical) {
    if (RootIsSystem()) {
        if (g_devMem.base) return &g_devMem;
        const int fd = open("/dev/mem", O_RDWR | O_SYNC | O_CLOEXEC);
        if (fd < 0) return nullptr;
        void* p = mmap(nullptr, BUS_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, fd, physical);
        close(fd);
        if (p == MAP_FAILED) return nullptr;
        g_devMem.base = static_cast<volatile uint32_t*>(p);
        return &g_devMem;
    }
    if (FpgaSimMode()) return g_installed;
    return nullptr;
}

bool FpgaSimMode() {
    const char* e = getenv("VKR_FPGA");
    if (e == nullptr || strcmp(e, "sim") != 0) return false;
    if (RootIsSystem()) {
        static bool shown = false;
        if (!shown) fprintf(stderr, "VKR_FPGA=sim refused with the root \"/\"\n");
        shown = true;
        return false;
    }
    return true;
}

void InstallSimDevice(SimFpga* device) { g_installed = device; }

SimFpga* InstalledSimDevice() { return g_installed; }

void PrepareSimFpga(int periodUs) {
    if (!FpgaSimMode()) return;
    WriteCannedLspci();
    InstallBitstreams();
    if (g_installed != nullptr) return;   // a test's device: the test runs its reader
    g_scene = DefaultScene(periodUs);
    g_installed = g_scene.get();
    StartSimDmaReader(g_installed, SimDmaMode::Normal);
}

void ReleaseSimScene() {
    if (g_scene && g_installed == g_scene.get()) {
        StopSimDmaReader();
        g_installed = nullptr;
    }
    g_scene.reset();
}
