// Remote-control and networking services: every declared service is defined.
#include <gtest/gtest.h>

#include <cstdint>

#include "remote/services.h"

namespace {

template <typename T>
uintptr_t Adresse(T* p) {
    return reinterpret_cast<uintptr_t>(p);
}

TEST(RemoteServices, EveryServiceIsDefined) {
    const uintptr_t services[] = {
        Adresse(&DEMARRE_TCPIP), Adresse(&BOUCLE_TCPIP), Adresse(&FIN_TCPIP), Adresse(&Demarrage_socket),
        Adresse(&TRAIT_MESSAGE_INTERF), Adresse(&APPEL_PROC_REMOTE), Adresse(&RECEP_LOC), Adresse(&AFF_TCH_LOCAL),
        Adresse(&TST_EMUL), Adresse(&SET_SRQ_STD), Adresse(&SET_SRQ_ALARM), Adresse(&OUVRIR_CONF_SUP),
        Adresse(&SAUVE_CONF_SUP), Adresse(&LEC_SNIFFEUR), Adresse(&AJOUT_SNIFFEUR), Adresse(&LEC_ETHER),
        Adresse(&TEST_NOUVELLECLEWIFI), Adresse(&ACTIVER_HOTSPOT), Adresse(&REBOOT_WIFI_HOTSPOT),
        Adresse(&TEST_WIFI_HOTSPOT), Adresse(&FENETRE_RESEAU), Adresse(&REVENIR_CHANGE_RESEAU_WIFI),
        Adresse(&APPEL_VNC), Adresse(&LIRE_TIMEZONE), Adresse(&CHANGER_TIMEZONE), Adresse(&CHANGE_HEURE_V17),
        Adresse(&INIT_NTP), Adresse(&MODIF_CONF_NTP), Adresse(&PTP_MAITRE), Adresse(&REMISE_A_L_HEURE),
        Adresse(&TEST_NTP_OU_HEURE), Adresse(&VERIFIE_VALIDITE_PTP), Adresse(&APPEL_SERVEUR_SAMBA),
        Adresse(&LIRE_ADRESSE_SAMBA), Adresse(&MOUNT_SAMBA), Adresse(&SEND_SAMBA), Adresse(&TEST_SAMBA_AUXIL),
        Adresse(&TESTER_SI_SAMBA), Adresse(&testSamba), Adresse(&DEMARRE_SAUVE_SERVEUR),
        Adresse(&LECTURECONFMAIL), Adresse(&SEND_MAIL), Adresse(&T_FENETRE_CONFMAIL),
        // globals
        Adresse(&ConfEnSup), Adresse(&ModeRemote), Adresse(&Fene_Debug_Existe), Adresse(&OnVienDelancerconfigWifi),
        Adresse(&ptpconf), Adresse(&PtpLancer), Adresse(&OnVaVerifierPtp), Adresse(&sambaState),
        Adresse(&DemandeSauveFileServeurAuxil), Adresse(&EnvoieMail), Adresse(&mailalarme),
    };
    for (uintptr_t a : services) EXPECT_NE(a, 0u);
}

}  // namespace
