// Tag files and number texts come from anywhere: the tag readers, the attribute scanner and
// the number scanners must take any bytes, always move on and never crash or hang. The first
// byte picks the scanners' modes; the rest is the stream.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/Quor_streams.h"
#include "base/Quor_univconst.h"
#include "platform/core/Exceptions.h"
#include "platform/core/System.h"
#include "tests/ScratchFile.h"

namespace {

const std::string& ScratchFile() {
  static const quor::test::TScratchFile file("quor-tags-fuzz");
  return file.Name();
}

const quor::TStrArray& Tags() {
  static const quor::TStrArray tags = {"posxy", "caption", "font", "row", "/custtextlbl", "end"};
  return tags;
}

void Require(bool Ok) {
  if (!Ok) __builtin_trap();
}

// Reads tags until the stream ends; each call must consume input.
void AllTagsInStream(const std::string& Bytes) {
  quor::TStringStream s(Bytes);
  std::string attrs, content;
  for (int64_t before = -1; s.Position() < s.Size();) {
    Require(s.Position() > before);
    before = s.Position();
    const int ix = quor::ReadNextTagInStream(&s, Tags(), attrs, content);
    Require(ix >= 0 && ix < static_cast<int>(Tags().size()));
    for (const char* name : {"x", "y", "id", "name"}) (void)quor::ScanForXMLAttrib(attrs, name);
    (void)quor::ScanForXMLAttrib(content, attrs);
  }
}

void AllTagsInTextFile(const std::string& Bytes) {
  const std::string& file = ScratchFile();
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return;
  std::fwrite(Bytes.data(), 1, Bytes.size(), f);
  std::fclose(f);
  quor::TTextFile t;
  quor::AssignFile(t, file);
  quor::Reset(t);
  std::string attrs, content;
  for (size_t calls = 0; !quor::Eof(t); ++calls) {
    Require(calls <= Bytes.size());
    quor::ReadNextTagInTextFile(t, Tags(), attrs, content);
  }
  quor::CloseFile(t);
}

void Numbers(const std::string& Bytes, uint8_t Mode) {
  quor::TStringStream s(Bytes);
  for (int64_t before = -1; s.Position() < s.Size();) {
    Require(s.Position() > before);
    before = s.Position();
    if (Mode & 1) {
      (void)quor::ScanStreamDecimal(&s);
    } else {
      const double x = quor::ScanStreamFPNum(&s, (Mode & 2) != 0, (Mode >> 2) & 3);
      Require(!std::isnan(x) && std::fabs(x) <= quor::uc_MaxDouble);
    }
  }
}

void Lines(const std::string& Bytes, uint8_t Mode) {
  quor::TStringStream s(Bytes);
  bool atEnd = false;
  for (int64_t before = -1; !atEnd;) {
    Require(s.Position() > before || s.Position() == s.Size());
    before = s.Position();
    (void)quor::ReadLnStream(&s, atEnd, Mode % 6);
  }
  s.SetPosition(0);
  const std::string key = Bytes.substr(0, Mode % 5);
  int status = 0;
  const std::string got = quor::ReadStreamUntil(&s, key, status);
  Require(status == 0 || status == -1);
  Require(got.size() <= 3 * Bytes.size());  // UTF-8 of Windows-1252 bytes
  s.SetPosition(0);
  Require(quor::CountLinesInStream(&s) >= 0 && s.Position() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0) return 0;
  const uint8_t mode = Data[0];
  const std::string bytes(reinterpret_cast<const char*>(Data) + 1, Size - 1);
  try {
    AllTagsInStream(bytes);
    AllTagsInTextFile(bytes);
    Numbers(bytes, mode);
    Lines(bytes, mode);
  } catch (const quor::EInOutError&) {
    // the scratch file could not be opened: not the readers' fault
  }
  return 0;
}
