// Actions of the configuration page.
#pragma once

void T_COMPLET();
bool TEST_ACQU();
