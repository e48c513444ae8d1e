// Screen captures: numbered files on the internal disk or the USB key, the message shown, and
// graticule pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display/form_graphique.h"
#include "support/canned.h"
#include "ecran_fixture.h"
#include "display/graphe_page.h"
#include "paper/services.h"
#include "scripting/services.h"
#include "storage/services.h"
#include "ui/capture.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/page_principale.h"

namespace fs = std::filesystem;

namespace {

class Capture : public EcranTest {
 protected:
  void SetUp() override {
    EcranTest::SetUp();
    PresenceCLEUSB = 0;
    CImprimante = 0;
    EFFACER_MESSAGES_RETOUR();
    PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(FenetreTotal, cCairo_ZONE_GRAPHIQUE, 0x202020);
    PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(tRectangle{100, 120, 300, 200, 0, 0, 0},
                                         cCairo_ZONE_GRAPHIQUE, 0xFF0000);
  }
  // A USB key the key check finds mounted on /cle (mount table and partition list).
  void ClePresente() {
    WriteHostFile(host("/etc/mtab"), "/dev/sdb1 /cle vfat rw,relatime 0 0\n");
    WriteCanned("fdisk", "---\n/dev/sdb1  *  2048 7987199 7985152  3.8G  c W95 FAT32 (LBA)\n");
  }
  // Pixel of a PNG file under the root as 0xAARRGGBB; the size in *w, *h.
  uint32_t PixelPng(const char* systeme, int x, int y, int* w = nullptr, int* h = nullptr) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(host(systeme).c_str());
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << systeme;
    if (w) *w = cairo_image_surface_get_width(s);
    if (h) *h = cairo_image_surface_get_height(s);
    uint32_t p = 0;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
      cairo_surface_flush(s);
      p = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s))
          [y * (cairo_image_surface_get_stride(s) / 4) + x];
    }
    cairo_surface_destroy(s);
    return p;
  }
};

TEST_F(Capture, WholeScreenGoesToTheInternalDiskWithoutAKey) {
  CREE_FICHIER_BMP();
  int w = 0, h = 0;
  for (const char* f : {"/root/PNG.png", "/var/ftp/HD/FolderPNG/PNG0000.png"}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(PixelPng(f, 250, 220, &w, &h), 0xFFFF0000u);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 800);
    EXPECT_EQ(PixelPng(f, 99, 119), 0xFF202020u);
    EXPECT_EQ(PixelPng(f, 400, 320), 0xFF202020u);
    EXPECT_EQ(PixelPng(f, 399, 319), 0xFFFF0000u);
  }
  EXPECT_EQ(std::string(DERNIER_MESSAGE_RETOUR()),
            "Copie d'\xE9" "cran enregistr\xE9" "e\ndans le fichier\nDisque interne/FolderPNG\nPNG0000.png");
  EXPECT_TRUE(JournalHas("canned", "/sbin/fdisk -l ") || JournalHas("skipped", "/sbin/fdisk -l "));
  EXPECT_EQ(PresenceCLEUSB.load(), 0);
  EXPECT_TRUE(JournalHas("file", "mkdir /var/ftp/HD/FolderPNG"));

  CREE_FICHIER_BMP();
  EXPECT_TRUE(HostFileExists(host("/var/ftp/HD/FolderPNG/PNG0001.png")));
  ConfBase.Langue = 1;
  CREE_FICHIER_BMP();
  EXPECT_EQ(std::string(DERNIER_MESSAGE_RETOUR()),
            "Screen copy saved\nin the file\nInternal disk/FolderPNG\nPNG0002.png");
}

TEST_F(Capture, NumberingFollowsTheFilesInTheFolder) {
  struct {
    const char* nom;
    std::vector<std::string> fichiers, dossiers;
    const char* attendu;
  } cas[] = {
      {"empty folder", {}, {}, "PNG0000.png"},
      {"highest plus one", {"PNG0007.png", "PNG0012.png"}, {}, "PNG0013.png"},
      {"other names ignored", {"PNG0007.png", "PNG12.png", "png0003.png", "PNG0099.png.bak",
                               "PNGabcd.png", "XPNG0500.png"}, {"PNG0050.png"}, "PNG0008.png"},
      {"past four digits", {"PNG9999.png"}, {}, "PNG10000.png"},
      {"five digits counted", {"PNG9999.png", "PNG10000.png"}, {}, "PNG10001.png"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    fs::remove_all(host("/var/ftp/HD/FolderPNG"));
    fs::create_directories(host("/var/ftp/HD/FolderPNG"));
    for (const std::string& f : c.fichiers)
      WriteHostFile(host(("/var/ftp/HD/FolderPNG/" + f).c_str()), "x");
    for (const std::string& d : c.dossiers) fs::create_directories(host(("/var/ftp/HD/FolderPNG/" + d).c_str()));
    CREE_FICHIER_BMP();
    EXPECT_TRUE(HostFileExists(host((std::string("/var/ftp/HD/FolderPNG/") + c.attendu).c_str())));
    const std::string m = DERNIER_MESSAGE_RETOUR();
    EXPECT_EQ(m.substr(m.rfind('\n') + 1), c.attendu);
  }
  // The filter keeps nothing and only raises the number.
  NbBMP = 3;
  struct dirent e = {};
  e.d_type = DT_REG;
  snprintf(e.d_name, sizeof e.d_name, "PNG0002.png");
  EXPECT_EQ(TEST_SORT_FIC_PNG(&e), 0);
  EXPECT_EQ(NbBMP, 3);
}

TEST_F(Capture, WithAKeyTheFileLandsOnTheKey) {
  ClePresente();
  CREE_FICHIER_BMP();
  EXPECT_EQ(PresenceCLEUSB.load(), 1);
  EXPECT_EQ(PixelPng("/cle/PNG0000.png", 250, 220), 0xFFFF0000u);
  EXPECT_FALSE(HostFileExists(host("/var/ftp/HD/FolderPNG/PNG0000.png")));
  EXPECT_EQ(std::string(DERNIER_MESSAGE_RETOUR()),
            "Copie d'\xE9" "cran enregistr\xE9" "e\ndans le fichier\nClef USB\nPNG0000.png");
}

TEST_F(Capture, FailedPrinterPictureIsReportedAndNothingIsCopied) {
  fs::create_directories(host("/root/PNG.png"));  // cannot be written as a file
  CREE_FICHIER_BMP();
  EXPECT_NE(CImprimante, 0);
  const std::string m = DERNIER_MESSAGE_RETOUR();
  EXPECT_EQ(m.substr(m.size() - 11), "\nImpossible");
  EXPECT_FALSE(HostFileExists(host("/var/ftp/HD/FolderPNG/PNG0000.png")));
}

TEST_F(Capture, ReturnProcedureFollowsThePage) {
  // On the graph page: the open form closes; without one the box's flag ends and the page is
  // drawn again.
  ContexteIHM.TypeIHM = cIHMGraphique;
  ValiditeFenetreGlobal = 1;
  CREE_FICHIER_BMP();
  EXPECT_EQ(Fonc_Return, &FIN_FORM_GLOBAL);
  ValiditeFenetreGlobal = 0;
  CREE_FICHIER_BMP();
  EXPECT_EQ(Fonc_Return, &RETOUR_CAPTURE_GRAPHE);
  ContexteIHM.TypeIHM = cIHMMenu;
  CREE_FICHIER_BMP();
  EXPECT_EQ(Fonc_Return, &T_MODE);
  ContexteIHM.TypeIHM = cIHM_Script_Radio;
  DernierScriptVisite = 3;
  CREE_FICHIER_BMP();
  EXPECT_EQ(Fonc_Return, &RETOUR_CAPTURE_SCRIPT);
  EXPECT_EQ(CallCount("FERMER_LISTE_RADIO_SCRIPT"), 1);
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHM_Config_EPA);
  EXPECT_EQ(static_cast<unsigned char>(DernierScriptVisite), 255);
  EXPECT_EQ(TransparenceFormeInterne, 1.0f);
}

TEST_F(Capture, GraticulePictureIsFiledAndReloaded) {
  ClePresente();  // a graticule picture always goes to the internal disk
  CREE_FICHIER_BMP();
  EXPECT_TRUE(HostFileExists(host("/cle/PNG0000.png")));
  FenetreScroll = {0, 70, 1060, 730, 0, 0, 0};
  CREE_FICHIER_FONDECRAN();
  EXPECT_TRUE(HostFileExists(host("/var/ftp/HD/FolderGraticule/PNG0000.png")));
  EXPECT_STREQ(ConfBase.DirectoryPNG, "/FolderGraticule/");
  EXPECT_STREQ(ConfBase.NomfichierPNG, "PNG0000");
  EXPECT_EQ(ConfBase.ReticulePNG, 1);
  EXPECT_EQ(PNGReticulePNG.L, 1280);
  EXPECT_EQ(CallCount("REAFFICHAGE_TOTAL_FORM_GRAPHIQUE"), 1);
  CHARGER_RETICULE_PNG(cCairo_ZONE_VECTEUR);
  // The picture (red box at 100..399 x 120..319 scaled into the chart area) is on zone 2.
  EXPECT_EQ(Pixel(cCairo_ZONE_VECTEUR, 200, 250) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Pixel(cCairo_ZONE_VECTEUR, 10, 80) & 0xFFFFFF, 0x202020u);
}

}  // namespace

namespace {

TEST_F(Capture, CaptureLeavesTheAreaSavedUnderABoxIntact) {
  const tRectangle boite = {600, 300, 200, 100, 0, 0, 0};
  PEINDRE_ZONE_ECRAN(boite, cCairo_ZONE_SAUVEGARDE, 0xFF13579B);
  RectAide = boite;
  FenetreInterne = 1;
  CREE_FICHIER_BMP();
  const uint32_t* b = Tampon(cCairo_ZONE_SAUVEGARDE);
  long changes = 0;
  for (int y = 0; y < MaxEcranY; y++)
    for (int x = 0; x < MaxEcranX; x++) {
      const bool dedans = x >= 600 && x < 800 && y >= 300 && y < 400;
      if (b[y * 1280 + x] != (dedans ? 0xFF13579Bu : 0u)) changes++;
    }
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(CImprimante, 0);
}

}  // namespace
