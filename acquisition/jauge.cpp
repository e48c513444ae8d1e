// Strain-gauge zeroing and its coefficient file "coeffjauge" (72 little-endian floats, the zero
// offset of each input in microstrain). Main thread; the calibers read Coeff_RAZ when a channel
// is re-applied.
#include <cmath>
#include <cstring>
#include <fcntl.h>

#include "acquisition/board_tables.h"
#include "acquisition/etat_partage.h"
#include "acquisition/jauge.h"
#include "acquisition/temperature.h"
#include "core/config_store.h"
#include "core/demande_son.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/reglages_utilisateur.h"
#include "core/varconf.h"
#include "platform/sysio.h"
#include "settings/services.h"

float Coeff_RAZ[NB_VOIE_ANALOGIQUE];

namespace {

constexpr const char* kFichier = "/root/vkr7395/coeffjauge";
constexpr const char* kFichierTemp = "/root/vkr7395/coeffjauge.tmp";
constexpr size_t kTaille = 72 * 4;   // 288 bytes
constexpr float kLimite = 20000.0f;
constexpr uint16_t kSaturation = 65445;

float Borne(float v) {
    if (!std::isfinite(v)) return kLimite;
    return v < -kLimite ? -kLimite : (v > kLimite ? kLimite : v);
}

bool EcrireTout(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        const ssize_t k = sys_write(fd, p, n);
        if (k <= 0) return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

}  // namespace

void LIRE_COEFF_JAUGE() {
    uint8_t octets[kTaille];
    size_t lus = 0;
    const int fd = sys_open(kFichier, O_RDONLY);
    if (fd >= 0) {
        while (lus < kTaille) {
            const ssize_t k = sys_read(fd, octets + lus, kTaille - lus);
            if (k <= 0) break;
            lus += static_cast<size_t>(k);
        }
        sys_close(fd);
    }
    // Absent or short: no zero offsets (the file stays as it is until the next zeroing).
    if (lus < kTaille) {
        for (float& c : Coeff_RAZ) c = 0;
        return;
    }
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        const uint8_t* b = octets + 4 * ch;
        const uint32_t u = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
        float v;
        std::memcpy(&v, &u, sizeof v);
        Coeff_RAZ[ch] = Borne(v);
    }
}

bool ECRITE_COEFF_JAUGE() {
    uint8_t octets[kTaille];
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        uint32_t u;
        std::memcpy(&u, &Coeff_RAZ[ch], sizeof u);
        for (int k = 0; k < 4; ++k) octets[4 * ch + k] = static_cast<uint8_t>(u >> (8 * k));
    }
    // A new file beside the old one, then renamed over it: a failure keeps the old zeros.
    const int fd = sys_open(kFichierTemp, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = EcrireTout(fd, octets, kTaille);
    ok = sys_fsync(fd) == 0 && ok;
    ok = sys_close(fd) == 0 && ok;
    if (!ok || sys_rename(kFichierTemp, kFichier) != 0) {
        sys_unlink(kFichierTemp);
        return false;
    }
    return true;
}

bool INIT_CAPTEUR_JAUGE_(bool toutes) {
    bool voies[NB_VOIE_ANALOGIQUE] = {};
    const int fin = Entree_Maximum < NB_VOIE_ANALOGIQUE ? Entree_Maximum : NB_VOIE_ANALOGIQUE;
    if (toutes) {
        for (int ch = 0; ch < fin; ++ch)
            voies[ch] = Config.TypeEntree[ch] == cJauge && TST_B_ONOFF(Config.OnOffPap, ch);
    } else {
        const int ch = static_cast<uint8_t>(Entree_Courante);
        if (ch < fin && Config.TypeEntree[ch] == cJauge) voies[ch] = true;
    }
    bool reussi = true, zeroModifie = false;
    for (int ch = 0; ch < fin; ++ch) {
        if (!voies[ch]) continue;
        const uint16_t code = TabLecEntree[ch];
        if (code == 0 || code >= kSaturation) {
            // Saturated: the offset would be meaningless; the zero of the scale goes back to 0.
            ZERO_VOIE(ch, 0);
            zeroModifie = true;
            reussi = false;
            continue;
        }
        Coeff_RAZ[ch] = Borne(Coeff_RAZ[ch] + (code - DecalCANReel[ch]) * CoefGainReel[ch]);
    }
    ECRITE_COEFF_JAUGE();
    if (zeroModifie) SAUVE_GLOBAL();
    for (int ch = 0; ch < fin; ++ch)
        if (voies[ch]) MOD_TOTAL_ENTREE(static_cast<char>(ch));
    TypeSon.store(6, std::memory_order_relaxed);
    return reussi;
}

bool APPEL_INIT_JAUGE_une() { return INIT_CAPTEUR_JAUGE_(false); }
bool APPEL_INIT_JAUGE_toutes() { return INIT_CAPTEUR_JAUGE_(true); }
