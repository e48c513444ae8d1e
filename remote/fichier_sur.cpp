// Whole-file rewrites through a file beside and a rename, and the small text reads of the
// network settings files. Any thread.
#include "remote/fichier_sur.h"

#include <cerrno>
#include <fcntl.h>
#include <string>

#include "platform/sysio.h"

bool ECRIRE_FICHIER_SUR(const char* path, const void* data, size_t n, mode_t mode) {
    const std::string neuf = std::string(path) + ".new";
    sys_unlink(neuf.c_str());
    const int fd = sys_open(neuf.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    const char* p = static_cast<const char*>(data);
    size_t fait = 0;
    bool ok = true;
    while (fait < n) {
        const ssize_t w = sys_write(fd, p + fait, n - fait);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            ok = false;
            break;
        }
        fait += static_cast<size_t>(w);
    }
    if (ok && sys_fsync(fd) != 0) ok = false;
    if (sys_close(fd) != 0) ok = false;
    if (ok && sys_rename(neuf.c_str(), path) != 0) ok = false;
    if (!ok) sys_unlink(neuf.c_str());
    return ok;
}

long LIRE_FICHIER_TEXTE(const char* path, char* buffer, size_t size) {
    if (size == 0) return -1;
    buffer[0] = '\0';
    const int fd = sys_open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    size_t total = 0;
    while (total + 1 < size) {
        const ssize_t r = sys_read(fd, buffer + total, size - 1 - total);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        total += static_cast<size_t>(r);
    }
    sys_close(fd);
    buffer[total] = '\0';
    return static_cast<long>(total);
}
