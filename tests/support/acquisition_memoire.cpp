// The memory acquisition armed on a bank of the caller's.
#include "support/acquisition_memoire.h"

#include <cstring>

#include "acquisition/etat_partage.h"
#include "acquisition/acquis_memoire.h"
#include "acquisition/mapping.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "storage/services.h"

AcquisitionMemoireArmee::AcquisitionMemoireArmee(int voies, int64_t lignes, char enveloppe, int pas)
    : avant_(TabMemoireRAM) {
  const int n = voies + 1;
  banque.assign(static_cast<size_t>(lignes) * n, 0);
  TabMemoireRAM = banque.data();
  Config.ModeAcqui = 1;
  std::memset(&BlocCourant, 0, sizeof BlocCourant);
  for (int ch = 0; ch < voies; ++ch) BlocCourant.OnOffREC.A[ch / 32] |= 1u << (ch % 32);
  BlocCourant.OnOffREC.VarVoieSup = 1;
  Nb_Voie_Enreg = n;
  Adr_Debut_Acquisition = 0;
  Longueur_Acquisition = lignes;
  Adr_Fin_Acquisition = lignes * n;
  Ptr_Acquisition.store(0);
  TypeAcquisition.store(cAcqLente);
  SavModeEnveloppe = enveloppe;
  CompteurMem = pas;
  CompteurMemMax = pas;
  OnAutoriseAcquisition.store(1);
  VraiInhibTrigger.store(1);
  Valid_Decl_200_micro = 0;
  NombreApresTrigger.store(INT64_MAX / 2);
  ConfBase.AcquisTrans = cAcqTransAvantDecl;
  RAZ_MINMAX_ACQUIS();
}

AcquisitionMemoireArmee::~AcquisitionMemoireArmee() {
  ConfBase.AcquisTrans = cAcquisTransArret;
  OnAutoriseAcquisition.store(0);
  TabMemoireRAM = avant_;
  Config.ModeAcqui = 0;
}
