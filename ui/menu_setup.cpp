// Soft-key line of the set-up menu: the factory reset with its confirmation, the internal-name
// editor, the set-up file load through the file manager, the set-up printout and the Diri
// set-up variants. Every change is refused while an acquisition or a trace runs. Main thread.
#include "display/bargraphe.h"
#include "paper/cartouche.h"
#include "remote/var_itf.h"
#include "ui/config_actions.h"
#include "ui/garde_acquis.h"
#include "ui/menu_base.h"
#include "ui/menu_config.h"
#include "ui/menu_setup.h"

#include <cstdio>
#include <cstring>

#include "app/coherence.h"
#include "core/config_store.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "customer/services.h"
#include "display/tabcyc.h"
#include "filemanager/liste_fichiers.h"
#include "storage/services.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/fenetres.h"
#include "ui/menu_fi.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/sound.h"
#include "ui/texte_nom.h"

unsigned char LigneSetup = 0;
char NumeroFichier = 1;
char Affiche_Warning = 0;

const tF_MENU_FAR Men_InitSetup = {MOD_INIT, nullptr, cValidIHM, 1, &M_SetupInit, nullptr,
                                   nullptr, nullptr};
const tF_MENU_FAR Men_InterneSetup = {MODIF_NOMFICHIER_INTERNE, nullptr, cValidIHM, 1,
                                      &M_SetupNom, nullptr, nullptr, nullptr};
// Kept without text: saving to a set-up file is done by the file pages.
const tF_MENU_FAR Men_SauveSetup = {MOD_SAUVE_CONF_DISQUE, nullptr, cValidIHM, 1, &NIL, nullptr,
                                    nullptr, nullptr};
const tF_MENU_FAR Men_RecupSetup = {MOD_RECUP_CONF_DISQUE, nullptr, cValidIHM, 1, &M_SetupRecup,
                                    nullptr, nullptr, nullptr};
const tF_MENU_FAR Men_ImprimeSetUp = {APPEL_CARTOUCHE, nullptr, cValidIHM, 1, &M_SetupImprime,
                                      nullptr, nullptr, nullptr};
const tF_MENU_FAR Men_ConfigDiriNormal = {MOD_CONFIG_DIRI_Normal, nullptr, cValidIHM, 1,
                                          &M_ConfigDiriNormal, nullptr, nullptr, nullptr};
const tF_MENU_FAR Men_ConfigDiriBis = {MOD_CONFIG_DIRI_Bis, nullptr, cValidIHM, 1,
                                       &M_ConfigDiriBis, nullptr, nullptr, nullptr};
const tF_MENU_FAR Men_ConfigDiriSimu = {MOD_CONFIG_DIRI_Simu, nullptr, cValidIHM, 1,
                                        &M_ConfigDiriSimu, nullptr, nullptr, nullptr};

namespace {

constexpr int cLongNomInterne = 15;

}  // namespace

void AFF_MEN_SETUP(int line) {
  if (line < 0 || line >= cNbLigneMenu) return;
  Fonc_Retour = nullptr;
  LigneSetup = static_cast<unsigned char>(line);
  pTabMesMenu[line] = &M_Configuration;
  const tF_MENU_FAR** touches = &Tab_Menu_Fi[line * cNbToucheLigne];
  touches[0] = &Men_InitSetup;
  touches[1] = &Men_InterneSetup;
  touches[2] = &Men_SauveSetup;
  touches[3] = &Men_RecupSetup;
  touches[4] = &Men_ImprimeSetUp;
  if (DiriVudi != 0) {
    touches[6] = &Men_ConfigDiriNormal;
    touches[7] = &Men_ConfigDiriBis;
    touches[8] = &Men_ConfigDiriSimu;
  }
}

// ---- Factory reset ----

void MOD_INIT() {
  if (ContexteIHM.TypeIHM == cIHM_Config_EPA) return;
  if (TEST_ACQU()) return;
  AFFICH_VALID(VALID_INIT_CONFIG, 1);
}

void VALID_INIT_CONFIG() {
  Affiche_Warning = 1;
  INIT_PARAM_ITF();
  REINITIALISER_CONFIG();
  AFF_ONOFF_GRAPHE();
  TabMessage = &Tab_Init_Fini;
  VRAI_AFF_MESSAGE(1);
  TypeSon.store(11, std::memory_order_relaxed);
}

// ---- Set-up file load ----

void MOD_RECUP_CONF_DISQUE() {
  if (TEST_ACQUIS() || AFF_ERREUR_NB_DISQUE()) return;
  REMETTRE_LIGNE();
  POSITION_USB2();
  SupportFichier = 2;
  AttributCalcul = 1;
  TypeDeFichierDemande = 1;
  ModeSauvegardeFichier = 1;
  ConfBase.TypeDisque = 0;
  // The file manager loads the chosen set-up when its return is the configuration page.
  LeRetourMenu = T_MENU_NEW;
  Fonc_Return = RETOUR_RECUP_CONF_DISQUE;
  if (PtrLigneIHM != nullptr && LigneSetup + 1 < cNbLigneMenu) PtrLigneIHM->CursFi[LigneSetup + 1] = 255;
  CAL_MESS_REPERTOIRE();
  APPEL_FICHIER();
}

// Back to the configuration page (reopening the file manager here would never leave it).
void RETOUR_RECUP_CONF_DISQUE() { T_MENU_NEW(); }

// ---- Internal name ----

void MODIF_NOMFICHIER_INTERNE() {
  if (TEST_ACQUIS()) return;
  std::memset(BufferNom, 0, sizeof BufferNom);
  std::memset(BufferNom, ' ', 12);
  std::memset(BufferNom + 12, ' ', cLongNomInterne - 12);
  LongBufferNom = cLongNomInterne;
  CurseurNom = 0;
  std::snprintf(MessageExplicatifTexte, sizeof MessageExplicatifTexte, "6 %s",
                POS_MESS(&M_MaxCaractere));
  Fonc_Annule = nullptr;
  Fonc_Return = VALIDER_MODIF_NOMFICHIER;
  AFF_CLAVIER_RECTANGLE();
}

void VALIDER_MODIF_NOMFICHIER() {
  if (Fonc_Annule != nullptr) Fonc_Annule();
}

void NUMERO_FICHIER() {
  if (NumeroFichier < 1) NumeroFichier = 1;
  if (NumeroFichier > 15) NumeroFichier = 15;
}

// ---- Diri set-up variants ----

void MOD_CONFIG_DIRI(char v) {
  if (TEST_ACQUIS()) return;
  Config.ChoixConfigDIRI = v;
  BaseDeTempsExterne = 0;
  SAUVE_CONFIG(&Config.ChoixConfigDIRI, sizeof Config.ChoixConfigDIRI);
  RESET_ETALON();
  INIT_SIMUL_DIRI();
}

void MOD_CONFIG_DIRI_Normal() { MOD_CONFIG_DIRI(0); }
void MOD_CONFIG_DIRI_Bis() { MOD_CONFIG_DIRI(1); }
void MOD_CONFIG_DIRI_Simu() { MOD_CONFIG_DIRI(2); }

// ---- Empty operations ----

void EFFACE_FICHIER_INTERNE() {}
void M_INTERNE() {}
void MOD_SAUVE_CONF_DISQUE() {}
void AFFICH_FICHIER_INTERNE() {}
void RETOUR_SAUVE_CONF_DISQUE() {}
char ESTQU_ON_EST_EN_FIC_INTERNE() { return 0; }
