// TStream's buffered helpers and the memory, file and string streams.
// File streams sit directly on POSIX descriptors, so positions and sizes are 64-bit.
#include "platform/core/Streams.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

#include "platform/core/SafeSave.h"

namespace quor {

namespace {

// New position for Seek on a stream of Size bytes; negative offsets below the start clamp to 0,
// and an offset read from an untrusted file cannot overflow the sum.
int64_t SeekTarget(int64_t Pos, int64_t Size, int64_t Offset, TSeekOrigin Origin) {
  int64_t base = 0;
  switch (Origin) {
    case soBeginning: base = 0; break;
    case soCurrent: base = Pos; break;
    case soEnd: base = Size; break;
  }
  // With a base of zero or more only a positive Offset can overflow, and it then stops at the
  // largest position instead of wrapping to a negative one.
  int64_t target = 0;
  if (__builtin_add_overflow(base, Offset, &target))
    target = Offset > 0 ? std::numeric_limits<int64_t>::max() : 0;
  return std::max<int64_t>(0, target);
}

std::string ReasonOf(int Err) { return std::strerror(Err); }

// Makes room for Count bytes at Pos. False, with nothing changed, when the end would lie beyond
// what memory can hold (a position sought far past the end): the write is then short.
template <typename Buffer>
bool GrowFor(Buffer& Data, int64_t Pos, int64_t Count) {
  int64_t end = 0;
  if (__builtin_add_overflow(Pos, Count, &end) ||
      static_cast<uint64_t>(end) > static_cast<uint64_t>(Data.max_size()))
    return false;
  // A write that ends inside the present contents needs no room.
  if (end <= static_cast<int64_t>(Data.size())) return true;
  try {
    // Any gap between the old end and Pos is filled with zeros: with 3 bytes held, writing 2 at
    // position 5 gives 7 bytes, of which bytes 3 and 4 are zero.
    Data.resize(static_cast<size_t>(end));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Read, Write and SetSize of the streams held in memory (bytes or a string), which differ only
// in the container.
template <typename Buffer>
int64_t ReadAt(const Buffer& Data, int64_t& Pos, void* Dest, int64_t Count) {
  // Negative when the position was sought past the end; the read then returns 0 and leaves the
  // position alone.
  const int64_t avail = static_cast<int64_t>(Data.size()) - Pos;
  if (Count <= 0 || avail <= 0) return 0;
  const int64_t n = std::min(Count, avail);
  std::memcpy(Dest, Data.data() + Pos, static_cast<size_t>(n));
  Pos += n;
  return n;
}

// All or nothing: when there is no room, nothing is stored, the position stays and the result is
// 0, which WriteBuffer turns into EWriteError.
template <typename Buffer>
int64_t WriteAt(Buffer& Data, int64_t& Pos, const void* Source, int64_t Count) {
  if (Count <= 0 || !GrowFor(Data, Pos, Count)) return 0;
  std::memcpy(Data.data() + Pos, Source, static_cast<size_t>(Count));
  Pos += Count;
  return Count;
}

// Also grows the data, with zeros. The position moves only when it would lie past the new end.
// Unlike GrowFor, it lets an allocation failure reach the caller.
template <typename Buffer>
void Truncate(Buffer& Data, int64_t& Pos, int64_t NewSize) {
  Data.resize(static_cast<size_t>(std::max<int64_t>(0, NewSize)));
  if (Pos > static_cast<int64_t>(Data.size())) Pos = static_cast<int64_t>(Data.size());
}

}  // namespace

// ---- TStream --------------------------------------------------------------------------------

int64_t TStream::Position() { return Seek(0, soCurrent); }

void TStream::SetPosition(int64_t Pos) { Seek(Pos, soBeginning); }

// Measured by seeking to the end and back, so the position must be read first to be restored.
// TFileStream relies on this version; the in-memory streams override it.
int64_t TStream::Size() {
  const int64_t pos = Seek(0, soCurrent);
  const int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

// Does nothing by default; a stream that can be resized overrides it.
void TStream::SetSize(int64_t) {}

// A Count of zero or less transfers nothing and cannot fail. When it raises, the bytes that did
// arrive are already in Buffer and taken from the stream.
void TStream::ReadBuffer(void* Buffer, int64_t Count) {
  if (Count > 0 && Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
  if (Count > 0 && Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

// Works in chunks so that memory use stays fixed: 150000 bytes go as 65536, 65536 and 18928. A
// short read or write raises out of the loop, leaving the chunks already copied in this stream. A
// negative Count copies nothing.
int64_t TStream::CopyFrom(TStream* Source, int64_t Count) {
  if (Count == 0) {
    Source->SetPosition(0);
    // Size puts the position back, so the copy still begins at 0.
    Count = Source->Size();
  }
  if (Count <= 0) return 0;
  constexpr int64_t kChunk = 64 * 1024;
  std::vector<uint8_t> buf(static_cast<size_t>(std::min(Count, kChunk)));
  int64_t done = 0;
  while (done < Count) {
    const int64_t n = std::min(Count - done, kChunk);
    Source->ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    done += n;
  }
  return done;
}

// ---- TStreamByteReader ----------------------------------------------------------------------

TStreamByteReader::TStreamByteReader(TStream* Stream, bool GiveBack, size_t BlockSize)
    : stream_(Stream), give_back_(GiveBack), buf_(std::max<size_t>(1, BlockSize)) {}

// With 4096 bytes read and 100 taken, this seeks back 3996. The stream must therefore outlive the
// reader and be able to seek.
TStreamByteReader::~TStreamByteReader() {
  if (give_back_ && next_ < count_)
    stream_->Seek(static_cast<int64_t>(next_) - static_cast<int64_t>(count_), soCurrent);
}

// Called only when every byte of the block is taken, since the new block overwrites it.
bool TStreamByteReader::Refill() {
  if (ended_) return false;
  const int64_t n = stream_->Read(buf_.data(), static_cast<int64_t>(buf_.size()));
  next_ = 0;
  count_ = static_cast<size_t>(std::max<int64_t>(0, n));
  // Remembered, so a stream that has once reported its end is not read again, even if more bytes
  // arrive later.
  if (count_ == 0) ended_ = true;
  return count_ != 0;
}

// ---- TStreamTokenReader ---------------------------------------------------------------------

bool TStreamTokenReader::Move(std::string& S, size_t N) {
  // The subtraction cannot wrap: callers clear S first and each successful Move keeps it within
  // the limit. With a limit of 10 and 8 bytes held, 3 more are refused and nothing is taken.
  if (N > max_length_ - S.size()) {
    failed_ = true;
    return false;
  }
  S.append(reinterpret_cast<const char*>(Ahead().data()), N);
  Skip(N);
  return true;
}

bool TStreamTokenReader::SkipSeparators() {
  if (failed_) return false;
  // The count runs across blocks, so a long run of separators cannot pass the limit by being
  // split.
  for (size_t skipped = 0;;) {
    const std::span<const uint8_t> a = Ahead();
    if (a.empty()) return false;
    const size_t blanks = static_cast<size_t>(
        std::find_if(a.begin(), a.end(), [](uint8_t b) { return b > ' '; }) - a.begin());
    Skip(blanks);
    skipped += blanks;
    if (skipped > max_separators_) {
      failed_ = true;
      return false;
    }
    // The scan stopped inside the block, so a word starts here; otherwise the whole block was
    // separators and the next one is read.
    if (blanks < a.size()) return true;
  }
}

// Starts from the same byte as the inline Token, which takes nothing before handing over. T is
// emptied first, so a failed read leaves no view of old data.
bool TStreamTokenReader::TokenAcrossBlocks(std::string_view& T, std::string& Spare) {
  T = {};
  if (!Token(Spare)) return false;
  T = Spare;
  return true;
}

bool TStreamTokenReader::Token(std::string& T) {
  T.clear();
  if (!SkipSeparators()) return false;
  for (;;) {
    const std::span<const uint8_t> a = Ahead();
    const size_t n = static_cast<size_t>(
        std::find_if(a.begin(), a.end(), [](uint8_t b) { return b <= ' '; }) - a.begin());
    if (!Move(T, n)) return false;
    // Ends at a separator, which is left in place, or at the end of the stream, so a last word
    // needs none after it. A word split as "ab" and "cd " over two blocks comes out as "abcd".
    if (n < a.size() || a.empty()) return true;
  }
}

bool TStreamTokenReader::Line(std::string& S) {
  S.clear();
  // False only when no byte is left; an empty line returns true with S empty.
  if (failed_ || Ahead().empty()) return false;
  for (;;) {
    const std::span<const uint8_t> a = Ahead();
    // The last line counts even without a line end.
    if (a.empty()) return true;
    const size_t n = static_cast<size_t>(
        std::find_if(a.begin(), a.end(), [](uint8_t b) { return b == '\n' || b == '\r'; }) -
        a.begin());
    if (!Move(S, n)) return false;
    if (n < a.size()) break;
  }
  uint8_t end = 0;
  // Takes the LF or CR found above, which is still in the current block.
  Next(end);
  // Peek reads the next block if needed, so a CR LF split over two blocks still counts as one line
  // end.
  if (end == '\r' && Peek() == '\n') Skip(1);
  return true;
}

// ---- TMemoryStream --------------------------------------------------------------------------

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
  return ReadAt(data_, pos_, Buffer, Count);
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
  return WriteAt(data_, pos_, Buffer, Count);
}

// The position may go past the end; the data grows only when something is written there.
int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  pos_ = SeekTarget(pos_, Size(), Offset, Origin);
  return pos_;
}

void TMemoryStream::SetSize(int64_t NewSize) { Truncate(data_, pos_, NewSize); }

void TMemoryStream::Clear() {
  data_.clear();
  // Clearing alone keeps the capacity, so the memory is given back separately.
  data_.shrink_to_fit();
  pos_ = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
  Stream->SetPosition(0);
  const int64_t n = Stream->Size();
  // The old contents give way before the read, so a failed read does not bring them back.
  SetSize(n);
  if (n > 0) Stream->ReadBuffer(data_.data(), n);
  pos_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
  TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&f);
}

void TMemoryStream::SaveToStream(TStream* Stream) {
  if (!data_.empty()) Stream->WriteBuffer(data_.data(), Size());
}

void TMemoryStream::SaveToFile(const std::string& FileName) {
  SaveFileSafely(FileName, [this](TStream& Stream) { SaveToStream(&Stream); });
}

// ---- TFileStream ----------------------------------------------------------------------------

TFileStream::TFileStream(const std::string& FileName, uint16_t Mode) : file_name_(FileName) {
  // fmCreate is several bits, so all of them must be set; the access mode is then ignored.
  const bool create = (Mode & fmCreate) == fmCreate;
  int flags = O_CLOEXEC;
  if (create) {
    flags |= O_RDWR | O_CREAT | O_TRUNC;
  } else {
    switch (Mode & 3) {
      case fmOpenWrite: flags |= O_WRONLY; break;
      case fmOpenReadWrite: flags |= O_RDWR; break;
      default: flags |= O_RDONLY; break;
    }
  }
  fd_ = ::open(FileName.c_str(), flags, 0666);
  if (fd_ >= 0) {
    struct stat st {};
    // A directory can be opened for reading, so it is refused here instead of at the first read.
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd_);
      fd_ = -1;
      // Set by hand because the message below is built from errno.
      errno = EISDIR;
    }
  }
  if (fd_ < 0) {
    // Taken before the message is built, as later calls may change errno.
    const std::string reason = ReasonOf(errno);
    if (create) throw EFCreateError("Cannot create file \"" + FileName + "\". " + reason);
    throw EFOpenError("Cannot open file \"" + FileName + "\". " + reason);
  }
  // A newly created file takes no lock, whatever sharing mode was given.
  const uint16_t share = create ? 0 : (Mode & 0xF0);
  int lock = 0;
  if (share == fmShareExclusive) lock = LOCK_EX;
  else if (share == fmShareDenyWrite) lock = LOCK_SH;
  // Fails at once instead of waiting for the other holder. Any other failure to lock, as on a file
  // system without locks, is passed over and the file is used unlocked.
  if (lock != 0 && ::flock(fd_, lock | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    ::close(fd_);
    // The destructor does not run when a constructor throws, so the descriptor is closed before
    // raising.
    fd_ = -1;
    throw EFOpenError("Cannot open file \"" + FileName +
                      "\". The file is in use by another stream");
  }
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

// Repeats because one call may deliver only part of Count or be interrupted by a signal. An error
// ends the loop just as the end of the file does, so the caller sees only a short count.
int64_t TFileStream::Read(void* Buffer, int64_t Count) {
  int64_t done = 0;
  auto* p = static_cast<uint8_t*>(Buffer);
  while (done < Count) {
    const ssize_t n = ::read(fd_, p + done, static_cast<size_t>(Count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

// A full disk shows up as a short count, which WriteBuffer turns into an exception.
int64_t TFileStream::Write(const void* Buffer, int64_t Count) {
  int64_t done = 0;
  const auto* p = static_cast<const uint8_t*>(Buffer);
  while (done < Count) {
    const ssize_t n = ::write(fd_, p + done, static_cast<size_t>(Count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

// Returns -1 on failure, for example on a pipe or for a target before the start, where the
// in-memory streams clamp to 0.
int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  const int whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
  const off_t r = ::lseek(fd_, static_cast<off_t>(Offset), whence);
  return r < 0 ? -1 : static_cast<int64_t>(r);
}

void TFileStream::SetSize(int64_t NewSize) {
  const int64_t pos = Position();
  if (::ftruncate(fd_, static_cast<off_t>(std::max<int64_t>(0, NewSize))) != 0)
    throw EStreamError("Cannot change the size of \"" + file_name_ + "\". " + ReasonOf(errno));
  // Cutting a file leaves its offset alone, so a position of 100 in a file cut to 40 is moved back
  // to 40; otherwise the next write would leave a gap of zeros.
  if (pos > NewSize) Seek(NewSize, soBeginning);
}

// ---- TStringStream --------------------------------------------------------------------------

int64_t TStringStream::Read(void* Buffer, int64_t Count) {
  return ReadAt(data_, pos_, Buffer, Count);
}

int64_t TStringStream::Write(const void* Buffer, int64_t Count) {
  return WriteAt(data_, pos_, Buffer, Count);
}

int64_t TStringStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  pos_ = SeekTarget(pos_, Size(), Offset, Origin);
  return pos_;
}

void TStringStream::SetSize(int64_t NewSize) { Truncate(data_, pos_, NewSize); }

std::string TStringStream::ReadString(int64_t Count) {
  // Clipped to what is left: at position 7 of 10 bytes, asking for 5 gives 3. A negative Count
  // gives an empty string.
  const int64_t n = std::max<int64_t>(0, std::min(Count, Size() - pos_));
  std::string r = data_.substr(static_cast<size_t>(pos_), static_cast<size_t>(n));
  pos_ += n;
  return r;
}

// Writes at the current position, over what is there, and extends the string only past its end.
void TStringStream::WriteString(const std::string& AString) {
  Write(AString.data(), static_cast<int64_t>(AString.size()));
}

}  // namespace quor
