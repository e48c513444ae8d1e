// Remote command parser (main loop): the lexer over the receive ring, keyword comparison, the
// header search in the command table, and the dispatch of one command per pass. Arguments are
// read and converted in remote/arguments.cpp, replies are built in remote/reponse.cpp.
// The ring's read position is owned here; the TCP/IP thread only moves the write position.
#include <cctype>
#include <clocale>
#include <cstring>
#include <locale.h>

#include "app/boucle.h"
#include "core/option_vars.h"
#include "remote/arguments.h"
#include "remote/commandes.h"
#include "remote/table_itf.h"
#include "remote/tcpip_log.h"
#include "remote/var_itf.h"

char CarLu_Itf = 0;
char Valid_Term = 0;
bool TerminLu = false;
bool Init_Arbre_Itf = false;
uint8_t Noeud_Itf = 0;
uint8_t Sauve_Noeud_Itf[3] = {};
char MotLu[LONG_MAX_MOT + 1] = {};
char BufferNom[256] = {};
char SeparMotCle = 0;
char SeparVirg = 0;
uint8_t NumMess_Itf = 0;
uint8_t NumArg_Itf = 0;
int Argument_Itf[18] = {};
float ArgumentReel_Itf[4] = {};
char Erreur_Itf = 0;
char Erreur_Itf_Preced = 0;
char MessageVide = 0;
char DerMessRecu[40] = {};
int PtEcrDerMess = 0;
bool Traitement_Itf_En_Cours = false;

namespace {

// The read position met the write position at the last peek: no more data in the ring.
bool FinDonnees = false;

bool RingVide() {
    return pLecBufRecep.load(std::memory_order_relaxed) == pEcrBufRecep.load(std::memory_order_acquire);
}

// Number of keywords in a record's path.
int LongueurChemin(const tMessage_Interf* rec) {
    int n = 0;
    while (n < 3 && rec->NumMotCle[n] != 0) ++n;
    return n;
}

// Which commands run: with password protection and no login only *PASSW; argument-less
// commands and common commands in any mode; the others in remote mode only.
bool CommandeAutorisee(const tMessage_Interf* rec) {
    if (__atomic_load_n(&ValidPassw, __ATOMIC_RELAXED) == 1 && ModeRemote.load() != 1) return NumMess_Itf == cMessPASSW;
    if (rec->NbArgument == 0) return true;
    const char* premier = DicMotCle[rec->NumMotCle[0]];
    return (premier != nullptr && premier[0] == '*') || ModeRemote.load() == 1;
}

// Reads the word after the header of an argument-less command; true when it is exactly "?".
bool MotSuivantEstQuestion() {
    if (SeparMotCle == 2) return false;
    LIRE_MOT(',', ' ');
    return std::strcmp(MotLu, "?") == 0;
}

void JournalProcess(const tMessage_Interf* rec) {
    if (MODE_TEST_TCPIP() != 1) return;
    const char* premier = rec->NumMotCle[0] ? DicMotCle[rec->NumMotCle[0]] : "";
    char ligne[128];
    int n = snprintf(ligne, sizeof ligne, "Process %s", premier);
    ECRIRE_TEST_TCPIP(ligne, n);
}

// Query of a record: refused for set-only records and when the reply buffer is full.
void Interrogation(const tMessage_Interf* rec) {
    if ((rec->TypeMess & 127) == TYPE_SET_SEUL) {
        Erreur_Itf = 9;
        return;
    }
    bool plein;
    {
        std::lock_guard<std::mutex> verrou(verrouEmission);
        plein = BufEmisPlein;
    }
    if (plein) {
        Erreur_Itf = 13;
        return;
    }
    GESTION_EMISSION_ITF();
}

}  // namespace

// ---- Lexer ----

void LIRE_CAR_INTERF() {
    if (TerminLu) {
        CarLu_Itf = 0;
        Valid_Term = 0;
        return;
    }
    if (RingVide()) {
        FinDonnees = true;
        CarLu_Itf = 0;
        Valid_Term = 0;
        return;
    }
    FinDonnees = false;
    const char c = BufRecepInterf[pLecBufRecep.load(std::memory_order_relaxed)];
    if (c == '\n') {
        CarLu_Itf = 0;
        Valid_Term = 1;
        Init_Arbre_Itf = true;
    } else if (c == ';') {
        CarLu_Itf = 0;
        Valid_Term = 1;
    } else {
        // A NUL byte is an ordinary (invalid) character, never the end of the data.
        CarLu_Itf = (c == 0) ? 1 : c;
        Valid_Term = 0;
    }
}

void INC_PT_LEC_RECEP() {
    if (TerminLu || FinDonnees) return;
    int p = pLecBufRecep.load(std::memory_order_relaxed);
    const char c = BufRecepInterf[p];
    const bool terminateur = Valid_Term != 0;
    if (!terminateur && PtEcrDerMess < 39) DerMessRecu[PtEcrDerMess++] = c;
    p = (p + 1 == TAILLE_BUF_RECEP) ? 0 : p + 1;
    pLecBufRecep.store(p, std::memory_order_release);
    if (BufRecepPlein.load() && PLACE_LIBRE_RECEP() >= LIBRE_MIN_RECEP) BufRecepPlein = false;
    if (terminateur) {
        TerminLu = true;
        CarLu_Itf = 0;
        Valid_Term = 0;
        return;
    }
    LIRE_CAR_INTERF();
}

bool FIN_COMMANDE_ITF() { return TerminLu || Valid_Term || FinDonnees; }

void LIRE_BLANC() {
    while (!FIN_COMMANDE_ITF() && CarLu_Itf == ' ') INC_PT_LEC_RECEP();
}

char LIRE_MOT(char stop1, char stop2) {
    LIRE_BLANC();
    int n = 0;
    while (!FIN_COMMANDE_ITF() && CarLu_Itf != stop1 && CarLu_Itf != stop2) {
        if (n == LONG_MAX_MOT - 1) {
            // The 99th character: the word is too long.
            MotLu[n] = '\0';
            if (Erreur_Itf == 0) Erreur_Itf = 7;
            return 3;
        }
        MotLu[n++] = CarLu_Itf;
        INC_PT_LEC_RECEP();
    }
    MotLu[n] = '\0';
    if (stop2 == ' ' && stop1 != ' ') LIRE_BLANC();
    if (FIN_COMMANDE_ITF()) {
        if (Valid_Term) INC_PT_LEC_RECEP();
        return 2;
    }
    const char c = CarLu_Itf;
    INC_PT_LEC_RECEP();
    if (c == stop1) return 0;
    if (c == stop2) return 1;
    return 3;
}

// Skips what is left of the current command, its terminator included.
void SAUTER_COMMANDE_ITF() {
    while (!TerminLu && !FinDonnees) INC_PT_LEC_RECEP();
}

// ---- Keywords and headers ----

char COMPAR_MOT(const char* keyword, const char* word, int& position, char separator) {
    if (keyword == nullptr || word == nullptr) return 49;
    int j = position;
    for (int i = 0;; ++i, ++j) {
        const char w = word[j];
        const bool finMot = (w == '\0') || (separator != 0 && w == separator);
        const char k = keyword[i];
        if (finMot) {
            if (k == '\0' || std::islower(static_cast<unsigned char>(k))) {
                position = j + 1;
                return 0;
            }
            return 49;
        }
        if (k == '\0') return 49;
        if (std::toupper(static_cast<unsigned char>(k)) != std::toupper(static_cast<unsigned char>(w))) return 49;
    }
}

char COMPAR_MOTLU(const char* keyword) {
    int position = 0;
    return COMPAR_MOT(keyword, MotLu, position, 0);
}

char MOT_CLE() {
    LIRE_BLANC();
    if (!FIN_COMMANDE_ITF() && CarLu_Itf == ':') {
        Noeud_Itf = 0;
        INC_PT_LEC_RECEP();
    }
    if (FIN_COMMANDE_ITF()) {
        // The empty command: record 0, silently.
        MessageVide = 1;
        MotLu[0] = '\0';
        SeparMotCle = 2;
        if (Valid_Term) INC_PT_LEC_RECEP();
        NumMess_Itf = 0;
        return 0;
    }
    SeparMotCle = LIRE_MOT(' ', ' ');
    if (Erreur_Itf != 0) return 49;
    const int longueurMot = static_cast<int>(std::strlen(MotLu));
    for (int n = 0; n <= MSG_MAX; ++n) {
        const tMessage_Interf* rec = Liste_Message_Itf[n];
        if (rec == nullptr) return 49;
        const int longueur = LongueurChemin(rec);
        if (longueur <= Noeud_Itf) continue;
        bool ok = true;
        for (int i = 0; i < Noeud_Itf && ok; ++i) ok = rec->NumMotCle[i] == Sauve_Noeud_Itf[i];
        int position = 0;
        for (int i = Noeud_Itf; i < longueur && ok; ++i)
            ok = COMPAR_MOT(DicMotCle[rec->NumMotCle[i]], MotLu, position, ':') == 0;
        if (!ok || position != longueurMot + 1) continue;
        NumMess_Itf = static_cast<uint8_t>(n);
        for (int i = 0; i < 3; ++i) Sauve_Noeud_Itf[i] = rec->NumMotCle[i];
        Noeud_Itf = static_cast<uint8_t>(longueur - 1);
        return 0;
    }
    return 49;
}

// ---- Dispatch ----

void TRAIT_MESSAGE_INTERF_ASCII() {
    Traitement_Itf_En_Cours = true;
    NumArg_Itf = 0;
    NumMess_Itf = 0;
    Valid_Term = 0;
    TerminLu = false;
    FinDonnees = false;
    PtEcrDerMess = 0;
    std::memset(DerMessRecu, 0, sizeof DerMessRecu);
    RESET_ARGUMENT();
    LIRE_CAR_INTERF();

    bool ignore = false;
    if (MOT_CLE() != 0) {
        if (Erreur_Itf == 0) Erreur_Itf = 1;
        // Locked by the password: nothing but *PASSW is even answered with an error.
        if (ValidPassw == 1 && ModeRemote.load() != 1) ignore = true;
    } else {
        const tMessage_Interf* rec = Liste_Message_Itf[NumMess_Itf];
        const int type = rec->TypeMess & 127;
        const bool autorise = CommandeAutorisee(rec);
        if (rec->NbArgument > 0) {
            char separ = 2;
            bool question = false;
            if (SeparMotCle != 2) {
                if (rec->PtArgument[0].Type == cArgChaine) {
                    LIRE_BLANC();
                    if (!FIN_COMMANDE_ITF() && CarLu_Itf == '?') {
                        separ = LIRE_MOT(',', ' ');
                        question = true;
                    }
                } else {
                    separ = LIRE_MOT(',', ' ');
                    question = std::strcmp(MotLu, "?") == 0;
                }
            } else {
                MotLu[0] = '\0';
            }
            if (!autorise) {
                ignore = true;
                Erreur_Itf = 0;
            } else if (Erreur_Itf != 0) {
                // a word too long already
            } else if (question) {
                Interrogation(rec);
            } else if (type == TYPE_QUERY_SEUL) {
                Erreur_Itf = 12;
            } else {
                GESTION_RECEPTION_ARGUMENTS(separ);
                if (Erreur_Itf == 0) JournalProcess(rec);
            }
        } else {
            const size_t l = std::strlen(MotLu);
            bool question = l > 0 && MotLu[l - 1] == '?';
            // An upload's block follows its header word: nothing after the word is read here.
            const bool envoi = NumMess_Itf == cMessSENDSETup || NumMess_Itf == cMessPRINT_Pict;
            if (!question && !envoi) question = MotSuivantEstQuestion();
            if (!autorise) {
                ignore = true;
                Erreur_Itf = 0;
            } else if (question) {
                Interrogation(rec);
            } else if (type == TYPE_QUERY_SEUL) {
                Erreur_Itf = 12;
            } else {
                if (rec->ProcRecep != nullptr) rec->ProcRecep();
                if (NumMess_Itf != 0) JournalProcess(rec);
            }
        }
    }
    // An upload that started keeps the read position at its block.
    if (!TraitMessage.load()) SAUTER_COMMANDE_ITF();
    if (ignore) Erreur_Itf = 0;

    if (BufRecepPlein.load() && NbMessageInterf.load() <= 1) {
        if (PLACE_LIBRE_RECEP() < LIBRE_MIN_RECEP) {
            if (Erreur_Itf == 0) Erreur_Itf = 7;
        } else {
            BufRecepPlein = false;
        }
    }

    if (ModeRemote.load() == 1 && Erreur_Itf != 0) {
        if (TEST_ERREUR_OPC()) {
            Erreur_Itf = 0;
        } else {
            Noeud_Itf = 0;
            DerMessRecu[PtEcrDerMess < 39 ? PtEcrDerMess : 39] = '\0';
            SET_SRQ_STD(Erreur_Itf == 13 ? 4 : 32);
            FENETRE_DEBUG(DerMessRecu);
        }
    }

    int64_t n = NbMessageInterf.load();
    while (n > 0 && !NbMessageInterf.compare_exchange_weak(n, n - 1)) {
    }
    if (Init_Arbre_Itf || FinDonnees) Noeud_Itf = 0;
    Init_Arbre_Itf = false;
    Traitement_Itf_En_Cours = false;
}

bool MESSAGE_REMOTE_DU() { return !TraitMessage.load() && NbMessageInterf.load() > 0 && !ATTENTE_PASSW(); }

void TRAIT_MESSAGE_INTERF() {
    static locale_t localeC = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const locale_t ancienne = uselocale(localeC);
    if (DemandeRazReception.load(std::memory_order_acquire)) RAZ_RECEPTION_ITF();
    TRAIT_MESSAGE_INTERF_BIN();
    DEPART_REMOTE_DIFFERE();
    if (MESSAGE_REMOTE_DU()) {
        if (!MessageVide) Erreur_Itf_Preced = Erreur_Itf;
        Erreur_Itf = 0;
        MessageVide = 0;
        TRAIT_MESSAGE_INTERF_ASCII();
        // A message was handled: the main loop does not sleep at the end of this pass.
        TRAVAIL_FAIT();
    }
    uselocale(ancienne);
}
