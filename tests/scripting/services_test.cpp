// Scripting and measurement services: every declared service is defined.
#include <gtest/gtest.h>

#include <cstdint>

#include "scripting/services.h"

namespace {

template <typename T>
uintptr_t Adresse(T* p) {
    return reinterpret_cast<uintptr_t>(p);
}

TEST(ScriptingServices, EveryServiceIsDefined) {
    const uintptr_t services[] = {
        Adresse(&execute_script), Adresse(&quit_moteur_script), Adresse(&LANCEMENT_TOUS_SCRIPTS),
        Adresse(&FENETRE_COMPILATION), Adresse(&AFFICHE_TIME_OUT), Adresse(&AFFICHE_VOIES_ERREURS),
        Adresse(&CHARGEMENT_FICHIER_SCRIPT), Adresse(&SAUVEGARDE_SCRIPT), Adresse(&CONVERT_ANCIENNES_FONCTIONS),
        Adresse(&TOUCHE_SUPPR), Adresse(&AJOUT_TAB), Adresse(&SAUT_LIGNE), Adresse(&MOV_UP), Adresse(&MOV_DOWN),
        Adresse(&AFF_SCRIPT_CYCLIQUE), Adresse(&INIT_MATH), Adresse(&VALID_CALCUL_MATH), Adresse(&CALCUL_MATH),
        Adresse(&CALCUL_PARA), Adresse(&ACTUALISATION_MATH), Adresse(&ONREACTUALISE_MATH), Adresse(&ECR_ZONE_MATH),
        Adresse(&SOURIS_MATH), Adresse(&SAUVE_MATH_FILE),
        // globals
        Adresse(&verrou), Adresse(&DernierScriptVisite), Adresse(&mode_saisie_script), Adresse(&Valid_Option_Math),
        Adresse(&HauteurMath), Adresse(&ResulFlCalcul),
    };
    for (uintptr_t a : services) EXPECT_NE(a, 0u);
    // No script window has been visited at start: the page launchers must not compile one.
    EXPECT_LT(DernierScriptVisite, 0);
}

}  // namespace
