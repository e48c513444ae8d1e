// Pop-up windows drawn in the form zone (3) and put on the window as a banded window: the
// layout, the warning icon, the buttons in TAB_CONTROLE and the text lines. Main loop thread.
#include "ui/fenetres.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/calllog.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/verif_texte.h"
#include "ui/zones.h"

void (*Fonc_Return)() = nullptr;
void (*Fonc_Annule)() = nullptr;

namespace {

std::string DernierMessage;

// The last window with buttons: how many controls it put in TAB_CONTROLE and its right-hand
// button, which tell whether it is still open.
struct tBoutonsFenetre {
  uint16_t N = 0;
  void (*Dernier)() = nullptr;
} BoutonsFenetre;

// The Return and Cancel functions of the last window with buttons.
void (*RetourFenetre)() = nullptr;
void (*AnnuleFenetre)() = nullptr;

bool FenetreOuverte() {
  const tBoutonsFenetre& b = BoutonsFenetre;
  return b.N > 0 && ContexteIHM.Contexte_Touche == cFenetreUnique && Ptr_TAB_CONTROLE == &TAB_CONTROLE &&
         TAB_CONTROLE.CompteurControle == b.N && TAB_CONTROLE.Controle[b.N - 1].Appuie == b.Dernier;
}

constexpr int cTailleCopieTexte = 2000;

// Lines of the window, already in the current language.
struct tLignes {
  const char* Texte[cTailleCopieTexte];
  int N;
};

// Draws the window for lines (n of them, w the widest) and its buttons; lines are left-aligned
// (centred = false) or centred on the text column.
void Fenetre(tTypeDeFenetre_t kind, const tLignes& lignes, int w, bool centre, bool texte,
             tPNG* icone = &XIconeattention) {
  const int H = HauteurCarac;
  const tGeometrieFenetre g = GEOMETRIE_FENETRE(lignes.N, w);
  CHANGE_CAIRO(cCairo_ZONE_FORME);
  CHANGE_POLICE(cPoliceNormale);
  FenetreGlobal = {static_cast<short>(g.X), static_cast<short>(g.Y), static_cast<short>(g.L),
                   static_cast<short>(g.H), static_cast<short>(H / 3),
                   COULEUR_FOND_FENETRE_RADIO(), COULEUR_TEXTE_FENETRE_RADIO()};
  FENETRE_AVEC_BANDEAU(FenetreGlobal, 1, COULEUR_HAUT_FENETRE_AVEC_BANDEAU(),
                       FOND_FENETRE_BANDEAU());
  CoulFond = cCoulFondMessageOFF;
  CHARGER_ICONE(icone);
  AFFICH_ICONE(CoulFond, icone, g.X + H, g.Y + H);

  if (kind != cFenetreRien) {
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    SavContexteIHM = ContexteIHM;
    ContexteIHM.ValiditeClavier = 0;
    ContexteIHM.ControleDerouleVER = 0;
    ContexteIHM.ControleDerouleHOR = 0;
    ContexteIHM.Contexte_Touche = cFenetreUnique;
    ContexteIHM.ValiditeControleFenetre = cControleActive;
    if (texte) ValiditeFenetreGlobal = 1;
    auto bouton = [&](int x, const tMessage* label, void (*f)()) {
      AJOUT_BUTTON(x, g.BoutonY, g.BoutonL, g.BoutonH, POS_MESS(label), f);
    };
    switch (kind) {
      case cFenetreAnnul_valide:
        if (Fonc_Annule) bouton(g.Bouton1X, &M_Annuler, Fonc_Annule);
        bouton(g.Bouton2X, &M_Valider, Fonc_Return);
        break;
      case cFenetreRetour:
        bouton(g.Bouton2X, &M_Retour, Fonc_Return);
        break;
      case cFenetreAnnul:
        bouton(g.Bouton2X, texte ? &M_Annuler : &M_Retour, Fonc_Return);
        break;
      default:
        break;
    }
    RetourFenetre = Fonc_Return;
    AnnuleFenetre = Fonc_Annule;
    BoutonsFenetre.N = TAB_CONTROLE.CompteurControle;
    BoutonsFenetre.Dernier = BoutonsFenetre.N > 0 ? TAB_CONTROLE.Controle[BoutonsFenetre.N - 1].Appuie : nullptr;
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
  }

  CoulCar = cCoulTextMessage;
  TexteSansFond = 1;
  const int xTexte = g.X + icone->L + 2 * H;
  for (int i = 0; i < lignes.N; ++i) {
    const char* l = lignes.Texte[i];
    VERIF_TEXTE(l, MaxEcranX - 7 * H - XIconeattention.L);  // the window stays on the screen
    CurseurX = static_cast<short>(centre ? xTexte + w / 2 - LongMessX(l) / 2 : xTexte);
    CurseurY = static_cast<short>(g.Y + H + i * H);
    ECR_TEXTE(l);
  }
  TexteSansFond = 0;
  AFFICHER_FENETRE_BANDEAU();   // leaves zone 0 current
}

}  // namespace

tGeometrieFenetre GEOMETRIE_FENETRE(int n, int w) {
  const int H = HauteurCarac;
  tGeometrieFenetre g;
  g.H = H * (n + 5);
  g.L = std::max(2 * H + 200, w) + 5 * H;
  g.X = MaxEcranX / 2 - g.L / 2;
  g.Y = MaxEcranY / 2 - g.H / 2;
  g.BoutonL = 100;
  g.BoutonH = 3 * H / 2;
  g.BoutonY = g.Y + g.H - H - g.BoutonH;
  g.Bouton1X = g.X + g.L - (2 * H + 200);
  g.Bouton2X = g.Bouton1X + H + 100;
  return g;
}

void FENETRE_CENTRE(tTypeDeFenetre_t kind) {
  VKR_PROBE("FENETRE_CENTRE");   // noted for the checks of the pages that open one
  CHANGE_POLICE(cPoliceNormale);
  CALCUL_TABMESSAGE();
  if (!TabMessage) return;
  static tLignes lignes;
  const int n = TabMessage->NombreDeLigne > 0 ? TabMessage->NombreDeLigne : 0;
  lignes.N = std::min(n, cTailleCopieTexte);
  int w = 0;
  DernierMessage.clear();
  for (int i = 0; i < lignes.N; ++i) {
    lignes.Texte[i] = POS_MESS_C(TabMessage->Message, i);
    w = std::max(w, LongMessX(lignes.Texte[i]));
    if (i > 0) DernierMessage += '\n';
    DernierMessage += lignes.Texte[i] ? lignes.Texte[i] : "";
  }
  const tGeometrieFenetre g = GEOMETRIE_FENETRE(lignes.N, w);
  RectAide = {static_cast<short>(g.X), static_cast<short>(g.Y), static_cast<short>(g.L),
              static_cast<short>(HauteurCarac * (lignes.N + 2)), 0, 0, 0};
  Fenetre(kind, lignes, w, false, false);
}

namespace {

// The lines of text, split at line feeds, in a centred window with the icon.
void FenetreTexte(tTypeDeFenetre_t kind, const char* text, tPNG* icone) {
  DernierMessage = text ? text : "";
  CHANGE_POLICE(cPoliceNormale);
  TransparenceFormeInterne = 1.0f;
  // The caller's text may be a literal or shared: split a bounded copy.
  static char copie[cTailleCopieTexte];
  Strncpy(copie, text, sizeof copie);
  static tLignes lignes;
  lignes.N = 0;
  char* debut = copie;
  for (;;) {
    lignes.Texte[lignes.N++] = debut;
    char* fin = strchr(debut, '\n');
    if (!fin || lignes.N >= cTailleCopieTexte) break;
    *fin = 0;
    debut = fin + 1;
  }
  int w = 0;
  for (int i = 0; i < lignes.N; ++i) w = std::max(w, LongMessX(lignes.Texte[i]));
  Fenetre(kind, lignes, w, true, true, icone);
}

}  // namespace

void FENETRE_MESSAGE_RETOUR(tTypeDeFenetre_t kind, const char* text) {
  VKR_PROBE("FENETRE_MESSAGE_RETOUR");
  FenetreTexte(kind, text, &XIconeattention);
}

void FENETRE_ATTENTE(const char* text) {
  FenetreTexte(cFenetreRien, text, &XIconeSablier);
}

void AFF_MESSAGE_RETOUR(void (*function)()) {
  Fonc_Annule = nullptr;
  Fonc_Return = function;
  FENETRE_CENTRE(cFenetreRetour);
}

void FERMER_FENETRE_TEXTE() {
  if (!ValiditeFenetreGlobal) return;
  const tRectangle r = {static_cast<short>(FenetreGlobal.X - 2), static_cast<short>(FenetreGlobal.Y - 2),
                        static_cast<short>(FenetreGlobal.L + 4), static_cast<short>(FenetreGlobal.H + 4), 0, 0, 0};
  PEINDRE_ZONE_ECRAN(r, cCairo_ZONE_FORME, 0);
  ValiditeFenetreGlobal = 0;
}

void OUBLIER_FENETRE_FERMEE() {
  if (FenetreOuverte()) return;
  if (RetourFenetre != nullptr && Fonc_Return == RetourFenetre) Fonc_Return = nullptr;
  if (AnnuleFenetre != nullptr && Fonc_Annule == AnnuleFenetre) Fonc_Annule = nullptr;
  RetourFenetre = AnnuleFenetre = nullptr;
}

const char* DERNIER_MESSAGE_RETOUR() { return DernierMessage.c_str(); }
void EFFACER_MESSAGES_RETOUR() { DernierMessage.clear(); }
void NOTER_MESSAGE_RETOUR(const char* text) { DernierMessage = text ? text : ""; }
