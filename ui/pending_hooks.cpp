// Pending body of the main page, which the main loop and the housekeeping call: it notes its
// call until the page replaces it; it already shows its kind, an empty screen and the base bar
// with its four buttons, so that the bar's keys can be reached after the start-up.
#include "display/ligne_status.h"
#include "platform/calllog.h"
#include "ui/contexte_ihm.h"
#include "ui/loop_hooks.h"
#include "ui/menu_base.h"
#include "ui/zones.h"

void PAGE_PRINCIPALE() {
  NoteCall("PAGE_PRINCIPALE");
  ContexteIHM.TypeIHM = cIHMMode;
  ContexteIHM.Contexte_Touche = cTch_Fenetre;
  if (ImageCairo[cCairo_ZONE_GRAPHIQUE] == nullptr) return;   // no screen yet
  PEINDRE_ZONE_ECRAN(FenetreTotal, cCairo_ZONE_VECTEUR, 0);
  PEINDRE_ZONE_ECRAN(FenetreTotal, cCairo_ZONE_GRAPHIQUE, 0);
  AFF_ZONE_LCD(FenetreTotal);
  INIT_RECTANGLE_STATUS(4);   // the status line ends where the four buttons begin
  AFFICHE_MENU_BASE();
}
void APPEL_ATTENTE_BLOCAGE_CLAVIER() {}
void APPEl_AUXIL_BLOCAGE_CLAVIER() {}
