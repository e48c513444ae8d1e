// Fixture of the CAN/LIN window tests: the screen of the pages on a private Xvfb.
#pragma once

#include "../../ui/x11/xvfb_ecran_fixture.h"

class FenetresXTest : public XvfbEcranTest {
 protected:
  void SetUp() override {
    XvfbEcranTest::SetUp();
    OuvrirEcran();
  }
};
