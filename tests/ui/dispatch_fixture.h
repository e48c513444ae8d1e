// Headless screen plus the input state of the key and pointer dispatch reset: screen lit, no key
// pending, repeat state at rest, contexts cleared, the run's key-use marker already written, and
// the calls of the pending page bodies recorded in order.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "display/graphe_page.h"
#include "ecran_fixture.h"
#include "app/boucle.h"
#include "core/lumiere.h"
#include "app/ticks.h"
#include "remote/services.h"
#include "scripting/services.h"
#include "filemanager/liste_fichiers.h"
#include "filemanager/visionneuse.h"
#include "ui/boites.h"
#include "ui/clavier.h"
#include "ui/controles.h"
#include "ui/fenetres.h"
#include "ui/liste_radio.h"
#include "ui/menu_base.h"
#include "ui/sound.h"
#include "ui/touche.h"

// Resets what the dispatch reads and writes.
inline void ResetDispatchGlobals() {
  Info_Touche = 0;
  TchSouris = 0;
  PositionSourisX = PositionSourisY = 0;
  Action_Faite = 0;
  AppelTouche = 0;
  AttenteDeblocageClavier = 0;
  BufferLumiere = 4;
  Ancienne_Touche = 0;
  Nb_Zero_Touche_Zero = 12;
  Cycle_Temps = Nb_Cycles = 1;
  Bouger_Curseur = 0;
  OnaEuLaRoue = 0;
  Appel_Tch_Principale = 0;
  AppuieSurPagePrincipale = 0;
  Touchescrolling = 0;
  AppelScrolling = nullptr;
  LancerFinScrolling = nullptr;
  AppuieContinue = nullptr;
  OnAPeutEtreUnBug = 1;
  OnAAppuyerSurF7PuisF3 = 0;
  Debug_VKR7395 = 0;
  OnEstDansGnome = 0;
  NoyauVirtuel = 0;
  PageRelease = 0;
  FinProgramme = 0;
  EditionEnCours = 0;
  NombreFichierTotal = 0;
  mode_saisie_script = 0;
  ModeRemote = 0;
  GraphiqueComplet = 0;
  ModeAide = 0;
  AffMessageMalloc = 0;
  Fonc_Return = nullptr;
  Fonc_Annule = nullptr;
  TypeStatus = 0;
  RectMenuBase = {};
  DernierScriptVisite = -1;
  INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
  INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE_MENU);
  INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE_GRAPHIQUE);
  Ptr_TAB_CONTROLE = &TAB_CONTROLE;
  OnVientDappuyerSurLeControle = cAucunControle;
  ControleAppuyer = nullptr;
  VariableIncDec = 0;
  OnAUnChoixMultiple = 0;
  TypeSon = 0;
}

class DispatchTest : public EcranTest {
 protected:
  void SetUp() override {
    EcranTest::SetUp();
    ResetDispatchGlobals();
    ContexteIHM.Cpte_Repeat = 1;
    CHANGE_POLICE(cPoliceNormale);
    ClearCalls();
  }

  // Calls recorded since the last ClearCalls, without the hooks every dispatch runs (overlays of
  // the presentation with the base bar, printer and Wi-Fi take-backs).
  // A handler that opens the graph page is followed by the calls of the page it builds: only
  // the handler itself is kept.
  static std::vector<std::string> Appels() {
    static const std::set<std::string> bruit = {
        "AFFICHAGE_LIGNE_POINTILLEE", "ECR_TEXTE_INTERNE_RETICULE", "ECR_ZONE_CURSEUR", "AFFICH_FFT",
        "ECR_ZONE_MATH", "REVENIR_CHANGE_IMPRIMANTE", "REVENIR_CHANGE_RESEAU_WIFI",
        "TESTER_CONTROLE_RADIO", "AFFICHE_MENU_BASE"};
    static const std::set<std::string> pages = {"T_GRAPHIQUE", "MOD_RETICULE_GRAPHIQUE"};
    std::vector<std::string> out;
    for (const std::string& s : CallSequence()) {
      if (bruit.count(s)) continue;
      out.push_back(s);
      if (pages.count(s)) break;
    }
    return out;
  }

  // Colours drawn through cairo come one step under the word's channels (channel / 256).
  static bool Proche(uint32_t a, uint32_t b) {
    for (int k = 0; k < 24; k += 8) {
      const int d = static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF);
      if (d < -1 || d > 1) return false;
    }
    return true;
  }

  static void Pointeur(int x, int y) {
    PositionSourisX = static_cast<int16_t>(x);
    PositionSourisY = static_cast<int16_t>(y);
  }
};
