// Sensor picker: ready-made sensors, probes and clamps that set up the current channel (a
// two-point unit change to amperes) or, from the power-analysis configuration, the clamp
// settings of its four current inputs. Main thread.
#pragma once

#include <cstdint>

extern uint8_t PinceChoix;   // the chosen sensor code

// Channel set-up of a clamp or probe code: output volts A for D amperes; range in RMS / DC
// mode; a fixed DC range (position -100) for some.
struct tPinceCanal {
    float A, D;
    float RangeRMS, RangeDC;
    bool DCForce;
};
tPinceCanal PINCE_CANAL(uint8_t code);
// Power-analysis values of a code.
struct tPinceEPA {
    float Nominal;
    char UniteNominal;
    float Primaire, Secondaire;
    char UniteSecondaire;
};
tPinceEPA PINCE_EPA(uint8_t code);

void APPEL__FENTRE_CAPTEUR(uint8_t code);
void APPEL_CAPTEUR_RETOUR();
void FIN_PINCE();
void APPEL_CHOIX_PINCE();
void APPEL_CHOIX_PINCE_EPA();
// Channel set-ups of codes 0 (0-10 V), 1 (4-20 mA), 2 (logarithmic) and of a clamp code.
void VALID_CAPTEUR_0_10_AUTO();
void VALID_CAPTEUR_4_20();
void PASSAGE__LOGAR();
void REGLAGE_PINCE(uint8_t code);
