// Libraries the start never uses (the SMTP transfer, the printing service's client, the digest
// of the access password), opened on their first use rather than with the program: together
// they pull in some forty libraries whose loading and relocation cost the start tens of
// milliseconds. Any thread.
#pragma once

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/cups.h>
#include <cups/ppd.h>
#include <curl/curl.h>
#include <openssl/evp.h>
#pragma GCC diagnostic pop

struct tBibCurl {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* curl, CURLoption option, ...);
    CURLcode (*easy_perform)(CURL* curl);
    const char* (*easy_strerror)(CURLcode code);
    void (*easy_cleanup)(CURL* curl);
    curl_slist* (*slist_append)(curl_slist* list, const char* text);
    void (*slist_free_all)(curl_slist* list);
    curl_version_info_data* (*version_info)(CURLversion version);
};

struct tBibCups {
    void (*SetServer)(const char* server);
    int (*GetDests)(cups_dest_t** dests);
    cups_dest_t* (*GetDest)(const char* name, const char* instance, int num_dests, cups_dest_t* dests);
    const char* (*GetPPD)(const char* name);
    void (*FreeDests)(int num_dests, cups_dest_t* dests);
    ppd_file_t* (*ppdOpenFile)(const char* filename);
    void (*ppdClose)(ppd_file_t* ppd);
    const char* (*Server)();
    int (*ippPort)();
    http_encryption_t (*Encryption)();
    http_t* (*httpConnect2)(const char* host, int port, http_addrlist_t* addrlist, int family,
                            http_encryption_t encryption, int blocking, int msec, int* cancel);
    void (*httpClose)(http_t* http);
};

struct tBibCrypto {
    EVP_MD_CTX* (*MD_CTX_new)();
    void (*MD_CTX_free)(EVP_MD_CTX* ctx);
    const EVP_MD* (*sha1)();
    int (*DigestInit_ex)(EVP_MD_CTX* ctx, const EVP_MD* type, ENGINE* impl);
    int (*DigestUpdate)(EVP_MD_CTX* ctx, const void* d, size_t cnt);
    int (*DigestFinal_ex)(EVP_MD_CTX* ctx, unsigned char* md, unsigned int* s);
};

// The library's entry points, opened once; nullptr when the library or one of them is missing.
const tBibCurl* BIB_CURL();
const tBibCups* BIB_CUPS();
const tBibCrypto* BIB_CRYPTO();
