// File and folder routines on POSIX calls. Folder walks use lstat and never follow a symbolic
// link into a folder, so a link cannot make a walk loop, copy a tree into itself or delete
// outside the tree it was given.
#include "base/Quor_filesys.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "base/Quor_streams.h"
#include "base/Quor_stringl.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SafeSave.h"
#include "platform/core/SysUtils.h"

// The process environment, walked by GetEnviroVar when a name is not found in its exact spelling.
extern char** environ;

namespace quor {

namespace {

// One flag for all copies, atomic because the request may come from another thread. Each copy
// clears it at its start, so a request made before that has no effect.
std::atomic<bool> CopyAborted{false};

bool IsSep(char c) { return c == '\\' || c == '/'; }

// Index of the first character of the file-name part.
size_t FileNameStart(const std::string& s) {
  // A colon ends the path part too, so "C:notes.txt" gives 2.
  const size_t i = s.find_last_of("\\/:");
  return i == std::string::npos ? 0 : i + 1;
}

// One folder entry. A link is never marked IsDir; LinksToDir tells where it leads, so that walks
// can leave it out.
struct TDirEntry {
  std::string Name;
  bool IsDir = false;   // a real folder, not a link to one
  bool IsLink = false;
  bool LinksToDir = false;
};

// The entries of a folder other than "." and "..", sorted by name so that walks are repeatable.
bool ListDir(const std::string& Dir, std::vector<TDirEntry>& Entries) {
  Entries.clear();
  // An empty name means the current folder, and the prefix then stays empty so that the entry
  // paths remain relative.
  DIR* d = opendir(Dir.empty() ? "." : Dir.c_str());
  if (!d) return false;
  const std::string prefix = Dir.empty() ? std::string() : IncludeTrailingPathDelimiter(Dir);
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    TDirEntry entry;
    entry.Name = name;
    struct stat st {};
    const std::string path = prefix + name;
    // An entry that vanished since readdir is left out rather than failing the whole listing.
    if (::lstat(path.c_str(), &st) != 0) continue;
    entry.IsDir = S_ISDIR(st.st_mode);
    entry.IsLink = S_ISLNK(st.st_mode);
    // lstat described the link itself, so a second call looks at its target. A dangling link keeps
    // LinksToDir false.
    if (entry.IsLink && ::stat(path.c_str(), &st) == 0) entry.LinksToDir = S_ISDIR(st.st_mode);
    Entries.push_back(std::move(entry));
  }
  closedir(d);
  std::sort(Entries.begin(), Entries.end(),
            [](const TDirEntry& a, const TDirEntry& b) { return a.Name < b.Name; });
  return true;
}

// Raises the platform's input/output error for a file that cannot be opened for reading.
[[noreturn]] void RaiseOpenError(const std::string& FileName) {
  TTextFile probe;
  AssignFile(probe, FileName);
  // Reset is expected to raise the fitting error. The throw below covers the case where it
  // succeeds after all, as this function must not return.
  Reset(probe);
  throw EInOutError("Access denied", ioAccessDenied);
}

// Opens for reading bytes, raising as the text-file functions do.
std::FILE* OpenInput(const std::string& FileName) {
  // On Linux fopen can open a folder for reading and only the reads fail, so folders are refused
  // beforehand.
  std::FILE* f = DirectoryExists(FileName) ? nullptr : std::fopen(FileName.c_str(), "rb");
  if (!f) RaiseOpenError(FileName);
  return f;
}

// Lets a unique_ptr close the file on every way out, including exceptions.
struct TFileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;

// Splits a pattern into its folder (with trailing '/', or "") and its name pattern, "*.*" being
// every name.
void SplitPattern(const std::string& Pattern, std::string& Dir, std::string& Mask) {
  Dir = ExtractFilePath(Pattern);
  Mask = ExtractFileName(Pattern);
  // Taken literally, "*.*" would pass over names without a dot.
  if (Mask == "*.*") Mask = "*";
}

// The mask must already be in upper case, so that a walk converts it only once.
bool MatchesNoCase(const std::string& Name, const std::string& UpperMask) {
  return MatchesMask(AnsiUpperCase(Name), UpperMask);
}

// Files a delete or trash operation may take: no folders and no names starting with ".".
std::vector<std::string> SelectFiles(const std::string& FilePattern, std::string& Dir) {
  std::string mask;
  SplitPattern(FilePattern, Dir, mask);
  std::vector<TDirEntry> entries;
  std::vector<std::string> names;
  // An empty name part selects nothing, so a pattern that ends in '/' cannot take every file of
  // the folder. Dir is returned so that the caller can put it before the names.
  if (mask.empty() || !ListDir(Dir, entries)) return names;
  for (const TDirEntry& e : entries)
    if (!e.IsDir && e.Name[0] != '.' && MatchesMask(e.Name, mask)) names.push_back(e.Name);
  return names;
}

}  // namespace

// ---- file names and paths -------------------------------------------------------------------

std::string StripExtension(const std::string& FileName) {
  const size_t dot = FileName.rfind('.');
  // A dot in a folder name is no extension: "a.b/c" is returned unchanged.
  if (dot == std::string::npos || dot < FileNameStart(FileName)) return FileName;
  return FileName.substr(0, dot);
}

std::string StripPath(const std::string& FileName) {
  return FileName.substr(FileNameStart(FileName));
}

std::string ParentDir(const std::string& Path) {
  std::string s = Path;
  // A trailing separator is dropped first, so "/usr/lib/" and "/usr/lib" both give "/usr/". A name
  // without a folder gives an empty text.
  if (!s.empty() && IsSep(s.back())) s.pop_back();
  const size_t i = s.find_last_of("\\/");
  return i == std::string::npos ? std::string() : s.substr(0, i + 1);
}

std::string InsertBeforeFileExt(const std::string& t, const std::string& FileName) {
  // Takes the first dot of the name, unlike StripExtension, which takes the last: "_1" and
  // "archive.tar.gz" give "archive_1.tar.gz".
  const size_t dot = FileName.find('.', FileNameStart(FileName));
  if (dot == std::string::npos) return FileName + t;
  std::string s = FileName;
  s.insert(dot, t);
  return s;
}

std::string EnsureDefaultFileExt(const std::string& FileName, const std::string& e) {
  // Any dot in the name part counts as an extension. The default may be given with or without its
  // dot: "report" becomes "report.txt" for both "txt" and ".txt".
  if (e.empty() || FileName.find('.', FileNameStart(FileName)) != std::string::npos)
    return FileName;
  return FileName + (e[0] == '.' ? e : "." + e);
}

std::string AbridgeFilePath(const std::string& Path, int n) {
  const char sep = Path.find('\\') != std::string::npos ? '\\' : '/';
  size_t cur = Path.find(sep);
  if (cur == std::string::npos) return Path;
  std::string s = Path;
  // Replaces folders by ".." from the left until the path is shorter than n.
  // "/home/user/docs/file.txt" has 24 characters; with n = 21 it shrinks to 22 and then to 20,
  // "/../../docs/file.txt". The last part is never cut, so the result can stay longer than n.
  while (static_cast<int64_t>(s.size()) >= n) {
    const size_t next = s.find(sep, cur + 1);
    if (next == std::string::npos) break;
    s.replace(cur + 1, next - cur - 1, "..");
    // Steps over the ".." and its separator to the one before the next folder.
    cur += 3;
  }
  return s;
}

bool IsRootDir(const std::string& Path) {
  const std::string s = LowerCase(StripLTBlanks(Path));
  // Either "/" or a drive with its backslash, such as "c:\"; "c:" alone is not a root.
  return s == "/" || (s.size() == 3 && s[1] == ':' && s[2] == '\\');
}

// Counts drives from 0 for A, so "C:" gives 2, the number that the drive functions below connect
// with "/". Without a colon in second place the result is -1.
int ExtractDrive(const std::string& Path) {
  if (Path.size() < 2 || Path[1] != ':') return -1;
  const char c = UpCase(Path[0]);
  return c >= 'A' && c <= 'Z' ? c - 'A' : 0;
}

bool IsDOS83Path(const std::string& Path) {
  // The set has neither a blank nor '/', so a path containing one of them is refused at once.
  static const std::string allowed =
      "!#$%&'()-.0123456789:@ABCDEFGHIJKLMNOPQRSTUVWXYZ\\^_`abcdefghijklmnopqrstuvwxyz{}~";
  if (Path.find_first_not_of(allowed) != std::string::npos) return false;
  std::string s = Path;
  while (!s.empty()) {
    size_t cut = s.find('\\');
    if (cut == std::string::npos) cut = s.find('.');
    const size_t len = cut == std::string::npos ? s.size() : cut + 1;
    if (len >= 10) return false;
    s.erase(0, len);
  }
  return true;
}

// Gives each part of the path the spelling found on disk. Where "user" exists, "/home/USER"
// becomes "/home/user".
std::string DOSToWinPath(const std::string& Path) {
  const std::string full = ExpandFileName(Path);
  std::string result;
  size_t i = 0;
  std::vector<TDirEntry> entries;
  while (i < full.size()) {
    size_t j = full.find('/', i);
    if (j == std::string::npos) j = full.size();
    std::string comp = full.substr(i, j - i);
    i = j + 1;
    if (comp.empty()) continue;
    const std::string dir = result.empty() ? std::string("/") : result;
    struct stat st {};
    // A folder is searched only if the name does not exist exactly as given, so an exact match
    // always wins over one that differs in case.
    if (::lstat((IncludeTrailingPathDelimiter(dir) + comp).c_str(), &st) != 0 &&
        ListDir(dir, entries)) {
      const std::string want = AnsiLowerCase(comp);
      // The entries are sorted by bytes, so of several matches the same one is always taken.
      // Without a match the part stays as given, and the walk goes on.
      for (const TDirEntry& e : entries)
        if (AnsiLowerCase(e.Name) == want) {
          comp = e.Name;
          break;
        }
    }
    result += "/" + comp;
  }
  return result.empty() ? std::string("/") : result;
}

// ---- files and folders ----------------------------------------------------------------------

bool DirExists(const std::string& Path) { return !Path.empty() && DirectoryExists(Path); }

bool DirEmpty(const std::string& Directory) {
  std::vector<TDirEntry> entries;
  // A folder that is missing or cannot be read also counts as empty, so true does not prove that
  // it exists.
  return !ListDir(Directory, entries) || entries.empty();
}

bool DirIsReadOnly(const std::string& Directory) {
  const std::string dir = Directory.empty() ? std::string(".") : Directory;
  std::string probe = IncludeTrailingPathDelimiter(dir) + ".quor-probe-XXXXXX";
  // Creating a file is the real test, as it covers permissions and a read-only mount together.
  // mkstemp writes the final name into probe, which the cleanup needs. Any failure counts as
  // read-only, a missing folder included.
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return true;
  ::close(fd);
  ::unlink(probe.c_str());
  return false;
}

// Only drive 2 exists here and stands for "/"; every other number is reported as read-only.
bool DiskIsReadOnly(uint8_t Drive) { return Drive != 2 || DirIsReadOnly("/"); }

int64_t GetFileSize(const std::string& FileName) {
  TSearchRec rec;
  // -1 means not found, which keeps it apart from the 0 of an empty file. The search is closed
  // only if it was opened.
  if (FindFirst(FileName, faHidden, rec) != 0) return -1;
  const int64_t size = rec.Size;
  FindClose(rec);
  return size;
}

namespace {

// Looks at all files of a folder before going down into its subfolders in name order. Dir must be
// empty or end in '/', and UpperName must be in upper case.
std::string DetectIn(const std::string& Dir, const std::string& UpperName) {
  std::vector<TDirEntry> entries;
  if (!ListDir(Dir, entries)) return {};
  for (const TDirEntry& e : entries)
    if (!e.IsDir && !e.LinksToDir && AnsiUpperCase(e.Name) == UpperName) return Dir + e.Name;
  for (const TDirEntry& e : entries)
    if (e.IsDir) {
      std::string hit = DetectIn(Dir + e.Name + "/", UpperName);
      if (!hit.empty()) return hit;
    }
  return {};
}

}  // namespace

std::string FileDetect(const std::string& Path) {
  // The name is compared as a whole, ignoring case, starting in the folder given by the path. An
  // empty result means it was not found.
  const std::string name = ExtractFileName(Path);
  if (name.empty()) return {};
  return DetectIn(ExtractFilePath(Path), AnsiUpperCase(name));
}

TTextfileType CheckTextFileType(const std::string& FileName) {
  TFilePtr f(OpenInput(FileName));
  uint8_t b[4] = {0, 0, 0, 0};
  (void)std::fread(b, 1, 4, f.get());
  if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return tftUTF8;
  // The four-byte mark FF FE 00 00 begins with the two-byte mark FF FE, so it has to be tested
  // first.
  if (b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) return tftUnicode4_le;
  if (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) return tftUnicode4_be;
  if (b[0] == 0xFF && b[1] == 0xFE) return tftUnicode_le;
  if (b[0] == 0xFE && b[1] == 0xFF) return tftUnicode_be;
  if (b[0] == '{' && b[1] == '\\' && b[2] == 'r') return tftRTF;
  return tftUnknown;
}

// Returns how many files were really removed; one that cannot be removed is passed over.
int DeleteFiles(const std::string& FilePattern) {
  std::string dir;
  int count = 0;
  for (const std::string& name : SelectFiles(FilePattern, dir))
    if (::unlink((dir + name).c_str()) == 0) ++count;
  return count;
}

namespace {

std::string TrashDir() {
  std::string base = GetEnvironmentVariable("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, and HOME is used instead. Without either the result is
  // empty and nothing can be trashed.
  if (base.empty() || base[0] != '/') {
    const std::string home = GetEnvironmentVariable("HOME");
    if (home.empty()) return {};
    base = IncludeTrailingPathDelimiter(home) + ".local/share";
  }
  return IncludeTrailingPathDelimiter(base) + "Trash/";
}

// Creates missing parents too, but sets Mode only on the last folder, and does so even if that one
// already existed.
bool MakeDirs(const std::string& Dir, mode_t Mode) {
  std::error_code ec;
  std::filesystem::create_directories(Dir, ec);
  if (ec) return false;
  ::chmod(Dir.c_str(), Mode);
  return DirectoryExists(Dir);
}

// Percent-encodes all but unreserved characters and '/', as trash info paths are URLs.
std::string UrlPath(const std::string& Path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  // The byte has to be unsigned, or values from 128 up would give a negative index into hex. A
  // blank, 0x20, becomes "%20".
  for (unsigned char c : Path) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Moves one file into the trash: its info file is made first, under a name no other entry has,
// so that a crash never leaves a trashed file that cannot be restored.
bool TrashFile(const std::string& Trash, const std::string& FullName, const std::string& Name) {
  const std::time_t now = std::time(nullptr);
  std::tm tm {};
  localtime_r(&now, &tm);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &tm);
  const std::string info = "[Trash Info]\nPath=" + UrlPath(FullName) + "\nDeletionDate=" + date +
                           "\n";
  // Tries "a.txt", then "a.txt.2", "a.txt.3" and so on until a name is free in both the info and
  // the files folder.
  for (int k = 1; k < 10000; ++k) {
    const std::string tname = k == 1 ? Name : Name + "." + std::to_string(k);
    const std::string infoName = Trash + "info/" + tname + ".trashinfo";
    const std::string target = Trash + "files/" + tname;
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) continue;
    // O_EXCL claims the name in one step, so two programs cannot take the same one. If it is
    // taken, the next number is tried; any other error gives up.
    const int fd = ::open(infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    const bool written =
        ::write(fd, info.data(), info.size()) == static_cast<ssize_t>(info.size());
    ::close(fd);
    // RENAME_NOREPLACE covers a target that appeared after the lstat above. A rename cannot cross
    // file systems, so a file on another one stays where it is and false is returned.
    if (written &&
        ::renameat2(AT_FDCWD, FullName.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
      return true;
    // errno is saved here because the unlink that follows may change it.
    const int err = errno;
    ::unlink(infoName.c_str());
    // Only a target name that was taken in the meantime is worth another try.
    if (!written || err != EEXIST) return false;
  }
  return false;
}

}  // namespace

int MoveToRecycleBin(const std::string& FilePattern) {
  std::string dir;
  const std::vector<std::string> names = SelectFiles(FilePattern, dir);
  if (names.empty()) return 0;
  const std::string trash = TrashDir();
  // If the trash cannot be prepared, no file is touched; nothing is deleted as a substitute.
  if (trash.empty() || !MakeDirs(trash + "files", 0700) || !MakeDirs(trash + "info", 0700))
    return 0;
  int count = 0;
  for (const std::string& name : names)
    if (TrashFile(trash, ExpandFileName(dir + name), name)) ++count;
  return count;
}

namespace {

// Empties the folder open as Fd (which it closes); Prefix is its name for FailedName.
bool ClearDirAt(int Fd, const std::string& Prefix, std::string& FailedName) {
  // On success the stream owns Fd, and closedir closes it. Only if this call fails does Fd have to
  // be closed by hand.
  DIR* d = ::fdopendir(Fd);
  if (!d) {
    ::close(Fd);
    FailedName = Prefix;
    return false;
  }
  // All names are read before anything is removed, because deleting while readdir runs makes it
  // unclear which entries still turn up.
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  const int dfd = ::dirfd(d);
  bool ok = true;
  for (const std::string& name : names) {
    struct stat st {};
    const bool isDir = ::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISDIR(st.st_mode);
    if (isDir) {
      const std::string sub = Prefix + name + "/";
      // Opening relative to the parent and with O_NOFOLLOW means that a folder exchanged for a
      // link after the check fails to open instead of being followed. Each level of depth keeps
      // one descriptor open.
      const int subFd = ::openat(dfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (subFd < 0) {
        FailedName = sub;
        ok = false;
      } else if (!ClearDirAt(subFd, sub, FailedName)) {
        ok = false;
      } else if (::unlinkat(dfd, name.c_str(), AT_REMOVEDIR) != 0) {
        FailedName = sub;
        ok = false;
      }
    } else if (::unlinkat(dfd, name.c_str(), 0) != 0) {
      FailedName = Prefix + name;
      ok = false;
    }
    // The first failure ends the walk at every level, and FailedName keeps that entry. What was
    // deleted before it stays deleted.
    if (!ok) break;
  }
  closedir(d);
  return ok;
}

}  // namespace

// Deletes a folder with all its contents. FailedName is empty on success, and otherwise names the
// entry that could not be removed; names of folders end in '/'. An empty Directory returns at once
// and leaves FailedName as it was.
void DelDirTree(const std::string& Directory, std::string& FailedName) {
  if (Directory.empty()) return;
  const std::string dir = IncludeTrailingPathDelimiter(Directory);
  // The trailing delimiter has to go, because with it lstat would look through a link at its
  // target.
  const std::string self = ExcludeTrailingPathDelimiter(Directory);
  FailedName.clear();
  struct stat st {};
  if (::lstat(self.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // The link goes, never what it points to.
    if (::unlink(self.c_str()) != 0) FailedName = dir;
    return;
  }
  const int fd = ::open(self.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0 && !ClearDirAt(fd, dir, FailedName)) return;
  // Reached also when the folder could not be opened, as an empty folder without read permission
  // can still be removed. If this fails too, the folder itself is reported.
  if (::rmdir(self.c_str()) != 0) FailedName = dir;
}

namespace {

void RenameCase(const std::string& Dir, const std::string& UpperMask, bool Upper) {
  std::vector<TDirEntry> entries;
  if (!ListDir(Dir, entries)) return;
  for (const TDirEntry& e : entries) {
    // The mask applies to folders as well, so one that does not match is neither renamed nor
    // entered.
    if (!MatchesNoCase(e.Name, UpperMask)) continue;
    const std::string newName = Upper ? AnsiUpperCase(e.Name) : AnsiLowerCase(e.Name);
    if (newName != e.Name) {
      const std::string from = Dir + e.Name, to = Dir + newName;
      // Names differing only in case are distinct here: never replace the other entry.
      if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        // errno is read before the message is built, since building it could change the value.
        const int code = errno == ENOENT ? ioFileNotFound : ioAccessDenied;
        throw EInOutError("Cannot rename \"" + from + "\" to \"" + to + "\"", code);
      }
    }
    // The folder already has its new name, so the walk must go on under that one. Links to folders
    // are renamed but not entered.
    if (e.IsDir) RenameCase(Dir + newName + "/", UpperMask, Upper);
  }
}

}  // namespace

void SetAllFilenameCase(const std::string& FilePattern, bool Upper) {
  std::string dir, mask;
  SplitPattern(FilePattern, dir, mask);
  if (mask.empty()) return;
  RenameCase(dir, AnsiUpperCase(mask), Upper);
}

// ---- copying --------------------------------------------------------------------------------

int FileCopyFeedBk(const std::string& Source, const std::string& Destination, bool CopyAttrib,
                   const TFileCopyFeedBack& FeedBack) {
  // Results are 0 for success, -2 if the destination cannot be opened or is the source itself, -3
  // for a failed write and -4 for a failed read. A source that cannot be opened raises an error
  // instead. If Destination is an existing folder, the file goes into it under its own name.
  int result = 0;
  CopyAborted = false;
  std::string dest = Destination;
  if (DirExists(Destination))
    dest = IncludeTrailingPathDelimiter(Destination) + ExtractFileName(Source);

  // open would accept a folder for reading, so it is refused here.
  if (DirectoryExists(Source)) RaiseOpenError(Source);
  const int in = ::open(Source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) RaiseOpenError(Source);
  struct stat src {};
  ::fstat(in, &src);
  const int64_t size = static_cast<int64_t>(src.st_size);
  if (FeedBack) FeedBack(0, size);

  struct stat dst {};
  int out = -1;
  // Device and inode identify the file itself, so another path, a hard link or a symbolic link to
  // the source is recognised. The test has to come before the open, which truncates.
  if (::stat(dest.c_str(), &dst) == 0 && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino)
    result = -2;  // truncating the destination would wipe the source
  else if ((out = ::open(dest.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)) < 0)
    result = -2;

  int64_t copied = 0;
  std::vector<char> buf(8192);
  while (result == 0) {
    ssize_t got = 0;
    // Reads until the buffer is full, because one read may return less than asked for. Only then
    // does a short block reliably mean the end of the file.
    while (got < 8192) {
      const ssize_t r = ::read(in, buf.data() + got, 8192 - got);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) result = -4;
      if (r <= 0) break;
      got += r;
    }
    if (result != 0) break;
    if (FeedBack) FeedBack(copied, size);
    for (ssize_t put = 0; put < got;) {
      const ssize_t w = ::write(out, buf.data() + put, got - put);
      if (w < 0 && errno == EINTR) continue;
      // A write of 0 bytes counts as a failure as well; otherwise this loop might never end.
      if (w <= 0) {
        result = -3;
        break;
      }
      put += w;
    }
    if (result != 0) break;
    copied += got;
    // A file of exactly 8192 bytes takes a second round that reads nothing and ends here. An abort
    // is seen after the current block, leaves the part copied so far, and still returns 0.
    if (got < 8192 || CopyAborted) break;
  }

  if (result == 0) {
    // Must come after the last write, which would set a new modification time.
    const timespec times[2] = {src.st_atim, src.st_mtim};
    ::futimens(out, times);
    // The owner's write permission is always added: a source with mode 0444 gives a copy with
    // 0644.
    if (CopyAttrib) ::fchmod(out, (src.st_mode & 07777) | S_IWUSR);
  }
  if (FeedBack) FeedBack(copied, size);
  ::close(in);
  // Some write errors show up only on closing, so they still turn a success into -3. An earlier
  // error code is kept.
  if (out >= 0 && ::close(out) != 0 && result == 0) result = -3;
  return result;
}

void AbortAnyFileCopying() { CopyAborted = true; }

namespace {

// Carries the state of one tree copy. Copied and Total keep the last figures reported for the
// current file, so that a closing callback can repeat them.
struct TTreeCopy {
  bool CopyAttrib = false;
  TTreeCopyFeedBack FeedBack;
  std::string FileName;
  int Files = 0;
  int64_t Copied = 0, Total = 0;

  void Copy(const std::string& S, const std::string& D) {
    try {
      // The folder is made before its contents are listed, so empty folders are copied too. If it
      // cannot be made, this branch is passed over without a report.
      ForceDirectories(D);
    } catch (const EInOutError&) {
      return;
    }
    std::vector<TDirEntry> entries;
    if (!ListDir(S, entries)) return;
    for (const TDirEntry& e : entries) {
      if (CopyAborted) return;
      if (e.IsDir) {
        Copy(S + e.Name + "/", D + e.Name + "/");
      } else if (!e.LinksToDir) {
        ++Files;
        FileName = D + e.Name;
        // Cleared so that a file failing before its first callback reports 0 of 0 and not the
        // figures of the file before it.
        Copied = Total = 0;
        auto inner = [this](int64_t b, int64_t t) {
          Copied = b;
          Total = t;
          if (FeedBack) FeedBack(b, t, FileName, Files);
        };
        try {
          FileCopyFeedBk(S + e.Name, FileName, CopyAttrib, inner);
        } catch (const EInOutError&) {
          // a file that vanished or cannot be read is passed over, as failed copies are
        }
        if (FeedBack) FeedBack(Copied, Total, FileName, Files);
      }
    }
  }
};

// True when Dest is Source or lies inside it, after resolving links and "..".
bool InsideTree(const std::string& Source, const std::string& Dest) {
  std::error_code ec;
  // weakly_canonical also accepts a path whose last parts do not exist yet, as is usual for a
  // destination.
  const std::filesystem::path s = std::filesystem::weakly_canonical(Source, ec);
  if (ec) return false;
  const std::filesystem::path d = std::filesystem::weakly_canonical(Dest, ec);
  if (ec) return false;
  const std::string ss = ExcludeTrailingPathDelimiter(s.string());
  const std::string ds = ExcludeTrailingPathDelimiter(d.string());
  // The delimiter is added before comparing, so "/a/bc" does not count as lying inside "/a/b".
  return ds == ss || ds.starts_with(IncludeTrailingPathDelimiter(ss));
}

}  // namespace

void CopyFileTree(const std::string& SourceDir, const std::string& DestDir, bool CopyAttrib,
                  const TTreeCopyFeedBack& FeedBack) {
  TTreeCopy job;
  job.CopyAttrib = CopyAttrib;
  job.FeedBack = FeedBack;
  CopyAborted = false;
  const std::string s = IncludeTrailingPathDelimiter(SourceDir);
  const std::string d = IncludeTrailingPathDelimiter(DestDir);
  // Copy makes the destination before it lists the source, so a destination inside the source
  // would be found and copied into itself again and again. Names that differ only in case count as
  // the same tree, and then nothing is copied.
  if (LowerCase(s) == LowerCase(d) || InsideTree(s, d)) return;
  job.Copy(s, d);
}

// ---- scanning -------------------------------------------------------------------------------

namespace {

void ScanDir(const std::string& Dir, const std::string& UpperMask, bool Recursive,
             const std::function<void(const std::string&)>& Found, int& Count,
             const TScanFilesFeedback& FeedBack) {
  // Called before each folder with the number of files found so far.
  if (FeedBack) FeedBack(Dir, Count);
  std::vector<TDirEntry> entries;
  if (!ListDir(Dir, entries)) return;
  for (const TDirEntry& e : entries)
    if (!e.IsDir && !e.LinksToDir && MatchesNoCase(e.Name, UpperMask)) {
      ++Count;
      if (Found) Found(Dir + e.Name);
    }
  // The files of a folder are all reported before its subfolders. The mask applies only to file
  // names, so every real subfolder is entered.
  if (!Recursive) return;
  for (const TDirEntry& e : entries)
    if (e.IsDir) ScanDir(Dir + e.Name + "/", UpperMask, true, Found, Count, FeedBack);
}

}  // namespace

void ScanFilesToStrList(const std::string& FilePattern, bool Recursive, TStrings* List,
                        const TScanFilesFeedback& FeedBack) {
  if (!List) return;
  std::string dir, mask;
  SplitPattern(FilePattern, dir, mask);
  int count = 0;
  // Names are added to what the list already holds; it is not cleared.
  ScanDir(dir, AnsiUpperCase(mask), Recursive, [List](const std::string& n) { List->Add(n); },
          count, FeedBack);
}

int CountFiles(const std::string& FilePattern, bool Recursive, const TScanFilesFeedback& FeedBack) {
  std::string dir, mask;
  SplitPattern(FilePattern, dir, mask);
  int count = 0;
  // Without a Found function the walk only counts.
  ScanDir(dir, AnsiUpperCase(mask), Recursive, nullptr, count, FeedBack);
  return count;
}

// ---- text files -----------------------------------------------------------------------------

namespace {

// Falls back to a new file when appending fails, as it does when there is none yet. If that fails
// as well, the error reaches the caller.
void OpenForAppend(TTextFile& F, const std::string& FileName) {
  AssignFile(F, FileName);
  try {
    Append(F);
  } catch (const EInOutError&) {
    Rewrite(F);
  }
}

}  // namespace

void AppendToTextFile(const std::string& FileName, const std::string& Line) {
  TTextFile f;
  OpenForAppend(f, FileName);
  WriteLn(f, Line);
  CloseFile(f);
}

void AppendToTextFile(const std::string& FileName, TStrings* Lines) {
  TTextFile f;
  OpenForAppend(f, FileName);
  // Without a list the file is still opened, and so created if it was missing.
  if (Lines)
    for (int i = 0; i < Lines->Count(); ++i) WriteLn(f, Lines->Get(i));
  CloseFile(f);
}

// Lines are taken in bounded pieces, so one endless line is counted by its bytes as they come.
int CountLinesInTextFile(TTextFile& F, int64_t MaxBytes) {
  // F must be open for reading. It is set back to its start both on success and before the error
  // is raised, so the caller can read it from the beginning.
  int n = 0;
  int64_t seen = 0;
  std::string piece;
  while (!Eof(F)) {
    int got;
    do {
      // A negative result means that the line goes on. A line of 100000 characters comes as 65536
      // and 34464 but raises n only once.
      got = ReadBoundedLine(F, piece, 1 << 16);
      // The extra 1 stands for the line end, so that a file of nothing but empty lines also
      // reaches the limit.
      seen += static_cast<int64_t>(piece.size()) + (got > 0 ? 1 : 0);
      if (seen > MaxBytes || n == INT_MAX) {
        Reset(F);
        throw EInOutError("CountLinesInTextFile: more than " + std::to_string(MaxBytes) + " bytes",
                          ioReadBeyondEnd);
      }
    } while (got < 0);
    ++n;
  }
  Reset(F);
  return n;
}

int CountLinesInTextFile(const std::string& FileName, int64_t MaxBytes) {
  TTextFile f;
  AssignFile(f, FileName);
  Reset(f);
  try {
    const int n = CountLinesInTextFile(f, MaxBytes);
    CloseFile(f);
    return n;
  } catch (...) {
    // The file is closed before the error goes on. Reset stands outside the try, since after its
    // failure there is nothing to close.
    CloseFile(f);
    throw;
  }
}

// A word ends at any byte up to 32, and that byte is consumed. An empty result means the end of
// the file.
std::string ReadNextWordInTextFile(TTextFile& F) {
  char c = 0;
  do {
    if (Eof(F)) return {};
    F.ReadChar(c);
  } while (static_cast<unsigned char>(c) <= 32);
  std::string word(1, c);
  while (!Eof(F)) {
    F.ReadChar(c);
    if (static_cast<unsigned char>(c) <= 32) break;
    word += c;
  }
  return word;
}

// Adds a line feed after each carriage return that has none: "a\rb" becomes "a\r\nb", while
// "a\r\nb" and a line feed on its own stay unchanged.
void EnsureCRLFInFile(const std::string& InputFile, const std::string& OutputFile, int64_t MaxBytes) {
  TFilePtr in(OpenInput(InputFile));
  struct stat si {}, so {};
  if (::fstat(::fileno(in.get()), &si) == 0 && ::stat(OutputFile.c_str(), &so) == 0 &&
      si.st_dev == so.st_dev && si.st_ino == so.st_ino)
    throw EInOutError("Access denied", ioAccessDenied);  // rewriting it would lose the input
  const auto copy = [&in, MaxBytes](TStream& Out) {
    std::string chunk;
    // Kept across buffers, because a pair may be split between two reads.
    bool afterCR = false;
    char buf[8192];
    size_t got;
    int64_t total = 0;
    while ((got = std::fread(buf, 1, sizeof buf, in.get())) > 0) {
      total += static_cast<int64_t>(got);
      // Raised inside the save, so the partial output is removed with the temporary.
      if (total > MaxBytes)
        throw EInOutError("EnsureCRLFInFile: input longer than " + std::to_string(MaxBytes) + " bytes",
                          ioReadBeyondEnd);
      chunk.clear();
      for (size_t i = 0; i < got; ++i) {
        if (afterCR && buf[i] != '\n') chunk += '\n';
        chunk += buf[i];
        afterCR = buf[i] == '\r';
      }
      Out.WriteBuffer(chunk.data(), static_cast<int64_t>(chunk.size()));
    }
    // fread returns 0 for an error as well as for the end. Raising here, inside the save, keeps a
    // half-read input from replacing the old output.
    if (std::ferror(in.get())) throw EInOutError("Read error", ioReadBeyondEnd);
    // A carriage return as the very last byte has no following byte to trigger the insertion
    // above.
    if (afterCR) Out.WriteBuffer("\n", 1);
  };
  // The output is written whole or the old one kept; its failures raise as the text-file
  // functions' do.
  try {
    SaveFileSafely(OutputFile, copy);
  } catch (const EFCreateError& e) {
    throw EInOutError(e.Message(), ioAccessDenied);
  } catch (const EWriteError& e) {
    throw EInOutError(e.Message(), ioDiskWrite);
  }
}

// Far beyond any line of a real text file; a longer one ends the search.
constexpr size_t kMaxMatchLine = size_t{1} << 24;

// Returns the position of t counted from 1 over the text without line ends: with lines "abc" and
// "xyz", "yz" is at 3 + 2 = 5. The result is 0 if t is absent or starts after MaxChars. A match
// cannot run across a line end.
int DetectStringInFile(const std::string& FileName, const std::string& t, bool IgnoreCase,
                       int MaxChars) {
  TTextFile f;
  AssignFile(f, FileName);
  Reset(f);
  const std::string want = IgnoreCase ? AnsiLowerCase(t) : t;
  int64_t before = 0;
  int result = 0;
  std::string line;
  while (before < MaxChars) {
    // Of a longer line only the part where t could start within MaxChars matters.
    const size_t room =
        std::min(static_cast<size_t>(MaxChars - before) + t.size(), kMaxMatchLine);
    const int got = ReadBoundedLine(f, line, room);
    if (got == 0) break;
    const int p = Pos(want, IgnoreCase ? AnsiLowerCase(line) : line);
    if (p > 0) {
      if (before + p <= MaxChars) result = static_cast<int>(before + p);
      break;
    }
    // The line was longer than the room, so whatever follows starts beyond MaxChars or beyond the
    // line limit.
    if (got < 0) break;
    before += static_cast<int64_t>(line.size());
  }
  CloseFile(f);
  return result;
}

// Returns the position of t within the first line that contains it, not a line number. Line gets
// that line in its original case, or is empty without a match.
int FindFirstMatchInTextFile(const std::string& FileName, const std::string& t, bool IgnoreCase,
                             std::string& Line) {
  TTextFile f;
  AssignFile(f, FileName);
  Reset(f);
  const std::string want = IgnoreCase ? AnsiLowerCase(t) : t;
  Line.clear();
  int result = 0;
  std::string line;
  // Only a complete line gives 1, so the end of the file and an overlong line both stop the
  // search.
  while (ReadBoundedLine(f, line, kMaxMatchLine) == 1) {
    const int p = Pos(want, IgnoreCase ? AnsiLowerCase(line) : line);
    if (p > 0) {
      Line = line;
      result = p;
      break;
    }
  }
  CloseFile(f);
  return result;
}

// ---- system queries -------------------------------------------------------------------------

int GetDiskDriveType(uint8_t Drive) {
  // Numbers above 25 are no drive letters and give 0; letters other than C give 1. For C the file
  // system type of "/" decides: 6 for one in memory, 4 for a network, 5 for an optical disc and 3
  // for everything else.
  if (Drive > 25) return 0;
  if (Drive != 2) return 1;
  struct statfs fs {};
  if (::statfs("/", &fs) != 0) return 0;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x01021994UL:  // tmpfs
    case 0x858458F6UL:  // ramfs
      return 6;
    case 0x6969UL:      // nfs
    case 0xFF534D42UL:  // cifs
    case 0xFE534D42UL:  // smb2
    case 0x517BUL:      // smb
      return 4;
    case 0x9660UL:      // iso9660
    case 0x15013346UL:  // udf
      return 5;
    default:
      return 3;
  }
}

int64_t DiskFreeExtended(uint8_t Drive) {
  struct statvfs fs {};
  if (Drive != 2 || ::statvfs("/", &fs) != 0) return -1;
  // f_bavail leaves out the blocks reserved for the superuser, and statvfs counts in units of
  // f_frsize: 1000 blocks of 4096 bytes are 4096000 bytes free.
  return static_cast<int64_t>(fs.f_bavail) * static_cast<int64_t>(fs.f_frsize);
}

void BuildDriveList(TStrings* List) {
  if (!List) return;
  List->Clear();
  // "C:" is the only drive reported, to agree with the functions that accept only drive 2.
  if (DirectoryExists("/")) List->Add("C:");
}

std::string GetSystemDir() { return "/usr/lib"; }
std::string GetWindowsDir() { return "/usr"; }

std::string GetEnviroVar(const std::string& Name) {
  if (Name.empty() || Name.find('=') != std::string::npos) return {};
  // The exact spelling wins; only then does the loop below take the first variable whose name
  // differs in case alone.
  if (const char* v = std::getenv(Name.c_str())) return v;
  for (char** e = environ; e && *e; ++e) {
    const std::string entry = *e;
    const size_t eq = entry.find('=');
    if (eq != std::string::npos && SameText(entry.substr(0, eq), Name)) return entry.substr(eq + 1);
  }
  return {};
}

namespace {

// Empty parts are dropped, so "a;;b;" gives "a" and "b". Callers rely on this when they look at
// the first character of a part without a test.
std::vector<std::string> SplitList(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= s.size()) {
    size_t j = s.find(sep, i);
    if (j == std::string::npos) j = s.size();
    if (j > i) parts.push_back(s.substr(i, j - i));
    i = j + 1;
  }
  return parts;
}

// A relative path in the variable is ignored. The result is empty when HOME is missing too, which
// callers have to check.
std::string XdgHome(const char* Var, const char* Fallback) {
  std::string v = GetEnvironmentVariable(Var);
  if (!v.empty() && v[0] == '/') return v;
  const std::string home = GetEnvironmentVariable("HOME");
  return home.empty() ? std::string() : IncludeTrailingPathDelimiter(home) + Fallback;
}

std::vector<std::string> XdgDirs(const char* Var, const char* Default) {
  std::string v = GetEnvironmentVariable(Var);
  std::vector<std::string> dirs;
  // The default replaces an unset or empty variable, and relative entries are dropped.
  for (const std::string& d : SplitList(v.empty() ? std::string(Default) : v, ':'))
    if (d[0] == '/') dirs.push_back(d);
  return dirs;
}

// The order is the precedence: the user's own folder first, then the system folders as listed.
std::vector<std::string> DataDirs() {
  std::vector<std::string> dirs;
  const std::string home = XdgHome("XDG_DATA_HOME", ".local/share");
  if (!home.empty()) dirs.push_back(home);
  for (const std::string& d : XdgDirs("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
    dirs.push_back(d);
  return dirs;
}

// The MIME type of "*.<ext>" from the first MIME database that knows it, highest weight first.
std::string MimeTypeOf(const std::string& Ext) {
  const std::string glob = "*." + Ext;
  for (const std::string& dir : DataDirs()) {
    std::ifstream in(IncludeTrailingPathDelimiter(dir) + "mime/globs2");
    std::string line, best;
    int bestWeight = -1;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      const std::vector<std::string> f = SplitList(line, ':');
      if (f.size() < 3) continue;
      // A pattern marked "cs" must match in exact case; the others ignore it.
      const bool caseSensitive = f.size() > 3 && f[3].find("cs") != std::string::npos;
      if (!(caseSensitive ? f[2] == glob : SameText(f[2], glob))) continue;
      const int weight = StrToIntDef(f[0], 50);
      // With a strict comparison the first of several equally weighted types stays. Starting at -1
      // lets even a weight of 0 be taken.
      if (weight > bestWeight) {
        bestWeight = weight;
        best = f[1];
      }
    }
    // The first folder with a match decides, even if a later one has a heavier entry.
    if (!best.empty()) return best;
  }
  return {};
}

// The value of Key in [Section] of a desktop-style key file; false when absent.
bool KeyFileValue(const std::string& FileName, const std::string& Section, const std::string& Key,
                  std::string& Value) {
  // A missing file fails on the first read and so gives false, like a missing key.
  std::ifstream in(FileName);
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    // Files with CR LF line ends would otherwise fail the exact comparison of the section line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      inSection = line == "[" + Section + "]";
      continue;
    }
    const size_t eq = line.find('=');
    if (!inSection || eq == std::string::npos) continue;
    // The first matching line wins. The whole text before '=' must be equal, so a translated key
    // such as "Name[de]" does not match "Name".
    if (Trim(line.substr(0, eq)) == Key) {
      Value = Trim(line.substr(eq + 1));
      return true;
    }
  }
  return false;
}

// The Exec line of an application id, looked up in the applications folders only.
std::string ExecOf(const std::string& DesktopId) {
  if (DesktopId.empty() || DesktopId[0] == '.' || DesktopId.find('/') != std::string::npos)
    return {};
  for (const std::string& dir : DataDirs()) {
    std::string exec;
    // An entry without a usable Exec line does not end the search; the next folder may have one.
    // The line is returned as it stands, with any placeholders for file names.
    if (KeyFileValue(IncludeTrailingPathDelimiter(dir) + "applications/" + DesktopId,
                     "Desktop Entry", "Exec", exec) && !exec.empty())
      return exec;
  }
  return {};
}

}  // namespace

// Finds the MIME type of the extension first, then the default application for that type, and then
// its Exec line. The extension comes without a dot, because MimeTypeOf puts "*." before it.
std::string GetProgAssoc(const std::string& e) {
  if (e.empty()) return {};
  const std::string mime = MimeTypeOf(e);
  if (mime.empty()) return {};
  // The lists are gathered in order of precedence: user settings, system settings, then the data
  // folders.
  std::vector<std::string> lists;
  const std::string configHome = XdgHome("XDG_CONFIG_HOME", ".config");
  if (!configHome.empty()) lists.push_back(IncludeTrailingPathDelimiter(configHome) + "mimeapps.list");
  for (const std::string& d : XdgDirs("XDG_CONFIG_DIRS", "/etc/xdg"))
    lists.push_back(IncludeTrailingPathDelimiter(d) + "mimeapps.list");
  for (const std::string& d : DataDirs()) {
    lists.push_back(IncludeTrailingPathDelimiter(d) + "applications/mimeapps.list");
    lists.push_back(IncludeTrailingPathDelimiter(d) + "applications/defaults.list");
  }
  for (const std::string& list : lists) {
    std::string apps;
    if (!KeyFileValue(list, "Default Applications", mime, apps)) continue;
    // An application that is listed but not installed is skipped. If none of a list's entries can
    // be resolved, the next list gets its turn.
    for (const std::string& id : SplitList(apps, ';')) {
      std::string exec = ExecOf(id);
      if (!exec.empty()) return exec;
    }
  }
  return {};
}

// ---- passwords ------------------------------------------------------------------------------

namespace {

// Uniform in 0..Range-1 from the kernel's secure source, by rejection so no value is favoured.
uint32_t SecureBelow(uint32_t Range) {
  // The largest multiple of Range that fits. For 100 it is 4294967200, and the 95 values from
  // there up are drawn again, because they would favour the low remainders. Range must not be 0.
  const uint32_t limit = UINT32_MAX - UINT32_MAX % Range;
  for (;;) {
    uint32_t v = 0;
    const ssize_t got = ::getrandom(&v, sizeof v, 0);
    // A signal may interrupt the call, which is then repeated. Any other shortfall raises an
    // error, so no password is made from a weaker source.
    if (got < 0 && errno == EINTR) continue;
    if (got != sizeof v) throw EQuorFileSysError("InventPassword: no secure random source");
    if (v < limit) return v % Range;
  }
}

}  // namespace

std::string InventPassword(int n) {
  static const char vowels[] = "aeiouy";
  static const char consonants[] = "bcdfghjklmnpqrstvwxz";
  // The length is kept within 4 to 14. For n = 9 there is one leading vowel, then three pairs of
  // consonant and vowel, then two digits: 1 + 6 + 2 = 9.
  n = std::clamp(n, 4, 14);
  std::string s;
  // The numbers passed to SecureBelow must equal the lengths of the letter strings, 6 and 20; a
  // larger one would reach the closing zero byte.
  if (n % 2 == 1) s += vowels[SecureBelow(6)];
  for (int i = 0; i < n / 2 - 1; ++i) {
    s += consonants[SecureBelow(20)];
    s += vowels[SecureBelow(6)];
  }
  const uint32_t r = SecureBelow(100);
  // Both digits are always written, so 7 gives "07" and the length stays fixed.
  const std::string digits = {static_cast<char>('0' + r / 10), static_cast<char>('0' + r % 10)};
  // Longer passwords get the digits after the sixth character, shorter ones at the end.
  if (s.size() > 6)
    s.insert(6, digits);
  else
    s += digits;
  return s;
}

// Changes the characters of a plain password one at a time, so its length stays the same.
std::string InventPassword(int n, bool MixedCase, bool Special) {
  static const char specials[] = "_!$%#=0123456789";
  std::string s = InventPassword(n);
  for (char& c : s) {
    // Each letter has an even chance of becoming a capital, and 32 is the distance between the
    // cases in ASCII.
    if (MixedCase && c >= 'a' && c <= 'z' && SecureBelow(2) == 1) c = static_cast<char>(c - 32);
    // About one character in five is replaced, whatever it was before. The 16 must equal the
    // length of specials, which holds digits as well as signs.
    if (Special && SecureBelow(5) == 0) c = specials[SecureBelow(16)];
  }
  return s;
}

}  // namespace quor
