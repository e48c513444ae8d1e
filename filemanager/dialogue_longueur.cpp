// File-length and pre/post-trigger dialogs (see dialogue_longueur.h). The number is held x 100
// as five digits in M_Resul_Num; the dialog's cursor is its own. Main thread.
#include "core/reglages_utilisateur.h"
#include "display/graphe_page.h"
#include "filemanager/dialogue_longueur.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/config_store.h"
#include "core/varconf.h"
#include "settings/declencheur.h"
#include "settings/regles_enreg.h"
#include "settings/services.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/pave_num.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Edits one number, a file length or a pre/post-trigger size, in working copies that reach the
// set-up only on confirmation. An opener loads the copies and MaxDigit, then Ouvrir builds the
// keys and paints. Each key changes a copy and repaints through Redessiner, which ends in Nombre.
// Both confirm handlers leave through ANNULE_LONGFIC, so cancelling is the same exit without the
// store.
float SavLongLimitFile = 0;
// 1 means unlimited; the number in SavLongLimitFile is kept meanwhile.
char SavLimitTotalFile = 0;
// 0, 1 or 2 for the letters k, M and G; the trigger dialog forces 0.
char SavUniteLimitFile = 0;
char TypePrePost = 0;
int8_t DigitLongFic = 0;

namespace {

// 0 file length, 1 pre/post-trigger.
int Dialogue = 0;
tRectangle RectDialogue;
tRectangle RectNombre;

int H() { return HauteurCarac; }

void Redessiner() {
    if (Dialogue == 0) AFFICHAGE_LONG_FIC();
    else AFFICHAGE_TRIGGER();
}

// MaxDigit and the working copies must be set before the call, because the closing Redessiner
// already reads them.
void Ouvrir(int dialogue) {
    const int h = H();
    Dialogue = dialogue;
    DigitLongFic = 0;
    Blocage_Fenetre_Cyclique = 1;
    Fonc_Annule = MOD_DECLENCHEMENT;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    const int l = 25 * h, ht = 16 * h;
    // Centred in the right three quarters of the screen: with MaxEcranX 800 and h 20, xg is 200, l
    // is 500 and x is 250.
    const int xg = MaxEcranX / 4;
    const int x = xg + (MaxEcranX - xg - l) / 2;
    const int y = FinStatusY + std::max(0, (MaxEcranY - FinStatusY - ht) / 2);
    RectDialogue = tRectangle{static_cast<short>(x), static_cast<short>(y), static_cast<short>(l),
                              static_cast<short>(ht), static_cast<short>(h / 2), COULEUR_FOND_MESSAGE(),
                              COULEUR_FOND_MESSAGE_LIGNE()};
    RectNombre = tRectangle{static_cast<short>(x + h), static_cast<short>(y + h / 2), static_cast<short>(l - 2 * h),
                            static_cast<short>(3 * h), static_cast<short>(h / 3), 0xFFFFFF, BLACK};
    // Keypad as a calculator: 7 8 9 / 4 5 6 / 1 2 3 / 0 left right.
    static const int touches[12] = {7, 8, 9, 4, 5, 6, 1, 2, 3, 0, 10, 11};
    const int cote = 5 * h / 2, pas = 3 * h;
    const int xk = x + h, yk = y + 4 * h;
    for (int i = 0; i < 12; ++i) {
        const int k = touches[i];
        const int kx = xk + (i % 3) * pas, ky = yk + (i / 3) * pas;
        char t[4];
        std::snprintf(t, sizeof t, "%d", k);
        if (k == 10) AJOUT_BUTTON_ICONE(kx, ky, cote, cote, "", "", &PNG_gogauche, KEY_NUMERO);
        else if (k == 11) AJOUT_BUTTON_ICONE(kx, ky, cote, cote, "", "", &PNG_godroite, KEY_NUMERO);
        else AJOUT_BUTTON(kx, ky, cote, cote, t, KEY_NUMERO);
        // All twelve keys share KEY_NUMERO, so the control just added carries its own key code in
        // ValeurMax.
        CONTROLE_COURANT()->ValeurMax = static_cast<int16_t>(k);
        CONTROLE_COURANT()->Rect.Couleur = 0xFFFFFF;
    }
    const int xc = xk + 3 * pas + h / 2, lc = x + l - h - xc, hc = 3 * h / 2;
    int yc = yk;
    if (dialogue == 0) {
        AJOUT_BUTTON(xc, yc, lc, hc, POS_MESS(&M_Illimite), MOD_ILLIMITE_LONGFIC);
        yc += 2 * h;
        // Callbacks take no argument, hence one handler per unit, in the same order as the
        // letters.
        static void (*const unites[3])() = {MOD_UNIT_LONGFIC0, MOD_UNIT_LONGFIC1, MOD_UNIT_LONGFIC2};
        static const char lettres[3] = {'k', 'M', 'G'};
        for (int u = 0; u < 3; ++u) {
            char t[48];
            std::snprintf(t, sizeof t, "%c%s", lettres[u], POS_MESS(&M_UniteLongFic));
            AJOUT_BUTTON(xc, yc, lc, hc, t, unites[u]);
            yc += 2 * h;
        }
    }
    AJOUT_BUTTON(xc, yk + 3 * pas, lc, hc, POS_MESS(&M_Valid), dialogue == 0 ? VALID_LONGFIC : VALID_PRE_TRIG);
    // A touch on the dialog outside its keys does nothing; anywhere else it cancels.
    AJOUT_BUTTON_INVISIBLE(RectDialogue, nullptr);
    // Covers the whole screen, keys and dialog included, so it is added after them.
    AJOUT_BUTTON_INVISIBLE(-1, -1, MaxEcranX + 2, MaxEcranY + 2, ANNULE_LONGFIC);
    AFF_RECTANGLE(RectDialogue, RectDialogue.Rondeur);
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    // Besides writing the number, this copies the whole dialog out of the form zone, so the frame
    // and keys drawn above appear with it.
    Redessiner();
}

// The number area: digits 0..MaxDigit, a point after the third, the cursor inverted.
void Nombre(bool unite, bool temps) {
    const int h = H();
    // Rounded, not truncated: 0.7 held as a float is slightly below 0.7 and would give 69 instead
    // of 70. The clamp keeps the text at five digits, 999.99 at most.
    const long v = std::lround(static_cast<double>(SavLongLimitFile) * 100.0);
    std::snprintf(M_Resul_Num, sizeof M_Resul_Num, "%05ld", std::clamp(v, 0L, 99999L));
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    AFF_RECTANGLE(RectNombre, RectNombre.Rondeur);
    CoulFond = RectNombre.Couleur;
    CoulCar = BLACK;
    CurseurX = static_cast<short>(RectNombre.X + h);
    CurseurY = static_cast<short>(RectNombre.Y + h / 2);
    // The digits were formatted before this return, so a digit typed next still edits the kept
    // number.
    if (Dialogue == 0 && SavLimitTotalFile == 1) {
        TexteSansFond = 1;
        ECR_TEXTE(POS_MESS(&M_Illimite));
        TexteSansFond = 0;
        COPY_ZONE_GRAPHIQUE(RectDialogue, cCairo_ZONE_FORME, 0);
        return;
    }
    DigitLongFic = static_cast<int8_t>(std::clamp<int>(DigitLongFic, 0, MaxDigit));
    const int police = PoliceCourante;
    FONT_SELECT_DIGITAL();
    CHANGE_POLICE(cPoliceBandeau);
    // With MaxDigit 3 the fifth digit stays hidden: "01250" shows as 012.5, with MaxDigit 4 as
    // 012.50.
    for (int i = 0; i <= MaxDigit && i < 5; ++i) {
        const char c[2] = {M_Resul_Num[i], 0};
        const bool curseur = i == DigitLongFic;
        CoulCar = curseur ? 0xFFFFFF : BLACK;
        CoulFond = curseur ? BLACK : RectNombre.Couleur;
        // The cursor's digit needs its background painted, otherwise the inversion would not show.
        TexteSansFond = curseur ? 0 : 1;
        ECR_TEXTE(c);
        if (i == 2) {
            CoulCar = BLACK;
            TexteSansFond = 1;
            ECR_TEXTE(".");
        }
    }
    TexteSansFond = 1;
    FONT_SELECT_ORIGINE();
    CHANGE_POLICE(police);
    CoulCar = BLACK;
    if (unite) {
        const char lettre = SavUniteLimitFile == 0 ? 'k' : SavUniteLimitFile == 1 ? 'M' : 'G';
        char t[64];
        std::snprintf(t, sizeof t, " %c%s", lettre, POS_MESS(&M_UniteLongFic));
        ECR_TEXTE(t);
    }
    if (temps) {
        char d[48] = {};
        CALCUL_RECAP_LONGFICHIER_0(d, SavUniteLimitFile, SavLongLimitFile, SavLongLimitFile);
        char t[64];
        std::snprintf(t, sizeof t, "  (%s)", d);
        // Only the top byte of the colour changes, as a visual cue that the pre-trigger does not
        // fit the length being typed.
        if (SAV_PRE_TRIGGER_TROP_GRAND()) CoulCar = (CoulCar & 0xFFFFFF) | 0x96000000u;
        ECR_TEXTE(t);
        CoulCar = BLACK;
    }
    TexteSansFond = 0;
    COPY_ZONE_GRAPHIQUE(RectDialogue, cCairo_ZONE_FORME, 0);
}

}  // namespace

// PreTriggerFile counts tenths of the k unit, hence the factor 10. For a length of 50 k the limit
// is 500: 499 passes, while 500 is already too large.
bool SAV_PRE_TRIGGER_TROP_GRAND() {
    return Config.TrigDepart.Type == 1 && SavUniteLimitFile == 0 &&
           static_cast<double>(Config.PreTriggerFile) >= 10.0 * static_cast<double>(SavLongLimitFile);
}

void APPEL_LONGUEUR_FICHIER() {
    if (REFUS_ACQUIS()) return;
    MaxDigit = 4;
    SavLongLimitFile = Config.LongLimitFile;
    SavLimitTotalFile = Config.LimitTotalFile;
    SavUniteLimitFile = Config.UniteLimitFile;
    Ouvrir(0);
}

void MODIF_PRETRIGGER_1() {
    TypePrePost = 0;
    MODIF_PRETRIGGER_12();
}

void MODIF_PRETRIGGER_2() {
    TypePrePost = 1;
    MODIF_PRETRIGGER_12();
}

// TypePrePost must be set first, as it picks the value loaded. The set-up holds tenths, so 125 is
// edited as 12.5. Unit and unlimited flag are reset because the shared drawing and key code read
// them.
void MODIF_PRETRIGGER_12() {
    if (REFUS_ACQUIS()) return;
    MaxDigit = 3;
    SavUniteLimitFile = 0;
    SavLimitTotalFile = 0;
    SavLongLimitFile = static_cast<float>((TypePrePost != 0 ? Config.PosTriggerFile : Config.PreTriggerFile) / 10.0);
    Ouvrir(1);
}

// Any key, arrows included, ends the unlimited state. A digit overwrites the one under the cursor
// and moves right: "01250" with the cursor at 1 and key 7 gives "07250", so 72.50, cursor at 2. At
// MaxDigit the cursor stays, and further digits replace the last one.
void APPUI_TOUCHE_LONGUEUR(int key) {
    SavLimitTotalFile = 0;
    if (key == 10) {
        if (DigitLongFic > 0) --DigitLongFic;
    } else if (key == 11) {
        if (DigitLongFic < MaxDigit) ++DigitLongFic;
    } else if (key >= 0 && key <= 9) {
        const int i = std::clamp<int>(DigitLongFic, 0, 4);
        M_Resul_Num[i] = static_cast<char>('0' + key);
        M_Resul_Num[5] = 0;
        if (DigitLongFic < MaxDigit) ++DigitLongFic;
        // atoi reads base ten whatever the leading zeros; the repaint then formats the text again
        // from this value.
        SavLongLimitFile = static_cast<float>(std::atoi(M_Resul_Num) / 100.0);
    }
    Redessiner();
}

void KEY_NUMERO() {
    if (ControleAppuyer != nullptr) APPUI_TOUCHE_LONGUEUR(ControleAppuyer->ValeurMax);
}

void MOD_ILLIMITE_LONGFIC() {
    SavLimitTotalFile = 1;
    Redessiner();
}

// The number is not converted: 12.50 k becomes 12.50 M.
void MOD_UNIT_LONGFIC(char unit) {
    SavUniteLimitFile = std::clamp<char>(unit, 0, 2);
    Redessiner();
}

void MOD_UNIT_LONGFIC0() { MOD_UNIT_LONGFIC(0); }
void MOD_UNIT_LONGFIC1() { MOD_UNIT_LONGFIC(1); }
void MOD_UNIT_LONGFIC2() { MOD_UNIT_LONGFIC(2); }

// The set-up is filled before SAUVE_GLOBAL, and the window is left last.
void VALID_LONGFIC() {
    Config.LongLimitFile = SavLongLimitFile;
    Config.LimitTotalFile = SavLimitTotalFile;
    Config.UniteLimitFile = SavUniteLimitFile;
    SAUVE_GLOBAL();
    ANNULE_LONGFIC();
}

void VALID_PRE_TRIG() {
    // Back to tenths: 12.5 gives 125. The small addition stops a float just under its decimal
    // value from losing a unit in the cast, as 0.7 would give 6. The cap of 3000 means 300.0 k,
    // though the keypad accepts up to 999.9.
    const uint32_t v = std::min<uint32_t>(static_cast<uint32_t>(10.0 * SavLongLimitFile + 1e-3), 3000);
    TRIGGER_FICHIER(TypePrePost != 0, v);
    SAUVE_GLOBAL();
    ANNULE_LONGFIC();
}

// Releases the block set by Ouvrir, then shows the set-up window again. The working copies may
// keep stale values, since the openers reload them.
void ANNULE_LONGFIC() {
    Blocage_Fenetre_Cyclique = 0;
    MOD_DECLENCHEMENT();
}

void AFFICHAGE_LONG_FIC() { Nombre(true, true); }
// No duration is shown here, so the pre-trigger test is not run either.
void AFFICHAGE_TRIGGER() { Nombre(true, false); }
