// The printing service's client side: the model name of the default printer, read from its
// PPD. The PPD calls are deprecated in libcups 2.4 but are the only way to its model line; they
// stay in this file. Main thread.
#include "platform/imprimante.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/cups.h>
#include <cups/ppd.h>
#include <unistd.h>

#include <cstdio>

#include "platform/runner.h"

bool ModeleImprimanteDefaut(char* text, size_t size) {
    if (text == nullptr || size == 0) return false;
    text[0] = '\0';
    ServeurImpressionSandbox();
    cupsSetServer(nullptr);   // the server named now, not the one of an earlier call
    cups_dest_t* dests = nullptr;
    const int num_dests = cupsGetDests(&dests);
    bool trouve = false;
    if (num_dests > 0) {
        cups_dest_t* mydest = cupsGetDest(nullptr, nullptr, num_dests, dests);
        if (mydest != nullptr) {
            const char* fichier = cupsGetPPD(mydest->name);
            if (fichier != nullptr) {
                ppd_file_t* ppd = ppdOpenFile(fichier);
                if (ppd != nullptr) {
                    if (ppd->modelname != nullptr) {
                        std::snprintf(text, size, "%s", ppd->modelname);
                        trouve = true;
                    }
                    ppdClose(ppd);
                }
                unlink(fichier);   // the copy libcups fetched for us
            }
        }
    }
    cupsFreeDests(num_dests, dests);
    return trouve;
}

bool ServiceImpressionRepond() {
    ServeurImpressionSandbox();
    cupsSetServer(nullptr);
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (http == nullptr) return false;
    httpClose(http);
    return true;
}
#pragma GCC diagnostic pop
