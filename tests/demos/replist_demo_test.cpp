// The report list demo driven by its controls: the records it shows, adding customers, sorting
// by a header and unsorting, the check-box column, colours, shading, grid lines, saving and
// loading with the error box, the row editor on a double click, and the screenshot.
#include <string>
#include <vector>

#include "controls/Quor_NumIO.h"
#include "platform/core/SysUtils.h"
#include "tests/TestSupport.h"
#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/replist_demo/mainfrm.cpp"

namespace quor::test {
namespace {

using replist_demo::TForm1;

class ReplistDemo : public DemoTest<TForm1> {
 protected:
  std::vector<std::string> Column(int c) {
    std::vector<std::string> out;
    for (int r = 1; r <= F->RL1->NrOfRows(); ++r) out.push_back(F->RL1->Elem(c, r));
    return out;
  }
  void ClickHeader(int Col) {
    const TRect r = F->RL1->CellRect(Col - 1, 0);
    H->SimulateMouseMove(F->RL1, (r.Left + r.Right) / 2, 10);
    H->SimulateClick(F->RL1, (r.Left + r.Right) / 2, 10);
    H->AdvanceClock(1000);
    Application().ProcessMessages();
  }
};

TEST_F(ReplistDemo, ShowsTwentyFiveCustomers) {
  TReportListView* l = F->RL1;
  EXPECT_EQ(F->Caption(), "Report List View");
  EXPECT_EQ(F->ClientWidth(), 838);
  EXPECT_EQ(l->NrOfColumns(), 6);
  EXPECT_EQ(l->NrOfRows(), 25);
  EXPECT_EQ(l->ColumnName(4), "City");
  EXPECT_EQ(l->ColumnWidth(4), 194);
  EXPECT_EQ(l->ColumnFormat(6), "[dyyyy-MM-dd][120]");
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(l->Elem(1, r), std::to_string(r));
    const std::string d = l->Elem(6, r);
    ASSERT_EQ(d.size(), 10u) << r;
    const int y = std::stoi(d.substr(0, 4)), m = std::stoi(d.substr(5, 2)), day = std::stoi(d.substr(8, 2));
    EXPECT_TRUE(y >= 1990 && y <= 2009 && m >= 1 && m <= 12 && day >= 1 && day <= 28) << d;
  }
  EXPECT_EQ(F->CSText->SelColor(), l->ColorText());
  EXPECT_EQ(F->CSBkg2->SelColor(), l->ColorBkgdShaded());
}

TEST_F(ReplistDemo, RecordsRepeatForTheSameClock) {
  const std::vector<std::string> cities = Column(4);
  TForm1 again(nullptr);
  again.Show();  // the clock has not moved since the first form showed
  std::vector<std::string> other;
  for (int r = 1; r <= 25; ++r) other.push_back(again.RL1->Elem(4, r));
  EXPECT_EQ(other, cities);
}

TEST_F(ReplistDemo, AddSortAndUnsort) {
  Click(F->BButAddRow);
  ASSERT_EQ(F->RL1->NrOfRows(), 125);
  EXPECT_EQ(F->RL1->Elem(1, 125), "125");
  const std::vector<std::string> made = Column(1);
  ClickHeader(4);
  std::vector<std::string> c = Column(4);
  for (size_t i = 1; i < c.size(); ++i) EXPECT_GE(AnsiLowerCase(c[i - 1]), AnsiLowerCase(c[i])) << i;
  ClickHeader(4);
  c = Column(4);
  for (size_t i = 1; i < c.size(); ++i) EXPECT_LE(AnsiLowerCase(c[i - 1]), AnsiLowerCase(c[i])) << i;
  Click(F->BButUnsort);
  EXPECT_EQ(Column(1), made);
}

TEST_F(ReplistDemo, CheckedColumnOneOnAndOff) {
  Click(F->SBCheckedCol1);
  EXPECT_TRUE(F->SBCheckedCol1->Down());
  EXPECT_TRUE(F->RL1->CheckedColumn(1));
  EXPECT_EQ(F->RL1->Elem(1, 3), "3");
  EXPECT_FALSE(F->RL1->Checked(1, 3));
  Click(F->SBCheckedCol1);
  EXPECT_FALSE(F->RL1->CheckedColumn(1));
  EXPECT_EQ(F->RL1->Data()->StoredCell(1, 3), "3");
}

TEST_F(ReplistDemo, ColoursPatternAndLines) {
  H->QueueAnswer(mrOk, "clYellow");
  Click(F->SpeedButton1);
  EXPECT_EQ(F->RL1->ColorBkgdNormal(), clYellow);
  EXPECT_EQ(F->CSBkg1->SelColor(), clYellow);
  H->QueueAnswer(mrCancel);
  Click(F->SpeedButton2);
  EXPECT_EQ(F->RL1->ColorBkgdShaded(), TColor(0xEAECE3));
  F->CSText->SetSelColor(clRed);
  F->CSTextChange(F->CSText);
  EXPECT_EQ(F->RL1->ColorText(), clRed);
  F->SBarRowPat->SetPosition(3);
  EXPECT_EQ(F->RL1->RowColPattern(), 3);
  Click(F->CBVertLines);
  EXPECT_TRUE(F->RL1->Options().Contains(goVertLine));
  Click(F->CBHorzLines);
  EXPECT_TRUE(F->RL1->Options().Contains(goHorzLine));
  Click(F->CBVertLines);
  EXPECT_FALSE(F->RL1->Options().Contains(goVertLine));
}

TEST_F(ReplistDemo, SaveLoadAndTheErrorBox) {
  ScopedTempFolder dir;
  Click(F->SBCheckedCol1);
  F->RL1->SetChecked(1, 2, true);
  const std::vector<std::string> last = Column(3);
  H->QueueAnswer(mrOk, dir.Path("list.txt"));
  Click(F->ButStoreXML);
  const std::string text = FileContents(dir.Path("list.xml"));
  EXPECT_NE(text.find("id=\"TestRepList\""), std::string::npos);
  Click(F->SBCheckedCol1);
  Click(F->BButAddRow);
  H->QueueAnswer(mrOk, dir.Path("list.xml"));
  Click(F->BButLoadXML);
  EXPECT_EQ(F->RL1->NrOfRows(), 25);
  EXPECT_EQ(Column(3), last);
  EXPECT_TRUE(F->SBCheckedCol1->Down());
  EXPECT_TRUE(F->RL1->Checked(1, 2));
  // A file without a list: the message box, and the list as it was.
  WriteFileBytes(dir.Path("other.xml"), "<?xml version=\"1.0\"?>\n<data/>\n");
  H->ClearDialogs();
  H->QueueAnswer(mrOk, dir.Path("other.xml"));
  Click(F->BButLoadXML);
  bool box = false;
  for (const TDialogRequest& d : H->Dialogs())
    box = box || (d.Kind == "MessageDlg" && d.Text == "could not read report list from selected file");
  EXPECT_TRUE(box);
  EXPECT_EQ(Column(3), last);
  EXPECT_TRUE(F->SBCheckedCol1->Down());
}

TEST_F(ReplistDemo, DoubleClickOpensTheRowEditor) {
  TReportListView* l = F->RL1;
  const TRect r = l->CellRect(2, 3);  // data row 3
  H->SimulateMouseMove(l, r.Left + 20, r.Top + 5);
  H->AdvanceClock(1000);
  std::string caption;
  std::string numText;
  H->QueueAction(
      [&](TCustomForm* f) {
        caption = f->Caption();
        if (auto* n = dynamic_cast<TNumIO*>(f->FindComponent("runtime_rlre_NumIO1"))) numText = n->Text();
      },
      mrCancel);
  H->SimulateDblClick(l, r.Left + 20, r.Top + 5);
  Application().ProcessMessages();
  EXPECT_EQ(caption, "Editing Row 3");
  EXPECT_EQ(numText, "3");
}

TEST_F(ReplistDemo, Screenshot) {
  // The records follow the virtual clock the form showed at, which earlier tests of the same
  // process moved on: fill them again as a fresh run's first form does (its clock starts at 10^6).
  RandSeed = 1000000;
  for (int n = 1; n <= F->RL1->NrOfRows(); ++n) F->FillRow(n);
  F->RL1->SetRowSelected(2, true);
  ExpectScreenshotMatches("replist_demo.png");
}

}  // namespace
}  // namespace quor::test
