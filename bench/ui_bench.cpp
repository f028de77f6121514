// UI composition: a full repaint of a 1024 x 768 form holding 200 controls (half windowed, half
// windowless, each with a bevel and a caption), and a program's start to its first composed frame,
// measured by starting this program again as a child that exits once its form is composed.
// Targets: at most 5 ms for the repaint, at most 200 ms to the first frame.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/backend/Headless.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"

extern char** environ;

namespace {

using namespace quor;

// A raised bevel and a centred caption: what a panel or a button paints.
void PaintBevelled(TCanvas* C, int W, int H, const std::string& Caption, TFont* Font) {
  C->Pen()->SetColor(clBtnHighlight);
  C->MoveTo(0, H - 1);
  C->LineTo(0, 0);
  C->LineTo(W - 1, 0);
  C->Pen()->SetColor(clBtnShadow);
  C->LineTo(W - 1, H - 1);
  C->LineTo(-1, H - 1);
  C->Font()->Assign(Font);
  C->Brush()->SetStyle(bsClear);
  C->TextOut((W - C->TextWidth(Caption)) / 2, (H - C->TextHeight(Caption)) / 2, Caption);
  C->Brush()->SetStyle(bsSolid);
}

class TBenchPanel : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;

 protected:
  void Paint() override { PaintBevelled(Canvas(), Width(), Height(), Caption(), Font()); }
};

class TBenchLabel : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;

 protected:
  void Paint() override { PaintBevelled(Canvas(), Width(), Height(), Caption(), Font()); }
};

// A shown 1024 x 768 form with a grid of 20 x 10 controls, windowed and windowless in turn.
std::unique_ptr<TForm> MakeForm() {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetClientWidth(1024);
  form->SetClientHeight(768);
  form->SetColor(clBtnFace);
  const int cols = 20, rows = 10, cw = 1024 / cols, ch = 768 / rows;
  for (int i = 0; i < cols * rows; ++i) {
    TControl* c = (i % 2 == 0) ? static_cast<TControl*>(new TBenchPanel(form.get()))
                               : static_cast<TControl*>(new TBenchLabel(form.get()));
    c->SetBounds((i % cols) * cw + 2, (i / cols) * ch + 2, cw - 4, ch - 4);
    c->SetCaption("Item " + std::to_string(i + 1));
    c->SetParent(form.get());
  }
  form->Show();
  Application().ProcessMessages();
  return form;
}

void BM_FullRepaint200Controls(benchmark::State& State) {
  UseHeadless();
  std::unique_ptr<TForm> form = MakeForm();
  for (auto _ : State) {
    form->InvalidateAll();
    form->UpdateNow();
    benchmark::DoNotOptimize(form->Surface()->ScanLine(400)[500]);
  }
  form.reset();
  Application().ProcessMessages();
}
BENCHMARK(BM_FullRepaint200Controls)->Unit(benchmark::kMillisecond);

// The child: builds the form, composes it once (and shows it in its window, with the window
// backend), tells the parent and leaves at once.
int RunFirstFrameChild(bool Window) {
  if (!Window) setenv("QUOR_HEADLESS", "1", 1);
  Application().Initialize();
  if (Window && Application().Driver().IsHeadless()) return 2;
  std::unique_ptr<TForm> form = MakeForm();
  std::fputs("frame\n", stdout);
  std::fflush(stdout);
  std::_Exit(form->Surface()->Empty() ? 1 : 0);
}

std::string g_self;

void BM_StartToFirstFrame(benchmark::State& State) {
  const bool window = State.range(0) != 0;
  for (auto _ : State) {
    int fds[2];
    if (pipe(fds) != 0) {
      State.SkipWithError("pipe");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string self = g_self;
    std::string flag = window ? "--first-window-frame-child" : "--first-frame-child";
    char* argv[] = {self.data(), flag.data(), nullptr};
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
      close(fds[0]);
      State.SkipWithError("cannot start the child");
      return;
    }
    char buf[16] = {};
    pollfd p{fds[0], POLLIN, 0};
    const bool got = poll(&p, 1, 10000) > 0 && read(fds[0], buf, sizeof buf - 1) > 0;
    const auto t1 = std::chrono::steady_clock::now();
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!got || std::strncmp(buf, "frame", 5) != 0) {
      State.SkipWithError("the child composed no frame");
      return;
    }
    State.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
}
BENCHMARK(BM_StartToFirstFrame)->Arg(0)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Prints each measured figure against its limit.
class TLimitReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const Run& r : Runs) ms_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void PrintLimit(const char* Prefix, const char* What, double LimitMs) const {
    for (const auto& [name, ms] : ms_)
      if (name.rfind(Prefix, 0) == 0)
        std::printf("%s: %.2f ms (limit %.0f ms: %s)\n", What, ms, LimitMs,
                    ms <= LimitMs ? "met" : "MISSED");
  }

 private:
  std::map<std::string, double> ms_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--first-frame-child") == 0) return RunFirstFrameChild(false);
  if (argc > 1 && std::strcmp(argv[1], "--first-window-frame-child") == 0) return RunFirstFrameChild(true);
  // The composed frame is measured headless, so the figure does not depend on a desktop; with a
  // display the same is measured up to the frame shown in a window (argument 1).
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && *display != 0 && std::getenv("QUOR_HEADLESS") == nullptr)
    benchmark::RegisterBenchmark("BM_StartToFirstFrame", BM_StartToFirstFrame)
        ->Arg(1)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  g_self = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string(argv[0]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TLimitReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\n");
  reporter.PrintLimit("BM_FullRepaint200Controls", "full repaint, 1024x768, 200 controls", 5);
  reporter.PrintLimit("BM_StartToFirstFrame/0", "program start to first composed frame", 200);
  reporter.PrintLimit("BM_StartToFirstFrame/1", "program start to first frame in a window", 200);
  return 0;
}
