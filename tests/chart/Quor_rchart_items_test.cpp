// The chart's item store: what the adders store, growth, removal, the nearest-item search, data
// shared between charts, and the text labels.
#include <cmath>

#include "tests/chart/RChartFixture.h"

namespace quor::test {
namespace {

using RChartItems = RChartTest;

TChartItem Item(TCustomRChart& C, int Index) {
  TChartItem it;
  C.GetItem(Index, it);
  return it;
}

// Every adder stores its kind, the pen defaults and its own fields; the kind counts follow.
TEST_F(RChartItems, AddersStoreTheirFieldsAndThePenDefaults) {
  C->SetDataColor(clRed);
  C->SetFillColor(clBlue);
  C->SetPenStyle(psDot);
  C->SetLineWidth(3);
  C->SetClassDefault(7);
  C->SetItemTag(-42);
  C->SetDataLayer(2);
  C->SetFillTransparent(true);
  C->SetTextAlignment(taRightJustify);
  C->AddMark(1, 2, 9);
  C->AddLine(1, 2, 3, 4);
  C->AddRectangle(5, 6, 7, 8);
  C->AddText(1, 2, 12, "a text longer than fifteen");
  C->AddEllipse(10, 20, 3, 4);
  C->AddErrorBar(1, 2, 0.5, 0.7, true, 4);
  C->AddBar(0, 0, 1, 1, 3, clYellow, clNavy);

  const TChartItem m = Item(*C, 0);
  EXPECT_EQ(m.Kind, ikMark);
  EXPECT_EQ(m.MarkType, 9);
  EXPECT_EQ(m.Color, clRed);
  EXPECT_EQ(m.PenStyle, psDot);
  EXPECT_EQ(m.LineWidth, 3);
  EXPECT_EQ(m.ItemClass, 7);
  EXPECT_EQ(m.Tag, -42);
  EXPECT_EQ(m.Layer, 2);
  EXPECT_EQ(m.FillColor, 0);  // marks take no fill colour
  EXPECT_EQ(Item(*C, 1).FillColor, clBlue);
  EXPECT_EQ(Item(*C, 1).Y2, 4);
  EXPECT_TRUE(Item(*C, 2).Transparent);
  const TChartItem t = Item(*C, 3);
  EXPECT_EQ(t.Text.Str(), "a text longer t");
  EXPECT_EQ(t.Text.Length, 15);
  EXPECT_EQ(t.Size, 12);
  EXPECT_EQ(t.MarkType, 1);  // right-justified
  EXPECT_EQ(Item(*C, 4).X2, 3);
  const TChartItem e = Item(*C, 5);
  EXPECT_EQ(e.Size, 1);  // horizontal
  EXPECT_EQ(e.X2, 0.5);
  EXPECT_EQ(e.Y2, 0.7);
  const TChartItem b = Item(*C, 6);
  EXPECT_EQ(b.FrameStyle, 3);
  EXPECT_EQ(b.HiColor, clYellow);
  EXPECT_EQ(b.LoColor, clNavy);
  EXPECT_EQ(C->ItemCount(), 7);
  EXPECT_EQ(C->KindCount(ikMark), 1);
  EXPECT_EQ(C->KindCount(ikText), 1);
  EXPECT_EQ(C->KindCount(ikTextOffs), 0);

  C->SetClassDefault(255);  // refused
  EXPECT_EQ(C->ClassDefault(), 7);
  C->SetDataLayer(17);
  EXPECT_EQ(C->DataLayer(), 2);
}

// A slot freed by a removal and filled again carries nothing of the item it held.
TEST_F(RChartItems, AReusedSlotHoldsNoStaleFields) {
  C->AddMoveTo(0, 0);
  C->SetDataColor(clGreen);
  C->AddArrow(1, 2, 3, 4, 9);
  C->AddText(1, 2, 14, "old");
  C->RemoveLastItem();
  C->RemoveLastItem();
  EXPECT_EQ(C->Capacity(), 1000);  // the slots stay allocated
  C->AddMark(5, 6, 2);
  C->AddLineTo(7, 8);
  const TChartItem m = Item(*C, 1), l = Item(*C, 2);
  EXPECT_EQ(m.X2, 0);
  EXPECT_EQ(m.Size, 0);
  EXPECT_EQ(l.Text.Length, 0);
  EXPECT_EQ(l.Size, 0);
  EXPECT_EQ(l.MarkType, 0);
  EXPECT_EQ(C->KindCount(ikArrow), 0);
  EXPECT_EQ(C->KindCount(ikText), 0);
}

// AllocSize is the least growth; beyond it the store grows by a tenth, so the spare room stays
// within a tenth of the items and a million items need few reallocations.
TEST_F(RChartItems, StoreGrowsGeometricallyBeyondAllocSize) {
  C->SetAllocSize(1);
  C->AddMark(0, 0, 1);
  EXPECT_EQ(C->Capacity(), 1);
  C->AddMark(0, 0, 1);
  EXPECT_EQ(C->Capacity(), 2);
  for (int bad : {0, 1000001, -5}) {
    C->SetAllocSize(bad);
    EXPECT_EQ(C->AllocSize(), 1) << bad;
  }
  C->ClearItems();
  EXPECT_EQ(C->Capacity(), 0);
  C->SetAllocSize(1000);
  int growths = 0, last = 0;
  for (int i = 0; i < 1000000; ++i) {
    C->AddMark(i, i, 1);
    if (C->Capacity() != last) {
      ++growths;
      last = C->Capacity();
    }
  }
  EXPECT_EQ(C->ItemCount(), 1000000);
  EXPECT_LE(C->Capacity(), 1100000);
  EXPECT_LT(growths, 120);  // a fixed step of 1000 would take 1000
  EXPECT_EQ(Item(*C, 999999).X, 999999);
  EXPECT_EQ(C->KindCount(ikMark), 1000000);
}

TEST_F(RChartItems, RemovalKeepsTheOrderAndTheCounts) {
  for (uint8_t cls : {3, 5, 3, 7}) {
    C->SetClassDefault(cls);
    C->AddLineTo(cls, 0);
  }
  C->SetClassDefault(3);
  C->AddMark(0, 0, 1);
  EXPECT_EQ(C->RemoveItemsOfClass(3), 3);
  ASSERT_EQ(C->ItemCount(), 2);
  EXPECT_EQ(Item(*C, 0).ItemClass, 5);
  EXPECT_EQ(Item(*C, 1).ItemClass, 7);
  EXPECT_EQ(C->KindCount(ikLineTo), 2);
  EXPECT_EQ(C->KindCount(ikMark), 0);
  EXPECT_EQ(C->RemoveItemsOfClass(99), 0);

  C->RemoveLastItem();
  C->RemoveLastItem();
  EXPECT_EQ(C->ItemCount(), 0);
  EXPECT_EQ(C->Capacity(), 0);  // an emptied store is released
  C->RemoveLastItem();          // nothing to remove
  EXPECT_EQ(C->ItemCount(), 0);
}

TEST_F(RChartItems, OutOfRangeIndicesReadKindZeroAndWriteNothing) {
  C->AddMark(1, 1, 1);
  for (int i : {-1, 1, 1000}) EXPECT_EQ(Item(*C, i).Kind, 0) << i;
  TChartItem it = Item(*C, 0);
  it.X = 99;
  C->SetItem(5, it);
  C->SetItem(-1, it);
  EXPECT_EQ(Item(*C, 0).X, 1);
  it.Kind = ikLineTo;
  C->SetItem(0, it);  // a changed kind moves the counts with it
  EXPECT_EQ(Item(*C, 0).X, 99);
  EXPECT_EQ(C->KindCount(ikMark), 0);
  EXPECT_EQ(C->KindCount(ikLineTo), 1);
}

TEST_F(RChartItems, NearestItemMeasuresInPixelsOfTheItemsOwnLayer) {
  // Layer 2 spans ten times layer 1's window: (1000, 1000) of layer 2 is drawn at pixel
  // (150, 120), where (100, 100) of layer 1 lies.
  C->SetRange(2, 0, 0, 2400, 2000);
  C->SetDataLayer(2);
  C->AddMark(1000, 1000, 1);  // index 0
  C->SetDataLayer(1);
  C->AddMark(130, 130, 1);  // index 1, at pixel (180, 90)
  C->AddMark(130, 130, 2);  // index 2, the same pixel
  C->AddMoveTo(133, 134);   // index 3
  double d = 0;
  // Measured in layer 1 the first mark would lie at pixel (1050, -780), far off.
  EXPECT_EQ(C->FindNearestItem(100, 100, ikMark, 255, d), 0);
  EXPECT_DOUBLE_EQ(d, 0);
  EXPECT_EQ(C->FindNearestItem(133, 134, ikMark, 255, d), 1);  // the first of two at one pixel
  EXPECT_DOUBLE_EQ(d, 5);
  EXPECT_EQ(C->FindNearestItem(133, 134, ikAny, 255, d), 3);
  EXPECT_EQ(C->FindNearestItem(133, 134, ikAnyButMoveTo, 255, d), 1);
  EXPECT_EQ(C->FindNearestItem(9, 9, ikMark, 4, d), -1);  // no item of class 4
  EXPECT_EQ(C->FindNearestItem(9, 9, ikNone, 255, d), -1);
  EXPECT_DOUBLE_EQ(d, std::sqrt(1.7e308));
}

// ---------------------------------------------------------------------------------------------
// Data sharing

class RChartSharing : public RChartTest {
 protected:
  std::unique_ptr<TRChart> Make(const std::string& Name) {
    auto c = std::make_unique<TRChart>(nullptr);
    c->SetName(Name);
    return c;
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> m;
    for (const auto& d : Headless()->Dialogs()) m.push_back(d.Text);
    Headless()->ClearDialogs();
    return m;
  }
};

TEST_F(RChartSharing, SharersShowAndChangeOneStore) {
  Headless()->ClearDialogs();
  auto b = Make("B");
  b->AddMark(9, 9, 9);  // dropped when B joins
  C->AddMark(1, 1, 1);
  b->SetUseDataOf(C.get());
  EXPECT_EQ(b->UseDataOf(), C.get());
  EXPECT_EQ(C->SharerCount(), 1);
  ASSERT_EQ(b->ItemCount(), 1);
  EXPECT_EQ(Item(*b, 0).X, 1);
  b->AddLine(0, 0, 1, 1);  // an item added through the sharer reaches the source
  C->AddMark(2, 2, 2);     // and one of the source reaches the sharer
  EXPECT_EQ(C->ItemCount(), 3);
  EXPECT_EQ(b->ItemCount(), 3);
  EXPECT_EQ(b->KindCount(ikMark), 2);
  EXPECT_EQ(Item(*b, 2).X, 2);
  // A chart naming a sharer joins the sharer's source.
  auto c = Make("Cc");
  c->SetUseDataOf(b.get());
  EXPECT_EQ(c->UseDataOf(), C.get());
  EXPECT_EQ(C->SharerCount(), 2);
  // Leaving keeps what was shown, no longer in step.
  b->SetUseDataOf(nullptr);  // nothing: keeps the source
  EXPECT_EQ(b->UseDataOf(), C.get());
  auto d = Make("D");
  b->SetUseDataOf(d.get());
  EXPECT_EQ(C->SharerCount(), 1);
  EXPECT_EQ(C->Sharers(1), c.get());
  EXPECT_EQ(b->ItemCount(), 0);  // B now shows D's (empty) store
  C->ClearItems();
  EXPECT_EQ(c->ItemCount(), 0);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(RChartSharing, RefusalsShowAMessageAndChangeNothing) {
  Headless()->ClearDialogs();
  C->SetUseDataOf(C.get());
  std::vector<std::unique_ptr<TRChart>> s;
  for (int i = 0; i < 5; ++i) {
    s.push_back(Make("S" + std::to_string(i)));
    s.back()->AddMark(i, i, 1);
  }
  for (int i = 0; i < 4; ++i) s[i]->SetUseDataOf(C.get());
  s[4]->SetUseDataOf(C.get());  // the fifth
  C->SetUseDataOf(s[4].get());  // a chart with sharers cannot take foreign data
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "RChart: Cannot share data with myself",
                            "RChart: Max. number of data shares exceeded",
                            "RChart: Cannot use foreign data. Other RCharts are using my own data."}));
  EXPECT_EQ(s[4]->UseDataOf(), nullptr);
  EXPECT_EQ(s[4]->ItemCount(), 1);
  EXPECT_EQ(C->SharerCount(), 4);
}

// DataSource is the source UseDataOf names; writing nothing to it leaves the source, and the
// items shown stay as an own copy that no longer follows it.
TEST_F(RChartSharing, DataSourceJoinsAndLeaves) {
  Headless()->ClearDialogs();
  C->AddMark(1, 1, 1);
  auto b = Make("B");
  b->SetDataSource(C.get());
  EXPECT_EQ(b->DataSource(), C.get());
  EXPECT_EQ(b->UseDataOf(), C.get());
  EXPECT_EQ(b->ItemCount(), 1);
  b->SetDataSource(nullptr);
  EXPECT_EQ(b->DataSource(), nullptr);
  EXPECT_EQ(C->SharerCount(), 0);
  ASSERT_EQ(b->ItemCount(), 1);
  EXPECT_EQ(Item(*b, 0).X, 1);
  C->AddMark(2, 2, 2);
  b->AddMark(3, 3, 3);
  EXPECT_EQ(b->ItemCount(), 2);
  EXPECT_EQ(C->ItemCount(), 2);
  EXPECT_EQ(Item(*b, 1).X, 3);
  EXPECT_EQ(Item(*C, 1).X, 2);
  b->SetDataSource(nullptr);  // no source to leave: nothing happens
  b->SetDataSource(b.get());  // the same refusals as UseDataOf
  EXPECT_EQ(b->DataSource(), nullptr);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"RChart: Cannot share data with myself"}));
}

// A chart that goes away leaves the group: its sharers keep the items as their own.
TEST_F(RChartSharing, DestroyedSourceLeavesItsSharersTheirItems) {
  auto src = Make("Src");
  src->AddMark(4, 4, 4);
  C->SetUseDataOf(src.get());
  src.reset();
  EXPECT_EQ(C->UseDataOf(), nullptr);
  ASSERT_EQ(C->ItemCount(), 1);
  EXPECT_EQ(Item(*C, 0).X, 4);
  C->AddMark(5, 5, 5);
  EXPECT_EQ(C->ItemCount(), 2);
}

// ---------------------------------------------------------------------------------------------
// Text labels

TEST_F(RChartItems, TextLabelsByIndexAndFromTemplates) {
  for (int bad : {0, 31}) {
    try {
      C->TextLabels(bad);
      FAIL() << bad;
    } catch (const EQuorRChartError& e) {
      EXPECT_STREQ(e.what(), "Component \"Chart1\": invalid index into TextLabel array");
    }
  }
  C->SetDataLayer(3);
  C->SetChartColor(clYellow);
  EXPECT_EQ(C->AddTextLabel(1, 2, "first", clRed, 0), 1);
  TTextLabel* l = C->TextLabels(1);
  EXPECT_EQ(l->PosX(), 1);
  EXPECT_EQ(l->Layer(), 3);
  EXPECT_EQ(l->Mode(), tlsimple);
  EXPECT_EQ(l->AttachToData(), tlamBoth);
  EXPECT_EQ(l->ColorBkg(), clYellow);
  EXPECT_EQ(l->Font()->Color(), clRed);
  EXPECT_TRUE(l->Visible());
  l->SetMode(tlShadow);
  l->SetAttachToData(tlamXOnly);
  l->SetShadowDx(7);
  EXPECT_EQ(C->AddTextLabel(5, 6, "second", clBlue, 1), 2);
  TTextLabel* m = C->TextLabels(2);
  EXPECT_EQ(m->Mode(), tlShadow);
  EXPECT_EQ(m->AttachToData(), tlamXOnly);
  EXPECT_EQ(m->ShadowDx(), 7);
  EXPECT_EQ(m->Caption(), "second");
  for (int i = 3; i <= 30; ++i) EXPECT_EQ(C->AddTextLabel(0, 0, "x", clBlack, 0), i);
  EXPECT_EQ(C->AddTextLabel(0, 0, "one too many", clBlack, 0), 0);
}

// TextLabel[i] is the same label; writing it copies the settings and the label goes on
// repainting the chart when it changes.
TEST_F(RChartItems, TextLabelPropertyCopiesIntoTheChartsLabel) {
  EXPECT_EQ(C->TextLabel(7), C->TextLabels(7));
  EXPECT_THROW(C->TextLabel(31), EQuorRChartError);
  TTextLabel t;
  t.SetCaption("copied");
  t.SetMode(tlBox);
  t.SetPosX(12);
  t.SetVisible(true);
  C->SetTextLabel(3, &t);
  TTextLabel* l = C->TextLabel(3);
  EXPECT_NE(l, &t);
  EXPECT_EQ(l->Caption(), "copied");
  EXPECT_EQ(l->Mode(), tlBox);
  EXPECT_EQ(l->PosX(), 12);
  EXPECT_TRUE(l->Visible());
  // The chart's label keeps its link to the chart; the template's (none) is not taken.
  EXPECT_TRUE(bool(l->OnChange));
  EXPECT_FALSE(bool(t.OnChange));
  EXPECT_THROW(C->SetTextLabel(0, &t), EQuorRChartError);
}

}  // namespace
}  // namespace quor::test
