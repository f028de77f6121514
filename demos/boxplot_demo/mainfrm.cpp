// The box plot demo's main form: the plot follows the table editor's data table, and every
// control sets one of the plot's properties.
#include "mainfrm.h"

#include <algorithm>

#include "../common/DemoControls.h"
#include "base/Quor_quorbase_draw.h"
#include "math/Quor_math1.h"
#include "platform/core/Random.h"
#include "platform/ui/Application.h"
#include "symfrm.h"

namespace quor::boxplot_demo {

// Builds the form in code and lets each handler pass one control's state on to BoxPlot1, which
// holds the drawing settings. The build order matters: Panel2 has to exist before the plot and its
// controls are put on it, and the pop-up menu before CreatePlot hands it to the plot. FormShow
// then fills the editor's table with random columns, assigns it to the plot and draws the button
// pictures. The symbol buttons work in both directions: SymbolOf reads the current mark back from
// the plot, and BButSymbClick writes the mark chosen in the shared dialog FrmSySelect.
TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Box and Whisker Plot");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(881);
  SetClientHeight(666);
  SetScaled(false);
  SetColor(clBtnFace);
  CreateTopPanel();
  CreateEditor();
  // Takes the space that the top panel and the right-aligned editor leave. The size 0 has no
  // effect here, as MakePanel uses it only for top and bottom panels.
  Panel2 = demo::MakePanel(this, this, alClient, 0);
  CreatePopupMenu();
  CreatePlot();
  CreateSettings();
  CreateColours();
  OnShow = [this](TObject* S) { FormShow(S); };
  // Has to stay last: it calls Loaded on the components the form owns at that moment, so a control
  // made later would miss it.
  demo::FinishForm(this);
}

void TForm1::CreateTopPanel() {
  Panel1 = demo::MakePanel(this, this, alTop, 41);
  BButExit = demo::MakeButton(this, Panel1, "Exit", Bounds(8, 8, 75, 25),
                              [this](TObject* S) { BButExitClick(S); });
  // Shows the data value under the mouse; BoxPlot1MouseMoveInChart writes it.
  NLabCursor = new TNumLab(this);
  NLabCursor->SetParent(Panel1);
  NLabCursor->SetBounds(100, 8, 200, 25);
  NLabCursor->SetDisplayType(dtFixP);
  NLabCursor->SetPrecision(3);
  UrlLab1 = new TUrlLab(this);
  UrlLab1->SetParent(Panel1);
  UrlLab1->SetBounds(320, 12, 260, 17);
  UrlLab1->SetCaption("background information on box plots");
  UrlLab1->SetURL("https://en.wikipedia.org/wiki/Box_plot");
}

void TForm1::CreateEditor() {
  NTabEd1 = new TNTabEd(this);
  NTabEd1->SetParent(this);
  NTabEd1->SetAlign(alRight);
  NTabEd1->SetWidth(440);
  NTabEd1->SetAutoAdvance(true);
  NTabEd1->SetAttribRowVisible(false);
  NTabEd1->SetAttribColVisible(false);
  NTabEd1->SetColorNormal(0x002000);
  NTabEd1->SetColorSelected(clRed);
  NTabEd1->SetColorMarkedBoth(0xCC00BB);
  NTabEd1->SetDefaultColWidth(64);
  // FormShow reads both counts back from the editor, so changing them here also changes how much
  // data is generated. Five columns match the five entries of kBodyPalette; further columns would
  // repeat its last colour.
  NTabEd1->SetNrOfColumns(5);
  NTabEd1->SetNrOfRows(20);
  NTabEd1->SetNumWidth(1);
  NTabEd1->SetClipboardUseFullPrec(true);
  NTabEd1->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                                   goRangeSelect, goEditing});
  NTabEd1->SetDefaultRowHeight(24);
}

// The start values set here are repeated by the controls in CreateSettings and CreateColours,
// which do not push their own state to the plot while being built. Change a value in both places,
// or the control will show something the plot does not do until it is first used.
void TForm1::CreatePlot() {
  BoxPlot1 = new TBoxPlot(this);
  BoxPlot1->SetParent(Panel2);
  BoxPlot1->SetMarginLeft(35);
  BoxPlot1->SetMarginRight(20);
  BoxPlot1->SetMarginTop(20);
  BoxPlot1->SetMarginBottom(24);
  BoxPlot1->SetBounds(4, 4, 433, 372);
  BoxPlot1->SetCaption("Box Plots of Data Matrix Columns");
  BoxPlot1->SetCaptionAlignment(taRightJustify);
  BoxPlot1->SetCaptionAnchorHoriz(cahChartRight);
  BoxPlot1->SetCaptionAnchorVert(cavChartTop);
  BoxPlot1->SetColorBody(0xE9E9E9);
  BoxPlot1->SetColorMean(clBlue);
  BoxPlot1->SetColor90Perc(clBlue);
  // Equals the scroll bar's start position of 40, which SBarBoxWidChange divides by 100.
  BoxPlot1->SetBoxWidth(0.4);
  BoxPlot1->SetGridStyle(bpgsDotLines);
  BoxPlot1->SetGridColor(0xE3E3E3);
  BoxPlot1->SetOrientation(bpltVertical);
  BoxPlot1->SetMouseAction(maDragLabel);
  BoxPlot1->SetPopupMenu(PopupMenu1);
  // The six colours come in by reference, so what the handler assigns to them goes back to the
  // plot for the box about to be drawn.
  BoxPlot1->OnBeforeBoxDraw = [this](TObject* S, int C, TColor& L, TColor& B, TColor& M,
                                     TColor& P, TColor& Me, TColor& Md) {
    BoxPlot1BeforeBoxDraw(S, C, L, B, M, P, Me, Md);
  };
  BoxPlot1->OnMouseMoveInChart = [this](TObject* S, bool In, TShiftState Sh, double X, double Y) {
    BoxPlot1MouseMoveInChart(S, In, Sh, X, Y);
  };
}

void TForm1::CreateSettings() {
  auto* l = new TLabel(this);
  l->SetParent(Panel2);
  l->SetBounds(8, 384, 70, 17);
  l->SetCaption("Box Width");
  SBarBoxWid = demo::MakeScrollBar(this, Panel2, Bounds(84, 383, 160, 17), 0, 100, 40,
                                   [this](TObject* S) { SBarBoxWidChange(S); });
  // MakeRadioGroup selects item 0, but the plot starts vertical, which is item 1. The handler is
  // therefore left out here and attached only after the index is corrected, so that building the
  // group cannot call RGOrientClick. The captions must stay in the order of the
  // TBoxPlotOrientation values, because the index is cast to that type.
  RGOrient = demo::MakeRadioGroup(this, Panel2, " Orientation ", Bounds(8, 406, 130, 64),
                                  {"horizontal", "vertical"}, 1, nullptr);
  RGOrient->SetItemIndex(1);
  RGOrient->OnClick = [this](TObject* S) { RGOrientClick(S); };
  // Built in the same three steps as the orientation group: item 2 goes with the bpgsDotLines set
  // in CreatePlot, and the handler follows the selection. RGGridClick casts the index, so the item
  // order is tied to TBoxPlotGridStyle.
  RGGrid = demo::MakeRadioGroup(this, Panel2, " Grid Type ", Bounds(146, 406, 130, 64),
                                {"None", "Lines", "Dotted Lines"}, 1, nullptr);
  RGGrid->SetItemIndex(2);
  RGGrid->OnClick = [this](TObject* S) { RGGridClick(S); };
  CBoxShortTicks = demo::MakeCheckBox(this, Panel2, "Show Short Tickmarks", Bounds(286, 414, 150, 20),
                                      false, [this](TObject* S) { CBoxShortTicksClick(S); });
  CBoxLabels = demo::MakeCheckBox(this, Panel2, "Show Labels", Bounds(286, 440, 150, 20), true,
                                  [this](TObject* S) { CBoxLabelsClick(S); });
}

// Makes a colour field and, if Caption is not null, a label that starts 72 pixels to its left; a
// field at x = 80 gets its label at x = 8. Label receives that label only when there is a caption,
// otherwise the caller's pointer is left unwritten.
TColSel* TForm1::MakeColSel(TWinControl* Parent, TRect R, const char* Caption, TColor Colour,
                            TNotifyEvent OnChange, TLabel** Label) {
  if (Caption != nullptr) {
    auto* l = new TLabel(this);
    l->SetParent(Parent);
    l->SetBounds(R.Left - 72, R.Top + 3, 70, 17);
    l->SetCaption(Caption);
    if (Label != nullptr) *Label = l;
  }
  auto* c = new TColSel(this);
  c->SetParent(Parent);
  c->SetBoundsRect(R);
  // A field 80 wide gets a bar of 54, one 64 wide a bar of 38.
  c->SetColorBarWidth(R.Right - R.Left - 26);  // the bar fills the field: no room for names
  // The colour is set before OnChange is attached, so the start colour does not reach the plot
  // from here.
  c->SetSelColor(Colour);
  c->OnChange = std::move(OnChange);
  return c;
}

// The lambda captures the new button itself, so one handler can serve all four and tell them apart
// by pointer. The button has no picture until FormShow calls ShowSymbol, because the mark comes
// from the plot.
TBitBtn* TForm1::MakeSymbolButton(TRect R) {
  auto* b = new TBitBtn(this);
  b->SetParent(GroupBox1);
  b->SetBoundsRect(R);
  b->OnClick = [this, b](TObject*) { BButSymbClick(b); };
  return b;
}

void TForm1::CreateColours() {
  GroupBox1 = new TGroupBox(this);
  GroupBox1->SetParent(Panel2);
  GroupBox1->SetBounds(8, 476, 425, 144);
  GroupBox1->SetCaption(" Box Plot Colors && Symbols ");
  const int lx = 80, rx = 300, w = 80, h = 22;
  // Rows are 25 pixels apart: row 0 starts at 18 and row 4 at 118. A further row would start at
  // 143, and the group box is only 144 high.
  auto row = [](int i) { return 18 + 25 * i; };
  // The handler reads CSelFrame through the form when it runs, not when it is made, so it does not
  // matter that the member is assigned only after MakeColSel returns. The other selectors and
  // check boxes here rely on the same.
  CSelFrame = MakeColSel(GroupBox1, Bounds(lx, row(0), w, h), "Box Frame", clBlack,
                         [this](TObject*) { BoxPlot1->SetColorLines(CSelFrame->SelColor()); });
  // The label is kept in LblBody so that CBoxIndivColorsClick can disable it together with the
  // selector.
  CSelBody = MakeColSel(GroupBox1, Bounds(lx, row(1), w, h), "Box Body", 0xE9E9E9,
                        [this](TObject*) { BoxPlot1->SetColorBody(CSelBody->SelColor()); }, &LblBody);
  CSelBkg = MakeColSel(GroupBox1, Bounds(lx, row(2), w, h), "Backgnd", clWhite,
                       [this](TObject*) { BoxPlot1->SetChartColor(CSelBkg->SelColor()); });
  CSelGrid = MakeColSel(GroupBox1, Bounds(lx, row(3), w, h), "Grid", 0xE3E3E3,
                        [this](TObject*) { BoxPlot1->SetGridColor(CSelGrid->SelColor()); });
  auto check = [this, row](const char* Caption, int i, bool On, TNotifyEvent OnClick) {
    return demo::MakeCheckBox(this, GroupBox1, Caption, Bounds(170, row(i) + 2, 128, 20), On,
                              std::move(OnClick));
  };
  // These four start states are not sent to the plot, and CreatePlot does not set them either, so
  // they have to agree with what a new TBoxPlot shows.
  CBoxPerc90 = check("show 90-percentiles", 0, false,
                     [this](TObject*) { BoxPlot1->SetShow90Perc(CBoxPerc90->Checked()); });
  CBoxMean = check("show mean", 1, true, [this](TObject*) { BoxPlot1->SetShowMean(CBoxMean->Checked()); });
  CBoxMedian = check("show median", 2, true,
                     [this](TObject*) { BoxPlot1->SetShowMedian(CBoxMedian->Checked()); });
  CBoxMinMax = check("show min/max", 3, true,
                     [this](TObject*) { BoxPlot1->SetShowMinMax(CBoxMinMax->Checked()); });
  // No caption for this column of selectors: the check box in the same row names them.
  CSel90Perc = MakeColSel(GroupBox1, Bounds(rx, row(0), 64, h), nullptr, clBlue,
                          [this](TObject*) { BoxPlot1->SetColor90Perc(CSel90Perc->SelColor()); });
  CSelMean = MakeColSel(GroupBox1, Bounds(rx, row(1), 64, h), nullptr, clBlue,
                        [this](TObject*) { BoxPlot1->SetColorMean(CSelMean->SelColor()); });
  CSelMedian = MakeColSel(GroupBox1, Bounds(rx, row(2), 64, h), nullptr, clBlack,
                          [this](TObject*) { BoxPlot1->SetColorMedian(CSelMedian->SelColor()); });
  CSelMinMax = MakeColSel(GroupBox1, Bounds(rx, row(3), 64, h), nullptr, clBlack,
                          [this](TObject*) { BoxPlot1->SetColorMinMax(CSelMinMax->SelColor()); });
  BButSymb90Perc = MakeSymbolButton(Bounds(rx + 70, row(0), 46, h));
  BButSymbMean = MakeSymbolButton(Bounds(rx + 70, row(1), 46, h));
  BButSymbMedian = MakeSymbolButton(Bounds(rx + 70, row(2), 46, h));
  BButSymbMinMax = MakeSymbolButton(Bounds(rx + 70, row(3), 46, h));
  CBoxIndivColors = demo::MakeCheckBox(this, GroupBox1, "Use Individual Body Colors",
                                       Bounds(8, row(4) - 2, 200, 20), false,
                                       [this](TObject* S) { CBoxIndivColorsClick(S); });
}

// Adds to PopupMenu1, which must already exist; the menu lists its items in the order of the
// calls.
TMenuItem* TForm1::MakeMenuItem(const char* Caption, TNotifyEvent OnClick) {
  auto* m = new TMenuItem(this);
  m->SetCaption(Caption);
  m->OnClick = std::move(OnClick);
  PopupMenu1->Items()->Add(m);
  return m;
}

void TForm1::CreatePopupMenu() {
  PopupMenu1 = new TPopupMenu(this);
  Zoom111 = MakeMenuItem("Zoom 1:1", [this](TObject* S) { Zoom111Click(S); });
  ZoomWindow1 = MakeMenuItem("Zoom Window", [this](TObject*) { MouseModeClick(maZoomWindPos); });
  Pan1 = MakeMenuItem("Pan", [this](TObject*) { MouseModeClick(maPan); });
  PanData1 = MakeMenuItem("Pan Data Axis", [this](TObject* S) { PanData1Click(S); });
  MoveCrosshair1 = MakeMenuItem("Move Crosshair", [this](TObject* S) { MoveCrosshair1Click(S); });
  MoveLabels1 = MakeMenuItem("Move Labels", [this](TObject*) { MouseModeClick(maDragLabel); });
  CopytoClipboard1 = MakeMenuItem("Copy to Clipboard", [this](TObject* S) { CopytoClipboard1Click(S); });
}

// ---------------------------------------------------------------------------------------------
// Handlers

void TForm1::FormShow(TObject*) {
  // The clock seeds the data; the headless clock is virtual, so a test run repeats it.
  RandSeed = static_cast<int32_t>(Application().Now());
  // Runs whenever the form is shown, so hiding and showing it again would replace values typed
  // into the table.
  TDataTable* t = NTabEd1->DataTable();
  for (int c = 1; c <= NTabEd1->NrOfColumns(); ++c) {
    // Drawn once per column, so that all its rows share one offset. With u = 0.25, each cell of
    // column 3 gets GRandom() + 2.75, and the boxes tend to rise from column to column.
    const double u = Random();
    for (int r = 1; r <= NTabEd1->NrOfRows(); ++r) t->SetElem(c, r, GRandom() + c - u);
  }
  BoxPlot1->AssignDataTable(t);
  // Comes after the table is assigned, since the range is to fit the new data. Zoom 1:1 repeats
  // this same call.
  BoxPlot1->AutoRange(10);
  for (TBitBtn* b : {BButSymb90Perc, BButSymbMean, BButSymbMedian, BButSymbMinMax})
    ShowSymbol(b, SymbolOf(b));
}

// The last return serves the min/max button, and any button not matched above. Reading the
// minimum's mark is enough, because BButSymbClick sets both ends to the same one.
uint8_t TForm1::SymbolOf(const TBitBtn* Button) const {
  if (Button == BButSymb90Perc) return BoxPlot1->Symbol90Perc();
  if (Button == BButSymbMean) return BoxPlot1->SymbolMean();
  if (Button == BButSymbMedian) return BoxPlot1->SymbolMedian();
  return BoxPlot1->SymbolMin();
}

// The largest mark picture that fits the button's height.
void TForm1::ShowSymbol(TBitBtn* Button, uint8_t Mark) {
  // For the 22-pixel buttons this gives (22 - 13) / 2 = 4 in integer division. A button lower than
  // 13 would give a negative margin, which max turns into 0.
  const int margin = std::max(0, (Button->Height() - 6 - 7) / 2);
  auto bmp = CreateMarkAsBitmap(Mark, clBlack, clBtnFace, margin);
  Button->SetGlyph(bmp.get());
}

// Position 40 gives 0.4. The divisor has to be a double: integer division would make every
// position below 100 a width of 0.
void TForm1::SBarBoxWidChange(TObject*) { BoxPlot1->SetBoxWidth(SBarBoxWid->Position() / 100.0); }

// A radio group without a selection has index -1; clamp turns that into 0 before the cast, so no
// value outside the two items reaches the plot.
void TForm1::RGOrientClick(TObject*) {
  BoxPlot1->SetOrientation(static_cast<TBoxPlotOrientation>(std::clamp(RGOrient->ItemIndex(), 0, 1)));
}

void TForm1::RGGridClick(TObject*) {
  BoxPlot1->SetGridStyle(static_cast<TBoxPlotGridStyle>(std::clamp(RGGrid->ItemIndex(), 0, 2)));
}

// Both axes are set, so the choice does not depend on which one carries the data in the current
// orientation.
void TForm1::CBoxShortTicksClick(TObject*) {
  BoxPlot1->Scale1X()->SetShortTicks(CBoxShortTicks->Checked());
  BoxPlot1->Scale1Y()->SetShortTicks(CBoxShortTicks->Checked());
}

void TForm1::CBoxLabelsClick(TObject*) { BoxPlot1->Labels()->SetVisible(CBoxLabels->Checked()); }

// The palette overrides the common body colour while the box is checked, so its selector and label
// are disabled. No plot property changes here; the flag is only read in BoxPlot1BeforeBoxDraw, so
// the plot has to be told to redraw.
void TForm1::CBoxIndivColorsClick(TObject*) {
  CSelBody->SetEnabled(!CBoxIndivColors->Checked());
  LblBody->SetEnabled(!CBoxIndivColors->Checked());
  BoxPlot1->UpdatePlot();
}

void TForm1::BoxPlot1BeforeBoxDraw(TObject*, int Column, TColor&, TColor& ColorBody, TColor&,
                                   TColor&, TColor&, TColor&) {
  // Columns count from 1 and the palette from 0: column 2 takes entry 1, column 7 is clamped to 5
  // and takes entry 4. Unchecked, ColorBody keeps the value the plot passed in.
  if (CBoxIndivColors->Checked())
    ColorBody = kBodyPalette[std::clamp(Column, 1, static_cast<int>(kBodyPalette.size())) - 1];
}

void TForm1::BoxPlot1MouseMoveInChart(TObject*, bool, TShiftState, double MousePosX,
                                      double MousePosY) {
  // The data axis is X in a horizontal plot and Y in a vertical one; the other coordinate only
  // runs across the boxes.
  NLabCursor->SetValue(BoxPlot1->Orientation() == bpltHorizontal ? MousePosX : MousePosY);
}

void TForm1::BButSymbClick(TBitBtn* Button) {
  // The pointer from new is not stored here because the dialog's constructor puts it into
  // FrmSySelect. The form owns the dialog, and later clicks reuse it.
  if (FrmSySelect == nullptr) new TFrmSySelect(this);
  TFrmSySelect* d = FrmSySelect;
  d->MarkSel1->SetSelected(SymbolOf(Button));
  if (d->ShowModal() != mrOk) return;
  const int m = d->MarkSel1->Selected();
  // Nothing is selected. This must be tested before the cast below, which would turn -1 into mark
  // 255.
  if (m < 0) return;
  ShowSymbol(Button, static_cast<uint8_t>(m));
  if (Button == BButSymb90Perc) {
    BoxPlot1->SetSymbol90Perc(m);
  } else if (Button == BButSymbMean) {
    BoxPlot1->SetSymbolMean(m);
  } else if (Button == BButSymbMedian) {
    BoxPlot1->SetSymbolMedian(m);
  } else {
    // One button stands for both ends of the whiskers, so both marks are set together; SymbolOf
    // depends on them being equal.
    BoxPlot1->SetSymbolMin(m);
    BoxPlot1->SetSymbolMax(m);
  }
}

void TForm1::Zoom111Click(TObject*) { BoxPlot1->AutoRange(10); }

// Also hides the crosshair, so that it does not stay behind when the user leaves the Move
// Crosshair mode.
void TForm1::MouseModeClick(TMouseActMode Mode) {
  BoxPlot1->SetMouseAction(Mode);
  BoxPlot1->CrossHair1()->SetCrossHMode(chOff);
}

// Limits panning to the axis that carries the data, judged by the orientation at the time of the
// click.
void TForm1::PanData1Click(TObject*) {
  MouseModeClick(BoxPlot1->Orientation() == bpltHorizontal ? maPanHoriz : maPanVert);
}

// Does not go through MouseModeClick, which would switch off the crosshair that this mode drags.
void TForm1::MoveCrosshair1Click(TObject*) {
  BoxPlot1->SetMouseAction(maDragCrossH);
  BoxPlot1->CrossHair1()->SetCrossHMode(chBoth);
}

void TForm1::CopytoClipboard1Click(TObject*) { BoxPlot1->CopyToClipboard(false); }

void TForm1::BButExitClick(TObject*) { Close(); }

}  // namespace quor::boxplot_demo
