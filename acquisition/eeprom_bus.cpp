// Bit-banged I2C bus of the board EEPROMs through EcrI2C/LecI2C: slots 0-2 on clock bit 0 and
// data bit 1 (data in: bit 0), slots 3-5 on clock bit 2 and data bit 3 (data in: bit 1). Every
// line change writes the whole shadow BufI2C and waits one dummy-read microsecond.
#include "acquisition/mapping.h"
#include "acquisition/vareepr.h"

char BufI2C = 0;
char Carte_EEPROM = 0;
char ErreurAckEepr = 0;
char ErreurEcritEepr = 0;
uint16_t AdresseEeprom = 0;

namespace {

bool DernierLu = false;       // the last byte on the bus was read (it must be acknowledged)
bool DernierEcritMot = false; // the last operation was a word write (its cycle may still run)

char BitHorloge() { return Carte_EEPROM < 3 ? 1 : 4; }
char BitDonnee() { return Carte_EEPROM < 3 ? 2 : 8; }

void Pose(char v) {
    BufI2C = v;
    TRANS_I2C(BufI2C);
    ATTENTE_MICROSEC(1);
}

uint8_t ControleEcriture() { return static_cast<uint8_t>(0xA0 + 2 * (Carte_EEPROM % 3)); }

}  // namespace

void SERCLOCK_EEP_1() { Pose(static_cast<char>(BufI2C | BitHorloge())); }
void SERCLOCK_EEP_0() { Pose(static_cast<char>(BufI2C & ~BitHorloge())); }
void SERDAT_1() { Pose(static_cast<char>(BufI2C | BitDonnee())); }
void SERDAT_0() { Pose(static_cast<char>(BufI2C & ~BitDonnee())); }

char LecI2CDataIn() {
    ATTENTE_MICROSEC(1);
    const uint32_t v = LEC_REG_LEC(OFS_LEC(LecI2C));
    return static_cast<char>((v >> (Carte_EEPROM < 3 ? 0 : 1)) & 1);
}

void START_EEPROM() {
    SERDAT_1();
    SERCLOCK_EEP_0();
    SERCLOCK_EEP_1();
    SERDAT_0();
    SERCLOCK_EEP_1();
    SERCLOCK_EEP_0();
}

void STOP_EEPROM() {
    SERDAT_0();
    SERCLOCK_EEP_1();
    SERDAT_1();
    SERCLOCK_EEP_1();
    SERCLOCK_EEP_0();
    SERDAT_0();
}

void ECR_EEPR_BYTE(unsigned char b) {
    for (int i = 7; i >= 0; --i) {
        if ((b >> i) & 1)
            SERDAT_1();
        else
            SERDAT_0();
        SERCLOCK_EEP_1();
        SERCLOCK_EEP_0();
    }
    SERDAT_1();   // release the line for the acknowledge
    SERCLOCK_EEP_1();
    if (LecI2CDataIn() == 1) ErreurAckEepr = 1;
    SERCLOCK_EEP_0();
    SERDAT_0();
    ATTENTE_MICROSEC(4);
    DernierLu = false;
}

unsigned char LEC_EEPR_BYTE() {
    if (DernierLu) {   // acknowledge the previous byte: the device goes on
        SERDAT_0();
        SERCLOCK_EEP_1();
        SERCLOCK_EEP_0();
    }
    SERDAT_1();
    unsigned char v = 0;
    for (int i = 0; i < 8; ++i) {
        SERCLOCK_EEP_1();
        v = static_cast<unsigned char>((v << 1) | LecI2CDataIn());
        SERCLOCK_EEP_0();
    }
    DernierLu = true;
    DernierEcritMot = false;
    return v;
}

uint16_t LEC_EEPR_INT() {
    const uint16_t h = LEC_EEPR_BYTE();
    return static_cast<uint16_t>((h << 8) | LEC_EEPR_BYTE());
}

void ECR_EEPR_INT(uint16_t v) {
    ErreurAckEepr = 0;
    if (DernierEcritMot) ATTENTE_MICROSEC(15);
    START_EEPROM();
    ECR_EEPR_BYTE(ControleEcriture());
    // Acknowledge polling: the device refuses its control byte while the last cycle runs.
    for (int essai = 0; DernierEcritMot && ErreurAckEepr && essai < 500; ++essai) {
        ATTENTE_MICROSEC(15);
        ErreurAckEepr = 0;
        START_EEPROM();
        ECR_EEPR_BYTE(ControleEcriture());
    }
    ECR_EEPR_BYTE(static_cast<unsigned char>(AdresseEeprom >> 8));
    ECR_EEPR_BYTE(static_cast<unsigned char>(AdresseEeprom & 0xFF));
    ECR_EEPR_BYTE(static_cast<unsigned char>(v >> 8));
    ECR_EEPR_BYTE(static_cast<unsigned char>(v & 0xFF));
    STOP_EEPROM();
    if (ErreurAckEepr) ErreurEcritEepr = 1;
    AdresseEeprom = static_cast<uint16_t>(AdresseEeprom + 2);
    DernierEcritMot = true;
}
