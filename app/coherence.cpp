// COHERENCE: upgrade of older images to level 6 and the 21 repair steps of the set-up, in their
// order; RESET_ETALON (re-application after a load) and VERIFICATION_CNF. Runs on the thread
// that loads or receives the set-up.
#include "acquisition/echant_min.h"
#include "acquisition/lancement_memoire.h"
#include "acquisition/triggers.h"
#include "acquisition/voie_externe.h"
#include "app/coherence.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "acquisition/board_tables.h"
#include "core/batterie.h"
#include "core/config_store.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/options.h"
#include "core/reglages_utilisateur.h"
#include "customer/services.h"
#include "display/memoire_vue.h"
#include "paper/menu_papier.h"
#include "paper/services.h"
#include "power/services.h"
#include "settings/reglages_temps.h"
#include "settings/services.h"
#include "storage/services.h"
#include "ui/couleurs.h"
#include "ui/logo_bmp.h"

namespace {

template <typename T>
void Borne(T& v, T lo, T hi) {
    if (v < lo) v = lo;
    if (v > hi) v = hi;
}

// Zoom and trigger windows and colours of the 61 power-analysis parameters, as the factory
// set-up has them.
void LimitesEPAUsine() {
    for (int p = 0; p < 61; ++p) {
        Config.C.ZoomEPAMin[p] = 0;
        Config.C.ZoomEPAMax[p] = 10000;
        Config.C.TrigEPAMin[p] = 2500;
        Config.C.TrigEPAMax[p] = 7500;
    }
}

void CouleursEPAUsine() {
    for (int p = 0; p < 61; ++p) Config.CouleurParam[p] = static_cast<int32_t>(InitColor[p % 16]);
}

// Steps 2 and 3: images written by older versions. `ancien` is the image as it was before any
// step.
void MiseANiveau(int v, const tConfig_7381_1& ancien) {
    const uint8_t* a = reinterpret_cast<const uint8_t*>(&ancien);
    tConfigEPA_ancien epa;
    std::memcpy(&epa, &ancien.C, sizeof epa);

    if (v < 2) {   // names kept at their older places
        auto copie = [a](char* dst, size_t taille, size_t offset, size_t n) {
            std::memset(dst, 0, taille);
            std::memcpy(dst, a + offset, n);
        };
        copie(Config.NomConfigSuiv, sizeof Config.NomConfigSuiv, 10451, 17);
        copie(Config.NomFichierBMP, sizeof Config.NomFichierBMP, 12535, 17);
        copie(Config.NomFicZuDazi, sizeof Config.NomFicZuDazi, 13429, 14);
        copie(Config.NomFicAuto, sizeof Config.NomFicAuto, 12549, 14);
        for (char* nom : {Config.NomFicZuDazi, Config.NomFicAuto}) {
            nom[22] = 0;
            nom[23] = 12;   // written by this generation
        }
    }
    if (v <= 2) Config.LongLimitFile = static_cast<float>(ancien.LongLimitFile_old);
    if (v <= 3) {
        for (int r = 0; r < 4; ++r) std::memcpy(&Config.CoulVoieEtoile[6 * r], epa.AncienCoulVoieEtoile, 24);
        Config.PreTriggerFile = Config.PosTriggerFile = 10;
    }
    if (v < 5) {   // power-analysis block of the older layout, member by member
        tConfigEPA_7381_1& c = Config.C;
        std::memset(&c, 0, sizeof c);
        c.NbPhase = epa.NbPhase;
        c.Et_Tri = epa.Et_Tri;
        c.SavNbParametres = epa.SavNbParametres;
        c.DoubleAnalyse = epa.DoubleAnalyse;
        c.FreqParDef = epa.FreqParDef;
        c.NbPeriodeCalcul = epa.NbPeriodeCalcul;
        c.ValiditeVisuFFT = epa.ValiditeVisuFFT;
        c.ValiditeVisuScope = epa.ValiditeVisuScope;
        c.ValiditeVisuVecteur = epa.ValiditeVisuVecteur;
        c.ValiditeVisuParam = epa.ValiditeVisuParam;
        c.TypeNumVoieFFT = epa.TypeNumVoieFFT;
        c.NumVoieFFT = epa.NumVoieFFT;
        c.NumHarmonique = epa.NumHarmonique;
        c.ModeAaron = epa.ModeAaron;
        c.TypeFresnel = epa.TypeFresnel;
        std::memcpy(c.SavBtValeur, epa.SavBtValeur, sizeof epa.SavBtValeur);
        c.ConfReticEPA = epa.ConfReticEPA;
        c.CalibreFFT = epa.CalibreFFT;
        tEnpEPA& r = Config.C1;
        for (int i = 0; i < 4; ++i) {
            r.TransfoV[i] = epa.TransfoV;
            r.PinceI[i] = epa.PinceI;
            r.UniteRapportTension[i] = epa.UniteRapportTension;
            r.UniteTensionNominal[i] = epa.UniteTensionNominal;
            r.UniteCourantNominal[i] = epa.UniteCourantNominal;
            r.UnitePincePrimaire[i] = epa.UnitePincePrimaire;
            r.UnitePinceSecondaire[i] = epa.UnitePinceSecondaire;
            r.RapportTension[i] = epa.RapportTension;
            r.TensionNominal[i] = epa.TensionNominal;
            r.CourantNominal[i] = epa.CourantNominal;
            r.PincePrimaire[i] = epa.PincePrimaire;
            r.PinceSecondaire[i] = epa.PinceSecondaire;
            r.ShuntEPA[i] = epa.ShuntEPA;
        }
        // These sets and phase shifts left the block: keep them at their new places.
        Config.OnOffEPA = epa.OnOffEPA;
        Config.OnOffEPA_SCOPE = epa.OnOffEPA_SCOPE;
        Config.OnOffEPA_FFT = epa.OnOffEPA_FFT;
        Config.DephasageI[0] = epa.DephasageI[0];
        Config.DephasageI[1] = epa.DephasageI[1];
        // The colours of the 24 parameter slots, by slot like their words; the slots the older
        // block did not have take the factory colours.
        CouleursEPAUsine();
        for (int p = 0; p < 24; ++p) Config.CouleurParam[p] = epa.CouleurParam[p];
    }
    // The older limits are floats whose scale the images do not record (the current ones are
    // fractions 0..10000 of each parameter's range): the factory limits replace them.
    if (v <= 5) LimitesEPAUsine();
}

// Step 4: what must match this recorder.
void Identite() {
    Config.VersCnf = VERS_CNF_COURANTE;
    char nom[64];
    std::snprintf(nom, sizeof nom, "%s_%05d", TexteNomAppareil, ConfApp.NumSerieAppareil);
    std::memset(Config.NomAppareil, 0, sizeof Config.NomAppareil);
    std::memcpy(Config.NomAppareil, nom, strnlen(nom, sizeof Config.NomAppareil - 1));
    for (int s = 0; s < 6; ++s) Config.TypeDeCarte[s] = PresenceCarte[s];
    if (Config.EchantFFT < c1usec || Config.EchantFFT > c200usec) Config.EchantFFT = c200usec;
    std::memset(Config.Option, 0, sizeof Config.Option);
    Config.Option[0] = PresenceBatterie;
    std::memset(Config.VersionAppareil, 0, sizeof Config.VersionAppareil);
    CALCUL_VERSION(Config.VersionAppareil);
    Config.VersionAppareil[sizeof Config.VersionAppareil - 1] = 0;
    if (ConfBase.Langue < 0 || ConfBase.Langue > 7) ConfBase.Langue = 1;
}

// Step 5.
void ValeursFixes() {
    Config.UnSeulEntreeY = 1;
    ConfBase.FenetreMathInterne = 1;
    Config.ModeEnveloppe = 0;
    ConfBase.TransparenceNumerique = 1;
    // Model variant rules.
    if (Enregistreur == 3) Config.BorneLCD = Config.UnSeulEntreeY = 1;
    for (char& d : Config.Dc_Rms_DI)
        if (d > 3) d = 0;
    if (Config.VitessePrinc > VitesseMaxPossible) Config.VitessePrinc = c1mmSec_mot;
    if (Config.VitessePapier_AvantDecl > VitesseMaxPossible) Config.VitessePapier_AvantDecl = cSansVitesse;
    if (!File_Math) ConfBase.Sauve_FILE_MATH = 0;
    if (ImprimanteExterne) Config.ValidBMPDirect = 0;   // no print head to print the logo
    for (int32_t& c : Config.CouleurAnnotMem_Nouveau)
        if (c == Config.CoulFondLCD) c = Config.CoulCurseur;
}

// Step 8.
void CoherenceModes() {
    Config.ModeAcqui &= 1;
    if (ImprimanteExterne) ConfBase.ChoixImprimante = 1;
    if (Config.ModeAcqui == 0) {
        if (ImprimanteExterne) Config.ModeAcqui = 1;
        Config.ModeFichier = 0;
        Config.ValidGabarit = 0;
    } else if (Config.ModeFichier == 1) {
        Config.ValidGabarit = 0;
    }
    if (Vkr572) {
        Config.ValidGabarit = 0;
        Config.ModeFichier = 1;
        Config.ModeAcqui = 1;
        Config.Valid_Epa_1000 = 0;
        Config.ValiditeFFT = 0;
        if (Config.EchantREC < c500usec) REGLER_ECHANT_REC(c200usec, cReglageSeul);
        Config.ValidEchanFicPlus = 0;
        REGLER_HORLOGE_REC_EXT(0, cReglageSeul);
        Config.OnOffPap.ValiditeFonction = 0;
        Config.OnOffGabarit.ValiditeFonction = 0;
        Config.OnOffFicPlus.ValiditeFonction = 0;
    }
    if (!ValiditeEPA) {
        Config.Valid_Epa_1000 = 0;
    } else if (Config.Valid_Epa_1000 == 1) {
        Config.ModeAcqui = 1;
        Config.ModeFichier = 1;
        Config.ValidGabarit = 0;
        Config.ModePapier = 0;
        Config.NbBanque = 0;
    }
    if (ImprimanteExterne && Config.Alarme.TypeAlarme[0] == 3) Config.Alarme.TypeAlarme[0] = 2;
}

// Step 13.
void CoherenceStockage() {
    char* choix[3] = {&ConfBase.AppelDriveCNF, &ConfBase.AppelDriveREC, &Config.AppelDriveRECTempsReel};
    for (char* c : choix) {
        if (!PresenceDD)
            *c = 1;   // the USB key
        else if (*c < 0 || *c > 2)
            *c = 0;   // the internal disk
    }
    if (PresenceDD && !PossibleUSB) Config.AppelDriveRECTempsReel = 0;
}

// Step 14.
void CoherenceVoiesExternes() {
    const char maxi = static_cast<char>(NOMBRE_FICTIVE_POSSIBLE());
    Borne<char>(Config.NombreMaxVoieExterne, 0, maxi);
    for (char& d : Config.DefVoieFictive) {
        // 0 function, 1 remote, 2 computation, 3 CAN, 4 SENT (set by the SENT set-up).
        if (d < 0 || d > 4) d = 0;
        if (d == 3 && !PresenceCarteCAN) d = 0;
        if (d == 2 && !Cmd_CalculExterne) d = 0;
    }
}

// Step 15.
void CoherenceEnsembles() {
    COHER_ONOFF(&Config.OnOffPap);
    for (tOn_Off_7381_1& s : Config.OnOffLCD) {
        s.ValiditeFonction = Config.OnOffPap.ValiditeFonction;
        if (Config.OnOffPap.VarVoieSup == 0) s.VarVoieSup = 0;
        COHER_ONOFF(&s);
    }
    COHER_ONOFF(&Config.OnOffGabarit);
    COHER_ONOFF(&Config.OnOffFicPlus);
}

// Step 16.
void CoherenceNoms() {
    COHER_DOSSIERS_SETUP();
    COHER_SUP_NOM(Config.NomFicAuto, 22);
    COHER_SUP_NOM(Config.NomFicZuDazi, 22);
    if (Config.NomFicAuto[0] == 0) std::memcpy(Config.NomFicAuto, "File", 5);
    if (Config.NomFicZuDazi[0] == 0) std::memcpy(Config.NomFicZuDazi, "sub", 4);
}

// Step 19.
void CoherenceVitesses() {
    Borne(Config.VitesseText, c1sec, c1Heure);
    Borne(Config.EchantREC, c1usec, c10min);
    Borne(Config.EchanFicPlus, c200usec, c10min);
    Borne(Config.EchantREC_EPA, EchantMin_EPA, c10min);
    Borne(Config.BaseDeTempsScope, c100usec, c1Heure);
    Borne(Config.TempsIntegrationDerive, c200usec, c10min);
    if (Config.OpaciteFFT <= 99) Config.OpaciteFFT = 100;
    if (Config.NombreFonctionsActives < 1 || Config.NombreFonctionsActives > 24)
        Config.NombreFonctionsActives = 1;
}

// Step 20: window positions of ConfBase.
void CoherenceFenetres() {
    for (tFenetreIHMPosition* f :
         {&ConfBase.FormBorne, &ConfBase.FormEcran, &ConfBase.FormEntree, &ConfBase.FormAnnot,
          &ConfBase.FormScopeEPA, &ConfBase.FormFFT, &ConfBase.FormTracer, &ConfBase.FormBlocFichier,
          &ConfBase.FormGabarit, &ConfBase.FormAppelCurseurV, &ConfBase.FormAppelMath,
          &ConfBase.FormValidite})
        COHER_FORM(f);
}

}  // namespace

bool VERIFICATION_CNF(const tConfig_7381_1* image) { return image->TypeCnf == TYPE_CNF_7381_1; }

void COHERENCE() {
    tConfig_7381_1 ancien;   // the image before any step
    std::memcpy(&ancien, &Config, sizeof ancien);

    // 1. Transient modes off, external channels reset, image of this layout.
    Config.ModeMixte = 0;
    Config.SaveFileTexte = 0;
    INIT_VOIE_EXTERNE();
    const int v = Config.VersCnf;
    Config.TypeCnf = TYPE_CNF_7381_1;

    // 2, 3. Older images.
    MiseANiveau(v, ancien);

    // 4, 5.
    Identite();
    ValeursFixes();

    // 6. Annotation positions within the paper.
    if (Config.AnnotReglable) {
        const uint8_t lo = static_cast<uint8_t>(std::min(255, HautCaracPapmm / 40));
        const uint8_t hi = static_cast<uint8_t>(std::min(255, std::max<int>(lo, VraiHautReticPap / 40)));
        for (uint8_t& p : Config.Pos_Annotation) Borne(p, lo, hi);
    }

    // 7. The customer mode's set-up choice.
    if (!(DiriVudi && Config.ChoixConfigDIRI >= 0 && Config.ChoixConfigDIRI <= 2)) Config.ChoixConfigDIRI = 0;

    // 8. Acquisition, display and paper modes.
    CoherenceModes();

    // 9. Tables, logic channels, trigger dates.
    Config.DeHautEnBas = 0;
    COHER_PASSAGE_TAB_CHAR(TabCoherBaseChar);
    COHER_PASSAGE_TAB_CHAR(TabCoherZuDaziChar);
    COHER_PASSAGE_TAB_UNCHAR(TabCoherBaseUnChar);
    if (Config.OnOffPap.Nb_Voie_logique > cVoieLogMax) Config.OnOffPap.Nb_Voie_logique = cVoieLogMax;
    COHER_DECLENCH();
    COHER_UNSIGNED_SHORT();
    for (tTrig_7381_1* t : {&Config.TrigDepart, &Config.TrigArret})
        if (t->Type == 2 && t->Attente == 1) COHER_DATE(&t->Date);   // waiting for a date

    // 10. Inputs, then the ranges of the function channels.
    for (uint8_t ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        COHER_ENTREE(ch);
        COHER_FILTRAGE_PASSE_BAS(ch);
        if (!std::isfinite(Config.FiltrePasseHAUT[ch])) Config.FiltrePasseHAUT[ch] = 50.0f;
    }
    for (int ch = PREMIERE_VOIE_FONCTION; ch < NB_VOIE; ++ch) {
        COPIER_RANGE(static_cast<char>(ch));
        SAUVER_RANGE(static_cast<char>(ch));
    }

    // 11. Triggers and the glitch sensitivity.
    COHER_TOUT_TRIGGER();
    Borne<uint8_t>(Config.SensibiliteGlitch, 2, 20);

    // 12. Trigger levels, function coefficients and colours of every channel.
    for (int ch = 0; ch < NB_VOIE; ++ch) {
        SEUIL_VOIE(ch, 0, Config.TrigEnt[ch][0]);
        SEUIL_VOIE(ch, 1, Config.TrigEnt[ch][1]);
        Config.CoeffFoncA[ch] = COHER_FLOAT(Config.CoeffFoncA[ch]);
        Config.CoeffFoncB[ch] = COHER_FLOAT(Config.CoeffFoncB[ch]);
        Config.CoeffFoncC[ch] = COHER_FLOAT(Config.CoeffFoncC[ch]);
        Config.CoeffFoncD[ch] = COHER_FLOAT(Config.CoeffFoncD[ch]);
        Config.CouleurVoie[ch] = COHER_COULEUR(Config.CouleurVoie[ch]);
    }
    if (!std::isfinite(Config.LongLimitFile)) Config.LongLimitFile = 1.0f;
    Borne(Config.LongLimitFile, 0.1f, 1000.0f);

    // 13. Storage, graticules, texts, function XY, memory window.
    CoherenceStockage();
    if (Config.Valid_Epa_1000 == 1) {
        COHER_RETIC_(&Config.C.ConfReticEPA);
        for (int i = 0; i < 10; ++i) Config.C.ConfReticEPA.NombreDivision[i] = 6;
    }
    COHER_RETIC_(&Config.ReticEcran);
    COHER_TEXTE();
    for (int i = 0; i < 24; ++i) CALCUL_FONC_XY(static_cast<char>(i));
    COHER_FENETRE();

    // 14, 15, 16.
    CoherenceVoiesExternes();
    CoherenceEnsembles();
    CoherenceNoms();

    // 17. Logic-channel height, power analysis and sample rate.
    Borne(Config.HautVoieLogique, MinHautVoieLogique, HautReticPapierTotalmm);
    TST_VALIDITE_EPA();
    COHER_EPA();
    CALCUL_ECHANTILLON();
    RESET_PENTE();

    // 18. Calculations, annotation kinds, math parameters.
    Borne<char>(Config.Nombre_Calcul, 1, 6);
    for (tTypeAnnot_IHM& a : Config.Tab_Annot) {
        a.Vertical &= 1;
        Borne<uint8_t>(a.Hauteur, 2, 100);
    }
    for (t_param_math& m : Config.Param_Math) {
        if (static_cast<uint8_t>(m.N_Voie) > VOIE_LOGIQUE) m.N_Voie = 0;
        if (static_cast<uint8_t>(m.Fct_Math) > 17) m.Fct_Math = 0;
    }

    // 19. Text speed, sample rates, time bases and the function-channel count.
    CoherenceVitesses();

    // 20. Title-block image, fastest rate and windows.
    TEST_FIC_BMP_DEMARRAGE();
    CALCUL_ECHANT_MIN();
    Config.AfficheMemoireFT = 0;
    CoherenceFenetres();

    // 21. Trigger filter and the frequency/RMS interpolation.
    if (Config.NbFiltreTrigger > 10000000) Config.NbFiltreTrigger = 10000000;
    if (!ValidFiltreTrigger) Config.FiltreTrigger = 0;
    Borne<char>(Config.InterpolationFreq_RMS, 0, 1);
}

void RESET_ETALON() {
    POSITION_SANS_USB2();
    COHERENCE();
    INIT_IMPULSEXT();
    COHER_GABARIT();
    SAUVE_ENTETE();
    INIT_ENTREE();
    if (Config.Valid_Epa_1000 != 1 && AnciennementEPA) RELANCER_SCRIPT();
}
