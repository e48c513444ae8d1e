// Fixture of the remote tests: a fresh sandbox root, the remote state of a new connection in
// remote mode, a factory-clean set-up, and boards of 6, 12 and 12 channels. Commands are fed
// through the transport's copy-and-count function and parsed by the main-loop entry, without
// threads; the reply is what the transport would send.
#pragma once

#include <string>

#include "support/temproot.h"

// Puts the remote state back to a new connection in remote mode (no thread involved).
void RAZ_ETAT_REMOTE_TEST();
// Boards of 6, 12 and 12 channels in slots 0..2 (Entree_Maximum 30).
void CARTES_6_12_12();
// Copies text into the receive ring and runs the parser until no message is left (at most
// maxPasses passes); returns the passes used.
int Executer(const std::string& text, int maxPasses = 1000000);
// The queued reply as the transport sends it (LF appended when missing), then MAV handling as
// after a send; "" when none.
std::string PrendreReponse();
// Executer then PrendreReponse.
std::string Question(const std::string& text);

class RemoteTest : public TempRootTest {
 protected:
  void SetUp() override;
};
