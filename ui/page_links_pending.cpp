// Pending bodies of the page entries the input dispatch, the pop-ups and the base menu bar call
// (ui/page_links.h): each notes its call and answers false. Weak, so the page that builds one
// replaces it.
#include "platform/calllog.h"
#include "ui/loop_hooks.h"
#include "ui/page_links.h"

#define PENDING __attribute__((weak))

