// Copies the generated assets (icons, paper font) into a test root.
#include "assets.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

// fontconfig, reached through cairo's font selection, loses a few small blocks of its own;
// LeakSanitizer (sanitizer builds) is told to ignore them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace fs = std::filesystem;

std::string AssetsDir() {
  if (const char* b = getenv("VKR_BUILD_DIR"); b && *b) {
    const std::string d = std::string(b) + "/assets";
    if (fs::is_directory(d)) return d;
  }
#ifdef VKR_ASSETS_DIR
  return VKR_ASSETS_DIR;
#else
  return "assets";
#endif
}

bool CopyAssetsToRoot(const std::string& rootHostPath) {
  std::error_code ec;
  const fs::path src = AssetsDir();
  if (!fs::is_directory(src, ec)) return false;
  fs::copy(src, rootHostPath,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  return !ec;
}
