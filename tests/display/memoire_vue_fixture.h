// Fixture of the memory-view tests: the chart fixture plus an acquisition memory of its own
// holding one bank (bank count 0) of eight recorded channels, its description ready for the
// view, and the window over the whole bank.
#pragma once

#include <cstdint>
#include <vector>

#include "acquisition/acquis_memoire.h"
#include "acquisition/etat_partage.h"
#include "acquisition/mapping.h"
#include "display/curseurs.h"
#include "display/memoire_fenetre.h"
#include "display/memoire_vue.h"
#include "display/zoom.h"
#include "graphe_fixture.h"
#include "storage/lecture_rec.h"

class MemoireVueTest : public GrapheTest {
 protected:
    void SetUp() override {
        GrapheTest::SetUp();
        ancienneMemoire_ = TabMemoireRAM;
        ancienTotal_ = Total_Acquisition_IHM;
        ModeRecuperationFichierREC = 0;
        TabMemLecture = nullptr;
        NbBanqueAcqui = 0;
        NbBanqueSortie = 0;
        DerniereBanque = 0;
        BanqueEnCours = 0;
        TourCompletDesBanques = 0;
        ValidMem = 1234;
        Valid_Bloc = 1;
        DemandeAffAuxilMem = 0;
        ContexteIHM.TypeIHM = cIHMGraphique;
        Config.ModeVisuLCD = cVisuFt;
        ContexteGraphique.TypeGraphe = cGrapheMem;
        ContexteGraphique.PageGraphique = cPG_Sortie;
    }
    void TearDown() override {
        TabMemoireRAM = ancienneMemoire_;
        Total_Acquisition_IHM = ancienTotal_;
        DemandeAffAuxilMem = 0;
        SauveDefbloc[0] = {};
        BlocCourant = {};
        Origine_Fenetre = 0;
        Duree_Fenetre = cMaxFenetre;
        Duree_Fenetre_Max = cMaxFenetre;
        GrapheTest::TearDown();
    }

    // A memory of `words` words and a bank description of `channels` channels 0.. with the given
    // end state; the header is loaded (INIT_MEM) and the window set over the whole record.
    void Banque(int64_t words, int channels, char tour, int64_t depart, float echant = 200.0f) {
        memoire_.assign(static_cast<size_t>(words), 0);
        TabMemoireRAM = memoire_.data();
        Total_Acquisition_IHM = words;
        tSauveDefBloc& b = SauveDefbloc[0];
        b = {};
        for (int ch = 0; ch < channels; ++ch) AJOUT_ONOFF(&b.OnOffREC, ch);
        b.Tour_Complet = tour;
        b.SauveDepart = depart;
        b.SauveEchant = echant;
        for (int ch = 0; ch < 96; ++ch) {
            b.CoeffCalibre[ch] = 1;
            b.Range[ch] = 10;
        }
        INIT_MEM(0);
        CALCUL_PLEINE_PAGE();
    }
    // Word w of row r of the bank.
    uint16_t& Mot(int64_t r, int w) { return memoire_[static_cast<size_t>(Adr_Debut_Acquisition + r * Nb_Voie_Enreg + w)]; }

    // Runs the stepped computation to its end; the number of steps it took.
    static int Calculer(int limite = 100000) {
        LANCER_CALCUL_MEM();
        int n = 0;
        while (DemandeAffAuxilMem != 0 && n < limite) {
            CALCUL_GRAPH_FT_MEM();
            ++n;
        }
        return n;
    }

    std::vector<uint16_t> memoire_;

 private:
    uint16_t* ancienneMemoire_ = nullptr;
    int64_t ancienTotal_ = 0;
};
