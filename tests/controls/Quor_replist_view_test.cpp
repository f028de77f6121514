// The report list view driven by synthetic input on the headless backend: header rows and
// geometry, header sorting, row selection in both modes, check and radio clicks, shortened
// texts, the empty message, the indicator line, drawing colours and a reference picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/Quor_replist.h"
#include "tests/ReferenceImage.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

// Shows a list on a form of fixed size and sends it mouse and key input, then checks the rows, the
// selection, the texts and single pixels. List() builds the common data, and ClickCell() turns a
// grid position into a click and lets pending messages run before a test looks at the result. Grid
// positions count from 0 and include the header rows, while data columns and rows count from 1, so
// with one header grid row 3 is data row 3 but grid column 0 is data column 1. Setters called on
// the view also reach the data store behind it.
class ReportListTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Form->SetClientWidth(400);
    Form->SetClientHeight(300);
  }
  // Three columns of six rows: a name, a city and a number.
  TReportListView* List(int Rows = 6) {
    auto* v = Make<TReportListView>(Form.get(), Bounds(0, 0, 400, 300));
    v->SetNrOfColumns(3);
    v->SetNrOfRows(Rows);
    // The pixel positions and row heights expected further down depend on this value.
    v->SetDefaultRowHeight(18);
    const char* names[] = {"Eve", "Bob", "Dan", "Amy", "Cid", "Fay"};
    const char* cities[] = {"Rio", "Oslo", "Bern", "Rome", "Kiel", "Pisa"};
    for (int r = 1; r <= Rows; ++r) {
      // The six names repeat when a test asks for more rows.
      v->SetElem(1, r, names[(r - 1) % 6]);
      v->SetElem(2, r, cities[(r - 1) % 6]);
      v->SetElem(3, r, std::to_string(r));
    }
    v->SetColumnName(1, "Name");
    v->SetColumnName(2, "City");
    v->SetColumnName(3, "No");
    v->Loaded();
    ShowForm();
    return v;
  }
  // A click at X pixels into the cell of grid column G, grid row Y.
  void ClickCell(TReportListView* V, int G, int Y, TShiftState Shift = {}, int X = -1) {
    const TRect r = V->CellRect(G, Y);
    // A negative X means the middle of the cell; otherwise X is an offset from its left edge, used
    // to hit or miss a check box or a column border.
    const int x = X < 0 ? (r.Left + r.Right) / 2 : r.Left + X;
    H->SimulateMouseMove(V, x, (r.Top + r.Bottom) / 2);
    H->SimulateClick(V, x, (r.Top + r.Bottom) / 2, mbLeft, Shift);
    // The clock moves on after each click, so two calls on the same cell count as two single
    // clicks and not as a double click.
    H->AdvanceClock(1000);
    Application().ProcessMessages();
  }
  // Rows are collected in ascending order, so the result does not depend on the order of the
  // clicks.
  std::vector<int> Selected(TReportListView* V) {
    std::vector<int> s;
    for (int r = 1; r <= V->NrOfRows(); ++r)
      if (V->RowSelected(r)) s.push_back(r);
    return s;
  }
};

TEST_F(ReportListTest, HeaderRowsAndTheirHeights) {
  TReportListView* v = List();
  EXPECT_EQ(v->FixedRows(), 1);
  EXPECT_EQ(v->RowCount(), 7);
  v->SetCommonHeaderVisible(true);
  EXPECT_EQ(v->HeaderRows(), 2);
  EXPECT_EQ(v->FixedRows(), 2);
  EXPECT_EQ(v->RowCount(), 8);
  // With both headers grid row y shows data row y - 1: clicking grid row 3 selects row 2.
  ClickCell(v, 1, 3);
  EXPECT_EQ(v->SelectedDataRow(), 2);
  EXPECT_EQ(Selected(v), std::vector<int>({2}));
  // Both header heights are limited to the range 8 to 127: 200 becomes 127, 3 becomes 8 and 40
  // stays.
  struct Case {
    int Set, Got;
  } heights[] = {{200, 127}, {3, 8}, {40, 40}};
  for (const Case& c : heights) {
    v->SetCommonHeaderHeight(c.Set);
    v->SetColumnHeadersHeight(c.Set);
    EXPECT_EQ(v->CommonHeaderHeight(), c.Got);
    EXPECT_EQ(v->RowHeights(0), c.Got);
    EXPECT_EQ(v->RowHeights(1), c.Got);
  }
  v->SetCommonHeaderVisible(false);
  v->SetColumnHeadersVisible(false);
  EXPECT_EQ(v->FixedRows(), 0);
  // Without headers grid row 0 is a data row and has the default height.
  EXPECT_EQ(v->RowHeights(0), 18);
  v->SetNrOfRows(0);  // an empty list still shows one row
  EXPECT_EQ(v->RowCount(), 1);
}

TEST_F(ReportListTest, HeaderClicksSortDescendingThenAscendingKeepingTheRow) {
  TReportListView* v = List();
  ClickCell(v, 0, 3);  // "Dan"
  ASSERT_EQ(v->Elem(1, v->SelectedDataRow()), "Dan");
  ClickCell(v, 0, 0);
  EXPECT_FALSE(v->Data()->SortAscending());
  EXPECT_EQ(v->Elem(1, 1), "Fay");
  EXPECT_EQ(v->Elem(1, 6), "Amy");
  // The selection belongs to the record and not to the position: Dan stands in row 3 of the
  // descending list and in row 4 of the ascending one.
  EXPECT_EQ(v->Elem(1, v->SelectedDataRow()), "Dan");
  ClickCell(v, 0, 0);
  EXPECT_TRUE(v->Data()->SortAscending());
  EXPECT_EQ(v->Elem(1, 1), "Amy");
  EXPECT_EQ(v->Elem(1, v->SelectedDataRow()), "Dan");
  EXPECT_EQ(v->Data()->SortColumn(), 1);
  v->UnSort();
  EXPECT_EQ(v->Elem(1, 1), "Eve");
  // Near a border the click sizes rather than sorts.
  v->SetSortEnabled(true);
  const bool before = v->Data()->HeaderSortDirection();
  // Two pixels inside the left edge lies within the sizing zone, so the recorded header sort
  // direction must stay as it was.
  ClickCell(v, 1, 0, {}, 2);
  EXPECT_EQ(v->Data()->HeaderSortDirection(), before);
}

TEST_F(ReportListTest, SelectionModesWithShiftAndCtrl) {
  TReportListView* v = List();
  int changes = 0;
  v->OnSelectedChange = [&](TObject*) { ++changes; };
  ClickCell(v, 0, 2);
  ClickCell(v, 0, 4);
  EXPECT_EQ(Selected(v), std::vector<int>({4}));  // mode 1: one row
  EXPECT_EQ(changes, 2);
  v->SetRowSelectMode(2);
  ClickCell(v, 0, 2);
  EXPECT_EQ(Selected(v), std::vector<int>({2}));  // a plain click selects one row
  // Shift extends the selection from the row clicked before, 2, through 5.
  ClickCell(v, 0, 5, {ssShift});
  EXPECT_EQ(Selected(v), std::vector<int>({2, 3, 4, 5}));
  // With Ctrl a click toggles one row and leaves the others as they are.
  ClickCell(v, 0, 3, {ssCtrl});
  EXPECT_EQ(Selected(v), std::vector<int>({2, 4, 5}));
  ClickCell(v, 0, 6, {ssCtrl});
  EXPECT_EQ(Selected(v), std::vector<int>({2, 4, 5, 6}));
  ClickCell(v, 0, 1);
  EXPECT_EQ(Selected(v), std::vector<int>({1}));
  v->SetUseCtrlForMultiSel(false);  // then every plain click toggles
  ClickCell(v, 0, 3);
  // Row 1 was still selected from the click before the switch, so this click turns it off and
  // leaves only row 3.
  ClickCell(v, 0, 1);
  EXPECT_EQ(Selected(v), std::vector<int>({3}));
  H->SimulateClick(v, 50, 250);  // below the last row: nothing stays selected
  Application().ProcessMessages();
  EXPECT_TRUE(Selected(v).empty());
  v->SetRowSelectMode(1);
  EXPECT_TRUE(Selected(v).empty());
}

TEST_F(ReportListTest, ModeZeroKeepsTheGridSelectionInsideTheGrid) {
  TReportListView* v = List();
  ClickCell(v, 0, 2);
  v->SetRowSelectMode(0);
  EXPECT_FALSE(v->HasGridSelection());
  // Clearing the selection must still leave a rectangle within the grid's bounds, because other
  // code may use its corners as indices.
  const TGridRect s = v->Selection();
  EXPECT_LT(s.Right, v->ColCount());
  EXPECT_LT(s.Bottom, v->RowCount());
  ClickCell(v, 0, 3);
  EXPECT_TRUE(Selected(v).empty());
}

TEST_F(ReportListTest, CheckAndRadioClicks) {
  TReportListView* v = List();
  v->SetCheckedColumn(1, true);
  v->SetCheckMode(2, cmRadio);
  v->SetRowDisabled(3, true);
  std::vector<std::string> log;
  v->OnCheckedChange = [&](TObject*, bool& S, int c, int r) {
    // The handler gets the state before the click.
    log.push_back(std::to_string(c) + "," + std::to_string(r) + (S ? " was on" : " was off"));
  };
  // Eight pixels into the cell lies on the check box, while thirty, used further down, lies beyond
  // it.
  ClickCell(v, 0, 2, {}, 8);
  EXPECT_TRUE(v->Checked(1, 2));
  ClickCell(v, 0, 3, {}, 8);  // disabled
  EXPECT_FALSE(v->Checked(1, 3));
  ClickCell(v, 0, 2, {}, 8);
  EXPECT_FALSE(v->Checked(1, 2));
  ClickCell(v, 0, 4, {}, 30);  // right of the box: no toggle
  EXPECT_FALSE(v->Checked(1, 4));
  // A radio click checks its cell, whatever the veto says.
  v->OnBeforeCheckedChange = [](TObject*, bool& S, int, int) { S = false; };
  ClickCell(v, 1, 1, {}, 8);
  ClickCell(v, 1, 5, {}, 8);
  // The second radio click moved the check from row 1 to row 5, although the handler asked for
  // false both times.
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(v->Checked(2, r), r == 5) << r;
  EXPECT_EQ(v->Elem(2, 5), "Kiel");
  // The veto holds for a box.
  ClickCell(v, 0, 6, {}, 8);
  EXPECT_FALSE(v->Checked(1, 6));
  EXPECT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0], "1,2 was off");
  EXPECT_EQ(log[1], "1,2 was on");
}

TEST_F(ReportListTest, ShortenedTextsEndInDotsAndKeepWholeCharacters) {
  TReportListView* v = List();
  v->SetColumnWidth(1, 60);
  const std::string longText = "Bartholomew Fitzgerald-Smythe";
  // The cutting checks mean something only if the text is far wider than the 60-pixel column.
  ASSERT_GE(v->Canvas()->TextWidth(longText), 140);
  const std::string fit = v->FitText(longText, 1);
  ASSERT_GE(fit.size(), 4u);
  EXPECT_EQ(fit.substr(fit.size() - 3), "...");
  // Everything before the dots has to be an unchanged beginning of the full text.
  EXPECT_EQ(longText.compare(0, fit.size() - 3, fit, 0, fit.size() - 3), 0);
  EXPECT_LE(v->Canvas()->TextWidth(fit), 60);
  EXPECT_EQ(v->FitText("Bob", 1), "Bob");
  // With this alignment the cut moves to the front: the first character and the dots are kept,
  // followed by the end of the text.
  v->SetColumnAlignment(1, 1);
  const std::string right = v->FitText(longText, 1);
  EXPECT_EQ(right.substr(0, 4), "B...");
  EXPECT_EQ(right.back(), 'e');
  // Two-byte characters are counted as one and never split.
  v->SetColumnAlignment(1, 0);
  const std::string umlauts = "ÄÖÜäöüÄÖÜäöüÄÖÜäöüÄÖÜ";
  const std::string cut = v->FitText(umlauts, 1);
  const std::string head = cut.substr(0, cut.size() - 3);
  // Each of these letters takes two bytes in UTF-8, so an odd length would mean that one was
  // split.
  EXPECT_EQ(head.size() % 2, 0u);
  EXPECT_EQ(umlauts.compare(0, head.size(), head), 0);
}

// Anti-aliased glyphs: a pixel counts as ink when red clearly dominates.
bool Reddish(TColor c) {
  // A TColor keeps red in its lowest byte, so clRed, 0x0000FF, gives r = 255 and zero for the
  // other two.
  const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  return r > 160 && g < 140 && b < 140;
}

TEST_F(ReportListTest, EmptyMessageIsCentredInLines) {
  TReportListView* v = List(0);
  v->SetEmptyMessage("No data|yet");
  v->SetColorEmptyMsg(clRed);
  // The search starts below the header, so nothing drawn there can widen the box.
  const TRect box = PixelBox(v, Rect(0, 22, 400, 300), Reddish);
  EXPECT_NEAR((box.Left + box.Right) / 2, 200, 3);
  // Line i stands at y0 - 2hh - 2 + (300 - (y0 - 2hh) - hh) / 2 + i hh, y0 = header + its line.
  v->Canvas()->Font()->Assign(v->Font());
  const int hh = v->Canvas()->TextHeight("No data|yet"), y0 = 21;
  // With a text height of 13, for example, this gives 21 - 26 - 2 + (300 + 5 - 13) / 2 = -7 + 146
  // = 139.
  const int top = y0 - 2 * hh - 2 + (300 - (y0 - 2 * hh) - hh) / 2;
  EXPECT_GE(box.Top, top);
  EXPECT_LE(box.Bottom, top + 2 * hh);
  // A band is a run of pixel rows containing ink. Counting where such runs begin shows that the
  // bar in the message produced two separate lines.
  int bands = 0;
  bool in = false;
  for (int y = box.Top; y < box.Bottom; ++y) {
    bool any = false;
    for (int x = box.Left; x < box.Right && !any; ++x) any = Reddish(PixelAt(v, x, y));
    if (any && !in) ++bands;
    in = any;
  }
  EXPECT_EQ(bands, 2);
  EXPECT_EQ(PixelAt(v, 5, 200), ColorToRGB(v->Color()));
}

TEST_F(ReportListTest, InterRowIndicatorLine) {
  TReportListView* v = List();
  v->SetInterRowIndicatorColor(clRed);
  v->SetInterRowIndicatorWidth(1);
  // Position 3 puts the line above data row 3, and 0 turns it off.
  v->SetInterRowIndicatorPos(3);
  // Header 20 high, then two data rows of 18 and their lines.
  EXPECT_EQ(PixelAt(v, 100, 20 + 2 * 19), clRed);
  EXPECT_NE(PixelAt(v, 100, 20 + 1 * 19), clRed);
  v->SetInterRowIndicatorPos(0);
  EXPECT_NE(PixelAt(v, 100, 20 + 2 * 19), clRed);
}

TEST_F(ReportListTest, CellColoursShadingSelectionAndDisabledRows) {
  TReportListView* v = List();
  v->SetColorBkgdNormal(clWhite);
  v->SetColorBkgdShaded(TColor(0x00FF00));
  v->SetRowColPattern(2);
  // The sample point lies near the top right corner of the third column, clear of the single digit
  // at its left, so it gives the pure background.
  auto back = [&](int y) { return PixelAt(v, v->CellRect(2, y).Right - 3, v->CellRect(2, y).Top + 3); };
  EXPECT_EQ(back(1), TColor(0x00FF00));  // first band of two rows shaded
  EXPECT_EQ(back(2), TColor(0x00FF00));
  EXPECT_EQ(back(3), clWhite);
  v->SetRowSelected(3, true);
  // Row 3 lies in an unshaded band; the selection colour takes precedence over the pattern.
  EXPECT_EQ(back(3), v->ColorSelectedRow());
  v->SetRowDisabled(4, true);
  EXPECT_EQ(back(4), v->ColorDisabledBkgd());
  v->SetHighLightRow(5);
  EXPECT_EQ(back(5), v->ColorHigh());
  v->SetColumnPassword(2, true);
  std::string shown;
  // The hook receives the text that is about to be drawn, which lets the test read the mask
  // without looking at pixels.
  v->OnBeforeRenderCell = [&](TObject*, int c, int r, TColor&, TColor&, TColor&, TFontStyles&, std::string& t) {
    if (c == 2 && r == 1) shown = t;
  };
  v->Invalidate();
  // The hook runs only during painting, so the repaint has to happen before the check.
  Form->UpdateNow();
  // The cell holds Rio, three letters, but six stars are drawn, so the mask does not give away the
  // length.
  EXPECT_EQ(shown, "******");
}

TEST_F(ReportListTest, ArrowKeysMoveTheSelectedRow) {
  TReportListView* v = List();
  ClickCell(v, 0, 2);
  H->SimulateKey(VK_DOWN);
  Application().ProcessMessages();
  EXPECT_EQ(Selected(v), std::vector<int>({3}));
  H->SimulateKey(VK_HOME, {ssCtrl});
  Application().ProcessMessages();
  // This asks only that the marked rows and SelectedDataRow agree after Ctrl+Home, not which row
  // the key reaches.
  EXPECT_EQ(Selected(v), std::vector<int>({v->SelectedDataRow()}));
}

TEST_F(ReportListTest, InPlaceEditingKeepsChecksAndMasksPasswords) {
  TReportListView* v = List();
  v->SetColumnEditable(2, true);
  v->SetColumnPassword(2, true);
  TGridOptions o = v->Options();
  o.Exclude(goRowSelect);  // whole-row selection keeps the grid from editing
  v->SetOptions(o);
  ClickCell(v, 1, 2);
  ASSERT_TRUE(v->Options().Contains(goEditing));
  v->ShowEditor();
  ASSERT_NE(v->InplaceEditor(), nullptr);
  // The editor masks what it displays, but its text is the real one, so an edit starts from the
  // stored value.
  EXPECT_EQ(v->InplaceEditor()->PasswordChar(), '*');
  EXPECT_EQ(v->InplaceEditor()->Text(), "Oslo");
  v->InplaceEditor()->SetText("Graz");
  // Closing the editor is what writes the text back to the cell.
  v->HideEditor();
  EXPECT_EQ(v->Elem(2, 2), "Graz");
  EXPECT_EQ(v->Data()->StoredCell(2, 2), "Graz");  // the list keeps the text itself
  // A check cell keeps its state under an edit.
  v->SetCheckedColumn(1, true);
  v->SetChecked(1, 3, true);
  v->SetColumnEditable(1, true);
  // The click goes 40 pixels in, past the check box, so that it does not toggle the state under
  // test.
  ClickCell(v, 0, 3, {}, 40);
  v->ShowEditor();
  // The mask of the password column edited before must not carry over to this column.
  EXPECT_EQ(v->InplaceEditor()->PasswordChar(), '\0');
  v->InplaceEditor()->SetText("Dora");
  v->HideEditor();
  EXPECT_TRUE(v->Checked(1, 3));
  EXPECT_EQ(v->Elem(1, 3), "Dora");
}

TEST_F(ReportListTest, DoubleClickOnAHeaderBorderFitsTheColumn) {
  TReportListView* v = List();
  v->SetElem(1, 2, "A much longer name than fits");
  const TRect r = v->CellRect(0, 0);
  bool dbl = false;
  v->OnDblClick = [&](TObject*) { dbl = true; };
  H->SimulateMouseMove(v, r.Right - 2, 10);
  H->SimulateDblClick(v, r.Right - 2, 10);
  Application().ProcessMessages();
  // A double click on the border is used up by the fitting and is not passed on to the handler.
  EXPECT_FALSE(dbl);
  // The new width must equal what FittedWidth reports for the long name, not merely be larger.
  EXPECT_EQ(v->ColumnWidth(1), v->FittedWidth(1, true));
  EXPECT_GT(v->ColumnWidth(1), 100);
}

TEST_F(ReportListTest, AssignCopiesLookAndData) {
  TReportListView* a = List();
  a->SetColorText(clMaroon);
  a->SetCheckedColumn(3, true);
  a->SetColumnAlignment(2, 2);
  a->SetCommonHeaderVisible(true);
  // The target starts with a different size and its own defaults, so each value checked below must
  // come from Assign.
  auto* b = Make<TReportListView>(Form.get(), Bounds(0, 0, 10, 10));
  b->Assign(a);
  EXPECT_EQ(b->ColorText(), clMaroon);
  EXPECT_EQ(b->NrOfRows(), 6);
  EXPECT_EQ(b->Elem(2, 4), "Rome");
  EXPECT_TRUE(b->CheckedColumn(3));
  EXPECT_EQ(b->ColumnAlignment(2), 2);
  EXPECT_EQ(b->FixedRows(), 2);
  // Writing to the copy must leave the source alone, which shows that the two views do not share
  // one store.
  b->SetElem(1, 1, "changed");
  EXPECT_EQ(a->Elem(1, 1), "Eve");
}

TEST_F(ReportListTest, ReferencePicture) {
  TReportListView* v = List();
  v->SetCommonHeaderVisible(true);
  v->SetCommonHeader("Customers\nsecond line");
  v->SetCommonHeaderHeight(34);
  v->SetCheckedColumn(3, true);
  // The check and the selection are set before the sort, so the picture also shows them in the
  // places their rows move to.
  v->SetChecked(3, 2, true);
  v->SetRowSelected(4, true);
  v->SetColumnWidth(1, 60);
  // This name is too long for the 60-pixel column, which brings a shortened text into the picture.
  v->SetElem(1, 5, "Bartholomew Fitzgerald");
  v->Sort(2, -1, false);
  // The form is painted here so that the surface compared next shows the final state.
  Form->UpdateNow();
  ExpectPictureMatches(*Form->Surface(), "controls/data/replist_view.png");
}

}  // namespace
}  // namespace quor::test
