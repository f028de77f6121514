// A form holding every basic widget, built the way the demo programs build theirs, driven with
// synthetic input: Tab order, clicks, a scroll bar's thumb dragged, keys on focused controls,
// and its screenshot compared with a stored reference within a tolerance.
#include <cstdlib>
#include <filesystem>

#include "platform/core/System.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

// Controls are made with the form as Owner and kept as raw pointers: nothing here deletes them,
// and they are not to be used once the form is gone. Handlers append to Events, so a test can
// check which ones ran and in what order.
class TWidgetForm : public TForm {
 public:
  explicit TWidgetForm(TComponent* Owner) : TForm(Owner) {
    SetCaption("Widgets");
    // The outer size is left at zero because the client size set next decides it. The bounds below
    // are laid out for a client area of 640 by 400: the status bar ends at 380 + 20 = 400, the
    // page control at 214 + 426 = 640.
    SetBounds(40, 40, 0, 0);
    SetClientWidth(640);
    SetClientHeight(400);
    SetColor(clBtnFace);

    TopPanel = Make<TPanel>(this, Bounds(0, 0, 640, 41), "PanelTop");
    TopPanel->SetAlign(alTop);
    Exit = Make<TButton>(TopPanel, Bounds(8, 8, 75, 25), "BButExit");
    Exit->SetCaption("Exit");
    Exit->OnClick = [this](TObject*) { Close(); };
    Recalc = Make<TBitBtn>(TopPanel, Bounds(90, 8, 110, 25), "BButExecute");
    Recalc->SetKind(bkOK);
    Recalc->SetCaption("Recalculation");
    Recalc->SetEnabled(false);
    AutoCalc = Make<TCheckBox>(TopPanel, Bounds(210, 12, 150, 17), "CBoxAutoCalc");
    AutoCalc->SetCaption("automatic recalculation");
    AutoCalc->SetChecked(true);
    // Assigned after SetChecked, so setting the initial state cannot add an entry to Events. The
    // state is logged as a number: unticking the box gives "autocalc 0".
    AutoCalc->OnClick = [this](TObject*) {
      Note("autocalc " + std::to_string(AutoCalc->Checked()));
    };
    for (int i = 0; i < 2; ++i) {
      Speed[i] = Make<TSpeedButton>(TopPanel, Bounds(370 + 26 * i, 9, 23, 22),
                                    i == 0 ? "SBRotate" : "SBZoom");
      Speed[i]->SetCaption(i == 0 ? "R" : "Z");
      // Sharing one non-zero group index makes the two buttons exclusive: pressing one releases
      // the other.
      Speed[i]->SetGroupIndex(99);
      // i is captured by value, since the loop variable is gone by the time a click runs the
      // handler.
      Speed[i]->OnClick = [this, i](TObject*) { Note("speed " + std::to_string(i)); };
    }
    Speed[0]->SetDown(true);

    Status = Make<TStatusBar>(this, Bounds(0, 380, 640, 20), "StatusBar1");
    Status->Panels()->Add()->SetWidth(120);
    Status->Panels()->Items(0)->SetText("Ready");
    Status->Panels()->Add();

    LeftPanel = Make<TPanel>(this, Bounds(0, 41, 210, 300), "PanelLeft");
    LeftPanel->SetAlign(alLeft);
    LeftPanel->SetBevelOuter(bvLowered);
    Colors = Make<TGroupBox>(LeftPanel, Bounds(6, 4, 198, 64), "GBColors");
    Colors->SetCaption("Colors");
    RbLow = Make<TRadioButton>(Colors, Bounds(10, 18, 80, 17), "RBLow");
    RbLow->SetCaption("&Low");
    RbLow->SetChecked(true);
    RbHigh = Make<TRadioButton>(Colors, Bounds(10, 38, 80, 17), "RBHigh");
    RbHigh->SetCaption("&High");
    Scale = Make<TRadioGroup>(LeftPanel, Bounds(6, 72, 198, 60), "RGColorScale");
    Scale->SetCaption("Color Coding");
    Scale->Items()->Add("Min/Max");
    Scale->Items()->Add("Interquartil Distance");
    Scale->SetItemIndex(0);
    Scale->OnClick = [this](TObject*) { Note("scale " + std::to_string(Scale->ItemIndex())); };
    ResolLabel = Make<TLabel>(LeftPanel, Bounds(8, 140, 60, 13), "LblResol");
    ResolLabel->SetCaption("&Resolution");
    Resol = Make<TEdit>(LeftPanel, Bounds(90, 136, 110, 21), "NIOResol");
    Resol->SetText("30");
    ResolLabel->SetFocusControl(Resol);
    AngleLabel = Make<TLabel>(LeftPanel, Bounds(8, 164, 100, 13), "NLabZ");
    AngleZ = Make<TScrollBar>(LeftPanel, Bounds(8, 180, 192, 17), "ScrBarAngleZ");
    AngleZ->SetParams(160, 0, 360);
    // Set after SetParams, so the starting position does not go through this handler; the label
    // gets its first text by hand below, and the two wordings must agree.
    AngleZ->OnChange = [this](TObject*) {
      AngleLabel->SetCaption("Angle Z: " + std::to_string(AngleZ->Position()));
    };
    AngleLabel->SetCaption("Angle Z: 160");
    Track = Make<TTrackBar>(LeftPanel, Bounds(8, 202, 192, 40), "TrackSize");
    Track->SetMax(20);
    Track->SetPosition(5);
    Mode = Make<TComboBox>(LeftPanel, Bounds(8, 248, 192, 21), "CBoxMouseAct");
    Mode->SetStyle(csDropDownList);
    for (const char* s : {"maNone", "maPan", "maZoomWind"}) Mode->Items()->Add(s);
    Mode->SetItemIndex(1);

    // Its left edge, 210, is the left panel's right edge, so with the same alignment it docks
    // beside that panel and resizes it when dragged.
    Split = Make<TSplitter>(this, Bounds(210, 41, 4, 300), "Splitter1");
    Split->SetAlign(alLeft);

    Pages = Make<TPageControl>(this, Bounds(214, 41, 426, 339), "PageControl1");
    Pages->SetAlign(alClient);
    // Sheets are attached through SetPageControl instead of Make and get no name. Their order here
    // is the tab index: Sheet[2] is "3D Plot".
    for (const char* name : {"Data Input", "Color Map", "3D Plot"}) {
      auto* sheet = new TTabSheet(this);
      sheet->SetPageControl(Pages);
      sheet->SetCaption(name);
      Sheet.push_back(sheet);
    }
    Pages->OnChange = [this](TObject*) { Note("page " + Pages->ActivePage()->Caption()); };
    Memo = Make<TMemo>(Sheet[0], Bounds(8, 8, 200, 90), "Memo1");
    Memo->SetColor(clInfoBk);
    Memo->Lines()->Add("This sample application shows");
    Memo->Lines()->Add("how to use the widgets.");
    Image = Make<TImage>(Sheet[0], Bounds(220, 8, 120, 90), "Image1");
    Image->Canvas()->Brush()->SetColor(clSkyBlue);
    Image->Canvas()->FillRect(Rect(0, 0, 120, 90));
    // A clear brush lets the text be drawn without a filled box behind it, so the blue stays
    // visible around the letters.
    Image->Canvas()->Brush()->SetStyle(bsClear);
    Image->Canvas()->TextOut(10, 10, "Image");
    Shape = Make<TShape>(Sheet[0], Bounds(8, 110, 80, 60), "Shape1");
    Shape->SetShape(stEllipse);
    Shape->Brush()->SetColor(clLime);
    Bevel = Make<TBevel>(Sheet[0], Bounds(100, 110, 120, 60), "Bevel1");
    Mesh = Make<TCheckBox>(Sheet[0], Bounds(230, 120, 120, 17), "CBoxMesh");
    Mesh->SetCaption("Visible Mesh");
    Mesh->SetAllowGrayed(true);
    Mesh->SetState(cbGrayed);
    EditHint = Make<TLabel>(Sheet[0], Bounds(8, 190, 300, 13), "Label5");
    // A single & would mark an accelerator key; the doubled one shows as one plain ampersand.
    EditHint->SetCaption("Double click to edit an entry && more");
    Pages->SetActivePageIndex(0);
    AfterConstruction();
  }

  // Creates a control owned by the form but shown inside Parent, which may be a panel, group box
  // or sheet. The bounds are relative to Parent and are set after it. Callers set any alignment
  // afterwards, which may then override these bounds.
  template <class T>
  T* Make(TWinControl* Parent, TRect R, const std::string& Name) {
    auto* c = new T(this);
    c->SetName(Name);
    c->SetParent(Parent);
    c->SetBoundsRect(R);
    return c;
  }
  void Note(const std::string& S) { Events.push_back(S); }

  TPanel *TopPanel, *LeftPanel;
  TButton* Exit;
  TBitBtn* Recalc;
  TCheckBox *AutoCalc, *Mesh;
  TSpeedButton* Speed[2];
  TStatusBar* Status;
  TGroupBox* Colors;
  TRadioButton *RbLow, *RbHigh;
  TRadioGroup* Scale;
  TLabel *ResolLabel, *AngleLabel, *EditHint;
  TEdit* Resol;
  TScrollBar* AngleZ;
  TTrackBar* Track;
  TComboBox* Mode;
  TSplitter* Split;
  TPageControl* Pages;
  std::vector<TTabSheet*> Sheet;
  TMemo* Memo;
  TImage* Image;
  TShape* Shape;
  TBevel* Bevel;
  std::vector<std::string> Events;
};

class WidgetForm : public ::testing::Test {
 protected:
  void SetUp() override {
    H = &UseHeadless();
    H->ClearRecords();
    // The application object is shared by the tests in this process, so a terminated state left by
    // an earlier one is cleared before messages are pumped.
    Application().ResetTerminated();
    F = std::make_unique<TWidgetForm>(nullptr);
    F->Show();
    Application().ProcessMessages();
  }
  void TearDown() override {
    F.reset();
    // Handles what is still queued after the form's destruction, so that it does not reach the
    // next test.
    Application().ProcessMessages();
  }
  // Gives "(none)" when nothing has the focus, but an empty string when the focused control has no
  // name.
  std::string Focus() {
    TWinControl* c = F->ActiveControl();
    return c ? c->Name() : "(none)";
  }
  THeadlessDriver* H = nullptr;
  std::unique_ptr<TWidgetForm> F;
};

TEST_F(WidgetForm, TabOrderVisitsTheFocusableWidgets) {
  // Disabled buttons, windowless widgets and unchecked radio buttons are no stops; the radio
  // group is reached through its chosen button.
  const std::vector<std::string> order = {
      "BButExit",  "CBoxAutoCalc", "RBLow",        "",      "NIOResol", "ScrBarAngleZ",
      "TrackSize", "CBoxMouseAct", "PageControl1", "Memo1", "CBoxMesh"};
  EXPECT_EQ(Focus(), "BButExit");
  std::vector<std::string> seen{Focus()};
  for (size_t i = 1; i < order.size(); ++i) {
    H->SimulateKey(VK_TAB);
    seen.push_back(Focus());
    // The radio group's chosen button has no name of its own.
    if (i == 3) {
      // The empty name alone would match any unnamed control, so the button is compared by
      // pointer.
      EXPECT_EQ(F->ActiveControl(), F->Scale->Buttons(0));
    }
  }
  EXPECT_EQ(seen, order);
  H->SimulateKey(VK_TAB);
  EXPECT_EQ(Focus(), "BButExit");  // round again
  H->SimulateKey(VK_TAB, {ssShift});
  EXPECT_EQ(Focus(), "CBoxMesh");
  H->SimulateKey(VK_TAB, {ssShift});
  EXPECT_EQ(Focus(), "Memo1");  // the memo keeps Enter but not Tab
}

// The steps build on each other: each starts from the focus, page and positions the previous ones
// left.
TEST_F(WidgetForm, ClicksAndKeysReachTheirHandlers) {
  H->SimulateClick(F->AutoCalc, 5, 8);
  EXPECT_FALSE(F->AutoCalc->Checked());
  H->SimulateClick(F->Speed[1], 5, 5);
  EXPECT_TRUE(F->Speed[1]->Down());
  EXPECT_FALSE(F->Speed[0]->Down());
  TRadioButton* iqr = F->Scale->Buttons(1);
  H->SimulateClick(iqr, 5, iqr->Height() / 2);
  EXPECT_EQ(F->Scale->ItemIndex(), 1);
  // The tab's place is asked for, as it depends on the captions of the tabs.
  const TRect tab = F->Pages->TabRect(2);
  H->SimulateClick(F->Pages, tab.Left + 5, tab.Top + 5);
  // Compares the whole log, which also proves that building and showing the form logged nothing.
  EXPECT_EQ(F->Events,
            (std::vector<std::string>{"autocalc 0", "speed 1", "scale 1", "page 3D Plot"}));
  EXPECT_FALSE(F->Memo->Showing());

  // The label's accelerator reaches the edit; typing replaces the selected text.
  F->Perform(CM_DIALOGCHAR, 'r');
  // The label has a capital R and the character sent is a small one: the accelerator ignores case.
  EXPECT_EQ(Focus(), "NIOResol");
  H->SimulateText("45");
  EXPECT_EQ(F->Resol->Text(), "45");

  // Dragging the scroll bar's thumb runs the handler that writes the label.
  TScrollBar* bar = F->AngleZ;
  const TRect thumb = bar->ThumbRect();
  // The distance the thumb can travel. From 160 of 360 it is less than half way along, so moving
  // left by the full distance overshoots the start and must stop at 0.
  const int room = bar->TrackRect().Width() - thumb.Width();
  H->SimulateMouseDown(bar, mbLeft, thumb.Left + 3, 8);
  H->SimulateMouseMove(bar, thumb.Left + 3 - room, 8);
  H->SimulateMouseUp(bar, mbLeft, thumb.Left + 3 - room, 8);
  EXPECT_EQ(bar->Position(), 0);
  EXPECT_EQ(F->AngleLabel->Caption(), "Angle Z: 0");
  EXPECT_EQ(Focus(), "ScrBarAngleZ");
  H->SimulateKey(VK_RIGHT);
  H->SimulateKey(VK_RIGHT);
  EXPECT_EQ(F->AngleLabel->Caption(), "Angle Z: 2");
  // In code: clamped, and OnChange only on a change.
  bar->SetPosition(1000);
  EXPECT_EQ(F->AngleLabel->Caption(), "Angle Z: 360");

  // The splitter widens the left panel; the page control takes what is left.
  const int pages_width = F->Pages->Width();
  H->SimulateMouseDown(F->Split, mbLeft, 1, 100);
  H->SimulateMouseMove(F->Split, 31, 100);
  // Coordinates are relative to the splitter. Once it has followed the pointer by 30, x = 1 in it
  // is the same screen point that was x = 31 before. The panel goes from 210 to 240.
  H->SimulateMouseUp(F->Split, mbLeft, 1, 100);
  EXPECT_EQ(F->LeftPanel->Width(), 240);
  EXPECT_EQ(F->Pages->Width(), pages_width - 30);

  // Comes last because it closes the form. The object itself lives on until TearDown, so Visible
  // can still be asked.
  H->SimulateClick(F->Exit, 5, 5);
  EXPECT_FALSE(F->Visible());
}

// Pixels within this distance per channel count as equal (anti-aliased text may differ by a
// few levels between font library versions); this share of pixels may differ beyond it.
constexpr int kChannelTolerance = 40;
// For a picture of 640 by 400, or 256000 pixels, this allows 1280 to differ.
constexpr double kPixelShare = 0.005;

TEST_F(WidgetForm, ScreenshotMatchesTheReference) {
  const std::string reference =
      std::string(QUOR_SOURCE_DIR) + "/tests/platform/ui/data/widget_form.png";
  const std::string shot = GetTempDir() + "/quor_widget_form.png";
  H->SaveScreenshot(F.get(), shot);
  // Only the variable's presence counts, not its value. The new picture then replaces the
  // reference in the source tree, and the test is skipped, since comparing a picture with its own
  // copy would prove nothing.
  if (std::getenv("QUOR_UPDATE_REFERENCES") != nullptr) {
    std::filesystem::copy_file(shot, reference, std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "reference written to " << reference;
  }
  ASSERT_TRUE(std::filesystem::exists(reference)) << reference;
  TBitmap want, got;
  want.LoadFromFile(reference);
  got.LoadFromFile(shot);
  // Sizes must match before the loop, which uses the new picture's width and height to index the
  // rows of both.
  ASSERT_EQ(got.Width(), want.Width());
  ASSERT_EQ(got.Height(), want.Height());
  int differing = 0;
  for (int y = 0; y < got.Height(); ++y) {
    const uint32_t* a = got.ScanLine(y);
    const uint32_t* b = want.ScanLine(y);
    for (int x = 0; x < got.Width(); ++x) {
      int d = 0;
      // Takes the largest difference over the three low bytes; the top byte is ignored. Channels
      // of 48 and 90 differ by 42, so that pixel counts, while a difference of exactly 40 does
      // not. The casts to int keep the subtraction from wrapping around.
      for (int shift : {0, 8, 16})
        d = std::max(d, std::abs(int((a[x] >> shift) & 0xFF) - int((b[x] >> shift) & 0xFF)));
      differing += d > kChannelTolerance;
    }
  }
  EXPECT_LE(differing, int(kPixelShare * got.Width() * got.Height()))
      << "see " << shot << " against " << reference;
  std::filesystem::remove(shot);
}

}  // namespace
}  // namespace quor::test
