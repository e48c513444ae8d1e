// Text export: header lines, time field, value fields and logic bits of each row, and the
// separator, decimal-mark and line-end helpers. Main thread.
#include "display/memoire_fenetre.h"
#include "storage/texte_export.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "acquisition/etat_partage.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "scripting/services.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/temps_textes.h"
#include "power/epa_tables.h"
#include "power/services.h"
#include "remote/services.h"
#include "storage/enreg_direct.h"
#include "storage/entete.h"
#include "storage/services.h"
#include "ui/message_text.h"
#include "ui/messages.h"

int64_t NbEchantFileTxt;
uint16_t TabFileTexte[98];

namespace {

constexpr uint8_t cTypeParamEntree = 7;

// Bounded append to a row text of cLongLigneTexte bytes.
void Ajoute(char* s, const char* t) { tLigneTexte(s).Ajoute(t); }

void AjouteCar(char* s, char c) { tLigneTexte(s).Car(c); }

// The members 0..95 of a set, listed once for as long as the set stays the same.
const int* Membres(const tOn_Off_7381_1& set, int* nombre) {
    static tOn_Off_7381_1 dernier;
    static bool fait = false;
    static int liste[NB_VOIE];
    static int n = 0;
    if (!fait || std::memcmp(&dernier, &set, sizeof set) != 0) {
        std::memcpy(&dernier, &set, sizeof set);
        fait = true;
        n = 0;
        for (int c = 0; c < NB_VOIE; ++c)
            if (TST_B_ONOFF(set, c)) liste[n++] = c;
    }
    *nombre = n;
    return liste;
}

// The seconds of a time in whole microseconds as printf's "%-6lf" writes t / 1e6: below 4e9 s
// the double nearest t / 1e6 lies within half a microsecond of it, so its six decimals are t's.
bool SecondesExactes(double t, char* champ, size_t taille, size_t* longueur) {
    if (!(std::fabs(t) < 4e15) || t != std::floor(t) || t == 0) return false;
    const long long k = static_cast<long long>(t);
    const unsigned long long a = k < 0 ? static_cast<unsigned long long>(-k) : static_cast<unsigned long long>(k);
    // Two digits at a time: every row writes one.
    static const char cPaires[] =
        "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
        "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";
    char chiffres[32];
    char* p = chiffres + sizeof chiffres;
    unsigned reste = static_cast<unsigned>(a % 1000000);
    for (int i = 0; i < 3; ++i, reste /= 100) {
        p -= 2;
        std::memcpy(p, cPaires + 2 * (reste % 100), 2);
    }
    *--p = '.';
    unsigned long long entier = a / 1000000;
    while (entier >= 100) {
        p -= 2;
        std::memcpy(p, cPaires + 2 * (entier % 100), 2);
        entier /= 100;
    }
    if (entier >= 10) {
        p -= 2;
        std::memcpy(p, cPaires + 2 * entier, 2);
    } else {
        *--p = static_cast<char>('0' + entier);
    }
    if (k < 0) *--p = '-';
    const size_t l = static_cast<size_t>(chiffres + sizeof chiffres - p);
    if (l + 1 > taille) return false;
    std::memcpy(champ, p, l);
    champ[l] = '\0';
    *longueur = l;
    return true;
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t JoursDepuisEpoque(int64_t a, int m, int j) {
    a -= m <= 2 ? 1 : 0;
    const int64_t ere = (a >= 0 ? a : a - 399) / 400;
    const int64_t ae = a - ere * 400;
    const int64_t ja = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + j - 1;
    const int64_t je = ae * 365 + ae / 4 - ae / 100 + ja;
    return ere * 146097 + je - 719468;
}

void DateCivile(int64_t z, int64_t* a, int* m, int* j) {
    z += 719468;
    const int64_t ere = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t je = z - ere * 146097;
    const int64_t ae = (je - je / 1460 + je / 36524 - je / 146096) / 365;
    const int64_t ja = je - (365 * ae + ae / 4 - ae / 100);
    const int64_t mp = (5 * ja + 2) / 153;
    *j = static_cast<int>(ja - (153 * mp + 2) / 5 + 1);
    *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *a = ae + ere * 400 + (*m <= 2 ? 1 : 0);
}

// The value fields of an export by channel and code: a code's field depends only on its channel's
// set-up and the format flags, which a save keeps as they are while it runs. Pages of 256 codes
// are made as codes are met, up to a budget (a channel whose every code was met holds 1 MB);
// fields longer than an entry's room are formatted each time. The flags are checked each row:
// a change empties the cache.
struct tCacheChamps {
    struct tEntree {
        uint8_t n;        // 0: not formatted yet
        char texte[15];
    };
    static constexpr int cParPage = 256;
    static constexpr int cPages = 65536 / cParPage;
    static constexpr int cBudgetPages = 4096;   // 16 MB
    // A channel's scale and format as its fields were made with them.
    struct tEchelle {
        float min, max;
        char format, point, fonction, type;
        signed char expo;
        bool operator==(const tEchelle& e) const {
            return min == e.min && max == e.max && format == e.format && point == e.point &&
                   fonction == e.fonction && type == e.type && expo == e.expo;
        }
    };
    bool actif = false;
    int pagesFaites = 0;
    std::unique_ptr<tEntree[]> pages[NB_VOIE][cPages];
    tEchelle echelles[NB_VOIE] = {};
    // The flags the fields were formatted with.
    char sansUnite = 0, digit6 = 0, formatNombre = 0, separateur = 0, langue = 0;

    static tEchelle Echelle(int voie) {
        const bool entree = voie < NB_VOIE_ANALOGIQUE;
        return {MinVoie[voie],
                MaxVoie[voie],
                VraiFormatISO[voie],
                PositionPointFormatage[voie],
                entree ? Config.TypeFonction[voie] : static_cast<char>(0),
                entree ? static_cast<char>(Config.TypeEntree[voie]) : static_cast<char>(0),
                ExpoFormatage[voie]};
    }
    void ViderVoie(int voie) {
        for (auto& p : pages[voie])
            if (p != nullptr) {
                p.reset();
                --pagesFaites;
            }
    }
    void Vider() {
        for (int v = 0; v < NB_VOIE; ++v) {
            ViderVoie(v);
            echelles[v] = Echelle(v);
        }
        sansUnite = AffSansUnite;
        digit6 = NombreDigit6;
        formatNombre = ConfEnSup.FormatNombre;
        separateur = Tabulation();
        langue = ConfBase.Langue;
    }
    // Empties the cache when the format flags are no longer those of its fields.
    void Verifier() {
        if (sansUnite != AffSansUnite || digit6 != NombreDigit6 || formatNombre != ConfEnSup.FormatNombre ||
            separateur != Tabulation() || langue != ConfBase.Langue)
            Vider();
    }
    // The entry of a code, made when its page is within the budget; null otherwise. A channel
    // whose scale changed loses its fields first.
    tEntree* Entree(int voie, uint16_t code) {
        const tEchelle e = Echelle(voie);
        if (!(e == echelles[voie])) {
            ViderVoie(voie);
            echelles[voie] = e;
        }
        std::unique_ptr<tEntree[]>& p = pages[voie][code / cParPage];
        if (p == nullptr) {
            if (pagesFaites >= cBudgetPages) return nullptr;
            p.reset(new tEntree[cParPage]());
            ++pagesFaites;
        }
        return &p[code % cParPage];
    }
};
tCacheChamps& CacheChamps() {
    static tCacheChamps* c = new tCacheChamps;
    return *c;
}

int NombreParametres() {
    return BlocEPACourant.NombreParametres <= 61 ? BlocEPACourant.NombreParametres : 61;
}

}  // namespace

char Tabulation() { return ConfEnSup.DelimiteurCSV == 1 ? ';' : '\t'; }

void AJOUT_TABULATION(char* s) {
    if (s != nullptr) AjouteCar(s, Tabulation());
}

void POINT_VIRGULE(char* s) {
    // Prefix letters (not exponents) in the values: the row writer turns m, k and M into
    // exponents itself and keeps the micro letter.
    Aff_Exp_Vrai = 0;
    if (s == nullptr) return;
    if (ConfEnSup.FormatNombre == 0) {
        char* p = std::strchr(s, '.');
        if (p != nullptr) *p = ',';
    }
}

void FIN_DE_LIGNE(char* s) {
    if (s != nullptr) Ajoute(s, "\r\n");
}

tDate AddTimeTotDate(tDate date, double microseconds) {
    const int64_t jours = JoursDepuisEpoque(2000 + date.Annee, date.Mois + 1, date.Jour);
    int64_t s = jours * 86400 + date.Heure * 3600 + date.Minute * 60 + date.Seconde;
    s += static_cast<int64_t>(std::floor(microseconds / 1e6));
    int64_t j = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
    int64_t reste = s - j * 86400;
    int64_t annee;
    int mois, jour;
    DateCivile(j, &annee, &mois, &jour);
    tDate d = date;
    d.Annee = static_cast<char>(annee - 2000);
    d.Mois = static_cast<char>(mois - 1);
    d.Jour = static_cast<char>(jour);
    d.Heure = static_cast<char>(reste / 3600);
    reste %= 3600;
    d.Minute = static_cast<char>(reste / 60);
    d.Seconde = static_cast<char>(reste % 60);
    return d;
}

int32_t ENTETE_TEXTE(char* out, char relative_to_window) {
    if (out == nullptr) return 0;
    const tOn_Off_7381_1 set = CALCUL_ONOFF_FICHIER(0);
    const bool epa = Config.Valid_Epa_1000 == 1;

    NbEchantFileTxt = 0;
    if (relative_to_window == 1) {
        // First saved row minus the trigger row: negative when the trigger is inside the window.
        const int64_t n = Nb_Voie_Enreg > 0 ? Nb_Voie_Enreg : 1;
        const int64_t t = BlocCourant.PositionTrigger / n;
        const int64_t r0 = static_cast<int64_t>(static_cast<double>(Longueur_Acquisition) *
                                                Origine_Fenetre / cMaxFenetre);
        NbEchantFileTxt = r0 - t;
    }

    out[0] = '\0';
    char date[cLongDateMem];
    RECUP_DATE_MEM(date, 1);
    Ajoute(out, POS_MESS(&M_Trigger));
    AJOUT_TABULATION(out);
    Ajoute(out, date);
    FIN_DE_LIGNE(out);

    char periode[cLongNomEchant];
    CALCUL_NOM_ECHANT(periode, BlocCourant.SauveEchant);
    Ajoute(out, periode);
    FIN_DE_LIGNE(out);

    Ajoute(out, POS_MESS(&M_Dadation));
    AJOUT_TABULATION(out);
    for (int c = 0; c < NB_VOIE; ++c) {
        if (!TST_B_ONOFF(set, c)) continue;
        if (c >= NB_VOIE_ANALOGIQUE && set.ValiditeFonction != 1) continue;
        char nom[32] = {};
        if (epa) {
            if (c < NombreParametres()) {
                std::memcpy(nom, BlocEPACourant.Param[c].Mes_Param, sizeof BlocEPACourant.Param[c].Mes_Param);
                nom[sizeof BlocEPACourant.Param[c].Mes_Param] = '\0';
            }
        } else {
            CALCUL_NOM_VOIE(nom, static_cast<uint8_t>(c));
        }
        Ajoute(out, nom);
        AJOUT_TABULATION(out);
    }
    if (set.VarVoieSup != 0 && VarVoieSupFichier != 0) {
        const int n = VarVoieSupFichier <= 32 ? VarVoieSupFichier : 32;
        for (int i = 0; i < n; ++i) {
            char nom[24];
            TR_NOM_LOG(nom, static_cast<uint8_t>(i));
            Ajoute(out, nom);
            AJOUT_TABULATION(out);
        }
    }
    FIN_DE_LIGNE(out);
    return static_cast<int32_t>(std::strlen(out));
}

void TEXTE_ECHANT(char* s) {
    if (s == nullptr) return;
    tLigneTexte ligne(s);
    TEXTE_ECHANT(ligne);
}

void TEXTE_ECHANT(tLigneTexte& ligne) {
    const double t = static_cast<double>(NbEchantFileTxt) * static_cast<double>(BlocCourant.SauveEchant);
    char champ[64];
    size_t n = 0;
    if (Config.FormatDateHeureOuMilliSecondesCSV != 1 && SecondesExactes(t, champ, sizeof champ, &n)) {
        // Its one point is the decimal mark, six digits from the end (as POINT_VIRGULE does it).
        Aff_Exp_Vrai = 0;
        if (ConfEnSup.FormatNombre == 0) champ[n - 7] = ',';
    } else {
        if (Config.FormatDateHeureOuMilliSecondesCSV == 1) {
            const tDate d = AddTimeTotDate(BlocCourant.SauveDate, t);
            std::snprintf(champ, sizeof champ, "%02d/%02d/%d %02d:%02d:%02d", d.Jour, d.Mois + 1,
                          2000 + d.Annee, d.Heure, d.Minute, d.Seconde);
        } else {
            std::snprintf(champ, sizeof champ, "%-6lf", t / 1e6);
        }
        POINT_VIRGULE(champ);
        n = std::strlen(champ);
        while (n > 0 && champ[n - 1] == ' ') champ[--n] = '\0';
    }
    ligne.Ajoute(champ, n);
    ligne.Car(Tabulation());
    ++NbEchantFileTxt;
}

void CALCUL_FILE_TEXTE(char* s) {
    if (s == nullptr) return;
    tLigneTexte ligne(s);
    CALCUL_FILE_TEXTE(ligne);
}

void CALCUL_FILE_TEXTE(tLigneTexte& ligne) {
    const bool epa = Config.Valid_Epa_1000 == 1;
    const char mode = (Config.ModeAcqui != 0 || ConfBase.EtatTracer == 0) ? 1 : 0;
    const tOn_Off_7381_1& set = OnOffFichier;

    int nombre = 0;
    const int* membres = Membres(set, &nombre);
    // Codes of the inputs on the display scale, then the function channels of the row.
    for (int m = 0; m < nombre && membres[m] < NB_VOIE_ANALOGIQUE; ++m) {
        const int c = membres[m];
        if (epa) {
            if (c >= NombreParametres() || (BlocEPACourant.Param[c].BitValeur_Mem & 0x0F) != cTypeParamEntree)
                continue;
            const int voie = static_cast<int>((BlocEPACourant.Param[c].BitValeur_Mem >> 10) & 127);
            if (voie < NB_VOIE_ANALOGIQUE)
                TabFileTexte[c] = CALC_CONS_DMODE(static_cast<char>(voie), TabFileTexte[c], mode);
        } else {
            TabFileTexte[c] = CALC_CONS_DMODE(static_cast<char>(c), TabFileTexte[c], mode);
        }
    }
    CAL_VALFONC_ALL(TabFileTexte);

    tCacheChamps& cache = CacheChamps();
    const bool avecCache = cache.actif && !epa;
    if (avecCache) cache.Verifier();
    ScopeFormatTexte sansUnite(AffSansUnite, 1, NombreDigit6);
    for (int m = 0; m < nombre; ++m) {
        const int c = membres[m];
        if (c >= NB_VOIE_ANALOGIQUE && set.ValiditeFonction != 1) continue;
        // The fields are kept as formatted with no exponent forced (every row's time field clears it).
        tCacheChamps::tEntree* entree = avecCache && Aff_Exp_Vrai == 0 ? cache.Entree(c, TabFileTexte[c]) : nullptr;
        if (entree != nullptr && entree->n != 0) {
            ligne.Ajoute(entree->texte, entree->n);
            ligne.Car(Tabulation());
            Aff_Exp_Vrai = 0;
            continue;
        }
        char texte[64] = {};
        bool prefixe = false;   // a value text whose unit prefix becomes an exponent
        if (epa && c < NombreParametres() &&
            (BlocEPACourant.Param[c].BitValeur_Mem & 0x0F) != cTypeParamEntree) {
            const float valeur = static_cast<int16_t>(TabFileTexte[c]) * BlocEPACourant.Param[c].Coef_Ep_Mem;
            texte[0] = ' ';
            MESSAGE_INS_EPA_SANSUNITE(texte + 1, static_cast<char>(c), valeur, 0);
        } else {
            int voie = c;
            if (epa && c < NombreParametres())
                voie = static_cast<int>((BlocEPACourant.Param[c].BitValeur_Mem >> 10) & 127);
            MESSAGE_ENTREE_APRES_ETAL_BORNER(texte, static_cast<char>(voie), TabFileTexte[c]);
            prefixe = true;
        }
        // Blanks out, the range sign (or leading blank) off; a value's last character, when it is
        // a unit prefix, becomes its exponent; the decimal mark (POINT_VIRGULE, the first point
        // found during the copy); the separator. One pass over the few characters of the text.
        // The field goes straight behind the row when the row has room for any field (64 bytes),
        // else through a copy that the row's bound cuts.
        constexpr size_t cChamp = 64;
        char copie[cChamp];
        const bool place = ligne.n + cChamp < cLongLigneTexte;
        char* champ = place ? ligne.s + ligne.n : copie;
        size_t k = 0;
        size_t point = cChamp;
        for (size_t i = 1; texte[i] != '\0' && k + 1 < cChamp; ++i) {
            if (texte[i] == ' ') continue;
            if (texte[i] == '.' && point == cChamp) point = k;
            champ[k++] = texte[i];
        }
        if (prefixe && k > 0) {
            const char* exposant = nullptr;
            switch (champ[k - 1]) {
                case 'm': exposant = "E-3"; break;
                case 'k': exposant = "E+3"; break;
                case 'M': exposant = "E+6"; break;
                default: break;
            }
            if (exposant != nullptr)
                for (--k; *exposant != '\0' && k + 1 < cChamp; ++exposant) champ[k++] = *exposant;
        }
        champ[k] = '\0';
        Aff_Exp_Vrai = 0;
        if (ConfEnSup.FormatNombre == 0 && point < k) champ[point] = ',';
        if (entree != nullptr && k > 0 && k <= sizeof entree->texte) {
            std::memcpy(entree->texte, champ, k);
            entree->n = static_cast<uint8_t>(k);
        }
        if (place)
            ligne.n += k;
        else
            ligne.Ajoute(champ, k);
        ligne.Car(Tabulation());
    }
}

void CACHE_CHAMPS_TEXTE(bool on) {
    tCacheChamps& cache = CacheChamps();
    cache.Vider();
    cache.actif = on;
}

void CALCUL_BITS_LOGIQUES(char* s, uint16_t word, int count) {
    if (s == nullptr) return;
    tLigneTexte ligne(s);
    CALCUL_BITS_LOGIQUES(ligne, word, count);
}

void CALCUL_BITS_LOGIQUES(tLigneTexte& ligne, uint16_t word, int count) {
    if (count > 16) count = 16;
    if (count <= 0) return;
    const char separateur = Tabulation();
    if (ligne.n + 2 * static_cast<size_t>(count) < cLongLigneTexte) {
        // Room for every field: written in place.
        char* p = ligne.s + ligne.n;
        for (int b = 0; b < count; ++b) {
            *p++ = (word >> b) & 1 ? '1' : '0';
            *p++ = separateur;
        }
        *p = '\0';
        ligne.n += 2 * static_cast<size_t>(count);
        return;
    }
    for (int b = 0; b < count; ++b) {
        ligne.Car((word >> b) & 1 ? '1' : '0');
        ligne.Car(separateur);
    }
}
