// Actions of the configuration page and of the soft keys that share its functions: the
// screen-off delay, the bounds of the date being edited, the clock and time-zone settings, the
// factory reset of the set-up, the calibration and printer actions, and the fault summary of the
// version row. Main thread.
#include <X11/Xlib.h>

#include <cstdint>

#include "acquisition/board_tables.h"
#include "acquisition/mapping.h"
#include "acquisition/vareepr.h"
#include "core/config_store.h"
#include "core/date_heure.h"
#include "core/lumiere.h"
#include "ui/page_garde.h"
#include "core/startup_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/dispatcher.h"
#include "display/graphe_page.h"
#include "platform/calllog.h"
#include "platform/clock.h"
#include "platform/runner.h"
#include "power/services.h"
#include "remote/services.h"
#include "settings/services.h"
#include "ui/boites.h"
#include "ui/config_actions.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/fenetres.h"
#include "ui/garde_acquis.h"
#include "ui/menu_config.h"
#include "ui/menu_fi.h"
#include "app/coherence.h"
#include "ui/menu_setup.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_principale.h"
#include "ui/sound.h"
#include "ui/zones.h"

// ---- Screen-off delay ----

void MODIF_LUMIERE() {
    if (VariableIncDec > 0) {
        // The first step up from "off" only switches the delay on at 1; later steps count up to 15
        // and stop there.
        if (ConfBase.ValidLumiere == 0) {
            ConfBase.ValidLumiere = 1;
            ConfBase.TempsLumiere = 1;
        } else if (ConfBase.TempsLumiere < 15) {
            ++ConfBase.TempsLumiere;
        }
    } else if (VariableIncDec < 0) {
        // Stepping down from 1 reaches 0, which means "off": the flag is cleared and the delay
        // goes back to 1, so that a stored 0 never remains. A further step down from there ends in
        // the same state.
        if (--ConfBase.TempsLumiere <= 0) {
            ConfBase.ValidLumiere = 0;
            ConfBase.TempsLumiere = 1;
        }
    }
    SAUVE_GLOBAL();
    T_MENU_NEW_1();
    ContexteIHM.Auto_Repeat = 1;
}

void MOD_LUMIERE() {
    // The bounds 1 to 15 are applied before INIT_LUMIERE and the saves, so that both work with the
    // corrected delay.
    if (ConfBase.TempsLumiere <= 0) ConfBase.TempsLumiere = 1;
    if (ConfBase.TempsLumiere > 15) ConfBase.TempsLumiere = 15;
    INIT_LUMIERE();
    SAUVE_CONFIG(&ConfBase.ValidLumiere, 1);
    SAUVE_CONFIG(&ConfBase.TempsLumiere, 1);
    SAUVE_GLOBAL();
}

// ---- Date being edited ----

// The fields are read as unsigned bytes: a step below 0 gives 255.
void BORNER_DATE(tDate* d) {
    auto u = [](char c) { return static_cast<unsigned char>(c); };
    if (u(d->Annee) < 15) d->Annee = 15;
    if (u(d->Annee) > 55) d->Annee = 55;
    // The wrap test must come before the upper bound: a step below month 0 reads as 255 and has to
    // become 0, while 12 is a step too far and becomes 11. In the other order 255 would end at 11.
    if (u(d->Mois) > 100) d->Mois = 0;
    if (u(d->Mois) > 11) d->Mois = 11;
    // Days count from 1, unlike months, so 0 also becomes 1; 32 goes back to 31.
    if (u(d->Jour) == 0 || u(d->Jour) > 99) d->Jour = 1;
    if (u(d->Jour) > 30) d->Jour = 31;
}

void BORNER_HEURE(tDate* d) {
    auto u = [](char c) { return static_cast<unsigned char>(c); };
    // Same two-stage test as for the month: 255 becomes 0 and 24 becomes 23; for the minutes, 255
    // becomes 0 and 60 becomes 59.
    if (u(d->Heure) > 50) d->Heure = 0;
    if (u(d->Heure) > 23) d->Heure = 23;
    if (u(d->Minute) > 100) d->Minute = 0;
    if (u(d->Minute) > 59) d->Minute = 59;
}

void MOD_DATE() {
    // Works on the edited copy alone; CHANGE_DATE is called only by VALID_DATE.
    BORNER_DATE(&DateModifier);
    ContexteIHM.Auto_Repeat = 1;
}

void MOD_HEURE() {
    BORNER_HEURE(&DateModifier);
    // Touching the hour or the minute zeroes the finer fields, so the edited time falls on a whole
    // minute.
    DateModifier.Seconde = 0;
    DateModifier.Millisec = 0;
    ContexteIHM.Auto_Repeat = 1;
}

void T_PAGE_MEN_HORL() {
    AFF_ECRAN_TEMPS();
    ContexteIHM.Auto_Repeat = 1;
}

void VALID_DATE() {
    CHANGE_DATE();
    T_PAGE_MEN_HORL();
    AFF_ECRAN_TEMPS();
    TypeSon.store(11, std::memory_order_relaxed);
}

void MOD_FORMATDATE() {
    AFF_ECRAN_TEMPS();
    SAUVE_CONFIG(&Config.FormatDate, 1);
    SAUVE_GLOBAL();
}

void CH_HEURENTP() {
    SAUVE_CONF_SUP();
    CHANGER_TIMEZONE();
}

void MOD_TIMEZONE() { CH_HEURENTP(); }

void MOD_HEURENTP() {
    CH_HEURENTP();
    TabMessage = &Tab_Modif_Ethernet;
    VRAI_AFF_MESSAGE(1);
}

// ---- Factory set-up ----

void FIN_INIT_CONFIG() { T_MENU_NEW(); }

void VALID_INIT_CONFIG_NEW() {
    REINITIALISER_CONFIG();
    T_MENU_NEW();
    TypeSon.store(11, std::memory_order_relaxed);
}

void CHOIX_INIT_CONFIG() {
    // The reset is refused while an acquisition runs. T_MENU_NEW is handed over as the way back to
    // this page.
    if (TEST_ACQUIS(T_MENU_NEW)) return;
    Blocage_Fenetre_Cyclique = 1;
    TabMessage = &Tab_Mes_init_config;
    // Nothing is reset yet: the box's cancel function merely redraws the page, and
    // VALID_INIT_CONFIG_NEW does the reset once the user confirms.
    Fonc_Annule = FIN_INIT_CONFIG;
    Fonc_Return = VALID_INIT_CONFIG_NEW;
    FENETRE_CENTRE(cFenetreAnnul_valide);
}

// ---- Soft-key actions ----

void T_ETALUSINE() {
    // The recovery itself is left to VALID_ETALUSINE, handed over here as the confirmation;
    // T_ETALZERO works the same way.
    AFFICH_VALID(VALID_ETALUSINE, 1);
    TabMessage = &Tab_RecupUsine;
    VRAI_AFF_MESSAGE(1);
}

void T_ETALZERO() {
    AFFICH_VALID(VALID_ETALZERO, 1);
    TabMessage = &Tab_EtatZero;
    VRAI_AFF_MESSAGE(1);
}

// Drawing procedure of a soft-key row: the calibration date of the current line.
void AFFICH_DATE_EEPROM() { AFF_DATE_EEP(); }

void T_INITPRINTER() {
    TabMessage = &Tab_PrinterWait;
    VRAI_AFF_MESSAGE(1);
    // Xlib buffers its requests, so without this the wait message could stay undrawn during the
    // slow steps that follow. XSync needs an open display, hence the test.
    if (DisplayX11 != nullptr) XSync(DisplayX11, False);
    // The printer set-up is imported from the stored XML file, then CUPS is restarted to take it
    // up. The three-second sleep gives the service time to start and holds the main thread
    // meanwhile.
    System("/usr/sbin/printconf-tui --Ximport < /root/vkr7395/zudazi/settings_ORIGINE.xml");
    System("service cups restart");
    SleepMicros(3000000);
}

void AFF_PAGEGARDE() {
    ContexteIHM.Contexte_Touche = cPageGarde;
    PAGEGARDE();
}

void T_GRAPHIQUE_PAR_TOUCHE() {
    GraphiqueComplet = 0;
    T_GRAPHIQUE();
}

void T_COMPLET() {
    VKR_PROBE("T_COMPLET");
    PAGE_PRINCIPALE();
}

// TEST_ACQUIS is not called when the first test already answers yes.
bool TEST_ACQU() { return TEST_CONF_EPA() != 0 || TEST_ACQUIS(); }

char RECUP_ERREUR() {
    // The sizeof limit equals the number of entries only as long as each entry is one byte; a
    // wider type would need a division by the element size.
    for (int i = 0; i < EntreeTotal && i < static_cast<int>(sizeof EtatErreurEntree); ++i)
        if (EtatErreurEntree[i] != 0) return 1;
    // One fault is enough for 1, and the caller does not learn which: an input error, a board that
    // is absent, too old or in error, or a network error.
    if (PresenceXilinx == 0 || VersionXilinx < VersionXilinxOK || ErreurXilinx != 0) return 1;
    return ErrorTCPIP != 0 ? 1 : 0;
}
