// Byte streams: the abstract TStream with positioned reads and writes, its memory, file and
// string implementations, and buffered readers of bytes, words and lines. Stands on TObject, the
// stream exceptions and POSIX files.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Object.h"

namespace quor {

enum TSeekOrigin : uint8_t { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
 public:
  // Read and Write return the count transferred, which may be short; they do not raise.
  virtual int64_t Read(void* Buffer, int64_t Count) = 0;
  virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
  virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;

  int64_t Position();
  void SetPosition(int64_t Pos);
  virtual int64_t Size();
  virtual void SetSize(int64_t NewSize);

  // EReadError "Stream read error" / EWriteError "Stream write error" on a short transfer.
  void ReadBuffer(void* Buffer, int64_t Count);
  void WriteBuffer(const void* Buffer, int64_t Count);
  // Copies Count bytes from Source's position, or all of Source from its start when Count is 0;
  // returns the count copied.
  int64_t CopyFrom(TStream* Source, int64_t Count);
};

// Memory block that grows on writes past its end; Memory() is valid until the next resize.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override { return static_cast<int64_t>(data_.size()); }
  void SetSize(int64_t NewSize) override;

  void* Memory() { return data_.data(); }
  const void* Memory() const { return data_.data(); }
  void Clear();
  // Replaces the contents with all of Stream (from its start) or the file; position 0 after.
  void LoadFromStream(TStream* Stream);
  void LoadFromFile(const std::string& FileName);
  // Writes the whole contents, whatever the position.
  void SaveToStream(TStream* Stream);
  void SaveToFile(const std::string& FileName);

 private:
  std::vector<uint8_t> data_;
  int64_t pos_ = 0;
};

// Bytes of a stream one at a time or by the run, read in blocks so callers need not call Read per
// byte; Peek and Ahead look at bytes without taking them. With GiveBack, the bytes read ahead
// but not taken are sought back on destruction, leaving the stream just past the last byte
// taken; a small block keeps that look-ahead short.
class TStreamByteReader {
 public:
  explicit TStreamByteReader(TStream* Stream, bool GiveBack = false, size_t BlockSize = 4096);
  TStreamByteReader(const TStreamByteReader&) = delete;
  TStreamByteReader& operator=(const TStreamByteReader&) = delete;
  ~TStreamByteReader();

  // False at the end of the stream, and from then on.
  bool Next(uint8_t& B) {
    if (next_ == count_ && !Refill()) return false;
    B = buf_[next_++];
    return true;
  }
  // The next byte, left for Next; -1 at the end of the stream.
  int Peek() {
    if (next_ == count_ && !Refill()) return -1;
    return buf_[next_];
  }
  // The bytes read ahead and not yet taken, reading the next block when none are left; empty at
  // the end of the stream. Skip takes the first N of them.
  std::span<const uint8_t> Ahead() {
    if (next_ == count_) Refill();
    return {buf_.data() + next_, count_ - next_};
  }
  void Skip(size_t N) { next_ += std::min(N, count_ - next_); }
  // Bytes read from the stream but not yet taken.
  size_t Buffered() const { return count_ - next_; }

 private:
  bool Refill();

  TStream* stream_;
  bool give_back_;
  std::vector<uint8_t> buf_;
  size_t next_ = 0;
  size_t count_ = 0;
  bool ended_ = false;
};

// Words and lines of a stream's bytes. A word is a run of bytes above the blank, every byte up
// to the blank separating words; a line ends at LF, CR LF or a lone CR. No read holds more than
// MaxLength bytes nor skips more than MaxSeparators before a word: a longer word, line or run
// of separators fails that read and every one after it, so endless input such as /dev/zero
// ends in a failed read rather than in growing memory or an endless scan.
class TStreamTokenReader : public TStreamByteReader {
 public:
  // Far beyond any honest word, line or run of blanks; callers that know their format pass
  // tighter ones.
  static constexpr size_t kDefaultMaxLength = size_t{1} << 30;

  explicit TStreamTokenReader(TStream* Stream, bool GiveBack = false, size_t BlockSize = 65536,
                              size_t MaxLength = kDefaultMaxLength,
                              size_t MaxSeparators = kDefaultMaxLength)
      : TStreamByteReader(Stream, GiveBack, BlockSize),
        max_length_(MaxLength),
        max_separators_(MaxSeparators) {}

  // The next word, leaving the byte that ends it; false when the stream ends before one.
  bool Token(std::string& T);
  // The same word without a copy when it lies whole in the block read: T views the block, or
  // Spare for a word that crosses blocks. T is valid until the next read or change of Spare.
  bool Token(std::string_view& T, std::string& Spare) {
    const std::span<const uint8_t> a = Ahead();
    const uint8_t* const end = a.data() + a.size();
    const uint8_t* w = a.data();
    while (w != end && *w <= ' ') ++w;
    const uint8_t* e = w;
    while (e != end && *e > ' ') ++e;
    // Rare cases, each limit and the end of a block go the long way.
    if (e == end || failed_ || static_cast<size_t>(w - a.data()) > max_separators_ ||
        static_cast<size_t>(e - w) > max_length_)
      return TokenAcrossBlocks(T, Spare);
    T = std::string_view(reinterpret_cast<const char*>(w), static_cast<size_t>(e - w));
    Skip(static_cast<size_t>(e - a.data()));
    return true;
  }
  // The next line without its end, taking the end; false at the end of the stream.
  bool Line(std::string& S);
  // True once a read failed for a word, line or run of separators beyond its limit.
  bool Failed() const { return failed_; }

 private:
  bool TokenAcrossBlocks(std::string_view& T, std::string& Spare);
  // Takes the separators before the next word; false at the end or past MaxSeparators.
  bool SkipSeparators();
  // Appends the first N bytes ahead to S and takes them; false once S would grow too long.
  bool Move(std::string& S, size_t N);

  size_t max_length_;
  size_t max_separators_;
  bool failed_ = false;
};

// Open modes of TFileStream: one access mode, or fmCreate, combined with one sharing mode.
inline constexpr uint16_t fmCreate = 0xFF00;
inline constexpr uint16_t fmOpenRead = 0x0000;
inline constexpr uint16_t fmOpenWrite = 0x0001;
inline constexpr uint16_t fmOpenReadWrite = 0x0002;
inline constexpr uint16_t fmShareCompat = 0x0000;
inline constexpr uint16_t fmShareExclusive = 0x0010;
inline constexpr uint16_t fmShareDenyWrite = 0x0020;
inline constexpr uint16_t fmShareDenyNone = 0x0040;

// A file opened by name. fmCreate creates or truncates the file for reading and writing. Sharing
// modes take advisory locks (exclusive, or shared for deny-write), so they only hold against
// other users of these modes. Raises EFOpenError "Cannot open file \"<name>\". <reason>" or
// EFCreateError "Cannot create file \"<name>\". <reason>".
class TFileStream : public TStream {
 public:
  TFileStream(const std::string& FileName, uint16_t Mode);
  ~TFileStream() override;

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  void SetSize(int64_t NewSize) override;

  const std::string& FileName() const { return file_name_; }
  int Handle() const { return fd_; }

 private:
  std::string file_name_;
  int fd_ = -1;
};

// A stream over a string of bytes.
class TStringStream : public TStream {
 public:
  explicit TStringStream(std::string AString = {}) : data_(std::move(AString)) {}

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override { return static_cast<int64_t>(data_.size()); }
  void SetSize(int64_t NewSize) override;

  const std::string& DataString() const { return data_; }
  // Up to Count bytes from the position on.
  std::string ReadString(int64_t Count);
  void WriteString(const std::string& AString);

 private:
  std::string data_;
  int64_t pos_ = 0;
};

}  // namespace quor
