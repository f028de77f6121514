// The dot-matrix demo's two forms: the display refreshed by its timer, the control panel's
// handlers acting on it, and the place-holder expansion.
#include "mainfrm.h"

#include <cmath>

#include "../common/DemoControls.h"
#include "base/Quor_stringl.h"
#include "platform/core/SysUtils.h"

namespace quor::dotmatrix_demo {

// ---- the display

TFrmMain::TFrmMain(TComponent* AOwner) : TForm(AOwner) {
  // The control panel reaches the display through this global. The program creates this form
  // first, so the pointer is set before the panel's handlers can run; in the other direction
  // FrmControl is still null for a while, which the handlers here test for.
  FrmMain = this;
  SetCaption("Right-click into panel to set up parameters");
  SetBorderStyle(bsDialog);
  SetFormStyle(fsStayOnTop);
  SetClientWidth(731);
  SetClientHeight(44);
  RLab1 = new TRasterLab(this);
  RLab1->SetParent(this);
  RLab1->SetAlign(alClient);
  RLab1->SetColorLabBakG(clBlack);
  RLab1->SetColorDotOn(clLime);
  RLab1->SetColorDotOff(TColor(4210752));
  RLab1->SetColorScheme(csBWG);
  // These starting settings are repeated as the starting selections in TFrmControl. No handler
  // runs while the panel is built, so nothing brings the two into line if only one side is
  // changed.
  RLab1->SetDotSpacing(1);
  RLab1->SetDotSize(2);
  RLab1->Font()->SetName("Default");
  RLab1->SetFrameStyle(fsLowered);
  RLab1->SetPosX(2);
  RLab1->SetPosY(1);
  RLab1->SetProportional(false);
  RLab1->SetScrollInterval(100);
  RLab1->SetScrollIncrement(1);
  RLab1->SetScrollLoop(true);
  RLab1->SetCharBlockMode(rdbmOn);
  RLab1->SetText("<pctday>% of the day is gone");
  RLab1->SetAutoCenter(false);
  RLab1->SetAutoHeight(true);
  RLab1->SetScrollMode(rdsmRight);
  RLab1->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    RLab1MouseDown(S, B, Sh, X, Y);
  };
  RLab1->OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) { RLab1MouseMove(S, Sh, X, Y); };
  Timer1 = new TTimer(this);
  // Half a second between refreshes keeps the seconds of the time place holders from lagging by
  // more than about that much.
  Timer1->SetInterval(500);
  Timer1->OnTimer = [this](TObject* S) { Timer1Timer(S); };
  OnShow = [this](TObject* S) { FormShow(S); };
  demo::FinishForm(this);
}

TFrmMain::~TFrmMain() {
  // The test keeps a form that is going away from clearing the pointer of another instance that
  // has registered since.
  if (FrmMain == this) FrmMain = nullptr;
}

// The display shows the expanded text from the start, not the raw place holder.
void TFrmMain::FormShow(TObject*) {
  if (FrmControl != nullptr) RLab1->SetText(FrmControl->ExpandedText());
}

void TFrmMain::Timer1Timer(TObject*) {
  // The text is expanded again at each tick, which is what moves the clock or the percentage on.
  // Without a control panel the last text stays.
  if (FrmControl != nullptr) RLab1->SetText(FrmControl->ExpandedText());
}

void TFrmMain::RLab1MouseDown(TObject*, TMouseButton Button, TShiftState, int, int) {
  if (Button != mbRight || FrmControl == nullptr) return;
  FrmControl->Show();
  // From the first right click on the window can be resized; nothing here sets the dialog border
  // back when the panel is closed.
  SetBorderStyle(bsSizeable);
}

void TFrmMain::RLab1MouseMove(TObject*, TShiftState Shift, int X, int Y) {
  // Dragging works with the left button held, in whatever scroll mode is set. The pointer position
  // becomes the text position directly, so the text jumps to the pointer and does not keep the
  // offset at which it was grabbed.
  if (!Shift.Contains(ssLeft)) return;
  RLab1->SetPosX(X);
  RLab1->SetPosY(Y);
}

// ---- the control panel

TRadioGroup* TFrmControl::MakeGroup(TRect R, const char* Caption,
                                    std::initializer_list<const char*> Items, int Columns,
                                    int Selected, TNotifyEvent OnClick) {
  TRadioGroup* g = demo::MakeRadioGroup(this, this, Caption, R, Items, Columns, nullptr);
  // The group is made without a handler and gets it only after the selection, so setting up the
  // panel does not act on the display.
  g->SetItemIndex(Selected);
  g->OnClick = std::move(OnClick);
  return g;
}

TColSel* TFrmControl::MakeColSel(TRect R, const char* Caption, TColor Colour, TNotifyEvent OnChange) {
  auto* l = new TLabel(this);
  l->SetParent(this);
  // The caption goes into the 16 pixels above R, which the caller has to leave free: a selector at
  // top 212 has its label from 196 to 212.
  l->SetBounds(R.Left, R.Top - 16, R.Right - R.Left, 16);
  l->SetCaption(Caption);
  auto* c = new TColSel(this);
  c->SetParent(this);
  c->SetBoundsRect(R);
  c->SetSelColor(Colour);
  c->OnChange = std::move(OnChange);
  return c;
}

TButton* TFrmControl::MakeButton(TRect R, const char* Caption, TNotifyEvent OnClick) {
  auto* b = new TButton(this);
  b->SetParent(this);
  b->SetBoundsRect(R);
  b->SetCaption(Caption);
  b->OnClick = std::move(OnClick);
  return b;
}

// The panel starts at the display's settings: Lowered frame, 100 ms a step, blocks.
TFrmControl::TFrmControl(TComponent* AOwner) : TForm(AOwner) {
  // From here on the display's timer sees a panel, and ExpandedText reads EdText and
  // RGPlaceHolder, so both must be built by the end of this constructor.
  FrmControl = this;
  SetCaption("Control Panel for Dot Matrix Display");
  SetClientWidth(692);
  SetClientHeight(367);
  auto* l = new TLabel(this);
  l->SetParent(this);
  l->SetBounds(12, 8, 200, 16);
  l->SetCaption("Text to be Displayed");
  EdText = new TEdit(this);
  EdText->SetParent(this);
  EdText->SetBounds(12, 26, 668, 22);
  // Set before OnChange is connected, so the display is not written to from here; it gets this
  // text through its own FormShow or timer.
  EdText->SetText("<dat>% of the day is gone");
  EdText->OnChange = [this](TObject* S) { EdTextChange(S); };
  RGDotSize = MakeGroup(Rect(12, 60, 120, 180), " Dot Size ", {"1", "2", "3", "4", "5", "6", "7", "8"},
                        2, 1, [this](TObject* S) { RGDotSizeClick(S); });
  RGDotSpacing = MakeGroup(Rect(126, 60, 222, 180), " Dot Spacing ", {"0", "1", "2", "3"}, 1, 1,
                           [this](TObject* S) { RGDotSpacingClick(S); });
  RGScroll = MakeGroup(Rect(228, 60, 340, 180), " Scroll Mode ",
                       {"Off", "Left", "Right", "Down", "Up", "By Mouse"}, 1, 2,
                       [this](TObject* S) { RGScrollClick(S); });
  // The captions are steps per second, not milliseconds: item 3, "10", is the display's starting
  // interval of 100 ms, as 1000 / 10 = 100.
  RGScrollSpeed = MakeGroup(Rect(348, 60, 452, 180), " Scroll Speed ",
                            {"100", "50", "20", "10", "5", "2"}, 1, 3,
                            [this](TObject* S) { RGScrollSpeedClick(S); });
  RGScrollStep = MakeGroup(Rect(460, 60, 564, 180), " Scroll Step ", {"1", "2", "3", "5", "7", "24"},
                           1, 0, [this](TObject* S) { RGScrollStepClick(S); });
  RGFrameStyle = MakeGroup(Rect(572, 60, 680, 180), " FrameStyle ",
                           {"None", "Simple", "Lowered", "Raised", "Embossed", "Engraved"}, 1, 2,
                           [this](TObject* S) { RGFrameStyleClick(S); });
  CSelDotFg = MakeColSel(Rect(12, 212, 172, 234), "Light Dot Color", clLime,
                         [this](TObject* S) { CSelDotFgChange(S); });
  CSelDotBg = MakeColSel(Rect(184, 212, 344, 234), "Dark Dot Color", TColor(4210752),
                         [this](TObject* S) { CSelDotBgChange(S); });
  CSelBg = MakeColSel(Rect(356, 212, 516, 234), "Background Color", clBlack,
                      [this](TObject* S) { CSelBgChange(S); });
  CBoxProportional = new TCheckBox(this);
  CBoxProportional->SetParent(this);
  CBoxProportional->SetBounds(528, 214, 150, 20);
  CBoxProportional->SetCaption("Proportional Font");
  CBoxProportional->OnClick = [this](TObject* S) { CBoxProportionalClick(S); };
  ComboBlockMode = new TComboBox(this);
  ComboBlockMode->SetParent(this);
  ComboBlockMode->SetBounds(12, 252, 160, 22);
  ComboBlockMode->SetStyle(csDropDownList);
  // The order must follow TRDBlockMode, to which ComboBlockModeChange casts the item number.
  for (const char* item : {"No Blocks", "Blocks", "Raster"}) ComboBlockMode->Items()->Add(item);
  ComboBlockMode->SetItemIndex(1);
  ComboBlockMode->OnChange = [this](TObject* S) { ComboBlockModeChange(S); };
  // No handler is needed: ExpandedText reads the selection whenever it runs, so a new choice
  // appears at the next timer tick or text edit.
  RGPlaceHolder = MakeGroup(Rect(184, 246, 516, 310), " Place Holder ",
                            {"Literal", "Percent of Day", "Time", "Date/Time"}, 2, 1, nullptr);
  BButFont = MakeButton(Rect(528, 246, 680, 272), "Change Font", [this](TObject* S) { BButFontClick(S); });
  BButDefaultFont = MakeButton(Rect(528, 280, 680, 306), "Load Default Font",
                               [this](TObject* S) { BButDefaultFontClick(S); });
  BButCloseUI = MakeButton(Rect(528, 330, 680, 356), "Close Control Panel",
                           [this](TObject* S) { BButCloseUIClick(S); });
  FontDialog1 = new TFontDialog(this);
  OnShow = [this](TObject* S) { FormShow(S); };
  demo::FinishForm(this);
}

TFrmControl::~TFrmControl() {
  if (FrmControl == this) FrmControl = nullptr;
}

std::string TFrmControl::ExpandedText() const {
  // The clock is read once per call, so the date and time in one text belong to the same moment.
  const TDateTime now = Clock();
  std::string with;
  switch (RGPlaceHolder->ItemIndex()) {
    // A TDateTime counts days, and its fraction is the time of day: at 18:00 the fraction is 0.75,
    // which gives 75 percent.
    case 1: with = strff((now - std::floor(now)) * 100, 1, 4); break;
    // In this format nn stands for the minutes; mmm below is the short month name.
    case 2: with = FormatDateTime("hh:nn:ss", now); break;
    case 3: with = FormatDateTime("yyyy-mmm-dd  hh:nn:ss", now); break;
    default: break;
  }
  std::string text = EdText->Text();
  // The search runs on a lower-case copy, so "<DAT>" is found too, while the replacement is made
  // in the original and keeps the user's capitals. This relies on LowerCase leaving the length
  // unchanged. The 5 is the length of "<dat>".
  const size_t at = LowerCase(text).find("<dat>");
  // With "Literal" selected nothing was put into the replacement, so the place holder stays in the
  // text as typed.
  if (at != std::string::npos && !with.empty()) text.replace(at, 5, with);
  return text;
}

void TFrmControl::FormShow(TObject*) {
  for (TColSel* c : {CSelDotFg, CSelDotBg, CSelBg}) c->AllowUserColors();
}

// Typing shows at once instead of at the next tick. This handler and those below that change the
// display use FrmMain without a test and so depend on the main form being alive.
void TFrmControl::EdTextChange(TObject*) { FrmMain->RLab1->SetText(ExpandedText()); }

// The captions start at 1 and the items at 0, hence the + 1; the spacing captions start at 0 and
// need no shift.
void TFrmControl::RGDotSizeClick(TObject*) { FrmMain->RLab1->SetDotSize(RGDotSize->ItemIndex() + 1); }

void TFrmControl::RGDotSpacingClick(TObject*) { FrmMain->RLab1->SetDotSpacing(RGDotSpacing->ItemIndex()); }

void TFrmControl::RGScrollClick(TObject*) {
  TRasterLab* r = FrmMain->RLab1;
  const int item = RGScroll->ItemIndex();
  if (item == 0) {
    r->SetScrollMode(rdsmOff);
    // Switching scrolling off also brings the text back to the corner, since it may have stopped
    // partly or wholly out of view.
    r->SetPosX(0);
    r->SetPosY(0);
  } else if (item <= 4) {
    // Items 1 to 4 are cast directly, so Left, Right, Down and Up must keep the order of
    // TRDScrollMode.
    r->SetScrollMode(TRDScrollMode(item));
  } else {
    // By mouse: the text stands still and the display grows to 100 pixels for dragging it.
    r->SetScrollMode(rdsmOff);
    // The moving itself is done by RLab1MouseMove; this only makes room for it.
    FrmMain->SetClientHeight(100);
  }
}

void TFrmControl::RGScrollSpeedClick(TObject*) {
  // Milliseconds per step, each being 1000 divided by the caption at the same position: "50" gives
  // 20 and "2" gives 500. Captions and table must change together.
  static constexpr int kIntervals[] = {10, 20, 50, 100, 200, 500};
  const int item = RGScrollSpeed->ItemIndex();
  if (item >= 0 && item < 6) FrmMain->RLab1->SetScrollInterval(kIntervals[item]);
}

void TFrmControl::RGScrollStepClick(TObject*) {
  static constexpr int kSteps[] = {1, 2, 3, 5, 7, 24};
  const int item = RGScrollStep->ItemIndex();
  // The step is looked up, as the captions are not evenly spaced: item 5 is 24. The range test
  // skips the -1 of an empty selection.
  if (item >= 0 && item < 6) FrmMain->RLab1->SetScrollIncrement(kSteps[item]);
}

void TFrmControl::CSelDotFgChange(TObject*) { FrmMain->RLab1->SetColorDotOn(CSelDotFg->SelColor()); }
void TFrmControl::CSelDotBgChange(TObject*) { FrmMain->RLab1->SetColorDotOff(CSelDotBg->SelColor()); }
void TFrmControl::CSelBgChange(TObject*) { FrmMain->RLab1->SetColorLabBakG(CSelBg->SelColor()); }

void TFrmControl::CBoxProportionalClick(TObject*) {
  FrmMain->RLab1->SetProportional(CBoxProportional->Checked());
}

void TFrmControl::RGFrameStyleClick(TObject*) {
  // The cast needs the captions in the order of TFrameStyle.
  FrmMain->RLab1->SetFrameStyle(TFrameStyle(RGFrameStyle->ItemIndex()));
}

void TFrmControl::ComboBlockModeChange(TObject*) {
  const int item = ComboBlockMode->ItemIndex();
  if (item >= 0 && item <= 2) FrmMain->RLab1->SetCharBlockMode(TRDBlockMode(item));
}

void TFrmControl::BButFontClick(TObject*) {
  // The dialog opens with the display's present font; the display's font is changed only if the
  // dialog is confirmed, so cancelling leaves it alone.
  FontDialog1->SetFont(FrmMain->RLab1->Font());
  if (FontDialog1->Execute()) FrmMain->RLab1->Font()->Assign(FontDialog1->Font());
}

// Only the name is replaced; other font attributes chosen in the dialog are not reset here.
void TFrmControl::BButDefaultFontClick(TObject*) { FrmMain->RLab1->Font()->SetName("default"); }

void TFrmControl::BButCloseUIClick(TObject*) { Close(); }

}  // namespace quor::dotmatrix_demo
