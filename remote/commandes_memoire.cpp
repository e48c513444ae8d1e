// Remote handlers of the memory and file settings and of the recorded-data output (MEMBloc,
// POSTrig, MEM:CONT, FILE:NAMe, FILE:LENGth, FILE:PRETrig, OUTREC, OUTBloc, OUTMem, RDUnit,
// OUTSample, CONVERttext) and of the clock (DATe, HOUrs). Main loop only.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "acquisition/etat_partage.h"
#include "app/coherence.h"
#include "core/date_heure.h"
#include "core/reglages_utilisateur.h"
#include "core/varconf.h"
#include "customer/diri.h"
#include "display/memoire_fenetre.h"
#include "display/memoire_vue.h"
#include "remote/commandes.h"
#include "remote/table_itf.h"
#include "remote/var_itf.h"
#include "storage/sauve_memoire.h"
#include "storage/services.h"

// Recorded-data output chosen by OUTMem / RDUnit (channel, unit ISO/NORMe/PAP, first sample,
// count). OUTBloc selects the memory view's own bank and window.
int VoieOUTMem = 1;
int UniteOUTMem = 0;
float DebutOUTMem = 0.0f;
float LongOUTMem = 0.0f;

namespace {

const int ValeurEchelle[13] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};

void Erreur3() {
    if (Erreur_Itf == 0) Erreur_Itf = 3;
}

int ValeurDEchelle(int index) { return (index >= 0 && index < 13) ? ValeurEchelle[index] : 1; }

bool Bissextile(int annee) { return (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0; }

int JoursDuMois(int mois, int annee) {
    static const int jours[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (mois == 2 && Bissextile(annee)) ? 29 : jours[mois - 1];
}

// The current date and time, as the clock setting starts from it.
void DateActuelle(tDate* d) {
    tHorloge h = {};
    RECUP_DATE_TEMPS_REEL(&h);
    COPY_HORLOGE_VERS_DATE(d, &h);
}

}  // namespace

// ---- Memory blocks and post-trigger ----

void RECEP_MEMBloc() {
    const int n = Argument_Itf[0];
    if (n <= 0 || (n & (n - 1)) != 0) {
        Erreur3();
        return;
    }
    char exposant = 0;
    while ((1 << exposant) < n) ++exposant;
    Config.NbBanque = exposant;
    SAUVE_REMOTE();
}

void EMIS_MEMBloc() { REPONSE_PAR(cMessMEMBloc_Rep); }

void EMIS_REPMEMBloc() {
    const int exposant = (Config.NbBanque >= 0 && Config.NbBanque <= 7) ? Config.NbBanque : 0;
    Argument_Itf[0] = 1 << exposant;
    Argument_Itf[1] = Valid_Bloc == 1 ? NumeroBlocAcqui + 1 : 0;
}

void RECEP_POSTrig() {
    PRE_TRIGGER_MEM(Argument_Itf[0]);
    Config.InhibTrigger = static_cast<char>(Argument_Itf[1]);
    SAUVE_REMOTE();
}

void EMIS_POSTrig() {
    Argument_Itf[0] = Config.DeclenTrigger;
    Argument_Itf[1] = Config.InhibTrigger != 0 ? 1 : 0;
    LongChaineArg = 4;
}

void RECEP_MEM_CONT() {
    Config.TraceAuto = static_cast<char>(Argument_Itf[0]);
    Config.SauveDisquette = static_cast<char>(Argument_Itf[1]);
    SAUVE_REMOTE();
}

void EMIS_MEM_CONT() {
    Argument_Itf[0] = 0;
    Argument_Itf[1] = 0;
}

// ---- Files ----

void RECEP_FILE_NAME() {
    std::memset(Config.NomFicAuto, 0, sizeof Config.NomFicAuto);
    snprintf(Config.NomFicAuto, 23, "%.22s", BufferNom);
    Config.NomFicAuto[23] = 12;   // marks a name of this generation
    COHER_SUP_NOM(Config.NomFicAuto, 22);
    Config.SaveFileTexte = static_cast<char>(Argument_Itf[0]);
    SAUVE_REMOTE();
}

void ENVOIE_FILE_NAME() {
    Argument_Itf[0] = (Config.SaveFileTexte >= 0 && Config.SaveFileTexte <= 2) ? Config.SaveFileTexte : 0;
    snprintf(BufferNom, sizeof BufferNom, "%.22s", Config.NomFicAuto);
}

// A length of 0 or less removes the limit; a positive length sets it.
void RECEP_FILE_LEN_LIMIT() {
    const float n = ArgumentReel_Itf[0];
    if (n <= 0.0f) {
        Config.LimitTotalFile = 1;
    } else {
        Config.LimitTotalFile = 0;
        Config.LongLimitFile = n;
        Config.UniteLimitFile = static_cast<char>(Argument_Itf[1]);
    }
    SAUVE_REMOTE();
}

void ENVOIE_FILE_LEN_LIMIT() {
    ArgumentReel_Itf[0] = Config.LimitTotalFile == 1 ? 0.0f : Config.LongLimitFile;
    Argument_Itf[1] = (Config.UniteLimitFile >= 0 && Config.UniteLimitFile <= 2) ? Config.UniteLimitFile : 0;
}

void RECEP_FILE_PRETR() {
    const float dixiemes = std::round(ArgumentReel_Itf[0] * 10.0f);
    if (dixiemes > 3000.0f) {
        Erreur3();
        return;
    }
    TRIGGER_FICHIER(false, static_cast<uint32_t>(dixiemes));
    SAUVE_REMOTE();
}

void ENVOIE_FILE_PRETR() { ArgumentReel_Itf[0] = static_cast<float>(Config.PreTriggerFile) / 10.0f; }

// A remote save never waits on the screen's "already exists" question: the old file is replaced.
void RECEP_CONVERTTEXT() {
    if (DemandeSauveFileAuxil != 0) return;
    SauveParInterface = 1;
    Config.SaveFileTexte = 1;
    SAVE_FICHIER(0);
    if (DemandeSauveFileAuxil == 0) SauveParInterface = 0;   // refused: nothing is running
}

void ENVOIE_CONVERTTEXT() {
    if (DemandeSauveFileAuxil == 0)
        snprintf(BufferNom, sizeof BufferNom, "STOP");
    else
        snprintf(BufferNom, sizeof BufferNom, "%d", static_cast<int>(AncienTaux));
}

// ---- Recorded-data output ----

// FT and TEXTe: paper scale by the 1-10000 steps; XY: size 100 or 200 (the 200 mm plot, 0) or
// 250 (the 250 mm plot, 1), as GRID:XY stores it; another size reports error 3 and keeps the X-Y
// output with its size.
void RECEP_OUTREC() {
    const int sortie = Argument_Itf[0];
    const int n = Argument_Itf[1];
    if (sortie == 1) {
        Config.SortiePapier = 1;
        switch (n) {
            case 100:
            case 200: Config.TypeXY = 0; break;
            case 250: Config.TypeXY = 1; break;
            default: Erreur3(); break;
        }
    } else {
        const int index = CASE_1_10000(n);
        if (Erreur_Itf != 0) return;
        Config.SortiePapier = static_cast<char>(sortie);
        Config.Echelle_Papier = static_cast<char>(index);
    }
    SAUVE_REMOTE();
}

void EMIS_OUTREC() {
    const int sortie = (Config.SortiePapier >= 0 && Config.SortiePapier <= 2) ? Config.SortiePapier : 0;
    Argument_Itf[0] = sortie;
    if (sortie == 1) {
        Argument_Itf[1] = Config.TypeXY == 1 ? 250 : 200;
    } else {
        Argument_Itf[1] = ValeurDEchelle(Config.Echelle_Papier);
    }
    LongChaineArg = 5;
}

void RECEP_OUTSample() {
    const int index = CASE_1_10000(Argument_Itf[0]);
    if (Erreur_Itf != 0) return;
    Config.Echelle_Papier = static_cast<char>(index);
    SAUVE_REMOTE();
}

void EMIS_OUTSample() {
    Argument_Itf[0] = ValeurDEchelle(Config.Echelle_Papier);
    LongChaineArg = 5;
}

// Block n (from 1) and the window as percentages of the whole record.
void RECEP_OUTBloc() {
    NbBanqueSortie = Argument_Itf[0] - 1;
    Origine_Fenetre = static_cast<double>(ArgumentReel_Itf[1]) * cMaxFenetre / 100.0;
    Duree_Fenetre = static_cast<double>(ArgumentReel_Itf[2]) * cMaxFenetre / 100.0;
    COHER_FENETRE();
    SAUVE_REMOTE();
    INIT_MEM(1);
}

void EMIS_OUTBloc() {
    Argument_Itf[0] = NbBanqueSortie + 1;
    ArgumentReel_Itf[1] = static_cast<float>(Origine_Fenetre * 100.0 / cMaxFenetre);
    ArgumentReel_Itf[2] = static_cast<float>(Duree_Fenetre * 100.0 / cMaxFenetre);
}

void RECEP_OUTMem() {
    VoieOUTMem = Argument_Itf[0];
    UniteOUTMem = Argument_Itf[1];
    DebutOUTMem = ArgumentReel_Itf[2];
    LongOUTMem = ArgumentReel_Itf[3];
}

void EMIS_OUTMem() {
    Argument_Itf[0] = VoieOUTMem;
    Argument_Itf[1] = UniteOUTMem;
    ArgumentReel_Itf[2] = DebutOUTMem;
    ArgumentReel_Itf[3] = LongOUTMem;
}

void EMIS_READUnit() { UniteOUTMem = Argument_Itf[0]; }

void ENVOIE_READUnit() { Argument_Itf[0] = UniteOUTMem; }

// ---- Clock ----

// An impossible date (31 February, 29 February of a common year) is refused with error 10.
namespace {

// With the Diri logic remote present the synchronised clock is set instead of the system's.
void REGLER_DATE() {
    tHorloge h = {};
    COPY_DATE_VERS_HORLOGE(&DateModifier, &h);
    if (!REGLE_HORLOGE_DIRI(h.tmTR)) CHANGE_DATE();
}

}  // namespace

void CHANGER_DATE() {
    const int jour = Argument_Itf[0];
    const int mois = Argument_Itf[1];
    const int annee = Argument_Itf[2];
    if (mois < 1 || mois > 12 || jour < 1 || jour > JoursDuMois(mois, 2000 + annee)) {
        if (Erreur_Itf == 0) Erreur_Itf = 10;
        return;
    }
    DateActuelle(&DateModifier);
    DateModifier.Jour = static_cast<uint8_t>(jour);
    DateModifier.Mois = static_cast<uint8_t>(mois - 1);
    DateModifier.Annee = static_cast<uint8_t>(annee);
    REGLER_DATE();
}

void CHANGER_HEURE() {
    DateActuelle(&DateModifier);
    DateModifier.Heure = static_cast<uint8_t>(Argument_Itf[0]);
    DateModifier.Minute = static_cast<uint8_t>(Argument_Itf[1]);
    DateModifier.Seconde = static_cast<uint8_t>(Argument_Itf[2]);
    REGLER_DATE();
}

void EMIS_DATE() {
    tDate d;
    DateActuelle(&d);
    Argument_Itf[0] = d.Jour;
    Argument_Itf[1] = d.Mois + 1;
    Argument_Itf[2] = d.Annee % 100;
    LongChaineArg = 2;
}

void EMIS_HEURE() {
    tDate d;
    DateActuelle(&d);
    Argument_Itf[0] = d.Heure;
    Argument_Itf[1] = d.Minute;
    Argument_Itf[2] = d.Seconde;
    LongChaineArg = 2;
}
