// Screen captures to numbered PNG files and graticule pictures. Main loop thread.
#include "display/form_graphique.h"
#include "display/scroll.h"
#include "ui/capture.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/varconfbase.h"
#include "display/bornes.h"
#include "display/graphe_page.h"
#include "display/menu_graphique.h"
#include "paper/services.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "scripting/services.h"
#include "storage/services.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_principale.h"
#include "ui/string_helpers.h"
#include "ui/zones.h"

int NbBMP = -1;

namespace {

std::string DossierScan;  // folder being scanned (for entries of unknown type)

}  // namespace

int NUMERO_FICHIER_PNG(const char* name) {
  if (!name || strncmp(name, "PNG", 3) != 0) return -1;
  const char* p = name + 3;
  const char* q = p;
  while (isdigit(static_cast<unsigned char>(*q))) q++;
  const long chiffres = q - p;
  if (chiffres < 4 || chiffres > 9 || strcmp(q, ".png") != 0) return -1;
  return atoi(p);
}

int TEST_SORT_FIC_PNG(const struct dirent* entry) {
  if (!entry) return 0;
  const int n = NUMERO_FICHIER_PNG(entry->d_name);
  if (n < 0) return 0;
  bool regulier = entry->d_type == DT_REG;
  if (entry->d_type == DT_UNKNOWN) {
    struct stat st;
    regulier = sys_stat((DossierScan + entry->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }
  if (regulier && n > NbBMP) NbBMP = n;
  return 0;
}

namespace {

// The recording page again after the capture box: the box leaves the form layer, the page is
// rebuilt, and its scales and time axis, which the box partly covered, are drawn again.
void RETOUR_CAPTURE_ACQUISITION() {
  CHANGE_AFFMEM_Retour();
  AFF_TIMEBASE();
}

}  // namespace

// The box set the form flag (as every text box does) and ends it here: left set, the next
// capture would take the gone box for an open form and close that, leaving its keys held by a
// window no longer there.
void RETOUR_CAPTURE_GRAPHE() {
  ValiditeFenetreGlobal = 0;
  RELANCE_GRAPHE();
}

void RETOUR_CAPTURE_SCRIPT() {
  ValiditeFenetreGlobal = 0;
  DESSINE_IHM();
}

void CREE_FICHIER_BMP() {
  tRectangle ecran = FenetreTotal;
  COPY_ZONE_GRAPHIQUE(ecran, cCairo_ZONE_GRAPHIQUE, cCairo_0);
  CREATION_FICHIER_PRINTER_RECT(FenetreTotal, cCairo_0);
  CREE_FICHIER_BMP_Rect(FenetreTotal, 0);
}

void CREE_FICHIER_BMP_Rect(const tRectangle&, int graticule) {
  bool listeFermee = false;
  if (ContexteIHM.TypeIHM == cIHM_Script_Radio) {
    FERMER_LISTE_RADIO_SCRIPT();
    DernierScriptVisite = static_cast<signed char>(255);
    ContexteIHM.TypeIHM = cIHM_Config_EPA;
    listeFermee = true;
  }
  REMOUNT_CLE_FDISK();

  std::string dossier, lieu;
  const std::string disque = RepertoireBase[0];
  if (graticule || !PresenceCLEUSB.load()) {
    const char* nom = graticule ? "FolderGraticule" : "FolderPNG";
    System(graticule ? "mkdir /var/ftp/HD/FolderGraticule" : "mkdir /var/ftp/HD/FolderPNG");
    dossier = disque + "/" + nom + "/";
    lieu = std::string(POS_MESS(&M_HD)) + "/" + nom;
  } else {
    dossier = std::string(RepertoireBase[1]) + "/";
    lieu = POS_MESS(&M_Cle_USB);
  }

  NbBMP = -1;
  DossierScan = dossier;
  struct dirent** liste = nullptr;
  const int n = sys_scandir(dossier.c_str(), &liste, TEST_SORT_FIC_PNG, nullptr);
  for (int i = 0; i < n; i++) free(liste[i]);
  free(liste);
  char fichier[32];
  snprintf(fichier, sizeof fichier, "PNG%4.4d.png", NbBMP + 1);

  std::string texte = std::string(POS_MESS(&M_SauveEcran_1)) + "\n" + POS_MESS(&M_SauveEcran_2) +
                      "\n" + lieu + "\n" + fichier;
  if (CImprimante != 0) {
    texte += "\nImpossible";
  } else {
    const std::string cp = "cp /root/PNG.png " + dossier + fichier;
    System(cp.c_str());
  }
  Sync();

  Fonc_Annule = nullptr;
  // On the graph page without an open form the box gives the page back as it was (its keys
  // with it): the recording page while an acquisition runs (the box leaving the form layer),
  // else the live or memory chart;
  // with a form open, closing the form does.
  const bool formeOuverte = ValiditeFenetreGlobal == 1;
  const bool pageAcquisition = ContexteGraphique.PageGraphique == cPG_Acqu &&
                               __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) != cAcquisTransArret;
  Fonc_Return = listeFermee ? RETOUR_CAPTURE_SCRIPT
                : ContexteIHM.TypeIHM == cIHMGraphique
                    ? (formeOuverte ? FIN_FORM_GLOBAL : pageAcquisition ? RETOUR_CAPTURE_ACQUISITION : RETOUR_CAPTURE_GRAPHE)
                    : T_MODE;
  TransparenceFormeInterne = 1.0f;
  std::vector<char> message(texte.begin(), texte.end());
  message.push_back('\0');
  FENETRE_MESSAGE_RETOUR(cFenetreRetour, message.data());
  AFFICHER_FENETRE_BANDEAU();

  if (graticule) {
    snprintf(ConfBase.DirectoryPNG, sizeof ConfBase.DirectoryPNG, "%s", "/FolderGraticule/");
    memset(ConfBase.NomfichierPNG, 0, sizeof ConfBase.NomfichierPNG);
    snprintf(ConfBase.NomfichierPNG, sizeof ConfBase.NomfichierPNG, "%.*s",
             static_cast<int>(strlen(fichier) - 4), fichier);
    ConfBase.ReticulePNG = 1;
  }
}

void CREE_FICHIER_FONDECRAN() {
  CREE_FICHIER_BMP_Rect(FenetreScroll, 1);
  CHARGER_RETICULE_XY();
  REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}
