// File names are UTF-8 at every file-system call when FichierUTF is 1.
#include "storage/fichier_utf.h"

char FichierUTF = 1;
