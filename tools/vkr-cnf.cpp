// vkr-cnf: set-up images from the command line, under VKR_ROOT like the program.
//   vkr-cnf export PATH.cnf                  write Config and the scripts to a .cnf set-up file
//   vkr-cnf import PATH.cnf                  import a .cnf set-up file and save it
//   vkr-cnf poke OFFSET VALUE [OFFSET VALUE ...]   change bytes of Config and save
// PATH is a system path ("/var/ftp/HD/demo.cnf"); numbers take C notation (0x41).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/coherence.h"
#include "core/config_store.h"
#include "platform/root.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: vkr-cnf export PATH.cnf\n"
                 "       vkr-cnf import PATH.cnf\n"
                 "       vkr-cnf poke OFFSET VALUE [OFFSET VALUE ...]\n");
    return 2;
}

bool Nombre(const char* text, long min, long max, long* out) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || v < min || v > max) return false;
    *out = v;
    return true;
}

// Loads the images as the program does at start-up, the paper geometry first: the set-up repair
// bounds the paper bands and the logic-trace height by it (left at 0, every band would shrink to 0).
void Charger() {
    CheckRootOrExit();
    PrepareRoot();
    INIT_VAR_IMPRIMANTE_DEBUT();
    RECUP_CONF_TOTAL();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const char* cmd = argv[1];
    if (std::strcmp(cmd, "export") == 0 && argc == 3) {
        Charger();
        int err = SAUVE_FICHIER_CNF(argv[2]);
        if (err != 0) {
            std::fprintf(stderr, "vkr-cnf: cannot write %s: %s\n", argv[2], std::strerror(err));
            return 1;
        }
        return 0;
    }
    if (std::strcmp(cmd, "import") == 0 && argc == 3) {
        Charger();
        if (RECUP_CONF_EXTERNE(argv[2]) != 0) {
            std::fprintf(stderr, "vkr-cnf: %s holds no set-up this recorder can read\n", argv[2]);
            return 1;
        }
        SAUVE_GLOBAL();
        return 0;
    }
    if (std::strcmp(cmd, "poke") == 0 && argc >= 4 && (argc - 2) % 2 == 0) {
        long offsets[64], values[64];
        int n = 0;
        for (int i = 2; i < argc; i += 2) {
            if (n == 64) return Usage();
            if (!Nombre(argv[i], 0, static_cast<long>(sizeof(Config)) - 1, &offsets[n]) ||
                !Nombre(argv[i + 1], -128, 255, &values[n])) {
                std::fprintf(stderr, "vkr-cnf: bad pair %s %s (offset 0..%zu, byte value)\n",
                             argv[i], argv[i + 1], sizeof(Config) - 1);
                return 2;
            }
            ++n;
        }
        Charger();
        uint8_t* image = reinterpret_cast<uint8_t*>(&Config);
        for (int k = 0; k < n; ++k) image[offsets[k]] = static_cast<uint8_t>(values[k]);
        SAUVE_GLOBAL();
        return 0;
    }
    return Usage();
}
