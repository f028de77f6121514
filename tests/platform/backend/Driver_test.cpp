// The driver interface's shared parts: the choice of backend from the environment, and the shell
// requests that start programs with an argument vector (never a shell line) or hand documents and
// addresses to the desktop.
#include "platform/ui/Driver.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace quor::test {
namespace {

// The least a backend must be; it records what it was asked to open.
class TRecordingDriver : public TDriver {
 public:
  std::vector<std::string> Opened;
  const char* Name() const override { return "recording"; }
  bool IsHeadless() const override { return true; }
  std::unique_ptr<TWindowDriver> CreateWindow(TWindowSink*, const TWindowParams&) override {
    return nullptr;
  }
  bool PumpEvents(int) override { return false; }
  uint64_t Now() const override { return 0; }
  bool AnswerDialog(const TDialogRequest&, TDialogAnswer&) override { return true; }
  void Beep() override {}
  void OpenURL(const std::string& URL) override { Opened.push_back(URL); }
  void CursorChanged(int) override {}
};

bool Exists(const std::string& Path) {
  struct stat st {};
  return stat(Path.c_str(), &st) == 0;
}

bool AppearsSoon(const std::string& Path) {
  for (int i = 0; i < 200 && !Exists(Path); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return Exists(Path);
}

TEST(Driver, ShellExecuteOpensDocumentsAndStartsProgramsWithoutAShell) {
  TRecordingDriver d;
  struct Case {
    const char* File;
    const char* Parameters;
    int Result;          // above 32 on success
    const char* Opened;  // what went to the desktop's handler, or nullptr
  } cases[] = {
      {"http://example.org/a?b=1&c=2", "", 42, "http://example.org/a?b=1&c=2"},
      {"mailto:someone@example.org", "", 42, "mailto:someone@example.org"},
      {"report.pdf", "", 42, "report.pdf"},  // not a program: a document
      {"report.pdf", "-x", 2, nullptr},      // a document takes no parameters
      {"", "", 2, nullptr},
  };
  for (const Case& c : cases) {
    d.Opened.clear();
    EXPECT_EQ(d.ShellExecute(c.File, c.Parameters), c.Result) << c.File;
    if (c.Opened == nullptr) EXPECT_TRUE(d.Opened.empty()) << c.File;
    else EXPECT_EQ(d.Opened, std::vector<std::string>{c.Opened});
  }
  // A program gets its parameters split at blanks; a ";" stays part of a file name rather than
  // starting a second command.
  const ScopedTempFolder dir("quor-shell");
  const std::string first = dir.Path("one;rm"), second = dir.Path("two");
  d.Opened.clear();
  EXPECT_GT(d.ShellExecute("touch", first + "   " + second), 32);
  EXPECT_TRUE(AppearsSoon(first));
  EXPECT_TRUE(AppearsSoon(second));
  EXPECT_TRUE(d.Opened.empty());
}

TEST(Driver, HeadlessWhenAskedForOrWithoutADisplay) {
  const char* saved = std::getenv("QUOR_HEADLESS");
  const std::string keep = saved != nullptr ? saved : "";
  setenv("QUOR_HEADLESS", "1", 1);
  EXPECT_TRUE(HeadlessRequested());
  EXPECT_STREQ(CreateDefaultDriver()->Name(), "headless");
  unsetenv("QUOR_HEADLESS");
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool none = (display == nullptr || *display == 0) && (wayland == nullptr || *wayland == 0);
  EXPECT_EQ(HeadlessRequested(), none);
  EXPECT_STREQ(CreateDefaultDriver(true)->Name(), "headless");
  if (saved != nullptr) setenv("QUOR_HEADLESS", keep.c_str(), 1);
}

}  // namespace
}  // namespace quor::test
