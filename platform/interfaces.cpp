// Interface list: getifaddrs on the recorder, the canned list under a sandbox root. Any thread.
#include "platform/interfaces.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/root.h"
#include "platform/runner_internal.h"

std::vector<tInterfaceReseau> LIRE_INTERFACES() {
    std::vector<tInterfaceReseau> liste;
    if (RootIsSystem()) {
        ifaddrs* tete = nullptr;
        if (getifaddrs(&tete) != 0) return liste;
        for (ifaddrs* i = tete; i != nullptr; i = i->ifa_next) {
            if (i->ifa_addr == nullptr || i->ifa_name == nullptr) continue;
            tInterfaceReseau r{};
            r.nom = i->ifa_name;
            r.famille = i->ifa_addr->sa_family;
            if (r.famille == AF_INET) {
                const auto* a = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
                std::memcpy(r.adresse, &a->sin_addr.s_addr, 4);
            } else if (r.famille == AF_PACKET) {
                const auto* a = reinterpret_cast<const sockaddr_ll*>(i->ifa_addr);
                r.longueurMateriel = a->sll_halen < 6 ? a->sll_halen : 6;
                std::memcpy(r.materiel, a->sll_addr, static_cast<size_t>(r.longueurMateriel));
            } else {
                continue;
            }
            liste.push_back(r);
        }
        freeifaddrs(tete);
        return liste;
    }
    std::string data;
    if (!runner::ReadHostFile(RootDir() + "/platform/canned/ifaddrs", &data)) return liste;
    size_t pos = 0;
    while (pos < data.size()) {
        size_t fin = data.find('\n', pos);
        if (fin == std::string::npos) fin = data.size();
        const std::string ligne = data.substr(pos, fin - pos);
        pos = fin + 1;
        char nom[64], famille[16], adresse[64];
        if (std::sscanf(ligne.c_str(), "%63s %15s %63s", nom, famille, adresse) != 3) continue;
        tInterfaceReseau r{};
        r.nom = nom;
        if (std::strcmp(famille, "inet") == 0) {
            r.famille = AF_INET;
            in_addr a{};
            if (inet_pton(AF_INET, adresse, &a) != 1) continue;
            std::memcpy(r.adresse, &a.s_addr, 4);
        } else if (std::strcmp(famille, "packet") == 0) {
            r.famille = AF_PACKET;
            unsigned o[6];
            if (std::sscanf(adresse, "%x:%x:%x:%x:%x:%x", &o[0], &o[1], &o[2], &o[3], &o[4], &o[5]) != 6) continue;
            for (int k = 0; k < 6; ++k) r.materiel[k] = static_cast<uint8_t>(o[k]);
            r.longueurMateriel = 6;
        } else {
            continue;
        }
        liste.push_back(r);
    }
    return liste;
}
