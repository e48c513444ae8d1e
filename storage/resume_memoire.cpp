// Memory and recording summary: the rate rule of a speed code, the recorded set trimmed to a
// rate, the channel list grouped by board, and the summary panel of the record set-up window.
// Main thread.
#include "storage/resume_memoire.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "acquisition/board_slots.h"
#include "acquisition/board_tables.h"
#include "acquisition/etat_partage.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "display/temps_textes.h"
#include "settings/regles_enreg.h"
#include "settings/services.h"
#include "storage/fichiers.h"
#include "storage/longueur.h"
#include "storage/media.h"
#include "storage/noms.h"
#include "storage/services.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

tRectangle Fenetre_Memoire;

namespace {

constexpr double cTauxSansFichier = 37000000.0;  // words per second without a file
constexpr double cUnAn = 3.1536e13;               // microseconds

int MotsParLigne(const tOn_Off_7381_1& set, bool logique) {
    return NB_ONOFF_ENTREE(set) + (logique ? cNombreLogInt : 0);
}

// Writes a text at (x, y) in the given colours; returns the x after it.
int Ecrire(int x, int y, const char* text, uint32_t car, uint32_t fond) {
    CoulCar = car;
    CoulFond = fond;
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y);
    ECR_TEXTE(text != nullptr ? text : "");
    return CurseurX;
}

// One pass of the channel list; draws only when dessiner is true. Returns the right and
// bottom edges through *x, *y.
void ListeVoies(const tOn_Off_7381_1& set, int lignesParColonne, bool logique, bool dessiner,
                int x0, int y0, int* xMax, int* yMax) {
    int x = x0, y = y0, ligne = 0, colonne = x0, droite = x0, bas = y0;
    auto nouvelleLigne = [&]() {
        ++ligne;
        if (ligne >= lignesParColonne) {
            ligne = 0;
            colonne = droite + 8;
            y = y0;
        } else {
            y += HauteurCarac;
        }
        x = colonne;
    };
    auto texte = [&](const char* t, bool on) {
        const int l = LongMessX(t);
        if (dessiner) Ecrire(x, y, t, on ? cCoulVoieON : cCoulVoieOFF, cCoulFondCentre);
        x += l + 2;
        if (x > droite) droite = x;
        if (y + HauteurCarac > bas) bas = y + HauteurCarac;
    };
    for (int slot = 0; slot < 8; ++slot) {
        const bool fonctions = slot == 7;
        if (fonctions ? set.ValiditeFonction != 1 : PresenceCarte[slot] == 0) continue;
        const int premier = fonctions ? PREMIERE_VOIE_FONCTION : NumeroPremiereVoie[slot];
        const int nombre = fonctions ? 24 : NbVoieParCarte[slot];
        bool present = false;
        for (int c = premier; c < premier + nombre && c < NB_VOIE; ++c)
            if (TST_B_ONOFF(set, c)) present = true;
        if (!present) continue;
        if (x != colonne) nouvelleLigne();
        int parLigne = 0;
        for (int c = premier; c < premier + nombre && c < NB_VOIE; ++c) {
            char nom[16];
            Mess_Voie(nom, static_cast<char>(c));
            if (parLigne == 0) {
                char tete[20];
                std::snprintf(tete, sizeof tete, "%s:", nom);
                texte(tete, true);
            }
            texte(nom, TST_B_ONOFF(set, c));
            if (++parLigne == 12 && c + 1 < premier + nombre) {
                parLigne = 0;
                nouvelleLigne();
            }
        }
    }
    if (logique) {
        if (x != colonne) nouvelleLigne();
        texte("+", true);
        texte(POS_MESS(&M_VoieLogique), true);
    }
    *xMax = droite;
    *yMax = bas;
}

// Room left on the real-time medium for k words per row, in microseconds (0 when absent).
double PlaceRestante(int k) {
    const int64_t libre = ESPACE_LIBRE(Config.AppelDriveRECTempsReel);
    if (libre <= 0) return 0.0;
    return static_cast<double>(libre / (2 * static_cast<int64_t>(k))) *
           CalculTempsBaseDeTemps(Config.EchantREC);
}

}  // namespace

int MOTS_PAR_LIGNE_PAP() {
    return MotsParLigne(Config.OnOffPap, Config.OnOffPap.VarVoieSup != 0);
}

uint8_t VALIDITE_ECHANT_MEM(int code, double rate) {
    const int n = MOTS_PAR_LIGNE_PAP();
    const double taux = n * 1e6 / CalculTempsBaseDeTemps(code);
    if (taux > rate) return 0;
    if (n >= 37 && code < c20usec && Config.OnOffPap.VarVoieSup != 0) return 0;
    return 1;
}

void VRAI_ENREG_MEM(tOn_Off_7381_1* set, char* logic, double rate) {
    if (set == nullptr || logic == nullptr) return;
    *set = Config.OnOffPap;
    *logic = Config.OnOffPap.VarVoieSup != 0 ? 1 : 0;
    const double periode = CalculTempsBaseDeTemps(Config.EchantREC);
    int n = MotsParLigne(*set, *logic != 0);
    if (rate >= n * 1e6 / periode) return;
    const int m = static_cast<int>(std::floor(rate * periode / 1e6));
    if (*logic != 0 && n > m) {
        *logic = 0;
        set->VarVoieSup = 0;
        n = MotsParLigne(*set, false);
    }
    for (int c = Entree_Maximum - 1; c >= 0 && n > m; --c) {
        if (!TST_B_ONOFF(*set, c)) continue;
        ENLEVE_ONOFF(set, c);
        --n;
    }
}

int MOTS_ENREGISTRES(tOn_Off_7381_1* set, char* logic, double rate) {
    if (set == nullptr || logic == nullptr) return 1;
    VRAI_ENREG_MEM(set, logic, rate);
    const int k = NB_ONOFF_ENTREE(*set) + (*logic != 0 ? cNombreLogInt : 0);
    if (k != 0) return k;
    AJOUT_ONOFF(set, 0);
    return 1;
}

void CALCUL_VOIES_ONOFF_FIC_SUPP(tOn_Off_7381_1*) {}

void AFFICH_VOIE_ONOFF_MEM(tOn_Off_7381_1 set, char lines_per_column, char logic, int* out_x,
                           int* out_y, int max_height) {
    const int lignes = lines_per_column > 0 ? lines_per_column : 10;
    const int x0 = CurseurX, y0 = CurseurY;
    const int police = PoliceCourante;
    int x = x0, y = y0;
    ListeVoies(set, lignes, logic != 0, false, x0, y0, &x, &y);
    while (max_height > 0 && y - y0 > max_height && PoliceCourante > 6) {
        CHANGE_POLICE(PoliceCourante - 1);
        ListeVoies(set, lignes, logic != 0, false, x0, y0, &x, &y);
    }
    ListeVoies(set, lignes, logic != 0, true, x0, y0, &x, &y);
    if (PoliceCourante != police) CHANGE_POLICE(police);
    if (out_x != nullptr) *out_x = x;
    if (out_y != nullptr) *out_y = y;
}

void AFF_RECTANGLE_MEMOIRE() {
    Fenetre_Memoire.X = static_cast<short>(MaxEcranX / 4 - 5);
    Fenetre_Memoire.H = static_cast<short>(8 * HauteurCarac);
    Fenetre_Memoire.Y = static_cast<short>(MaxEcranY - Fenetre_Memoire.H);
    Fenetre_Memoire.L = static_cast<short>(MaxEcranX - Fenetre_Memoire.X);
    Fenetre_Memoire.Rondeur = 0;
    Fenetre_Memoire.Couleur = cCoulFondCentre;
    Fenetre_Memoire.CouleurLigne = cCoulCentreTxtLigne;
    AFF_RECTANGLE(Fenetre_Memoire, 0);
    CoulCar = cCoulCentreTxtLigne;
    ECR_rectangle(Fenetre_Memoire.X, Fenetre_Memoire.Y, Fenetre_Memoire.X + Fenetre_Memoire.L - 1,
                  Fenetre_Memoire.Y + Fenetre_Memoire.H - 1);
}

void TEXTE_LONGUEUR_FICHIER(char* out, size_t size, int k, bool* rouge) {
    const double place = PlaceRestante(k > 0 ? k : 1);
    char texteVide[cLongTexteTemps];
    CALCUL_JOUR(texteVide, static_cast<float>(place));
    *rouge = false;
    if (Config.LimitTotalFile != 1) {
        char limite[cLongTexteTemps];
        const double duree = CALCUL_RECAP_LONGFICHIER_0(limite, Config.UniteLimitFile,
                                                        Config.LongLimitFile,
                                                        static_cast<float>(VRAI_LIMIT_FILE()));
        *rouge = PRE_TRIGGER_TROP_GRAND();
        if (duree > place) {
            *rouge = true;
            std::snprintf(out, size, "%s (%s)", limite, texteVide);
        } else {
            std::snprintf(out, size, "%s", limite);
        }
    } else if (place > cUnAn) {
        char an[cLongTexteTemps];
        CALCUL_JOUR(an, static_cast<float>(cUnAn));
        std::snprintf(out, size, "%s >%s", POS_MESS(&M_Illimite), an);
    } else {
        std::snprintf(out, size, "%s (%s)", POS_MESS(&M_Illimite), texteVide);
    }
}

void AFF_SUP_DECLEN_MIXTE() {
    if (Config.ModeAcqui == 0) {
        AFF_SUP_DECLEN_DIRECT();
        return;
    }
    CHANGE_CAIRO(cCairo_ZONE_FORME);   // part of the record set-up window, presented with it
    AFF_RECTANGLE_MEMOIRE();
    const tRectangle& r = Fenetre_Memoire;
    const bool epa = Config.Valid_Epa_1000 == 1;
    const int marge = 6;

    // Right part: template channels, or the channels of the secondary slow file.
    if (!epa) {
        const tMessage* titre = nullptr;
        tOn_Off_7381_1 liste{};
        if (Config.ValidGabarit == 1) {
            titre = &M_VoieGabarit;
            liste = Config.OnOffGabarit;
        } else if (VALID_FICHIER_SUP() == 2) {
            titre = &M_VoieFicLentZuDazi;
            liste = Config.OnOffFicPlus;
        }
        if (titre != nullptr) {
            const char* t = POS_MESS(titre);
            const int xt = r.X + r.L - marge - LongMessX(t);
            Ecrire(xt, r.Y + 2, t, cCoulCentreTxt, cCoulFondCentre);
            CurseurX = static_cast<short>(r.X + r.L / 2);
            CurseurY = static_cast<short>(r.Y + 2 + HauteurCarac);
            int xf, yf;
            AFFICH_VOIE_ONOFF_MEM(liste, 3, liste.VarVoieSup, &xf, &yf, 3 * HauteurCarac);
        }
    }

    const bool fichier = (Config.ModeAcqui == 1 && Config.ModeFichier == 1) || Config.ChoixSauveSurDisque == 1;
    const double taux = fichier ? static_cast<double>(TAUX_MAX_FLOPPY()) : cTauxSansFichier;
    if (VALIDITE_ECHANT_MEM(Config.EchantREC, taux) == 0 && Config.HorlogeRECExt == 0 &&
        (Config.ModeFichier == 1 || Config.ChoixSauveSurDisque == 1) && !epa) {
        // The warning icon in the panel's bottom-right corner, the box's lines on its left.
        INIT_PNG(&XIconeattention);
        const int li = XIconeattention.L > 0 ? XIconeattention.L : 32;
        const int hi = XIconeattention.H > 0 ? XIconeattention.H : 32;
        const int xi = r.X + r.L - marge - li;
        AFFICH_ICONE(cCoulFondCentre, &XIconeattention, xi, r.Y + r.H - marge - hi);
        for (int i = 0; i < 3; ++i) {
            const char* t = POS_MESS_C(&M_ErSampleTooFast, i);
            Ecrire(xi - 4 - LongMessX(t), r.Y + r.H - marge - (3 - i) * HauteurCarac, t, RED,
                   cCoulFondCentre);
        }
    }

    tOn_Off_7381_1 set;
    char logique = 0;
    const int k = MOTS_ENREGISTRES(&set, &logique, taux);

    int y = r.Y + 2;
    const int xg = r.X + marge;
    if (!epa) {
        Ecrire(xg, y, POS_MESS(&M_VoieOn), cCoulCentreTxt, cCoulFondCentre);
        CurseurX = static_cast<short>(xg);
        CurseurY = static_cast<short>(y + HauteurCarac);
        int xf, yf;
        AFFICH_VOIE_ONOFF_MEM(set, 3, logique, &xf, &yf, 3 * HauteurCarac);
    }
    y = r.Y + 5 * HauteurCarac;
    const double periode = CalculTempsBaseDeTemps(Config.EchantREC);
    char texte[128];
    if (Config.ModeFichier != 1) {
        const int64_t s = (Total_Acquisition_IHM >> (Config.NbBanque & 63)) / k;
        std::snprintf(texte, sizeof texte, "%5d%s%s", static_cast<int>(s / 1000), "k",
                      POS_MESS(&M_Nb_Mots));
        Ecrire(xg, y, texte, cCoulCentreTxt, cCoulFondCentre);
        if (Config.HorlogeRECExt == 0) {
            char duree[cLongTexteTemps];
            const double d = static_cast<double>(s) * periode;
            CALCUL_VRAI_TEMPS(duree, d);
            std::snprintf(texte, sizeof texte, "%s %s", POS_MESS(&M_TempsAcqui), duree);
            Ecrire(xg, y + HauteurCarac, texte, cCoulCentreTxt, cCoulFondCentre);
            if (VALID_PRE_TRIGGER()) {
                CALCUL_VRAI_TEMPS(duree, std::fabs(d * Config.DeclenTrigger / 100.0));
                std::snprintf(texte, sizeof texte, "%s %c%s", POS_MESS(&M_PreTriggerCpt),
                              Config.DeclenTrigger < 0 ? '-' : ' ', duree);
                Ecrire(xg, y + 2 * HauteurCarac, texte, cCoulCentreTxt, cCoulFondCentre);
            }
        }
    } else {
        const int xs = Ecrire(xg, y, POS_MESS(&M_LongueurFichier), cCoulCentreTxt, cCoulFondCentre);
        char ligne[128];
        bool rouge = false;
        TEXTE_LONGUEUR_FICHIER(ligne, sizeof ligne, k, &rouge);
        Ecrire(xs, y, " : ", cCoulCentreTxt, cCoulFondCentre);
        Ecrire(CurseurX, y, ligne, rouge ? RED : cCoulCentreTxt, cCoulFondCentre);
        if (!(Config.SaveFileTexte == 1 && !epa)) {
            char duree[cLongTexteTemps];
            CALCUL_VRAI_TEMPS(duree, CALCUL_VRAI_PRE_TRIGGER() * periode);
            std::snprintf(texte, sizeof texte, "%s %s", POS_MESS(&M_PreTriggerCpt), duree);
            Ecrire(xg, y + HauteurCarac, texte, cCoulCentreTxt, cCoulFondCentre);
        }
        if (VALID_POST_TRIGGER()) {
            char duree[cLongTexteTemps];
            CALCUL_VRAI_TEMPS(duree, static_cast<double>(Config.PosTriggerFile) * periode * 100.0);
            std::snprintf(texte, sizeof texte, "%s %s", POS_MESS(&M_Postdeclencheur_File), duree);
            Ecrire(xg, y + 2 * HauteurCarac, texte, cCoulCentreTxt, cCoulFondCentre);
        }
    }
    COPY_ZONE_GRAPHIQUE(Fenetre_Memoire, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_ZONE_FORME);
}

void AFF_SUP_DECLEN_DIRECT() {
    if (VALID_FICHIER_SUP() == 0 || Config.ValidEchanFicPlus == 0) return;
    CHANGE_CAIRO(cCairo_ZONE_FORME);   // part of the record set-up window, presented with it
    AFF_RECTANGLE_MEMOIRE();
    const tRectangle& r = Fenetre_Memoire;
    Ecrire(r.X + 6, r.Y + 2, POS_MESS(&M_VoieFicLentZuDazi), cCoulCentreTxt, cCoulFondCentre);
    CurseurX = static_cast<short>(r.X + 6);
    CurseurY = static_cast<short>(r.Y + 2 + HauteurCarac);
    int xf, yf;
    AFFICH_VOIE_ONOFF_MEM(Config.OnOffFicPlus, 3, Config.OnOffFicPlus.VarVoieSup, &xf, &yf,
                          4 * HauteurCarac);
    if (Config.HorlogeRECExt == 1) {
        const int y = r.Y + 6 * HauteurCarac;
        Ecrire(r.X + 6, y, POS_MESS(&M_PeriodeMem), cCoulCentreTxt, cCoulFondCentre);
        Ecrire(r.X + 6 + 20 * LongBlanc, y, " Fmax=2kHz", cCoulCentreTxt, cCoulFondCentre);
    }
    COPY_ZONE_GRAPHIQUE(Fenetre_Memoire, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_ZONE_FORME);
}
