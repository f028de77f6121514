// TColorArray: the colour map of the contour plot, the colour scale and the 3-D plots, with its
// interpolating fill, nearest-colour search, range copy and colour-table text file.
#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>
#include <new>
#include <string>

#include "base/Quor_quorcolors.h"
#include "base/Quor_streams.h"
#include "platform/core/MathRtl.h"
#include "platform/core/SafeSave.h"

namespace quor {
namespace {

// Limits of the colour-table reader, far beyond any real table: a line holds at most 64 Ki
// characters, a file at most 16 Mi colours, and a table grows at most 64 Ki entries beyond the
// colours its file holds (the entries before the first one stored).
constexpr size_t kMaxColorLine = size_t{1} << 16;
constexpr int64_t kMaxFileColors = int64_t{1} << 24;
constexpr int64_t kMaxUnheldColors = int64_t{1} << 16;

// Parses "first last" at the start of a header line; the rest of the line is ignored.
bool ParseHeader(const std::string& Line, int& First, int& Last) {
  std::size_t p = 0;
  auto Number = [&](int& Out) {
    while (p < Line.size() && (Line[p] == ' ' || Line[p] == '\t')) ++p;
    bool neg = false;
    if (p < Line.size() && (Line[p] == '-' || Line[p] == '+')) neg = Line[p++] == '-';
    const std::size_t start = p;
    int64_t v = 0;
    while (p < Line.size() && std::isdigit(static_cast<unsigned char>(Line[p]))) {
      v = v * 10 + (Line[p++] - '0');
      if (v > int64_t(std::numeric_limits<int>::max()) + 1) return false;
    }
    if (p == start) return false;
    if (neg) v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    Out = static_cast<int>(v);
    return true;
  };
  if (!Number(First)) return false;
  // The two numbers must be apart: "12" is one number, not 1 and 2.
  if (p >= Line.size() || (Line[p] != ' ' && Line[p] != '\t')) return false;
  return Number(Last);
}

// Writes line 1 and the colour lines of FirstElem..LastElem of Table, clamped into its range,
// in pieces to Put.
void WriteTable(const TColorArray& Table, int FirstElem, int LastElem,
                const std::function<void(const std::string&)>& Put) {
  if (LastElem < FirstElem) std::swap(FirstElem, LastElem);
  FirstElem = std::max(FirstElem, 1);
  LastElem = std::min(LastElem, Table.Size());
  std::string text = std::to_string(FirstElem) + " " + std::to_string(LastElem) + "\r\n";
  for (int ix = FirstElem; ix <= LastElem; ++ix) {
    text += ColorToHexStr(Table.ColorElem(ix));
    text += "\r\n";
    if (text.size() >= 65536) {
      Put(text);
      text.clear();
    }
  }
  Put(text);
}

}  // namespace

TColorArray::TColorArray(TComponent* AOwner) : TComponent(AOwner) {
  try {
    FColArray.assign(1000, clBlack);
  } catch (const std::bad_alloc&) {
    throw EQuorColArrayError(MessagePrefix() + ": not enough memory on heap");
  }
  FNColors = 1000;
  FillByInterpolation(0, ColorArray_Rainbow);
}

TColorArray::~TColorArray() = default;

std::string TColorArray::MessagePrefix() const { return "Component \"" + Name() + "\""; }

void TColorArray::Assign(TPersistent* Source) {
  if (auto* Src = dynamic_cast<TColorArray*>(Source)) {
    if (Src == this) return;
    FColArray = Src->FColArray;
    FNColors = Src->FNColors;
    return;
  }
  TComponent::Assign(Source);
}

void TColorArray::AssignTo(TPersistent* Dest) {
  if (auto* D = dynamic_cast<TColorArray*>(Dest)) {
    D->Assign(this);
    return;
  }
  TComponent::AssignTo(Dest);
}

bool TColorArray::IsEqual(const TColorArray* OtherColorArray) const {
  if (OtherColorArray == nullptr || OtherColorArray->FNColors != FNColors) return false;
  return std::equal(FColArray.begin(), FColArray.end(), OtherColorArray->FColArray.begin(),
                    OtherColorArray->FColArray.end());
}

void TColorArray::Changed() {
  if (OnChange) OnChange(this);
}

void TColorArray::SetSize(int Value) {
  if (Value > 0 && Value != FNColors) Resize(Value);
}

bool TColorArray::Resize(int n) {
  if (n == FNColors) return true;
  if (n < 1) return false;
  std::vector<TColor> Fresh;
  try {
    Fresh.assign(static_cast<std::size_t>(n), clBlack);
  } catch (const std::bad_alloc&) {
    throw EQuorColArrayError(MessagePrefix() + ": not enough memory");
  }
  const std::size_t Keep = std::min(FColArray.size(), Fresh.size());
  std::copy_n(FColArray.begin(), Keep, Fresh.begin());
  FColArray.swap(Fresh);
  FNColors = n;
  Changed();
  return true;
}

TColor TColorArray::GetColorElem(int ix) const {
  if (FColArray.empty()) return 0;
  ix = std::clamp(ix, 1, FNColors);
  return FColArray[static_cast<std::size_t>(ix - 1)];
}

void TColorArray::SetColorElem(int ix, TColor Value) {
  if (ix < 1 || ix > FNColors) return;
  FColArray[static_cast<std::size_t>(ix - 1)] = Value;
  Changed();
}

void TColorArray::Fill(TColor Color) {
  std::fill(FColArray.begin(), FColArray.end(), Color);
  Changed();
}

void TColorArray::FillByInterpolation(int DiscreteLevels, std::span<const TColor> Colors) {
  // Without support colours there is nothing to interpolate between.
  if (Colors.empty()) return;
  const int h = static_cast<int>(Colors.size()) - 1;
  const double N = FNColors;
  const double D = DiscreteLevels;
  for (int k = 1; k <= FNColors; ++k) {
    TColor c = Colors[0];
    if (h > 0) {
      double m = k;
      if (DiscreteLevels > 0) {
        const double q = static_cast<double>(Round(k / N * D));
        m = static_cast<double>(Round(q * (N / D)));
      }
      const int idx = std::clamp(static_cast<int>(h * (m - 1) / N), 0, h - 1);
      const double frac = h * m / N - idx;
      c = InterpolateColor(Colors[static_cast<std::size_t>(idx)],
                           Colors[static_cast<std::size_t>(idx) + 1], frac);
    }
    FColArray[static_cast<std::size_t>(k - 1)] = c;
  }
  Changed();
}

int TColorArray::ColorToIndex(TColor cl, double& distance) const {
  distance = 1.0;
  int Result = 1;
  for (int k = 1; k <= FNColors; ++k) {
    const double d = RGBColorDistance(cl, FColArray[static_cast<std::size_t>(k - 1)]);
    if (d < distance) {
      distance = d;
      Result = k;
    }
  }
  return Result;
}

void TColorArray::CopyFrom(const TColorArray* ColArraySource, int SourceElemLo, int SourceElemHi,
                           int DestElem) {
  if (ColArraySource == nullptr) return;
  const int SrcSize = ColArraySource->Size();
  int Lo = std::clamp(SourceElemLo, 1, std::max(SrcSize, 1));
  int Hi = std::clamp(SourceElemHi, 1, std::max(SrcSize, 1));
  if (Hi < Lo) std::swap(Lo, Hi);
  // Taken first, so that a copy within one table works as if from a separate one.
  std::vector<TColor> Taken;
  Taken.reserve(static_cast<std::size_t>(Hi - Lo + 1));
  for (int ix = Lo; ix <= Hi; ++ix) Taken.push_back(ColArraySource->ColorElem(ix));
  for (int ix = Lo; ix <= Hi; ++ix) {
    const int64_t Dest = int64_t(ix) - Lo + DestElem;
    if (Dest >= 1 && Dest <= FNColors)
      FColArray[static_cast<std::size_t>(Dest - 1)] = Taken[static_cast<std::size_t>(ix - Lo)];
  }
  Changed();
}

void TColorArray::InvertColors() {
  for (TColor& c : FColArray) c = InvertColor(c);
  Changed();
}

void TColorArray::MirrorColors() {
  std::reverse(FColArray.begin(), FColArray.end());
  Changed();
}

// ---------------------------------------------------------------------------------------------
// Colour-table file

bool TColorArray::LoadFromFile(const std::string& FileName, bool AdjustSize) {
  try {
    TTextFile f;
    AssignFile(f, FileName);
    Reset(f);
    const bool Result = ReadFromOpenTextFile(f, AdjustSize);
    CloseFile(f);
    return Result;
  } catch (const std::exception&) {
    return false;
  }
}

bool TColorArray::StoreOnFile(int FirstElem, int LastElem, const std::string& FileName) {
  // Written whole or not at all: a failed save keeps the old file.
  try {
    SaveFileSafely(FileName, [&](TStream& Out) {
      WriteTable(*this, FirstElem, LastElem, [&Out](const std::string& Text) {
        Out.WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
      });
    });
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool TColorArray::WriteToOpenTextFile(TTextFile& f, int FirstElem, int LastElem) {
  try {
    WriteTable(*this, FirstElem, LastElem,
               [&f](const std::string& Text) { f.WriteText(Text.data(), Text.size()); });
  } catch (const std::exception&) {
    // A failed write is reported by the result, not passed on.
    return false;
  }
  return true;
}

bool TColorArray::ReadFromOpenTextFile(TTextFile& f, bool AdjustSize) {
  int First = 0;
  int Last = 0;
  try {
    std::string Header;
    if (ReadBoundedLine(f, Header, kMaxColorLine) != 1) return false;
    if (!ParseHeader(Header, First, Last)) return false;
  } catch (const std::exception&) {
    return false;
  }

  // The colour lines are read before the table is touched: a file that ends early is refused
  // whole, and the table grows only as far as the lines read justify.
  const int NewSize = (AdjustSize && Last >= 1) ? Last : FNColors;
  bool Result = NewSize >= Last && int64_t{Last} - First < kMaxFileColors;
  std::vector<TColor> Lines;
  if (Result) {
    try {
      std::string Line;
      for (int64_t ix = First; Result && ix <= Last; ++ix) {
        Result = ReadBoundedLine(f, Line, kMaxColorLine) == 1;
        if (Result) Lines.push_back(HexStrToColor(Line));
      }
    } catch (const std::exception&) {
      Result = false;
    }
  }
  const int64_t Held = static_cast<int64_t>(Lines.size());
  if (Result && NewSize > FNColors && NewSize - Held > kMaxUnheldColors) Result = false;
  if (Result) {
    try {
      Resize(NewSize);
    } catch (const EQuorColArrayError&) {
      Result = false;
    }
  }
  if (Result) {
    int64_t ix = First;
    for (TColor c : Lines) SetColorElem(static_cast<int>(ix++), c);
  }
  Changed();
  return Result;
}

}  // namespace quor
