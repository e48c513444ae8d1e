// Function-channel scripts in the running recorder on the simulated FPGA: a script that loops
// for ever, seeded in the script store, is stopped at the start with its time-out notice while
// the chart keeps scrolling and a memory acquisition driven over the remote interface runs to its
// end after its trigger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/type_7381_1.h"
#include "core/varconf.h"
#include "support/client_tcp.h"
#include "support/memoire_ecran.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "xharness/xcapture.h"

namespace {

class ScriptsE2E : public RecorderScreenTest {
 protected:
    std::string RootTag() const override { return "vkr-scripts"; }
    void SetUp() override {
        RecorderScreenTest::SetUp();
        ASSERT_TRUE(GiveRestartMarks(root_));
        ASSERT_TRUE(GiveSerialNumber(root_));
        ASSERT_TRUE(GiveOwnPort(root_));
    }
    bool Demarrer() { return prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim"}); }
    // The script store: an empty record list, then the 24 scripts of 12 lines of 200 bytes.
    static std::string Store(const std::vector<std::string>& premieresLignes) {
        std::string f(31, '\0');
        std::string scripts(sizeof Script, '\0');
        for (size_t i = 0; i < premieresLignes.size() && i < 24; ++i)
            scripts.replace(i * 12 * 200, premieresLignes[i].size(), premieresLignes[i]);
        return f + scripts;
    }
    // The set-up of a first start, seeded before the start: `n` function channels computed, a
    // memory acquisition of every input at 200 us in the smallest bank, with nothing to save,
    // trace or rearm at its end, and the script store.
    void Semer(int n, const std::string& store) {
        ASSERT_NO_FATAL_FAILURE(
            ReglerAvantDepart([&](ReglageImage& r) { Seme(r.config, n); }, "DW", {"VKR_FPGA=sim"}));
        ASSERT_TRUE(WriteHostFile(root_ + "/root/vkr7395/scripts.sc", store));
    }
    static void Seme(std::string& c, int n) {
        auto octet = [&c](size_t ofs, char v) { c[ofs] = v; };
        AcquisitionALaMain(c, 0, 7);
        octet(offsetof(tConfig_7381_1, NombreFonctionsActives), static_cast<char>(n));
        octet(offsetof(tConfig_7381_1, OnOffPap) + offsetof(tOn_Off_7381_1, ValiditeFonction), 1);
        // The 36 inputs of the default scene recorded: the smallest of 128 banks (1,000,000
        // samples) then holds under 28,000 rows, some 6 s at 200 us.
        uint32_t voies[2];
        std::memcpy(voies, c.data() + offsetof(tConfig_7381_1, OnOffPap), sizeof voies);
        voies[0] = 0xFFFFFFFFu;
        voies[1] |= 0xFu;
        c.replace(offsetof(tConfig_7381_1, OnOffPap), sizeof voies, reinterpret_cast<const char*>(voies), sizeof voies);
        const int32_t vitesse = c200usec;
        c.replace(offsetof(tConfig_7381_1, EchantREC), 4, reinterpret_cast<const char*>(&vitesse), 4);
    }
    // What the log test checks beyond its header and its one data line.
    enum { kEnTete, kCommeLeGraphe, kCommeLeSinus };
    void Journal(int valeurs);
    // A memory acquisition started and triggered over the remote interface, up to its end.
    void AcquisitionMemoire() {
        ClientTcp t;
        ASSERT_TRUE(t.Connect(PortOfRoot(root_), 20000));
        ASSERT_TRUE(t.Send("RECord ON"));
        ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") > 0; }, 30000)) << "no acquisition";
        ASSERT_TRUE(WaitUntil([&] {
            if (prog_.StatusNumber("acquis_trans") >= cAcqTransApresDecl) return true;
            t.Send("RECord TRIG");
            return WaitUntil([&] { return prog_.StatusNumber("acquis_trans") >= cAcqTransApresDecl; }, 2000);
        }, 30000)) << "no trigger";
        ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") == cAcquisTransArret; }, 120000))
            << "the acquisition did not end";
    }
    std::vector<uint32_t> Zone(int x, int y, int w, int h) {
        std::vector<uint32_t> v;
        xh::ReadRegion(Injector(), x, y, w, h, &v);
        return v;
    }
    static bool Proche(uint32_t a, uint32_t b) {
        for (int s = 0; s < 24; s += 8)
            if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 6) return false;
        return true;
    }
};

TEST_F(ScriptsE2E, RunawayScriptAtStartShowsItsNoticeAndNothingWaitsForIt) {
    Semer(1, Store({"while(true){}"}));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    // The notice: a message window of two lines centred on the screen, its white body below the
    // return button.
    std::vector<int> f;
    ASSERT_TRUE(WaitUntil([&] {
        f = prog_.StatusNumbers("form");
        const auto s = prog_.Statut();
        const auto m = s.find("message");
        return f.size() == 5 && f[0] == 1 && m != s.end() && m->second.rfind("Script time out", 0) == 0;
    }, 60000)) << prog_.Stderr();
    EXPECT_NE(prog_.Statut()["message"].find(" | FA"), std::string::npos) << prog_.Statut()["message"];
    const int hc = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    ASSERT_GT(hc, 4);
    EXPECT_EQ(f[4], 7 * hc);
    EXPECT_LE(std::abs(f[1] + f[3] / 2 - 640), 1);
    EXPECT_LE(std::abs(f[2] + f[4] / 2 - 400), 1);
    uint32_t fond = 0;
    EXPECT_TRUE(WaitUntil([&] {
        return xh::ReadPixel(Injector(), f[1] + f[3] / 2, f[2] + f[4] - hc / 2, &fond) && Proche(fond & 0xFFFFFF, 0xFFFFFF);
    }, 20000)) << std::hex << fond;
    // The chart goes on scrolling left of the notice.
    const std::vector<int> scroll = prog_.StatusNumbers("fenetre_scroll");
    ASSERT_EQ(scroll.size(), 4u);
    const int largeur = std::min(f[1] - scroll[0] - 2, 200);
    ASSERT_GT(largeur, 20);
    const std::vector<uint32_t> avant = Zone(scroll[0], scroll[1], largeur, scroll[3]);
    EXPECT_TRUE(WaitUntil([&] { return Zone(scroll[0], scroll[1], largeur, scroll[3]) != avant; }, 30000))
        << "the chart stands still";
    // A memory acquisition, its trigger forced over the remote interface, runs to its end.
    ClientTcp c;
    ASSERT_TRUE(c.Connect(PortOfRoot(root_), 20000));
    ASSERT_TRUE(c.Send("RECord ON"));
    ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") > 0; }, 30000)) << "no acquisition";
    ASSERT_TRUE(WaitUntil([&] {
        if (prog_.StatusNumber("acquis_trans") >= cAcqTransApresDecl) return true;
        c.Send("RECord TRIG");
        return WaitUntil([&] { return prog_.StatusNumber("acquis_trans") >= cAcqTransApresDecl; }, 2000);
    }, 30000)) << "no trigger";
    // The acquisition runs its post-trigger rows and ends by itself.
    EXPECT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") == cAcquisTransArret; }, 120000))
        << "the acquisition did not end: " << prog_.StatusNumber("acquis_trans") << prog_.Stderr();
    EXPECT_TRUE(prog_.Running());
}

}  // namespace

namespace {

// A value of the text export: decimal comma, an optional unit prefix; `demi` gets half the unit
// of its last decimal (the export's rounding).
bool Valeur(const std::string& t, double* v, double* demi) {
    std::string s = t;
    std::replace(s.begin(), s.end(), ',', '.');
    char* fin = nullptr;
    *v = std::strtod(s.c_str(), &fin);
    if (fin == s.c_str()) return false;
    const size_t point = s.find('.');
    const int decimales = point == std::string::npos ? 0 : static_cast<int>(fin - s.c_str() - point - 1);
    *demi = 0.5 * std::pow(10.0, -decimales);
    double k = 1;
    switch (*fin) {
        case 'p': k = 1e-12; break;
        case 'n': k = 1e-9; break;
        case 'u': k = 1e-6; break;
        case 'm': k = 1e-3; break;
        case 'k': k = 1e3; break;
        default: break;
    }
    *v *= k;
    *demi *= k;
    return true;
}

std::vector<std::string> Champs(const std::string& ligne) {
    std::vector<std::string> v;
    size_t d = 0;
    for (;;) {
        const size_t f = ligne.find('\t', d);
        v.push_back(ligne.substr(d, f == std::string::npos ? std::string::npos : f - d));
        if (f == std::string::npos) return v;
        d = f + 1;
    }
}

// Inputs 1 and 2 named In1 and In2, the first function channel's script `'In1'*2+'In2'` over a
// span of -10..10, a memory acquisition with the text export on: in every row of the export
// whose 2 x In1 + In2 lies inside that span, the function channel equals it within one code
// step of its span and the export's rounding of the three values.
TEST_F(ScriptsE2E, FunctionChannelOfTwoNamedInputsInTheTextExport) {
    Semer(1, Store({"function='In1'*2+'In2';"}));
    if (HasFatalFailure()) return;
    const std::string cnf = root_ + "/root/vkr7395/conf_vkr7395.cnf";
    std::string c = ReadHostFile(cnf);
    const size_t nom = offsetof(tConfig_7381_1, NomVoie);
    const size_t l = sizeof Config.NomVoie[0];
    c.replace(nom, l, std::string("In1") + std::string(l - 3, '\0'));
    c.replace(nom + l, l, std::string("In2") + std::string(l - 3, '\0'));
    c.replace(nom + 72 * l, l, std::string("Somme") + std::string(l - 5, '\0'));
    const float etendue = 20.0f, zero = 0.0f;
    c.replace(offsetof(tConfig_7381_1, RangVoie) + 72 * 4, 4, reinterpret_cast<const char*>(&etendue), 4);
    c.replace(offsetof(tConfig_7381_1, ZerPosVoie) + 72 * 4, 4, reinterpret_cast<const char*>(&zero), 4);
    c[offsetof(tConfig_7381_1, PositionEcran) + 72] = 0;
    c[offsetof(tConfig_7381_1, SauveFichier_csv)] = 1;
    ASSERT_TRUE(WriteHostFile(cnf, c));
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_NO_FATAL_FAILURE(AcquisitionMemoire());
    // The export, complete once its last row ends the file and it no longer grows.
    const std::string chemin = root_ + "/var/ftp/HD/_.txt";
    std::string texte;
    ASSERT_TRUE(WaitUntil([&] {
        const std::string a = ReadHostFile(chemin);
        if (a.size() < 1000 || a.back() != '\n') return false;
        texte = ReadHostFile(chemin);
        return texte == a;
    }, 120000)) << "no text export";
    std::vector<std::string> lignes;
    for (size_t d = 0; d < texte.size();) {
        const size_t f = texte.find('\n', d);
        lignes.push_back(texte.substr(d, f - d));
        d = f + 1;
    }
    // A few lines of heading (trigger date, period), then the channels' names and the rows.
    size_t entete = 0;
    while (entete < lignes.size() && lignes[entete].rfind("Datation", 0) != 0) ++entete;
    ASSERT_LT(entete, 10u) << texte.substr(0, 300);
    lignes.erase(lignes.begin(), lignes.begin() + static_cast<long>(entete));
    ASSERT_GT(lignes.size(), 1000u);
    const std::vector<std::string> titres = Champs(lignes[0]);
    auto colonne = [&](const std::string& n) {
        return static_cast<size_t>(std::find(titres.begin(), titres.end(), n) - titres.begin());
    };
    const size_t a = colonne("In1"), b = colonne("In2"), f = colonne("Somme");
    ASSERT_LT(f, titres.size()) << lignes[0];
    ASSERT_LT(a, titres.size());
    ASSERT_LT(b, titres.size());
    const double pas = etendue / 65536.0;
    double bas = 1e9, haut = -1e9;
    size_t verifiees = 0;
    for (size_t i = 1; i < lignes.size(); ++i) {
        const std::vector<std::string> v = Champs(lignes[i]);
        double x = 0, y = 0, z = 0, dx = 0, dy = 0, dz = 0;
        ASSERT_TRUE(v.size() > f && Valeur(v[a], &x, &dx) && Valeur(v[b], &y, &dy) && Valeur(v[f], &z, &dz))
            << "row " << i << ": " << lignes[i];
        const double attendu = 2 * x + y;
        if (attendu < -10 + pas || attendu > 10 - pas) continue;
        EXPECT_NEAR(z, attendu, pas + 2 * dx + dy + dz) << "row " << i << ": " << lignes[i];
        if (HasFailure()) return;
        bas = std::min(bas, z);
        haut = std::max(haut, z);
        ++verifiees;
    }
    EXPECT_GT(verifiees, 100u);
    EXPECT_GT(haut - bas, 1.0) << "the function channel hardly moves";
}

}  // namespace

namespace {

// Two measurements of channel 0 (its sine: 0.5 Hz, 3 V peak) with their log on (option and
// setting), the log's name planted in the math-file name file: at the end of a memory
// acquisition the log under /var/ftp/HD holds its header (labels and units) and one data line
// of two numbers, read by Python's csv module (";").
TEST_F(ScriptsE2E, MeasurementLogAfterAMemoryAcquisition) { Journal(kEnTete); }

// The values the log holds are those the chart shows for the acquired memory (the measurement
// query answers them), not those of the live chart at the end of the acquisition (which gave
// 9.9 Hz and 3.04 V, or " ---- ", for the same sine).
TEST_F(ScriptsE2E, MeasurementLogHoldsTheResultsOfTheMemoryShown) { Journal(kCommeLeGraphe); }

// Channel 0's sine measured in the log within 1 % of numpy's frequency and RMS of the scene's
// sine (0.5 Hz, 3 V peak at 200 us).
TEST_F(ScriptsE2E, MeasurementLogHoldsTheSineOfChannel0) { Journal(kCommeLeSinus); }

void ScriptsE2E::Journal(int valeurs) {
    ASSERT_TRUE(GiveOwnPort(root_, "MATH_FILE\n"));   // the option of the measurement log
    Semer(0, Store({}));
    if (HasFatalFailure()) return;
    const std::string cnf = root_ + "/root/vkr7395/conf_vkr7395.cnf";
    std::string c = ReadHostFile(cnf);
    c[offsetof(tConfig_7381_1, Valid_Calcul_Math)] = 1;
    c[offsetof(tConfig_7381_1, Nombre_Calcul)] = 2;
    c[offsetof(tConfig_7381_1, Param_Math)] = 0;       // channel 0: frequency
    c[offsetof(tConfig_7381_1, Param_Math) + 1] = 8;
    c[offsetof(tConfig_7381_1, Param_Math) + 2] = 0;   // channel 0: RMS over whole periods
    c[offsetof(tConfig_7381_1, Param_Math) + 3] = 17;
    ASSERT_TRUE(WriteHostFile(cnf, c));
    const std::string base = root_ + "/root/vkr7395/confbase.bin";
    std::string b = ReadHostFile(base);
    ASSERT_GT(b.size(), offsetof(tConfBase, Sauve_FILE_MATH));
    b[offsetof(tConfBase, Sauve_FILE_MATH)] = 1;
    ASSERT_TRUE(WriteHostFile(base, b));
    ASSERT_TRUE(WriteHostFile(root_ + "/root/vkr7395/zudazi/mathfile", std::string("mesures") + std::string(9, '\0')));
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_NO_FATAL_FAILURE(AcquisitionMemoire());
    const std::string log = root_ + "/var/ftp/HD/mesures.csv";
    ASSERT_TRUE(WaitUntil([&] {
        const std::string t = ReadHostFile(log);
        return std::count(t.begin(), t.end(), '\n') >= 2;
    }, 60000)) << "no log";
    const std::string script =
        "import csv, math, sys\n"
        "rows = list(csv.reader(open(sys.argv[1], newline='', encoding='latin-1'), delimiter=';'))\n"
        "print(rows)\n"
        "assert len(rows) == 2, rows\n"
        "assert rows[0][0] == 'date' and len(rows[0]) == 4 and rows[0][3] == '', rows[0]\n"
        "assert rows[0][1].startswith('A 1(') and rows[0][2].startswith('A 1('), rows[0]\n"
        "assert len(rows[1]) == 4 and rows[1][3] == '', rows[1]\n"
        "if sys.argv[2] == '1':\n"
        "    shown = dict(m.split('=', 1) for m in sys.argv[3].split(';') if '=' in m)\n"
        "    for k in (1, 2):\n"
        "        v = shown['M%d' % k]\n"
        "        n = len(v) - len(v.lstrip('+-.0123456789'))\n"
        "        assert float(rows[1][k]) == float(v[:n]), (rows[1], sys.argv[3])\n"
        "if sys.argv[2] == '2':\n"
        "    import numpy as np\n"
        "    assert rows[0][1:3] == ['A 1(Hz)', 'A 1(V)'], rows[0]\n"
        "    f, rms = float(rows[1][1]), float(rows[1][2])\n"
        "    t = np.arange(0, 6.0, 200e-6)\n"   // the scene's channel 0 at the recording's rate
        "    v = 3 * np.sin(2 * np.pi * 0.5 * t)\n"
        "    up = np.nonzero((v[:-1] < 0) & (v[1:] >= 0))[0]\n"
        "    f0 = 1 / (np.mean(np.diff(up)) * 200e-6)\n"
        "    rms0 = np.sqrt(np.mean(v[up[0]:up[-1]] ** 2))\n"
        "    assert abs(f - f0) <= 0.01 * f0, (f, f0)\n"
        "    assert abs(rms - rms0) <= 0.01 * rms0, (rms, rms0)\n";
    ASSERT_TRUE(WriteHostFile(root_ + "/var/log/mesures.py", script));
    // The results the memory view shows, answered by the measurement query: "M1=...;M2=...;".
    std::string montre;
    if (valeurs == kCommeLeGraphe) {
        ClientTcp t;
        ASSERT_TRUE(t.Connect(PortOfRoot(root_), 20000));
        montre = t.Ask("MATH ?");
        const size_t m = montre.find("M1=");
        ASSERT_NE(m, std::string::npos) << montre;
        montre = montre.substr(m);
        while (!montre.empty() && (montre.back() == '\n' || montre.back() == '\r')) montre.pop_back();
        ASSERT_EQ(montre.find_first_of(" '\"\\$`"), std::string::npos) << montre;
    }
    const std::string commande = "/usr/bin/python3 " + root_ + "/var/log/mesures.py " + log + " " +
                                 std::to_string(valeurs) + " '" + montre + "'";
    EXPECT_EQ(std::system(commande.c_str()), 0) << ReadHostFile(log);
}

}  // namespace
