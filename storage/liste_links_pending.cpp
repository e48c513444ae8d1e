// File-manager state read by the key dispatch (storage/liste_links.h), zero until the file
// manager defines it. Weak, so that definition replaces this one.
#include "storage/liste_links.h"

#define PENDING __attribute__((weak))

PENDING char EditionEnCours = 0;
PENDING int NombreFichierTotal = 0;
