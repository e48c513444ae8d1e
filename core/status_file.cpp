// Status file writer (main thread only): a snapshot of the run written by temporary file and
// rename, so a reader never sees a half-written file.
#include "acquisition/etats.h"
#include "acquisition/oscillo.h"
#include "core/status_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "acquisition/acq_etat.h"
#include "acquisition/echant_min.h"
#include "acquisition/temps_reel.h"
#include "core/boucle.h"
#include "core/date_heure.h"
#include "core/page_garde.h"
#include "core/startup_vars.h"
#include "core/threads.h"
#include "core/ticks.h"
#include "core/varconfbase.h"
#include "display/bargraphe.h"
#include "display/bornes.h"
#include "display/curseurs.h"
#include "display/fft_fenetre.h"
#include "display/form_graphique.h"
#include "display/graphe_page.h"
#include "display/ligne_status.h"
#include "display/memoire_fenetre.h"
#include "display/memoire_vue.h"
#include "display/page_texte.h"
#include "display/panneau_numerique.h"
#include "display/releve_graphe.h"
#include "display/reticule.h"
#include "display/scroll.h"
#include "paper/tete.h"
#include "platform/clock.h"
#include "core/varconf.h"
#include "power/epa_ecrans.h"
#include "power/epa_tables.h"
#include "platform/settle.h"
#include "platform/sysio.h"
#include "remote/var_itf.h"
#include "settings/services.h"
#include "storage/liste_fichiers.h"
#include "storage/services.h"
#include "storage/visionneuse.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/fenetres.h"
#include "ui/liste_radio.h"
#include "ui/message_text.h"
#include "ui/pave_num.h"
#include "ui/controles.h"
#include "ui/deroule.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

namespace {

int64_t DerniereEcriture = -1;   // monotonic us of the last write
char Reprise[16] = "none";
char AppelsReprise[96] = "";

// The fast thread's counters as one set. A reader compares them in pairs (stepped samples with
// 5 ms ticks, drained records with print-head ticks), and this thread may be preempted between
// two loads while the fast thread steps on: the set is read again until neither the stepped nor
// the drained count moved meanwhile, so each pair agrees to within the sample in progress.
struct CompteursRapides {
    long long pas = 0, ticks5ms = 0, traites = 0;
    unsigned long long ticks625 = 0;
};

CompteursRapides LireCompteursRapides() {
    CompteursRapides c;
    for (int essai = 0; essai < 1000; ++essai) {
        const int64_t pas = SauveCompteurIT_200.load(std::memory_order_acquire);
        const int64_t traites = CompteurEnregTraites.load(std::memory_order_acquire);
        c.ticks5ms = static_cast<long long>(TempsTotal_DepuisDepart.load(std::memory_order_acquire));
        c.ticks625 = static_cast<unsigned long long>(Compteur_IT625.load(std::memory_order_acquire));
        c.pas = static_cast<long long>(SauveCompteurIT_200.load(std::memory_order_acquire));
        c.traites = static_cast<long long>(CompteurEnregTraites.load(std::memory_order_acquire));
        if (c.pas == pas && c.traites == traites) break;
    }
    return c;
}

}  // namespace

void STATUS_REPRISE(const char* result, const char* calls) {
    snprintf(Reprise, sizeof Reprise, "%s", result ? result : "none");
    snprintf(AppelsReprise, sizeof AppelsReprise, "%s", calls ? calls : "");
}

void ECRIRE_FICHIER_STATUS(bool force) {
    const char* chemin = getenv("VKR_STATUS_FILE");
    if (chemin == nullptr || chemin[0] != '/') return;
    const int64_t maintenant = MonoMicros();
    if (!force && DerniereEcriture >= 0 && maintenant - DerniereEcriture < 200000) return;
    DerniereEcriture = maintenant;
    ATTENDRE_PUTS_X11();

    const tMalloc_IT* m = Mal_IT200;
    const CompteursRapides rapides = LireCompteursRapides();
    char texte[4096];
    const int n = snprintf(
        texte, sizeof texte,
        "mono_ns=%lld\nfin_demarrage=%d\ncpt_demarr=%d\nsamples=%lld\nstepped=%lld\n"
        "ticks5ms=%lld\nticks625=%llu\ndrained=%lld\necr=%u\nlec=%u\nmax_per_pass=%lld\nperiod_us=%u\n"
        "tick_source=%s\nfast_passes=%ld\nfast_skipped=%ld\nmain_passes=%ld\nmain_idle_sleeps=%ld\n"
        "x11_events=%ld\n"
        "contexte_touche=%d\ntype_ihm=%d\nacquis_trans=%d\netat_tracer=%d\nresume=%s\n"
        "resume_calls=%s\nhauteur_carac=%d\nerreur_tcpip=%d\nfin_status_y=%d\n",
        static_cast<long long>(maintenant) * 1000, FinDemarrage.load(), Cpt_Demarr_.load(),
        static_cast<long long>(m ? m->CompteurIT200.load(std::memory_order_acquire) : 0),
        rapides.pas, rapides.ticks5ms, rapides.ticks625, rapides.traites,
        m ? static_cast<unsigned>(m->EcrTabIT.load()) : 0u,
        m ? static_cast<unsigned>(m->LecTabIT.load()) : 0u,
        static_cast<long long>(MaxNbFoisInc200.load()), static_cast<unsigned>(cPeriodeIT200),
        SourceTick.load() == cTickRtc ? "rtc" : "timer", NbPassesRapides.load(),
        NbPeriodesSautees.load(),
        NbPassesBoucle.load(), NbSommeilsBoucle.load(), NbEvenementsX11.load(),
        static_cast<int>(ContexteIHM.Contexte_Touche), static_cast<int>(ContexteIHM.TypeIHM),
        static_cast<int>(__atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED)),
        static_cast<int>(__atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED)), Reprise,
        AppelsReprise, static_cast<int>(HauteurCarac),
        __atomic_load_n(&ErrorTCPIP, __ATOMIC_RELAXED), static_cast<int>(FinStatusY));
    if (n <= 0) return;
    int total = n;
    // The chart, the cursors, the memory window and the numeric panel (its mode, then the panel
    // above the chart), for screen tests to compute coordinates and wait for the end of a memory
    // computation.
    if (static_cast<size_t>(total) < sizeof texte) {
        const int k = snprintf(
            texte + total, sizeof texte - static_cast<size_t>(total),
            "fenetre_scroll=%d,%d,%d,%d\ncurs_ret=%u,%u,%u,%u\ncurseur_actif=%d\nvalidite_curseur=%d\n"
            "origine_fenetre=%.3f\nduree_fenetre=%.3f\nduree_fenetre_max=%.3f\npage_graphique=%d\n"
            "demande_aff_auxil_mem=%d\ntaux_l=%.2f\nnb_ligne_retic=%u\nrect_curseur=%d,%d,%d,%d\n"
            "validite_affichage=%d\nnombre_ech_acq=%lld\nscroll_bar=%d,%d,%d,%d,%d\n"
            "banque_sort=%d\naff_reference=%d\nnumerique=%d,%d,%d,%d,%d\n",
            FenetreScroll.X, FenetreScroll.Y, FenetreScroll.L, FenetreScroll.H, CursRetX[0], CursRetX[1],
            CursRetX[2], CursRetX[3], static_cast<int>(CurseurActif), static_cast<int>(ValiditeCurseur),
            Origine_Fenetre, Duree_Fenetre, Duree_Fenetre_Max, static_cast<int>(ContexteGraphique.PageGraphique),
            static_cast<int>(DemandeAffAuxilMem), TauxL, static_cast<unsigned>(NbLigneReticScroll),
            RectCurseurV1_V2.X, RectCurseurV1_V2.Y, RectCurseurV1_V2.L, RectCurseurV1_V2.H,
            static_cast<int>(ContexteGraphique.ValiditeAffichage), static_cast<long long>(NombreEchAcq),
            static_cast<int>(ContexteIHM.ControleDerouleHOR), RectDerouleHOR.X, RectDerouleHOR.Y, RectDerouleHOR.L,
            RectDerouleHOR.H, static_cast<int>(BanqueSort), static_cast<int>(AffReference),
            static_cast<int>(Valid_Aff_Numerique), RectNumerique.X, RectNumerique.Y, RectNumerique.L, RectNumerique.H);
        if (k > 0) total += k;
    }
    // The recording read back for review (its file name; empty when the view shows memory).
    if (static_cast<size_t>(total) < sizeof texte) {
        const char* barre = std::strrchr(NomFichierCourantAvecDrive, '/');
        const int k = snprintf(texte + total, sizeof texte - static_cast<size_t>(total), "fichier_revu=%.200s\n",
                               ModeRecuperationFichierREC == 1 && barre != nullptr ? barre + 1 : "");
        if (k > 0) total += k;
    }
    // The channel the channel window shows (or last showed).
    if (static_cast<size_t>(total) < sizeof texte) {
        const int k = snprintf(texte + total, sizeof texte - static_cast<size_t>(total), "entree_courante=%d\n",
                               static_cast<int>(static_cast<uint8_t>(Entree_Courante)));
        if (k > 0) total += k;
    }
    // The open settings form over the graph and its tab, for screen tests to compute coordinates;
    // the controls of the open window or page (a panel swapped inside it changes their count),
    // for screen tests to see that a press was taken.
    if (static_cast<size_t>(total) < sizeof texte) {
        const int k = snprintf(texte + total, sizeof texte - static_cast<size_t>(total),
                               "form=%d,%d,%d,%d,%d\nform_opacite=%d\nonglet=%d,%d,%d\ncontroles=%d\n",
                               static_cast<int>(ValiditeFenetreGlobal), FenetreGlobal.X, FenetreGlobal.Y,
                               FenetreGlobal.L, FenetreGlobal.H,
                               FormCourante != nullptr ? static_cast<int>(FormCourante->Opacite) : -1,
                               static_cast<int>(NombreOnglet), static_cast<int>(NumeroOnglet),
                               static_cast<int>(OngletCourant), static_cast<int>(TAB_CONTROLE.CompteurControle));
        if (k > 0) total += k;
    }
    // The chart's first bands as the graticule places them (row of each top, height), for screen
    // tests to find the band border rows.
    if (static_cast<size_t>(total) < sizeof texte) {
        int k = snprintf(texte + total, sizeof texte - static_cast<size_t>(total), "bandes_lcd=%d",
                         static_cast<int>(NbEcranLCD));
        for (int b = 0; k > 0 && b < std::min<int>(NbEcranLCD, 4); ++b) {
            total += k;
            if (static_cast<size_t>(total) >= sizeof texte) break;
            k = snprintf(texte + total, sizeof texte - static_cast<size_t>(total), ",%d,%d",
                         static_cast<int>(TabEcranLCD[b]), static_cast<int>(HautEcranLCD[b]));
        }
        if (k > 0 && static_cast<size_t>(total) < sizeof texte) {
            total += k;
            k = snprintf(texte + total, sizeof texte - static_cast<size_t>(total), "\n");
            if (k > 0) total += k;
        }
    }
    // The open choice list: columns, items per column, row height and its item area, for screen
    // tests to press an item by its position.
    if (static_cast<size_t>(total) < sizeof texte && NombreDeColonneRadio > 0) {
        const int k = snprintf(texte + total, sizeof texte - static_cast<size_t>(total),
                               "liste_radio=%d,%d,%d,%d,%d,%d,%d,%d\n", NombreDeColonneRadio, NombreRadioHauteur,
                               HautPoliceRadio, NombreRadio, RadioRectInterne.X, RadioRectInterne.Y,
                               RadioRectInterne.L, RadioRectInterne.H);
        if (k > 0) total += k;
    }
    // The vertical scroll bar of a list while one is shown: its plus-arrow zone.
    if (static_cast<size_t>(total) < sizeof texte && ContexteIHM.ControleDerouleVER != 0) {
        const int k = snprintf(texte + total, sizeof texte - static_cast<size_t>(total), "deroule_ver=%d,%d,%d,%d\n",
                               RectDerouleVERPLUS.X, RectDerouleVERPLUS.Y, RectDerouleVERPLUS.L, RectDerouleVERPLUS.H);
        if (k > 0) total += k;
    }
    // The text of the last message window, its lines joined by " | ".
    if (static_cast<size_t>(total) < sizeof texte) {
        std::string m = DERNIER_MESSAGE_RETOUR();
        if (m.size() > 200) m.resize(200);
        for (size_t p = m.find('\n'); p != std::string::npos; p = m.find('\n', p + 3)) m.replace(p, 1, " | ");
        const int k = snprintf(texte + total, sizeof texte - static_cast<size_t>(total), "message=%s\n", m.c_str());
        if (k > 0) total += k;
    }
    // The oscilloscope state and its count of traces, for screen tests to wait for a new trace.
    if (static_cast<size_t>(total) < sizeof texte) {
        const int k = snprintf(texte + total, sizeof texte - static_cast<size_t>(total),
                               "appel_oscilloscope=%d\nmode_oscilloscope=%d\ntraces_scope=%u\n",
                               static_cast<int>(AppelOscilloscope.load(std::memory_order_relaxed)),
                               static_cast<int>(ModeOscilloscope),
                               static_cast<unsigned>(NbTracesScope.load(std::memory_order_relaxed)));
        if (k > 0) total += k;
    }
    // The warning box on screen (a message drawn until the page is redrawn), its first line.
    if (static_cast<size_t>(total) < sizeof texte) {
        const char* ligne = ModeAide != 0 && TabAide != nullptr ? POS_MESS_C(TabAide->Message, 0) : "";
        const int k = snprintf(texte + total, sizeof texte - static_cast<size_t>(total), "warning=%s\n", ligne);
        if (k > 0) total += k;
    }
    // The paper emulation ring: the next line written, the lines a full ring dropped, the
    // paper dots squeezed into the strip's rows and the next line the strip draws, for screen
    // tests to tell when the strip shows every line and which printed line and dots it shows where.
    if (static_cast<size_t>(total) < sizeof texte) {
        const int k = snprintf(texte + total, sizeof texte - static_cast<size_t>(total), "temul=%d,%u,%d,%d\n",
                               static_cast<int>(PtrEcrTemul.load(std::memory_order_acquire)),
                               static_cast<unsigned>(LignesTemulPerdues.load(std::memory_order_relaxed)),
                               POINTS_PAPIER_TEMUL(), static_cast<int>(PtrLecTemul.load(std::memory_order_acquire)));
        if (k > 0) total += k;
    }
    // The time-base texts of the graph page: the strip's and the key's.
    if (static_cast<size_t>(total) < sizeof texte && ContexteIHM.TypeIHM == cIHMGraphique) {
        char bande[96];
        TEXTE_TIMEBASE(bande, sizeof bande);
        const int k = snprintf(texte + total, sizeof texte - static_cast<size_t>(total),
                               "texte_bdt=%s\nm_bdt=%s\n", bande, M_BDT);
        if (k > 0) total += k;
    }
    // The paper: motor running, end feed running, and the emulation strip's ring (write, read),
    // for screen tests to wait for the paper to stop and the strip to be drawn.
    if (static_cast<size_t>(total) < sizeof texte) {
        const int k = snprintf(texte + total, sizeof texte - static_cast<size_t>(total), "papier=%d,%d,%d,%d\n",
                               static_cast<int>(AvanceMoteur.load(std::memory_order_relaxed)),
                               AvancePapierRapide.load(std::memory_order_relaxed) ? 1 : 0,
                               static_cast<int>(PtrEcrTemul.load(std::memory_order_relaxed)),
                               static_cast<int>(PtrLecTemul.load(std::memory_order_relaxed)));
        if (k > 0) total += k;
    }
    // The harmonic view of the analysis page: its inner frame, bar width and gap (tenths of a
    // pixel), for screen tests to compute a bar's place.
    if (static_cast<size_t>(total) < sizeof texte && Config.Valid_Epa_1000 == 1) {
        const int k = snprintf(texte + total, sizeof texte - static_cast<size_t>(total),
                               "fft_epa=%d,%d,%d,%d,%d,%d\n", FenFFTInterne.X, FenFFTInterne.Y, FenFFTInterne.L,
                               FenFFTInterne.H, EpaisBarFFT, InterEpaisBarFFT);
        if (k > 0) total += k;
    }
    // The views of the analysis page (x,y,width,height each), the phasor's centre and arrow
    // length, the parameter panel's grid and the parameter last opened.
    if (static_cast<size_t>(total) < sizeof texte && Config.Valid_Epa_1000 == 1) {
        const int k = snprintf(
            texte + total, sizeof texte - static_cast<size_t>(total),
            "vue_epa_fft=%d,%d,%d,%d\nvue_epa_param=%d,%d,%d,%d\nvue_epa_fresnel=%d,%d,%d,%d\n"
            "fresnel_epa=%d,%d,%d\nparam_epa=%d,%d,%d\n",
            RectZoneFFTEPA.X, RectZoneFFTEPA.Y, RectZoneFFTEPA.L, RectZoneFFTEPA.H, RectParamEPA.X, RectParamEPA.Y,
            RectParamEPA.L, RectParamEPA.H, RectFresnelEPA.X, RectFresnelEPA.Y, RectFresnelEPA.L, RectFresnelEPA.H,
            CentreEtoileX, CentreEtoileY, LongueurFleche, NombreLignePossible, NombreColonnePossible,
            static_cast<int>(Param_Courante));
        if (k > 0) total += k;
    }
    // The recorder's current date (years since 2000 shown in full), for tests of the clock set by
    // hand, and the status line's rectangle, for tests of what ends it.
    if (static_cast<size_t>(total) < sizeof texte) {
        const tDate& d = DateCourante;
        const int k = snprintf(texte + total, sizeof texte - static_cast<size_t>(total),
                               "date_courante=%04d-%02d-%02d %02d:%02d:%02d\nrect_status=%d,%d,%d,%d\n",
                               2000 + d.Annee, d.Mois + 1, d.Jour, d.Heure, d.Minute, d.Seconde, RectStatus.X,
                               RectStatus.Y, RectStatus.L, RectStatus.H);
        if (k > 0) total += k;
    }
    // The status line's first two texts as last composed (Latin-1), joined by " | ".
    if (static_cast<size_t>(total) < sizeof texte) {
        const int k = snprintf(texte + total, sizeof texte - static_cast<size_t>(total), "texte_status=%.*s | %.*s\n",
                               static_cast<int>(strnlen(MessageStatus[0], cLongLigneStatus)), MessageStatus[0],
                               static_cast<int>(strnlen(MessageStatus[1], cLongLigneStatus)), MessageStatus[1]);
        if (k > 0) total += k;
    }
    // The start's timing, for the start-up benchmark: the graph page's opening and the settling
    // waits of the run (slept or virtual).
    if (static_cast<size_t>(total) < sizeof texte) {
        const int k = snprintf(texte + total, sizeof texte - static_cast<size_t>(total),
                               "fin_page_garde_ns=%lld\nattentes_reglage_us=%lld\n",
                               static_cast<long long>(FinPageGardeMono >= 0 ? FinPageGardeMono * 1000 : -1),
                               static_cast<long long>(SettleTotalMicros()));
        if (k > 0) total += k;
    }
    // The name being typed on the keyboard and its edit position, for scenarios that type a name
    // one key at a time: nom=position,[text].
    if (static_cast<size_t>(total) < sizeof texte && ContexteIHM.Contexte_Touche == cToucheNom) {
        const int n = LongBufferNom > 0 && LongBufferNom < static_cast<int>(sizeof BufferNom)
                          ? LongBufferNom : 0;
        const int k = snprintf(texte + total, sizeof texte - static_cast<size_t>(total), "nom=%d,[%.*s]\n",
                               static_cast<int>(CurseurNom), n, BufferNom);
        if (k > 0) total += k;
    }
    // The text viewer's page: its inner window (the number column on its left), the first line
    // shown, the file's lines, the lines a page holds and the columns hidden after the first.
    if (static_cast<size_t>(total) < sizeof texte && ContexteIHM.TypeIHM == cIHM_TEXTE) {
        const tRectangle& w = Fenetre_PAGE_Interne;
        const int k = snprintf(texte + total, sizeof texte - static_cast<size_t>(total),
                               "page_texte=%d,%d,%d,%d,%d,%d,%d,%d,%d\n", w.X, w.Y, w.L, w.H, Fenetre_PAGE.L,
                               PositionLigneALire, NombreDeLigneTXT, LIGNES_PAR_PAGE_TEXTE(),
                               static_cast<int>(DecalageFicTexte));
        if (k > 0) total += k;
    }
    // The number being typed on a keypad dialog of the record set-up or the channel window, or
    // on a form over the graph: resul_num=[text].
    if (static_cast<size_t>(total) < sizeof texte &&
        (ContexteIHM.TypeIHM == cIHMDeclench || ContexteIHM.TypeIHM == cIHMEntree_New ||
         (ContexteIHM.TypeIHM == cIHMGraphique && ValiditeFenetreGlobal != 0))) {
        const int k = snprintf(texte + total, sizeof texte - static_cast<size_t>(total), "resul_num=[%.*s]\n",
                               static_cast<int>(strnlen(M_Resul_Num, cTailleResulNum)), M_Resul_Num);
        if (k > 0) total += k;
    }
    const size_t longueur = static_cast<size_t>(total) < sizeof texte ? static_cast<size_t>(total)
                                                                       : sizeof texte - 1;
    char temporaire[PATH_MAX];
    snprintf(temporaire, sizeof temporaire, "%s.tmp", chemin);
    const int fd = sys_open(temporaire, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    bool ok = sys_write(fd, texte, longueur) == static_cast<ssize_t>(longueur);
    // The controls of the channel window, the logic, channel-list and external-channel pages, the
    // record set-up, the main page, the configuration page and its windows, the file manager, the
    // paper page, the analysis, CAN/LIN and SENT/PWM pages, the open form or the open message box, for
    // scenarios that press a control by its text: ctl=kind,x,y,width,height,first text. After
    // them, coches= the sum of the numbers (from 1, in the ctl lines' order) of the check boxes
    // and radio rows shown checked, for scenarios to wait until a press has set a box or a row.
    const auto page = ContexteIHM.TypeIHM;
    if (ok && (page == cIHMEntree_New || page == cIHMEntLogique || page == cIHMEntGlobal ||
               page == cIHM_VoieExterne || page == cIHMDeclench || page == cIHMMode ||
               page == cIHMMenu || page == cIHMGestionFichier || page == cIHMPapier ||
               page == cIHM_Config_EPA || page == cIHMEPA_Ent || (page >= cIHM_CANAFF && page <= cIHM_LIN_CONF) ||
               page == cIHM_MENU_DATE || page == cIHM_FenetreOption1 || page == cIHM_SENTPWM ||
               page == cIHMScript || page == cIHM_Script_Radio ||
               ContexteIHM.Contexte_Touche == cFenetreUnique ||
               (ValiditeFenetreGlobal == 1 && This_Form != nullptr) || LISTE_FICHIERS_AFFICHEE())) {
        int coches = 0;
        for (int i = 0; i < TAB_CONTROLE.CompteurControle && i < cNbControleMax; ++i) {
            tControle& c = TAB_CONTROLE.Controle[i];
            if ((c.type == cControleCheckBox || c.type == cControleRadio) && ETAT_CHECKBOX(&c) != 0) coches += i + 1;
            char ligne[160];
            const int l = snprintf(ligne, sizeof ligne, "ctl=%d,%d,%d,%d,%d,%s\n", c.type, c.Rect.X,
                                   c.Rect.Y, c.Rect.L, c.Rect.H,
                                   c.Message1[0] != 0 ? c.Message1 : c.Message2);
            if (l <= 0) continue;
            const size_t n = static_cast<size_t>(l) < sizeof ligne ? static_cast<size_t>(l)
                                                                  : sizeof ligne - 1;
            ok = sys_write(fd, ligne, n) == static_cast<ssize_t>(n);
            if (!ok) break;
        }
        char ligne[32];
        const int l = snprintf(ligne, sizeof ligne, "coches=%d\n", coches);
        if (ok && l > 0 && static_cast<size_t>(l) < sizeof ligne) ok = sys_write(fd, ligne, static_cast<size_t>(l)) == l;
    }
    // What the chart drew along its time axis and in the cursor readout, with the chart's
    // span in time (columns x time per column), the time per column, the graticule colour and
    // whether the spectrum window is shown (and where), the view (time chart, XY, ...) and whether the time
    // strip shows dates, for the screen tests' consistency check of a chart page.
    if (ok && ContexteIHM.TypeIHM == cIHMGraphique) {
        char releve[8192];
        int l = snprintf(releve, sizeof releve, "graphe_portee_us=%.6g\nbdt_pixel_us=%.6g\ncoul_reticule=%06X\nfft_montree=%d\nmode_visu=%d\n"
                         "temps_absolu=%d\n",
                         static_cast<double>(NbLigneReticScroll) * BDT_Pixel, BDT_Pixel,
                         static_cast<unsigned>(Config.CoulReticule) & 0xFFFFFFu,
                         static_cast<int>(ContexteGraphique.ValiditeFFT),
                         static_cast<int>(ContexteGraphique.ModeVisuLCD), static_cast<int>(AffAbsolue));
        // The spectrum window's place while it is shown over the chart.
        if (l > 0 && static_cast<size_t>(l) < sizeof releve && ContexteGraphique.ValiditeFFT != 0 &&
            Config.Valid_Epa_1000 == 0 && FenetreFFTVisu.L > 0 && FenetreFFTVisu.H > 0)
            l += snprintf(releve + l, sizeof releve - static_cast<size_t>(l), "fenetre_fft=%d,%d,%d,%d\n",
                          FenetreFFTVisu.X, FenetreFFTVisu.Y, FenetreFFTVisu.L, FenetreFFTVisu.H);
        if (l > 0 && static_cast<size_t>(l) < sizeof releve)
            l += RELEVE_LIGNES_STATUT(releve + l, sizeof releve - static_cast<size_t>(l));
        if (l > 0) {
            const size_t n = std::min(static_cast<size_t>(l), sizeof releve - 1);
            ok = sys_write(fd, releve, n) == static_cast<ssize_t>(n);
        }
    }
    // The file manager's list: its window, caption and visible rows.
    if (ok) {
        const std::string liste = LIGNES_STATUT_FICHIERS();
        ok = liste.empty() || sys_write(fd, liste.data(), liste.size()) == static_cast<ssize_t>(liste.size());
    }
    // The base bar's icons, right to left: menu=x,y,width,height.
    for (int i = 0; ok && i < TAB_CONTROLE_MENU.CompteurControle && i < cNbControleMax; ++i) {
        const tRectangle& r = TAB_CONTROLE_MENU.Controle[i].Rect;
        char ligne[64];
        const int l = snprintf(ligne, sizeof ligne, "menu=%d,%d,%d,%d\n", r.X, r.Y, r.L, r.H);
        if (l > 0 && static_cast<size_t>(l) < sizeof ligne) ok = sys_write(fd, ligne, static_cast<size_t>(l)) == l;
    }
    // The graph page's soft keys: key=x,y,width,height,first text.
    if (ok && ContexteIHM.TypeIHM == cIHMGraphique) {
        const tTABControle& t = TAB_CONTROLE_GRAPHIQUE;
        for (int i = 0; i < t.CompteurControle && i < cNbControleMax; ++i) {
            const tControle& c = t.Controle[i];
            char ligne[160];
            const int l = snprintf(ligne, sizeof ligne, "key=%d,%d,%d,%d,%s\n", c.Rect.X, c.Rect.Y, c.Rect.L,
                                   c.Rect.H, c.Message1[0] != 0 ? c.Message1 : c.Message2);
            if (l <= 0) continue;
            const size_t n = static_cast<size_t>(l) < sizeof ligne ? static_cast<size_t>(l)
                                                                  : sizeof ligne - 1;
            ok = sys_write(fd, ligne, n) == static_cast<ssize_t>(n);
            if (!ok) break;
        }
    }
    // The bargraph panel and where each channel's bar and check box lie, and the text page's
    // grid: panel=x,y,width,height; bar=channel,x,y,width,height; box=channel,...;
    // text_grid=x,y,cell width,cell height,columns,cells per column,cells.
    if (ok && ContexteIHM.ValiditeBarGraphe == 1) {
        char ligne[96];
        int l = snprintf(ligne, sizeof ligne, "panel=%d,%d,%d,%d\nlogic_strip=%d,%d,%d,%d\n", RectBarGraphe.X,
                         RectBarGraphe.Y, RectBarGraphe.L, RectBarGraphe.H, RectVoieLog.X, RectVoieLog.Y,
                         RectVoieLog.L, RectVoieLog.H);
        if (l > 0 && static_cast<size_t>(l) < sizeof ligne) ok = sys_write(fd, ligne, static_cast<size_t>(l)) == l;
        for (int ch = 0; ok && ch < 96; ++ch) {
            const tRectangle& b = RectBarreVoie[ch];
            const tRectangle& c = RectCaseVoie[ch];
            if (b.L == 0 && c.L == 0) continue;
            l = snprintf(ligne, sizeof ligne, "bar=%d,%d,%d,%d,%d\nbox=%d,%d,%d,%d,%d\n", ch, b.X, b.Y, b.L, b.H, ch,
                         c.X, c.Y, c.L, c.H);
            if (l > 0 && static_cast<size_t>(l) < sizeof ligne) ok = sys_write(fd, ligne, static_cast<size_t>(l)) == l;
        }
    }
    if (ok && ContexteIHM.TypeIHM == cIHM_DMM) {
        char ligne[128];
        const int l = snprintf(ligne, sizeof ligne, "text_grid=%d,%d,%d,%d,%d,%d,%d\nrefresh_held=%d\n",
                               DemarrageTexteGraphiqueX, DemarrageTexteGraphiqueY, LargeurTexteGraphique,
                               HauteurTexteGraphique, NombreDeColonneTXT, NombreEntPremiereColonne, NombreTotal,
                               static_cast<int>(Blocage_Fenetre_Cyclique));
        if (l > 0 && static_cast<size_t>(l) < sizeof ligne) ok = sys_write(fd, ligne, static_cast<size_t>(l)) == l;
    }
    // The text being typed on the keyboard pop-up: edit position, then the field's characters.
    if (ok && ContexteIHM.ValiditeClavier == 1) {
        char ligne[300];
        const int n = LongBufferNom < 0 ? 0 : LongBufferNom > 255 ? 255 : LongBufferNom;
        const int l = snprintf(ligne, sizeof ligne, "saisie=%d,%.*s\n", static_cast<int>(CurseurNom), n,
                               BufferNom);
        if (l > 0 && static_cast<size_t>(l) < sizeof ligne) ok = sys_write(fd, ligne, static_cast<size_t>(l)) == l;
    }
    sys_close(fd);
    if (ok) sys_rename(temporaire, chemin);
}
