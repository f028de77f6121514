// TLineseg: a straight line in the plane in the general form A*x + B*y + C = 0, built from points,
// slope or angle, with intersections, angles, distances and clipping to a box. Stands on the
// platform's component model.
#pragma once

#include "platform/core/Exceptions.h"
#include "platform/core/Object.h"

namespace quor {

// Deliberately a platform exception, not one of the suite's EQuorError family.
QUOR_DECLARE_EXCEPTION(EQuorLinesegError, Exception);

class TLineseg : public TComponent {
 public:
  // Starts as the x axis (A = 0, B = 1, C = 0).
  explicit TLineseg(TComponent* AOwner);
  ~TLineseg() override;

  bool SubstituteInf() const { return FSubstInf; }
  void SetSubstituteInf(bool Value) { FSubstInf = Value; }
  double ParA() const { return FParA; }
  void SetParA(double Value);
  double ParB() const { return FParB; }
  void SetParB(double Value);
  double ParC() const { return FParC; }
  void SetParC(double Value) { FParC = Value; }

  // Angle of the direction vector (B, -A) in 0 .. 2*pi.
  double Direction() const;
  double Slope() const;
  double Intercept() const;

  // False, with the line unchanged, when both points are the same.
  bool LineFrom2Points(double P1X, double P1Y, double P2X, double P2Y);
  void LineFromSlopeIcpt(double k, double d);
  void LineThroughPoint(double px, double py, double angle);
  // The perpendicular to / the parallel of another line through (px, py); a null line is ignored.
  void NormalLine(double px, double py, const TLineseg* Line);
  void ParallelLine(double px, double py, const TLineseg* Line);

  // False for parallel (or null) lines, leaving x and y unchanged.
  bool InterSection(const TLineseg* Line, double& x, double& y) const;
  // In 0 .. pi/2; 0 for a null line.
  double AngleBetweenLines(const TLineseg* Line) const;
  double Distance(double px, double py) const;
  void CalcKDForm(double& k, double& d) const;
  double CalcX(double y) const;
  double CalcY(double x) const;
  // The points where the line meets the border of the box; false when it misses the box.
  bool ClipBox(double bllx, double blly, double burx, double bury, double& x1, double& y1,
               double& x2, double& y2);

 private:
  double FParA = 0;
  double FParB = 1;
  double FParC = 0;
  bool FSubstInf = false;
};

}  // namespace quor
