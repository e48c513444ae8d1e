// Fixture of the per-sample chain tests: a fresh sample block with the chain's state cleared,
// boards from their kinds, and records pushed one by one into the ring (codes, counter words,
// logic word) then stepped through LANCER_5MSEC as the fast thread does.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "support/temproot.h"

class ChaineTest : public TempRootTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Board kinds of slots 0.. and the base period (200 or 100 us); clears the chain's state.
  void Prepare(std::initializer_list<int> kinds, int periode = 200);
  // Fills the next ring entry (raw codes, counter words, logic word) and steps it.
  using Remplir = std::function<void(uint16_t* codes, uint16_t* compteurs, uint16_t* logique)>;
  void Pousse(const Remplir& remplir);
  // Pushes n records with the same codes.
  void PousseConstant(int ch, uint16_t code, int n = 1);
  // The ring entry of the last record pushed.
  int Derniere() const;
};
