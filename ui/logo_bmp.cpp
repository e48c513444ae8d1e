// Monochrome BMP logo of the paper title block. Main loop thread.
//
// Header values are never trusted: sizes and offsets are checked against the real file size
// before anything is allocated or read.
#include "ui/logo_bmp.h"

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/varconf.h"
#include "paper/services.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "storage/services.h"
#include "ui/menu_base.h"

unsigned char* TabBMP = nullptr;
int HauteurBMP = 0;
int LargeurBMP = 0;
int VraiHauteurBMP = 0;
char ValiditeBMP = 0;

namespace {

constexpr int32_t kCoteMax = 16384;
constexpr int32_t kEnteteMin = 2 + 12 + 40;

bool LireTout(int fd, void* buf, size_t n) {
  size_t lu = 0;
  while (lu < n) {
    const ssize_t r = sys_read(fd, static_cast<char*>(buf) + lu, n - lu);
    if (r <= 0) return false;
    lu += static_cast<size_t>(r);
  }
  return true;
}

// Bytes per row of the pixel data: from the image size when given, else the row rounded up
// to 32 bits (for one bit per pixel: the width rounded up to 32 pixels, / 8).
int32_t OctetsParLigne(const tEnteteBmpImage& im) {
  if (im.TailleImage > 0) return im.TailleImage / im.Hauteur;
  const int64_t bits = static_cast<int64_t>(im.Largeur) * (im.NbBitUtilise > 0 ? im.NbBitUtilise : 1);
  return static_cast<int32_t>((bits + 31) / 32 * 4);
}

std::string Champ(const char* s, size_t n) { return std::string(s, strnlen(s, n)); }

}  // namespace

int VERIFICATION_FICHIER_BMP(const char* path, tEnteteBmpImage* image, tEnteteBmp* file) {
  tEnteteBmpImage im = {};
  tEnteteBmp fi = {};
  int resultat = 0;
  const int fd = path ? sys_open(path, O_RDONLY) : -1;
  if (fd >= 0) {
    struct stat st;
    char magie[2];
    const int64_t taille = sys_fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
    const bool lu = LireTout(fd, magie, 2) && LireTout(fd, &fi, sizeof fi) &&
                    LireTout(fd, &im, sizeof im);
    if (lu && magie[0] == 'B' && magie[1] == 'M' && im.Compression == 0 && im.Largeur > 0 &&
        im.Hauteur > 0 && im.Largeur <= kCoteMax && im.Hauteur <= kCoteMax &&
        fi.Offset >= kEnteteMin && fi.Offset <= taille && im.TailleImage >= 0) {
      const int64_t minimum = (static_cast<int64_t>(im.Largeur) * (im.NbBitUtilise > 0 ? im.NbBitUtilise : 1) + 7) / 8;
      const int64_t parLigne = OctetsParLigne(im);
      const bool complet = parLigne >= minimum &&
                           fi.Offset + parLigne * static_cast<int64_t>(im.Hauteur) <= taille;
      if (complet) {
        if (im.NbBitUtilise == 1) resultat = 1;
        else if (im.Largeur == 640 && im.Hauteur == 640) resultat = 24;
      }
    }
    // The file length used later is the real one.
    if (fi.LongFic < fi.Offset || fi.LongFic > taille) fi.LongFic = static_cast<int32_t>(taille);
    sys_close(fd);
  }
  if (image) *image = im;
  if (file) *file = fi;
  return resultat;
}

void NOM_FICHIER_BMP(char* name, size_t size) {
  snprintf(name, size, "%s%s%s.bmp", RepertoireBase[0],
           Champ(Config.DirectoryBMP, sizeof Config.DirectoryBMP).c_str(),
           Champ(Config.NomFichierBMP, sizeof Config.NomFichierBMP).c_str());
}

bool TEST_FIC_BMP_DEMARRAGE() {
  char nom[512];
  NOM_FICHIER_BMP(nom, sizeof nom);
  const int fd = sys_open(nom, O_RDONLY);
  if (fd >= 0) {
    sys_close(fd);
    return true;
  }
  memset(Config.DirectoryBMP, 0, sizeof Config.DirectoryBMP);
  memset(Config.NomFichierBMP, 0, sizeof Config.NomFichierBMP);
  return false;
}

bool OUVERTURE_FICHIER_BMP() {
  char nom[512];
  NOM_FICHIER_BMP(nom, sizeof nom);
  tEnteteBmpImage im;
  tEnteteBmp fi;
  ValiditeBMP = static_cast<char>(VERIFICATION_FICHIER_BMP(nom, &im, &fi));
  if (ValiditeBMP == 0) return false;
  HauteurBMP = im.Largeur;
  LargeurBMP = im.Hauteur;
  VraiHauteurBMP = OctetsParLigne(im);
  const int fd = sys_open(nom, O_RDONLY);
  if (fd < 0) {
    ValiditeBMP = 0;
    return false;
  }
  // Pixel data from Offset to the end of the file (LongFic is already the real length).
  const size_t n = static_cast<size_t>(fi.LongFic - fi.Offset);
  unsigned char* tab = static_cast<unsigned char*>(calloc(n + 30, 1));
  const bool lu = tab && sys_lseek(fd, fi.Offset, SEEK_SET) == fi.Offset && LireTout(fd, tab, n);
  sys_close(fd);
  if (!lu) {
    free(tab);
    ValiditeBMP = 0;
    return false;
  }
  for (size_t i = 0; i < n; i++) {
    unsigned char b = tab[i], r = 0;
    for (int k = 0; k < 8; k++) r = static_cast<unsigned char>(r | (((b >> k) & 1) << (7 - k)));
    tab[i] = im.Bleu != 0 ? static_cast<unsigned char>(~r) : r;
  }
  free(TabBMP);
  TabBMP = tab;
  return true;
}

int COPIE_FICHIER(const char* from, const char* to) {
  const int in = sys_open(from, O_RDONLY);
  if (in < 0) return 1;
  const int out = sys_open(to, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) {
    sys_close(in);
    return 1;
  }
  char buf[65536];
  int erreur = 0;
  for (;;) {
    const ssize_t r = sys_read(in, buf, sizeof buf);
    if (r < 0) { erreur = 1; break; }
    if (r == 0) break;
    if (sys_write(out, buf, static_cast<size_t>(r)) != r) { erreur = 1; break; }
  }
  sys_close(in);
  if (sys_close(out) != 0) erreur = 1;
  return erreur;
}

void COPIER_NOM_BMP() {
  const std::string chemin = Champ(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive);
  ValiditeBMP = VERIFICATION_FICHIER_BMP(chemin.c_str(), nullptr, nullptr) == 1;
  if (AFFICH_ERREUR_BMP()) {
    const size_t barre = chemin.rfind('/');
    const std::string fichier = barre == std::string::npos ? chemin : chemin.substr(barre + 1);
    const std::string disque = "/var/ftp/HD";
    if (chemin.compare(0, disque.size() + 1, disque + "/") != 0) {
      System("mkdir /var/ftp/HD/FolderBMP");
      COPIE_FICHIER(chemin.c_str(), (disque + "/FolderBMP/" + fichier).c_str());
      snprintf(Config.DirectoryBMP, sizeof Config.DirectoryBMP, "%s", "/FolderBMP/");
    } else {
      const std::string dossier = chemin.substr(disque.size(), barre + 1 - disque.size());
      snprintf(Config.DirectoryBMP, sizeof Config.DirectoryBMP, "%s", dossier.c_str());
    }
    std::string tige = fichier.substr(0, fichier.rfind('.'));
    if (tige.size() > 26) tige.resize(26);
    memset(Config.NomFichierBMP, 0, sizeof Config.NomFichierBMP);
    memcpy(Config.NomFichierBMP, tige.data(), tige.size());
  }
  if (LeRetourMenu) LeRetourMenu();
}
