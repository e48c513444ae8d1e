#include "core/trace_demarrage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"

void TRACE_DEMARRAGE(const char* etape) {
    static const bool actif = [] {
        const char* v = getenv("VKR_STARTUP_TRACE");
        return v != nullptr && strcmp(v, "1") == 0;
    }();
    if (!actif) return;
    fprintf(stderr, "startup %s %lld\n", etape, static_cast<long long>(MonoMicros()));
}
