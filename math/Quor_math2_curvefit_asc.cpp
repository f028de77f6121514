// TCurveFit's pairs as an ASC text file: the four-line header, the column names, one line of
// x and y per pair. Files are untrusted on reading: the reservation is bounded by the file's
// size before anything is allocated, and every word is read with a bound.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/Quor_filesys.h"
#include "base/Quor_stringl.h"
#include "math/Quor_math2.h"
#include "platform/core/SafeSave.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"

namespace quor {

namespace {

// Far beyond any line or number of an honest file; names keep less.
constexpr size_t kMaxRead = size_t{1} << 20;
constexpr size_t kMaxWord = 4096;

class TPairReader : public TStreamTokenReader {
 public:
  explicit TPairReader(TStream& S) : TStreamTokenReader(&S, false, 1 << 16, kMaxRead) {}

  // Past the four header lines, which ReadHeaderOfASC has checked already.
  void SkipHeader() {
    std::string line;
    for (int i = 0; i < 4; ++i) Line(line);
  }

  // Skips one name, quoted or plain; the end of the file also ends it.
  void SkipName() {
    std::string n;
    TQuotedStrState st = vsStart;
    for (uint8_t c = 0; Next(c);) {
      if (ParseQuotedName(static_cast<char>(c), '"', n, st)) break;
      if (n.size() > kMaxWord) n.clear();
    }
  }

  bool Number(double& V) {
    std::string t;
    int code = 0;
    if (!Token(t)) return false;
    Val(t, V, code);
    return code == 0;
  }
};

}  // namespace

std::string TCurveFit::ExportAsASC(const std::string& FName, const std::string& Comment,
                                   int Precision) const {
  std::string first = Comment.empty() ? "Exported by Quor TCurveFit component: " + FName : Comment;
  for (char& c : first)
    if (c == '\n' || c == '\r') c = ' ';
  std::string out = first + "\r\n2\t;nr. of columns\r\n" + std::to_string(FNumData) +
                    "\t;nr. of rows\r\nFALSE TRUE FALSE\t;row attributes, column names, row "
                    "names\r\nx   y\r\n";
  for (int i = 1; i <= FNumData; ++i)
    out += strff(GetDataX(i), 1, Precision) + "\t" + strff(GetDataY(i), 1, Precision) + "\r\n";
  try {
    SaveFileSafely(FName, [&](TStream& S) { S.WriteBuffer(out.data(), static_cast<int64_t>(out.size())); });
  } catch (const EFCreateError& e) {
    return e.Message();
  }
  return {};
}

int TCurveFit::ImportASC(const std::string& FName) {
  FKendallValid = false;
  std::string comment;
  int nc = 0, nr = 0;
  bool attribs = false, colNames = false, rowNames = false, scales = false;
  const int header =
      ReadHeaderOfASC(FName, comment, nc, nr, attribs, colNames, rowNames, scales);
  if (header < 0) return header;
  if (scales) return -7;
  if (nc != 2)
    throw EQuorMath2Error("TCurveFit.ImportASC: number of columns must be 2 (is actually " +
                          std::to_string(nc) + ").");
  TFileStream file(FName, fmOpenRead | fmShareDenyNone);
  if (nr < 0) return -2;
  TPairReader in(file);
  in.SkipHeader();
  if (colNames)
    for (int c = 0; c < nc; ++c) in.SkipName();
  std::vector<std::pair<double, double>> pairs;
  // Each pair takes at least two characters and a separator: a file announcing more rows than
  // it can hold ends early (-6) while being read, and reserves no more than it holds.
  pairs.reserve(static_cast<size_t>(std::min<int64_t>(nr, (file.Size() + 1) / 3)));
  for (int r = 0; r < nr; ++r) {
    double attrib = 0, x = 0, y = 0;
    if (attribs && !in.Number(attrib)) return -5;
    if (rowNames) in.SkipName();
    if (!in.Number(x) || !in.Number(y)) return -6;
    pairs.emplace_back(x, y);
  }
  // The sums then describe exactly the pairs read.
  Init();
  for (const auto& [x, y] : pairs) EnterStatValue(x, y);
  return 0;
}

}  // namespace quor
