// Status file for tests and diagnostics: when VKR_STATUS_FILE names an absolute path, the main
// thread rewrites that file (under the root, by temporary file and rename) with one key=value
// per line. Each folder writes the keys of the state it owns through a provider function
// (<folder>/status_keys.h, appending to the text of core/texte_status.h); the writer calls them
// in the order of its table.
//
// Every key, by provider, in file order ("a,b" values are comma lists, [..] brackets the text):
// mono_ns=N                 monotonic time of this write, ns (the writer's; always the first line)
// -- ui (ui/status_keys.cpp; first: it waits for the last chart put to be read) --
// contexte_touche=N         key context of the dispatch (cToucheNom, cFenetreUnique, ...)
// type_ihm=N                page shown (cIHMGraphique, cIHMMenu, ...)
// hauteur_carac=N           text line height of the screen
// fin_status_y=N            row below the status line
// liste_radio=cols,per col,row h,items,x,y,w,h   open choice list (only while one is open)
// deroule_ver=x,y,w,h       plus-arrow zone of a list's vertical scroll bar (only while shown)
// message=TEXT              last message window, lines joined by " | " (200 bytes at most)
// warning=TEXT              first line of the warning box on screen (empty when none)
// nom=pos,[TEXT]            name typed on the name keyboard (only in that key context)
// resul_num=[TEXT]          number typed on a keypad (record set-up, channel window, graph form)
// ctl=kind,x,y,w,h,TEXT     controls of the open page, window or form, in table order (repeated)
// coches=N                  sum of the numbers (from 1, in ctl order) of the checked boxes/rows
// menu=x,y,w,h              base-bar icons, right to left (repeated)
// saisie=pos,TEXT           text typed on the keyboard pop-up (only while it is shown)
// -- core (the writer) --
// fin_demarrage=0|1         start-up finished
// cpt_demarr=N              start-up progress step
// stepped=N                 samples stepped by the fast thread } read as one set with the three
// ticks5ms=N                5 ms ticks since the start          } below: each pair agrees to
// ticks625=N                print-head (625 us) ticks           } within the sample in progress
// drained=N                 records drained from the fast ring  }
// max_per_pass=N            most samples stepped in one fast pass
// tick_source=rtc|timer     what paces the fast thread
// fast_passes=N             passes of the fast thread
// fast_skipped=N            fast periods skipped (late wake-ups)
// main_passes=N             passes of the main loop
// main_idle_sleeps=N        main-loop passes that ended waiting
// x11_events=N              X events taken from the display's queue
// acquis_trans=N            acquisition/transfer state (ConfBase.AcquisTrans)
// etat_tracer=N             paper trace state (ConfBase.EtatTracer)
// resume=WORD               what the power-loss resume decided (none, trace, acquisition, ...)
// resume_calls=a,b,..       what the resume called
// erreur_tcpip=N            last TCP/IP error of the remote server
// date_courante=YYYY-MM-DD hh:mm:ss   the recorder's current date
// redessin=N,WHAT,x,y,w,h   test-only whole redraws taken, what the last used, the clock (VKR_REDRAW_CHECK=1)
// fin_page_garde_ns=N       monotonic end of the start page, ns (-1 before)
// attentes_reglage_us=N     settling waits of the run, us (slept or virtual)
// -- settings (settings/status_keys.cpp) --
// entree_courante=N         channel the channel window shows (or last showed)
// -- display (display/status_keys.cpp) --
// fenetre_scroll=x,y,w,h    chart area
// curs_ret=a,b,c,d          cursor columns
// curseur_actif=N           cursor being moved
// validite_curseur=N        cursors shown
// origine_fenetre=F         memory window start (%.3f)
// duree_fenetre=F           memory window span (%.3f)
// duree_fenetre_max=F       longest memory window (%.3f)
// page_graphique=N          graph page kind
// demande_aff_auxil_mem=N   memory chart computation pending (> 0)
// taux_l=F                  memory view rate (%.2f)
// nb_ligne_retic=N          chart columns
// rect_curseur=x,y,w,h      cursor readout zone
// validite_affichage=N      chart drawn
// nombre_ech_acq=N          samples of the acquisition in memory
// scroll_bar=shown,x,y,w,h  horizontal scroll bar
// banque_sort=N             memory bank read out
// aff_reference=N           reference trace shown
// numerique=mode,x,y,w,h    numeric panel over the chart
// form=shown,x,y,w,h        settings form over the graph
// form_opacite=N            its opacity (-1 when none)
// onglet=count,number,current   its tabs
// controles=N               controls of the open window or page
// bandes_lcd=n,top,h,...    chart bands: count, then top row and height of the first four
// texte_bdt=TEXT            time-base text of the strip (graph page only)
// m_bdt=TEXT                time-base text of the key (graph page only)
// rect_status=x,y,w,h       status line
// texte_status=TEXT | TEXT  status line's first two texts (Latin-1)
// graphe_portee_us=G        chart span in time, us (graph page only, as the six keys below)
// bdt_pixel_us=G            time per column, us
// coul_reticule=RRGGBB      graticule colour
// fft_montree=N             spectrum window shown
// mode_visu=N               view (time chart, XY, ...)
// temps_absolu=N            time strip shows dates
// fenetre_fft=x,y,w,h       spectrum window over the chart (only while shown)
// graphe_etiquettes=x,first,w:TEXT|...   time-axis labels drawn
// graphe_bdt=TEXT           time per division drawn
// graphe_bdt_place=first,w  its place
// curseur_temps=T1|T2       cursor times drawn
// curseur_valeurs=ch:v1|v2;...   cursor values drawn
// xy_etiquettes=x:TEXT|...  XY view labels
// fft_etiquettes=TEXT|...   spectrum labels
// key=x,y,w,h,TEXT          graph page's soft keys (repeated; graph page only)
// panel=x,y,w,h             bargraph panel (bargraph shown only, as the three keys below)
// logic_strip=x,y,w,h       logic channels' strip
// bar=ch,x,y,w,h            a channel's bar (repeated)
// box=ch,x,y,w,h            a channel's check box (repeated, after its bar)
// text_grid=x,y,cell w,cell h,cols,cells per col,cells   text page's grid (text page only)
// refresh_held=N            text page's refresh held
// -- acquisition (acquisition/status_keys.cpp) --
// samples=N                 samples taken into the real-time ring
// ecr=N                     ring write index
// lec=N                     ring read index
// period_us=N               sample period of the fast thread, us
// appel_oscilloscope=N      oscilloscope call state
// mode_oscilloscope=N       oscilloscope mode
// traces_scope=N            oscilloscope traces drawn
// lancements_acq=N          acquisitions started, a template test's relaunches included
// -- file manager (filemanager/status_keys.cpp) --
// fichier_revu=NAME         recording read back for review (empty for memory)
// page_texte=x,y,w,h,page w,first,lines,per page,hidden cols   text viewer (viewer page only)
// liste_fichiers=x,y,w,h,row h,first,total,selected,scroll   file list (while shown, as below)
// dossier=TEXT              its caption
// espace_libre=N            free space
// fic=entry,x,y,w,h,kind,accepted,marked,NAME   a visible row (repeated; ".." the parent)
// -- paper (paper/status_keys.cpp) --
// temul=write,lost,dots,read    paper emulation ring
// papier=motor,feed,write,read  paper motion and the strip's ring
// vidage_papier=captured,dumped  simulated head: lines captured, lines of the last whole dump
//                           (only with VKR_PAPER_DUMP)
// -- power (power/status_keys.cpp; analysis option only) --
// fft_epa=x,y,w,h,bar,gap   harmonic view's inner frame, bar width and gap (tenths of a pixel)
// vue_epa_fft=x,y,w,h       harmonic view
// vue_epa_param=x,y,w,h     parameter panel
// vue_epa_fresnel=x,y,w,h   phasor view
// fresnel_epa=x,y,len       phasor centre and arrow length
// param_epa=rows,cols,N     parameter panel's grid and the parameter last opened
// -- scripting (scripting/status_keys.cpp; measurements shown on the graph page only) --
// fenetre_math=x,y,w,h      the floating measurement window
// ligne_math=TEXT           its lines as last drawn, in order (repeated)
#pragma once

#include "core/texte_status.h"

// Rewrites the file when 200 ms of monotonic time have passed since the last write, or at once
// with force. Does nothing when VKR_STATUS_FILE is unset or not absolute.
void ECRIRE_FICHIER_STATUS(bool force);
// What the power-loss resume of the start-up decided ("none", "trace", "acquisition",
// "no_space" or "reset") and the comma list of what it called.
void STATUS_REPRISE(const char* result, const char* calls);
