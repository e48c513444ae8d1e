// Kernel release (see noyau.h).
#include "platform/noyau.h"

#include <sys/utsname.h>

#include <cstdio>

#include "platform/root.h"

std::string ReleaseNoyau() {
    if (!RootIsSystem()) {
        if (FILE* f = std::fopen((RootDir() + "/platform/canned/uname-r").c_str(), "r")) {
            char ligne[256] = "";
            const bool lu = std::fgets(ligne, sizeof ligne, f) != nullptr;
            std::fclose(f);
            if (lu) {
                std::string r = ligne;
                while (!r.empty() && (r.back() == '\n' || r.back() == '\r')) r.pop_back();
                return r;
            }
        }
    }
    struct utsname u;
    if (uname(&u) != 0) return "";
    return u.release;
}
