// SENT/PWM channel text files: while a recording to file runs, one text file per enabled PWM and
// SENT channel in the recording folder, one line per result (fast mode) or the latest result of
// each channel at each recorded sample (slow mode). Main thread, except ENVOIE_SENT_UN_SEUL,
// which the per-sample recording calls; the result rings come from the fast thread (sent.h).
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>

#include "buses/sent.h"
#include "buses/services.h"
#include "app/coherence.h"
#include "core/date_heure.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "platform/calllog.h"
#include "platform/sysio.h"
#include "remote/services.h"
#include "storage/enreg_direct.h"
#include "storage/fichiers.h"
#include "storage/media.h"
#include "storage/texte_export.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/string_helpers.h"

int FichierPWMSENT[40];
char NomFichierVorizivuzore[40][30];
char MessageFichierSENT[30];

namespace {

// File-name search: base name and the greatest matching entry.
std::string BaseRecherche;
std::string PlusGrand;

// Diagnostics of channel 1 (PWM): its last 100 written times and the lines written more than
// 0.2 s after the previous one.
float TempsEcritsPWM1[100];
int IndexTempsPWM1 = 0;
int ErrCpt = 0;

// Base of a channel's file name: trimmed, valid for the file system, blanks as "_".
std::string NomDeBase(int c) {
    char nom[32];
    NOM_VOIE_PWMSENT(nom, c);
    ELIM_BLANC_TOTAL(nom);
    for (char* p = nom; *p; ++p) {
        *p = COHER_CAR_DOS(*p);
        if (*p == ' ') *p = '_';
    }
    return nom;
}

bool FinTxt(const char* nom, size_t n) {
    if (n < 4) return false;
    const char* e = nom + n - 4;
    return e[0] == '.' && (e[1] | 0x20) == 't' && (e[2] | 0x20) == 'x' && (e[3] | 0x20) == 't';
}

void Ecrire(int c, const char* ligne) {
    if (FichierPWMSENT[c] == 0) return;
    unsigned n = 0;
    WRITE_FLOPPY(FichierPWMSENT[c], ligne, static_cast<unsigned>(std::strlen(ligne)), &n);
}

// Formats into b, turns "." into "," for the decimal comma, and writes the line.
void EcrireLigne(int c, char* b) {
    if (ConfEnSup.FormatNombre == 0)
        for (char* p = b; *p; ++p)
            if (*p == '.') *p = ',';
    std::strcat(b, "\n");
    Ecrire(c, b);
}

}  // namespace

// Directory filter: keeps nothing, remembers the greatest matching name.
static int TEST_SORT_FIC_SENT(const struct dirent* e) {
    if (e->d_type == DT_DIR) return 0;
    const size_t n = std::strlen(e->d_name);
    if (n != BaseRecherche.size() + 8 || !FinTxt(e->d_name, n)) return 0;
    if (std::strncmp(e->d_name, BaseRecherche.c_str(), BaseRecherche.size()) != 0) return 0;
    if (PlusGrand.empty() || std::strcmp(e->d_name, PlusGrand.c_str()) > 0) PlusGrand = e->d_name;
    return 0;
}

void RECHERCHE_NOM_FICHIER_SENT(int c) {
    BaseRecherche = NomDeBase(c);
    PlusGrand.clear();
    char dossier[cLongCheminTotal];
    CALCUL_DIRECTORY_TOTAL(dossier);
    struct dirent** liste = nullptr;
    const int n = sys_scandir(dossier, &liste, TEST_SORT_FIC_SENT, nullptr);
    if (n > 0) {
        for (int i = 0; i < n; ++i) free(liste[i]);
    }
    if (liste) free(liste);
    int numero = 1;
    if (!PlusGrand.empty()) numero = std::atoi(PlusGrand.substr(BaseRecherche.size(), 4).c_str()) + 1;
    std::snprintf(MessageFichierSENT, sizeof MessageFichierSENT, "%s%4.4d", BaseRecherche.c_str(), numero);
}

void INIT_DEMARRAGE_SENT() {
    if (SENT_A_Ecrire) std::memset(SENT_A_Ecrire, 0, sizeof(ttSENT_A_Ecrire));
}

void OUVRIR_FIC_SENT() {
    if (!Vorizivuzor || !PWM_SENT->SENT_ValiditeOption || !TabPWM || !SENT_A_Ecrire) return;
    INIT_DEMARRAGE_SENT();
    char dossier[cLongCheminTotal];
    CALCUL_DIRECTORY_TOTAL(dossier);
    tHorloge debut = DateTrigDecl;
    if (!Valid_Millisec) debut.Millisec = 65535;
    char heure[20], date[48];
    CALCUL_DATE(&debut, heure, date, 1);
    for (int c = 0; c < 40; ++c) {
        FichierPWMSENT[c] = 0;
        if (!((PWM_SENT->SENT_Validite >> c) & 1)) continue;
        RECHERCHE_NOM_FICHIER_SENT(c);
        char chemin[cLongCheminTotal + 40];
        std::snprintf(chemin, sizeof chemin, "%s%.26s.txt", dossier, MessageFichierSENT);
        std::strncpy(NomFichierVorizivuzore[c], chemin, sizeof NomFichierVorizivuzore[c] - 1);
        NomFichierVorizivuzore[c][sizeof NomFichierVorizivuzore[c] - 1] = 0;
        int fd = 0;
        if (creatnew_Floppy(chemin, 0, &fd) != 0 || fd <= 0) {
            FichierPWMSENT[c] = 0;   // this channel stays silent, the others record
            continue;
        }
        FichierPWMSENT[c] = fd;
        char nom[32];
        NOM_VOIE_PWMSENT(nom, c);
        ELIM_BLANC_TOTAL(nom);
        const bool haut = (PWM_SENT->SENT_SeuilTrigger >> c) & 1;
        char b[200];
        std::snprintf(b, sizeof b, "%s %s \n", POS_MESS(&M_NomSENT), nom);
        Ecrire(c, b);
        std::snprintf(b, sizeof b, "%s : %s \n", POS_MESS(&M_SeuilSENTT), POS_MESS(haut ? &M_12V : &M_5V));
        Ecrire(c, b);
        std::snprintf(b, sizeof b, "%s %s \n", date, heure);
        Ecrire(c, b);
    }
    // The write indexes and the time counter belong to the fast thread: reset there, at its next
    // read. Reset here, a result it was appending would publish its index over the 0 and the
    // results of before the recording, with their old times, would go to the files.
    for (int c = 0; c < 20; ++c) {
        CompteurLecSent_PWM[c] = 0;
        CompteurLecSent_SENT[c] = 0;
    }
    RemiseAZeroSENT.store(1, std::memory_order_release);
    IndexTempsPWM1 = 0;
    ErrCpt = 0;
    AcquisitionSENT.store(1);
}

void FERMER_FICHIER_SENT() {
    VKR_PROBE("FERMER_FICHIER_SENT");   // noted for the checks of the end of acquisition
    AcquisitionSENT.store(0);
    for (int& f : FichierPWMSENT)
        if (f != 0) CLOSE_FLOPPY(&f);
}

void ENVOIE_VALEUR_PWM(int c, int i) {
    if (c < 0 || c >= 20 || i < 0 || i >= cTailleRingSENT || FichierPWMSENT[c] == 0 || !TabPWM) return;
    const char sep = Tabulation();
    const float t = TabPWM->Position[c][i] * 0.0009f;
    char b[96];
    std::snprintf(b, sizeof b, "%5.4f%c%3.1f%c%3.1f", static_cast<double>(t), sep,
                  static_cast<double>(TabPWM->Frequence[c][i]), sep, static_cast<double>(TabPWM->PWM[c][i]));
    if (c == 0) {
        const float precedent = TempsEcritsPWM1[(IndexTempsPWM1 + 99) % 100];
        if (IndexTempsPWM1 > 0 && t - precedent > 0.2f) ++ErrCpt;
        TempsEcritsPWM1[IndexTempsPWM1 % 100] = t;
        ++IndexTempsPWM1;
    }
    EcrireLigne(c, b);
}

void ENVOIE_VALEUR_SENT(int s, int i) {
    if (s < 0 || s >= 20 || i < 0 || i >= cTailleRingSENT || FichierPWMSENT[20 + s] == 0 || !TabSENT) return;
    const char sep = Tabulation();
    const tTabSENT& d = TabSENT->S[s][i];
    char b[160];
    std::snprintf(b, sizeof b, "%5.4f%c%4.4f%c%d%c%d%c%d%c%d%c%d%c%d%c%d%c%d",
                  static_cast<double>(TabSENT->Position[s][i] * 0.0009f), sep, d.Tick / 112.0, sep, d.Stat, sep,
                  d.Nibble1, sep, d.Nibble2, sep, d.Nibble3, sep, d.Nibble4, sep, d.Nibble5, sep, d.Nibble6, sep,
                  d.CRC);
    EcrireLigne(20 + s, b);
}

namespace {

int Suivant(int i, int taille) { return i + 1 >= taille ? 0 : i + 1; }

// Queues one result index; a full queue drops its oldest entry (the newest results are kept).
void Enfile(tSENT_A_Ecrire& q, int index) {
    const int e = q.Ecriture >= 0 && q.Ecriture < 100 ? q.Ecriture : 0;
    q.Index[e] = static_cast<float>(index);
    q.Ecriture = Suivant(e, 100);
    if (q.Ecriture == q.Lecture) q.Lecture = Suivant(q.Lecture, 100);
}

int Dernier(int ecriture) { return ecriture == 0 ? cTailleRingSENT - 1 : ecriture - 1; }

}  // namespace

void ENVOIE_SENT_UN_SEUL() {
    if (AcquisitionSENT.load() != 2 || PWM_SENT->SENT_Vitesse != 1 || !SENT_A_Ecrire) return;
    LIRE_DDRAM_SENT();
    if (RemiseAZeroSENT.load(std::memory_order_acquire)) return;
    for (int c = 0; c < 20; ++c) {
        const int p = Dernier(CompteurEcrSent_PWM[c].load(std::memory_order_acquire));
        CompteurLecSent_PWM[c] = p;
        Enfile(SENT_A_Ecrire->PWM_A_Ecrire[c], p);
        const int s = Dernier(CompteurEcrSent_SENT[c].load(std::memory_order_acquire));
        CompteurLecSent_SENT[c] = s;
        Enfile(SENT_A_Ecrire->SENT_A_Ecrire[c], s);
    }
}

void ECRIRE_UN_SEUL_SENT() {
    if (!SENT_A_Ecrire) return;
    for (int c = 0; c < 20; ++c) {
        tSENT_A_Ecrire& p = SENT_A_Ecrire->PWM_A_Ecrire[c];
        for (; p.Lecture != p.Ecriture; p.Lecture = Suivant(p.Lecture, 100))
            ENVOIE_VALEUR_PWM(c, static_cast<int>(p.Index[p.Lecture]));
        tSENT_A_Ecrire& s = SENT_A_Ecrire->SENT_A_Ecrire[c];
        for (; s.Lecture != s.Ecriture; s.Lecture = Suivant(s.Lecture, 100))
            ENVOIE_VALEUR_SENT(c, static_cast<int>(s.Index[s.Lecture]));
    }
}

void ENVOIE_VALEUR_SENT_TOTAL() {
    if (AcquisitionSENT.load() == 0 || !TabPWM || RemiseAZeroSENT.load(std::memory_order_acquire)) return;
    if (PWM_SENT->SENT_Vitesse == 1) {
        ECRIRE_UN_SEUL_SENT();
        return;
    }
    for (int c = 0; c < 20; ++c) {
        const int fin = CompteurEcrSent_PWM[c].load(std::memory_order_acquire);
        for (int& i = CompteurLecSent_PWM[c]; i != fin; i = Suivant(i, cTailleRingSENT)) ENVOIE_VALEUR_PWM(c, i);
    }
    for (int c = 0; c < 20; ++c) {
        const int fin = CompteurEcrSent_SENT[c].load(std::memory_order_acquire);
        for (int& i = CompteurLecSent_SENT[c]; i != fin; i = Suivant(i, cTailleRingSENT)) ENVOIE_VALEUR_SENT(c, i);
    }
}
