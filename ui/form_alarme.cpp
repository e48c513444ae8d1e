// The alarm status window (one line per alarm: output icon, letter, annotation emblem and the
// alarm's condition) and the settings form of one alarm: its kind, the annotation and mail
// options, the annotation text on the on-screen keyboard and, for a condition, the condition
// editor. Every change redraws the form; the set-up is saved when the form closes. Main thread.
#include "display/graphe_page.h"
#include "remote/var_itf.h"
#include "ui/form_alarme.h"

#include <cstdio>
#include <cstring>

#include "acquisition/alarmes.h"
#include "acquisition/mapping.h"
#include "acquisition/vareepr.h"
#include "core/config_store.h"
#include "core/varconf.h"
#include "settings/declencheur.h"
#include "settings/services.h"
#include "storage/annotations.h"
#include "ui/clavier.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/garde_acquis.h"
#include "ui/menu_config.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/string_helpers.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

int AlarmeCourante = 0;
tRectangle RectFenetreAlarme;
tRectangle RectTexteAnnotAlarme;
char TexteAnnotAlarmeAffiche[128];

namespace {

// Annotation text slots of the settings (Config.Tab_Annot).
constexpr int cNbSlotAnnot = 5;

int Courante() {
    return AlarmeCourante >= 0 && AlarmeCourante < cNbAlarmeMax ? AlarmeCourante : 0;
}

void Texte(int x, int y, const char* t) {
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y);
    ECR_TEXTE(t);
}

// The kinds' names in the radio order (0, 1, 2).
const tMessage* NomType(int k) {
    switch (k) {
        case cAlarmeDeclencheur: return &M_AlarmeDeclencheur;
        case cAlarmeAcquisition: return &M_AlarmeDeclAcquisition;
        default: return &M_AlarmeSans;
    }
}

}  // namespace

tPNG* ICONE_SORTIE_ALARME(int i, uint8_t bits) {
    const bool bit = i >= 0 && i < 8 && (bits & (1u << i)) != 0;
    if (i == 0) return bit ? &PNG_alarmeOFF : &PNG_alarmeON;
    return bit ? &PNG_alarme5VON : &PNG_alarme5VOFF;
}

tRectangle RECT_FENETRE_ALARME() {
    const int H = HauteurCarac;
    const int px = MaxEcranX / 4 - 5;
    const int pl = MaxEcranX - px;
    const int h = 8 * H + (NbAlarmeVisu == 6 ? 6 * H : 0);
    return tRectangle{static_cast<short>(px + H), static_cast<short>(FinStatusY + 22 * H),
                      static_cast<short>(pl - 2 * H), static_cast<short>(h), static_cast<short>(H / 3),
                      COULEUR_FOND_FENETRE_RADIO(), COULEUR_TEXTE_FENETRE_RADIO()};
}

// ---- Status window ----

void FENETRE_ALARME() {
    const int H = HauteurCarac;
    RectFenetreAlarme = RECT_FENETRE_ALARME();
    const tRectangle& r = RectFenetreAlarme;
    FENETRE_AVEC_NOM(r, r.Rondeur, POS_MESS(&M_Alarme));
    const uint8_t bits = BufferAlarme.load(std::memory_order_relaxed);
    DemandeAffichAlarme.store(0, std::memory_order_relaxed);
    const int n = NB_ALARMES();
    TriggerFrontPossible = 1;   // alarm conditions read as levels
    const int pas = 2 * H;   // six lines of 2H fit the 14H window of six alarms
    for (int i = 0; i < n; ++i) {
        const int y = r.Y + H + i * pas;
        int x = r.X + H;
        tPNG* icone = ICONE_SORTIE_ALARME(i, bits);
        INIT_PNG(icone);
        CoulFond = r.Couleur;
        AFFICH_ICONE(CoulFond, icone, x, y);
        x += (icone->L > 0 ? icone->L : H) + H / 2;

        CoulCar = COULEUR_TEXTE_FENETRE_RADIO();
        CoulFond = r.Couleur;
        TexteSansFond = 1;
        char lettre[16];
        std::snprintf(lettre, sizeof lettre, " %c : ", 'A' + i);
        Texte(x, y + H / 4, lettre);
        x += LongMessX(lettre);

        if (VALID_IHM_ALARM_ANNOT(i) != 0 && (Config.Alarme.Option[i] & 1) != 0) {
            INIT_PNG(&PNG_emblem_important);
            AFFICH_ICONE(CoulFond, &PNG_emblem_important, x, y);
            x += (PNG_emblem_important.L > 0 ? PNG_emblem_important.L : H) + H / 2;
        }
        CurseurX = static_cast<short>(x);
        CurseurY = static_cast<short>(y + H / 4);
        switch (Config.Alarme.TypeAlarme[i]) {
            case cAlarmeDeclencheur: AFF_RECAP_TRIGGER(&Config.Alarme.TrigAlarme[i]); break;
            case cAlarmeSans: ECR_TEXTE(POS_MESS(&M_AlarmeSans)); break;
            case cAlarmeAcquisition: ECR_TEXTE(POS_MESS(&M_AlarmeDeclAcquisition)); break;
            default: break;
        }
        TexteSansFond = 0;
        const tRectangle ligne{static_cast<short>(r.X + H / 2), static_cast<short>(y - H / 4),
                               static_cast<short>(r.L - H), static_cast<short>(pas), 0, 0, 0};
        AJOUT_BUTTON_INVISIBLE(ligne, static_cast<char>(i), PREMIER_APPEL_ALARME);
    }
}

void FENETRE_ALARME_SEULE() {
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    ContexteIHM.TypeIHM = cIHMMenu;
    ContexteIHM.ValiditeControleFenetre = cControleActive;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    Blocage_Fenetre_Cyclique = 0;
    FENETRE_ALARME();
    // The name tab stands across the top edge.
    tRectangle r = RectFenetreAlarme;
    r.Y = static_cast<short>(r.Y - HauteurCarac);
    r.H = static_cast<short>(r.H + HauteurCarac + 1);
    r.L = static_cast<short>(r.L + 1);
    COPY_ZONE_GRAPHIQUE(r, cCairo_ZONE_FORME, 0);
}

// ---- Opening and closing the form ----

void PREMIER_APPEL_ALARME() {
    const int i = ControleAppuyer != nullptr ? ControleAppuyer->ValeurMax : 0;
    APPEL_ALARME(i);
}

void APPEL_ALARME(int i) {
    if (i < 0 || i >= NB_ALARMES()) return;
    if (TEST_ACQUIS()) return;
    AlarmeCourante = i;
    Blocage_Fenetre_Cyclique = 1;
    TriggerCourant = &Config.Alarme.TrigAlarme[i];
    PremierEnt_Tab_Anal = 0;
    AFFICH_APPEL_ALARME();
}

void FIN_FORM_ALARME() {
    ValiditeFenetreGlobal = 0;
    Blocage_Fenetre_Cyclique = 0;
    SAUVE_GLOBAL();
    T_MENU_NEW();
}

// ---- The form ----

void AFFICH_APPEL_ALARME() {
    const int H = HauteurCarac;
    const int i = Courante();
    ContexteIHM.TypeIHM = cIHMMenu;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    const int x0 = MaxEcranX / 4 - 5;
    const int x1 = 3 * MaxEcranX / 4 + 5;
    FenetreGlobal = tRectangle{static_cast<short>(x0), FinStatusY, static_cast<short>(x1 - x0),
                               static_cast<short>(MaxEcranY - FinStatusY), static_cast<short>(H / 3),
                               COULEUR_FOND_FENETRE_RADIO(), COULEUR_TEXTE_FENETRE_RADIO()};
    FENETRE_AVEC_BANDEAU(FenetreGlobal, 1, COULEUR_HAUT_FENETRE_AVEC_BANDEAU(), FOND_FENETRE_BANDEAU());
    const tRectangle& f = FenetreGlobal;

    char titre[48];
    std::snprintf(titre, sizeof titre, "%s%c", POS_MESS(&M_Alarme), 'A' + i);
    CoulCar = COULEUR_TEXTE_FENETRE_RADIO();
    TexteSansFond = 1;
    Texte(f.X + H, f.Y + H / 4, titre);
    TexteSansFond = 0;

    const int lb = 5 * H;
    const int hb = 3 * H / 2;
    AJOUT_BUTTON(f.X + f.L - 20 - lb, f.Y + f.H - 20 - hb, lb, hb, POS_MESS(&M_Retour), FIN_FORM_ALARME);

    const int lBoite = (f.L - 3 * H) / 2;
    const int yBoite = f.Y + 3 * H;
    const tRectangle gauche{static_cast<short>(f.X + H), static_cast<short>(yBoite), static_cast<short>(lBoite),
                            static_cast<short>(6 * H), static_cast<short>(H / 3), FOND_FENETRE_BANDEAU(),
                            COULEUR_TEXTE_FENETRE_RADIO()};
    tRectangle droite = gauche;
    droite.X = static_cast<short>(gauche.X + lBoite + H);
    RADIO_ALARME(gauche);
    OPTION_ALARME(droite);

    if (Config.Alarme.TypeAlarme[i] == cAlarmeDeclencheur) {
        const int y = yBoite + 7 * H;
        RectDeclencheur = tRectangle{static_cast<short>(f.X + H), static_cast<short>(y),
                                     static_cast<short>(f.L - 2 * H),
                                     static_cast<short>(f.Y + f.H - 20 - hb - H - y), static_cast<short>(H / 3),
                                     FOND_FENETRE_BANDEAU(), COULEUR_TEXTE_FENETRE_RADIO()};
        TriggerCourant = &Config.Alarme.TrigAlarme[i];
        TrigCourant = nullptr;
        TriggerFrontPossible = 1;   // alarms test levels only
        TypePageTrigger = 2;
        Return_Declench = AFFICH_APPEL_ALARME;
        AFF_FENETRE_DECLENCHEUR();
    }

    CHANGE_CAIRO(cCairo_ZONE_FORME);
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    ValiditeFenetreGlobal = 1;
    AFFICHER_FENETRE_BANDEAU();
}

void RADIO_ALARME(const tRectangle& rect) {
    const int H = HauteurCarac;
    const int i = Courante();
    AFF_RECTANGLE(rect, rect.Rondeur);
    for (int k = 0; k < 3; ++k)
        AJOUT_RADIOBOX(rect.X + H, rect.Y + H / 2 + k * (3 * H / 2), &Config.Alarme.TypeAlarme[i],
                       static_cast<char>(k), nullptr, POS_MESS(NomType(k)), MODIF_ALARME);
}

void OPTION_ALARME(const tRectangle& rect) {
    const int H = HauteurCarac;
    const int i = Courante();
    AFF_RECTANGLE(rect, rect.Rondeur);
    RectTexteAnnotAlarme = tRectangle{};
    TexteAnnotAlarmeAffiche[0] = '\0';
    if (VALID_IHM_ALARM_ANNOT(i) == 0) return;

    int x = rect.X + H;
    int y = rect.Y + H / 2;
    INIT_PNG(&PNG_emblem_important);
    CoulFond = rect.Couleur;
    AFFICH_ICONE(CoulFond, &PNG_emblem_important, x, y);
    x += (PNG_emblem_important.L > 0 ? PNG_emblem_important.L : H) + H / 2;

    char libelle[96];
    std::snprintf(libelle, sizeof libelle, "%s%s", POS_MESS(&M_LancerAnnotation),
                  Config.ModeFichier == 1 ? "" : POS_MESS(&M_AnnotSurFichier));
    AJOUT_CHECKBOX(x, y, &Config.Alarme.Option[i], 1, CHECK_ANNOT_ALARME, libelle, CHANGE_ALARME_ANNOTATION);
    y += 3 * H / 2;
    if (i < 3)
        AJOUT_CHECKBOX(x, y, &Config.sendmailtoalarme[i], 1, nullptr, POS_MESS(&M_EnvoyerMail), CHANGE_ALARME_MAIL);
    y += 3 * H / 2;

    // The text of the alarm's annotation slot, cut to the room left beside the keyboard key.
    if ((Config.Alarme.Option[i] & 1) == 0 || i >= cNbSlotAnnot) return;
    INIT_PNG(&XIconeclavier);
    const int lk = 2 * H;
    AJOUT_BUTTON_ICONE(x, y, lk, lk, "", "", &XIconeclavier, MOD_TEXTE_ANNOTATION);
    const int xt = x + lk + H / 2;
    const int place = rect.X + rect.L - H / 2 - xt;
    char texte[sizeof Config.Tab_Annot[0].MessageAnnot + 1];
    std::memcpy(texte, Config.Tab_Annot[i].MessageAnnot, sizeof Config.Tab_Annot[i].MessageAnnot);
    texte[sizeof texte - 1] = '\0';
    size_t n = std::strlen(texte);
    while (n > 0 && LongMessX(texte) > place) texte[--n] = '\0';
    Strncpy(TexteAnnotAlarmeAffiche, texte, sizeof TexteAnnotAlarmeAffiche);
    RectTexteAnnotAlarme = tRectangle{static_cast<short>(xt), static_cast<short>(y), static_cast<short>(place),
                                      static_cast<short>(lk), 0, 0, 0};
    CoulCar = COULEUR_TEXTE_FENETRE_RADIO();
    TexteSansFond = 1;
    Texte(xt, y + H / 2, texte);
    TexteSansFond = 0;
}

// ---- Callbacks ----

void MODIF_ALARME() {
    if (ControleAppuyer != nullptr && ControleAppuyer->ValeurMax >= cAlarmeSans &&
        ControleAppuyer->ValeurMax <= cAlarmeAcquisition)
        Config.Alarme.TypeAlarme[Courante()] = static_cast<char>(ControleAppuyer->ValeurMax);
    AFFICH_APPEL_ALARME();
}

void CHANGE_ALARME_MAIL() {
    const int i = Courante();
    if (i < 3) Config.sendmailtoalarme[i] = Config.sendmailtoalarme[i] == 1 ? 0 : 1;
    AFFICH_APPEL_ALARME();
}

void CHANGE_ALARME_ANNOTATION() {
    char& o = Config.Alarme.Option[Courante()];
    o = static_cast<char>(o ^ 1);
    AFFICH_APPEL_ALARME();
}

char CHECK_ANNOT_ALARME(tControle*) { return (Config.Alarme.Option[Courante()] & 1) != 0 ? 1 : 0; }

void MOD_TEXTE_ANNOTATION() {
    const int i = Courante();
    if (i >= cNbSlotAnnot) return;
    const tTypeAnnot_IHM& a = Config.Tab_Annot[i];
    EDITEUR_CHAMP(a.MessageAnnot, sizeof a.MessageAnnot, cLongAnnot, VALIDER_TEXTE_ANNOT_ALARME, RETOUR_TEXTE_ANNOT_ALARME);
}

void VALIDER_TEXTE_ANNOT_ALARME() {
    const int i = Courante();
    BufferNom[cLongAnnot - 1] = '\0';
    ELIM_BLANC_TOTAL(BufferNom);
    if (i < cNbSlotAnnot) {
        tTypeAnnot_IHM& a = Config.Tab_Annot[i];
        std::memset(a.MessageAnnot, 0, sizeof a.MessageAnnot);
        std::snprintf(a.MessageAnnot, sizeof a.MessageAnnot, "%.*s", static_cast<int>(sizeof a.MessageAnnot - 1),
                      BufferNom);
    }
    RETOUR_TEXTE_ANNOT_ALARME();
}

void RETOUR_TEXTE_ANNOT_ALARME() {
    EFFACER_CLAVIER();
    AFFICH_APPEL_ALARME();
}

void RIEN_FAIRE() { (void)LEC_VERS(); }
