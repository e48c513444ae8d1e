// Monochrome BMP logo of the paper title block: header checks, loading into TabBMP, and taking
// a file chosen in the file manager as the logo. Main loop thread.
#pragma once

#include <cstddef>

#include "ui/bmp_format.h"

extern unsigned char* TabBMP;  // logo bytes (bit order reversed, inverted for a dark palette)
extern int HauteurBMP;         // = the image width
extern int LargeurBMP;         // = the image height
extern int VraiHauteurBMP;     // bytes per image row
extern char ValiditeBMP;

// 0 invalid; 1 uncompressed monochrome of any size; 24 uncompressed non-monochrome of exactly
// 640 x 640. Headers are checked against the real file size (a truncated file gives 0).
int VERIFICATION_FICHIER_BMP(const char* path, tEnteteBmpImage* image, tEnteteBmp* file);
// Logo path: internal-disk root + Config.DirectoryBMP + Config.NomFichierBMP + ".bmp".
void NOM_FICHIER_BMP(char* name, size_t size);
// True when the logo file is readable; otherwise drops the logo from Config.
bool TEST_FIC_BMP_DEMARRAGE();
// Verifies and loads the logo into TabBMP; false when invalid.
bool OUVERTURE_FICHIER_BMP();
// Takes NomFichierCourantAvecDrive as the logo (copied to the internal disk when elsewhere).
void COPIER_NOM_BMP();
// Copies a file in-process (names are single arguments, never shell text); 0 when copied.
int COPIE_FICHIER(const char* from, const char* to);
