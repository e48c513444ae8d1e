// The printing service's client side: the model name of the default printer, read from its
// PPD. The PPD calls are deprecated in libcups 2.4 but are the only way to its model line; they
// stay in this file. The library is opened on first use (platform/bibliotheques.h). Main thread.
#include "platform/imprimante.h"

#include <unistd.h>

#include <cstdio>

#include "platform/bibliotheques.h"
#include "platform/runner.h"

bool ModeleImprimanteDefaut(char* text, size_t size) {
    if (text == nullptr || size == 0) return false;
    text[0] = '\0';
    ServeurImpressionSandbox();
    const tBibCups* cups = BIB_CUPS();
    if (cups == nullptr) return false;
    cups->SetServer(nullptr);   // the server named now, not the one of an earlier call
    cups_dest_t* dests = nullptr;
    const int num_dests = cups->GetDests(&dests);
    bool trouve = false;
    if (num_dests > 0) {
        cups_dest_t* mydest = cups->GetDest(nullptr, nullptr, num_dests, dests);
        if (mydest != nullptr) {
            const char* fichier = cups->GetPPD(mydest->name);
            if (fichier != nullptr) {
                ppd_file_t* ppd = cups->ppdOpenFile(fichier);
                if (ppd != nullptr) {
                    if (ppd->modelname != nullptr) {
                        std::snprintf(text, size, "%s", ppd->modelname);
                        trouve = true;
                    }
                    cups->ppdClose(ppd);
                }
                unlink(fichier);   // the copy libcups fetched for us
            }
        }
    }
    cups->FreeDests(num_dests, dests);
    return trouve;
}

bool ServiceImpressionRepond() {
    ServeurImpressionSandbox();
    const tBibCups* cups = BIB_CUPS();
    if (cups == nullptr) return false;
    cups->SetServer(nullptr);
    http_t* http = cups->httpConnect2(cups->Server(), cups->ippPort(), nullptr, AF_UNSPEC, cups->Encryption(), 1,
                                      5000, nullptr);
    if (http == nullptr) return false;
    cups->httpClose(http);
    return true;
}
