// Signal table of a loaded CAN database: loading (one row per signal, messages and signals in
// file order), the filtered list, and the assignment of rows to decoded channels, which writes
// the decoded channel of the CAN/LIN configuration and scales the matching instrument channel
// (physical = raw x factor + offset, the span from the signal's [min|max]). Main thread only.
#include "buses/candb.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "acquisition/board_tables.h"
#include "buses/dbc.h"
#include "buses/services.h"
#include "core/config_store.h"
#include "core/echelle_voie.h"
#include "core/reglages_utilisateur.h"
#include "core/varconf.h"

datacandb* ptfirstcandb = nullptr;
int ncandb = 0;
datacandb* ptfirstcandbFiltre = nullptr;
int ncandbf = 0;
int tabfiltre[100000];
filtrecandb FiltreCandb;
int tabvoieconvertie[18] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

namespace {

constexpr int cAucuneVoie = 18;
constexpr int cAucunBus = 2;
constexpr int cMaxFiltre = 100000;
constexpr char cFonctionAXpB = 2;

datacandb LigneVide() {
    datacandb d;
    std::memset(&d, 0, sizeof d);
    d.voieconverti = cAucuneVoie;
    d.voieentrecan = cAucunBus;
    d.endian = littleendian;
    d.typdonnee = Unsigned;
    return d;
}

void CopieCoupee(char* dest, const char* src) {
    if (!src) { dest[0] = 0; return; }
    std::strncpy(dest, src, 99);
    dest[99] = 0;
}

// Why the decoded channels cannot carry a signal of a message of `octets` data bytes.
refuscandb Refus(const signal_t* s, int octets) {
    const int n = s->bit_len, start = s->bit_start;
    if (n < 1 || n > 16) return refusLongueur;
    if (s->mux_type == m_multiplexed) return refusMultiplexe;
    int dernierOctet;
    if (s->endianess == 1) {
        dernierOctet = (start + n - 1) / 8;
    } else {
        const int dansPremier = start % 8 + 1;   // bits of the MSB's byte, from its bit downward
        if (n <= 8 && n > dansPremier) return refusOrdreOctets;
        if (n > 8 && (n - dansPremier < 1 || n - dansPremier > 8)) return refusOrdreOctets;
        dernierOctet = start / 8 + (n > dansPremier ? 1 : 0);
    }
    if (dernierOctet >= octets) return refusHorsMessage;
    return refusAucun;
}

// Full-table index of shown row `row`, -1 past the end.
int IndexComplet(int row) {
    if (row < 0 || row >= lectNcandb()) return -1;
    return FiltreCandb.filtreActiver ? tabfiltre[row] : row;
}

// Filtered-copy row of full-table index `index`, -1 when it is not shown.
int LigneFiltree(int index) {
    if (!FiltreCandb.filtreActiver) return -1;
    for (int r = 0; r < ncandbf; ++r)
        if (tabfiltre[r] == index) return r;
    return -1;
}

void ConstruitFiltre() {
    ncandbf = 0;
    for (int i = 0; i < ncandb && ncandbf < cMaxFiltre; ++i) {
        const datacandb& d = ptfirstcandb[i];
        if (FiltreCandb.filtreVoieattribueActiver && d.voieconverti == cAucuneVoie) continue;
        if (FiltreCandb.filtreNodenameActiver && !std::strstr(d.nodename, FiltreCandb.filtreNodenameCandb)) continue;
        if (FiltreCandb.filtreDatanameActiver && !std::strstr(d.dataname, FiltreCandb.filtreDatanameCandb)) continue;
        tabfiltre[ncandbf++] = i;
    }
    std::free(ptfirstcandbFiltre);
    ptfirstcandbFiltre = nullptr;
    if (ncandbf == 0) return;
    ptfirstcandbFiltre = static_cast<datacandb*>(std::malloc(sizeof(datacandb) * static_cast<size_t>(ncandbf)));
    if (!ptfirstcandbFiltre) {
        ncandbf = 0;
        return;
    }
    for (int r = 0; r < ncandbf; ++r) ptfirstcandbFiltre[r] = ptfirstcandb[tabfiltre[r]];
}

// First instrument channel of the vehicle-bus board.
int PremiereVoieBus() {
    int premiere = 0;
    for (int s = 0; s < 8; ++s) {
        if (PresenceCarte[s] == cCarteCANLIN) break;
        premiere += PresenceCarte[s] == cCarteLente ? 12 : 6;
    }
    return premiere;
}

}  // namespace

bool lectcandb(const char* path) {
    dbc_t* modele = dbc_read_file(path);
    if (!modele) return false;
    int n = 0;
    for (const message_list_t* m = modele->message_list; m; m = m->next)
        for (const signal_list_t* s = m->item->signal_list; s; s = s->next) ++n;
    datacandb* table = n > 0 ? static_cast<datacandb*>(std::malloc(sizeof(datacandb) * static_cast<size_t>(n)))
                             : nullptr;
    if (n > 0 && !table) {
        RapportDbc.etat = rapportDbcMemoire;
        std::snprintf(RapportDbc.texte, sizeof RapportDbc.texte, "memory exhausted");
        dbc_free(modele);
        return false;
    }
    int i = 0;
    for (const message_list_t* m = modele->message_list; m; m = m->next) {
        const message_t* msg = m->item;
        for (const signal_list_t* s = msg->signal_list; s; s = s->next, ++i) {
            const signal_t* sg = s->item;
            datacandb& d = table[i];
            d = LigneVide();
            CopieCoupee(d.dataname, sg->name);
            CopieCoupee(d.nodename, msg->name);
            CopieCoupee(d.unit, sg->unit);
            d.datalenght = static_cast<int16_t>(sg->bit_len);
            d.starbit = sg->bit_start;
            d.IDCAN = msg->id & 0x1FFFFFFF;
            d.endian = sg->endianess == 1 ? littleendian : bigendian;
            d.typdonnee = sg->signedness ? Signed : Unsigned;
            d.max = static_cast<float>(sg->max);
            d.min = static_cast<float>(sg->min);
            d.factor = sg->scale;
            d.offset = sg->offset;
            d.vraicandb = true;
            d.refus = Refus(sg, msg->len);
        }
    }
    dbc_free(modele);
    std::free(ptfirstcandb);
    ptfirstcandb = table;
    ncandb = n;
    for (int& t : tabvoieconvertie) t = -1;
    if (FiltreCandb.filtreActiver) ConstruitFiltre();
    return true;
}

int lectNcandb() { return FiltreCandb.filtreActiver ? ncandbf : ncandb; }

void lectTrameCandb(datacandb* dest, int first, int count) {
    const datacandb* source = FiltreCandb.filtreActiver ? ptfirstcandbFiltre : ptfirstcandb;
    const int n = lectNcandb();
    for (int k = 0; k < count; ++k) {
        const int r = first + k;
        dest[k] = r >= 0 && r < n ? source[r] : LigneVide();
    }
}

void lectParamFiltreCandb(filtrecandb* dest) { *dest = FiltreCandb; }

void activeFiltrecandb(const filtrecandb* filtre) {
    FiltreCandb.filtreActiver = filtre->filtreActiver;
    FiltreCandb.filtreVoieattribueActiver = filtre->filtreVoieattribueActiver;
    FiltreCandb.filtreNodenameActiver = filtre->filtreNodenameActiver;
    FiltreCandb.filtreDatanameActiver = filtre->filtreDatanameActiver;
    if (!FiltreCandb.filtreActiver) return;
    std::memcpy(FiltreCandb.filtreDatanameCandb, filtre->filtreDatanameCandb, 100);
    std::memcpy(FiltreCandb.filtreNodenameCandb, filtre->filtreNodenameCandb, 100);
    FiltreCandb.filtreDatanameCandb[99] = 0;
    FiltreCandb.filtreNodenameCandb[99] = 0;
    ConstruitFiltre();
}

// Sets the channel of full-table row `index`, keeping the filtered copy alongside.
static void PoseVoie(int index, int channel) {
    ptfirstcandb[index].voieconverti = channel;
    const int r = LigneFiltree(index);
    if (r >= 0) ptfirstcandbFiltre[r].voieconverti = channel;
}

void modifVoieconvertiTrameCandb(int row, int channel) {
    const int index = IndexComplet(row);
    if (index < 0 || channel < 0 || channel > cAucuneVoie) return;
    const int ancienne = ptfirstcandb[index].voieconverti;
    // The channel the row leaves no longer points at it.
    if (ancienne >= 0 && ancienne < cAucuneVoie && ancienne != channel && tabvoieconvertie[ancienne] == index)
        tabvoieconvertie[ancienne] = -1;
    PoseVoie(index, channel);
    if (channel < cAucuneVoie) {
        const int precedente = tabvoieconvertie[channel];
        if (precedente >= 0 && precedente != index && precedente < ncandb) PoseVoie(precedente, cAucuneVoie);
        tabvoieconvertie[channel] = index;
    }
    transfertCandbToVoieconverti(channel, index);
}

void modifEntrecanTrameCandb(int row, int bus) {
    const int index = IndexComplet(row);
    if (index < 0 || bus < 0 || bus > cAucunBus) return;
    ptfirstcandb[index].voieentrecan = bus;
    const int r = LigneFiltree(index);
    if (r >= 0) ptfirstcandbFiltre[r].voieentrecan = bus;
    transfertCandbToVoieconverti(ptfirstcandb[index].voieconverti, index);
}

void transfertCandbToVoieconverti(int channel, int index) {
    if (index < 0 || index >= ncandb || channel < 0 || channel >= cAucuneVoie) return;
    const datacandb& d = ptfirstcandb[index];
    if (d.voieconverti == cAucuneVoie || d.voieentrecan == cAucunBus || d.refus != refusAucun) return;
    voieavisualiser& v = ConfigCANLIN.VisuVoieCan;
    v.CANVoie1_2[channel] = static_cast<Voieentree>(d.voieentrecan);
    v.ID_Can[channel] = d.IDCAN;
    v.Datalength[channel] = d.datalenght;
    v.typedonnee1[channel] = d.typdonnee;
    v.endianness1[channel] = d.endian;
    int start = d.starbit;
    if (d.endian == bigendian) start = d.datalenght <= 8 ? start + 1 - d.datalenght : start + 17 - d.datalenght;
    v.StartBit[channel] = static_cast<uint16_t>(start);

    const int ch = PremiereVoieBus() + channel;
    if (ch < NB_VOIE_ANALOGIQUE) {
        std::memset(Config.NomVoie[ch], 0, sizeof Config.NomVoie[ch]);
        std::memcpy(Config.NomVoie[ch], d.dataname, 26);
        // A signal with its range [min|max] is scaled by the file's factor and offset (physical =
        // raw x factor + offset is what a DBC file means; the range bounds it, whatever part of
        // the raw codes it covers) and shown over that range. Without a range the scaling is
        // left as it was.
        if (d.max > d.min) {
            Config.TypeFonction[ch] = cFonctionAXpB;
            Config.CoeffFoncA[ch] = static_cast<float>(d.factor);
            Config.CoeffFoncB[ch] = static_cast<float>(d.offset);
            RANGE_VOIE(ch, d.max - d.min);
            ZERO_VOIE(ch, d.min);
            Config.PositionEcran[ch] = -100;
            std::memset(Config.UnitFonc[ch], 0, sizeof Config.UnitFonc[ch]);
        }
        MOD_TOTAL_ENTREE(static_cast<char>(ch));
        SAUVE_GLOBAL();
    }
    coherCANLIN();
}

void libereCandb() {
    std::free(ptfirstcandb);
    std::free(ptfirstcandbFiltre);
    ptfirstcandb = ptfirstcandbFiltre = nullptr;
    ncandb = ncandbf = 0;
    for (int& t : tabvoieconvertie) t = -1;
}
