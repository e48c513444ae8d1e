// Reference curve: choosing and remembering the reference file (/root/reference, written and
// read in-process), deciding what the chart draws, opening a recording or a text file of time
// and values, and filling the reference display table TabCycRef for the current time window.
// Main thread.
#include "display/form_graphique.h"
#include "display/scroll.h"
#include "storage/reference.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "acquisition/etat_partage.h"
#include "acquisition/inputs.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bornes.h"
#include "display/sortie.h"
#include "display/tabcyc.h"
#include "platform/calllog.h"
#include "platform/sysio.h"
#include "storage/entete.h"
#include "storage/fichiers.h"
#include "storage/gabarit.h"
#include "storage/lecture_rec.h"
#include "storage/services.h"
#include "ui/boites.h"
#include "ui/fenetres.h"
#include "ui/messages.h"
#include "ui/message_text.h"
#include "ui/zones.h"

char ReferenceTexte = 0;
char NomFicReferenceTotal[256];
char NomFicReference[50] = "?";
char DemandeReference = 0;
const char* const cFichierNomReference = "/root/reference";

int HandleFicRef = 0;
int32_t LongEnteteRef = 0;
int64_t LongRefSansEntete = 0;
int Nb_VoieRef_Enreg = 0;
int Nb_VoieRef_Enreg_Total = 0;
tOn_Off_7381_1 OnOffReference;
float TempsRefDepart = 0;
float TempsRefTotal = 0;
uint16_t TabFichierRef[cMotsPageRef];
int64_t VraiPageFichierRef = -1;
int64_t PositionDansleFichierRef = -1;

float (*ValeurReferenceTexte)[21] = nullptr;
int NumeroLigneMax = 0;

namespace {

// Words of the cached page actually read (the rest of a short last page reads 0).
int64_t MotsPageRef = 0;

// Word of each channel within a reference row (-1: the channel is not in the recording).
int MotVoieRef[NB_VOIE_ANALOGIQUE];

// Channels of a set take the row's words in channel order.
void MotsDansLOrdre(const tOn_Off_7381_1& set) {
    int k = 0;
    for (int c = 0; c < NB_VOIE_ANALOGIQUE; ++c) MotVoieRef[c] = TST_B_ONOFF(set, c) ? k++ : -1;
}

// A power-analysis recording: its rows hold one word per recorded parameter (the header's set
// numbers parameters); a plain-input parameter (kind 7) gives its input channel the word of
// that parameter.
void MotsDesEntreesEPA(const tBlocEPASup& bloc, const tOn_Off_7381_1& parametres) {
    std::fill(MotVoieRef, MotVoieRef + NB_VOIE_ANALOGIQUE, -1);
    const int n = std::min<int>(bloc.NombreParametres, 61);
    int mot = 0;
    for (int i = 0; i < n && i < NB_VOIE_ANALOGIQUE; ++i) {
        if (!TST_B_ONOFF(parametres, i)) continue;
        const uint32_t m = bloc.Param[i].BitValeur_Mem;
        const int voie = static_cast<int>((m >> 10) & 127);
        if ((m & 0x0F) == 7 && voie < NB_VOIE_ANALOGIQUE && MotVoieRef[voie] < 0)
            MotVoieRef[voie] = mot;
        ++mot;
    }
}

void FermerRef() {
    if (HandleFicRef > 0) sys_close(HandleFicRef);
    HandleFicRef = 0;
}

const char* Apres(const char* s, char c) {
    const char* p = std::strrchr(s, c);
    return p != nullptr ? p + 1 : s;
}

// Copies a file in-process (the USB reference onto the internal disk).
bool CopierFichier(const char* from, const char* to) {
    const int in = sys_open(from, O_RDONLY);
    if (in < 0) return false;
    const int out = sys_open(to, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) {
        sys_close(in);
        return false;
    }
    std::vector<char> buf(1 << 16);
    bool ok = true;
    for (;;) {
        const ssize_t n = sys_read(in, buf.data(), buf.size());
        if (n < 0) ok = false;
        if (n <= 0) break;
        ssize_t fait = 0;
        while (fait < n) {
            const ssize_t k = sys_write(out, buf.data() + fait, static_cast<size_t>(n - fait));
            if (k <= 0) {
                ok = false;
                break;
            }
            fait += k;
        }
        if (!ok) break;
    }
    sys_close(in);
    if (sys_fsync(out) != 0) ok = false;
    sys_close(out);
    return ok;
}

// A field of a cleaned line as a number (the whole field), saturated to the float range.
bool Nombre(const std::string& champ, double* v) {
    if (champ.empty()) return false;
    char* fin = nullptr;
    errno = 0;
    const double d = std::strtod(champ.c_str(), &fin);
    if (fin == champ.c_str() || *fin != 0 || std::isnan(d)) return false;
    *v = std::clamp(d, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX));
    return true;
}

// Line cleaning of the text format: "," -> ".", TAB and ";" -> blank, cut at CR, LF or "/",
// trailing blanks removed; then split at blanks.
std::vector<std::string> Champs(const std::string& brut) {
    std::string l;
    for (char c : brut) {
        if (c == '\r' || c == '\n') break;
        if (c == '/') {
            // A slash inside the first field (a date) leaves no number: the line is skipped.
            if (l.find_first_not_of(' ') != std::string::npos &&
                l.find(' ', l.find_first_not_of(' ')) == std::string::npos)
                return {};
            break;
        }
        if (c == ',') c = '.';
        else if (c == '\t' || c == ';') c = ' ';
        l.push_back(c);
    }
    std::vector<std::string> out;
    size_t i = 0;
    while (i < l.size()) {
        while (i < l.size() && l[i] == ' ') ++i;
        const size_t d = i;
        while (i < l.size() && l[i] != ' ') ++i;
        if (i > d) out.push_back(l.substr(d, i - d));
    }
    return out;
}

// One line of any length (without its LF); false at the end of the stream.
bool LireLigne(FILE* f, std::string* l) {
    l->clear();
    int c;
    bool lu = false;
    while ((c = std::fgetc(f)) != EOF) {
        lu = true;
        if (c == '\n') return true;
        l->push_back(static_cast<char>(c == 0 ? ' ' : c));
    }
    return lu;
}

uint16_t Code(double v, double mini, double maxi) {
    if (maxi == mini) return 65535;
    const double r = (v - mini) / (maxi - mini);
    if (!(r >= 0)) return 0;
    if (r > 1) return 65535;
    return static_cast<uint16_t>(r * 65535.0);
}

}  // namespace

// ---- Choice and name ----

bool ECRIRE_NOM_FIC_REFERENCE(const char* path) {
    char ligne[201];
    std::snprintf(ligne, sizeof ligne, "%.199s\n", path);
    for (char* p = ligne; *p != 0 && *p != '\n'; ++p)
        if (*p == '\r') *p = ' ';
    const int fd = sys_open(cFichierNomReference, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const size_t l = std::strlen(ligne);
    const bool ok = sys_write(fd, ligne, l) == static_cast<ssize_t>(l);
    sys_close(fd);
    return ok;
}

bool RECUP_NOM_FIC_REFERENCE() {
    std::snprintf(NomFicReference, sizeof NomFicReference, "?");
    FILE* f = sys_fopen(cFichierNomReference, "rb");
    if (f == nullptr) return false;
    char ligne[200] = {};
    const size_t n = std::fread(ligne, 1, sizeof ligne - 1, f);
    sys_fclose(f);
    ligne[n] = 0;
    ligne[std::strcspn(ligne, "\n")] = 0;
    if (std::strchr(ligne, '.') == nullptr) return false;
    std::snprintf(NomFicReferenceTotal, sizeof NomFicReferenceTotal, "%s", ligne);
    struct stat st;
    if (sys_stat(NomFicReferenceTotal, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const char* ext = Apres(NomFicReferenceTotal, '.');
    if (std::strstr(ext, "rec") != nullptr || std::strstr(ext, "Rec") != nullptr)
        ReferenceTexte = 0;
    else if (std::strstr(ext, "txt") != nullptr || std::strstr(ext, "csv") != nullptr)
        ReferenceTexte = 1;
    else
        return false;
    const char* nom = Apres(NomFicReferenceTotal, '/');
    const size_t l = std::min<size_t>(static_cast<size_t>(std::strrchr(nom, '.') - nom), sizeof NomFicReference - 1);
    std::memcpy(NomFicReference, nom, l);
    NomFicReference[l] = 0;
    return true;
}

void TEXTE_ERREUR_REFERENCE(char code, char* out, size_t size) {
    const int ligne = NumeroLigneMax + 1;
    switch (code) {
        case cRefDateFausse: std::snprintf(out, size, "Date fausse:%d", ligne); break;
        case cRefTropDeLignes: std::snprintf(out, size, "Trop De ligne"); break;
        case cRefLigneFausse: std::snprintf(out, size, "ligne fausse:%d", ligne); break;
        case cRefLigneTropLongue: std::snprintf(out, size, "ligne trop longue:%d", ligne); break;
        case cRefVide: std::snprintf(out, size, "Fichier Vide"); break;
        case cRefInconnue: std::snprintf(out, size, "Erreur Inconnu"); break;
        default: if (size > 0) out[0] = 0; break;
    }
}

namespace {

// The message of a refused reference leaves for the output page, whose redraw is whole again.
void RetourErreurReference() {
    RectAide.X = 0;
    FenetreInterne = 0;
    T_SORTIE();
}

}  // namespace

void CHOIX_FICHIER_REFERENCE(char is_text) {
    ReferenceTexte = is_text;
    char* courant = NomFichierCourantAvecDrive;
    if (std::strstr(courant, "/cle") != nullptr && std::strchr(courant, '/') != nullptr) {
        // A reference on the USB key is copied to the internal disk; the copy is the one kept.
        char copie[1024];
        std::snprintf(copie, sizeof copie, "%s/%.900s", RepertoireBase[0], Apres(courant, '/'));
        if (CopierFichier(courant, copie))
            std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "%s", copie);
    }
    ECRIRE_NOM_FIC_REFERENCE(NomFichierCourantAvecDrive);
    const bool revue = ModeRecuperationFichierREC == 1 && CheminFichierRecupREC[0] != 0;
    // The chooser named the reference as its current file: the recording under review is the
    // current one again, for its status line, its name and its set-up.
    if (revue)
        std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "%s", CheminFichierRecupREC);
    OUVRIR_REFERENCE();
    const char code = TEST_FICHIER_REFERENCE();
    // The chooser's page replaced the output page and its time base: the view of the recording
    // is computed again, with the new reference behind it, before the form is drawn over it.
    if (revue) {
        ContexteGraphique.ValiditeAffichage = 0;
        T_SORTIE();
    }
    FORM_BLOC_FICHIER();
    if (code != cRefPrete) {
        const bool forme = ValiditeFenetreGlobal != 0 && This_Form == FORM_BLOC_FICHIER;
        const tRectangle place = FenetreGlobal;
        char texte[96], ligne[64];
        TEXTE_ERREUR_REFERENCE(code, ligne, sizeof ligne);
        std::snprintf(texte, sizeof texte, "%s\n%s", POS_MESS(&M_ErreurGonogo), ligne);
        Fonc_Annule = nullptr;
        Fonc_Return = RetourErreurReference;
        FENETRE_MESSAGE_RETOUR(cFenetreRetour, texte);
        // The view computed again behind the message ends with a redraw of the chart, which
        // would wipe the form the message stands over: the form's area is kept on the screen
        // until the message's return redraws the page.
        if (forme) SAUVER_ECRAN_AIDE(place);
        return;
    }
    CALCUL_REF_FICHIER();
}

void CHOIX_FIC_REFERENCE() { CHOIX_FICHIER_REFERENCE(0); }
void CHOIX_REFERENCE_TEXTE() { CHOIX_FICHIER_REFERENCE(1); }

// ---- What the chart draws ----

void OUVRIR_REFERENCE() {
    VKR_PROBE("OUVRIR_REFERENCE");   // noted for the checks of the recordings read back
    if (Gabarit_On != 0) {
        AffGabarit = 1;
        return;
    }
    AffReference = 0;
    if (ModeRecuperationFichierREC == 0 && DemandeReference == 1 && DerniereBanque != 0) {
        AffReference = 1;
        return;
    }
    if (!(ModeRecuperationFichierREC == 1 && ModeFichierRef == 1 && ConfBase.DemandeReference == 1)) {
        AffReference = AffGabarit = 0;
        return;
    }
    AffReference = RECUP_NOM_FIC_REFERENCE() ? 1 : 0;
    if (AffReference == 0) AffGabarit = 0;
}

void EFFACER_REFERENCE() { AffReference = AffGabarit = 0; }

void FICHIER_REFERENC_FAUX() {
    AffReference = 0;
    FermerRef();
    sys_unlink(cFichierNomReference);
}

char TEST_FICHIER_REFERENCE() {
    const char code = OUVERTURE_FICHIER_REFERENCE();
    if (code != cRefPrete) FICHIER_REFERENC_FAUX();
    return code;
}

char OUVERTURE_FICHIER_REFERENCE() {
    return ReferenceTexte == 1 ? OUVERTURE_FICHIER_REFERENCE_TEXTE() : OUVERTURE_FICHIER_REFERENCE_REC();
}

// ---- Recording reference ----

char OUVERTURE_FICHIER_REFERENCE_REC() {
    // No reference shown: nothing is opened, and the status of the recording being read back
    // stays as it is.
    if (AffReference == 0) return cRefInconnue;
    VraiPageFichierRef = -1;
    PositionDansleFichierRef = -1;
    StatusFloppy = 0;
    FermerRef();
    Nb_VoieRef_Enreg = Nb_VoieRef_Enreg_Total = 0;
    LongRefSansEntete = 0;
    const int fd = sys_open(NomFicReferenceTotal, O_RDONLY);
    if (fd < 0) {
        StatusFloppy = cStatusOK;
        return cRefInconnue;
    }
    HandleFicRef = fd;
    t_Entete_REC7381 entete;
    struct stat st;
    const bool lu = sys_pread(fd, &entete, sizeof entete, 0) == static_cast<ssize_t>(sizeof entete) &&
                    sys_fstat(fd, &st) == 0;
    int64_t octets = lu ? static_cast<int64_t>(st.st_size) - (static_cast<int64_t>(entete.LongueurEnteteTotal) +
                                                              entete.LongueurAnnotFinFichier)
                        : 0;
    if (!lu || octets <= 0 || entete.LongueurEnteteTotal < static_cast<int32_t>(sizeof entete)) {
        StatusFloppy = cStatusOK;
        return cRefInconnue;
    }
    LongEnteteRef = entete.LongueurEnteteTotal;
    if (RECUP_ENTETE(&entete, &BlocReference, octets) == 0) {
        StatusFloppy = cStatusEnteteInconnu;
        return cRefInconnue;
    }
    int64_t pos = sizeof entete;
    tOn_Off_7381_1 set = BlocReference.OnOffREC;
    if (entete.TypeAppareil == 'E') {
        tBlocEPASup bloc;
        if (Config.Valid_Epa_1000 != 1 ||
            sys_pread(fd, &bloc, sizeof bloc, pos) != static_cast<ssize_t>(sizeof bloc)) {
            StatusFloppy = cStatusAutreMode;
            return cRefInconnue;
        }
        BlocEPAReference = bloc;
        pos += sizeof bloc;
    } else if (Config.Valid_Epa_1000 == 1) {
        StatusFloppy = cStatusAutreMode;
        return cRefInconnue;
    }
    const int nvoies = NOMBRE_ENTETES_VOIE(entete, entete.TypeAppareil == 'E' ? &BlocEPAReference : nullptr);
    const int nlog = set.VarVoieSup != 0 ? std::clamp<int>(set.Nb_Voie_logique, 0, 32) : 0;
    std::vector<char> voies(
        static_cast<size_t>(std::clamp(nvoies, 0, NB_VOIE)) * sizeof(tEntete_VoieREC) + 1);
    const size_t lv = static_cast<size_t>(std::clamp(nvoies, 0, NB_VOIE)) * sizeof(tEntete_VoieREC);
    if (lv > 0 && sys_pread(fd, voies.data(), lv, pos) != static_cast<ssize_t>(lv)) {
        StatusFloppy = cStatusOK;
        return cRefInconnue;
    }
    pos += static_cast<int64_t>(lv) + nlog * cTailleNomLogique;
    // The row width is the header set's; a power-analysis recording's curves are the inputs of
    // its plain-input parameters, whose channel headers these are.
    int mots = NB_ONOFF_ENTREE(set) + (set.VarVoieSup != 0 ? set.VarVoieSup : 0);
    if (entete.TypeAppareil == 'E') {
        MotsDesEntreesEPA(BlocEPAReference, set);
        const tOn_Off_7381_1 entrees = EnsembleEPA(BlocEPAReference);
        std::memcpy(set.A, entrees.A, sizeof set.A);
    } else {
        MotsDansLOrdre(set);
    }
    RECUP_ENTETE_VOIE(voies.data(), set, 1);
    if (mots == 0) {
        mots = 1;
        if (entete.TypeAppareil != 'E') {
            StatusFloppy = cStatusOK;
            return cRefInconnue;
        }
    }
    Nb_VoieRef_Enreg = Nb_VoieRef_Enreg_Total = mots;
    LongRefSansEntete = octets;
    OnOffReference = set;
    TempsRefDepart = static_cast<float>(2.0 * static_cast<double>(BlocReference.PositionTrigger) *
                                        BlocReference.SauveEchant);
    TempsRefTotal = static_cast<float>(BlocReference.SauveEchant * static_cast<double>(octets) / (2.0 * mots));
    return cRefPrete;
}

uint16_t RECUP_VAL_REFERENCE(int64_t word) {
    if (word < 0 || HandleFicRef <= 0) return 65535;
    const int64_t page = word >> 14;
    if (page != VraiPageFichierRef) {
        const int64_t pos = LongEnteteRef + page * (cMotsPageRef * 2);
        const ssize_t n = sys_pread(HandleFicRef, TabFichierRef, sizeof TabFichierRef, pos);
        MotsPageRef = n > 0 ? n / 2 : 0;
        if (MotsPageRef < cMotsPageRef)
            std::fill(TabFichierRef + MotsPageRef, TabFichierRef + cMotsPageRef, static_cast<uint16_t>(0));
        VraiPageFichierRef = page;
        PositionDansleFichierRef = pos + (n > 0 ? n : 0);
    }
    return TabFichierRef[word & (cMotsPageRef - 1)];
}

void CALCUL_REF_FICHIER() {
    if (AffReference == 0) return;
    if (ModeRecuperationFichierREC == 0) return;   // a memory block: the memory view fills the table
    if (ReferenceTexte == 1) {
        CALCUL_REF_FICHIER_TEXTE();
        return;
    }
    if (HandleFicRef <= 0 || Nb_VoieRef_Enreg <= 0 || TempsRefTotal <= 0) return;
    const int n = VraiLongueurCyc != 0 && VraiLongueurCyc <= cLongueurCyc ? VraiLongueurCyc : cLongueurCyc;
    const int w = Nb_VoieRef_Enreg;
    const double s = static_cast<double>(ConfBase.DecalageRef) + TempsRefDepart;
    const double mots = static_cast<double>(LongRefSansEntete) / 2.0;
    for (int i = 0; i < n; ++i) {
        const double t = i * BDT_Curseur - PositionTempsDepart;
        bool vide = t > TempsRefTotal - s || t < -s;
        const double p = (t + s) / TempsRefTotal * mots;
        const double debut = std::floor(p / w) * w;
        if (debut < 0 || debut >= mots - w) vide = true;
        const double fraction = vide ? 0 : (p - debut) / w;
        for (int c = 0; c < NB_VOIE_ANALOGIQUE; ++c) {
            uint16_t code = 65535;
            const int k = MotVoieRef[c];
            if (TST_B_ONOFF(OnOffReference, c) && k >= 0 && k < w && !vide) {
                const int64_t r = static_cast<int64_t>(debut) + k;
                const double a = RECUP_VAL_REFERENCE(r);
                const double b = RECUP_VAL_REFERENCE(r + w);
                const double v = Config.ExtrapolationReference == 1 ? a + (b - a) * fraction : a;
                code = static_cast<uint16_t>(std::clamp(v, 0.0, 65535.0));
            }
            TabCycRef[i][c] = code;
        }
    }
}

// ---- Text reference ----

char LIRE_REFERENCE_TEXTE(FILE* f) {
    if (ValeurReferenceTexte == nullptr) ValeurReferenceTexte = new float[cNbLignesRefTexte][21]();
    NumeroLigneMax = 0;
    std::string brut;
    double precedent = 0;
    while (LireLigne(f, &brut)) {
        const std::vector<std::string> champs = Champs(brut);
        double t;
        if (champs.empty() || !Nombre(champs[0], &t)) continue;
        if (NumeroLigneMax > 9999) return cRefTropDeLignes;
        float* row = ValeurReferenceTexte[NumeroLigneMax];
        std::fill(row, row + 21, 0.0f);
        t = std::clamp(t * 1000000.0, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX));
        row[0] = static_cast<float>(t);
        if (NumeroLigneMax > 0 && t < precedent) return cRefDateFausse;
        if (champs.size() - 1 >= static_cast<size_t>(cNbValeursRefTexte)) return cRefLigneTropLongue;
        for (size_t k = 1; k < champs.size(); ++k) {
            double v;
            if (!Nombre(champs[k], &v)) return cRefLigneFausse;
            row[k] = static_cast<float>(v);
        }
        // Channels the line gives no value for are not drawn.
        for (size_t k = champs.size(); k <= static_cast<size_t>(cNbValeursRefTexte); ++k) row[k] = NAN;
        ++NumeroLigneMax;
        precedent = t;
    }
    if (NumeroLigneMax > 9999) return cRefTropDeLignes;
    if (NumeroLigneMax < 2) return cRefVide;
    --NumeroLigneMax;
    return cRefPrete;
}

char OUVERTURE_FICHIER_REFERENCE_TEXTE() {
    if (AffReference == 0) return cRefAucune;
    VraiPageFichierRef = -1;
    StatusFloppy = 0;
    FILE* f = sys_fopen(CONVERT_NOM_UTF_8(NomFicReferenceTotal).c_str(), "rb");
    if (f == nullptr) return cRefVide;
    const char code = LIRE_REFERENCE_TEXTE(f);
    sys_fclose(f);
    return code;
}

void CALCUL_REF_FICHIER_TEXTE() {
    if (ValeurReferenceTexte == nullptr || NumeroLigneMax < 1) return;
    const int nmax = std::min<int>(Entree_Maximum, NB_VOIE_ANALOGIQUE);
    for (int c = 0; c < nmax; ++c) {
        const double mini = MinVoie[c], maxi = MaxVoie[c];
        const double coef = (maxi - mini) / 65535.0;
        BlocReference.CoeffCalibre[c] = static_cast<float>(coef);
        BlocReference.DecalCAN[c] = coef != 0 ? static_cast<float>(-mini / coef) : 0.0f;
    }
    const int n = VraiLongueurCyc != 0 && VraiLongueurCyc <= cLongueurCyc ? VraiLongueurCyc : cLongueurCyc;
    const int der = NumeroLigneMax;
    const float (*v)[21] = ValeurReferenceTexte;
    for (int i = 0; i < n; ++i) {
        const double t = i * BDT_Curseur - PositionTempsDepart + ConfBase.DecalageRef;
        if (t < v[0][0] || t > v[der][0]) {
            for (int c = 0; c < NB_VOIE_ANALOGIQUE; ++c) TabCycRef[i][c] = 65535;
            continue;
        }
        int j = 1;
        while (j < der && v[j][0] < t) ++j;
        const int k = j - 1;
        const double span = v[j][0] - v[k][0];
        double fraction = span > 0 ? (t - v[k][0]) / span : t - v[k][0];
        if (Config.ExtrapolationReference == 0) fraction = 0;
        for (int c = 0; c < NB_VOIE_ANALOGIQUE; ++c) {
            if (c >= cNbValeursRefTexte || std::isnan(v[k][c + 1])) {
                TabCycRef[i][c] = 65535;
                continue;
            }
            const double b = std::isnan(v[j][c + 1]) ? v[k][c + 1] : v[j][c + 1];
            const double val = v[k][c + 1] + (b - v[k][c + 1]) * fraction;
            TabCycRef[i][c] = Code(val, MinVoie[c], MaxVoie[c]);
        }
    }
}

// ---- Memory block ----

void TEST_BLOC_REFERENCE() {
    int b = static_cast<uint8_t>(BlocRef);
    if (b == 0) b = 1;
    if (b > DerniereBanque + 1) b = DerniereBanque + 1;
    BlocRef = static_cast<char>(b);
    int vrai = b - 1;
    if (TourCompletDesBanques != 0) {
        vrai = (b - 1 - DerniereBanque + BanqueEnCours) % 256;
        if (vrai < 0) vrai += 256;
        if (vrai > 128) vrai += DerniereBanque + 1;
        vrai &= 255;
    }
    VraiBlocRef = static_cast<uint8_t>(vrai);
}
