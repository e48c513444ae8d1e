// Board EEPROM records: reading every slot at start-up and the tables derived from them,
// writing a slot's record back (with one retry), storing after a calibration with read-back
// verification, and the simulated presence of emulation. TCP/IP thread at start-up, main thread
// after a calibration.
#include <fcntl.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "acquisition/etat_partage.h"
#include "acquisition/mapping.h"
#include "acquisition/vareepr.h"
#include "app/coherence.h"
#include "buses/services.h"
#include "core/demande_son.h"
#include "core/fichier_log.h"
#include "core/fils.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "platform/clock.h"
#include "platform/sysio.h"
#include "ui/zones.h"

tCoefEnt CoefEnt[NB_VOIE_ANALOGIQUE];
int16_t Coeff_PT200[NB_VOIE_ANALOGIQUE * 4];
char CarteHauteImpedance[8];
uint16_t NumSerieCarte[6];
char ErreurEeprom[6];
uint16_t ChecksumLectureCarte[6];
uint16_t ChecksumEcritureCarte[6];
uint32_t DateEeprom[6];
char NombreDeCarte = 1;
uint8_t PositionCarte[14];
uint8_t EtatErreurEntree[NB_VOIE_ANALOGIQUE];
char erreurcartez2etalpt1003fil = 0;
char NbAlarmeVisu = 3;
char SauvegardeUsine = 0;

namespace {

constexpr int kMarqueurPt200 = 200;

uint16_t* Mots(int firstChannel) { return reinterpret_cast<uint16_t*>(&CoefEnt[firstChannel]); }

int VoiesDeKind(char kind) { return kind == cCarteLente ? 12 : 6; }

// First calibration record of a slot: the channels of the slots before it.
int PremierEnregistrement(int slot) {
    int n = 0;
    for (int s = 0; s < slot; ++s) n += NOMBRE_PAR_CARTE(PresenceCarte[s]);
    return n;
}

// First probe block of a slot: 12 channels for each earlier twelve-channel slot, 6 for others.
int PremierPt200(int slot) {
    int n = 0;
    for (int s = 0; s < slot; ++s) n += PresenceCarte[s] == cCarteLente ? 12 : 6;
    return n;
}

// Control byte, high and low address of the record start of a bank, then the read control.
bool AdresserLecture(int slot, char bank) {
    Carte_EEPROM = static_cast<char>(slot);
    ErreurAckEepr = 0;
    START_EEPROM();
    ECR_EEPR_BYTE(static_cast<unsigned char>(0xA0 + 2 * (slot % 3)));
    ECR_EEPR_BYTE(bank == 0 ? 0 : (PresenceCarte[slot] == cCarteLente ? 8 : 4));
    ECR_EEPR_BYTE(0);
    START_EEPROM();
    ECR_EEPR_BYTE(static_cast<unsigned char>(0xA1 + 2 * (slot % 3)));
    return ErreurAckEepr == 0;
}

// Emulation: fixed simulation coefficients for the 72 channels.
void CoefficientsSimulation() {
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        tCoefEnt& c = CoefEnt[ch];
        c = tCoefEnt{};
        c.CoefGainPWM = 5500;
        for (uint16_t& g : c.Gain) g = 0xCCCC;
        for (int k = 0; k < 7; ++k) {
            c.GainPt100[k] = static_cast<uint16_t>(52428 - 16 * k - ch);
            c.OffsetPt100[k] = static_cast<int16_t>((7 * ch + 3 * k) % 200 - 100);
        }
        c.OffsetPt100_3f[0] = 28000;
    }
}

// Slot tables from the kinds (steps 4 and 5 of the read).
void TablesDesCartes() {
    NombreDeCarte = 0;
    for (int s = 0; s < 6; ++s)
        if (PresenceCarte[s] != cPasDeCarte) ++NombreDeCarte;
    ECR_REG(OFS_ECR(NOMBRE_CARTE), static_cast<uint32_t>(NombreDeCarte));
    if (CANLIN) {
        const int premier = NombreDeCarte;
        for (int s = premier; s < premier + 3 && s < 6; ++s) {
            PresenceCarte[s] = cCarteCANLIN;
            ErreurEeprom[s] = 0;
        }
        NombreDeCarte = static_cast<char>(NombreDeCarte + 3);
    }
    int voie = 0;
    for (int s = 0; s < 7; ++s) {
        NumeroPremiereVoie[s] = static_cast<uint8_t>(voie);
        NbVoieParCarte[s] = static_cast<char>(NOMBRE_PAR_CARTE(PresenceCarte[s]));
        voie += static_cast<uint8_t>(NbVoieParCarte[s]);
        NoVoieMaxParCarte[s] = static_cast<uint8_t>(voie);
        if (s == 5)
            Entree_Maximum =
                static_cast<uint8_t>(voie > NB_VOIE_ANALOGIQUE ? NB_VOIE_ANALOGIQUE : voie);
    }
    for (int i = 0; i < 14; ++i) PositionCarte[i] = static_cast<uint8_t>(6 * i);
    EntreeTotal = static_cast<uint8_t>(Entree_Maximum + NombreVoieFictive + 24);
}

void EcritureEnregistrement(int slot, char bank, uint16_t id, int mots, bool pt200,
                            uint16_t* somme) {
    const char kind = PresenceCarte[slot];
    AdresseEeprom = bank == 0 ? 0 : (kind == cCarteLente ? 2048 : 1024);
    ECR_EEPR_INT(id);
    ECR_EEPR_INT(static_cast<uint16_t>(DateEeprom[slot] >> 16));
    ECR_EEPR_INT(static_cast<uint16_t>(DateEeprom[slot] & 0xFFFF));
    uint16_t s = id;
    const int premier = PremierEnregistrement(slot);
    const int disponibles = (NB_VOIE_ANALOGIQUE - premier) * cMotsCoefEnt;
    const uint16_t* w = Mots(premier < NB_VOIE_ANALOGIQUE ? premier : 0);
    for (int i = 0; i < mots; ++i) {
        const uint16_t v = i < disponibles ? w[i] : 0xFFFF;
        ECR_EEPR_INT(v);
        s = static_cast<uint16_t>(s + v);
    }
    ECR_EEPR_INT(NumSerieCarte[slot]);
    ECR_EEPR_INT(s);
    if (kind == cCarteLente) {
        ECR_EEPR_INT(pt200 ? kMarqueurPt200 : 0);
        if (pt200) {
            const int base = PremierPt200(slot) * 4;
            for (int i = 0; i < 48; ++i)
                ECR_EEPR_INT(static_cast<uint16_t>(
                    base + i < NB_VOIE_ANALOGIQUE * 4 ? Coeff_PT200[base + i] : 0));
        }
    }
    *somme = s;
}

}  // namespace

void LECTURE_EEPROM() {
    const int slot = static_cast<uint8_t>(Carte_EEPROM);
    const uint16_t id = LEC_EEPR_INT();
    char kind = cPasDeCarte;
    char hz = 0;
    switch (id) {
    // 0x1234 + flag: fast boards written by earlier versions of this program, still read.
    case 0x1234:
    case 0x2700: kind = cCarteRapide; break;
    case 0x1235:
    case 0x2701: kind = cCarteRapide; hz = 1; break;
    case 0x5678: kind = cCarteLente; break;
    case 0x5679: kind = cCarteLente; hz = 1; break;
    case 0xABCD: kind = cCarteJauge; break;
    case 0xFEDC: kind = cCarte1000V; break;
    default: break;
    }
    PresenceCarte[slot] = kind;
    CarteHauteImpedance[slot] = hz;
    const uint16_t dh = LEC_EEPR_INT();
    const uint16_t dl = LEC_EEPR_INT();
    DateEeprom[slot] = (static_cast<uint32_t>(dh) << 16) | dl;
    // An unknown id is an empty slot whose six-channel record is still read and summed (only
    // the checksum flags it); its words stay out of the coefficient table, which the next
    // slot's board owns, so they cannot overwrite that board's calibration.
    const int voies = VoiesDeKind(kind);
    const int premier = PremierEnregistrement(slot);
    const int disponibles = kind == cPasDeCarte ? 0
        : premier < NB_VOIE_ANALOGIQUE ? (NB_VOIE_ANALOGIQUE - premier) * cMotsCoefEnt : 0;
    uint16_t* w = Mots(premier < NB_VOIE_ANALOGIQUE ? premier : 0);
    uint16_t somme = id;
    for (int i = 0; i < voies * cMotsCoefEnt; ++i) {
        const uint16_t v = LEC_EEPR_INT();
        if (i < disponibles) w[i] = v;
        somme = static_cast<uint16_t>(somme + v);
    }
    NumSerieCarte[slot] = LEC_EEPR_INT();
    const uint16_t stockee = LEC_EEPR_INT();
    PresencePt200[slot] = 0;
    if (kind == cCarteLente && LEC_EEPR_INT() == kMarqueurPt200) {
        PresencePt200[slot] = 1;
        const int base = PremierPt200(slot) * 4;
        for (int i = 0; i < 48; ++i) {
            const uint16_t v = LEC_EEPR_INT();
            if (base + i < NB_VOIE_ANALOGIQUE * 4) Coeff_PT200[base + i] = static_cast<int16_t>(v);
        }
    }
    STOP_EEPROM();
    if (stockee != somme) ErreurEeprom[slot] = 1;
    ChecksumLectureCarte[slot] = somme;
}

void LEC_PRESENCE() {
    // The caller cleared the slots the simulation owns (two with the CAN simulation).
    PresenceCarte[0] = cCarteRapide;
    char texte[8] = {};
    int fd = sys_open("/root/presence", O_RDONLY);
    if (fd >= 0) {
        const ssize_t n = sys_read(fd, texte, 7);
        sys_close(fd);
        for (int s = 0; s < n && s < 7; ++s)
            PresenceCarte[s] = texte[s] >= '0' && texte[s] <= '4' ? static_cast<char>(texte[s] - '0')
                                                                   : static_cast<char>(cPasDeCarte);
    }
    fd = sys_open("/root/presence1", O_RDONLY);
    if (fd >= 0) {
        char pt[6] = {};
        const ssize_t n = sys_read(fd, pt, 6);
        sys_close(fd);
        for (int s = 0; s < n && s < 6; ++s)
            if (pt[s] != '0') PresencePt200[s] = 1;
    }
    // Platinum-probe coefficients exist on twelve-channel boards only.
    for (int s = 0; s < 8; ++s)
        if (PresenceCarte[s] != cCarteLente) PresencePt200[s] = 0;
}

void LEC_EEPROM(char bank) {
    const char simul = Simul_Voie;
    Simul_Voie = 1;   // the stream does not use the channels while the bus is busy
    if (Emulation) {
        CoefficientsSimulation();
        const int vides = cansimu ? 2 : 6;
        for (int s = 0; s < vides; ++s) PresenceCarte[s] = cPasDeCarte;
        LEC_PRESENCE();
        cansimu = 0;
        if (PresenceCarte[0] == cPasDeCarte) PresenceCarte[0] = cCarteRapide;
    } else {
        const int lues = (Vkr572 || Appareil_VKR571) ? 1 : (CANLIN ? 3 : 6);
        for (int s = 0; s < 6; ++s) {
            if (s >= lues) {
                PresenceCarte[s] = cPasDeCarte;
                continue;
            }
            if (AdresserLecture(s, bank)) {
                LECTURE_EEPROM();
            } else {
                STOP_EEPROM();
                PresenceCarte[s] = cPasDeCarte;
            }
        }
        if (PresenceCarte[0] == cPasDeCarte) {   // the base board is always assumed
            PresenceCarte[0] = cCarteRapide;
            ErreurEeprom[0] = 1;
        }
    }
    TablesDesCartes();
    COHERENCE_EEPROM(1);
    cNombreLogInt = 1;
    cVoieLogMax = 16;
    NbAlarmeVisu = 3;
    PresenceCarte[7] = cCarteFonction;
    NumeroPremiereVoie[7] = PREMIERE_VOIE_FONCTION;
    NbVoieParCarte[7] = Config.NombreFonctionsActives;
    NoVoieMaxParCarte[7] = NB_VOIE_ANALOGIQUE;
    Simul_Voie = simul;
}

void ECRITURE_EEPROM(char bank) {
    const int slot = static_cast<uint8_t>(Carte_EEPROM);
    if (slot > 5) return;
    const char simul = Simul_Voie;
    Simul_Voie = 1;
    const char kind = PresenceCarte[slot];
    uint16_t id;
    int mots = 348;
    switch (kind) {
    case cCarteLente:
        id = static_cast<uint16_t>(0x5678 + (CarteHauteImpedance[slot] ? 1 : 0));
        mots = 696;
        break;
    case cCarteRapide: id = static_cast<uint16_t>(0x2700 + (CarteHauteImpedance[slot] ? 1 : 0)); break;
    case cCarte1000V: id = 0xFEDC; break;
    case cCarteCANLIN:
        Simul_Voie = simul;
        return;
    default: id = 0xABCD; break;
    }
    const bool pt200 = PresencePt200[slot] != 0;
    uint16_t somme = 0;
    ErreurEcritEepr = 0;
    EcritureEnregistrement(slot, bank, id, mots, pt200, &somme);
    if (ErreurEcritEepr) {   // one more time, from the first word
        ErreurEcritEepr = 0;
        EcritureEnregistrement(slot, bank, id, mots, pt200, &somme);
        if (ErreurEcritEepr) ErreurEeprom[slot] = 1;
    }
    ChecksumEcritureCarte[slot] = somme;
    Simul_Voie = simul;
}

void ECRIT_EEPROM_BANQUE(char bank) {
    bool ecrit[6] = {};
    for (int s = 0; s < 6; ++s) {
        if (PresenceCarte[s] == cPasDeCarte || PresenceCarte[s] == cCarteCANLIN) continue;
        ATTENTE_MILLISEC(1000);
        Carte_EEPROM = static_cast<char>(s);
        ECRITURE_EEPROM(bank);
        ecrit[s] = true;
    }
    ATTENTE_MILLISEC(1000);
    LEC_EEPROM(bank);
    for (int s = 0; s < 6; ++s) {
        if (!ecrit[s] || PresenceCarte[s] == cPasDeCarte) continue;
        if (ChecksumEcritureCarte[s] != ChecksumLectureCarte[s]) {
            ErreurEeprom[s] = 1;
            TypeSon.store(5);
        }
    }
}

void ECRIT_EEPROM_AJUST_ELEC() {
    if (Emulation) return;
    ErreurEeprom[0] = ErreurEeprom[1] = ErreurEeprom[2] = 0;
    ECRIT_EEPROM_BANQUE(0);
    const time_t t = static_cast<time_t>(WallMicros() / 1000000);
    struct tm tmv;
    localtime_r(&t, &tmv);
    char ligne[96];
    snprintf(ligne, sizeof ligne, "Transbanque : %02d/%02d/%04d %02d:%02d:%02d ", tmv.tm_mday,
             tmv.tm_mon + 1, tmv.tm_year + 1900, tmv.tm_hour, tmv.tm_min, tmv.tm_sec);
    if (SauvegardeUsine == 1) {
        strncat(ligne, " usine", sizeof ligne - strlen(ligne) - 1);
        ECRIT_EEPROM_BANQUE(1);
        SauvegardeUsine = 0;
    }
    AJOUT_FICHIER_LOG(ligne);
    Sync();
}
