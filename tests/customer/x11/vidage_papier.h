// The print head's dump of the simulated device (VKR_PAPER_DUMP=<path>: <path>.pbm), as the
// customer modes' paper tests read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// The head's dump: time left to right, row 2047 - dot.
struct Vidage {
  size_t largeur = 0, hauteur = 0;
  std::vector<uint8_t> octets;
  bool Point(size_t x, int dot) const {
    const size_t y = hauteur - 1 - static_cast<size_t>(dot);
    return (octets[y * ((largeur + 7) / 8) + x / 8] & (0x80u >> (x % 8))) != 0;
  }
};

inline bool Lire(const std::string& chemin, Vidage* v) {
  std::ifstream f(chemin, std::ios::binary);
  std::string magique;
  Vidage lu;
  if (!(f >> magique >> lu.largeur >> lu.hauteur) || magique != "P4") return false;
  f.get();
  lu.octets.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  if (lu.octets.size() != (lu.largeur + 7) / 8 * lu.hauteur) return false;
  *v = std::move(lu);
  return true;
}

