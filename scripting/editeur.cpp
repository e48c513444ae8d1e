// On-screen script editor: the text model over Script (cursor, buffer transfer, new lines,
// deletions, moves, quoted names, renaming) and the editor's geometry. Main thread; the
// keyboard buffer is shared with the key handler under verrou_buffer.
#include "core/type.h"
#include "remote/var_itf.h"
#include "scripting/editeur.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "core/varconf.h"
#include "paper/nom_voie.h"
#include "platform/calllog.h"
#include "scripting/services.h"
#include "settings/services.h"
#include "ui/clavier.h"
#include "ui/contexte_ihm.h"
#include "ui/message_text.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

short PositionCurseurX = 0, PositionCurseurY = 0;
int ligne_active = 0;
int colonne_active = 0;
int LargeurZoneScript = 0;
char SurbrillanceActive = 0;
int colonne_gauche_selected = 0, colonne_droite_selected = 0;
char ModeFonction = 0;
std::mutex verrou_buffer;   // guards BufferNom, CurseurNom and LongBufferNom
int mode_saisie_script = 0;

namespace {

int LargeurCairo(char c) {
    const char t[2] = {c, '\0'};
    return LongMessX(t);
}

constexpr int cDerniereLigne = 11;
constexpr int cLongMaxLigne = 199;

int Slot() { return std::clamp(Entree_Courante - PREMIERE_VOIE_FONCTION, 0, 23); }
char* Ligne(int l) { return Script[Slot()][std::clamp(l, 0, cDerniereLigne)]; }
std::string Texte(int l) { return std::string(Ligne(l), strnlen(Ligne(l), cLongMaxLigne)); }
void Ecrire(int l, const std::string& t) {
    std::memset(Ligne(l), 0, 200);
    std::memcpy(Ligne(l), t.c_str(), std::min<size_t>(t.size(), cLongMaxLigne));
}

int Largeur(const std::string& t) {
    int w = 0;
    for (char c : t) w += LargeurCaractereScript(c);
    return w;
}
int Limite() { return LargeurZoneScript - LongCarMax; }

// Lines l and l + 1 fit on one line.
bool Tiennent(int l) { return LARGEUR_LIGNE(l) + LARGEUR_LIGNE(l + 1) < Limite(); }

}  // namespace

int COLONNE_SOUS(int l, int x) {
    const std::string t = Texte(l);
    int w = 0;
    for (size_t k = 0; k < t.size(); ++k) {
        w += LargeurCaractereScript(t[k]);
        if (w > x) return static_cast<int>(k);
    }
    return static_cast<int>(t.size());
}

namespace {

void DECALE_LIGNE_HAUT(int depuis) {
    for (int l = depuis; l < cDerniereLigne; ++l) Ecrire(l, Texte(l + 1));
    Ecrire(cDerniereLigne, "");
}

}  // namespace

int (*LargeurCaractereScript)(char c) = LargeurCairo;

tRectangle CALCUL_REC_SAISIE() {
    const int H = HauteurPolice(cPoliceCurseur);
    const int gauche = MaxEcranX / 4 - 5;
    const int largeurFenetre = MaxEcranX - gauche;
    return tRectangle{static_cast<short>(gauche + 3 * H), static_cast<short>(FinStatusY + 4 * H),
                      static_cast<short>(largeurFenetre - 9 * H), static_cast<short>(25 * H), 0,
                      0x00FAFEE4u, 0x00000000u};
}

int LARGEUR_LIGNE(int l) {
    if (l < 0 || l > cDerniereLigne) return 0;
    return Largeur(Texte(l));
}

void SAUT_LIGNE() {
    VKR_PROBE("SAUT_LIGNE");   // noted for the checks of the key dispatch
    const int l = ligne_active;
    if (l >= cDerniereLigne) return;
    const std::string t = Texte(l);
    const std::string reste = t.substr(std::min<size_t>(colonne_active, t.size()));
    if (l == cDerniereLigne - 1) {
        if (!Tiennent(l)) return;
        Ecrire(l, t.substr(0, std::min<size_t>(colonne_active, t.size())));
        Ecrire(cDerniereLigne, reste + Texte(cDerniereLigne));
        ligne_active = cDerniereLigne;
        colonne_active = 0;
        return;
    }
    if (Tiennent(cDerniereLigne - 1)) {
        Ecrire(cDerniereLigne - 1, Texte(cDerniereLigne - 1) + Texte(cDerniereLigne));
        for (int k = cDerniereLigne; k > l + 1; --k) Ecrire(k, Texte(k - 1));
        Ecrire(l + 1, reste);
        Ecrire(l, t.substr(0, std::min<size_t>(colonne_active, t.size())));
    }
    ligne_active = l + 1;
    colonne_active = 0;
}

void TRANSVASE_BUFFER() {
    std::lock_guard<std::mutex> l(verrou_buffer);
    int deplaces = 0;
    size_t n = strnlen(BufferNom, sizeof BufferNom);
    size_t k = 0;
    while (k < n && deplaces < 200) {
        const char c = BufferNom[k];
        const std::string t = Texte(ligne_active);
        const int col = std::min<int>(colonne_active, static_cast<int>(t.size()));
        const int avant = Largeur(t.substr(0, col));
        if (col < 198 && static_cast<int>(t.size()) < cLongMaxLigne && avant < Limite()) {
            Ecrire(ligne_active, t.substr(0, col) + c + t.substr(col));
            colonne_active = col + 1;
            ++k;
            ++deplaces;
        } else if (ligne_active < cDerniereLigne) {
            const int avantLigne = ligne_active;
            SAUT_LIGNE();
            if (ligne_active == avantLigne) ++k;   // no room below: the character is lost
        } else {
            ++k;   // the last line is full: the character is lost
        }
    }
    std::memset(BufferNom, 0, sizeof BufferNom);
    CurseurNom = 0;
    if (ModeFonction != 0 && colonne_active > 0) --colonne_active;
    ModeFonction = 0;
}

void MOV_RIGHT() {
    const std::string t = Texte(ligne_active);
    if (colonne_active < static_cast<int>(t.size()) &&
        Largeur(t.substr(0, colonne_active)) < LargeurZoneScript - LongCarMax) {
        ++colonne_active;
    } else if (ligne_active < cDerniereLigne) {
        ++ligne_active;
        colonne_active = 0;
    }
}

void MOV_LEFT() {
    if (colonne_active > 0) {
        --colonne_active;
    } else if (ligne_active > 0) {
        --ligne_active;
        const int n = static_cast<int>(Texte(ligne_active).size());
        colonne_active = LARGEUR_LIGNE(ligne_active) >= Limite() && n > 0 ? n - 1 : n;
    }
}

void MOV_DOWN() {
    if (ligne_active >= cDerniereLigne) {
        ligne_active = 0;
        colonne_active = static_cast<int>(Texte(0).size());
        return;
    }
    const int x = Largeur(Texte(ligne_active).substr(0, colonne_active));
    ++ligne_active;
    colonne_active = COLONNE_SOUS(ligne_active, x);
}

void MOV_UP() {
    if (ligne_active <= 0) {
        ligne_active = cDerniereLigne;
        colonne_active = static_cast<int>(Texte(cDerniereLigne).size());
        return;
    }
    const int x = Largeur(Texte(ligne_active).substr(0, colonne_active));
    --ligne_active;
    colonne_active = COLONNE_SOUS(ligne_active, x);
}

void SUPPR_CARAC() {
    std::lock_guard<std::mutex> v(verrou_buffer);
    const std::string t = Texte(ligne_active);
    if (colonne_active > 0) {
        const int col = std::min<int>(colonne_active, static_cast<int>(t.size()));
        Ecrire(ligne_active, t.substr(0, col - 1) + t.substr(col));
        colonne_active = col - 1;
        return;
    }
    if (ligne_active == 0 || !Tiennent(ligne_active - 1)) return;
    const int l = ligne_active - 1;
    const int fin = static_cast<int>(Texte(l).size());
    Ecrire(l, Texte(l) + t);
    DECALE_LIGNE_HAUT(ligne_active);
    ligne_active = l;
    colonne_active = fin;
}

void TOUCHE_SUPPR() {
    VKR_PROBE("TOUCHE_SUPPR");   // noted for the checks of the key dispatch
    std::lock_guard<std::mutex> v(verrou_buffer);
    const std::string t = Texte(ligne_active);
    if (colonne_active < static_cast<int>(t.size())) Ecrire(ligne_active, t.substr(0, colonne_active) + t.substr(colonne_active + 1));
}

void AJOUT_TAB() {
    std::lock_guard<std::mutex> v(verrou_buffer);
    const size_t n = strnlen(BufferNom, sizeof BufferNom);
    const int limite = std::min<int>(LongBufferNom > 0 ? LongBufferNom : 200, 255);
    const size_t pos = std::min<size_t>(CurseurNom, n);
    for (int k = 0; k < 3 && static_cast<int>(strnlen(BufferNom, sizeof BufferNom)) < limite; ++k) {
        std::memmove(BufferNom + pos + 1, BufferNom + pos, strnlen(BufferNom, sizeof BufferNom) - pos + 1);
        BufferNom[pos] = ' ';
    }
    CurseurNom = static_cast<unsigned char>(std::min<size_t>(pos + 3, 255));
}

bool DANS_SIMPLE_QUOTE() {
    SurbrillanceActive = 0;
    const std::string t = Texte(ligne_active);
    const int col = std::min<int>(colonne_active, static_cast<int>(t.size()));
    const int quotes = static_cast<int>(std::count(t.begin(), t.begin() + col, '\''));
    if (quotes % 2 == 0) return false;
    const size_t ouvre = t.rfind('\'', col > 0 ? col - 1 : 0);
    const size_t ferme = t.find('\'', col);
    if (ouvre == std::string::npos || ferme == std::string::npos) return false;
    SurbrillanceActive = 1;
    colonne_gauche_selected = static_cast<int>(ouvre) + 1;
    colonne_droite_selected = static_cast<int>(ferme);
    return true;
}

void AFFICHE_VOIE_RETOUR_CANAL(int ch) {
    char nom[64];
    TR_NOM_VOIE(nom, static_cast<uint8_t>(ch));
    std::string n = nom;
    while (!n.empty() && n.back() == ' ') n.pop_back();
    if (DANS_SIMPLE_QUOTE()) {
        const std::string t = Texte(ligne_active);
        Ecrire(ligne_active, t.substr(0, colonne_gauche_selected) + n + t.substr(colonne_droite_selected));
        colonne_active = colonne_gauche_selected + static_cast<int>(n.size());
        SurbrillanceActive = 0;
        return;
    }
    std::lock_guard<std::mutex> v(verrou_buffer);
    const std::string cite = "'" + n + "'";
    const size_t longueur = strnlen(BufferNom, sizeof BufferNom);
    std::snprintf(BufferNom + longueur, sizeof BufferNom - longueur, "%s", cite.c_str());
}

void CHANGE_NOM_VOIE_SCRIPT(const char* ancien, const char* nouveau) {
    for (int s = 0; s < 24; ++s) CHANGE_NOM_VOIE_SCRIPT(ancien, nouveau, s);
}

void CHANGE_NOM_VOIE_SCRIPT(const char* ancien, const char* nouveau, int slot) {
    if (ancien == nullptr || nouveau == nullptr || ancien[0] == '\0') return;
    if (slot < 0 || slot >= 24) return;
    const std::string motif = std::string("'") + ancien + "'";
    const std::string par = std::string("'") + nouveau + "'";
    for (int s = slot; s == slot; ++s) {
        for (int l = 0; l <= cDerniereLigne; ++l) {
            std::string t(Script[s][l], strnlen(Script[s][l], cLongMaxLigne));
            size_t pos = 0;
            bool change = false;
            while ((pos = t.find(motif, pos)) != std::string::npos) {
                t.replace(pos, motif.size(), par);
                pos += par.size();
                change = true;
            }
            if (!change) continue;
            // What no longer fits is pushed onto the next line.
            size_t garde = t.size();
            while (garde > 0 && (garde > static_cast<size_t>(cLongMaxLigne) || Largeur(t.substr(0, garde)) > 700 - LongCarMax))
                --garde;
            std::string reste = t.substr(garde);
            t.resize(garde);
            std::memset(Script[s][l], 0, 200);
            std::memcpy(Script[s][l], t.c_str(), t.size());
            if (!reste.empty() && l < cDerniereLigne) {
                std::string suivante = reste + std::string(Script[s][l + 1], strnlen(Script[s][l + 1], cLongMaxLigne));
                suivante.resize(std::min<size_t>(suivante.size(), cLongMaxLigne));
                std::memset(Script[s][l + 1], 0, 200);
                std::memcpy(Script[s][l + 1], suivante.c_str(), suivante.size());
            }
        }
    }
}

void AFF_SCRIPT_CYCLIQUE() {
    VKR_PROBE("AFF_SCRIPT_CYCLIQUE");   // noted for the checks of the periodic display
    if (mode_saisie_script != 1) return;
    // Nothing moves or is drawn under an open list or confirmation.
    if (ContexteIHM.TypeIHM != cIHMScript) return;
    TRANSVASE_BUFFER();
    DESSIN_ZONE_SCRIPT();
}

void quitscript() {
    mode_saisie_script = 0;
    EFFACER_CLAVIER();
    {
        std::lock_guard<std::mutex> v(verrou_buffer);
        std::memset(BufferNom, 0, sizeof BufferNom);
        CurseurNom = 0;
    }
    SAUVEGARDE_SCRIPT();
    FENETRE_ENTREE();
    // A script that built leaves the page as it was: the channel window comes back (an error
    // shows the compile window instead).
    if (ContexteIHM.TypeIHM == cIHMScript) FENETRE_ENTREE();
}
