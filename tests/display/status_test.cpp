// Status line: its rectangle by kind, the memory acquisition line with its state and fill, the
// paper trace line in two languages, the output page without a block, long names cut at the
// line's end, and redraw requests honoured at the next periodic refresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/etat_partage.h"
#include "display/memoire_fenetre.h"
#include "storage/annot_rec.h"
#include "storage/annotations.h"
#include "graphe_fixture.h"
#include "storage/enreg_direct.h"
#include "storage/fichiers.h"
#include "storage/noms.h"
#include "power/services.h"
#include "storage/services.h"
#include "ui/menu_base.h"
#include "customer/services.h"
#include "ui/messages.h"
#include "ui/message_text.h"
#include "ui/texte.h"

namespace {

class Status : public GrapheTest {
 protected:
    void Langue(int l) {
        ConfBase.Langue = static_cast<char>(l);
        INIT_GLOBAL_UTF_8();
    }
    static std::string Ligne(int n) { return MessageStatus[n]; }
};

TEST_F(Status, TheRectangleFollowsTheStatusKind) {
    const short sav = HautPolice[cPoliceNormale];
    HautPolice[cPoliceNormale] = 20;
    struct Cas {
        int kind;
        char modeAcqui;
        int typeAttendu;
        int x, h;
    };
    const int w4 = MaxEcranX / 4 - 4;
    for (const Cas& c : {Cas{0, 0, 0, w4, HautTouche}, Cas{1, 1, 1, 0, 32}, Cas{1, 0, 3, 0, HautTouche},
                         Cas{2, 0, 2, 0, HautTouche}, Cas{5, 1, 5, 0, HautTouche}}) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " memory " << int(c.modeAcqui));
        Config.ModeAcqui = c.modeAcqui;
        INIT_RECTANGLE_STATUS(c.kind);
        EXPECT_EQ(TypeStatus, c.typeAttendu);
        EXPECT_EQ(RectStatus.X, c.x);
        EXPECT_EQ(RectStatus.Y, 0);
        EXPECT_EQ(RectStatus.H, c.h);
        EXPECT_EQ(RectStatus.X + RectStatus.L, RectMenuBase.X);
        EXPECT_EQ(FinStatusY, c.h);
        EXPECT_EQ(RectStatus.Couleur, cCoulFondStatus);
    }
    // Kinds 6 and above keep the page's rectangle and where pages begin.
    RectStatus = {3, 4, 5, 6, 0, 0, 0};
    FinStatusY = 77;
    INIT_RECTANGLE_STATUS(7);
    EXPECT_EQ(RectStatus.X, 3);
    EXPECT_EQ(RectStatus.H, 6);
    EXPECT_EQ(FinStatusY, 77);
    HautPolice[cPoliceNormale] = sav;
    Config.ModeAcqui = 0;
}

TEST_F(Status, TheMemoryLineShowsTheStateAndItsFill) {
    Config.ModeAcqui = 1;
    RectStatus.X = 0;
    Nb_Voie_Enreg = 3;
    Longueur_Acquisition = 10000;
    Adr_Debut_Acquisition = 5000;
    struct Cas {
        tAcquisTrans etat;
        int64_t ecrit, reste;
        char inhib;
        const char* attendu;
    };
    VraiDeclench = 40;
    const Cas cas[] = {
        {cAcqTransAvantDecl, 3000, 0, 0, "Remplissage 10%"},
        {cAcqTransAvantDecl, 3000, 0, 1, "Remplissage 10% (Décle.Inhib)"},
        {cAcqTransApresDecl, 0, 2500, 1, "Après Déclenchement 75%"},
        {cAcqTransAttenteDecl, 0, 0, 0, "Attente Déclenchement 40%"},
        {cAcqTransTermine, 0, 0, 0, "Arrêt"},
        {cAcquisTransArret, 0, 0, 0, "Arrêt"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.attendu);
        ConfBase.AcquisTrans = c.etat;
        Ptr_Acquisition.store(Adr_Debut_Acquisition + c.ecrit);
        NombreApresTrigger.store(c.reste);
        Config.InhibTrigger = c.inhib;
        CALCUL_STATUS_MEM(0);
        char attendu[128];
        CONVERT_ISO(attendu, c.attendu);
        const std::string l = Ligne(0);
        ASSERT_EQ(l.rfind("Acquisition:", 0), 0u) << l;
        EXPECT_EQ(l.substr(l.size() - std::strlen(attendu)), attendu) << l;
    }
    // A block of hours: the fill moves by hundredths, then tenths of a percent, never rounded up.
    Nb_Voie_Enreg = 1;
    Longueur_Acquisition = 128000000;
    const Cas lents[] = {
        {cAcqTransAvantDecl, 35000, 0, 1, "Remplissage 0.02% (Décle.Inhib)"},
        {cAcqTransAvantDecl, 1279999, 0, 0, "Remplissage 0.99%"},
        {cAcqTransAvantDecl, 3000000, 0, 0, "Remplissage 2.3%"},
        {cAcqTransAvantDecl, 25600000, 0, 0, "Remplissage 20%"},
        {cAcqTransApresDecl, 0, 128000000 - 200000, 0, "Après Déclenchement 0.15%"},
        {cAcqTransApresDecl, 0, 0, 0, "Après Déclenchement 100%"},
    };
    for (const Cas& c : lents) {
        SCOPED_TRACE(c.attendu);
        ConfBase.AcquisTrans = c.etat;
        Ptr_Acquisition.store(Adr_Debut_Acquisition + c.ecrit);
        NombreApresTrigger.store(c.reste);
        Config.InhibTrigger = c.inhib;
        CALCUL_STATUS_MEM(0);
        char attendu[128];
        CONVERT_ISO(attendu, c.attendu);
        const std::string l = Ligne(0);
        EXPECT_EQ(l.substr(l.size() - std::strlen(attendu)), attendu) << l;
    }
    Nb_Voie_Enreg = 3;
    Longueur_Acquisition = 10000;
    // On an ordinary page the state goes on the next line.
    RectStatus.X = 316;
    ConfBase.AcquisTrans = cAcqTransAvantDecl;
    CALCUL_STATUS_MEM(0);
    EXPECT_EQ(Ligne(0).find("Remplissage"), std::string::npos);
    EXPECT_EQ(Ligne(1).rfind("Remplissage", 0), 0u);
    ConfBase.AcquisTrans = cAcquisTransArret;
    Config.ModeAcqui = 0;
}

TEST_F(Status, ThePaperLineInFrenchAndEnglish) {
    Config.ModeAcqui = 0;
    Config.ModePapier = 0;
    ImprimanteExterne = 0;
    ConfBase.EtatTracer = cTracer_EnCours;
    struct Cas {
        int langue;
        const char* debut;
        const char* vitesse;
    };
    for (const Cas& c : {Cas{0, "Tracé:En cours ", "Vitesse : "}, Cas{1, "Plot:On ", "Speed : "}}) {
        Langue(c.langue);
        CALCUL_STATUS_TRACER();
        char debut[64], vitesse[64];
        CONVERT_ISO(debut, c.debut);
        CONVERT_ISO(vitesse, c.vitesse);
        EXPECT_EQ(Ligne(0).rfind(debut, 0), 0u) << Ligne(0);
        EXPECT_NE(Ligne(0).find(vitesse), std::string::npos) << Ligne(0);
    }
    ConfBase.EtatTracer = cTracer_AttenteDeclenchement;
    Langue(0);
    CALCUL_STATUS_TRACER();
    char attente[64];
    CONVERT_ISO(attente, "Tracé:Attente Déclench. ");
    EXPECT_EQ(Ligne(0).rfind(attente, 0), 0u) << Ligne(0);
    // With the paper mode the speed is not shown.
    Config.ModePapier = 1;
    CALCUL_STATUS_TRACER();
    EXPECT_EQ(Ligne(0).find("Vitesse"), std::string::npos);
    Config.ModePapier = 0;
    ConfBase.EtatTracer = cTracer_Arret;
}

TEST_F(Status, TheOutputPageWithoutABlockSaysSo) {
    ContexteIHM.TypeIHM = cIHMGraphique;
    ContexteGraphique.PageGraphique = cPG_Sortie;
    Valid_Bloc = 0;
    INIT_RECTANGLE_STATUS(2);
    AFF_CYC_STATUS();
    char attendu[64];
    CONVERT_ISO(attendu, "Pas d'acquisition");
    EXPECT_STREQ(MessageStatus[0], attendu);
}

// The output page names what it shows: a bank with its samples per channel, or a recording by
// its name (at most 26 characters) with its title on the next line; the reference shown.
TEST_F(Status, TheOutputPageNamesTheBankOrTheRecording) {
    ContexteIHM.TypeIHM = cIHMGraphique;
    ContexteIHM.Contexte_Touche = cTch_Graphique;
    ContexteGraphique.PageGraphique = cPG_Sortie;
    INIT_RECTANGLE_STATUS(2);
    char decl[32], echant[32];
    CONVERT_ISO(decl, "Décl :");
    CONVERT_ISO(echant, " échant/voie");
    const int savVoies = Nb_Voie_Enreg;
    const int64_t savDepart = DepartAcquisition, savFin = FinAcquisition, savLongueur = Longueur_Acquisition;

    Valid_Bloc = 1;
    Nb_Voie_Enreg = 3;
    DepartAcquisition = 0;
    FinAcquisition = 30000;
    AFF_CYC_STATUS();
    std::string l = Ligne(0);
    EXPECT_NE(l.find(decl), std::string::npos) << l;
    EXPECT_NE(l.find(std::string("  10000") + echant), std::string::npos) << l;

    // A block whose ring wrapped ends one row before its start: it holds the whole bank.
    const int64_t savDebut = Adr_Debut_Acquisition, savFinBanque = Adr_Fin_Acquisition;
    const char savTour = BlocCourant.Tour_Complet;
    Adr_Debut_Acquisition = 3000;
    Adr_Fin_Acquisition = 3000 + 3 * 7000;
    BlocCourant.Tour_Complet = 1;
    DepartAcquisition = 9000;
    FinAcquisition = 9000 - 3;
    AFF_CYC_STATUS();
    l = Ligne(0);
    EXPECT_NE(l.find(std::string("  7000") + echant), std::string::npos) << l;
    Adr_Debut_Acquisition = savDebut;
    Adr_Fin_Acquisition = savFinBanque;
    BlocCourant.Tour_Complet = savTour;

    // A recording read back: its name cut to 26 characters, its length, its title.
    ModeRecuperationFichierREC = 1;
    std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "/cle/%s.REC",
                  std::string(40, 'R').c_str());
    Longueur_Acquisition = 5000;
    tTabAnnotMem titre = {};
    titre.TypeAnnot = cAnnotTitre;
    std::snprintf(titre.Message, sizeof titre.Message, "Essai moteur");
    tTabAnnotMem* const savTable = TabAnnotMem;
    const int32_t savCompte = CptAnnotMem;
    TabAnnotMem = &titre;
    CptAnnotMem = 1;
    ConfBase.DemandeReference = 1;
    AFF_CYC_STATUS();
    l = Ligne(0);
    EXPECT_EQ(l.rfind(std::string(26, 'R') + " ", 0), 0u) << l;
    // The length does not fit after the long name, the date and the reference: it follows the
    // title on the second line.
    EXPECT_EQ(l.find(echant), std::string::npos) << l;
    EXPECT_EQ(Ligne(1), std::string("Essai moteur  5000") + echant);
    TabAnnotMem = savTable;
    CptAnnotMem = savCompte;
    ConfBase.DemandeReference = 0;
    ModeRecuperationFichierREC = 0;
    NomFichierCourantAvecDrive[0] = '\0';
    Valid_Bloc = 0;
    Nb_Voie_Enreg = savVoies;
    DepartAcquisition = savDepart;
    FinAcquisition = savFin;
    Longueur_Acquisition = savLongueur;
}

// On a memory page the status line is 1.6 lines high and only its rectangle is presented: a
// second line stands whole inside it (the rows under the line, painted green first, keep their
// colour; the second line's ink is in the line's lower part): a recording's title on the output
// page, the slow file's line under the memory line during an acquisition.
TEST_F(Status, ASecondLineStandsInsideAMemoryPagesStatusLine) {
    Config.ModeAcqui = 1;
    Config.ModeFichier = 0;
    ContexteIHM.TypeIHM = cIHMGraphique;
    ContexteIHM.Contexte_Touche = cTch_Graphique;
    tTabAnnotMem titre = {};
    titre.TypeAnnot = cAnnotTitre;
    std::snprintf(titre.Message, sizeof titre.Message, "MMMMMMMMMMMMMMMMMMMM");
    tTabAnnotMem* const savTable = TabAnnotMem;
    const int32_t savCompte = CptAnnotMem;
    struct Cas {
        const char* nom;
        void (*dessiner)();
        int x0;
    } const cas[] = {
        {"title of a recording", [] {
             ContexteGraphique.PageGraphique = cPG_Sortie;
             ModeRecuperationFichierREC = 1;
             AFF_CYC_STATUS();
         }, HautTouche},
        {"slow file under the memory line", [] {
             ContexteGraphique.PageGraphique = cPG_Acqu;
             ConfBase.AcquisTrans = cAcqTransApresDecl;
             FichierLentOuvert = 1;
             CALCUL_STATUS_MEM(0);
             AFF_LIGNE_AUXIL_MEM(0);
         }, 2 + HautTouche / 2},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        INIT_RECTANGLE_STATUS(1);
        ASSERT_LT(RectStatus.H, 2 * HauteurPolice(cPoliceNormale));
        std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "/var/ftp/HD/ESSAI.REC");
        std::snprintf(NomFichierLentAvecDrive, sizeof NomFichierLentAvecDrive, "/var/ftp/HD/MMMMMMMMMMMM");
        TabAnnotMem = &titre;
        CptAnnotMem = 1;
        const uint32_t vert = 0x00FF00;
        const int bas = RectStatus.Y + RectStatus.H;
        PEINDRE_ZONE_ECRAN(RectStatus, cCairo_ZONE_VECTEUR, cCoulFondStatus);
        const tRectangle dessous = {RectStatus.X, static_cast<short>(bas), RectStatus.L, 24, 0, 0, 0};
        PEINDRE_ZONE_ECRAN(dessous, cCairo_ZONE_VECTEUR, vert);
        c.dessiner();
        EXPECT_EQ(Ligne(1).rfind("MMMMMMMMMMMM", 0), 0u) << Ligne(1);
        const int x0 = RectStatus.X + c.x0;
        int sous = 0, dans = 0;
        // Under the line: the page's green, or the band the line's background is painted in down
        // to the base bar's bottom; any other pixel is ink of a line drawn past it.
        for (int x = x0; x < x0 + 150; ++x) {
            for (int y = bas; y < bas + 24; ++y) {
                const uint32_t p = Pixel(cCairo_ZONE_VECTEUR, x, y);
                sous += p != vert && p != (cCoulFondStatus & 0xFFFFFF);
            }
            for (int y = bas - 8; y < bas; ++y)
                dans += Pixel(cCairo_ZONE_VECTEUR, x, y) != (cCoulFondStatus & 0xFFFFFF);
        }
        EXPECT_EQ(sous, 0) << "pixels of the second line under the status line";
        EXPECT_GT(dans, 100) << "the second line's ink in the line's lower part";
        TabAnnotMem = savTable;
        CptAnnotMem = savCompte;
        ModeRecuperationFichierREC = 0;
        FichierLentOuvert = 0;
        ConfBase.AcquisTrans = cAcquisTransArret;
    }
    NomFichierCourantAvecDrive[0] = '\0';
    NomFichierLentAvecDrive[0] = '\0';
    Config.ModeAcqui = 0;
}

// The pictures of a memory page's status line (lower than a key, and than the pictures) are
// drawn whole inside it: the memory line's block picture, the go/no-go picture with its
// warning, the output page's block picture. Their ink uses most of the line's height and ends
// above its last row (a picture cut by the line reaches it), and the green rows under the line
// stay green.
TEST_F(Status, TheStatusPicturesStandWholeInAMemoryPagesLine) {
    Config.ModeAcqui = 1;
    ContexteIHM.TypeIHM = cIHMGraphique;
    ContexteIHM.Contexte_Touche = cTch_Graphique;
    std::memset(&Config.OnOffGabarit, 0, sizeof Config.OnOffGabarit);
    std::memset(&Config.OnOffPap, 0, sizeof Config.OnOffPap);
    AJOUT_ONOFF(&Config.OnOffGabarit, 13);   // not recorded: the warning joins the go/no-go picture
    struct Cas {
        const char* nom;
        void (*dessiner)();
        int x0, l;   // the pictures' columns, from the line's start or (x0 < 0) from its middle
    } const cas[] = {
        {"block picture of the memory line", [] {
             Config.ModeFichier = 0;
             CALCUL_STATUS_MEM(0);
             AFF_LIGNE_AUXIL_MEM(0);
         }, 2, HautTouche / 2},
        {"disk picture of the memory line", [] {
             Config.ModeFichier = 1;
             CALCUL_STATUS_MEM(0);
             AFF_LIGNE_AUXIL_MEM(0);
             Config.ModeFichier = 0;
         }, 2, HautTouche / 2},
        {"go/no-go and warning pictures", [] { AFF_STATUS_GABARIT(); }, -1, HautTouche},
        {"block picture of the output page", [] {
             ContexteGraphique.PageGraphique = cPG_Sortie;
             Valid_Bloc = 1;
             AFF_CYC_STATUS();
             Valid_Bloc = 0;
             ContexteGraphique.PageGraphique = 0;
         }, 2, HautTouche - 4},
    };
    const uint32_t vert = 0x00FF00;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        INIT_RECTANGLE_STATUS(1);
        ASSERT_LT(RectStatus.H, HautTouche);
        const int bas = RectStatus.Y + RectStatus.H;
        PEINDRE_ZONE_ECRAN(RectStatus, cCairo_ZONE_VECTEUR, cCoulFondStatus);
        const tRectangle dessous = {RectStatus.X, static_cast<short>(bas), RectStatus.L, 24, 0, 0, 0};
        PEINDRE_ZONE_ECRAN(dessous, cCairo_ZONE_VECTEUR, vert);
        const uint32_t fond = Pixel(cCairo_ZONE_VECTEUR, RectStatus.X + 1, RectStatus.Y + 1);
        c.dessiner();
        const int x0 = c.x0 < 0 ? RectStatus.X + RectStatus.L / 2 : RectStatus.X + c.x0;
        int haut = bas, bas_encre = -1, sous = 0;
        for (int x = x0; x < x0 + c.l; ++x) {
            for (int y = RectStatus.Y; y < bas; ++y)
                if (Pixel(cCairo_ZONE_VECTEUR, x, y) != fond) {
                    haut = std::min(haut, y);
                    bas_encre = std::max(bas_encre, y);
                }
            // The page's green or the band under the line in the line's background, not ink.
            for (int y = bas; y < bas + 24; ++y) {
                const uint32_t p = Pixel(cCairo_ZONE_VECTEUR, x, y);
                sous += p != vert && p != fond;
            }
        }
        ASSERT_GE(bas_encre, 0) << "no picture";
        EXPECT_LT(bas_encre, bas - 1) << "the picture reaches the line's last row: cut";
        EXPECT_GE(bas_encre - haut + 1, RectStatus.H * 2 / 3) << "the picture is not line-high";
        EXPECT_EQ(sous, 0) << "pixels under the status line";
    }
    Config.ModeAcqui = 0;
}

// With the go/no-go status in the right half of a memory page's line, the memory line on its
// left stops before it: the right half is drawn the same under a short memory line and under one
// long enough to reach past the middle (the trigger inhibition's words added).
TEST_F(Status, TheMemoryLineStopsBeforeTheGoNoGoStatus) {
    Config.ModeAcqui = 1;
    Config.ModeFichier = 0;
    Config.ValidGabarit = 1;
    ContexteIHM.TypeIHM = cIHMMenu;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    std::memset(&Config.OnOffGabarit, 0, sizeof Config.OnOffGabarit);
    std::memset(&Config.OnOffPap, 0, sizeof Config.OnOffPap);
    AJOUT_ONOFF(&Config.OnOffGabarit, 13);
    Langue(1);
    ConfBase.AcquisTrans = cAcqTransAvantDecl;
    INIT_RECTANGLE_STATUS(1);
    const int debut = RectStatus.X + RectStatus.L / 2, fin = RectStatus.X + RectStatus.L;
    auto moitie = [&](char inhib) {
        Config.InhibTrigger = inhib;
        CALCUL_STATUS_MEM(0);
        CHANGE_POLICE(cPoliceNormale);
        const int bout = RectStatus.X + HautTouche / 2 + LongMessX(MessageStatus[0]);
        AFF_CYC_STATUS();
        std::vector<uint32_t> p;
        for (int y = RectStatus.Y; y < RectStatus.Y + RectStatus.H; ++y)
            for (int x = debut; x < fin; ++x) p.push_back(Pixel(cCairo_ZONE_VECTEUR, x, y));
        return std::make_pair(bout, p);
    };
    const auto court = moitie(0), long_ = moitie(1);
    ASSERT_LT(court.first, debut) << "the short line ends left of the middle";
    ASSERT_GT(long_.first, debut + 20) << "the long line reaches past the middle";
    EXPECT_TRUE(court.second == long_.second) << "the memory line is drawn under the go/no-go status";
    Config.InhibTrigger = 0;
    ConfBase.AcquisTrans = cAcquisTransArret;
    Config.ValidGabarit = 0;
    Config.ModeAcqui = 0;
    Langue(0);
}

TEST_F(Status, ALongFileNameIsCutAtTheLineEnd) {
    FichierLentOuvert = 1;
    std::snprintf(NomFichierLentAvecDrive, sizeof NomFichierLentAvecDrive, "/var/ftp/HD/%s",
                  std::string(200, 'N').c_str());
    CALCUL_STATUS_FICHIER_LENT(1);
    EXPECT_EQ(std::strlen(MessageStatus[1]), static_cast<size_t>(cLongLigneStatus - 1));
    EXPECT_EQ(std::string(MessageStatus[1], 10), std::string(10, 'N'));
    // Drawn in a status line of key height, the text stops at the rectangle's end.
    Config.ModeAcqui = 0;
    INIT_RECTANGLE_STATUS(2);
    ContexteIHM.TypeIHM = cIHMGraphique;
    ContexteIHM.Contexte_Touche = cTch_Graphique;
    AFF_CYC_STATUS();
    FichierLentOuvert = 0;
}

// In every language, the texts of a recording's status (its name and rate, written samples and
// time left, the waiting acquisition's two lines) and of the analysis status are shortened by
// their drawn width: nothing reaches past the status line's right end, where a strip painted
// green beforehand stays green.
TEST_F(Status, StatusTextsStopAtTheLineEndInEveryLanguage) {
    const uint32_t vert = 0x00FF00;
    auto depasse = [&](int zone) {
        const int fin = RectStatus.X + RectStatus.L;
        for (int y = RectStatus.Y; y < RectStatus.Y + RectStatus.H; ++y)
            for (int x = fin; x < fin + 60; ++x)
                if (Pixel(zone, x, y) != vert) return x;
        return -1;
    };
    auto peindre = [&](int zone) {
        const tRectangle bande = {static_cast<short>(RectStatus.X + RectStatus.L), RectStatus.Y, 60, RectStatus.H,
                                  0, 0, 0};
        PEINDRE_ZONE_ECRAN(bande, zone, vert);
    };
    std::snprintf(NomFichierCourant, sizeof NomFichierCourant, "%s", std::string(90, 'W').c_str());
    StatusFloppy = cStatusOK;
    Config.ModeFichier = 1;
    SauvegardeFloppyEnCours = 1;
    ContexteIHM.TypeIHM = cIHMMenu;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    for (int langue = 0; langue < cNbLangue; ++langue) {
        SCOPED_TRACE(langue);
        Langue(langue);
        for (int kind : {0, 2}) {
            for (tAcquisTrans etat : {cAcqTransApresDecl, cAcqTransAttenteDecl}) {
                ConfBase.AcquisTrans = etat;
                INIT_RECTANGLE_STATUS(kind);
                peindre(cCairo_ZONE_GRAPHIQUE);
                AFF_STAT_FICHIER(0);
                EXPECT_EQ(depasse(cCairo_ZONE_GRAPHIQUE), -1) << "file status, kind " << kind << " state " << etat;
            }
        }
        // The analysis status on an ordinary page (the narrow line right of the screen's quarter).
        ConfBase.AcquisTrans = cAcquisTransArret;
        Config.Valid_Epa_1000 = 1;
        Config.C.NbPhase = 2;
        INIT_RECTANGLE_STATUS(0);
        CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
        peindre(cCairo_ZONE_VECTEUR);
        AFF_STATUS_EPA();
        EXPECT_EQ(depasse(cCairo_ZONE_VECTEUR), -1) << "analysis status";
        Config.Valid_Epa_1000 = 0;
    }
    SauvegardeFloppyEnCours = 0;
    Config.ModeFichier = 0;
    NomFichierCourant[0] = '\0';
}

TEST_F(Status, ARedrawRequestIsHonouredAtTheNextRefresh) {
    Config.ModeAcqui = 1;
    Config.ModeFichier = 0;
    ContexteIHM.TypeIHM = cIHMMenu;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    INIT_RECTANGLE_STATUS(0);
    DemandeAffStatusTracer.store(0);
    DEMANDE_AFFICH_STATUS();
    EXPECT_EQ(DemandeAffStatusTracer.load() & 1, 1);
    AFF_STATUS();   // an ordinary redraw of the paper part leaves the request pending
    EXPECT_EQ(DemandeAffStatusTracer.load() & 1, 1);
    AFF_CYC_STATUS();
    EXPECT_EQ(DemandeAffStatusTracer.load() & 1, 0);
    // No request in the full-screen graph or on the start page.
    for (tContexte_Touche t : {cTch_GraphiqueTotal, cPageGarde}) {
        ContexteIHM.Contexte_Touche = t;
        DEMANDE_AFFICH_STATUS();
        EXPECT_EQ(DemandeAffStatusTracer.load() & 1, 0);
    }
    Config.ModeAcqui = 0;
}

TEST_F(Status, TheCustomerFullScreenShowsItsStatusWords) {
    // Diri marking mode on a full-screen chart: the frozen word on red, then "Trace" and "Acqu."
    // on yellow, at the bottom of the screen.
    DiriVudi = 1;
    Config.ChoixConfigDIRI = 1;
    GraphiqueComplet = 1;
    ContexteGraphique.FreezeEcran = 1;
    ConfBase.EtatTracer = cTracer_EnCours;
    ConfBase.AcquisTrans = cAcqTransApresDecl;
    ASSERT_TRUE(PLEIN_ECRAN_CLIENT());
    AFF_CYC_STATUS();
    const int y = FenetreYMax - (HauteurCarac + 4) + 3;
    const int xFige = 5;
    const int xTrace = 4 + LARGEUR_POLICE_X(POS_MESS_C(&M_ModeFige, 0)) + 2 * LongBlanc + 1;
    const int xAcqu = xTrace - 1 + LARGEUR_POLICE_X(POS_MESS_C(&M_StatusDiri, 0)) + 2 * LongBlanc + 1;
    // Colours within a few levels: the text box is blended by cairo.
    auto proche = [](uint32_t a, uint32_t b) {
        for (int k = 0; k < 24; k += 8)
            if (std::abs(int((a >> k) & 0xFF) - int((b >> k) & 0xFF)) > 8) return false;
        return true;
    };
    EXPECT_PRED2(proche, Pixel(cCairo_ZONE_GRAPHIQUE, xFige, y), RED & 0xFFFFFF);
    EXPECT_PRED2(proche, Pixel(cCairo_ZONE_GRAPHIQUE, xTrace, y), YELLOW & 0xFFFFFF);
    EXPECT_PRED2(proche, Pixel(cCairo_ZONE_GRAPHIQUE, xAcqu, y), YELLOW & 0xFFFFFF);
    // Running and idle: no word, the band stays dark.
    ContexteGraphique.FreezeEcran = 0;
    ConfBase.EtatTracer = cTracer_Arret;
    ConfBase.AcquisTrans = cAcquisTransArret;
    AFF_CYC_STATUS();
    EXPECT_PRED2(proche, Pixel(cCairo_ZONE_GRAPHIQUE, xFige, y), BLACK & 0xFFFFFF);
    EXPECT_PRED2(proche, Pixel(cCairo_ZONE_GRAPHIQUE, xTrace, y), BLACK & 0xFFFFFF);
    DiriVudi = 0;
    Config.ChoixConfigDIRI = 0;
    GraphiqueComplet = 0;
}

}  // namespace

namespace {

// The go/no-go error, in every language, on a memory page's status line (1.6 lines high) and on
// the main page's key-high one: both lines are drawn whole right of the pictures (the red second
// line's ink spans its text's width, and the first line's ink from the same start spans its
// own), within the status line: only the line is presented, so nothing may reach the rows under
// it, which are painted green first and stay green, nor past its end.
TEST_F(Status, TheGoNoGoErrorIsDrawnWholeInEveryLanguage) {
    Config.ModeAcqui = 1;
    std::memset(&Config.OnOffGabarit, 0, sizeof Config.OnOffGabarit);
    std::memset(&Config.OnOffPap, 0, sizeof Config.OnOffPap);
    AJOUT_ONOFF(&Config.OnOffGabarit, 13);   // a template channel that is not recorded
    const uint32_t vert = 0x00FF00;
    auto rouge = [](uint32_t p) { return (p >> 16 & 0xFF) > 160 && (p >> 8 & 0xFF) < 90 && (p & 0xFF) < 90; };
    for (int kind : {1, 4}) {
        INIT_RECTANGLE_STATUS(kind);
        SCOPED_TRACE(::testing::Message() << "status line " << RectStatus.H << " pixels high");
        const int y0 = RectStatus.Y, bas = RectStatus.Y + RectStatus.H, fin = RectStatus.X + RectStatus.L;
        const int debut = RectStatus.X + RectStatus.L / 2;
        for (int langue = 0; langue < cNbLangue; ++langue) {
            SCOPED_TRACE(langue);
            Langue(langue);
            const tRectangle ligne = {RectStatus.X, RectStatus.Y, static_cast<short>(RectStatus.L + 40), RectStatus.H,
                                      0, 0, 0};
            PEINDRE_ZONE_ECRAN(ligne, cCairo_ZONE_VECTEUR, cCoulFondStatus);
            const tRectangle dessous = {RectStatus.X, static_cast<short>(bas), RectStatus.L, 30, 0, 0, 0};
            PEINDRE_ZONE_ECRAN(dessous, cCairo_ZONE_VECTEUR, vert);
            const uint32_t fond = Pixel(cCairo_ZONE_VECTEUR, fin - 1, bas - 1);
            AFF_STATUS_GABARIT();
            char l0[128], l1[128];
            TEXTES_STATUS_GABARIT(l0, l1, sizeof l0);
            ASSERT_NE(l1[0], '\0');
            CHANGE_POLICE(POLICE_STATUS());
            const int h = HauteurCarac;
            auto encre = [&](uint32_t p) {
                for (int s = 0; s < 24; s += 8)
                    if (std::abs(static_cast<int>(p >> s & 0xFF) - static_cast<int>(fond >> s & 0xFF)) > 80) return true;
                return false;
            };
            int sous = 0;
            for (int y = bas; y < bas + 30; ++y)
                for (int x = debut; x < fin; ++x) sous += Pixel(cCairo_ZONE_VECTEUR, x, y) != vert;
            EXPECT_EQ(sous, 0) << "pixels drawn under the status line";
            int g = fin, d = -1, haut = bas;
            for (int y = y0; y < bas; ++y)
                for (int x = debut; x < fin + 40 && x < MaxEcranX; ++x)
                    if (rouge(Pixel(cCairo_ZONE_VECTEUR, x, y))) {
                        g = std::min(g, x);
                        d = std::max(d, x);
                        haut = std::min(haut, y);
                    }
            ASSERT_GE(d, 0) << "no red line";
            EXPECT_GE(d - g + 1, LongMessX(l1) - h / 2) << "second line cut: " << l1;
            EXPECT_LT(d, fin);
            EXPECT_GE(haut, y0 + h / 2) << "the red line is not under the first";
            int d0 = -1;
            for (int y = y0 + 2; y < std::min(y0 + h - 4, haut); ++y)
                for (int x = g; x < fin + 40 && x < MaxEcranX; ++x)
                    if (encre(Pixel(cCairo_ZONE_VECTEUR, x, y))) d0 = std::max(d0, x);
            std::string t0 = l0;   // its ink ends at its last character, not at a trailing blank
            t0.erase(t0.find_last_not_of(' ') + 1);
            EXPECT_GE(d0 - g + 1, LongMessX(t0.c_str()) - h / 2) << "first line cut: " << l0;
            EXPECT_LT(d0, fin);
            CHANGE_POLICE(cPoliceNormale);
        }
    }
    Langue(0);
    Config.ModeAcqui = 0;
}

}  // namespace
