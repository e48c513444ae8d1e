// Remote reply formatter (main loop): assembles the reply of a query from one record or from the
// records a handler names, writes headers in upper-case long form and the arguments by type,
// queues the text for the TCP/IP thread and raises MAV. The reply buffer is written under
// verrouEmission; the TCP/IP thread takes and empties it under the same lock.
#include <cstdio>
#include <cstring>

#include "remote/reveil_tcpip.h"
#include "remote/table_itf.h"
#include "remote/var_itf.h"

char NbMessReponse = 0;
char CptMessReponse = 0;
char NumMessReponse[16] = {};
char LongChaineArg = 3;
char MessRenvoyer[1024] = {};

namespace {

int LongueurChemin(const tMessage_Interf* rec) {
    int n = 0;
    while (n < 3 && rec->NumMotCle[n] != 0) ++n;
    return n;
}

void EcrireTexte(const char* texte) {
    for (const char* p = texte; *p != '\0'; ++p) ECRIRE_CAR_INTERF(*p);
}

// Header of one reply record. Leading keywords equal to the previous record's parent path are
// left out (then the first keyword written has no ':'); '*' records write only the blank before
// their arguments; records without a path write nothing.
void EcrireEntete(const tMessage_Interf* rec, const tMessage_Interf* precedent) {
    const int longueur = LongueurChemin(rec);
    if (longueur == 0) return;
    const char* premier = DicMotCle[rec->NumMotCle[0]];
    if (premier != nullptr && premier[0] == '*') {
        if (rec->NbArgument > 0) ECRIRE_CAR_INTERF(' ');
        return;
    }
    int saut = 0;
    if (precedent != nullptr) {
        const int parent = LongueurChemin(precedent) - 1;
        if (parent > 0 && longueur > parent &&
            std::memcmp(rec->NumMotCle, precedent->NumMotCle, static_cast<size_t>(parent)) == 0)
            saut = parent;
    }
    for (int i = saut; i < longueur; ++i) {
        if (i > saut || saut == 0) ECRIRE_CAR_INTERF(':');
        ECRIRE_MOT(DicMotCle[rec->NumMotCle[i]], 1);
    }
    if (rec->NbArgument > 0) ECRIRE_CAR_INTERF(' ');
}

}  // namespace

void ECRIRE_CAR_INTERF(char c) {
    // One byte stays free for the line feed the transport may add.
    if (pEcrBufEmis >= TAILLE_BUF_EMIS - 2) {
        BufEmisPlein = true;
        return;
    }
    BufEmisInterf[pEcrBufEmis++] = c;
    if (pEcrBufEmis >= TAILLE_BUF_EMIS - 2) BufEmisPlein = true;
}

void ECRIRE_MOT(const char* text, char upper) {
    if (text == nullptr) return;
    for (const char* p = text; *p != '\0'; ++p) {
        char c = *p;
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        ECRIRE_CAR_INTERF(c);
    }
}

void EMISSION_ARGUMENT(uint8_t record) {
    const tMessage_Interf* rec = Liste_Message_Itf[record];
    LongChaineArg = 3;
    if (rec->ProcEmis != nullptr) rec->ProcEmis();
    const uint8_t format = static_cast<uint8_t>(LongChaineArg);
    const int largeur = format & 127;
    char texte[80];
    for (int n = 0; n < rec->NbArgument; ++n) {
        NumArg_Itf = static_cast<uint8_t>(n);
        if (n > 0) ECRIRE_CAR_INTERF(',');
        const tArgumentInterf& a = rec->PtArgument[n];
        switch (a.Type) {
            case cArgEntier:
                if (largeur > 0) {
                    snprintf(texte, sizeof texte, "%*d", largeur, Argument_Itf[n]);
                    EcrireTexte(texte);
                }
                break;
            case cArgReel: {
                const double v = n < 4 ? ArgumentReel_Itf[n] : 0.0;
                if (format & 128)
                    snprintf(texte, sizeof texte, "%*.0f", largeur, v);
                else
                    snprintf(texte, sizeof texte, "%+.3E", v);
                EcrireTexte(texte);
                break;
            }
            case cArgEnum: {
                const char* const* liste = static_cast<const char* const*>(a.Pt);
                const int k = Argument_Itf[n];
                int nb = 0;
                while (liste != nullptr && liste[nb] != nullptr) ++nb;
                if (k >= 0 && k < nb) ECRIRE_MOT(liste[k], 0);
                break;
            }
            case cArgChaine:
                ECRIRE_CAR_INTERF('\'');
                BufferNom[sizeof BufferNom - 1] = '\0';
                EcrireTexte(BufferNom);
                ECRIRE_CAR_INTERF('\'');
                break;
            case cArgMesure:
                break;
        }
    }
}

void GESTION_EMISSION_ITF() { EMISSION_REPONSE(Liste_Message_Itf[NumMess_Itf]); }

void EMISSION_REPONSE(const tMessage_Interf* rec) {
    std::lock_guard<std::mutex> verrou(verrouEmission);
    CptMessReponse = 0;
    char liste[16];
    int nb = 1;
    liste[0] = static_cast<char>(NumMess_Itf);
    if (rec->TypeMess >= TYPE_REPONSE_ASSEMBLEE) {
        NbMessReponse = 0;
        if (rec->ProcEmis != nullptr) rec->ProcEmis();
        nb = NbMessReponse;
        if (nb < 0) nb = 0;
        if (nb > 16) nb = 16;
        std::memcpy(liste, NumMessReponse, static_cast<size_t>(nb));
    }
    const tMessage_Interf* precedent = nullptr;
    for (int k = 0; k < nb; ++k) {
        const uint8_t numero = static_cast<uint8_t>(liste[k]);
        if (numero >= NB_MESSAGE_ITF || Liste_Message_Itf[numero] == nullptr) continue;
        const tMessage_Interf* partie = Liste_Message_Itf[numero];
        if (CptMessReponse > 0) ECRIRE_CAR_INTERF(';');
        EcrireEntete(partie, precedent);
        EMISSION_ARGUMENT(numero);
        precedent = partie;
        ++CptMessReponse;
    }
    if (!TabRecupBin.load()) ECRIRE_CAR_INTERF('\n');
    Emission_Bloquee = 0;
    SET_SRQ_STB(16);
    UnMessageEstLa.store(1, std::memory_order_release);
    REVEIL_TCPIP();
}
