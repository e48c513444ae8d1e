// Version and option page (ui/page_version.cpp). Main thread.
#pragma once

#include <string>
#include <vector>

// One information line of the version page, below the version in the larger font.
struct tLigneVersion {
    std::string texte;
    bool rouge = false;   // the errors line
};

// The page's information lines, in order: FPGA and reader versions, kernel, the four program
// files' dates, temperature and processor speed, serial number and boards with input errors,
// time card, fanless recorder, errors.
std::vector<tLigneVersion> LIGNES_VERSION();
// Date digits of program file n (1..4) as the version page shows them: the build stamp of
// the bitstream of that rank, or, where the root holds no such bitstream (emulation), the
// modification date of the program file that stands in its place.
void DATE_FICHIER_VERSION(char* text, size_t size, int n);
void T_RELEASE_OPTION();
