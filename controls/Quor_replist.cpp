// The report list's data store: cells in a string array seen through its sort order, the
// check-state character of check columns, column metadata and the XML-like list file.
#include "controls/Quor_replist.h"

#include <algorithm>
#include <climits>
#include <new>

#include "base/Quor_htmlsupport.h"
#include "base/Quor_streams.h"
#include "platform/core/Codepage.h"
#include "platform/core/MathRtl.h"
#include "platform/core/SafeSave.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf8.h"

namespace quor {

namespace {

std::string Cut(const std::string& s, size_t n) {
  // From here on s is longer than n bytes, so s[n] exists.
  if (s.size() <= n) return s;
  // Steps back from n while the byte there continues a character. A one-byte letter followed by a
  // two-byte one, cut at 2, comes back as the single letter.
  size_t k = n;
  while (k > 0 && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) --k;  // whole characters
  return s.substr(0, k);
}

// Control characters (line breaks in a cell among them) go out as numeric entities, so that the
// reader, which takes a text up to its closing tag, gets them back as they were.
std::string Esc(const std::string& s) {
  std::string r = MakeStringHTMLCompatible(s);
  // The usual text has no control characters and is returned without the second pass.
  if (std::none_of(r.begin(), r.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }))
    return r;
  std::string out;
  out.reserve(r.size() + 16);
  for (char c : r) {
    if (c == 0) continue;  // no character reference stands for it
    // A line feed becomes &#10; here. This runs after the HTML conversion, which would otherwise
    // get to see the ampersand added now.
    if (static_cast<unsigned char>(c) < 32)
      out += "&#" + std::to_string(static_cast<unsigned char>(c)) + ";";
    else
      out += c;
  }
  return out;
}

// Bytes that are no UTF-8 read as the Windows-1252 characters the writer turns them into, and NUL
// bytes are dropped as the writer drops them, so a text read from a damaged file is the one a
// save and a second read give.
std::string RepairUtf8(std::string s) {
  // Valid text without NUL is returned unchanged, which spares the rebuilding for ordinary files.
  if (IsValidUtf8(s) && s.find('\0') == std::string::npos) return s;
  std::string r;
  r.reserve(s.size() + s.size() / 2);
  for (size_t i = 0; i < s.size();) {
    const size_t at = i;
    const int cp = Utf8DecodeNext(s, i);
    // A positive code point is copied as its original bytes, zero is a NUL and falls through both
    // tests, and a negative result marks a bad byte. A lone 0xE9, for instance, becomes the two
    // bytes C3 A9.
    if (cp > 0)
      r.append(s, at, i - at);
    else if (cp < 0)
      Utf8Append(r, Cp1252ToCodePoint(static_cast<uint8_t>(s[at])));
  }
  return r;
}

std::string Element(const std::string& Name, const std::string& Attrs, const std::string& Text) {
  return "<" + Name + Attrs + ">" + Text + "</" + Name + ">";
}

std::string Attr(const std::string& Name, long long Value) {
  return " " + Name + "=\"" + std::to_string(Value) + "\"";
}

// Optional blanks, an optional sign and decimal digits from Pos; 0 when there are none.
// Saturates instead of wrapping on absurd digit runs.
long long ReadNumber(const std::string& s, size_t Pos) {
  while (Pos < s.size() && s[Pos] == ' ') ++Pos;
  bool neg = false;
  if (Pos < s.size() && (s[Pos] == '-' || s[Pos] == '+')) neg = s[Pos++] == '-';
  long long v = 0;
  while (Pos < s.size() && s[Pos] >= '0' && s[Pos] <= '9') {
    // The cap of 2^40 leaves room for another factor of ten, so the product cannot overflow
    // however many digits follow. Any character that is no digit ends the number, the closing
    // quote of an attribute included.
    v = std::min<long long>(v * 10 + (s[Pos++] - '0'), 1LL << 40);
  }
  return neg ? -v : v;
}

// The number of attribute Name (lower case) in the lower-cased attribute text; Found tells
// whether it is there at all.
long long AttrNumber(const std::string& Attrs, const std::string& Name, bool* Found = nullptr) {
  const std::string key = Name + "=\"";
  for (size_t p = Attrs.find(key); p != std::string::npos; p = Attrs.find(key, p + 1)) {
    // The name must start the text or follow a blank; otherwise ix would also be found at the end
    // of a longer name such as matrix.
    if (p == 0 || Attrs[p - 1] == ' ') {
      if (Found) *Found = true;
      return ReadNumber(Attrs, p + key.size());
    }
  }
  if (Found) *Found = false;
  return 0;
}

// Needed for attributes whose presence is the message: checked="" reads as the number 0, just like
// a missing one.
bool HasAttr(const std::string& Attrs, const std::string& Name) {
  bool found = false;
  AttrNumber(Attrs, Name, &found);
  return found;
}

// The quoted value of Name, or "" when absent.
std::string AttrText(const std::string& Attrs, const std::string& Name) {
  const std::string key = Name + "=\"";
  for (size_t p = Attrs.find(key); p != std::string::npos; p = Attrs.find(key, p + 1)) {
    if (p == 0 || Attrs[p - 1] == ' ') {
      const size_t b = p + key.size();
      const size_t e = Attrs.find('"', b);
      // Without a closing quote the value runs to the end of the text.
      return Attrs.substr(b, e == std::string::npos ? std::string::npos : e - b);
    }
  }
  return {};
}

// Attribute names and numbers are ASCII: folding A..Z is all the matching needs.
std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// ReadNumber can return up to 2^40, beyond the range of int; a plain cast could turn such an index
// into a small, valid-looking one.
int ClampInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

}  // namespace

TRLData::TRLData(TComponent* AOwner) : TComponent(AOwner) {
  try {
    FCells = std::make_unique<TStringArray>(nullptr);
    FCells->SetAllocRowsBy(10);
    // The store is kept at one row or more even when the list has none, so FNrOfRows and not the
    // store tells how many rows count.
    FCells->Resize(1, 1);
    FCells->Clear();
    FColNames.assign(1, "C-1");
    FColFormats.assign(1, "");
    FCheckModes.assign(1, cmNone);
  } catch (const std::bad_alloc&) {
    Fail("failed to initialize (out of memory)");
  }
  WireCells();
}

TRLData::~TRLData() = default;

void TRLData::Fail(const std::string& Text) const {
  // Does not return, so callers can rely on the statements after a failed step not being run.
  throw EQuorRLDataError("Component \"" + Name() + "\": " + Text);
}

void TRLData::WireCells() {
  // The lambda looks up OnBeforeSortExchange at each call, so the handler may be set later. It
  // belongs to this one cell store: after FCells is replaced, WireCells has to run again.
  FCells->OnBeforeSortExchange = [this](TObject*, const std::string& In, std::string& Out) {
    if (OnBeforeSortExchange) OnBeforeSortExchange(this, In, Out);
  };
}

void TRLData::UpdateProgress(int Rows) {
  const long long t = static_cast<long long>(Rows) * (FNrOfColumns + 1);
  // At least 1, because ReadBody divides by it. The count includes column 0: 50 rows of 3 columns
  // give 200 cells and a step of 3.
  FProgTotal = t <= 0 ? 1 : ClampInt(t);
  FProgStep = FProgTotal / 100 + 1;
}

void TRLData::SetNrOfColumns(int Value) {
  const int n = std::max(Value, 1);
  if (n != FNrOfColumns) ForgetSort();
  // FNrOfColumns still has the old count here, so a failed resize leaves the recorded number of
  // columns as it was.
  if (!FCells->Resize(n, std::max(FNrOfRows, 1))) Fail("not enough memory on heap");
  try {
    FColNames.resize(static_cast<size_t>(n));
    FColFormats.resize(static_cast<size_t>(n));
    FCheckModes.resize(static_cast<size_t>(n), cmNone);
  } catch (const std::bad_alloc&) {
    Fail("not enough memory on heap");
  }
  // Only columns beyond the old count get defaults: going from 2 to 4 names the new ones C-3 and
  // C-4. FNrOfColumns is therefore updated after this loop.
  for (int i = FNrOfColumns; i < n; ++i) {
    FColNames[static_cast<size_t>(i)] = "C-" + std::to_string(i + 1);
    FColFormats[static_cast<size_t>(i)].clear();
    FCheckModes[static_cast<size_t>(i)] = cmNone;
  }
  FNrOfColumns = n;
  UpdateProgress(FNrOfRows);
}

void TRLData::SetNrOfRows(int Value) {
  const int n = std::max(Value, 0);
  if (n != FNrOfRows) ForgetSort();
  if (n > 0) {
    if (!FCells->Resize(FNrOfColumns, n)) Fail("not enough memory on heap");
  } else {
    // The store keeps its one row; emptied, so rows added later do not bring old texts back.
    FCells->Clear();
  }
  FNrOfRows = n;
  UpdateProgress(n);
}

// Resizing the cell store puts the rows back into their entry order; the recorded sort must
// not outlive it (the view would show an arrow over an unsorted column).
void TRLData::ForgetSort() {
  FSortColumn = -1;
  FSortColumnSec = -1;
}

void TRLData::SetCommonHeader(const std::string& Value) {
  if (Value != FCommonHeader) FCommonHeader = Value;
}

std::string TRLData::ColumnName(int Col) const {
  return Col >= 1 && Col <= FNrOfColumns ? FColNames[static_cast<size_t>(Col - 1)] : std::string();
}

void TRLData::SetColumnName(int Col, const std::string& Value) {
  // The limit counts bytes, and Cut keeps it from splitting a character. Columns out of range are
  // ignored.
  if (Col >= 1 && Col <= FNrOfColumns) FColNames[static_cast<size_t>(Col - 1)] = Cut(Value, kRLNameLength);
}

std::string TRLData::ColumnFormat(int Col) const {
  return Col >= 1 && Col <= FNrOfColumns ? FColFormats[static_cast<size_t>(Col - 1)] : std::string();
}

void TRLData::SetColumnFormat(int Col, const std::string& Value) {
  if (Col >= 1 && Col <= FNrOfColumns)
    FColFormats[static_cast<size_t>(Col - 1)] = Cut(Value, kRLFormatLength);
}

TCheckMode TRLData::CheckMode(int Col) const {
  return Col >= 1 && Col <= FNrOfColumns ? FCheckModes[static_cast<size_t>(Col - 1)] : cmNone;
}

void TRLData::SetCheckMode(int Col, TCheckMode Value) {
  const TCheckMode old = CheckMode(Col);
  if (Col < 1 || Col > FNrOfColumns || old == Value) return;
  // A conversion is one change of the mode, not a change notice per cell.
  TNotifyEvent saved = std::move(FCells->OnChange);
  FCells->OnChange = nullptr;
  for (int r = 1; r <= FNrOfRows; ++r) {
    const std::string s = FCells->GetString(Col, r);
    // Check columns keep the state as the first character of the cell: "abc" becomes " abc", and
    // "Xabc" goes back to "abc". Empty cells stay empty, which reads as unchecked without text.
    if (old == cmNone) {
      if (!s.empty()) FCells->SetString(Col, r, " " + s);
    } else if (Value == cmNone) {
      if (!s.empty()) FCells->SetString(Col, r, s.substr(1));
    }
  }
  FCheckModes[static_cast<size_t>(Col - 1)] = Value;
  // A box column may have several marks, of which a radio column could not keep more than one, so
  // all are cleared. The change from radio to box keeps the cells as they are.
  if (old == cmBox && Value == cmRadio) SetColumnChecks(Col, false);
  FCells->OnChange = std::move(saved);
}

std::string TRLData::Elem(int Col, int Row) const {
  if (Row < 1 || Row > FNrOfRows) return {};
  std::string s = FCells->GetString(Col, Row);
  // Callers get the text without the state character; Checked reads that character separately.
  if (CheckMode(Col) != cmNone && !s.empty()) s.erase(0, 1);
  return s;
}

void TRLData::SetElem(int Col, int Row, const std::string& Value) {
  // Column 0 is accepted. It has no check mode, so its text is stored as it stands.
  if (Row < 1 || Row > FNrOfRows || Col < 0 || Col > FNrOfColumns) return;
  if (CheckMode(Col) == cmNone) {
    FCells->SetString(Col, Row, Value);
    return;
  }
  const std::string s = FCells->GetString(Col, Row);
  // The present state is carried over to the new text, and a cell that was empty starts out
  // unchecked.
  FCells->SetString(Col, Row, (s.empty() ? ' ' : s[0]) + Value);
}

bool TRLData::Checked(int Col, int Row) const {
  if (CheckMode(Col) == cmNone || Row < 1 || Row > FNrOfRows) return false;
  const std::string s = FCells->GetString(Col, Row);
  return !s.empty() && s[0] != ' ';
}

void TRLData::SetChecked(int Col, int Row, bool Value) {
  const TCheckMode m = CheckMode(Col);
  if (m == cmNone || Row < 1 || Row > FNrOfRows) return;
  // The whole column is cleared before the new mark is set, so that choosing one row releases the
  // one chosen before. The cell is read only afterwards and sees the cleared state.
  if (m == cmRadio) SetColumnChecks(Col, false);
  std::string s = FCells->GetString(Col, Row);
  if (s.empty()) s = " ";
  s[0] = Value ? 'X' : ' ';
  FCells->SetString(Col, Row, s);
}

void TRLData::SetColumnChecks(int Col, bool State) {
  if (Col < 1 || Col > FNrOfColumns) return;
  // Replaces the first character without asking for the mode, so the column's cells must already
  // have a state character. Empty cells gain one.
  for (int r = 1; r <= FNrOfRows; ++r) {
    std::string s = FCells->GetString(Col, r);
    if (s.empty()) s = " ";
    s[0] = State ? 'X' : ' ';
    FCells->SetString(Col, r, s);
  }
}

void TRLData::UnSort() {
  FSortColumn = -1;
  FSortColumnSec = -1;
  FCells->UnSort();
}

void TRLData::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TRLData*>(Source);
  if (!src) {
    TComponent::Assign(Source);
    return;
  }
  // Copying onto itself would be wasted work, since the source is read in full before anything is
  // replaced.
  if (src == this) return;
  try {
    // Cells and column data are first built in local objects and moved in at the end; if memory
    // runs out before that, this list still has its old cells and names.
    const int nc = src->FNrOfColumns, nr = src->FNrOfRows, rows = std::max(nr, 1);
    auto cells = std::make_unique<TStringArray>(nullptr);
    cells->SetAllocRowsBy(src->FCells->AllocRowsBy());
    if (!cells->Resize(nc, rows)) Fail("not enough memory on heap");
    for (int c = 1; c <= nc; ++c) cells->SetColAttrib(c, src->FCells->ColAttrib(c));
    // Each logical source row goes to its physical place, so the copied order shows the same
    // rows in the same sequence.
    for (int i = 1; i <= rows; ++i) {
      // If SortOrder(1) is 3, the source's first visible row is written to row 3 of the new store,
      // which is not yet sorted and takes row numbers as they are.
      const int p = src->FCells->SortOrder(i);
      for (int c = 0; c <= nc; ++c) cells->SetString(c, p, src->FCells->GetString(c, i));
      cells->SetRowAttrib(p, src->FCells->RowAttrib(i));
    }
    // Has to follow the copying: with an order already in force, SetString would address rows
    // through it and the texts would end up elsewhere.
    for (int i = 1; i <= rows; ++i) cells->SetSortOrder(i, src->FCells->SortOrder(i));
    std::vector<std::string> names = src->FColNames, formats = src->FColFormats;
    std::vector<TCheckMode> modes = src->FCheckModes;
    FCells = std::move(cells);
    FColNames = std::move(names);
    FColFormats = std::move(formats);
    FCheckModes = std::move(modes);
  } catch (const std::bad_alloc&) {
    Fail("not enough memory on heap");
  }
  FNrOfColumns = src->FNrOfColumns;
  FNrOfRows = src->FNrOfRows;
  FSortColumn = src->FSortColumn;
  FSortColumnSec = src->FSortColumnSec;
  FSortAscending = src->FSortAscending;
  FHeaderSortDir = src->FHeaderSortDir;
  FComment = src->FComment;
  FCommonHeader = src->FCommonHeader;
  OnBeforeSortExchange = src->OnBeforeSortExchange;
  FDataID = src->FDataID;
  UpdateProgress(std::max(FNrOfRows, 1));
  // The new store came without a handler; only now does sorting reach this list's
  // OnBeforeSortExchange.
  WireCells();
}

void TRLData::AssignTo(TPersistent* Dest) {
  if (auto* d = dynamic_cast<TRLData*>(Dest)) d->Assign(this);
  else TComponent::AssignTo(Dest);
}

// ---- the file -------------------------------------------------------------------------------

void TRLData::WriteLines(const std::function<void(const std::string&)>& Line, bool CreateHeader,
                         const std::string& DataID) {
  Percent(0);
  // An explicit DataID goes into the file without changing FDataID.
  const std::string id = DataID.empty() ? FDataID : DataID;
  if (CreateHeader) Line("<?xml version=\"1.0\"?>");
  Line("");
  Line("<!-- TRLData / Quor Component Suite -->");
  Line("<replist sig=\"QuorSuite\" vers=\"1021\" id=\"" + Esc(id) + "\">");
  Line(Element("comment", "", Esc(FComment)));
  // The order of the elements matters to ReadBody, which applies each as it comes: cells are
  // dropped if their row is beyond the count known so far, and their text is stored according to
  // the column's check mode.
  Line(Element("numcols", "", std::to_string(FNrOfColumns)));
  Line(Element("numrows", "", std::to_string(FNrOfRows)));
  Line(Element("commonheader", "", Esc(FCommonHeader)));
  for (int i = 1; i <= FNrOfColumns; ++i) {
    // Older readers skip the unknown attribute; without it radio cells read back as text.
    const std::string mode = CheckMode(i) == cmRadio ? " checkmode=\"radio\"" : "";
    Line(Element("colname", Attr("ix", i) + mode, Esc(ColumnName(i))));
  }
  for (int i = 1; i <= FNrOfColumns; ++i)
    if (!ColumnFormat(i).empty()) Line(Element("columnformat", Attr("ix", i), Esc(ColumnFormat(i))));
  for (int i = 1; i <= FNrOfColumns; ++i)
    if (CheckMode(i) == cmBox) Line("<checkedcolumn" + Attr("ix", i) + " />");
  const long long total = static_cast<long long>(FNrOfColumns + 1) * FNrOfRows;
  // Keeps the progress notices below one hundred: 1000 rows of 4 columns make 5000 cells and a
  // step of 51. Without rows total is 0, but then the loop that divides by it does not run.
  const long long step = total / 100 + 1;
  std::string attrs;
  for (int r = 1; r <= FNrOfRows; ++r) {
    for (int c = 0; c <= FNrOfColumns; ++c) {
      if ((r + static_cast<long long>(c) * FNrOfRows) % step == 0)
        Percent(static_cast<int>(Round((c + static_cast<long double>(r) * FNrOfColumns) * 100 / total)));
      const std::string t = Esc(FCells->GetString(c, r));
      const TCheckMode m = CheckMode(c);
      // Cells left out read back as empty. For a box column this includes the lone blank, which
      // means unchecked and without text.
      if (t.empty() || (m == cmBox && t == " ")) continue;
      attrs = Attr("ix", c) + Attr("iy", r);
      if (m != cmNone && Checked(c, r)) attrs += " checked=\"\"";
      // A box cell "Xabc" is written as abc with the checked attribute; a radio cell keeps its
      // state character in the text.
      Line(Element("cell", attrs, m == cmBox ? t.substr(1) : t));
    }
  }
  Line("</replist>");
  Percent(100);
}

void TRLData::WriteToOpenXMLFile(TTextFile& F, bool CreateHeader, const std::string& DataID) {
  WriteLines([&](const std::string& s) { WriteLn(F, s); }, CreateHeader, DataID);
}

void TRLData::SaveAsXMLFile(const std::string& FileName, const std::string& DataID) {
  SaveFileSafely(FileName, [&](TStream& S) {
    std::string buf;
    auto flush = [&] {
      S.WriteBuffer(buf.data(), static_cast<int64_t>(buf.size()));
      buf.clear();
    };
    WriteLines(
        [&](const std::string& s) {
          buf += s;
          buf += "\r\n";
          // Lines are gathered into blocks of about 64 KB, so the stream is not called for each
          // cell; the flush after WriteLines writes the remainder.
          if (buf.size() >= 65536) flush();
        },
        true, DataID);
    flush();
  });
}

bool TRLData::ReadFromOpenXMLFile(TTextFile& F, const std::string& DataID) {
  Percent(0);
  const std::string want = AnsiLowerCase(DataID);
  std::string line;
  for (;;) {
    // Nothing has been cleared yet, so a file without the wanted list returns false and leaves the
    // present data as it was.
    if (ReadBoundedLine(F, line, kRLMaxHeaderLine) == 0) return false;
    line = AnsiLowerCase(line);
    if (line.find("<replist") == std::string::npos || line.find("quorsuite") == std::string::npos)
      continue;
    std::string id;
    if (const size_t p = line.find("id=\""); p != std::string::npos) {
      const size_t e = line.find('"', p + 4);
      id = Trim(ResolveHTMLEntities(
          RepairUtf8(line.substr(p + 4, e == std::string::npos ? std::string::npos : e - p - 4))));
    }
    // An empty DataID accepts the first list in the file. Both sides are in lower case, which
    // makes the comparison ignore case, and FDataID receives the lower-case form.
    if (want.empty() || id == want) {
      FDataID = id;
      break;
    }
  }
  // Set directly, not through SetCheckMode, which would convert cells that are about to be cleared
  // anyway.
  std::fill(FCheckModes.begin(), FCheckModes.end(), cmNone);
  FCells->Clear();
  // Rows are filled by their numbers from the file, so no earlier sort order may redirect them.
  UnSort();
  const bool ok = ReadBody(F);
  Percent(100);
  return ok;
}

bool TRLData::ReadBody(TTextFile& F) {
  static const TStrArray kTags{"numcols",      "numrows",      "colname", "checkedcolumn",
                               "commonheader", "columnformat", "cell",    "comment",
                               "/replist",     "invalidtag"};
  const int total = FProgTotal, step = FProgStep;
  std::string attrs, content;
  for (long long count = 1;; ++count) {
    // The result is the position in kTags, so the case numbers below depend on the order of that
    // list.
    const int tag = ReadNextTagInTextFile(F, kTags, attrs, content);
    attrs = AsciiLower(std::move(attrs));
    content = RepairUtf8(std::move(content));
    // Entities are resolved after the repair, so the text is valid UTF-8 by then; the test for &
    // skips the call for most plain cells.
    if (content.find('&') != std::string::npos) content = ResolveHTMLEntities(content);
    const int ix = ClampInt(AttrNumber(attrs, "ix"));
    switch (tag) {
      case 0: {  // numcols
        const long long n = ReadNumber(content, 0);
        // Checked before anything is allocated. The first comparison also bounds n, which can be
        // as large as 2^40, before it enters the product. A count of zero or less is ignored and
        // the present one stays.
        if (n > kRLMaxColumns || (n + 1) * std::max(FNrOfRows, 1) > kRLMaxCells) return false;
        if (n > 0) SetNrOfColumns(static_cast<int>(n));
        break;
      }
      case 1: {  // numrows
        const long long n = ReadNumber(content, 0);
        if (n > kRLMaxRows || n * (FNrOfColumns + 1) > kRLMaxCells) return false;
        if (n > 0) SetNrOfRows(static_cast<int>(n));
        break;
      }
      case 2:
        if (ix > 0) {
          SetColumnName(ix, content);
          // The mode is entered without converting cells: in a file from WriteLines the column
          // names come before the cells, and radio texts bring their state character with them.
          if (ix <= FNrOfColumns && AttrText(attrs, "checkmode") == "radio")
            FCheckModes[static_cast<size_t>(ix - 1)] = cmRadio;
        }
        break;
      case 3:
        if (ix > 0) SetCheckedColumn(ix, true);
        break;
      case 4: SetCommonHeader(content); break;
      case 5:
        if (ix > 0) SetColumnFormat(ix, content);
        break;
      case 6: {
        const int iy = ClampInt(AttrNumber(attrs, "iy"));
        // A missing iy reads as 0 and is dropped here as well. A missing ix also reads as 0, but
        // that is a real column and the text goes there.
        if (iy < 1 || iy > FNrOfRows) break;
        // Radio cells carry their state character in the text.
        if (CheckMode(ix) == cmRadio) FCells->SetString(ix, iy, content);
        else SetElem(ix, iy, content);
        // Follows the text, since SetElem only carries over the state the cell had. In a column
        // without check mode the attribute has no effect.
        if (HasAttr(attrs, "checked")) SetChecked(ix, iy, true);
        break;
      }
      case 7: FComment = content; break;
      // Only the closing tag counts as success. Any other ending returns false, with the rows and
      // cells read up to then left in place.
      case 8: return true;
      default: return false;
    }
    if (count % step == 0) Percent(static_cast<int>(Round(static_cast<long double>(count) * 100 / total)));
  }
}

bool TRLData::LoadFromXMLFile(const std::string& FileName, const std::string& DataID) {
  try {
    TTextFile f;
    AssignFile(f, FileName);
    Reset(f);
    const bool ok = ReadFromOpenXMLFile(f, DataID);
    CloseFile(f);
    // False may mean that no list matched, with the old data intact, or that the body broke off,
    // with part of the new data loaded.
    return ok;
  } catch (const Exception&) {
    // A file that cannot be opened or read is reported by the result, so callers need no handler
    // of their own for it.
    return false;
  }
}

}  // namespace quor
