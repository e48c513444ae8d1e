// Program entry: the recorder's start-up, run and orderly end.
#include "app/demarrage.h"
#include "platform/calllog.h"

int main(int argc, char** argv) {
  SetCallLogEnabled(false);   // only in-process tests read the probes
  return PROGRAMME_PRINCIPAL(argc, argv);
}
