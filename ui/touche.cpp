// Key dispatch: the main-loop step (GERE_TOUCHE), the held-button repeat polled every 25 ms,
// the global keys and the dispatch of one code by key context. Main loop thread only; the 5 ms
// tick sets AppelTouche, which is cleared here.
#include <cstdio>

#include "app/boucle.h"
#include "core/config_store.h"
#include "core/lumiere.h"
#include "core/startup_vars.h"
#include "core/compteurs.h"
#include "core/timing.h"
#include "customer/services.h"
#include "display/curseurs.h"
#include "paper/services.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "remote/var_itf.h"
#include "scripting/services.h"
#include "filemanager/liste_fichiers.h"
#include "storage/services.h"
#include "filemanager/visionneuse.h"
#include "ui/boites.h"
#include "ui/capture.h"
#include "ui/clavier.h"
#include "ui/config_actions.h"
#include "ui/contexte_ihm.h"
#include "ui/fenetres.h"
#include "ui/ihmvisu.h"
#include "ui/menu_config.h"
#include "ui/menu_fi.h"
#include "ui/message_text.h"
#include "ui/texte_nom.h"
#include "ui/touche.h"
#include "ui/zones.h"

uint16_t Ancienne_Touche = 0;
uint8_t Nb_Zero_Touche_Zero = 0;
uint16_t Cycle_Temps = 1, Nb_Cycles = 1;
uint16_t ToucheFictive = 0;
char AppelToucheSouris = 0;
int NumeroDeToucheQuonAappuyer = 0;
uint8_t Bouger_Curseur = 0;
uint8_t OnaEuLaRoue = 0;
char ChangementFT_Curseur = 0;

namespace {

constexpr uint16_t cF1 = 2000, cF3 = 2002, cF7 = 2006, cF10 = 2009, cF11 = 2010, cF12 = 2011;
constexpr uint16_t cHaut = 2100, cGauche = 2101, cDroite = 2102, cBas = 2103, cInc = 2104,
                   cDec = 2105;
constexpr uint16_t cSourisGauche = 1001, cSourisDroite = 1002, cRoueBas = 1004;
constexpr uint16_t cCapture = 3000, cQuitter = 6666;

// Abort context (and the acquisition context after its own keys): F1 reaches soft key 0 only
// when the caller did not already send it there.
void ToucheAbort(uint16_t code, bool f1) {
  if (code == cSourisDroite) SOURIS_DROITE();
  else if (code == cF1 && f1) TOUCHE_MENU(0);
  else if (code == cSourisGauche) SOURIS_GAUCHE();
}

// Graph contexts 6 to 8.
void ToucheGraphique(uint16_t code, uint8_t bouger) {
  // The graph page drops a message box whole: its saved area and its shown state too, which
  // kept the box's rectangle off the screen and the file list deaf to taps.
  if (TabMessage || ModeAide != 0) {
    REAFFICHE_WARNING();
    TabMessage = nullptr;
    REAFFICH_FENETRE_SCROLL();
  }
  if (bouger == 1 && (code == cInc || code == cDec)) {
    BOUGER_CURSEUR(code);
    return;
  }
  TOUCHE_PRINCIPAL(code);
  TOUCHE_FLECHE(code);
}

}  // namespace

// ---- Main-loop step and repeat ----

void GERE_TOUCHE() {
  if (Info_Touche == 0 && AppelTouche.load(std::memory_order_relaxed) == 1) {
    AppelTouche.store(0, std::memory_order_relaxed);
    LECTURE_TOUCHE_PC();
  }
  if (Info_Touche == 0) return;
  uint16_t code = Info_Touche;
  if (code == cSourisGauche && CLAVIER_FICTIF()) code = ToucheFictive;
  if (Action_Faite == 0) {
    ACTION_TOUCHE(code);
    if (ContexteIHM.Auto_Repeat == 0) Action_Faite = 1;
    // Whatever the key or press changed in the set-up reaches its file (many handlers only
    // name the field they changed).
    SAUVE_IMAGES();
  }
  Info_Touche = 0;
}

void LECTURE_TOUCHE_PC() {
  // A press about to repeat: a release already queued ends it first.
  if (TchSouris > 0 && TchSouris == Ancienne_Touche && ContexteIHM.Auto_Repeat != 0) RELACHE_EN_FILE();
  // A release read from the queue ends the press at once (a read without a button otherwise
  // ends a repeating press only when it comes twice): the next press, even on the same
  // repeating control right after, is a new one.
  const bool relache = RelachePointeur != 0;
  RelachePointeur = 0;
  const uint16_t c = TchSouris > 0 ? static_cast<uint16_t>(TchSouris) : 0;
  tContexteIHM& ctx = ContexteIHM;
  if (c == 0) Nb_Zero_Touche_Zero = relache ? 2 : static_cast<uint8_t>(Nb_Zero_Touche_Zero + 1);
  if ((c == 0 && ctx.Auto_Repeat == 0) || Nb_Zero_Touche_Zero == 2) {
    Action_Faite = 0;
    ctx.Auto_Repeat = 0;
    ctx.Cpte_Repeat = 1;
    Cycle_Temps = 1;
    Nb_Cycles = 1;
    Nb_Zero_Touche_Zero = 12;
    Ancienne_Touche = 0;
  }
  if (c == 0) return;
  Nb_Zero_Touche_Zero = 0;
  Info_Touche = 0;
  if (c != Ancienne_Touche) {
    // A new press acts even when the code before it was a key read from the queue: nothing
    // but an empty read of the pointer would clear the key's "done" mark.
    Info_Touche = c;
    Action_Faite = 0;
  } else if (ctx.Auto_Repeat == 2) {
    Info_Touche = c;
  } else if (ctx.Auto_Repeat == 1) {
    if (Nb_Cycles != 0) {
      --Nb_Cycles;
    } else {
      Info_Touche = c;
      Cycle_Temps = static_cast<uint16_t>(Cycle_Temps / 2);
      Nb_Cycles = Cycle_Temps;
      // The step of the value editors grows by 2 per act; it never wraps negative.
      if (Cycle_Temps == 0 && ctx.Cpte_Repeat <= 32765) ctx.Cpte_Repeat += 2;
      else if (Cycle_Temps == 0) ctx.Cpte_Repeat = 32767;
    }
  }
  Ancienne_Touche = c;
}

// ---- Dispatch of one code ----

void ACTION_TOUCHE(uint16_t code) {
  const uint8_t bouger = Bouger_Curseur;
  Bouger_Curseur = 0;
  ONAEU_UNE_TOUCHE();
  if (INIT_LUMIERE() == 0) return;   // the code only lit the screen
  TEST_DIRI(code);
  TEST_VEZEZIVO(code);
  TOUCHE_KEYBORAD(code);
  switch (ContexteIHM.Contexte_Touche) {
    case cPageGarde:
      if (EditionEnCours) FERMER_NEDIT();
      else TOUCHE_PRINCIPAL(code);
      break;
    case cValidite_Ihm:
      REAFFICHE_WARNING();
      TOUCHE_PRINCIPAL(code);
      TOUCHE_FLECHE(code);
      break;
    case cFenetreUnique:
      SOURIS_GAUCHE();   // any code acts as a press at the last pointer position
      break;
    case cTch_Fenetre:
      SOURIS_GAUCHE();   // any code acts as a press at the last pointer position
      break;
    case cToucheNom:
      APPEL_CARAC(code);
      TOUCHE_FLECHE_NOM(code);
      TOUCHE_PRINCIPAL(code);
      TOUCHE_NOM(code);
      TOUCHE_SAISIE_SCRIPT(code);
      break;
    case cToucheFichier:
      REAFFICHE_WARNING();
      if (code == cBas || code == cInc) {
        if (NombreFichierTotal != 0) INC_TOUCHE();
      } else if (code == cRoueBas || code == cHaut || code == cDec) {
        if (NombreFichierTotal != 0) DEC_TOUCHE();
      } else {
        TOUCHE_PRINCIPAL(code);
      }
      break;
    case cTch_GraphiqueTotal:
    case cTch_Graphique:
    case cTch_Graph_Texte:
      ToucheGraphique(code, bouger);
      break;
    case cTch_Acquisition:
      REAFFICHE_WARNING();
      if (code == 3) T_TRACER();
      TOUCHE_MENU_PRINC(code);
      TOUCHE_FLECHE(code);
      ToucheAbort(code, false);   // F1 already reached soft key 0 above
      break;
    case cTch_SimulClavier:
      REAFFICHE_WARNING();
      TOUCHE_PRINCIPAL(code);
      break;
    case cTch_Abort:
      REAFFICHE_WARNING();
      ToucheAbort(code, true);
      break;
    default:
      break;   // cContexteRien and contexts above 12
  }
  OnaEuLaRoue = 0;
}

void TOUCHE_KEYBORAD(uint16_t code) {
  switch (code) {
    case 27:
      if (PageRelease == 1) {
        sys_chdir("/root");
        System("gnome-terminal --geometry 150x30+50+50");
        T_MENU_NEW();
      }
      break;
    case 15:
      T_MECA();
      break;
    case cF11:
      RESET_TIMER();
      break;
    case 244:
      CREE_FICHIER_BMP();
      break;
    case cQuitter:
      if (Debug_VKR7395 || OnEstDansGnome || NoyauVirtuel || PageRelease) FinProgramme.store(1);
      break;
    default:
      break;
  }
}

void ONAEU_UNE_TOUCHE() {
  if (OnAPeutEtreUnBug == 1) return;
  OnAPeutEtreUnBug = 1;
  char commande[96];
  snprintf(commande, sizeof commande, "echo 1 >%s", "/root/OnAPeutEtreUnBug");
  System(commande);
  Sync();
}

void TOUCHE_PRINCIPAL(uint16_t code) {
  TOUCHE_MENU_PRINC(code);
  switch (code) {
    case 3: APPEL_TH(&Men_T_TRACER); break;
    case 4: APPEL_TH(&Men_T_GRAPHIQUE); break;
    case 5: APPEL_TH(&Men_T_SORTIE); break;
    case 18: APPEL_TH(&Men_T_PAPIER); break;
    case 19: APPEL_TH(&Men_T_ONOFF); break;
    case 22: APPEL_TH(&Men_AVANCE_MOTEUR); break;
    case 24: APPEL_TH(&Men_T_DECLEN); break;
    case 14: APPEL_NAME_DAT(); break;
    // 15 (mechanical page) is a global key of TOUCHE_KEYBORAD: not opened a second time here.
    case 27: T_COMPLET(); break;
    case cSourisGauche: SOURIS_GAUCHE(); break;
    case cSourisDroite: SOURIS_DROITE(); break;
    default: break;
  }
}

void TOUCHE_MENU_PRINC(uint16_t code) {
  if (code == cF7) OnAAppuyerSurF7PuisF3 = 1;
  else if (code == cF3) OnAAppuyerSurF7PuisF3 |= 2;
  if (code >= cF1 && code <= cF10) TOUCHE_MENU(code - cF1);
  else if (code == cF11) RESET_TIMER();
  else if (code == cF12) MODE_AIDE();
  else if (code == cCapture) CREE_FICHIER_BMP();
  if (code != cF7 && code != cF3) OnAAppuyerSurF7PuisF3 = 0;
}

void TOUCHE_FLECHE(uint16_t code) {
  switch (code) {
    case cHaut: UP_TOUCHE(); break;
    case cGauche: TOUCHE_GAUCHE(); break;
    case cDroite: TOUCHE_DROITE(); break;
    case cBas: DOWN_TOUCHE(); break;
    case cInc: INC_TOUCHE(); break;
    case cDec:
    case cRoueBas: DEC_TOUCHE(); break;
    default: break;
  }
}

void TOUCHE_FLECHE_NOM(uint16_t code) {
  switch (code) {
    case cHaut: UP_TOUCHE_NOM(); break;
    case cGauche: CURS_NOM_GAUCHE(); break;
    case cDroite: CURS_NOM_DROITE(); break;
    case cBas: DOWN_TOUCHE_NOM(); break;
    case cInc: INC_TOUCHE_NOM(); break;
    case cDec:
    case cRoueBas: DEC_TOUCHE_NOM(); break;
    default: break;
  }
}

void TOUCHE_SAISIE_SCRIPT(uint16_t code) {
  if (mode_saisie_script != 1) return;
  switch (code) {
    case 127: TOUCHE_SUPPR(); break;
    case 9: AJOUT_TAB(); break;
    case 13: SAUT_LIGNE(); break;
    case 8: APPEL_DEL(); break;
    case cHaut: MOV_UP(); break;
    case cGauche: APPEL_LEFT(); break;
    case cDroite: APPEL_RIGHT(); break;
    case cBas: MOV_DOWN(); break;
    default: break;
  }
}

void TOUCHE_NOM(uint16_t code) {
  if (mode_saisie_script == 1) return;
  if (code == 13) {
    OUBLIER_FENETRE_FERMEE();
    void (*f)() = Fonc_Return;
    Fonc_Return = nullptr;   // cleared first: the function may open a window of its own
    if (f) f();
  } else if (code == 127) {
    TOUCHE_SUPPR_NOM();
  }
}

void TOUCHE_SUPPR_NOM() {
  const int n = LongBufferNom;
  if (n > static_cast<int>(sizeof BufferNom) || CurseurNom >= n) return;
  for (int i = CurseurNom; i < n - 1; ++i) BufferNom[i] = BufferNom[i + 1];
  BufferNom[n - 1] = ' ';
  METTRE_CAR_ON();
}

void MODE_AIDE() {}
