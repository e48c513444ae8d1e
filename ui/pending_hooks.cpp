// Pending bodies of the page entries the main loop and the housekeeping call: the page reset,
// the configuration and main pages. Each notes its call until its page replaces it.
#include "platform/calllog.h"
#include "ui/loop_hooks.h"

void RAZ_PAGE() { NoteCall("RAZ_PAGE"); }
void T_MENU_NEW() { NoteCall("T_MENU_NEW"); }
void PAGE_PRINCIPALE() { NoteCall("PAGE_PRINCIPALE"); }
void APPEL_ATTENTE_BLOCAGE_CLAVIER() {}
void APPEl_AUXIL_BLOCAGE_CLAVIER() {}
