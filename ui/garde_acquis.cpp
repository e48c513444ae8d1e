// Guards of the changes that need an idle recorder: while a paper trace or an acquisition runs
// they show the box asking to stop it first and refuse. Main thread.
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/calllog.h"
#include "ui/boites.h"
#include "ui/fenetres.h"
#include "ui/garde_acquis.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_principale.h"

namespace {

bool TraceOuAcquisition() {
  return __atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED) != cTracer_Arret ||
         __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) != cAcquisTransArret;
}

}  // namespace

bool TEST_ACQUIS() {
  VKR_PROBE("TEST_ACQUIS");
  if (!TraceOuAcquisition()) return false;
  // A notice over the page, gone with the next key or press.
  TabMessage = &Tab_cArTracModFlp;
  VRAI_AFF_MESSAGE(1);
  return true;
}

bool TEST_ACQUIS(void (*continuation)()) {
  VKR_PROBE("TEST_ACQUIS");
  if (!TraceOuAcquisition()) return false;
  TabMessage = &Tab_cArTracModFlp;
  Fonc_Annule = nullptr;
  Fonc_Return = continuation;
  FENETRE_CENTRE(cFenetreRetour);
  return true;
}

bool TEST_ACQUIS_(void (*back)()) { return TEST_ACQUIS(back); }

bool TESTER_MODE_EXPERT() {
  if (ConfBase.ModeExpert != 1) return false;
  TabMessage = &Tab_RetModeExpert;
  Fonc_Annule = nullptr;
  Fonc_Return = PAGE_PRINCIPALE;
  FENETRE_CENTRE(cFenetreRetour);
  return true;
}

void CALCUL_MESSAGE_ACQUIS() {
  if (Config.Valid_Epa_1000 != 0)
    TabMessage = &Tab_cMessageEPA;
  else if (Config.ModeAcqui == 0)
    TabMessage = &Tab_cModeDirect;
  else if (Config.ModeFichier == 1)
    TabMessage = &Tab_cModeFichier;
  else if (Config.ValidGabarit == 1)
    TabMessage = &Tab_cModeGabarit;
  else
    TabMessage = &Tab_cModeMemoire;
}
