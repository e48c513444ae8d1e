// Binary blocks: the set-up download and upload with their framing, lengths, sums and time-out,
// the picture upload, the named set-up files, the chart table, the current block and the
// acquisition-memory blocks. Uploads go through the transport's copy-and-count function and the
// main-loop entry, as the TCP/IP thread and the main loop hand them over.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/etat_partage.h"
#include "acquisition/mapping.h"
#include "core/config_store.h"
#include "core/onoff.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/memoire_fenetre.h"
#include "display/reticule.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "platform/calllog.h"
#include "remote/blocs.h"
#include "remote/commandes.h"
#include "remote/var_itf.h"
#include "remote_fixture.h"
#include "storage/services.h"
#include "ui/zones.h"

namespace {

uint32_t Lire4(const char* p) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(p[i]);
    return v;
}

uint16_t Lire2(const char* p) { return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8); }

std::string Bloc(const std::string& payload, uint32_t longueur = 0) {
    uint32_t somme = 0;
    for (unsigned char c : payload) somme += c;
    std::string b(6, '\0');
    const uint32_t l = longueur != 0 ? longueur : static_cast<uint32_t>(payload.size() + 6);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>(l >> (8 * i));
    b[4] = static_cast<char>(somme & 0xFF);
    b[5] = static_cast<char>((somme >> 8) & 0xFF);
    return b + payload;
}

// First differing offset of two byte strings, -1 when equal (binary strings make unreadable
// failure messages).
long Difference(const std::string& a, const std::string& b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<long>(i);
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}

std::string Gzip(const std::string& data) {
    z_stream z = {};
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, data.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A 1-bit BMP of w x h pixels with a diagonal.
std::string Bmp(int w, int h) {
    const int ligne = ((w + 31) / 32) * 4;
    const uint32_t taille = 62 + static_cast<uint32_t>(ligne * h);
    std::string b(taille, '\0');
    auto u32 = [&b](int o, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[o + i] = static_cast<char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    u32(2, taille);
    u32(10, 62);
    u32(14, 40);
    u32(18, static_cast<uint32_t>(w));
    u32(22, static_cast<uint32_t>(h));
    b[26] = 1;
    b[28] = 1;
    u32(54, 0x00FFFFFF);
    for (int y = 0; y < h && y < w; ++y) b[62 + y * ligne + y / 8] = static_cast<char>(0x80 >> (y % 8));
    return b;
}

class RemoteBlocs : public RemoteTest {
 protected:
    void SetUp() override {
        RemoteTest::SetUp();
        TypeRecevoir = 0;
        NombreOctet = 0;
        RESET_TabRecup();
        AttenteTCPIP = 0;
        SAUVE_GLOBAL();
    }

    // Runs the main-loop entry until the upload ended (at most passes passes).
    void Passes(int passes = 20) {
        for (int i = 0; i < passes && TypeRecevoir != 0; ++i) TRAIT_MESSAGE_INTERF();
    }

    // Sends bytes as one read of the transport, then lets the main loop run.
    void Envoyer(const std::string& octets) {
        Executer(octets);
        Passes();
    }

    std::string ReadSetup() {
        Executer("READSETUP ?\n");
        EXPECT_EQ(PrendreReponse(), "");
        EXPECT_EQ(TabRecupBin.load(), 1);
        return std::string(TabRecupTCP, static_cast<size_t>(PointTabRecup));
    }
};

TEST_F(RemoteBlocs, SetupDownloadIsTheImageAndScripts) {
    std::strcpy(Script[0][0], "x = 1;");
    const std::string b = ReadSetup();
    ASSERT_EQ(b.size(), 74606u);
    EXPECT_EQ(b.substr(0, 4), std::string("\x6E\x23\x01\x00", 4));
    uint32_t somme = 0;
    for (size_t i = 6; i < b.size(); ++i) somme += static_cast<uint8_t>(b[i]);
    EXPECT_EQ(Lire2(b.data() + 4), somme & 0xFFFF);
    EXPECT_EQ(std::memcmp(b.data() + 6, &Config, sizeof Config), 0);
    EXPECT_EQ(std::memcmp(b.data() + 6 + sizeof Config, Script, sizeof Script), 0);
    // The STORe file holds the same bytes.
    Executer("STORE 'ref'\n");
    EXPECT_EQ(Erreur_Itf, 0);
    EXPECT_EQ(Difference(ReadHostFile(host("/var/ftp/HD/ref.cnf")), b.substr(6)), -1);
}

TEST_F(RemoteBlocs, SetupUploadAppliesTheBlockInAnyFraming) {
    // The image as the import leaves it (version fields and repairs), the base of the cases.
    Envoyer("SENDSETUP\n" + ReadSetup());
    ASSERT_EQ(Erreur_Itf, 0);
    const std::string avant = ReadSetup().substr(6);
    struct Cas {
        const char* nom;
        std::string entete;
        int morceaux;   // reads the block arrives in
    };
    const Cas cas[] = {{"terminator", "SENDSETUP\n", 1}, {"blanks", "SENDSETUP   ", 1},
                       {"split", "SENDSETUP;", 7}, {"after a command", "*CLS;SENDSETUP\n", 3}};
    int k = 0;
    for (const Cas& c : cas) {
        std::string payload = avant;
        char nom[27] = {};
        snprintf(nom, sizeof nom, "Pression %d", k++);
        std::memset(&payload[5480 + 3 * 27], ' ', 26);
        std::memcpy(&payload[5480 + 3 * 27], nom, std::strlen(nom));
        const std::string bloc = Bloc(payload);
        const std::string tout = c.entete + bloc;
        const size_t pas = tout.size() / static_cast<size_t>(c.morceaux) + 1;
        for (size_t o = 0; o < tout.size(); o += pas) Envoyer(tout.substr(o, pas));
        Passes();
        EXPECT_EQ(TypeRecevoir, 0) << c.nom;
        EXPECT_EQ(Erreur_Itf, 0) << c.nom;
        EXPECT_EQ(std::string(Config.NomVoie[3]).substr(0, std::strlen(nom)), nom) << c.nom;
        EXPECT_EQ(Difference(ReadSetup().substr(6), payload), -1) << c.nom;
        // ASCII commands are parsed again.
        EXPECT_EQ(Question("MODE ?\n"), ":MODE DIRect\n") << c.nom;
    }
    // The unchanged block sent back changes nothing.
    const std::string image = ReadSetup();
    Envoyer("SENDSETUP\n" + image);
    EXPECT_EQ(Erreur_Itf, 0);
    EXPECT_EQ(Difference(ReadSetup(), image), -1);
}

TEST_F(RemoteBlocs, MalformedSetupUploadsChangeNothing) {
    const std::string bon = ReadSetup();
    std::string faux = bon;
    faux[100] = static_cast<char>(faux[100] ^ 0x55);
    struct Cas {
        const char* nom;
        std::string octets;
        bool attente;   // only the time-out ends it
        char erreur;
        char remote;
    };
    const Cas cas[] = {
        {"sum", faux, false, 15, 1},
        {"length 74600", Bloc(bon.substr(6, 74594)), false, 15, 1},
        {"length 300000", Bloc(std::string(100, 'a'), 300000), false, 15, 1},
        {"length 0xFFFFFFFF", Bloc(std::string(100, 'a'), 0xFFFFFFFFu), false, 15, 1},
        {"length 5", Bloc(std::string(100, 'a'), 5), false, 15, 1},
        {"half a block", bon.substr(0, 40000), true, 19, 0},
    };
    for (const Cas& c : cas) {
        ModeRemote = 1;
        AttenteTCPIP = cAttenteEnvoiBin;
        Envoyer("SENDSETUP\n" + c.octets);
        if (c.attente) {
            // Nothing more arrives: the upload waits until the 5 ms countdown ran out.
            EXPECT_EQ(TypeRecevoir, 1) << c.nom;
            AttenteTCPIP = 0;
            Passes();
        }
        EXPECT_EQ(TypeRecevoir, 0) << c.nom;
        EXPECT_EQ(Erreur_Itf, c.erreur) << c.nom;
        EXPECT_EQ(ModeRemote.load(), c.remote) << c.nom;
        EXPECT_NE(RegEtatStd.load() & 32, 0) << c.nom;
        ModeRemote = 1;
        EXPECT_EQ(Question("ERR ?\n"), std::string(":ERROR ") + std::to_string(c.erreur) + "\n") << c.nom;
        EXPECT_EQ(Difference(ReadSetup(), bon), -1) << c.nom;
    }
}

TEST_F(RemoteBlocs, PictureUpload) {
    const std::string bmp = Bmp(64, 40);
    const std::string chemin = host("/var/ftp/HD/BmpVODOR.bmp");
    Envoyer("PRINT_PICT\n" + Bloc(Gzip(bmp)));
    EXPECT_EQ(Erreur_Itf, 0);
    EXPECT_EQ(Difference(ReadHostFile(chemin), bmp), -1);
    EXPECT_EQ(Config.ValidBMPDirect, 1);
    EXPECT_STREQ(Config.NomFichierBMP, "BmpVODOR");
    EXPECT_STREQ(Config.DirectoryBMP, "//");
    EXPECT_EQ(CallCount("CARTOUCHE_BMP"), 1);
    EXPECT_EQ(Question("ANNOTE:BMP ?\n"), ":ANNOTE:BMP WITH\n");

    // A length whose first byte is a blank, after a blank-ended header word, stays in place.
    std::string brut = Gzip(bmp);
    std::string nomGz = brut.substr(0, 10);
    nomGz[3] = 0x08;   // FNAME: a zero-terminated name field pads the stream
    std::string avecNom = nomGz + "picture";
    while ((avecNom.size() + 1 + brut.size() - 10 + 6) % 256 != 0x20) avecNom += 'x';
    avecNom += '\0';
    avecNom += brut.substr(10);
    ASSERT_EQ((avecNom.size() + 6) % 256, 0x20u);
    std::remove(chemin.c_str());
    Envoyer("PRINT_PICT " + Bloc(avecNom));
    EXPECT_EQ(Erreur_Itf, 0);
    EXPECT_EQ(Difference(ReadHostFile(chemin), bmp), -1);

    struct Cas {
        const char* nom;
        std::string payload;
    };
    const Cas refus[] = {{"not gzip", bmp},
                         {"gzip of another picture", Gzip(std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, 'p'))},
                         {"27001 bytes", std::string(27001, 'z')}};
    Config.ValidBMPDirect = 0;
    for (const Cas& c : refus) {
        std::remove(chemin.c_str());
        Envoyer("PRINT_PICT\n" + Bloc(c.payload));
        EXPECT_EQ(Erreur_Itf, 15) << c.nom;
        EXPECT_FALSE(HostFileExists(chemin)) << c.nom;
        EXPECT_EQ(Config.ValidBMPDirect, 0) << c.nom;
        EXPECT_EQ(Question("MODE ?\n"), ":MODE DIRect\n") << c.nom;
    }
    // The picture upload's time-out is error 15 too.
    AttenteTCPIP = cAttenteEnvoiBin;
    Envoyer("PRINT_PICT\n" + Bloc(Gzip(bmp)).substr(0, 20));
    AttenteTCPIP = 0;
    Passes();
    EXPECT_EQ(Erreur_Itf, 15);
    EXPECT_EQ(ModeRemote.load(), 0);
}

// A question the client sends as soon as the recorder has taken an upload's block (the transport
// copying it from its own thread while the main loop still writes and prints the picture) is
// answered once the upload has ended, and nothing stays in the ring: its count was once reset
// with the upload's, leaving the question unanswered until the next one came.
TEST_F(RemoteBlocs, AQuestionArrivingWhileAPictureIsHandledIsAnswered) {
    const std::string envoi = "PRINT_PICT\n" + Bloc(Gzip(Bmp(64, 40)));
    for (int k = 0; k < 40; ++k) {
        std::atomic<bool> fini{false};
        std::thread client([&] {
            bool commence = false;
            for (;;) {
                const bool envoiEnCours = TraitMessage.load() == 1;
                commence = commence || envoiEnCours;
                if (fini.load() ||
                    (commence && (!envoiEnCours || pLecBufRecep.load() == pEcrBufRecep.load())))
                    break;
            }
            COPIE_RECEPTION_TCPIP("ERR ?\n", 6);
        });
        ASSERT_EQ(COPIE_RECEPTION_TCPIP(envoi.data(), static_cast<int>(envoi.size())), static_cast<int>(envoi.size()));
        bool commence = false;
        for (int i = 0; i < 1000; ++i) {
            TRAIT_MESSAGE_INTERF();
            commence = commence || TypeRecevoir != 0;
            if (commence && TypeRecevoir == 0) break;
        }
        ASSERT_TRUE(commence) << "upload " << k;
        fini = true;
        client.join();
        EXPECT_EQ(Question(""), ":ERROR  0\n") << "upload " << k;
        EXPECT_EQ(NbMessageInterf.load(), 0) << "upload " << k;
        ASSERT_EQ(PLACE_LIBRE_RECEP(), TAILLE_BUF_RECEP - 1) << "upload " << k << ": bytes left in the ring";
    }
}

TEST_F(RemoteBlocs, NamedSetupFiles) {
    Config.ModeAcqui = 1;
    SAUVE_GLOBAL();
    Executer("STORE 'demo'\n");
    EXPECT_EQ(Erreur_Itf, 0);
    EXPECT_TRUE(HostFileExists(host("/var/ftp/HD/demo.cnf")));
    Config.ModeAcqui = 0;
    SAUVE_GLOBAL();
    Executer("RECALL 'demo'\n");
    EXPECT_EQ(Erreur_Itf, 0);
    EXPECT_EQ(Config.ModeAcqui, 1);
    for (const char* nom : {"../x", "a/b", "", ".h", "a\\b"}) {
        for (const char* commande : {"STORE", "RECALL"}) {
            Executer(std::string(commande) + " '" + nom + "'\n");
            EXPECT_EQ(Erreur_Itf, 3) << commande << " " << nom;
        }
    }
    EXPECT_FALSE(HostFileExists(host("/var/ftp/x.cnf")));
    const std::string image = ReadSetup();
    Executer("RECALL 'missing'\n");
    EXPECT_EQ(Erreur_Itf, 3);
    EXPECT_EQ(Difference(ReadSetup(), image), -1);
    // The Vodor-mode files: missing is error 3.
    Executer("ENV_SETUP\n");
    EXPECT_EQ(Erreur_Itf, 3);
    Executer("PRINT_BMP\n");
    EXPECT_EQ(Erreur_Itf, 3);
    WriteHostFile(host("/var/ftp/HD/BMPVodor.bmp"), Bmp(8, 8));
    Executer("PRINT_BMP\n");
    EXPECT_EQ(Erreur_Itf, 0);
    EXPECT_STREQ(Config.NomFichierBMP, "BMPVodor");
}

TEST_F(RemoteBlocs, ChartTable) {
    VIDE_ONOFF(&OnOffGraOk);
    ValidVoieLog_LCD = 0;
    DepassementCyclique = 0;
    DernierCursX = 417;
    BDT_Curseur = 0.0125;
    Executer("READCYCLIQUE ?\n");
    ASSERT_EQ(PointTabRecup, 6 + 6);
    EXPECT_EQ(Lire2(TabRecupTCP + 6), 417);
    const uint32_t bits = Lire2(TabRecupTCP + 8) | static_cast<uint32_t>(Lire2(TabRecupTCP + 10)) << 16;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    EXPECT_FLOAT_EQ(f, 0.0125f);

    AJOUT_ONOFF(&OnOffGraOk, 7);
    AJOUT_ONOFF(&OnOffGraOk, 13);
    ValidVoieLog_LCD = 1;
    for (int i = 0; i < cLongueurCyc; ++i) {
        ECRIRE_MOT_CYC(TabCycTCPIP, i, 7, static_cast<uint16_t>(i));
        ECRIRE_MOT_CYC(TabCycTCPIP, i, 13, 56596);
        ECRIRE_MOT_CYC(TabCycTCPIP, i, cMotLogiqueCyc, static_cast<uint16_t>(i & 3));
    }
    DepassementCyclique = 1;
    Executer("READCYCLIQUE ?\n");
    ASSERT_EQ(PointTabRecup, 6 + 2 * (3 + 3 * 1000));
    EXPECT_EQ(Lire2(TabRecupTCP + 6), 999);
    // Wrapped: from the cursor column onwards.
    for (int i = 0; i < cLongueurCyc; ++i) {
        EXPECT_EQ(Lire2(TabRecupTCP + 12 + 2 * i), (417 + i) % 1000) << i;
        EXPECT_EQ(Lire2(TabRecupTCP + 12 + 2000 + 2 * i), 56596) << i;
        EXPECT_EQ(Lire2(TabRecupTCP + 12 + 4000 + 2 * i), ((417 + i) % 1000) & 3) << i;
    }
}

TEST_F(RemoteBlocs, CurrentBlock) {
    BlocCourant.SauveEchant = 250.0f;
    BlocCourant.Tour_Complet = 1;
    Executer("READCURREN ?\n");
    ASSERT_EQ(PointTabRecup, 6 + 1876);
    EXPECT_EQ(std::memcmp(TabRecupTCP + 6, &BlocCourant, 1876), 0);
}

// A bank of 3000 rows of channels 8 and 14 (a ramp and a constant), wrapped.
class RemoteMemoire : public RemoteBlocs {
 protected:
    std::vector<uint16_t> memoire;
    uint16_t* ancienne = nullptr;
    int64_t ancienTotal = 0;

    void SetUp() override {
        RemoteBlocs::SetUp();
        const int lignes = 3000;
        memoire.assign(static_cast<size_t>(lignes * 2), 0);
        for (int r = 0; r < lignes; ++r) {
            memoire[static_cast<size_t>(2 * r)] = static_cast<uint16_t>(1000 + 7 * r);
            memoire[static_cast<size_t>(2 * r + 1)] = 56596;
        }
        ancienne = TabMemoireRAM;
        ancienTotal = Total_Acquisition_IHM;
        TabMemoireRAM = memoire.data();
        Total_Acquisition_IHM = static_cast<int64_t>(memoire.size());
        Adr_Debut_Acquisition = 0;
        Adr_Fin_Acquisition = static_cast<int64_t>(memoire.size());
        Longueur_Acquisition = lignes;
        Nb_Voie_Enreg = 2;
        ModeRecuperationFichierREC = 0;
        std::memset(&BlocCourant, 0, sizeof BlocCourant);
        VIDE_ONOFF(&BlocCourant.OnOffREC);
        AJOUT_ONOFF(&BlocCourant.OnOffREC, 7);
        AJOUT_ONOFF(&BlocCourant.OnOffREC, 13);
        BlocCourant.Tour_Complet = 1;
        BlocCourant.SauveDepart = 0;
        BlocCourant.SauveEchant = 1000.0f;
        Origine_Fenetre = 0.0;
        Duree_Fenetre = cMaxFenetre;
        Valid_Bloc = 1;
    }
    void TearDown() override {
        TabMemoireRAM = ancienne;
        Total_Acquisition_IHM = ancienTotal;
        RemoteBlocs::TearDown();
    }
};

TEST_F(RemoteMemoire, BlocksRebuildTheRecording) {
    Executer("DEFPACQ 0,4000\n");
    EXPECT_EQ(Erreur_Itf, 0);
    std::string flux;
    uint32_t total = 0;
    std::string bloc1;
    for (int n = 0; n < 200; ++n) {
        Executer("DEFPACQ " + std::to_string(n) + ",4000\nREADPACQ ?\n");
        ASSERT_EQ(TabRecupBin.load(), 1);
        const char* b = TabRecupTCP;
        const uint32_t l = Lire4(b);
        ASSERT_EQ(l, static_cast<uint32_t>(PointTabRecup));
        ASSERT_LE(l, 4000u);
        EXPECT_EQ(Lire4(b + 4), static_cast<uint32_t>(n));
        uint32_t somme = 0;
        for (uint32_t i = 12; i < l; i += 2) somme += static_cast<uint32_t>(static_cast<int16_t>(Lire2(b + i)));
        EXPECT_EQ(Lire4(b + 8), somme) << n;
        const uint32_t entete = n == 0 ? 16 : 12;
        if (n == 0) total = Lire4(b + 12);
        flux.append(b + entete, l - entete);
        if (n <= 1) {
            // The same query again resends the block (block 0: restarts the transfer).
            bloc1.assign(b, l);
            Executer("READPACQ ?\n");
            EXPECT_EQ(Difference(std::string(TabRecupTCP, static_cast<size_t>(PointTabRecup)), bloc1), -1) << n;
        }
        if (flux.size() >= total) break;
    }
    ASSERT_EQ(flux.size(), total);
    // Header, then the rows as recorded.
    const size_t entete = total - 3000 * 2 * 2;
    for (int r = 0; r < 3000; ++r) {
        ASSERT_EQ(Lire2(flux.data() + entete + 4 * r), 1000 + 7 * r) << r;
        ASSERT_EQ(Lire2(flux.data() + entete + 4 * r + 2), 56596) << r;
    }
    // Length 0 is 1000; below a block header is error 3.
    Executer("DEFPACQ 0,0\nREADPACQ ?\n");
    EXPECT_EQ(PointTabRecup, 1000);
    Executer("DEFPACQ 0,10\n");
    EXPECT_EQ(Erreur_Itf, 3);
}

TEST_F(RemoteMemoire, ReadMemText) {
    // Unit NORMe: the reading on 0-10000 in 5 characters; the start moves on with each query.
    Executer("OUTMEM 14,NORM,0,5\n");
    EXPECT_EQ(Question("READMEM ?\n"), " 8636, 8636, 8636, 8636, 8636,\n");
    Executer("OUTMEM 8,NORM,0,2\n");
    EXPECT_EQ(Question("READMEM ?\n"), "  153,  154,\n");
    EXPECT_EQ(Question("READMEM ?\n"), "  155,  156,\n");
    // ISO: the value texts without blanks.
    Executer("OUTMEM 14,ISO,0,5\n");
    const std::string r = Question("READMEM ?\n");
    EXPECT_EQ(std::count(r.begin(), r.end(), ','), 5) << r;
    EXPECT_EQ(r.find(' '), std::string::npos) << r;
    // Nothing for a length 0, a channel not recorded, or while an acquisition runs.
    Executer("OUTMEM 14,NORM,0,0\n");
    EXPECT_EQ(Question("READMEM ?\n"), "\n");
    Executer("OUTMEM 3,NORM,0,5\n");
    EXPECT_EQ(Question("READMEM ?\n"), "\n");
    Executer("OUTMEM 14,NORM,0,5\n");
    ConfBase.AcquisTrans = cAcqTransApresDecl;
    EXPECT_EQ(Question("READMEM ?\n"), "\n");
}

}  // namespace
