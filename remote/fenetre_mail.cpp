// The e-mail settings window: one row per setting, each value in a button that opens the text
// editor, the password and subject switches, the security mode, and the test mail. Every
// control ends by drawing the window again whole. Main thread.
#include <cstdio>
#include <cstring>

#include "remote/fenetre_reseau_commun.h"
#include "remote/reseau.h"
#include "ui/souris.h"
#include "ui/contexte_ihm.h"
#include "remote/services.h"
#include "remote/var_itf.h"
#include "ui/clavier.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetre_options.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/menu_config.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

const tMessage* ResultatMailTest = nullptr;

namespace {

constexpr uint32_t cGrise = 0xA0A0A0u;

// The edited text into a setting: `tous` removes every blank, else only the blanks around it
// (a subject or mail text keeps its inner blanks: "Alarm on line 3" is not "Alarmonline3").
void Stocker(char* cible, size_t taille, bool tous) {
    char texte[256];
    if (tous) {
        TEXTE_SANS_BLANC(texte, sizeof texte);
    } else {
        BufferNom[LongBufferNom > 0 && LongBufferNom < 256 ? LongBufferNom : 255] = '\0';
        const char* d = BufferNom;
        while (*d == ' ') ++d;
        size_t n = std::strlen(d);
        while (n > 0 && d[n - 1] == ' ') --n;
        std::snprintf(texte, sizeof texte, "%.*s", static_cast<int>(n), d);
    }
    const size_t n = strnlen(texte, taille - 1);
    std::memcpy(cible, texte, n);
    cible[n] = '\0';
}

void Annuler() {
    EFFACER_CLAVIER();
    T_FENETRE_CONFMAIL();
}

void OkFrom() { Stocker(FROMADDRMAIL, sizeof FROMADDRMAIL, true); ECRCONFMAIL(); Annuler(); }
void OkPassword() { Stocker(MOTPASSEADDRMAILENVOI, sizeof MOTPASSEADDRMAILENVOI, true); Annuler(); }
void OkServeur() { Stocker(ADRRSERVEURENVOI, sizeof ADRRSERVEURENVOI, true); ECRCONFMAIL(); Annuler(); }
void OkPort() { Stocker(PORTSERVEURENVOI, sizeof PORTSERVEURENVOI, true); ECRCONFMAIL(); Annuler(); }
// Every blank removed first, so "a@x.fr; b@y.fr" keeps both recipients.
void OkTo() { Stocker(TOADRRMAIL, sizeof TOADRRMAIL, true); ECRCONFMAIL(); Annuler(); }
void OkObjet() { Stocker(OBJETPERSO, sizeof OBJETPERSO, false); ECRCONFMAIL(); Annuler(); }
void OkContenu() { Stocker(CONTENUMAIL, sizeof CONTENUMAIL, false); ECRCONFMAIL(); Annuler(); }

void EditFrom() { EDITEUR_TEXTE(FROMADDRMAIL, 80, OkFrom, Annuler); }
void EditPassword() {
    ECRCONFMAIL();
    EDITEUR_TEXTE("", 80, OkPassword, Annuler);
}
void EditServeur() { EDITEUR_TEXTE(ADRRSERVEURENVOI, 80, OkServeur, Annuler); }
void EditPort() { EDITEUR_TEXTE(PORTSERVEURENVOI, 10, OkPort, Annuler); }
void EditTo() { EDITEUR_TEXTE(TOADRRMAIL, 190, OkTo, Annuler); }
void EditObjet() { EDITEUR_TEXTE(OBJETPERSO, 100, OkObjet, Annuler); }
void EditContenu() { EDITEUR_TEXTE(CONTENUMAIL, 100, OkContenu, Annuler); }

void BasculeMotPasse() {
    ACTIVERMOTPASSEMAIL = ACTIVERMOTPASSEMAIL == 1 ? 0 : 1;
    ECRCONFMAIL();
    T_FENETRE_CONFMAIL();
}
void BasculeObjet() {
    ACTIVEROBJETPERSO = ACTIVEROBJETPERSO == 1 ? 0 : 1;
    ECRCONFMAIL();
    T_FENETRE_CONFMAIL();
}
void ChoixAuth() {
    if (ControleAppuyer != nullptr) AuthMail = static_cast<char>(ControleAppuyer->ValeurMax);
    T_FENETRE_CONFMAIL();
}

// The label of a row ("Libellé :" with a no-break space before the colon) and its value button.
void Ligne(const tRectangle& f, int& y, const tMessage* libelle, const char* valeur, void (*appel)(), bool grise) {
    const int H = HauteurCarac;
    char texte[128];
    std::snprintf(texte, sizeof texte, "%s", POS_MESS(libelle));
    const size_t n = std::strlen(texte);
    if (n >= 2 && texte[n - 1] == ':' && texte[n - 2] == ' ') texte[n - 2] = '\xA0';
    TEXTE_FENETRE_RESEAU(f.X + H, y, texte);
    y += H + H / 4;
    AJOUT_BUTTON(f.X + H, y, f.L - 2 * H, 3 * H / 2, valeur, appel);
    if (grise) {
        tControle* c = CONTROLE_COURANT();
        c->Rect.Couleur = cGrise;
        c->Validite = 0;
    }
    y += 2 * H;
}

void RetourResultatTest() { T_FENETRE_CONFMAIL(); }

}  // namespace

void T_FENETRE_CONFMAIL() {
    T_MENU_NEW();
    APPEL_FENETRE_OPTION();
    T_FENETRE_CONFMAIL_RECUP();
}

void T_FENETRE_CONFMAIL_RECUP() {
    const int H = HauteurCarac;
    ContexteIHM.TypeIHM = cIHMMenu;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    const int l = 25 * H;
    const int h = 36 * H;
    FenetreGlobal = tRectangle{static_cast<short>((MaxEcranX - l) / 2), static_cast<short>((MaxEcranY - h) / 2),
                               static_cast<short>(l), static_cast<short>(h), static_cast<short>(H / 3),
                               COULEUR_FOND_FENETRE_RADIO(), COULEUR_TEXTE_FENETRE_RADIO()};
    FENETRE_AVEC_BANDEAU(FenetreGlobal, 1, COULEUR_HAUT_FENETRE_AVEC_BANDEAU(), FOND_FENETRE_BANDEAU());
    const tRectangle& f = FenetreGlobal;
    TEXTE_FENETRE_RESEAU(f.X + H, f.Y + H / 4, "E-mail");
    int y = f.Y + 2 * H;
    Ligne(f, y, &M_ADRESSEDENVOI, FROMADDRMAIL, EditFrom, false);
    AJOUT_CHECKBOX(f.X + H, y, &ACTIVERMOTPASSEMAIL, 1, nullptr, POS_MESS(&M_ACTIVATIONMOTPASSEMAIL), BasculeMotPasse);
    y += 2 * H;
    Ligne(f, y, &M_MOTPASSEMAIL, "* * * * * * * * * * * * * *", EditPassword, ACTIVERMOTPASSEMAIL != 1);
    Ligne(f, y, &M_ADRESSESERVERENVOI, ADRRSERVEURENVOI, EditServeur, false);
    TEXTE_FENETRE_RESEAU(f.X + H, y, POS_MESS(&M_TYPEAUTHSSL));
    y += 3 * H / 2;
    static const struct {
        const char* nom;
        char mode;
    } cModes[4] = {{"SLLNONE", 1}, {"SLLTRY", 2}, {"SLLCONTROL", 3}, {"SSLALL", 0}};
    for (int k = 0; k < 4; ++k)
        AJOUT_CHECKBOX(f.X + H + (k % 2) * (f.L / 2), y + (k / 2) * (3 * H / 2), &AuthMail, cModes[k].mode, nullptr,
                       cModes[k].nom, ChoixAuth);
    y += 3 * H + H / 2;
    Ligne(f, y, &M_PORTSERVERENVOI, PORTSERVEURENVOI, EditPort, false);
    Ligne(f, y, &M_ADRESSEEXPEDITION, TOADRRMAIL, EditTo, false);
    AJOUT_CHECKBOX(f.X + H, y, &ACTIVEROBJETPERSO, 1, nullptr, POS_MESS(&M_ACTIVATIONOBJETPERSO), BasculeObjet);
    y += 2 * H;
    Ligne(f, y, &M_OBJET, OBJETPERSO, EditObjet, ACTIVEROBJETPERSO != 1);
    Ligne(f, y, &M_CONTENUMAIL, CONTENUMAIL, EditContenu, false);
    INIT_PNG(&XIconeretour);
    const int hb = 2 * H;
    AJOUT_BUTTON_ICONE(f.X + H, f.Y + f.H - H - hb, 6 * H, hb, POS_MESS(&M_CANRETOUR), "", &XIconeretour,
                       T_FENETRE_CONMAIL_RETURN);
    AJOUT_BUTTON(f.X + 8 * H, f.Y + f.H - H - hb, f.L - 9 * H, hb, POS_MESS(&M_TESTMAIL), T_BUTTON_ENVOIMAIL);
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    ValiditeFenetreGlobal = 1;
    COPY_ZONE_GRAPHIQUE(FenetreGlobal, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
}

void T_FENETRE_CONMAIL_RETURN() {
    ValiditeFenetreGlobal = 0;
    T_MENU_NEW();
    APPEL_FENETRE_OPTION();
}

void T_BUTTON_ENVOIMAIL() {
    const int r = ENVOI_MAIL(testmail, 0);
    const int H = HauteurCarac;
    int x = PositionSourisX;
    int y = PositionSourisY;
    const int l = 16 * H;
    const int h = 4 * H;
    if (x + l > MaxEcranX) x -= l;
    if (y + h > MaxEcranY) y -= h;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    tRectangle boite{static_cast<short>(x), static_cast<short>(y), static_cast<short>(l), static_cast<short>(h),
                     static_cast<short>(H / 3), COULEUR_FOND_FENETRE_RADIO(), COULEUR_TEXTE_FENETRE_RADIO()};
    AFF_RECTANGLE(boite, boite.Rondeur);
    ResultatMailTest = r == 0 ? &M_MAILENVOYER : &M_MAILNONENVOYER;
    TEXTE_FENETRE_RESEAU(x + H, y + 3 * H / 2, POS_MESS(ResultatMailTest));
    COPY_ZONE_GRAPHIQUE(boite, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
    // A touch in the right three quarters below the status line reopens the settings window.
    const tRectangle zone{static_cast<short>(MaxEcranX / 4), FinStatusY, static_cast<short>(MaxEcranX - MaxEcranX / 4),
                          static_cast<short>(MaxEcranY - FinStatusY), 0, 0, 0};
    AJOUT_BUTTON_INVISIBLE(zone, RetourResultatTest);
}
