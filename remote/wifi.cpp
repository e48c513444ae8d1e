// Wi-Fi: the wlan0 address, the detection of a newly plugged adapter, the hand-over to the
// system's network tool and the access point (hostapd, dnsmasq) started at boot and supervised
// once a minute. REBOOT_WIFI_HOTSPOT runs on the slow thread, TEST_NOUVELLECLEWIFI on the soft
// and main threads, TEST_WIFI_HOTSPOT in the 5 ms tick, the rest on the main thread; the shared
// scan state is atomic bytes, and a reader at worst sees the previous scan.
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/socket.h>

#include "core/startup_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/calllog.h"
#include "platform/clock.h"
#include "platform/interfaces.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "remote/fichier_sur.h"
#include "remote/reseau.h"
#include "remote/services.h"
#include "storage/services.h"
#include "filemanager/visionneuse.h"
#include "ui/menu_config.h"

std::atomic<char> PresenceWifi{0};
std::atomic<uint8_t> Adr_Wifi[4] = {};
std::atomic<uint8_t> NbF{1};
std::atomic<uint32_t> CptAttenteTestHotspot{12000};
std::atomic<char> OnDoitRedemarrerLeWifi{0};
char OnVienDelancerconfigWifi = 0;

namespace {

bool FichierExiste(const char* path) {
    struct stat st;
    return sys_stat(path, &st) == 0;
}

}  // namespace

void RECUP_ADR_WIFI() {
    uint8_t a[4] = {};
    for (const tInterfaceReseau& i : LIRE_INTERFACES())
        if (i.nom.find("wlan0") != std::string::npos && i.famille == AF_INET) std::memcpy(a, i.adresse, 4);
    for (int k = 0; k < 4; ++k) Adr_Wifi[k] = a[k];
}

void RECHERCHE_WIFI() {
    const uint8_t n = NbF.load();
    if (n == 0) {
        NbF = 10;   // wrapped below zero: no scan this time
        return;
    }
    NbF = static_cast<uint8_t>(n - 1);
    if (n - 1 != 0) return;
    NbF = 10;
    bool present = false;
    for (const tInterfaceReseau& i : LIRE_INTERFACES())
        if (i.nom.find("wlan0") != std::string::npos) present = true;
    PresenceWifi = present ? 1 : 0;
    if (present) RECUP_ADR_WIFI();
}

void TEST_NOUVELLECLEWIFI() {
    static const char* const cCles[][2] = {
        {"ifconfig |grep wlan1", "wlan1"}, {"ifconfig |grep wlan2", "wlan2"}, {"ifconfig |grep wlan3", "wlan3"}};
    for (const auto& c : cCles) {
        if (RECUP_GREP_System(c[0], c[1]) == 0) continue;
        System("/root/RAZ_WLAN");
        OnDoitRedemarrerLeWifi = 1;
        return;
    }
}

// Template files of the access point; lines start at the left margin, as their readers expect.
void RECREATE_HOSTAPD() {
    static const char cTexte[] =
        "ctrl_interface=/var/run/hostapd\n"
        "ctrl_interface_group=wheel\n"
        "macaddr_acl=0\n"
        "auth_algs=1\n"
        "ignore_broadcast_ssid=0\n"
        "driver=nl80211\n"
        "interface=wlan0\n"
        "driver=nl80211\n"
        "ssid=RecorderQUENOR\n"
        "hw_mode=g\n"
        "channel=6\n"
        "wpa=2\n"
        "wpa_passphrase=tulvax47\n";
    ECRIRE_FICHIER_SUR("/etc/hostapd/hostapd.conf", cTexte, sizeof cTexte - 1);
}

void RECREATE_DNSMASQ() {
    static const char cTexte[] =
        "conf-dir=/etc/dnsmasq.d\n"
        "bind-interfaces\n"
        "interface=wlan0\n"
        "dhcp-range=192.168.150.2, 192.168.150.10\n";
    ECRIRE_FICHIER_SUR("/etc/dnsmasq.conf", cTexte, sizeof cTexte - 1);
}

void ACTIVER_HOTSPOT() {
    if (RECUP_GREP_System("ls /etc | grep -x hostapd", "hostapd") == 0) System("mkdir /etc/hostapd");
    // Existing files are never overwritten (the checks also look at the file itself, so a
    // listing that misses it cannot replace a passphrase set by hand).
    if (RECUP_GREP_System("ls /etc/hostapd | grep -x hostapd.conf", "hostapd.conf") == 0 &&
        !FichierExiste("/etc/hostapd/hostapd.conf"))
        RECREATE_HOSTAPD();
    if (RECUP_GREP_System("ls /etc | grep -x dnsmasq.conf", "dnsmasq.conf") == 0 && !FichierExiste("/etc/dnsmasq.conf"))
        RECREATE_DNSMASQ();
    System("ifconfig wlan0 up");
    if (RECUP_GREP_System("iwconfig |grep wlan0", "wlan") != 0) System("/root/bash_hotspot");
}

void TEST_WIFI_HOTSPOT() {
    uint32_t v = CptAttenteTestHotspot.load(std::memory_order_relaxed);
    while (v != 0 && !CptAttenteTestHotspot.compare_exchange_weak(v, v - 1, std::memory_order_relaxed)) {
    }
}

void REBOOT_WIFI_HOTSPOT() {
    if (ConfBase.AcquisTrans != cAcquisTransArret || ConfEnSup.Hotspot == 0) return;
    if (CptAttenteTestHotspot.load(std::memory_order_relaxed) != 0) return;
    CptAttenteTestHotspot = 12000;
    RECHERCHE_WIFI();
    if (PresenceWifi.load() == 1 && Adr_Wifi[0].load() == 0) {
        RECUP_OU_FERMER_PROGRAMME(1, "hosta");
        System("ifconfig wlan0 up");
        System("/root/bash_hotspot_start &");
        System("ifconfig wlan0 up");
    }
}

void REVENIR_CHANGE_RESEAU_WIFI() {
    VKR_PROBE("REVENIR_CHANGE_RESEAU_WIFI");
    if (OnVienDelancerconfigWifi != 1) return;
    OnVienDelancerconfigWifi = 0;
    FERMER_PROGRAMME_TOTAL("system-config-network");
    T_MENU_NEW();
}
