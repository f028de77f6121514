// Whole-or-nothing saves: a temporary file beside the target, flushed to disk, then renamed over
// it. rename within one folder is atomic, so readers see either the old file or the new one.
#include "platform/core/SafeSave.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

namespace quor {

namespace {

// Bytes the saves of this thread may still write; negative for no limit.
thread_local int64_t save_budget = -1;

std::string Reason(int Err) { return std::strerror(Err); }

[[noreturn]] void RaiseCreate(const std::string& FileName, int Err) {
  throw EFCreateError("Cannot create file \"" + FileName + "\". " + Reason(Err));
}

[[noreturn]] void RaiseWrite(const std::string& FileName, int Err) {
  throw EWriteError("Cannot write file \"" + FileName + "\". " + Reason(Err));
}

// The file to replace: the one a symbolic link points to, so the link survives the save.
std::string ResolveTarget(const std::string& FileName) {
  struct stat st {};
  if (::lstat(FileName.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return FileName;
  char buf[PATH_MAX];
  return ::realpath(FileName.c_str(), buf) ? std::string(buf) : FileName;
}

// Opens a new file beside Target. Made with open rather than mkstemp so that the umask and the
// folder's default permissions apply as they would to a file saved directly.
int OpenTemporary(const std::string& Target, std::string& TempName) {
  const size_t slash = Target.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : Target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? Target : Target.substr(slash + 1);
  static thread_local std::mt19937_64 gen{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    TempName = dir + "." + base + "." + std::to_string(gen() % 1000000000) + ".tmp";
    const int fd = ::open(TempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Gives the temporary the old file's permissions and, where allowed, its owner.
void KeepPermissions(int Fd, const struct stat& Old) {
  // Only the owner or root may; otherwise the new file is simply ours.
  [[maybe_unused]] const int owned = ::fchown(Fd, Old.st_uid, Old.st_gid);
  ::fchmod(Fd, Old.st_mode & 07777);
}

// Passes everything on to the file, but writes only what is left of the byte limit.
class TBudgetStream : public TStream {
 public:
  explicit TBudgetStream(TStream& File) : file_(File) {}
  int64_t Read(void* Buffer, int64_t Count) override { return file_.Read(Buffer, Count); }
  int64_t Write(const void* Buffer, int64_t Count) override {
    const int64_t n = file_.Write(Buffer, std::min(Count, save_budget));
    save_budget -= n;
    return n;
  }
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override { return file_.Seek(Offset, Origin); }
  int64_t Size() override { return file_.Size(); }
  void SetSize(int64_t NewSize) override { file_.SetSize(NewSize); }

 private:
  TStream& file_;
};

// Runs Writer on the open temporary and flushes it to disk.
void WriteTemporary(const std::string& TempName, const TStreamWriter& Writer) {
  TFileStream file(TempName, fmOpenReadWrite);
  if (save_budget >= 0) {
    TBudgetStream limited(file);
    Writer(limited);
  } else {
    Writer(file);
  }
  if (::fsync(file.Handle()) != 0) RaiseWrite(TempName, errno);
}

// Makes the rename itself durable; a folder that cannot be synced is no reason to fail.
void SyncFolder(const std::string& Target) {
  const size_t slash = Target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : Target.substr(0, slash + 1);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void SaveFileSafely(const std::string& FileName, const TStreamWriter& Writer) {
  const std::string target = ResolveTarget(FileName);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) RaiseCreate(FileName, EISDIR);
  if (exists && !S_ISREG(old.st_mode)) {
    // A device or a pipe cannot be replaced, only written to.
    TFileStream device(target, fmOpenWrite);
    Writer(device);
    return;
  }
  std::string temp;
  const int fd = OpenTemporary(target, temp);
  if (fd < 0) RaiseCreate(FileName, errno);
  if (exists) KeepPermissions(fd, old);
  ::close(fd);
  try {
    WriteTemporary(temp, Writer);
    if (::rename(temp.c_str(), target.c_str()) != 0) RaiseWrite(FileName, errno);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  SyncFolder(target);
}

TSaveByteLimit::TSaveByteLimit(int64_t Limit) : previous_(save_budget) {
  save_budget = std::max<int64_t>(0, Limit);
}

TSaveByteLimit::~TSaveByteLimit() { save_budget = previous_; }

}  // namespace quor
