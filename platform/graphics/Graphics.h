// Pens, brushes, fonts, graphics and bitmaps, and the canvas that rasterises onto 32-bit pixel
// surfaces with the classic raster rules; brings the colours, points and rectangles along. Stands
// on the object model, the shared pixel surface, the font engine and the image codecs.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Set.h"
#include "platform/graphics/FontEngine.h"
#include "platform/graphics/GraphicsEnums.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/ImageCodecs.h"
#include "platform/graphics/Surface.h"

namespace quor {

class TStream;

// ---------------------------------------------------------------------------------------------
// Pens, brushes and fonts.

class TBitmap;
class TCanvas;

// Base of pens, brushes and fonts: tells its owner (a canvas) and OnChange about every change.
class TGraphicsObject : public TPersistent {
 public:
  TNotifyEvent OnChange;

 protected:
  virtual void Changed();

 private:
  friend class TCanvas;
  TCanvas* canvas_ = nullptr;  // the canvas whose brush this is; told before OnChange
};

class TPen : public TGraphicsObject {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor Value);
  // Width 0 and 1 both draw one pixel.
  int Width() const { return width_; }
  void SetWidth(int Value);
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle Value);
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode Value);

  void Assign(TPersistent* Source) override;

 private:
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
  TPenMode mode_ = pmCopy;
};

class TBrush : public TGraphicsObject {
 public:
  ~TBrush() override;
  TColor Color() const { return color_; }
  void SetColor(TColor Value);  // a clear brush becomes solid, as the classic brush does
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle Value);
  // A pattern brush: the bitmap's pixels, tiled from the surface origin, replace the colour.
  // The brush keeps its own copy; nullptr removes the pattern.
  TBitmap* Bitmap() const { return bitmap_.get(); }
  void SetBitmap(TBitmap* Value);

  void Assign(TPersistent* Source) override;

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
  std::unique_ptr<TBitmap> bitmap_;
};

using TFontStyles = TSet<TFontStyle>;

enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };

using TFontCharset = uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;
constexpr TFontCharset OEM_CHARSET = 255;

class TFont : public TGraphicsObject {
 public:
  const std::string& Name() const { return name_; }
  void SetName(const std::string& Value);
  // Points at PixelsPerInch; Size = -Height * 72 / PixelsPerInch rounded. A negative Size is a
  // cell height in pixels, as a positive Height is.
  int Size() const;
  void SetSize(int Value);
  // Pixels: negative = character (em) height, positive = cell height.
  int Height() const { return height_; }
  void SetHeight(int Value);
  // Changing PixelsPerInch keeps Height; Size then reads differently.
  int PixelsPerInch() const { return pixels_per_inch_; }
  void SetPixelsPerInch(int Value);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles Value);
  TColor Color() const { return color_; }
  void SetColor(TColor Value);
  // Tenths of a degree, counter-clockwise; text turns about its top-left reference point.
  int Orientation() const { return orientation_; }
  void SetOrientation(int Value);
  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch Value);
  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset Value);

  // What the font engine needs to measure and draw this font.
  TFontSpec FontSpec() const;

  void Assign(TPersistent* Source) override;

 private:
  std::string name_ = "Tahoma";
  int height_ = -11;  // 8 points at 96 pixels per inch
  int pixels_per_inch_ = 96;
  TFontStyles style_;
  TColor color_ = clWindowText;
  int orientation_ = 0;
  TFontPitch pitch_ = fpDefault;
  TFontCharset charset_ = DEFAULT_CHARSET;
};

// ---------------------------------------------------------------------------------------------
// Graphics: anything that can be loaded, saved and drawn onto a canvas.

class TGraphic : public TPersistent {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int Value) = 0;
  virtual void SetHeight(int Value) = 0;
  virtual bool Empty() const = 0;

  // When set, Draw leaves the pixels of the graphic's transparent colour (or alpha) alone.
  virtual bool Transparent() const { return transparent_; }
  virtual void SetTransparent(bool Value);

  // Files go through the streams; a failed load raises and leaves the graphic as it was.
  virtual void LoadFromFile(const std::string& FileName);
  virtual void SaveToFile(const std::string& FileName);
  virtual void LoadFromStream(TStream& Stream) = 0;
  virtual void SaveToStream(TStream& Stream) = 0;

  bool Modified() const { return modified_; }
  void SetModified(bool Value) { modified_ = Value; }

  TNotifyEvent OnChange;

 protected:
  friend class TCanvas;
  // Paints the graphic scaled into Rect (logical coordinates of ACanvas).
  virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;
  // Sets Modified and raises OnChange.
  virtual void Changed();

 private:
  bool transparent_ = false;
  bool modified_ = false;
};

// Memory always holds 32 bits a pixel; the format says how the bitmap is saved.
enum TPixelFormat : uint8_t {
  pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom
};

// tmAuto takes the transparent colour from the bottom-left pixel; tmFixed from TransparentColor.
enum TTransparentMode : uint8_t { tmAuto, tmFixed };

class TBitmap : public TGraphic {
 public:
  TBitmap();
  TBitmap(int AWidth, int AHeight);
  ~TBitmap() override;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;
  // Keeps the overlapping top-left part of the old pixels; new pixels take the canvas brush
  // colour (white unless changed).
  void SetSize(int AWidth, int AHeight);
  bool Empty() const override { return width_ == 0 || height_ == 0; }

  // Row 0 is the top row; each row holds Width pixels 0x00RRGGBB (B, G, R, 0 in memory).
  // Raises ERangeError for a row outside the bitmap.
  uint32_t* ScanLine(int Row);
  const uint32_t* ScanLine(int Row) const;

  // The canvas drawing on this bitmap; it lives as long as the bitmap.
  TCanvas* Canvas();

  // The pixel memory as a surface (empty for an empty bitmap). Valid until the next resize.
  TPixelSurface Surface();

  TPixelFormat PixelFormat() const { return pixel_format_; }
  void SetPixelFormat(TPixelFormat Value);

  TColor TransparentColor() const;
  void SetTransparentColor(TColor Value);  // switches to tmFixed
  TTransparentMode TransparentMode() const { return transparent_mode_; }
  void SetTransparentMode(TTransparentMode Value);

  // Copies another bitmap (pixels, format, transparency); nullptr empties this one.
  void Assign(TPersistent* Source) override;

  // BMP, PNG or JPEG by content when loading; BMP (24 bits, or 32 for pf32bit) when saving.
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void LoadFromBuffer(const uint8_t* Data, size_t Size);

  // Exchange with the codecs, for graphics built on bitmaps (pictures, PNG and JPEG images).
  void AssignImage(const TImageData& Image);
  TImageData ToImage() const;

 protected:
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;

 private:
  void ResizeBits(int AWidth, int AHeight);
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> bits_;
  TPixelFormat pixel_format_ = pfDevice;
  TTransparentMode transparent_mode_ = tmAuto;
  TColor transparent_color_ = clDefault;
  std::unique_ptr<TCanvas> canvas_;
};

// ---------------------------------------------------------------------------------------------
// The canvas.

// Ternary raster operations of CopyRect and Draw (source S, destination D, brush pattern P).
using TCopyMode = uint32_t;
constexpr TCopyMode cmBlackness = 0x00000042;
constexpr TCopyMode cmDstInvert = 0x00550009;
constexpr TCopyMode cmMergeCopy = 0x00C000CA;
constexpr TCopyMode cmMergePaint = 0x00BB0226;
constexpr TCopyMode cmNotSrcCopy = 0x00330008;
constexpr TCopyMode cmNotSrcErase = 0x001100A6;
constexpr TCopyMode cmPatCopy = 0x00F00021;
constexpr TCopyMode cmPatInvert = 0x005A0049;
constexpr TCopyMode cmPatPaint = 0x00FB0A09;
constexpr TCopyMode cmSrcAnd = 0x008800C6;
constexpr TCopyMode cmSrcCopy = 0x00CC0020;
constexpr TCopyMode cmSrcErase = 0x00440328;
constexpr TCopyMode cmSrcInvert = 0x00660046;
constexpr TCopyMode cmSrcPaint = 0x00EE0086;
constexpr TCopyMode cmWhiteness = 0x00FF0062;

enum TFillStyle : uint8_t { fsSurface, fsBorder };

// How StretchDraw and CopyRect scale: nearest neighbour (the first three) or area averaging.
enum TStretchBltMode : uint8_t {
  sbmBlackOnWhite = 1, sbmWhiteOnBlack = 2, sbmColorOnColor = 3, sbmHalftone = 4
};

// Background of styled-pen gaps, hatch gaps and text cells. Follows the brush: a solid brush
// makes it opaque in the brush colour, any other brush transparent.
enum TBkMode : uint8_t { bkTransparent = 1, bkOpaque = 2 };

enum TTextFormats : uint8_t {
  tfBottom, tfCalcRect, tfCenter, tfEndEllipsis, tfExpandTabs, tfLeft, tfNoClip, tfNoPrefix,
  tfRight, tfSingleLine, tfVerticalCenter, tfWordBreak
};
using TTextFormat = TSet<TTextFormats>;

// Tells canvases apart without RTTI: metafile and printer canvases record or print instead of
// (or besides) drawing pixels.
enum TCanvasKind : uint8_t { ckGeneric, ckBitmap, ckControl, ckMetafile, ckPrinter };

// Draws in logical coordinates onto a target surface: device = logical + Origin, limited to the
// device clip and the clip rectangle. Without a target, drawing only keeps the state (pen
// position) so that a recording canvas can derive from it and override the virtual operations.
class TCanvas : public TPersistent {
 public:
  explicit TCanvas(TCanvasKind AKind = ckGeneric);
  ~TCanvas() override;

  virtual TCanvasKind Kind() const { return kind_; }

  // --- target
  void SetTarget(const TPixelSurface& Surface);  // origin (0,0), the whole surface
  // Draws onto part of a shared surface: logical (0,0) is device Origin, nothing outside
  // DeviceClip (device coordinates, cut to the surface) is touched.
  void SetTarget(const TPixelSurface& Surface, TPoint Origin, const TClipBox& DeviceClip);
  void ClearTarget();
  bool HasTarget() const { return target_.Bits != nullptr; }
  const TPixelSurface& Target() const { return target_; }
  TPoint Origin() const { return origin_; }
  void SetOrigin(TPoint Value);

  // --- drawing tools; the setters copy (Assign) the given object
  TPen* Pen() const { return pen_.get(); }
  void SetPen(TPen* Value);
  TBrush* Brush() const { return brush_.get(); }
  void SetBrush(TBrush* Value);
  TFont* Font() const { return font_.get(); }
  void SetFont(TFont* Value);

  TCopyMode CopyMode() const { return copy_mode_; }
  void SetCopyMode(TCopyMode Value) { copy_mode_ = Value; }
  TStretchBltMode StretchBltMode() const { return stretch_mode_; }
  void SetStretchBltMode(TStretchBltMode Value) { stretch_mode_ = Value; }
  TBkMode BkMode() const { return bk_mode_; }
  void SetBkMode(TBkMode Value) { bk_mode_ = Value; }
  TColor BkColor() const { return bk_color_; }
  void SetBkColor(TColor Value) { bk_color_ = Value; }

  // --- clipping (logical coordinates)
  // The visible part of the canvas: device clip ∩ clip rectangle, in logical coordinates.
  TRect ClipRect() const;
  // Restricts drawing to R (logical), within the device clip.
  void SetClipRect(const TRect& R);
  void ResetClipRect();
  bool HasClipRect() const { return has_user_clip_; }

  // --- lines: the end point is never painted
  TPoint PenPos() const { return pen_pos_; }
  void SetPenPos(TPoint Value) { MoveTo(Value.X, Value.Y); }
  virtual void MoveTo(int X, int Y);
  virtual void LineTo(int X, int Y);
  virtual void Polyline(const TPoint* Points, int Count);
  void Polyline(const std::vector<TPoint>& Points) { Polyline(Points.data(), int(Points.size())); }
  void Polyline(std::initializer_list<TPoint> Points) { Polyline(Points.begin(), int(Points.size())); }
  // Cubic Béziers: 1 + 3n points, the curve leaves out its last point as a polyline does.
  virtual void PolyBezier(const TPoint* Points, int Count);
  void PolyBezier(const std::vector<TPoint>& Points) { PolyBezier(Points.data(), int(Points.size())); }

  // --- shapes: (X1, Y1, X2, Y2) in any order cover X1..X2-1, Y1..Y2-1; filled with the brush
  // and outlined with the pen
  virtual void Polygon(const TPoint* Points, int Count);  // alternate fill rule
  void Polygon(const std::vector<TPoint>& Points) { Polygon(Points.data(), int(Points.size())); }
  void Polygon(std::initializer_list<TPoint> Points) { Polygon(Points.begin(), int(Points.size())); }
  virtual void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  // Rounded corners are quarter ellipses X3 wide and Y3 high.
  virtual void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
  virtual void Ellipse(int X1, int Y1, int X2, int Y2);
  void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
  // Counter-clockwise along the ellipse of the box from the ray towards (X3, Y3) to the ray
  // towards (X4, Y4); equal rays make a full ellipse.
  virtual void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  virtual void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  virtual void Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  // Brush only, always copied (no pen mode).
  virtual void FillRect(const TRect& R);
  // A one-pixel frame in the brush colour.
  virtual void FrameRect(const TRect& R);
  // An inverting dotted frame; drawing it twice restores the pixels.
  virtual void DrawFocusRect(const TRect& R);
  // fsSurface: fills the area of colour Color around (X, Y); fsBorder: fills up to Color.
  virtual void FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle);

  // --- pixels: reading outside the clip area or without a target gives -1
  virtual TColor Pixels(int X, int Y) const;
  virtual void SetPixels(int X, int Y, TColor Color);

  // --- images
  virtual void Draw(int X, int Y, TGraphic* Graphic);
  virtual void StretchDraw(const TRect& R, TGraphic* Graphic);
  // Copies Source of Canvas's target into Dest (scaled) with CopyMode; the canvases may be the
  // same, overlapping areas are handled.
  virtual void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
  // The primitive under Draw, StretchDraw and CopyRect: SourceRect of Source scaled into Dest
  // with CopyMode and StretchBltMode; with Transparent the pixels of TransparentColor are
  // skipped (the copy then is a plain copy).
  virtual void DrawSurface(const TRect& Dest, const TPixelSurface& Source, const TRect& SourceRect,
                           bool Transparent = false, TColor TransparentColor = clNone);

  // --- text: the reference point is the text cell's top-left corner; an opaque background
  // fills the cell in BkColor
  virtual void TextOut(int X, int Y, const std::string& Text);
  // TextOut of a run laid out by fontengine::LayoutTextRun, in the run's font with this canvas's
  // font colour and background: the same pixels without laying the text out again. A canvas
  // that records rather than draws gets TextOut of the run's text in its own font.
  void TextOutRun(int X, int Y, const fontengine::TTextRun& Run);
  // Text at (X, Y) clipped to R; an opaque background fills R.
  virtual void TextRect(const TRect& R, int X, int Y, const std::string& Text);
  // Text laid out in R by Format (alignment, single line or word breaks, ellipsis, no clip);
  // with tfCalcRect only R is updated to the text's extent.
  virtual void TextRect(TRect& R, const std::string& Text, TTextFormat Format);
  virtual int TextWidth(const std::string& Text);
  virtual int TextHeight(const std::string& Text);
  virtual TSize TextExtent(const std::string& Text);

  // No-ops: a canvas belongs to one thread.
  void Lock() { ++lock_count_; }
  void Unlock() { --lock_count_; }
  bool TryLock() { ++lock_count_; return true; }
  int LockCount() const { return lock_count_; }

  // Raised around every drawing operation.
  TNotifyEvent OnChanging;
  TNotifyEvent OnChange;

 protected:
  virtual void Changing();
  virtual void Changed();

 private:
  struct Raster;  // the shape pipeline, in Canvas.cpp
  friend class TGraphicsObject;
  void UpdateClip();
  void BrushChanged();

  TCanvasKind kind_;
  TPixelSurface target_;
  TPoint origin_;
  TClipBox device_clip_;  // device coordinates, within the surface
  bool has_user_clip_ = false;
  TRect user_clip_;       // logical
  TClipBox clip_;         // effective, device coordinates
  std::unique_ptr<TPen> pen_;
  std::unique_ptr<TBrush> brush_;
  std::unique_ptr<TFont> font_;
  TPoint pen_pos_;
  int style_pos_ = 0;     // position in the styled pen's pattern, kept across LineTo calls
  TCopyMode copy_mode_ = cmSrcCopy;
  TStretchBltMode stretch_mode_ = sbmColorOnColor;
  TBkMode bk_mode_ = bkOpaque;
  TColor bk_color_ = clWhite;
  // The brush as FillRect needs it, kept up to date by BrushChanged: charts fill hundreds of
  // thousands of tiny boxes, each in its own colour.
  uint32_t brush_pixel_ = 0x00FFFFFF;
  bool brush_plain_ = true;  // solid, without a pattern bitmap
  int lock_count_ = 0;
};

}  // namespace quor
