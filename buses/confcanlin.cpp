// CAN/LIN settings record: the clamps that keep every field legal, its file ConfCANLIN.bin and
// the start-up read. Runs on the main (UI) thread; the 5 ms tick and the CSV drain read the
// record without a lock (single aligned stores; a window finishes its change before calling
// coherCANLIN).
#include <cstdio>
#include <cstring>

#include "acquisition/board_tables.h"
#include "buses/canlin.h"
#include "app/coherence.h"
#include "core/type.h"
#include "core/varconf.h"
#include "platform/sysio.h"
#include "ui/string_helpers.h"

tConfig_7395_CANLIN ConfigCANLIN;

namespace {

const char kDossierCsv[] = "/var/ftp/HD/";

// Clamp of an enumeration field through its 32-bit value.
template <typename E>
void ClampEnum(E& e, void (*clamp)(int32_t*)) {
    int32_t v = static_cast<int32_t>(e);
    clamp(&v);
    e = static_cast<E>(v);
}

void Borne(int32_t* v, int32_t lo, int32_t hi, int32_t sinon) {
    if (*v < lo || *v > hi) *v = sinon;
}

// The folder must lie under /var/ftp/HD/ and never climb out of it.
void CoherDossierCsv(char* dossier, size_t taille) {
    dossier[taille - 1] = 0;
    bool ok = std::strncmp(dossier, kDossierCsv, sizeof kDossierCsv - 1) == 0;
    for (const char* p = dossier; ok && *p; ) {
        const char* fin = std::strchr(p, '/');
        const size_t n = fin ? static_cast<size_t>(fin - p) : std::strlen(p);
        if (n == 2 && p[0] == '.' && p[1] == '.') ok = false;
        p += n;
        if (*p == '/') ++p;
    }
    if (!ok) {
        std::memset(dossier, 0, taille);
        std::memcpy(dossier, kDossierCsv, sizeof kDossierCsv);
    }
}

void CoherNomCsv(char* nom, size_t taille) {
    nom[taille - 1] = 0;
    for (char* p = nom; *p; ++p) *p = COHER_CAR_DOS(*p);
    if (nom[0] == 0) std::snprintf(nom, taille, "%s", "default");
}

void CoherFiltres(filtrecan& f) {
    for (int bus = 0; bus < 2; ++bus)
        for (int k = 0; k < 4; ++k) {
            coherCANbool(&f.activationfiltre[bus][k], booldefault0);
            coherCANIDCAN(&f.filtre[bus][k]);
            coherCANIDCAN(&f.masque[bus][k]);
        }
}

void CoherVoiesVisu(voieavisualiser& v) {
    for (int i = 0; i < 18; ++i) {
        ClampEnum(v.CANVoie1_2[i], coherCANvoieentree);
        coherCANdatalength(&v.Datalength[i]);
        coherCANstartoffset(&v.StartBit[i]);
        ClampEnum(v.typedonnee1[i], coherCANtypedonnee);
        ClampEnum(v.endianness1[i], coherCANtypeendianness);
    }
}

void CoherTrameSortie(canvoiesortie& t) {
    coherCANperiodetrameCANout(&t.periode);
    coherCANdatalenghttrameCANout(&t.longtrame);
    ClampEnum(t.typeframe, coherCANtypetrametrameCANout);
    ClampEnum(t.active, coherCANactivationtrameCANout);
    ClampEnum(t.voican, coherCANvoiesortietrameCANout);
    ClampEnum(t.FD, coherCANmodetrameCANout);
}

void CoherLinParId(int32_t* longueurs, typeCRC* crc) {
    coherCANdatalenghtLIN(longueurs);
    int32_t v[64];
    for (int i = 0; i < 64; ++i) v[i] = static_cast<int32_t>(crc[i]);
    coherCANtypeCRCLIN(v);
    for (int i = 0; i < 64; ++i) crc[i] = static_cast<typeCRC>(v[i]);
}

void CheminConf(char* chemin, size_t taille) {
    std::snprintf(chemin, taille, "%s%s%s", "/root/vkr7395/", "zudazi/", "ConfCANLIN.bin");
}

}  // namespace

void coherCANbool(char* field, ordrebool rule) {
    if (rule == boolforce0) *field = 0;
    else if (rule == boolforce1) *field = 1;
    else if (static_cast<unsigned char>(*field) > 1) *field = rule == booldefault1 ? 1 : 0;
}

void coherCANTDCO(int32_t* v) { Borne(v, -64, 63, 0); }
void coherCANTDCV(int32_t* v) { Borne(v, 0, 63, 0); }
void coherCANvoiesortietrameCANout(int32_t* v) { Borne(v, 0, 2, 0); }
void coherCANtypetrametrameCANout(int32_t* v) { Borne(v, 0, 1, 0); }
void coherCANmodetrameCANout(int32_t* v) { Borne(v, 0, 2, 0); }
void coherCANactivationtrameCANout(int32_t* v) { Borne(v, 0, 1, 0); }
void coherCANperiodetrameCANout(int32_t* v) { Borne(v, 0, 1000, 1000); }
void coherCANvoieentree(int32_t* v) { Borne(v, 0, 3, 0); }
void coherCANstartoffset(uint16_t* v) { if (*v > 511) *v = 0; }
void coherCANdatalength(int16_t* v) { if (*v < 1 || *v > 16) *v = 16; }
void coherCANtypedonnee(int32_t* v) { Borne(v, 0, 1, 0); }
void coherCANtypeendianness(int32_t* v) { Borne(v, 0, 1, 0); }
void coherCANdatalenghttrameCANout(int32_t* v) { Borne(v, 0, 64, 0); }
void coherCANIDCAN(uint32_t* v) { if (*v > 536870912u) *v = 0; }

void coherCANfreqCAN(int32_t* v) {
    if (*v != 125000 && *v != 250000 && *v != 500000 && *v != 1000000) *v = 125000;
}

void coherCANfreqCANFD(int32_t* rate, int32_t nominal) {
    if (*rate < 125000 || *rate > 8000000 || *rate < nominal) *rate = nominal;
}

void coherCANtensionalim(int32_t* v) {
    if (*v != 5 && *v != 12) *v = 5;
}

void coherCANfreqLIN(int32_t* v) { Borne(v, 1000, 20000, 1000); }

void coherCANdatalenghtLIN(int32_t* v) {
    for (int i = 0; i < 64; ++i) Borne(&v[i], 1, 8, 8);
}

void coherCANtypeCRCLIN(int32_t* v) {
    for (int i = 0; i < 64; ++i) Borne(&v[i], 0, 1, 0);
}

// Decoded channels take the names of the instrument channels of the CAN/LIN board.
void coherCANnamevoievisu() {
    int premiere = 0;
    for (int s = 0; s < 8; ++s) {
        if (PresenceCarte[s] == cCarteCANLIN) break;
        premiere += PresenceCarte[s] == 2 ? 12 : 6;
    }
    for (int i = 0; i < 18; ++i) {
        char* nom = ConfigCANLIN.VisuVoieCan.namevoie[i];
        std::memset(nom, 0, 64);
        const int ch = premiere + i;
        if (ch >= NB_VOIE) continue;
        std::memcpy(nom, Config.NomVoie[ch], 26);
        nom[26] = 0;
        ELIM_BLANC(nom);
    }
}

void coherCANLIN() {
    tConfig_7395_CANLIN& c = ConfigCANLIN;
    // Bus 1, its delay compensation, bus 2.
    coherCANbool(&c.ValiditeVoie1Can, booldefault0);
    coherCANbool(&c.ValiditeVoie1CanFD, booldefault0);
    coherCANbool(&c.ValiditeBRSVoie1, booldefault0);
    coherCANbool(&c.Term120Voie1Can, booldefault0);
    coherCANfreqCAN(&c.VitesseCanVoie1);
    coherCANfreqCANFD(&c.VitesseCanFDVoie1, c.VitesseCanVoie1);
    coherCANbool(&c.AlimCAN1, booldefault0);
    coherCANtensionalim(&c.TensionCAN1);
    coherCANbool(&c.SilencemodeVoie1, booldefault0);
    coherCANbool(&c.ValiditeParammanuelCAN1, booldefault0);
    coherCANTDCO(&c.TDCOCAN1);
    coherCANTDCV(&c.TDCVCAN1);
    coherCANbool(&c.ValiditeVoie2Can, booldefault0);
    coherCANbool(&c.ValiditeVoie2CanFD, booldefault0);
    coherCANbool(&c.ValiditeBRSVoie2, booldefault0);
    coherCANbool(&c.Term120Voie2Can, booldefault0);
    coherCANfreqCAN(&c.VitesseCanVoie2);
    coherCANfreqCANFD(&c.VitesseCanFDVoie2, c.VitesseCanVoie2);
    coherCANbool(&c.AlimCAN2, booldefault0);
    coherCANtensionalim(&c.TensionCAN2);
    coherCANbool(&c.SilencemodeVoie2, booldefault0);
    coherCANbool(&c.ValiditeParammanuelCAN2, booldefault0);
    // TDCOCAN2 and TDCVCAN2 have no rule: the packet keeps only their low bits.
    CoherFiltres(c.Filtrecan);
    coherCANbool(&c.ValiditeVoie1Lin, booldefault0);
    coherCANfreqLIN(&c.VitesseLinVoie1);
    CoherLinParId(c.paramlinentree.datalengthvoie1, c.paramlinentree.typeCRCvoie1);
    coherCANbool(&c.ValiditeVoie2Lin, booldefault0);
    coherCANfreqLIN(&c.VitesseLinVoie2);
    CoherLinParId(c.paramlinentree.datalengthvoie2, c.paramlinentree.typeCRCvoie2);
    coherCANnamevoievisu();
    CoherVoiesVisu(c.VisuVoieCan);
    CoherTrameSortie(c.voiecansortie[0]);
    CoherTrameSortie(c.voiecansortie[1]);
    CoherDossierCsv(c.cheminfichiercsvcanlin, sizeof c.cheminfichiercsvcanlin);
    CoherNomCsv(c.canlinnomfichier, sizeof c.canlinnomfichier);
    c.CANLINSYNCHROSAVECSV = 0;
    saveconfCANlin();
    ENVOI_CONF_FPGA();
}

void coherCANLINdemar() {
    lecconfCANlin();
    coherCANbool(&ConfigCANLIN.AlimCAN1, boolforce0);
    coherCANbool(&ConfigCANLIN.AlimCAN2, boolforce0);
    ConfigCANLIN.Afftramepause = 0;
    ConfigCANLIN.filtreafftrame = filtreoff;
    ConfigCANLIN.CANLINACQUIANALOGENCOUR = 0;
    ConfigCANLIN.CANLINSAVECSVPLAY = 0;
    Config.OnOffPap.VarVoieSup = 0;
    coherCANLIN();
}

// Written to a temporary file then renamed, so a power cut never leaves a short file.
void saveconfCANlin() {
    char chemin[1000];
    CheminConf(chemin, sizeof chemin);
    char temp[1010];
    std::snprintf(temp, sizeof temp, "%s.tmp", chemin);
    FILE* f = sys_fopen(temp, "w");
    if (f == nullptr) return;
    const bool ok = std::fwrite(&ConfigCANLIN, sizeof ConfigCANLIN, 1, f) == 1;
    const bool ferme = sys_fclose(f) == 0;
    if (ok && ferme) sys_rename(temp, chemin);
    else sys_unlink(temp);
}

void lecconfCANlin() {
    char chemin[1000];
    CheminConf(chemin, sizeof chemin);
    FILE* f = sys_fopen(chemin, "r");
    if (f == nullptr) return;
    tConfig_7395_CANLIN lu;
    std::memcpy(&lu, &ConfigCANLIN, sizeof lu);
    const size_t n = std::fread(&lu, 1, sizeof lu, f);
    sys_fclose(f);
    std::memcpy(&ConfigCANLIN, &lu, n);
}
