// Diri mode: logic remote decoding (per-sample step), the queued commands and front keys (main
// loop), the actions they run, the paper marks (head tick), the annotation texts, the status
// words and the channel names of the full-screen chart. A mark is started by storing its text
// and counters first and raising its flag last (release), so the head tick never prints a
// half-started mark; every position is checked at use, so nothing writes past the dot line.
#include "acquisition/etat_partage.h"
#include "customer/diri.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "acquisition/acquis_memoire.h"
#include "acquisition/lancement.h"
#include "app/coherence.h"
#include "core/config_store.h"
#include "core/date_heure.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/options.h"
#include "core/compteurs.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "customer/services.h"
#include "display/couleurs_voie.h"
#include "display/graphe_page.h"
#include "display/ligne_status.h"
#include "display/menu_graphique.h"
#include "display/reticule.h"
#include "display/reticule_papier.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "paper/cartouche.h"
#include "paper/chaines.h"
#include "paper/ligne_bornee.h"
#include "paper/menu_papier.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/textes.h"
#include "paper/tracer.h"
#include "paper/tracer_memoire.h"
#include "paper/vecteurs.h"
#include "remote/services.h"
#include "storage/ecriture_directe.h"
#include "storage/enreg_direct.h"
#include "storage/services.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/texte.h"
#include "ui/zones.h"

char DiriVudi = 0;
char AffBorneDiri = 0;
std::atomic<char> MarqueurVideo{0};
char TelecommandeDiri = 0;
char ArretAffNumeroDiri = 0;
char MessMarqueur_Diri[124];
int PosMarqueurDiri3;

std::atomic<char> PresenceTelecomDiri{0};
std::atomic<char> ErreurPresenceTelecomDiri{0};
uint8_t NumBitLogDiri, ValBitDiri, CptITLogique;
uint16_t OldTraceLogique;
std::atomic<uint8_t> CommandeAuxilDiri{0};

std::atomic<uint8_t> Marqueur_Diri_1{0};
uint8_t LignesSymboleDiri = 16;
std::atomic<uint8_t> Marqueur_Diri_2{0};
std::atomic<char> Marqueur_Diri_3{0};
uint8_t NbCarMarqueur_Diri_3, PtCarMarqueur_Diri_3;
char MessAnnotDiri[cNbAnnotDiri][cLongAnnotDiri];
int PositionMessAnnotDiri[cNbAnnotDiri];
int NbMessAnnotDiri;
std::atomic<char> Marqueur_Diri_4{0};
uint8_t NbCarMarqueur_Diri_4, PtCarMarqueur_Diri_4;
int MaxLongueurDiri;
char MessLogiqueDiri[cNbLogiqueDiri][cLongLogiqueDiri + 1];
std::atomic<char> Marqueur_Diri_5{0};
uint8_t NbCarMarqueur_Diri_5, PtCarMarqueur_Diri_5;
int MaxLongueurDiri5;

// An arrow pointing down the paper over a bar: 16 columns of 32 dots.
const uint32_t Police_Diri[16] = {
    0x00000000, 0x0000FFFF, 0x0000FFFF, 0x00010000, 0x00030000, 0x00070000, 0x000F0000, 0x001F0000,
    0x003FFFFF, 0x001F0000, 0x000F0000, 0x00070000, 0x00030000, 0x00010000, 0x0000FFFF, 0x0000FFFF,
};
const char SeparateurAnnotDiri[] = " - ";

namespace {

constexpr uint16_t kHorloge = 0x8000;   // clock bit of the inverted logic word
constexpr uint16_t kDonnee = 0x4000;    // data bit
constexpr uint8_t kAbsence = 12;        // sample rows without a clock edge: remote absent
constexpr int kLongTexteDiri = 120;
constexpr int kCarReprendNumero = 41;   // annotation characters after which the numbering resumes
constexpr int kPosMaxMot = static_cast<int>(sizeof(tPapier)) - 4;

bool Actif() { return DiriVudi != 0; }

tTracer EtatTrace() { return __atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED); }
// A memory acquisition runs (a finished one counts as stopped).
bool AcquisitionLancee() {
    const tAcquisTrans a = __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED);
    return a != cAcquisTransArret && a != cAcqTransTermine;
}

// A byte position of the dot line for a 4-byte glyph column.
int Borne(int pos) { return std::clamp(pos, 0, kPosMaxMot); }

// Dot lines per glyph column: two (32 lines a character), one above speed index 16.
int LignesParColonne() { return static_cast<int>(VitMoteur.load(std::memory_order_relaxed)) > 16 ? 1 : 2; }

// Advances a running text by one dot line; false once the character ends the text.
bool Avancer(uint8_t& ligne, uint8_t& car, int longueur) {
    if (++ligne >= 16 * LignesParColonne()) {
        ligne = 0;
        ++car;
    }
    return car < longueur;
}

uint32_t Colonne(char c, uint8_t ligne) {
    return COLONNE_POLICE(static_cast<uint8_t>(c), ligne / LignesParColonne()) & GrisTexte;
}

bool GraphiqueDirect() {
    return ContexteIHM.TypeIHM == cIHMGraphique && ContexteGraphique.TypeGraphe != cGrapheMem;
}

// ---- Paper marks (head tick) ----

void MarqueSymbole() {
    const uint8_t reste = Marqueur_Diri_1.load(std::memory_order_acquire);
    if (reste == 0) return;
    const int total = std::max<int>(LignesSymboleDiri, 1);
    const int ligne = std::clamp(total - static_cast<int>(reste), 0, total - 1);
    Mot_Texte[0] |= Police_Diri[ligne * 16 / total] & GrisTexte;
    Marqueur_Diri_1.store(static_cast<uint8_t>(reste - 1), std::memory_order_release);
}

void MarqueTic() {
    const uint8_t n = Marqueur_Diri_2.load(std::memory_order_acquire);
    if (n == 0) return;
    if (n > 1) Mot_Declenchement.fetch_or(0xF0F0F0F0u, std::memory_order_relaxed);
    Marqueur_Diri_2.store(static_cast<uint8_t>(n - 1), std::memory_order_release);
}

void MarqueTexteTete() {
    if (Marqueur_Diri_3.load(std::memory_order_acquire) == 0) return;
    uint8_t& car = PtCarMarqueur_Diri_3;
    const char c = car < kLongTexteDiri ? MessMarqueur_Diri[car] : '\0';
    if (c == '\0') {
        Marqueur_Diri_3.store(0, std::memory_order_release);
        return;
    }
    OU_MOT_LIGNE(Mot_Texte, Borne(PosMarqueurDiri3), Colonne(c, NbCarMarqueur_Diri_3));
    if (!Avancer(NbCarMarqueur_Diri_3, car, kLongTexteDiri) || MessMarqueur_Diri[car] == '\0')
        Marqueur_Diri_3.store(0, std::memory_order_release);
}

void MarqueAnnotations() {
    if (Marqueur_Diri_4.load(std::memory_order_acquire) == 0) return;
    uint8_t& car = PtCarMarqueur_Diri_4;
    if (Config.ChoixConfigDIRI != 2 || car >= MaxLongueurDiri) {
        Marqueur_Diri_4.store(0, std::memory_order_release);
        ArretAffNumeroDiri = 0;
        return;
    }
    for (int i = 0; i < NbMessAnnotDiri && i < cNbAnnotDiri; ++i) {
        const char c = MessAnnotDiri[i][car];
        if (c == '\0' || c == ' ') continue;
        OU_MOT_LIGNE(Mot_Texte, Borne(PositionMessAnnotDiri[i]), Colonne(c, NbCarMarqueur_Diri_4));
    }
    if (!Avancer(NbCarMarqueur_Diri_4, car, std::min(MaxLongueurDiri, cLongAnnotDiri))) {
        Marqueur_Diri_4.store(0, std::memory_order_release);
        ArretAffNumeroDiri = 0;
    } else if (car >= kCarReprendNumero) {
        ArretAffNumeroDiri = 0;
    }
}

void MarqueLegendes() {
    if (Marqueur_Diri_5.load(std::memory_order_acquire) == 0) return;
    uint8_t& car = PtCarMarqueur_Diri_5;
    const int n = std::min(NbVoiesLog, cNbLogiqueDiri);
    for (int k = 0; k < n && car < cLongLogiqueDiri; ++k) {
        const char c = MessLogiqueDiri[k][car];
        if (c == '\0' || c == ' ') continue;
        OU_MOT_LIGNE(Mot_Texte, Borne(PosVoieLogMin[k] - 2), Colonne(c, NbCarMarqueur_Diri_5));
    }
    if (!Avancer(NbCarMarqueur_Diri_5, car, std::min(MaxLongueurDiri5, cLongLogiqueDiri)))
        Marqueur_Diri_5.store(0, std::memory_order_release);
}

// ---- Queued command speeds ----

void Vitesse(tVitessePapier code) { MOD_VITESSE_LOG(code); }

}  // namespace

// ---- Logic remote ----

void TEST_LOGIQUE_DIRI() {
    if (!Actif()) return;
    if (Config.ChoixConfigDIRI == 0) {
        PresenceTelecomDiri = 0;
        HorlogeSynchronise.store(0, std::memory_order_relaxed);
        return;
    }
    if (NumBitLogDiri >= 8) {
        LOGIQUE_DIRI(ValBitDiri);
        NumBitLogDiri = 0;
    }
    const auto mot = static_cast<uint16_t>(~TabLecEntree[VOIE_LOGIQUE]);
    if ((mot & kHorloge) != 0 && (OldTraceLogique & kHorloge) == 0) {
        CptITLogique = 0;
        if (PresenceTelecomDiri.load(std::memory_order_relaxed) != 0) {
            if (HorlogeSynchronise.load(std::memory_order_relaxed) == 2) INC_DATE_IT(2);
            const uint8_t bit = (mot & kDonnee) != 0 ? 1 : 0;
            if (NumBitLogDiri != 0) {
                ValBitDiri = static_cast<uint8_t>(2 * ValBitDiri + bit);
                ++NumBitLogDiri;
            } else if (bit != 0) {
                NumBitLogDiri = 1;   // start bit
                ValBitDiri = 0;
            }
        }
    } else if (CptITLogique >= kAbsence - 1) {
        CptITLogique = kAbsence;
        if (HorlogeSynchronise.load(std::memory_order_relaxed) == 1) {
            HeureOK.store(1, std::memory_order_relaxed);
            HorlogeSynchronise.store(0, std::memory_order_relaxed);
            Valid_Millisec.store(0, std::memory_order_relaxed);
        }
        if (PresenceTelecomDiri.load(std::memory_order_relaxed) != 0) ErreurPresenceTelecomDiri = 1;
        PresenceTelecomDiri = 0;
    } else {
        ++CptITLogique;
        PresenceTelecomDiri = 1;
    }
    OldTraceLogique = mot;
}

void LOGIQUE_DIRI(uint8_t code) {
    switch (code) {
        case 2: MARQ_DIRI(2); break;
        case 14: MARQ_DIRI(3); break;
        case 16: MARQ_DIRI(1); break;
        case 127:
            if (HorlogeSynchronise.load(std::memory_order_relaxed) == 1) {
                HorlogeSynchronise.store(2, std::memory_order_relaxed);
                Valid_Millisec.store(1, std::memory_order_relaxed);
                HeureOK.store(2, std::memory_order_relaxed);
            }
            break;
        default:
            CommandeAuxilDiri.store(code, std::memory_order_release);
            AppelAuxil.store(0, std::memory_order_relaxed);
            break;
    }
}

void AUXIL_DIRI_VUDI() {
    const uint8_t code = CommandeAuxilDiri.exchange(0, std::memory_order_acq_rel);
    if (code == 0 || !Actif()) return;
    switch (code) {
        case 1: DIRI_FREEZE(2); break;
        case 3: MEMOIRE_DIRI(2); break;
        case 4: Vitesse(c10mmSec_mot); break;
        case 5: RESET_AFF_NUMERO(); break;
        case 6: Vitesse(c1mmSec_mot); break;
        case 7: RAZ_DIRI(); break;
        case 8: DIRI_PLEINE_ECRAN(); break;
        case 9: Vitesse(c200mmSec_mot); break;
        case 10: T_CART(); break;
        case 11: Vitesse(c50mmSec_mot); break;
        case 12: PAPIER_DIRI(2); break;
        case 13: Vitesse(c5mmSec_mot); break;
        case 18: Vitesse(c100mmSec_mot); break;
        case 20: HARDCOPY_DIRI(2); break;
        default: break;   // other codes are accepted and do nothing
    }
}

void TEST_DIRI(int key) {
    if (!Actif() || key < 0 || key > 78 || ContexteIHM.Contexte_Touche == cToucheNom) return;
    uint8_t code = 0;
    switch (key) {
        case 2: code = 5; break;
        case 22:
        case 78: code = 7; break;
        case 42: code = 3; break;
        case 43: code = 20; break;
        case 45: code = 1; break;
        case 46: code = 8; break;
        case 47: code = 12; break;
        case 48: code = 10; break;
        case 49: code = 6; break;
        case 50: code = 13; break;
        case 51: code = 4; break;
        case 52: code = 11; break;
        case 53: code = 18; break;
        case 54: code = 9; break;
        case 55: code = 16; break;
        case 56: code = 2; break;
        case 57: code = 14; break;
        default: return;
    }
    LOGIQUE_DIRI(code);
}

// ---- Actions ----

void PAPIER_DIRI(int action) {
    if (!Actif()) return;
    TelecommandeDiri = 1;
    if (Config.ModeAcqui != 0 || AvancePapierRapide.load(std::memory_order_relaxed) ||
        DemandeAvanceMoteur.load(std::memory_order_relaxed) != 0)
        return;
    const tTracer etat = EtatTrace();
    if (action != 0 && etat == cTracer_EnCours) {
        ARRET_TRACER();
    } else if (action == 1 && etat == cTracer_AttenteDeclenchement) {
        if (AcquisitionLancee())
            ARRET_TRACER();
        else
            TRIGGER_MIXTE_IHM_ARRET();
    } else if (action != 1 && etat == cTracer_Arret) {
        TRACER_DIRECT();
    } else if (action != 1 && etat == cTracer_AttenteDeclenchement) {
        TRIGGER_MIXTE_IHM_DIRECT();
    }
}

void MEMOIRE_DIRI(int action) {
    if (!Actif()) return;
    TelecommandeDiri = 1;
    if (Config.ModeAcqui == 0 && Config.ChoixSauveSurDisque == 1) {
        const bool enregistre = SauvegardeFloppyEnCours.load(std::memory_order_relaxed) != 0;
        if (action == 0 || (action == 2 && !enregistre))
            RELANCER_FLOPPY();
        else if (action == 1 || (action == 2 && enregistre))
            FERMETURE_FICHIER_DIRECT();
        return;
    }
    if (Config.ModeAcqui == 0) return;
    const bool lancee = AcquisitionLancee();
    if (action == 0 || (action == 2 && !lancee)) {
        if (lancee) return;
        LANCEMENT_ACQUISITION();
        ECRAN_LANCEMENT_ACQUISITION();
        if (EtatTrace() == cTracer_Arret) TRACER_DIRECT();
        DEMANDE_AFFICH_STATUS();
    } else if (lancee) {
        ABORT_ACQUIS();
        DEMANDE_AFFICH_STATUS();
    }
}

void DIRI_FREEZE(int action) {
    if (!Actif()) return;
    TelecommandeDiri = 1;
    if (!GraphiqueDirect()) {
        T_GRAPHIQUE();
        if (action == 2) return;
    }
    const bool fige = ContexteGraphique.FreezeEcran != 0;
    const bool arme = EtatTrace() == cTracer_AttenteDeclenchement;
    switch (action) {
        case 0:
            if (fige && !arme) MOD_FREEZE();
            break;
        case 1:
            if (!fige) MOD_FREEZE();
            break;
        default:
            if (!fige || !arme) MOD_FREEZE();
            break;
    }
}

bool HARDCOPY_EN_COURS_DIRI() { return EtatTrace() != cTracer_Arret && ConfBase.ModeTracer == 1; }

void HARDCOPY_DIRI(int action) {
    if (!Actif()) return;
    TelecommandeDiri = 1;
    if (action == 1 || (action == 2 && !HARDCOPY_EN_COURS_DIRI())) {
        if (GraphiqueDirect() && ContexteGraphique.FreezeEcran == 0) MOD_FREEZE();
        DEMANDE_TRACER_MEM_MANUEL();
    } else {
        ABORT_ACQUIS();
    }
}

void DIRI_PLEINE_ECRAN() {
    if (!Actif()) return;
    TelecommandeDiri = 1;
    AffBorneDiri = 1;
    if (GraphiqueComplet != 0) {
        GraphiqueComplet = 0;
        T_GRAPHIQUE_IHM();
    } else {
        GRAPHIQUE_COMPLET();
    }
}

void RAZ_DIRI() {
    if (!Actif()) return;
    PAPIER_DIRI(1);
    MEMOIRE_DIRI(1);
    if (HARDCOPY_EN_COURS_DIRI()) HARDCOPY_DIRI(0);
    DIRI_FREEZE(0);
    if (GraphiqueComplet != 0) REAFFICHAGE_FT();
}

void T_CART() {
    if (!Actif()) return;
    TelecommandeDiri = 1;
    if (CartoucheEnCours != 0)
        ABORT_CARTOUCHE();
    else
        APPEL_CARTOUCHE();
}

// ---- Marks ----

void ENVOIE_TEXTE_HOR_TETE() {
    Marqueur_Diri_3.store(0, std::memory_order_release);
    NbCarMarqueur_Diri_3 = 0;
    PtCarMarqueur_Diri_3 = 0;
    if (MessMarqueur_Diri[0] != '\0') Marqueur_Diri_3.store(1, std::memory_order_release);
}

void MARQ_DIRI(int kind) {
    switch (kind) {
        case 1:
            // 32 dot lines from speed index 17; the symbol is halved below.
            LignesSymboleDiri = static_cast<int>(VitMoteur.load(std::memory_order_relaxed)) >= 17 ? 32 : 16;
            Marqueur_Diri_1.store(LignesSymboleDiri, std::memory_order_release);
            break;
        case 2: Marqueur_Diri_2.store(cLignesTicDiri, std::memory_order_release); break;
        case 3: ENVOIE_TEXTE_HOR_TETE(); break;
        default: return;
    }
    MarqueurVideo.store(static_cast<char>(kind), std::memory_order_relaxed);
    MarqueurAcquisition = static_cast<char>(kind);
}

void INIT_MARQ_DIRI() {
    Marqueur_Diri_1 = 0;
    Marqueur_Diri_2 = 0;
    Marqueur_Diri_3 = 0;
    Marqueur_Diri_4 = 0;
    Marqueur_Diri_5 = 0;
}

void MARQUEUR_DIRI() {
    if (!Actif()) return;
    MarqueSymbole();
    MarqueTic();
    MarqueTexteTete();
    MarqueAnnotations();
    MarqueLegendes();
}

void DEMARRE_ANNOT_DIRI() {
    if (!Actif() || Config.ChoixConfigDIRI == 0) return;
    if (Config.ChoixConfigDIRI == 2) {
        INIT_ANNOT_DIRI();
        NbCarMarqueur_Diri_4 = 0;
        PtCarMarqueur_Diri_4 = 0;
        if (MaxLongueurDiri > 0) {
            ArretAffNumeroDiri = 1;
            Marqueur_Diri_4.store(1, std::memory_order_release);
        }
    }
    if (VOIES_LOGIQUES_SUR_PAPIER() && BaseDeTempsExterne == 0) {
        INIT_LOGIQUE_DIRI();
        NbCarMarqueur_Diri_5 = 0;
        PtCarMarqueur_Diri_5 = 0;
        Marqueur_Diri_5.store(1, std::memory_order_release);
    }
}

// ---- Annotation texts ----

void CAL_ZK(char* dest, float value) {
    const double v = value;
    if (v != 0.0 && v > -0.001 && v < 0.001) {
        std::snprintf(dest, 16, "%9.3E", v);
        return;
    }
    char t[48];
    std::snprintf(t, sizeof t, "%8.3f", v);
    size_t n = std::strlen(t);
    if (std::strchr(t, '.') != nullptr) {
        while (n > 0 && t[n - 1] == '0') t[--n] = '\0';
        if (n > 0 && t[n - 1] == '.') t[--n] = '\0';
    }
    std::snprintf(dest, 16, "%.15s", t);
}

void INIT_ANNOT_DIRI() {
    std::memset(MessAnnotDiri, 0, sizeof MessAnnotDiri);
    std::memset(PositionMessAnnotDiri, 0, sizeof PositionMessAnnotDiri);
    NbMessAnnotDiri = 0;
    MaxLongueurDiri = 0;
    if (Config.ChoixConfigDIRI == 0) return;
    for (int ch = 0; ch < NB_VOIE && NbMessAnnotDiri + 1 < cNbAnnotDiri; ++ch) {
        if (!TST_B_ONOFF(Config.OnOffPap, ch)) continue;
        char a[16], ab[16], nom[27];
        CAL_ZK(a, Config.CoeffFoncA[ch]);
        CAL_ZK(ab, Config.CoeffFoncA[ch] + Config.CoeffFoncB[ch]);
        std::snprintf(nom, sizeof nom, "%.26s", Config.NomVoie[ch]);
        if (char* p = std::strchr(nom, '(')) *p = '\0';
        char unite[7];
        std::snprintf(unite, sizeof unite, "%.6s", Config.UnitFonc[ch]);
        const int pos = 230 - PosEcrMin[ch];
        char* l1 = MessAnnotDiri[NbMessAnnotDiri];
        char ligne[80];
        std::snprintf(ligne, sizeof ligne, "%.15s%.3s%d %.26s", a, SeparateurAnnotDiri, ch + 1, nom);
        std::snprintf(l1, cLongAnnotDiri, "%.49s", ligne);
        PositionMessAnnotDiri[NbMessAnnotDiri++] = pos;
        char* l2 = MessAnnotDiri[NbMessAnnotDiri];
        std::snprintf(l2, cLongAnnotDiri, "%.15s%.3s%.6s", ab, SeparateurAnnotDiri, unite);
        PositionMessAnnotDiri[NbMessAnnotDiri++] = pos + 10;
        for (char* l : {l1, l2}) {
            size_t n = std::strlen(l);
            while (n > 0 && l[n - 1] == ' ') l[--n] = '\0';
            MaxLongueurDiri = std::max(MaxLongueurDiri, static_cast<int>(n));
        }
    }
}

void CALCUL_MESS_LOG(char* text, uint8_t input, uint8_t width, char, char) {
    if (text == nullptr) return;
    char t[64];
    size_t n = 0;
    auto ajoute = [&](const char* s, size_t max) {
        for (size_t i = 0; i < max && s[i] != '\0' && n < sizeof t - 1; ++i) t[n++] = s[i];
    };
    if (input < 32) ajoute(Config.NomVoieLog[input], 10);
    if (input < cNbLogiqueDiri) {
        char etat[9] = {};
        for (int e = 0; e < 2 && n < width; ++e) {
            std::memcpy(etat, Config.ZudaziDiri.NomMaxVoieLog[input + e * cNbLogiqueDiri], 8);
            t[n++] = '/';
            ajoute(etat, 8);
        }
    }
    const size_t w = std::min<size_t>(width, sizeof t - 1);
    while (n < w) t[n++] = ' ';
    std::memcpy(text, t, w);
    text[w] = '\0';
}

void INIT_LOGIQUE_DIRI() {
    for (auto& l : MessLogiqueDiri) {
        std::memset(l, ' ', cLongLogiqueDiri);
        l[cLongLogiqueDiri] = '\0';
    }
    const int n = std::min(NbVoiesLog, cNbLogiqueDiri);
    for (int k = 0; k < n; ++k) CALCUL_MESS_LOG(MessLogiqueDiri[k], static_cast<uint8_t>(k), cLongLogiqueDiri, 1, 0);
    MaxLongueurDiri5 = cLongLogiqueDiri;
}

// ---- Configuration and start-up ----

void INIT_SIMUL_DIRI() {
    if (!Actif()) return;
    if (Config.ChoixConfigDIRI == 2) {
        ArretAffNumeroDiri = 1;
        SAUVE_GLOBAL();
        INIT_ANNOT_DIRI();
    } else {
        ArretAffNumeroDiri = 0;
        INIT_ANNOT_DIRI();
    }
}

void INIT_DEPART_DIRI() {
    if (!Actif()) return;
    if (DiriVudi == 1)
        std::snprintf(MessMarqueur_Diri, sizeof MessMarqueur_Diri, "REZU");
    else
        CALCUL_TITRE_VERSION_N(MessMarqueur_Diri, kLongTexteDiri + 1);
    OldTraceLogique = static_cast<uint16_t>(~TabLecEntree[VOIE_LOGIQUE]);
    NumBitLogDiri = 0;
    CptITLogique = kAbsence;
    INIT_MARQ_DIRI();
    INIT_SIMUL_DIRI();
}

bool REGLE_HORLOGE_DIRI(const struct tm& t) {
    if (!Actif() || PresenceTelecomDiri.load(std::memory_order_relaxed) == 0) return false;
    struct tm copie = t;
    copie.tm_isdst = -1;
    const time_t s = mktime(&copie);
    if (s == static_cast<time_t>(-1)) return false;
    tvHT.tv_sec.store(static_cast<int64_t>(s), std::memory_order_relaxed);
    tvHT.tv_usec.store(0, std::memory_order_relaxed);
    HorlogeSynchronise.store(1, std::memory_order_relaxed);
    INIT_DATE();
    return true;
}

// ---- Screen ----

void STATUS_DIRI() {
    const int h = HauteurCarac + 4;
    const tRectangle r = {0, static_cast<short>(std::max(FenetreYMax - h, 0)), FenetreXMax, static_cast<short>(h), 0, 0, 0};
    PEINDRE_ZONE_ECRAN(r, Cairo_Courant, BLACK);
    const char sav = TexteSansFond;
    TexteSansFond = 0;
    int x = r.X + 4;
    const short y = static_cast<short>(r.Y + 2);
    auto mot = [&](const char* texte, uint32_t fond, uint32_t car) {
        CoulFond = fond;
        CoulCar = car;
        CurseurX = static_cast<short>(x);
        CurseurY = y;
        ECR_TEXTE(texte);
        x += LARGEUR_POLICE_X(texte) + LongBlanc * 2;
    };
    if (ContexteGraphique.FreezeEcran != 0) mot(POS_MESS_C(&M_ModeFige, 0), RED, WHITE);
    if (EtatTrace() != cTracer_Arret) mot(POS_MESS_C(&M_StatusDiri, 0), YELLOW, BLACK);
    if (AcquisitionLancee()) mot(POS_MESS_C(&M_StatusDiri, 1), YELLOW, BLACK);
    TexteSansFond = sav;
    COPY_ZONE_GRAPHIQUE(r, Cairo_Courant, cCairo_ZONE_GRAPHIQUE);
    AFF_ZONE_LCD(r);
}

void AFF_BORNE_HAUT_SUP_DIRI() {
    if (!Actif() || AffBorneDiri == 0) return;
    int voies[NB_VOIE];
    int n = 0;
    for (int ch = 0; ch < NB_VOIE; ++ch)
        if (TST_B_ONOFF(OnOffGraOk, ch)) voies[n++] = ch;
    if (n == 0) return;
    const int sav = PoliceCourante;
    const int parColonne = n > 15 ? 6 : 5;
    if (n > 15) CHANGE_POLICE(cPoliceNormale - 2);
    const char savFond = TexteSansFond;
    TexteSansFond = 1;
    int x = FenetreScroll.X + 4;
    for (int debut = 0; debut < n; debut += parColonne) {
        int largeur = 0;
        for (int i = debut; i < n && i < debut + parColonne; ++i) {
            char nom[28];
            std::snprintf(nom, sizeof nom, "%.26s", Config.NomVoie[voies[i]]);
            CoulCar = CCOUL(voies[i]);
            CurseurX = static_cast<short>(x);
            CurseurY = static_cast<short>(FenetreScroll.Y + 2 + (i - debut) * HauteurCarac);
            ECR_TEXTE(nom);
            largeur = std::max(largeur, LARGEUR_POLICE_X(nom));
        }
        x += largeur + 10;
    }
    TexteSansFond = savFond;
    CHANGE_POLICE(sav);
}

// ---- Forwarding operations ----

void TRIGGER_MIXTE_DIRECT() { TRIGGER_MIXTE_IHM_DIRECT(); }
void TRIGGER_MIXTE_ARRET() { TRIGGER_MIXTE_IHM_ARRET(); }
void DATE_TELECOM_DIRI() {
    if (Actif() && PresenceTelecomDiri.load(std::memory_order_relaxed) != 0)
        HorlogeSynchronise.store(1, std::memory_order_relaxed);
}
bool TST_DIRI_SI_POSSIBLE() { return Actif() && PresenceTelecomDiri.load(std::memory_order_relaxed) != 0; }
