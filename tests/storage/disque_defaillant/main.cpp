// The recorder with a failing internal disk, for the screen tests only. VKR_TEST_DISQUE chooses
// the fault, on the recordings named PLEIN or RO only: "plein": writes to a PLEIN file fail with
// ENOSPC after its first 100,000 bytes (a disk that fills up during a recording); "lecture_seule":
// an RO file cannot be created (EROFS, a read-only data folder).
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/demarrage.h"
#include "platform/calllog.h"
#include "platform/sysio.h"

int main(int argc, char** argv) {
  SetCallLogEnabled(false);
  const char* faute = std::getenv("VKR_TEST_DISQUE");
  if (faute != nullptr && std::strcmp(faute, "plein") == 0)
    AddFaultRule("/var/ftp/HD/PLEIN", FaultOp::Write, ENOSPC, 100000);
  else if (faute != nullptr && std::strcmp(faute, "lecture_seule") == 0)
    AddFaultRule("/var/ftp/HD/RO", FaultOp::Create, EROFS);
  return PROGRAMME_PRINCIPAL(argc, argv);
}
