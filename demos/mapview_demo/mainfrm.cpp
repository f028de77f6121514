// The map viewer's main form: the sample map, placing the controls, and their handlers.
#include "mainfrm.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "../common/DemoControls.h"
#include "platform/core/DateTime.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/core/System.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace quor::mapview_demo {

namespace {

// The mouse-action list names its modes; the items are not in the enumeration's order.
constexpr TMouseActMode kMouseActions[] = {maNone, maPan, maZoomWind, maZoomDrag, maPanHoriz, maPanVert};
// The three calibration tools and the two landmark tools share this group, so pressing one
// releases the others and GMMouseDown finds at most one of them down.
constexpr int kCalibGroup = 99;

// Sample map geometry: 200 pixels a degree, top left at 49 N, 14 E.
constexpr double kSampleTopLat = 49, kSampleLeftLong = 14, kSamplePixPerDeg = 200;

// Longitude grows to the right and latitude shrinks downwards: 14.5 E gives x = 100, and 48.5 N
// gives y = 100. Rounding rather than truncating keeps a product just below a whole number on its
// pixel.
int SampleX(double Long) { return int(std::lround((Long - kSampleLeftLong) * kSamplePixPerDeg)); }
int SampleY(double Lat) { return int(std::lround((kSampleTopLat - Lat) * kSamplePixPerDeg)); }

// Formats the absolute value and leaves the sign to the letter, with zero counting as positive.
// 14.5 splits into 14 degrees and 30 minutes and ends in "E"; 48 gets its minutes padded to "00".
// The callers here pass multiples of half a degree, so the minutes are 0 or 30.
std::string DegreeLabel(double Value, const char* Positive, const char* Negative) {
  const double a = std::fabs(Value);
  const int deg = int(a), min = int(std::lround((a - deg) * 60));
  return std::to_string(deg) + "\xC2\xB0" + (min < 10 ? "0" : "") + std::to_string(min) + "' " +
         (Value < 0 ? Negative : Positive);
}

}  // namespace

// ---- the sample map --------------------------------------------------------------------------

void DrawSampleMap(TBitmap* Bmp) {
  // Everything below is drawn in pixels of this fixed size, and later shapes cover earlier ones:
  // sea, land, lake, river, then the graticule on top.
  Bmp->SetSize(SampleMapWidth, SampleMapHeight);
  TCanvas* c = Bmp->Canvas();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(RGB(170, 205, 235));  // sea
  c->FillRect(Rect(0, 0, SampleMapWidth, SampleMapHeight));
  c->Pen()->SetColor(RGB(90, 120, 60));
  c->Brush()->SetColor(RGB(205, 225, 170));  // land
  c->Polygon({{160, 0}, {800, 0}, {800, 600}, {90, 600}, {120, 520}, {60, 430}, {140, 360},
              {110, 260}, {190, 200}, {130, 110}});
  c->Brush()->SetColor(RGB(170, 205, 235));  // a lake
  c->Ellipse(480, 140, 600, 215);
  c->Pen()->SetColor(RGB(70, 120, 200));  // a river from the lake to the coast
  c->Pen()->SetWidth(3);
  c->Polyline({{490, 200}, {420, 260}, {380, 330}, {300, 360}, {230, 420}, {110, 470}});
  // Back to one pixel, or the graticule lines would be as thick as the river.
  c->Pen()->SetWidth(1);
  // The graticule every half degree, labelled along the top and the left edge.
  c->Pen()->SetColor(RGB(96, 96, 96));
  c->Font()->SetName("Arial");
  c->Font()->SetHeight(-11);
  c->Font()->SetColor(clBlack);
  // A clear brush keeps the label text from painting a filled box over the map; the solid style is
  // put back at the end.
  c->Brush()->SetStyle(bsClear);
  // Starts half a degree inside the left edge and stops before the right one: 14.5 gives x = 100,
  // 17.5 gives 700, and 18 gives 800, which ends the loop. Steps of 0.5 are exact in binary, so no
  // error builds up.
  for (double lon = kSampleLeftLong + 0.5; SampleX(lon) < SampleMapWidth; lon += 0.5) {
    const int x = SampleX(lon);
    c->MoveTo(x, 0);
    c->LineTo(x, SampleMapHeight);
    c->TextOut(x + 3, 3, DegreeLabel(lon, "E", "W"));
  }
  // Runs downwards from 48.5 (y = 100) to 46.5 (y = 500); 46 would fall on y = 600, just outside
  // the bitmap.
  for (double lat = kSampleTopLat - 0.5; SampleY(lat) < SampleMapHeight; lat -= 0.5) {
    const int y = SampleY(lat);
    c->MoveTo(0, y);
    c->LineTo(SampleMapWidth, y);
    c->TextOut(3, y + 2, DegreeLabel(lat, "N", "S"));
  }
  c->Brush()->SetStyle(bsSolid);
}

std::string WriteSampleMap() {
  // A private folder of our own, so that no one else's file or link is written through.
  std::string dir = GetTempDir() + "mapview_demo-XXXXXX";
  // mkdtemp creates the folder and replaces the X's inside dir itself, so the file name can only
  // be built after this call. A failure gives the empty name, which callers take as "no sample".
  if (::mkdtemp(dir.data()) == nullptr) return {};
  TBitmap bmp;
  DrawSampleMap(&bmp);
  const std::string name = dir + "/sample_map.bmp";
  bmp.SaveToFile(name);
  return name;
}

std::string StartFileArgument(const std::vector<std::string>& Args) {
  // Index 0 is the program's own name, so the search starts at 1.
  for (size_t i = 1; i < Args.size(); ++i) {
    if (Args[i] == "--screenshot") {
      // Steps over the option's value, so that it is not taken for the map. With the arguments
      // --screenshot out.bmp map.xml the result is map.xml.
      ++i;
      continue;
    }
    // Empty arguments and anything beginning with a dash are passed over; the first one left wins
    // and later ones are ignored.
    if (!Args[i].empty() && Args[i][0] != '-') return Args[i];
  }
  return {};
}

// ---- placing ---------------------------------------------------------------------------------

TFrmMap::TFrmMap(TComponent* AOwner) : TForm(AOwner) {
  SetName("FrmMap");
  SetCaption("Geographical Maps");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(923);
  SetClientHeight(651);
  SetScaled(false);
  // The panel comes first because the read-outs, buttons and lists are all parented to it. It
  // takes 345 of the 923 pixels at the right, and the map fills the rest.
  Panel2 = demo::MakePanel(this, this, alRight, 0);
  Panel2->SetWidth(345);
  // The map must exist before CreateZoomControls, which reads its magnification for the first
  // label value.
  CreateMap();
  CreateReadOut();
  CreateMapButtons();
  CreateCalibControls();
  CreateZoomControls();
  CreateLandmarkControls();
  OpenDialog1 = new TOpenDialog(this);
  SaveDialog1 = new TSaveDialog(this);
  demo::FinishForm(this);
  // These two calls bring the model list and the landmark controls in line with the starting
  // state, which needs all the controls to exist.
  ShowCalibModel();
  RGLMTypeClick(RGLMType);
  // Comes last because FormCreate may load a file, and loading enables buttons and sets the model
  // list created above.
  Application().GuardHandler(this, [this] { FormCreate(this); });
}

TFrmMap::~TFrmMap() {
  // Empty when a file was named at start or the folder could not be made; then there is nothing to
  // remove.
  if (sample_file_.empty()) return;
  std::error_code ec;
  // Deletes the whole folder that holds the sample, so sample_file_ must never be set to a file
  // outside the folder WriteSampleMap made. With the error code argument a file system failure is
  // reported in ec instead of thrown out of the destructor, and it is ignored.
  std::filesystem::remove_all(std::filesystem::path(sample_file_).parent_path(), ec);
}

void TFrmMap::CreateMap() {
  GM = new TGeoMap(this);
  GM->SetName("GM");
  GM->SetParent(this);
  GM->SetAlign(alClient);
  // The starting cursor only; the first click on a tool button replaces it through
  // MapCursorFollowsTool.
  GM->SetCursor(crHandPoint);
  GM->SetAllowPan(true);
  GM->SetAntiAlias(true);
  // The starting model, mouse action and graticule display set in this method have to agree with
  // the entries preselected in CreateCalibControls, because creating the lists does not send their
  // choice to the map.
  GM->SetCalibModel(cmParabolicIp);
  GM->SetCacheMagLimit(0.666666666666667);
  GM->SetColorBackGnd(clSilver);
  GM->SetColorGraticule(clAqua);
  GM->SetColorCalibPoints(clRed);
  GM->SetColorFrame(clBlack);
  GM->SetConfinePanToMapImage(true);
  GM->SetEmptyMsg("no map loaded, please click \"Load Map\"");
  GM->SetFrameStyle(fsLowered);
  GM->SetUTMGridDist(0);
  GM->SetUTMZone(0);
  GM->SetUTMHemisphere(hemiNorth);
  GM->SetMouseAction(maPan);
  GM->SetShowGraticule(sgPointsAndLines);
  GM->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    GMMouseDown(S, B, Sh, X, Y);
  };
  GM->OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) { GMMouseMove(S, Sh, X, Y); };
  GM->OnZoomPan = [this](TObject* S) { GMZoomPan(S); };
}

TNumLab* TFrmMap::MakeNumLab(TRect R, const char* LeftText, int Precision, int LabelWidth) {
  auto* n = new TNumLab(this);
  n->SetParent(Panel2);
  n->SetBoundsRect(R);
  n->SetDisplayType(dtFixP);
  n->SetPrecision(Precision);
  n->SetLeftText(LeftText);
  n->SetLabelWidth(LabelWidth);
  // The caption gets what the number field leaves over: a label from 8 to 337 is 329 wide, so a
  // field of 170 leaves 159.
  n->SetLeftSpace(R.Right - R.Left - LabelWidth);
  n->SetFrameStyle(fsLowered);
  return n;
}

TLabel* TFrmMap::MakeLabel(const char* Caption, TRect R) {
  auto* l = new TLabel(this);
  l->SetParent(Panel2);
  l->SetBoundsRect(R);
  l->SetCaption(Caption);
  return l;
}

TSpeedButton* TFrmMap::MakeSpeedButton(const char* Caption, TRect R, int GroupIndex, TNotifyEvent OnClick) {
  auto* b = new TSpeedButton(this);
  b->SetParent(Panel2);
  b->SetBoundsRect(R);
  b->SetCaption(Caption);
  b->SetGroupIndex(GroupIndex);
  // A grouped button stays down when clicked. This lets a second click release it, so that no tool
  // is active and the mouse only pans or zooms.
  if (GroupIndex != 0) b->SetAllowAllUp(true);
  b->OnClick = std::move(OnClick);
  return b;
}

TComboBox* TFrmMap::MakeList(TRect R, std::initializer_list<const char*> Items, int ItemIndex,
                             TNotifyEvent OnChange) {
  auto* c = new TComboBox(this);
  c->SetParent(Panel2);
  c->SetBoundsRect(R);
  c->SetStyle(csDropDownList);
  for (const char* item : Items) c->Items()->Add(item);
  c->SetItemIndex(ItemIndex);
  // Assigned after the starting item is chosen, so filling the list cannot run the handler while
  // the form is still being built.
  c->OnChange = std::move(OnChange);
  return c;
}

void TFrmMap::CreateReadOut() {
  // Latitude and longitude show five decimals; the pixel coordinates below them are whole numbers.
  NLabLat = MakeNumLab(Rect(8, 8, 337, 32), "Latitude", 5, 170);
  NLabLong = MakeNumLab(Rect(8, 36, 337, 60), "Longitude", 5, 170);
  NLabX = MakeNumLab(Rect(8, 64, 168, 88), "X (Pixel)", 0, 80);
  NLabY = MakeNumLab(Rect(176, 64, 337, 88), "Y (Pixel)", 0, 80);
  // No position is known before the pointer is over a calibrated map.
  NLabLat->SetEmpty(true);
  NLabLong->SetEmpty(true);
}

void TFrmMap::CreateMapButtons() {
  // Takes a pointer to a member function and wraps it in a notify event bound to this form, so
  // each button below needs just its handler's name.
  auto button = [this](const char* Caption, TRect R, void (TFrmMap::*Handler)(TObject*)) {
    return demo::MakeButton(this, Panel2, Caption, R, [this, Handler](TObject* S) { (this->*Handler)(S); });
  };
  BButLoadMapImg = button("Load Map Image", Rect(8, 98, 168, 123), &TFrmMap::BButLoadMapImgClick);
  BButLoadMap = button("Load Map", Rect(176, 98, 255, 123), &TFrmMap::ButLoadMapClick);
  BButStoreMap = button("Store Map", Rect(259, 98, 337, 123), &TFrmMap::ButStoreMapClick);
  BButClearMap = button("Clear Map", Rect(8, 128, 168, 153), &TFrmMap::BButClearMapClick);
  BButExit = button("Exit", Rect(176, 128, 337, 153), &TFrmMap::BButExitClick);
  // Storing becomes possible once a calibration point is added or removed or the move tool is
  // pressed; clearing becomes possible once a calibrated map is loaded.
  BButStoreMap->SetEnabled(false);
  BButClearMap->SetEnabled(false);
}

void TFrmMap::CreateCalibControls() {
  MakeLabel("Mouse Action", Rect(8, 164, 168, 180));
  // The entries must stay in the order of kMouseActions, which turns the index into a mode. Index
  // 1 is maPan, the action CreateMap set.
  CBoxMouseAct = MakeList(Rect(8, 180, 168, 202),
                          {"maNone", "maPan", "maZoomWind", "maZoomDrag", "maPanHoriz", "maPanVert"}, 1,
                          [this](TObject* S) { CBoxMouseActChange(S); });
  MakeLabel("Calibration Model", Rect(176, 164, 337, 180));
  // Unlike the mouse actions, the index here is cast straight to TCalibModel, so the entries must
  // follow the order of that enumeration.
  CBoxCalibModel = MakeList(
      Rect(176, 180, 337, 202),
      {"parabol. interpolation", "biquad. polynomial", "conic conformal", "Miller cylindrical"}, 0,
      [this](TObject* S) { CBoxCalibModelChange(S); });
  RGShowGrat = demo::MakeRadioGroup(this, Panel2, " Show Graticule ", Rect(8, 210, 168, 316),
                                    {"no graticule", "points only", "lines only ", "points and lines"}, 1,
                                    [this](TObject* S) { RGShowGratClick(S); });
  // Item 3, "points and lines", matches the display mode CreateMap gave the map.
  RGShowGrat->SetItemIndex(3);
  RGShowGrat->SetEnabled(false);
  SBAddCalib = MakeSpeedButton("Add Calibration Point", Rect(176, 214, 337, 238), kCalibGroup,
                               [this](TObject* S) { SBAddCalibClick(S); });
  SBRemoveCalib = MakeSpeedButton("Remove Calib. Point", Rect(176, 240, 337, 264), kCalibGroup,
                                  [this](TObject* S) { SBRemoveCalibClick(S); });
  SBMoveCalibPoint = MakeSpeedButton("Move Calib. Point", Rect(176, 266, 337, 290), kCalibGroup,
                                     [this](TObject* S) { SBMoveCalibPointClick(S); });
  SBOops = MakeSpeedButton("Oops", Rect(176, 292, 337, 316), 0, [this](TObject* S) { SBOopsClick(S); });
  // Without a map there is nothing to calibrate. Loading an image or a calibrated map enables the
  // first three; SBOops waits until a point has been removed.
  for (TSpeedButton* b : {SBAddCalib, SBRemoveCalib, SBMoveCalibPoint, SBOops}) b->SetEnabled(false);
}

void TFrmMap::CreateZoomControls() {
  MakeLabel("Magnification", Rect(8, 326, 168, 342));
  SBZoomOut = MakeSpeedButton("-", Rect(8, 344, 34, 370), 0, [this](TObject* S) { SBZoomOutClick(S); });
  // Built by hand instead of through MakeNumLab because it has no caption: the number field takes
  // all 100 pixels, and a click on it resets the magnification.
  NLabMag = new TNumLab(this);
  NLabMag->SetParent(Panel2);
  NLabMag->SetBoundsRect(Rect(38, 344, 138, 370));
  NLabMag->SetDisplayType(dtFixP);
  NLabMag->SetPrecision(3);
  NLabMag->SetLeftSpace(0);
  NLabMag->SetLabelWidth(100);
  NLabMag->SetFrameStyle(fsRaised);
  NLabMag->SetValue(GM->Magnification());
  NLabMag->OnClick = [this](TObject* S) { NLabMagClick(S); };
  SBZoomIn = MakeSpeedButton("+", Rect(142, 344, 168, 370), 0, [this](TObject* S) { SBZoomInClick(S); });
}

void TFrmMap::CreateLandmarkControls() {
  SBAddLandmark = MakeSpeedButton("Add Landmark", Rect(176, 326, 337, 348), kCalibGroup,
                                  [this](TObject* S) { SBAddLandmarkClick(S); });
  // Pressing this tool changes just the cursor; the landmark is removed by the later click on the
  // map, in GMMouseDown.
  SBRemoveLandmark = MakeSpeedButton("Remove Landmark", Rect(176, 350, 337, 372), kCalibGroup,
                                     [this](TObject*) { MapCursorFollowsTool(); });
  // Both stay disabled until the map can give positions: GMMouseMove switches them as the pointer
  // moves.
  SBAddLandmark->SetEnabled(false);
  SBRemoveLandmark->SetEnabled(false);
  BButLoadLM = demo::MakeButton(this, Panel2, "Load Landmarks", Rect(8, 382, 168, 407),
                                [this](TObject* S) { BButLoadLMClick(S); });
  BButSaveLM = demo::MakeButton(this, Panel2, "Save Landmarks", Rect(176, 382, 337, 407),
                                [this](TObject* S) { BButSaveLMClick(S); });
  BButLoadLM->SetEnabled(false);
  BButSaveLM->SetEnabled(false);
  NLabLMSize = MakeNumLab(Rect(8, 416, 168, 436), "Landmark Size", 0, 50);
  SBarSize = demo::MakeScrollBar(this, Panel2, Rect(8, 438, 168, 455), 1, 70, 20,
                                 [this](TObject* S) { SBarSizeChange(S); });
  NLabHeadSize = MakeNumLab(Rect(8, 464, 168, 484), "Arrow Length", 0, 50);
  SBarHead = demo::MakeScrollBar(this, Panel2, Rect(8, 486, 168, 503), 0, 80, 40,
                                 [this](TObject* S) { SBarHeadChange(S); });
  NLabAngle = MakeNumLab(Rect(8, 512, 168, 532), "Angle", 0, 50);
  SBarAngle = demo::MakeScrollBar(this, Panel2, Rect(8, 534, 168, 551), 0, 360, 0,
                                  [this](TObject* S) { SBarAngleChange(S); });
  // Replaces the lowered frame MakeNumLab gives, since these three act as headings for the scroll
  // bars below them.
  for (TNumLab* n : {NLabLMSize, NLabHeadSize, NLabAngle}) n->SetFrameStyle(fsNone);
  // The handlers are run once by hand so that the labels show the bars' starting positions before
  // anyone moves them.
  SBarSizeChange(SBarSize);
  SBarHeadChange(SBarHead);
  SBarAngleChange(SBarAngle);
  // The index is cast to TLandMarkElement when a landmark is placed, and RGLMTypeClick tests items
  // 2, 4 and 5 by number, so reordering the entries means changing both places.
  RGLMType = demo::MakeRadioGroup(this, Panel2, " Landmark Type ", Rect(176, 414, 337, 548),
                                  {"Cross", "Square", "Triangle", "Circle", "Arrow From", "Arrow To"}, 1,
                                  [this](TObject* S) { RGLMTypeClick(S); });
  // Needs no handler: the box, like the two colours below, is read at the moment a landmark is
  // placed.
  CBoxTransp = demo::MakeCheckBox(this, Panel2, "Transparent Landmark", Rect(176, 556, 337, 576), false, nullptr);
  MakeLabel("Foreground Color", Rect(8, 592, 168, 608));
  MakeLabel("Background Color", Rect(176, 592, 337, 608));
  auto colSel = [this](TRect R, TColor Color) {
    auto* c = new TColSel(this);
    c->SetParent(Panel2);
    c->SetBoundsRect(R);
    c->SetSelColor(Color);
    return c;
  };
  CSelForegnd = colSel(Rect(8, 610, 168, 632), clRed);
  CSelBackGnd = colSel(Rect(176, 610, 337, 632), clWhite);
}

// ---- files -----------------------------------------------------------------------------------

void TFrmMap::FormCreate(TObject*) {
  const std::string file = StartFileArgument(Application().Arguments());
  // A named file is opened at once and no sample is written, so sample_file_ stays empty and the
  // destructor removes nothing.
  if (!file.empty()) {
    OpenFile(file);
    return;
  }
  // Without a file of the user's, the open dialog starts beside a map to try.
  sample_file_ = WriteSampleMap();
  if (!sample_file_.empty()) OpenDialog1->SetInitialDir(ExtractFilePath(sample_file_));
}

void TFrmMap::OpenFile(const std::string& FileName) {
  // Lower case makes the choice independent of spelling, so "MAP.XML" is opened as a calibrated
  // map. The extension includes its dot.
  const std::string ext = LowerCase(ExtractFileExt(FileName));
  if (ext == ".xml") LoadCalibratedMap(FileName);
  else if (ext == ".bmp" || ext == ".jpg" || ext == ".jpeg") LoadMapImage(FileName);
  else ShowMessage("\"" + FileName + "\" is neither a map image (.bmp, .jpg) nor a calibrated map (.xml)");
}

void TFrmMap::LoadMapImage(const std::string& FileName) {
  GM->SetMapImgName(FileName);
  // The map reports a failed load by having no image file name, so this is checked before any
  // calibration is dropped.
  if (GM->MapImgFile().empty()) {
    ShowMessage("cannot load the map image \"" + FileName + "\"");
    return;
  }
  // The old points are pixel positions in the previous image and mean nothing in the new one.
  GM->ClearCalibData();
  // A cleared map has no model, and no point could be added to it.
  if (GM->CalibModel() == cmUndefined) GM->SetCalibModel(cmParabolicIp);
  ShowCalibModel();
  for (TSpeedButton* b : {SBAddCalib, SBRemoveCalib, SBMoveCalibPoint}) b->SetEnabled(true);
}

void TFrmMap::LoadCalibratedMap(const std::string& FileName) {
  // On failure the method leaves before any control is enabled, so the buttons keep the state they
  // had.
  if (!GM->LoadCalDataFromXML(FileName, "")) {
    ShowMessage("could not read a calibrated map from \"" + FileName + "\"");
    return;
  }
  ShowCalibModel();
  // The element type is spelled out because the list mixes button and radio group pointers, from
  // which a common type cannot be deduced.
  for (TControl* c : std::initializer_list<TControl*>{BButClearMap, BButLoadLM, BButSaveLM, SBAddLandmark,
                                                      SBAddCalib, SBRemoveCalib, SBMoveCalibPoint, RGShowGrat})
    c->SetEnabled(true);
}

void TFrmMap::BButLoadMapImgClick(TObject*) {
  // The same open dialog serves images, calibrated maps and landmarks, so each handler sets its
  // own filter before showing it.
  OpenDialog1->SetFilter("Map Images|*.bmp;*.jpg");
  if (OpenDialog1->Execute()) LoadMapImage(OpenDialog1->FileName());
}

void TFrmMap::ButLoadMapClick(TObject*) {
  OpenDialog1->SetFilter("Calibrated Maps|*.xml");
  if (OpenDialog1->Execute()) LoadCalibratedMap(OpenDialog1->FileName());
}

void TFrmMap::ButStoreMapClick(TObject*) {
  SaveDialog1->SetFilter("Calibrated Maps|*.xml");
  if (!SaveDialog1->Execute()) return;
  // Forces the extension whatever was typed: "trip.dat" and "trip" both become "trip.xml".
  const std::string name = ChangeFileExt(SaveDialog1->FileName(), ".xml");
  // Applies just while the map still shows the temporary sample. Refusing the overwrite cancels
  // the whole store. It must run before the save, so that the calibration names the lasting copy;
  // afterwards MapImgFile differs from sample_file_ and a second store skips this step.
  if (!sample_file_.empty() && GM->MapImgFile() == sample_file_ && !KeepSampleBeside(name)) return;
  GM->SaveCalDataAsXML(name, "myDataID");
}

// The sample map's folder goes with the program, so a calibration naming it would lose its
// image: the image is stored beside the calibration, named after it.
bool TFrmMap::KeepSampleBeside(const std::string& CalibFile) {
  // "trip.xml" gives "trip.bmp" in the same folder.
  const std::string image = ChangeFileExt(CalibFile, ".bmp");
  // The question is put only when the file exists, and any answer other than Yes counts as a
  // refusal.
  if (FileExists(image) &&
      MessageDlg("\"" + image + "\" exists. Overwrite it with the map image?", mtConfirmation,
                 TMsgDlgButtons{mbYes, mbNo}) != mrYes)
    return false;
  // The file has to be written before the map is pointed at it, since SetMapImgName is what loads
  // an image.
  GM->MapBitmap()->SaveToFile(image);
  // The view is noted before the image is set again and restored afterwards, so that storing does
  // not shift what the user is looking at.
  const TPoint view = GM->TopLeft();
  GM->SetMapImgName(image);
  GM->SetTopLeft(view);
  return true;
}

void TFrmMap::BButClearMapClick(TObject*) {
  GM->Clear();
  // The tools go up with their buttons, so that no click acts on the empty map.
  for (TSpeedButton* b : {SBRemoveLandmark, SBAddLandmark, SBRemoveCalib, SBAddCalib}) {
    b->SetDown(false);
    b->SetEnabled(false);
  }
  BButStoreMap->SetEnabled(false);
  // Runs after the buttons are raised because it reads SBAddCalib's state; called earlier it would
  // keep the cross cursor.
  MapCursorFollowsTool();
  ShowCalibModel();
}

void TFrmMap::BButExitClick(TObject*) { Close(); }

void TFrmMap::BButLoadLMClick(TObject*) {
  OpenDialog1->SetFilter("Landmark Data|*.xml");
  if (!OpenDialog1->Execute()) return;
  if (!GM->LoadLandMarks(OpenDialog1->FileName(), ""))
    ShowMessage("could not read landmarks from \"" + OpenDialog1->FileName() + "\"");
}

void TFrmMap::BButSaveLMClick(TObject*) {
  SaveDialog1->SetFilter("Landmark Data|*.xml");
  // The name gets the .xml extension here too, so the file matches the filter used for loading
  // landmarks.
  if (SaveDialog1->Execute()) GM->SaveLandmarks(ChangeFileExt(SaveDialog1->FileName(), ".xml"), "");
}

// ---- calibration -----------------------------------------------------------------------------

void TFrmMap::ShowCalibModel() {
  const TCalibModel m = GM->CalibModel();
  // Works because the offered models come first in the enumeration, in list order, ending with
  // cmMillerCylindrical; a later value gives -1, which selects no entry.
  CBoxCalibModel->SetItemIndex(m <= cmMillerCylindrical ? int(m) : -1);
}

void TFrmMap::CBoxCalibModelChange(TObject*) {
  const int i = CBoxCalibModel->ItemIndex();
  // The lower bound covers the -1 of a list without a selection.
  if (i >= 0 && i <= cmMillerCylindrical) GM->SetCalibModel(TCalibModel(i));
}

void TFrmMap::CBoxMouseActChange(TObject*) {
  const int i = CBoxMouseAct->ItemIndex();
  // Goes through the table because the index is not the enumeration value; the bound follows the
  // table's size when entries are added.
  if (i >= 0 && i < int(std::size(kMouseActions))) GM->SetMouseAction(kMouseActions[i]);
}

void TFrmMap::RGShowGratClick(TObject*) {
  const int i = RGShowGrat->ItemIndex();
  if (i >= 0 && i <= sgPointsAndLines) GM->SetShowGraticule(TShowGrat(i));
}

// Called from the click handler of each of the five tools, since pressing any of them can release
// SBAddCalib through the shared group.
void TFrmMap::MapCursorFollowsTool() { GM->SetCursor(SBAddCalib->Down() ? crCross : crDefault); }

void TFrmMap::SBAddCalibClick(TObject*) {
  MapCursorFollowsTool();
  // Only pressing the tool selects "points and lines"; releasing it leaves the user's choice
  // alone.
  if (SBAddCalib->Down()) RGShowGrat->SetItemIndex(3);
}

void TFrmMap::SBRemoveCalibClick(TObject*) { MapCursorFollowsTool(); }

void TFrmMap::SBMoveCalibPointClick(TObject*) {
  MapCursorFollowsTool();
  // Releasing the tool ends here, so the mouse action stays at none until the user picks another
  // one.
  if (!SBMoveCalibPoint->Down()) return;
  CBoxMouseAct->SetItemIndex(0);
  // With panning left on, a drag would shift the map as well as the point. The list and the map
  // are set together so that they agree.
  GM->SetMouseAction(maNone);
  BButStoreMap->SetEnabled(true);
}

void TFrmMap::SBOopsClick(TObject*) {
  GM->RestoreLastDeletedCalPoint();
  // One removal can be taken back per press; the button comes alive again with the next removal.
  SBOops->SetEnabled(false);
}

void TFrmMap::AddCalibrationPoint(TPoint P) {
  // An existing dialog is reused with its last entries. A new one belongs to this form and
  // registers itself in FrmGratPoint, so the next call finds it.
  TFrmGratPoint* d = FrmGratPoint != nullptr ? FrmGratPoint : new TFrmGratPoint(this);
  // The parabolic model is calibrated with graticule lines, each point carrying one value and its
  // kind; the other models take points with both latitude and longitude. The dialog shows the
  // matching fields.
  const bool graticule = GM->CalibModel() == cmParabolicIp;
  d->RGGratType->SetVisible(graticule);
  d->LblLatit->SetVisible(!graticule);
  d->NIOLat->SetVisible(!graticule);
  // The caption is set on each opening because the reused dialog may still carry the one from the
  // other mode.
  if (graticule) d->RGGratTypeClick(d->RGGratType);
  else d->LblLongLat->SetCaption("Longitude");
  // Anything but OK leaves the map and the store button as they were.
  if (d->ShowModal() != mrOk) return;
  // NIOVal holds the latitude for a parallel and the longitude otherwise. On the sample map, a
  // click at x = 100 with "Meridian" and 14.5 ties that pixel to the meridian drawn there.
  if (graticule)
    GM->AddCalibPoint(d->RGGratType->ItemIndex() == 1 ? gtlParallel : gtlMeridian, d->NIOVal->Value(), P.X, P.Y);
  else
    GM->AddCalibPoint(d->NIOLat->Value(), d->NIOVal->Value(), P.X, P.Y);
  BButStoreMap->SetEnabled(true);
}

// The nearest point by squared pixel distance, with no limit; the first one wins a tie.
void TFrmMap::MoveNearestCalibPoint(TPoint P) {
  // Works on a local copy: point and quad below refer into d, and the map sees the change only
  // when SetCalibData hands it back.
  TCalibData d = GM->CalibData();
  // Converting to double first avoids integer overflow in the squares. With the pointer at (180,
  // 50), a point at (100, 50) scores 6400 and one at (300, 50) scores 14400, so the first is
  // moved.
  auto dist = [&](int X, int Y) { return std::pow(double(X) - P.X, 2) + std::pow(double(Y) - P.Y, 2); };
  double best = 0;
  TPoint* point = nullptr;
  TCalQuad* quad = nullptr;
  if (GM->CalibModel() == cmParabolicIp) {
    // The counts are capped at the array sizes, here and in the loops below, so that a count that
    // is too large cannot index past the end.
    for (int i = 0; i < std::min(d.NumCalLines, MaxCalLines); ++i) {
      TCalibLine& line = d.CalLines[size_t(i)];
      for (int k = 0; k < std::min(line.NumPoints, MaxCalLinePoints); ++k) {
        TPoint& p = line.CalPoints[size_t(k)];
        // The null test accepts the first candidate whatever best holds; after that only a
        // strictly smaller distance replaces it.
        if (point == nullptr || dist(p.X, p.Y) < best) {
          best = dist(p.X, p.Y);
          point = &p;
        }
      }
    }
    // With no points yet, the map is left untouched and nothing is recalculated.
    if (point == nullptr) return;
    *point = P;
  } else {
    for (int i = 0; i < std::min(d.NumCalQuads, MaxCalQuads); ++i) {
      TCalQuad& q = d.CalQuads[size_t(i)];
      if (quad == nullptr || dist(q.MapX, q.MapY) < best) {
        best = dist(q.MapX, q.MapY);
        quad = &q;
      }
    }
    if (quad == nullptr) return;
    // Only the pixel position changes; the latitude and longitude entered for the point stay.
    quad->MapX = P.X;
    quad->MapY = P.Y;
  }
  GM->SetCalibData(d);
  // Must follow SetCalibData, so that positions are worked out from the moved point.
  GM->RecalcCalibration();
}

// ---- landmarks -------------------------------------------------------------------------------

void TFrmMap::SBAddLandmarkClick(TObject*) {
  MapCursorFollowsTool();
  // The click on a map position can place a landmark straight away, so removal is offered as soon
  // as this tool is used.
  SBRemoveLandmark->SetEnabled(true);
}

void TFrmMap::RGLMTypeClick(TObject*) {
  const int i = RGLMType->ItemIndex();
  // Items 4 and 5 are the two arrows, the types for which the length bar is enabled. The triangle,
  // item 2, gets the angle bar as well; cross, square and circle get neither.
  const bool arrow = i == 4 || i == 5;
  SBarHead->SetEnabled(arrow);
  NLabHeadSize->SetEnabled(arrow);
  SBarAngle->SetEnabled(arrow || i == 2);
  NLabAngle->SetEnabled(arrow || i == 2);
}

// The three handlers just mirror the bar into its label; the bar itself is read when a landmark is
// placed.
void TFrmMap::SBarSizeChange(TObject*) { NLabLMSize->SetValue(SBarSize->Position()); }
void TFrmMap::SBarHeadChange(TObject*) { NLabHeadSize->SetValue(SBarHead->Position()); }
void TFrmMap::SBarAngleChange(TObject*) { NLabAngle->SetValue(SBarAngle->Position()); }

// ---- zoom ------------------------------------------------------------------------------------

// The map keeps the point under the control's centre where it is.
void TFrmMap::SetMapMagnification(double Value) {
  // Taken in map-image pixels before the magnification changes, because the same control position
  // stands for another pixel afterwards.
  const TPoint centre = GM->ControlToMapImage({GM->Width() / 2, GM->Height() / 2});
  // Holds back painting between the zoom and the recentring, so that the intermediate view is not
  // drawn.
  GM->SetSuppressPaint(true);
  GM->SetMagnification(Value);
  GM->BringMapPixelToCenter(centre);
  GM->SetSuppressPaint(false);
  // Shows what the map reports rather than the requested Value, so the label agrees with the map
  // even if the two differ.
  NLabMag->SetValue(GM->Magnification());
}

// Each click scales by the fourth root of two, about 1.189, so four clicks double the
// magnification: 1, 1.189, 1.414, 1.682, 2. Zooming out divides by the same factor and so undoes a
// step.
void TFrmMap::SBZoomInClick(TObject*) { SetMapMagnification(GM->Magnification() * std::pow(2.0, 0.25)); }
void TFrmMap::SBZoomOutClick(TObject*) { SetMapMagnification(GM->Magnification() / std::pow(2.0, 0.25)); }
void TFrmMap::NLabMagClick(TObject*) { SetMapMagnification(1); }
// Keeps the label current when the map itself raises OnZoomPan, without going through
// SetMapMagnification.
void TFrmMap::GMZoomPan(TObject*) { NLabMag->SetValue(GM->Magnification()); }

// ---- the mouse on the map --------------------------------------------------------------------

bool TFrmMap::PositionAt(TPoint P, double& Lat, double& Long) const {
  bool validLat = false, validLong = false;
  Lat = GM->CalcLatitude(P.X, P.Y, validLat);
  // Lat has been written by now even though the result is false, while Long has not, so callers
  // may use the two only after a true result. The finite test also rejects a NaN or infinity that
  // comes with a valid flag.
  if (!validLat || !std::isfinite(Lat)) return false;
  Long = GM->CalcLongitude(P.X, P.Y, validLong);
  return validLong && std::isfinite(Long);
}

void TFrmMap::ShowReading(TNumLab* Lab, double Value, bool Valid) {
  // An invalid reading blanks the label instead of leaving the last position standing.
  Lab->SetEmpty(!Valid);
  if (Valid) Lab->SetValue(Value);
}

void TFrmMap::GMMouseMove(TObject*, TShiftState Shift, int X, int Y) {
  // The event gives control coordinates; everything below works in map-image pixels, which do not
  // depend on zoom or pan.
  const TPoint p = GM->ControlToMapImage({X, Y});
  NLabX->SetValue(p.X);
  NLabY->SetValue(p.Y);
  // The two coordinates are judged separately, unlike in PositionAt, so one can be shown while the
  // other stays blank.
  bool validLat = false, validLong = false;
  const double lat = GM->CalcLatitude(p.X, p.Y, validLat);
  const double lon = GM->CalcLongitude(p.X, p.Y, validLong);
  validLat = validLat && std::isfinite(lat);
  validLong = validLong && std::isfinite(lon);
  ShowReading(NLabLat, lat, validLat);
  ShowReading(NLabLong, lon, validLong);
  // The landmark tools follow the longitude alone; a click still goes through PositionAt, which
  // demands both coordinates.
  SBAddLandmark->SetEnabled(validLong);
  SBRemoveLandmark->SetEnabled(validLong);
  // Runs on every move with the left button held, and the nearest point is looked up anew each
  // time. The point just moved lies where the pointer was, so it normally stays nearest and
  // follows the drag.
  if (Shift.Contains(ssLeft) && SBMoveCalibPoint->Down()) MoveNearestCalibPoint(p);
}

void TFrmMap::GMMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  // The event's own coordinates and button are ignored; the click position is taken from the map,
  // in the image pixels the calls below expect.
  const TPoint p{GM->LastClickPosX(), GM->LastClickPosY()};
  double lat = 0, lon = 0;
  // With no tool down none of the branches applies, and the click is left to the map's own mouse
  // action.
  if (SBAddCalib->Down()) {
    AddCalibrationPoint(p);
  } else if (SBRemoveCalib->Down()) {
    GM->RemoveCalibPoint(p.X, p.Y);
    BButStoreMap->SetEnabled(true);
    SBOops->SetEnabled(true);
  } else if (SBAddLandmark->Down()) {
    // A click where the calibration gives no position places nothing.
    if (!PositionAt(p, lat, lon)) return;
    // Without a selected type the index is -1, which the clamp turns into 0, the cross; the upper
    // bound keeps the cast inside the enumeration.
    const int type = std::clamp(RGLMType->ItemIndex(), 0, int(lmArrowTo));
    // The size, angle, arrow length, colours and transparency are read from the controls now, so
    // later changes there do not pass through this call again.
    GM->AddLandMark(lat, lon, 0, TLandMarkElement(type), 0, "TEST", Now(), 0, CSelForegnd->SelColor(),
                    CSelBackGnd->SelColor(), SBarSize->Position(), CBoxTransp->Checked(), SBarAngle->Position(),
                    SBarHead->Position());
    // Landmarks placed by hand can be kept, whatever map they were placed on.
    BButSaveLM->SetEnabled(true);
  } else if (SBRemoveLandmark->Down()) {
    if (!PositionAt(p, lat, lon)) return;
    GM->RemoveLandMark(lat, lon, -1);
    // Once the last landmark is gone the tool is released, as there is nothing left for it to
    // remove.
    if (GM->NumLandMarks() == 0) SBRemoveLandmark->SetDown(false);
  }
}

}  // namespace quor::mapview_demo
