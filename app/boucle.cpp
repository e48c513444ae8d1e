// Main loop pass, X11 event pump and housekeeping. Main thread only: every Xlib call of the
// program after start-up is made here. The countdowns it tests are decremented by the fast
// thread's 5 ms tick and re-armed here with plain stores.
#include "acquisition/etat_partage.h"
#include "acquisition/fin_acquisition.h"
#include "acquisition/oscillo.h"
#include "acquisition/soudure_froide.h"
#include "acquisition/spectre_fft.h"
#include "acquisition/triggers.h"
#include "app/boucle.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "buses/services.h"
#include "core/config_store.h"
#include "core/date_heure.h"
#include "paper/erreur_papier.h"
#include "core/lumiere.h"
#include "ui/page_garde.h"
#include "app/redessin_test.h"
#include "core/reveils.h"
#include "app/status_file.h"
#include "core/temperature.h"
#include "app/threads.h"
#include "app/ticks.h"
#include "customer/services.h"
#include "display/bornes_papier.h"
#include "display/dispatcher.h"
#include "display/graphe_page.h"
#include "display/valeurs_voie.h"
#include "paper/services.h"
#include "platform/clock.h"
#include "remote/blocs.h"
#include "remote/services.h"
#include "remote/var_itf.h"
#include "storage/enreg_direct.h"
#include "storage/sauve_memoire.h"
#include "storage/services.h"
#include "ui/fenetre_options.h"
#include "ui/primitives.h"
#include "ui/souris.h"
#include "ui/touche.h"
#include "ui/zones.h"

std::atomic<char> Ouonest{0};
std::atomic<char> ComptAuxil{0};
std::atomic<char> Arret_Tracer_Chg_Tache{0};
std::atomic<long> NbPassesBoucle{0};
std::atomic<long> NbEvenementsX11{0};
std::atomic<long> NbSommeilsBoucle{0};

const tTouchePossible AutreTouchePossible[] = {
    {67, 2000}, {68, 2001}, {69, 2002}, {70, 2003}, {71, 2004}, {72, 2005}, {73, 2006},
    {74, 2007}, {75, 2008}, {76, 2009}, {95, 2010}, {96, 2011}, {111, 2100}, {113, 2101},
    {114, 2102}, {116, 2103}, {99, 2104}, {105, 2105}, {78, 6666}, {110, 6666}, {8, 8},
    {9, 9},     {10, 10},   {13, 13},   {27, 27},   {255, 0},
};

namespace {

std::atomic<bool> Travail{false};   // something was done in this pass
bool EntreeLue = false;             // the previous pass took X events from the display's queue
int64_t DernierClic = 0;            // wall time of the previous press, us

// Something a pass would do now: a countdown of the loop ran out, the key dispatch is called,
// an acquisition ended, remote input came (held while a failed password's wait runs). Atomics
// only: the fast thread asks too.
bool PasseDue() {
    return Aff_Cyclique.load(std::memory_order_relaxed) == 0 || AppelAuxil.load(std::memory_order_relaxed) == 0 ||
           AppelClavierX11.load(std::memory_order_relaxed) == 0 || AppelTouche.load(std::memory_order_relaxed) == 1 ||
           SuiteAcquisition.load(std::memory_order_relaxed) != 0 ||
           (NbMessageInterf.load(std::memory_order_relaxed) > 0 && !ATTENTE_PASSW()) ||
           DemandeRazReception.load(std::memory_order_relaxed) != 0;
}

// A step-wise job that the passes move on, one step each.
bool EtapeEnCours() {
    return SuiteAcquisition.load(std::memory_order_relaxed) != 0 || DemandeSauveFileAuxil != 0 ||
           DemandeSauvegardeDataFichier.load(std::memory_order_relaxed) != 0 || TypeRecevoir != 0 ||
           (NbMessageInterf.load(std::memory_order_relaxed) > 0 && !ATTENTE_PASSW()) ||
           (CANLIN == 1 && ConfigCANLIN.CANLINSAVECSVPLAY == 1);
}

tReveilFil FilBoucle{PasseDue};

// End of a pass that did nothing: a step-wise job in progress keeps the 1 ms pace it is stepped
// at; otherwise the loop waits until something is due.
void ATTENTE_FIN_PASSE() {
    if (EtapeEnCours()) {
        SleepMicros(1000);
        return;
    }
    ATTENDRE_FIL(FilBoucle, 1000, cAttenteMaxBoucle);
}

}  // namespace

void TRAVAIL_FAIT() { Travail.store(true, std::memory_order_relaxed); }

uint16_t CODE_TOUCHE_X(unsigned xcode) {
    uint16_t code = 0;
    for (const tTouchePossible* t = AutreTouchePossible; t->CodeX != 255; ++t)
        if (t->CodeX == xcode) code = t->CodeProgramme;
    return code;
}

void BOUCLE() {
    NbPassesBoucle.fetch_add(1, std::memory_order_relaxed);
    const long evenements = NbEvenementsX11.load(std::memory_order_relaxed);
    Travail.store(false, std::memory_order_relaxed);
    ATTENDRE_PUTS_X11();   // the last chart put read before anything is drawn again
    CAN_BUF_SAVETRAME_VIDE_SAVE(0);
    // The repeat count of the key dispatch is left alone: it grows 3, 5, 7 ... while a key is held.
    Ouonest.store(0, std::memory_order_relaxed);
    APPEL_X11();
    if (GouvernanceTemperature.load(std::memory_order_relaxed) == 1) SleepMicros(5000);
    Ouonest.store(1, std::memory_order_relaxed);
    AUXIL();
    Ouonest.store(2, std::memory_order_relaxed);
    if (Info_Touche != 0) TRAVAIL_FAIT();
    GERE_TOUCHE();
    // The screen half of a launch made by the auxiliary jobs or a key.
    ECRAN_LANCEMENT_ACQUISITION();
    // The screen tests' whole redraw, on request only (off in a normal run).
    INSTALLER_DEMANDE_REDESSIN();
    const bool redessin = REDESSIN_DEMANDE();
    if (redessin) REDESSIN_TEST();
    const bool statut = STATUT_DEMANDE();
    Ouonest.store(4, std::memory_order_relaxed);
    if (Aff_Cyclique.load(std::memory_order_relaxed) == 0) {
        Aff_Cyclique.store(4, std::memory_order_relaxed);
        TRAVAIL_FAIT();
        RECUP_TEXTE_DATE_TEMPS_REEL();
        CAL_MINMAX_VOIE();
        Ouonest.store(5, std::memory_order_relaxed);
        AFF_CYCLIQUE();
    }
    Ouonest.store(7, std::memory_order_relaxed);
    SAVE_FILE_AUXIL();
    Ouonest.store(8, std::memory_order_relaxed);
    SAVE_FILE_SERVEUR();
    Ouonest.store(9, std::memory_order_relaxed);
    ATTENTE_SCOPE_TRES_RAPIDE();
    Ouonest.store(10, std::memory_order_relaxed);
    TRAIT_MESSAGE_INTERF();
    ECRAN_LANCEMENT_ACQUISITION();   // ... or by a remote command
    Ouonest.store(11, std::memory_order_relaxed);
    // The pass after one that took input writes the status file at once: the input is handled
    // and the screen redrawn by then, so a reader waiting for its effect does not wait out the
    // throttle. Otherwise the throttle holds.
    ECRIRE_FICHIER_STATUS(EntreeLue || redessin || statut);
    EntreeLue = NbEvenementsX11.load(std::memory_order_relaxed) != evenements;
    if (ModeOscilloscope == 0 && !Travail.load(std::memory_order_relaxed)) {
        NbSommeilsBoucle.fetch_add(1, std::memory_order_relaxed);
        ATTENTE_FIN_PASSE();
    }
}

void ARMER_REVEIL_BOUCLE() { INSCRIRE_FIL(FilBoucle); }

void REVEIL_BOUCLE() { REVEILLER_FIL(FilBoucle); }

void APPEL_X11() {
    if (AppelClavierX11.load(std::memory_order_relaxed) != 0) return;
    AppelClavierX11.store(8, std::memory_order_relaxed);
    Display* d = DisplayX11;
    if (d == nullptr) return;
    const int n = XPending(d);
    for (int k = 0; k < n; ++k) {
        XEvent ev;
        XNextEvent(d, &ev);
        if (FIN_PUT_X11(ev.type)) continue;   // a chart put read by the server: no input
        TRAVAIL_FAIT();
        NbEvenementsX11.fetch_add(1, std::memory_order_relaxed);
        if (ev.type > Expose) continue;
        switch (ev.type) {
            case KeyPress: {
                char tampon[20] = {};
                KeySym sym = 0;
                XLookupString(&ev.xkey, tampon, sizeof tampon, &sym, nullptr);
                Info_Touche = static_cast<unsigned char>(tampon[0]);
                if (INIT_LUMIERE() == 0) return;   // the key only woke the screen
                if (Info_Touche == 0) {
                    Info_Touche = CODE_TOUCHE_X(ev.xkey.keycode);
                    ToucheClavierLu = static_cast<uint16_t>(ev.xkey.keycode);
                }
                Action_Faite = 0;
                // One key per poll: the keys typed after it stay queued for the next polls
                // (reading them now would overwrite this one before it is handled).
                if (Info_Touche != 0) return;
                break;
            }
            case ButtonPress: {
                if (INIT_LUMIERE() == 0) return;
                TEMPS_SOURIS();
                SOURIS_OK();
                AppelTouche.store(1, std::memory_order_relaxed);
                PositionSourisX = static_cast<int16_t>(ev.xbutton.x);
                PositionSourisY = static_cast<int16_t>(ev.xbutton.y);
                const int16_t avant = TchSouris;
                switch (ev.xbutton.button) {
                    case 1: TchSouris = 1001; break;
                    case 3: TchSouris = 1002; break;
                    case 4: TchSouris = 1003; break;
                    case 5: TchSouris = 1004; break;
                    default: break;
                }
                if (avant == 0) return;   // one press per pass
                break;
            }
            case ButtonRelease:
                TOUCHE_RELEASE();
                TchSouris = 0;
                RelachePointeur = 1;
                // The dispatch sees the release before the next press is read: a press read in
                // the same poll would be taken for the previous one still held, and lost.
                AppelTouche.store(1, std::memory_order_relaxed);
                return;
            case MotionNotify:
                SOURIS_OK();
                if (INIT_LUMIERE() == 0) return;
                break;
            case EnterNotify:
                if (INIT_LUMIERE() == 0) return;
                SOURIS_OK();
                break;
            case Expose:
                XFlush(d);
                break;
            default:
                break;
        }
    }
}

// A press let go while the poll's rate limit holds its release in the queue: the release is
// taken now, so that the repeat of a held press does not act on a tap (a "+" counted twice).
bool RELACHE_EN_FILE() {
    Display* d = DisplayX11;
    if (d == nullptr || TchSouris == 0) return false;
    XEvent ev;
    if (!XCheckTypedEvent(d, ButtonRelease, &ev)) return false;
    NbEvenementsX11.fetch_add(1, std::memory_order_relaxed);
    TOUCHE_RELEASE();
    TchSouris = 0;
    RelachePointeur = 1;
    return true;
}

bool SOURIS_ENFONCER_RESET() {
    AppelClavierX11.store(0, std::memory_order_relaxed);
    APPEL_X11();
    return TchSouris != 0 && PositionSourisX > 990 && PositionSourisY < 70;
}

void TEMPS_SOURIS() {
    const int64_t maintenant = WallMicros();
    const int64_t s = maintenant / 1000000 - DernierClic / 1000000;
    const int64_t us = maintenant % 1000000 - DernierClic % 1000000;
    const int64_t ms = s * 1000 + us / 1000;
    DernierClic = maintenant;
    Doubleclick = ms <= 999 ? 1 : 0;   // a clock gone back counts as a double click
}

void APPEL_FIN_TACHE_SUP_IHM() {
    if (TacheIHMSupFin.exchange(0) == 1 && ProcFINIHM != nullptr) ProcFINIHM();
}

void ARRET_TRACER_CHG_TACHE() {
    if (Arret_Tracer_Chg_Tache.exchange(0) != 0) ARRET_TRACER();
}

void APPEL_RESET_APPAREIL() {}

void AUXIL() {
    ComptAuxil.store(1, std::memory_order_relaxed);
    SAUVER_FICHIER_DIRECT();
    ComptAuxil.store(2, std::memory_order_relaxed);
    SUITE_ACQUISITION_AUXIL();
    if (AppelAuxil.load(std::memory_order_relaxed) != 0) return;
    REARMER_AUXIL();
    TRAVAIL_FAIT();
    struct Tache {
        char numero;
        void (*job)();
    };
    static const Tache taches[] = {
        {3, APPEL_FIN_TACHE_SUP_IHM}, {4, TST_NEDIT},          {5, LANCE_TRIGGER_AUXIL},
        {6, AUXIL_CALCUL_FFT},        {7, LEC_SOUDURE},        {7, LEC_3Fils},
        {9, TST_FIN_PAGE_GARDE},      {10, AVANCE_MOTEUR_AUXIL}, {11, STATUS_INTERFACE},
        {15, TRACER_MEMOIRE_AUXIL},   {16, COM_TRANSFERDISQUE}, {18, WRITE_FICHIER_LENT},
        {19, ARRET_TRACER_PAR_AUXIL}, {20, ARRET_TRACER_CHG_TACHE}, {21, APPEL_PROC_REMOTE},
        {22, AUXIL_DIRI_VUDI},        {23, FIN_BORNES},        {24, APPEL_LUMIERE},
        {26, APPEl_AUXIL_BLOCAGE_CLAVIER}, {27, TEST_SAMBA_AUXIL}, {28, VERIFIE_VALIDITE_PTP},
        {29, TEST_TEMPERATURE},       {30, FIN_CARTOUCHE_AUXIL}, {30, AUXIL_SAUVE_GLOBAL},
        {30, ENVOIE_VALEUR_SENT_TOTAL}, {31, LIRE_REJOUE},
    };
    for (const Tache& t : taches) {
        ComptAuxil.store(t.numero, std::memory_order_relaxed);
        t.job();
    }
    ComptAuxil.store(32, std::memory_order_relaxed);
}
