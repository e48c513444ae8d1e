// CAN database load: a generated DBC file of about 50 MB (messages of 8-16 signals, comments,
// attributes, value descriptions; 1 MB under VKR_BENCH_SMOKE) read by dbc_read_file, flattened by
// lectcandb and released. The same file parsed by the tests' reference reader in Python is timed
// once; goal: the program at least 10 times as fast. Counters: MB/s of both and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "buses/candb.h"
#include "buses/dbc.h"
#include "platform/root.h"

namespace {

// Deterministic file of about `octets` bytes.
std::string Genere(size_t octets) {
    std::string t = "VERSION \"bench\"\nNS_ :\n\tCM_\n\tBA_DEF_\n\tBA_\n\tVAL_\nBS_:\nBU_: Ecu1 Ecu2 Ecu3\n";
    std::string fin = "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 65535;\nBA_DEF_ SG_ \"GenSigStartValue\" FLOAT 0 1e9;\n"
                      "BA_DEF_DEF_ \"GenMsgCycleTime\" 100;\n";
    // Each kind of line gathers in its own string, so one pass over the messages can still give a
    // file grouped by section.
    std::string cm, ba, val;
    unsigned graine = 12345;
    // The fixed seed and unsigned wraparound give the same bytes on every run. The shift drops the
    // low bits, which repeat with short periods in this kind of generator.
    auto alea = [&graine](unsigned n) { graine = graine * 1103515245u + 12345u; return (graine >> 8) % n; };
    // Size is tested only between messages and leaves out fin, so the result overshoots octets by
    // less than one message plus fin.
    for (int m = 0; t.size() + cm.size() + ba.size() + val.size() < octets; ++m) {
        const unsigned id = 0x100 + static_cast<unsigned>(m);
        t += "BO_ " + std::to_string(id) + " Message_" + std::to_string(m) + ": 8 Ecu" + std::to_string(1 + m % 3) + "\n";
        // alea(9) yields 0 to 8, hence 8 to 16 signals. At 4 bits each, the sixteenth starts at
        // bit 60 and exactly fills the 8-byte message; wider or extra signals would not fit.
        const int n = 8 + static_cast<int>(alea(9));
        for (int s = 0; s < n; ++s) {
            const std::string nom = "Signal_" + std::to_string(m) + "_" + std::to_string(s);
            t += " SG_ " + nom + " : " + std::to_string(s * 4) + "|4@1" + (s % 2 ? "-" : "+") + " (0.125," +
                 std::to_string(static_cast<int>(alea(100)) - 50) + ") [-100|100] \"unit\" Ecu2,Ecu3\n";
            cm += "CM_ SG_ " + std::to_string(id) + " " + nom + " \"Comment of the signal " + nom + "\";\n";
            ba += "BA_ \"GenSigStartValue\" SG_ " + std::to_string(id) + " " + nom + " " + std::to_string(s) + ";\n";
            if (s % 4 == 0) val += "VAL_ " + std::to_string(id) + " " + nom + " 0 \"Off\" 1 \"On\" 2 \"Error\" ;\n";
        }
        ba += "BA_ \"GenMsgCycleTime\" BO_ " + std::to_string(id) + " " + std::to_string(10 + m % 90) + ";\n";
    }
    // fin goes before ba so that the attributes are defined before the lines that give them
    // values.
    return t + cm + fin + ba + val;
}

struct Fichier {
    std::string dossier, chemin;
    size_t taille = 0;
    double pythonMBs = 0;
    Fichier() {
        char modele[] = "/tmp/vkr-bench-dbc-XXXXXX";
        dossier = mkdtemp(modele);
        SetRootDir(dossier);
        // The variable only has to exist, whatever its value: 1,048,576 bytes with it, 52,428,800
        // without.
        const std::string t = Genere(std::getenv("VKR_BENCH_SMOKE") ? 1u << 20 : 50u << 20);
        taille = t.size();
        chemin = dossier + "/bench.dbc";
        FILE* f = fopen(chemin.c_str(), "wb");
        fwrite(t.data(), 1, t.size(), f);
        fclose(f);
        // The reference reader, once.
        const std::string commande = "/usr/bin/python3 " VKR_SOURCE_DIR "/tests/buses/dbc_reference.py parse " +
                                     chemin + " > /dev/null";
        const auto debut = std::chrono::steady_clock::now();
        const int rc = std::system(commande.c_str());
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        // Stays 0 if the command fails, so a zero python_MBps means no reference was obtained. The
        // time includes starting the shell and the interpreter.
        if (rc == 0 && s > 0) pythonMBs = static_cast<double>(taille) / 1e6 / s;
    }
    ~Fichier() {
        // The file goes first because rmdir removes only an empty directory.
        unlink(chemin.c_str());
        rmdir(dossier.c_str());
    }
};

void BM_ChargeDbc(benchmark::State& st) {
    // Static because the library may call this function several times while choosing the iteration
    // count; generation and the Python run then happen once, outside the timed loop.
    static Fichier f;
    FILE* muet = freopen("/dev/null", "w", stderr);
    (void)muet;
    for (auto _ : st) {
        if (!lectcandb("/bench.dbc")) st.SkipWithError("the file did not load");
        benchmark::DoNotOptimize(ncandb);
    }
    libereCandb();
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * static_cast<int64_t>(f.taille));
    const double mbs = static_cast<double>(f.taille) / 1e6;
    st.counters["MB"] = mbs;
    st.counters["python_MBps"] = f.pythonMBs;
    // The library multiplies this by the iterations and divides by the measured time: 50 MB loaded
    // in 100 ms gives 500.
    st.counters["program_MBps"] = benchmark::Counter(mbs, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ChargeDbc)->Unit(benchmark::kMillisecond);

}  // namespace
