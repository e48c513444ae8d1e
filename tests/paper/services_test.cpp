// Paper services: the motor pacing table against the paper speeds it stands for, and a link
// check of every declared service.
#include <gtest/gtest.h>

#include "paper/services.h"

namespace {

// Every paper speed moves the paper 80 motor positions per millimetre, half a position per
// micro-step, with 1600 head ticks per second.
TEST(PaperMotor, PacingTableGivesEightyPositionsPerMillimetreAtEverySpeed) {
    const struct {
        double mmParSeconde;
        int microPasParEvenement;
    } vitesses[] = {
        {1 / 3600.0, 1}, {2 / 3600.0, 1}, {5 / 3600.0, 1}, {10 / 3600.0, 1}, {20 / 3600.0, 1},
        {1 / 60.0, 1},   {2 / 60.0, 1},   {5 / 60.0, 1},   {10 / 60.0, 1},   {20 / 60.0, 1},
        {1, 4},          {2, 4},          {5, 5},          {10, 5},          {20, 4},
        {25, 5},         {50, 5},         {100, 10},
    };
    for (int code = 0; code < 18; ++code) {
        ASSERT_GT(TabNombreITParMicroPas[code], 0) << "code " << code;
        const double ticksParMm = 1600.0 / vitesses[code].mmParSeconde;
        const double positions =
            ticksParMm / TabNombreITParMicroPas[code] * vitesses[code].microPasParEvenement / 2;
        EXPECT_NEAR(positions, 80.0, 1e-6) << "code " << code;
    }
    EXPECT_EQ(TabNombreITParMicroPas[18], 0) << "200 mm/s is not stepped";
}

template <typename F>
const void* Adresse(F* f) {
    return reinterpret_cast<const void*>(f);
}

// Takes the address of every declared service so that none is left without a definition.
TEST(PaperServices, EveryServiceIsDefined) {
    const void* const services[] = {
        Mot_Tete, Mot_Texte, &Mot_Declenchement, &Point_Reticule, &Compteur_Point, &Inc_Point,
        TabNombreITParMicroPas, &TypeTracerEnCours, &LongPapier, &Compteur_cm,
        &LongueurTotalPapierEcrit, &CalculAnnot, &CalculTitre, &HautCaracPapmm, &VraiHautReticPap,
        &RapportPapiermm, &PosTraceImp, &HautReticPapierTotalmm, &CImprimante,
        Adresse(GESTION_TETE), Adresse(INC_MOTEUR), Adresse(TEST_AVANCE_EXT), Adresse(INIT_VAR_TETE),
        Adresse(INIT_DATA_TETE_VOIE), Adresse(RESET_COMPTEUR), Adresse(ECR_TETE_VISU),
        Adresse(INIT_EMUL_TETE), Adresse(INITIALISE_MOTEUR), Adresse(AVANCE_MOTEUR),
        Adresse(AVANCE_MOTEUR_AUXIL), Adresse(CHANGER_VITESSE_EN_COURS), Adresse(T_TRACER),
        Adresse(LANCE_TRACER), Adresse(ARRET_TRACER), Adresse(AVANCE_PAPIER_FIN_TRACE),
        Adresse(TRACER_MEMOIRE_AUXIL), Adresse(ARRET_TRACER_PAR_AUXIL), Adresse(FIN_CARTOUCHE_AUXIL),
        Adresse(CALC_CHAINES_TETE), Adresse(TEST_DECL_TEXTE), Adresse(INC_HORLOGE_RELATIVE),
        Adresse(DEMANDE_TRACER_MEM_AUTO), Adresse(CALCUL_VITESSE), Adresse(MESS_NUM_PARAM),
        Adresse(TEST_CARAC_TEXTE_DOS), Adresse(CALCUL_TEXTE_DOS), Adresse(INIT_POS_VOIES_LOG),
        Adresse(INIT_POSITION_ANNOT), Adresse(CAL_HAUT_XY), Adresse(TRACE_XY), Adresse(T_PAPIER_NEW),
        Adresse(T_MECA), Adresse(AFF_MENU_TRACER_MEM_DEP), Adresse(AFF_SYSTEM_PRINTER),
        Adresse(REVENIR_CHANGE_IMPRIMANTE), Adresse(AFFICH_ERREUR_BMP),
        Adresse(CREATION_FICHIER_PRINTER_RECT),
    };
    for (const void* s : services) EXPECT_NE(s, nullptr);
}

}  // namespace
