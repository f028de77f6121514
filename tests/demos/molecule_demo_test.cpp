// The molecule viewer driven headless: starting with and without "test1.mol", each control of
// its handler table, the blinking atom on the virtual clock, the atom numbers, the mouse over
// the structure, and the screenshots.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/TestSupport.h"
#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/molecule_demo/mainfrm.cpp"

namespace quor::test {
namespace {

using molecule_demo::TFrmShowChemStruc;
namespace fs = std::filesystem;

const std::string kMolfile = QUOR_SOURCE_DIR "/demos/molecule_demo/test1.mol";

// The form starts in a folder of its own, with or without "test1.mol" in it; exceptions that
// reach the loop are collected.
class MoleculeDemo : public DemoTest<TFrmShowChemStruc> {
 protected:
  virtual bool WithFile() const { return true; }
  void SetUp() override {
    Dir = MakeTempFolder("quor_molecule_demo");
    if (WithFile()) fs::copy_file(kMolfile, fs::path(Dir) / "test1.mol");
    Old = fs::current_path();
    fs::current_path(Dir);
    Application().OnException = [this](TObject*, Exception& E) {
      Errors.push_back(E.Message());
      ErrorIsIO.push_back(dynamic_cast<EInOutError*>(&E) != nullptr);
    };
    DemoTest::SetUp();
  }
  void TearDown() override {
    DemoTest::TearDown();
    Application().OnException = nullptr;
    fs::current_path(Old);
    RemoveFolderTree(Dir);
  }
  TChemGraph* G() { return F->CT2; }
  // The atom's label position on the form's picture, in CT2's client coordinates.
  TPoint AtomPixel(int At) {
    const auto& tf = G()->TransForm();
    return TPoint{static_cast<int>(std::lround(G()->Structure()->GetCoords(At, 1) * tf[0] + tf[1])),
                  static_cast<int>(std::lround(G()->Structure()->GetCoords(At, 2) * tf[0] + tf[2]))};
  }
  TColor PixelOf(TControl* C, int X, int Y) {
    F->UpdateNow();
    const TPoint o = C->SurfaceOrigin();
    return PixelToColor(F->Surface()->ScanLine(o.Y + Y)[o.X + X]);
  }
  // Pixels of colour Col in a box of half-size R around P on CT2.
  int Count(TPoint P, int R, TColor Col) {
    int n = 0;
    for (int y = P.Y - R; y <= P.Y + R; ++y)
      for (int x = P.X - R; x <= P.X + R; ++x) n += PixelOf(G(), x, y) == Col;
    return n;
  }
  std::string Dir;
  fs::path Old;
  std::vector<std::string> Errors;
  std::vector<bool> ErrorIsIO;
};

class MoleculeDemoWithoutFile : public MoleculeDemo {
 protected:
  bool WithFile() const override { return false; }
};

TEST_F(MoleculeDemoWithoutFile, ReportsTheInputOutputError) {
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_TRUE(ErrorIsIO[0]) << Errors[0];
  EXPECT_EQ(G()->Structure()->NAtoms(), 0);
  EXPECT_TRUE(F->Visible());  // the form still comes up, showing that nothing is loaded
  ExpectScreenshotMatches("molecule_demo_nofile.png");
}

TEST_F(MoleculeDemo, ShowsTheMolecule) {
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(F->Caption(), "Display Chemical Structures");
  EXPECT_EQ(F->ClientWidth(), 610);
  EXPECT_EQ(F->ClientHeight(), 384);
  EXPECT_EQ(G()->Structure()->NAtoms(), 11);
  EXPECT_EQ(G()->Structure()->StrucName(), "test1");
  EXPECT_EQ(G()->DisplayMode(), dmAllAtoms);
  EXPECT_EQ(F->CBoxDispMode->Text(), "all atoms");
  EXPECT_EQ(G()->ColorBkg(), clSilver);
  EXPECT_EQ(G()->ColorStructure(), clMaroon);
  EXPECT_EQ(G()->ConstructElemSymb(10), "NH3+");  // the ammonium of the file
  EXPECT_EQ(G()->ConstructElemSymb(1), "OH");
  EXPECT_TRUE(F->Timer1->Enabled());
  EXPECT_EQ(F->Timer1->Interval(), 444u);
  ExpectScreenshotMatches("molecule_demo.png");
}

TEST_F(MoleculeDemo, ControlsOfTheHandlerTable) {
  // Display mode by the combo box's items.
  F->CBoxDispMode->SetFocus();
  H->SimulateKey(VK_DOWN);
  Application().ProcessMessages();
  EXPECT_EQ(G()->DisplayMode(), dmNumbers);
  H->SimulateKey(VK_UP);
  H->SimulateKey(VK_UP);
  H->SimulateKey(VK_UP);
  EXPECT_EQ(G()->DisplayMode(), dmSkeleton);
  // Colours of the structure and the background from the selectors.
  F->ColSelStruc->SetFocus();
  H->SimulateKey(VK_DOWN);
  EXPECT_EQ(G()->ColorStructure(), F->ColSelStruc->SelColor());
  EXPECT_NE(G()->ColorStructure(), clMaroon);
  F->ColSel2->SetFocus();
  H->SimulateKey(VK_DOWN);
  EXPECT_EQ(G()->ColorBkg(), F->ColSel2->SelColor());
  EXPECT_NE(G()->ColorBkg(), clSilver);
  // Size from the scroll bar.
  F->SBBondleng->SetPosition(60);
  EXPECT_EQ(G()->MaxBondLeng(), 60);
  // Font from the dialog; a cancelled dialog changes nothing.
  H->QueueAnswer(mrOk, "Liberation Sans;12;");
  Click(F->Font);
  EXPECT_EQ(G()->Font()->Name(), "Liberation Sans");
  H->QueueAnswer(mrCancel);
  Click(F->Font);
  EXPECT_EQ(G()->Font()->Name(), "Liberation Sans");
  // Blinking off and on.
  Click(F->CBoxBlink);
  EXPECT_FALSE(F->Timer1->Enabled());
  Click(F->CBoxBlink);
  EXPECT_TRUE(F->Timer1->Enabled());
  // Loading another structure, and a file that is not there.
  const std::string other = (fs::path(Dir) / "ethanol.mol").string();
  fs::copy_file(QUOR_SOURCE_DIR "/tests/chem/data/ethanol.mol", other);
  H->QueueAnswer(mrOk, other);
  Click(F->LoadStruc);
  EXPECT_EQ(G()->Structure()->NAtoms(), 3);
  EXPECT_TRUE(Errors.empty());
  H->QueueAnswer(mrOk, (fs::path(Dir) / "missing.mol").string());
  Click(F->LoadStruc);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_TRUE(ErrorIsIO[0]);
  EXPECT_EQ(G()->Structure()->NAtoms(), 3);
  // Exit closes the form.
  Click(F->BButExit);
  EXPECT_FALSE(F->Visible());
}

// Atom 1's label alternates between normal and inverse every 444 ms on the virtual clock.
TEST_F(MoleculeDemo, BlinkingAtom) {
  const TPoint p = AtomPixel(1);
  const TColor inverse = clMaroon;  // the block in the structure colour
  EXPECT_EQ(G()->GetVisAttrib(1), 0);
  const int plain = Count(p, 3, inverse);
  H->AdvanceClock(443);
  Application().ProcessMessages();
  EXPECT_EQ(G()->GetVisAttrib(1), 0);
  H->AdvanceClock(1);
  Application().ProcessMessages();
  EXPECT_EQ(G()->GetVisAttrib(1), 2);
  EXPECT_GT(Count(p, 3, inverse), plain + 10);
  H->AdvanceClock(444);
  Application().ProcessMessages();
  EXPECT_EQ(G()->GetVisAttrib(1), 0);
  EXPECT_EQ(Count(p, 3, inverse), plain);
  // Other atoms never blink.
  for (int a = 2; a <= 11; ++a) EXPECT_EQ(G()->GetVisAttrib(a), 0);
}

TEST_F(MoleculeDemo, AtomNumbers) {
  F->CBoxDispMode->SetItemIndex(3);
  F->CBoxDispModeChange(F->CBoxDispMode);
  EXPECT_EQ(G()->DisplayMode(), dmNumbers);
  F->CBoxBlink->SetChecked(false);
  F->CBoxBlinkClick(F->CBoxBlink);
  ExpectScreenshotMatches("molecule_demo_numbers.png");
}

TEST_F(MoleculeDemo, MouseOverTheStructure) {
  const TPoint p = AtomPixel(10);
  H->SimulateMouseMove(G(), p.X + 2, p.Y + 1);
  Application().ProcessMessages();
  EXPECT_EQ(F->NumLabX->Value(), 10);
  // In structure units; the atom's pixel is rounded, up to half a pixel each way.
  const double px = 1 / G()->TransForm()[0];
  EXPECT_NEAR(F->NumLabY->Value(), std::hypot(2.0, 1.0) * px, px);
  const TPoint q = AtomPixel(7);
  H->SimulateMouseMove(G(), q.X, q.Y);
  EXPECT_EQ(F->NumLabX->Value(), 7);
  EXPECT_LT(F->NumLabY->Value(), px);
}

}  // namespace
}  // namespace quor::test
