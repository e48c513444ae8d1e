// The network-share window: address, user name and password editors, and the mount or unmount
// asked for in the window, run a few housekeeping passes later (TEST_SAMBA_AUXIL) so that the
// waiting message is on the screen first. Main thread.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "remote/fenetre_reseau_commun.h"
#include "remote/fichier_sur.h"
#include "remote/reseau.h"
#include "remote/services.h"
#include "ui/clavier.h"
#include "ui/controles.h"
#include "ui/fenetre_options.h"
#include "ui/fenetres.h"
#include "ui/garde_acquis.h"
#include "ui/menu_config.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

namespace {

// Writes the first line of a settings file in-process.
void EcrireFichierSamba(const char* path, const char* texte) {
    char ligne[80];
    const int n = std::snprintf(ligne, sizeof ligne, "%s\n", texte);
    if (n > 0 && n < static_cast<int>(sizeof ligne)) ECRIRE_FICHIER_SUR(path, ligne, static_cast<size_t>(n));
}

// OK of the address and user-name editors: a ',' would break the mount options, so such a
// text is refused with the input-error box and the stored value kept.
void ValiderSansVirgule(const char* path) {
    char texte[65];
    TEXTE_SANS_BLANC(texte, sizeof texte);
    if (std::strchr(texte, ',') != nullptr) {
        EFFACER_CLAVIER();
        Fonc_Annule = nullptr;
        Fonc_Return = RETOUR_SAMBA;
        FENETRE_MESSAGE_RETOUR(cFenetreRetour, POS_MESS(&M_ErreurMessageTCPIP));
        return;
    }
    EcrireFichierSamba(path, texte);
    RETOUR_SAMBA();
}

void VALIDER_ADRESSE_SAMBA() { ValiderSansVirgule("/root/ADRESSE_SAMBA"); }
void VALIDER_NOM_SAMBA() { ValiderSansVirgule("/root/NOM_SAMBA"); }
void VALIDER_PASSWORD_SAMBA() {
    char texte[65];
    TEXTE_SANS_BLANC(texte, sizeof texte);
    EcrireFichierSamba("/root/PASSWORD_SAMBA", texte);
    RETOUR_SAMBA();
}

// Lines of the window, their values read back from the files.
char AdresseAffichee[65];
char NomAffiche[65];

}  // namespace

void APPEL_SERVEUR_SAMBA() {
    if (TEST_ACQUIS(APPEL_FENETRE_OPTION)) return;
    const int H = HauteurCarac;
    const tRectangle& f = OUVRIR_FENETRE_RESEAU(25, 25, POS_MESS(&M_ServeurSamba));
    char password[65];
    LIRE_ADRESSE_SAMBA(AdresseAffichee);
    LIRE_NOM_SAMBA(NomAffiche);
    LIRE_PASSWORD_SAMBA(password);
    const int lb = 5 * H;
    const int hb = 3 * H / 2;
    const int xb = f.X + f.L - H - lb;
    int y = f.Y + 2 * H;
    const tMessage* libelles[3] = {&M_AdresseSamba, &M_NomSamba, &M_PasswordSamba};
    const char* valeurs[3] = {AdresseAffichee, NomAffiche, password[0] != '\0' ? "****" : ""};
    void (*appels[3])() = {APPEL_ADRESSE_SAMBA, APPEL_NOM_SAMBA, APPEL_PASSWORD_SAMBA};
    for (int k = 0; k < 3; ++k, y += 3 * H) {
        TEXTE_FENETRE_RESEAU(f.X + H, y, POS_MESS(libelles[k]));
        CHANGE_POLICE(cPoliceTableauPetite);
        TEXTE_FENETRE_RESEAU(f.X + H, y + H + H / 4, valeurs[k]);
        CHANGE_POLICE(cPoliceNormale);
        AJOUT_BUTTON(xb, y, lb, hb, POS_MESS(&M_Appel), appels[k]);
    }
    TEXTE_FENETRE_RESEAU(f.X + H, y, POS_MESS(sambaState.load() ? &M_UnmountDisk : &M_MountDisk));
    AJOUT_BUTTON(xb, y, lb, hb, POS_MESS(&M_Appel), APPEL_TESTER_SAMBA);
    FINIR_FENETRE_RESEAU(T_MENU_NEW, T_MENU_NEW);
}

void APPEL_ADRESSE_SAMBA() { EDITEUR_TEXTE(AdresseAffichee, 64, VALIDER_ADRESSE_SAMBA, RETOUR_SAMBA); }
void APPEL_NOM_SAMBA() { EDITEUR_TEXTE(NomAffiche, 64, VALIDER_NOM_SAMBA, RETOUR_SAMBA); }
void APPEL_PASSWORD_SAMBA() {
    char password[65];
    LIRE_PASSWORD_SAMBA(password);
    EDITEUR_TEXTE(password, 64, VALIDER_PASSWORD_SAMBA, RETOUR_SAMBA);
}

void RETOUR_SAMBA() {
    EFFACER_CLAVIER();
    APPEL_SERVEUR_SAMBA();
}

void APPEL_TESTER_SAMBA() {
    Fonc_Annule = nullptr;
    Fonc_Return = FIN_DE_TESTER_SAMBA;
    FENETRE_MESSAGE_RETOUR(cFenetreRien, POS_MESS(&M_TesterMountSamba));
    if (Presentateur.Flush != nullptr) Presentateur.Flush();
    TestSambaAuxil = 30;
}

void TEST_SAMBA_AUXIL() {
    if (TestSambaAuxil == 0) return;
    --TestSambaAuxil;
    if (TestSambaAuxil != 1) return;
    TestSambaAuxil = 20;
    if (sambaState.load()) {
        UMOUNT_SAMBA();
    } else {
        UMOUNT_SAMBA();
        MOUNT_SAMBA();
    }
    FIN_DE_TESTER_SAMBA();
}

void FIN_DE_TESTER_SAMBA() {
    TestSambaAuxil = 0;
    const uint32_t r = testSamba();
    char texte[256];
    const int err = sambaError.load();
    const char* etat = POS_MESS(r == 1 ? &M_DiskMounted : &M_DiskUnmounted);
    if (err != 0 && !(r == 1 && err == EBUSY))
        std::snprintf(texte, sizeof texte, "%s\nError : %s", etat, std::strerror(err));
    else
        std::snprintf(texte, sizeof texte, "%s", etat);
    Fonc_Annule = nullptr;
    Fonc_Return = APPEL_SERVEUR_SAMBA;
    FENETRE_MESSAGE_RETOUR(cFenetreRetour, texte);
}
