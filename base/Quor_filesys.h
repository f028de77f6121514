// File and folder routines of the base library: file-name surgery, copying files and folder
// trees with progress feedback, deleting and moving to the trash, text-file encodings and small
// text-file tools, file scans, drive and system queries, pronounceable passwords and the header
// reader of ASC data files. Stands on the base unit, the string tools, the stream readers and
// the platform's files, streams and string lists.
//
// Linux stand-ins for the Windows services these routines were made for:
// - Routines that touch the file system take Linux paths ("/" separates folders, names are
//   case-sensitive). The pure path-text routines (StripExtension ... IsDOS83Path) keep their
//   Windows results and accept "\" as well as "/" where they look for a separator.
// - Drives: drive 2 ("C:") is the root "/"; no other drive letter exists.
// - System folder: "/usr/lib"; Windows folder: "/usr"; GetTempDir is the platform's (TMPDIR or
//   "/tmp", with its trailing "/").
// - File associations come from the desktop's MIME defaults: the type of an extension from the
//   shared MIME database (mime/globs2), its default application from mimeapps.list, and the
//   command line from that application's .desktop file (its Exec line, field codes kept).
// - The recycle bin is the desktop's trash folder ($XDG_DATA_HOME/Trash, by default
//   ~/.local/share/Trash, with files/ and info/*.trashinfo); a file on another file system
//   than the trash is left where it is and not counted.
// - Short (8.3) names do not exist: every name is its own long name.
// - Attributes are permissions: "read-only" means no write permission for the owner.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "base/Quor_quorbase.h"
#include "platform/core/Streams.h"
#include "platform/core/StringList.h"
#include "platform/core/System.h"
#include "platform/core/TextFile.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Messages.h"

namespace quor {

class EQuorFileSysError : public EQuorError {
 public:
  using EQuorError::EQuorError;
};

enum TTextfileType : uint8_t {
  tftUnicode_le,
  tftUnicode_be,
  tftUnicode4_le,
  tftUnicode4_be,
  tftRTF,
  tftUTF8,
  tftUnknown
};

// Progress callbacks; an empty function means none. Byte counts are 64-bit so that files over
// 2 GiB report correctly.
using TFileCopyFeedBack = std::function<void(int64_t BytesCopied, int64_t TotalBytes)>;
using TTreeCopyFeedBack = std::function<void(int64_t BytesCopied, int64_t TotalBytes,
                                             const std::string& DestFileName, int FilesStarted)>;
using TScanFilesFeedback = std::function<void(const std::string& Directory, int FilesFound)>;
using TNumericFeedback = std::function<void(TObject* Sender, double num)>;
using TStringFeedback = std::function<void(TObject* Sender, const std::string& msg)>;

// ---- file names and paths (pure text) -------------------------------------------------------

// The name without the part from the last "." of its file-name part on.
std::string StripExtension(const std::string& FileName);
// The name behind the last "\", "/" or ":".
std::string StripPath(const std::string& FileName);
// The path cut behind the separator before its last component (a trailing separator ignored);
// empty when there is none.
std::string ParentDir(const std::string& Path);
// t before the first "." of the file-name part, or appended when it has none.
std::string InsertBeforeFileExt(const std::string& t, const std::string& FileName);
// e appended (with a "." unless e starts with one) when the name has no extension.
std::string EnsureDefaultFileExt(const std::string& FileName, const std::string& e);
// Folder names replaced by ".." from the first separator on while the text is at least n
// characters long; the file name always stays, so the result may stay longer than n.
std::string AbridgeFilePath(const std::string& Path, int n);
// "C:\" and the like (at most 3 characters, ":\" at position 2), and the Linux root "/".
bool IsRootDir(const std::string& Path);
// A = 0 ... Z = 25 when the second character is ":" (0 for a non-letter); -1 otherwise.
int ExtractDrive(const std::string& Path);
// Only 8.3 characters, and no piece cut at "\" (or at the first ".") has 10 characters or more.
bool IsDOS83Path(const std::string& Path);
// The full path with each existing component spelled as its directory entry is (found without
// regard to case); components that do not exist stay as given.
std::string DOSToWinPath(const std::string& Path);

// ---- files and folders ----------------------------------------------------------------------

bool DirExists(const std::string& Path);
// Also true when the folder cannot be listed.
bool DirEmpty(const std::string& Directory);
// True when no new file can be made in the folder. The probe has a unique name, so no file of
// the user's is ever touched; an empty name means the current folder.
bool DirIsReadOnly(const std::string& Directory);
bool DiskIsReadOnly(uint8_t Drive);
// Size of the first plain file the name (a "*"/"?" pattern) matches; -1 when none.
int64_t GetFileSize(const std::string& FileName);
// The first file of that name (letter case ignored) in its folder or, depth first, in its
// subfolders (symbolic links to folders not followed); empty when none.
std::string FileDetect(const std::string& Path);
// From the first four bytes; EInOutError when the file cannot be opened.
TTextfileType CheckTextFileType(const std::string& FileName);
// Matching plain files; names starting with "." and folders are skipped. Never raise.
int DeleteFiles(const std::string& FilePattern);
int MoveToRecycleBin(const std::string& FilePattern);
// Deletes the folder and everything below it. A symbolic link is removed itself, never followed.
// FailedName is the first entry that could not be deleted, empty when all went well.
void DelDirTree(const std::string& Directory, std::string& FailedName);
// Renames matching files and folders (letter case ignored) to their upper- or lower-case names,
// descending into subfolders. EInOutError when a rename fails or another entry already bears
// the new name.
void SetAllFilenameCase(const std::string& FilePattern, bool Upper);

// 0 copied (or aborted), -2 destination cannot be created (also when it is the source
// itself), -3 a write failed, -4 a read failed. A source that cannot be opened raises EInOutError
// when its size is taken, so -1 (source cannot be opened) does not occur on Linux. Into an
// existing folder the copy takes the source's name. FeedBack gets (0, size) first, then
// (bytes copied before the block, size) as each block of 8192 bytes is read, and
// (bytes copied, size) at the end.
int FileCopyFeedBk(const std::string& Source, const std::string& Destination, bool CopyAttrib,
                   const TFileCopyFeedBack& FeedBack);
// Copies the whole tree. Nothing happens when both paths are the same (letter case ignored) or
// the destination lies inside the source; symbolic links to folders are not followed.
void CopyFileTree(const std::string& SourceDir, const std::string& DestDir, bool CopyAttrib,
                  const TTreeCopyFeedBack& FeedBack);
void AbortAnyFileCopying();

// Full names of the matching files (letter case ignored), appended to List.
void ScanFilesToStrList(const std::string& FilePattern, bool Recursive, TStrings* List,
                        const TScanFilesFeedback& FeedBack);
int CountFiles(const std::string& FilePattern, bool Recursive, const TScanFilesFeedback& FeedBack);

// ---- text files -----------------------------------------------------------------------------

// Appends the line(s), each ended by CR LF; a missing file is created.
void AppendToTextFile(const std::string& FileName, const std::string& Line);
void AppendToTextFile(const std::string& FileName, TStrings* Lines);
// Far more than a text file to count or convert holds; endless input (a device) stops there.
inline constexpr int64_t MaxTextFileBytes = int64_t{1} << 30;
// Lines of the file; an open file is reset to its start afterwards. EInOutError once more than
// MaxBytes were read (the file is reset as well).
int CountLinesInTextFile(TTextFile& F, int64_t MaxBytes = MaxTextFileBytes);
int CountLinesInTextFile(const std::string& FileName, int64_t MaxBytes = MaxTextFileBytes);
// The next run of characters above code 32; empty at the end of the file.
std::string ReadNextWordInTextFile(TTextFile& F);
// Copies the input, putting a line feed behind every carriage return that lacks one. The output
// may not be the input itself (EInOutError). The output is written whole or the old one kept.
// An input longer than MaxBytes raises EInOutError as its bytes arrive, and nothing is written.
void EnsureCRLFInFile(const std::string& InputFile, const std::string& OutputFile,
                      int64_t MaxBytes = MaxTextFileBytes);
// 1-based position of t counted over the lines without their ends when it starts within the
// first MaxChars characters; 0 otherwise. Of each line at most 16 MiB is read; the search ends
// at a longer one.
int DetectStringInFile(const std::string& FileName, const std::string& t, bool IgnoreCase,
                       int MaxChars);
// Position of t in the first line holding it, that line in Line; 0 and "" when none. A line
// over 16 MiB ends the search with 0, so endless input such as /dev/zero cannot grow memory.
int FindFirstMatchInTextFile(const std::string& FileName, const std::string& t, bool IgnoreCase,
                             std::string& Line);

// ---- system queries -------------------------------------------------------------------------

// 0 not determinable (or a number above 25), 1 no root directory, 2 removable, 3 fixed,
// 4 remote, 5 CD-ROM, 6 RAM disk.
int GetDiskDriveType(uint8_t Drive);
// Bytes free for the user on the drive; -1 when the query fails.
int64_t DiskFreeExtended(uint8_t Drive);
void BuildDriveList(TStrings* List);
std::string GetSystemDir();
std::string GetWindowsDir();
// The value of the variable, its name compared without regard to case; "" when not set.
std::string GetEnviroVar(const std::string& Name);
// The command line of the default application for files with extension e (without "."); ""
// when the desktop knows none.
std::string GetProgAssoc(const std::string& e);

// ---- passwords ------------------------------------------------------------------------------

// Pronounceable passwords of n (4..14) characters with two digits. The draws come from the
// system's cryptographically secure source, not from the repeatable generator.
std::string InventPassword(int n);
std::string InventPassword(int n, bool MixedCase, bool Special);

// ---- ASC data files -------------------------------------------------------------------------

// Reads the four header lines of an ASC file. 0 header read, -1 line 2 holds no integer,
// -2 line 3 holds no integer, -3 a word of line 4 is neither TRUE nor FALSE, -4 the comment
// holds a line feed. Outputs read before an error keep their values. The file form raises
// EInOutError when the file cannot be opened; its lines end at CR LF or CR, or at LF in a file
// whose header holds no CR (so a lone LF in the comment of a CR LF file gives -4). The stream
// form reads from the position, one byte per character, and leaves it behind line 4; a number
// that is missing reads as 0 there.
int ReadHeaderOfASC(const std::string& FileName, std::string& Comment, int& NC, int& NR,
                    bool& RowAttribs, bool& ColNames, bool& RowNames, bool& ScaleTypes);
int ReadHeaderOfASC(TStream* Stream, std::string& Comment, int& NC, int& NR, bool& RowAttribs,
                    bool& ColNames, bool& RowNames, bool& ScaleTypes);

// ---- universal save dialog ------------------------------------------------------------------

class TUnivSaveDialog;
using TFileSelectEvent = std::function<void(TObject* Sender, const std::string& Parameters,
                                            TModalResult& UserAction, std::string& SelectedFileName)>;
using TFileCheckEvent =
    std::function<void(TObject* Sender, const std::string& FileName, bool& FileDoesExist)>;
using TOverwriteEvent =
    std::function<void(TObject* Sender, const std::string& FileName, TModalResult& OverwriteReply)>;
using TForbiddenDirEvent =
    std::function<void(TObject* Sender, const std::string& Path, TModalResult& ForbiddenDirReply)>;

// Asks for the name of a file to save, through the platform's save dialog or an OnFileSelect
// handler, then confirms a forbidden folder and an overwrite. Settings come as one attribute
// text: filter="Text|*.txt|All|*.*" ext="txt" caption="Save" initialdir="/data".
class TUnivSaveDialog : public TCommonDialog {
 public:
  explicit TUnivSaveDialog(TComponent* AOwner);
  ~TUnivSaveDialog() override;

  const std::string& Parameters() const { return params_; }
  void SetParameters(const std::string& Value) { params_ = Value; }
  bool UseStandardDialog() const { return use_std_diag_; }
  void SetUseStandardDialog(bool Value) { use_std_diag_ = Value; }
  const std::string& FileName() const { return file_name_; }
  void SetFileName(const std::string& Value) { file_name_ = Value; }
  int FilterIndex() const { return filter_index_; }
  void SetFilterIndex(int Value) { filter_index_ = Value; }
  const std::string& ForbiddenDir() const { return forbidden_dir_; }
  void SetForbiddenDir(const std::string& Value) { forbidden_dir_ = Value; }

  TFileSelectEvent OnFileSelect;
  TFileCheckEvent OnFileCheck;
  TOverwriteEvent OnOverwrite;
  TForbiddenDirEvent OnForbiddenDir;

  // True when a name was chosen and may be written, false when the user cancelled.
  bool Execute() override;

  // One setting of Parameters; "" when absent. The number forms raise EQuorFileSysError when
  // it is absent or empty; the integer saturates at the int range, the double takes "." or ",".
  std::string ExtractParamAsString(const std::string& Name) const;
  int ExtractParamAsInt(const std::string& Name) const;
  double ExtractParamAsDouble(const std::string& Name) const;

  // Whether Path lies in ForbiddenDir or below it: both are made absolute with "." and ".."
  // resolved and compared folder by folder, ignoring case. An empty ForbiddenDir forbids nothing.
  bool IsForbiddenDir(const std::string& Path) const;

 private:
  [[noreturn]] void Fail(const std::string& Text) const;
  std::string RequiredParam(const std::string& Name) const;
  TModalResult RunStandardDialog();
  // After a name was chosen: 1 accept, 0 cancel, -1 ask again.
  int Confirm();

  std::string params_;
  std::string file_name_;
  bool use_std_diag_ = true;
  int filter_index_ = 1;
  std::string forbidden_dir_;
};

}  // namespace quor
