// Pending bodies of the entries in acquisition/scaling_links.h: each notes its call; the
// temperature conversions give the linear approximations below until the tables exist.
#include "acquisition/scaling_links.h"

#include "platform/calllog.h"

float Coeff_RAZ[72];
int32_t Mesure3F[72];
char EtalEnCours = 0;

void AJOUT_FICHIER_LOG(const char*) { NoteCall("AJOUT_FICHIER_LOG"); }
void CALCUL_TRIG_LCD(char) { NoteCall("CALCUL_TRIG_LCD"); }
void INIT_CALCUL_TRIG_LCD() { NoteCall("INIT_CALCUL_TRIG_LCD"); }
void ENVXIL_TRIGGER(char, char, uint16_t) { NoteCall("ENVXIL_TRIGGER"); }

// About 40 uV/degC (a type K couple near room temperature).
float RECUP_TENSION_DU_THERMOCOUPLE(float t, char) {
    NoteCall("RECUP_TENSION_DU_THERMOCOUPLE");
    return t * 4.1e-5f;
}

// 0.385 ohm/degC over a 100-ohm sensor, 1 mV per ohm above 100.
float TENSION_PT100(char, float t) {
    NoteCall("TENSION_PT100");
    return t * 0.385f * 0.001f;
}

bool SIGNAL_BUS_SIGNE(char, int* bits) {
    NoteCall("SIGNAL_BUS_SIGNE");
    if (bits) *bits = 16;
    return false;
}
