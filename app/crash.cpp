// Crash handler for SIGSEGV and SIGFPE: header and backtrace written straight to descriptor 2
// with async-signal-safe calls only, then exit status 1, so the watchdog restarts the program
// even when the crash happened inside the allocator. The handler runs on an alternate stack, so
// that a stack overflow is reported too: the main thread's is installed with the handler, every
// other thread gets its own at its start (DEBUT_FIL, through the thread starters of
// platform/fil.h), since an alternate stack serves only the thread that set it.
#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include "buses/services.h"
#include "app/demarrage.h"
#include "platform/fil.h"

namespace {

// The handler's own stack: a stack overflow leaves no room on the thread's stack for it.
alignas(16) char PileSignal[cTaillePileSignal];

void Ecrire(const char* texte, size_t n) {
    while (n > 0) {
        const ssize_t w = write(2, texte, n);
        if (w <= 0) return;
        texte += w;
        n -= static_cast<size_t>(w);
    }
}

}  // namespace

void handler(int sig) {
    // "Error: signal <n>:\n" formatted without stdio.
    char entete[40] = "Error: signal ";
    size_t n = 14;
    char chiffres[12];
    int k = 0;
    unsigned v = sig < 0 ? 0u : static_cast<unsigned>(sig);
    do {
        chiffres[k++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 && k < 11);
    while (k > 0) entete[n++] = chiffres[--k];
    entete[n++] = ':';
    entete[n++] = '\n';
    Ecrire(entete, n);
    void* pile[10];
    const int profondeur = backtrace(pile, 10);
    backtrace_symbols_fd(pile, profondeur, 2);
    PRINT_ERROR_SENT();
    _exit(1);
}

void INSTALLER_HANDLER() {
    // A first backtrace loads what it needs now, so the handler never loads a library.
    void* pile[2];
    backtrace(pile, 2);
    stack_t pileSignal = {};
    pileSignal.ss_sp = PileSignal;
    pileSignal.ss_size = sizeof PileSignal;
    sigaltstack(&pileSignal, nullptr);
    struct sigaction sa = {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigaction(SIGSEGV, &sa, nullptr);
    sigaction(SIGFPE, &sa, nullptr);
}
