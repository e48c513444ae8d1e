// Remote handlers of the trigger condition being edited (TRIG:LOG, TRIG:CHannel, TRIG:COm and its
// channel sets and delta time, the TRIG query) and of the alarms (ALArm, ALArm:DEF). The edited
// condition is the one TriggerREMOTE points at: the start or stop condition, or an alarm.
// Main loop only.
#include <cstdio>
#include <cstring>

#include "app/coherence.h"
#include "core/config_store.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "remote/commandes.h"
#include "remote/table_itf.h"
#include "remote/var_itf.h"

namespace {

// Each table is indexed directly by the stored value, so the order of its entries must match the
// numbers the handlers store.
const char* const NomSeuil[2] = {"S1", "S2"};
const char* const NomFront[2] = {"POS", "NEG"};
const char* const NomCombinaison[6] = {"OR", "AND", "DELta", "FT", "TEXTe", "XY"};
const char* const NomTypeAlarme[4] = {"NO", "TRigger", "RECtr", "ERRor"};

// The first error raised is kept: a code already in Erreur_Itf is not overwritten.
void Erreur3() {
    if (Erreur_Itf == 0) Erreur_Itf = 3;
}

// The channel of a TRIG command: a channel of this recorder, else error 3.
bool VoieTrigger(uint8_t& ch) {
    // ch is written even when the channel is then refused, so callers must return on false before
    // using it.
    ch = INV_CAL_Mess_NumVoie(Argument_Itf[0]);
    // The all-channels and logic codes are refused too, because the condition needs one individual
    // channel.
    if (ch == cVoieToutes || ch == cVoieLogiqueItf || !VOIE_REMOTE_EXISTE(ch)) {
        Erreur3();
        return false;
    }
    return true;
}

void SAUVE_TRIGGER_COHER() {
    // Coherence runs before the save, so whatever it adjusts is what gets stored.
    COHER_TOUT_TRIGGER();
    SAUVE_GLOBAL();
}

// AlarmeParser counts from 1 while the alarm arrays count from 0; a value outside 1 to 3 falls
// back to the first alarm.
int AlarmeCourante() { return (AlarmeParser >= 1 && AlarmeParser <= 3) ? AlarmeParser - 1 : 0; }

}  // namespace

void RECEP_TRIGLOG() {
    const size_t l = std::strlen(BufferNom);
    if (l < 1 || l > 16) {
        Erreur3();
        return;
    }
    // Character i sets bit i, the leftmost being bit 0. "1X0" gives niveaux 1 and indifferents 2;
    // positions not given stay clear in both words, so the query answers "1X0" followed by
    // thirteen zeros.
    uint32_t niveaux = 0;
    uint32_t indifferents = 0;
    for (size_t i = 0; i < l; ++i) {
        switch (BufferNom[i]) {
            case '1': niveaux |= 1u << i; break;
            case '0': break;
            case 'X':
            case 'x': indifferents |= 1u << i; break;
            // Leaving here keeps the previous condition whole, since TriggerREMOTE is written only
            // after the full pattern has been read.
            default: Erreur3(); return;
        }
    }
    TriggerREMOTE->TriggerLogique.TrigL = niveaux;
    TriggerREMOTE->TriggerLogique.Masque = indifferents;
    TriggerREMOTE->VoieOuLogique = 1;
    SAUVE_GLOBAL();
}

void RECEP_TRIGCHAN() {
    uint8_t ch;
    if (!VoieTrigger(ch)) return;
    // These two flags select the single-channel form; the channel sets of the combined form are
    // left as they were.
    TriggerREMOTE->VoieOuLogique = 0;
    TriggerREMOTE->VoieTriggerSimple = 0;
    TriggerREMOTE->VoieTrigger = ch;
    TriggerREMOTE->NumeroTrigger = static_cast<uint8_t>(Argument_Itf[1]);
    TriggerREMOTE->FrontTrigEnt = static_cast<uint8_t>(Argument_Itf[2]);
    SAUVE_TRIGGER_COHER();
}

// Switches to the combined form and sets its operator only; channels come from RECEP_TR_COM_ADD
// and stay until RECEP_TRIGCOM_RESET.
void RECEP_TRIGCOM() {
    TriggerREMOTE->VoieOuLogique = 0;
    TriggerREMOTE->VoieTriggerSimple = 1;
    TriggerREMOTE->PlusOuEt = static_cast<uint8_t>(Argument_Itf[0]);
    SAUVE_TRIGGER_COHER();
}

void RECEP_TR_COM_ADD() {
    uint8_t ch;
    if (!VoieTrigger(ch)) return;
    const int s = Argument_Itf[1] & 1;
    AJOUT_ONOFF(&TriggerREMOTE->TrigComplexe[s], ch);
    // Membership of the edge set means NEG in the query. The removal matters when a channel is
    // added again with the other edge.
    if (Argument_Itf[2] == 1)
        AJOUT_ONOFF(&TriggerREMOTE->FrontTrigComplexe[s], ch);
    else
        ENLEVE_ONOFF(&TriggerREMOTE->FrontTrigComplexe[s], ch);
    SAUVE_TRIGGER_COHER();
}

void RECEP_TRIGCOM_RESET() {
    for (int s = 0; s < 2; ++s) {
        VIDE_ONOFF(&TriggerREMOTE->TrigComplexe[s]);
        VIDE_ONOFF(&TriggerREMOTE->FrontTrigComplexe[s]);
    }
    SAUVE_TRIGGER_COHER();
}

// A value that names no time-base index is refused (error 3); nothing is stored then.
void RECEP_TRIGCOM_DELTA() {
    const int index = RECUP_ECHANT(Argument_Itf[0], Argument_Itf[1]);
    // The outcome is read from the shared error code, so an error raised earlier also prevents the
    // store.
    if (Erreur_Itf != 0) return;
    Config.TrigDepart.PenteTemps = static_cast<tTemps>(index);
    SAUVE_TRIGGER_COHER();
}

void EMIS_REP_TRIG() {
    const tTrigger_7381_1& t = *TriggerREMOTE;
    char mot[8];
    if (t.VoieOuLogique == 1) {
        char motif[17];
        for (int i = 0; i < 16; ++i) {
            // The mask is tested first: an ignored input reads X whatever its level bit.
            if (t.TriggerLogique.Masque & (1u << i))
                motif[i] = 'X';
            else
                motif[i] = (t.TriggerLogique.TrigL & (1u << i)) ? '1' : '0';
        }
        motif[16] = '\0';
        snprintf(MessRenvoyer, sizeof MessRenvoyer, ":LOG \"%s\"", motif);
    } else if (t.VoieTriggerSimple == 0) {
        MOT_VOIE_REMOTE(mot, sizeof mot, t.VoieTrigger);
        snprintf(MessRenvoyer, sizeof MessRenvoyer, ":CHANNEL %s,%s,%s", mot, NomSeuil[t.NumeroTrigger & 1],
                 NomFront[t.FrontTrigEnt & 1]);
    } else {
        size_t l = static_cast<size_t>(snprintf(MessRenvoyer, sizeof MessRenvoyer, ":COM %s;",
                                                t.PlusOuEt < 6 ? NomCombinaison[t.PlusOuEt] : ""));
        for (int s = 0; s < 2; ++s) {
            // snprintf returns the length it wanted, so l can pass the buffer size after a
            // truncation; this test stops before the remaining size would wrap around.
            for (int c = 0; c < NB_VOIE && l < sizeof MessRenvoyer; ++c) {
                if (!TST_B_ONOFF(t.TrigComplexe[s], c)) continue;
                MOT_VOIE_REMOTE(mot, sizeof mot, static_cast<uint8_t>(c));
                l += static_cast<size_t>(snprintf(MessRenvoyer + l, sizeof MessRenvoyer - l, "ADD %s,%s,%s;", mot,
                                                  NomSeuil[s], NomFront[TST_B_ONOFF(t.FrontTrigComplexe[s], c) ? 1 : 0]));
            }
        }
    }
    Argument_Itf[NumArg_Itf] = 0;
}

// ---- Alarms ----

void CHANGER_ALArm() {
    // Argument 0 gives AlarmeParser 1 and condition 0. The TRIG handlers then edit this alarm
    // until TriggerREMOTE is pointed elsewhere, while the alarm type handlers keep following
    // AlarmeParser.
    AlarmeParser = static_cast<char>(Argument_Itf[0] + 1);
    TriggerREMOTE = &Config.Alarme.TrigAlarme[Argument_Itf[0]];
}

void EMIS_ALArm() { REPONSE_PAR(cMessALARME_Rep); }

void CHANGER_DEFALARME() {
    Config.Alarme.TypeAlarme[AlarmeCourante()] = static_cast<char>(Argument_Itf[0]);
    SAUVE_GLOBAL();
}

void EMIS_REP_ALARME() {
    const int k = Config.Alarme.TypeAlarme[AlarmeCourante()];
    // A stored type outside the table gives an empty answer instead of an out-of-bounds read.
    snprintf(MessRenvoyer, sizeof MessRenvoyer, "%s", (k >= 0 && k < 4) ? NomTypeAlarme[k] : "");
    Argument_Itf[NumArg_Itf] = 0;
}
