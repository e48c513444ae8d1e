// Paper strings and positions: speed texts, the paper-font conversion, the title and annotation
// texts, the channels on paper with their annotation positions, and the logic-track layout.
// CALC_CHAINES_TETE runs on the fast thread (5 ms tick), the same thread as the head tick that
// prints these strings; everything else runs on the main thread when a trace starts or its
// speed changes.
#include "paper/chaines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/coherence.h"
#include "core/date_heure.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/reticule.h"
#include "display/reticule_papier.h"
#include "display/bornes.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "display/temps_textes.h"
#include "ui/messages.h"
#include "paper/impression.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/vecteurs.h"
#include "settings/services.h"
#include "storage/noms.h"
#include "storage/services.h"
#include "platform/calllog.h"
#include "power/epa_calcul.h"
#include "power/epa_tables.h"
#include "ui/message_text.h"

char TitreTrace[cLongTitreTrace];
char StrAnnotation[NB_VOIE][cLongAnnotation];
uint16_t LongueurMaxAnnot;
tOn_Off_7381_1 OnOffPapier;
char NbVoiesON;
uint16_t VraiPosAnnotation[NB_VOIE];
int TailleLog;
// The paper font holds each text's own 8-bit set (see LEC_POLICE), so the code page 437
// conversion table is kept but no longer applied.
char DosPossible = 0;

const uint8_t ChangCaracDOS[44][2] = {
    {176, 248}, {199, 128}, {252, 129}, {233, 130}, {226, 131}, {228, 132}, {224, 133}, {229, 134},
    {231, 135}, {234, 136}, {235, 137}, {232, 138}, {239, 139}, {238, 140}, {236, 141}, {196, 142},
    {197, 143}, {201, 144}, {230, 145}, {198, 146}, {244, 147}, {246, 148}, {242, 149}, {249, 151},
    {251, 150}, {237, 161}, {225, 97},  {161, 173}, {181, 230}, {241, 164}, {223, 225}, {178, 253},
    {177, 241}, {138, 181}, {129, 182}, {130, 183}, {131, 184}, {132, 185}, {133, 186}, {134, 187},
    {135, 188}, {136, 189}, {137, 190}, {255, 255},
};

const float NewtTab_VAVO[9] = {200, 100, 40, 20, 10, 8, 4, 2, 1};

namespace {

constexpr const char* kMesFullScale = " f.s.";

// Appends a text to a bounded buffer.
void Ajouter(char* dst, size_t taille, const char* src) {
    const size_t n = std::strlen(dst);
    if (n + 1 >= taille || src == nullptr) return;
    std::snprintf(dst + n, taille - n, "%s", src);
}

void AjouterCar(char* dst, size_t taille, char c) {
    const char s[2] = {c, 0};
    Ajouter(dst, taille, s);
}

// "%#.1f"-style number with a ".0" end removed.
void Nombre(char* dst, size_t taille, const char* format, double v) {
    std::snprintf(dst, taille, format, v);
    const size_t n = std::strlen(dst);
    if (n >= 2 && dst[n - 1] == '0') dst[n - 2] = 0;
}

const tReticEcran_7381_1& Retic() {
    if (PARAMETRES_SUR_PAPIER()) return RETIC_PAPIER();
    return ConfRetic != nullptr ? *ConfRetic : Config.ReticEcran;
}

int Bande(int c) { return BANDE_PAPIER(c); }

bool Memoire() { return ConfBase.ModeTracer == 1; }

bool AnnotationDemandee() {
    return Config.VarAnnotPapierAlarm == 1 || Config.VarAnnotPapierDepart == 1 || Config.VarAnnotPapierLongueur == 1;
}

}  // namespace

// ---- Speed texts ----

void CALCUL_VITESSE_FT(tVitessePapier code, char* text, char style) {
    if (text == nullptr) return;
    text[0] = 0;
    const int v = static_cast<int>(code);
    if (!VitesseValide(v)) {
        const char* sans = POS_MESS(&M_FenetreFFT_SANS);
        std::snprintf(text, cLongTexteVitesse, "%s", sans != nullptr ? sans : "");
        return;
    }
    // 5 ms ticks per millimetre: the motor table below 1 mm/s, the table of fast speeds above.
    const double p = v <= c20mmMin_mot ? 20.0 * TabNombreITParMicroPas[v] : NewtTab_VAVO[v - c1mmSec_mot];
    double vitesse = 200.0 / p;
    int unite = 2;
    if (vitesse < 1) {
        vitesse *= 60;
        unite = 1;
        if (vitesse < 1) {
            vitesse *= 60;
            unite = 0;
        }
    }
    char nombre[16];
    Nombre(nombre, sizeof nombre, "%#2.1f", vitesse);
    Ajouter(text, cLongTexteVitesse, nombre);
    Ajouter(text, cLongTexteVitesse, POS_MESS_N(&M_TabVit_1, unite));
    if (style == 1)
        Ajouter(text, cLongTexteVitesse, "-");
    else if (style == 0)
        AjouterCar(text, cLongTexteVitesse, cSymboleVitesse);
    else
        Ajouter(text, cLongTexteVitesse, "\xE2\x9F\xBA");

    // Time per centimetre: 50 x P milliseconds.
    double temps = 50.0 * p;
    int u = 1;   // ms
    if (temps >= 1000) {
        temps /= 1000;
        u = 2;
        if (temps >= 60) {
            temps /= 60;
            u = 3;
            if (temps >= 60) {
                temps /= 60;
                u = 4;
            }
        }
    }
    char periode[32];
    Nombre(periode, sizeof periode, "%#3.1f", temps);
    Ajouter(periode, sizeof periode, POS_MESS_N(&M_TabPeriodeUnite, u));
    ENLEVER_ZERO(periode);
    Ajouter(text, cLongTexteVitesse, periode);
    Ajouter(text, cLongTexteVitesse, "/cm  ");
}

void CALCUL_VITESSE(tVitessePapier code, char* text, char style) {
    if (text == nullptr) return;
    text[0] = 0;
    const int type = Config.TrigDepart.Type;
    if (static_cast<int>(code) <= static_cast<int>(VitesseMaxPossible) + 1 && (type == 1 || type == 2) &&
        Config.VitessePapierExt == 0) {
        CALCUL_VITESSE_FT(code, text, style);
    } else if (style == 2) {
        const char* sans = POS_MESS(&M_Sans);
        std::snprintf(text, cLongTexteVitesse, "%s", sans != nullptr ? sans : "");
    } else if (Config.VitessePapierExt == 0) {
        CALCUL_VITESSE_FT(code, text, style);
    } else {
        const char* ext = POS_MESS_C(&M_VitesseExt, 1);
        std::snprintf(text, cLongTexteVitesse, "%s ", ext != nullptr ? ext : "");
    }
}

// ---- Character conversion ----

unsigned char TEST_CARAC_TEXTE_DOS(char c) {
    const auto u = static_cast<uint8_t>(c);
    for (const auto& paire : ChangCaracDOS) {
        if (paire[0] == 255 && paire[1] == 255) break;
        if (paire[0] == u) return paire[1];
    }
    return u;
}

namespace {

// Characters of ISO 8859-2 and ISO 8859-5 from code 0xA0 on.
const uint16_t kJeuPolonais[96] = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164,
    0x0179, 0x00AD, 0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102,
    0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170,
    0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

uint16_t CarJeuRusse(int i) {
    const int code = 0xA0 + i;
    if (code == 0xA0) return 0x00A0;
    if (code == 0xAD) return 0x00AD;
    if (code == 0xF0) return 0x2116;
    if (code == 0xFD) return 0x00A7;
    return static_cast<uint16_t>(0x0401 + (code - 0xA1));
}

// Code of a Unicode character in the paper font's set of the language (0 when the set lacks it).
uint8_t CodeDansLeJeu(uint32_t u, int langue) {
    if (u < 0x80) return static_cast<uint8_t>(u);
    if (u < 0xA0) return 0;
    if (langue != 6 && langue != 7) return u < 0x100 ? static_cast<uint8_t>(u) : 0;
    for (int i = 0; i < 96; ++i)
        if ((langue == 6 ? kJeuPolonais[i] : CarJeuRusse(i)) == u) return static_cast<uint8_t>(0xA0 + i);
    return 0;
}

}  // namespace

// Catalogue texts whose first character is the set's code 0xB6 (Polish s-acute, Russian Zhe) or
// that hold characters outside the set are kept as UTF-8 behind the byte 0xB6, and paper strings
// hold them anywhere. The paper prints bytes through the language's table, so each such run
// becomes the set's codes; a character the set lacks prints '?'. A run ends at the end of the
// text or at the first byte that does not continue UTF-8. 0xB6 marks a run when the run behind it
// holds a multi-byte character, and at the start of a text in the Latin-1 languages (where it is
// no letter); otherwise it is the letter, so a converted text converts to itself.
void TEXTE_JEU_PAPIER(char* text) {
    if (text == nullptr) return;
    const int langue = LANGUE();
    const bool latin1 = langue != 6 && langue != 7;
    auto* s = reinterpret_cast<unsigned char*>(text);
    size_t lu = 0, ecrit = 0;
    while (s[lu] != 0) {
        if (s[lu] != 0xB6 || !((lu == 0 && latin1) || SuiteUtf8(s + lu + 1))) {
            s[ecrit++] = s[lu++];
            continue;
        }
        ++lu;
        while (s[lu] != 0) {
            if (s[lu] < 0x80) {
                s[ecrit++] = s[lu++];
                continue;
            }
            uint32_t u = 0;
            const int n = Utf8MultiOctet(s + lu, &u);
            if (n == 0) break;
            const uint8_t code = CodeDansLeJeu(u, langue);
            s[ecrit++] = code != 0 ? code : '?';
            lu += static_cast<size_t>(n);
        }
    }
    s[ecrit] = 0;
}

void CALCUL_TEXTE_DOS(char* text) {
    if (text == nullptr) return;
    TEXTE_JEU_PAPIER(text);
    if (DosPossible == 0) return;
    for (char* p = text; *p != 0; ++p) *p = static_cast<char>(TEST_CARAC_TEXTE_DOS(*p));
}

void ENLEVER_ZERO(char* text) {
    if (text == nullptr) return;
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') text[--n] = 0;
}

void MESS_NUM_PARAM(char* text, char channel) {
    if (text == nullptr) return;
    const int k = static_cast<uint8_t>(channel);
    // In power analysis a parameter goes by its own name, unless it stands for an input.
    if (Config.Valid_Epa_1000 == 1 && k < NB_PARAM_EPA) {
        if (BitValeur[k].GrandeurEPA() == 7) {
            Mess_Voie(text, static_cast<char>(BitValeur[k].EntreeEPASup()));
        } else {
            std::snprintf(text, sizeof Mes_Param[0], "%s", MES_PARAM(channel));
        }
        return;
    }
    Mess_Voie(text, channel);
}

// ---- Title and annotations ----

void INIT_CHAINE_GRADUATION() {}

namespace {

// Time scale of a memory trace: per division on a BMP page, else per centimetre of paper.
void AjouterEchelleMemoire(char* titre, size_t taille) {
    char temps[cLongTexteTemps + 8];
    if (Config.Papier_A4 != 0) {
        double division = BDT_Division;
        if (BaseDeTempsExterne == 2) division /= 5;
        CALCUL_TEMPS_TIME_BASE(temps, division);
        Ajouter(titre, taille, temps);
        Ajouter(titre, taille, "/div");
    } else if (BlocCourant.SauveEchant > 0) {
        // The block's sample period times the samples a centimetre of paper holds at the paper
        // scale: the paper scale's index read as a time-base index gave a time of nanoseconds.
        const int e = std::clamp<int>(Config.Echelle_Papier, 0, 12);
        const double us = static_cast<double>(BlocCourant.SauveEchant) * TabEchellePapier[e] * 10.0;
        CALCUL_TEMPS(temps, us / 1e6, 0);
        Ajouter(titre, taille, temps);
        Ajouter(titre, taille, "/cm  ");
    } else {
        // An external clock: no period, the samples per millimetre instead.
        CALCUL_ECHELLE_PAPIER(temps, sizeof temps, Config.Echelle_Papier);
        Ajouter(titre, taille, temps);
        Ajouter(titre, taille, "  ");
    }
}

}  // namespace

void INIT_CHAINE_TITRE() {
    char titre[512] = "";
    if (Memoire()) {
        Ajouter(titre, sizeof titre, POS_MESS(&M_TexteTrig));
        if (ModeRecuperationFichierREC == 1) {
            char nom[27];
            std::snprintf(nom, sizeof nom, "%.26s", NomFichierCourant);
            ENLEVER_ZERO(nom);
            Ajouter(titre, sizeof titre, "File=");
            Ajouter(titre, sizeof titre, nom);
            Ajouter(titre, sizeof titre, " ");
        }
        char date[cLongDateMem];
        RECUP_DATE_MEM(date, Config.FormatDate);
        Ajouter(titre, sizeof titre, date);
        Ajouter(titre, sizeof titre, " ");
        if (Config.SortiePapier == 0) AjouterEchelleMemoire(titre, sizeof titre);
    } else {
        AjouterCar(titre, sizeof titre, cSymboleHorloge);
        char temps[96];
        if (Config.VarChrono == 1) {
            std::snprintf(temps, sizeof temps, "%02u:%02u:%02u", DureeTrace[2], DureeTrace[1], DureeTrace[0]);
        } else {
            tHorloge h{};
            RECUP_DATE_TEMPS_REEL(&h);
            char heure[sizeof timebuf];
            char date[sizeof datebuf];
            CALCUL_DATE(&h, heure, date, Config.FormatDate);
            std::snprintf(temps, sizeof temps, "%s %s", date, heure);
        }
        Ajouter(titre, sizeof titre, temps);
        Ajouter(titre, sizeof titre, " ");
        int v = static_cast<int>(VitMoteur.load(std::memory_order_relaxed));
        if (v > c200mmSec_mot) v = 0;
        char vitesse[cLongTexteVitesse];
        CALCUL_VITESSE(static_cast<tVitessePapier>(v), vitesse, 0);
        Ajouter(titre, sizeof titre, vitesse);
    }
    char utilisateur[sizeof Config.MessTitre + 1];
    std::snprintf(utilisateur, sizeof utilisateur, "%.*s", static_cast<int>(sizeof Config.MessTitre), Config.MessTitre);
    Ajouter(titre, sizeof titre, utilisateur);
    ENLEVER_ZERO(titre);
    CALCUL_TEXTE_DOS(titre);
    std::snprintf(TitreTrace, sizeof TitreTrace, "%.199s", titre);
    CalculTitre.store(0, std::memory_order_relaxed);
}

void INIT_CHAINE_ANNOT() {
    if (!AnnotationDemandee()) return;
    if (Memoire()) INIT_DATA_TETE();
    uint16_t longueur = 0;
    for (int i = 0; i < NB_VOIE; ++i) {
        const int c = static_cast<uint8_t>(NoVoiesON[i]);
        if (c == 255) break;
        if (c >= NB_VOIE) continue;
        char a[256] = "";
        char t[128];
        AjouterCar(a, sizeof a, cSymboleHorloge);
        MESS_NUM_PARAM(t, static_cast<char>(c));
        Ajouter(a, sizeof a, t);
        Ajouter(a, sizeof a, ":");
        if (Config.VarNomVoie == 1) {
            CALCUL_NOM_VOIE(t, static_cast<uint8_t>(c));
            Ajouter(a, sizeof a, t);
            Ajouter(a, sizeof a, ":");
        }
        switch (Config.TypeAnnot) {
            case 0:
                if (Config.VarNomVoie == 0) a[0] = 0;
                break;
            case 1:
                t[0] = 0;
                if (PARAMETRES_SUR_PAPIER()) {
                    // A parameter has no input settings: its value at the memory row the head
                    // prints, on its span as the memory view reads it (not input c's scale).
                    CAL_VAL_TR_EPA(t, static_cast<char>(c),
                                   BufferValeurImprimante[static_cast<int>(CptEpaisseur)][c]);
                    Ajouter(a, sizeof a, t);
                    break;
                }
                MESSAGE_ENTREE(static_cast<char>(c), t);
                Ajouter(a, sizeof a, t);
                if (Memoire()) {
                    // The memory row the head prints, converted by INIT_DATA_TETE above: its value
                    // as the chart's readouts write it.
                    Ajouter(a, sizeof a, " ");
                    t[0] = 0;
                    MESSAGE_ENTREE_APRES_ETAL_BORNER(t, static_cast<char>(c),
                                                     BufferValeurImprimante[static_cast<int>(CptEpaisseur)][c]);
                    Ajouter(a, sizeof a, t);
                }
                break;
            case 2:
                t[0] = 0;
                AFF_FS_EPA(t, static_cast<char>(c), 65536.0f);
                Ajouter(a, sizeof a, t);
                Ajouter(a, sizeof a, kMesFullScale);
                break;
            case 3:
                CALCUL_ECHELLE_CM(t, static_cast<char>(c));
                Ajouter(a, sizeof a, t);
                break;
            case 4:
                t[0] = 0;
                CAL_VAL_TR_EPA(t, static_cast<char>(c), 0);
                Ajouter(a, sizeof a, t);
                Ajouter(a, sizeof a, "/");
                t[0] = 0;
                CAL_VAL_TR_EPA(t, static_cast<char>(c), 65536);
                Ajouter(a, sizeof a, t);
                break;
            default:
                break;
        }
        if (a[0] != 0) Ajouter(a, sizeof a, " ");
        CALCUL_TEXTE_DOS(a);
        std::snprintf(StrAnnotation[c], sizeof StrAnnotation[c], "%.63s", a);
        CALCUL_AFF_TRIGGER_IMP(static_cast<char>(c));
        longueur = std::max<uint16_t>(longueur, static_cast<uint16_t>(std::strlen(StrAnnotation[c])));
    }
    if (Config.OnOffPap.VarVoieSup == 1) {
        for (int k = 0; k < NbVoiesLog && k < 32; ++k) {
            char nom[32];
            TR_NOM_LOG(nom, static_cast<uint8_t>(k));
            longueur = std::max<uint16_t>(longueur, static_cast<uint16_t>(std::strlen(nom)));
        }
    }
    LongueurMaxAnnot = longueur;
    CalculAnnot.store(0, std::memory_order_relaxed);
}

void CALC_CHAINES_TETE() {
    if (CalculAnnot.load(std::memory_order_relaxed) != 0) INIT_CHAINE_ANNOT();
    if (CalculTitre.load(std::memory_order_relaxed) == 1) INIT_CHAINE_TITRE();
}

void INIT_CHAINES_TETE() {
    if (Memoire()) {
        const char* trig = POS_MESS(&M_TexteTrig);
        std::snprintf(TitreTrace, sizeof TitreTrace, "%s", trig != nullptr ? trig : "");
    } else {
        TitreTrace[0] = cSymboleHorloge;
        TitreTrace[1] = 0;
    }
    for (int c = 0; c < NB_VOIE; ++c) {
        char nom[16];
        Mess_Voie(nom, static_cast<char>(c));
        std::snprintf(StrAnnotation[c], sizeof StrAnnotation[c], "%c%s", cSymboleHorloge, nom);
    }
    LongueurMaxAnnot = 4;
    INIT_POSITION_ANNOT(0);
}

void CALCUL_ECHELLE_CM(char* text, char channel) {
    if (text == nullptr) return;
    text[0] = 0;
    const int b = Bande(static_cast<uint8_t>(channel));
    if (b < 0 || b >= NB_VOIE) return;
    const auto& r = Retic();
    const int bas = std::min<int>(r.PosEcranMin[b], r.PosEcranMax[b]);
    const int haut = std::max<int>(r.PosEcranMin[b], r.PosEcranMax[b]);
    // Band height in millimetres; with divisions, the division count x 10 in its place.
    int taille = (haut - bas) / 40;
    const bool divisions = Config.TypeReticule > 2;
    if (divisions) {
        char n = 0;
        int pas = 0;
        CALC_DIV(&n, &pas, taille, static_cast<char>(b));
        taille = n * 10;
    }
    if (taille <= 0) return;
    char v[128] = "";
    AFF_FS_EPA(v, channel, 655360.0f / static_cast<float>(taille));
    std::snprintf(text, 64, "%.50s%s", v, divisions ? "/div" : "/cm");
}

// ---- Channels on paper ----

bool VOIES_LOGIQUES_SUR_PAPIER() { return Config.OnOffPap.VarVoieSup == 1; }

std::atomic<bool> TraceParametresEPA{false};

bool PARAMETRES_SUR_PAPIER() {
    return TraceParametresEPA.load(std::memory_order_relaxed) &&
           __atomic_load_n(&ConfBase.ModeTracer, __ATOMIC_RELAXED) == 1;
}

const tReticEcran_7381_1& RETIC_PAPIER() {
    return PARAMETRES_SUR_PAPIER() ? Config.C.ConfReticEPA : Config.ReticEcran;
}

int BANDE_PAPIER(int c) {
    if (c < 0 || c >= NB_VOIE) return -1;
    return RETIC_PAPIER().VoieSpecEcran[c] - 1;
}

void INIT_ONOFF_PAPIER() {
    OnOffPapier = Config.OnOffPap;
    if (PARAMETRES_SUR_PAPIER()) {
        // The parameters shown (as on the memory view) that the block recorded; the logic word
        // keeps the paper's logic set.
        VIDE_ONOFF(&OnOffPapier);
        OnOffPapier.ValiditeFonction = 0;
        const int n = std::clamp<int>(Config.C.SavNbParametres, 0, NB_PARAM_EPA);
        for (int k = 0; k < n; ++k)
            if ((BitValeur[k].Mot & 15u) != 8u && TST_B_ONOFF(Config.OnOffEPA, k) &&
                TST_B_ONOFF(BlocCourant.OnOffREC, k))
                AJOUT_ONOFF(&OnOffPapier, k);
    }
    // A memory trace prints only the analogue channels its block recorded.
    if (ConfBase.ModeTracer == 1)
        for (int c = 0; c < NB_VOIE_ANALOGIQUE; ++c)
            if (!TST_B_ONOFF(BlocCourant.OnOffREC, c)) ENLEVE_ONOFF(&OnOffPapier, c);
    if (VitMoteur.load(std::memory_order_relaxed) != c200mmSec_mot) return;
    // The fastest speed prints only the first channels of the set.
    const int garder = VOIES_LOGIQUES_SUR_PAPIER() ? 4 : 8;
    int n = 0;
    for (int c = 0; c < NB_VOIE; ++c) {
        if (!TST_B_ONOFF(OnOffPapier, c)) continue;
        if (n < garder)
            ++n;
        else
            ENLEVE_ONOFF(&OnOffPapier, c);
    }
}

void INIT_POSITION_ANNOT(char mode) {
    VKR_PROBE("INIT_POSITION_ANNOT");   // callers' tests see the rebuild
    if (TypeTracerEnCours.load(std::memory_order_relaxed) == 2) return;
    INIT_ONOFF_PAPIER();
    std::memset(NoVoiesON, 0xFF, sizeof NoVoiesON);
    int n = 0;
    const int fonctions = std::clamp<int>(Config.NombreFonctionsActives, 0, 24);
    for (int b = 0; b < NB_VOIE; ++b) {
        for (int c = 0; c < NB_VOIE; ++c) {
            if (Bande(c) != b || !TST_B_ONOFF(OnOffPapier, c)) continue;
            if (c >= NB_VOIE_ANALOGIQUE &&
                (c > 71 + fonctions || OnOffPapier.ValiditeFonction == 0))
                continue;
            NoVoiesON[n++] = static_cast<char>(c);
        }
    }
    NbVoiesON = static_cast<char>(n);
    if (mode != 0) return;

    const auto& r = Retic();
    const int total = HautReticPapierTotalmm;
    const int H = HautCaracPapmm;
    const int nbBandes = std::clamp<int>(r.NombreDEcran, 1, NB_VOIE);
    const int logique = VOIES_LOGIQUES_SUR_PAPIER() && Config.PositionLogique == 0 ? Config.HautVoieLogique : 0;
    for (int i = 0; i < n; ++i) {
        const int c = static_cast<uint8_t>(NoVoiesON[i]);
        const int b = Bande(c);
        int L, P;
        if (Config.DeHautEnBas != 0) {
            L = b + 1 < nbBandes ? r.PosEcranMin[b + 1] : total - logique;
            P = r.PosEcranMax[b];
        } else {
            L = b == 0 ? total : total - r.PosEcranMax[b - 1];
            P = total - r.PosEcranMin[b];
        }
        if (P <= L - H) P += H;
        if (i > 0 && Bande(static_cast<uint8_t>(NoVoiesON[i - 1])) == b)
            P = VraiPosAnnotation[static_cast<uint8_t>(NoVoiesON[i - 1])];
        // Earlier channels of the band stack upward one character height apart up to the limit.
        bool limite = false;
        for (int e = 0; e < c; ++e) {
            if (Bande(e) != b || !TST_B_ONOFF(OnOffPapier, e)) continue;
            if (VraiPosAnnotation[e] > L - H) {
                if (!limite) {
                    P -= H;
                    limite = true;
                }
            } else if (!limite && Config.AnnotReglable == 0) {
                VraiPosAnnotation[e] = static_cast<uint16_t>(VraiPosAnnotation[e] + H);
            }
        }
        VraiPosAnnotation[c] = Config.AnnotReglable == 0 ? static_cast<uint16_t>(std::max(P, 0))
                                                         : static_cast<uint16_t>(Config.Pos_Annotation[c] * 40);
    }
}

// ---- Logic tracks ----

float CALCUL_NB_VOIE_LOGIQUE() {
    NbVoiesLog = std::clamp<int>(static_cast<uint8_t>(Config.OnOffPap.Nb_Voie_logique), 1, NB_MAX_VOIES_LOG);
    float h = static_cast<float>(Config.HautVoieLogique) / static_cast<float>(NbVoiesLog);
    const float mini = MinHautVoieLogique != 0 ? MinHautVoieLogique : 120;
    if (h < mini) {
        NbVoiesLog = std::clamp<int>(static_cast<int>(Config.HautVoieLogique / mini), 1, NB_MAX_VOIES_LOG);
        h = mini;
    }
    return h;
}

void INIT_POS_VOIES_LOG() {
    const float h = CALCUL_NB_VOIE_LOGIQUE();
    TailleLog = static_cast<int>(h / 40);
    DepVoiLog = Config.PositionLogique == 1
                    ? 0
                    : std::max(0, static_cast<int>((VraiHautReticPap - NbVoiesLog * h) / 40));
    for (int k = 0; k < NbVoiesLog; ++k) {
        const int mini = static_cast<int>(k * h / 40) + DepVoiLog + 1;
        const int maxi = static_cast<int>(mini + h / 40 - 1);
        const int i = Config.DeHautEnBas != 0 ? k : NbVoiesLog - 1 - k;
        // Bytes past the line are dropped where the tracks are printed.
        PosVoieLogMin[i] = static_cast<uint8_t>(std::min(mini, 255));
        PosVoieLogMax[i] = static_cast<uint8_t>(std::min(maxi, 255));
    }
    ValidAnnotLog = 1;
}
