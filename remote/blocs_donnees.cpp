// Binary blocks of the remote interface, second half: the data a client downloads. The chart
// table as the screen drew it, the current block description, the acquisition memory in
// numbered blocks (the recording header, then the recorded rows as they lie in the memory ring),
// and the READMem text of one recorded channel. Main loop only; the replies are built under
// verrouEmission (the reply builder holds it while a handler runs).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "acquisition/acquis_memoire.h"
#include "acquisition/etat_partage.h"
#include "acquisition/inputs.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "core/varconfbase.h"
#include "display/memoire_fenetre.h"
#include "display/reticule.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "remote/blocs.h"
#include "remote/commandes.h"
#include "remote/var_itf.h"
#include "storage/entete.h"
#include "storage/services.h"
#include "ui/zones.h"

int NumeroDeBloc = 0;
int LongueurBlocAEnvoyer = 0;
int AncienBloc = -1;
int64_t PointeurRECTCPIP = 0, AncienPointeurRECTCPIP = 0;
int32_t CeQuonAEnvoyerAvant = 0;
int64_t LongueurTotaleTCPIP = 0;

namespace {

// Largest READMem text.
constexpr int cMaxTexteREADMem = 30000;

// The transfer in progress: its recording header, the first word of its rows in the memory
// ring and the words of its rows.
char EnteteTCPIP[cTailleMaxEntete];
int64_t DepartMotsTCPIP = 0;
int64_t NombreMotsTCPIP = 0;

void Erreur3() {
    if (Erreur_Itf == 0) Erreur_Itf = 3;
}

void Stock2(uint16_t v, char* dest) {
    dest[0] = static_cast<char>(v & 0xFF);
    dest[1] = static_cast<char>(v >> 8);
}

// Word k of the rows from their first word, wrapping at the end of the bank.
uint16_t MotMemoire(int64_t depart, int64_t k) {
    int64_t adresse = depart + k;
    const int64_t taille = Adr_Fin_Acquisition - Adr_Debut_Acquisition;
    if (taille > 0 && adresse >= Adr_Fin_Acquisition) adresse = Adr_Debut_Acquisition + (adresse - Adr_Debut_Acquisition) % taille;
    return LEC_MEM(adresse);
}

// Byte o of the transfer (header then rows, words little-endian) copied into dest, n bytes.
void CopierTransfert(int64_t o, char* dest, int n) {
    int fait = 0;
    while (fait < n && o + fait < CeQuonAEnvoyerAvant) {
        dest[fait] = EnteteTCPIP[o + fait];
        ++fait;
    }
    int64_t octet = o + fait - CeQuonAEnvoyerAvant;
    if (fait < n && (octet & 1) != 0) {
        dest[fait++] = static_cast<char>(MotMemoire(DepartMotsTCPIP, octet / 2) >> 8);
        ++octet;
    }
    for (; fait + 1 < n; fait += 2, octet += 2) Stock2(MotMemoire(DepartMotsTCPIP, octet / 2), dest + fait);
    if (fait < n) dest[fait] = static_cast<char>(MotMemoire(DepartMotsTCPIP, octet / 2) & 0xFF);
}

// Starts a transfer: every input re-applied, the window of the memory view positioned, the
// recording header built.
void DebutTransfert() {
    for (int c = 0; c < Entree_Maximum; ++c) MOD_TOTAL_ENTREE(static_cast<char>(c));
    DEBUT_DANS_MEMOIRE();
    const int64_t n = Nb_Voie_Enreg > 0 ? Nb_Voie_Enreg : 1;
    int32_t entete = CALCUL_ENTETE_TOTAL(EnteteTCPIP, 1, 0);
    if (entete < 0) entete = 0;
    if (entete > cTailleMaxEntete) entete = cTailleMaxEntete;
    CeQuonAEnvoyerAvant = entete;
    DepartMotsTCPIP = DepartTracer;
    NombreMotsTCPIP = NombreEchAcq > 0 ? NombreEchAcq * n : 0;
    LongueurTotaleTCPIP = CeQuonAEnvoyerAvant + 2 * NombreMotsTCPIP;
    PointeurRECTCPIP = 0;
    AncienPointeurRECTCPIP = 0;
}

bool AcquisitionOuTraceEnCours() {
    const tAcquisTrans a = static_cast<tAcquisTrans>(__atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED));
    return (a != cAcquisTransArret && a != cAcqTransTermine) ||
           __atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED) != cTracer_Arret;
}

}  // namespace

// ---- Chart table ----

void EMIS_READCyclique() { REPONSE_PAR(114); }

// Column word, the time per column as single-precision bits (low half first), then 1000 values
// of each channel on screen and of the logic word when logic is shown, oldest column first
// once the table has wrapped.
void EMIS_REP_READCyclique() {
    char* p = TabRecupTCP + cEnteteBloc;
    const bool deborde = DepassementCyclique.load() != 0;
    const uint16_t colonne = DernierCursX < cLongueurCyc ? DernierCursX : 0;
    Stock2(deborde ? 999 : colonne, p);
    const float temps = static_cast<float>(BDT_Curseur);
    uint32_t bits;
    std::memcpy(&bits, &temps, sizeof bits);
    Stock2(static_cast<uint16_t>(bits & 0xFFFF), p + 2);
    Stock2(static_cast<uint16_t>(bits >> 16), p + 4);
    int n = 6;
    for (int ch = 0; ch <= cMotLogiqueCyc; ++ch) {
        const bool montre = ch < cMotLogiqueCyc ? TST_B_ONOFF(OnOffGraOk, ch) : ValidVoieLog_LCD != 0;
        if (!montre) continue;
        for (int i = 0; i < cLongueurCyc; ++i) {
            const int ligne = deborde ? (colonne + i) % cLongueurCyc : i;
            Stock2(LIRE_MOT_CYC(TabCycTCPIP, ligne, ch), p + n);
            n += 2;
        }
    }
    ENVOIE_BINAIRE_TCPIP(p, n);
}

// ---- Current block ----

void EMIS_READCurren() { REPONSE_PAR(112); }

void EMIS_REP_READCurren() { ENVOIE_BINAIRE_TCPIP(reinterpret_cast<const char*>(&BlocCourant), 1876); }

// ---- Acquisition memory ----

// Block number and length; the length is taken in whole words and must hold at least the
// header of block 0 (0 stands for 1000).
void RECEP_DEFBLOC() {
    const int longueur = static_cast<int>(ArgumentReel_Itf[1]) & ~1;
    if (longueur != 0 && longueur < cEnteteBlocMem0) {
        Erreur3();
        return;
    }
    NumeroDeBloc = static_cast<int>(ArgumentReel_Itf[0]);
    LongueurBlocAEnvoyer = longueur;
}

void EMIS_READBloc() { REPONSE_PAR(116); }

void EMISRep_READBloc() { ENVOIE_BLOC_TCPIP(); }

void ENVOIE_BLOC_TCPIP() {
    RESET_TabRecup();
    int longueur = LongueurBlocAEnvoyer == 0 ? 1000 : LongueurBlocAEnvoyer;
    if (longueur > TAILLE_TAB_RECUP) longueur = TAILLE_TAB_RECUP;
    const int numero = NumeroDeBloc;
    if (numero == 0) {
        DebutTransfert();
    } else if (numero == AncienBloc) {
        PointeurRECTCPIP = AncienPointeurRECTCPIP;
    }
    AncienPointeurRECTCPIP = PointeurRECTCPIP;
    AncienBloc = numero;
    const int entete = numero == 0 ? cEnteteBlocMem0 : cEnteteBlocMem;
    int64_t reste = LongueurTotaleTCPIP - PointeurRECTCPIP;
    if (reste < 0) reste = 0;
    const int donnees = static_cast<int>(reste < longueur - entete ? reste : longueur - entete);
    if (numero == 0) StockLong4Byte(static_cast<uint32_t>(LongueurTotaleTCPIP), TabRecupTCP + 12);
    CopierTransfert(PointeurRECTCPIP, TabRecupTCP + entete, donnees);
    PointeurRECTCPIP += donnees;
    const int total = entete + donnees;
    StockLong4Byte(static_cast<uint32_t>(total), TabRecupTCP);
    StockLong4Byte(static_cast<uint32_t>(numero), TabRecupTCP + 4);
    // Sum of the signed 16-bit words after the first three header words (a last odd byte
    // counts as a word of its own).
    uint32_t somme = 0;
    for (int i = 12; i < total; i += 2) {
        const uint16_t bas = static_cast<uint8_t>(TabRecupTCP[i]);
        const uint16_t haut = i + 1 < total ? static_cast<uint8_t>(TabRecupTCP[i + 1]) : 0;
        somme += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(bas | haut << 8)));
    }
    StockLong4Byte(somme, TabRecupTCP + 8);
    // The number stays as DEFPAcq set it: the same query again resends this block (block 0:
    // restarts the transfer); the peer asks for the next one by its number.
    PointTabRecup = total;
    TabEnvoiePlusieursCoups = 0;
    TabRecupValid = 1;
    TabRecupBin.store(1, std::memory_order_release);
}

// ---- Values of one recorded channel as text ----

void EMIS_READMem() { REPONSE_PAR(133); }

// From sample DebutOUTMem, LongOUTMem values of the OUTMem channel, each followed by ','; the
// start advances by what was sent. Empty while an acquisition or a plot runs, or when the
// channel was not recorded.
void EMISRep_READMem() {
    const uint8_t ch = static_cast<uint8_t>(VoieOUTMem - 1);
    if (AcquisitionOuTraceEnCours() || Valid_Bloc != 1 || ch >= NB_VOIE_ANALOGIQUE ||
        LongOUTMem < 1.0f)
        return;
    const tOn_Off_7381_1& rec = BlocCourant.OnOffREC;
    if (!TST_B_ONOFF(rec, ch)) return;
    int place = 0;
    for (int c = 0; c < ch; ++c)
        if (TST_B_ONOFF(rec, c)) ++place;
    const int64_t n = Nb_Voie_Enreg > 0 ? Nb_Voie_Enreg : 1;
    LIMITES_ENREGISTREMENT();
    const int64_t lignes = BlocCourant.Tour_Complet == 1 ? (Adr_Fin_Acquisition - Adr_Debut_Acquisition) / n
                                                         : (FinAcquisition - DepartAcquisition) / n;
    int64_t s = static_cast<int64_t>(DebutOUTMem);
    const int64_t fin = s + static_cast<int64_t>(LongOUTMem);
    int ecrits = 0;
    char texte[cLongTexteValeur + 16];
    while (s < fin && s < lignes && ecrits < cMaxTexteREADMem - 32) {
        const uint16_t code = MotMemoire(DepartAcquisition, s * n + place);
        if (UniteOUTMem == 0) {
            char valeur[cLongTexteValeur + 8] = {};
            MESSAGE_MEMOIRE(static_cast<char>(ch), code, valeur);
            int k = 0;
            for (const char* q = valeur; *q != '\0'; ++q)
                if (*q != ' ') texte[k++] = *q;
            texte[k] = '\0';
        } else {
            snprintf(texte, sizeof texte, "%5ld", std::lround(code * 10000.0 / 65535.0));
        }
        for (const char* q = texte; *q != '\0'; ++q, ++ecrits) ECRIRE_CAR_INTERF(*q);
        ECRIRE_CAR_INTERF(',');
        ++ecrits;
        ++s;
    }
    DebutOUTMem = static_cast<float>(s);
}
