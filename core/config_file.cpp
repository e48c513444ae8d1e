// Configuration store, set-up files: .cnf export and import (this layout and the older
// models' through their converters), the scripts carried with a set-up, the current set-up
// name and the set-up wipe. Runs on the main thread (and on the TCP/IP thread for remote
// set-up transfers); script engines are stopped under verrou.
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#include "acquisition/board_slots.h"
#include "app/coherence.h"
#include "core/config_store.h"
#include "core/demande_son.h"
#include "core/import_ancien.h"
#include "core/type.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "scripting/services.h"
#include "storage/services.h"

namespace {

// Older model VKR592: type mark, script flag in its version byte, scripts after the image.
constexpr int16_t TYPE_CNF_VKR592 = 50;
constexpr uint8_t VKR592_AVEC_SCRIPTS = 0x40;
constexpr size_t LONGUEUR_VKR592_AVEC_SCRIPTS = LONGUEUR_CNF_VKR592 + LONGUEUR_SCRIPTS;   // 91608

// Function-channel count as the coherence rule allows it (1..24).
char NombreFonctionsValide() {
    const char n = Config.NombreFonctionsActives;
    return (n < 1 || n > NB_SCRIPT) ? 1 : n;
}

// After an image was taken without its scripts: convert older function definitions and
// restart the scripts in place.
int SansScripts() {
    CONVERT_ANCIENNES_FONCTIONS();
    RELANCER_SCRIPT();
    return 0;
}

int ImporterImage(const uint8_t* image, size_t length);

}  // namespace

int SAUVE_FICHIER_CNF(const char* path) { return SAUVE_FICHIER_CNF_SUR(path, nullptr); }

int SAUVE_FICHIER_CNF_SUR(const char* path, const std::function<void()>& avantRemplacement) {
    const std::string cible = path;
    const size_t barre = cible.find_last_of('/');
    std::string temp = cible;
    temp.insert(barre == std::string::npos ? 0 : barre + 1, ".~");
    const std::string dossier = barre == std::string::npos ? "." : (barre == 0 ? "/" : cible.substr(0, barre));
    sys_unlink(temp.c_str());
    int fd = sys_open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return errno != 0 ? errno : EIO;
    int err = 0;
    const uint8_t* parts[2] = {reinterpret_cast<const uint8_t*>(&Config),
                               reinterpret_cast<const uint8_t*>(Script)};
    const size_t lengths[2] = {LONGUEUR_IMAGE_CONFIG, LONGUEUR_SCRIPTS};
    for (int k = 0; k < 2 && err == 0; ++k) {
        size_t done = 0;
        while (done < lengths[k]) {
            ssize_t w = sys_write(fd, parts[k] + done, lengths[k] - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                err = (w < 0 && errno != 0) ? errno : ENOSPC;
                break;
            }
            done += static_cast<size_t>(w);
        }
    }
    if (err == 0 && sys_fsync(fd) != 0) err = errno != 0 ? errno : EIO;
    if (sys_close(fd) != 0 && err == 0) err = errno != 0 ? errno : EIO;
    if (err == 0) {
        if (avantRemplacement) avantRemplacement();
        if (sys_rename(temp.c_str(), cible.c_str()) != 0) err = errno != 0 ? errno : EIO;
    }
    if (err != 0) {
        sys_unlink(temp.c_str());   // never a partial set-up file left behind
        return err;
    }
    // The rename itself reaches the disk with the folder.
    const int d = sys_open(dossier.c_str(), O_RDONLY);
    if (d >= 0) {
        sys_fsync(d);
        sys_close(d);
    }
    return 0;
}

int SAUVE_CONFIG_ERREUR() { return SAUVE_FICHIER_CNF(FICHIER_SETUP_ERREUR); }

int RECUP_FICHIER_MEM(const uint8_t* image, size_t length) {
    const int r = ImporterImage(image, length);
    // Folders and names of an imported set-up are used (ALLER_VER) before its repair.
    if (r == 0) COHER_DOSSIERS_SETUP();
    return r;
}

namespace {

int ImporterImage(const uint8_t* image, size_t length) {
    if (image == nullptr || length < 3) return 1;
    if (length >= LONGUEUR_CNF_VKR7398 && CONVERT_VKR7398(image)) return SansScripts();

    const int16_t type = static_cast<int16_t>(image[0] | (image[1] << 8));
    const uint8_t versionCnf = image[2];
    if (type == TYPE_CNF_7381_1) {
        if (length < LONGUEUR_IMAGE_CONFIG) return 1;   // truncated image: refused
        std::memcpy(&Config, image, LONGUEUR_IMAGE_CONFIG);
        if (versionCnf != 0 && length >= LONGUEUR_FICHIER_CNF) {
            RECUPERER_SCRIPT(image + LONGUEUR_IMAGE_CONFIG);
            return 0;
        }
        return SansScripts();   // no script block: keep the scripts, restart them
    }

    const bool scriptsSuivent =
        (type == TYPE_CNF_VKR592) ? (versionCnf & VKR592_AVEC_SCRIPTS) != 0 : versionCnf != 0;
    if (length < LONGUEUR_CNF_VKR592 || !CONVERT_VKR592(image)) return 1;
    if (scriptsSuivent && length >= LONGUEUR_VKR592_AVEC_SCRIPTS) {
        RECUPERER_SCRIPT(image + LONGUEUR_CNF_VKR592);
        return 0;
    }
    return SansScripts();
}

}  // namespace

int RECUP_CONF_EXTERNE(const char* path) {
    std::vector<uint8_t> buffer(LONGUEUR_BUFFER_IMPORT, 0);
    int fd = sys_open(path, O_RDONLY);
    if (fd < 0) return 1;
    size_t total = 0;
    bool erreur = false;
    while (total < buffer.size()) {
        ssize_t r = sys_read(fd, buffer.data() + total, buffer.size() - total);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) erreur = true;
        if (r <= 0) break;
        total += static_cast<size_t>(r);
    }
    sys_close(fd);
    if (erreur || RECUP_FICHIER_MEM(buffer.data(), total) != 0) return 1;

    RECUP_ALLER_VER();
    SAV_NOMFICHIER(ConfBase.NomConfigCourante, path);
    SAUVEGARDE_SCRIPT();
    SAUVE_GLOBAL();
    ConfBase.ValidNomConfigCourante = MOT_VALIDE;   // saved with the next SAUVE_GLOBAL
    return 0;
}

void RECUP_FILE_REARM() {
    // Never a set-up outside the disk's base folder.
    if (!DOSSIER_SOUS_BASE(Config.DirectoryConfigSuiv, sizeof Config.DirectoryConfigSuiv) ||
        !NOM_SANS_DOSSIER(Config.NomConfigSuiv, sizeof Config.NomConfigSuiv))
        return;
    std::string path(RepertoireBase[0], LONGUEUR_CHAMP(RepertoireBase[0]));
    path.append(Config.DirectoryConfigSuiv, LONGUEUR_CHAMP(Config.DirectoryConfigSuiv));
    path.append(Config.NomConfigSuiv, LONGUEUR_CHAMP(Config.NomConfigSuiv));
    path += ".cnf";
    RECUP_CONF_EXTERNE(path.c_str());
}

void RELANCER_SCRIPT() {
    for (int i = 0; i < NB_SCRIPT; ++i) {
        std::lock_guard<std::mutex> lock(verrou);
        quit_moteur_script(static_cast<char>(i));
    }
    LANCEMENT_TOUS_SCRIPTS();
    // An imported count is not clamped yet: never publish one outside 1..24.
    NbVoieParCarte[7] = NombreFonctionsValide();
}

void RECUPERER_SCRIPT(const uint8_t* block) {
    std::memcpy(Script, block, LONGUEUR_SCRIPTS);
    BORNER_LIGNES_SCRIPT();
    RELANCER_SCRIPT();
}

void RECUP_ALLER_VER() {
    ConfBase.TypeDisque = 1;
    ALLER_VER();
    SAUVE_GLOBAL();
    RESET_ETALON();
}

void SAV_NOMFICHIER_N(char* dest, size_t n, const char* path) {
    if (n == 0) return;
    dest[0] = '\0';
    if (path == nullptr) return;
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) return;
    const char* base = slash + 1;
    const char* dot = std::strrchr(base, '.');
    size_t len = dot != nullptr ? static_cast<size_t>(dot - base) : std::strlen(base);
    if (len > n - 1) len = n - 1;
    std::memcpy(dest, base, len);
    dest[len] = '\0';
}

void ON_EFFACE_LES_FICHIER() {
    static const char* const fichiers[] = {
        "/root/vkr7395/confbase.bin", "/root/vkr7395/conf_vkr7395.cnf",
        "/root/vkr7395/scripts.sc",   "/root/vkr7395/script_temp.sc",
        "/root/ADRESSE_SAMBA",        "/root/NOM_SAMBA",
        "/root/PASSWORD_SAMBA",       "/root/BOITE_MAIL",
    };
    TypeSon.store(11);
    for (const char* f : fichiers) {
        std::string commande = std::string("rm -f ") + f;
        System(commande.c_str());
    }
    RESET_BACKUP();
    System("/root/RAZ_WLAN");
    ConfBase.Langue = 1;   // English
}
