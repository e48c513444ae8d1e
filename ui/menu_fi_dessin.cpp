// Soft-key column: the key frames, the kind-specific texts inside each key, the arrow buttons,
// the keyboard-lock banner and the single return-to-local key of remote mode. Everything is
// drawn in the vector zone; only the column rectangle is copied to the screen image and
// presented. Main loop thread.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "acquisition/board_tables.h"
#include "acquisition/mapping.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/type.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/graphe_page.h"
#include "platform/calllog.h"
#include "remote/services.h"
#include "settings/services.h"
#include "storage/services.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/menu_base.h"
#include "ui/menu_couleur.h"
#include "ui/menu_fi.h"
#include "ui/menu_fi_dessin.h"
#include "ui/menu_float.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/string_helpers.h"
#include "ui/texte.h"
#include "ui/verif_texte.h"
#include "ui/zones.h"

// These six globals are the horizontal geometry shared by the drawing code. CALCUL_GEOMETRIE_MENU
// must fill them before anything is drawn or measured. DebutToucheMenuTxt and LongueurDuMenu also
// change for each key, when an icon or arrows push the text to the right.
short VraiDebToucheMenu = 0;
short VraiDebToucheMenuTxt = 0;
short DebutToucheMenuTxt = 0;
short LongueurDuMenu = 0;
short MaxPosXTouche = 0;
short MaxPosXToucheTxt = 0;

namespace {

// State of the key being drawn.
struct tToucheDessin {
  // Written by AFF_TOUCHE_RECTANGLE and read by YLigne and Contenu, so the frame has to be drawn
  // before the contents. H is 0 when the key has no room left in the column.
  int Y, H;              // frame top and height
  bool On;
  bool Fleches;
  uint32_t TxtOn, TxtOff;
};
// One key is drawn at a time: DessinerTouche sets the flags and text colours, then the frame
// function adds the position. Nothing here outlives the key for later use.
tToucheDessin Td;

const char* Texte(const tMessage* m, int line) { return m ? POS_MESS_C(m, line) : ""; }

// Choice n of an enumeration row: per language (line n) or a language-less list (item n).
const char* Choix(const tF_MENU_FAR* row, int n, bool parLangue) {
  // TabMes2 is untyped and its meaning follows the row kind: the choice list here, a unit for
  // numbers, a second label for some keys, an array of icons for cAvecIcone. Call this only for
  // kinds that store choices there.
  const tMessage* m = static_cast<const tMessage*>(row->TabMes2);
  if (!m) return "";
  return parLangue ? POS_MESS_C(m, n) : POS_MESS_N(m, n);
}

// A row without data reads as 0, so an enumeration then shows its first choice instead of failing.
uint8_t Octet(const tF_MENU_FAR* row) {
  return row->AddrData ? *static_cast<const uint8_t*>(row->AddrData) : 0;
}

// Right edge of the text area of the key being drawn.
int FinTexte() { return std::min<int>(DebutToucheMenuTxt + LongueurDuMenu, MaxPosXToucheTxt); }
int LargeurTexte() { return std::max(FinTexte() - DebutToucheMenuTxt, 0); }

// Top of text line i of n inside the key (two lines: upper and lower half).
int YLigne(int i, int n) {
  const int H = HauteurCarac;
  if (n <= 0) n = 1;
  // Each line is centred in its share of the key. With Td.Y = 100, Td.H = 60, a 20-pixel font and
  // n = 2, the lines start at 105 and 135.
  if (Td.H / n >= H) return Td.Y + Td.H * (2 * i + 1) / (2 * n) - H / 2;
  // When the shares are lower than the font, the lines are stacked one font height apart around
  // the key's centre, so the first can start above Td.Y.
  return Td.Y + (Td.H - n * H) / 2 + i * H;
}

// A text at (x, CurseurY) in a colour, without background.
void Ecrire(const char* text, int x, uint32_t colour) {
  CurseurX = static_cast<short>(x);
  CoulCar = colour;
  TexteSansFond = 1;
  ECR_TEXTE(text);
  TexteSansFond = 0;
}

// A text cut to w pixels (31 characters at most), centred in the key's text area.
void CentrerTexte(const char* text, uint32_t colour) {
  char t[32];
  Strncpy(t, text, sizeof t);
  VERIF_TEXTE(t, LargeurTexte());  // measured before the cut
  NORMER_MESSAGE(t, LargeurTexte());
  Ecrire(t, DebutToucheMenuTxt + (LargeurTexte() - LongMessX(t)) / 2, colour);
}

// A text on the current-choice look: white on dark blue.
void EcrireChoixCourant(const char* text, int x) {
  const uint32_t sav = CoulCar;
  CoulCar = BLUE_SOMBRE;
  // bar fills with CoulCar, hence the temporary colour change. The band starts one pixel left of
  // the text so that the first letter does not touch its edge.
  bar(x - 1, CurseurY, x + LongMessX(text), CurseurY + HauteurCarac - 1);
  CoulCar = sav;
  Ecrire(text, x, WHITE);
}

// Flow of the title and the choices of an enumeration over the text width: x offset and line
// of every piece; the number of lines.
struct tFlux {
  int X[64], L[64];
  int Lignes;
};
// Widths depend on the current font and on DebutToucheMenuTxt, so both must be final before this
// runs. Pieces beyond 64 get no position.
int PoserFlux(const char* const* pieces, int n, tFlux& f) {
  const int W = LargeurTexte();
  int x = 0, ligne = 0;
  for (int i = 0; i < n && i < 64; ++i) {
    const int w = LongMessX(pieces[i]);
    if (x > 0 && x + w > W) {
      ++ligne;
      x = 0;
    }
    f.X[i] = x;
    f.L[i] = ligne;
    x += w + LongBlanc;
  }
  f.Lignes = n > 0 ? ligne + 1 : 0;
  return f.Lignes;
}

// Number of extra key heights of an enumeration key of `lines` text lines.
int HauteursEnum(int lines) { return lines <= 1 ? 0 : lines <= 4 ? 1 : 2; }

// First channel of the board shown by the channel pages.
int PremiereVoieCarte() {
  // Board number 10 has its first channel stored in entry 7 of the table. Any other number outside
  // 0 to 7 falls back to channel 0, which keeps the index inside the eight entries.
  int slot = NumeroCarte == 10 ? 7 : NumeroCarte;
  if (slot < 0 || slot >= 8) return 0;
  return NumeroPremiereVoie[slot];
}

// Channel of a kind 12/13 key.
int VoieDeTouche(int key, const tF_MENU_FAR* row) {
  // ValeurMax is not a limit for these kinds but the key index that stands for the board's first
  // channel. With ValeurMax = 1 and a first channel of 8, key 3 gives channel 10. The result can
  // be out of range, so callers test it against NB_VOIE.
  return key + PremiereVoieCarte() - row->ValeurMax;
}

// Layout of a key: extra heights and text lines before it is drawn.
void Disposition(const tF_MENU_FAR* row, int* extra, int* lignes, tFlux* flux,
                 const char** pieces, int* nPieces) {
  const uint16_t g = row->type & cMasqueTypeMenu;
  *extra = 0;
  *lignes = 1;
  *nPieces = 0;
  switch (g) {
    case cEnumere:
    case cEnumereS:
    case cEnumSansLangue: {
      const bool langue = g != cEnumSansLangue;
      // The title is always piece 0, so choice i is piece i + 1; Contenu relies on this shift to
      // find the current choice. The 64-entry limit includes the title, leaving room for 63
      // choices.
      pieces[(*nPieces)++] = Texte(row->TabMes1, 0);
      for (int i = 0; i < row->ValeurMax && *nPieces < 64; ++i)
        pieces[(*nPieces)++] = Choix(row, i, langue);
      *lignes = PoserFlux(pieces, *nPieces, *flux);
      *extra = HauteursEnum(*lignes);
      break;
    }
    case cTrigLogIHM:
      *extra = 1;
      *lignes = 2;
      break;
    case cValidIHM:
    case cNomIHM:
      *lignes = (g == cValidIHM ? row->ValeurMax != 1 : row->TabMes2 != nullptr) ? 2 : 1;
      break;
    case cNombre16Signed:
    case cValidProcedure:
    case cSansMenuIHM:
    case cIconeSeulIHM:
    case cValCoulIHM:
    case cValidAvecIcone:
      *lignes = 1;
      break;
    default:
      *lignes = 2;
      break;
  }
}

// Kind-specific inside of the key.
void Contenu(const tF_MENU_FAR* row, int key, const tFlux& flux, const char* const* pieces,
             int nPieces, int lignes) {
  const uint16_t g = row->type & cMasqueTypeMenu;
  const int H = HauteurCarac;
  switch (g) {
    case cEnumere:
    case cEnumereS:
    case cEnumSansLangue: {
      const int courant = CHOIX_AFFICHE(row);
      for (int i = 0; i < nPieces; ++i) {
        CurseurY = static_cast<short>(YLigne(flux.L[i], lignes));
        const int x = DebutToucheMenuTxt + flux.X[i];
        if (i == 0) Ecrire(pieces[i], x, Td.TxtOn);
        else if (i - 1 == courant) EcrireChoixCourant(pieces[i], x);
        else Ecrire(pieces[i], x, Td.TxtOff);
      }
      break;
    }
    case cEnumere1:
    case cEnum1SansLangue: {
      const int courant = CHOIX_AFFICHE(row);
      CurseurY = static_cast<short>(YLigne(0, 2));
      CentrerTexte(Texte(row->TabMes1, 0), Td.TxtOn);
      CurseurY = static_cast<short>(YLigne(1, 2));
      CentrerTexte(Choix(row, courant, g == cEnumere1), Td.TxtOn);
      break;
    }
    case cEnum2: {
      CurseurY = static_cast<short>(YLigne(0, 2));
      CentrerTexte(Texte(row->TabMes1, 0), Td.TxtOn);
      CurseurY = static_cast<short>(YLigne(1, 2));
      const char* a = Choix(row, 0, true);
      const char* b = Choix(row, 1, true);
      const int w = LongMessX(a) + 2 * LongBlanc + LongMessX(b);
      // Both labels and the gap between them are centred as one block. If they are wider than the
      // area, the block starts at the left edge instead of sliding over the icon or arrows.
      const int x = DebutToucheMenuTxt + std::max((LargeurTexte() - w) / 2, 0);
      // Any non-zero byte selects the second choice here, unlike CHOIX_AFFICHE, which falls back
      // to choice 0 for a value past the end.
      const bool un = Octet(row) != 0;
      if (!un) EcrireChoixCourant(a, x);
      else Ecrire(a, x, Td.TxtOff);
      const int xb = x + LongMessX(a) + 2 * LongBlanc;
      if (un) EcrireChoixCourant(b, xb);
      else Ecrire(b, xb, Td.TxtOff);
      break;
    }
    case cTrigLogIHM:
      CurseurY = static_cast<short>(Td.Y);
      CurseurX = DebutToucheMenuTxt;
      AFF_TRIG_LOG();
      break;
    case cNombre16:
    case cNombre8:
    case cNombre8Signed:
    case cVirguleIHM: {
      CurseurY = static_cast<short>(YLigne(0, 2));
      CentrerTexte(Texte(row->TabMes1, 0), Td.TxtOn);
      char t[48];
      VALEUR_TOUCHE_NOMBRE(row, 0, t, sizeof t);
      CurseurY = static_cast<short>(YLigne(1, 2));
      CentrerTexte(t, Td.TxtOn);
      break;
    }
    case cValidIHM:
    case cNomIHM:
      CurseurY = static_cast<short>(YLigne(0, lignes));
      CentrerTexte(Texte(row->TabMes1, 0), Td.TxtOn);
      if (lignes == 2) {
        CurseurY = static_cast<short>(YLigne(1, 2));
        CentrerTexte(Texte(static_cast<const tMessage*>(row->TabMes2), 0), Td.TxtOn);
      }
      break;
    case cOnOffIHM: {
      const int ch = VoieDeTouche(key, row);
      // A key past the last channel keeps its frame and its slot but stays empty, so the keys
      // below it do not move.
      if (ch < 0 || ch >= NB_VOIE) break;
      char nom[32];
      TR_NOM_VOIE_NORMAL(nom, static_cast<char>(ch));
      CurseurY = static_cast<short>(YLigne(0, 2));
      CentrerTexte(nom, Td.TxtOn);
      CurseurY = static_cast<short>(YLigne(1, 2));
      const tOn_Off_7381_1* set = static_cast<const tOn_Off_7381_1*>(row->AddrData);
      // A row without a channel set counts as unchecked.
      const bool dedans = set && TST_B_ONOFF(*set, ch);
      tPNG* coche = dedans ? &XIconeCheckOn : &XIconeCheckOff;
      CHARGER_ICONE(coche);
      CurseurX = DebutToucheMenuTxt;
      if (coche->L > 0) {
        const int h = std::min<int>(coche->H, H);
        // The width follows the reduced height to keep the proportions: a 40 x 32 box in a
        // 16-pixel font is drawn 20 x 16. The height test avoids a division by zero.
        const int l = coche->H > 0 ? coche->L * h / coche->H : 0;
        AFF_PNG_ZOOM(coche, l, h, 1);
        CurseurX = static_cast<short>(CurseurX + l + LongBlanc);
      }
      char label[16];
      Mess_Voie(label, static_cast<char>(ch));
      const tMessage* m = static_cast<const tMessage*>(row->TabMes2);
      int x = CurseurX;
      Ecrire(label, x, Td.TxtOn);
      // Each following text starts where the previous one ended, read back from CurseurX, so the
      // order of these writes is also their order on the key.
      x = CurseurX + 2 * LongBlanc;
      for (int i = 0; i < 2; ++i) {
        const char* item = m ? POS_MESS_C(m, i) : "";
        // Item 0 is the "out of the set" word and item 1 the "in the set" word. Exactly one of
        // them matches dedans and gets the bright text colour.
        Ecrire(item, x, (i == 1) == dedans ? Td.TxtOn : Td.TxtOff);
        x = CurseurX + 2 * LongBlanc;
      }
      break;
    }
    case cEntIHM: {
      const int ch = VoieDeTouche(key, row);
      if (ch < 0 || ch >= NB_VOIE) break;
      char label[16], nom[32];
      Mess_Voie(label, static_cast<char>(ch));
      TR_NOM_VOIE_NORMAL(nom, static_cast<char>(ch));
      CurseurY = static_cast<short>(YLigne(0, 2));
      CentrerTexte(label, Td.TxtOn);
      CurseurY = static_cast<short>(YLigne(1, 2));
      CentrerTexte(nom, Td.TxtOn);
      break;
    }
    case cFloatRangeIHM:
    case cFloatValIHM: {
      if (g == cFloatRangeIHM) CAL_MENU_RANGE_SUP();
      CurseurY = static_cast<short>(YLigne(0, 2));
      const float* f = static_cast<const float*>(row->AddrData);
      // The cast to an unsigned byte keeps the channel from being negative, so the upper bound
      // tested below is enough before MinVoie and MaxVoie are indexed.
      const int ch = static_cast<uint8_t>(Entree_Courante);
      // The percentage is shown only for rows with ValeurMax 1, a value and a valid channel. It is
      // dropped on the graphic and trigger screens while Valid_Epa_1000 is 1.
      bool pourCent = row->ValeurMax == 1 && f && ch < NB_VOIE &&
                      !((ContexteIHM.TypeIHM == cIHMGraphique ||
                         ContexteIHM.TypeIHM == cIHMDeclench) &&
                        Config.Valid_Epa_1000 == 1);
      // fin is the right limit of the title. The percentage or warning icon is placed first,
      // against the right edge, and moves fin left so the title is cut and centred in what
      // remains.
      int fin = FinTexte();
      if (pourCent) {
        const double span = static_cast<double>(MaxVoie[ch]) - MinVoie[ch];
        // Position of the value inside the channel's range: from -10 to 10, a value of 5 gives 75.
        // An empty range gives -1, which sends it to the warning icon without dividing by zero.
        // The bounds 0 and 100 themselves also show the icon.
        const double p = span != 0 ? (*f - MinVoie[ch]) / span * 100.0 : -1.0;
        if (p > 0 && p < 100) {
          char t[24];
          snprintf(t, sizeof t, "  %2d %%  ", static_cast<int>(p));
          fin = MaxPosXToucheTxt - LongMessX(t);
          Ecrire(t, fin, Td.TxtOn);
        } else {
          CHARGER_ICONE(&XIconepetitattention);
          fin = MaxPosXToucheTxt - XIconepetitattention.L;
          CurseurX = static_cast<short>(fin);
          AFF_PNG(&XIconepetitattention);
        }
        char t[32];
        Strncpy(t, Texte(row->TabMes1, 0), sizeof t);
        NORMER_MESSAGE(t, std::max(fin - DebutToucheMenuTxt, 0));
        Ecrire(t, std::max<int>(DebutToucheMenuTxt,
                                DebutToucheMenuTxt + (fin - DebutToucheMenuTxt - LongMessX(t)) / 2),
               Td.TxtOn);
      } else {
        CentrerTexte(Texte(row->TabMes1, 0), Td.TxtOn);
      }
      CurseurY = static_cast<short>(YLigne(1, 2));
      CoulCar = Td.TxtOn;
      AFF_MENUFLOAT_MENU(Td.On, row);
      break;
    }
    case cCoefIHM:
    case cGrandNombreIHM:
      CurseurY = static_cast<short>(YLigne(0, 2));
      CentrerTexte(Texte(row->TabMes1, 0), Td.TxtOn);
      CurseurY = static_cast<short>(YLigne(1, 2));
      CurseurX = DebutToucheMenuTxt;
      // The settings pages draw the digits; they only read the row.
      if (g == cCoefIHM) AFF_MENU_COEF(Td.On, const_cast<tF_MENU_FAR*>(row));
      else AFF_MENU_GRAND_NOMBRE(Td.On, const_cast<tF_MENU_FAR*>(row));
      break;
    case cIconeSeulIHM:
      if (row->Icone) {
        CHARGER_ICONE(row->Icone);
        CurseurX = static_cast<short>(VraiDebToucheMenu + 2);
        CurseurY = static_cast<short>(Td.Y);
        CENTRE_APPEL_ICONE(CoulFond, row->Icone, MaxPosXTouche - VraiDebToucheMenu - 4,
                           std::min(Td.H, HAUTEUR_TOUCHE_MENU() - 4));
      }
      break;
    case cValidAvecIcone: {
      // ValeurMax is the stored value that means checked, not a count: with ValeurMax = 2, only a
      // byte equal to 2 ticks the box.
      tPNG* coche = Octet(row) == row->ValeurMax ? &XIconeCheckOn : &XIconeCheckOff;
      CHARGER_ICONE(coche);
      CurseurY = static_cast<short>(YLigne(0, 1));
      CurseurX = DebutToucheMenuTxt;
      if (coche->L > 0) {
        // The box is centred on its own height, then CurseurY is put back on the text line;
        // without that second step the label would start at the top of the box.
        CurseurY = static_cast<short>(Td.Y + (Td.H - coche->H) / 2);
        AFF_PNG(coche);
        CurseurX = static_cast<short>(DebutToucheMenuTxt + coche->L + LongBlanc);
        CurseurY = static_cast<short>(YLigne(0, 1));
      }
      Ecrire(Texte(row->TabMes1, 0), CurseurX, Td.TxtOn);
      if (row->Icone) {
        CHARGER_ICONE(row->Icone);
        const int y = Td.Y + (Td.H - row->Icone->H) / 2;
        CurseurX = static_cast<short>(CurseurX + LongBlanc);
        CurseurY = static_cast<short>(y);
        AFF_PNG(row->Icone);
      } else if (row->TabMes2) {
        Ecrire(Texte(static_cast<const tMessage*>(row->TabMes2), 0), CurseurX + LongBlanc,
               Td.TxtOn);
      }
      break;
    }
    case cValCoulIHM: {
      // The colour being edited is read through the pointer when there is one, otherwise from
      // CouleurIHMCourante. The mask further down drops the top byte and keeps the three colour
      // bytes.
      const uint32_t c = CouleurIHM ? *CouleurIHM : CouleurIHMCourante;
      const int y = YLigne(0, 1);
      RECTANGLE_BORD_ROND(DebutToucheMenuTxt, y, 32, HauteurCarac, 2, c & 0xFFFFFF, BLACK);
      CurseurY = static_cast<short>(y);
      Ecrire(Texte(row->TabMes1, 0), DebutToucheMenuTxt + 32 + LongBlanc, Td.TxtOn);
      break;
    }
    case cAvecIcone: {
      CurseurY = static_cast<short>(YLigne(0, 2));
      CentrerTexte(Texte(row->TabMes1, 0), Td.TxtOn);
      tPNG* const* icones = static_cast<tPNG* const*>(row->TabMes2);
      const int n = row->ValeurMax;
      if (!icones || n <= 0) break;
      int somme = 0;
      for (int i = 0; i < n; ++i) {
        // Icons are loaded before their width is read, since the spacing needs the real widths of
        // the whole row. A null entry counts as zero width but keeps its choice number.
        if (icones[i]) CHARGER_ICONE(icones[i]);
        somme += icones[i] ? icones[i]->L : 0;
      }
      // n icons leave n + 1 equal gaps, counting both ends. With a text area of 200 and three
      // icons of 40, the gap is 20 and the icons start at offsets 20, 80 and 140.
      const int gap = (LargeurTexte() - somme) / (n + 1);
      const int courant = CHOIX_AFFICHE(row);
      const int yBas = Td.Y + Td.H / 2;
      int x = DebutToucheMenuTxt + gap;
      for (int i = 0; i < n; ++i) {
        tPNG* ic = icones[i];
        const int l = ic ? ic->L : 0;
        const int h = ic ? std::min<int>(ic->H, Td.H / 2 - 2) : 0;
        // The highlight is painted before the icon, which then lies on top of it.
        if (i == courant)
          RECTANGLE_BORD_ROND(x - 2, yBas, l + 4, Td.H / 2 - 2, 2, BLUE_SOMBRE, BLUE_SOMBRE);
        if (ic) {
          CurseurX = static_cast<short>(x);
          CurseurY = static_cast<short>(yBas + (Td.H / 2 - 2 - h) / 2);
          AFF_PNG_ZOOM(ic, l, h, 0);
        }
        x += l + gap;
      }
      break;
    }
    default:
      break;   // kinds 8, 24, 25: the slot only
  }
}

// This wipes the column in the vector zone, so it must come before any key is drawn. Its rectangle
// matches RectColonne: if one changes alone, part of the column would be painted but not shown, or
// the reverse.
void PeindreColonne() {
  const tRectangle col = {static_cast<short>(cDebToucheMenu - 1), HautTouche,
                          static_cast<short>(MaxEcranX - cDebToucheMenu + 1),
                          static_cast<short>(MaxEcranY - HautTouche), 0, 0, 0};
  PEINDRE_ZONE_ECRAN(col, cCairo_ZONE_VECTEUR, static_cast<uint32_t>(Config.CoulFondLCD));
  COPY_ZONE_CAIRO(col, cCairo_ZONE_PNG, cCairo_ZONE_VECTEUR);
}

tRectangle RectColonne() {
  // The column starts one pixel left of cDebToucheMenu and is one pixel wider, so its right edge
  // still falls on MaxEcranX.
  return {static_cast<short>(cDebToucheMenu - 1), HautTouche,
          static_cast<short>(MaxEcranX - cDebToucheMenu + 1),
          static_cast<short>(MaxEcranY - HautTouche), 0, 0, 0};
}

// Keys stay invisible until this copy, so calling it once after the last key shows the column in a
// single step.
void PresenterColonne() {
  const tRectangle col = RectColonne();
  COPY_ZONE_GRAPHIQUE(col, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
  AFFICH_IMAGE_ZONE(&col);
}

// 255 marks a slot without a key and, in ToucheFi_Valid, that no drawn key holds the cursor. It
// must run before the keys are drawn, as they fill these tables one by one. Nb_Lig is not reset.
void ViderSlots() {
  memset(Tab_Touche_Men, 255, sizeof Tab_Touche_Men);
  memset(Nb_Fi, 255, sizeof Nb_Fi);
  ToucheFi_Valid = 255;
}

bool EnumADeuxChoix(const tF_MENU_FAR* row) {
  const uint16_t g = row->type & cMasqueTypeMenu;
  // The first test relies on the numeric order of the kinds: every kind numbered up to cEnum2 is
  // taken as an enumeration, so inserting another sort of kind there would change cursor
  // behaviour.
  return (g <= cEnum2 || g == cAvecIcone) && row->ValeurMax == 2;
}

// Draws one row at the next free slot (key is its index in the line).
void DessinerTouche(const tF_MENU_FAR* row, int key, int* slot) {
  // A hidden row leaves *slot untouched, so the next key moves up into its place. A missing row in
  // AFF_MENU_DROITE, by contrast, leaves an empty slot.
  if (!row || !slot || (row->type & cToucheCachee)) return;
  const int s = *slot;
  if (s < 0 || s >= cNbSlot) return;
  CALCUL_GEOMETRIE_MENU();
  tTypeLigne& ligne = PtrLigneIHM ? *PtrLigneIHM : CursIHMGraphique;
  // If the line number is out of range there is no cursor to read, and the key is drawn unlit.
  unsigned char* curseur =
      ligne.CursLigne < cNbLigneMenu ? &ligne.CursFi[ligne.CursLigne] : nullptr;
  // Drawing changes the stored cursor here. As keys are drawn in rising order, a run of two-choice
  // keys is crossed step by step: with the cursor on 2 and keys 2 and 3 both two-choice, drawing
  // key 2 moves it to 3 and drawing key 3 moves it to 4. With no later key it becomes 255.
  if (curseur && *curseur == key && EnumADeuxChoix(row)) {
    // A two-choice enumeration never keeps the cursor: it goes to the next key of the line.
    unsigned char suivant = 255;
    for (int k = key + 1; k < cNbToucheLigne; ++k)
      if (ROW_LIGNE(k)) {
        suivant = static_cast<unsigned char>(k);
        break;
      }
    *curseur = suivant;
  }
  Td.Fleches = (row->type & cAvecFleches) != 0;
  // A key with arrow buttons is never shown lit, even when the cursor is on it.
  Td.On = curseur && *curseur == key && !Td.Fleches;
  Td.TxtOn = Td.On ? cCoulMenuOnTxtOn : cCoulMenuOffTxtOn;
  Td.TxtOff = Td.On ? cCoulMenuOnTxtOff : cCoulMenuOffTxtOff;
  CoulFond = Td.On ? cCoulFondTchMenuOn : cCoulFondTchMenuOff;

  // Layout first (the text area depends on the icon and the arrows).
  const int K = HAUTEUR_TOUCHE_MENU();
  int decal = 0;
  // A cIconeSeulIHM icon fills the key by itself, so it does not shift the text. An icon that did
  // not load has width 0 and takes no room either.
  if (row->Icone && (row->type & cMasqueTypeMenu) != cIconeSeulIHM) {
    CHARGER_ICONE(row->Icone);
    if (row->Icone->L > 0) decal = row->Icone->L + 8;
  }
  // The arrow buttons are K / 2 wide, the same width AJOUT_INC_DEC_INTERNE uses. With K = 70 and a
  // 24-pixel icon, the text starts 24 + 8 + 35 = 67 pixels further right.
  if (Td.Fleches) decal += K / 2;
  DebutToucheMenuTxt = static_cast<short>(VraiDebToucheMenuTxt + decal);
  LongueurDuMenu = static_cast<short>(MaxEcranX - 4 - cDebToucheMenu - decal);
  // Shared between calls because it is static, so this function must not be entered again between
  // the layout and the contents. Only the flowing enumeration kinds fill it; the others leave old
  // values that Contenu does not read.
  static tFlux flux;
  const char* pieces[64];
  int extra = 0, lignes = 1, nPieces = 0;
  Disposition(row, &extra, &lignes, &flux, pieces, &nPieces);

  // The frame is opaque and sets Td.Y and Td.H, so it has to precede both the contents and the
  // arrows.
  AFF_TOUCHE_RECTANGLE(s, extra, lignes,
                       Td.On ? 1 : 0,
                       (row->type & cMasqueTypeMenu) == cIconeSeulIHM ? nullptr : row->Icone);
  Contenu(row, key, flux, pieces, nPieces, lignes);
  if (Td.Fleches) AJOUT_INC_DEC_INTERNE(s);
  // Every slot the key covers points back to it, so a tall key can be found from any of its
  // heights. A key at slot 3 with one extra height fills slots 3 and 4, and the next key starts at
  // 5. This must follow the frame call, which resets the later Nb_Fi entries to 255.
  for (int i = 0; i <= extra && s + i < cNbSlot; ++i) {
    Tab_Touche_Men[s + i] = static_cast<unsigned char>(key);
    Nb_Fi[s + i] = static_cast<unsigned char>(extra);
    Nb_Lig[s + i] = static_cast<unsigned char>(lignes);
  }
  *slot = s + 1 + extra;
  // The shift belongs to this key only; undoing it gives later text drawing the full width again.
  DebutToucheMenuTxt = VraiDebToucheMenuTxt;
  LongueurDuMenu = static_cast<short>(MaxEcranX - 4 - cDebToucheMenu);
}

}  // namespace

// ---- Geometry ----

void CALCUL_GEOMETRIE_MENU() {
  VraiDebToucheMenu = static_cast<short>(cDebToucheMenu + 4);
  VraiDebToucheMenuTxt = static_cast<short>(cDebToucheMenu + 8);
  MaxPosXTouche = static_cast<short>(MaxEcranX - 4);
  MaxPosXToucheTxt = static_cast<short>(MaxEcranX - 8);
  DebutToucheMenuTxt = VraiDebToucheMenuTxt;
  LongueurDuMenu = static_cast<short>(MaxEcranX - 4 - cDebToucheMenu);
}

// Height of one slot, rounded down. With MaxEcranY = 772 it is 70: slot 0 starts at 72 and slot 9
// at 702, as frames begin one slot height down.
int HAUTEUR_TOUCHE_MENU() { return (MaxEcranY - 72) / 10; }

// ---- Key values shown as text ----

void VALEUR_TOUCHE_NOMBRE(const tF_MENU_FAR* row, char summary, char* text, size_t size) {
  if (!text || size == 0) return;
  text[0] = 0;
  if (!row) return;
  const uint16_t g = row->type & cMasqueTypeMenu;
  const tMessage* unite = static_cast<const tMessage*>(row->TabMes2);
  char n[32] = "";
  if (g == cVirguleIHM) {
    long v = 0;
    if (row->AddrData)
      v = (row->ValeurMax & cVirgule32Bits) ? *static_cast<const int32_t*>(row->AddrData)
                                             : *static_cast<const int16_t*>(row->AddrData);
    CAL_VIRGULE(row->ValeurMax, v, n);
  } else if (row->ValeurMax != 128) {
    long v = 0;
    if (row->AddrData) {
      if (g == cNombre16) v = *static_cast<const uint16_t*>(row->AddrData);
      else if (g == cNombre8) v = *static_cast<const uint8_t*>(row->AddrData);
      else if (g == cNombre8Signed) v = *static_cast<const int8_t*>(row->AddrData);
    }
    // The width pads the number on the left, so 42 in width 5 gets three leading blanks. The
    // summary keeps only the low four bits: ValeurMax 0x23 gives width 3 there, but 35, limited to
    // 20, on the key. The limit keeps the result inside n.
    int w = summary ? (row->ValeurMax & 0x0F) : (row->ValeurMax & 0x7F);
    if (w > 20) w = 20;
    snprintf(n, sizeof n, "%*ld", w, v);
  }
  const char* u = unite ? POS_MESS(unite) : "";
  // The separating blank appears only when both a number and a unit are present, so a unit shown
  // alone is not pushed to the right.
  snprintf(text, size, "%s%s%s", n, n[0] && u[0] ? " " : "", u);
}

// ValeurMax is a set of bits here: 0x40 makes the value signed and the two lowest bits give the
// number of decimals. With 0x42, a stored -1234 becomes "-12.34". A row without data shows zero.
void VALEUR_GRAND_NOMBRE(const tF_MENU_FAR* row, char* text, size_t size) {
  if (!text || size == 0) return;
  text[0] = 0;
  if (!row) return;
  long v = 0;
  if (row->AddrData)
    v = (row->ValeurMax & 0x40) ? *static_cast<const int16_t*>(row->AddrData)
                                : *static_cast<const uint16_t*>(row->AddrData);
  const tMessage* unite = static_cast<const tMessage*>(row->TabMes2);
  char n[32];
  CAL_DECIMALES(v, row->ValeurMax & 3, n, sizeof n);
  snprintf(text, size, "%s%s%s", n, unite ? " " : "", unite ? POS_MESS(unite) : "");
}

int CHOIX_AFFICHE(const tF_MENU_FAR* row) {
  if (!row) return 0;
  const int v = Octet(row);
  // A stored value past the last choice shows choice 0, so the index is always valid for a
  // non-empty list: with three choices, a byte of 7 gives 0. The stored value itself is not
  // corrected.
  return v < row->ValeurMax ? v : 0;
}

void CAL_VIRGULE(uint8_t flags, long value, char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  const bool milliemes = (flags & cVirguleMillieme) != 0;
  // The value is a whole number of thousandths or tenths: 12345 prints as "12.345" with the flag
  // and as "1234.5" without it.
  const long div = milliemes ? 1000 : 10;
  // Negating in unsigned arithmetic is defined even for the most negative long. The sign is
  // printed apart because -5 divided by 10 is 0, which would lose the minus of "-0.5".
  const unsigned long a = value < 0 ? 0UL - static_cast<unsigned long>(value)
                                    : static_cast<unsigned long>(value);
  if (milliemes)
    snprintf(buffer, size, "%s%lu.%03lu", value < 0 ? "-" : "", a / div, a % div);
  else
    snprintf(buffer, size, "%s%lu.%lu", value < 0 ? "-" : "", a / div, a % div);
}

void CAL_DECIMALES(long value, int decimals, char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  if (decimals < 0) decimals = 0;
  if (decimals > 3) decimals = 3;
  const unsigned long a = value < 0 ? 0UL - static_cast<unsigned long>(value)
                                    : static_cast<unsigned long>(value);
  unsigned long div = 1;
  // The divisor is the power of ten for the decimals, and the remainder is zero-padded to the same
  // count: 1205 with two decimals gives "12.05", not "12.5".
  for (int i = 0; i < decimals; ++i) div *= 10;
  if (decimals == 0)
    snprintf(buffer, size, "%s%lu", value < 0 ? "-" : "", a);
  else
    snprintf(buffer, size, "%s%lu.%0*lu", value < 0 ? "-" : "", a / div, decimals, a % div);
}

// ---- Key frames ----

void AFF_TOUCHE_RECTANGLE(int slot, int extra, int lines, char on, tPNG* icon) {
  if (slot < 0 || slot >= cNbSlot) return;
  const int K = HAUTEUR_TOUCHE_MENU();
  const int y = (slot + 1) * K + 2;
  int h = K * (extra + 1) - 4;
  // A key taller than the rest of the column is cut at the column bottom.
  if (y + h > MaxEcranY - 1) h = MaxEcranY - 1 - y;
  Td.Y = y;
  Td.H = std::max(h, 0);
  NombreRectangle = static_cast<unsigned char>(extra);
  const uint32_t fond = on ? cCoulFondTchMenuOn : cCoulFondTchMenuOff;
  const int l = MaxPosXTouche - VraiDebToucheMenu;
  if (h > 0) {
    RECTANGLE_BORD_ROND(VraiDebToucheMenu, y, l, h, 6, fond, on ? BLUE_SOMBRE : DARKGRAY);
    // The inside, but for the rounded corners, written raw: exactly the key colour (cairo's
    // rounding would darken it by one step).
    if (l > 12 && h > 12) {
      const short x0 = VraiDebToucheMenu;
      // Two overlapping rectangles form a cross that leaves out the rounded corners and the
      // one-pixel border. The size test above keeps their widths and heights positive.
      PEINDRE_ZONE_ECRAN({static_cast<short>(x0 + 1), static_cast<short>(y + 6),
                          static_cast<short>(l - 2), static_cast<short>(h - 12), 0, 0, 0},
                         Cairo_Courant, fond);
      PEINDRE_ZONE_ECRAN({static_cast<short>(x0 + 6), static_cast<short>(y + 1),
                          static_cast<short>(l - 12), static_cast<short>(h - 2), 0, 0, 0},
                         Cairo_Courant, fond);
    }
  }
  if (on && h > 4) {
    // The key holding the cursor gets a second, inner border.
    cairo_t* cr = CR();
    SET_COULEUR(BLUE_SOMBRE);
    cairo_rectangle(cr, VraiDebToucheMenu + 1.5, y + 1.5, l - 3, h - 3);
    cairo_stroke(cr);
  }
  Nb_Fi[slot] = static_cast<unsigned char>(extra);
  Nb_Lig[slot] = static_cast<unsigned char>(lines);
  // Clearing the entries after this slot means keys must be drawn from top to bottom; drawing an
  // upper key alone forgets the heights recorded below it.
  for (int s = slot + 1; s <= 9; ++s) Nb_Fi[s] = 255;
  // The number is one-based, unlike slot: the top key gives 1, and 255 is left for no key.
  if (on) ToucheFi_Valid = static_cast<unsigned char>(slot + 1);
  if (icon) {
    CHARGER_ICONE(icon);
    if (icon->L > 0) {
      const int ih = std::min<int>(icon->H, std::max(Td.H - 2, 0));
      // The icon starts 8 pixels into the text area, after the arrows if there are any.
      // DessinerTouche shifts the text by the icon width plus the same 8, so the text begins where
      // the icon ends.
      CurseurX = static_cast<short>(VraiDebToucheMenuTxt + 8 + (Td.Fleches ? K / 2 : 0));
      CurseurY = static_cast<short>(y + (Td.H - ih) / 2);
      AFF_PNG_ZOOM(icon, icon->L, ih, 0);
    }
  }
}

void RECTANGLE_3D_Menu(int x, int y, int h) {
  RECTANGLE_BORD_ROND(x, y, MaxPosXTouche - x, h, 6, cCoulFondTchMenuOff, DARKGRAY);
}

// Draws over an existing frame, so it comes after AFF_TOUCHE_RECTANGLE. The two buttons are
// stacked at half a slot height each, so they stay in the first height of a taller key.
void AJOUT_INC_DEC_INTERNE(int slot) {
  if (slot < 0 || slot >= cNbSlot) return;
  const int K = HAUTEUR_TOUCHE_MENU();
  const int c = K / 2;
  const int x = VraiDebToucheMenu;
  const int y = (slot + 1) * K + 2;
  cairo_t* cr = CR();
  for (int i = 0; i < 2; ++i) {
    const int yb = y + i * c;
    RECTANGLE_BORD_ROND(x, yb, c, c - 1, 2, LIGHTGRAY, DARKGRAY);
    // Arrow: a triangle pointing up (first button) or down (second).
    const double cx = x + c / 2.0, m = c / 4.0;
    // Both arrows have their base on the button's middle line and their tip 1.5 m away. For a
    // button at 100 with c = 40, m is 10: the base is at 120, and the tip is at 105 pointing up or
    // 135 pointing down.
    const double yh = yb + c / 2.0 + (i == 0 ? -m / 2 : m / 2);
    SET_COULEUR(BLACK);
    cairo_move_to(cr, cx - m, i == 0 ? yh + m / 2 : yh - m / 2);
    cairo_line_to(cr, cx + m, i == 0 ? yh + m / 2 : yh - m / 2);
    cairo_line_to(cr, cx, i == 0 ? yh - m : yh + m);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
}

// ---- Text placement inside keys ----

void CENTRE_MENU(const tMessage* message, int line) {
  char t[32];
  Strncpy(t, message ? POS_MESS_C(message, line) : "", sizeof t);
  CENTRE_MESS_MENU(t);
}

// Unlike CentrerTexte, this first wipes the text line with CoulFond, so it can rewrite a text on a
// key already drawn. It keeps the caller's CoulCar and expects CurseurY to be set.
void CENTRE_MESS_MENU(const char* text) {
  char t[32];
  Strncpy(t, text, sizeof t);
  VERIF_TEXTE(t, LargeurTexte());  // measured before the cut
  NORMER_MESSAGE(t, LargeurTexte());
  const uint32_t sav = CoulCar;
  CoulCar = CoulFond;
  bar(DebutToucheMenuTxt, CurseurY, FinTexte() - 1, CurseurY + HauteurCarac - 1);
  CoulCar = sav;
  CurseurX = static_cast<short>(DebutToucheMenuTxt + (LargeurTexte() - LongMessX(t)) / 2);
  TexteSansFond = 1;
  ECR_TEXTE(t);
  TexteSansFond = 0;
}

void EcrFinMenuBlanc() { Efface_Longueur(MaxPosXToucheTxt); }

// ---- The column ----

void AFF_Fi(int key, int* slot) { DessinerTouche(ROW_LIGNE(key), key, slot); }

// Rebuilds the whole column from the current line, and does nothing on the graphic screen. The
// vector zone and the font are selected before any key because the layout measures texts in the
// current font.
void AFF_MENU_DROITE() {
  if (ContexteIHM.TypeIHM == cIHMGraphique) return;
  AFFICHE_MENU_BASE();
  CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
  CHANGE_POLICE(cPoliceNormale);
  CALCUL_GEOMETRIE_MENU();
  PeindreColonne();
  ViderSlots();
  int slot = 0;
  // The loop also ends when the slots run out: tall keys use several, so the last keys of a line
  // may not be drawn.
  for (int key = 0; key < cNbToucheLigne && slot < cNbSlot; ++key) {
    // A missing row still uses up one slot, which keeps the following keys at their place in the
    // column.
    if (!ROW_LIGNE(key)) {
      Tab_Touche_Men[slot] = 255;
      ++slot;
      continue;
    }
    AFF_Fi(key, &slot);
  }
  OldToucheFi_Valid = ToucheFi_Valid;
  ReecrireTotal = 0;
  SAUVER_FICHIER_DIRECT();
  PresenterColonne();
  CHANGE_CAIRO(cCairo_0);
}

// The keyboard lock wins over remote mode, which wins over the normal column. The AffSupMenu hook
// runs last in all three cases, so what it draws comes after the column.
void AFF_TOUCHE_MENU() {
  if (ConfBase.BlocageClavier == MOT_VALIDE) {
    AFFICHE_BLOCAGE_CLAVIER();
  } else if (ModeRemote.load(std::memory_order_relaxed) == 1) {
    if (ContexteIHM.TypeIHM != cIHMGraphique) {
      AFFICHE_MENU_BASE();
      CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
      CHANGE_POLICE(cPoliceNormale);
      CALCUL_GEOMETRIE_MENU();
      PeindreColonne();
      ViderSlots();
      int slot = 0;
      // The single key is registered as key 0 in slot 0, with the other slots left at 255 by
      // ViderSlots.
      DessinerTouche(&Men_RetourRemote, 0, &slot);
      PresenterColonne();
      CHANGE_CAIRO(cCairo_0);
    }
    REMETTRE_LIGNE();
  } else {
    AFF_MENU_DROITE();
  }
  if (AffSupMenu) AffSupMenu();
}

void AFF_MENU() {
  VKR_PROBE("AFF_MENU");   // noted for the dispatch checks
  REDESSINER_MENU();
}

void REDESSINER_MENU() {
  const tContexte_Touche c = ContexteIHM.Contexte_Touche;
  // These four contexts keep their own display, so neither the menu nor the column is drawn over
  // it. A pending message is still redrawn, and last, so that the menu does not cover it.
  if (c != cPageGarde && c != cToucheNom && c != cToucheFichier && c != cTch_Graph_Texte) {
    if (ContexteIHM.TypeIHM != cIHMGraphique) AFF_MENU_TOT();
    AFF_TOUCHE_MENU();
  }
  if (TabMessage) AFF_MESSAGE();
}

void AFFICHE_BLOCAGE_CLAVIER() {
  // On the graphic screen with ModeVisuLCD at 2 the column is not cleared; only the banner is
  // drawn.
  const bool texte = ContexteIHM.TypeIHM == cIHMGraphique && Config.ModeVisuLCD == 2;
  CHANGE_POLICE(cPoliceNormale);
  if (ContexteIHM.TypeIHM != cIHMRien) {
    RESET_MENU_TOTAL();
    if (!texte && GraphiqueComplet == 0) {
      AFFICHE_MENU_BASE();
      CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
      PeindreColonne();
      ViderSlots();
      PresenterColonne();
    }
  }
  // The banner goes over the top of the column after the presentation, which redraws the base
  // bar there.
  CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
  // The column branch above can be skipped, so the geometry is computed here for the banner in
  // every case.
  CALCUL_GEOMETRIE_MENU();
  const int H = HauteurCarac;
  PEINDRE_ZONE_ECRAN({static_cast<short>(cDebToucheMenu + 4), 0,
                      static_cast<short>(MaxPosXTouche - cDebToucheMenu - 4),
                      static_cast<short>(H), 0, 0, 0},
                     cCairo_ZONE_VECTEUR, cCoulToucheVide);
  CurseurX = static_cast<short>(cDebToucheMenu + 4);
  CurseurY = 0;
  Ecrire(POS_MESS(&M_BlocageClavier), cDebToucheMenu + 4, cCoulCarCursTxt);
  CHARGER_ICONE(&XIconecle);
  // The strip to present starts at one text line and grows by the icon's height if it loaded: a
  // 20-pixel line and a 48-pixel icon give 68. Without this the icon would be drawn but not copied
  // to the screen.
  int hauteur = H;
  if (XIconecle.L > 0) {
    CurseurX = static_cast<short>(cDebToucheMenu + (MaxEcranX - cDebToucheMenu - XIconecle.L) / 2);
    CurseurY = static_cast<short>(H);
    AFF_PNG(&XIconecle);
    hauteur += XIconecle.H;
  }
  const tRectangle bandeau = {cDebToucheMenu, 0, static_cast<short>(MaxEcranX - cDebToucheMenu),
                              static_cast<short>(hauteur), 0, 0, 0};
  COPY_ZONE_GRAPHIQUE(bandeau, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
  AFF_ZONE_LCD(bandeau);
  CHANGE_CAIRO(cCairo_0);
}
