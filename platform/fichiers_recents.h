// Recent recordings of a folder and their copy as "cp -p" would make it, for the copy of recent
// recordings to the USB key. System paths (under the root).
#pragma once

#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

struct FichierRecent {
    std::string chemin;    // system path
    std::string relatif;   // path under the folder walked
    struct stat etat;      // taken before any read
};

// Regular ".rec" files under the folder and its sub-folders (".Trash" folders skipped) last
// accessed less than maxAgeSec before now, in path order.
// `listed` (optional) tells whether the folder could be read at all.
std::vector<FichierRecent> RECHERCHE_FICHIERS_RECENTS(const std::string& folder, std::time_t now, long maxAgeSec,
                                                      bool* listed = nullptr);
// Copies the file to target (folders made), with its mode and both times; false on any failure.
bool COPIE_FICHIER_PRESERVE(const FichierRecent& f, const std::string& target);
