// TDataTable's ASC text file: the common four-line header, the column names, one line per row
// with its attribute, name and cells, and the block of scale types and category names.
// Files are untrusted on reading: the counts of the header are checked against the file's size
// before anything is allocated, and every token is read with a bound given by the file itself.
// A cell token, a line of the scale-type block and a run of separators hold at most 16 MiB; a
// longer one ends the import as a cell that cannot be read. Saving writes the whole file or
// keeps the old one.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "base/Quor_filesys.h"
#include "base/Quor_stringl.h"
#include "math/Quor_datatable.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SafeSave.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TextFile.h"

namespace quor {

namespace {

constexpr size_t kNameLen = 50;
constexpr const char* kEmptyName = "(.;#;.)";
constexpr size_t kFlushAt = 1 << 18;
// Far beyond any cell, scale-type line or blank run of a real file.
constexpr size_t kMaxAscToken = size_t{1} << 24;
// The widest field of a cell value; shorter texts are padded with blanks in front.
constexpr int kCellWidth = 12;
// Decimals up to which cell values are formatted here rather than by strff.
constexpr int kFastDecimals = 18;

// ---- writing

// The common case of AppendCellValue: at most 12 digits shown, the first of them not zero, and
// the digits beyond them clearly away from a half. Then rounding to 18 digits cannot reach the
// half, and the direct rounding of to_chars gives strff's text. False for the other cases.
bool AppendPlainCellValue(std::string& Out, double x, int Decimals) {
  static const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
  // Exact powers, one rounding: t is off by less than 1.2e-4, the 18 digits by 5e-7.
  const double t = std::fabs(x) * kPow10[Decimals];
  if (!(t >= 1 && t < 1e12) || std::fabs(t - std::floor(t) - 0.5) < 1e-3) return false;
  char buf[48];
  const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, Decimals);
  const size_t n = static_cast<size_t>(res.ptr - buf);
  if (n < kCellWidth) Out.append(kCellWidth - n, ' ');
  Out.append(buf, n);
  return true;
}

// strff(x, 12, Decimals) for finite x and 0 <= Decimals <= 18, without strff's exact decimal
// expansion: the 18 significant digits rounded half to even come from to_chars (the same digits
// the classic conversion keeps), then the rounding half up to the decimals shown follows it.
void AppendCellValue(std::string& Out, double x, int Decimals) {
  if (!std::isfinite(x) || Decimals < 0 || Decimals > kFastDecimals) {
    Out += strff(x, kCellWidth, Decimals);
    return;
  }
  if (AppendPlainCellValue(Out, x, Decimals)) return;
  char dig[20];
  int nd = 0;   // significant digits in dig, none for zero
  int exp = 0;  // |x| = 0.dig * 10^exp
  if (x != 0) {
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x),
                                   std::chars_format::scientific, 17);
    // d.ddddddddddddddddde+XX
    dig[nd++] = buf[0];
    const char* p = buf + 2;
    while (*p != 'e') dig[nd++] = *p++;
    int e = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), res.ptr, e);
    exp = e + 1;
    while (nd > 0 && dig[nd - 1] == '0') --nd;
    const int keep = exp + Decimals;
    if (nd > keep) {
      if (keep < 0) {
        nd = 0;
      } else {
        const bool up = dig[keep] >= '5';
        nd = keep;
        if (up) {
          int i = nd;
          while (i > 0 && dig[i - 1] == '9') dig[--i] = '0';
          if (i == 0) {
            dig[0] = '1';
            nd = 1;
            ++exp;
          } else {
            ++dig[i - 1];
          }
        }
        while (nd > 0 && dig[nd - 1] == '0') --nd;
      }
      if (nd == 0) exp = 0;
    }
  }
  auto digitAt = [&](int i) { return i >= 0 && i < nd ? dig[i] : '0'; };
  // Finite doubles have at most 309 integer digits.
  char text[kCellWidth + 312 + kFastDecimals];
  char* q = text;
  const bool minus = std::signbit(x) && nd > 0;
  const int len = (minus ? 1 : 0) + std::max(exp, 1) + (Decimals > 0 ? Decimals + 1 : 0);
  for (int i = len; i < kCellWidth; ++i) *q++ = ' ';
  if (minus) *q++ = '-';
  if (exp <= 0)
    *q++ = '0';
  else
    for (int i = 0; i < exp; ++i) *q++ = digitAt(i);
  if (Decimals > 0) {
    *q++ = '.';
    for (int i = 0; i < Decimals; ++i) *q++ = digitAt(exp + i);
  }
  Out.append(text, static_cast<size_t>(q - text));
}

// The name field. The reader takes a quote inside a quoted part as that part's end, so a name
// holding both blanks and quotes gets quotes around its blank runs only and its own quotes
// doubled outside them; "a b" stays "\"a b\"" and a"b stays a""b. Control characters would
// end the name (or the line) and are written as blanks.
void AppendName(std::string& Out, const std::string& Name) {
  std::string n = Name;
  for (char& c : n)
    if (static_cast<unsigned char>(c) < ' ') c = ' ';
  n = StripLTBlanks(n);
  if (n.empty()) {
    Out += kEmptyName;
    return;
  }
  const bool blank = n.find(' ') != std::string::npos;
  const bool quote = n.find('"') != std::string::npos;
  if (!quote) {
    if (blank) Out += '"';
    Out += n;
    if (blank) Out += '"';
    return;
  }
  bool quoted = false;
  for (char c : n) {
    if (c == '"') {
      if (quoted) Out += '"';
      quoted = false;
      Out += "\"\"";
    } else if (c == ' ' && !quoted) {
      Out += "\" ";
      quoted = true;
    } else {
      Out += c;
    }
  }
  if (quoted) Out += '"';
}

// ---- reading

// The file's words and lines with the name form of the format.
class TAscReader : public TStreamTokenReader {
 public:
  explicit TAscReader(TFileStream& File)
      : TStreamTokenReader(&File, false, 1 << 16, kMaxAscToken, kMaxAscToken) {}

  // Past the four header lines, split as ReadHeaderOfASC splits them.
  void SkipHeader() {
    int cr = 0, lf = 0;
    for (uint8_t c = 0; (cr < 4 && (cr > 0 || lf < 4)) && Next(c);) {
      cr += c == '\r';
      lf += c == '\n';
    }
  }

  // A column or row name, cut to 50 characters; the end of the file also ends it.
  std::string Name() {
    // More bytes than 50 characters can take are never kept, whatever the file holds.
    constexpr size_t kKeep = 4 * kNameLen + 8;
    std::string n;
    TQuotedStrState st = vsStart;
    for (uint8_t c = 0; Next(c);) {
      if (ParseQuotedName(static_cast<char>(c), '"', n, st)) break;
      if (n.size() > kKeep) n.resize(kKeep);
    }
    if (n == kEmptyName) return {};
    return detail::CutToChars(n, kNameLen);
  }
};

// Out of line, so that the plain path below is inlined into the cell loop.
[[gnu::noinline]] bool ToNumberByVal(std::string_view T, double& V) {
  int code = 0;
  Val(T, V, code);
  return code == 0;
}

// Val's reading of a number. A token that from_chars takes whole in its plain decimal form is
// one Val would rebuild unchanged and hand to from_chars, so that form is converted directly.
inline bool ToNumber(std::string_view T, double& V) {
  const size_t d = !T.empty() && T[0] == '-';
  if (T.size() > d && ((T[d] >= '0' && T[d] <= '9') || T[d] == '.')) {
    double v = 0;
    const auto r = std::from_chars(T.data(), T.data() + T.size(), v);
    if (r.ec == std::errc() && r.ptr == T.data() + T.size()) {
      V = v;
      return true;
    }
  }
  return ToNumberByVal(T, V);
}

// A row attribute: a number rounded half to even, which must fit an Integer.
bool ToAttribute(std::string_view T, int& A) {
  double v = 0;
  if (!ToNumber(T, v)) return false;
  v = std::nearbyint(v);
  if (!(v >= INT_MIN && v <= INT_MAX)) return false;
  A = static_cast<int>(v);
  return true;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

TMScaleType ScaleOfWord(const std::string& W) {
  const std::string u = UpperCase(W);
  if (u == "ORDINAL") return stOrdinal;
  if (u == "NOMINAL") return stNominal;
  if (u == "RATIO") return stRatio;
  // Written for stUnknown columns; without it they would come back as interval columns.
  if (u == "UNKNOWN") return stUnknown;
  return stInterval;
}

}  // namespace

std::string TDataTable::ExportAsASC(const std::string& FName, int Precision) {
  const auto write = [&](TStream& Out) {
    // A CR would end the comment line just as a LF does.
    for (char& c : FComment)
      if (c == '\n' || c == '\r') c = ' ';
    bool scales = false;
    for (const auto& vt : FVType) scales = scales || vt.MScaleType != stInterval;

    std::string out;
    out.reserve(kFlushAt + 4096);
    auto flush = [&] {
      Out.WriteBuffer(out.data(), static_cast<int64_t>(out.size()));
      out.clear();
    };
    std::string first =
        FComment.empty() ? "Exported by Quor DataTable component: " + FName : FComment;
    for (char& c : first)
      if (c == '\n' || c == '\r') c = ' ';  // also in a file name
    out += first;
    out += "\r\n";
    out += std::to_string(FNrOfCols) + "\t;nr. of columns\r\n";
    out += std::to_string(FNrOfRows) + "\t;nr. of rows\r\n";
    out += "TRUE TRUE TRUE " + BoolToStr(scales, 0) +
           "\t;row attributes, column names, row names, nominal variables\r\n";
    for (const auto& n : FColName) {
      out += '\t';
      AppendName(out, n);
      if (out.size() >= kFlushAt) flush();
    }
    out += "\r\n";
    // A caller's matrix may have been resized behind the table's back; then every value is read
    // with the matrix's own range check.
    const bool inStep =
        NumericData->NrOfColumns() == FNrOfCols && NumericData->NrOfRows() == FNrOfRows;
    for (size_t r = 0; r < static_cast<size_t>(FNrOfRows); ++r) {
      out += std::to_string(FRowAtt[r]);
      out += '\t';
      AppendName(out, FRowName[r]);
      for (size_t c = 0; c < static_cast<size_t>(FNrOfCols); ++c) {
        out += '\t';
        const uint8_t st = FCState[c][r];
        if ((st & (kNotANumber | kEmpty)) == 0) {
          const bool imputed = (st & kImputed) != 0;
          if (imputed) out += '(';
          const double v = inStep ? NumericData->Mat[c][r]
                                  : NumericData->GetVal(static_cast<int>(c) + 1,
                                                        static_cast<int>(r) + 1);
          AppendCellValue(out, v, Precision);
          if (imputed) out += ')';
        } else {
          out += (st & kEmpty) != 0 ? "###" : "NAN";
        }
      }
      out += "\r\n";
      if (out.size() >= kFlushAt) flush();
    }
    if (scales) {
      out += "<VARTYPES>\r\n";
      for (int c = 1; c <= FNrOfCols; ++c) {
        const TVTypeSpec& vt = FVType[static_cast<size_t>(c) - 1];
        if (vt.MScaleType == stInterval) continue;
        out += std::to_string(c);
        out += ' ';
        out += vt.MScaleType < MScaleTypeNames.size() ? MScaleTypeNames[vt.MScaleType] : "Unknown";
        out += ' ';
        for (int k = 1; k <= 150; ++k)
          if (!vt.IDs[k].empty()) out += "<" + std::to_string(k) + "=" + vt.IDs[k] + ">";
        out += "\r\n";
        if (out.size() >= kFlushAt) flush();
      }
      out += "</VARTYPES>\r\n";
    }
    flush();
  };
  // The file is written whole or the old one kept. A file that cannot be made is reported by
  // the message; a failed write raises as the text-file layer's write errors do.
  try {
    SaveFileSafely(FName, write);
  } catch (const EFCreateError& e) {
    return e.Message();
  } catch (const EWriteError& e) {
    throw EInOutError(e.Message(), ioDiskWrite);
  }
  return {};
}

int TDataTable::ImportASC(const std::string& FName) {
  if (!FileExists(FName)) return -8;
  const int oldCols = FNrOfCols, oldRows = FNrOfRows;
  TDataTableResizeEvent saveResize = std::move(OnResize);
  OnResize = nullptr;
  DetachMatrixChange();
  auto finish = [&] {
    AttachMatrixHandlers();
    ChangedData();
    ChangedCellStates();
    ChangedAttrib();
    ChangedNames();
    ChangedSetup();
    OnResize = std::move(saveResize);
    FireResize(oldCols, oldRows);
  };
  int code = 0;
  try {
    code = ImportASCContents(FName);
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return code;
}

int TDataTable::ImportASCContents(const std::string& FName) {
  std::string comment;
  int nc = 0, nr = 0;
  bool hasAttribs = false, hasColNames = false, hasRowNames = false, hasScales = false;
  const int header = ReadHeaderOfASC(FName, comment, nc, nr, hasAttribs, hasColNames,
                                     hasRowNames, hasScales);
  if (header != 0) return header;
  TFileStream file(FName, fmOpenRead | fmShareDenyNone);
  TAscReader in(file);
  // Every cell takes at least one character and a separator (the last one maybe none), so no
  // honest file claims more cells than this.
  const int64_t room = (file.Size() + 1) / 2;
  if (nc < 1 || nc > room) return -1;
  if (nr < 1 || static_cast<int64_t>(nc) * nr > room) return -2;
  in.SkipHeader();

  // The new contents are built aside: when memory runs out the table stays as it was.
  const size_t snc = static_cast<size_t>(nc), snr = static_cast<size_t>(nr);
  std::unique_ptr<TMatrix> mat;
  std::vector<int> rowAtt, colAtt;
  std::vector<TDTNameStr> rowName, colName;
  std::vector<TVTypeSpec> vType;
  std::vector<std::vector<uint8_t>> cState;
  try {
    mat = std::make_unique<TMatrix>(nullptr);
    mat->Resize(nc, nr);
    rowAtt.assign(snr, 0);
    colAtt.assign(snc, 0);
    rowName.reserve(snr);
    for (int r = 1; r <= nr; ++r) rowName.push_back("R-" + std::to_string(r));
    colName.reserve(snc);
    for (int c = 1; c <= nc; ++c) colName.push_back("C-" + std::to_string(c));
    vType.resize(snc);
    cState.assign(snc, std::vector<uint8_t>(snr, 0));
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  } catch (const std::length_error&) {
    Error(": not enough memory on heap");
  } catch (const EQuorMatrixError&) {
    Error(": not enough memory on heap");
  }
  FComment = comment;
  if (FExtMatAssigned) {
    NumericData->OnChange = nullptr;
    NumericData->OnSortExchange = nullptr;
  } else {
    delete NumericData;
  }
  NumericData = mat.release();
  FExtMatAssigned = false;
  FRowAtt.swap(rowAtt);
  FColAtt.swap(colAtt);
  FRowName.swap(rowName);
  FColName.swap(colName);
  FVType.swap(vType);
  FCState.swap(cState);
  FNrOfCols = nc;
  FNrOfRows = nr;

  if (hasColNames)
    for (auto& n : FColName) n = in.Name();
  int code = 0;
  int r = 1;
  // Views of the reader's block; the spares hold words that cross blocks.
  std::string_view tok, more;
  std::string spare, spareMore;
  for (; r <= nr && code == 0; ++r) {
    const size_t ri = static_cast<size_t>(r) - 1;
    if (hasAttribs) {
      int a = 0;
      if (!in.Token(tok, spare) || !ToAttribute(tok, a)) {
        code = -5;
        break;
      }
      FRowAtt[ri] = a;
    }
    if (hasRowNames) FRowName[ri] = in.Name();
    for (int c = 1; c <= nc; ++c) {
      if (!in.Token(tok, spare)) {
        code = -6;
        break;
      }
      double v = 0;
      if (tok[0] == 'N' && tok == "NAN") {
        SetCellState(c, r, kNotANumber);
      } else if (tok[0] == '#' && tok == "###") {
        SetCellState(c, r, kEmpty);
      } else if (tok[0] == '(') {
        // The imputed form "(", the value padded with blanks, ")".
        std::string_view inner = tok.substr(1);
        if (inner.empty() && in.Token(more, spareMore)) inner = more;
        if (inner.size() < 2 || inner.back() != ')' ||
            !ToNumber(inner.substr(0, inner.size() - 1), v)) {
          code = -6;
          break;
        }
        Value(c, r) = v;
        SetCellState(c, r, kImputed);
      } else if (ToNumber(tok, v)) {
        Value(c, r) = v;
      } else {
        code = -6;
        break;
      }
    }
    if (code != 0) break;
  }
  if (code != 0 && r < nr) {
    // Only the rows up to the failing one stay.
    const size_t keep = static_cast<size_t>(r);
    FRowAtt.resize(keep);
    FRowName.resize(keep);
    for (auto& col : FCState) {
      col.resize(keep);
      col.shrink_to_fit();
    }
    FNrOfRows = r;
    NumericData->Resize(nc, r);
  }

  if (hasScales) {
    bool open = false;
    std::string line;
    while (in.Line(line)) {
      const std::string up = UpperCase(line);
      if (up.find("</VARTYPES>") != std::string::npos)
        open = false;
      else if (up.find("<VARTYPES>") != std::string::npos)
        open = true;
      else if (open)
        ApplyScaleTypeLine(line);
    }
  }
  return code;
}

// "c Scale <k=name><k=name>...": the scale of column c and the names of its categories.
void TDataTable::ApplyScaleTypeLine(const std::string& Line) {
  size_t i = 0;
  while (i < Line.size() && IsSpace(Line[i])) ++i;
  if (i == Line.size()) return;  // a blank line says nothing
  size_t j = i;
  while (j < Line.size() && !IsSpace(Line[j])) ++j;
  const int col = StrToInt(std::string_view(Line).substr(i, j - i));
  i = j;
  while (i < Line.size() && IsSpace(Line[i])) ++i;
  j = i;
  while (j < Line.size() && !IsSpace(Line[j])) ++j;
  const TMScaleType st = ScaleOfWord(Line.substr(i, j - i));
  if (st == stInterval) return;
  SetMScaleType(col, st);
  for (size_t p = Line.find('<', j); p != std::string::npos; p = Line.find('<', p)) {
    const size_t close = Line.find('>', p + 1);
    if (close == std::string::npos) break;  // an unfinished group names nothing
    const size_t eq = Line.find('=', p + 1);
    if (eq < close) {
      int k = 0;
      if (TryStrToInt(std::string_view(Line).substr(p + 1, eq - p - 1), k))
        SetNominalID(col, k, Line.substr(eq + 1, close - eq - 1));
    }
    p = close + 1;
  }
}

}  // namespace quor
