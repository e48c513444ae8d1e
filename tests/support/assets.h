// The build's assets tree (icons, paper font), laid out like the root, for test roots.
#pragma once
#include <string>

// Folder holding root/vkr7395/... ($VKR_BUILD_DIR/assets, else the configured build's).
std::string AssetsDir();
// Copies the assets tree into a root folder (host path); false when something is missing.
bool CopyAssetsToRoot(const std::string& rootHostPath);
