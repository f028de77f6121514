// Pascal-style text and untyped files on C stdio files, with the classic I/O error codes.
// Text reading peeks one byte ahead, so Eoln and the number readers need no line buffer.
#include "platform/core/TextFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/SysUtils.h"

namespace quor {

namespace {

// A code without its own case keeps the general text but still travels in the exception: errno 28
// passed on by OpenError gives "I/O error" with code 28.
[[noreturn]] void IoError(int Code) {
  const char* msg = "I/O error";
  switch (Code) {
    case ioFileNotFound: msg = "File not found"; break;
    case ioPathNotFound: msg = "Path not found"; break;
    case ioAccessDenied: msg = "Access denied"; break;
    case ioReadBeyondEnd: msg = "Read beyond end of file"; break;
    case ioDiskWrite: msg = "Disk write error"; break;
    case ioFileNotAssigned: msg = "File not assigned"; break;
    case ioFileNotOpen: msg = "File not open"; break;
    case ioNotOpenForInput: msg = "File not open for input"; break;
    case ioNotOpenForOutput: msg = "File not open for output"; break;
    case ioInvalidNumber: msg = "Invalid numeric format"; break;
    case 131: msg = "Negative seek offset"; break;
    default: break;
  }
  throw EInOutError(msg, Code);
}

// Maps a failed open to the classic codes: a missing file in an existing folder is 2, a
// missing folder 3, anything refused 5.
[[noreturn]] void OpenError(const std::string& Name, int Err) {
  // These errno values do not tell a missing file from a missing folder, so the folder part is
  // looked up separately. For "/data/x/a.txt" that is "/data/x/": if it exists the answer is 2,
  // else 3. Keeping the slash makes "/a.txt" check "/" instead of an empty path.
  if (Err == ENOENT || Err == ENOTDIR) {
    const size_t slash = Name.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : Name.substr(0, slash + 1);
    struct stat st {};
    IoError(::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ioFileNotFound : ioPathNotFound);
  }
  if (Err == EACCES || Err == EPERM || Err == EISDIR || Err == EROFS) IoError(ioAccessDenied);
  // Other errno values below 100 go through unchanged; from 100 up they would collide with the
  // classic codes, so they become 5, as does 0.
  IoError(Err > 0 && Err < 100 ? Err : ioAccessDenied);
}

// Also false when stat fails, so a missing name goes on to fopen, whose errno then tells the
// reason.
bool IsDirectory(const std::string& Name) {
  struct stat st {};
  return ::stat(Name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Returns an open file or throws, never null, so callers store the result unchecked. A name never
// assigned is empty and answers 2.
std::FILE* OpenFile(const std::string& Name, const char* How) {
  if (Name.empty()) IoError(ioFileNotFound);
  // fopen opens folders for reading on Linux; a folder is no file.
  if (IsDirectory(Name)) IoError(ioAccessDenied);
  std::FILE* f = std::fopen(Name.c_str(), How);
  if (!f) OpenError(Name, errno);
  return f;
}

constexpr int kCtrlZ = 26;

// The number a token read from a text file stands for: none (blank input) reads as 0, and false
// means the token is no number of this kind.
template <typename T>
bool NumberOfToken(const std::string& Token, T& Value) {
  if (Token.empty()) {
    Value = 0;
    return true;
  }
  int code = 0;
  Val(Token, Value, code);
  return code == 0;
}

}  // namespace

// ---- TFileRec -------------------------------------------------------------------------------

TFileRec::~TFileRec() {
  // A destructor cannot report a failed last write; call CloseFile first where that matters.
  if (file_) std::fclose(file_);
}

// A file still open is closed here without an error check. TTextFile keeps its old mode_, which
// Mode() hides while file_ is null.
void AssignFile(TFileRec& F, const std::string& FileName) {
  if (F.file_) {
    std::fclose(F.file_);
    F.file_ = nullptr;
  }
  F.name_ = FileName;
}

// ---- TTextFile ------------------------------------------------------------------------------

void TTextFile::Open(const char* How, TMode NewMode) {
  // file_ is cleared before the new open because OpenFile may throw; the destructor would
  // otherwise close the same stream twice. mode_ changes only once the open has succeeded.
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  file_ = OpenFile(name_, How);
  mode_ = NewMode;
}

void TTextFile::Reset() { Open("rb", tmInput); }
void TTextFile::Rewrite() { Open("wb", tmOutput); }

void TTextFile::Append() {
  // "ab" would create a missing file; Append wants an existing one.
  std::FILE* probe = OpenFile(name_, "rb");
  // The probe only proves that the file exists and is readable; it is closed before the real open.
  std::fclose(probe);
  Open("ab", tmOutput);
}

void TTextFile::Close() {
  if (!file_) IoError(ioFileNotOpen);
  // fclose stands first in the condition so that it runs in both modes; its failure counts only
  // for output, where buffered bytes may be lost. The state is reset before throwing, so a failed
  // Close still leaves the file closed.
  const bool failed = std::fclose(file_) != 0 && mode_ == tmOutput;
  file_ = nullptr;
  mode_ = tmClosed;
  if (failed) IoError(ioDiskWrite);
}

void TTextFile::Flush() {
  NeedOutput();
  if (std::fflush(file_) != 0) IoError(ioDiskWrite);
}

// The open check comes first because mode_ can be left over from an earlier file.
void TTextFile::NeedInput() {
  if (!file_) IoError(ioFileNotOpen);
  if (mode_ != tmInput) IoError(ioNotOpenForInput);
}

void TTextFile::NeedOutput() {
  if (!file_) IoError(ioFileNotOpen);
  if (mode_ != tmOutput) IoError(ioNotOpenForOutput);
}

// Leaves the position unchanged by pushing the byte back; one byte is what ungetc guarantees.
// Bytes come as 0 to 255, so 0xFF is not mistaken for EOF.
int TTextFile::Peek() {
  const int c = std::getc(file_);
  if (c != EOF) std::ungetc(c, file_);
  return c;
}

int TTextFile::Get() { return std::getc(file_); }

// Looks ahead, so it turns true right after the last byte is consumed, without a failed read
// first.
bool TTextFile::Eof() {
  NeedInput();
  return Peek() == EOF;
}

bool TTextFile::Eoln() {
  NeedInput();
  const int c = Peek();
  return c == EOF || c == '\r' || c == '\n';
}

// Consumes what it skips: with only " \r\n" left, Eof is false but SeekEof is true.
bool TTextFile::SeekEof() {
  NeedInput();
  int c;
  while ((c = Peek()) == ' ' || c == '\t' || c == '\r' || c == '\n') Get();
  return c == EOF;
}

bool TTextFile::SeekEoln() {
  NeedInput();
  int c;
  while ((c = Peek()) == ' ' || c == '\t') Get();
  return c == EOF || c == '\r' || c == '\n';
}

// At the end of the file this yields an empty line without an error; only Eof tells that from a
// blank line.
void TTextFile::ReadLine(std::string* Line) {
  NeedInput();
  if (Line) Line->clear();
  int c;
  while ((c = Get()) != EOF && c != '\r' && c != '\n')
    if (Line) *Line += static_cast<char>(c);
  // CR LF counts as one end: "a\r\nb" gives "a", "b", while "a\r\rb" gives "a", "", "b".
  if (c == '\r' && Peek() == '\n') Get();
}

// Since the line end stays unread, a second call returns "" until ReadLine moves past it.
void TTextFile::ReadText(std::string& S) {
  NeedInput();
  S.clear();
  int c;
  while ((c = Peek()) != EOF && c != '\r' && c != '\n') S += static_cast<char>(Get());
}

void TTextFile::ReadChar(char& C) {
  NeedInput();
  const int c = Get();
  C = static_cast<char>(c == EOF ? kCtrlZ : c);
}

bool TTextFile::ReadThrough(char Delim, std::string& Out, size_t Max) {
  NeedInput();
  // One lock for the whole run and a local buffer: a call per byte would dominate the scan.
  char Buf[512];
  size_t n = 0, Total = 0;
  // getc_unlocked returns 0 to 255, so a delimiter above 127 must be made unsigned or it would
  // never match where char is signed.
  const int d = static_cast<unsigned char>(Delim);
  int c = 0;
  flockfile(file_);
  // The limit is tested before reading, so no byte is taken from the file and then dropped.
  while (Total < Max && (c = getc_unlocked(file_)) != EOF) {
    Buf[n++] = static_cast<char>(c);
    ++Total;
    if (c == d) break;
    if (n == sizeof Buf) {
      Out.append(Buf, n);
      n = 0;
    }
  }
  funlockfile(file_);
  // Adds what the loop left in the buffer: a run of 1000 bytes was appended as 512 there and 488
  // here.
  Out.append(Buf, n);
  return Total > 0;
}

// Every byte up to 32 separates words, control characters included. From " 12\r\n" it returns "12"
// and leaves the CR unread; an empty result means the end of the file.
std::string TTextFile::ReadToken() {
  NeedInput();
  int c;
  while ((c = Peek()) != EOF && c <= ' ') Get();
  std::string token;
  while ((c = Peek()) != EOF && c > ' ') token += static_cast<char>(Get());
  return token;
}

// The word is consumed before it is checked, so after error 106 reading continues behind it.
void TTextFile::ReadInt(int64_t& Value) {
  if (!NumberOfToken(ReadToken(), Value)) IoError(ioInvalidNumber);
}

void TTextFile::ReadReal(double& Value) {
  if (!NumberOfToken(ReadToken(), Value)) IoError(ioInvalidNumber);
}

// The bytes may stay in stdio's buffer, so a disk error can surface later, in Flush or Close.
void TTextFile::WriteText(const char* Data, size_t Length) {
  NeedOutput();
  if (Length > 0 && std::fwrite(Data, 1, Length, file_) != Length) IoError(ioDiskWrite);
}

void Reset(TTextFile& F) { F.Reset(); }
void Rewrite(TTextFile& F) { F.Rewrite(); }
void Append(TTextFile& F) { F.Append(); }
void CloseFile(TTextFile& F) { F.Close(); }
void Flush(TTextFile& F) { F.Flush(); }
bool Eof(TTextFile& F) { return F.Eof(); }
bool Eoln(TTextFile& F) { return F.Eoln(); }
bool SeekEof(TTextFile& F) { return F.SeekEof(); }
bool SeekEoln(TTextFile& F) { return F.SeekEoln(); }

void ReadItem(TTextFile& F, std::string& S) { F.ReadText(S); }
void ReadItem(TTextFile& F, char& C) { F.ReadChar(C); }
void ReadItem(TTextFile& F, double& X) { F.ReadReal(X); }
void ReadItem(TTextFile& F, float& X) {
  double d = 0;
  F.ReadReal(d);
  X = static_cast<float>(d);
}

void WriteItem(TTextFile& F, const std::string& S) { F.WriteText(S.data(), S.size()); }
void WriteItem(TTextFile& F, const char* S) { WriteItem(F, std::string(S ? S : "")); }
void WriteItem(TTextFile& F, char C) { F.WriteText(&C, 1); }
// The literals pick the const char* overload; without it they would convert to bool and call this
// function again.
void WriteItem(TTextFile& F, bool B) { WriteItem(F, B ? "TRUE" : "FALSE"); }
// Pascal writes a Double in 23 columns: 15 significant digits.
void WriteItem(TTextFile& F, double X) { WriteItem(F, StrE(X, 23)); }
void WriteItem(TTextFile& F, int64_t X) { WriteItem(F, IntToStr(X)); }

// ---- TUntypedFile ---------------------------------------------------------------------------

void TUntypedFile::Open(const char* How, int RecSize) {
  // Checked before anything changes, so a bad size leaves an open file as it was. The divisions by
  // rec_size_ rely on it being at least 1.
  if (RecSize < 1) throw EInOutError("Invalid record size", 1);
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  rec_size_ = RecSize;
  read_only_ = false;
  // "r" from Reset is only a marker; the mode tried is "r+b". Rewrite's "w+b" takes the other
  // branch.
  if (How[0] == 'r') {
    // Read and write where allowed, else read only; writes then fail with 5.
    if (name_.empty()) IoError(ioFileNotFound);
    if (IsDirectory(name_)) IoError(ioAccessDenied);
    file_ = std::fopen(name_.c_str(), "r+b");
    if (!file_ && (errno == EACCES || errno == EROFS)) {
      file_ = OpenFile(name_, "rb");
      read_only_ = true;
    }
    // Reached with a null file_ only when the first open failed for another reason, since the
    // fallback throws by itself.
    if (!file_) OpenError(name_, errno);
  } else {
    file_ = OpenFile(name_, How);
  }
}

void TUntypedFile::Reset(int RecSize) { Open("r", RecSize); }
void TUntypedFile::Rewrite(int RecSize) { Open("w+b", RecSize); }

void TUntypedFile::Close() {
  if (!file_) IoError(ioFileNotOpen);
  const bool failed = std::fclose(file_) != 0;
  file_ = nullptr;
  if (failed && !read_only_) IoError(ioDiskWrite);
}

void TUntypedFile::NeedOpen() {
  if (!file_) IoError(ioFileNotOpen);
}

void TUntypedFile::Seek(int64_t RecNo) {
  NeedOpen();
  if (RecNo < 0) IoError(131);
  // Records count from 0: with 128-byte records, Seek(3) goes to byte 384.
  if (fseeko(file_, static_cast<off_t>(RecNo * rec_size_), SEEK_SET) != 0) IoError(ioAccessDenied);
}

int64_t TUntypedFile::FilePos() {
  NeedOpen();
  // Rounds down to whole records: byte 300 with 128-byte records is record 2.
  return static_cast<int64_t>(ftello(file_)) / rec_size_;
}

int64_t TUntypedFile::FileSize() {
  NeedOpen();
  // fstat sees only what has reached the system, so buffered writes are flushed before measuring.
  std::fflush(file_);
  struct stat st {};
  if (::fstat(fileno(file_), &st) != 0) IoError(ioAccessDenied);
  return static_cast<int64_t>(st.st_size) / rec_size_;
}

bool TUntypedFile::Eof() {
  NeedOpen();
  std::fflush(file_);
  struct stat st {};
  if (::fstat(fileno(file_), &st) != 0) IoError(ioAccessDenied);
  // Compares bytes, not records: in a 300-byte file with 128-byte records, Eof is still false at
  // byte 256, though no full record follows.
  return static_cast<int64_t>(ftello(file_)) >= static_cast<int64_t>(st.st_size);
}

void TUntypedFile::Truncate() {
  NeedOpen();
  if (read_only_) IoError(ioAccessDenied);
  // Pending writes must go out before the cut, which falls at the current position.
  std::fflush(file_);
  if (::ftruncate(fileno(file_), ftello(file_)) != 0) IoError(ioAccessDenied);
}

int TUntypedFile::BlockRead(void* Buf, int Count, int* AmtTransferred) {
  NeedOpen();
  // stdio needs a positioning call between a write and a read.
  fseeko(file_, ftello(file_), SEEK_SET);
  // fread counts whole records only: asking for 3 of 128 bytes from a 300-byte file gives 2. A
  // Count of zero or less transfers nothing and raises nothing.
  const size_t n = Count > 0 ? std::fread(Buf, static_cast<size_t>(rec_size_), static_cast<size_t>(Count), file_) : 0;
  // Without AmtTransferred a short read throws, but the records that were read are already in Buf.
  if (AmtTransferred) *AmtTransferred = static_cast<int>(n);
  else if (static_cast<int>(n) < Count) IoError(ioReadBeyondEnd);
  return static_cast<int>(n);
}

int TUntypedFile::BlockWrite(const void* Buf, int Count, int* AmtTransferred) {
  NeedOpen();
  if (read_only_) IoError(ioAccessDenied);
  // As in BlockRead, this repositioning in place lets a write follow a read on the same stream.
  fseeko(file_, ftello(file_), SEEK_SET);
  const size_t n = Count > 0 ? std::fwrite(Buf, static_cast<size_t>(rec_size_), static_cast<size_t>(Count), file_) : 0;
  if (AmtTransferred) *AmtTransferred = static_cast<int>(n);
  else if (static_cast<int>(n) < Count) IoError(ioDiskWrite);
  return static_cast<int>(n);
}

void Reset(TUntypedFile& F, int RecSize) { F.Reset(RecSize); }
void Rewrite(TUntypedFile& F, int RecSize) { F.Rewrite(RecSize); }
void CloseFile(TUntypedFile& F) { F.Close(); }
void Seek(TUntypedFile& F, int64_t RecNo) { F.Seek(RecNo); }
int64_t FilePos(TUntypedFile& F) { return F.FilePos(); }
int64_t FileSize(TUntypedFile& F) { return F.FileSize(); }
bool Eof(TUntypedFile& F) { return F.Eof(); }
void Truncate(TUntypedFile& F) { F.Truncate(); }
// The null pointer selects the form that raises an error on a short transfer.
void BlockRead(TUntypedFile& F, void* Buf, int Count) { F.BlockRead(Buf, Count, nullptr); }
void BlockRead(TUntypedFile& F, void* Buf, int Count, int& AmtTransferred) {
  F.BlockRead(Buf, Count, &AmtTransferred);
}
void BlockWrite(TUntypedFile& F, const void* Buf, int Count) { F.BlockWrite(Buf, Count, nullptr); }
void BlockWrite(TUntypedFile& F, const void* Buf, int Count, int& AmtTransferred) {
  F.BlockWrite(Buf, Count, &AmtTransferred);
}

}  // namespace quor
