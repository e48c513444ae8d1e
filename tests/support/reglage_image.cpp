// The set-up files of a first start, made once per preparation of the root and kept.
#include "support/reglage_image.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "core/type_7381_1.h"
#include "support/recorder.h"
#include "support/temproot.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kConfig = "/root/vkr7395/conf_vkr7395.cnf";
constexpr const char* kBase = "/root/vkr7395/confbase.bin";

struct Empreinte {
  uint64_t h = 1469598103934665603ull;   // FNV-1a, 64 bits
  void Ajouter(const std::string& s) {
    for (unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ull;
    }
    h ^= 0xFF;   // a separator: "ab","c" differs from "a","bc"
    h *= 1099511628211ull;
  }
};

std::string DossierBuild() {
  const char* b = getenv("VKR_BUILD_DIR");
  return b && *b ? b : ".";
}

// Replaces every occurrence of `de` in s by `par`.
std::string Remplacer(std::string s, const std::string& de, const std::string& par) {
  if (de.empty()) return s;
  for (size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + par.size())) s.replace(p, de.size(), par);
  return s;
}

// What the first start depends on: the program, the letters, the environment and every file of
// the root. A run's own TCP port (option.dat) is left out: it leaves no trace in the set-up.
std::string Cle(const std::string& root, const std::string& letters, const std::vector<std::string>& env) {
  Empreinte e;
  const std::string programme = DossierBuild() + "/vkr7395";
  struct stat st {};
  if (stat(programme.c_str(), &st) == 0) {
    e.Ajouter(std::to_string(st.st_size) + "/" + std::to_string(st.st_mtim.tv_sec) + "." +
              std::to_string(st.st_mtim.tv_nsec));
  }
  e.Ajouter(letters);
  for (const std::string& v : env) e.Ajouter(Remplacer(v, root, "<root>"));
  std::vector<std::string> fichiers;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file(ec)) fichiers.push_back(fs::relative(it->path(), root, ec).string());
  }
  std::sort(fichiers.begin(), fichiers.end());
  static const std::regex port("PORT=[0-9]+");
  for (const std::string& f : fichiers) {
    if (f.rfind("var/log/vkr-status", 0) == 0) continue;
    std::string contenu = ReadHostFile(root + "/" + f);
    if (f == "root/vkr7395/conf/option.dat") contenu = std::regex_replace(contenu, port, "PORT=");
    e.Ajouter(f);
    e.Ajouter(contenu);
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(e.h));
  return hex;
}

bool LireImage(const std::string& dossier, ReglageImage* image) {
  ReglageImage i;
  i.config = ReadHostFile(dossier + "/conf_vkr7395.cnf");
  i.base = ReadHostFile(dossier + "/confbase.bin");
  if (i.config.size() != sizeof(tConfig_7381_1) || i.base.size() != sizeof(tConfBase)) return false;
  *image = std::move(i);
  return true;
}

}  // namespace

void ReglageImage::Poser(std::string& image, size_t offset, const void* octets, size_t n) {
  ASSERT_LE(offset + n, image.size()) << "offset " << offset << " past the image";
  std::memcpy(&image[offset], octets, n);
}

bool ReglageInitial(const std::string& display, const std::string& root, const std::string& letters,
                    const std::vector<std::string>& env, ReglageImage* image, std::string* err) {
  const std::string dossier = DossierBuild() + "/tests/reglage-initial/" + Cle(root, letters, env);
  if (LireImage(dossier, image)) return true;

  // One start in a copy of the root, as the test would have started in its own.
  const char* tmp = getenv("TMPDIR");
  std::string copie = std::string(tmp && *tmp ? tmp : "/tmp") + "/vkr-reglage-XXXXXX";
  if (mkdtemp(&copie[0]) == nullptr) {
    *err = "no temporary folder";
    return false;
  }
  std::error_code ec;
  fs::copy(root, copie, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  fs::remove(copie + "/var/log/vkr-status", ec);
  std::vector<std::string> e;
  for (const std::string& v : env) e.push_back(Remplacer(v, root, copie));
  bool ok = false;
  {
    RecorderProcess p;
    if (!p.Start(display, copie, letters, e)) {
      *err = "the program did not start";
    } else if (!WaitStarted(p, 60000)) {
      *err = "the start-up did not end: " + p.Stderr();
    } else {
      p.Stop();
      ok = LireImage(copie + "/root/vkr7395", image);
      if (!ok) *err = "the start wrote no set-up of the right length";
    }
  }
  if (ok) {
    // Kept for the next tests: written beside, then renamed in whole (another test may be making
    // the same image at the same time; either copy is the same).
    std::string part = dossier + ".part-XXXXXX";
    fs::create_directories(fs::path(dossier).parent_path(), ec);
    if (mkdtemp(&part[0]) != nullptr) {
      if (WriteHostFile(part + "/conf_vkr7395.cnf", image->config) && WriteHostFile(part + "/confbase.bin", image->base))
        fs::rename(part, dossier, ec);
      fs::remove_all(part, ec);
    }
  }
  RemoveRecorderRoot(copie);
  return ok;
}

bool EcrireReglage(const std::string& root, const ReglageImage& image) {
  return WriteHostFile(root + kConfig, image.config) && WriteHostFile(root + kBase, image.base);
}
