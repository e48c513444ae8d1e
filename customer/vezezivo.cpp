// Vezezivo mode: the track-survey marks and their state. MARQUEUR_VEZEZIVO runs on the fast
// thread (head tick, once per dot line) and LOGIQUE_VEZEZIVO in the per-sample step; the rest
// runs on the main thread. A line is started by storing its text and state first and raising
// its flag last (release), so the head tick never prints a half-written start.
#include "acquisition/etat_partage.h"
#include "customer/vezezivo.h"

#include <fcntl.h>

#include <cstring>

#include "acquisition/inputs.h"
#include "core/config_store.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "customer/services.h"
#include "paper/ligne_bornee.h"
#include "paper/services.h"
#include "paper/textes.h"
#include "platform/sysio.h"
#include "ui/contexte_ihm.h"

char MessMarqueur_Vezezivo[cNbLigneVezezivo][cLongMarqVezezivo];
std::atomic<char> Marqueur_Vezezivo_Txt[cNbLigneVezezivo];
uint8_t NbCarMarqueur_Vezezivo_Txt[cNbLigneVezezivo];
uint8_t PtCarMarqueur_Vezezivo_Txt[cNbLigneVezezivo];
char MessMarqSpecialVezezivo[2][cLongMarqVezezivo];
std::atomic<char> MarqSpecialVezezivo[2];
uint8_t NbCarMarqSpecialVezezivo[2];
uint8_t PtCarMarqSpecialVezezivo[2];
uint32_t GrisVezezivo = 0xAAAAAAAA;
uint8_t PosMarqArm1, PosMarqArm2;
uint16_t MinPosMarqArm1, MinPosMarqArm2, LigneMinPosMarqArm1, LigneMinPosMarqArm2;
char ArmementImpair;
std::atomic<uint8_t> ModifCourbure{0};
uint8_t ChangCourbure;
uint16_t ValeurChangCourbure1, ValeurChangCourbure2;
uint16_t ValeurCourbure;
uint8_t PosCourbure;
uint8_t AncienneCourbe = 1;
std::atomic<uint8_t> DemandeLigneVer{0};
uint8_t LargeurLigneVer;
uint32_t MotLigneVer;
uint16_t AncienVoieLogique;
uint8_t TabNewPol[cTailleNewPol];
int NombreMaxPolNew;

namespace {

constexpr int kMots16 = static_cast<int>(sizeof(tPapier)) / 2;
constexpr uint8_t kDureeChangement = 16;   // dot lines of a curvature change

tVarProdex& Reglages() { return Config.ZudaziDiri.VarProdex; }

uint16_t* Mots16() { return reinterpret_cast<uint16_t*>(Mot_Texte); }

void OuMot16(int w, uint16_t v) {
    if (w >= 0 && w < kMots16) Mots16()[w] = static_cast<uint16_t>(Mots16()[w] | v);
}

void CopieTexte(char* dest, const char* text) {
    std::memset(dest, 0, cLongMarqVezezivo);
    if (text != nullptr) std::strncpy(dest, text, cLongMarqVezezivo - 1);
}

// Column of the symbol for character c: 24 dots; a character without a symbol prints blank.
uint32_t ColonneSymbole(uint8_t c, int col) {
    const int s = static_cast<int>(c) - 48;
    if (s < 0 || s >= NombreMaxPolNew || col < 0 || col > 15) return 0;
    const uint8_t* p = &TabNewPol[(s * 16 + col) * 3];
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
}

// One glyph column every two dot lines, 32 dot lines a character; false at the text's end.
bool AvanceTexte(const char* texte, uint8_t& colonne, uint8_t& car) {
    if (++colonne >= 32) {
        colonne = 0;
        ++car;
    }
    return car < cLongMarqVezezivo && texte[car] != '\0';
}

void TEST_MARQUEUR_VEZEZIVO_1() {
    for (int l = 0; l < cNbLigneVezezivo; ++l) {
        if (Marqueur_Vezezivo_Txt[l].load(std::memory_order_acquire) == 0) continue;
        const char* texte = MessMarqueur_Vezezivo[l];
        uint8_t& car = PtCarMarqueur_Vezezivo_Txt[l];
        uint8_t& col = NbCarMarqueur_Vezezivo_Txt[l];
        if (car >= cLongMarqVezezivo || texte[car] == '\0') {
            Marqueur_Vezezivo_Txt[l] = 0;
            continue;
        }
        const uint32_t colonne = COLONNE_POLICE(static_cast<uint8_t>(texte[car]), col / 2) & GrisVezezivo;
        OU_MOT_LIGNE(Mot_Texte, Reglages().PositionMarqueurVezezivoTxt[l], colonne);
        if (!AvanceTexte(texte, col, car)) Marqueur_Vezezivo_Txt[l] = 0;
    }
}

void TEST_MARQUEUR_VEZEZIVO_2() {
    for (int l = 0; l < 2; ++l) {
        if (MarqSpecialVezezivo[l].load(std::memory_order_acquire) == 0) continue;
        const char* texte = MessMarqSpecialVezezivo[l];
        uint8_t& car = PtCarMarqSpecialVezezivo[l];
        uint8_t& col = NbCarMarqSpecialVezezivo[l];
        if (car >= cLongMarqVezezivo || texte[car] == '\0') {
            MarqSpecialVezezivo[l] = 0;
            continue;
        }
        const uint32_t colonne = ColonneSymbole(static_cast<uint8_t>(texte[car]), col / 2) & GrisVezezivo;
        const int pos = Reglages().PositionMarqSpecialVezezivo[l];
        for (int b = 0; b < 3; ++b) OU_OCTET_LIGNE(Mot_Texte, pos + b, static_cast<uint8_t>(colonne >> (8 * b)));
        if (!AvanceTexte(texte, col, car)) MarqSpecialVezezivo[l] = 0;
    }
}

void TEST_MARQUEUR_VEZEZIVO_3() {
    const uint8_t genre = Reglages().ValidArmement;
    if (genre == 0) return;
    if (genre == 1) {
        OuMot16(PosMarqArm1, MinPosMarqArm1);
        OuMot16(PosMarqArm2, MinPosMarqArm2);
        return;
    }
    OuMot16(PosMarqArm1, LigneMinPosMarqArm1);
    if (ArmementImpair) OuMot16(PosMarqArm1 + 1, 0xFFFF);
    OuMot16(PosMarqArm2, LigneMinPosMarqArm2);
    Reglages().ValidArmement = static_cast<uint8_t>(genre - 1);
}

void TEST_MARQUEUR_VEZEZIVO_4() {
    if (Reglages().ValidCourbure != 1) return;
    const uint8_t reste = ModifCourbure.load(std::memory_order_acquire);
    if (reste != 0) {
        OuMot16(ChangCourbure, ValeurChangCourbure1);
        OuMot16(ChangCourbure + 1, ValeurChangCourbure2);
        ModifCourbure.store(static_cast<uint8_t>(reste - 1), std::memory_order_release);
    } else {
        OuMot16(PosCourbure, ValeurCourbure);
    }
}

void TEST_MARQUEUR_VEZEZIVO_5() {
    const uint8_t demande = DemandeLigneVer.load(std::memory_order_acquire);
    if (demande != 0 && LargeurLigneVer == 0) {
        // A new request: the line's width and pattern from the settings.
        const int largeur = demande == 1 ? Reglages().LargeurHectoM : Reglages().LargeurKM;
        if (largeur > 9 || (demande == 2 && largeur == 9)) {
            LargeurLigneVer = 2;
            MotLigneVer = 0xAAAAAAAA;
        } else {
            LargeurLigneVer = static_cast<uint8_t>(largeur + 1);
            MotLigneVer = 0xFFFFFFFF;
        }
    }
    if (LargeurLigneVer == 0) return;
    Mot_Declenchement.fetch_or(MotLigneVer, std::memory_order_relaxed);
    if (--LargeurLigneVer == 0) {
        MotLigneVer = 0;
        DemandeLigneVer = 0;
    }
}

// Byte position of a curvature kind: left one byte below the setting, right one above.
int PositionGenre(int genre) { return Reglages().PositionCourbure + genre - 1; }

}  // namespace

void LANCE_TEXTE_VEZEZIVO(int line, const char* text) {
    if (line < 0 || line >= cNbLigneVezezivo) return;
    Marqueur_Vezezivo_Txt[line].store(0, std::memory_order_release);
    CopieTexte(MessMarqueur_Vezezivo[line], text);
    NbCarMarqueur_Vezezivo_Txt[line] = 0;
    PtCarMarqueur_Vezezivo_Txt[line] = 0;
    if (MessMarqueur_Vezezivo[line][0] != '\0') Marqueur_Vezezivo_Txt[line].store(1, std::memory_order_release);
}

void LANCE_SPECIAL_VEZEZIVO(int line, const char* text) {
    if (line < 0 || line > 1) return;
    MarqSpecialVezezivo[line].store(0, std::memory_order_release);
    CopieTexte(MessMarqSpecialVezezivo[line], text);
    NbCarMarqSpecialVezezivo[line] = 0;
    PtCarMarqSpecialVezezivo[line] = 0;
    if (MessMarqSpecialVezezivo[line][0] != '\0') MarqSpecialVezezivo[line].store(1, std::memory_order_release);
}

void CALCUL_ARMEMENT() {
    const int pos = Reglages().PositionArmement;
    ArmementImpair = static_cast<char>(pos & 1);
    PosMarqArm1 = static_cast<uint8_t>(pos / 2);
    if (ArmementImpair) {
        PosMarqArm2 = static_cast<uint8_t>(PosMarqArm1 + 2);
        MinPosMarqArm1 = 192;
        MinPosMarqArm2 = 192;
        LigneMinPosMarqArm1 = 65472;
        LigneMinPosMarqArm2 = 255;
    } else {
        PosMarqArm2 = static_cast<uint8_t>(PosMarqArm1 + 1);
        MinPosMarqArm1 = 3;
        MinPosMarqArm2 = 49152;
        LigneMinPosMarqArm1 = 65535;
        LigneMinPosMarqArm2 = 65535;
    }
}

void MODCOURBURE(int kind) {
    if (kind < 0 || kind > 2) return;
    const int nouvelle = PositionGenre(kind) < 0 ? 0 : PositionGenre(kind);
    const int ancienne = PositionGenre(AncienneCourbe) < 0 ? 0 : PositionGenre(AncienneCourbe);
    // Steady mark: two dots at the start of its byte.
    PosCourbure = static_cast<uint8_t>(nouvelle / 2);
    ValeurCourbure = (nouvelle & 1) != 0 ? 768 : 3;
    if (kind != AncienneCourbe) {
        // The change joins the old mark to the new one for a millimetre or two of paper.
        const int premier = (ancienne < nouvelle ? ancienne : nouvelle) * 8;
        const int dernier = (ancienne < nouvelle ? nouvelle : ancienne) * 8 + 1;
        ChangCourbure = static_cast<uint8_t>(premier / 16);
        uint32_t motif = 0;
        for (int d = premier; d <= dernier; ++d) {
            const int b = d - ChangCourbure * 16;
            if (b >= 0 && b < 32) motif |= 1u << b;
        }
        ValeurChangCourbure1 = static_cast<uint16_t>(motif);
        ValeurChangCourbure2 = static_cast<uint16_t>(motif >> 16);
        ModifCourbure.store(kDureeChangement, std::memory_order_release);
    }
    AncienneCourbe = static_cast<uint8_t>(kind);
}

void SAUVEVEZEZIVO() { SAUVE_GLOBAL(); }

void INIT_VEZEZIVO() {
    NombreMaxPolNew = 0;
    std::memset(TabNewPol, 0, sizeof TabNewPol);
    const int fd = sys_open("/root/symbol.bin", O_RDONLY);
    if (fd >= 0) {
        // A short file holds fewer symbols; the rest print blank.
        const ssize_t n = sys_read(fd, TabNewPol, sizeof TabNewPol);
        if (n > 0) NombreMaxPolNew = static_cast<int>(n) / 48;
        sys_close(fd);
    }
    AncienneCourbe = 1;
    MODCOURBURE(0);
    ModifCourbure = 0;
}

void INIT_MARQ_VEZEZIVO() {
    for (auto& m : Marqueur_Vezezivo_Txt) m = 0;
}

void MARQUEUR_VEZEZIVO() {
    if (Vezezivo == 0) return;
    GrisVezezivo = GrisVezezivo == 0xAAAAAAAA ? 0x55555555 : 0xAAAAAAAA;
    TEST_MARQUEUR_VEZEZIVO_1();
    TEST_MARQUEUR_VEZEZIVO_2();
    TEST_MARQUEUR_VEZEZIVO_3();
    TEST_MARQUEUR_VEZEZIVO_4();
    TEST_MARQUEUR_VEZEZIVO_5();
}

void LOGIQUE_VEZEZIVO() {
    if (Vezezivo == 0) return;
    const uint16_t mot = static_cast<uint16_t>(TabLecEntree[VOIE_LOGIQUE]);
    const uint16_t montants = static_cast<uint16_t>(mot & ~AncienVoieLogique);
    AncienVoieLogique = mot;
    if ((montants & 8) != 0 && Reglages().LargeurHectoM != 0) DemandeLigneVer = 1;
    if ((montants & 16) != 0 && Reglages().LargeurKM != 0) DemandeLigneVer = 2;
}

void TEST_VEZEZIVO(int code) {
    if (Vezezivo == 0 || code < 48 || code > 57 || ContexteIHM.Contexte_Touche == cToucheNom) return;
    tVarProdex& r = Reglages();
    switch (code) {
        case 48:
            r.PositionMarqueurVezezivoTxt[0] = 211;
            LANCE_TEXTE_VEZEZIVO(0, "MARQ1");
            break;
        case 49:
            r.PositionMarqueurVezezivoTxt[1] = 252;
            LANCE_TEXTE_VEZEZIVO(1, "MARQ2");
            break;
        case 51:
            r.ValidCourbure = 1;
            r.PositionCourbure = 230;
            MODCOURBURE(0);
            break;
        case 52:
            r.PositionMarqSpecialVezezivo[0] = 220;
            r.PositionMarqSpecialVezezivo[1] = 210;
            LANCE_SPECIAL_VEZEZIVO(0, "KLMNOPQRSTUV");
            LANCE_SPECIAL_VEZEZIVO(1, "ABCDEFGH");
            break;
        case 53:
            r.ValidArmement = 1;
            r.PositionArmement = 221;
            CALCUL_ARMEMENT();
            break;
        case 54: MODCOURBURE(1); break;
        case 55: r.ValidArmement = 3; break;
        case 56:
            r.LargeurKM = 9;
            r.LargeurHectoM = 2;
            DemandeLigneVer = 2;
            break;
        case 57: MODCOURBURE(2); break;
        default: return;
    }
    SAUVEVEZEZIVO();
}
