// File names are UTF-8 at every file-system call when FichierUTF is 1.
#pragma once

extern char FichierUTF;
