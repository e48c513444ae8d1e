// Frame CSV recording: header and line format read back with Python's csv module, the drain
// rules, stop, append, a full ring, an unwritable file, the default path and the refusal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "canlin_fixture.h"
#include "core/varconfbase.h"
#include "platform/clock.h"
#include "platform/sysio.h"
#include "ui/message_text.h"

namespace {

class CsvCanLin : public CanLinTest {
 protected:
  void SetUp() override {
    CanLinTest::SetUp();
    CANLIN = 1;
    ConfBase.Langue = 0;
    coherCANLIN();
    compteursavecanlin = 0;
  }
  std::string Fichier() { return ReadHostFile(host("/var/ftp/HD/default.csv")); }
  static size_t Lignes(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += c == '\n';
    return n;
  }
  void Remplir(int n) {
    std::vector<TRAMECAN> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      std::memset(&v[static_cast<size_t>(i)], 0, sizeof(TRAMECAN));
      v[static_cast<size_t>(i)].ID_Can = static_cast<uint32_t>(i + 1);
      v[static_cast<size_t>(i)].longdata = 1;
    }
    CAN_BUF_SAVETRAME_REMP(v.data(), n);
  }
};

TEST_F(CsvCanLin, HeaderAndLinesByteExact) {
  SAVE_TRAMECANLIN_INIT();
  EXPECT_EQ(ConfigCANLIN.CANLINSAVECSVPLAY, 1);
  TRAMECAN t[3];
  std::memset(t, 0, sizeof t);
  t[0].voieentree = canvoie1;
  t[0].horodatage = 123456;
  t[0].ID_Can = 0x1A0;
  t[0].longdata = 3;
  t[0].datacan[0] = 1, t[0].datacan[1] = 2, t[0].datacan[2] = 0x0A;
  t[1].voieentree = linvoie2;
  t[1].horodatage = 4294967295u;
  t[1].ID_Can = 0x3C;
  t[1].error = 1;
  t[2].voieentree = canvoie2;
  t[2].ID_Can = 0x18FF50E5;
  t[2].typetrame = trameremote;
  CAN_BUF_SAVETRAME_REMP(t, 3);
  SAVE_TRAMECANLIN_KILL();
  EXPECT_EQ(Fichier(),
            "Voie;Timestamp;ID;Data;Type de trame;Erreurs :\n"
            "C1;123456;1a0;01020a;Donnee;0\n"
            "L2;4294967295;3c;;Donnee;1\n"
            "C2;0;18ff50e5;;Remote;0\n");
  // A second start appends without a header; in English the texts are English.
  ConfBase.Langue = 1;
  SAVE_TRAMECANLIN_INIT();
  CAN_BUF_SAVETRAME_REMP(t, 1);
  SAVE_TRAMECANLIN_KILL();
  EXPECT_EQ(Lignes(Fichier()), 5u);
  EXPECT_NE(Fichier().find("\nC1;123456;1a0;01020a;Data;0\n"), std::string::npos);
  sys_unlink("/var/ftp/HD/default.csv");
  SAVE_TRAMECANLIN_INIT();
  SAVE_TRAMECANLIN_KILL();
  EXPECT_EQ(Fichier(), "Channel;Timestamp;ID;Data;Frame type;Errors :\n");
  ConfBase.Langue = 0;
}

// The header is written in the current language's 8-bit set: Python reads six fields in each.
TEST_F(CsvCanLin, HeaderInTheFileLanguagesReadsAsSixFields) {
  const struct {
    char langue;
    const char* encodage;
    const char* champs;  // the six titles, UTF-8
  } cas[] = {
      {2, "latin-1", "Kanal Zeitstempel ID Daten Rahmentyp 'Fehler :'"},
      {5, "latin-1", "Kanal Tidsstämpel ID Data Ramtyp 'Fel :'"},
      {6, "iso8859-2", "Kanał 'Znacznik czasu' ID Dane 'Typ ramki' 'Błędy :'"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.langue));
    ConfBase.Langue = c.langue;
    INIT_GLOBAL_UTF_8();
    sys_unlink("/var/ftp/HD/default.csv");
    SAVE_TRAMECANLIN_INIT();
    SAVE_TRAMECANLIN_KILL();
    const std::string commande = std::string("/usr/bin/python3 " VKR_SOURCE_DIR "/tests/tools/csv_entete.py ") +
                                 host("/var/ftp/HD/default.csv") + " " + c.encodage + " " + c.champs;
    EXPECT_EQ(std::system(commande.c_str()), 0) << commande;
  }
  ConfBase.Langue = 0;
  INIT_GLOBAL_UTF_8();
}

TEST_F(CsvCanLin, DrainRules) {
  SAVE_TRAMECANLIN_INIT();
  const size_t entete = 1;
  // 4999 waiting: written on the 101st call.
  Remplir(4999);
  for (int i = 0; i < 100; ++i) CAN_BUF_SAVETRAME_VIDE_SAVE(0);
  EXPECT_EQ(Lignes(Fichier()), entete);
  CAN_BUF_SAVETRAME_VIDE_SAVE(0);
  EXPECT_EQ(Lignes(Fichier()), entete + 4999);
  // 5000: at once.
  Remplir(5000);
  CAN_BUF_SAVETRAME_VIDE_SAVE(0);
  EXPECT_EQ(Lignes(Fichier()), entete + 9999);
  // 30000: 20000 then 10000.
  Remplir(30000);
  CAN_BUF_SAVETRAME_VIDE_SAVE(0);
  EXPECT_EQ(Lignes(Fichier()), entete + 29999);
  CAN_BUF_SAVETRAME_VIDE_SAVE(0);
  EXPECT_EQ(Lignes(Fichier()), entete + 39999);
  // Stop with 3 waiting writes them.
  Remplir(3);
  SAVE_TRAMECANLIN_KILL();
  EXPECT_EQ(Lignes(Fichier()), entete + 40002);
  EXPECT_EQ(CAN_BUF_SAVETRAME_N(), 0);
  // Not recording: the drain does nothing.
  Remplir(6000);
  CAN_BUF_SAVETRAME_VIDE_SAVE(0);
  EXPECT_EQ(CAN_BUF_SAVETRAME_N(), 6000);
}

TEST_F(CsvCanLin, FullRingUnwritableFileAndRefusal) {
  SAVE_TRAMECANLIN_INIT();
  Remplir(cCapaciteSaveTrame - 2);
  Remplir(3);   // does not fit: dropped whole
  EXPECT_EQ(CAN_BUF_SAVETRAME_N(), cCapaciteSaveTrame - 2);
  CAN_BUF_SAVETRAME_RAZ();
  // An unwritable file loses the batch and nothing else fails.
  AddFaultRule("default.csv", FaultOp::OpenReadWrite, EACCES);
  Remplir(5000);
  testing::internal::CaptureStdout();
  CAN_BUF_SAVETRAME_VIDE_SAVE(0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("fichier sauvegarde trame can inexistant"), std::string::npos);
  ClearFaultRules();
  EXPECT_EQ(CAN_BUF_SAVETRAME_N(), 0);
  EXPECT_EQ(Lignes(Fichier()), 1u);
  Remplir(5000);
  CAN_BUF_SAVETRAME_VIDE_SAVE(0);
  EXPECT_EQ(Lignes(Fichier()), 5001u);
  SAVE_TRAMECANLIN_KILL();
  // Refused while the mode runs and an acquisition is past its trigger.
  blocagecanlin = 1;
  ConfBase.AcquisTrans = cAcqTransApresDecl;
  SAVE_TRAMECANLIN_INIT();
  EXPECT_EQ(ConfigCANLIN.CANLINSAVECSVPLAY, 0);
  ConfBase.AcquisTrans = static_cast<tAcquisTrans>(0);
  blocagecanlin = 0;
}

}  // namespace

namespace {

// 2000 frames of a frame log on the four buses through the device, the 5 ms read and the CSV
// drain: the file read by Python's csv module equals the rows a script builds from the log.
TEST_F(CsvCanLin, FrameLogToCsvMatchesAnIndependentReading) {
  tConfig_7395_CANLIN& c = ConfigCANLIN;
  c.ValiditeVoie1Can = c.ValiditeVoie2Can = 1;
  c.ValiditeVoie1CanFD = c.ValiditeVoie2CanFD = 1;
  c.ValiditeVoie1Lin = c.ValiditeVoie2Lin = 1;
  Demarrer();
  std::string log = "# four buses\n";
  char l[200];
  for (int i = 0; i < 2000; ++i) {
    const int us = 1000000 + 137 * i;
    const char* bus = (i % 4 == 0) ? "can1" : (i % 4 == 1) ? "can2" : (i % 4 == 2) ? "lin1" : "lin2";
    std::string d;
    for (int k = 0; k < 1 + i % 8; ++k) {
      char b[3];
      snprintf(b, sizeof b, "%02X", (i * 31 + k * 7) & 0xFF);
      d += b;
    }
    if (i % 4 >= 2) {
      snprintf(l, sizeof l, "(%d.%06d) %s %02X#%s%s\n", us / 1000000, us % 1000000, bus, i % 64, d.c_str(),
               i % 12 == 2 ? " E" : "");
    } else if (i % 10 == 5) {
      snprintf(l, sizeof l, "(%d.%06d) %s %03X##1%s%s\n", us / 1000000, us % 1000000, bus, i % 2048, d.c_str(),
               i % 3 ? "" : "0A0B0C0D");   // 1..8 bytes, or 9..16 when a word is added
    } else if (i % 7 == 3) {
      snprintf(l, sizeof l, "(%d.%06d) %s %08X#%s\n", us / 1000000, us % 1000000, bus, 0x18FF0000 + i, d.c_str());
    } else if (i % 13 == 0) {
      snprintf(l, sizeof l, "(%d.%06d) %s %03X#R\n", us / 1000000, us % 1000000, bus, i % 2048);
    } else {
      snprintf(l, sizeof l, "(%d.%06d) %s %03X#%s\n", us / 1000000, us % 1000000, bus, i % 2048, d.c_str());
    }
    log += l;
  }
  dev.CanLinSetFrames(log);
  const std::vector<std::string> erreurs = dev.ProtocolErrors();
  dev.ClearProtocolErrors();   // FD lengths outside the table (9..11, 13..15 bytes) are refused
  SAVE_TRAMECANLIN_INIT();
  for (int pas = 0; pas < 400; ++pas) {
    AdvanceManualClock(5000);
    requestCANData();
    LECT_DONNEE_CANLIN();
    CAN_BUF_SAVETRAME_VIDE_SAVE(0);
  }
  SAVE_TRAMECANLIN_KILL();
  // The log as the device took it: malformed lines left out.
  std::string pris;
  size_t debut = 0;
  int numero = 0;
  while (debut < log.size()) {
    const size_t fin = log.find('\n', debut);
    const std::string ligne = log.substr(debut, fin - debut);
    ++numero;
    bool refusee = false;
    for (const std::string& e : erreurs)
      if (e.find("line " + std::to_string(numero) + " ") != std::string::npos) refusee = true;
    if (!refusee) pris += ligne + "\n";
    debut = fin + 1;
  }
  ASSERT_TRUE(WriteHostFile(host("/var/ftp/HD/frames.log"), pris));
  const std::string commande = std::string("/usr/bin/python3 " VKR_SOURCE_DIR "/tests/tools/csv_canlin.py ") +
                               host("/var/ftp/HD/frames.log") + " " + host("/var/ftp/HD/default.csv");
  EXPECT_EQ(std::system(commande.c_str()), 0) << commande;
  EXPECT_GT(Lignes(Fichier()), 1500u);
}

}  // namespace
