// E-mail: the scrambled settings file, the composition and rate limit of alarm and end mails,
// and real SMTP transfers to a local sink (aiosmtpd on loopback) that writes each envelope as
// one JSON line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/varconf.h"
#include "platform/clock.h"
#include "remote/reseau.h"
#include "remote/services.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "xharness/process.h"

namespace fs = std::filesystem;

namespace {

class MailTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    fs::create_directories(host("/root/vkr7395/zudazi"));
    fs::create_directories(host("/var/ftp/HD"));
    std::memset(Config.NomAppareil, 0, sizeof Config.NomAppareil);
    std::strcpy(Config.NomAppareil, "ENREG1");
    LECTURECONFMAIL();
    for (auto& t : timeralarme) t = 0;
    EnvoieMail = 0;
    for (auto& m : mailalarme) m = 0;
  }
  void TearDown() override {
    ATTENDRE_FIN_MAILS();
    if (sink_.pid > 0) xh::StopProc(&sink_);
    TempRootTest::TearDown();
  }

  // Starts the sink on a free port and points the settings at it.
  void StartSink() {
    port_ = FreeTcpPort();
    sortie_ = root() + "/envelopes.jsonl";
    xh::ProcSpec spec;
    const char* src = std::getenv("VKR_SOURCE_DIR");
    spec.argv = {"/usr/bin/python3", std::string(src ? src : VKR_SOURCE_DIR) + "/tests/remote/smtp_sink.py",
                 std::to_string(port_), sortie_};
    spec.stdout_path = root() + "/sink.out";
    std::string err;
    ASSERT_TRUE(xh::Spawn(spec, &sink_, &err)) << err;
    ASSERT_TRUE(WaitUntil([&] { return ReadHostFile(root() + "/sink.out").find("ready") != std::string::npos; }, 30000));
    std::snprintf(ADRRSERVEURENVOI, sizeof ADRRSERVEURENVOI, "127.0.0.1");
    std::snprintf(PORTSERVEURENVOI, sizeof PORTSERVEURENVOI, "%d", port_);
    std::snprintf(FROMADDRMAIL, sizeof FROMADDRMAIL, "rec@lab.fr");
    std::snprintf(TOADRRMAIL, sizeof TOADRRMAIL, "a@x;b@y");
    std::snprintf(CONTENUMAIL, sizeof CONTENUMAIL, "Bonjour le labo");
  }
  std::vector<std::string> Envelopes() {
    std::vector<std::string> out;
    const std::string t = ReadHostFile(sortie_);
    size_t p = 0;
    while (p < t.size()) {
      size_t f = t.find('\n', p);
      if (f == std::string::npos) f = t.size();
      out.push_back(t.substr(p, f - p));
      p = f + 1;
    }
    return out;
  }

  xh::Proc sink_;
  int port_ = 0;
  std::string sortie_;
};

TEST_F(MailTest, SettingsFileCreatedScrambledAndCheckedOnRead) {
  const std::string chemin = host("/root/vkr7395/zudazi/ConfMAIL.bin");
  ASSERT_EQ(ReadHostFile(chemin).size(), 3252u);   // created by the read in SetUp
  EXPECT_EQ(FROMADDRMAIL[0], '\0');

  std::strcpy(FROMADDRMAIL, "A");
  std::strcpy(PORTSERVEURENVOI, "25");
  AuthMail = 2;
  ECRCONFMAIL();
  const std::string f = ReadHostFile(chemin);
  ASSERT_EQ(f.size(), 3252u);
  auto Valeur = [&](int i) {
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= static_cast<uint32_t>(static_cast<unsigned char>(f[4 * i + k])) << (8 * k);
    return static_cast<int32_t>(u);
  };
  EXPECT_EQ(Valeur(0), ('A' + 100) * 1);
  EXPECT_EQ(Valeur(1), 100 * 2);
  EXPECT_EQ(Valeur(500), ('2' + 100) * 501);
  EXPECT_EQ(Valeur(811), (2 + 100) * 812);

  std::memset(FROMADDRMAIL, 0, sizeof FROMADDRMAIL);
  AuthMail = 0;
  LECTURECONFMAIL();
  EXPECT_STREQ(FROMADDRMAIL, "A");
  EXPECT_STREQ(PORTSERVEURENVOI, "25");
  EXPECT_EQ(AuthMail, 2);

  // A short file or a value that is no byte (201 is no multiple of its position 2): empty settings, the file kept as it is.
  for (const std::string& abime : {f.substr(0, 3000), f.substr(0, 4) + std::string("\xC9\x00\x00\x00", 4) + f.substr(8)}) {
    ASSERT_TRUE(WriteHostFile(chemin, abime));
    LECTURECONFMAIL();
    EXPECT_EQ(FROMADDRMAIL[0], '\0');
    EXPECT_EQ(AuthMail, 0);
    EXPECT_EQ(ReadHostFile(chemin), abime);
  }
}

TEST_F(MailTest, CompositionWithAndWithoutCustomSubject) {
  std::strcpy(TOADRRMAIL, "a@x");
  std::strcpy(FROMADDRMAIL, "f@y");
  std::strcpy(OBJETPERSO, "Four 3");
  std::strcpy(CONTENUMAIL, "texte");
  tMessageMail m;
  ACTIVEROBJETPERSO = 1;
  CALCUL_MAIL(&m, alarme, 2);
  EXPECT_STREQ(m.lignes[2], "Subject: ENREG1 Four 3 Alarme 2\r\n");
  ACTIVEROBJETPERSO = 0;
  CALCUL_MAIL(&m, arretacq, 0);
  std::string tout;
  char tampon[512];
  size_t n;
  while ((n = payload_source(tampon, 1, sizeof tampon, &m)) != 0) tout.append(tampon, n);
  EXPECT_EQ(tout, "To: <a@x>\r\nFrom: <f@y>\r\nSubject: ENREG1 Arret acquisition\r\n\r\n"
                  "ENREG1 Arret acquisition\r\ntexte\r\n\r\n");
  EXPECT_EQ(payload_source(tampon, 0, 10, &m), 0u);
  EXPECT_TRUE(VALIDITE_ADR_MAIL("a@b.c"));
  EXPECT_FALSE(VALIDITE_ADR_MAIL("ab.c"));
  EXPECT_FALSE(VALIDITE_ADR_MAIL("a@bc"));
}

TEST_F(MailTest, TestMailReachesTheSinkWithLoginAndTwoRecipients) {
  StartSink();
  ACTIVERMOTPASSEMAIL = 1;
  AuthMail = 1;
  std::strcpy(MOTPASSEADDRMAILENVOI, "secret");
  EXPECT_EQ(ENVOI_MAIL(testmail, 0), 0);
  const auto env = Envelopes();
  ASSERT_EQ(env.size(), 1u);
  EXPECT_NE(env[0].find("\"from\": \"rec@lab.fr\""), std::string::npos) << env[0];
  EXPECT_NE(env[0].find("\"to\": [\"a@x\", \"b@y\"]"), std::string::npos) << env[0];
  EXPECT_NE(env[0].find("\"user\": \"rec@lab.fr\", \"password\": \"secret\""), std::string::npos) << env[0];
  EXPECT_NE(env[0].find("To: <a@x;b@y>\\r\\nFrom: <rec@lab.fr>\\r\\nSubject: ENREG1 mail de test\\r\\n\\r\\n"
                        "ENREG1 mail de test\\r\\nBonjour le labo"),
            std::string::npos)
      << env[0];

  // TLS required for everything: the sink offers none, nothing is sent.
  AuthMail = 0;
  EXPECT_NE(ENVOI_MAIL(testmail, 0), 0);
  EXPECT_EQ(Envelopes().size(), 1u);
}

TEST_F(MailTest, ClosedPortFailsTheTestMail) {
  std::strcpy(ADRRSERVEURENVOI, "127.0.0.1");
  std::snprintf(PORTSERVEURENVOI, sizeof PORTSERVEURENVOI, "%d", FreeTcpPort());
  std::strcpy(FROMADDRMAIL, "a@b.c");
  std::strcpy(TOADRRMAIL, "c@d.e");
  EXPECT_NE(ENVOI_MAIL(testmail, 0), 0);
}

TEST_F(MailTest, AlarmMailsOnePerPassAndRateLimited) {
  StartSink();
  InstallManualClock(0, 1000000000LL * 1000000);
  mailalarme[0] = 1;
  mailalarme[2] = 1;
  EnvoieMail = 2;
  SEND_MAIL();
  ATTENDRE_FIN_MAILS();
  auto env = Envelopes();
  ASSERT_EQ(env.size(), 1u);
  EXPECT_NE(env[0].find("Subject: ENREG1 Alarme 1\\r\\n"), std::string::npos);
  SEND_MAIL();
  ATTENDRE_FIN_MAILS();
  env = Envelopes();
  ASSERT_EQ(env.size(), 2u);
  EXPECT_NE(env[1].find("Subject: ENREG1 Alarme 3\\r\\n"), std::string::npos);

  EXPECT_EQ(ENVOI_MAIL(alarme, 2), 0);
  ATTENDRE_FIN_MAILS();
  AdvanceManualClock(599LL * 1000000);
  ENVOI_MAIL(alarme, 2);   // dropped
  ATTENDRE_FIN_MAILS();
  EXPECT_EQ(Envelopes().size(), 3u);
  AdvanceManualClock(2LL * 1000000);
  ENVOI_MAIL(alarme, 2);   // 601 s after the first
  ATTENDRE_FIN_MAILS();
  EXPECT_EQ(Envelopes().size(), 4u);

  // The end of a memory acquisition.
  EnvoieMail = 1;
  SEND_MAIL();
  ATTENDRE_FIN_MAILS();
  env = Envelopes();
  ASSERT_EQ(env.size(), 5u);
  EXPECT_NE(env[4].find("Subject: ENREG1 Arret acquisition\\r\\n"), std::string::npos);
  EXPECT_EQ(EnvoieMail.load(), 0);
}

TEST_F(MailTest, ConcurrentMailsKeepTheirOwnSubjects) {
  StartSink();
  InstallManualClock(0, 2000000000LL * 1000000);
  ENVOI_MAIL(alarme, 1);
  EXPECT_EQ(ENVOI_MAIL(testmail, 0), 0);
  ATTENDRE_FIN_MAILS();
  const auto env = Envelopes();
  ASSERT_EQ(env.size(), 2u);
  int alarmes = 0, tests = 0;
  for (const auto& e : env) {
    if (e.find("Subject: ENREG1 Alarme 1\\r\\n\\r\\nENREG1 Alarme 1\\r\\n") != std::string::npos) ++alarmes;
    if (e.find("Subject: ENREG1 mail de test\\r\\n\\r\\nENREG1 mail de test\\r\\n") != std::string::npos) ++tests;
  }
  EXPECT_EQ(alarmes, 1);
  EXPECT_EQ(tests, 1);
}

}  // namespace
