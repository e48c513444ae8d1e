// Copies to the USB key or the network share as a step machine of the housekeeping pass: each
// step copies one chunk of a file or handles one line of a folder listing. The listing is built
// in-process (folders as headers, then every regular file; links are skipped), targets are
// created exclusively, a target left half-written by a failure or a stop is removed, and the
// final box reports the worst status met. Main thread.
#include "storage/transfert.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/sysio.h"
#include "storage/fichiers.h"
#include "filemanager/gestionnaire.h"
#include "filemanager/liste_fichiers.h"
#include "storage/media.h"
#include "storage/services.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/string_helpers.h"
#include "ui/zones.h"

char CommandeTransfertDisque = 0;
char TransferSurUsb = 1;
char MultiMarque = 0;
int NumeroFichierATransferer = -1, NumeroM = 0, VraiNumero = 0;
int64_t LongTotDep = 0, LongTot = 0, LongFichierEcr = 0;
char StatusTransfert = 0;
int EchecsTransfert = 0;

namespace {

// One line of a folder listing: a folder to create, or a file to copy (system paths).
struct tLigne {
    bool Dossier;
    std::string Source, Cible;
};

struct tTransfert {
    std::string DossierSource;   // base + relative folder of the page (system form)
    std::string BaseCible;       // base folder of the target medium
    std::string SourceFichier, CibleFichier;
    std::vector<tLigne> Liste;   // folder listing in progress
    size_t PosListe = 0;
    bool DansDossier = false;    // the file in progress belongs to a folder listing
    int Source = -1, Cible = -1;
    std::vector<char> Tampon;
};
tTransfert* T = nullptr;

char Pire(char a, char b) { return std::max(a, b); }

void Note(char status) {
    if (status > cStatusOK) ++EchecsTransfert;
    StatusTransfert = Pire(StatusTransfert, status);
    StatusFloppy = status;
}

std::string Systeme(const std::string& iso) { return CONVERT_NOM_UTF_8(iso.c_str()); }

// A name (ISO form) cleaned for the target medium: VERIF_NOM_DOS judges the medium by the whole
// target path, so the name is cleaned as a path under the target base.
std::string NomPourSupport(const std::string& iso) {
    const std::string base = T != nullptr ? T->BaseCible + "/" : std::string();
    std::vector<char> tampon(base.begin(), base.end());
    tampon.insert(tampon.end(), iso.begin(), iso.end());
    tampon.push_back('\0');
    VERIF_NOM_DOS(tampon.data());
    return std::string(tampon.data() + base.size());
}

// The same for a name as the system lists it (UTF-8), given back in that form.
std::string NomSystemePourSupport(const std::string& systeme) {
    char iso[1024];
    CONVERT_NOM_ISO(iso, sizeof iso, systeme.c_str());
    return Systeme(NomPourSupport(iso));
}

// Lists a folder tree: each folder, then its regular files, then its sub-folders.
void Lister(const std::string& source, const std::string& cible, std::vector<tLigne>& out) {
    out.push_back({true, source, cible});
    std::vector<std::string> fichiers, dossiers;
    struct dirent** liste = nullptr;
    const int n = sys_scandir(source.c_str(), &liste, nullptr, alphasort);
    for (int i = 0; i < n; ++i) {
        const std::string nom = liste[i]->d_name;
        std::free(liste[i]);
        if (nom == "." || nom == "..") continue;
        struct stat st;
        if (sys_lstat((source + "/" + nom).c_str(), &st) != 0) continue;
        // Every regular file, with or without the execute mark: skipping one and then saying
        // "Write OK" would report a partial copy as a success.
        if (S_ISREG(st.st_mode)) fichiers.push_back(nom);
        else if (S_ISDIR(st.st_mode)) dossiers.push_back(nom);
    }
    std::free(liste);
    for (const std::string& f : fichiers)
        out.push_back({false, source + "/" + f, cible + "/" + NomSystemePourSupport(f)});
    for (const std::string& d : dossiers) Lister(source + "/" + d, cible + "/" + NomSystemePourSupport(d), out);
}

void FermerFichiers(bool retirerCible) {
    if (T == nullptr) return;
    if (T->Source >= 0) sys_close(T->Source);
    if (T->Cible >= 0) {
        sys_close(T->Cible);
        if (retirerCible) sys_unlink(T->CibleFichier.c_str());
    }
    T->Source = T->Cible = -1;
}

void CommencerListe(const std::string& source, const std::string& cible) {
    T->Liste.clear();
    T->PosListe = 0;
    Lister(source, cible, T->Liste);
    T->DansDossier = true;
    CommandeTransfertDisque = 3;
}

// Next marked entry after the one in progress; false when none is left.
bool TRANSFERT_MULTI() {
    for (int i = VraiNumero + 1; TabNomFichier != nullptr && i < NombreFichierTotal; ++i) {
        const tStructFichier& f = TabNomFichier[i];
        if (f.Marquage != 1 || f.Lien == 1) continue;
        VraiNumero = i;
        ++NumeroM;
        NumeroFichierATransferer = NumeroM - 1;
        const std::string source = T->DossierSource + Systeme(f.VraiNomFichier);
        const std::string cible = T->BaseCible + "/" + Systeme(NomPourSupport(f.VraiNomFichier));
        if (f.TypeFichier == cAttDIR) {
            CommencerListe(source, cible);
        } else {
            T->DansDossier = false;
            T->SourceFichier = source;
            T->CibleFichier = cible;
            CommandeTransfertDisque = 1;
        }
        return true;
    }
    NumeroFichierATransferer = -1;
    CommandeTransfertDisque = 4;
    return false;
}

void Liberer() {
    FermerFichiers(true);
    delete T;
    T = nullptr;
}

// State 1: opens the pair; a target that exists is never opened.
void Ouvrir() {
    FermerFichiers(false);
    LongTot = LongTotDep = LongFichierEcr = 0;
    T->Source = sys_open(T->SourceFichier.c_str(), O_RDONLY);
    struct stat st;
    if (T->Source < 0 || sys_fstat(T->Source, &st) != 0) {
        FermerFichiers(false);
        Note(cStatusErreurDisque);
        CommandeTransfertDisque = T->DansDossier ? 3 : 4;
        return;
    }
    T->Cible = sys_open(T->CibleFichier.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0777);
    if (T->Cible < 0) {
        FermerFichiers(false);
        // A target already there is "File already exist" (its own box), not a disk error.
        Note(errno == EEXIST ? cStatusExiste : cStatusErreurDisque);
        CommandeTransfertDisque = T->DansDossier ? 3 : 4;
        return;
    }
    StatusFloppy = cStatusOK;
    LongTot = LongTotDep = static_cast<int64_t>(st.st_size);
    CommandeTransfertDisque = 2;
    AFF_CENTRE_TRANSFERT();
}

// State 2: one chunk.
void Copier() {
    char status = cStatusOK;
    const ssize_t lu = sys_read(T->Source, T->Tampon.data(), static_cast<size_t>(cTailleBlocTransfert));
    if (lu < 0) {
        status = cStatusErreurDisque;
    } else if (lu > 0) {
        LongTot -= lu;
        ssize_t fait = 0;
        while (fait < lu) {
            const ssize_t w = sys_write(T->Cible, T->Tampon.data() + fait, static_cast<size_t>(lu - fait));
            if (w <= 0) {
                status = (w < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) ? cStatusDisquePlein
                                                                                         : cStatusErreurDisque;
                break;
            }
            fait += w;
        }
        LongFichierEcr += fait;
    } else if (LongTot > 0) {
        status = cStatusErreurDisque;  // the source shrank meanwhile
    }
    if (status == cStatusOK) AFF_CENTRE_TRANSFERT();
    if (status == cStatusOK && LongTot > 0) {
        Sync();
        return;
    }
    bool retirer = status != cStatusOK;
    if (!retirer && sys_fsync(T->Cible) != 0) {
        status = cStatusErreurDisque;
        retirer = true;
    }
    if (!retirer) {
        // The copy takes the source's modification time.
        struct stat st;
        if (sys_fstat(T->Source, &st) == 0) {
            const struct timespec temps[2] = {st.st_atim, st.st_mtim};
            sys_close(T->Cible);
            T->Cible = -1;
            sys_utimensat(T->CibleFichier.c_str(), temps);
        }
    }
    FermerFichiers(retirer);
    Note(status);
    CommandeTransfertDisque = T->DansDossier ? 3 : 4;
    Sync();
}

// State 3: one listing line.
void LigneSuivante() {
    if (T->PosListe >= T->Liste.size()) {
        T->DansDossier = false;
        CommandeTransfertDisque = 4;
        return;
    }
    const tLigne& l = T->Liste[T->PosListe++];
    if (l.Dossier) {
        if (sys_mkdir(l.Cible.c_str(), 0777) != 0 && errno != EEXIST) Note(cStatusErreurDisque);
        Sync();
        return;
    }
    struct stat st;
    if (sys_lstat(l.Cible.c_str(), &st) == 0) return;  // already on the target
    T->SourceFichier = l.Source;
    T->CibleFichier = l.Cible;
    CommandeTransfertDisque = 1;
}

void Finir() {
    if (MultiMarque == 1 && TRANSFERT_MULTI()) return;
    CommandeTransfertDisque = 0;
    const char status = StatusTransfert <= cStatusOK ? static_cast<char>(cStatusOK) : StatusTransfert;
    Liberer();
    StatusFloppy = status;
    if (LaPremiereDemande == nullptr) return;
    LaPremiereDemande();
    if (status == cStatusOK) {
        Fonc_Annule = nullptr;
        Fonc_Return = LaPremiereDemande;
        FENETRE_MESSAGE_RETOUR(cFenetreRetour, POS_MESS_C(&M_EcritureFloppyOK, 0));
    } else {
        // The first line of the status's box, in a one-button window.
        TabMessage = nullptr;
        TAB_ERROR_FILE(status);
        const tMessage* boite = TabMessage != nullptr ? TabMessage->Message : &M_BoxErreurFile;
        Fonc_Annule = nullptr;
        Fonc_Return = LaPremiereDemande;
        FENETRE_MESSAGE_RETOUR(cFenetreRetour, POS_MESS_C(boite, 0));
    }
}

void Demander(const tMessage* fin, void (*ok)()) {
    const tStructFichier* f = FICHIER_SELECTIONNE();
    if (f == nullptr) return;
    std::string texte = POS_MESS(f->TypeFichier == cAttDIR ? &M_CopierRepertoire : &M_CopierFichier);
    texte += std::string("\n") + f->VraiNomFichier + "\n" + POS_MESS(fin);
    Fonc_Return = ok;
    Fonc_Annule = LaPremiereDemande;
    FENETRE_MESSAGE_RETOUR(cFenetreAnnul_valide, texte.c_str());
}

}  // namespace

int POURCENT_TRANSFERT() {
    if (LongTotDep <= 0) return 100;
    return 100 - static_cast<int>(static_cast<double>(LongTot) / static_cast<double>(LongTotDep) * 100.0);
}

void AFF_CENTRE_TRANSFERT() {
    if (T == nullptr) return;
    const size_t barre = T->CibleFichier.find_last_of('/');
    char nom[512];
    CONVERT_NOM_ISO(nom, sizeof nom, T->CibleFichier.c_str() + (barre == std::string::npos ? 0 : barre + 1));
    char pourcent[8];
    CAL_MESS_INT(pourcent, 3, POURCENT_TRANSFERT());
    char texte[700];
    std::snprintf(texte, sizeof texte, "%s\n%s\n%s%%", POS_MESS_C(&M_CopieEnCours, 0), nom, pourcent);
    Fonc_Annule = nullptr;
    Fonc_Return = RETOUR_COPY;
    FENETRE_MESSAGE_RETOUR(cFenetreAnnul, texte);
    if (DisplayX11 != nullptr) ATTENTE_X11();
}

void RETOUR_COPY() {
    if (CommandeTransfertDisque == 0 || T == nullptr) return;
    if (CommandeTransfertDisque == 2) {
        FermerFichiers(true);  // the stopped file leaves no partial target
    }
    T->DansDossier = false;
    CommandeTransfertDisque = 4;
}

void TRANSFERT_DRIVE() {
    Liberer();
    T = new tTransfert;
    T->Tampon.resize(static_cast<size_t>(cTailleBlocTransfert));
    StatusTransfert = cStatusOK;
    EchecsTransfert = 0;
    StatusFloppy = cStatusOK;
    char dossier[cLongCheminTotal];
    CALCUL_DIRECTORY_TOTAL(dossier);
    T->DossierSource = Systeme(dossier);
    T->BaseCible = RepertoireBase[TransferSurUsb == 2 ? 2 : 1];
    NumeroM = 0;
    VraiNumero = 0;
    NumeroFichierATransferer = -1;
    if (MultiMarque == 1) {
        TRANSFERT_MULTI();
        return;
    }
    const tStructFichier* f = FICHIER_SELECTIONNE();
    NOM_FICHIER_EXTERNE(NomFichierCourantAvecDrive, 1);
    if (f == nullptr || f->Lien == 1 || f->VraiNomFichier[0] == '\0' || NUMERO_SELECTIONNE() == 0) {
        Liberer();
        StatusFloppy = cStatusErreurDisque;
        AFF_ERREUR_FICHIER();
        return;
    }
    const std::string source = T->DossierSource + Systeme(f->VraiNomFichier);
    const std::string cible = T->BaseCible + "/" + Systeme(NomPourSupport(f->VraiNomFichier));
    if (f->TypeFichier == cAttDIR) {
        CommencerListe(source, cible);
        return;
    }
    struct stat st;
    if (sys_lstat(cible.c_str(), &st) == 0) {
        Liberer();
        StatusFloppy = cStatusExiste;
        TabMessage = &Tab_FichierExiste;
        Fonc_Annule = nullptr;
        Fonc_Return = LaPremiereDemande;
        FENETRE_MESSAGE_RETOUR(cFenetreRetour, POS_MESS_C(&M_BoxFichierExiste, 0));
        return;
    }
    T->DansDossier = false;
    T->SourceFichier = source;
    T->CibleFichier = cible;
    CommandeTransfertDisque = 1;
}

void COM_TRANSFERDISQUE() {
    if (CommandeTransfertDisque == 0 || T == nullptr) return;
    switch (CommandeTransfertDisque) {
        case 1:
            Ouvrir();
            if (CommandeTransfertDisque == 2) Copier();
            break;
        case 2: Copier(); break;
        case 3: LigneSuivante(); break;
        default: Finir(); break;
    }
}

void COPIE_SUR_USB() {
    TransferSurUsb = 1;
    MultiMarque = 0;
    TRANSFERT_DRIVE();
}

void COPIE_SUR_RESEAU() {
    TransferSurUsb = 2;
    MultiMarque = 0;
    TRANSFERT_DRIVE();
}

void COPIE_FICHIER_MARQUER() {
    TransferSurUsb = 1;
    MultiMarque = 1;
    TRANSFERT_DRIVE();
}

void APPEL_COPIER_SUR_USB() {
    if (!VALID_DISQUE_USB()) return;
    Demander(&M_CopierFichier_usb, COPIE_SUR_USB);
}

void APPEL_COPIER_SUR_RESEAU() { Demander(&M_CopierFichier_Reseau, COPIE_SUR_RESEAU); }

void COPIER_FICHIER_MARQUER() {
    if (!VALID_DISQUE_USB()) return;
    const std::string texte = std::string(POS_MESS(&M_CopierMarquer)) + "\n" + POS_MESS(&M_CopierMarquer_0) + "\n" +
                              POS_MESS(&M_CopierFichier_usb);
    Fonc_Return = COPIE_FICHIER_MARQUER;
    Fonc_Annule = LaPremiereDemande;
    FENETRE_MESSAGE_RETOUR(cFenetreAnnul_valide, texte.c_str());
}
