// Base menu bar: button sets by TypeStatus, drawing in zone 2 then copied to the screen image,
// the clock, the main-page key with the keyboard unlock and the hidden picture, and the bar's
// trace, memory-view and time-chart keys. Main loop thread only; AttenteDeblocageClavier is
// decremented by the 5 ms tick.
#include "acquisition/etat_partage.h"
#include "core/timing.h"
#include "display/graphe_page.h"
#include "ui/garde_acquis.h"
#include "ui/menu_base.h"

#include <cstring>

#include "ui/souris.h"
#include "core/config_store.h"
#include "core/date_heure.h"
#include "core/option_vars.h"
#include "core/compteurs.h"
#include "core/type.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "customer/services.h"
#include "display/sortie.h"
#include "paper/services.h"
#include "platform/calllog.h"
#include "platform/clock.h"
#include "power/services.h"
#include "remote/services.h"
#include "scripting/services.h"
#include "settings/services.h"
#include "storage/services.h"
#include "ui/capture.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_principale.h"
#include "ui/primitives.h"
#include "ui/string_helpers.h"
#include "ui/texte.h"
#include "ui/touche.h"
#include "ui/zones.h"

tRectangle RectMenuBase = {};
tControle Ctrl_PRINCIPALE = {};
char TypeStatus = 0;
// Zeroed by the press that starts the unlock countdown, so only the presses that follow it are
// counted.
int AppuieSurPagePrincipale = 0;
int64_t Temps_Cafe = 0;
// Where a sub-window (file page, colour picker, ...) returns: set by the page that opened it.
void (*LeRetourMenu)() = nullptr;
// Length of the current run of main-page presses. It goes back to 0 at the sixth press whether or
// not the run was quick enough.
uint8_t Appel_Tch_Principale = 0;

namespace {

constexpr int64_t cDelaiCafe = 5000000;      // six presses within 5 s show the picture
constexpr int cAttenteDeblocage = 600;       // 3 s of 5 ms ticks
constexpr int cPressionsDeblocage = 3;       // further presses that unlock

// The lock and the name display count as on only when the stored word equals MOT_VALIDE; any other
// value means off.
bool ClavierBloque() { return ConfBase.BlocageClavier == MOT_VALIDE; }
bool NomConfigVisible() { return ConfBase.ValidNomConfigCourante == MOT_VALIDE; }

// One button one width left of the previous.
void Ajout(tRectangle& rect, tPNG* icon, void (*f)(), uint32_t couleur) {
  // The caller's rectangle itself moves, before the button is added, so successive calls walk left
  // and the first button ends where rect.X stood. With X = 500 and L = 60 the buttons start at
  // 440, 380, 320.
  rect.X = static_cast<short>(rect.X - rect.L);
  // The colour goes into a copy, so a red record button does not tint the buttons added after it.
  tRectangle r = rect;
  r.Couleur = couleur;
  r.CouleurLigne = couleur;
  AJOUT_BUTTON_ICONE(r, "", "", icon, f);
}
void Ajout(tRectangle& rect, tPNG* icon, void (*f)()) { Ajout(rect, icon, f, rect.Couleur); }

tRectangle HautColonne() {
  return {cDebToucheMenu, 0, static_cast<short>(MaxEcranX - cDebToucheMenu), HautTouche, 1,
          COULEUR_MENU_BASE(), COULEUR_MENU_BASE()};
}

// Compiles the function-channel scripts first; the action continues from f.
bool CompilerAvant(void (*f)()) {
  // False means no script window was visited and the caller carries on with its action. True means
  // the compilation window has been opened and the caller must return at once, since f resumes the
  // action.
  if (DernierScriptVisite < 0) return false;
  Entree_Courante = static_cast<char>(DernierScriptVisite + PREMIERE_VOIE_FONCTION);
  CHANGE_CAIRO(cCairo_0);
  // Set before the window opens, so the continuation is already in place when the compilation
  // ends.
  RET_COMPILATION = f;
  FENETRE_COMPILATION();
  return true;
}

// Draws over the whole screen, then changes the page context so that later input is no longer
// handled for the page that was showing.
void MontrerCafe() {
  CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
  AFF_PNG_ECRAN(&XIconecafe);
  AFF_ZONE_LCD(FenetreTotal);
  CHANGE_CAIRO(cCairo_0);
  ContexteIHM.TypeIHM = cIHMRien;
  ContexteIHM.Contexte_Touche = cPageGarde;
}

}  // namespace

// ---- Button sets ----

int AJOUT_MENU_NORMAL(tRectangle rect) {
  Ajout(rect, &XIconePhoto, CREE_FICHIER_BMP);
  Ajout(rect, &PNG_media_record, LANCE_T_TRACER, LIGHTRED);
  Ajout(rect, &PNG_media_playback_start, LANCE_T_SORTIE);
  Ajout(rect, &XIconeGrapheFt, LANCE_T_SCOPE_FT);
  // Must equal the number of Ajout calls above: INIT_RECTANGLE_MENU_BASE derives the row's width
  // from it. The rectangle came by value, so the caller's copy has not moved.
  return 4;
}

int AJOUT_MENU_GRA_EPA(tRectangle rect) {
  Ajout(rect, &XIconePhoto, CREE_FICHIER_BMP);
  Ajout(rect, &PNG_media_record, LANCE_T_TRACER, LIGHTRED);
  Ajout(rect, &PNG_media_playback_start, LANCE_T_SORTIE);
  Ajout(rect, &XIconeGrapheFt, FORM_SCOPE_EPA);
  Ajout(rect, &XIconeEPA, CONF_EPA);
  return 5;
}

int AJOUT_MENU_GRA_DIRECT(tRectangle rect) {
  Ajout(rect, &PNG_media_record, LANCE_T_TRACER, LIGHTRED);
  Ajout(rect, &XIconeAvanceRapide, T_AVANCE_PAPIER);
  return 2;
}

int AJOUT_MENU_FIC_TEXTE(tRectangle rect) {
  Ajout(rect, &XIconePhoto, CREE_FICHIER_BMP);
  Ajout(rect, &XIconeGoto, RETOUR_FIC_TEXTE);
  Ajout(rect, &PNG_go_down48, FIC_TEXTE_PLUS);
  Ajout(rect, &PNG_go_up48, FIC_TEXTE_MOINS);
  Ajout(rect, &PNG_gauche48, FIC_TEXTE_GAUCHE);
  Ajout(rect, &PNG_droite48, FIC_TEXTE_DROITE);
  return 6;
}

void INIT_RECTANGLE_MENU_BASE() {
  // Starts at the column's left edge, so the first button added ends exactly there. Its Y has to
  // be read before RectMenuBase is cleared below.
  const tRectangle bouton = {cDebToucheMenu, RectMenuBase.Y, HautTouche, HautTouche, 1,
                             COULEUR_MENU_BASE(), COULEUR_MENU_BASE()};
  RectMenuBase = {};
  // New buttons go to the table this pointer designates. It is turned to the bar's table while the
  // row is built and set to the page's table at the end; without that, the page's controls would
  // land among the bar's.
  Ptr_TAB_CONTROLE = &TAB_CONTROLE_MENU;
  INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE_MENU);
  int n = 0;
  switch (TypeStatus) {
    case 0:
      // With the global heading interface n stays 0 and the bar has no buttons, as for an unknown
      // TypeStatus.
      if (ContexteIHM.TypeIHM != cIHMEntGlobal) n = AJOUT_MENU_NORMAL(bouton);
      break;
    case 1:
    case 4: n = AJOUT_MENU_NORMAL(bouton); break;
    case 2: n = AJOUT_MENU_GRA_EPA(bouton); break;
    case 3: n = AJOUT_MENU_GRA_DIRECT(bouton); break;
    case 5: n = AJOUT_MENU_FIC_TEXTE(bouton); break;
    default: break;
  }
  // Each button is HautTouche wide: with four buttons and HautTouche = 60 the row starts 240
  // pixels left of the column. The width then runs to the right screen edge, so the rectangle
  // covers the column top as well.
  const short x = static_cast<short>(cDebToucheMenu - n * HautTouche);
  RectMenuBase = {x, 1, static_cast<short>(MaxEcranX - x), HautTouche, 1, COULEUR_MENU_BASE(),
                  COULEUR_MENU_BASE()};
  Ptr_TAB_CONTROLE = &TAB_CONTROLE;
}

// ---- Drawing ----

// Icon of the acquisition mode.
tPNG* ICONE_MODE() {
  // The order sets the priority: the EPA mode hides all others, and within acquisition mode 1 the
  // file icon wins over the template one, which wins over memory. The paper icons are reached only
  // outside mode 1.
  if (Config.Valid_Epa_1000) return &XIconeEPA;
  if (Config.ModeAcqui == 1) {
    if (Config.ModeFichier == 1) return &XIconeDisque;
    if (Config.ValidGabarit == 1) return &XIconegonogo;
    return &XIconeram;
  }
  return Config.ModePapier == 1 ? &XIconePrintertexte : &XIconePrinterft;
}

// The set-up name shown under the main-page key, "" when it is not shown.
void TEXTE_NOM_CONFIG(char* out, size_t size) {
  if (!out || size == 0) return;
  // Emptied first, so a hidden name leaves a valid empty string.
  out[0] = 0;
  if (!NomConfigVisible()) return;
  char nom[27];
  // The stored name is taken as 26 raw bytes and terminated here, so it need not carry its own end
  // mark.
  memcpy(nom, ConfBase.NomConfigCourante, 26);
  nom[26] = 0;
  NORMER_MESSAGE(nom, MaxEcranX - cDebToucheMenu - 4);
  Strncpy(out, nom, size);
}

void PREPARE_CTRL_PRINCIPALE() {
  tControle& c = Ctrl_PRINCIPALE;
  INIT_CONTROLE(&c);
  c.Validite = 1;
  c.ValiditeAffichage = 1;
  // Leaves a square of HautTouche at the column's left for the clock and the mode icon.
  const short x = static_cast<short>(cDebToucheMenu + HautTouche);
  c.Rect = {x, 0, static_cast<short>(MaxEcranX - x),
            static_cast<short>(HautTouche - (NomConfigVisible() ? HauteurCarac : 0)), 1,
            COULEUR_MENU_BASE(), COULEUR_MENU_BASE()};
  // First match wins: lock, expert, remote, then the ordinary label. Lock and expert share an
  // icon, but the locked key carries no text.
  if (ClavierBloque()) {
    c.Icone = &XIconecle;
  } else if (ConfBase.ModeExpert == 1) {
    c.Icone = &XIconecle;
    Strncpy(c.Message1, POS_MESS(&M_ModeExpert_0), sizeof c.Message1);
    Strncpy(c.Message2, POS_MESS(&M_ModeExpert_1), sizeof c.Message2);
  } else if (ModeRemote.load(std::memory_order_relaxed) == 1) {
    c.Icone = &PNG_package_system;
    Strncpy(c.Message1, POS_MESS(&M_RetourRemote), sizeof c.Message1);
  } else {
    c.Icone = &PNG_package_system;
    Strncpy(c.Message1, POS_MESS(&M_MENU_PRINC1), sizeof c.Message1);
    Strncpy(c.Message2, POS_MESS(&M_MENU_PRINC2), sizeof c.Message2);
  }
}

uint32_t COULEUR_HEURE() {
  // Any state other than 0 and 2 gives red. In state 2 the green needs all three conditions
  // together; otherwise the clock is dark blue.
  switch (HeureOK.load(std::memory_order_relaxed)) {
    case 0: return cCoulTempsCar;
    case 2:
      if (DiriVudi && ConfBase.Type_PTP_MAITRE == 1 && ConfBase.NTP_OU_PTP == 1)
        return DEFINI_COULEUR_RGB(0, 170, 0, 0);   // two-thirds green
      return BLUE_SOMBRE;
    default: return RED;
  }
}

void AFFICH_HEURE() {
  const tRectangle& f = FenetreGlobal;
  if (f.L > 19 && f.H > 19 && f.Y <= 19) return;   // the open pop-up covers the clock
  CHANGE_POLICE(16);
  CurseurX = static_cast<short>(cDebToucheMenu + (Appareil_VKR7396 == 1 ? 16 : 4));
  CurseurY = 3;
  CoulCar = COULEUR_HEURE();
  char heure[9];
  memcpy(heure, timebuf, 8);
  heure[8] = 0;
  // Saved and put back because the clock can be drawn on its own, amid a caller's own text
  // settings.
  const char sansFond = TexteSansFond;
  TexteSansFond = 1;
  ECR_TEXTE(heure);
  TexteSansFond = sansFond;
  CHANGE_POLICE(cPoliceNormale);
}

bool MENU_BASE_DANS_ZONE(int X, int Y, int L, int H) {
  auto recouvre = [&](const tRectangle& r) {
    // Edges that merely touch do not overlap: a zone with X = 0 and L = 100 misses a rectangle
    // starting at 100. An empty rectangle never matches.
    return r.L > 0 && r.H > 0 && r.X < X + L && X < r.X + r.L && r.Y < Y + H && Y < r.Y + r.H;
  };
  return recouvre(RectMenuBase) || recouvre(HautColonne());
}

void AFFICHE_MENU_BASE() {
  VKR_PROBE("AFFICHE_MENU_BASE");   // noted for the checks of the presentation's overlays
  if (GraphiqueComplet == 1) return;
  CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
  CHANGE_POLICE(cPoliceNormale);
  const bool nom = NomConfigVisible();
  const tRectangle colonne = HautColonne();
  // Both backgrounds come first, as they would paint over the icons, labels and clock drawn below.
  AFF_RECTANGLE(RectMenuBase);
  AFF_RECTANGLE(colonne);

  tControle mode;
  INIT_CONTROLE(&mode);
  mode.ValiditeAffichage = 1;
  // Fits between the 20-pixel clock band and the name row: 20 plus this height gives HautTouche -
  // HauteurCarac, the very Y where the name is written.
  mode.Rect = {cDebToucheMenu, 20, HautTouche,
               static_cast<short>(HautTouche - 20 - (nom ? HauteurCarac : 0)), 1,
               COULEUR_MENU_BASE(), COULEUR_MENU_BASE()};
  mode.Icone = ICONE_MODE();
  const tRectangle bande = {cDebToucheMenu, 0, HautTouche, 20, 0, COULEUR_MENU_BASE(),
                            COULEUR_MENU_BASE()};
  AFF_RECTANGLE(bande);
  AFF_BUTTON(&mode);

  PREPARE_CTRL_PRINCIPALE();
  TexteSansFond = 1;
  AFF_BUTTON(&Ctrl_PRINCIPALE);
  if (nom) {
    char texte[27];
    TEXTE_NOM_CONFIG(texte, sizeof texte);
    CurseurX = static_cast<short>(cDebToucheMenu + 2);
    CurseurY = static_cast<short>(HautTouche - HauteurCarac);
    CoulCar = cCoulTextMessage;
    ECR_TEXTE(texte);
  }
  TexteSansFond = 0;

  AFFICH_HEURE();
  AFF_TIMER();
  // Draws the buttons as last built by INIT_RECTANGLE_MENU_BASE, which must therefore run after a
  // change of TypeStatus for the new set to appear.
  AFF_TOUS_CONTROLES(&TAB_CONTROLE_MENU);
  CHANGE_POLICE(cPoliceNormale);

  COPY_ZONE_GRAPHIQUE(static_cast<const tRectangle&>(RectMenuBase), cCairo_ZONE_VECTEUR,
                      cCairo_ZONE_GRAPHIQUE);
  COPY_ZONE_GRAPHIQUE(colonne, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
  // Put straight on the window: the presentation calls this bar as its last overlay.
  AFF_ZONE_LCD(RectMenuBase);
  AFF_ZONE_LCD(colonne);
  CHANGE_CAIRO(cCairo_0);
}

// ---- Pointer ----

bool TOUCHE_PAGE_PRINCIPALE() {
  if (ContexteIHM.ValiditeBarreMenu == 1) return false;   // bar switched off for the page
  const int x = PositionSourisX, y = PositionSourisY;
  // The key's active area is the whole column top, clock and mode icon included, which is wider
  // than the rectangle of Ctrl_PRINCIPALE.
  if (!(y < HautTouche && x > cDebToucheMenu)) {
    if (ClavierBloque()) return true;   // every other press is ignored while locked
    return TESTER_MENU_MENU();
  }
  if (ClavierBloque()) {
    // Unlocking takes four presses: this one starts the 3 s countdown, two more are only counted,
    // and the third after it unlocks. If the countdown reaches 0 before that, the next press
    // starts over from here.
    if (AttenteDeblocageClavier.load(std::memory_order_relaxed) == 0) {
      AttenteDeblocageClavier.store(cAttenteDeblocage, std::memory_order_relaxed);
      AppuieSurPagePrincipale = 0;
      return true;
    }
    if (++AppuieSurPagePrincipale < cPressionsDeblocage) return true;
    // Cleared before the save so that the unlocked state is what gets stored. The same press then
    // goes on as an ordinary one and opens the main page.
    ConfBase.BlocageClavier = 0;
    SAUVE_GLOBAL();
  }
  AttenteDeblocageClavier.store(0, std::memory_order_relaxed);
  // Only the first press of a run is timed. Six presses ending at 4.5 s show the picture; ending
  // at 6 s they open the main page, and the next press starts a new run.
  if (Appel_Tch_Principale == 0) Temps_Cafe = MonoMicros();
  ++Appel_Tch_Principale;
  if (Appel_Tch_Principale >= 6) {
    const bool vite = MonoMicros() - Temps_Cafe < cDelaiCafe;
    Appel_Tch_Principale = 0;
    if (vite && ConfBase.BlocageClavier == 0 && ConfBase.ModeExpert == 0) {
      MontrerCafe();
      return true;
    }
  }
  PAGE_PRINCIPALE();
  return true;
}

// ---- Bar keys ----

void LANCE_T_TRACER() {
  if (CompilerAvant(RETOUR_COMP_TRACE)) return;
  T_TRACER();
}

void LANCE_T_SORTIE() {
  if (CompilerAvant(RETOUR_COMP_SORTIE)) return;
  // Checked only when no compilation was started; either test being true abandons the memory view.
  if (ERREUR_ACQUIS() || TEST_ACQUIS(PAGE_PRINCIPALE)) return;
  T_SORTIE();
}

void LANCE_T_SCOPE_FT() {
  if (CompilerAvant(RETOUR_COMP_FT)) return;
  CHANGE_AFFMEM_FT();
  MOD_GRAPHE_SCOPE_FT();
}
