// Start and stop condition pages: the kind radios of Config.TrigDepart / TrigArret, the
// trigger condition editor or the wait settings below them, the paper length of a paper stop.
// Both "Return" buttons write the edited date back and reopen the record set-up window. The
// start condition is refused while an acquisition runs; the stop condition is read live by the
// 5 ms tick and stays editable. Main thread.
#include <algorithm>
#include <cstdio>

#include "core/config_store.h"
#include "core/date_heure.h"
#include "core/reglages_utilisateur.h"
#include "core/varconf.h"
#include "settings/declencheur.h"
#include "settings/services.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetre_date.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Runs both condition pages through one builder, Page, with TrigCourant pointing at the record
// being edited. Opening a page goes through Entree, which loads DateModifier from the record; each
// later change updates Config, saves and calls Modif_Declen to rebuild the same page without
// reloading the date. The edited date therefore lives only in DateModifier until FIN_FORM_DECLENCH
// copies it back. The kind shown comes from the GENRE_ functions, which fit the stored kind to the
// recording mode without changing it.
void (*Modif_Declen)() = nullptr;
void (*Modif_Date)() = nullptr;
// The kind radios are given the address of this variable, so it must outlive the function that
// adds them. It holds the kind as shown, which can differ from the stored Type.
char SavDeclDepart = 0;
char SavDeclArret = 0;

namespace {

bool ModeMemoire() { return Config.ModeAcqui != 0; }
// The page is known by the record TrigCourant points at, so that pointer must be set before any of
// the handlers run.
bool PageDepart() { return TrigCourant == &Config.TrigDepart; }

void Texte(int x, int y, const char* t) {
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y);
    ECR_TEXTE(t);
}

void Redessiner() {
    if (PageDepart()) AFFICH_DECLENCHEUR_DEPART();
    else AFFICH_DECLENCHEUR_ARRET();
}

void Entree(tTrig_7381_1* record, char page) {
    TrigCourant = record;
    TriggerCourant = &record->Trigger;
    // Loaded here and not in the AFFICH_ functions: those run after every change, and reloading
    // there would throw away a date or time still being edited.
    DateModifier = record->Date;
    TriggerFrontPossible = 0;
    TypePageTrigger = page;
    PremierEnt_Tab_Anal = 0;
    Redessiner();
}

// Window, title, Return buttons and the kind rectangle; the editor or wait settings below.
void Page(const tMessage* titre, bool depart) {
    const int h = HauteurCarac;
    ContexteIHM.TypeIHM = cIHMDeclench;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    ContexteIHM.ControleDerouleVER = 0;
    // The handlers below are shared by both pages and redraw through this pointer, so it must name
    // the page being built.
    Modif_Declen = depart ? AFFICH_DECLENCHEUR_DEPART : AFFICH_DECLENCHEUR_ARRET;
    Modif_Date = Modif_Declen;   // the edited date reaches the record when the page is left
    Return_Declench = Modif_Declen;
    const int x0 = MaxEcranX / 4 - 5;
    FenetreGlobal = tRectangle{static_cast<short>(x0), FinStatusY, static_cast<short>(MaxEcranX - x0),
                               static_cast<short>(MaxEcranY - FinStatusY), static_cast<short>(h / 3),
                               COULEUR_FOND_FENETRE_RADIO(), COULEUR_TEXTE_FENETRE_RADIO()};
    FENETRE_AVEC_BANDEAU(FenetreGlobal, 1, COULEUR_HAUT_FENETRE_AVEC_BANDEAU(), FOND_FENETRE_BANDEAU());
    const tRectangle& f = FenetreGlobal;
    CoulCar = COULEUR_TEXTE_FENETRE_RADIO();
    TexteSansFond = 1;
    Texte(f.X + h, f.Y + h / 4, POS_MESS(titre));
    TexteSansFond = 0;
    const int lb = 5 * h, hb = 3 * h / 2;
    AJOUT_BUTTON(f.X + f.L - 20 - lb, f.Y + f.H - 20 - hb, lb, hb, POS_MESS(&M_Retour), FIN_FORM_DECLENCH);
    AJOUT_BUTTON(f.X + f.L - 20 - lb, f.Y + 2 * h, lb, hb, POS_MESS(&M_Retour), FIN_FORM_DECLENCH);

    // The width leaves the upper Return button free. The rectangle ends at f.L - 3h - lb and the
    // button starts at f.L - 20 - lb, so with h = 16 there are 28 pixels between them.
    const tRectangle genre{static_cast<short>(f.X + h), static_cast<short>(f.Y + 2 * h),
                           static_cast<short>(f.L - 4 * h - lb), static_cast<short>(4 * h), static_cast<short>(h / 3),
                           FOND_FENETRE_BANDEAU(), COULEUR_TEXTE_FENETRE_RADIO()};
    if (depart) RADIO_DECLEN(genre);
    else RADIO_ARRET(genre);

    int y = genre.Y + genre.H + h;
    tTrig_7381_1* r = TrigCourant;
    // The shown kind is used, not the stored Type, so the panel below always agrees with the
    // selected radio. Kinds 0 and 3 have no panel; kind 3 of a paper stop gets the length field
    // instead.
    const char kind = depart ? GENRE_DEPART_AFFICHE() : GENRE_ARRET_AFFICHE();
    if (!depart && !ModeMemoire() && kind == 3) {
        char t[32];
        // The length is stored in tens of millimetres and the format adds a literal 0: a stored 12
        // reads 120.
        std::snprintf(t, sizeof t, "%3d0%s", r->DeclLongueurPapier, POS_MESS(&M_Unitmm));
        AJOUT_CHOIX_INTEGER_INCDEC(f.X + h, y, 8 * h, 3 * h / 2, t, MODIF_LONGUEUR_PAPIER);
        y += 2 * h;
    }
    if (kind == 1) {
        // The editor takes the height down to one character height above the lower Return button.
        RectDeclencheur = tRectangle{static_cast<short>(f.X + h), static_cast<short>(y),
                                     static_cast<short>(f.L - 2 * h), static_cast<short>(f.Y + f.H - 20 - hb - h - y),
                                     static_cast<short>(h / 3), FOND_FENETRE_BANDEAU(), COULEUR_TEXTE_FENETRE_RADIO()};
        AFF_FENETRE_DECLENCHEUR();
    } else if (kind == 2) {
        RectDeclencheur = tRectangle{static_cast<short>(f.X + h), static_cast<short>(y),
                                     static_cast<short>(f.L - 2 * h), static_cast<short>(5 * h), 0, 0, 0};
        if (depart) AJOUT_FENETRE_ATTENTE();
        else AJOUT_FENETRE_ATTENTE_ARRET();
    }
    // Selected again because the panel code above may have left another surface current, and the
    // controls belong on the window's one.
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    ValiditeFenetreGlobal = 1;
    AFFICHER_FENETRE_BANDEAU();
}

// Wait kind radios and the time (and date) fields of DateModifier.
void Attente() {
    const int h = HauteurCarac;
    const tRectangle& r = RectDeclencheur;
    tTrig_7381_1* t = TrigCourant;
    // These radios work directly on the record's Attente field, unlike the kind radios, which go
    // through a copy.
    AJOUT_RADIOBOX(r.X, r.Y, &t->Attente, 0, nullptr, POS_MESS(&M_AttenteDelai), MODIF_ATTENTE);
    AJOUT_RADIOBOX(r.X + 10 * h, r.Y, &t->Attente, 1, nullptr, POS_MESS(&M_AttenteDate), MODIF_ATTENTE);
    // Two panes and three margins of h fill the window exactly: with a width of 600 and h = 16
    // each pane is 276, and 16 + 276 + 16 + 276 + 16 = 600. The time pane keeps this width even
    // when it stands alone.
    const int l = FenetreGlobal.L / 2 - 3 * h / 2;
    tRectangle heure{r.X, static_cast<short>(r.Y + 2 * h), static_cast<short>(l), static_cast<short>(15 * h / 2),
                     static_cast<short>(h / 3), FOND_FENETRE_BANDEAU(), COULEUR_TEXTE_FENETRE_RADIO()};
    FENETRE_HEURE(&heure);
    if (t->Attente == 1) {
        tRectangle date = heure;
        date.X = static_cast<short>(heure.X + l + h);
        FENETRE_DATE(&date);
    }
}

}  // namespace

char GENRE_DEPART_AFFICHE() {
    const char t = Config.TrigDepart.Type;
    // Kind 3 exists for a start in memory mode only. In paper mode it is shown as 0, while the
    // record keeps 3 and shows it again on return to memory mode.
    if (t == 3 && !ModeMemoire()) return 0;
    return t >= 0 && t <= 3 ? t : 0;
}

char GENRE_ARRET_AFFICHE() {
    const char t = Config.TrigArret.Type;
    // A memory stop has two kinds. A Type of 2 left from paper mode is shown as 1 if
    // VALID_DOUBLETRIG() is non-zero or ModeFichier is 1, and as 0 otherwise.
    if (ModeMemoire()) return t != 0 && (VALID_DOUBLETRIG() != 0 || Config.ModeFichier == 1) ? 1 : 0;
    return t >= 0 && t <= 3 ? t : 0;
}

void PREMIER_DECLENCHEUR_DEPART() { Entree(&Config.TrigDepart, 0); }
void PREMIER_DECLENCHEUR_ARRET() { Entree(&Config.TrigArret, 1); }

void AFFICH_DECLENCHEUR_DEPART() {
    // The pointers are set again because this function is also called as a callback, not only from
    // Entree.
    TrigCourant = &Config.TrigDepart;
    TriggerCourant = &Config.TrigDepart.Trigger;
    TypePageTrigger = 0;
    TriggerFrontPossible = 0;
    Page(&M_DeclenDepart, true);
}

void AFFICH_DECLENCHEUR_ARRET() {
    TrigCourant = &Config.TrigArret;
    TriggerCourant = &Config.TrigArret.Trigger;
    TypePageTrigger = 1;
    TriggerFrontPossible = 0;
    Page(&M_DeclenArret, false);
}

void RADIO_DECLEN(const tRectangle& rect) {
    const int h = HauteurCarac;
    AFF_RECTANGLE(rect, rect.Rondeur);
    // Loaded before the icon is placed, since its height is needed to centre it in the rectangle.
    INIT_PNG(&PNG_media_playback_start);
    AFFICH_ICONE(rect.Couleur, &PNG_media_playback_start, rect.X + h / 2, rect.Y + (rect.H - PNG_media_playback_start.H) / 2);
    SavDeclDepart = GENRE_DEPART_AFFICHE();
    const int x = rect.X + 4 * h;
    AJOUT_RADIOBOX(x, rect.Y + h / 2, &SavDeclDepart, 0, nullptr, POS_MESS(&M_TriggerManuel), MODIF_DECLEN);
    AJOUT_RADIOBOX(x, rect.Y + 2 * h, &SavDeclDepart, 1, nullptr, POS_MESS(&M_TriggerDeclench), MODIF_DECLEN);
    AJOUT_RADIOBOX(rect.X + rect.L / 2, rect.Y + h / 2, &SavDeclDepart, 2, nullptr, POS_MESS(&M_TriggerAttente),
                   MODIF_DECLEN);
    // The fourth choice is offered in memory mode only, in step with GENRE_DEPART_AFFICHE and with
    // the test in MODIF_DECLEN.
    if (ModeMemoire())
        AJOUT_RADIOBOX(rect.X + rect.L / 2, rect.Y + 2 * h, &SavDeclDepart, 3, nullptr, POS_MESS(&M_TriggerAuto),
                       MODIF_DECLEN);
}

void RADIO_ARRET(const tRectangle& rect) {
    const int h = HauteurCarac;
    AFF_RECTANGLE(rect, rect.Rondeur);
    SavDeclArret = GENRE_ARRET_AFFICHE();
    const int x = rect.X + 4 * h;
    if (ModeMemoire()) {
        AJOUT_RADIOBOX(x, rect.Y + h / 2, &SavDeclArret, 0, nullptr, POS_MESS(&M_TriggerAuto), MODIF_DECLEN);
        AJOUT_RADIOBOX(x, rect.Y + 2 * h, &SavDeclArret, 1, nullptr, POS_MESS(&M_TriggerDeclench), MODIF_DECLEN);
        return;
    }
    AJOUT_RADIOBOX(x, rect.Y + h / 2, &SavDeclArret, 0, nullptr, POS_MESS(&M_TriggerManuel), MODIF_DECLEN);
    AJOUT_RADIOBOX(x, rect.Y + 2 * h, &SavDeclArret, 1, nullptr, POS_MESS(&M_TriggerDeclench), MODIF_DECLEN);
    AJOUT_RADIOBOX(rect.X + rect.L / 2, rect.Y + h / 2, &SavDeclArret, 2, nullptr, POS_MESS(&M_TriggerAttente),
                   MODIF_DECLEN);
    AJOUT_RADIOBOX(rect.X + rect.L / 2, rect.Y + 2 * h, &SavDeclArret, 3, nullptr, POS_MESS(&M_LongueurPapier),
                   MODIF_DECLEN);
}

void AJOUT_FENETRE_ATTENTE() { Attente(); }
void AJOUT_FENETRE_ATTENTE_ARRET() { Attente(); }

void MODIF_DECLEN() {
    if (ControleAppuyer == nullptr || TrigCourant == nullptr) return;
    // The pressed radio carries its kind in ValeurMax, the value given when it was added. It is
    // checked again against page and mode below, so a kind the page does not offer never reaches
    // the record.
    const int v = ControleAppuyer->ValeurMax;
    if (v < 0 || v > 3) return;
    if (PageDepart()) {
        if (v == 3 && !ModeMemoire()) return;
        if (REFUS_ACQUIS()) return;
    } else if (ModeMemoire() && v > 1) {
        return;
    }
    TYPE_DECLENCHEMENT(*TrigCourant, static_cast<char>(v));
    PremierEnt_Tab_Anal = 0;
    SAUVE_GLOBAL();
    // The whole page is rebuilt because the panel under the radios depends on the kind.
    if (Modif_Declen != nullptr) Modif_Declen();
}

void MODIF_ATTENTE() {
    if (ControleAppuyer == nullptr || TrigCourant == nullptr) return;
    if (PageDepart() && REFUS_ACQUIS()) return;
    // Any value other than 1 is taken as a delay; with 1 the redraw adds the date pane.
    TrigCourant->Attente = ControleAppuyer->ValeurMax == 1 ? 1 : 0;
    SAUVE_GLOBAL();
    if (Modif_Declen != nullptr) Modif_Declen();
}

void MODIF_LONGUEUR_PAPIER() {
    uint8_t& longueur = Config.TrigArret.DeclLongueurPapier;
    // The sum is an int, so 1 with a step of -1 gives 0 and is raised to 1 before it is narrowed
    // to a byte. The range of 1 to 50 is displayed as 10 to 500.
    longueur = static_cast<uint8_t>(std::clamp(longueur + VariableIncDec, 1, 50));
    ContexteIHM.Auto_Repeat = 1;
    SAUVE_GLOBAL();
    AFFICH_DECLENCHEUR_ARRET();
}

void FIN_FORM_DECLENCH() {
    // The date must be copied before the save, or the saved settings would still hold the previous
    // one. Until this point the record keeps its old date, even after a change of kind.
    if (TrigCourant != nullptr) TrigCourant->Date = DateModifier;
    SAUVE_GLOBAL();
    MOD_DECLENCHEMENT();
}
