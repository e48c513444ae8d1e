// Paper texts and marks of a time plot. Fast thread: every writer runs inside the head tick on
// the first dot line of a content line and only ORs glyph columns into Mot_Texte (or sets the
// label column CALC_MOTS_TETE stores). Every byte position goes through the bounded stores of
// paper/ligne_bornee.h. The strings and positions come from paper/chaines.cpp.
#include "customer/diri.h"
#include "display/curseurs_papier.h"
#include "paper/cartouche.h"
#include "paper/textes.h"

#include <cstdio>
#include <cstring>

#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "customer/services.h"
#include "paper/chaines.h"
#include "paper/ligne_bornee.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/vecteurs.h"
#include "storage/annotations.h"
#include "ui/texte.h"

// Lays text along the paper's run: each TEXTES_FT call that finds Inc_Point set moves the running
// texts on by one glyph column, and the character/column pairs below hold their progress between
// calls. Title and centimetre digits are plain stores into Mot_Texte, so they come before the
// annotations, messages and trigger dots, which are ORed in. The channel label takes another path,
// through ValeurAffNumero and SavPositionEntNumero. INIT_VAR_TETE rewinds finished texts and
// restarts the labels, whose progress through the channel list is kept in EntNumero.
uint8_t PtCarTitre, PtColTitre;
// Room for five digits and the terminator.
char Graduation[6];
uint8_t PtCarGrad, PtColGrad;
uint8_t Decompte_cm;
uint8_t PtCarAnnot, PtColAnnot;
uint8_t PtCarNum, PtColNum;
char StrNumeros[8];
const uint32_t (*Mot_Message)[NB_MOT_TETE] = nullptr;
std::atomic<uint8_t> PtLigneMess{0};
int16_t PosTriggerImprimante[NB_VOIE][2];
uint8_t BitTriggerImprimante[NB_VOIE][2];
uint8_t GrisTrig;

// A 3 x 5 digit in dots 2..6 and a blank fourth column.
const uint8_t MiniPoliceVer[40] = {
    0x7C, 0x44, 0x7C, 0x00,  // 0
    0x24, 0x7C, 0x04, 0x00,  // 1
    0x5C, 0x54, 0x74, 0x00,  // 2
    0x54, 0x54, 0x7C, 0x00,  // 3
    0x70, 0x10, 0x7C, 0x00,  // 4
    0x74, 0x54, 0x5C, 0x00,  // 5
    0x7C, 0x54, 0x5C, 0x00,  // 6
    0x40, 0x40, 0x7C, 0x00,  // 7
    0x7C, 0x54, 0x7C, 0x00,  // 8
    0x74, 0x54, 0x7C, 0x00,  // 9
};

namespace {

// Tied to the shift by 16 in TEXTES_FT: 250 = 62 x 4 + 2, the third byte of its word. Moving the
// number to another byte means changing that shift too.
constexpr int kOctetGraduation = 250;

// One switch out of three is enough; it gates the annotations and, outside the Diri mode, the
// channel labels.
bool AnnotationDemandee() {
    return Config.VarAnnotPapierAlarm == 1 || Config.VarAnnotPapierDepart == 1 || Config.VarAnnotPapierLongueur == 1;
}

// Advances a character/column pair over 16-column glyphs.
void Avancer(uint8_t& car, uint8_t& col) {
    if (++col > 15) {
        col = 0;
        ++car;
    }
}

// A label lasts 16 calls per character, so 48 for three characters, box columns included.
int NbCarNumero() { return Vodor == 1 ? 1 : 3; }

}  // namespace

// Out-of-range requests give a blank column, so callers may pass a terminator or any character
// code without testing it.
uint32_t COLONNE_POLICE(uint8_t c, int k) {
    const uint32_t* police = __atomic_load_n(&PoliceVer, __ATOMIC_ACQUIRE);
    if (police == nullptr || c < 32 || k < 0 || k > 15) return 0;
    // The table starts at code 32, hence the 512 (32 x 16). Column 3 of 'A' (65) is entry 65 x 16
    // + 3 - 512 = 531.
    const size_t i = static_cast<size_t>(c) * 16 + static_cast<size_t>(k) - 512;
    if ((i + 1) * sizeof(uint32_t) > TaillePoliceVer) return 0;
    return police[i];
}

// At the end of the text the position stays put, which is how INIT_VAR_TETE recognises a finished
// title.
void TITRE() {
    if (PtCarTitre >= cLongTitreTrace) return;
    const auto c = static_cast<uint8_t>(TitreTrace[PtCarTitre]);
    if (c == 0) return;
    Mot_Texte[NB_MOT_TETE - 1] = COLONNE_POLICE(c, PtColTitre) & GrisTexte;
    Avancer(PtCarTitre, PtColTitre);
}

void ANNOTATION() {
    if (!AnnotationDemandee() || PtCarAnnot >= LongueurMaxAnnot || PtCarAnnot >= cLongAnnotation) return;
    for (int i = 0; i < NB_VOIE; ++i) {
        const int c = static_cast<uint8_t>(NoVoiesON[i]);
        if (c == 255) break;
        if (c >= NB_VOIE) continue;
        const auto car = static_cast<uint8_t>(StrAnnotation[c][PtCarAnnot]);
        // 40 position units make one byte of 8 dots, and 4 bytes are the 32 dots of a glyph:
        // position 4000 gives byte 96, dots 768 to 799.
        if (car == 0) continue;
        // The text runs in the 32 dots just below the position.
        OU_MOT_LIGNE(Mot_Texte, VraiPosAnnotation[c] / 40 - 4, COLONNE_POLICE(car, PtColAnnot) & GrisTexte);
    }
    // Logic-track names share the annotations' character position, so they also stop at the length
    // limits tested on entry. 20 characters at most are read from a name.
    if (VOIES_LOGIQUES_SUR_PAPIER() && PtCarAnnot <= 19 && Config.VarNomVoie == 1 && NbVoiesLog != 0) {
        const int n = NbVoiesLog < 32 ? NbVoiesLog : 32;
        for (int k = 0; k < n; ++k) {
            const auto car = static_cast<uint8_t>(Config.NomVoieLog[k][PtCarAnnot]);
            if (car == 0) continue;
            OU_MOT_LIGNE(Mot_Texte, PosVoieLogMin[k] - 2, COLONNE_POLICE(car, PtColAnnot) & GrisTexte);
        }
    }
    // Advances even when no channel had a character here, so short texts leave blanks while longer
    // ones go on.
    Avancer(PtCarAnnot, PtColAnnot);
}

// State machine, one column per call: position 0/0 opens a box and picks the channel, the
// following calls give glyph columns, and column 15 of the last character closes it.
void AFF_NUMERO() {
    if (DiriVudi != 0 && Config.ChoixConfigDIRI != 0) {
        // The Diri mode labels its channels whatever the switches, except while it holds them.
        if (ArretAffNumeroDiri != 0) return;
    } else if (!AnnotationDemandee() || Config.VarNumero == 0) {
        SavPositionEntNumero = -1;
        return;
    }
    const int numero = EntNumero.load(std::memory_order_relaxed);
    if (numero < 0 || numero >= NB_VOIE) {   // 255: labelling ended
        SavPositionEntNumero = -1;
        return;
    }
    const int nbCar = NbCarNumero();
    if (PtCarNum == 0 && PtColNum == 0) {
        const int c = static_cast<uint8_t>(NoVoiesON[numero]);
        if (c == 255 || c >= NB_VOIE) {
            // Past the last channel: nothing more is labelled and no word is replaced.
            EntNumero.store(-1, std::memory_order_relaxed);
            ValeurAffNumero = 0;
            SavPositionEntNumero = -1;
            return;
        }
        ValeurAffNumero = 0xFFFFFFFF;   // the box's opening column
        // Moved on as soon as the box opens: during a label EntNumero already holds the next
        // index, and the text being printed comes from StrNumeros.
        EntNumero.store(static_cast<int8_t>(numero + 1), std::memory_order_relaxed);
        if (Vodor == 1) {
            StrNumeros[0] = static_cast<char>('1' + c);
            StrNumeros[1] = 0;
        } else {
            Mess_Voie(StrNumeros, static_cast<char>(c));
            if (Config.Valid_Epa_1000 == 1) StrNumeros[0] = 'P';
        }
        SavPositionEntNumero = PositionEntNumero;
    } else if (PtCarNum == nbCar - 1 && PtColNum == 15) {
        ValeurAffNumero = 0xFFFFFFFF;   // the closing column; the next call starts the next channel
        // Returns without Avancer, since stepping on from 0/0 would skip the next label's opening
        // column.
        PtCarNum = PtColNum = 0;
        return;
    } else {
        const auto car = PtCarNum < sizeof StrNumeros ? static_cast<uint8_t>(StrNumeros[PtCarNum]) : 0;
        // Bits 0 and 31 draw the long sides of the box. They are added after the grey mask, so
        // they stay solid at any text shade.
        ValeurAffNumero = (COLONNE_POLICE(car, PtColNum) & GrisTexte) | 0x80000001u;
    }
    Avancer(PtCarNum, PtColNum);
}

// The count doubles as the row index: with 40 left, row 39 is printed and 39 is stored, down to
// row 0. The acquire load precedes the read of Mot_Message, so a bitmap prepared before a release
// store of the count is seen complete.
void AJOUT_MESSAGE_FT() {
    const uint8_t reste = PtLigneMess.load(std::memory_order_acquire);
    if (Mot_Message == nullptr || reste == 0) return;
    PtLigneMess.store(static_cast<uint8_t>(reste - 1), std::memory_order_relaxed);
    for (int w = 0; w < NB_MOT_TETE; ++w) Mot_Texte[w] |= Mot_Message[reste - 1][w];
}

void AFF_TRIGGER_IMP() {
    // Flips on each call, so thresholds are marked on every other content line, which makes them
    // dotted.
    GrisTrig ^= 1;
    if (GrisTrig == 0) return;
    for (int i = 0; i < NB_VOIE; ++i) {
        const int c = static_cast<uint8_t>(NoVoiesON[i]);
        if (c == 255) break;
        if (c >= NB_VOIE) continue;
        for (int s = 0; s < 2; ++s)
            if (Config.AffichTriggEnt[c][s] == 1)
                OU_OCTET_LIGNE(Mot_Texte, PosTriggerImprimante[c][s], BitTriggerImprimante[c][s]);
    }
}

void TEXTES_FT() {
    if (!Inc_Point) return;
    TITRE();
    // The 80th call completes a centimetre: the counter goes from 79 to 80 and back to 0, and a
    // new number starts from its first digit.
    if (++Decompte_cm > 79) {
        Decompte_cm = 0;
        ++Compteur_cm;
        std::snprintf(Graduation, sizeof Graduation, "%u", Compteur_cm);
        PtCarGrad = PtColGrad = 0;
    }
    // The first character that is not a digit ends the number, so the terminator stops it. "12"
    // takes 8 content lines, 4 per digit.
    if (PtCarGrad < sizeof Graduation && Graduation[PtCarGrad] >= '0' && Graduation[PtCarGrad] <= '9') {
        const int chiffre = Graduation[PtCarGrad] - '0';
        const auto gris = static_cast<uint8_t>(GrisTexte >> 16);   // byte 250 is bits 16..23 of word 62
        OctetsLigne(Mot_Texte)[kOctetGraduation] = MiniPoliceVer[chiffre * 4 + PtColGrad] & gris;
        if (++PtColGrad > 3) {
            PtColGrad = 0;
            ++PtCarGrad;
        }
    }
    ANNOTATION();
    AFF_NUMERO();
    AJOUT_MESSAGE_FT();
    AFF_TRIGGER_IMP();
    CURSEUR_PAPIER();
    APPEL_FT_ANNOT_FICHIER();
    AJOUT_LIGNE_BMP();
}

void TEXTES_XY() { TITRE(); }

// Both parts are needed: index 0 restarts at the first entry of NoVoiesON, and position 0/0 makes
// the next AFF_NUMERO open a box instead of resuming a half-printed label.
void RESET_AFF_NUMERO() {
    EntNumero.store(0, std::memory_order_relaxed);
    PtCarNum = PtColNum = 0;
}

// Takes effect at AFF_NUMERO's range check, even in the middle of a label. The column position is
// left as it is, so labelling is resumed through RESET_AFF_NUMERO.
void ARRET_AFF_NUMERO() { EntNumero.store(-1, std::memory_order_relaxed); }

void INIT_VAR_TETE() {
    // A title still being printed keeps its place; only a finished or empty one is rewound and has
    // CalculTitre raised.
    if (PtCarTitre >= cLongTitreTrace || TitreTrace[PtCarTitre] == 0) {
        PtCarTitre = PtColTitre = 0;
        CalculTitre.store(1, std::memory_order_relaxed);
    }
    if (PtCarAnnot >= LongueurMaxAnnot) {
        PtCarAnnot = PtColAnnot = 0;
        CalculAnnot.store(1, std::memory_order_relaxed);
    }
    RESET_AFF_NUMERO();
    Point_Reticule = 0;
    Compteur_cm = 0;
    Mot_Declenchement.store(0xF000F000u, std::memory_order_relaxed);
    INIT_FIC_BMP();
}
