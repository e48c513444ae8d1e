// Printout, messages and BMP picture on paper (see cartouche.h). The head tick reads the text
// page, the message bitmap and the picture while the main thread never frees them: the page and
// the bitmap are buffers of the program's life, and the picture is dropped from the trace
// (AffBMP_TR) before it is reloaded.
#include "paper/cartouche.h"

#include <algorithm>
#include <cstring>

#include "acquisition/lancement.h"
#include "core/config_store.h"
#include "paper/erreur_papier.h"
#include "core/fils.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "paper/mode_texte.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/textes.h"
#include "paper/tracer_memoire.h"
#include "platform/calllog.h"
#include "remote/services.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/garde_acquis.h"
#include "ui/logo_bmp.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Prints prepared content through the head: a page of text rows, one-line messages and the rows of
// a monochrome picture. LANCE_CARTOUCHE and CARTOUCHE_BMP set the kind of print and a countdown,
// then TRACER_CARTOUCHE produces one dot line per call from the last row towards the first. When
// the countdown runs out, the tick raises DemandeAbortCartouche, and FIN_CARTOUCHE_AUXIL later
// finishes the print on the main thread through ABORT_PRINT_SETUP. The two sides share atomics
// only, so content must be complete before the counter or flag that exposes it is stored.
std::atomic<char> CartoucheEnCours{0};
std::atomic<char> CartoucheTexteOuBMP{0};
char TypeCartouche;
std::atomic<char> DemandeAbortCartouche{0};
char Verif_Cartouche;
char SavEtatTracer;
uint8_t SavTypeTracerEnCours;
char SavAvanceMoteur;
int SavVitMoteur;
std::atomic<int> NbLigneBMP{0};
std::atomic<char> AffBMP_TR{0};
int16_t MaxColonne = cColonnesTexte;
char LigneMessMemoire[cColonnesTexte + 1];

namespace {

constexpr int kLignesMessage = 40;   // 10,240 bytes
// One row is a full dot line: 128 characters of 16 dots make 2048 bits, or 256 bytes.
// RendreMessage fills rows 0 to 31 for upright text and 1 to 32 for the reversed one, so at least
// 33 rows are needed.
uint32_t BitmapMessage[kLignesMessage][NB_MOT_TETE];
// Longest message: the remote write limit.
constexpr int kLongMessage = 124;

// Both tests are needed, because ValiditeBMP can be 1 for a file that was checked but whose pixels
// are not in memory.
bool MonochromeValide() { return ValiditeBMP == 1 && TabBMP != nullptr; }

// Picture row `row` ORed (black dots) into a dot line, never past its 256 bytes.
void OuRangeeBMP(uint32_t* line, int row) {
    // LargeurBMP bounds the rows here, while VraiHauteurBMP is the byte stride from one row to the
    // next. Rows outside the picture leave the dot line as it was.
    if (!MonochromeValide() || row < 0 || row >= LargeurBMP) return;
    const unsigned char* src = TabBMP + static_cast<size_t>(row) * static_cast<size_t>(VraiHauteurBMP);
    auto* dst = reinterpret_cast<uint8_t*>(line);
    // Whole bytes are copied, so a row of 1003 dots gives 125 bytes and its last 3 dots are
    // dropped. The stride and the line size also cap the count.
    const int n = std::min({HauteurBMP / 8, VraiHauteurBMP, static_cast<int>(sizeof(tPapier))});
    // A 0 bit in the picture is a black dot, hence the inversion. ORing keeps what the line
    // already holds.
    for (int b = 0; b < n; ++b) dst[b] = static_cast<uint8_t>(dst[b] | static_cast<uint8_t>(~src[b]));
}

// Takes the state that ABORT_CARTOUCHE puts back after a message printed on its own. It must run
// before LANCE_CARTOUCHE, which overwrites TypeTracerEnCours with 4.
void SauverEtatTrace() {
    SavEtatTracer = static_cast<char>(__atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED));
    SavTypeTracerEnCours = TypeTracerEnCours.load(std::memory_order_relaxed);
    SavAvanceMoteur = AvanceMoteur.load(std::memory_order_relaxed);
    SavVitMoteur = static_cast<int>(VitMoteur.load(std::memory_order_relaxed));
}

// Glyph column k of a page character (paper-font code).
uint32_t Colonne(const char* page, int line, int ch, int k) {
    // The cast matters for codes above 127, such as the edge symbols 187 and 188: a plain char may
    // be signed and would give a negative code.
    return COLONNE_POLICE(static_cast<uint8_t>(page[line * cColonnesTexte + ch]), k);
}

// A line of 128 paper-font codes into the message bitmap; `retourne` for a recording's
// annotation (read the other way up).
void RendreMessage(const char* ligne, bool retourne) {
    // The row counter goes to 0 before the bitmap is wiped, and the callers set it to 32 after
    // this returns. It therefore stays at 0 while the bitmap is half drawn.
    PtLigneMess.store(0, std::memory_order_release);
    std::memset(BitmapMessage, 0, sizeof BitmapMessage);
    if (ligne == nullptr) return;
    const auto* car = reinterpret_cast<const uint8_t*>(ligne);
    // Bit r of a glyph column belongs to dot row r. Upright, r = 0 goes to bitmap row 31, where
    // cell 0 holds character 127 and its bit 0 comes from glyph column 15. Reversed, r = 0 goes to
    // row 1, where cell 0 holds character 0 and bit 0 comes from column 0. The two results are
    // half a turn apart.
    for (int r = 0; r < 32; ++r) {
        auto* cellules = reinterpret_cast<uint16_t*>(BitmapMessage[retourne ? r + 1 : 31 - r]);
        for (int i = 0; i < cColonnesTexte; ++i) {
            const uint8_t c = car[retourne ? i : cColonnesTexte - 1 - i];
            uint16_t m = 0;
            for (int j = 0; j < 16; ++j)
                if ((COLONNE_POLICE(c, retourne ? j : 15 - j) >> r) & 1u) m = static_cast<uint16_t>(m | (1u << j));
            cellules[i] = m;
        }
    }
    Mot_Message = BitmapMessage;
}

// A page of one message line: blanks, the text at `column` (at most n characters).
void PageMessage(const char* text, int n, int column) {
    // The zeroed extra byte keeps the text terminated at the full 124 characters. Written at
    // column 4, such a text ends exactly at the page's 128th column.
    char ligne[kLongMessage + 1] = {};
    n = std::clamp(n, 0, kLongMessage);
    int l = 0;
    while (l < n && text != nullptr && text[l] != 0) {
        ligne[l] = text[l];
        ++l;
    }
    CALCUL_TEXTE_DOS(ligne);
    PAGE_TEXTE_VIERGE();
    ECR_TAB_STRING(column, 0, ligne);
}

// Shows the page in screenfuls, holding each for two seconds, so the caller is blocked meanwhile.
// Rows in the page have no terminator, hence the copy of each one into a local string.
void AfficherPageEcran(const char* page, int lignes) {
    setfillstyle(1, static_cast<uint32_t>(Config.CoulFondLCD));
    bar(0, 0, MaxEcranX - 1, MaxEcranY - 1);
    setcolor(static_cast<uint32_t>(Config.CoulReticule));
    CHANGE_POLICE(cPoliceTableauPetite);
    int y = 0;
    for (int l = 0; l < lignes; ++l) {
        char texte[cColonnesTexte + 1];
        std::memcpy(texte, page + l * cColonnesTexte, cColonnesTexte);
        texte[cColonnesTexte] = 0;
        CurseurX = 0;
        CurseurY = static_cast<short>(y + HauteurCarac);
        ECR_TEXTE(texte);
        y += HauteurCarac;
        // The test follows the increment: with characters 20 dots high, the 41st line brings y to
        // 820 and starts a new screen.
        if (y > 800) {
            ATTENTE_MILLISEC(2000);
            bar(0, 0, MaxEcranX - 1, MaxEcranY - 1);
            y = 0;
        }
    }
    CHANGE_POLICE(cPoliceNormale);
    ATTENTE_MILLISEC(2000);
}

}  // namespace

// Nothing is allocated here: this hands out the blank page.
void MALLOC_TabTexte() { PAGE_TEXTE_VIERGE(); }

// Nothing is freed. Withdrawing the pointer makes TRACER_CARTOUCHE return at once and
// RendreMessage produce an empty bitmap.
void LIBERER_TabTexte() {
    TabTexte.store(nullptr, std::memory_order_release);
    PtLigneMess.store(0, std::memory_order_release);
}

// Type 0 prints the page built by CALCUL_CARTOUCHE, type 1 the one-line page built by PageMessage.
// The page and NbLigneTexte must be ready on entry. With Verif_Cartouche at 1 the page goes to the
// screen and the head is not started.
void LANCE_CARTOUCHE(uint8_t type) {
    TypeCartouche = static_cast<char>(type);
    CartoucheTexteOuBMP.store(0, std::memory_order_relaxed);
    CartoucheEnCours.store(1, std::memory_order_release);
    if (DemandeTracerMem.load(std::memory_order_relaxed) == 0) __atomic_store_n(&ConfBase.ModeTracer, 0, __ATOMIC_RELEASE);
    char* page = TabTexte.load(std::memory_order_acquire);
    if (page == nullptr) page = PAGE_TEXTE_VIERGE();
    // The limit keeps row lignes + 1 inside the page, as its first byte receives the terminator
    // that ends the text for the conversion. With 60 lines the terminator is in row 61,
    // PtLigneTexte starts at 61, and rows 60 down to 0 are printed.
    const int lignes = std::min<int>(NbLigneTexte.load(std::memory_order_relaxed), cLignesTexte - 2);
    if (Verif_Cartouche == 1) {
        AfficherPageEcran(page, lignes + 1);
        CartoucheEnCours.store(0, std::memory_order_release);
        return;
    }
    // The printout page is converted for the paper font here; a message page already is.
    page[(lignes + 1) * cColonnesTexte] = 0;
    if (type == 0) CALCUL_TEXTE_DOS(page);
    PtColTexte.store(0, std::memory_order_relaxed);
    TypeTracerEnCours.store(4, std::memory_order_release);
    // Stored after the page, the column and the print kind: TRACER_CARTOUCHE does nothing while
    // this counter is 0, so it is what exposes the new page.
    PtLigneTexte.store(static_cast<uint8_t>(lignes + 1), std::memory_order_release);
    LANCE_TRACER();
}

// Each call builds one dot line, and a text row takes 32 calls as PtColTexte goes from 0 to 31.
// Rows come out last first with their characters mirrored, so 61 rows need 1952 calls.
void TRACER_CARTOUCHE() {
    if (CartoucheTexteOuBMP.load(std::memory_order_acquire) == 1) {
        TRACE_BMP_CARTOUCHE();
        return;
    }
    const char* page = TabTexte.load(std::memory_order_acquire);
    const int reste = PtLigneTexte.load(std::memory_order_acquire);
    if (page == nullptr || reste == 0 || DemandeAbortCartouche.load(std::memory_order_relaxed) != 0) return;
    const int ligne = std::min(reste - 1, cLignesTexte - 1);
    const int rang = PtColTexte.load(std::memory_order_relaxed);
    auto* mots = reinterpret_cast<uint16_t*>(Mot_Tete);
    for (int i = 0; i < cColonnesTexte; ++i) {
        // Cell i takes character 127 - i and bit j takes glyph column 15 - j, the same mirroring
        // as the upright case of RendreMessage.
        uint16_t m = 0;
        for (int j = 0; j < 16; ++j)
            if ((Colonne(page, ligne, cColonnesTexte - 1 - i, 15 - j) >> rang) & 1u) m = static_cast<uint16_t>(m | (1u << j));
        mots[i] = m;
    }
    if (rang < 31) {
        PtColTexte.store(static_cast<uint8_t>(rang + 1), std::memory_order_relaxed);
        return;
    }
    PtColTexte.store(0, std::memory_order_relaxed);
    PtLigneTexte.store(static_cast<uint8_t>(reste - 1), std::memory_order_release);
    // The tick just raises the flag. Restoring the trace and redrawing pages is left to
    // FIN_CARTOUCHE_AUXIL.
    if (reste - 1 == 0) DemandeAbortCartouche.store(1, std::memory_order_release);
}

void ABORT_CARTOUCHE() {
    DemandeAbortCartouche.store(0, std::memory_order_relaxed);
    CartoucheEnCours.store(0, std::memory_order_release);
    // A lone message interrupted a set-up that must come back: trace state, kind and speed, then
    // the motor if it was running. A user printout has nothing to resume, so the trace is simply
    // stopped.
    if (TypeCartouche != 0) {
        SAV_EtatTracer(static_cast<tTracer>(SavEtatTracer));
        TypeTracerEnCours.store(SavTypeTracerEnCours, std::memory_order_release);
        VitMoteur.store(static_cast<tVitessePapier>(SavVitMoteur), std::memory_order_relaxed);
        if (SavAvanceMoteur != 0) {
            MOD_AUTORISE_ACQUISITION();
            INIT_MOTEUR();
        } else {
            ARRET_MOTEUR();
        }
        TypeCartouche = 0;
    } else {
        ARRET_TRACER();
    }
    LIBERER_TabTexte();
    SET_SRQ_ALARM(4);
}

// Lowers the flag before finishing, so one end of print is handled once.
void FIN_CARTOUCHE_AUXIL() {
    if (DemandeAbortCartouche.load(std::memory_order_acquire) == 0) return;
    DemandeAbortCartouche.store(0, std::memory_order_relaxed);
    ABORT_PRINT_SETUP();
}

// Has three outcomes. With the paper moving, the message is drawn as a bitmap for the running
// trace; with the paper stopped and no printout, it becomes a printout of its own; during a text
// printout, it is written into the page. It is dropped in text paper mode while tracing, during a
// picture, or while another lone message prints.
void ECRITURE_MESSAGE(const char* text, int len) {
    VKR_PROBE("ECRITURE_MESSAGE");
    const bool trace = __atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED) != cTracer_Arret;
    const bool enCours = CartoucheEnCours.load(std::memory_order_acquire) != 0;
    if ((trace && Config.ModePapier == 1) || (enCours && CartoucheTexteOuBMP.load() == 1) ||
        (enCours && TypeCartouche == 1))
        return;
    const bool roule = AvanceMoteur.load(std::memory_order_acquire) != 0;
    if (!roule) ARRET_MOTEUR();
    if (TEST_ETAT_ERREUR_PAPIER()) return;
    // A memory trace keeps reading its ring: only the live source is switched.
    if (DemandeTracerMem.load(std::memory_order_relaxed) == 0) __atomic_store_n(&ConfBase.ModeTracer, 0, __ATOMIC_RELEASE);
    // The page in use must not be blanked, so the message overwrites the start of row 0, which is
    // printed last. Copying without the terminator keeps the rest of that row.
    if (enCours) {
        char* page = TabTexte.load(std::memory_order_acquire);
        char ligne[kLongMessage + 1] = {};
        const int n = std::clamp(len, 0, kLongMessage);
        for (int i = 0; i < n && text != nullptr && text[i] != 0; ++i) ligne[i] = text[i];
        CALCUL_TEXTE_DOS(ligne);
        if (page != nullptr) std::memcpy(page, ligne, std::strlen(ligne));
    } else {
        PageMessage(text, len, 4);
        SauverEtatTrace();
    }
    if (roule) {
        CALCUL_CALVERT();
        PtLigneMess.store(32, std::memory_order_release);
    } else if (!enCours) {
        LANCE_CARTOUCHE(1);
    }
}

void AFFICH_MESS_MEMOIRE(const char* text, int len) {
    std::memset(LigneMessMemoire, ' ', cColonnesTexte);
    LigneMessMemoire[cColonnesTexte] = 0;
    // One less than len is taken, unlike ECRITURE_MESSAGE: a len of 11 gives at most 10
    // characters, and 0 gives a blank line.
    const int n = std::clamp(len - 1, 0, kLongMessage);
    for (int i = 0; i < n && text != nullptr && text[i] != 0; ++i) LigneMessMemoire[i] = text[i];
    CALCUL_CALVERT_BAS_EN_HAUT();
    PtLigneMess.store(32, std::memory_order_release);
}

void CALCUL_CALVERT() { RendreMessage(TabTexte.load(std::memory_order_acquire), false); }
void CALCUL_CALVERT_BAS_EN_HAUT() { RendreMessage(LigneMessMemoire, true); }

void AJOUT_LIGNE_BMP() { AJOUT_LIGNE_BMP(Mot_Texte); }

// Rows are taken from the end: with 300 rows the first call adds row 299 and the 300th row 0.
// Later calls add nothing until INIT_FIC_BMP reloads the counter.
void AJOUT_LIGNE_BMP(uint32_t* line) {
    if (AffBMP_TR.load(std::memory_order_acquire) == 0) return;
    const int reste = NbLigneBMP.load(std::memory_order_relaxed);
    if (reste <= 0) return;
    NbLigneBMP.store(reste - 1, std::memory_order_relaxed);
    OuRangeeBMP(line, reste - 1);
}

void CARTOUCHE_BMP() {
    VKR_PROBE("CARTOUCHE_BMP");
    SauverEtatTrace();
    AffBMP_TR.store(0, std::memory_order_release);
    const bool charge = OUVERTURE_FICHIER_BMP();
    // AFFICH_ERREUR_BMP both tests the format and shows the message, so a file that opens but is
    // not monochrome is refused here.
    if (charge && AFFICH_ERREUR_BMP()) {
        TypeTracerEnCours.store(4, std::memory_order_release);
        // Type 0 makes ABORT_CARTOUCHE stop the trace instead of restoring a saved one.
        TypeCartouche = 0;
        CartoucheEnCours.store(1, std::memory_order_relaxed);
        CartoucheTexteOuBMP.store(1, std::memory_order_release);
        NbLigneBMP.store(LargeurBMP, std::memory_order_release);
        LANCE_TRACER();
    } else if (!charge) {
        AFFICH_ERREUR_BMP();
    }
}

// The picture ends on the call after its last row: with 200 rows, the 201st call leaves an empty
// dot line, stops the motor and asks for the end.
void TRACE_BMP_CARTOUCHE() {
    std::memset(Mot_Tete, 0, sizeof(tPapier));
    std::memset(Mot_Texte, 0, sizeof(tPapier));
    const int reste = NbLigneBMP.load(std::memory_order_acquire);
    if (reste > 0) {
        NbLigneBMP.store(reste - 1, std::memory_order_relaxed);
        OuRangeeBMP(Mot_Tete, reste - 1);
        return;
    }
    CartoucheEnCours.store(0, std::memory_order_relaxed);
    CartoucheTexteOuBMP.store(0, std::memory_order_relaxed);
    ARRET_MOTEUR();
    DemandeAbortCartouche.store(1, std::memory_order_release);
}

bool AFFICH_ERREUR_BMP() {
    if (ValiditeBMP == 1) return true;   // a monochrome file (checked, not necessarily loaded)
    TabMessage = &Tab_bmp_mono_faux;
    Fonc_Return = nullptr;
    FENETRE_CENTRE(cFenetreRetour);
    return false;
}

void OUVERTURE_FICHIER_BMP_TR() {
    AffBMP_TR.store(0, std::memory_order_release);
    const bool annotation = Config.VarAnnotPapierAlarm == 1 || Config.VarAnnotPapierDepart == 1 ||
                            Config.VarAnnotPapierLongueur == 1;
    if (CartoucheTexteOuBMP.load(std::memory_order_relaxed) == 1 || (annotation && Config.ValidBMPDirect == 1)) {
        const bool ok = OUVERTURE_FICHIER_BMP() && MonochromeValide();
        // The row count is stored before the flag, so a tick that sees AffBMP_TR at 1 also sees
        // the full count.
        if (ok) NbLigneBMP.store(LargeurBMP, std::memory_order_relaxed);
        AffBMP_TR.store(ok ? 1 : 0, std::memory_order_release);
    }
}

void INIT_FIC_BMP() {
    if (AffBMP_TR.load(std::memory_order_acquire) == 1) NbLigneBMP.store(LargeurBMP, std::memory_order_relaxed);
}

void APPEL_CARTOUCHE() {
    VKR_PROBE("APPEL_CARTOUCHE");
    if (TEST_ACQUIS()) return;
    ARRET_MOTEUR();
    if (TEST_ETAT_ERREUR_PAPIER()) return;
    TabMessage = &Tab_CartoucheEnCours;
    Fonc_Return = ABORT_PRINT_SETUP;
    FENETRE_CENTRE(cFenetreAnnul);
    ContexteIHM.Contexte_Touche = static_cast<tContexte_Touche>(12);
    // Must precede the launch, which takes the page and its number of lines as they stand. The
    // cancel window is already in place by then.
    CALCUL_CARTOUCHE(0);
    LANCE_CARTOUCHE(0);
}

void LANCE_CARTOUCHE_BMP() {
    if (TEST_ACQUIS()) return;
    ARRET_MOTEUR();
    if (TEST_ETAT_ERREUR_PAPIER()) return;
    CARTOUCHE_BMP();
    TabMessage = &Tab_CartoucheEnCours;
    Fonc_Return = ABORT_PRINT_SETUP;
    FENETRE_CENTRE(cFenetreAnnul);
}

// Shared end of a print, reached from the cancel window through Fonc_Return and from
// FIN_CARTOUCHE_AUXIL.
void ABORT_PRINT_SETUP() {
    ABORT_CARTOUCHE();
    if (ContexteIHM.TypeIHM != cIHMGraphique) T_PAPIER_NEW();
}
