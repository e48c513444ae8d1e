// E-mail alarms: the mail settings and their scrambled file ConfMAIL.bin, the composition of a
// mail and its SMTP transfer through libcurl on a short-lived thread of its own. SEND_MAIL runs
// on the soft thread (and once at the end of a memory acquisition), the test mail on the main
// thread. Each mail thread owns a record with its kind, number, settings and lines, so two mails
// started together never swap contents. The rate-limit times are touched on the soft thread only.
#include <fcntl.h>
#include <pthread.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "core/option_vars.h"
#include "platform/fil.h"
#include "core/varconf.h"
#include "platform/bibliotheques.h"
#include "platform/clock.h"
#include "platform/sysio.h"
#include "remote/fichier_sur.h"
#include "remote/reseau.h"
#include "remote/services.h"
#include "ui/message_text.h"
#include "ui/messages.h"

char FROMADDRMAIL[100];
char TOADRRMAIL[200];
char MOTPASSEADDRMAILENVOI[100];
char ADRRSERVEURENVOI[100];
char PORTSERVEURENVOI[10];
char CONTENUMAIL[200];
char OBJETPERSO[100];
char ACTIVERMOTPASSEMAIL = 0;
char AuthMail = 0;
char ACTIVEROBJETPERSO = 0;

std::atomic<char> EnvoieMail{0};
std::atomic<int> mailalarme[3] = {};
uint32_t timeralarme[4] = {};

namespace {

// Offsets of the fields in the 813-byte settings record.
struct tChampMail {
    char* texte;
    int debut;
    int taille;
};
const tChampMail cChampsMail[] = {
    {FROMADDRMAIL, 0, 100},   {TOADRRMAIL, 100, 200},   {MOTPASSEADDRMAILENVOI, 300, 100},
    {ADRRSERVEURENVOI, 400, 100}, {PORTSERVEURENVOI, 500, 10}, {CONTENUMAIL, 510, 200},
    {OBJETPERSO, 710, 100},
};
constexpr int cOctetMotPasse = 810;
constexpr int cOctetAuth = 811;
constexpr int cOctetObjet = 812;

// What a mail thread needs: its own copy of the settings, the recorder's name and the lines.
struct tEnvoiMail {
    typemail kind;
    int number;
    char from[sizeof FROMADDRMAIL];
    char to[sizeof TOADRRMAIL];
    char password[sizeof MOTPASSEADDRMAILENVOI];
    char serveur[sizeof ADRRSERVEURENVOI];
    char port[sizeof PORTSERVEURENVOI];
    char motPasse;
    char auth;
    tMessageMail message;
    int resultat;
};

std::mutex g_mutexMails;                 // guards g_mailsEnCours
std::condition_variable g_finMail;
int g_mailsEnCours = 0;                  // mail threads not yet ended
std::once_flag g_initCurl;

// The settings of a missing file: the addresses, server, port and content cleared, password
// and security mode off (the custom subject is kept).
void EffaceReglages() {
    for (const tChampMail& c : cChampsMail)
        if (c.texte != OBJETPERSO) std::memset(c.texte, 0, static_cast<size_t>(c.taille));
    ACTIVERMOTPASSEMAIL = 0;
    AuthMail = 0;
}

// The name of the recorder as mails show it: the set-up's name without trailing blanks.
void NomAppareil(char* out, size_t size) {
    size_t n = strnlen(Config.NomAppareil, sizeof Config.NomAppareil);
    while (n > 0 && Config.NomAppareil[n - 1] == ' ') --n;
    std::snprintf(out, size, "%.*s", static_cast<int>(n), Config.NomAppareil);
}

void TexteGenre(char* out, size_t size, typemail kind, int number) {
    switch (kind) {
        case alarme: std::snprintf(out, size, "%s %d", POS_MESS(&M_ALARMEMAIL), number); break;
        case arretacq: std::snprintf(out, size, "%s", POS_MESS(&M_ARRETACQMAIL)); break;
        case testmail: std::snprintf(out, size, "%s", POS_MESS(&M_MAILTEST)); break;
        default: out[0] = '\0'; break;
    }
}

void* ENVOI_MAIL2(void* arg) {
    tEnvoiMail* e = static_cast<tEnvoiMail*>(arg);
    e->resultat = 1;
    const tBibCurl* c = BIB_CURL();
    CURL* curl = c != nullptr ? c->easy_init() : nullptr;
    if (curl != nullptr) {
        c->easy_setopt(curl, CURLOPT_VERBOSE, 1L);
        std::printf("libcurl version %s\n", c->version_info(CURLVERSION_NOW)->version);
        FILE* log = nullptr;
        if (LOGMAIL == 1) {
            log = sys_fopen("/var/ftp/HD/LOGMAIL.txt", "a");
            if (log != nullptr) c->easy_setopt(curl, CURLOPT_STDERR, log);
        }
        char url[256];
        std::snprintf(url, sizeof url, "smtp://%s:%s", e->serveur, e->port);
        c->easy_setopt(curl, CURLOPT_URL, url);
        long ssl = CURLUSESSL_NONE;
        if (e->motPasse == 1) {
            switch (e->auth) {
                case 1: ssl = CURLUSESSL_NONE; break;
                case 2: ssl = CURLUSESSL_TRY; break;
                case 3: ssl = CURLUSESSL_CONTROL; break;
                default: ssl = CURLUSESSL_ALL; break;
            }
        }
        c->easy_setopt(curl, CURLOPT_USE_SSL, ssl);
        c->easy_setopt(curl, CURLOPT_USERNAME, e->from);
        if (e->motPasse == 1) c->easy_setopt(curl, CURLOPT_PASSWORD, e->password);
        char expediteur[sizeof e->from + 2];
        std::snprintf(expediteur, sizeof expediteur, "<%s>", e->from);
        c->easy_setopt(curl, CURLOPT_MAIL_FROM, expediteur);

        // Recipients: the text cut at each ';'; a blank right after a ';' ends the list.
        curl_slist* destinataires = nullptr;
        const char* p = e->to;
        while (*p != '\0') {
            const char* fin = std::strchr(p, ';');
            const size_t n = fin != nullptr ? static_cast<size_t>(fin - p) : std::strlen(p);
            char piece[204];
            std::snprintf(piece, sizeof piece, "<%.*s>", static_cast<int>(n < 200 ? n : 200), p);
            destinataires = c->slist_append(destinataires, piece);
            if (fin == nullptr || fin[1] == ' ') break;
            p = fin + 1;
        }
        c->easy_setopt(curl, CURLOPT_MAIL_RCPT, destinataires);
        e->message.suivante = 0;
        c->easy_setopt(curl, CURLOPT_READFUNCTION, payload_source);
        c->easy_setopt(curl, CURLOPT_READDATA, &e->message);
        c->easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        c->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // A dead server must not hold the screen for long during the test mail.
        c->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
        c->easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
        const CURLcode res = c->easy_perform(curl);
        if (res != CURLE_OK)
            std::printf("curl_easy_perform() failed: %s\n", c->easy_strerror(res));
        else
            e->resultat = 0;
        c->slist_free_all(destinataires);
        c->easy_cleanup(curl);
        if (log != nullptr) {
            Sync();
            sys_fclose(log);
        }
    }
    std::fflush(stdout);
    const bool test = e->kind == testmail;
    if (!test) delete e;
    {
        std::lock_guard<std::mutex> verrou(g_mutexMails);
        --g_mailsEnCours;
    }
    g_finMail.notify_all();
    return nullptr;
}

}  // namespace

size_t payload_source(char* buffer, size_t size, size_t count, void* state) {
    tMessageMail* m = static_cast<tMessageMail*>(state);
    if (size == 0 || count == 0 || m == nullptr) return 0;
    if (m->suivante < 0 || m->suivante >= 8) return 0;
    const char* ligne = m->table[m->suivante];
    if (ligne == nullptr) return 0;
    const size_t n = std::strlen(ligne);
    if (n > size * count) return 0;
    std::memcpy(buffer, ligne, n);
    ++m->suivante;
    return n;
}

void CALCUL_MAIL(tMessageMail* m, typemail kind, int number) {
    char nom[24];
    char genre[96];
    NomAppareil(nom, sizeof nom);
    TexteGenre(genre, sizeof genre, kind, number);
    auto& l = m->lignes;
    std::snprintf(l[0], sizeof l[0], "To: <%s>\r\n", TOADRRMAIL);
    std::snprintf(l[1], sizeof l[1], "From: <%s>\r\n", FROMADDRMAIL);
    if (ACTIVEROBJETPERSO == 1)
        std::snprintf(l[2], sizeof l[2], "Subject: %s %s %s\r\n", nom, OBJETPERSO, genre);
    else
        std::snprintf(l[2], sizeof l[2], "Subject: %s %s\r\n", nom, genre);
    std::snprintf(l[3], sizeof l[3], "\r\n");
    std::snprintf(l[4], sizeof l[4], "%s %s\r\n", nom, genre);
    std::snprintf(l[5], sizeof l[5], "%s", CONTENUMAIL);
    std::snprintf(l[6], sizeof l[6], "\r\n\r\n");
    for (int i = 0; i < 7; ++i) m->table[i] = l[i];
    m->table[7] = nullptr;
    m->suivante = 0;
}

int ENVOI_MAIL(typemail kind, int number) {
    const int64_t maintenant = WallMicros() / 1000000;
    if (kind == alarme) {
        if (number < 1 || number > 4) return 0;
        const int64_t dernier = timeralarme[number - 1];
        if (dernier <= maintenant && maintenant <= dernier + limit2mail) return 0;
        timeralarme[number - 1] = static_cast<uint32_t>(maintenant);
    }
    std::call_once(g_initCurl, [] {
        if (const tBibCurl* c = BIB_CURL()) c->global_init(CURL_GLOBAL_DEFAULT);
    });

    tEnvoiMail* e = new tEnvoiMail{};
    e->kind = kind;
    e->number = number;
    std::memcpy(e->from, FROMADDRMAIL, sizeof e->from);
    std::memcpy(e->to, TOADRRMAIL, sizeof e->to);
    std::memcpy(e->password, MOTPASSEADDRMAILENVOI, sizeof e->password);
    std::memcpy(e->serveur, ADRRSERVEURENVOI, sizeof e->serveur);
    std::memcpy(e->port, PORTSERVEURENVOI, sizeof e->port);
    e->from[sizeof e->from - 1] = e->to[sizeof e->to - 1] = e->password[sizeof e->password - 1] = '\0';
    e->serveur[sizeof e->serveur - 1] = e->port[sizeof e->port - 1] = '\0';
    e->motPasse = ACTIVERMOTPASSEMAIL;
    e->auth = AuthMail;
    CALCUL_MAIL(&e->message, kind, number);

    {
        std::lock_guard<std::mutex> verrou(g_mutexMails);
        ++g_mailsEnCours;
    }
    pthread_t fil;
    if (LANCER_FIL(&fil, ENVOI_MAIL2, e) != 0) {
        {
            std::lock_guard<std::mutex> verrou(g_mutexMails);
            --g_mailsEnCours;
        }
        delete e;
        return kind == testmail ? 1 : 0;
    }
    if (kind != testmail) {
        pthread_detach(fil);
        return 0;
    }
    pthread_join(fil, nullptr);
    const int r = e->resultat;
    delete e;
    return r;
}

void ATTENDRE_FIN_MAILS() {
    std::unique_lock<std::mutex> verrou(g_mutexMails);
    g_finMail.wait(verrou, [] { return g_mailsEnCours == 0; });
}

void SEND_MAIL() {
    const char demande = EnvoieMail.load(std::memory_order_acquire);
    if (demande == 0) return;
    if (demande == 2) {
        for (int i = 0; i < 3; ++i) {
            if (mailalarme[i].load(std::memory_order_relaxed) == 0) continue;
            mailalarme[i].store(0, std::memory_order_relaxed);
            ENVOI_MAIL(alarme, i + 1);
            return;
        }
        return;
    }
    EnvoieMail.store(0);
    ENVOI_MAIL(arretacq, 0);
}

bool VALIDITE_ADR_MAIL(const char* text) {
    return text != nullptr && std::strchr(text, '@') != nullptr && std::strchr(text, '.') != nullptr;
}

// ---- Settings file ----

void ECRCONFMAIL() {
    unsigned char record[cTailleConfMail] = {};
    for (const tChampMail& c : cChampsMail) {
        c.texte[c.taille - 1] = '\0';
        std::memcpy(record + c.debut, c.texte, static_cast<size_t>(c.taille));
    }
    record[cOctetMotPasse] = static_cast<unsigned char>(ACTIVERMOTPASSEMAIL);
    record[cOctetAuth] = static_cast<unsigned char>(AuthMail);
    record[cOctetObjet] = static_cast<unsigned char>(ACTIVEROBJETPERSO);
    // Each byte, as the recorder's signed char, is stored as (byte + 100) x position, the
    // position counted from 1, in a little-endian 32-bit integer.
    unsigned char fichier[cTailleConfMail * 4];
    for (int i = 0; i < cTailleConfMail; ++i) {
        const int32_t v = (static_cast<int32_t>(static_cast<signed char>(record[i])) + 100) * (i + 1);
        const uint32_t u = static_cast<uint32_t>(v);
        for (int k = 0; k < 4; ++k) fichier[4 * i + k] = static_cast<unsigned char>(u >> (8 * k));
    }
    ECRIRE_FICHIER_SUR(M_ConfMail, fichier, sizeof fichier);
    LECTURECONFMAIL();
}

void LECTURECONFMAIL() {
    unsigned char fichier[cTailleConfMail * 4 + 1];
    const int fd = sys_open(M_ConfMail, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        EffaceReglages();
        ECRCONFMAIL();
        return;
    }
    size_t total = 0;
    while (total < sizeof fichier) {
        const ssize_t r = sys_read(fd, fichier + total, sizeof fichier - total);
        if (r <= 0) break;
        total += static_cast<size_t>(r);
    }
    sys_close(fd);
    unsigned char record[cTailleConfMail];
    bool ok = total == cTailleConfMail * 4;
    for (int i = 0; ok && i < cTailleConfMail; ++i) {
        uint32_t u = 0;
        for (int k = 0; k < 4; ++k) u |= static_cast<uint32_t>(fichier[4 * i + k]) << (8 * k);
        const int64_t v = static_cast<int32_t>(u);
        const int64_t pos = i + 1;
        if (v % pos != 0 || v / pos - 100 < -128 || v / pos - 100 > 127) {
            ok = false;
            break;
        }
        record[i] = static_cast<unsigned char>(static_cast<signed char>(v / pos - 100));
    }
    if (!ok) {
        // A damaged file gives the settings of a missing one; it stays until the next save.
        std::fprintf(stderr, "ConfMAIL.bin: contenu invalide, reglages mail vides\n");
        EffaceReglages();
        return;
    }
    for (const tChampMail& c : cChampsMail) {
        std::memcpy(c.texte, record + c.debut, static_cast<size_t>(c.taille));
        c.texte[c.taille - 1] = '\0';
    }
    ACTIVERMOTPASSEMAIL = static_cast<char>(record[cOctetMotPasse]);
    AuthMail = static_cast<char>(record[cOctetAuth]);
    ACTIVEROBJETPERSO = static_cast<char>(record[cOctetObjet]);
}
