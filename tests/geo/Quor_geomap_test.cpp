// The map control's model: property clamps, the zoom ring, map image files and their pixel
// limit, generated maps, the landmark list and its removal orders, the ten symbol kinds, the
// symbol repository, and every calibration model fitted and converted both ways against
// positions projected by PROJ.
#include "geo/Quor_geomap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/FileUtils.h"
#include "platform/core/Random.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageCodecs.h"
#include "platform/graphics/Printer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Driver.h"
#include "tests/ReferenceImage.h"
#include "tests/TestSupport.h"

namespace quor::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::unique_ptr<TGeoMap> NewMap() {
  auto m = std::make_unique<TGeoMap>(nullptr);
  m->SetName("GeoMap1");
  return m;
}

std::string ErrorOf(const std::function<void()>& F) {
  try {
    F();
  } catch (const EQuorGeoMapError& e) {
    return e.what();
  }
  return "";
}

void WriteBmp(const std::string& Name, int W, int H, uint32_t Color = 0x336699) {
  TImageData img;
  img.Width = W;
  img.Height = H;
  img.Pixels.assign(size_t(W) * size_t(H), Color);
  const std::vector<uint8_t> bytes = EncodeBMP(img);
  WriteFileBytes(Name, std::string(bytes.begin(), bytes.end()));
}

// ---- properties ------------------------------------------------------------------------------

TEST(GeoMap, DefaultsOfConstruction) {
  auto m = NewMap();
  EXPECT_EQ(m->Width(), 500);
  EXPECT_EQ(m->Height(), 400);
  EXPECT_TRUE(m->AllowPan());
  EXPECT_TRUE(m->AntiAlias());
  EXPECT_EQ(m->CalibModel(), cmUndefined);
  EXPECT_DOUBLE_EQ(m->CacheMagLimit(), 2.0 / 3.0);
  EXPECT_EQ(m->ColorBackGnd(), clSilver);
  EXPECT_EQ(m->EmptyMsg(), "GeoMap: empty");
  EXPECT_EQ(m->UTMZone(), 0);
  EXPECT_EQ(m->LMRandomDisplayThreshold(), 20000);
  EXPECT_EQ(m->LandMarkCapacity(), 1000);
  const TLandMark& d = m->LandMarkDefault();
  EXPECT_EQ(d.SymbolProps.Kind, lmCross);
  EXPECT_EQ(d.SymbolProps.Size, 7);
  EXPECT_EQ(d.SymbolProps.FGColor, clBlue);
  EXPECT_EQ(d.Caption.FontName, "MS Sans Serif");
  EXPECT_EQ(d.Caption.dy, 8);
  EXPECT_TRUE(d.Caption.Transparent);
  for (int i = 0; i < 256; ++i) EXPECT_TRUE(m->GetClassVisibility(uint8_t(i)));
}

TEST(GeoMap, SettersClamp) {
  struct Case {
    const char* What;
    std::function<void(TGeoMap&)> Set;
    std::function<double(const TGeoMap&)> Get;
    double Expected;
  };
  const std::vector<Case> cases = {
      {"GratLineDist 75", [](TGeoMap& m) { m.SetGratLineDist(75); }, [](const TGeoMap& m) { return m.GratLineDist(); }, 60},
      {"GratLineDist -1", [](TGeoMap& m) { m.SetGratLineDist(-1); }, [](const TGeoMap& m) { return m.GratLineDist(); }, 0},
      {"GratLineDist NaN", [](TGeoMap& m) { m.SetGratLineDist(kNaN); }, [](const TGeoMap& m) { return m.GratLineDist(); }, 0},
      {"UTMGridDist 2e7", [](TGeoMap& m) { m.SetUTMGridDist(20000000); }, [](const TGeoMap& m) { return double(m.UTMGridDist()); }, 10000000},
      {"UTMGridDist -5", [](TGeoMap& m) { m.SetUTMGridDist(-5); }, [](const TGeoMap& m) { return double(m.UTMGridDist()); }, 0},
      {"UTMZone 0", [](TGeoMap& m) { m.SetUTMZone(0); }, [](const TGeoMap& m) { return double(m.UTMZone()); }, 0},
      {"UTMZone 61", [](TGeoMap& m) { m.SetUTMZone(61); }, [](const TGeoMap& m) { return double(m.UTMZone()); }, 0},
      {"UTMZone 60", [](TGeoMap& m) { m.SetUTMZone(60); }, [](const TGeoMap& m) { return double(m.UTMZone()); }, 60},
      {"threshold 1000", [](TGeoMap& m) { m.SetLMRandomDisplayThreshold(1000); }, [](const TGeoMap& m) { return double(m.LMRandomDisplayThreshold()); }, 20000},
      {"threshold 1001", [](TGeoMap& m) { m.SetLMRandomDisplayThreshold(1001); }, [](const TGeoMap& m) { return double(m.LMRandomDisplayThreshold()); }, 1001},
      {"CacheMagLimit 5", [](TGeoMap& m) { m.SetCacheMagLimit(5); }, [](const TGeoMap& m) { return m.CacheMagLimit(); }, 2.0 / 3.0},
      {"CacheMagLimit -1", [](TGeoMap& m) { m.SetCacheMagLimit(-1); }, [](const TGeoMap& m) { return m.CacheMagLimit(); }, 0},
      // Every pixel conversion divides by the magnification.
      {"Magnification 0", [](TGeoMap& m) { m.SetMagnification(0); }, [](const TGeoMap& m) { return m.Magnification(); }, 1},
      {"Magnification -2", [](TGeoMap& m) { m.SetMagnification(-2); }, [](const TGeoMap& m) { return m.Magnification(); }, 1},
      {"Magnification NaN", [](TGeoMap& m) { m.SetMagnification(kNaN); }, [](const TGeoMap& m) { return m.Magnification(); }, 1},
      {"Magnification 2.5", [](TGeoMap& m) { m.SetMagnification(2.5); }, [](const TGeoMap& m) { return m.Magnification(); }, 2.5},
      {"HighLight 3 of 0", [](TGeoMap& m) { m.SetHighLightLandMark(3); }, [](const TGeoMap& m) { return double(m.HighLightLandMark()); }, 0},
  };
  for (const Case& c : cases) {
    auto m = NewMap();
    c.Set(*m);
    EXPECT_DOUBLE_EQ(c.Get(*m), c.Expected) << c.What;
  }
}

TEST(GeoMap, ZoomRingOverwritesTheOldest) {
  auto m = NewMap();
  // The constructor pushed (0, 0, 1) once; 16 more pushes fill the ring and overwrite it.
  for (int i = 1; i <= 16; ++i) {
    m->SetTopLeft({i, 10 * i});
    m->SetMagnification(i);
    m->ZoomStateOnStack();
  }
  EXPECT_EQ(m->GetZoomStackEntry(0).Left, 16);
  EXPECT_EQ(m->GetZoomStackEntry(-15).Left, 1);  // the second oldest: the first was overwritten
  m->SetTopLeft({99, 99});
  m->ZoomHistory(-15);
  EXPECT_EQ(m->TopLeft().X, 1);
  EXPECT_EQ(m->TopLeft().Y, 10);
  EXPECT_DOUBLE_EQ(m->Magnification(), 1);
  m->ZoomHistory(-16);  // outside the ring: nothing
  EXPECT_EQ(m->TopLeft().X, 1);
  m->ClearZoomHistory();
  m->SetTopLeft({5, 5});
  m->ZoomHistory(-3);  // an all-zero slot does nothing
  EXPECT_EQ(m->TopLeft().X, 5);
}

TEST(GeoMap, PositionInMapExcludesEdgesAndCorners) {
  TCornerArray c;
  c[gcoTopLeft] = {50, 10};
  c[gcoBottomLeft] = {40, 10};
  c[gcoBottomRight] = {40, 20};
  c[gcoTopRight] = {50, 20};
  EXPECT_TRUE(PositionInMap(45, 15, c));
  EXPECT_FALSE(PositionInMap(50, 10, c));
  EXPECT_FALSE(PositionInMap(45, 10, c));
  EXPECT_FALSE(PositionInMap(55, 15, c));
  EXPECT_FALSE(PositionInMap(45, 21, c));
}

// ---- image files -----------------------------------------------------------------------------

class GeoMapFiles : public TempFolderTest {};

TEST_F(GeoMapFiles, PixelLimitHoldsAtTheHeader) {
  auto m = NewMap();
  const std::string exact = Path("exact.bmp");
  WriteBmp(exact, 2000, 1500);
  m->SetMapImgName(exact);
  EXPECT_EQ(m->MapImgFile(), exact);
  EXPECT_EQ(m->MapImgWidth(), 2000);
  EXPECT_EQ(m->MapImgHeight(), 1500);

  const std::string over = Path("over.bmp");
  WriteBmp(over, 2001, 1500);
  EXPECT_EQ(ErrorOf([&] { m->SetMapImgName(over); }),
            "Component \"GeoMap1\": Cannot use map image, maximum of 3000000 pixels exceeded "
            "(size of map is 2001 x 1500)");
  EXPECT_EQ(m->MapImgFile(), exact);
  EXPECT_EQ(m->MapImgWidth(), 2000);

  // A JPEG whose header claims 3517 x 853 = 3,000,001 pixels and that holds nothing more:
  // refused by its header, where a decoder would have stumbled over the missing data.
  const std::string jpeg = std::string("\xFF\xD8\xFF\xC0\x00\x11\x08", 7) +
                           std::string("\x03\x55\x0D\xBD", 4) +  // height 853, width 3517
                           std::string(12, '\0');
  const std::string big = Path("big.jpg");
  WriteFileBytes(big, jpeg);
  EXPECT_EQ(ErrorOf([&] { m->SetMapImgName(big); }),
            "Component \"GeoMap1\": Cannot use map image, maximum of 3000000 pixels exceeded "
            "(size of map is 3517 x 853)");
  EXPECT_EQ(m->MapImgFile(), exact);
}

TEST_F(GeoMapFiles, UnknownExtensionAndMissingFile) {
  auto m = NewMap();
  const std::string bmp = Path("a.bmp");
  WriteBmp(bmp, 40, 30);
  m->SetMapImgName(bmp);
  const std::string other = Path("a.xyz");
  WriteFileBytes(other, "not an image");
  m->SetMapImgName(other);
  EXPECT_EQ(m->MapImgFile(), other);
  EXPECT_EQ(m->MapImgWidth(), 40);
  EXPECT_EQ(m->MapBitmap()->Width(), 40);
  m->SetMapImgName(Path("missing.jpg"));
  EXPECT_EQ(m->MapImgFile(), "");
  EXPECT_EQ(m->MapImgWidth(), 0);
  EXPECT_EQ(m->MapImgHeight(), 0);
}

TEST_F(GeoMapFiles, OnMapImageRequestReplacesTheFileButNotTheName) {
  auto m = NewMap();
  const std::string real = Path("real.bmp");
  WriteBmp(real, 20, 10);
  m->OnMapImageRequest = [&](TObject*, std::string& Name) { Name = real; };
  m->SetMapImgName(Path("asked.bmp"));
  EXPECT_EQ(m->MapImgFile(), Path("asked.bmp"));
  EXPECT_EQ(m->MapImgWidth(), 20);
}

// python3 with PIL reads the file back; the test is skipped where they are missing.
TEST_F(GeoMapFiles, SaveMapWritesAJpegOthersRead) {
  auto m = NewMap();
  TBitmap bmp(64, 48);
  bmp.Canvas()->Brush()->SetColor(TColor(0x2040C0));
  bmp.Canvas()->FillRect(Rect(0, 0, 64, 48));
  m->SetMapBitMap(&bmp);
  m->SaveMap(Path("saved.map"), "id");
  EXPECT_EQ(m->MapImgFile(), "saved.jpg");
  ASSERT_TRUE(FileExists(Path("saved.jpg")));
  if (std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3-pil is not installed";
  const std::string out = Path("pil.txt");
  const std::string cmd = "/usr/bin/python3 -c \"from PIL import Image; im=Image.open('" +
                          Path("saved.jpg") + "'); print(im.format, im.size[0], im.size[1], " +
                          "*im.convert('RGB').getpixel((32,24)))\" > " + out;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int w = 0, h = 0, r = 0, g = 0, b = 0;
  char fmt[16] = {};
  ASSERT_EQ(std::sscanf(FileContents(out).c_str(), "%15s %d %d %d %d %d", fmt, &w, &h, &r, &g, &b), 6);
  EXPECT_STREQ(fmt, "JPEG");
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
  EXPECT_NEAR(r, 0xC0, 4);
  EXPECT_NEAR(g, 0x40, 4);
  EXPECT_NEAR(b, 0x20, 4);
}

TEST_F(GeoMapFiles, RenameMapImg) {
  auto m = NewMap();
  EXPECT_FALSE(m->RenameMapImg("x"));  // no image
  const std::string bmp = Path("old.bmp");
  WriteBmp(bmp, 10, 10);
  m->SetMapImgName(bmp);
  EXPECT_FALSE(m->RenameMapImg(""));
  EXPECT_TRUE(m->RenameMapImg("new name.png"));
  EXPECT_EQ(ExtractFileExt(m->MapImgFile()), ".bmp");
  EXPECT_EQ(ExtractFilePath(m->MapImgFile()), dir_);
  EXPECT_TRUE(FileExists(m->MapImgFile()));
  EXPECT_FALSE(FileExists(bmp));
}

TEST(GeoMap, ResizeMapScalesImageAndPoints) {
  auto m = NewMap();
  m->ResizeMap(2.0);  // no image: refused, nothing divides by a zero edge
  m->ResizeMap(300);
  EXPECT_EQ(m->MapImgWidth(), 0);
  TBitmap bmp(200, 100);
  m->SetMapBitMap(&bmp);
  m->SetCalibModel(cmEquiRect);
  m->AddCalibPoint(10.0, 20.0, 50, 30);
  m->AddCalibPoint(11.0, 21.0, 151, 91);
  m->ResizeMap(0.0);
  m->ResizeMap(kNaN);
  EXPECT_EQ(m->MapImgWidth(), 200);
  m->ResizeMap(0.5);
  EXPECT_EQ(m->MapImgWidth(), 100);
  EXPECT_EQ(m->MapImgHeight(), 50);
  EXPECT_EQ(m->CalibData().CalQuads[0].MapX, 25);
  EXPECT_EQ(m->CalibData().CalQuads[1].MapX, 76);  // 75.5 rounds to even
  EXPECT_EQ(m->CalibData().CalQuads[1].MapY, 46);  // 45.5 rounds to even
  m->ResizeMap(400);  // the longer edge becomes 400
  EXPECT_EQ(m->MapImgWidth(), 400);
  EXPECT_EQ(m->MapImgHeight(), 200);
  // A result beyond the pixel limit is refused like a file would be.
  EXPECT_NE(ErrorOf([&] { m->ResizeMap(100.0); }), "");
  EXPECT_EQ(m->MapImgWidth(), 400);
}

TEST(GeoMap, EmptyMapInMemory) {
  struct Case {
    double LatLow, LongLow, LatHigh, LongHigh;
    int Wid;
    bool Grid;
    double ExpLatLow, ExpLatHigh, ExpLongHigh;
    int ExpWid;
  };
  const std::vector<Case> cases = {
      {40, 10, 50, 20, 300, true, 40, 50, 20, 300},
      {50, 10, 40, 20, 300, false, 40, 50, 20, 300},  // bounds exchanged
      {40, 10, 50, 20, 50, false, 40, 50, 20, 100},   // at least 100 pixels
      {45, 10, 45, 10, 200, true, 45, 47, 13, 200},   // equal bounds widened by a step
  };
  for (const Case& c : cases) {
    auto m = NewMap();
    m->CreateEmptyMapInMemory(c.LatLow, c.LongLow, c.LatHigh, c.LongHigh, 2, 3, c.Wid, 150,
                              c.Grid, nullptr);
    EXPECT_EQ(m->MapImgWidth(), c.ExpWid);
    EXPECT_EQ(m->CalibModel(), cmEquiRect);
    EXPECT_EQ(m->MapImgFile(), "$unknown$");
    EXPECT_EQ(m->Caption(), "Map generated by TGeoMap");
    const int inset = c.Grid ? 30 : 0;
    bool valid = false;
    EXPECT_NEAR(m->CalcLatitude(inset, 150 - inset, valid), c.ExpLatLow, 1e-9);
    EXPECT_TRUE(valid);
    EXPECT_NEAR(m->CalcLatitude(inset, inset, valid), c.ExpLatHigh, 1e-9);
    EXPECT_NEAR(m->CalcLongitude(c.ExpWid - inset, inset, valid), c.ExpLongHigh, 1e-9);
    EXPECT_TRUE(std::isfinite(m->CalibData().Resolution));
  }
}

// The generated map is written as a bitmap with its calibration beside it and loaded from them:
// the nine points lie inside the 30-pixel margin, the corners are the bounds.
TEST_F(GeoMapFiles, EmptyMapOnFile) {
  struct Case {
    double LatLow, LongLow, LatHigh, LongHigh;
    int Wid;
    double ExpLatLow, ExpLongLow, ExpLatHigh, ExpLongHigh;
    int ExpWid;
  };
  const std::vector<Case> cases = {
      {40, 10, 50, 20, 300, 40, 10, 50, 20, 300},
      {50, 20, 40, 10, 300, 40, 10, 50, 20, 300},  // bounds exchanged
      {40, 10, 50, 20, 50, 40, 10, 50, 20, 100},   // at least 100 pixels
      {45, 10, 45, 10, 200, 45, 10, 47, 13, 200},  // equal bounds widened by a step
  };
  int n = 0;
  for (const Case& c : cases) {
    auto m = NewMap();
    const std::string base = Path("gen" + std::to_string(++n));
    std::vector<double> seen;
    m->CreateAndLoadEmptyMap(base + ".map", c.LatLow, c.LongLow, c.LatHigh, c.LongHigh, 2, 3,
                             c.Wid, 150,
                             [&](TObject*, TCanvas*, double LaL, double LoL, double LaH,
                                 double LoH, int W, int H) { seen = {LaL, LoL, LaH, LoH, double(W), double(H)}; });
    EXPECT_EQ(seen, (std::vector<double>{c.ExpLatLow, c.ExpLongLow, c.ExpLatHigh, c.ExpLongHigh,
                                         double(c.ExpWid), 150}));
    ASSERT_TRUE(FileExists(base + ".xml"));
    EXPECT_NE(Contents(base + ".xml").find("id=\"Quor_geomap_caldata\" model=\"biquadraticpn\""),
              std::string::npos);
    EXPECT_EQ(m->MapImgFile(), base + ".bmp");
    EXPECT_EQ(m->MapImgWidth(), c.ExpWid);
    EXPECT_EQ(m->MapImgHeight(), 150);
    EXPECT_EQ(m->CalibModel(), cmBiquadraticPn);
    EXPECT_EQ(m->Caption(), "Map generated by TGeoMap");
    const TCornerArray& k = m->CalibData().Corners;
    EXPECT_DOUBLE_EQ(k[gcoTopLeft].Latit, c.ExpLatHigh);
    EXPECT_DOUBLE_EQ(k[gcoTopLeft].Longit, c.ExpLongLow);
    EXPECT_DOUBLE_EQ(k[gcoBottomRight].Latit, c.ExpLatLow);
    EXPECT_DOUBLE_EQ(k[gcoBottomRight].Longit, c.ExpLongHigh);
    bool valid = false;
    EXPECT_NEAR(m->CalcLatitude(30, 120, valid), c.ExpLatLow, 1e-6);
    EXPECT_TRUE(valid);
    EXPECT_NEAR(m->CalcLatitude(30, 30, valid), c.ExpLatHigh, 1e-6);
    EXPECT_NEAR(m->CalcLongitude(c.ExpWid - 30, 30, valid), c.ExpLongHigh, 1e-6);
    EXPECT_EQ(m->MapBitmap()->Canvas()->Pixels(30, 100), clBlack);  // the solid frame
    EXPECT_EQ(m->MapBitmap()->Canvas()->Pixels(28, 100), clWhite);  // inside the dotted one
  }
}

TEST_F(GeoMapFiles, EmptyMapOnFileRefusals) {
  auto m = NewMap();
  m->CreateAndLoadEmptyMap(Path("nan.map"), kNaN, 10, 50, 20, 1, 1, 300, 200, nullptr);
  EXPECT_FALSE(FileExists(Path("nan.bmp")));
  EXPECT_EQ(m->MapImgFile(), "");
  // One pixel over the limit is refused before anything is written.
  EXPECT_EQ(ErrorOf([&] { m->CreateAndLoadEmptyMap(Path("big.map"), 40, 10, 50, 20, 1, 1, 3001, 1000, nullptr); }),
            "Component \"GeoMap1\": Cannot use map image, maximum of 3000000 pixels exceeded "
            "(size of map is 3001 x 1000)");
  EXPECT_FALSE(FileExists(Path("big.bmp")));
  // A folder that does not exist: the failed save raises.
  EXPECT_ANY_THROW(m->CreateAndLoadEmptyMap(Path("none/x.map"), 40, 10, 50, 20, 1, 1, 300, 200, nullptr));
  EXPECT_EQ(m->MapImgFile(), "");
}

// The calibration SaveMap writes names the JPEG beside it, so another map loads both.
TEST_F(GeoMapFiles, SaveMapWritesTheCalibrationBeside) {
  auto m = NewMap();
  m->CreateEmptyMapInMemory(40, 10, 50, 20, 1, 1, 300, 200, true, nullptr);
  m->SaveMap(Path("world.map"), "set1");
  ASSERT_TRUE(FileExists(Path("world.xml")));
  EXPECT_NE(Contents(Path("world.xml")).find("map=\"world.jpg\""), std::string::npos);
  auto back = NewMap();
  EXPECT_FALSE(back->LoadCalDataFromXML(Path("world.xml"), "other"));
  ASSERT_TRUE(back->LoadCalDataFromXML(Path("world.xml"), "set1"));
  EXPECT_EQ(back->MapImgFile(), Path("world.jpg"));
  EXPECT_EQ(back->MapImgWidth(), 300);
  EXPECT_EQ(back->CalibModel(), cmEquiRect);
  for (const TPoint p : {TPoint{30, 170}, TPoint{150, 100}, TPoint{270, 30}}) {
    bool v1 = false, v2 = false;
    EXPECT_NEAR(back->CalcLatitude(p.X, p.Y, v1), m->CalcLatitude(p.X, p.Y, v2), 1e-5);
    EXPECT_TRUE(v1 && v2);
    EXPECT_NEAR(back->CalcLongitude(p.X, p.Y, v1), m->CalcLongitude(p.X, p.Y, v2), 1e-5);
  }
}

// ---- landmarks -------------------------------------------------------------------------------

std::unique_ptr<TGeoMap> MapWithLandMarks(const std::vector<std::pair<double, double>>& Positions,
                                          uint8_t ClassFlag = 0) {
  auto m = NewMap();
  for (size_t i = 0; i < Positions.size(); ++i)
    m->AddLandMark(Positions[i].first, Positions[i].second, 0, lmPlus, ClassFlag,
                   "id" + std::to_string(i + 1), 0, int(i) + 1, clBlack, clWhite, 3, false, 0, 0);
  return m;
}

std::vector<int> Tags(const TGeoMap& m) {
  std::vector<int> t;
  for (int i = 1; i <= m.NumLandMarks(); ++i) t.push_back(m.GetLandMarkData(i).Tag);
  return t;
}

TEST(GeoMapLandMarks, CapacityGrowsPastEachThousand) {
  auto m = NewMap();
  for (int i = 0; i < 1000; ++i) m->AddLandMark(0, 0, 0);
  EXPECT_EQ(m->LandMarkCapacity(), 1000);
  m->AddLandMark(0, 0, 0);
  EXPECT_EQ(m->LandMarkCapacity(), 2000);
  EXPECT_EQ(m->NumLandMarks(), 1001);
  m->RemoveAllLandMarks();
  EXPECT_EQ(m->LandMarkCapacity(), 1000);
  EXPECT_EQ(m->NumLandMarks(), 0);
}

TEST(GeoMapLandMarks, AddingTakesTheDefaultsAndCuts) {
  auto m = NewMap();
  m->AddLandMark(1, 2, 3, std::string(20, 'a'), 45000.25, std::string(90, 'c'), 11, clRed);
  const TLandMark l = m->GetLandMarkData(1);
  EXPECT_EQ(l.Identifier, std::string(15, 'a'));
  EXPECT_EQ(l.Caption.Text, std::string(80, 'c'));
  EXPECT_EQ(l.Caption.Size, 11);
  EXPECT_EQ(l.Caption.FGColor, clRed);
  EXPECT_EQ(l.Caption.FontName, "MS Sans Serif");
  EXPECT_EQ(l.SymbolProps.Kind, lmCross);
  EXPECT_DOUBLE_EQ(l.Time, 45000.25);
  bool vetoed = false;
  m->OnLandMarkAction = [&](TObject*, bool& Allowed, TLandMarkAction A, const TLandMark& L) {
    if (A == lmaAdd && L.Latitude == 9) {
      Allowed = false;
      vetoed = true;
    }
  };
  m->AddLandMark(9, 9, 9);
  EXPECT_TRUE(vetoed);
  EXPECT_EQ(m->NumLandMarks(), 1);
}

TEST(GeoMapLandMarks, RemovalFillsHolesFromTheEnd) {
  auto m = MapWithLandMarks({{0, 0}, {10, 10}, {10, 10.5}, {20, 20}, {30, 30}});
  EXPECT_EQ(m->RemoveLandMark(10, 10.2, -1, 1.0), 2);
  EXPECT_EQ(Tags(*m), (std::vector<int>{1, 5, 4}));
}

TEST(GeoMapLandMarks, VetoedRemovalStillClearsTheHighlight) {
  auto m = MapWithLandMarks({{0, 0}, {1, 1}, {2, 2}});
  m->SetHighLightLandMark(2);
  ASSERT_EQ(m->HighLightLandMark(), 2);
  m->OnLandMarkAction = [](TObject*, bool& Allowed, TLandMarkAction A, const TLandMark&) {
    if (A == lmaRemove) Allowed = false;
  };
  EXPECT_EQ(m->RemoveLandMark(1, 1, -1, 100.0), 0);
  EXPECT_EQ(m->NumLandMarks(), 3);
  EXPECT_EQ(m->HighLightLandMark(), 0);
  EXPECT_EQ(m->RemoveLandMark(2), 0);
  m->RemoveLastLandMark();
  EXPECT_EQ(m->NumLandMarks(), 3);
}

TEST(GeoMapLandMarks, RectangleIsStrict) {
  auto m = MapWithLandMarks({{5, 5}, {10, 5}, {5, 0}, {7, 7}});
  TRectDouble r;
  r.Left = 0;
  r.Right = 10;
  r.Bottom = 0;
  r.Top = 10;
  EXPECT_EQ(m->RemoveLandMark(r, -1), 2);  // (10, 5) and (5, 0) lie on the edge
  EXPECT_EQ(Tags(*m), (std::vector<int>{3, 2}));
}

TEST(GeoMapLandMarks, ClassesAndNearest) {
  auto m = NewMap();
  m->AddLandMark(1, 1, 0, lmPlus, 255, "a", 0, 1, clBlack, clWhite, 3, false, 0, 0);
  m->AddLandMark(1, 1, 0, lmPlus, 7, "b", 0, 2, clBlack, clWhite, 3, false, 0, 0);
  m->AddLandMark(-1, -1, 0, lmPlus, 7, "c", 0, 3, clBlack, clWhite, 3, false, 0, 0);
  m->AddLandMark(5, 5, 0, lmPlus, 255, "d", 0, 4, clBlack, clWhite, 3, false, 0, 0);
  EXPECT_EQ(m->FindLandMark(0, 0, 300), 1);  // every class; the first of equally near ones
  EXPECT_EQ(m->FindLandMark(0, 0, 7), 2);
  EXPECT_EQ(m->FindLandMark(0, 0, 8), 0);
  m->RemoveAllLandMarks(255);
  EXPECT_EQ(Tags(*m), (std::vector<int>{3, 2}));
  EXPECT_EQ(m->RemoveLandMark(-0.9, -0.9, 7), 1);
  EXPECT_EQ(Tags(*m), (std::vector<int>{2}));
}

TEST(GeoMapLandMarks, DataOutsideTheListIsTheDefault) {
  auto m = MapWithLandMarks({{3, 4}});
  EXPECT_EQ(m->GetLandMarkData(1).Tag, 1);
  for (int i : {0, 2, -7}) EXPECT_EQ(m->GetLandMarkData(i).Caption.FontName, "MS Sans Serif");
  TLandMark l = m->GetLandMarkData(1);
  l.Tag = 42;
  m->SetLandMarkData(2, l);  // ignored
  m->SetLandMarkData(1, l);
  EXPECT_EQ(Tags(*m), (std::vector<int>{42}));
}

// ---- symbols ---------------------------------------------------------------------------------

struct SymbolPixel {
  TLandMarkElement Kind;
  bool Transparent;
  int Size, Direction, Length;
  int X, Y;
  TColor Expected;
};

// Centre (10, 10) on white, foreground black, background red; pixels worked out by hand from
// the line rules (end points left out) and the rounding of each offset.
TEST(GeoMapSymbols, EveryKindAtKnownPixels) {
  const TColor fg = clBlack, bg = clRed, none = clWhite;
  const std::vector<SymbolPixel> cases = {
      {lmPlus, true, 3, 0, 0, 10, 7, fg},       {lmPlus, true, 3, 0, 0, 10, 13, fg},
      {lmPlus, true, 3, 0, 0, 10, 14, none},    {lmPlus, true, 3, 0, 0, 11, 8, none},
      {lmPlus, false, 3, 0, 0, 11, 8, bg},      {lmPlus, false, 3, 0, 0, 13, 10, fg},
      {lmSquare, true, 3, 0, 0, 7, 7, fg},      {lmSquare, true, 3, 0, 0, 10, 10, none},
      {lmSquare, false, 3, 0, 0, 7, 7, bg},     {lmSquare, false, 3, 0, 0, 8, 8, fg},
      {lmSquare, false, 3, 0, 0, 10, 10, bg},   {lmSquare, false, 3, 0, 0, 12, 12, fg},
      {lmTriangle, true, 5, 0, 0, 10, 5, fg},   {lmTriangle, true, 5, 0, 0, 10, 10, none},
      {lmTriangle, false, 5, 0, 0, 10, 10, bg}, {lmTriangle, true, 5, 180, 0, 10, 15, fg},
      {lmTriangle, true, 5, 180, 0, 10, 5, none},
      {lmCircle, true, 3, 0, 0, 10, 10, none},  {lmCircle, false, 3, 0, 0, 10, 10, bg},
      {lmArrowFrom, true, 6, 90, 20, 10, 10, fg}, {lmArrowFrom, true, 6, 90, 20, 29, 10, fg},
      {lmArrowFrom, true, 6, 90, 20, 25, 9, none}, {lmArrowFrom, false, 6, 90, 20, 25, 9, bg},
      {lmArrowTo, true, 6, 90, 20, 30, 10, fg},  {lmArrowTo, true, 6, 90, 20, 15, 9, none},
      {lmArrowTo, false, 6, 90, 20, 15, 9, bg},
      {lmCrossBox, true, 3, 0, 0, 10, 10, fg},  {lmCrossBox, true, 3, 0, 0, 9, 10, none},
      {lmCrossBox, false, 3, 0, 0, 9, 10, bg},  {lmCrossBox, false, 3, 0, 0, 11, 9, fg},
      {lmCrossBox, false, 3, 0, 0, 7, 7, bg},
      {lmSpade, true, 4, 0, 0, 10, 6, fg},      {lmSpade, true, 4, 0, 0, 10, 10, none},
      {lmSpade, false, 4, 0, 0, 10, 10, bg},
      {lmCross, true, 3, 0, 0, 13, 13, fg},     {lmCross, true, 3, 0, 0, 14, 14, none},
      {lmCross, true, 3, 0, 0, 13, 7, fg},      {lmCross, true, 3, 0, 0, 11, 10, none},
      {lmCross, false, 3, 0, 0, 11, 10, bg},    {lmCross, false, 3, 0, 0, 10, 10, fg},
      {lmUserDef, false, 3, 0, 0, 10, 10, none},
  };
  for (const SymbolPixel& c : cases) {
    TBitmap bmp(40, 21);
    TCanvas* cv = bmp.Canvas();
    cv->Brush()->SetColor(clWhite);
    cv->FillRect(Rect(0, 0, 40, 21));
    DrawLandMarkSymbolOnCanvas(cv, 10, 10, c.Kind, fg, bg, c.Size, c.Direction, c.Length,
                               c.Transparent);
    EXPECT_EQ(cv->Pixels(c.X, c.Y), c.Expected)
        << "kind " << int(c.Kind) << (c.Transparent ? " transparent" : " solid") << " at ("
        << c.X << ", " << c.Y << ")";
  }
}

TEST(GeoMapSymbols, RepositoryEntriesBackupAndAssign) {
  TSymbolRepository rep(nullptr);
  EXPECT_EQ(rep.NumEntries(), 0);
  rep.SetNumEntries(10);
  for (int i = 1; i <= 10; ++i) {
    TSymbol s;
    s.Name = "s" + std::to_string(i);
    s.Category = i;
    rep.SetValues(i, s);
  }
  rep.SetValues(11, TSymbol{});  // ignored
  rep.Backup();
  rep.SetNumEntries(3);
  EXPECT_EQ(rep.GetValues(3).Name, "s3");
  const TSymbol def = rep.GetValues(4);
  EXPECT_EQ(def.Properties.Kind, lmCross);
  EXPECT_EQ(def.Properties.Size, 8);
  EXPECT_EQ(def.Properties.BGColor, TColor(0x0000FF));
  EXPECT_EQ(def.Properties.Direction, 90);
  EXPECT_EQ(def.Properties.Length, 40);
  rep.SetNumEntries(-1);
  EXPECT_EQ(rep.NumEntries(), 3);
  TSymbolRepository copy(nullptr);
  copy.Assign(&rep);
  EXPECT_EQ(copy.NumEntries(), 3);
  copy.Restore();  // the backup came along
  EXPECT_EQ(copy.NumEntries(), 10);
  EXPECT_EQ(copy.GetValues(10).Name, "s10");
  rep.Clear();
  EXPECT_EQ(rep.GetValues(1).Name, "");
  EXPECT_EQ(rep.GetValues(1).Properties.Size, 8);
  EXPECT_EQ(rep.NumEntries(), 3);
}

// ---- calibration -----------------------------------------------------------------------------

struct PixelToPos {
  int X, Y;
  double Lat, Long;
};
struct PosToPixel {
  double Lat, Long;
  int X, Y;
};

// Converts both ways and reports the error in pixels (position to pixel) and degrees.
void CheckConversions(const TGeoMap& m, const std::vector<PixelToPos>& Inverse,
                      const std::vector<PosToPixel>& Forward, double DegTol) {
  for (const PixelToPos& c : Inverse) {
    bool v1 = false, v2 = false;
    const double lat = m.CalcLatitude(c.X, c.Y, v1);
    const double lon = m.CalcLongitude(c.X, c.Y, v2);
    EXPECT_TRUE(v1 && v2);
    EXPECT_NEAR(lat, c.Lat, DegTol) << "pixel " << c.X << ", " << c.Y;
    EXPECT_NEAR(lon, c.Long, DegTol) << "pixel " << c.X << ", " << c.Y;
  }
  for (const PosToPixel& c : Forward) {
    int x = 0, y = 0;
    EXPECT_TRUE(m.CalcPixelCoords(c.Lat, c.Long, x, y));
    EXPECT_EQ(x, c.X) << "position " << c.Lat << ", " << c.Long;
    EXPECT_EQ(y, c.Y) << "position " << c.Lat << ", " << c.Long;
  }
}

std::unique_ptr<TGeoMap> MapOfSize(int W, int H, TCalibModel Model) {
  auto m = NewMap();
  TBitmap bmp(W, H);
  m->SetMapBitMap(&bmp);
  m->SetCalibModel(Model);
  return m;
}

// Sphere R = 6371000, 1000 m a pixel, pixel (0, 0) at x 500 km, y 5000 km; positions from
//   cs2cs +proj=eqc +R=6371000 +lat_ts=0 +lon_0=0 +to +proj=longlat +R=6371000 (and back).
TEST(GeoMapCalibration, EquirectangularAgainstProj) {
  auto m = MapOfSize(800, 600, cmEquiRect);
  m->AddCalibPoint(44.9660802959, 4.4966080296, 0, 0);
  m->AddCalibPoint(44.9660802959, 11.6911808769, 800, 0);
  m->AddCalibPoint(39.5701506604, 4.4966080296, 0, 600);
  m->AddCalibPoint(39.5701506604, 11.6911808769, 800, 600);
  m->AddCalibPoint(42.2681154782, 8.0938944533, 400, 300);
  CheckConversions(*m, {{123, 456, 40.8651737729, 5.6027736049}, {700, 50, 44.5164194930, 10.7918592710}},
                   {{42.5, 8.0, 390, 274}, {39.75, 10.25, 640, 580}}, 1e-8);
  double qx = 1, qy = 1;
  m->CalibQuality(qx, qy);
  EXPECT_EQ(qx, 0);
  EXPECT_EQ(qy, 0);
  // Along the middle row (latitude 42.268) 800 km of the sphere's equator scale: the map is
  // 7.1945728 degrees wide, R * 7.1945728 * pi / 180 * cos(42.268 deg) / 800 ~ 740 m, a
  // little more along the great-circle pieces.
  EXPECT_NEAR(m->CalibData().Resolution, 6378000 * 7.1945728473 * M_PI / 180 *
                                             std::cos(42.2681154782 * M_PI / 180) / 800, 1.0);
}

// Sphere R = 6371000, 2000 m a pixel, pixel (0, 0) at x 0, y 8000 km; positions from
//   cs2cs +proj=mill +R=6371000 +to +proj=longlat +R=6371000 (and back).
TEST(GeoMapCalibration, MillerAgainstProj) {
  auto m = MapOfSize(1000, 800, cmMillerCylindrical);
  bool valid = true;
  m->AddCalibPoint(62.2170740324, 0.0, 0, 0);
  m->AddCalibPoint(62.2170740324, 17.9864321184, 1000, 0);
  m->CalcLatitude(10, 10, valid);
  EXPECT_FALSE(valid);  // two points fit nothing
  int x = 7, y = 7;
  EXPECT_FALSE(m->CalcPixelCoords(50, 5, x, y));
  m->AddCalibPoint(52.2053560197, 0.0, 0, 800);
  m->AddCalibPoint(52.2053560197, 17.9864321184, 1000, 800);
  m->AddCalibPoint(57.3915170682, 8.9932160592, 500, 400);
  CheckConversions(*m, {{123, 456, 56.6871923451, 2.2123311506}, {800, 750, 52.8733451292, 14.3891456947}},
                   {{56.0, 5.0, 278, 510}, {50.25, 15.5, 862, 944}}, 1e-7);
}

// WGS 84, zone 32 north, 100 m a pixel, pixel (0, 0) at easting 600 km, northing 5320 km; the
// east of the map lies beyond 12 degrees east, in zone 33 by the zone rule. From
//   cs2cs +proj=utm +zone=32 +datum=WGS84 +to +proj=longlat +datum=WGS84 (and back).
TEST(GeoMapCalibration, UTMAcrossAZoneEdge) {
  auto m = MapOfSize(2000, 1200, cmUTM);
  EXPECT_EQ(ErrorOf([&] { m->AddCalibPoint(5320000.0, 600000.0, 32, hemiNorth, 0, 0); }),
            "Component \"GeoMap1\": UTM zone parameter changed");
  m->SetUTMZone(32);
  m->SetUTMHemisphere(hemiNorth);
  m->AddCalibPoint(5320000.0, 600000.0, 32, hemiNorth, 0, 0);
  m->AddCalibPoint(5320000.0, 800000.0, 32, hemiNorth, 2000, 0);
  m->AddCalibPoint(5200000.0, 600000.0, 32, hemiNorth, 0, 1200);
  m->AddCalibPoint(5200000.0, 800000.0, 32, hemiNorth, 2000, 1200);
  // 1e-6 degrees is about 0.1 m: the two transverse Mercator series agree that well here.
  CheckConversions(*m, {{1800, 600, 47.4332647095, 12.7133122977}, {500, 200, 47.8358392423, 11.0045340569}},
                   {{47.5, 12.5, 1636, 533}, {47.8, 10.0, -251, 254}}, 1e-6);
  int x = 0, y = 0;
  EXPECT_TRUE(m->CalcPixelCoordsUTM(5260000, 780000, x, y));
  EXPECT_EQ(x, 1800);
  EXPECT_EQ(y, 600);
  EXPECT_EQ(m->CalcUTMyFromNorthingX(1800, 5260000), 600);
  EXPECT_EQ(m->CalcUTMxFromEastingY(600, 780000), 1800);
  double qx = 1, qy = 1;
  m->CalibQuality(qx, qy);
  EXPECT_EQ(qx, 0);
  EXPECT_EQ(qy, 0);
  // Removing a point keeps it for restoring in the map's zone.
  ASSERT_TRUE(m->RemoveCalibPoint(1990, 1190));
  EXPECT_EQ(m->CalibData().NumCalQuads, 3);
  m->RestoreLastDeletedCalPoint();
  EXPECT_EQ(m->CalibData().NumCalQuads, 4);
  EXPECT_DOUBLE_EQ(m->CalibData().CalQuads[3].Longitude, 800000);
}

// Residuals of a deliberately disturbed fit; the figures from numpy:
//   A = [1, lat, lon]; e = lstsq(A, MapX); std(round(A @ e) - MapX, ddof=1)
TEST(GeoMapCalibration, CalibQualityIsTheSpreadOfTheResiduals) {
  auto m = MapOfSize(100, 100, cmEquiRect);
  const int px[5][2] = {{0, 0}, {100, 0}, {0, 100}, {100, 100}, {50, 50}};
  for (int i = 0; i < 5; ++i) {
    double lat = 10 - px[i][1] / 100.0, lon = px[i][0] / 100.0;
    if (i == 3) lat += 0.1;
    if (i == 4) lon += 0.07;
    m->AddCalibPoint(lat, lon, px[i][0], px[i][1]);
  }
  double qx = 0, qy = 0;
  m->CalibQuality(qx, qy);
  EXPECT_NEAR(qx, 3.391164991562634, 1e-12);
  EXPECT_NEAR(qy, 2.7386127875258306, 1e-12);
  m->SetCalibModel(cmParabolicIp);
  m->CalibQuality(qx, qy);
  EXPECT_EQ(qx, 0);
}

TEST(GeoMapCalibration, ResolutionIsContinuousAcrossHalfTheGlobe) {
  // Equator-centred maps W pixels wide spanning L degrees: the equator is a great circle, so
  // the figure is R * L * pi / 180 / W whatever L is.
  for (double span : {170.0, 179.0, 181.0, 190.0, 300.0}) {
    auto m = NewMap();
    m->CreateEmptyMapInMemory(-10, 0, 10, span, 5, 5, 1000, 200, false, nullptr);
    EXPECT_NEAR(m->CalibData().Resolution, 6378000 * span * M_PI / 180 / 1000, 1e-6 * 6378000)
        << "span " << span;
  }
}

TEST(GeoMapCalibration, UnfittedModelsReportNothing) {
  for (TCalibModel model : {cmParabolicIp, cmBiquadraticPn, cmConicConformal,
                            cmMillerCylindrical, cmEquiRect, cmUTM, cmUndefined}) {
    auto m = MapOfSize(100, 100, model);
    bool valid = true;
    m->CalcLatitude(0, 0, valid);
    EXPECT_FALSE(valid) << int(model);
    m->CalcLongitude(0, 0, valid);
    EXPECT_FALSE(valid) << int(model);
    int x = 5, y = 5;
    EXPECT_FALSE(m->CalcPixelCoords(10, 10, x, y)) << int(model);
    EXPECT_EQ(m->LastClickLatitude(), 0);
  }
}

TEST(GeoMapCalibration, TablesAreBounded) {
  auto m = MapOfSize(100, 100, cmEquiRect);
  for (int i = 0; i < 200; ++i) EXPECT_TRUE(m->AddCalibPoint(i * 0.01, i * 0.02, i % 100, i / 2));
  EXPECT_FALSE(m->AddCalibPoint(5.0, 5.0, 1, 1));
  EXPECT_EQ(m->CalibData().NumCalQuads, 200);

  auto g = MapOfSize(100, 100, cmParabolicIp);
  for (int i = 0; i < 25; ++i) EXPECT_TRUE(g->AddCalibPoint(gtlMeridian, double(i), i, 0));
  EXPECT_FALSE(g->AddCalibPoint(gtlMeridian, 99.0, 1, 1));  // a 26th line
  for (int k = 1; k < 10; ++k) EXPECT_TRUE(g->AddCalibPoint(gtlMeridian, 0.0, 0, k));
  EXPECT_FALSE(g->AddCalibPoint(gtlMeridian, 0.0, 0, 50));  // an 11th point
  EXPECT_EQ(g->CalibData().NumCalLines, 25);
}

TEST(GeoMapCalibration, FormsAModelDoesNotSupportRaise) {
  const std::string add = "Component \"GeoMap1\": current calibration model does not support "
                          "this version of AddCalibPoint";
  const std::string remove = "Component \"GeoMap1\": current calibration model does not support "
                             "this version of RemoveCalibPoint";
  auto m = MapOfSize(100, 100, cmEquiRect);
  EXPECT_EQ(ErrorOf([&] { m->AddCalibPoint(gtlParallel, 1.0, 1, 1); }), add);
  EXPECT_EQ(ErrorOf([&] { m->AddCalibPoint(1.0, 1.0, 32, hemiNorth, 1, 1); }), add);
  EXPECT_EQ(ErrorOf([&] { m->RemoveCalibPoint(gtlParallel, 1.0, 1, 1); }), remove);
  m->SetCalibModel(cmParabolicIp);
  EXPECT_EQ(ErrorOf([&] { m->AddCalibPoint(1.0, 1.0, 1, 1); }), add);
  m->SetCalibModel(cmUndefined);
  EXPECT_FALSE(m->RemoveCalibPoint(1, 1));
}

TEST(GeoMapCalibration, RemoveNearestAndRestore) {
  auto m = MapOfSize(100, 100, cmEquiRect);
  m->AddCalibPoint(1.0, 1.0, 10, 10);
  m->AddCalibPoint(2.0, 2.0, 30, 10);
  m->AddCalibPoint(3.0, 3.0, 90, 90);
  ASSERT_TRUE(m->RemoveCalibPoint(20, 10));  // equidistant: the first stored goes
  EXPECT_EQ(m->CalibData().NumCalQuads, 2);
  EXPECT_DOUBLE_EQ(m->CalibData().CalQuads[0].Latitude, 3.0);  // the last took its place
  m->RestoreLastDeletedCalPoint();
  EXPECT_EQ(m->CalibData().NumCalQuads, 3);
  EXPECT_DOUBLE_EQ(m->CalibData().CalQuads[2].Latitude, 1.0);
  m->RestoreLastDeletedCalPoint();  // kept once only
  EXPECT_EQ(m->CalibData().NumCalQuads, 3);
}

TEST(GeoMapCalibration, BiquadraticWithThreePointsIsMinimumNorm) {
  auto m = MapOfSize(100, 100, cmBiquadraticPn);
  m->AddCalibPoint(10.0, 20.0, 0, 0);
  m->AddCalibPoint(10.0, 21.0, 100, 0);
  m->AddCalibPoint(9.0, 20.0, 0, 100);
  bool valid = false;
  for (const PixelToPos& c : std::vector<PixelToPos>{{0, 0, 10, 20}, {100, 0, 10, 21}, {0, 100, 9, 20}}) {
    EXPECT_NEAR(m->CalcLatitude(c.X, c.Y, valid), c.Lat, 1e-9);
    EXPECT_TRUE(valid);
    EXPECT_NEAR(m->CalcLongitude(c.X, c.Y, valid), c.Long, 1e-9);
  }
  int x = 0, y = 0;
  EXPECT_TRUE(m->CalcPixelCoords(10, 21, x, y));
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 0);
}

// Positions made from a pole at pixel (400, -2000) by the model's own law: latitude falls by
// 0.001 degree a pixel of radius, longitude turns 60 degrees a radian of angle about the pole.
TEST(GeoMapCalibration, ConicFindsThePole) {
  auto m = MapOfSize(800, 600, cmConicConformal);
  auto lat = [](double x, double y) { return 47.3 - 0.001 * std::hypot(x - 400, y + 2000); };
  auto lon = [](double x, double y) { return 10 + 60 * std::atan((x - 400) / (y + 2000)); };
  for (int x : {0, 400, 800})
    for (int y : {0, 300, 600}) m->AddCalibPoint(lat(x, y), lon(x, y), x, y);
  for (const TPoint p : {TPoint{123, 456}, TPoint{700, 50}, TPoint{400, 300}}) {
    bool valid = false;
    EXPECT_NEAR(m->CalcLatitude(p.X, p.Y, valid), lat(p.X, p.Y), 1e-6);
    EXPECT_TRUE(valid);
    EXPECT_NEAR(m->CalcLongitude(p.X, p.Y, valid), lon(p.X, p.Y), 1e-6);
    int x = 0, y = 0;
    EXPECT_TRUE(m->CalcPixelCoords(lat(p.X, p.Y), lon(p.X, p.Y), x, y));
    EXPECT_EQ(x, p.X);
    EXPECT_EQ(y, p.Y);
  }
  // On the pole's own row the angle is a quarter turn, not a division by zero.
  bool valid = false;
  EXPECT_NEAR(m->CalcLongitude(500, -2000, valid), 10 + 60 * M_PI / 2, 1e-6);
  EXPECT_TRUE(valid);
  m->CalcLongitude(400, -2000, valid);
  EXPECT_FALSE(valid);  // the pole itself
}

// Two straight meridians (x 100 and 300 at 10 and 12 degrees) and two parallels (y 100 and
// 300 at 50 and 48 degrees) of three points each, and a parallel of two points that is skipped.
TEST(GeoMapCalibration, ParabolicGraticule) {
  auto m = MapOfSize(400, 400, cmParabolicIp);
  for (int k : {50, 200, 350}) {
    m->AddCalibPoint(gtlMeridian, 10.0, 100, k);
    m->AddCalibPoint(gtlMeridian, 12.0, 300, k);
    m->AddCalibPoint(gtlParallel, 50.0, k, 100);
    m->AddCalibPoint(gtlParallel, 48.0, k, 300);
  }
  m->AddCalibPoint(gtlParallel, 46.0, 50, 500);
  m->AddCalibPoint(gtlParallel, 46.0, 350, 500);
  EXPECT_TRUE(m->RecalcGratMat());
  CheckConversions(*m, {{200, 200, 49, 11}, {100, 300, 48, 10}, {350, 50, 50.5, 12.5}},
                   {{49, 11, 200, 200}, {48.5, 10.5, 150, 250}}, 1e-9);
  // Removing the point nearest to (98, 52) keeps it for restore.
  ASSERT_TRUE(m->RemoveCalibPoint(98, 52));
  EXPECT_FALSE(m->RecalcGratMat());  // that meridian has two points left
  bool valid = true;
  m->CalcLatitude(200, 200, valid);
  EXPECT_FALSE(valid);
  m->RestoreLastDeletedCalPoint();
  m->CalcLatitude(200, 200, valid);
  EXPECT_TRUE(valid);
  EXPECT_TRUE(m->RemoveCalibPoint(gtlParallel, 46.0, 50, 500));
  EXPECT_FALSE(m->RemoveCalibPoint(gtlParallel, 46.0, 50, 500));
}

// Both conversions take the two nearest lines of a kind within the same reach: a latitude
// beyond it has no pixel even where the two nearest parallels run one course (their blend would
// otherwise be that course, whatever the latitude).
TEST(GeoMapCalibration, ParabolicReachIsTheSameBothWays) {
  auto m = MapOfSize(400, 400, cmParabolicIp);
  for (int k : {50, 200, 350}) {
    m->AddCalibPoint(gtlMeridian, 10.0, 100, k);
    m->AddCalibPoint(gtlMeridian, 12.0, 300, k);
    m->AddCalibPoint(gtlParallel, 50.0, k, 100);
    m->AddCalibPoint(gtlParallel, 48.0, k, 100);
  }
  int x = 0, y = 0;
  EXPECT_TRUE(m->CalcPixelCoords(49, 11, x, y));
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 100);
  EXPECT_TRUE(m->CalcPixelCoords(1e19, 11, x, y));
  EXPECT_FALSE(m->CalcPixelCoords(1e21, 11, x, y));
  EXPECT_FALSE(m->CalcPixelCoords(49, 1e21, x, y));
  bool valid = true;
  m->CalcLongitude(1e21, 200, valid);
  EXPECT_FALSE(valid);
  EXPECT_NEAR(m->CalcLongitude(200, 200, valid), 11, 1e-9);
  EXPECT_TRUE(valid);
}

TEST(GeoMap, AssignCopiesModelAndLandMarks) {
  auto a = MapOfSize(200, 100, cmEquiRect);
  a->AddCalibPoint(10.0, 20.0, 0, 0);
  a->AddCalibPoint(10.0, 22.0, 200, 0);
  a->AddCalibPoint(9.0, 20.0, 0, 100);
  for (int i = 0; i < 1500; ++i) a->AddLandMark(i, i, 0);
  a->SetColorBackGnd(clRed);
  auto b = NewMap();
  b->Assign(a.get());
  EXPECT_EQ(b->NumLandMarks(), 1500);
  EXPECT_EQ(b->LandMarkCapacity(), 2000);
  EXPECT_EQ(b->ColorBackGnd(), clRed);
  EXPECT_EQ(b->MapImgWidth(), 200);
  bool valid = false;
  EXPECT_NEAR(b->CalcLongitude(100, 50, valid), 21, 1e-9);
  EXPECT_TRUE(valid);
  b->Clear();
  EXPECT_EQ(b->CalibModel(), cmUndefined);
  EXPECT_EQ(b->MapImgWidth(), 0);
  EXPECT_EQ(a->CalibModel(), cmEquiRect);
}

// ---- the picture -----------------------------------------------------------------------------

// A 500 x 400 control over an equirectangular map of the same size, left half red, right half
// blue, spanning latitudes LatLow..LatHigh and longitudes 10..11.
std::unique_ptr<TGeoMap> PictureMap(double LatLow = 45, double LatHigh = 46) {
  auto m = NewMap();
  m->CreateEmptyMapInMemory(LatLow, 10, LatHigh, 11, 1, 1, 500, 400, false,
                            [](TObject*, TCanvas* C, double, double, double, double, int W, int H) {
                              C->Brush()->SetColor(clRed);
                              C->FillRect(Rect(0, 0, W / 2, H));
                              C->Brush()->SetColor(clBlue);
                              C->FillRect(Rect(W / 2, 0, W, H));
                            });
  m->SetFrameStyle(fsNone);
  return m;
}

TColor At(const TGeoMap& m, int X, int Y) {
  return const_cast<TBitmap*>(m.WorkBitmap())->Canvas()->Pixels(X, Y);
}

TEST(GeoMapPicture, CacheServesReducedViewsBelowItsLimitOnly) {
  auto m = PictureMap();
  m->SetMagnification(0.5);
  m->ConstructInternalMapImg();
  EXPECT_DOUBLE_EQ(m->CacheMagnification(), 0.5);
  EXPECT_EQ(At(*m, 100, 100), clRed);   // image x 200
  EXPECT_EQ(At(*m, 160, 100), clBlue);  // image x 320
  EXPECT_EQ(At(*m, 300, 100), clSilver);  // beyond the image
  m->SetMagnification(2.0 / 3.0);  // at the limit: stretched from the map itself
  m->ConstructInternalMapImg();
  EXPECT_DOUBLE_EQ(m->CacheMagnification(), 0.5);
  EXPECT_EQ(At(*m, 160, 100), clRed);  // image x 240
  EXPECT_EQ(At(*m, 170, 100), clBlue);  // image x 255
  m->SetMagnification(0.25);
  m->SetTopLeft({400, 0});
  m->ConstructInternalMapImg();
  EXPECT_DOUBLE_EQ(m->CacheMagnification(), 0.25);
  EXPECT_EQ(At(*m, 10, 10), clBlue);
  EXPECT_EQ(At(*m, 30, 10), clSilver);
}

TEST(GeoMapPicture, EmptyMapShowsTheMessage) {
  auto m = NewMap();
  m->SetColorBackGnd(clWhite);
  m->ConstructInternalMapImg();
  bool ink = false;
  for (int y = 10; y < 25; ++y)
    for (int x = 10; x < 60; ++x) ink = ink || At(*m, x, y) != clWhite;
  EXPECT_TRUE(ink);
  EXPECT_EQ(At(*m, 0, 0), clBlack);  // the simple frame
}

TEST(GeoMapPicture, AutomaticParallelSpacing) {
  auto m = PictureMap(45, 45.05);
  m->SetShowGraticule(sgLines);
  m->SetColorGraticule(clLime);
  m->ConstructInternalMapImg();
  // Parallels 0.01 degree apart: y = 400 - (lat - 45) / 0.05 * 400.
  // x 120 stays clear of the meridians.
  for (int y : {320, 240, 160, 80}) EXPECT_EQ(At(*m, 120, y), clLime) << y;
  for (int y : {300, 200, 100}) EXPECT_EQ(At(*m, 120, y), clRed) << y;
  // A spacing far finer than the map is widened: the paint ends, lines drawn.
  m->SetGratLineDist(1e-9);
  m->ConstructInternalMapImg();
  EXPECT_EQ(At(*m, 120, 320), clLime);
}

TEST(GeoMapPicture, DegenerateExtentDrawsNoGraticule) {
  auto m = PictureMap();
  m->SetCalibModel(cmBiquadraticPn);
  m->ClearCalibData();
  for (int i = 0; i < 7; ++i) m->AddCalibPoint(45.5, 10.5, 50 * i, 30 * i);
  m->SetShowGraticule(sgLines);
  m->SetColorGraticule(clLime);
  m->ConstructInternalMapImg();  // all corners one position: no lines, no endless step search
  for (int x = 0; x < 500; x += 7) EXPECT_NE(At(*m, x, 200), clLime);
}

TEST(GeoMapPicture, MarkersWithoutLinesForThreeBiquadraticQuads) {
  auto m = PictureMap();
  m->SetCalibModel(cmBiquadraticPn);
  m->ClearCalibData();
  m->AddCalibPoint(45.5, 10.2, 100, 200);
  m->AddCalibPoint(45.8, 10.4, 200, 80);
  m->AddCalibPoint(45.2, 10.8, 400, 320);
  m->SetColorGraticule(clLime);
  m->SetShowGraticule(sgPointsAndLines);
  m->ConstructInternalMapImg();
  for (const TPoint p : {TPoint{100, 200}, TPoint{200, 80}, TPoint{400, 320}}) {
    EXPECT_EQ(At(*m, p.X + 5, p.Y), clRed);    // the horizontal stroke
    EXPECT_EQ(At(*m, p.X, p.Y - 8), clRed);   // the vertical stroke ends at 8 (end left out)
    EXPECT_EQ(At(*m, p.X + 9, p.Y), clWhite);  // the white diamond
  }
  int lime = 0;
  for (int y = 0; y < 400; y += 3)
    for (int x = 0; x < 500; x += 3) lime += At(*m, x, y) == clLime;
  EXPECT_EQ(lime, 0);
}

TEST(GeoMapPicture, ParabolicLineOfTwoPointsIsSkipped) {
  auto m = PictureMap();
  m->SetCalibModel(cmParabolicIp);
  m->AddCalibPoint(gtlParallel, 45.5, 0, 200);
  m->AddCalibPoint(gtlParallel, 45.5, 400, 200);
  m->AddCalibPoint(gtlMeridian, 10.5, 250, 0);
  m->AddCalibPoint(gtlMeridian, 10.5, 250, 200);
  m->AddCalibPoint(gtlMeridian, 10.5, 250, 399);
  m->SetColorGraticule(clLime);
  m->SetShowGraticule(sgLines);
  EXPECT_NO_THROW(m->ConstructInternalMapImg());
  EXPECT_EQ(At(*m, 250, 100), clLime);
  EXPECT_NE(At(*m, 100, 200), clLime);
}

// The picture copies each symbol from a copy drawn once: it must equal the symbol drawn on the
// canvas itself, for every kind in both forms, with a wider pen, cut by the picture's edge,
// and too large to keep; the pen ends up as the drawing leaves it.
TEST(GeoMapPicture, CopiedSymbolsEqualDrawnOnes) {
  struct Case {
    int PenWidth, X, Y, Size;
  };
  const std::vector<Case> cases = {{1, 100, 200, 6}, {3, 100, 200, 6}, {1, 2, 200, 6},
                                   {1, 497, 3, 6},   {2, 250, 396, 9}, {1, 200, 150, 70}};
  const TLandMarkElement kinds[] = {lmPlus,    lmSquare,   lmTriangle, lmCircle, lmArrowFrom,
                                    lmArrowTo, lmCrossBox, lmSpade,    lmCross,  lmUserDef};
  for (const Case& k : cases)
    for (TLandMarkElement kind : kinds)
      for (bool transparent : {false, true}) {
        auto m = PictureMap();
        m->AddLandMark(46 - k.Y / 400.0, 10 + k.X / 500.0, 0, kind, 7, "", 0, 0, clLime,
                       clYellow, k.Size, transparent, 60, 25);
        m->OnBeforeRenderData = [&](TObject*, TCanvas* C) { C->Pen()->SetWidth(k.PenWidth); };
        TColor penAfter = clNone;
        m->OnDataRendered = [&](TObject*, TCanvas* C) { penAfter = C->Pen()->Color(); };
        m->SetClassVisibility(7, false);
        m->ConstructInternalMapImg();
        TBitmap expected(500, 400);
        expected.Canvas()->CopyRect(Rect(0, 0, 500, 400), const_cast<TBitmap*>(m->WorkBitmap())->Canvas(),
                                    Rect(0, 0, 500, 400));
        TCanvas* e = expected.Canvas();
        e->Pen()->SetWidth(k.PenWidth);
        e->Pen()->SetColor(clNone);
        DrawLandMarkSymbolOnCanvas(e, k.X, k.Y, kind, clLime, clYellow, k.Size, 60, 25, transparent);
        m->SetClassVisibility(7, true);
        penAfter = clNone;
        m->ConstructInternalMapImg();
        int differ = 0;
        for (int y = 0; y < 400; ++y)
          for (int x = 0; x < 500; ++x) differ += At(*m, x, y) != e->Pixels(x, y);
        const std::string what = "kind " + std::to_string(kind) + (transparent ? " clear" : " solid") +
                                 " pen " + std::to_string(k.PenWidth) + " at " +
                                 std::to_string(k.X) + "," + std::to_string(k.Y);
        EXPECT_EQ(differ, 0) << what;
        if (kind != lmUserDef) {
          EXPECT_EQ(penAfter, e->Pen()->Color()) << what;
        }
      }
}

TEST(GeoMapPicture, LandMarksOnTheEdgeAndTheHighlight) {
  auto m = PictureMap();
  // Longitude 10 is control x 0; 10.2 is x 100.
  m->AddLandMark(45.5, 10.0, 0, lmSquare, 0, "edge", 0, 1, clLime, clYellow, 3, true, 0, 0);
  m->AddLandMark(45.5, 10.2, 0, lmSquare, 0, "in", 0, 2, clLime, clYellow, 3, true, 0, 0);
  std::vector<std::string> order;
  m->OnBeforeRenderData = [&](TObject*, TCanvas*) { order.push_back("before"); };
  m->OnDrawLandmark = [&](TObject*, bool&, TCanvas*, TPoint P, const TLandMark& L) {
    order.push_back(L.Identifier + "@" + std::to_string(P.X) + "," + std::to_string(P.Y));
  };
  m->OnDataRendered = [&](TObject*, TCanvas*) { order.push_back("after"); };
  m->ConstructInternalMapImg();
  EXPECT_EQ(order, (std::vector<std::string>{"before", "edge@0,200", "in@100,200", "after"}));
  EXPECT_EQ(At(*m, 3, 197), clRed);    // the edge landmark is not drawn
  EXPECT_EQ(At(*m, 103, 197), clLime);  // a corner of the square
  m->SetHighLightProperties(clBlack, clWhite, true);
  m->SetHighLightLandMark(2);
  m->OnDrawLandmark = nullptr;
  m->ConstructInternalMapImg();
  EXPECT_EQ(At(*m, 103, 197), clBlack);
  m->SetClassVisibility(0, false);
  m->ConstructInternalMapImg();
  EXPECT_EQ(At(*m, 103, 197), clRed);  // a hidden class draws neither landmark nor highlight
}

// Above the threshold each landmark is drawn with probability threshold / count; the draws
// are the platform generator's: seed = seed * 134775813 + 1, drawn when seed / 2^32 < p.
TEST(GeoMapPicture, SamplingAboveTheThreshold) {
  auto m = PictureMap();
  for (int i = 0; i < 3000; ++i) m->AddLandMark(45.1 + 0.8 * (i % 100) / 100, 10.1 + 0.8 * (i / 100) / 30.0, 0);
  m->SetLMRandomDisplayThreshold(1500);
  int drawn = 0;
  m->OnDrawLandmark = [&](TObject*, bool& Handled, TCanvas*, TPoint, const TLandMark&) {
    ++drawn;
    Handled = true;
  };
  RandSeed = 12345;
  m->ConstructInternalMapImg();
  uint32_t seed = 12345;
  int expected = 0;
  for (int i = 0; i < 3000; ++i) {
    seed = seed * 134775813u + 1u;
    expected += seed / 4294967296.0 < 0.5;
  }
  EXPECT_EQ(drawn, expected);
  EXPECT_GT(drawn, 1300);
  EXPECT_LT(drawn, 1700);
  m->SetLMRandomDisplayThreshold(5000);
  drawn = 0;
  m->ConstructInternalMapImg();
  EXPECT_EQ(drawn, 3000);
}

// The picture keeps the landmarks' positions packed between paints: every way of changing the
// list, also those that keep its length, shows at the next paint.
TEST_F(GeoMapFiles, PaintFollowsEveryChangeOfTheList) {
  auto moved = PictureMap();
  moved->AddLandMark(45.5, 10.2, 0, lmSquare, 0, "a", 0, 1, clLime, clYellow, 3, true, 0, 0);
  moved->AddLandMark(45.75, 10.6, 0, lmSquare, 0, "b", 0, 2, clLime, clYellow, 3, true, 0, 0);
  moved->SaveLandmarks(Path("moved.xml"), "set");
  // Landmark 2 stays at (300, 100); landmark 1 goes from (100, 200) to (200, 300).
  TLandMark there = moved->GetLandMarkData(1);
  there.Latitude = 45.25;
  there.Longitude = 10.4;
  moved->SetLandMarkData(1, there);
  moved->SaveLandmarks(Path("moved.xml"), "set");
  const std::vector<std::pair<const char*, std::function<void(TGeoMap&)>>> changes = {
      {"SetLandMarkData", [&](TGeoMap& m) { m.SetLandMarkData(1, there); }},
      {"remove and add", [&](TGeoMap& m) {
         m.RemoveLandMark(1);  // the last takes its place
         m.AddLandMark(45.25, 10.4, 0, lmSquare, 0, "a", 0, 1, clLime, clYellow, 3, true, 0, 0);
       }},
      {"Assign", [&](TGeoMap& m) { m.Assign(moved.get()); }},
      {"LoadLandMarks", [&](TGeoMap& m) { ASSERT_TRUE(m.LoadLandMarks(Path("moved.xml"), "set")); }},
  };
  for (const auto& [what, change] : changes) {
    auto m = PictureMap();
    m->AddLandMark(45.5, 10.2, 0, lmSquare, 0, "a", 0, 1, clLime, clYellow, 3, true, 0, 0);
    m->AddLandMark(45.75, 10.6, 0, lmSquare, 0, "b", 0, 2, clLime, clYellow, 3, true, 0, 0);
    m->ConstructInternalMapImg();
    ASSERT_EQ(At(*m, 103, 197), clLime);
    change(*m);
    ASSERT_EQ(m->NumLandMarks(), 2) << what;
    m->ConstructInternalMapImg();
    EXPECT_NE(At(*m, 103, 197), clLime) << what;
    EXPECT_EQ(At(*m, 203, 297), clLime) << what;
    EXPECT_EQ(At(*m, 303, 97), clLime) << what;  // landmark 2 stays
    EXPECT_EQ(At(*m, 300, 100), clBlue) << what;  // inside its clear square
  }
}

// The count inside the window is kept between paints only while the window, the visible
// classes and the list stay: hiding half the landmarks brings them below the threshold.
TEST(GeoMapPicture, SamplingFollowsClassesAndTheList) {
  auto m = PictureMap();
  for (int i = 0; i < 3000; ++i)
    m->AddLandMark(45.1 + 0.8 * (i % 100) / 100, 10.1 + 0.8 * (i / 100) / 30.0, 0, lmPlus,
                   uint8_t(i % 2), "", 0, i, clBlack, clWhite, 2, true, 0, 0);
  m->SetLMRandomDisplayThreshold(1500);
  int drawn = 0;
  m->OnDataRendered = [&](TObject*, TCanvas*) {};
  m->OnDrawLandmark = [&](TObject*, bool& Handled, TCanvas*, TPoint, const TLandMark&) {
    ++drawn;
    Handled = true;
  };
  m->ConstructInternalMapImg();
  EXPECT_LT(drawn, 1700);
  m->SetClassVisibility(1, false);
  drawn = 0;
  m->ConstructInternalMapImg();
  EXPECT_EQ(drawn, 1500);  // 1500 inside, not above the threshold: every one
  m->SetClassVisibility(1, true);
  m->RemoveAllLandMarks(1);
  drawn = 0;
  m->ConstructInternalMapImg();
  EXPECT_EQ(drawn, 1500);
  // A handler that empties the list while it is drawn: the paint goes on with the list as it
  // stands, and ends.
  m->OnDrawLandmark = [&](TObject*, bool& Handled, TCanvas*, TPoint, const TLandMark&) {
    ++drawn;
    Handled = true;
    m->RemoveLastLandMark();
  };
  drawn = 0;
  m->ConstructInternalMapImg();
  EXPECT_EQ(drawn, 750);
  EXPECT_EQ(m->NumLandMarks(), 750);
  // One that clears the whole list beyond its first thousand, and one that goes away itself.
  for (int i = 0; i < 1000; ++i) m->AddLandMark(45.5, 10.5, 0);
  m->OnDrawLandmark = [&](TObject*, bool&, TCanvas*, TPoint, const TLandMark&) {
    if (++drawn == 1200) m->RemoveAllLandMarks();
  };
  drawn = 0;
  m->ConstructInternalMapImg();
  EXPECT_EQ(drawn, 1200);
  m->AddLandMark(45.5, 10.5, 0);
  m->AddLandMark(45.5, 10.6, 0);
  m->OnDrawLandmark = [&](TObject*, bool&, TCanvas*, TPoint, const TLandMark&) {
    ++drawn;
    m->OnDrawLandmark = nullptr;
  };
  drawn = 0;
  EXPECT_NO_THROW(m->ConstructInternalMapImg());
  EXPECT_EQ(drawn, 1);
}

TEST(GeoMapPicture, UTMGridInsideTheImage) {
  auto m = MapOfSize(500, 400, cmUTM);
  m->SetUTMZone(32);
  m->AddCalibPoint(5320000.0, 600000.0, 32, hemiNorth, 0, 0);
  m->AddCalibPoint(5320000.0, 650000.0, 32, hemiNorth, 500, 0);
  m->AddCalibPoint(5280000.0, 600000.0, 32, hemiNorth, 0, 400);
  m->SetFrameStyle(fsNone);
  m->SetColorGraticule(clLime);
  m->SetUTMGridDist(10000);
  m->SetShowGraticule(sgUTMGrid);
  m->SetMagnification(0.5);
  m->ConstructInternalMapImg();
  // Northing 5300000 lies at image y 200, control y 100; easting 610000 at image x 100.
  EXPECT_EQ(At(*m, 60, 100), clLime);
  EXPECT_EQ(At(*m, 60, 101), clWhite);
  EXPECT_EQ(At(*m, 50, 130), clLime);
  EXPECT_EQ(At(*m, 51, 130), clWhite);
  EXPECT_NE(At(*m, 300, 100), clLime);  // beyond the image's own rectangle
  // A one-metre grid over 50 km would be 50,000 lines a paint: widened to 100 m.
  m->SetUTMGridDist(1);
  m->ConstructInternalMapImg();
  EXPECT_EQ(At(*m, 60, 100), clLime);
  EXPECT_NE(At(*m, 300, 100), clLime);
}

// ---- view and mouse --------------------------------------------------------------------------

// The gestures driven straight through the control's handlers.
class TMouseMap : public TGeoMap {
 public:
  explicit TMouseMap(int W = 500, int H = 400) : TGeoMap(nullptr) {
    SetName("GeoMap1");
    SetBounds(0, 0, W, H);
  }
  void Down(int X, int Y, TMouseButton B = mbLeft, TShiftState S = {}) { MouseDown(B, S, X, Y); }
  void Move(int X, int Y, bool Left = true) {
    TShiftState s;
    if (Left) s.Include(ssLeft);
    MouseMove(s, X, Y);
  }
  void Up(int X, int Y, TMouseButton B = mbLeft) { MouseUp(B, {}, X, Y); }
  void Drag(TPoint From, TPoint To) {
    Down(From.X, From.Y);
    Move(From.X, From.Y);
    Move(To.X, To.Y);
    Up(To.X, To.Y);
  }
};

std::unique_ptr<TMouseMap> MouseMap(int ImgW, int ImgH, int W = 500, int H = 400) {
  auto m = std::make_unique<TMouseMap>(W, H);
  if (ImgW > 0) {
    TBitmap bmp(ImgW, ImgH);
    m->SetMapBitMap(&bmp);
  }
  return m;
}

TEST(GeoMapView, PixelConversionsAndFits) {
  auto m = MouseMap(1000, 400);
  m->SetMagnification(2);
  m->SetTopLeft({10, 20});
  EXPECT_EQ(m->ControlToMapImage({5, 7}).X, 12);  // 2.5 rounds to even
  EXPECT_EQ(m->ControlToMapImage({5, 7}).Y, 24);  // 3.5 rounds to even
  EXPECT_EQ(m->MapImageToControl({12, 24}).X, 4);
  EXPECT_EQ(m->MapImageToControl({12, 24}).Y, 8);
  m->ZoomFitPage();
  EXPECT_DOUBLE_EQ(m->Magnification(), 0.5);
  EXPECT_EQ(m->TopLeft().X, 0);
  auto empty = MouseMap(0, 0);
  empty->SetMagnification(3);
  empty->ZoomFitPage();  // no image: nothing to fit, nothing divided by zero
  EXPECT_DOUBLE_EQ(empty->Magnification(), 3);
  m->SetMagnification(1);
  m->BringMapPixelToCenter({900, 100});
  EXPECT_EQ(m->TopLeft().X, 500);  // held on the image
  EXPECT_EQ(m->TopLeft().Y, 0);
}

TEST(GeoMapView, PanWithAndWithoutConfinement) {
  auto m = MouseMap(1000, 800);
  m->Drag({200, 200}, {100, 150});
  EXPECT_EQ(m->TopLeft().X, 100);
  EXPECT_EQ(m->TopLeft().Y, 50);
  EXPECT_EQ(m->GetZoomStackEntry(0).Left, 100);
  m->Drag({100, 100}, {400, 300});
  EXPECT_EQ(m->TopLeft().X, 0);
  EXPECT_EQ(m->TopLeft().Y, 0);
  m->SetConfinePanToMapImage(false);
  m->Drag({100, 100}, {400, 300});
  EXPECT_EQ(m->TopLeft().X, -300);
  EXPECT_EQ(m->TopLeft().Y, -200);
  m->SetConfinePanToMapImage(true);  // moves back at once
  EXPECT_EQ(m->TopLeft().X, 0);
  EXPECT_EQ(m->TopLeft().Y, 0);
  m->SetMouseAction(maPanHoriz);
  m->Drag({300, 300}, {100, 100});
  EXPECT_EQ(m->TopLeft().X, 200);
  EXPECT_EQ(m->TopLeft().Y, 0);
  // A click without a drag still records the view.
  m->SetMouseAction(maPan);
  m->SetTopLeft({7, 9});
  m->Down(50, 50);
  m->Up(50, 50);
  EXPECT_EQ(m->GetZoomStackEntry(0).Left, 7);
  EXPECT_EQ(m->LastClickPosX(), 50 + 7);
}

TEST(GeoMapView, ZoomWindow) {
  auto m = MouseMap(1000, 1000, 400, 400);
  m->SetMouseAction(maZoomWind);
  int events = 0;
  m->OnZoomPan = [&](TObject*) { ++events; };
  m->Down(100, 100);
  EXPECT_EQ(m->ZoomState(), zsDrawWin);
  m->Move(100, 200);  // one pixel column wide
  m->Up(100, 200);
  EXPECT_EQ(m->ZoomState(), zsNormal);
  EXPECT_DOUBLE_EQ(m->Magnification(), 1);
  EXPECT_EQ(events, 0);
  m->Down(300, 200);  // twice as wide as high, drawn from the lower right
  m->Move(100, 100);
  m->Up(100, 100);
  EXPECT_DOUBLE_EQ(m->Magnification(), 2);  // the width decides
  EXPECT_EQ(m->TopLeft().X, 100);
  EXPECT_EQ(m->TopLeft().Y, 50);
  EXPECT_EQ(events, 1);
  m->Down(10, 10);
  m->Move(50, 50);
  m->Up(50, 50, mbRight);  // cancelled
  EXPECT_EQ(m->ZoomState(), zsNormal);
  EXPECT_DOUBLE_EQ(m->Magnification(), 2);
}

TEST(GeoMapView, ZoomDragKeepsTheCentreAndStaysPositive) {
  auto m = MouseMap(1000, 1000);
  m->SetMouseAction(maZoomDrag);
  m->Down(250, 200);
  m->Move(250, 200);
  m->Move(250, 150);  // factor 1 + 50 / 400
  EXPECT_DOUBLE_EQ(m->Magnification(), 1.125);
  EXPECT_EQ(m->TopLeft().X, 250 - 222);
  EXPECT_EQ(m->TopLeft().Y, 200 - 178);
  m->Up(250, 150);
  EXPECT_DOUBLE_EQ(m->GetZoomStackEntry(0).MagF, 1.125);
  m->Down(250, 0);
  m->Move(250, 0);
  m->Move(250, 400);  // factor 1 - 400 / 400 = 0
  EXPECT_GT(m->Magnification(), 0);
  EXPECT_DOUBLE_EQ(m->Magnification(), 1.125);
  m->Up(250, 400);
}

TEST(GeoMapView, SelectRectangleInBothLayers) {
  struct Event {
    int Layer;
    double LoX, LoY, HiX, HiY;
  };
  std::vector<Event> got;
  std::vector<TPoint> begun;
  auto m = MouseMap(500, 400);
  m->SetMouseAction(maSelectRect);
  m->OnSelectRect = [&](TObject*, int L, double a, double b, double c, double d) { got.push_back({L, a, b, c, d}); };
  m->OnBeginRubberBand = [&](TObject*, TPoint P) { begun.push_back(P); };
  m->Down(300, 50);
  m->Move(100, 200);
  m->Up(100, 200);  // no model: image pixels, corners as drawn
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Layer, 0);
  EXPECT_EQ(got[0].LoX, 300);
  EXPECT_EQ(got[0].LoY, 50);
  EXPECT_EQ(got[0].HiX, 100);
  EXPECT_EQ(got[0].HiY, 200);
  ASSERT_EQ(begun.size(), 1u);
  EXPECT_EQ(begun[0].X, 300);
  // An equirectangular map: 0.01 degree a pixel from (45, 10) at the top left.
  m->SetCalibModel(cmEquiRect);
  m->AddCalibPoint(45.0, 10.0, 0, 0);
  m->AddCalibPoint(45.0, 15.0, 500, 0);
  m->AddCalibPoint(41.0, 10.0, 0, 400);
  m->Down(100, 100);
  m->Move(200, 300);
  m->Up(200, 300);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].Layer, 1);
  EXPECT_NEAR(got[1].LoX, 11, 1e-9);
  EXPECT_NEAR(got[1].LoY, 44, 1e-9);
  EXPECT_NEAR(got[1].HiX, 12, 1e-9);
  EXPECT_NEAR(got[1].HiY, 42, 1e-9);
}

TEST(GeoMapView, RubberBandToggles) {
  std::vector<std::string> log;
  auto m = MouseMap(500, 400);
  m->SetMouseAction(maRubberBand);
  m->OnBeginRubberBand = [&](TObject*, TPoint P) { log.push_back("begin " + std::to_string(P.X)); };
  m->OnContinueRubberBand = [&](TObject*, TPoint P) { log.push_back("continue " + std::to_string(P.X)); };
  m->OnEndRubberBand = [&](TObject*, TPoint P) { log.push_back("end " + std::to_string(P.X)); };
  m->Down(10, 10);
  m->Up(10, 10);
  m->Move(50, 50, false);
  TShiftState ctrl;
  ctrl.Include(ssCtrl);
  m->Down(60, 60, mbLeft, ctrl);
  m->Down(70, 70);
  m->Down(80, 80, mbLeft, ctrl);  // the band is off: Ctrl starts a new one
  EXPECT_EQ(log, (std::vector<std::string>{"begin 10", "continue 60", "end 70", "begin 80"}));
}

// A backend whose every turn of the message loop plays the next scripted step: the user's
// input while MouseBox waits.
class TScriptDriver : public TDriver {
 public:
  std::vector<std::function<void()>> Steps;
  size_t Next = 0;
  int Turns = 0;
  const char* Name() const override { return "script"; }
  bool IsHeadless() const override { return true; }
  std::unique_ptr<TWindowDriver> CreateWindow(TWindowSink*, const TWindowParams&) override { return nullptr; }
  bool PumpEvents(int) override {
    ++Turns;
    if (Next >= Steps.size()) return false;
    Steps[Next++]();
    return false;
  }
  uint64_t Now() const override { return 0; }
  bool AnswerDialog(const TDialogRequest&, TDialogAnswer&) override { return false; }
  void Beep() override {}
  void OpenURL(const std::string&) override {}
  void CursorChanged(int) override {}
};

TScriptDriver* UseScript(std::vector<std::function<void()>> Steps) {
  auto d = std::make_unique<TScriptDriver>();
  d->Steps = std::move(Steps);
  TScriptDriver* raw = d.get();
  Application().SetDriver(std::move(d));
  return raw;
}

TEST(GeoMapView, MouseBox) {
  auto m = MouseMap(500, 400);
  m->SetMouseAction(maZoomWind);
  int xLo = -1, yLo = -1, xHi = -1, yHi = -1;
  UseScript({[&] { m->Down(50, 60); }, [&] { m->Move(10, 20); }, [&] { m->Up(10, 20); }});
  EXPECT_TRUE(m->MouseBox(xLo, yLo, xHi, yHi));
  EXPECT_EQ(xLo, 10);
  EXPECT_EQ(yLo, 20);
  EXPECT_EQ(xHi, 50);
  EXPECT_EQ(yHi, 60);
  EXPECT_EQ(m->MouseAction(), maZoomWind);
  EXPECT_EQ(m->ZoomState(), zsNormal);  // the box's presses reach no gesture
  EXPECT_EQ(m->MouseBoxState(), msNormal);

  xLo = yLo = xHi = yHi = -1;
  UseScript({[&] { m->Down(50, 60); }, [&] { m->Move(10, 20); }, [&] { m->Up(10, 20, mbRight); }});
  EXPECT_FALSE(m->MouseBox(xLo, yLo, xHi, yHi));
  EXPECT_EQ(xLo, -1);
  EXPECT_EQ(yHi, -1);

  UseScript({[&] { m->Down(5, 5, mbRight); }});
  EXPECT_FALSE(m->MouseBox(xLo, yLo, xHi, yHi));

  UseScript({[&] { Application().Terminate(); }});
  EXPECT_FALSE(m->MouseBox(xLo, yLo, xHi, yHi));
  Application().ResetTerminated();

  // The control goes away while its box is waiting: the loop ends without touching it.
  TMouseMap* raw = m.release();
  UseScript({[&] { delete raw; }});
  EXPECT_FALSE(raw->MouseBox(xLo, yLo, xHi, yHi));
  EXPECT_EQ(xLo, -1);
}

// The whole picture: graticule lines and markers, symbols of every kind in both forms, captions
// in three alignments (one turned), the highlight and the lowered frame.
TEST(GeoMapPicture, ReferencePicture) {
  auto m = PictureMap();
  m->SetBounds(0, 0, 320, 240);
  m->SetMagnification(0.625);
  m->SetFrameStyle(fsLowered);
  m->SetShowGraticule(sgPointsAndLines);
  m->SetGratLineDist(0.25);
  const TLandMarkElement kinds[] = {lmPlus, lmSquare, lmTriangle, lmCircle, lmArrowFrom,
                                    lmArrowTo, lmCrossBox, lmSpade, lmCross};
  for (int i = 0; i < 9; ++i)
    for (int t = 0; t < 2; ++t)
      m->AddLandMark(45.85 - 0.09 * i, 10.08 + 0.2 * t, 0, kinds[i], 0, "", 0, 0, clYellow,
                     clBlack, 4, t == 1, 45, 14);
  TLandMark l = m->LandMarkDefault();
  l.Latitude = 45.3;
  l.Longitude = 10.75;
  l.SymbolProps.Kind = lmCircle;
  for (const auto& [text, align, dir] : {std::tuple{"left", taLeftJustify, 0}, std::tuple{"centre", taCenter, 0},
                                         std::tuple{"turned", taRightJustify, 30}}) {
    l.Caption.Text = text;
    l.Caption.HAlignment = align;
    l.Caption.Direction = dir;
    l.Caption.Transparent = dir != 0;
    m->SetLandMarkDefault(l);
    m->AddLandMark(l.Latitude, l.Longitude, 0);
    l.Latitude += 0.2;
  }
  m->SetHighLightLandMark(m->NumLandMarks());
  m->ConstructInternalMapImg();
  TBitmap got(320, 240);
  got.Canvas()->CopyRect(Rect(0, 0, 320, 240), const_cast<TBitmap*>(m->WorkBitmap())->Canvas(),
                         Rect(0, 0, 320, 240));
  ExpectPictureMatches(got, "geo/data/geomap_picture.png");
}

TEST(GeoMapPicture, CopyToBMPLeavesTheViewAlone) {
  auto m = PictureMap();
  m->SetMagnification(0.5);
  m->SetTopLeft({10, 10});
  TBitmap dest(100, 60);
  dest.Canvas()->Brush()->SetColor(clWhite);
  dest.Canvas()->FillRect(Rect(0, 0, 100, 60));
  // Image x 240..259 at magnification 1, drawn at (20, 10): red up to x 250, then blue.
  ASSERT_TRUE(m->CopyToBMP(&dest, {240, 100}, 1.0, 20, 10, 20, 20));
  EXPECT_EQ(dest.Canvas()->Pixels(19, 20), clWhite);
  EXPECT_EQ(dest.Canvas()->Pixels(25, 20), clRed);
  EXPECT_EQ(dest.Canvas()->Pixels(35, 20), clBlue);
  EXPECT_EQ(dest.Canvas()->Pixels(35, 29), clBlue);
  EXPECT_EQ(dest.Canvas()->Pixels(35, 30), clWhite);
  EXPECT_EQ(m->TopLeft().X, 10);
  EXPECT_DOUBLE_EQ(m->Magnification(), 0.5);
  EXPECT_FALSE(m->CopyToBMP(&dest, {0, 0}, 0.0, 0, 0, 20, 20));
  EXPECT_FALSE(m->CopyToBMP(&dest, {0, 0}, 1.0, 0, 0, 100000, 100000));
  int w = 0, h = 0;
  m->CalcExtentsOfPrint(Rect(10, 20, 110, 70), 3.0, w, h);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 150);
}

TEST_F(GeoMapFiles, PrintItWritesAPage) {
  auto m = PictureMap();
  Printer().SetFileName(Path("map.pdf"));
  m->PrintIt(2.0);
  Printer().SetFileName("");
  ASSERT_TRUE(FileExists(Path("map.pdf")));
  EXPECT_EQ(FileContents(Path("map.pdf")).substr(0, 5), "%PDF-");
}

}  // namespace
}  // namespace quor::test
