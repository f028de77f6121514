// Pascal-style files: a text file read by lines, words and numbers and written with CR LF line
// ends, and an untyped file of fixed-size records read and written in blocks. Errors are
// EInOutError with the classic codes. Stands on the C library's files.
#pragma once

#include <concepts>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/core/Exceptions.h"

namespace quor {

// Classic I/O error codes carried by EInOutError.
inline constexpr int ioFileNotFound = 2;
inline constexpr int ioPathNotFound = 3;
inline constexpr int ioAccessDenied = 5;
inline constexpr int ioReadBeyondEnd = 100;
inline constexpr int ioDiskWrite = 101;
inline constexpr int ioFileNotAssigned = 102;
inline constexpr int ioFileNotOpen = 103;
inline constexpr int ioNotOpenForInput = 104;
inline constexpr int ioNotOpenForOutput = 105;
inline constexpr int ioInvalidNumber = 106;

// Shared state of both file kinds: the assigned name and the open C file.
class TFileRec {
 public:
  TFileRec() = default;
  TFileRec(const TFileRec&) = delete;
  TFileRec& operator=(const TFileRec&) = delete;
  ~TFileRec();

  const std::string& FileName() const { return name_; }
  bool IsOpen() const { return file_ != nullptr; }

 protected:
  friend void AssignFile(TFileRec& F, const std::string& FileName);
  std::string name_;
  std::FILE* file_ = nullptr;
};

// Binds a closed file to a name; the file is opened by Reset, Rewrite or Append.
void AssignFile(TFileRec& F, const std::string& FileName);

// Text file. Bytes are read and written as stored (UTF-8 in this suite). Lines end with LF,
// CR LF or a lone CR on reading; WriteLn writes CR LF.
class TTextFile : public TFileRec {
 public:
  enum TMode : uint8_t { tmClosed, tmInput, tmOutput };
  TMode Mode() const { return IsOpen() ? mode_ : tmClosed; }

  // Underlying operations behind the free functions below.
  void Reset();
  void Rewrite();
  void Append();
  void Close();
  void Flush();
  bool Eof();
  bool Eoln();
  bool SeekEof();
  bool SeekEoln();
  void ReadLine(std::string* Line);  // the rest of the line, then past its end; nullptr skips
  void ReadText(std::string& S);     // the rest of the line, leaving the line end
  void ReadChar(char& C);            // CR and LF come back as such; Ctrl-Z (26) at the end
  // Appends the bytes up to and including the first Delim, or up to the end of the file, at
  // most Max of them; false when the file was at its end. Bulk reading for scanners.
  bool ReadThrough(char Delim, std::string& Out, size_t Max);
  void ReadInt(int64_t& Value);
  void ReadReal(double& Value);
  void WriteText(const char* Data, size_t Length);

 private:
  void Open(const char* How, TMode NewMode);
  void NeedInput();
  void NeedOutput();
  int Peek();
  int Get();
  std::string ReadToken();  // skips blanks and line ends, then reads up to the next blank

  TMode mode_ = tmClosed;
};

void Reset(TTextFile& F);    // opens for reading; 2 "File not found", 3 "Path not found", 5
void Rewrite(TTextFile& F);  // creates or truncates for writing
void Append(TTextFile& F);   // opens an existing file for writing at its end
void CloseFile(TTextFile& F);
void Flush(TTextFile& F);
// True at the end of the file; 104 for a file open for output.
bool Eof(TTextFile& F);
// True before a line end or at the end of the file.
bool Eoln(TTextFile& F);
// Skip blanks (and line ends, for SeekEof) first, then answer as Eof / Eoln.
bool SeekEof(TTextFile& F);
bool SeekEoln(TTextFile& F);

// Reading single items, as Pascal's Read does: a string takes the rest of the line (not its
// end); numbers skip blanks and line ends first and take the next word, raising 106
// "Invalid numeric format" when it is not a number; a number at the end of the file reads 0.
void ReadItem(TTextFile& F, std::string& S);
void ReadItem(TTextFile& F, char& C);
void ReadItem(TTextFile& F, double& X);
void ReadItem(TTextFile& F, float& X);
template <std::integral T>
  requires(!std::same_as<T, char> && !std::same_as<T, bool>)
void ReadItem(TTextFile& F, T& X) {
  int64_t v = 0;
  F.ReadInt(v);
  X = static_cast<T>(v);
}

template <typename... Args>
void Read(TTextFile& F, Args&... Items) {
  (ReadItem(F, Items), ...);
}
// Reads the items, then skips the rest of the line and its end.
template <typename... Args>
void ReadLn(TTextFile& F, Args&... Items) {
  (ReadItem(F, Items), ...);
  F.ReadLine(nullptr);
}
inline void ReadLn(TTextFile& F, std::string& Line) { F.ReadLine(&Line); }

// Writing: strings as they are, characters, integers in decimal, booleans as TRUE / FALSE,
// real numbers in Pascal's default layout (StrE: " 1.50000000000000E+0000"); for other layouts
// format to text first (StrF, FloatToStr).
void WriteItem(TTextFile& F, const std::string& S);
void WriteItem(TTextFile& F, const char* S);
void WriteItem(TTextFile& F, char C);
void WriteItem(TTextFile& F, bool B);
void WriteItem(TTextFile& F, double X);
void WriteItem(TTextFile& F, int64_t X);
template <std::integral T>
  requires(!std::same_as<T, char> && !std::same_as<T, bool> && !std::same_as<T, int64_t>)
void WriteItem(TTextFile& F, T X) {
  WriteItem(F, static_cast<int64_t>(X));
}

template <typename... Args>
void Write(TTextFile& F, const Args&... Items) {
  (WriteItem(F, Items), ...);
}
template <typename... Args>
void WriteLn(TTextFile& F, const Args&... Items) {
  (WriteItem(F, Items), ...);
  F.WriteText("\r\n", 2);
}

// Untyped file of records of RecSize bytes (128 by default, as Pascal's). Reset opens an
// existing file for reading and writing, or for reading only where writing is not permitted.
class TUntypedFile : public TFileRec {
 public:
  void Reset(int RecSize);
  void Rewrite(int RecSize);
  void Close();
  void Seek(int64_t RecNo);
  int64_t FilePos();
  int64_t FileSize();
  bool Eof();
  void Truncate();
  int BlockRead(void* Buf, int Count, int* AmtTransferred);
  int BlockWrite(const void* Buf, int Count, int* AmtTransferred);

 private:
  void Open(const char* How, int RecSize);
  void NeedOpen();
  int rec_size_ = 128;
  bool read_only_ = false;
};

void Reset(TUntypedFile& F, int RecSize = 128);
void Rewrite(TUntypedFile& F, int RecSize = 128);
void CloseFile(TUntypedFile& F);
void Seek(TUntypedFile& F, int64_t RecNo);
int64_t FilePos(TUntypedFile& F);
int64_t FileSize(TUntypedFile& F);
bool Eof(TUntypedFile& F);
void Truncate(TUntypedFile& F);
// Transfers Count records. With AmtTransferred the count done is stored there and a short
// transfer is no error; without it a short read raises 100 "Read beyond end of file" and a short
// write 101 "Disk write error".
void BlockRead(TUntypedFile& F, void* Buf, int Count);
void BlockRead(TUntypedFile& F, void* Buf, int Count, int& AmtTransferred);
void BlockWrite(TUntypedFile& F, const void* Buf, int Count);
void BlockWrite(TUntypedFile& F, const void* Buf, int Count, int& AmtTransferred);

}  // namespace quor
