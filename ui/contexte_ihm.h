// The UI context: kind of page, key context, which controls are live and the key repeat state.
// A modal pop-up saves it in SavContexteIHM before it takes over the input. Main loop thread.
#pragma once

enum tTypeIHM : char {
  cIHMRien, cIHMQuiSertARien, cIHMEntGlobal, cIHMOnOff, cIHMDepart, cIHMEntree1, cIHMEntree_New,
  cIHMEntLogique, cIHMMenu, cIHMPapier, cIHMDeclench, cIHMScript, cIHMScriptSauvegarde,
  cIHMScriptFichier, cIHMScriptVoies, cIHMScriptTimeOut, cIHMSeuilTrig, cIHMAcquMixte,
  cIHMGraphique, cIHMCartouche, cIHMEtalonnage, cIHMMecanique, cIHMSimulClavier, cIHMEPA_Ent,
  cIHMEPA_OnOff, cIHM_Config_EPA, cIHMGabarit, cIHMGestionFichier, cIHM_DMM, cIHMMode,
  cIHM_Script_Radio, cIHM_MENU_DATE, cIHM_TEXTE, cIHM_FenetreOption1, cIHM_TEST_2, cIHM_SENTPWM,
  cIHM_VoieExterne, cIHM_CANAFF, cIHM_CAN, cIHM_LIN, cIHM_LIN_CONF
};
static_assert(cIHMGraphique == 18 && cIHM_Script_Radio == 30 && cIHM_LIN_CONF == 40);

enum tContexte_Touche : char {
  cContexteRien, cPageGarde, cValidite_Ihm, cFenetreUnique, cToucheNom, cToucheFichier,
  cTch_GraphiqueTotal, cTch_Graphique, cTch_Graph_Texte, cTch_Acquisition, cTch_SimulClavier,
  cTch_Fenetre, cTch_Abort
};
static_assert(cTch_Abort == 12);

enum : char { cControleInactive = 0, cFenetreBloque = 1, cControleActive = 2 };
enum : char { cSansControle = 0, cControlRadio = 1, cControleListe = 2 };

struct tContexteIHM {
  tTypeIHM TypeIHM;                  // kind of page
  tContexte_Touche Contexte_Touche;  // key context
  char ValiditeControleFenetre;      // cControleInactive, cFenetreBloque, cControleActive
  char ControleRadio;                // cSansControle, cControlRadio, cControleListe
  char ValiditeBarreMenu;
  char ValiditeBarGraphe;
  char ValiditePhoto;
  char ValiditeClavier;
  char ControleDerouleVER;
  char ControleDerouleHOR;
  short Cpte_Repeat;                 // repeat count (step multiplier of the value editors)
  unsigned char Auto_Repeat;         // 0 none, 1 accelerating, 2 on every poll
};

extern tContexteIHM ContexteIHM;
extern tContexteIHM SavContexteIHM;
