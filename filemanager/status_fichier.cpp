// File status line: the texts of a running recording (name and speed, samples written and time
// left, errors) in MessageStatus, their drawing in the status rectangle with the medium and
// file-type icons, and the duration text in days. Main thread.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "acquisition/etat_partage.h"
#include "core/onoff.h"
#include "core/compteurs.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/ligne_status.h"
#include "display/scroll.h"
#include "display/temps_textes.h"
#include "power/epa_calcul.h"
#include "power/services_sup.h"
#include "storage/enreg_direct.h"
#include "storage/fichiers.h"
#include "storage/longueur.h"
#include "storage/media.h"
#include "storage/noms.h"
#include "storage/services.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/texte.h"
#include "ui/zones.h"

namespace {

// ContexteGraphique.TypeAffichageMemoire: whole block, or a part of it.
constexpr char cTAM_Partiel = 1;

void Ligne(int n, const char* text) {
    if (n < 0 || n >= cNbLigneStatus) return;
    std::snprintf(MessageStatus[n], cLongLigneStatus, "%.*s", cLongLigneStatus - 1, text != nullptr ? text : "");
}

void Ajoute(int n, const char* text) {
    if (n < 0 || n >= cNbLigneStatus || text == nullptr) return;
    const size_t l = std::strlen(MessageStatus[n]);
    std::snprintf(MessageStatus[n] + l, cLongLigneStatus - l, "%s", text);
}

// Period of the recording in microseconds, 0 on the external clock.
float PeriodeEnregistrement() {
    return Config.HorlogeRECExt != 0 ? 0.0f : CalculTempsBaseDeTemps(VraiEchantRec);
}

}  // namespace

void CALCUL_JOUR(char* out, float microseconds) {
    if (out == nullptr) return;
    const double secondes = static_cast<double>(microseconds) / 1e6;
    if (!(std::fabs(secondes) >= 1.0)) {
        std::snprintf(out, 32, "0s");
        return;
    }
    char t[cLongTexteTemps];
    CALCUL_TEMPS(t, secondes, 0);
    if (std::fabs(secondes) >= 48.0 * 3600.0) {
        const char* j = POS_MESS(&M_J);
        const char lettre = j != nullptr && j[0] != '\0' ? j[0] : 'D';
        size_t coupe = 11;
        for (size_t i = 1; i <= 9 && t[i] != '\0'; ++i) {
            if (t[i] == lettre) {
                coupe = i + 1;
                break;
            }
        }
        if (coupe < sizeof t) t[coupe] = '\0';
    }
    std::snprintf(out, 32, "%s", t);
}

void CALCUL_STATUS_FICHIER(char line, char mode) {
    const int l = line;
    Ligne(l, "");
    Ligne(l + 1, "");
    CouleurErreurEPA = 255;
    const char code = StatusFloppy;
    if (mode == 1 || mode == 2) {
        Ligne(l, POS_MESS(mode == 1 ? &M_OpenFile : &M_CloseFile));
    } else if (code == cStatusOK) {
        char vitesse[cLongNomEchant];
        CALCUL_NOM_ECHANT(vitesse, PeriodeEnregistrement());
        Ligne(l, NomFichierCourant);
        Ajoute(l, " ");
        Ajoute(l, vitesse);

        const int seconde = RectStatus.X != 0 ? l + 2 : l + 1;
        if (RectStatus.X != 0) Ligne(seconde, "");
        const int64_t parLigne = NombreVoieFloppy > 0 ? NombreVoieFloppy : 1;
        char taille[32];
        ECR_LONGUEUR_FICHIER(taille, NombreDisqueSauverTotal.load() / parLigne);
        int64_t lignes = EspaceLibre.load() / (2 * parLigne);
        if (lignes < 0) lignes = 0;
        if (AppelFileTexte == 1) lignes /= 10;
        if (Config.LimitTotalFile != 1) {
            int64_t restant = (MaxNombreDisqueSauverTotal - NombreDisqueSauverTotal.load()) / parLigne;
            if (restant < 0) restant = 0;
            if (restant < lignes) lignes = restant;
        }
        char reste[32];
        CALCUL_JOUR(reste, static_cast<float>(static_cast<double>(lignes) * PeriodeEnregistrement()));
        Ligne(seconde, taille);
        Ajoute(seconde, "s ");
        Ajoute(seconde, POS_MESS(&M_Reste));
        Ajoute(seconde, ":");
        Ajoute(seconde, reste);
        if (Config.DeclRearme != 0 && Config.Valid_TempsTotalAcq == 1) {
            char total[32];
            CALCUL_JOUR(total, static_cast<float>(VraiTempsTotalAcq.load() * 5000.0));
            Ajoute(seconde, " (Total:");
            Ajoute(seconde, total);
            Ajoute(seconde, ")");
        }
        int suivante = seconde + 1;
        if (Config.Valid_Epa_1000 == 1) {
            Ligne(suivante, "");
            // The overflow flag is taken, so each overflow shows once.
            if (DepassementCAN.exchange(0, std::memory_order_relaxed) == 1)
                Ligne(suivante, POS_MESS(&M_ProbEPA));
            else if (ErreurSynchroReseau())
                Ligne(suivante, POS_MESS(&M_ERR_FREQ));
            if (suivante < cNbLigneStatus && MessageStatus[suivante][0] != '\0')
                CouleurErreurEPA = static_cast<uint8_t>(suivante++);
        }
        if (FichierLentOuvert != 0) {
            const char* nom = std::strrchr(NomFichierLentAvecDrive, '/');
            nom = nom != nullptr ? nom + 1 : NomFichierLentAvecDrive;
            const tOn_Off_7381_1 lent = Config.OnOffFicPlus;
            const int mots = NB_ONOFF_ENTREE(lent) + (lent.VarVoieSup == 1 ? 1 : 0);
            char echantillons[32];
            ECR_LONGUEUR_FICHIER(echantillons, PositionFichierLent / (mots > 0 ? mots : 1));
            char texte[cLongLigneStatus + 40];
            std::snprintf(texte, sizeof texte, "%.*s (%ss)", cLongLigneStatus, nom, echantillons);
            Ligne(suivante, texte);
        }
    } else if (code >= 2) {
        Ligne(l, POS_MESS(MES_ERROR_FILE(code > 7 ? 7 : code)));
    }
    if (SauvegardeFloppyEnCours.load() != 0 && code != cStatusOK) AttenteDisqueErreur = 100;
}

void AFF_STAT_FICHIER(uint8_t mode) {
    if (ContexteIHM.TypeIHM == cIHMGraphique &&
        ContexteGraphique.TypeAffichageMemoire == cTAM_Partiel && Config.ModeFichier != 1)
        return;
    if (ContexteIHM.Contexte_Touche == cTch_GraphiqueTotal) return;
    if (SauvegardeFloppyEnCours.load() == 0) return;

    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    const bool fichier = Config.ModeFichier == 1;
    const int x0 = RectStatus.X + (fichier ? 0 : 30);
    int y = RectStatus.Y + (fichier ? 0 : 2 * HauteurCarac);
    const int basStatus = RectStatus.Y + RectStatus.H;
    // In file mode the lines stand in the status line itself, which is redrawn under them at
    // every refresh: the old texts go and nothing is left below the line.
    if (fichier) PEINDRE_ZONE_ECRAN(RectStatus, cCairo_ZONE_GRAPHIQUE, cCoulFondStatus);
    tPNG* icone = ICONE_DRIVE(Config.AppelDriveRECTempsReel);
    INIT_PNG(icone);
    // A picture drawn whole: in the status line of file mode brought down to its height (a
    // picture taller than the line lost its lower rows); the width it takes is returned.
    auto icone_a = [&](tPNG* i, int xi, int yi) {
        if (!fichier) {
            AFFICH_ICONE(cCoulFondStatus, i, xi, yi);
            return i->L > 0 ? static_cast<int>(i->L) : 16;
        }
        if (i->L <= 0 || i->H <= 0 || basStatus - yi <= 0) return 16;
        const int h = std::min<int>(i->H, basStatus - yi);
        const int l = std::max(i->L * h / i->H, 1);
        CurseurX = static_cast<short>(xi);
        CurseurY = static_cast<short>(yi);
        AFF_PNG_ZOOM(i, l, h, h == i->H ? 0 : 1);
        return l;
    };
    int x = x0 + icone_a(icone, x0, y) + 4;
    if (Config.Valid_Epa_1000 != 1 && (Config.SaveFileTexte == 1 || Config.SaveFileTexte == 2)) {
        tPNG* type = Config.SaveFileTexte == 1 ? &XIconefictext : &XIconesecure;
        INIT_PNG(type);
        x += icone_a(type, x, y) + 4;
    }

    CALCUL_STATUS_FICHIER(0, static_cast<char>(mode));
    const int police = PoliceCourante;
    if (FichierLentOuvert != 0 || CouleurErreurEPA != 255) CHANGE_POLICE(police > 5 ? police - 2 : police);
    int pas = HauteurCarac;
    if (fichier) {
        // Every line inside the status line: a smaller font when they would not fit.
        int lignes = 0;
        for (int n = 0; n < cNbLigneStatus; ++n)
            if (MessageStatus[n][0] != '\0') lignes = n + 1;
        if (lignes > 0) {
            pas = std::max((basStatus - y) / lignes, 1);
            while (PoliceCourante > 8 && HauteurCarac > pas) CHANGE_POLICE(PoliceCourante - 1);
        }
    }
    // While the acquisition waits, a warning picture ends the status line with, on the full-width
    // line, two lines of text left of it; the file lines in the status line stop before them.
    const bool attente =
        ConfBase.AcquisTrans == cAcqTransAvantDecl || ConfBase.AcquisTrans == cAcqTransAttenteDecl;
    INIT_PNG(&XIconepetitattention);
    const int xa = RectStatus.X + RectStatus.L - (XIconepetitattention.L > 0 ? XIconepetitattention.L : 16) - 2;
    const int policeLignes = PoliceCourante;
    int xt = xa;
    if (attente && RectStatus.X == 0) {
        CHANGE_POLICE(police > 5 ? police - 2 : police);
        if (fichier) {
            while (PoliceCourante > 8 && 2 * HauteurCarac > RectStatus.H) CHANGE_POLICE(PoliceCourante - 1);
        }
        xt = xa - 4 - std::max(LongMessX(POS_MESS(&M_PasEnreg)), LongMessX(POS_MESS(&M_PasEnreg2)));
        CoulCar = cCoulTexteStatus;
        CoulFond = cCoulFondStatus;
        ECR_TEXTE_STATUS(xt, RectStatus.Y, POS_MESS(&M_PasEnreg));
        ECR_TEXTE_STATUS(xt, RectStatus.Y + HauteurCarac, POS_MESS(&M_PasEnreg2));
        CHANGE_POLICE(policeLignes);
    }
    if (attente) icone_a(&XIconepetitattention, xa, RectStatus.Y);
    const int droite = attente && fichier ? xt - LongBlanc : -1;
    for (int n = 0; n < cNbLigneStatus; ++n) {
        if (MessageStatus[n][0] == '\0') continue;
        const bool rouge = n == CouleurErreurEPA;
        CoulCar = rouge ? RED : cCoulTexteStatus;
        CoulFond = rouge ? WHITE : cCoulFondStatus;
        ECR_TEXTE_STATUS(x, y + n * pas, MessageStatus[n], droite);
    }
    CHANGE_POLICE(police);
    // Present the status rectangle and whatever was drawn below it.
    tRectangle zone = RectStatus;
    if (!fichier) {
        const int bas = y + (icone->H > 0 ? icone->H : 0);
        const int basTexte = y + cNbLigneStatus * HauteurCarac;
        const int fin = bas > basTexte ? bas : basTexte;
        if (fin - zone.Y > zone.H) zone.H = static_cast<short>(fin - zone.Y);
    }
    AFFICH_IMAGE_ZONE(&zone);
}

void AFFICH_STATUS_FICHIER() {
    if (Config.ModeAcqui == 1 && ConfBase.AcquisTrans == cAcquisTransArret) return;
    AFF_STAT_FICHIER(0);
}
