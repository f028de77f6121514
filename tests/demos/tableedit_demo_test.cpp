// The table editor demo driven by its buttons: "Edit" switching editing and "Import", an ASC
// file exported and imported back, "Random Fill" with one repaint, the attribute toggles,
// "Autosize", another matrix shown by the editor, the read-only command reflected on "Edit",
// and the screenshot.
#include <filesystem>
#include <string>

#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/tableedit_demo/mainfrm.cpp"

namespace quor::test {
namespace {

using tableedit_demo::TForm1;

class TableEditDemo : public DemoTest<TForm1> {
 protected:
  std::string TempFile(const std::string& Name) {
    std::string file = "tableedit_demo_";
    file += Name;
    return (std::filesystem::temp_directory_path() / file).string();
  }
  // Times data cell (1, TopRow) was drawn while Action ran and the form was composed once.
  int PaintsDuring(const std::function<void()>& Action) {
    int n = 0;
    F->NTabEd1->OnBeforeRenderCell = [&](TObject*, int c, int r, std::string&, TColor&, TColor&, TFontStyles&) {
      n += c == 1 && r == F->NTabEd1->TopRow();
    };
    F->UpdateNow();
    n = 0;
    Action();
    F->UpdateNow();
    F->NTabEd1->OnBeforeRenderCell = nullptr;
    return n;
  }
};

TEST_F(TableEditDemo, StartsAsTheFormSays) {
  TNTabEd* e = F->NTabEd1;
  EXPECT_EQ(F->Caption(), "Form1");
  EXPECT_EQ(e->NrOfColumns(), 7);
  EXPECT_EQ(e->NrOfRows(), 20);
  EXPECT_FALSE(e->AttribRowVisible());
  EXPECT_TRUE(e->AttribColVisible());
  EXPECT_EQ(e->TopRow(), 1) << "all 20 rows fit, so the stored top row 2 gives way";
  EXPECT_EQ(e->ColWidth(0), 80);
  EXPECT_EQ(e->ColWidth(1), 45);
  EXPECT_EQ(e->ColWidth(7), 39);
  EXPECT_FALSE(e->Options().Contains(goEditing));
  EXPECT_TRUE(F->SBColAtt->Down());
  EXPECT_FALSE(F->SBInput->Down());
}

TEST_F(TableEditDemo, EditSwitchesEditingAndImport) {
  Click(F->SBInput);
  EXPECT_TRUE(F->SBInput->Down());
  EXPECT_TRUE(F->NTabEd1->Options().Contains(goEditing));
  EXPECT_FALSE(F->SBImport->Enabled());
  Click(F->SBInput);
  EXPECT_FALSE(F->SBInput->Down());
  EXPECT_FALSE(F->NTabEd1->Options().Contains(goEditing));
  EXPECT_TRUE(F->SBImport->Enabled());
}

// "Edit", "C" and "R" toggle on their own: pressing one releases no other.
TEST_F(TableEditDemo, AttributeTogglesAreIndependent) {
  TNTabEd* e = F->NTabEd1;
  Click(F->SBInput);
  Click(F->SBColAtt);
  EXPECT_FALSE(F->SBColAtt->Down());
  EXPECT_FALSE(e->AttribColVisible());
  EXPECT_TRUE(F->SBInput->Down());
  Click(F->SBColAtt);
  EXPECT_TRUE(F->SBColAtt->Down());
  EXPECT_TRUE(e->AttribColVisible());
  Click(F->SBRowAtt);
  EXPECT_TRUE(F->SBRowAtt->Down());
  EXPECT_TRUE(e->AttribRowVisible());
  EXPECT_TRUE(F->SBColAtt->Down());
  Click(F->SBRowAtt);
  EXPECT_FALSE(F->SBRowAtt->Down());
  EXPECT_FALSE(e->AttribRowVisible());
}

TEST_F(TableEditDemo, ExportAndImportWithFourDecimals) {
  TNTabEd* e = F->NTabEd1;
  RandSeed = 7;
  Click(F->SBRandFill);
  const std::string file = TempFile("roundtrip.ASC");
  H->QueueAnswer(mrOk, file);
  Click(F->SBExport);
  ASSERT_TRUE(std::filesystem::exists(file));
  double before[8][21];
  for (int c = 1; c <= 7; ++c)
    for (int r = 1; r <= 20; ++r) before[c][r] = e->DataTable()->GetElem(c, r);
  for (int c = 1; c <= 7; ++c)
    for (int r = 1; r <= 20; ++r) e->SetElem(c, r, -1);
  H->QueueAnswer(mrOk, file);
  Click(F->SBImport);
  for (int c = 1; c <= 7; ++c)
    for (int r = 1; r <= 20; ++r)
      EXPECT_NEAR(e->DataTable()->GetElem(c, r), before[c][r], 0.5e-4 + 1e-12) << c << "," << r;
  // What was read back is written again the same.
  const std::string again = TempFile("again.ASC");
  H->QueueAnswer(mrOk, again);
  Click(F->SBExport);
  H->QueueAnswer(mrOk, again);
  Click(F->SBImport);
  for (int c = 1; c <= 7; ++c)
    for (int r = 1; r <= 20; ++r) EXPECT_NEAR(e->DataTable()->GetElem(c, r), before[c][r], 0.5e-4 + 1e-12);
  std::filesystem::remove(file);
  std::filesystem::remove(again);
}

TEST_F(TableEditDemo, RandomFillRepaintsOnce) {
  TNTabEd* e = F->NTabEd1;
  const int paints = PaintsDuring([&] { Click(F->SBRandFill); });
  EXPECT_EQ(paints, 1);
  for (int c = 1; c <= 7; ++c)
    for (int r = 1; r <= 20; ++r) {
      const double v = e->DataTable()->GetElem(c, r);
      EXPECT_GE(v, 0);
      EXPECT_LT(v, 1);
    }
  EXPECT_NE(e->DataTable()->GetElem(1, 1), e->DataTable()->GetElem(2, 1));
}

TEST_F(TableEditDemo, AutosizeFitsFromTheAttributeColumnOn) {
  TNTabEd* e = F->NTabEd1;
  Click(F->SBRowAtt);
  e->SetElem(3, 4, 123456.5);
  Click(F->SBAutoSize);
  EXPECT_GT(e->ColWidth(3), e->ColWidth(2));
  EXPECT_GT(e->ColWidth(-1), 4);
  EXPECT_NE(e->ColWidth(0), 80);
}

TEST_F(TableEditDemo, AnotherMatrixShowsItsValue) {
  TNTabEd* e = F->NTabEd1;
  Click(F->SBAssignExtMat);
  EXPECT_EQ(e->NrOfColumns(), 10);
  EXPECT_EQ(e->NrOfRows(), 10);
  EXPECT_EQ(e->DataTable()->GetElem(7, 7), 7.2);
  std::string shown;
  e->OnBeforeRenderCell = [&](TObject*, int c, int r, std::string& T, TColor&, TColor&, TFontStyles&) {
    if (c == 7 && r == 7) shown = T;
  };
  e->SetTopRow(1);
  F->UpdateNow();
  EXPECT_EQ(shown, "7.200");
  e->OnBeforeRenderCell = nullptr;
  // The form frees its matrix before the editor at exit; the editor must survive that.
  delete F->Matrix1;
  F->Matrix1 = nullptr;
  e->SetElem(7, 7, 1);
  EXPECT_EQ(e->DataTable()->GetElem(7, 7), 1);
}

TEST_F(TableEditDemo, ReadOnlyCommandIsShownOnEdit) {
  TNTabEd* e = F->NTabEd1;
  Click(F->SBInput);
  ASSERT_TRUE(F->SBInput->Down());
  e->DataPopup()->Items()->Items(8)->Click();
  EXPECT_TRUE(e->DataReadOnly());
  EXPECT_FALSE(F->SBInput->Down());
  e->DataPopup()->Items()->Items(8)->Click();
  EXPECT_TRUE(F->SBInput->Down());
}

TEST_F(TableEditDemo, Screenshot) {
  RandSeed = 3;
  Click(F->SBRandFill);
  F->NTabEd1->DataTable()->SetCellState(2, 3, 0x40);
  ExpectScreenshotMatches("tableedit_demo.png");
}

}  // namespace
}  // namespace quor::test
