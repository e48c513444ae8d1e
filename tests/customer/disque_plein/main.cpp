// The recorder as it starts on a unit whose disk reports 10 % free (the statvfs override of the
// platform layer): the Dorire keeper then finds space short. Built for the screen tests only.
#include "app/demarrage.h"
#include "platform/calllog.h"
#include "platform/sysio.h"

int main(int argc, char** argv) {
  SetCallLogEnabled(false);
  SetFreeSpaceOverride("/var/ftp/HD", 100000000000LL, 1000000000000LL);
  return PROGRAMME_PRINCIPAL(argc, argv);
}
