// VNC and FTP access: the x11vnc start line, the switch that asks for a password and the
// password itself (x11vnc's own file, the FTP account and the SHA-1 reference the remote
// password command checks). The password never reaches a shell unquoted and is never kept in
// clear. Main thread, except LANCER_VNC during start-up (TCP/IP thread).
#include <cstdio>
#include <cstring>
#include <string>

#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "remote/fichier_sur.h"
#include "remote/password.h"
#include "remote/reseau.h"
#include "remote/services.h"
#include "remote/var_itf.h"
#include "storage/services.h"
#include "ui/zones.h"

char ValiditePasswordVNC = 0;

namespace {

bool VncExiste() {
    struct stat st;
    return sys_stat("/root/vnc", &st) == 0;
}

}  // namespace

void LANCER_VNC() {
    RECUP_OU_FERMER_PROGRAMME(1, "x11vnc");
    if (Debug_VKR7395 != 0 || OnEstDansGnome != 0 || Emulation != 0) return;
    const char* zone = Appareil_VKR7396 == 1 ? "1280x1024+0+0" : Appareil_VKR7396 == 2 ? "1366x768+0+0" : "1280x800+0+0";
    char c[160];
    if (VncExiste())
        std::snprintf(c, sizeof c, "x11vnc -clip %s  -rfbauth /root/passvnc -forever -o NULL &", zone);
    else
        std::snprintf(c, sizeof c, "x11vnc -clip %s -forever -o NULL &", zone);
    System(c);
}

// The new password: x11vnc's file, the reference digest and the FTP account's password.
void ENREGISTRER_PASSWORD_VNC(const char* password) {
    const std::string stocker = "x11vnc -storepasswd " + CITER_SHELL(password) + " /root/passvnc";
    System(stocker.c_str());
    char empreinte[41];
    CALCUL_SHA1_LIGNE(password, empreinte);
    if (empreinte[0] != '\0') {
        // The reference in sha1sum's line form over the file the digest was once taken from.
        const std::string ligne = std::string(empreinte) + "  /root/passvnc1\n";
        ECRIRE_FICHIER_SUR("/root/passvnc2", ligne.data(), ligne.size());
    }
    // The FTP account's password goes on the standard input of passwd, never on its command line.
    if (FILE* f = Popen("passwd --stdin ftp", "w")) {
        std::fprintf(f, "%s\n", password);
        Pclose(f);
    }
}

void MODIF_ValiditePasswordVNC() {
    if (!VncExiste()) {
        System("echo 1 >/root/vnc");
        System("cp /etc/vsftpd.conf1 /etc/vsftpd.conf");
    } else {
        sys_unlink("/root/vnc");
        System("cp /etc/vsftpd.conf0 /etc/vsftpd.conf");
    }
    System("/etc/init.d/vsftpd stop");
    System("vsftpd &");
    Sync();
    LANCER_VNC();
    APPEL_VNC();
}

void VALIDER_PASSWORD_VNC() {
    BufferNom[10] = '\0';
    char password[16];
    size_t n = 0;
    for (const char* p = BufferNom; *p != '\0' && n + 1 < sizeof password; ++p)
        if (*p != ' ') password[n++] = *p;
    password[n] = '\0';
    ENREGISTRER_PASSWORD_VNC(password);
    LANCER_VNC();
    RETOUR_VNC();
}
