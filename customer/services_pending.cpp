// Customer-mode services: globals and pending bodies. Each pending body records its call and
// gives the neutral result until the customer-mode code replaces it.
#include "customer/services.h"

#include "platform/calllog.h"

char DiriVudi = 0;
char AffBorneDiri = 0;
std::atomic<char> MarqueurVideo{0};

void INIT_DEPART_DIRI() { NoteCall("INIT_DEPART_DIRI"); }
void TEST_LOGIQUE_DIRI() { NoteCall("TEST_LOGIQUE_DIRI"); }
void AUXIL_DIRI_VUDI() { NoteCall("AUXIL_DIRI_VUDI"); }
void TEST_DIRI(int) { NoteCall("TEST_DIRI"); }
void INIT_SIMUL_DIRI() { NoteCall("INIT_SIMUL_DIRI"); }
void INIT_ANNOT_DIRI() { NoteCall("INIT_ANNOT_DIRI"); }
void DEMARRE_ANNOT_DIRI() { NoteCall("DEMARRE_ANNOT_DIRI"); }
void CALCUL_MESS_LOG(char* text, uint8_t, uint8_t, char, char) {
    NoteCall("CALCUL_MESS_LOG");
    if (text) text[0] = '\0';
}
void AFF_BORNE_HAUT_SUP_DIRI() { NoteCall("AFF_BORNE_HAUT_SUP_DIRI"); }
void STATUS_DIRI() { NoteCall("STATUS_DIRI"); }

