// The colour calculator's main form: placing the controls, the conversion shown on every
// change and the inversion through the colour models of the base library.
#include "mainfrm.h"

#include <string>

#include "../common/DemoControls.h"
#include "base/Quor_quorcolors.h"
#include "platform/core/MathRtl.h"
#include "platform/core/SysUtils.h"

namespace quor::hueconv_demo {

namespace {
// Bars and colour panels span x 80 to 260. The value labels start at 264 and, being 34 wide, end
// at 298, the right edge of the big colour panel and of the button.
constexpr int kBarLeft = 80;
constexpr int kBarWidth = 180;
constexpr int kValueLeft = 264;
}  // namespace

// The value labels are created empty, because FormShow fills them from the bars through the normal
// change handler. The starting colour is therefore set in one place, by the bar positions 30, 50
// and 80 below.
TFrmCCalc::TFrmCCalc(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Color Calculator");
  SetBorderStyle(bsDialog);
  SetClientWidth(307);
  SetClientHeight(547);
  SetScaled(false);
  PnlColor = MakePanel(Rect(9, 8, 298, 273));
  MakeLabel("Hue", 9, 288, 70, taLeftJustify);
  SBarHue = MakeBar(286, 360, 30);
  LblHue = MakeLabel("", kValueLeft, 288, 34, taRightJustify);
  MakeLabel("Saturation", 9, 314, 70, taLeftJustify);
  SBarSat = MakeBar(312, 100, 50);
  LblSat = MakeLabel("", kValueLeft, 314, 34, taRightJustify);
  MakeLabel("Intensity", 9, 340, 70, taLeftJustify);
  SBarIntens = MakeBar(338, 100, 80);
  LblIntens = MakeLabel("", kValueLeft, 340, 34, taRightJustify);

  MakeLabel("Red", 9, 380, 70, taLeftJustify);
  PnlRed = MakePanel(Bounds(kBarLeft, 376, kBarWidth, 22));
  LblRed = MakeLabel("", kValueLeft, 380, 34, taRightJustify);
  MakeLabel("Green", 9, 408, 70, taLeftJustify);
  PnlGreen = MakePanel(Bounds(kBarLeft, 404, kBarWidth, 22));
  LblGreen = MakeLabel("", kValueLeft, 408, 34, taRightJustify);
  MakeLabel("Blue", 9, 436, 70, taLeftJustify);
  PnlBlue = MakePanel(Bounds(kBarLeft, 432, kBarWidth, 22));
  LblBlue = MakeLabel("", kValueLeft, 436, 34, taRightJustify);

  MakeLabel("HTML-Code", 9, 474, 70, taLeftJustify);
  EdHTML = new TEdit(this);
  EdHTML->SetParent(this);
  EdHTML->SetBounds(kBarLeft, 470, 110, 21);
  EdHTML->SetReadOnly(true);
  EdHTML->Font()->SetName("Courier New");
  EdHTML->SetText("#000000");

  ButInvert = new TButton(this);
  ButInvert->SetParent(this);
  ButInvert->SetBounds(9, 506, 289, 30);
  ButInvert->SetCaption("Invert Color");
  ButInvert->OnClick = [this](TObject* S) { ButInvertClick(S); };
  OnShow = [this](TObject* S) { FormShow(S); };
  demo::FinishForm(this);
}

TLabel* TFrmCCalc::MakeLabel(const char* Caption, int X, int Y, int W, TAlignment Alignment) {
  auto* l = new TLabel(this);
  l->SetParent(this);
  l->SetAutoSize(false);
  l->SetAlignment(Alignment);
  l->SetBounds(X, Y, W, 14);
  l->SetCaption(Caption);
  return l;
}

// The three bars share one handler, which reads all of them again, so it need not know which bar
// moved.
TScrollBar* TFrmCCalc::MakeBar(int Y, int Max, int Position) {
  return demo::MakeScrollBar(this, this, Bounds(kBarLeft, Y, kBarWidth, 17), 0, Max, Position,
                               [this](TObject* S) { SBarIntensChange(S); });
}

TPanel* TFrmCCalc::MakePanel(TRect R) {
  auto* p = new TPanel(this);
  p->SetParent(this);
  p->SetBoundsRect(R);
  p->SetBevelOuter(bvLowered);
  p->SetCaption("");
  return p;
}

void TFrmCCalc::FormShow(TObject* Sender) { SBarIntensChange(Sender); }

// Hue is passed in whole degrees, while saturation and intensity are scaled from 0..100 to 0..1.
// The starting positions 30, 50 and 80 become 30, 0.5 and 0.8. The divisor must stay 100.0, since
// an integer division would turn each position below 100 into 0.
void TFrmCCalc::CurrentRGB(int& R, int& G, int& B) const {
  HSItoRGB(SBarHue->Position(), SBarSat->Position() / 100.0, SBarIntens->Position() / 100.0, R, G, B);
}

void TFrmCCalc::SBarIntensChange(TObject*) {
  int r = 0, g = 0, b = 0;
  CurrentRGB(r, g, b);
  // The casts keep just the low eight bits, but the labels and the web code use the full integers,
  // so panels and text agree as long as the components lie in 0..255.
  PnlColor->SetColor(RGB(uint8_t(r), uint8_t(g), uint8_t(b)));
  PnlRed->SetColor(RGB(uint8_t(r), 0, 0));
  PnlGreen->SetColor(RGB(0, uint8_t(g), 0));
  PnlBlue->SetColor(RGB(0, 0, uint8_t(b)));
  LblHue->SetCaption(std::to_string(SBarHue->Position()));
  LblSat->SetCaption(std::to_string(SBarSat->Position()));
  LblIntens->SetCaption(std::to_string(SBarIntens->Position()));
  LblRed->SetCaption(std::to_string(r));
  LblGreen->SetCaption(std::to_string(g));
  LblBlue->SetCaption(std::to_string(b));
  // Two digits per component keep the code at six digits: 10 becomes 0A, not A.
  EdHTML->SetText("#" + IntToHex(r, 2) + IntToHex(g, 2) + IntToHex(b, 2));
}

// A grey has no hue (-1), which the hue bar takes as its minimum.
void TFrmCCalc::ButInvertClick(TObject*) {
  int r = 0, g = 0, b = 0;
  // The old colour is read before the first bar moves, because CurrentRGB works from the bar
  // positions.
  CurrentRGB(r, g, b);
  double h = 0, s = 0, i = 0;
  // Inversion takes the complement of each component, so (200, 100, 0) becomes (55, 155, 255), and
  // then converts that back to bar units.
  RGBtoHSI(255 - r, 255 - g, 255 - b, h, s, i);
  // The bars hold whole numbers, so a saturation of 0.456 is stored as 46, and inverting twice may
  // not give back exactly the first colour. The display is left to the bars' change handler.
  SBarHue->SetPosition(static_cast<int>(Round(h)));
  SBarSat->SetPosition(static_cast<int>(Round(s * 100)));
  SBarIntens->SetPosition(static_cast<int>(Round(i * 100)));
}

}  // namespace quor::hueconv_demo
