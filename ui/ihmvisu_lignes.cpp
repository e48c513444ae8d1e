// Soft-key rows opened straight from keyboard keys, and the call of a row's function.
#include "display/graphe_page.h"
#include "display/sortie.h"
#include "paper/services.h"
#include "settings/services.h"
#include "ui/ihmvisu.h"

// Kind 11 ("function" key, cValidIHM) without data: a press calls Appuie.
const tF_MENU_FAR Men_T_TRACER = {T_TRACER, nullptr, 11, 1, nullptr, nullptr, nullptr, nullptr};
const tF_MENU_FAR Men_T_GRAPHIQUE = {T_GRAPHIQUE, nullptr, 11, 1, nullptr, nullptr, nullptr,
                                     nullptr};
const tF_MENU_FAR Men_T_SORTIE = {T_SORTIE, nullptr, 11, 1, nullptr, nullptr, nullptr, nullptr};
const tF_MENU_FAR Men_T_PAPIER = {T_PAPIER_NEW, nullptr, 11, 1, nullptr, nullptr, nullptr,
                                  nullptr};
const tF_MENU_FAR Men_T_ONOFF = {APPEL_MODIF_ONOFF, nullptr, 11, 1, nullptr, nullptr, nullptr,
                                 nullptr};
const tF_MENU_FAR Men_AVANCE_MOTEUR = {AVANCE_MOTEUR, nullptr, 11, 1, nullptr, nullptr, nullptr,
                                       nullptr};
const tF_MENU_FAR Men_T_DECLEN = {T_DECLEN, nullptr, 11, 1, nullptr, nullptr, nullptr, nullptr};

void APPEL_TH(const tF_MENU_FAR* row) {
  if (row && row->Appuie) row->Appuie();
}
