// Geodesy of the geographic basics: ellipsoid quantities, geocentric coordinates, the datum
// shift, transverse Mercator and UTM, and UPS.
#include "geo/Quor_geobasics.h"

#include <cmath>
#include <numbers>

#include "base/Quor_univconst.h"

namespace quor {

namespace {

// Latitudes and longitudes cross the public interface in degrees, except in the transverse
// Mercator functions, UTMCentralMeridian and ArcLengthOfMeridian, which take or return radians.
// Mixing the two gives no error, only wrong positions.
constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kArcSecToRad = std::numbers::pi / 180.0 / 3600.0;
// Scale on the central meridian of a UTM zone. LatLongToTM and TMToLatLong work unscaled, so
// LatLongToUTM multiplies by it and UTMToLatLong divides by it.
constexpr double kUTMScale = 0.9996;
constexpr double kUPSScale = 0.994;
constexpr double kUPSFalseOrigin = 2000000.0;

// The enumerator is itself the row number in GeoEllipsoidData, so the order of the enumeration and
// of the table's rows must stay the same.
double SemiMajor(TGeoEllipsoid E) { return GeoEllipsoidData[E][0]; }
double SemiMinor(TGeoEllipsoid E) { return GeoEllipsoidData[E][1]; }

[[noreturn]] void InvalidEccentricity() { throw EQuorGeoBasicsError("invalid eccentricity"); }

// Also refuses NaN, which would otherwise pass both comparisons.
bool ValidEccSquared(double e2) { return e2 >= 0 && e2 <= 1; }

}  // namespace

// ---- ellipsoid quantities ---------------------------------------------------------------------

double EllipsoidMinAxFlat(double SemiMajor, double RecipFlat) {
  if (RecipFlat < 0) throw EQuorGeoBasicsError("invalid reciprocal flattening");
  // A reciprocal flattening of 0 stands for a sphere throughout these functions; it also keeps the
  // division below from seeing zero.
  if (RecipFlat == 0) return SemiMajor;
  return SemiMajor * (1 - 1 / RecipFlat);
}

double EllipsoidMinAxEcc(double SemiMajor, double EccSquared) {
  // Above 1 the root would be NaN; refuse it as RecipFlattening does.
  if (!ValidEccSquared(EccSquared)) InvalidEccentricity();
  return SemiMajor * std::sqrt(1 - EccSquared);
}

double GeoEllEccSquared(TGeoEllipsoid Ellipsoid) {
  const double a = SemiMajor(Ellipsoid), b = SemiMinor(Ellipsoid);
  return 1 - (b * b) / (a * a);
}

double GeoEllEccSquared(double Axis1, double Axis2) {
  // Sorting the axes first makes the argument order irrelevant. Axes 5 and 4 in either order give
  // q = 0.8 and a result of 1 - 0.64 = 0.36.
  const double big = std::max(Axis1, Axis2), small = std::min(Axis1, Axis2);
  const double q = small / big;
  return 1 - q * q;
}

double GeoEllEccSquared(double RecipFlat) {
  // 0 again means a sphere, whose eccentricity is 0. Otherwise e² = 2f - f²: a reciprocal
  // flattening of 5 gives f = 0.2 and 0.4 - 0.04 = 0.36, the same as for axes 5 and 4.
  if (RecipFlat == 0) return 0;
  const double f = 1 / RecipFlat;
  return 2 * f - f * f;
}

double RecipFlattening(TGeoEllipsoid Ellipsoid) {
  return RecipFlattening(SemiMajor(Ellipsoid), SemiMinor(Ellipsoid));
}

double RecipFlattening(double SemiMajor, double SemiMinor) {
  // Equal axes would divide by zero below; they return the 0 that marks a sphere. Axes 5 and 4
  // give 1 / (1 - 0.8) = 5.
  if (SemiMajor == SemiMinor) return 0;
  return 1 / (1 - SemiMinor / SemiMajor);
}

double RecipFlattening(double EccSquared) {
  if (!ValidEccSquared(EccSquared)) InvalidEccentricity();
  if (EccSquared == 0) return 0;
  // The root is the axis ratio b/a, so 0.36 gives 1 / (1 - 0.8) = 5. The upper limit of 1 makes
  // the root 0 and the result 1.
  return 1 / (1 - std::sqrt(1 - EccSquared));
}

// ---- geocentric coordinates ------------------------------------------------------------------

void GeoToCartesian(double Lat, double Long, double Height, TGeoEllipsoid Ellipsoid, double& X,
                    double& Y, double& Z) {
  const double a = SemiMajor(Ellipsoid);
  const double e2 = GeoEllEccSquared(Ellipsoid);
  const double phi = Lat * kDegToRad, lambda = Long * kDegToRad;
  const double sphi = std::sin(phi), cphi = std::cos(phi);
  // Radius of curvature in the prime vertical: the distance along the ellipsoid normal from the
  // surface to the polar axis. Z below uses the shorter N * (1 - e2), because that normal misses
  // the centre unless e2 is 0.
  const double N = a / std::sqrt(1 - e2 * sphi * sphi);
  X = (N + Height) * cphi * std::cos(lambda);
  Y = (N + Height) * cphi * std::sin(lambda);
  Z = (N * (1 - e2) + Height) * sphi;
}

void CartesianToGeo(double X, double Y, double Z, TGeoEllipsoid Ellipsoid, double& Lat,
                    double& Long, double& Height) {
  const double a = SemiMajor(Ellipsoid), b = SemiMinor(Ellipsoid);
  const double e2 = GeoEllEccSquared(Ellipsoid);
  const double f = 1 - b / a;
  const double p = std::sqrt(X * X + Y * Y);
  double phi;
  if (p == 0) {
    // On the polar axis the general formula divides by p; the pole is the answer.
    phi = Z > 0 ? std::numbers::pi / 2 : (Z < 0 ? -std::numbers::pi / 2 : 0.0);
  } else {
    const double r = std::sqrt(p * p + Z * Z);
    // A closed solution without iteration: u estimates the reduced latitude, corrected for height
    // through r, and the next step turns it into the geodetic latitude. On a sphere e2 and f are 0
    // and both steps reduce to atan2(Z, p).
    const double u = std::atan2(Z * ((1 - f) + e2 * a / r), p);
    const double su = std::sin(u), cu = std::cos(u);
    phi = std::atan2(Z * (1 - f) + e2 * a * su * su * su, (1 - f) * (p - e2 * a * cu * cu * cu));
  }
  const double sphi = std::sin(phi);
  Lat = phi * kRadToDeg;
  Long = std::atan2(Y, X) * kRadToDeg;
  // This form has no division by the cosine of the latitude, so it holds at the poles too: there p
  // is 0 and the height becomes |Z| minus the semi-minor axis.
  Height = p * std::cos(phi) + Z * sphi - a * std::sqrt(1 - e2 * sphi * sphi);
}

// ---- datum shift -----------------------------------------------------------------------------

namespace {

// X' = k R X + t with the small-angle rotation of the position-vector convention; Sign -1
// applies the parameters backwards (negated scale and rotations, shift subtracted).
void ShiftCartesian(const TGeoDatum& D, double Sign, double& X, double& Y, double& Z) {
  // The scale is in parts per million and the rotations in arc seconds: s = 2.5 gives k =
  // 1.0000025, or 0.9999975 backwards. Negating the parameters is only a first-order inverse, so a
  // forward and a backward shift leave a tiny remainder.
  const double k = 1 + Sign * D.s * 1e-6;
  const double rx = Sign * D.rX * kArcSecToRad, ry = Sign * D.rY * kArcSecToRad,
               rz = Sign * D.rZ * kArcSecToRad;
  const double x = k * (X - Y * rz + Z * ry) + Sign * D.dX;
  const double y = k * (Y + X * rz - Z * rx) + Sign * D.dY;
  const double z = k * (-X * ry + Y * rx + Z) + Sign * D.dZ;
  // Assigned only now, since each of the three formulas reads the unshifted coordinates.
  X = x;
  Y = y;
  Z = z;
}

}  // namespace

// Goes through geocentric coordinates on a common reference: the source datum's parameters are
// applied forwards, the target's backwards, so each datum needs just one parameter set. Each end
// uses its own ellipsoid.
int HelmertTransform(int SourceDatum, double Lat, double Long, double Height, int TargetDatum,
                     double& LatOut, double& LongOut, double& HeightOut) {
  const TGeoDatum* src = GeoDatum(SourceDatum);
  const TGeoDatum* dst = GeoDatum(TargetDatum);
  // Later checks overwrite earlier ones, so the last failing argument is reported: an unknown
  // source datum with a longitude of 200 yields -4. A bad angle alone does not stop the
  // computation, while a missing datum leaves the outputs untouched.
  int status = 0;
  if (src == nullptr) status = -1;
  if (dst == nullptr) status = -2;
  // Negated range tests, so that NaN is reported as well.
  if (!(Lat >= -90 && Lat <= 90)) status = -3;
  if (!(Long >= -180 && Long <= 180)) status = -4;
  // Without both records there is nothing to compute with.
  if (src == nullptr || dst == nullptr) return status;
  double X, Y, Z;
  GeoToCartesian(Lat, Long, Height, src->Ellipsoid, X, Y, Z);
  ShiftCartesian(*src, 1, X, Y, Z);
  ShiftCartesian(*dst, -1, X, Y, Z);
  CartesianToGeo(X, Y, Z, dst->Ellipsoid, LatOut, LongOut, HeightOut);
  return status;
}

// ---- UTM zones -------------------------------------------------------------------------------

void GeoToUTMZone(double Lat, double Long, int& Zone, char& Letter) {
  // Written so that NaN fails too: it must never reach the integer conversions below.
  if (!(Lat >= -80 && Lat <= 84 && Long >= -180 && Long < 180)) {
    // Zone 0 with a blank letter marks a position outside the grid, including longitude 180
    // itself; the string overload turns it into an empty string.
    Zone = 0;
    Letter = ' ';
    return;
  }
  // Bands are 8 degrees high, counted from 80 south. Latitude 48 gives 128 / 8 = 16; the two skips
  // make it 18, and 67 + 18 is 'U'. The second skip tests the already shifted index, so their
  // order matters.
  int i = static_cast<int>(std::floor(Lat + 80)) / 8;
  if (i >= 6) ++i;   // no band I
  if (i >= 12) ++i;  // no band O
  // The top band is 12 degrees high: latitudes from 80 to 84 would get index 22 and are brought
  // back to 'X'.
  if (i > 21) i = 21;
  Letter = static_cast<char>(67 + i);
  Zone = static_cast<int>(std::floor((Long + 180) / 6)) + 1;
  // Off Norway zone 32 is widened westwards to 3 degrees east, at the expense of zone 31.
  if (Letter == 'V' && Long >= 3 && Long < 12) Zone = 32;
  // In band X the zones 32, 34 and 36 are not used. Longitude 8.9 gives 0 * 2 + 31 = 31, longitude
  // 9 gives 33, and 33 up to 42 gives 37.
  if (Letter == 'X' && Long >= 0 && Long < 42)
    Zone = static_cast<int>(std::floor((Long + 3) / 12)) * 2 + 31;
}

std::string GeoToUTMZone(double Lat, double Long) {
  int zone;
  char letter;
  GeoToUTMZone(Lat, Long, zone, letter);
  if (zone == 0) return {};
  // Latitude 48, longitude 11 gives "32U"; a single-digit zone gets no leading zero.
  return std::to_string(zone) + letter;
}

double UTMCentralMeridian(int Zone) {
  if (Zone < 1 || Zone > 60) return 0;
  // In radians: zone 32 gives 192 - 183 = 9 degrees. The 0 returned for an invalid zone is also
  // the Greenwich meridian, so the result alone doesn't reveal a bad zone.
  return (6.0 * Zone - 183.0) * kDegToRad;
}

// ---- transverse Mercator ---------------------------------------------------------------------

double ArcLengthOfMeridian(double Phi, TGeoEllipsoid Ellipsoid) {
  const double a = SemiMajor(Ellipsoid), b = SemiMinor(Ellipsoid);
  // The arc from the equator is a series in n, the difference of the axes over their sum. On a
  // sphere n is 0, the sine terms vanish and the result is radius times Phi. It is negative for
  // southern latitudes.
  const double n = (a - b) / (a + b);
  const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
  const double alpha = ((a + b) / 2) * (1 + n2 / 4 + n4 / 64);
  const double beta = -3 * n / 2 + 9 * n3 / 16 - 3 * n5 / 32;
  const double gamma = 15 * n2 / 16 - 15 * n4 / 32;
  const double delta = -35 * n3 / 48 + 105 * n5 / 256;
  const double epsilon = 315 * n4 / 512;
  return alpha * (Phi + beta * std::sin(2 * Phi) + gamma * std::sin(4 * Phi) +
                  delta * std::sin(6 * Phi) + epsilon * std::sin(8 * Phi));
}

namespace {

// The inverse of ArcLengthOfMeridian: the latitude whose meridian arc is y. Its alpha must stay
// the same expression as there, or the two directions no longer agree.
double FootpointLatitude(double y, double a, double b) {
  const double n = (a - b) / (a + b);
  const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
  const double alpha = ((a + b) / 2) * (1 + n2 / 4 + n4 / 64);
  const double yy = y / alpha;
  const double beta = 3 * n / 2 - 27 * n3 / 32 + 269 * n5 / 512;
  const double gamma = 21 * n2 / 16 - 55 * n4 / 32;
  const double delta = 151 * n3 / 96 - 417 * n5 / 128;
  const double epsilon = 1097 * n4 / 512;
  return yy + beta * std::sin(2 * yy) + gamma * std::sin(4 * yy) + delta * std::sin(6 * yy) +
         epsilon * std::sin(8 * yy);
}

}  // namespace

// Angles are in radians; X and Y come out without scale factor or false origin. The longitude
// difference isn't wrapped, so both longitudes must lie on the same side of the 180 degree line.
void LatLongToTM(double Phi, double Lambda, double Lambda0, TGeoEllipsoid Ellipsoid, double& X,
                 double& Y) {
  const double a = SemiMajor(Ellipsoid), b = SemiMinor(Ellipsoid);
  const double ep2 = (a * a - b * b) / (b * b);
  const double c = std::cos(Phi);
  const double nu2 = ep2 * c * c;
  const double N = a * a / (b * std::sqrt(1 + nu2));
  const double t = std::tan(Phi), t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
  const double l = Lambda - Lambda0;
  const double c2 = c * c, c3 = c2 * c, c4 = c3 * c, c5 = c4 * c, c6 = c5 * c, c7 = c6 * c,
               c8 = c7 * c;
  const double l2 = l * l, l3 = l2 * l, l4 = l3 * l, l5 = l4 * l, l6 = l5 * l, l7 = l6 * l,
               l8 = l7 * l;
  // Power series in the longitude difference l: odd powers build X, even ones are added to the
  // meridian arc for Y. On the central meridian X is 0 and Y is the arc itself. The series suits
  // narrow zones: 3 degrees is l = 0.052, whose eighth power is about 6e-11.
  X = N * c * l + (N / 6) * c3 * (1 - t2 + nu2) * l3 +
      (N / 120) * c5 * (5 - 18 * t2 + t4 + 14 * nu2 - 58 * t2 * nu2) * l5 +
      (N / 5040) * c7 * (61 - 479 * t2 + 179 * t4 - t6) * l7;
  Y = ArcLengthOfMeridian(Phi, Ellipsoid) + (t / 2) * N * c2 * l2 +
      (t / 24) * N * c4 * (5 - t2 + 9 * nu2 + 4 * nu2 * nu2) * l4 +
      (t / 720) * N * c6 * (61 - 58 * t2 + t4 + 270 * nu2 - 330 * t2 * nu2) * l6 +
      (t / 40320) * N * c8 * (1385 - 3111 * t2 + 543 * t4 - t6) * l8;
}

void TMToLatLong(double X, double Y, double Lambda0, TGeoEllipsoid Ellipsoid, double& Phi,
                 double& Lambda) {
  const double a = SemiMajor(Ellipsoid), b = SemiMinor(Ellipsoid);
  const double ep2 = (a * a - b * b) / (b * b);
  // Starts from the point on the central meridian with the same Y; the series below then correct
  // for X, with even powers in latitude and odd ones in longitude. With X = 0 the results are phif
  // and Lambda0.
  const double phif = FootpointLatitude(Y, a, b);
  const double cf = std::cos(phif);
  const double nu2 = ep2 * cf * cf;
  const double Nf = a * a / (b * std::sqrt(1 + nu2));
  const double t = std::tan(phif), t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
  const double Nf2 = Nf * Nf, Nf3 = Nf2 * Nf, Nf4 = Nf3 * Nf, Nf5 = Nf4 * Nf, Nf6 = Nf5 * Nf,
               Nf7 = Nf6 * Nf, Nf8 = Nf7 * Nf;
  const double x2 = X * X, x3 = x2 * X, x4 = x3 * X, x5 = x4 * X, x6 = x5 * X, x7 = x6 * X,
               x8 = x7 * X;
  Phi = phif + t / (2 * Nf2) * (-1 - nu2) * x2 +
        t / (24 * Nf4) * (5 + 3 * t2 + 6 * nu2 - 6 * t2 * nu2 - 3 * nu2 * nu2 - 9 * t2 * nu2 * nu2) *
            x4 +
        t / (720 * Nf6) * (-61 - 90 * t2 - 45 * t4 - 107 * nu2 + 162 * t2 * nu2) * x6 +
        t / (40320 * Nf8) * (1385 + 3633 * t2 + 4095 * t4 + 1575 * t6) * x8;
  Lambda = Lambda0 + X / (Nf * cf) + 1 / (6 * Nf3 * cf) * (-1 - 2 * t2 - nu2) * x3 +
           1 / (120 * Nf5 * cf) * (5 + 28 * t2 + 24 * t4 + 6 * nu2 + 8 * t2 * nu2) * x5 +
           1 / (5040 * Nf7 * cf) * (-61 - 662 * t2 - 1320 * t4 - 720 * t6) * x7;
}

void LatLongToUTM(double Lat, double Long, TGeoEllipsoid Ellipsoid, int& Zone, double& Easting,
                  double& Northing) {
  char letter;
  GeoToUTMZone(Lat, Long, Zone, letter);
  double x, y;
  LatLongToTM(Lat * kDegToRad, Long * kDegToRad, UTMCentralMeridian(Zone), Ellipsoid, x, y);
  // The false easting keeps values positive west of the central meridian, which itself lies at
  // 500000.
  Easting = kUTMScale * x + 500000;
  Northing = kUTMScale * y;
  // The southern false northing: -1000 becomes 9999000, while the equator stays 0. The hemisphere
  // can't be read back from the number, so UTMToLatLong takes it as a flag.
  if (Northing < 0) Northing += 10000000;
}

void UTMToLatLong(double Easting, double Northing, int Zone, bool South, TGeoEllipsoid Ellipsoid,
                  double& Lat, double& Long) {
  const double x = (Easting - 500000) / kUTMScale;
  double y = Northing;
  // The offset was added after scaling, so it has to come off before the division below.
  if (South) y -= 10000000;
  y /= kUTMScale;
  double phi, lambda;
  TMToLatLong(x, y, UTMCentralMeridian(Zone), Ellipsoid, phi, lambda);
  Lat = phi * kRadToDeg;
  Long = lambda * kRadToDeg;
}

// ---- universal polar stereographic ------------------------------------------------------------

void LatLongToUPS(double Lat, double Long, TGeoEllipsoid Ellipsoid, double& X, double& Y) {
  const double a = SemiMajor(Ellipsoid);
  const double e2 = GeoEllEccSquared(Ellipsoid);
  const double e = std::sqrt(std::fabs(e2));
  // The angle from the nearer pole, so one formula serves both hemispheres: latitudes 84 and -84
  // both give 6 degrees. At a pole it is 0, hence rho is 0 and the point falls on the false
  // origin.
  const double chi = (Lat >= 0 ? 90 - Lat : 90 + Lat) * kDegToRad;
  const double rho = kUPSScale * a * 2 * std::tan(chi / 2) * std::exp(e * std::atanh(e * std::cos(chi))) /
                     (std::sqrt(1 - e2) * std::exp(e * std::atanh(e)));
  // Brings 180 to -180, so the exact comparison for X below needs to test only one value; 270
  // likewise becomes -90. One turn is corrected, not several.
  if (Long >= 180) Long -= 360;
  if (Long < -180) Long += 360;
  const double lambda = Long * kDegToRad;
  // Exact zeros where sine or cosine of the rounded angle would leave a few nanometres.
  X = Long == -180 ? 0.0 : rho * std::sin(lambda);
  Y = std::fabs(Long) == 90 ? 0.0 : rho * std::cos(lambda);
  // On the northern grid longitude 0 points towards smaller Y, on the southern one towards larger
  // Y.
  if (Lat >= 0) Y = -Y;
  X += kUPSFalseOrigin;
  Y += kUPSFalseOrigin;
}

void UPSToLatLong(double X, double Y, bool South, TGeoEllipsoid Ellipsoid, double& Lat,
                  double& Long) {
  const double a = SemiMajor(Ellipsoid);
  const double e2 = GeoEllEccSquared(Ellipsoid);
  const double e = std::sqrt(std::fabs(e2));
  const double x = X - kUPSFalseOrigin, y = Y - kUPSFalseOrigin;
  const double rho = std::sqrt(x * x + y * y);
  const double T = std::sqrt(1 - e2) * rho * std::exp(e * std::atanh(e)) / (kUPSScale * a);
  const double tolerance = 0.1 * std::sqrt(static_cast<double>(uc_MinDouble));
  // The exact answer for a sphere, where the exponential term is 1, and a close start for an
  // ellipsoid.
  double chi = 2 * std::atan(T / 2);
  for (int step = 0; step < 6; ++step) {
    const double E = std::exp(e * std::atanh(e * std::cos(chi)));
    // Newton's method on the forward formula: T is rho freed of its constant factors, and F is
    // what the current angle from the pole misses it by. At most six steps are made.
    const double F = 2 * std::tan(chi / 2) * E - T;
    const double ch = std::cos(chi / 2), cc = std::cos(chi);
    // The derivative of F with respect to chi, with the two terms of the product rule already
    // merged into one fraction.
    const double dF = (1 - e2) * E / (ch * ch * (1 - e2 * cc * cc));
    const double d = F / dF;
    chi -= d;
    if (std::fabs(d) < tolerance) break;
  }
  Lat = 90 - chi * kRadToDeg;
  if (South) Lat = -Lat;
  // Undoes the sign of Y that LatLongToUPS flips for the north. The result lies between -180 and
  // 180.
  Long = (South ? std::atan2(x, y) : std::atan2(x, -y)) * kRadToDeg;
}

}  // namespace quor
