// Access password check: the digest is computed in-process (libcrypto, opened on first use),
// never through a shell, and compared with the 40 hex digits that start the reference file's
// first line. Nothing is written. Main loop.
#include "remote/password.h"

#include <cctype>
#include <cstring>
#include <fcntl.h>

#include "platform/bibliotheques.h"
#include "platform/sysio.h"
#include "remote/var_itf.h"

void CALCUL_SHA1_LIGNE(const char* text, char out[41]) {
    unsigned char empreinte[EVP_MAX_MD_SIZE];
    unsigned int longueur = 0;
    out[0] = '\0';
    const tBibCrypto* c = BIB_CRYPTO();
    if (c == nullptr) return;
    EVP_MD_CTX* ctx = c->MD_CTX_new();
    if (ctx == nullptr) return;
    const bool ok = c->DigestInit_ex(ctx, c->sha1(), nullptr) == 1 &&
                    c->DigestUpdate(ctx, text, std::strlen(text)) == 1 && c->DigestUpdate(ctx, "\n", 1) == 1 &&
                    c->DigestFinal_ex(ctx, empreinte, &longueur) == 1 && longueur == 20;
    c->MD_CTX_free(ctx);
    if (!ok) return;
    static const char hex[] = "0123456789abcdef";
    for (unsigned i = 0; i < 20; ++i) {
        out[2 * i] = hex[empreinte[i] >> 4];
        out[2 * i + 1] = hex[empreinte[i] & 15];
    }
    out[40] = '\0';
}

uint8_t TEST_PASSWORD() {
    char reference[41] = {};
    const int fd = sys_open("/root/passvnc2", O_RDONLY);
    if (fd < 0) return 1;
    const ssize_t n = sys_read(fd, reference, 40);
    sys_close(fd);
    if (n != 40) return 1;
    for (int i = 0; i < 40; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(reference[i]))) return 1;
    char calcul[41];
    BufferNom[sizeof BufferNom - 1] = '\0';
    CALCUL_SHA1_LIGNE(BufferNom, calcul);
    if (calcul[0] == '\0') return 1;
    for (int i = 0; i < 40; ++i)
        if (std::tolower(static_cast<unsigned char>(reference[i])) != calcul[i]) return 1;
    return 0;
}
