// JPEG files through libjpeg (libjpeg-turbo), in memory: grey, colour and CMYK images read to
// RGB, RGB written at a quality. libjpeg's fatal errors and its warnings about truncated data
// jump back here and become EInvalidGraphic instead of ending the process.
#include <cstdio>  // jpeglib.h needs FILE

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <memory>

#include "platform/graphics/ImageCodecs.h"

namespace quor {
namespace {

struct TJpegContext;

// libjpeg hands this back to the error callbacks; Pub comes first so the cast back is sound.
struct TErrorManager {
  jpeg_error_mgr Pub;
  TJpegContext* Owner;
};

// Lives on the heap for the same reason as the PNG context: the jump back skips nothing.
struct TJpegContext {
  TErrorManager Err{};
  std::jmp_buf Jump;
  std::string Error;
  bool Writing = false;
  jpeg_decompress_struct In{};
  jpeg_compress_struct Out{};
  bool Started = false;
  unsigned char* Buffer = nullptr;  // jpeg_mem_dest's, freed here
  unsigned long BufferSize = 0;
  TImageData Image;
  std::vector<uint8_t> Row;

  ~TJpegContext() {
    if (Started) {
      if (Writing)
        jpeg_destroy_compress(&Out);
      else
        jpeg_destroy_decompress(&In);
    }
    std::free(Buffer);
  }
};

TJpegContext* ContextOf(j_common_ptr Info) {
  return reinterpret_cast<TErrorManager*>(Info->err)->Owner;
}

void OnErrorExit(j_common_ptr Info) {
  TJpegContext* C = ContextOf(Info);
  char Text[JMSG_LENGTH_MAX] = {};
  Info->err->format_message(Info, Text);
  C->Error = Text;
  std::longjmp(C->Jump, 1);
}

// Warnings are silent, except those that say the data ended early (libjpeg would fill the rest
// of the picture with grey and carry on) and a progressive scan before its first one, which
// CheckPlausibleSize relies on not happening.
void OnMessage(j_common_ptr Info, int Level) {
  const int Code = Info->err->msg_code;
  if (Level < 0 && (Code == JWRN_JPEG_EOF || Code == JWRN_HIT_MARKER || Code == JWRN_BOGUS_PROGRESSION))
    OnErrorExit(Info);
}

jpeg_error_mgr* ErrorManager(TJpegContext& C) {
  jpeg_std_error(&C.Err.Pub);
  C.Err.Pub.error_exit = OnErrorExit;
  C.Err.Pub.emit_message = OnMessage;
  C.Err.Owner = &C;
  return &C.Err.Pub;
}

// Huffman codes take at least one bit, and a component's first scan codes every block of it, so a
// file of Size bytes holds at most 8 * Size blocks of its smallest component. A tiny file claiming
// a huge image is refused before libjpeg allocates the image-wide buffers of a multi-scan file.
// Arithmetic coding has no such floor; its files are bounded by the size limits alone.
void CheckPlausibleSize(jpeg_decompress_struct& In, size_t Size) {
  if (In.arith_code) return;
  uint64_t Fewest = UINT64_MAX;
  for (int I = 0; I < In.num_components; ++I) {
    const jpeg_component_info& Comp = In.comp_info[I];
    Fewest = std::min(Fewest, uint64_t(Comp.width_in_blocks) * Comp.height_in_blocks);
  }
  if (Fewest / 8 > Size) throw EInvalidGraphic("JPEG data is too short for the image size");
}

void ReadJpeg(TJpegContext& C, const uint8_t* Data, size_t Size) {
  jpeg_decompress_struct& In = C.In;
  jpeg_mem_src(&In, Data, static_cast<unsigned long>(Size));
  jpeg_read_header(&In, TRUE);
  detail::CheckImageSize(In.image_width, In.image_height, "JPEG");
  CheckPlausibleSize(In, Size);
  bool Cmyk = In.jpeg_color_space == JCS_CMYK || In.jpeg_color_space == JCS_YCCK;
  In.out_color_space = Cmyk ? JCS_CMYK : JCS_EXT_BGRX;
  C.Image.SourceBitsPerPixel = 8 * In.num_components;
  jpeg_start_decompress(&In);

  const int W = int(In.output_width), H = int(In.output_height);
  C.Image.Width = W;
  C.Image.Height = H;
  C.Row.resize(size_t(W) * In.output_components);
  while (In.output_scanline < In.output_height) {
    int Y = int(In.output_scanline);
    JSAMPROW Row = C.Row.data();
    jpeg_read_scanlines(&In, &Row, 1);
    uint32_t* D = detail::DecodedRow(C.Image, Y);
    const uint8_t* S = C.Row.data();
    for (int X = 0; X < W; ++X, S += 4) {
      if (Cmyk) {
        // Adobe's files store CMYK inverted, which is what the marker tells.
        unsigned Cc = S[0], M = S[1], Yy = S[2], K = S[3];
        if (!In.saw_Adobe_marker) {
          Cc = 255 - Cc; M = 255 - M; Yy = 255 - Yy; K = 255 - K;
        }
        D[X] = ((Cc * K / 255) << 16) | ((M * K / 255) << 8) | (Yy * K / 255);
      } else {
        D[X] = (uint32_t(S[2]) << 16) | (uint32_t(S[1]) << 8) | S[0];
      }
    }
  }
  jpeg_finish_decompress(&In);
}

void WriteJpeg(TJpegContext& C, const TImageData& Image, int Quality) {
  jpeg_compress_struct& Out = C.Out;
  jpeg_mem_dest(&Out, &C.Buffer, &C.BufferSize);
  Out.image_width = JDIMENSION(Image.Width);
  Out.image_height = JDIMENSION(Image.Height);
  Out.input_components = 4;
  Out.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&Out);
  jpeg_set_quality(&Out, std::clamp(Quality, 1, 100), TRUE);
  Out.density_unit = 1;  // 96 dots per inch
  Out.X_density = Out.Y_density = 96;
  jpeg_start_compress(&Out, TRUE);
  while (Out.next_scanline < Out.image_height) {
    JSAMPROW Row = reinterpret_cast<JSAMPROW>(
        const_cast<uint32_t*>(Image.Pixels.data() + size_t(Out.next_scanline) * Image.Width));
    jpeg_write_scanlines(&Out, &Row, 1);
  }
  jpeg_finish_compress(&Out);
}

}  // namespace

TImageData DecodeJPEG(const uint8_t* Data, size_t Size) {
  if (Size < 3 || Data[0] != 0xFF || Data[1] != 0xD8) throw EInvalidGraphic("Not a JPEG image");
  auto C = std::make_unique<TJpegContext>();
  TJpegContext* const Ctx = C.get();
  Ctx->In.err = ErrorManager(*Ctx);
  if (setjmp(Ctx->Jump)) throw EInvalidGraphic("JPEG image is not valid: " + Ctx->Error);
  jpeg_create_decompress(&Ctx->In);
  Ctx->Started = true;
  ReadJpeg(*Ctx, Data, Size);
  return std::move(Ctx->Image);
}

std::vector<uint8_t> EncodeJPEG(const TImageData& Image, int Quality) {
  if (Image.Width <= 0 || Image.Height <= 0 ||
      Image.Pixels.size() != size_t(Image.Width) * size_t(Image.Height))
    throw EInvalidGraphic("Image size does not match its pixels");
  if (Image.Width > JPEG_MAX_DIMENSION || Image.Height > JPEG_MAX_DIMENSION)
    throw EInvalidGraphic("Image too large for a JPEG file");
  auto C = std::make_unique<TJpegContext>();
  TJpegContext* const Ctx = C.get();
  Ctx->Writing = true;
  Ctx->Out.err = ErrorManager(*Ctx);
  if (setjmp(Ctx->Jump)) throw EInvalidGraphic("Cannot write JPEG image: " + Ctx->Error);
  jpeg_create_compress(&Ctx->Out);
  Ctx->Started = true;
  WriteJpeg(*Ctx, Image, Quality);
  return std::vector<uint8_t>(Ctx->Buffer, Ctx->Buffer + Ctx->BufferSize);
}

}  // namespace quor
