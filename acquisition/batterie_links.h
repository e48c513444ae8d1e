// Entry of later work that the cold-junction reading calls: the battery housekeeping of the
// battery gauge (timing diagnostics and battery gauge). Its owner replaces the pending body in
// acquisition/batterie_links_pending.cpp; the signature stays.
#pragma once

// With a battery present: reads the gauge and follows the change to or from battery power.
void AUXIL_BATTERIE();
