// Enhanced metafiles: TMetafile holds the records of an EMF picture, writes them as an EMF file
// and plays them onto any canvas; TMetafileCanvas records drawing into one. Stands on the canvas,
// the font engine and the streams.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Graphics.h"

namespace quor {

// The record types this unit writes or plays.
namespace emr {
constexpr uint32_t EMR_HEADER = 1;
constexpr uint32_t EMR_POLYBEZIER = 2;
constexpr uint32_t EMR_POLYGON = 3;
constexpr uint32_t EMR_POLYLINE = 4;
constexpr uint32_t EMR_EOF = 14;
constexpr uint32_t EMR_SETPIXELV = 15;
constexpr uint32_t EMR_SETBKMODE = 18;
constexpr uint32_t EMR_SETPOLYFILLMODE = 19;
constexpr uint32_t EMR_SETROP2 = 20;
constexpr uint32_t EMR_SETSTRETCHBLTMODE = 21;
constexpr uint32_t EMR_SETTEXTALIGN = 22;
constexpr uint32_t EMR_SETTEXTCOLOR = 24;
constexpr uint32_t EMR_SETBKCOLOR = 25;
constexpr uint32_t EMR_MOVETOEX = 27;
constexpr uint32_t EMR_INTERSECTCLIPRECT = 30;
constexpr uint32_t EMR_SAVEDC = 33;
constexpr uint32_t EMR_RESTOREDC = 34;
constexpr uint32_t EMR_SELECTOBJECT = 37;
constexpr uint32_t EMR_CREATEPEN = 38;
constexpr uint32_t EMR_CREATEBRUSHINDIRECT = 39;
constexpr uint32_t EMR_DELETEOBJECT = 40;
constexpr uint32_t EMR_ELLIPSE = 42;
constexpr uint32_t EMR_RECTANGLE = 43;
constexpr uint32_t EMR_ROUNDRECT = 44;
constexpr uint32_t EMR_ARC = 45;
constexpr uint32_t EMR_CHORD = 46;
constexpr uint32_t EMR_PIE = 47;
constexpr uint32_t EMR_EXTFLOODFILL = 53;
constexpr uint32_t EMR_LINETO = 54;
constexpr uint32_t EMR_EXTSELECTCLIPRGN = 75;
constexpr uint32_t EMR_STRETCHDIBITS = 81;
constexpr uint32_t EMR_EXTCREATEFONTINDIRECTW = 82;
constexpr uint32_t EMR_EXTTEXTOUTW = 84;
constexpr uint32_t EMR_POLYBEZIER16 = 85;
constexpr uint32_t EMR_POLYGON16 = 86;
constexpr uint32_t EMR_POLYLINE16 = 87;
constexpr uint32_t EMR_POLYPOLYLINE16 = 90;
constexpr uint32_t EMR_POLYPOLYGON16 = 91;
constexpr uint32_t EMR_CREATEDIBPATTERNBRUSHPT = 94;
constexpr uint32_t EMR_EXTCREATEPEN = 95;
constexpr uint32_t EMR_ALPHABLEND = 114;
}  // namespace emr

// One record of the file: its type and the bytes after the 8-byte type and size.
struct TEmfRecord {
  uint32_t Type = 0;
  std::vector<uint8_t> Params;
};

// The device a metafile canvas draws for; Width and Height 0 take the screen's size.
struct TReferenceDevice {
  int PixelsPerInch = 96;
  int Width = 0;
  int Height = 0;
};

class TMetafile : public TGraphic {
 public:
  TMetafile();
  ~TMetafile() override;

  // Screen pixels (96 per inch) of the picture's frame, rounded.
  int Width() const override;
  int Height() const override;
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;
  // The frame in 0.01 mm. A size set before a canvas records stays the frame; otherwise the
  // canvas makes the frame the box of what was drawn.
  int MMWidth() const { return frame_.Right - frame_.Left; }
  int MMHeight() const { return frame_.Bottom - frame_.Top; }
  void SetMMWidth(int Value);
  void SetMMHeight(int Value);
  // Files are always written as enhanced metafiles; the flag is kept for callers that ask.
  bool Enhanced() const { return enhanced_; }
  void SetEnhanced(bool Value) { enhanced_ = Value; }
  bool Empty() const override { return !has_picture_; }
  void Clear();

  const std::string& CreatedBy() const { return created_by_; }
  const std::string& Description() const { return description_; }

  // The drawing records, without the header and end records.
  const std::vector<TEmfRecord>& Records() const { return records_; }
  // Inclusive device pixels of what was drawn ((0, 0, -1, -1) for nothing) and the frame in
  // 0.01 mm (Right and Bottom just outside, as in TRect), as in the file's header.
  TRect Bounds() const { return bounds_; }
  TRect Frame() const { return frame_; }

  // A file that is no valid EMF raises EInvalidGraphic and leaves the metafile as it was.
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void LoadFromBuffer(const uint8_t* Data, size_t Size);
  // The whole file: header, records and end record.
  std::vector<uint8_t> SaveToBuffer() const;

  // From another metafile; nullptr clears.
  void Assign(TPersistent* Source) override;

 protected:
  // Plays the records, the frame scaled into Rect. Records of kinds this unit does not write
  // (mapping modes, regions beyond their bounding box, ...) are skipped; fields out of range
  // are cut, never trusted.
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  // Into a bitmap: the picture painted at its size on white.
  void AssignTo(TPersistent* Dest) override;

 private:
  friend class TMetafileCanvas;

  std::vector<TEmfRecord> records_;
  TRect bounds_{0, 0, -1, -1};
  TRect frame_;
  TSize device_{1920, 1080};  // reference device, pixels
  TSize micrometers_{508000, 285750};
  int handles_ = 1;
  std::string created_by_;
  std::string description_;
  bool enhanced_ = true;
  bool has_picture_ = false;
};

// Records every drawing operation as EMF records; the metafile gets the picture when the canvas
// is destroyed. It has no pixels (Pixels reads -1). Coordinates are recorded as device pixels of
// the reference device (logical + Origin); the clip rectangle and the tools in force are written
// before each operation that uses them. Text is measured with the same font engine as on a
// bitmap, and the font's PixelsPerInch is the reference device's.
class TMetafileCanvas : public TCanvas {
 public:
  explicit TMetafileCanvas(TMetafile* AMetafile, const TReferenceDevice& Reference = {});
  // The two texts go into the header's description.
  TMetafileCanvas(TMetafile* AMetafile, const TReferenceDevice& Reference,
                  const std::string& CreatedBy, const std::string& Description);
  ~TMetafileCanvas() override;

  void MoveTo(int X, int Y) override;
  void LineTo(int X, int Y) override;
  void Polyline(const TPoint* Points, int Count) override;
  void PolyBezier(const TPoint* Points, int Count) override;
  void Polygon(const TPoint* Points, int Count) override;
  void Rectangle(int X1, int Y1, int X2, int Y2) override;
  void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) override;
  void Ellipse(int X1, int Y1, int X2, int Y2) override;
  void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) override;
  void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) override;
  void Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) override;
  void FillRect(const TRect& R) override;
  void FrameRect(const TRect& R) override;
  void DrawFocusRect(const TRect& R) override;
  void FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle) override;
  void SetPixels(int X, int Y, TColor Color) override;
  void DrawSurface(const TRect& Dest, const TPixelSurface& Source, const TRect& SourceRect,
                   bool Transparent = false, TColor TransparentColor = clNone) override;
  void TextOut(int X, int Y, const std::string& Text) override;
  void TextRect(const TRect& R, int X, int Y, const std::string& Text) override;
  void TextRect(TRect& R, const std::string& Text, TTextFormat Format) override;
  using TCanvas::Ellipse;
  using TCanvas::PolyBezier;
  using TCanvas::Polygon;
  using TCanvas::Polyline;
  using TCanvas::Rectangle;

  // The device drawn for, its size resolved (never 0).
  TReferenceDevice Reference() const;

 private:
  struct Recorder;  // in MetafileRecorder.cpp
  TPoint Device(int X, int Y) const;
  TRect Device(const TRect& R) const;
  void LineState();
  void ShapeState();
  void TextState();
  void PolyRecord(uint32_t Type32, uint32_t Type16, const TPoint* Points, int Count, bool Filled);
  void BoxRecord(uint32_t Type, int X1, int Y1, int X2, int Y2);
  void ArcRecord(uint32_t Type, int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  void FrameRecord(const TRect& R, TPenStyle Style, TColor Color, TPenMode Mode);
  TMetafile* metafile_;
  std::unique_ptr<Recorder> rec_;
};

}  // namespace quor
