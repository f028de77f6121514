// The constant tables of the geographic basics: ellipsoids, datums with their shifts to WGS 84,
// and countries. All are constant-initialised, so they are ready before any code of the library
// runs.
//
// Datum rows marked EPSG come from the EPSG dataset (Helmert transformations to WGS 84, their
// codes given); coordinate-frame rotations were turned into the position-vector sense. Regions
// are the EPSG areas of use, cut to 35 characters. Rows marked long-standing keep the values
// callers of these datum numbers have always had.
#include "geo/Quor_geobasics.h"

namespace quor {

// Identifiers spelled exactly like the TGeoEllipsoid enumerators, in the same order, so an
// enumerator's value is the index: gelInt24 has value 10 and finds "gelInt24" at position 10.
// GeoEllipsoidName and GeoEllipsoidData are indexed the same way, so an ellipsoid is added,
// removed or moved in the enum and in all three tables together, with NumGeoEllipsoids adjusted.
// The compiler rejects too many entries, but too few leave null pointers at the end without an
// error, and a swapped pair goes unnoticed. Inserting in the middle also renumbers every later
// enumerator, which matters wherever the numeric value is stored.
const std::array<const char*, NumGeoEllipsoids> GeoEllipsoidId{
    "gelWGS84",
    "gelWGS72",
    "gelWGS66",
    "gelWGS60",
    "gelClrk80RGS",
    "gelClrk66",
    "gelBess41",
    "gelBess41Jap",
    "gelBess41Nam",
    "gelNewInt67",
    "gelInt24",
    "gelEver69",
    "gelEver56",
    "gelEver48",
    "gelEver30Ind",
    "gelEverPak",
    "gelEverest",
    "gelGRS80",
    "gelAiry30",
    "gelModifAiry",
    "gelFish68",
    "gelFish60",
    "gelModifFish60",
    "gelAuNat65",
    "gelKrass40",
    "gelHough60",
    "gelSphere",
    "gelIndo74",
    "gelHelm06",
    "gelSGS85",
    "gelSAm69",
    "gelATS77",
    "gelAuthSph",
    "gelBesselMod",
    "gelCGCS2000",
    "gelClrk58",
    "gelClrk66Mich",
    "gelClrk80",
    "gelClrk80Arc",
    "gelClrk80Benoit",
    "gelClrk80IGN",
    "gelClrk80intfoot",
    "gelClrk80SGA22",
    "gelDan76",
    "gelEver30",
    "gelEver75",
    "gelGEM10C",
    "gelGRS67",
    "gelGRS67Mod",
    "gelHughes80",
    "gelIAG75",
    "gelInt24AuthSph",
    "gelOSU86F",
    "gelOSU91A",
    "gelPlessis17",
    "gelPopVisSphere",
    "gelPZ90",
    "gelStruve60",
    "gelWarOffice",
    "gelHongKong63",
    "gelNahrwan29",
};

// Display texts, position by position the partners of GeoEllipsoidId: gelAiry30 has value 18 and
// reads "Airy 1830" here. Several texts differ only slightly, such as "GRS 1967" and "GRS 1967
// Modified" or the many Clarke 1880 variants, and they stand for different axes, so a search by
// name has to compare the whole text and not just its beginning. The wording does not always
// follow the identifier either: gelSphere is shown as "Normal Sphere" and gelEverest as "Everest
// (1967 Definition)". One text cannot be derived from the other.
const std::array<const char*, NumGeoEllipsoids> GeoEllipsoidName{
    "WGS 1984",
    "WGS 1972",
    "WGS 1966",
    "WGS 1960",
    "Clarke 1880 RGS",
    "Clarke 1866",
    "Bessel 1841",
    "Bessel 1841 (Japan)",
    "Bessel 1841 (Namibia)",
    "New International 1967",
    "International 1924",
    "Everest 1969 (Malaysia)",
    "Everest 1956 (India)",
    "Everest 1948",
    "Everest 1830 (India 1937 adj.)",
    "Everest (Pakistan)",
    "Everest (1967 Definition)",
    "GRS 1980",
    "Airy 1830",
    "Modified Airy",
    "Fisher 1968",
    "Fisher 1960",
    "Modified Fisher 1960",
    "Australian Nat 1965",
    "Krassovsky 1940",
    "Hough 1960",
    "Normal Sphere",
    "Indonesian 1974",
    "Helmert 1906",
    "SGS 1985",
    "South American 1969",
    "ATS77",
    "Authalic Sphere",
    "Bessel Modified",
    "CGCS2000",
    "Clarke 1858",
    "Clarke 1866 Michigan",
    "Clarke 1880",
    "Clarke 1880 (Arc)",
    "Clarke 1880 (Benoit)",
    "Clarke 1880 (IGN)",
    "Clarke 1880 (international foot)",
    "Clarke 1880 (SGA 1922)",
    "Danish 1876",
    "Everest (1830 Definition)",
    "Everest 1830 (1975 Definition)",
    "GEM 10C",
    "GRS 1967",
    "GRS 1967 Modified",
    "Hughes 1980",
    "IAG 1975",
    "International 1924 Authalic Sphere",
    "OSU86F",
    "OSU91A",
    "Plessis 1817",
    "Popular Visualisation Sphere",
    "PZ-90",
    "Struve 1860",
    "War Office",
    "Hong Kong 1963",
    "Nahrwan 1929",
};

// Each row is semi-major axis a, then semi-minor axis b, with a >= b. For gelWGS84, a - b =
// 21384.685755 m, and a / (a - b) gives the reciprocal flattening of about 298.25722. In the four
// spheres, gelSphere, gelAuthSph, gelInt24AuthSph and gelPopVisSphere, a equals b, so the
// eccentricity is zero and that quotient would divide by zero. Different enumerators may share
// both axes, as gelWGS84 and gelGEM10C or gelAuNat65 and gelSAm69 do, so axes do not identify an
// ellipsoid. The second opening brace is needed: without it the first row would be taken for the
// whole inner array.
const std::array<std::array<double, 2>, NumGeoEllipsoids> GeoEllipsoidData{{
    {6378137, 6356752.314245},
    {6378135, 6356750.519915},
    {6378145, 6356759.769356},
    {6378165, 6356783.286959},
    {6378249.145, 6356514.86955},
    {6378206.4, 6356583.8},
    {6377397.155, 6356078.96284},
    {6377397.155, 6356078.963},
    {6377483.865, 6356165.382966},
    {6378157.5, 6356772.2},
    {6378388, 6356911.94613},
    {6377295.664, 6356094.667915},
    {6377301.243, 6356100.228368},
    {6377304.063, 6356103.039},
    {6377276.3452, 6356075.4133},
    {6377309.613, 6356108.570542},
    {6377298.556, 6356097.550301},
    {6378137, 6356752.31414},
    {6377563.396, 6356256.91},
    {6377340.189, 6356034.448},
    {6378150, 6356768.337303},
    {6378166, 6356784.283666},
    {6378155, 6356773.3205},
    {6378160, 6356774.719},
    {6378245, 6356863.0188},
    {6378270, 6356794.343479},
    {6370997, 6370997},
    {6378160, 6356774.504086},
    {6378200, 6356818.169628},
    {6378136, 6356751.301569},
    {6378160, 6356774.719},
    {6378135, 6356750.304922},
    {6371000, 6371000},
    {6377492.018, 6356173.508713},
    {6378137, 6356752.31414},
    {6378293.6452, 6356617.987671},
    {6378450.0475, 6356826.62144},
    {6378249.1448, 6356514.966196},
    {6378249.145, 6356514.966399},
    {6378300.789, 6356566.435},
    {6378249.2, 6356515},
    {6378306.3696, 6356571.996},
    {6378249.2, 6356514.996942},
    {6377019.2567, 6355762.525844},
    {6377299.3656, 6356098.35901},
    {6377299.151, 6356098.14512},
    {6378137, 6356752.314245},
    {6378160, 6356774.516091},
    {6378160, 6356774.719195},
    {6378273, 6356889.449},
    {6378140, 6356755.288158},
    {6371228, 6371228},
    {6378136.2, 6356751.516927},
    {6378136.3, 6356751.616592},
    {6376523, 6355862.933256},
    {6378137, 6378137},
    {6378136, 6356751.361746},
    {6378298.3, 6356657.14267},
    {6378300, 6356751.689189},
    {6378235.6, 6356560.13971},
    {6378300.782, 6356566.42744},
}};

namespace {

// Name, region, ellipsoid, dX, dY, dZ (m), s (ppm), rX, rY, rZ (arc seconds).
constexpr std::array<TGeoDatum, NumGeoDatums> kDatums{{
    {"ACCRA", "Ghana", gelWarOffice, -199, 32, 322, 0, 0, 0, 0},  // long-standing
    {"ADINDAN", "Burkina Faso", gelClrk80, -118, -14, 218, 0, 0, 0, 0},  // long-standing
    {"ADINDAN", "Africa - Eritrea, Ethiopia, South S", gelClrk80RGS, -166, -15, 204, 0, 0, 0, 0},  // EPSG:1100
    {"ADINDAN", "Cameroon", gelClrk80RGS, -134, -2, 210, 0, 0, 0, 0},  // EPSG:1102
    {"ADINDAN", "Mali", gelClrk80RGS, -123, -20, 220, 0, 0, 0, 0},  // EPSG:1104
    {"ADINDAN", "Senegal", gelClrk80RGS, -128, -18, 224, 0, 0, 0, 0},  // EPSG:1105
    {"AIN EL ABD 1970", "Bahrain", gelInt24, -150, -250, -1, 0, 0, 0, 0},  // EPSG:1110
    {"AIN EL ABD 1970", "Kuwait - north of 29.25N", gelInt24, -202.234, -168.351, -63.51, 2.1, 3.545, 0.659, -1.945},  // EPSG:1057
    {"AIN EL ABD 1970", "Kuwait - south of 29.25N", gelInt24, -18.944, -379.364, -24.063, 3.657, 0.04, -0.764, 6.431},  // EPSG:1058
    {"AIN EL ABD 1970", "Saudi Arabia", gelInt24, -143, -236, 7, 0, 0, 0, 0},  // EPSG:1111
    {"ALBANIAN 1987", "Albania", gelKrass40, -44.183, -0.58, -38.489, -8.2703, 2.3867, 2.7072, -3.5196},  // EPSG:7834
    {"AMERICAN SAMOA 1962", "American Samoa - 2 main island grou", gelClrk66, -115, 118, 426, 0, 0, 0, 0},  // EPSG:1577
    {"RD, AMERSFOORT", "Netherlands", gelBess41, 565, 49.9, 465.8, 4.08, -0.409, 0.36, -1.869},  // long-standing
    {"AMMASSALIK 1958", "Greenland - Ammassalik area", gelInt24, -45, 417, -3.5, -0.6, 0, 0, 0.814},  // EPSG:1800
    {"ANTIGUA 1943", "Antigua", gelClrk80RGS, -255, -15, 71, 0, 0, 0, 0},  // EPSG:1441
    {"ARATU", "Brazil - Campos", gelInt24, -160.31, 314.82, -142.25, 0, 0, 0, 0},  // EPSG:5053
    {"ARC 1960", "Africa - Kenya and Tanzania", gelClrk80RGS, -160, -6, -302, 0, 0, 0, 0},  // EPSG:1122
    {"ASCENSION ISLAND 1958", "St Helena - Ascension Island", gelInt24, -205, 107, 53, 0, 0, 0, 0},  // EPSG:15797
    {"ASTRO DOS 71", "St Helena - St Helena Island", gelInt24, -323.65, 551.39, -491.22, 0, 0, 0, 0},  // EPSG:7894
    {"AUSTRALIAN GEODETIC DATUM 1966", "Australia", gelAuNat65, -127.8, -52.3, 152.9, 0, 0, 0, 0},  // EPSG:15788
    {"AUSTRALIAN GEODETIC DATUM 1984", "Australia - AGD84", gelAuNat65, -117.763, -51.51, 139.061, -0.191, 0.292, 0.443, 0.277},  // EPSG:1669
    {"AUTONOMOUS REGIONS OF PORTUGAL 20", "Portugal - Azores and Madeira", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:4905
    {"AYABELLE LIGHTHOUSE", "Djibouti", gelClrk80RGS, -79, -129, 145, 0, 0, 0, 0},  // EPSG:15800
    {"AZORES CENTRAL ISLANDS 1995", "Portugal - Azores C - Faial onshore", gelInt24, -104, 162.924, -38.882, -0.338, -0.075, -0.071, 0.051},  // EPSG:1975
    {"AZORES OCCIDENTAL ISLANDS 1939", "Portugal - Azores W", gelInt24, -422.651, -172.995, 84.02, 0, 0, 0, 0},  // EPSG:1982
    {"AZORES ORIENTAL ISLANDS 1940", "Portugal - Azores E", gelInt24, -203, 141, 53, 0, 0, 0, 0},  // EPSG:1885
    {"BARBADOS 1938", "Barbados", gelClrk80RGS, 31.95, 300.99, 419.19, 0, 0, 0, 0},  // EPSG:15793
    {"BEDUARAM", "Niger - southeast", gelClrk80IGN, -106, -87, 188, 0, 0, 0, 0},  // EPSG:15849
    {"BEIJING 1954", "China - Ordos basin", gelKrass40, 12.646, -155.176, -80.863, 0, 0, 0, 0},  // EPSG:15918
    {"BEIJING 1954", "China - offshore - Bei Bu", gelKrass40, 18, -136.8, -73.7, -0.38, 0, 0, 0.814},  // EPSG:15935
    {"BEKAA VALLEY 1920", "Lebanon", gelClrk80RGS, -183, -15, 273, 0, 0, 0, 0},  // EPSG:6911
    {"BERMUDA 2000", "Bermuda", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:15971
    {"BHUTAN NATIONAL GEODETIC DATUM", "Bhutan", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:5267
    {"BISSAU", "Guinea-Bissau", gelInt24, -173, 253, 27, 0, 0, 0, 0},  // EPSG:1547
    {"BOGOTA 1975", "Colombia - Cusiana", gelInt24, 304.5, 306.5, -318.1, 0, 0, 0, 0},  // EPSG:1597
    {"BOGOTA 1975", "Colombia region 1", gelInt24, -806.413, -263.5, -622.671, -20.81616, -12.414219, 2.990842, 39.034686},  // EPSG:15715
    {"BUKIT RIMPAH", "Indonesia - Banga & Belitung Island", gelBess41, -384, 664, -48, 0, 0, 0, 0},  // EPSG:1126
    {"CADASTRE 1997", "Mayotte", gelInt24, -381.788, -57.501, -256.673, 0, 0, 0, 0},  // EPSG:4290
    {"CAMACUPA 1948", "Angola - offshore block 2", gelClrk80RGS, -48.6, -345.1, -230.8, 0, 0, 0, 0},  // EPSG:1325
    {"CAMACUPA 2015", "Angola", gelClrk80RGS, -93.799, -132.737, -219.073, -0.169, -1.844, 0.648, -6.37},  // EPSG:8882
    {"CAMP AREA ASTRO", "Antarctica - Camp McMurdo area", gelInt24, -104, -129, 239, 0, 0, 0, 0},  // EPSG:15802
    {"CAPE", "South Africa", gelClrk80, -136, -108, -292, 0, 0, 0, 0},  // EPSG:1128
    {"CAPE CANAVERAL", "North America - Bahamas and USA - F", gelClrk66, -2, 151, 181, 0, 0, 0, 0},  // EPSG:15804
    {"CARTHAGE", "Tunisia", gelClrk80IGN, -263, 6, 431, 0, 0, 0, 0},  // EPSG:1130
    {"CENTRE SPATIAL GUYANAIS 1967", "French Guiana - coastal area", gelInt24, -186, 230, 110, 0, 0, 0, 0},  // EPSG:1906
    {"CH1903", "Europe - Liechtenstein and Switzerl", gelBess41, 674.374, 15.056, 405.346, 0, 0, 0, 0},  // EPSG:1766
    {"CH1903+", "Europe - Liechtenstein and Switzerl", gelBess41, 674.374, 15.056, 405.346, 0, 0, 0, 0},  // EPSG:1676
    {"CHATHAM ISLANDS DATUM 1979", "New Zealand - Chatham Islands group", gelInt24, 174.05, -25.49, 112.57, 0.2263, 0, 0, 0.554},  // EPSG:1081
    {"CHOS MALAL 1914", "Argentina - Mendoza - Cuyo basin", gelInt24, 8.88, 184.86, 106.69, 0, 0, 0, 0},  // EPSG:9257
    {"CHUA", "Brazil - Distrito Federal", gelInt24, -143.87, 243.37, -33.52, 0, 0, 0, 0},  // EPSG:3972
    {"COCOS ISLANDS 1965", "Cocos (Keeling) Islands", gelAuNat65, -491, -22, 435, 0, 0, 0, 0},  // EPSG:15794
    {"CONAKRY 1905", "Guinea", gelClrk80IGN, -23, 259, -9, 0, 0, 0, 0},  // EPSG:1517
    {"CONGO 1960 POINTE NOIRE", "Congo", gelClrk80IGN, -148, 51, -291, 0, 0, 0, 0},  // EPSG:1200
    {"CORREGO ALEGRE 1970-72", "Brazil - Corrego Alegre 1970-1972", gelInt24, -205.57, 168.77, -4.12, 0, 0, 0, 0},  // EPSG:6192
    {"COSTA RICA 2005", "Costa Rica", gelWGS84, -0.16959, 0.35312, 0.51846, 0.03693, 0.03385, -0.16325, 0.03446},  // EPSG:9752
    {"DABOLA 1981", "Guinea", gelClrk80IGN, -83, 37, 124, 0, 0, 0, 0},  // EPSG:1518
    {"DATUM 73", "Portugal - mainland", gelInt24, -239.749, 88.181, 30.488, 2.229, 0.263, 0.082, 1.211},  // EPSG:1987
    {"DATUM GEODESI NASIONAL 1995", "Indonesia", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:15912
    {"DEALUL PISCULUI 1930", "Romania", gelInt24, 103.25, -100.4, -307.19, 0, 0, 0, 0},  // EPSG:1995
    {"DEIR EZ ZOR", "Syria - Shaddadeh area", gelClrk80IGN, -191.77, 15.01, 235.07, 0, 0, 0, 0},  // EPSG:1587
    {"DEUTSCHES HAUPTDREIECKSNETZ", "Germany - East Germany all states", gelBess41, 612.4, 77, 440.2, 2.55, -0.054, 0.057, -2.797},  // EPSG:15869
    {"DIEGO GARCIA 1969", "British Indian Ocean Territory - Di", gelInt24, 208, -435, -229, 0, 0, 0, 0},  // EPSG:15808
    {"DOMINICA 1945", "Dominica", gelClrk80RGS, 725, 685, 536, 0, 0, 0, 0},  // EPSG:1442
    {"EASTER ISLAND 1967", "Chile - Easter Island onshore", gelInt24, 211, 147, 111, 0, 0, 0, 0},  // EPSG:15806
    {"EGYPT 1907", "Egypt", gelHelm06, -130, 110, -13, 0, 0, 0, 0},  // EPSG:1148
    {"ESTONIA 1992", "Estonia", gelWGS84, 0.055, -0.541, -0.185, -0.014, 0.0183, -0.0003, -0.007},  // EPSG:1333
    {"ESTONIA 1997", "Estonia", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:1649
    {"ETRF2000 POLAND", "Poland", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:9772
    {"EUROPEAN DATUM 1950", "Asia - Middle East - Iraq; Israel;", gelInt24, -103, -106, -141, 0, 0, 0, 0},  // EPSG:1135
    {"EUROPEAN DATUM 1950(1977)", "Iran", gelInt24, -110.33, -97.73, -119.85, 0.063, 0.3423, 1.1634, 0.2715},  // EPSG:1514
    {"EUROPEAN DATUM 1979", "Europe - west", gelInt24, -86, -98, -119, 0, 0, 0, 0},  // EPSG:15752
    {"EUROPEAN LIBYAN DATUM 1979", "Libya - Amal", gelInt24, -118.996, -111.177, -198.687, 0, 0, 0, 0},  // EPSG:15707
    {"EUROPEAN LIBYAN DATUM 1979", "Libya - Mabruk", gelInt24, -194.513, -63.978, -25.759, -0.9175, -3.4027, 3.756, -3.352},  // EPSG:1862
    {"EUROPEAN TERRESTRIAL REFERENCE SY", "Europe - ETRF by country", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:1149
    {"FEHMARNBELT DATUM 2010", "Europe - Fehmarnbelt outer", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:5599
    {"FIJI 1956", "Fiji - main islands", gelInt24, 265.025, 384.929, -194.046, 0, 0, 0, 0},  // EPSG:15875
    {"FIJI GEODETIC DATUM 1986", "Fiji - main islands", gelWGS72, -35.173, 136.571, -36.964, -1.537, -1.37, 0.842, 4.718},  // EPSG:15877
    {"FINAL DATUM 1958", "Iran - Kangan district", gelClrk80RGS, -241.54, -163.64, 396.06, 0, 0, 0, 0},  // EPSG:1513
    {"GAMBIA", "Gambia", gelClrk80RGS, -63, 176, 185, 0, 0, 0, 0},  // EPSG:6913
    {"GAN 1970", "Maldives", gelInt24, -133, -321, 50, 0, 0, 0, 0},  // EPSG:15713
    {"GEOCENTRIC DATUM BRUNEI DARUSSALA", "Brunei", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:6701
    {"GEOCENTRIC DATUM OF AUSTRALIA 202", "Australia - GDA", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:8450
    {"GEOCENTRIC DATUM OF KOREA", "Korea, Republic of (South Korea)", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:15831
    {"GEODETIC DATUM OF 1965", "Europe - Ireland (Republic and Ulst", gelModifAiry, 482.5, -130.6, 564.6, 8.15, -1.042, -0.214, -0.631},  // EPSG:1954
    {"GRAND COMOROS", "Comoros - Njazidja (Grande Comore)", gelInt24, -963, 510, -359, 0, 0, 0, 0},  // EPSG:5521
    {"GREENLAND 1996", "Greenland", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:15879
    {"GRENADA 1953", "Grenada - main island", gelClrk80RGS, 72, 213.7, 93, 0, 0, 0, 0},  // EPSG:1443
    {"GUADELOUPE 1948", "Guadeloupe - Grande-Terre and surro", gelInt24, -472.29, -5.63, -304.12, 1.8984, 0.4362, -0.8374, 0.2563},  // EPSG:1905
    {"GUAM 1963", "Guam", gelClrk66, -100, -248, 259, 0, 0, 0, 0},  // EPSG:1070
    {"GUNUNG SEGARA", "Indonesia - Kalimantan - Mahakam de", gelBess41, -404.78, 685.68, 45.47, 0, 0, 0, 0},  // EPSG:1838
    {"HANOI 1972", "Vietnam Vung Tau area", gelKrass40, -17.51, -108.32, -62.39, 0, 0, 0, 0},  // EPSG:1544
    {"HARTEBEESTHOEK94", "Africa - South Africa, Lesotho and", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:1505
    {"HITO XVIII 1963", "Argentina - Tierra del Fuego onshor", gelInt24, 18.38, 192.45, 96.82, -0.0013, 0.056, -0.142, -0.2},  // EPSG:1529
    {"HITO XVIII 1963", "Chile - Tierra del Fuego", gelInt24, 16, 196, 93, 0, 0, 0, 0},  // EPSG:1892
    {"HJORSEY 1955", "Iceland - mainland", gelInt24, -73, 46, -86, 0, 0, 0, 0},  // EPSG:1951
    {"HONG KONG 1963(67)", "China - Hong Kong", gelInt24, -156, -271, -189, 0, 0, 0, 0},  // EPSG:15842
    {"HU TZU SHAN 1950", "Taiwan - mainland and Penghu", gelInt24, -637, -549, -203, 0, 0, 0, 0},  // EPSG:1152
    {"HUNGARIAN DATUM 1909", "Hungary", gelBess41, 595.48, 121.69, 515.35, -3.408, 4.115, -2.9383, 0.853},  // EPSG:3817
    {"HUNGARIAN DATUM 1972", "Hungary", gelGRS67, 52.17, -71.82, -14.9, 0, 0, 0, 0},  // EPSG:1242
    {"IGN53 MARE", "New Caledonia - Mare", gelInt24, -408.809, 366.856, -412.987, -121.0993, 1.8842, -0.5308, 2.1655},  // EPSG:1928
    {"IGN63 HIVA OA", "French Polynesia - Marquesas Island", gelInt24, 410.793, 54.542, 80.501, 17.3218, -2.5596, -2.3517, -0.6594},  // EPSG:8844
    {"IGN72 NUKU HIVA", "French Polynesia - Marquesas Island", gelInt24, 165.804, 216.213, 180.26, 7.4111, -0.6251, -0.4515, -0.0721},  // EPSG:8848
    {"IGN72 NUKU HIVA", "French Polynesia - Marquesas Island", gelInt24, 84, 274, 65, 0, 0, 0, 0},  // EPSG:1914
    {"INDIAN 1954", "Thailand", gelEver30Ind, 217, 823, 299, 0, 0, 0, 0},  // EPSG:1153
    {"INDIAN 1960", "Vietnam - 14N to 18N onshore", gelEver30Ind, 198, 881, 317, 0, 0, 0, 0},  // EPSG:1542
    {"INDIAN 1975", "Thailand", gelEver30Ind, 293, 836, 318, 2.1, 0.5, 1.6, -2.8},  // EPSG:1812
    {"INSTITUT GEOGRAPHIQUE DU CONGO BE", "Congo DR (Zaire) - Bas Congo", gelClrk80RGS, -79.9, -158, -168.9, 0, 0, 0, 0},  // EPSG:15787
    {"IRAQ-KUWAIT BOUNDARY DATUM 1992", "Asia - Middle East - Iraq-Kuwait bo", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:1993
    {"IRAQI GEOSPATIAL REFERENCE SYSTEM", "Iraq", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:3894
    {"ISLANDS NET 1993", "Iceland", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:1952
    {"ISLANDS NET 2004", "Iceland", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:5327
    {"ISLANDS NET 2016", "Iceland", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:9291
    {"ISRAEL 1993", "Asia - Middle East - Israel and Pal", gelWGS84, 23.772, 17.49, 17.859, -5.4262, -0.3132, -1.85274, 1.67299},  // EPSG:9676
    {"IWO JIMA 1945", "Japan - Iwo Jima", gelInt24, 145, 75, -272, 0, 0, 0, 0},  // EPSG:15796
    {"JAMAICA 2001", "Jamaica", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:15925
    {"JAPANESE GEODETIC DATUM 2000", "Japan excluding northern main provi", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:1826
    {"JOHNSTON ISLAND 1961", "Johnston Island", gelInt24, 189, -79, -202, 0, 0, 0, 0},  // EPSG:15809
    {"JOUIK 1961", "Mauritania - north coast", gelClrk80RGS, -80.01, 253.26, 291.19, 0, 0, 0, 0},  // EPSG:15870
    {"KALIANPUR 1937", "Bangladesh", gelEver30Ind, 282, 726, 254, 0, 0, 0, 0},  // EPSG:1155
    {"KALIANPUR 1962", "Pakistan - East Sind", gelEver56, 230.25, 632.76, 161.03, 12.584, 1.114, -1.115, -1.212},  // EPSG:9234
    {"KALIANPUR 1975", "Asia - India mainland and Nepal", gelEver75, 295, 736, 257, 0, 0, 0, 0},  // EPSG:1156
    {"KANDAWALA", "Sri Lanka", gelEver30Ind, -97, 787, 86, 0, 0, 0, 0},  // EPSG:1157
    {"KARBALA 1979", "Iraq - Basra area", gelClrk80RGS, 84.1, -320.1, 218.7, 0, 0, 0, 0},  // EPSG:15872
    {"KERTAU 1968", "Asia - Malaysia (west including SCS", gelEver48, -11, 851, 5, 0, 0, 0, 0},  // EPSG:1158
    {"KINGDOM OF SAUDI ARABIA GEODETIC", "Saudi Arabia", gelWGS84, 0, 0, 0, 0, -0.008393, 0.000749, -0.010276},  // EPSG:9383
    {"KOREAN DATUM 1995", "Korea, Republic of (South Korea)", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:1558
    {"KOSOVO REFERENCE SYSTEM 2001", "Kosovo", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:9144
    {"KUWAIT OIL COMPANY", "Kuwait", gelClrk80RGS, -294.7, -200.1, 525.5, 0, 0, 0, 0},  // EPSG:1059
    {"KUWAIT UTILITY", "Kuwait - Kuwait City", gelWGS84, -20.8, 11.3, 2.4, 0, 0, 0, 0},  // EPSG:1061
    {"KYRGYZSTAN GEODETIC DATUM 2006", "Kyrgyzstan", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:9768
    {"LAO NATIONAL DATUM 1997", "Laos", gelKrass40, 44.585, -131.212, -39.544, 0, 0, 0, 0},  // EPSG:1065
    {"LATVIA 1992", "Latvia", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:1958
    {"LEIGON", "Ghana", gelClrk80RGS, -130, 29, 364, 0, 0, 0, 0},  // EPSG:1159
    {"LIBERIA 1964", "Liberia", gelClrk80RGS, -90, 40, 88, 0, 0, 0, 0},  // EPSG:1160
    {"LIBYAN GEODETIC DATUM 2006", "Libya", gelInt24, -208.4058, -109.8777, -2.5764, 0, 0, 0, 0},  // EPSG:15908
    {"LISBON 1890", "Portugal - mainland", gelBess41, 631.392, -66.551, 481.442, -4.43, 1.09, -4.445, -4.487},  // EPSG:1990
    {"LOCODJO 1965", "Cote d'Ivoire (Ivory Coast) - Abidj", gelClrk80RGS, -125, 53, 467, 0, 0, 0, 0},  // EPSG:1469
    {"LUXEMBOURG REFERENCE FRAME", "Luxembourg", gelInt24, -193, 13.7, -39.3, 0.43, -0.41, -2.933, 2.688},  // EPSG:1643
    {"LUZON 1911", "Philippines - Mindanao onshore", gelClrk66, -133, -79, -72, 0, 0, 0, 0},  // EPSG:1162
    {"M'PORALOKO", "Gabon", gelClrk80IGN, -80.7, -132.5, 41.1, 0, 0, 0, 0},  // EPSG:1532
    {"MAHE 1971", "Seychelles - Mahe Island", gelClrk80RGS, 41, -220, -134, 0, 0, 0, 0},  // EPSG:1164
    {"MAKASSAR", "Indonesia - Sulawesi SW", gelBess41, -587.8, 519.75, 145.76, 0, 0, 0, 0},  // EPSG:1837
    {"MALONGO 1987", "Africa - Angola (Cabinda) and DR Co", gelInt24, -254.1, -5.36, -100.29, 0, 0, 0, 0},  // EPSG:1557
    {"MARCO GEOCENTRICO NACIONAL DE REF", "Colombia", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:15738
    {"MARCO GEODESICO NACIONAL DE BOLIV", "Bolivia", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:5374
    {"MARCUS ISLAND 1952", "Japan - Minamitori-shima (Marcus Is", gelInt24, 124, -234, -25, 0, 0, 0, 0},  // EPSG:15799
    {"MASSAWA", "Eritrea", gelBess41, 639, 405, 60, 0, 0, 0, 0},  // EPSG:1165
    {"MAUPITI 83", "French Polynesia - Society Islands", gelInt24, 217.109, 86.452, 23.711, -0.0093, 0.0183, -0.0003, 0.007},  // EPSG:8853
    {"MAURITANIA 1999", "Mauritania", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:15860
    {"MERCHICH", "Morocco", gelClrk80IGN, 31, 146, 47, 0, 0, 0, 0},  // EPSG:1166
    {"MEXICO ITRF92", "Mexico", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:4832
    {"MGI 1901", "Europe - former Yugoslavia onshore", gelBess41, 682, -203, 480, 0, 0, 0, 0},  // EPSG:3962
    {"MIDWAY 1961", "Midway Islands - Sand and Eastern I", gelInt24, 912, -58, 1227, 0, 0, 0, 0},  // EPSG:15817
    {"MILITAR-GEOGRAPHISCHE INSTITUT", "Austria", gelBess41, 577.326, 90.129, 463.919, 2.4232, 5.137, 1.474, 5.297},  // EPSG:1618
    {"MINISTERIO DE MARINA SUR", "Argentina - Tierra del Fuego onshor", gelInt24, -78.1, 101.6, 133.3, 0, 0, 0, 0},  // EPSG:9262
    {"MINNA", "Cameroon", gelClrk80RGS, -81, -84, 115, 0, 0, 0, 0},  // EPSG:1167
    {"MINNA", "Nigeria - offshore blocks OPL 215 a", gelClrk80RGS, -83.13, -104.95, 114.63, 0, 0, 0, 0.554},  // EPSG:15705
    {"MOLDREF99", "Moldova", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:5585
    {"MONTE MARIO", "Italy - Adriatic - North Ancona", gelInt24, -223.7, -67.38, 1.34, 0, 0, 0, 0},  // EPSG:1088
    {"MONTSERRAT 1958", "Montserrat", gelClrk80RGS, 174, 359, 365, 0, 0, 0, 0},  // EPSG:1444
    {"MOOREA 87", "French Polynesia - Society Islands", gelInt24, 218.769, 150.75, 176.75, 10.9817, 3.5231, 2.0037, 1.288},  // EPSG:8832
    {"MOP78", "Wallis and Futuna - Wallis", gelInt24, 253, -132, -127, 0, 0, 0, 0},  // EPSG:15847
    {"NAD83 (HIGH ACCURACY REFERENCE NE", "USA - HARN", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:1580
    {"NAD83 (NATIONAL SPATIAL REFERENCE", "USA - CONUS and Alaska; PRVI", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:15931
    {"NAD83 CANADIAN SPATIAL REFERENCE", "Canada", gelWGS84, -0.991, 1.9072, 0.5129, 0, 0.02579, 0.00965, 0.01166},  // EPSG:1946
    {"NAHRWAN 1934", "Iraq", gelClrk80RGS, -242.2, -144.9, 370.3, 0, 0, 0, 0},  // EPSG:7033
    {"NAHRWAN 1967", "Oman - Masirah Island", gelClrk80RGS, -247, -148, 369, 0, 0, 0, 0},  // EPSG:1189
    {"NAKHL-E GHANEM", "Iran - Tombak LNG plant", gelWGS84, 0, -0.15, 0.68, 0, 0, 0, 0},  // EPSG:15746
    {"NAPARIMA 1972", "Trinidad and Tobago - Tobago", gelInt24, -2, 374, 172, 0, 0, 0, 0},  // EPSG:1307
    {"NATIONAL GEODETIC NETWORK", "Kuwait", gelWGS84, -3.2, -5.7, 2.8, 0, 0, 0, 0},  // EPSG:1060
    {"NEA74 NOUMEA", "New Caledonia - Grande Terre - Noum", gelInt24, -10.18, -350.43, 291.37, 0, 0, 0, 0},  // EPSG:15904
    {"NEW ZEALAND GEODETIC DATUM 1949", "New Zealand and nearshore", gelInt24, 59.47, -5.04, 187.44, -4.5993, 0.47, -0.1, 1.024},  // EPSG:1564
    {"NEW ZEALAND GEODETIC DATUM 2000", "New Zealand", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:1565
    {"NGO 1948", "Norway", gelBesselMod, 278.3, 93, 474.5, 6.21, 7.889, 0.05, -6.61},  // EPSG:1654
    {"NORD SAHARA 1959", "Algeria - Ahnet licence area", gelClrk80RGS, -168.52, -72.05, 304.3, 0, 0, 0, 0},  // EPSG:5630
    {"NORTH AMERICAN DATUM 1927", "Bahamas (San Salvador Island)", gelClrk66, 1, 140, 165, 0, 0, 0, 0},  // EPSG:1178
    {"NORTH AMERICAN DATUM 1927", "Cuba", gelClrk66, 2.478, 149.752, 197.726, 0.685, 0.526, 0.498, -0.501},  // EPSG:15978
    {"NOUAKCHOTT 1965", "Mauritania - Nouakchutt", gelClrk80RGS, 124.5, -63.5, -281, 0, 0, 0, 0},  // EPSG:15709
    {"NOUVELLE TRIANGULATION FRANCAISE", "France - mainland and Corsica", gelClrk80IGN, -168, -60, 320, 0, 0, 0, 0},  // EPSG:1193
    {"OBSERVATARIO", "Mozambique - south", gelClrk66, -132, -110, -335, 0, 0, 0, 0},  // EPSG:6900
    {"OLD HAWAIIAN", "USA - Hawaii - Kauai", gelClrk66, 45, -290, -172, 0, 0, 0, 0},  // EPSG:15826
    {"OMAN NATIONAL GEODETIC DATUM 2014", "Oman", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:7443
    {"ORDNANCE GB 1936", "GB - Great Britain", gelAiry30, 446.448, -125.157, 542.06, -20.49, 0.15, 0.247, 0.8421},  // long-standing
    {"OSNI 1952", "UK - Northern Ireland", gelAiry30, 482.5, -130.6, 564.6, 8.15, -1.042, -0.214, -0.631},  // EPSG:1955
    {"PAMPA DEL CASTILLO", "Argentina - 44S to 47.5S", gelInt24, -233.43, 6.65, 173.64, 0, 0, 0, 0},  // EPSG:9259
    {"PAPUA NEW GUINEA GEODETIC DATUM 1", "Papua New Guinea", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:5553
    {"PARAMETRY ZEMLI 1990", "Russia", gelPZ90, -1.08, -0.27, -0.9, -0.12, 0, 0, 0.16},  // EPSG:1244
    {"PERU96", "Peru", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:5378
    {"PHILIPPINE REFERENCE SYSTEM 1992", "Philippines", gelClrk66, -127.62, -67.24, -47.04, -1.06, -3.068, 4.903, 1.578},  // EPSG:15708
    {"PHOENIX ISLANDS 1966", "Kiribati - Phoenix Islands", gelInt24, 298, -304, -375, 0, 0, 0, 0},  // EPSG:15803
    {"PICO DE LAS NIEVES 1968", "Spain - Canary Islands onshore", gelInt24, -307, -92, 127, 0, 0, 0, 0},  // EPSG:9743
    {"PICO DE LAS NIEVES 1984", "Spain - Canary Islands western", gelInt24, -307, -92, 127, 0, 0, 0, 0},  // EPSG:15815
    {"PITCAIRN 1967", "Pitcairn - Pitcairn Island", gelInt24, 185, 165, 42, 0, 0, 0, 0},  // EPSG:15819
    {"POINT 58", "Africa - Burkina Faso and SW Niger", gelClrk80RGS, -106, -129, 165, 0, 0, 0, 0},  // EPSG:1880
    {"POINTE GEOLOGIE PERROUD 1950", "Antarctica - Adelie Land coastal ar", gelInt24, 325, 154, 172, 0, 0, 0, 0},  // EPSG:1922
    {"PORTO SANTO 1936", "Portugal - Madeira archipelago onsh", gelInt24, -499, -249, 314, 0, 0, 0, 0},  // EPSG:1888
    {"POSICIONES GEODESICAS ARGENTINAS", "Argentina", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:1210
    {"POSICIONES GEODESICAS ARGENTINAS", "Argentina", gelWGS84, -0.41, 0.46, -0.35, 0, 0, 0, 0},  // EPSG:9264
    {"PROVISIONAL SOUTH AMERICAN DATUM", "Bolivia", gelInt24, -270, 188, -388, 0, 0, 0, 0},  // EPSG:1202
    {"PROVISIONAL SOUTH AMERICAN DATUM", "Ecuador - mainland onshore", gelInt24, -60.31, 245.935, 31.008, 0.447, 12.324, 3.755, -7.37},  // EPSG:3990
    {"PUERTO RICO", "Caribbean - Puerto Rico and Virgin", gelClrk66, 11, 72, -101, 0, 0, 0, 0},  // EPSG:1893
    {"PULKOVO 1942", "Estonia", gelKrass40, 22, -126, -85, 0, 0, 0, 0},  // EPSG:6899
    {"PULKOVO 1942(58)", "Poland", gelKrass40, 33.4, -146.6, -76.3, -0.84, -0.359, -0.053, 0.844},  // EPSG:1645
    {"PULKOVO 1942(83)", "Europe - Czechoslovakia", gelKrass40, 26, -121, -78, 0, 0, 0, 0},  // EPSG:15998
    {"PULKOVO 1995", "Russia", gelKrass40, 24.82, -131.21, -82.66, -0.12, 0, 0, 0.16},  // EPSG:1281
    {"QATAR 1974", "Qatar - offshore", gelInt24, -128.16, -282.42, 21.93, 0, 0, 0, 0},  // EPSG:1562
    {"QORNOQ 1927", "Greenland - west coast", gelInt24, 163.511, 127.533, -159.789, -0.6, 0, 0, 0.814},  // EPSG:1798
    {"RASSADIRAN", "Iran - Taheri refinery", gelInt24, -133.63, -157.5, -158.62, 0, 0, 0, 0},  // EPSG:1512
    {"RED GEODESICA DE CANARIAS 1995", "Spain - Canary Islands", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:4084
    {"RED GEODESICA VENEZOLANA", "Venezuela", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:1768
    {"RESEAU DE REFERENCE DES ANTILLES", "Caribbean - French Antilles", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:4560
    {"RESEAU GEODESIQUE DE LA RDC 2005", "Congo DR (Zaire) - south", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:4064
    {"RESEAU GEODESIQUE DE LA REUNION 1", "Reunion", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:1912
    {"RESEAU GEODESIQUE DE MAYOTTE 2004", "Mayotte", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:4476
    {"RESEAU GEODESIQUE DE SAINT PIERRE", "St Pierre and Miquelon", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:4477
    {"RESEAU GEODESIQUE DE WALLIS ET FU", "Wallis and Futuna", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:9769
    {"RESEAU GEODESIQUE DES ANTILLES FR", "Caribbean - French Antilles", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:5501
    {"RESEAU GEODESIQUE DES TERRES AUST", "French Southern and Antarctic Terri", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:9770
    {"RESEAU GEODESIQUE FRANCAIS 1993 V", "France", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:9791
    {"RESEAU GEODESIQUE FRANCAIS 1993 V", "France", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:9792
    {"RESEAU GEODESIQUE FRANCAIS GUYANE", "French Guiana", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:4840
    {"RESEAU NATIONAL BELGE 1972", "Belgium", gelInt24, -99.059, 53.322, -112.486, -1, 0.419, -0.83, 1.885},  // EPSG:1609
    {"RETE DINAMICA NAZIONALE 2008", "Italy", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:6711
    {"ROSS SEA REGION GEODETIC DATUM 20", "Antarctica - Ross Sea Region", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:15974
    {"SAINT PIERRE ET MIQUELON 1950", "St Pierre and Miquelon", gelClrk66, 11.363, 424.148, 373.13, 0, 0, 0, 0},  // EPSG:8270
    {"SANTO 1965", "Vanuatu - northern islands", gelInt24, 170, 42, 84, 0, 0, 0, 0},  // EPSG:15820
    {"SAPPER HILL 1943", "Falkland Islands - East Falkland Is", gelInt24, -355, 21, 72, 0, 0, 0, 0},  // EPSG:1225
    {"SELVAGEM GRANDE", "Portugal - Selvagens onshore", gelInt24, -289, -124, 60, 0, 0, 0, 0},  // EPSG:1965
    {"SERBIAN SPATIAL REFERENCE SYSTEM", "Serbia", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:8894
    {"SIERRA LEONE 1968", "Sierra Leone", gelClrk80RGS, -88, 4, 101, 0, 0, 0, 0},  // EPSG:1614
    {"SIRGAS-ROU98", "Uruguay", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:5384
    {"SIRGAS_ES2007.8", "El Salvador", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:5395
    {"SISTEMA DE REFERENCIA GEOCENTRICO", "Latin America - SIRGAS 2000 by coun", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:15894
    {"SISTEMA GEODESICO NACIONAL DE PAN", "Panama", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:5377
    {"SISTER ISLANDS GEODETIC DATUM 196", "Cayman Islands - Little Cayman and", gelClrk66, 8.853, -52.644, 180.304, -24.081, -0.393, -2.323, 2.96},  // EPSG:6143
    {"SLOVENIA GEODETIC DATUM 1996", "Slovenia", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:15976
    {"SOLOMON 1968", "Solomon Islands - Guadalcanal Islan", gelInt24, 252, -209, -751, 0, 0, 0, 0},  // EPSG:15807
    {"SOUTH AMERICAN DATUM 1969(96)", "Brazil", gelAuNat65, -67.35, 3.88, -38.22, 0, 0, 0, 0},  // EPSG:6195
    {"SOUTH EAST ISLAND 1943", "Seychelles - Seychelles Bank", gelClrk80RGS, -43.685, -179.785, -267.721, 0, 0, 0, 0},  // EPSG:6914
    {"SOUTH GEORGIA 1968", "South Georgia", gelInt24, -794, 119, -298, 0, 0, 0, 0},  // EPSG:15813
    {"SOUTH YEMEN", "Yemen - South Yemen - mainland", gelKrass40, -76, -138, 67, 0, 0, 0, 0},  // EPSG:1682
    {"ST. HELENA TRITAN", "St Helena - St Helena Island", gelWGS84, -0.077, 0.079, 0.086, 0, 0, 0, 0},  // EPSG:7898
    {"ST. KITTS 1955", "St Kitts and Nevis", gelClrk80RGS, 9, 183, 236, 0, 0, 0, 0},  // EPSG:1445
    {"ST. LUCIA 1955", "St Lucia", gelClrk80RGS, -153, 153, 307, 0, 0, 0, 0},  // EPSG:6897
    {"ST. VINCENT 1945", "St Vincent and the Grenadines", gelClrk80RGS, 195.671, 332.517, 274.607, 0, 0, 0, 0},  // EPSG:1959
    {"ST71 BELEP", "New Caledonia - Belep", gelInt24, -480.26, -438.32, -643.429, -111.7002, 16.3119, 20.1721, -4.0349},  // EPSG:1931
    {"ST84 ILE DES PINS", "New Caledonia - Ile des Pins", gelInt24, -13, -348, 292, 0, 0, 0, 0},  // EPSG:15848
    {"SVY21", "Singapore", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:8886
    {"SWEREF99", "Sweden", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:1879
    {"SWISS TERRESTRIAL REFERENCE SYSTE", "Europe - Liechtenstein and Switzerl", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:1511
    {"SYSTEM OF THE UNIFIED TRIGONOMETR", "Europe - Czechoslovakia", gelBess41, 589, 76, 480, 0, 0, 0, 0},  // EPSG:15965
    {"SYSTEM OF THE UNIFIED TRIGONOMETR", "Slovakia", gelBess41, 485.021, 169.465, 483.839, 0, 7.786342, 4.397554, 4.102655},  // EPSG:8368
    {"TAHAA 54", "French Polynesia - Society Islands", gelInt24, 72.51, 345.411, 79.241, 1.3653, -1.5862, -0.8826, -0.5495},  // EPSG:8834
    {"TAIWAN DATUM 1997", "Taiwan", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:3830
    {"TANANARIVE 1925", "Madagascar and nearshore", gelInt24, -198.383, -240.517, -107.909, 0, 0, 0, 0},  // EPSG:6873
    {"TAPI AIKE", "Argentina - south Santa Cruz", gelInt24, -192.26, 65.72, 132.08, 0, 0, 0, 0},  // EPSG:9260
    {"TERN ISLAND 1961", "USA - Hawaii - Tern Island and Sore", gelInt24, 114, -116, -333, 0, 0, 0, 0},  // EPSG:15795
    {"TETE", "Mozambique - A", gelClrk66, -82.875, -57.097, -156.768, -0.359, -2.158, 1.524, -0.982},  // EPSG:1684
    {"TIMBALAI 1948", "Asia - Brunei and East Malaysia", gelEverest, -679, 669, -48, 0, 0, 0, 0},  // EPSG:1228
    {"TM65", "Europe - Ireland (Republic and Ulst", gelModifAiry, 482.5, -130.6, 564.6, 8.15, -1.042, -0.214, -0.631},  // EPSG:1641
    {"TOKYO", "Asia - Japan and South Korea", gelBess41, -148, 507, 685, 0, 0, 0, 0},  // EPSG:1230
    {"TONGA GEODETIC DATUM 2005", "Tonga", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // EPSG:9771
    {"TRISTAN 1968", "St Helena - Tristan da Cunha", gelInt24, -632, 438, -609, 0, 0, 0, 0},  // EPSG:15816
    {"UKRAINE 2000", "Ukraine", gelKrass40, 24, -121, -76, 0, 0, 0, 0},  // EPSG:5840
    {"VOIROL 1875", "Algeria - north of 32N", gelClrk80IGN, -73, -247, 227, 0, 0, 0, 0},  // EPSG:1294
    {"WAKE ISLAND 1952", "Wake", gelInt24, 276, -57, 149, 0, 0, 0, 0},  // EPSG:15823
    {"WGS 72 TRANSIT BROADCAST EPHEMERI", "World - WGS72 BE to WGS 84 - by cou", gelWGS72, 0, 0, 1.9, -0.38, 0, 0, 0.814},  // EPSG:1240
    {"WORLD GEODETIC SYSTEM 1972", "World", gelWGS72, 0, 0, 4.5, 0.219, 0, 0, 0.554},  // long-standing
    {"WORLD GEODETIC SYSTEM 1984", "World", gelWGS84, 0, 0, 0, 0, 0, 0, 0},  // long-standing
    {"YACARE", "Uruguay", gelInt24, -124.45, 183.74, 44.64, -2.1365, -0.4384, 0.5446, -0.9706},  // EPSG:5386
    {"ZANDERIJ", "Suriname", gelInt24, -265, 120, -358, 0, 0, 0, 0},  // long-standing
}};

}  // namespace

// Numbers are positions in kDatums counted from 1, not the EPSG codes noted beside the rows: 1
// gives ACCRA and 13 gives RD, AMERSFOORT. A row inserted or removed anywhere but at the end would
// therefore silently give later numbers another datum. Names do not identify a record, since
// ADINDAN alone has five rows with different regions and shifts; the number does. The returned
// pointer refers to the constant table itself, so it stays valid for the whole run, must not be
// freed, and can be read from several threads at once.
const TGeoDatum* GeoDatum(int Number) {
  // The range test has to come before the indexing, because operator[] of std::array does not
  // check its index. Number is signed, so zero and negative values arrive here as they are and
  // fail the first comparison; 272 fails the second. Callers must test the result for nullptr
  // before reading any field.
  if (Number < 1 || Number > NumGeoDatums) return nullptr;
  // Turns the count from 1 into an index from 0, so 1 reads element 0 and 271 reads element 270,
  // the last. The subtraction is done before the cast to the unsigned type, and after the test
  // above its result lies in 0..270, so it can neither overflow nor wrap to a huge index, as
  // Number 0 would.
  return &kDatums[static_cast<size_t>(Number - 1)];
}

// Name, FIPS 10-4, ISO 3166 alpha-2 and alpha-3, central point, capital with its position and
// altitude. Central points are rounded to a few minutes of arc; capitals are placed to about a
// kilometre and their altitudes to some tens of metres: enough to put a name on a map.
const std::array<TCountryData, NumCountries> CountryData{{
    {"Afghanistan", "af", "af", "afg", 33, 65, "Kabul", 34.5309, 69.1368, 1807},
    {"Albania", "al", "al", "alb", 41, 20, "Tirana", 41.3275, 19.8189, 110},
    {"Algeria", "ag", "dz", "dza", 28, 3, "Algiers", 36.7525, 3.042, 25},
    {"American Samoa", "aq", "as", "asm", -14.3333, -170, "Pago Pago", -14.2781, -170.7025, 9},
    {"Andorra", "an", "ad", "and", 42.5, 1.5, "Andorra la Vella", 42.5063, 1.5218, 1023},
    {"Angola", "ao", "ao", "ago", -12.5, 18.5, "Luanda", -8.8368, 13.2343, 6},
    {"Anguilla", "av", "ai", "aia", 18.25, -63.1667, "The Valley", 18.2144, -63.0517, 30},
    {"Antigua and Barbuda", "ac", "ag", "atg", 17.05, -61.8, "Saint John's", 17.1274, -61.8468, 10},
    {"Argentina", "ar", "ar", "arg", -34, -64, "Buenos Aires", -34.6037, -58.3816, 25},
    {"Armenia", "am", "am", "arm", 40, 45, "Yerevan", 40.1792, 44.4991, 990},
    {"Aruba", "aa", "aw", "abw", 12.5, -69.9667, "Oranjestad", 12.5186, -70.0358, 5},
    {"Australia", "as", "au", "aus", -27, 133, "Canberra", -35.2809, 149.13, 578},
    {"Austria", "au", "at", "aut", 47.3333, 13.3333, "Vienna", 48.2082, 16.3738, 190},
    {"Azerbaijan", "aj", "az", "aze", 40.5, 47.5, "Baku", 40.4093, 49.8671, -28},
    {"Bahamas", "bf", "bs", "bhs", 24.25, -76, "Nassau", 25.0443, -77.3504, 5},
    {"Bahrain", "ba", "bh", "bhr", 26, 50.55, "Manama", 26.2285, 50.586, 5},
    {"Bangladesh", "bg", "bd", "bgd", 24, 90, "Dhaka", 23.8103, 90.4125, 4},
    {"Barbados", "bb", "bb", "brb", 13.1667, -59.5333, "Bridgetown", 13.0975, -59.6167, 5},
    {"Belarus", "bo", "by", "blr", 53, 28, "Minsk", 53.9006, 27.559, 220},
    {"Belgium", "be", "be", "bel", 50.8333, 4, "Brussels", 50.8503, 4.3517, 76},
    {"Belize", "bh", "bz", "blz", 17.25, -88.75, "Belmopan", 17.251, -88.759, 76},
    {"Benin", "bn", "bj", "ben", 9.5, 2.25, "Porto-Novo", 6.4969, 2.6289, 38},
    {"Bermuda", "bd", "bm", "bmu", 32.3333, -64.75, "Hamilton", 32.2949, -64.7814, 5},
    {"Bhutan", "bt", "bt", "btn", 27.5, 90.5, "Thimphu", 27.4728, 89.639, 2334},
    {"Bolivia", "bl", "bo", "bol", -17, -65, "La Paz", -16.4897, -68.1193, 3640},
    {"Bosnia and Herzegovina", "bk", "ba", "bih", 44, 18, "Sarajevo", 43.8563, 18.4131, 518},
    {"Botswana", "bc", "bw", "bwa", -22, 24, "Gaborone", -24.6282, 25.9231, 1010},
    {"Brazil", "br", "br", "bra", -10, -55, "Brasilia", -15.7939, -47.8828, 1172},
    {"Brunei Darussalam", "bx", "bn", "brn", 4.5, 114.6667, "Bandar Seri Begawan", 4.9031, 114.9398, 10},
    {"Bulgaria", "bu", "bg", "bgr", 43, 25, "Sofia", 42.6977, 23.3219, 550},
    {"Burkina Faso", "uv", "bf", "bfa", 13, -2, "Ouagadougou", 12.3714, -1.5197, 305},
    {"Burundi", "by", "bi", "bdi", -3.5, 30, "Gitega", -3.4271, 29.9246, 1504},
    {"Cabo Verde", "cv", "cv", "cpv", 16, -24, "Praia", 14.933, -23.5133, 27},
    {"Cambodia", "cb", "kh", "khm", 13, 105, "Phnom Penh", 11.5564, 104.9282, 12},
    {"Cameroon", "cm", "cm", "cmr", 6, 12, "Yaounde", 3.848, 11.5021, 726},
    {"Canada", "ca", "ca", "can", 60, -95, "Ottawa", 45.4215, -75.6972, 70},
    {"Cayman Islands", "cj", "ky", "cym", 19.5, -80.5, "George Town", 19.2869, -81.3674, 3},
    {"Central African Republic", "ct", "cf", "caf", 7, 21, "Bangui", 4.3947, 18.5582, 369},
    {"Chad", "cd", "td", "tcd", 15, 19, "N'Djamena", 12.1348, 15.0557, 298},
    {"Chile", "ci", "cl", "chl", -30, -71, "Santiago", -33.4489, -70.6693, 570},
    {"China", "ch", "cn", "chn", 35, 105, "Beijing", 39.9042, 116.4074, 44},
    {"Colombia", "co", "co", "col", 4, -72, "Bogota", 4.711, -74.0721, 2640},
    {"Comoros", "cn", "km", "com", -12.1667, 44.25, "Moroni", -11.7172, 43.2473, 29},
    {"Congo", "cf", "cg", "cog", -1, 15, "Brazzaville", -4.2634, 15.2429, 320},
    {"Congo, The Democratic Republic of the", "cg", "cd", "cod", 0, 25, "Kinshasa", -4.4419, 15.2663, 240},
    {"Cook Islands", "cw", "ck", "cok", -21.2333, -159.7667, "Avarua", -21.2078, -159.775, 5},
    {"Costa Rica", "cs", "cr", "cri", 10, -84, "San Jose", 9.9281, -84.0907, 1170},
    {"Côte d'Ivoire", "iv", "ci", "civ", 8, -5, "Yamoussoukro", 6.8276, -5.2893, 213},
    {"Croatia", "hr", "hr", "hrv", 45.1667, 15.5, "Zagreb", 45.815, 15.9819, 158},
    {"Cuba", "cu", "cu", "cub", 21.5, -80, "Havana", 23.1136, -82.3666, 59},
    {"Cyprus", "cy", "cy", "cyp", 35, 33, "Nicosia", 35.1856, 33.3823, 220},
    {"Czechia", "ez", "cz", "cze", 49.75, 15.5, "Prague", 50.0755, 14.4378, 235},
    {"Denmark", "da", "dk", "dnk", 56, 10, "Copenhagen", 55.6761, 12.5683, 14},
    {"Djibouti", "dj", "dj", "dji", 11.5, 43, "Djibouti", 11.5721, 43.1456, 14},
    {"Dominica", "do", "dm", "dma", 15.4167, -61.3333, "Roseau", 15.3092, -61.3794, 44},
    {"Dominican Republic", "dr", "do", "dom", 19, -70.6667, "Santo Domingo", 18.4861, -69.9312, 14},
    {"Ecuador", "ec", "ec", "ecu", -2, -77.5, "Quito", -0.1807, -78.4678, 2850},
    {"Egypt", "eg", "eg", "egy", 27, 30, "Cairo", 30.0444, 31.2357, 23},
    {"El Salvador", "es", "sv", "slv", 13.8333, -88.9167, "San Salvador", 13.6929, -89.2182, 658},
    {"Equatorial Guinea", "ek", "gq", "gnq", 2, 10, "Malabo", 3.7504, 8.7371, 30},
    {"Eritrea", "er", "er", "eri", 15, 39, "Asmara", 15.3229, 38.9251, 2325},
    {"Estonia", "en", "ee", "est", 59, 26, "Tallinn", 59.437, 24.7536, 9},
    {"Eswatini", "wz", "sz", "swz", -26.5, 31.5, "Mbabane", -26.3054, 31.1367, 1243},
    {"Ethiopia", "et", "et", "eth", 8, 38, "Addis Ababa", 9.03, 38.74, 2355},
    {"Falkland Islands (Malvinas)", "fk", "fk", "flk", -51.75, -59, "Stanley", -51.6977, -57.8517, 10},
    {"Faroe Islands", "fo", "fo", "fro", 62, -7, "Torshavn", 62.0079, -6.7909, 20},
    {"Fiji", "fj", "fj", "fji", -18, 175, "Suva", -18.1248, 178.4501, 5},
    {"Finland", "fi", "fi", "fin", 64, 26, "Helsinki", 60.1699, 24.9384, 17},
    {"France", "fr", "fr", "fra", 46, 2, "Paris", 48.8566, 2.3522, 35},
    {"French Guiana", "fg", "gf", "guf", 4, -53, "Cayenne", 4.9224, -52.3135, 8},
    {"French Polynesia", "fp", "pf", "pyf", -15, -140, "Papeete", -17.5516, -149.5585, 5},
    {"Gabon", "gb", "ga", "gab", -1, 11.75, "Libreville", 0.4162, 9.4673, 13},
    {"Gambia", "ga", "gm", "gmb", 13.4667, -16.5667, "Banjul", 13.4549, -16.579, 5},
    {"Georgia", "gg", "ge", "geo", 42, 43.5, "Tbilisi", 41.7151, 44.8271, 490},
    {"Germany", "gm", "de", "deu", 51, 9, "Berlin", 52.52, 13.405, 34},
    {"Ghana", "gh", "gh", "gha", 8, -2, "Accra", 5.6037, -0.187, 61},
    {"Gibraltar", "gi", "gi", "gib", 36.1333, -5.35, "Gibraltar", 36.1408, -5.3536, 10},
    {"Greece", "gr", "gr", "grc", 39, 22, "Athens", 37.9838, 23.7275, 70},
    {"Greenland", "gl", "gl", "grl", 72, -40, "Nuuk", 64.1814, -51.6941, 5},
    {"Grenada", "gj", "gd", "grd", 12.1167, -61.6667, "Saint George's", 12.0561, -61.7488, 10},
    {"Guadeloupe", "gp", "gp", "glp", 16.25, -61.5833, "Basse-Terre", 15.9985, -61.7261, 12},
    {"Guam", "gq", "gu", "gum", 13.4667, 144.7833, "Hagatna", 13.4757, 144.7489, 5},
    {"Guatemala", "gt", "gt", "gtm", 15.5, -90.25, "Guatemala City", 14.6349, -90.5069, 1500},
    {"Guernsey", "gk", "gg", "ggy", 49.4667, -2.5833, "Saint Peter Port", 49.4553, -2.5366, 20},
    {"Guinea", "gv", "gn", "gin", 11, -10, "Conakry", 9.6412, -13.5784, 13},
    {"Guinea-Bissau", "pu", "gw", "gnb", 12, -15, "Bissau", 11.8817, -15.617, 10},
    {"Guyana", "gy", "gy", "guy", 5, -59, "Georgetown", 6.8013, -58.1551, 2},
    {"Haiti", "ha", "ht", "hti", 19, -72.4167, "Port-au-Prince", 18.5944, -72.3074, 98},
    {"Holy See (Vatican City State)", "vt", "va", "vat", 41.9, 12.45, "Vatican City", 41.9029, 12.4534, 75},
    {"Honduras", "ho", "hn", "hnd", 15, -86.5, "Tegucigalpa", 14.0723, -87.1921, 990},
    {"Hong Kong", "hk", "hk", "hkg", 22.25, 114.1667, "Victoria", 22.2855, 114.1577, 30},
    {"Hungary", "hu", "hu", "hun", 47, 20, "Budapest", 47.4979, 19.0402, 102},
    {"Iceland", "ic", "is", "isl", 65, -18, "Reykjavik", 64.1466, -21.9426, 20},
    {"India", "in", "in", "ind", 20, 77, "New Delhi", 28.6139, 77.209, 216},
    {"Indonesia", "id", "id", "idn", -5, 120, "Jakarta", -6.2088, 106.8456, 8},
    {"Iran", "ir", "ir", "irn", 32, 53, "Tehran", 35.6892, 51.389, 1190},
    {"Iraq", "iz", "iq", "irq", 33, 44, "Baghdad", 33.3152, 44.3661, 34},
    {"Ireland", "ei", "ie", "irl", 53, -8, "Dublin", 53.3498, -6.2603, 20},
    {"Isle of Man", "im", "im", "imn", 54.25, -4.5, "Douglas", 54.15, -4.4833, 20},
    {"Israel", "is", "il", "isr", 31.5, 34.75, "Jerusalem", 31.7683, 35.2137, 754},
    {"Italy", "it", "it", "ita", 42.8333, 12.8333, "Rome", 41.9028, 12.4964, 21},
    {"Jamaica", "jm", "jm", "jam", 18.25, -77.5, "Kingston", 17.9712, -76.7936, 9},
    {"Japan", "ja", "jp", "jpn", 36, 138, "Tokyo", 35.6762, 139.6503, 40},
    {"Jersey", "je", "je", "jey", 49.25, -2.1667, "Saint Helier", 49.1858, -2.11, 10},
    {"Jordan", "jo", "jo", "jor", 31, 36, "Amman", 31.9454, 35.9284, 773},
    {"Kazakhstan", "kz", "kz", "kaz", 48, 68, "Astana", 51.1605, 71.4704, 347},
    {"Kenya", "ke", "ke", "ken", 1, 38, "Nairobi", -1.2921, 36.8219, 1795},
    {"Kiribati", "kr", "ki", "kir", 1.4167, 173, "Tarawa", 1.4518, 173.0327, 3},
    {"Kuwait", "ku", "kw", "kwt", 29.3375, 47.6581, "Kuwait City", 29.3759, 47.9774, 5},
    {"Kyrgyzstan", "kg", "kg", "kgz", 41, 75, "Bishkek", 42.8746, 74.5698, 800},
    {"Laos", "la", "la", "lao", 18, 105, "Vientiane", 17.9757, 102.6331, 174},
    {"Latvia", "lg", "lv", "lva", 57, 25, "Riga", 56.9496, 24.1052, 6},
    {"Lebanon", "le", "lb", "lbn", 33.8333, 35.8333, "Beirut", 33.8938, 35.5018, 40},
    {"Lesotho", "lt", "ls", "lso", -29.5, 28.5, "Maseru", -29.3151, 27.4869, 1600},
    {"Liberia", "li", "lr", "lbr", 6.5, -9.5, "Monrovia", 6.3005, -10.7969, 10},
    {"Libya", "ly", "ly", "lby", 25, 17, "Tripoli", 32.8872, 13.1913, 81},
    {"Liechtenstein", "ls", "li", "lie", 47.2667, 9.5333, "Vaduz", 47.141, 9.5209, 455},
    {"Lithuania", "lh", "lt", "ltu", 56, 24, "Vilnius", 54.6872, 25.2797, 112},
    {"Luxembourg", "lu", "lu", "lux", 49.75, 6.1667, "Luxembourg", 49.6116, 6.1319, 300},
    {"Macao", "mc", "mo", "mac", 22.1667, 113.55, "Macau", 22.1987, 113.5439, 5},
    {"Madagascar", "ma", "mg", "mdg", -20, 47, "Antananarivo", -18.8792, 47.5079, 1280},
    {"Malawi", "mi", "mw", "mwi", -13.5, 34, "Lilongwe", -13.9626, 33.7741, 1050},
    {"Malaysia", "my", "my", "mys", 2.5, 112.5, "Kuala Lumpur", 3.139, 101.6869, 56},
    {"Maldives", "mv", "mv", "mdv", 3.25, 73, "Male", 4.1755, 73.5093, 2},
    {"Mali", "ml", "ml", "mli", 17, -4, "Bamako", 12.6392, -8.0029, 350},
    {"Malta", "mt", "mt", "mlt", 35.8333, 14.5833, "Valletta", 35.8989, 14.5146, 56},
    {"Marshall Islands", "rm", "mh", "mhl", 9, 168, "Majuro", 7.0897, 171.3803, 3},
    {"Martinique", "mb", "mq", "mtq", 14.6667, -61, "Fort-de-France", 14.6161, -61.0588, 5},
    {"Mauritania", "mr", "mr", "mrt", 20, -12, "Nouakchott", 18.0735, -15.9582, 7},
    {"Mauritius", "mp", "mu", "mus", -20.2833, 57.55, "Port Louis", -20.1609, 57.5012, 5},
    {"Mayotte", "mf", "yt", "myt", -12.8333, 45.1667, "Mamoudzou", -12.7806, 45.2278, 10},
    {"Mexico", "mx", "mx", "mex", 23, -102, "Mexico City", 19.4326, -99.1332, 2240},
    {"Micronesia, Federated States of", "fm", "fm", "fsm", 6.9167, 158.25, "Palikir", 6.9248, 158.1618, 80},
    {"Moldova", "md", "md", "mda", 47, 29, "Chisinau", 47.0105, 28.8638, 85},
    {"Monaco", "mn", "mc", "mco", 43.7333, 7.4, "Monaco", 43.7384, 7.4246, 50},
    {"Mongolia", "mg", "mn", "mng", 46, 105, "Ulaanbaatar", 47.8864, 106.9057, 1350},
    {"Montenegro", "mj", "me", "mne", 42.5, 19.3, "Podgorica", 42.4304, 19.2594, 44},
    {"Montserrat", "mh", "ms", "msr", 16.75, -62.2, "Brades", 16.7918, -62.2106, 150},
    {"Morocco", "mo", "ma", "mar", 32, -5, "Rabat", 34.0209, -6.8416, 75},
    {"Mozambique", "mz", "mz", "moz", -18.25, 35, "Maputo", -25.9692, 32.5732, 47},
    {"Myanmar", "bm", "mm", "mmr", 22, 98, "Naypyidaw", 19.7633, 96.0785, 115},
    {"Namibia", "wa", "na", "nam", -22, 17, "Windhoek", -22.5609, 17.0658, 1655},
    {"Nauru", "nr", "nr", "nru", -0.5333, 166.9167, "Yaren", -0.5477, 166.9209, 5},
    {"Nepal", "np", "np", "npl", 28, 84, "Kathmandu", 27.7172, 85.324, 1400},
    {"Netherlands", "nl", "nl", "nld", 52.5, 5.75, "Amsterdam", 52.3676, 4.9041, -2},
    {"New Caledonia", "nc", "nc", "ncl", -21.5, 165.5, "Noumea", -22.2758, 166.458, 5},
    {"New Zealand", "nz", "nz", "nzl", -41, 174, "Wellington", -41.2865, 174.7762, 20},
    {"Nicaragua", "nu", "ni", "nic", 13, -85, "Managua", 12.114, -86.2362, 83},
    {"Niger", "ng", "ne", "ner", 16, 8, "Niamey", 13.5116, 2.1254, 207},
    {"Nigeria", "ni", "ng", "nga", 10, 8, "Abuja", 9.0765, 7.3986, 476},
    {"Niue", "ne", "nu", "niu", -19.0333, -169.8667, "Alofi", -19.0595, -169.9187, 20},
    {"North Korea", "kn", "kp", "prk", 40, 127, "Pyongyang", 39.0392, 125.7625, 38},
    {"North Macedonia", "mk", "mk", "mkd", 41.8333, 22, "Skopje", 41.9981, 21.4254, 240},
    {"Northern Mariana Islands", "cq", "mp", "mnp", 15.2, 145.75, "Saipan", 15.1833, 145.75, 5},
    {"Norway", "no", "no", "nor", 62, 10, "Oslo", 59.9139, 10.7522, 23},
    {"Oman", "mu", "om", "omn", 21, 57, "Muscat", 23.588, 58.3829, 15},
    {"Pakistan", "pk", "pk", "pak", 30, 70, "Islamabad", 33.6844, 73.0479, 540},
    {"Palau", "ps", "pw", "plw", 7.5, 134.5, "Ngerulmud", 7.5006, 134.6242, 10},
    {"Palestine, State of", "we", "ps", "pse", 32, 35.25, "Ramallah", 31.9038, 35.2034, 872},
    {"Panama", "pm", "pa", "pan", 9, -80, "Panama City", 8.9824, -79.5199, 10},
    {"Papua New Guinea", "pp", "pg", "png", -6, 147, "Port Moresby", -9.4438, 147.1803, 40},
    {"Paraguay", "pa", "py", "pry", -23, -58, "Asuncion", -25.2637, -57.5759, 43},
    {"Peru", "pe", "pe", "per", -10, -76, "Lima", -12.0464, -77.0428, 154},
    {"Philippines", "rp", "ph", "phl", 13, 122, "Manila", 14.5995, 120.9842, 13},
    {"Poland", "pl", "pl", "pol", 52, 20, "Warsaw", 52.2297, 21.0122, 100},
    {"Portugal", "po", "pt", "prt", 39.5, -8, "Lisbon", 38.7223, -9.1393, 45},
    {"Puerto Rico", "rq", "pr", "pri", 18.25, -66.5, "San Juan", 18.4655, -66.1057, 8},
    {"Qatar", "qa", "qa", "qat", 25.5, 51.25, "Doha", 25.2854, 51.531, 10},
    {"Réunion", "re", "re", "reu", -21.1, 55.6, "Saint-Denis", -20.8821, 55.4507, 50},
    {"Romania", "ro", "ro", "rou", 46, 25, "Bucharest", 44.4268, 26.1025, 70},
    {"Russian Federation", "rs", "ru", "rus", 60, 100, "Moscow", 55.7558, 37.6173, 156},
    {"Rwanda", "rw", "rw", "rwa", -2, 30, "Kigali", -1.9706, 30.1044, 1567},
    {"Saint Helena", "sh", "sh", "shn", -15.9333, -5.7, "Jamestown", -15.9387, -5.7168, 10},
    {"Saint Kitts and Nevis", "sc", "kn", "kna", 17.3333, -62.75, "Basseterre", 17.3026, -62.7177, 15},
    {"Saint Lucia", "st", "lc", "lca", 13.8833, -60.9667, "Castries", 14.0101, -60.9875, 5},
    {"Saint Pierre and Miquelon", "sb", "pm", "spm", 46.8333, -56.3333, "Saint-Pierre", 46.7811, -56.1764, 5},
    {"Saint Vincent and the Grenadines", "vc", "vc", "vct", 13.25, -61.2, "Kingstown", 13.1579, -61.2248, 10},
    {"Samoa", "ws", "ws", "wsm", -13.5833, -172.3333, "Apia", -13.8507, -171.7514, 2},
    {"San Marino", "sm", "sm", "smr", 43.7667, 12.4167, "San Marino", 43.9424, 12.4578, 650},
    {"Sao Tome and Principe", "tp", "st", "stp", 1, 7, "Sao Tome", 0.3365, 6.7273, 10},
    {"Saudi Arabia", "sa", "sa", "sau", 25, 45, "Riyadh", 24.7136, 46.6753, 612},
    {"Senegal", "sg", "sn", "sen", 14, -14, "Dakar", 14.7167, -17.4677, 22},
    {"Serbia", "ri", "rs", "srb", 44, 21, "Belgrade", 44.7866, 20.4489, 117},
    {"Seychelles", "se", "sc", "syc", -4.5833, 55.6667, "Victoria", -4.6191, 55.4513, 5},
    {"Sierra Leone", "sl", "sl", "sle", 8.5, -11.5, "Freetown", 8.4657, -13.2317, 26},
    {"Singapore", "sn", "sg", "sgp", 1.3667, 103.8, "Singapore", 1.3521, 103.8198, 15},
    {"Slovakia", "lo", "sk", "svk", 48.6667, 19.5, "Bratislava", 48.1486, 17.1077, 140},
    {"Slovenia", "si", "si", "svn", 46.1167, 14.8167, "Ljubljana", 46.0569, 14.5058, 295},
    {"Solomon Islands", "bp", "sb", "slb", -8, 159, "Honiara", -9.4456, 159.9729, 8},
    {"Somalia", "so", "so", "som", 10, 49, "Mogadishu", 2.0469, 45.3182, 9},
    {"South Africa", "sf", "za", "zaf", -29, 24, "Pretoria", -25.7479, 28.2293, 1339},
    {"South Korea", "ks", "kr", "kor", 37, 127.5, "Seoul", 37.5665, 126.978, 38},
    {"South Sudan", "od", "ss", "ssd", 8, 30, "Juba", 4.8594, 31.5713, 550},
    {"Spain", "sp", "es", "esp", 40, -4, "Madrid", 40.4168, -3.7038, 667},
    {"Sri Lanka", "ce", "lk", "lka", 7, 81, "Colombo", 6.9271, 79.8612, 5},
    {"Sudan", "su", "sd", "sdn", 15, 30, "Khartoum", 15.5007, 32.5599, 381},
    {"Suriname", "ns", "sr", "sur", 4, -56, "Paramaribo", 5.852, -55.2038, 3},
    {"Svalbard and Jan Mayen", "sv", "sj", "sjm", 78, 20, "Longyearbyen", 78.2232, 15.6267, 10},
    {"Sweden", "sw", "se", "swe", 62, 15, "Stockholm", 59.3293, 18.0686, 28},
    {"Switzerland", "sz", "ch", "che", 47, 8, "Bern", 46.948, 7.4474, 540},
    {"Syria", "sy", "sy", "syr", 35, 38, "Damascus", 33.5138, 36.2765, 680},
    {"Taiwan", "tw", "tw", "twn", 23.5, 121, "Taipei", 25.033, 121.5654, 9},
    {"Tajikistan", "ti", "tj", "tjk", 39, 71, "Dushanbe", 38.5598, 68.787, 800},
    {"Tanzania", "tz", "tz", "tza", -6, 35, "Dodoma", -6.163, 35.7516, 1120},
    {"Thailand", "th", "th", "tha", 15, 100, "Bangkok", 13.7563, 100.5018, 2},
    {"Timor-Leste", "tt", "tl", "tls", -8.8333, 125.9167, "Dili", -8.5569, 125.5603, 11},
    {"Togo", "to", "tg", "tgo", 8, 1.1667, "Lome", 6.1725, 1.2314, 10},
    {"Tonga", "tn", "to", "ton", -20, -175, "Nuku'alofa", -21.1394, -175.2018, 3},
    {"Trinidad and Tobago", "td", "tt", "tto", 11, -61, "Port of Spain", 10.6596, -61.5089, 10},
    {"Tunisia", "ts", "tn", "tun", 34, 9, "Tunis", 36.8065, 10.1815, 4},
    {"Türkiye", "tu", "tr", "tur", 39, 35, "Ankara", 39.9334, 32.8597, 938},
    {"Turkmenistan", "tx", "tm", "tkm", 40, 60, "Ashgabat", 37.9601, 58.3261, 219},
    {"Turks and Caicos Islands", "tk", "tc", "tca", 21.75, -71.5833, "Cockburn Town", 21.4612, -71.1419, 5},
    {"Tuvalu", "tv", "tv", "tuv", -8, 178, "Funafuti", -8.5211, 179.1983, 2},
    {"Uganda", "ug", "ug", "uga", 1, 32, "Kampala", 0.3476, 32.5825, 1190},
    {"Ukraine", "up", "ua", "ukr", 49, 32, "Kyiv", 50.4501, 30.5234, 179},
    {"United Arab Emirates", "ae", "ae", "are", 24, 54, "Abu Dhabi", 24.4539, 54.3773, 27},
    {"United Kingdom", "uk", "gb", "gbr", 54, -2, "London", 51.5074, -0.1278, 11},
    {"United States", "us", "us", "usa", 38, -97, "Washington", 38.9072, -77.0369, 22},
    {"Uruguay", "uy", "uy", "ury", -33, -56, "Montevideo", -34.9011, -56.1645, 43},
    {"Uzbekistan", "uz", "uz", "uzb", 41, 64, "Tashkent", 41.2995, 69.2401, 455},
    {"Vanuatu", "nh", "vu", "vut", -16, 167, "Port Vila", -17.7333, 168.3273, 5},
    {"Venezuela", "ve", "ve", "ven", 8, -66, "Caracas", 10.4806, -66.9036, 900},
    {"Vietnam", "vm", "vn", "vnm", 16.1667, 107.8333, "Hanoi", 21.0278, 105.8342, 12},
    {"Virgin Islands, British", "vi", "vg", "vgb", 18.5, -64.5, "Road Town", 18.4207, -64.6399, 5},
    {"Virgin Islands, U.S.", "vq", "vi", "vir", 18.3333, -64.8333, "Charlotte Amalie", 18.3419, -64.9307, 5},
    {"Wallis and Futuna", "wf", "wf", "wlf", -13.3, -176.2, "Mata-Utu", -13.2825, -176.1736, 5},
    {"Western Sahara", "wi", "eh", "esh", 24.5, -13, "Laayoune", 27.1253, -13.1625, 65},
    {"Yemen", "ym", "ye", "yem", 15, 48, "Sanaa", 15.3694, 44.191, 2250},
    {"Zambia", "za", "zm", "zmb", -15, 30, "Lusaka", -15.3875, 28.3228, 1279},
    {"Zimbabwe", "zi", "zw", "zwe", -20, 30, "Harare", -17.8292, 31.054, 1480},
}};

}  // namespace quor
