// Copy of a channel's set-up headless, the selection window's return called directly: an empty
// set asks nothing; the listed channels take every copied member and keep their own name,
// colour, thickness, annotation and decades; a logarithmic sensor copied keeps each target's
// decades; an acquisition refuses the copy.
#include <gtest/gtest.h>

#include <cstring>

#include "../ui/softkey_fixture.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/graphe_page.h"
#include "platform/calllog.h"
#include "settings/entree.h"
#include "ui/fenetres.h"
#include "ui/messages.h"
#include "ui/sound.h"

namespace {

// Fixture that loads the global Config with 72 plain voltage channels, then turns channel 0 into
// the source with settings unlike the rest. Tests fill the on/off set through Retour, which runs
// FIN_COPIER, then call COPIER_ENTREE_OK themselves to play the confirmation.
class CopieTest : public SoftkeyTest {
 protected:
  void SetUp() override {
    SoftkeyTest::SetUp();
    for (int c = 0; c < 72; ++c) {
      Config.TypeEntree[c] = cTension;
      Config.RangVoie[c] = 10;
      Config.CoeffFoncA[c] = 1;
      Config.CoeffFoncD[c] = 1;
      Config.EpaisseurLCD[c] = 1;
      // Colour, annotation and decades follow the channel number, so a value wrongly taken from
      // the source shows up. Channel 3 gets annotation 13, 4 decades and top position 3, where
      // channel 0 has 10, 1 and 0.
      Config.CouleurVoie[c] = 0x00100000 + c;
      Config.Pos_Annotation[c] = static_cast<uint8_t>(10 + c);
      Config.NombreDecadeLogarithme[c] = static_cast<char>(1 + c % 20);
      Config.PosLogarithmeHaut[c] = static_cast<int8_t>(c % 10);
      ECRIRE_CHAMP_TEXTE(Config.NomVoie[c], sizeof Config.NomVoie[c], "voie");
      ECRIRE_CHAMP_TEXTE(Config.UnitFonc[c], sizeof Config.UnitFonc[c], "V");
    }
    Config.NomVoie[4][0] = 'x';
    // Source: channel 0, a shunt input scaled as a linear function.
    Entree_Courante = 0;
    Config.TypeEntree[0] = cShunt;
    Config.Dc_Rms_DI[0] = 1;
    Config.Shunt_New[0] = 0.05f;
    Config.TabFiltre[0] = 3;
    Config.FiltrePasseBAS[0] = 12.5f;
    Config.TypeFonction[0] = cAXpB;
    Config.RangVoie[0] = 4;
    Config.ZerPosVoie[0] = 1;
    Config.CoeffFoncA[0] = 2.5f;
    Config.CoeffFoncB[0] = -1;
    Config.PositionEcran[0] = -40;
    Config.TrigCompteur[0] = 12;
    Config.FormatageISO[0] = 2;
    Config.TrigEnt[0][0] = 1.5f;
    Config.TrigEnt[0][1] = -0.5f;
    Config.AffichTriggEnt[0][0] = 1;
    // The other channels stay at thickness 1, so a 5 found on a target would mean the source's
    // look was copied.
    Config.EpaisseurLCD[0] = 5;
    // All seven bytes are overwritten, the closing NUL included, so the 0x7F serves as a marker
    // that must not turn up in a target.
    std::memcpy(Config.UnitFonc[0], "kWatts\x7F", 7);   // 7th byte is not copied
    TypeSon = 0;
  }
  // The on/off window's return with the set given.
  static void Retour(std::initializer_list<int> voies) {
    // The set is emptied first, so channels from an earlier call do not linger. Clearing
    // TabMessage below lets a test tell whether this return opened a box.
    OnOffFictif = {};
    for (int v : voies) AJOUT_ONOFF(&OnOffFictif, v);
    OnOffModif = &OnOffFictif;
    TabMessage = nullptr;
    FIN_COPIER();
  }
};

TEST_F(CopieTest, EmptySetAsksNothing) {
  // Starting from 0 proves that the 1 expected below was set by COPIER_ENTREE.
  Blocage_Fenetre_Cyclique = 0;
  COPIER_ENTREE();
  // The channel window's refresh stays off under the selection window.
  EXPECT_EQ(Blocage_Fenetre_Cyclique, 1);
  EXPECT_EQ(OnOffModif, &OnOffFictif);
  EXPECT_EQ(NB_ONOFF_ENTREE(OnOffFictif), 0);
  EXPECT_EQ(Fonc_Return, FIN_COPIER);
  // Drops the calls logged while opening the selection, so the single FENETRE_ENTREE counted below
  // belongs to the return.
  ClearCalls();
  Retour({});
  EXPECT_EQ(TabMessage, nullptr);
  EXPECT_EQ(CallCount("FENETRE_ENTREE"), 1);
}

TEST_F(CopieTest, ListedChannelsTakeTheSettingsAndKeepTheirOwn) {
  // The source itself is in the set. It must neither block the confirmation box nor disturb the
  // copy to 3 and 5.
  Retour({0, 3, 5});
  EXPECT_EQ(TabMessage, &Tab_Copier_Entree);
  EXPECT_EQ(Fonc_Return, COPIER_ENTREE_OK);
  EXPECT_EQ(Fonc_Annule, FENETRE_ENTREE);
  // Taken after the box is raised and before the confirmation, so the comparisons isolate what
  // COPIER_ENTREE_OK changes.
  const tConfig_7381_1 avant = Config;
  COPIER_ENTREE_OK();
  for (int d : {3, 5}) {
    EXPECT_EQ(Config.TypeEntree[d], cShunt) << d;
    EXPECT_EQ(Config.Dc_Rms_DI[d], 1) << d;
    EXPECT_FLOAT_EQ(Config.Shunt_New[d], 0.05f) << d;
    EXPECT_EQ(Config.TabFiltre[d], Config.TabFiltre[0]) << d;
    EXPECT_FLOAT_EQ(Config.FiltrePasseBAS[d], Config.FiltrePasseBAS[0]) << d;
    EXPECT_EQ(Config.TypeFonction[d], cAXpB) << d;
    EXPECT_FLOAT_EQ(Config.RangVoie[d], Config.RangVoie[0]) << d;
    EXPECT_FLOAT_EQ(Config.ZerPosVoie[d], Config.ZerPosVoie[0]) << d;
    EXPECT_FLOAT_EQ(Config.CoeffFoncA[d], 2.5f) << d;
    EXPECT_FLOAT_EQ(Config.CoeffFoncB[d], -1) << d;
    EXPECT_EQ(Config.PositionEcran[d], -40) << d;
    EXPECT_EQ(Config.TrigCompteur[d], Config.TrigCompteur[0]) << d;
    EXPECT_EQ(Config.FormatageISO[d], 2) << d;
    EXPECT_FLOAT_EQ(Config.TrigEnt[d][0], 1.5f) << d;
    EXPECT_FLOAT_EQ(Config.TrigEnt[d][1], -0.5f) << d;
    EXPECT_EQ(Config.AffichTriggEnt[d][0], 1) << d;
    EXPECT_EQ(std::memcmp(Config.UnitFonc[d], "kWatts", 6), 0) << d;
    // The unit's seventh byte must still be the target's own, not the source's 0x7F.
    EXPECT_EQ(Config.UnitFonc[d][6], avant.UnitFonc[d][6]) << d;
    // Their own look and decades.
    EXPECT_EQ(std::memcmp(Config.NomVoie[d], avant.NomVoie[d], 27), 0) << d;
    EXPECT_EQ(Config.CouleurVoie[d], avant.CouleurVoie[d]) << d;
    EXPECT_EQ(Config.EpaisseurLCD[d], 1) << d;
    EXPECT_EQ(Config.Pos_Annotation[d], avant.Pos_Annotation[d]) << d;
    EXPECT_EQ(Config.NombreDecadeLogarithme[d], avant.NombreDecadeLogarithme[d]) << d;
    EXPECT_EQ(Config.PosLogarithmeHaut[d], avant.PosLogarithmeHaut[d]) << d;
  }
  // Channels outside the set are untouched.
  for (int d : {1, 2, 4, 6, 71}) {
    EXPECT_EQ(Config.TypeEntree[d], avant.TypeEntree[d]) << d;
    EXPECT_EQ(Config.TypeFonction[d], avant.TypeFonction[d]) << d;
    EXPECT_FLOAT_EQ(Config.CoeffFoncA[d], avant.CoeffFoncA[d]) << d;
    EXPECT_EQ(Config.PositionEcran[d], avant.PositionEcran[d]) << d;
  }
  // SetUp put 0 here, so the 11 comes from the copy sequence.
  EXPECT_EQ(TypeSon.load(), 11);
}

TEST_F(CopieTest, LogarithmicSensorKeepsEachTargetsDecades) {
  // SetUp made the source a shunt; this test needs a voltage input carrying the logarithmic
  // function.
  Config.TypeEntree[0] = cTension;
  Config.TypeFonction[0] = cACapteurLog;
  Config.NombreDecadeLogarithme[0] = 8;
  Config.PosLogarithmeHaut[0] = 6;
  Retour({7, 9});
  COPIER_ENTREE_OK();
  for (int d : {7, 9}) {
    EXPECT_EQ(Config.TypeFonction[d], cACapteurLog) << d;
    // Recomputes the SetUp formulas: channel 9 must still hold 10 decades and top position 9,
    // against the source's 8 and 6.
    EXPECT_EQ(Config.NombreDecadeLogarithme[d], 1 + d % 20) << d;
    EXPECT_EQ(Config.PosLogarithmeHaut[d], d % 10) << d;
  }
}

TEST_F(CopieTest, RefusedDuringAnAcquisition) {
  ConfBase.AcquisTrans = static_cast<tAcquisTrans>(2);
  ClearCalls();
  COPIER_ENTREE();
  EXPECT_EQ(CallCount("APPEL_MODIF_ONOFF"), 0);
  EXPECT_EQ(TabMessage, &Tab_cArTracModFlp);
  // Skips the refused window and goes straight to the later steps, so the confirmation is shown to
  // refuse by itself even with a channel listed.
  Retour({3});
  const tConfig_7381_1 avant = Config;
  COPIER_ENTREE_OK();
  EXPECT_EQ(std::memcmp(&Config, &avant, sizeof Config), 0);
  // ConfBase is global, and a failed EXPECT does not leave the test, so the stopped state is
  // restored for the tests that follow.
  ConfBase.AcquisTrans = cAcquisTransArret;
}

}  // namespace
