// Geodesy of the geographic basics against GeographicLib (GeoConvert, CartConvert,
// TransverseMercatorProj) and PROJ (cs2cs), the zone rules, the failure rules and the tables.
#include "geo/Quor_geobasics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <set>
#include <string>

#include "platform/core/Codepage.h"

namespace quor {
namespace {

// Radians in one degree. UTMCentralMeridian, LatLongToTM and TMToLatLong are used here in radians,
// whereas the geocentric, UTM and UPS calls take degrees, so an angle needs this factor only on
// its way into or out of the first group.
constexpr double kDeg = std::numbers::pi / 180;
// Marks an output that has not been written yet. EXPECT_NEAR fails on NaN, because no comparison
// with it is true, so a function that leaves an output alone cannot pass by luck. It also serves
// as bad input in the error and zone tables.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- ellipsoids ------------------------------------------------------------------------------

TEST(Quor_geobasics, EllipsoidTable) {
  // A set drops duplicates, so the size of 61 checked after the loop counts distinct identifiers;
  // two rows sharing one identifier would add only a single entry.
  std::set<std::string> ids;
  for (int e = 0; e < NumGeoEllipsoids; ++e) {
    ids.insert(GeoEllipsoidId[e]);
    // Column 0 is the equatorial axis a and column 1 the polar axis b, in metres. Equality is
    // allowed because spheres are in the table; b above a would make e^2 = 1 - b^2/a^2 negative,
    // which the eccentricity functions reject.
    EXPECT_LE(GeoEllipsoidData[e][1], GeoEllipsoidData[e][0]) << GeoEllipsoidId[e];
    EXPECT_GT(GeoEllipsoidData[e][1], 6.35e6) << GeoEllipsoidId[e];
  }
  EXPECT_EQ(ids.size(), 61u);
  // Identifiers, names and axes sit in separate arrays indexed by the same enumerator. These spot
  // checks show that the rows still line up: an entry put into just one of the arrays would shift
  // the ones after it.
  EXPECT_STREQ(GeoEllipsoidId[gelWGS84], "gelWGS84");
  EXPECT_STREQ(GeoEllipsoidId[gelNahrwan29], "gelNahrwan29");
  EXPECT_STREQ(GeoEllipsoidName[gelClrk80intfoot], "Clarke 1880 (international foot)");
  EXPECT_STREQ(GeoEllipsoidName[gelSphere], "Normal Sphere");
  // The axes are compared without a tolerance, since table and test hold the same decimal literal
  // and so the same double.
  EXPECT_EQ(GeoEllipsoidData[gelAiry30][0], 6377563.396);
  EXPECT_EQ(GeoEllipsoidData[gelAiry30][1], 6356256.91);
  EXPECT_EQ(GeoEllipsoidData[gelPopVisSphere][1], 6378137);
}

// The functions are overloaded on an ellipsoid, on two axes in either order, or on one number, and
// the rows reach the same quantity by several ways. By hand for WGS 84: f = 1/298.257223563 =
// 0.00335281066, 2f = 0.00670562133, f^2 = 0.00001124134, difference 0.00669438.
TEST(Quor_geobasics, EllipsoidQuantities) {
  // WGS 84: 1/f = 298.257223563, e^2 = 2f - f^2 = 0.00669437999014 (by hand from f).
  struct Case {
    const char* what;
    // The calls run while the array is being initialised, so the loop below only compares. A
    // tolerance of 0 asks for the exact value at the limits: a sphere has f = 0 and reports its
    // reciprocal as 0, not infinity, and e^2 = 1 gives f = 1 - sqrt(0) = 1 and b = 0.
    double got, want, tol;
  } cases[] = {
      {"e2 of WGS 84", GeoEllEccSquared(gelWGS84), 0.00669437999014, 1e-13},
      {"e2 of two axes", GeoEllEccSquared(6378137.0, 6356752.314245), 0.00669437999014, 1e-13},
      {"e2 of two axes, swapped", GeoEllEccSquared(6356752.314245, 6378137.0), 0.00669437999014, 1e-13},
      {"e2 of 1/f", GeoEllEccSquared(298.257223563), 0.00669437999014, 1e-14},
      {"e2 of 1/f = 0", GeoEllEccSquared(0.0), 0, 0},
      {"e2 of a sphere", GeoEllEccSquared(gelSphere), 0, 0},
      {"1/f of WGS 84", RecipFlattening(gelWGS84), 298.257223563, 1e-6},
      {"1/f of two axes", RecipFlattening(6378137.0, 6356752.314245), 298.257223563, 1e-6},
      {"1/f of a sphere", RecipFlattening(gelSphere), 0, 0},
      {"1/f of e2", RecipFlattening(0.00669437999014), 298.257223563, 1e-6},
      {"1/f of e2 = 0", RecipFlattening(0.0), 0, 0},
      {"1/f of e2 = 1", RecipFlattening(1.0), 1, 0},
      {"b from 1/f", EllipsoidMinAxFlat(6378137, 298.257223563), 6356752.314245, 1e-6},
      {"b from 1/f = 0", EllipsoidMinAxFlat(6378137, 0), 6378137, 0},
      {"b from e2", EllipsoidMinAxEcc(6378137, 0.00669437999014), 6356752.314245, 1e-6},
      {"b from e2 = 1", EllipsoidMinAxEcc(6378137, 1), 0, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, c.tol) << c.what;
}

// The valid range of e^2 is 0 to 1 with both ends included, as the limits in the test before show.
// The NaN row matters on its own: a check that only asks whether a value is below 0 or above 1
// lets NaN through, because both comparisons are false.
TEST(Quor_geobasics, EllipsoidQuantityErrors) {
  struct Case {
    const char* what;
    // A plain function pointer, which lambdas without captures convert to. It puts the call off
    // until the loop is inside its try block; calling straight from the table would throw while
    // the array is being built and end the test.
    double (*call)();
    const char* message;
  } cases[] = {
      {"1/f of e2 1.5", [] { return RecipFlattening(1.5); }, "invalid eccentricity"},
      {"1/f of e2 -0.1", [] { return RecipFlattening(-0.1); }, "invalid eccentricity"},
      {"1/f of e2 NaN", [] { return RecipFlattening(kNaN); }, "invalid eccentricity"},
      // Would be the square root of a negative number, so NaN, without the check.
      {"b from e2 1.5", [] { return EllipsoidMinAxEcc(6378137, 1.5); }, "invalid eccentricity"},
      {"b from e2 -0.1", [] { return EllipsoidMinAxEcc(6378137, -0.1); }, "invalid eccentricity"},
      {"b from 1/f -1", [] { return EllipsoidMinAxFlat(6378137, -1); }, "invalid reciprocal flattening"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // Reached only when the call returned normally. The failure is not fatal, so the remaining
      // rows are still tried.
      ADD_FAILURE() << c.what << ": no exception";
    } catch (const EQuorGeoBasicsError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.what;
    }
  }
}

// ---- geocentric coordinates ------------------------------------------------------------------

struct CartCase {
  // Latitude and longitude in degrees, the rest in metres. The same rows serve both directions:
  // forward from lat, lon, h and back from x, y, z. For latitude 0 and longitude 120 on WGS 84, x
  // = 6378137 * cos 120 = -3189068.5 and y = 6378137 * sin 120 = 5523628.67.
  double lat, lon, h, x, y, z;
};
// CartConvert -p 6 (GeographicLib), lat lon h -> X Y Z on WGS 84.
const CartCase kCartWGS84[] = {
    {0, 0, 0, 6378137.000000, 0.000000, 0.000000},
    {90, 0, 0, 0.000000, 0.000000, 6356752.314245},
    {-90, 0, 0, 0.000000, 0.000000, -6356752.314245},
    {0, 120, 0, -3189068.500000, 5523628.670817, 0.000000},
    {45, 120, -10000, -2255259.905519, 3906224.740631, 4480277.341054},
    {30, -120, 10000000.0, -7094255.338569, -12287610.688268, 8170373.735384},
    {-60, -45, 1000, 2261047.886967, -2261047.886967, -5501343.159342},
    {89.9999, 0, 0, 11.169398, 0.000000, 6356752.314235},
    {0, 180, 0, -6378137.000000, 0.000000, 0.000000},
    {10, -170, 5000000.0, -11035668.617995, -1945886.127510, 1968489.436070},
    {-33, 151, -10000, -4675793.991926, 2591834.932453, -3448512.250828},
    {60, -150, 1000000.0, -3201786.492724, -1848552.293462, 6366502.537723},
};
// CartConvert -p 6 -e 6370997 0 (the normal sphere).
const CartCase kCartSphere[] = {
    {0, 0, 0, 6370997.000000, 0.000000, 0.000000},
    {90, 0, 0, 0.000000, 0.000000, 6370997.000000},
    {-90, 0, 0, 0.000000, 0.000000, -6370997.000000},
    {0, 120, 0, -3185498.500000, 5517445.249434, 0.000000},
    {45, 120, -10000, -2248952.056904, 3895299.226344, 4497904.113807},
    {30, -120, 10000000.0, -7088849.643639, -12278247.750000, 8185498.500000},
    {-60, -45, 1000, 2252841.144200, -2252841.144200, -5518311.274838},
    {89.9999, 0, 0, 11.119487, 0.000000, 6370996.999990},
    {0, 180, 0, -6370997.000000, 0.000000, 0.000000},
    {10, -170, 5000000.0, -11028119.485939, -1944555.011848, 1974552.907306},
    {-33, 151, -10000, -4665904.566738, 2586353.134558, -3464447.267813},
    {60, -150, 1000000.0, -3191735.326609, -1842749.250000, 6383470.653219},
};

TEST(Quor_geobasics, GeoToCartesianMatchesCartConvert) {
  // The arrays decay to pointers when they enter the tuple, which gives both tuples one type so
  // that they fit in one list. The length is lost that way and has to travel as the third element.
  for (auto [ell, table, n] : {std::tuple{gelWGS84, kCartWGS84, std::size(kCartWGS84)},
                               std::tuple{gelSphere, kCartSphere, std::size(kCartSphere)}}) {
    for (size_t i = 0; i < n; ++i) {
      const CartCase& c = table[i];
      double x = 0, y = 0, z = 0;
      GeoToCartesian(c.lat, c.lon, c.h, ell, x, y, z);
      // The references are printed to six decimals, so they are good to half a micrometre; 1e-5 m
      // leaves room for that and for rounding in the sums of products.
      EXPECT_NEAR(x, c.x, 1e-5) << GeoEllipsoidId[ell] << " " << c.lat << " " << c.lon << " " << c.h;
      EXPECT_NEAR(y, c.y, 1e-5) << GeoEllipsoidId[ell] << " " << c.lat << " " << c.lon << " " << c.h;
      EXPECT_NEAR(z, c.z, 1e-5) << GeoEllipsoidId[ell] << " " << c.lat << " " << c.lon << " " << c.h;
    }
  }
}

TEST(Quor_geobasics, CartesianToGeoInvertsCartConvert) {
  // Bowring's closed form, no iteration: within 0.1 mm along the meridian and in height over
  // heights from -10 km to 10,000 km; longitudes beyond +-90 degrees come back as given.
  for (auto [ell, table, n] : {std::tuple{gelWGS84, kCartWGS84, std::size(kCartWGS84)},
                               std::tuple{gelSphere, kCartSphere, std::size(kCartSphere)}}) {
    // The inputs are the printed coordinates, not the output of GeoToCartesian, so an error shared
    // by both directions of the code cannot cancel out.
    for (size_t i = 0; i < n; ++i) {
      const CartCase& c = table[i];
      double lat = kNaN, lon = kNaN, h = kNaN;
      CartesianToGeo(c.x, c.y, c.z, ell, lat, lon, h);
      const std::string where = std::string(GeoEllipsoidId[ell]) + " " + std::to_string(c.lat) +
                                " " + std::to_string(c.lon) + " " + std::to_string(c.h);
      // One degree of latitude is about 111 km, so 1e-9 degrees is 0.11 mm on the ground.
      EXPECT_NEAR(lat, c.lat, 1e-9) << where;
      // At a pole x and y are both 0 and hold no trace of the longitude, so nothing can be
      // expected of it there.
      if (std::fabs(c.lat) < 90) {
        // The difference is not folded by 360 degrees here. In the rows at longitude 180 y is +0,
        // and the result has to come back as +180; -180 would fail.
        EXPECT_NEAR(lon, c.lon, 1e-9) << where;
      }
      EXPECT_NEAR(h, c.h, 1e-4) << where;
    }
  }
}

TEST(Quor_geobasics, CartesianToGeoOnThePolarAxis) {
  // Bowring's formula divides by the distance from the axis: on it the answer is the pole,
  // never NaN nor the wrong pole.
  const double b = GeoEllipsoidData[gelWGS84][1];
  struct Case {
    TGeoEllipsoid ell;
    double z, lat, h;
  } cases[] = {
      {gelWGS84, b, 90, 0},           {gelWGS84, -b, -90, 0},
      {gelWGS84, b + 1000, 90, 1000}, {gelWGS84, -b + 500, -90, -500},
      {gelSphere, 6370997, 90, 0},    {gelSphere, -6371997, -90, 1000},
  };
  for (const Case& c : cases) {
    double lat = kNaN, lon = kNaN, h = kNaN;
    CartesianToGeo(0, 0, c.z, c.ell, lat, lon, h);
    // Latitude and longitude must be exact on the axis, with longitude 0 as the agreed value where
    // none is defined. Only the height comes out of a subtraction of large numbers and gets a
    // tolerance.
    EXPECT_EQ(lat, c.lat) << c.z;
    EXPECT_EQ(lon, 0) << c.z;
    EXPECT_NEAR(h, c.h, 1e-6) << c.z;
  }
  // The round trip of the poles themselves.
  for (double pole : {90.0, -90.0}) {
    double x, y, z, lat, lon, h;
    // Unlike the rows above, x need not be an exact 0 here: the cosine of 90 degrees in double
    // precision is about 6e-17, which times the radius leaves some 4e-10 m. The inverse has to
    // cope with a point that is only almost on the axis. The longitude is not checked, as it means
    // nothing there.
    GeoToCartesian(pole, 0, 0, gelWGS84, x, y, z);
    CartesianToGeo(x, y, z, gelWGS84, lat, lon, h);
    EXPECT_NEAR(lat, pole, 1e-12);
    EXPECT_NEAR(h, 0, 1e-6);
  }
}

// ---- datums ----------------------------------------------------------------------------------

TEST(Quor_geobasics, DatumTable) {
  struct Row {
    int n;
    const char *name, *region;
    TGeoEllipsoid ell;
    // In the order dX, dY, dZ, s, rX, rY, rZ: shifts in metres, scale in parts per million,
    // rotations in seconds of arc. The scale comes before the rotations, while the cs2cs parameter
    // list further down puts it last.
    double p[7];
  } rows[] = {
      {1, "ACCRA", "Ghana", gelWarOffice, {-199, 32, 322, 0, 0, 0, 0}},
      {2, "ADINDAN", "Burkina Faso", gelClrk80, {-118, -14, 218, 0, 0, 0, 0}},
      {13, "RD, AMERSFOORT", "Netherlands", gelBess41, {565, 49.9, 465.8, 4.08, -0.409, 0.36, -1.869}},
      {183, "ORDNANCE GB 1936", "GB - Great Britain", gelAiry30,
       {446.448, -125.157, 542.06, -20.49, 0.15, 0.247, 0.8421}},
      {268, "WORLD GEODETIC SYSTEM 1972", "World", gelWGS72, {0, 0, 4.5, 0.219, 0, 0, 0.554}},
      {269, "WORLD GEODETIC SYSTEM 1984", "World", gelWGS84, {0, 0, 0, 0, 0, 0, 0}},
      {271, "ZANDERIJ", "Suriname", gelInt24, {-265, 120, -358, 0, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    const TGeoDatum* d = GeoDatum(r.n);
    // Fatal, unlike the checks after it, because the pointer is dereferenced on the next line.
    ASSERT_NE(d, nullptr) << r.n;
    EXPECT_STREQ(d->Name, r.name);
    EXPECT_STREQ(d->Region, r.region);
    EXPECT_EQ(d->Ellipsoid, r.ell) << r.n;
    // Copying the members in the order of Row::p lets one loop compare them and name the failing
    // parameter by its index.
    const double got[7] = {d->dX, d->dY, d->dZ, d->s, d->rX, d->rY, d->rZ};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(got[i], r.p[i]) << r.n << " parameter " << i;
  }
  // Datum numbers count from 1, so 0 is not a datum, and 271 is the last one. Both neighbours of
  // the range must give null and not a row next to the table.
  EXPECT_EQ(GeoDatum(0), nullptr);
  EXPECT_EQ(GeoDatum(272), nullptr);
  // Counts the datums with a scale or a rotation; the others are plain shifts. The fixed total
  // notices a parameter column that was lost or moved in a row the list above does not spell out.
  int seven = 0;
  for (int n = 1; n <= NumGeoDatums; ++n) {
    const TGeoDatum* d = GeoDatum(n);
    // Lengths are measured after conversion to the single-byte code page, where an accented letter
    // counts once. In UTF-8 it takes two bytes, and such a name could seem too long.
    EXPECT_LE(Utf8ToCp1252(d->Name).size(), 33u) << n;
    EXPECT_LE(Utf8ToCp1252(d->Region).size(), 35u) << n;
    // The ellipsoid is used as an index into the ellipsoid tables, so it has to stay below their
    // size.
    EXPECT_LT(d->Ellipsoid, NumGeoEllipsoids) << n;
    if (d->s != 0 || d->rX != 0 || d->rY != 0 || d->rZ != 0) ++seven;
  }
  EXPECT_EQ(seven, 57);
}

struct HelmertCase {
  int datum;
  // The position on the source datum, in degrees and metres.
  double lat, lon, h;
  double x, y, z;  // geocentric result of cs2cs
};
// cs2cs -f %.6f +proj=longlat +a=.. +b=.. +towgs84=dX,dY,dZ,rX,rY,rZ,s +to
//   +proj=geocent +datum=WGS84 (PROJ, position-vector convention), input lon lat h.
const HelmertCase kToWGS84[] = {
    {1, 5.6, -0.19, 50, 6347878.660280, -21019.099870, 618561.354785},
    {13, 52.1, 5.4, 10, 3908883.177252, 369468.116783, 5009621.084815},
    {183, 51.5, -0.13, 45, 3978650.247544, -9138.788336, 4968469.165265},
    {268, -33.9, 18.4, 0, 5028518.769287, 1672780.553988, -3537240.700531},
    {8, 29.4, 47.9, 5, 3728399.157832, 4126213.849052, 3112651.625688},
    {61, 52.5, 13.4, 34, 3785234.345188, 901647.880414, 5036828.656500},
    {154, 48.2, 16.4, 190, 4086091.859187, 1202508.666475, 4731865.691210},
    {174, 59.9, 10.75, 23, 3150458.476804, 597858.404946, 5494962.431860},
    {252, 48.15, 17.1, 140, 4074995.244448, 1253531.719756, 4728089.388586},
};
struct HelmertBackCase {
  int datum;
  double lat, lon, h;
  // No height is kept, because the test that reads these rows compares only the horizontal
  // position.
  double latOut, lonOut;  // on the datum, from cs2cs
};
// cs2cs -f %.12f +proj=longlat +datum=WGS84 +to +proj=longlat +a=.. +b=.. +towgs84=.. (PROJ's
// exact inverse), input lon lat h on WGS 84.
const HelmertBackCase kFromWGS84[] = {
    {1, 5.6, -0.19, 50, 5.597212812887, -0.190282861231},
    {13, 52.1, 5.4, 10, 52.100981891461, 5.400437825611},
    {183, 51.5, -0.13, 45, 51.499488766308, -0.128394118258},
    {268, -33.9, 18.4, 0, -33.900031997589, 18.399846111111},
    {8, 29.4, 47.9, 5, 29.399439647467, 47.900602689097},
    {61, 52.5, 13.4, 34, 52.501408083484, 13.401749827160},
    {154, 48.2, 16.4, 190, 48.200498700958, 16.401207638165},
    {174, 59.9, 10.75, 23, 59.899212778165, 10.754824575135},
    {252, 48.15, 17.1, 140, 48.150472820705, 17.101291186532},
};

// The result of HelmertTransform is geographic and the references are geocentric, so it is turned
// back into X, Y, Z before comparing. That makes the tolerance a plain distance of 1 mm on each
// axis, the same at every latitude.
TEST(Quor_geobasics, HelmertTowardWGS84MatchesCs2cs) {
  for (const HelmertCase& c : kToWGS84) {
    double lat, lon, h, x, y, z;
    // 269 is WGS 84 itself, whose seven parameters are all 0, so only the parameters of the source
    // datum act here. Status 0 means that no input was refused.
    ASSERT_EQ(HelmertTransform(c.datum, c.lat, c.lon, c.h, 269, lat, lon, h), 0);
    GeoToCartesian(lat, lon, h, gelWGS84, x, y, z);
    EXPECT_NEAR(x, c.x, 1e-3) << "datum " << c.datum;
    EXPECT_NEAR(y, c.y, 1e-3) << "datum " << c.datum;
    EXPECT_NEAR(z, c.z, 1e-3) << "datum " << c.datum;
  }
}

TEST(Quor_geobasics, HelmertFromWGS84AppliesTheParametersBackwards) {
  // Toward a datum the parameters are applied with their signs turned, which is not quite the
  // exact inverse PROJ uses: the shift is not scaled and rotated back. The difference is
  // s * |shift| plus the rotation of the shift, a few millimetres for the rows here; the
  // shift itself (hundreds of metres) must be right.
  for (const HelmertBackCase& c : kFromWGS84) {
    const TGeoDatum* d = GeoDatum(c.datum);
    double lat, lon, h;
    ASSERT_EQ(HelmertTransform(269, c.lat, c.lon, c.h, c.datum, lat, lon, h), 0);
    const double shift = std::sqrt(d->dX * d->dX + d->dY * d->dY + d->dZ * d->dZ);
    // The largest of the three rotations, turned from seconds of arc into radians.
    const double rot = std::max({std::fabs(d->rX), std::fabs(d->rY), std::fabs(d->rZ)}) * kDeg / 3600;
    // Rotating the shift moves it by at most its length times that of the rotation vector, which
    // is at most sqrt(3) = 1.73 times the largest component, hence the factor 2. For datum 183 the
    // shift is 713 m, so the bound is 0.001 + 713 * (20.49e-6 + 8.17e-6) = 0.021 m; for datum 1, a
    // pure shift, it is 1 mm.
    const double bound = 1e-3 + shift * (std::fabs(d->s) * 1e-6 + 2 * rot);
    const double metresPerDeg = 111320;
    // Turns the angular differences into metres. A degree of longitude shrinks with the cosine of
    // the latitude; without that factor an east-west error at 60 degrees would count double.
    const double err = std::hypot((lat - c.latOut) * metresPerDeg,
                                  (lon - c.lonOut) * metresPerDeg * std::cos(c.lat * kDeg));
    EXPECT_LT(err, bound) << "datum " << c.datum;
  }
}

// The checks run in the order source datum, target datum, latitude, longitude, and each overwrites
// the status of the one before. So a bad source together with a bad target reports -2, not -1.
TEST(Quor_geobasics, HelmertStatus) {
  struct Case {
    int src;
    double lat, lon;
    int dst, status;
    // Whether the outputs are written depends on the datum numbers alone, not on the status. The
    // row with source -5 and latitude 91 reports -3, the status of a bad latitude, yet nothing is
    // computed because there is no datum to compute with.
    bool computed;
  } cases[] = {
      {269, 47, 8, 269, 0, true},
      {0, 47, 8, 269, -1, false},  // a bad datum number leaves the outputs as they were
      {272, 47, 8, 269, -1, false},
      {269, 47, 8, 0, -2, false},
      {0, 47, 8, 272, -2, false},
      {269, 91, 8, 269, -3, true},  // bad coordinates are still transformed
      {269, 47, 181, 269, -4, true},
      {269, 91, 181, 269, -4, true},  // the later check wins
      {-5, 91, 8, 269, -3, false},
  };
  for (const Case& c : cases) {
    // Three different start values, so that an output left alone can be recognised and two swapped
    // outputs would show.
    double lat = -1, lon = -2, h = -3;
    EXPECT_EQ(HelmertTransform(c.src, c.lat, c.lon, 100, c.dst, lat, lon, h), c.status)
        << c.src << " " << c.dst << " " << c.lat << " " << c.lon;
    if (c.computed) {
      EXPECT_FALSE(std::isnan(lat));
      EXPECT_NE(h, -3);
    } else {
      EXPECT_EQ(lat, -1);
      EXPECT_EQ(lon, -2);
      EXPECT_EQ(h, -3);
    }
  }
  double lat, lon, h;
  // With the same datum on both sides the answer is the input, but only up to rounding, hence the
  // small tolerances in place of equality.
  HelmertTransform(269, 47.25, 8.5, 100, 269, lat, lon, h);
  EXPECT_NEAR(lat, 47.25, 1e-10);
  EXPECT_NEAR(lon, 8.5, 1e-10);
  EXPECT_NEAR(h, 100, 1e-8);
}

// ---- UTM -------------------------------------------------------------------------------------

TEST(Quor_geobasics, UTMZoneRules) {
  struct Case {
    double lat, lon;
    // Zone 0, a blank letter and an empty text together mean that there is no zone. Longitude is
    // valid from -180 inclusive to 180 exclusive, so 180 has none, although it is the same
    // meridian as -180.
    int zone;
    char letter;
    const char* text;
  } cases[] = {
      {50, 10, 32, 'U', "32U"},     {60, 5, 32, 'V', "32V"},     {75, 10, 33, 'X', "33X"},
      {85, 0, 0, ' ', ""},          {-80, 0, 31, 'C', "31C"},    {-80.0001, 0, 0, ' ', ""},
      {84, 0, 31, 'X', "31X"},      {80, 100, 47, 'X', "47X"},   {-72, -1, 30, 'D', "30D"},
      {-0.1, 0, 31, 'M', "31M"},    {0, 0, 31, 'N', "31N"},      {8, 0, 31, 'P', "31P"},
      {-32.5, 0, 31, 'H', "31H"},   {-31.9, 0, 31, 'J', "31J"},  {0, -180, 1, 'N', "1N"},
      {0, 180, 0, ' ', ""},         {0, 179.99, 60, 'N', "60N"}, {0, -180.01, 0, ' ', ""},
      // Norway: band V from 3 to 12 degrees east is zone 32.
      {60, 2.99, 31, 'V', "31V"},   {60, 3, 32, 'V', "32V"},     {63.9, 11.99, 32, 'V', "32V"},
      {60, 12, 33, 'V', "33V"},     {56, 3, 32, 'V', "32V"},     {55.9, 5, 31, 'U', "31U"},
      {64, 5, 31, 'W', "31W"},
      // Svalbard: band X from 0 to 42 degrees east is zones 31, 33, 35 and 37.
      {72, 0, 31, 'X', "31X"},      {72, 8.99, 31, 'X', "31X"},  {72, 9, 33, 'X', "33X"},
      {72, 20.99, 33, 'X', "33X"},  {72, 21, 35, 'X', "35X"},    {72, 33, 37, 'X', "37X"},
      {72, 41.99, 37, 'X', "37X"},  {72, 42, 38, 'X', "38X"},    {72, -0.01, 30, 'X', "30X"},
      // NaN and infinity never reach the integer conversions.
      {kNaN, 0, 0, ' ', ""},        {0, kNaN, 0, ' ', ""},
      {std::numeric_limits<double>::infinity(), 0, 0, ' ', ""},
  };
  for (const Case& c : cases) {
    // Neither a real zone nor the "no zone" answer, so the checks also prove that both outputs are
    // written for refused coordinates.
    int zone = -1;
    char letter = '?';
    GeoToUTMZone(c.lat, c.lon, zone, letter);
    EXPECT_EQ(zone, c.zone) << c.lat << " " << c.lon;
    EXPECT_EQ(letter, c.letter) << c.lat << " " << c.lon;
    // The overload without outputs joins number and letter with no leading zero, "1N" and not
    // "01N", and returns an empty string where there is no zone.
    EXPECT_EQ(GeoToUTMZone(c.lat, c.lon), c.text) << c.lat << " " << c.lon;
  }
}

TEST(Quor_geobasics, UTMCentralMeridian) {
  struct Case {
    int zone;
    double deg;
  } cases[] = {{32, 9}, {1, -177}, {60, 177}, {31, 3}, {0, 0}, {61, 0}, {-5, 0}};
  // The meridian in degrees is 6 * zone - 183, so zone 32 gives 9 and zone 1 gives -177. Numbers
  // outside 1 to 60 give 0 and no error. The function answers in radians, the table is in degrees.
  for (const Case& c : cases) EXPECT_NEAR(UTMCentralMeridian(c.zone), c.deg * kDeg, 1e-15) << c.zone;
}

struct UTMCase {
  double lat, lon;
  int zone;
  // Used only on the way back. Going forward the hemisphere follows from the sign of the latitude,
  // and LatLongToUTM does not return it.
  bool south;
  // Eastings carry 500000 m so that they stay positive west of the central meridian, and southern
  // northings carry 10000000 m: at latitude -1 the meridian arc is 110530.159 m, so the northing
  // is 10000000 - 110530.159 = 9889469.841.
  double easting, northing;
};
// GeoConvert -u -p 6 (GeographicLib; its transverse Mercator is good to nanometres).
const UTMCase kUTM[] = {
    {0, 9, 32, false, 500000.000000, 0.000000},
    {-1, 9, 32, true, 500000.000000, 9889469.841198},
    {47.3, 8.5, 32, false, 462200.545324, 5238624.111181},
    {-33.9, 18.4, 34, true, 259583.221660, 6245888.045441},
    {60.5, 5.5, 32, false, 307793.018947, 6712209.067511},
    {63.5, 2.9, 31, false, 495021.572949, 7041303.616929},
    {71.5, 3.5, 31, false, 517707.235577, 7933236.425862},
    {78.2, 15.6, 33, false, 513696.945417, 8680760.053196},
    {72, 40, 37, false, 534489.018538, 7989218.754586},
    {83.9, -70, 19, false, 488136.730751, 9317033.097120},
    {83.9, 1.5, 31, false, 482206.199932, 9317161.769085},
    {-79.9, 170, 59, true, 480423.388986, 1129407.482634},
    {35.7, 139.7, 54, false, 382388.694059, 3951453.573744},
    {40.7, -74.0, 18, false, 584482.352282, 4505935.869447},
    {-54.8, -68.3, 19, true, 545000.053364, 3927239.381300},
    {64.1, -21.9, 27, false, 456137.554112, 7108467.417017},
    {1.3, 103.8, 48, false, 366494.367392, 143721.029478},
    {-0.5, -179.5, 1, true, 221734.221704, 9944681.960023},
    {55.75, 179.9, 60, false, 682004.000279, 6182064.457880},
    {-45.0, 0.0, 31, true, 263553.973899, 5012670.495301},
    {12.0, -90.0, 16, false, 173285.408648, 1328333.183455},
};

TEST(Quor_geobasics, LatLongToUTMMatchesGeoConvert) {
  for (const UTMCase& c : kUTM) {
    int zone = -1;
    double e = 0, n = 0;
    // The zone is an output chosen by the zone rules, so the rows in Norway and Svalbard also show
    // that the exceptions reach the projection: 5.5 degrees east at latitude 60.5 is projected in
    // zone 32, not 31.
    LatLongToUTM(c.lat, c.lon, gelWGS84, zone, e, n);
    EXPECT_EQ(zone, c.zone) << c.lat << " " << c.lon;
    EXPECT_NEAR(e, c.easting, 1e-3) << c.lat << " " << c.lon;
    EXPECT_NEAR(n, c.northing, 1e-3) << c.lat << " " << c.lon;
  }
  int zone;
  double e, n;
  // On the central meridian the longitude difference is 0, so the easting is the bare offset and
  // the tolerance can be far tighter than in the table.
  LatLongToUTM(0, 9, gelWGS84, zone, e, n);
  EXPECT_EQ(zone, 32);
  EXPECT_NEAR(e, 500000, 1e-9);
  EXPECT_NEAR(n, 0, 1e-9);
  LatLongToUTM(-1, 9, gelWGS84, zone, e, n);
  EXPECT_NEAR(e, 500000, 1e-9);
  EXPECT_NEAR(n, 9889469.84, 0.005);
}

TEST(Quor_geobasics, UTMToLatLongMatchesGeoConvert) {
  // 1e-8 degrees is about a millimetre.
  for (const UTMCase& c : kUTM) {
    double lat = kNaN, lon = kNaN;
    // Zone and hemisphere have to be supplied, because the same easting and northing occur in each
    // zone and in both halves of the globe.
    UTMToLatLong(c.easting, c.northing, c.zone, c.south, gelWGS84, lat, lon);
    EXPECT_NEAR(lat, c.lat, 1e-8) << c.lat << " " << c.lon;
    EXPECT_NEAR(lon, c.lon, 1e-8) << c.lat << " " << c.lon;
  }
}

TEST(Quor_geobasics, UTMOutsideItsLatitudesUsesMeridianZero) {
  // Kept as the zone rules give it: zone 0, central meridian 0, and still invertible, within
  // what the series gives 10 degrees from its meridian.
  int zone = -1;
  double e, n, lat, lon;
  LatLongToUTM(85, 10, gelWGS84, zone, e, n);
  EXPECT_EQ(zone, 0);
  // Zone 0 is handed back as it was received and stands for the same central meridian 0. The
  // forward and backward calls agree only because both treat it alike.
  UTMToLatLong(e, n, 0, false, gelWGS84, lat, lon);
  EXPECT_NEAR(lat, 85, 1e-5);
  EXPECT_NEAR(lon, 10, 1e-5);
  // Only the zone is looked at; what easting and northing hold after a NaN input is left open.
  LatLongToUTM(kNaN, 10, gelWGS84, zone, e, n);
  EXPECT_EQ(zone, 0);
}

struct TMCase {
  // dl is the longitude measured from the central meridian, in degrees. x and y already include
  // the scale 0.9996 but no false easting or northing, so southern rows have a negative y.
  double lat, dl, x, y;
};
// TransverseMercatorProj -k 0.9996 -l 9 -p 6 (GeographicLib's exact transverse Mercator), at
// longitude 9 + dl.
const TMCase kExactTM[] = {
    {0, 0.5, 55638.192444, 0.000000},
    {0, 1, 111280.650891, 0.000000},
    {0, 2, 222595.439676, 0.000000},
    {0, 3, 333978.556919, 0.000000},
    {0, 5, 557087.120061, 0.000000},
    {0, 10, 1118481.324164, 0.000000},
    {30, 0.5, 48224.151227, 3318890.563045},
    {30, 1, 96450.152567, 3319206.222757},
    {30, 2, 192915.105179, 3320469.286498},
    {30, 3, 289409.653236, 3322575.904385},
    {30, 5, 482546.665470, 3329329.800485},
    {30, 10, 966939.692242, 3361248.752301},
    {45, 0.5, 39407.649017, 4983071.987592},
    {45, 1, 78815.302917, 4983436.768349},
    {45, 2, 157630.640730, 4984896.171272},
    {45, 3, 236446.026101, 4987329.504699},
    {45, 5, 394076.745034, 4995124.532466},
    {45, 10, 788141.060230, 5031833.622250},
    {60, 0.5, 27888.663944, 6651516.575620},
    {60, 1, 55776.266752, 6651832.735434},
    {60, 2, 111544.041977, 6653097.435295},
    {60, 3, 167294.821124, 6655205.483635},
    {60, 5, 278711.229752, 6661953.040545},
    {60, 10, 556351.259575, 6693618.350509},
    {80, 0.5, 9692.748462, 8881627.466342},
    {80, 1, 19384.803296, 8881752.414807},
    {80, 2, 38764.057715, 8882252.169698},
    {80, 3, 58132.215133, 8883084.955948},
    {80, 5, 96813.054774, 8885748.707734},
    {80, 10, 192933.068389, 8898211.376626},
    {-45, 0.5, 39407.649017, -4983071.987592},
    {-45, 1, 78815.302917, -4983436.768349},
    {-45, 2, 157630.640730, -4984896.171272},
    {-45, 3, 236446.026101, -4987329.504699},
    {-45, 5, 394076.745034, -4995124.532466},
    {-45, 10, 788141.060230, -5031833.622250},
    {-70, 0.5, 19085.447782, -7765951.389912},
    {-70, 1, 38169.782260, -7766186.151439},
    {-70, 2, 76330.657410, -7767125.170950},
    {-70, 3, 114473.714746, -7768690.108775},
    {-70, 5, 190670.693708, -7773697.111539},
    {-70, 10, 380225.321550, -7797150.989904},
};

TEST(Quor_geobasics, SeriesErrorAgainstExactTransverseMercator) {
  // The series is truncated in the longitude difference: inside a zone (3 degrees) it is good
  // to well below a millimetre; 5 and 10 degrees out it drifts. The worst errors are recorded.
  double worst[3] = {0, 0, 0};  // inside a zone, at 5 and at 10 degrees
  for (const TMCase& c : kExactTM) {
    double x, y;
    // LatLongToTM works at scale 1 on the central meridian. Its result is multiplied by 0.9996
    // before it is compared, and table values are divided by it before they go into the inverse.
    LatLongToTM(c.lat * kDeg, (9 + c.dl) * kDeg, 9 * kDeg, gelWGS84, x, y);
    const double err = std::hypot(0.9996 * x - c.x, 0.9996 * y - c.y);
    // A reference, so the update below lands in the array slot for this distance. Comparing with 5
    // exactly is fine because dl comes from literals: up to 3 goes to slot 0, 5 to slot 1 and 10
    // to slot 2.
    double& w = worst[c.dl <= 3 ? 0 : c.dl == 5 ? 1 : 2];
    w = std::max(w, err);
    double phi, lambda;
    // The inverse starts from the exact table values, not from the x and y just computed, so its
    // own error shows instead of cancelling the forward one.
    TMToLatLong(c.x / 0.9996, c.y / 0.9996, 9 * kDeg, gelWGS84, phi, lambda);
    // The inverse is held to a tolerance only inside a zone; farther out just the forward error is
    // limited.
    if (c.dl <= 3) {
      EXPECT_NEAR(phi / kDeg, c.lat, 1e-8) << c.lat << " " << c.dl;
      EXPECT_NEAR(lambda / kDeg, 9 + c.dl, 1e-8) << c.lat << " " << c.dl;
    }
  }
  RecordProperty("worst_mm_in_zone", std::to_string(worst[0] * 1e3));
  RecordProperty("worst_mm_at_5deg", std::to_string(worst[1] * 1e3));
  RecordProperty("worst_mm_at_10deg", std::to_string(worst[2] * 1e3));
  std::printf("transverse Mercator series, worst error: %.4f mm in a zone, %.3f mm at 5 deg, %.1f mm at 10 deg\n",
              worst[0] * 1e3, worst[1] * 1e3, worst[2] * 1e3);
  // In metres: 1 mm inside a zone and at 5 degrees, 50 mm at 10 degrees.
  EXPECT_LT(worst[0], 1e-3);
  EXPECT_LT(worst[1], 1e-3);
  EXPECT_LT(worst[2], 0.05);
}

// ---- UPS -------------------------------------------------------------------------------------

struct UPSCase {
  double lat, lon;
  bool south;
  // With r the distance from the pole, x = 2000000 + r sin(lon) on both sides, while y = 2000000 -
  // r cos(lon) in the north and 2000000 + r cos(lon) in the south. At latitude 85 and longitude
  // 10, r is about 555457 m, giving x = 2096454 and y = 1452981.
  double x, y;
};
// GeoConvert -u -p 6 for latitudes beyond the UTM bands.
const UPSCase kUPS[] = {
    {90, 0, false, 2000000.000000, 2000000.000000},
    {85, 10, false, 2096454.163785, 1452981.254498},
    {84.5, -135, false, 1567900.229256, 2432099.770744},
    {89.99, 45, false, 2000785.056931, 1999214.943069},
    {-88, 10, true, 2038561.923865, 2218695.537747},
    {-80.5, -100, true, 959007.421432, 1816444.921681},
    {-90, 0, true, 2000000.000000, 2000000.000000},
    {-83, 180, true, 2000000.000000, 1221904.249678},
    {87, -90, false, 1666855.514554, 2000000.000000},
};

TEST(Quor_geobasics, UPSMatchesGeoConvert) {
  for (const UPSCase& c : kUPS) {
    double x = kNaN, y = kNaN;
    LatLongToUPS(c.lat, c.lon, gelWGS84, x, y);
    EXPECT_NEAR(x, c.x, 1e-3) << c.lat << " " << c.lon;
    EXPECT_NEAR(y, c.y, 1e-3) << c.lat << " " << c.lon;
    double lat = kNaN, lon = kNaN;
    // The two polar grids share one origin value, so x and y alone do not say which pole is meant.
    UPSToLatLong(c.x, c.y, c.south, gelWGS84, lat, lon);
    EXPECT_NEAR(lat, c.lat, 1e-9) << c.lat << " " << c.lon;
    if (std::fabs(c.lat) < 90) {
      // The remainder folds the difference into half a turn either way, so -180 is accepted where
      // the table says 180. At the pole itself the longitude is undefined and is left out.
      EXPECT_NEAR(std::remainder(lon - c.lon, 360), 0, 1e-9) << c.lat << " " << c.lon;
    }
  }
}

TEST(Quor_geobasics, UPSAtThePolesAndOnTheAxes) {
  double x, y, lat, lon;
  LatLongToUPS(90, 0, gelWGS84, x, y);
  // Exact, because r is 0 at the pole and only the offset is left. The way back has to meet the
  // same case: with x and y both on the origin there is no direction to derive a longitude from,
  // and the latitude must still be exactly 90 or -90.
  EXPECT_EQ(x, 2000000);
  EXPECT_EQ(y, 2000000);
  UPSToLatLong(2000000, 2000000, false, gelWGS84, lat, lon);
  EXPECT_EQ(lat, 90);
  UPSToLatLong(2000000, 2000000, true, gelWGS84, lat, lon);
  EXPECT_EQ(lat, -90);
  // Exact zeros on the axes where the rounded angle's sine or cosine would leave a remainder.
  LatLongToUPS(85, -180, gelWGS84, x, y);
  EXPECT_EQ(x, 2000000);
  LatLongToUPS(85, 90, gelWGS84, x, y);
  EXPECT_EQ(y, 2000000);
  LatLongToUPS(-85, -90, gelWGS84, x, y);
  EXPECT_EQ(y, 2000000);
  // Longitudes beyond the half circle are brought back into it.
  double x2, y2;
  // 190 - 360 = -170, so both calls name the same point, and the grid coordinates must agree.
  LatLongToUPS(85, 190, gelWGS84, x, y);
  LatLongToUPS(85, -170, gelWGS84, x2, y2);
  EXPECT_NEAR(x, x2, 1e-6);
  EXPECT_NEAR(y, y2, 1e-6);
}

// ---- countries -------------------------------------------------------------------------------

// ISO 3166-1 alpha-2 and alpha-3 codes of Debian's iso-codes (iso_3166-1.json), lower case.
const char* const kISO3166 =
    "adand aeare afafg agatg aiaia alalb amarm aoago aqata ararg asasm ataut auaus awabw axala "
    "azaze babih bbbrb bdbgd bebel bfbfa bgbgr bhbhr bibdi bjben blblm bmbmu bnbrn bobol bqbes "
    "brbra bsbhs btbtn bvbvt bwbwa byblr bzblz cacan cccck cdcod cfcaf cgcog chche ciciv ckcok "
    "clchl cmcmr cnchn cocol crcri cucub cvcpv cwcuw cxcxr cycyp czcze dedeu djdji dkdnk dmdma "
    "dodom dzdza ececu eeest egegy ehesh ereri esesp eteth fifin fjfji fkflk fmfsm fofro frfra "
    "gagab gbgbr gdgrd gegeo gfguf ggggy ghgha gigib glgrl gmgmb gngin gpglp gqgnq grgrc gssgs "
    "gtgtm gugum gwgnb gyguy hkhkg hmhmd hnhnd hrhrv hthti huhun ididn ieirl ilisr imimn inind "
    "ioiot iqirq irirn isisl itita jejey jmjam jojor jpjpn keken kgkgz khkhm kikir kmcom knkna "
    "kpprk krkor kwkwt kycym kzkaz lalao lblbn lclca lilie lklka lrlbr lslso ltltu lulux lvlva "
    "lylby mamar mcmco mdmda memne mfmaf mgmdg mhmhl mkmkd mlmli mmmmr mnmng momac mpmnp mqmtq "
    "mrmrt msmsr mtmlt mumus mvmdv mwmwi mxmex mymys mzmoz nanam ncncl nener nfnfk ngnga ninic "
    "nlnld nonor npnpl nrnru nuniu nznzl omomn papan peper pfpyf pgpng phphl pkpak plpol pmspm "
    "pnpcn prpri pspse ptprt pwplw pypry qaqat rereu rorou rssrb rurus rwrwa sasau sbslb scsyc "
    "sdsdn seswe sgsgp shshn sisvn sjsjm sksvk slsle smsmr snsen sosom srsur ssssd ststp svslv "
    "sxsxm sysyr szswz tctca tdtcd tfatf tgtgo ththa tjtjk tktkl tltls tmtkm tntun toton trtur "
    "tttto tvtuv twtwn tztza uaukr uguga umumi ususa uyury uzuzb vavat vcvct veven vgvgb vivir "
    "vnvnm vuvut wfwlf wswsm yeyem ytmyt zazaf zmzmb zwzwe ";

// The two end rows are checked column by column, and the loop then applies rules that hold for the
// whole table. A row lost in the middle shows in the counts at the end.
TEST(Quor_geobasics, CountryTable) {
  const TCountryData& first = CountryData.front();
  EXPECT_STREQ(first.Name, "Afghanistan");
  EXPECT_STREQ(first.Fips10, "af");
  EXPECT_STREQ(first.ISO3166_2, "af");
  EXPECT_STREQ(first.ISO3166_3, "afg");
  EXPECT_EQ(first.CLat, 33);
  EXPECT_EQ(first.CLong, 65);
  EXPECT_STREQ(first.Capital, "Kabul");
  EXPECT_EQ(first.CapLat, 34.5309);
  EXPECT_EQ(first.CapLong, 69.1368);
  EXPECT_EQ(first.CapAlt, 1807);
  const TCountryData& last = CountryData.back();
  EXPECT_STREQ(last.Name, "Zimbabwe");
  // The FIPS code differs from the ISO one here, "zi" against "zw", so the check also notices two
  // swapped code columns. The first row could not, because both of its codes are "af".
  EXPECT_STREQ(last.Fips10, "zi");
  EXPECT_STREQ(last.ISO3166_2, "zw");
  EXPECT_STREQ(last.ISO3166_3, "zwe");
  EXPECT_EQ(last.CLat, -20);
  EXPECT_EQ(last.CLong, 30);
  EXPECT_STREQ(last.Capital, "Harare");
  EXPECT_EQ(last.CapLat, -17.8292);
  EXPECT_EQ(last.CapLong, 31.054);
  EXPECT_EQ(last.CapAlt, 1480);

  const std::string iso = kISO3166;
  std::set<std::string> fips, alpha2;
  char previousInitial = 'A';
  for (const TCountryData& c : CountryData) {
    const std::string pair = std::string(c.ISO3166_2) + c.ISO3166_3;
    // The list holds five-letter words, alpha-2 followed by alpha-3, each with a blank after it,
    // the last one included. Afghanistan is looked up as "afafg ", so two valid codes taken from
    // different countries are not found.
    EXPECT_NE(iso.find(pair + " "), std::string::npos) << c.Name << ": " << pair;
    for (const char* code : {c.Fips10, c.ISO3166_2, c.ISO3166_3})
      for (const char* p = code; *p; ++p) EXPECT_TRUE(*p >= 'a' && *p <= 'z') << c.Name;
    EXPECT_EQ(std::strlen(c.Fips10), 2u) << c.Name;
    // Sets again, so the totals at the end require 231 different codes in each column. A code used
    // twice would leave its set short.
    fips.insert(c.Fips10);
    alpha2.insert(c.ISO3166_2);
    EXPECT_LE(Utf8ToCp1252(c.Name).size(), 40u) << c.Name;
    EXPECT_LE(Utf8ToCp1252(c.Capital).size(), 30u) << c.Name;
    EXPECT_LE(std::fabs(c.CLat), 90) << c.Name;
    EXPECT_LE(std::fabs(c.CapLat), 90) << c.Name;
    EXPECT_LE(std::fabs(c.CLong), 180) << c.Name;
    EXPECT_LE(std::fabs(c.CapLong), 180) << c.Name;
    // Metres. The wide bounds are there to catch a slipped digit or a height given in feet for a
    // high capital, not to check each value.
    EXPECT_TRUE(c.CapAlt > -100 && c.CapAlt < 4000) << c.Name;
    // Ordered by English name: the initials never go back.
    EXPECT_GE(c.Name[0], previousInitial) << c.Name;
    previousInitial = c.Name[0];
  }
  EXPECT_EQ(fips.size(), 231u);
  EXPECT_EQ(alpha2.size(), 231u);
}

}  // namespace
}  // namespace quor
