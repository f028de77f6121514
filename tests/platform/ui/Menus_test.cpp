// Menus: item trees and radio groups, shortcuts, pop-ups opened by a right click and driven by
// synthetic mouse and keys, sub-menus, the drawn look of the highlighted item, the menu bar.
#include "platform/ui/Menus.h"

#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

// Builds menu trees from plain items, opens them as pop-ups or from a form's menu bar, and feeds
// the form synthetic clicks and keys. An open menu is painted on the form's own surface, so tests
// find an item with MenuItemScreenRect, turn that into client coordinates and read pixels from the
// form. The same rectangle is empty for an item that is not on show, which also tells whether its
// menu is open. Choices arrive through strings that the items' click handlers write to, so most
// tests check the string and then MenuIsOpen.
class MenusTest : public UiTest {
 protected:
  // The form owns the item whichever menu it is added to. With Chosen set, a click copies the raw
  // caption there, ampersand included, so tests expect "&Pan" and not "Pan". The handler keeps the
  // pointer, so the string must outlive every click on the item.
  TMenuItem* Item(TMenuItem* Parent, const std::string& Caption, std::string* Chosen = nullptr) {
    auto* it = new TMenuItem(Form.get());
    it->SetCaption(Caption);
    if (Chosen) it->OnClick = [Chosen, Caption](TObject*) { *Chosen = Caption; };
    Parent->Add(it);
    return it;
  }
};

// A single ampersand goes and a doubled one leaves one behind: "Fish && Chips" becomes "Fish &
// Chips". An ampersand at the very end has no letter to mark and is dropped too.
TEST(MenuText, HotkeysAreStripped) {
  struct Case {
    const char* Caption;
    const char* Text;
  } cases[] = {{"&File", "File"}, {"Save &As...", "Save As..."}, {"Fish && Chips", "Fish & Chips"},
               {"Plain", "Plain"}, {"End&", "End"}};
  for (const Case& c : cases) EXPECT_EQ(StripHotkey(c.Caption), c.Text);
}

// The names come in the fixed order Shift, Ctrl, Alt, then the key. VK_F1 + 11 is F12 because the
// function key codes run on without gaps. A key without a name empties the whole text, so no bare
// "Ctrl+" is left.
TEST(MenuText, ShortCutsAreNamedModifiersFirst) {
  struct Case {
    TShortCut Value;
    const char* Text;
  } cases[] = {{ShortCut('N', {ssCtrl}), "Ctrl+N"},
               {ShortCut(VK_F4, {ssAlt}), "Alt+F4"},
               {ShortCut('S', {ssCtrl, ssShift}), "Shift+Ctrl+S"},
               {ShortCut(VK_DELETE, {}), "Del"},
               {ShortCut(VK_F1 + 11, {}), "F12"},
               {ShortCut(VK_RETURN, {ssCtrl, ssAlt}), "Ctrl+Alt+Enter"},
               {0, ""},
               {ShortCut(VK_SHIFT, {ssCtrl}), ""}};  // a key a menu cannot name
  for (const Case& c : cases) EXPECT_EQ(ShortCutToText(c.Value), c.Text) << c.Text;
}

TEST_F(MenusTest, RadioItemsOfAGroupExcludeEachOther) {
  TPopupMenu menu(nullptr);
  TMenuItem* a = Item(menu.Items(), "A");
  TMenuItem* b = Item(menu.Items(), "B");
  TMenuItem* other = Item(menu.Items(), "C");
  for (TMenuItem* i : {a, b}) i->SetRadioItem(true);
  other->SetRadioItem(true);
  // C leaves the default group before anything is checked, so its mark and those of A and B cannot
  // affect each other.
  other->SetGroupIndex(1);
  other->SetChecked(true);
  a->SetChecked(true);
  b->SetChecked(true);
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
  EXPECT_TRUE(other->Checked());
  // With AutoCheck a click toggles the mark, even on a radio item: B was checked, so it ends
  // unchecked.
  b->SetAutoCheck(true);
  b->Click();
  EXPECT_FALSE(b->Checked());
  // Find compares captions with case, so "b" does not match "B".
  EXPECT_EQ(menu.Items()->Find("b"), nullptr);
  EXPECT_EQ(menu.Items()->Find("B"), b);
  // Deleting an item also takes it out of its parent's list, which drops from three entries to
  // two.
  delete b;
  EXPECT_EQ(menu.Items()->Count(), 2);
}

TEST_F(MenusTest, RightClickOpensThePopupAndAClickChoosesAnItem) {
  ShowForm();
  TProbe* p = Probe(Form.get(), "", Rect(20, 20, 120, 120));
  auto* menu = new TPopupMenu(Form.get());
  std::string chosen;
  Item(menu->Items(), "&Rotate", &chosen);
  Item(menu->Items(), "-", &chosen);
  TMenuItem* pan = Item(menu->Items(), "&Pan", &chosen);
  TMenuItem* zoom = Item(menu->Items(), "&Zoom", &chosen);
  zoom->SetEnabled(false);
  p->SetPopupMenu(menu);
  bool popped = false;
  menu->OnPopup = [&](TObject*) { popped = true; };
  H->SimulateClick(p, 10, 10, mbRight);
  ASSERT_TRUE(MenuIsOpen());
  EXPECT_TRUE(popped);
  EXPECT_EQ(menu->PopupComponent(), p);
  // The menu opens at the pointer.
  const TRect rotate = MenuItemScreenRect(menu->Items()->Items(0));
  const TPoint at = p->ClientToScreen(Point(10, 10));
  // The item's corner need not be the pointer's exact spot; up to 4 pixels either way pass.
  EXPECT_LE(std::abs(rotate.Left - at.X), 4);
  EXPECT_LE(std::abs(rotate.Top - at.Y), 4);
  // A disabled item and the separator do nothing; the menu stays open.
  const TRect z = MenuItemScreenRect(zoom);
  H->SimulateScreenClick(z.Left + 5, z.Top + 5);
  EXPECT_TRUE(MenuIsOpen());
  const TRect r = MenuItemScreenRect(pan);
  H->SimulateScreenClick(r.Left + 5, r.Top + 5);
  EXPECT_FALSE(MenuIsOpen());
  EXPECT_EQ(chosen, "&Pan");
  // The controls take the mouse again.
  TakeLog();
  // The log was emptied just before, so a "click" in it can only come from this press.
  H->SimulateClick(p, 30, 30);
  EXPECT_NE(std::find(Log.begin(), Log.end(), "click"), Log.end());
}

TEST_F(MenusTest, RightClickUsesTheNearestMenuUpTheParentsUnlessContextPopupHandlesIt) {
  ShowForm();
  TProbe* panel = Probe(Form.get(), "", Rect(20, 20, 220, 180));
  TProbe* child = Probe(panel, "", Rect(10, 10, 60, 60));
  auto* menu = new TPopupMenu(Form.get());
  Item(menu->Items(), "Only");
  panel->SetPopupMenu(menu);
  H->SimulateClick(child, 5, 6, mbRight);
  ASSERT_TRUE(MenuIsOpen());
  // The component reported is the panel, which carries the menu, not the child that was clicked.
  EXPECT_EQ(menu->PopupComponent(), panel);
  // Closing the menu from code matters here: a click outside an open menu is eaten, so the next
  // right click would never reach the child.
  Form->CloseOverlay();
  TPoint asked;
  // Setting Handled stops the search up the parents, so the panel's menu stays shut. The point
  // arrives in the child's own client coordinates.
  child->OnContextPopup = [&](TObject*, TPoint P, bool& Handled) {
    asked = P;
    Handled = true;
  };
  // Both right clicks hit the same control 2 pixels apart; moving the clock on separates them in
  // time as well.
  H->AdvanceClock(1000);
  H->SimulateClick(child, 7, 8, mbRight);
  EXPECT_FALSE(MenuIsOpen());
  EXPECT_EQ(asked, Point(7, 8));
}

TEST_F(MenusTest, AClickOutsideClosesWithoutChoosingAndIsEaten) {
  ShowForm();
  TProbe* p = Probe(Form.get(), "", Rect(150, 100, 250, 180));
  auto* menu = new TPopupMenu(Form.get());
  std::string chosen;
  Item(menu->Items(), "One", &chosen);
  // Popup takes screen coordinates, hence the client origin added to the offset. The menu opens
  // near the form's corner, well away from the probe at (150, 100).
  menu->Popup(Form->ClientOrigin().X + 5, Form->ClientOrigin().Y + 5);
  ASSERT_TRUE(MenuIsOpen());
  TakeLog();
  H->SimulateClick(p, 10, 10);
  EXPECT_FALSE(MenuIsOpen());
  EXPECT_TRUE(chosen.empty());
  // rfind with position 0 tests for a prefix, so an entry starting with "down" fails whatever
  // details follow it.
  for (const std::string& e : Log) EXPECT_TRUE(e != "click" && e.rfind("down", 0) != 0) << e;
}

TEST_F(MenusTest, KeysWalkTheMenuAndItsSubMenus) {
  ShowForm();
  auto* menu = new TPopupMenu(Form.get());
  std::string chosen;
  Item(menu->Items(), "First", &chosen);
  Item(menu->Items(), "-");
  TMenuItem* more = Item(menu->Items(), "More");
  Item(more, "Inner A", &chosen);
  Item(more, "Inner B", &chosen);
  menu->Popup(Form->ClientOrigin().X + 10, Form->ClientOrigin().Y + 10);
  H->SimulateKey(VK_DOWN);   // First
  H->SimulateKey(VK_DOWN);   // More (the separator is skipped)
  H->SimulateKey(VK_RIGHT);  // opens More, nothing hot yet
  // Index 1 is "Inner B"; its rectangle is empty until the sub-menu is open.
  ASSERT_FALSE(IsRectEmpty(MenuItemScreenRect(more->Items(1))));
  // As nothing is highlighted yet, the first Down lands on "Inner A" and the second on "Inner B".
  // Enter then closes both levels at once.
  H->SimulateKey(VK_DOWN);
  H->SimulateKey(VK_DOWN);
  H->SimulateKey(VK_RETURN);
  EXPECT_EQ(chosen, "Inner B");
  EXPECT_FALSE(MenuIsOpen());
  menu->Popup(Form->ClientOrigin().X + 10, Form->ClientOrigin().Y + 10);
  H->SimulateKey(VK_ESCAPE);
  EXPECT_FALSE(MenuIsOpen());
}

TEST_F(MenusTest, HoveringHighlightsInTheClassicColours) {
  ShowForm();
  auto* menu = new TPopupMenu(Form.get());
  TMenuItem* a = Item(menu->Items(), "Alpha");
  Item(menu->Items(), "Beta");
  menu->Popup(Form->ClientOrigin().X + 10, Form->ClientOrigin().Y + 10);
  const TRect r = MenuItemScreenRect(a);
  // A point 3 pixels in from the right edge and 2 below the top shows the item's ground, clear of
  // the caption's letters.
  const TPoint c = Form->ScreenToClient(Point(r.Right - 3, r.Top + 2));
  // The move goes to the form, in its client coordinates, because the menu has no window of its
  // own to receive it.
  H->SimulateMouseMove(Form.get(), c.X, c.Y);
  Form->UpdateNow();
  EXPECT_EQ(PixelAt(Form.get(), c.X, c.Y), ColorToRGB(clHighlight));
  const TRect b = MenuItemScreenRect(menu->Items()->Items(1));
  const TPoint d = Form->ScreenToClient(Point(b.Right - 3, b.Top + 2));
  EXPECT_EQ(PixelAt(Form.get(), d.X, d.Y), ColorToRGB(clMenu));
  Form->CloseOverlay();
  EXPECT_EQ(PixelAt(Form.get(), c.X, c.Y), clWhite);  // the form shows again underneath
}

TEST_F(MenusTest, CheckMarksAndBitmapsFillTheCheckColumnAndHiddenItemsAreLeftOut) {
  ShowForm();
  auto* menu = new TPopupMenu(Form.get());
  TMenuItem* checked = Item(menu->Items(), "Checked");
  checked->SetChecked(true);
  TMenuItem* radio = Item(menu->Items(), "Radio");
  radio->SetRadioItem(true);
  radio->SetChecked(true);
  TMenuItem* hidden = Item(menu->Items(), "Hidden");
  hidden->SetVisible(false);
  TMenuItem* picture = Item(menu->Items(), "Picture");
  // A red square on a fuchsia ground: the bottom-left pixel's colour is transparent.
  TBitmap red;
  // Rectangles leave out their right and bottom edges, so the red square covers 2 to 5 both ways:
  // 16 red pixels in a ground of 48 fuchsia ones.
  red.SetSize(8, 8);
  red.Canvas()->Brush()->SetColor(clFuchsia);
  red.Canvas()->FillRect(Rect(0, 0, 8, 8));
  red.Canvas()->Brush()->SetColor(clRed);
  red.Canvas()->FillRect(Rect(2, 2, 6, 6));
  picture->SetBitmap(&red);
  TMenuItem* plain = Item(menu->Items(), "Plain");
  menu->Popup(Form->ClientOrigin().X + 10, Form->ClientOrigin().Y + 10);
  Form->UpdateNow();
  EXPECT_TRUE(IsRectEmpty(MenuItemScreenRect(hidden)));
  // The picture item sits directly under the radio item, so the hidden one between them leaves no
  // gap.
  EXPECT_EQ(MenuItemScreenRect(picture).Top, MenuItemScreenRect(radio).Bottom);
  // What the check column (the first 20 pixels of an item) holds.
  auto column = [&](TMenuItem* It, TColor Want) {
    const TRect r = MenuItemScreenRect(It);
    const TPoint o = Form->ScreenToClient(Point(r.Left, r.Top));
    int n = 0;
    for (int y = 0; y < r.Height(); ++y)
      for (int x = 0; x < 20; ++x) n += ColorToRGB(PixelAt(Form.get(), o.X + x, o.Y + y)) == Want;
    return n;
  };
  // System colours are turned into plain RGB first, since the pixels are compared as RGB.
  const TColor ink = ColorToRGB(clMenuText);
  // The limit of 6 only proves that some mark is drawn, not its shape; the plain item below shows
  // that the column is otherwise free of ink.
  EXPECT_GT(column(checked, ink), 6);
  EXPECT_GT(column(radio, ink), 6);
  EXPECT_EQ(column(picture, clRed), 16);
  EXPECT_EQ(column(picture, clFuchsia), 0);
  // Everything but the 16 red pixels must be menu ground. This shows that the fuchsia let the
  // ground through, and also that an item is exactly MenuItemHeight tall.
  EXPECT_EQ(column(picture, ColorToRGB(clMenu)), 20 * MenuItemHeight - 16);
  EXPECT_EQ(column(plain, ink), 0);
  EXPECT_EQ(column(plain, clRed), 0);
}

// The shortcut texts stand in a column of their own right of the captions.
TEST_F(MenusTest, ItemsShowTheirShortCutTexts) {
  ShowForm();
  auto* menu = new TPopupMenu(Form.get());
  TMenuItem* plain = Item(menu->Items(), "New");
  TMenuItem* keyed = Item(menu->Items(), "Newer");
  TMenuItem* exit = Item(menu->Items(), "Exit");
  menu->Popup(Form->ClientOrigin().X + 10, Form->ClientOrigin().Y + 10);
  // The width without any shortcut is the base for the comparison after the menu is opened again.
  const int narrow = MenuItemScreenRect(plain).Width();
  Form->CloseOverlay();
  keyed->SetShortCut(ShortCut('N', {ssCtrl}));
  exit->SetShortCut(ShortCut(VK_F4, {ssAlt}));
  menu->Popup(Form->ClientOrigin().X + 10, Form->ClientOrigin().Y + 10);
  TCanvas measure;
  measure.Font()->Assign(Form->Font());
  // "New" has no shortcut, yet it widens too, because the items share the menu's width. The bound
  // is a minimum, as gaps and "Alt+F4" may need more than "Ctrl+N".
  EXPECT_GE(MenuItemScreenRect(plain).Width(), narrow + measure.TextWidth("Ctrl+N"));
  // Ink right of the longest caption, in the rows of each item.
  auto keys_ink = [&](TMenuItem* It) {
    const TRect r = MenuItemScreenRect(It);
    const TPoint o = Form->ScreenToClient(Point(r.Left, r.Top));
    // Counting starts past the 20-pixel check column, the longest caption "Newer" and a gap of 4.
    // Any colour but clMenu counts as ink, so the result holds only while no item is highlighted.
    int n = 0;
    for (int y = 0; y < r.Height(); ++y)
      for (int x = 20 + measure.TextWidth("Newer") + 4; x < r.Width(); ++x)
        n += PixelAt(Form.get(), o.X + x, o.Y + y) != ColorToRGB(clMenu);
    return n;
  };
  EXPECT_EQ(keys_ink(plain), 0);
  EXPECT_GT(keys_ink(keyed), 10);
  EXPECT_GT(keys_ink(exit), 10);
}

TEST_F(MenusTest, MainMenuBarAndShortcuts) {
  auto* main = new TMainMenu(Form.get());
  std::string chosen;
  TMenuItem* file = Item(main->Items(), "&File");
  TMenuItem* open = Item(file, "&Open...", &chosen);
  open->SetShortCut(ShortCut('O', {ssCtrl}));
  Form->SetMenu(main);
  EXPECT_EQ(Form->ClientHeight(), 200);  // the frame grew by the bar
  EXPECT_EQ(Form->Surface()->Height(), 200 + MenuBarHeightPx);
  ShowForm();
  // The shortcut reaches the item while its menu is closed.
  H->SimulateKey('O', {ssCtrl});
  EXPECT_EQ(chosen, "&Open...");
  // Without this the text left by the shortcut would satisfy the last check even if the click
  // chose nothing.
  chosen.clear();
  // A click on "File" in the bar (above the client area) opens its menu.
  const TPoint bar = Form->ScreenToClient(Point(Form->ClientOrigin().X + 10, Form->ClientOrigin().Y - 8));
  // The bar lies above the client area, so the click carries a negative Y: here the point is (10,
  // -8).
  H->SimulateClick(Form.get(), bar.X, bar.Y);
  ASSERT_TRUE(MenuIsOpen());
  const TRect r = MenuItemScreenRect(open);
  H->SimulateScreenClick(r.Left + 5, r.Top + 5);
  EXPECT_EQ(chosen, "&Open...");
}

TEST_F(MenusTest, AltAndTheAcceleratorsWalkTheMenuBar) {
  auto* main = new TMainMenu(Form.get());
  std::string chosen;
  TMenuItem* file = Item(main->Items(), "&File");
  Item(file, "&Open...", &chosen);
  TMenuItem* recent = Item(file, "&Recent");
  Item(recent, "&1 data.asc", &chosen);
  Item(main->Items(), "&Help", &chosen);  // an entry without a menu is chosen at once
  Form->SetMenu(main);
  ShowForm();
  H->SimulateKey('F', {ssAlt});
  ASSERT_TRUE(MenuIsOpen());
  // Inside an open menu the letter alone is enough; Alt is needed only to reach the bar.
  H->SimulateKey('O');
  EXPECT_FALSE(MenuIsOpen());
  EXPECT_EQ(chosen, "&Open...");
  H->SimulateKey('F', {ssAlt});
  H->SimulateKey('R');  // opens the sub-menu
  ASSERT_TRUE(MenuIsOpen());
  H->SimulateKey('1');
  EXPECT_EQ(chosen, "&1 data.asc");
  H->SimulateKey('H', {ssAlt});
  EXPECT_EQ(chosen, "&Help");
  chosen.clear();
  H->SimulateKey('Q', {ssAlt});  // no such accelerator
  EXPECT_FALSE(MenuIsOpen());
  EXPECT_TRUE(chosen.empty());
}

// Left and Right go along the menu bar (past entries without a menu, round the ends), a menu
// opened from the keyboard has its first item highlighted, and the mouse sliding along the bar
// while a menu is open opens the menu under it.
TEST_F(MenusTest, TheMenuBarIsWalkedByArrowsAndBySlidingTheMouse) {
  auto* main = new TMainMenu(Form.get());
  std::string chosen;
  TMenuItem* file = Item(main->Items(), "&File");
  TMenuItem* open = Item(file, "&Open", &chosen);
  TMenuItem* edit = Item(main->Items(), "&Edit");
  TMenuItem* cut = Item(edit, "Cu&t", &chosen);
  Item(main->Items(), "&Help", &chosen);  // no menu of its own
  TMenuItem* view = Item(main->Items(), "&View");
  TMenuItem* zoom = Item(view, "&Zoom", &chosen);
  Form->SetMenu(main);
  ShowForm();
  auto shown = [&](TMenuItem* It) { return !IsRectEmpty(MenuItemScreenRect(It)); };
  // This point means something only for an item on show, so callers assert shown first.
  auto hot = [&](TMenuItem* It) {
    const TRect r = MenuItemScreenRect(It);
    const TPoint c = Form->ScreenToClient(Point(r.Right - 3, r.Top + 2));
    return PixelAt(Form.get(), c.X, c.Y) == ColorToRGB(clHighlight);
  };
  H->SimulateKey('F', {ssAlt});
  ASSERT_TRUE(shown(open));
  EXPECT_TRUE(hot(open));
  // The bar reads File, Edit, Help, View. Right from Edit skips Help to View, and another Right
  // wraps round to File; Left wraps back to View and skips Help again to Edit. The walk ends on
  // "Cu&t", which the Enter below chooses.
  struct Step {
    Word Key;
    TMenuItem* Shown;
  } steps[] = {{VK_RIGHT, cut}, {VK_RIGHT, zoom}, {VK_RIGHT, open}, {VK_LEFT, zoom}, {VK_LEFT, cut}};
  for (const Step& st : steps) {
    H->SimulateKey(st.Key);
    ASSERT_TRUE(shown(st.Shown)) << StripHotkey(st.Shown->Caption());
    EXPECT_TRUE(hot(st.Shown)) << StripHotkey(st.Shown->Caption());
  }
  H->SimulateKey(VK_RETURN);
  EXPECT_EQ(chosen, "Cu&t");
  EXPECT_FALSE(MenuIsOpen());

  // Slide along the bar, a pixel at a time, after a click on File.
  const int bar_y = -MenuBarHeightPx / 2;
  // Half the bar's height, taken negative, is the middle of the bar.
  H->SimulateClick(Form.get(), 2, bar_y);
  ASSERT_TRUE(shown(open));
  std::vector<TMenuItem*> opened;
  for (int x = 2; x < 300; ++x) {
    H->SimulateMouseMove(Form.get(), x, bar_y);
    // An item is recorded only when it differs from the last one, so many moves over one entry add
    // it once. Help has no menu and adds nothing.
    for (TMenuItem* it : {open, cut, zoom})
      if (shown(it) && (opened.empty() || opened.back() != it)) opened.push_back(it);
  }
  EXPECT_EQ(opened, (std::vector<TMenuItem*>{open, cut, zoom}));
  // A menu opened with Alt or the arrows has its first item highlighted; one opened by sliding
  // waits for the pointer to reach an item.
  EXPECT_FALSE(hot(zoom));  // the mouse highlights nothing yet
  EXPECT_TRUE(MenuIsOpen());
}

}  // namespace
}  // namespace quor::test
