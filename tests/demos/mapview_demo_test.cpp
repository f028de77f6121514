// The map viewer demo driven by its controls: loading a map image through the open dialog,
// calibrating it with four points through the graticule dialog in each model, the position
// read-out under the pointer, moving and removing points and "Oops", the zoom buttons and the
// magnification label, landmarks of each type added and removed, storing and loading the map
// and its landmarks, the mouse-action and model lists, the sample map, and the screenshots.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/TestSupport.h"
#include "tests/demos/DemoFixture.h"

// The form units are compiled into this test, as the program compiles them.
#include "../../demos/mapview_demo/graticule.cpp"
#include "../../demos/mapview_demo/mainfrm.cpp"

namespace quor::test {
namespace {

using mapview_demo::TFrmGratPoint;
using mapview_demo::TFrmMap;

// Control points on the sample map's graticule: it is drawn at 200 pixels a degree with its top
// left at 49 N, 14 E, so pixel (x, y) lies at 49 - y / 200 N, 14 + x / 200 E.
struct MapPoint {
  int X, Y;
  double Lat, Long;
};
constexpr MapPoint kCorners[] = {
    {100, 100, 48.5, 14.5}, {500, 100, 48.5, 16.5}, {100, 500, 46.5, 14.5}, {500, 500, 46.5, 16.5}};

std::string Num(double V) { return std::to_string(V); }

class MapviewDemo : public DemoTest<TFrmMap> {
 protected:
  void CreateFurtherForms() override { D = std::make_unique<TFrmGratPoint>(nullptr); }
  void TearDown() override {
    D.reset();
    DemoTest<TFrmMap>::TearDown();
  }

  // The sample map as a bitmap file of the test's folder.
  std::string WriteImage(const std::string& Name = "sample.bmp") {
    TBitmap bmp;
    mapview_demo::DrawSampleMap(&bmp);
    bmp.SaveToFile(Dir.Path(Name));
    return Dir.Path(Name);
  }
  void LoadImage(const std::string& Name) {
    H->QueueAnswer(mrOk, Name);
    Click(F->BButLoadMapImg);
  }
  void ChooseFromList(TComboBox* List, int Item) {
    List->SetFocus();
    H->SimulateKey(VK_HOME);
    for (int i = 0; i < Item; ++i) H->SimulateKey(VK_DOWN);
    Application().ProcessMessages();
  }
  // The map shows image pixels one to one from its top left until the view changes.
  void ClickMap(int X, int Y) {
    H->SimulateClick(F->GM, X, Y);
    H->AdvanceClock(1000);
    Application().ProcessMessages();
  }
  void Hover(int X, int Y) { H->SimulateMouseMove(F->GM, X, Y); }
  // "Add Calibration Point" is down: the click opens the dialog, answered here.
  void AddQuadPoint(const MapPoint& P) {
    H->QueueAction([this, P](TCustomForm*) {
      D->NIOLat->SetText(Num(P.Lat));
      D->NIOVal->SetText(Num(P.Long));
      Click(D->BButOK);
    });
    ClickMap(P.X, P.Y);
  }
  void AddGratPoint(int X, int Y, TGratLineKind Kind, double Value) {
    H->QueueAction([=, this](TCustomForm*) {
      ClickItem(D->RGGratType, Kind == gtlParallel ? 1 : 0);
      D->NIOVal->SetText(Num(Value));
      Click(D->BButOK);
    });
    ClickMap(X, Y);
  }
  // The sample image loaded and calibrated in a quad model (list item) by its four corners.
  void CalibrateByCorners(int ModelItem) {
    LoadImage(WriteImage());
    ChooseFromList(F->CBoxCalibModel, ModelItem);
    Click(F->SBAddCalib);
    for (const MapPoint& p : kCorners) AddQuadPoint(p);
  }
  // Three points on each of two meridians (x 100 and 500) and two parallels (y 100 and 500).
  void CalibrateParabolic() {
    LoadImage(WriteImage());
    ChooseFromList(F->CBoxCalibModel, 0);
    Click(F->SBAddCalib);
    for (int k : {100, 300, 500}) {
      AddGratPoint(100, k, gtlMeridian, 14.5);
      AddGratPoint(500, k, gtlMeridian, 16.5);
      AddGratPoint(k, 100, gtlParallel, 48.5);
      AddGratPoint(k, 500, gtlParallel, 46.5);
    }
  }
  bool ShownMessage(const std::string& Start) const {
    for (const TDialogRequest& d : H->Dialogs())
      if (d.Kind == "ShowMessage" && d.Text.rfind(Start, 0) == 0) return true;
    return false;
  }

  ScopedTempFolder Dir;
  std::unique_ptr<TFrmGratPoint> D;
};

TEST_F(MapviewDemo, StartState) {
  EXPECT_EQ(F->Caption(), "Geographical Maps");
  EXPECT_EQ(F->ClientWidth(), 923);
  EXPECT_EQ(F->ClientHeight(), 651);
  EXPECT_EQ(F->Panel2->Width(), 345);
  EXPECT_EQ(F->GM->Width(), 923 - 345);
  EXPECT_EQ(F->GM->Cursor(), crHandPoint);
  EXPECT_EQ(F->GM->CalibModel(), cmParabolicIp);
  EXPECT_EQ(F->GM->MouseAction(), maPan);
  EXPECT_EQ(F->GM->ShowGraticule(), sgPointsAndLines);
  EXPECT_EQ(F->GM->ColorGraticule(), clAqua);
  EXPECT_EQ(F->GM->EmptyMsg(), "no map loaded, please click \"Load Map\"");
  EXPECT_EQ(F->CBoxMouseAct->Text(), "maPan");
  // Mended: the list showed "biquad. polynomial" while the map started parabolic.
  EXPECT_EQ(F->CBoxCalibModel->Text(), "parabol. interpolation");
  EXPECT_EQ(F->RGShowGrat->ItemIndex(), 3);
  for (TControl* c : std::initializer_list<TControl*>{
           F->BButClearMap, F->BButStoreMap, F->RGShowGrat, F->SBAddCalib, F->SBRemoveCalib, F->SBMoveCalibPoint,
           F->SBOops, F->SBAddLandmark, F->SBRemoveLandmark, F->BButLoadLM, F->BButSaveLM, F->SBarAngle})
    EXPECT_FALSE(c->Enabled()) << c->Caption();
  EXPECT_TRUE(F->BButLoadMap->Enabled());
  EXPECT_TRUE(F->BButLoadMapImg->Enabled());
  EXPECT_EQ(F->NLabLMSize->Value(), 20);
  EXPECT_EQ(F->NLabHeadSize->Value(), 40);
  EXPECT_EQ(F->NLabMag->DisplayText(), "1.000");
  EXPECT_TRUE(F->NLabLat->Empty());
  EXPECT_TRUE(F->NLabLong->Empty());
  EXPECT_EQ(F->CSelForegnd->SelColor(), clRed);
  EXPECT_EQ(F->CSelBackGnd->SelColor(), clWhite);
  ExpectScreenshotMatches("mapview_demo.png");
}

// Mended: the list set MouseAction to the item's index, so "maZoomWind" (item 2) became
// maPanHoriz; each item now gives the mode it names.
TEST_F(MapviewDemo, MouseActionListGivesTheModeEachItemNames) {
  const TMouseActMode named[] = {maNone, maPan, maZoomWind, maZoomDrag, maPanHoriz, maPanVert};
  for (int i = 0; i < 6; ++i) {
    ChooseFromList(F->CBoxMouseAct, i);
    EXPECT_EQ(F->GM->MouseAction(), named[i]) << F->CBoxMouseAct->Text();
  }
}

TEST_F(MapviewDemo, LoadingAnImage) {
  const std::string image = WriteImage();
  H->QueueAnswer(mrCancel);
  Click(F->BButLoadMapImg);
  EXPECT_EQ(F->GM->MapImgWidth(), 0);
  EXPECT_FALSE(F->SBAddCalib->Enabled());
  H->ClearDialogs();
  LoadImage(image);
  ASSERT_FALSE(H->Dialogs().empty());
  EXPECT_EQ(H->Dialogs()[0].Kind, "OpenDialog");
  EXPECT_EQ(F->OpenDialog1->Filter(), "Map Images|*.bmp;*.jpg");
  EXPECT_EQ(F->GM->MapImgFile(), image);
  EXPECT_EQ(F->GM->MapImgWidth(), 800);
  EXPECT_EQ(F->GM->MapImgHeight(), 600);
  for (TSpeedButton* b : {F->SBAddCalib, F->SBRemoveCalib, F->SBMoveCalibPoint}) EXPECT_TRUE(b->Enabled());
  EXPECT_FALSE(F->BButStoreMap->Enabled());
  // Not calibrated yet: pixels but no position, and no landmark can be placed.
  Hover(250, 120);
  EXPECT_EQ(F->NLabX->Value(), 250);
  EXPECT_EQ(F->NLabY->Value(), 120);
  EXPECT_TRUE(F->NLabLat->Empty());
  EXPECT_TRUE(F->NLabLong->Empty());
  EXPECT_FALSE(F->SBAddLandmark->Enabled());
  // The map shows the image's pixels: the meridian at x 100 is drawn in grey.
  F->UpdateNow();
  EXPECT_EQ(F->Surface()->Canvas()->Pixels(100, 250), RGB(96, 96, 96));
}

// A file that is no image leaves the map and its buttons as they were, and says so.
TEST_F(MapviewDemo, ImageThatCannotBeLoaded) {
  LoadImage(Dir.Path("missing.bmp"));
  EXPECT_TRUE(ShownMessage("cannot load the map image"));
  EXPECT_FALSE(F->SBAddCalib->Enabled());
  WriteFileBytes(Dir.Path("broken.bmp"), "BM not really");
  H->ClearDialogs();
  LoadImage(Dir.Path("broken.bmp"));
  EXPECT_FALSE(H->Dialogs().empty());  // the decoder's error is shown
  EXPECT_FALSE(F->SBAddCalib->Enabled());
}

// Four corners of the graticule through the dialog: each model reads them back where they were
// clicked. The dialog asks for latitude and longitude, without the graticule type.
TEST_F(MapviewDemo, CalibratingWithFourPointsInEachQuadModel) {
  const struct {
    int Item;
    TCalibModel Model;
    double Tolerance;
  } cases[] = {{1, cmBiquadraticPn, 1e-6}, {2, cmConicConformal, 2e-3}, {3, cmMillerCylindrical, 1e-6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Item);
    LoadImage(WriteImage());
    ChooseFromList(F->CBoxCalibModel, c.Item);
    ASSERT_EQ(F->GM->CalibModel(), c.Model);
    Click(F->SBAddCalib);
    EXPECT_EQ(F->GM->Cursor(), crCross);
    bool latShown = false, typeShown = true;
    std::string second;
    H->QueueAction([&](TCustomForm* Form) {
      ASSERT_EQ(Form, D.get());
      latShown = D->NIOLat->Visible() && D->LblLatit->Visible();
      typeShown = D->RGGratType->Visible();
      second = D->LblLongLat->Caption();
      Click(D->BButCancel);
    });
    ClickMap(300, 300);  // cancelled: no point
    EXPECT_TRUE(latShown);
    EXPECT_FALSE(typeShown);
    EXPECT_EQ(second, "Longitude");
    EXPECT_EQ(F->GM->CalibData().NumCalQuads, 0);
    if (c.Item == 1) {
      EXPECT_FALSE(F->BButStoreMap->Enabled());
    }
    for (const MapPoint& p : kCorners) AddQuadPoint(p);
    EXPECT_EQ(F->GM->CalibData().NumCalQuads, 4);
    EXPECT_TRUE(F->BButStoreMap->Enabled());
    for (const MapPoint& p : kCorners) {
      Hover(p.X, p.Y);
      ASSERT_FALSE(F->NLabLat->Empty());
      EXPECT_NEAR(F->NLabLat->Value(), p.Lat, c.Tolerance) << p.X << " " << p.Y;
      EXPECT_NEAR(F->NLabLong->Value(), p.Long, c.Tolerance) << p.X << " " << p.Y;
    }
    EXPECT_TRUE(F->SBAddLandmark->Enabled());
    Click(F->SBAddCalib);  // up again
    EXPECT_EQ(F->GM->Cursor(), crDefault);
  }
}

// The parabolic model fits a curve to each graticule line of three points or more: four points
// fit nothing, twelve on two meridians and two parallels do. The dialog asks for the line's kind
// and value, labelled after the kind.
TEST_F(MapviewDemo, CalibratingWithGraticulePoints) {
  LoadImage(WriteImage());
  std::vector<std::string> labels;
  bool latShown = true;
  H->QueueAction([&](TCustomForm*) {
    D->UpdateNow();
    ExpectPictureMatches(*D->Surface(), "demos/data/mapview_demo_gratpoint.png");
    latShown = D->NIOLat->Visible();
    labels.push_back(D->LblLongLat->Caption());
    ClickItem(D->RGGratType, 1);
    labels.push_back(D->LblLongLat->Caption());
    ClickItem(D->RGGratType, 0);
    labels.push_back(D->LblLongLat->Caption());
    D->NIOVal->SetText("14.5");
    Click(D->BButOK);
  });
  Click(F->SBAddCalib);
  EXPECT_EQ(F->RGShowGrat->ItemIndex(), 3);
  ClickMap(100, 100);
  EXPECT_FALSE(latShown);
  EXPECT_EQ(labels, (std::vector<std::string>{"Longitude", "Latitude", "Longitude"}));
  AddGratPoint(500, 100, gtlMeridian, 16.5);
  AddGratPoint(300, 100, gtlParallel, 48.5);
  AddGratPoint(300, 500, gtlParallel, 46.5);
  EXPECT_EQ(F->GM->CalibData().NumCalLines, 4);
  Hover(300, 300);
  EXPECT_TRUE(F->NLabLat->Empty());
  EXPECT_TRUE(F->NLabLong->Empty());
  for (int k : {300, 500}) AddGratPoint(100, k, gtlMeridian, 14.5);
  for (int k : {300, 500}) AddGratPoint(500, k, gtlMeridian, 16.5);
  for (int k : {100, 500}) AddGratPoint(k, 100, gtlParallel, 48.5);
  for (int k : {100, 500}) AddGratPoint(k, 500, gtlParallel, 46.5);
  EXPECT_EQ(F->GM->CalibData().NumCalLines, 4);
  // Between the lines the position is interpolated: (300, 300) is 47.5 N, 15.5 E.
  const MapPoint checks[] = {{300, 300, 47.5, 15.5}, {100, 500, 46.5, 14.5}, {200, 400, 47, 15}};
  for (const MapPoint& p : checks) {
    Hover(p.X, p.Y);
    ASSERT_FALSE(F->NLabLat->Empty());
    EXPECT_NEAR(F->NLabLat->Value(), p.Lat, 1e-9) << p.X << " " << p.Y;
    EXPECT_NEAR(F->NLabLong->Value(), p.Long, 1e-9) << p.X << " " << p.Y;
  }
}

TEST_F(MapviewDemo, EnterInTheDialogEndsItWithOk) {
  LoadImage(WriteImage());
  ChooseFromList(F->CBoxCalibModel, 1);
  Click(F->SBAddCalib);
  H->QueueAction([this](TCustomForm*) {
    D->NIOLat->SetFocus();
    D->NIOLat->SelectAll();
    H->SimulateText("47.25");
    D->NIOVal->SetFocus();
    D->NIOVal->SelectAll();
    H->SimulateText("-3.5");
    H->SimulateKey(VK_RETURN);
  });
  ClickMap(200, 200);
  ASSERT_EQ(F->GM->CalibData().NumCalQuads, 1);
  const TCalQuad q = F->GM->CalibData().CalQuads[0];
  EXPECT_EQ(q.MapX, 200);
  EXPECT_EQ(q.MapY, 200);
  EXPECT_EQ(q.Latitude, 47.25);
  EXPECT_EQ(q.Longitude, -3.5);
}

// The read-out is the map's own conversion of the pixel under the pointer, also after the view
// was zoomed and panned.
TEST_F(MapviewDemo, ReadOutFollowsTheMapsConversion) {
  CalibrateByCorners(1);
  Click(F->SBAddCalib);
  for (int i = 0; i < 3; ++i) Click(F->SBZoomIn);
  const TPoint pointers[] = {{10, 10}, {300, 250}, {570, 640}, {123, 456}};
  for (const TPoint& p : pointers) {
    Hover(p.X, p.Y);
    const TPoint m = F->GM->ControlToMapImage(p);
    bool v1 = false, v2 = false;
    const double lat = F->GM->CalcLatitude(m.X, m.Y, v1), lon = F->GM->CalcLongitude(m.X, m.Y, v2);
    ASSERT_TRUE(v1 && v2);
    EXPECT_EQ(F->NLabX->Value(), m.X);
    EXPECT_EQ(F->NLabY->Value(), m.Y);
    EXPECT_DOUBLE_EQ(F->NLabLat->Value(), lat);
    EXPECT_DOUBLE_EQ(F->NLabLong->Value(), lon);
  }
}

// Moving drags the nearest point along with the pointer; removing takes the nearest one away,
// and "Oops" brings it back once. Each model keeps its points in its own list.
TEST_F(MapviewDemo, MovingRemovingAndOops) {
  for (bool parabolic : {false, true}) {
    SCOPED_TRACE(parabolic ? "parabolic" : "biquadratic");
    if (parabolic) CalibrateParabolic();
    else CalibrateByCorners(1);
    auto points = [this, parabolic] {
      std::vector<std::pair<int, int>> v;
      const TCalibData& d = F->GM->CalibData();
      if (parabolic) {
        for (int i = 0; i < d.NumCalLines; ++i)
          for (int k = 0; k < d.CalLines[size_t(i)].NumPoints; ++k)
            v.emplace_back(d.CalLines[size_t(i)].CalPoints[size_t(k)].X, d.CalLines[size_t(i)].CalPoints[size_t(k)].Y);
      } else {
        for (int i = 0; i < d.NumCalQuads; ++i) v.emplace_back(d.CalQuads[size_t(i)].MapX, d.CalQuads[size_t(i)].MapY);
      }
      std::sort(v.begin(), v.end());
      return v;
    };
    auto count = [&](int X, int Y) {
      const auto v = points();
      return std::count(v.begin(), v.end(), std::make_pair(X, Y));
    };
    const size_t n = points().size();
    // Corners lie on a meridian and a parallel: the parabolic model holds them twice.
    const auto corner = count(500, 500), other = count(100, 100);
    F->BButStoreMap->SetEnabled(false);
    Click(F->SBMoveCalibPoint);
    EXPECT_EQ(F->CBoxMouseAct->ItemIndex(), 0);
    EXPECT_EQ(F->GM->MouseAction(), maNone);
    EXPECT_TRUE(F->BButStoreMap->Enabled());
    const TPoint before = F->GM->TopLeft();
    Drag(F->GM, 500, 500, 520, 530);
    EXPECT_EQ(F->GM->TopLeft(), before);  // no panning while points move
    EXPECT_EQ(points().size(), n);
    EXPECT_EQ(count(500, 500), corner - 1);
    EXPECT_EQ(count(520, 530), 1);
    EXPECT_EQ(count(100, 100), other);
    // Moving without the button held moves nothing.
    Hover(300, 300);
    EXPECT_EQ(count(520, 530), 1);

    Click(F->SBRemoveCalib);
    EXPECT_FALSE(F->SBMoveCalibPoint->Down());
    ClickMap(110, 95);
    EXPECT_EQ(points().size(), n - 1);
    EXPECT_EQ(count(100, 100), other - 1);
    EXPECT_TRUE(F->SBOops->Enabled());
    Click(F->SBOops);
    EXPECT_FALSE(F->SBOops->Enabled());
    EXPECT_EQ(points().size(), n);
    EXPECT_EQ(count(100, 100), other);
    Click(F->SBRemoveCalib);  // up
  }
}

// Oops puts the removed corner back where it was: the reading there is the typed value again.
TEST_F(MapviewDemo, OopsRestoresThePositionOfTheRemovedPoint) {
  CalibrateByCorners(1);
  Click(F->SBRemoveCalib);
  ClickMap(102, 98);
  Hover(100, 100);
  const double without = F->NLabLat->Value();
  Click(F->SBOops);
  Hover(100, 100);
  EXPECT_NEAR(F->NLabLat->Value(), 48.5, 1e-6);
  EXPECT_NE(without, F->NLabLat->Value());
}

// Each zoom step is the fourth root of 2 (1.189207115002721, python3: 2 ** 0.25) about the
// pixel under the control's centre; the label shows it with three decimals, and a click on the
// label goes back to 1.
TEST_F(MapviewDemo, ZoomButtonsAndMagnificationLabel) {
  LoadImage(WriteImage());
  const TPoint centre{F->GM->Width() / 2, F->GM->Height() / 2};
  const TPoint atCentre = F->GM->ControlToMapImage(centre);
  Click(F->SBZoomIn);
  EXPECT_DOUBLE_EQ(F->GM->Magnification(), 1.189207115002721);
  EXPECT_EQ(F->NLabMag->DisplayText(), "1.189");
  const TPoint after = F->GM->ControlToMapImage(centre);
  EXPECT_LE(std::abs(after.X - atCentre.X), 1);
  EXPECT_LE(std::abs(after.Y - atCentre.Y), 1);
  for (int i = 0; i < 3; ++i) Click(F->SBZoomIn);
  EXPECT_NEAR(F->GM->Magnification(), 2, 1e-12);
  EXPECT_EQ(F->NLabMag->DisplayText(), "2.000");
  for (int i = 0; i < 8; ++i) Click(F->SBZoomOut);
  EXPECT_NEAR(F->GM->Magnification(), 0.5, 1e-12);
  EXPECT_EQ(F->NLabMag->DisplayText(), "0.500");
  Click(F->NLabMag);
  EXPECT_EQ(F->GM->Magnification(), 1);
  EXPECT_EQ(F->NLabMag->DisplayText(), "1.000");
  // A zoom by the mouse reaches the label through the map's zoom event.
  ChooseFromList(F->CBoxMouseAct, 3);  // maZoomDrag
  Drag(F->GM, 300, 300, 300, 200);
  EXPECT_GT(F->GM->Magnification(), 1);
  EXPECT_DOUBLE_EQ(F->NLabMag->Value(), F->GM->Magnification());
}

// Every landmark type, with the bars it enables, placed under the click with the look the
// controls set; then removed nearest first, the button coming up with the last one.
TEST_F(MapviewDemo, AddingLandmarksOfEachTypeAndRemovingThem) {
  CalibrateByCorners(3);  // Miller: four points fix it, so the symbols sit where they were put
  Click(F->SBAddCalib);  // up
  const struct {
    TLandMarkElement Element;
    bool Head, Angle;
  } types[] = {{lmPlus, false, false},      {lmSquare, false, false},   {lmTriangle, false, true},
               {lmCircle, false, false},    {lmArrowFrom, true, true},  {lmArrowTo, true, true}};
  F->SBarSize->SetPosition(12);
  F->SBarHead->SetPosition(30);
  F->SBarAngle->SetPosition(45);
  EXPECT_EQ(F->NLabLMSize->Value(), 12);
  EXPECT_EQ(F->NLabHeadSize->Value(), 30);
  EXPECT_EQ(F->NLabAngle->Value(), 45);
  Click(F->CBoxTransp);
  F->CSelForegnd->SetFocus();
  H->SimulateKey(VK_HOME);  // the selector's first colour
  const TColor fg = F->CSelForegnd->SelColor();
  Hover(50, 50);
  ASSERT_TRUE(F->SBAddLandmark->Enabled());
  Click(F->SBAddLandmark);
  EXPECT_TRUE(F->SBRemoveLandmark->Enabled());
  EXPECT_FALSE(F->BButSaveLM->Enabled());
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    ClickItem(F->RGLMType, i);
    EXPECT_EQ(F->SBarHead->Enabled(), types[i].Head);
    EXPECT_EQ(F->NLabHeadSize->Enabled(), types[i].Head);
    EXPECT_EQ(F->SBarAngle->Enabled(), types[i].Angle);
    const int x = 60 + 80 * i, y = 300;
    ClickMap(x, y);
    ASSERT_EQ(F->GM->NumLandMarks(), i + 1);
    const TLandMark l = F->GM->LandMarkData(i + 1);
    bool valid = false;
    EXPECT_EQ(l.Latitude, F->GM->CalcLatitude(x, y, valid));
    EXPECT_EQ(l.Longitude, F->GM->CalcLongitude(x, y, valid));
    EXPECT_EQ(l.Altitude, 0);
    EXPECT_EQ(l.SymbolProps.Kind, types[i].Element);
    EXPECT_EQ(l.ClassFlag, 0);
    EXPECT_EQ(l.Identifier, "TEST");
    EXPECT_EQ(l.SymbolProps.FGColor, fg);
    EXPECT_EQ(l.SymbolProps.BGColor, clWhite);
    EXPECT_EQ(l.SymbolProps.Size, 12);
    EXPECT_TRUE(l.SymbolProps.Transparent);
    EXPECT_EQ(l.SymbolProps.Direction, 45);
    EXPECT_EQ(l.SymbolProps.Length, 30);
    EXPECT_GT(l.Time, 0);
  }
  // Mended: hand-placed landmarks could not be saved unless the map came from a file.
  EXPECT_TRUE(F->BButSaveLM->Enabled());
  ExpectScreenshotMatches("mapview_demo_landmarks.png");
  Click(F->SBRemoveLandmark);
  EXPECT_FALSE(F->SBAddLandmark->Down());
  ClickMap(222, 305);  // nearest to the third, at x 220
  ASSERT_EQ(F->GM->NumLandMarks(), 5);
  for (int i = 1; i <= 5; ++i) EXPECT_NE(F->GM->LandMarkData(i).SymbolProps.Kind, lmTriangle);
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(F->SBRemoveLandmark->Down());
    ClickMap(300, 300);
  }
  EXPECT_EQ(F->GM->NumLandMarks(), 0);
  EXPECT_FALSE(F->SBRemoveLandmark->Down());
}

// A calibrated map stored, cleared and loaded again; the model list follows the loaded map.
// Landmarks saved and loaded back.
TEST_F(MapviewDemo, StoringAndLoadingTheMapAndTheLandmarks) {
  CalibrateByCorners(3);  // Miller cylindrical
  Click(F->SBAddCalib);
  Hover(321, 123);
  const double lat = F->NLabLat->Value(), lon = F->NLabLong->Value();
  Click(F->SBAddLandmark);
  ClickMap(200, 200);
  ClickMap(400, 450);
  H->QueueAnswer(mrOk, Dir.Path("stored.map"));
  Click(F->BButStoreMap);
  EXPECT_EQ(F->SaveDialog1->Filter(), "Calibrated Maps|*.xml");
  const std::string text = FileContents(Dir.Path("stored.xml"));
  EXPECT_NE(text.find("myDataID"), std::string::npos);
  H->QueueAnswer(mrOk, Dir.Path("marks"));
  Click(F->BButSaveLM);
  EXPECT_EQ(F->SaveDialog1->Filter(), "Landmark Data|*.xml");
  ASSERT_TRUE(std::filesystem::exists(Dir.Path("marks.xml")));
  const TLandMark second = F->GM->LandMarkData(2);

  // Another model chosen, then the map cleared: its buttons go, and come up.
  ChooseFromList(F->CBoxCalibModel, 1);
  Click(F->BButClearMap);  // still disabled: only a loaded map can be cleared
  EXPECT_EQ(F->GM->MapImgWidth(), 800);
  H->QueueAnswer(mrOk, Dir.Path("stored.xml"));
  Click(F->BButLoadMap);
  EXPECT_EQ(F->OpenDialog1->Filter(), "Calibrated Maps|*.xml");
  EXPECT_EQ(F->GM->CalibModel(), cmMillerCylindrical);
  // Mended: the list kept showing the model chosen before.
  EXPECT_EQ(F->CBoxCalibModel->Text(), "Miller cylindrical");
  for (TControl* c : std::initializer_list<TControl*>{F->BButClearMap, F->BButLoadLM, F->BButSaveLM, F->SBAddLandmark,
                                                      F->SBAddCalib, F->SBRemoveCalib, F->SBMoveCalibPoint, F->RGShowGrat})
    EXPECT_TRUE(c->Enabled()) << c->Caption();
  Hover(321, 123);
  EXPECT_NEAR(F->NLabLat->Value(), lat, 1e-9);
  EXPECT_NEAR(F->NLabLong->Value(), lon, 1e-9);
  EXPECT_EQ(F->GM->MapImgWidth(), 800);

  Click(F->SBAddCalib);
  Click(F->BButClearMap);
  EXPECT_EQ(F->GM->MapImgWidth(), 0);
  for (TSpeedButton* b : {F->SBRemoveLandmark, F->SBAddLandmark, F->SBRemoveCalib, F->SBAddCalib}) {
    EXPECT_FALSE(b->Enabled()) << b->Caption();
    EXPECT_FALSE(b->Down()) << b->Caption();
  }
  EXPECT_FALSE(F->BButStoreMap->Enabled());
  EXPECT_EQ(F->GM->Cursor(), crDefault);
  EXPECT_EQ(F->CBoxCalibModel->ItemIndex(), -1);  // a cleared map has no model
  Hover(321, 123);
  EXPECT_TRUE(F->NLabLat->Empty());

  // A new image after clearing can be calibrated again (the cleared map had no model).
  LoadImage(WriteImage("again.bmp"));
  EXPECT_EQ(F->GM->CalibModel(), cmParabolicIp);
  EXPECT_EQ(F->CBoxCalibModel->Text(), "parabol. interpolation");
  Click(F->SBAddCalib);
  H->ClearDialogs();
  AddGratPoint(100, 100, gtlMeridian, 14.5);
  EXPECT_EQ(F->GM->CalibData().NumCalLines, 1);
  EXPECT_FALSE(ShownMessage(""));

  // The landmarks come back from their file.
  F->GM->RemoveAllLandMarks();
  H->QueueAnswer(mrOk, Dir.Path("stored.xml"));
  Click(F->BButLoadMap);
  H->QueueAnswer(mrOk, Dir.Path("marks.xml"));
  Click(F->BButLoadLM);
  EXPECT_EQ(F->OpenDialog1->Filter(), "Landmark Data|*.xml");
  ASSERT_EQ(F->GM->NumLandMarks(), 2);
  const TLandMark back = F->GM->LandMarkData(2);
  EXPECT_NEAR(back.Latitude, second.Latitude, 1e-9);
  EXPECT_NEAR(back.Longitude, second.Longitude, 1e-9);
  EXPECT_EQ(back.SymbolProps.Kind, second.SymbolProps.Kind);
  EXPECT_EQ(back.Identifier, "TEST");
}

// Files without the data sets asked for change nothing and say so.
TEST_F(MapviewDemo, FilesWithoutMapOrLandmarks) {
  WriteFileBytes(Dir.Path("other.xml"), "<?xml version=\"1.0\"?>\n<data/>\n");
  H->QueueAnswer(mrOk, Dir.Path("other.xml"));
  Click(F->BButLoadMap);
  EXPECT_TRUE(ShownMessage("could not read a calibrated map"));
  EXPECT_FALSE(F->BButClearMap->Enabled());
  EXPECT_FALSE(F->SBAddCalib->Enabled());
  CalibrateByCorners(1);
  H->QueueAnswer(mrOk, Dir.Path("map.xml"));
  Click(F->BButStoreMap);
  H->QueueAnswer(mrOk, Dir.Path("map.xml"));
  Click(F->BButLoadMap);
  Click(F->SBAddLandmark);
  ClickMap(200, 200);
  H->ClearDialogs();
  H->QueueAnswer(mrOk, Dir.Path("other.xml"));
  Click(F->BButLoadLM);
  EXPECT_TRUE(ShownMessage("could not read landmarks"));
  EXPECT_EQ(F->GM->NumLandMarks(), 1);
}

// A generated empty map (an equirectangular calibration, which the list does not offer) loaded
// from its files: the list shows no model, and points are still added by latitude and longitude.
TEST_F(MapviewDemo, GeneratedMapOfAModelTheListDoesNotOffer) {
  TGeoMap gen(nullptr);
  gen.CreateEmptyMapInMemory(40, 10, 42, 13, 0.5, 0.5, 600, 400, true, nullptr);
  gen.SaveMap(Dir.Path("generated.xml"), "");
  gen.SaveCalDataAsXML(Dir.Path("generated.xml"), "gen");
  H->QueueAnswer(mrOk, Dir.Path("generated.xml"));
  Click(F->BButLoadMap);
  EXPECT_EQ(F->GM->CalibModel(), cmEquiRect);
  EXPECT_EQ(F->CBoxCalibModel->ItemIndex(), -1);
  EXPECT_EQ(F->GM->MapImgWidth(), 600);
  // Corners of the generated grid: 30 pixels in from each edge at the bounds.
  Hover(30, 370);
  EXPECT_NEAR(F->NLabLat->Value(), 40, 1e-6);
  EXPECT_NEAR(F->NLabLong->Value(), 10, 1e-6);
  Click(F->SBAddCalib);
  AddQuadPoint({300, 200, 41, 11.5});
  EXPECT_EQ(F->GM->CalibData().NumCalQuads, 10);
}

TEST_F(MapviewDemo, CalibratedScreenshotAndExit) {
  CalibrateParabolic();
  Click(F->SBAddCalib);
  Hover(300, 300);
  ExpectScreenshotMatches("mapview_demo_calibrated.png");
  Click(F->BButExit);
  EXPECT_FALSE(F->Visible());
}

// Without a file on the command line the sample map is written for the open dialog, in a
// folder of its own that goes with the form.
TEST_F(MapviewDemo, SampleMapOfferedAtStart) {
  const std::string dir = F->OpenDialog1->InitialDir();
  ASSERT_FALSE(dir.empty());
  const std::string sample = dir + "sample_map.bmp";
  ASSERT_TRUE(std::filesystem::exists(sample));
  TBitmap b;
  b.LoadFromFile(sample);
  EXPECT_EQ(b.Width(), mapview_demo::SampleMapWidth);
  EXPECT_EQ(b.Height(), mapview_demo::SampleMapHeight);
  // The graticule where the calibration tests click: meridian 14.5 E at x 100, parallel
  // 48 N at y 200; the pixel beside a line is no line.
  EXPECT_EQ(b.Canvas()->Pixels(100, 250), RGB(96, 96, 96));
  EXPECT_EQ(b.Canvas()->Pixels(450, 200), RGB(96, 96, 96));
  EXPECT_NE(b.Canvas()->Pixels(101, 250), RGB(96, 96, 96));
  F.reset();
  EXPECT_FALSE(std::filesystem::exists(dir));
}

// Mended: a map stored from the sample named an image in a folder that goes with the program,
// so it never loaded again. The image is now stored beside the calibration, and an existing
// file of that name is overwritten only when the user says so.
TEST_F(MapviewDemo, MapStoredFromTheSampleKeepsItsImage) {
  const std::string sample = F->OpenDialog1->InitialDir() + "sample_map.bmp";
  LoadImage(sample);
  ChooseFromList(F->CBoxCalibModel, 3);
  Click(F->SBAddCalib);
  for (const MapPoint& p : kCorners) AddQuadPoint(p);
  WriteFileBytes(Dir.Path("taken.bmp"), "mine");
  H->QueueAnswer(mrOk, Dir.Path("taken.xml"));
  H->QueueAnswer(mrNo);
  Click(F->BButStoreMap);
  EXPECT_EQ(FileContents(Dir.Path("taken.bmp")), "mine");
  EXPECT_FALSE(std::filesystem::exists(Dir.Path("taken.xml")));
  H->QueueAnswer(mrOk, Dir.Path("kept.xml"));
  Click(F->BButStoreMap);
  ASSERT_TRUE(std::filesystem::exists(Dir.Path("kept.bmp")));
  EXPECT_EQ(F->GM->MapImgFile(), Dir.Path("kept.bmp"));

  D.reset();
  F = std::make_unique<TFrmMap>(nullptr);  // the first sample's folder is gone with its form
  D = std::make_unique<TFrmGratPoint>(nullptr);
  F->Show();
  ASSERT_FALSE(std::filesystem::exists(sample));
  H->QueueAnswer(mrOk, Dir.Path("kept.xml"));
  Click(F->BButLoadMap);
  EXPECT_EQ(F->GM->MapImgWidth(), 800);
  Hover(500, 100);
  EXPECT_NEAR(F->NLabLat->Value(), 48.5, 1e-6);
  EXPECT_NEAR(F->NLabLong->Value(), 16.5, 1e-6);
}

TEST(MapviewDemoStart, FileNamedOnTheCommandLine) {
  const struct {
    std::vector<std::string> Args;
    std::string File;
  } cases[] = {
      {{"mapview_demo"}, ""},
      {{"mapview_demo", "map.xml"}, "map.xml"},
      {{"mapview_demo", "--screenshot", "shot.png"}, ""},
      {{"mapview_demo", "--screenshot", "shot.png", "a.jpg"}, "a.jpg"},
      {{"mapview_demo", "--screenshot=shot.png", "b.bmp", "c.bmp"}, "b.bmp"},
      {{"mapview_demo", "--gtest_filter=x"}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(mapview_demo::StartFileArgument(c.Args), c.File);
}

TEST_F(MapviewDemo, OpeningFilesByName) {
  const std::string image = WriteImage();
  F->OpenFile(image);
  EXPECT_EQ(F->GM->MapImgWidth(), 800);
  EXPECT_TRUE(F->SBAddCalib->Enabled());
  F->OpenFile(Dir.Path("notes.txt"));
  EXPECT_TRUE(ShownMessage("\"" + Dir.Path("notes.txt") + "\" is neither"));
}

}  // namespace
}  // namespace quor::test
