// Starting a thread: every thread of the program starts through LANCER_FIL (a pthread) or FIL (a
// std::thread its owner keeps): its body runs between DEBUT_FIL and FIN_FIL, with an alternate
// signal stack of its own, so that a stack overflow on any thread still reaches the crash handler
// (an alternate stack belongs to one thread). Any thread.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <thread>
#include <utility>

// Size of an alternate signal stack: the crash handler's on the main thread, each started thread's.
constexpr size_t cTaillePileSignal = 1 << 16;

void DEBUT_FIL();
void FIN_FIL();
// Answers as pthread_create does.
int LANCER_FIL(pthread_t* fil, void* (*corps)(void*), void* argument);
template <class F>
std::thread FIL(F corps) {
    return std::thread([c = std::move(corps)]() mutable {
        DEBUT_FIL();
        c();
        FIN_FIL();
    });
}
