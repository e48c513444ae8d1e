// The screen tests' quick read of one number of the status file agrees with the full parse.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/status_lines.h"
#include "support/temproot.h"

namespace {

class StatutLu : public TempRootTest {};

TEST_F(StatutLu, TheQuickNumberReadAgreesWithTheFullParse) {
  struct Cas {
    const char* texte;
    const char* cle;
  };
  const Cas cas[] = {
      {"type_ihm=3\nx11_events=12\n", "type_ihm"},
      {"x11_events=12\nx11=4\n", "x11"},                  // a key that begins another
      {"x11=4\nx11_events=12\n", "x11_events"},
      {"form=1\nform=7\n", "form"},                        // the last line of the key
      {"form=7\nform=\n", "form"},                         // the last one empty: none
      {"main_passes=5", "main_passes"},                    // no line feed at the end
      {"a=1\nline without sign\nb=-3,4\n", "b"},           // the leading number of a list
      {"a=1\n", "absent"},
      {"", "a"},
  };
  std::filesystem::create_directories(host("/var/log"));
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.texte) + " / " + c.cle);
    ASSERT_TRUE(WriteHostFile(StatusFilePath(root()), c.texte));
    EXPECT_EQ(StatusText::NumberOfRoot(root(), c.cle), StatusText::OfRoot(root()).Number(c.cle));
  }
  std::filesystem::remove(StatusFilePath(root()));
  EXPECT_EQ(StatusText::NumberOfRoot(root(), "a"), -1);
}

}  // namespace
