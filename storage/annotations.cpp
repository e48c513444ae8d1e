// Annotations: the two tables and the records made by the user, alarms, remote commands and
// the file title; the table written at the end of a recording and read back with it; the
// paper step of a memory trace and the direct paper annotation; the name of a linked
// recording. Main thread (APPEL_FT_ANNOT_FICHIER runs in the paper text step).
#include "display/form_graphique.h"
#include "storage/annotations.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>

#include "acquisition/etat_partage.h"
#include "core/varconf.h"
#include "display/memoire_fenetre.h"
#include "display/scroll.h"
#include "paper/services.h"
#include "platform/sysio.h"
#include "storage/enreg_direct.h"
#include "storage/entete.h"
#include "storage/fichiers.h"
#include "storage/lecture_rec.h"
#include "storage/media.h"
#include "storage/noms.h"
#include "storage/services.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_principale.h"
#include "ui/pave_num.h"
#include "ui/sound.h"

tTabAnnotMem* TabAnnotMem = nullptr;
int32_t CptAnnotMem = 0;
tTabAnnotMem* TabAnnotMemLent = nullptr;
int32_t CptAnnotMemLent = 0;
std::atomic<uint16_t> AppelAnnotMem{65535};
std::atomic<char> OnVaLireLesAnnot{0};
int NumeroFicAnnot = 0;
char NumeroChoixAnnotation = 0;
void* (*ReallocTableAnnot)(void* block, size_t bytes) = std::realloc;

namespace {

constexpr char cSonAnnot = 7;
constexpr int64_t cPositionTitre = 2000;
constexpr int16_t cPositionYTitre = 20;

int Slot(int k) { return k >= 0 && k < 5 ? k : 0; }

// Text into a record: at most `max` characters, cut there, trailing blanks removed.
void TexteRecord(tTabAnnotMem* r, const char* text, int max) {
    std::memset(r->Message, 0, sizeof r->Message);
    if (text == nullptr) return;
    int n = 0;
    while (n < max && text[n] != '\0') ++n;
    std::memcpy(r->Message, text, static_cast<size_t>(n));
    while (n > 0 && r->Message[n - 1] == ' ') r->Message[--n] = '\0';
}

// One more record at the end of a table; null (the table and its count unchanged) when the
// table cannot grow.
tTabAnnotMem* Agrandir(tTabAnnotMem** table, int32_t* count) {
    const size_t n = static_cast<size_t>(*count) + 1;
    void* p = ReallocTableAnnot(*table, n * sizeof(tTabAnnotMem));
    if (p == nullptr) return nullptr;
    *table = static_cast<tTabAnnotMem*>(p);
    tTabAnnotMem* r = &(*table)[n - 1];
    std::memset(r, 0, sizeof *r);
    *count = static_cast<int32_t>(n);
    return r;
}

void Vider(tTabAnnotMem** table, int32_t* count) {
    *count = 0;
    std::free(*table);
    *table = nullptr;
}

// Positioned write of every byte; 0 or the error code.
int EcrireTout(int fd, const void* buf, size_t n, int64_t off) {
    const char* p = static_cast<const char*>(buf);
    size_t fait = 0;
    while (fait < n) {
        const ssize_t w = sys_pwrite(fd, p + fait, n - fait, static_cast<off_t>(off + static_cast<int64_t>(fait)));
        if (w < 0) {
            if (errno == EINTR) continue;
            return errno != 0 ? errno : EIO;
        }
        if (w == 0) return ENOSPC;
        fait += static_cast<size_t>(w);
    }
    return 0;
}

int CodeErreur(int err) {
    return err == ENOSPC || err == EDQUOT || err == EFBIG ? cStatusDisquePlein : cStatusErreurDisque;
}

void BoiteErreur(char code) {
    if (StatusFloppy < cStatusErreurDisque) StatusFloppy = code;
    TAB_ERROR_FILE(code);
    Fonc_Annule = nullptr;
    Fonc_Return = T_MODE;
    FENETRE_CENTRE(cFenetreRetour);
    TypeSon = 4;
}

// Writes a table at the end of a recording (see AJOUT_ANNOT_FICHIER). 1 written, 0 nothing to
// do or refused, -1 failed (box shown).
int EcrireTable(char* name, const tTabAnnotMem* table, int32_t count) {
    if (count <= 0 || table == nullptr) return 0;
    int fd = 0;
    int err = OPEN_FLOPPY(name, O_RDWR, &fd);
    if (err != 0) {
        BoiteErreur(cStatusErreurDisque);
        return -1;
    }
    t_Entete_REC7381 h;
    const int64_t longueur = filelength64(fd);
    if (longueur < static_cast<int64_t>(sizeof h) || LireTout(fd, &h, sizeof h, 0) != 0 ||
        (h.Identification != cIdentificationREC && h.Identification != cIdentificationRECCrypte)) {
        CLOSE_FLOPPY(&fd);
        BoiteErreur(cStatusErreurDisque);
        return -1;
    }
    if (h.Identification == cIdentificationRECCrypte) {
        // Its byte sum covers the end of the file: an annotation would break it.
        CLOSE_FLOPPY(&fd);
        TabMessage = &Tab_PasdEffacement;
        Fonc_Annule = nullptr;
        Fonc_Return = T_MODE;
        FENETRE_CENTRE(cFenetreRetour);
        return 0;
    }
    // End of the samples: an earlier table that is not sound is taken as samples.
    int64_t ancien = h.LongueurAnnotFinFichier;
    if (ancien < 0 || ancien % static_cast<int64_t>(sizeof(tTabAnnotMem)) != 0 ||
        ancien > longueur - h.LongueurEnteteTotal)
        ancien = 0;
    const int64_t finEchantillons = longueur - ancien;
    const int64_t octets = static_cast<int64_t>(count) * static_cast<int64_t>(sizeof(tTabAnnotMem));

    // The old table is no longer announced while the new one is written.
    if (ancien != 0) {
        h.LongueurAnnotFinFichier = 0;
        err = EcrireTout(fd, &h, sizeof h, 0);
    }
    if (err == 0) err = EcrireTout(fd, table, static_cast<size_t>(octets), finEchantillons);
    if (err == 0 && sys_ftruncate(fd, static_cast<off_t>(finEchantillons + octets)) != 0)
        err = errno != 0 ? errno : EIO;
    if (err == 0) {
        h.LongueurAnnotFinFichier = static_cast<int32_t>(octets);
        err = EcrireTout(fd, &h, sizeof h, 0);
    }
    if (err != 0) {
        // Samples kept, no table.
        sys_ftruncate(fd, static_cast<off_t>(finEchantillons));
        h.LongueurAnnotFinFichier = 0;
        EcrireTout(fd, &h, sizeof h, 0);
        CLOSE_FLOPPY(&fd);
        BoiteErreur(static_cast<char>(CodeErreur(err)));
        return -1;
    }
    err = CLOSE_FLOPPY(&fd);
    if (err != 0) {
        BoiteErreur(static_cast<char>(CodeErreur(err)));
        return -1;
    }
    return 1;
}

}  // namespace

int LireTout(int fd, void* buf, size_t n, int64_t off) {
    char* p = static_cast<char*>(buf);
    size_t fait = 0;
    while (fait < n) {
        const ssize_t r = sys_pread(fd, p + fait, n - fait, static_cast<off_t>(off + static_cast<int64_t>(fait)));
        if (r < 0) {
            if (errno == EINTR) continue;
            return errno != 0 ? errno : EIO;
        }
        if (r == 0) return EIO;
        fait += static_cast<size_t>(r);
    }
    return 0;
}

// ---- Tables ----

void RESET_ANNOT_MEM() {
    Vider(&TabAnnotMem, &CptAnnotMem);
    AppelAnnotMem = 65535;
}

void RESET_ANNOT_MEM_LENT() { Vider(&TabAnnotMemLent, &CptAnnotMemLent); }

void APPEL_ANNOTATION(char kind) {
    if (kind == cAnnotAlarme && CptAnnotMem > cMaxAnnotAlarme) return;
    TypeSon = cSonAnnot;
    tTabAnnotMem* r = Agrandir(&TabAnnotMem, &CptAnnotMem);
    if (r == nullptr) return;  // the table stays as it was; only this record is lost
    const int slot = Slot(NumeroChoixAnnotation);
    if (kind == cAnnotCurseur) {
        const int64_t colonne = CursRetX[CurseurActif >= 0 && CurseurActif < 4 ? CurseurActif : 0];
        const int64_t lignes = NbLigneReticScroll > 0 ? NbLigneReticScroll : 1;
        r->PositionAnnot = VraiDepartTracer +
                           static_cast<int64_t>(Nb_Voie_Enreg) * LongueurAcq * colonne / lignes;
    } else {
        r->PositionAnnot = NombreDisqueSauverTotal.load(std::memory_order_relaxed);
    }
    r->TypeAnnot = cNouvelleAnnot;
    if (kind == cAnnotResultat) {
        // The number field is not always terminated: read no further than its size.
        TexteRecord(r, M_Resul_Num, std::min(cLongAnnot, static_cast<int>(sizeof M_Resul_Num)));
        r->Vertical = 1;
        r->Couleur = static_cast<uint32_t>(Config.CouleurAnnotMem_Nouveau[0]);
    } else {
        const tTypeAnnot_IHM& a = Config.Tab_Annot[slot];
        char texte[sizeof a.MessageAnnot + 1];
        std::memcpy(texte, a.MessageAnnot, sizeof a.MessageAnnot);
        texte[sizeof a.MessageAnnot] = '\0';
        TexteRecord(r, texte, cLongAnnot);
        r->Vertical = a.Vertical;
        r->PositionY = static_cast<int16_t>(10 * a.Hauteur);
        r->Couleur = static_cast<uint32_t>(Config.CouleurAnnotMem_Nouveau[slot]);
    }
    LANCE_ANNOTMEM_LENT(static_cast<char>(slot + 1));
}

void APPEL_ANNOT_1() {
    APPEL_ANNOTATION(cAnnotLancement);
    FIN_FORM_GLOBAL();
}

void APPEL_ANNOT_DOV_DIDO() {
    APPEL_ANNOTATION(cAnnotResultat);
    FIN_FORM_GLOBAL();
}

void APPEL_ANNOT_APRES_ACQ() {
    APPEL_ANNOTATION(cAnnotCurseur);
    FIN_FORM_GLOBAL();
}

void LANCE_ANNOTMEM_NORMAL(const char* text) {
    if (CptAnnotMem > cMaxAnnotTexte) return;
    TypeSon = cSonAnnot;
    tTabAnnotMem* r = Agrandir(&TabAnnotMem, &CptAnnotMem);
    if (r == nullptr) return;
    r->PositionAnnot = NombreDisqueSauverTotal.load(std::memory_order_relaxed);
    r->TypeAnnot = cNouvelleAnnot;
    TexteRecord(r, text, cLongAnnot);
    // Drawn like the slot-0 annotations.
    r->Couleur = static_cast<uint32_t>(Config.CouleurAnnotMem_Nouveau[0]);
    r->Vertical = 1;
    LANCE_ANNOTMEM_LENT(1);
}

void LANCE_ANNOTMEM_LENT(char k) {
    if (FichierLentOuvert == 0 || CptAnnotMemLent > cMaxAnnotTexte) return;
    tTabAnnotMem* r = Agrandir(&TabAnnotMemLent, &CptAnnotMemLent);
    if (r == nullptr) return;
    r->PositionAnnot = static_cast<int64_t>(PositionFichierLent);
    const int choisi = Slot(NumeroChoixAnnotation);
    if (k <= 0) {
        r->TypeAnnot = cAnnotFichier;
        r->Couleur = static_cast<uint32_t>(Config.CouleurAnnotMem_Nouveau[0]);
        r->Vertical = 1;
        char texte[400];
        std::snprintf(texte, sizeof texte, "%s %s", POS_MESS(&M_Declencheur), NomFichierCourant);
        TexteRecord(r, texte, cLongAnnot);
    } else {
        const int slot = Slot(k - 1);
        r->TypeAnnot = cNouvelleAnnot;
        r->Vertical = Config.Tab_Annot[choisi].Vertical;
        r->PositionY = static_cast<int16_t>(10 * Config.Tab_Annot[choisi].Hauteur);
        r->Couleur = static_cast<uint32_t>(Config.CouleurAnnotMem_Nouveau[slot]);
        char texte[sizeof Config.Tab_Annot[slot].MessageAnnot + 1];
        std::memcpy(texte, Config.Tab_Annot[slot].MessageAnnot, sizeof texte - 1);
        texte[sizeof texte - 1] = '\0';
        TexteRecord(r, texte, cLongAnnot);
    }
}

void APPEL_ANNOT_DIRECT() {
    const int slot = Slot(NumeroChoixAnnotation);
    const tTypeAnnot_IHM& a = Config.Tab_Annot[slot];
    char texte[sizeof a.MessageAnnot + 1];
    std::memcpy(texte, a.MessageAnnot, sizeof a.MessageAnnot);
    texte[sizeof a.MessageAnnot] = '\0';
    if (a.Vertical == 0) {
        std::snprintf(MessMarqueur_Diri, sizeof MessMarqueur_Diri, "%.120s", texte);
        PosMarqueurDiri3 = (100 - static_cast<int>(a.Hauteur)) * 250 / 100;
        ENVOIE_TEXTE_HOR_TETE();
    } else {
        ECRITURE_MESSAGE(texte, cLongAnnot);
    }
    LANCE_ANNOTMEM_LENT(static_cast<char>(slot + 1));
}

namespace {

void Titre(tTabAnnotMem** table, int32_t* count) {
    if (Config.Titre_Fichier == 0) return;
    tTabAnnotMem* r = Agrandir(table, count);
    if (r == nullptr) return;
    r->PositionAnnot = cPositionTitre;
    r->TypeAnnot = cAnnotTitre;
    r->Couleur = static_cast<uint32_t>(Config.CouleurAnnotMem_Nouveau[0]);
    r->PositionY = cPositionYTitre;
    r->Vertical = 0;
    char texte[sizeof Config.MessTitre + 1];
    std::memcpy(texte, Config.MessTitre, sizeof Config.MessTitre);
    texte[sizeof Config.MessTitre] = '\0';
    TexteRecord(r, texte, cLongTitre);
}

}  // namespace

void AJOUT_TITRE_DANS_FICHIER() { Titre(&TabAnnotMem, &CptAnnotMem); }
void AJOUT_TITRE_DANS_FICHIER_LENT() { Titre(&TabAnnotMemLent, &CptAnnotMemLent); }

// ---- The table in a file ----

bool AJOUT_ANNOT_FICHIER(char title) {
    if (Config.ModeFichier != 1) return false;
    if (title == 1) AJOUT_TITRE_DANS_FICHIER();
    return EcrireTable(NomFichierCourantAvecDrive, TabAnnotMem, CptAnnotMem) == 1;
}

void AJOUT_ANNOT_DANS_FICHIER() {
    AJOUT_ANNOT_FICHIER(0);
    TypeSon = 1;
    FIN_FORM_GLOBAL();
}

void AJOUT_ANNOT_FICHIER_LENT() {
    if (Config.ModeFichier == 1) EcrireTable(NomFichierLentAvecDrive, TabAnnotMemLent, CptAnnotMemLent);
    RESET_ANNOT_MEM_LENT();
}

void RECUP_ANNOT_FICHIER() {
    OnVaLireLesAnnot = 1;
    RESET_ANNOT_MEM();
    const int64_t l = EnteteRECTotal.Entete.LongueurAnnotFinFichier;
    const int64_t taille = static_cast<int64_t>(sizeof(tTabAnnotMem));
    if (HandleFicRECUP != 0 && l > 0 && l % taille == 0) {
        const int64_t longueur = filelength64(HandleFicRECUP);
        const int32_t n = static_cast<int32_t>(l / taille);
        if (l <= longueur - EnteteRECTotal.Entete.LongueurEnteteTotal) {
            auto* t = static_cast<tTabAnnotMem*>(ReallocTableAnnot(nullptr, static_cast<size_t>(l)));
            if (t != nullptr && LireTout(HandleFicRECUP, t, static_cast<size_t>(l), longueur - l) == 0) {
                TabAnnotMem = t;
                CptAnnotMem = n;
                // Texts are terminated whatever the file holds.
                for (int32_t i = 0; i < n; ++i) t[i].Message[sizeof t[i].Message - 1] = '\0';
            } else {
                std::free(t);
            }
        }
        // The page cache reads with an explicit position afterwards.
        PositionDansleFichier = -1;
    }
    AppelAnnotMem = CptAnnotMem > 0 ? 0 : 65535;
    OnVaLireLesAnnot = 0;
}

bool RECUP_ANNOT_TITRE(char* dst) {
    for (int32_t i = 0; i < CptAnnotMem && TabAnnotMem != nullptr; ++i) {
        if (TabAnnotMem[i].TypeAnnot != cAnnotTitre) continue;
        if (dst != nullptr) std::snprintf(dst, cLongTitre + 1, "%.124s", TabAnnotMem[i].Message);
        return true;
    }
    return false;
}

const char* CALCUL_TEXTE_ANNOT(int64_t position) {
    for (int32_t i = 0; i < CptAnnotMem && TabAnnotMem != nullptr; ++i)
        if (TabAnnotMem[i].TypeAnnot != cAnnotTitre && TabAnnotMem[i].PositionAnnot == position)
            return TabAnnotMem[i].Message;
    return nullptr;
}

// ---- Paper ----

void APPEL_FT_ANNOT_FICHIER() {
    if (OnVaLireLesAnnot != 0 || TabAnnotMem == nullptr) return;
    const int64_t n = Nb_Voie_Enreg > 0 ? Nb_Voie_Enreg : 1;
    const double ech = NombreEchAcq > 0 ? static_cast<double>(NombreEchAcq) : 1.0;
    const int64_t point = Compteur_Point.load(std::memory_order_relaxed);
    while (AppelAnnotMem != 65535) {
        const int i = AppelAnnotMem;
        if (i >= CptAnnotMem) {
            AppelAnnotMem = 65535;
            return;
        }
        const tTabAnnotMem& r = TabAnnotMem[i];
        if (r.TypeAnnot != cAnnotTitre) {
            const int64_t lignes = (r.PositionAnnot - VraiDepartTracer) / n;
            const int64_t ligne =
                static_cast<int64_t>(static_cast<double>(lignes) / ech * (static_cast<double>(LongPapier) / 2.0));
            if (ligne == point) {
                AFFICH_MESS_MEMOIRE(r.Message, cLongTitre);
                Mot_Declenchement.fetch_or(0xF0F0F0F0u);
                return;
            }
            if (ligne > point) return;  // not yet due
            // The line after the text is marked too, then the record is done.
            if (ligne + 1 == point) Mot_Declenchement.fetch_or(0xF0F0F0F0u);
        }
        AppelAnnotMem = static_cast<uint16_t>(i + 1 < CptAnnotMem ? i + 1 : 65535);
    }
}

// ---- Links ----

void CALCUL_NOM_FICHIER_ANNOT(char* dst, size_t size) {
    if (dst == nullptr || size == 0) return;
    dst[0] = '\0';
    if (TabAnnotMem == nullptr || NumeroFicAnnot < 0 || NumeroFicAnnot >= CptAnnotMem) return;
    const char* texte = TabAnnotMem[NumeroFicAnnot].Message;
    const char* blanc = std::strrchr(texte, ' ');
    if (blanc == nullptr) return;
    char dossier[cLongCheminTotal];
    CALCUL_DIRECTORY_TOTAL(dossier);
    std::snprintf(dst, size, "%s%s%s", dossier, blanc + 1, Config.Valid_Epa_1000 == 1 ? ".Rec" : ".rec");
}
