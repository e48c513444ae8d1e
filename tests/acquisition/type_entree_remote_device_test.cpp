// An input kind changed by a remote client reaches the board: the command sets the channel,
// makes it consistent and reprograms the input, so the simulated board latches a new command
// word for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/inputs.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "fpga_fixture.h"
#include "remote/var_itf.h"

namespace {

class TypeEntreeRemoteTest : public FpgaTest {};

std::vector<uint32_t> MotsCarte(const SimFpga& dev, int slot) {
  std::vector<uint32_t> mots;
  for (int i = 0; i < 48; ++i) mots.push_back(dev.BoardWord(slot, i));
  return mots;
}

void Commande(const std::string& texte) {
  COPIE_RECEPTION_TCPIP(texte.data(), static_cast<int>(texte.size()));
  while (NbMessageInterf.load() > 0) TRAIT_MESSAGE_INTERF();
}

TEST_F(TypeEntreeRemoteTest, ThermocoupleCommandReprogramsTheBoard) {
  Boards({kSimFast});
  Start();
  VoieTension(0, 10, 0);
  MOD_TOTAL_ENTREE(0);
  const std::vector<uint32_t> avant = MotsCarte(dev, 0);
  ModeRemote = 1;
  Commande("CHAN 1\nTYPE:THERMO K,COMP\n");
  EXPECT_EQ(Erreur_Itf, 0);
  EXPECT_EQ(Config.TypeEntree[0], 3);
  EXPECT_EQ(Config.Thermocouple[0], 1);
  EXPECT_NE(MotsCarte(dev, 0), avant);
}

}  // namespace
