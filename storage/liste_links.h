// What the key dispatch reads of the file manager: the external-editor flag and the size of the
// listed folder. Defined with a zero value in storage/liste_links_pending.cpp until the file
// manager defines them.
#pragma once

// 1 while an external text box or editor opened by the system is (or was just) on screen.
extern char EditionEnCours;
// Entries of the listed folder, the parent entry included (0: nothing listed).
extern int NombreFichierTotal;
