// Geodetic groundwork of the geographic library: reference ellipsoids, geographic and geocentric
// coordinates, the seven-parameter datum shift over a table of datums, transverse Mercator with
// UTM and its zone rules, the polar stereographic UPS, and a table of countries. Plain functions
// over constant tables; stands on the base library's exception.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/Quor_quorbase.h"

namespace quor {

enum THemisphere : uint8_t { hemiNorth, hemiSouth };

class EQuorGeoBasicsError : public EQuorError {
 public:
  using EQuorError::EQuorError;
};

enum TGeoEllipsoid : uint8_t {
  gelWGS84, gelWGS72, gelWGS66, gelWGS60, gelClrk80RGS, gelClrk66, gelBess41, gelBess41Jap,
  gelBess41Nam, gelNewInt67, gelInt24, gelEver69, gelEver56, gelEver48, gelEver30Ind, gelEverPak,
  gelEverest, gelGRS80, gelAiry30, gelModifAiry, gelFish68, gelFish60, gelModifFish60,
  gelAuNat65, gelKrass40, gelHough60, gelSphere, gelIndo74, gelHelm06, gelSGS85, gelSAm69,
  gelATS77, gelAuthSph, gelBesselMod, gelCGCS2000, gelClrk58, gelClrk66Mich, gelClrk80,
  gelClrk80Arc, gelClrk80Benoit, gelClrk80IGN, gelClrk80intfoot, gelClrk80SGA22, gelDan76,
  gelEver30, gelEver75, gelGEM10C, gelGRS67, gelGRS67Mod, gelHughes80, gelIAG75,
  gelInt24AuthSph, gelOSU86F, gelOSU91A, gelPlessis17, gelPopVisSphere, gelPZ90, gelStruve60,
  gelWarOffice, gelHongKong63, gelNahrwan29
};
inline constexpr int NumGeoEllipsoids = 61;

// Identifier, display name, and the semi-major and semi-minor axes in metres.
extern const std::array<const char*, NumGeoEllipsoids> GeoEllipsoidId;
extern const std::array<const char*, NumGeoEllipsoids> GeoEllipsoidName;
extern const std::array<std::array<double, 2>, NumGeoEllipsoids> GeoEllipsoidData;

// Datums are numbered 1..NumGeoDatums; callers keep these numbers, so the order never changes.
inline constexpr int NumGeoDatums = 271;

// One datum and its shift to WGS 84 in the position-vector convention.
struct TGeoDatum {
  const char* Name;    // at most 33 characters
  const char* Region;  // at most 35 characters
  TGeoEllipsoid Ellipsoid;
  double dX, dY, dZ;   // metres
  double s;            // scale difference, parts per million
  double rX, rY, rZ;   // seconds of arc
};
// The record of datum Number (1..NumGeoDatums), nullptr outside that range.
const TGeoDatum* GeoDatum(int Number);

// A country with a central point and its capital. The codes are lower case.
struct TCountryData {
  const char* Name;       // at most 40 characters
  const char* Fips10;     // FIPS 10-4, 2 characters
  const char* ISO3166_2;  // ISO 3166 alpha-2
  const char* ISO3166_3;  // ISO 3166 alpha-3
  double CLat, CLong;
  const char* Capital;    // at most 30 characters
  double CapLat, CapLong;
  int CapAlt;             // metres
};
inline constexpr int NumCountries = 231;
// Ordered by English name; index 0 is the first country.
extern const std::array<TCountryData, NumCountries> CountryData;

// ---- geocentric coordinates and datum shifts --------------------------------------------------

void GeoToCartesian(double Lat, double Long, double Height, TGeoEllipsoid Ellipsoid, double& X,
                    double& Y, double& Z);
// Bowring's closed form, with full-quadrant arctangents so that points on the polar axis give
// latitude +-90 degrees rather than NaN.
void CartesianToGeo(double X, double Y, double Z, TGeoEllipsoid Ellipsoid, double& Lat,
                    double& Long, double& Height);
// Status 0, or -1 bad source datum, -2 bad target datum, -3 latitude out of range, -4 longitude
// out of range (the last check that fails wins). With a bad datum number the outputs stay as
// they were; bad coordinates are still transformed.
int HelmertTransform(int SourceDatum, double Lat, double Long, double Height, int TargetDatum,
                     double& LatOut, double& LongOut, double& HeightOut);

// ---- ellipsoid quantities ---------------------------------------------------------------------

double EllipsoidMinAxFlat(double SemiMajor, double RecipFlat);
double EllipsoidMinAxEcc(double SemiMajor, double EccSquared);
double GeoEllEccSquared(TGeoEllipsoid Ellipsoid);
double GeoEllEccSquared(double Axis1, double Axis2);
double GeoEllEccSquared(double RecipFlat);
double RecipFlattening(TGeoEllipsoid Ellipsoid);
double RecipFlattening(double SemiMajor, double SemiMinor);
double RecipFlattening(double EccSquared);

// ---- UTM zones, transverse Mercator, UPS ------------------------------------------------------

// Zone 0 and letter ' ' outside -80..84 and -180..<180 (and for NaN coordinates).
void GeoToUTMZone(double Lat, double Long, int& Zone, char& Letter);
// "32U" and the like; empty for zone 0.
std::string GeoToUTMZone(double Lat, double Long);
double ArcLengthOfMeridian(double Phi, TGeoEllipsoid Ellipsoid);
double UTMCentralMeridian(int Zone);
void LatLongToTM(double Phi, double Lambda, double Lambda0, TGeoEllipsoid Ellipsoid, double& X,
                 double& Y);
void TMToLatLong(double X, double Y, double Lambda0, TGeoEllipsoid Ellipsoid, double& Phi,
                 double& Lambda);
void LatLongToUTM(double Lat, double Long, TGeoEllipsoid Ellipsoid, int& Zone, double& Easting,
                  double& Northing);
void UTMToLatLong(double Easting, double Northing, int Zone, bool South, TGeoEllipsoid Ellipsoid,
                  double& Lat, double& Long);
void LatLongToUPS(double Lat, double Long, TGeoEllipsoid Ellipsoid, double& X, double& Y);
void UPSToLatLong(double X, double Y, bool South, TGeoEllipsoid Ellipsoid, double& Lat,
                  double& Long);

}  // namespace quor
