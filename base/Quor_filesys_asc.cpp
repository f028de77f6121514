// The header reader of ASC data files, from a file or from a stream. Files are untrusted: only
// the four header lines are read, and no more is kept than the file holds. The file form reads
// at most 1 MiB for the four lines, so endless input such as /dev/zero ends in a header whose
// missing lines read as empty (code -1) instead of in growing memory.
#include <cstdio>
#include <memory>
#include <vector>

#include "base/Quor_filesys.h"
#include "base/Quor_streams.h"
#include "base/Quor_stringl.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"

namespace quor {

namespace {

// Line 4: up to four words TRUE or FALSE; the first three must be there.
int ReadFlags(std::string Line, bool& RowAttribs, bool& ColNames, bool& RowNames,
              bool& ScaleTypes) {
  RowAttribs = ColNames = RowNames = ScaleTypes = false;
  for (char& c : Line)
    if (c == '\t') c = ' ';
  std::string s = StripLTBlanks(UpperCase(Line));
  bool* flags[3] = {&RowAttribs, &ColNames, &RowNames};
  for (bool* flag : flags) {
    if (s.starts_with("TRUE")) {
      *flag = true;
      s.erase(0, 4);
    } else if (s.starts_with("FALSE")) {
      s.erase(0, 5);
    } else {
      return -3;
    }
    s = StripLTBlanks(s);
  }
  ScaleTypes = s.starts_with("TRUE");
  return 0;
}

// A decimal integer at the start of the line (blanks and tabs before it); false when there is
// none or it does not fit an int.
bool LeadingInt(const std::string& Line, int& Value) {
  size_t i = 0;
  while (i < Line.size() && (Line[i] == ' ' || Line[i] == '\t')) ++i;
  bool negative = false;
  if (i < Line.size() && (Line[i] == '+' || Line[i] == '-')) negative = Line[i++] == '-';
  int64_t v = 0;
  const size_t first = i;
  while (i < Line.size() && Line[i] >= '0' && Line[i] <= '9') {
    v = v * 10 + (Line[i++] - '0');
    if (v > int64_t{INT32_MAX} + 1) return false;
  }
  if (i == first) return false;
  v = negative ? -v : v;
  if (v > INT32_MAX) return false;
  Value = static_cast<int>(v);
  return true;
}

// Far beyond the four header lines of any real file.
constexpr size_t kMaxHeaderBytes = size_t{1} << 20;

struct TFileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The first four lines of the file. Lines end at CR (a following LF belongs to it) unless no CR
// comes before the fourth LF; then they end at LF. Missing lines are empty, and so are those
// beyond the first kMaxHeaderBytes.
std::vector<std::string> HeaderLines(const std::string& FileName) {
  TTextFile probe;  // raises the platform's I/O error for a file we cannot read
  AssignFile(probe, FileName);
  Reset(probe);
  CloseFile(probe);
  std::unique_ptr<std::FILE, TFileCloser> f(std::fopen(FileName.c_str(), "rb"));
  if (!f) throw EInOutError("Access denied", ioAccessDenied);

  std::string head;
  int cr = 0, lf = 0;
  for (int c; (cr < 4 && (cr > 0 || lf < 4)) && head.size() < kMaxHeaderBytes &&
              (c = std::getc(f.get())) != EOF;) {
    head += static_cast<char>(c);
    cr += c == '\r';
    lf += c == '\n';
  }
  std::vector<std::string> lines;
  const char end = cr > 0 ? '\r' : '\n';
  size_t i = 0;
  while (lines.size() < 4 && i < head.size()) {
    size_t j = head.find(end, i);
    if (j == std::string::npos) j = head.size();
    lines.push_back(head.substr(i, j - i));
    i = j + 1;
    if (end == '\r' && i < head.size() && head[i] == '\n') ++i;
  }
  lines.resize(4);
  return lines;
}

}  // namespace

int ReadHeaderOfASC(const std::string& FileName, std::string& Comment, int& NC, int& NR,
                    bool& RowAttribs, bool& ColNames, bool& RowNames, bool& ScaleTypes) {
  const std::vector<std::string> lines = HeaderLines(FileName);
  int code = 0;
  Comment = lines[0];
  if (Comment.find('\n') != std::string::npos) code = -4;
  if (!LeadingInt(lines[1], NC)) code = -1;
  if (code == 0 && !LeadingInt(lines[2], NR)) code = -2;
  if (code == 0) code = ReadFlags(lines[3], RowAttribs, ColNames, RowNames, ScaleTypes);
  return code;
}

int ReadHeaderOfASC(TStream* Stream, std::string& Comment, int& NC, int& NR, bool& RowAttribs,
                    bool& ColNames, bool& RowNames, bool& ScaleTypes) {
  if (!Stream) throw EQuorFileSysError("ReadHeaderOfASC: no stream");
  bool atEnd = false;
  Comment = ReadLnStream(Stream, atEnd, 0);
  // Each number is scanned within its own line, so a line holding only the number cannot take
  // the next line's end (and with it the next line) along.
  TStringStream columns(ReadLnStream(Stream, atEnd, 0));
  NC = ScanStreamDecimal(&columns);
  TStringStream rows(ReadLnStream(Stream, atEnd, 0));
  NR = ScanStreamDecimal(&rows);
  return ReadFlags(ReadLnStream(Stream, atEnd, 0), RowAttribs, ColNames, RowNames, ScaleTypes);
}

}  // namespace quor
