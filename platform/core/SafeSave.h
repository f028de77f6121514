// Saving a file whole or not at all, so a save that fails midway (full disk, I/O error) keeps
// the old file. Every saver of the suite writes through SaveFileSafely, for example
//   SaveFileSafely(FileName, [&](TStream& S) { SaveToStream(&S); });
// and one that reports by result code catches the exception and returns its code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Streams.h"

namespace quor {

using TStreamWriter = std::function<void(TStream& Stream)>;

// Writer fills a new temporary file in FileName's folder, created with the old file's
// permissions; once all of it is written and on disk it takes the old file's owner and is
// renamed over it. A symbolic link is followed to the file it names, which is created when it
// does not exist yet, so the link survives the save. On any failure the temporary is removed,
// the old file stays as it was and the error raises, naming FileName and the cause:
// EFCreateError when no temporary can be made, EWriteError when a write, the flush or the
// rename fails, or whatever Writer raised. A device or pipe is written directly (EFOpenError
// when it cannot be opened).
// One case is not whole-or-nothing: a file that may be written in a folder that may not (no
// temporary can be made there). It is filled in memory first, then overwritten in place, so
// only a failure of that final write (a full disk) can leave it short.
void SaveFileSafely(const std::string& FileName, const TStreamWriter& Writer);

// For tests: while one lives, the saves of this thread take only Limit bytes in all, then write
// short as a full disk does.
class TSaveByteLimit {
 public:
  explicit TSaveByteLimit(int64_t Limit);
  TSaveByteLimit(const TSaveByteLimit&) = delete;
  TSaveByteLimit& operator=(const TSaveByteLimit&) = delete;
  ~TSaveByteLimit();

 private:
  int64_t previous_;
};

}  // namespace quor
