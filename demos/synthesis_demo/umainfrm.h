// The Fourier synthesis demo's main form: 15 scroll bars set the mean value and the real and
// imaginary parts of the first seven harmonics; an inverse transform makes the signal, drawn
// over two periods. Buttons load a square wave, a saw tooth, a half sine and a triangle.
#pragma once

#include <array>

#include "chart/Quor_rchart.h"
#include "math/Quor_fourier.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quor::synthesis_demo {

// Positions of the upper row (lines 1..8) and then the lower row (lines 2..8).
using TPreset = std::array<int, 15>;

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  // ScrollBar[0..7] are ScrollBar1..ScrollBar8 (real parts), ScrollBar[8..14] are
  // ScrollBar10..ScrollBar16 (imaginary parts of lines 2..8).
  std::array<TScrollBar*, 15> ScrollBar{};
  TLabel* Label1;
  TRChart* RChart1;
  TBitBtn* BButSquare;
  TBitBtn* BButSaw;
  TBitBtn* BButHalfSine;
  TBitBtn* BButTriangle;
  TBitBtn* BButReset;
  TBitBtn* BButExit;
  TFastFourier* FastFourier1;

  void FormCreate(TObject* Sender);
  void ScrollBar8Change(TObject* Sender);
  void BButSquareClick(TObject* Sender);
  void BButSawClick(TObject* Sender);
  void BButHalfSineClick(TObject* Sender);
  void BButTriangleClick(TObject* Sender);
  void BButResetClick(TObject* Sender);
  void BButExitClick(TObject* Sender);

 private:
  void CreateControls();
  void LoadPreset(const TPreset& Positions);
  bool synthesis_on_ = false;  // off while a preset moves the bars
};

}  // namespace quor::synthesis_demo
