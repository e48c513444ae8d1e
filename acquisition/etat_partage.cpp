// Definitions of the acquisition state shared between threads (acquisition/etat_partage.h says
// which thread writes each), and the guard of the pages that need the memory to themselves.
#include "acquisition/etat_partage.h"

#include "core/type.h"
#include "core/varconfbase.h"
#include "platform/calllog.h"

// Start-up.
tMalloc_IT* Mal_IT200 = nullptr;
int positionVoiesLogiques = NB_VOIE_ANALOGIQUE;
uint16_t* PtrLecLogique = nullptr;
int64_t Total_Acquisition_IHM = 128000000;
char cNombreLogInt = 1;

// Fast thread.
uint16_t TabLecEntree[cNbTabLecEntree] = {};
std::atomic<int64_t> Ptr_Acquisition{0};
std::atomic<int64_t> NombreApresTrigger{0};
std::atomic<char> VraiInhibTrigger{0};
int32_t CompteurMem = 1;
int32_t CompteurMemMax = 1;
char OnAEuLeTrigger = 0;
char DemDeuxiemeTrigger = 0;
char ChercheDeuxTrigger = 0;
char TriggerGabarit = 0;

// Hand-overs.
std::atomic<uint8_t> SuiteAcquisition{0};
std::atomic<char> LancementTriggerManuel{0};
std::atomic<char> Blocage_Lecture_DMA{0};

// Main thread, launch and follow-on.
std::atomic<tTypeAcquis> TypeAcquisition{cAcqLente};
std::atomic<char> OnAutoriseAcquisition{0};
char VraiDeclench = 0;
char SavModeEnveloppe = 0;
int32_t TailleBloc = 60;
int LancementsAcquisition = 0;
char TriggerHard[2] = {0, 0};
char Valid_Decl_200_micro = 0;
char DecalTrigger = 0;
char EchantZuDazi = 0;
char TestGabarit = 0;
char ForceDeclench = 0;
char SaveForceDeclench = 0;
char ForceAbortAvecDeclen = 0;
char fichiervide = 0;
char Relancer_Automatique = 0;
int64_t LongueurAcquisitionXilinx = 0;
int64_t Sav_Pointeur_Mem_Xil = 0;
char RearmementPossible = 1;
char ModeOscilloscope = 0;
char AvecHarmonique = 0;

// Main thread, memory layout and banks.
tTemps VraiEchantRec = c200usec;
int64_t Longueur_Acquisition = 0;
int64_t Adr_Debut_Acquisition = 0;
int64_t Adr_Fin_Acquisition = 0;
int Nb_Voie_Enreg = 1;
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
