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
#include <vector>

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

// The file to replace: the end of a chain of symbolic links (which need not exist yet), so the
// links survive the save. A loop, or a chain longer than the system follows, raises ELOOP.
std::string ResolveTarget(const std::string& FileName) {
  std::string path = FileName;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::vector<char> buf(PATH_MAX + 1);
    const ssize_t n = ::readlink(path.c_str(), buf.data(), PATH_MAX);
    if (n < 0) return path;
    std::string next(buf.data(), size_t(n));
    const size_t slash = path.rfind('/');
    if (!next.empty() && next[0] != '/' && slash != std::string::npos) next = path.substr(0, slash + 1) + next;
    path = next;
  }
  RaiseCreate(FileName, ELOOP);
}

// Opens a new file beside Target with the permissions Mode (the old file's), so that it never
// is readable by more than the file it replaces. Made with open rather than mkstemp so that the
// umask and the folder's default permissions apply to a new file as they would to one saved
// directly.
int OpenTemporary(const std::string& Target, mode_t Mode, std::string& TempName) {
  const size_t slash = Target.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : Target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? Target : Target.substr(slash + 1);
  static thread_local std::mt19937_64 gen{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    TempName = dir + "." + base + "." + std::to_string(gen() % 1000000000) + ".tmp";
    const int fd = ::open(TempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, Mode);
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

// Passes everything on to the file and keeps the cause of a short write, which the stream's own
// error ("Stream write error") does not tell; under a test's byte limit it writes only what is
// left and reports a full disk.
class TCheckedStream : public TStream {
 public:
  explicit TCheckedStream(TStream& File) : file_(File) {}
  int64_t Read(void* Buffer, int64_t Count) override { return file_.Read(Buffer, Count); }
  int64_t Write(const void* Buffer, int64_t Count) override {
    const int64_t allowed = save_budget >= 0 ? std::min(Count, save_budget) : Count;
    errno = 0;
    const int64_t n = file_.Write(Buffer, allowed);
    if (save_budget >= 0) save_budget -= n;
    if (n < Count) cause_ = n < allowed && errno != 0 ? errno : ENOSPC;
    return n;
  }
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override { return file_.Seek(Offset, Origin); }
  int64_t Size() override { return file_.Size(); }
  void SetSize(int64_t NewSize) override { file_.SetSize(NewSize); }
  int Cause() const { return cause_; }

 private:
  TStream& file_;
  int cause_ = 0;
};

// Runs Writer on Stream; a short write raises with the file's name and its cause.
void RunWriter(const std::string& FileName, TStream& Stream, const TStreamWriter& Writer) {
  TCheckedStream checked(Stream);
  try {
    Writer(checked);
  } catch (const EWriteError&) {
    if (checked.Cause() != 0) RaiseWrite(FileName, checked.Cause());
    throw;
  }
}

// Runs Writer on the open temporary and flushes it to disk; errors name FileName, the file the
// user saves, not the hidden temporary.
void WriteTemporary(const std::string& FileName, const std::string& TempName, const TStreamWriter& Writer) {
  TFileStream file(TempName, fmOpenReadWrite);
  RunWriter(FileName, file, Writer);
  if (::fsync(file.Handle()) != 0) RaiseWrite(FileName, errno);
}

// The one save that cannot go through a temporary: the whole contents in memory first, so a
// failing writer leaves the file untouched, then written over the old ones.
void SaveInPlace(const std::string& FileName, const std::string& Target, const TStreamWriter& Writer) {
  TMemoryStream memory;
  RunWriter(FileName, memory, Writer);
  const int fd = ::open(Target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) RaiseCreate(FileName, errno);
  const int64_t size = memory.Size();
  const auto* p = static_cast<const uint8_t*>(memory.Memory());
  int64_t done = 0;
  int err = 0;
  while (done < size && err == 0) {
    const ssize_t n = ::write(fd, p + done, size_t(size - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) err = n < 0 ? errno : ENOSPC;
    else done += n;
  }
  if (err == 0 && (::ftruncate(fd, size) != 0 || ::fsync(fd) != 0)) err = errno;
  ::close(fd);
  if (err != 0) RaiseWrite(FileName, err);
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
    RunWriter(FileName, device, Writer);
    return;
  }
  std::string temp;
  const int fd = OpenTemporary(target, exists ? (old.st_mode & 0777) : 0666, temp);
  if (fd < 0) {
    const int err = errno;
    if (exists && (err == EACCES || err == EPERM) && ::access(target.c_str(), W_OK) == 0) {
      SaveInPlace(FileName, target, Writer);
      return;
    }
    RaiseCreate(FileName, err);
  }
  if (exists) KeepPermissions(fd, old);
  ::close(fd);
  try {
    WriteTemporary(FileName, temp, Writer);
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
