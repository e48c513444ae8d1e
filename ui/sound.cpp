// Beeps: the tone lists and their player on the console speaker. APPEL_SON runs on the extra
// thread; TypeSon is the only state it shares (any thread writes it).
#include "ui/sound.h"

#include "core/startup_vars.h"
#include "platform/tone.h"

const tDureeSon SonBeepMoyen[] = {{1000, 300}, {0, 0}};
const tDureeSon SonRecommence[] = {{1000, 50}, {1500, 50}, {2000, 50}, {0, 0}};
const tDureeSon SonDeclenchement[] = {{500, 50},  {1000, 50}, {1500, 50}, {2000, 50},
                                      {2500, 50}, {3000, 50}, {0, 0}};
const tDureeSon SonErreurFile[] = {{100, 100}, {150, 100}, {200, 100}, {250, 100},
                                   {300, 100}, {350, 100}, {0, 0}};
const tDureeSon SonErreurEeprom[] = {{1000, 200}, {1500, 200}, {2000, 1000}, {0, 0}};
const tDureeSon SonRAZ_IHM[] = {{100, 200}, {2000, 200}, {0, 0}};
const tDureeSon Son_Annot[] = {{2000, 200}, {100, 200}, {0, 0}};
const tDureeSon SonFinEtalonnage[] = {{200, 200}, {1500, 800}, {0, 0}};
const tDureeSon SonTouche[] = {{5000, 1}, {0, 0}};
const tDureeSon SonEnVoieEmail[] = {
    {50, 30}, {1000, 30},  {50, 30}, {1000, 100}, {50, 30}, {2000, 100}, {50, 30},
    {400, 100}, {50, 30},  {3000, 100}, {50, 30}, {1000, 100}, {50, 30}, {3000, 100},
    {50, 30}, {2000, 100}, {50, 30}, {500, 100}, {50, 30}, {3000, 500}, {0, 0}};
const tDureeSon SonRigolo[] = {{500, 10},  {1000, 10}, {1500, 10}, {2000, 10}, {2500, 10},
                               {3000, 10}, {4000, 10}, {5000, 10}, {0, 0}};

const tDureeSon* LISTE_SON(char type) {
  static const tDureeSon* const listes[] = {SonBeepMoyen, SonRecommence, SonDeclenchement,
                                            SonErreurFile, SonErreurEeprom, SonRAZ_IHM,
                                            Son_Annot, SonFinEtalonnage, SonTouche,
                                            SonEnVoieEmail, SonRigolo};
  if (type >= 1 && type <= 11) return listes[type - 1];
  return SonRecommence;
}

void APPEL_SON() {
  const char type = TypeSon.exchange(0);
  if (type == 0 || Debug_VKR7395 != 0) return;
  if (!ToneOpen()) return;
  const tDureeSon* t = LISTE_SON(type);
  for (; t->Freq != 0; ++t) {
    ToneRequest((static_cast<unsigned long>(t->Duree) << 16) | (1193180UL / t->Freq));
    ToneWait(t->Duree);
    ToneRequest(0);
  }
  ToneRequest(static_cast<unsigned long>(t->Duree) << 16);
  ToneWait(t->Duree);
  ToneRequest(0);
  ToneClose();
}
