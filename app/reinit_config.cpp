// Factory set-up (REINITIALISER_CONFIG): table defaults, channel and trigger defaults, names,
// colours, folders and windows, saved at once and re-applied. Runs where the set-up is loaded
// (TCP/IP thread at start-up) or reset (main thread).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include "acquisition/board_tables.h"
#include "acquisition/lancement_memoire.h"
#include "buses/services.h"
#include "app/coherence.h"
#include "core/config_store.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "customer/services.h"
#include "platform/clock.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "power/services.h"
#include "scripting/fenetre_math.h"
#include "scripting/services.h"
#include "storage/services.h"
#include "ui/couleurs.h"

namespace {

// Writes spaces over all size bytes and adds no terminating zero. A caller that needs a C string
// sets the zero itself, as the logic-channel names do further down.
void Remplir(void* field, size_t size) { std::memset(field, ' ', size); }

// A file-name field: the name, then the byte 12 in its last byte (name of this generation).
template <size_t N>
void NomFichier(char (&field)[N], const char* name) {
    static_assert(N >= 24, "file-name field");
    // The field is cleared first, so the bytes between the name and the final marker are zero. The
    // copy is bounded to N - 1 bytes, its own terminator included, so a long name is cut to N - 2
    // characters and the marker never overwrites the terminator.
    std::memset(field, 0, N);
    std::snprintf(field, N - 1, "%s", name);
    field[N - 1] = 12;
}

tOn_Off_7381_1 EnsembleDe(int ch) {
    // Zeroed before the channel is added, so that the set does not start from whatever was on the
    // stack.
    tOn_Off_7381_1 s = {};
    AJOUT_ONOFF(&s, ch);
    return s;
}

}  // namespace

// Config is wiped here, while ConfBase is only changed field by field, so a ConfBase field not
// named below keeps its value unless one of the calls changes it. The order matters: the wipe
// comes first, table values next, and the explicit assignments after them have the last word.
void REINITIALISER_CONFIG() {
    // 1. Zero image of this layout, then the table defaults.
    std::memset(&Config, 0, sizeof Config);
    Config.TypeCnf = TYPE_CNF_7381_1;   // valid from the first save on
    Config.VersCnf = VERS_CNF_COURANTE;
    // ConfBase is not wiped, so a language from 0 to 7 survives the reset; 5 stays 5, while 9 or
    // -1 becomes 1.
    if (ConfBase.Langue < 0 || ConfBase.Langue > 7) ConfBase.Langue = 1;
    Config.ChoixConfigDIRI = 0;
    Config.Valid_Epa_1000 = 0;
    INIT_PASSAGE_TAB_CHAR(TabCoherBaseChar);
    INIT_PASSAGE_TAB_CHAR(TabCoherDeclenChar);
    INIT_PASSAGE_TAB_UNCHAR(TabCoherBaseUnChar);
    INIT_PASSAGE_TAB_SHORT();
    {
        const time_t maintenant = static_cast<time_t>(WallMicros() / 1000000);
        struct tm t = {};
        localtime_r(&maintenant, &t);
        // tm_year counts from 1900, so subtracting 100 gives the year within this century: 2024 is
        // held as 124 and stored as 24.
        Config.TrigDepart.Date.Annee = static_cast<char>(t.tm_year - 100);
    }

    // 2. Acquisition mode.
    Config.ModeAcqui = 0;
    if (ImprimanteExterne) {
        Config.ModeAcqui = 1;
        Config.ModeFichier = 1;
        Config.ValidGabarit = 0;
    }

    // 3. Texts in blanks.
    Remplir(Config.NomVoie, sizeof Config.NomVoie);
    Remplir(Config.UnitFonc, sizeof Config.UnitFonc);
    Remplir(Config.NomVoieLog, sizeof Config.NomVoieLog);
    if (DiriVudi) Remplir(&Config.ZudaziDiri, sizeof Config.ZudaziDiri);
    // The last byte is left out of the fill, so the blanks cannot overwrite a terminator there.
    Remplir(Config.MessTitre, sizeof Config.MessTitre - 1);

    // 4. Colours and paper.
    Config.CoulFondLCD = static_cast<int32_t>(BLACK);
    Config.CoulReticule = static_cast<int32_t>(WHITE);
    Config.CoulCurseur = static_cast<int32_t>(YELLOW);
    for (int32_t& c : Config.CouleurAnnotMem_Nouveau) c = static_cast<int32_t>(GREEN);
    Config.HautVoieLogique = 2000;
    Config.VitessePrinc = c5mmSec_mot;

    // 5. Channels.
    for (int ch = 0; ch < NB_VOIE; ++ch) {
        DEFAUT_VOIE(static_cast<uint8_t>(ch));
        // Each channel sits 4 lower than the one before: channel 0 at 245, channel 61 at 1. From
        // channel 62 on the result would be negative (-3, or 253 once stored in a uint8_t), so it
        // is held at 0.
        if (DiriVudi) Config.Pos_Annotation[ch] = static_cast<uint8_t>(std::max(0, 245 - 4 * ch));
    }

    // 6. Further defaults.
    Config.CouleurGabarit = static_cast<int32_t>(ORANGE);
    for (int p = 0; p < 61; ++p) {
        Config.C.ZoomEPAMin[p] = 0;
        Config.C.ZoomEPAMax[p] = 10000;
        Config.C.TrigEPAMin[p] = 2500;
        Config.C.TrigEPAMax[p] = 7500;
        // The 16 initial colours are reused in turn, so parameter 16 has the colour of parameter 0
        // and parameter 60 that of parameter 12.
        Config.CouleurParam[p] = static_cast<int32_t>(InitColor[p % 16]);
    }
    Config.CoulLogErreur = Config.CoulVoieErreur = static_cast<int32_t>(RED);
    // Held to 0..32 before it bounds the loop that writes the names and colours.
    const int nLog = cVoieLogMax < 0 ? 0 : cVoieLogMax > 32 ? 32 : cVoieLogMax;
    for (int i = 0; i < nLog; ++i) {
        char nom[24];
        // One-digit numbers get a second space, so that "Vlog  9" and "Vlog 10" have the same
        // length and line up.
        std::snprintf(nom, sizeof nom, i + 1 <= 9 ? "Vlog  %d" : "Vlog %d", i + 1);
        char* champ = Config.NomVoieLog[i];
        Remplir(champ, sizeof Config.NomVoieLog[i]);
        // Copied without its terminator, so the rest of the field keeps its blanks; the only zero
        // written is the one in the last byte.
        std::memcpy(champ, nom, std::strlen(nom));
        champ[sizeof Config.NomVoieLog[i] - 1] = 0;
        Config.CouleurVoieLogique[i] = static_cast<int32_t>(InitColor[i % 16]);
    }
    for (int i = 0; i < 5; ++i) Config.Param_Math[i] = {static_cast<char>(i), static_cast<char>(i)};
    Config.VitessePapier_AvantDecl = cSansVitesse;
    VIDE_ONOFF(&Config.OnOffPap);
    AJOUT_ONOFF(&Config.OnOffPap, 0);
    // The other sets are copied while the paper set holds only channel 0. The function channel
    // joins the paper set in step 8, after these copies, and so does not reach them.
    for (tOn_Off_7381_1& s : Config.OnOffLCD) s = Config.OnOffPap;
    Config.OnOffGabarit = Config.OnOffFicPlus = Config.OnOffPap;
    tTrigger_7381_1* declencheurs[3] = {&Config.TrigDepart.Trigger, &Config.TrigArret.Trigger,
                                        &Config.TrigMixteTrigger};
    for (int i = 0; i < 3; ++i) {
        std::memset(declencheurs[i], 0, sizeof *declencheurs[i]);
        // The first condition of each trigger gets its own channel: 0 for the start, 1 for the
        // stop, 2 for the mixed trigger. The rest of the trigger is zero, whatever the tables had
        // put there.
        declencheurs[i]->TrigComplexe[0] = EnsembleDe(i);
    }
    std::memset(&Config.Alarme, 0, sizeof Config.Alarme);
    for (int i = 0; i < 6; ++i) Config.Alarme.TrigAlarme[i].TrigComplexe[0] = EnsembleDe(i);
    RESET_RETICULE(&Config.ReticEcran);
    RESET_RETICULE(&Config.C.ConfReticEPA);
    VIDE_ONOFF(&Config.OnOffEPA);
    AJOUT_ONOFF(&Config.OnOffEPA, 0);
    AJOUT_ONOFF(&Config.OnOffEPA, 1);
    RESET_CONFIG_EPA_TOTAL();
    CALCUL_ECHANTILLON();
    // The recording folder on the first medium; folders are stored relative to their medium.
    const char* dossier = Dorire ? "/Dorire" : "/FolderREC";
    char chemin[64];
    std::snprintf(chemin, sizeof chemin, "%s%s", RepertoireBase[0], dossier);
    // The full path, medium included, is needed only for this call. Its result is not used, so a
    // folder that already exists does not stop the set-up.
    sys_mkdir(chemin, 0777);
    std::snprintf(Config.DirectoryRECTempsReel, sizeof Config.DirectoryRECTempsReel, "%s/", dossier);
    std::snprintf(ConfBase.DirectoryREC, sizeof ConfBase.DirectoryREC, "%s/", dossier);
    NomFichier(Config.NomFicAuto, "File_Record_");
    NomFichier(Config.NomFicZuDazi, "Second_File_");
    for (int i = 0; i < 5; ++i) {
        tTypeAnnot_IHM& a = Config.Tab_Annot[i];
        std::snprintf(a.MessageAnnot, sizeof a.MessageAnnot, "Marker %d", i + 1);
        a.Vertical = 0;
        // Gives the five markers heights of 15, 30, 45, 60 and 75, so that no two share one.
        a.Hauteur = static_cast<uint8_t>(15 * (i + 1));
    }
    Config.VitesseText = c1sec;
    Config.EchantREC = c200usec;
    Config.EchantREC_EPA = c20msec;
    Config.BaseDeTempsScope = c100msec;
    Config.TempsIntegrationDerive = c200usec;
    Config.EchanFicPlus = c200usec;
    Config.NbFiltreTrigger = 100;
    Config.FiltreTrigger = 0;

    // 7. Window positions.
    for (tFenetreIHMPosition* f :
         {&ConfBase.FormBorne, &ConfBase.FormEcran, &ConfBase.FormEntree, &ConfBase.FormAnnot,
          &ConfBase.FormScopeEPA, &ConfBase.FormFFT, &ConfBase.FormTracer, &ConfBase.FormBlocFichier,
          &ConfBase.FormGabarit, &ConfBase.FormAppelCurseurV, &ConfBase.FormAppelMath,
          &ConfBase.FormValidite})
        COHER_FORM(f);
    // These positions are written after the COHER_FORM pass, so that pass cannot alter them.
    ConfBase.FormValidite = {40, 0, 255, {0}};
    ConfBase.FormTracer.X = 1000;
    ConfBase.FormBlocFichier.X = 1000;
    ConfBase.FenetreMathInterne = 1;
    ConfBase.FenetreMath = {cFenetreMathXDepart, cFenetreMathYDepart, 20, 0};
    ConfBase.FenetreCurseurV = {20, 50, 20, 0};
    ConfBase.PositionRectangleFFT = {100, 100, 500, 300};
    ConfBase.RapportScroll = 1.0f;
    ConfBase.PetitEcranOnOff = 1;

    // 8. FFT opacity, glitch sensitivity, file limit, function channels and the paper set.
    Config.OpaciteFFT = 255;
    Config.SensibiliteGlitch = 10;
    Config.LongLimitFile = 1.0f;
    Config.NombreFonctionsActives = 1;
    AJOUT_ONOFF(&Config.OnOffPap, PREMIERE_VOIE_FONCTION);

    // 9. Scripts: none.
    std::memset(Script, 0, sizeof Script);
    System("rm /root/vkr7395/scripts.sc");
    for (int i = 0; i < NB_SCRIPT; ++i) {
        // Taken anew for each script: quit_moteur_script runs with verrou held, and another thread
        // can get the lock between two scripts.
        std::lock_guard<std::mutex> lock(verrou);
        quit_moteur_script(static_cast<char>(i));
    }

    // 10. Remote, power-analysis and customer parameters, then the set-up saved.
    INIT_PARAM_ITF();
    INIT_COEF_EPA_PARTIEL();
    INIT_VORIZIVUZOR();
    // Saved after all the direct assignments above, so that they are in place when the set-up is
    // stored.
    SAUVE_GLOBAL();
    RESET_ETALON();
    coherCANLIN();
}
