// Test program of the soft-key pages: starts like the recorder in emulation (sandbox root,
// images, screen, threads) and opens, in place of the start page, a page with one key of every
// kind, a hidden key, a key with arrows, a name field, a float key on channel 0, a choice list,
// the numeric keypad and a vertical scroll bar. After every callback it owns, and after every
// centre-list drawing, it rewrites "<root>/var/log/menu-fixture" (name=value lines) so that
// the screen tests can follow what the presses did. Main thread only.
#include <fcntl.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <string>

#include "app/demarrage.h"
#include "core/echelle_voie.h"
#include "core/type_7381_1.h"
#include "core/varconfbase.h"
#include "platform/sysio.h"
#include "remote/var_itf.h"
#include "settings/chiffres.h"
#include "settings/services.h"
#include "ui/boites.h"
#include "ui/clavier.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/deroule.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/liste_radio.h"
#include "ui/menu_couleur.h"
#include "ui/menu_fi.h"
#include "ui/menu_float.h"
#include "ui/messages.h"
#include "ui/pave_num.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"
#include "app/threads.h"

namespace {

// ---- Texts of the page (the same in every language) ----

const tMessage* Msg(std::initializer_list<const char*> lines) {
  static std::deque<std::string> octets;
  static std::deque<tMessage> objets;
  std::string b;
  for (const char* l : lines)
    for (int k = 0; k < cNbLangue; ++k) b.append(l).push_back('\0');
  b.push_back('\0');
  octets.push_back(b);
  objets.push_back({octets.back().data(), static_cast<uint32_t>(octets.back().size())});
  return &objets.back();
}

const tMessage* Liste(std::initializer_list<const char*> items) {
  static std::deque<std::string> octets;
  static std::deque<tMessage> objets;
  std::string b;
  for (const char* l : items) b.append(l).push_back('\0');
  b.push_back('\0');
  octets.push_back(b);
  objets.push_back({octets.back().data(), static_cast<uint32_t>(octets.back().size())});
  return &objets.back();
}

// ---- The variables the keys edit ----

uint16_t Pas = 0;                 // key with arrows
char Nom[20];                     // name field
uint8_t E[9] = {};                // enumerations
uint16_t Mot = 0;
uint8_t N8 = 0;
int8_t N8s = 0;
int16_t V16 = 0;
int32_t V32 = 0;
int16_t G18 = 0;
float Coef = 1.0f;
uint8_t Coche = 0;
tOn_Off_7381_1 Ensemble = {};
tTypeLigne LigneFixture = {};

// Press counts of the row functions, by name.
enum Compteur {
  cPas, cNom, cListe, cPave, cEnum, cDeux, cCache, cZero, cValider, cMot, cE1, cLarge, cEnumS,
  cSansLangue, cEnum1SL, cEnum2, cIcones, cTrig, cN16s, cN8, cN8s, cV16, cV32, cG18, cOnOff,
  cEnt, cRange, cCoef, cIcone, cCoche, cCoul, cProc, cNbCompteur
};
const char* const NomsCompteurs[cNbCompteur] = {
    "pas", "nom", "liste", "pave", "enum", "deux", "cache", "zero", "valider", "mot", "e1",
    "large", "enum_s", "sans_langue", "enum1_sl", "enum2", "icones", "trig", "n16s", "n8", "n8s",
    "v16", "v32", "g18", "onoff", "ent", "range", "coef", "icone", "coche", "coul", "proc"};
int Appuis[cNbCompteur] = {};
std::string HistoriquePas;   // "step:Cpte_Repeat" of the arrow key's steps
int NbHistorique = 0;
uint16_t PasAvant = 0;
short RepeatDernier = 0;
int OkPave = 0;
tRectangle RectOk = {};

// ---- The state file ----

void Ajout(std::string& s, const char* nom, long long v) {
  s += nom;
  s += '=';
  s += std::to_string(v);
  s += '\n';
}
void AjoutTexte(std::string& s, const char* nom, const char* t, size_t n) {
  s += nom;
  s += "=[";
  s.append(t, strnlen(t, n));
  s += "]\n";
}
void AjoutRect(std::string& s, const char* nom, const tRectangle& r) {
  char b[96];
  snprintf(b, sizeof b, "%s=%d,%d,%d,%d\n", nom, r.X, r.Y, r.L, r.H);
  s += b;
}

void ECRIRE_ETAT() {
  std::string s;
  const tTypeLigne& l = PtrLigneIHM ? *PtrLigneIHM : CursIHMGraphique;
  Ajout(s, "contexte", ContexteIHM.Contexte_Touche);
  Ajout(s, "type_ihm", ContexteIHM.TypeIHM);
  Ajout(s, "curs_ligne", l.CursLigne);
  Ajout(s, "curs_fi", l.CursLigne < cNbLigneMenu ? l.CursFi[l.CursLigne] : 255);
  Ajout(s, "cpte_repeat", RepeatDernier);
  Ajout(s, "clavier", ContexteIHM.ValiditeClavier);
  Ajout(s, "liste", ContexteIHM.ControleRadio);
  Ajout(s, "controles", ContexteIHM.ValiditeControleFenetre);
  Ajout(s, "blocage", ConfBase.BlocageClavier);
  Ajout(s, "majuscule", Majuscule);
  AjoutTexte(s, "buffer_nom", BufferNom, LongBufferNom > 0 ? LongBufferNom : 0);
  AjoutTexte(s, "nom", Nom, sizeof Nom);
  AjoutTexte(s, "m_resul_num", M_Resul_Num, sizeof M_Resul_Num);
  Ajout(s, "position_radio", PositionRadio);
  char b[64];
  snprintf(b, sizeof b, "resul_deroul_ver=%.4f\n", static_cast<double>(Resul_Deroul_Ver));
  s += b;
  Ajout(s, "pas", Pas);
  for (int i = 0; i < 9; ++i) {
    snprintf(b, sizeof b, "e%d", i);
    Ajout(s, b, E[i]);
  }
  Ajout(s, "mot", Mot);
  Ajout(s, "n8", N8);
  Ajout(s, "n8s", N8s);
  Ajout(s, "v16", V16);
  Ajout(s, "v32", V32);
  Ajout(s, "g18", G18);
  Ajout(s, "coche", Coche);
  Ajout(s, "ok_pave", OkPave);
  snprintf(b, sizeof b, "zero=%.6g\nrange=%.6g\ncoef=%.6g\n", static_cast<double>(ZeroIHM),
           static_cast<double>(RangeIHM), static_cast<double>(Coef));
  s += b;
  // The float row's text as its key shows it, and the digit cursor.
  char coef[32];
  TEXTE_COEF(Coef, coef, sizeof coef, nullptr, nullptr);
  snprintf(b, sizeof b, "coef_texte=%s\n", coef);
  s += b;
  Ajout(s, "curs_coef", CursCoef);
  for (int i = 0; i < cNbCompteur; ++i) {
    snprintf(b, sizeof b, "appuie_%s", NomsCompteurs[i]);
    Ajout(s, b, Appuis[i]);
  }
  s += "historique_pas=" + HistoriquePas + "\n";
  // Geometry the screen tests compute their presses from.
  Ajout(s, "hauteur_carac", HauteurPolice(cPoliceNormale));
  Ajout(s, "haut_touche", HautTouche);
  std::string rangs;
  for (int r = 0; r < 20; ++r) rangs += (r ? "," : "") + std::to_string(Tab_Ligne_Centre[r]);
  s += "rangs=" + rangs + "\n";
  std::string touches;
  for (int k = 0; k < cNbSlot; ++k) touches += (k ? "," : "") + std::to_string(Tab_Touche_Men[k]);
  s += "slots=" + touches + "\n";
  AjoutRect(s, "radio", RadioRect);
  AjoutRect(s, "radio_interne", RadioRectInterne);
  Ajout(s, "radio_colonnes", NombreDeColonneRadio);
  Ajout(s, "radio_lignes", NombreRadioHauteur);
  Ajout(s, "radio_haut", HautPoliceRadio);
  AjoutRect(s, "numkey", Numkey);
  AjoutRect(s, "pave_fenetre", FenetreGlobal);
  AjoutRect(s, "pave_ok", RectOk);
  AjoutRect(s, "fenetre_texte", RectFenetreTexte);

  const char* tmp = "/var/log/menu-fixture.tmp";
  const int fd = sys_open(tmp, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  size_t fait = 0;
  while (fait < s.size()) {
    const ssize_t n = sys_write(fd, s.data() + fait, s.size() - fait);
    if (n <= 0) break;
    fait += static_cast<size_t>(n);
  }
  sys_close(fd);
  if (fait == s.size()) sys_rename(tmp, "/var/log/menu-fixture");
}

// ---- Row functions ----

template <int N>
void Compter() {
  ++Appuis[N];
  ECRIRE_ETAT();
}

// The arrow key repeats while held; its steps are recorded with the repeat count.
void APPUIE_PAS() {
  ++Appuis[cPas];
  ContexteIHM.Auto_Repeat = 1;
  RepeatDernier = ContexteIHM.Cpte_Repeat;
  if (NbHistorique < 200) {
    const uint16_t pas = static_cast<uint16_t>(Pas - PasAvant);
    HistoriquePas += (NbHistorique ? "," : "") + std::to_string(pas) + ":" +
                     std::to_string(RepeatDernier);
    ++NbHistorique;
  }
  PasAvant = Pas;
  ECRIRE_ETAT();
}

void APPUIE_NOM() {
  ++Appuis[cNom];
  APPEL_MOD_NAME_STRING();
  ECRIRE_ETAT();
}

void FIN_LISTE() { ECRIRE_ETAT(); }

void APPUIE_LISTE() {
  ++Appuis[cListe];
  INIT_CONTROLE_RADIO();
  for (int i = 0; i < 30; ++i)
    snprintf(Mess_Radio + i * cLongItemRadio, cLongItemRadio, "Element %d", i);
  NombreRadio = 30;
  PositionRadio = 0;
  ProcFINIHM = FIN_LISTE;
  AJOUTER_CONTROLE_RADIO();
  ECRIRE_ETAT();
}

void OK_PAVE() {
  ++OkPave;
  ECRIRE_ETAT();
}

void FERMER_PAVE() {
  RECUP_ECRAN_AIDE();
  INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
  ContexteIHM.ValiditeControleFenetre = cControleInactive;
  AFF_MENU();
  ECRIRE_ETAT();
}

// The keypad with its exponent keys and an OK key of the page, right of the digits.
void APPUIE_PAVE() {
  ++Appuis[cPave];
  MaxDigit = 10;
  Fonc_Annule = FERMER_PAVE;
  DEFINI_CLAVIER_NUMERIQUE(1, 1);
  const int haut = Numkey.Y + 3 * HauteurCarac;
  INIT_CONTROLE(&ControleClavier);
  ControleClavier.Validite = 1;
  ControleClavier.ValiditeAffichage = 1;
  ControleClavier.Rect = {static_cast<short>(Numkey.X + 178), static_cast<short>(haut + 58), 120,
                          112, 3, 0xFFFFFF, BLACK};
  Strncpy(ControleClavier.Message1, "OK", sizeof ControleClavier.Message1);
  ControleClavier.Appuie = OK_PAVE;
  AJOUT_CONTROLE(&TAB_CONTROLE, &ControleClavier);
  RectOk = ControleClavier.Rect;
  CHANGE_CAIRO(cCairo_0);
  AFF_CONTROLE(CONTROLE_COURANT());
  Presentateur.Flush();
  ECRIRE_ETAT();
}

void APPUIE_ZERO() {
  ++Appuis[cZero];
  MOD_CENTRE_FLOAT();
  ECRIRE_ETAT();
}

void DEROULE() { ECRIRE_ETAT(); }

// After every centre-list drawing: the scroll bar left of the list, then the state.
void APRES_CENTRE() {
  CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
  const tRectangle r = {static_cast<short>(MaxEcranX / 4 - 60), static_cast<short>(HautTouche + 60),
                        40, 300, 0, 0, 0};
  AFF_DEROULE_VER(r.X, r.Y, r.H, r.L, r.X, r.L, 0.3f, 0.2f, 1);
  COPY_ZONE_GRAPHIQUE(r, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
  AFF_ZONE_LCD(r);
  ECRIRE_ETAT();
}

// ---- The page ----

using R = tF_MENU_FAR;
constexpr uint16_t S = cHorsResume;

tPNG* Icones3[3] = {&XIconeGrapheFt, &XIconeGraphexy, &XIconeGraphetexte};

void OUVRIR_PAGE_FIXTURE() {
  memset(Nom, ' ', sizeof Nom);
  Entree_Courante = 0;
  RangeIHM = VraiRangeVoie[0];
  ZeroIHM = VraiZeroVoie[0];
  static const R pas = {APPUIE_PAS, &Pas, cNombre16 | cAvecFleches | S, 5, Msg({"Pas"}), nullptr,
                        nullptr, nullptr};
  static const R nom = {APPUIE_NOM, Nom, cNomIHM | S, 20, Msg({"Nom"}), nullptr, nullptr, nullptr};
  static const R liste = {APPUIE_LISTE, nullptr, cValidIHM | S, 1, Msg({"Liste"}), nullptr,
                          nullptr, nullptr};
  static const R pave = {APPUIE_PAVE, nullptr, cValidIHM | S, 1, Msg({"Pave"}), nullptr, nullptr,
                         nullptr};
  static const R enumere = {Compter<cEnum>, &E[0], cEnumere | S, 4, Msg({"Enum"}),
                            Msg({"a", "b", "c", "d"}), nullptr, nullptr};
  static const R deux = {Compter<cDeux>, &E[1], cEnumere | S, 2, Msg({"Deux"}),
                         Msg({"non", "oui"}), nullptr, nullptr};
  static const R cache = {Compter<cCache>, nullptr, cValidIHM | cToucheCachee, 1, Msg({"Cache"}),
                          nullptr, nullptr, nullptr};
  static const R zero = {APPUIE_ZERO, &ZeroIHM, cFloatValIHM | S, 0, Msg({"Zero"}), nullptr,
                         nullptr, nullptr};
  static const R valider = {Compter<cValider>, nullptr, cValidIHM | S, 1, Msg({"Valider"}),
                            nullptr, nullptr, nullptr};
  static const R mot = {Compter<cMot>, &Mot, cNombre16 | S, 5, Msg({"Mot"}), nullptr, nullptr,
                        nullptr};
  static const R e1 = {Compter<cE1>, &E[2], cEnumere1, 3, Msg({"E1"}), Msg({"x", "y", "z"}),
                       nullptr, nullptr};
  static const R large = {Compter<cLarge>, &E[3], cEnumere, 4, Msg({"Large"}),
                          Msg({"Premier choix tres long ici", "Deuxieme choix tres long ici",
                               "Troisieme choix tres long ici", "Quatrieme choix tres long ici"}),
                          nullptr, nullptr};
  static const R enumS = {Compter<cEnumS>, &E[4], cEnumereS, 3, Msg({"S"}), Msg({"p", "q", "r"}),
                          nullptr, nullptr};
  static const R sansLangue = {Compter<cSansLangue>, &E[5], cEnumSansLangue, 3, Msg({"SL"}),
                               Liste({"1", "2", "3"}), nullptr, nullptr};
  static const R enum1SL = {Compter<cEnum1SL>, &E[6], cEnum1SansLangue, 3, Msg({"1SL"}),
                            Liste({"u", "v", "w"}), nullptr, nullptr};
  static const R enum2 = {Compter<cEnum2>, &E[7], cEnum2, 2, Msg({"E2"}), Msg({"Off", "On"}),
                          nullptr, nullptr};
  static const R icones = {Compter<cIcones>, &E[8], cAvecIcone, 3, Msg({"Icones"}), Icones3,
                           nullptr, nullptr};
  static const R trig = {Compter<cTrig>, nullptr, cTrigLogIHM, 0, Msg({"Trig"}), nullptr, nullptr,
                         nullptr};
  static const R n16s = {Compter<cN16s>, nullptr, cNombre16Signed, 0, Msg({"N16s"}), nullptr,
                         nullptr, nullptr};
  static const R n8 = {Compter<cN8>, &N8, cNombre8, 3, Msg({"N8"}), nullptr, nullptr, nullptr};
  static const R n8s = {Compter<cN8s>, &N8s, cNombre8Signed, 4, Msg({"N8s"}), nullptr, nullptr,
                        nullptr};
  static const R v16 = {Compter<cV16>, &V16, cVirguleIHM, cVirguleMillieme, Msg({"V16"}),
                        Msg({"V"}), nullptr, nullptr};
  static const R v32 = {Compter<cV32>, &V32, cVirguleIHM, cVirgule32Bits, Msg({"V32"}), nullptr,
                        nullptr, nullptr};
  static const R g18 = {Compter<cG18>, &G18, cGrandNombreIHM, 0x42, Msg({"G18"}), nullptr,
                        nullptr, nullptr};
  static const R onoff = {Compter<cOnOff>, &Ensemble, cOnOffIHM, 0, Msg({"Voie"}),
                          Msg({"Off", "On"}), nullptr, nullptr};
  static const R ent = {Compter<cEnt>, nullptr, cEntIHM, 0, Msg({"Ent"}), nullptr, nullptr,
                        nullptr};
  static const R range = {Compter<cRange>, &RangeIHM, cFloatRangeIHM, 0, Msg({"Calibre"}),
                          nullptr, nullptr, nullptr};
  static const R coef = {Compter<cCoef>, &Coef, cCoefIHM, 0, Msg({"Coef"}), nullptr, nullptr,
                         nullptr};
  static const R icone = {Compter<cIcone>, nullptr, cIconeSeulIHM, 0, Msg({"Icone"}), nullptr,
                          &XIconeGraphetexte, nullptr};
  static const R coche = {Compter<cCoche>, &Coche, cValidAvecIcone, 1, Msg({"Coche"}),
                          Msg({"oui"}), nullptr, nullptr};
  static const R coul = {Compter<cCoul>, nullptr, cValCoulIHM, 0, Msg({"Couleur"}), nullptr,
                         nullptr, nullptr};
  static const R proc = {Compter<cProc>, nullptr, cValidProcedure, 0, Msg({"Proc"}), nullptr,
                         nullptr, nullptr};
  static const R dessin = {AFF_RANGE_CENTRE, nullptr, cSansMenuIHM, 0, Msg({"Dessin"}), nullptr,
                           nullptr, nullptr};

  RESET_MENU_TOTAL();
  LigneFixture = {};
  memset(LigneFixture.CursFi, 255, sizeof LigneFixture.CursFi);
  PtrLigneIHM = &LigneFixture;
  const R* const lignes[7][cNbToucheLigne] = {
      {&pas, &nom, &liste, &pave, &enumere, &deux, &cache, &zero, &valider, nullptr, &mot},
      {&e1},
      {&large, &enumS, &sansLangue, &enum1SL, &enum2, &icones},
      {},
      {&trig, &n16s, &n8, &n8s, &v16, &v32, &g18},
      {},
      {&onoff, &ent, &range, &coef, &icone, &coche, &coul, &proc, &dessin},
  };
  const tMessage* titres[7] = {Msg({"Essai"}), Msg({"Ligne 1"}), Msg({"Grands choix"}),
                               &M_SeparCentre, Msg({"Nombres"}), &NIL, Msg({"Voies"})};
  for (int l = 0; l < 7; ++l) {
    pTabMesMenu[l] = titres[l];
    for (int k = 0; k < cNbToucheLigne; ++k) Tab_Menu_Fi[l * cNbToucheLigne + k] = lignes[l][k];
  }
  LigneMax = 7;
  AffSupEcran = APRES_CENTRE;
  ProcDEROUL_VER = DEROULE;
  ContexteIHM.TypeIHM = cIHMMenu;
  ContexteIHM.Contexte_Touche = cValidite_Ihm;
  CouleurIHMCourante = 0x3080C0;
  CouleurIHM = &CouleurIHMCourante;
  // A clean page: the centre background over the start page.
  CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
  const tRectangle ecran = {0, HautTouche, MaxEcranX, static_cast<short>(MaxEcranY - HautTouche),
                            0, 0, 0};
  PEINDRE_ZONE_ECRAN(ecran, cCairo_ZONE_VECTEUR, cCoulFondCentre);
  COPY_ZONE_GRAPHIQUE(ecran, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
  AFFICH_IMAGE_ZONE(&ecran);
  AFF_MENU();
  ECRIRE_ETAT();
}

}  // namespace

int main(int argc, char** argv) {
  PremierePage = OUVRIR_PAGE_FIXTURE;
  return PROGRAMME_PRINCIPAL(argc, argv);
}
