// Program entry. For now: sandbox root, set-up load, one save, and a line telling where the
// images live.
#include <cstdio>

#include "core/config_store.h"
#include "platform/root.h"

int main() {
    CheckRootOrExit();
    PrepareRoot();
    RECUP_CONF_TOTAL();
    SAUVE_GLOBAL();
    std::printf("root %s\n", RootDir().c_str());
    std::printf("Config %zu bytes, ConfBase %zu bytes\n", sizeof(Config), sizeof(ConfBase));
    return 0;
}
