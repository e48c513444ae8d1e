#include "platform/bibliotheques.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace {

void* Ouvrir(const char* const* noms) {
    void* lib = nullptr;
    for (int i = 0; noms[i] != nullptr && lib == nullptr; ++i) lib = dlopen(noms[i], RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) std::fprintf(stderr, "vkr7395: %s cannot be opened\n", noms[0]);
    return lib;
}

// Fills one entry point by its name; false (and said) when the library lacks it.
template <typename F>
bool Entree(void* lib, const char* nom, F* entree) {
    void* p = dlsym(lib, nom);
    *entree = reinterpret_cast<F>(p);
    if (p == nullptr) std::fprintf(stderr, "vkr7395: no %s in its library\n", nom);
    return p != nullptr;
}

}  // namespace

const tBibCurl* BIB_CURL() {
    static tBibCurl bib;
    static bool ok = false;
    static std::once_flag fait;
    std::call_once(fait, [] {
        static const char* const noms[] = {"libcurl.so.4", "libcurl-gnutls.so.4", nullptr};
        void* l = Ouvrir(noms);
        ok = l != nullptr && Entree(l, "curl_global_init", &bib.global_init) &&
             Entree(l, "curl_easy_init", &bib.easy_init) && Entree(l, "curl_easy_setopt", &bib.easy_setopt) &&
             Entree(l, "curl_easy_perform", &bib.easy_perform) &&
             Entree(l, "curl_easy_strerror", &bib.easy_strerror) &&
             Entree(l, "curl_easy_cleanup", &bib.easy_cleanup) &&
             Entree(l, "curl_slist_append", &bib.slist_append) &&
             Entree(l, "curl_slist_free_all", &bib.slist_free_all) &&
             Entree(l, "curl_version_info", &bib.version_info);
    });
    return ok ? &bib : nullptr;
}

const tBibCups* BIB_CUPS() {
    static tBibCups bib;
    static bool ok = false;
    static std::once_flag fait;
    std::call_once(fait, [] {
        static const char* const noms[] = {"libcups.so.2", nullptr};
        void* l = Ouvrir(noms);
        ok = l != nullptr && Entree(l, "cupsSetServer", &bib.SetServer) &&
             Entree(l, "cupsGetDests", &bib.GetDests) && Entree(l, "cupsGetDest", &bib.GetDest) &&
             Entree(l, "cupsGetPPD", &bib.GetPPD) && Entree(l, "cupsFreeDests", &bib.FreeDests) &&
             Entree(l, "ppdOpenFile", &bib.ppdOpenFile) && Entree(l, "ppdClose", &bib.ppdClose) &&
             Entree(l, "cupsServer", &bib.Server) && Entree(l, "ippPort", &bib.ippPort) &&
             Entree(l, "cupsEncryption", &bib.Encryption) && Entree(l, "httpConnect2", &bib.httpConnect2) &&
             Entree(l, "httpClose", &bib.httpClose);
    });
    return ok ? &bib : nullptr;
}

const tBibCrypto* BIB_CRYPTO() {
    static tBibCrypto bib;
    static bool ok = false;
    static std::once_flag fait;
    std::call_once(fait, [] {
        static const char* const noms[] = {"libcrypto.so.3", nullptr};
        void* l = Ouvrir(noms);
        ok = l != nullptr && Entree(l, "EVP_MD_CTX_new", &bib.MD_CTX_new) &&
             Entree(l, "EVP_MD_CTX_free", &bib.MD_CTX_free) && Entree(l, "EVP_sha1", &bib.sha1) &&
             Entree(l, "EVP_DigestInit_ex", &bib.DigestInit_ex) &&
             Entree(l, "EVP_DigestUpdate", &bib.DigestUpdate) &&
             Entree(l, "EVP_DigestFinal_ex", &bib.DigestFinal_ex);
    });
    return ok ? &bib : nullptr;
}
