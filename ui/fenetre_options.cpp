// Options windows of the configuration page: the supplementary options window (its rows open
// the windows of other subsystems), the graphics options window, the expert-mode password, the
// keyboard lock and its countdown, the text-export format and the internal disk's erase or
// write-speed test. Main thread, except APPEL_ATTENTE_BLOCAGE_CLAVIER (5 ms tick of the fast
// thread), which only counts down, asks for sounds and raises Appel_Blocage_AUXIL for the
// housekeeping of the main thread.
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <vector>

#include "core/config_store.h"
#include "core/compteurs.h"
#include "core/type.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "core/option_vars.h"
#include "core/fils.h"
#include "display/graphe_page.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "remote/services.h"
#include "remote/var_itf.h"
#include "settings/services.h"
#include "ui/boites.h"
#include "ui/clavier.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetre_options.h"
#include "ui/fenetres.h"
#include "ui/garde_acquis.h"
#include "ui/icones.h"
#include "ui/libelle.h"
#include "ui/menu_base.h"
#include "ui/menu_config.h"
#include "ui/menu_couleur.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_principale.h"
#include "ui/primitives.h"
#include "ui/sauvegarde_backup.h"
#include "ui/sound.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

std::atomic<int> AttenteBlocageClavier{0};
std::atomic<char> Appel_Blocage_AUXIL{0};
char TexteVitesseDisque[160] = {};

namespace {

constexpr const char* cMotDePasseExpert = "Tolbek";
constexpr const char* cFichierVitesse = "/var/ftp/HD/TestVitesse.bin";

bool Ecran() { return ImageCairo[cCairo_ZONE_GRAPHIQUE] != nullptr; }

void Texte(int x, int y, const char* texte) { LIBELLE(x, y, texte, COULEUR_TEXTE_FENETRE_RADIO()); }

// A window of l x h pixels centred right of the screen's left quarter and below the status line,
// moved by dx, with its title and the "Retour" button to the configuration page.
const tRectangle& OuvrirFenetre(int l, int h, int dx, const char* titre) {
    const int H = HauteurCarac;
    Blocage_Fenetre_Cyclique = 1;
    ContexteIHM.TypeIHM = cIHMMenu;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    Blocage_Fenetre_Cyclique = 1;
    const int x0 = MaxEcranX / 4;
    FenetreGlobal = tRectangle{static_cast<short>(x0 + (MaxEcranX - x0 - l) / 2 + dx),
                               static_cast<short>(FinStatusY + (MaxEcranY - FinStatusY - h) / 2), static_cast<short>(l),
                               static_cast<short>(h), static_cast<short>(H / 3), COULEUR_FOND_FENETRE_RADIO(),
                               COULEUR_TEXTE_FENETRE_RADIO()};
    const tRectangle& f = FenetreGlobal;
    AJOUT_BUTTON(f.X + f.L - 20 - 5 * H, f.Y + f.H - 20 - 3 * H / 2, 5 * H, 3 * H / 2, POS_MESS(&M_Retour), T_MENU_NEW);
    if (Ecran()) {
        CHANGE_CAIRO(cCairo_ZONE_FORME);
        CHANGE_POLICE(cPoliceNormale);
        FENETRE_AVEC_BANDEAU(FenetreGlobal, 1, COULEUR_HAUT_FENETRE_AVEC_BANDEAU(), FOND_FENETRE_BANDEAU());
        Texte(f.X + 3 * H / 2, f.Y + H / 2, titre);
    }
    return FenetreGlobal;
}

// Invisible zones (the window swallows presses; outside closes it), drawing and presentation.
void FinirFenetre(void (*dehors)()) {
    const tRectangle ecran = {0, 0, MaxEcranX, MaxEcranY, 0, 0, 0};
    if (dehors != nullptr) {
        AJOUT_BUTTON_INVISIBLE(FenetreGlobal, nullptr);
        AJOUT_BUTTON_INVISIBLE(ecran, dehors);
    }
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    if (!Ecran()) return;
    CoulFond = FOND_FENETRE_BANDEAU();
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    ValiditeFenetreGlobal = 1;
    AFFICHER_FENETRE_BANDEAU();
    CHANGE_CAIRO(cCairo_0);
}

// A row of the options window: icon, label and a "Modif." button 2 lines high at the right.
void LigneOption(int x, int y, int droite, tPNG* icone, const char* label, void (*action)()) {
    const int H = HauteurCarac;
    if (icone != nullptr && Ecran()) {
        INIT_PNG(icone);
        AFFICH_ICONE(FOND_FENETRE_BANDEAU(), icone, x, y);
    }
    Texte(x + 3 * H, y + H / 2, label);
    AJOUT_BUTTON(droite - 5 * H, y, 5 * H, 2 * H, POS_MESS(&M_ModifCourt), action);
}

bool ValiditeBackup() { return Validite_Backup(0) != 0; }

void Basculer(char* champ) { *champ = *champ == 0 ? 1 : 0; }

char ValeurSuitCoche(tControle*) { return ConfBase.ValeurSuitCurseur == 0 ? 1 : 0; }
char TransparenceCochee(tControle*) { return ConfBase.TransparenceValeurCurseur == 0 ? 1 : 0; }

void AnnotationSansAction() {}

void MOD_FORMAT_TXT() {
    SAUVE_CONF_SUP();
    APPEL_DELIMITEUR_TEXTE();
}

void RedemanderMotDePasse() { APPEL_MODE_EXPERT(); }

void RetourCouleurDepassement() {
    T_MENU_NEW();
    APPEL_FENETRE_GRAPHIQUE_OPTION();
}

}  // namespace

// ---- Rows of the options window ----

void LIGNE_VNC(int x, int y, int droite) { LigneOption(x, y, droite, &XIconesecure, POS_MESS(&M_Securite), APPEL_VNC); }
void LIGNE_MODE_EXPERT(int x, int y, int droite) {
    LigneOption(x, y, droite, &XIconePassword, POS_MESS(&M_ModeUtilisateur), APPEL_MODE_EXPERT);
}
void LIGNE_BLOCAGE_CLAVIER(int x, int y, int droite) {
    LigneOption(x, y, droite, &XIconeclavier, POS_MESS(&M_BlocageClavier), APPEL_BLOCAGE_CLAVIER);
}
void LIGNE_ETALONNAGE(int x, int y, int droite) {
    LigneOption(x, y, droite, &PNG_package_utilities, POS_MESS(&M_Ajustage), APPEL_ETALONNAGE_);
}
void LIGNE_EMAIL(int x, int y, int droite) {
    LigneOption(x, y, droite, &XIconeFTP, POS_MESS(&M_AdresseEmail), APPEL_ADREESSE_EMAIL);
}
void LIGNE_DELIMITEUR_TEXTE(int x, int y, int droite) {
    LigneOption(x, y, droite, &XIconefictext, POS_MESS(&M_FormatTexte), APPEL_DELIMITEUR_TEXTE);
}
void LIGNE_FORMATAGE_DISQUE(int x, int y, int droite) {
    LigneOption(x, y, droite, &XIconeDisque, POS_MESS(Speed_HD == 1 ? &M_TestDisque : &M_EffacementDisque),
                APPEL_FORMATAGE_DISQUE);
}
void LIGNE_SERVEUR_SAMBA(int x, int y, int droite) {
    LigneOption(x, y, droite, &PNG_network_wired, POS_MESS(&M_LecteurReseau), APPEL_SERVEUR_SAMBA);
    if (TESTER_SI_SAMBA() == 1) {
        char adresse[128] = {};
        LIRE_ADRESSE_SAMBA(adresse);
        Texte(x + 3 * HauteurCarac, y + 3 * HauteurCarac / 2, adresse);
    }
}

// ---- Options window ----

void APPEL_FENETRE_OPTION() {
    const int H = HauteurCarac;
    const bool backup = ValiditeBackup();
    const tRectangle& f = OuvrirFenetre(backup ? 28 * H : 25 * H, 34 * H, backup ? -2 * H + 3 * H / 2 : 0,
                                        POS_MESS(&M_FentreOption));
    const int pas = backup ? 3 * H - H / 5 : 3 * H;
    const int x = f.X + H;
    const int droite = f.X + f.L - H;
    int y = f.Y + 4 * H;
    AJOUT_CHECKBOX(x, y, &ConfBase.InversionBarGraphe, 1, nullptr, POS_MESS(&M_Inversion_Bargraphe),
                   MODIF_INVERSION_BARGRAPHE);
    void (*const lignes[])(int, int, int) = {LIGNE_VNC,         LIGNE_MODE_EXPERT,      LIGNE_BLOCAGE_CLAVIER,
                                             LIGNE_ETALONNAGE,  LIGNE_EMAIL,            LIGNE_DELIMITEUR_TEXTE,
                                             LIGNE_FORMATAGE_DISQUE, LIGNE_SERVEUR_SAMBA};
    for (auto ligne : lignes) {
        y += pas;
        ligne(x, y, droite);
    }
    if (backup) LIGNE_BACKUP(x, y + pas, droite);
    FinirFenetre(T_MENU_NEW);
}

void MODIF_INVERSION_BARGRAPHE() {
    Basculer(&ConfBase.InversionBarGraphe);
    SAUVE_GLOBAL();
    APPEL_FENETRE_OPTION();
}

// ---- Graphics options window ----

void APPEL_FENETRE_GRAPHIQUE_OPTION() {
    const int H = HauteurCarac;
    const tRectangle& f = OuvrirFenetre(40 * H, 27 * H, 0, POS_MESS(&M_OptionsGraphiques));
    const int x = f.X + H;
    int y = f.Y + 4 * H;
    const int pas = 5 * H / 2;
    AJOUT_CHECKBOX(x, y, &ConfBase.InversionBarGraphe, 1, nullptr, POS_MESS(&M_Inversion_Bargraphe),
                   MODIF_INVERSION_BARGRAPHE_GRAPHIQUE);
    y += pas;
    AJOUT_CHECKBOX(x, y, &ConfBase.NomParDate, 1, nullptr, POS_MESS(&M_NomFichierAuto), MODIF_NOMDEFICHIER);
    y += pas;
    AJOUT_CHECKBOX(x, y, &Config.InversionGraphiqueY, 1, nullptr, POS_MESS(&M_Inversion_Graphique),
                   MODIF_INVERSIONGRAPHIQUE);
    y += pas;
    AJOUT_CHECKBOX(x, y, &ConfBase.ValeurSuitCurseur, 0, ValeurSuitCoche, POS_MESS(&M_ValeurSuitCurseur),
                   MODIF_VALEUR_SUIT_CURSEUR);
    if (ConfBase.ValeurSuitCurseur == 0) {
        y += pas;
        AJOUT_CHECKBOX(x + 2 * H, y, &ConfBase.TransparenceValeurCurseur, 0, TransparenceCochee,
                       POS_MESS(&M_Transparence), MODIF_TRANSPARENCE_VALEUR_CURSEUR);
    }
    y += pas;
    INIT_PNG(&PNG_package_system);
    AJOUT_BUTTON_ICONE(x, y, LongMessX(POS_MESS(&M_Annotation)) + 4 * H, 2 * H, POS_MESS(&M_Annotation), "",
                       &PNG_package_system, AnnotationSansAction);
    if (Config.ModeVisuLCD != 1) {
        y += pas;
        AJOUT_CHECKBOX(x, y, &ConfBase.Chg_Couleur_Depassement, 1, nullptr, POS_MESS(&M_ChgCouleurDepassement),
                       MODIF_COULEUR_DEPASSEMENT);
        if (ConfBase.Chg_Couleur_Depassement == 1) {
            const int xc = CONTROLE_COURANT()->Rect.X + CONTROLE_COURANT()->Rect.L + H;
            AJOUT_BUTTON(xc, y, 2 * H, 2 * H, "", CHANGE_COULEUR_DEPASSEMENT);
            CONTROLE_COURANT()->Rect.Couleur = static_cast<uint32_t>(Config.CoulVoieErreur);
        }
    }
    FinirFenetre(nullptr);
}

void MODIF_INVERSION_BARGRAPHE_GRAPHIQUE() {
    Basculer(&ConfBase.InversionBarGraphe);
    SAUVE_GLOBAL();
    APPEL_FENETRE_GRAPHIQUE_OPTION();
}
void MODIF_NOMDEFICHIER() {
    Basculer(&ConfBase.NomParDate);
    SAUVE_GLOBAL();
    APPEL_FENETRE_GRAPHIQUE_OPTION();
}
void MODIF_INVERSIONGRAPHIQUE() {
    Basculer(&Config.InversionGraphiqueY);
    SAUVE_GLOBAL();
    APPEL_FENETRE_GRAPHIQUE_OPTION();
}
void MODIF_VALEUR_SUIT_CURSEUR() {
    Basculer(&ConfBase.ValeurSuitCurseur);
    SAUVE_GLOBAL();
    APPEL_FENETRE_GRAPHIQUE_OPTION();
}
void MODIF_TRANSPARENCE_VALEUR_CURSEUR() {
    Basculer(&ConfBase.TransparenceValeurCurseur);
    SAUVE_GLOBAL();
    APPEL_FENETRE_GRAPHIQUE_OPTION();
}
void MODIF_COULEUR_DEPASSEMENT() {
    Basculer(&ConfBase.Chg_Couleur_Depassement);
    SAUVE_GLOBAL();
    APPEL_FENETRE_GRAPHIQUE_OPTION();
}

void RETOUR_MODIF_TITRE() {
    SAUVE_GLOBAL();
    RetourCouleurDepassement();
}

void CHANGE_COULEUR_DEPASSEMENT() {
    Blocage_Fenetre_Cyclique = 1;
    if (Ecran()) AFF_FEN_GLOBAL_TRANSPARENT();
    SavCoulIHM = reinterpret_cast<uint32_t*>(&Config.CoulVoieErreur);
    ProcFINIHM = RETOUR_MODIF_TITRE;
    CALCUL_COULEUR_IHM();
}

// ---- Expert mode ----

void APPEL_MODE_EXPERT() {
    if (TEST_ACQUIS(APPEL_FENETRE_OPTION)) return;
    if (ConfBase.ModeExpert == 0) T_MENU_NEW_1();
    Blocage_Fenetre_Cyclique = 1;
    std::memset(BufferNom, 0, sizeof BufferNom);
    std::memcpy(BufferNom, "******", 6);
    LongBufferNom = 6;
    CurseurNom = 0;
    std::snprintf(MessageExplicatifTexte, sizeof MessageExplicatifTexte, "%s", POS_MESS(&M_Password));
    Fonc_Return = VALIDER_MODE_EXPERT;
    Fonc_Annule = ConfBase.ModeExpert == 1 ? PAGE_PRINCIPALE : T_MENU_NEW;
    AFF_CLAVIER_RECTANGLE();
}

void VALIDER_MODE_EXPERT() {
    T_MENU_NEW_1();
    if (std::strncmp(BufferNom, cMotDePasseExpert, 6) == 0) {
        ConfBase.ModeExpert = ConfBase.ModeExpert == 0 ? 1 : 0;
        SAUVE_GLOBAL();
        TypeSon.store(11, std::memory_order_relaxed);
        EFFACER_CLAVIER();
        PAGE_PRINCIPALE();
        return;
    }
    EFFACER_CLAVIER();
    TabMessage = &Tab_Password_False;
    Fonc_Annule = nullptr;
    Fonc_Return = RedemanderMotDePasse;
    FENETRE_CENTRE(cFenetreRetour);
}

// ---- Keyboard lock ----

void APPEL_BLOCAGE_CLAVIER() {
    const tMessage* lignes[] = {&M_BlocageClavier_0, &M_BlocageClavier_1, &M_BlocageClavier_2,
                                &M_BlocageClavier_3, &M_BlocageClavier_4, &M_BlocageClavier_5};
    char texte[600] = {};
    for (const tMessage* l : lignes) {
        std::strncat(texte, POS_MESS(l), sizeof texte - std::strlen(texte) - 2);
        std::strncat(texte, "\n", sizeof texte - std::strlen(texte) - 1);
    }
    Fonc_Annule = T_MENU_NEW;
    Fonc_Return = VALID_BLOCAGE_CLAVIER;
    FENETRE_MESSAGE_RETOUR(cFenetreAnnul_valide, texte);
}

void VALID_BLOCAGE_CLAVIER() {
    AttenteBlocageClavier.store(2001, std::memory_order_relaxed);
    PAGE_PRINCIPALE();
}

void APPEL_ATTENTE_BLOCAGE_CLAVIER() {
    const int n = AttenteBlocageClavier.load(std::memory_order_relaxed);
    if (n == 0) return;
    if (n % 200 == 1) TypeSon.store(1, std::memory_order_relaxed);
    AttenteBlocageClavier.store(n - 1, std::memory_order_relaxed);
    if (n == 1) {
        TypeSon.store(11, std::memory_order_relaxed);
        Appel_Blocage_AUXIL.store(1, std::memory_order_relaxed);
    }
}

void APPEl_AUXIL_BLOCAGE_CLAVIER() {
    if (Appel_Blocage_AUXIL.exchange(0, std::memory_order_relaxed) == 0) return;
    ConfBase.BlocageClavier = MOT_VALIDE;
    SAUVE_GLOBAL();
    if (Ecran()) AFFICHE_MENU_BASE();
}

// ---- Text-export format ----

void APPEL_DELIMITEUR_TEXTE() {
    if (TEST_ACQUIS(APPEL_FENETRE_OPTION)) return;
    const int H = HauteurCarac;
    const tRectangle& f = OuvrirFenetre(30 * H, 25 * H, 0, POS_MESS(&M_FormatTexte));
    tRectangle nombre{static_cast<short>(f.X + H), static_cast<short>(f.Y + 4 * H), static_cast<short>(f.L - 2 * H),
                      static_cast<short>(5 * H), static_cast<short>(H / 3), FOND_FENETRE_BANDEAU(),
                      COULEUR_TEXTE_FENETRE_RADIO()};
    tRectangle delimiteur = nombre;
    delimiteur.Y = static_cast<short>(nombre.Y + nombre.H + H);
    if (Ecran()) {
        FENETRE_AVEC_NOM(nombre, nombre.Rondeur, POS_MESS(&M_FormatNombre));
        FENETRE_AVEC_NOM(delimiteur, delimiteur.Rondeur, POS_MESS(&M_delimiteur));
    }
    const int x = nombre.X + H;
    AJOUT_RADIOBOX(x, nombre.Y + H, &ConfEnSup.FormatNombre, 0, nullptr, ",", MODIF_FORMAT_NOMBRE_0);
    AJOUT_RADIOBOX(x, nombre.Y + H + 3 * H / 2, &ConfEnSup.FormatNombre, 1, nullptr, ".", MODIF_FORMAT_NOMBRE_1);
    AJOUT_RADIOBOX(x, delimiteur.Y + H, &ConfEnSup.DelimiteurCSV, 0, nullptr, "TAB", MODIF_FORMAT_DELIMITEUR_0);
    AJOUT_RADIOBOX(x, delimiteur.Y + H + 3 * H / 2, &ConfEnSup.DelimiteurCSV, 1, nullptr, ";",
                   MODIF_FORMAT_DELIMITEUR_1);
    FinirFenetre(nullptr);
}

void MODIF_FORMAT_NOMBRE_0() {
    ConfEnSup.FormatNombre = 0;
    MOD_FORMAT_TXT();
}
void MODIF_FORMAT_NOMBRE_1() {
    ConfEnSup.FormatNombre = 1;
    MOD_FORMAT_TXT();
}
void MODIF_FORMAT_DELIMITEUR_0() {
    ConfEnSup.DelimiteurCSV = 0;
    MOD_FORMAT_TXT();
}
void MODIF_FORMAT_DELIMITEUR_1() {
    ConfEnSup.DelimiteurCSV = 1;
    MOD_FORMAT_TXT();
}

// ---- E-mail ----

void APPEL_ADREESSE_EMAIL() {
    if (TEST_ACQUIS(APPEL_FENETRE_OPTION)) return;
    T_FENETRE_CONFMAIL();
}

// ---- Internal disk ----

void FORMATAGE_DISQUE_INTERNE() {
    T_MENU_NEW();
    TabMessage = &Tab_PrinterWait;
    VRAI_AFF_MESSAGE(1);
    if (DisplayX11 != nullptr) XSync(DisplayX11, False);
    System("rm -Rf /var/ftp/HD/*");
    Sync();
    TypeSon.store(6, std::memory_order_relaxed);
    T_MENU_NEW();
}

void APPEL_FORMATAGE_DISQUE() {
    if (TEST_ACQUIS(APPEL_FENETRE_OPTION)) return;
    if (Speed_HD == 1) {
        TEST_VITESSE_DISQUE();
        return;
    }
    char texte[300];
    std::snprintf(texte, sizeof texte, "%s\n%s\n%s", POS_MESS_C(&M_Formatage, 0), POS_MESS_C(&M_Formatage, 1),
                  POS_MESS_C(&M_Formatage, 2));
    Fonc_Annule = T_MENU_NEW;
    Fonc_Return = FORMATAGE_DISQUE_INTERNE;
    FENETRE_MESSAGE_RETOUR(cFenetreAnnul_valide, texte);
}

void TEXTE_TEST_VITESSE(double t, int erreur, long ecrits) {
    if (erreur != 0)
        std::snprintf(TexteVitesseDisque, sizeof TexteVitesseDisque, "%s : %s (%.3f MB)", POS_MESS(&M_ErreurEcriture),
                      std::strerror(erreur), static_cast<double>(ecrits) / 1e6);
    else if (t <= 0)
        std::snprintf(TexteVitesseDisque, sizeof TexteVitesseDisque, "Temps= %5.3f ", t);
    else
        std::snprintf(TexteVitesseDisque, sizeof TexteVitesseDisque, "Temps= %5.3f   taux=%5.3f ", t, 1000 / t);
}

void TEST_VITESSE_DISQUE() {
    Fonc_Annule = nullptr;
    Fonc_Return = T_MENU_NEW;
    FENETRE_MESSAGE_RETOUR(cFenetreAnnul, POS_MESS(&M_TestVitesse));
    Sync();
    sys_unlink(cFichierVitesse);
    const int64_t debut = TempsTotal_DepuisDepart.load(std::memory_order_relaxed);
    std::vector<char> bloc(1000000, 0x5A);
    long ecrits = 0;
    int erreur = 0;
    const int fd = sys_open(cFichierVitesse, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) erreur = errno;
    for (int k = 0; fd >= 0 && k < 1000 && erreur == 0; ++k) {
        size_t fait = 0;
        while (fait < bloc.size()) {
            const ssize_t w = sys_write(fd, bloc.data() + fait, bloc.size() - fait);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                erreur = w < 0 ? errno : ENOSPC;
                break;
            }
            fait += static_cast<size_t>(w);
            ecrits += w;
        }
    }
    if (fd >= 0 && sys_close(fd) != 0 && erreur == 0) erreur = errno;
    Sync();
    const double t = static_cast<double>(TempsTotal_DepuisDepart.load(std::memory_order_relaxed) - debut) * 5 / 1000;
    TEXTE_TEST_VITESSE(t, erreur, ecrits);
    if (!Ecran()) return;
    CHANGE_CAIRO(cCairo_0);
    const tRectangle ecran = {0, 0, MaxEcranX, MaxEcranY, 0, 0, 0};
    CENTRE_MESSAGE(ecran, TexteVitesseDisque);
}
