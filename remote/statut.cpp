// Status model of the remote interface: the status byte and its service-request bit, the
// standard event register and the recorder alarm register with their enable masks. Every
// operation that changes a register goes through these functions; they may be called from any
// thread (main loop, 5 ms tick, acquisition, TCP/IP thread) and run under verrouStatut.
#include "remote/var_itf.h"

std::atomic<uint8_t> RegEtatSTB{0};
std::atomic<uint8_t> RegValidSRQ{0};
std::atomic<uint8_t> RegEtatStd{0};
std::atomic<uint8_t> RegValidStd{0};
std::atomic<int> RegEtatAlarm{0};
std::atomic<int> RegValidAlarm{0};
unsigned RegValidPpoll = 0;
uint8_t Etat_ist = 0;
std::mutex verrouStatut;   // guards the status registers' read-modify-writes

namespace {

// Callers hold verrouStatut.
void PoseSTB(uint8_t bits) {
    const uint8_t stb = RegEtatSTB.load();
    if ((stb & bits) == bits) return;
    uint8_t nouveau = static_cast<uint8_t>(stb | bits);
    if (RegValidSRQ.load() & bits) nouveau |= 64;
    RegEtatSTB.store(nouveau);
}

void EnleveSTB(uint8_t bits) {
    uint8_t stb = static_cast<uint8_t>(RegEtatSTB.load() & ~bits);
    if (RegValidSRQ.load() & stb & ~64)
        stb |= 64;
    else
        stb &= static_cast<uint8_t>(~64);
    RegEtatSTB.store(stb);
}

}  // namespace

void SET_SRQ_STB(uint8_t bits) {
    std::lock_guard<std::mutex> verrou(verrouStatut);
    PoseSTB(bits);
}

void CLR_SRQ_STB(uint8_t bits) {
    std::lock_guard<std::mutex> verrou(verrouStatut);
    EnleveSTB(bits);
}

void SET_SRQ_STD(uint8_t bits) {
    std::lock_guard<std::mutex> verrou(verrouStatut);
    const uint8_t esr = static_cast<uint8_t>(RegEtatStd.load() | bits);
    RegEtatStd.store(esr);
    if (bits != 0 && (esr & RegValidStd.load()) != 0) PoseSTB(32);
}

void CLR_SRQ_STD() {
    std::lock_guard<std::mutex> verrou(verrouStatut);
    RegEtatStd.store(0);
    EnleveSTB(32);
}

void SET_SRQ_ALARM(int bits) {
    std::lock_guard<std::mutex> verrou(verrouStatut);
    const int alarme = RegEtatAlarm.load() | bits;
    RegEtatAlarm.store(alarme);
    if (bits != 0 && (alarme & RegValidAlarm.load()) != 0) PoseSTB(1);
}

void CLR_SRQ_ALARM() {
    std::lock_guard<std::mutex> verrou(verrouStatut);
    RegEtatAlarm.store(0);
    EnleveSTB(1);
}

// *SRE: the mask (bit 64 never stored), then RQS re-evaluated against it.
void ECRIRE_SRE(uint8_t masque) {
    std::lock_guard<std::mutex> verrou(verrouStatut);
    RegValidSRQ.store(static_cast<uint8_t>(masque & ~64));
    EnleveSTB(0);
}

// *ESE: the mask, then ESB follows ESR & ESE.
void ECRIRE_ESE(uint8_t masque) {
    std::lock_guard<std::mutex> verrou(verrouStatut);
    RegValidStd.store(masque);
    if ((RegEtatStd.load() & masque) == 0)
        EnleveSTB(32);
    else if ((RegEtatSTB.load() & 32) == 0)
        PoseSTB(32);
}

// SRQ_ENABLE: the alarm mask, then the alarm summary follows alarm & mask.
void ECRIRE_VALID_ALARME(int masque) {
    std::lock_guard<std::mutex> verrou(verrouStatut);
    RegValidAlarm.store(masque);
    if ((RegEtatAlarm.load() & masque) == 0)
        EnleveSTB(1);
    else if ((RegEtatSTB.load() & 1) == 0)
        PoseSTB(1);
}

// Reads a register and clears it with its summary bit, in one step (the *ESR? and SRQ_TYPE
// queries), so that an event raised meanwhile by another thread is not lost.
uint8_t LIRE_ET_EFFACER_ESR() {
    std::lock_guard<std::mutex> verrou(verrouStatut);
    const uint8_t esr = RegEtatStd.load();
    RegEtatStd.store(0);
    EnleveSTB(32);
    return esr;
}

int LIRE_ET_EFFACER_ALARME() {
    std::lock_guard<std::mutex> verrou(verrouStatut);
    const int alarme = RegEtatAlarm.load();
    RegEtatAlarm.store(0);
    EnleveSTB(1);
    return alarme;
}
