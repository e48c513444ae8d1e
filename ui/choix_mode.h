// The acquisition mode keys of the main page.
#pragma once

// Mode key: 0 direct, 1 memory, 2 go/no-go, 3 file.
void T_MODE_DM(char mode);
void MODIF_MODE_EPA();
