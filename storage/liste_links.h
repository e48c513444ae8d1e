// What the key dispatch reads of the file manager: the external-editor flag (defined with the
// viewers, storage/visionneuse.cpp) and the size of the listed folder (storage/liste_fichiers.cpp).
#pragma once

// 1 while an external text box or editor opened by the system is (or was just) on screen.
extern char EditionEnCours;
