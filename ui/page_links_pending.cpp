// Pending bodies of the page entries the input dispatch, the pop-ups and the base menu bar call
// (ui/page_links.h): each notes its call and answers false. Weak, so the page that builds one
// replaces it.
#include "platform/calllog.h"
#include "ui/loop_hooks.h"
#include "ui/page_links.h"

#define PENDING __attribute__((weak))

// The main page's guard with its return to the settings window.
PENDING bool TEST_ACQUIS_() {
  NoteCall("TEST_ACQUIS_");
  return TEST_ACQUIS(T_MENU_NEW);
}

PENDING void T_AVANCE_PAPIER() { NoteCall("T_AVANCE_PAPIER"); }

PENDING void T_COMPLET() { NoteCall("T_COMPLET"); }
