// File-system routines on POSIX calls. Folder searches keep an open directory stream in the
// search record; attributes are derived from the file mode, the name and our write permission.
#include "platform/core/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/core/Exceptions.h"

namespace quor {

namespace detail {

// Wraps POSIX calls that test, make, rename, delete and search files, and edits path names as
// plain text. StatOf and AttrOf serve the single-file queries, and AttrOf the folder search too.
// FindFirst puts a TFindState into the caller's search record and fetches the first entry through
// NextMatch; FindNext reads on from the same directory stream until FindClose drops the handle.
struct TFindState {
  DIR* dir = nullptr;
  std::string folder;  // with a trailing '/', or empty for the current folder
  std::string pattern;
  // An entry that carries one of these attribute bits is left out.
  int exclude = 0;
  // Runs when the last holder of the shared state lets go. dir is null if opendir failed, and
  // closedir must not be given that.
  ~TFindState() {
    if (dir) closedir(dir);
  }
};

}  // namespace detail

namespace {

// stat follows symbolic links, so a link without a target counts as not found.
bool StatOf(const std::string& Name, struct stat& St) {
  return !Name.empty() && ::stat(Name.c_str(), &St) == 0;
}

int AttrOf(const std::string& Path, const std::string& Name, const struct stat& St) {
  int attr = 0;
  if (S_ISDIR(St.st_mode)) attr |= faDirectory;
  else if (S_ISREG(St.st_mode)) attr |= faArchive;
  else attr |= faSysFile;
  if (!Name.empty() && Name[0] == '.' && Name != "." && Name != "..") attr |= faHidden;
  // For a link without a target access fails with ENOENT, which says nothing about write
  // permission, so it is not marked read-only.
  if (::access(Path.c_str(), W_OK) != 0 && errno != ENOENT) attr |= faReadOnly;
  return attr;
}

// Reads entries until one matches the pattern and passes the attribute filter.
bool NextMatch(TSearchRec& F) {
  detail::TFindState& s = *F.FindHandle;
  while (dirent* e = readdir(s.dir)) {
    const std::string name = e->d_name;
    if (!MatchesMask(name, s.pattern)) continue;
    const std::string path = (s.folder.empty() ? std::string("./") : s.folder) + name;
    struct stat st {};
    // lstat describes a link whose target is gone, so it is still listed, as faSysFile. An entry
    // removed since readdir fails both calls and is passed over.
    if (::stat(path.c_str(), &st) != 0 && ::lstat(path.c_str(), &st) != 0) continue;
    const int attr = AttrOf(path, name, st);
    if ((attr & s.exclude) != 0) continue;
    F.Name = name;
    F.Attr = attr;
    F.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
    F.Time = static_cast<int64_t>(st.st_mtime);
    return true;
  }
  return false;
}

}  // namespace

bool FileExists(const std::string& FileName) {
  struct stat st {};
  return StatOf(FileName, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& Directory) {
  struct stat st {};
  return StatOf(Directory, st) && S_ISDIR(st.st_mode);
}

bool CreateDir(const std::string& Dir) { return !Dir.empty() && ::mkdir(Dir.c_str(), 0777) == 0; }

bool ForceDirectories(const std::string& Dir) {
  if (Dir.empty()) throw EInOutError("Unable to create directory", 0);
  const std::string dir = ExcludeTrailingPathDelimiter(Dir);
  if (DirectoryExists(dir)) return true;
  const std::string parent = ExtractFileDir(dir);
  // Parents are made from the outside in: "a/b/c" goes down to "a", which has no parent, then
  // makes a, a/b and a/b/c.
  if (!parent.empty() && parent != dir && !ForceDirectories(parent)) return false;
  // CreateDir also fails when another process has just made the folder; the second test counts
  // that as success.
  return CreateDir(dir) || DirectoryExists(dir);
}

bool RemoveDir(const std::string& Dir) { return !Dir.empty() && ::rmdir(Dir.c_str()) == 0; }

bool DeleteFile(const std::string& FileName) {
  return !DirectoryExists(FileName) && !FileName.empty() && ::unlink(FileName.c_str()) == 0;
}

bool RenameFile(const std::string& OldName, const std::string& NewName) {
  // POSIX rename replaces an existing file called NewName.
  return !OldName.empty() && !NewName.empty() && ::rename(OldName.c_str(), NewName.c_str()) == 0;
}

bool FileAge(const std::string& FileName, TDateTime& FileDateTime) {
  struct stat st {};
  if (!StatOf(FileName, st)) return false;
  FileDateTime = FileDateToDateTime(static_cast<int64_t>(st.st_mtime));
  return true;
}

TDateTime FileAge(const std::string& FileName) {
  TDateTime t;
  return FileAge(FileName, t) ? t : -1;
}

int FileSetDate(const std::string& FileName, TDateTime Age) {
  timespec times[2]{};
  // Access and modification time both get Age, read as local time in whole seconds.
  times[0].tv_sec = static_cast<time_t>(DateTimeToFileDate(Age));
  times[1] = times[0];
  return ::utimensat(AT_FDCWD, FileName.c_str(), times, 0) == 0 ? 0 : errno;
}

int FileGetAttr(const std::string& FileName) {
  struct stat st {};
  if (!StatOf(FileName, st)) return -1;
  // With its trailing delimiter, ".cfg/" would have an empty last part and lose the hidden mark.
  return AttrOf(FileName, ExtractFileName(ExcludeTrailingPathDelimiter(FileName)), st);
}

int FileSetAttr(const std::string& FileName, int Attr) {
  struct stat st {};
  if (!StatOf(FileName, st)) return errno;
  mode_t mode = st.st_mode & 07777;
  // Only faReadOnly has an effect here. Setting it removes write permission for everyone, clearing
  // it restores the owner's alone: 0666 becomes 0444, then 0644.
  if (Attr & faReadOnly) mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  else mode |= S_IWUSR;
  return ::chmod(FileName.c_str(), mode) == 0 ? 0 : errno;
}

int64_t FileSizeByName(const std::string& FileName) {
  struct stat st {};
  return StatOf(FileName, st) ? static_cast<int64_t>(st.st_size) : -1;
}

// ---- searching ------------------------------------------------------------------------------

bool MatchesMask(const std::string& Name, const std::string& Pattern) {
  // Greedy matching with one backtrack point: the latest '*'.
  size_t n = 0, p = 0, star = std::string::npos, resume = 0;
  // Continuation bytes have the form 10xxxxxx and are passed along with their lead byte, so '?'
  // takes a whole character.
  auto skip_char = [&](size_t i) {  // one UTF-8 character
    ++i;
    while (i < Name.size() && (static_cast<unsigned char>(Name[i]) & 0xC0) == 0x80) ++i;
    return i;
  };
  while (n < Name.size()) {
    if (p < Pattern.size() && Pattern[p] == '*') {
      // The star first stands for nothing; resume marks where the pattern after it is being tried.
      star = p++;
      resume = n;
    } else if (p < Pattern.size() && Pattern[p] == '?') {
      ++p;
      n = skip_char(n);
    } else if (p < Pattern.size() && Pattern[p] == Name[n]) {
      ++p;
      ++n;
    } else if (star != std::string::npos) {
      // On a mismatch the star takes in one more character and the rest of the pattern starts
      // again. With "*.txt" and "a.b.txt" the tries at 0, 1 and 2 fail, and the one at 3 fits.
      p = star + 1;
      n = resume = skip_char(resume);
    } else {
      return false;
    }
  }
  while (p < Pattern.size() && Pattern[p] == '*') ++p;
  return p == Pattern.size();
}

int FindFirst(const std::string& Path, int Attr, TSearchRec& F) {
  FindClose(F);
  auto state = std::make_shared<detail::TFindState>();
  state->folder = ExtractFilePath(Path);
  state->pattern = ExtractFileName(Path);
  // Taken literally, "*.*" would miss names without a dot.
  if (state->pattern == "*.*") state->pattern.assign(1, '*');  // gcc 12 warns falsely on = "*"
  // Attr = 0 finds visible regular files; faDirectory adds folders to them, "." and ".." included
  // if the mask fits. faReadOnly and faArchive do not filter.
  state->exclude = ~Attr & (faHidden | faSysFile | faDirectory);
  state->dir = opendir(state->folder.empty() ? "." : state->folder.c_str());
  if (!state->dir) return errno == EACCES ? 5 : 3;
  F.ExcludeAttr = state->exclude;
  // NextMatch reaches the state through F, so the handle must be set before the call.
  F.FindHandle = state;
  if (NextMatch(F)) return 0;
  FindClose(F);
  return 2;
}

int FindNext(TSearchRec& F) {
  // 18 means no further match, and also no open search, as after a FindFirst that found nothing.
  if (!F.FindHandle) return 18;
  return NextMatch(F) ? 0 : 18;
}

void FindClose(TSearchRec& F) { F.FindHandle.reset(); }

// ---- names ----------------------------------------------------------------------------------

std::string ExtractFilePath(const std::string& FileName) {
  const size_t i = FileName.rfind(PathDelim);
  return i == std::string::npos ? std::string() : FileName.substr(0, i + 1);
}

std::string ExtractFileDir(const std::string& FileName) {
  const size_t i = FileName.rfind(PathDelim);
  if (i == std::string::npos) return std::string();
  // The root keeps its slash: "/x" gives "/", not the empty text that a bare name gives.
  if (i == 0) return "/";
  return FileName.substr(0, i);
}

std::string ExtractFileName(const std::string& FileName) {
  const size_t i = FileName.rfind(PathDelim);
  return i == std::string::npos ? FileName : FileName.substr(i + 1);
}

std::string ExtractFileExt(const std::string& FileName) {
  // Looking for the slash too keeps dots in folder names out: "a.d/file" has no extension. The
  // result includes the dot.
  const size_t i = FileName.find_last_of("./");
  return i != std::string::npos && FileName[i] == '.' ? FileName.substr(i) : std::string();
}

std::string ChangeFileExt(const std::string& FileName, const std::string& Extension) {
  const size_t i = FileName.find_last_of("./");
  if (i != std::string::npos && FileName[i] == '.') return FileName.substr(0, i) + Extension;
  return FileName + Extension;
}

std::string ExpandFileName(const std::string& FileName) {
  if (FileName.empty()) return std::string();
  const std::string full = FileName[0] == PathDelim ? FileName : IncludeTrailingPathDelimiter(GetCurrentDir()) + FileName;
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= full.size()) {
    size_t j = full.find(PathDelim, i);
    if (j == std::string::npos) j = full.size();
    const std::string part = full.substr(i, j - i);
    if (part == "..") {
      // At the root ".." has nothing to remove and is dropped. Links are not resolved:
      // "/a/b/../c/" becomes "/a/c/".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string r;
  for (const std::string& p : parts) r += PathDelim + p;
  if (r.empty()) return "/";
  if (full.back() == PathDelim) r += PathDelim;
  return r;
}

std::string IncludeTrailingPathDelimiter(const std::string& S) {
  return !S.empty() && S.back() == PathDelim ? S : S + PathDelim;
}

std::string ExcludeTrailingPathDelimiter(const std::string& S) {
  // The size test keeps "/" whole. One delimiter is removed, so "a//" gives "a/".
  if (S.size() > 1 && S.back() == PathDelim) return S.substr(0, S.size() - 1);
  return S;
}

std::string GetCurrentDir() {
  std::vector<char> buf(4096);
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    // ERANGE means that the buffer is too small, so it is doubled. Any other error gives an empty
    // string.
    if (errno != ERANGE) return std::string();
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

bool SetCurrentDir(const std::string& Dir) { return !Dir.empty() && ::chdir(Dir.c_str()) == 0; }

}  // namespace quor
