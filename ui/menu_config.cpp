// Configuration page: the banded panel right of the screen's left quarter with its left box of
// rows (language, screen-off delay, date and time, version, options), the set-up file box, the
// network box and the alarm status box, and its periodic refresh, which redraws the date text
// and the alarm box when the alarm step of the 5 ms tick asks for it (the outputs changed).
// Main thread; DemandeAffichAlarme is set by the fast thread.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "acquisition/alarmes.h"
#include "acquisition/mapping.h"
#include "core/date_heure.h"
#include "ui/page_version.h"
#include "core/varconfbase.h"
#include "core/varconf.h"
#include "display/graphe_page.h"
#include "display/ligne_status.h"
#include "platform/calllog.h"
#include "remote/services.h"
#include "ui/clavier.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetre_options.h"
#include "ui/icones.h"
#include "ui/libelle.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "storage/services.h"
#include "ui/form_alarme.h"
#include "ui/menu_config.h"
#include "ui/menu_base.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

namespace {

bool EcranPresent() { return ImageCairo[cCairo_ZONE_GRAPHIQUE] != nullptr; }

// The alarm box has a name tab across its top edge: the presented area includes it.
void PresenterAlarmes() {
    tRectangle r = RectFenetreAlarme;
    r.Y = static_cast<short>(r.Y - HauteurCarac);
    r.H = static_cast<short>(r.H + HauteurCarac + 1);
    r.L = static_cast<short>(r.L + 1);
    COPY_ZONE_GRAPHIQUE(r, cCairo_ZONE_FORME, cCairo_0);
}

bool AlarmesVisibles() { return Config.Valid_Epa_1000 == 0; }

// The date button shows the time text; when it changed the page is drawn again.
void RafraichirDate() {
    static char dernier[sizeof timebuf] = {};
    RECUP_TEXTE_DATE_TEMPS_REEL();
    if (std::strncmp(dernier, timebuf, sizeof dernier) == 0) return;
    std::memcpy(dernier, timebuf, sizeof dernier);
    if (EcranPresent()) T_MENU_NEW_1();
}

constexpr uint32_t cNoir = 0x000000;
constexpr uint32_t cRouge = 0xFF0000;

void Texte(int x, int y, const char* texte, uint32_t couleur = cNoir) { LIBELLE(x, y, texte, couleur); }

// A label at x and a "Modif." button ending at the right edge.
void LigneModif(int x, int y, int droite, const char* label, void (*action)()) {
    const int H = HauteurCarac;
    Texte(x, y + H / 4, label);
    AJOUT_BUTTON(droite - 5 * H, y, 5 * H, 3 * H / 2, POS_MESS(&M_ModifCourt), action);
}

}  // namespace

tRectangle RectInterne;

void LIGNE_LANGUE(int x, int y, int droite) {
    const int H = HauteurCarac;
    Texte(x, y + H / 4, POS_MESS(&M_Langue));
    const char* nom = NOM_LANGUE(ConfBase.Langue);
    const int l = LongMessX(nom) + 2 * H;
    AJOUT_BUTTON(droite - l, y, l, 3 * H / 2, nom, CHANGE_LANGUE);
}

void LIGNE_LUMIERE(int x, int y, int droite) {
    const int H = HauteurCarac;
    Texte(x, y + H / 2, POS_MESS(&M_Lumiere));
    char texte[24];
    if (ConfBase.ValidLumiere == 0)
        std::snprintf(texte, sizeof texte, "%s", POS_MESS(&M_LumiereSans));
    else
        std::snprintf(texte, sizeof texte, "%d min", ConfBase.TempsLumiere);
    const int l = LongMessX(POS_MESS(&M_LumiereSans)) + 2 * H;
    AJOUT_CHOIX_INTEGER_INCDEC(droite - l - 4 * H, y, l, 2 * H, texte, MODIF_LUMIERE);
}

void LIGNE_DATE(int x, int y, int droite) {
    const int H = HauteurCarac;
    Texte(x, y + H / 2, POS_MESS(&M_ModDate));
    INIT_PNG(&XIconeHorloge32);
    AJOUT_BUTTON_ICONE(droite - 250, y, 250, 2 * H, timebuf, datebuf, &XIconeHorloge32, PREMIER_APPEL_DATE);
}

void LIGNE_RELEASE(int x, int y, int droite) {
    const int H = HauteurCarac;
    Texte(x, y + H / 4, POS_MESS(&M_Modification));
    Texte(x + LongMessX(POS_MESS(&M_Modification)), y + H / 4, POS_MESS(&M_VersionOption),
          VersionXilinx < VersionXilinxOK ? cRouge : cNoir);
    AJOUT_BUTTON(droite - 5 * H, y, 5 * H, 3 * H / 2, POS_MESS(&M_ModifCourt), T_RELEASE_OPTION);
    if (RECUP_ERREUR() != 0) CONTROLE_COURANT()->CouleurTexte = cRouge;
}

void LIGNE_OPTION_SUPPLEMENTAIRE(int x, int y, int droite) {
    LigneModif(x, y, droite, POS_MESS(&M_FentreOption), APPEL_FENETRE_OPTION);
}

void LIGNE_GRAPHIQUE_SUPPLEMENTAIRE(int x, int y, int droite) {
    LigneModif(x, y, droite, POS_MESS(&M_OptionsGraphiques), APPEL_FENETRE_GRAPHIQUE_OPTION);
}

void FENETRE_FICHIER() {
    const int H = HauteurCarac;
    const tRectangle& g = RectInterne;
    const tRectangle& p = FenetreGlobal;
    const int x = g.X + g.L + H;
    tRectangle r{static_cast<short>(x), g.Y, static_cast<short>(p.X + p.L - H - x), static_cast<short>(8 * H),
                 static_cast<short>(H / 3), FOND_FENETRE_BANDEAU(), COULEUR_TEXTE_FENETRE_RADIO()};
    FENETRE_AVEC_NOM(r, r.Rondeur, POS_MESS(&M_Configuration));
    const char* textes[] = {POS_MESS(&M_Reset), POS_MESS(&M_Sauver), POS_MESS(&M_Recuperer)};
    int l = 0;
    for (const char* t : textes) l = std::max(l, LongMessX(t));
    l += 2 * H + 40;
    if (2 * l + 3 * H > r.L) l = (r.L - 3 * H) / 2;
    const int xb = r.X + H;
    const int yb = r.Y + H;
    INIT_PNG(&XIconeReset32);
    INIT_PNG(&XIconeSauve32);
    INIT_PNG(&XIconeRecupere32);
    AJOUT_BUTTON_ICONE(xb, yb, l, 2 * H, textes[0], "", &XIconeReset32, CHOIX_INIT_CONFIG);
    AJOUT_BUTTON_ICONE(xb, yb + 3 * H, l, 2 * H, textes[1], "", &XIconeSauve32, CHOIX_SAUVE_CONFIG);
    AJOUT_BUTTON_ICONE(xb + l + H, yb, l, 2 * H, textes[2], "", &XIconeRecupere32, CHOIX_RECUP_CONFIG);
}

char PageConfigOuverte = 0;

tRectangle RECT_PAGE_CONFIG() {
    const short x = static_cast<short>(MaxEcranX / 4 - 5);
    return {x, FinStatusY, static_cast<short>(MaxEcranX - x), static_cast<short>(MaxEcranY - FinStatusY),
            static_cast<short>(HauteurCarac / 3), COULEUR_FOND_FENETRE_AVEC_BANDEAU(),
            COULEUR_HAUT_FENETRE_AVEC_BANDEAU()};
}

void T_MENU_NEW() {
    VKR_PROBE("T_MENU_NEW");
    ContexteIHM.TypeIHM = cIHMMenu;
    EFFACER_CLAVIER();
    if (EcranPresent()) {
        INIT_RECTANGLE_MENU_BASE();
        AFFICHE_MENU_BASE();
    }
    T_MENU_NEW_1();
}

void T_MENU_NEW_1() {
    ContexteIHM.TypeIHM = cIHMMenu;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    Blocage_Fenetre_Cyclique = 0;
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    // INIT_CONTROLE_IHM keeps the periodic display off a window; this page is refreshed.
    Blocage_Fenetre_Cyclique = 0;
    if (!EcranPresent()) return;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    FenetreGlobal = RECT_PAGE_CONFIG();
    FENETRE_AVEC_BANDEAU(FenetreGlobal, 1, COULEUR_HAUT_FENETRE_AVEC_BANDEAU(), COULEUR_FOND_FENETRE_AVEC_BANDEAU());
    CALCUL_CONTROLE_MENU();
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    TexteSansFond = sav;
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    COPY_ZONE_GRAPHIQUE(FenetreGlobal, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
    PageConfigOuverte = 1;
}

void CALCUL_CONTROLE_MENU() {
    const int H = HauteurCarac;
    const tRectangle& p = FenetreGlobal;
    RectInterne = tRectangle{static_cast<short>(p.X + H), static_cast<short>(p.Y + 3 * H),
                             static_cast<short>((p.L - 3 * H) / 2 + 5), static_cast<short>(17 * H),
                             static_cast<short>(H / 3), FOND_FENETRE_BANDEAU(), COULEUR_TEXTE_FENETRE_RADIO()};
    AFF_RECTANGLE(RectInterne, RectInterne.Rondeur);
    CoulFond = RectInterne.Couleur;
    const int x = RectInterne.X + H;
    const int droite = RectInterne.X + RectInterne.L - H;
    int y = RectInterne.Y + H;
    LIGNE_LANGUE(x, y, droite);
    y += 2 * H;
    LIGNE_LUMIERE(x, y, droite);
    y += 3 * H;
    LIGNE_DATE(x, y, droite);
    y += 3 * H;
    LIGNE_RELEASE(x, y, droite);
    y += 4 * H;
    LIGNE_OPTION_SUPPLEMENTAIRE(x, y, droite);
    y += 2 * H;
    LIGNE_GRAPHIQUE_SUPPLEMENTAIRE(x, y, droite);
    FENETRE_FICHIER();
    // The network box, drawn by the network settings in RectInterne: below the set-up box, as
    // wide, clear of the alarm box at panel y + 22H. The left box is the page's RectInterne again
    // afterwards.
    const tRectangle gauche = RectInterne;
    const int xr = gauche.X + gauche.L + H;
    RectInterne = tRectangle{static_cast<short>(xr), static_cast<short>(gauche.Y + 9 * H),
                             static_cast<short>(p.X + p.L - H - xr), static_cast<short>(7 * H), gauche.Rondeur,
                             gauche.Couleur, gauche.CouleurLigne};
    FENETRE_RESEAU();
    RectInterne = gauche;
    // The alarm box, lines opening the form.
    if (AlarmesVisibles()) FENETRE_ALARME();
}

void AFFICH_CYCLIQUE_CONFIG() {
    VKR_PROBE("AFFICH_CYCLIQUE_CONFIG");
    if (ContexteIHM.TypeIHM != cIHMMenu) PageConfigOuverte = 0;
    if (PageConfigOuverte == 0 || Blocage_Fenetre_Cyclique != 0) return;
    if (ModeRemote.load(std::memory_order_relaxed) == 1) return;
    RafraichirDate();
    if (DemandeAffichAlarme.load(std::memory_order_relaxed) == 0 || !AlarmesVisibles()) return;
    if (!EcranPresent()) {
        DemandeAffichAlarme.store(0, std::memory_order_relaxed);
        return;
    }
    // The alarm box alone is drawn again over itself. Its lines keep the controls the page added
    // (same places): the new ones go to a scratch table.
    static tTabControle1 lignes;
    INIT_CONTROLE_IHM_BASE(&lignes);
    tTabControle1* const table = Ptr_TAB_CONTROLE;
    Ptr_TAB_CONTROLE = &lignes;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    FENETRE_ALARME();
    Ptr_TAB_CONTROLE = table;
    PresenterAlarmes();
    CHANGE_CAIRO(cCairo_0);
}
