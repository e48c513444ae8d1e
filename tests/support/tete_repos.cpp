#include "support/tete_repos.h"

#include <cstring>

#include "app/ticks.h"
#include "display/reticule_papier.h"
#include "paper/chaines.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/textes.h"
#include "paper/vecteurs.h"

void TeteAuRepos(uint8_t typeTracer) {
  AvanceMoteur = 0;
  DemandeAvanceMoteur = 0;
  AvancePapierRapide = false;
  DemandePapierExtRapide = 0;
  TypeTracerEnCours = typeTracer;
  std::memset(Mot_Courbe, 0, sizeof(tPapier));
  std::memset(Extremites, 0, sizeof(tPapier));
  std::memset(Masque_Temp, 0, sizeof(tPapier));
  std::memset(Masque_Temp2, 0, sizeof(tPapier));
  std::memset(BanquesReticule, 0, sizeof BanquesReticule);
  BanqueReticuleActive = 0;
  Mot_Declenchement = 0;
  SavPositionEntNumero = -1;
  Compteur_Point = 0;
  Compteur_IT_Tete = 0;
  Inc_Point = true;
  Point_Reticule = 0;
  Compteur_IT625 = 0;
  PosMotFloat = 0;
  RapportMoteur = 1;
}
