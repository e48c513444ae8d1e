// The network panel of the configuration page (wired and Wi-Fi rows), the wired-network window
// with its address editor, and the hand-over of Wi-Fi to the system's network tool. Main thread.
#include <cstdio>
#include <cstring>

#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "core/varconf.h"
#include "platform/calllog.h"
#include "platform/clock.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "remote/fenetre_reseau_commun.h"
#include "remote/fichier_sur.h"
#include "remote/reseau.h"
#include "remote/services.h"
#include "remote/var_itf.h"
#include "ui/clavier.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/garde_acquis.h"
#include "ui/icones.h"
#include "ui/menu_config.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

namespace {

const tMessage* const cLibellesTcpip[5] = {&M_TCPIP, &M_TCPIP_M, &M_PASSERELLE, &M_DNS1, &M_DNS2};
void (*const cModTcpip[5])() = {MOD_TCPIP_0, MOD_TCPIP_1, MOD_TCPIP_2, MOD_TCPIP_3, MOD_TCPIP_4};

void Icone(tPNG* icone, int x, int y) {
    INIT_PNG(icone);
    AFFICH_ICONE(CoulFond, icone, x, y);
}

void ModTcpip(int n) {
    NumModTcpip = static_cast<uint8_t>(4 * n);
    char texte[20];
    CALCUL_MESS_ADRTCPIP(texte, NewAdr_TCPIP + NumModTcpip, 1);
    EDITEUR_TEXTE(texte, 16, VALIDER_TEXTE_TCPIP, RETOUR_TEXTE_TCPIP);
}

void RetourErreurTcpip() {
    Fonc_Return = nullptr;
    T_ETHERNET_();
}

}  // namespace

// ---- Network panel of the configuration page ----

void FENETRE_RESEAU() {
    VKR_PROBE("FENETRE_RESEAU");
    const int H = HauteurCarac;
    RECHERCHE_WIFI();
    // The box the configuration page lays out for it.
    const tRectangle& boite = RectInterne;
    tRectangle cadre{boite.X, boite.Y, boite.L, static_cast<short>(7 * H), static_cast<short>(H / 3),
                     FOND_FENETRE_BANDEAU(), COULEUR_TEXTE_FENETRE_RADIO()};
    AFF_RECTANGLE(cadre, cadre.Rondeur);
    CoulFond = cadre.Couleur;
    TEXTE_FENETRE_RESEAU(cadre.X + H, cadre.Y + H / 4, POS_MESS(&M_Reseau));
    const int lb = 5 * H;
    const int hb = 3 * H / 2;
    const int xb = cadre.X + cadre.L - H - lb;

    int y = cadre.Y + 2 * H;
    Icone(&PNG_network_wired, cadre.X + H, y);
    RECUP_ADR_DHCP();
    char texte[64], adresse[20];
    CALCUL_MESS_ADRTCPIP(adresse, Adr_DHCP, 0);
    std::snprintf(texte, sizeof texte, "%s%s", OnEstEnDHCP == 1 ? POS_MESS(&M_DHCP) : "", adresse);
    TEXTE_FENETRE_RESEAU(cadre.X + 4 * H, y + H / 4, texte);
    AJOUT_BUTTON(xb, y, lb, hb, POS_MESS(&M_Appel), T_ETHERNET_);

    y += 5 * H / 2;
    if (OnDoitRedemarrerLeWifi.load() == 1) {
        TEXTE_FENETRE_RESEAU(cadre.X + H, y + H / 4, POS_MESS(&M_RebootWifi));
    } else if (PresenceWifi.load() == 1) {
        Icone(&PNG_network_wireless, cadre.X + H, y);
        uint8_t a[4];
        for (int k = 0; k < 4; ++k) a[k] = Adr_Wifi[k].load();
        if (a[0] != 0)
            CALCUL_MESS_ADRTCPIP(adresse, a, 0);
        else
            std::snprintf(adresse, sizeof adresse, "%s", POS_MESS(&M_Pasdereseau));
        TEXTE_FENETRE_RESEAU(cadre.X + 4 * H, y + H / 4, adresse);
        AJOUT_BUTTON(xb, y, lb, hb, POS_MESS(&M_Appel), T_WIFI);
    }
}

void T_WIFI() {
    TEST_NOUVELLECLEWIFI();
    if (TypeMicro == 4) {
        const char* fichier = "/etc/NetworkManager/system-connections/Hotspot";
        char texte[5001];
        long n = LIRE_FICHIER_TEXTE(fichier, texte, sizeof texte);
        if (n < 0) {
            // Opened for appending: a missing file is created empty.
            if (FILE* f = sys_fopen(fichier, "a")) {
                sys_fclose(f);
                n = 0;
            }
        }
        if (n >= 0) {
            std::string t(texte, static_cast<size_t>(n));
            const size_t p = t.find("ssid=");
            const size_t fin = p == std::string::npos ? p : t.find('\n', p);
            if (fin != std::string::npos) {
                const std::string nom(Config.NomAppareil, strnlen(Config.NomAppareil, 15));
                t.replace(p + 5, fin - p - 5, nom);
                ECRIRE_FICHIER_SUR(fichier, t.data(), t.size());
            }
            System("systemctl restart NetworkManager");
            SleepMicros(5000000);
        }
        System("gnome-control-center network");
    } else {
        System(" nohup system-config-network &");
    }
    FENETRE_MESSAGE_RETOUR(cFenetreRien, POS_MESS(&M_PrinterWait));
    if (Presentateur.Flush != nullptr) Presentateur.Flush();
    SleepMicros(3000000);
    OnVienDelancerconfigWifi = 1;
}

// ---- Wired-network window ----

void T_ETHERNET_() {
    if (TEST_ACQUIS(T_MENU_NEW)) return;
    const int H = HauteurCarac;
    std::memcpy(NewAdr_TCPIP, Adr_TCPIP, 8);
    RECHERCHE_PASSERELLE();
    RECHERCHE_DNS();
    const tRectangle& f = OUVRIR_FENETRE_RESEAU(40, 25, POS_MESS(&M_Reseaufil));
    LECTURE_MAC();
    TEXTE_FENETRE_RESEAU(f.X + H, f.Y + f.H - 2 * H, Mes_AdrMac);

    tRectangle cadre{static_cast<short>(f.X + H), static_cast<short>(f.Y + 2 * H), static_cast<short>(f.L - 2 * H),
                     static_cast<short>(3 * H), static_cast<short>(H / 3), FOND_FENETRE_BANDEAU(),
                     COULEUR_TEXTE_FENETRE_RADIO()};
    AFF_RECTANGLE(cadre, cadre.Rondeur);
    TEXTE_FENETRE_RESEAU(cadre.X + H, cadre.Y + H, POS_MESS(&M_DHCP));
    int x = cadre.X + H + LongMessX(POS_MESS(&M_DHCP)) + H;
    AJOUT_RADIOBOX(x, cadre.Y + H, &OnEstEnDHCP, 0, nullptr, POS_MESS(&M_Sans), MODIF_DHCP_);
    x += 6 * H;
    AJOUT_RADIOBOX(x, cadre.Y + H, &OnEstEnDHCP, 1, nullptr, POS_MESS(&M_Avec), MODIF_DHCP_);
    if (RESETETHER == 1) {
        x += 5 * H;
        AJOUT_BUTTON(x, cadre.Y + H / 2, 9 * H, 2 * H, "RESET ETHER DHCP", reset_ether_DHCP);
        AJOUT_BUTTON(x + 10 * H, cadre.Y + H / 2, 9 * H, 2 * H, "RESET ETHER IP FIX", reset_ether_IPFIX);
    }

    if (OnEstEnDHCP != 1) {
        int largeur = 0;
        for (const tMessage* m : cLibellesTcpip)
            if (LongMessX(POS_MESS(m)) > largeur) largeur = LongMessX(POS_MESS(m));
        for (int n = 0; n < 5; ++n) {
            const int y = f.Y + 6 * H + n * 5 * H / 2;
            TEXTE_FENETRE_RESEAU(f.X + 2 * H, y + H / 4, POS_MESS(cLibellesTcpip[n]));
            char texte[20];
            CALCUL_MESS_ADRTCPIP(texte, NewAdr_TCPIP + 4 * n, 0);
            TEXTE_FENETRE_RESEAU(f.X + 3 * H + largeur, y + H / 4, texte);
            AJOUT_BUTTON(f.X + f.L - 8 * H, y, 6 * H, 3 * H / 2, POS_MESS(&M_Modif), cModTcpip[n]);
        }
    }
    if (ModifEther == 1) {
        const int y = f.Y + 19 * H;
        Icone(&PNG_emblem_important, f.X + H, y);
        for (int k = 0; k < 3; ++k) TEXTE_FENETRE_RESEAU(f.X + 4 * H, y + k * H, POS_MESS_C(&M_ModifEthernet, k));
    }
    FINIR_FENETRE_RESEAU(T_MENU_NEW, T_MENU_NEW);
}

void MODIF_DHCP_() {
    const char choix = ControleAppuyer != nullptr ? static_cast<char>(ControleAppuyer->ValeurMax) : OnEstEnDHCP;
    ModifEther = 1;
    RECHERCHE_NUMERO_ETHER();
    OnEstEnDHCP = choix;
    CHANGE_ETHERNET();
    T_ETHERNET_();
}

void MOD_TCPIP_0() { ModTcpip(0); }
void MOD_TCPIP_1() { ModTcpip(1); }
void MOD_TCPIP_2() { ModTcpip(2); }
void MOD_TCPIP_3() { ModTcpip(3); }
void MOD_TCPIP_4() { ModTcpip(4); }

void VALIDER_TEXTE_TCPIP() {
    BufferNom[16] = '\0';
    uint8_t v[4];
    if (!TEXTE_TCPIP_VALIDE(BufferNom, v)) {
        EFFACER_CLAVIER();
        Fonc_Annule = nullptr;
        Fonc_Return = RetourErreurTcpip;
        FENETRE_MESSAGE_RETOUR(cFenetreRetour, POS_MESS(&M_ErreurMessageTCPIP));
        return;
    }
    ModifEther = 1;
    if (NumModTcpip <= 16) std::memcpy(NewAdr_TCPIP + NumModTcpip, v, 4);
    CHANGE_ETHERNET();
    RETOUR_TEXTE_TCPIP();
}

void RETOUR_TEXTE_TCPIP() {
    EFFACER_CLAVIER();
    T_ETHERNET_();
}
