// The remote error window on the screen: the history line of an error, the wrap of the 18
// lines, and the window drawn in the message background colour at a quarter of the width.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "remote/var_itf.h"
#include "../remote_fixture.h"
#include "support/assets.h"
#include "support/xdisplay.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/zones.h"
#include "xharness/xharness.h"

namespace {

class RemoteFenetreDebug : public RemoteTest {
 protected:
  void SetUp() override {
    RemoteTest::SetUp();
    ASSERT_TRUE(CopyAssetsToRoot(root()));
    std::string err;
    ASSERT_TRUE(xvfb_.Start(1280, 800, &err)) << err;
    setenv("DISPLAY", xvfb_.Name().c_str(), 1);
    INIT_ECRAN();
    DEFINI_COULEUR();
    INIT_GLOBAL_UTF_8();
  }
  void TearDown() override {
    xvfb_.SaveScreenIfFailed();
    LIBERER_ECRAN();
    RemoteTest::TearDown();
  }
  ScopedXvfb xvfb_;
};

TEST_F(RemoteFenetreDebug, ErrorLinesWrapAndTheWindowIsDrawn) {
  Executer("FOO\n");
  EXPECT_STREQ(MessageDebug[0], " 1:FOO");
  EXPECT_EQ(LigneDebug, 1);
  EXPECT_EQ(Fene_Debug_Existe, 1);
  // Nineteen errors: the 19th overwrites the first line; the line after it is cleared.
  for (int i = 2; i <= 19; ++i) Executer("MEMBLOC 3\n");
  EXPECT_EQ(LigneDebug, 1);
  EXPECT_STREQ(MessageDebug[0], " 3:MEMBLOC 3");
  EXPECT_STREQ(MessageDebug[1], "");
  EXPECT_STREQ(MessageDebug[17], " 3:MEMBLOC 3");
  // A long message keeps 63 characters of its line.
  Executer(std::string("FILE:NAME BIN,'") + std::string(40, 'x') + "'\n");
  EXPECT_EQ(std::string(MessageDebug[1]).size(), 3u + 39u);

  XSync(DisplayX11, False);
  uint32_t rgb = 0;
  ASSERT_TRUE(xh::ReadPixel(xvfb_.Injector(), MaxEcranX / 4 - 1, 200, &rgb));
  EXPECT_EQ(rgb & 0xFFFFFF, cCoulMessageEntreeFond & 0xFFFFFF);
}

}  // namespace
