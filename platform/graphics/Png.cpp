// PNG files through libpng, in memory. Every colour type and depth is expanded to 8-bit RGB;
// alpha is dropped but reported. libpng's errors jump back here and become EInvalidGraphic.
#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstring>
#include <memory>

#include "platform/graphics/ImageCodecs.h"

namespace quor {
namespace {

static_assert(std::endian::native == std::endian::little,
              "pixels are read and written as B, G, R, 0 bytes");

// Everything a decode or encode touches lives here, on the heap, so that nothing the jump
// back from libpng skips over has a destructor or a stale register copy.
struct TPngContext {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  bool Writing = false;
  const uint8_t* Data = nullptr;
  size_t Size = 0, Pos = 0;
  std::vector<uint8_t> Out;
  std::string Error;
  TImageData Image;
  std::vector<png_bytep> Rows;

  ~TPngContext() {
    if (Writing)
      png_destroy_write_struct(&Png, Info ? &Info : nullptr);
    else
      png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr);
  }
};

void OnError(png_structp Png, png_const_charp Message) {
  auto* C = static_cast<TPngContext*>(png_get_error_ptr(Png));
  C->Error = Message ? Message : "libpng error";
  png_longjmp(Png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnRead(png_structp Png, png_bytep Buf, png_size_t Len) {
  auto* C = static_cast<TPngContext*>(png_get_io_ptr(Png));
  if (C->Size - C->Pos < Len) png_error(Png, "PNG data is truncated");
  std::memcpy(Buf, C->Data + C->Pos, Len);
  C->Pos += Len;
}

void OnWrite(png_structp Png, png_bytep Buf, png_size_t Len) {
  auto* C = static_cast<TPngContext*>(png_get_io_ptr(Png));
  C->Out.insert(C->Out.end(), Buf, Buf + Len);
}

void OnFlush(png_structp) {}

// Deflate packs at most 1032 bytes into one (a 258-byte match in two 1-bit codes), so the file
// must hold at least the filtered rows / 1032 bytes: a tiny file claiming a huge image is refused
// before its pixels are allocated.
void CheckPlausibleSize(TPngContext& C, png_uint_32 W, png_uint_32 H, int BitsPerPixel) {
  const uint64_t Filtered = uint64_t(H) * (1 + (uint64_t(W) * unsigned(BitsPerPixel) + 7) / 8);
  if (Filtered / 1032 > C.Size) png_error(C.Png, "PNG data is too short for the image size");
}

// Adam7 passes touch every part of the image at once, so an interlaced image needs all its rows
// from the start; CheckPlausibleSize bounds what that can cost.
void ReadAllRows(TPngContext& C) {
  const size_t W = size_t(C.Image.Width), H = size_t(C.Image.Height);
  C.Image.Pixels.assign(W * H, 0);
  C.Rows.resize(H);
  for (size_t Y = 0; Y < H; ++Y)
    C.Rows[Y] = reinterpret_cast<png_bytep>(C.Image.Pixels.data() + Y * W);
  png_read_image(C.Png, C.Rows.data());
}

// The parts between setjmp and the end of the work; they run with the jump armed.
void ReadPng(TPngContext& C) {
  png_structp Png = C.Png;
  png_infop Info = C.Info;
  png_set_read_fn(Png, &C, OnRead);
  png_set_user_limits(Png, uint32_t(std::max(1, ImageLimits.MaxWidth)),
                      uint32_t(std::max(1, ImageLimits.MaxHeight)));
  png_read_info(Png, Info);

  png_uint_32 W = 0, H = 0;
  int Depth = 0, Type = 0, Interlace = 0;
  png_get_IHDR(Png, Info, &W, &H, &Depth, &Type, &Interlace, nullptr, nullptr);
  detail::CheckImageSize(W, H, "PNG");
  CheckPlausibleSize(C, W, H, Depth * png_get_channels(Png, Info));
  bool Trns = png_get_valid(Png, Info, PNG_INFO_tRNS) != 0;
  C.Image.HasAlpha = (Type & PNG_COLOR_MASK_ALPHA) != 0 || Trns;
  C.Image.SourceBitsPerPixel = Depth * png_get_channels(Png, Info);

  png_set_expand(Png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
  png_set_strip_16(Png);
  png_set_gray_to_rgb(Png);
  if (C.Image.HasAlpha)
    png_set_strip_alpha(Png);
  png_set_filler(Png, 0, PNG_FILLER_AFTER);
  png_set_bgr(Png);
  const bool Interlaced = png_set_interlace_handling(Png) > 1;
  png_read_update_info(Png, Info);
  if (png_get_rowbytes(Png, Info) != size_t(W) * 4) png_error(Png, "unexpected row layout");

  C.Image.Width = int(W);
  C.Image.Height = int(H);
  if (Interlaced)
    ReadAllRows(C);
  else
    for (png_uint_32 Y = 0; Y < H; ++Y)
      png_read_row(Png, reinterpret_cast<png_bytep>(detail::DecodedRow(C.Image, int(Y))), nullptr);
  png_read_end(Png, nullptr);
}

void WritePng(TPngContext& C, const TImageData& Image) {
  png_structp Png = C.Png;
  png_set_write_fn(Png, &C, OnWrite, OnFlush);
  png_set_IHDR(Png, C.Info, png_uint_32(Image.Width), png_uint_32(Image.Height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(Png, C.Info, 3780, 3780, PNG_RESOLUTION_METER);  // 96 dots per inch
  png_write_info(Png, C.Info);
  png_set_filler(Png, 0, PNG_FILLER_AFTER);  // on writing: drops the fourth byte
  png_set_bgr(Png);
  C.Rows.resize(size_t(Image.Height));
  for (int Y = 0; Y < Image.Height; ++Y)
    C.Rows[Y] = reinterpret_cast<png_bytep>(
        const_cast<uint32_t*>(Image.Pixels.data() + size_t(Y) * Image.Width));
  png_write_image(Png, C.Rows.data());
  png_write_end(Png, nullptr);
}

}  // namespace

TImageData DecodePNG(const uint8_t* Data, size_t Size) {
  if (Size < 8 || png_sig_cmp(Data, 0, 8) != 0) throw EInvalidGraphic("Not a PNG image");
  auto C = std::make_unique<TPngContext>();
  C->Data = Data;
  C->Size = Size;
  C->Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, C.get(), OnError, OnWarning);
  if (!C->Png) throw EOutOfMemory("Cannot start the PNG decoder");
  C->Info = png_create_info_struct(C->Png);
  if (!C->Info) throw EOutOfMemory("Cannot start the PNG decoder");
  TPngContext* const Ctx = C.get();
  if (setjmp(png_jmpbuf(Ctx->Png))) throw EInvalidGraphic("PNG image is not valid: " + Ctx->Error);
  ReadPng(*Ctx);
  return std::move(Ctx->Image);
}

std::vector<uint8_t> EncodePNG(const TImageData& Image) {
  if (Image.Width <= 0 || Image.Height <= 0 ||
      Image.Pixels.size() != size_t(Image.Width) * size_t(Image.Height))
    throw EInvalidGraphic("Image size does not match its pixels");
  auto C = std::make_unique<TPngContext>();
  C->Writing = true;
  C->Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, C.get(), OnError, OnWarning);
  if (!C->Png) throw EOutOfMemory("Cannot start the PNG encoder");
  C->Info = png_create_info_struct(C->Png);
  if (!C->Info) throw EOutOfMemory("Cannot start the PNG encoder");
  TPngContext* const Ctx = C.get();
  if (setjmp(png_jmpbuf(Ctx->Png))) throw EInvalidGraphic("Cannot write PNG image: " + Ctx->Error);
  WritePng(*Ctx, Image);
  return std::move(Ctx->Out);
}

}  // namespace quor
