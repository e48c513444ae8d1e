// Board EEPROMs through the bit-banged I2C bus of the simulated device: board kinds and channel
// tables from the ids, coefficients, checksums, absent devices, writing both banks with
// acknowledge polling and read-back, the repair rules, the simulated presence of emulation, the
// instrument record and the calibration-date check.
#include <gtest/gtest.h>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <string>

#include "acquisition/board_tables.h"
#include "acquisition/mapping.h"
#include "acquisition/vareepr.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "fpga_fixture.h"
#include "platform/calllog.h"
#include "platform/clock.h"
#include "platform/fpga_regs.h"
#include "platform/sysio.h"
#include "support/canned.h"
#include "ui/sound.h"
#include "ui/zones.h"

namespace {

class EepromTest : public FpgaTest {
 protected:
  // Fits one board per spec (kind 0: empty slot) and runs the start-up.
  void Fit(const std::vector<SimEepromSpec>& s) {
    specs = s;
    for (size_t slot = 0; slot < s.size(); ++slot)
      if (s[slot].kind != 0) dev.FitBoard(static_cast<int>(slot), s[slot].kind, SimBuildEeprom(s[slot]));
    Start();
  }
  static SimEepromSpec Spec(int kind, uint16_t id, int graine, bool pt200 = false) {
    SimEepromSpec s;
    s.kind = kind;
    s.id = id;
    s.serial = static_cast<uint16_t>(0x300 + graine);
    s.date = 0x20240000u + static_cast<uint32_t>(graine);
    for (int ch = 0; ch < SimEepromChannels(kind); ++ch) s.coefs.push_back(SimNominalCoef(ch + 13 * graine, 0.03));
    s.pt200 = pt200;
    for (int i = 0; i < 48; ++i) s.pt200Words[i] = static_cast<int16_t>(i * 37 - 900);
    return s;
  }
  // Bytes of a bank as the device holds them, as words.
  std::vector<uint16_t> Mots(int slot, int at, size_t n) {
    const std::vector<uint8_t> e = dev.Eeprom(slot);
    std::vector<uint16_t> w;
    for (size_t i = 0; i < n; ++i) w.push_back(static_cast<uint16_t>((e[at + 2 * i] << 8) | e[at + 2 * i + 1]));
    return w;
  }
};

bool MemeCoef(const tCoefEnt& a, const tCoefEnt& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(EepromTest, IdsGiveKindsChannelTablesAndCoefficients) {
  Fit({Spec(1, 0x1234, 0), Spec(2, 0x5679, 1, true), Spec(3, 0xABCD, 2), Spec(4, 0xFEDC, 3),
       Spec(1, 0x2701, 4), Spec(1, 0x2700, 5)});
  const char kinds[6] = {1, 2, 3, 4, 1, 1};
  const char hz[6] = {0, 1, 0, 0, 1, 0};
  const uint8_t premiere[7] = {0, 6, 18, 24, 30, 36, 42};
  for (int s = 0; s < 6; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(PresenceCarte[s], kinds[s]);
    EXPECT_EQ(CarteHauteImpedance[s], hz[s]);
    EXPECT_EQ(NbVoieParCarte[s], kinds[s] == 2 ? 12 : 6);
    EXPECT_EQ(NumeroPremiereVoie[s], premiere[s]);
    EXPECT_EQ(NoVoieMaxParCarte[s], premiere[s + 1]);
    EXPECT_EQ(ErreurEeprom[s], 0);
    EXPECT_EQ(NumSerieCarte[s], 0x300 + s);
    EXPECT_EQ(DateEeprom[s], 0x20240000u + s);
    for (int ch = 0; ch < NbVoieParCarte[s]; ++ch)
      EXPECT_TRUE(MemeCoef(CoefEnt[premiere[s] + ch], specs[s].coefs[ch])) << "channel " << ch;
  }
  EXPECT_EQ(NumeroPremiereVoie[6], 42);
  EXPECT_EQ(Entree_Maximum, 42);
  EXPECT_EQ(EntreeTotal, 66);
  EXPECT_EQ(NombreDeCarte, 6);
  EXPECT_EQ(dev.WriteRegister(REG_W_NOMBRE_CARTE), 6u);
  EXPECT_EQ(PresencePt200[1], 1);
  EXPECT_EQ(PresencePt200[0], 0);
  for (int i = 0; i < 48; ++i) EXPECT_EQ(Coeff_PT200[(6 + i / 4) * 4 + i % 4], i * 37 - 900) << i;
  EXPECT_EQ(PresenceCarte[7], cCarteFonction);
  EXPECT_EQ(NumeroPremiereVoie[7], 72);
  EXPECT_EQ(Validite_PT1000, 1);   // a gauge board is fitted
  EXPECT_EQ(Simul_Voie, 0);        // held only while the bus was in use
}

TEST_F(EepromTest, ChecksumAbsentDevicesAndUnknownIds) {
  SimEepromSpec date = Spec(1, 0, 1);
  date.checksumWithDate = true;
  Fit({Spec(1, 0, 0), date, Spec(2, 0x5678, 2)});
  EXPECT_EQ(ErreurEeprom[0], 0);
  EXPECT_EQ(ErreurEeprom[1], 1);   // the date is not summed
  EXPECT_TRUE(MemeCoef(CoefEnt[6], date.coefs[0]));   // coefficients kept as read
  EXPECT_EQ(PresenceCarte[2], cCarteLente);
  EXPECT_EQ(PresencePt200[2], 0);
  EXPECT_EQ(NombreDeCarte, 3);

  // Slot 0 absent: a fast board is assumed, flagged; slot 3 absent: empty.
  dev.SetEepromAbsent(0, true);
  dev.FitBoard(3, kSimFast, SimBuildEeprom(Spec(1, 0, 3)));
  dev.SetEepromAbsent(3, true);
  std::memset(ErreurEeprom, 0, sizeof ErreurEeprom);
  LEC_EEPROM(0);
  EXPECT_EQ(PresenceCarte[0], cCarteRapide);
  EXPECT_EQ(ErreurEeprom[0], 1);
  EXPECT_EQ(PresenceCarte[3], cPasDeCarte);
  EXPECT_EQ(ErreurEeprom[3], 0);
  EXPECT_EQ(Entree_Maximum, 6 + 6 + 12);
}

// An unknown id is an empty slot read and summed like any board: only its checksum flags it,
// and its words never reach the coefficient table (the records after the last board here,
// which a board fitted later would own).
TEST_F(EepromTest, UnknownIdIsAnEmptySlotFlaggedByItsChecksumOnly) {
  SimEepromSpec inconnu = Spec(1, 0x4242, 2);
  Fit({Spec(1, 0, 0), Spec(3, 0xABCD, 1), inconnu});
  SimEepromSpec juste = inconnu;
  const uint16_t somme = SimEepromWords(juste)[3 + 348 + 1];   // id + the 348 coefficient words
  struct Cas { bool sommeFausse; char erreur; } cas[] = {{false, 0}, {true, 1}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.sommeFausse);
    inconnu.checksumWithDate = c.sommeFausse;
    dev.FitBoard(2, kSimFast, SimBuildEeprom(inconnu));
    std::memset(ErreurEeprom, 0, sizeof ErreurEeprom);
    tCoefEnt temoin;
    std::memset(&temoin, 0x5A, sizeof temoin);
    for (int ch = 12; ch < 18; ++ch) CoefEnt[ch] = temoin;
    LEC_EEPROM(0);
    EXPECT_EQ(PresenceCarte[2], cPasDeCarte);
    EXPECT_EQ(ErreurEeprom[2], c.erreur);
    EXPECT_EQ(ChecksumLectureCarte[2], somme);
    EXPECT_EQ(DateEeprom[2], inconnu.date);
    EXPECT_EQ(NumSerieCarte[2], inconnu.serial);
    for (int ch = 12; ch < 18; ++ch) EXPECT_TRUE(MemeCoef(CoefEnt[ch], temoin)) << "record " << ch;
    // The gauge board beside it keeps its own records.
    EXPECT_EQ(PresenceCarte[1], cCarteJauge);
    EXPECT_EQ(ErreurEeprom[1], 0);
    for (int ch = 0; ch < 6; ++ch)
      EXPECT_TRUE(MemeCoef(CoefEnt[6 + ch], specs[1].coefs[ch])) << "channel " << ch;
    EXPECT_EQ(NombreDeCarte, 2);
    EXPECT_EQ(Entree_Maximum, 12);
  }
}

TEST_F(EepromTest, BankOneIsWrittenAtItsOffsetWithAcknowledgePolling) {
  std::vector<SimEepromSpec> s = {Spec(1, 0, 0), Spec(2, 0x5679, 1, true), Spec(4, 0, 2)};
  for (SimEepromSpec& x : s) x.bank1 = false;   // bank 1 erased
  Fit(s);
  dev.SetEepromBusyPolls(3);
  CoefEnt[7].Gain[4] = 51111;   // a new calibration of slot 1, channel 1
  specs[1].coefs[1].Gain[4] = 51111;
  ClearManualSleeps();
  ECRIT_EEPROM_BANQUE(1);
  // Every word after the first of a board waited out three refused control bytes.
  long mots = 0;
  for (int slot = 0; slot < 3; ++slot) mots += static_cast<long>(SimEepromWords(specs[slot]).size()) - 1;
  EXPECT_EQ(dev.EepromRefused(), 3 * mots);
  for (int slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(slot);
    const std::vector<uint16_t> want = SimEepromWords(specs[slot]);
    const int at = specs[slot].kind == 2 ? 2048 : 1024;
    EXPECT_EQ(Mots(slot, at, want.size()), want);
    EXPECT_EQ(ErreurEeprom[slot], 0);
    EXPECT_EQ(ChecksumEcritureCarte[slot], ChecksumLectureCarte[slot]);
  }
  // Bank 0 is untouched; the bank just written was read back.
  EXPECT_EQ(Mots(1, 6 + 2 * (58 + 2 + 4), 1)[0], SimNominalCoef(1 + 13, 0.03).Gain[4]);
  EXPECT_EQ(CoefEnt[7].Gain[4], 51111);
  EXPECT_EQ(ManualSleeps(), std::vector<int64_t>(4, 1000000));   // before each board, then once
}

TEST_F(EepromTest, CorruptingSlaveFlagsItsSlotAndSounds) {
  Fit({Spec(1, 0, 0), Spec(1, 0, 1)});
  dev.SetEepromCorruptByte(1, 6 + 2 * 30);   // a byte of slot 1's coefficients
  TypeSon.store(0);
  ECRIT_EEPROM_BANQUE(0);
  EXPECT_EQ(ErreurEeprom[0], 0);
  EXPECT_EQ(ErreurEeprom[1], 1);
  EXPECT_EQ(TypeSon.load(), 5);
}

TEST_F(EepromTest, StoreAfterCalibrationWritesTheFactoryCopyWhenAsked) {
  Fit({Spec(1, 0, 0)});
  ErreurEeprom[0] = 1;
  SauvegardeUsine = 1;
  CoefEnt[2].Offset[3] = -77;
  ClearCalls();
  const long syncs = SyncCount();
  ECRIT_EEPROM_AJUST_ELEC();
  EXPECT_EQ(ErreurEeprom[0], 0);
  EXPECT_EQ(SauvegardeUsine, 0);
  const int mot = 3 + 2 * 58 + 21 + 3;   // Offset[3] of channel 2
  EXPECT_EQ(static_cast<int16_t>(Mots(0, 2 * mot, 1)[0]), -77);
  EXPECT_EQ(static_cast<int16_t>(Mots(0, 1024 + 2 * mot, 1)[0]), -77);
  // One line in the event log, naming the factory copy.
  const std::string log = ReadHostFile(host("/root/FILELOG"));
  EXPECT_EQ(log.rfind("Transbanque : ", 0), 0u) << log;
  EXPECT_NE(log.find(" usine  \n"), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
  EXPECT_EQ(SyncCount(), syncs + 1);
}

TEST_F(EepromTest, FastBoardsAreStoredUnderTheirIdAndOldIdsStayReadable) {
  // Boards written by earlier versions carry 0x1234 + high-impedance flag.
  SimEepromSpec hz = Spec(1, 0x1235, 1);
  Fit({Spec(1, 0x1234, 0), hz});
  ASSERT_EQ(PresenceCarte[0], cCarteRapide);
  ASSERT_EQ(PresenceCarte[1], cCarteRapide);
  EXPECT_EQ(CarteHauteImpedance[0], 0);
  EXPECT_EQ(CarteHauteImpedance[1], 1);
  EXPECT_EQ(ErreurEeprom[0], 0);
  EXPECT_EQ(ErreurEeprom[1], 0);
  ECRIT_EEPROM_AJUST_ELEC();
  EXPECT_EQ(Mots(0, 0, 1)[0], 0x2700);
  EXPECT_EQ(Mots(1, 0, 1)[0], 0x2701);
  // Checksum = id + coefficients: the new id is summed.
  const std::vector<uint16_t> w = Mots(1, 0, 3 + 348 + 2);
  uint16_t somme = 0x2701;
  for (int i = 3; i < 3 + 348; ++i) somme = static_cast<uint16_t>(somme + w[i]);
  EXPECT_EQ(w[3 + 348 + 1], somme);
  // Read again as the start-up does: same kinds, flags, coefficients, no error.
  std::memset(ErreurEeprom, 0, sizeof ErreurEeprom);
  LEC_EEPROM(0);
  EXPECT_EQ(PresenceCarte[1], cCarteRapide);
  EXPECT_EQ(CarteHauteImpedance[1], 1);
  EXPECT_EQ(ErreurEeprom[0], 0);
  EXPECT_EQ(ErreurEeprom[1], 0);
  EXPECT_TRUE(MemeCoef(CoefEnt[6], hz.coefs[0]));
}

TEST_F(EepromTest, RepairRulesByBoardKind) {
  struct Cas {
    const char* quoi;
    char kind;
    char fix;
    void (*abimer)(tCoefEnt&);
    uint8_t flag;
    void (*verifier)(const tCoefEnt&);
  } cas[] = {
      {"gain 26213 on a fast board", 1, 1, [](tCoefEnt& c) { c.Gain[7] = 26213; }, 2,
       [](const tCoefEnt& c) { EXPECT_EQ(c.Gain[7], 57671); }},
      {"gain kept without fixing", 1, 0, [](tCoefEnt& c) { c.Gain[7] = 26213; }, 2,
       [](const tCoefEnt& c) { EXPECT_EQ(c.Gain[7], 26213); }},
      {"erased sensor word", 1, 0, [](tCoefEnt& c) { c.Capteur = -1; }, 8,
       [](const tCoefEnt& c) { EXPECT_EQ(c.Capteur, 1001); }},
      {"PWM gain", 1, 1, [](tCoefEnt& c) { c.CoefGainPWM = 3999; }, 1,
       [](const tCoefEnt& c) { EXPECT_EQ(c.CoefGainPWM, 6001); }},
      {"offset", 3, 1, [](tCoefEnt& c) { c.Offset[14] = 6601; }, 4,
       [](const tCoefEnt& c) { EXPECT_EQ(c.Offset[14], 6601); }},
      {"gauge offsets beyond the first 15 are not checked", 3, 1, [](tCoefEnt& c) { c.Offset[15] = 9000; }, 0,
       [](const tCoefEnt& c) { EXPECT_EQ(c.Offset[15], 9000); }},
      {"1000 V board: gains 5..18 up to 59000", 4, 1,
       [](tCoefEnt& c) {
         c.Gain[5] = 59000;
         c.Gain[0] = 0;
         c.Capteur = 5000;
       },
       0, [](const tCoefEnt& c) { EXPECT_EQ(c.Gain[5], 59000); }},
      {"1000 V board: gain above 59000", 4, 1, [](tCoefEnt& c) { c.Gain[18] = 59001; }, 2,
       [](const tCoefEnt& c) { EXPECT_EQ(c.Gain[18], 59001); }},
      {"twelve-channel board: its PWM gain is not flagged", 2, 1,
       [](tCoefEnt& c) {
         c.CoefGainPWM = 0;
         c.Gain[15] = 0;
       },
       0, [](const tCoefEnt& c) { EXPECT_EQ(c.CoefGainPWM, 6001); }},
      {"probe gain and offset", 2, 1,
       [](tCoefEnt& c) {
         c.GainPt100[3] = 100;
         c.OffsetPt100[6] = -16001;
       },
       16 | 32, [](const tCoefEnt& c) { EXPECT_EQ(c.GainPt100[3], 57671); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    Emulation = 0;
    PresenceCarte[0] = c.kind;
    NbVoieParCarte[0] = c.kind == 2 ? 12 : 6;
    Entree_Maximum = static_cast<uint8_t>(NbVoieParCarte[0]);
    for (int ch = 0; ch < 12; ++ch) CoefEnt[ch] = SimNominalCoef(ch, 0);
    c.abimer(CoefEnt[1]);
    COHERENCE_EEPROM(c.fix);
    EXPECT_EQ(EtatErreurEntree[1], c.flag);
    EXPECT_EQ(EtatErreurEntree[0], 0);
    c.verifier(CoefEnt[1]);
  }
  // The three-wire calibration word sets its own error.
  erreurcartez2etalpt1003fil = 0;
  CoefEnt[1].OffsetPt100_3f[0] = 24999;
  COHERENCE_EEPROM(1);
  EXPECT_EQ(erreurcartez2etalpt1003fil, 1);
  // A gain nobody checks that reads 0 gives the nominal gain, never a division by zero.
  PresenceCarte[0] = cCarte1000V;
  CoefEnt[1].Gain[0] = 0;
  EXPECT_FLOAT_EQ(COEFF_GAIN(1, 2), 52428.0f);
  EXPECT_FLOAT_EQ(COEFF_GAIN(1, 0), 52428.0f);
}

TEST_F(EepromTest, EmulationTakesTheKindsFromThePresenceFile) {
  WriteHostFile(host("/root/presence"), "1230400");
  WriteHostFile(host("/root/presence1"), "0101");
  WriteCanned("lspci", "--- -n\n--- -vv -d 10ee:aaaa\n");
  XILINX();
  ASSERT_EQ(Emulation, 1);
  const char kinds[7] = {1, 2, 3, 0, 4, 0, 0};
  for (int s = 0; s < 7; ++s) EXPECT_EQ(PresenceCarte[s], kinds[s]) << s;
  EXPECT_EQ(Entree_Maximum, 30);
  EXPECT_EQ(PresencePt200[1], 1);   // a twelve-channel slot
  EXPECT_EQ(PresencePt200[3], 0);   // not on an empty slot
  EXPECT_EQ(CoefEnt[20].Gain[12], 0xCCCC);
  EXPECT_EQ(CoefEnt[20].CoefGainPWM, 5500);
  for (int s = 0; s < 6; ++s) EXPECT_EQ(ErreurEeprom[s], 0) << s;
}

TEST_F(EepromTest, EmulationWithTheBusSimulationClearsOnlyTheFirstTwoSlots) {
  WriteCanned("lspci", "--- -n\n--- -vv -d 10ee:aaaa\n");
  XILINX();
  ASSERT_EQ(Emulation, 1);
  // Slots the bus simulation filled stay; slot 6 is not the presence reader's to clear.
  for (int s = 0; s < 7; ++s) PresenceCarte[s] = cCarteRapide;
  PresenceCarte[2] = PresenceCarte[3] = cCarteCANLIN;
  PresencePt200[1] = 1;
  cansimu = 1;
  LEC_EEPROM(0);
  const char kinds[7] = {cCarteRapide, cPasDeCarte, cCarteCANLIN, cCarteCANLIN, cCarteRapide, cCarteRapide, cCarteRapide};
  for (int s = 0; s < 7; ++s) EXPECT_EQ(PresenceCarte[s], kinds[s]) << s;
  EXPECT_EQ(cansimu, 0);
  EXPECT_EQ(PresencePt200[1], 0);   // not on an empty slot
  // Without it, six slots are cleared; the presence file gives the kinds and the probe flags.
  WriteHostFile(host("/root/presence"), "12");
  WriteHostFile(host("/root/presence1"), "01");
  LEC_EEPROM(0);
  EXPECT_EQ(PresenceCarte[1], cCarteLente);
  EXPECT_EQ(PresencePt200[1], 1);
  for (int s = 2; s < 6; ++s) EXPECT_EQ(PresenceCarte[s], cPasDeCarte) << s;
}

class ConfAppareilTest : public FpgaTest {
 protected:
  const std::string fichier() { return host("/root/vkr7395/zudazi/recappnew"); }
  static std::string Octets(uint16_t serie, int16_t moteur, int8_t tete) {
    tConfApp a{};
    a.NumSerieAppareil = serie;
    a.ReglageMoteur = moteur;
    a.ReglageTeteThermique = tete;
    return std::string(reinterpret_cast<const char*>(&a), sizeof a);
  }
};

TEST_F(ConfAppareilTest, ReadClampedMissingOrShort) {
  struct Cas {
    const char* quoi;
    bool present;
    std::string contenu;
    uint16_t serie;
    int16_t moteur;
    int8_t tete;
  } cas[] = {
      {"in range", true, Octets(1234, -120, 7), 1234, -120, 7},
      {"clamped", true, Octets(77, 400, -30), 77, 300, -25},
      {"clamped below", true, Octets(77, -301, 26), 77, -300, 25},
      {"missing", false, "", 0xFFFF, 0, 0},
      {"11 bytes", true, Octets(1234, 5, 5).substr(0, 11), 0xFFFF, 0, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    std::remove(fichier().c_str());
    if (c.present) WriteHostFile(fichier(), c.contenu);
    RECUP_CONF_APPAREIL();
    EXPECT_EQ(ConfApp.NumSerieAppareil, c.serie);
    EXPECT_EQ(ConfApp.ReglageMoteur, c.moteur);
    EXPECT_EQ(ConfApp.ReglageTeteThermique, c.tete);
    EXPECT_EQ(ReadHostFile(fichier()), c.contenu);   // reading never rewrites the file
  }
}

TEST_F(ConfAppareilTest, SaveReplacesTheFileOnlyWhenTheNewOneIsWhole) {
  WriteHostFile(fichier(), Octets(10, 1, 1));
  ConfApp = tConfApp{};
  ConfApp.NumSerieAppareil = 4321;
  ConfApp.ReglageMoteur = -5;
  SAUVE_CONF_APPAREIL();
  EXPECT_EQ(ReadHostFile(fichier()), Octets(4321, -5, 0));
  EXPECT_FALSE(HostFileExists(fichier() + ".tmp"));

  for (FaultOp op : {FaultOp::Write, FaultOp::Create}) {
    AddFaultRule("recappnew", op, ENOSPC, 5);
    ConfApp.NumSerieAppareil = 1;
    SAUVE_CONF_APPAREIL();
    ClearFaultRules();
    EXPECT_EQ(ReadHostFile(fichier()), Octets(4321, -5, 0));
    EXPECT_FALSE(HostFileExists(fichier() + ".tmp"));
  }
}

TEST_F(ConfAppareilTest, CalibrationDateLimitIsTheLargestNumberOfTheFile) {
  const int64_t maintenant = WallMicros() / 1000000;
  struct Cas {
    const char* quoi;
    bool present;
    std::string contenu;
    bool attendu;
  } cas[] = {
      {"a later date", true, "1000\n" + std::to_string(maintenant + 3600) + "\nabc\n12\n", true},
      {"all past", true, "1000\n" + std::to_string(maintenant - 1) + "\n", false},
      {"exactly now", true, std::to_string(maintenant) + "\n", false},
      {"no number", true, "x\ny\n", false},
      {"missing", false, "", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    std::remove(host("/root/ficcal").c_str());
    if (c.present) WriteHostFile(host("/root/ficcal"), c.contenu);
    EXPECT_EQ(TEST_DATE_MAX_FICCAL(), c.attendu);
  }
}

}  // namespace
