// TGraphic (files through streams, change notice) and TBitmap: 32-bit pixels in memory, its
// canvas, and loading and saving through the image codecs.
#include <algorithm>

#include "platform/core/SafeSave.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Graphics.h"

namespace quor {

// ---- graphic

void TGraphic::SetTransparent(bool Value) {
  // An unchanged value returns before Changed, so it neither marks the graphic modified nor calls
  // OnChange.
  if (transparent_ == Value) return;
  transparent_ = Value;
  Changed();
}

void TGraphic::LoadFromFile(const std::string& FileName) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

void TGraphic::SaveToFile(const std::string& FileName) {
  // The writing is passed as a callback, so the derived class's SaveToStream still decides the
  // format.
  SaveFileSafely(FileName, [this](TStream& Stream) { SaveToStream(Stream); });
}

void TGraphic::Changed() {
  // Set before the handler runs, so OnChange already sees the graphic as modified.
  modified_ = true;
  if (OnChange) OnChange(this);
}

// ---- bitmap

TBitmap::TBitmap() : canvas_(std::make_unique<TCanvas>(ckBitmap)) {}

// Delegating first creates the canvas, which ResizeBits needs for its brush colour and its target.
TBitmap::TBitmap(int AWidth, int AHeight) : TBitmap() { SetSize(AWidth, AHeight); }

TBitmap::~TBitmap() = default;

void TBitmap::SetWidth(int Value) { SetSize(Value, height_); }
void TBitmap::SetHeight(int Value) { SetSize(width_, Value); }

void TBitmap::SetSize(int AWidth, int AHeight) {
  // Negative sizes become 0 before the comparison, so -5 x 10 asks for a 0 x 10 bitmap.
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  if (AWidth == width_ && AHeight == height_) return;
  ResizeBits(AWidth, AHeight);
  Changed();
}

void TBitmap::ResizeBits(int AWidth, int AHeight) {
  // The product is taken in 64 bits, as 65536 x 65536 would overflow an int. The test comes before
  // the allocation, and a refusal leaves the bitmap as it was.
  if (int64_t(AWidth) * AHeight > ImageLimits.MaxPixels)
    throw EOutOfMemory("Bitmap of " + std::to_string(AWidth) + " x " + std::to_string(AHeight) +
                       " pixels is too large");
  const uint32_t fill = ColorToPixel(canvas_->Brush()->Color());
  std::vector<uint32_t> bits(size_t(AWidth) * AHeight, fill);
  // Only the area common to both sizes is copied, row by row because the row length changes: going
  // from 2 x 2 to 3 x 2, row 1 moves from index 2 to index 3. The rest keeps the brush colour.
  const int w = std::min(AWidth, width_), h = std::min(AHeight, height_);
  for (int y = 0; y < h; ++y)
    std::copy_n(bits_.data() + size_t(y) * width_, w, bits.data() + size_t(y) * AWidth);
  bits_.swap(bits);
  width_ = AWidth;
  height_ = AHeight;
  // The canvas was drawing into the old vector, which is freed on return, so it must get the new
  // surface here.
  canvas_->SetTarget(Surface());
}

uint32_t* TBitmap::ScanLine(int Row) {
  if (Row < 0 || Row >= height_) throw ERangeError("Scan line index out of range");
  // Rows lie top first without gaps. The pointer is into bits_ and must be fetched again after a
  // resize, load or assignment; writing through it does not call Changed.
  return bits_.data() + size_t(Row) * width_;
}

const uint32_t* TBitmap::ScanLine(int Row) const {
  if (Row < 0 || Row >= height_) throw ERangeError("Scan line index out of range");
  return bits_.data() + size_t(Row) * width_;
}

TCanvas* TBitmap::Canvas() { return canvas_.get(); }

TPixelSurface TBitmap::Surface() {
  if (Empty()) return TPixelSurface{};
  return TPixelSurface{bits_.data(), width_, height_, width_};
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (pixel_format_ == Value) return;
  // The pixels stay 32-bit in memory; the format matters when saving, where pf32bit gives 32 bits
  // and the others 24.
  pixel_format_ = Value;
  Changed();
}

TColor TBitmap::TransparentColor() const {
  if (transparent_mode_ == tmFixed) return transparent_color_;
  if (Empty()) return clDefault;
  // Unless a colour was fixed, the bottom-left pixel decides: in a 4 x 3 bitmap that is index 2 *
  // 4 = 8.
  return PixelToColor(bits_[size_t(height_ - 1) * width_] & 0x00FFFFFF);
}

void TBitmap::SetTransparentColor(TColor Value) {
  transparent_color_ = Value;
  // Choosing a colour also ends the automatic mode, so the pixels no longer decide.
  transparent_mode_ = tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (transparent_mode_ == Value) return;
  transparent_mode_ = Value;
  Changed();
}

void TBitmap::Assign(TPersistent* Source) {
  if (!Source) {
    // A null source empties the bitmap but keeps its pixel format and transparency settings.
    SetSize(0, 0);
    return;
  }
  if (auto* b = dynamic_cast<TBitmap*>(Source)) {
    if (b == this) return;
    bits_ = b->bits_;
    width_ = b->width_;
    height_ = b->height_;
    pixel_format_ = b->pixel_format_;
    transparent_mode_ = b->transparent_mode_;
    transparent_color_ = b->transparent_color_;
    SetTransparent(b->Transparent());
    canvas_->SetTarget(Surface());
    Changed();
    return;
  }
  TGraphic::Assign(Source);
}

void TBitmap::LoadFromStream(TStream& Stream) {
  // Takes everything from the current position to the end, so an image must be the last thing in
  // its stream. A position past the end counts as no data.
  const int64_t n = std::max<int64_t>(0, Stream.Size() - Stream.Position());
  std::vector<uint8_t> data(static_cast<size_t>(n));
  if (n > 0) Stream.ReadBuffer(data.data(), n);
  LoadFromBuffer(data.data(), data.size());
}

void TBitmap::LoadFromBuffer(const uint8_t* Data, size_t Size) {
  // Decoding happens before anything is replaced, so a bad file leaves the bitmap as it was.
  TImageData image = DecodeImage(Data, Size);
  AssignImage(image);
  switch (image.SourceBitsPerPixel) {
    case 1: pixel_format_ = pf1bit; break;
    case 4: pixel_format_ = pf4bit; break;
    case 8: pixel_format_ = pf8bit; break;
    case 16: pixel_format_ = pf16bit; break;
    case 32: pixel_format_ = pf32bit; break;
    default: pixel_format_ = pf24bit; break;
  }
}

void TBitmap::SaveToStream(TStream& Stream) {
  const std::vector<uint8_t> data = EncodeBMP(ToImage(), pixel_format_ == pf32bit ? 32 : 24);
  Stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
}

void TBitmap::AssignImage(const TImageData& Image) {
  // The signs are tested before the casts, since a negative size would turn into a huge size_t.
  if (Image.Width < 0 || Image.Height < 0 ||
      Image.Pixels.size() != size_t(Image.Width) * size_t(Image.Height))
    throw EInvalidGraphic("Image data does not match its size");
  // The copy is built aside and swapped in, so a failed allocation changes nothing. The top byte
  // is cleared, which drops any alpha.
  std::vector<uint32_t> bits(Image.Pixels.size());
  std::transform(Image.Pixels.begin(), Image.Pixels.end(), bits.begin(),
                 [](uint32_t p) { return p & 0x00FFFFFF; });
  bits_.swap(bits);
  width_ = Image.Width;
  height_ = Image.Height;
  canvas_->SetTarget(Surface());
  Changed();
}

TImageData TBitmap::ToImage() const {
  TImageData image;
  image.Width = width_;
  image.Height = height_;
  // The pixels are copied, so the result stays valid when the bitmap changes or goes away.
  image.Pixels = bits_;
  image.SourceBitsPerPixel = pixel_format_ == pf32bit ? 32 : 24;
  return image;
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (Empty()) return;
  ACanvas->DrawSurface(Rect, Surface(), TRect{0, 0, width_, height_}, Transparent(),
                       TransparentColor());
}

}  // namespace quor
