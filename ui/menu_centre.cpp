// Centre list of a soft-key page: one or more text rows per menu line with the line's title and
// the summary of each of its keys, recorded in Tab_Ligne_Centre for pointer selection; blank
// and separator lines. Drawn in the vector zone, then the centre area is presented. Main loop
// thread.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/menu_fi.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/string_helpers.h"
#include "ui/texte.h"
#include "ui/zones.h"

namespace {

// Writer state of the list being drawn.
struct tEcrivain {
  int Rang;          // current row
  int Ligne;         // menu line being written
  bool Valide;       // the current row is on the screen
  uint32_t Fond, Txt, Var;
  int Marge;         // right margin of the text
  const char* TitreLigne;  // the line's title, already written at the row's start
};
tEcrivain E;

int XDebut() { return MaxEcranX / 4; }
int XFin() { return cDebToucheMenu - 5; }

bool RangAffichable(int r) {
  return r >= 0 && r < cNbLigneCentre && Y_LIGNE_CENTRE(r) <= MaxEcranY - HauteurCarac;
}

// Row boxes are written raw into the zone: exactly their colour.
void Remplir(int x0, int y0, int x1, int y1, uint32_t colour) {
  if (x1 < x0 || y1 < y0) return;
  PEINDRE_ZONE_ECRAN({static_cast<short>(x0), static_cast<short>(y0),
                      static_cast<short>(x1 - x0 + 1), static_cast<short>(y1 - y0 + 1), 0, 0, 0},
                     Cairo_Courant, colour);
}

void RemplirRang(int r, uint32_t colour) {
  const int y = Y_LIGNE_CENTRE(r);
  Remplir(XDebut(), y, XFin() - 1, y + HauteurCarac - 1, colour);
}

// Starts row r of the current line: box in the line's background, recorded for the pointer.
void OuvrirRang(int r, int indent) {
  E.Rang = r;
  E.Valide = RangAffichable(r);
  if (!E.Valide) return;
  RemplirRang(r, E.Fond);
  Tab_Ligne_Centre[r] = static_cast<unsigned char>(E.Ligne + 1);
  CurseurX = static_cast<short>(XDebut() + 2 + indent);
  CurseurY = static_cast<short>(Y_LIGNE_CENTRE(r));
  CoulFond = E.Fond;
}

// A piece of text on the current row, going on a new row when it would pass the margin.
void Ecrire(const char* text, uint32_t colour) {
  if (!E.Valide || !text || !*text) return;
  const int debut = XDebut() + 2 + 4 * LongBlanc;
  if (CurseurX + LongMessX(text) > E.Marge && CurseurX > debut) LIGNE_MENU_SUIV();
  if (!E.Valide) return;
  char t[128];
  Strncpy(t, text, sizeof t);
  NORMER_MESSAGE(t, std::max(E.Marge - CurseurX, 0));
  CoulCar = colour;
  TexteSansFond = 1;
  ECR_TEXTE(t);
  TexteSansFond = 0;
}

// Title and value kept on one row when they fit.
void TitreValeur(const char* title, const char* value) {
  if (!E.Valide) return;
  const int debut = XDebut() + 2 + 4 * LongBlanc;
  const int w = LongMessX(title) + LongMessX(value);
  if (CurseurX + w > E.Marge && CurseurX > debut) LIGNE_MENU_SUIV();
  Ecrire(title, E.Txt);
  Ecrire(value, E.Var);
  if (E.Valide) CurseurX = static_cast<short>(CurseurX + LongBlanc);
}

// A key's title in its summary; none when it says what the line's title at the row's start said.
const char* Titre(const tF_MENU_FAR* row) {
  const char* t = row->TabMes1 ? POS_MESS(row->TabMes1) : "";
  if (t && E.TitreLigne && std::strcmp(t, E.TitreLigne) == 0) return "";
  return t;
}

uint8_t Octet(const tF_MENU_FAR* row) {
  return row->AddrData ? *static_cast<const uint8_t*>(row->AddrData) : 0;
}

// Kind 14: the text character by character, ">" once it comes near the key column.
void ResumeNom(const tF_MENU_FAR* row) {
  Ecrire(Titre(row), E.Txt);
  const char* s = static_cast<const char*>(row->AddrData);
  if (!s || !E.Valide) return;
  const int n = row->ValeurMax & 127;
  CoulCar = E.Var;
  TexteSansFond = 1;
  for (int i = 0; i < n && s[i]; ++i) {
    if (CurseurX + 4 * LongCarMax >= cDebToucheMenu) {
      ECR_TEXTE(">");
      break;
    }
    Ecrire_Caractere(s[i]);
  }
  TexteSansFond = 0;
  CurseurX = static_cast<short>(CurseurX + LongBlanc);
}

void Resume(const tF_MENU_FAR* row) {
  const uint16_t g = row->type & cMasqueTypeMenu;
  const tMessage* m2 = static_cast<const tMessage*>(row->TabMes2);
  switch (g) {
    case cEnumere:
    case cEnumSansLangue:
    case cEnumere1:
    case cEnum1SansLangue:
    case cEnum2: {
      const int v = g == cEnum2 ? (Octet(row) != 0 ? 1 : 0) : CHOIX_AFFICHE(row);
      const bool langue = g != cEnumSansLangue && g != cEnum1SansLangue;
      const char* c = m2 ? (langue ? POS_MESS_C(m2, v) : POS_MESS_N(m2, v)) : "";
      TitreValeur(Titre(row), c);
      break;
    }
    case cNombre16:
    case cNombre8:
    case cNombre8Signed:
    case cVirguleIHM: {
      char t[48];
      VALEUR_TOUCHE_NOMBRE(row, 1, t, sizeof t);
      TitreValeur(Titre(row), t);
      break;
    }
    case cNomIHM:
      ResumeNom(row);
      break;
    case cGrandNombreIHM: {
      char t[64];
      VALEUR_GRAND_NOMBRE(row, t, sizeof t);
      TitreValeur(Titre(row), t);
      break;
    }
    case cValidAvecIcone:
      if (Octet(row) == row->ValeurMax) TitreValeur(Titre(row), m2 ? POS_MESS(m2) : "");
      break;
    case cSansMenuIHM:
      if (E.Valide && row->Appuie) {
        CoulCar = E.Txt;
        CoulFond = E.Fond;
        row->Appuie();
      }
      break;
    default:
      break;
  }
}

// Width, on a row, of the icon of the line's last icon-only key (scaled to the row height).
tPNG* IconeSeule(int line, int* largeur) {
  tPNG* icone = nullptr;
  *largeur = 0;
  for (int k = 0; k < cNbToucheLigne; ++k) {
    const tF_MENU_FAR* r = Tab_Menu_Fi[line * cNbToucheLigne + k];
    if (r && (r->type & cMasqueTypeMenu) == cIconeSeulIHM && r->Icone) icone = r->Icone;
  }
  if (!icone) return nullptr;
  CHARGER_ICONE(icone);
  if (icone->H <= 0) return nullptr;
  *largeur = icone->L * HauteurCarac / icone->H;
  return icone;
}

tRectangle RectCentre() {
  const int x = MaxEcranX / 4 - 5;
  return {static_cast<short>(x), HautTouche, static_cast<short>(cDebToucheMenu - 1 - x),
          static_cast<short>(MaxEcranY - HautTouche), 0, 0, 0};
}

}  // namespace

int Y_LIGNE_CENTRE(int row) { return HautTouche + (row + 3) * HauteurCarac; }

void EFFACE_LIGNE_CENTRE(int row) {
  if (RangAffichable(row)) RemplirRang(row, cCoulFondCentre);
}

void LIGNE_MENU_SUIV() { OuvrirRang(E.Rang + 1, 4 * LongBlanc); }

void EcrFinEcranBlanc() { Efface_Longueur(cDebToucheMenu - 5); }

void ECR_TEXTE_FOND(const char* text, uint32_t colour, char flag) {
  if (flag == 1) {
    const uint32_t sav = CoulFond;
    const char savSans = TexteSansFond;
    CoulFond = colour;
    TexteSansFond = 0;
    ECR_TEXTE(text);
    CoulFond = sav;
    TexteSansFond = savSans;
  } else {
    CoulCar = colour;
    ECR_TEXTE(text);
  }
}

void VIDEO_INVERSE() { std::swap(CoulCar, CoulFond); }

void AFF_MENU_TOT() {
  CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
  CHANGE_POLICE(cPoliceNormale);
  if (!PtrLigneIHM) PtrLigneIHM = &CursIHMGraphique;
  if (LigneMax > 0 && PtrLigneIHM->CursLigne >= LigneMax)
    PtrLigneIHM->CursLigne = static_cast<unsigned char>(LigneMax - 1);
  memset(Tab_Ligne_Centre, 0, sizeof Tab_Ligne_Centre);
  E.Rang = -1;
  int rang = 0;
  for (int l = 0; l < cNbTitreMenu; ++l) {
    if (!RangAffichable(rang)) break;
    const tMessage* titre = pTabMesMenu[l];
    if (titre == nullptr || titre == &NIL || titre == &M_SeparCentre) {
      EFFACE_LIGNE_CENTRE(rang);
      if (titre == &M_SeparCentre) {
        const int y = Y_LIGNE_CENTRE(rang) + (HauteurCarac - 10) / 2;
        Remplir(MaxEcranX / 4 + 15, y, cDebToucheMenu - 21, y + 9, cCoulLigneCentreSepare);
      }
      ++rang;
      continue;
    }
    const bool courante = l == PtrLigneIHM->CursLigne;
    E.Ligne = l;
    E.Fond = courante ? cCoulFondCentreON : cCoulFondCentreOFF;
    E.Txt = courante ? cCoulCentreTxtLigne : cCoulCentreTxtHors;
    E.Var = courante ? cCoulCentreTxtVarLigne : cCoulCentreTxtVarHors;
    int lIcone = 0;
    tPNG* icone = IconeSeule(l, &lIcone);
    E.Marge = XFin() - (icone ? lIcone + 2 : 0);
    OuvrirRang(rang, 0);
    const int premier = rang;
    E.TitreLigne = POS_MESS(titre);
    Ecrire(E.TitreLigne, E.Txt);
    if (E.Valide) CurseurX = static_cast<short>(CurseurX + LongBlanc);
    for (int k = 0; k < cNbToucheLigne; ++k) {
      const tF_MENU_FAR* row = Tab_Menu_Fi[l * cNbToucheLigne + k];
      if (!row || (row->type & cHorsResume)) continue;
      Resume(row);
    }
    if (icone) {
      CurseurX = static_cast<short>(XFin() - lIcone);
      CurseurY = static_cast<short>(Y_LIGNE_CENTRE(premier));
      AFF_PNG_ZOOM(icone, lIcone, HauteurCarac, 1);
    }
    rang = E.Rang + 1;
  }
  // Below the last row, the rest of the centre area is cleared.
  if (rang >= 0 && rang < cNbLigneCentre + 3) {
    const int y = Y_LIGNE_CENTRE(rang);
    if (y < MaxEcranY) Remplir(XDebut(), y, XFin() - 1, MaxEcranY - 1, cCoulFondCentre);
  }
  if (AffSupEcran) AffSupEcran();
  const tRectangle centre = RectCentre();
  COPY_ZONE_GRAPHIQUE(centre, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
  AFFICH_IMAGE_ZONE(&centre);
  CHANGE_CAIRO(cCairo_0);
}
