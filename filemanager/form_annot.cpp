// The "Annotation" tab: display on/off, the chosen slot among five, its text (edited on the
// on-screen keyboard), its colour, its orientation and height, and the launch and save buttons
// of the acquisition mode. Every change redraws the whole form. Main thread.
#include "display/form_graphique.h"
#include "display/scroll.h"
#include "remote/var_itf.h"
#include "filemanager/form_annot.h"

#include <cstdio>
#include <cstring>

#include "core/config_store.h"
#include "core/fils.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/memoire_fenetre.h"
#include "paper/services.h"
#include "storage/annotations.h"
#include "storage/services.h"
#include "ui/clavier.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/menu_couleur.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/string_helpers.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

// Lays out a column of controls from top to bottom, with y carrying the height used so far, so a
// block that is left out moves the next ones up. FORM_ANNOT fills the current control table and
// draws it. A callback then changes Config, ConfBase or NumeroChoixAnnotation and calls
// Reafficher, which comes back to FORM_ANNOT through the ReaffichageFormAnnot hook. The round trip
// is needed because labels such as the height are formatted while the form is being built. Text
// and colour are stored with SAUVE_GLOBAL once their editor has finished.
tRectangle RectFormAnnot;
void (*ReaffichageFormAnnot)() = FORM_ANNOT_SEULE;

namespace {

// Returns a reference into Config, so writing through it changes the configuration itself. A slot
// number outside 0..4 falls back to slot 0, which keeps the index inside the table.
tTypeAnnot_IHM& Slot() {
    const int k = NumeroChoixAnnotation >= 0 && NumeroChoixAnnotation < 5 ? NumeroChoixAnnotation : 0;
    return Config.Tab_Annot[k];
}

void Reafficher() {
    if (ReaffichageFormAnnot != nullptr) ReaffichageFormAnnot();
}

// The slot's text in its colour, cut into lines that end before the form's right edge.
int TexteSlot(int x, int y, int droite) {
    // One byte longer than the field, so a field filled to its last byte still ends in a zero.
    char texte[sizeof Slot().MessageAnnot + 1];
    std::memcpy(texte, Slot().MessageAnnot, sizeof Slot().MessageAnnot);
    texte[sizeof texte - 1] = '\0';
    CoulCar = static_cast<uint32_t>(Config.CouleurAnnotMem_Nouveau[NumeroChoixAnnotation % 5]) & 0xFFFFFFu;
    CoulFond = static_cast<uint32_t>(Config.CoulFondLCD);
    const char* p = texte;
    int lignes = 0;
    // At most four lines are drawn; text left over after the fourth is not shown.
    while (*p != '\0' && lignes < 4) {
        char ligne[sizeof texte];
        size_t n = 0;
        // Adds one byte at a time and measures the whole line again, stopping at the first length
        // that would pass the right edge; n is then the longest prefix that fits.
        while (p[n] != '\0') {
            std::memcpy(ligne, p, n + 1);
            ligne[n + 1] = '\0';
            if (x + LongMessX(ligne) > droite) break;
            ++n;
        }
        // Even when a single character is too wide, one is taken, otherwise p would not advance.
        if (n == 0) n = 1;
        std::memcpy(ligne, p, n);
        ligne[n] = '\0';
        CurseurX = static_cast<short>(x);
        CurseurY = static_cast<short>(y + lignes * HauteurCarac);
        ECR_TEXTE(ligne);
        p += n;
        ++lignes;
    }
    // Empty text still counts as one line, so the controls below keep their distance.
    return (lignes > 0 ? lignes : 1) * HauteurCarac;
}

void Titre(int x, int y, const tMessage* m) {
    CoulCar = cCoulCentreTxt;
    CoulFond = cCoulFondCentre;
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y);
    ECR_TEXTE(POS_MESS(m));
}

}  // namespace

void FORM_ANNOT(tRectangle area) {
    // Kept so that FORM_ANNOT_SEULE can rebuild the tab in the same place after a change.
    RectFormAnnot = area;
    const int h = HauteurCarac;
    const int x = area.X + h;
    const int droite = area.X + area.L - h;
    int y = area.Y + h / 2;

    // 1. Display on / off (checked while the drawing is not stopped).
    AJOUT_CHECKBOX(x, y, &ConfBase.Arret_Affichage_Annot, 0, nullptr, POS_MESS(&M_Aff_Annotation),
                   MOD_Aff_Annotation);
    y += 2 * h;

    // 2. The five slots.
    tRectangle cadre{static_cast<short>(x), static_cast<short>(y), static_cast<short>(droite - x),
                     static_cast<short>(3 * h), static_cast<short>(h / 3), cCoulFondCentre, cCoulCentreTxtLigne};
    FENETRE_AVEC_NOM(cadre, h / 3, POS_MESS(&M_NumeroAnnot));
    // Five equal steps inside the frame less one h at each side: with h 20 and a width of 440,
    // (440 - 40) / 5 gives 80 pixels per slot.
    const int pas = (droite - x - 2 * h) / 5;
    for (int k = 0; k < 5; ++k) {
        char label[16];
        // The label counts from 1 while the control carries k, 0..4, the value CHOIX_ANNOT takes
        // back.
        std::snprintf(label, sizeof label, "%2d", k + 1);
        AJOUT_RADIOBOX(x + h + k * pas, y + h, &NumeroChoixAnnotation, static_cast<char>(k), nullptr, label,
                       CHOIX_ANNOT);
    }
    y += 4 * h;

    // 3. The slot's text.
    y += TexteSlot(x, y, droite) + h / 2;

    // 4. Editing the text.
    Titre(x, y, &M_texteAnnot);
    INIT_PNG(&XIconeclavier);
    AJOUT_BUTTON_ICONE(droite - 3 * h, y - h / 2, 3 * h, 2 * h, "", "", &XIconeclavier, MOD_ANNOTATION_NEW);
    y += 2 * h;

    // 5. Colour (memory modes).
    if (Config.ModeAcqui == 1) {
        Titre(x, y, &M_CouleurAnnot);
        INIT_PNG(&XIconePalette);
        AJOUT_BUTTON_ICONE(droite - 3 * h, y - h / 2, 3 * h, 2 * h, "", "", &XIconePalette, MOD_COULEUR_ANNOTMEM);
        y += 2 * h;
    }

    // 6. Orientation and height.
    AJOUT_CHECKBOX(x, y, &Slot().Vertical, 0, nullptr, POS_MESS(&M_Position_Annot), MOD_ANNOT_HORIZONTAL);
    y += 2 * h;
    // The height can be set only while Vertical is 0; the other orientation leaves the row out.
    if (Slot().Vertical == 0) {
        Titre(x, y, &M_position_Annot_0);
        char valeur[16];
        std::snprintf(valeur, sizeof valeur, "%d %%", static_cast<int>(Slot().Hauteur));
        AJOUT_CHOIX_INTEGER_INCDEC(droite - 8 * h, y, 5 * h, h + h / 2, valeur, MOD_HAUTEUR_ANNOT);
        y += 2 * h;
    }

    // 7. Launch and save.
    const int lb = 7 * h;
    const int hb = 5 * h / 2;
    // Three cases follow. Outside ModeFichier 1, two buttons appear while a direct-mode trace is
    // running. In ModeFichier 1, before cAcqTransApresDecl, launch and save need manual
    // annotation, the memory graph and a valid time cursor. From that state on, a single launch
    // button remains.
    if (Config.ModeFichier != 1) {
        if (Config.ModeAcqui == 0 && ConfBase.EtatTracer == cTracer_EnCours) {
            AJOUT_BUTTON_ICONE(x, y, lb, hb, POS_MESS(&M_LancementAnnot), POS_MESS(&M_LancementAnnot2), nullptr,
                               APPEL_ANNOT_DIRECT);
            AJOUT_BUTTON_ICONE(x + lb + h, y, lb, hb, POS_MESS(&M_LancementAnnot2), POS_MESS(&M_Papier), nullptr,
                               INIT_VAR_TETE);
        }
    } else if (__atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) < cAcqTransApresDecl) {
        if (Annotmanuel == 1 && ContexteGraphique.TypeGraphe == cGrapheMem && ValiditeCurseur == 1 &&
            CurseurTempsValid == 1) {
            AJOUT_BUTTON_ICONE(x, y, lb, hb, POS_MESS(&M_LancementAnnot), POS_MESS(&M_LancementAnnot2), nullptr,
                               APPEL_ANNOT_APRES_ACQ);
            INIT_PNG(&XIconeDisque);
            AJOUT_BUTTON_ICONE(x + lb + h, y, lb, hb, POS_MESS(&M_SauveFichier), POS_MESS(&M_Fichier), &XIconeDisque,
                               AJOUT_ANNOT_DANS_FICHIER);
        }
    } else {
        AJOUT_BUTTON_ICONE(x, y, lb, hb, POS_MESS(&M_LancementAnnot), POS_MESS(&M_LancementAnnot2), nullptr,
                           APPEL_ANNOT_1);
    }
    AFF_TOUS_CONTROLES(Ptr_TAB_CONTROLE);
}

void FORM_ANNOT_SEULE() {
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    // A copy takes the colours, so the stored area is left as the caller gave it.
    tRectangle r = RectFormAnnot;
    r.Couleur = cCoulFondCentre;
    r.CouleurLigne = cCoulCentreTxtLigne;
    AFF_RECTANGLE(r, 0);
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    // Must point at this table before FORM_ANNOT runs, since FORM_ANNOT ends by drawing the
    // controls found through this pointer.
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    ContexteIHM.ValiditeControleFenetre = cControleActive;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    FORM_ANNOT(RectFormAnnot);
    AFFICH_IMAGE_ZONE(&RectFormAnnot);
}

void FIN_FORM_ANNOT() {
    // Puts the default redraw back, so a hook installed by another form does not outlive the tab.
    ReaffichageFormAnnot = FORM_ANNOT_SEULE;
    FIN_FORM_GLOBAL();
}

void MOD_Aff_Annotation() {
    ConfBase.Arret_Affichage_Annot = ConfBase.Arret_Affichage_Annot == 0 ? 1 : 0;
    Reafficher();
}

void CHOIX_ANNOT() {
    // A missing control or a value outside 0..4 leaves the slot as it was; the form is still
    // redrawn.
    if (ControleAppuyer != nullptr && ControleAppuyer->ValeurMax >= 0 && ControleAppuyer->ValeurMax < 5)
        NumeroChoixAnnotation = static_cast<char>(ControleAppuyer->ValeurMax);
    Reafficher();
}

void MOD_CHANGE_ANNOT() {
    // The 8-bit sum of slot and step, kept at most 4: a step down from the first slot gives the
    // fifth.
    const uint8_t v = static_cast<uint8_t>(static_cast<uint8_t>(NumeroChoixAnnotation) + VariableIncDec);
    NumeroChoixAnnotation = static_cast<char>(v > 4 ? 4 : v);
    Reafficher();
}

void MOD_ANNOTATION_NEW() {
    // Control returns through one of the two callbacks: validation stores the text, the other
    // closes the keyboard and leaves the slot alone.
    EDITEUR_CHAMP(Slot().MessageAnnot, sizeof Slot().MessageAnnot, cLongAnnot, VALIDER_TEXTE_ANNOT_NEW,
                  RETOUR_TEXTE_ANNOT_NEW);
}

void VALIDER_TEXTE_ANNOT_NEW() {
    // The cut comes before the blanks are removed, so the buffer is sure to end before it is
    // scanned.
    BufferNom[cLongAnnot - 1] = '\0';
    ELIM_BLANC_TOTAL(BufferNom);
    // Clears the whole field first, so no tail of a longer old text stays behind a shorter new
    // one.
    std::memset(Slot().MessageAnnot, 0, sizeof Slot().MessageAnnot);
    std::snprintf(Slot().MessageAnnot, sizeof Slot().MessageAnnot, "%.*s",
                  static_cast<int>(sizeof Slot().MessageAnnot - 1), BufferNom);
    SAUVE_GLOBAL();
    RETOUR_TEXTE_ANNOT_NEW();
}

void RETOUR_TEXTE_ANNOT_NEW() {
    EFFACER_CLAVIER();
    Reafficher();
}

namespace {
// The picker has stored the slot's colour: saved, then the form drawn again.
void FinCouleurAnnot() {
    // Cleared first, so that a later use of the picker by another page does not end here.
    ProcFINIHM = nullptr;
    SAUVE_GLOBAL();
    Reafficher();
}
}  // namespace

void MOD_COULEUR_ANNOTMEM() {
    // The picker gets the address of the slot's colour inside Config, which is why FinCouleurAnnot
    // has nothing to copy.
    SavCoulIHM = reinterpret_cast<uint32_t*>(&Config.CouleurAnnotMem_Nouveau[NumeroChoixAnnotation % 5]);
    ProcFINIHM = FinCouleurAnnot;
    CALCUL_COULEUR_IHM();
}

void MOD_ANNOT_HORIZONTAL() {
    Slot().Vertical = Slot().Vertical == 0 ? 1 : 0;
    Reafficher();
}

void MOD_HAUTEUR_ANNOT() {
    // Worked out as int so the step cannot wrap in the 8-bit field: 2 - 5 gives -3, raised to 2,
    // and 98 + 5 gives 103, lowered to 100.
    int v = static_cast<int>(Slot().Hauteur) + VariableIncDec;
    if (v < 2) v = 2;
    if (v > 100) v = 100;
    Slot().Hauteur = static_cast<uint8_t>(v);
    // Lets a held arrow go on stepping the height.
    ContexteIHM.Auto_Repeat = 1;
    Reafficher();
}
