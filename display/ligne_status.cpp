// Status line: its rectangle by status kind, the texts of the paper trace, the memory
// acquisition and the slow file (bounded: user file names are cut at the line's end, never
// overrun), and the periodic refresh drawn in the vector zone, copied to the graph zone and
// presented. Main thread; DemandeAffStatusTracer may be set from any thread.
#include "acquisition/triggers.h"
#include "core/temps_base.h"
#include "display/graphe_page.h"
#include "display/jauge_batterie.h"
#include "display/ligne_status.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "acquisition/etat_partage.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "display/memoire_vue.h"
#include "display/scroll.h"
#include "platform/calllog.h"
#include "core/compteurs.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "customer/services.h"
#include "display/memoire_fenetre.h"
#include "display/menu_graphique.h"
#include "display/temps_textes.h"
#include "paper/services.h"
#include "power/services.h"
#include "storage/enreg_direct.h"
#include "storage/fichier_lent.h"
#include "storage/services.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/menu_base.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/texte.h"
#include "ui/zones.h"

tRectangle RectStatus;
char MessageStatus[cNbLigneStatus][cLongLigneStatus];
std::atomic<char> DemandeAffStatusTracer{0};

namespace {

void Ligne(int n, const char* text) {
    if (n < 0 || n >= cNbLigneStatus) return;
    std::snprintf(MessageStatus[n], cLongLigneStatus, "%s", text != nullptr ? text : "");
}

void Ajoute(int n, const char* text) {
    if (n < 0 || n >= cNbLigneStatus || text == nullptr) return;
    const size_t l = std::strlen(MessageStatus[n]);
    if (l + 1 >= static_cast<size_t>(cLongLigneStatus)) return;
    std::snprintf(MessageStatus[n] + l, cLongLigneStatus - l, "%s", text);
}

int32_t Etat() { return __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED); }


// The drawn part of the status line, and the band under it, are presented from the vector zone.
void Presenter() {
    COPY_ZONE_GRAPHIQUE(RectStatus, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
    AFF_ZONE_LCD(RectStatus);
    const tRectangle bande = BANDE_SOUS_STATUS();
    if (bande.H > 0 && bande.L > 0) {
        COPY_ZONE_GRAPHIQUE(bande, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
        AFF_ZONE_LCD(bande);
    }
}

// An icon at (x, y), whole inside the status line: one taller than the room left under y (a
// pixel kept free at the bottom) is drawn scaled down to it, as on a memory page's line, which is
// lower than a key. Returns the width drawn.
int Icone(tPNG* icone, int x, int y) {
    CHARGER_ICONE(icone);
    const int place = RectStatus.Y + RectStatus.H - 1 - y;
    if (icone->L <= 0 || icone->H <= 0 || place <= 0) return 0;
    const int h = std::min<int>(icone->H, place);
    const int l = std::max(icone->L * h / icone->H, 1);
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y);
    AFF_PNG_ZOOM(icone, l, h, h == icone->H ? 0 : 1);
    return l;
}

void PeindreFond() {
    tRectangle r = RectStatus;
    r.L = static_cast<short>(std::max(std::min<int>(r.X + r.L, cDebToucheMenu) - r.X, 0));
    PEINDRE_ZONE_ECRAN(r, cCairo_ZONE_VECTEUR, cCoulFondStatus);
    PEINDRE_BANDE_SOUS_STATUS(cCairo_ZONE_VECTEUR);
}

}  // namespace

tRectangle BANDE_SOUS_STATUS() {
    tRectangle r = {};
    const int bas = RectMenuBase.Y + RectMenuBase.H;
    const int droite = RectMenuBase.L > 0 ? std::min<int>(RectMenuBase.X, cDebToucheMenu) : 0;
    if (TypeStatus != 1 || GraphiqueComplet == 1 || RectStatus.Y != 0 || RectStatus.H <= 0 || FinStatusY >= bas ||
        droite <= RectStatus.X)
        return r;
    r.X = RectStatus.X;
    r.Y = static_cast<short>(FinStatusY);
    r.L = static_cast<short>(droite - RectStatus.X);
    r.H = static_cast<short>(bas - FinStatusY);
    return r;
}

void PEINDRE_BANDE_SOUS_STATUS(int zone) {
    const tRectangle r = BANDE_SOUS_STATUS();
    if (r.H > 0 && r.L > 0) PEINDRE_ZONE_ECRAN(r, zone, cCoulFondStatus);
}

bool PLEIN_ECRAN_CLIENT() { return DiriVudi != 0 && Config.ChoixConfigDIRI != 0 && GraphiqueComplet == 1; }

// ---- Rectangle ----

void INIT_RECTANGLE_STATUS(int kind) {
    if (kind == 1 && Config.ModeAcqui == 0) kind = 3;
    TypeStatus = static_cast<char>(kind);
    INIT_RECTANGLE_MENU_BASE();
    const short droite = RectMenuBase.X > 0 ? RectMenuBase.X : cDebToucheMenu;
    const int hc = HauteurPolice(cPoliceNormale);
    switch (kind) {
        case 0:
            RectStatus.X = static_cast<short>(MaxEcranX / 4 - 4);
            RectStatus.H = HautTouche;
            break;
        case 1:
            RectStatus.X = 0;
            RectStatus.H = static_cast<short>(hc * 6 / 10 + hc);
            break;
        case 2:
        case 3:
        case 4:
        case 5:
            RectStatus.X = 0;
            RectStatus.H = HautTouche;
            break;
        default:
            return;   // the page keeps its rectangle and FinStatusY
    }
    RectStatus.Y = 0;
    RectStatus.L = static_cast<short>(std::max(droite - RectStatus.X, 0));
    RectStatus.Rondeur = 0;
    RectStatus.Couleur = cCoulFondStatus;
    RectStatus.CouleurLigne = cCoulFondStatus;
    FinStatusY = static_cast<short>(RectStatus.Y + RectStatus.H);
}

// ---- Texts ----

void APPEL_TRACE_STATUS() {
    char texte[cLongLigneStatus];
    const int32_t tracer = __atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED);
    if (TypeTracerEnCours.load(std::memory_order_relaxed) == 5 && tracer != cTracer_Arret) {
        std::snprintf(texte, sizeof texte, "%s", POS_MESS(&M_Borne));
    } else {
        const int etat = std::clamp<int>(tracer, 0, 2);
        std::snprintf(texte, sizeof texte, "%s%s", POS_MESS(&M_Trace), POS_MESS_C(&M_Status_Trace, etat));
    }
    Ligne(0, texte);
    Ajoute(0, " ");
    if (ImprimanteExterne == 0 && Config.ModePapier == 0) {
        tVitessePapier v = Config.VitessePrinc;
        if (tracer == cTracer_AttenteDeclenchement && Config.VitessePapier_AvantDecl != cSansVitesse &&
            Config.VitessePapierExt == 0)
            v = Config.VitessePapier_AvantDecl;
        char vitesse[64] = "";
        CALCUL_VITESSE(v, vitesse, 1);
        Ajoute(0, POS_MESS(&M_Vitesse));
        Ajoute(0, vitesse);
    }
    if (MixteEnCours != 0) CALCUL_STATUS_MEM(2);
    CALCUL_STATUS_FICHIER_LENT(1);
}

int POURCENT_STATUS_MEM() {
    const int c = CENTIEMES_STATUS_MEM();
    return c == cPasDePourcent ? cPasDePourcent : c / 100;
}

int CENTIEMES_STATUS_MEM() {
    switch (Etat()) {
        case cAcqTransAvantDecl: {
            const int64_t total = static_cast<int64_t>(std::max(Nb_Voie_Enreg, 1)) * Longueur_Acquisition;
            if (total <= 0) return 0;
            const int64_t rempli = Ptr_Acquisition.load(std::memory_order_relaxed) - Adr_Debut_Acquisition;
            return static_cast<int>(std::clamp<int64_t>(rempli * 10000 / total, 0, 10000));
        }
        case cAcqTransApresDecl: {
            if (Longueur_Acquisition <= 0) return 10000;
            const int64_t reste = NombreApresTrigger.load(std::memory_order_relaxed);
            return static_cast<int>(std::clamp<int64_t>(10000 - (reste * 10000 + Longueur_Acquisition - 1) / Longueur_Acquisition, 0, 10000));
        }
        case cAcqTransAttenteDecl: return VraiDeclench * 100;
        default: return cPasDePourcent;
    }
}

void TEXTE_POURCENT_MEM(char* text, size_t size, int centiemes) {
    // A block lasts hours at slow rates: whole percents would stand still for minutes, so the
    // first ones show their hundredths, then tenths (never rounded up to the next step).
    if (centiemes < 100)
        std::snprintf(text, size, " %d.%02d%%", centiemes / 100, centiemes % 100);
    else if (centiemes < 1000)
        std::snprintf(text, size, " %d.%d%%", centiemes / 100, centiemes % 100 / 10);
    else
        std::snprintf(text, size, " %d%%", centiemes / 100);
}

void CALCUL_STATUS_MEM(int line) {
    if (line < 0 || line >= cNbLigneStatus) return;
    Ligne(line, POS_MESS(&M_Acquisition));
    const int32_t etat = Etat();
    if (etat != cAcquisTransArret) {
        char bloc[32];
        AFF_NUMERO_BLOC(bloc, NbBanqueSortie + 1);
        Ajoute(line, bloc);
    }
    char periode[cLongNomEchant];
    CALCUL_NOM_ECHANT(periode, Config.HorlogeRECExt != 0 ? 0.0f : CalculTempsBaseDeTemps(VraiEchantRec));
    Ajoute(line, periode);
    // On the ordinary pages the status line starts right of the screen's left quarter.
    int l = line;
    if (RectStatus.X != 0 && line + 1 < cNbLigneStatus) Ligne(l = line + 1, "");
    const int indice = etat == cAcqTransTermine ? 0 : std::clamp<int>(etat, 0, 3);
    Ajoute(l, POS_MESS_C(&M_Status_Acquisition, indice));
    const int p = CENTIEMES_STATUS_MEM();
    if (p != cPasDePourcent) {
        char pourcent[24];
        TEXTE_POURCENT_MEM(pourcent, sizeof pourcent, p);
        Ajoute(l, pourcent);
    }
    if (etat == cAcqTransAvantDecl && Config.InhibTrigger != 0) Ajoute(l, POS_MESS(&M_InhibDecl));
    CALCUL_STATUS_FICHIER_LENT(l + 1);
}

void CALCUL_STATUS_FICHIER_LENT(int line) {
    if (line < 0 || line >= cNbLigneStatus || FichierLentOuvert == 0) return;
    char periode[cLongTexteTemps];
    CALCUL_VRAI_TEMPS(periode, CalculTempsBaseDeTemps(Config.EchanFicPlus));
    const char* nom = std::strrchr(NomFichierLentAvecDrive, '/');
    nom = nom != nullptr ? nom + 1 : NomFichierLentAvecDrive;
    char tout[cLongLigneStatus + sizeof periode + 8];
    std::snprintf(tout, sizeof tout, "%.*s (%s) ", cLongLigneStatus, nom, periode);
    std::snprintf(MessageStatus[line], cLongLigneStatus, "%.*s", cLongLigneStatus - 1, tout);
    const int voies = std::max(NB_ONOFF_TOTAL(Config.OnOffFicPlus), 1);
    char longueur[32];
    std::snprintf(longueur, sizeof longueur, "%lld", static_cast<long long>(PositionFichierLent / voies));
    Ajoute(line, longueur);
    // Rows the slow file could not keep (its writer fell behind).
    const int32_t perdues = LignesPerduesFichierLent.load(std::memory_order_relaxed);
    if (perdues > 0) {
        std::snprintf(longueur, sizeof longueur, " (-%d)", static_cast<int>(perdues));
        Ajoute(line, longueur);
    }
}

void CALCUL_STATUS_TRACER() {
    for (int n = 0; n < 4; ++n) MessageStatus[n][0] = '\0';
    if (Config.ModeAcqui == 0)
        APPEL_TRACE_STATUS();
    else
        CALCUL_STATUS_MEM(0);
}

// ---- Drawing ----

int POLICE_STATUS() { return RectStatus.H < 33 ? std::min(18, cPoliceNormale) : cPoliceNormale; }

void ECR_TEXTE_STATUS(int x, int y, const char* text, int right) {
    if (text == nullptr) return;
    const int largeur = (right < 0 ? RectStatus.X + RectStatus.L - 2 : right) - x;
    if (largeur <= 0) return;
    char copie[cLongLigneStatus];
    std::snprintf(copie, sizeof copie, "%s", text);
    FORMAT_LONGUEUR_TEXTE(copie, largeur);
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y);
    ECR_TEXTE(copie);
}

void AFF_LIGNE_AUXIL_MEM(int line, int right) {
    if (line < 0 || line >= cNbLigneStatus) return;
    CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
    CHANGE_POLICE(cPoliceNormale);
    CoulCar = cCoulTexteStatus;
    CoulFond = cCoulFondStatus;
    int x = RectStatus.X + 2;
    if (!(ContexteGraphique.PageGraphique == cPG_TR && TypeStatus == 2)) {
        const int l = Icone(Config.ModeFichier ? &XIconeDisque : &XIconeram, x, RectStatus.Y + 1);
        x += std::max(HautTouche / 2, l + 2);
    }
    // The lines drawn, one under the other; a smaller font when they would not all stand inside
    // the status line (only its rectangle is presented: a line past it lost its lower part).
    const char* lignes[3];
    int n = 0, rangs = 0;
    for (int k = 0; k < 3 && line + k < cNbLigneStatus; ++k) {
        if (k == 1 && TypeStatus == 2) continue;
        lignes[n++] = MessageStatus[line + k];
        if (MessageStatus[line + k][0] != '\0') rangs = n;
    }
    int police = cPoliceNormale;
    while (police > 8 && rangs * HauteurPolice(police) > RectStatus.H) --police;
    CHANGE_POLICE(police);
    for (int k = 0; k < n; ++k) ECR_TEXTE_STATUS(x, RectStatus.Y + k * HauteurCarac, lignes[k], right);
    CHANGE_POLICE(cPoliceNormale);
}

void AFFICH_STATUS_TRACER() {
    CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
    CHANGE_POLICE(cPoliceNormale);
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    CoulCar = cCoulTexteStatus;
    CoulFond = cCoulFondStatus;
    if (Config.Valid_Epa_1000 != 0) {
        Icone(&XIconeEPA, RectStatus.X + 2, RectStatus.Y + 1);
        AFF_STATUS_EPA();
    } else if (Config.ModeAcqui == 0) {
        DemandeAffStatusTracer.fetch_and(static_cast<char>(~1), std::memory_order_relaxed);
        CALCUL_STATUS_TRACER();
        Icone(Config.ModePapier == 1 ? &XIconePrintertexte : &XIconePrinterft, RectStatus.X + 2,
              RectStatus.Y + 1);
        CHANGE_POLICE(POLICE_STATUS());
        const int x = RectStatus.X + HautTouche;
        ECR_TEXTE_STATUS(x, RectStatus.Y, MessageStatus[0]);
        ECR_TEXTE_STATUS(x, RectStatus.Y + HauteurCarac, MessageStatus[1]);
        if (MixteEnCours != 0) AFF_LIGNE_AUXIL_MEM(2);
        CHANGE_POLICE(cPoliceNormale);
    }
    TexteSansFond = sav;
}

void TEXTES_STATUS_GABARIT(char* ligne0, char* ligne1, size_t size) {
    const uint8_t etat = TEST_VOIE_GABARIT();
    std::snprintf(ligne0, size, "%s", POS_MESS(&M_VoieGabarit));
    ligne1[0] = '\0';
    if (etat == 1) {
        const size_t l = std::strlen(ligne0);
        std::snprintf(ligne0 + l, size - l, " %s", POS_MESS(&M_ErreurGonogo));
        std::snprintf(ligne1, size, "%s", POS_MESS(&M_ErreurGonogo2));
        return;
    }
    for (int ch = 0; etat == 0 && ch < NB_VOIE; ++ch) {
        if (!TST_B_ONOFF(Config.OnOffGabarit, ch)) continue;
        char nom[64];
        CALCUL_NOM_VOIE(nom, static_cast<uint8_t>(ch));
        const size_t l = std::strlen(ligne0);
        std::snprintf(ligne0 + l, size - l, " %s", nom);
    }
}

void AFF_STATUS_GABARIT() {
    CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
    CHANGE_POLICE(POLICE_STATUS());
    CoulCar = cCoulTexteStatus;
    CoulFond = cCoulFondStatus;
    // Each picture takes its drawn width and a quarter height after it: the texts right of a
    // key's height per picture did not fit the half line in most languages.
    auto apres = [](tPNG* p, int x) { return x + Icone(p, x, RectStatus.Y + 1) + HauteurCarac / 4; };
    int xt = apres(&XIconegonogo, RectStatus.X + RectStatus.L / 2);
    if (TEST_VOIE_GABARIT() != 0) xt = apres(&XIconepetitattention, xt);
    char ligne0[cLongLigneStatus], ligne1[cLongLigneStatus];
    TEXTES_STATUS_GABARIT(ligne0, ligne1, sizeof ligne0);
    ECR_TEXTE_STATUS(xt, RectStatus.Y, ligne0);
    if (ligne1[0] != '\0') {
        // The red line under the first, raised to end at the status line's bottom when two lines
        // are taller than the line (a memory page's): only the line is presented, and a line
        // past it lost its lower part. Drawn over the background, so that its box does not wipe
        // the first line's descenders.
        const char sav = TexteSansFond;
        TexteSansFond = 1;
        CoulCar = RED;
        const int y1 = std::min(RectStatus.Y + HauteurCarac, RectStatus.Y + RectStatus.H - HauteurCarac);
        ECR_TEXTE_STATUS(xt, std::max<int>(y1, RectStatus.Y), ligne1);
        CoulCar = cCoulTexteStatus;
        TexteSansFond = sav;
    }
    CHANGE_POLICE(cPoliceNormale);
}

void ERREUR_ONOFF_STATUS() {
    CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
    CHANGE_POLICE(cPoliceNormale);
    PeindreFond();
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    CoulCar = cCoulTexteStatus;
    CoulFond = cCoulFondStatus;
    Ligne(0, POS_MESS(&M_Erreur_OnOff0));
    Ligne(1, POS_MESS(&M_Erreur_OnOff1));
    ECR_TEXTE_STATUS(RectStatus.X + HautTouche, RectStatus.Y, MessageStatus[0]);
    ECR_TEXTE_STATUS(RectStatus.X + HautTouche, RectStatus.Y + HauteurCarac, MessageStatus[1]);
    TexteSansFond = sav;
    Presenter();
    CHANGE_CAIRO(cCairo_0);
}

void AFF_NOM_BLOC() {
    CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
    CHANGE_POLICE(cPoliceNormale);
    PeindreFond();
    CoulCar = cCoulTexteStatus;
    CoulFond = cCoulFondStatus;
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    CALCUL_BATTERIE_VER();
    for (int n = 0; n < 2; ++n) MessageStatus[n][0] = '\0';
    const bool fichier = ModeRecuperationFichierREC == 1;
    if (!fichier && Valid_Bloc == 0) {
        Ligne(0, POS_MESS(&M_BlocNonValable));
        ECR_TEXTE_STATUS(RectStatus.X + 2, RectStatus.Y, MessageStatus[0]);
        TexteSansFond = sav;
        Presenter();
        return;
    }
    char titre[cLongLigneStatus] = "";
    if (fichier) {
        // The recording's icon by its medium, its name (at most 26 characters) and its title.
        const char* chemin = NomFichierCourantAvecDrive;
        tPNG* icone = std::strncmp(chemin, "/cle", 4) == 0             ? &XIconecle
                      : std::strncmp(chemin, "/folderServer", 13) == 0 ? &XIconeFTP
                                                                        : &XIconeDisque;
        Icone(icone, RectStatus.X + 2, RectStatus.Y + 1);
        const char* nom = std::strrchr(chemin, '/');
        nom = nom != nullptr ? nom + 1 : chemin;
        std::snprintf(MessageStatus[0], cLongLigneStatus, "%.26s ", nom);
        if (!RECUP_ANNOT_TITRE(titre)) titre[0] = '\0';
    } else {
        Icone(&XIconeram, RectStatus.X + 2, RectStatus.Y + 1);
        char bloc[32];
        AFF_NUMERO_BLOC(bloc, NbBanqueSortie + 1);
        Ligne(0, bloc);
    }
    char periode[cLongNomEchant], date[cLongDateMem];
    CALCUL_NOM_ECHANT(periode, BlocCourant.SauveEchant);
    RECUP_DATE_MEM(date, Config.FormatDate);
    Ajoute(0, periode);
    Ajoute(0, " ");
    Ajoute(0, POS_MESS(&M_DateDuTrigger));
    Ajoute(0, date);
    const int x = RectStatus.X + HautTouche;
    const int y = RectStatus.Y;
    // Samples per channel of what is shown, two character widths after the line.
    // A block whose ring wrapped ends just before its start and holds the whole bank.
    const int64_t voies = std::max<int64_t>(Nb_Voie_Enreg, 1);
    int64_t etendue = FinAcquisition - DepartAcquisition;
    if (BlocCourant.Tour_Complet == 1) etendue = Adr_Fin_Acquisition - Adr_Debut_Acquisition;
    const int64_t longueur = fichier ? static_cast<int64_t>(Longueur_Acquisition) : etendue / voies;
    char texteLongueur[64];
    std::snprintf(texteLongueur, sizeof texteLongueur, "%lld%s", static_cast<long long>(longueur),
                  POS_MESS(&M_Nb_Mots));
    const bool reference = ConfBase.DemandeReference != 0 && ContexteGraphique.ModeVisuLCD != cVisuXY;
    char ref[48];
    std::snprintf(ref, sizeof ref, "%s%03d", POS_MESS(&M_ref), VraiBlocRef + 1);
    // A length that does not fit after the line's texts (a long file name, a long date) goes to
    // a second line: it ran under the base bar's keys, cut.
    const int limite = RectStatus.X + RectStatus.L - 4 - (reference ? LongMessX(ref) + LongBlanc : 0);
    const bool longueurDessous =
        x + LongMessX(MessageStatus[0]) + 2 * LongCarMax + LongMessX(texteLongueur) > limite;
    // With a second line both lines take a font at least 2 smaller, small enough for the two of
    // them to stand inside the status line (a memory page's line is 1.6 lines high): a title drawn
    // past the line's bottom was cut off where the line is presented and the chart begins.
    if (titre[0] != '\0' || longueurDessous) {
        int police = cPoliceNormale - 2;
        while (police > 8 && 2 * HauteurPolice(police) > RectStatus.H) --police;
        CHANGE_POLICE(police);
    }

    // The reference shown, right-aligned at the line's end and vertically centred; the line
    // stops before it.
    int fin = -1;
    if (reference) {
        const int droite = RectStatus.X + RectStatus.L - 4;
        const int xr = std::max<int>(droite - LongMessX(ref), RectStatus.X);
        ECR_TEXTE_STATUS(xr, RectStatus.Y + (RectStatus.H - HauteurCarac) / 2, ref);
        fin = std::max(xr - LongBlanc, 0);
    }
    ECR_TEXTE_STATUS(x, y, MessageStatus[0], fin);
    if (!longueurDessous) {
        ECR_TEXTE_STATUS(x + LongMessX(MessageStatus[0]) + 2 * LongCarMax, y, texteLongueur, fin);
        Ajoute(0, "  ");
        Ajoute(0, texteLongueur);
    }
    if (titre[0] != '\0' || longueurDessous) {
        Ligne(1, titre);
        if (longueurDessous) {
            if (titre[0] != '\0') Ajoute(1, "  ");
            Ajoute(1, texteLongueur);
        }
        ECR_TEXTE_STATUS(x, y + HauteurCarac, MessageStatus[1], fin);
        CHANGE_POLICE(cPoliceNormale);
    }
    TexteSansFond = sav;
    Presenter();
}

void AFF_STATUS() {
    CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
    PeindreFond();
    AFFICH_STATUS_TRACER();
    CALCUL_BATTERIE_VER();
    Presenter();
    CHANGE_CAIRO(cCairo_0);
}

void DEMANDE_AFFICH_STATUS() {
    if (PLEIN_ECRAN_CLIENT()) return;
    if (ContexteIHM.Contexte_Touche == cPageGarde || ContexteIHM.Contexte_Touche == cTch_GraphiqueTotal)
        return;
    DemandeAffStatusTracer.fetch_or(1, std::memory_order_relaxed);
}

void AFF_CYC_STATUS() {
    VKR_PROBE("AFF_CYC_STATUS");
    CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
    if (ContexteIHM.TypeIHM == cIHMGraphique && ContexteGraphique.PageGraphique == cPG_Sortie) {
        AFF_NOM_BLOC();
    } else if (PLEIN_ECRAN_CLIENT()) {
        STATUS_DIRI();
    } else {
        const tContexte_Touche t = ContexteIHM.Contexte_Touche;
        const tTypeIHM k = ContexteIHM.TypeIHM;
        const bool rien = t == cPageGarde || t == cTch_GraphiqueTotal || k == cIHMOnOff ||
                          k == cIHMEntGlobal ||
                          (k == cIHMGraphique && ContexteGraphique.TypeGraphe == cGrapheMem &&
                           Etat() == cAcquisTransArret);
        if (!rien) {
            PeindreFond();
            AFFICH_STATUS_TRACER();
            const char demande = DemandeAffStatusTracer.load(std::memory_order_relaxed);
            // The file status is drawn on the presented line (below), not under it.
            bool fichier = false;
            if ((demande & 1) != 0 || SauvegardeFloppyEnCours.load(std::memory_order_relaxed) != 0) {
                DemandeAffStatusTracer.fetch_and(static_cast<char>(~1), std::memory_order_relaxed);
                fichier = true;
            } else if (AttenteDisqueErreur.load(std::memory_order_relaxed) != 0) {
                fichier = true;
            }
            if ((demande & 2) != 0) {
                DemandeAffStatusTracer.fetch_and(static_cast<char>(~2), std::memory_order_relaxed);
                REAFFICH_ACQ_MEM();
            } else if (k == cIHMGraphique && ContexteGraphique.PageGraphique == cPG_Acqu &&
                       EtatMenuAcquisition != Etat() && GraphiqueComplet == 0) {
                // The acquisition moved on (pre-trigger full, end): its keys follow.
                MENU_GRAPHIQUE_GLOBAL();
            }
            // The memory line names the acquisition's state in every memory mode; in file mode the
            // file's own status covers it while a recording is written.
            // The network analysis writes its acquisition state in its own status (drawn above):
            // the memory line was written over it.
            if (Config.ModeAcqui == 1 && Config.Valid_Epa_1000 == 0 &&
                (Config.ModeFichier == 0 || SauvegardeFloppyEnCours.load(std::memory_order_relaxed) == 0)) {
                CALCUL_STATUS_MEM(0);
                // The go/no-go status takes the line's right half: the memory line stops before it.
                const bool gabarit = Config.ValidGabarit == 1;
                CHANGE_POLICE(cPoliceNormale);
                AFF_LIGNE_AUXIL_MEM(0, gabarit ? RectStatus.X + RectStatus.L / 2 - LongBlanc : -1);
                if (gabarit) AFF_STATUS_GABARIT();
            }
            // The gauge goes with the line it ends: drawn before the line is presented, since the
            // next pass paints the line's background over whatever was left unpresented.
            CHANGE_POLICE(cPoliceNormale);
            CALCUL_BATTERIE_VER();
            Presenter();
            if (fichier) {
                AFFICH_STATUS_FICHIER();
                CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
            }
        }
    }
    CHANGE_POLICE(cPoliceNormale);
    CHANGE_CAIRO(cCairo_0);
}
