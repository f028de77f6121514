// The chart in a real window: the test runs itself again under xvfb-run with the SDL2 backend,
// where a chart's picture reaches the window and clicks from SDL's event queue reach the chart.
// Skipped where xvfb-run or the window backend is missing.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "chart/Quor_rchart.h"
#include "platform/backend/Headless.h"
#include "platform/backend/SdlBackend.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"

extern char** environ;

// SDL starts D-Bus for the desktop's services, and libdbus keeps a buffer for the life of the
// process; the leak checker of sanitizer builds is told so (a system library, not our code).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace quor::test {
namespace {

constexpr const char* kInWindow = "QUOR_RCHART_IN_WINDOW";

bool PumpUntil(const std::function<bool()>& Done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    Application().ProcessMessages();
    if (Done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return Done();
}

// The part that runs in the window.
void RunInWindow() {
  if (!TSdlDriver::Available()) GTEST_SKIP() << "the window backend cannot open the display";
  auto driver = std::make_unique<TSdlDriver>();
  TSdlDriver* sdl = driver.get();
  Application().SetDriver(std::move(driver));
  {
    TForm form(nullptr);
    form.SetBounds(40, 40, 0, 0);
    form.SetClientWidth(320);
    form.SetClientHeight(260);
    auto* c = new TRChart(&form);
    c->SetParent(&form);
    c->SetBounds(0, 0, 300, 240);
    c->SetChartColor(clYellow);
    c->SetDataColor(clRed);
    c->AddMark(0.5, 0.5, 9);
    std::vector<std::string> moves;
    c->OnMouseMoveInChart = [&](TObject*, bool In, TShiftState, double, double) {
      moves.push_back(In ? "in" : "out");
    };
    form.Show();
    auto shown = [&](int X, int Y) {
      std::vector<uint32_t> px;
      int w = 0, h = 0;
      if (!sdl->ReadWindowPixels(&form, px, w, h) || X >= w || Y >= h) return TColor(-1);
      const uint32_t p = px[size_t(Y) * size_t(w) + size_t(X)];
      return TColor(((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF));
    };
    int px, py;
    c->DataToPixel(1, 0.5, 0.5, px, py);
    ASSERT_TRUE(PumpUntil([&] { return shown(px, py) == clRed; })) << std::hex << shown(px, py);
    EXPECT_EQ(shown(px + 20, py), clYellow);
    // A click through SDL's queue arms, starts and ends the rectangle query at its point.
    c->StartRectQuery();
    sdl->PushMouseClick(&form, 120, 90);
    ASSERT_TRUE(PumpUntil([&] { return c->QueryState() == 3; }));
    EXPECT_EQ(c->QueryRect(), Rect(120, 90, 120, 90));
    EXPECT_FALSE(moves.empty());
  }
  UseHeadless();
}

TEST(RChartWindow, PictureAndClicksThroughARealWindow) {
  if (std::getenv(kInWindow) != nullptr) return RunInWindow();
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb-run is not installed";
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("QUOR_HEADLESS=", 0) != 0 && std::string(*e).rfind("DISPLAY=", 0) != 0)
      env.push_back(*e);
  env.push_back(std::string(kInWindow) + "=1");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string filter = "--gtest_filter=RChartWindow.PictureAndClicksThroughARealWindow";
  const char* argv[] = {"xvfb-run", "-a", "-s", "-screen 0 1024x768x24", self, filter.c_str(),
                        nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, "/usr/bin/xvfb-run", nullptr, nullptr, const_cast<char**>(argv),
                        envp.data()),
            0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the run in the window failed (its output is above)";
}

}  // namespace
}  // namespace quor::test
