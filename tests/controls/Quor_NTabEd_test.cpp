// The numeric table editor: the layout over its table (attribute column and row, widths,
// precision, clamps), the texts and colours of cells, editing by synthetic input (typed
// numbers, the pick list, first and second click, Enter, Escape, the heading and comment
// editors), the pop-up commands and the exchange of blocks through the clipboard.
#include "controls/Quor_NTabEd.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "math/Quor_matrix.h"
#include "platform/graphics/Clipboard.h"
#include "platform/ui/StdCtrls.h"
#include "tests/ReferenceImage.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

using Key = std::pair<int, int>;

// One cell as the editor hands it to OnBeforeRenderCell. Looking up a cell that was not drawn
// inserts this default into the map, so it reads as empty text with both colours clNone.
struct Rendered {
  std::string Text;
  TColor Ink = clNone, Back = clNone;
  bool Bold = false;
};

// Two coordinate systems meet here. Centre, Click and SetSelection take grid cells, heading and
// attribute cells included, while Render and the table calls take data cells. In a new editor grid
// column = data column + 2 - 1, so Click(e, 2, 1) hits data cell (1, 1). Rows agree until the
// attribute row is shown, which moves the data one grid row down.
class NTabEdTest : public UiTest {
 protected:
  // The base goes first because Form is used right after it. The client size equals the default
  // bounds in Editor, so a default editor fills the form.
  void SetUp() override {
    UiTest::SetUp();
    Form->SetClientWidth(480);
    Form->SetClientHeight(260);
  }
  // Loaded is called by hand because the editor is built in code and not read from a form stream.
  // Loops that call this once per pass delete the editor at the end of the pass.
  TNTabEd* Editor(TRect R = Bounds(0, 0, 480, 260)) {
    auto* e = Make<TNTabEd>(Form.get(), R);
    e->Loaded();
    ShowForm();
    return e;
  }
  // Every data cell as drawn on the next composition.
  std::map<std::pair<int, int>, Rendered> Render(TNTabEd* E) {
    std::map<std::pair<int, int>, Rendered> cells;
    // Only records what the editor proposes; nothing is changed through the references, so the
    // cells are drawn as they would be without the handler. It replaces any handler the test had
    // set.
    E->OnBeforeRenderCell = [&](TObject*, int c, int r, std::string& T, TColor& Ink, TColor& Back,
                                TFontStyles& St) { cells[Key(c, r)] = {T, Ink, Back, St.Contains(fsBold)}; };
    // Marks the whole editor as stale, so that UpdateNow draws cells that have not changed as
    // well.
    E->Invalidate();
    Form->UpdateNow();
    // The handler holds a reference to the local map, so it must be gone before the function
    // returns; a later paint would write into a dead object.
    E->OnBeforeRenderCell = nullptr;
    return cells;
  }
  // The centre of a cell in grid coordinates.
  TPoint Centre(TNTabEd* E, int GCol, int GRow) {
    const TRect r = E->CellRect(GCol, GRow);
    return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  // A full click with the pointer moved there first. The clock then runs on by a second, so two
  // calls on the same cell count as two single clicks and not as a double click.
  void Click(TNTabEd* E, int GCol, int GRow, TMouseButton B = mbLeft) {
    const TPoint p = Centre(E, GCol, GRow);
    H->SimulateMouseMove(E, p.X, p.Y);
    H->SimulateClick(E, p.X, p.Y, B);
    H->AdvanceClock(1000);
    Application().ProcessMessages();
  }
  // Escape is sent only while a menu is open. Without one it would reach the focused control,
  // where it can end a cell edit.
  void CloseMenu() {
    if (MenuIsOpen()) H->SimulateKey(VK_ESCAPE);
    Application().ProcessMessages();
  }
};

// ---- layout

TEST_F(NTabEdTest, NewEditorShowsThreeByFourWithTheAttributeColumn) {
  // Five columns are the heading, the attribute column and three data columns; five rows are the
  // heading and four data rows. AttribRowVisible governs the extra column and AttribColVisible the
  // extra row.
  TNTabEd* e = Editor();
  EXPECT_EQ(e->NrOfColumns(), 3);
  EXPECT_EQ(e->NrOfRows(), 4);
  EXPECT_EQ(e->ColCount(), 5);
  EXPECT_EQ(e->RowCount(), 5);
  EXPECT_EQ(e->FixedCols(), 2);
  EXPECT_EQ(e->FixedRows(), 1);
  EXPECT_TRUE(e->AttribRowVisible());
  EXPECT_FALSE(e->AttribColVisible());
  EXPECT_EQ(e->ColWidth(0), 80);
  // Widths are indexed by data column: 0 is the heading column and -1 the attribute column.
  EXPECT_EQ(e->ColWidth(-1), 32);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(e->ColPrecision(c), 3);
  EXPECT_EQ(e->DataPopup()->Name(), "PopupDTAction");
  EXPECT_EQ(e->HeadingPopup()->Name(), "PopupHTAction");
  // Later tests reach the commands by their index in these menus, so inserting or moving an item
  // means adapting those indices too.
  ASSERT_EQ(e->DataPopup()->Items()->Count(), 12);
  EXPECT_EQ(e->DataPopup()->Items()->Items(0)->Name(), "DIt1");
  EXPECT_EQ(e->DataPopup()->Items()->Items(3)->Items(2)->Name(), "U2It3");
  EXPECT_EQ(e->DataPopup()->Items()->Items(9)->Caption(), "Extract from Clipboard");
  EXPECT_EQ(e->HeadingPopup()->Items()->Items(4)->Name(), "HIt5");
}

TEST_F(NTabEdTest, GrowingColumnsCopiesWidthAndPrecisionOfTheLastOne) {
  TNTabEd* e = Editor();
  int setups = 0;
  e->OnChangeSetup = [&](TObject*) { ++setups; };
  e->SetColWidth(3, 77);
  e->SetColPrecision(3, 5);
  e->SetNrOfColumns(5);
  // Adding two columns gives one event, and setting a width or a precision beforehand gives none.
  EXPECT_EQ(setups, 1);
  EXPECT_EQ(e->ColCount(), 7);
  for (int c : {4, 5}) {
    EXPECT_EQ(e->ColWidth(c), 77) << c;
    EXPECT_EQ(e->ColPrecision(c), 5) << c;
  }
  e->SetNrOfRows(9);
  EXPECT_EQ(e->RowCount(), 10);
  EXPECT_EQ(setups, 2);
}

TEST_F(NTabEdTest, HidingAndShowingAttributesKeepsEveryWidth) {
  TNTabEd* e = Editor();
  int layouts = 0;
  e->OnLayoutChanged = [&](TObject*) { ++layouts; };
  const int widths[] = {41, 52, 63};
  // Three different widths, so that a shift by one grid column would show when the attribute
  // column goes and comes back.
  for (int c = 1; c <= 3; ++c) e->SetColWidth(c, widths[c - 1]);
  e->SetColWidth(-1, 30);
  // Drops the events of the width changes above; from here only the switching of visibility is
  // counted.
  layouts = 0;
  e->SetAttribRowVisible(false);
  EXPECT_EQ(e->FixedCols(), 1);
  EXPECT_EQ(e->ColCount(), 4);
  // The hidden column reads as 0, yet its 30 pixels are kept and return when it is shown again.
  EXPECT_EQ(e->ColWidth(-1), 0);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(e->ColWidth(c), widths[c - 1]);
  e->SetAttribRowVisible(false);  // no change, no event
  e->SetAttribRowVisible(true);
  EXPECT_EQ(e->ColWidth(-1), 30);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(e->ColWidth(c), widths[c - 1]);
  EXPECT_EQ(layouts, 2);

  // Row 2 has the same number in the grid and in the data while the attribute row is hidden; once
  // it is shown, data row 2 is grid row 3.
  e->SetRowHeight(0, 30);
  e->SetRowHeight(2, 33);
  e->SetAttribColVisible(true);
  EXPECT_EQ(e->FixedRows(), 2);
  EXPECT_EQ(e->RowCount(), 6);
  EXPECT_EQ(e->RowHeights(1), 30);  // the attribute row takes the heading's height
  EXPECT_EQ(e->RowHeights(3), 33);  // data row 2 moved one down with its height
  e->SetAttribColVisible(false);
  EXPECT_EQ(e->RowHeights(2), 33);
  EXPECT_EQ(e->RowCount(), 5);
}

TEST_F(NTabEdTest, LeftColAndTopRowAreClampedToTheData) {
  // Small enough that 20 columns and 50 rows cannot all be visible, so there is something to
  // scroll.
  TNTabEd* e = Editor(Bounds(0, 0, 200, 120));
  e->SetNrOfColumns(20);
  e->SetNrOfRows(50);
  e->SetAttribColVisible(true);
  struct Case { int Set, Want; };
  for (const Case k : {Case{-3, 1}, Case{0, 1}, Case{5, 5}}) {
    e->SetTopRow(k.Set);
    EXPECT_EQ(e->TopRow(), k.Want) << k.Set;
    // The base class counts grid rows. With the heading and the attribute row above the data, data
    // row 5 is grid row 6.
    EXPECT_EQ(e->TCustomGrid::TopRow(), k.Want + 1);
    e->SetLeftCol(k.Set);
    EXPECT_EQ(e->LeftCol(), k.Want) << k.Set;
  }
  e->SetTopRow(1000);
  // Scrolling stops at the last page, whose first row depends on how many rows fit, hence a range
  // and not one number.
  EXPECT_GE(e->TopRow(), 40);
  EXPECT_LE(e->TopRow(), 50);
  e->SetLeftCol(1000);
  EXPECT_LE(e->LeftCol(), 20);
}

TEST_F(NTabEdTest, NumWidthAndPrecisionClamps) {
  TNTabEd* e = Editor();
  int layouts = 0;
  e->OnLayoutChanged = [&](TObject*) { ++layouts; };
  struct W { int Set, Want; };
  // The order of the cases matters, because a refused value leaves the one before it: 21 leaves 1,
  // and -4 leaves the 5 just set. The accepted range is 1 to 20.
  for (const W k : {W{0, 1}, W{21, 1}, W{20, 20}, W{5, 5}, W{-4, 5}}) {
    layouts = 0;
    e->SetNumWidth(k.Set);
    EXPECT_EQ(e->NumWidth(), k.Want) << k.Set;
    EXPECT_EQ(layouts, 1) << "OnLayoutChanged fires also when refused";
  }
  struct P { int Set, Read; };
  // Values just above 10 are cut to 10, while 128, 200 and -1 all read back as 255. So 12 gives
  // 10, but 200 does not.
  for (const P k : {P{12, 10}, P{10, 10}, P{200, 255}, P{128, 255}, P{-1, 255}, P{0, 0}, P{4, 4}}) {
    e->SetColPrecision(2, k.Set);
    EXPECT_EQ(e->ColPrecision(2), k.Read) << k.Set;
  }
  // Columns 0 and 4 lie outside the three data columns. The calls must be ignored and must not
  // spill over into columns 1 and 3.
  e->SetColPrecision(0, 5);
  e->SetColPrecision(4, 5);
  EXPECT_EQ(e->ColPrecision(1), 3);
  EXPECT_EQ(e->ColPrecision(3), 3);
}

TEST_F(NTabEdTest, CellTextsFollowStateScaleAndPrecision) {
  TNTabEd* e = Editor();
  TDataTable* t = e->DataTable();
  t->SetElem(1, 1, 3.14159);
  // State bit 1 hides the stored 2.5 behind "-nan-", and state 2 gives an empty text. The value
  // itself stays in the table.
  t->SetElem(1, 2, 2.5);
  t->SetCellState(1, 2, 1);
  t->SetCellState(1, 3, 2);
  t->SetElem(1, 4, -1234.5);
  e->SetColPrecision(1, 1);
  t->SetMScaleType(2, stNominal);
  t->SetNominalID(2, 3, "red");
  t->SetNominalID(2, 120, "far");  // identifiers beyond 25 are the table's too
  // Nominal values are rounded before the lookup: 3.4 becomes 3 and finds "red". 30 has no
  // identifier and falls back to the scale's name and the number.
  t->SetElem(2, 1, 3.4);
  t->SetElem(2, 2, 30);
  t->SetElem(2, 3, 120);
  t->SetMScaleType(3, stOrdinal);
  t->SetElem(3, 1, 7);
  auto cells = Render(e);
  EXPECT_EQ(cells[Key(1, 1)].Text, "3.1");
  EXPECT_EQ(cells[Key(1, 2)].Text, "-nan-");
  EXPECT_EQ(cells[Key(1, 3)].Text, "");
  EXPECT_EQ(cells[Key(1, 4)].Text, "-1234.5");
  EXPECT_EQ(cells[Key(2, 1)].Text, "red");
  EXPECT_EQ(cells[Key(2, 2)].Text, "Nominal:30");
  EXPECT_EQ(cells[Key(2, 3)].Text, "far");
  EXPECT_EQ(cells[Key(3, 1)].Text, "Ordinal:7");
  t->SetElem(3, 2, 1e300);  // beyond any integer: shown, not rounded
  // Only the prefix and the first digit are compared, which leaves the format of so large a number
  // open.
  EXPECT_EQ((Render(e)[Key(3, 2)].Text.substr(0, 9)), "Ordinal:1");
}

TEST_F(NTabEdTest, MarksAndSelectionColourTheCells) {
  TNTabEd* e = Editor();
  TDataTable* t = e->DataTable();
  // 0x40 is mark A and 0x80 mark B; 0xC0 carries both and has an ink colour of its own.
  t->SetCellState(1, 1, 0x40);
  t->SetCellState(2, 1, 0x80);
  t->SetCellState(3, 1, 0xC0);
  e->SetSelection(TGridRect{2, 3, 4, 4});  // data columns 1..3 of rows 3 and 4
  auto cells = Render(e);
  struct Case { int C, R; TColor Ink; bool Bold; };
  // The last two cases are unmarked cells, one outside the selection and one inside it, so they
  // show the plain ink and the ink of the selected range.
  for (const Case k : {Case{1, 1, clRed, true}, Case{2, 1, clBlue, true}, Case{3, 1, TColor(0xCC00BB), true},
                       Case{1, 2, TColor(0x002000), false}, Case{2, 4, TColor(0x80552C), false}}) {
    EXPECT_EQ(cells[Key(k.C, k.R)].Ink, k.Ink) << k.C << "," << k.R;
    EXPECT_EQ(cells[Key(k.C, k.R)].Bold, k.Bold) << k.C << "," << k.R;
  }
  EXPECT_EQ(cells[Key(2, 4)].Back, TColor(0xF8E8E0));
  e->SetBoldMarks(false);
  EXPECT_FALSE((Render(e)[Key(1, 1)].Bold));

  // Pixels: a marked "0.000" shows red ink, an unmarked one none; the selected block's
  // background is the range colour.
  e->SetSelection(TGridRect{2, 2, 2, 2});
  // Searches the whole cell, since where the strokes fall depends on the font. The comparison is
  // exact, so blended edge pixels do not count.
  auto has = [&](int GCol, int GRow, TColor C) {
    const TRect r = e->CellRect(GCol, GRow);
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        if (PixelAt(e, x, y) == C) return true;
    return false;
  };
  e->SetBoldMarks(true);
  e->SetColorMarkedA(TColor(0x0000FF));
  EXPECT_TRUE(has(2, 1, TColor(0x0000FF)));
  EXPECT_FALSE(has(3, 2, TColor(0x0000FF)));
  e->SetSelection(TGridRect{3, 3, 4, 4});
  const TPoint p = Centre(e, 4, 4);
  // The point lies left of the centre and just above the lower edge, where the background shows
  // and not the digits.
  EXPECT_EQ(PixelAt(e, p.X - 15, e->CellRect(4, 4).Bottom - 2), TColor(0xF8E8E0));
}

TEST_F(NTabEdTest, ReferenceScreenshot) {
  TNTabEd* e = Editor();
  TDataTable* t = e->DataTable();
  e->SetAttribColVisible(true);
  // The values run from 1.375 to 4.25, differ in each cell and are exact with three decimals, so
  // the picture does not depend on rounding. Column 2, row 3 holds 2.5 + 0.375 = 2.875.
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 4; ++r) t->SetElem(c, r, c * 1.25 + r / 8.0);
  t->SetCellState(1, 2, 0x40);
  t->SetCellState(2, 3, 1);
  t->SetColAttrib(2, 7);
  t->SetColName(1, "Mass");
  // With both attribute strips shown this covers data columns 2 to 3 and data rows 2 to 3. The
  // cell that is not a number lies inside, the marked one outside.
  e->SetSelection(TGridRect{3, 3, 4, 4});
  Form->UpdateNow();
  ExpectPictureMatches(*Form->Surface(), "controls/data/ntabed_layout.png");
}

// ---- editing

TEST_F(NTabEdTest, TypedTextBecomesValueOrNotANumber) {
  TNTabEd* e = Editor();
  TDataTable* t = e->DataTable();
  // Enter would otherwise move on to the next cell.
  e->SetAutoAdvance(false);
  Click(e, 2, 1);
  // Typing on a selected cell opens its editor, so no second click is needed. The comma is read as
  // a decimal point.
  H->SimulateText("3,25");
  H->SimulateKey(VK_RETURN);
  EXPECT_DOUBLE_EQ(t->GetElem(1, 1), 3.25);
  EXPECT_EQ(t->GetCellState(1, 1), 0);

  t->SetCellState(2, 1, 0xC0);
  t->SetElem(2, 1, 8);
  Click(e, 3, 1);
  H->SimulateText("abc");
  H->SimulateKey(VK_RETURN);
  // The state is replaced as a whole: 0xC0 becomes 1. The old value 8 stays in the table behind
  // "-nan-".
  EXPECT_EQ(t->GetCellState(2, 1), 1) << "not a number, marks gone";
  EXPECT_DOUBLE_EQ(t->GetElem(2, 1), 8);
  EXPECT_EQ((Render(e)[Key(2, 1)].Text), "-nan-");
}

TEST_F(NTabEdTest, FirstClickSelectsSecondClickEdits) {
  TNTabEd* e = Editor();
  Click(e, 3, 2);
  EXPECT_FALSE(e->EditorMode());
  EXPECT_EQ(e->Col(), 3);
  Click(e, 3, 2);
  EXPECT_TRUE(e->EditorMode());
  // A click on another cell starts the count again, so it selects and closes the open editor.
  Click(e, 4, 3);
  EXPECT_FALSE(e->EditorMode());
  e->SetDataReadOnly(true);
  // This is the second click on the same cell, which would open the editor if the data were
  // writable.
  Click(e, 4, 3);
  EXPECT_FALSE(e->EditorMode());
  EXPECT_FALSE(e->Options().Contains(goEditing));
}

// Two editors: a click in one must not count as the first click of the other.
TEST_F(NTabEdTest, ClickedCellIsKeptPerEditor) {
  TNTabEd* a = Editor(Bounds(0, 0, 230, 200));
  auto* b = Make<TNTabEd>(Form.get(), Bounds(240, 0, 230, 200));
  b->Loaded();
  Application().ProcessMessages();
  Click(a, 3, 2);
  Click(b, 3, 2);
  EXPECT_FALSE(b->EditorMode());
  Click(a, 3, 2);
  EXPECT_FALSE(a->EditorMode()) << "b's click came between";
  // The heading command acts on the heading clicked in its own editor.
  Click(a, 3, 0, mbRight);
  CloseMenu();
  Click(b, 4, 0, mbRight);
  CloseMenu();
  // The last heading clicked in a is grid column 3, data column 2. If the clicked heading were
  // shared, b's click on grid column 4 would make the command step column 3 instead.
  a->HeadingPopup()->Items()->Items(1)->Click();
  // The precision command opens its menu again for the next step, so it has to be closed once
  // more.
  CloseMenu();
  EXPECT_EQ(a->ColPrecision(2), 2);
  EXPECT_EQ(a->ColPrecision(3), 3);
}

TEST_F(NTabEdTest, EnterAdvancesInItsDirection) {
  struct Case { TOrientation Dir; int Col, Row; };
  // Both cases start at grid cell (2, 1): vertically Enter goes to row 2 of the same column,
  // horizontally to column 3 of the same row.
  for (const Case k : {Case{orVert, 2, 2}, Case{orHoriz, 3, 1}}) {
    TNTabEd* e = Editor();
    e->SetAutoAdvanceDir(k.Dir);
    Click(e, 2, 1);
    H->SimulateText("5");
    H->SimulateKey(VK_RETURN);
    EXPECT_DOUBLE_EQ(e->DataTable()->GetElem(1, 1), 5);
    EXPECT_EQ(e->Col(), k.Col);
    EXPECT_EQ(e->Row(), k.Row);
    delete e;
  }
}

TEST_F(NTabEdTest, EscapeLeavesTheCellAsItWas) {
  TNTabEd* e = Editor();
  TDataTable* t = e->DataTable();
  t->SetElem(1, 1, 3.14159);
  t->SetCellState(1, 1, 0x40);
  Click(e, 2, 1);
  Click(e, 2, 1);
  ASSERT_TRUE(e->EditorMode());
  // The editor holds the rounded text. Writing it back would turn 3.14159 into 3.142, which is why
  // the comparison after Escape is exact.
  EXPECT_EQ(e->InplaceEditor()->Text(), "3.142");
  H->SimulateText("x9");
  H->SimulateKey(VK_ESCAPE);
  EXPECT_FALSE(e->EditorMode());
  EXPECT_EQ(t->GetElem(1, 1), 3.14159);
  EXPECT_EQ(t->GetCellState(1, 1), 0x40);
}

TEST_F(NTabEdTest, PickListChoosesAndAddsIdentifiers) {
  TNTabEd* e = Editor();
  TDataTable* t = e->DataTable();
  t->SetMScaleType(1, stNominal);
  t->SetNominalID(1, 1, "red");
  t->SetNominalID(1, 2, "green");
  // Number 40 leaves a gap on purpose: the list holds only the identifiers in use, so "violet" is
  // entry 2 and its position is not its number.
  t->SetNominalID(1, 40, "violet");
  e->SetNomEditDropDownCount(5);
  t->SetElem(1, 1, 1);
  Click(e, 2, 1);
  Click(e, 2, 1);
  auto* list = dynamic_cast<TInplaceEditList*>(e->InplaceEditor());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->EditStyle(), esPickList);
  EXPECT_EQ(list->DropDownRows(), 5);
  ASSERT_EQ(list->PickList()->Count(), 3);
  EXPECT_EQ(list->PickList()->Strings(0), "red");
  EXPECT_EQ(list->PickList()->Strings(2), "violet");
  EXPECT_EQ(list->Text(), "red");
  // Typing must replace "red" and not add to it.
  list->SelectAll();
  H->SimulateText("GREEN");
  H->SimulateKey(VK_RETURN);  // advances to row 2
  // "GREEN" matches the existing "green" whatever the case and stores its number 2; no new
  // identifier is made.
  EXPECT_EQ(t->GetElem(1, 1), 2);
  EXPECT_EQ(t->GetCellState(1, 1), 0);

  H->SimulateText("blue");
  H->SimulateKey(VK_RETURN);
  // An unknown name takes the lowest free number. 1 and 2 are taken, so "blue" becomes 3, well
  // before 40.
  EXPECT_EQ(t->GetElem(1, 2), 3);
  EXPECT_EQ(t->GetNominalID(1, 3), "blue");
  EXPECT_EQ(t->GetNominalID(1, 4), "") << "no identifier for the prefixes typed";
  EXPECT_EQ(t->GetCellState(1, 2), 0);
  // A plain column edits in a plain box.
  Click(e, 3, 1);
  Click(e, 3, 1);
  EXPECT_EQ(dynamic_cast<TInplaceEditList*>(e->InplaceEditor())->EditStyle(), esSimple);
}

TEST_F(NTabEdTest, HeadingEditorStoresNamesAndAttributes) {
  TNTabEd* e = Editor();
  e->SetAttribColVisible(true);
  int headings = 0, attribs = 0;
  e->OnHeadingChanged = [&](TObject*) { ++headings; };
  e->OnAttributeChanged = [&](TObject*) { ++attribs; };
  // EditHeading takes grid cells: (2, 0) is the heading of data column 1, and with the attribute
  // row shown (3, 1) is the attribute of data column 2.
  e->EditHeading(2, 0);
  ASSERT_TRUE(e->HeadingEditActive());
  EXPECT_EQ(e->HeadingEditor()->Text(), "C-1");
  e->HeadingEditor()->SelectAll();
  H->SimulateText("Mass");
  H->SimulateKey(VK_RETURN);
  EXPECT_FALSE(e->HeadingEditActive());
  EXPECT_EQ(e->ColName(1), "Mass");
  EXPECT_EQ(headings, 1);

  struct Case { std::string Typed; int Want; };
  // Attributes are rounded and held within 0 to 255: 300 gives 255, -4 gives 0 and "7,6" gives 8.
  // Text that is no number leaves the 8 from the case before, so the order matters.
  for (const Case& k : {Case{"300", 255}, Case{"-4", 0}, Case{"7,6", 8}, Case{"abc", 8}}) {
    e->EditHeading(3, 1);
    e->HeadingEditor()->SelectAll();
    H->SimulateText(k.Typed);
    H->SimulateKey(VK_RETURN);
    EXPECT_EQ(e->ColAttrib(2), k.Want) << k.Typed;
  }
  // "abc" raises no event, so four entries give three. Each stored attribute raises
  // OnHeadingChanged too, which brings that count from 1 to 4.
  EXPECT_EQ(attribs, 3);
  EXPECT_EQ(headings, 4);
  // The attribute row occupies grid row 1, so grid row 2 is the heading of data row 1.
  e->EditHeading(0, 2);
  e->HeadingEditor()->SelectAll();
  H->SimulateText("gone");
  H->SimulateKey(VK_ESCAPE);
  EXPECT_EQ(e->RowName(1), "R-1");
  e->EditHeading(1, 1);  // the fixed top-left block has no heading
  EXPECT_FALSE(e->HeadingEditActive());
}

TEST_F(NTabEdTest, ChangePrecisionStepsDownAndWrapsToTen) {
  TNTabEd* e = Editor();
  int layouts = 0;
  e->OnLayoutChanged = [&](TObject*) { ++layouts; };
  Click(e, 3, 0, mbRight);
  ASSERT_TRUE(MenuIsOpen());
  TMenuItem* items = e->HeadingPopup()->Items();
  EXPECT_EQ(items->Items(2)->Caption(), "Select Column");
  EXPECT_TRUE(items->Items(1)->Enabled());
  // Starts from the default 3. Below 0 comes 255, and the step after that lands on 10, from where
  // it can go down again.
  for (int want : {2, 1, 0, 255, 10}) {
    TMenuItem* item = items->Items(1);
    // Asked for anew in each pass, because the command closes the menu and opens it again.
    const TRect r = MenuItemScreenRect(item);
    ASSERT_FALSE(IsRectEmpty(r)) << "the menu opens again for the next step";
    H->SimulateScreenClick((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    Application().ProcessMessages();
    EXPECT_EQ(e->ColPrecision(2), want);
  }
  EXPECT_EQ(layouts, 5);
  CloseMenu();
  // On a row heading the same menu serves rows: the caption changes, and precision, which belongs
  // to columns, is disabled.
  Click(e, 0, 2, mbRight);
  EXPECT_EQ(items->Items(2)->Caption(), "Select Row");
  EXPECT_FALSE(items->Items(1)->Enabled());
  CloseMenu();
}

TEST_F(NTabEdTest, HeadingMenuInsertsAndDeletesAtTheClickedHeading) {
  TNTabEd* e = Editor();
  TMenuItem* items = e->HeadingPopup()->Items();
  e->SetColPrecision(2, 6);
  Click(e, 3, 0, mbRight);
  CloseMenu();
  // The clicked heading is remembered after the menu has closed, so the command can be called
  // directly. The new column goes in at data column 2 and takes over its 6 decimals.
  items->Items(3)->Click();
  EXPECT_EQ(e->NrOfColumns(), 4);
  EXPECT_EQ(e->ColName(2), "(...)");
  EXPECT_EQ(e->ColPrecision(2), 6);
  EXPECT_EQ(e->ColPrecision(3), 6) << "the old column 2 moved right with its decimals";
  int setups = 0;
  e->OnChangeSetup = [&](TObject*) { ++setups; };
  // No new click is needed: the remembered heading is still column 2, now the inserted one, so
  // deleting it brings "C-2" back to its place.
  items->Items(4)->Click();
  EXPECT_EQ(e->NrOfColumns(), 3);
  EXPECT_EQ(e->ColName(2), "C-2");
  EXPECT_EQ(setups, 1);
  Click(e, 0, 3, mbRight);
  CloseMenu();
  items->Items(3)->Click();
  EXPECT_EQ(e->NrOfRows(), 5);
  EXPECT_EQ(e->RowName(3), "(...)");
  items->Items(2)->Click();
  // The row selection spans the data columns only, grid columns 2 to 4, without the heading and
  // the attribute column.
  EXPECT_EQ(e->Selection(), (TGridRect{2, 3, 4, 3}));
  e->SetDataReadOnly(true);
  Click(e, 0, 3, mbRight);
  EXPECT_FALSE(items->Items(3)->Enabled());
  EXPECT_FALSE(items->Items(4)->Enabled());
  EXPECT_TRUE(items->Items(2)->Enabled());
  CloseMenu();
}

TEST_F(NTabEdTest, CommentEditorAndBlockedPopups) {
  TNTabEd* e = Editor();
  int changes = 0;
  e->OnChange = [&](TObject*) { ++changes; };
  // A right click on the top-left corner opens the comment editor in place of a menu.
  Click(e, 0, 0, mbRight);
  ASSERT_TRUE(e->CommentEditActive());
  EXPECT_TRUE(e->CommentEditor()->Visible());
  H->SimulateText("dry run");
  H->SimulateKey(VK_RETURN);
  EXPECT_FALSE(e->CommentEditActive());
  EXPECT_EQ(e->Comment(), "dry run");
  EXPECT_EQ(changes, 1);

  // The block covers the comment editor as well as the menus for data cells and headings.
  e->SetBlockInternalPopup(true);
  Click(e, 0, 0, mbRight);
  EXPECT_FALSE(e->CommentEditActive());
  Click(e, 2, 2, mbRight);
  EXPECT_FALSE(MenuIsOpen());
  Click(e, 2, 0, mbRight);
  EXPECT_FALSE(MenuIsOpen());
}

TEST_F(NTabEdTest, PasteIsOfferedOnlyAfterCopyAndWhileWritable) {
  TNTabEd* e = Editor();
  TMenuItem* paste = e->DataPopup()->Items()->Items(7);
  TMenuItem* readonly = e->DataPopup()->Items()->Items(8);
  int popups = 0;
  e->OnBeforePopup = [&](TObject*, TPopupMenu*) { ++popups; };
  Click(e, 2, 1, mbRight);
  EXPECT_TRUE(MenuIsOpen());
  EXPECT_FALSE(paste->Enabled());
  EXPECT_TRUE(readonly->HasBitmap());
  CloseMenu();
  // Fills the buffer that paste reads from; until then the command has nothing to offer.
  e->CopyBlock();
  Click(e, 2, 1, mbRight);
  EXPECT_TRUE(paste->Enabled());
  CloseMenu();
  readonly->Click();
  EXPECT_TRUE(e->DataReadOnly());
  Click(e, 2, 1, mbRight);
  EXPECT_FALSE(paste->Enabled());
  CloseMenu();
  // One event for each of the three right clicks, whether paste was enabled or not.
  EXPECT_EQ(popups, 3);
}

TEST_F(NTabEdTest, MarkCommandsCoverTheirRange) {
  TNTabEd* e = Editor();
  TDataTable* t = e->DataTable();
  e->SetSelection(TGridRect{3, 2, 3, 3});  // data column 2, rows 2..3
  struct Case { int Menu, Sub; int Cells; };
  // Menu 0 marks A: Range 2 cells, Column 4, Row 6, All 12.
  for (const Case k : {Case{0, 0, 2}, Case{0, 1, 4}, Case{0, 2, 6}, Case{0, 3, 12}}) {
    // Resets the marks of the pass before, so each count stands alone. Bit 1 is set everywhere to
    // show that marking adds 0x40 and keeps the rest, giving 0x41.
    t->SetAllCellStates(1);
    e->DataPopup()->Items()->Items(k.Menu)->Items(k.Sub)->Click();
    int marked = 0;
    for (int c = 1; c <= 3; ++c)
      for (int r = 1; r <= 4; ++r) {
        marked += t->GetCellState(c, r) == 0x41;
        EXPECT_TRUE(t->GetCellState(c, r) & 1) << "other bits stay";
      }
    EXPECT_EQ(marked, k.Cells) << k.Sub;
  }
  // The last pass marked all twelve cells, so this takes cell (1, 1) from 0x41 back to 1.
  e->DataPopup()->Items()->Items(2)->Items(3)->Click();  // unmark A everywhere
  EXPECT_EQ(t->GetCellState(1, 1), 1);
}

TEST_F(NTabEdTest, ClearAndToggleEmptyActOnTheBlock) {
  TNTabEd* e = Editor();
  TDataTable* t = e->DataTable();
  int pastes = 0, changes = 0, states = 0;
  e->OnPaste = [&](TObject*) { ++pastes; };
  e->OnChange = [&](TObject*) { ++changes; };
  e->OnCellStateChanged = [&](TObject*) { ++states; };
  t->SetElem(1, 1, 4);
  t->SetCellState(1, 1, 0x41);
  t->SetElem(2, 1, 5);
  // Setting up the table may have raised OnChange, so that count restarts here. The state count is
  // not reset: its expected 1 also means that SetCellState on the table itself raises no
  // OnCellStateChanged.
  changes = 0;
  e->SetSelection(TGridRect{2, 1, 2, 2});
  e->ClearBlock();
  EXPECT_EQ(t->GetElem(1, 1), 0);
  EXPECT_EQ(t->GetCellState(1, 1), 0);
  EXPECT_EQ(t->GetElem(2, 1), 5);
  // The block has two cells, but each event comes once for the whole command.
  EXPECT_EQ(pastes, 1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(states, 1);
  // Toggles state 2 on the selected cells; cell (1, 2) goes from 0 to 2 and with the next call
  // back to 0.
  e->ToggleEmptyState();
  EXPECT_EQ(t->GetCellState(1, 2), 2);
  e->ToggleEmptyState();
  EXPECT_EQ(t->GetCellState(1, 2), 0);
  e->SelectAll();
  EXPECT_EQ(e->Selection(), (TGridRect{2, 1, 4, 4}));
}

// ---- clipboard

TEST_F(NTabEdTest, CopyWritesTheBlockInBothModes) {
  TNTabEd* e = Editor();
  TDataTable* t = e->DataTable();
  // Values that need 16 or 17 digits to be read back as the same double.
  t->SetElem(1, 1, 1.0 / 3.0);
  t->SetElem(2, 1, M_PI);
  t->SetElem(1, 2, 0.1 + 0.2);
  t->SetElem(2, 2, -2.5);
  e->SetSelection(TGridRect{2, 1, 3, 2});
  e->CopyBlock();
  // Python: repr(1/3), repr(math.pi), repr(0.1 + 0.2)
  EXPECT_EQ(Clipboard().AsText(), " 0.3333333333333333\t3.141592653589793\r\n 0.30000000000000004\t-2.5\r\n");
  // Now each column's own precision applies: 0.30000000000000004 becomes 0.30 and pi becomes 3. A
  // cell that is not a number is written as "####".
  e->SetClipboardUseFullPrec(false);
  e->SetColPrecision(1, 2);
  e->SetColPrecision(2, 0);
  t->SetCellState(2, 2, 1);
  e->CopyBlock();
  EXPECT_EQ(Clipboard().AsText(), " 0.33\t3\r\n 0.30\t####\r\n");
}

TEST_F(NTabEdTest, CopyThenExtractReadsBackTheSameDoubles) {
  TNTabEd* e = Editor();
  TDataTable* t = e->DataTable();
  // The fourth column makes room for the copy in columns 3 and 4, beside the source in columns 1
  // and 2, so a value read there can only come from the clipboard.
  e->SetNrOfColumns(4);
  // Includes the smallest positive double, 5e-324, and -1e-310, which is also below the normal
  // range; both must survive the way through text.
  const double v[] = {1.0 / 3.0, 0.1 + 0.2, M_PI, -1e-310, 6.02214076e23, 5e-324};
  for (int i = 0; i < 6; ++i) t->SetElem(1 + i % 2, 1 + i / 2, v[i]);
  e->SetSelection(TGridRect{2, 1, 3, 3});
  e->CopyBlock();
  // One selected cell is enough: it gives the top-left corner, and the text decides how far the
  // block reaches.
  e->SetSelection(TGridRect{4, 1, 4, 1});
  e->ExtractFromClipboard();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(t->GetElem(3 + i % 2, 1 + i / 2), v[i]) << i;
}

TEST_F(NTabEdTest, ExtractEndsRowsAtEveryLineEnd) {
  struct Case { std::string Text; };
  // LF, CR LF and a lone CR without a final line end, then a row parted by blanks with an empty
  // line after it.
  for (const Case& k : {Case{"1\t2\n3\t4\n"}, Case{"1\t2\r\n3\t4\r\n"}, Case{"1\t2\r3\t4"}, Case{" 1 2\n\n"}}) {
    TNTabEd* e = Editor();
    TDataTable* t = e->DataTable();
    Clipboard().SetAsText(k.Text);
    e->SetSelection(TGridRect{2, 1, 2, 1});
    e->ExtractFromClipboard();
    EXPECT_EQ(t->GetElem(1, 1), 1) << k.Text;
    EXPECT_EQ(t->GetElem(2, 1), 2) << k.Text;
    if (k.Text != " 1 2\n\n") {
      EXPECT_EQ(t->GetElem(1, 2), 3) << k.Text;
      EXPECT_EQ(t->GetElem(2, 2), 4) << k.Text;
      // If a line end were missed, the 3 would follow the 2 into column 3 of row 1.
      EXPECT_EQ(t->GetElem(3, 1), 0) << k.Text;
    }
    delete e;
  }
}

TEST_F(NTabEdTest, ExtractReadsCommasAndExponentsAsStrtodDoes) {
  TNTabEd* e = Editor();
  TDataTable* t = e->DataTable();
  t->SetCellState(1, 1, 1);
  t->SetCellState(2, 1, 0x42);
  // Covers a decimal comma, an exponent, a leading plus without a digit before the point, and
  // 1e999, which is beyond the range of a double and is stored as the largest finite value.
  Clipboard().SetAsText("1,5\t-2.5E3\t+.25\r\n7e-2\t0.1\t1e999\r\n");
  int pastes = 0;
  e->OnPaste = [&](TObject*) { ++pastes; };
  e->SetSelection(TGridRect{2, 1, 2, 1});
  e->ExtractFromClipboard();
  const char* want[] = {"1.5", "-2.5E3", ".25", "7e-2", "0.1"};
  const int at[][2] = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}};
  // Compared for equality with strtod's result, so being off in the last bit already fails.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(t->GetElem(at[i][0], at[i][1]), std::strtod(want[i], nullptr)) << want[i];
  EXPECT_EQ(t->GetElem(3, 2), std::numeric_limits<double>::max());
  EXPECT_EQ(t->GetCellState(1, 1), 0) << "a number now";
  EXPECT_EQ(t->GetCellState(2, 1), 0x40) << "marks stay";
  EXPECT_EQ(pastes, 1);
  // The selection grows from one cell to the block written, three columns by two rows.
  EXPECT_EQ(e->Selection(), (TGridRect{2, 1, 4, 2}));
  // No text on the clipboard: nothing happens.
  Clipboard().Clear();
  e->ExtractFromClipboard();
  EXPECT_EQ(pastes, 1);
}

TEST(NTabEdScanner, NumbersLinesAndPositions) {
  struct Case { std::string Text; std::vector<std::tuple<int, int, double>> Want; };
  const std::vector<Case> cases = {
      {"", {}},
      {"abc - + . e5", {{0, 0, 5}}},
      {"1e\t2e+\t3E-1", {{0, 0, 1}, {0, 1, 2}, {0, 2, 0.3}}},
      {"2,5e-1;x-3", {{0, 0, 0.25}, {0, 1, -3}}},
      {"1\r\r2", {{0, 0, 1}, {2, 0, 2}}},
      {"-1e-99999 1e99999", {{0, 0, -0.0}, {0, 1, std::numeric_limits<double>::max()}}},
      {std::string(300, '1'), {{0, 0, std::strtod(std::string(300, '1').c_str(), nullptr)}}},
      {"1.2.3", {{0, 0, 1.2}, {0, 1, 0.3}}},
  };
  for (const Case& k : cases) {
    std::vector<std::tuple<int, int, double>> got;
    ScanClipboardNumbers(k.Text, [&](int L, int K, double V) { got.emplace_back(L, K, V); });
    // The tuples are compared with ==, for which -0.0 and 0.0 are equal; the sign of the
    // underflowed value is not tested.
    EXPECT_EQ(got, k.Want) << k.Text;
  }
}

TEST_F(NTabEdTest, PasteWritesTheBufferAtTheSelection) {
  TNTabEd* e = Editor();
  TDataTable* t = e->DataTable();
  t->SetElem(1, 1, 1.5);
  t->SetCellState(1, 2, 0x80);
  e->SetSelection(TGridRect{2, 1, 2, 2});
  e->CopyBlock();
  // A single target cell again; the buffer of two rows fills data cells (3, 3) and (3, 4), and the
  // states travel with the values.
  e->SetSelection(TGridRect{4, 3, 4, 3});
  e->PasteBlock();
  EXPECT_EQ(t->GetElem(3, 3), 1.5);
  EXPECT_EQ(t->GetCellState(3, 4), 0x80);
  EXPECT_EQ(e->Selection(), (TGridRect{4, 3, 4, 4}));
  e->SetDataReadOnly(true);
  e->SetSelection(TGridRect{3, 1, 3, 1});
  // On read-only data the call must do nothing, so the 1.5 in the buffer does not arrive.
  e->PasteBlock();
  EXPECT_EQ(t->GetElem(2, 1), 0);
}

// ---- events and the table's matrix

TEST_F(NTabEdTest, SuppressedPaintSilencesChangeEvents) {
  TNTabEd* e = Editor();
  int changes = 0, renders = 0;
  e->OnChange = [&](TObject*) { ++changes; };
  e->OnBeforeRenderCell = [&](TObject*, int c, int r, std::string&, TColor&, TColor&, TFontStyles&) {
    renders += c == 1 && r == 1;
  };
  // Carries out the pending first paint, so that the count starts from a settled picture.
  Form->UpdateNow();
  renders = 0;
  e->SuppressPaint(true);
  for (int r = 1; r <= 4; ++r) e->SetElem(1, r, r);
  Form->UpdateNow();
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(renders, 0);
  e->SuppressPaint(false);
  Form->UpdateNow();
  // Lifting the suppression makes up for all four changes with a single paint of cell (1, 1).
  EXPECT_EQ(renders, 1);
  e->SetElem(2, 2, 1);
  EXPECT_GE(changes, 1);
}

// A caller's matrix freed before the editor leaves the table with zeros of its own.
TEST_F(NTabEdTest, ForeignMatrixFreedFirstLeavesAMatrixOfItsOwn) {
  TNTabEd* e = Editor();
  // Created without an owner, so the test frees it, and does so while the table still refers to
  // it.
  auto* m = new TMatrix(nullptr);
  m->Resize(10, 10);
  m->SetVal(7, 7, 7.2);
  e->DataTable()->AssignAnotherDataMatrix(m);
  // The table takes its size from the matrix it is given.
  EXPECT_EQ(e->NrOfColumns(), 10);
  EXPECT_EQ(e->DataTable()->GetElem(7, 7), 7.2);
  delete m;
  ASSERT_NE(e->DataTable()->NumericData, nullptr);
  EXPECT_NE(e->DataTable()->NumericData, m);
  EXPECT_EQ(e->DataTable()->GetElem(7, 7), 0);
  e->SetElem(3, 3, 1.5);
  EXPECT_EQ(e->DataTable()->GetElem(3, 3), 1.5);
  // Draws once more, so that the painting code also runs on the replacement matrix.
  Form->UpdateNow();
}

TEST_F(NTabEdTest, AutoSizesFollowTheContents) {
  TNTabEd* e = Editor();
  TDataTable* t = e->DataTable();
  // Column 2 gets a long number while column 1 holds only zeros, so its fitted width must be
  // greater.
  t->SetElem(2, 3, 123456.789);
  const int narrow = e->AutoColWidth(1, false, 0);
  const int wide = e->AutoColWidth(2, false, 0);
  EXPECT_GT(wide, narrow);
  EXPECT_EQ(e->ColWidth(2), wide);
  // There is no column 9, and the call answers 0.
  EXPECT_EQ(e->AutoColWidth(9, true, 0), 0);
  const int attr = e->AutoColWidth(-1, true, 4);
  EXPECT_EQ(e->ColWidth(-1), attr);
  const int h = e->AutoRowHeight(2, 3);
  EXPECT_GE(h, 8);
  EXPECT_EQ(e->RowHeights(2), h);
}

}  // namespace
}  // namespace quor::test
