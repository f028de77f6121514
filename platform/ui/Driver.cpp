// The toolkit's side of the driver interface: the shell requests every backend shares, the
// environment's choice of backend, and the hook through which the backends supply the default
// driver (the toolkit never names a backend).
#include "platform/ui/Driver.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/core/Exceptions.h"

extern char** environ;

namespace quor {

namespace {

// Constant-initialised, so a backend registering from its static initialiser finds it ready.
constinit TDriverFactory DefaultDriverFactory = nullptr;

// A path to an executable file, or a bare name found on PATH.
bool IsProgram(const std::string& File) {
  if (File.empty()) return false;
  if (File.find('/') != std::string::npos) {
    struct stat st {};
    return stat(File.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(File.c_str(), X_OK) == 0;
  }
  if (File.find(':') != std::string::npos) return false;  // an address ("mailto:", "http:")
  const char* path = std::getenv("PATH");
  const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string f = dirs.substr(start, end - start) + "/" + File;
    struct stat st {};
    if (stat(f.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(f.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::vector<std::string> SplitParameters(const std::string& Parameters) {
  std::vector<std::string> args;
  std::string arg;
  bool quoted = false, pending = false;
  for (const char c : Parameters) {
    if (c == '"') {
      quoted = !quoted;
      pending = true;
    } else if (c == ' ' && !quoted) {
      if (pending) args.push_back(arg);
      arg.clear();
      pending = false;
    } else {
      arg += c;
      pending = true;
    }
  }
  if (pending) args.push_back(arg);
  return args;
}

int TDriver::ShellExecute(const std::string& File, const std::string& Parameters) {
  if (!IsProgram(File)) {
    if (!Parameters.empty() || File.empty()) return 2;
    OpenURL(File);
    return 42;
  }
  return StartProgram(File, SplitParameters(Parameters));
}

// Starts the program without waiting for it; a detached thread reaps it.
int TDriver::StartProgram(const std::string& File, const std::vector<std::string>& Arguments) {
  if (!IsProgram(File)) return 2;
  std::vector<std::string> args{File};
  args.insert(args.end(), Arguments.begin(), Arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, File.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return 2;
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return 42;
}

bool HeadlessRequested() {
  const char* h = std::getenv("QUOR_HEADLESS");
  if (h != nullptr && std::strcmp(h, "1") == 0) return true;
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d == nullptr || *d == 0) && (w == nullptr || *w == 0);
}

void SetDefaultDriverFactory(TDriverFactory Factory) { DefaultDriverFactory = Factory; }

std::unique_ptr<TDriver> CreateDefaultDriver(bool ForceHeadless) {
  if (DefaultDriverFactory == nullptr) throw EInvalidOperation("No backend is linked in");
  return DefaultDriverFactory(ForceHeadless);
}

}  // namespace quor
