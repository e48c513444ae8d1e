// One-line summaries of a trigger condition and the check of its thresholds against their
// channels' spans. The builders return the text with icon tokens (edges, warning) so that one
// painter draws every summary and the texts can be compared as strings. Main thread.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "acquisition/board_tables.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "display/reticule.h"
#include "display/temps_textes.h"
#include "paper/nom_voie.h"
#include "power/epa_ecrans.h"
#include "power/services.h"
#include "platform/calllog.h"
#include "settings/declencheur.h"
#include "settings/services.h"
#include "settings/textes_trigger.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/texte.h"

namespace {

bool ModeEpa() { return Config.Valid_Epa_1000 == 1; }

std::string Label(int ch) {
    char t[64] = {};
    if (ModeEpa()) CALCUL_NOM_PARAM(t, static_cast<char>(ch), 0, 0);
    else Mess_Voie(t, static_cast<char>(ch));
    return t;
}

std::string Valeur(int ch, int k) {
    if (ch < 0 || ch >= NB_VOIE) return {};
    char t[64] = {};
    if (ModeEpa()) {
        char bas[48] = {}, haut[48] = {};
        CALCUL_SUP_TRIGGER(bas, haut, static_cast<char>(ch), 0);
        return k == 0 ? bas : haut;
    }
    CALCUL_MESSAGE_OU_LOG(t, Config.TrigEnt[ch][k], static_cast<char>(ch), 1);
    ENLEVE_ZERO_LOGARITHME(t, static_cast<char>(ch));
    // Leading blanks of the fixed-width formatter are no use inside a line.
    const char* p = t;
    while (*p == ' ') ++p;
    return p;
}

// ") " and the edge icon in edge mode, ") > " / ") < " in level mode.
std::string Direction(bool edge, int direction) {
    if (edge) return std::string(") ") + (direction == 1 ? cIconeFrontMoins : cIconeFrontPlus);
    return POS_MESS_C(&M_SupInf, direction == 1 ? 1 : 0);
}

bool EstDepart(const tTrigger_7381_1* t) { return t == &Config.TrigDepart.Trigger; }

}  // namespace

void TEXTE_PERIODE(char* text, size_t size, int code) {
    char t[cLongTexteTemps] = {};
    CALCUL_VRAI_TEMPS(t, CalculTempsBaseDeTemps(code));
    std::snprintf(text, size, "%s", t);
}

std::string TEXTE_TRIGGER_SIMPLE(const tBuffer_Trigger& b) {
    const int k = b.NumeroTrigger == 1 ? 1 : 0;
    std::string s = Label(b.VoieTrigger);
    s += POS_MESS(&M_DeclSeuil);
    s += static_cast<char>('1' + k);
    s += Direction(b.Front_Niveau == 0, b.FrontTrigEnt);
    s += Valeur(b.VoieTrigger, k);
    return s;
}

std::string TEXTE_SEUIL_SEUIL(const tTrigger_7381_1& t) {
    std::string s;
    if (t.PlusOuEt == 2 && !ModeEpa()) {
        if (!TST_ONOFF(t.TrigComplexe[0])) return POS_MESS(&M_NoMoreTrig);
        const int n = NB_ONOFF_TOTAL(t.TrigComplexe[0]);
        char p[32];
        TEXTE_PERIODE(p, sizeof p, Config.TrigDepart.PenteTemps);
        s = std::string(POS_MESS(&M_Pente1)) + p + " ";
        int vus = 0;
        for (int ch = 0; ch < NB_VOIE; ++ch) {
            if (!TST_B_ONOFF(t.TrigComplexe[0], ch)) continue;
            if (vus == 6) {
                s += POS_MESS(&M_Etcaetera);
                break;
            }
            if (vus > 0) s += "; ";
            s += Label(ch);
            if (n < 3) s += ":" + Valeur(ch, 0);
            ++vus;
        }
        return s;
    }
    const int n = NB_ONOFF_TOTAL(t.TrigComplexe[0]) + NB_ONOFF_TOTAL(t.TrigComplexe[1]);
    if (n == 0) return POS_MESS(&M_NoMoreTrig);
    const bool edge = t.Front_Niveau == 0 && TriggerFrontPossible == 0;
    const char* lien = POS_MESS(t.PlusOuEt != 0 ? &M_And : &M_Or);
    int vus = 0;
    for (int k = 0; k < 2; ++k) {
        for (int ch = 0; ch < NB_VOIE; ++ch) {
            if (!TST_B_ONOFF(t.TrigComplexe[k], ch)) continue;
            if (vus == 3) return s + POS_MESS(&M_Etcaetera);
            if (vus > 0) s += lien;
            s += Label(ch);
            s += POS_MESS(&M_DeclSeuil);
            s += static_cast<char>('1' + k);
            s += Direction(edge, TST_B_ONOFF(t.FrontTrigComplexe[k], ch) ? 1 : 0);
            if (n < 3) s += Valeur(ch, k);
            ++vus;
        }
    }
    return s;
}

std::string TEXTE_TRIG_GLITCHE(const tTrigger_7381_1& t) {
    std::string s = std::string(POS_MESS(&M_Trig_Voie_Glich)) + " ";
    if (Config.TriphaseGlitch == 1) {
        s += POS_MESS(&M_Glitch_Triphase);
    } else if (t.VoieTrigger < NB_VOIE) {
        char nom[64] = {};
        TR_NOM_VOIE(nom, t.VoieTrigger);
        std::string n = nom;
        while (!n.empty() && n.back() == ' ') n.pop_back();
        s += n;
    }
    char f[32];
    std::snprintf(f, sizeof f, " (s:%d %%)", Config.SensibiliteGlitch);
    return s + f;
}

std::string TEXTE_TRIGGER_LOGIQUE(const tTrigger_7381_1& t) {
    char l1[48] = {}, l2[48] = {};
    CALCUL_TRIG_TEXTE(l1, l2, &t);
    std::string s(1, t.Front_Niveau == 0 ? cIconeFrontDiff : '=');
    s += l1;
    // With 32 lines the pattern takes two rows and the combination follows the second.
    if (cVoieLogMax > 16) s += std::string("\n ") + l2;
    s += " ";
    s += POS_MESS_C(&M_LOG_ANDOR, t.TrigLogiqueORAND == 1 ? 1 : 0);
    return s;
}

std::string TEXTE_TRIG_LOG_ECR(const tTrigger_7381_1& t) {
    char l1[48] = {}, l2[48] = {};
    CALCUL_TRIG_TEXTE(l1, l2, &t);
    std::string s(1, t.Front_Niveau == 0 ? cIconeFrontDiff : '=');
    s += l1;
    s += " ";
    return s + POS_MESS_C(&M_LOG_ANDOR, t.TrigLogiqueORAND == 1 ? 1 : 0);
}

void MES_FILTRE_TRIGGER(char* text) {
    const uint32_t n = Config.NbFiltreTrigger;
    if (n <= 999) {
        std::snprintf(text, 24, "%u%cs", static_cast<unsigned>(n), RET_MICRO_LANGUE());
        return;
    }
    char t[16];
    std::snprintf(t, sizeof t, "%u.%03u", static_cast<unsigned>(n / 1000), static_cast<unsigned>(n % 1000));
    size_t l = std::strlen(t);
    while (l > 0 && t[l - 1] == '0') t[--l] = 0;
    if (l > 0 && t[l - 1] == '.') t[--l] = 0;
    std::snprintf(text, 24, "%s ms", t);
}

uint8_t TEST_VALID_TRIGGER(const tTrigger_7381_1* t) {
    if (t == nullptr || t->VoieOuLogique == 1 || ModeEpa()) return 0;
    switch (t->VoieTriggerSimple) {
        case 0: {
            const int ch = t->VoieTrigger;
            if (ch >= NB_VOIE) return 1;
            CALCUL_TRIG_LCD(static_cast<char>(ch));
            return ValTriggerNormer[ch][t->NumeroTrigger == 1 ? 1 : 0] == 65535 ? 1 : 0;
        }
        case 1:
            for (int k = 0; k < 2; ++k)
                for (int ch = 0; ch < NB_VOIE; ++ch)
                    if (TST_B_ONOFF(t->TrigComplexe[k], ch) && ValTriggerNormer[ch][k] == 65535) return 1;
            return 0;
        default:
            return 0;
    }
}

std::string TEXTE_RECAP_TRIGGER(const tTrigger_7381_1* t) {
    if (t == nullptr) return {};
    std::string s;
    if (TEST_VALID_TRIGGER(t) == 1) s += cIconeAttention;
    if (t->VoieOuLogique == 1) {
        s += TEXTE_TRIGGER_LOGIQUE(*t);
    } else if (t->VoieTriggerSimple == 2) {
        return s + TEXTE_TRIG_GLITCHE(*t);   // never with a filter line
    } else if (t->VoieTriggerSimple == 1) {
        s += TEXTE_SEUIL_SEUIL(*t);
    } else {
        const tBuffer_Trigger b{t->VoieTrigger, t->NumeroTrigger,
                                static_cast<uint8_t>(TriggerFrontPossible == 1 ? 1 : t->Front_Niveau),
                                t->FrontTrigEnt};
        s += TEXTE_TRIGGER_SIMPLE(b);
    }
    if (EstDepart(t) && Config.FiltreTrigger == 1 && Config.TrigDepart.Trigger.Front_Niveau == 1) {
        char f[24];
        MES_FILTRE_TRIGGER(f);
        s += std::string("\n") + POS_MESS(&M_Filtre) + f;
    }
    return s;
}

// ---- Painter ----

namespace {

void Ligne(const std::string& l) {
    const int h = HauteurCarac;
    std::string morceau;
    auto vider = [&] {
        if (!morceau.empty()) ECR_TEXTE(morceau.c_str());
        morceau.clear();
    };
    for (char c : l) {
        tPNG* icone = nullptr;
        switch (c) {
            case cIconeFrontPlus: icone = &XIconefrontplus; break;
            case cIconeFrontMoins: icone = &XIconefrontmoins; break;
            case cIconeFrontDiff: icone = &XIconefrontdiff; break;
            case cIconeAttention: icone = &XIconepetitattention; break;
            default: morceau += c; continue;
        }
        vider();
        INIT_PNG(icone);
        const bool attention = c == cIconeAttention;
        if (attention) CurseurX = static_cast<short>(CurseurX + h / 4);
        AFFICH_ICONE(CoulFond, icone, CurseurX, CurseurY - (icone->H > h ? (icone->H - h) / 2 : 0));
        CurseurX = static_cast<short>(CurseurX + (icone->L > 0 ? icone->L : h));
        if (attention) CurseurX = static_cast<short>(CurseurX + h / 4);
    }
    vider();
}

}  // namespace

// Lines centred on the cursor's row, one character height apart, from the same left edge.
void AFF_TEXTE_RECAP(const std::string& text) {
    const short x = CurseurX, y = CurseurY;
    const int h = HauteurCarac;
    const int lignes = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    size_t debut = 0;
    for (int k = 0; k < lignes; ++k) {
        const size_t fin = std::min(text.find('\n', debut), text.size());
        CurseurX = x;
        CurseurY = static_cast<short>(y - (lignes - 1) * h / 2 + k * h);
        Ligne(text.substr(debut, fin - debut));
        debut = fin + 1;
    }
}

void AFF_RECAP_TRIGGER(tTrigger_7381_1* trigger) {
    VKR_PROBE("AFF_RECAP_TRIGGER");
    AFF_TEXTE_RECAP(TEXTE_RECAP_TRIGGER(trigger));
}

void AFF_TRIGGER_UNIQUE(tTrigger_7381_1* t) {
    if (t == nullptr) return;
    const tBuffer_Trigger b{t->VoieTrigger, t->NumeroTrigger,
                            static_cast<uint8_t>(TriggerFrontPossible == 1 ? 1 : t->Front_Niveau), t->FrontTrigEnt};
    AFF_TEXTE_RECAP(TEXTE_TRIGGER_SIMPLE(b));
}

void AFF_TRIGGER_SIMPLE(const tBuffer_Trigger& b) { AFF_TEXTE_RECAP(TEXTE_TRIGGER_SIMPLE(b)); }
void AFF_SEUIL_SEUIL(tTrigger_7381_1* t) {
    if (t != nullptr) AFF_TEXTE_RECAP(TEXTE_SEUIL_SEUIL(*t));
}
void AFF_TRIG_GLITCHE(tTrigger_7381_1* t) {
    if (t != nullptr) AFF_TEXTE_RECAP(TEXTE_TRIG_GLITCHE(*t));
}
void AFF_TRIGGER_LOGIQUE(tTrigger_7381_1* t) {
    if (t != nullptr) AFF_TEXTE_RECAP(TEXTE_TRIGGER_LOGIQUE(*t));
}
void AFF_TRIG_LOG_ECR(tTrigger_7381_1* t) {
    if (t != nullptr) AFF_TEXTE_RECAP(TEXTE_TRIG_LOG_ECR(*t));
}
void AFFICH_ICONE_DIFF_EGALE(uint8_t front_niveau) {
    AFF_TEXTE_RECAP(std::string(1, front_niveau == 0 ? cIconeFrontDiff : '='));
}
