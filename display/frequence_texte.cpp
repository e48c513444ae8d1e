// Frequency text of a period, shared by the cursor texts and the automatic measurements.
// Weak: the cursor texts' own definition, where it lands, takes its place. Main thread.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "display/temps_textes.h"

__attribute__((weak)) void CALCUL_FREQUENCE(char* text, float d) {
    if (text == nullptr) return;
    const size_t n = std::strlen(text);
    char* fin = text + n;
    const size_t reste = n < cLongTexteTemps ? cLongTexteTemps - n : 0;
    if (reste == 0) return;
    const double a = std::fabs(static_cast<double>(d));
    if (a != 0 && a <= 10) {
        double f = 1 / a;
        const char* prefixe = "";
        if (f >= 1000) {
            f /= 1000;
            prefixe = "k";
            if (f >= 1000) {
                f /= 1000;
                prefixe = "M";
            }
        }
        const int decimales = f < 10 ? 3 : (f < 100 ? 2 : 1);
        std::snprintf(fin, reste, "%6.*f %sHz", decimales, f, prefixe);
    } else {
        std::snprintf(fin, reste, "  ---- Hz");
    }
}
