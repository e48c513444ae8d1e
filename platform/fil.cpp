// Thread starts with an alternate signal stack each (platform/fil.h). The stack is mapped at the
// thread's start and given back at its end, with the one it replaced (a sanitizer's, or none).
#include "platform/fil.h"

#include <signal.h>
#include <sys/mman.h>

namespace {

// A started thread's alternate stack, and the one it replaced, given back at the thread's end.
thread_local void* PileFil = nullptr;
thread_local stack_t PileAvantFil = {};

struct tDepartFil {
    void* (*corps)(void*);
    void* argument;
};

void* DepartFil(void* p) {
    const tDepartFil depart = *static_cast<tDepartFil*>(p);
    delete static_cast<tDepartFil*>(p);
    DEBUT_FIL();
    void* resultat = depart.corps(depart.argument);
    FIN_FIL();
    return resultat;
}

}  // namespace

void DEBUT_FIL() {
    if (PileFil != nullptr) return;
    void* p = mmap(nullptr, cTaillePileSignal, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return;
    stack_t pile = {};
    pile.ss_sp = p;
    pile.ss_size = cTaillePileSignal;
    if (sigaltstack(&pile, &PileAvantFil) != 0) {
        munmap(p, cTaillePileSignal);
        return;
    }
    PileFil = p;
}

void FIN_FIL() {
    if (PileFil == nullptr) return;
    stack_t avant = PileAvantFil;
    if ((avant.ss_flags & SS_DISABLE) != 0) {
        avant = {};
        avant.ss_flags = SS_DISABLE;
    }
    sigaltstack(&avant, nullptr);
    munmap(PileFil, cTaillePileSignal);
    PileFil = nullptr;
}

int LANCER_FIL(pthread_t* fil, void* (*corps)(void*), void* argument) {
    tDepartFil* depart = new tDepartFil{corps, argument};
    const int r = pthread_create(fil, nullptr, DepartFil, depart);
    if (r != 0) delete depart;
    return r;
}
