#include "platform/fichiers_recents.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/root.h"
#include "platform/sysio.h"

namespace fs = std::filesystem;

std::vector<FichierRecent> RECHERCHE_FICHIERS_RECENTS(const std::string& folder, std::time_t now, long maxAgeSec,
                                                      bool* listed) {
    std::vector<FichierRecent> fichiers;
    const fs::path base = HostPath(folder);
    std::error_code ec;
    fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, ec);
    if (listed != nullptr) *listed = !ec;
    if (ec) return fichiers;
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path& p = it->path();
        if (p.native().find(".Trash") != std::string::npos) continue;
        const std::string nom = p.filename().native();
        if (nom.size() < 4 || nom.compare(nom.size() - 4, 4, ".rec") != 0) continue;
        FichierRecent f;
        f.chemin = SystemPath(p.native());
        if (sys_lstat(f.chemin.c_str(), &f.etat) != 0 || !S_ISREG(f.etat.st_mode)) continue;
        if (now - f.etat.st_atim.tv_sec >= maxAgeSec) continue;
        f.relatif = p.lexically_relative(base).native();
        fichiers.push_back(f);
    }
    std::sort(fichiers.begin(), fichiers.end(),
              [](const FichierRecent& a, const FichierRecent& b) { return a.chemin < b.chemin; });
    return fichiers;
}

bool COPIE_FICHIER_PRESERVE(const FichierRecent& f, const std::string& target) {
    const fs::path cible = HostPath(target);
    std::error_code e;
    fs::create_directories(cible.parent_path(), e);
    bool ok = !e && fs::copy_file(HostPath(f.chemin), cible, fs::copy_options::overwrite_existing, e) && !e;
    if (!ok) return false;
    const struct timespec temps[2] = {f.etat.st_atim, f.etat.st_mtim};
    fs::permissions(cible, static_cast<fs::perms>(f.etat.st_mode & 07777), e);
    ok = !e && sys_utimensat(target.c_str(), temps) == 0;
    struct stat copie;
    return ok && sys_stat(target.c_str(), &copie) == 0 && copie.st_size == f.etat.st_size;
}
