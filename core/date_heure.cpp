// Date and time keeping. INC_DATE_IT runs on the fast thread (5 ms tick) and only counts;
// the texts and DateCourante are built on the main thread (start-up: the TCP/IP thread).
#include "core/date_heure.h"

#include <cstdio>
#include <cstring>

#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "core/varconf.h"
#include "customer/services.h"
#include "platform/clock.h"
#include "platform/runner.h"
#include "ui/message_text.h"
#include "ui/messages.h"

tHorloge DateTR = {};
tDate DateCourante = {};
tHorloge DateTrig = {};
tDate DateModifier = {};
tTempsHT tvHT = {{0}, {0}};
std::atomic<char> HorlogeSynchronise{0};
uint16_t VraiMilli = 0;
std::atomic<int> CalculDateSuivant{0};
char timebuf[20] = "";
char datebuf[48] = "";
char PremiereFois = 1;

namespace {
int MillisecondesPrivees = 0;   // software count while not synchronised (fast thread)
}

void RECUP_DATE_TEMPS_REEL(tHorloge* h) {
    if (HorlogeSynchronise.load(std::memory_order_relaxed) == 0) {
        tzset();
        const int64_t w = WallMicros();
        tvHT.tv_sec.store(w / 1000000, std::memory_order_relaxed);
        tvHT.tv_usec.store(static_cast<int32_t>(w % 1000000), std::memory_order_relaxed);
    }
    const time_t s = static_cast<time_t>(tvHT.tv_sec.load(std::memory_order_relaxed));
    localtime_r(&s, &h->tmTR);
    VraiMilli = static_cast<uint16_t>(tvHT.tv_usec.load(std::memory_order_relaxed) / 1000);
    h->Millisec = Valid_Millisec.load(std::memory_order_relaxed) == 0 ? 65535 : VraiMilli;
}

void COPY_HORLOGE_VERS_DATE(tDate* d, const tHorloge* h) {
    d->Seconde = static_cast<char>(h->tmTR.tm_sec);
    d->Minute = static_cast<char>(h->tmTR.tm_min);
    d->Heure = static_cast<char>(h->tmTR.tm_hour);
    d->Jour = static_cast<char>(h->tmTR.tm_mday);
    d->Mois = static_cast<char>(h->tmTR.tm_mon);
    d->Annee = static_cast<char>(h->tmTR.tm_year - 100);
    d->Millisec = static_cast<int16_t>(h->Millisec);
}

void COPY_DATE_VERS_HORLOGE(const tDate* d, tHorloge* h) {
    h->tmTR.tm_sec = d->Seconde;
    h->tmTR.tm_min = d->Minute;
    h->tmTR.tm_hour = d->Heure;
    h->tmTR.tm_mday = d->Jour;
    h->tmTR.tm_mon = d->Mois;
    h->tmTR.tm_year = d->Annee + 100;
    h->Millisec = static_cast<uint16_t>(d->Millisec);
}

void INC_DATE_IT(char ms) {
    if (HorlogeSynchronise.load(std::memory_order_relaxed) != 0) {
        int32_t us = tvHT.tv_usec.load(std::memory_order_relaxed) + ms * 1000;
        if (us > 999999) {
            // Carry the excess into the new second: none of the tick's time is lost.
            us -= 1000000;
            tvHT.tv_sec.fetch_add(1, std::memory_order_relaxed);
            CalculDateSuivant.fetch_add(1, std::memory_order_relaxed);
        }
        tvHT.tv_usec.store(us, std::memory_order_relaxed);
    } else {
        MillisecondesPrivees += ms;
        if (MillisecondesPrivees > 999) {
            MillisecondesPrivees -= 1000;
            CalculDateSuivant.fetch_add(1, std::memory_order_relaxed);
        }
    }
}

void RECUP_TEXTE_DATE_TEMPS_REEL() {
    if (CalculDateSuivant.load(std::memory_order_relaxed) > 0) {
        CalculDateSuivant.fetch_sub(1, std::memory_order_relaxed);
        INIT_DATE();
    }
}

void INIT_DATE() {
    RECUP_DATE_TEMPS_REEL(&DateTR);
    CALCUL_DATE(&DateTR, timebuf, datebuf, 0);
    COPY_HORLOGE_VERS_DATE(&DateCourante, &DateTR);
    if (DateCourante.Annee < 15) {
        DateCourante.Annee = 15;
        DateModifier = DateCourante;
        CHANGE_DATE();
    }
}

void CALCUL_DATE(const tHorloge* h, char* time, char* date, char form) {
    const struct tm& t = h->tmTR;
    int n = snprintf(time, sizeof timebuf, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    if (h->Millisec < 65535 && Valid_Millisec.load(std::memory_order_relaxed) == 1 && n > 0)
        snprintf(time + n, sizeof timebuf - static_cast<size_t>(n), ":%03d", h->Millisec);

    const int mois = t.tm_mon >= 0 && t.tm_mon <= 11 ? t.tm_mon : 0;
    const int annee = t.tm_year + 1900;
    if (form != 0 && form != 2) {
        switch (Config.FormatDate) {
            case 1: snprintf(date, sizeof datebuf, "%02d/%02d/%4d", mois + 1, t.tm_mday, annee); break;
            case 2: snprintf(date, sizeof datebuf, "%4d/%02d/%02d", annee, mois + 1, t.tm_mday); break;
            default: snprintf(date, sizeof datebuf, "%02d/%02d/%4d", t.tm_mday, mois + 1, annee); break;
        }
        return;
    }
    const char* nom = POS_MESS_C(form == 0 ? &M_MoisSimple : &M_MoisComplet, mois);
    if (nom == nullptr) nom = "";
    switch (Config.FormatDate) {
        case 1: snprintf(date, sizeof datebuf, "%s,%02d %4d", nom, t.tm_mday, annee); break;
        case 2: snprintf(date, sizeof datebuf, "%4d %s %02d", annee, nom, t.tm_mday); break;
        default: snprintf(date, sizeof datebuf, "%02d %s %4d", t.tm_mday, nom, annee); break;
    }
}

void CALCUL_DATETRIG() {
    RECUP_DATE_TEMPS_REEL(&DateTrig);
    DEMARRE_ANNOT_DIRI();
}

void CHANGE_DATE() {
    DateCourante = DateModifier;
    char texte[64];
    snprintf(texte, sizeof texte, "'%d/%d/%d %d:%d:%d'", DateModifier.Mois + 1, DateModifier.Jour,
             DateModifier.Annee + 2000, DateModifier.Heure, DateModifier.Minute,
             DateModifier.Seconde);
    char commande[128];
    snprintf(commande, sizeof commande, "date -s %s", texte);
    System(commande);
    if (Possible_ntp == 1)
        System("/sbin/hwclock --systohc --noadjfile --utc");
    else {
        snprintf(commande, sizeof commande, "/sbin/hwclock --set --date=%s", texte);
        System(commande);
    }
    PremiereFois = 0;
}
