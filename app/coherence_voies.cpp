// Channel and board repairs of the set-up: board helpers, input kinds by board kind, filters,
// graticule bands, the factory defaults of one channel, the paper geometry, and the colour
// rules of the small recorder.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "acquisition/board_tables.h"
#include "app/coherence.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "core/reglages_utilisateur.h"
#include "core/varconf.h"
#include "display/reticule.h"
#include "paper/services.h"
#include "ui/couleurs.h"

// Brings the settings that depend on the fitted boards into line with them, and gives a channel,
// the graticule and the paper their starting values. CARTE_ENTREE turns a channel into a slot, and
// the board in that slot decides which input kinds COHER_ENTREE lets stand. The graticule routines
// keep their bands inside HautReticPapierTotalmm, which INIT_VAR_IMPRIMANTE_DEBUT sets, so the
// paper geometry has to come first. The small recorder takes its own branch for board sizes, input
// kinds, paper and colours.
uint16_t MinHautVoieLogique = 0;

namespace {

template <typename T>
void Borne(T& v, T lo, T hi) {
    // A NaN fails both comparisons and would pass unchanged, so callers with floats test isfinite
    // first.
    if (v < lo) v = lo;
    if (v > hi) v = hi;
}

bool PetitEnregistreur() { return Enregistreur == 2; }

// Blanks over a text field, then text (without its NUL), then a NUL in the last byte.
void EcrireChamp(char* field, size_t size, const char* text) {
    // In an 8-byte field "A" gives the letter, six blanks and a NUL; longer text is cut at size -
    // 1.
    std::memset(field, ' ', size);
    const size_t l = strnlen(text, size - 1);
    std::memcpy(field, text, l);
    field[size - 1] = 0;
}

}  // namespace

// The same kind can differ by recorder: kind 2 has 12 inputs on the large one and 2 on the small.
// An unknown kind counts 0.
uint8_t NOMBRE_PAR_CARTE(char kind) {
    if (PetitEnregistreur()) {
        switch (kind) {
        case 1: case 2: case 3: case 6: case 8: return 2;
        case 7: return 4;
        default: return 0;
        }
    }
    switch (kind) {
    case 1: case 3: case 4: case 5: return 6;
    case 2: return 12;
    case 6: case 8: return 2;
    case 7: return 4;
    default: return 0;
    }
}

uint8_t CARTE_ENTREE(uint8_t ch) {
    if (ch >= NB_VOIE_ANALOGIQUE) return 3;
    // A first board of fewer than 6 inputs means a fixed split: channels 0 to 2 on slot 0, the
    // other analogue ones on slot 1.
    if (static_cast<uint8_t>(NbVoieParCarte[0]) < 6) return ch <= 2 ? 0 : 1;
    int fin = 0;
    for (int s = 0; s < 7; ++s) {
        // Adds up the board sizes: with 6 and 12 inputs, channel 5 is on slot 0 and channels 6 to
        // 17 on slot 1.
        fin += static_cast<uint8_t>(NbVoieParCarte[s]);
        if (ch < fin) return static_cast<uint8_t>(s);
    }
    return 6;   // not on a fitted board
}

uint8_t POSITION_ENTREE_DANS_CARTE(uint8_t ch) {
    const int s = CARTE_ENTREE(ch);
    int premier = 0;
    for (int i = 0; i < s; ++i) premier += static_cast<uint8_t>(NbVoieParCarte[i]);
    // With boards of 6 and 12, channel 8 gives 8 - 6 = 2. The fixed split can name a slot that
    // starts after ch; 0 is returned then instead of a wrapped negative.
    return static_cast<uint8_t>(ch >= premier ? ch - premier : 0);
}

uint8_t VRAI_POS_ENTREE(uint8_t ch) {
    // Only this pair of boards shifts the numbering: 2 becomes 4 and 71 becomes 73, while 0 and 1
    // stay.
    if (PresenceCarte[0] == cCarteVKR58 && PresenceCarte[1] == cCartePT100_VKR58 && ch >= 2 && ch <= 71)
        return static_cast<uint8_t>(ch + 2);
    return ch;
}

void COHER_FILTRAGE_PASSE_BAS(uint8_t ch) {
    if (ch >= NB_VOIE_ANALOGIQUE) return;
    float& f = Config.FiltrePasseBAS[ch];
    if (!std::isfinite(f)) f = 20.0f;
    Borne(f, FiltreNum_Min, FiltreNum_Max);
}

void COHER_CAPTEUR_LOGA(uint8_t ch) {
    if (ch >= NB_VOIE_ANALOGIQUE || Config.TypeFonction[ch] != cACapteurLog) return;
    TYPE_ENTREE(ch, cTension);
    Config.Dc_Rms_DI[ch] = 0;
}

void COHER_ENTREE(uint8_t ch) {
    if (ch >= NB_VOIE_ANALOGIQUE) return;
    COHER_CAPTEUR_LOGA(ch);
    int16_t& jauge = Config.CoeffCalibreJauge[ch];
    if (jauge < -200) {
        jauge = -200;
        if (Config.TypeTemperature[ch] == 3 && !Thermo_resis) Config.TypeTemperature[ch] = 0;
    }
    if (jauge > 200) jauge = 200;
    const uint8_t slot = CARTE_ENTREE(ch);
    const char carte = PresenceCarte[slot];
    const int16_t limite = carte == cCarteLente ? 100 : 999;
    // The limit depends on the board: 500 is cut to 100 on a slow board and kept on the others.
    Borne<int16_t>(Config.TrigCompteur[ch], -limite, limite);
    uint16_t& r = Config.ResisPT100_New[ch];
    // Slightly too high is cut, far too high is dropped: 3500 gives 3000, 5000 gives 0.
    if (r > 4000)
        r = 0;
    else if (r > 3000)
        r = 3000;
    float& shunt = Config.Shunt_New[ch];
    // The 0 is provisional: the clamp below lifts it to 0.001, so the shunt never stays zero.
    if (!std::isfinite(shunt)) shunt = 0.0f;
    Borne(shunt, 0.001f, 100.0f);

    // A reference into Config, so each change to k below is stored at once.
    char& k = Config.TypeEntree[ch];
    if (k < 0 || k > 11) k = 0;
    // Kinds the board cannot take become cTension; a later call on the same channel sees the value
    // already replaced.
    auto interdit = [&k](std::initializer_list<int> kinds) {
        for (int x : kinds)
            if (k == x) k = cTension;
    };
    if (!PetitEnregistreur()) {
        switch (carte) {
        case cCarteRapide:
        case cCarteVKR58:
        case cCarteVKR63:
            interdit({2, 5, 7, 10, 11});
            if (k == cResistance) k = cPWM;
            break;
        case cCarteLente:
            if (!PresencePt200[slot]) interdit({7, 10, 11});
            interdit({4, 5, 9});
            interdit({6});   // no slow-counter board is fitted on this recorder
            break;
        case cCarteJauge:
            if (Config.PT100_123[ch] == 1) Config.PT100_123[ch] = 2;
            interdit({4, 6, 9, 10, 11});
            if (!Validite_PT1000) interdit({2, 7});
            break;
        case cCarte1000V:
            interdit({2, 3, 5, 7, 9, 10, 11});
            break;
        case cCarteCANLIN:
            k = cCompteur;
            break;
        case cCartePT100_VKR58:
            k = cPT100;
            break;
        default:
            break;
        }
    } else if (ch <= 3) {
        // Channels 0 to 3 of the small recorder accept kinds below 7 except cPT100, and the
        // remaining ones are forced to cPT100, as DEFAUT_VOIE does for 4 and 5.
        if (k >= 7 || k == cPT100) k = cTension;
    } else {
        k = cPT100;
    }
    Borne<int8_t>(Config.PositionEcran[ch], -100, 100);
    Borne<int8_t>(Config.PosLogarithmeHaut[ch], -10, 16);
    Borne<char>(Config.NombreDecadeLogarithme[ch], 1, 20);
    char& f = Config.TypeFonction[ch];
    if (f < 0) f = cSansFonction;
    if (f > 8) f = cACapteurLog;
    // Comes last, when the input kind and the screen position have their final values.
    COPIER_RANGE(static_cast<char>(ch));
    SAUVER_RANGE(static_cast<char>(ch));
}

void COHER_RETIC_(tReticEcran_7381_1* g) {
    const int externes = PresenceCarte[6] == cCarteFictive ? 1 : 0;
    // A fictive board in the last slot adds 24 channels: 12 inputs allow 36 bands, within
    // 1..NB_VOIE.
    int maxi = Entree_Maximum + 24 * externes;
    if (maxi > NB_VOIE) maxi = NB_VOIE;
    if (maxi < 1) maxi = 1;
    Borne<char>(g->NombreDEcran, 1, static_cast<char>(maxi));
    const int n = g->NombreDEcran;
    const uint16_t h = HautReticPapierTotalmm;
    // Covers all NB_VOIE bands, not just those in use, so raising the count later brings in no
    // band beyond the paper.
    for (int i = 0; i < NB_VOIE; ++i) {
        if (g->PosEcranMin[i] > h) g->PosEcranMin[i] = h;
        if (g->PosEcranMax[i] > h) g->PosEcranMax[i] = h;
    }
    for (int i = 0; i < n; ++i)   // a band at least 5 high
        if (g->PosEcranMax[i] < g->PosEcranMin[i] + 5)
            g->PosEcranMax[i] = static_cast<uint16_t>(std::min<int>(g->PosEcranMin[i] + 5, h));
    // Going down from the last band: no band over the next (whose bottom is then final), and a
    // bottom within 4 of its top moved down.
    for (int i = n - 1; i >= 0; --i) {
        // If band 0 spans 0..6000 and band 1 starts at 5000, band 0 is cut to 0..5000.
        if (i + 1 < n && g->PosEcranMax[i] > g->PosEcranMin[i + 1]) g->PosEcranMax[i] = g->PosEcranMin[i + 1];
        // The difference is computed as int and can be negative: a top cut to 3000 under a bottom
        // of 5000 gives -2000, and the bottom moves to 2995.
        if (g->PosEcranMax[i] - g->PosEcranMin[i] <= 4)
            g->PosEcranMin[i] = static_cast<uint16_t>(std::max(0, g->PosEcranMax[i] - 5));
    }
    for (char& d : g->NombreDivision) Borne<char>(d, 0, 20);
    // Band numbers start at 1 and depend on n, so this clamp needs the final count.
    for (char& v : g->VoieSpecEcran) Borne<char>(v, 1, static_cast<char>(n));
    CALCUL_RETICULE();
    INIT_POSITION_ANNOT(0);
}

void RESET_RETICULE(tReticEcran_7381_1* g) {
    for (int i = 0; i < NB_VOIE; ++i) {
        g->PosEcranMin[i] = 0;
        g->PosEcranMax[i] = HautReticPapierTotalmm;
        g->NombreDivision[i] = 0;
    }
    // Set before the call, so that COHER_RETIC_ also brings each VoieSpecEcran back to 1.
    g->NombreDEcran = 1;
    COHER_RETIC_(g);
}

void DEFAUT_VOIE(uint8_t ch) {
    if (ch >= NB_VOIE) return;
    char label[8];
    Mess_Voie(label, static_cast<char>(ch));
    char nom[32];
    std::snprintf(nom, sizeof nom, "Voie %s", label);
    const bool analogique = ch < NB_VOIE_ANALOGIQUE;
    // analogique is tested first because CARTE_ENTREE answers 3 for other channels, and the board
    // there has nothing to do with them.
    if (analogique && PresenceCarte[CARTE_ENTREE(ch)] == cCarteCANLIN) {
        TYPE_ENTREE(ch, cCompteur);
        Config.PositionEcran[ch] = -100;
        RANGE_VOIE(ch, 65538.0f);
        EcrireChamp(Config.NomVoie[ch], sizeof Config.NomVoie[ch], nom);
    } else {
        Config.PosLogarithmeHaut[ch] = 6;
        Config.NombreDecadeLogarithme[ch] = 8;
        EcrireChamp(Config.UnitFonc[ch], sizeof Config.UnitFonc[ch], "A");
        if (analogique) {
            Config.FiltrePasseBAS[ch] = 20.0f;
            Config.FiltrePasseHAUT[ch] = 50.0f;
            TYPE_ENTREE(ch, cTension);
            RANGE_VOIE(ch, 10.0f);
            Config.PositionEcran[ch] = 0;
            SEUIL_VOIE(ch, 0, 0.5f);
            SEUIL_VOIE(ch, 1, -0.5f);
            Config.CoeffFoncA[ch] = 0.0f;
            Config.CoeffFoncB[ch] = 0.0f;
            Config.CoeffFoncC[ch] = 1.0f;
            Config.CoeffFoncD[ch] = 1.0f;
            EcrireChamp(Config.NomVoie[ch], sizeof Config.NomVoie[ch], nom);
            if (PetitEnregistreur() && (ch == 4 || ch == 5)) {
                // Channel 4 is named "PTA" and 5 "PTB"; these lines replace the voltage defaults
                // just written.
                char pt[4] = {'P', 'T', static_cast<char>('A' + ch - 4), 0};
                TYPE_ENTREE(ch, cPT100);
                RANGE_VOIE(ch, 100.0f);
                EcrireChamp(Config.NomVoie[ch], sizeof Config.NomVoie[ch], pt);
            }
        } else {
            EcrireChamp(Config.NomVoie[ch], sizeof Config.NomVoie[ch], PetitEnregistreur() ? "Func" : "");
        }
    }
    // The 16 colours repeat, so channel 17 gets the colour of channel 1.
    Config.CouleurVoie[ch] = static_cast<int32_t>(InitColor[ch % 16]);
}

// Resets the channels from 78 up and leaves the lower ones as they are.
void REINIT_FONC_1_0() {
    for (uint8_t ch = 78; ch < NB_VOIE; ++ch) DEFAUT_VOIE(ch);
}

void INIT_VAR_IMPRIMANTE_DEBUT() {
    MinHautVoieLogique = 120;
    RapportPapiermm = 40;
    if (PetitEnregistreur()) {
        // The small recorder works with a height of 100 and the large one with 10000, which is why
        // band limits follow this variable and not a constant.
        VraiHautReticPap = HautReticPapierTotalmm = 100;
        HautCaracPapmm = 4;
        return;
    }
    VraiHautReticPap = HautReticPapierTotalmm = 10000;
    HautCaracPapmm = 160;
}

void COHER_RETICULE() {}
void INIT_PARAM_ITF() {}
int32_t INVERSE_COULEUR(int32_t colour) { return colour; }
int32_t CHANGER_COULEUR_VERS_7383(int32_t colour) { return colour; }
// Keeps the low 15 bits on the small recorder: 0x12345 becomes 0x2345. Applying it twice gives the
// same result.
int32_t COHER_COULEUR(int32_t colour) { return PetitEnregistreur() ? (colour & 0x7FFF) : colour; }
int32_t CHANGER_COULEUR_VERS_VKR58(int32_t colour) { return COHER_COULEUR(colour); }
