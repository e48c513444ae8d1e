// The recorder with a failing or slow USB key, for the screen tests only. VKR_TEST_CLE chooses the
// fault: "retiree": every file written under /cle fails with EIO after its first 4,000,000 bytes
// (the key pulled during the third chunk of a copy); "pleine": writes under /cle fail with ENOSPC
// after 20,000 bytes though the key reports 500,000 bytes free (a key that fills up during the
// write); "pas": a copy goes on one step at a time at the test's pace: every chunk after a
// file's first, and the end of each file, waits until the test leaves the file <root>/tmp/pas,
// which the step takes (the housekeeping pass's copy step is wrapped at link time).
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/demarrage.h"
#include "platform/calllog.h"
#include "platform/root.h"
#include "platform/sysio.h"
#include "storage/transfert.h"

namespace {
bool ParPas = false;
}

extern "C" void __real__Z18COM_TRANSFERDISQUEv();

extern "C" void __wrap__Z18COM_TRANSFERDISQUEv() {
  if (ParPas && (CommandeTransfertDisque == 2 || CommandeTransfertDisque == 4)) {
    if (unlink(HostPath("/tmp/pas").c_str()) != 0) return;
  }
  __real__Z18COM_TRANSFERDISQUEv();
}

int main(int argc, char** argv) {
  SetCallLogEnabled(false);
  const char* faute = std::getenv("VKR_TEST_CLE");
  if (faute != nullptr && std::strcmp(faute, "retiree") == 0) {
    AddFaultRule("/cle/", FaultOp::Write, EIO, 4000000);
  } else if (faute != nullptr && std::strcmp(faute, "pleine") == 0) {
    AddFaultRule("/cle/", FaultOp::Write, ENOSPC, 20000);
    SetFreeSpaceOverride("/cle", 500000, 1000000);
  } else if (faute != nullptr && std::strcmp(faute, "pas") == 0) {
    ParPas = true;
  }
  return PROGRAMME_PRINCIPAL(argc, argv);
}
