// The box plot demo's main form: box-and-whisker plots of the columns of a table editor, with
// controls for orientation, grid, box width, colours and marks, and a pop-up menu of mouse
// modes.
#pragma once

#include <array>

#include "controls/Quor_ColSel.h"
#include "controls/Quor_NTabEd.h"
#include "controls/Quor_NumLab.h"
#include "controls/Quor_UrlLab.h"
#include "controls/Quor_boxplot.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quor::boxplot_demo {

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  // Body colours of "Use Individual Body Colors", by column (later columns take the last).
  static constexpr std::array<TColor, 5> kBodyPalette = {0xFFC8C8, 0xC8FFC8, 0xC8C8FF, 0xA0F0FF,
                                                          0xFFB4FF};

  TPanel* Panel1;
  TNumLab* NLabCursor;
  TBitBtn* BButExit;
  TUrlLab* UrlLab1;
  TNTabEd* NTabEd1;
  TPanel* Panel2;
  TBoxPlot* BoxPlot1;
  TScrollBar* SBarBoxWid;
  TRadioGroup* RGOrient;
  TRadioGroup* RGGrid;
  TCheckBox* CBoxShortTicks;
  TCheckBox* CBoxLabels;
  TGroupBox* GroupBox1;
  TColSel* CSelFrame;
  TColSel* CSelBody;
  TLabel* LblBody;
  TColSel* CSelBkg;
  TColSel* CSelGrid;
  TColSel* CSel90Perc;
  TColSel* CSelMean;
  TColSel* CSelMedian;
  TColSel* CSelMinMax;
  TCheckBox* CBoxPerc90;
  TCheckBox* CBoxMean;
  TCheckBox* CBoxMedian;
  TCheckBox* CBoxMinMax;
  TBitBtn* BButSymb90Perc;
  TBitBtn* BButSymbMean;
  TBitBtn* BButSymbMedian;
  TBitBtn* BButSymbMinMax;
  TCheckBox* CBoxIndivColors;
  TPopupMenu* PopupMenu1;
  TMenuItem* Zoom111;
  TMenuItem* ZoomWindow1;
  TMenuItem* Pan1;
  TMenuItem* PanData1;
  TMenuItem* MoveCrosshair1;
  TMenuItem* MoveLabels1;
  TMenuItem* CopytoClipboard1;

  void FormShow(TObject* Sender);
  void SBarBoxWidChange(TObject* Sender);
  void RGOrientClick(TObject* Sender);
  void RGGridClick(TObject* Sender);
  void CBoxShortTicksClick(TObject* Sender);
  void CBoxLabelsClick(TObject* Sender);
  void CBoxIndivColorsClick(TObject* Sender);
  void BoxPlot1BeforeBoxDraw(TObject* Sender, int Column, TColor& ColorLines, TColor& ColorBody,
                             TColor& ColorMinMax, TColor& Color90Perc, TColor& ColorMean,
                             TColor& ColorMedian);
  void BoxPlot1MouseMoveInChart(TObject* Sender, bool InChart, TShiftState Shift,
                                double MousePosX, double MousePosY);
  // The four "Symbol" buttons: the dialog with the current mark; OK hands the chosen one to
  // the plot and the button's picture.
  void BButSymbClick(TBitBtn* Button);
  void Zoom111Click(TObject* Sender);
  void MouseModeClick(TMouseActMode Mode);
  void PanData1Click(TObject* Sender);
  void MoveCrosshair1Click(TObject* Sender);
  void CopytoClipboard1Click(TObject* Sender);
  void BButExitClick(TObject* Sender);

  // The mark a "Symbol" button stands for, as the plot has it now.
  uint8_t SymbolOf(const TBitBtn* Button) const;

 private:
  void CreateTopPanel();
  void CreateEditor();
  void CreatePlot();
  void CreateSettings();
  void CreateColours();
  void CreatePopupMenu();
  TColSel* MakeColSel(TWinControl* Parent, TRect R, const char* Caption, TColor Colour,
                      TNotifyEvent OnChange, TLabel** Label = nullptr);
  TBitBtn* MakeSymbolButton(TRect R);
  TMenuItem* MakeMenuItem(const char* Caption, TNotifyEvent OnClick);
  void ShowSymbol(TBitBtn* Button, uint8_t Mark);
};

}  // namespace quor::boxplot_demo
