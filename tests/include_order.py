#!/usr/bin/env python3
"""Fails, naming file and line, on an include that goes up the folder order: a folder includes
only the folders below it (the order is the README's layout, bottom first). The includes up the
order that the program has today are listed in EXCEPTIONS, one line per file with the folders
above it that it still includes; the list may only shrink: an entry no longer needed fails too,
named so that it is struck. A folder of program sources that the order does not hold fails
until it is placed in ORDER (and in the README's layout).

  include_order.py ROOT                 check the program's folders under ROOT
  include_order.py --expect-fail ROOT   the fixture: ROOT holds its own exceptions.txt and
                                        expected.txt (the problems, one "file:line kind" each);
                                        succeeds only when exactly those are found
  include_order.py --pairs ROOT         the folder pairs that include each other both ways, and
                                        the number of exceptions
"""
import os
import re
import sys

# Bottom first. A folder may include the folders before it.
ORDER = ["platform", "core", "acquisition", "scripting", "ui", "display", "storage", "filemanager", "paper",
         "power", "buses", "settings", "customer", "remote", "app"]

# Top-level folders that are not the program's: the tests, the tools, the benchmarks.
NOT_PROGRAM = {"tests", "tools", "bench", "scripts"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_][\w.-]*)/[^"]+"')

# Includes up the order that remain to be removed: "file: folders above it that it includes".
EXCEPTIONS = """
platform/fpga_dma.cpp: acquisition
platform/fpga_map.cpp: core
platform/fpga_sim_acq.cpp: core
platform/fpga_sim_acq_internal.h: core
platform/fpga_sim_eeprom.h: acquisition
platform/fpga_sim_internal.h: core
platform/fpga_sim_mesures.h: core
platform/fpga_sim_tete.cpp: core
core/batterie.cpp: acquisition
core/carte_temps.cpp: acquisition remote
core/config_file.cpp: acquisition scripting storage app
core/config_store.cpp: acquisition app
core/date_heure.cpp: ui customer
core/echelle_voie.cpp: acquisition storage power
core/fichier_log.cpp: acquisition ui
core/format_valeur.cpp: paper power settings
core/import_ancien.cpp: storage paper app
core/lumiere.cpp: acquisition
core/machine.cpp: app
core/onoff.cpp: acquisition ui display storage paper power settings
core/options.cpp: buses customer remote app
core/options.h: ui
core/temperature.cpp: ui
core/timing.cpp: acquisition ui storage
core/type_ancien.h: storage
acquisition/acquis_memoire.cpp: display storage power settings customer
acquisition/acquis_memoire_liens.cpp: storage
acquisition/alarmes.cpp: storage paper remote
acquisition/calibre.cpp: power buses settings app
acquisition/commande_xil.cpp: storage settings app
acquisition/derive.cpp: power
acquisition/echelle_calcul.cpp: display power settings app
acquisition/eeprom.cpp: ui buses app
acquisition/eeprom_coherence.cpp: ui app
acquisition/etat_partage.h: storage
acquisition/filtrage.cpp: scripting app
acquisition/fin_acquisition.cpp: scripting ui display storage paper buses settings customer remote
acquisition/flash_spi.cpp: buses
acquisition/flash_xilinx.cpp: ui buses
acquisition/flux_rapide.cpp: display power buses
acquisition/frequence.cpp: buses
acquisition/generateur.cpp: storage power
acquisition/jauge.cpp: settings
acquisition/lancement.cpp: ui display storage power settings customer remote
acquisition/lancement_liens.cpp: storage
acquisition/lancement_memoire.cpp: scripting
acquisition/oscillo.cpp: ui display power
acquisition/reglage_entree.cpp: power app
acquisition/spectre_fft.cpp: ui display storage
acquisition/temps_reel_fpga.cpp: buses
acquisition/thermocouple.cpp: power buses app
acquisition/triggers.cpp: display storage paper power app
acquisition/voie_externe.cpp: scripting settings
acquisition/xilinx.cpp: ui buses
scripting/conversion.cpp: storage paper
scripting/diagnostics.cpp: ui display paper settings
scripting/editeur.cpp: ui paper settings remote
scripting/editeur.h: ui
scripting/editeur_ecran.cpp: ui paper settings remote
scripting/fenetre_math.cpp: ui display storage filemanager paper settings
scripting/mesures.cpp: ui display storage power
scripting/source_script.cpp: paper
scripting/status_keys.cpp: ui
ui/boites.cpp: remote
ui/capture.cpp: display storage paper
ui/choix_mode.cpp: display storage power buses settings app
ui/config_actions.cpp: display power settings remote app
ui/config_langue.cpp: display remote
ui/controles.cpp: display
ui/couleurs.cpp: power
ui/fenetre_date.cpp: display settings remote
ui/fenetre_options.cpp: display settings remote
ui/form_alarme.cpp: display storage settings remote
ui/icones.cpp: storage
ui/ihmvisu_lignes.cpp: display paper settings
ui/logo_bmp.cpp: storage paper
ui/menu_base.cpp: display storage paper power settings customer remote
ui/menu_config.cpp: display storage remote
ui/menu_fi.cpp: settings remote
ui/menu_fi_dessin.cpp: display storage settings remote
ui/menu_float.cpp: power settings
ui/menu_setup.cpp: display storage filemanager paper customer remote app
ui/page_garde.cpp: display settings customer remote
ui/page_principale.cpp: display storage filemanager paper power buses settings remote
ui/page_reset.cpp: display storage customer
ui/page_version.cpp: buses settings remote app
ui/primitives.cpp: display
ui/sauvegarde_backup.cpp: display storage remote
ui/souris.cpp: display storage paper settings remote
ui/status_keys.cpp: display filemanager remote
ui/texte_nom.cpp: storage settings remote app
ui/touche.cpp: display storage filemanager paper customer remote app
ui/zones.cpp: display storage remote app
display/annot_dessin.cpp: storage
display/annot_dessin.h: storage
display/autoset.cpp: settings
display/bandes_papier.cpp: paper app
display/bargraphe.cpp: paper power buses settings
display/bornes.cpp: storage paper power settings customer
display/bornes_papier.cpp: storage paper power
display/bornes_papier.h: paper
display/couleurs_voie.cpp: power
display/curseur_temps.cpp: storage
display/curseurs.cpp: storage paper power settings
display/curseurs_menu.cpp: storage paper power settings
display/curseurs_papier.cpp: paper power
display/dispatcher.cpp: paper power buses settings remote
display/fft_fenetre.cpp: storage settings
display/form_dov_dido.cpp: storage
display/form_ecran.cpp: paper power settings app
display/form_graphique.cpp: storage filemanager paper settings
display/form_reglages.cpp: storage filemanager paper
display/graphe_page.cpp: storage paper power settings customer app
display/ligne_status.cpp: storage paper power customer
display/memoire_fenetre.cpp: storage
display/memoire_vue.cpp: storage
display/menu_graphique.cpp: storage paper power settings remote
display/menu_graphique_acq.cpp: storage power settings customer remote
display/page_texte.cpp: paper power buses settings
display/panneau_numerique.cpp: paper power
display/reticule.cpp: paper buses customer
display/reticule_papier.cpp: paper
display/scroll.cpp: storage paper power settings customer
display/scroll.h: paper
display/sortie.cpp: storage paper power customer
display/status_keys.cpp: storage power
display/tabcyc.cpp: storage paper power settings customer
display/temps_textes.cpp: storage paper
display/valeurs_voie.cpp: settings
display/xy.cpp: storage filemanager paper
display/zoom.cpp: storage power settings
storage/acquis_fichier.cpp: power buses remote
storage/annotations.cpp: paper
storage/bloc.cpp: power app
storage/ecriture_directe.cpp: power buses settings remote
storage/entete.cpp: power
storage/entete.h: power
storage/fichier_lent.cpp: settings remote
storage/lancement_xil_fichier.cpp: power
storage/lecture_rec.cpp: filemanager power
storage/lecture_rec.h: power
storage/media.cpp: remote
storage/noms.cpp: app
storage/poubelle.cpp: filemanager
storage/resume_memoire.cpp: settings
storage/sauve_memoire.cpp: filemanager paper remote
storage/texte_export.cpp: power remote
storage/transfert.cpp: filemanager
filemanager/bloc_fichier.cpp: app
filemanager/dialogue_longueur.cpp: settings
filemanager/dialogues_fichier.cpp: paper remote
filemanager/form_annot.cpp: paper remote
filemanager/gabarit_form.cpp: settings
filemanager/gestionnaire.cpp: buses settings remote
filemanager/status_fichier.cpp: power
filemanager/visionneuse.cpp: settings
paper/ajustage_meca.cpp: settings
paper/cartouche.cpp: remote
paper/cartouche_texte.cpp: settings
paper/chaines.cpp: power settings app
paper/erreur_papier.cpp: power buses settings remote
paper/fin_trace.cpp: remote
paper/impression.cpp: power
paper/menu_papier.cpp: settings customer
paper/nom_voie.cpp: power
paper/page_papier.cpp: remote
paper/recup_filtre.cpp: settings
paper/tete.cpp: customer
paper/textes.cpp: customer
paper/tracer.cpp: buses settings customer remote
paper/tracer_memoire.cpp: customer
power/epa_conf_reseau.cpp: settings app
power/epa_config.cpp: settings
power/epa_formes.cpp: settings
power/epa_param_fenetre.cpp: settings
power/epa_param_liste.cpp: settings
buses/canlin_mode.cpp: app
buses/confcanlin.cpp: app
buses/fenetre_candb.cpp: remote
buses/fenetre_canlin.cpp: remote
buses/fenetre_paramcan.cpp: remote
buses/fenetre_sentpwm.cpp: remote
buses/fenetre_visuvoie.cpp: remote
buses/sent_fichiers.cpp: remote app
settings/capteurs.cpp: app
settings/coef_affichage.cpp: app
settings/etalonnage.cpp: app
settings/fenetre_enreg.cpp: remote app
settings/fenetre_entree.cpp: remote
settings/fonction_entree.cpp: remote app
settings/page_etalonnage.cpp: remote app
settings/page_logique.cpp: remote app
settings/resume_entree.cpp: customer
settings/suite_acquisition.cpp: remote
settings/type_entree.cpp: app
settings/voie_acces.cpp: app
customer/diri.cpp: remote app
remote/commandes_affichage.cpp: app
remote/commandes_diri.cpp: app
remote/commandes_memoire.cpp: app
remote/commandes_trig.cpp: app
remote/commandes_voies.cpp: app
remote/communes.cpp: app
remote/parser.cpp: app
remote/tcpip.cpp: app
remote/voies_remote.cpp: app
"""


def parse_exceptions(text):
    out = {}
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        path, _, folders = line.partition(":")
        out[path.strip()] = set(folders.split())
    return out


def program_folders(root):
    """The top-level folders under ROOT that hold C++ sources, the tests' and tools' aside."""
    out = []
    for name in sorted(os.listdir(root)):
        full = os.path.join(root, name)
        if (not os.path.isdir(full) or name.startswith((".", "build")) or name in NOT_PROGRAM):
            continue
        if any(n.endswith((".cpp", ".h")) for _, _, files in os.walk(full) for n in files):
            out.append(name)
    return out


def includes(root, folders):
    """(file, line, included folder, included path) of every quoted include with a folder."""
    for folder in folders:
        for dirpath, dirnames, files in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, text in enumerate(f, 1):
                        m = INCLUDE.match(text)
                        if m:
                            yield rel, number, m.group(1), text.strip()


def check(root, exceptions):
    """The problems found, one (file, line, kind, message) each."""
    problems = []
    folders = program_folders(root)
    for folder in folders:
        if folder not in ORDER:
            problems.append((folder + "/", 0, "unplaced",
                             "folder %s/ is not in the folder order: place it in ORDER in "
                             "tests/include_order.py and in the README's layout" % folder))
    used = set()
    for rel, number, target, text in includes(root, folders):
        own = rel.split("/", 1)[0]
        if target == own or own not in ORDER:
            continue
        # A folder outside the order is reported once, as unplaced.
        if target not in ORDER or ORDER.index(target) < ORDER.index(own):
            continue
        if target in exceptions.get(rel, ()):
            used.add((rel, target))
            continue
        problems.append((rel, number, "up",
                         "%s:%d: %s includes %s/, above %s/ in the folder order"
                         % (rel, number, text, target, own)))
    for rel in sorted(exceptions):
        for target in sorted(exceptions[rel] - {t for r, t in used if r == rel}):
            problems.append((rel, 0, "stale",
                             "exception no longer needed: strike %s from the line of %s in "
                             "EXCEPTIONS" % (target, rel)))
    return problems


def pairs(root):
    """Folder pairs that include each other both ways, with the include counts."""
    count = {}
    for rel, _, target, _ in includes(root, program_folders(root)):
        own = rel.split("/", 1)[0]
        if target != own:
            count[(own, target)] = count.get((own, target), 0) + 1
    both = sorted((a, b) for (a, b) in count if a < b and (b, a) in count)
    for a, b in both:
        print("%s %s %d %d" % (a, b, count[(a, b)], count[(b, a)]))
    print("both ways: %d" % len(both))
    print("exceptions: %d" % sum(len(v) for v in parse_exceptions(EXCEPTIONS).values()))


def main(argv):
    if len(argv) == 3 and argv[1] == "--pairs":
        pairs(argv[2])
        return 0
    if len(argv) == 3 and argv[1] == "--expect-fail":
        root = argv[2]
        with open(os.path.join(root, "exceptions.txt")) as f:
            exceptions = parse_exceptions(f.read())
        with open(os.path.join(root, "expected.txt")) as f:
            expected = {l.strip() for l in f if l.strip() and not l.startswith("#")}
        found = {"%s:%d %s" % (p[0], p[1], p[2]) for p in check(root, exceptions)}
        for line in sorted(found - expected):
            print("found, not expected: " + line)
        for line in sorted(expected - found):
            print("expected, not found: " + line)
        return 0 if found == expected else 1
    if len(argv) != 2:
        print(__doc__)
        return 2
    problems = check(argv[1], parse_exceptions(EXCEPTIONS))
    for p in problems:
        print(p[3])
    if problems:
        print("%d problem(s) of the folder order" % len(problems))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
