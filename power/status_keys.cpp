// The power analysis's keys of the status file. Main thread.
#include "power/status_keys.h"

#include "core/varconf.h"
#include "power/epa_ecrans.h"
#include "power/epa_tables.h"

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
}
