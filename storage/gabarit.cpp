// Go/no-go template: building the envelope from the displayed curve, the editor's clamps, the
// file GONOGO.csv (written through a temporary file, read line by line with saturated numbers),
// the set-up re-application and the end-of-block test. Main thread; TEST_GABARIT runs on the
// 5 ms tick and only touches the test's own state bytes.
#include "display/scroll.h"
#include "storage/gabarit.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "acquisition/etat_partage.h"
#include "acquisition/inputs.h"
#include "core/config_store.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/graphe_page.h"
#include "display/memoire_fenetre.h"
#include "display/tabcyc.h"
#include "platform/sysio.h"
#include "storage/fichiers.h"
#include "storage/reference.h"
#include "storage/services.h"

uint16_t TabGabarit[cNbLignesGabarit][4];
uint8_t GabDX = 1;
uint8_t GabDY = 1;
uint8_t GabDebut = 1;
uint8_t GabFin = 99;
char Gabarit_On = 0;
char AffGabarit = 0;
char GabaritATester = 0;
int PositionTriggerGabarit = 0;

const char* const cFichierGabarit = "/root/vkr7395/conf/GONOGO.csv";

namespace {

int Colonnes() {
    return VraiLongueurCyc != 0 && VraiLongueurCyc <= cNbLignesGabarit ? VraiLongueurCyc : cNbLignesGabarit;
}

// Display code of a channel at a column of the display table (memory data: memory scaling).
uint16_t CodeAffiche(int ch, int col) {
    return CALC_CONS_DMODE(static_cast<char>(ch), LIRE_MOT_CYC(TabCyclique, col, ch), 1);
}

// Decimal integer at *p (optional sign), saturated to 0..65535; p moves past it. False when no
// digit follows.
bool LireNombre(const char*& p, uint16_t* out) {
    while (*p == ' ' || *p == '\t') ++p;
    bool negatif = false;
    if (*p == '-' || *p == '+') negatif = *p++ == '-';
    if (*p < '0' || *p > '9') return false;
    long v = 0;
    while (*p >= '0' && *p <= '9') {
        if (v <= 65535) v = v * 10 + (*p - '0');
        ++p;
    }
    *out = negatif ? 0 : static_cast<uint16_t>(std::min<long>(v, 65535));
    return true;
}

// Parameter clamp of the editor; a step below 0 wraps past 200.
uint8_t Borne(uint8_t v, uint8_t haut, uint8_t remplace) {
    if (v > 200) v = 1;
    if (v == 0) v = 1;
    if (v > haut) v = remplace;
    return v;
}

}  // namespace

// ---- Building ----

void CALCUL_GABARIT() {
    const int n = Colonnes();
    for (auto& r : TabGabarit) {
        r[0] = 65535;
        r[1] = 0;
    }
    int dx = GabDX * n / 100;
    if (dx == 0) dx = 1;
    const uint16_t dy = static_cast<uint16_t>(GabDY * 655);
    const int ch = static_cast<uint8_t>(ParamVoieIHM) < NB_VOIE_ANALOGIQUE
                       ? static_cast<uint8_t>(ParamVoieIHM)
                       : 0;
    for (int i = 0; i < n; ++i) {
        const int c = CodeAffiche(ch, i);
        const uint16_t hi = static_cast<uint16_t>(std::min(c + dy, 65534));
        const uint16_t lo = static_cast<uint16_t>(std::max(c - dy, 0));
        for (int j = std::max(i - dx, 0); j < std::min(i + dx, n); ++j) {
            TabGabarit[j][0] = std::min(TabGabarit[j][0], lo);
            TabGabarit[j][1] = std::max(TabGabarit[j][1], hi);
        }
    }
    const int debut = GabDebut * n / 100;
    const int fin = GabFin * n / 100;
    for (int j = 0; j < n; ++j)
        if (j < debut || j > fin) TabGabarit[j][0] = TabGabarit[j][1] = 0;
}

void CLAMP_PARAMETRES_GABARIT() {
    GabDX = Borne(GabDX, 49, 50);
    GabDY = Borne(GabDY, 49, 50);
    GabDebut = Borne(GabDebut, 99, 99);
    GabFin = Borne(GabFin, 99, 100);
}

// ---- File ----

void LIGNE_GABARIT(const char* line, uint16_t* row) {
    const char* p = line;
    uint16_t v;
    if (!LireNombre(p, &v)) v = 0;
    row[0] = v;
    const char* sep = std::strchr(p, ';');
    if (sep == nullptr) return;
    p = sep + 1;
    if (!LireNombre(p, &v)) v = 0;
    row[1] = v;
}

size_t TEXTE_GABARIT(char* buf, size_t size) {
    size_t l = 0;
    for (int i = 0; i < cNbLignesGabarit && l < size; ++i) {
        const int k = std::snprintf(buf + l, size - l, "%u;%u\n", TabGabarit[i][0], TabGabarit[i][1]);
        if (k < 0 || static_cast<size_t>(k) >= size - l) return l;
        l += static_cast<size_t>(k);
    }
    return l;
}

bool ECRIRE_FICHIER_GABARIT() {
    std::vector<char> texte(100000);
    const size_t l = TEXTE_GABARIT(texte.data(), texte.size());
    // A failed write leaves the previous template whole: the new text goes to a temporary file
    // that replaces it only once complete.
    const std::string tmp = std::string(cFichierGabarit) + ".tmp";
    const int fd = sys_open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        StatusFloppy = errno == ENOSPC ? cStatusDisquePlein : cStatusErreurDisque;
        return false;
    }
    size_t fait = 0;
    while (fait < l) {
        const ssize_t k = sys_write(fd, texte.data() + fait, l - fait);
        if (k <= 0) break;
        fait += static_cast<size_t>(k);
    }
    const int err = fait == l ? 0 : (errno != 0 ? errno : EIO);
    const bool sync = sys_fsync(fd) == 0;
    sys_close(fd);
    if (err != 0 || !sync || sys_rename(tmp.c_str(), cFichierGabarit) != 0) {
        StatusFloppy = err == ENOSPC ? cStatusDisquePlein : cStatusErreurDisque;
        sys_unlink(tmp.c_str());
        return false;
    }
    return true;
}

void OUVRIR_GABARIT() {
    Gabarit_On = 1;
    FILE* f = sys_fopen(cFichierGabarit, "rb");
    if (f == nullptr) return;
    // Lines of any length: only the first 63 characters of a line can hold the two numbers.
    char ligne[64];
    size_t l = 0;
    int row = 0;
    bool trop = false;
    int c;
    while (row < cNbLignesGabarit && (c = std::fgetc(f)) != EOF) {
        if (c == '\n') {
            ligne[l] = 0;
            LIGNE_GABARIT(ligne, TabGabarit[row++]);
            l = 0;
            trop = false;
        } else if (!trop) {
            if (l < sizeof ligne - 1) ligne[l++] = static_cast<char>(c == 0 ? ' ' : c);
            else trop = true;
        }
    }
    if (row < cNbLignesGabarit && l > 0) {
        ligne[l] = 0;
        LIGNE_GABARIT(ligne, TabGabarit[row]);
    }
    sys_fclose(f);
}

// ---- Set-up and acquisition ----

void COHER_GABARIT() {
    Gabarit_On = Config.ValidGabarit == 1 && Config.ModeAcqui != 0 ? 1 : 0;
    if (Gabarit_On == 1) {
        DemandeReference = 0;
        OUVRIR_GABARIT();
    } else if (DemandeReference == 0) {
        EFFACER_REFERENCE();
    }
}

void TEST_GABARIT() {
    if (TestGabarit == 0) {
        TriggerGabarit = 0;
    } else if (TestGabarit == 1) {
        TestGabarit = 2;
        PositionTriggerGabarit = Config.DeclenTrigger * 5;
    }
}

uint8_t TEST_VOIE_GABARIT() {
    bool une = false;
    for (int ch = 0; ch < NB_VOIE; ++ch) {
        if (!TST_B_ONOFF(Config.OnOffGabarit, ch)) continue;
        une = true;
        if (!TST_B_ONOFF(Config.OnOffPap, ch)) return 1;
    }
    return une ? 0 : 2;
}

char COMPARER_GABARIT(const char tested[NB_VOIE_ANALOGIQUE], char and_mode,
                      char failed[NB_VOIE_ANALOGIQUE]) {
    const int n = Colonnes();
    const int nmax = std::min<int>(Entree_Maximum, NB_VOIE_ANALOGIQUE);
    std::fill(failed, failed + NB_VOIE_ANALOGIQUE, 0);
    char sortie = 0;
    PositionTriggerGabarit = 1;
    for (int p = 1; p <= n - 2; ++p, ++PositionTriggerGabarit) {
        if (PositionTriggerGabarit < 0 || PositionTriggerGabarit >= n) continue;
        const uint16_t bas = TabGabarit[PositionTriggerGabarit][0];
        const uint16_t haut = TabGabarit[PositionTriggerGabarit][1];
        if (bas == 0) continue;
        for (int c = 0; c < nmax; ++c) {
            if (tested[c] == 0) continue;
            const uint16_t code = CodeAffiche(c, p);
            if (code < bas || code > haut) {
                sortie = 1;
                failed[c] = 1;
            }
        }
    }
    if (and_mode == 1 && sortie == 1) {
        for (int c = 0; c < nmax; ++c)
            if (tested[c] != 0 && failed[c] == 0) return 0;
    }
    return sortie;
}

char TESTER_FIN_GABARIT() {
    if (GabaritATester != 2) return 1;
    ContexteGraphique.FreezeEcran = 1;
    // The whole block, rebuilt into the display table.
    CALCUL_PLEINE_PAGE();
    ContexteGraphique.ValiditeAffichage = 0;
    CALCUL_GRAPHIQUE_MEM();
    char tested[NB_VOIE_ANALOGIQUE] = {};
    for (int c = 0; c < NB_VOIE_ANALOGIQUE; ++c)
        tested[c] = TST_B_ONOFF(Config.OnOffGabarit, c) && TST_B_ONOFF(Config.OnOffPap, c) ? 1 : 0;
    TestGabarit = 2;
    char failed[NB_VOIE_ANALOGIQUE];
    TriggerGabarit = COMPARER_GABARIT(tested, Config.AndGabarit, failed);
    ContexteGraphique.FreezeEcran = 0;
    return TriggerGabarit;
}

// The live test mode (GabaritATester 1) compares nothing per column.
void AVANCE_GABARIT() {}
