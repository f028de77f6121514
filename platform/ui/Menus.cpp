// Menu items and menus, and the tracker that shows an open menu as an overlay on a form: its
// layout, its classic 3-D look, and the mouse and key handling that chooses an item.
#include "platform/ui/Menus.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Theme.h"

namespace quor {

// Builds menu trees, matches shortcut keys against them and runs an open menu. A parent item
// deletes its sub-items, and an item's destructor unhooks it from its parent. OpenMenu wraps the
// sub-items of one item in a tracker and hands that to the form as its overlay; the tracker keeps
// a stack of open levels, which the mouse and key handlers grow, shrink and highlight while
// marking the changed areas for repainting. Choosing an item closes the overlay, which destroys
// the tracker, and only then calls Click. Shortcut keys need no open menu: IsShortCut searches the
// tree and clicks the match.
TShortCut ShortCut(Word Key, TShiftState Shift) {
  // Only the low byte of the key is kept, so it cannot run into the modifier bits: Ctrl with 'N'
  // (0x4E) gives 0x404E.
  TShortCut s = Key & 0xFF;
  if (Shift.Contains(ssShift)) s |= scShift;
  if (Shift.Contains(ssCtrl)) s |= scCtrl;
  if (Shift.Contains(ssAlt)) s |= scAlt;
  return s;
}

namespace {

// The name a menu shows for a shortcut's key, or an empty text for a key it cannot name.
std::string KeyName(Word Key) {
  // The key codes of letters and digits equal their upper-case ASCII codes, so the code itself is
  // the text.
  if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9')) return std::string(1, char(Key));
  // Covers F1 to F24; VK_F1 + 3, for example, gives "F4".
  if (Key >= VK_F1 && Key < VK_F1 + 24) return "F" + std::to_string(Key - VK_F1 + 1);
  struct Named {
    Word Key;
    const char* Name;
  };
  static constexpr Named names[] = {
      {VK_BACK, "BkSp"}, {VK_TAB, "Tab"},     {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},
      {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},    {VK_END, "End"},
      {VK_HOME, "Home"},  {VK_LEFT, "Left"},   {VK_UP, "Up"},        {VK_RIGHT, "Right"},
      {VK_DOWN, "Down"},  {VK_INSERT, "Ins"},  {VK_DELETE, "Del"}};
  for (const Named& n : names)
    if (n.Key == Key) return n.Name;
  return std::string();
}

}  // namespace

std::string ShortCutToText(TShortCut Value) {
  const std::string key = KeyName(Value & 0xFF);
  // Without a nameable key the modifiers are dropped too, so a menu does not show a bare "Ctrl+".
  // A shortcut of 0 ends here as well.
  if (key.empty()) return key;
  std::string out;
  if (Value & scShift) out += "Shift+";
  if (Value & scCtrl) out += "Ctrl+";
  if (Value & scAlt) out += "Alt+";
  return out + key;
}

std::string StripHotkey(const std::string& Caption) {
  std::string out;
  for (size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == '&') {
      // A doubled mark yields one "&" and both characters are consumed; a single mark, even at the
      // very end, just disappears. "Save && E&xit" becomes "Save & Exit".
      if (i + 1 < Caption.size() && Caption[i + 1] == '&') out += '&';
      else continue;
      ++i;
      continue;
    }
    out += Caption[i];
  }
  return out;
}

std::string GetHotkey(const std::string& Caption) {
  const char c = theme::AccelChar(Caption);
  return c != 0 ? std::string(1, c) : std::string();
}

void DrawMenuText(TCanvas* Canvas, int X, int Y, const std::string& Caption) {
  const std::string text = StripHotkey(Caption);
  Canvas->TextOut(X, Y, text);
  // Underline the character after a single "&".
  std::string before;
  for (size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] != '&') {
      before += Caption[i];
      continue;
    }
    if (i + 1 < Caption.size() && Caption[i + 1] == '&') {
      before += '&';
      ++i;
      continue;
    }
    // A lone "&" at the end marks no character, so nothing is underlined.
    if (i + 1 >= Caption.size()) break;
    const int x0 = X + Canvas->TextWidth(before);
    const int x1 = x0 + Canvas->TextWidth(Caption.substr(i + 1, 1));
    const int y = Y + Canvas->TextHeight("Wg") - 1;
    // The pen mode is put back afterwards, but the pen keeps the font's colour, so callers must
    // set their own pen colour before they draw on.
    TPenMode mode = Canvas->Pen()->Mode();
    Canvas->Pen()->SetMode(pmCopy);
    Canvas->Pen()->SetColor(Canvas->Font()->Color());
    Canvas->MoveTo(x0, y);
    Canvas->LineTo(x1, y);
    Canvas->Pen()->SetMode(mode);
    // Only the first single "&" gets an underline; later ones are merely left out of the text.
    break;
  }
}

// ---------------------------------------------------------------------------------------------
// TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// Sub-items go first, then the item leaves its parent's list, so the parent keeps no pointer to a
// freed item.
TMenuItem::~TMenuItem() {
  Clear();
  if (parent_ != nullptr) parent_->Remove(this);
}

// Siblings are cleared through checked_ directly, not through SetChecked. Unchecking a radio item
// touches no other item, so a group can end up with none checked.
void TMenuItem::SetChecked(bool Value) {
  checked_ = Value;
  if (Value && radio_item_ && parent_ != nullptr)
    for (TMenuItem* s : parent_->items_)
      if (s != this && s->radio_item_ && s->group_index_ == group_index_) s->checked_ = false;
}

// Creates the bitmap on first use, so asking for it does not by itself mean that the item has a
// picture; HasBitmap also tests for an empty one.
TBitmap* TMenuItem::Bitmap() {
  if (!bitmap_) bitmap_ = std::make_unique<TBitmap>();
  return bitmap_.get();
}

void TMenuItem::SetBitmap(TBitmap* Value) {
  if (Value == nullptr) {
    bitmap_.reset();
    return;
  }
  Bitmap()->Assign(Value);
}

TMenuItem* TMenuItem::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return items_[static_cast<size_t>(Index)];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

// A null item is ignored and an out-of-range index is clamped to the nearest end. An item that
// already has a parent is refused, since two lists holding it would both try to free it; Remove it
// from the first parent before inserting it elsewhere.
void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (Item == nullptr) return;
  if (Item->parent_ != nullptr) throw EInvalidOperation("Menu inserted twice");
  Index = std::clamp(Index, 0, Count());
  items_.insert(items_.begin() + Index, Item);
  Item->parent_ = this;
}

// Only unlinks: the item is not freed and, having no parent now, can be inserted again. An item
// that is not in the list is ignored.
void TMenuItem::Remove(TMenuItem* Item) {
  auto it = std::find(items_.begin(), items_.end(), Item);
  if (it == items_.end()) return;
  items_.erase(it);
  Item->parent_ = nullptr;
}

// Items throws for a bad index before anything is freed; the item's destructor then takes it out
// of items_.
void TMenuItem::Delete(int Index) { delete Items(Index); }

// The loop ends because each deleted item removes itself from items_ in its destructor. Working
// from the back avoids shifting the remaining pointers.
void TMenuItem::Clear() {
  while (!items_.empty()) delete items_.back();
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto it = std::find(items_.begin(), items_.end(), Item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// Climbs to the root, the one item whose menu_ is set; a tree not attached to a menu gives null.
TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* i = this;
  while (i->parent_ != nullptr) i = i->parent_;
  return i->menu_;
}

// Looks at direct sub-items only and returns the first match. Case matters, while accelerator
// marks are stripped from both sides.
TMenuItem* TMenuItem::Find(const std::string& ACaption) const {
  const std::string want = StripHotkey(ACaption);
  for (TMenuItem* i : items_)
    if (StripHotkey(i->caption_) == want) return i;
  return nullptr;
}

void TMenuItem::Click() {
  if (!enabled_) return;
  // The check mark changes before OnClick runs, so the handler sees the new state.
  if (auto_check_) SetChecked(!checked_);
  if (OnClick) OnClick(this);
}

// ---------------------------------------------------------------------------------------------
// TMenu, TPopupMenu

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), items_(std::make_unique<TMenuItem>(nullptr)) {
  // This link on the root is what GetParentMenu finds at the end of its climb.
  items_->menu_ = this;
}

TMenu::~TMenu() = default;

namespace {

TMenuItem* FindShortCut(const TMenuItem* Parent, TShortCut Value) {
  for (int i = 0; i < Parent->Count(); ++i) {
    TMenuItem* it = Parent->Items(i);
    // A hidden or disabled item also shuts off its whole branch, so shortcuts below it do not
    // fire.
    if (!it->Visible() || !it->Enabled()) continue;
    if (it->ShortCut() == Value) return it;
    if (TMenuItem* sub = FindShortCut(it, Value)) return sub;
  }
  return nullptr;
}

}  // namespace

TMenuItem* TMenu::FindItemByShortCut(TShortCut Value) const {
  // Zero means no shortcut; searching for it would match the first item that has none.
  return Value == 0 ? nullptr : FindShortCut(items_.get(), Value);
}

bool TMenu::IsShortCut(Word Key, TShiftState Shift) {
  TMenuItem* it = FindItemByShortCut(ShortCut(Key, Shift));
  // An item with sub-items only opens a menu, so it is not run and the key counts as unhandled.
  if (it == nullptr || it->Count() > 0) return false;
  it->Click();
  return true;
}

void TPopupMenu::Popup(int X, int Y) {
  // Runs before the form is chosen and the items are laid out, so a handler can still add, hide or
  // rename items for this opening.
  if (OnPopup) OnPopup(this);
  TCustomForm* form = nullptr;
  // A popup component that is not a control, or that has no form, falls through to the active form
  // and then to the main form.
  if (auto* c = dynamic_cast<TControl*>(popup_component_)) form = GetParentForm(c);
  if (form == nullptr) form = Application().ActiveForm();
  if (form == nullptr) form = Application().MainForm();
  if (form == nullptr || !form->Visible()) return;
  const TPoint p = form->ScreenToSurface(Point(X, Y));
  OpenMenu(form, Items(), p.X, p.Y);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TMenu::Notification(AComponent, Operation);
  // Forgets a component that is being removed, so that Popup does not cast a pointer to a freed
  // object.
  if (Operation == opRemove && AComponent == popup_component_) popup_component_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The tracker: one level per open sub-menu, the innermost last.

namespace {

constexpr int kFrame = 3;        // raised 2-pixel edge and one pixel of padding
constexpr int kCheckColumn = 20; // check marks and bitmaps
constexpr int kArrowColumn = 20; // sub-menu arrows
constexpr int kShortCutGap = 16; // between the longest caption and the shortcut texts

class TMenuTracker;
TMenuTracker* g_tracker = nullptr;

class TMenuTracker : public TFormOverlay {
 public:
  TMenuTracker(TCustomForm* Form, TMenuItem* Items, int X, int Y, bool SelectFirst) : form_(Form) {
    g_tracker = this;
    OpenLevel(Items, X, Y, X);
    // Step from -1 with Down begins at entry 0 and passes over leading separators.
    if (SelectFirst && !levels_.empty()) SetHot(0, Step(levels_[0], -1, VK_DOWN));
  }
  ~TMenuTracker() override {
    // A new tracker registers itself in its constructor, before SetOverlay receives it. If an
    // older one is destroyed after that, it must not clear the newer one's pointer.
    if (g_tracker == this) g_tracker = nullptr;
  }

  TRect Bounds() const override {
    TRect r;
    for (const Level& l : levels_) UnionRect(r, r, l.Bounds);
    return r;
  }

  void Paint(TCanvas* C) override {
    // Outermost level first, so that sub-menus are painted over the edges of their parents.
    for (const Level& l : levels_) PaintLevel(C, l);
  }

  void MouseDown(TMouseButton, int X, int Y) override {
    // A press inside the menu does nothing yet; the item is chosen on release, so the button can
    // be held and dragged to it.
    if (LevelAt(X, Y) < 0) form_->CloseOverlay();  // deletes this
  }

  void MouseMove(int X, int Y) override {
    const int li = LevelAt(X, Y);
    if (li < 0) {
      form_->HoverMenuBar(X, Y);  // may delete this
      return;
    }
    const int ii = ItemAt(levels_[size_t(li)], X, Y);
    Hover(li, ii);
  }

  void MouseUp(TMouseButton, int X, int Y) override {
    const int li = LevelAt(X, Y);
    if (li < 0) return;
    const int ii = ItemAt(levels_[size_t(li)], X, Y);
    if (ii < 0) return;
    // Hover may open or close deeper levels and so reallocate levels_, but level li itself stays,
    // which is why it is looked up again by index on the next line.
    Hover(li, ii);
    Choose(levels_[size_t(li)].Entries[size_t(ii)].Item);
  }

  void KeyDown(Word Key) override {
    // Valid because at least one level is always open. The reference must not be used after
    // OpenSub or CloseFrom, which change levels_, nor after a call that closes the overlay.
    Level& l = levels_.back();
    switch (Key) {
      case VK_DOWN:
      case VK_UP:
        SetHot(levels_.size() - 1, Step(l, l.Hot, Key));
        break;
      // Right opens the hot item's sub-menu; where there is none, and Left on the first level,
      // go on to the neighbouring menu of the menu bar (this is deleted then).
      case VK_RIGHT:
        if (l.Hot >= 0 && l.Entries[size_t(l.Hot)].Item->Count() > 0) OpenSub(levels_.size() - 1, l.Hot);
        else form_->StepMenuBar(1);
        break;
      case VK_LEFT:
        if (levels_.size() > 1) CloseFrom(levels_.size() - 1);
        else form_->StepMenuBar(-1);
        break;
      case VK_RETURN:
        if (l.Hot >= 0) Choose(l.Entries[size_t(l.Hot)].Item);
        break;
      case VK_ESCAPE:
        if (levels_.size() > 1) CloseFrom(levels_.size() - 1);
        else form_->CloseOverlay();
        break;
      default:
        ChooseByHotkey(Key);
        break;
    }
  }

  void Cancel() override {}

  TRect ItemRect(const TMenuItem* Item) const {
    for (const Level& l : levels_)
      for (const Entry& e : l.Entries)
        if (e.Item == Item) return e.Rect;
    return TRect{};
  }
  TCustomForm* Form() const { return form_; }

 private:
  struct Entry {
    TMenuItem* Item;
    TRect Rect;  // surface coordinates
  };
  struct Level {
    TMenuItem* Parent;
    TRect Bounds;
    std::vector<Entry> Entries;
    int Hot = -1;
    int ShortCutX = 0;  // where the shortcut texts start, from an entry's left edge
  };

  // The item Up or Down moves to from From (-1: none), passing over separators.
  static int Step(const Level& L, int From, Word Key) {
    const int n = static_cast<int>(L.Entries.size());
    int i = From;
    // At most n steps, so a menu made up of separators alone still ends the loop. Disabled items
    // are not passed over. With three entries, Down from 2 gives (2 + 1 + 3) % 3 = 0, the top
    // again.
    for (int k = 0; k < n; ++k) {
      i = Key == VK_DOWN ? (i + 1 + n) % n : (i - 1 + n) % n;
      if (!L.Entries[size_t(i)].Item->IsLine()) break;
    }
    return i;
  }

  // Lays the visible sub-items of Parent out below (X, Y), kept inside the form's surface; when
  // there is no room to the right it opens to the left of AltX.
  void OpenLevel(TMenuItem* Parent, int X, int Y, int AltX) {
    measure_font_.Assign(form_->Font());
    TCanvas measure;  // no target: it only measures
    TCanvas* c = &measure;
    c->Font()->Assign(&measure_font_);
    int text_w = 0, short_w = 0, h = 0;
    Level l{Parent, TRect{}, {}, -1, 0};
    for (int i = 0; i < Parent->Count(); ++i) {
      TMenuItem* it = Parent->Items(i);
      if (!it->Visible()) continue;
      text_w = std::max(text_w, c->TextWidth(StripHotkey(it->Caption())));
      if (!it->IsLine()) short_w = std::max(short_w, c->TextWidth(ShortCutToText(it->ShortCut())));
      h += it->IsLine() ? MenuSeparatorHeight : MenuItemHeight;
      l.Entries.push_back({it, TRect{}});
    }
    // No level is added when nothing is visible, so a level on the stack has at least one entry.
    if (l.Entries.empty()) return;
    l.ShortCutX = kCheckColumn + text_w + kShortCutGap;
    if (short_w > 0) short_w += kShortCutGap;
    // With a caption 60 wide and a shortcut 40 wide, ShortCutX is 20 + 60 + 16 = 96 and the width
    // is 6 + 20 + 60 + 56 + 20 = 162. Shortcuts then end at 136 of the 156-pixel entry, leaving 20
    // for the arrow.
    const int w = kFrame * 2 + kCheckColumn + text_w + short_w + kArrowColumn;
    const int total_h = h + kFrame * 2;
    const int sw = form_->Surface()->Width(), sh = form_->Surface()->Height();
    // On a surface 1000 wide, a sub-menu 162 wide at X = 897 would end at 1059. With AltX = 703 it
    // moves to min(541, 838) = 541 and ends at 703, over the parent's left frame.
    if (X + w > sw) X = std::max(0, std::min(AltX - w, sw - w));
    if (Y + total_h > sh) Y = std::max(0, sh - total_h);
    // The qualifier is needed because the member function Bounds hides the free function of that
    // name.
    l.Bounds = quor::Bounds(X, Y, w, total_h);
    int y = Y + kFrame;
    for (Entry& e : l.Entries) {
      const int eh = e.Item->IsLine() ? MenuSeparatorHeight : MenuItemHeight;
      e.Rect = Rect(X + kFrame, y, X + w - kFrame, y + eh);
      y += eh;
    }
    // l is moved from here, so the next line reads the bounds from the stored level.
    levels_.push_back(std::move(l));
    form_->InvalidateSurface(levels_.back().Bounds);
  }

  void CloseFrom(size_t Index) {
    while (levels_.size() > Index) {
      // The area must be marked before the pop, while its bounds still exist.
      form_->InvalidateSurface(levels_.back().Bounds);
      levels_.pop_back();
    }
  }

  void SetHot(size_t LevelIndex, int Item) {
    Level& l = levels_[LevelIndex];
    if (l.Hot == Item) return;
    if (l.Hot >= 0) form_->InvalidateSurface(l.Entries[size_t(l.Hot)].Rect);
    l.Hot = Item;
    if (Item >= 0) form_->InvalidateSurface(l.Entries[size_t(Item)].Rect);
  }

  void OpenSub(size_t LevelIndex, int Item) {
    // Closing comes before the test below, so moving to a disabled item still closes the sub-menu
    // of the item that was hot before.
    CloseFrom(LevelIndex + 1);
    const Entry& e = levels_[LevelIndex].Entries[size_t(Item)];
    if (e.Item->Count() == 0 || !e.Item->Enabled()) return;
    const TRect b = levels_[LevelIndex].Bounds;
    // Starting one frame width above the entry lines the first sub-item up with it: an entry at 41
    // gives Y = 38, and the first row is at 38 + 3 = 41. The arguments are copies, so e may go
    // stale when OpenLevel grows levels_.
    OpenLevel(e.Item, b.Right - kFrame, e.Rect.Top - kFrame, b.Left + kFrame);
  }

  // Pointing at an item highlights it and opens its sub-menu at once.
  void Hover(int LevelIndex, int Item) {
    const size_t li = static_cast<size_t>(LevelIndex);
    // Over the frame there is no entry; the highlight and open sub-menus stay as they are.
    if (Item < 0) return;
    // Without this test every small move over the same item would close and reopen its sub-menu,
    // along with any deeper levels.
    if (levels_[li].Hot == Item && levels_.size() > li + 1) return;
    SetHot(li, Item);
    if (levels_[li].Entries[size_t(Item)].Item->Count() > 0) OpenSub(li, Item);
    else CloseFrom(li + 1);
  }

  // A letter or digit picks the item of the innermost level whose accelerator it is.
  void ChooseByHotkey(Word Key) {
    if (!((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9'))) return;
    const size_t li = levels_.size() - 1;
    Level& l = levels_.back();
    for (size_t i = 0; i < l.Entries.size(); ++i) {
      TMenuItem* it = l.Entries[i].Item;
      // Disabled items are skipped, so when two items share a letter the first enabled one gets
      // it.
      if (!it->Enabled() || GetHotkey(it->Caption()) != std::string(1, char(Key))) continue;
      if (it->Count() > 0) {
        SetHot(li, static_cast<int>(i));
        OpenSub(li, static_cast<int>(i));
      } else {
        Choose(it);
      }
      // Must leave at once, as Choose may have destroyed the tracker and its levels.
      return;
    }
  }

  void Choose(TMenuItem* Item) {
    if (Item->IsLine() || !Item->Enabled()) return;
    if (Item->Count() > 0) return;  // opening sub-menus is the hover's job
    TCustomForm* form = form_;
    // Closing first means that the handler runs with the menu gone and may open another one.
    form->CloseOverlay();  // deletes this; only locals from here on
    Item->Click();
  }

  int LevelAt(int X, int Y) const {
    // Searches from the innermost level outwards, because levels overlap and the inner one is
    // painted on top.
    for (int i = static_cast<int>(levels_.size()) - 1; i >= 0; --i)
      if (PtInRect(levels_[size_t(i)].Bounds, Point(X, Y))) return i;
    return -1;
  }

  static int ItemAt(const Level& L, int X, int Y) {
    for (size_t i = 0; i < L.Entries.size(); ++i)
      if (PtInRect(L.Entries[i].Rect, Point(X, Y))) return static_cast<int>(i);
    return -1;
  }

  void PaintLevel(TCanvas* C, const Level& L) {
    const TRect b = L.Bounds;
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clMenu);
    C->FillRect(b);
    // Raised edge: light outer top-left, dark outer bottom-right, then the inner pair.
    auto edge = [C](TRect r, TColor tl, TColor br) {
      C->Pen()->SetMode(pmCopy);
      C->Pen()->SetStyle(psSolid);
      C->Pen()->SetWidth(1);
      C->Pen()->SetColor(tl);
      // Starts above the bottom row, which the dark colour takes together with the right-hand
      // column.
      C->MoveTo(r.Left, r.Bottom - 2);
      C->LineTo(r.Left, r.Top);
      C->LineTo(r.Right - 1, r.Top);
      C->Pen()->SetColor(br);
      C->MoveTo(r.Right - 1, r.Top);
      C->LineTo(r.Right - 1, r.Bottom - 1);
      C->LineTo(r.Left - 1, r.Bottom - 1);
    };
    edge(b, cl3DLight, cl3DDkShadow);
    edge(Rect(b.Left + 1, b.Top + 1, b.Right - 1, b.Bottom - 1), clBtnHighlight, clBtnShadow);
    // The font the widths were measured with; painting in another would not fit the columns.
    C->Font()->Assign(&measure_font_);
    for (size_t i = 0; i < L.Entries.size(); ++i) PaintEntry(C, L, L.Entries[i], int(i) == L.Hot);
  }

  // Caption and shortcut text; a disabled item's are embossed: a light copy one pixel
  // down-right under the grey.
  static void PaintTexts(TCanvas* C, const Level& L, const Entry& E, TColor Text, bool Emboss) {
    const TRect r = E.Rect;
    const int ty = r.Top + (MenuItemHeight - C->TextHeight("Wg")) / 2;
    const std::string keys = ShortCutToText(E.Item->ShortCut());
    // A clear brush keeps the second pass from wiping out the light copy, and the texts from
    // covering the row's highlight.
    C->Brush()->SetStyle(bsClear);
    for (int pass = Emboss ? 0 : 1; pass < 2; ++pass) {
      const int d = pass == 0 ? 1 : 0;
      C->Font()->SetColor(pass == 0 ? clBtnHighlight : Text);
      // DrawMenuText takes its pen colour from the font, so the accelerator's underline is
      // embossed too.
      DrawMenuText(C, r.Left + kCheckColumn + d, ty + d, E.Item->Caption());
      if (!keys.empty()) C->TextOut(r.Left + L.ShortCutX + d, ty + d, keys);
    }
    C->Brush()->SetStyle(bsSolid);
  }

  // A bitmap is drawn with its transparent colour (the bottom-left pixel unless fixed) left out.
  static void PaintBitmap(TCanvas* C, const TRect& R, TBitmap* Bmp) {
    // Centred in the check column: a 16 by 16 bitmap sits 2 pixels in and 1 down.
    const int x = R.Left + (kCheckColumn - Bmp->Width()) / 2;
    const int y = R.Top + (MenuItemHeight - Bmp->Height()) / 2;
    C->DrawSurface(quor::Bounds(x, y, Bmp->Width(), Bmp->Height()), Bmp->Surface(),
                   Rect(0, 0, Bmp->Width(), Bmp->Height()), true, Bmp->TransparentColor());
  }

  void PaintEntry(TCanvas* C, const Level& L, const Entry& E, bool Hot) {
    const TRect r = E.Rect;
    TMenuItem* it = E.Item;
    if (it->IsLine()) {
      // The groove is a dark row with a light one below it; with a height of 9 these are rows 3
      // and 4 of the entry.
      const int y = r.Top + MenuSeparatorHeight / 2 - 1;
      C->Pen()->SetColor(clBtnShadow);
      C->MoveTo(r.Left + 1, y);
      C->LineTo(r.Right - 1, y);
      C->Pen()->SetColor(clBtnHighlight);
      C->MoveTo(r.Left + 1, y + 1);
      C->LineTo(r.Right - 1, y + 1);
      return;
    }
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Hot ? clHighlight : clMenu);
    C->FillRect(r);
    const TColor text = !it->Enabled() ? clGrayText : Hot ? clHighlightText : clMenuText;
    // The bitmap and the check mark share one column, and the bitmap wins: a checked item that has
    // one shows no mark.
    if (it->HasBitmap()) {
      PaintBitmap(C, r, it->Bitmap());
    } else if (it->Checked()) {
      C->Pen()->SetColor(text);
      C->Brush()->SetColor(text);
      const int cx = r.Left + kCheckColumn / 2, cy = r.Top + MenuItemHeight / 2;
      if (it->RadioItem()) {
        C->Ellipse(cx - 3, cy - 3, cx + 3, cy + 3);
      } else {
        for (int k = 0; k < 3; ++k) {  // a three-pixel-thick tick
          C->MoveTo(cx - 3, cy - 1 + k);
          C->LineTo(cx - 1, cy + 1 + k);
          C->LineTo(cx + 4, cy - 4 + k);
        }
      }
    }
    // A disabled item under the highlight is drawn plain grey, without the light copy.
    PaintTexts(C, L, E, text, !it->Enabled() && !Hot);
    if (it->Count() > 0) {  // sub-menu arrow
      C->Pen()->SetColor(text);
      C->Brush()->SetColor(text);
      const int ax = r.Right - kArrowColumn / 2 - 2, ay = r.Top + MenuItemHeight / 2;
      C->Polygon({Point(ax, ay - 3), Point(ax + 3, ay), Point(ax, ay + 3)});
    }
  }

  TCustomForm* form_;
  // Outermost level first. Never emptied once the menu is up: key and hover handling only close
  // levels above the first, and leaving the first closes the overlay.
  std::vector<Level> levels_;
  TFont measure_font_;
};

}  // namespace

void OpenMenu(TCustomForm* Form, TMenuItem* Items, int X, int Y, bool SelectFirst) {
  if (Form == nullptr || Items == nullptr) return;
  // The tracker relies on this check: without a visible item it would open no level, and its key
  // handling needs one.
  bool any = false;
  for (int i = 0; i < Items->Count(); ++i) any = any || Items->Items(i)->Visible();
  if (!any) return;
  Form->SetOverlay(std::make_unique<TMenuTracker>(Form, Items, X, Y, SelectFirst));
}

bool MenuIsOpen() { return g_tracker != nullptr; }

TRect MenuItemScreenRect(const TMenuItem* Item) {
  if (g_tracker == nullptr) return TRect{};
  TRect r = g_tracker->ItemRect(Item);
  if (IsRectEmpty(r)) return TRect{};
  const TCustomForm* f = g_tracker->Form();
  // The surface's origin in screen coordinates is the offset between the two systems, so shifting
  // the rectangle by it is enough.
  const TPoint o = f->SurfaceToScreen(Point(0, 0));
  OffsetRect(r, o.X, o.Y);
  return r;
}

}  // namespace quor
