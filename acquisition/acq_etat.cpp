// State of the acquisition to memory: the flags shared with the fast thread and the 5 ms tick,
// the launch decisions, the bank counters and the bank descriptions. Written by the main thread
// at launch and in the follow-on, by the fast thread and the 5 ms tick while acquiring.
#include "acquisition/acq_etat.h"

#include "core/varconfbase.h"
#include "platform/calllog.h"

std::atomic<uint8_t> SuiteAcquisition{0};
std::atomic<char> LancementTriggerManuel{0};
std::atomic<tTypeAcquis> TypeAcquisition{cAcqLente};
std::atomic<char> OnAutoriseAcquisition{0};
std::atomic<char> VraiInhibTrigger{0};
std::atomic<int64_t> Ptr_Acquisition{0};
std::atomic<int64_t> NombreApresTrigger{0};
char VraiDeclench = 0;

int32_t CompteurMem = 1;
int32_t CompteurMemMax = 1;
char SavModeEnveloppe = 0;
int32_t TailleBloc = 60;
char TriggerHard[2] = {0, 0};
char Valid_Decl_200_micro = 0;
char DecalTrigger = 0;
char OnAEuLeTrigger = 0;
char DemDeuxiemeTrigger = 0;
char ChercheDeuxTrigger = 0;
char EchantZuDazi = 0;
char TestGabarit = 0;
char TriggerGabarit = 0;
char ForceDeclench = 0;
char SaveForceDeclench = 0;
char ForceAbortAvecDeclen = 0;
char fichiervide = 0;
char Relancer_Automatique = 0;
int64_t LongueurAcquisitionXilinx = 0;
int64_t Sav_Pointeur_Mem_Xil = 0;

uint8_t BanqueEnCours = 255;
uint8_t DerniereBanque = 0;
char NbBanqueAcqui = -1;
int NbBanqueSortie = 0;
char TourCompletDesBanques = 0;
uint8_t BanqueSort = 0;
int ValidMem = 0;
char Valid_Bloc = 0;
char NumeroBlocAcqui = 0;
char BlocRef = 0;
uint8_t VraiBlocRef = 0;
tSauveDefBloc SauveDefbloc[cNbBanqueMax] = {};

// Guard of the pages that need the memory to themselves: a trace or an acquisition runs.
bool ERREUR_ACQUIS() {
    VKR_PROBE("ERREUR_ACQUIS");
    return __atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED) != cTracer_Arret ||
           __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) != cAcquisTransArret;
}
