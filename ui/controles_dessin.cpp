// Drawing of the controls on the current zone: buttons (icon and one or two texts, beside or
// under the icon), check boxes and radio buttons, integer increment fields and multiple-choice
// fields. Main loop thread only.
#include <algorithm>
#include <cstring>

#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/verif_texte.h"
#include "ui/zones.h"

namespace {

double Opacite(const tControle* c) {
  return (255.0 - static_cast<double>((c->CouleurTexte >> 24) & 0xFF)) / 255.0;
}

void PeindreIcone(const tControle* c, tPNG* icon, int x, int y) {
  const double sav = AlphaPaint;
  AlphaPaint = Opacite(c);
  AFFICH_ICONE(c->Rect.Couleur, icon, x, y);
  AlphaPaint = sav;
}

// Writes text centred between x0 and x1 with its top at y.
void TexteCentre(const char* text, int x0, int x1, int y) {
  CurseurX = static_cast<short>(x0);
  CurseurY = static_cast<short>(y);
  CENTRER_MESSAGE(text, x1);
}

// Item n of the NUL-separated items packed in a control text, "" past the last one.
const char* Item(const char* items, size_t size, int n) {
  size_t pos = 0;
  for (int k = 0; k < n; ++k) {
    while (pos < size && items[pos]) ++pos;
    if (pos + 1 >= size) return "";
    ++pos;
  }
  return pos < size ? items + pos : "";
}

}  // namespace

char ETAT_CHECKBOX(tControle* c) {
  if (!c) return 0;
  if (c->TestCheckBox) return c->TestCheckBox(c) != 0 ? 1 : 0;
  if (!c->Data) return 0;
  return *c->Data == static_cast<char>(c->ValeurMax) ? 1 : 0;
}

void AFF_TOUS_CONTROLES(tTabControle1* t) {
  if (!t) return;
  const char sansFond = TexteSansFond;
  const int n = std::min<int>(t->CompteurControle, cNbControleMax);
  for (int i = 0; i < n; ++i) {
    TexteSansFond = 1;
    AFF_CONTROLE(&t->Controle[i]);
  }
  TexteSansFond = sansFond;
  CHANGE_POLICE(cPoliceNormale);
}

void AFF_CONTROLE(tControle* c) {
  if (!c || c->ValiditeAffichage != 1) return;
  switch (c->type) {
    case cControleBouton:
      if (c->MessageEnBas == 1) AFF_BUTTON_EN_BAS(c);
      else AFF_BUTTON(c);
      break;
    case cControleCheckBox:
    case cControleRadio:
      AFF_CHECKBOX_OU_RADIO(c, static_cast<char>(c->type));
      break;
    case cControleIncInteger:
      AFF_CHOIX_INTEGER_INCDEC(c);
      break;
    case cControleChoixMultiple:
      AFF_CHOIX_MULTIPLE(c);
      break;
    default:
      break;   // byte increment fields are drawn by their page
  }
}

void AFF_BUTTON(tControle* c) {
  if (!c) return;
  if (c->MessageEnBas == 1) {
    AFF_BUTTON_EN_BAS(c);
    return;
  }
  const int policeAvant = PoliceCourante;
  const tRectangle& r = c->Rect;
  AFF_RECTANGLE(r);
  const int w = std::max(LongMessX(c->Message1), LongMessX(c->Message2));
  int zoneX = r.X, zoneL = r.L;
  if (c->Icone) {
    CHARGER_ICONE(c->Icone);
    const tPNG* ic = c->Icone;
    const int iy = r.Y + (r.H - ic->H) / 2;
    if (c->Message1[0]) {
      const int m = std::max(1, (r.L - ic->L - w) / 3);
      PeindreIcone(c, c->Icone, r.X + m, iy);
      zoneX = r.X + 2 * m + ic->L;
      zoneL = r.X + r.L - zoneX;
    } else if (ic->L > r.L || ic->H > r.H) {
      // A picture larger than its icon-only button is shrunk into it, never drawn over its
      // neighbours (the small filter keys inside table headers).
      const int cote = std::max(1, std::min<int>(r.L, r.H));
      const double sav = AlphaPaint;
      AlphaPaint = Opacite(c);
      CurseurX = static_cast<short>(r.X + (r.L - cote) / 2);
      CurseurY = static_cast<short>(r.Y + (r.H - cote) / 2);
      AFF_PNG_ZOOM(c->Icone, cote, cote, 1);
      AlphaPaint = sav;
    } else {
      PeindreIcone(c, c->Icone, r.X + (r.L - ic->L) / 2, iy);
    }
  }
  if (c->Message1[0]) {
    CoulCar = c->CouleurTexte;
    CoulFond = r.Couleur;
    AFFINER_POLICE(c->Message1, zoneL);
    VERIF_TEXTE(c->Message1, zoneL);
    int y = r.Y + (r.H - HauteurCarac) / 2;
    if (c->Message2[0]) y -= HauteurCarac / 2;
    TexteCentre(c->Message1, zoneX, zoneX + zoneL, y);
    if (c->Message2[0]) {
      const int y2 = y + HauteurCarac;
      CHANGE_POLICE(cPoliceNormale);
      AFFINER_POLICE(c->Message2, zoneL);
      VERIF_TEXTE(c->Message2, zoneL);
      TexteCentre(c->Message2, zoneX, zoneX + zoneL, y2);
    }
  }
  CHANGE_POLICE(cPoliceNormale);
  if (policeAvant != cPoliceNormale) CHANGE_POLICE(policeAvant);
}

void AFF_BUTTON_EN_BAS(tControle* c) {
  if (!c) return;
  const int policeAvant = PoliceCourante;
  const tRectangle& r = c->Rect;
  AFF_RECTANGLE(r);
  const int lignes = (c->Message1[0] && c->Message2[0]) ? 2 : ((c->Message1[0] || c->Message2[0]) ? 1 : 0);
  int hIcone = 0, lIcone = 0;
  if (c->Icone) {
    CHARGER_ICONE(c->Icone);
    hIcone = c->Icone->H;
    lIcone = c->Icone->L;
  }
  if (hIcone + lignes * HauteurCarac > r.H) CHANGE_POLICE(PoliceCourante - 2);
  const int police = PoliceCourante;
  const int haut = r.H - lignes * HauteurCarac;
  if (c->Icone) PeindreIcone(c, c->Icone, r.X + (r.L - lIcone) / 2, r.Y + (haut - hIcone) / 2);
  CoulCar = c->CouleurTexte;
  CoulFond = r.Couleur;
  int y = r.Y + r.H - lignes * HauteurCarac;
  for (const char* t : {static_cast<const char*>(c->Message1), static_cast<const char*>(c->Message2)}) {
    if (!t[0]) continue;
    CHANGE_POLICE(police);
    AFFINER_POLICE(t, r.L);
    VERIF_TEXTE(t, r.L);
    TexteCentre(t, r.X, r.X + r.L, y);
    y += HauteurCarac;
  }
  CHANGE_POLICE(cPoliceNormale);
  if (policeAvant != cPoliceNormale) CHANGE_POLICE(policeAvant);
}

void AFF_CHECKBOX_OU_RADIO(tControle* c, char kind) {
  if (!c) return;
  const char etat = ETAT_CHECKBOX(c);
  tPNG* image = kind == cControleRadio ? (etat ? &XIconeRadioOn : &XIconeRadioOff)
                                       : (etat ? &XIconeCheckOn : &XIconeCheckOff);
  CHARGER_ICONE(image);
  const tRectangle& r = c->Rect;
  int hImage = image->H;
  if (image->L > 0 && image->H > 0) {
    PeindreIcone(c, image, r.X, r.Y);
  } else {
    // No picture: a framed square, filled inside when checked.
    hImage = HauteurCarac;
    tRectangle carre = {r.X, r.Y, HauteurCarac, HauteurCarac, 0, 0xFFFFFF, c->CouleurTexte};
    RECTANGLE_BORD_ROND(carre.X, carre.Y, carre.L, carre.H, 0, carre.Couleur, carre.CouleurLigne);
    if (etat) {
      const int m = std::max(2, HauteurCarac / 4);
      RECTANGLE_BORD_ROND(r.X + m, r.Y + m, HauteurCarac - 2 * m, HauteurCarac - 2 * m, 0,
                          c->CouleurTexte, c->CouleurTexte);
    }
  }
  short lc = Largueurcheckbox;
  if (lc <= 0) lc = static_cast<short>((image->L > 0 ? image->L : HauteurCarac) * 3 / 2);
  int x = r.X + lc;
  if (c->Icone) {
    CHARGER_ICONE(c->Icone);
    PeindreIcone(c, c->Icone, x, r.Y + hImage / 2 - c->Icone->H / 2);
    x += c->Icone->L + HauteurCarac / 2;
  }
  CoulCar = c->CouleurTexte;
  CoulFond = r.Couleur;
  CurseurX = static_cast<short>(x);
  CurseurY = static_cast<short>(r.Y + (hImage - HauteurCarac) / 2);
  VERIF_TEXTE(c->Message1, MaxEcranX - x);  // a label must stay on the screen
  ECR_TEXTE(c->Message1);
}

void AFF_CHOIX_INTEGER_INCDEC(tControle* c) {
  if (!c) return;
  const int h = c->Rect.H;
  tControle part = *c;
  part.type = cControleBouton;
  part.MessageEnBas = 0;
  part.Icone = nullptr;
  part.Message2[0] = 0;
  if (c->Message2[0]) {
    part.Rect.L = static_cast<short>(c->Rect.L - 2 * h);
    Strncpy(part.Message1, c->Message2, sizeof part.Message1);
    AFF_BUTTON(&part);
  }
  part.Message1[0] = 0;
  part.Rect.L = static_cast<short>(h);
  part.Rect.X = static_cast<short>(c->Rect.X + c->Rect.L - 2 * h);
  part.Icone = &PNG_gobas;
  AFF_BUTTON(&part);
  part.Rect.X = static_cast<short>(c->Rect.X + c->Rect.L - h);
  part.Icone = &PNG_gohaut;
  AFF_BUTTON(&part);
}

void AFF_CHOIX_MULTIPLE(tControle* c) {
  if (!c) return;
  const tRectangle& r = c->Rect;
  CoulCar = c->CouleurTexte;
  CoulFond = r.Couleur;
  CurseurX = r.X;
  CurseurY = r.Y;
  ECR_TEXTE(c->Message1);
  const int x0 = CurseurX;
  if (r.X + r.L > x0) {
    RECTANGLE_BORD_ROND(x0, r.Y, r.X + r.L - x0, r.H, 0, r.Couleur, r.CouleurLigne);
    const int n = c->Data ? static_cast<unsigned char>(*c->Data) : 0;
    char texte[cLongMessControle + 2] = " ";
    Strncpy(texte + 1, Item(c->Message2, sizeof c->Message2, n), sizeof texte - 1);
    CurseurX = static_cast<short>(x0);
    CurseurY = r.Y;
    CoulCar = c->CouleurTexte;
    VERIF_TEXTE(texte, r.X + r.L - x0);
    ECR_TEXTE(texte);
  }
}
