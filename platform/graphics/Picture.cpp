// TJPEGImage, TPngImage and TPicture with its table of file formats. The pixels of both image
// kinds live in a TBitmap, which does the drawing and the conversions.
#include "platform/graphics/Picture.h"

#include <algorithm>
#include <mutex>
#include <typeindex>

#include "platform/core/Streams.h"

namespace quor {
namespace {

// The rest of Stream from its position on.
std::vector<uint8_t> ReadRest(TStream& Stream) {
  // A position beyond the end counts as nothing left, where a negative size would turn into a huge
  // one in the cast.
  const int64_t N = std::max<int64_t>(0, Stream.Size() - Stream.Position());
  std::vector<uint8_t> Data(static_cast<size_t>(N));
  if (N > 0) Stream.ReadBuffer(Data.data(), N);
  return Data;
}

void WriteAll(TStream& Stream, const std::vector<uint8_t>& Data) {
  if (!Data.empty()) Stream.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
}

// Pixels of a graphic this unit knows, for assigning between the kinds.
const TBitmap* PixelsOf(TPersistent* Source) {
  // A null Source fails each cast and yields null, so the Assign methods pass it on to TGraphic
  // like an unknown kind.
  if (auto* B = dynamic_cast<TBitmap*>(Source)) return B;
  if (auto* J = dynamic_cast<TJPEGImage*>(Source)) return &J->Bitmap();
  if (auto* P = dynamic_cast<TPngImage*>(Source)) return &P->Bitmap();
  return nullptr;
}

void CopyPixels(TBitmap& Dest, const TBitmap& Source) {
  // Assign takes a non-const pointer, hence the cast.
  Dest.Assign(const_cast<TBitmap*>(&Source));
}

// Both image kinds hand their pixels to a bitmap as 24-bit ones; false when Dest is no bitmap.
bool CopyToBitmap(const TBitmap& Pixels, TPersistent* Dest) {
  auto* B = dynamic_cast<TBitmap*>(Dest);
  if (!B) return false;
  CopyPixels(*B, Pixels);
  // Set on Dest after the copy, because Assign may bring along the format of the source.
  B->SetPixelFormat(pf24bit);
  return true;
}

// Draws Pixels for Owner, with the owner's transparency.
void DrawPixels(TBitmap& Pixels, const TGraphic& Owner, TCanvas* ACanvas, const TRect& Rect) {
  // The transparency flag comes from the owner, but the colour treated as transparent comes from
  // the pixels.
  if (Pixels.Empty()) return;
  ACanvas->DrawSurface(Rect, Pixels.Surface(), TRect{0, 0, Pixels.Width(), Pixels.Height()},
                       Owner.Transparent(), Pixels.TransparentColor());
}

}  // namespace

// ---- JPEG image --------------------------------------------------------------------------

TJPEGImage::TJPEGImage() : bitmap_(std::make_unique<TBitmap>()) {}
TJPEGImage::~TJPEGImage() = default;

int TJPEGImage::Width() const { return bitmap_->Width(); }
int TJPEGImage::Height() const { return bitmap_->Height(); }
bool TJPEGImage::Empty() const { return bitmap_->Empty(); }

// Setting the present width is accepted, so code that writes back what it has read does not fail.
void TJPEGImage::SetWidth(int Value) {
  if (Value != Width()) throw EInvalidGraphic("Cannot change the size of a JPEG image");
}

void TJPEGImage::SetHeight(int Value) {
  if (Value != Height()) throw EInvalidGraphic("Cannot change the size of a JPEG image");
}

// Values are clamped first, so 150 becomes 100, and setting 150 again changes nothing. Dropping
// data_ also drops the bytes of a loaded file, and the next save encodes the decoded pixels.
void TJPEGImage::SetCompressionQuality(int Value) {
  Value = std::clamp(Value, 1, 100);
  if (Value == quality_) return;
  quality_ = Value;
  data_.clear();  // the next save compresses at the new quality
  Changed();
}

// Empty data_ means that the pixels have not been encoded since they or the quality changed. An
// empty image leaves it empty, and SaveToStream then writes nothing.
void TJPEGImage::Compress() {
  if (data_.empty() && !Empty()) data_ = EncodeJPEG(bitmap_->ToImage(), quality_);
}

void TJPEGImage::Assign(TPersistent* Source) {
  if (Source == this) return;
  // Tested before PixelsOf, which accepts a JPEG image as well: taking over the compressed bytes
  // and the quality spares another lossy encoding. From other kinds come just the pixels, and this
  // image's quality stays.
  if (auto* J = dynamic_cast<TJPEGImage*>(Source)) {
    CopyPixels(*bitmap_, *J->bitmap_);
    data_ = J->data_;
    quality_ = J->quality_;
    Changed();
  } else if (const TBitmap* B = PixelsOf(Source)) {
    CopyPixels(*bitmap_, *B);
    data_.clear();
    Changed();
  } else {
    TGraphic::Assign(Source);
  }
}

void TJPEGImage::AssignTo(TPersistent* Dest) {
  if (!CopyToBitmap(*bitmap_, Dest)) TGraphic::AssignTo(Dest);
}

// Reads the stream to its end. The original bytes are kept, so saving an unchanged image writes
// them back without loss.
void TJPEGImage::LoadFromStream(TStream& Stream) {
  std::vector<uint8_t> Data = ReadRest(Stream);
  TImageData Image = DecodeJPEG(Data.data(), Data.size());  // raises before anything changes
  bitmap_->AssignImage(Image);
  data_ = std::move(Data);
  Changed();
}

void TJPEGImage::SaveToStream(TStream& Stream) {
  Compress();
  WriteAll(Stream, data_);
}

void TJPEGImage::Draw(TCanvas* ACanvas, const TRect& Rect) { DrawPixels(*bitmap_, *this, ACanvas, Rect); }

// ---- PNG image ---------------------------------------------------------------------------

TPngImage::TPngImage() : bitmap_(std::make_unique<TBitmap>()) {}
TPngImage::~TPngImage() = default;

int TPngImage::Width() const { return bitmap_->Width(); }
int TPngImage::Height() const { return bitmap_->Height(); }
bool TPngImage::Empty() const { return bitmap_->Empty(); }

// Unlike a JPEG image, a PNG image can be resized, and the work is passed to its bitmap.
void TPngImage::SetWidth(int Value) {
  if (Value == Width()) return;
  bitmap_->SetWidth(Value);
  Changed();
}

void TPngImage::SetHeight(int Value) {
  if (Value == Height()) return;
  bitmap_->SetHeight(Value);
  Changed();
}

void TPngImage::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (const TBitmap* B = PixelsOf(Source)) {
    CopyPixels(*bitmap_, *B);
    auto* P = dynamic_cast<TPngImage*>(Source);
    // The alpha flag is taken over from another PNG image; pixels from other kinds clear it.
    has_alpha_ = P && P->has_alpha_;
    Changed();
  } else {
    TGraphic::Assign(Source);
  }
}

void TPngImage::AssignTo(TPersistent* Dest) {
  if (!CopyToBitmap(*bitmap_, Dest)) TGraphic::AssignTo(Dest);
}

void TPngImage::LoadFromStream(TStream& Stream) {
  std::vector<uint8_t> Data = ReadRest(Stream);
  // Decoded before any member is touched, so an exception here leaves the old image in place. The
  // file's bytes are not kept, and a save encodes anew.
  TImageData Image = DecodePNG(Data.data(), Data.size());
  bitmap_->AssignImage(Image);
  has_alpha_ = Image.HasAlpha;
  Changed();
}

void TPngImage::SaveToStream(TStream& Stream) {
  // An empty image is an error here, while the JPEG image writes nothing for it.
  if (Empty()) throw EInvalidGraphic("Cannot save an empty PNG image");
  WriteAll(Stream, EncodePNG(bitmap_->ToImage()));
}

void TPngImage::Draw(TCanvas* ACanvas, const TRect& Rect) { DrawPixels(*bitmap_, *this, ACanvas, Rect); }

// ---- file formats ------------------------------------------------------------------------

namespace {

struct TFileFormat {
  std::string Extension;  // lower case
  std::string Description;
  TGraphicFactory Factory;
  std::type_index Type;
};

// Changes A to Z alone, independent of the locale; other bytes, such as those of UTF-8 letters,
// pass unchanged.
std::string LowerAscii(std::string S) {
  for (char& C : S)
    if (C >= 'A' && C <= 'Z') C = char(C - 'A' + 'a');
  return S;
}

// Lock guards Formats. The two lookups take it themselves, but Add does not: its callers outside
// the constructor have to hold it, and as the mutex is not recursive, locking inside Add would
// hang RegisterFileFormat.
struct TFormatTable {
  std::mutex Lock;
  std::vector<TFileFormat> Formats;

  // The order counts: it is the order of the file filter, and ForType returns the first entry of a
  // type, so JPEG images are found under "jpg".
  TFormatTable() {
    Add("bmp", "Bitmaps", [] { return std::make_unique<TBitmap>(); });
    Add("png", "Portable Network Graphics", [] { return std::make_unique<TPngImage>(); });
    for (const char* Ext : {"jpg", "jpeg", "jpe", "jfif"})
      Add(Ext, "JPEG Image File", [] { return std::make_unique<TJPEGImage>(); });
  }

  // Makes one sample graphic to learn the type the factory produces. That happens under the lock,
  // so a factory must not use the format table itself.
  void Add(const std::string& Extension, const std::string& Description, TGraphicFactory F) {
    std::unique_ptr<TGraphic> Sample = F();
    if (!Sample) throw EInvalidGraphic("A file format's factory made no graphic");
    const TGraphic& SampleRef = *Sample;
    TFileFormat Format{LowerAscii(Extension), Description, std::move(F), typeid(SampleRef)};
    // A known extension is replaced in its place, so later registrations win and extensions stay
    // unique.
    auto It = std::find_if(Formats.begin(), Formats.end(),
                           [&](const TFileFormat& E) { return E.Extension == Format.Extension; });
    if (It != Formats.end())
      *It = std::move(Format);
    else
      Formats.push_back(std::move(Format));
  }

  // Returns a copy of the factory, so the caller runs it after the lock is released. An unknown
  // extension gives an empty factory.
  TGraphicFactory ForExtension(const std::string& Extension) {
    std::lock_guard<std::mutex> Guard(Lock);
    std::string E = LowerAscii(Extension);
    for (const TFileFormat& F : Formats)
      if (F.Extension == E) return F.Factory;
    return nullptr;
  }

  TGraphicFactory ForType(const std::type_info& Type) {
    std::lock_guard<std::mutex> Guard(Lock);
    // Matches the exact type; an object of a derived class is not found under its base.
    for (const TFileFormat& F : Formats)
      if (F.Type == std::type_index(Type)) return F.Factory;
    return nullptr;
  }
};

TFormatTable& Formats() {
  // Built on first use, so registering from another file's static initialiser finds the standard
  // formats already there.
  static TFormatTable T;
  return T;
}

TGraphicFactory FactoryForContent(const uint8_t* Data, size_t Size) {
  switch (DetectImageFormat(Data, Size)) {
    case ifBMP: return [] { return std::make_unique<TBitmap>(); };
    case ifPNG: return [] { return std::make_unique<TPngImage>(); };
    case ifJPEG: return [] { return std::make_unique<TJPEGImage>(); };
    default: return nullptr;
  }
}

std::string ExtensionOf(const std::string& FileName) {
  size_t Slash = FileName.find_last_of('/');
  size_t Dot = FileName.find_last_of('.');
  // A dot before the last slash belongs to a directory: "a.b/c" has no extension, while
  // "x.tar.png" gives "png".
  if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash)) return {};
  return FileName.substr(Dot + 1);
}

}  // namespace

void TPicture::RegisterFileFormat(const std::string& Extension, const std::string& Description,
                                  TGraphicFactory Factory) {
  TFormatTable& T = Formats();
  std::lock_guard<std::mutex> Guard(T.Lock);
  T.Add(Extension, Description, std::move(Factory));
}

std::string TPicture::GraphicFilter() {
  TFormatTable& T = Formats();
  std::lock_guard<std::mutex> Guard(T.Lock);
  std::string All, Each;
  for (const TFileFormat& F : T.Formats) {
    std::string Mask = "*." + F.Extension;
    All += (All.empty() ? "" : ";") + Mask;
    // Pairs of label and mask parted by bars. With bmp and png alone the result starts "All
    // (*.bmp;*.png)|*.bmp;*.png|Bitmaps (*.bmp)|*.bmp".
    Each += "|" + F.Description + " (" + Mask + ")|" + Mask;
  }
  return "All (" + All + ")|" + All + Each;
}

// ---- picture -----------------------------------------------------------------------------

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

// Each change of graphic_ goes through here. The new graphic's OnChange is taken over, so later
// edits to it are reported as changes of the picture. The old graphic is destroyed, and pointers
// to it end with it.
void TPicture::Replace(std::unique_ptr<TGraphic> Value) {
  if (Value) Value->OnChange = [this](TObject*) { Changed(); };
  graphic_ = std::move(Value);
  Changed();
}

// Stores a copy, and the caller keeps Value. The copy is filled before Replace, so an exception on
// the way leaves the picture as it was. Passing the graphic already held does nothing.
void TPicture::SetGraphic(TGraphic* Value) {
  if (Value == graphic_.get()) return;
  if (!Value) {
    Replace(nullptr);
    return;
  }
  TGraphicFactory Make = Formats().ForType(typeid(*Value));
  // The table finds exact types, so a class derived from TBitmap arrives here and is stored as a
  // plain bitmap.
  if (!Make && dynamic_cast<TBitmap*>(Value)) Make = [] { return std::make_unique<TBitmap>(); };
  if (!Make) throw EInvalidGraphic("Unknown graphic class " + Value->ClassName());
  std::unique_ptr<TGraphic> Copy = Make();
  Copy->Assign(Value);
  Replace(std::move(Copy));
}

// Not a mere getter: a graphic of another kind is converted and replaced by the bitmap for good,
// and an empty picture gets an empty bitmap. The result belongs to the picture and lasts until the
// next Replace.
TBitmap* TPicture::Bitmap() {
  if (auto* B = dynamic_cast<TBitmap*>(graphic_.get())) return B;
  auto B = std::make_unique<TBitmap>();
  if (graphic_) {
    try {
      B->Assign(graphic_.get());
    } catch (const EConvertError&) {
      // A graphic that cannot hand over pixels is painted instead.
      B->SetSize(graphic_->Width(), graphic_->Height());
      B->Canvas()->Draw(0, 0, graphic_.get());
    }
  }
  // Taken before the move, which leaves B null.
  TBitmap* Result = B.get();
  Replace(std::move(B));
  return Result;
}

void TPicture::LoadFromFile(const std::string& FileName) {
  TFileStream Stream(FileName, fmOpenRead | fmShareDenyWrite);
  uint8_t Head[16] = {};
  int64_t N = Stream.Read(Head, sizeof Head);
  Stream.SetPosition(0);
  // The content decides before the name, so a PNG file called "x.jpg" loads as PNG. The extension
  // serves formats that the first 16 bytes do not reveal.
  TGraphicFactory Make = FactoryForContent(Head, size_t(std::max<int64_t>(0, N)));
  if (!Make) Make = Formats().ForExtension(ExtensionOf(FileName));
  if (!Make) throw EInvalidGraphic("Unknown picture file extension (." + ExtensionOf(FileName) + ")");
  std::unique_ptr<TGraphic> G = Make();
  // Loads into a new graphic, so a failed load keeps the old picture.
  G->LoadFromStream(Stream);
  Replace(std::move(G));
}

void TPicture::LoadFromStream(TStream& Stream) {
  int64_t Start = Stream.Position();
  uint8_t Head[16] = {};
  int64_t N = Stream.Read(Head, sizeof Head);
  // Goes back to where the caller stood, which need not be 0, so the stream has to allow seeking.
  // With no file name there is no extension to fall back on.
  Stream.SetPosition(Start);
  TGraphicFactory Make = FactoryForContent(Head, size_t(std::max<int64_t>(0, N)));
  if (!Make) throw EInvalidGraphic("Unknown picture file format");
  std::unique_ptr<TGraphic> G = Make();
  G->LoadFromStream(Stream);
  Replace(std::move(G));
}

void TPicture::SaveToFile(const std::string& FileName) {
  // An empty picture writes nothing and raises no error.
  if (graphic_) graphic_->SaveToFile(FileName);
}

void TPicture::SaveToStream(TStream& Stream) {
  if (graphic_) graphic_->SaveToStream(Stream);
}

void TPicture::Assign(TPersistent* Source) {
  if (!Source) {
    SetGraphic(nullptr);
  } else if (auto* P = dynamic_cast<TPicture*>(Source)) {
    // Copies the other picture's graphic; if that picture is empty, this one is cleared.
    if (P != this) SetGraphic(P->Graphic());
  } else if (auto* G = dynamic_cast<TGraphic*>(Source)) {
    SetGraphic(G);
  } else {
    TPersistent::Assign(Source);
  }
}

void TPicture::AssignTo(TPersistent* Dest) {
  // With no graphic to hand over, the base class deals with the request, as for a Dest of another
  // kind.
  if (auto* G = dynamic_cast<TGraphic*>(Dest); G && graphic_) {
    G->Assign(graphic_.get());
  } else {
    TPersistent::AssignTo(Dest);
  }
}

}  // namespace quor
