// BMP logo: header checks against the real file, loading with bit reversal and inversion, and
// taking a chosen file as the logo.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/canned.h"
#include "ecran_fixture.h"
#include "storage/services.h"
#include "ui/logo_bmp.h"

namespace {

struct Bmp {
  int largeur = 8, hauteur = 2, bits = 1, compression = 0, tailleImage = 0;
  uint8_t bleu = 0;
  std::string magie = "BM";
  int longFic = -1;   // -1: the real length
  int offset = 62;
  long coupe = -1;    // bytes kept, -1 all
  std::vector<uint8_t> donnees;

  std::string Octets() const {
    const int h = hauteur > 0 ? hauteur : 0;
    const int parLigne = tailleImage ? tailleImage / (h ? h : 1) : ((largeur * bits + 31) / 32) * 4;
    std::vector<uint8_t> d = donnees;
    d.resize(static_cast<size_t>(parLigne) * h, 0);
    tEnteteBmp f = {0, 0, offset};
    tEnteteBmpImage im = {};
    im.TailleEntete = 40;
    im.Largeur = largeur;
    im.Hauteur = hauteur;
    im.NombrePlan = 1;
    im.NbBitUtilise = static_cast<int16_t>(bits);
    im.Compression = compression;
    im.TailleImage = tailleImage;
    im.Bleu = im.Vert = im.Rouge = bleu;
    std::string s = magie.substr(0, 2);
    s.append(reinterpret_cast<const char*>(&f), sizeof f);
    s.append(reinterpret_cast<const char*>(&im), sizeof im);
    s.resize(static_cast<size_t>(offset), '\0');
    s.append(reinterpret_cast<const char*>(d.data()), d.size());
    const int32_t total = longFic >= 0 ? longFic : static_cast<int32_t>(s.size());
    memcpy(&s[2], &total, 4);
    if (coupe >= 0) s.resize(static_cast<size_t>(coupe));
    return s;
  }
};

class Logo : public EcranTest {
 protected:
  // Writes the file as the logo "/var/ftp/HD/logos/<nom>.bmp" and selects it in Config.
  std::string Poser(const Bmp& b, const char* nom = "logo") {
    std::filesystem::create_directories(host("/var/ftp/HD/logos"));
    const std::string systeme = std::string("/var/ftp/HD/logos/") + nom + ".bmp";
    EXPECT_TRUE(WriteHostFile(host(systeme.c_str()), b.Octets()));
    snprintf(Config.DirectoryBMP, sizeof Config.DirectoryBMP, "/logos/");
    snprintf(Config.NomFichierBMP, sizeof Config.NomFichierBMP, "%s", nom);
    return systeme;
  }
};

Bmp Avec(void (*f)(Bmp&)) {
  Bmp b;
  f(b);
  return b;
}

TEST_F(Logo, VerificationTable) {
  struct {
    const char* nom;
    Bmp b;
    int attendu;
  } cas[] = {
      {"1-bit 8x2", Bmp(), 1},
      {"1-bit of an odd size", Avec([](Bmp& b) { b.largeur = 333; b.hauteur = 77; }), 1},
      {"24-bit 640x640", Avec([](Bmp& b) { b.largeur = b.hauteur = 640; b.bits = 24; }), 24},
      {"24-bit 100x100", Avec([](Bmp& b) { b.largeur = b.hauteur = 100; b.bits = 24; }), 0},
      {"compressed", Avec([](Bmp& b) { b.compression = 1; }), 0},
      {"bad magic", Avec([](Bmp& b) { b.magie = "MB"; }), 0},
      {"zero width", Avec([](Bmp& b) { b.largeur = 0; }), 0},
      {"zero height", Avec([](Bmp& b) { b.hauteur = 0; b.tailleImage = 0; }), 0},
      {"negative height", Avec([](Bmp& b) { b.hauteur = -2; }), 0},
      {"huge width", Avec([](Bmp& b) { b.largeur = 20000; b.hauteur = 1; }), 0},
      {"truncated pixel data", Avec([](Bmp& b) { b.largeur = 64; b.hauteur = 64; b.coupe = 62 + 100; }), 0},
      {"truncated header", Avec([](Bmp& b) { b.coupe = 30; }), 0},
      {"offset past the end", Avec([](Bmp& b) { b.offset = 5000; b.coupe = 200; }), 0},
      {"image size too small for a row", Avec([](Bmp& b) { b.largeur = 64; b.tailleImage = 2; }), 0},
      {"file length field lies", Avec([](Bmp& b) { b.longFic = 100000000; }), 1},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string chemin = Poser(c.b);
    tEnteteBmpImage im;
    tEnteteBmp fi;
    EXPECT_EQ(VERIFICATION_FICHIER_BMP(chemin.c_str(), &im, &fi), c.attendu);
    EXPECT_LE(fi.LongFic, static_cast<int32_t>(c.b.Octets().size()));
    const char dossier[] = "/logos/";
    EXPECT_EQ(OUVERTURE_FICHIER_BMP(), c.attendu != 0);
    EXPECT_EQ(ValiditeBMP, c.attendu);
    // The Config logo fields are not touched by the checks.
    EXPECT_STREQ(Config.DirectoryBMP, dossier);
    EXPECT_STREQ(Config.NomFichierBMP, "logo");
  }
  EXPECT_EQ(VERIFICATION_FICHIER_BMP("/var/ftp/HD/absent.bmp", nullptr, nullptr), 0);
}

TEST_F(Logo, LoadingReversesBitsAndInvertsForADarkPalette) {
  Bmp b;
  b.largeur = 16;
  b.hauteur = 2;
  b.donnees = {0x01, 0x80, 0, 0, 0xF0, 0x0F, 0, 0};
  Poser(b);
  ASSERT_TRUE(OUVERTURE_FICHIER_BMP());
  EXPECT_EQ(HauteurBMP, 16);
  EXPECT_EQ(LargeurBMP, 2);
  EXPECT_EQ(VraiHauteurBMP, 4);  // width rounded up to 32 pixels
  const uint8_t attendu[] = {0x80, 0x01, 0, 0, 0x0F, 0xF0, 0, 0};
  for (int i = 0; i < 8; i++) EXPECT_EQ(TabBMP[i], attendu[i]) << i;

  b.bleu = 0xFF;
  b.tailleImage = 16;  // 8 bytes per row as the header says
  b.donnees = {0x01, 0x80, 0, 0, 0, 0, 0, 0, 0xF0};
  Poser(b);
  ASSERT_TRUE(OUVERTURE_FICHIER_BMP());
  EXPECT_EQ(VraiHauteurBMP, 8);
  EXPECT_EQ(TabBMP[0], 0x7F);
  EXPECT_EQ(TabBMP[1], 0xFE);
  EXPECT_EQ(TabBMP[8], 0xF0);
}

TEST_F(Logo, UnreadableLogoIsDroppedAtStartUp) {
  Poser(Bmp());
  EXPECT_TRUE(TEST_FIC_BMP_DEMARRAGE());
  EXPECT_STREQ(Config.NomFichierBMP, "logo");
  snprintf(Config.NomFichierBMP, sizeof Config.NomFichierBMP, "absent");
  EXPECT_FALSE(TEST_FIC_BMP_DEMARRAGE());
  EXPECT_STREQ(Config.NomFichierBMP, "");
  EXPECT_STREQ(Config.DirectoryBMP, "");
}

TEST_F(Logo, ChosenFileWithShellCharactersIsCopiedIntact) {
  std::filesystem::create_directories(host("/cle/mes logos"));
  const std::string nom = "/cle/mes logos/a b;touch x;$(id).bmp";
  const std::string octets = Bmp().Octets();
  ASSERT_TRUE(WriteHostFile(host(nom.c_str()), octets));
  snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "%s", nom.c_str());
  COPIER_NOM_BMP();
  EXPECT_EQ(ValiditeBMP, 1);
  EXPECT_EQ(ReadHostFile(host("/var/ftp/HD/FolderBMP/a b;touch x;$(id).bmp")), octets);
  EXPECT_STREQ(Config.DirectoryBMP, "/FolderBMP/");
  EXPECT_STREQ(Config.NomFichierBMP, "a b;touch x;$(id)");
  // Nothing was executed: no file "x" appeared anywhere, and no cp went to the runner.
  EXPECT_FALSE(HostFileExists(host("/x")));
  EXPECT_FALSE(std::filesystem::exists("x"));
  for (const std::string& l : ReadJournal()) EXPECT_EQ(l.find("cp "), std::string::npos) << l;

  // A file already on the internal disk keeps its folder; the stem is cut to 26 characters.
  Poser(Bmp(), "un_nom_de_logo_bien_trop_long_pour_le_champ");
  snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive,
           "/var/ftp/HD/logos/un_nom_de_logo_bien_trop_long_pour_le_champ.bmp");
  memset(Config.DirectoryBMP, 0, sizeof Config.DirectoryBMP);
  COPIER_NOM_BMP();
  EXPECT_STREQ(Config.DirectoryBMP, "/logos/");
  EXPECT_STREQ(Config.NomFichierBMP, "un_nom_de_logo_bien_trop_l");
}

}  // namespace
