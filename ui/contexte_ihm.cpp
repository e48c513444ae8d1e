// The UI context shared by the page builders, the key dispatch and the pop-up windows.
#include "ui/contexte_ihm.h"

tContexteIHM ContexteIHM = {};
tContexteIHM SavContexteIHM = {};
