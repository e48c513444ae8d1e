// Fuzz of the remote interface: a fixed-seed generator of inputs (random bytes, token sequences
// of the dictionary, keywords of the argument lists and channels, numbers of every shape, quotes
// and separators, CR, LF, NUL, long words, and mutations of valid commands) fed, each followed by
// one LF, through the transport's copy-and-count function and parsed with the real table and
// handlers in a sandbox root, on a private Xvfb, until no message is left. The recorder's state
// (set-up, page, modes) carries from one input to the next.
// One input in 40 is a binary upload: a set-up or picture header in any framing, then a block
// with a random, valid, blank-led or huge length field, right or wrong sum and random bytes,
// often cut short, delivered in one to five reads with main-loop passes between them.
// Sequences: first every ordered pair of the state commands (acquisition mode, page, screen kind,
// screen run and layout, paper display mode), then, one input in four, two or three valid commands
// of the table, sometimes with a line of more than 5000 bytes holding NUL bytes among them, each
// ended by a marker query ("*ESE k" then "*ESE?"), delivered in one to six reads cut anywhere;
// the marker's reply is the last one, made by the last pass (no reply late or missing).
// Checks after each input: it ends within (terminators + 2) passes with the ring empty (an
// upload still waiting is ended by its time-out), the error number is a known one, the node
// depth at most 2, the reply inside its buffer, and the set-up image still valid; after an
// upload an ASCII query is answered again. One input in 30 enters local mode (*LOC in a batch, or
// the "Local" key after it), then the client sends *REM and a marker query in a read of their own
// through the transport's read (a socket pair): the marker's reply must come. Sanitizer reports
// and crashes end the run.
// Environment: VKR_FUZZ_SEED (default 7395), VKR_FUZZ_COUNT (random inputs after the pairs,
// default 30000, about two CPU minutes; long runs set more), VKR_FUZZ_WORKERS (processes
// sharing the inputs, default the processors, 2 to 8; the inputs do not depend on it).
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "acquisition/board_slots.h"
#include "acquisition/board_tables.h"
#include "acquisition/inputs.h"
#include "acquisition/vareepr.h"
#include "app/coherence.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/clock.h"
#include "platform/root.h"
#include "app/ticks.h"
#include "remote/blocs.h"
#include "remote/table_itf.h"
#include "remote/tcpip_log.h"
#include "remote/var_itf.h"
#include "support/assets.h"
#include "support/xdisplay.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/zones.h"

namespace {

std::mt19937_64 Alea;

size_t Tirage(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Alea() % n); }

std::vector<std::string> MotsDico;
std::vector<std::string> MotsListes;
std::vector<std::string> Valides;
const char* const Nombres[] = {"0", "1", "-1", "42", "255", "256", "65535", "65536", "99999", "2147483647",
                               "2147483648", "-2147483649", "99999999999999999999999", "-5", "1.5", "-0.0",
                               "nan", "NAN", "-nan", "inf", "-inf", "infinity", "1e999", "-1e999", "1e-999",
                               "0x1F", "0x", "1e", "+", "-", ".", "3.4e38", "3.5e38", "12.5", "1e+06"};
const std::string Separateurs[] = {" ", ":", ",", ";", "", "\r", "  ", "?", " ?", "'", "\"", "\n", std::string(1, '\0')};

std::string Nombre() { return Nombres[Tirage(sizeof Nombres / sizeof Nombres[0])]; }

// Header of a record in long or short form, any case.
std::string Entete(const tMessage_Interf* rec) {
    std::string h;
    for (int i = 0; i < 3 && rec->NumMotCle[i] != 0; ++i) {
        if (i > 0) h += ':';
        std::string mot = DicMotCle[rec->NumMotCle[i]];
        if (Tirage(2) == 0) {
            std::string court;
            for (char c : mot)
                if (!std::islower(static_cast<unsigned char>(c))) court += c;
            if (!court.empty()) mot = court;
        }
        if (Tirage(4) == 0)
            for (char& c : mot) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        h += mot;
    }
    return h;
}

std::string Argument(const tArgumentInterf& a) {
    switch (a.Type) {
        case cArgEntier: {
            if (a.Pt != nullptr && Tirage(3) != 0) {
                const int* b = static_cast<const int*>(a.Pt);
                const long lo = b[0], hi = b[1];
                return std::to_string(lo + static_cast<long>(Tirage(static_cast<size_t>(hi - lo + 1))));
            }
            return Nombre();
        }
        case cArgReel: return Tirage(2) ? Nombre() : std::to_string(static_cast<int>(Tirage(2000)) - 1000) + ".25";
        case cArgEnum: {
            const char* const* liste = static_cast<const char* const*>(a.Pt);
            int n = 0;
            while (liste != nullptr && liste[n] != nullptr) ++n;
            if (n > 0 && liste[0] != MessRenvoyer) return liste[Tirage(static_cast<size_t>(n))];
            return MotsListes[Tirage(MotsListes.size())];
        }
        case cArgChaine: {
            const char q = Tirage(2) ? '\'' : '"';
            return std::string(1, q) + std::string(Tirage(30), static_cast<char>('a' + Tirage(26))) + q;
        }
        default: return "";
    }
}

std::string CommandeValide() {
    const tMessage_Interf* rec = Liste_Message_Itf[1 + Tirage(NB_MESSAGE_ITF - 1)];
    if (rec->NumMotCle[0] == 0) return "ERR ?";
    std::string c = Entete(rec);
    if (Tirage(4) == 0) return c + (rec->NbArgument > 0 ? " ?" : "?");
    for (int i = 0; i < rec->NbArgument; ++i) c += (i == 0 ? " " : ",") + Argument(rec->PtArgument[i]);
    return c;
}

std::string Jeton() {
    switch (Tirage(8)) {
        case 0:
        case 1: return MotsDico[Tirage(MotsDico.size())];
        case 2: return MotsListes[Tirage(MotsListes.size())];
        case 3: return MotCleVoie[Tirage(NB_MOT_VOIE)];
        case 4: return Nombre();
        case 5: return std::string(120, static_cast<char>('A' + Tirage(26)));
        case 6: return Tirage(2) ? "'" : "\"";
        default: return std::string(1, static_cast<char>(Alea() & 0xFF));
    }
}

std::string Mutation(std::string s) {
    const size_t n = 1 + Tirage(4);
    for (size_t k = 0; k < n; ++k) {
        const size_t p = Tirage(s.size() + 1);
        switch (Tirage(6)) {
            case 0: if (!s.empty() && p < s.size()) s[p] = static_cast<char>(Alea() & 0xFF); break;
            case 1: s.insert(p, Separateurs[Tirage(sizeof Separateurs / sizeof Separateurs[0])]); break;
            case 2: if (p < s.size()) s.erase(p, 1 + Tirage(5)); break;
            case 3: s.insert(p, Jeton()); break;
            case 4: s = s.substr(0, p); break;
            default: s += ";" + CommandeValide(); break;
        }
    }
    return s;
}

// Reads an upload input is delivered in (1 for every other input).
int MorceauxEntree = 1;
bool EntreeEnvoi = false;

void Ajouter4(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string Envoi() {
    const bool image = Tirage(2) == 0;
    std::string h = image ? (Tirage(2) ? "PRINT_PICT" : "print_p") : (Tirage(2) ? "SENDSETUP" : "sendset");
    static const char* const separ[] = {"\n", ";", " ", "  ", "   ", "    ", "", "\r\n"};
    h += separ[Tirage(sizeof separ / sizeof separ[0])];
    uint32_t l;
    switch (Tirage(8)) {
        case 0: l = image ? static_cast<uint32_t>(7 + Tirage(27000)) : static_cast<uint32_t>(cLongBlocSetup); break;
        case 1: l = static_cast<uint32_t>(0x20 + 256 * Tirage(100)); break;   // first byte a blank
        case 2: l = static_cast<uint32_t>(Alea()); break;
        case 3: l = 0xFFFFFFFFu; break;
        case 4: l = static_cast<uint32_t>(Tirage(8)); break;
        case 5: l = 300000; break;
        case 6: l = image ? 27007 : 74600; break;
        default: l = static_cast<uint32_t>(Tirage(1200)); break;
    }
    size_t n = l > 6 ? l - 6 : 0;
    if (n > 80000) n = Tirage(2000);
    if (Tirage(3) == 0) n = Tirage(n + 1);   // cut short
    std::string donnees(n, '\0');
    if (!image && n == 74600 && Tirage(2) == 0) {
        std::memcpy(&donnees[0], &Config, sizeof Config);   // the recorder's own image
    } else {
        for (char& c : donnees) c = static_cast<char>(Alea() & 0xFF);
    }
    uint32_t somme = 0;
    for (unsigned char c : donnees) somme += c;
    if (Tirage(3) == 0) somme = static_cast<uint32_t>(Alea());
    std::string b;
    Ajouter4(b, l);
    b += static_cast<char>(somme & 0xFF);
    b += static_cast<char>((somme >> 8) & 0xFF);
    MorceauxEntree = 1 + static_cast<int>(Tirage(5));
    EntreeEnvoi = true;
    return h + b + donnees;
}

// ---- Sequences of valid commands ----

// The commands that change what the recorder shows or how it acquires: every ordered pair of
// them is run.
const char* const CommandesEtat[] = {
    "MODE DIRECT", "MODE MEMORY", "MODE GONOGO", "MODE FILE", "MODE POWER", "MODE TCPTEST", "MODE NOTEST",
    "PAGE SETUP", "PAGE CHAN", "PAGE TRIGGER", "PAGE CHART", "PAGE SCOPE", "PAGE REPLAY",
    "SCREEN FT", "SCREEN XY", "SCREEN TEXTE", "SCREEN:RUN OFF", "SCREEN:RUN ON",
    "SCREEN:FT HOR,BOUNOFF,FULLOFF", "SCREEN:FT VER,BOUNON,FULLON", "PAPMODE FT", "PAPMODE TEXTE", "PAPMODE XY"};
constexpr long NB_ETATS = sizeof CommandesEtat / sizeof CommandesEtat[0];

// A sequence input: its marker (the *ESE value its last query must answer, -1 for the other
// inputs) and the places where its reads end.
int MarqueurEntree = -1;
std::vector<size_t> CoupuresEntree;

std::string Marqueur(int k) {
    MarqueurEntree = k;
    return "*ESE " + std::to_string(k) + "\n*ESE?";
}

// A valid command that keeps the connection as it is: no upload (its block would swallow what
// follows) and no *LOC (remote mode and replies end).
std::string CommandeSequence() {
    if (Tirage(3) == 0) return CommandesEtat[Tirage(NB_ETATS)];
    for (;;) {
        const std::string c = CommandeValide();
        std::string tete;
        for (char ch : c) {
            if (ch == ' ' || ch == '?') break;
            tete += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        if (tete.rfind("SENDSET", 0) == 0 || tete.rfind("PRINT_P", 0) == 0 || tete == "*LOC") continue;
        return c;
    }
}

// A line of more than 5000 bytes holding NUL bytes and no message end (a malformed message).
std::string LigneLongue() {
    std::string s(5001 + Tirage(3000), '\0');
    for (char& c : s) {
        c = static_cast<char>(Alea() & 0xFF);
        if (c == '\n' || c == ';' || c == '\r') c = '\0';
    }
    s[0] = 'Z';
    return s;
}

std::string Sequence() {
    std::string s;
    const size_t n = 2 + Tirage(2);
    for (size_t i = 0; i < n; ++i) {
        if (Tirage(6) == 0) s += LigneLongue() + "\n";
        s += CommandeSequence() + "\n";
    }
    s += Marqueur(static_cast<int>(Tirage(256)));
    CoupuresEntree.clear();
    const size_t reads = Tirage(6);
    for (size_t i = 0; i < reads; ++i) CoupuresEntree.push_back(1 + Tirage(s.size()));
    std::sort(CoupuresEntree.begin(), CoupuresEntree.end());
    return s;
}

std::string Entree() {
    MorceauxEntree = 1;
    EntreeEnvoi = false;
    MarqueurEntree = -1;
    CoupuresEntree.clear();
    if (Tirage(40) == 0) return Envoi();
    if (Tirage(4) == 0) return Sequence();
    switch (Tirage(6)) {
        case 0: {
            std::string s(Tirage(200), '\0');
            for (char& c : s) c = static_cast<char>(Alea() & 0xFF);
            return s;
        }
        case 1: {
            std::string s;
            const size_t n = 1 + Tirage(12);
            for (size_t i = 0; i < n; ++i)
                s += Jeton() + Separateurs[Tirage(sizeof Separateurs / sizeof Separateurs[0])];
            return s;
        }
        case 2: return CommandeValide();
        case 3: return CommandeValide() + ";" + CommandeValide();
        default: return Mutation(CommandeValide());
    }
}

void Preparer() {
    for (int k = 2; k < NB_MOT_CLE; ++k) MotsDico.push_back(DicMotCle[k]);
    for (int n = 0; n < NB_MESSAGE_ITF; ++n) {
        const tMessage_Interf* rec = Liste_Message_Itf[n];
        for (int i = 0; i < rec->NbArgument; ++i) {
            if (rec->PtArgument[i].Type != cArgEnum) continue;
            const char* const* liste = static_cast<const char* const*>(rec->PtArgument[i].Pt);
            if (liste == MotCleVoie || liste[0] == MessRenvoyer) continue;
            for (int k = 0; liste[k] != nullptr; ++k) MotsListes.push_back(liste[k]);
        }
    }
}

// The remote state of a connection in remote mode, kept between inputs except what an input
// may leave in an impossible state for the next one.
void EtatConnexion() {
    ModeRemote = 1;
    ValidPassw = 0;
    TraitMessage = 0;
}

// One main-loop pass of the remote entry. The wait after a failed password attempt holds the
// input: the manual clock is moved past it first, as the time a real client waits.
void AttentePasswPassee() {
    const int64_t reste = FinAttentePassw.load() - MonoMicros();
    if (reste > 0) AdvanceManualClock(reste);
}

void PasseBoucle() {
    AttentePasswPassee();
    TRAIT_MESSAGE_INTERF();
}

// Runs the main-loop entry while messages wait (and a few passes while an upload waits for
// bytes); false when it took more passes than allowed.
bool Traiter(int& passes, int limite) {
    int attente = 0;
    for (;;) {
        const bool envoi = TypeRecevoir != 0;
        if (!envoi && NbMessageInterf.load() <= 0) return true;
        if (envoi && ++attente > 2) return true;
        if (passes >= limite) return false;
        PasseBoucle();
        ++passes;
    }
}

void Montrer(const std::string& entree, long numero, const std::string& defaut) {
    fprintf(stderr, "input %ld: %s; bytes:", numero, defaut.c_str());
    const size_t montre = entree.size() < 64 ? entree.size() : 64;
    for (size_t i = 0; i < montre; ++i) fprintf(stderr, " %02x", static_cast<unsigned char>(entree[i]));
    fprintf(stderr, entree.size() > montre ? " ... (%zu bytes)\n" : "\n", entree.size());
}

// A sequence: delivered in its reads, each followed by the passes it makes due; every reply is
// taken after the pass that made it.
int PasseSequence(const std::string& entree, long numero, const std::vector<size_t>& coupures, int marqueur) {
    EtatConnexion();
    static char tampon[TAILLE_BUF_EMIS + 1];
    PREND_EMISSION_TCPIP(tampon, sizeof tampon);
    const std::string ligne = entree + "\n";
    int64_t terminateurs = 0;
    for (char c : ligne) terminateurs += (c == '\n' || c == ';' || c == '\r');
    const int limite = static_cast<int>(terminateurs) + 2;
    std::string defaut;
    std::string derniere;
    int passes = 0, passeDerniere = -1;
    size_t fait = 0;
    for (size_t k = 0; k <= coupures.size() && defaut.empty(); ++k) {
        const size_t fin = k < coupures.size() ? std::min(coupures[k], ligne.size()) : ligne.size();
        while (fait < fin) {
            const int pris = COPIE_RECEPTION_TCPIP(ligne.data() + fait, static_cast<int>(fin - fait));
            if (pris <= 0) break;
            fait += static_cast<size_t>(pris);
        }
        while (NbMessageInterf.load() > 0 && TypeRecevoir == 0 && defaut.empty()) {
            if (++passes > limite) defaut = "messages left after the passes";
            PasseBoucle();
            const int n = PREND_EMISSION_TCPIP(tampon, sizeof tampon);
            FIN_EMISSION_TCPIP();
            if (n > 0) {
                derniere.assign(tampon, static_cast<size_t>(n));
                passeDerniere = passes;
            }
        }
    }
    char attendu[16];
    snprintf(attendu, sizeof attendu, "%4d\n", marqueur);
    if (!defaut.empty()) {
    } else if (TypeRecevoir != 0 || TraitMessage.load() != 0) {
        defaut = "an upload started inside a sequence";
    } else if (NbMessageInterf.load() != 0 || PLACE_LIBRE_RECEP() != TAILLE_BUF_RECEP - 1) {
        defaut = "messages left after the sequence";
    } else if (ModeRemote.load() == 1 && (derniere != attendu || passeDerniere != passes)) {
        defaut = "the marker query got \"" + derniere.substr(0, 40) + "\" (pass " + std::to_string(passeDerniere) +
                 " of " + std::to_string(passes) + "), not its own reply";
    } else if (Config.TypeCnf != 33) {
        defaut = "set-up image no longer valid";
    }
    TabRecupBin = 0;
    if (!defaut.empty()) {
        Montrer(entree, numero, defaut);
        // The ring is emptied as a new connection would find it, so the run goes on.
        DemandeRazReception = 1;
        PasseBoucle();
        return 1;
    }
    return 0;
}

int Passe(const std::string& entree, long numero, int morceaux, bool envoi) {
    EtatConnexion();
    const std::string ligne = entree + "\n";
    int64_t terminateurs = 0;
    for (char c : ligne) terminateurs += (c == '\n' || c == ';' || c == '\r');   // message ends
    const int limite = static_cast<int>(terminateurs) + 2 + (envoi ? 3 * morceaux + 2 : 0);
    const size_t pas = ligne.size() / static_cast<size_t>(morceaux) + 1;
    size_t fait = 0;
    int passes = 0;
    bool dansLaLimite = true;
    while (fait < ligne.size() && dansLaLimite) {
        const size_t n = std::min(pas, ligne.size() - fait);
        const int pris = COPIE_RECEPTION_TCPIP(ligne.data() + fait, static_cast<int>(n));
        fait += static_cast<size_t>(pris);
        dansLaLimite = Traiter(passes, limite);
        if (pris == 0 && TypeRecevoir == 0 && NbMessageInterf.load() == 0) break;
        if (pris == 0 && TypeRecevoir != 0) {
            // The ring is full of an upload that cannot complete: its time-out ends it.
            AttenteTCPIP = 0;
            PasseBoucle();
            ++passes;
        }
    }
    // An upload still waiting for bytes ends with its time-out.
    if (TypeRecevoir != 0) {
        AttenteTCPIP = 0;
        PasseBoucle();
        ++passes;
        dansLaLimite = dansLaLimite && Traiter(passes, limite + 2);
    }
    const char e = Erreur_Itf;
    std::string defaut;
    if (!dansLaLimite || NbMessageInterf.load() != 0) defaut = "messages left after the passes";
    else if (TypeRecevoir != 0 || TraitMessage.load() != 0) defaut = "upload never ended";
    else if (!envoi && PLACE_LIBRE_RECEP() != TAILLE_BUF_RECEP - 1) defaut = "receive ring not empty";
    else if (!((e >= 0 && e <= 15) || e == 19)) defaut = "unknown error number " + std::to_string(e);
    else if (Noeud_Itf > 2) defaut = "node depth " + std::to_string(Noeud_Itf);
    else if (pEcrBufEmis < 0 || pEcrBufEmis > TAILLE_BUF_EMIS - 1) defaut = "reply outside its buffer";
    else if (Config.TypeCnf != 33) defaut = "set-up image no longer valid";
    static char tampon[TAILLE_BUF_EMIS + 1];
    if (defaut.empty() && envoi) {
        // An ASCII query is parsed and answered again. Bytes of a refused block that came after
        // its end may still wait in the ring: the client then connects again, which empties it.
        PREND_EMISSION_TCPIP(tampon, sizeof tampon);
        FIN_EMISSION_TCPIP();
        if (PLACE_LIBRE_RECEP() != TAILLE_BUF_RECEP - 1) {
            DemandeRazReception = 1;
            PasseBoucle();
        }
        ModeRemote = 1;
        const char question[] = "ERR ?\n";
        COPIE_RECEPTION_TCPIP(question, static_cast<int>(sizeof question - 1));
        int p = 0;
        Traiter(p, 1000000);
        const int n = PREND_EMISSION_TCPIP(tampon, sizeof tampon);
        const char* r = static_cast<const char*>(memmem(tampon, static_cast<size_t>(n > 0 ? n : 0), ":ERROR ", 7));
        if (r == nullptr) defaut = "no reply to a query after the upload";
        else if (TypeRecevoir != 0 || PLACE_LIBRE_RECEP() != TAILLE_BUF_RECEP - 1) defaut = "receive ring not empty";
    }
    if (!defaut.empty()) {
        Montrer(entree, numero, defaut);
        return 1;
    }
    // The transport takes the reply; a new client would find everything empty.
    PREND_EMISSION_TCPIP(tampon, sizeof tampon);
    FIN_EMISSION_TCPIP();
    TabRecupBin = 0;
    return 0;
}

// ---- Local mode and the way back ----

// The client's end of the connection the transport reads (the other end is connfd).
int ClientFd = -1;

std::string LireClient() {
    std::string recu;
    char tampon[4096];
    ssize_t n;
    while ((n = read(ClientFd, tampon, sizeof tampon)) > 0) recu.append(tampon, static_cast<size_t>(n));
    return recu;
}

// A batch of valid commands with *LOC among them, or followed by the "Local" key, parsed as the
// other inputs are; then *REM and a marker query sent by the client in a read of their own, taken
// by the transport's read: the marker's reply must come, and the recorder be in remote mode.
// Drawn for every input number (RetourDistant), run by the worker of its share.
bool ToucheLocal = false;
int MarqueurRetour = 0;

std::string RetourDistant() {
    ToucheLocal = Tirage(2) == 0;
    const size_t n = 1 + Tirage(3);
    const size_t placeLoc = Tirage(n + 1);
    std::string lot;
    for (size_t i = 0; i <= n; ++i) {
        if (!ToucheLocal && i == placeLoc) lot += "*LOC\n";
        if (i < n) lot += CommandeSequence() + "\n";
    }
    MarqueurRetour = static_cast<int>(Tirage(256));
    return lot;
}

int PasseRetourDistant(const std::string& lot, long numero) {
    EtatConnexion();
    static char tampon[TAILLE_BUF_EMIS + 1];
    PREND_EMISSION_TCPIP(tampon, sizeof tampon);
    FIN_EMISSION_TCPIP();
    LireClient();
    const bool touche = ToucheLocal;
    size_t fait = 0;
    int passes = 0;
    while (fait < lot.size() && passes < 1000) {
        const int pris = COPIE_RECEPTION_TCPIP(lot.data() + fait, static_cast<int>(lot.size() - fait));
        fait += static_cast<size_t>(pris > 0 ? pris : 0);
        while (NbMessageInterf.load() > 0 && TypeRecevoir == 0 && passes < 1000) {
            PasseBoucle();
            ++passes;
            PREND_EMISSION_TCPIP(tampon, sizeof tampon);
            FIN_EMISSION_TCPIP();
        }
    }
    if (touche) RECEP_LOC();
    const int marqueur = MarqueurRetour;
    const std::string retour = "*REM\n*ESE " + std::to_string(marqueur) + "\n*ESE?\n";
    std::string defaut;
    std::string recu;
    char attendu[16];
    snprintf(attendu, sizeof attendu, "%4d\n", marqueur);
    if (write(ClientFd, retour.data(), retour.size()) != static_cast<ssize_t>(retour.size())) defaut = "client write failed";
    for (int k = 0; k < 4 && defaut.empty(); ++k) {
        AttentePasswPassee();
        BOUCLE_TCPIP_PASSE();
        for (int p = 0; p < 8 && NbMessageInterf.load() > 0; ++p) PasseBoucle();
        BOUCLE_TCPIP_PASSE();
        recu += LireClient();
        if (recu.size() >= 5 && recu.compare(recu.size() - 5, 5, attendu) == 0) break;
    }
    if (!defaut.empty()) {
    } else if (recu.size() < 5 || recu.compare(recu.size() - 5, 5, attendu) != 0) {
        defaut = "*REM after local mode (" + std::string(touche ? "Local key" : "*LOC") + "): the marker got \"" +
                 recu.substr(0, 40) + "\"";
    } else if (ModeRemote.load() != 1) {
        defaut = "*REM did not give the control back";
    } else if (NbMessageInterf.load() != 0 || PLACE_LIBRE_RECEP() != TAILLE_BUF_RECEP - 1) {
        defaut = "messages left after *REM";
    }
    if (!defaut.empty()) {
        Montrer(lot + retour, numero, defaut);
        DemandeRazReception = 1;
        PasseBoucle();
        return 1;
    }
    return 0;
}

// One worker: its own sandbox root and Xvfb; it generates the whole input sequence (so that the
// inputs do not depend on the number of workers) and parses every input of its share.
int Ouvrier(unsigned long graine, long nombre, int k, int ouvriers) {
    Alea.seed(graine);
    const char* tmp = getenv("TMPDIR");
    std::string racine = std::string(tmp && *tmp ? tmp : "/tmp") + "/vkr-fuzz-XXXXXX";
    if (mkdtemp(&racine[0]) == nullptr) {
        perror(racine.c_str());
        return 2;
    }
    SetRootDir(racine);
    if (!PrepareRoot() || !CopyAssetsToRoot(racine)) return 2;
    ScopedXvfb xvfb;
    std::string err;
    if (!xvfb.Start(1280, 800, &err)) {
        fprintf(stderr, "Xvfb: %s\n", err.c_str());
        return 2;
    }
    setenv("DISPLAY", xvfb.Name().c_str(), 1);
    INIT_ECRAN();
    DEFINI_COULEUR();
    INIT_GLOBAL_UTF_8();
    Emulation = 1;
    LEC_PRESENCE();
    REINITIALISER_CONFIG();
    Preparer();
    // Handlers that wait (the adjustment runs wait minutes for their references) sleep on the
    // manual clock; upload time-outs are forced by the passes, not by time.
    InstallManualClock(1000000, 1700000000LL * 1000000);
    // The transport's connection: a socket pair, the client's end kept here.
    int paire[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, paire) != 0) return 2;
    fcntl(paire[0], F_SETFL, O_NONBLOCK);
    fcntl(paire[1], F_SETFL, O_NONBLOCK);
    connfd = paire[0];
    ClientFd = paire[1];
    Choixinterface = 2;

    int defauts = 0;
    // Every ordered pair of the state commands, then the random inputs.
    const long paires = NB_ETATS * NB_ETATS;
    for (long n = 0; n < paires && defauts < 20; ++n) {
        if (n % ouvriers != k) continue;
        const std::string e = std::string(CommandesEtat[n / NB_ETATS]) + "\n" + CommandesEtat[n % NB_ETATS] + "\n" +
                              Marqueur(static_cast<int>(n % 256));
        defauts += PasseSequence(e, n, {}, MarqueurEntree);
    }
    for (long n = 0; n < nombre && defauts < 20; ++n) {
        const bool retour = Tirage(30) == 0;
        const std::string e = retour ? RetourDistant() : Entree();
        if ((paires + n) % ouvriers != k) continue;
        if (retour) defauts += PasseRetourDistant(e, paires + n);
        else if (MarqueurEntree >= 0) defauts += PasseSequence(e, paires + n, CoupuresEntree, MarqueurEntree);
        else defauts += Passe(e, paires + n, MorceauxEntree, EntreeEnvoi);
    }
    FIN_ENVOIE_TCPIP();
    LIBERER_ECRAN();
    xvfb.Stop();
    const char* garder = getenv("VKR_KEEP_TEST_ROOT");
    if (garder == nullptr || std::string(garder) != "1") {
        std::error_code ec;
        std::filesystem::remove_all(racine, ec);
    }
    return defauts == 0 ? 0 : 1;
}

}  // namespace

int main() {
    const char* s = getenv("VKR_FUZZ_SEED");
    const char* c = getenv("VKR_FUZZ_COUNT");
    const char* w = getenv("VKR_FUZZ_WORKERS");
    const unsigned long graine = s && *s ? strtoul(s, nullptr, 10) : 7395;
    const long nombre = c && *c ? strtol(c, nullptr, 10) : 30000;
    long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    int ouvriers = w && *w ? atoi(w) : static_cast<int>(cpus < 2 ? 2 : (cpus > 8 ? 8 : cpus));
    if (ouvriers < 1) ouvriers = 1;
    std::vector<pid_t> enfants;
    for (int k = 0; k < ouvriers; ++k) {
        const pid_t pid = fork();
        if (pid == 0) _exit(Ouvrier(graine, nombre, k, ouvriers));
        if (pid < 0) {
            perror("fork");
            return 2;
        }
        enfants.push_back(pid);
    }
    int resultat = 0;
    for (pid_t pid : enfants) {
        int statut = 0;
        waitpid(pid, &statut, 0);
        if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0) {
            fprintf(stderr, "worker %d ended with status 0x%x\n", static_cast<int>(pid), statut);
            resultat = 1;
        }
    }
    printf("%ld pairs of state commands and %ld inputs, seed %lu, %d workers: %s\n", NB_ETATS * NB_ETATS, nombre, graine,
           ouvriers, resultat == 0 ? "no fault" : "FAULTS");
    return resultat;
}
