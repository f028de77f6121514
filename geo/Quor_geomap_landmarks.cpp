// The map's landmark list (adding with its veto event, the removal orders, search), the
// drawing of the ten symbol kinds and the symbol repository.
#include <cmath>
#include <new>

#include "geo/Quor_geomap.h"
#include "platform/core/MathRtl.h"
#include "platform/core/Utf8.h"

namespace quor {

namespace {

// The first MaxChars characters, cut at a character boundary.
std::string FirstChars(const std::string& Text, size_t MaxChars) {
  // UTF-8 continuation bytes (10xxxxxx) are not counted, so the cut falls only in front of a lead
  // byte. With MaxChars 2, "aéb" has lead bytes at 0, 1 and 3; the third is met at 3, and the
  // first three bytes, "aé", are returned.
  size_t chars = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    if ((static_cast<unsigned char>(Text[i]) & 0xC0) == 0x80) continue;
    if (chars++ == MaxChars) return Text.substr(0, i);
  }
  return Text;
}

// Out of range means every class.
int SelectedClass(int ClassFlag) { return ClassFlag < -1 || ClassFlag > 255 ? -1 : ClassFlag; }

bool ClassMatches(const TLandMark& L, int Class) { return Class == -1 || L.ClassFlag == Class; }

double Sqr(double v) { return v * v; }

}  // namespace

// ---- the landmark list -----------------------------------------------------------------------

// Every writer of the list passes through here or one of the removals below, which tell the
// picture's packed positions.
void TGeoMap::EnsureLandMarkCapacity(int Count) {
  // Called even when the capacity is enough, because the caller is about to write an entry.
  LandMarksChanged();
  if (Count <= static_cast<int>(lm_.size())) return;
  try {
    // Grows to the next multiple of 1000, so that adding one by one rarely reallocates: Count 1000
    // gives 1000, Count 1001 gives 2000. lm_.size() is thus capacity, and num_lm_ alone says how
    // many entries are landmarks.
    lm_.resize(static_cast<size_t>((Count - 1) / 1000) * 1000 + 1000);
  } catch (const std::bad_alloc&) {
    throw EQuorGeoMapError(ComponentText("insufficient memory"));
  }
}

// An empty list still holds 1000 blank entries. The callers bring num_lm_ to 0 first, since the
// contents are overwritten here.
void TGeoMap::ResetLandMarkCapacity() {
  LandMarksChanged();
  lm_.assign(1000, TLandMark{});
  lm_.shrink_to_fit();
}

// Without a handler everything is allowed. Adding and removing share this one question and are
// told apart by Action.
bool TGeoMap::LandMarkAllowed(TLandMarkAction Action, const TLandMark& LandMark) {
  bool allowed = true;
  if (OnLandMarkAction) OnLandMarkAction(this, allowed, Action, LandMark);
  return allowed;
}

// The event is asked before the list is touched, so a vetoed landmark leaves no trace. LandMark
// must not refer to an entry of lm_, as growing can move the storage; the AddLandMark overloads
// pass a local copy.
void TGeoMap::AppendLandMark(const TLandMark& LandMark) {
  if (!LandMarkAllowed(lmaAdd, LandMark)) return;
  EnsureLandMarkCapacity(num_lm_ + 1);
  lm_[size_t(num_lm_)] = LandMark;
  ++num_lm_;
  RequestPaint();
}

void TGeoMap::AddLandMark(double Lat, double Long, double Altitude) {
  // Starting from lm_default_ gives the fields that this overload does not take, such as the
  // symbol and the caption, their default values.
  TLandMark l = lm_default_;
  l.Latitude = Lat;
  l.Longitude = Long;
  l.Altitude = Altitude;
  AppendLandMark(l);
}

void TGeoMap::AddLandMark(double Lat, double Long, double Altitude,
                          const TLMIdentifier& Identifier, TDateTime Time) {
  TLandMark l = lm_default_;
  l.Latitude = Lat;
  l.Longitude = Long;
  l.Altitude = Altitude;
  // Identifiers are held to 15 characters and captions to 80, counted in characters and not in
  // bytes.
  l.Identifier = FirstChars(Identifier, 15);
  l.Time = Time;
  AppendLandMark(l);
}

void TGeoMap::AddLandMark(double Lat, double Long, double Altitude, const std::string& CaptionText,
                          int CaptionSize, TColor CaptionColor) {
  TLandMark l = lm_default_;
  l.Latitude = Lat;
  l.Longitude = Long;
  l.Altitude = Altitude;
  l.Caption.Text = FirstChars(CaptionText, 80);
  l.Caption.Size = CaptionSize;
  l.Caption.FGColor = CaptionColor;
  AppendLandMark(l);
}

void TGeoMap::AddLandMark(double Lat, double Long, double Altitude,
                          const TLMIdentifier& Identifier, TDateTime Time,
                          const std::string& CaptionText, int CaptionSize, TColor CaptionColor) {
  TLandMark l = lm_default_;
  l.Latitude = Lat;
  l.Longitude = Long;
  l.Altitude = Altitude;
  l.Identifier = FirstChars(Identifier, 15);
  l.Time = Time;
  l.Caption.Text = FirstChars(CaptionText, 80);
  l.Caption.Size = CaptionSize;
  l.Caption.FGColor = CaptionColor;
  AppendLandMark(l);
}

void TGeoMap::AddLandMark(double Lat, double Long, double Altitude, TLandMarkElement Element,
                          uint8_t ClassFlag, const TLMIdentifier& Identifier, TDateTime Time,
                          int Tag, TColor ColorFG, TColor ColorBG, int Size, bool Transparent,
                          int Direction, int Length) {
  TLandMark l = lm_default_;
  l.Latitude = Lat;
  l.Longitude = Long;
  l.Altitude = Altitude;
  l.ClassFlag = ClassFlag;
  l.Identifier = FirstChars(Identifier, 15);
  l.Time = Time;
  l.Tag = Tag;
  // Filled by position, so this must follow the member order: Size comes before the colours here,
  // although the parameter list has it after them.
  l.SymbolProps = {Element, Size, ColorFG, ColorBG, Transparent, Direction, Length};
  AppendLandMark(l);
}

// Fills the marked holes from the end of the list, lowest hole first.
void TGeoMap::RemoveMarked(std::vector<bool>& Marked, int NumMarked) {
  // Marked needs an entry for each of the num_lm_ landmarks, and NumMarked must equal the number
  // of true ones, since it alone decides the new count. The order of the landmarks is not kept.
  // With six landmarks and marks at 1 and 4, entry 5 moves to 1, then lo stops at 4 and hi at 3,
  // and the list is 0, 5, 2, 3.
  LandMarksChanged();
  if (NumMarked >= num_lm_) {
    num_lm_ = 0;
  } else {
    int lo = 0, hi = num_lm_ - 1;
    auto nextHole = [&] { while (lo < num_lm_ && !Marked[size_t(lo)]) ++lo; };
    auto prevKept = [&] { while (hi >= 0 && Marked[size_t(hi)]) --hi; };
    nextHole();
    prevKept();
    while (lo < hi) {
      lm_[size_t(lo)] = lm_[size_t(hi)];
      // The two marks change places with the data. Otherwise nextHole would stop at the filled
      // slot again, and prevKept would offer the moved entry a second time.
      Marked[size_t(lo)] = false;
      Marked[size_t(hi)] = true;
      nextHole();
      prevKept();
    }
    num_lm_ -= NumMarked;
  }
  if (num_lm_ == 0) ResetLandMarkCapacity();
  RequestPaint();
}

// Distance is taken straight from the latitude and longitude differences, compared as squares. The
// limit is exclusive: differences of 3 and 4 with Radius 5 give 25 < 25, so that landmark stays,
// and Radius 0 removes nothing.
int TGeoMap::RemoveLandMark(double Lat, double Long, int ClassFlag, double Radius) {
  if (num_lm_ <= 0) return 0;
  highlight_lm_ = 0;
  const int cls = SelectedClass(ClassFlag);
  std::vector<bool> marked(size_t(num_lm_), false);
  int removed = 0;
  for (int i = 0; i < num_lm_; ++i) {
    const TLandMark& l = lm_[size_t(i)];
    if (!ClassMatches(l, cls)) continue;
    if (!(Sqr(l.Latitude - Lat) + Sqr(l.Longitude - Long) < Radius * Radius)) continue;
    // Asked last, so the handler hears only of landmarks that match. Entries are just marked here
    // and moved after the loop, which keeps the positions steady while it runs.
    if (!LandMarkAllowed(lmaRemove, l)) continue;
    marked[size_t(i)] = true;
    ++removed;
  }
  RemoveMarked(marked, removed);
  return removed;
}

int TGeoMap::RemoveLandMark(const TRectDouble& Rect, int ClassFlag) {
  if (num_lm_ <= 0) return 0;
  highlight_lm_ = 0;
  const int cls = SelectedClass(ClassFlag);
  std::vector<bool> marked(size_t(num_lm_), false);
  int removed = 0;
  for (int i = 0; i < num_lm_; ++i) {
    const TLandMark& l = lm_[size_t(i)];
    if (!ClassMatches(l, cls)) continue;
    // The edges are exclusive, and latitude grows from Bottom to Top. A rectangle whose Left is
    // not below its Right matches nothing.
    if (!(Rect.Left < l.Longitude && l.Longitude < Rect.Right && Rect.Bottom < l.Latitude &&
          l.Latitude < Rect.Top))
      continue;
    if (!LandMarkAllowed(lmaRemove, l)) continue;
    marked[size_t(i)] = true;
    ++removed;
  }
  RemoveMarked(marked, removed);
  return removed;
}

// The class must match exactly here; no value stands for every class, unlike the int ClassFlag of
// the other removals.
void TGeoMap::RemoveAllLandMarks(uint8_t ClassFlag) {
  if (num_lm_ <= 0) return;
  highlight_lm_ = 0;
  std::vector<bool> marked(size_t(num_lm_), false);
  int removed = 0;
  for (int i = 0; i < num_lm_; ++i) {
    const TLandMark& l = lm_[size_t(i)];
    if (l.ClassFlag != ClassFlag || !LandMarkAllowed(lmaRemove, l)) continue;
    marked[size_t(i)] = true;
    ++removed;
  }
  RemoveMarked(marked, removed);
}

// Does not ask the event, so a handler cannot keep a landmark back from this call.
void TGeoMap::RemoveAllLandMarks() {
  LandMarksChanged();
  num_lm_ = 0;
  ResetLandMarkCapacity();
  RequestPaint();
}

// Returns a 1-based index, or 0 when no landmark is of the class. Squared distances order the same
// way as distances, so no root is needed. The strict comparison lets the earliest of equally near
// landmarks win. There is no practical reach limit: a far landmark is found if nothing is nearer.
int TGeoMap::NearestLandMark(double Lat, double Long, int ClassFlag) const {
  const int cls = SelectedClass(ClassFlag);
  double best = 1e10;
  int found = 0;
  for (int i = 0; i < num_lm_; ++i) {
    const TLandMark& l = lm_[size_t(i)];
    if (!ClassMatches(l, cls)) continue;
    const double d = Sqr(l.Latitude - Lat) + Sqr(l.Longitude - Long);
    if (d < best) {
      best = d;
      found = i + 1;
    }
  }
  return found;
}

int TGeoMap::FindLandMark(double Lat, double Long, int ClassFlag) const {
  return num_lm_ <= 0 ? 0 : NearestLandMark(Lat, Long, ClassFlag);
}

// Takes a 1-based index and returns it if the landmark was removed, or 0 if it was out of range or
// vetoed. The last landmark fills the gap: removing 2 of 5 makes number 5 the new number 2, so
// indexes held by callers may no longer fit.
int TGeoMap::RemoveLandMark(int LmIndex) {
  if (num_lm_ <= 0) return 0;
  highlight_lm_ = 0;
  int result = 0;
  if (LmIndex >= 1 && LmIndex <= num_lm_ && LandMarkAllowed(lmaRemove, lm_[size_t(LmIndex) - 1])) {
    LandMarksChanged();
    if (LmIndex != num_lm_) lm_[size_t(LmIndex) - 1] = lm_[size_t(num_lm_) - 1];
    --num_lm_;
    result = LmIndex;
  }
  if (num_lm_ == 0) ResetLandMarkCapacity();
  RequestPaint();
  return result;
}

int TGeoMap::RemoveLandMark(double Lat, double Long, int ClassFlag) {
  if (num_lm_ <= 0) return 0;
  // Only the nearest landmark is tried. If the event vetoes it, the result is 0 and the next
  // nearest is not considered.
  const int candidate = NearestLandMark(Lat, Long, ClassFlag);
  if (candidate == 0) {
    highlight_lm_ = 0;
    RequestPaint();
    return 0;
  }
  return RemoveLandMark(candidate);
}

// Nothing has to move, so the remaining landmarks keep their indexes.
void TGeoMap::RemoveLastLandMark() {
  if (num_lm_ > 0) {
    highlight_lm_ = 0;
    if (LandMarkAllowed(lmaRemove, lm_[size_t(num_lm_) - 1])) {
      LandMarksChanged();
      --num_lm_;
    }
  }
  if (num_lm_ == 0) ResetLandMarkCapacity();
  RequestPaint();
}

// Index is 1-based; outside the list the caller gets the default landmark instead of an error.
TLandMark TGeoMap::GetLandMarkData(int i) const {
  if (i < 1 || i > num_lm_) return lm_default_;
  return lm_[size_t(i) - 1];
}

// Replaces the whole entry without asking the event and without shortening its texts. An index
// outside the list is ignored.
void TGeoMap::SetLandMarkData(int i, const TLandMark& Value) {
  if (i < 1 || i > num_lm_) return;
  LandMarksChanged();
  lm_[size_t(i) - 1] = Value;
  RequestPaint();
}

// ---- symbols ---------------------------------------------------------------------------------

TSymbol DefaultSymbolRecord() {
  TSymbol s;
  // Same field order as in AddLandMark: kind, size, foreground, background, transparent,
  // direction, length. A cross uses neither of the last two.
  s.Properties = {lmCross, 8, TColor(0x000000), TColor(0x0000FF), false, 90, 40};
  return s;
}

namespace {

// Offset S * u(a), u(a) = (sin a, -cos a) pointing a degrees clockwise from straight up, each
// component rounded by itself.
TPoint Offset(double S, double DegAngle) {
  // Canvas Y grows downwards, hence the minus on the cosine. With S 8, 90 degrees gives (8, 0) and
  // 120 degrees gives (7, 4).
  const double a = DegAngle * M_PI / 180;
  return {static_cast<int>(Round(S * std::sin(a))), static_cast<int>(Round(-S * std::cos(a)))};
}

TPoint Add(TPoint P, TPoint D) { return {P.X + D.X, P.Y + D.Y}; }
TPoint Sub(TPoint P, TPoint D) { return {P.X - D.X, P.Y - D.Y}; }

void Line(TCanvas* C, int x1, int y1, int x2, int y2) {
  C->MoveTo(x1, y1);
  C->LineTo(x2, y2);
}
void Line(TCanvas* C, TPoint P, TPoint Q) { Line(C, P.X, P.Y, Q.X, Q.Y); }

// Repeats the first point to close the figure, so Points must not be empty. Being a polyline it
// leaves the inside unpainted, which the transparent kinds rely on.
void Outline(TCanvas* C, std::initializer_list<TPoint> Points) {
  std::vector<TPoint> p(Points);
  p.push_back(p.front());
  C->Polyline(p);
}

// The style is set each time because a transparent circle leaves the brush clear.
void Fill(TCanvas* C, TColor Color) {
  C->Brush()->SetColor(Color);
  C->Brush()->SetStyle(bsSolid);
}

void SquareOutline(TCanvas* C, int X, int Y, int S) {
  Outline(C, {{X - S, Y - S}, {X - S, Y + S}, {X + S, Y + S}, {X + S, Y - S}});
}

void PlusLines(TCanvas* C, int X, int Y, int S) {
  // LineTo leaves out its end pixel, so the end lies one further. With Y 20 and S 8 the line runs
  // from 12 to 29 and its last pixel is 28, as far from the centre as the first.
  Line(C, X, Y - S, X, Y + S + 1);
  Line(C, X - S, Y, X + S + 1, Y);
}

void CrossLines(TCanvas* C, int X, int Y, int S) {
  Line(C, X - S, Y - S, X + S + 1, Y + S + 1);
  Line(C, X - S, Y + S, X + S + 1, Y - S - 1);
}

}  // namespace

// Size is the reach from the centre, not the full width. Direction counts only for the triangle
// and the arrows, Length only for the arrows. The canvas keeps the pen colour and brush set here,
// so a caller that goes on drawing must set its own.
void DrawLandMarkSymbolOnCanvas(TCanvas* Canvas, int X, int Y, TLandMarkElement Kind,
                                TColor ColorFG, TColor ColorBG, int Size, int Direction,
                                int Length, bool Transparent) {
  TCanvas* c = Canvas;
  const int S = Size;
  const TPoint centre{X, Y};
  TPen* pen = c->Pen();
  // An arrow head: two strokes when transparent, else a filled triangle.
  auto head = [&](TPoint Tip, TPoint H1, TPoint H2) {
    if (Transparent) {
      Line(c, Tip, H1);
      Line(c, Tip, H2);
    } else {
      Fill(c, ColorBG);
      c->Polygon({Tip, H1, H2});
    }
  };
  switch (Kind) {
    case lmPlus:
      if (!Transparent) {
        pen->SetColor(ColorBG);
        // Nine copies shifted by up to a pixel in the background colour form a rim around the
        // symbol. The foreground has to be drawn after them.
        for (int i = -1; i <= 1; ++i)
          for (int j = -1; j <= 1; ++j) PlusLines(c, X + i, Y + j, S);
      }
      pen->SetColor(ColorFG);
      PlusLines(c, X, Y, S);
      break;
    case lmSquare:
      if (Transparent) {
        pen->SetColor(ColorFG);
        SquareOutline(c, X, Y, S);
      } else {
        pen->SetColor(ColorBG);
        // The background outline lies one pixel outside the filled square. Rectangle leaves out
        // its right and bottom edge, so with X 20 and S 8 the outline is at 12 and 28 and the
        // square covers 13 to 27.
        SquareOutline(c, X, Y, S);
        pen->SetColor(ColorFG);
        Fill(c, ColorBG);
        c->Rectangle(X - S + 1, Y - S + 1, X + S, Y + S);
      }
      break;
    case lmTriangle: {
      // The corners lie 120 degrees apart at distance S from the centre, the first one pointing in
      // Direction.
      const TPoint c1 = Add(centre, Offset(S, Direction));
      const TPoint c2 = Add(centre, Offset(S, Direction + 120));
      const TPoint c3 = Add(centre, Offset(S, Direction - 120));
      pen->SetColor(ColorFG);
      if (Transparent) {
        Outline(c, {c1, c2, c3});
      } else {
        Fill(c, ColorBG);
        c->Polygon({c1, c2, c3});
      }
      break;
    }
    case lmCircle:
      pen->SetColor(ColorFG);
      Fill(c, ColorBG);
      // Must follow Fill, which makes the brush solid.
      if (Transparent) c->Brush()->SetStyle(bsClear);
      c->Ellipse(X - S, Y - S, X + S, Y + S);
      break;
    case lmArrowFrom: {
      // The arrow starts at the landmark and points away from it; the head's ends lie S back from
      // the tip, 20 degrees to either side. With Direction 90, Length 40 and S 8, relative to the
      // centre, the tip is (40, 0) and the ends are (32, -3) and (32, 3).
      const TPoint tip = Add(centre, Offset(Length, Direction));
      const TPoint h1 = Sub(tip, Offset(S, Direction + 20));
      const TPoint h2 = Sub(tip, Offset(S, Direction - 20));
      pen->SetColor(ColorFG);
      Line(c, centre, tip);
      head(tip, h1, h2);
      break;
    }
    case lmArrowTo: {
      // Here the tip is on the landmark and Direction tells where the tail lies: at 90 the tail is
      // to the right and the arrow points left.
      const TPoint tail = Add(centre, Offset(Length, Direction));
      const TPoint h1 = Add(centre, Offset(S, Direction + 20));
      const TPoint h2 = Add(centre, Offset(S, Direction - 20));
      pen->SetColor(ColorFG);
      Line(c, tail, centre);
      head(centre, h1, h2);
      break;
    }
    case lmCrossBox:
      if (Transparent) {
        pen->SetColor(ColorFG);
        SquareOutline(c, X, Y, S);
        // No extra pixel is needed, because the end pixel that LineTo leaves out is a corner the
        // outline has already drawn.
        Line(c, X - S, Y - S, X + S, Y + S);
        Line(c, X - S, Y + S, X + S, Y - S);
      } else {
        pen->SetColor(ColorBG);
        SquareOutline(c, X, Y, S);
        pen->SetColor(ColorFG);
        Fill(c, ColorBG);
        c->Rectangle(X - S + 1, Y - S + 1, X + S, Y + S);
        // Both diagonals end one pixel beyond the inner square, on the outline's corner; that
        // pixel is not drawn, so the background rim stays whole.
        Line(c, X - S + 1, Y + S - 1, X + S, Y - S);
        Line(c, X + S - 1, Y + S - 1, X - S, Y - S);
      }
      break;
    case lmSpade:
      pen->SetColor(ColorFG);
      if (Transparent) {
        Outline(c, {{X, Y - S}, {X + S, Y}, {X, Y + S}, {X - S, Y}});
      } else {
        Fill(c, ColorBG);
        c->Polygon({{X + S, Y}, {X, Y + S}, {X - S, Y}, {X, Y - S}});
      }
      break;
    case lmCross:
      if (!Transparent) {
        pen->SetColor(ColorBG);
        for (int i = -1; i <= 1; ++i)
          for (int j = -1; j <= 1; ++j) {
            Line(c, X + S + i, Y - S + j, X - S + i - 1, Y + S + j + 1);
            Line(c, X - S + i, Y - S + j, X + S + i + 1, Y + S + j + 1);
          }
      }
      pen->SetColor(ColorFG);
      CrossLines(c, X, Y, S);
      break;
    // Draws nothing and leaves the canvas as it was.
    case lmUserDef:
      break;
  }
}

// ---- the symbol repository -------------------------------------------------------------------

TSymbolRepository::TSymbolRepository(TComponent* AOwner) : TComponent(AOwner) {
  table_.resize(1000);
}

// A negative count is ignored. Shrinking drops the entries past the new count; growing appends
// plain TSymbol values, which are not set from DefaultSymbolRecord.
void TSymbolRepository::SetNumEntries(int Value) {
  if (Value < 0) return;
  num_entries_ = Value;
  table_.resize(size_t(Value));
}

// Indexes are 1-based and checked against num_entries_, not the size of table_, which the
// constructor sets separately.
TSymbol TSymbolRepository::GetValues(int ix) const {
  if (ix < 1 || ix > num_entries_) return DefaultSymbolRecord();
  return table_[size_t(ix) - 1];
}

void TSymbolRepository::SetValues(int ix, const TSymbol& Value) {
  if (ix < 1 || ix > num_entries_) return;
  table_[size_t(ix) - 1] = Value;
}

// Resets the entries but keeps their number.
void TSymbolRepository::Clear() {
  for (int i = 0; i < num_entries_; ++i) table_[size_t(i)] = DefaultSymbolRecord();
}

// Keeps one copy only; a second Backup replaces the first.
void TSymbolRepository::Backup() {
  num_backup_ = num_entries_;
  backup_.assign(table_.begin(), table_.begin() + num_entries_);
}

// Brings back the count along with the entries, so changes by SetNumEntries are undone too. The
// copy is kept and can be restored again.
void TSymbolRepository::Restore() {
  num_entries_ = num_backup_;
  table_ = backup_;
  table_.resize(size_t(num_entries_));
}

// The backup is copied as well, so a Restore on the target gives the source's saved state.
void TSymbolRepository::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TSymbolRepository*>(Source)) {
    num_entries_ = src->num_entries_;
    num_backup_ = src->num_backup_;
    table_ = src->table_;
    backup_ = src->backup_;
    return;
  }
  TComponent::Assign(Source);
}

void TSymbolRepository::AssignTo(TPersistent* Dest) {
  if (auto* d = dynamic_cast<TSymbolRepository*>(Dest)) {
    d->Assign(this);
    return;
  }
  TComponent::AssignTo(Dest);
}

}  // namespace quor
