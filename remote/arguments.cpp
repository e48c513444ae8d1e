// Reading, conversion and range checks of the arguments of a remote setting (main loop):
// integers and reals in the "C" locale, keywords of a list by the short/long rule, quoted
// strings. Conversion stops at the first error; the record's handler runs only when every
// argument was accepted, so an error never changes a setting.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "remote/arguments.h"
#include "remote/table_itf.h"
#include "remote/var_itf.h"

namespace {

// Stop code of the word read for the current argument (LIRE_MOT's result).
char FinArgument = 2;

void Erreur(char n) {
    if (Erreur_Itf == 0) Erreur_Itf = n;
}

// Checks what follows an argument: ',' before another argument (else error 5), nothing but
// blanks after the last one (else error 6).
void TestSeparateur(bool dernier, char fin) {
    if (dernier) {
        if (fin != 2) Erreur(6);
    } else if (fin != 0) {
        Erreur(5);
    }
}

// What follows a quoted string: the same rule over the characters after the closing quote.
void TestSeparateurChaine(bool dernier) {
    LIRE_BLANC();
    if (FIN_COMMANDE_ITF()) {
        if (!dernier) Erreur(5);
        return;
    }
    if (!dernier && CarLu_Itf == ',') {
        INC_PT_LEC_RECEP();
        return;
    }
    Erreur(dernier ? 6 : 5);
}

// A decimal integer, sign allowed: a word with no digit or with anything after its digits
// ("abc", "5xyz", "1.5V") is refused as out of limits, so that a typing error never becomes 0
// or its leading digits.
void ConvertirEntier(int n, const tArgumentInterf& a) {
    errno = 0;
    char* fin = nullptr;
    const long v = std::strtol(MotLu, &fin, 10);
    if (fin == MotLu || *fin != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) {
        Erreur(10);
        return;
    }
    if (a.Pt != nullptr) {
        const int* butee = static_cast<const int*>(a.Pt);
        if (v < butee[0] || v > butee[1]) {
            Erreur(10);
            return;
        }
    }
    Argument_Itf[n] = static_cast<int>(v);
}

void ConvertirReel(int n, const tArgumentInterf& a) {
    const double d = std::strtod(MotLu, nullptr);
    if (!std::isfinite(d) || std::fabs(d) > 3.4028234663852886e38) {
        Erreur(10);
        return;
    }
    const float f = static_cast<float>(d);
    if (a.Pt != nullptr) {
        const float* butee = static_cast<const float*>(a.Pt);
        if (f < butee[0] || f > butee[1]) {
            Erreur(10);
            return;
        }
    }
    if (n < 4) ArgumentReel_Itf[n] = f;
}

void ConvertirEnum(int n, const tArgumentInterf& a) {
    const char* const* liste = static_cast<const char* const*>(a.Pt);
    for (int k = 0; liste != nullptr && liste[k] != nullptr; ++k) {
        if (COMPAR_MOTLU(liste[k]) == 0) {
            Argument_Itf[n] = k;
            return;
        }
    }
    Erreur(2);
}

}  // namespace

void RESET_ARGUMENT() {
    std::memset(Argument_Itf, 0, sizeof Argument_Itf);
    std::memset(ArgumentReel_Itf, 0, sizeof ArgumentReel_Itf);
}

void LIRE_CHAINE_ITF() {
    LIRE_BLANC();
    if (FIN_COMMANDE_ITF() || (CarLu_Itf != '"' && CarLu_Itf != '\'')) {
        Erreur(8);
        return;
    }
    const char guillemet = CarLu_Itf;
    INC_PT_LEC_RECEP();
    int n = 0;
    while (!FIN_COMMANDE_ITF() && CarLu_Itf != guillemet) {
        if (n == LONG_MAX_MOT - 1) {
            BufferNom[n] = '\0';
            Erreur(7);
            return;
        }
        BufferNom[n++] = CarLu_Itf;
        INC_PT_LEC_RECEP();
    }
    BufferNom[n] = '\0';
    if (FIN_COMMANDE_ITF()) {
        Erreur(8);
        return;
    }
    INC_PT_LEC_RECEP();
}

// Reads the word of argument NumArg_Itf (non-string arguments).
void LIRE_ARGUMENT() { FinArgument = LIRE_MOT(',', ' '); }

void GESTION_RECEPTION_ITF() {
    const tMessage_Interf* rec = Liste_Message_Itf[NumMess_Itf];
    const int nb = rec->NbArgument;
    for (int n = 0; n < nb && Erreur_Itf == 0; ++n) {
        NumArg_Itf = static_cast<uint8_t>(n);
        const tArgumentInterf& a = rec->PtArgument[n];
        const bool dernier = n == nb - 1;
        if (a.Type == cArgMesure) continue;
        if (a.Type == cArgChaine) {
            LIRE_CHAINE_ITF();
            if (Erreur_Itf != 0) break;
            if (a.Pt != nullptr && static_cast<int>(std::strlen(BufferNom)) > static_cast<const int*>(a.Pt)[1]) {
                Erreur(11);
                break;
            }
            TestSeparateurChaine(dernier);
            continue;
        }
        if (n > 0) LIRE_ARGUMENT();
        if (Erreur_Itf != 0) break;
        if (MotLu[0] == '\0') {
            Erreur(4);
            break;
        }
        TestSeparateur(dernier, FinArgument);
        if (Erreur_Itf != 0) break;
        SeparVirg = FinArgument == 0;
        switch (a.Type) {
            case cArgEntier: ConvertirEntier(n, a); break;
            case cArgReel: ConvertirReel(n, a); break;
            case cArgEnum: ConvertirEnum(n, a); break;
            default: break;
        }
    }
    if (Erreur_Itf == 0 && rec->ProcRecep != nullptr) rec->ProcRecep();
}

void GESTION_RECEPTION_ARGUMENTS(char separ) {
    FinArgument = separ;
    GESTION_RECEPTION_ITF();
}
