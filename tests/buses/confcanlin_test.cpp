// CAN/LIN settings record: the defaults of a zero record, every clamp and edge case, the file
// (offsets read back independently, short and foreign files, an unwritable folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "canlin_fixture.h"
#include "platform/clock.h"
#include "platform/sysio.h"

namespace {

// Sets fields of the global ConfigCANLIN, runs coherCANLIN and checks what it leaves in the
// record, in the file and in the packets sent to the device. coherCANLINdemar is the start-up
// variant, tried on files of the wrong size or absent. The base fixture zeroes the record before
// each test and the table-driven tests zero it again for each case, so no value carries over. The
// path is the device's own; host() turns it into the place under the test root.
constexpr char kFichier[] = "/root/vkr7395/zudazi/ConfCANLIN.bin";

using ConfCanLin = CanLinTest;

TEST_F(ConfCanLin, ZeroRecordGivesTheDefaults) {
  // Zero is not a legal speed, voltage or length, so these fields take a default, while a start
  // bit, a period or a flag of 0 is legal and stays.
  coherCANLIN();
  const tConfig_7395_CANLIN& c = ConfigCANLIN;
  EXPECT_EQ(c.ValiditeVoie1Can, 0);
  EXPECT_EQ(c.ValiditeVoie2Lin, 0);
  EXPECT_EQ(c.VitesseCanVoie1, 125000);
  EXPECT_EQ(c.VitesseCanVoie2, 125000);
  EXPECT_EQ(c.VitesseCanFDVoie1, 125000);
  EXPECT_EQ(c.VitesseCanFDVoie2, 125000);
  EXPECT_EQ(c.AlimCAN1, 0);
  EXPECT_EQ(c.TensionCAN1, 5);
  EXPECT_EQ(c.TensionCAN2, 5);
  EXPECT_EQ(c.VitesseLinVoie1, 1000);
  EXPECT_EQ(c.VitesseLinVoie2, 1000);
  for (int id = 0; id < 64; ++id) {
    EXPECT_EQ(c.paramlinentree.datalengthvoie1[id], 8);
    EXPECT_EQ(c.paramlinentree.datalengthvoie2[id], 8);
  }
  for (int i = 0; i < 18; ++i) {
    EXPECT_EQ(c.VisuVoieCan.Datalength[i], 16);
    EXPECT_EQ(c.VisuVoieCan.StartBit[i], 0);
  }
  EXPECT_EQ(c.voiecansortie[0].periode, 0);
  EXPECT_STREQ(c.cheminfichiercsvcanlin, "/var/ftp/HD/");
  EXPECT_STREQ(c.canlinnomfichier, "default");
}

// A bad value mostly goes back to a default, not to the nearest limit: TDCOCAN1 at -65 becomes 0,
// not -64, and an FD speed of 9000000 falls to the nominal 250000, not to 8000000. The output
// period is different: 1500 is cut to 1000. Several cases pair the last accepted value with the
// first refused one.
TEST_F(ConfCanLin, EveryClampAndEdgeCase) {
  struct Cas {
    const char* nom;
    // The lambdas capture nothing, which is what lets them convert to plain function pointers; a
    // case can act only on the record it is handed.
    void (*poser)(tConfig_7395_CANLIN&);
    bool (*verifier)(const tConfig_7395_CANLIN&);
  } cas[] = {
      {"nominal 200000", [](tConfig_7395_CANLIN& c) { c.VitesseCanVoie1 = 200000; },
       [](const tConfig_7395_CANLIN& c) { return c.VitesseCanVoie1 == 125000; }},
      {"FD under nominal",
       [](tConfig_7395_CANLIN& c) { c.VitesseCanVoie2 = 500000; c.VitesseCanFDVoie2 = 250000; },
       [](const tConfig_7395_CANLIN& c) { return c.VitesseCanFDVoie2 == 500000; }},
      {"FD above 8M",
       [](tConfig_7395_CANLIN& c) { c.VitesseCanVoie1 = 250000; c.VitesseCanFDVoie1 = 9000000; },
       [](const tConfig_7395_CANLIN& c) { return c.VitesseCanFDVoie1 == 250000; }},
      {"TDCO1 -65", [](tConfig_7395_CANLIN& c) { c.TDCOCAN1 = -65; },
       [](const tConfig_7395_CANLIN& c) { return c.TDCOCAN1 == 0; }},
      {"TDCO1 -64", [](tConfig_7395_CANLIN& c) { c.TDCOCAN1 = -64; },
       [](const tConfig_7395_CANLIN& c) { return c.TDCOCAN1 == -64; }},
      {"TDCV1 64", [](tConfig_7395_CANLIN& c) { c.TDCVCAN1 = 64; },
       [](const tConfig_7395_CANLIN& c) { return c.TDCVCAN1 == 0; }},
      {"TDCO2/TDCV2 no rule", [](tConfig_7395_CANLIN& c) { c.TDCOCAN2 = -1000; c.TDCVCAN2 = 1000; },
       [](const tConfig_7395_CANLIN& c) { return c.TDCOCAN2 == -1000 && c.TDCVCAN2 == 1000; }},
      {"bool 7", [](tConfig_7395_CANLIN& c) { c.ValiditeVoie1Can = 7; },
       [](const tConfig_7395_CANLIN& c) { return c.ValiditeVoie1Can == 0; }},
      {"voltage 12 kept, 24 -> 5", [](tConfig_7395_CANLIN& c) { c.TensionCAN1 = 12; c.TensionCAN2 = 24; },
       [](const tConfig_7395_CANLIN& c) { return c.TensionCAN1 == 12 && c.TensionCAN2 == 5; }},
      {"LIN 20001", [](tConfig_7395_CANLIN& c) { c.VitesseLinVoie2 = 20001; },
       [](const tConfig_7395_CANLIN& c) { return c.VitesseLinVoie2 == 1000; }},
      {"LIN length 9, CRC 2",
       [](tConfig_7395_CANLIN& c) { c.paramlinentree.datalengthvoie1[5] = 9; c.paramlinentree.typeCRCvoie2[3] = static_cast<typeCRC>(2); },
       [](const tConfig_7395_CANLIN& c) { return c.paramlinentree.datalengthvoie1[5] == 8 && c.paramlinentree.typeCRCvoie2[3] == normal; }},
      {"aucune -> canvoie1", [](tConfig_7395_CANLIN& c) { c.VisuVoieCan.CANVoie1_2[3] = aucune; },
       [](const tConfig_7395_CANLIN& c) { return c.VisuVoieCan.CANVoie1_2[3] == canvoie1; }},
      {"linvoie2 kept", [](tConfig_7395_CANLIN& c) { c.VisuVoieCan.CANVoie1_2[4] = linvoie2; },
       [](const tConfig_7395_CANLIN& c) { return c.VisuVoieCan.CANVoie1_2[4] == linvoie2; }},
      {"length 0 -> 16", [](tConfig_7395_CANLIN& c) { c.VisuVoieCan.Datalength[2] = 0; },
       [](const tConfig_7395_CANLIN& c) { return c.VisuVoieCan.Datalength[2] == 16; }},
      {"start bit 512 -> 0, 511 kept",
       [](tConfig_7395_CANLIN& c) { c.VisuVoieCan.StartBit[1] = 512; c.VisuVoieCan.StartBit[2] = 511; },
       [](const tConfig_7395_CANLIN& c) { return c.VisuVoieCan.StartBit[1] == 0 && c.VisuVoieCan.StartBit[2] == 511; }},
      {"output frames 0-1 clamped, 2-3 untouched",
       [](tConfig_7395_CANLIN& c) {
         // All four frames get the same three bad values, so the check can tell the clamped ones
         // from the others.
         for (int n = 0; n < 4; ++n) {
           c.voiecansortie[n].periode = 1500;
           c.voiecansortie[n].longtrame = -1;
           c.voiecansortie[n].voican = static_cast<voiecan>(3);
         }
       },
       [](const tConfig_7395_CANLIN& c) {
         // Frames 0 and 1 are repaired to period 1000, length 0 and Voiecan1. Frames 2 and 3 must
         // keep their bad values, so extending the clamp to them would fail here.
         return c.voiecansortie[0].periode == 1000 && c.voiecansortie[1].longtrame == 0 &&
                c.voiecansortie[1].voican == Voiecan1 && c.voiecansortie[2].periode == 1500 &&
                c.voiecansortie[3].longtrame == -1 && c.voiecansortie[3].voican == 3;
       }},
      {"filter 2^29 kept, 2^29+1 -> 0",
       [](tConfig_7395_CANLIN& c) { c.Filtrecan.filtre[0][1] = 536870912u; c.Filtrecan.masque[1][2] = 536870913u; },
       [](const tConfig_7395_CANLIN& c) { return c.Filtrecan.filtre[0][1] == 536870912u && c.Filtrecan.masque[1][2] == 0; }},
      {"synchro cleared", [](tConfig_7395_CANLIN& c) { c.CANLINSYNCHROSAVECSV = 1; },
       [](const tConfig_7395_CANLIN& c) { return c.CANLINSYNCHROSAVECSV == 0; }},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    // Cleared for each case, so a check sees only the fields its own setter wrote, plus the
    // defaults.
    std::memset(&ConfigCANLIN, 0, sizeof ConfigCANLIN);
    k.poser(ConfigCANLIN);
    coherCANLIN();
    EXPECT_TRUE(k.verifier(ConfigCANLIN));
  }
}

// A folder is kept only if it begins with /var/ftp/HD/ and has no ".." part; otherwise the whole
// path is replaced by the default. "/cle/var/ftp/HD/" shows that the prefix must be at the start,
// and "a/.." is refused even though it resolves inside the folder. A file name is repaired rather
// than replaced: each '/' becomes '_', and only an empty name gives "default".
TEST_F(ConfCanLin, CsvFolderMustStayUnderTheDiskFolder) {
  struct Cas {
    const char* dossier;
    const char* nom;
    const char* dossierAttendu;
    const char* nomAttendu;
  } cas[] = {
      {"/var/ftp/HD/essais/", "bus", "/var/ftp/HD/essais/", "bus"},
      {"/cle/", "", "/var/ftp/HD/", "default"},
      {"/var/ftp/HD/../../etc/", "x", "/var/ftp/HD/", "x"},
      {"/cle/var/ftp/HD/", "x", "/var/ftp/HD/", "x"},
      {"/var/ftp/HD/a/..", "x", "/var/ftp/HD/", "x"},
      {"/var/ftp/HD/", "../../etc/passwd", "/var/ftp/HD/", ".._.._etc_passwd"},
      {"/var/ftp/HD/", "%s%n", "/var/ftp/HD/", "%s%n"},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.dossier);
    std::memset(&ConfigCANLIN, 0, sizeof ConfigCANLIN);
    std::strcpy(ConfigCANLIN.cheminfichiercsvcanlin, k.dossier);
    std::strcpy(ConfigCANLIN.canlinnomfichier, k.nom);
    coherCANLIN();
    EXPECT_STREQ(ConfigCANLIN.cheminfichiercsvcanlin, k.dossierAttendu);
    EXPECT_STREQ(ConfigCANLIN.canlinnomfichier, k.nomAttendu);
  }
}

// The file is the raw record: a few fields read back at their offsets, little-endian.
TEST_F(ConfCanLin, FileHoldsTheRecordAtItsOffsets) {
  ConfigCANLIN.ValiditeVoie2Can = 1;
  ConfigCANLIN.VitesseCanVoie2 = 500000;
  ConfigCANLIN.TDCOCAN1 = -5;
  ConfigCANLIN.VisuVoieCan.ID_Can[17] = 0x1A0;
  ConfigCANLIN.voiecansortie[1].ID_CAN = 0x18FF50E5;
  coherCANLIN();
  const std::string f = ReadHostFile(host(kFichier));
  // Asserted before any field is read, because mot copies from the offset without checking the
  // length.
  ASSERT_EQ(f.size(), 4800u);
  // Copies four bytes rather than casting the pointer, so an offset need not be aligned. The value
  // comes out in the host's byte order, so the expected numbers suppose a little-endian host.
  auto mot = [&](size_t o) {
    uint32_t v;
    std::memcpy(&v, f.data() + o, 4);
    return v;
  };
  EXPECT_EQ(f[1], 1);
  EXPECT_EQ(mot(12), 500000u);
  EXPECT_EQ(static_cast<int32_t>(mot(3300)), -5);
  // 4 * 17 steps to the last of the 18 identifiers, at offset 1652 in all.
  EXPECT_EQ(mot(360 + 1224 + 4 * 17), 0x1A0u);
  EXPECT_EQ(mot(2896 + 100 + 96), 0x18FF50E5u);
  EXPECT_EQ(std::string(f.data() + 170), "default");
  // The save must not leave a temporary file beside the record.
  EXPECT_FALSE(HostFileExists(host(kFichier) + ".tmp"));
}

TEST_F(ConfCanLin, ForeignFilesStartWithARepairedRecord) {
  // A fixed seed gives the same bytes on every run, so a failure can be reproduced.
  std::mt19937 alea(42);
  // No file, a file shorter than the 4800-byte record and one longer than it.
  for (size_t taille : {size_t(0), size_t(100), size_t(10000)}) {
    SCOPED_TRACE(taille);
    std::string octets(taille, 0);
    for (char& c : octets) c = static_cast<char>(alea());
    // Size 0 stands for a missing file, not an empty one.
    if (taille == 0) sys_unlink(kFichier);
    else ASSERT_TRUE(WriteHostFile(host(kFichier), octets));
    std::memset(&ConfigCANLIN, 0, sizeof ConfigCANLIN);
    coherCANLINdemar();
    const tConfig_7395_CANLIN& c = ConfigCANLIN;
    // The bytes are random, so the test asks for legal values rather than exact ones.
    EXPECT_TRUE(c.VitesseCanVoie1 == 125000 || c.VitesseCanVoie1 == 250000 || c.VitesseCanVoie1 == 500000 ||
                c.VitesseCanVoie1 == 1000000);
    EXPECT_GE(c.VitesseLinVoie1, 1000);
    EXPECT_LE(c.VitesseLinVoie1, 20000);
    // Unlike the speeds, these two are expected to be exactly 0 in all three cases.
    EXPECT_EQ(c.AlimCAN1, 0);
    EXPECT_EQ(c.CANLINSAVECSVPLAY, 0);
    EXPECT_EQ(std::strncmp(c.cheminfichiercsvcanlin, "/var/ftp/HD/", 12), 0);
    EXPECT_NE(c.canlinnomfichier[0], 0);
    for (int i = 0; i < 18; ++i) EXPECT_LE(c.VisuVoieCan.StartBit[i], 511);
    // The start also rewrites the file at its proper size, whatever was there before.
    EXPECT_EQ(ReadHostFile(host(kFichier)).size(), 4800u);
  }
}

TEST_F(ConfCanLin, UnwritableFolderStillConfiguresTheFpga) {
  // Set before Demarrer, which itself calls coherCANLIN and would otherwise create the file that
  // must be absent at the end.
  AddFaultRule("ConfCANLIN", FaultOp::Create, EACCES);
  Demarrer();
  // Drops the packets sent by Demarrer, so the counts below belong to the single coherCANLIN call
  // that follows.
  dev.CanLinClearPackets();
  AdvanceManualClock(10000);
  coherCANLIN();
  ClearFaultRules();
  EXPECT_EQ(Paquets(0x11111111).size(), 1u);
  EXPECT_EQ(Paquets(0x44444444).size(), 1u);
  EXPECT_FALSE(HostFileExists(host(kFichier)));
}

}  // namespace

namespace {

// The file read back by an independent Python reader with the record's offsets.
TEST_F(ConfCanLin, FileReadBackByPythonStruct) {
  tConfig_7395_CANLIN& c = ConfigCANLIN;
  c.ValiditeVoie2Can = 1;
  c.VitesseCanVoie2 = 1000000;
  // 200000 is refused as a nominal speed but kept as an FD speed, which only has to lie between
  // the nominal speed, here 125000, and 8000000.
  c.VitesseCanFDVoie1 = 200000;
  c.TensionCAN1 = 12;
  c.VitesseLinVoie1 = 19200;
  c.Filtrecan.filtre[1][2] = 0x1FFFFFFF;
  c.VisuVoieCan.ID_Can[17] = 0x18FF50E5;
  c.VisuVoieCan.Datalength[2] = 12;
  c.VisuVoieCan.StartBit[2] = 300;
  c.paramlinentree.datalengthvoie2[63] = 3;
  c.voiecansortie[1].ID_CAN = 0x7FF;
  c.voiecansortie[1].periode = 250;
  c.fpgacharge = 1;
  c.TDCOCAN1 = -64;
  // Above the 63 allowed for TDCVCAN1, but the second channel has no such rule, so 99 must reach
  // the file.
  c.TDCVCAN2 = 99;
  std::strcpy(c.cheminfichiercsvcanlin, "/var/ftp/HD/bus/");
  coherCANLIN();
  // The arguments repeat the values set above and add fields left alone, such as VitesseCanVoie1
  // and the file name, which must show their defaults.
  const std::string commande = std::string("/usr/bin/python3 " VKR_SOURCE_DIR "/tests/tools/check_confcanlin.py ") +
                               host(kFichier) +
                               " ValiditeVoie1Can=0 ValiditeVoie2Can=1 VitesseCanVoie1=125000 VitesseCanVoie2=1000000"
                               " VitesseCanFDVoie1=200000 TensionCAN1=12 VitesseLinVoie1=19200"
                               " Filtre_1_2=0x1FFFFFFF ID_Can_17=0x18FF50E5 Datalength_2=12 StartBit_2=300"
                               " LinLength2_63=3 Sortie1_ID=0x7FF Sortie1_periode=250 fpgacharge=1 TDCOCAN1=-64"
                               " TDCVCAN2=99 dossier=/var/ftp/HD/bus/ nom=default";
  // The script reports a mismatch through its exit status; the command is printed on failure so it
  // can be run by hand.
  EXPECT_EQ(std::system(commande.c_str()), 0) << commande;
}

}  // namespace
