// The chart's item store: adders, editors, the nearest-item search, data sharing between charts
// and the text labels.
#include <cmath>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <limits>

#include "chart/Quor_rchart.h"
#include "platform/core/Codepage.h"
#include "platform/ui/Dialogs.h"

namespace quor {

// At most 15 bytes are read whatever Length says, the same limit that Set keeps when it stores the
// text.
std::string TItemText::Str() const {
  return Cp1252ToUtf8(std::string_view(Chars, std::min<int>(Length, 15)));
}

// The cut to 15 comes after the conversion to the one-byte code page, so it counts characters and
// never splits one: a 20-character caption keeps its first 15.
void TItemText::Set(const std::string& Value) {
  const std::string b = Utf8ToCp1252(Value);
  Length = uint8_t(std::min<size_t>(b.size(), 15));
  // Clearing the whole array first keeps the tail of a longer earlier text from staying behind a
  // shorter one.
  std::memset(Chars, 0, sizeof Chars);
  std::memcpy(Chars, b.data(), Length);
}

// One array of items, referenced by every chart of a sharing group. Its memory is mapped from
// the system and grown by remapping, so growing copies nothing and new slots arrive zeroed.
struct TCustomRChart::TItemBuffer {
  TChartItem* Data = nullptr;
  int Capacity = 0;   // slots in use or allocated, as the store counts them
  size_t Mapped = 0;  // bytes mapped, whole pages

  TItemBuffer() = default;
  // A copied buffer would unmap the same memory twice. Charts share it through shared_ptr, and
  // Copy makes a separate one.
  TItemBuffer(const TItemBuffer&) = delete;
  TItemBuffer& operator=(const TItemBuffer&) = delete;
  ~TItemBuffer() {
    if (Data != nullptr) munmap(Data, Mapped);
  }

  // Grows by at least MinGrowth slots and by a tenth of the capacity beyond that: spare room
  // stays within a tenth of the items, and n adders cost O(n).
  bool Grow(int MinGrowth) {
    // With MinGrowth 10, a capacity of 50 grows by 10 to 60, while a capacity of 1000 grows by a
    // tenth, to 1100.
    const int64_t step = std::max<int64_t>(MinGrowth, Capacity / 10);
    // The sum is taken in 64 bits and held at the largest int. Once that is reached cap equals
    // Capacity, and the next line reports failure.
    const int64_t cap = std::min<int64_t>(int64_t(Capacity) + step, std::numeric_limits<int>::max());
    if (cap <= Capacity) return false;
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages: with 4096-byte pages, 5000 bytes become (5000 + 4095) / 4096 = 2
    // pages, or 8192 bytes.
    const size_t bytes = (size_t(cap) * sizeof(TChartItem) + page - 1) / page * page;
    // The rounding can leave room in the last page. If the new slots fit there, only Capacity
    // rises and no system call is made.
    if (bytes > Mapped) {
      void* p = Data == nullptr ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                : mremap(Data, Mapped, bytes, MREMAP_MAYMOVE);
      // A failed call leaves the old mapping in place, and no member has changed yet, so the
      // buffer goes on with its old contents and capacity.
      if (p == MAP_FAILED) return false;
      // The memory may have moved, so pointers and references to items taken before the call are
      // no longer valid.
      Data = static_cast<TChartItem*>(p);
      Mapped = bytes;
    }
    Capacity = int(cap);
    return true;
  }

  // The first Count items as a buffer of their own; empty when the memory is not there.
  std::shared_ptr<TItemBuffer> Copy(int Count) const {
    // Growing from zero gives a capacity of exactly Count, and a failed Grow leaves it at 0.
    // AdoptCopy tells success from failure by this.
    auto b = std::make_shared<TItemBuffer>();
    if (Count > 0 && b->Grow(Count))
      std::memcpy(static_cast<void*>(b->Data), Data, size_t(Count) * sizeof(TChartItem));
    return b;
  }
};

// Items are moved by mremap, copied by memcpy and start out as zeroed pages, so the type must bear
// being handled as plain bytes.
static_assert(std::is_trivially_copyable_v<TChartItem>);

// Null while nothing has been mapped, and valid only until the buffer grows or is replaced.
TChartItem* TCustomRChart::Items() const { return buffer_->Data; }

// Replaces only the buffer. The counts and the other charts of the group are not touched here.
void TCustomRChart::NewStore() { buffer_ = std::make_shared<TItemBuffer>(); }

// Leaving the source comes first. Otherwise SyncShared would push the copied items into the group
// this chart belonged to; now they reach only its own sharers.
void TCustomRChart::CopyStore(const TCustomRChart& S) {
  LeaveSource();
  AdoptCopy(*S.buffer_, S.item_count_, S.kind_count_);
  SyncShared();
}

// A copy that could not get its memory leaves an empty store rather than counts beyond it.
void TCustomRChart::AdoptCopy(const TItemBuffer& From, int Count,
                              const std::array<int, NumItemKinds>& Kinds) {
  buffer_ = From.Copy(Count);
  // A Count of 0 passes too, as the empty buffer has capacity 0.
  const bool ok = buffer_->Capacity >= Count;
  item_count_ = ok ? Count : 0;
  kind_count_ = Kinds;
  if (!ok) kind_count_.fill(0);
}
int TCustomRChart::Capacity() const { return buffer_->Capacity; }

// Values outside 1 to 1000000 are ignored and the old one stays. It is the least number of slots
// NewItem asks for when the buffer is full.
void TCustomRChart::SetAllocSize(int Value) {
  if (Value >= 1 && Value <= 1000000) alloc_size_ = Value;
}

int TCustomRChart::KindCount(int Kind) const {
  return Kind >= 0 && Kind < NumItemKinds ? kind_count_[Kind] : 0;
}

// The next slot, cleared of whatever an earlier item left in it, with the pen defaults.
TChartItem& TCustomRChart::NewItem(uint8_t Kind) {
  // Growing alters the shared TItemBuffer itself, so the other charts of the group follow if the
  // memory moves. A failure throws before any count has changed.
  if (item_count_ >= buffer_->Capacity && !buffer_->Grow(alloc_size_))
    throw EOutOfMemory("Component \"" + Name() + "\": not enough memory on heap");
  TChartItem& it = buffer_->Data[item_count_];
  // Removing items only lowers the count, so a reused slot still holds old data, and the adders
  // set only the fields their kind needs.
  it = TChartItem{};
  it.Kind = Kind;
  it.Layer = data_layer_;
  it.ItemClass = class_default_;
  it.Color = data_color_;
  it.PenStyle = pen_style_;
  it.Tag = item_tag_;
  it.LineWidth = line_width_;
  // Kind is used as an index without a check, so callers must pass a value below NumItemKinds.
  ++kind_count_[Kind];
  ++item_count_;
  // The reference lasts only until the next growth. The item is already counted, but the other
  // charts learn the new count only when the adder calls SyncShared.
  return it;
}

namespace {

// Text items keep their alignment in MarkType: 0 left, 1 right, 2 centre.
void FillText(TChartItem& It, int Size, const std::string& Text, TAlignment A) {
  It.Size = Size;
  It.Text.Set(Text);
  It.MarkType = A == taLeftJustify ? 0 : A == taRightJustify ? 1 : 2;
}

void SetCorners(TChartItem& It, double X1, double Y1, double X2, double Y2) {
  It.X = X1;
  It.Y = Y1;
  It.X2 = X2;
  It.Y2 = Y2;
}

// Corners and the fill colour: what every figure with an inside stores.
void SetShape(TChartItem& It, double X1, double Y1, double X2, double Y2, TColor Fill) {
  SetCorners(It, X1, Y1, X2, Y2);
  It.FillColor = Fill;
}

}  // namespace

// Each adder fills its slot completely before the sharers hear of it.
void TCustomRChart::AddMark(double X, double Y, uint8_t MarkType) {
  TChartItem& it = NewItem(ikMark);
  SetCorners(it, X, Y, 0, 0);
  it.MarkType = MarkType;
  SyncShared();
}

void TCustomRChart::AddLine(double X1, double Y1, double X2, double Y2) {
  TChartItem& it = NewItem(ikLine);
  SetShape(it, X1, Y1, X2, Y2, fill_color_);
  SyncShared();
}

void TCustomRChart::AddLineTo(double X, double Y) {
  TChartItem& it = NewItem(ikLineTo);
  SetShape(it, X, Y, 0, 0, fill_color_);
  SyncShared();
}

void TCustomRChart::AddMoveTo(double X, double Y) {
  SetCorners(NewItem(ikMoveTo), X, Y, 0, 0);
  SyncShared();
}

void TCustomRChart::AddRectangle(double X1, double Y1, double X2, double Y2) {
  TChartItem& it = NewItem(ikRect);
  SetShape(it, X1, Y1, X2, Y2, fill_color_);
  it.Transparent = fill_transparent_;
  SyncShared();
}

void TCustomRChart::AddBar(double X1, double Y1, double X2, double Y2, uint8_t FrameStyle,
                           TColor HiColor, TColor LoColor) {
  TChartItem& it = NewItem(ikBar);
  SetShape(it, X1, Y1, X2, Y2, fill_color_);
  it.FrameStyle = FrameStyle;
  it.HiColor = HiColor;
  it.LoColor = LoColor;
  SyncShared();
}

// The meaning of Size depends on the kind: the angle here, the text size for texts, the head size
// for arrows and the direction for error bars.
void TCustomRChart::AddBar3D(double X1, double Y1, double X2, double Y2, int Angle, int Depth) {
  TChartItem& it = NewItem(ikBar3D);
  SetShape(it, X1, Y1, X2, Y2, fill_color_);
  it.Size = Angle;
  it.Depth = Depth;
  SyncShared();
}

void TCustomRChart::AddText(double X, double Y, int Size, const std::string& Text) {
  TChartItem& it = NewItem(ikText);
  SetCorners(it, X, Y, 0, 0);
  FillText(it, Size, Text, text_alignment_);
  SyncShared();
}

// X2 and Y2 hold the offset here, not a second corner.
void TCustomRChart::AddTextOffs(double X, double Y, double DX, double DY, int Size,
                                const std::string& Text) {
  TChartItem& it = NewItem(ikTextOffs);
  SetCorners(it, X, Y, DX, DY);
  FillText(it, Size, Text, text_alignment_);
  SyncShared();
}

// The radii travel in X2 and Y2, so code that reads those fields has to look at Kind first.
void TCustomRChart::AddEllipse(double X, double Y, double RadiusX, double RadiusY) {
  TChartItem& it = NewItem(ikEllipse);
  SetShape(it, X, Y, RadiusX, RadiusY, fill_color_);
  it.Transparent = fill_transparent_;
  SyncShared();
}

// X and Y hold a pixel offset for the relative kinds, not a position in data coordinates.
void TCustomRChart::AddMoveRelPix(double DX, double DY) {
  SetCorners(NewItem(ikMoveRelPix), DX, DY, 0, 0);
  SyncShared();
}

void TCustomRChart::AddLineRelPix(double DX, double DY) {
  TChartItem& it = NewItem(ikLineRelPix);
  SetShape(it, DX, DY, 0, 0, fill_color_);
  SyncShared();
}

void TCustomRChart::AddArrow(double X1, double Y1, double X2, double Y2, int HeadSize) {
  TChartItem& it = NewItem(ikArrow);
  SetCorners(it, X1, Y1, X2, Y2);
  it.Size = HeadSize;
  it.FillColor = fill_color_;
  it.Transparent = fill_transparent_;
  SyncShared();
}

void TCustomRChart::AddBoxPix(double X, double Y, double HalfWidth, double HalfHeight) {
  TChartItem& it = NewItem(ikBoxPix);
  SetShape(it, X, Y, HalfWidth, HalfHeight, fill_color_);
  it.Transparent = fill_transparent_;
  SyncShared();
}

// X2 and Y2 hold the lower and upper error, and Size is 1 for a horizontal bar and 0 for a
// vertical one.
void TCustomRChart::AddErrorBar(double X, double Y, double ErrLow, double ErrHigh,
                                bool Horizontal, uint8_t MarkType) {
  TChartItem& it = NewItem(ikErrorBar);
  SetCorners(it, X, Y, ErrLow, ErrHigh);
  it.Size = Horizontal ? 1 : 0;
  it.MarkType = MarkType;
  it.FillColor = fill_color_;
  SyncShared();
}

void TCustomRChart::ClearItems() {
  DrawChartArea(plot_.Canvas(), 0, 0);
  // A new buffer, rather than just a count of zero, lets the memory go: the old mapping is
  // released once SyncShared has moved the last chart off it.
  buffer_ = std::make_shared<TItemBuffer>();
  item_count_ = 0;
  kind_count_.fill(0);
  SyncShared();
}

// Closes the gaps in place and keeps the order of the rest. With classes 1, 2, 1, 3 and class 1
// removed, the items at 1 and 3 move to slots 0 and 1, and the result is 2. The capacity stays as
// it was.
int TCustomRChart::RemoveItemsOfClass(uint8_t ItemClass) {
  TChartItem* d = Items();
  int kept = 0;
  for (int i = 0; i < item_count_; ++i) {
    if (d[i].ItemClass == ItemClass) {
      // SetItem can store an item of any Kind value, so the remainder keeps the index inside the
      // array.
      --kind_count_[d[i].Kind % NumItemKinds];
      continue;
    }
    if (kept != i) d[kept] = d[i];
    ++kept;
  }
  const int removed = item_count_ - kept;
  item_count_ = kept;
  SyncShared();
  return removed;
}

void TCustomRChart::RemoveLastItem() {
  if (item_count_ > 0) {
    --kind_count_[Items()[item_count_ - 1].Kind % NumItemKinds];
    --item_count_;
    // When the last item goes, its memory goes too, as in ClearItems.
    if (item_count_ == 0) {
      buffer_ = std::make_shared<TItemBuffer>();
      kind_count_.fill(0);
    }
  }
  SyncShared();
}

void TCustomRChart::GetItem(int Index, TChartItem& Item) const {
  if (Index >= 0 && Index < item_count_)
    Item = Items()[Index];
  else
    Item = TChartItem{};
}

void TCustomRChart::SetItem(int Index, const TChartItem& Item) {
  if (Index < 0 || Index >= item_count_) return;
  TChartItem& slot = Items()[Index];
  // The counts per kind follow an item whose kind was changed.
  --kind_count_[slot.Kind % NumItemKinds];
  slot = Item;
  // Counted with the same remainder as in the removers, so each item is later taken off the entry
  // it was added to.
  ++kind_count_[slot.Kind % NumItemKinds];
}

// The query point is one of DataLayer (where the mouse is); every item is measured in pixels of
// its own layer, so items of other layers are found where they are drawn.
int TCustomRChart::FindNearestItem(double X, double Y, uint8_t Kind, uint8_t ItemClass,
                                   double& Distance) const {
  // Larger than any squared pixel distance. If nothing matches it stays, giving -1 and a Distance
  // of about 1.3e154, so callers should test the index first.
  double best = 1.7e308;
  int found = -1;
  int qx, qy;
  DataToPixel(data_layer_, X, Y, qx, qy);
  const TChartItem* d = Items();
  for (int i = 0; i < item_count_ && Kind != ikNone; ++i) {
    const TChartItem& it = d[i];
    const bool kindOk = (Kind == ikAnyButMoveTo && it.Kind != ikMoveTo) || Kind == ikAny ||
                        it.Kind == Kind;
    // Class 255 stands for every class, which is why SetClassDefault refuses it for new items.
    if (!kindOk || (ItemClass != 255 && it.ItemClass != ItemClass)) continue;
    int px, py;
    DataToPixel(it.Layer, it.X, it.Y, px, py);
    // Converting before subtracting keeps far-off pixel positions from overflowing an int.
    const double dx = double(px) - qx, dy = double(py) - qy;
    const double d2 = dx * dx + dy * dy;
    // Squares are enough for comparing: offsets of 3 and 4 pixels give 25 here and a Distance of 5
    // at the end. On a tie the item with the lower index wins.
    if (d2 < best) {
      best = d2;
      found = i;
    }
  }
  Distance = std::sqrt(best);
  return found;
}

void TCustomRChart::SetClassDefault(uint8_t Value) {
  if (Value != 255) class_default_ = Value;
}

// Applies to texts added from now on; stored ones keep the alignment in their own MarkType.
void TCustomRChart::SetTextAlignment(TAlignment Value) {
  text_alignment_ = Value;
  RedrawIfAuto();
}

// Layers count from 1. Items already stored keep the layer they were added with.
void TCustomRChart::SetDataLayer(int Layer) {
  if (Layer < 1 || Layer > MaxChartLayers) return;
  data_layer_ = Layer;
  RedrawIfAuto();
}

void TCustomRChart::SetClassVisible(uint8_t Class, bool Value) {
  class_visible_[Class] = Value;
  RedrawIfAuto();
}

bool TCustomRChart::LayerVisible(int Layer) const {
  return Layer >= 1 && Layer <= MaxChartLayers && layer_visible_[Layer];
}

void TCustomRChart::SetLayerVisible(int Layer, bool Value) {
  if (Layer < 1 || Layer > MaxChartLayers) return;
  layer_visible_[Layer] = Value;
  RedrawIfAuto();
}

bool TCustomRChart::MouseAffectsLayer(int Layer) const {
  return Layer >= 1 && Layer <= MaxChartLayers && mouse_affects_[Layer];
}

void TCustomRChart::SetMouseAffectsLayer(int Layer, bool Value) {
  if (Layer >= 1 && Layer <= MaxChartLayers) mouse_affects_[Layer] = Value;
}

// ---------------------------------------------------------------------------------------------
// Data sharing

void TCustomRChart::AdoptBuffer(const std::shared_ptr<TItemBuffer>& Buffer, int Count,
                                const std::array<int, NumItemKinds>& Kinds) {
  // Shares the buffer without copying items and must not call SyncShared, which calls this method
  // for the whole group.
  buffer_ = Buffer;
  item_count_ = Count;
  kind_count_ = Kinds;
}

// The source, its other sharers and this chart's own sharers show this chart's store.
void TCustomRChart::SyncShared() {
  // One step up and one loop reach the whole group, because SetUseDataOf keeps groups one level
  // deep. This chart is in its source's list as well and simply adopts its own values again.
  if (source_ != nullptr) {
    source_->AdoptBuffer(buffer_, item_count_, kind_count_);
    for (int i = 1; i <= source_->sharer_count_; ++i)
      source_->sharers_[i]->AdoptBuffer(buffer_, item_count_, kind_count_);
  }
  for (int i = 1; i <= sharer_count_; ++i)
    sharers_[i]->AdoptBuffer(buffer_, item_count_, kind_count_);
}

TCustomRChart* TCustomRChart::Sharers(int Index) const {
  return Index >= 1 && Index <= sharer_count_ ? sharers_[Index] : nullptr;
}

void TCustomRChart::ShareError(const char* Message) {
  MessageDlg(Message, mtInformation, TMsgDlgButtons{mbOK});
}

// Leaving keeps the items shown, as an own copy that no other chart changes any more.
void TCustomRChart::LeaveSource() {
  if (source_ == nullptr) return;
  auto& list = source_->sharers_;
  int n = source_->sharer_count_;
  for (int i = 1; i <= n; ++i) {
    if (list[i] != this) continue;
    // Entries 1 to sharer_count_ must have no gaps, as SyncShared calls each one unchecked. Taking
    // the second of three moves the third to place 2 and clears place 3.
    for (int k = i; k < n; ++k) list[k] = list[k + 1];
    list[n] = nullptr;
    --source_->sharer_count_;
    break;
  }
  source_ = nullptr;
  // Keeps the old buffer alive while AdoptCopy replaces buffer_ and reads from it.
  const std::shared_ptr<TItemBuffer> shown = buffer_;
  AdoptCopy(*shown, item_count_, kind_count_);
}

void TCustomRChart::SetUseDataOf(TCustomRChart* S) {
  if (S == this) return ShareError("RChart: Cannot share data with myself");
  // A chart with sharers cannot become a sharer itself, which rules out chains and cycles.
  if (sharer_count_ > 0)
    return ShareError("RChart: Cannot use foreign data. Other RCharts are using my own data.");
  // Null changes nothing here; SetDataSource is the way to detach.
  if (S == nullptr || S == source_) return;
  // Joins the owner of the data instead of another sharer: if B uses A and C asks for B, C is
  // attached to A. That may be the present source, hence the second test.
  if (S->source_ != nullptr) S = S->source_;
  if (S == source_) return;
  // Tested before LeaveSource, so a refusal leaves the chart in its present group.
  if (S->sharer_count_ >= MaxDataSharers)
    return ShareError("RChart: Max. number of data shares exceeded");
  LeaveSource();
  source_ = S;
  AdoptBuffer(S->buffer_, S->item_count_, S->kind_count_);
  // The list starts at 1, so the count is raised before it is used as the index.
  S->sharers_[++S->sharer_count_] = this;
  RedrawIfAuto();
}

void TCustomRChart::SetDataSource(TCustomRChart* S) {
  if (S != nullptr) return SetUseDataOf(S);
  if (source_ == nullptr) return;
  LeaveSource();
  RedrawIfAuto();
}

// ---------------------------------------------------------------------------------------------
// Text labels

TTextLabel* TCustomRChart::TextLabels(int Index) const {
  // Labels count from 1. A bad index throws here, whereas CrossHair returns null for one.
  if (Index < 1 || Index > MaxTextLabels)
    throw EQuorRChartError("Component \"" + Name() + "\": invalid index into TextLabel array");
  // The chart keeps ownership; callers must not delete the label.
  return labels_[Index].get();
}

void TCustomRChart::SetTextLabel(int Index, TTextLabel* Value) {
  TTextLabel* l = TextLabels(Index);
  if (Value == nullptr || Value == l) return;
  // With the handler set aside, Assign raises no change event on this label, and the label ends up
  // with its own handler again. The single redraw follows below.
  TNotifyEvent keep = std::move(l->OnChange);
  l->Assign(Value);
  l->OnChange = std::move(keep);
  RedrawIfAuto();
}

TCrossHair* TCustomRChart::CrossHair(int Index) const {
  return Index >= 1 && Index <= MaxCrossHairs ? cross_hairs_[Index].get() : nullptr;
}

int TCustomRChart::AddTextLabel(double X, double Y, const std::string& Caption, TColor Color,
                                int Template) {
  // A label whose mode is tlOff counts as free. The first such one is used, and 0 is returned when
  // all are taken.
  int n = 1;
  while (n <= MaxTextLabels && labels_[n]->Mode() != tlOff) ++n;
  if (n > MaxTextLabels) return 0;
  TTextLabel* l = labels_[n].get();
  TNotifyEvent keep = std::move(l->OnChange);  // one repaint at the end, not one per setting
  l->SetPosX(X);
  l->SetPosY(Y);
  l->SetLayer(data_layer_);
  // Any Template outside 1 to MaxTextLabels, such as 0, selects the built-in look of the other
  // branch.
  if (Template >= 1 && Template <= MaxTextLabels) {
    const TTextLabel* t = labels_[Template].get();
    l->SetAttachToData(t->AttachToData());
    l->SetAlignment(t->Alignment());
    l->SetShadowDx(t->ShadowDx());
    l->SetShadowDy(t->ShadowDy());
    l->SetColorShadow(t->ColorShadow());
    l->SetColorBkg(t->ColorBkg());
    l->SetColorBorder(t->ColorBorder());
    l->SetTransparent(t->Transparent());
    // A template that is itself off must not pass that mode on, or the new label would still count
    // as free and the next call would overwrite it.
    l->SetMode(t->Mode() == tlOff ? tlsimple : t->Mode());
  } else {
    l->SetAttachToData(tlamBoth);
    l->SetAlignment(taCenter);
    l->SetShadowDx(0);
    l->SetShadowDy(0);
    l->SetColorShadow(0x808080);
    l->SetColorBkg(chart_color_);
    l->SetColorBorder(chart_frame_color_);
    l->SetTransparent(false);
    l->SetMode(tlsimple);
  }
  l->SetCaption(Caption);
  // Caption and text colour come from the arguments in both branches; nothing else of the
  // template's font is taken over.
  l->Font()->SetColor(Color);
  l->OnChange = std::move(keep);
  // Set after the handler is back, so this is the one setting that can report the finished label.
  l->SetVisible(true);
  return n;
}

}  // namespace quor
