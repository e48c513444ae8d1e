// Print-head engine: paces dot lines with the paper speed, composes each line from its layers,
// applies the pixel-temperature rule and writes the 64 words to the head's line buffer.
// GESTION_TETE and everything it calls run on the fast thread (head tick, 1600 times a second);
// INIT_TETE, RESET_XIL_TETE and INIT_EMUL_TETE also run on the main thread. The head tick never
// waits: what the main thread changes is atomic or taken at the next tick.
#include "customer/diri.h"
#include "customer/vezezivo.h"
#include "customer/vodor.h"
#include "paper/tete.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "acquisition/board_tables.h"
#include "acquisition/mapping.h"
#include "acquisition/pci_registres.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "customer/services.h"
#include "display/bornes_papier.h"
#include "display/reticule_papier.h"
#include "display/tabcyc.h"
#include "paper/services.h"
#include "paper/cartouche.h"
#include "paper/mode_texte.h"
#include "paper/textes.h"
#include "paper/tracer_memoire.h"
#include "paper/vecteurs.h"
#include "platform/bus.h"

tPapier Mot_Courbe;
tPapier Extremites;
tPapier Masque_Temp;
tPapier Masque_Temp2;

std::atomic<tVitessePapier> VitMoteur{c5mmSec_mot};
const uint32_t TabDataTete[19] = {360000, 180000, 72000, 36000, 18000, 6000, 3000, 1200, 600, 300,
                                  100,    50,     20,    10,    5,     4,    4,    2,    1};
uint32_t Compteur_IT_Tete;
std::atomic<char> AvanceMoteur{0};
std::atomic<char> DemandeAvanceMoteur{0};
std::atomic<bool> AvancePapierRapide{false};
char DemandePapierExtRapide;
int16_t SavPositionEntNumero = -1;
uint32_t ValeurAffNumero;
uint32_t GrisTexte = 0xFFFFFFFF;
uint32_t GrisVecteur = 0xFFFFFFFF;
int32_t NombreStrobe;
int16_t ValeurTete;

uint8_t* MTemul;
std::atomic<int16_t> PtrEcrTemul{0};
std::atomic<int16_t> PtrLecTemul{0};
std::atomic<uint32_t> LignesTemulPerdues{0};

namespace {

// Head registers, as offsets from PCI_BAR0.
constexpr uint32_t kMotControle = 0x8004;
constexpr uint32_t kLigneTete = 0xA000;

// Head set-up per speed code: strobes, k, m; bit 23 is set at codes 12..18.
struct ReglageTete {
    uint8_t strobes, k, m;
};
constexpr ReglageTete kReglages[19] = {
    {7, 0, 0},  {7, 0, 0},  {7, 0, 0},  {7, 0, 0}, {7, 0, 0}, {7, 0, 0},  {7, 0, 0},
    {7, 0, 0},  {7, 0, 0},  {7, 0, 0},  {7, 0, 0}, {7, 0, 0}, {7, 20, 2}, {7, 10, 4},
    {6, 5, 5},  {5, 4, 8},  {1, 4, 16}, {1, 2, 16}, {0, 1, 32},
};

// Level masks of the curve-density limiter and their phase tables.
constexpr uint32_t kMasquePixel[5] = {0xFFFFFFFF, 0x55555555, 0x11111111, 0x01010101, 0x00010001};
constexpr uint8_t kMaxDecal[5] = {0, 1, 3, 7, 15};
constexpr uint8_t kDecal4[4] = {0, 3, 1, 2};
constexpr uint8_t kDecal8[8] = {0, 6, 2, 4, 7, 5, 1, 3};
constexpr uint8_t kDecal16[16] = {0, 1, 14, 3, 12, 5, 10, 7, 0, 9, 6, 11, 4, 13, 2, 15};
uint8_t DecalageMasquePuissance;

int Vitesse() { return static_cast<int>(VitMoteur.load(std::memory_order_relaxed)); }

// Kind 1 (F(t)): the curve, logic-track and text layers are built, the customer modes add
// their marks, the line is composed and the screen chart is told that a new line is ready.
void LigneFt() {
    CALCUL_VECTEURS();
    VOIES_LOGIQUES_FT();
    TEXTES_FT();
    TEST_DECL_ANNOT();
    if (Vodor != 0) MARQ_VODOR();
    if (Vezezivo != 0) MARQUEUR_VEZEZIVO();
    if (DiriVudi != 0) MARQUEUR_DIRI();
    CALC_MOTS_TETE();
    CALC_ECRAN();
}

}  // namespace

uint32_t TicksParLigne(int code) { return VitesseValide(code) ? TabDataTete[code] : 0; }

void GESTION_TETE() {
    if (AvanceMoteur.load(std::memory_order_relaxed) == 0 ||
        DemandeAvanceMoteur.load(std::memory_order_relaxed) == 1)
        return;
    if (AvancePapierRapide.load(std::memory_order_relaxed)) {   // the end-of-trace feed prints nothing
        ARRET_PAPIER_FIN_TRACE();
        return;
    }

    MIN_MAX_Imprimante();
    const int vitesse = Vitesse();
    const uint32_t parLigne = TicksParLigne(vitesse);
    if (parLigne == 0) return;   // no speed: nothing is paced
    ++Compteur_IT_Tete;
    if (Compteur_IT_Tete >= parLigne) {
        Compteur_IT_Tete = 0;
        if (vitesse == c200mmSec_mot)
            GrisTexte = GrisTexte == 0xAAAAAAAA ? 0x55555555 : 0xAAAAAAAA;
        else
            GrisTexte = 0xFFFFFFFF;
        GrisVecteur = 0xFFFFFFFF;
        std::memset(Mot_Texte, 0, sizeof Mot_Texte);

        const uint8_t type = TypeTracerEnCours.load(std::memory_order_acquire);
        bool compter = true;
        if (type == 1) {
            LigneFt();
        } else if (type >= 2 && type <= 5) {
            // Kinds 2..5 build once per content line; the second dot line repeats the first.
            if (!Inc_Point) {
                Inc_Point = true;
                compter = false;
            } else if (type == 2) {
                CALCUL_POINTS_XY();
            } else if (type == 3) {
                TRACER_TEXTE();
            } else if (type == 4) {
                TRACER_CARTOUCHE();
            } else {
                BORNES();
            }
        }
        if (compter) {
            if (Inc_Point) {
                Compteur_Point.fetch_add(1, std::memory_order_relaxed);
                if (vitesse <= c25mmSec_mot) Inc_Point = false;
            } else {
                Inc_Point = true;
            }
        }
        CONTROLE_PUISSANCE();
        CONTROLE_TEMP_PIXEL();
        TRANSFERT_TETE();
        TEST_ARRET_TRACE_MEM();
        CALCUL_TETE_VISU();
    }
    // Live F(t) on the external paper clock: lines fall due only when the clock releases them.
    if (ConfBase.ModeTracer == 0 && Config.VitessePapierExt == 1 &&
        TypeTracerEnCours.load(std::memory_order_relaxed) == 1)
        Compteur_IT_Tete = parLigne >= 2 ? parLigne - 2 : 0;
}

void CALC_MOTS_TETE() {
    // A memory trace into a BMP page: the time-base rows go into the texts over grid row 2.
    const bool pageBmp = __atomic_load_n(&ConfBase.ModeTracer, __ATOMIC_ACQUIRE) == 1 && Config.Papier_A4 != 0;
    const uint32_t* grille = PRENDRE_LIGNE_RETICULE(pageBmp ? 2 : Point_Reticule);
    if (Inc_Point) Point_Reticule = static_cast<uint16_t>(Point_Reticule >= 79 ? 0 : Point_Reticule + 1);
    if (pageBmp) ENVOIE_TEXTE_MEM_BMP();
    // The mark is taken with exchange so that one set by another thread meanwhile is not lost.
    const uint32_t marque = Mot_Declenchement.exchange(0, std::memory_order_relaxed);
    for (int w = 0; w < NB_MOT_TETE; ++w)
        Mot_Tete[w] = grille[w] | Extremites[w] | Mot_Texte[w] | Mot_Courbe[w] | marque;
    LACHER_RETICULE();
    // A label column replaces the composed bytes from its byte position; bytes past the line
    // are dropped.
    const int pos = SavPositionEntNumero;
    if (pos >= 0 && pos < static_cast<int>(sizeof(tPapier))) {
        const int n = std::min(4, static_cast<int>(sizeof(tPapier)) - pos);
        std::memcpy(reinterpret_cast<uint8_t*>(Mot_Tete) + pos, &ValeurAffNumero, static_cast<size_t>(n));
    }
}

void CONTROLE_TEMP_PIXEL() {
    const int vitesse = Vitesse();
    if (vitesse < c20mmSec_mot || vitesse > c200mmSec_mot) return;
    const bool deux = vitesse >= c100mmSec_mot;
    for (int w = 0; w < NB_MOT_TETE; ++w) {
        uint32_t mot = Mot_Tete[w] & ~Masque_Temp[w];
        if (deux) mot &= ~Masque_Temp2[w];
        Masque_Temp2[w] = Masque_Temp[w];
        Masque_Temp[w] = mot;
        Mot_Tete[w] = mot;
    }
}

// Density limiter of the curve layer. It runs after composition, so the printed line is not
// affected: the curve builder rebuilds Mot_Courbe before it is read again.
void CONTROLE_PUISSANCE() {
    const int vitesse = Vitesse();
    if (vitesse < c20mmSec_mot || vitesse > c200mmSec_mot) return;
    const auto* octets = reinterpret_cast<const uint8_t*>(Mot_Courbe);
    int n = 0;
    for (size_t i = 0; i < sizeof(tPapier); ++i) n += octets[i] != 0;
    n >>= (NombreStrobe & 3);
    const int niveau = n <= 8 ? 0 : n <= 16 ? 1 : n <= 32 ? 2 : n <= 64 ? 3 : 4;
    ++DecalageMasquePuissance;
    if (DecalageMasquePuissance > kMaxDecal[niveau]) DecalageMasquePuissance = 0;
    const int c = DecalageMasquePuissance;
    const int decalage = niveau == 0 ? 0 : niveau == 1 ? c : niveau == 2 ? kDecal4[c & 3] : niveau == 3 ? kDecal8[c & 7] : kDecal16[c & 15];
    const uint32_t masque = kMasquePixel[niveau] << decalage;
    for (int w = 0; w < NB_MOT_TETE; ++w) Mot_Courbe[w] &= masque;
}

void TRANSFERT_TETE() {
    const bool sansTete = Sans_Tete == 1;
    for (int w = 0; w < NB_MOT_TETE; ++w)
        BusWrite32(PCI_BAR0 + kLigneTete + 4u * static_cast<uint32_t>(w), sansTete ? 0u : Mot_Tete[w]);
}

void INIT_TETE() {
    if (AvancePapierRapide.load(std::memory_order_relaxed) || DemandeAvanceMoteur.load(std::memory_order_relaxed) != 0) {
        BusWrite32(PCI_BAR0 + kMotControle, 0);
        return;
    }
    const int vitesse = Vitesse();
    ReglageTete r = VitesseValide(vitesse) ? kReglages[vitesse] : kReglages[0];
    uint32_t bit23 = vitesse >= c5mmSec_mot && vitesse <= c200mmSec_mot ? 0x800000u : 0u;
    if (DemandePapierExtRapide == 1) {
        r = {6, 0, 0};
        bit23 = 0;
    }
    NombreStrobe = r.strobes;
    ValeurTete = static_cast<int16_t>((ConfApp.ReglageTeteThermique * 125 + 12500) / 100);
    const uint32_t mot = r.m | static_cast<uint32_t>(r.k) << 8 | static_cast<uint32_t>(r.strobes) << 16 |
                         0x400000u | bit23 | (static_cast<uint32_t>(ValeurTete) & 0xFFu) << 24;
    BusWrite32(PCI_BAR0 + kMotControle, mot);
    ATTENTE_1_MICRO();
}

void RESET_XIL_TETE() {
    ECR_REG(OFS_ECR(Reset_Fifo_Tete), 1);
    ATTENTE_ZERO_MICRO();
    ECR_REG(OFS_ECR(Reset_Fifo_Tete), 0);
    ATTENTE_ZERO_MICRO();
}

void RESET_TETE_ET_STROBE() {
    std::memset(Mot_Tete, 0, sizeof Mot_Tete);
    std::memset(Masque_Temp, 0, sizeof Masque_Temp);
    RESET_XIL_TETE();
}

void CALCUL_COMPTEUR_TETE() {
    const uint32_t parLigne = TicksParLigne(Vitesse());
    Compteur_IT_Tete = parLigne == 0 ? 0 : parLigne - 1;
}

void INIT_EMUL_TETE() {
    if (EmulPapier == 0 || MTemul != nullptr) return;
    MTemul = static_cast<uint8_t*>(std::calloc(640000, 1));   // kept for the life of the program
}

int POINTS_PAPIER_TEMUL() {
    const long rapport = RapportPapiermm > 0 ? RapportPapiermm : 40;
    const long w = static_cast<long>(HautReticPapierTotalmm) * 8 / rapport;
    return w >= 8 && w <= 2048 ? static_cast<int>(w) : 2048;
}

int PREMIER_POINT_TEMUL(int rang, int points) {
    return static_cast<int>(static_cast<long>(rang) * points / (OCTETS_LIGNE_TEMUL * 8));
}

// The sent line squeezed into the next ring line: the whole paper width over the strip's 800
// rows, each row set when any dot of its share is set (a share is at least one dot). A full
// ring drops the line.
void CALCUL_TETE_VISU() {
    if (MTemul == nullptr) return;
    const int16_t ecr = PtrEcrTemul.load(std::memory_order_relaxed);
    const int16_t suivant = static_cast<int16_t>(ecr >= NB_LIGNES_TEMUL - 1 ? 0 : ecr + 1);
    if (suivant == PtrLecTemul.load(std::memory_order_acquire)) {
        LignesTemulPerdues.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    const uint8_t* points = reinterpret_cast<const uint8_t*>(Mot_Tete);
    uint8_t* ligne = MTemul + static_cast<size_t>(ecr) * OCTETS_LIGNE_TEMUL;
    std::memset(ligne, 0, OCTETS_LIGNE_TEMUL);
    const int largeur = POINTS_PAPIER_TEMUL();
    constexpr int kRangs = OCTETS_LIGNE_TEMUL * 8;
    for (int r = 0; r < kRangs; ++r) {
        const int debut = PREMIER_POINT_TEMUL(r, largeur);
        const int fin = std::max(debut + 1, PREMIER_POINT_TEMUL(r + 1, largeur));
        for (int d = debut; d < fin && d < 2048; ++d) {
            if ((points[d / 8] >> (d % 8)) & 1u) {
                ligne[r / 8] = static_cast<uint8_t>(ligne[r / 8] | (1u << (r % 8)));
                break;
            }
        }
    }
    PtrEcrTemul.store(suivant, std::memory_order_release);
}
