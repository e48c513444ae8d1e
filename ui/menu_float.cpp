// Float value keys: value line with digit cursor, digit / fine-adjust / range-table steps, the
// power-analysis parameter step, the application of range, zero and screen position to the
// current channel, and the range and threshold lines of the centre list. Main loop thread.
#include "core/reglages_utilisateur.h"
#include "ui/menu_float.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "acquisition/filtrage.h"
#include "ui/souris.h"
#include "core/config_store.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/varconf.h"
#include "power/epa_tables.h"
#include "power/services.h"
#include "settings/services.h"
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

uint8_t PositionReglage = 0;
uint8_t VraiPosit = 255;
uint8_t PosPoint = 255;
uint8_t CaracAModifier = 0;
char MessFloatModif[11] = {};
float VraiValeurFloatReglage = 1.0f;
char Reglagefin = 0;
int8_t IncDec = 1;
uint8_t Signe = 1;
float IncFloat = 0.0f;
int IncInc = 0;
float ValeurIncDec = 0.0f;
float ValeurChanger = 0.0f;
float RangeIHM = 1.0f;
float ZeroIHM = 0.0f;
int8_t PositionEcranIHM = 0;

// 1, 2, 5 per decade from 1e-9 to 5e14, after a 0 at index 0.
float TabCalNormGros[cNbCalNormGros] = {
    0,      1e-9f,  2e-9f,  5e-9f,  1e-8f,  2e-8f,  5e-8f,  1e-7f,  2e-7f,  5e-7f,  1e-6f,
    2e-6f,  5e-6f,  1e-5f,  2e-5f,  5e-5f,  1e-4f,  2e-4f,  5e-4f,  1e-3f,  2e-3f,  5e-3f,
    0.01f,  0.02f,  0.05f,  0.1f,   0.2f,   0.5f,   1.0f,   2.0f,   5.0f,   10.0f,  20.0f,
    50.0f,  100.0f, 200.0f, 500.0f, 1e3f,   2e3f,   5e3f,   1e4f,   2e4f,   5e4f,   1e5f,
    2e5f,   5e5f,   1e6f,   2e6f,   5e6f,   1e7f,   2e7f,   5e7f,   1e8f,   2e8f,   5e8f,
    1e9f,   2e9f,   5e9f,   1e10f,  2e10f,  5e10f,  1e11f,  2e11f,  5e11f,  1e12f,  2e12f,
    5e12f,  1e13f,  2e13f,  5e13f,  1e14f,  2e14f,  5e14f,
};

namespace {

constexpr uint16_t cBouton1 = 1001, cBouton2 = 1002;

int VoieCourante() { return static_cast<uint8_t>(Entree_Courante); }

bool PageEpa() {
  return Config.Valid_Epa_1000 == 1 &&
         (ContexteIHM.TypeIHM == cIHMDeclench || ContexteIHM.TypeIHM == cIHMGraphique);
}

// Weight of the leading digit of a value: 10^floor(log10 |v|), 1 for 0.
float PoidsPremierChiffre(float v) {
  const double a = std::fabs(static_cast<double>(v));
  if (!(a > 0) || !std::isfinite(a)) return 1.0f;
  return static_cast<float>(std::pow(10.0, std::floor(std::log10(a))));
}

// Step exponent of the selected digit in the channel's display format.
int ExposantPas(int ch) {
  if (ch < 0 || ch >= NB_VOIE) return 0;
  return 3 * ExpoFormatage[ch] - PositionPointFormatage[ch] - PositionReglage + 3;
}

// In mantissa format a magnitude above 9999.9 multiplies the step by 10 for every division by
// 10 that brings it down to 9999.9.
double FacteurMantisse(double magnitude) {
  double f = 1;
  for (int i = 0; i < 40 && magnitude > 9999.9; ++i) {
    magnitude /= 10;
    f *= 10;
  }
  return f;
}

// A pointer button in digit mode moves the digit cursor; true when it did.
bool BoutonDeplaceCurseur() {
  if (Reglagefin != 0) return false;
  if (Info_Touche == cBouton1) {
    if (PositionReglage > 0) --PositionReglage;
    return true;
  }
  if (Info_Touche == cBouton2) {
    if (PositionReglage < static_cast<uint8_t>(MaxPositionReglage)) ++PositionReglage;
    return true;
  }
  return false;
}

void Redessiner() {
  if (TypeMenu_Courant != cValidIHM) REDESSINER_MENU();
}

// Text of a float key's value.
void TexteValeur(const tF_MENU_FAR* row, float v, char* t, size_t size) {
  char b[128] = {};
  if (PageEpa()) {
    MESSAGE_INS_EPA(b, static_cast<char>(Param_Courante), v, 0);
  } else if ((row->type & cMasqueTypeMenu) == cFloatRangeIHM) {
    CALCUL_MESS_BASE(b, v, 0);
  } else {
    CALCUL_MESSAGE(b, v, Entree_Courante, 0);
  }
  b[sizeof b - 1] = 0;
  memset(t, 0, size);
  Strncpy(t, b, size);
}

}  // namespace

// ---- Value line ----

void AFF_MENUFLOAT_MENU(char on, const tF_MENU_FAR* row) {
  if (!row || !row->AddrData) return;
  const float v = *static_cast<const float*>(row->AddrData);
  char t[31];
  TexteValeur(row, v, t, sizeof t);
  ValeurFloatReglage = PoidsPremierChiffre(v);
  const uint32_t texte = CoulCar;
  if (!on || Reglagefin == 1) {
    CENTRE_MESS_MENU(t);
    return;
  }
  Strncpy(MessFloatModif, t, sizeof MessFloatModif);
  VraiValeurFloatReglage = ValeurFloatReglage;
  VraiPosit = 255;
  PosPoint = 255;
  const int n = static_cast<int>(strlen(t));
  const int w = LongMessX(t);
  const int debut = DebutToucheMenuTxt + std::max((LongueurDuMenu - w) / 2, 0);
  CurseurX = static_cast<short>(debut);
  int chiffre = 0;
  bool finNombre = false;
  TexteSansFond = 1;
  for (int i = 0; i < n; ++i) {
    const char c = t[i];
    if (c == 'E' || (chiffre > 0 && c == ' ')) finNombre = true;
    if (c == '.' && !finNombre) PosPoint = static_cast<uint8_t>(i);
    const bool estChiffre = !finNombre && c >= '0' && c <= '9';
    if (estChiffre && chiffre == PositionReglage) {
      VraiPosit = static_cast<uint8_t>(i);
      CaracAModifier = static_cast<uint8_t>(c - '0');
      const char s[2] = {c, 0};
      const int l = LongMessX(s);
      CoulCar = texte;
      bar(CurseurX, CurseurY, CurseurX + l - 1, CurseurY + HauteurCarac - 1);
      CoulCar = cCoulMenuDigitOn;
      Ecrire_Caractere(c);
    } else {
      CoulCar = texte;
      Ecrire_Caractere(c);
    }
    if (estChiffre) ++chiffre;
  }
  TexteSansFond = 0;
  if (chiffre > 0) MaxPositionReglage = static_cast<char>(chiffre - 1);
  CoulCar = texte;
}

// ---- Steps ----

float DEMI_UNITE_SUIVANTE(float magnitude, float unit, int direction) {
  const double u = unit;
  if (!(u > 0) || !std::isfinite(u) || !std::isfinite(magnitude)) return magnitude;
  const double h = u / 2;
  const double q = magnitude / h;
  const double proche = std::round(q);
  // Within the 2.0001 guard of the original computation the value is on a multiple.
  const bool surMultiple = std::fabs(q - proche) <= 5e-5 * std::max(1.0, q);
  double k;
  if (direction > 0) k = (surMultiple ? proche : std::floor(q)) + 1;
  else k = surMultiple ? proche - 1 : std::floor(q);
  if (k < 0) k = 0;
  return static_cast<float>(k * h);
}

namespace {

// Start of a float key's step: the direction noted; a press on the key's body opens the keypad
// over the value instead. The value to step, or nullptr when there is none or the keypad opened.
float* DebutIncDec(const tF_MENU_FAR* row, int direction) {
  if (!row || !row->AddrData) return nullptr;
  float* f = static_cast<float*>(row->AddrData);
  Warning = direction;
  IncDec = static_cast<int8_t>(direction >= 0 ? 1 : -1);
  if (PartieDeTouche == 0) {
    FloatModif = f;
    FENETRE_MODIF_RANGE(1, 0);
    return nullptr;
  }
  return f;
}

}  // namespace

float RANGE_SUIVANT(float value, int direction) {
  const float* T = TabCalNormGros;
  const int dernier = cNbCalNormGros - 1;
  if (!std::isfinite(value) || value < T[1] * (1 - 1e-5f)) return T[1];
  int i = 1;
  while (i <= dernier && T[i] < value * (1 - 1e-5f)) ++i;
  if (i > dernier) return T[dernier];
  const bool surEntree = std::fabs(value - T[i]) <= 1e-5f * T[i];
  if (direction > 0) return surEntree ? T[std::min(i + 1, dernier)] : T[i];
  return T[std::max(i - 1, 1)];
}

void INCDEC_FLOAT(const tF_MENU_FAR* row, int direction) {
  float* f = DebutIncDec(row, direction);
  if (f == nullptr) return;
  if (row->ValeurMax == 2) {
    INCDEC_FLOAT_EPA(row, direction);
    return;
  }
  if (BoutonDeplaceCurseur()) {
    Redessiner();
    return;
  }
  const int ch = VoieCourante();
  if (ch >= NB_VOIE) return;
  const float v = *f;
  ValeurIncDec = v;
  const int p = ExposantPas(ch);
  IncInc = p;
  double pas = std::pow(10.0, p);
  double mag = std::fabs(static_cast<double>(v));
  if (mag < 1e-6) mag = 0;
  int signe = v < 0 && mag > 0 ? -1 : 1;
  int sens = direction >= 0 ? 1 : -1;
  if (signe < 0) sens = -sens;
  if (VraiFormatISO[ch] == cFormatFixe) pas *= FacteurMantisse(mag);
  if (mag == 0 && sens < 0) {
    signe = -1;
    sens = 1;
  }
  Signe = signe < 0 ? 255 : 1;
  IncFloat = static_cast<float>(pas);
  double nouveau;
  if (Reglagefin == 1) {
    double u = VraiRangeVoie[ch];
    if (row->ValeurMax == 1) u /= 10;
    nouveau = signe * static_cast<double>(DEMI_UNITE_SUIVANTE(static_cast<float>(mag),
                                                               static_cast<float>(u), sens));
  } else {
    nouveau = signe * mag + (direction >= 0 ? pas : -pas);
  }
  if (row->ValeurMax == 1) nouveau = std::clamp<double>(nouveau, MinVoie[ch], MaxVoie[ch]);
  if (nouveau == 0) nouveau = 0;   // no negative zero
  *f = static_cast<float>(nouveau);
  ValeurChanger = *f;
  if (row->ValeurMax == 0 && Reglagefin == 0) {
    // The zero key: the channel's format follows the new zero; the selected digit keeps its
    // decimal weight when the format's step exponent moves.
    VraiZeroVoie[ch] = *f;
    ZERO_VOIE(ch, *f);
    CALCUL_FLOAT(static_cast<char>(ch));
    const int q = ExposantPas(ch);
    if (q < p && PositionReglage > 0) --PositionReglage;
    else if (q > p && PositionReglage < static_cast<uint8_t>(MaxPositionReglage)) ++PositionReglage;
  }
  ContexteIHM.Auto_Repeat = 1;
  MOD_CALIBRE_FLOAT();
  Redessiner();
}

void INCDEC_RANGE(const tF_MENU_FAR* row, int direction) {
  float* f = DebutIncDec(row, direction);
  if (f == nullptr) return;
  const float v = *f;
  ValeurIncDec = v;
  float nouveau;
  if (Reglagefin == 1) {
    nouveau = RANGE_SUIVANT(v, direction);
  } else {
    const int ch = VoieCourante();
    const bool mantisse = ch < NB_VOIE && VraiFormatISO[ch] == cFormatFixe;
    double pas = std::pow(10.0, -static_cast<int>(PositionReglage));
    if (!(mantisse && VraiValeurFloatReglage < 1)) pas *= VraiValeurFloatReglage;
    // Down from a leading 1 goes to the decade below (1 V -> 0.9 V), not to 0.
    if (direction < 0 && PositionReglage == 0 && VraiValeurFloatReglage > 0 &&
        static_cast<int>(std::fabs(v) / VraiValeurFloatReglage + 1e-4) == 1)
      pas /= 10;
    IncFloat = static_cast<float>(pas);
    nouveau = static_cast<float>(v + (direction >= 0 ? pas : -pas));
  }
  *f = nouveau;
  ValeurChanger = nouveau;
  ContexteIHM.Auto_Repeat = 1;
  MOD_CALIBRE_FLOAT();
  Redessiner();
}

void INCDEC_FLOAT_EPA(const tF_MENU_FAR* row, int direction) {
  if (!row || !row->AddrData) return;
  if (BoutonDeplaceCurseur()) return;
  const int p = Param_Courante;
  if (p >= NB_PARAM_EPA) return;
  float* f = static_cast<float*>(row->AddrData);
  const double v = *f;
  double nouveau;
  if (Reglagefin == 1) {
    const double pas = (static_cast<double>(ValMaxEpa[p]) - ValMinEpa[p]) / 10 / 2;
    nouveau = v + (direction >= 0 ? pas : -pas);
  } else {
    int e = 0;
    if (VraiPosit != 255 && PosPoint != 255)
      e = VraiPosit < PosPoint ? PosPoint - VraiPosit - 1 : -(VraiPosit - PosPoint);
    else
      e = static_cast<int>(MaxPositionReglage) - PositionReglage;
    double mag = std::fabs(v);
    if (mag < 1e-6) mag = 0;
    const double pas = std::pow(10.0, e) * FacteurMantisse(mag);
    nouveau = (v < 0 ? -mag : mag) + (direction >= 0 ? pas : -pas);
  }
  nouveau = std::clamp<double>(nouveau, ValMinEpa[p], ValMaxEpa[p]);
  *f = static_cast<float>(nouveau);
  ValeurChanger = *f;
  ContexteIHM.Auto_Repeat = 1;
}

// ---- Application ----

bool TST_ACQ_ENTREE_FONCTION() {
  if (VoieCourante() >= NB_VOIE_ANALOGIQUE) return false;
  return TST_ACQ_ENTREE() != 0;
}

void MOD_CALIBRE_FLOAT() {
  if (TST_ACQ_ENTREE_FONCTION()) return;
  MOD_CHANGER_CALIBRE();
}

void MOD_CENTRE_FLOAT() {
  if (Reglagefin == 0 && (Info_Touche == cBouton1 || Info_Touche == cBouton2)) return;
  MOD_CALIBRE_FLOAT();
  CALCUL_AFF_TRIGGER_IMP(Entree_Courante);
}

void MOD_CHANGER_CALIBRE() {
  const tTypeIHM t = ContexteIHM.TypeIHM;
  if (t != cIHMGraphique && t != cIHMEntree1 && t != cIHMEntGlobal && t != cIHMEntree_New) return;
  const int ch = VoieCourante();
  if (ch >= NB_VOIE) return;
  VraiRangeVoie[ch] = RangeIHM;
  VraiZeroVoie[ch] = ZeroIHM;
  PositionEcranIHM = static_cast<int8_t>(std::clamp<int>(PositionEcranIHM, -100, 100));
  Config.PositionEcran[ch] = PositionEcranIHM;
  COHER_RANGE(static_cast<char>(ch));
  SAUVER_RANGE(static_cast<char>(ch));
  SAUVE_CONFIG(&Config.RangVoie[ch], sizeof Config.RangVoie[ch]);
  SAUVE_CONFIG(&Config.ZerPosVoie[ch], sizeof Config.ZerPosVoie[ch]);
  SAUVE_CONFIG(Config.PositionEcran, sizeof Config.PositionEcran);
  RangeIHM = VraiRangeVoie[ch];
  ZeroIHM = VraiZeroVoie[ch];
  MODIF_ENTREE();
  SAUVE_GLOBAL();
}

// ---- Centre-list lines ----


void AFF_RANGE_CENTRE() {
  const int ch = VoieCourante();
  if (ch >= NB_VOIE) return;
  const int x0 = CurseurX;
  CHARGER_ICONE(&XIconeentree);
  if (XIconeentree.L > 0 && XIconeentree.H > 0) {
    const int h = 2 * HauteurCarac;
    const int l = XIconeentree.L * h / XIconeentree.H;
    CurseurX = static_cast<short>(MaxEcranX / 4);
    AFF_PNG_ZOOM(&XIconeentree, l, h, 1);
    CurseurX = static_cast<short>(std::max<int>(x0, MaxEcranX / 4 + l + LongBlanc));
  }
  const int x = CurseurX;
  const uint32_t txt = CoulCar;
  char t[64];
  ECR_TEXTE(POS_MESS(&M_CalibreCentre));
  {
    // Diri mode 2 shows the range without its unit.
    ScopeFormatTexte f(Config.ChoixConfigDIRI == 2 ? 1 : 0, 0, 0);
    CALCUL_MESS_BASE(t, VraiRangeVoie[ch], 1);
  }
  ECR_TEXTE(t);
  if (ch < NB_VOIE_ANALOGIQUE && Ground[ch] == 1) {
    CoulCar = RED;
    ECR_TEXTE(" ");
    ECR_TEXTE(POS_MESS(&M_Ground));
    CoulCar = txt;
  }
  LIGNE_MENU_SUIV();
  CurseurX = static_cast<short>(std::max<int>(CurseurX, x));
  ECR_TEXTE(POS_MESS(&M_ZeroCentre));
  CALCUL_MESS_BASE(t, VraiZeroVoie[ch], Config.ChoixConfigDIRI == 2 ? 0 : 1);
  ECR_TEXTE(t);
  ECR_TEXTE("  ");
  ECR_TEXTE(POS_MESS(&M_PositionCentre));
  snprintf(t, sizeof t, "%2d%%", static_cast<int>(PositionEcranIHM));
  ECR_TEXTE(t);
}

void AFF_TRIGGER_ENT_CENTRE() {
  const int ch = VoieCourante();
  if (ch >= NB_VOIE) return;
  const int x = CurseurX;
  for (int s = 0; s < 2; ++s) {
    if (s == 1) {
      LIGNE_MENU_SUIV();
      CurseurX = static_cast<short>(std::max<int>(CurseurX, x));
    }
    const bool on = Config.AffichTriggEnt[ch][s] != 0;
    ECR_TEXTE(POS_MESS_C(&M_TraceSeuil, s));
    ECR_TEXTE(POS_MESS_C(&M_EtatSeuil, on ? 1 : 0));
    if (on) {
      char t[cLongTexteValeur];
      ECR_TEXTE("  ");
      ECR_TEXTE(POS_MESS_C(&M_Seuil, s));
      CALCUL_MESSAGE(t, Config.TrigEnt[ch][s], static_cast<char>(ch), 0);
      ECR_TEXTE(t);
    }
  }
}
