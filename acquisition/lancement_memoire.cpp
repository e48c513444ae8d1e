// Memory layout of the acquisition (banks, bank limits, FPGA block size), the recorded row, the
// effective speed, the engine choice and the channel added to make fast rows even. Main thread,
// at launch.
#include <cstdint>

#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/lancement_memoire.h"
#include "acquisition/mapping.h"
#include "core/onoff.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "scripting/etat_scripts.h"

namespace {

// Banks the memory is split into for a NbBanque setting: 1 << n, one bank for 8 or more.
int NombreBanques(int nbBanque) {
    if (nbBanque < 0) return 1;
    const int banks = nbBanque >= 8 ? 0 : ((1 << nbBanque) & 255);
    return banks == 0 ? 1 : banks;
}

// Input channels that the running scripts of the set's function channels read: they are recorded
// with them so that the functions can be recomputed from the memory.
void AjoutEntreesScripts(tOn_Off_7381_1* set) {
    for (int k = 23; k >= 0; --k) {
        if (!TST_B_ONOFF(*set, PREMIERE_VOIE_FONCTION + k) || EtatScript[k] != 1) continue;
        for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch)
            if (TST_B_ONOFF(EnregistrementScript[k], ch)) AJOUT_ONOFF(set, ch);
    }
}

}  // namespace

void CALCUL_ECHANTILLON() {
    if (Config.Valid_Epa_1000 == 1) {
        VraiEchantRec = Config.EchantREC_EPA;
        if (VraiEchantRec < EchantMin_EPA) VraiEchantRec = EchantMin_EPA;
        return;
    }
    VraiEchantRec = Config.EchantREC;
    if (Simul_Voie == 1 && VraiEchantRec < PremierEchantLogiciel) VraiEchantRec = PremierEchantLogiciel;
}

int64_t CALCUL_TAILLE_BLOC(int64_t bankSamples, int channels) {
    const int n = channels < 1 ? 1 : channels;
    if (n <= 49)
        TailleBloc = (60 / n) * n;
    else if (n <= 63)
        TailleBloc = n;
    else
        TailleBloc = (n + 1) / 2;
    const int64_t blocs = (bankSamples / 8) / TailleBloc;
    return (blocs * TailleBloc / n) * 8;
}

void CALCUL_PT_MEMOIRE(int bank, int nbBanque) {
    const int banks = NombreBanques(nbBanque);
    if (bank < 0 || bank >= banks) bank = 0;
    const int64_t bankSamples = Total_Acquisition_IHM / banks;
    Adr_Debut_Acquisition = bank * bankSamples;
    Longueur_Acquisition = CALCUL_TAILLE_BLOC(bankSamples, Nb_Voie_Enreg);
    Adr_Fin_Acquisition = Adr_Debut_Acquisition + Longueur_Acquisition * Nb_Voie_Enreg;
}

int CALCUL_NOMBRE_DE_VOIE_ENREG(tOn_Off_7381_1* set) {
    if (Config.Valid_Epa_1000 == 1) {
        int n = Config.C.SavNbParametres;
        if (n < 0) n = 0;
        if (n > NB_VOIE_ANALOGIQUE) n = NB_VOIE_ANALOGIQUE;
        VIDE_ONOFF(set);
        for (int ch = 0; ch < n; ++ch) AJOUT_ONOFF(set, ch);
        return n;
    }
    *set = Config.OnOffPap;
    if (set->ValiditeFonction == 1) AjoutEntreesScripts(set);
    int n = NB_ONOFF_ENTREE(*set);
    if (set->VarVoieSup != 0) n += cNombreLogInt;
    if (n > 63 && (n & 1) != 0) {
        // Rows of the fast engines hold an even number of words; no free channel, no change.
        if (AJOUT_UNE_VOIE_ACQ_RAPIDE(set) != 255) ++n;
    }
    if (n == 0) {
        AJOUT_ONOFF(set, 0);
        n = 1;
    }
    return n;
}

bool CALCUL_SI_XILINX_RAPIDE(tTemps code) {
    const int64_t p = static_cast<int64_t>(CalculTempsBaseDeTemps(code));
    const int64_t parMs = p != 0 ? 1000 / p : 1000;
    return parMs * Nb_Voie_Enreg > 6000;
}

tTypeAcquis CHOIX_MOTEUR() {
    // Without an FPGA only the software engine exists (the speed was clamped to it).
    if (Simul_Voie == 1 || PresenceXilinx == 0) return cAcqLente;
    tTypeAcquis t = cAcqLente;
    if (VraiEchantRec < PremierEchantLogiciel || Config.HorlogeRECExt == 1) t = cAcqXilinx;
    if (CALCUL_SI_XILINX_RAPIDE(VraiEchantRec)) t = cAcqXilinxRapide;
    return t;
}

void INCREMENT_BANQUE_EN_COURS() {
    DerniereBanque = static_cast<uint8_t>(NombreBanques(NbBanqueAcqui) - 1);
    int next = BanqueEnCours == 255 ? 0 : BanqueEnCours + 1;
    if (next > DerniereBanque) {
        next = 0;
        TourCompletDesBanques = 1;
    }
    if (ConfBase.DemandeReference == 1 && TourCompletDesBanques == 1 && DerniereBanque > 0) {
        if (BlocRef > 0) --BlocRef;
        if (next == VraiBlocRef) next = next + 1 > DerniereBanque ? 0 : next + 1;
    }
    BanqueEnCours = static_cast<uint8_t>(next);
    if (TourCompletDesBanques == 1)
        NbBanqueSortie = DerniereBanque;
    else if (BanqueEnCours > NbBanqueSortie)
        NbBanqueSortie = BanqueEnCours;
}

void SAVCONFMEM() {
    if (Config.ModeFichier == 1) return;
    if (Config.NbBanque != NbBanqueAcqui) {
        NbBanqueSortie = 0;
        NbBanqueAcqui = Config.NbBanque;
        TourCompletDesBanques = 0;
        BanqueEnCours = 255;
        ConfBase.DemandeReference = 0;
    }
    DerniereBanque = static_cast<uint8_t>(NombreBanques(NbBanqueAcqui) - 1);
    INCREMENT_BANQUE_EN_COURS();
    Valid_Bloc = 1;
    BanqueSort = BanqueEnCours;
    ValidMem = Config.Valid_Epa_1000 == 1 ? 4321 : 1234;
}

uint8_t AJOUT_UNE_VOIE_ACQ_RAPIDE(tOn_Off_7381_1* set) {
    if (set == nullptr) return 255;
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        if (!TST_B_ONOFF(*set, ch)) {
            AJOUT_ONOFF(set, ch);
            return static_cast<uint8_t>(ch);
        }
    }
    return 255;
}
