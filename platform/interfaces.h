// The kernel's list of network interfaces (what getifaddrs gives): with the root "/" the real
// list; under a sandbox root the lines of platform/canned/ifaddrs ("eth0 inet 192.168.1.20",
// "eth0 packet 00:11:22:33:44:55"), empty when that file is absent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct tInterfaceReseau {
    std::string nom;
    int famille;             // AF_INET or AF_PACKET
    uint8_t adresse[4];      // AF_INET: the IPv4 address
    uint8_t materiel[6];     // AF_PACKET: the hardware address
    int longueurMateriel;    // bytes of materiel in use
};

std::vector<tInterfaceReseau> LIRE_INTERFACES();
