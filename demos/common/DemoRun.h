// The program block the demos share: initialise the application, create the main form, run
// the loop. Where there is no display (or QUOR_HEADLESS=1) and no --screenshot FILE was given,
// the form's picture goes to screenshots/<program>.png beside the program, and it exits.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Driver.h"

namespace quor::demo {

template <class TFurtherForm>
void CreateFurtherForm() {
  TFurtherForm* form = nullptr;
  Application().CreateForm(form);
}

// The first form is the main form; further forms (a demo's second window) are created after it.
template <class TMainForm, class... TOtherForms>
int Run(int argc, char** argv, const std::string& Program) {
  std::vector<std::string> args(argv, argv + argc);
  bool shot = false;
  for (const auto& a : args) shot = shot || a.rfind("--screenshot", 0) == 0;
  if (!shot && HeadlessRequested()) {
    std::error_code ec;
    const auto dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "screenshots";
    std::filesystem::create_directories(dir, ec);
    args.insert(args.end(), {"--screenshot", (dir / (Program + ".png")).string()});
  }
  std::vector<char*> argp;
  for (auto& a : args) argp.push_back(a.data());
  Application().Initialize(int(argp.size()), argp.data());
  TMainForm* form = nullptr;
  Application().CreateForm(form);
  (CreateFurtherForm<TOtherForms>(), ...);
  Application().Run();
  return Application().ExitCode();
}

}  // namespace quor::demo
