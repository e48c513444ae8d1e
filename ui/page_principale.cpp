// Main page: the hub the base bar's main-page key opens. Zone 3 receives the background picture,
// then four translucent panels with their buttons (settings grid, acquisition mode, display kind,
// record and memory view); the whole is put on the window with the base bar over it. Buttons
// that need an idle recorder are greyed while a trace or an acquisition runs. Main thread.
#include "acquisition/etat_partage.h"
#include "core/type.h"
#include "display/form_graphique.h"
#include "settings/page_etalonnage.h"
#include "ui/choix_mode.h"
#include "ui/fenetre_options.h"
#include "ui/fenetres.h"
#include "ui/garde_acquis.h"
#include "ui/menu_config.h"
#include "ui/page_principale.h"

#include "ui/souris.h"
#include "core/config_store.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "buses/services.h"
#include "display/graphe_page.h"
#include "display/ligne_status.h"
#include "display/menu_graphique.h"
#include "display/sortie.h"
#include "paper/services.h"
#include "platform/calllog.h"
#include "power/services.h"
#include "remote/services.h"
#include "scripting/services.h"
#include "settings/services.h"
#include "filemanager/dialogues_fichier.h"
#include "storage/services.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/menu_base.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_reset.h"
#include "ui/primitives.h"
#include "ui/sound.h"
#include "ui/texte.h"
#include "ui/zones.h"

tControle ControleMenu = {};

namespace {

bool EcranPresent() { return ImageCairo[cCairo_ZONE_GRAPHIQUE] != nullptr; }
bool Expert() { return ConfBase.ModeExpert == 1; }
bool ModeEPA() { return Config.Valid_Epa_1000 != 0; }
int H() { return HauteurCarac; }
int H35() { return HauteurCarac * 7 / 2; }   // 3.5 character heights

// The working control, empty, at a place.
void Placer(int x, int y, int l, int h) {
  INIT_CONTROLE(&ControleMenu);
  ControleMenu.Validite = 1;
  ControleMenu.ValiditeAffichage = 1;
  ControleMenu.Rect.X = static_cast<short>(x);
  ControleMenu.Rect.Y = static_cast<short>(y);
  ControleMenu.Rect.L = static_cast<short>(l);
  ControleMenu.Rect.H = static_cast<short>(h);
  CurseurX = static_cast<short>(x);
  CurseurY = static_cast<short>(y);
}

void Remplir(const tMessage* m1, const tMessage* m2, tPNG* icone, void (*action)()) {
  Strncpy(ControleMenu.Message1, m1 ? POS_MESS(m1) : "", sizeof ControleMenu.Message1);
  Strncpy(ControleMenu.Message2, m2 ? POS_MESS(m2) : "", sizeof ControleMenu.Message2);
  ControleMenu.Icone = icone;
  ControleMenu.Appuie = action;
}

// Adds the working control when it has an action; greyed on request.
void Ajouter(bool grise = false) {
  if (ControleMenu.Appuie == nullptr) return;
  if (grise) CHANGER_CONTROLE_TRANSPARENT(&ControleMenu);
  AJOUT_CONTROLE(&TAB_CONTROLE, &ControleMenu);
}

void Bouton(int x, int y, int l, int h, const tMessage* m1, const tMessage* m2, tPNG* icone,
            void (*action)(), bool grise = false) {
  Placer(x, y, l, h);
  Remplir(m1, m2, icone, action);
  Ajouter(grise);
}

void Panneau(const tRectangle& r) {
  tRectangle p = r;
  p.Rondeur = static_cast<short>(HauteurCarac / 3);
  p.Couleur = cCouleurPanneauPrincipale;
  p.CouleurLigne = cCouleurPanneauPrincipale;
  AFF_RECTANGLE(p);
}

}  // namespace

// ---- Geometry ----

tPanneauxPrincipale RECTS_PAGE_PRINCIPALE() {
  const int h = HauteurCarac;
  const int q = MaxEcranX / 4 - 5;
  const int W = MaxEcranX - q;
  const int Ht = MaxEcranY - FinStatusY;
  const int droite = q + W - h;      // page's right edge less h
  const int bas = FinStatusY + Ht - h;
  tPanneauxPrincipale p = {};
  auto rect = [](int x, int y, int l, int hh) {
    return tRectangle{static_cast<short>(x), static_cast<short>(y), static_cast<short>(l),
                      static_cast<short>(hh), 0, 0, 0};
  };
  p.Global = rect(q, FinStatusY, W, Ht);
  p.Principale = rect(q + h, FinStatusY + h, W * 3 / 4 - 2 * h, Ht / 2);
  const int xMode = p.Principale.X + p.Principale.L + h;
  p.Mode = rect(xMode, FinStatusY + h, droite - xMode, Ht * 5 / 8);
  const int yScope = FinStatusY + 2 * h + Ht / 2;
  p.Scope = rect(q + h, yScope, W / 4 + 2 * h, bas - yScope);
  const int xAcq = p.Scope.X + p.Scope.L + h;
  const int yAcq = p.Mode.Y + p.Mode.H + h;
  p.Acq = rect(xAcq, yAcq, droite - xAcq, bas - yAcq);
  return p;
}

// ---- Page ----

void PAGE_PRINCIPALE() {
  VKR_PROBE("PAGE_PRINCIPALE");   // noted for the checks of the page openings
  if (DernierScriptVisite >= 0) {
    Entree_Courante = static_cast<char>(DernierScriptVisite + PREMIERE_VOIE_FONCTION);
    RET_COMPILATION = RETOUR_QUIT_SCRIPT;
    FENETRE_COMPILATION();
    return;
  }
  OnEstDansLaPageEtalonnage = 0;
  GraphiqueComplet = 0;
  Config.SaveFileTexte = 0;
  if (ModeRemote.load(std::memory_order_relaxed) == 1) {
    RECEP_LOC();
    return;
  }
  SAUVE_GLOBAL();
  RESET_IHM();
  // The normal base bar (four buttons); the status band ends where they begin.
  INIT_RECTANGLE_STATUS(4);
  ContexteIHM.Contexte_Touche = cTch_Fenetre;
  ContexteIHM.TypeIHM = cIHMMode;
  ContexteIHM.ValiditePhoto = 1;
  ContexteIHM.ValiditeBarGraphe = 1;
  This_Form = PAGE_PRINCIPALE;
  INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
  Ptr_TAB_CONTROLE = &TAB_CONTROLE;
  const tPanneauxPrincipale p = RECTS_PAGE_PRINCIPALE();
  FenetreGlobal = p.Global;
  const bool ecran = EcranPresent();
  if (ecran) {
    COPY_ZONE_GRAPHIQUE(FenetreTotal, cCairo_ZONE_PNG, cCairo_ZONE_FORME);
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    CoulCar = WHITE;
    Panneau(p.Principale);
    if (Vkr572 == 0) Panneau(p.Mode);
    Panneau(p.Scope);
    Panneau(p.Acq);
  }
  FENETRE_PRINCIPALE(p.Principale.X, p.Principale.Y, p.Principale.L, p.Principale.H);
  if (Vkr572 == 0) FENETRE_MODE(p.Mode.X, p.Mode.Y, p.Mode.L, p.Mode.H);
  FENETRE_SCOPE(p.Scope.X, p.Scope.Y, p.Scope.L, p.Scope.H);
  FENETRE_ACQ(p.Acq.X, p.Acq.Y, p.Acq.L, p.Acq.H);
  ContexteIHM.ValiditeControleFenetre = cControleActive;
  if (!ecran) return;
  const char sansFond = TexteSansFond;
  TexteSansFond = 1;
  AFF_TOUS_CONTROLES(&TAB_CONTROLE);
  TexteSansFond = sansFond;
  COPY_ZONE_GRAPHIQUE(FenetreTotal, cCairo_ZONE_FORME, cCairo_ZONE_GRAPHIQUE);
  AFF_ZONE_LCD(FenetreTotal);
  CHANGE_CAIRO(cCairo_0);
  AFFICHE_MENU_BASE();
}

void T_MODE() { PAGE_PRINCIPALE(); }

void RETOUR_QUIT_SCRIPT() {
  DernierScriptVisite = -1;
  PAGE_PRINCIPALE();
}

void RETOUR_VALIDITE_CHOIX_MODE() {
  RECUP_ECRAN_AIDE();
  PAGE_PRINCIPALE();
}

// ---- Panels ----

void FENETRE_PRINCIPALE(int x, int y, int l, int h) {
  const int bl = 9 * H(), bh = H35();
  const int gx = (l - 27 * H()) / 4, gy = (h - 3 * bh) / 4;
  auto cx = [&](int c) { return x + gx + c * (bl + gx); };
  auto cy = [&](int r) { return y + gy + r * (bh + gy); };
  const bool expert = Expert();
  const bool occupe = ERREUR_ACQUIS();

  // (0, 0)
  if (expert)
    Bouton(cx(0), cy(0), bl, bh, &M_ModeExpert, nullptr, &XIconePassword, APPEL_MODE_EXPERT);
  else
    Bouton(cx(0), cy(0), bl, bh, &M_Notice, nullptr, &PNG_Notice, T_FICPDF, occupe);
  // (1, 0)
  if (!expert && NOMBRE_VOIE_RESTANTE_EPA() != 0)
    Bouton(cx(1), cy(0), bl, bh, &M_ChoixEntree, nullptr, &PNG_TypeEntTot, AFF_ENTREE_CHOIX);
  // (2, 0)
  if (!expert && CANLIN != 1)
    Bouton(cx(2), cy(0), bl, bh, &M_VLog, &M_VLog1, &XIconegraphelog, FENETRE_LOGIQUE);
  // (0, 1)
  Bouton(cx(0), cy(1), bl, bh, &M_Menu, nullptr, &PNG_package_utilities,
         expert ? CHOIX_RECUP_CONFIG_EXPERT : T_MENU_NEW);
  // (1, 1)
  if (!expert) {
    if (ModeEPA())
      Bouton(cx(1), cy(1), bl, bh, &M_Conf_EPA_0, &M_Conf_EPA_1, &XIconeEPA, CONF_EPA);
    else
      Bouton(cx(1), cy(1), bl, bh, &M_ModeValidite, nullptr, &PNG_TypeEntTot, AFF_VALIDITE_CHOIX);
  }
  // (2, 1)
  if (!expert)
    Bouton(cx(2), cy(1), bl, bh, &M_ModeDeclencheur, nullptr, nullptr, MOD_DECLENCHEMENT);
  // (1, 2): the vehicle-bus key, else the paper page, and then the Vorizivuzor key in that mode:
  // in a spare cell of the row, (0, 2) then (2, 2), when one is free (filled into the paper
  // key's cell, it hid "Papier"); in that cell only when none is.
  const bool avance = Config.ModeAcqui == 0 && !ModeEPA();
  const bool libre02 = Cmd_VoieExterne == 0 && CANLIN != 1;
  Placer(cx(1), cy(2), bl, bh);
  bool vorizivuzor = false;
  if (Cmd_VoieExterne != 0 && CANLIN == 1) {
    AJOUT_TOUCHE_CANLIN();
  } else if (ImprimanteExterne == 0) {
    if (!expert) Remplir(&M_Papier, nullptr, &XIconePrinterft, T_PAPIER_NEW);
    vorizivuzor = Vorizivuzor != 0;
    if (vorizivuzor && !libre02 && avance) {
      AJOUT_TOUCHE_VORIZIVUZOR();
      vorizivuzor = false;
    }
  }
  Ajouter();
  // (2, 2): paper feed in direct mode.
  if (avance)
    Bouton(cx(2), cy(2), bl, bh, &M_Avancepapier1, &M_Avancepapier2, &XIconeAvanceRapide,
           T_AVANCE_PAPIER);
  else if (vorizivuzor && !libre02) {
    Placer(cx(2), cy(2), bl, bh);
    AJOUT_TOUCHE_VORIZIVUZOR();
    Ajouter();
  }
  // (0, 2): external channels, else the vehicle-bus key, else the spare cell.
  Placer(cx(0), cy(2), bl, bh);
  if (Cmd_VoieExterne != 0)
    AJOUT_TOUCHE_VOIE_EXTERNE();
  else if (CANLIN == 1)
    AJOUT_TOUCHE_CANLIN();
  else if (vorizivuzor)
    AJOUT_TOUCHE_VORIZIVUZOR();
  Ajouter();
}

void FENETRE_MODE(int x, int y, int l, int h) {
  if (Expert()) return;
  struct tBoutonMode {
    const tMessage *m1, *m2;
    tPNG* icone;
    void (*action)();
  };
  tBoutonMode boutons[5] = {};
  int n = 0;
  if (ImprimanteExterne == 0) boutons[n++] = {&M_Mode, &M_ModDirect, &XIconePrinterft, T_MODE_DIRECT};
  boutons[n++] = {&M_Fichier, nullptr, &XIconeDisque, T_MODE_FICHIER};
  boutons[n++] = {&M_ModeMemoire, nullptr, &XIconeram, T_MODE_MEMOIRE};
  if (CANLIN != 1) boutons[n++] = {&M_ModeEPA0, &M_ModeEPA1, &XIconeEPA, MODIF_MODE_EPA};
  boutons[n++] = {&M_Gabarit, nullptr, &XIconegonogo, T_MODE_GABARIT};
  // With the vehicle-bus option an internal head keeps five slots: the last stays empty.
  const int slots = (CANLIN == 1 && ImprimanteExterne == 0) ? 5 : n;
  const int bl = 9 * H(), bh = H35();
  const int gap = (h - slots * bh) / (slots + 1);
  const bool occupe = ERREUR_ACQUIS();
  for (int k = 0; k < n; ++k)
    Bouton(x + (l - bl) / 2, y + gap + k * (bh + gap), bl, bh, boutons[k].m1, boutons[k].m2,
           boutons[k].icone, boutons[k].action, occupe);
}

void FENETRE_SCOPE_EPA(int x, int y, int l, int h) {
  const int bl = 11 * H(), bh = H35();
  Bouton(x + (l - bl) / 2, y + (h - bh) / 2, bl, bh, &M_Visualisation, &M_Visualisation1,
         &XIconeEPA, MOD_GRAPHE_SCOPE_FT);
}

void FENETRE_SCOPE(int x, int y, int l, int h) {
  if (ModeEPA()) {
    FENETRE_SCOPE_EPA(x, y, l, h);
    return;
  }
  const int bl = 12 * H(), bh = H35();
  const int gap = (h - 3 * bh) / 4;
  const int bx = x + (l - bl) / 2;
  const bool expert = Expert();
  Bouton(bx, y + gap, bl, bh, &M_GrapheXY, nullptr, &XIconeGraphexy,
         expert ? nullptr : MOD_GRAPHE_SCOPE_XY);
  Bouton(bx, y + 2 * gap + bh, bl, bh, &M_GrapheFt, nullptr, &XIconeGrapheFt, MOD_GRAPHE_SCOPE_FT);
  Bouton(bx, y + 3 * gap + 2 * bh, bl, bh, &M_GrapheTexte, nullptr, &XIconeGraphetexte,
         expert ? nullptr : MOD_GRAPHE_SCOPE_TEXTE);
}

void FENETRE_ACQ(int x, int y, int l, int h) {
  const int sl = 15 * H(), sh = 100;
  const int sx = x + H(), sy = y + (h - sh) / 2;
  if (!Expert())
    Bouton(sx, sy, sl, sh, &M_MenSortieMem, &M_MenSortieMem2, &PNG_media_playback_start, T_SORTIE_,
           ERREUR_ACQUIS());
  const int rx = sx + sl + H();
  const int rl = x + l - H() - rx;
  const tTracer trace = __atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED);
  if (Config.ModeAcqui == 0 && trace != cTracer_Arret) {
    if (trace == cTracer_AttenteDeclenchement) {
      const int bh = (h - 3 * H()) / 2;
      Bouton(rx, y + H(), rl, bh, &M_ArretTracer, &M_ArretTracer2, &XIconeStop,
             DEMANDE_ARRET_TRACER_IHM);
      Bouton(rx, y + 2 * H() + bh, rl, bh, &M_Trace, &M_ForceTrigger1, &XIconelaunch,
             TRIGGER_MIXTE_IHM_DIRECT_NEW);
    } else {
      Bouton(rx, sy, rl, sh, &M_ArretTracer, &M_ArretTracer2, &XIconeStop, DEMANDE_ARRET_TRACER_IHM);
    }
    return;
  }
  Bouton(rx, sy, rl, sh, &M_Enreg, nullptr, &PNG_media_record, T_TRACER);
}

// ---- Actions ----

void T_MODE_DIRECT() { T_MODE_DM(0); }
void T_MODE_MEMOIRE() { T_MODE_DM(1); }
void T_MODE_GABARIT() { T_MODE_DM(2); }
void T_MODE_FICHIER() { T_MODE_DM(3); }

void T_SORTIE_() {
  if (TEST_ACQUIS(PAGE_PRINCIPALE)) return;
  T_SORTIE();
}

void AFF_VALIDITE_CHOIX() {
  OnOffModif = &Config.OnOffPap;
  Key_OnOff_VL = 1;
  Key_OnOff_REC = 0;
  Key_OnOff_Global = 0;
  Key_OnOff_Fonc = 1;
  Key_OnOff_Fonc_global = 1;
  Key_OnOff_Ajout = 1;
  Key_OnOff_Page = 1;
  NumeroPageVisuOnOff = 0;
  // The window opens at the touch point: the middle of the page.
  const tRectangle g = RECTS_PAGE_PRINCIPALE().Global;
  PositionSourisX = static_cast<int16_t>(g.X + g.L / 2);
  PositionSourisY = static_cast<int16_t>(g.Y + g.H / 2);
  Fonc_Annule = nullptr;
  Fonc_Return = RETOUR_VALIDITE_CHOIX_MODE;
  APPEL_MODIF_ONOFF();
}

void T_AVANCE_PAPIER() {
  TypeSon.store(0, std::memory_order_relaxed);
  AVANCE_MOTEUR();
}

void CHANGER_CONTROLE_TRANSPARENT(tControle* c) {
  if (!c) return;
  c->Rect.Couleur = CHANGER_TRANS(c->Rect.Couleur, 150);
  c->Rect.CouleurLigne = CHANGER_TRANS(c->Rect.CouleurLigne, 150);
  c->CouleurTexte = CHANGER_TRANS(c->CouleurTexte, 150);
}

void CHANGER_CONTROLE_NORMAL(tControle* c) {
  if (!c) return;
  c->Rect.Couleur = CHANGER_TRANS(c->Rect.Couleur, 0);
  c->Rect.CouleurLigne = CHANGER_TRANS(c->Rect.CouleurLigne, 0);
  c->CouleurTexte = CHANGER_TRANS(c->CouleurTexte, 0);
}

void EFFACER_NOM_CONFIG() {
  if (!EcranPresent()) return;
  const tRectangle r = {static_cast<short>(cDebToucheMenu - 64), 0, 64, 26, 0, cCoulFondStatus,
                        cCoulFondStatus};
  PEINDRE_ZONE_ECRAN(r, cCairo_ZONE_GRAPHIQUE, cCoulFondStatus);
  AFF_ZONE_LCD(r);
}
