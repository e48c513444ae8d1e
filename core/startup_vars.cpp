// Start-up globals: command-line letters, machine checks, run flags, start-page state.
#include "core/startup_vars.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/clock.h"

char Debug_VKR7395 = 0;
char TypeEcr = 3;
char EmulPapier = 0;
char TypeMicro = 0;
char NoyauVirtuel = 0;
char OnEstDansGnome = 0;
uid_t uidcourant = 0;
char ReperCourant[PATH_MAX] = "/";
char Possible_ntp = 0;

std::atomic<char> FinProgramme{0};
std::atomic<char> FinDemarrage{0};
std::atomic<char> Cpt_Demarr_{0};
char MiseSousTension = 0;
char OnDemandeLeReset = 0;
char OnAPeutEtreUnBug = 0;
int OnAAppuyerSurF7PuisF3 = 0;
char PageRelease = 0;

unsigned int FinPageGarde = 0;
char AppelVersionTotal = 0;
char ErreurManqueFichier = 0;
int ErrorTCPIP = 0;
char UsbEthernet = 0;
char MaxPositionReglage = 3;

namespace {

// The start-up wait: the flags are atomics; the mutex only orders a flag's change and its
// signal against a waiter's check, so that no wake-up is lost.
std::mutex MutexDemarrage;   // guards no data: orders a flag's change against a waiter's check
std::condition_variable ReveilDemarrage;

}  // namespace

void SIGNALER_DEMARRAGE() {
    { std::lock_guard<std::mutex> verrou(MutexDemarrage); }
    ReveilDemarrage.notify_all();
}

bool ATTENDRE_DEMARRAGE_JUSQUA(int64_t t, bool (*pret)()) {
    if (pret()) return true;
    if (ManualClockInstalled()) {
        SleepUntilMono(t);
        return pret();
    }
    const auto echeance = std::chrono::steady_clock::now() + std::chrono::microseconds(t - MonoMicros());
    std::unique_lock<std::mutex> verrou(MutexDemarrage);
    return ReveilDemarrage.wait_until(verrou, echeance, pret);
}
