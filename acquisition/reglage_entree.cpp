// Input board settings (see reglage_entree.h). The board words go through ENVOIE_XIL_ENTREE,
// which keeps a shadow of both groups: the FPGA's write registers cannot be read back. Relay
// pulses wait 30 ms on the injectable clock.
#include "acquisition/reglage_entree.h"

#include <cmath>

#include "acquisition/board_tables.h"
#include "acquisition/mapping.h"
#include "acquisition/vareepr.h"
#include "app/coherence.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "platform/bus.h"
#include "platform/settle.h"
#include "power/services.h"

const uint32_t TabGainTens[19] = {0x1c0300, 0xc0300,  0x3c0280, 0x1c0280, 0xc0280, 0x3c0240, 0x1c0240,
                                  0xc0240,  0xc0220,  0x3c0248, 0x1c0248, 0x1c0228, 0xc0228, 0x1c0258,
                                  0x1c0238, 0xc0238,  0x40238,  0x238,    0x38};
const uint32_t TabFiltreHard[8] = {0, 0x400000, 0x800000, 0x1000000, 0x2000000, 0x2000000, 0x2000000, 0x2000000};
const uint32_t TabGainTensLente[19] = {0xa3c0000, 0xa380000, 0xa300000, 0xa200000, 0xa400000,
                                       0x9300000, 0x9200000, 0x9400000, 0x8300000, 0x8200000,
                                       0x8400000, 0x5400000, 0x4700000, 0x4600000, 0x4400000,
                                       0x4000000, 0x4000000, 0x4000000, 0x4000000};
const uint32_t TabGainPT100[11] = {0x9fc0000, 0x9fc0000, 0x9fc0000, 0x9bc0000, 0x9b80000, 0x9b00000,
                                   0x9a00000, 0x9c00000, 0x8300000, 0x8200000, 0x8200000};
const uint32_t TabGainTensJauge[15] = {0x4c0344, 0xc0344, 0x40244, 0x4c0384, 0xc0384,
                                       0x40284,  0x4c0304, 0xc0304, 0x40204, 0xc0288,
                                       0xc0088,  0xc0308, 0xc0208, 0xc0008, 0x80008};
const uint32_t TabFiltreHardJauge[8] = {0, 0, 0x100000, 0x200000, 0x800000, 0x800000, 0x800000, 0x800000};
const uint32_t TabGainTens1000V[21] = {0x1c0354, 0x1c0354, 0x1c0354, 0x1c0354, 0x1c0254, 0x1c0054,
                                       0x80054,  0x1c0294, 0xc0094,  0xc0314,  0x1c0214, 0xc0014,
                                       0x1c0324, 0x1c0224, 0xc0024,  0x1c0318, 0x1c0218, 0xc0018,
                                       0x80018,  0x100018, 0x18};
const uint32_t TabFiltreHard1000V[8] = {0, 0x200000, 0x400000, 0x800000, 0x800000, 0x800000, 0x800000, 0x800000};
const uint32_t TabVoieHard[6] = {0x24002000, 0x44004000, 0x64006000, 0x84008000, 0xa400a000, 0xc400c000};

uint32_t TabXilEnvoyer[2][48];
char PaquetVoieEnCours = 0;
uint32_t ValeurHardEnvoyer[NB_VOIE_ANALOGIQUE];
uint16_t ValeurPWMEnvoyer[NB_VOIE_ANALOGIQUE];
uint32_t ValeurPT200[6];
uint8_t EtatAtt[NB_VOIE_ANALOGIQUE];
char LeVraiCalibre = 0;
uint8_t FiltreEntree[NB_VOIE_ANALOGIQUE];
uint8_t FiltreThermo[NB_VOIE_ANALOGIQUE];
char TypeEntIT[NB_VOIE_ANALOGIQUE];

namespace {

constexpr int kPulseRelaisMs = 30;

int Borne(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

bool SondePlatine(char t) { return t == cPT100 || t == cPT1000 || t == cPT200 || t == cPT500; }

bool TemperatureLente(char t) { return t == cPT100 || t == cThermocouple || t == cPT1000; }

// A relay of the remembered state differs (an unknown state differs from everything).
bool Different(int ch, int s, int bit) {
    return EtatAtt[ch] == 255 || ((EtatAtt[ch] ^ s) & bit) != 0;
}

void Pulse(uint32_t word, char ch) {
    COMMANDE_HARD_ENT(static_cast<long>(word), ch);
    SleepSettleMicros(kPulseRelaisMs * 1000);
}

}  // namespace

void ENVOIE_XIL_ENTREE(int value, char slot, int index) {
    if (slot < 0 || slot > 5 || index < 0 || index > 15) return;
    const char groupe = static_cast<char>(slot / 3);
    if (groupe != PaquetVoieEnCours) {
        POSITION_BLOCAGE_CARTE();
        PaquetVoieEnCours = groupe;
        for (int w = 0; w < 48; ++w) BusWrite32(PCI_ENTREE + 4u * static_cast<uint32_t>(w), TabXilEnvoyer[static_cast<int>(groupe)][w]);
    }
    POSITIONNER_CS_CARTE(slot);
    const int mot = (slot % 3) * 16 + index;
    TabXilEnvoyer[static_cast<int>(groupe)][mot] = static_cast<uint32_t>(value);
    BusWrite32(PCI_ENTREE + 4u * static_cast<uint32_t>(mot), static_cast<uint32_t>(value));
    ATTENTE_MICROSEC(50);
}

void COMMANDE_HARD_ENT(long cmd, char ch) {
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return;
    const uint8_t slot = CARTE_ENTREE(static_cast<uint8_t>(ch));
    if (slot > 5) return;
    const uint8_t pos = POSITION_ENTREE_DANS_CARTE(static_cast<uint8_t>(ch));
    uint32_t w = static_cast<uint32_t>(cmd);
    switch (PresenceCarte[slot]) {
    case cCarteLente:
        w |= static_cast<uint32_t>(pos + 1) << 28;
        break;
    case cCarteRapide:
    case cCarteJauge:
    case cCarte1000V:
        if (pos < 6) w |= TabVoieHard[pos];
        break;
    default:
        break;
    }
    ENVOIE_XIL_ENTREE(static_cast<int>(w), static_cast<char>(slot), 2);
    ValeurHardEnvoyer[static_cast<int>(ch)] = w;
}

void CHARGER_PT200(char ch) {
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return;
    const uint8_t slot = CARTE_ENTREE(static_cast<uint8_t>(ch));
    if (slot > 5) return;
    const int pos = POSITION_ENTREE_DANS_CARTE(static_cast<uint8_t>(ch));
    uint32_t code = 0;
    switch (Config.TypeEntree[static_cast<int>(ch)]) {
    case cPT1000: code = 3; break;
    case cPT200: code = 1; break;
    case cPT500: code = 2; break;
    default: break;
    }
    uint32_t& w = ValeurPT200[slot];
    w = (w & ~(3u << (2 * pos))) | (code << (2 * pos));
    ENVOIE_XIL_ENTREE(static_cast<int>(w), static_cast<char>(slot), 15);
}

void MODIF_HARD_DEC(char ch, float offset, char caliber) {
    if (ch < 0 || ch >= NB_VOIE_ANALOGIQUE) return;
    const uint8_t slot = CARTE_ENTREE(static_cast<uint8_t>(ch));
    if (slot > 5) return;
    const int pos = POSITION_ENTREE_DANS_CARTE(static_cast<uint8_t>(ch));
    const int c = ch;
    const double g12 = COEFF_GAIN(c, 12);
    double v = CoefEnt[c].CoefGainPWM * COEFF_GAIN(c, caliber) / (g12 != 0 ? g12 : 1) * offset;
    if (PresenceCarte[slot] == cCarte1000V) v = -v;
    v += cPWMMax / 2 + 32768;
    uint16_t dac;
    if (!(v > 0))
        dac = 0;   // negative or NaN
    else if (v > 65535)
        dac = 65535;
    else
        dac = static_cast<uint16_t>(v);
    ValeurPWMEnvoyer[c] = dac;
    const int pair = c - (pos & 1);
    const uint32_t mot = (static_cast<uint32_t>(ValeurPWMEnvoyer[pair]) << 16) |
                         (pair + 1 < NB_VOIE_ANALOGIQUE ? ValeurPWMEnvoyer[pair + 1] : 0);
    ENVOIE_XIL_ENTREE(static_cast<int>(mot), static_cast<char>(slot), 3 + pos / 2);
}

void MODIF_ENT_HARD(char ch) {
    if (ch < 0 || ch >= Entree_Maximum || ch >= NB_VOIE_ANALOGIQUE) return;
    const int c = ch;
    const uint8_t slot = CARTE_ENTREE(static_cast<uint8_t>(ch));
    if (slot > 5) return;
    const char carte = PresenceCarte[slot];
    int f = Config.TabFiltre[c];
    char t = Config.TypeEntree[c];
    const char mode = CAL_DC_RMS(ch);
    int caliber = VraiCalibreEntree[c] - 1;
    if (!VALID_VOIE_EPA(ch)) {
        const int reseau = RESEAU(ch);
        const char* tab = ENTREE_EPA_TENSION(ch) ? Cal_EPA_Volt : Cal_EPA_Amp;
        caliber = (reseau >= 0 && reseau < 6 ? tab[reseau] : 1) - 1;
        f = 1;
        t = cTension;
    } else if (mode >= 2) {
        caliber = Config.CalibreDerive[c];
    }
    if (caliber < 0) caliber = 0;
    LeVraiCalibre = static_cast<char>(caliber);

    // Hardware filter code; f re-coded for the tables.
    const int reglage = f;
    int h = 0;
    if (carte == cCarteLente) {
        h = f < 3 ? 0 : f - 2;
    } else if (carte == cCarteRapide || carte == cCarteJauge || carte == cCarte1000V) {
        if (f == 3) {
            h = 1;
        } else if (f > 3) {
            h = 2;
            f = Config.FiltrePasseBAS[c] <= 100 ? 3 : 2;
        } else {
            h = 0;
        }
    }
    f = Borne(f, 0, 7);

    const bool thermo = TemperatureLente(t) || t == cPT200 || t == cPT500;
    if (thermo) {
        const int tf = Config.TabFiltre[c];
        FiltreThermo[c] = static_cast<uint8_t>((tf > 3 ? tf - 3 : 0) | 0x80);
        FiltreEntree[c] = static_cast<uint8_t>(tf > 3 ? ((tf - 2) | 0x80) : 0x81);
    } else {
        FiltreEntree[c] = static_cast<uint8_t>(h != 0 ? (h | 0x80) : 0);
    }
    if (t == cTension || t == cShunt)
        TypeEntIT[c] = mode != 0 ? 2 : (FiltreEntree[c] != 0 ? 1 : 0);
    else if (t == cJauge)
        TypeEntIT[c] = FiltreEntree[c] != 0 ? 1 : 0;
    else
        TypeEntIT[c] = 2;

    switch (carte) {
    case cCarteLente: {
        const uint32_t g = SondePlatine(t) ? TabGainPT100[Borne(caliber, 0, 10)]
                                           : TabGainTensLente[Borne(caliber, 0, 18)];
        const int relais = static_cast<int>((g >> 26) & 3);
        CHARGER_PT200(ch);
        if (EtatAtt[c] != relais) {
            Pulse(g, ch);
            EtatAtt[c] = static_cast<uint8_t>(relais);
        }
        COMMANDE_HARD_ENT(static_cast<long>(g & ~0x0C000000u), ch);
        break;
    }
    case cCarteRapide: {
        // Filter setting 4 with a cut-off of 10 Hz or below takes the board's lowest filter.
        const uint32_t filtre =
            (reglage == 4 && Config.FiltrePasseBAS[c] <= 10) ? 0x2000000u : TabFiltreHard[f];
        uint32_t cmd = filtre | TabGainTens[Borne(caliber, 0, 18)];
        if (t == cCompteur) cmd |= 2;
        if (t == cPWM) cmd |= 1;
        const int s = static_cast<int>((cmd >> 2) & 7);
        if (Different(c, s, 2)) Pulse((s & 2) ? cmd & ~0x14u : cmd | 0x14u, ch);
        if (Different(c, s, 4)) Pulse((s & 4) ? cmd & ~0xCu : cmd | 0xCu, ch);
        EtatAtt[c] = static_cast<uint8_t>(s);
        COMMANDE_HARD_ENT(static_cast<long>(cmd | 28), ch);
        MODIF_HARD_DEC(ch, VraiDecalagePWM[c], static_cast<char>(caliber));
        break;
    }
    case cCarteJauge: {
        uint32_t cmd = TabGainTensJauge[Borne(caliber, 0, 14)];
        if (t == cPT1000) cmd |= 0x3000000;
        cmd |= TabFiltreHardJauge[f];
        if (t == cJauge) {
            if (!Config.DemiPontJauge[c]) cmd += 32;   // full bridge
            if (Config.ExcitationJauge[c] == 0) cmd += 16;   // 2 V excitation
        }
        const int s = static_cast<int>((cmd >> 2) & 3);
        if (EtatAtt[c] != s) Pulse(cmd, ch);
        COMMANDE_HARD_ENT(static_cast<long>(cmd | 12), ch);
        EtatAtt[c] = static_cast<uint8_t>(s);
        MODIF_HARD_DEC(ch, VraiDecalagePWM[c], static_cast<char>(caliber));
        break;
    }
    case cCarte1000V: {
        uint32_t cmd = TabGainTens1000V[Borne(caliber, 0, 20)] | TabFiltreHard1000V[f];
        if (t == cCompteur) cmd |= 2;
        const int s = static_cast<int>((cmd >> 2) & 15);
        if (Different(c, s, 2)) Pulse((s & 2) ? (cmd & ~0x3Cu) | 0x8u : (cmd | 0x3Cu) & ~0x8u, ch);
        if (Different(c, s, 8)) Pulse((s & 8) ? (cmd & ~0x3Cu) | 0x20u : (cmd | 0x3Cu) & ~0x20u, ch);
        EtatAtt[c] = static_cast<uint8_t>(s);
        COMMANDE_HARD_ENT(static_cast<long>(cmd | 60), ch);
        MODIF_HARD_DEC(ch, VraiDecalagePWM[c], static_cast<char>(caliber));
        break;
    }
    default:
        break;
    }
}
