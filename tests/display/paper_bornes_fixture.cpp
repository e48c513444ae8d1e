// Fixture of the paper scale tests (see paper_bornes_fixture.h).
#include "paper_bornes_fixture.h"

#include <cstring>

#include "acquisition/board_tables.h"
#include "acquisition/inputs.h"
#include "acquisition/mapping.h"
#include "core/echelle_voie.h"
#include "paper/erreur_papier.h"
#include "core/option_vars.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bornes_papier.h"
#include "display/reticule.h"
#include "display/reticule_papier.h"
#include "paper/chaines.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/textes.h"
#include "platform/bus.h"
#include "platform/calllog.h"
#include "platform/fpga_regs.h"
#include "support/tete_repos.h"
#include "ui/contexte_ihm.h"
#include "ui/texte.h"

void PaperScaleTest::SetUp() {
  TempRootTest::SetUp();
  SetRegisterBus(&dev);
  BAR0 = 0;
  PCI_BAR0 = PCI_BAR0_DEFAULT;
  PCI_RegEcriture = PCI_BAR0 + REGISTERS_OFFSET;
  SimTeteReset();
  ClearCalls();

  // One word per glyph column: 224 codes from 32 to 255, 16 columns each. Column 0 of 'A' (65)
  // sits at (65 - 32) x 16 = 528 and holds 0x4101.
  police_.assign(224 * 16, 0);
  for (int c = 32; c < 256; ++c)
    for (int k = 0; k < 16; ++k) police_[static_cast<size_t>(c - 32) * 16 + static_cast<size_t>(k)] = Glyphe(c, k);
  anciennePolice_ = PoliceVer;
  ancienneTaille_ = TaillePoliceVer;
  PoliceVer = police_.data();
  // The size is in bytes, not words: 3584 words give 14336.
  TaillePoliceVer = police_.size() * sizeof(uint32_t);

  Entree_Maximum = 16;
  Sans_Tete = 0;
  ConfApp.ReglageMoteur = 0;
  ConfApp.ReglageTeteThermique = 0;
  ConfBase.ModeTracer = 0;
  ConfBase.EtatTracer = cTracer_Arret;
  ConfBase.AcquisTrans = cAcquisTransArret;
  Config.Valid_Epa_1000 = 0;
  Config.VitessePapierExt = 0;
  Config.CptPapierExt = 160;
  Config.SortiePapier = 0;
  Config.TypeReticule = 1;
  Config.ReticuleFinCoarse = 0;
  Config.InversionGraphiqueY = 0;
  Config.DeHautEnBas = 1;
  Config.Papier_A4 = 0;
  Config.OnOffPap = {};
  std::memset(&Config.ReticEcran, 0, sizeof Config.ReticEcran);
  Config.ReticEcran.NombreDEcran = 1;
  ConfRetic = &Config.ReticEcran;
  ContexteIHM.Auto_Repeat = 0;
  // 40 units to the millimetre, so the 10000 units of height below are 250 mm of paper.
  RapportPapiermm = 40;
  HautReticPapierTotalmm = 10000;
  PosTraceImp = 250;
  ErreurPapier = 0;
  TeteAuRepos(0);
  VraiHautReticPap = 10000;
  INITIALISE_MOTEUR();
  PosTraceImp = 250;   // the edge ruler on byte 251
  // All channels start on the same 0 to 10 scale; a test that needs a separate column of values
  // changes MaxVoie for its channel.
  for (int c = 0; c < 96; ++c) {
    MinVoie[c] = 0.0f;
    MaxVoie[c] = 10.0f;
  }
  INIT_TAB_BORNE();
  MALLOC_BORNE();
  DemandeFinTracerBorne = 0;
  DebutX_BMP = 0;
  TypeCursBorne = 0;
}

// The engine is stopped while the simulated bus is still attached. The font pointer goes back to
// the saved one because police_ is freed with the fixture.
void PaperScaleTest::TearDown() {
  ARRET_MOTEUR();
  AvanceMoteur = 0;
  TypeTracerEnCours = 1;
  ConfBase.EtatTracer = cTracer_Arret;
  PoliceVer = anciennePolice_;
  TaillePoliceVer = ancienneTaille_;
  SetRegisterBus(nullptr);
  TempRootTest::TearDown();
}

// Spare rows past the printable ones can be read too, so tests can check that nothing was drawn
// there. Dot 100 is bit 4 of word 3.
bool PaperScaleTest::Point(int row, int d) {
  if (row < 0 || row >= NB_LIGNES_TAB_BORNE || d < 0 || d >= NB_POINTS_TETE) return false;
  return ((TabBorneBMP[row][d / 32] >> (d % 32)) & 1u) != 0;
}

// Built dot by dot, so d need not be a multiple of 32: from dot 100 the result spans words 3 and
// 4.
uint32_t PaperScaleTest::Mot(int row, int d) {
  uint32_t m = 0;
  for (int j = 0; j < 32; ++j)
    if (Point(row, d + j)) m |= 1u << j;
  return m;
}

// Characters are 16 rows apart. The result may be shorter than n, which lets a caller ask for more
// than the text holds.
std::string PaperScaleTest::TexteLe(int row, int dot, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) {
    const uint32_t m = Mot(row + 16 * k, dot);
    // 0x4101 passes as 'A'; a blank row (0) or column 1 (0x4102) ends the text.
    if ((m & 0xFFu) != 1u || (m >> 8) < 32) break;   // not column 0 of a glyph
    s += static_cast<char>(m >> 8);
  }
  return s;
}

void PaperScaleTest::Ticks(int n) {
  for (int i = 0; i < n; ++i) IT_625();
}
