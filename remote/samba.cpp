// Network share: the three one-line settings files, the CIFS mount on /folderServer/ and the
// state the storage pages read. The first mount runs on the soft thread; later mounts, unmounts
// and tests on the main thread. sambaState, sambaError and MontageReseauOK are plain shared
// values (atomics), written whole.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/mount.h>

#include "platform/sysio.h"
#include "remote/fichier_sur.h"
#include "remote/reseau.h"
#include "remote/services.h"

std::atomic<bool> sambaState{false};
std::atomic<int> sambaError{0};
std::atomic<char> MontageReseauOK{0};
uint8_t TestSambaAuxil = 0;

namespace {

constexpr unsigned long cMagicMount = 0xC0ED0000ul;

// First line of a settings file, at most 64 characters, line feed and blanks removed.
void LireFichierSamba(const char* path, char* text) {
    text[0] = '\0';
    char brut[256];
    if (LIRE_FICHIER_TEXTE(path, brut, sizeof brut) < 0) return;
    size_t n = 0;
    for (size_t i = 0; brut[i] != '\0' && brut[i] != '\n' && i < 64; ++i)
        if (brut[i] != ' ' && brut[i] != '\r' && brut[i] != '\t') text[n++] = brut[i];
    text[n] = '\0';
}

int MonterAvec(unsigned long flags) {
    char adresse[65], nom[65], password[65];
    LIRE_ADRESSE_SAMBA(adresse);
    LIRE_NOM_SAMBA(nom);
    LIRE_PASSWORD_SAMBA(password);
    formatSambaAddress(adresse);
    char options[400];
    OPTIONS_SAMBA(options, sizeof options, adresse, nom, password);
    if (sys_mount(adresse, "/folderServer/", "cifs", flags, options) == 0) return 0;
    return errno;
}

}  // namespace

void LIRE_ADRESSE_SAMBA(char* text) { LireFichierSamba("/root/ADRESSE_SAMBA", text); }
void LIRE_NOM_SAMBA(char* text) { LireFichierSamba("/root/NOM_SAMBA", text); }
void LIRE_PASSWORD_SAMBA(char* text) { LireFichierSamba("/root/PASSWORD_SAMBA", text); }

void formatSambaAddress(char* text) {
    const size_t n = std::strlen(text);
    if (n >= 2 && text[0] == '/' && text[1] == '/') text[0] = text[1] = '\\';
    if (n >= 4)
        for (size_t i = 3; i < n; ++i)
            if (text[i] == '/') text[i] = '\\';
}

void OPTIONS_SAMBA(char* out, size_t size, const char* source, const char* nom, const char* password) {
    // A ',' ends a mount option; CIFS reads ",," in the password as one literal comma.
    std::string mdp;
    for (const char* p = password; *p != '\0'; ++p) {
        mdp += *p;
        if (*p == ',') mdp += ',';
    }
    std::snprintf(out, size, "sec=ntlm,unc=%s,username=%s,password=%s", source, nom, mdp.c_str());
}

void MOUNT_SAMBA() {
    MontageReseauOK = 0;
    const int err = MonterAvec(cMagicMount);
    if (err == 0) {
        sambaError = 0;
        sambaState = true;
        return;
    }
    sambaError = err;
    sambaState = err == EBUSY;
}

void UMOUNT_SAMBA() {
    MontageReseauOK = 0;
    sambaError = sys_umount2("/folderServer", MNT_FORCE) == 0 ? 0 : errno;
    sambaState = false;
}

uint8_t TESTER_SI_SAMBA() {
    const char etat = sambaState.load() ? 1 : 0;
    MontageReseauOK = etat;
    return static_cast<uint8_t>(etat);
}

uint32_t testSamba() {
    if (!sambaState.load()) return 0;
    const int err = MonterAvec(cMagicMount | MS_SILENT);
    return err == 0 || err == EBUSY ? 1 : 0;
}

// Nothing is sent to the share from the soft thread: copies go through the end of an
// acquisition (DEMARRE_SAUVE_SERVEUR).
void SEND_SAMBA() {}
