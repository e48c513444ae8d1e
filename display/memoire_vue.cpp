// Memory and record view: bank selection and header loading, window coherence, the synchronous
// computation by decimation and the stepped min/max computation with its progress text and
// dotted line. Main thread. The display table is written only while the live feed is paused
// (tPauseFeed); the feed itself skips while a memory graph is shown.
#include "acquisition/lancement_memoire.h"
#include "acquisition/spectre_fft.h"
#include "core/reglages_utilisateur.h"
#include "display/memoire_vue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "acquisition/etat_partage.h"
#include "acquisition/acquis_memoire.h"
#include "acquisition/mapping.h"
#include "core/pli_min_max.h"
#include "core/onoff.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "core/compteurs.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bornes.h"
#include "display/curseurs.h"
#include "display/memoire_fenetre.h"
#include "display/reticule.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "platform/calllog.h"
#include "platform/clock.h"
#include "scripting/services.h"
#include "storage/bloc.h"
#include "storage/lecture_rec.h"
#include "storage/services.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/touche.h"
#include "ui/zones.h"

extern char NomFichierRecupREC[27];

char DemandeAffAuxilMem = 0;
int BanqueASortirIHM = 1;
int ColonneGrosFichier = 0;
uint16_t CursGraphX = 0;
uint16_t PointeurCycReference = cLongueurCyc - 1;
int64_t MaxRapide = 0;
int64_t CptLCDGraphe = 0;
int64_t LongueurAcqC = 0;
double TauxL = 101;
double TauxEcriture = 255;
int64_t SavTimerSortie = 0;
uint16_t AncienSavCursGraphX = 0;
int PositionCursGraphX = -1;
int DerniereVoie = 0;
uint16_t TabLecMem[cMaxMotsTranche];
char OnAuraiDuEcrire = 0;
float BDT_CurseurMem = 10000;
tRectangle RectTauxLCD;
float SavDebutCompteurSubDivision = 0;

namespace {

// The finishing state has drawn the chart and has the cursors and the time base left to draw.
char FinChartDessine = 0;

bool Fichier() { return ModeRecuperationFichierREC == 1; }

int64_t Largeur() { return Nb_Voie_Enreg > 0 ? Nb_Voie_Enreg : 1; }

uint16_t Colonnes() {
    return VraiLongueurCyc != 0 && VraiLongueurCyc <= cLongueurCyc ? VraiLongueurCyc
                                                                   : static_cast<uint16_t>(cLongueurCyc);
}

int Etat() { return __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED); }

// The analogue channels recorded in the block, in channel order (the row's word order).
int VoiesEnregistrees(uint8_t* voies) {
    int n = 0;
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch)
        if (TST_B_ONOFF(BlocCourant.OnOffREC, ch)) voies[n++] = static_cast<uint8_t>(ch);
    return n;
}

bool LogiqueEnregistree() { return BlocCourant.BoolZuDazi != 0; }

// Wraps a word address into the bank.
int64_t DansBanque(int64_t a) {
    const int64_t etendue = Adr_Fin_Acquisition - Adr_Debut_Acquisition;
    if (etendue <= 0) return a;
    if (a >= Adr_Fin_Acquisition) a = Adr_Debut_Acquisition + (a - Adr_Fin_Acquisition) % etendue;
    return a;
}

// The chart draws the rows 0 .. PointeurCyclique - 1 of the table as they are.
void PublierTable() {
    tPauseFeed pause;
    const uint16_t p = PointeurCyclique.load(std::memory_order_relaxed);
    NbLignesEcrites.store(p, std::memory_order_release);
    NbLignesDessinees.store(0, std::memory_order_release);
    DepassementCyclique.store(0, std::memory_order_relaxed);
    AncienPointeurCyclique = 0;
}

// Fold of one channel over `rows` rows of the slice (stride words), equal to MIN_MAX_D_UNE_VOIE
// applied row by row; the last value is kept for the row write.
void PlierVoie(const uint16_t* p, int64_t rows, int64_t stride, int ch) {
    if (rows <= 0) return;
    if (Config.Valid_Epa_1000 != 0) {
        for (int64_t r = 0; r < rows; ++r) MIN_MAX_D_UNE_VOIE(p[r * stride], ch);
    } else {
        uint16_t mn = TabMinGraphe[ch], mx = TabMaxGraphe[ch];
        char pente = DernPenteGraphe[ch];
        for (int64_t r = 0; r < rows; ++r) {
            PLIER_MIN_MAX(p[r * stride], mn, mx, pente);
        }
        TabMinGraphe[ch] = mn;
        TabMaxGraphe[ch] = mx;
        DernPenteGraphe[ch] = pente;
    }
    DerniereLigneMem[ch] = p[(rows - 1) * stride];
}

// The same for the logic word (MIN_MAX_LOG outside the marking mode, which the memory view
// leaves off).
void PlierLogique(const uint16_t* p, int64_t rows, int64_t stride) {
    if (rows <= 0) return;
    uint16_t ou = ValGraLogOrGraphe;
    const uint16_t deb = ValGraLogDebGraphe;
    for (int64_t r = 0; r < rows; ++r) PLIER_LOGIQUE(p[r * stride], deb, ou);
    ValGraLogOrGraphe = ou;
    DerniereLigneMem[cMotLogiqueCyc] = p[(rows - 1) * stride];
}

// Partial redraw of the min/max pass, at most once per cTicksRedessin ticks.
void RedessinPartiel() {
    const int64_t maintenant = TempsTotal_DepuisDepart.load(std::memory_order_relaxed);
    if (SavTimerSortie == 0) {
        SavTimerSortie = maintenant != 0 ? maintenant : 1;
        return;
    }
    if (maintenant - SavTimerSortie <= cTicksRedessin) return;
    SavTimerSortie = maintenant;
    const uint16_t p = PointeurCyclique.load(std::memory_order_relaxed);
    const uint16_t x = CursGraphX;
    {
        tPauseFeed pause;
        PointeurCyclique.store(static_cast<uint16_t>(Colonnes() - 1), std::memory_order_relaxed);
    }
    CursGraphX = 0;
    TauxEcriture = 200;
    if (ChangementFT_Curseur == 1) {
        PublierTable();
        AFFICH_GRAPH_FT(1);
        ChangementFT_Curseur = 0;
    } else if (x != AncienSavCursGraphX) {
        ECR_TAUX_LCD();
        PositionCursGraphX = x;
        PublierTable();
        AFFICH_GRAPH_PARTIEL(AncienSavCursGraphX, x);
        AncienSavCursGraphX = x;
    }
    {
        tPauseFeed pause;
        PointeurCyclique.store(p, std::memory_order_relaxed);
        NbLignesEcrites.store(p, std::memory_order_release);
    }
    CursGraphX = x;
}

}  // namespace

// ---- Bank and header ----

void CALBANQUE() {
    if (NbBanqueSortie > DerniereBanque) NbBanqueSortie = DerniereBanque;
    if (NbBanqueSortie < 0) NbBanqueSortie = 0;
    int b = NbBanqueSortie;
    if (TourCompletDesBanques != 0) {
        // The newest bank has the highest number: count back from the bank being written.
        b = static_cast<int>(BanqueEnCours) + NbBanqueSortie - static_cast<int>(DerniereBanque);
        if (b < 0) b += DerniereBanque + 1;
    }
    BanqueSort = static_cast<uint8_t>(b);
}

void INIT_MEM(char input_kinds) {
    VKR_PROBE("INIT_MEM");   // noted for the checks of the recordings read back
    TabMessage = nullptr;
    {
        tPauseFeed pause;
        ContexteGraphique.TypeGraphe = cGrapheMem;
        ContexteGraphique.FreezeEcran = 1;
    }
    CALBANQUE();
    BanqueASortirIHM = NbBanqueSortie + 1;
    RECUP_CONFIG_MEM(static_cast<char>(BanqueSort), input_kinds, 0);
    const int limite = Config.Valid_Epa_1000 == 1 ? 1 : 2;
    if (Config.ModeVisuLCD >= limite) MODE_VISU(cVisuFt);
}

void RECUP_CONFIG_MEM(char bank, char input_kinds, char reference) {
    const int b = static_cast<uint8_t>(bank) < cNbBanqueMax ? static_cast<uint8_t>(bank) : 0;
    if (reference == 1) BlocReference = SauveDefbloc[b];
    if (Fichier()) {
        BlocCourant = BlocFichierRecuperer;
        DepartAcquisition = 0;
        if (Etat() == cAcquisTransArret) Adr_Debut_Acquisition = 0;
        Adr_Fin_Acquisition = PtrFicRECUP;
        FinAcquisition = PtrFicRECUP;
    } else {
        BlocCourant = SauveDefbloc[b];
        int n = NB_ONOFF_ENTREE(BlocCourant.OnOffREC);
        if (LogiqueEnregistree() || n == 0) n += cNombreLogInt > 0 ? cNombreLogInt : 1;
        Nb_Voie_Enreg = n;
        CALCUL_PT_MEMOIRE(b, NbBanqueAcqui);
    }
    if ((ValidMem == 1234 || ValidMem == 4321) && input_kinds == 1) RECUP_SavTypeEntree(1);
    COHER_FENETRE();
    if (!Fichier()) LIMITES_ENREGISTREMENT();
    tOn_Off_7381_1 gra = OnOffGraOk;
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch)
        if (!TST_B_ONOFF(BlocCourant.OnOffREC, ch)) ENLEVE_ONOFF(&gra, ch);
    OnOffGraOk = gra;
}

void RECUP_SavTypeEntree(char apply) {
    for (int ch = 0; ch < NB_VOIE; ++ch) {
        CoefGainMem[ch] = BlocCourant.CoeffCalibre[ch];
        DecalCANMem[ch] = BlocCourant.DecalCAN[ch];
        MinVoieMem[ch] =
            BlocCourant.Zero[ch] - (BlocCourant.PositionEcran[ch] + 100) * BlocCourant.Range[ch] / 200;
        MaxVoieMem[ch] = MinVoieMem[ch] + BlocCourant.Range[ch];
        if (ch >= NB_VOIE_ANALOGIQUE || !TST_B_ONOFF(BlocCourant.OnOffREC, ch)) continue;
        // The block's own flags first: kind 4 with its shunt flag is shown as kind 9.
        const tTypeCompactMem w = BlocCourant.SavTypCompactMem[ch];
        SavShunt_Therm_3fil[ch] = static_cast<uint8_t>(w.Shunt_Therm_3fil());
        SavACDC_Comp[ch] = static_cast<uint8_t>(w.Dc_Rms_Comp());
        SavTypeEntreeMenu[ch] = static_cast<uint8_t>(UNPACK_TYPE_ENTREE(w, -1));
        if (apply == 1) MOD_MEMOIRE_ENTREE(static_cast<char>(ch));
    }
}

// ---- Window ----

void COHER_FENETRE() {
    if (!(Origine_Fenetre >= 0)) Origine_Fenetre = 0;
    if (Origine_Fenetre > cMaxFenetre - 1) Origine_Fenetre = cMaxFenetre - 1;
    if (!(Duree_Fenetre > 0) || Origine_Fenetre + Duree_Fenetre > cMaxFenetre)
        Duree_Fenetre = cMaxFenetre - Origine_Fenetre;
    if (Nb_Voie_Enreg == 0) Nb_Voie_Enreg = 1;
    int64_t n;
    if (Fichier())
        n = Longueur_Acquisition;
    else
        n = (Total_Acquisition_IHM >> (NbBanqueAcqui > 0 && NbBanqueAcqui < 8 ? NbBanqueAcqui : 0)) /
            Largeur();
    const double echant = BlocCourant.SauveEchant > 0 ? BlocCourant.SauveEchant : 1.0;
    double bdt = static_cast<double>(n) * echant / Colonnes() * Duree_Fenetre / cMaxFenetre;
    if (!(bdt > 0)) bdt = 10000;
    BDT_CurseurMem = static_cast<float>(bdt);
    if (ContexteGraphique.TypeGraphe == cGrapheMem) BDT_Curseur = bdt;

    double t = static_cast<double>(BlocCourant.PositionTrigger);
    if (Etat() >= 3) t -= static_cast<double>(Adr_Debut_Acquisition);
    if (BlocCourant.Tour_Complet == 2) t = 0;
    const int64_t etendue = Adr_Fin_Acquisition - Adr_Debut_Acquisition;
    const double d = Duree_Fenetre != 0 ? Duree_Fenetre : 1.0;
    CALCUL_TEMPS_RETICULE();
    PositionTempsDepart = static_cast<float>(
        ((t / static_cast<double>(etendue != 0 ? etendue : 1)) * cMaxFenetre - Origine_Fenetre) / d *
        NbLigneReticScroll * BDT_Pixel);
    CALCUL_TEMPS_RETICULE();
    if (!(Config.TypeDeTemps == 1 && BlocCourant.SauveEchant > 0)) {
        const double div = BDT_Division, sub = BDT_SubDivision;
        SavDebutCompteurDivision =
            div > 0 ? static_cast<float>(std::fmod(static_cast<double>(PositionTempsDepart), div)) : 0.0f;
        SavDebutCompteurSubDivision =
            sub > 0 ? static_cast<float>(std::fmod(static_cast<double>(PositionTempsDepart), sub)) : 0.0f;
    }
}

bool TST_1000() {
    const int64_t n = Largeur();
    const double k = static_cast<double>(Longueur_Acquisition) / cMaxFenetre;
    LIMITES_ENREGISTREMENT();
    DepartTracer = DepartAcquisition + static_cast<int64_t>(std::trunc(Origine_Fenetre * k)) * n;
    VraiDepartTracer = DepartTracer;
    LongueurAcqC = static_cast<int64_t>(std::trunc(k * Duree_Fenetre)) * n;
    return Colonnes() >= k * Duree_Fenetre;
}

// ---- Synchronous computation ----

bool TST_MEMOIRE() { return Fichier() || TabMemLecture != nullptr || TabMemoireRAM != nullptr; }

void CAL_COL_ENSEMBLE(char reference, int c) {
    tTabCyc& table = reference == 1 ? TabCycRef : TabCyclique;
    const int64_t n = Largeur();
    if (c == 0) {
        {
            tPauseFeed pause;
            PointeurCyclique.store(static_cast<uint16_t>(Colonnes() - 1), std::memory_order_relaxed);
        }
        // A reference comes from its own bank, whose header is kept in BlocReference.
        const uint8_t banque = reference == 1 ? VraiBlocRef : BanqueSort;
        RECUP_CONFIG_MEM(static_cast<char>(banque), Etat() == cAcquisTransArret ? 1 : 0, reference);
        if (reference == 1) PointeurCycReference = static_cast<uint16_t>(Colonnes() - 1);
        std::memset(table, 0xFF, sizeof table);
        DEBUT_DANS_MEMOIRE();
        VraiDepartTracer = DepartTracer;
    }
    int64_t a = DepartTracer + (static_cast<int64_t>(c) * LongueurAcq / Colonnes()) * n;
    if (a >= Adr_Fin_Acquisition) a = Adr_Debut_Acquisition + (a - Adr_Fin_Acquisition);
    uint16_t ligne[cNbMotCyc];
    std::memset(ligne, 0, sizeof ligne);
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch)
        if (TST_B_ONOFF(BlocCourant.OnOffREC, ch)) ligne[ch] = LEC_MEM(a++);
    if (LogiqueEnregistree()) {
        const uint16_t w = LEC_MEM(a);
        if (Config.Valid_Epa_1000 == 0) ++a;
        if (reference != 1) ligne[cMotLogiqueCyc] = w;
    }
    {
        tPauseFeed pause;
        for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) ECRIRE_MOT_CYC(table, c, ch, ligne[ch]);
        if (reference != 1) ECRIRE_MOT_CYC(table, c, cMotLogiqueCyc, ligne[cMotLogiqueCyc]);
    }
    const int64_t fin = reference == 1 ? FinAcquisition - 1 : FinAcquisition;
    if (a > fin && BlocCourant.Tour_Complet != 1) {
        if (reference == 1) {
            PointeurCycReference = static_cast<uint16_t>(c);
        } else {
            tPauseFeed pause;
            PointeurCyclique.store(static_cast<uint16_t>(c), std::memory_order_relaxed);
            DepassementCyclique.store(0, std::memory_order_relaxed);
        }
        CursGraphX = 0;
    }
}

void ENSEMBLE_GRAPHIQUE(char reference) {
    if (!TST_MEMOIRE()) return;
    VraiDepartTracer = DepartTracer;
    const double k = static_cast<double>(Longueur_Acquisition) / cMaxFenetre;
    const double echantillons = k * Duree_Fenetre;
    if (Fichier() && Bizaroidale != 0 && echantillons > 10000 && echantillons > Colonnes()) {
        OnAuraiDuEcrire = 1;
        return;
    }
    const bool long_ = echantillons > 1000000;
    int64_t dernier = TempsTotal_DepuisDepart.load(std::memory_order_relaxed);
    const uint16_t colonnes = Colonnes();
    for (int c = 0; c < colonnes; ++c) {
        CAL_COL_ENSEMBLE(reference, c);
        // A record that ended before the window's end stops the pass at its last column.
        const uint16_t fin = reference == 1 ? PointeurCycReference : PointeurCyclique.load(std::memory_order_relaxed);
        if (fin == c) break;
        if (long_) {
            const int64_t t = TempsTotal_DepuisDepart.load(std::memory_order_relaxed);
            if (t - dernier >= 200) {
                dernier = t;
                char texte[96];
                const char* attente = POS_MESS(&M_PrinterWait);
                std::snprintf(texte, sizeof texte, "%.60s( %d %%)", attente != nullptr ? attente : "",
                              c * 100 / colonnes);
                CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
                CurseurX = static_cast<short>(FenetreScroll.X + 2);
                CurseurY = static_cast<short>(FenetreScroll.Y + FenetreScroll.H - 4 - HauteurCarac);
                CoulCar = static_cast<uint32_t>(Config.CoulReticule);
                CoulFond = static_cast<uint32_t>(Config.CoulFondLCD);
                ECR_TEXTE(texte);
                AFFICH_IMAGE_ZONE(FenetreScroll.X, CurseurY, FenetreScroll.L, HauteurCarac + 4);
                // Pending events are drained, never dispatched: no press re-enters this pass.
                ATTENTE_X11();
            }
        }
    }
    CursGraphX = 0;
    DepassementCyclique.store(0, std::memory_order_relaxed);
}

void CALCUL_GRAPHIQUE_MEM() {
    if (ContexteGraphique.ValiditeAffichage != 0) return;
    // The reference: a memory block in memory review, a file's table for the new window.
    if (AffReference != 0) {
        if (ModeRecuperationFichierREC == 1)
            CALCUL_REF_FICHIER();
        else
            ENSEMBLE_GRAPHIQUE(1);
    }
    ENSEMBLE_GRAPHIQUE(0);
    PublierTable();
    RECALCULER_FFT();
}

void LANCER_CALCUL_MEM() { DemandeAffAuxilMem = cMemDepart; }

// ---- Stepped computation ----

void CALCUL_GRAPH_FT_MEM() {
    VKR_PROBE("CALCUL_GRAPH_FT_MEM");   // noted for the checks of the periodic display
    switch (DemandeAffAuxilMem) {
        case cMemDepart: {
            FinChartDessine = 0;
            if (!TST_MEMOIRE()) return;
            TauxEcriture = 255;
            if (TST_1000()) {
                DemandeAffAuxilMem = cMemRien;
                ContexteGraphique.ValiditeAffichage = 1;
                ECRIRE_MATH_FILE_EN_ATTENTE();   // the table holds every sample of the window
            } else if (BlocCourant.Tour_Complet != 1 && DepartTracer > FinAcquisition) {
                DemandeAffAuxilMem = cMemRien;
            } else {
                DemandeAffAuxilMem = cMemAmorce;
                if (OnAuraiDuEcrire != 0) {
                    OnAuraiDuEcrire = 0;
                    ColonneGrosFichier = 0;
                    DemandeAffAuxilMem = cMemColonne;
                    TauxL = 0;
                    ECR_TAUX_LCD();
                }
                {
                    tPauseFeed pause;
                    PointeurCyclique.store(0, std::memory_order_relaxed);
                    NbLignesEcrites.store(0, std::memory_order_relaxed);
                }
                CursGraphX = 0;
                CptLCDGraphe = 0;
                for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch)
                    if (!TST_B_ONOFF(BlocCourant.OnOffREC, ch)) DerniereLigneMem[ch] = 0;
            }
            SavTimerSortie = 0;
            DerniereVoie = 0;
            for (int ch = 71; ch >= 0; --ch)
                if (TST_B_ONOFF(BlocCourant.OnOffREC, ch)) {
                    DerniereVoie = ch;
                    break;
                }
            AncienSavCursGraphX = 0;
            return;
        }
        case cMemColonne:
            CAL_COL_ENSEMBLE(0, ColonneGrosFichier);
            Aff_Cyclique.store(0, std::memory_order_relaxed);
            if (++ColonneGrosFichier >= Colonnes()) {
                DemandeAffAuxilMem = cMemDepart;
                PublierTable();
                AFFICH_GRAPH_FT(1);
            }
            return;
        case cMemAmorce:
        case cMemMinMax:
            CALCUL_GRAPH_FT0_MEM_RAPIDE();
            return;
        case cMemFin:
            // Drawn over two passes, so that no single pass holds input for the whole redraw:
            // the chart first, then the cursors and the complete time base.
            if (FinChartDessine == 0) {
                CursGraphX = 0;
                TauxL = 101;
                {
                    tPauseFeed pause;
                    if (PointeurCyclique.load(std::memory_order_relaxed) == 0)
                        PointeurCyclique.store(static_cast<uint16_t>(Colonnes() - 1), std::memory_order_relaxed);
                }
                PublierTable();
                AFFICH_GRAPH_FT(1);
                FinChartDessine = 1;
                return;
            }
            FinChartDessine = 0;
            DemandeAffAuxilMem = cMemRien;
            AFF_CURSEUR_GRAPHE();
            AFFICH_TIME_BASE_COMPLET();
            ContexteGraphique.ValiditeAffichage = 1;
            ECRIRE_MATH_FILE_EN_ATTENTE();   // the min/max pass is complete
            return;
        default:
            return;
    }
}

namespace {

// One slice of the min/max pass: the rest of the current column, at most `*reste` words; true
// when the pass may go on with the next column within the same step.
bool UneTranche(int64_t* reste) {
    const int64_t n = Largeur();
    const uint16_t colonnes = Colonnes();
    const int64_t col = std::min<int64_t>(CursGraphX, colonnes - 1);
    int64_t fin = DansBanque(VraiDepartTracer + (col + 1) * LongueurAcqC / colonnes);
    bool coupee = false, budget = false;
    int64_t longueur;
    if (fin < DepartTracer) {
        longueur = Adr_Fin_Acquisition - DepartTracer;   // a slice stops at the bank end
        coupee = true;
    } else {
        longueur = fin - DepartTracer;
    }
    if (longueur > *reste) {
        longueur = *reste;
        coupee = budget = true;
    }
    const int64_t lignes = longueur > 0 ? longueur / n : 0;
    MaxRapide = lignes * n;
    if (budget && MaxRapide == 0) return false;   // the step's words are used up
    LEC_MEM_TRANCHE(DepartTracer, MaxRapide, TabLecMem);
    *reste -= MaxRapide;

    uint8_t voies[NB_VOIE_ANALOGIQUE];
    const int nv = VoiesEnregistrees(voies);
    for (int i = 0; i < nv && voies[i] <= DerniereVoie; ++i) PlierVoie(TabLecMem + i, lignes, n, voies[i]);
    if (LogiqueEnregistree() && nv < n) PlierLogique(TabLecMem + nv, lignes, n);

    if (DemandeAffAuxilMem == cMemAmorce) {
        // The first slice only primes the accumulators with its last values.
        DemandeAffAuxilMem = cMemMinMax;
        RAZ_MINMAX(DerniereLigneMem);
        if (MaxRapide > 0) return false;
    }
    if (!coupee || MaxRapide == 0) {
        if (PointeurCyclique.load(std::memory_order_relaxed) < colonnes - 1) {
            tPauseFeed pause;
            SAUVE_DATA_CYC1();
        }
        if (CursGraphX < colonnes) ++CursGraphX;
    }
    DepartTracer = DansBanque(DepartTracer + MaxRapide);
    if (coupee && DepartTracer == Adr_Fin_Acquisition) DepartTracer = Adr_Debut_Acquisition;
    CptLCDGraphe += MaxRapide;
    if (CptLCDGraphe >= LongueurAcqC || DepartTracer == FinAcquisition || CursGraphX >= colonnes) {
        DemandeAffAuxilMem = cMemFin;
        return false;
    }
    return !budget && *reste >= n;
}

}  // namespace

void CALCUL_GRAPH_FT0_MEM_RAPIDE() {
    if (ContexteIHM.TypeIHM != cIHMGraphique) {
        DemandeAffAuxilMem = cMemRien;
        return;
    }
    if (Config.ModeVisuLCD != cVisuFt) return;
    // A step reads up to 160,000 words, column after column: a window of a few rows a column
    // is done in a few steps, a long one never holds the loop longer than one slice's reading.
    int64_t reste = cMaxMotsTranche;
    while (UneTranche(&reste)) {
    }
    if (EmuleXilinx != 0) SleepMicros(1000);
    TauxL = static_cast<double>(CursGraphX) * 100.0 / Colonnes();
    RedessinPartiel();
}

// ---- Texts and progress ----

void RESET_NOMFICHIER() {
    std::memset(NomFichierRecupREC, ' ', 26);
    NomFichierRecupREC[26] = '\0';
}

void AFF_NUMERO_BLOC(char* dst, int bank) {
    if (dst == nullptr) return;
    if (Config.Valid_Epa_1000 == 1) {
        dst[0] = '\0';
        return;
    }
    const int e = NbBanqueAcqui > 0 && NbBanqueAcqui < 8 ? NbBanqueAcqui : 0;
    std::snprintf(dst, 16, "%d/%d", bank, 1 << e);
}

void ECR_TAUX_LCD() {
    if (!(TauxL < 101)) return;
    if (std::trunc(100 * TauxL) == std::trunc(100 * TauxEcriture)) return;
    const char* t = POS_MESS(&M_CalculEnCours);
    char texte[96];
    std::snprintf(texte, sizeof texte, "%.60s%4.1f %%  ", t != nullptr ? t : "", TauxL);
    const int zone = Cairo_Courant;
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    CHANGE_POLICE(cPoliceNormale);
    const short x = static_cast<short>(FenetreScroll.X + 2);
    const short y = static_cast<short>(FenetreScroll.Y + FenetreScroll.H - 4 - HauteurCarac);
    const int l = static_cast<int>(LARGEUR_UTF(texte)) + 4;
    RectTauxLCD = {x, y, static_cast<short>(l), HauteurCarac, 0, 0, 0};
    PEINDRE_ZONE_ECRAN(RectTauxLCD, cCairo_ZONE_GRAPHIQUE, static_cast<uint32_t>(Config.CoulFondLCD));
    CurseurX = x;
    CurseurY = y;
    CoulCar = static_cast<uint32_t>(Config.CoulReticule);
    CoulFond = static_cast<uint32_t>(Config.CoulFondLCD);
    const char sans = TexteSansFond;
    TexteSansFond = 1;
    ECR_TEXTE(texte);
    TexteSansFond = sans;
    AFFICH_IMAGE_ZONE(&RectTauxLCD);
    CHANGE_CAIRO(zone);
    TauxEcriture = TauxL;
}

void AFFICHAGE_LIGNE_POINTILLEE() {
    VKR_PROBE("AFFICHAGE_LIGNE_POINTILLEE");   // noted for the checks of the screen composition
    if (PositionCursGraphX < 0) return;
    const int c = PositionCursGraphX;
    PositionCursGraphX = -1;
    uint32_t* image = ImageCairo[cCairo_ZONE_GRAPHIQUE];
    if (image == nullptr) return;
    // Dashes of 4 pixels, one pixel wide, laid straight into the composed image.
    FLUSH_ZONE(cCairo_ZONE_GRAPHIQUE);
    const uint32_t coul = static_cast<uint32_t>(Config.CoulCurseur) | 0xFF000000u;
    const long mots = Stride / 4;
    const tRectangle& f = FenetreScroll;
    auto poser = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < MaxEcranX && y < MaxEcranY) image[y * mots + x] = coul;
    };
    if (VerticScroll == 1) {
        const int y = f.Y + f.H - f.H * c / Colonnes();
        for (int x = f.X; x < f.X + f.L; ++x)
            if (((x - f.X) & 7) < 4) poser(x, y);
    } else {
        const int x = f.X + f.L * c / Colonnes();
        for (int y = f.Y; y < f.Y + f.H; ++y)
            if (((y - f.Y) & 7) < 4) poser(x, y);
    }
    DIRTY_ZONE(cCairo_ZONE_GRAPHIQUE, f.X, f.Y, f.L, f.H);
}
