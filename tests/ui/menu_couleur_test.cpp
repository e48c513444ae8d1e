// Colour menu: percents of each channel, clamping and writing back the edited colour.
#include <gtest/gtest.h>

#include "ecran_fixture.h"
#include "ui/menu_couleur.h"

namespace {

using MenuCouleur = EcranTest;

TEST_F(MenuCouleur, PercentsClampAndWriteTheChannels) {
  uint32_t destination = 0;
  CouleurIHMCourante = 0x00FF8000;
  CouleurIHM = &CouleurIHMCourante;
  SavCoulIHM = &destination;
  CALCUL_POURCENT_COULEUR();
  EXPECT_EQ(PourCentRouge, 100);
  EXPECT_EQ(PourCentVert, 50);
  EXPECT_EQ(PourCentBleu, 0);
  EXPECT_STREQ(TITRE_COULEUR(), "Couleur :");

  struct {
    int entree, sortie;
  } cas[] = {{150, 100}, {250, 0}, {201, 0}, {200, 100}, {100, 100}, {40, 40}, {0, 0}};
  for (const auto& c : cas) {
    PourCentRouge = static_cast<unsigned char>(c.entree);
    PourCentVert = 100;
    PourCentBleu = 0;
    MOD_COUL();
    EXPECT_EQ(PourCentRouge, c.sortie) << c.entree;
    EXPECT_EQ(RECUP_COULEUR_ROUGE(CouleurIHMCourante), static_cast<uint32_t>(c.sortie * 255 / 100))
        << c.entree;
    EXPECT_EQ(RECUP_COULEUR_VERT(CouleurIHMCourante), 255u);
  }
  EXPECT_EQ(ContexteIHM.Auto_Repeat, 1);
  // A step below 0 wraps to 255, which reads as 0.
  PourCentBleu = 0;
  PourCentBleu--;
  MOD_COUL();
  EXPECT_EQ(PourCentBleu, 0);

  EXPECT_EQ(destination, 0u);
  MOD_RETOURCOULEUR();
  EXPECT_EQ(destination, CouleurIHMCourante);
  CouleurIHM = nullptr;
  SavCoulIHM = nullptr;
}

}  // namespace
