// Tests of pictures: choosing the format of a file, conversion to bitmaps, saving in the
// graphic's own format and keeping the old file when a save fails, JPEG quality, change notices
// and registered file formats.
#include "platform/graphics/Picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "platform/core/SafeSave.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Metafile.h"
#include "tests/platform/graphics/ImageFixtures.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<uint8_t>;

using fixtures::PixelsOf;

// A gradient has no hard edges, so JPEG loses little of it; that is what makes bounds as tight as
// 8 per channel at quality 95 workable.
TImageData Smooth(int W, int H) {
  return fixtures::GradientImage(W, H, [](int, int) { return 0x40u; });
}

// Takes the worst single channel rather than an average, so one bad pixel is enough to fail a
// test; a result of 0 means the pixels are identical.
int MaxDifference(const std::vector<uint32_t>& A, const std::vector<uint32_t>& B) {
  return fixtures::ChannelError(A, B).Max;
}

// A format no codec knows: two bytes of size, then nothing.
class TTinyGraphic : public TGraphic {
 public:
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  void SetWidth(int Value) override { w_ = Value; }
  void SetHeight(int Value) override { h_ = Value; }
  // Width alone decides emptiness; a graphic of width 0 counts as empty whatever its height.
  bool Empty() const override { return w_ == 0; }
  void Assign(TPersistent* Source) override {
    auto* T = dynamic_cast<TTinyGraphic*>(Source);
    // A null or foreign source fails the cast, and the base class then decides what happens. A
    // source of this class has its size copied.
    if (!T) return TGraphic::Assign(Source);
    w_ = T->w_;
    h_ = T->h_;
  }
  void LoadFromStream(TStream& Stream) override {
    uint8_t B[2];
    // Both bytes are read before either field is touched, so a read that raises leaves the old
    // size in place.
    Stream.ReadBuffer(B, 2);
    w_ = B[0];
    h_ = B[1];
  }
  void SaveToStream(TStream& Stream) override {
    // Each dimension is stored in one byte, so sizes from 0 to 255 survive a round trip.
    uint8_t B[2] = {uint8_t(w_), uint8_t(h_)};
    Stream.WriteBuffer(B, 2);
  }

 protected:
  void Draw(TCanvas*, const TRect&) override {}

 private:
  int w_ = 0, h_ = 0;
};

class Picture : public test::TempFolderTest {
 protected:
  Picture() : TempFolderTest("quor-picture") {}

  // Returns the full path, so a test can create a file and load it in one expression.
  std::string Write(const std::string& Name, const TBytes& Data) {
    const std::string File = Path(Name);
    // The stream is a temporary that dies at the end of this statement; the file is therefore
    // flushed and closed before the caller opens it.
    std::ofstream(File, std::ios::binary).write(reinterpret_cast<const char*>(Data.data()),
                                                std::streamsize(Data.size()));
    return File;
  }
  // A file that cannot be opened reads as an empty vector, not as an error. The parameter hides
  // the fixture's Path() here, so callers pass a path that is already complete.
  TBytes Read(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(In), {});
  }
};

TEST_F(Picture, LoadFromFileTellsTheFormatByContentFirst) {
  TImageData I = Smooth(12, 9);
  struct Case {
    std::string Name;  // extensions that lie, and none at all
    TBytes Data;
    bool IsBitmap, IsPng, IsJpeg;
  };
  const Case Cases[] = {{"bitmap.dat", EncodeBMP(I), true, false, false},
                        {"really-png.jpg", EncodePNG(I), false, true, false},
                        {"photo", EncodeJPEG(I, 95), false, false, true},
                        {"photo.JPG", EncodeJPEG(I, 95), false, false, true}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TPicture P;
    P.LoadFromFile(Write(C.Name, C.Data));
    ASSERT_NE(P.Graphic(), nullptr);
    // In each case exactly one of the three flags is true. These checks must come before the call
    // to Bitmap() below, which replaces the loaded graphic with a bitmap.
    EXPECT_EQ(dynamic_cast<TBitmap*>(P.Graphic()) != nullptr, C.IsBitmap);
    EXPECT_EQ(dynamic_cast<TPngImage*>(P.Graphic()) != nullptr, C.IsPng);
    EXPECT_EQ(dynamic_cast<TJPEGImage*>(P.Graphic()) != nullptr, C.IsJpeg);
    EXPECT_EQ(P.Width(), 12);
    EXPECT_EQ(P.Height(), 9);
    // BMP and PNG must come through exactly, while a JPEG may be off by up to 24 in a channel.
    EXPECT_LE(MaxDifference(PixelsOf(*P.Bitmap()), I.Pixels), C.IsJpeg ? 24 : 0);
    EXPECT_NE(dynamic_cast<TBitmap*>(P.Graphic()), nullptr);  // converted
  }
}

TEST_F(Picture, FailedLoadLeavesThePictureAsItWas) {
  TPicture P;
  P.LoadFromFile(Write("good.png", EncodePNG(Smooth(5, 4))));
  // Kept to show that the very same object survives the failures, not merely an equal copy of it.
  TGraphic* Before = P.Graphic();
  TBytes Png = EncodePNG(Smooth(30, 30));
  // Half the file still begins with the PNG signature, so the format is recognised and the failure
  // comes from the missing data.
  Png.resize(Png.size() / 2);
  EXPECT_THROW(P.LoadFromFile(Write("cut.png", Png)), EInvalidGraphic);
  // These bytes match no known content. The first name has an extension that is not registered
  // either, the second one that is; both must end in the same exception, while a file that does
  // not exist raises EFOpenError.
  EXPECT_THROW(P.LoadFromFile(Write("noise.xyz", TBytes(64, 0x5A))), EInvalidGraphic);
  EXPECT_THROW(P.LoadFromFile(Write("noise.jpg", TBytes(64, 0x5A))), EInvalidGraphic);
  EXPECT_THROW(P.LoadFromFile(Path("missing.png")), EFOpenError);
  EXPECT_EQ(P.Graphic(), Before);
  EXPECT_EQ(P.Width(), 5);
  EXPECT_EQ(P.Height(), 4);
}

TEST_F(Picture, SaveToFileKeepsTheGraphicsFormat) {
  TImageData I = Smooth(20, 10);
  TBytes Jpeg = EncodeJPEG(I, 70);
  TPicture P;
  P.LoadFromFile(Write("in.jpg", Jpeg));
  P.SaveToFile(Path("out.jpg"));
  EXPECT_EQ(Read(Path("out.jpg")), Jpeg);  // a loaded JPEG is written back unchanged

  P.LoadFromFile(Write("in.png", EncodePNG(I)));
  P.SaveToFile(Path("out.png"));
  TBytes Out = Read(Path("out.png"));
  ASSERT_EQ(DetectImageFormat(Out.data(), Out.size()), ifPNG);
  // Pixels are compared instead of bytes, because two valid PNG files of the same image may be
  // compressed differently.
  EXPECT_EQ(DecodePNG(Out.data(), Out.size()).Pixels, I.Pixels);

  P.Bitmap();  // now a bitmap, saved as BMP whatever the name
  P.SaveToFile(Path("out.png"));
  Out = Read(Path("out.png"));
  EXPECT_EQ(DetectImageFormat(Out.data(), Out.size()), ifBMP);

  // Saving a picture that holds no graphic neither raises nor creates a file.
  TPicture Empty;
  Empty.SaveToFile(Path("empty.bmp"));
  EXPECT_FALSE(fs::exists(Path("empty.bmp")));
}

// Every graphic saves through the same whole-or-nothing path: a disk that fills midway leaves
// the old file and no temporary beside it.
TEST_F(Picture, AFailedSaveKeepsTheOldFile) {
  const TImageData I = Smooth(20, 10);
  TJPEGImage Jpeg;
  Jpeg.LoadFromFile(Write("in.jpg", EncodeJPEG(I, 70)));
  TPngImage Png;
  Png.LoadFromFile(Write("in.png", EncodePNG(I)));
  TBitmap Bmp(20, 10);
  TMetafile Emf;
  {
    // The inner block ends the recording canvas before the metafile is used for saving.
    TMetafileCanvas Canvas(&Emf);
    Canvas.Rectangle(0, 0, 10, 10);
  }
  const std::pair<const char*, TGraphic*> Graphics[] = {
      {"JPEG", &Jpeg}, {"PNG", &Png}, {"bitmap", &Bmp}, {"metafile", &Emf}};
  const std::string Target = Path("picture");
  for (const auto& [Name, G] : Graphics) {
    SCOPED_TRACE(Name);
    // All four graphics share one target, so the old content is put back at the start of each
    // round; the previous round ended with a successful save.
    test::WriteFileBytes(Target, "the old picture");
    {
      // The limit lasts as long as this object. The block has to close before the second
      // SaveToFile, or that save would fail too.
      TSaveByteLimit Full(40);
      EXPECT_THROW(G->SaveToFile(Target), EWriteError);
    }
    EXPECT_EQ(Contents(Target), "the old picture");
    // The three entries are in.jpg, in.png and the target; a temporary left behind would make
    // four.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
    G->SaveToFile(Target);
    // A complete file is longer than 40 bytes, which proves that the limit above struck in the
    // middle of the write.
    EXPECT_GT(Read(Target).size(), 40u);
  }
}

TEST_F(Picture, AssignCopiesTheGraphic) {
  TPicture A, B;
  A.LoadFromFile(Write("a.png", EncodePNG(Smooth(6, 6))));
  B.Assign(&A);
  ASSERT_NE(B.Graphic(), nullptr);
  // The copy is a separate object of the same class, so editing one picture cannot reach the
  // other.
  EXPECT_NE(B.Graphic(), A.Graphic());
  EXPECT_NE(dynamic_cast<TPngImage*>(B.Graphic()), nullptr);
  // Bitmap() turns A's graphic into a bitmap, which is then resized to 2 x 2; B must still report
  // its own width of 6.
  A.Bitmap()->SetSize(2, 2);
  EXPECT_EQ(B.Width(), 6);
  // Assigning null clears the picture, and a picture without a graphic reports a width of 0.
  B.Assign(nullptr);
  EXPECT_EQ(B.Graphic(), nullptr);
  EXPECT_EQ(B.Width(), 0);
  // And from a picture into a bitmap.
  TBitmap Bmp;
  Bmp.Assign(&A);
  EXPECT_EQ(Bmp.Width(), 2);
}

TEST_F(Picture, OnChangeFollowsTheGraphic) {
  TPicture P;
  int Changes = 0;
  P.OnChange = [&](TObject* Sender) {
    // The sender is the picture itself, not the graphic inside it that changed.
    EXPECT_EQ(Sender, &P);
    ++Changes;
  };
  P.LoadFromFile(Write("a.bmp", EncodeBMP(Smooth(4, 4))));
  // Tests ask for at least one notice, since a single operation may raise several. The counter is
  // reset before each group so that earlier notices do not count.
  EXPECT_GE(Changes, 1);
  Changes = 0;
  P.Bitmap()->Canvas()->SetPixels(1, 1, clRed);
  P.Bitmap()->SetSize(8, 8);
  EXPECT_GE(Changes, 1);
  Changes = 0;
  TBitmap Other(3, 3);
  // SetGraphic takes a copy: the local bitmap still belongs to the test, and P holds an object of
  // its own.
  P.SetGraphic(&Other);
  EXPECT_GE(Changes, 1);
  EXPECT_EQ(P.Width(), 3);
  EXPECT_NE(P.Graphic(), &Other);
}

TEST_F(Picture, EmptyPictureGivesAnEmptyBitmap) {
  TPicture P;
  // Asking for the bitmap of an empty picture creates one and makes it the picture's graphic, so
  // the pointer belongs to P and must not be deleted by the caller.
  TBitmap* B = P.Bitmap();
  ASSERT_NE(B, nullptr);
  EXPECT_TRUE(B->Empty());
  EXPECT_EQ(P.Graphic(), B);
}

TEST_F(Picture, RegisteredFormatsAreFoundByExtension) {
  // Registration is made on the class, not on one picture, so P and Q below both know the format.
  TPicture::RegisterFileFormat("tiny", "Tiny test pictures",
                               [] { return std::make_unique<TTinyGraphic>(); });
  EXPECT_NE(TPicture::GraphicFilter().find("Tiny test pictures (*.tiny)|*.tiny"), std::string::npos);
  EXPECT_NE(TPicture::GraphicFilter().find("*.jpg"), std::string::npos);
  TPicture P;
  // Two bytes carry no signature, so the extension has to decide, and upper case must match the
  // registered "tiny". The bytes 7 and 3 become width and height.
  P.LoadFromFile(Write("x.TINY", {7, 3}));
  ASSERT_NE(dynamic_cast<TTinyGraphic*>(P.Graphic()), nullptr);
  EXPECT_EQ(P.Width(), 7);
  TPicture Q;
  Q.Assign(&P);  // a registered class can be copied
  EXPECT_NE(dynamic_cast<TTinyGraphic*>(Q.Graphic()), nullptr);
  EXPECT_EQ(Q.Height(), 3);
}

TEST_F(Picture, JpegImageCompressesABitmapAtItsQuality) {
  TImageData I = Smooth(64, 48);
  TBitmap Source;
  Source.AssignImage(I);
  // Compresses Source at the given quality, loads the result into a second image and hands back
  // its pixels through Back. The return value is the compressed size in bytes.
  auto SavedSize = [&](int Quality, TBitmap* Back) {
    TJPEGImage J;
    J.SetCompressionQuality(Quality);
    J.Assign(&Source);
    EXPECT_EQ(J.Width(), 64);
    TMemoryStream S;
    J.SaveToStream(S);
    // Writing leaves the position at the end of the stream, so it must be rewound before loading.
    S.SetPosition(0);
    TJPEGImage L;
    L.LoadFromStream(S);
    Back->Assign(&L);
    return S.Size();
  };
  TBitmap Low, High;
  int64_t Small = SavedSize(10, &Low), Large = SavedSize(95, &High);
  EXPECT_LT(Small, Large);
  EXPECT_LE(MaxDifference(PixelsOf(High), I.Pixels), 8);
  EXPECT_GT(MaxDifference(PixelsOf(Low), I.Pixels), MaxDifference(PixelsOf(High), I.Pixels));

  TJPEGImage J;
  EXPECT_EQ(J.CompressionQuality(), 90);
  // Quality is clamped to the range 1 to 100 without an error: 0 becomes 1 and 250 becomes 100.
  J.SetCompressionQuality(0);
  EXPECT_EQ(J.CompressionQuality(), 1);
  J.SetCompressionQuality(250);
  EXPECT_EQ(J.CompressionQuality(), 100);
  J.Assign(&Source);
  // A JPEG that holds an image refuses to be resized and keeps its width, whereas a PNG accepts a
  // new width.
  EXPECT_THROW(J.SetWidth(10), EInvalidGraphic);
  EXPECT_EQ(J.Width(), 64);
}

TEST_F(Picture, JpegImageBadDataRaisesAndKeepsThePicture) {
  TJPEGImage J;
  TBitmap Source;
  Source.AssignImage(Smooth(8, 8));
  J.Assign(&Source);
  TBytes Cut = EncodeJPEG(Smooth(40, 40));
  // The first two thirds keep the start of the file. The cut image is 40 pixels wide and the old
  // one 8, so a partly applied load would show in the width.
  Cut.resize(Cut.size() * 2 / 3);
  TMemoryStream S;
  S.WriteBuffer(Cut.data(), int64_t(Cut.size()));
  S.SetPosition(0);
  EXPECT_THROW(J.LoadFromStream(S), EInvalidGraphic);
  EXPECT_EQ(J.Width(), 8);
}

TEST_F(Picture, PngImageRoundTripsThroughStreamsExactly) {
  TImageData I = Smooth(17, 5);
  TBitmap Source;
  Source.AssignImage(I);
  TPngImage P;
  P.Assign(&Source);
  TMemoryStream S;
  P.SaveToStream(S);
  S.SetPosition(0);
  TPngImage Q;
  Q.LoadFromStream(S);
  EXPECT_FALSE(Q.HasAlpha());
  TBitmap Back;
  Back.Assign(&Q);
  EXPECT_EQ(PixelsOf(Back), I.Pixels);
  // Only the width changes; the height stays at 5.
  Q.SetWidth(4);
  EXPECT_EQ(Q.Width(), 4);
  EXPECT_EQ(Q.Height(), 5);
  TPngImage Empty;
  // With no image there is nothing valid to write, so saving raises, unlike TPicture::SaveToFile
  // on an empty picture.
  EXPECT_THROW(Empty.SaveToStream(S), EInvalidGraphic);
}

}  // namespace
}  // namespace quor
