// Start page, drawn on the composed image (zone 1) and put on the window. Main thread.
#include "acquisition/mapping.h"
#include "acquisition/vareepr.h"
#include "ui/page_garde.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "acquisition/board_tables.h"
#include "acquisition/inputs.h"
#include "core/date_heure.h"
#include "core/options.h"
#include "core/startup_vars.h"
#include "core/trace_demarrage.h"
#include "core/varconf.h"
#include "customer/diri.h"
#include "customer/services.h"
#include "display/graphe_page.h"
#include "remote/reseau.h"
#include "settings/coef_affichage.h"
#include "platform/clock.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/texte.h"
#include "ui/zones.h"

namespace {

char NomLogo[24] = "logo";
tPNG IconeLogo = {nullptr, 0, 0, NomLogo};

// Paints a rectangle of RGB at alpha a (0..255) over the current zone.
void Voile(int x, int y, int l, int h, int r, int g, int b, int a) {
    cairo_t* cr = CR();
    cairo_set_source_rgba(cr, r / 255.0, g / 255.0, b / 255.0, a / 255.0);
    cairo_rectangle(cr, x, y, l, h);
    cairo_fill(cr);
}

void LigneSuivante(int x) {
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(CurseurY + HauteurCarac);
}

}  // namespace

tRectangle RECT_PANNEAU_PAGE_GARDE() {
    tRectangle r = {};
    r.X = static_cast<short>(MaxEcranX / 4);
    r.Y = static_cast<short>(MaxEcranY * 2 / 3 - 2 * HauteurCarac);
    r.L = static_cast<short>(MaxEcranX / 2);
    r.H = static_cast<short>(MaxEcranY / 3);
    return r;
}

void AFFICHE_ECRAN_COMPLET() {
    XPUT(0, 0, 0, 0, MaxEcranX, MaxEcranY);
    Presentateur.Flush();
}

void CHARGE_ICONE_CENTRE(tPNG* icon, uint32_t colour) {
    CHARGER_ICONE(icon);
    if (icon == nullptr || icon->L == 0) return;
    tRectangle tout = {0, 0, MaxEcranX, MaxEcranY, 0, colour, colour};
    PEINDRE_ZONE_ECRAN(tout, Cairo_Courant, colour);
    AFFICH_ICONE(colour, icon, (MaxEcranX - icon->L) / 2, (MaxEcranY - icon->H) / 2);
}

void FOND_PAGE_GARDE() {
    FinPageGarde = 20;
    INIT_DATE();
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    if (DateCourante.Mois == 0 && DateCourante.Jour <= 9 && DateCourante.Annee >= 13) {
        AFF_PNG_ECRAN(&XIconeBonneAnnee);
    } else {
        AFF_PNG_ECRAN(&XIconeFondEcran);
        const char* nom = POS_MESS(&M_NomAppareil);
        snprintf(NomLogo, sizeof NomLogo, "logo%.12s", nom ? nom : "");
        for (char* c = NomLogo + 4; *c; ++c)
            if (*c == ' ' || *c == '/') *c = '\0';
        EFFACER_ICONE(&IconeLogo);
        CHARGER_ICONE(&IconeLogo);
        if (IconeLogo.L > 0)
            AFFICH_ICONE(0, &IconeLogo, (MaxEcranX - IconeLogo.L) / 2,
                         MaxEcranY / 3 - 32 - IconeLogo.H / 2);
    }
    const tRectangle p = RECT_PANNEAU_PAGE_GARDE();
    Voile(p.X, p.Y, p.L, p.H, 240, 240, 240, 150);
}

tLignesReseauPageGarde LIGNES_RESEAU_PAGE_GARDE() {
    tLignesReseauPageGarde l = {};
    if (UsbEthernet == 0) {
        snprintf(l.Reseau, sizeof l.Reseau, "%s", POS_MESS(&M_Attente_Eth0));
        l.Rouge = true;
    } else if (ErrorTCPIP != 0) {
        snprintf(l.Reseau, sizeof l.Reseau, "Erreurs :%s Error TCPIP =%d", POS_MESS(&M_Reseau), ErrorTCPIP);
    } else {
        char adresse[24];
        CALCUL_MESS_ADRTCPIP(adresse, OnEstEnDHCP == 1 ? Adr_DHCP : Adr_TCPIP, 0);
        snprintf(l.Reseau, sizeof l.Reseau, "%s%s", OnEstEnDHCP == 1 ? POS_MESS(&M_DHCP) : "", adresse);
    }
    if (DiriVudi != 0 && Config.ChoixConfigDIRI != 0)
        snprintf(l.Telecommande, sizeof l.Telecommande, "%s %s", POS_MESS(&M_PresenceTelecommande),
                 POS_MESS_C(&M_OuiNon, PresenceTelecomDiri.load() == 1 ? 0 : 1));
    return l;
}

void AFF_RESULTAT_PAGEGARDE() {
    const tRectangle p = RECT_PANNEAU_PAGE_GARDE();
    const bool menu = ContexteIHM.TypeIHM == cIHMMenu;
    // On the menu page the texts sit in the menu column, from three quarters of the height.
    const int x = menu ? cDebToucheMenu + 4 : p.X + 30;
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(menu ? MaxEcranY * 3 / 4 : MaxEcranY * 2 / 3 + HauteurCarac);
    CoulCar = BLACK;
    TexteSansFond = 1;
    char texte[160];
    if (menu) {
        tLignesReseauPageGarde l = LIGNES_RESEAU_PAGE_GARDE();
        CoulCar = l.Rouge ? RED : BLACK;
        ECR_TEXTE(l.Reseau);
        CoulCar = BLACK;
        LigneSuivante(x);
        if (l.Telecommande[0] != '\0') {
            ECR_TEXTE(l.Telecommande);
            LigneSuivante(x);
        }
    }
    char version[128] = "";
    CALCUL_VERSION(version);
    snprintf(texte, sizeof texte, "%s: %s", POS_MESS(&M_Version), version);
    ECR_TEXTE(texte);
    LigneSuivante(x);
    snprintf(texte, sizeof texte, "%s %02d", POS_MESS(&M_NombreDeVoie), Entree_Maximum);
    ECR_TEXTE(texte);
    TexteSansFond = 0;
}

namespace {

// Characters of an input-error line within the left half of the screen, as AFF_ERREUR_ENTREE
// wraps them there.
size_t CaracteresErreurEntree() {
    const int largeur = LongMessX("0") > 0 ? LongMessX("0") : 8;
    return static_cast<size_t>(MaxEcranX / 2 / largeur);
}

}  // namespace

void ECR_ERREUR() {
    bool erreur = false;
    for (int passe = 0; passe < 2; ++passe) {
        if (passe == 1) {
            if (!erreur) break;
            int lignes = 0;
            lignes += ConfApp.NumSerieAppareil == 65535;
            lignes += ErrorTCPIP != 0;
            lignes += ErreurXilinx != 0;
            lignes += ErreurManqueFichier != 0;
            for (int b = 0; b < 6; ++b)
                if (ErreurEeprom[b]) {
                    ++lignes;
                    break;
                }
            // The input errors' lines as the first pass wrapped them.
            const std::string entrees = LISTE_ERREUR_ENTREE(CaracteresErreurEntree());
            if (!entrees.empty()) lignes += 1 + static_cast<int>(std::count(entrees.begin(), entrees.end(), '\n'));
            tRectangle bande = {0, 0, static_cast<short>(MaxEcranX / 2),
                                static_cast<short>(lignes * HauteurCarac), 0, RED, RED};
            PEINDRE_ZONE_ECRAN(bande, Cairo_Courant, RED);
            CoulCar = BLUE;
        } else {
            CoulCar = BLACK;
        }
        TexteSansFond = 1;
        CurseurX = 0;
        CurseurY = 0;
        auto ligne = [&](const char* a, const char* b) {
            erreur = true;
            ECR_TEXTE("Erreurs :");
            ECR_TEXTE(a);
            if (b) ECR_TEXTE(b);
            LigneSuivante(0);
        };
        if (ConfApp.NumSerieAppareil == 65535) ligne("Number serie", nullptr);
        if (ErrorTCPIP != 0) ligne(" TCPIP", nullptr);
        if (ErreurXilinx != 0) {
            char chiffre[4];
            snprintf(chiffre, sizeof chiffre, "%d", ErreurXilinx % 10);
            ligne(" Xil: ", chiffre);
        }
        if (ErreurManqueFichier != 0) ligne("File not found !!", nullptr);
        char cartes[32] = "";
        for (int b = 0; b < 6; ++b)
            if (ErreurEeprom[b]) {
                char n[16];
                snprintf(n, sizeof n, " %d", b + 1);
                strncat(cartes, n, sizeof cartes - strlen(cartes) - 1);
            }
        if (cartes[0]) ligne("eeprom :", cartes);
        // The inputs in error, as the calibration page lists them (wrapped within the band).
        const std::string entrees = LISTE_ERREUR_ENTREE(CaracteresErreurEntree());
        for (size_t debut = 0; !entrees.empty() && debut <= entrees.size();) {
            size_t fin = entrees.find('\n', debut);
            if (fin == std::string::npos) fin = entrees.size();
            ECR_TEXTE(entrees.substr(debut, fin - debut).c_str());
            LigneSuivante(0);
            erreur = true;
            debut = fin + 1;
        }
        TexteSansFond = 0;
    }
    CoulCar = BLACK;
}

void PAGEGARDE() {
    FOND_PAGE_GARDE();
    ContexteIHM.Contexte_Touche = cPageGarde;
    CHANGE_POLICE(cPoliceNormale);
    AFF_RESULTAT_PAGEGARDE();
    ECR_ERREUR();
    const char* bas = "VKR7395";
    CoulCar = BLACK;
    TexteSansFond = 1;
    CurseurX = static_cast<short>((MaxEcranX - LongMessX(bas)) / 2);
    CurseurY = static_cast<short>(MaxEcranY - HauteurCarac);
    ECR_TEXTE(bas);
    TexteSansFond = 0;
    if (AppelVersionTotal != 0) {
        FinPageGarde = 200;
        --AppelVersionTotal;
    }
    AFFICHE_ECRAN_COMPLET();
}

int64_t FinPageGardeMono = -1;

void TST_FIN_PAGE_GARDE() {
    if (FinPageGarde != 0 && ContexteIHM.Contexte_Touche == cPageGarde) {
        if (FinPageGardeMono < 0 && FinPageGarde == 20) TRACE_DEMARRAGE("countdown");
        if (--FinPageGarde == 0) {
            if (FinPageGardeMono < 0) FinPageGardeMono = MonoMicros();
            TRACE_DEMARRAGE("graphpage");
            T_GRAPHIQUE();
            TRACE_DEMARRAGE("graphdrawn");
        }
    } else if (ContexteIHM.Contexte_Touche != cPageGarde) {
        FinPageGarde = 0;
    }
}
