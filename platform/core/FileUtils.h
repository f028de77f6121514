// File-system routines: tests and changes of files and folders, file times and attributes,
// searching a folder with wildcard patterns, and the parts of a file name. Paths are used as
// given ('/' separates folders) and never pass through a shell. Stands on POSIX and DateTime.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/DateTime.h"

namespace quor {

inline constexpr char PathDelim = '/';
inline constexpr char PathSep = ':';

// Attributes. Files whose names start with '.' count as hidden; a file we may not write is
// read-only; every other plain file has faArchive.
inline constexpr int faReadOnly = 0x01;
inline constexpr int faHidden = 0x02;
inline constexpr int faSysFile = 0x04;
inline constexpr int faVolumeID = 0x08;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;
inline constexpr int faSymLink = 0x40;
inline constexpr int faAnyFile = 0x3F;

bool FileExists(const std::string& FileName);  // a file that is not a folder
bool DirectoryExists(const std::string& Directory);
// Makes the folder and any missing parents; EInOutError "Unable to create directory" for "".
bool ForceDirectories(const std::string& Dir);
bool CreateDir(const std::string& Dir);
bool RemoveDir(const std::string& Dir);  // only an empty folder
bool DeleteFile(const std::string& FileName);
bool RenameFile(const std::string& OldName, const std::string& NewName);

// Modification time in local time, or -1 when the file is missing.
TDateTime FileAge(const std::string& FileName);
bool FileAge(const std::string& FileName, TDateTime& FileDateTime);
// 0 on success, else the system's error number.
int FileSetDate(const std::string& FileName, TDateTime Age);
// The fa... attributes, or -1 when the file is missing.
int FileGetAttr(const std::string& FileName);
// Sets or clears write permission from faReadOnly; 0 on success, else the error number.
int FileSetAttr(const std::string& FileName, int Attr);
// Size in bytes, or -1.
int64_t FileSizeByName(const std::string& FileName);

namespace detail {
struct TFindState;
}

struct TSearchRec {
  int64_t Time = 0;  // Unix file date; see FileDateToDateTime
  int64_t Size = 0;
  int Attr = 0;
  std::string Name;
  int ExcludeAttr = 0;
  std::shared_ptr<detail::TFindState> FindHandle;

  TDateTime TimeStamp() const { return FileDateToDateTime(Time); }
};

// Lists the entries of the folder of Path whose names match its last part ('*' any run, '?' one
// character; "*.*" is every name). Plain files always match; folders, hidden files and system
// files only when Attr asks for them. 0 when an entry was found; otherwise 2 (no match),
// 3 (no such folder) or 18 (FindNext: no more entries).
int FindFirst(const std::string& Path, int Attr, TSearchRec& F);
int FindNext(TSearchRec& F);
void FindClose(TSearchRec& F);
// True when Name matches the '*'/'?' Pattern.
bool MatchesMask(const std::string& Name, const std::string& Pattern);

// Parts of a name, '/' being the delimiter: ExtractFilePath keeps the trailing '/',
// ExtractFileDir drops it (unless it is the root), ExtractFileExt keeps the dot.
std::string ExtractFilePath(const std::string& FileName);
std::string ExtractFileDir(const std::string& FileName);
std::string ExtractFileName(const std::string& FileName);
std::string ExtractFileExt(const std::string& FileName);
std::string ChangeFileExt(const std::string& FileName, const std::string& Extension);
// Absolute, with "." and ".." resolved by name (links are not followed).
std::string ExpandFileName(const std::string& FileName);
std::string IncludeTrailingPathDelimiter(const std::string& S);
// Removes one trailing '/', except from the root "/".
std::string ExcludeTrailingPathDelimiter(const std::string& S);

std::string GetCurrentDir();
bool SetCurrentDir(const std::string& Dir);

}  // namespace quor
