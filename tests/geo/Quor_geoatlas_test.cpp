// The map atlas on three generated maps of 100, 20 and 5 m per pixel over one region near the
// equator: registering, the table's limit, letter case of names, zooming in and out, removing
// maps, the list, pointer and zoom mode driven by synthetic mouse input, the outlines of the
// other maps at pixels computed from the known corners, and map images found beside their
// calibration files.
#include "geo/Quor_geoatlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/core/FileUtils.h"
#include "platform/core/MathRtl.h"
#include "platform/ui/Application.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "tests/ReferenceImage.h"
#include "tests/TestSupport.h"

namespace quor::test {
namespace {

// Metres in a degree of longitude at the equator of the 6378 km sphere the map measures its
// resolution on; within half a degree of the equator a degree of latitude or longitude is the
// same to 4e-5.
constexpr double kMetresPerDegree = 6378000 * std::numbers::pi / 180;

// A generated map: its top-left corner, size and resolution; the rest follows.
struct MapSpec {
  const char* Name;  // of the calibration file and the image, with capitals on purpose
  const char* Caption;
  double LatHigh, LongLow;
  int W, H;
  double Res;  // metres per pixel
  double LongHigh() const { return LongLow + W * Res / kMetresPerDegree; }
  double LatLow() const { return LatHigh - H * Res / kMetresPerDegree; }
  // The image pixel of a position, straight from the corners (the maps are equirectangular).
  double PixX(double Long) const { return (Long - LongLow) / (LongHigh() - LongLow) * W; }
  double PixY(double Lat) const { return (LatHigh - Lat) / (LatHigh - LatLow()) * H; }
  double LongAt(double X) const { return LongLow + X / W * (LongHigh() - LongLow); }
  double LatAt(double Y) const { return LatHigh - Y / H * (LatHigh - LatLow()); }
};

// Nested: the 5 m map lies inside the 20 m map, which lies inside the 100 m map.
const MapSpec kRegion{"Region100", "Region, 100 m", 0.40, 10.00, 1000, 800, 100};
const MapSpec kCity{"City20", "City, 20 m", 0.20, 10.20, 1000, 800, 20};
const MapSpec kQuarter{"Quarter5", "Quarter, 5 m", 0.15, 10.25, 800, 800, 5};

// Positions: P in all three maps, Q in the 20 and 100 m maps only, R in the 100 m map only.
constexpr double kPLat = 0.13, kPLong = 10.26;
constexpr double kQLat = 0.13, kQLong = 10.22;
constexpr double kRLat = -0.20, kRLong = 10.10;

// A white generated map saved as calibration file Dir/Name.xml and image Dir/Name.jpg.
std::string MakeMap(const std::string& Dir, const MapSpec& S) {
  TGeoMap m(nullptr);
  m.CreateEmptyMapInMemory(S.LatLow(), S.LongLow, S.LatHigh, S.LongHigh(), 1, 1, S.W, S.H, false,
                           nullptr);
  m.SetCaption(S.Caption);
  const std::string xml = Dir + S.Name + ".xml";
  m.SaveMap(xml, "");
  m.SaveCalDataAsXML(xml, "");
  return xml;
}

bool IsColor(TColor Have, TColor Want) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((Have >> shift) & 0xFF) - int((Want >> shift) & 0xFF)) > 8) return false;
  return true;
}

// A backend without windows: forms compose their pixels in memory, input comes from the test
// through the form as a window would hand it on, and the clock only moves when told.
class TNoWindow : public TWindowDriver {
 public:
  void SetCaption(const std::string&) override {}
  void SetBounds(int, int, int, int) override {}
  void Present(const TPixelSurface&, const TClipBox&) override {}
  void Raise() override {}
};

class TInputDriver : public TDriver {
 public:
  const char* Name() const override { return "input"; }
  bool IsHeadless() const override { return true; }
  std::unique_ptr<TWindowDriver> CreateWindow(TWindowSink*, const TWindowParams&) override {
    return std::make_unique<TNoWindow>();
  }
  bool PumpEvents(int) override { return false; }
  uint64_t Now() const override { return Clock; }
  bool AnswerDialog(const TDialogRequest&, TDialogAnswer&) override { return false; }
  void Beep() override {}
  void OpenURL(const std::string&) override {}
  void CursorChanged(int Cursor) override { Cursors.push_back(Cursor); }

  uint64_t Clock = 1000;
  std::vector<int> Cursors;
};

// An atlas on a shown form, its map 600 x 400 pixels, and the three maps written to the test's
// folder.
class GeoAtlasTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    auto d = std::make_unique<TInputDriver>();
    Driver = d.get();
    Application().SetDriver(std::move(d));
    Application().ResetTerminated();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 0, 0);
    Form->SetClientWidth(600);
    Form->SetClientHeight(433);
    A = new TGeoAtlas(Form.get());
    A->SetName("GeoAtlas1");
    A->SetParent(Form.get());
    A->SetBounds(0, 0, 600, 433);
    Form->Show();
    Application().ProcessMessages();
    Map = A->CurrentMap();
    Files = {MakeMap(dir_, kRegion), MakeMap(dir_, kCity), MakeMap(dir_, kQuarter)};
  }
  void TearDown() override {
    Form.reset();
    Application().ProcessMessages();
    Application().SetDriver(nullptr);
    TempFolderTest::TearDown();
  }
  void RegisterAll() {
    for (const std::string& f : Files) ASSERT_TRUE(A->RegisterMap(f)) << f;
  }

  // Mouse input at control coordinates, each step preceded by a move there as a real mouse's.
  void Move(TControl* C, int X, int Y, TShiftState S = {}) {
    const TPoint o = C->SurfaceOrigin();
    Form->InputMouseMove(S, o.X + X, o.Y + Y);
    Application().ProcessMessages();
  }
  void Press(TControl* C, int X, int Y, TMouseButton B = mbLeft) {
    Move(C, X, Y);
    const TPoint o = C->SurfaceOrigin();
    Form->InputMouseDown(B, {}, o.X + X, o.Y + Y);
    Application().ProcessMessages();
  }
  void Release(TControl* C, int X, int Y, TMouseButton B = mbLeft) {
    const TPoint o = C->SurfaceOrigin();
    Form->InputMouseUp(B, {}, o.X + X, o.Y + Y);
    Application().ProcessMessages();
  }
  void ClickOn(TControl* C, int X, int Y, TMouseButton B = mbLeft) {
    Press(C, X, Y, B);
    Release(C, X, Y, B);
    Driver->Clock += 1000;  // the next click is no double click
  }
  void Drag(TControl* C, TPoint From, TPoint To) {
    Press(C, From.X, From.Y);
    Move(C, From.X, From.Y, {ssLeft});
    Move(C, (From.X + To.X) / 2, (From.Y + To.Y) / 2, {ssLeft});
    Move(C, To.X, To.Y, {ssLeft});
    Release(C, To.X, To.Y);
    Driver->Clock += 1000;
  }
  void Key(Word K) {
    Form->InputKeyDown(K, {});
    Form->InputKeyUp(K, {});
    Application().ProcessMessages();
  }

  // The picture as the map builds it, read back.
  TColor At(int X, int Y) {
    return const_cast<TBitmap*>(Map->WorkBitmap())->Canvas()->Pixels(X, Y);
  }
  // The colour at (X, Y) or a pixel next to it: corners placed from 5-decimal files may round
  // one pixel either way.
  bool NearColor(int X, int Y, TColor C) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (IsColor(At(X + dx, Y + dy), C)) return true;
    return false;
  }

  TInputDriver* Driver = nullptr;
  std::unique_ptr<TForm> Form;
  TGeoAtlas* A = nullptr;
  TGeoMap* Map = nullptr;
  std::vector<std::string> Files;
};

// ---- construction ----------------------------------------------------------------------------

TEST_F(GeoAtlasTest, ConstructionLaysOutPanelButtonsListAndMap) {
  TGeoAtlas fresh(nullptr);
  EXPECT_EQ(fresh.Left(), 100);
  EXPECT_EQ(fresh.Top(), 50);
  EXPECT_EQ(fresh.Width(), 480);
  EXPECT_EQ(fresh.Height(), 320);
  EXPECT_FALSE(fresh.ControlStyle().Contains(csAcceptsControls));
  EXPECT_TRUE(fresh.ControlStyle().Contains(csOpaque));
  EXPECT_TRUE(fresh.CmdPanelVisible());
  EXPECT_EQ(fresh.MapOutlineColor(), clBlue);
  EXPECT_TRUE(fresh.MapOutlineVisible());
  EXPECT_EQ(fresh.MinResDiff(), 10);
  EXPECT_EQ(fresh.NumRegMaps(), 0);

  EXPECT_EQ(A->CmdPanel()->Height(), 33);
  EXPECT_EQ(A->CmdPanel()->Align(), alTop);
  TSpeedButton* p = A->PointerButton();
  TSpeedButton* z = A->ZoomButton();
  EXPECT_EQ(p->BoundsRect(), Rect(3, 3, 29, 29));
  EXPECT_EQ(z->BoundsRect(), Rect(32, 3, 58, 29));
  EXPECT_TRUE(p->Down());
  EXPECT_FALSE(z->Down());
  for (TSpeedButton* b : {p, z}) {
    EXPECT_TRUE(b->Flat());
    EXPECT_EQ(b->GroupIndex(), 999);
    EXPECT_EQ(b->NumGlyphs(), 2);
    EXPECT_FALSE(b->Glyph()->Empty());
  }
  EXPECT_EQ(A->MapSelector()->Left(), 68);
  EXPECT_EQ(A->MapSelector()->Top(), 5);
  EXPECT_EQ(A->MapSelector()->Width(), 300);
  EXPECT_EQ(A->MapSelector()->Style(), csDropDownList);
  // The map fills what the panel leaves.
  EXPECT_EQ(Map->BoundsRect(), Rect(0, 33, 600, 433));
  EXPECT_EQ(Map->EmptyMsg(), "TGeoAtlas: Empty");
  A->SetCmdPanelVisible(false);
  EXPECT_FALSE(A->CmdPanelVisible());
  EXPECT_EQ(Map->Height(), 433);
}

// Our drawn cursors fill slots 1000 and 1001, unless the program registered its own pictures.
TEST_F(GeoAtlasTest, CursorSlots) {
  for (TCursor slot : {crGeoZoom, crGeoHand}) {
    HCURSOR c = Screen().Cursors(slot);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Stock, crDefault);
    EXPECT_EQ(c->Width, 32);
    int painted = 0;
    for (uint8_t m : c->AndMask) painted += m == 0;
    EXPECT_GT(painted, 30);
  }
  auto own = std::make_shared<TCursorShape>();
  own->Width = own->Height = 16;
  own->AndMask.assign(256, 1);
  own->XorMask.assign(256, 0);
  Screen().RegisterCursorResource("CurGeoZoom", own);
  { TGeoAtlas other(nullptr); }
  EXPECT_EQ(Screen().Cursors(crGeoZoom), own);
  Screen().RegisterCursorResource("CURGEOZOOM", nullptr);
  { TGeoAtlas other(nullptr); }
  EXPECT_NE(Screen().Cursors(crGeoZoom), own);
}

// ---- registering -----------------------------------------------------------------------------

TEST_F(GeoAtlasTest, RegisterTakesTheCalibrationAndRefillsTheList) {
  RegisterAll();
  ASSERT_EQ(A->NumRegMaps(), 3);
  const MapSpec* maps[] = {&kRegion, &kCity, &kQuarter};
  for (int i = 1; i <= 3; ++i) {
    const MapSpec& s = *maps[i - 1];
    const TMapDefinition d = A->Maps(i);
    SCOPED_TRACE(s.Name);
    EXPECT_EQ(d.MapFName, Files[size_t(i - 1)]);
    EXPECT_EQ(d.Caption, s.Caption);
    EXPECT_NEAR(d.Resolution, s.Res, s.Res * 1e-3);
    EXPECT_NEAR(d.Corners[gcoTopLeft].Latit, s.LatHigh, 1e-5);
    EXPECT_NEAR(d.Corners[gcoTopLeft].Longit, s.LongLow, 1e-5);
    EXPECT_NEAR(d.Corners[gcoBottomRight].Latit, s.LatLow(), 1e-5);
    EXPECT_NEAR(d.Corners[gcoBottomRight].Longit, s.LongHigh(), 1e-5);
    EXPECT_EQ(A->MapSelector()->Items()->Strings(i - 1), s.Caption);
  }
  EXPECT_EQ(A->MapSelector()->ItemIndex(), -1);
  EXPECT_EQ(Map->MapImgWidth(), 0);  // registering shows nothing
  EXPECT_EQ(A->Maps(0).MapFName, "");
  EXPECT_EQ(A->Maps(201).Resolution, 0);

  // A map without caption is listed by its file name.
  TGeoMap plain(nullptr);
  plain.CreateEmptyMapInMemory(0, 10, 0.1, 10.1, 1, 1, 200, 200, false, nullptr);
  plain.SetCaption("");
  plain.SaveCalDataAsXML(Path("plain.xml"), "");
  ASSERT_TRUE(A->RegisterMap(Path("plain.xml")));
  EXPECT_EQ(A->MapSelector()->Items()->Strings(3), Path("plain.xml"));
}

TEST_F(GeoAtlasTest, FilesThatAreNoCalibrationChangeNothing) {
  RegisterAll();
  A->SelectMap(2);
  WriteFileBytes(Path("garbage.xml"), "<?xml version=\"1.0\"?>\n<other sig=\"x\">\n\x01\xff");
  WriteFileBytes(Path("empty.xml"), "");
  for (const char* name : {"missing.xml", "garbage.xml", "empty.xml"}) {
    EXPECT_FALSE(A->RegisterMap(Path(name))) << name;
    EXPECT_EQ(A->NumRegMaps(), 3);
    EXPECT_EQ(A->MapSelector()->ItemIndex(), 1);  // the list was not refilled
  }
  // The parser's own errors reach the caller.
  WriteFileBytes(Path("bad.xml"),
                 "<geomap sig=\"QuorSuite\" vers=\"1.0\" id=\"\" model=\"equirect\">\n"
                 "<calline type=\"meridian\" value=\"1\" npoints=\"3\">\n[1,2] [3,4] \n"
                 "</calline>\n</geomap>\n");
  EXPECT_THROW(A->RegisterMap(Path("bad.xml")), EQuorGeoMapError);
  EXPECT_EQ(A->NumRegMaps(), 3);
}

// Names are opened as given and compared ignoring case: a second name for the same file in other
// letters updates the entry, and a map whose names hold capitals loads with its image.
TEST_F(GeoAtlasTest, LetterCaseOfNames) {
  RegisterAll();
  const std::string upper = Path("CITY20.XML");
  std::filesystem::create_symlink(Files[1], upper);
  ASSERT_TRUE(A->RegisterMap(upper));
  EXPECT_EQ(A->NumRegMaps(), 3);
  EXPECT_EQ(A->Maps(2).MapFName, upper);
  EXPECT_EQ(A->MapSelector()->Items()->Count(), 3);

  // The lower-cased name is another, missing file here.
  const std::string lower = Path("city20.xml");
  if (!FileExists(lower)) {
    EXPECT_FALSE(A->RegisterMap(lower));
  }

  ASSERT_TRUE(A->SelectMap(2));
  EXPECT_EQ(Map->Caption(), kCity.Caption);
  EXPECT_EQ(Map->MapImgWidth(), kCity.W);  // "City20.jpg", beside its calibration file
  EXPECT_EQ(Map->MapImgHeight(), kCity.H);
}

TEST_F(GeoAtlasTest, TheTableHoldsTwoHundredMaps) {
  const std::string text = FileContents(Files[2]);
  for (int i = 1; i <= MaxAtlasMaps + 1; ++i)
    WriteFileBytes(Path("m" + std::to_string(i) + ".xml"), text);
  for (int i = 1; i <= MaxAtlasMaps; ++i)
    ASSERT_TRUE(A->RegisterMap(Path("m" + std::to_string(i) + ".xml"))) << i;
  EXPECT_FALSE(A->RegisterMap(Path("m201.xml")));
  EXPECT_EQ(A->NumRegMaps(), MaxAtlasMaps);
  EXPECT_EQ(A->Maps(MaxAtlasMaps).MapFName, Path("m200.xml"));
  EXPECT_EQ(A->MapSelector()->Items()->Count(), MaxAtlasMaps);
  // A full table still updates its entries.
  EXPECT_TRUE(A->RegisterMap(Path("m7.xml")));
  // And takes a new one once there is room.
  A->UnregisterMap(1);
  EXPECT_TRUE(A->RegisterMap(Path("m201.xml")));
  EXPECT_EQ(A->Maps(MaxAtlasMaps).MapFName, Path("m201.xml"));
}

// ---- zooming ---------------------------------------------------------------------------------

TEST_F(GeoAtlasTest, ZoomInAndOutChooseByResolutionAndPosition) {
  RegisterAll();
  struct Case {
    double MinResDiff;
    bool In;  // ZoomIn, else ZoomOut
    double Lat, Long, Res;
    const MapSpec* Want;  // nullptr: nothing qualifies
  } cases[] = {
      {10, true, kPLat, kPLong, 100, &kCity},
      {10, false, kPLat, kPLong, 5, &kCity},
      {10, true, kPLat, kPLong, 5, nullptr},
      {10, true, kPLat, kPLong, 20, &kQuarter},
      {10, false, kPLat, kPLong, 20, &kRegion},
      {10, false, kPLat, kPLong, 100, nullptr},
      {10, true, kPLat, kPLong, 21, &kQuarter},  // 20 m is less than 10 % finer than 21 m
      {90, true, kPLat, kPLong, 100, &kQuarter},  // 20 m is only 80 % finer
      {90, true, kQLat, kQLong, 100, nullptr},    // no map below 10 m covers Q
      {10, true, kQLat, kQLong, 100, &kCity},
      {10, false, kQLat, kQLong, 5, &kCity},     // ZoomOut needs no current map to cover
      {10, true, kRLat, kRLong, 100, nullptr},
      {10, false, kRLat, kRLong, 20, &kRegion},
      {10, true, kPLat, kPLong, 0, nullptr},     // a current resolution of 0 divides nothing
      {10, true, kPLat, kPLong, -5, nullptr},
      {90, false, kPLat, kPLong, 5, &kCity},     // MinResDiff plays no part zooming out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.In ? "in" : "out") + " at " + std::to_string(c.Lat) + ", " +
                 std::to_string(c.Long) + " from " + std::to_string(c.Res) + " m, MinResDiff " +
                 std::to_string(c.MinResDiff));
    A->SelectMap(1);
    A->SetMinResDiff(c.MinResDiff);
    const bool ok = c.In ? A->ZoomIn(c.Lat, c.Long, c.Res) : A->ZoomOut(c.Lat, c.Long, c.Res);
    EXPECT_EQ(ok, c.Want != nullptr);
    const MapSpec& shown = c.Want != nullptr ? *c.Want : kRegion;
    EXPECT_EQ(Map->Caption(), shown.Caption);
    if (c.Want == nullptr) continue;
    EXPECT_EQ(A->MapSelector()->ItemIndex(), c.Want == &kRegion ? 0 : c.Want == &kCity ? 1 : 2);
    // Centred on the position as far as the image reaches: half the 600 x 400 window each way.
    const double x = Round(shown.PixX(c.Long)), y = Round(shown.PixY(c.Lat));
    EXPECT_NEAR(Map->TopLeft().X, std::clamp(x - 300, 0.0, shown.W - 600.0), 1);
    EXPECT_NEAR(Map->TopLeft().Y, std::clamp(y - 200, 0.0, shown.H - 400.0), 1);
  }
}

// Among maps of the same resolution the first registered wins, zooming either way.
TEST_F(GeoAtlasTest, EqualResolutionsTakeTheFirst) {
  std::string twin = FileContents(Files[1]);
  const std::string caption = "caption=\"City, 20 m\"";
  ASSERT_NE(twin.find(caption), std::string::npos);
  twin.replace(twin.find(caption), caption.size(), "caption=\"Twin\"");
  WriteFileBytes(Path("Twin20.xml"), twin);
  ASSERT_TRUE(A->RegisterMap(Files[0]));
  ASSERT_TRUE(A->RegisterMap(Path("Twin20.xml")));
  ASSERT_TRUE(A->RegisterMap(Files[1]));
  ASSERT_TRUE(A->RegisterMap(Files[2]));
  ASSERT_TRUE(A->ZoomIn(kPLat, kPLong, 100));
  EXPECT_EQ(Map->Caption(), "Twin");
  ASSERT_TRUE(A->ZoomOut(kPLat, kPLong, 5));
  EXPECT_EQ(Map->Caption(), "Twin");
}

// A map whose file went away after registering is not reported as shown.
TEST_F(GeoAtlasTest, ZoomToAMapThatNoLongerLoads) {
  RegisterAll();
  A->SelectMap(1);
  std::filesystem::remove(Files[1]);
  EXPECT_FALSE(A->ZoomIn(kPLat, kPLong, 100));
  EXPECT_EQ(Map->Caption(), kRegion.Caption);
  EXPECT_FALSE(A->SelectMap(2));
  EXPECT_EQ(A->MapSelector()->ItemIndex(), 0);
  EXPECT_FALSE(A->SelectMap(0));
  EXPECT_FALSE(A->SelectMap(4));
}

// ---- removing --------------------------------------------------------------------------------

TEST_F(GeoAtlasTest, UnregisterKeepsTheOrderAndReloadsTheShownMap) {
  RegisterAll();
  ASSERT_TRUE(A->SelectMap(2));
  A->UnregisterMap(2);  // the shown map: the former map 3 takes its number and is loaded
  EXPECT_EQ(A->NumRegMaps(), 2);
  EXPECT_EQ(A->Maps(1).Caption, kRegion.Caption);
  EXPECT_EQ(A->Maps(2).Caption, kQuarter.Caption);
  EXPECT_EQ(A->Maps(3).MapFName, "");
  EXPECT_EQ(Map->Caption(), kQuarter.Caption);
  EXPECT_EQ(Map->MapImgWidth(), kQuarter.W);
  EXPECT_EQ(A->MapSelector()->ItemIndex(), 1);
  EXPECT_EQ(A->MapSelector()->Items()->Count(), 2);

  A->UnregisterMap(2);  // shown and last: nothing follows, the picture stays
  EXPECT_EQ(A->NumRegMaps(), 1);
  EXPECT_EQ(Map->Caption(), kQuarter.Caption);
  EXPECT_EQ(A->MapSelector()->ItemIndex(), -1);

  for (int outside : {0, 2, -1}) A->UnregisterMap(outside);
  EXPECT_EQ(A->NumRegMaps(), 1);

  // Removing a map that is not selected leaves the map shown and the list unselected.
  ASSERT_TRUE(A->RegisterMap(Files[1]));
  ASSERT_TRUE(A->SelectMap(2));
  A->UnregisterMap(1);
  EXPECT_EQ(A->NumRegMaps(), 1);
  EXPECT_EQ(A->Maps(1).Caption, kCity.Caption);
  EXPECT_EQ(Map->Caption(), kCity.Caption);
  EXPECT_EQ(A->MapSelector()->ItemIndex(), -1);
}

// ---- the list and the mouse ------------------------------------------------------------------

TEST_F(GeoAtlasTest, ChoosingInTheListLoadsTheMap) {
  RegisterAll();
  int changes = 0;
  A->OnCBoxMapsChange = [&](TObject* Sender) {
    EXPECT_EQ(Sender, A);
    ++changes;
  };
  A->MapSelector()->SetFocus();
  Key(VK_DOWN);
  EXPECT_EQ(Map->Caption(), kRegion.Caption);
  Key(VK_DOWN);
  EXPECT_EQ(Map->Caption(), kCity.Caption);
  EXPECT_EQ(Map->MapImgWidth(), kCity.W);
  EXPECT_EQ(changes, 2);
  A->MapSelector()->SetItemIndex(2);  // set in code: no change event, nothing loaded
  EXPECT_EQ(Map->Caption(), kCity.Caption);
  EXPECT_EQ(changes, 2);
}

// Pointer mode pans the map and never changes maps; zoom mode switches to the next finer map
// with the left button and the next coarser one with any other, at the clicked position.
TEST_F(GeoAtlasTest, PointerModePansAndZoomModeSwitchesMaps) {
  RegisterAll();
  ASSERT_TRUE(A->SelectMap(1));
  std::vector<std::string> log;
  A->OnClick = [&](TObject*) { log.push_back("click"); };
  A->OnZoomButClick = [&](TObject*) { log.push_back("zoom"); };
  A->OnPointerButClick = [&](TObject*) { log.push_back("pointer"); };
  A->OnMouseDown = [&](TObject* S, TMouseButton, TShiftState, int X, int Y) {
    EXPECT_EQ(S, A);
    log.push_back("down " + std::to_string(X) + "," + std::to_string(Y));
  };
  A->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int X, int Y) {
    log.push_back("up " + std::to_string(X) + "," + std::to_string(Y));
  };
  int moves = 0;
  A->OnMouseMove = [&](TObject*, TShiftState, int, int) { ++moves; };

  // P on the 100 m map shown from its top left corner at magnification 1.
  const int px = int(Round(kRegion.PixX(kPLong))), py = int(Round(kRegion.PixY(kPLat)));
  ClickOn(Map, px, py);
  EXPECT_EQ(Map->Caption(), kRegion.Caption);
  EXPECT_EQ(log, (std::vector<std::string>{"down " + std::to_string(px) + "," + std::to_string(py),
                                           "click",
                                           "up " + std::to_string(px) + "," + std::to_string(py)}));
  EXPECT_GT(moves, 0);

  Drag(Map, {300, 200}, {200, 150});
  EXPECT_EQ(Map->TopLeft().X, 100);
  EXPECT_EQ(Map->TopLeft().Y, 50);
  EXPECT_EQ(Map->Caption(), kRegion.Caption);

  log.clear();
  ClickOn(A->ZoomButton(), 13, 13);
  EXPECT_TRUE(A->ZoomButton()->Down());
  EXPECT_FALSE(A->PointerButton()->Down());
  EXPECT_EQ(A->Cursor(), crGeoZoom);
  EXPECT_FALSE(Map->AllowPan());
  EXPECT_EQ(log, (std::vector<std::string>{"click", "zoom"}));
  Move(Map, 10, 10);
  ASSERT_FALSE(Driver->Cursors.empty());
  EXPECT_EQ(Driver->Cursors.back(), crGeoZoom);  // the map shows the atlas's cursor

  // Left: the 20 m map, centred on the clicked pixel's position.
  Map->SetTopLeft({0, 0});
  ClickOn(Map, px, py);
  EXPECT_EQ(Map->Caption(), kCity.Caption);
  const double lat = kRegion.LatAt(py), lon = kRegion.LongAt(px);
  EXPECT_NEAR(Map->TopLeft().X, Round(kCity.PixX(lon)) - 300, 1);
  EXPECT_NEAR(Map->TopLeft().Y, Round(kCity.PixY(lat)) - 200, 1);
  const TPoint p20 = {int(Round(kCity.PixX(kPLong))) - Map->TopLeft().X,
                      int(Round(kCity.PixY(kPLat))) - Map->TopLeft().Y};
  ClickOn(Map, p20.X, p20.Y);  // left again: the 5 m map
  EXPECT_EQ(Map->Caption(), kQuarter.Caption);
  ClickOn(Map, 300, 200);  // the finest map: nothing finer
  EXPECT_EQ(Map->Caption(), kQuarter.Caption);
  const TPoint before = Map->TopLeft();
  Drag(Map, {300, 200}, {200, 150});
  EXPECT_EQ(Map->TopLeft().X, before.X);  // no panning in zoom mode
  EXPECT_EQ(Map->TopLeft().Y, before.Y);
  ClickOn(Map, 300, 200, mbRight);  // any other button: coarser
  EXPECT_EQ(Map->Caption(), kCity.Caption);
  ClickOn(Map, 300, 200, mbMiddle);
  EXPECT_EQ(Map->Caption(), kRegion.Caption);

  log.clear();
  ClickOn(A->PointerButton(), 13, 13);
  EXPECT_TRUE(A->PointerButton()->Down());
  EXPECT_EQ(A->Cursor(), crHandPoint);
  EXPECT_TRUE(Map->AllowPan());
  EXPECT_EQ(log, (std::vector<std::string>{"click", "pointer"}));
}

TEST_F(GeoAtlasTest, DoubleClickOnTheMapReachesTheAtlas) {
  int dbl = 0;
  A->OnDblClick = [&](TObject* S) {
    EXPECT_EQ(S, A);
    ++dbl;
  };
  Press(Map, 50, 50);
  Release(Map, 50, 50);
  Press(Map, 50, 50);
  Release(Map, 50, 50);
  EXPECT_EQ(dbl, 1);
}

// ---- outlines --------------------------------------------------------------------------------

// The 100 m map shown from image pixel (-20, -10): every image pixel lies 20 pixels right of and
// 10 below its place in the image. The outlines run through the corners of the other maps, placed
// here by the equirectangular relation of their known corners.
TEST_F(GeoAtlasTest, OutlinesOfTheOtherMaps) {
  RegisterAll();
  ASSERT_TRUE(A->SelectMap(1));
  Map->SetTopLeft({-20, -10});
  struct Box {
    int L, T, R, B;
  };
  auto box = [](const MapSpec& S) {
    return Box{int(Round(kRegion.PixX(S.LongLow))) + 20, int(Round(kRegion.PixY(S.LatHigh))) + 10,
               int(Round(kRegion.PixX(S.LongHigh()))) + 20,
               int(Round(kRegion.PixY(S.LatLow()))) + 10};
  };
  const Box city = box(kCity), quarter = box(kQuarter);
  ASSERT_LT(city.B, Map->Height() - 2);
  // Of the shown map's own outline only its left and top sides fall inside the window.
  auto region_sides = [&](TColor C) { return NearColor(20, 200, C) && NearColor(300, 10, C); };
  // Midpoints of the four sides.
  auto sides = [&](const Box& b, TColor C) {
    const int mx = (b.L + b.R) / 2, my = (b.T + b.B) / 2;
    return NearColor(mx, b.T, C) && NearColor(mx, b.B, C) && NearColor(b.L, my, C) &&
           NearColor(b.R, my, C);
  };
  Map->ConstructInternalMapImg();
  EXPECT_TRUE(sides(city, clBlue));
  EXPECT_TRUE(sides(quarter, clBlue));
  EXPECT_TRUE(NearColor(city.L, city.T, clBlue));  // the corners close
  EXPECT_TRUE(NearColor(city.R, city.B, clBlue));
  EXPECT_TRUE(IsColor(At((city.L + quarter.L) / 2, (city.T + city.B) / 2), clWhite));
  EXPECT_FALSE(region_sides(clBlue));  // the shown map is selected in the list: no outline

  A->SetMapOutlineColor(clRed);
  Map->ConstructInternalMapImg();
  EXPECT_TRUE(sides(city, clRed));
  EXPECT_FALSE(sides(city, clBlue));

  A->SetMapOutlineVisible(false);
  Map->ConstructInternalMapImg();
  EXPECT_FALSE(sides(city, clRed));
  EXPECT_FALSE(sides(quarter, clRed));

  // Registering clears the list's selection: every map gets its outline, the shown one too.
  A->SetMapOutlineVisible(true);
  ASSERT_TRUE(A->RegisterMap(Files[2]));
  Map->ConstructInternalMapImg();
  EXPECT_TRUE(region_sides(clRed));
  EXPECT_TRUE(sides(city, clRed));
}

// The whole atlas in zoom mode on the 20 m map: the panel with both glyphs and the map's caption
// in the list, and the outline of the 5 m map.
TEST_F(GeoAtlasTest, Picture) {
  RegisterAll();
  ASSERT_TRUE(A->SelectMap(2));
  Map->SetTopLeft({150, 150});
  ClickOn(A->ZoomButton(), 13, 13);
  Move(Map, 590, 390);  // off the buttons, so that the flat ones show no edge
  Form->UpdateNow();
  ExpectPictureMatches(*Form->Surface(), "geo/data/atlas_zoom_mode.png");
}

// ---- map images ------------------------------------------------------------------------------

// The image a calibration file names is taken from beside that file, whatever folder the name
// carries, also a Windows one; the map alone would open the name as written.
TEST_F(GeoAtlasTest, MapImagesComeFromBesideTheirCalibrationFiles) {
  std::filesystem::create_directory(Path("other"));
  TGeoMap small(nullptr);
  small.CreateEmptyMapInMemory(0, 10, 0.1, 10.1, 1, 1, 120, 100, false, nullptr);
  small.SaveMap(Path("other/City20.xml"), "");  // another image of the same name
  const std::string text = FileContents(Files[1]);
  const std::string attr = "map=\"City20.jpg\"";
  const size_t at = text.find(attr);
  ASSERT_NE(at, std::string::npos);
  struct Case {
    std::string Named;
    int MapAlone;  // the width the map alone loads
  } cases[] = {
      {Path("other/City20.jpg"), 120},
      {"C:\\maps\\City20.jpg", kCity.W},
      {"City20.jpg", kCity.W},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Named);
    std::string t = text;
    t.replace(at, attr.size(), "map=\"" + c.Named + "\"");
    WriteFileBytes(Files[1], t);
    TGeoMap alone(nullptr);
    ASSERT_TRUE(alone.LoadCalDataFromXML(Files[1], ""));
    EXPECT_EQ(alone.MapImgWidth(), c.MapAlone);
    ASSERT_TRUE(A->RegisterMap(Files[1]));
    ASSERT_TRUE(A->SelectMap(1));
    EXPECT_EQ(Map->MapImgWidth(), kCity.W);
  }
}

}  // namespace
}  // namespace quor::test
