// The control model: alignment and anchors, constraints, composition order and clipping,
// windowless controls over their parent's pixels, drawing outside Paint, dirty regions,
// inherited colour and font, coordinates.
#include "platform/ui/Controls.h"

#include <utility>

#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

class ControlsTest : public UiTest {};

// Reads the pixel under its top-left corner while painting: its parent painted first.
class TSpot : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  TColor Seen = clNone;
  TColor Ink = clBlue;

 protected:
  void Paint() override {
    Seen = Canvas()->Pixels(0, 0);
    Canvas()->Brush()->SetColor(Ink);
    // Far larger than the control: the canvas clips to its bounds.
    Canvas()->FillRect(Rect(-50, -50, 500, 500));
  }
};

TEST_F(ControlsTest, AlignLayoutFollowsResize) {
  ShowForm();
  TProbe* top = Probe(Form.get(), "t", Rect(0, 0, 10, 30));
  TProbe* bottom = Probe(Form.get(), "b", Rect(0, 0, 10, 20));
  TProbe* left = Probe(Form.get(), "l", Rect(0, 0, 40, 10));
  TProbe* right = Probe(Form.get(), "r", Rect(0, 0, 50, 10));
  TProbe* client = Probe(Form.get(), "c", Rect(0, 0, 5, 5));
  top->SetAlign(alTop);
  bottom->SetAlign(alBottom);
  left->SetAlign(alLeft);
  right->SetAlign(alRight);
  client->SetAlign(alClient);
  struct Case {
    TControl* Control;
    TRect At300x200;
    TRect At400x260;
  } cases[] = {
      {top, Rect(0, 0, 300, 30), Rect(0, 0, 400, 30)},
      {bottom, Rect(0, 180, 300, 200), Rect(0, 240, 400, 260)},
      {left, Rect(0, 30, 40, 180), Rect(0, 30, 40, 240)},
      {right, Rect(250, 30, 300, 180), Rect(350, 30, 400, 240)},
      {client, Rect(40, 30, 250, 180), Rect(40, 30, 350, 240)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Control->BoundsRect(), c.At300x200) << c.Control->ClassName();
  Form->SetClientWidth(400);
  Form->SetClientHeight(260);
  for (const Case& c : cases) EXPECT_EQ(c.Control->BoundsRect(), c.At400x260);
  // Hiding an aligned control gives its room to the others.
  top->Hide();
  EXPECT_EQ(left->BoundsRect(), Rect(0, 0, 40, 240));
  EXPECT_EQ(client->BoundsRect(), Rect(40, 0, 350, 240));
}

TEST_F(ControlsTest, TwoTopAlignedControlsStackInTheirOrder) {
  TProbe* second = Probe(Form.get(), "", Bounds(0, 50, 10, 20));
  TProbe* first = Probe(Form.get(), "", Bounds(0, 10, 10, 15));
  Form->DisableAlign();
  second->SetAlign(alTop);
  first->SetAlign(alTop);
  Form->EnableAlign();
  EXPECT_EQ(first->BoundsRect(), Rect(0, 0, 300, 15));
  EXPECT_EQ(second->BoundsRect(), Rect(0, 15, 300, 35));
}

TEST_F(ControlsTest, AnchorsKeepDistancesWhenTheParentGrows) {
  struct Case {
    TAnchors Anchors;
    TRect After;  // the control starts at (100, 50, 150, 80) in a 300 x 200 client area
  } cases[] = {
      {{akLeft, akTop}, Rect(100, 50, 150, 80)},
      {{akRight, akBottom}, Rect(200, 150, 250, 180)},
      {{akLeft, akTop, akRight, akBottom}, Rect(100, 50, 250, 180)},
      {{akTop}, Rect(150, 50, 200, 80)},  // neither side: keeps its relative place
  };
  for (const Case& c : cases) {
    Form->SetClientWidth(300);
    Form->SetClientHeight(200);
    TProbe* p = Probe(Form.get(), "", Rect(100, 50, 150, 80));
    p->SetAnchors(c.Anchors);
    Form->SetClientWidth(400);
    Form->SetClientHeight(300);
    EXPECT_EQ(p->BoundsRect(), c.After);
    delete p;
  }
}

// An OnResize that threw while the anchors moved the control must not leave the layout busy:
// the control's next own bounds are the ones its anchors keep from then on.
TEST_F(ControlsTest, AnchorsRecoverAfterOnResizeThrew) {
  Form->SetClientWidth(300);
  Form->SetClientHeight(200);
  TProbe* p = Probe(Form.get(), "", Rect(100, 50, 150, 80));
  p->SetAnchors({akLeft, akTop, akRight});
  bool thrown = false;
  p->OnResize = [&](TObject*) {
    if (!std::exchange(thrown, true)) throw Exception("resize failed");
  };
  EXPECT_ANY_THROW(Form->SetClientWidth(400));
  p->SetBounds(10, 10, 50, 30);
  Form->SetClientWidth(500);
  EXPECT_EQ(p->BoundsRect(), Rect(10, 10, 160, 40));
}

TEST_F(ControlsTest, ConstraintsLimitSizeAlsoWhenAligned) {
  TProbe* p = Probe(Form.get(), "", Rect(0, 0, 10, 10));
  p->Constraints()->SetMinWidth(20);
  p->Constraints()->SetMaxHeight(50);
  EXPECT_EQ(p->Width(), 20);  // the new minimum applies at once
  p->SetBounds(0, 0, 5, 100);
  EXPECT_EQ(p->BoundsRect(), Rect(0, 0, 20, 50));
  p->SetAlign(alClient);
  EXPECT_EQ(p->BoundsRect(), Rect(0, 0, 300, 50));
}

TEST_F(ControlsTest, CanResizeMayChangeOrRefuseANewSize) {
  TProbe* p = Probe(Form.get(), "", Rect(0, 0, 50, 50));
  int resizes = 0;
  p->OnResize = [&](TObject*) { ++resizes; };
  p->OnCanResize = [](TObject*, int& W, int& H, bool& Resize) {
    W = std::min(W, 100);
    Resize = H <= 150;
  };
  struct Case {
    TRect Asked;
    TRect Got;
  } cases[] = {
      {Rect(0, 0, 80, 60), Rect(0, 0, 80, 60)},
      {Rect(0, 0, 300, 70), Rect(0, 0, 100, 70)},     // width cut by the handler
      {Rect(10, 10, 90, 210), Rect(10, 10, 110, 80)},  // size refused: only moved
  };
  for (const Case& c : cases) {
    p->SetBoundsRect(c.Asked);
    EXPECT_EQ(p->BoundsRect(), c.Got);
  }
  EXPECT_EQ(resizes, 2);
  p->SetAlign(alClient);  // alignment asks too: 300 x 200 is refused, only the place changes
  EXPECT_EQ(p->BoundsRect(), Rect(0, 0, 100, 70));
}

TEST_F(ControlsTest, CompositionFollowsZOrderAndWindowedControlsLieAboveWindowless) {
  ShowForm();
  TProbe* a = Probe(Form.get(), "a", Rect(10, 10, 60, 60), clRed);
  TProbe* b = Probe(Form.get(), "b", Rect(40, 40, 90, 90), clLime);
  auto* spot = new TSpot(Form.get());
  spot->SetBoundsRect(Rect(50, 50, 70, 70));
  spot->SetParent(Form.get());  // last in the list, yet under the windowed b
  EXPECT_EQ(PixelAt(Form.get(), 45, 45), clLime);
  EXPECT_EQ(PixelAt(Form.get(), 55, 55), clLime);
  EXPECT_EQ(PixelAt(Form.get(), 5, 5), clWhite);
  a->BringToFront();
  Application().ProcessMessages();
  EXPECT_EQ(PixelAt(Form.get(), 45, 45), clRed);
  a->SendToBack();
  Application().ProcessMessages();
  EXPECT_EQ(PixelAt(Form.get(), 45, 45), clLime);
  // Hit testing agrees with the picture.
  EXPECT_EQ(Form->ControlAtSurfacePoint(Point(55, 55)), b);
  EXPECT_EQ(Form->ControlAtSurfacePoint(Point(95, 95)), static_cast<TControl*>(Form.get()));
  b->Hide();
  Application().ProcessMessages();
  EXPECT_EQ(PixelAt(Form.get(), 65, 65), clBlue);
  EXPECT_EQ(Form->ControlAtSurfacePoint(Point(65, 65)), spot);
}

TEST_F(ControlsTest, WindowlessControlReadsItsParentsPixelsAndStaysInsideItsBounds) {
  ShowForm();
  TProbe* panel = Probe(Form.get(), "", Rect(20, 20, 120, 120), clYellow);
  auto* spot = new TSpot(Form.get());
  spot->SetBoundsRect(Rect(10, 10, 30, 30));
  spot->SetParent(panel);
  Application().ProcessMessages();
  EXPECT_EQ(spot->Seen, clYellow);
  EXPECT_EQ(PixelAt(spot, 0, 0), clBlue);
  EXPECT_EQ(PixelAt(spot, 19, 19), clBlue);
  EXPECT_EQ(PixelAt(spot, 20, 20), clYellow);
  EXPECT_EQ(PixelAt(spot, -1, -1), clYellow);
  // A child partly outside its parent is cut at the parent's edge.
  spot->SetBounds(90, 90, 40, 40);
  Application().ProcessMessages();
  EXPECT_EQ(PixelAt(panel, 99, 99), clBlue);
  EXPECT_EQ(PixelAt(panel, 100, 100), clWhite);
}

TEST_F(ControlsTest, InvalidationRepaintsOnceAndOnlyWhatIsDirty) {
  ShowForm();
  TProbe* a = Probe(Form.get(), "", Rect(0, 0, 50, 50));
  TProbe* b = Probe(Form.get(), "", Rect(100, 100, 150, 150));
  Application().ProcessMessages();
  const int pa = a->Paints, pb = b->Paints;
  a->Invalidate();
  a->Invalidate();
  a->Invalidate();
  EXPECT_EQ(a->Paints, pa);  // nothing happens before the loop turns
  Application().ProcessMessages();
  EXPECT_EQ(a->Paints, pa + 1);
  EXPECT_EQ(b->Paints, pb);
  b->Repaint();  // at once
  EXPECT_EQ(b->Paints, pb + 1);
}

TEST_F(ControlsTest, DrawingOutsidePaintReachesTheSurfaceAtOnce) {
  ShowForm();
  TProbe* p = Probe(Form.get(), "", Rect(10, 10, 110, 110), clWhite);
  Application().ProcessMessages();
  const int presents = H->Presents(Form.get());
  TCanvas* c = p->Canvas();
  c->Pen()->SetMode(pmXor);
  c->Pen()->SetColor(clWhite);
  c->MoveTo(0, 5);
  c->LineTo(50, 5);
  EXPECT_EQ(PixelToColor(Form->Surface()->ScanLine(15)[20]), clBlack);  // no repaint needed
  Application().ProcessMessages();
  EXPECT_GT(H->Presents(Form.get()), presents);
  c->MoveTo(0, 5);
  c->LineTo(50, 5);  // the same XOR line again restores the pixels
  EXPECT_EQ(PixelToColor(Form->Surface()->ScanLine(15)[20]), clWhite);
  c->Pen()->SetMode(pmCopy);
}

TEST_F(ControlsTest, ColourAndFontFollowTheParentUntilSetOwn) {
  TProbe* panel = Probe(Form.get(), "", Rect(0, 0, 100, 100));
  panel->SetParentColor(true);
  auto* child = new TProbe(Form.get(), nullptr, "");
  child->SetParent(panel);
  EXPECT_EQ(panel->Color(), clWhite);
  EXPECT_EQ(child->Color(), clWhite);
  Form->SetColor(clAqua);
  EXPECT_EQ(child->Color(), clAqua);
  child->SetColor(clRed);
  EXPECT_FALSE(child->ParentColor());
  Form->SetColor(clGray);
  EXPECT_EQ(child->Color(), clRed);

  Form->Font()->SetSize(14);
  EXPECT_EQ(child->Font()->Size(), 14);
  child->Font()->SetName("Courier New");
  EXPECT_FALSE(child->ParentFont());
  Form->Font()->SetSize(9);
  EXPECT_EQ(child->Font()->Size(), 14);
}

TEST_F(ControlsTest, ClientAndScreenCoordinates) {
  Form->SetBorderStyle(bsSizeable);
  TProbe* panel = Probe(Form.get(), "", Rect(30, 40, 130, 140));
  TProbe* inner = Probe(panel, "", Rect(5, 6, 20, 20));
  const TRect f = Form->FrameInsets();
  const TPoint s = inner->ClientToScreen(Point(1, 2));
  EXPECT_EQ(s, Point(Form->Left() + f.Left + 30 + 5 + 1, Form->Top() + f.Top + 40 + 6 + 2));
  EXPECT_EQ(panel->ScreenToClient(s), Point(6, 8));
  EXPECT_EQ(Form->Width(), 300 + f.Left + f.Right);
  EXPECT_EQ(Form->ClientWidth(), 300);
}

TEST_F(ControlsTest, ParentChangesAndDeletionKeepTheTreeConsistent) {
  TProbe* a = Probe(Form.get(), "", Rect(0, 0, 10, 10));
  TProbe* b = Probe(a, "", Rect(0, 0, 5, 5));
  EXPECT_THROW(a->SetParent(b), EInvalidOperation);
  EXPECT_THROW(a->SetParent(a), EInvalidOperation);
  b->SetParent(Form.get());
  EXPECT_EQ(a->ControlCount(), 0);
  EXPECT_EQ(Form->ControlCount(), 2);
  delete a;
  EXPECT_EQ(Form->ControlCount(), 1);
  EXPECT_EQ(Form->Controls(0), b);
}

// The hook a control gets once it has somewhere to paint, before and after the form shows.
class THooked : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int Created = 0;

 protected:
  void CreateWnd() override { ++Created; }
};

TEST_F(ControlsTest, CreateWndRunsOnceWhenTheFormGetsItsWindow) {
  auto* early = new THooked(Form.get());
  early->SetParent(Form.get());
  EXPECT_EQ(early->Created, 0);
  ShowForm();
  EXPECT_EQ(early->Created, 1);
  EXPECT_TRUE(early->HandleAllocated());
  auto* late = new THooked(Form.get());
  late->SetParent(Form.get());
  EXPECT_EQ(late->Created, 1);
  Form->Hide();
  ShowForm();
  EXPECT_EQ(early->Created, 1);
  auto* orphan = new THooked(nullptr);
  EXPECT_THROW(orphan->HandleNeeded(), EInvalidOperation);
  delete orphan;
}

// ---- drag and drop

// Three controls side by side: A drags, B accepts what A drags, C accepts nothing. Every drag
// event is logged with its coordinates, and the cursor shown over each.
class DragTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    A = Probe(Form.get(), "A", Rect(10, 10, 60, 60));
    B = Probe(Form.get(), "B", Rect(100, 10, 150, 60));
    C = Probe(Form.get(), "C", Rect(200, 10, 250, 60));
    A->SetDragMode(dmAutomatic);
    A->OnStartDrag = [this](TObject*, TDragObject*& Obj) {
      Events.push_back("start");
      Obj = Object;
    };
    A->OnEndDrag = [this](TObject*, TObject* Target, int X, int Y) {
      Events.push_back(std::string("end ") + (Target == nullptr ? "none" : Target == B ? "B" : "?") +
                       " " + std::to_string(X) + "," + std::to_string(Y));
    };
    B->OnDragOver = [this](TObject*, TObject* Source, int X, int Y, TDragState State, bool& Accept) {
      static const char* names[] = {"enter", "leave", "move"};
      Events.push_back(std::string("over ") + names[State] + " " + std::to_string(X) + "," + std::to_string(Y));
      Accept = Source == (Object != nullptr ? static_cast<TObject*>(Object) : A);
      Cursors.push_back(Screen().Cursor());
    };
    B->OnDragDrop = [this](TObject*, TObject*, int X, int Y) {
      Events.push_back("drop " + std::to_string(X) + "," + std::to_string(Y));
    };
    C->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = false; };
    ShowForm();
    TakeLog();
  }
  std::vector<std::string> Events;
  std::vector<TCursor> Cursors;
  TDragObject* Object = nullptr;
  TProbe *A = nullptr, *B = nullptr, *C = nullptr;
};

// Pressed on A, moved past the threshold onto B and released: B is asked as the mouse enters
// and moves, takes the drop at its own coordinates, and A hears where it went. The press is no
// click, A gets no moves while dragging, and the cursor says whether a drop is welcome.
TEST_F(DragTest, AnAutomaticDragDropsOnTheControlThatAccepts) {
  H->SimulateMouseDown(A, mbLeft, 20, 20);
  EXPECT_TRUE(A->Dragging());
  H->SimulateMouseMove(A, 22, 21);  // within the threshold: still a press
  EXPECT_EQ(Events, std::vector<std::string>{});
  H->SimulateMouseMove(C, 5, 5);
  EXPECT_EQ(Screen().Cursor(), crNoDrop);
  H->SimulateMouseMove(B, 10, 12);
  EXPECT_EQ(Screen().Cursor(), crDrag);
  H->SimulateMouseMove(B, 11, 13);
  H->SimulateMouseUp(B, mbLeft, 11, 13);
  EXPECT_EQ(Events, (std::vector<std::string>{"start", "over enter 10,12", "over move 11,13",
                                              "over move 11,13", "drop 11,13", "end B 11,13"}));
  EXPECT_FALSE(A->Dragging());
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A:enter", "A:move 20,20", "A:down 20,20",
                                                 "A:move 22,21", "A:leave", "B:enter"}));
  // The form is its old self: a click on C is a click.
  H->SimulateClick(C, 5, 5);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"B:leave", "C:enter", "C:move 5,5", "C:down 5,5",
                                                 "C:click", "C:up 5,5"}));
}

// Ways a drag ends without a drop: released over a control that refuses, cancelled by Escape
// over one that would accept (it hears the mouse leave), released over nothing, or ended from
// code. A short move keeps the press a click.
TEST_F(DragTest, DragsThatEndWithoutADrop) {
  struct Case {
    const char* Name;
    std::function<void()> End;
    std::vector<std::string> Expected;
  };
  const Case cases[] = {
      {"refused", [&] { H->SimulateMouseUp(C, mbLeft, 5, 6); }, {"start", "end none 195,6"}},
      {"escape",
       [&] {
         H->SimulateMouseMove(B, 3, 4);
         H->SimulateKey(VK_ESCAPE);
       },
       {"start", "over enter 3,4", "over leave 3,4", "end none 93,4"}},
      {"from code",
       [&] {
         H->SimulateMouseMove(B, 3, 4);
         A->EndDrag(true);
       },
       {"start", "over enter 3,4", "drop 3,4", "end B 3,4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Events.clear();
    H->SimulateMouseDown(A, mbLeft, 20, 20);
    H->SimulateMouseMove(A, 40, 30);
    c.End();
    EXPECT_EQ(Events, c.Expected);
    EXPECT_FALSE(A->Dragging());
    EXPECT_EQ(Screen().Cursor(), crDefault);
    if (A->Dragging()) A->EndDrag(false);
    H->SimulateMouseUp(A, mbLeft, 20, 20);
    H->AdvanceClock(1000);  // the next press is no double click
  }
  Events.clear();
  TakeLog();
  H->SimulateMouseDown(A, mbLeft, 20, 20);
  H->SimulateMouseMove(A, 23, 22);
  H->SimulateMouseUp(A, mbLeft, 23, 22);
  EXPECT_EQ(Events, std::vector<std::string>{});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A:down 20,20", "A:move 23,22", "A:click", "A:up 23,22"}));
}

// A manual drag starts where the code says, at once; what OnStartDrag hands out is the source
// the target sees. A target that goes away while the mouse is over it is simply left.
TEST_F(DragTest, AManualDragCarriesTheObjectItsStartGave) {
  TDragObject carried;
  Object = &carried;
  A->SetDragMode(dmManual);
  A->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { A->BeginDrag(true); };
  H->SimulateMouseDown(A, mbLeft, 20, 20);
  EXPECT_EQ(Events, std::vector<std::string>{"start"});
  H->SimulateMouseMove(B, 1, 2);
  H->SimulateMouseUp(B, mbLeft, 1, 2);
  EXPECT_EQ(Events, (std::vector<std::string>{"start", "over enter 1,2", "over move 1,2", "drop 1,2", "end B 1,2"}));

  Events.clear();
  H->AdvanceClock(1000);
  H->SimulateMouseDown(A, mbLeft, 20, 20);
  H->SimulateMouseMove(B, 1, 2);
  delete B;
  B = nullptr;
  H->SimulateMouseUp(A, mbLeft, 20, 20);
  EXPECT_EQ(Events, (std::vector<std::string>{"start", "over enter 1,2", "end none 20,20"}));
}

// From a control on one form to a control on another form.
TEST_F(DragTest, ADragCrossesToAnotherForm) {
  TForm other(nullptr);
  other.SetBounds(500, 80, 0, 0);
  other.SetClientWidth(120);
  other.SetClientHeight(80);
  auto* target = Probe(&other, "T", Rect(10, 10, 110, 70));
  target->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = true; };
  TObject* dropped = nullptr;
  target->OnDragDrop = [&](TObject*, TObject* Source, int, int) { dropped = Source; };
  other.Show();
  Application().ProcessMessages();
  H->SimulateMouseDown(A, mbLeft, 20, 20);
  H->SimulateMouseMove(target, 30, 30);
  H->SimulateMouseUp(target, mbLeft, 30, 30);
  EXPECT_EQ(dropped, A);
  EXPECT_EQ(Events.back(), "end ? 30,30") << "A hears of the drop, on a target that is not B";
  delete target;
}

}  // namespace
}  // namespace quor::test
