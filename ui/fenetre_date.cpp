// Date and time window of the configuration page: the clock set by hand with +/- fields, the
// time source (none, NTP, PTP, IRIG or GPS card) with its settings and state, and the order of
// the date texts. The window is rebuilt whole after every change. The card windows (IRIG code,
// UTC offset, cable length, information lists) live here too. Main thread.
#include <algorithm>
#include <fcntl.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ui/souris.h"
#include "core/carte_temps.h"
#include "core/config_store.h"
#include "core/date_heure.h"
#include "core/option_vars.h"
#include "core/fils.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/graphe_page.h"
#include "platform/clock.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "remote/services.h"
#include "remote/var_itf.h"
#include "settings/declencheur.h"
#include "settings/services.h"
#include "ui/boites.h"
#include "ui/clavier.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetre_date.h"

#include "platform/calllog.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/libelle.h"
#include "ui/liste_radio.h"
#include "ui/menu_config.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/pave_num.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

char ChangementDate = 0;
char ParamDateModif = 0;
char Choix_HorlogeDate = 0;
tRectangle RectFenetreDate = {};

namespace {

constexpr int cLargeurDate = 650;
constexpr int cHauteurDate = 500;
constexpr uint32_t cNoir = 0x000000;
constexpr const char* cFichierPing = "/var/ftp/HD/pingNTP.txt";

short PositionX = 0, PositionY = 0;        // the window's place (from the first opening)
short PositionPingX = 0, PositionPingY = 0;
int64_t DernierRefreshLed = 0;

bool Ecran() { return ImageCairo[cCairo_ZONE_GRAPHIQUE] != nullptr; }

void Texte(int x, int y, const char* texte) {
    if (Ecran()) LIBELLE(x, y, texte, cNoir);
}

void Icone(tPNG* icone, int x, int y) {
    if (!Ecran()) return;
    INIT_PNG(icone);
    AFFICH_ICONE(FOND_FENETRE_BANDEAU(), icone, x, y);
}

// Synchronised or not-synchronised icon by the first line of a card status query.
void IconeEtat(const char* commande, const char* mot, int x, int y) {
    Icone(RECUP_GREP_System(commande, mot) ? &XValidOn : &XValidOff, x, y);
}


// Source radio of the window for the settings (the card sources need their card).
char SourceAffichee() {
    switch (ConfEnSup.Heurentp) {
        case 1: return ConfBase.NTP_OU_PTP == 1 ? 2 : 1;
        case 2:
            if (CarteSupMbg == 1) return 3;
            ConfEnSup.Heurentp = 0;
            return 0;
        case 3:
            if (CarteSupMbg == 2) return 4;
            ConfEnSup.Heurentp = 0;
            return 0;
        default: return 0;
    }
}

void LigneTempsReel(int x, int y, int droite, const tMessage* label, const char* valeur, void (*action)()) {
    const int H = HauteurCarac;
    Texte(x, y + H / 4, POS_MESS(label));
    const int l = 4 * H;
    AJOUT_CHOIX_INTEGER_INCDEC(droite - l - 3 * H, y, l, 3 * H / 2, valeur, action);
}

void FenetreNtpPtp(int x, int y, int droite) {
    const int H = HauteurCarac;
    char texte[32];
    std::snprintf(texte, sizeof texte, "%d", TimeZoneTR);
    LigneTempsReel(x, y, droite, &M_TIMEZONE, texte, MODIF_TIMEZONE);
    y += 2 * H;
    AJOUT_CHECKBOX(x, y, &DayLight, 1, nullptr, POS_MESS(&M_Daylihgt), MODIF_DAYLIGHT);
    y += 2 * H;
    if (ConfBase.NTP_OU_PTP == 1) {
        AJOUT_BUTTON(x, y, 5 * H, 3 * H / 2, ptpconf == 1 ? "conf" : "log", FENETRE_INFO_PTP);
        return;
    }
    Texte(x, y + H / 4, POS_MESS(&M_Serveur_NTP));
    char serveur[sizeof ConfEnSup.NomServeurNTP];
    std::memcpy(serveur, ConfEnSup.NomServeurNTP, sizeof serveur);
    serveur[sizeof serveur - 1] = '\0';
    const int xs = x + LongMessX(POS_MESS(&M_Serveur_NTP)) + H;
    AJOUT_BUTTON(xs, y, std::max(8 * H, LongMessX(serveur) + 2 * H), 3 * H / 2, serveur, MODIF_SERVEUR_NTP);
    if (LOGNTP == 1) AJOUT_BUTTON(x, y + 2 * H, 5 * H, 3 * H / 2, "PING", PING_SERVER_NTP);
}

void FenetreIrig(int x, int y, int droite) {
    const int H = HauteurCarac;
    const int xv = x + 14 * H;
    Texte(x, y + H / 4, POS_MESS(&M_IrigCode));
    const int code = ConfEnSup.Formatirig >= 0 && ConfEnSup.Formatirig < cNombreCodeIrig ? ConfEnSup.Formatirig : 0;
    AJOUT_BUTTON(xv, y, 10 * H, 3 * H / 2, Codeirig[code], CHOOSE_IRIG_CODE);
    y += 2 * H;
    Texte(x, y + H / 4, POS_MESS(&M_SignalIrig));
    IconeEtat("/usr/local/bin/mbgstatus | grep Input", "Input signal available", xv, y);
    y += 2 * H;
    char offset[16];
    std::snprintf(offset, sizeof offset, "%d", ConfEnSup.OffsetIrig);
    LigneTempsReel(x, y, droite, &M_OffsetIrig, offset, MODIF_UTC_IRIG);
    y += 2 * H;
    Texte(x, y + H / 4, POS_MESS(&M_SignalSync));
    IconeEtat("/usr/local/bin/mbgstatus | grep Clock", "Clock is synchronized", xv, y);
    const int erreur = (ValideTopSynchro.load(std::memory_order_relaxed) == 0 ? 1 : 0) +
                       (RECUP_GREP_System("ps -eH |grep  ntp", "ntp") ? 0 : 2);
    if (erreur != 0) {
        char texte[16];
        std::snprintf(texte, sizeof texte, "error #%d", erreur);
        Texte(xv + 3 * H, y + H / 4, texte);
    }
    y += 2 * H;
    AJOUT_CHECKBOX(x, y, &ConfBase.Type_PTP_MAITRE, 1, nullptr, POS_MESS(&M_PTPserver), CHANGE_PTP_SERVER);
    y += 2 * H;
    Texte(x, y + H / 4, POS_MESS(&M_CartesInformations));
    AJOUT_BUTTON(xv, y, 5 * H, 3 * H / 2, POS_MESS(&M_Affiche), FENETRE_INFO_IRIG);
}

void FenetreGps(int x, int y) {
    const int H = HauteurCarac;
    const int xv = x + 14 * H;
    Texte(x, y + H / 4, POS_MESS(&M_SignalSync));
    IconeEtat("/usr/local/bin/mbgstatus | grep Time", "Time is synchronized", xv, y);
    y += 2 * H;
    Texte(x, y + H / 4, POS_MESS(&M_CompensationGPS));
    char texte[16];
    std::snprintf(texte, sizeof texte, "%d m", ConfEnSup.LongueurCable);
    AJOUT_BUTTON(xv, y, 5 * H, 3 * H / 2, texte, LONGUEUR_CABLE_GPS);
    y += 2 * H;
    Texte(x, y + H / 4, POS_MESS(&M_CartesInformations));
    AJOUT_BUTTON(xv, y, 5 * H, 3 * H / 2, POS_MESS(&M_Affiche), FENETRE_INFO_IRIG);
    if (ParamDateModif == 0 && OnVaVerifierPtp.load(std::memory_order_relaxed) == 1 && PtpLancer == 0) {
        y += 2 * H;
        Icone(&XIconepetitattention, x, y);
        Texte(x + 2 * H, y + H / 4, "Error PTP");
    }
}

// A window listing lines (from a command's output), a line wider than the window split in
// two halves; "Retour" reopens the date window.
void FenetreListe(const char* titre, const std::vector<std::string>& lignes, bool coupe) {
    const int H = HauteurCarac;
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    Blocage_Fenetre_Cyclique = 1;
    FenetreGlobal = RectFenetreDate;
    const tRectangle& f = FenetreGlobal;
    AJOUT_BUTTON(f.X + f.L - 20 - 5 * H, f.Y + f.H - 20 - 3 * H / 2, 5 * H, 3 * H / 2, POS_MESS(&M_Retour), RE_APPEL_DATE);
    LignesInfo.clear();
    for (const std::string& l : lignes) {
        if (coupe && LongMessX(l.c_str()) > f.L - 2 * H) {
            LignesInfo.push_back(l.substr(0, l.size() / 2));
            LignesInfo.push_back(l.substr(l.size() / 2));
        } else {
            LignesInfo.push_back(l);
        }
    }
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    if (!Ecran()) return;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    FENETRE_AVEC_BANDEAU(FenetreGlobal, 1, COULEUR_HAUT_FENETRE_AVEC_BANDEAU(), FOND_FENETRE_BANDEAU());
    Texte(f.X + H, f.Y + H / 4, titre);
    int y = f.Y + 2 * H;
    for (const std::string& l : LignesInfo) {
        if (y > f.Y + f.H - 3 * H) break;
        Texte(f.X + H, y, l.c_str());
        y += H;
    }
    CoulFond = FOND_FENETRE_BANDEAU();
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    ValiditeFenetreGlobal = 1;
    AFFICHER_FENETRE_BANDEAU();
    CHANGE_CAIRO(cCairo_0);
}

std::vector<std::string> Sortie(const char* commande) {
    std::vector<std::string> lignes;
    FILE* f = Popen(commande, "r");
    if (f == nullptr) return lignes;
    char ligne[512];
    while (std::fgets(ligne, sizeof ligne, f) != nullptr) {
        SUPPR_SAUT(ligne, static_cast<int>(sizeof ligne));
        lignes.emplace_back(ligne);
    }
    Pclose(f);
    return lignes;
}

void FinIrigCode() { FINI_CHOOSE_IRIG(); }

}  // namespace

std::vector<std::string> LignesInfo;

// ---- Window ----

void PREMIER_APPEL_DATE() {
    Blocage_Fenetre_Cyclique = 1;
    DateModifier = DateCourante;
    PositionX = PositionSourisX;
    PositionY = PositionSourisY;
    APPEL_DATE();
}

void RE_APPEL_DATE() { APPEL_DATE(); }

void RE_APPEL_DATE_PING() {
    PositionX = PositionPingX;
    PositionY = PositionPingY;
    APPEL_DATE();
}

void APPEL_DATE() {
    const int H = HauteurCarac;
    ContexteIHM.TypeIHM = cIHM_MENU_DATE;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    Blocage_Fenetre_Cyclique = 1;
    Modif_Date = MODIF_DATE;
    int x = PositionX;
    int y = PositionY;
    if (x + cLargeurDate > MaxEcranX) x = MaxEcranX - cLargeurDate;
    if (y + cHauteurDate > MaxEcranY) y = MaxEcranY - cHauteurDate;
    x = std::max(x, 0);
    y = std::max(y, 0);
    PositionX = static_cast<short>(x);
    PositionY = static_cast<short>(y);
    RectFenetreDate = tRectangle{static_cast<short>(x), static_cast<short>(y), cLargeurDate, cHauteurDate,
                                 static_cast<short>(H / 3), COULEUR_FOND_FENETRE_RADIO(), COULEUR_TEXTE_FENETRE_RADIO()};
    FenetreGlobal = RectFenetreDate;
    const tRectangle& f = FenetreGlobal;
    if (Ecran()) {
        CHANGE_CAIRO(cCairo_ZONE_FORME);
        CHANGE_POLICE(cPoliceNormale);
        FENETRE_AVEC_BANDEAU(FenetreGlobal, 1, COULEUR_HAUT_FENETRE_AVEC_BANDEAU(), FOND_FENETRE_BANDEAU());
        Texte(f.X + H, f.Y + H / 4, POS_MESS(&M_ModDate));
    }
    AJOUT_BUTTON(f.X + f.L - 20 - 5 * H, f.Y + f.H - 20 - 3 * H / 2, 5 * H, 3 * H / 2, POS_MESS(&M_Retour),
                 FIN_FORM_DATE);

    // Source row.
    Choix_HorlogeDate = SourceAffichee();
    const tMessage* noms[] = {&M_NoSync, nullptr, nullptr, &M_SyncIrig, &M_SyncGPS};
    const char* textes[] = {POS_MESS(noms[0]), "NTP", "PTP", POS_MESS(noms[3]), POS_MESS(noms[4])};
    int xr = f.X + H;
    const int yr = f.Y + 3 * H;
    for (int k = 0; k < 5; ++k) {
        if (k == 3 && CarteSupMbg != 1) continue;
        if (k == 4 && CarteSupMbg != 2) continue;
        AJOUT_RADIOBOX(xr, yr, &Choix_HorlogeDate, static_cast<char>(k), nullptr, textes[k], MODIF_NTP);
        xr += LongMessX(textes[k]) + 2 * H + Largueurcheckbox;
    }

    // Settings of the source.
    const int ys = f.Y + 6 * H;
    const int droite = f.X + f.L - H;
    int bas = ys;
    switch (ConfEnSup.Heurentp) {
        case 0: {
            const int l = (f.L - 3 * H) / 2;
            tRectangle r{static_cast<short>(f.X + H), static_cast<short>(ys), static_cast<short>(l),
                         static_cast<short>(15 * H / 2), static_cast<short>(H / 3), FOND_FENETRE_BANDEAU(),
                         COULEUR_TEXTE_FENETRE_RADIO()};
            FENETRE_HEURE(&r);
            r.X = static_cast<short>(f.X + 2 * H + l);
            FENETRE_DATE(&r);
            bas = ys + 15 * H / 2;
            break;
        }
        case 1:
            FenetreNtpPtp(f.X + H, ys, droite);
            bas = ys + 8 * H;
            break;
        case 2:
            FenetreIrig(f.X + H, ys, droite);
            bas = ys + 12 * H;
            break;
        case 3:
            FenetreGps(f.X + H, ys);
            bas = ys + 8 * H;
            break;
        default: break;
    }
    if (ParamDateModif == 1) {
        Icone(&XIconepetitattention, f.X + H, bas + H / 2);
        Texte(f.X + 3 * H, bas + H, POS_MESS(&M_Reboot));
    }
    FENETRE_FORMAT();

    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    if (!Ecran()) return;
    CoulFond = FOND_FENETRE_BANDEAU();
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    ValiditeFenetreGlobal = 1;
    AFFICHER_FENETRE_BANDEAU();
    CHANGE_CAIRO(cCairo_0);
}

void FENETRE_HEURE(tRectangle* r) {
    VKR_PROBE("FENETRE_HEURE");   // noted for the checks of its callers
    const int H = HauteurCarac;
    if (Ecran()) AFF_RECTANGLE(*r, r->Rondeur);
    const tMessage* labels[] = {&M_Heure, &M_Minute, &M_Seconde};
    const char valeurs[] = {DateModifier.Heure, DateModifier.Minute, DateModifier.Seconde};
    void (*actions[])() = {MODIF_HEURE, MODIF_MINUTE, MODIF_SECONDE};
    for (int k = 0; k < 3; ++k) {
        char texte[8];
        std::snprintf(texte, sizeof texte, "%d ", valeurs[k]);
        LigneTempsReel(r->X + H, r->Y + H / 2 + 2 * k * H, r->X + r->L, labels[k], texte, actions[k]);
    }
}

void FENETRE_DATE(tRectangle* r) {
    VKR_PROBE("FENETRE_DATE");   // noted for the checks of its callers
    const int H = HauteurCarac;
    if (Ecran()) AFF_RECTANGLE(*r, r->Rondeur);
    char jour[8], annee[8];
    std::snprintf(jour, sizeof jour, "%d ", DateModifier.Jour);
    std::snprintf(annee, sizeof annee, "%d ", 2000 + DateModifier.Annee);
    const int mois = DateModifier.Mois >= 0 && DateModifier.Mois <= 11 ? DateModifier.Mois : 0;
    LigneTempsReel(r->X + H, r->Y + H / 2, r->X + r->L, &M_Jour, jour, MODIF_JOUR);
    const int lm = RECHERCHE_LONG(&M_MoisComplet, 12, 1) + H;
    Texte(r->X + H, r->Y + H / 2 + 2 * H + H / 4, POS_MESS(&M_Mois));
    AJOUT_CHOIX_INTEGER_INCDEC(r->X + r->L - lm - 3 * H, r->Y + H / 2 + 2 * H, lm, 3 * H / 2,
                               POS_MESS_C(&M_MoisComplet, mois), MODIF_MOIS);
    LigneTempsReel(r->X + H, r->Y + H / 2 + 4 * H, r->X + r->L, &M_Annee, annee, MODIF_ANNEE);
}

void FENETRE_FORMAT() {
    const int H = HauteurCarac;
    const tRectangle& f = RectFenetreDate;
    tRectangle r{static_cast<short>(f.X + H), static_cast<short>(f.Y + f.H - 7 * H), static_cast<short>(f.L / 2),
                 static_cast<short>(6 * H), static_cast<short>(H / 3), FOND_FENETRE_BANDEAU(),
                 COULEUR_TEXTE_FENETRE_RADIO()};
    if (Ecran()) FENETRE_AVEC_NOM(r, r.Rondeur, POS_MESS(&M_Format));
    for (int k = 0; k < 3; ++k)
        AJOUT_RADIOBOX(r.X + H, r.Y + H + k * 3 * H / 2, &Config.FormatDate, static_cast<char>(k), nullptr,
                       POS_MESS_C(&M_FormatDate, k), MODIF_FORMAT_LANGUE);
}

// ---- Date and time fields ----

namespace {
void Champ(char* champ) {
    SleepMicros(200000);
    *champ = static_cast<char>(*champ + VariableIncDec);
    MODIF_DATE_HEURE();
}
}  // namespace

void MODIF_HEURE() { Champ(&DateModifier.Heure); }
void MODIF_MINUTE() { Champ(&DateModifier.Minute); }
void MODIF_SECONDE() { Champ(&DateModifier.Seconde); }
void MODIF_JOUR() { Champ(&DateModifier.Jour); }
void MODIF_MOIS() { Champ(&DateModifier.Mois); }
void MODIF_ANNEE() { Champ(&DateModifier.Annee); }

void MODIF_DATE_HEURE() {
    auto u = [](char c) { return static_cast<unsigned char>(c); };
    tDate& d = DateModifier;
    BORNER_DATE(&d);
    if (u(d.Heure) > 50) d.Heure = 0;
    if (u(d.Heure) > 23) d.Heure = 23;
    for (char* c : {&d.Minute, &d.Seconde}) {
        if (u(*c) > 100) *c = 0;
        if (u(*c) > 59) *c = 59;
    }
    ChangementDate = 1;
    if (Modif_Date != nullptr) Modif_Date();
}

void MODIF_DATE() { RE_APPEL_DATE(); }

// ---- Source and its settings ----

void MODIF_NTP() {
    const int k = ControleAppuyer != nullptr ? ControleAppuyer->ValeurMax : 0;
    switch (k) {
        case 0:
            ConfEnSup.Heurentp = 0;
            DayLight = 0;
            MOD_TIMEZONE();
            break;
        case 1:
            ConfEnSup.Heurentp = 1;
            ConfBase.NTP_OU_PTP = 0;
            break;
        case 2:
            ConfEnSup.Heurentp = 1;
            ConfBase.NTP_OU_PTP = 1;
            break;
        case 3: ConfEnSup.Heurentp = 2; break;
        case 4: ConfEnSup.Heurentp = 3; break;
        default: break;
    }
    MODIF_CONF_NTP();
    SAUVE_GLOBAL();
    CH_HEURENTP();
    ParamDateModif = 1;
    RE_APPEL_DATE();
}

void MODIF_TIMEZONE() {
    TimeZoneTR = static_cast<signed char>(std::clamp(TimeZoneTR + VariableIncDec, -12, 12));
    MOD_TIMEZONE();
    ParamDateModif = 1;
    RE_APPEL_DATE();
}

void MODIF_DAYLIGHT() {
    DayLight = DayLight == 0 ? 1 : 0;
    MOD_TIMEZONE();
    RE_APPEL_DATE();
}

void CHANGE_PTP_SERVER() {
    ConfBase.Type_PTP_MAITRE = ConfBase.Type_PTP_MAITRE == 0 ? 1 : 0;
    SAUVE_GLOBAL();
    ParamDateModif = 1;
    RE_APPEL_DATE();
}

void MODIF_SERVEUR_NTP() {
    ParamDateModif = 1;
    MODIF_CONF_NTP();
    CurseurNom = 0;
    EDITEUR_TEXTE(ConfEnSup.NomServeurNTP, static_cast<int>(sizeof ConfEnSup.NomServeurNTP) - 1, VALIDER_SERVEUR_NTP,
                  FIN_SERVEUR_FTP);
}

void VALIDER_SERVEUR_NTP() {
    const int n = static_cast<int>(sizeof ConfEnSup.NomServeurNTP) - 1;
    char texte[sizeof ConfEnSup.NomServeurNTP] = {};
    std::memcpy(texte, BufferNom, static_cast<size_t>(n));
    // The field is blank-padded: trailing blanks are no part of the name.
    int fin = static_cast<int>(strnlen(texte, static_cast<size_t>(n)));
    while (fin > 0 && texte[fin - 1] == ' ') --fin;
    texte[fin] = '\0';
    std::memcpy(ConfEnSup.NomServeurNTP, texte, sizeof texte);
    FIN_SERVEUR_FTP();
}

void FIN_SERVEUR_FTP() {
    EFFACER_CLAVIER();
    RE_APPEL_DATE();
    SAUVE_CONF_SUP();
}

void PING_SERVER_NTP() {
    PositionPingX = PositionX;
    PositionPingY = PositionY;
    sys_unlink(cFichierPing);
    char serveur[sizeof ConfEnSup.NomServeurNTP];
    std::memcpy(serveur, ConfEnSup.NomServeurNTP, sizeof serveur);
    serveur[sizeof serveur - 1] = '\0';
    const std::string commande = "ping -c1 " + CITER_SHELL(serveur);
    std::string sortie;
    FILE* f = Popen(commande.c_str(), "r");
    if (f != nullptr) {
        char bloc[256];
        size_t n;
        while ((n = std::fread(bloc, 1, sizeof bloc, f)) > 0) sortie.append(bloc, n);
        Pclose(f);
    }
    const int fd = sys_open(cFichierPing, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        const ssize_t w = sys_write(fd, sortie.data(), sortie.size());
        (void)w;
        sys_close(fd);
    }
    const std::string lu = sortie.substr(0, 1000);
    const bool ok = !lu.empty() && lu.find("errors") == std::string::npos;
    Fonc_Annule = nullptr;
    Fonc_Return = RE_APPEL_DATE_PING;
    FENETRE_MESSAGE_RETOUR(cFenetreRetour, ok ? "NO Error" : "Error");
}

void MODIF_FORMAT_LANGUE() {
    if (ControleAppuyer != nullptr) Config.FormatDate = static_cast<char>(ControleAppuyer->ValeurMax);
    MOD_FORMATDATE();
    RE_APPEL_DATE();
}

void FIN_FORM_DATE() {
    if (ChangementDate == 1) CHANGE_DATE();
    Blocage_Fenetre_Cyclique = 0;
    T_MENU_NEW();
}

// ---- Card settings ----

void CHOOSE_IRIG_CODE() {
    INIT_CONTROLE_RADIO();
    Strncpy(Mess_Radio, POS_MESS(&M_Annulation), cLongItemRadio);
    for (int k = 0; k < cNombreCodeIrig; ++k) Strncpy(Mess_Radio + (k + 1) * cLongItemRadio, Codeirig[k], cLongItemRadio);
    NombreRadio = cNombreCodeIrig + 1;
    PositionRadio = ConfEnSup.Formatirig + 1;
    ProcFINIHM = FinIrigCode;
    AJOUTER_CONTROLE_RADIO();
}

void FINI_CHOOSE_IRIG() {
    if (PositionRadio > 0 && PositionRadio <= cNombreCodeIrig) {
        char commande[64];
        std::snprintf(commande, sizeof commande, "/usr/local/sbin/mbgirigcfg -r %d", PositionRadio - 1);
        if (System(commande) != -1) ConfEnSup.Formatirig = static_cast<char>(PositionRadio - 1);
    }
    SAUVE_CONF_SUP();
    RE_APPEL_DATE();
}

void MODIF_UTC_IRIG() {
    if (CarteSupMbg != 1) return;
    const int offset = std::clamp(ConfEnSup.OffsetIrig + VariableIncDec, -12, 12);
    char commande[64];
    std::snprintf(commande, sizeof commande, "/usr/local/sbin/mbgirigcfg -o %d", offset);
    if (System(commande) == -1) return;
    ConfEnSup.OffsetIrig = static_cast<int8_t>(offset);
    SAUVE_CONF_SUP();
    RE_APPEL_DATE();
}

void LONGUEUR_CABLE_GPS() {
    Blocage_Fenetre_Cyclique = 1;
    MaxDigit = 2;
    Fonc_Annule = ANNULE_LONGUEUR_GPS;
    DEFINI_CLAVIER_NUMERIQUE(1, 0);
    tTABControle* cible = Ptr_TAB_CONTROLE;
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    AJOUT_BUTTON(Numkey.X + 3 * cPasToucheKeypad, Numkey.Y + 3 * HauteurCarac + cPasToucheKeypad,
                 cPasToucheKeypad + cCoteToucheKeypad, cCoteToucheKeypad, "m", RETOUR_LONGUEUR_CABLE);
    if (Ecran()) AFF_CONTROLE(CONTROLE_COURANT());
    Ptr_TAB_CONTROLE = cible;
}

void RETOUR_LONGUEUR_CABLE() {
    int valeur = 0;
    for (const char* p = M_Resul_Num; *p != '\0'; ++p)
        if (*p >= '0' && *p <= '9') valeur = valeur * 10 + (*p - '0');
    ConfEnSup.LongueurCable = static_cast<int16_t>(std::min(valeur, 99));
    char commande[64];
    std::snprintf(commande, sizeof commande, "/usr/local/sbin/mbgctrl ANT_CABLE_LEN=%d", ConfEnSup.LongueurCable);
    System(commande);
    SAUVE_CONF_SUP();
    RE_APPEL_DATE();
}

void ANNULE_LONGUEUR_GPS() {
    RECUP_ECRAN_AIDE();
    RE_APPEL_DATE();
}

void FENETRE_INFO_IRIG() { FenetreListe(POS_MESS(&M_CartesInformations), Sortie("/usr/local/bin/mbgstatus"), true); }

void FENETRE_INFO_PTP() {
    if (ptpconf == 1) {
        System("kwrite --geometry 1280x800+0+0 /etc/ptp2client.conf");
        return;
    }
    FenetreListe("/var/ftp/HD/.PTPD2/ptpd2.status.log", Sortie("less /var/ftp/HD/.PTPD2/ptpd2.status.log"), false);
}

void REFRESH_LED_IRIG() {
    VKR_PROBE("REFRESH_LED_IRIG");   // noted for the checks of the page refreshes
    if (ConfEnSup.Heurentp != 2 && ConfEnSup.Heurentp != 3) return;
    if (TabMessage != nullptr || NombreDeColonneRadio != 0) return;
    const int64_t maintenant = WallMicros();
    if (maintenant - DernierRefreshLed < 10000000 && maintenant >= DernierRefreshLed) return;
    DernierRefreshLed = maintenant;
    RE_APPEL_DATE();
}

void AFF_ATTENTE_DELAI(tTrig_7381_1* trig) {
    if (trig == nullptr) return;
    const short x = CurseurX;
    ECR_TEXTE(POS_MESS(&M_TriggerAttente));
    CurseurX = x;
    CurseurY = static_cast<short>(CurseurY + HauteurCarac);
    ECR_TEXTE(POS_MESS(trig->Attente != 0 ? &M_AttenteDate : &M_AttenteDelai));
    CurseurX = x;
    CurseurY = static_cast<short>(CurseurY + HauteurCarac);
    AFF_CENTRE_DATE(trig->Attente, &trig->Date);
}
