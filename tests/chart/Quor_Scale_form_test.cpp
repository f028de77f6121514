// The scale control on a headless form: composed with its frame or transparently over its
// parent, driven by synthetic mouse input, and its screenshot compared with a stored reference.
#include <cmath>

#include "chart/Quor_Scale.h"
#include "platform/ui/ExtCtrls.h"
#include "tests/chart/ScaleFixture.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

class ScaleOnForm : public UiTest {};

// The control on a shown form: it paints through the form's composition, its mouse events
// carry control coordinates that map back to values, and it has no mouse behaviour of its own.
TEST_F(ScaleOnForm, PaintsAndReportsTheMouse) {
  Form->SetClientWidth(460);
  Form->SetClientHeight(300);
  auto* panel = Make<TPanel>(Form.get(), Bounds(340, 0, 120, 300));
  panel->SetColor(clSkyBlue);
  auto* h = Make<TScale>(Form.get(), Bounds(0, 0, 340, 80));
  h->SetRange(0, 50);
  h->SetCaption("length [m]");
  h->SetCaptionAnchor(uaSclCenter);
  h->SetCaptionPosY(-40);
  auto* v = Make<TScale>(Form.get(), Bounds(0, 0, 100, 300));
  v->SetParent(panel);
  v->SetScaleType(sctYL);
  v->SetTransparent(true);
  v->SetRange(-20, 40);
  v->SetColorScale(clNavy);
  int paintsV = 0;
  v->OnAfterScaleRendered = [&](TObject*, TCanvas*) { ++paintsV; };
  std::vector<std::string> log;
  h->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int X, int Y) {
    log.push_back("down " + std::to_string(std::lround(h->PixelToValue(X))));
  };
  h->OnMouseMove = [&](TObject*, TShiftState, int X, int Y) {
    log.push_back("move " + std::to_string(std::lround(h->PixelToValue(X))));
  };
  h->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int X, int Y) { log.push_back("up"); };
  h->OnClick = [&](TObject*) { log.push_back("click"); };
  ShowForm();
  EXPECT_FALSE(h->SuppressPaint());
  EXPECT_GT(paintsV, 0);

  // The opaque scale: button-face background inside its lowered frame, black base line.
  EXPECT_EQ(PixelAt(h, 100, 30), ColorToRGB(clBtnFace));
  EXPECT_EQ(PixelAt(h, 100, 59), clBlack);
  // The frame's outer bevel: highlight above and left, the dark colour below and right.
  EXPECT_EQ(PixelAt(h, 0, 0), clWhite);
  EXPECT_EQ(PixelAt(h, 339, 79), clBlack);
  // The transparent one shows the panel beneath it; its ticks are navy.
  EXPECT_EQ(PixelAt(v, 60, 10), clSkyBlue);
  EXPECT_EQ(PixelAt(v, 20, 150), clNavy);
  EXPECT_EQ(PixelAt(v, 24, v->ValueToPixel(40)), clNavy);  // a long tick at the top end

  // A transparent control paints when the platform composes it.
  paintsV = 0;
  v->SetMinTicks(6);
  EXPECT_EQ(paintsV, 0);
  Application().ProcessMessages();
  Form->UpdateNow();
  EXPECT_EQ(paintsV, 1);

  const uint32_t before = Form->Surface()->ScanLine(40)[150];
  const int x10 = h->ValueToPixel(10), x30 = h->ValueToPixel(30);
  H->SimulateMouseMove(h, x10, 30);
  H->SimulateMouseDown(h, mbLeft, x10, 30);
  H->SimulateMouseMove(h, x30, 30);
  H->SimulateMouseUp(h, mbLeft, x30, 30);
  // Released inside the control, the press is a click too (raised before the release).
  EXPECT_EQ(log, (std::vector<std::string>{"move 10", "down 10", "move 30", "click", "up"}));
  log.clear();
  H->AdvanceClock(1000);  // a second press at once would be a double click
  H->SimulateClick(h, x10, 30);
  std::erase_if(log, [](const std::string& e) { return e.rfind("move", 0) == 0; });
  EXPECT_EQ(log, (std::vector<std::string>{"down 10", "click", "up"}));
  Form->UpdateNow();
  EXPECT_EQ(Form->Surface()->ScanLine(40)[150], before);  // nothing moved

  const ScopedTempFolder dir;
  const std::string shot = dir.Path("scale_form.png");
  H->SaveScreenshot(Form.get(), shot);
  TBitmap got;
  got.LoadFromFile(shot);
  ExpectMatchesReference(got, "scale_form.png");
}

}  // namespace
}  // namespace quor::test
