// Tests of the print and printer-setup dialogs on the PDF printer: the range, copies and file
// by synthetic input and queued answers, the range checks that keep the form up, the setup's
// orientation, paper and resolution reaching Printer() only when confirmed, and screenshots.
#include "platform/ui/PrintDialogs.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/ui/StdCtrls.h"
#include "tests/ReferenceImage.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

// Drives both dialogs in two ways: Run has a queued action click and type on the open form, while
// H->QueueAnswer supplies the result as text. Execute's return value tells whether the input was
// accepted, and the tests then compare the dialog's getters and the shared Printer(). Printer()
// outlives a single test, so SetUp and TearDown put its orientation, paper and resolution back to
// the same values, and some steps count on that start. Named and Type look in form_, which Run
// sets, so they belong inside the steps passed to Run.
class PrintDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    H->ClearDialogs();
    Printer().SetFileName(Dir.Path("start.pdf"));
    Printer().SetOrientation(poPortrait);
    Printer().SetPaperSize(2100, 2970);
    Printer().SetResolution(300);
  }
  void TearDown() override {
    // The name may point into Dir, which goes away with the fixture.
    Printer().SetFileName("");
    Printer().SetOrientation(poPortrait);
    Printer().SetPaperSize(2100, 2970);
    Printer().SetResolution(300);
    UiTest::TearDown();
  }
  // The action captures Steps by reference, so it has to run during Execute, before Run returns.
  // form_ is set first because the steps look up their controls through it, and it is not cleared
  // afterwards.
  bool Run(TCommonDialog& D, const std::function<void()>& Steps) {
    H->QueueAction([&](TCustomForm* F) {
      form_ = F;
      Steps();
    });
    return D.Execute();
  }
  // Null when the form has no such component or it is not a TControl.
  TControl* Named(const char* N) { return dynamic_cast<TControl*>(form_->FindComponent(N)); }
  // Replaces the field's text: without the clearing, "5" typed after a refused "12" would be added
  // to it. Field must name a TEdit on the open form, as the cast is not checked.
  void Type(const char* Field, const std::string& Text) {
    auto* e = dynamic_cast<TEdit*>(form_->FindComponent(Field));
    e->SetFocus();
    e->SetText("");
    H->SimulateText(Text);
  }

  ScopedTempFolder Dir{"quor-printdlg"};
  TCustomForm* form_ = nullptr;
};

TEST_F(PrintDialogTest, PagesCopiesAndFileBySyntheticInput) {
  TPrintDialog d(nullptr);
  d.SetOptions({poPageNums});
  d.SetMinPage(1);
  d.SetMaxPage(9);
  ASSERT_TRUE(Run(d, [&] {
    EXPECT_FALSE(Named("SelectionRadio")->Enabled());  // not offered
    H->SimulateClick(Named("PagesRadio"), 5, 9);
    Type("FromEdit", "2");
    Type("ToEdit", "12");  // beyond MaxPage: refused, the form stays
    H->SimulateKey(VK_RETURN);
    // Only the refused field is typed again; FromEdit's 2 has to survive the refusal to be found
    // in FromPage() below.
    Type("ToEdit", "5");
    Type("CopiesEdit", "3");
    H->SimulateClick(Named("CollateCheck"), 5, 9);
    Type("FileEdit", Dir.Path("out.pdf"));
    H->SimulateKey(VK_RETURN);
  }));
  EXPECT_EQ(d.PrintRange(), prPageNums);
  EXPECT_EQ(d.FromPage(), 2);
  EXPECT_EQ(d.ToPage(), 5);
  EXPECT_EQ(d.Copies(), 3);
  EXPECT_TRUE(d.Collate());
  EXPECT_EQ(Printer().FileName(), Dir.Path("out.pdf"));
  ASSERT_EQ(H->Dialogs().size(), 3u);
  EXPECT_EQ(H->Dialogs()[2].Text, "This value is not within the page range.\nEnter a number between 1 and 9.");
}

TEST_F(PrintDialogTest, RangeChecks) {
  TPrintDialog d(nullptr);
  d.SetMinPage(3);
  struct Case {
    TPrintRange Range;
    int From, To, Copies;
    bool Ok;
  };
  // With MinPage 3, 2-4 starts too low and 5-4 runs backwards. The page numbers count only for
  // prPageNums: 0-0 and -1 to -1 pass with the other ranges. Copies are checked even for
  // prAllPages, where 0 and 10000 fail.
  const Case cases[] = {
      {prAllPages, 0, 0, 1, true},   {prAllPages, 0, 0, 0, false},  {prAllPages, 0, 0, 10000, false},
      {prPageNums, 3, 3, 1, true},   {prPageNums, 2, 4, 1, false},  {prPageNums, 5, 4, 1, false},
      {prPageNums, 3, 1 << 30, 1, true},  // no MaxPage: no upper limit
      {prSelection, -1, -1, 2, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(d.Check(c.Range, c.From, c.To, c.Copies).empty(), c.Ok) << c.From << "-" << c.To << " x" << c.Copies;
}

TEST_F(PrintDialogTest, QueuedAnswersAndCancel) {
  TPrintDialog d(nullptr);
  d.SetOptions({poPageNums, poSelection});
  H->QueueAnswer(mrOk, "pages=4-7;copies=2;file=" + Dir.Path("q.pdf"));
  ASSERT_TRUE(d.Execute());
  EXPECT_EQ(d.FromPage(), 4);
  EXPECT_EQ(d.ToPage(), 7);
  EXPECT_EQ(d.Copies(), 2);
  EXPECT_EQ(Printer().FileName(), Dir.Path("q.pdf"));
  EXPECT_EQ(H->Dialogs().back().Kind, "PrintDialog");

  H->QueueAnswer(mrOk, "copies=0;file=" + Dir.Path("bad.pdf"));  // refused: nothing changes
  EXPECT_FALSE(d.Execute());
  H->QueueAnswer(mrCancel, "selection");
  EXPECT_FALSE(d.Execute());
  EXPECT_FALSE(Run(d, [&] {
    H->SimulateClick(Named("SelectionRadio"), 5, 9);
    H->SimulateKey(VK_ESCAPE);
  }));
  // These checks cover all three failed calls above: neither the refused answer, the cancelled one
  // nor the click before Escape may leave a trace.
  EXPECT_EQ(d.PrintRange(), prPageNums);
  EXPECT_EQ(d.Copies(), 2);
  EXPECT_EQ(Printer().FileName(), Dir.Path("q.pdf"));
}

TEST_F(PrintDialogTest, SetupReachesThePrinterOnlyWhenConfirmed) {
  TPrinterSetupDialog d(nullptr);
  ASSERT_TRUE(Run(d, [&] {
    H->SimulateClick(Named("LandscapeRadio"), 5, 9);
    dynamic_cast<TWinControl*>(Named("PaperCombo"))->SetFocus();
    H->SimulateKey(VK_END);  // Legal
    dynamic_cast<TWinControl*>(Named("ResolutionCombo"))->SetFocus();
    // One step up from the 300 that SetUp chose; another starting resolution would end elsewhere.
    H->SimulateKey(VK_UP);   // 150 dpi
    H->SimulateKey(VK_RETURN);
  }));
  EXPECT_EQ(Printer().Orientation(), poLandscape);
  EXPECT_EQ(Printer().Resolution(), 150);
  // In whole millimetres: 14 inches are 355.6, so 356, and 8.5 inches are 215.9, so 216. Landscape
  // swaps the two.
  EXPECT_EQ(Printer().GetDeviceCaps(HORZSIZE), 356);  // Legal's long side across
  EXPECT_EQ(Printer().GetDeviceCaps(VERTSIZE), 216);

  EXPECT_FALSE(Run(d, [&] {
    H->SimulateClick(Named("PortraitRadio"), 5, 9);
    H->SimulateKey(VK_ESCAPE);
  }));
  EXPECT_EQ(Printer().Orientation(), poLandscape);

  struct Case {
    std::string Value;
    bool Ok;
    TPrinterOrientation Orientation;
    int Dpi;
  };
  // Values read orientation;paper;resolution, and an empty part keeps the current setting. The
  // rows build on each other: ";;72" keeps the portrait of the row before, and the refused rows
  // expect the 72 it left behind, so their order matters.
  const Case cases[] = {
      {"portrait;A5;600", true, poPortrait, 600},
      {";;72", true, poPortrait, 72},
      {"sideways", false, poPortrait, 72},
      {";B7", false, poPortrait, 72},
      {";;1200", false, poPortrait, 72},
  };
  for (const Case& c : cases) {
    H->QueueAnswer(mrOk, c.Value);
    EXPECT_EQ(d.Execute(), c.Ok) << c.Value;
    EXPECT_EQ(Printer().Orientation(), c.Orientation) << c.Value;
    EXPECT_EQ(Printer().Resolution(), c.Dpi) << c.Value;
  }
  // A5's short side, set by the first row: the empty paper part and the refused "B7" left it
  // alone.
  EXPECT_EQ(Printer().GetDeviceCaps(HORZSIZE), 148);
}

TEST_F(PrintDialogTest, BusyPrinterRefusesBothDialogs) {
  TPrintDialog print(nullptr);
  TPrinterSetupDialog setup(nullptr);
  Printer().SetFileName(Dir.Path("busy.pdf"));
  Printer().BeginDoc();
  EXPECT_FALSE(print.Execute());
  EXPECT_EQ(print.LastError(), PDERR_INITFAILURE);
  EXPECT_FALSE(setup.Execute());
  EXPECT_EQ(setup.LastError(), PDERR_INITFAILURE);
  Printer().Abort();
  // Meant for the setup call below; the two refused calls had no answer queued. That success must
  // also reset LastError() to 0.
  H->QueueAnswer(mrOk);
  EXPECT_TRUE(setup.Execute());
  EXPECT_EQ(setup.LastError(), 0);
}

TEST_F(PrintDialogTest, ScreenshotsMatchTheReferences) {
  TPrintDialog print(nullptr);
  print.SetOptions({poPageNums});
  print.SetPrintRange(prPageNums);
  print.SetFromPage(1);
  print.SetToPage(4);
  // A fixed name replaces the temporary path from SetUp, so the picture does not depend on where
  // that folder lies.
  Printer().SetFileName("/home/user/report.pdf");
  TPrinterSetupDialog setup(nullptr);
  const ScopedTempFolder shots("quor-printdlg-shot");
  // The picture is taken inside the steps, while the form is open. Run's result is ignored, since
  // only the image matters here.
  Run(print, [&] { H->SaveScreenshot(form_, shots.Path("print.png")); });
  Run(setup, [&] { H->SaveScreenshot(form_, shots.Path("setup.png")); });
  ExpectFileMatchesReference(shots.Path("print.png"), "platform/ui/data/print_dialog.png");
  ExpectFileMatchesReference(shots.Path("setup.png"), "platform/ui/data/printer_setup_dialog.png");
}

}  // namespace
}  // namespace quor::test
