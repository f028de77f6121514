// Font lookup (fontconfig, with the suite's name substitutions), FreeType glyph rendering with a
// shared glyph cache of bounded size, classic text metrics, and coverage blending of text into a
// pixel surface.
// One engine serves the whole process; every FreeType and fontconfig call runs under its lock.
#include "platform/graphics/FontEngine.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

namespace quor::fontengine {
namespace {

const char* const kFallbackFamily = "DejaVu Sans";

// Names a document or a form may ask for (lower case), mapped onto the metric-compatible
// families the suite installs. A name not here and not installed falls back to DejaVu Sans.
struct TSubstitute {
  const char* Name;
  const char* Family;
};
constexpr TSubstitute kSubstitutes[] = {
    {"arial", "Liberation Sans"},          {"arial narrow", "Liberation Sans"},
    {"arial black", "Liberation Sans"},    {"arial unicode ms", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},  {"microsoft sans serif", "Liberation Sans"},
    {"ms shell dlg", "Liberation Sans"},   {"ms shell dlg 2", "Liberation Sans"},
    {"tahoma", "Liberation Sans"},         {"helvetica", "Liberation Sans"},
    {"verdana", "Liberation Sans"},        {"segoe ui", "Liberation Sans"},
    {"calibri", "Liberation Sans"},        {"trebuchet ms", "Liberation Sans"},
    {"lucida sans", "Liberation Sans"},    {"lucida sans unicode", "Liberation Sans"},
    {"lucida grande", "Liberation Sans"},  {"geneva", "Liberation Sans"},
    {"system", "Liberation Sans"},         {"small fonts", "Liberation Sans"},
    {"sans serif", "Liberation Sans"},     {"sans-serif", "Liberation Sans"},
    {"times new roman", "Liberation Serif"}, {"times", "Liberation Serif"},
    {"ms serif", "Liberation Serif"},      {"georgia", "Liberation Serif"},
    {"cambria", "Liberation Serif"},       {"book antiqua", "Liberation Serif"},
    {"palatino linotype", "Liberation Serif"}, {"serif", "Liberation Serif"},
    {"courier new", "Liberation Mono"},    {"courier", "Liberation Mono"},
    {"lucida console", "Liberation Mono"}, {"consolas", "Liberation Mono"},
    {"fixedsys", "Liberation Mono"},       {"terminal", "Liberation Mono"},
    {"monospace", "Liberation Mono"},
};

std::string Lower(std::string S) {
  for (char& C : S)
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
  return S;
}

std::string Trim(const std::string& S) {
  size_t B = S.find_first_not_of(" \t");
  if (B == std::string::npos) return {};
  size_t E = S.find_last_not_of(" \t");
  return S.substr(B, E - B + 1);
}

bool SameText(const char* A, const std::string& B) { return Lower(A) == Lower(B); }

// Next code point of UTF-8 text; a malformed byte shows as U+FFFD.
uint32_t NextCodePoint(const std::string& S, size_t& I) {
  int Cp = Utf8DecodeNext(S, I);
  return Cp < 0 ? 0xFFFD : static_cast<uint32_t>(Cp);
}

// ---- fontconfig ---------------------------------------------------------------------------

struct TMatch {
  std::string Family;  // as fontconfig spells it
  std::string File;
  int Index = 0;
  bool Bold = false;    // the face itself is bold
  bool Italic = false;  // the face itself is slanted
};

// Asks fontconfig for Family and accepts the answer only if it really is that family: its own
// fallbacks would otherwise hide a missing font behind an arbitrary one.
bool MatchFamily(const std::string& Family, bool Bold, bool Italic, TMatch& Out) {
  FcPattern* Pat = FcPatternCreate();
  FcPatternAddString(Pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(Family.c_str()));
  FcPatternAddInteger(Pat, FC_WEIGHT, Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(Pat, FC_SLANT, Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(Pat, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, Pat, FcMatchPattern);
  FcDefaultSubstitute(Pat);
  FcResult Res = FcResultNoMatch;
  FcPattern* Font = FcFontMatch(nullptr, Pat, &Res);
  FcPatternDestroy(Pat);
  if (!Font) return false;

  bool Found = false;
  FcChar8* Name = nullptr;
  for (int K = 0; FcPatternGetString(Font, FC_FAMILY, K, &Name) == FcResultMatch; ++K)
    if (!Found && SameText(reinterpret_cast<const char*>(Name), Family)) {
      Found = true;
      Out.Family = reinterpret_cast<const char*>(Name);
    }
  FcChar8* File = nullptr;
  FcBool Scalable = FcFalse;
  FcPatternGetBool(Font, FC_SCALABLE, 0, &Scalable);
  if (Found && Scalable && FcPatternGetString(Font, FC_FILE, 0, &File) == FcResultMatch) {
    Out.File = reinterpret_cast<const char*>(File);
    int Index = 0, Weight = FC_WEIGHT_REGULAR, Slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(Font, FC_INDEX, 0, &Index);
    FcPatternGetInteger(Font, FC_WEIGHT, 0, &Weight);
    FcPatternGetInteger(Font, FC_SLANT, 0, &Slant);
    Out.Index = Index;
    Out.Bold = Weight >= FC_WEIGHT_DEMIBOLD;
    Out.Italic = Slant != FC_SLANT_ROMAN;
  } else {
    Found = false;
  }
  FcPatternDestroy(Font);
  return Found;
}

std::vector<std::string> ListFamilies() {
  FcPattern* Pat = FcPatternCreate();
  FcObjectSet* Objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* Set = FcFontList(nullptr, Pat, Objects);
  std::vector<std::string> Names;
  for (int I = 0; Set && I < Set->nfont; ++I) {
    FcChar8* Name = nullptr;
    for (int K = 0; FcPatternGetString(Set->fonts[I], FC_FAMILY, K, &Name) == FcResultMatch; ++K)
      Names.emplace_back(reinterpret_cast<const char*>(Name));
  }
  if (Set) FcFontSetDestroy(Set);
  FcObjectSetDestroy(Objects);
  FcPatternDestroy(Pat);
  auto Less = [](const std::string& A, const std::string& B) {
    std::string LA = Lower(A), LB = Lower(B);
    return LA != LB ? LA < LB : A < B;
  };
  std::sort(Names.begin(), Names.end(), Less);
  Names.erase(std::unique(Names.begin(), Names.end(),
                          [](const std::string& A, const std::string& B) { return Lower(A) == Lower(B); }),
              Names.end());
  return Names;
}

// ---- memory of large glyphs ---------------------------------------------------------------

// Blocks of 1 MB and more come straight from the kernel and go back to it when freed. Glyphs of
// ever larger sizes would otherwise leave holes in the heap too small for the next one, and the
// process would keep far more memory than the glyph cache holds.
constexpr size_t kBigBlock = size_t(1) << 20;
constexpr size_t kBlockHeader = 16;  // the block's size; keeps what follows 16-byte aligned

void* BlockAlloc(size_t N) {
  const size_t Total = N + kBlockHeader;
  void* Base = nullptr;
  if (Total >= kBigBlock) {
    Base = mmap(nullptr, Total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Base == MAP_FAILED) return nullptr;
  } else if (!(Base = std::malloc(Total))) {
    return nullptr;
  }
  *static_cast<size_t*>(Base) = Total;
  return static_cast<char*>(Base) + kBlockHeader;
}

void BlockFree(void* P) {
  if (!P) return;
  char* Base = static_cast<char*>(P) - kBlockHeader;
  const size_t Total = *reinterpret_cast<size_t*>(Base);
  if (Total >= kBigBlock)
    munmap(Base, Total);
  else
    std::free(Base);
}

void* FtAlloc(FT_Memory, long Size) { return BlockAlloc(size_t(Size)); }
void FtFree(FT_Memory, void* Block) { BlockFree(Block); }
void* FtRealloc(FT_Memory, long CurSize, long NewSize, void* Block) {
  void* P = BlockAlloc(size_t(NewSize));
  if (!P) return nullptr;  // FreeType keeps the old block then
  if (Block) std::memcpy(P, Block, size_t(std::min(CurSize, NewSize)));
  BlockFree(Block);
  return P;
}

template <class T>
struct TBlockAllocator {
  using value_type = T;
  TBlockAllocator() = default;
  template <class U>
  TBlockAllocator(const TBlockAllocator<U>&) {}
  T* allocate(size_t N) {
    if (void* P = BlockAlloc(N * sizeof(T))) return static_cast<T*>(P);
    throw std::bad_alloc();
  }
  void deallocate(T* P, size_t) { BlockFree(P); }
  bool operator==(const TBlockAllocator&) const { return true; }
};

// ---- faces, sizes and glyphs --------------------------------------------------------------

struct TGlyph {
  int Advance = 0;          // unrotated pen advance, whole pixels
  int Left = 0, Top = 0;    // bitmap origin from the pen position; Top counts upwards
  int Width = 0, Rows = 0;
  std::vector<uint8_t, TBlockAllocator<uint8_t>> Coverage;  // Rows x Width, 0..255
  bool AdvanceOnly = false;  // measured but not rendered: it would have been drawn nowhere
};
// Shared so that a draw can blend outside the lock while another thread trims the cache.
using TGlyphPtr = std::shared_ptr<const TGlyph>;

struct TFace {
  FT_Face Face = nullptr;
  bool SynthBold = false;
  bool SynthItalic = false;
};

// A face at one em size, shared by every font request that maps to it.
struct TSizedFont {
  TFace* Face = nullptr;
  FT_Size Size = nullptr;
  int Em = 0;
  TSizedFont* Fallback = nullptr;  // DejaVu Sans at the same em, for missing characters

  TSizedFont() = default;
  TSizedFont(const TSizedFont&) = delete;
  TSizedFont& operator=(const TSizedFont&) = delete;
  ~TSizedFont() {
    if (Size) FT_Done_Size(Size);
  }
};

// Rendered glyphs of every sized face. Once their bytes pass the budget the least recently used
// go; a glyph larger than the whole budget is drawn without being kept.
class TGlyphCache {
 public:
  // Glyph is (escapement << 32) | code point.
  TGlyphPtr Find(const TSizedFont* Font, uint64_t Glyph) {
    auto It = index_.find({Font, Glyph});
    if (It == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, It->second);
    return It->second->Glyph;
  }
  void Add(const TSizedFont* Font, uint64_t Glyph, TGlyphPtr G) {
    const size_t Cost = sizeof(TGlyph) + G->Coverage.capacity() + kEntryBytes;
    if (Cost > budget_) return;
    order_.push_front({{Font, Glyph}, std::move(G), Cost});
    index_[order_.front().Key] = order_.begin();
    bytes_ += Cost;
    Trim();
  }
  void Clear() {
    index_.clear();
    order_.clear();
    bytes_ = 0;
  }
  size_t Bytes() const { return bytes_; }
  size_t Budget() const { return budget_; }
  void SetBudget(size_t Bytes) {
    budget_ = Bytes;
    Trim();
  }

 private:
  // What a list node and an index node cost besides the glyph, roughly.
  static constexpr size_t kEntryBytes = 96;
  struct TKey {
    const TSizedFont* Font;
    uint64_t Glyph;
    bool operator==(const TKey&) const = default;
  };
  struct TKeyHash {
    size_t operator()(const TKey& K) const {
      return std::hash<const void*>()(K.Font) ^ (std::hash<uint64_t>()(K.Glyph) * 31);
    }
  };
  struct TEntry {
    TKey Key;
    TGlyphPtr Glyph;
    size_t Bytes;
  };
  void Trim() {
    while (bytes_ > budget_) {
      bytes_ -= order_.back().Bytes;
      index_.erase(order_.back().Key);
      order_.pop_back();
    }
  }

  std::list<TEntry> order_;  // most recently used first
  std::unordered_map<TKey, std::list<TEntry>::iterator, TKeyHash> index_;
  size_t bytes_ = 0;
  size_t budget_ = size_t(64) << 20;
};

// What one font request resolves to. A cell height asked for gives other metrics than the em size
// it maps to, so these are kept per request, not per sized face.
struct TSpec {
  TSizedFont* Font = nullptr;
  TFontMetrics Metrics;
  int UnderlineTop = 0, UnderlineSize = 1;  // rows below the baseline
  int StrikeTop = 0, StrikeSize = 1;        // rows below the baseline (negative: above)
};

struct TSpecKey {
  std::string Name;
  int Height;
  bool Bold, Italic;
  bool operator==(const TSpecKey&) const = default;
};
struct TSpecKeyHash {
  size_t operator()(const TSpecKey& K) const {
    return std::hash<std::string>()(K.Name) ^ (std::hash<int>()(K.Height) * 31) ^
           (size_t(K.Bold) << 1) ^ (size_t(K.Italic) << 2);
  }
};

// From this em size on a glyph is rendered only where it will be seen: each costs megabytes and
// milliseconds, and a text of them mostly lies beyond the target.
constexpr int kLargeEm = 256;

// Each sized face holds FreeType's scaled tables; past this many, every size and font request
// is dropped and made again as needed, so a scan through all sizes cannot pile them up.
constexpr size_t kMaxSizedFonts = 512;

class TEngine {
 public:
  TEngine() {
    FcInit();
    // FT_Init_FreeType's steps, with FreeType's memory taken from BlockAlloc.
    if (FT_New_Library(&memory_, &library_)) throw EInvalidOperation("FreeType could not be started");
    FT_Add_Default_Modules(library_);
    FT_Set_Default_Properties(library_);
    // The hinting engine is pinned so that FREETYPE_PROPERTIES in the environment cannot
    // change how text looks.
    FT_UInt Interpreter = TT_INTERPRETER_VERSION_40;
    FT_Property_Set(library_, "truetype", "interpreter-version", &Interpreter);
  }

  std::mutex Lock;

  // Callers hold Lock.
  TMatch Resolve(const std::string& Name, bool Bold, bool Italic);
  TSpec& Lookup(const TFontSpec& Font);
  // Keep, when given, is where the glyph may be drawn relative to its pen position: a glyph of a
  // large font whose outline lies wholly outside is only measured, neither rendered nor kept.
  TGlyphPtr Glyph(TSizedFont& Font, uint32_t Cp, int Escapement, const TClipBox* Keep = nullptr);
  TGlyphCache& Glyphs() { return glyphs_; }

 private:
  TFace& Face(const TMatch& M, bool Bold, bool Italic);
  TSizedFont& SizedFace(TFace& Face, int Em);
  TGlyphPtr Render(TSizedFont& Font, uint32_t Cp, int Escapement, const TClipBox* Keep);

  FT_MemoryRec_ memory_{nullptr, FtAlloc, FtFree, FtRealloc};
  FT_Library library_ = nullptr;
  std::unordered_map<std::string, TMatch> resolved_;
  std::unordered_map<std::string, std::unique_ptr<TFace>> faces_;
  std::unordered_map<std::string, std::unique_ptr<TSizedFont>> sizes_;
  std::unordered_map<TSpecKey, TSpec, TSpecKeyHash> specs_;  // nodes stay put on rehash
  TGlyphCache glyphs_;  // keyed by the sized faces, so cleared before any of them goes
};

// Lives for the whole process: drawing may still happen while other statics are destroyed.
TEngine& Engine() {
  static TEngine* E = new TEngine;
  return *E;
}

TMatch TEngine::Resolve(const std::string& Name, bool Bold, bool Italic) {
  std::string Key = Lower(Trim(Name)) + (Bold ? "\n1" : "\n0") + (Italic ? "1" : "0");
  if (auto It = resolved_.find(Key); It != resolved_.end()) return It->second;

  std::string Wanted = Trim(Name);
  for (const TSubstitute& S : kSubstitutes)
    if (SameText(S.Name, Wanted)) {
      Wanted = S.Family;
      break;
    }
  TMatch M;
  bool Ok = !Wanted.empty() && MatchFamily(Wanted, Bold, Italic, M);
  if (!Ok) Ok = MatchFamily(kFallbackFamily, Bold, Italic, M);
  if (!Ok) Ok = MatchFamily("Liberation Sans", Bold, Italic, M);
  if (!Ok) throw EInvalidOperation("No font found for \"" + Name + "\"");
  resolved_[Key] = M;
  return M;
}

TFace& TEngine::Face(const TMatch& M, bool Bold, bool Italic) {
  bool SynthBold = Bold && !M.Bold, SynthItalic = Italic && !M.Italic;
  std::string Key = M.File + "\n" + std::to_string(M.Index) + (SynthBold ? "b" : "") +
                    (SynthItalic ? "i" : "");
  auto& Slot = faces_[Key];
  if (!Slot) {
    auto F = std::make_unique<TFace>();
    if (FT_New_Face(library_, M.File.c_str(), M.Index, &F->Face))
      throw EInvalidOperation("Cannot open font file " + M.File);
    F->SynthBold = SynthBold;
    F->SynthItalic = SynthItalic;
    Slot = std::move(F);
  }
  return *Slot;
}

int ScaleCeil(long Units, int Em, int UnitsPerEm) {
  return static_cast<int>(std::ceil(double(Units) * Em / UnitsPerEm - 1e-6));
}
int ScaleRound(long Units, int Em, int UnitsPerEm) {
  return static_cast<int>(std::lround(double(Units) * Em / UnitsPerEm));
}

// Design ascent and descent as the classic metrics use them: the OS/2 "Win" values that
// cover every glyph, or the face's own if it has no OS/2 table.
void DesignExtent(FT_Face F, long& Ascent, long& Descent) {
  auto* Os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(F, FT_SFNT_OS2));
  if (Os2 && Os2->version != 0xFFFF && Os2->usWinAscent + Os2->usWinDescent > 0) {
    Ascent = Os2->usWinAscent;
    Descent = Os2->usWinDescent;
  } else {
    Ascent = F->ascender;
    Descent = -F->descender;
  }
}

void SetMetrics(TSpec& S, int Em, int CellHeight) {
  FT_Face F = S.Font->Face->Face;
  int Upem = F->units_per_EM ? F->units_per_EM : 2048;
  long A = 0, D = 0;
  DesignExtent(F, A, D);
  TFontMetrics& M = S.Metrics;
  if (CellHeight > 0) {
    // A cell height asked for is the height given back.
    M.Height = CellHeight;
    M.Ascent = static_cast<int>(std::lround(double(CellHeight) * A / std::max(1L, A + D)));
    M.Descent = M.Height - M.Ascent;
  } else {
    M.Ascent = ScaleCeil(A, Em, Upem);
    M.Descent = ScaleCeil(D, Em, Upem);
    M.Height = M.Ascent + M.Descent;
  }
  M.InternalLeading = std::max(0, M.Height - Em);
  auto* Hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(F, FT_SFNT_HHEA));
  if (Hhea) {
    long Gap = Hhea->Line_Gap - ((A + D) - (Hhea->Ascender - Hhea->Descender));
    M.ExternalLeading = std::max(0, ScaleRound(Gap, Em, Upem));
  }
  auto* Os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(F, FT_SFNT_OS2));
  M.AveCharWidth = Os2 && Os2->xAvgCharWidth > 0 ? ScaleRound(Os2->xAvgCharWidth, Em, Upem) : 0;
  M.MaxCharWidth = ScaleRound(F->max_advance_width, Em, Upem);
  M.TrueType = FT_IS_SCALABLE(F);

  S.UnderlineSize = std::max(1, ScaleRound(F->underline_thickness, Em, Upem));
  double Centre = -double(F->underline_position) * Em / Upem;
  S.UnderlineTop = std::clamp(static_cast<int>(std::lround(Centre - S.UnderlineSize / 2.0)), 1,
                              std::max(1, M.Descent - S.UnderlineSize));
  if (Os2 && Os2->version != 0xFFFF && Os2->yStrikeoutSize > 0) {
    S.StrikeSize = std::max(1, ScaleRound(Os2->yStrikeoutSize, Em, Upem));
    S.StrikeTop = -ScaleRound(Os2->yStrikeoutPosition, Em, Upem);
  } else {
    S.StrikeSize = S.UnderlineSize;
    S.StrikeTop = -M.Ascent / 3;
  }
}

TSizedFont& TEngine::SizedFace(TFace& Face, int Em) {
  std::string Key = std::to_string(reinterpret_cast<uintptr_t>(&Face)) + "/" + std::to_string(Em);
  auto& Slot = sizes_[Key];
  if (!Slot) {
    auto S = std::make_unique<TSizedFont>();
    S->Face = &Face;
    S->Em = Em;
    if (FT_New_Size(Face.Face, &S->Size) || FT_Activate_Size(S->Size) ||
        FT_Set_Pixel_Sizes(Face.Face, 0, static_cast<FT_UInt>(Em)))
      throw EInvalidOperation("Cannot scale font to " + std::to_string(Em) + " pixels");
    Slot = std::move(S);
  }
  return *Slot;
}

int EmForCell(FT_Face F, int CellHeight) {
  long A = 0, D = 0;
  DesignExtent(F, A, D);
  int Upem = F->units_per_EM ? F->units_per_EM : 2048;
  return std::max(1, static_cast<int>(std::lround(double(CellHeight) * Upem / std::max(1L, A + D))));
}

TSpec& TEngine::Lookup(const TFontSpec& Font) {
  TSpecKey Key{Font.Name, Font.Height, Font.Bold, Font.Italic};
  if (auto It = specs_.find(Key); It != specs_.end()) return It->second;
  if (sizes_.size() >= kMaxSizedFonts || specs_.size() >= 4 * kMaxSizedFonts) {
    glyphs_.Clear();
    specs_.clear();
    sizes_.clear();
  }

  TFace& Face = this->Face(Resolve(Font.Name, Font.Bold, Font.Italic), Font.Bold, Font.Italic);
  // Height 0 asks for the default size.
  int Height = Font.Height == 0 ? TFontSpec().Height : Font.Height;
  int Em = std::min(Height < 0 ? -Height : EmForCell(Face.Face, Height), 16384);
  TSpec S;
  S.Font = &SizedFace(Face, Em);
  if (!S.Font->Fallback) {
    TFace& Fb = this->Face(Resolve(kFallbackFamily, Font.Bold, Font.Italic), Font.Bold, Font.Italic);
    if (&Fb != &Face) S.Font->Fallback = &SizedFace(Fb, Em);
  }
  SetMetrics(S, Em, Height > 0 ? Height : 0);
  if (S.Metrics.AveCharWidth == 0) S.Metrics.AveCharWidth = Glyph(*S.Font, 'x', 0)->Advance;
  return specs_.emplace(std::move(Key), S).first->second;
}

TGlyphPtr TEngine::Glyph(TSizedFont& Font, uint32_t Cp, int Escapement, const TClipBox* Keep) {
  const uint64_t Key = (uint64_t(uint32_t(Escapement)) << 32) | Cp;
  if (TGlyphPtr G = glyphs_.Find(&Font, Key)) return G;
  TGlyphPtr G = Render(Font, Cp, Escapement, Font.Em >= kLargeEm ? Keep : nullptr);
  if (!G->AdvanceOnly) glyphs_.Add(&Font, Key, G);
  return G;
}

// True when the outline's pixels, with a pixel to spare, miss Keep (y downwards).
bool OutsideKeep(const FT_Outline& Outline, const TClipBox& Keep) {
  FT_BBox Box;
  FT_Outline_Get_CBox(&Outline, &Box);
  const long Left = (Box.xMin >> 6) - 1, Right = ((Box.xMax + 63) >> 6) + 1;
  const long Top = -((Box.yMax + 63) >> 6) - 1, Bottom = -(Box.yMin >> 6) + 1;
  return Right <= Keep.Left || Left >= Keep.Right || Bottom <= Keep.Top || Top >= Keep.Bottom;
}

// Angle of an escapement, exact at the right angles so that rotated text stays on the grid.
void SinCos(int Escapement, double& S, double& C) {
  switch (Escapement) {
    case 0: S = 0; C = 1; return;
    case 900: S = 1; C = 0; return;
    case 1800: S = 0; C = -1; return;
    case 2700: S = -1; C = 0; return;
  }
  double A = Escapement * 3.14159265358979323846 / 1800.0;
  S = std::sin(A);
  C = std::cos(A);
}

TGlyphPtr TEngine::Render(TSizedFont& Font, uint32_t Cp, int Escapement, const TClipBox* Keep) {
  TSizedFont* Src = &Font;
  FT_UInt Index = FT_Get_Char_Index(Font.Face->Face, Cp);
  if (Index == 0 && Font.Fallback) {
    if (FT_UInt I = FT_Get_Char_Index(Font.Fallback->Face->Face, Cp)) {
      Src = Font.Fallback;
      Index = I;
    }
  }
  auto G = std::make_shared<TGlyph>();
  FT_Face F = Src->Face->Face;
  FT_Activate_Size(Src->Size);
  FT_Set_Transform(F, nullptr, nullptr);
  // Native hinting, always: the look of text must not depend on the desktop's settings.
  if (FT_Load_Glyph(F, Index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP)) return G;
  FT_GlyphSlot Slot = F->glyph;
  if (Src->Face->SynthBold) FT_GlyphSlot_Embolden(Slot);
  if (Src->Face->SynthItalic) FT_GlyphSlot_Oblique(Slot);
  G->Advance = static_cast<int>((Slot->advance.x + 32) >> 6);
  // The outline is turned after hinting and synthesis, so a rotated glyph is the upright one
  // turned, and the pen advances the same distance along the baseline.
  if (Escapement != 0 && Slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    double S, C;
    SinCos(Escapement, S, C);
    FT_Matrix M;
    M.xx = static_cast<FT_Fixed>(std::lround(C * 65536.0));
    M.xy = static_cast<FT_Fixed>(std::lround(-S * 65536.0));
    M.yx = static_cast<FT_Fixed>(std::lround(S * 65536.0));
    M.yy = static_cast<FT_Fixed>(std::lround(C * 65536.0));
    FT_Outline_Transform(&Slot->outline, &M);
  }
  if (Keep && Slot->format == FT_GLYPH_FORMAT_OUTLINE && OutsideKeep(Slot->outline, *Keep)) {
    G->AdvanceOnly = true;
    return G;
  }
  if (FT_Render_Glyph(Slot, FT_RENDER_MODE_NORMAL) || Slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
    return G;
  const FT_Bitmap& B = Slot->bitmap;
  G->Left = Slot->bitmap_left;
  G->Top = Slot->bitmap_top;
  G->Width = static_cast<int>(B.width);
  G->Rows = static_cast<int>(B.rows);
  G->Coverage.resize(size_t(G->Width) * G->Rows);
  for (int Y = 0; Y < G->Rows; ++Y) {
    const uint8_t* Row = B.buffer + static_cast<ptrdiff_t>(B.pitch) * Y;
    std::copy(Row, Row + G->Width, G->Coverage.begin() + ptrdiff_t(Y) * G->Width);
  }
  return G;
}

// ---- layout and blending ------------------------------------------------------------------

int NormalEscapement(int E) { return ((E % 3600) + 3600) % 3600; }

struct TPlaced {
  TGlyphPtr Glyph;  // null when the glyph lies outside the box the layout was asked to keep
  int X, Y;  // device position of the glyph's bitmap top-left, relative to the reference point
  int Width, Rows;
};

struct TLayout {
  TFontMetrics Metrics;
  int Width = 0;  // advance of the whole text
  int UnderlineTop = 0, UnderlineSize = 0, StrikeTop = 0, StrikeSize = 0;
  double Sin = 0, Cos = 1;
  std::vector<TPlaced> Glyphs;
};

// V - Ref, kept within int.
int Offset(int V, int Ref) { return int(std::clamp<int64_t>(int64_t(V) - Ref, INT_MIN, INT_MAX)); }

// Keep, relative to the reference point, is where the glyphs will be drawn: only those touching
// it keep their coverage, so a long text of huge glyphs holds no more than the few on the target.
TLayout Layout(const TFontSpec& Font, const std::string& Utf8, bool WithGlyphs,
               const TClipBox* Keep = nullptr) {
  TLayout L;
  int Esc = NormalEscapement(Font.Escapement);
  SinCos(Esc, L.Sin, L.Cos);
  TEngine& E = Engine();
  std::lock_guard<std::mutex> Guard(E.Lock);
  TSpec& Sp = E.Lookup(Font);
  TSizedFont& S = *Sp.Font;
  L.Metrics = Sp.Metrics;
  L.UnderlineTop = Sp.UnderlineTop;
  L.UnderlineSize = Sp.UnderlineSize;
  L.StrikeTop = Sp.StrikeTop;
  L.StrikeSize = Sp.StrikeSize;
  if (WithGlyphs) L.Glyphs.reserve(Utf8.size());
  // Baseline origin: the reference point moved down the rotated cell by the ascent.
  double Ox = Sp.Metrics.Ascent * L.Sin, Oy = Sp.Metrics.Ascent * L.Cos;
  int Pen = 0;
  for (size_t I = 0; I < Utf8.size();) {
    uint32_t Cp = NextCodePoint(Utf8, I);
    if (!WithGlyphs) {
      Pen += E.Glyph(S, Cp, 0)->Advance;
      continue;
    }
    const int Px = static_cast<int>(std::lround(Ox + Pen * L.Cos));
    const int Py = static_cast<int>(std::lround(Oy - Pen * L.Sin));
    TClipBox Near{};
    if (Keep)
      Near = {Offset(Keep->Left, Px), Offset(Keep->Top, Py), Offset(Keep->Right, Px),
              Offset(Keep->Bottom, Py)};
    TGlyphPtr G = E.Glyph(S, Cp, Esc, Keep ? &Near : nullptr);
    Pen += G->Advance;
    if (G->Width <= 0 || G->Rows <= 0) continue;
    const int Gx = Px + G->Left, Gy = Py - G->Top;
    const bool Shown = !Keep || (Gx < Keep->Right && Gx + G->Width > Keep->Left &&
                                 Gy < Keep->Bottom && Gy + G->Rows > Keep->Top);
    L.Glyphs.push_back({Shown ? G : nullptr, Gx, Gy, G->Width, G->Rows});
  }
  L.Width = Pen;
  return L;
}

// Maps a point of the unrotated cell (x along the baseline from the reference point, y down)
// to device offsets from the reference point.
inline void ToDevice(const TLayout& L, double X, double Y, double& Dx, double& Dy) {
  Dx = X * L.Cos + Y * L.Sin;
  Dy = -X * L.Sin + Y * L.Cos;
}

struct TBox {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  void Add(int L, int T, int R, int B) {
    Left = std::min(Left, L); Top = std::min(Top, T);
    Right = std::max(Right, R); Bottom = std::max(Bottom, B);
  }
};

// Device box of a rectangle of the unrotated cell.
TBox CellRectBox(const TLayout& L, double X0, double Y0, double X1, double Y1) {
  double Xs[4], Ys[4];
  ToDevice(L, X0, Y0, Xs[0], Ys[0]);
  ToDevice(L, X1, Y0, Xs[1], Ys[1]);
  ToDevice(L, X0, Y1, Xs[2], Ys[2]);
  ToDevice(L, X1, Y1, Xs[3], Ys[3]);
  constexpr double Eps = 1e-9;
  return {static_cast<int>(std::floor(*std::min_element(Xs, Xs + 4) + Eps)),
          static_cast<int>(std::floor(*std::min_element(Ys, Ys + 4) + Eps)),
          static_cast<int>(std::ceil(*std::max_element(Xs, Xs + 4) - Eps)),
          static_cast<int>(std::ceil(*std::max_element(Ys, Ys + 4) - Eps))};
}

struct TBlender {
  TPixelSurface& Target;
  TClipBox Clip;  // already inside the surface
  uint32_t R, G, B, Color;

  static uint32_t Mix(uint32_t Src, uint32_t Dst, uint32_t A) {
    uint32_t T = Src * A + Dst * (255 - A) + 128;
    return (T + (T >> 8)) >> 8;
  }
  void Blend(uint32_t& P, uint32_t A) const {
    if (A == 255) { P = Color; return; }
    P = (Mix(R, (P >> 16) & 255, A) << 16) | (Mix(G, (P >> 8) & 255, A) << 8) | Mix(B, P & 255, A);
  }
  void Glyph(const TGlyph& Gl, int X, int Y) const {
    int X0 = std::max(X, Clip.Left), X1 = std::min(X + Gl.Width, Clip.Right);
    int Y0 = std::max(Y, Clip.Top), Y1 = std::min(Y + Gl.Rows, Clip.Bottom);
    for (int Yy = Y0; Yy < Y1; ++Yy) {
      const uint8_t* Cov = Gl.Coverage.data() + ptrdiff_t(Yy - Y) * Gl.Width - X;
      uint32_t* Row = Target.Row(Yy);
      for (int Xx = X0; Xx < X1; ++Xx)
        if (uint32_t A = Cov[Xx]) Blend(Row[Xx], A);
    }
  }
  // A rectangle of the unrotated cell: the pixels whose centres it covers.
  void Bar(const TLayout& L, int RefX, int RefY, double X0, double Y0, double X1, double Y1) const {
    TBox Box = CellRectBox(L, X0, Y0, X1, Y1);
    int Left = std::max(RefX + Box.Left, Clip.Left), Right = std::min(RefX + Box.Right, Clip.Right);
    int Top = std::max(RefY + Box.Top, Clip.Top), Bottom = std::min(RefY + Box.Bottom, Clip.Bottom);
    bool Upright = L.Sin == 0;
    for (int Y = Top; Y < Bottom; ++Y) {
      uint32_t* Row = Target.Row(Y);
      for (int X = Left; X < Right; ++X) {
        if (!Upright) {
          // Back into cell coordinates, then test the pixel centre.
          double Dx = X + 0.5 - RefX, Dy = Y + 0.5 - RefY;
          double Cx = Dx * L.Cos - Dy * L.Sin, Cy = Dx * L.Sin + Dy * L.Cos;
          if (Cx < X0 || Cx >= X1 || Cy < Y0 || Cy >= Y1) continue;
        }
        Row[X] = Color;
      }
    }
  }
};

}  // namespace

std::string ResolveFontFile(const std::string& Name, bool Bold, bool Italic) {
  TEngine& E = Engine();
  std::lock_guard<std::mutex> Guard(E.Lock);
  return E.Resolve(Name, Bold, Italic).File;
}

std::string ResolveFontFamily(const std::string& Name) {
  TEngine& E = Engine();
  std::lock_guard<std::mutex> Guard(E.Lock);
  return E.Resolve(Name, false, false).Family;
}

std::vector<std::string> InstalledFamilies() {
  TEngine& E = Engine();
  std::lock_guard<std::mutex> Guard(E.Lock);
  return ListFamilies();
}

TFontMetrics Metrics(const TFontSpec& Font) {
  TEngine& E = Engine();
  std::lock_guard<std::mutex> Guard(E.Lock);
  return E.Lookup(Font).Metrics;
}

int TextWidth(const TFontSpec& Font, const std::string& Utf8) {
  return Layout(Font, Utf8, false).Width;
}

int TextHeight(const TFontSpec& Font, const std::string& Utf8) {
  return Metrics(Font).Height;
}

namespace {

// Clip cut to the surface; false when nothing of it is left.
bool SurfaceClip(const TPixelSurface& Target, const TClipBox& Clip, TClipBox& C) {
  C = {std::max(Clip.Left, 0), std::max(Clip.Top, 0), std::min(Clip.Right, Target.Width),
       std::min(Clip.Bottom, Target.Height)};
  return C.Left < C.Right && C.Top < C.Bottom && Target.Bits;
}

void DrawLayout(TPixelSurface& Target, const TClipBox& C, int X, int Y, const TFontSpec& Font,
                const TLayout& L, uint32_t Color) {
  Color &= 0x00FFFFFF;
  TBlender Bl{Target, C, (Color >> 16) & 255, (Color >> 8) & 255, Color & 255, Color};
  for (const TPlaced& P : L.Glyphs)
    if (P.Glyph) Bl.Glyph(*P.Glyph, X + P.X, Y + P.Y);
  double Base = L.Metrics.Ascent;
  if (Font.Underline && L.Width > 0)
    Bl.Bar(L, X, Y, 0, Base + L.UnderlineTop, L.Width, Base + L.UnderlineTop + L.UnderlineSize);
  if (Font.StrikeOut && L.Width > 0)
    Bl.Bar(L, X, Y, 0, Base + L.StrikeTop, L.Width, Base + L.StrikeTop + L.StrikeSize);
}

}  // namespace

void DrawText(TPixelSurface& Target, const TClipBox& Clip, int X, int Y, const TFontSpec& Font,
              const std::string& Utf8, uint32_t Color) {
  TClipBox C;
  if (!SurfaceClip(Target, Clip, C)) return;
  const TClipBox Keep{Offset(C.Left, X), Offset(C.Top, Y), Offset(C.Right, X),
                      Offset(C.Bottom, Y)};
  DrawLayout(Target, C, X, Y, Font, Layout(Font, Utf8, true, &Keep), Color);
}

struct TTextRun {
  TFontSpec Font;
  std::string Text;
  TLayout Layout;
  // The glyphs merged into one coverage mask, when no two of them cover one pixel: one blend a
  // pixel then gives what blending them in turn does. Rows of MaskWidth from (MaskLeft,
  // MaskTop) relative to the reference point, each with the columns [first, end) it covers.
  bool Merged = false;
  int MaskLeft = 0, MaskTop = 0, MaskWidth = 0;
  std::vector<uint8_t> Mask;
  std::vector<std::pair<int, int>> Spans;
};

namespace {

// Bigger masks are not worth holding: such text is drawn glyph by glyph.
constexpr int64_t kMaxRunMask = int64_t(1) << 16;

void MergeGlyphs(TTextRun& R) {
  const TLayout& L = R.Layout;
  if (R.Font.Underline || R.Font.StrikeOut || L.Glyphs.empty()) return;
  TBox B{L.Glyphs[0].X, L.Glyphs[0].Y, L.Glyphs[0].X, L.Glyphs[0].Y};
  for (const TPlaced& P : L.Glyphs) B.Add(P.X, P.Y, P.X + P.Width, P.Y + P.Rows);
  const int64_t w = int64_t(B.Right) - B.Left, h = int64_t(B.Bottom) - B.Top;
  if (w <= 0 || h <= 0 || w * h > kMaxRunMask) return;
  std::vector<uint8_t> mask(size_t(w * h), 0);
  for (const TPlaced& P : L.Glyphs) {
    if (!P.Glyph) return;
    for (int y = 0; y < P.Rows; ++y)
      for (int x = 0; x < P.Width; ++x) {
        const uint8_t a = P.Glyph->Coverage[size_t(y) * size_t(P.Width) + size_t(x)];
        if (a == 0) continue;
        uint8_t& m = mask[size_t(P.Y + y - B.Top) * size_t(w) + size_t(P.X + x - B.Left)];
        if (m != 0) return;  // two glyphs meet: blended in turn, as DrawText does
        m = a;
      }
  }
  R.Spans.resize(size_t(h));
  for (int64_t y = 0; y < h; ++y) {
    const uint8_t* row = mask.data() + y * w;
    int first = 0, end = int(w);
    while (first < end && row[first] == 0) ++first;
    while (end > first && row[end - 1] == 0) --end;
    R.Spans[size_t(y)] = {first, end};
  }
  R.Mask = std::move(mask);
  R.MaskLeft = B.Left;
  R.MaskTop = B.Top;
  R.MaskWidth = int(w);
  R.Merged = true;
}

// TBlender's blend of each channel, red and blue worked in one word: each of their fields stays
// below 2^16, so the sums and shifts give exactly the per-channel results. Its rounding gives
// the colour itself at coverage 255 and the pixel itself at 0 (whose unused top byte stays),
// so no pixel needs a branch and the loop runs in vector registers.
inline uint32_t BlendPacked(uint32_t Dst, uint32_t Color, uint32_t A) {
  const uint32_t na = 255 - A;
  uint32_t rb = (Color & 0x00FF00FF) * A + (Dst & 0x00FF00FF) * na + 0x00800080;
  rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
  uint32_t g = ((Color >> 8) & 255) * A + ((Dst >> 8) & 255) * na + 128;
  g = (g + (g >> 8)) >> 8;
  return rb | (g << 8) | (A == 0 ? Dst & 0xFF000000u : 0u);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUOR_BLEND_AVX2 1
// BlendRow's loop eight pixels at a time, for processors with AVX2 (chosen at run time). The
// 128-bit halves each hold four pixels, unpacked and packed within themselves.
__attribute__((target("avx2"))) inline __m256i MixAvx2(__m256i Src, __m256i D, __m256i A) {
  const __m256i t = _mm256_add_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(Src, A),
                       _mm256_mullo_epi16(D, _mm256_sub_epi16(_mm256_set1_epi16(255), A))),
      _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

__attribute__((target("avx2"))) int64_t BlendRowAvx2(uint32_t* Row, const uint8_t* Cov,
                                                       int64_t N, uint32_t Color) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i src = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(Color)), zero);
  const __m256i top = _mm256_set1_epi32(int(0xFF000000u)), low = _mm256_set1_epi32(0x00FFFFFF);
  int64_t x = 0;
  for (; x + 8 <= N; x += 8) {
    uint64_t c8;
    std::memcpy(&c8, Cov + x, 8);
    if (c8 == 0) continue;
    __m128i a = _mm_cvtsi64_si128(int64_t(c8));
    a = _mm_unpacklo_epi8(a, a);
    const __m256i a4 = _mm256_set_m128i(_mm_unpackhi_epi16(a, a), _mm_unpacklo_epi16(a, a));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Row + x));
    __m256i out =
        _mm256_packus_epi16(MixAvx2(src, _mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(a4, zero)),
                            MixAvx2(src, _mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(a4, zero)));
    const __m256i keepTop = _mm256_and_si256(_mm256_cmpeq_epi32(a4, zero), top);
    out = _mm256_or_si256(_mm256_and_si256(out, low), _mm256_and_si256(d, keepTop));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Row + x), out);
  }
  return x;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// BlendPacked over a row of N pixels, four at a time in 16-bit lanes where the processor has
// them (every product and sum of the blend stays below 2^16, so the lanes give the same).
void BlendRow(uint32_t* Row, const uint8_t* Cov, int64_t N, uint32_t Color) {
  int64_t x = 0;
#if defined(QUOR_BLEND_AVX2)
  if (N >= 8 && HasAvx2()) x = BlendRowAvx2(Row, Cov, N, Color);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
  const __m128i src = _mm_unpacklo_epi8(_mm_set1_epi32(int(Color)), zero);
  const __m128i top = _mm_set1_epi32(int(0xFF000000u)), low = _mm_set1_epi32(0x00FFFFFF);
  auto mix = [&](__m128i d, __m128i a) {
    __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(src, a),
                                            _mm_mullo_epi16(d, _mm_sub_epi16(c255, a))), c128);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  for (; x + 4 <= N; x += 4) {
    uint32_t c4;
    std::memcpy(&c4, Cov + x, 4);
    if (c4 == 0) continue;
    __m128i a = _mm_cvtsi32_si128(int(c4));
    a = _mm_unpacklo_epi8(a, a);
    a = _mm_unpacklo_epi16(a, a);  // each pixel's coverage in its four bytes
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Row + x));
    __m128i out = _mm_packus_epi16(mix(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(a, zero)),
                                   mix(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(a, zero)));
    const __m128i keepTop = _mm_and_si128(_mm_cmpeq_epi32(a, zero), top);
    out = _mm_or_si128(_mm_and_si128(out, low), _mm_and_si128(d, keepTop));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Row + x), out);
  }
#endif
  for (; x < N; ++x) Row[x] = BlendPacked(Row[x], Color, Cov[x]);
}

}  // namespace

TTextRunPtr LayoutTextRun(const TFontSpec& Font, const std::string& Utf8) {
  {
    TEngine& E = Engine();
    std::lock_guard<std::mutex> Guard(E.Lock);
    if (E.Lookup(Font).Font->Em >= kLargeEm) return nullptr;
  }
  // Below the large sizes every glyph is rendered whole, where it is drawn or not, so the run
  // blends exactly what DrawText does; glyphs beyond the clip are cut there as they are there.
  auto R = std::make_shared<TTextRun>();
  R->Font = Font;
  R->Text = Utf8;
  R->Layout = Layout(Font, Utf8, true);
  MergeGlyphs(*R);
  return R;
}

const TFontSpec& TextRunFont(const TTextRun& Run) { return Run.Font; }
const std::string& TextRunText(const TTextRun& Run) { return Run.Text; }
int TextRunWidth(const TTextRun& Run) { return Run.Layout.Width; }
int TextRunHeight(const TTextRun& Run) { return Run.Layout.Metrics.Height; }

void PrefetchTextRun(const TTextRun& Run) {
  const char* p = reinterpret_cast<const char*>(Run.Mask.data());
  const size_t n = Run.Mask.size();
  for (size_t i = 0; i < n; i += 64) __builtin_prefetch(p + i);
  if (!Run.Spans.empty()) __builtin_prefetch(Run.Spans.data());
}

void DrawTextRun(TPixelSurface& Target, const TClipBox& Clip, int X, int Y, const TTextRun& Run,
                 uint32_t Color) {
  TClipBox C;
  if (!SurfaceClip(Target, Clip, C)) return;
  if (!Run.Merged) {
    DrawLayout(Target, C, X, Y, Run.Font, Run.Layout, Color);
    return;
  }
  Color &= 0x00FFFFFF;
  const int64_t left = int64_t(X) + Run.MaskLeft, top = int64_t(Y) + Run.MaskTop;
  const int64_t y0 = std::max<int64_t>(top, C.Top);
  const int64_t y1 = std::min<int64_t>(top + int64_t(Run.Spans.size()), C.Bottom);
  for (int64_t y = y0; y < y1; ++y) {
    const auto [first, end] = Run.Spans[size_t(y - top)];
    const int64_t x0 = std::max<int64_t>(left + first, C.Left);
    const int64_t x1 = std::min<int64_t>(left + end, C.Right);
    if (x0 >= x1) continue;
    const uint8_t* cov = Run.Mask.data() + size_t(y - top) * size_t(Run.MaskWidth) + (x0 - left);
    BlendRow(Target.Row(int(y)) + x0, cov, x1 - x0, Color);
  }
}

TClipBox TextBounds(const TFontSpec& Font, const std::string& Utf8) {
  TLayout L = Layout(Font, Utf8, true);
  TBox B = CellRectBox(L, 0, 0, L.Width, L.Metrics.Height);
  for (const TPlaced& P : L.Glyphs) B.Add(P.X, P.Y, P.X + P.Width, P.Y + P.Rows);
  return {B.Left, B.Top, B.Right, B.Bottom};
}

size_t GlyphCacheBytes() {
  TEngine& E = Engine();
  std::lock_guard<std::mutex> Guard(E.Lock);
  return E.Glyphs().Bytes();
}

size_t GlyphCacheBudget() {
  TEngine& E = Engine();
  std::lock_guard<std::mutex> Guard(E.Lock);
  return E.Glyphs().Budget();
}

void SetGlyphCacheBudget(size_t Bytes) {
  TEngine& E = Engine();
  std::lock_guard<std::mutex> Guard(E.Lock);
  E.Glyphs().SetBudget(Bytes);
}

}  // namespace quor::fontengine
