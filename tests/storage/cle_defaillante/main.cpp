// The recorder with a failing USB key, for the screen tests only. VKR_TEST_CLE chooses the fault:
// "retiree": every file written under /cle fails with EIO after its first 4,000,000 bytes (the
// key pulled during the third chunk of a copy); "pleine": writes under /cle fail with ENOSPC after
// 20,000 bytes though the key reports 500,000 bytes free (a key that fills up during the write).
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/demarrage.h"
#include "platform/calllog.h"
#include "platform/sysio.h"

int main(int argc, char** argv) {
  SetCallLogEnabled(false);
  const char* faute = std::getenv("VKR_TEST_CLE");
  if (faute != nullptr && std::strcmp(faute, "retiree") == 0) {
    AddFaultRule("/cle/", FaultOp::Write, EIO, 4000000);
  } else if (faute != nullptr && std::strcmp(faute, "pleine") == 0) {
    AddFaultRule("/cle/", FaultOp::Write, ENOSPC, 20000);
    SetFreeSpaceOverride("/cle", 500000, 1000000);
  }
  return PROGRAMME_PRINCIPAL(argc, argv);
}
