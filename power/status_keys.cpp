// The power analysis's keys of the status file. Main thread.
#include "power/status_keys.h"

#include "core/varconf.h"
#include "display/bargraphe.h"
#include "display/scroll.h"
#include "power/epa_ecrans.h"
#include "power/epa_tables.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"

void STATUS_CLES_EPA(tTexteStatus& t) {
    if (Config.Valid_Epa_1000 != 1) return;
    AJOUT_STATUS(t, "fft_epa=%d,%d,%d,%d,%d,%d\n", FenFFTInterne.X, FenFFTInterne.Y, FenFFTInterne.L, FenFFTInterne.H,
                 EpaisBarFFT, InterEpaisBarFFT);
    AJOUT_STATUS(t,
                 "vue_epa_fft=%d,%d,%d,%d\nvue_epa_param=%d,%d,%d,%d\nvue_epa_fresnel=%d,%d,%d,%d\n"
                 "fresnel_epa=%d,%d,%d\nparam_epa=%d,%d,%d\n",
                 RectZoneFFTEPA.X, RectZoneFFTEPA.Y, RectZoneFFTEPA.L, RectZoneFFTEPA.H, RectParamEPA.X, RectParamEPA.Y,
                 RectParamEPA.L, RectParamEPA.H, RectFresnelEPA.X, RectFresnelEPA.Y, RectFresnelEPA.L,
                 RectFresnelEPA.H, CentreEtoileX, CentreEtoileY, LongueurFleche, NombreLignePossible,
                 NombreColonnePossible, static_cast<int>(Param_Courante));
    // What follows the network on its own, as the channels' bars do (no channel of its own): the
    // side panel beside the other pages (phasor and parameter values), and the live page's
    // parameter, phasor and harmonic views.
    auto vivant = [&t](const tRectangle& r) {
        if (r.L > 2 && r.H > 2) AJOUT_STATUS(t, "bar=-1,%d,%d,%d,%d\n", r.X, r.Y, r.L, r.H);
    };
    if (ContexteIHM.ValiditeBarGraphe == 1) vivant(RectBarGraphe);
    if (ContexteIHM.TypeIHM == cIHMGraphique && ContexteGraphique.PageGraphique == cPG_TR &&
        ContexteGraphique.TypeGraphe == cGrapheNormal) {
        const tConfigEPA_7381_1& c = Config.C;
        if (c.ValiditeVisuParam) vivant(RectParamEPA);
        if (c.ValiditeVisuVecteur) vivant(RectFresnelEPA);
        if (c.ValiditeVisuFFT) vivant(RectZoneFFTEPA);
    }
}
