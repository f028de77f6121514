// The scatter plot demo driven by its controls: the start state (bars at the plot's angles),
// the bars and the magnification read back, box styles, axes, isometric axes, the planes drawn
// by both render events, picking a point with "Info", auto rotation (ticks, release, "Exit",
// closing and ending the application), the exports and the print, and the screenshot.
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/core/Random.h"
#include "platform/graphics/Clipboard.h"
#include "platform/graphics/Printer.h"
#include "tests/TestSupport.h"
#include "tests/demos/DemoFixture.h"

// The form units are compiled into this test, as the program compiles them.
#include "../../demos/rotate3d_demo/mainfrm.cpp"
#include "../../demos/rotate3d_demo/uinfo.cpp"

namespace quor::test {
namespace {

using rotate3d_demo::kPickRadius;
using rotate3d_demo::kSpinInterval;
using rotate3d_demo::TForm1;

class Rotate3DDemo : public DemoTest<TForm1> {
 protected:
  void SetUp() override {
    RandSeed = 0;  // the same clouds in every run
    DemoTest<TForm1>::SetUp();
  }
  int Count(TColor C) const {
    const TBitmap* img = F->Rot3D1->Image();
    int n = 0;
    for (int y = 0; y < img->Height(); ++y)
      for (int x = 0; x < img->Width(); ++x) n += PixelToColor(img->ScanLine(y)[x]) == C;
    return n;
  }
  // Runs Work once per pass of the auto-rotation loop, started by a click on its button, until
  // Work returns false.
  void AutoRotate(std::function<bool(int Pass)> Work) {
    int pass = 0;
    std::function<void()> step = [&] {
      // The input of the click itself may run queued work before the loop starts.
      if (!F->AutoRotating() || Work(pass++)) Application().QueueAsync(step);
    };
    Application().QueueAsync(step);
    Click(F->SBAutoRot);
  }
  // Advances the clock to the next tick of the rotation.
  void Tick() { H->AdvanceClock(kSpinInterval); }
};

TEST_F(Rotate3DDemo, StartState) {
  EXPECT_EQ(F->Caption(), "3D Rotation of Data");
  EXPECT_EQ(F->ClientWidth(), 666);
  EXPECT_EQ(F->ClientHeight(), 502);
  TRot3D* p = F->Rot3D1;
  EXPECT_EQ(p->Width(), 457);
  EXPECT_EQ(p->Height(), 361);
  EXPECT_EQ(p->NumItems(), 150);
  EXPECT_EQ(p->DisplayListLength(), 150);
  EXPECT_EQ(p->CentX(), 240);
  EXPECT_EQ(p->BoundBoxSize(), 700);
  EXPECT_TRUE(p->MouseRot3Axes());
  EXPECT_EQ(p->PopupMenu(), F->PopupMenu1);
  EXPECT_EQ(p->Font()->Name(), "Arial");
  EXPECT_EQ(p->Font()->Color(), clRed);
  // The bars and labels show the plot's angles, not 170, 350, 15.
  EXPECT_EQ(F->SBAngX->Position(), 180);
  EXPECT_EQ(F->SBAngY->Position(), 150);
  EXPECT_EQ(F->SBAngZ->Position(), 210);
  EXPECT_EQ(p->ViewAngleX(), 180);
  EXPECT_EQ(p->ViewAngleY(), 150);
  EXPECT_EQ(p->ViewAngleZ(), 210);
  EXPECT_EQ(F->NLabAlpha->DisplayText(), "180");
  EXPECT_EQ(F->NLabGamma->DisplayText(), "210");
  EXPECT_EQ(F->NumLab4->DisplayText(), "0.80");
  EXPECT_TRUE(F->RBCube->Checked());
  EXPECT_TRUE(F->CBAxes->Checked());
  EXPECT_EQ(F->PickedItem(), -1);
  // The two clouds: 100 blue circles and 50 green squares.
  TRot3DItem it;
  ASSERT_TRUE(p->GetItemRecord(0, it));
  EXPECT_EQ(it.Color, TColor(0xFF0000));
  EXPECT_EQ(it.Style, 16);
  ASSERT_TRUE(p->GetItemRecord(149, it));
  EXPECT_EQ(it.Color, TColor(0x008000));
  EXPECT_EQ(it.Style, 12);
  EXPECT_GE(it.Z, 120);
  EXPECT_LT(it.Z, 150);
  ExpectScreenshotMatches("rotate3d_demo.png");
}

TEST_F(Rotate3DDemo, AngleBarsAndMagnification) {
  F->SBAngX->SetPosition(90);
  F->SBAngY->SetPosition(45);
  F->SBAngZ->SetPosition(0);
  EXPECT_EQ(F->Rot3D1->ViewAngleX(), 90);
  EXPECT_EQ(F->Rot3D1->ViewAngleY(), 45);
  EXPECT_EQ(F->Rot3D1->ViewAngleZ(), 0);
  EXPECT_EQ(F->NLabBeta->DisplayText(), "45");
  EXPECT_EQ(F->NLabGamma->DisplayText(), "0");
  const struct {
    int Position;
    const char* Shown;
  } cases[] = {{50, "0.50"}, {0, "1.00"}, {97, "0.10"}, {33, "0.67"}};
  for (const auto& k : cases) {
    F->ScrollBar4->SetPosition(k.Position);
    EXPECT_EQ(F->NumLab4->DisplayText(), k.Shown) << k.Position;
  }
  EXPECT_DOUBLE_EQ(F->Rot3D1->Magnification(), 4000.0 / 5970);  // Round(4000 / 0.67)
}

TEST_F(Rotate3DDemo, BoxAxesAndCoordinateSystem) {
  const struct {
    TRadioButton* Button;
    TBoundingBox Style;
  } boxes[] = {{F->RBNoBox, bbNone}, {F->RBWireFrame, bbFrame}, {F->RBCube, bbFaces}};
  for (const auto& b : boxes) {
    Click(b.Button);
    EXPECT_EQ(F->Rot3D1->BoundBoxStyle(), b.Style);
  }
  Click(F->CBAxes);
  EXPECT_FALSE(F->Rot3D1->ShowAxes());
  Click(F->CBAxes);
  EXPECT_TRUE(F->Rot3D1->ShowAxes());
  const TRot3DEntry before = F->Rot3D1->DisplayEntry(0);
  Click(F->CBIsometric);
  EXPECT_TRUE(F->Rot3D1->IsoMetric());
  EXPECT_NE(F->Rot3D1->DisplayEntry(0).Y, before.Y);  // rebuilt with one factor
  F->SBBBSize->SetPosition(900);
  EXPECT_EQ(F->Rot3D1->BoundBoxSize(), 900);
  F->SBAxSize->SetPosition(250);
  EXPECT_EQ(F->Rot3D1->AxSize(), 250);
  ClickItem(F->RGCoordSys, 1);
  EXPECT_EQ(F->Rot3D1->AxDir(), adRightHanded);
  ClickItem(F->RGCoordSys, 0);
  EXPECT_EQ(F->Rot3D1->AxDir(), adLeftHanded);
}

TEST_F(Rotate3DDemo, MouseActionsFromTheMenu) {
  const struct {
    TMenuItem* Item;
    TMouseActMode Action;
  } cases[] = {{F->Zoom1, maZoom}, {F->Pan1, maPan}, {F->Info1, maNone}, {F->Rotate1, maRotate}};
  for (const auto& k : cases) {
    k.Item->Click();
    EXPECT_EQ(F->Rot3D1->MouseAction(), k.Action);
  }
  // A drag turns the plot, and the auto-rotation angles follow it. The handler runs before
  // the plot turns on a move, so it holds the angles of the move before the last, at
  // (130, 115): X = (100 - 130) * 360 / 457 + 180, Y = (361 - 100 + 115) * 360 / 361 + 150.
  Drag(F->Rot3D1, 100, 100, 160, 130);
  EXPECT_DOUBLE_EQ(F->AutoAngleX(), -30 * 360.0 / 457 + 180);
  EXPECT_DOUBLE_EQ(F->AutoAngleY(), 376 * 360.0 / 361 + 150);
  EXPECT_DOUBLE_EQ(F->Rot3D1->ViewAngleX(), -60 * 360.0 / 457 + 180);
}

// "Draw Planes": the back plane under the cube, the top plane over everything.
TEST_F(Rotate3DDemo, RenderEventsDrawThePlanes) {
  EXPECT_EQ(Count(0xBBBBBB) + Count(0xDDDDDD), 0);
  Click(F->CBPlanes);
  EXPECT_GT(Count(0xBBBBBB), 200);
  EXPECT_GT(Count(0xDDDDDD), 15000);  // 150 x 150 less its outline and text
  Click(F->CBPlanes);
  EXPECT_EQ(Count(0xBBBBBB) + Count(0xDDDDDD), 0);
}

// "Info": a press on a point paints it red and shows its coordinates 30 pixels right of and
// below the pointer; the release puts everything back.
TEST_F(Rotate3DDemo, InfoPicksAPoint) {
  F->Info1->Click();
  TRot3D* p = F->Rot3D1;
  int64_t x = 0, y = 0;
  p->ProjectEntry(7, x, y);
  double d = -1;
  const int hit = p->NearestItem(int(x), int(y), 5, d);
  ASSERT_GE(hit, 0);
  TRot3DItem item;
  ASSERT_TRUE(p->GetItemRecord(hit, item));
  H->SimulateMouseDown(p, mbLeft, int(x), int(y));
  EXPECT_EQ(F->PickedItem(), hit);
  TRot3DItem shown;
  ASSERT_TRUE(p->GetItemRecord(hit, shown));
  EXPECT_EQ(shown.Color, clRed);
  EXPECT_EQ(p->PaletteColor(p->DisplayEntry(hit).OpColor & 31), clRed);
  ASSERT_TRUE(F->FrmInfo->Visible());
  EXPECT_EQ(F->FrmInfo->Left(), F->Left() + int(x) + 30);
  EXPECT_EQ(F->FrmInfo->Top(), F->Top() + int(y) + 30);
  EXPECT_DOUBLE_EQ(F->FrmInfo->NLXCoord->Value(), item.X);
  EXPECT_DOUBLE_EQ(F->FrmInfo->NLYCoord->Value(), item.Y);
  EXPECT_DOUBLE_EQ(F->FrmInfo->NLZCoord->Value(), item.Z);
  H->SimulateMouseUp(p, mbLeft, int(x), int(y));
  EXPECT_FALSE(F->FrmInfo->Visible());
  EXPECT_EQ(F->PickedItem(), -1);
  ASSERT_TRUE(p->GetItemRecord(hit, shown));
  EXPECT_EQ(shown.Color, item.Color);
}

TEST_F(Rotate3DDemo, ClickBesideEveryPointChangesNothing) {
  F->Info1->Click();
  TRot3D* p = F->Rot3D1;
  double d = 0;
  p->NearestItem(20, 340, 5, d);
  ASSERT_GT(d, kPickRadius);
  std::vector<TColor> colours;
  for (int i = 0; i < p->NumItems(); ++i) {
    TRot3DItem it;
    p->GetItemRecord(i, it);
    colours.push_back(it.Color);
  }
  H->SimulateMouseDown(p, mbLeft, 20, 340);
  EXPECT_FALSE(F->FrmInfo->Visible());
  EXPECT_EQ(F->PickedItem(), -1);
  H->SimulateMouseUp(p, mbLeft, 20, 340);
  for (int i = 0; i < p->NumItems(); ++i) {
    TRot3DItem it;
    p->GetItemRecord(i, it);
    EXPECT_EQ(it.Color, colours[size_t(i)]) << i;
  }
}

// The loop steps once per tick, not per pass: passes without a tick leave the view alone. On
// release the bars' angles come back.
TEST_F(Rotate3DDemo, AutoRotationStepsPerTickAndReleases) {
  std::vector<double> seen;
  AutoRotate([&](int Pass) {
    EXPECT_TRUE(F->AutoRotating());
    seen.push_back(F->Rot3D1->ViewAngleX());
    if (Pass < 3) return true;  // passes without a tick
    if (Pass < 7) {
      Tick();
      return true;
    }
    Click(F->SBAutoRot);  // release
    return false;
  });
  EXPECT_FALSE(F->AutoRotating());
  EXPECT_FALSE(F->SBAutoRot->Down());
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_EQ(seen[0], 180);
  EXPECT_EQ(seen[3], 180);
  EXPECT_NEAR(seen[4], 0.97, 1e-12);
  EXPECT_NEAR(seen[7], 4 * 0.97, 1e-12);
  EXPECT_NEAR(F->AutoAngleY(), 4 * 0.67, 1e-12);
  EXPECT_EQ(F->Rot3D1->ViewAngleX(), 180);
  EXPECT_EQ(F->Rot3D1->ViewAngleY(), 150);
  EXPECT_EQ(F->Rot3D1->ViewAngleZ(), 210);
}

// 372 ticks: 372 * 0.97 = 360.84 wraps to 0.84; 372 * 0.67 = 249.24 does not wrap.
TEST_F(Rotate3DDemo, AutoRotationWrapsAbove360) {
  AutoRotate([&](int Pass) {
    if (Pass < 372) {
      Tick();
      return true;
    }
    EXPECT_NEAR(F->Rot3D1->ViewAngleX(), 0.84, 1e-9);
    EXPECT_NEAR(F->Rot3D1->ViewAngleY(), 249.24, 1e-9);
    EXPECT_EQ(F->Rot3D1->ViewAngleZ(), 90);
    Click(F->SBAutoRot);
    return false;
  });
  EXPECT_FALSE(F->AutoRotating());
}

// "Exit" during auto rotation ends the loop first, then closes the form.
TEST_F(Rotate3DDemo, ExitDuringAutoRotation) {
  bool rotating_at_close = true;
  auto close = F->OnClose;
  F->OnClose = [&, close](TObject* S, TCloseAction& A) {
    rotating_at_close = F->AutoRotating();
    close(S, A);
  };
  AutoRotate([&](int Pass) {
    if (Pass < 2) {
      Tick();
      return true;
    }
    Click(F->ButExit);
    EXPECT_TRUE(F->Visible());  // still open while the loop runs
    return false;
  });
  EXPECT_FALSE(F->AutoRotating());
  EXPECT_FALSE(rotating_at_close);
  EXPECT_FALSE(F->Visible());
}

// Closing the form another way, or ending the application, ends the loop too.
TEST_F(Rotate3DDemo, AutoRotationEndsWhenTheFormClosesOrTheApplicationEnds) {
  AutoRotate([&](int) {
    F->Close();
    return false;
  });
  EXPECT_FALSE(F->AutoRotating());
  EXPECT_FALSE(F->Visible());
  EXPECT_FALSE(F->SBAutoRot->Down());
  F->Show();
  Application().ProcessMessages();
}

TEST_F(Rotate3DDemo, AutoRotationEndsWhenTheApplicationTerminates) {
  AutoRotate([&](int Pass) {
    if (Pass == 0) {
      Tick();
      return true;
    }
    Application().Terminate();
    return false;
  });
  EXPECT_FALSE(F->AutoRotating());
  Application().ResetTerminated();
}

TEST_F(Rotate3DDemo, ExportsAndPrint) {
  const ScopedTempFolder dir("quor-rotate3d-demo");
  Clipboard().Clear();
  F->ToClipboard1->Click();
  EXPECT_TRUE(Clipboard().HasFormat(CF_BITMAP));
  H->QueueAnswer(mrOk, dir.Path("cloud.bmp"));
  F->ToBMPFile1->Click();
  EXPECT_TRUE(std::filesystem::exists(dir.Path("cloud.bmp")));
  H->QueueAnswer(mrOk, dir.Path("cloud.v2.wmf"));
  F->ToWMF1->Click();
  EXPECT_TRUE(std::filesystem::exists(dir.Path("cloud.wmf")));
  H->QueueAnswer(mrCancel);
  F->ToWMF1->Click();
  EXPECT_EQ(H->PendingAnswers(), 0);
  H->QueueAnswer(mrOk, "file=" + dir.Path("cloud.pdf"));
  Click(F->ButPrint);
  EXPECT_TRUE(std::filesystem::exists(dir.Path("cloud.pdf")));
  EXPECT_FALSE(Printer().Printing());
  H->QueueAnswer(mrCancel);
  Click(F->ButPrint);
  EXPECT_EQ(H->PendingAnswers(), 0);
  Printer().SetFileName("");  // the process's printer outlives the folder
}

}  // namespace
}  // namespace quor::test
