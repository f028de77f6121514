// The map's calibration: storing, removing and restoring points, the six model fits (least
// squares, line regressions, the conic pole search, graticule parabolas), the conversions
// between image pixels and positions, the extents, resolution and fit quality.
#include <algorithm>
#include <cmath>

#include "geo/Quor_geomap.h"
#include "math/Quor_math2.h"
#include "math/Quor_matrix.h"
#include "math/Quor_vector.h"
#include "platform/core/MathRtl.h"

namespace quor {

namespace {

constexpr double kDeg = M_PI / 180;
// Scale on the central meridian of a UTM zone; ToMapUTM applies it to both projected coordinates
// before adding the false origin.
constexpr double kUTMScale = 0.9996;

double Sqr(double v) { return v * v; }

// Least squares of Rows * x = Rhs by the library's singular value decomposition (small singular
// values cut off, progress counted, abort honoured); false leaves x untouched.
template <size_t N>
bool SolveLeastSquares(const std::vector<std::array<double, N>>& Rows, const std::vector<double>& Rhs,
                       std::array<double, N>& x) {
  // TMatrix and TVector count from 1 and take the column before the row, so each zero-based index
  // is shifted by one on the way in and again when the solution is read back.
  const int m = static_cast<int>(Rows.size());
  TMatrix A(nullptr);
  A.Resize(static_cast<int>(N), m);
  TVector b(nullptr), sol(nullptr);
  b.Resize(m);
  for (int r = 1; r <= m; ++r) {
    for (size_t c = 0; c < N; ++c) A.SetVal(static_cast<int>(c) + 1, r, Rows[size_t(r) - 1][c]);
    b.SetVal(r, Rhs[size_t(r) - 1]);
  }
  // The flag is only received here: a near-singular system still counts as solved, and only a
  // false return rejects the fit.
  bool nearSingular = false;
  if (!SvdSolveLeastSquares(&A, &b, &sol, nullptr, nearSingular)) return false;
  for (size_t c = 0; c < N; ++c) x[c] = sol.GetVal(static_cast<int>(c) + 1);
  return true;
}

// Straight line y = k * x + d by least squares; false when x does not vary.
bool LineFit(const std::vector<double>& x, const std::vector<double>& y, double& k, double& d) {
  // Sums are taken about the means, so the slope is sxy / sxx and the line passes through the mean
  // point. For x = 1, 2, 3 and y = 2, 4, 6 the means are 2 and 4, sxx = 2, sxy = 4, giving k = 2
  // and d = 0.
  const size_t n = x.size();
  if (n < 2) return false;
  double mx = 0, my = 0;
  for (size_t i = 0; i < n; ++i) {
    mx += x[i];
    my += y[i];
  }
  mx /= double(n);
  my /= double(n);
  double sxx = 0, sxy = 0;
  for (size_t i = 0; i < n; ++i) {
    sxx += Sqr(x[i] - mx);
    sxy += (x[i] - mx) * (y[i] - my);
  }
  // Written as a negated comparison so that a NaN sum is refused along with zero; k and d then
  // stay unset.
  if (!(sxx > 0)) return false;
  k = sxy / sxx;
  d = my - k * mx;
  return true;
}

// Miller's northing without its usual constant factor, which the linear fit absorbs into the scale
// M_[0]. The equator gives ln(tan(45 degrees)) = 0. PixelToPosition holds the inverse, so the two
// must change together.
double MillerY(double Lat) { return std::log(std::tan(0.4 * Lat * kDeg + M_PI / 4)); }

// Lines further than this from a pixel (or a value) give no estimate: only a point far beyond
// any map is that distant.
constexpr double kNoLineNear = 1e20;

// The two fitted graticule rows of a kind nearest by Dist(row): G the nearest, E the second, the
// earlier row winning a tie. Both conversions pick their pair of lines through this one search.
template <class TDist>
bool NearestTwoLines(const TMatrix& Mat, const std::vector<bool>& Fitted, int Kind, TDist Dist,
                     int& G, int& E) {
  // Starting at the limit rather than at infinity is what excludes remote lines: a distance must
  // be below it to be taken at all, and a NaN distance fails both comparisons.
  double dg = kNoLineNear, de = kNoLineNear;
  G = 0;
  E = 0;
  for (int row = 1; row <= Mat.NrOfRows(); ++row) {
    if (!Fitted[size_t(row) - 1] || int(Mat.GetVal(1, row)) != Kind) continue;
    const double d = Dist(row);
    if (d < dg) {
      // The old nearest must move to second place before it is overwritten. With distances 5, 3, 4
      // in rows 1 to 3, row 2 pushes row 1 into E, then row 3 replaces it, ending with G = 2 and E
      // = 3.
      de = dg;
      E = G;
      dg = d;
      G = row;
    } else if (d < de) {
      de = d;
      E = row;
    }
  }
  return G != 0 && E != 0;
}

}  // namespace

// ---- points ----------------------------------------------------------------------------------

bool TGeoMap::AddCalibPoint(TGratLineKind GratLineKind, double LineValue, int PixPosX,
                            int PixPosY) {
  if (calib_model_ != cmParabolicIp)
    throw EQuorGeoMapError(ComponentText(
        "current calibration model does not support this version of AddCalibPoint"));
  // A line is recognised by its kind and exactly equal value, so 10 and 10.0001 are two separate
  // lines, each needing its own points.
  int ix = -1;
  for (int i = 0; i < calib_.NumCalLines; ++i)
    if (calib_.CalLines[size_t(i)].LineType == GratLineKind &&
        calib_.CalLines[size_t(i)].LineValue == LineValue)
      ix = i;
  if (ix < 0 && calib_.NumCalLines < MaxCalLines) {
    ix = calib_.NumCalLines++;
    calib_.CalLines[size_t(ix)] = TCalibLine{GratLineKind, LineValue, 0, {}};
  }
  // Stays false when the line table is full and the value is new, or when the matching line
  // already has its full number of points.
  bool stored = false;
  if (ix >= 0) {
    TCalibLine& line = calib_.CalLines[size_t(ix)];
    if (line.NumPoints < MaxCalLinePoints) {
      line.CalPoints[size_t(line.NumPoints++)] = {PixPosX, PixPosY};
      stored = true;
    }
  }
  RecalcCalibration();
  return stored;
}

// Appends one pixel and position pair for the models fitted from quads. A full table returns
// false, but the calibration is still recomputed. The model check is a range over the enumeration,
// so it depends on the order of its values.
bool TGeoMap::AddCalibPoint(double Latit, double Longit, int PixPosX, int PixPosY) {
  if (calib_model_ < cmBiquadraticPn || calib_model_ > cmEquiRect)
    throw EQuorGeoMapError(ComponentText(
        "current calibration model does not support this version of AddCalibPoint"));
  bool stored = false;
  if (calib_.NumCalQuads < MaxCalQuads) {
    calib_.CalQuads[size_t(calib_.NumCalQuads++)] = {Latit, Longit, PixPosX, PixPosY};
    stored = true;
  }
  RecalcCalibration();
  return stored;
}

// The UTM variant stores northing in the Latitude field and easting in the Longitude field.
// CalcEquiRectCalibration, PixelToPosition and CalibQuality rely on that order.
bool TGeoMap::AddCalibPoint(double Northing, double Easting, int Zone, THemisphere Hemisphere,
                            int PixPosX, int PixPosY) {
  if (calib_model_ != cmUTM)
    throw EQuorGeoMapError(ComponentText(
        "current calibration model does not support this version of AddCalibPoint"));
  // One linear fit covers all points, so they must share a single grid. The map's zone and
  // hemisphere therefore have to be set before the first point is added.
  if (Zone != calib_.UTMZone || (Hemisphere == hemiSouth) != calib_.UTMSouth)
    throw EQuorGeoMapError(ComponentText("UTM zone parameter changed"));
  bool stored = false;
  if (calib_.NumCalQuads < MaxCalQuads) {
    calib_.CalQuads[size_t(calib_.NumCalQuads++)] = {Northing, Easting, PixPosX, PixPosY};
    stored = true;
  }
  RecalcCalibration();
  return stored;
}

// Removes one point that matches in kind, value and pixel exactly. It does not fill the restore
// slot; only the nearest-point version below does.
bool TGeoMap::RemoveCalibPoint(TGratLineKind GratLineKind, double LineValue, int PixPosX,
                               int PixPosY) {
  if (calib_model_ != cmParabolicIp)
    throw EQuorGeoMapError(ComponentText(
        "current calibration model does not support this version of RemoveCalibPoint"));
  bool removed = false;
  for (int i = 0; i < calib_.NumCalLines && !removed; ++i) {
    TCalibLine& line = calib_.CalLines[size_t(i)];
    if (line.LineType != GratLineKind || line.LineValue != LineValue) continue;
    for (int k = 0; k < line.NumPoints; ++k) {
      if (line.CalPoints[size_t(k)].X != PixPosX || line.CalPoints[size_t(k)].Y != PixPosY)
        continue;
      // The last point fills the gap, so the order of points within a line is not kept.
      line.CalPoints[size_t(k)] = line.CalPoints[size_t(line.NumPoints) - 1];
      // A line without points is dropped by moving the last line into its slot. With three lines
      // and index 1 emptied, the count falls to 2 and the line at index 2 moves to index 1. The
      // reference to the line must not be used for the old line afterwards.
      if (--line.NumPoints == 0) calib_.CalLines[size_t(i)] = calib_.CalLines[size_t(--calib_.NumCalLines)];
      removed = true;
      break;
    }
  }
  RecalcCalibration();
  return removed;
}

// Removes the stored point nearest the given pixel, however far away it is, and keeps a copy for
// RestoreLastDeletedCalPoint. Only one copy per storage form is held, so a later removal
// overwrites the earlier one.
bool TGeoMap::RemoveCalibPoint(int PixPosX, int PixPosY) {
  bool removed = false;
  // Squared distance is enough for ranking, and converting to double before subtracting avoids
  // integer overflow.
  auto dist = [&](int x, int y) { return Sqr(double(x) - PixPosX) + Sqr(double(y) - PixPosY); };
  if (calib_model_ == cmParabolicIp) {
    int bestLine = -1, bestPoint = -1;
    double best = 0;
    for (int i = 0; i < calib_.NumCalLines; ++i)
      for (int k = 0; k < calib_.CalLines[size_t(i)].NumPoints; ++k) {
        const TPoint p = calib_.CalLines[size_t(i)].CalPoints[size_t(k)];
        if (bestLine < 0 || dist(p.X, p.Y) < best) {
          best = dist(p.X, p.Y);
          bestLine = i;
          bestPoint = k;
        }
      }
    if (bestLine >= 0) {
      TCalibLine& line = calib_.CalLines[size_t(bestLine)];
      // The copy must be taken before the swap below overwrites the point. It carries the line's
      // kind and value, because the line itself may vanish with its last point.
      restore_line_ = TCalibLine{line.LineType, line.LineValue, 1, {}};
      restore_line_.CalPoints[0] = line.CalPoints[size_t(bestPoint)];
      restore_line_ok_ = true;
      line.CalPoints[size_t(bestPoint)] = line.CalPoints[size_t(line.NumPoints) - 1];
      if (--line.NumPoints == 0)
        calib_.CalLines[size_t(bestLine)] = calib_.CalLines[size_t(--calib_.NumCalLines)];
      removed = true;
    }
  } else if (calib_model_ != cmUndefined && calib_.NumCalQuads > 0) {
    // The strict comparison lets the lowest index win when several points are equally near.
    int bestIx = 0;
    for (int i = 1; i < calib_.NumCalQuads; ++i)
      if (dist(calib_.CalQuads[size_t(i)].MapX, calib_.CalQuads[size_t(i)].MapY) <
          dist(calib_.CalQuads[size_t(bestIx)].MapX, calib_.CalQuads[size_t(bestIx)].MapY))
        bestIx = i;
    restore_quad_ = calib_.CalQuads[size_t(bestIx)];
    restore_quad_ok_ = true;
    calib_.CalQuads[size_t(bestIx)] = calib_.CalQuads[size_t(--calib_.NumCalQuads)];
    removed = true;
  }
  if (removed) RecalcCalibration();
  return removed;
}

// Under cmUTM the kept quad holds northing and easting; it is re-added as such in the map's
// own zone.
void TGeoMap::RestoreLastDeletedCalPoint() {
  // The flag is cleared before the point is re-added, so a second call does nothing. Lines and
  // quads have separate slots, and the current model decides which slot is used and which
  // AddCalibPoint accepts it.
  if (calib_model_ == cmParabolicIp) {
    if (!restore_line_ok_) return;
    restore_line_ok_ = false;
    AddCalibPoint(restore_line_.LineType, restore_line_.LineValue, restore_line_.CalPoints[0].X,
                  restore_line_.CalPoints[0].Y);
  } else if (calib_model_ == cmUTM) {
    if (!restore_quad_ok_) return;
    restore_quad_ok_ = false;
    AddCalibPoint(restore_quad_.Latitude, restore_quad_.Longitude, calib_.UTMZone,
                  UTMHemisphere(), restore_quad_.MapX, restore_quad_.MapY);
  } else if (calib_model_ != cmUndefined) {
    if (!restore_quad_ok_) return;
    restore_quad_ok_ = false;
    AddCalibPoint(restore_quad_.Latitude, restore_quad_.Longitude, restore_quad_.MapX,
                  restore_quad_.MapY);
  }
}

// Q_ and B_ turn pixels into positions, and E_ and S_ turn positions into pixels; M_ and C_ each
// serve both directions. The stored points are not touched.
void TGeoMap::ZeroModelParameters() {
  Q_ = {};
  E_ = {};
  B_ = {};
  S_ = {};
  M_ = {};
  C_ = {};
  fitted_ = false;
}

// Drops all points and derived values. The selected model and the point kept for restoring stay as
// they are.
void TGeoMap::ClearCalibData() {
  calib_.NumCalLines = 0;
  calib_.NumCalQuads = 0;
  calib_.Corners = {};
  calib_.Resolution = 0;
  calib_.UTMZone = -1;
  calib_.UTMSouth = false;
  calib_.Ellipsoid = gelWGS84;
  // One zeroed row remains in the matrix while grat_fitted_ becomes empty, so NearestTwoLines must
  // not run in this state. ZeroModelParameters clears fitted_, which makes both parabolic
  // conversions return before searching.
  grat_mat_->Resize(5, 1);
  grat_mat_->Fill(0);
  grat_fitted_.clear();
  ZeroModelParameters();
  RequestPaint();
}

// ---- fits ------------------------------------------------------------------------------------

void TGeoMap::FitModel() {
  // The parabolic model has nothing to do here, since RecalcGratMat has already fitted its curves.
  switch (calib_model_) {
    case cmBiquadraticPn: CalcBiquadraticCalibration(); break;
    case cmConicConformal: CalcConicCalibration(); break;
    case cmMillerCylindrical: CalcMillerCylCalibration(); break;
    case cmEquiRect:
    case cmUTM: CalcEquiRectCalibration(); break;
    case cmParabolicIp:
    case cmUndefined: break;
  }
}

// The order matters: the graticule curves and model coefficients must be current, and fitted_
// settled, before the extents are computed, because those go through PixelToPosition.
void TGeoMap::RecalcCalibration() {
  const bool grat = RecalcGratMat();
  if (calib_model_ == cmParabolicIp) fitted_ = grat;
  else if (calib_model_ == cmUndefined) fitted_ = false;
  FitModel();
  CalcExtentsAndResolution();
  RequestPaint();
}

// Builds one matrix row per calibration line: kind (1 for a parallel, 0 for a meridian), line
// value, then the three parabola coefficients from constant to quadratic. Rows that could not be
// fitted keep zero coefficients and a false entry in grat_fitted_.
bool TGeoMap::RecalcGratMat() {
  const int n = calib_.NumCalLines;
  int parallels = 0, meridians = 0;
  grat_mat_->Resize(5, std::max(n, 1));
  grat_mat_->Fill(0);
  grat_fitted_.assign(size_t(std::max(n, 1)), false);
  for (int i = 0; i < n; ++i) {
    const TCalibLine& line = calib_.CalLines[size_t(i)];
    const int row = i + 1;
    grat_mat_->SetVal(1, row, line.LineType == gtlParallel ? 1 : 0);
    grat_mat_->SetVal(2, row, line.LineValue);
    // A parabola has three coefficients, so fewer points cannot determine it.
    if (line.NumPoints < 3) continue;
    TCurveFit fit(nullptr);
    for (int k = 0; k < line.NumPoints; ++k) {
      const TPoint p = line.CalPoints[size_t(k)];
      // A parallel is fitted as y over x and a meridian as x over y. A meridian runs mostly up the
      // image, where x over y stays a function but y over x would not.
      if (line.LineType == gtlParallel) fit.EnterStatValue(p.X, p.Y);
      else fit.EnterStatValue(p.Y, p.X);
    }
    double a0 = 0, a1 = 0, a2 = 0, q = 0;
    try {
      // A line whose points allow no parabola is skipped on its own; the remaining lines can still
      // carry the calibration.
      fit.CalcParabolFit(a0, a1, a2, q);
    } catch (const EQuorError&) {
      continue;
    }
    if (!std::isfinite(a0) || !std::isfinite(a1) || !std::isfinite(a2)) continue;
    grat_mat_->SetVal(3, row, a0);
    grat_mat_->SetVal(4, row, a1);
    grat_mat_->SetVal(5, row, a2);
    grat_fitted_[size_t(i)] = true;
    (line.LineType == gtlParallel ? parallels : meridians)++;
  }
  // Both conversions interpolate between two lines of the same kind, so two fitted ones of each
  // are the minimum. Otherwise the matrix shrinks to a single zero row and the model counts as
  // unfitted.
  if (parallels >= 2 && meridians >= 2) return true;
  grat_mat_->Resize(5, 1);
  grat_mat_->Fill(0);
  grat_fitted_.assign(1, false);
  return false;
}

// Fits second-degree polynomials separately for each direction, so S_ is not an exact inverse of
// B_ and a round trip may not return to the same pixel.
void TGeoMap::CalcBiquadraticCalibration() {
  B_ = {};
  S_ = {};
  fitted_ = false;
  const int n = calib_.NumCalQuads;
  if (n < 1) return;
  std::vector<std::array<double, 6>> pix, pos;
  std::vector<double> lat, lon, mx, my;
  for (int i = 0; i < n; ++i) {
    const TCalQuad& q = calib_.CalQuads[size_t(i)];
    const double X = q.MapX, Y = q.MapY;
    // The order of these terms fixes the meaning of the coefficients; PixelToPosition and
    // CalcPixelCoords must build theirs in the same order.
    pix.push_back({1, X, Y, X * X, X * Y, Y * Y});
    pos.push_back({1, q.Latitude, q.Longitude, Sqr(q.Latitude), q.Latitude * q.Longitude,
                   Sqr(q.Longitude)});
    lat.push_back(q.Latitude);
    lon.push_back(q.Longitude);
    mx.push_back(X);
    my.push_back(Y);
  }
  fitted_ = SolveLeastSquares(pix, lat, B_[0]) && SolveLeastSquares(pix, lon, B_[1]) &&
            SolveLeastSquares(pos, mx, S_[0]) && SolveLeastSquares(pos, my, S_[1]);
  // All four fits stand or fall together, so a failure in the last one also discards the
  // coefficients already stored.
  if (!fitted_) {
    B_ = {};
    S_ = {};
  }
}

// Fits a plane to each coordinate in both directions. Under cmUTM the same code runs on northing
// and easting, since the quads hold those in place of latitude and longitude.
void TGeoMap::CalcEquiRectCalibration() {
  Q_ = {};
  E_ = {};
  fitted_ = false;
  const int n = calib_.NumCalQuads;
  if (n < 1) return;
  std::vector<std::array<double, 3>> pix, pos;
  std::vector<double> lat, lon, mx, my;
  for (int i = 0; i < n; ++i) {
    const TCalQuad& q = calib_.CalQuads[size_t(i)];
    pix.push_back({1, double(q.MapX), double(q.MapY)});
    pos.push_back({1, q.Latitude, q.Longitude});
    lat.push_back(q.Latitude);
    lon.push_back(q.Longitude);
    mx.push_back(q.MapX);
    my.push_back(q.MapY);
  }
  fitted_ = SolveLeastSquares(pix, lat, Q_[0]) && SolveLeastSquares(pix, lon, Q_[1]) &&
            SolveLeastSquares(pos, mx, E_[0]) && SolveLeastSquares(pos, my, E_[1]);
  if (!fitted_) {
    Q_ = {};
    E_ = {};
  }
}

// Two independent straight lines: image x over longitude in radians, and image y over the Miller
// northing. Rotation between image and graticule is therefore not modelled.
void TGeoMap::CalcMillerCylCalibration() {
  const int n = calib_.NumCalQuads;
  if (n < 3) {
    fitted_ = false;
    return;
  }
  TCurveFit fx(nullptr), fy(nullptr);
  for (int i = 0; i < n; ++i) {
    const TCalQuad& q = calib_.CalQuads[size_t(i)];
    fx.EnterStatValue(q.Longitude * kDeg, q.MapX);
    fy.EnterStatValue(MillerY(q.Latitude), q.MapY);
  }
  double k = 0, d = 0, qual = 0;
  try {
    fx.CalcLinFit(k, d, qual);
    M_[2] = k;
    M_[3] = d;
    fy.CalcLinFit(k, d, qual);
    M_[0] = k;
    M_[1] = d;
  } catch (const EQuorError&) {
    // The longitude fit may already have been stored when the second one throws, so everything is
    // cleared rather than left half fitted.
    M_ = {};
  }
  // PixelToPosition divides by both scales, so a zero scale means no calibration.
  fitted_ = M_[0] != 0 && M_[2] != 0;
}

// Searches for the pixel where the meridians meet. For each trial pole, latitude is fitted as a
// line over the distance from it and longitude as a line over the angle around it; the pole with
// the smallest squared error wins.
void TGeoMap::CalcConicCalibration() {
  const int n = calib_.NumCalQuads;
  if (n < 3) {
    fitted_ = false;
    return;
  }
  std::vector<double> r(static_cast<size_t>(n)), lat(static_cast<size_t>(n)), th, lon;
  // One trial pole: latitude on the radius, longitude on the angle; the error of both lines.
  auto trial = [&](double px, double py, std::array<double, 6>& c) {
    th.clear();
    lon.clear();
    for (int i = 0; i < n; ++i) {
      const TCalQuad& q = calib_.CalQuads[size_t(i)];
      r[size_t(i)] = std::hypot(q.MapX - px, q.MapY - py);
      lat[size_t(i)] = q.Latitude;
      // A point on the pole's own row would divide by zero, so it contributes to the latitude line
      // only.
      if (q.MapY != py) {
        th.push_back(std::atan((q.MapX - px) / (q.MapY - py)));
        lon.push_back(q.Longitude);
      }
    }
    c = {px, py, 0, 0, 0, 0};
    // This value lies far above the starting bestErr of 1e10, so a pole without both lines can
    // never be chosen.
    if (!LineFit(r, lat, c[2], c[3]) || !LineFit(th, lon, c[4], c[5])) return 1e300;
    double e1 = 0, e2 = 0;
    for (int i = 0; i < n; ++i) e1 += Sqr(lat[size_t(i)] - c[2] * r[size_t(i)] - c[3]);
    for (size_t i = 0; i < th.size(); ++i) e2 += Sqr(lon[i] - c[4] * th[i] - c[5]);
    return e1 / n + e2 / n;  // e1^2 + e2^2
  };
  // The box starts inverted and is pulled in by the points; its centre starts the search. The
  // halving is integer division, so extremes of 100 and 301 give 200.
  int minX = map_img_width_, minY = map_img_height_, maxX = 0, maxY = 0;
  for (int i = 0; i < n; ++i) {
    const TCalQuad& q = calib_.CalQuads[size_t(i)];
    minX = std::min(minX, q.MapX);
    minY = std::min(minY, q.MapY);
    maxX = std::max(maxX, q.MapX);
    maxY = std::max(maxY, q.MapY);
  }
  double sx = (minX + maxX) / 2, sy = (minY + maxY) / 2;
  int step = 1000000;
  double bestErr = 1e10;
  std::array<double, 6> best{}, c{};
  bool any = false;
  // Each round tries a 5 by 5 grid around the best pole so far, then halves the step. From 1000000
  // down to 1 that is 20 rounds or 500 trials, the first reaching 2000000 pixels either way.
  // bestErr carries over, so a round cannot worsen the result.
  while (step > 0) {
    for (int i = -2; i <= 2; ++i)
      for (int j = -2; j <= 2; ++j) {
        const double err = trial(sx + i * step, sy + j * step, c);
        if (err < bestErr) {
          bestErr = err;
          best = c;
          any = true;
        }
      }
    sx = std::nearbyint(best[0]);
    sy = std::nearbyint(best[1]);
    step /= 2;
  }
  C_ = best;
  // CalcPixelCoords divides by both slopes, so neither may be zero.
  fitted_ = any && C_[2] != 0 && C_[4] != 0;
}

// ---- conversions -----------------------------------------------------------------------------

bool TGeoMap::ParabolicPosition(double x, double y, double& Lat, double& Long) const {
  if (!fitted_) return false;
  // Along is the coordinate the curve is a function of, across the one it yields. The caller swaps
  // x and y between parallels and meridians to match how RecalcGratMat fitted them.
  auto estimate = [&](int Kind, double along, double across, double& value) {
    auto curve = [&](int row) {
      return grat_mat_->GetVal(3, row) + grat_mat_->GetVal(4, row) * along +
             grat_mat_->GetVal(5, row) * along * along;
    };
    int g = 0, e = 0;
    if (!NearestTwoLines(*grat_mat_, grat_fitted_, Kind,
                         [&](int row) { return std::fabs(across - curve(row)); }, g, e))
      return false;
    const double tg = curve(g), te = curve(e);
    const double vg = grat_mat_->GetVal(2, g), ve = grat_mat_->GetVal(2, e);
    // Linear between the two curves, and beyond them by the same formula. If parallel 50 passes at
    // y = 100 and parallel 49 at y = 300, a pixel at y = 150 gives (50 - 49) * (150 - 300) / (100
    // - 300) + 49 = 49.75. Coinciding curves would divide by zero, so the nearest value is used.
    value = tg == te ? vg : (vg - ve) * (across - te) / (tg - te) + ve;
    return true;
  };
  return estimate(1, x, y, Lat) && estimate(0, y, x, Long);
}

bool TGeoMap::PixelToPosition(double x, double y, double& Lat, double& Long) const {
  // Zeroed before any early return, so callers that store the result regardless, such as
  // CalcExtentsAndResolution, read defined numbers.
  Lat = 0;
  Long = 0;
  switch (calib_model_) {
    case cmParabolicIp:
      return ParabolicPosition(x, y, Lat, Long);
    case cmBiquadraticPn: {
      if (!fitted_) return false;
      const std::array<double, 6> t{1, x, y, x * x, x * y, y * y};
      for (size_t k = 0; k < 6; ++k) {
        Lat += B_[0][k] * t[k];
        Long += B_[1][k] * t[k];
      }
      return true;
    }
    case cmConicConformal: {
      if (!fitted_) return false;
      const double dx = x - C_[0], dy = y - C_[1];
      if (dx == 0 && dy == 0) return false;  // the pole has no longitude
      Lat = C_[2] * std::hypot(dx, dy) + C_[3];
      // On the pole's row the angle is a quarter turn to either side.
      const double theta = dy == 0 ? (dx > 0 ? M_PI / 2 : -M_PI / 2) : std::atan(dx / dy);
      Long = C_[4] * theta + C_[5];
      return true;
    }
    case cmMillerCylindrical:
      if (M_[0] == 0 || M_[2] == 0) return false;
      // Undoes MillerY: the factor is 2.5 * 180 / pi, reversing the 0.4 and the radians. At y =
      // M_[1] the exponential is 1, its arctangent is pi / 4, and the latitude is 0.
      Lat = (std::atan(std::exp((y - M_[1]) / M_[0])) - M_PI / 4) * 143.2394487827058;
      Long = (x - M_[3]) / M_[2] * 180 / M_PI;
      return true;
    case cmEquiRect:
      if (!fitted_) return false;
      Lat = Q_[0][0] + Q_[0][1] * x + Q_[0][2] * y;
      Long = Q_[1][0] + Q_[1][1] * x + Q_[1][2] * y;
      return true;
    case cmUTM: {
      // ClearCalibData sets the zone to -1, so a map without a zone stops here. Note that northing
      // comes from the first row of Q_, while UTMToLatLong takes easting first.
      if (!fitted_ || calib_.UTMZone < 1 || calib_.UTMZone > 60) return false;
      const double northing = Q_[0][0] + Q_[0][1] * x + Q_[0][2] * y;
      const double easting = Q_[1][0] + Q_[1][1] * x + Q_[1][2] * y;
      UTMToLatLong(easting, northing, calib_.UTMZone, calib_.UTMSouth, calib_.Ellipsoid, Lat, Long);
      return true;
    }
    case cmUndefined:
      return false;
  }
  return false;
}

// The returned latitude means something only when Valid comes back true; CalcLongitude follows the
// same rule.
double TGeoMap::CalcLatitude(double x, double y, bool& Valid) const {
  double lat, lon;
  Valid = PixelToPosition(x, y, lat, lon);
  return lat;
}

double TGeoMap::CalcLongitude(double x, double y, bool& Valid) const {
  double lat, lon;
  Valid = PixelToPosition(x, y, lat, lon);
  return lon;
}

bool TGeoMap::ParabolicPixel(double Lat, double Long, double& x, double& y) const {
  // A successful RecalcGratMat leaves at least two parallels and two meridians, hence at least
  // four rows.
  if (!fitted_ || grat_mat_->NrOfRows() <= 3) return false;
  // The two lines of a kind whose values are nearest, and one curve blended between them.
  auto blend = [&](int Kind, double value, std::array<double, 3>& p) {
    int g = 0, e = 0;
    if (!NearestTwoLines(*grat_mat_, grat_fitted_, Kind,
                         [&](int row) { return std::fabs(value - grat_mat_->GetVal(2, row)); },
                         g, e))
      return false;
    const double vg = grat_mat_->GetVal(2, g), ve = grat_mat_->GetVal(2, e);
    for (int i = 0; i < 3; ++i) {
      const double pg = grat_mat_->GetVal(3 + i, g), pe = grat_mat_->GetVal(3 + i, e);
      // Blends each coefficient in proportion to the value. For latitude 49.75 between parallels
      // 50 and 49, the curve takes 0.75 of the first and 0.25 of the second.
      p[size_t(i)] = vg == ve ? pg : (pg - pe) * (value - ve) / (vg - ve) + pe;
    }
    return true;
  };
  std::array<double, 3> par{}, mer{};
  if (!blend(1, Lat, par) || !blend(0, Long, mer)) return false;
  // Finds the crossing by alternation: the parallel gives y for the current x, the meridian gives
  // x for that y. This settles when the curves cross steeply enough. The rounds are fixed at 15
  // with no test for convergence, and only the starting x has an influence.
  x = 500;
  y = 0;
  for (int it = 0; it < 15; ++it) {
    y = par[0] + par[1] * x + par[2] * x * x;
    x = mer[0] + mer[1] * y + mer[2] * y * y;
    // Divergence is assumed only when both coordinates are beyond the limit; one large coordinate
    // alone may be a genuine point far off the image.
    if (!std::isfinite(x) || !std::isfinite(y) || (std::fabs(x) > 50000 && std::fabs(y) > 50000))
      return false;
  }
  return true;
}

// Computes in doubles and writes x and y only after the range check, so most failures leave the
// caller's values unchanged. An unfitted conic model is the exception and sets both to 0.
bool TGeoMap::CalcPixelCoords(double Lat, double Long, int& x, int& y) const {
  double px = 0, py = 0;
  switch (calib_model_) {
    case cmBiquadraticPn: {
      if (!fitted_) return false;
      const std::array<double, 6> t{1, Lat, Long, Lat * Lat, Lat * Long, Long * Long};
      for (size_t k = 0; k < 6; ++k) {
        px += S_[0][k] * t[k];
        py += S_[1][k] * t[k];
      }
      break;
    }
    case cmConicConformal: {
      if (!fitted_ || C_[2] == 0 || C_[4] == 0) {
        x = 0;
        y = 0;
        return false;
      }
      // t is the tangent of the angle at the pole, and dividing the radius by sqrt(t * t + 1)
      // leaves its vertical part. For t = 0.75 and radius 1000 that is 1000 / 1.25 = 800, and the
      // horizontal part becomes 0.75 * 800 = 600.
      const double t = std::tan((Long - C_[5]) / C_[4]);
      const double r = (Lat - C_[3]) / C_[2] / std::sqrt(t * t + 1);
      // The tangent cannot tell which side of the pole the point lies on, so the sign of the
      // latitude decides: below the pole in the image for north, above it for south.
      py = Lat < 0 ? C_[1] - r : C_[1] + r;
      px = t * (py - C_[1]) + C_[0];
      break;
    }
    case cmMillerCylindrical:
      if (!fitted_) return false;
      px = Long * kDeg * M_[2] + M_[3];
      py = MillerY(Lat) * M_[0] + M_[1];
      break;
    case cmEquiRect:
      if (!fitted_) return false;
      px = E_[0][0] + E_[0][1] * Lat + E_[0][2] * Long;
      py = E_[1][0] + E_[1][1] * Lat + E_[1][2] * Long;
      break;
    case cmUTM: {
      if (!fitted_ || calib_.UTMZone < 1 || calib_.UTMZone > 60) return false;
      double northing, easting;
      // The zone check above guarantees that both outputs are filled; a result that is not finite
      // is caught by the check after the switch.
      ToMapUTM(Lat, Long, northing, easting);
      px = E_[0][0] + E_[0][1] * northing + E_[0][2] * easting;
      py = E_[1][0] + E_[1][1] * northing + E_[1][2] * easting;
      break;
    }
    case cmParabolicIp:
      if (!ParabolicPixel(Lat, Long, px, py)) return false;
      break;
    case cmUndefined:
      return false;
  }
  // Converting a double outside the int range is undefined, so the limit sits just under
  // 2147483647.
  if (!std::isfinite(px) || !std::isfinite(py) || std::fabs(px) > 2e9 || std::fabs(py) > 2e9)
    return false;
  // Halves to even, as Round does, without its long double: this runs for every landmark.
  x = static_cast<int>(std::nearbyint(px));
  y = static_cast<int>(std::nearbyint(py));
  return true;
}

// Projected in the map's zone, so that positions beyond a zone edge stay continuous.
bool TGeoMap::ToMapUTM(double Lat, double Long, double& Northing, double& Easting) const {
  if (calib_.UTMZone < 1 || calib_.UTMZone > 60) return false;
  double tx, ty;
  LatLongToTM(Lat * kDeg, Long * kDeg, UTMCentralMeridian(calib_.UTMZone), calib_.Ellipsoid, tx,
              ty);
  // The usual UTM false origin: a point on the central meridian gets easting 500000, and southern
  // northings are raised by 10000000 to stay positive.
  Easting = kUTMScale * tx + 500000;
  Northing = kUTMScale * ty + (calib_.UTMSouth ? 10000000 : 0);
  return std::isfinite(Easting) && std::isfinite(Northing);
}

// Applies the linear fit directly to grid coordinates, with no projection step. CalibQuality uses
// it because the stored UTM points are already in this form.
bool TGeoMap::CalcPixelCoordsUTM(double Northing, double Easting, int& x, int& y) const {
  if (calib_model_ != cmUTM || !fitted_) {
    x = 0;
    y = 0;
    return false;
  }
  const double px = E_[0][0] + E_[0][1] * Northing + E_[0][2] * Easting;
  const double py = E_[1][0] + E_[1][1] * Northing + E_[1][2] * Easting;
  if (!std::isfinite(px) || !std::isfinite(py) || std::fabs(px) > 2e9 || std::fabs(py) > 2e9)
    return false;
  x = static_cast<int>(Round(px));
  y = static_cast<int>(Round(py));
  return true;
}

// Gives the image row where a line of constant northing crosses column x: the x equation is solved
// for easting, which then goes into the y equation. The result 0 also stands for no solution, so
// it cannot be told apart from row 0.
int TGeoMap::CalcUTMyFromNorthingX(int x, double Northing) const {
  if (E_[0][2] == 0) return 0;
  const double easting = (x - E_[0][0] - E_[0][1] * Northing) / E_[0][2];
  const double y = E_[1][0] + E_[1][1] * Northing + E_[1][2] * easting;
  return std::isfinite(y) && std::fabs(y) < 2e9 ? static_cast<int>(Round(y)) : 0;
}

// The counterpart for a line of constant easting: the y equation is solved for northing at the
// given row, and the x equation gives the column. It also returns 0 when there is no solution.
int TGeoMap::CalcUTMxFromEastingY(int y, double Easting) const {
  if (E_[1][1] == 0) return 0;
  const double northing = (y - E_[1][0] - E_[1][2] * Easting) / E_[1][1];
  const double x = E_[0][0] + E_[0][1] * northing + E_[0][2] * Easting;
  return std::isfinite(x) && std::fabs(x) < 2e9 ? static_cast<int>(Round(x)) : 0;
}

// ---- extents and quality ---------------------------------------------------------------------

void TGeoMap::CalcExtentsAndResolution() {
  const int W = map_img_width_, H = map_img_height_;
  // Corners run from top left down and around to top right, a fixed order for anyone reading
  // calib_.Corners. W and H are the outer edges, one past the last pixel.
  const std::array<TPoint, 4> px{TPoint{0, 0}, TPoint{0, H}, TPoint{W, H}, TPoint{W, 0}};
  for (size_t i = 0; i < 4; ++i) {
    double lat, lon;
    PixelToPosition(px[i].X, px[i].Y, lat, lon);
    calib_.Corners[i] = {lat, lon};
  }
  calib_.Resolution = 0;
  if (W < 1) return;
  double lat1, lon1, lat2, lon2;
  if (!PixelToPosition(0, H / 2, lat1, lon1) || !PixelToPosition(W, H / 2, lat2, lon2)) return;
  // Measured along the middle row in pieces of at most 45 degrees of longitude, so that a map
  // spanning more than half the globe is not measured the short way round.
  const int pieces = std::max(8, static_cast<int>(std::ceil(std::fabs(lon2 - lon1) / 45)));
  // Bounds the loop when a poor fit yields an absurd longitude span; the resolution then stays 0.
  // An ordinary span of 540 degrees needs 12 pieces.
  if (pieces > 1000000) return;
  double dist = 0, plat = lat1, plon = lon1;
  for (int k = 1; k <= pieces; ++k) {
    double lat, lon;
    if (!PixelToPosition(double(W) * k / pieces, H / 2, lat, lon)) return;
    dist += SphereGreatCircleDist(6378000, plat, plon, lat, lon);
    plat = lat;
    plon = lon;
  }
  if (std::isfinite(dist)) calib_.Resolution = dist / W;
}

// Reports the spread of the pixel errors for each axis, comparing where the model puts each point
// with where it was set. The mean error is subtracted, so a shift common to all points does not
// show. Graticule lines are not measured, and fewer than three quads give 0.
void TGeoMap::CalibQuality(double& QualX, double& QualY) const {
  QualX = 0;
  QualY = 0;
  const int n = calib_.NumCalQuads;
  if (calib_model_ < cmBiquadraticPn || calib_model_ > cmUTM || n < 3) return;
  std::vector<double> dx, dy;
  for (int i = 0; i < n; ++i) {
    const TCalQuad& q = calib_.CalQuads[size_t(i)];
    int x = 0, y = 0;
    const bool ok = calib_model_ == cmUTM ? CalcPixelCoordsUTM(q.Latitude, q.Longitude, x, y)
                                          : CalcPixelCoords(q.Latitude, q.Longitude, x, y);
    if (!ok) continue;
    dx.push_back(x - q.MapX);
    dy.push_back(y - q.MapY);
  }
  auto sd = [](const std::vector<double>& v) {
    // The sample deviation divides by the count less one, so a single error has no spread to
    // report. Errors of 1, 0 and -1 give sqrt(2 / 2) = 1.
    if (v.size() < 2) return 0.0;
    double m = 0;
    for (double d : v) m += d;
    m /= double(v.size());
    double s = 0;
    for (double d : v) s += Sqr(d - m);
    return std::sqrt(s / double(v.size() - 1));
  };
  QualX = sd(dx);
  QualY = sd(dy);
}

}  // namespace quor
