// FPGA acquisition command block: the block filled from the set-up and started, the hardware
// trigger conditions with their thresholds sent to the boards, the channels the program supplies
// (filtered, RMS, temperature, function channels) and their codes sent every 5 ms. The FPGA's
// write registers cannot be read back: every word is kept in CommandeAcqu_Save and changed by
// read-modify-write of that shadow. Main thread; ENVOIE_VAL_XIL on the 5 ms tick.
#include "acquisition/commande_xil.h"

#include <cstring>

#include "acquisition/etat_partage.h"
#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "acquisition/lecdma.h"
#include "acquisition/oscillo.h"
#include "acquisition/reglage_entree.h"
#include "acquisition/inputs.h"
#include "acquisition/mapping.h"
#include "acquisition/temps_reel.h"
#include "acquisition/triggers.h"
#include "app/coherence.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/bus.h"
#include "settings/services.h"
#include "storage/enreg_direct.h"
#include "storage/gabarit.h"
#include "storage/services.h"

tCommandeAcquisition Sav_CommandeAcqu = {};
uint32_t ValeurTrigger_Envoyer[NB_VOIE] = {};

namespace {

constexpr int cRegCommande = 17;   // first register of the block
constexpr int cRegFiltreTrigger = 77;

uint32_t* MotShadow(int reg) {
    return reinterpret_cast<uint32_t*>(&CommandeAcqu_Save) + (reg - cRegCommande);
}

int RegDe(const void* member) {
    return cRegCommande + static_cast<int>(reinterpret_cast<const uint32_t*>(member) -
                                           reinterpret_cast<const uint32_t*>(&CommandeAcqu_Save));
}

void EcrireMasque(int_96* m) {
    for (int w = 0; w < 3; ++w) ECR_COMMANDE(RegDe(&m->A) + w, (&m->A)[w]);
}

// Every mask of trigger t cleared in the shadow.
void ViderMasques(int t) {
    for (int a = 0; a < 2; ++a) {
        INIT_96(&CommandeAcqu_Save.FrontSeuil[a][t]);
        INIT_96(&CommandeAcqu_Save.ValiditeSeuil[a][t]);
    }
}

// Period of the acquisition in microseconds.
double PeriodeUs() { return CalculTempsBaseDeTemps(VraiEchantRec); }

void EcrireFiltreTrigger() {
    uint32_t v = 0;
    if (Config.FiltreTrigger != 0) {
        const double p = PeriodeUs();
        v = static_cast<uint32_t>(p > 0 ? Config.NbFiltreTrigger / p : 0) | 0x80000000u;
    }
    ECR_REG(4u * cRegFiltreTrigger, v);
}

// A trigger the FPGA never fires: an OR over no channel, tested by the software.
void DeclencheurLogiciel(int t) {
    TriggerHard[t] = 0;
    ViderMasques(t);
    CommandeAcqu_Save.DefiniTrigger[t] = cDefTrigOu;
}

// A trigger with no condition that the software does not test either (file mode).
void DeclencheurSansCondition(int t, char hard) {
    INIT_96(&CommandeAcqu_Save.ValiditeSeuil[0][t]);
    CommandeAcqu_Save.DefiniTrigger[t] = cDefTrigOu;
    TriggerHard[t] = hard;
}

}  // namespace

uint32_t LEC_REG_ACQ(int n) { return BusRead32(PCI_RegLecture + 4u * static_cast<uint32_t>(n)); }

void ECR_COMMANDE(int reg, uint32_t value) {
    if (reg < cRegCommande || reg > 59) return;
    *MotShadow(reg) = value;
    // The 100 us base is a bit of the register only, never of the shadow.
    if (reg == cRegCommande && Valid_IT_100 == 1) value |= 0x80000000u;
    ECR_REG(4u * static_cast<uint32_t>(reg), value);
}

void ECR_ACQUISITION_BITS(uint32_t set, uint32_t clear) {
    ECR_COMMANDE(59, (CommandeAcqu_Save.ECR_Acquisition | set) & ~clear);
    ATTENTE_FICTIVE();
}

void RESET_COMMANDE_ACQUISITION() {
    std::memset(&CommandeAcqu_Save, 0, sizeof CommandeAcqu_Save);
    for (int reg = cRegCommande; reg <= 59; ++reg) ECR_REG(4u * static_cast<uint32_t>(reg), 0);
}

void RECUP_TEST_COMMANDE_ACQ() {
    uint32_t* dst = reinterpret_cast<uint32_t*>(&Sav_CommandeAcqu);
    for (int w = 0; w < REG_W_CommandeAcqu_WORDS; ++w) dst[w] = LEC_REG_ACQ(16 + w);
}

bool VALID_ENTREE_RAPIDEXIL(int ch) {
    if (ch < 0 || ch >= Entree_Maximum || ch >= NB_VOIE_ANALOGIQUE) return false;
    const char type = Config.TypeEntree[ch];
    if (!(type == 0 || type == 1 || type == 5) || Config.Dc_Rms_DI[ch] != 0) return false;
    const uint8_t slot = CARTE_ENTREE(static_cast<uint8_t>(ch));
    if (slot > 5) return false;
    const char filtre = Config.TabFiltre[ch];
    switch (PresenceCarte[slot]) {
        case cCarteRapide:
        case cCarteJauge:
        case cCarte1000V:
        case cCarteCANLIN:
            return filtre < 4;
        case cCarteLente:
            return filtre < 3;
        default:
            return true;
    }
}

void CAL_VOIE_CALCULER() {
    INIT_96(&CommandeAcqu_Save.ValidVoieCalcul);
    const int fin = Entree_Maximum + NombreVoieFictive;
    for (int ch = 0; ch < fin && ch < NB_VOIE; ++ch)
        if (!VALID_ENTREE_RAPIDEXIL(ch)) AJOUT_96(&CommandeAcqu_Save.ValidVoieCalcul, ch);
    EcrireMasque(&CommandeAcqu_Save.ValidVoieCalcul);
}

void TRANSFERT_VOIE_CALCULER() {
    for (int ch = 0; ch < NB_VOIE; ++ch)
        if (TST_96(CommandeAcqu_Save.ValidVoieCalcul, ch))
            BusWrite32(PCI__VoieCalculees + 4u * static_cast<uint32_t>(ch), TabLecEntree[ch]);
}

void ENVOIE_VAL_XIL() {
    const tAcquisTrans etat = __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED);
    const bool fpga = TypeAcquisition.load(std::memory_order_relaxed) != cAcqLente;
    if ((etat != cAcquisTransArret && fpga) || OscilloAcqXilinx == 1) TRANSFERT_VOIE_CALCULER();
}

void ENVXIL_TRIGGER(int threshold, int ch, uint16_t code) {
    if (ch < 0 || ch >= NB_VOIE || threshold < 0 || threshold > 1) return;
    uint32_t& w = ValeurTrigger_Envoyer[ch];
    w = threshold == 0 ? ((w & 0xFFFFu) | (static_cast<uint32_t>(code) << 16))
                       : ((w & 0xFFFF0000u) | code);
    if (ch >= NB_VOIE_ANALOGIQUE) return;
    const uint8_t slot = CARTE_ENTREE(static_cast<uint8_t>(ch));
    if (slot > 5) return;
    const int position = ch - NumeroPremiereVoie[slot];
    const int index = position + (PresenceCarte[slot] == cCarteLente ? 3 : 6);
    ENVOIE_XIL_ENTREE(static_cast<int>(w), static_cast<char>(slot), index);
}

void CHARG_TRIGGER_IMPOSSIBLE(int t) { DeclencheurLogiciel(t); }

void CHARG_TRIGGER_MEM(const tTrigger_7381_1* trigger, int t) {
    if (trigger == nullptr || t < 0 || t > 1) return;
    TriggerHard[t] = 1;
    EcrireFiltreTrigger();
    uint32_t& def = CommandeAcqu_Save.DefiniTrigger[t];
    if (trigger->VoieOuLogique == 1) {
        CommandeAcqu_Save.TriggerLogique[t] =
            (trigger->TriggerLogique.Masque << 16) | (trigger->TriggerLogique.TrigL & 0xFFFFu);
        const bool ou = trigger->TrigLogiqueORAND == 1;
        def = cDefTrigLogique | (ou ? cDefTrigOu : 0) | (trigger->Front_Niveau == 1 ? cDefTrigNiveau : 0);
        return;
    }
    if (trigger->PlusOuEt == 2 || trigger->VoieTriggerSimple == 2) {
        DeclencheurLogiciel(t);
        return;
    }
    if (trigger->VoieTriggerSimple == 1) {
        bool logiciel = false;
        for (int a = 0; a < 2; ++a) {
            int_96 valid, front;
            INIT_96(&valid);
            INIT_96(&front);
            for (int ch = 0; ch < NB_VOIE; ++ch) {
                if (!TST_B_ONOFF(trigger->TrigComplexe[a], ch)) continue;
                if (!VALID_ENTREE_RAPIDEXIL(ch)) {
                    // The other channels' thresholds are still sent.
                    logiciel = true;
                    continue;
                }
                ENVXIL_TRIGGER(a, ch, RECUP_CAN(static_cast<char>(ch), Config.TrigEnt[ch][a]));
                AJOUT_96(&valid, ch);
                if (TST_B_ONOFF(trigger->FrontTrigComplexe[a], ch)) AJOUT_96(&front, ch);
            }
            CommandeAcqu_Save.ValiditeSeuil[a][t] = valid;
            CommandeAcqu_Save.FrontSeuil[a][t] = front;
        }
        if (logiciel) {
            // Left to the software: no mask of either threshold may reach the FPGA, or it would
            // fire on the usable channels alone (an OR over no channel never fires).
            DeclencheurLogiciel(t);
            return;
        }
        def |= (trigger->PlusOuEt == 0 ? cDefTrigOu : 0) | (trigger->Front_Niveau == 1 ? cDefTrigNiveau : 0);
        return;
    }
    const int ch = trigger->VoieTrigger;
    if (!VALID_ENTREE_RAPIDEXIL(ch)) {
        DeclencheurLogiciel(t);
        return;
    }
    const int a = trigger->NumeroTrigger == 1 ? 1 : 0;
    ENVXIL_TRIGGER(a, ch, RECUP_CAN(static_cast<char>(ch), Config.TrigEnt[ch][a]));
    AJOUT_96(&CommandeAcqu_Save.ValiditeSeuil[a][t], ch);
    if (trigger->FrontTrigEnt != 0) AJOUT_96(&CommandeAcqu_Save.FrontSeuil[a][t], ch);
    def = cDefTrigOu | (trigger->Front_Niveau == 1 ? cDefTrigNiveau : 0);
}

int64_t CALCUL_LONGUEUR_XILINX(int engine, int64_t longueur, int channels, int taille) {
    if (channels < 1) channels = 1;
    if (taille < 1) taille = 1;
    int64_t l = (engine == cAcqXilinxRapide ? longueur : static_cast<int64_t>(taille) * 100000) * channels;
    // The ring stays below the real-time stream at DDR word 64,000,000, in whole blocks.
    const int64_t cap = cLongueurMaxXilinx / (2 * taille) * 2 * taille;
    return l > cap ? cap : l;
}

void COMMANDE_XIL_ACQUISITION(tOn_Off_7381_1 set) {
    const bool fichier = Config.ModeFichier == 1;
    if (!fichier) GESTION_DMA_RAPIDE(1);
    RESET_COMMANDE_ACQUISITION();
    tCommandeAcquisition& c = CommandeAcqu_Save;

    // Clock, lengths, pre- and post-trigger.
    const int code = VraiEchantRec;
    c.Horloge = HorlogeFpgaDuCode(code);
    // The external clock is a bit: an addition would carry out of it at high codes.
    if (Config.HorlogeRECExt == 1) c.Horloge = HorlogeFpgaDuCode(code) | 16u;
    c.DebutAcquisition = 0;
    const int64_t l = Longueur_Acquisition;
    c.NbEchantillonTotal = static_cast<uint32_t>(l);
    c.PreDeclencheur = VraiDeclench > 0 ? static_cast<uint32_t>(l * VraiDeclench / 100) : 0;
    c.NbApresDeclencheur = static_cast<uint32_t>(l - c.PreDeclencheur);

    // Recorded channels: the same range as the supplied channels. The bound is exclusive: an
    // inclusive one would ask the FPGA for the channel after the last one it supplies.
    const int fin = Entree_Maximum + NombreVoieFictive;
    for (int ch = 0; ch < fin && ch < NB_VOIE; ++ch)
        if (TST_B_ONOFF(set, ch)) AJOUT_96(&c.ValidVoieAcquis, ch);
    if (set.VarVoieSup != 0) AJOUT_96(&c.ValidVoieAcquis, positionVoiesLogiques);

    const int moteur = TypeAcquisition.load(std::memory_order_relaxed);
    LongueurAcquisitionXilinx = CALCUL_LONGUEUR_XILINX(moteur, l, Nb_Voie_Enreg, TailleBloc);
    c.NbBloc1024 = static_cast<uint32_t>(LongueurAcquisitionXilinx / (2 * TailleBloc) - 1);
    c.TailleDernierBloc = static_cast<uint32_t>(TailleBloc) * 0x10001u;

    // Supplied channels, then both triggers cleared.
    for (int ch = 0; ch < fin && ch < NB_VOIE; ++ch)
        if (!VALID_ENTREE_RAPIDEXIL(ch)) AJOUT_96(&c.ValidVoieCalcul, ch);
    ViderMasques(0);
    ViderMasques(1);
    TriggerHard[0] = TriggerHard[1] = 0;
    c.DefiniTrigger[0] = c.DefiniTrigger[1] = 0;
    ECR_REG(4u * cRegFiltreTrigger, 0);

    const bool inhibe = VraiInhibTrigger.load(std::memory_order_relaxed) != 0;
    const bool gabarit = GabaritATester != 0;
    if (MixteEnCours == 1) {
        if (Config.TrigMixte == 1) CHARG_TRIGGER_MEM(&Config.TrigMixteTrigger, 0);
        c.AcqDefinition = 3;
    } else if (Config.ModeAcqui != 0 || fichier) {
        const bool doubleTrig = !fichier && VALID_DOUBLETRIG() == 2;
        if (Config.TrigDepart.Type == 1) CHARG_TRIGGER_MEM(&Config.TrigDepart.Trigger, 0);
        if (fichier) {
            c.PreDeclencheur = (Config.TrigDepart.Type == 1 && Config.PreTriggerFile != 0)
                                   ? Config.PreTriggerFile * 100 : 4;
            c.NbApresDeclencheur = (VALID_POST_TRIGGER() && Config.PosTriggerFile != 0)
                                       ? Config.PosTriggerFile * 100 : 1;
            if (Config.TrigArret.Type != 0) CHARG_TRIGGER_MEM(&Config.TrigArret.Trigger, 1);
            if (Config.TrigArret.Type != 1 || Config.TrigDepart.Type == 3) DeclencheurSansCondition(1, 1);
            if (Config.TrigDepart.Type == 0) DeclencheurSansCondition(0, 1);
            if (Config.TrigDepart.Type == 2) DeclencheurSansCondition(0, 0);
        } else if (doubleTrig) {
            CHARG_TRIGGER_MEM(&Config.TrigArret.Trigger, 1);
            // Manual and wait starts stay with the software.
            if (Config.TrigDepart.Type != 1) DeclencheurLogiciel(0);
            c.NbApresDeclencheur = 0;
        }
        if (doubleTrig && TriggerHard[0] == 1 && !inhibe) c.DefiniTrigger[0] |= cDefTrigArme;
        if (gabarit)
            c.AcqDefinition = 3;
        else if (!fichier)
            c.AcqDefinition = doubleTrig ? 12 : 3;
        else {
            c.DebutAcquisition = 0;
            c.AcqDefinition = 5;
        }
    } else {
        // Paper only: no memory, both triggers left empty.
        DeclencheurLogiciel(0);
        DeclencheurLogiciel(1);
        c.PreDeclencheur = 0;
        c.AcqDefinition = 4;
    }

    Sav_Pointeur_Mem_Xil = 0;
    if (!inhibe) c.DefiniTrigger[0] |= cDefTrigArme;
    if (fichier) VraiInhibTrigger.store(0, std::memory_order_relaxed);

    // The whole block from the shadow (Horloge with the 100 us bit), then the supplied codes.
    const uint32_t* w = reinterpret_cast<const uint32_t*>(&c);
    for (int reg = cRegCommande; reg < 59; ++reg) ECR_COMMANDE(reg, w[reg - cRegCommande]);
    TRANSFERT_VOIE_CALCULER();

    // Reset pulse, then run.
    ECR_ACQUISITION_BITS(cEcrAcqReset, 0);
    ECR_ACQUISITION_BITS(0, cEcrAcqReset);
    ModeRecuperationFichierREC = fichier ? 1 : 0;
    if (fichier && VraiEchantRec < PremierEchantLogiciel) PointFlopEcr.store(0);
    ECR_ACQUISITION_BITS(cEcrAcqMarche, 0);
    RECUP_TEST_COMMANDE_ACQ();
}
