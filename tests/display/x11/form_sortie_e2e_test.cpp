// The display form on the running recorder's output page, where a recording or a memory is
// shown again: the option tab's reference section is offered only when that review shows a
// reference recording; its opacity and thickness stay within 1..9 and 1..32, and its time offset
// is typed in milliseconds on the keypad ("1.5" stores 1500 us and reads "1.5 ms"; a cancelled
// entry keeps the value). In XY with lines, the general tab offers the area box there alone.
// The values reach the set-up files when the form closes. Coordinates come from the status file.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/type_7381_1.h"
#include "core/varconfbase.h"
#include "support/memoire_ecran.h"
#include "support/temproot.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/zones.h"
#include "xharness/xinput.h"

namespace {

std::string T(const tMessage* m, int line = 0) {
    ConfBase.Langue = 0;
    return POS_MESS_C(m, line);
}

class FormSortieE2E : public MemoireEcranTest {
 protected:
    std::string RootTag() const override { return "vkr-form-sortie"; }

    // "form=valid,x,y,l,h".
    bool Forme(Rect* f) const {
        const std::vector<int> v = Entiers("form");
        if (v.size() != 5 || v[0] != 1) return false;
        *f = {v[1], v[2], v[3], v[4]};
        return true;
    }
    std::string Onglet() const {
        const auto s = prog_.Statut();
        const auto it = s.find("onglet");
        return it == s.end() ? std::string() : it->second;
    }
    // The output page's "Ecran / configuration" key until the form shows.
    void Ouvrir(Rect* f) {
        ASSERT_TRUE(ToucherJusqua(
            [&](Rect* r) {
                Controle k;
                return TrouverTouche(T(&M_EcranConfig), &k, 2000) && (*r = k.r, true);
            },
            [&] { return Forme(f); }))
            << Statut();
    }
    // Tab p of `nombre` pressed until the status file shows it with `contenu`: four tabs below
    // (or three across), the others above them from 3 character heights in.
    void OuvrirOnglet(const Rect& f, int p, int nombre, int contenu) {
        const int c = static_cast<int>(Nombre("hauteur_carac"));
        const int l = nombre == 3 ? f.l / 3 : f.l / 4;
        const Rect o = p < 4 ? Rect{f.x + p * l, f.y + 2 * c + 4, l, 2 * c} : Rect{f.x + 3 * c + (p - 4) * l, f.y + 4, l, 2 * c};
        const std::string attendu = std::to_string(nombre) + "," + std::to_string(p) + "," + std::to_string(contenu);
        ASSERT_TRUE(ToucherJusqua(o, [&] { return Onglet() == attendu; }))
            << Onglet();
    }
    void OuvrirOptions(Rect* f) {
        Ouvrir(f);
        OuvrirOnglet(*f, 6, 7, 6);
        Controle inv;
        ASSERT_TRUE(TrouverControle(T(&M_Inv_Graphe), cControleCheckBox, &inv));
    }
    void Fermer() {
        ASSERT_TRUE(ToucherJusqua(
            [&](Rect* r) {
                Controle k;
                return TrouverControle(T(&M_Retour), cControleBouton, &k, 2000) && (*r = k.r, true);
            },
            [&] { Rect f; return !Forme(&f); }));
        GrapheCoherent("forme_sortie_fermee");
    }
    // The step controls of the open form, top to bottom.
    std::vector<Controle> Pas() const {
        std::vector<Controle> v;
        for (const Controle& k : Controles())
            if (k.kind == cControleIncInteger) v.push_back(k);
        return v;
    }
    std::string Valeur(size_t rang) const {
        const auto v = Pas();
        return rang < v.size() ? v[rang].texte : std::string();
    }
    // Presses the "+" or "-" of step control `rang` until it reads `fin`, each press once its
    // value is shown, then once more: it must stay `fin`.
    void PasJusqua(size_t rang, bool plus, const std::string& fin) {
        while (Valeur(rang) != fin) {
            const auto v = Pas();
            ASSERT_GT(v.size(), rang);
            const std::string avant = v[rang].texte;
            ASSERT_TRUE(Tapoter(Fleche(v[rang], plus)));
            ASSERT_TRUE(WaitUntil([&] { return Valeur(rang) != avant; }, 60000))
                << "the step did not move from " << avant << " towards " << fin;
        }
        const auto v = Pas();
        ASSERT_GT(v.size(), rang);
        ASSERT_TRUE(Tapoter(Fleche(v[rang], plus)));
        EXPECT_FALSE(WaitUntil([&] { return Valeur(rang) != fin; }, 2000)) << Valeur(rang);
    }
    // The time offset's button: the option tab's button whose text ends in " ms".
    bool Decalage(Controle* b) const {
        for (const Controle& k : Controles())
            if (k.kind == cControleBouton && k.texte.size() > 3 && k.texte.compare(k.texte.size() - 3, 3, " ms") == 0) {
                *b = k;
                return true;
            }
        return false;
    }
    // A key of the open keypad by its text.
    bool Cle(const std::string& t, Controle* k) const {
        for (const Controle& c : Controles())
            if (c.texte == t) {
                *k = c;
                return true;
            }
        return false;
    }
    std::string Saisie() const {
        std::string v = StatusText::OfRoot(root_).Value("resul_num");   // "[text]"
        if (v.size() < 2) return "";
        v = v.substr(1, v.size() - 2);
        v.erase(0, v.find_first_not_of(' '));
        return v;
    }
    // Opens the keypad from the offset button and types `texte` on its keys.
    void Taper(const std::string& texte) {
        Controle sept;
        ASSERT_TRUE(ToucherJusqua([&](Rect* r) { Controle b; return Decalage(&b) && (*r = b.r, true); },
                                  [&] { return Cle("7", &sept); }));
        // Each key pressed once, after the entry shows the previous one: a key the program
        // read is taken, and pressing it again would type it twice.
        std::string tape;
        for (char ch : texte) {
            tape += ch;
            Controle k;
            ASSERT_TRUE(Cle(std::string(1, ch), &k)) << ch;
            ASSERT_TRUE(Toucher(k.r));
            ASSERT_TRUE(WaitUntil([&] { return Saisie() == tape; }, 60000)) << Saisie() << " for " << tape;
        }
    }
    // Presses a keypad key until the keypad is gone and the form's offset button is back.
    void Finir(const std::string& cle) {
        ASSERT_TRUE(ToucherJusqua([&](Rect* r) { Controle k; return Cle(cle, &k) && (*r = k.r, true); },
                                  [&] { Controle k, b; return !Cle("7", &k) && Decalage(&b); }));
    }
    float DecalageSurDisque() const {
        const std::string b = ReadHostFile(root_ + "/root/vkr7395/confbase.bin");
        float v = -1;
        if (b.size() >= offsetof(tConfBase, DecalageRef) + sizeof v)
            std::memcpy(&v, b.data() + offsetof(tConfBase, DecalageRef), sizeof v);
        return v;
    }
    int OctetConfig(size_t offset) const {
        const std::string c = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
        return offset < c.size() ? static_cast<unsigned char>(c[offset]) : -1;
    }
};

TEST_F(FormSortieE2E, TheReferenceSectionComesWithAShownReferenceAndKeepsItsValuesInRange) {
    // A recording to a file, read back at once, without a reference: no reference section.
    Reglage(1);
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    Acquerir();
    ASSERT_TRUE(WaitStatus(prog_, "page_graphique", cPG_Sortie, 30000));
    int dents = 0;
    ASSERT_TRUE(DentsMontrees(&dents, 120000)) << dents;
    EXPECT_EQ(Nombre("aff_reference"), 0);
    Rect f;
    OuvrirOptions(&f);
    Controle b;
    EXPECT_TRUE(Pas().empty()) << "reference steps without a reference";
    EXPECT_FALSE(Decalage(&b));
    xvfb_.SaveScreen("form-option-no-reference");
    Fermer();

    // That recording named as the reference, asked for in the base image: the next recording
    // read back shows it, and the option tab offers its section.
    const std::string revu = prog_.Statut()["fichier_revu"];
    ASSERT_GT(revu.size(), 4u);
    ASSERT_TRUE(WriteHostFile(root_ + "/var/ftp/HD/ref.rec", ReadHostFile(root_ + "/var/ftp/HD/" + revu)));
    prog_.Stop();
    ASSERT_TRUE(WriteHostFile(root_ + "/root/reference", "/var/ftp/HD/ref.rec\n"));
    {
        std::string base = ReadHostFile(root_ + "/root/vkr7395/confbase.bin");
        ASSERT_GT(base.size(), offsetof(tConfBase, DemandeReference));
        base[offsetof(tConfBase, DemandeReference)] = 1;
        ASSERT_TRUE(WriteHostFile(root_ + "/root/vkr7395/confbase.bin", base));
    }
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    Acquerir();
    ASSERT_TRUE(WaitStatus(prog_, "page_graphique", cPG_Sortie, 30000));
    ASSERT_TRUE(WaitUntil([&] { return Nombre("aff_reference") == 1; }, 60000)) << Statut();
    OuvrirOptions(&f);
    ASSERT_TRUE(WaitUntil([&] { return Pas().size() == 2 && Decalage(&b); }, 20000)) << Statut();
    for (const Controle& k : Pas()) {
        EXPECT_GE(k.r.x, f.x);
        EXPECT_LE(k.r.x + k.r.l, f.x + f.l);
        EXPECT_LE(k.r.y + k.r.h, f.y + f.h);
    }

    // Opacity (first) within 1..9, thickness (second) within 1..32.
    PasJusqua(0, true, "9");
    PasJusqua(0, false, "1");
    PasJusqua(1, false, "1");
    PasJusqua(1, true, "32");

    // "1.5" typed and confirmed with the "ms" key: 1500 us, shown in milliseconds.
    Taper("1.5");
    Finir("ms");
    ASSERT_TRUE(Decalage(&b));
    EXPECT_EQ(b.texte, "1.5 ms");
    // A second entry cancelled keeps it.
    Taper("7");
    Finir(T(&M_Annuler));
    ASSERT_TRUE(Decalage(&b));
    EXPECT_EQ(b.texte, "1.5 ms");
    // A confirmation with no digit typed keeps it too.
    Taper("");
    Finir("ms");
    ASSERT_TRUE(Decalage(&b));
    EXPECT_EQ(b.texte, "1.5 ms");
    xvfb_.SaveScreen("form-option-reference");
    Fermer();
    EXPECT_EQ(DecalageSurDisque(), 1500.0f);
    EXPECT_EQ(OctetConfig(offsetof(tConfig_7381_1, OpaqueReference)), 1);
    EXPECT_EQ(OctetConfig(offsetof(tConfig_7381_1, EpaisseurReference)), 32);
}


TEST_F(FormSortieE2E, InXYWithLinesTheOutputPageOffersTheAreaBox) {
    Reglage(0);
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    Acquerir();
    PageSortie();
    // General tab: XY rebuilds the output page in XY, kept in the set-up file.
    Rect f;
    Ouvrir(&f);
    OuvrirOnglet(f, 0, 7, 0);
    const size_t visu = offsetof(tConfig_7381_1, ModeVisuLCD), lignes = offsetof(tConfig_7381_1, XYDotVecteur);
    const size_t aire = offsetof(tConfig_7381_1, AfficheAireXY);
    auto presser = [&](const std::string& texte, const std::function<bool()>& fait) {
        return ToucherJusqua(
            [&](Rect* r) {
                Controle k;
                return TrouverControle(texte, -1, &k, 2000) && (*r = {k.r.x, k.r.y, 16, k.r.h}, true);
            },
            fait);
    };
    ASSERT_TRUE(presser(T(&M_VisuaXY), [&] { Rect g; return !Forme(&g) && OctetConfig(visu) == cVisuXY; }));
    ASSERT_TRUE(WaitStatus(prog_, "page_graphique", cPG_Sortie, 30000));
    Ouvrir(&f);
    ASSERT_EQ(Onglet(), "3,0,0");
    // Dots: no area box; lines: the box, which sets the area drawing on.
    const std::string points = T(&M_XYDotVecteur), traits = T(&M_XYDotVecteur, 1);
    Controle k;
    ASSERT_TRUE(presser(points, [&] { return OctetConfig(lignes) == 0 && TrouverControle(points, -1, &k, 0); }));
    EXPECT_FALSE(TrouverControle(T(&M_Affiche_Aire), -1, &k, 2000)) << "the area box with dots";
    ASSERT_TRUE(presser(traits, [&] { return TrouverControle(T(&M_Affiche_Aire), cControleCheckBox, &k, 0); }));
    // Its face (the box drawn 24 pixels square from the control's corner) turns when it takes.
    const int avant = OctetConfig(aire);
    auto face = [&] {
        Controle b;
        if (!TrouverControle(T(&M_Affiche_Aire), cControleCheckBox, &b, 0)) return 0u;
        const std::vector<uint32_t> v = Zone({b.r.x + 12, b.r.y + 12, 1, 1});
        return v.empty() ? 0u : v[0] & 0xFFFFFFu;
    };
    const uint32_t libre = face();
    ASSERT_TRUE(presser(T(&M_Affiche_Aire), [&] {
        Rect g;
        return Forme(&g) && Onglet() == "3,0,0" && face() != 0 && face() != libre;
    })) << "the box did not take";
    xvfb_.SaveScreen("form-xy-area");
    Fermer();
    EXPECT_EQ(OctetConfig(lignes), 1);
    EXPECT_EQ(OctetConfig(aire), avant == 1 ? 0 : 1);
}

}  // namespace
