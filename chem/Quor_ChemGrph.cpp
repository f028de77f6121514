/*
 * Draws the molecule held in a connection table, finds the atom, ring or chain near a point and
 * improves a layout by random search. Paint fills a bitmap, settles scale, offsets and font size,
 * has the bonds and then the labels drawn, and copies the bitmap to the screen if the control has
 * a parent. Scale and offsets of the last drawing stay in a shared field, with which mouse
 * positions are converted back. Changes of the table also lead to Paint, which does nothing while
 * painting is suppressed. Atoms, neighbour slots and rings are numbered from 1.
 */
#include "chem/Quor_ChemGrph.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Quor_quorbase_draw.h"
#include "base/Quor_univconst.h"
#include "chem/Quor_CData.h"
#include "platform/core/Random.h"

namespace quor {

namespace {

constexpr int32_t kMolColorBit = INT32_MIN;     // bit 31: the molecule's colour
constexpr int32_t kColorMask = 0x03FFFFFF;      // bits 0..25
constexpr int32_t kVisMask = 0x70000000;        // bits 28..30

int RoundInt(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

TChemGraph::TChemGraph(TComponent* AOwner) : TGraphicControl(AOwner) {
  // Setting the size or the font can lead to Paint, which reads FStructure, and that is created
  // only further down. The flag is cleared directly at the end, so nothing is drawn here.
  FSuppressPaint = true;
  SetBounds(Left(), Top(), 300, 200);
  Font()->SetName("Courier New");
  Font()->SetSize(14);
  Font()->SetStyle({});
  FStructure = std::make_unique<TCTab>(nullptr);
  FStructure->OnChange = [this](TObject* Sender) { StructureChanged(Sender); };
  FSuppressPaint = false;
}

TChemGraph::~TChemGraph() {
  // The callback captures this. It is cleared first, so that the table cannot call Paint while the
  // members are being destroyed.
  FStructure->OnChange = nullptr;
}

// Every change the table reports repaints; raise FSuppressPaint around a series of changes, as
// OptimizeMolShape does.
void TChemGraph::StructureChanged(TObject*) { Paint(); }

// ---- properties

void TChemGraph::SetColorBkg(TColor Value) {
  if (Value == FColorBakG) return;
  FColorBakG = Value;
  Paint();
}

void TChemGraph::SetColorStructure(TColor Value) {
  if (Value == FMolColor) return;
  FMolColor = Value;
  Paint();
}

void TChemGraph::SetColorScheme(TColorScheme Value) {
  FColorScheme = Value;
  FColGrayLine = Value == csBWG ? TColor(0x808080) : clBtnShadow;
  FColWhiteLine = Value == csBWG ? TColor(0xFFFFFF) : clBtnHighlight;
  Paint();
}

void TChemGraph::SetDisplayMode(TCGDispMode Value) {
  if (Value == FDispMode) return;
  FDispMode = Value;
  Paint();
}

void TChemGraph::SetFrameStyle(TFrameStyle Value) {
  if (Value == FFrameStyle) return;
  FFrameStyle = Value;
  Paint();
}

void TChemGraph::SetMaxBondLeng(int Value) {
  if (Value == FMaxBondLeng) return;
  FMaxBondLeng = Value;
  Paint();
}

void TChemGraph::SetDrawUnscaled(bool Value) {
  if (Value == FDrawAsIs) return;
  FDrawAsIs = Value;
  Paint();
}

// A plain flag, not a counter: one call with false ends any number of calls with true, and it
// paints at once to catch up.
void TChemGraph::SetSuppressPaint(bool Value) {
  FSuppressPaint = Value;
  if (!Value) Paint();
}

void TChemGraph::FontChanged() {
  TGraphicControl::FontChanged();
  Paint();
}

TColor TChemGraph::GetAtColor(int AtIx) const {
  if (AtIx < 1 || AtIx > FStructure->NAtoms()) return 0;
  return static_cast<TColor>(FStructure->AtDispAtb(AtIx) & kColorMask);
}

// The table's change event repaints.
void TChemGraph::SetAtColor(int AtIx, TColor Value) {
  if (AtIx < 1 || AtIx > FStructure->NAtoms()) return;
  // Only bold, inverse and italic survive. Dropping bit 31 is what makes DrawLabel use the atom's
  // own colour from now on instead of FMolColor.
  const int32_t keep = FStructure->AtDispAtb(AtIx) & kVisMask;
  FStructure->SetAtDispAtb(AtIx, keep | (static_cast<int32_t>(Value) & kColorMask));
}

int TChemGraph::GetVisAttrib(int AtIx) const {
  if (AtIx < 1 || AtIx > FStructure->NAtoms()) return 0;
  return (FStructure->AtDispAtb(AtIx) & kVisMask) >> 28;
}

void TChemGraph::SetVisAttrib(int AtIx, int Value) {
  if (AtIx < 1 || AtIx > FStructure->NAtoms()) return;
  const int32_t d = FStructure->AtDispAtb(AtIx);
  FStructure->SetAtDispAtb(AtIx, (d & ~kVisMask) | ((Value & 7) << 28));
}

// ---- labels

std::string TChemGraph::ConstructElemSymb(int AtIx) const {
  const TCTab& t = *FStructure;
  const int an = t.GetAtNum(AtIx);
  if (an == 0) return "";
  const int charge = t.GetAtCharge(AtIx);
  // k joins charge and bonds in one number: ten times the charge plus the sum of the bond types. A
  // neutral nitrogen with one single bond has k = 1 and reads NH2; with charge 1 and three single
  // bonds it has 10 + 3 = 13 and reads NH+. Two bonds of type 4 give 8, which has no case and
  // leaves a bare N.
  int k = 10 * charge;
  for (int s = 1; s <= MaxConn && t.GetConnTo(AtIx, s) != 0; ++s) k += t.GetTypConn(AtIx, s);
  std::string suffix;
  if (an == 7 || an == 15) {
    switch (k) {
      case 0: suffix = "H3"; break;
      case 1: suffix = "H2"; break;
      case 2: suffix = "H"; break;
      case 10: suffix = "H4+"; break;
      case 11: suffix = "H3+"; break;
      case 12: suffix = "H2+"; break;
      case 13: suffix = "H+"; break;
      case 14: suffix = "+"; break;
      case -9: suffix = "H-"; break;
      case -8:
      case -7: suffix = "-"; break;
      default: break;
    }
  } else if (an == 8 || an == 16) {
    switch (k) {
      case 1: suffix = "H"; break;
      case 11: suffix = "H2+"; break;
      case 12: suffix = "H+"; break;
      case -9:
      case -8: suffix = "-"; break;
      default: break;
    }
  } else if (charge == -1) {
    suffix = "-";
  } else if (charge == 1) {
    suffix = "+";
  }
  return CElemSymb(an) + suffix;
}

// Asked both by DrawMolRaw, to draw a label, and by DrawBond, to leave room for it, so the two
// agree. An atom without bonds is labelled in every mode, since nothing else would show it.
bool TChemGraph::ShowsLabel(TCGDispMode Mode, int AtIx) const {
  const TCTab& t = *FStructure;
  const bool bare = t.GetNBonds(AtIx) == 0 || t.GetAtCharge(AtIx) != 0;
  switch (Mode) {
    case dmSkeleton: return bare;
    case dmHeteroOnly: return bare || t.GetAtNum(AtIx) != 6;
    default: return true;
  }
}

std::string TChemGraph::LabelText(TCGDispMode Mode, int AtIx) const {
  return Mode == dmNumbers ? std::to_string(AtIx) : ConstructElemSymb(AtIx);
}

// ---- drawing

void TChemGraph::DrawBond(TCanvas* C, TCGDispMode Mode, int A, int B, int Type, bool Clip, int FontSize) {
  const TCTab& t = *FStructure;
  const double sc = FTransForm[0], ox = FTransForm[1], oy = FTransForm[2];
  double x1 = t.GetCoords(A, 1) * sc + ox, y1 = t.GetCoords(A, 2) * sc + oy;
  double x2 = t.GetCoords(B, 1) * sc + ox, y2 = t.GetCoords(B, 2) * sc + oy;
  const double hh = FontSize / 2 + 1;
  // An end with a label starts outside the label's box.
  auto pull = [&](int At, double& px, double& py, double qx, double qy) {
    if (!ShowsLabel(Mode, At)) return true;
    const double hw = static_cast<double>(LabelText(Mode, At).size()) * hh;
    const double dx = qx - px, dy = qy - py;
    // f is the part of the bond inside the label box, up to the nearer way out. For O at font size
    // 14 the box reaches 8 pixels each way, so a level bond 60 pixels long loses 8 / 60 of its
    // length. If both ends coincide, f stays huge and the bond is left out.
    double f = 1e300;
    if (dx != 0) f = std::min(f, hw / std::fabs(dx));
    if (dy != 0) f = std::min(f, hh / std::fabs(dy));
    if (f >= 1) return false;  // the other end lies inside the box: nothing to draw
    px += f * dx;
    py += f * dy;
    return true;
  };
  // The first pull moves x1 and y1, but the second must measure from B towards the true centre of
  // A.
  const double ax = x1, ay = y1;
  if (!pull(A, x1, y1, x2, y2) || !pull(B, x2, y2, ax, ay)) return;
  if (Clip) {
    auto lim = [](double v, int lo, int hi) { return std::max<double>(lo, std::min<double>(hi, v)); };
    x1 = lim(x1, FClipBounds[diLeft], FClipBounds[diRight]);
    x2 = lim(x2, FClipBounds[diLeft], FClipBounds[diRight]);
    y1 = lim(y1, FClipBounds[diTop], FClipBounds[diBottom]);
    y2 = lim(y2, FClipBounds[diTop], FClipBounds[diBottom]);
  }
  const double dx = x2 - x1, dy = y2 - y1, len = std::sqrt(dx * dx + dy * dy);
  // A unit vector across the bond; its sign only decides the side. With length 0 it stays zero,
  // which avoids a division by zero.
  double nx = 0, ny = 0;
  if (len > 0) {
    if (dx * dy < 0) {
      nx = dy / len;
      ny = -dx / len;
    } else {
      nx = -dy / len;
      ny = dx / len;
    }
  }
  auto line = [&](double off) {
    const int mx = RoundInt(off * nx), my = RoundInt(off * ny);
    C->MoveTo(RoundInt(x1) + mx, RoundInt(y1) + my);
    C->LineTo(RoundInt(x2) + mx, RoundInt(y2) + my);
  };
  switch (Type) {
    case 2:
      line(1.65);
      line(-1.65);
      break;
    case 3:
      line(0);
      line(3);
      line(-3);
      break;
    case 4: {
      // The dashed line is drawn at width 1. The style must return to solid afterwards, or the
      // bonds after this one would be dashed too.
      const int w = C->Pen()->Width();
      C->Pen()->SetWidth(1);
      C->Pen()->SetStyle(psDash);
      line(0);
      C->Pen()->SetStyle(psSolid);
      C->Pen()->SetWidth(w);
      break;
    }
    default: line(0); break;
  }
}

void TChemGraph::DrawLabel(TCanvas* C, TCGDispMode Mode, int AtIx, bool Clip) {
  const TCTab& t = *FStructure;
  const double px = t.GetCoords(AtIx, 1) * FTransForm[0] + FTransForm[1];
  const double py = t.GetCoords(AtIx, 2) * FTransForm[0] + FTransForm[2];
  // With clipping, a label centred 40 pixels or less from an edge is left out whole, not cut.
  if (Clip && !(px > FClipBounds[diLeft] + 40 && px < FClipBounds[diRight] - 40 &&
                py > FClipBounds[diTop] + 40 && py < FClipBounds[diBottom] - 40))
    return;
  const std::string text = LabelText(Mode, AtIx);
  const int32_t d = t.AtDispAtb(AtIx);
  const TColor colour = (d & kMolColorBit) ? FMolColor : static_cast<TColor>(d & kColorMask);
  const int vis = (d & kVisMask) >> 28;
  TFontStyles style;
  if (vis & 1) style = style + fsBold;
  if (vis & 4) style = style + fsItalic;
  const TFontStyles oldStyle = C->Font()->Style();
  // Set before the text is measured, as bold and italic can change its width.
  C->Font()->SetStyle(style);
  const int w = C->TextWidth(text), h = C->TextHeight(text);
  const int x = RoundInt(px) - w / 2, y = RoundInt(py) - h / 2;
  if (vis & 2) {
    // Inverse label: the box takes the atom's colour and the text the background's. The brush is
    // cleared in between so that the text brings no background of its own.
    C->Brush()->SetColor(colour);
    C->FillRect(Rect(x, y, x + w, y + h));
    C->Brush()->SetStyle(bsClear);
    C->Font()->SetColor(FColorBakG);
  } else {
    C->Font()->SetColor(colour);
  }
  C->TextOut(x, y, text);
  C->Font()->SetStyle(oldStyle);
}

void TChemGraph::DrawMolRaw(TCGDispMode DispMode, double Scale, double XOffset, double YOffset, bool Clip,
                            TCanvas* Canvas) {
  if (Canvas == nullptr) return;
  const TBrushStyle oldBrushStyle = Canvas->Brush()->Style();
  const TColor oldPen = Canvas->Pen()->Color(), oldBrush = Canvas->Brush()->Color();
  const TColor oldFont = Canvas->Font()->Color();
  const TPenMode oldMode = Canvas->Pen()->Mode();
  const TCopyMode oldCopy = Canvas->CopyMode();
  const TBkMode oldBk = Canvas->BkMode();
  // Must be set before any bond or label, which take their pixel positions from it. It keeps its
  // value afterwards, for MouseMove.
  FTransForm = {Scale, XOffset, YOffset};
  Canvas->Pen()->SetColor(FMolColor);
  Canvas->Pen()->SetMode(pmCopy);
  Canvas->Font()->SetColor(FMolColor);
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->SetCopyMode(cmSrcCopy);
  Canvas->SetBkMode(bkTransparent);
  const int fs = Canvas->Font()->Size();
  const TCTab& t = *FStructure;
  // A bond is listed at both its atoms; b > a draws it once. Labels follow in a second loop so
  // that they lie over the bonds.
  for (int a = 1; a <= t.NAtoms(); ++a)
    for (int s = 1; s <= MaxConn; ++s) {
      const int b = t.GetConnTo(a, s);
      if (b == 0) break;
      if (b > a) DrawBond(Canvas, DispMode, a, b, t.GetTypConn(a, s), Clip, fs);
    }
  for (int a = 1; a <= t.NAtoms(); ++a) {
    if (!ShowsLabel(DispMode, a)) continue;
    DrawLabel(Canvas, DispMode, a, Clip);
    Canvas->Brush()->SetStyle(bsClear);
  }
  // Colour first and style last, so the old style stands whatever setting a colour does to it.
  Canvas->Brush()->SetColor(oldBrush);
  Canvas->Brush()->SetStyle(oldBrushStyle);
  Canvas->Pen()->SetColor(oldPen);
  Canvas->Pen()->SetMode(oldMode);
  Canvas->Font()->SetColor(oldFont);
  Canvas->SetCopyMode(oldCopy);
  Canvas->SetBkMode(oldBk);
}

void TChemGraph::FitToBox(double W, double H, double CX, double CY, int MaxBond, double& Scale,
                          int& FontSize, double& OffX, double& OffY) const {
  double minX, minY, maxX, maxY, cx, cy;
  const double L = FStructure->CalcMolExtents(minX, minY, maxX, maxY, cx, cy);
  const double midX = (minX + maxX) / 2, midY = (minY + maxY) / 2;
  const double ex = maxX - minX, ey = maxY - minY;
  // The tighter direction decides. A single atom or a level row of atoms has no extent in some
  // direction; it is then treated as 1, which avoids a division by zero.
  Scale = std::min(ex > 0 ? W / ex : W, ey > 0 ? H / ey : H);
  // Keeps L from being drawn longer than MaxBond pixels; 0 or less means no limit. With extents of
  // 6 by 3, a box of 284 by 184, L = 1.5 and MaxBond = 30 the scale falls from 47.3 to 20.
  if (MaxBond > 0) Scale = std::min(Scale, L > 0 ? MaxBond / L : static_cast<double>(MaxBond));
  const int t = RoundInt(Scale * L / 5);
  // Held between 8 and 20: a scale of 20 and L = 1.5 give t = 6 and size 10.
  FontSize = std::min(t >= 4 ? t + 4 : 8, 20);
  OffX = CX - Scale * midX;
  OffY = CY - Scale * midY;
}

void TChemGraph::ShowMoleculeInABox(TCanvas* Canvas, TCGDispMode DispMode, int llx, int lly, int urx,
                                    int ury, int MaxBondLeng) {
  if (Canvas == nullptr || FStructure->NAtoms() == 0) return;
  double sc, ox, oy;
  int fs;
  FitToBox(std::abs(urx - llx), std::abs(ury - lly), (llx + urx) / 2.0, (lly + ury) / 2.0, MaxBondLeng, sc,
           fs, ox, oy);
  // DrawMolRaw puts back colours and modes but not the font's name and size, so that is done here.
  const std::string oldName = Canvas->Font()->Name();
  const int oldSize = Canvas->Font()->Size();
  Canvas->Font()->SetName("Courier New");
  Canvas->Font()->SetSize(fs);
  FLastFontSize = fs;
  DrawMolRaw(DispMode, sc, ox, oy, false, Canvas);
  Canvas->Font()->SetName(oldName);
  Canvas->Font()->SetSize(oldSize);
}

void TChemGraph::Paint() {
  if (FSuppressPaint) return;
  if (!Visible() && !ComponentState().Contains(csDesigning)) return;
  const int W = Width(), H = Height();
  if (W <= 0 || H <= 0) return;
  if (!FPicture) FPicture = std::make_unique<TBitmap>(W, H);
  if (FPicture->Width() != W || FPicture->Height() != H) FPicture->SetSize(W, H);
  TCanvas* c = FPicture->Canvas();
  c->SetFont(Font());
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(FColorBakG);
  c->FillRect(Rect(0, 0, W, H));
  DrawFrame(c, FFrameStyle, 0, 0, W - 1, H - 1, FColWhiteLine, clSilver, FColGrayLine, FColBlackLine,
            FColBlackLine);
  if (FStructure->NAtoms() == 0) {
    const std::string s = "no structure loaded";
    c->Brush()->SetStyle(bsClear);
    c->SetBkMode(bkTransparent);
    c->Font()->SetColor(FMolColor);
    c->TextOut((W - c->TextWidth(s)) / 2 + 2, (H - c->TextHeight(s)) / 2, s);
  } else if (FDrawAsIs) {
    FLastFontSize = c->Font()->Size();
    DrawMolRaw(FDispMode, 1, 0, 0, false, c);
  } else {
    double sc, ox, oy;
    int fs;
    FitToBox(W - 16, H - 16, W / 2.0, H / 2.0, FMaxBondLeng, sc, fs, ox, oy);
    c->Font()->SetSize(fs);
    FLastFontSize = fs;
    DrawMolRaw(FDispMode, sc, ox, oy, false, c);
  }
  ++FPaintCount;
  if (Parent() != nullptr) {
    TCanvas* target = Canvas();
    target->SetCopyMode(cmSrcCopy);
    target->Draw(0, 0, FPicture.get());
  }
}

// ---- mouse

void TChemGraph::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  // Undoes the transformation of the last drawing: at scale 20 and offset 150, X = 190 is 2 in the
  // table's coordinates. A scale of 0 is replaced by 1 to avoid a division by zero.
  const double sc = FTransForm[0] != 0 ? FTransForm[0] : 1;
  const double rx = (X - FTransForm[1]) / sc, ry = (Y - FTransForm[2]) / sc;
  int closest = 0;
  double dist = 0;
  FStructure->FindClosestAtom(rx, ry, 0, closest, dist);
  if (OnMoveOverStruct) OnMoveOverStruct(this, closest, dist, Shift, rx, ry);
}

// ---- rings and chains near a point

void TChemGraph::FindRingNextToCursor(double x, double y, RingType& Ring) const {
  Ring = RingType{};
  const TCTab& t = *FStructure;
  if (t.NAtoms() == 0) return;
  std::vector<std::pair<double, int>> byDist;
  for (int a = 1; a <= t.NAtoms(); ++a) {
    const double dx = t.GetCoords(a, 1) - x, dy = t.GetCoords(a, 2) - y;
    byDist.push_back({dx * dx + dy * dy, a});
  }
  std::stable_sort(byDist.begin(), byDist.end(),
                   [](const auto& p, const auto& q) { return p.first < q.first; });
  byDist.resize(std::min<size_t>(byDist.size(), 6));
  RingListType rings;
  // With fewer than two rings at the nearest atom there is nothing to choose: its one ring is the
  // answer, or Ring stays empty.
  if (t.FindShortestRings(byDist[0].second, rings) < 2) {
    if (rings.NrOfRings == 1) Ring = rings.RList[1];
    return;
  }
  RingListType all;
  for (const auto& [d, a] : byDist) {
    t.FindShortestRings(a, rings);
    // Gathers the rings of the six nearest atoms without duplicates, as fused rings turn up at
    // several of them. The bound on MaxRings keeps the list from overflowing.
    for (int r = 1; r <= rings.NrOfRings && all.NrOfRings < MaxRings; ++r)
      if (!RingInRingList(rings.RList[static_cast<size_t>(r)], all))
        all.RList[static_cast<size_t>(++all.NrOfRings)] = rings.RList[static_cast<size_t>(r)];
  }
  // The smallest sum of horizontal and vertical distances over a ring's atoms wins. It is not
  // divided by the ring size, which favours smaller rings; on a tie the ring found first stays.
  double best = static_cast<double>(uc_MaxDouble);
  for (int r = 1; r <= all.NrOfRings; ++r) {
    const RingType& ring = all.RList[static_cast<size_t>(r)];
    double sum = 0;
    for (int k = 1; k <= ring.RingSize; ++k) {
      const int a = ring.AtList[static_cast<size_t>(k)];
      sum += std::fabs(t.GetCoords(a, 1) - x) + std::fabs(t.GetCoords(a, 2) - y);
    }
    if (sum < best) {
      best = sum;
      Ring = ring;
    }
  }
}

int TChemGraph::FindChainNexttoCursor(double x, double y, AtListType& ChainAtoms) const {
  ChainAtoms.NrAtoms = 0;
  const TCTab& t = *FStructure;
  int start = 0;
  double best = static_cast<double>(uc_MaxDouble);
  for (int a = 1; a <= t.NAtoms(); ++a) {
    // A branching atom cannot be the start, so the start has at most two neighbours and the two
    // walks below cover them.
    if (t.GetNBonds(a) > 2) continue;
    const double dx = t.GetCoords(a, 1) - x, dy = t.GetCoords(a, 2) - y;
    if (dx * dx + dy * dy < best) {
      best = dx * dx + dy * dy;
      start = a;
    }
  }
  if (start == 0) return 0;
  std::array<bool, MaxAtoms + 1> seen{};
  // Shared by both walks: in a ring of two-bonded atoms the first walk takes all the others and
  // stops at start, and the second finds its first atom taken and stays empty.
  seen[static_cast<size_t>(start)] = true;
  // From start through one neighbour for as long as the atoms reached have two bonds; the atom
  // that ends the walk belongs to it. A ring of such atoms ends where the walk comes round.
  auto walk = [&](int first) {
    std::vector<int> w;
    int prev = start, cur = first;
    while (cur != 0 && !seen[static_cast<size_t>(cur)]) {
      seen[static_cast<size_t>(cur)] = true;
      w.push_back(cur);
      if (t.GetNBonds(cur) != 2) break;
      const int next = t.GetConnTo(cur, 1) == prev ? t.GetConnTo(cur, 2) : t.GetConnTo(cur, 1);
      prev = cur;
      cur = next;
    }
    return w;
  };
  const std::vector<int> one = walk(t.GetConnTo(start, 1));
  const std::vector<int> two = walk(t.GetConnTo(start, 2));
  // For atoms bonded as 1-2-3-4, start 2 and slots 1 and 3, one is {1} and two is {3, 4}, which
  // gives 4, 3, 2, 1. The reversal below makes it 1, 2, 3, 4 if atom 1 lies left of atom 4.
  std::vector<int> chain(two.rbegin(), two.rend());
  chain.push_back(start);
  chain.insert(chain.end(), one.begin(), one.end());
  if (t.GetCoords(chain.back(), 1) < t.GetCoords(chain.front(), 1)) std::reverse(chain.begin(), chain.end());
  for (int a : chain) ChainAtoms.AtList[static_cast<size_t>(++ChainAtoms.NrAtoms)] = a;
  return ChainAtoms.NrAtoms;
}

// ---- layout search

namespace {

// A private copy in double precision, so the search can move atoms without setting off the table's
// change event. n must stay declared before xyz and nb, which are sized with it.
struct Layout {
  int n = 0;
  std::vector<std::array<double, 3>> xyz;             // 1-based
  std::vector<std::vector<int>> nb;                   // neighbours, 1-based

  explicit Layout(const TCTab& T) : n(T.NAtoms()), xyz(static_cast<size_t>(n) + 1), nb(static_cast<size_t>(n) + 1) {
    for (int a = 1; a <= n; ++a) {
      for (int d = 0; d < 3; ++d) xyz[static_cast<size_t>(a)][static_cast<size_t>(d)] = T.GetCoords(a, d + 1);
      for (int s = 1; s <= MaxConn && T.GetConnTo(a, s) != 0; ++s) nb[static_cast<size_t>(a)].push_back(T.GetConnTo(a, s));
    }
  }
  double Dist(int a, int b) const {
    const auto& p = xyz[static_cast<size_t>(a)];
    const auto& q = xyz[static_cast<size_t>(b)];
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
  }
  bool Bonded(int a, int b) const {
    const auto& v = nb[static_cast<size_t>(a)];
    return std::find(v.begin(), v.end(), b) != v.end();
  }
  // Higher is better. Pairs without a bond add their distance, which spreads the molecule out;
  // bonded pairs lose half the squared error of the bond length and of the distances to next
  // neighbours. Three atoms with ideal bonds at 120 degrees score about 1.732 * Ideal.
  double Score(double Ideal) const {
    // 1.732 is the square root of 3: two neighbours of an atom are that many bond lengths apart
    // when their bonds meet at 120 degrees.
    const double ideal2 = 1.732 * Ideal;
    double s = 0;
    for (int i = 1; i <= n; ++i)
      for (int j = i + 1; j <= n; ++j) {
        const double d = Dist(i, j);
        if (!Bonded(i, j)) {
          s += d;
          continue;
        }
        s -= (d - Ideal) * (d - Ideal) / 2;
        for (int k : nb[static_cast<size_t>(i)])
          if (k != j) s -= (Dist(j, k) - ideal2) * (Dist(j, k) - ideal2) / 2;
        for (int k : nb[static_cast<size_t>(j)])
          if (k != i) s -= (Dist(i, k) - ideal2) * (Dist(i, k) - ideal2) / 2;
      }
    return s;
  }
};

}  // namespace

double TChemGraph::ShapeScore(const TCTab& T, double IdealDist) { return Layout(T).Score(IdealDist); }

double TChemGraph::OptimizeMolShape(double IdealDist) {
  Layout cur(*FStructure);
  const int n = cur.n;
  if (n == 0) return 0;
  double best = cur.Score(IdealDist);
  Layout keep = cur;
  const int steps = 100 * n;
  auto move = [&](double factor) {
    const int a = Random(n) + 1;
    auto& p = cur.xyz[static_cast<size_t>(a)];
    p[0] += (Random() * 2 * IdealDist - IdealDist) * factor;
    p[1] += (Random() * 2 * IdealDist - IdealDist) * factor;
  };
  for (int i = 1; i <= steps; ++i) {
    // Shrinks over the whole run, never turning negative.
    const double factor = StepFactor(i, steps);
    move(factor);
    // Every second step moves two atoms, or the same one twice, before scoring, which allows
    // changes that neither move would pass alone.
    if (i % 2 == 0) move(factor);
    const double s = cur.Score(IdealDist);
    // Equal scores are accepted too, so the layout can drift between equally good shapes while
    // best never falls.
    if (s >= best) {
      best = s;
      keep.xyz = cur.xyz;
    } else {
      cur.xyz = keep.xyz;
    }
  }
  // One repaint for the whole search, not one per coordinate.
  const bool was = FSuppressPaint;
  FSuppressPaint = true;
  for (int a = 1; a <= n; ++a) {
    FStructure->SetCoords(a, 1, keep.xyz[static_cast<size_t>(a)][0]);
    FStructure->SetCoords(a, 2, keep.xyz[static_cast<size_t>(a)][1]);
  }
  // Puts back the earlier value, not false: if painting was already suppressed, the Paint below
  // does nothing.
  FSuppressPaint = was;
  Paint();
  return ShapeScore(*FStructure, IdealDist);  // of the stored (single-precision) layout
}

}  // namespace quor
