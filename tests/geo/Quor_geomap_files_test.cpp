// The map's calibration, landmark and symbol files: round trips through the file, open text
// file and stream forms, data sets told apart by identifier, the exact landmark line, counts
// bounded by the arrays, zone 60, locale-free numbers, entities, and damaged files.
#include "geo/Quor_geomap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/FormatSettings.h"
#include "platform/core/Streams.h"
#include "platform/core/TextFile.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageCodecs.h"
#include "tests/TestSupport.h"

namespace quor::test {
namespace {

// A map with no owner and an image of the given size. The default of 200 x 100 matters: the
// calibrations below put their points on its edges and its middle.
std::unique_ptr<TGeoMap> NewMap(int W = 200, int H = 100) {
  auto m = std::make_unique<TGeoMap>(nullptr);
  // The name goes into the map's error messages, and the test for damaged calibrations compares
  // those word for word.
  m->SetName("GeoMap1");
  TBitmap bmp(W, H);
  m->SetMapBitMap(&bmp);
  return m;
}

// Returns the message of the map's own exception, or an empty string when nothing was thrown.
// Exceptions of other types pass through and fail the calling test.
std::string ErrorOf(const std::function<void()>& F) {
  try {
    F();
  } catch (const EQuorGeoMapError& e) {
    return e.what();
  }
  return "";
}

// Two meridians and two parallels of three points each over a 200 x 100 image.
std::unique_ptr<TGeoMap> ParabolicMap() {
  // Points are grouped by line type and value: twelve calls give four lines of three points,
  // although the calls for the two meridians alternate. Pixel rows count downward, so the northern
  // parallel 49.25 lies at y = 0 and 48.0 at y = 100.
  auto m = NewMap();
  m->SetCalibModel(cmParabolicIp);
  for (int y : {0, 50, 100}) {
    m->AddCalibPoint(gtlMeridian, 10.0, 0, y);
    m->AddCalibPoint(gtlMeridian, 12.5, 200, y);
  }
  for (int x : {0, 100, 200}) {
    m->AddCalibPoint(gtlParallel, 48.0, x, 100);
    m->AddCalibPoint(gtlParallel, 49.25, x, 0);
  }
  m->SetCaption("Test map");
  return m;
}

// A linear biquadratic calibration of nine quadruples.
std::unique_ptr<TGeoMap> QuadMap() {
  auto m = NewMap();
  m->SetCalibModel(cmBiquadraticPn);
  // Each quadruple is latitude, longitude, x, y. The latitude falls by 0.01 degree per pixel row
  // and the longitude rises by 0.01 per column, so pixel (100, 50) is 49.5 north, 11.0 east, which
  // the load test relies on.
  for (int x : {0, 100, 200})
    for (int y : {0, 50, 100}) m->AddCalibPoint(50.0 - y * 0.01, 10.0 + x * 0.01, x, y);
  return m;
}

// Writing leaves the stream position at the end, so it is put back to the start for the reader.
void Fill(TMemoryStream& S, const std::string& Text) {
  S.Write(Text.data(), int64_t(Text.size()));
  S.SetPosition(0);
}

// Takes the bytes by address and length, so it needs no terminating zero and leaves the stream
// position where it was.
std::string StreamText(TMemoryStream& S) {
  return std::string(static_cast<const char*>(S.Memory()), size_t(S.Size()));
}

// xmllint ends with status 0 when the file is well formed. The path is quoted against blanks in
// it. Without xmllint on the machine the shell returns an error status, and the tests using this
// fail.
bool XmlLintAccepts(const std::string& File) {
  const std::string cmd = "xmllint --noout '" + File + "' 2>/dev/null";
  return std::system(cmd.c_str()) == 0;
}

class GeoMapXmlFiles : public TempFolderTest {};

// ---- calibration -----------------------------------------------------------------------------

void ExpectSameCalibration(const TCalibData& A, const TCalibData& B) {
  // Fatal, because the count bounds the indexing below. In a helper this leaves only the helper;
  // the calling test goes on.
  ASSERT_EQ(A.NumCalLines, B.NumCalLines);
  for (int i = 0; i < A.NumCalLines; ++i) {
    const TCalibLine &a = A.CalLines[size_t(i)], &b = B.CalLines[size_t(i)];
    EXPECT_EQ(a.LineType, b.LineType) << i;
    // Line values have to survive the trip through text to within the last bits of a double. Pixel
    // points are integers and are compared exactly, and the corners below get 5e-6 degrees, half a
    // step of the fifth decimal.
    EXPECT_DOUBLE_EQ(a.LineValue, b.LineValue) << i;
    ASSERT_EQ(a.NumPoints, b.NumPoints) << i;
    for (int k = 0; k < a.NumPoints; ++k) EXPECT_EQ(a.CalPoints[size_t(k)], b.CalPoints[size_t(k)]);
  }
  for (size_t c = 0; c < 4; ++c) {
    EXPECT_NEAR(A.Corners[c].Latit, B.Corners[c].Latit, 5e-6) << c;
    EXPECT_NEAR(A.Corners[c].Longit, B.Corners[c].Longit, 5e-6) << c;
  }
  EXPECT_EQ(A.Caption, B.Caption);
}

TEST_F(GeoMapXmlFiles, ParabolicRoundTripInEveryForm) {
  auto src = ParabolicMap();
  const std::string file = Path("cal.xml");
  src->SaveCalDataAsXML(file, "A");
  TMemoryStream stream;
  src->SaveCalDataAsXML(&stream, "A");
  const TCalibData& want = src->CalibData();
  ASSERT_EQ(want.NumCalLines, 4);

  auto fromFile = NewMap();
  EXPECT_TRUE(fromFile->LoadCalDataFromXML(file, "a"));  // identifiers compare ignoring case
  auto fromStream = NewMap();
  // The stream is not rewound between saving and loading, so a caller does not have to do it.
  EXPECT_TRUE(fromStream->LoadCalDataFromXML(&stream, "A"));
  auto fromOpen = NewMap();
  TTextFile F;
  AssignFile(F, file);
  Reset(F);
  // An empty identifier asks for the first calibration in the file, whatever its name.
  EXPECT_TRUE(fromOpen->ReadCalDataFromOpenXMLFile(F, ""));
  CloseFile(F);
  for (TGeoMap* m : {fromFile.get(), fromStream.get(), fromOpen.get()}) {
    EXPECT_EQ(m->CalibModel(), cmParabolicIp);
    ExpectSameCalibration(m->CalibData(), want);
    bool valid = false;
    // Comparing a computed latitude shows that loading also prepares the calibration for use and
    // does not just copy its numbers.
    EXPECT_NEAR(m->CalcLatitude(100, 50, valid), src->CalcLatitude(100, 50, valid), 1e-9);
    EXPECT_TRUE(valid);
  }
  TCalibData parsed;
  TCalibModel model = cmUndefined;
  // The free function reads the same format without a map. The model starts as cmUndefined, so the
  // check after it shows that it was set.
  EXPECT_TRUE(ParseCalibData(file, "A", parsed, model));
  EXPECT_EQ(model, cmParabolicIp);
  ExpectSameCalibration(parsed, want);
  EXPECT_TRUE(XmlLintAccepts(file));
}

TEST_F(GeoMapXmlFiles, FileFrameAndStreamExtras) {
  auto m = ParabolicMap();
  const std::string file = Path("cal.xml");
  m->SaveCalDataAsXML(file, "x");
  const std::string text = Contents(file);
  // A backward search that starts at position 0 can match only there, so this tests how the text
  // begins without searching the rest.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>\r\n\r\n<!-- TGeoMap Calibration / Quor Component "
                       "Suite -->\r\n<geomap sig=\"QuorSuite\" vers=\"1.0\" id=\"x\" "
                       "model=\"parabolicip\"",
                       0),
            0u)
      << text;
  // Points are written in the order they were added, with a blank after each one, the last
  // included, and lines end in CR LF.
  EXPECT_NE(text.find("<calline type=\"meridian\" value=\"12.5\" npoints=\"3\">\r\n[200,0] "
                      "[200,50] [200,100] \r\n</calline>"),
            std::string::npos);
  EXPECT_EQ(text.find("<calquads"), std::string::npos);  // none to write in the file form
  TMemoryStream s;
  m->SaveCalDataAsXML(&s, "x");
  // The stream form writes the quadruple element even when it is empty, whereas the file form
  // leaves it out. A reader has to accept both.
  EXPECT_NE(StreamText(s).find("<calquads npoints=\"0\">"), std::string::npos);
  // Without the header flag the declaration is left out, so that data sets can follow.
  TTextFile F;
  AssignFile(F, Path("raw.xml"));
  Rewrite(F);
  // The function gets data and model separately, so the model written need not be the one of the
  // map the data came from.
  WriteRawCalDataToOpenXMLFile(F, false, "r", m->CalibData(), cmUTM);
  CloseFile(F);
  EXPECT_EQ(Contents(Path("raw.xml")).rfind("\r\n<!-- TGeoMap Calibration", 0), 0u);
}

TEST_F(GeoMapXmlFiles, UtmZoneUpToSixtyWrittenInFileAndStream) {
  struct Case {
    int Zone;
    bool South;
    bool Written;
  };
  // Zones at both ends of 1 to 60 and just outside them. An invalid zone must leave out the
  // hemisphere too, since it has no meaning alone.
  for (const Case& c : std::vector<Case>{{33, true, true}, {60, false, true}, {1, false, true},
                                         {0, false, false}, {-1, false, false}, {61, false, false}}) {
    auto m = QuadMap();
    TCalibData d = m->CalibData();  // past the setter, which refuses zones outside 1..60
    d.UTMZone = c.Zone;
    d.UTMSouth = c.South;
    m->SetCalibData(d);
    const std::string file = Path("z.xml");
    m->SaveCalDataAsXML(file, "z");
    TMemoryStream s;
    m->SaveCalDataAsXML(&s, "z");
    const std::string tag = "<utmzone>" + std::to_string(c.Zone) + "</utmzone>";
    const std::string south = std::string("<utmsouth>") + (c.South ? "TRUE" : "FALSE") + "</utmsouth>";
    for (const std::string& text : {Contents(file), StreamText(s)}) {
      // Comparing the search result with the flag lets one line demand the element for valid zones
      // and forbid it for the others.
      EXPECT_EQ(text.find(tag) != std::string::npos, c.Written) << c.Zone;
      EXPECT_EQ(text.find(south) != std::string::npos, c.Written) << c.Zone;
    }
    // With no zone in the file there is nothing to read back.
    if (!c.Written) continue;
    auto a = NewMap();
    ASSERT_TRUE(a->LoadCalDataFromXML(file, "z"));
    auto b = NewMap();
    ASSERT_TRUE(b->LoadCalDataFromXML(&s, "z"));
    for (TGeoMap* r : {a.get(), b.get()}) {
      EXPECT_EQ(r->UTMZone(), c.Zone);
      EXPECT_EQ(r->UTMHemisphere(), c.South ? hemiSouth : hemiNorth);
    }
  }
}

TEST_F(GeoMapXmlFiles, QuadModelLoadReportsTheDataSetApplied) {
  auto src = QuadMap();
  src->SetUTMZone(32);
  const std::string file = Path("quad.xml");
  src->SaveCalDataAsXML(file, "q");
  auto m = NewMap();
  EXPECT_TRUE(m->LoadCalDataFromXML(file, "q"));  // no graticule lines, yet applied
  EXPECT_EQ(m->CalibModel(), cmBiquadraticPn);
  EXPECT_EQ(m->CalibData().NumCalQuads, 9);
  bool valid = false;
  // From the formula in QuadMap: 50 - 50 * 0.01 = 49.5 and 10 + 100 * 0.01 = 11.0. The calibration
  // is linear, so the fitted surface has to hit these values almost exactly.
  EXPECT_NEAR(m->CalcLatitude(100, 50, valid), 49.5, 1e-9);
  EXPECT_TRUE(valid);
  EXPECT_NEAR(m->CalcLongitude(100, 50, valid), 11.0, 1e-9);
  EXPECT_EQ(m->CalibData().Ellipsoid, gelWGS84);

  auto byName = NewMap();
  // Setting the file name loads the calibration as a side effect. A name that cannot be loaded is
  // refused, and the earlier name stays.
  byName->SetCalibDataFile(file);
  EXPECT_EQ(byName->CalibDataFile(), file);
  EXPECT_EQ(byName->CalibData().NumCalQuads, 9);
  byName->SetCalibDataFile(Path("none.xml"));
  EXPECT_EQ(byName->CalibDataFile(), file);
  // NewMap gave this map an image 200 pixels wide, so a width of 0 shows that the calls above
  // dropped it.
  EXPECT_EQ(byName->MapImgWidth(), 0);

  // Missing file and missing data set: false, nothing changes.
  EXPECT_FALSE(m->LoadCalDataFromXML(Path("none.xml"), "q"));
  EXPECT_FALSE(m->LoadCalDataFromXML(file, "other"));
  EXPECT_EQ(m->CalibData().NumCalQuads, 9);
  EXPECT_EQ(m->UTMZone(), 32);
}

TEST_F(GeoMapXmlFiles, MismatchAndBadLineTypeRaise) {
  const std::string head = "<geomap sig=\"QuorSuite\" vers=\"1.0\" id=\"e\" model=\"parabolicip\">\n";
  struct Case {
    std::string Body, MapMsg, ParseMsg;
  };
  // Both readers report this problem with the same words and differ only in the prefix: the map
  // puts its component name in front, the free function its own name.
  const std::string mm = "specified number of calibration points and actual number does not match";
  for (const Case& c : std::vector<Case>{
           {"<calline type=\"meridian\" value=\"1\" npoints=\"3\">\n[1,2] [3,4] \n</calline>\n",
            "Component \"GeoMap1\": " + mm, "ParseCalibData: " + mm},
           {"<calquads npoints=\"1\">\n[1,2,3,4] [5,6,7,8] \n</calquads>\n",
            "Component \"GeoMap1\": " + mm, "ParseCalibData: " + mm},
           {"<calline type=\"Diagonal\" value=\"1\" npoints=\"0\">\n\n</calline>\n",
            "Component \"GeoMap1\": invalid type of graticule line: type=\"diagonal\"",
            "ParseCalibData: invalid type of graticule line: type=\"diagonal\""}}) {
    const std::string file = Path("bad.xml");
    WriteFileBytes(file, head + c.Body + "</geomap>\n");
    auto m = NewMap();
    // The first two rows announce 3 points with two present and 1 quadruple with two present, so a
    // shortfall and a surplus both raise. The third has a matching count of 0, so only its type
    // can fail, and the message shows the type in lower case.
    EXPECT_EQ(ErrorOf([&] { m->LoadCalDataFromXML(file, "e"); }), c.MapMsg);
    TCalibData d;
    TCalibModel model = cmUndefined;
    EXPECT_EQ(ErrorOf([&] { ParseCalibData(file, "e", d, model); }), c.ParseMsg);
  }
}

// Counts from a file never exceed what the arrays could store.
TEST_F(GeoMapXmlFiles, SurplusLinesPointsAndQuadsAreNotCounted) {
  std::string s = "<geomap sig=\"QuorSuite\" vers=\"1.0\" id=\"\" model=\"nonsense\">\n";
  // Five corners where four are stored: the last one kept is [7,8], which is why Corners[3].Longit
  // is 8 below.
  s += "<corners>\n[1,2] [3,4] [5,6] [7,8] [9,10] \n</corners>\n";
  s += "<calline type=\"meridian\" value=\"0\" npoints=\"12\">\n";
  // Point k is (k, 2k), so the stored point 9 must be (9, 18). The values reveal a shift as well
  // as a wrong count.
  for (int k = 0; k < 12; ++k) s += "[" + std::to_string(k) + "," + std::to_string(2 * k) + "] ";
  s += "\n</calline>\n";
  for (int i = 1; i < 27; ++i)
    s += "<calline type=\"parallel\" value=\"" + std::to_string(i) + "\" npoints=\"1\">\n[0,0]\n</calline>\n";
  s += "<calquads npoints=\"205\">\n";
  // The third number is the running index, so the quadruple in slot 199 must have MapX 199.
  for (int k = 0; k < 205; ++k) s += "[1.5,2.5," + std::to_string(k) + ",7] ";
  s += "\n</calquads>\n</geomap>\n";
  WriteFileBytes(Path("many.xml"), s);

  TCalibData d;
  TCalibModel model = cmUndefined;
  // No mismatch is raised, although fewer items are stored than announced: the announced 12 and
  // 205 are compared with what the file contains, not with what fitted.
  ASSERT_TRUE(ParseCalibData(Path("many.xml"), "", d, model));
  EXPECT_EQ(model, cmBiquadraticPn);  // an unknown model name
  EXPECT_EQ(d.NumCalLines, MaxCalLines);
  EXPECT_EQ(d.CalLines[0].NumPoints, MaxCalLinePoints);
  EXPECT_EQ(d.CalLines[0].CalPoints[9], (TPoint{9, 18}));
  // The meridian has value 0 and the parallels 1 to 26, so each line's value equals its slot. 27
  // lines are in the file, and those past the limit are dropped from the end.
  EXPECT_DOUBLE_EQ(d.CalLines[24].LineValue, 24.0);
  EXPECT_EQ(d.NumCalQuads, MaxCalQuads);
  EXPECT_EQ(d.CalQuads[199].MapX, 199);
  EXPECT_DOUBLE_EQ(d.Corners[3].Longit, 8.0);

  auto m = NewMap();
  ASSERT_TRUE(m->LoadCalDataFromXML(Path("many.xml"), ""));
  EXPECT_EQ(m->CalibData().NumCalLines, MaxCalLines);
  EXPECT_EQ(m->CalibData().NumCalQuads, MaxCalQuads);
  // For the unknown model name the map ends up with cmUndefined, while the free function above
  // answers cmBiquadraticPn.
  EXPECT_EQ(m->CalibModel(), cmUndefined);
}

TEST_F(GeoMapXmlFiles, CommaDecimalSeparatorChangesNoByte) {
  auto m = ParabolicMap();
  m->AddLandMark(48.123456789, 10.5, -3.25);
  TSymbolRepository rep(nullptr);
  rep.SetNumEntries(1);
  m->SaveCalDataAsXML(Path("dot.xml"), "d");
  m->SaveLandmarks(Path("dotlm.xml"), "d");
  const char old = FormatSettings.DecimalSeparator;
  // With a comma as separator, a number formatted by the global settings would become "12,5" and
  // clash with the commas that divide the coordinates of a point.
  FormatSettings.DecimalSeparator = ',';
  m->SaveCalDataAsXML(Path("comma.xml"), "d");
  m->SaveLandmarks(Path("commalm.xml"), "d");
  auto r = NewMap();
  // Results are only stored at this point. An ASSERT would leave the test before the separator is
  // put back, and the tests that run later in the process would inherit the comma.
  const bool cal = r->LoadCalDataFromXML(Path("comma.xml"), "d");
  const bool lm = r->LoadLandMarks(Path("commalm.xml"), "d");
  FormatSettings.DecimalSeparator = old;
  EXPECT_EQ(Contents(Path("dot.xml")), Contents(Path("comma.xml")));
  EXPECT_EQ(Contents(Path("dotlm.xml")), Contents(Path("commalm.xml")));
  EXPECT_NE(Contents(Path("dotlm.xml")).find("lat=\"48.123456789\""), std::string::npos);
  ASSERT_TRUE(cal && lm);
  EXPECT_DOUBLE_EQ(r->CalibData().CalLines[1].LineValue, 12.5);
  EXPECT_DOUBLE_EQ(r->LandMarkData(1).Latitude, 48.123456789);
  EXPECT_DOUBLE_EQ(r->LandMarkData(1).Altitude, -3.25);
}

TEST_F(GeoMapXmlFiles, MapImageOpenedByItsNameOrBesideTheFile) {
  TImageData img;
  img.Width = 30;
  img.Height = 20;
  // 30 * 20 = 600 pixels of one colour. Only the size matters, as it identifies the image later
  // on.
  img.Pixels.assign(600, 0x102030);
  const std::vector<uint8_t> bytes = EncodeBMP(img);
  WriteFileBytes(Path("North_Map.BMP"), std::string(bytes.begin(), bytes.end()));
  struct Case {
    std::string MapAttr;
  };
  // The full path opens directly. The other three do not lead to the image as written, so the bare
  // file name has to be cut off, at a backslash or a slash, and looked for beside the calibration
  // file.
  for (const std::string& attr : {Path("North_Map.BMP"), std::string("North_Map.BMP"),
                                  std::string("C:\\Maps\\North_Map.BMP"),
                                  std::string("/elsewhere/North_Map.BMP")}) {
    WriteFileBytes(Path("Cal_Upper.XML"),
                   "<geomap sig=\"QuorSuite\" vers=\"1.0\" id=\"m\" model=\"equirect\" map=\"" +
                       attr + "\" caption=\"\">\n</geomap>\n");
    // Starts with a 1 x 1 image, so a size of 30 x 20 can only come from the file that was opened.
    auto m = NewMap(1, 1);
    ASSERT_TRUE(m->LoadCalDataFromXML(Path("Cal_Upper.XML"), "m")) << attr;
    EXPECT_EQ(m->CalibData().MapFName, attr);  // as written, capitals kept
    EXPECT_EQ(m->MapImgWidth(), 30) << attr;
    EXPECT_EQ(m->MapImgHeight(), 20) << attr;
  }
}

// ---- entities --------------------------------------------------------------------------------

TEST_F(GeoMapXmlFiles, TextsWithMarkupCharactersPassXmlLintAndReadBack) {
  // Holds the characters with a special meaning in XML, a piece that resembles an entity but has a
  // blank after the ampersand, and text outside ASCII.
  const std::string tricky = "Q\"uote <lt> & amp; 'apos' Zürich \xE2\x82\xAC";
  auto m = ParabolicMap();
  m->SetCaption(tricky);
  TLandMark lm;
  lm.Latitude = 1;
  lm.Identifier = "a\"<&b";
  lm.Caption.Text = tricky;
  lm.Caption.FontName = "F<&\"nt";
  m->AddLandMark(1, 2, 3);
  // Adding creates the landmark, and this replaces its whole record. Landmarks, like the symbols
  // below, are numbered from 1.
  m->SetLandMarkData(1, lm);
  TSymbolRepository rep(nullptr);
  rep.SetNumEntries(1);
  TSymbol sym = DefaultSymbolRecord();
  sym.Name = "S&<\"";
  rep.SetValues(1, sym);
  // The identifier needs escaping as well: it is written as an attribute, and it has to be
  // resolved before it is compared with the one asked for.
  const std::string id = "id \"&<";
  m->SaveCalDataAsXML(Path("c.xml"), id);
  m->SaveLandmarks(Path("l.xml"), id);
  rep.StoreOnFile(Path("s.xml"), id);
  for (const char* f : {"c.xml", "l.xml", "s.xml"}) EXPECT_TRUE(XmlLintAccepts(Path(f))) << f;

  auto r = NewMap();
  ASSERT_TRUE(r->LoadCalDataFromXML(Path("c.xml"), id));
  EXPECT_EQ(r->Caption(), tricky);
  ASSERT_TRUE(r->LoadLandMarks(Path("l.xml"), id));
  EXPECT_EQ(r->LandMarkData(1).Identifier, lm.Identifier);
  EXPECT_EQ(r->LandMarkData(1).Caption.Text, tricky);
  EXPECT_EQ(r->LandMarkData(1).Caption.FontName, lm.Caption.FontName);
  TSymbolRepository back(nullptr);
  ASSERT_TRUE(back.LoadFromFile(Path("s.xml"), id));
  EXPECT_EQ(back.GetValues(1).Name, sym.Name);
}

TEST_F(GeoMapXmlFiles, EntitiesResolvedAndPlainTextKept) {
  struct Case {
    std::string Written, Read;
  };
  // References by number work in decimal, 65 for "A", and in hexadecimal, x42 = 66 for "B". What
  // cannot be resolved stays as written: an unknown name, a lone ampersand, code 0, and D800,
  // which is half of a surrogate pair and no character.
  for (const Case& c : std::vector<Case>{{"plain text", "plain text"},
                                         {"a &amp; b &lt;c&gt; &quot;d&quot; &apos;", "a & b <c> \"d\" '"},
                                         {"&#65;&#x42;&#x20AC;", "AB\xE2\x82\xAC"},
                                         {"&unknown; & &#0; &#xD800; &", "&unknown; & &#0; &#xD800; &"}}) {
    WriteFileBytes(Path("e.xml"), "<gmlandmarks sig=\"QuorSuite\" vers=\"1.0\" id=\"\">\n"
                                  "<landmark captext=\"" + c.Written + "\" />\n</gmlandmarks>\n");
    auto m = NewMap();
    ASSERT_TRUE(m->LoadLandMarks(Path("e.xml"), ""));
    EXPECT_EQ(m->LandMarkData(1).Caption.Text, c.Read) << c.Written;
  }
}

// ---- landmarks -------------------------------------------------------------------------------

TEST_F(GeoMapXmlFiles, EmptyLandmarkFileHasFiveLines) {
  auto m = NewMap();
  m->SaveLandmarks(Path("e.xml"), "a");
  // The whole file is compared, so a stray blank or a bare LF in place of CR LF would fail.
  EXPECT_EQ(Contents(Path("e.xml")),
            "<?xml version=\"1.0\"?>\r\n\r\n<!-- TGeoMap Landmarks / Quor Component Suite -->\r\n"
            "<gmlandmarks sig=\"QuorSuite\" vers=\"1.0\" id=\"a\">\r\n</gmlandmarks>\r\n");
}

TEST_F(GeoMapXmlFiles, LandmarkLineHoldsTheTwentySixAttributesInOrder) {
  auto m = NewMap();
  TLandMark lm;
  lm.Latitude = 47.5;
  lm.Longitude = -11.25;
  lm.Altitude = 512;
  lm.ClassFlag = 200;
  lm.Tag = -7;
  // In the order kind, size, foreground, background, transparency, direction, length. The colours
  // are written as eight hexadecimal digits, and the second one has its top bit set to show that
  // this bit survives the trip.
  lm.SymbolProps = {lmArrowTo, 6, TColor(255), TColor(0x80000005u), true, 45, 30};
  lm.Identifier = "ID1";
  // Written as year, month, day, hour, minute and second without separators, so 3 April 2021,
  // 12:05:09 becomes 20210403120509.
  lm.Time = EncodeDate(2021, 4, 3) + EncodeTime(12, 5, 9, 0);
  lm.Caption.Text = "Peak";
  lm.Caption.Size = 11;
  lm.Caption.FontName = "Sans";
  // Written as one digit per style, with bold first, italic second and underline third: bold and
  // underline give "1010". The reader test uses "0100" for italic alone.
  lm.Caption.FontStyles = TFontStyles{fsBold, fsUnderline};
  lm.Caption.FGColor = 0x123456;
  lm.Caption.BGColor = 0xABCDEF;
  lm.Caption.Transparent = false;
  lm.Caption.Direction = 90;
  lm.Caption.dx = -3;
  lm.Caption.dy = 4;
  // Both alignments are written as their enumerator's number, here 1 and 2. Reordering either
  // enumeration would change the meaning of existing files.
  lm.Caption.HAlignment = taRightJustify;
  lm.Caption.VAlignment = taVerticalCenter;
  m->AddLandMark(0, 0, 0);
  m->SetLandMarkData(1, lm);
  m->SaveLandmarks(Path("l.xml"), "a");
  const std::string text = Contents(Path("l.xml"));
  const size_t b = text.find("<landmark ");
  ASSERT_NE(b, std::string::npos);
  const std::string line = text.substr(b, text.find("\r\n", b) - b);
  EXPECT_EQ(line,
            "<landmark lat=\"47.5\" long=\"-11.25\" alti=\"512\" class=\"200\" usertag=\"-7\" "
            "colorfg=\"000000FF\" colorbg=\"80000005\" size=\"6\" transp=\"TRUE\" "
            "element=\"ArrowTo\" dir=\"45\" leng=\"30\" id=\"ID1\" date=\"20210403120509\" "
            "captext=\"Peak\" capsize=\"11\" capfnm=\"Sans\" capfst=\"1010\" "
            "capfgcol=\"00123456\" capbgcol=\"00ABCDEF\" captransp=\"FALSE\" capdir=\"90\" "
            "capdx=\"-3\" capdy=\"4\" caphal=\"1\" capval=\"2\" />");

  // The data set is found by its name, and also by an empty identifier.
  for (const std::string& id : {std::string("a"), std::string("")}) {
    auto r = NewMap();
    ASSERT_TRUE(r->LoadLandMarks(Path("l.xml"), id));
    ASSERT_EQ(r->NumLandMarks(), 1);
    const TLandMark g = r->LandMarkData(1);
    EXPECT_DOUBLE_EQ(g.Longitude, -11.25);
    EXPECT_EQ(g.ClassFlag, 200);
    EXPECT_EQ(g.Tag, -7);
    EXPECT_EQ(g.SymbolProps.Kind, lmArrowTo);
    EXPECT_EQ(g.SymbolProps.BGColor, TColor(0x80000005u));
    EXPECT_TRUE(g.SymbolProps.Transparent);
    EXPECT_EQ(g.SymbolProps.Length, 30);
    // Times count in days, and the file keeps whole seconds. 1.0 / 86400 is one second, so this
    // allows half of one.
    EXPECT_NEAR(g.Time, lm.Time, 1.0 / 86400 / 2);
    EXPECT_EQ(g.Caption.FontStyles, lm.Caption.FontStyles);
    EXPECT_EQ(g.Caption.BGColor, 0xABCDEF);
    EXPECT_FALSE(g.Caption.Transparent);
    EXPECT_EQ(g.Caption.dx, -3);
    EXPECT_EQ(g.Caption.HAlignment, taRightJustify);
    EXPECT_EQ(g.Caption.VAlignment, taVerticalCenter);
  }
}

TEST_F(GeoMapXmlFiles, LandmarkReaderFieldForms) {
  const std::string longText(100, 'x');
  WriteFileBytes(Path("r.xml"),
                 "<GMLANDMARKS SIG=\"quorsuite\" vers=\"1.0\" id=\" B \">\n"
                 "<landmark lat=\"1\" />\n"
                 "<landmark lat=\"2\" capfst=\"0100\" element=\"SPADE\" transp=\"isTrue\" "
                 "id=\"0123456789abcdefgh\" captext=\"" + longText + "\"></landmark>\n"
                 "<landmark element=\"Hexagon\" date=\"2021x403120509\" class=\"999\" />\n"
                 "</gmlandmarks>\n<landmark lat=\"9\" />\n");
  auto m = NewMap();
  // Loading replaces what is there: after it the count is 3, not 4.
  m->AddLandMark(5, 5, 5);
  // The root is found in spite of its capitals, and the blanks around its identifier and the
  // difference in case do not matter: " B " answers to "b".
  ASSERT_TRUE(m->LoadLandMarks(Path("r.xml"), "b"));
  ASSERT_EQ(m->NumLandMarks(), 3);  // stops at the root's end
  // The first landmark has only a latitude. Attributes that are missing give empty or zero values
  // and not those of the landmark that was there before.
  EXPECT_TRUE(m->LandMarkData(1).Caption.FontStyles.Empty());
  EXPECT_EQ(m->LandMarkData(1).SymbolProps.FGColor, 0);
  EXPECT_EQ(m->LandMarkData(1).Caption.FontName, "");
  const TLandMark two = m->LandMarkData(2);
  EXPECT_EQ(two.Caption.FontStyles, TFontStyles{fsItalic});
  EXPECT_EQ(two.SymbolProps.Kind, lmSpade);
  // The attribute says "isTrue", so a value containing the word counts as true, whatever its case.
  EXPECT_TRUE(two.SymbolProps.Transparent);
  // Texts are cut to a fixed length: 18 characters to 15 for the identifier, and 100 to 80 for the
  // caption.
  EXPECT_EQ(two.Identifier, "0123456789abcde");
  EXPECT_EQ(two.Caption.Text, std::string(80, 'x'));
  const TLandMark three = m->LandMarkData(3);
  // Values that make no sense do not stop the load: an unknown element becomes a cross, a date
  // with a letter in it becomes 0, and a class of 999 is limited to 255.
  EXPECT_EQ(three.SymbolProps.Kind, lmCross);
  EXPECT_EQ(three.Time, 0);
  EXPECT_EQ(three.ClassFlag, 255);

  // Not found: the landmarks stay.
  EXPECT_FALSE(m->LoadLandMarks(Path("r.xml"), "c"));
  EXPECT_FALSE(m->LoadLandMarks(Path("missing.xml"), ""));
  EXPECT_EQ(m->NumLandMarks(), 3);
}

TEST_F(GeoMapXmlFiles, AttributeRulesAndLineEndsOfEveryKind) {
  // The first of two names equal but for case wins; blanks around "=" and single quotes are
  // allowed; entities resolve in numbers too; a tag may span lines; an attribute without "="
  // ends the attributes that follow it. The open file is left at the next data set.
  for (const char* eol : {"\n", "\r\n", "\r"}) {
    const std::string e = eol;
    WriteFileBytes(Path("a.xml"),
                   "<gmlandmarks sig=\"QuorSuite\" vers=\"1.0\" id=\"\">" + e +
                   "<landmark LAT=\"1.5\" lat=\"9\" Long = '2.25' captext=\"a &amp; b\" class=\"&#52;2\" />" + e +
                   "<landmark lat=\"3\" long=\"4\"" + e + " alti=\"7\" />" + e +
                   "<landmark lat=\"5\" long  bad=\"1\" alti=\"8\" />" + e + "</gmlandmarks>" + e +
                   "<lmsymbols sig=\"QuorSuite\" vers=\"1.0\" id=\"\">" + e + "<symbol name=\"s\" />" + e +
                   "</lmsymbols>" + e);
    // Shared by the loader that takes a file name and the one that takes an open file. The class
    // is written as "&#52;2": code 52 is the digit 4, so it reads as 42. In the third landmark
    // "long" has no "=", so the altitude after it is not read and both stay 0.
    const auto expect = [&](const TGeoMap& m) {
      ASSERT_EQ(m.NumLandMarks(), 3);
      const TLandMark a = m.LandMarkData(1), b = m.LandMarkData(2), c = m.LandMarkData(3);
      EXPECT_EQ(a.Latitude, 1.5);
      EXPECT_EQ(a.Longitude, 2.25);
      EXPECT_EQ(a.Caption.Text, "a & b");
      EXPECT_EQ(a.ClassFlag, 42);
      EXPECT_EQ(b.Latitude, 3);
      EXPECT_EQ(b.Longitude, 4);
      EXPECT_EQ(b.Altitude, 7);
      EXPECT_EQ(c.Latitude, 5);
      EXPECT_EQ(c.Longitude, 0);
      EXPECT_EQ(c.Altitude, 0);
    };
    // Names the line end in failure messages, where the raw characters could not be seen.
    SCOPED_TRACE(e == "\n" ? "LF" : e == "\r" ? "CR" : "CR LF");
    auto m = NewMap();
    ASSERT_TRUE(m->LoadLandMarks(Path("a.xml"), ""));
    expect(*m);
    auto n = NewMap();
    TSymbolRepository rep(nullptr);
    TTextFile F;
    AssignFile(F, Path("a.xml"));
    Reset(F);
    ASSERT_TRUE(n->ReadLandMarksFromOpenXMLFile(F, ""));
    expect(*n);
    // Goes on from where the landmark reader stopped. It succeeds only if that reader took nothing
    // beyond its own closing tag.
    EXPECT_TRUE(rep.ReadFromOpenXMLFile(F, ""));
    EXPECT_EQ(rep.NumEntries(), 1);
    CloseFile(F);
  }
}

TEST_F(GeoMapXmlFiles, ManyLandmarksGrowTheRoom) {
  auto m = NewMap();
  // Landmark n has latitude (n - 1) * 0.001, so the last one, number 2500, must read back as
  // 2.499.
  for (int i = 0; i < 2500; ++i) m->AddLandMark(i * 0.001, 1, 0);
  m->SaveLandmarks(Path("many.xml"), "m");
  auto r = NewMap();
  ASSERT_TRUE(r->LoadLandMarks(Path("many.xml"), "m"));
  EXPECT_EQ(r->NumLandMarks(), 2500);
  // The room grows in steps ahead of the count, so it ends above the 2500 in use.
  EXPECT_EQ(r->LandMarkCapacity(), 3000);
  EXPECT_DOUBLE_EQ(r->LandMarkData(2500).Latitude, 2.499);
}

// ---- symbols ---------------------------------------------------------------------------------

TEST_F(GeoMapXmlFiles, SymbolRepositoryRoundTripAndElementNames) {
  TSymbolRepository rep(nullptr);
  // Sets the number of entries first; SetValues then fills existing places, counted from 1.
  rep.SetNumEntries(2);
  TSymbol a = DefaultSymbolRecord();
  a.Properties = {lmPlus, 4, TColor(0xFF), TColor(0x80000005u), true, 10, 20};
  a.Name = "Plus sign";
  a.Category = 3;
  rep.SetValues(1, a);
  TSymbol b = DefaultSymbolRecord();
  b.Properties.Kind = lmUserDef;
  rep.SetValues(2, b);
  rep.StoreOnFile(Path("s.xml"), "sy");
  const std::string text = Contents(Path("s.xml"));
  EXPECT_NE(text.find("<symbol element=\"Plus\" name=\"Plus sign\" category=\"3\" "
                      "colorfg=\"000000FF\" colorbg=\"80000005\" size=\"4\" transp=\"TRUE\" "
                      "dir=\"10\" leng=\"20\" />"),
            std::string::npos)
      << text;
  // This kind is written with a hyphen, unlike its enumerator, and has to be recognised by that
  // spelling when it is read.
  EXPECT_NE(text.find("element=\"User-Defined\""), std::string::npos);
  EXPECT_TRUE(XmlLintAccepts(Path("s.xml")));

  TSymbolRepository back(nullptr);
  ASSERT_TRUE(back.LoadFromFile(Path("s.xml"), "SY"));
  ASSERT_EQ(back.NumEntries(), 2);
  const TSymbol g = back.GetValues(1);
  EXPECT_EQ(g.Properties.Kind, lmPlus);
  EXPECT_EQ(g.Name, "Plus sign");
  EXPECT_EQ(g.Category, 3);
  EXPECT_EQ(g.Properties.BGColor, TColor(0x80000005u));
  EXPECT_EQ(g.Properties.Direction, 10);
  EXPECT_EQ(back.GetValues(2).Properties.Kind, lmUserDef);

  // The root has no version attribute here, and the data set is accepted all the same. "Star" is
  // not a known element and falls back to the cross, and the name of 50 letters is cut to 40.
  WriteFileBytes(Path("u.xml"), "<lmsymbols sig=\"QuorSuite\" id=\"u\">\n"
                                "<symbol element=\"Star\" name=\"" + std::string(50, 'n') +
                                    "\" />\n</lmsymbols>\n");
  ASSERT_TRUE(back.LoadFromFile(Path("u.xml"), "u"));
  // The two entries loaded before are gone: a successful load replaces the table.
  ASSERT_EQ(back.NumEntries(), 1);
  EXPECT_EQ(back.GetValues(1).Properties.Kind, lmCross);
  EXPECT_EQ(back.GetValues(1).Name, std::string(40, 'n'));
  // Not found or not openable: the table keeps its entries.
  EXPECT_FALSE(back.LoadFromFile(Path("u.xml"), "other"));
  EXPECT_FALSE(back.LoadFromFile(Path("none.xml"), ""));
  EXPECT_EQ(back.NumEntries(), 1);
}

// ---- several data sets in one file -----------------------------------------------------------

TEST_F(GeoMapXmlFiles, OneFileHoldsDataSetsOfEveryKind) {
  auto cal = ParabolicMap();
  auto quad = QuadMap();
  auto lms = NewMap();
  lms->AddLandMark(1, 1, 0);
  lms->AddLandMark(2, 2, 0);
  TSymbolRepository rep(nullptr);
  rep.SetNumEntries(3);
  // The repository is stored in a file of its own first, so that its text can be copied into the
  // common file below.
  rep.StoreOnFile(Path("sym.xml"), "s1");
  const std::string file = Path("all.xml");
  {
    TTextFile F;
    AssignFile(F, file);
    Rewrite(F);
    // Only the first writer gets the header flag, because an XML declaration may stand only at the
    // start of a file.
    cal->WriteCalDataToOpenXMLFile(F, true, "a");
    quad->WriteCalDataToOpenXMLFile(F, false, "b");
    lms->WriteLandMarksToOpenXMLFile(F, false, "a");
    // Makes set "b" one landmark shorter than set "a", so that the counts tell which of them was
    // loaded.
    lms->RemoveLastLandMark();
    lms->WriteLandMarksToOpenXMLFile(F, false, "b");
    std::string sym = Contents(Path("sym.xml"));
    sym = sym.substr(sym.find("<!--"));  // without its declaration
    F.WriteText(sym.data(), sym.size());
    CloseFile(F);
  }
  auto m = NewMap();
  ASSERT_TRUE(m->LoadCalDataFromXML(file, "b"));
  EXPECT_EQ(m->CalibModel(), cmBiquadraticPn);
  ASSERT_TRUE(m->LoadCalDataFromXML(file, ""));
  EXPECT_EQ(m->CalibModel(), cmParabolicIp);
  // The identifier "a" belongs to a calibration and to a landmark set. The kind of data set is
  // part of the match, so each loader finds its own.
  ASSERT_TRUE(m->LoadLandMarks(file, "a"));
  EXPECT_EQ(m->NumLandMarks(), 2);
  ASSERT_TRUE(m->LoadLandMarks(file, "b"));
  EXPECT_EQ(m->NumLandMarks(), 1);
  TSymbolRepository back(nullptr);
  ASSERT_TRUE(back.LoadFromFile(file, "s1"));
  EXPECT_EQ(back.NumEntries(), 3);
  EXPECT_FALSE(back.LoadFromFile(file, "a"));  // a calibration id is no symbol data set
  TCalibData d;
  TCalibModel model = cmUndefined;
  EXPECT_FALSE(ParseCalibData(file, "s1", d, model));
  EXPECT_EQ(model, cmUndefined);

  // Reading one data set after another from the open file.
  TTextFile F;
  AssignFile(F, file);
  Reset(F);
  // Reads only move forward, so the requests follow the order in the file: two calibrations, two
  // landmark sets, symbols. Asking for landmark set "b" skips set "a" on the way.
  EXPECT_TRUE(m->ReadCalDataFromOpenXMLFile(F, "a"));
  EXPECT_TRUE(m->ReadCalDataFromOpenXMLFile(F, "b"));
  EXPECT_TRUE(m->ReadLandMarksFromOpenXMLFile(F, "b"));
  EXPECT_TRUE(back.ReadFromOpenXMLFile(F, ""));
  EXPECT_FALSE(m->ReadLandMarksFromOpenXMLFile(F, ""));  // nothing left
  CloseFile(F);
}

// ---- damaged files ---------------------------------------------------------------------------

TEST_F(GeoMapXmlFiles, TruncatedAndGarbageFilesFailCleanly) {
  auto src = QuadMap();
  src->AddLandMark(1, 2, 3);
  TMemoryStream whole;
  src->SaveCalDataAsXML(&whole, "t");
  const std::string text = StreamText(whole);
  // Cuts the file after every seventh byte, so that it ends inside tags, numbers and names as well
  // as between elements.
  for (size_t n = 0; n < text.size(); n += 7) {
    TMemoryStream s;
    Fill(s, text.substr(0, n));
    TCalibData d;
    TCalibModel model = cmUndefined;
    bool found = false;
    const std::string err = ErrorOf([&] { found = ParseCalibData(&s, "t", d, model); });
    // A cut file may be read in part, not be found, or raise the count mismatch when points are
    // missing. No other message is accepted.
    EXPECT_TRUE(err.empty() || err.find("does not match") != std::string::npos) << n << err;
    EXPECT_LE(d.NumCalQuads, MaxCalQuads);
    if (!found && err.empty()) {
      // When nothing was found and nothing raised, the caller's model must be as it was.
      EXPECT_EQ(model, cmUndefined);
    }
  }
  std::string garbage;
  // Repeatable garbage: 251 is prime and does not divide 7919, so the bytes run through the values
  // 0 to 250 and start over. That includes zero bytes, line ends and angle brackets.
  for (int i = 0; i < 5000; ++i) garbage += char((i * 7919) % 251);
  // Besides the garbage: a root tag that never closes, a root with a bare word for an attribute
  // followed by an unclosed line tag, and 3 * 1048576 opening brackets, which would expose a
  // reader that nests or rescans for each of them.
  for (const std::string& g : {garbage, std::string("<geomap sig=\"QuorSuite\" id=\"t\""),
                               std::string("<geomap QuorSuite>\n<calline type=\"parallel\"\n"),
                               std::string(3 << 20, '<')}) {
    WriteFileBytes(Path("g.xml"), g);
    auto m = NewMap();
    // An empty result means that no map error was raised: unreadable input counts as "not found",
    // while the count and line type errors are kept for data sets that were recognised.
    EXPECT_EQ(ErrorOf([&] { m->LoadCalDataFromXML(Path("g.xml"), ""); }), "");
    EXPECT_EQ(ErrorOf([&] { m->LoadLandMarks(Path("g.xml"), ""); }), "");
    EXPECT_LE(m->NumLandMarks(), 1);
  }
}

}  // namespace
}  // namespace quor::test
