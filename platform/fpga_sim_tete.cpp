// Print-head model of the simulated FPGA: captures the dot lines, motor and control words the
// head tick writes (fast thread) and ARRET_MOTEUR writes (main thread); writes the paper dumps.
// Every access goes under one mutex; the logs are bounded.
#include "platform/fpga_sim_tete.h"

#include <cairo.h>
#include <fcntl.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/fil.h"
#include "core/compteurs.h"
#include "platform/fpga_regs.h"
#include "platform/png.h"
#include "platform/sysio.h"

namespace {

constexpr size_t kMaxLignes = 200000;   // 50 MB of lines at most
constexpr size_t kMaxMots = 1000000;

struct TeteState {
    std::mutex mu;   // guards everything below
    uint32_t tampon[SIM_TETE_MOTS] = {};
    uint32_t controle = 0;
    std::vector<SimTeteLigne> lignes;
    std::vector<SimTeteMot> moteur;
    std::vector<SimTeteMot> controles;
    std::vector<SimTeteMot> acquisition;
    uint32_t dernierReset = 0;
    long resets = 0;
    uint32_t impulsions = 0;
    uint32_t status = 0;
    size_t lignesVidees = 0;   // lines in the last dump written at a paper stop
};

// Dumps are written one at a time; each takes its picture of the lines when it starts, so the
// last one written holds every line. Never destroyed: a dump thread may outlive main.
std::mutex& VerrouVidage() {
    static std::mutex* m = new std::mutex;   // guards the dump files: one dump written at a time
    return *m;
}

// The recorder leaves with _exit, past the atexit handlers: with VKR_PAPER_DUMP the paper is
// also dumped whenever it stops after new lines, on a thread of its own so that the head tick
// (which stops the paper at the end of the end-of-trace feed) never waits for the files.
bool VidageDemande() {
    static const bool demande = [] {
        const char* p = std::getenv("VKR_PAPER_DUMP");
        return p != nullptr && p[0] != '\0';
    }();
    return demande;
}

TeteState& Tete() {
    static TeteState* s = [] {
        // With VKR_PAPER_DUMP the paper printed so far is dumped when the program ends.
        if (std::getenv("VKR_PAPER_DUMP") != nullptr) std::atexit(SimTeteDumpEnv);
        return new TeteState;   // never freed: the fast thread may still write at exit
    }();
    return *s;
}

uint64_t TickCourant() { return Compteur_IT625.load(std::memory_order_relaxed); }

void Noter(std::vector<SimTeteMot>& log, uint32_t value) {
    if (log.size() < kMaxMots) log.push_back({TickCourant(), value});
}

// Creates the folders of a system path that are missing.
void CreerDossiers(const char* systemPath) {
    const std::string chemin(systemPath);
    for (size_t i = chemin.find('/', 1); i != std::string::npos; i = chemin.find('/', i + 1))
        sys_mkdir(chemin.substr(0, i).c_str(), 0755);
}

// A copy of one member of the head's state, taken under its lock.
template <typename T>
T Copie(T TeteState::*membre) {
    TeteState& s = Tete();
    std::lock_guard<std::mutex> lock(s.mu);
    return s.*membre;
}

}  // namespace

void SimTeteReset() {
    TeteState& s = Tete();
    std::lock_guard<std::mutex> lock(s.mu);
    std::memset(s.tampon, 0, sizeof s.tampon);
    s.controle = 0;
    s.lignes.clear();
    s.moteur.clear();
    s.controles.clear();
    s.acquisition.clear();
    s.dernierReset = 0;
    s.resets = 0;
    s.impulsions = 0;
    s.status = 0;
    s.lignesVidees = 0;
}

std::vector<SimTeteLigne> SimTeteLignes() { return Copie(&TeteState::lignes); }

size_t SimTeteNombreLignes() {
    TeteState& s = Tete();
    std::lock_guard<std::mutex> lock(s.mu);
    return s.lignes.size();
}

std::vector<SimTeteMot> SimTeteMotsMoteur() { return Copie(&TeteState::moteur); }

std::vector<SimTeteMot> SimTeteMotsControle() { return Copie(&TeteState::controles); }

std::vector<SimTeteMot> SimTeteMotsAcquisition() { return Copie(&TeteState::acquisition); }

uint32_t SimTeteControle() { return Copie(&TeteState::controle); }

long SimTeteResetsFifo() { return Copie(&TeteState::resets); }

void SimTeteImpulsions(int n) {
    TeteState& s = Tete();
    std::lock_guard<std::mutex> lock(s.mu);
    s.impulsions = (s.impulsions + static_cast<uint32_t>(n)) & 0xFFu;
}

void SimTeteSetStatus(uint32_t status) {
    TeteState& s = Tete();
    std::lock_guard<std::mutex> lock(s.mu);
    s.status = status;
}

bool SimTeteWrite(uint32_t base, uint32_t offset, uint32_t value) {
    if (offset < base) return false;
    const uint32_t rel = offset - base;
    TeteState& s = Tete();
    if (rel == SIM_TETE_MOTEUR) {
        bool vider = false;
        {
            std::lock_guard<std::mutex> lock(s.mu);
            Noter(s.moteur, value);
            if (value == 0 && VidageDemande() && s.lignes.size() != s.lignesVidees) {
                s.lignesVidees = s.lignes.size();
                vider = true;
            }
        }
        if (vider) FIL(SimTeteDumpEnv).detach();
        return true;
    }
    if (rel == SIM_TETE_CONTROLE) {
        std::lock_guard<std::mutex> lock(s.mu);
        s.controle = value;
        Noter(s.controles, value);
        return true;
    }
    if (rel >= SIM_TETE_LIGNE && rel < SIM_TETE_LIGNE + 4u * SIM_TETE_MOTS) {
        const int mot = static_cast<int>((rel - SIM_TETE_LIGNE) / 4);
        std::lock_guard<std::mutex> lock(s.mu);
        s.tampon[mot] = value;
        if (mot == SIM_TETE_MOTS - 1 && s.lignes.size() < kMaxLignes) {
            SimTeteLigne l;
            l.tick = TickCourant();
            l.controle = s.controle;
            std::memcpy(l.mots, s.tampon, sizeof l.mots);
            s.lignes.push_back(l);
        }
        return true;
    }
    return false;
}

bool SimTeteRead(uint32_t base, uint32_t offset, uint32_t* value) {
    TeteState& s = Tete();
    if (offset == SIM_TETE_STATUS) {
        std::lock_guard<std::mutex> lock(s.mu);
        *value = s.status;
        return true;
    }
    if (offset == base + SIM_TETE_IMPULSIONS) {
        std::lock_guard<std::mutex> lock(s.mu);
        *value = s.impulsions;
        return true;
    }
    return false;
}

void SimTeteRegisterWrite(int index, uint32_t value) {
    TeteState& s = Tete();
    std::lock_guard<std::mutex> lock(s.mu);
    if (index == REG_W_Reset_Fifo_Tete) {
        if (s.dernierReset == 1 && value == 0) {
            std::memset(s.tampon, 0, sizeof s.tampon);
            ++s.resets;
        }
        s.dernierReset = value;
    } else if (index == REG_W_ECR_Acquisition) {
        Noter(s.acquisition, value);
    }
}

namespace {

// Lines held by the last dump of VKR_PAPER_DUMP written whole.
std::atomic<long> LignesVidees{0};

// The dump of SimTeteDumpPbm; *lignes gets the lines it holds.
bool EcrirePbm(const char* systemPath, size_t* lignesEcrites) {
    const std::vector<SimTeteLigne> lignes = SimTeteLignes();
    const size_t largeur = lignes.size();
    *lignesEcrites = largeur;
    const size_t octetsLigne = (largeur + 7) / 8;
    char entete[64];
    const int n = std::snprintf(entete, sizeof entete, "P4\n%zu %d\n", largeur, SIM_TETE_POINTS);
    std::vector<uint8_t> image(octetsLigne * SIM_TETE_POINTS, 0);
    for (size_t x = 0; x < largeur; ++x) {
        for (int dot = 0; dot < SIM_TETE_POINTS; ++dot) {
            if (((lignes[x].mots[dot / 32] >> (dot % 32)) & 1u) == 0) continue;
            const size_t y = static_cast<size_t>(SIM_TETE_POINTS - 1 - dot);
            image[y * octetsLigne + x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
        }
    }
    CreerDossiers(systemPath);
    const int fd = sys_open(systemPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = sys_write(fd, entete, static_cast<size_t>(n)) == n;
    if (ok && !image.empty())
        ok = sys_write(fd, image.data(), image.size()) == static_cast<ssize_t>(image.size());
    sys_close(fd);
    return ok;
}

}  // namespace

bool SimTeteDumpPbm(const char* systemPath) {
    size_t lignes = 0;
    return EcrirePbm(systemPath, &lignes);
}

bool SimTeteEtatVidage(long* capturees, long* videes) {
    if (!VidageDemande()) return false;
    TeteState& s = Tete();
    {
        std::lock_guard<std::mutex> lock(s.mu);
        *capturees = static_cast<long>(s.lignes.size());
    }
    *videes = LignesVidees.load(std::memory_order_acquire);
    return true;
}

bool SimTeteDumpPng(const char* systemPath) {
    const std::vector<SimTeteLigne> lignes = SimTeteLignes();
    const int largeur = lignes.empty() ? 1 : static_cast<int>(lignes.size());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, largeur, SIM_TETE_POINTS);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < SIM_TETE_POINTS; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
        for (int x = 0; x < largeur; ++x) row[x] = 0xFFFFFF;
    }
    for (size_t x = 0; x < lignes.size(); ++x) {
        for (int dot = 0; dot < SIM_TETE_POINTS; ++dot) {
            if (((lignes[x].mots[dot / 32] >> (dot % 32)) & 1u) == 0) continue;
            auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(SIM_TETE_POINTS - 1 - dot) *
                                                               static_cast<size_t>(stride));
            row[x] = 0;
        }
    }
    cairo_surface_mark_dirty(surface);
    CreerDossiers(systemPath);
    const bool ok = PngWrite(surface, systemPath) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

void SimTeteDumpEnv() {
    const char* chemin = std::getenv("VKR_PAPER_DUMP");
    if (chemin == nullptr || chemin[0] == '\0') return;
    std::lock_guard<std::mutex> lock(VerrouVidage());
    const std::string base(chemin);
    size_t lignes = 0;
    const bool ok = EcrirePbm((base + ".pbm").c_str(), &lignes);
    SimTeteDumpPng((base + ".png").c_str());
    if (ok) LignesVidees.store(static_cast<long>(lignes), std::memory_order_release);
}
