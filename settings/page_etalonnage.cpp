// Calibration pages: the adjustment page opened from the settings window, the offset
// calibration with its copy of the set-up, the factory reload, and the electrical calibration
// soft-key page whose launch and save keys the remote adjustment commands reach too. The
// sequences themselves are in settings/etalonnage.cpp. Main thread.
#include "settings/page_etalonnage.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/coef_ent.h"
#include "acquisition/inputs.h"
#include "acquisition/vareepr.h"
#include "app/coherence.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "core/varconf.h"
#include "paper/ajustage_meca.h"
#include "platform/clock.h"
#include "platform/runner.h"
#include "remote/services.h"
#include "remote/var_itf.h"
#include "settings/coef_affichage.h"
#include "settings/etalonnage.h"
#include "settings/services.h"
#include "core/compteurs.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/garde_acquis.h"
#include "ui/menu_config.h"
#include "ui/menu_fi.h"
#include "ui/menu_fi_dessin.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_reset.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Runs calibration as chains of screens joined by callbacks: a page or box stores the next step in
// Fonc_Return and the way back in Fonc_Annule, or in a soft key's handler. The electrical page is
// rebuilt whole by T_PAGE_ETAL after each key, from globals that the MOD_ handlers first bring
// back into range. Board kinds exist twice, as PresenceCarte with CarteHauteImpedance and as the
// menu choice TypeCarte, and CALCUL_TYPE_CARTE and MOD_CARTE convert between them. Coefficients
// are written to EEPROM only after the error flags relevant to that path have been tested or, for
// a save, are tested afterwards.
char TypeEtalonnage = 0;
// Set to 1 by the adjustment window and back to 0 by PagePropre when a soft-key page replaces it.
char OnEstDansLaPageEtalonnage = 0;
// Menu choice of each of the six slots, 0 to 5. It is recomputed from PresenceCarte at each build
// of the electrical page, so a value written here lasts only if MOD_CARTE carries it over.
char TypeCarte[6];

namespace {

// The set-up kept during the offset calibration.
tConfig_7381_1 PtrEtal;

// Cursor state of the soft-key pages, cleared by PagePropre at each opening and reached through
// PtrLigneIHM.
tTypeLigne LigneEtal;

// Tested before drawing, so that the state changes around it still take place when there is no
// image.
bool EcranPresent() { return ImageCairo[cCairo_ZONE_FORME] != nullptr; }

void DateMaintenant() {
    // Microseconds to whole seconds. The clock is read once, so all entries of DateEeprom carry
    // the same date.
    const uint32_t t = static_cast<uint32_t>(WallMicros() / 1000000);
    for (uint32_t& d : DateEeprom) d = t;
}

bool ErreurEepromCarte() {
    for (char e : ErreurEeprom)
        if (e != 0) return true;
    return false;
}

// Leaves the text colours and the cursor changed for whatever is written next.
void Titre(int x, int y, const char* texte) {
    CoulCar = cCoulCentreTxt;
    CoulFond = cCoulFondCentre;
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y);
    ECR_TEXTE(texte);
}

// ---- Soft-key rows of the electrical page ----

const tF_MENU_FAR Men_Type_Etal = {MOD_ETAL, &ChoixElecV, cEnumere, 5, &M_TypeEtal, &M_ChoixEl1, nullptr, nullptr};
const tF_MENU_FAR Men_Entree_Etal = {MOD_ETAL, &ChoixNbEntEtalonne, cEnumere, 2, &M_VoieEtal, &M_NumEnt0,
                                     nullptr, nullptr};
// The count is 0 as this is a plain number; MOD_VOIE_ETAL keeps it within the fitted inputs.
const tF_MENU_FAR Men_EntreeEtal = {MOD_VOIE_ETAL, &EntreeEtalonne, cNombre8, 0, &M_VoieEtal, nullptr, nullptr,
                                    nullptr};
const tF_MENU_FAR Men_Autre_Entree_Etal = {AUTRE_VOIE_ETAL, nullptr, cValidIHM, 1, &M_AutreEntree, nullptr,
                                           nullptr, nullptr};
// The 22 choices here and the 13 of the PT100 key below both edit TensionV. MOD_ETAL uses the same
// two counts as its limits, so they must change together.
const tF_MENU_FAR Men_EtalTens = {MOD_ETAL, &TensionV, cEnumSansLangue, 22, &M_TensionEtal, &M_MesTensElec1,
                                  nullptr, nullptr};
const tF_MENU_FAR Men_ValeurCapteur = {MOD_VALCAPT, &TempCapteur, cVirguleIHM, 0, &M_ValeurCapteur, nullptr,
                                       nullptr, nullptr};
const tF_MENU_FAR Men_EtalPT100 = {MOD_ETAL, &TensionV, cEnumSansLangue, 13, &M_EtalPT100Titre, &M_MesEtalPT100,
                                   nullptr, nullptr};
const tF_MENU_FAR Men_APPEL_ETAL = {APPEL_ETAL, nullptr, cValidIHM, 1, &M_LanceEtal, nullptr, nullptr, nullptr};
// Each key edits the TypeCarte entry of one slot, but they share MOD_CARTE, which therefore goes
// over all six slots.
const tF_MENU_FAR Men_CARTE[6] = {
    {MOD_CARTE, &TypeCarte[0], cEnumere, 6, &M_Carte, &M_CarteTypes, nullptr, nullptr},
    {MOD_CARTE, &TypeCarte[1], cEnumere, 6, &M_Carte, &M_CarteTypes, nullptr, nullptr},
    {MOD_CARTE, &TypeCarte[2], cEnumere, 6, &M_Carte, &M_CarteTypes, nullptr, nullptr},
    {MOD_CARTE, &TypeCarte[3], cEnumere, 6, &M_Carte, &M_CarteTypes, nullptr, nullptr},
    {MOD_CARTE, &TypeCarte[4], cEnumere, 6, &M_Carte, &M_CarteTypes, nullptr, nullptr},
    {MOD_CARTE, &TypeCarte[5], cEnumere, 6, &M_Carte, &M_CarteTypes, nullptr, nullptr}};
// Only the first three slots have this option; T_PAGE_ETAL offers a key only where the slot holds
// a cCarteLente board.
const tF_MENU_FAR Men_PT200[3] = {
    {MOD_OPTION_PT200, &PresencePt200[0], cEnumere, 2, &M_OptionPT200, &M_SansAvec, nullptr, nullptr},
    {MOD_OPTION_PT200, &PresencePt200[1], cEnumere, 2, &M_OptionPT200, &M_SansAvec, nullptr, nullptr},
    {MOD_OPTION_PT200, &PresencePt200[2], cEnumere, 2, &M_OptionPT200, &M_SansAvec, nullptr, nullptr}};
const tF_MENU_FAR Men_APPEL_SAUVE_ETAL = {APPEL_SAUVE_ETAL, nullptr, cValidIHM, 1, &M_Sauver, nullptr, nullptr,
                                          nullptr};
const tF_MENU_FAR Men_Confirmer_Zero = {ETAL_ZERO, nullptr, cValidIHM, 1, &M_Confirmer, nullptr, nullptr,
                                        nullptr};

// Paints the centre region and makes the page a soft-key page of kind 20. The page takes the
// place of the windows it is opened from (the options window, the adjustment window): their
// layer and controls go first.
void PagePropre() {
    RESET_IHM();
    LigneEtal = {};
    // Sets each byte of the key cursors to 255 after the structure has been zeroed; in the reverse
    // order the zeroing would undo it.
    std::memset(LigneEtal.CursFi, 255, sizeof LigneEtal.CursFi);
    PtrLigneIHM = &LigneEtal;
    ContexteIHM.TypeIHM = cIHMEtalonnage;
    ContexteIHM.Contexte_Touche = cValidite_Ihm;
    OnEstDansLaPageEtalonnage = 0;
    // The page state above is set even without an image; only the painting is skipped.
    if (ImageCairo[cCairo_ZONE_VECTEUR] == nullptr) return;
    CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
    // The area below the status bar and left of the soft keys, which stay as they are.
    const tRectangle ecran = {0, FinStatusY, cDebToucheMenu, static_cast<short>(MaxEcranY - FinStatusY), 0, 0, 0};
    PEINDRE_ZONE_ECRAN(ecran, cCairo_ZONE_VECTEUR, cCoulFondCentre);
    // The blank area goes to the graphic layer as well, so the old page does not come back from
    // there.
    COPY_ZONE_GRAPHIQUE(ecran, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
    AFFICH_IMAGE_ZONE(&ecran);
}

// Fills one soft-key line. Keys beyond cNbToucheLigne are dropped and unused places set to null,
// so a line that goes from four keys to two keeps none of the old ones. An empty list clears the
// line.
void Ligne(int l, const tMessage* titre, std::initializer_list<const tF_MENU_FAR*> touches) {
    pTabMesMenu[l] = titre;
    int k = 0;
    for (const tF_MENU_FAR* t : touches)
        if (k < cNbToucheLigne) Tab_Menu_Fi[l * cNbToucheLigne + k++] = t;
    while (k < cNbToucheLigne) Tab_Menu_Fi[l * cNbToucheLigne + k++] = nullptr;
}

// Channel list of the offset page: the recording set's inputs, comma separated.
std::string ListeVoies() {
    std::string s;
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        // Reads the same OnOffPap set that ETAL_ZERO checks for faults, so the inputs listed are
        // the ones judged.
        if (!TST_B_ONOFF(Config.OnOffPap, ch)) continue;
        char nom[16];
        Mess_Voie(nom, static_cast<char>(ch));
        if (!s.empty()) s += ", ";
        s += nom;
    }
    return s;
}

// Installed as AffSupEcran by the offset page, which has no other text of its own in the centre.
void AffListeZero() {
    const std::string voies = ListeVoies();
    Titre(2 * HauteurCarac, FinStatusY + 10 * HauteurCarac, voies.c_str());
}

}  // namespace

// ---- Adjustment page ----

void APPEL_ETALONNAGE_() {
    if (TEST_ACQUIS_(T_MENU_NEW)) return;
    ContexteIHM.TypeIHM = cIHMMenu;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    OnEstDansLaPageEtalonnage = 1;
    TypeEtalonnage = 0;
    // The control table is emptied before the first button is added, since AFF_TOUS_CONTROLES
    // draws that whole table at the end.
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    if (!EcranPresent()) return;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    const int h = HauteurCarac;
    const int l = 30 * h;
    // Seven character heights less for an external printer without a recorder, where the
    // mechanical group below is not added.
    const int haut = (ImprimanteExterne == 1 && Enregistreur == 0 ? 23 : 30) * h;
    tRectangle rect = {static_cast<short>((MaxEcranX - l) / 2),
                       static_cast<short>(FinStatusY + (MaxEcranY - FinStatusY - haut) / 2), static_cast<short>(l),
                       static_cast<short>(haut), static_cast<short>(h / 3), COULEUR_FOND_FENETRE_AVEC_BANDEAU(),
                       COULEUR_HAUT_FENETRE_AVEC_BANDEAU()};
    FENETRE_AVEC_BANDEAU(rect, 1, COULEUR_HAUT_FENETRE_AVEC_BANDEAU(), COULEUR_FOND_FENETRE_AVEC_BANDEAU());
    CoulCar = cCoulCentreTxt;
    CoulFond = COULEUR_HAUT_FENETRE_AVEC_BANDEAU();
    CurseurX = static_cast<short>(rect.X + h);
    CurseurY = static_cast<short>(rect.Y + h / 4);
    ECR_TEXTE(POS_MESS(&M_Ajustage));
    AJOUT_BUTTON(rect.X + rect.L - 6 * h, rect.Y + 2, 6 * h - 4, h + h / 2, POS_MESS(&M_Retour), T_MENU_NEW);

    const int x = rect.X + h;
    const int larg = rect.L - 2 * h;
    // y is the top of the next group. Each group moves it by its own height plus one line, for
    // example 5 h after a frame of 4 h, so a skipped group leaves no gap.
    int y = rect.Y + 2 * h + h / 2;
    if (Appareil_VKR7396 == 0) {
        const tRectangle g = {static_cast<short>(x), static_cast<short>(y), static_cast<short>(larg),
                              static_cast<short>(4 * h), static_cast<short>(h / 3), cCoulFondCentre,
                              cCoulCentreTxtLigne};
        FENETRE_AVEC_NOM(g, h / 3, POS_MESS(&M_Dalle));
        AJOUT_BUTTON(x + h, y + h + h / 2, 8 * h, 2 * h, POS_MESS(&M_ReglageDalle), APPEL_REGLAGE_DALLE);
        y += 5 * h;
    }
    {
        const tRectangle g = {static_cast<short>(x), static_cast<short>(y), static_cast<short>(larg),
                              static_cast<short>(7 * h), static_cast<short>(h / 3), cCoulFondCentre,
                              cCoulCentreTxtLigne};
        FENETRE_AVEC_NOM(g, h / 3, POS_MESS(&M_EtalElectronique));
        CurseurX = static_cast<short>(x + h);
        CurseurY = static_cast<short>(y + h + h / 2);
        AFF_DATE_EEP();
        AJOUT_BUTTON(x + h, y + 3 * h + h / 2, 12 * h, 3 * h,
                     (std::string(POS_MESS_C(&M_RechargeUsine, 0)) + " " + POS_MESS_C(&M_RechargeUsine, 1)).c_str(),
                     APPEL_ETALUSINE);
        AJOUT_BUTTON(x + larg - 13 * h, y + 3 * h + h / 2, 12 * h, 3 * h,
                     (std::string(POS_MESS_C(&M_EtalOffset, 0)) + " " + POS_MESS_C(&M_EtalOffset, 1)).c_str(),
                     APPEL_ETALONNAGE_MANUEL);
        y += 8 * h;
    }
    if (Enregistreur == 1) {
        const tRectangle g = {static_cast<short>(x), static_cast<short>(y), static_cast<short>(larg),
                              static_cast<short>(HAUTEUR_AJUSTAGE_MECANIQUE() * h), static_cast<short>(h / 3),
                              cCoulFondCentre, cCoulCentreTxtLigne};
        AJOUT_AJUSTAGE_MECANIQUE(g);
        y += (HAUTEUR_AJUSTAGE_MECANIQUE() + 1) * h;
    }
    AJOUT_BUTTON(rect.X + rect.L - 7 * h, rect.Y + rect.H - 3 * h, 6 * h, 2 * h, "CAL", T_ETAL_T);
    // The flag is global: it is set for the controls only and then given back its former value.
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    TexteSansFond = sav;
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    // The window is composed on the form layer and copied once complete; drawing then goes on in
    // cCairo_0.
    COPY_ZONE_GRAPHIQUE(rect, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
}

void APPEL_REGLAGE_DALLE() {
    System("/usr/bin/vUdize CAL");
    T_MENU_NEW();
}

void T_ETAL_T() {
    AncienDecalage = 0;
    T_ETAL();
}

// ---- Offset calibration ----

void APPEL_ETALONNAGE_MANUEL() {
    std::string texte = std::string(POS_MESS_C(&M_EtatZero, 0)) + "\n" + POS_MESS_C(&M_EtatZero, 1) + "\n" + ListeVoies();
    // Both exits must be in place before the box opens: confirming runs the calibration,
    // cancelling returns to the adjustment window.
    Fonc_Return = ETAL_ZERO;
    Fonc_Annule = APPEL_ETALONNAGE_;
    FENETRE_MESSAGE_RETOUR(cFenetreAnnul_valide, texte.c_str());
}

void ETAL_ZERO() {
    // The whole set-up is copied because the calibration works on the live Config. The copy is put
    // back before the fault test, so that test reads the OnOffPap of the user's own set-up.
    std::memcpy(&PtrEtal, &Config, sizeof PtrEtal);
    // The sequence takes its orders from these globals, shared with the electrical page. They are
    // not restored, so that page later opens on gain, first choice, every input.
    ChoixElecV = cEtalGain;
    TensionV = 0;
    EntreeEtalonne = 0;
    ChoixNbEntEtalonne = 0;   // every input of the set, whatever the electrical page left
    ETALONNAGE();
    COHERENCE_EEPROM(0);
    std::memcpy(&Config, &PtrEtal, sizeof Config);
    RESET_ETALON();
    bool fautes = false;
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch)
        if (TST_B_ONOFF(Config.OnOffPap, ch) && EtatErreurEntree[ch] != 0) fautes = true;
    if (fautes) {
        // One faulty input is enough to stop here, before the EEPROM write: the new offsets are
        // not stored and no OK message appears.
        REAFFICHE_WARNING();   // the "in progress" box goes; the list stays on the page
        TabMessage = nullptr;
        if (EcranPresent()) {
            CHANGE_CAIRO(cCairo_0);
            AFF_ERREUR_ENTREE(static_cast<short>(2 * HauteurCarac), 400, static_cast<short>(cDebToucheMenu - HauteurCarac));
        }
        return;
    }
    // The date is set before the write, and only when no input of the set is in error.
    DateMaintenant();
    ECRIT_EEPROM_AJUST_ELEC();
    TabMessage = &Tab_OK;
    AFF_MESSAGE_RETOUR(T_MENU_NEW);
}

void VALID_ETALZERO() {
    // A factory save asked for earlier must not carry over to the offset page.
    SauvegardeUsine = 0;
    T_ETALONNAGE(1);
}

// ---- Factory coefficients ----

void APPEL_ETALUSINE() {
    TabMessage = &Tab_RecupUsine;
    Fonc_Return = VALID_ETALUSINE;
    Fonc_Annule = APPEL_ETALONNAGE_;
    FENETRE_CENTRE(cFenetreAnnul_valide);
}

void VALID_ETALUSINE() {
    FENETRE_MESSAGE_RETOUR(cFenetreRien, POS_MESS(&M_SauvegardeEnCours));
    // The flags are cleared first, so the test after the read sees errors of this read only.
    std::memset(ErreurEeprom, 0, sizeof ErreurEeprom);
    ErreurAckEepr = 0;
    ErreurEcritEepr = 0;
    // Argument 1 reads the factory coefficients, 0 the working ones.
    LEC_EEPROM(1);
    SauvegardeUsine = 0;
    // Only a read without error is written over the working coefficients. INIT_ENTREE follows in
    // both branches, so the inputs use what memory then holds.
    if (!ErreurEepromCarte()) {
        ECRIT_EEPROM_AJUST_ELEC();
        INIT_ENTREE();
        TabMessage = &Tab_SaveFileOK;
    } else {
        LEC_EEPROM(0);   // the memory matches the boards again
        INIT_ENTREE();
        TabMessage = &Tab_ErrSauve;
    }
    AFF_MESSAGE_RETOUR(APPEL_ETALONNAGE_);
}

// ---- Electrical calibration page ----

void T_ETALONNAGE(unsigned char kind) {
    // During a recording no page is opened and no state is changed.
    if (TEST_ACQUIS_(T_MENU_NEW)) return;
    PagePropre();
    if (kind == 1) {
        TypeEtalonnage = 1;
        Ligne(0, &M_Ajustage_Titre, {&Men_Confirmer_Zero});
        LigneMax = 1;
        AffSupEcran = AffListeZero;
        TabMessage = &Tab_EtatZero;
    } else {
        TypeEtalonnage = 2;
        // T_PAGE_ETAL draws its own menu, hence the return that skips the AFF_MENU below.
        T_PAGE_ETAL();
        return;
    }
    AFF_MENU();
}

void T_ETAL() { T_ETALONNAGE(2); }

// Kinds 1 to 4 become choices 0 to 3, except that high-impedance kinds 1 and 2 become 4 and 5:
// kind 2 gives 1 normally and 5 with high impedance. An empty or other slot shows 0, the same as
// kind 1, so TypeCarte alone cannot tell whether a board is fitted.
void CALCUL_TYPE_CARTE() {
    for (int i = 0; i < 6; ++i) {
        const int p = PresenceCarte[i];
        if (p < 1 || p > 4) {
            TypeCarte[i] = 0;
            continue;
        }
        // A high-impedance universal or twelve-channel board: its own text, 4 or 5.
        TypeCarte[i] = static_cast<char>(CarteHauteImpedance[i] == 1 && p <= 2 ? p + 3 : p - 1);
    }
}

void T_PAGE_ETAL() {
    // Lifts the stop on the coefficient table that APPEL_ETAL and APPEL_SAUVE_ETAL set while their
    // boxes are open.
    ArretAffCoeff = 0;
    ContexteIHM.TypeIHM = cIHMEtalonnage;
    TypeEtalonnage = 2;
    CALCUL_TYPE_CARTE();
    // Clears every line first: the board line is filled place by place further down and relies on
    // its unused places being null.
    for (int l = 0; l < cNbLigneMenu; ++l) Ligne(l, nullptr, {});
    // The input number key appears only when a single input is calibrated, and the key for other
    // inputs only above 18 inputs.
    if (ChoixNbEntEtalonne != 0) {
        if (Entree_Maximum > 18)
            Ligne(0, &M_TypeEtal, {&Men_Type_Etal, &Men_Entree_Etal, &Men_EntreeEtal, &Men_Autre_Entree_Etal});
        else
            Ligne(0, &M_TypeEtal, {&Men_Type_Etal, &Men_Entree_Etal, &Men_EntreeEtal});
    } else if (Entree_Maximum > 18) {
        Ligne(0, &M_TypeEtal, {&Men_Type_Etal, &Men_Entree_Etal, &Men_Autre_Entree_Etal});
    } else {
        Ligne(0, &M_TypeEtal, {&Men_Type_Etal, &Men_Entree_Etal});
    }
    // The second line follows the calibration type. A type without a value to choose, such as
    // cEtalJauge, gets the launch key alone.
    switch (ChoixElecV) {
    case cEtalGain: Ligne(1, &M_TensionEtal, {&Men_EtalTens, &Men_APPEL_ETAL}); break;
    case cEtalCapteur: Ligne(1, &M_ValeurCapteur, {&Men_ValeurCapteur, &Men_APPEL_ETAL}); break;
    case cEtalPT100: Ligne(1, &M_EtalPT100Titre, {&Men_EtalPT100, &Men_APPEL_ETAL}); break;
    default: Ligne(1, &M_LanceEtal, {&Men_APPEL_ETAL}); break;
    }
    std::vector<const tF_MENU_FAR*> cartes;
    // The first slot has its key even when empty, so the line is not left without one; the others
    // need a board of kind 1 to 4.
    cartes.push_back(&Men_CARTE[0]);
    for (int i = 1; i < 6; ++i)
        if (PresenceCarte[i] >= 1 && PresenceCarte[i] <= 4) cartes.push_back(&Men_CARTE[i]);
    for (int i = 0; i < 3; ++i)
        if (PresenceCarte[i] == cCarteLente) cartes.push_back(&Men_PT200[i]);
    pTabMesMenu[2] = &M_TypeCarte;
    // Boards come before PT200 options in the list, so when the line is too short the options are
    // the first to go.
    for (size_t k = 0; k < cartes.size() && k < static_cast<size_t>(cNbToucheLigne); ++k)
        Tab_Menu_Fi[2 * cNbToucheLigne + k] = cartes[k];
    Ligne(3, &M_Sauvegarde, {&Men_APPEL_SAUVE_ETAL});
    LigneMax = 4;
    AffSupEcran = AFF_COEFFICIENT;
    AttenteAffCoef.store(0);   // the table comes with the page, not a second later
    // Without an image the tables are still ready, but nothing is drawn.
    if (ImageCairo[cCairo_ZONE_VECTEUR] != nullptr) AFF_MENU();
}

void MOD_ETAL() {
    // A value past the last choice starts again at the first.
    if (ChoixElecV > cEtalJauge) ChoixElecV = cEtalGain;
    if (ChoixNbEntEtalonne > 1) ChoixNbEntEtalonne = 0;
    const uint8_t pas = ChoixElecV == cEtalPT100 ? 13 : 22;
    // The type can change under a voltage already chosen: choice 15 is valid among the 22 gain
    // values but not among the 13 of PT100, and goes back to 0.
    if (TensionV >= pas) TensionV = 0;
    T_PAGE_ETAL();
}

void MOD_VOIE_ETAL() {
    const int dernier = Entree_Maximum > 0 ? Entree_Maximum - 1 : 0;
    // Stepping below 0 wraps the byte to 255, which selects the last input; any other excess
    // selects the first. With 18 inputs, 255 gives 17 and 18 gives 0.
    if (EntreeEtalonne > dernier) EntreeEtalonne = static_cast<uint8_t>(EntreeEtalonne == 255 ? dernier : 0);
    T_PAGE_ETAL();
}

void APPEL_ETAL() {
    // Keeps the coefficient table from being redrawn over the box. Cancelling goes through T_ETAL,
    // which lets it run again.
    ArretAffCoeff = 1;
    switch (ChoixElecV) {
    case cEtalCapteur: TabMessage = &Tab_Capteur; break;
    case cEtalPT100: TabMessage = &Tab_Pt100; break;
    case cEtalJauge: TabMessage = &Tab_Jauge; break;
    default: TabMessage = &Tab_Gain; break;
    }
    Fonc_Return = APPEL_ETALONNAGE;
    Fonc_Annule = T_ETAL;
    FENETRE_CENTRE(cFenetreAnnul_valide);
}

void APPEL_ETALONNAGE() {
    TabMessage = &Tab_EtalEnCours;
    FENETRE_CENTRE(cFenetreRien);
    // The keys are removed before the sequence starts, so none of the page's handlers stays on
    // offer while it runs.
    RESET_TAB_MENU();
    APPEL_ETALONNAGE_LENTE();
}

void APPEL_ETALONNAGE_LENTE() {
    // Set before the sequence, so that the abort context is in force throughout it.
    ContexteIHM.Contexte_Touche = cTch_Abort;
    ETALONNAGE();
    SET_SRQ_ALARM(256);
    AppelEtal = 1;   // the housekeeping pass shows the calibration page again
}

// Starts the sequence directly, without the confirmation and progress boxes, and still ends with
// the alarm and the AppelEtal request.
void APPEL_ETAL_REMOTE() { APPEL_ETALONNAGE_LENTE(); }

void APPEL_SAUVE_ETAL() {
    ArretAffCoeff = 1;
    TabMessage = &Tab_SauveEtal;
    Fonc_Return = APPEL_SAUVE_ETALONNAGE;
    Fonc_Annule = T_ETAL;
    FENETRE_CENTRE(cFenetreAnnul_valide);
}

void APPEL_SAUVE_ETALONNAGE() {
    // The mechanical page shares this save function and is sent to its own save before any
    // electrical coefficient is touched.
    if (ContexteIHM.TypeIHM == cIHMMecanique) {
        APPEL_SAUVE_MECANIQUE();
        return;
    }
    // This key sequence turns the save into a factory one. SauvegardeUsine stays at 1 afterwards,
    // until the offset page or a factory reload clears it.
    if (OnAAppuyerSurF7PuisF3 == 3) SauvegardeUsine = 1;
    if (SauvegardeUsine == 1) {
        const std::string texte = std::string(POS_MESS_C(&M_SauvEnCours, 0)) + "\n" + POS_MESS_C(&M_SauvEnCours, 1) + "\nUSINE";
        FENETRE_MESSAGE_RETOUR(cFenetreRien, texte.c_str());
    } else {
        TabMessage = &Tab_SauvEnCours;
        FENETRE_CENTRE(cFenetreRien);
    }
    DateMaintenant();
    ECRIT_EEPROM_AJUST_ELEC();
    COHERENCE_EEPROM(0);
    // The error flags are read after the write and the coherence pass. A failure shows a message
    // that leads back to the page, a success goes there at once.
    if (ErreurEepromCarte()) {
        TabMessage = &Tab_ErrSauve;
        AFF_MESSAGE_RETOUR(T_ETAL);
    } else {
        TabMessage = nullptr;
        T_ETAL();
    }
    // Raised after a failure as well as a success, so a remote controller learns that the save is
    // over.
    SET_SRQ_ALARM(256);
}

// Reverses CALCUL_TYPE_CARTE: choice 5 becomes kind 2 with high impedance, and choice 1 becomes
// kind 2 without it. A choice outside 0 to 5 leaves the slot as it was. Rebuilding the page then
// derives TypeCarte again, which puts an empty slot back to 0.
void MOD_CARTE() {
    for (int i = 0; i < 6; ++i) {
        // Only fitted analogue boards change kind: empty and bus-interface slots stay.
        if (PresenceCarte[i] < 1 || PresenceCarte[i] > 4) continue;
        const int t = TypeCarte[i];
        if (t == 4 || t == 5) {
            PresenceCarte[i] = static_cast<char>(t - 3);
            CarteHauteImpedance[i] = 1;
        } else if (t >= 0 && t <= 3) {
            PresenceCarte[i] = static_cast<char>(t + 1);
            CarteHauteImpedance[i] = 0;
        }
    }
    T_PAGE_ETAL();
}

void MOD_OPTION_PT200() {
    // Keeps the lowest bit only, so stepping past 1 to 2 comes back to 0, and 255 gives 1.
    for (char& p : PresencePt200) p = static_cast<char>(p & 1);
    T_PAGE_ETAL();
}

void MOD_CARTE_EPA() { SAUVE_CONF_APPAREIL(); }

void MOD_VALCAPT() {
    // Holds the sensor value between 100 and 400: 99 becomes 100 and 401 becomes 400, before the
    // page shows it.
    if (TempCapteur <= 99) TempCapteur = 100;
    if (TempCapteur > 400) TempCapteur = 400;
    T_PAGE_ETAL();
}
