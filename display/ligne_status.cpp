// Status line data shared by the status writers. Main thread.
#include "display/ligne_status.h"

tRectangle RectStatus;
char MessageStatus[cNbLigneStatus][cLongLigneStatus];
