// Pending bodies of what the screen code calls in the chart pages and the page redraws used as
// return procedures: each notes its call; their own code replaces them.
#include "platform/calllog.h"
#include "core/varconf.h"
#include "ui/display_links.h"

void (*LeRetourMenu)() = nullptr;

