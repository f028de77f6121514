// Pictures: TPicture holds one graphic of any registered file format and converts it to a
// bitmap on demand; TJPEGImage and TPngImage are the graphics of JPEG and PNG files. Stands on
// the bitmap, the streams and the image codecs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Graphics.h"

namespace quor {

// A JPEG file's picture. A loaded file is kept as it was and saved unchanged; a picture
// assigned from a bitmap (or one whose quality changed) is compressed when it is saved.
class TJPEGImage : public TGraphic {
 public:
  TJPEGImage();
  ~TJPEGImage() override;

  int Width() const override;
  int Height() const override;
  // A compressed picture keeps its size: these raise EInvalidGraphic.
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;
  bool Empty() const override;

  // 1 (smallest file) to 100 (best picture); values outside are brought into range.
  int CompressionQuality() const { return quality_; }
  void SetCompressionQuality(int Value);

  // Compresses the pixels now (saving does it when needed).
  void Compress();

  // From another JPEG image or from a bitmap; to a bitmap through the bitmap's Assign.
  void Assign(TPersistent* Source) override;

  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;

  // The decompressed pixels.
  const TBitmap& Bitmap() const { return *bitmap_; }

 protected:
  void AssignTo(TPersistent* Dest) override;
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;

 private:
  std::unique_ptr<TBitmap> bitmap_;
  std::vector<uint8_t> data_;  // the compressed file; empty until loaded or compressed
  int quality_ = 90;
};

// A PNG file's picture, kept as 24-bit pixels; a file's alpha channel is dropped.
class TPngImage : public TGraphic {
 public:
  TPngImage();
  ~TPngImage() override;

  int Width() const override;
  int Height() const override;
  // Resizing keeps the top-left pixels; new ones are black.
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;
  bool Empty() const override;

  // The loaded file had an alpha channel or a transparent colour.
  bool HasAlpha() const { return has_alpha_; }

  void Assign(TPersistent* Source) override;

  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;

  const TBitmap& Bitmap() const { return *bitmap_; }

 protected:
  void AssignTo(TPersistent* Dest) override;
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;

 private:
  std::unique_ptr<TBitmap> bitmap_;
  bool has_alpha_ = false;
};

using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

class TPicture : public TPersistent {
 public:
  TPicture();
  ~TPicture() override;

  // The graphic held, or nullptr. SetGraphic stores a copy of Value (nullptr empties).
  TGraphic* Graphic() const { return graphic_.get(); }
  void SetGraphic(TGraphic* Value);

  // The picture as a bitmap: a graphic of another kind is converted to one and replaced by it;
  // an empty picture gets an empty bitmap.
  TBitmap* Bitmap();

  int Width() const { return graphic_ ? graphic_->Width() : 0; }
  int Height() const { return graphic_ ? graphic_->Height() : 0; }

  // The format is told by the file's first bytes, or by its extension when they say nothing.
  // A file that fails to load raises EInvalidGraphic and leaves the picture as it was.
  void LoadFromFile(const std::string& FileName);
  // Writes the graphic in its own format; an empty picture writes nothing.
  void SaveToFile(const std::string& FileName);
  // By content only, from the stream's position on.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream);

  void Assign(TPersistent* Source) override;

  // File formats by extension (without the dot, case-insensitive). bmp, png, jpg, jpeg, jpe
  // and jfif are there from the start; registering an extension again replaces it.
  static void RegisterFileFormat(const std::string& Extension, const std::string& Description,
                                 TGraphicFactory Factory);
  // "JPEG Image File (*.jpg)|*.jpg|..." for file dialogs.
  static std::string GraphicFilter();

  TNotifyEvent OnChange;

 protected:
  void AssignTo(TPersistent* Dest) override;
  virtual void Changed();

 private:
  void Replace(std::unique_ptr<TGraphic> Value);
  std::unique_ptr<TGraphic> graphic_;
};

}  // namespace quor
