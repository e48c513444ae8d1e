// Wired Ethernet: the settings read back from the system's interface file at start-up, and a
// change applied through NetworkManager's nmcli (processor type 4) or through the classic
// network scripts (interface file, resolv.conf, network) and ifconfig. LEC_ETHER runs on the
// TCP/IP thread during start-up, before the main loop draws; everything else on the main
// thread. BufEthernet is shared by all of them, which therefore never run at the same time.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>

#include "core/startup_vars.h"
#include "core/varconf.h"
#include "platform/clock.h"
#include "platform/interfaces.h"
#include "platform/runner.h"
#include "remote/fichier_sur.h"
#include "remote/reseau.h"
#include "remote/services.h"
#include "ui/sound.h"
#include "ui/zones.h"

uint8_t Adr_TCPIP[8];
uint8_t NewAdr_TCPIP[20];
uint8_t Adr_DHCP[4];
char OnEstEnDHCP = 0;
char ModifEther = 0;
char BufEthernet[10000];
char macAddresse[100];
char Mes_AdrMac[32];
uint8_t NumModTcpip = 0;
char file_network_script[70] = "/etc/sysconfig/network-scripts/ifcfg-eth0";
char ConEthName[9] = "ethernet";
char PerEthName[5] = "eth0";

namespace {

constexpr const char* cFichierEth0 = "/etc/sysconfig/network-scripts/ifcfg-eth0";

// Four numbers from p: each the run of digits there (an empty run gives 0), then one character
// skipped. The text's end is never passed.
void LireQuatre(const char* p, const char* fin, uint8_t* out) {
    for (int k = 0; k < 4; ++k) {
        int v = 0;
        while (p < fin && *p >= '0' && *p <= '9') {
            v = v * 10 + (*p - '0');
            if (v > 100000) v = 100000;
            ++p;
        }
        out[k] = static_cast<uint8_t>(v);
        if (p < fin) ++p;
    }
}

// The interface file's text (at most 5000 bytes) in BufEthernet; false when it cannot be read.
bool LireFichierInterface() {
    return LIRE_FICHIER_TEXTE(file_network_script, BufEthernet, 5001) >= 0;
}

// Byte-wise "%d" joined by dots.
std::string Pointe(const uint8_t* b) {
    char t[20];
    CALCUL_MESS_ADRTCPIP(t, b, 0);
    return t;
}

std::string NomAppareil() {
    const size_t n = strnlen(Config.NomAppareil, sizeof Config.NomAppareil);
    return std::string(Config.NomAppareil, n);
}

}  // namespace

void CALCUL_MESS_ADRTCPIP(char* text, const uint8_t* bytes, int pad) {
    if (pad == 1)
        std::snprintf(text, 16, "%03d.%03d.%03d.%03d", bytes[0], bytes[1], bytes[2], bytes[3]);
    else
        std::snprintf(text, 16, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
}

void LEC_ETHER() {
    RECHERCHE_NUMERO_ETHER();
    if (Debug_VKR7395 == 0 && OnEstDansGnome == 0 && Emulation == 0) {
        System("service iptables stop");
        LANCER_VNC();
    }
    RECUP_ADR_WIFI();
    FinDemarrage = 2;
    SIGNALER_DEMARRAGE();
}

void RECHERCHE_NUMERO_ETHER() {
    if (TypeMicro == 4)
        std::snprintf(file_network_script, sizeof file_network_script,
                      "/etc/sysconfig/network-scripts/ifcfg-ethernet");
    if (RECUP_GREP_System("ifconfig", "wlan1") != 0) System("/root/RAZ_WLAN");
    if (RECUP_GREP_System("ifconfig", "eth0") == 0) System("/root/RAZ_WLAN");
    if (LireFichierInterface()) {
        const char* fin = BufEthernet + std::strlen(BufEthernet);
        if (std::strstr(BufEthernet, "dhcp") != nullptr) OnEstEnDHCP = 1;
        if (const char* p = std::strstr(BufEthernet, "IPA"); p != nullptr && p + 7 <= fin)
            LireQuatre(p + 7, fin, Adr_TCPIP);
        if (TypeMicro == 4) {
            int prefixe = 0;
            if (const char* p = std::strstr(BufEthernet, "PREFIX"); p != nullptr && p + 7 <= fin)
                prefixe = std::atoi(p + 7);
            std::memset(Adr_TCPIP + 4, 0, 4);
            for (int octet = 0; octet < 4; ++octet)
                for (int bit = 7; bit >= 0 && prefixe > 0; --bit, --prefixe)
                    Adr_TCPIP[4 + octet] = static_cast<uint8_t>(Adr_TCPIP[4 + octet] | (1u << bit));
        } else if (const char* p = std::strstr(BufEthernet, "NETMASK"); p != nullptr && p + 8 <= fin) {
            LireQuatre(p + 8, fin, Adr_TCPIP + 4);
        }
    }
    if (OnEstEnDHCP == 1)
        RECUP_ADR_DHCP();
    else
        CHANGE_NETMASK();
}

void RECUP_ADR_DHCP() {
    bool trouve = false;
    uint8_t adresse[4] = {};
    for (const tInterfaceReseau& i : LIRE_INTERFACES()) {
        if (i.nom.find("eth0") == std::string::npos) continue;
        if (i.famille == AF_INET) {
            std::memcpy(adresse, i.adresse, 4);
            trouve = true;
        } else if (i.longueurMateriel > 0) {
            size_t n = 0;
            for (int k = 0; k < i.longueurMateriel; ++k)
                n += static_cast<size_t>(std::snprintf(macAddresse + n, sizeof macAddresse - n, "%02x%c", i.materiel[k],
                                                       k + 1 < i.longueurMateriel ? ':' : ' '));
        }
    }
    if (!trouve) std::memset(adresse, 0, 4);
    std::memcpy(Adr_DHCP, adresse, 4);
}

void RECHERCHE_PASSERELLE() {
    if (!LireFichierInterface()) return;
    const char* fin = BufEthernet + std::strlen(BufEthernet);
    if (const char* p = std::strstr(BufEthernet, "GATE"); p != nullptr && p + 8 <= fin)
        LireQuatre(p + 8, fin, NewAdr_TCPIP + 8);
}

void RECHERCHE_DNS() {
    if (!LireFichierInterface()) return;
    const char* fin = BufEthernet + std::strlen(BufEthernet);
    if (const char* p = std::strstr(BufEthernet, "DNS1="); p != nullptr) LireQuatre(p + 5, fin, NewAdr_TCPIP + 12);
    if (const char* p = std::strstr(BufEthernet, "DNS2="); p != nullptr) LireQuatre(p + 5, fin, NewAdr_TCPIP + 16);
}

void CHANGE_NETMASK() {
    const std::string c = "/sbin/ifconfig eth0 netmask " + Pointe(Adr_TCPIP + 4);
    System(c.c_str());
}

int CAL_PREFIX_NETMASK() {
    int n = 0;
    for (int k = 4; k < 8; ++k)
        for (int b = 0; b < 8; ++b)
            if ((Adr_TCPIP[k] >> b) & 1u) ++n;
    return n;
}

void LECTURE_MAC() {
    if (Mes_AdrMac[0] == '\0') std::snprintf(Mes_AdrMac, sizeof Mes_AdrMac, "%.31s", macAddresse);
}

void REMPLACE_CLE_ETHER(std::string& texte, const char* cle, size_t debut, const char* valeur, const char* ajout) {
    const size_t p = texte.find(cle);
    if (p == std::string::npos) {
        if (ajout != nullptr) texte += std::string(ajout) + valeur + "\n";
        return;
    }
    const size_t d = p + debut;
    if (d > texte.size()) return;
    size_t f = texte.find('\n', d);
    if (f == std::string::npos) f = texte.size();
    texte.replace(d, f - d, valeur);
}

void CHANGE_ETHERNET() {
    std::memcpy(Adr_TCPIP, NewAdr_TCPIP, 8);
    if (TypeMicro == 4) {
        char c[256];
        System("nmcli con del 'ethernet'");
        if (OnEstEnDHCP == 1) {
            System("nmcli con add con-name 'ethernet' ifname eth0 type ethernet");
            SleepMicros(500);
            System("nmcli con modify ethernet ipv4.ignore-auto-dns no");
        } else {
            std::snprintf(c, sizeof c, "nmcli con add con-name 'ethernet' ifname eth0 type ethernet ip4 %s/%d gw4 %s",
                          Pointe(Adr_TCPIP).c_str(), CAL_PREFIX_NETMASK(), Pointe(NewAdr_TCPIP + 8).c_str());
            System(c);
            SleepMicros(5000);
            std::snprintf(c, sizeof c, "nmcli con modify ethernet ipv4.dns '%s,%s'", Pointe(NewAdr_TCPIP + 12).c_str(),
                          Pointe(NewAdr_TCPIP + 16).c_str());
            System(c);
            SleepMicros(5000);
            System("nmcli con modify ethernet ipv4.ignore-auto-dns yes");
        }
        return;
    }
    System(("/sbin/ifconfig eth0 " + Pointe(Adr_TCPIP)).c_str());
    System(("/sbin/ifconfig eth0 netmask " + Pointe(Adr_TCPIP + 4)).c_str());
    if (LireFichierInterface()) {
        std::string t = BufEthernet;
        uint8_t diffusion[4], reseau[4];
        for (int k = 0; k < 4; ++k) {
            diffusion[k] = static_cast<uint8_t>(Adr_TCPIP[k] | ~Adr_TCPIP[4 + k]);
            reseau[k] = static_cast<uint8_t>(Adr_TCPIP[k] & Adr_TCPIP[4 + k]);
        }
        const std::string nom = NomAppareil();
        REMPLACE_CLE_ETHER(t, "IPADDR=", 7, Pointe(Adr_TCPIP).c_str(), "\nIPADDR=");
        REMPLACE_CLE_ETHER(t, "ETMASK=", 7, Pointe(Adr_TCPIP + 4).c_str(), "\nNETMASK=");
        REMPLACE_CLE_ETHER(t, "DNS1=", 5, Pointe(NewAdr_TCPIP + 12).c_str(), "\nDNS1=");
        REMPLACE_CLE_ETHER(t, "DNS2=", 5, Pointe(NewAdr_TCPIP + 16).c_str(), "\nDNS2=");
        REMPLACE_CLE_ETHER(t, "GATEWAY=", 8, Pointe(NewAdr_TCPIP + 8).c_str(), "\nGATEWAY=");
        REMPLACE_CLE_ETHER(t, "NAME=", 5, nom.c_str(), "\nNAME=");
        REMPLACE_CLE_ETHER(t, "BOOTPROTO=", 10, OnEstEnDHCP == 1 ? "dhcp" : "static", nullptr);
        REMPLACE_CLE_ETHER(t, "BROAD", 10, Pointe(diffusion).c_str(), nullptr);
        REMPLACE_CLE_ETHER(t, "NETWORK=", 8, Pointe(reseau).c_str(), nullptr);
        ECRIRE_FICHIER_SUR(file_network_script, t.data(), t.size());
        System("cp /etc/sysconfig/network-scripts/ifcfg-eth0   /etc/sysconfig/networking/devices/ifcfg-eth0");
    }
    std::memcpy(NewAdr_TCPIP, Adr_TCPIP, 8);
    SAUVE_DNS();
    TypeSon = 11;
}

void SAUVE_DNS() {
    const std::string resolv =
        "nameserver " + Pointe(NewAdr_TCPIP + 12) + "\nnameserver " + Pointe(NewAdr_TCPIP + 16) + "\n";
    ECRIRE_FICHIER_SUR("/etc/resolv.conf", resolv.data(), resolv.size());
    const std::string reseau = "NETWORKING=yes\nHOSTNAME=" + NomAppareil() + "\nGATEWAY=" + Pointe(NewAdr_TCPIP + 8) + "\n";
    ECRIRE_FICHIER_SUR("/etc/sysconfig/network", reseau.data(), reseau.size());
    MODIF_CONF_NTP();
}

bool TEXTE_TCPIP_VALIDE(const char* texte, uint8_t out[4]) {
    // "ddd.ddd.ddd." then a last group of one to three digits. The dot at 11 is required too:
    // without it "192.168.0015" would be read as 15 and 0, a wrong address accepted.
    for (int i = 0; i < 12; ++i) {
        const char c = texte[i];
        if (i == 3 || i == 7 || i == 11) {
            if (c != '.') return false;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    int fin = 12;
    while (fin < 15 && texte[fin] >= '0' && texte[fin] <= '9') ++fin;
    if (fin == 12) return false;
    for (int i = fin; texte[i] != '\0'; ++i)
        if (texte[i] != ' ') return false;
    uint8_t v[4];
    for (int k = 0; k < 4; ++k) {
        const long n = std::strtol(texte + 4 * k, nullptr, 10);
        if (n > 255) return false;
        v[k] = static_cast<uint8_t>(n);
    }
    std::memcpy(out, v, 4);
    return true;
}

namespace {

void EcrireReset(bool dhcp) {
    System("rm /etc/sysconfig/network-scripts/ifcfg-eth0");
    std::string t = "DEVICE=eth0\n";
    t += dhcp ? "BOOTPROTO=dhcp\n" : "BOOTPROTO=static\n";
    t += "TYPE=Ethernet\nONBOOT=yes\nUSERCTL=yes\nIPV6INIT=no\nNM_CONTROLLED=no\nDEFROUTE=yes\n"
         "IPV4_FAILURE_FATAL=yes\nNAME=" + NomAppareil() + "\n";
    if (!dhcp) {
        t += "IPADDR=" + Pointe(NewAdr_TCPIP) + "\nNETMASK=" + Pointe(NewAdr_TCPIP + 4) + "\nDNS1=" +
             Pointe(NewAdr_TCPIP + 12) + "\nDNS2=" + Pointe(NewAdr_TCPIP + 16) + "\nGATEWAY=" +
             Pointe(NewAdr_TCPIP + 8) + "\n";
    }
    ECRIRE_FICHIER_SUR(file_network_script, t.data(), t.size());
    OnEstEnDHCP = dhcp ? 1 : 0;
    System("cp /etc/sysconfig/network-scripts/ifcfg-eth0   /etc/sysconfig/networking/devices/ifcfg-eth0");
}

}  // namespace

void reset_ether_DHCP() {
    EcrireReset(true);
    T_ETHERNET_();
}

void reset_ether_IPFIX() {
    EcrireReset(false);
    T_ETHERNET_();
}
