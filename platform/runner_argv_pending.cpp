// Pending argument-list entry of the command runner: notes its call until the runner's own
// entry (viewers started without a shell) replaces it.
#include "platform/calllog.h"
#include "platform/runner.h"

__attribute__((weak)) int SystemArgv(const char* const*) {
    NoteCall("SystemArgv");
    return 0;
}
