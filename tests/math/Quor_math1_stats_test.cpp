// Tests of the array statistics and the compensated sum of Quor_math1, including the
// univariate reference data sets of NIST's StRD with their certified mean and deviation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/Quor_univconst.h"
#include "math/Quor_math1.h"

namespace quor {
namespace {

// ---- StRD univariate data (public domain), one value per element ----------------------------

const double kLew[] = {
    -213, -564, -35, -15, 141, 115, -420, -360, 203, -338, -431, 194, -220, -513,
    154, -125, -559, 92, -21, -579, -52, 99, -543, -175, 162, -457, -346, 204,
    -300, -474, 164, -107, -572, -8, 83, -541, -224, 180, -420, -374, 201, -236,
    -531, 83, 27, -564, -112, 131, -507, -254, 199, -311, -495, 143, -46, -579,
    -90, 136, -472, -338, 202, -287, -477, 169, -124, -568, 17, 48, -568, -135,
    162, -430, -422, 172, -74, -577, -13, 92, -534, -243, 194, -355, -465, 156,
    -81, -578, -64, 139, -449, -384, 193, -198, -538, 110, -44, -577, -6, 66,
    -552, -164, 161, -460, -344, 205, -281, -504, 134, -28, -576, -118, 156, -437,
    -381, 200, -220, -540, 83, 11, -568, -160, 172, -414, -408, 188, -125, -572,
    -32, 139, -492, -321, 205, -262, -504, 142, -83, -574, 0, 48, -571, -106,
    137, -501, -266, 190, -391, -406, 194, -186, -553, 83, -13, -577, -49, 103,
    -515, -280, 201, 300, -506, 131, -45, -578, -80, 138, -462, -361, 201, -211,
    -554, 32, 74, -533, -235, 187, -372, -442, 182, -147, -566, 25, 68, -535,
    -244, 194, -351, -463, 174, -125, -570, 15, 72, -550, -190, 172, -424, -385,
    198, -218, -536, 96,
};
// The values spread widely, with a deviation of about 292 around a mean of 519, so little cancels
// when the mean is subtracted and both digit floors can be 14.
const double kLottery[] = {
    162, 671, 933, 414, 788, 730, 817, 33, 536, 875, 670, 236, 473, 167, 877, 980,
    316, 950, 456, 92, 517, 557, 956, 954, 104, 178, 794, 278, 147, 773, 437, 435,
    502, 610, 582, 780, 689, 562, 964, 791, 28, 97, 848, 281, 858, 538, 660, 972,
    671, 613, 867, 448, 738, 966, 139, 636, 847, 659, 754, 243, 122, 455, 195, 968,
    793, 59, 730, 361, 574, 522, 97, 762, 431, 158, 429, 414, 22, 629, 788, 999,
    187, 215, 810, 782, 47, 34, 108, 986, 25, 644, 829, 630, 315, 567, 919, 331,
    207, 412, 242, 607, 668, 944, 749, 168, 864, 442, 533, 805, 372, 63, 458, 777,
    416, 340, 436, 140, 919, 350, 510, 572, 905, 900, 85, 389, 473, 758, 444, 169,
    625, 692, 140, 897, 672, 288, 312, 860, 724, 226, 884, 508, 976, 741, 476, 417,
    831, 15, 318, 432, 241, 114, 799, 955, 833, 358, 935, 146, 630, 830, 440, 642,
    356, 373, 271, 715, 367, 393, 190, 669, 8, 861, 108, 795, 269, 590, 326, 866,
    64, 523, 862, 840, 219, 382, 998, 4, 628, 305, 747, 247, 34, 747, 729, 645,
    856, 974, 24, 568, 24, 694, 608, 480, 410, 729, 947, 293, 53, 930, 223, 203,
    677, 227, 62, 455, 387, 318, 562, 242, 428, 968,
};
// All values lie between 2.0013 and 2.0027. Subtracting the mean cancels the leading digits, which
// costs the deviation more than three of them; hence its floor of 12 where the mean has 14.
const double kMavro[] = {
    2.00180, 2.00170, 2.00180, 2.00190, 2.00180, 2.00170, 2.00150, 2.00140, 2.00150, 2.00150,
    2.00170, 2.00180, 2.00180, 2.00190, 2.00190, 2.00210, 2.00200, 2.00160, 2.00140, 2.00130,
    2.00130, 2.00150, 2.00150, 2.00160, 2.00150, 2.00140, 2.00130, 2.00140, 2.00150, 2.00140,
    2.00150, 2.00160, 2.00150, 2.00160, 2.00190, 2.00200, 2.00200, 2.00210, 2.00220, 2.00230,
    2.00240, 2.00250, 2.00270, 2.00260, 2.00260, 2.00260, 2.00270, 2.00260, 2.00250, 2.00240,
};
// Holds 100 values, which the two-dimensional test cuts into ten rows of 10. That test steps
// through the table by 10, so the length must stay a multiple of 10.
const double kMichelso[] = {
    299.85, 299.74, 299.90, 300.07, 299.93, 299.85, 299.95, 299.98, 299.98, 299.88,
    300.00, 299.98, 299.93, 299.65, 299.76, 299.81, 300.00, 300.00, 299.96, 299.96,
    299.96, 299.94, 299.96, 299.94, 299.88, 299.80, 299.85, 299.88, 299.90, 299.84,
    299.83, 299.79, 299.81, 299.88, 299.88, 299.83, 299.80, 299.79, 299.76, 299.80,
    299.88, 299.88, 299.88, 299.86, 299.72, 299.72, 299.62, 299.86, 299.97, 299.95,
    299.88, 299.91, 299.85, 299.87, 299.84, 299.84, 299.85, 299.84, 299.84, 299.84,
    299.89, 299.81, 299.81, 299.82, 299.80, 299.77, 299.76, 299.74, 299.75, 299.76,
    299.91, 299.92, 299.89, 299.86, 299.88, 299.72, 299.84, 299.85, 299.85, 299.78,
    299.89, 299.84, 299.78, 299.81, 299.76, 299.81, 299.79, 299.81, 299.82, 299.85,
    299.87, 299.87, 299.81, 299.74, 299.81, 299.94, 299.95, 299.80, 299.81, 299.87,
};
// The first 5000 decimal digits of pi, one value each.
constexpr char kPiDigits[] =
    "314159265358979323846264338327950288419716939937510582097494459230781640628620899862803482"
    "534211706798214808651328230664709384460955058223172535940812848111745028410270193852110555"
    "964462294895493038196442881097566593344612847564823378678316527120190914564856692346034861"
    "045432664821339360726024914127372458700660631558817488152092096282925409171536436789259036"
    "001133053054882046652138414695194151160943305727036575959195309218611738193261179310511854"
    "807446237996274956735188575272489122793818301194912983367336244065664308602139494639522473"
    "719070217986094370277053921717629317675238467481846766940513200056812714526356082778577134"
    "275778960917363717872146844090122495343014654958537105079227968925892354201995611212902196"
    "086403441815981362977477130996051870721134999999837297804995105973173281609631859502445945"
    "534690830264252230825334468503526193118817101000313783875288658753320838142061717766914730"
    "359825349042875546873115956286388235378759375195778185773053217122680661300192787661119590"
    "921642019893809525720106548586327886593615338182796823030195203530185296899577362259941389"
    "124972177528347913151557485724245415069595082953311686172785588907509838175463746493931925"
    "506040092770167113900984882401285836160356370766010471018194295559619894676783744944825537"
    "977472684710404753464620804668425906949129331367702898915210475216205696602405803815019351"
    "125338243003558764024749647326391419927260426992279678235478163600934172164121992458631503"
    "028618297455570674983850549458858692699569092721079750930295532116534498720275596023648066"
    "549911988183479775356636980742654252786255181841757467289097777279380008164706001614524919"
    "217321721477235014144197356854816136115735255213347574184946843852332390739414333454776241"
    "686251898356948556209921922218427255025425688767179049460165346680498862723279178608578438"
    "382796797668145410095388378636095068006422512520511739298489608412848862694560424196528502"
    "221066118630674427862203919494504712371378696095636437191728746776465757396241389086583264"
    "599581339047802759009946576407895126946839835259570982582262052248940772671947826848260147"
    "699090264013639443745530506820349625245174939965143142980919065925093722169646151570985838"
    "741059788595977297549893016175392846813826868386894277415599185592524595395943104997252468"
    "084598727364469584865383673622262609912460805124388439045124413654976278079771569143599770"
    "012961608944169486855584840635342207222582848864815845602850601684273945226746767889525213"
    "852254995466672782398645659611635488623057745649803559363456817432411251507606947945109659"
    "609402522887971089314566913686722874894056010150330861792868092087476091782493858900971490"
    "967598526136554978189312978482168299894872265880485756401427047755513237964145152374623436"
    "454285844479526586782105114135473573952311342716610213596953623144295248493718711014576540"
    "359027993440374200731057853906219838744780847848968332144571386875194350643021845319104848"
    "100537061468067491927819119793995206141966342875444064374512371819217999839101591956181467"
    "514269123974894090718649423196156794520809514655022523160388193014209376213785595663893778"
    "708303906979207734672218256259966150142150306803844773454920260541466592520149744285073251"
    "866600213243408819071048633173464965145390579626856100550810665879699816357473638405257145"
    "910289706414011097120628043903975951567715770042033786993600723055876317635942187312514712"
    "053292819182618612586732157919841484882916447060957527069572209175671167229109816909152801"
    "735067127485832228718352093539657251210835791513698820914442100675103346711031412671113699"
    "086585163983150197016515116851714376576183515565088490998985998238734552833163550764791853"
    "589322618548963213293308985706420467525907091548141654985946163718027098199430992448895757"
    "128289059232332609729971208443357326548938239119325974636673058360414281388303203824903758"
    "985243744170291327656180937734440307074692112019130203303801976211011004492932151608424448"
    "596376698389522868478312355265821314495768572624334418930396864262434107732269780280731891"
    "544110104468232527162010526522721116603966655730925471105578537634668206531098965269186205"
    "647693125705863566201855810072936065987648611791045334885034611365768675324944166803962657"
    "978771855608455296541266540853061434443185867697514566140680070023787765913440171274947042"
    "056223053899456131407112700040785473326993908145466464588079727082668306343285878569830523"
    "580893306575740679545716377525420211495576158140025012622859413021647155097925923099079654"
    "737612551765675135751782966645477917450112996148903046399471329621073404375189573596145890"
    "193897131117904297828564750320319869151402870808599048010941214722131794764777262241425485"
    "454033215718530614228813758504306332175182979866223717215916077166925474873898665494945011"
    "465406284336639379003976926567214638530673609657120918076383271664162748888007869256029022"
    "847210403172118608204190004229661711963779213375751149595015660496318629472654736425230817"
    "703675159067350235072835405670403867435136222247715891504953098444893330963408780769325993"
    "97805419341447377441842631298608099888687413260472";

// Turns each character into its value 0 to 9 and stops at the terminating zero of the literal.
std::vector<double> PiDigitsData() {
  std::vector<double> v;
  for (const char* p = kPiDigits; *p; ++p) v.push_back(*p - '0');
  return v;
}

// NumAcc2..4: a middle value and then 500 pairs of the values 0.1 below and above it, each
// read as a decimal text (as from a data file), not computed.
std::vector<double> NumAccData(double Middle, double Below, double Above) {
  // The certified figures can be checked by hand: 1000 of the 1001 values are 0.1 away from the
  // middle, so the squares add up to 10. Divided by 1000 that is a variance of 0.01 and a
  // deviation of 0.1.
  std::vector<double> v{Middle};
  for (int i = 0; i < 500; ++i) {
    v.push_back(Below);
    v.push_back(Above);
  }
  return v;
}

// Correct significant digits of Computed against Certified, capped at 15.
double LogRelativeError(double Computed, double Certified) {
  // Keeps exact hits away from the logarithm of 0, and from 0 / 0 if both numbers are 0. Otherwise
  // Certified must not be 0, because the error is taken relative to it.
  if (Computed == Certified) return 15;
  // A computed 0.1000001 against 0.1 is off by 1e-6 of the value, which counts as 6 digits. An
  // error larger than the value itself gives a negative count.
  const double lre = -std::log10(std::fabs(Computed - Certified) / std::fabs(Certified));
  return lre > 15 ? 15 : lre;
}

// One reference data set with its certified figures. The last two fields are the lowest digit
// counts, as given by LogRelativeError, that still pass.
struct TStrdCase {
  const char* Name;
  std::vector<double> Data;
  double Mean;
  double StdDev;
  double MinMeanDigits;
  double MinStdDevDigits;
};

// The digit floors sit a little below what a one-pass sum of deviations achieves; the values
// of NumAcc3 and NumAcc4 are themselves stored with errors of about 1e-10 and 1e-9.
TEST(Math1Stats, StrdCertifiedMeanAndStdDev) {
  // The floors of the last two sets follow from how their values are stored: an error of 1e-10
  // against a deviation of 0.1 leaves about 9 digits, and 1e-9 leaves about 8. NumAcc1 can be done
  // by hand: deviations -1, 1 and 0 give 2 / 2 = 1.
  const TStrdCase cases[] = {
      {"PiDigits", PiDigitsData(), 4.53480000000000, 2.86733906028871, 14, 14},
      {"Lottery", {std::begin(kLottery), std::end(kLottery)}, 518.958715596330, 291.699727470969, 14, 14},
      {"Lew", {std::begin(kLew), std::end(kLew)}, -177.435000000000, 277.332168044316, 14, 14},
      {"Mavro", {std::begin(kMavro), std::end(kMavro)}, 2.00185600000000, 0.000429123454003053, 14, 12},
      {"Michelso", {std::begin(kMichelso), std::end(kMichelso)}, 299.852400000000, 0.0790105478190518, 14, 12.5},
      {"NumAcc1", {10000001, 10000003, 10000002}, 10000002, 1, 14, 14},
      {"NumAcc2", NumAccData(1.2, 1.1, 1.3), 1.2, 0.1, 14, 13},
      {"NumAcc3", NumAccData(1000000.2, 1000000.1, 1000000.3), 1000000.2, 0.1, 14, 9},
      {"NumAcc4", NumAccData(10000000.2, 10000000.1, 10000000.3), 10000000.2, 0.1, 14, 7.5},
  };
  for (const TStrdCase& c : cases) {
    SCOPED_TRACE(c.Name);
    double mean = 0, var = 0;
    // An ASSERT, because mean and var mean nothing after a failure. It leaves the whole test, so
    // the sets that follow are not run either.
    ASSERT_EQ(MeanVarOfArray(c.Data, 0, static_cast<int>(c.Data.size()) - 1, mean, var), 0);
    const double meanDigits = LogRelativeError(mean, c.Mean);
    // The function returns the variance while the certified figure is the standard deviation, so
    // the root is taken before comparing.
    const double sdDigits = LogRelativeError(std::sqrt(var), c.StdDev);
    // Printed for passing sets too, so that a loss of accuracy can be seen before it reaches a
    // floor.
    std::printf("[ StRD     ] %-9s n=%5zu  mean %5.2f digits  std.dev. %5.2f digits\n", c.Name,
                c.Data.size(), meanDigits, sdDigits);
    EXPECT_GE(meanDigits, c.MinMeanDigits);
    EXPECT_GE(sdDigits, c.MinStdDevDigits);
  }
}

// The same data as one 2-D array (rows of 10), visited row by row.
TEST(Math1Stats, StrdThroughTwoDimensions) {
  TDouble2DArray rows;
  // Each row is built from a pointer pair 10 elements apart. With a length that is no multiple of
  // 10 the last pair would reach past the table.
  for (size_t i = 0; i < std::size(kMichelso); i += 10)
    rows.emplace_back(kMichelso + i, kMichelso + i + 10);
  double mean = 0, var = 0;
  // The bounds are inclusive and come as first row, first column, last row, last column.
  ASSERT_EQ(MeanVarOfArray(rows, 0, 0, 9, 9, mean, var), 0);
  // The same floors as for this data in one dimension, so going through rows may not cost
  // accuracy.
  EXPECT_GE(LogRelativeError(mean, 299.852400000000), 14);
  EXPECT_GE(LogRelativeError(std::sqrt(var), 0.0790105478190518), 12.5);
}

// ---- MeanVarOfArray and MinMaxOfArray ---------------------------------------------------------

TEST(Math1Stats, MeanVarSmallCases) {
  // The divisor is n - 1. For 1 and 3 the squares add up to 2, and 2 / 1 = 2; for 1, 2, 3 it is 2
  // / 2 = 1. Dividing by n would give 1 and 2/3 instead.
  struct {
    std::vector<double> Data;
    double Mean;
    double Variance;
  } const cases[] = {
      {{1, 3}, 2, 2},  // the sample variance of two values, not a stand-in
      {{1, 2, 3}, 2, 1},
      {{2, 2, 2}, 2, 0},
      {{5}, 5, 1},  // one value has no variance: the stand-in 1
  };
  for (const auto& c : cases) {
    // Starts at -1, a value that none of the cases expects, so an output that was never written
    // shows up.
    double mean = -1, var = -1;
    EXPECT_EQ(MeanVarOfArray(c.Data, 0, static_cast<int>(c.Data.size()) - 1, mean, var), 0);
    EXPECT_EQ(mean, c.Mean);
    EXPECT_EQ(var, c.Variance);
  }
}

TEST(Math1Stats, MeanVarRangesAndErrors) {
  const std::vector<double> d{10, 1, 2, 3, 20};
  double mean = -1, var = -1;
  // Both bounds are inclusive: 1..3 takes the values 1, 2, 3 and leaves out the 10 and the 20 at
  // the ends.
  EXPECT_EQ(MeanVarOfArray(d, 1, 3, mean, var), 0);
  EXPECT_EQ(mean, 2);
  EXPECT_EQ(var, 1);
  // A low bound below 0, a high bound equal to the size, and a range that lies wholly behind the
  // last element. On an error both outputs are set to 0 and do not keep their old values.
  for (auto [lo, hi] : {std::pair{-1, 2}, std::pair{0, 5}, std::pair{5, 5}}) {
    // Set anew in each round, since the round before left both at 0, which is just what is
    // expected here.
    mean = var = -1;
    EXPECT_EQ(MeanVarOfArray(d, lo, hi, mean, var), -1) << lo << ".." << hi;
    EXPECT_EQ(mean, 0);
    EXPECT_EQ(var, 0);
  }
  mean = var = -1;
  // A range whose low bound is above its high one is no error: the result is 0, as on success, and
  // both outputs are 0.
  EXPECT_EQ(MeanVarOfArray(d, 3, 2, mean, var), 0);  // empty range
  EXPECT_EQ(mean, 0);
  EXPECT_EQ(var, 0);
  // For an array without elements 0..0 is not an empty range but one that asks for a missing
  // element, so it is an error.
  EXPECT_EQ(MeanVarOfArray(std::vector<double>{}, 0, 0, mean, var), -1);
}

TEST(Math1Stats, MeanVarTwoDimensions) {
  // The nines frame the block that is read, so a slip by one row or column would change the mean.
  // The block holds 1 2 3 4: mean 2.5, squares 2.25 + 0.25 + 0.25 + 2.25 = 5, divided by 3.
  const TDouble2DArray m{{9, 9, 9}, {9, 1, 2}, {9, 3, 4}};
  double mean = 0, var = 0;
  EXPECT_EQ(MeanVarOfArray(m, 1, 1, 2, 2, mean, var), 0);
  EXPECT_EQ(mean, 2.5);
  EXPECT_DOUBLE_EQ(var, 5.0 / 3.0);
  EXPECT_EQ(MeanVarOfArray(m, 1, 1, 3, 2, mean, var), -1);
  EXPECT_EQ(MeanVarOfArray(m, 1, 1, 2, 3, mean, var), -1);
  // Rows shorter than the first one would be read past their end.
  const TDouble2DArray ragged{{1, 2, 3}, {4}};
  EXPECT_EQ(MeanVarOfArray(ragged, 0, 0, 1, 2, mean, var), -1);
  // The short second row does no harm here, since only column 0 is asked for and both rows have
  // it: 1 and 4 give 2.5.
  EXPECT_EQ(MeanVarOfArray(ragged, 0, 0, 1, 0, mean, var), 0);
  EXPECT_EQ(mean, 2.5);
}

// Among equal extremes the first one counts: 1 stands at 1 and 2, 7 at 3 and 4, and the indices
// reported are 1 and 3.
TEST(Math1Stats, MinMaxReportsFirstExtremes) {
  const std::vector<double> d{3, 1, 1, 7, 7};
  double mn = 0, mx = 0;
  int imn = -5, imx = -5;
  EXPECT_EQ(MinMaxOfArray(d, 0, 4, mn, mx, imn, imx), 0);
  EXPECT_EQ(mn, 1);
  EXPECT_EQ(imn, 1);
  EXPECT_EQ(mx, 7);
  EXPECT_EQ(imx, 3);
  // The index refers to the whole array and not to the start of the range, so the 7 found first in
  // 3..4 is reported at 3 and not at 0.
  EXPECT_EQ(MinMaxOfArray(d, 3, 4, mn, mx, imn, imx), 0);
  EXPECT_EQ(mn, 7);
  EXPECT_EQ(imn, 3);
}

// When nothing is read, the minimum is the largest double and the maximum its negative, with both
// indices 0. An empty range still returns 0, so there the result code does not tell that no value
// was found, but a minimum above the maximum does.
TEST(Math1Stats, MinMaxInvalidOrEmptyRange) {
  const std::vector<double> d{3, 1, 7};
  const double big = static_cast<double>(uc_MaxDouble);
  struct {
    int Low, High, Result;
  } const cases[] = {{-1, 2, -1}, {0, 3, -1}, {2, 1, 0}};
  for (const auto& c : cases) {
    double mn = 0, mx = 0;
    // Starts at -5 so that the 0 expected below must have been written by the call.
    int imn = -5, imx = -5;
    EXPECT_EQ(MinMaxOfArray(d, c.Low, c.High, mn, mx, imn, imx), c.Result) << c.Low << ".." << c.High;
    EXPECT_EQ(mn, big);
    EXPECT_EQ(mx, -big);
    EXPECT_EQ(imn, 0);
    EXPECT_EQ(imx, 0);
  }
}

// The positions come back as row and column, the pair of the minimum before that of the maximum,
// and count from the start of the whole array.
TEST(Math1Stats, MinMaxTwoDimensions) {
  const TDouble2DArray m{{5, 0, 5}, {9, 2, 9}, {0, 5, 1}};
  double mn = 0, mx = 0;
  int mn1 = -1, mn2 = -1, mx1 = -1, mx2 = -1;
  // Row by row: the first 0 is at (0, 1), the first 9 at (1, 0).
  EXPECT_EQ(MinMaxOfArray(m, 0, 0, 2, 2, mn, mx, mn1, mn2, mx1, mx2), 0);
  EXPECT_EQ(mn, 0);
  EXPECT_EQ(mn1, 0);
  EXPECT_EQ(mn2, 1);
  EXPECT_EQ(mx, 9);
  EXPECT_EQ(mx1, 1);
  EXPECT_EQ(mx2, 0);
  // Without row 0 and column 0 the cells 2, 9, 5 and 1 remain. The smallest is the 1 at row 2,
  // column 2, reported by its place in the full array and not within the block.
  EXPECT_EQ(MinMaxOfArray(m, 1, 1, 2, 2, mn, mx, mn1, mn2, mx1, mx2), 0);
  EXPECT_EQ(mn, 1);
  EXPECT_EQ(mn1, 2);
  EXPECT_EQ(mn2, 2);
  // Column 3 does not exist, so the call fails, and the minimum is again set to the largest
  // double, as in one dimension.
  EXPECT_EQ(MinMaxOfArray(m, 0, 0, 2, 3, mn, mx, mn1, mn2, mx1, mx2), -1);
  EXPECT_EQ(mn, static_cast<double>(uc_MaxDouble));
  EXPECT_EQ(MinMaxOfArray(TDouble2DArray{}, 0, 0, 0, 0, mn, mx, mn1, mn2, mx1, mx2), -1);
  const TDouble2DArray ragged{{1, 2}, {3}};
  // The second row has no column 1. Each row in the range must reach the last column asked for,
  // not just the first row.
  EXPECT_EQ(MinMaxOfArray(ragged, 0, 0, 1, 1, mn, mx, mn1, mn2, mx1, mx2), -1);
}

// ---- TKahanSum ---------------------------------------------------------------------------------

TEST(Math1KahanSum, KeepsDigitsThatPlainSummationLoses) {
  // Created without an owner, so its lifetime is simply that of this local variable.
  TKahanSum k(nullptr);
  double plain = 1.0;
  k.Add(1.0);
  // Each step adds 1e-16, while half the distance from 1 to the next double is about 1.1e-16. The
  // plain sum therefore rounds back to 1 every time, and the compensated one collects 1000 * 1e-16
  // = 1e-13.
  for (int i = 0; i < 1000; ++i) {
    k.Add(1e-16);
    plain += 1e-16;
  }
  EXPECT_EQ(plain, 1.0);  // each addend is below half an ulp of 1
  EXPECT_GT(k.Sum, 1.0);
  // The tolerance is a hundredth of the collected 1e-13, so losing even a small share of the
  // addends would fail.
  EXPECT_NEAR(k.Sum, 1.0 + 1e-13, 1e-15);

  // The same object is used again for the second sum, so Reset has to bring it back to 0; the
  // plain sum is cleared by hand.
  k.Reset();
  EXPECT_EQ(k.Sum, 0);
  plain = 0;
  for (int i = 0; i < 1000000; ++i) {
    k.Add(0.1);
    plain += 0.1;
  }
  // The stored 0.1 is too large by about 5.55e-18, which makes 5.55e-12 over a million addends.
  // That is below 7.3e-12, half the distance between doubles near 100000, so the rounded sum is
  // exactly 100000.
  EXPECT_EQ(k.Sum, 100000.0);  // the exact sum of the stored 0.1 values, rounded once
  // The plain loop rounds at every step, and these errors add up to more than 1e-6, so the two
  // methods really differ on this data.
  EXPECT_GT(std::fabs(plain - 100000.0), 1e-6);
}

TEST(Math1KahanSum, ResetClearsTheCompensation) {
  TKahanSum k(nullptr);
  k.Add(1.0);
  k.Add(1e-16);  // leaves a pending compensation
  k.Reset();
  k.Add(2.0);
  EXPECT_EQ(k.Sum, 2.0);
}

TEST(Math1KahanSum, IsAnOwnedComponent) {
  auto owner = std::make_unique<TComponent>(nullptr);
  // Held by a raw pointer on purpose: the owner deletes the sum, and a second delete or a smart
  // pointer here would free it twice.
  auto* k = new TKahanSum(owner.get());
  // Passing the owner to the constructor is enough to register the sum; no separate call is
  // needed.
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(k->Sum, 0);
  // From here on k points to a deleted object and must not be used.
  owner.reset();  // deletes the sum too (checked by the sanitizer build)
}

}  // namespace
}  // namespace quor
