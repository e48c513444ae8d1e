// Drawing of the soft-key menus.
#pragma once

void AFF_MENU();
