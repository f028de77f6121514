// Shared by every unit of the suite: the root exception, records of doubles, array types, the
// published enumerations with their XML names, event types, the progress and abort hooks and
// word tables. Stands on the platform's object model and graphics types.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Object.h"
#include "platform/core/Variant.h"
#include "platform/graphics/GraphicsEnums.h"
#include "platform/graphics/GraphicsTypes.h"

namespace quor {

// ---------------------------------------------------------------------------------------------
// Root exception

// Every exception class of the suite derives from this one and passes only a message text.
class EQuorError : public Exception {
 public:
  using Exception::Exception;
};

// ---------------------------------------------------------------------------------------------
// Records

struct TPointDouble {
  double X = 0;
  double Y = 0;
};

struct TRectDouble {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;

  TPointDouble TopLeft() const { return {Left, Top}; }
  TPointDouble BottomRight() const { return {Right, Bottom}; }
  void SetTopLeft(TPointDouble P) { Left = P.X; Top = P.Y; }
  void SetBottomRight(TPointDouble P) { Right = P.X; Bottom = P.Y; }
};

struct TColoredPoint {
  double X = 0;
  double Y = 0;
  uint16_t Flag = 0;
  TColor Color = 0;
};

// The four screen corners of one cell.
using TQuad = std::array<TPoint, 4>;

// ---------------------------------------------------------------------------------------------
// Array types: resizable and zero-based

using TDoubleArray = std::vector<double>;
using TSingleArray = std::vector<float>;
using TIntArray = std::vector<int>;
using TBoolArray = std::vector<bool>;
using TStrArray = std::vector<std::string>;
using TVariantArray = std::vector<TVariant>;
using TBytes = std::vector<uint8_t>;
using TPDblArray = std::vector<TPointDouble>;
using TDouble2DArray = std::vector<TDoubleArray>;
using TDouble3DArray = std::vector<TDouble2DArray>;
using TDouble4DArray = std::vector<TDouble3DArray>;
using TInt2DArray = std::vector<TIntArray>;
using TBool2DArray = std::vector<TBoolArray>;

using TBuf4096 = std::array<uint8_t, 4096>;
using TBuf16K = std::array<uint8_t, 16384>;
// Element type of untyped byte buffers: such a buffer is passed as TDataBuffer* and indexed
// like a byte array of any length.
using TDataBuffer = uint8_t;

// A fixed array indexed Lo..Hi, for tables whose documented index does not start at 0
// (month 1..12, character code 160..255). Indices outside Lo..Hi are not checked.
template <typename T, int Lo, int Hi>
struct TRangeArray {
  static_assert(Lo <= Hi);
  std::array<T, static_cast<std::size_t>(Hi - Lo + 1)> Items;

  static constexpr int Low() { return Lo; }
  static constexpr int High() { return Hi; }
  constexpr const T& operator[](int Index) const { return Items[static_cast<std::size_t>(Index - Lo)]; }
  constexpr T& operator[](int Index) { return Items[static_cast<std::size_t>(Index - Lo)]; }
};

// ---------------------------------------------------------------------------------------------
// Enumerations and their XML names
//
// An XML name table holds the value names in declaration order; writers store the name of a
// value, readers look it up with XmlNameToIndex (exact, case-sensitive).

template <std::size_t N>
using TXmlNames = std::array<const char*, N>;

// The value whose name is Name, or -1 when the table has no such name.
template <std::size_t N>
constexpr int XmlNameToIndex(const TXmlNames<N>& Table, std::string_view Name) {
  for (std::size_t i = 0; i < N; ++i)
    if (Name == Table[i]) return static_cast<int>(i);
  return -1;
}

enum TBkgFill : uint8_t { bfSimple, bfStretch, bfTile };
inline constexpr TXmlNames<3> xmlBkgFill{"bfSimple", "bfStretch", "bfTile"};

enum TBoundingBox : uint8_t { bbNone, bbFrame, bbFaces };
inline constexpr TXmlNames<3> xmlBoundingBox{"bbNone", "bbFrame", "bbFaces"};

enum TColorScheme : uint8_t { csBWG, csSystem };
inline constexpr TXmlNames<2> xmlColorScheme{"csBWG", "csSystem"};

enum TDecPSep : uint8_t { dsSystem, dsDot, dsComma, dsBoth };

enum TFigType : uint8_t { ftNoFigs, ftNum, ftTime, ftDateTime, ftUserText };
inline constexpr TXmlNames<5> xmlFigType{"ftNoFigs", "ftNum", "ftTime", "ftDateTime", "ftUserText"};

enum TScaleType : uint8_t { sctXB, sctXT, sctYL, sctYR };
inline constexpr TXmlNames<4> xmlScaleType{"sctXB", "sctXT", "sctYL", "sctYR"};

enum TVerticalAlignment : uint8_t { vaTop, vaCenter, vaBottom };
inline constexpr TXmlNames<3> xmlVerticalAlignment{"vaTop", "vaCenter", "vaBottom"};

enum TYearLength : uint8_t { ylNone, ylYY, ylYYYY };
inline constexpr TXmlNames<3> xmlYearLength{"ylNone", "ylYY", "ylYYYY"};

enum TDateOrder : uint8_t { doMMDDYY, doDDMMYY, doYYMMDD };
inline constexpr TXmlNames<3> xmlDateOrder{"doMMDDYY", "doDDMMYY", "doYYMMDD"};

enum TDateForTime : uint8_t { dtNone, dtOnePerChart, dtOnePerDay, dtAllTicks };
inline constexpr TXmlNames<4> xmlDateForTime{"dtNone", "dtOnePerChart", "dtOnePerDay", "dtAllTicks"};

enum TShadowStyle : uint8_t { ssFlying, ssBox };
inline constexpr TXmlNames<2> xmlShadowStyle{"ssFlying", "ssBox"};

enum TFrameStyle : uint8_t { fsNone, fsSimple, fsLowered, fsRaised, fsEmbossed, fsEngraved };
inline constexpr TXmlNames<6> xmlFrameStyle{"fsNone",   "fsSimple",   "fsLowered",
                                            "fsRaised", "fsEmbossed", "fsEngraved"};

enum TTimeFormat : uint8_t { tfHHMMSS, tfHHhMM, tfAMPM };
inline constexpr TXmlNames<3> xmlTimeFormat{"tfHHMMSS", "tfHHhMM", "tfAMPM"};

enum TDirection : uint8_t { dirUpward, dirDownward, dirLeftward, dirRightward };
inline constexpr TXmlNames<4> xmlDirection{"dirUpward", "dirDownward", "dirLeftward", "dirRightward"};

enum TOrientation : uint8_t { orVert, orHoriz };

enum TAxis : uint8_t { atXAxis, atYAxis, atZAxis };

enum TDims : uint8_t { dimX, dimY, dimL, dimT };

enum TTriState : uint8_t { tsFalse, tsTrue, tsUndefined };

enum TCrossHMode : uint8_t { chOff, chHoriz, chVert, chBoth, chCrossBox, chBox };
inline constexpr TXmlNames<6> xmlCrossHMode{"chOff", "chHoriz",    "chVert",
                                            "chBoth", "chCrossBox", "chBox"};

enum TTxtLblAttachMode : uint8_t { tlamNone, tlamXOnly, tlamYOnly, tlamBoth };
inline constexpr TXmlNames<4> xmlTxtLblAttachMode{"tlamNone", "tlamXOnly", "tlamYOnly", "tlamBoth"};

enum TTxtLblMode : uint8_t { tlOff, tlsimple, tlBox, tlUnderline, tlShadow };
inline constexpr TXmlNames<5> xmlTxtLblMode{"tlOff", "tlsimple", "tlBox", "tlUnderline", "tlShadow"};

enum TDegreeFormat : uint8_t { dfDeg, dfDegMin, dfDegMinSec, dfNumeric };

enum TCSVDelimiters : uint8_t { csvComma, csvColon, csvSemicolon, csvTab, csvUnknown };

enum TLanguage : uint8_t { lgUnknown, lgEnglish, lgGerman, lgFrench, lgSpanish };
inline constexpr TXmlNames<5> xmlLanguage{"lgUnknown", "lgEnglish", "lgGerman", "lgFrench",
                                          "lgSpanish"};

enum TVarKind : uint8_t { rnum, dnum, snum, inum, lnum, Bool, strg };
// The one table whose name differs from its value: Bool is written in lower case.
inline constexpr TXmlNames<7> xmlVarKind{"rnum", "dnum", "snum", "inum", "lnum", "bool", "strg"};

enum TMouseBoxState : uint8_t { msNormal, msFirstCorner, msRectDraw, msFinished };
inline constexpr TXmlNames<4> xmlMouseBoxState{"msNormal", "msFirstCorner", "msRectDraw",
                                               "msFinished"};

enum TMouseActMode : uint8_t {
  maNone, maPan, maPanHoriz, maPanVert, maPanGrid, maRubberBand, maZoom, maZoomWind,
  maZoomWindPos, maZoomDrag, maDragCrossH, maDragLabel, maRotate, maRotAndZoom, maRotXOnly,
  maRotZOnly, maSelectRect, maDrawMTrace, maZoomPanColors
};
inline constexpr TXmlNames<19> xmlMouseActMode{
    "maNone",        "maPan",        "maPanHoriz",   "maPanVert",    "maPanGrid",
    "maRubberBand",  "maZoom",       "maZoomWind",   "maZoomWindPos", "maZoomDrag",
    "maDragCrossH",  "maDragLabel",  "maRotate",     "maRotAndZoom", "maRotXOnly",
    "maRotZOnly",    "maSelectRect", "maDrawMTrace", "maZoomPanColors"};

enum TZoomState : uint8_t { zsNormal, zsDrawWin };
inline constexpr TXmlNames<2> xmlZoomState{"zsNormal", "zsDrawWin"};

// Names for two enumerations of the platform: the horizontal text alignment, and the font
// style flags in bit order.
inline constexpr TXmlNames<3> xmlAlignment{"taLeftJustify", "taRightJustify", "taCenter"};
inline constexpr TXmlNames<4> xmlFontStyle{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

// ---------------------------------------------------------------------------------------------
// Event and procedure types

// Raised by the sorting routines for every exchange, so that callers can mirror it on
// parallel data.
using TSortExchgEvent = std::function<void(TObject* Sender, uint8_t ExchgWhat, int index1,
                                            int index2, int first, int last)>;
using TZoomPanEvent = std::function<void(TObject* Sender)>;
using TSelectRectEvent =
    std::function<void(TObject* Sender, int Layer, double LoX, double LoY, double HiX, double HiY)>;
using TOnPercentDoneEvent = std::function<void(TObject* Sender, int PercentDone)>;
using TOnCheckAbortEvent = std::function<void(TObject* Sender, bool& Abort)>;
using TOnRubberBandActionEvent = std::function<void(TObject* Sender, TPoint APoint)>;

// Plain procedures, not closures: they sit in process-wide hooks shared with worker threads.
using FeedBackProcType = void (*)(double StateCnt);
using TFeedbackProc = void (*)(TObject* Sender, double StateCnt, double PercentDone);

// ---------------------------------------------------------------------------------------------
// Progress and abort hooks of long-running routines
//
// A routine that supports abortion may clear AbortMathProc when it starts. After each step of
// its main loop it calls MathProcStep, which adds 1 to ProcStat and passes the new count to
// MathFeedBackProc when one is set; when MathProcStep returns true the routine leaves at once
// with its failure value, raising nothing. Only library loading resets ProcStat; an application
// that wants counts per job resets it itself. The hooks take no lock: they are atomic because
// worker threads report through them too.

extern std::atomic<FeedBackProcType> MathFeedBackProc;  // null until the application sets it
extern std::atomic<bool> AbortMathProc;                  // set to ask running routines to stop
extern std::atomic<double> ProcStat;                     // running step counter
extern std::atomic<double> LastProcStat;                 // the application's own; never touched here

// One reported step: advance ProcStat, call the feedback procedure, and tell whether to stop.
bool MathProcStep();

// ---------------------------------------------------------------------------------------------
// Word tables (UTF-8 texts, odd spellings included: they must match texts already written)

inline constexpr std::array<char, 5> CSVDelimiters{',', ':', ';', '\t', '\0'};

inline constexpr std::array<const char*, 5> ISO639_2Char{"??", "en", "de", "fr", "es"};
inline constexpr std::array<const char*, 5> ISO639_3Char{"???", "eng", "ger", "fre", "spa"};

using TMonthNames = TRangeArray<const char*, 1, 12>;
using TWeekDayNames = TRangeArray<const char*, 1, 7>;  // Monday first
using TNumberWords = TRangeArray<const char*, 0, 12>;

// Indexed [language][month 1..12].
extern const std::array<TMonthNames, 5> MonthShort;
extern const std::array<TMonthNames, 5> MonthLong;
// Indexed [language][weekday 1..7], Monday first.
extern const std::array<TWeekDayNames, 5> WeekDayShort;
extern const std::array<TWeekDayNames, 5> WeekDayLong;
// Indexed [language][number 0..12].
extern const std::array<TNumberWords, 5> NumWords;
// Indexed [language of the text][language named].
extern const std::array<std::array<const char*, 5>, 5> LanguageID;
// HTML 4 entity references of the codes 160..255, "&nbsp;" through "&yuml;".
extern const TRangeArray<const char*, 160, 255> HTMLLat1Entities;

}  // namespace quor
