// The block and file form on the running recorder (emulation, private Xvfb, sandbox root): two
// memory acquisitions of the generator's sawtooth in a memory of two blocks, the output page's
// "Gestion Fichiers" opens the form left of the soft-key column; its block field steps from
// block 1 (a step back stays there) to block 2; "ref:" on with reference block 1 draws the
// reference curve behind the shown block, and off removes it. With a recording read back, the
// form's previous and next keys walk the folder's recordings in name order, passing over a folder
// named like one and staying on the last. "Charger config." takes over the set-up the recording
// carries (the set-up file then holds that image), and refuses a recording whose scripts block
// lies past its end, leaving the set-up file as it was. In file review "ref:" offers the reference
// recording's button; a recording opened from its list is remembered in /root/reference (written
// in-process), drawn behind the reviewed one, and kept with the request across a restart.
// Coordinates come from the status file (form=, ctl=, fic=, fenetre_scroll), pixels are read back
// with XGetImage, never on glyphs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/onoff.h"
#include "core/type_7381_1.h"
#include "core/varconfbase.h"
#include "storage/entete_rec.h"
#include "support/memoire_ecran.h"
#include "support/status_lines.h"
#include "support/temproot.h"
#include "ui/contexte_graphique.h"
#include "ui/controles.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/zones.h"
#include "xharness/xinput.h"

namespace {

class BlocFichierE2E : public MemoireEcranTest {
 protected:
    std::string RootTag() const override { return "vkr-bloc-fichier-e2e"; }

    // A recording made to a file and shown, then copied under each of `copies` in its folder; the
    // original goes, so it sorts nowhere among them.
    // `autres` are recorded beside channel 8, in the colours given.
    void EnregistrerPuisCopier(std::initializer_list<const char*> copies,
                               std::initializer_list<std::pair<int, uint32_t>> autres = {}) {
        Reglage(1);   // to a recording file
        if (autres.size() > 0) {
            const std::string cnf = root_ + "/root/vkr7395/conf_vkr7395.cnf";
            std::string c = ReadHostFile(cnf);
            ASSERT_GE(c.size(), sizeof(tConfig_7381_1));
            tOn_Off_7381_1 voies;
            std::memcpy(&voies, c.data() + offsetof(tConfig_7381_1, OnOffPap), sizeof voies);
            for (const auto& [v, couleur] : autres) {
                AJOUT_ONOFF(&voies, v);
                const int32_t k = static_cast<int32_t>(couleur);
                c.replace(offsetof(tConfig_7381_1, CouleurVoie) + static_cast<size_t>(v) * 4, 4,
                          reinterpret_cast<const char*>(&k), 4);
            }
            c.replace(offsetof(tConfig_7381_1, OnOffPap), sizeof voies, reinterpret_cast<const char*>(&voies),
                      sizeof voies);
            ASSERT_TRUE(WriteHostFile(cnf, c));
        }
        ASSERT_TRUE(Demarrer());
        ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
        Acquerir();
        ASSERT_TRUE(WaitStatus(prog_, "page_graphique", cPG_Sortie, 20000));
        int dents = 0;
        ASSERT_TRUE(DentsMontrees(&dents, 120000)) << dents;
        const std::string original = prog_.Statut()["fichier_revu"];
        ASSERT_GT(original.size(), 4u);
        const std::string dossier = root_ + "/var/ftp/HD/";
        const std::string rec = ReadHostFile(dossier + original);
        ASSERT_GT(rec.size(), 1000u);
        for (const char* n : copies) ASSERT_TRUE(WriteHostFile(dossier + n, rec));
        ASSERT_EQ(std::remove((dossier + original).c_str()), 0);
    }

    // The integer step fields of the open form, top to bottom (block, then reference block).
    std::vector<Controle> Champs() const {
        std::vector<Controle> c;
        for (const Controle& k : Controles())
            if (k.kind == cControleIncInteger) c.push_back(k);
        return c;
    }
    // A press on a step field's "+" (its right square) or "-" (the square before it).
    void Pas(const Controle& k, bool plus) { ASSERT_TRUE(Tapoter(Fleche(k, plus))); }
    // Pixels of the chart drawn in a darker blend of channel 8's colour (the reference curve is
    // the channel's colour blended toward the background), the trace itself left out.
    int PixelsReference() {
        const Rect g = Graphe();
        int n = 0;
        for (uint32_t p : Zone(g)) {
            p &= 0xFFFFFF;
            if (p == kCouleurVoie) continue;
            const int r = static_cast<int>((p >> 16) & 0xFF), v = static_cast<int>((p >> 8) & 0xFF),
                      b = static_cast<int>(p & 0xFF);
            n += v > r + 40 && v > b + 20 ? 1 : 0;
        }
        return n;
    }
    // The block/file form's "next" key and the "previous" key left of it on its row, the form
    // opened by "Gestion" until it shows.
    void ClesFichier(Controle* precedent, Controle* suivant) {
        Controle gestion;
        ASSERT_TRUE(TrouverTouche("Gestion", &gestion));
        ASSERT_TRUE(ToucherJusqua(gestion.r,
                                  [&] { return TrouverControle("suivant", -1, suivant, 0); }));
        for (const Controle& k : Controles())
            if (k.r.y == suivant->r.y && k.r.x < suivant->r.x && k.r.l < 1280) *precedent = k;
        ASSERT_GT(precedent->r.l, 0);
    }
    // "ref:" (offered in file review) turned on until the reference button shows "?" (none yet).
    void ReferenceActive(Controle* ref) {
        ASSERT_TRUE(TrouverControle("", cControleCheckBox, ref)) << Statut();
        ASSERT_TRUE(ToucherJusqua(ref->r,
                                  [&] { Controle b; return TrouverControle("?", -1, &b, 0); }))
            << Statut();
    }
    // Pairs of the form's controls that overlap (the catches of presses on the whole screen and
    // on the whole form aside).
    int Chevauchements(int largeurForm) const {
        std::vector<Controle> c;
        for (const Controle& k : Controles())
            if (k.r.l < largeurForm) c.push_back(k);
        int n = 0;
        for (size_t i = 0; i < c.size(); ++i)
            for (size_t j = i + 1; j < c.size(); ++j) {
                const Rect& a = c[i].r;
                const Rect& b = c[j].r;
                n += a.x < b.x + b.l && b.x < a.x + a.l && a.y < b.y + b.h && b.y < a.y + a.h ? 1 : 0;
            }
        return n;
    }
};

TEST_F(BlocFichierE2E, BlockStepAndReferenceBlockFromTheFormLeftOfTheKeys) {
    Reglage(0, 1);   // two blocks
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    int dents = 0;
    Acquerir();
    ASSERT_TRUE(DentsMontrees(&dents)) << dents;
    Acquerir();
    ASSERT_TRUE(DentsMontrees(&dents)) << dents;
    PageSortie();
    ASSERT_TRUE(DentsMontrees(&dents)) << dents;

    // "Gestion Fichiers": the form, wholly left of the soft-key column.
    Controle gestion;
    ASSERT_TRUE(TrouverTouche("Gestion", &gestion));
    ASSERT_TRUE(ToucherJusqua(gestion.r,
                              [&] { return !Champs().empty(); }));
    const std::vector<int> form = Entiers("form");
    ASSERT_EQ(form.size(), 5u);
    EXPECT_EQ(form[0], 1);
    EXPECT_GE(form[1], 0);
    EXPECT_LE(form[1] + form[3], 1280 - 220) << "the form covers the soft keys";
    // Its controls lie inside it (the screen-wide catch of presses outside aside).
    for (const Controle& k : Controles()) {
        if (k.r.l >= 1280) continue;
        EXPECT_GE(k.r.x, form[1]) << k.texte;
        EXPECT_LE(k.r.x + k.r.l, form[1] + form[3]) << k.texte;
    }
    xvfb_.SaveScreen("bloc_fichier_formulaire");

    // Block 1 (a step back from it stays on it), then block 2.
    Controle bloc = Champs()[0];
    for (int k = 0; k < 2; ++k) Pas(bloc, false);
    // (The form hides part of the chart: its computation's end is waited for, not its teeth.)
    ASSERT_TRUE(WaitUntil([&] { return Nombre("demande_aff_auxil_mem") == 0; }, 20000));
    const long long premier = Nombre("banque_sort");
    Pas(bloc, false);
    Pas(bloc, true);
    ASSERT_TRUE(WaitUntil([&] { return Nombre("banque_sort") != premier; }, 60000));
    const long long second = Nombre("banque_sort");
    ASSERT_TRUE(WaitUntil([&] { return Nombre("demande_aff_auxil_mem") == 0; }, 20000));
    const int sans = PixelsReference();

    // "ref:" on: the reference block's field appears; set to block 1, its curve is drawn.
    Controle ref;
    ASSERT_TRUE(TrouverControle("", cControleCheckBox, &ref));
    ASSERT_TRUE(ToucherJusqua(ref.r, [&] { return Champs().size() >= 2; }));
    // The reference field stepped towards 1, a step once the last one shows.
    for (;;) {
        const std::vector<Controle> c = Champs();
        ASSERT_GE(c.size(), 2u);
        const std::string avant = c[1].texte;
        const int v = std::atoi(avant.c_str());
        if (v == 1) break;
        Pas(c[1], v < 1);
        ASSERT_TRUE(WaitUntil([&] { const auto d = Champs(); return d.size() >= 2 && d[1].texte != avant; }, 60000))
            << "the reference block stayed " << avant;
    }
    ASSERT_TRUE(WaitUntil([&] { return Nombre("aff_reference") == 1; }, 20000));
    EXPECT_EQ(Chevauchements(form[3]), 0) << "the reference row lies over the form's bottom strip";
    EXPECT_EQ(Nombre("banque_sort"), second) << "the shown block stays";
    ASSERT_TRUE(WaitUntil([&] { return Nombre("demande_aff_auxil_mem") == 0 && PixelsReference() > sans + 300; },
                          60000))
        << PixelsReference() << " blended pixels, " << sans << " without the reference";
    xvfb_.SaveScreen("bloc_fichier_reference");

    // Off: the curve goes.
    ASSERT_TRUE(TrouverControle("", cControleCheckBox, &ref));
    ASSERT_TRUE(ToucherJusqua(ref.r,
                              [&] { return Nombre("aff_reference") == 0; }));
    ASSERT_TRUE(WaitUntil([&] { return Nombre("demande_aff_auxil_mem") == 0 && PixelsReference() < sans + 100; },
                          60000))
        << PixelsReference() << " blended pixels, " << sans << " without the reference";
    // The chart under the form: axis, grid and time per division agree.
    GrapheCoherent("bloc_sans_reference");
}

TEST_F(BlocFichierE2E, PreviousAndNextWalkTheFolderRecordingsPassingOverAFolder) {
    // The recording copied as A.rec, B.rec and C.rec beside a folder D.rec.
    ASSERT_NO_FATAL_FAILURE(EnregistrerPuisCopier({"A.rec", "B.rec", "C.rec"}));
    ASSERT_EQ(mkdir((root_ + "/var/ftp/HD/D.rec").c_str(), 0755), 0);

    // "previous" is the key left of "next" on its row.
    Controle precedent, suivant;
    ASSERT_NO_FATAL_FAILURE(ClesFichier(&precedent, &suivant));
    auto Revu = [&] { return prog_.Statut()["fichier_revu"]; };
    // One press of a key, then the recording it shows once read back.
    auto Presser = [&](const Controle& k, const std::string& attendu) {
        EXPECT_TRUE(Toucher(k.r));
        EXPECT_TRUE(WaitUntil([&] { return Revu() == attendu && Nombre("demande_aff_auxil_mem") == 0; }, 60000))
            << Revu() << " for " << attendu;
        return Revu();
    };
    EXPECT_EQ(Presser(precedent, "C.rec"), "C.rec") << "the folder D.rec is never chosen";
    EXPECT_EQ(Presser(precedent, "B.rec"), "B.rec");
    // B reviewed: next gives C, next again reloads C (nothing but the folder follows it).
    EXPECT_EQ(Presser(suivant, "C.rec"), "C.rec");
    EXPECT_EQ(Presser(suivant, "C.rec"), "C.rec");
    EXPECT_EQ(Presser(precedent, "B.rec"), "B.rec");
    EXPECT_EQ(Presser(precedent, "A.rec"), "A.rec");
    xvfb_.SaveScreen("bloc_fichier_precedent_suivant");
    GrapheCoherent("fichier_precedent");
}

TEST_F(BlocFichierE2E, AReferenceRecordingChosenFromTheFormIsRememberedAndDrawn) {
    ASSERT_NO_FATAL_FAILURE(EnregistrerPuisCopier({"A.rec", "B.rec"}));
    {
        // B starts half a tooth later than A, so that its curve shows beside A's trace.
        const std::string chemin = root_ + "/var/ftp/HD/B.rec";
        std::string b = ReadHostFile(chemin);
        t_Entete_REC7381 entete;
        ASSERT_GT(b.size(), sizeof entete);
        std::memcpy(&entete, b.data(), sizeof entete);
        const size_t debut = static_cast<size_t>(entete.LongueurEnteteTotal);
        ASSERT_LT(debut + kDent, b.size());
        b.erase(debut, kDent / 2 * 2);
        ASSERT_TRUE(WriteHostFile(chemin, b));
    }
    const std::string journal = ReadHostFile(root_ + "/var/log/commands.log");

    // A.rec under review (previous twice from the original's place).
    Controle precedent, suivant;
    ASSERT_NO_FATAL_FAILURE(ClesFichier(&precedent, &suivant));
    auto Revu = [&] { return prog_.Statut()["fichier_revu"]; };
    for (const char* attendu : {"B.rec", "A.rec"}) {
        EXPECT_TRUE(Toucher(precedent.r));
        ASSERT_TRUE(WaitUntil([&] { return Revu() == attendu && Nombre("demande_aff_auxil_mem") == 0; }, 60000))
            << Revu() << " for " << attendu;
    }
    ASSERT_TRUE(WaitUntil([&] { return Nombre("demande_aff_auxil_mem") == 0; }, 20000));
    const int sans = PixelsReference();
    const std::string echelle = prog_.Statut()["texte_bdt"];
    ASSERT_FALSE(echelle.empty());

    // "ref:" is offered in file review; on, it shows the reference recording's button ("?": none yet).
    Controle ref;
    ASSERT_NO_FATAL_FAILURE(ReferenceActive(&ref));
    {
        const std::string base = ReadHostFile(root_ + "/root/vkr7395/confbase.bin");
        ASSERT_GT(base.size(), offsetof(tConfBase, DemandeReference));
        EXPECT_EQ(base[offsetof(tConfBase, DemandeReference)], 1) << "kept for the next review";
    }
    // The button opens the recordings' list; B.rec opened there becomes the reference.
    ASSERT_TRUE(ToucherJusqua([&](Rect* r) { Controle b; return TrouverControle("?", -1, &b, 0) && (*r = b.r, true); },
                              [&] { return FindFile(root_, "B.rec").Found(); }))
        << Statut();
    xvfb_.SaveScreen("bloc_fichier_liste_reference");
    auto Memorise = [&] { return ReadHostFile(root_ + "/root/reference"); };
    ASSERT_TRUE(OuvrirFichier("B.rec", [&] { return Memorise().find("B.rec") != std::string::npos; })) << Memorise();
    EXPECT_EQ(Memorise(), "/var/ftp/HD/B.rec\n");
    {
        // Written in-process: no command line names the reference (the list's media scan aside).
        const std::string j = ReadHostFile(root_ + "/var/log/commands.log");
        ASSERT_GE(j.size(), journal.size());
        EXPECT_EQ(j.substr(journal.size()).find("reference"), std::string::npos) << j.substr(journal.size());
    }
    // Its curve is drawn behind A's trace, and the button names it.
    ASSERT_TRUE(WaitUntil([&] { return Nombre("aff_reference") == 1; }, 30000)) << Statut();
    ASSERT_TRUE(WaitUntil([&] { return Nombre("demande_aff_auxil_mem") == 0 && PixelsReference() > sans + 300; },
                          60000))
        << PixelsReference() << " blended pixels, " << sans << " without the reference";
    // A stays the recording under review, its samples spread over the whole chart (the drops the
    // form leaves visible lie a tooth's width apart) under its own time base.
    EXPECT_EQ(Revu(), "A.rec") << "the reference took the reviewed recording's place";
    EXPECT_EQ(prog_.Statut()["texte_bdt"], echelle);
    EXPECT_TRUE(WaitUntil(
        [&] {
            const long long ech = Nombre("nombre_ech_acq");
            const Rect g = Graphe();
            const std::vector<int> c = Chutes();
            if (ech <= 0 || c.size() < 3) return false;
            const double pas = static_cast<double>(kDent) * g.l / static_cast<double>(ech);
            for (size_t i = 1; i < c.size(); ++i)
                if (std::abs(c[i] - c[i - 1] - pas) > 2.5) return false;
            return true;
        },
        30000))
        << Chutes().size() << " drops for " << Nombre("nombre_ech_acq") << " samples";
    xvfb_.SaveScreen("bloc_fichier_reference_fichier");

    // A restart keeps the choice.
    prog_.Stop();
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    EXPECT_EQ(Memorise(), "/var/ftp/HD/B.rec\n");
    const std::string base = ReadHostFile(root_ + "/root/vkr7395/confbase.bin");
    ASSERT_GT(base.size(), offsetof(tConfBase, DemandeReference));
    EXPECT_EQ(base[offsetof(tConfBase, DemandeReference)], 1);
}

TEST_F(BlocFichierE2E, AReferenceRecordingOnTheKeyIsCopiedToTheDiskAndTheCopyRemembered) {
    ASSERT_TRUE(GiveUsbKey(root_));
    ASSERT_NO_FATAL_FAILURE(EnregistrerPuisCopier({"A.rec"}));
    const std::string rec = ReadHostFile(root_ + "/var/ftp/HD/A.rec");
    ASSERT_TRUE(WriteHostFile(root_ + "/cle/K.rec", rec));

    // A.rec under review, "ref:" on, its button opens the list; the key's medium shows K.rec.
    Controle precedent, suivant;
    ASSERT_NO_FATAL_FAILURE(ClesFichier(&precedent, &suivant));
    EXPECT_TRUE(Toucher(precedent.r));
    ASSERT_TRUE(WaitUntil(
        [&] { return prog_.Statut()["fichier_revu"] == "A.rec" && Nombre("demande_aff_auxil_mem") == 0; }, 60000));
    Controle ref;
    ASSERT_NO_FATAL_FAILURE(ReferenceActive(&ref));
    ConfBase.Langue = 0;
    const std::string cle1 = POS_MESS_C(&M_Cle_USB1, 0), cle = POS_MESS_C(&M_Cle_USB, 0);
    ASSERT_TRUE(ToucherJusqua(
        [&](Rect* r) {
            Controle k;
            return (TrouverControle(cle1, -1, &k, 0) || TrouverControle(cle, -1, &k, 0) ||
                    TrouverControle("?", -1, &k, 0)) &&
                   (*r = k.r, true);
        },
        [&] { return FindFile(root_, "K.rec").Found(); }))
        << Statut();
    xvfb_.SaveScreen("bloc_fichier_reference_cle");
    // Opened there: copied whole to the internal disk, and the copy is the reference.
    auto Memorise = [&] { return ReadHostFile(root_ + "/root/reference"); };
    ASSERT_TRUE(OuvrirFichier("K.rec", [&] { return Memorise() == "/var/ftp/HD/K.rec\n"; })) << Memorise();
    EXPECT_TRUE(ReadHostFile(root_ + "/var/ftp/HD/K.rec") == rec) << "the copy differs";
    EXPECT_TRUE(ReadHostFile(root_ + "/cle/K.rec") == rec) << "the key's file changed";
    EXPECT_TRUE(WaitUntil([&] { return Nombre("aff_reference") == 1; }, 30000)) << Statut();
    EXPECT_EQ(prog_.Statut()["fichier_revu"], "A.rec");
}

TEST_F(BlocFichierE2E, ATextReferenceIsDrawnBetweenItsTimesAndABadOneIsRefusedByItsLine) {
    ASSERT_NO_FATAL_FAILURE(EnregistrerPuisCopier({"A.rec"}));
    const std::string hd = root_ + "/var/ftp/HD/";
    // A header line and decimal commas; the ninth value is channel 8's (the others are channels
    // that are not recorded): -1 V, then +1 V from 1.25 s, from 0.5 s to 2 s.
    const std::string zeros = ";0;0;0;0;0;0;0;0;";
    ASSERT_TRUE(WriteHostFile(hd + "R.csv", "temps;v0;v1;v2;v3;v4;v5;v6;v7;v8\n0,5" + zeros + "-1,0\n1,25" + zeros +
                                                 "1,0\n2,0" + zeros + "1,0\n"));
    std::string longue = "0;1\n1;1\n2";
    for (int i = 0; i < 20; ++i) longue += ";1";
    ASSERT_TRUE(WriteHostFile(hd + "L.csv", longue + "\n"));
    ASSERT_TRUE(WriteHostFile(hd + "V.csv", "t;v0\n0,5;1\n"));
    ASSERT_TRUE(WriteHostFile(hd + "T.csv", "0;1\n2;1\n1;1\n"));

    // A.rec under review (the only recording left: previous from the original's place).
    Controle precedent, suivant;
    ASSERT_NO_FATAL_FAILURE(ClesFichier(&precedent, &suivant));
    EXPECT_TRUE(Toucher(precedent.r));
    ASSERT_TRUE(WaitUntil(
        [&] { return prog_.Statut()["fichier_revu"] == "A.rec" && Nombre("demande_aff_auxil_mem") == 0; }, 60000));

    // "ref:" on: the reference button, "?" while none is chosen.
    Controle ref;
    ASSERT_NO_FATAL_FAILURE(ReferenceActive(&ref));
    ASSERT_TRUE(WaitUntil([&] { return Nombre("demande_aff_auxil_mem") == 0; }, 30000));
    const std::vector<int> form = Entiers("form");
    ASSERT_EQ(form.size(), 5u);
    // Pixels in a darker blend of channel 8's colour (its trace and the other colours aside) in
    // the chart columns [de, a) left of the form: their count and the sum of their rows.
    struct Bande {
        long pixels = 0, y = 0;
    };
    auto Compter = [&](int de, int a) {
        const Rect g = Graphe();
        const std::vector<uint32_t> e = Zone(g);
        Bande b;
        if (g.l <= 0 || e.size() != static_cast<size_t>(g.l) * static_cast<size_t>(g.h)) return b;
        a = std::min({a, form[1] - g.x, g.l});
        for (int y = 0; y < g.h; ++y)
            for (int x = std::max(de, 0); x < a; ++x) {
                const uint32_t p = e[static_cast<size_t>(y * g.l + x)] & 0xFFFFFF;
                const int r = static_cast<int>((p >> 16) & 0xFF), v = static_cast<int>((p >> 8) & 0xFF),
                          bl = static_cast<int>(p & 0xFF);
                if (p != kCouleurVoie && v > r + 40 && v > bl + 20) {
                    ++b.pixels;
                    b.y += y;
                }
            }
        return b;
    };
    // Chart column of a time: the window is the whole recording, from its first row.
    auto Colonne = [&](double s) {
        return static_cast<int>(s / (static_cast<double>(Nombre("nombre_ech_acq")) * 200e-6) * Graphe().l);
    };
    const int marge = 12;
    const int debut = Colonne(0.5), milieu = Colonne(1.25), fin = Colonne(2.0);
    ASSERT_LT(fin + marge, form[1] - Graphe().x) << "the form hides the reference's end";
    const Bande avant[] = {Compter(0, debut - marge), Compter(debut + marge, milieu - marge),
                           Compter(milieu + marge, fin - marge), Compter(fin + marge, 1 << 20)};

    const std::string memoire = root_ + "/root/reference";
    // The form's reference button ("?": none chosen; a box or a closed form in the way is closed
    // or opened again first), then `nom` opened from the list.
    auto Choisir = [&](const std::string& nom, const std::function<bool()>& fait) {
        // Each press waited for by its own effect: the list, the box gone, the button shown.
        const auto liste = [&] { return FindFile(root_, nom).Found(); };
        const auto bouton = [&] { Controle k; return TrouverControle("?", -1, &k, 0); };
        const auto retour = [&] { Controle k; return TrouverControle("Retour", -1, &k, 0); };
        EXPECT_TRUE(WaitUntil(
            [&] {
                if (liste()) return true;
                Controle k;
                if (TrouverControle("?", -1, &k, 0))
                    ToucherJusqua(k.r, liste);
                else if (TrouverControle("Retour", -1, &k, 0))
                    ToucherJusqua(k.r,
                                  [&] { return !retour() || bouton(); });
                else if (TrouverTouche("Gestion", &k, 0))
                    ToucherJusqua(k.r, bouton);
                return liste();
            },
            120000))
            << Statut();
        EXPECT_TRUE(OuvrirFichier(nom, fait)) << nom << "\n" << Statut();
    };
    // The form as drawn before any choice: behind each refusal's message it stands whole, even
    // once the view computed again behind the message has been redrawn.
    const Rect cadre = {form[1], form[2], form[3], form[4]};
    const std::vector<uint32_t> formeAvant = Zone(cadre);
    auto FormeEntiere = [&](std::string* ecart) {
        const std::vector<int> boite = Entiers("form");
        const std::vector<uint32_t> e = Zone(cadre);
        if (boite.size() != 5 || e.size() != formeAvant.size()) return false;
        long differents = 0;
        std::string premier;
        for (int y = 0; y < cadre.h; ++y)
            for (int x = 0; x < cadre.l; ++x) {
                const int ex = cadre.x + x, ey = cadre.y + y;
                if (ex >= boite[1] - 4 && ex < boite[1] + boite[3] + 4 && ey >= boite[2] - 4 &&
                    ey < boite[2] + boite[4] + 4)
                    continue;   // under the message
                // Outside the rounded corners the chart shows through: its trace, not the form.
                const int coin = 16;
                if ((x < coin || x >= cadre.l - coin) && (y < coin || y >= cadre.h - coin)) continue;
                const size_t i = static_cast<size_t>(y) * static_cast<size_t>(cadre.l) + static_cast<size_t>(x);
                if ((e[i] & 0xFFFFFF) != (formeAvant[i] & 0xFFFFFF) && differents++ == 0) {
                    char t[80];
                    std::snprintf(t, sizeof t, " (first at %d,%d: %06x, was %06x)", ex, ey,
                                  static_cast<unsigned>(e[i] & 0xFFFFFF),
                                  static_cast<unsigned>(formeAvant[i] & 0xFFFFFF));
                    premier = t;
                }
            }
        *ecart = std::to_string(differents) + " pixels differ" + premier;
        return differents == 0;
    };
    // Refused files: the error's text with its line, and no reference remembered.
    const struct {
        const char* nom;
        const char* texte;
    } fautes[] = {{"L.csv", "ligne trop longue:3"}, {"V.csv", "Fichier Vide"}, {"T.csv", "Date fausse"}};
    for (const auto& f : fautes) {
        Choisir(f.nom, [&] { return prog_.Statut()["message"].find(f.texte) != std::string::npos; });
        EXPECT_NE(prog_.Statut()["message"].find("Erreur"), std::string::npos) << prog_.Statut()["message"];
        EXPECT_FALSE(HostFileExists(memoire)) << f.nom;
        EXPECT_EQ(Nombre("aff_reference"), 0) << f.nom;
        EXPECT_TRUE(WaitUntil([&] { return Nombre("demande_aff_auxil_mem") == 0; }, 60000)) << f.nom;
        std::string ecart;
        EXPECT_TRUE(FormeEntiere(&ecart)) << f.nom << ": " << ecart;
        xvfb_.SaveScreen(std::string("bloc_fichier_texte_refuse_") + f.nom[0]);
    }

    // The good one: remembered, and drawn in channel 8's colour blended toward the background
    // between its first and last times only, -1 V below +1 V.
    Choisir("R.csv", [&] { return ReadHostFile(memoire) == "/var/ftp/HD/R.csv\n"; });
    ASSERT_TRUE(WaitUntil([&] { return Nombre("aff_reference") == 1 && Nombre("demande_aff_auxil_mem") == 0; },
                          30000))
        << Statut();
    auto Nouveaux = [&](int k, const Bande& b) {
        return Bande{b.pixels - avant[k].pixels, b.y - avant[k].y};
    };
    ASSERT_TRUE(WaitUntil(
        [&] { return Nouveaux(1, Compter(debut + marge, milieu - marge)).pixels > 20; }, 30000));
    xvfb_.SaveScreen("bloc_fichier_reference_texte");
    const Bande bas = Nouveaux(1, Compter(debut + marge, milieu - marge));
    const Bande haut = Nouveaux(2, Compter(milieu + marge, fin - marge));
    ASSERT_GT(haut.pixels, 20);
    EXPECT_GT(bas.y / bas.pixels, haut.y / haut.pixels + 10) << "-1 V is drawn below +1 V";
    EXPECT_LE(std::abs(Nouveaux(0, Compter(0, debut - marge)).pixels), 4) << "before the first time";
    EXPECT_LE(std::abs(Nouveaux(3, Compter(fin + marge, 1 << 20)).pixels), 4) << "after the last time";
}

TEST_F(BlocFichierE2E, LoadSetupTakesOverTheRecordingsImageAndRefusesScriptsPastItsEnd) {
    Reglage(1);   // to a recording file
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    Acquerir();
    ASSERT_TRUE(WaitStatus(prog_, "page_graphique", cPG_Sortie, 20000));
    int dents = 0;
    ASSERT_TRUE(DentsMontrees(&dents, 120000)) << dents;
    const std::string rec = root_ + "/var/ftp/HD/" + prog_.Statut()["fichier_revu"];
    const std::string cnf = root_ + "/root/vkr7395/conf_vkr7395.cnf";
    std::string fichier = ReadHostFile(rec);
    ASSERT_GT(fichier.size(), sizeof(t_Entete_REC7381));
    t_Entete_REC7381 entete;
    std::memcpy(&entete, fichier.data(), sizeof entete);
    // The set-up image the recording carries lies before its 57,600-byte scripts block, which
    // ends the header. Channel 9's colour is changed in it.
    const size_t image = static_cast<size_t>(entete.LongueurEnteteTotal) - 57600 - sizeof(tConfig_7381_1);
    ASSERT_LT(image + sizeof(tConfig_7381_1), fichier.size());
    const size_t couleur = offsetof(tConfig_7381_1, CouleurVoie) + 9 * 4;
    const int32_t nouvelle = 0x123456;
    fichier.replace(image + couleur, 4, reinterpret_cast<const char*>(&nouvelle), 4);
    ASSERT_TRUE(WriteHostFile(rec, fichier));
    ASSERT_NE(ReadHostFile(cnf).substr(couleur, 4), fichier.substr(image + couleur, 4));

    // "Charger config." then "Valider" in its box: the verdict's box, once the load is done.
    auto Charger = [&] {
        Controle charger, valider;
        ASSERT_TRUE(TrouverTouche("Charger", &charger));
        ASSERT_TRUE(ToucherJusqua(charger.r,
                                  [&] { return TrouverControle("Valider", -1, &valider, 0); }));
        ASSERT_TRUE(ToucherJusqua([&](Rect* r) { return TrouverControle("Valider", -1, &valider, 0) && (*r = valider.r, true); },
                                  [&] { return !TrouverControle("Valider", -1, &valider, 0); }));
    };
    Charger();
    ASSERT_TRUE(WaitUntil([&] { return prog_.Statut()["message"].rfind("Configuration", 0) == 0; }, 20000))
        << prog_.Statut()["message"];
    // The set-up file is the carried image (the repair finds nothing to mend in it).
    ASSERT_TRUE(WaitUntil([&] { return ReadHostFile(cnf).substr(couleur, 4) == fichier.substr(image + couleur, 4); },
                          20000));
    const std::string apres = ReadHostFile(cnf);
    ASSERT_GE(apres.size(), sizeof(tConfig_7381_1));
    size_t differents = 0, premier = 0;
    for (size_t i = 0; i < sizeof(tConfig_7381_1); ++i)
        if (apres[i] != fichier[image + i] && differents++ == 0) premier = i;
    EXPECT_EQ(differents, 0u) << "first at offset " << premier;
    xvfb_.SaveScreen("bloc_fichier_config_chargee");

    // Back on the view; the scripts block announced past the recording's end: "load failed",
    // the set-up file byte for byte as it was.
    Controle retour;
    ASSERT_TRUE(TrouverControle("Retour", -1, &retour));
    ASSERT_TRUE(ToucherJusqua([&](Rect* r) { return TrouverControle("Retour", -1, &retour, 0) && (*r = retour.r, true); },
                              [&] { return !TrouverControle("Retour", -1, &retour, 0); }));
    const int32_t loin = static_cast<int32_t>(fichier.size());
    fichier.replace(offsetof(t_Entete_REC7381, PositionScripts), 4, reinterpret_cast<const char*>(&loin), 4);
    ASSERT_TRUE(WriteHostFile(rec, fichier));
    const std::string avant = ReadHostFile(cnf);
    Charger();
    ASSERT_TRUE(WaitUntil([&] { return prog_.Statut()["message"] == "Echec du chargement"; }, 20000))
        << prog_.Statut()["message"];
    xvfb_.SaveScreen("bloc_fichier_config_refusee");
    EXPECT_TRUE(ReadHostFile(cnf) == avant) << "the set-up file changed";
}

}  // namespace
