// Tests of the feature matrix: value checking by kind, typed access, structure editing, and its
// file byte for byte, in round trips and on malformed input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "TestSupport.h"
#include "tests/base/EndlessInput.h"
#include "base/Quor_dstruct.h"
#include "platform/core/SafeSave.h"

namespace quor {
namespace {

// Leaves Comment, PresetValues and Sorted at their defaults, which are saved as an empty text, an
// empty text and FALSE. Tests that need other values set them on the returned copy.
TFeatProps Props(int Num, const std::string& Name, TFeatKind Kind) {
  TFeatProps p;
  p.FeatNum = Num;
  p.FeatName = Name;
  p.FeatKind = Kind;
  return p;
}

// Features: 1 integer, 2 double, 3 string, 4 tri-state, 5 undefined.
class FeatureMatrixTest : public test::TempFolderTest {
 protected:
  // Each feature number is ten times its index, so a lookup by number cannot pass by returning the
  // number or mixing it up with the index: number 40 sits at index 4.
  FeatureMatrixTest() : m(nullptr) {
    m.SetName("FM");
    m.Resize(5, 3);
    m.SetFeatProps(1, Props(10, "Count", fkInteger));
    m.SetFeatProps(2, Props(20, "Weight", fkDouble));
    m.SetFeatProps(3, Props(30, "Label", fkString));
    m.SetFeatProps(4, Props(40, "Flag", fkTriState));
    m.SetFeatProps(5, Props(50, "Spare", fkUndefined));
  }
  // Turns a thrown EQuorDStructError into its text, so that a test can compare the whole message.
  // If nothing is thrown, the returned text matches no expected message and the comparison fails.
  // Exceptions of unrelated types pass through and fail the test.
  std::string Message(const std::function<void()>& f) {
    try {
      f();
    } catch (const EQuorDStructError& e) {
      return e.what();
    }
    return "(no error)";
  }
  TFeatureMatrix m;
};

TEST_F(FeatureMatrixTest, ValueTextsByKind) {
  struct TCase {
    int Feat;
    const char* Text;
    bool Accepted;
  };
  // The long integer lies beyond the 64-bit range, and 1e400 lies beyond the largest double, about
  // 1.8e308. An empty text is refused for both numeric kinds but accepted for strings and for
  // tri-state, where it means undefined.
  const TCase cases[] = {
      {1, "+12", true},     {1, "-7", true},          {1, "12.0", false},    {1, "+", false},
      {1, "", false},       {1, "99999999999999999999", false},            {1, " 1", false},
      {2, "1.5E3", true},   {2, "-.5", true},         {2, "abc", false},     {2, "1,5", false},
      {2, "1.5x", false},   {2, "1e4201", false},     {2, "1e400", false},   {2, "", false},
      {3, "any text", true}, {3, "", true},
      {4, "TRUE", true},    {4, "false", true},       {4, "", true},         {4, "yes", false}};
  for (const TCase& c : cases) {
    if (c.Accepted) {
      EXPECT_NO_THROW(m.SetFeatValStr(c.Feat, 2, c.Text)) << c.Text;
      // Accepted texts are stored as given, not normalised: "+12" keeps its sign and "TRUE" its
      // capitals.
      EXPECT_EQ(m.FeatVal(c.Feat, 2), c.Text);
    } else {
      EXPECT_THROW(m.SetFeatValStr(c.Feat, 2, c.Text), EQuorDStructError) << c.Text;
    }
  }
  EXPECT_EQ(Message([&] { m.SetFeatValStr(1, 1, "12.0"); }),
            "Component \"FM\": feature value \"12.0\" is not a valid integer number");
  EXPECT_EQ(Message([&] { m.SetFeatValStr(2, 1, "1,5"); }),
            "Component \"FM\": feature value \"1,5\" is not a valid floating point number");
  EXPECT_EQ(Message([&] { m.SetFeatValStr(4, 1, "x"); }),
            "Component \"FM\": feature value \"x\" is not a valid tri-state value");
  EXPECT_EQ(Message([&] { m.SetFeatValStr(5, 1, "x"); }), "Component \"FM\": feature 5 is undefined");
  EXPECT_EQ(Message([&] { (void)m.GetFeatValStr(5, 1); }), "Component \"FM\": feature 5 is undefined");
  // Outside the matrix: ignored, neutral reads.
  m.SetFeatValStr(6, 1, "x");
  // "x" is no integer, so the absence of an exception shows that the object index is checked
  // before the text.
  m.SetFeatValStr(1, 4, "x");
  EXPECT_EQ(m.FeatVal(0, 1), "");
  EXPECT_EQ(m.GetFeatValInt(1, 9), 0);
  EXPECT_EQ(m.GetFeatValTriState(9, 1), tsUndefined);
}

TEST_F(FeatureMatrixTest, TypedAccess) {
  m.SetFeatValint(1, 1, INT64_C(-9000000000));
  EXPECT_EQ(m.FeatVal(1, 1), "-9000000000");
  EXPECT_EQ(m.GetFeatValInt(1, 1), INT64_C(-9000000000));  // all 64 bits come back
  m.SetFeatValDouble(2, 1, 0.1);
  // The stored text is the short "0.1", not the long decimal expansion of the nearest double, and
  // it still reads back as the same number.
  EXPECT_EQ(m.FeatVal(2, 1), "0.1");
  EXPECT_DOUBLE_EQ(m.GetFeatValDouble(2, 1), 0.1);
  // The integer setter also serves a floating point feature, and the value then reads back as a
  // double. The reverse is refused below: the double setter rejects an integer feature even for
  // 1.0.
  m.SetFeatValint(2, 2, 3);
  EXPECT_DOUBLE_EQ(m.GetFeatValDouble(2, 2), 3.0);
  m.SetFeatValDouble(3, 1, 2.5);
  EXPECT_EQ(m.FeatVal(3, 1), "2.5");
  m.SetFeatValTriState(4, 1, tsTrue);
  EXPECT_EQ(m.FeatVal(4, 1), "true");
  m.SetFeatValStr(4, 2, "TRUE");
  EXPECT_EQ(m.GetFeatValTriState(4, 2), tsTrue);
  // Object 3 was not given a flag, so its empty text reads as undefined.
  EXPECT_EQ(m.GetFeatValTriState(4, 3), tsUndefined);

  EXPECT_EQ(Message([&] { m.SetFeatValTriState(1, 1, tsTrue); }),
            "Component \"FM\": feature is not a tri-state or string type");
  EXPECT_EQ(Message([&] { m.SetFeatValint(4, 1, 1); }),
            "Component \"FM\": feature is not of numeric or string type");
  EXPECT_EQ(Message([&] { m.SetFeatValDouble(1, 1, 1.0); }),
            "Component \"FM\": feature is not a floating point or string type");
  EXPECT_EQ(Message([&] { (void)m.GetFeatValInt(2, 1); }), "Component \"FM\": feature is not an integer");
  // Object 2 of the string feature is still empty here, which gives the structure error. Once it
  // holds "1,5" further down, the same call is expected to throw EConvertError.
  EXPECT_EQ(Message([&] { (void)m.GetFeatValDouble(3, 2); }),
            "Component \"FM\": feature is not a floating point number");
  // Object 1 of this string feature holds "2.5" from the double setter above, which is no
  // tri-state text.
  EXPECT_EQ(Message([&] { (void)m.GetFeatValTriState(3, 1); }),
            "Component \"FM\": feature is not a tri-state value");
  m.SetFeatValStr(3, 2, "1,5");
  EXPECT_THROW((void)m.GetFeatValDouble(3, 2), EConvertError);
  // NaN would be stored as a text that never reads back as a number.
  EXPECT_THROW(m.SetFeatValDouble(2, 3, std::nan("")), EQuorDStructError);
  EXPECT_EQ(m.FeatVal(2, 3), "");
}

TEST_F(FeatureMatrixTest, FillAndStructure) {
  int Changes = 0;
  m.OnChange = [&](TObject*) { ++Changes; };
  EXPECT_TRUE(m.Fill(1, 7));
  // One Fill writes three objects but notifies once.
  EXPECT_EQ(Changes, 1);
  EXPECT_TRUE(m.Fill(2, 2.5));
  EXPECT_TRUE(m.Fill(4, tsFalse));
  EXPECT_TRUE(m.Fill(3, std::string("s")));
  // A feature outside the matrix makes Fill return false, while a feature of the wrong kind makes
  // it throw.
  EXPECT_FALSE(m.Fill(6, 1));
  EXPECT_EQ(m.FeatVal(1, 3), "7");
  EXPECT_EQ(m.FeatVal(2, 2), "2.5");
  EXPECT_EQ(m.FeatVal(4, 1), "false");
  // Fill is stricter than the single setters: an int is refused for the floating point feature,
  // although SetFeatValint accepts one there.
  EXPECT_EQ(Message([&] { m.Fill(2, 1); }), "Component \"FM\": feature 2 is not an integer number");
  EXPECT_EQ(Message([&] { m.Fill(1, 1.5); }), "Component \"FM\": feature 1 is not floating point number");
  EXPECT_EQ(Message([&] { m.Fill(1, tsTrue); }), "Component \"FM\": feature 1 is not a tri-state value");
  EXPECT_THROW(m.Fill(1, std::string("x")), EQuorDStructError);
  // The refused fills have left the earlier values in place.
  EXPECT_EQ(m.FeatVal(1, 1), "7");

  // Marks object 2 so that it can be followed. Feature 1 goes from 7,2,7 to 7,0,2,7 after the
  // insertion, to 2,0,2,7 after copying object 3 to object 1, and to 0,2,7 after removing object
  // 1.
  m.SetFeatValint(1, 2, 2);
  m.InsertObject(2);
  EXPECT_EQ(m.NObjects(), 4);
  // A new object starts with "0" for an integer feature and with an empty text for a string.
  EXPECT_EQ(m.FeatVal(1, 2), "0");
  EXPECT_EQ(m.FeatVal(3, 2), "");
  EXPECT_EQ(m.FeatVal(1, 3), "2");
  m.CopyObject(3, 1);
  EXPECT_EQ(m.FeatVal(1, 1), "2");
  m.RemoveObject(1);
  EXPECT_EQ(m.NObjects(), 3);
  EXPECT_EQ(m.FeatVal(1, 2), "2");
  // The features from index 2 on move up by one: Weight to 3, Label to 4 and Flag to 5. The checks
  // below, including the lookup of number 40, use these new indexes.
  m.InsertFeature(2);
  EXPECT_EQ(m.NFeatures(), 6);
  EXPECT_EQ(m.FeatProps(2).FeatName, "undefined");
  EXPECT_EQ(m.FeatProps(3).FeatName, "Weight");
  EXPECT_EQ(m.FindFeatName("WEIGHT"), 3);
  EXPECT_EQ(m.FindFeatName("height"), -1);
  EXPECT_EQ(m.FindFeatNum(40), 5);
  EXPECT_EQ(m.FindFeatNum(41), -1);
  m.ResetToDefault();
  EXPECT_EQ(m.FeatVal(1, 1), "0");
  // Feature 3 is Weight since the insertion, so its default is "0". Feature 4 is the string
  // feature Label, whose default is empty.
  EXPECT_EQ(m.FeatVal(3, 1), "0");
  EXPECT_EQ(m.FeatVal(4, 1), "");
  // Properties asked for outside the matrix come back as a neutral record instead of an error.
  EXPECT_EQ(m.FeatProps(9).FeatName, "undefined");

  TFeatureMatrix c(nullptr);
  Changes = 0;
  c.Assign(&m);
  // Assign copies the handler but does not call it. The first later write to the copy does.
  EXPECT_EQ(Changes, 0);
  EXPECT_EQ(c.NFeatures(), 6);
  EXPECT_EQ(c.FeatProps(3).FeatName, "Weight");
  c.SetFeatValint(1, 1, 5);
  EXPECT_EQ(Changes, 1);  // the handler came along
  c.Clear();
  EXPECT_EQ(c.NFeatures(), 0);
  EXPECT_EQ(c.NObjects(), 0);
}

// Two features (integer and string), three objects, one value empty.
const char* const kFile =
    "#featdef 2 1\r\n"
    "1 fplFeatNum 10\r\n"
    "1 fplFeatName Count\r\n"
    "1 fplFeatKind fkInteger\r\n"
    "1 fplComment how many\r\n"
    "1 fplPresets \r\n"
    "1 fplSorted TRUE\r\n"
    "2 fplFeatNum -3\r\n"
    "2 fplFeatName Label\r\n"
    "2 fplFeatKind fkString\r\n"
    "2 fplComment \r\n"
    "2 fplPresets a|b\r\n"
    "2 fplSorted FALSE\r\n"
    "#featvals 2 3\r\n"
    "1 1 4\r\n"
    "2 1 first one\r\n"
    "1 2 -5\r\n"
    "1 3 6\r\n"
    "2 3 third\r\n"
    "#featend\r\n";

// Builds the matrix that kFile describes, saves it, loads it and saves it again. Comparing both
// files with the same text shows that neither direction loses or alters anything.
TEST_F(FeatureMatrixTest, FileByteForByteAndBack) {
  TFeatureMatrix a(nullptr);
  a.Resize(2, 3);
  TFeatProps p = Props(10, "Count", fkInteger);
  p.Comment = "how many";
  p.Sorted = true;
  a.SetFeatProps(1, p);
  p = Props(-3, "Label", fkString);
  p.PresetValues = "a|b";
  a.SetFeatProps(2, p);
  a.SetFeatValint(1, 1, 4);
  a.SetFeatValStr(2, 1, "first one");
  a.SetFeatValint(1, 2, -5);
  a.SetFeatValint(1, 3, 6);
  // Object 2 gets no label, so the file has no "2 2" line. The gap must read back as an empty
  // text.
  a.SetFeatValStr(2, 3, "third");
  a.Save(Path("a.fm"));
  EXPECT_EQ(Contents(Path("a.fm")), kFile);

  TFeatureMatrix b(nullptr);
  EXPECT_EQ(b.Load(Path("a.fm")), 0);
  ASSERT_EQ(b.NFeatures(), 2);
  ASSERT_EQ(b.NObjects(), 3);
  for (int f = 1; f <= 2; ++f) {
    const TFeatProps x = a.FeatProps(f), y = b.FeatProps(f);
    EXPECT_EQ(x.FeatNum, y.FeatNum);
    EXPECT_EQ(x.FeatName, y.FeatName);
    EXPECT_EQ(x.FeatKind, y.FeatKind);
    EXPECT_EQ(x.Comment, y.Comment);
    EXPECT_EQ(x.PresetValues, y.PresetValues);
    EXPECT_EQ(x.Sorted, y.Sorted);
    for (int o = 1; o <= 3; ++o) EXPECT_EQ(a.FeatVal(f, o), b.FeatVal(f, o));
  }
  EXPECT_EQ(b.FeatVal(2, 2), "");
  b.Save(Path("b.fm"));
  EXPECT_EQ(Contents(Path("b.fm")), kFile);

  // A failed save keeps the old file.
  {
    // Twenty bytes end inside the second line of the file, so the save breaks off partway. The
    // inner block ends the limit before the file is compared.
    TSaveByteLimit full(20);
    // A write that fails midway throws, unlike content that Save refuses beforehand, which is
    // reported by a return code.
    EXPECT_ANY_THROW(b.Save(Path("b.fm")));
  }
  EXPECT_EQ(Contents(Path("b.fm")), kFile);
}

// Writes the bytes exactly as given, so a test decides between LF and CRLF itself. The stream is
// destroyed on return, before the caller loads the file.
void Write(const std::string& Name, const std::string& Text) {
  TFileStream f(Name, fmCreate);
  f.WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
}

// A name cut to its 20 characters on a blank reads back the same after a save (found by the
// fuzzer: the second read stripped the blank the first had kept).
TEST_F(FeatureMatrixTest, ANameCutOnABlankSavesAndReadsBackTheSame) {
  Write(Path("in.fm"),
        "#featdef 1 1\r\n1 fplFeatNum 1\r\n1 fplFeatName abcdefghijklmnopqrs tail\r\n"
        "1 fplFeatKind fkUndefined\r\n1 fplComment \r\n1 fplPresets \r\n1 fplSorted FALSE\r\n"
        "#featvals 1 0\r\n#featend\r\n");
  TFeatureMatrix a(nullptr);
  ASSERT_EQ(a.Load(Path("in.fm")), 0);
  // The 19 letters and the blank fill the 20 characters, so the cut leaves a blank at the end. It
  // has to go at the first read, or the two saved files would differ.
  EXPECT_EQ(a.FeatProps(1).FeatName, "abcdefghijklmnopqrs");
  a.Save(Path("a.fm"));
  TFeatureMatrix b(nullptr);
  ASSERT_EQ(b.Load(Path("a.fm")), 0);
  b.Save(Path("b.fm"));
  EXPECT_EQ(Contents(Path("a.fm")), Contents(Path("b.fm")));
}

TEST_F(FeatureMatrixTest, MalformedFiles) {
  struct TCase {
    const char* Name;
    std::string Text;
    // Load gives 0 for success, -1 for a file that cannot be opened, -2 when no known section is
    // found, and -3 for a malformed section or one beyond the limits.
    int Result;
  };
  // Also shows what the reader tolerates compared with what Save writes: bare LF, keys with no
  // blank after them, and a lower-case boolean.
  const std::string Def1 =
      "#featdef 1 1\n1 fplFeatNum 1\n1 fplFeatName A\n1 fplFeatKind fkDouble\n1 fplComment\n"
      "1 fplPresets\n1 fplSorted true\n";
  // Counts far larger than the lines that follow must end in -3. 4294967297 is 2^32 + 1 and would
  // turn into the valid index 1 if cut to 32 bits. A section of unknown version is skipped, so a
  // file with nothing else counts as having no section.
  const TCase cases[] = {
      {"empty", "", -2},
      {"no sections", "hello\n#other 1 2\n", -2},
      {"definitions only", Def1, 0},
      {"bad feature number", "#featdef 1 1\n1 fplFeatNum x\n", -3},
      {"bad feature index", "#featdef 1 1\nx fplFeatNum 1\n", -3},
      {"too few definition lines", "#featdef 2 1\n1 fplFeatNum 1\n", -3},
      {"count without lines", "#featdef 2000000000 1\n", -3},
      {"negative count", "#featdef -1 1\n", -3},
      {"bad counts", "#featdef x 1\n", -3},
      {"version 2 ignored", "#featdef 1 2\n1 fplFeatNum x\n", -2},
      {"bad value counts", Def1 + "#featvals 1 x\n", -3},
      {"huge value table", "#featvals 100000 100000\n", -3},
      {"features without objects", "#featvals 2000000000 0\n", -3},
      {"too many definitions", "#featdef 70000 1\n", -3},
      {"bad value line", Def1 + "#featvals 1 1\n1 z 5\n", -3},
      {"number beyond 32 bits", Def1 + "#featvals 1 1\n1 4294967297 5\n", -3},
      {"line too long", Def1 + "#featvals 1 1\n1 1 " + std::string(70000, 'x') + "\n", -3},
      {"values only", "#featvals 1 2\n1 2 x\n\n1 1 y\n", 0},
  };
  for (const TCase& c : cases) {
    Write(Path("m.fm"), c.Text);
    TFeatureMatrix x(nullptr);
    EXPECT_EQ(x.Load(Path("m.fm")), c.Result) << c.Name;
  }
  EXPECT_EQ(m.Load(Path("missing.fm")), -1);

  // Values are stored without kind checks; an empty line ends them; lines outside are ignored.
  Write(Path("v.fm"), Def1 + "#featvals 1 2\n1 1   1,5  \n1 2 x\n3 1 y\n\n1 1 z\n");
  TFeatureMatrix v(nullptr);
  ASSERT_EQ(v.Load(Path("v.fm")), 0);
  // The blanks around the value are stripped. The line "1 1 z" behind the empty line has not
  // replaced it, and "3 1 y" names a feature outside the table.
  EXPECT_EQ(v.FeatVal(1, 1), "1,5");
  EXPECT_EQ(v.FeatVal(1, 2), "x");
  EXPECT_EQ(v.FeatProps(1).FeatKind, fkDouble);
  EXPECT_TRUE(v.FeatProps(1).Sorted);
  EXPECT_EQ(v.FeatProps(1).Comment, "");

  // Definitions grown by the value section start empty; what was read before an error stays.
  Write(Path("g.fm"), Def1 + "#featvals 2 1\n2 1 q\n");
  ASSERT_EQ(v.Load(Path("g.fm")), 0);
  // A feature added by the value section has an empty name, whereas InsertFeature names its new
  // one "undefined".
  EXPECT_EQ(v.FeatProps(2).FeatName, "");
  EXPECT_EQ(v.FeatProps(2).FeatKind, fkUndefined);
  Write(Path("e.fm"), Def1 + "#featvals 1 1\nbad\n");
  EXPECT_EQ(v.Load(Path("e.fm")), -3);
  EXPECT_EQ(v.FeatProps(1).FeatName, "A");
}

// Save refuses what the reader could not give back, writing nothing: more features or values
// than a file may hold, a line beyond the line limit, a text broken by a line end.
TEST_F(FeatureMatrixTest, SaveRefusesWhatCannotBeReadBack) {
  const std::string name = Path("r.fm");
  Write(name, "old");
  struct TCase {
    const char* what;
    std::function<void(TFeatureMatrix&)> make;
    // -1 stands for too many features, -2 for too many values, -3 for a line that is too long and
    // -4 for a text containing a line end.
    int code;
  } cases[] = {
      {"70000 features", [](TFeatureMatrix& x) { x.Resize(70000, 0); }, -1},
      {"2100 x 2000 values", [](TFeatureMatrix& x) { x.Resize(2100, 2000); }, -2},
      {"a text of 70000 bytes",
       [](TFeatureMatrix& x) {
         x.Resize(1, 1);
         x.SetFeatProps(1, Props(1, "s", fkString));
         x.SetFeatValStr(1, 1, std::string(70000, 'x'));
       },
       -3},
      {"presets of 70000 bytes",
       [](TFeatureMatrix& x) {
         x.Resize(1, 1);
         TFeatProps p = Props(1, "s", fkString);
         p.PresetValues = std::string(70000, 'p');
         x.SetFeatProps(1, p);
       },
       -3},
      {"a value holding LF",
       [](TFeatureMatrix& x) {
         x.Resize(1, 1);
         x.SetFeatProps(1, Props(1, "s", fkString));
         // Written out, this value would put a line "#featend" into the file and end the value
         // section early.
         x.SetFeatValStr(1, 1, "x\n#featend");
       },
       -4},
      {"a comment holding CR",
       [](TFeatureMatrix& x) {
         // Without objects there are no value lines, so the refusal must come from the definition.
         // A lone CR counts as a line end too.
         x.Resize(1, 0);
         TFeatProps p = Props(1, "s", fkString);
         p.Comment = "a\rb";
         x.SetFeatProps(1, p);
       },
       -4},
  };
  for (const TCase& c : cases) {
    TFeatureMatrix x(nullptr);
    x.SetName("FX");
    c.make(x);
    std::string why;
    EXPECT_EQ(x.Save(name, &why), c.code) << c.what;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(why.rfind("Component \"FX\": ", 0), 0u) << c.what << ": " << why;
    // The old content shows that the refusal came before the file was touched.
    EXPECT_EQ(Contents(name), "old") << c.what;
  }
  // The largest matrix a file holds is written and read back.
  TFeatureMatrix x(nullptr);
  x.Resize(1, 1);
  x.SetFeatProps(1, Props(1, "s", fkString));
  // The value has 65532 characters, so its line is exactly 65536 long, the longest that is
  // accepted.
  const std::string longest(65536 - 4, 'y');  // "1 1 " and the value make 64 KiB
  x.SetFeatValStr(1, 1, longest);
  // Starts non-empty so that the check below proves a successful Save clears it.
  std::string why = "?";
  EXPECT_EQ(x.Save(name, &why), 0);
  EXPECT_EQ(why, "");
  TFeatureMatrix y(nullptr);
  ASSERT_EQ(y.Load(name), 0);
  EXPECT_EQ(y.FeatVal(1, 1), longest);
}

// Short lines that are no section: 60 bytes each.
std::string Junk(int Lines) {
  std::string s;
  for (int i = 0; i < Lines; ++i) s += std::string(59, 'j') + "\n";
  return s;
}

// A failed Load keeps what the matrix held; endless input ends at the stated limit of lines
// outside the sections instead of being read for ever.
TEST_F(FeatureMatrixTest, FailedLoadKeepsTheMatrix) {
  m.SetFeatValStr(3, 2, "kept");
  const std::string Def1 =
      "#featdef 1 1\n1 fplFeatNum 1\n1 fplFeatName A\n1 fplFeatKind fkDouble\n1 fplComment\n"
      "1 fplPresets\n1 fplSorted true\n";
  const struct {
    const char* what;
    std::string text;
    int code;
  } cases[] = {{"no sections", "hello\n", -2},
               {"bad value line", Def1 + "#featvals 1 1\nbad\n", -3},
               {"too many values", Def1 + "#featvals 3000 3000\n", -3},
               {"over a megabyte of skipped lines", Junk(20000) + Def1 + "#featvals 1 1\n", -3}};
  int changes = 0;
  // Attached after the value is set, so the count covers the loads alone. It must still be 0 after
  // all the failures.
  m.OnChange = [&changes](TObject*) { ++changes; };
  for (const auto& c : cases) {
    Write(Path("f.fm"), c.text);
    EXPECT_EQ(m.Load(Path("f.fm")), c.code) << c.what;
    EXPECT_EQ(m.NFeatures(), 5) << c.what;
    EXPECT_EQ(m.NObjects(), 3) << c.what;
    EXPECT_EQ(m.FeatVal(3, 2), "kept") << c.what;
    EXPECT_EQ(m.FeatProps(2).FeatName, "Weight") << c.what;
  }
  EXPECT_EQ(m.Load(Path("missing.fm")), -1);
  EXPECT_EQ(m.FeatVal(3, 2), "kept");
  EXPECT_EQ(changes, 0);
  // Within the budget skipped lines are passed over as before.
  Write(Path("j.fm"), Junk(1000) + Def1 + "#featvals 1 1\n1 1 5\n");
  TFeatureMatrix j(nullptr);
  ASSERT_EQ(j.Load(Path("j.fm")), 0);
  EXPECT_EQ(j.FeatVal(1, 1), "5");
  // Value lines beyond one per value come out of the same budget.
  std::string many = Def1 + "#featvals 1 1\n";
  // Each line has 11 bytes, 2.2 million in all, and every one addresses the same single value. A
  // limit on the table size alone would not stop such input.
  for (int i = 0; i < 200000; ++i) many += "1 1 abcdef\n";
  Write(Path("many.fm"), many);
  EXPECT_EQ(m.Load(Path("many.fm")), -3);
  // An endless device: -3 once the budget is spent, the matrix as it was.
  test::ExpectBounded(
      [this] {
        // The device delivers random bytes without end, so Load returns only because of its own
        // limit. The code and the state of the matrix are folded into one number, 0 when all is as
        // expected.
        const int code = m.Load("/dev/urandom");
        return code == -3 && m.NFeatures() == 5 && m.FeatVal(3, 2) == "kept" ? 0 : 1;
      },
      0);
}

TEST_F(FeatureMatrixTest, OpenFileForms) {
  TTextFile f;
  AssignFile(f, Path("o.fm"));
  Rewrite(f);
  m.SetFeatValStr(3, 2, "v");
  // Both open-file forms leave opening and closing to the caller, who must close the file before
  // assigning the variable again.
  m.SaveToOpenFile(f);
  CloseFile(f);
  TFeatureMatrix b(nullptr);
  AssignFile(f, Path("o.fm"));
  Reset(f);
  EXPECT_EQ(b.LoadFromOpenFile(f), 0);
  CloseFile(f);
  EXPECT_EQ(b.NFeatures(), 5);
  EXPECT_EQ(b.FeatVal(3, 2), "v");
  EXPECT_EQ(b.FeatProps(5).FeatName, "Spare");

  Write(Path("n.fm"), "nothing\n");
  AssignFile(f, Path("n.fm"));
  Reset(f);
  // A file without sections gives -1 here, where Load by name gives -2.
  EXPECT_EQ(b.LoadFromOpenFile(f), -1);
  CloseFile(f);
}

}  // namespace
}  // namespace quor
