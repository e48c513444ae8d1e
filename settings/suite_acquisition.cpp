// Follow-on acquisition options: what the end of an acquisition does (save, plot, CSV export,
// server copy, e-mail, math file) and then (stop, re-arm, load the next set-up and re-arm, for
// at most a total time). The "Next" window edits Config in place and saves before each redraw;
// the strip summarises the choices in the record set-up window. Main thread.
#include "remote/var_itf.h"
#include "settings/suite_acquisition.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ui/souris.h"
#include "core/config_store.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "remote/reseau.h"
#include "settings/services.h"
#include "filemanager/dialogues_fichier.h"
#include "filemanager/gestionnaire.h"
#include "filemanager/liste_fichiers.h"
#include "storage/media.h"
#include "storage/services.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/garde_acquis.h"
#include "ui/libelle.h"
#include "ui/menu_base.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/sauvegarde_backup.h"
#include "ui/string_helpers.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

// Frame of the summary strip. It starts zeroed, and AFF_SAUVEGARDE_MEM draws no frame or icon
// while its width L is 0.
tRectangle RectSuiteAcq = {};

namespace {

// NomFileMath has 18 bytes, so a full 16-character name still leaves room for its NUL.
constexpr int cLongNomMath = 16;

// Without the form surface, the window and the strip still compute their layout and register their
// controls; only the drawing is skipped.
bool EcranPresent() { return ImageCairo[cCairo_ZONE_FORME] != nullptr; }

void Texte(int x, int y, const char* t, uint32_t couleur = BLACK) { LIBELLE(x, y, t, couleur); }

// Any value other than 1 becomes 1. The whole window is rebuilt afterwards because several of
// these options show or hide rows and so move what lies below them.
void Basculer(char& champ) {
    champ = champ == 1 ? 0 : 1;
    SAUVE_GLOBAL();
    MODIF_SUITE_ACQ();
}

bool MailValide() { return VALIDITE_ADR_MAIL(TOADRRMAIL); }

// Text shortened from the front until it fits width.
void RaccourcirDebut(char* t, int width) {
    while (t[0] != 0 && LongMessX(t) > width) std::memmove(t, t + 1, std::strlen(t));
}

tRectangle Cadre(int x, int y, int l, int h) {
    return {static_cast<short>(x), static_cast<short>(y), static_cast<short>(l), static_cast<short>(h),
            static_cast<short>(HauteurCarac / 3), cCoulFondCentre, cCoulCentreTxtLigne};
}

// The step is added in unsigned 8-bit arithmetic: 0 with a step of -1 gives 255, which
// BORNE_TEMPS_TOTAL turns back into 0. A field therefore stops at its lower end instead of going
// negative.
void PasTemps(char tDate::*champ) {
    tDate& t = Config.TempsTotalAcq;
    t.*champ = static_cast<char>(static_cast<uint8_t>(t.*champ) + VariableIncDec);
    MODIF_DATE_FIN_ACQUIS();
}

}  // namespace

// ---- "Next" window ----

void MODIF_SUITE_ACQ() {
    // Rebuilds the window from scratch on each call. The control table is emptied before any
    // control is added, otherwise the controls of the previous layout would stay active beside the
    // new ones.
    const bool ecran = EcranPresent();
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    if (ecran) {
        CHANGE_CAIRO(cCairo_ZONE_FORME);
        CHANGE_POLICE(cPoliceNormale);
    }
    const int h = HauteurCarac;
    const bool memoire = Config.ModeAcqui == 1;
    FenetreGlobal.L = static_cast<short>(35 * h);
    FenetreGlobal.H = static_cast<short>((memoire ? 32 : 22) * h);
    CENTRE_FENETRE();
    // The copy is taken after CENTRE_FENETRE so that every position below starts from the centred
    // frame.
    tRectangle w = FenetreGlobal;
    if (ecran) {
        FENETRE_AVEC_BANDEAU(w, 2);
        Texte(w.X + 3 * h / 2, w.Y + h / 2, POS_MESS(&M_SuiteAcq));
    }
    const int x = w.X + h, l = w.L - 2 * h;
    // y is the running top of the next section. Each section advances it only when it is shown, so
    // the following ones close up over a hidden one.
    int y = w.Y + 3 * h;
    char t[300];

    // 1. Save the memory to a file.
    if (Config.ModeAcqui == 1 && Config.ModeFichier == 0) {
        // The frame grows from 2h to 4h when the option is on, to hold the folder and name buttons
        // placed 2h lower. With h = 20 the section then takes 80 + 10 = 90 pixels instead of 50.
        const int hc = Config.SauveDisquette == 1 ? 4 * h : 2 * h;
        if (ecran) AFF_RECTANGLE(Cadre(x, y - h / 4, l, hc), h / 3);
        AJOUT_CHECKBOX(x + h / 2, y, &Config.SauveDisquette, 1, nullptr, POS_MESS(&M_SauveFichierDifferer),
                       MOD_SAV_FICHIER_DIFFERER);
        if (Config.SauveDisquette == 1) {
            CAL_MESS_REPERTOIRE();
            AJOUT_BUTTON_ICONE(x + h / 2, y + 2 * h, l / 2 - h, 3 * h / 2, M_ReperCalcul, "", &XIconeDisque,
                               CHOIX_REPERTOIRE_FICHIER_DIFFERER);
            char prefixe[24];
            // At most 22 characters of the automatic name are kept, then "000X" stands for the
            // file number: "ESSAI" is shown as "ESSAI000X".
            std::snprintf(prefixe, sizeof prefixe, "%.22s", Config.NomFicAuto);
            ELIM_BLANC(prefixe);
            std::snprintf(t, sizeof t, "%s000X", prefixe);
            AJOUT_BUTTON(x + l / 2, y + 2 * h, l / 2 - h / 2, 3 * h / 2, t, MODIF_NOM_FICHIER_DIFFERER);
        }
        y += hc + h / 2;
    }
    // 2. E-mail at the end of the recording.
    if (MailValide()) {
        std::snprintf(t, sizeof t, "%s : %.60s", POS_MESS(&M_EnvoieEmail), TOADRRMAIL);
        AJOUT_CHECKBOX(x, y, &Config.EnvoieEmaiFinRecord, 1, nullptr, t, MOD_ENVOIE_EMAIL);
        y += 2 * h;
    }
    // 3. Plot the memory.
    if (Config.ModeAcqui != 0) {
        AJOUT_CHECKBOX(x, y, &Config.TraceAuto, 1, nullptr, POS_MESS(&M_Trace), MOD_TRACE_AUTO);
        y += 2 * h;
    }
    // 4. Math file.
    if (File_Math == 1) {
        AJOUT_CHECKBOX(x, y, &ConfBase.Sauve_FILE_MATH, 1, nullptr, POS_MESS(&M_File_Math), MOD_FILE_MATHEMATIQUE);
        if (ConfBase.Sauve_FILE_MATH == 1) {
            char nom[cLongNomMath + 1];
            std::snprintf(nom, sizeof nom, "%.16s", NomFileMath);
            ELIM_BLANC(nom);
            // The button is placed from the right edge of ControleCourant, here the check box just
            // added. Adding another control between the two would move it.
            AJOUT_BUTTON(ControleCourant->Rect.X + ControleCourant->Rect.L + h, y - h / 4, 10 * LongCarMax,
                         3 * h / 2, nom, MOD_NOM_FILE_MATH);
        }
        y += 2 * h;
    }
    // 5. CSV export, server copy, time stamps.
    if (Config.ModeFichier == 1) {
        std::snprintf(t, sizeof t, "%s%s", POS_MESS(&M_Valid_create_csv), Csv_Max != 0 ? "" : POS_MESS(&M_Valid_create_csv_0));
        AJOUT_CHECKBOX(x, y, &Config.SauveFichier_csv, 1, nullptr, t, MOD_CSV_AUTO);
        y += 2 * h;
        if (Validite_Backup(0) != 0) {
            AJOUT_CHECKBOX(x, y, &Config.SauveFichierServeur, 1, nullptr, POS_MESS(&M_Valid_FichierServeur),
                           MOD_FICHIER_SERVEUR);
            y += 2 * h;
        }
        if (Config.SauveFichier_csv == 1) {
            if (ecran) AFF_RECTANGLE(Cadre(x, y - h / 4, l, 4 * h), h / 3);
            // The two choices sit 2h apart inside the 4h frame; the advance of 9h/2 below is that
            // frame plus a gap of h/2.
            for (int k = 0; k < 2; ++k)
                AJOUT_RADIOBOX(x + h / 2, y + k * 2 * h, &Config.FormatDateHeureOuMilliSecondesCSV, static_cast<char>(k),
                               nullptr, POS_MESS_C(&M_HorodatageCSV, k), MOD_HORODATAGE_CSV);
            y += 9 * h / 2;
        }
    }
    // 6. Then: stop, re-arm, change set-up.
    {
        if (ecran) FENETRE_AVEC_NOM(Cadre(x, y, l, 7 * h), h / 3, POS_MESS(&M_Suite));
        const int yr = y + 3 * h / 2;
        for (int k = 0; k < 3; ++k) {
            const char* m = POS_MESS_C(&M_ContMenu, k);
            if (k == 2 && Config.DeclRearme == 2) {
                char suivant[300];
                // Folder and name take at most 255 + 26 characters and a NUL, 282 bytes of the
                // 300.
                std::snprintf(suivant, sizeof suivant, "%.255s%.26s", Config.DirectoryConfigSuiv, Config.NomConfigSuiv);
                // Cutting from the front keeps the end of the path, where the set-up name is. The
                // 12h held back leave room for the radio box and for the change button at the
                // right of the same row.
                RaccourcirDebut(suivant, l - LongMessX(m) - 12 * h);
                // The precisions bound the label to 40 + 2 + 250 = 292 characters, which fits t
                // with its NUL.
                std::snprintf(t, sizeof t, "%.40s  %.250s", m, suivant);
            } else {
                std::snprintf(t, sizeof t, "%s", m);
            }
            AJOUT_RADIOBOX(x + h / 2, yr + k * 3 * h / 2, &Config.DeclRearme, static_cast<char>(k), nullptr, t, MOD_REARM);
        }
        // The offset of 3h from yr is that of row k = 2 (2 * 3h/2), so the button lines up with
        // the choice it belongs to.
        if (Config.DeclRearme == 2)
            AJOUT_BUTTON(x + l - 6 * h, yr + 3 * h, 11 * h / 2, 3 * h / 2, POS_MESS(&M_Modif), MODIF_CONFIG_SUIVANTE);
        y += 15 * h / 2;
    }
    // 7. Total time of the repeated acquisitions.
    if (Config.DeclRearme != 0) {
        const int hc = Config.Valid_TempsTotalAcq == 1 ? 4 * h : 2 * h;
        if (ecran) AFF_RECTANGLE(Cadre(x, y, l, hc), h / 3);
        AJOUT_CHECKBOX(x + h / 2, y + h / 4, &Config.Valid_TempsTotalAcq, 1, nullptr, POS_MESS(&M_TempsMax_Suite),
                       MODIF_TEMPS_MAX);
        if (Config.Valid_TempsTotalAcq == 1) {
            const tDate& d = Config.TempsTotalAcq;
            const tMessage* noms[3] = {&M_Jour, &M_HeureSuite, &M_MinuteSuite};
            // The fields are read as unsigned, as PasTemps and BORNE_TEMPS_TOTAL do, so all three
            // agree on the value of a byte.
            const int valeurs[3] = {static_cast<uint8_t>(d.Jour), static_cast<uint8_t>(d.Heure),
                                    static_cast<uint8_t>(d.Minute)};
            void (*actions[3])() = {MODIF_JOUR_0, MODIF_HEURE_0, MODIF_MINUTE_0};
            char textes[3][64];
            int lc[3], total = 0;
            for (int k = 0; k < 3; ++k) {
                std::snprintf(textes[k], sizeof textes[k], "%s%d ", POS_MESS(noms[k]), valeurs[k]);
                lc[k] = LongMessX(textes[k]) + h;
                total += lc[k] + 3 * h;   // each field carries its two arrow keys
            }
            // The three fields share the frame: the gap narrows where the words are long, so the
            // last one stays inside the window.
            const int gap = std::max(h / 2, std::min(7 * LongCarMax, (l - h - total) / 2));
            int xc = x + h / 2;
            for (int k = 0; k < 3; ++k) {
                AJOUT_CHOIX_INTEGER_INCDEC(xc, y + 9 * h / 4, lc[k], 3 * h / 2, textes[k], actions[k]);
                xc += lc[k] + 3 * h + gap;
            }
        }
    }
    // Placed from the bottom right corner of the window and not from y, so it stays put whichever
    // sections are shown.
    AJOUT_BUTTON(w.X + w.L - 20 - 5 * h, w.Y + w.H - 20 - 3 * h / 2, 5 * h, 3 * h / 2, POS_MESS(&M_Retour),
                 MOD_DECLENCHEMENT);
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    if (!ecran) return;
    // The controls are drawn on the form surface with the text background off, and the flag is put
    // back for other callers. The finished window is then copied to cCairo_0 in one go, and
    // cCairo_0 is left as the current surface.
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    TexteSansFond = sav;
    COPY_ZONE_GRAPHIQUE(w, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
}

// Used on return from the text editor. The record set-up window is redrawn first and the "Next"
// window second, so that the latter ends up on top with its own controls in the table.
void MODIF_SUITE_ACQ_TOTAL() {
    MOD_DECLENCHEMENT();
    MODIF_SUITE_ACQ();
}

// ---- Toggles ----

void MOD_SAV_FICHIER_DIFFERER() { Basculer(Config.SauveDisquette); }
void MOD_ENVOIE_EMAIL() { Basculer(Config.EnvoieEmaiFinRecord); }
void MOD_TRACE_AUTO() { Basculer(Config.TraceAuto); }
void MOD_FILE_MATHEMATIQUE() { Basculer(ConfBase.Sauve_FILE_MATH); }
void MOD_CSV_AUTO() { Basculer(Config.SauveFichier_csv); }
void MOD_FICHIER_SERVEUR() { Basculer(Config.SauveFichierServeur); }
void MOD_HORODATAGE_CSV() { Basculer(Config.FormatDateHeureOuMilliSecondesCSV); }
void MODIF_TEMPS_MAX() { Basculer(Config.Valid_TempsTotalAcq); }

// The pressed radio box gives the row, clamped to 0..2 before it is stored. With no pressed
// control the choice is kept, and the window is only saved and redrawn.
void MOD_REARM() {
    if (ControleAppuyer != nullptr) Config.DeclRearme = static_cast<char>(std::clamp<int>(ControleAppuyer->ValeurMax, 0, 2));
    SAUVE_GLOBAL();
    MODIF_SUITE_ACQ();
}

// ---- Total time ----

void BORNE_TEMPS_TOTAL(tDate* t) {
    // Each field has two zones above its range: just above, it is held at the maximum; far above,
    // it is taken as a step below zero and becomes 0. For hours, 24 gives 23 while 255 gives 0;
    // for minutes, 60 gives 59.
    const uint8_t j = static_cast<uint8_t>(t->Jour), hr = static_cast<uint8_t>(t->Heure),
                  mn = static_cast<uint8_t>(t->Minute);
    if (j > 99) t->Jour = 0;
    else if (j >= 31) t->Jour = 31;
    if (hr >= 51) t->Heure = 0;
    else if (hr >= 24) t->Heure = 23;
    if (mn > 100) t->Minute = 0;
    else if (mn >= 60) t->Minute = 59;
}

void MODIF_JOUR_0() { PasTemps(&tDate::Jour); }
void MODIF_HEURE_0() { PasTemps(&tDate::Heure); }
void MODIF_MINUTE_0() { PasTemps(&tDate::Minute); }

void MODIF_DATE_FIN_ACQUIS() {
    BORNE_TEMPS_TOTAL(&Config.TempsTotalAcq);
    SAUVE_GLOBAL();
    ContexteIHM.Auto_Repeat = 1;
    MODIF_SUITE_ACQ();
    // Set again after the rebuild, so that it is 1 when the handler returns whatever the redraw
    // did to it.
    ContexteIHM.Auto_Repeat = 1;
}

// ---- Folder, names and the next set-up ----

void CHOIX_REPERTOIRE_FICHIER_DIFFERER() { CHOIX_REPERTOIRE(); }
void MODIF_NOM_FICHIER_DIFFERER() { MODIF_NOM_FIC_AUTO_NEW(); }

void MOD_NOM_FILE_MATH() {
    // Both callbacks end in MODIF_SUITE_ACQ_TOTAL, so the two windows are rebuilt in either case.
    EDITEUR_TEXTE(NomFileMath, cLongNomMath, VALID_MOD_NOM_FILE_MATH, MODIF_SUITE_ACQ_TOTAL);
}

void VALID_MOD_NOM_FILE_MATH() {
    char nom[cLongNomMath + 1];
    // BufferNom is copied as 16 raw bytes and terminated here, so the copy does not depend on a
    // NUL in the buffer.
    std::memcpy(nom, BufferNom, cLongNomMath);
    nom[cLongNomMath] = 0;
    nom[strnlen(nom, cLongNomMath)] = 0;
    ELIM_BLANC_TOTAL(nom);
    // Clearing all 18 bytes first removes the tail of a longer previous name and leaves the new
    // one terminated. This must precede SAUVE_CONF_MATHFILE, which takes no argument.
    std::memset(NomFileMath, 0, sizeof NomFileMath);
    std::memcpy(NomFileMath, nom, std::strlen(nom));
    SAUVE_CONF_MATHFILE();
    MODIF_SUITE_ACQ_TOTAL();
}

void MODIF_CONFIG_SUIVANTE() {
    // Either test being true leaves before any file manager state is touched.
    if (TEST_ACQUIS_(MOD_DECLENCHEMENT) || AFF_ERREUR_NB_DISQUE()) return;
    // The file list takes its mode from these globals, so they are set before
    // INIT_TABLEAU_DE_FICHIER and AFFICHAGE_RECUP_CONFIG. LeRetourMenu names the record set-up
    // window as the page to come back to.
    ConfBase.TypeDisque = 0;
    TypeDeFichierDemande = 1;
    ModeSauvegardeFichier = 0;
    CreationDirPossible = 0;
    LaPremiereDemande = AFFICHAGE_RECUP_CONFIG;
    SupportFichier = 2;
    INIT_TABLEAU_DE_FICHIER();
    LeRetourMenu = MOD_DECLENCHEMENT;
    AFFICHAGE_RECUP_CONFIG();
}

bool CHEMIN_CNF_SUITE(const char* path, char* dir, size_t dirSize, char* name, size_t nameSize) {
    // Splits a full path into folder and name without extension: "/var/ftp/HD/essais/four.cnf"
    // gives "/essais/" and "four", and a file directly under the base gives the folder "/". The
    // outputs are written only once every check has passed.
    static const char base[] = "/var/ftp/HD/";
    if (path == nullptr || std::strncmp(path, base, sizeof base - 1) != 0) return false;
    // sizeof base counts the NUL (13), so the offset is 11, the base's last "/". rel therefore
    // always starts with a slash and strrchr below cannot return null.
    const char* rel = path + sizeof base - 2;  // from the "/" after the base
    const char* dernier = std::strrchr(rel, '/');
    const char* fichier = dernier + 1;
    // A path ending in "/" names a folder, not a file.
    if (*fichier == 0) return false;
    // No ".." component anywhere in the folder part.
    for (const char* p = rel; p < dernier;) {
        const char* fin = std::strchr(p + 1, '/');
        if (fin == nullptr || fin > dernier) fin = dernier;
        // p is on the slash before the component, so a length of 3 means exactly two characters:
        // "/.." is refused while "/..a" passes.
        if (fin - p == 3 && p[1] == '.' && p[2] == '.') return false;
        p = fin;
    }
    const char* point = std::strrchr(fichier, '.');
    // Only the last extension is dropped: "a.b.cnf" gives "a.b". A name such as ".cnf" gives
    // length 0 and is refused below; longer names are cut at 26 characters.
    const size_t lnom = std::min<size_t>(point != nullptr ? static_cast<size_t>(point - fichier) : std::strlen(fichier), 26);
    const size_t ldir = static_cast<size_t>(dernier - rel) + 1;
    // Equality is refused too, since each output needs one more byte for its NUL.
    if (lnom == 0 || ldir >= dirSize || lnom >= nameSize) return false;
    std::memcpy(dir, rel, ldir);
    dir[ldir] = 0;
    std::memcpy(name, fichier, lnom);
    name[lnom] = 0;
    return true;
}

void DEMANDE_CNF_SUITE() {
    char dir[sizeof Config.DirectoryConfigSuiv], nom[sizeof Config.NomConfigSuiv];
    // The local buffers have the sizes of the Config fields, so an accepted folder and name fit
    // there with their NUL. When the path is refused, the previous next set-up stays as it was.
    if (CHEMIN_CNF_SUITE(NomFichierCourantAvecDrive, dir, sizeof dir, nom, sizeof nom)) {
        std::memset(Config.DirectoryConfigSuiv, 0, sizeof Config.DirectoryConfigSuiv);
        std::memset(Config.NomConfigSuiv, 0, sizeof Config.NomConfigSuiv);
        std::memcpy(Config.DirectoryConfigSuiv, dir, std::strlen(dir));
        std::memcpy(Config.NomConfigSuiv, nom, std::strlen(nom));
        SAUVE_GLOBAL();
    }
    MOD_DECLENCHEMENT();
}

// ---- Summary strip ----

bool VALID_SAUVEGARDE_MEM() {
    // In paper mode (0) the strip needs both a start and a stop kind other than 0; the other modes
    // show it unconditionally.
    return Config.ModeAcqui != 0 || (Config.TrigDepart.Type != 0 && Config.TrigArret.Type != 0);
}

int ICONES_SUITE_ACQ(tPNG** icons, int max) {
    // n keeps counting past max while the writes stop, and the return value is cut to max. At most
    // nine icons can be chosen, so the caller's array of 12 is large enough.
    int n = 0;
    auto ajoute = [&](tPNG* i) {
        if (n < max) icons[n] = i;
        ++n;
    };
    ajoute(&PNG_godroite);
    if (Config.EnvoieEmaiFinRecord == 1) ajoute(&PNG_network_wired);
    if (ConfBase.Sauve_FILE_MATH == 1) ajoute(&XIconeMath);
    if (Config.SauveFichier_csv == 1) ajoute(&XIconefictext);
    if (Config.SauveFichierServeur == 1 && Validite_Backup(0) != 0) ajoute(&XIconecleBackup);
    // TraceAuto can stay at 1 when paper mode hides its check box, so the mode is tested again
    // here.
    if (Config.TraceAuto == 1 && Config.ModeAcqui != 0) ajoute(&XIconePrinterft);
    // The disk exactly when the end of the acquisition saves the memory: not when the real-time
    // save to disk is chosen and the rate is too fast for the medium (the save is then skipped).
    const bool sauve = !(Config.ChoixSauveSurDisque == 1 && VALIDITE_ECHANT_FLOPPY() != 0);
    if (Config.SauveDisquette == 1 && Config.ModeFichier == 0 && sauve) ajoute(&XIconeDisque);
    ajoute(Config.DeclRearme == 0 ? &XIconeStop : &XIconeretour);
    if (Config.DeclRearme != 0 && Config.Valid_TempsTotalAcq == 1) ajoute(&XIconecafe);
    return std::min(n, max);
}

void AFF_SAUVEGARDE_MEM() {
    if (!VALID_SAUVEGARDE_MEM()) return;
    const tRectangle& b = RectSuiteAcq;
    const int h = HauteurCarac;
    const bool ecran = EcranPresent() && b.L > 0;
    if (ecran) FENETRE_AVEC_NOM({b.X, b.Y, b.L, static_cast<short>(3 * h), static_cast<short>(h / 3), cCoulFondCentre,
                                 cCoulCentreTxtLigne},
                                h / 3, POS_MESS(&M_SuiteAcq));
    tPNG* icones[12];
    const int n = ICONES_SUITE_ACQ(icones, 12);
    int x = b.X + h / 2;
    const int y = b.Y + h;
    for (int k = 0; k < n && ecran; ++k) {
        // Loaded before its height and width are read for the scaling.
        CHARGER_ICONE(icones[k]);
        // The minimum of 1 avoids a division by zero for an icon with no height.
        const int hi = std::max<int>(1, icones[k]->H);
        CurseurX = static_cast<short>(x);
        CurseurY = static_cast<short>(y);
        // The height is fixed at 3h/2 and the width follows the icon's proportions: with h = 20, a
        // 48 x 32 icon is drawn 48 * 60 / 64 = 45 wide and 30 high.
        AFF_PNG_ZOOM(icones[k], icones[k]->L * 3 * h / (2 * hi), 3 * h / 2, 1);
        x += icones[k]->L * 3 * h / (2 * hi) + h / 2;
        // The next set-up's path follows the return icon only for choice 2; plain re-arming shows
        // the same icon alone. The path is held to half the strip, and x moves past it for the
        // icon after.
        if (icones[k] == &XIconeretour && Config.DeclRearme == 2) {
            char suivant[300];
            std::snprintf(suivant, sizeof suivant, "%.255s%.26s", Config.DirectoryConfigSuiv, Config.NomConfigSuiv);
            RaccourcirDebut(suivant, b.L / 2);
            Texte(x, y, suivant);
            x += LongMessX(suivant) + h / 2;
        }
    }
    // Added outside the drawing test, so the button that opens the "Next" window is registered
    // even when nothing is drawn.
    AJOUT_BUTTON(b.X + b.L - 6 * h, b.Y + h, 11 * h / 2, 3 * h / 2, POS_MESS(&M_Modif), MODIF_SUITE_ACQ);
}
