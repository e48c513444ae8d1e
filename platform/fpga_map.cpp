// FPGA region mapping: the /dev/mem backing of the recorder, and sim mode (canned discovery
// answers, dummy bitstreams, the default scene of simulated boards). Called on the start-up
// thread before any other thread touches the FPGA.
#include "platform/fpga_map.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/fil.h"
#include "core/type.h"
#include "platform/bus.h"
#include "platform/fpga_dma.h"
#include "platform/fpga_sim.h"
#include "platform/fpga_sim_eeprom.h"
#include "platform/root.h"

// The flash image of the simulated FPGA (generated at build time by platform/gen_xil_mcs.py).
extern const unsigned char kSimXilMcs[];
extern const size_t kSimXilMcsSize;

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

// Installs the flash image beside the bitstreams when the root has none.
void InstallImageFlash() {
    const std::string folder = HostPath("/root/vkr7395/zudazi");
    const std::string chemin = folder + "/xil_vkr7395.mcs";
    if (Exists(chemin)) return;
    MakeFolders(folder);
    WriteWhole(chemin, std::string(reinterpret_cast<const char*>(kSimXilMcs), kSimXilMcsSize));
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

// Whole text of a host file ("" when it cannot be read).
std::string LireTexte(const std::string& chemin) {
    std::string texte;
    FILE* f = fopen(chemin.c_str(), "r");
    if (f == nullptr) return texte;
    char tampon[4096];
    size_t n;
    while ((n = fread(tampon, 1, sizeof tampon, f)) > 0) texte.append(tampon, n);
    fclose(f);
    return texte;
}

// Default scene: slots 0-1 fast boards, 2 gauge, 3 twelve-channel, 4 1000 V (36 channels);
// slightly non-nominal EEPROMs; a sine of its own frequency on every channel, in volts.
// With the vehicle-bus option only the two fast boards are fitted (the CAN/LIN board's decoded
// channels follow them, 12-29); the CAN/LIN device takes its frame log, version and LIN supply
// bits from platform/canlin/ under the root.
std::unique_ptr<SimFpga> DefaultScene(int periodUs, bool vehicleBus) {
    std::unique_ptr<SimFpga> d(new SimFpga);
    const int kinds[5] = {kSimFast, kSimFast, kSimGauge, kSimTwelve, kSim1000V};
    for (int slot = 0; slot < (vehicleBus ? 2 : 5); ++slot) {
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
    if (vehicleBus) {
        d->CanLinSetFrames(LireTexte(RootDir() + "/platform/canlin/frames.log"));
        const std::string version = LireTexte(RootDir() + "/platform/canlin/version");
        if (!version.empty()) d->CanLinSetVersion(static_cast<uint32_t>(strtoul(version.c_str(), nullptr, 0)));
        d->CanLinSetLinSupplyFile(RootDir() + "/platform/canlin/lin_supply");
    }
    return d;
}

// One sine source of a scene line.
struct SourceScene {
    double rms = 0.0, hz = 0.0, phase = 0.0, drift = 0.0, dc = 0.0;
    std::vector<std::array<double, 3>> harmoniques;   // order, % of the fundamental, phase
};

double ValeurSource(const SourceScene& s, double t) {
    // Phase of a frequency growing linearly: 2 pi (f t + drift t^2 / 2).
    const double theta = 2 * M_PI * (s.hz * t + 0.5 * s.drift * t * t);
    const double crete = s.rms * std::sqrt(2.0);
    double v = s.dc + crete * std::sin(theta + s.phase * M_PI / 180.0);
    for (const auto& h : s.harmoniques)
        v += crete * h[1] / 100.0 * std::sin(h[0] * theta + h[2] * M_PI / 180.0);
    return v;
}

// "pwm" and "sent" lines (after their keyword) of a scene: a source of the SENT/PWM receiver.
// False with *error set when the line cannot be taken.
bool LigneSentPwm(const std::string& mot, std::istringstream& mots, SimFpga* d, std::string* error) {
    if (mot == "pwm") {
        int c = -1;
        double hz = 0, duty = 0, phase = 0;
        if (!(mots >> c >> hz >> duty) || c < 0 || c >= 20 || !std::isfinite(hz) || hz < 0 || !(duty >= 0 && duty <= 100)) {
            *error = "expected \"pwm <0..19> <Hz> <duty %> [phase 0..1]\"";
            return false;
        }
        if (!(mots >> phase)) phase = 0;
        d->SentSetPwm(c, hz, duty / 100.0, phase);
        return true;
    }
    SimSentSource src;
    int c = -1, status = -1;
    std::string hex;
    if (!(mots >> c >> src.tickUs >> status >> hex) || c < 0 || c >= 20 || !(src.tickUs >= 2.3 && src.tickUs <= 4.5) ||
        status < 0 || status > 15 || hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        *error = "expected \"sent <0..19> <tick us 2.3..4.5> <status 0..15> <six hex nibbles> [pause <ticks>]\"";
        return false;
    }
    for (int k = 0; k < 6; ++k) src.nibbles[static_cast<size_t>(k)] = static_cast<uint8_t>(std::stoi(hex.substr(k, 1), nullptr, 16));
    src.status = static_cast<uint8_t>(status);
    std::string pause;
    if (mots >> pause && (pause != "pause" || !(mots >> src.pauseTicks) || src.pauseTicks < 0)) {
        *error = "expected \"pause <ticks>\"";
        return false;
    }
    src.active = true;
    d->SentSetSensor(c, src);
    return true;
}

// "battery=<code>", "pwm" and "sent" lines of a scene: the battery converter's code and the
// SENT/PWM receiver's sources.
void AppliquerLignesDevice(const std::string& texte, SimFpga* d) {
    std::istringstream lignes(texte);
    std::string ligne;
    int numero = 0;
    while (std::getline(lignes, ligne)) {
        ++numero;
        if (ligne.compare(0, 8, "battery=") == 0)
            d->SetBatteryCode(static_cast<uint16_t>(strtoul(ligne.c_str() + 8, nullptr, 0)));
        std::istringstream mots(ligne.substr(0, ligne.find('#')));
        std::string mot, erreur;
        if (mots >> mot && (mot == "pwm" || mot == "sent") && !LigneSentPwm(mot, mots, d, &erreur))
            fprintf(stderr, "scene line %d: %s\n", numero, erreur.c_str());
    }
}

// Whether a scene fits boards of its own ("slot" lines); without any it only adds device lines
// to the default scene.
bool SceneAvecCartes(const std::string& texte) {
    std::istringstream lignes(texte);
    std::string mot;
    while (lignes >> mot)
        if (mot == "slot") return true;
    return false;
}

// Text of the scene file: the one VKR_SIM_SCENE names (a path under the root), else
// "platform/sim/scene" under the root when present; "" for none.
std::string TexteScene() {
    const char* nom = getenv("VKR_SIM_SCENE");
    if (nom == nullptr || nom[0] == '\0') return LireTexte(RootDir() + "/platform/sim/scene");
    FILE* f = fopen(HostPath(nom).c_str(), "r");
    if (f == nullptr) {
        fprintf(stderr, "scene %s: cannot be read, default scene used\n", nom);
        return "";
    }
    std::string texte;
    char tampon[4096];
    size_t n;
    while ((n = fread(tampon, 1, sizeof tampon, f)) > 0) texte.append(tampon, n);
    fclose(f);
    return texte;
}

// The scene of the scene file, or nullptr: the default scene.
std::unique_ptr<SimFpga> SceneDuFichier(const std::string& texte, int periodUs) {
    if (!SceneAvecCartes(texte)) return nullptr;
    std::string erreur;
    std::unique_ptr<SimFpga> d = BuildSimScene(texte, periodUs, &erreur);
    if (!d) fprintf(stderr, "scene: %s; default scene used\n", erreur.c_str());
    return d;
}

}  // namespace

std::unique_ptr<SimFpga> BuildSimScene(const std::string& text, int periodUs, std::string* error) {
    std::unique_ptr<SimFpga> d(new SimFpga);
    std::map<int, SourceScene> sources;
    std::istringstream lignes(text);
    std::string ligne;
    int numero = 0;
    auto refus = [&](const std::string& pourquoi) {
        if (error) *error = "line " + std::to_string(numero) + ": " + pourquoi;
        return nullptr;
    };
    while (std::getline(lignes, ligne)) {
        ++numero;
        const size_t diese = ligne.find('#');
        if (diese != std::string::npos) ligne.erase(diese);
        std::istringstream mots(ligne);
        std::string mot;
        if (!(mots >> mot)) continue;
        if (mot.compare(0, 8, "battery=") == 0) {
            char* fin = nullptr;
            const unsigned long code = strtoul(mot.c_str() + 8, &fin, 0);
            if (fin == mot.c_str() + 8 || *fin != '\0' || code > 1023) return refus("expected \"battery=<0..1023>\"");
            d->SetBatteryCode(static_cast<uint16_t>(code));
        } else if (mot == "slot") {
            int slot = -1, kind = -1;
            std::string k;
            if (!(mots >> slot >> k >> kind) || k != "kind" || slot < 0 || slot > 5 || kind < kSimFast || kind > kSim1000V)
                return refus("expected \"slot <0..5> kind <1..4>\"");
            SimEepromSpec spec;
            spec.kind = kind;
            spec.serial = static_cast<uint16_t>(100 + slot);
            for (int ch = 0; ch < SimEepromChannels(kind); ++ch) spec.coefs.push_back(SimNominalCoef(ch + 7 * slot, 0.01));
            d->FitBoard(slot, kind, SimBuildEeprom(spec));
        } else if (mot == "ch") {
            int ch = -1;
            std::string sine;
            SourceScene s;
            if (!(mots >> ch >> sine >> s.rms >> s.hz >> s.phase) || sine != "sine" || ch < 0 ||
                ch >= NB_VOIE_ANALOGIQUE || !std::isfinite(s.rms) || !std::isfinite(s.hz) ||
                !std::isfinite(s.phase))
                return refus("expected \"ch <n> sine <V rms> <Hz> <phase deg>\"");
            while (mots >> mot) {
                if (mot == "h") {
                    std::array<double, 3> h{};
                    if (!(mots >> h[0] >> h[1] >> h[2]) || h[0] < 1 || h[0] > 100 || !std::isfinite(h[1]) || !std::isfinite(h[2]))
                        return refus("expected \"h <order> <%> <phase deg>\"");
                    s.harmoniques.push_back(h);
                } else if (mot == "drift") {
                    if (!(mots >> s.drift) || !std::isfinite(s.drift)) return refus("expected \"drift <Hz/s>\"");
                } else if (mot == "dc") {
                    if (!(mots >> s.dc) || !std::isfinite(s.dc)) return refus("expected \"dc <V>\"");
                } else {
                    return refus("unknown item \"" + mot + "\"");
                }
            }
            sources[ch] = s;
        } else if (mot == "pwm" || mot == "sent") {
            std::string pourquoi;
            if (!LigneSentPwm(mot, mots, d.get(), &pourquoi)) return refus(pourquoi);
        } else {
            return refus("unknown line \"" + mot + "\"");
        }
    }
    const int n = d->ChannelCount();
    for (const auto& [ch, s] : sources) {
        if (ch >= n) return refus("channel " + std::to_string(ch) + " is on no fitted board");
    }
    for (int ch = 0; ch < n; ++ch) {
        const auto it = sources.find(ch);
        const SourceScene s = it != sources.end() ? it->second : SourceScene{};
        d->SetVoltsFunction(ch, [s](double t) { return ValeurSource(s, t); });
    }
    d->SetBasePeriodUs(periodUs);
    d->SetFollowClock(true);
    return d;
}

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

namespace {

std::thread g_preparation;   // PrepareSimFpgaBeside's thread; started and joined by one thread
int g_preparationPeriod = 0;
bool g_preparationBus = false;

void Prepare(int periodUs, bool vehicleBus);

}  // namespace

void PrepareSimFpgaBeside(int periodUs, bool vehicleBus) {
    if (!FpgaSimMode() || g_preparation.joinable()) return;
    g_preparationPeriod = periodUs;
    g_preparationBus = vehicleBus;
    g_preparation = FIL([periodUs, vehicleBus] { Prepare(periodUs, vehicleBus); });
}

void PrepareSimFpga(int periodUs, bool vehicleBus) {
    if (g_preparation.joinable()) {
        g_preparation.join();
        if (periodUs == g_preparationPeriod && vehicleBus == g_preparationBus) return;
    }
    Prepare(periodUs, vehicleBus);
}

namespace {

void Prepare(int periodUs, bool vehicleBus) {
    if (!FpgaSimMode()) return;
    WriteCannedLspci();
    InstallBitstreams();
    InstallImageFlash();
    if (g_installed != nullptr) return;   // a test's device: the test runs its reader
    const std::string scene = TexteScene();
    g_scene = SceneDuFichier(scene, periodUs);
    if (!g_scene) {
        g_scene = DefaultScene(periodUs, vehicleBus);
        AppliquerLignesDevice(scene, g_scene.get());
    }
    MakeFolders(RootDir() + "/platform/sim");
    g_scene->SetFlashFile(RootDir() + "/platform/sim/spiflash.bin");
    g_installed = g_scene.get();
    StartSimDmaReader(g_installed, SimDmaMode::Normal);
}

}  // namespace

void ReleaseSimScene() {
    if (g_scene && g_installed == g_scene.get()) {
        StopSimDmaReader();
        g_installed = nullptr;
    }
    g_scene.reset();
}
