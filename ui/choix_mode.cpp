// Acquisition mode switch of the main page and of the remote mode command: direct paper
// tracing, memory, go/no-go template, file (T_MODE_DM) and power-network analysis
// (MODIF_MODE_EPA). Both refuse while a trace or an acquisition runs. Main thread; the display
// feed's pointer is reset under its pause.
#include "acquisition/etat_partage.h"
#include "buses/services.h"
#include "app/coherence.h"
#include "core/config_store.h"
#include "core/option_vars.h"
#include "core/reglages_utilisateur.h"
#include "core/varconf.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "platform/calllog.h"
#include "power/services.h"
#include "settings/reglages_temps.h"
#include "settings/services.h"
#include "storage/services.h"
#include "ui/boites.h"
#include "ui/choix_mode.h"
#include "ui/fenetres.h"
#include "ui/contexte_ihm.h"
#include "ui/garde_acquis.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_principale.h"

namespace {

// Lowest recording period code of power analysis.
constexpr tTemps cEchantMinEPA = c200usec;

}  // namespace

void T_MODE_DM(char mode) {
  if (CANLIN == 1 && ConfigCANLIN.CANLINSAVECSVPLAY == 1 && blocagecanlin != 0) {
    T_FENETRE_CANLIN_WARNINGCSVCANENCOUR();
    return;
  }
  AnciennementEPA = 0;
  if (TEST_ACQUIS(PAGE_PRINCIPALE)) return;
  if (Config.Valid_Epa_1000 != 0) {
    AnciennementEPA = 1;
    {
      tPauseFeed pause;
      PointeurCyclique.store(0, std::memory_order_relaxed);
    }
    MODE_VISU(cVisuFt);
    SAUVE_CONFIG(&Config.ModeVisuLCD, sizeof Config.ModeVisuLCD);
  }
  {
    tPauseFeed pause;
    ContexteGraphique.TypeAffichageMemoire = 0;
  }
  OnAppelFichierEnregistrer = 0;
  BaseDeTempsExterne = 0;
  if (ValidMem != 1234) Valid_Bloc = 0;
  Config.Valid_Epa_1000 = 0;
  // ModeAcqui, ModeFichier, ValidGabarit per mode.
  static const char champs[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {1, 1, 0}};
  const int m = (mode >= 0 && mode <= 3) ? mode : 0;
  MODE_ACQUI(champs[m][0]);
  Config.ModeFichier = champs[m][1];
  Config.ValidGabarit = champs[m][2];
  RESET_ETALON();
  SAUVE_GLOBAL();
  ContexteIHM.TypeIHM = cIHMGraphique;
  MOD_DECLENCHEMENT();
}

void MODIF_MODE_EPA() {
  VKR_PROBE("MODIF_MODE_EPA");
  if (TEST_ACQUIS(PAGE_PRINCIPALE)) return;
  if (!TST_VALIDITE_EPA()) {
    TabMessage = &Tab_cModeEPAImpossible;
    Fonc_Annule = nullptr;
    Fonc_Return = PAGE_PRINCIPALE;
    FENETRE_CENTRE(cFenetreRetour);
    return;
  }
  OnAppelFichierEnregistrer = 0;
  ValidMem = 0;
  Valid_Bloc = 0;
  Config.Valid_Epa_1000 = 1;
  // Both recording periods of power analysis are at least the lowest one.
  if (Config.EchantREC < cEchantMinEPA) REGLER_ECHANT_REC(cEchantMinEPA, cReglageSeul);
  if (Config.EchantREC_EPA < cEchantMinEPA) REGLER_ECHANT_REC_EPA(cEchantMinEPA, cReglageSeul);
  COHER_EPA();
  MODE_ACQUI(0);
  RESET_ETALON();
  CONF_EPA();
  SAUVE_GLOBAL();
}
