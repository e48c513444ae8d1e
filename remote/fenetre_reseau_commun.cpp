// Frame shared by the network windows (Ethernet, VNC/FTP, network share). Main thread.
#include "display/graphe_page.h"
#include "remote/fenetre_reseau_commun.h"
#include "ui/souris.h"

#include <cstdio>
#include <cstring>

#include "remote/var_itf.h"
#include "ui/clavier.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/libelle.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

const tRectangle& OUVRIR_FENETRE_RESEAU(int l, int h, const char* titre) {
    const int H = HauteurCarac;
    ContexteIHM.TypeIHM = cIHMMenu;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    Blocage_Fenetre_Cyclique = 1;
    const int x0 = MaxEcranX / 4;
    const int largeur = l * H;
    const int hauteur = h * H;
    FenetreGlobal = tRectangle{static_cast<short>(x0 + (MaxEcranX - x0 - largeur) / 2),
                               static_cast<short>(FinStatusY + (MaxEcranY - FinStatusY - hauteur) / 2),
                               static_cast<short>(largeur), static_cast<short>(hauteur), static_cast<short>(H / 3),
                               COULEUR_FOND_FENETRE_RADIO(), COULEUR_TEXTE_FENETRE_RADIO()};
    FENETRE_AVEC_BANDEAU(FenetreGlobal, 1, COULEUR_HAUT_FENETRE_AVEC_BANDEAU(), FOND_FENETRE_BANDEAU());
    CoulCar = COULEUR_TEXTE_FENETRE_RADIO();
    TEXTE_FENETRE_RESEAU(FenetreGlobal.X + H, FenetreGlobal.Y + H / 4, titre);
    return FenetreGlobal;
}

void TEXTE_FENETRE_RESEAU(int x, int y, const char* texte) { LIBELLE(x, y, texte, COULEUR_TEXTE_FENETRE_RADIO()); }

void TEXTE_SANS_BLANC(char* out, size_t size) {
    const int longueur = LongBufferNom > 0 && LongBufferNom < static_cast<int>(sizeof BufferNom)
                             ? LongBufferNom
                             : static_cast<int>(sizeof BufferNom) - 1;
    BufferNom[longueur] = '\0';
    size_t n = 0;
    for (const char* p = BufferNom; *p != '\0' && n + 1 < size; ++p)
        if (*p != ' ') out[n++] = *p;
    out[n] = '\0';
}

void FINIR_FENETRE_RESEAU(void (*retour)(), void (*dehors)()) {
    const int H = HauteurCarac;
    const tRectangle& f = FenetreGlobal;
    const int lb = 5 * H;
    const int hb = 3 * H / 2;
    AJOUT_BUTTON(f.X + f.L - 20 - lb, f.Y + f.H - 20 - hb, lb, hb, POS_MESS(&M_Retour), retour);
    const tRectangle ecran = {0, 0, MaxEcranX, MaxEcranY, 0, 0, 0};
    AJOUT_BUTTON_INVISIBLE(FenetreGlobal, nullptr);
    AJOUT_BUTTON_INVISIBLE(ecran, dehors);
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    ValiditeFenetreGlobal = 1;
    AFFICHER_FENETRE_BANDEAU();
    CHANGE_CAIRO(cCairo_0);
}
