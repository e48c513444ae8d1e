// Entry of the memory and record view (the output page).
#pragma once

// Opens the output view (only when no acquisition runs).
void T_SORTIE();
