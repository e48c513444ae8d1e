// The four CAN/LIN keypads: hexadecimal (identifiers, filters), frequency with unit keys (bit
// rates), signed decimal with a range, and percent with a decimal point. Each is a modal pop-up
// at the touch point over the settings area; the opening window stores a validation and a cancel
// callback, and the validation callback reads the keypad's result global. A touch in the area
// outside the keypad cancels; a touch on the keypad between keys does nothing. Main loop thread.
#include <cstdint>
#include <cstdio>

#include "buses/fenetres_can.h"
#include "ui/souris.h"
#include "display/graphe_page.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/message_text.h"
#include "ui/texte.h"
#include "ui/zones.h"

int MaxHexa = 8;
char Hexa8[9] = {};
int PosHexa8 = 0;
void (*Fonc_Return_Clavierhexa)() = nullptr;
void (*Fonc_Annule_Clavierhexa)() = nullptr;

int Freqclaviermax = 8000000;
int Freqclavier = 0;
int Posfreq = 0;
int Maxfreq = 7;
void (*Fonc_Return_Clavierfreq)() = nullptr;
void (*Fonc_Annule_Clavierfreq)() = nullptr;

int nmaxdec = 0;
int nmindec = 0;
char actifneg = 0;
int Dec = 0;
int Posdec = 0;
int Maxdec = 8;
char negdec = 0;
void (*Fonc_Return_Clavierdec)() = nullptr;
void (*Fonc_Annule_Clavierdec)() = nullptr;

double pourcent = 0.0;
int pourcentint = 0;
int pospourcent = 0;
int pospointpourcent = 0;
int maxpospourcent = 3;
void (*Fonc_Return_Clavierpourcent)() = nullptr;
void (*Fonc_Annule_Clavierpourcent)() = nullptr;

namespace {

// The keypad's place, chosen when it opens and kept while its keys redraw it.
tRectangle CadreClavier;

void Appeler(void (*f)()) {
    if (f) f();
}

// Digit entry of the numeric keypads: append while there is room, else replace the last digit.
void Chiffre(int* valeur, int* pos, int max, int d) {
    if (*pos < max) {
        *valeur = *valeur * 10 + d;
        ++*pos;
    } else {
        *valeur = *valeur / 10 * 10 + d;
    }
}

void Effacer(int* valeur, int* pos) {
    if (*pos > 0) --*pos;
    *valeur /= 10;
}

void Ouvrir(int l, int h) {
    const int H = HauteurCarac;
    CadreClavier = CAN_PLACER_POPUP(PositionSourisX, PositionSourisY, l * H / 2, h * H / 2);
}

// Key of 2.5 h square (or l x h half character heights) at (dx, dy) half heights inside.
void Touche(int dx, int dy, const char* texte, void (*f)(), bool fonction = false, int l = 5, int h = 5) {
    const int H = HauteurCarac;
    AJOUT_BUTTON(CadreClavier.X + dx * H / 2, CadreClavier.Y + dy * H / 2, l * H / 2, h * H / 2, texte, f);
    tControle* c = CONTROLE_COURANT();
    c->Rect.Couleur = fonction ? LIGHTGRAY : WHITE;
}

// Frame, keys, display field, then the keypad itself inert and the settings area cancelling.
void Cadre() {
    if (CAN_DEBUT_DESSIN()) AFF_RECTANGLE(CadreClavier, CadreClavier.Rondeur);
    FenetreGlobal = CadreClavier;
}

void Fin(int affX, int affY, int affL, const char* affichage, void (*annule)()) {
    const int H = HauteurCarac;
    AJOUT_BUTTON(CadreClavier.X + affX * H / 2, CadreClavier.Y + affY * H / 2, affL * H / 2, 3 * H, affichage,
                 nullptr);
    CONTROLE_COURANT()->Rect.Couleur = WHITE;
    AJOUT_BUTTON_INVISIBLE(CadreClavier, nullptr);
    AJOUT_BUTTON_INVISIBLE(CAN_ZONE_DROITE(), annule);
    CAN_FIN_DESSIN(CAN_ZONE_DROITE());
    Blocage_Fenetre_Cyclique = 0;
}

// ---- Hexadecimal ----

void Hexa(char c) {
    if (MaxHexa < 1 || MaxHexa > 8) MaxHexa = 8;
    if (PosHexa8 < 0 || PosHexa8 > MaxHexa) PosHexa8 = MaxHexa;
    if (PosHexa8 < MaxHexa) Hexa8[PosHexa8++] = c;
    else Hexa8[PosHexa8 - 1] = c;
    T_FENETRE_CANCLAVIERHEXA_CALCUL();
}

// ---- Frequency ----

void Freq(int d) {
    Chiffre(&Freqclavier, &Posfreq, Maxfreq, d);
    T_FENETRE_CANCLAVIERFREQ_CALCUL();
}

void Unite(int64_t facteur) {
    const int64_t v = static_cast<int64_t>(Freqclavier) * facteur;
    if (Posfreq > Maxfreq || v > Freqclaviermax) return;
    Freqclavier = static_cast<int>(v);
    Appeler(Fonc_Return_Clavierfreq);
}

// ---- Decimal ----

void Decimal(int d) {
    Chiffre(&Dec, &Posdec, Maxdec, d);
    T_FENETRE_CANCLAVIERDEC_CALCUL();
}

// ---- Percent ----

void Pourcent(int d) {
    if (pospourcent >= pospointpourcent + maxpospourcent) {
        pourcentint = pourcentint / 10 * 10 + d;
    } else {
        pourcentint = pourcentint * 10 + d;
        ++pospourcent;
    }
    T_FENETRE_CANCLAVIERPOURCENT_CALCUL();
}

double ValeurPourcent() {
    if (pospointpourcent == 0) return pourcentint;
    double v = pourcentint;
    for (int d = pospourcent - pospointpourcent; d > 0; --d) v /= 10.0;
    return v;
}

}  // namespace

// ---- Hexadecimal keypad ----

void T_FENETRE_CANCLAVIERHEXA() {
    PosHexa8 = 0;
    Hexa8[0] = 0;
    Ouvrir(33, 35);
    T_FENETRE_CANCLAVIERHEXA_CALCUL();
}

void T_FENETRE_CANCLAVIERHEXA_CALCUL() {
    static const struct {
        int col, rang;
        const char* t;
        void (*f)();
    } cTouches[] = {
        {0, 0, "1", T_FENETRE_CANCLAVIERHEXA_1}, {0, 1, "4", T_FENETRE_CANCLAVIERHEXA_4},
        {0, 2, "7", T_FENETRE_CANCLAVIERHEXA_7}, {0, 3, "0", T_FENETRE_CANCLAVIERHEXA_0},
        {1, 0, "2", T_FENETRE_CANCLAVIERHEXA_2}, {1, 1, "5", T_FENETRE_CANCLAVIERHEXA_5},
        {1, 2, "8", T_FENETRE_CANCLAVIERHEXA_8}, {2, 0, "3", T_FENETRE_CANCLAVIERHEXA_3},
        {2, 1, "6", T_FENETRE_CANCLAVIERHEXA_6}, {2, 2, "9", T_FENETRE_CANCLAVIERHEXA_9},
        {3, 0, "a", T_FENETRE_CANCLAVIERHEXA_a}, {3, 1, "c", T_FENETRE_CANCLAVIERHEXA_c},
        {3, 2, "e", T_FENETRE_CANCLAVIERHEXA_e}, {4, 0, "b", T_FENETRE_CANCLAVIERHEXA_b},
        {4, 1, "d", T_FENETRE_CANCLAVIERHEXA_d}, {4, 2, "f", T_FENETRE_CANCLAVIERHEXA_f},
    };
    Cadre();
    for (const auto& t : cTouches) Touche(2 + 6 * t.col, 10 + 6 * t.rang, t.t, t.f);
    Touche(8, 28, "SUPPR", T_FENETRE_CANCLAVIERHEXA_SUPPR, true, 7);
    Touche(16, 28, POS_MESS(&M_Annuler), T_FENETRE_CANCLAVIERHEXA_ANNULER, true, 7);
    Touche(24, 28, POS_MESS(&M_Valider), T_FENETRE_CANCLAVIERHEXA_VALIDER, true, 7);
    char texte[9];
    const int n = PosHexa8 < 0 ? 0 : (PosHexa8 > 8 ? 8 : PosHexa8);
    std::snprintf(texte, sizeof texte, "%.*s", n, Hexa8);
    Fin(4, 2, 25, texte, T_FENETRE_CANCLAVIERHEXA_ANNULER);
}

void T_FENETRE_CANCLAVIERHEXA_0() { Hexa('0'); }
void T_FENETRE_CANCLAVIERHEXA_1() { Hexa('1'); }
void T_FENETRE_CANCLAVIERHEXA_2() { Hexa('2'); }
void T_FENETRE_CANCLAVIERHEXA_3() { Hexa('3'); }
void T_FENETRE_CANCLAVIERHEXA_4() { Hexa('4'); }
void T_FENETRE_CANCLAVIERHEXA_5() { Hexa('5'); }
void T_FENETRE_CANCLAVIERHEXA_6() { Hexa('6'); }
void T_FENETRE_CANCLAVIERHEXA_7() { Hexa('7'); }
void T_FENETRE_CANCLAVIERHEXA_8() { Hexa('8'); }
void T_FENETRE_CANCLAVIERHEXA_9() { Hexa('9'); }
void T_FENETRE_CANCLAVIERHEXA_a() { Hexa('a'); }
void T_FENETRE_CANCLAVIERHEXA_b() { Hexa('b'); }
void T_FENETRE_CANCLAVIERHEXA_c() { Hexa('c'); }
void T_FENETRE_CANCLAVIERHEXA_d() { Hexa('d'); }
void T_FENETRE_CANCLAVIERHEXA_e() { Hexa('e'); }
void T_FENETRE_CANCLAVIERHEXA_f() { Hexa('f'); }

void T_FENETRE_CANCLAVIERHEXA_SUPPR() {
    if (PosHexa8 > 0) --PosHexa8;
    T_FENETRE_CANCLAVIERHEXA_CALCUL();
}

void T_FENETRE_CANCLAVIERHEXA_ANNULER() { Appeler(Fonc_Annule_Clavierhexa); }

void T_FENETRE_CANCLAVIERHEXA_VALIDER() {
    if (PosHexa8 < 0 || PosHexa8 > 8) PosHexa8 = 0;
    Hexa8[PosHexa8] = 0;
    Appeler(Fonc_Return_Clavierhexa);
}

// ---- Frequency keypad ----

void T_FENETRE_CANCLAVIERFREQ() {
    Freqclavier = 0;
    Posfreq = 0;
    Maxfreq = 7;
    Ouvrir(27, 33);
    T_FENETRE_CANCLAVIERFREQ_CALCUL();
}

void T_FENETRE_CANCLAVIERFREQ_CALCUL() {
    static void (*const cChiffres[10])() = {
        T_FENETRE_CANCLAVIERFREQ_0, T_FENETRE_CANCLAVIERFREQ_1, T_FENETRE_CANCLAVIERFREQ_2,
        T_FENETRE_CANCLAVIERFREQ_3, T_FENETRE_CANCLAVIERFREQ_4, T_FENETRE_CANCLAVIERFREQ_5,
        T_FENETRE_CANCLAVIERFREQ_6, T_FENETRE_CANCLAVIERFREQ_7, T_FENETRE_CANCLAVIERFREQ_8,
        T_FENETRE_CANCLAVIERFREQ_9};
    Cadre();
    for (int d = 1; d <= 9; ++d) {
        const char t[2] = {static_cast<char>('0' + d), 0};
        Touche(2 + 6 * ((d - 1) % 3), 8 + 6 * ((d - 1) / 3), t, cChiffres[d]);
    }
    Touche(11, 26, "0", cChiffres[0]);
    Touche(2, 26, "SUPPR", T_FENETRE_CANCLAVIERFREQ_SUPPR, true, 8);
    Touche(17, 26, POS_MESS(&M_Annuler), T_FENETRE_CANCLAVIERFREQ_ANNULER, true, 8);
    Touche(20, 8, "MHz", T_FENETRE_CANCLAVIERFREQ_MHZ, true);
    Touche(20, 14, "kHz", T_FENETRE_CANCLAVIERFREQ_KHZ, true);
    Touche(20, 20, "Hz", T_FENETRE_CANCLAVIERFREQ_HZ, true);
    char texte[16];
    std::snprintf(texte, sizeof texte, "%d", Freqclavier);
    Fin(2, 1, 19, texte, T_FENETRE_CANCLAVIERFREQ_ANNULER);
}

void T_FENETRE_CANCLAVIERFREQ_0() { Freq(0); }
void T_FENETRE_CANCLAVIERFREQ_1() { Freq(1); }
void T_FENETRE_CANCLAVIERFREQ_2() { Freq(2); }
void T_FENETRE_CANCLAVIERFREQ_3() { Freq(3); }
void T_FENETRE_CANCLAVIERFREQ_4() { Freq(4); }
void T_FENETRE_CANCLAVIERFREQ_5() { Freq(5); }
void T_FENETRE_CANCLAVIERFREQ_6() { Freq(6); }
void T_FENETRE_CANCLAVIERFREQ_7() { Freq(7); }
void T_FENETRE_CANCLAVIERFREQ_8() { Freq(8); }
void T_FENETRE_CANCLAVIERFREQ_9() { Freq(9); }

void T_FENETRE_CANCLAVIERFREQ_SUPPR() {
    Effacer(&Freqclavier, &Posfreq);
    T_FENETRE_CANCLAVIERFREQ_CALCUL();
}

void T_FENETRE_CANCLAVIERFREQ_ANNULER() { Appeler(Fonc_Annule_Clavierfreq); }
void T_FENETRE_CANCLAVIERFREQ_MHZ() { Unite(1000000); }
void T_FENETRE_CANCLAVIERFREQ_KHZ() { Unite(1000); }
void T_FENETRE_CANCLAVIERFREQ_HZ() { Unite(1); }

// ---- Signed decimal keypad ----

void T_FENETRE_CANCLAVIERDEC() {
    negdec = 0;
    Dec = 0;
    Posdec = 0;
    Maxdec = 8;
    Ouvrir(27, 33);
    T_FENETRE_CANCLAVIERDEC_CALCUL();
}

void T_FENETRE_CANCLAVIERDEC_CALCUL() {
    static void (*const cChiffres[10])() = {
        T_FENETRE_CANCLAVIERDEC_0, T_FENETRE_CANCLAVIERDEC_1, T_FENETRE_CANCLAVIERDEC_2,
        T_FENETRE_CANCLAVIERDEC_3, T_FENETRE_CANCLAVIERDEC_4, T_FENETRE_CANCLAVIERDEC_5,
        T_FENETRE_CANCLAVIERDEC_6, T_FENETRE_CANCLAVIERDEC_7, T_FENETRE_CANCLAVIERDEC_8,
        T_FENETRE_CANCLAVIERDEC_9};
    Cadre();
    for (int d = 1; d <= 9; ++d) {
        const char t[2] = {static_cast<char>('0' + d), 0};
        Touche(2 + 6 * ((d - 1) % 3), 8 + 6 * ((d - 1) / 3), t, cChiffres[d]);
    }
    Touche(2, 26, "0", cChiffres[0]);
    if (actifneg == 1) {
        Touche(8, 26, negdec == 1 ? "+" : "-", T_FENETRE_CANCLAVIERDEC_SIGNE, true);
        Touche(14, 26, "SUPPR", T_FENETRE_CANCLAVIERDEC_SUPPR, true);
    } else {
        Touche(8, 26, "SUPPR", T_FENETRE_CANCLAVIERDEC_SUPPR, true, 11);
    }
    Touche(20, 8, POS_MESS(&M_Annuler), T_FENETRE_CANCLAVIERDEC_ANNULER, true, 5, 11);
    Touche(20, 20, POS_MESS(&M_Valider), T_FENETRE_CANCLAVIERDEC_VALIDER, true, 5, 11);
    char texte[64];
    if (actifneg == 1)
        std::snprintf(texte, sizeof texte, "%c%d [%d;%d]", negdec == 1 ? '-' : '+', Dec, nmindec, nmaxdec);
    else
        std::snprintf(texte, sizeof texte, "%d (Max=%d)", Dec, nmaxdec);
    Fin(2, 1, 19, texte, T_FENETRE_CANCLAVIERDEC_ANNULER);
}

void T_FENETRE_CANCLAVIERDEC_0() { Decimal(0); }
void T_FENETRE_CANCLAVIERDEC_1() { Decimal(1); }
void T_FENETRE_CANCLAVIERDEC_2() { Decimal(2); }
void T_FENETRE_CANCLAVIERDEC_3() { Decimal(3); }
void T_FENETRE_CANCLAVIERDEC_4() { Decimal(4); }
void T_FENETRE_CANCLAVIERDEC_5() { Decimal(5); }
void T_FENETRE_CANCLAVIERDEC_6() { Decimal(6); }
void T_FENETRE_CANCLAVIERDEC_7() { Decimal(7); }
void T_FENETRE_CANCLAVIERDEC_8() { Decimal(8); }
void T_FENETRE_CANCLAVIERDEC_9() { Decimal(9); }

void T_FENETRE_CANCLAVIERDEC_SIGNE() {
    negdec = negdec == 1 ? 0 : 1;
    T_FENETRE_CANCLAVIERDEC_CALCUL();
}

void T_FENETRE_CANCLAVIERDEC_SUPPR() {
    Effacer(&Dec, &Posdec);
    T_FENETRE_CANCLAVIERDEC_CALCUL();
}

void T_FENETRE_CANCLAVIERDEC_ANNULER() { Appeler(Fonc_Annule_Clavierdec); }

void T_FENETRE_CANCLAVIERDEC_VALIDER() {
    if (actifneg == 1) {
        const int v = negdec == 1 ? -Dec : Dec;
        if (v < nmindec || v > nmaxdec) return;
        Dec = v;
    } else if (Dec > nmaxdec) {
        return;
    }
    Appeler(Fonc_Return_Clavierdec);
}

// ---- Percent keypad ----

void T_FENETRE_CANCLAVIERPOURCENT() {
    pourcent = 0.0;
    pourcentint = 0;
    pospourcent = 0;
    pospointpourcent = 0;
    maxpospourcent = 3;
    Ouvrir(27, 33);
    T_FENETRE_CANCLAVIERPOURCENT_CALCUL();
}

void T_FENETRE_CANCLAVIERPOURCENT_CALCUL() {
    static void (*const cChiffres[10])() = {
        T_FENETRE_CANCLAVIERPOURCENT_0, T_FENETRE_CANCLAVIERPOURCENT_1, T_FENETRE_CANCLAVIERPOURCENT_2,
        T_FENETRE_CANCLAVIERPOURCENT_3, T_FENETRE_CANCLAVIERPOURCENT_4, T_FENETRE_CANCLAVIERPOURCENT_5,
        T_FENETRE_CANCLAVIERPOURCENT_6, T_FENETRE_CANCLAVIERPOURCENT_7, T_FENETRE_CANCLAVIERPOURCENT_8,
        T_FENETRE_CANCLAVIERPOURCENT_9};
    pourcent = ValeurPourcent();
    Cadre();
    for (int d = 1; d <= 9; ++d) {
        const char t[2] = {static_cast<char>('0' + d), 0};
        Touche(2 + 6 * ((d - 1) % 3), 8 + 6 * ((d - 1) / 3), t, cChiffres[d]);
    }
    Touche(2, 26, "0", cChiffres[0]);
    Touche(8, 26, ".", T_FENETRE_CANCLAVIERPOURCENT_POINT);
    Touche(14, 26, POS_MESS(&M_Valider), T_FENETRE_CANCLAVIERPOURCENT_VALIDER, true, 11);
    Touche(20, 8, "SUPPR", T_FENETRE_CANCLAVIERPOURCENT_SUPPR, true, 5, 8);
    Touche(20, 17, POS_MESS(&M_Annuler), T_FENETRE_CANCLAVIERPOURCENT_ANNULER, true, 5, 8);
    char texte[32];
    const int decimales = pospointpourcent == 0 ? -1 : pospourcent - pospointpourcent;
    if (decimales <= 0)
        std::snprintf(texte, sizeof texte, decimales == 0 ? "%0.0f." : "%0.0f", pourcent);
    else
        std::snprintf(texte, sizeof texte, decimales == 1 ? "%0.1f" : "%0.2f", pourcent);
    Fin(2, 1, 19, texte, T_FENETRE_CANCLAVIERPOURCENT_ANNULER);
}

void T_FENETRE_CANCLAVIERPOURCENT_0() { Pourcent(0); }
void T_FENETRE_CANCLAVIERPOURCENT_1() { Pourcent(1); }
void T_FENETRE_CANCLAVIERPOURCENT_2() { Pourcent(2); }
void T_FENETRE_CANCLAVIERPOURCENT_3() { Pourcent(3); }
void T_FENETRE_CANCLAVIERPOURCENT_4() { Pourcent(4); }
void T_FENETRE_CANCLAVIERPOURCENT_5() { Pourcent(5); }
void T_FENETRE_CANCLAVIERPOURCENT_6() { Pourcent(6); }
void T_FENETRE_CANCLAVIERPOURCENT_7() { Pourcent(7); }
void T_FENETRE_CANCLAVIERPOURCENT_8() { Pourcent(8); }
void T_FENETRE_CANCLAVIERPOURCENT_9() { Pourcent(9); }

void T_FENETRE_CANCLAVIERPOURCENT_POINT() {
    if (pospourcent < 4) {
        pospointpourcent = pospourcent;
        maxpospourcent = 2;
    }
    T_FENETRE_CANCLAVIERPOURCENT_CALCUL();
}

void T_FENETRE_CANCLAVIERPOURCENT_SUPPR() {
    if (pospourcent == pospointpourcent) {
        pospointpourcent = 0;
        maxpospourcent = 3;
    } else {
        --pospourcent;
        pourcentint /= 10;
    }
    T_FENETRE_CANCLAVIERPOURCENT_CALCUL();
}

void T_FENETRE_CANCLAVIERPOURCENT_ANNULER() { Appeler(Fonc_Annule_Clavierpourcent); }

void T_FENETRE_CANCLAVIERPOURCENT_VALIDER() {
    pourcent = ValeurPourcent();
    Appeler(Fonc_Return_Clavierpourcent);
}
