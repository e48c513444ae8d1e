// The running recorder on the simulated device with the print head's dump (VKR_PAPER_DUMP:
// <root>/var/log/papier.pbm, written each time the paper stops), driven over the remote port:
// the customer modes' paper tests.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/client_tcp.h"
#include "support/recorder.h"
#include "support/temproot.h"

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

// Dot lines of [de, a) with dots in [bas, haut] and none in the 20 dots on either side: the
// columns of a text printed there (the traces and the full-height run marks cross both sides).
inline std::vector<size_t> LignesDeTexte(const Vidage& v, size_t de, size_t a, int bas, int haut) {
  std::vector<size_t> lignes;
  for (size_t x = de; x < a; ++x) {
    bool dedans = false, autour = false;
    for (int dot = bas - 20; dot <= haut + 20; ++dot) {
      if (!v.Point(x, dot)) continue;
      (dot < bas || dot > haut ? autour : dedans) = true;
    }
    if (dedans && !autour) lignes.push_back(x);
  }
  return lignes;
}

// Waits until the paper stands (motor and fast feed off) and the last dump holds every line
// the head captured. Each stop of the paper writes a dump, a stop in the middle of a run too
// (a loaded machine can starve the head): only this one holds the run's last lines.
inline bool VidageEntier(const RecorderProcess& prog, int timeout_ms) {
  return WaitUntil(
      [&] {
        const std::map<std::string, std::string> s = prog.Statut();
        const auto papier = s.find("papier"), vidage = s.find("vidage_papier");
        if (papier == s.end() || vidage == s.end()) return false;
        int moteur = -1, avance = -1, ecr = 0, lec = 0;
        long capturees = -1, videes = -2;
        return std::sscanf(papier->second.c_str(), "%d,%d,%d,%d", &moteur, &avance, &ecr, &lec) == 4 &&
               moteur == 0 && avance == 0 &&
               std::sscanf(vidage->second.c_str(), "%ld,%ld", &capturees, &videes) == 2 && capturees > 0 &&
               capturees == videes;
      },
      timeout_ms);
}

class PapierSimuleTest : public RecorderScreenTest {
 protected:
  // Lines of option.dat that switch the mode on.
  virtual std::string Options() const = 0;
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveRestartMarks(root_));
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(GiveOwnPort(root_, Options()));
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim", "VKR_PAPER_DUMP=/var/log/papier"}));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(c_.Connect(PortOfRoot(root_), 20000));
    c_.Ask("*ESR?");   // clears the power-on bit
  }
  int Esr() { return std::atoi(c_.Ask("*ESR?").c_str()); }
  // One run of the paper: started, `pendant` sent, `ms` of printing, stopped, and the dump of
  // every line read again into v_. Returns the width before the run.
  size_t Passe(const std::function<void()>& pendant, int ms) {
    const size_t avant = v_.largeur;
    EXPECT_TRUE(c_.Send("RECord ON"));
    EXPECT_TRUE(WaitStatus(prog_, "etat_tracer", 1, 20000)) << "the paper did not start";
    if (pendant) pendant();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    EXPECT_TRUE(c_.Send("RECord OFF"));
    EXPECT_TRUE(WaitStatus(prog_, "etat_tracer", 0, 20000)) << "the paper did not stop";
    EXPECT_TRUE(VidageEntier(prog_, 20000)) << "the dump of every line was not written: " << prog_.Statut()["vidage_papier"];
    EXPECT_TRUE(Lire(root_ + "/var/log/papier.pbm", &v_));
    return avant;
  }
  // Runs the paper until the dump holds at least `lignes` more lines than `depuis` (a loaded
  // machine prints fewer lines a second).
  void Imprimer(size_t depuis, size_t lignes) {
    for (int essai = 0; essai < 20 && v_.largeur < depuis + lignes; ++essai) Passe(nullptr, 500);
    ASSERT_GE(v_.largeur, depuis + lignes) << "the paper printed " << v_.largeur - depuis << " lines";
  }
  // Runs with `texte` sent after each start until one printed the text between dots bas and
  // haut whole (followed by 16 lines without it); its lines are returned, empty on failure.
  std::vector<size_t> ImprimerTexte(const std::function<void()>& texte, int bas, int haut) {
    for (int essai = 0; essai < 8; ++essai) {
      const size_t avant = Passe(texte, 1000 << (essai / 2));
      const std::vector<size_t> lignes = LignesDeTexte(v_, avant, v_.largeur, bas, haut);
      if (!lignes.empty() && lignes.back() + 16 < v_.largeur) return lignes;
    }
    return {};
  }
  // The text's lines span n characters of 32 dot lines, each holding some of its columns.
  static void VerifierCaracteres(const std::vector<size_t>& lignes, size_t n) {
    ASSERT_FALSE(lignes.empty());
    EXPECT_LE(lignes.back() - lignes.front(), n * 32);
    EXPECT_GE(lignes.back() - lignes.front(), (n - 1) * 32);
    for (size_t k = 0; k < n; ++k) {
      const size_t debut = lignes.front() + 32 * k;
      bool vu = false;
      for (size_t x : lignes) vu = vu || (x >= debut && x < debut + 28);
      EXPECT_TRUE(vu) << "character " << k;
    }
    EXPECT_GE(lignes.size(), n * 8);
  }
  ClientTcp c_;
  Vidage v_;
};
