// Tests of the stream routines: byte layouts and short reads of the binary values, text
// conversion and chunking of the writers, the line-end modes, the number scanners' state
// machines, the attribute scanner and the tag readers on streams and text files.
#include "base/Quor_streams.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <limits>
#include <vector>

#include "TestSupport.h"
#include "base/Quor_univconst.h"
#include "platform/core/System.h"

namespace quor {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Contents(TMemoryStream& M) {
  const auto* p = static_cast<const uint8_t*>(M.Memory());
  return Bytes(p, p + M.Size());
}

// A stream over raw bytes, positioned at the start.
struct ByteStream : TMemoryStream {
  explicit ByteStream(const std::string& S) {
    WriteBuffer(S.data(), static_cast<int64_t>(S.size()));
    SetPosition(0);
  }
};

// Records the size of every write, to show how the writers chunk.
struct WriteLog : TMemoryStream {
  int64_t Write(const void* Buffer, int64_t Count) override {
    Sizes.push_back(Count);
    return TMemoryStream::Write(Buffer, Count);
  }
  std::vector<int64_t> Sizes;
};

// ---- binary values

TEST(Quor_streams, BinaryLayouts) {
  TMemoryStream m;
  WriteLongintToStream(&m, -2);
  WriteLongintToStream(&m, 0x12345678);
  WriteExtendedToStream(&m, 1.0L);
  WriteExtendedToStream(&m, -2.0L);
  const Bytes want = {0xFE, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12,
                      0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F,
                      0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0};
  EXPECT_EQ(Contents(m), want);

  m.SetPosition(0);
  bool failed = true;
  EXPECT_EQ(ReadLongintFromStream(&m, failed), -2);
  EXPECT_FALSE(failed);
  EXPECT_EQ(ReadLongintFromStream(&m, failed), 0x12345678);
  EXPECT_EQ(ReadExtendedFromStream(&m, failed), 1.0L);
  EXPECT_EQ(ReadExtendedFromStream(&m, failed), -2.0L);
  EXPECT_FALSE(failed);
  EXPECT_EQ(ReadLongintFromStream(&m, failed), 0);
  EXPECT_TRUE(failed);
}

TEST(Quor_streams, DoubleAndSingleAreIeeeLittleEndian) {
  ByteStream s(std::string("\x00\x00\x00\x00\x00\x00\xF0\x3F"   // 1.0
                           "\x00\x00\x00\x00\x00\x00\x04\xC0"   // -2.5
                           "\x00\x00\x80\x3F"                   // 1.0f
                           "\x00\x00\x20\xC1",                  // -10.0f
                           24));
  bool failed = true;
  EXPECT_EQ(ReadDoubleFromStream(&s, failed), 1.0);
  EXPECT_EQ(ReadDoubleFromStream(&s, failed), -2.5);
  EXPECT_EQ(ReadSingleFromStream(&s, failed), 1.0f);
  EXPECT_EQ(ReadSingleFromStream(&s, failed), -10.0f);
  EXPECT_FALSE(failed);
}

// A short stream sets the flag and the missing bytes count as zero.
TEST(Quor_streams, ShortReadsSetTheFlag) {
  bool failed = false;
  ByteStream three("\x01\x02\x03");
  EXPECT_EQ(ReadLongintFromStream(&three, failed), 0x030201);
  EXPECT_TRUE(failed);

  // Extended 1.0 less its exponent: the zero exponent field makes it the smallest normal value.
  ByteStream half(std::string("\x00\x00\x00\x00\x00\x00\x00\x80", 8));
  EXPECT_EQ(ReadExtendedFromStream(&half, failed), std::numeric_limits<long double>::min());
  EXPECT_TRUE(failed);

  ByteStream seven(std::string("\x00\x00\x00\x00\x00\x00\xF0", 7));
  EXPECT_EQ(ReadDoubleFromStream(&seven, failed),
            std::bit_cast<double>(uint64_t{0x00F0000000000000}));
  EXPECT_TRUE(failed);

  ByteStream none("");
  EXPECT_EQ(ReadSingleFromStream(&none, failed), 0.0f);
  EXPECT_TRUE(failed);
}

// ---- writing and reading text

TEST(Quor_streams, WriteStringStreamOneBytePerCharacterInChunks) {
  WriteLog m;
  WriteStringStream(&m, std::string(10000, 'x'));
  EXPECT_EQ(m.Size(), 10000);
  EXPECT_EQ(m.Sizes, (std::vector<int64_t>{4096, 4096, 1808}));

  TMemoryStream t;
  // Windows-1252: é is E9, the euro sign 80; a character the code page lacks becomes "?".
  WriteStringStream(&t, "a\xC3\xA9\xE2\x82\xAC\xCE\xB1");
  WriteLnStream(&t, "z");
  WriteLnStream(&t, "");
  EXPECT_EQ(Contents(t), (Bytes{'a', 0xE9, 0x80, '?', 'z', 13, 10, 13, 10}));
  t.SetPosition(0);
  EXPECT_EQ(StreamAsString(&t), "a\xC3\xA9\xE2\x82\xAC?z\r\n\r\n");
}

TEST(Quor_streams, StreamAsStringCountLinesAndFind) {
  ByteStream s("one\ntwo\r\nthree\n\xFC");
  s.SetPosition(4);
  EXPECT_EQ(CountLinesInStream(&s), 2);
  EXPECT_EQ(s.Position(), 4);  // counting leaves the position alone
  EXPECT_EQ(StreamAsString(&s), "two\r\nthree\n\xC3\xBC");
  EXPECT_EQ(StreamAsString(&s), "");

  s.SetPosition(0);
  EXPECT_TRUE(FindInStream(&s, '\n'));
  EXPECT_EQ(s.Position(), 4);
  EXPECT_TRUE(FindInStream(&s, 'e'));
  EXPECT_EQ(s.Position(), 13);
  EXPECT_FALSE(FindInStream(&s, 'q'));
  EXPECT_EQ(s.Position(), s.Size());
}

struct LineCase {
  const char* Input;
  int Mode;
  std::vector<std::string> Lines;  // every call until the stream runs out; the last one at the end
};

TEST(Quor_streams, ReadLnStreamLineEndModes) {
  const LineCase Cases[] = {
      {"a\nb\r\nc", 0, {"a", "b", "c"}},
      {"a\rb\r\nc", 1, {"a", "b", "c"}},
      // Mode 2: a CR LF pair ends one line and the LF yields an empty one.
      {"a\r\nb", 2, {"a", "", "b"}},
      {"a\n\rb\rc", 3, {"a", "bc"}},
      // Mode 4: a lone LF and a lone CR are dropped and the line goes on.
      {"a\nb\rc\r\nd", 4, {"abc", "d"}},
      {"a\nb\r\n", 9, {"ab"}},
      // Tabs stay, other control bytes go; bytes become Windows-1252 characters.
      {"x\ty\x01z\xE9\n", 0, {"x\tyz\xC3\xA9", ""}},
      {"", 0, {""}},
  };
  for (const auto& c : Cases) {
    ByteStream s(c.Input);
    for (size_t i = 0; i < c.Lines.size(); ++i) {
      bool atEnd = true;
      EXPECT_EQ(ReadLnStream(&s, atEnd, c.Mode), c.Lines[i]) << c.Input << " mode " << c.Mode;
      EXPECT_EQ(atEnd, i + 1 == c.Lines.size()) << c.Input << " mode " << c.Mode << " line " << i;
    }
  }
}

TEST(Quor_streams, ReadLnStreamMovesJustPastTheLineEnd) {
  ByteStream s("first\r\nsecond");
  bool atEnd = true;
  EXPECT_EQ(ReadLnStream(&s, atEnd, 4), "first");
  EXPECT_FALSE(atEnd);
  EXPECT_EQ(s.Position(), 7);
}

TEST(Quor_streams, ReadStreamUntil) {
  // The search text straddles the first 256-byte block.
  const std::string text = std::string(248, '.') + "Hello <END> tail";
  ByteStream s(text);
  int status = 5;
  EXPECT_EQ(ReadStreamUntil(&s, "<end>", status), std::string(248, '.') + "Hello <END>");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(s.Position(), 259);
  EXPECT_EQ(StreamAsString(&s), " tail");

  // Found within the short last block, from a position past the start.
  ByteStream t("skip abcXYZdef");
  t.SetPosition(5);
  EXPECT_EQ(ReadStreamUntil(&t, "xyz", status), "abcXYZ");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(t.Position(), 11);

  ByteStream u("no marker here");
  EXPECT_EQ(ReadStreamUntil(&u, "<end>", status), "no marker here");
  EXPECT_EQ(status, -1);
  u.SetPosition(0);
  EXPECT_EQ(ReadStreamUntil(&u, "", status), "no marker here");
  EXPECT_EQ(status, -1);

  // A character the code page lacks cannot be on the stream, not even as "?".
  ByteStream w("what? now");
  EXPECT_EQ(ReadStreamUntil(&w, "t\xCE\xB1", status), "what? now");
  EXPECT_EQ(status, -1);

  // Non-ASCII letters of the code page fold too.
  ByteStream v("Stra\xC9" "e!");
  EXPECT_EQ(ReadStreamUntil(&v, "a\xC3\xA9" "e", status), "Stra\xC3\x89" "e");
  EXPECT_EQ(status, 0);
}

// ---- numbers

struct DecimalCase {
  const char* Input;
  int Value;
  int64_t Position;  // after the scan
};

TEST(Quor_streams, ScanStreamDecimal) {
  const DecimalCase Cases[] = {
      {"  -123x9", -123, 7},  // the byte after the digits is consumed
      {"\r\n +42", 42, 6},
      {"7", 7, 1},
      {"abc", 0, 1},
      {"- 5", 0, 2},
      {"", 0, 0},
      {"4294967297 ", 1, 11},  // 32-bit arithmetic wraps
      {"\t5", 0, 1},           // a tab is no blank here
  };
  for (const auto& c : Cases) {
    ByteStream s(c.Input);
    EXPECT_EQ(ScanStreamDecimal(&s), c.Value) << c.Input;
    EXPECT_EQ(s.Position(), c.Position) << c.Input;
  }
}

struct FPCase {
  const char* Input;
  bool Exponent;
  int Mode;
  double Value;
  const char* Rest;  // what the scan left unread
};

TEST(Quor_streams, ScanStreamFPNum) {
  const double kMax = static_cast<double>(uc_MaxDouble);
  const FPCase Cases[] = {
      {"3,25E2;", true, 2, 325, ""},
      {"3,25E2", false, 2, 3.25, "2"},  // the E ends the number and is consumed
      {"3,25E2", true, 1, 3, "25E2"},   // the comma is no separator in mode 1
      {"3.5|", true, 3, 3.5, ""},
      {"3,5|", true, 3, 3.5, ""},
      {"3.5", true, 0, 3, "5"},         // no separator at all
      {" \t\r\n-1.5e-3 x", true, 1, -0.0015, "x"},
      {"+.5 ", true, 1, 0.5, ""},
      {"5. ", true, 1, 5, ""},
      {"12-3", true, 1, 12, "3"},
      {"1E5E", true, 1, 1e5, ""},
      {"1E", true, 1, 0, ""},            // an exponent without digits is no number
      {"1E+x", true, 1, 0, ""},
      {"-", true, 1, 0, ""},
      {"--1", true, 1, 0, "1"},
      {"abc", true, 1, 0, "bc"},
      {"1.2.3", true, 1, 0, "3"},        // a second separator fails
      {"1e999", true, 1, kMax, ""},
      {"-1e400000000", true, 1, -kMax, ""},
      {"1e-99999", true, 1, 0, ""},
      {"0.000e99999", true, 1, 0, ""},
      {"", true, 1, 0, ""},
  };
  for (const auto& c : Cases) {
    ByteStream s(c.Input);
    EXPECT_EQ(ScanStreamFPNum(&s, c.Exponent, c.Mode), c.Value)
        << c.Input << " mode " << c.Mode << " exponent " << c.Exponent;
    EXPECT_EQ(StreamAsString(&s), c.Rest) << c.Input;
  }
}

// ---- attributes and tags

struct AttribCase {
  const char* Text;
  const char* Name;
  const char* Value;
};

TEST(Quor_streams, ScanForXMLAttrib) {
  const AttribCase Cases[] = {
      {"x=\"1\" y=\"2\"", "Y", "2"},
      {"x=\"1\" y=\"2\"", "x", "1"},
      {"Width=12 height=7", "HEIGHT", "7"},
      {"a = \"spaced value\"", "a", "spaced value"},
      {"t=\"a = b\" u=1", "u", "1"},
      {"  name=\"n\"  ", "name", "n"},
      // Only the blank separates: tabs and line ends stay in the name or value.
      {"a=1\t2 b=3", "a", "1\t2"},
      {"\n name=\"n\"", "name", ""},
      {"a=1\tb=2", "b", ""},
      {"x=\"1\"", "z", ""},
      {"x=\"unterminated", "x", "unterminated"},
      {"", "x", ""},
      // Syntax errors end the scan, but an attribute found before them counts.
      {"\"a\"=1", "a", ""},
      {"a==1", "a", ""},
      {"a=1=2 b=3", "b", ""},
      {"a=\"1\" b==2", "a", "1"},
  };
  for (const auto& c : Cases) EXPECT_EQ(ScanForXMLAttrib(c.Text, c.Name), c.Value) << c.Text;
}

const char* const kDocument =
    "<?xml version=\"1.0\"?>\r\n"
    "<!-- calibration of one map -->\r\n"
    "<Calib name=\"north\" >\r\n"
    "  <point x=\"1\" y=\"2\"/>\r\n"
    "  <Label>Hello <b>there</b></LABEL>\r\n"
    "</calib>\r\n";

const char* const kCalibContent =
    "\r\n"
    "  <point x=\"1\" y=\"2\"/>\r\n"
    "  <Label>Hello <b>there</b></LABEL>\r\n";

const TStrArray kTags = {"?xml", "calib", "point", "label", "end"};

TEST(Quor_streams, ReadNextTagInStream) {
  ByteStream s(kDocument);
  std::string attrs = "old";
  std::string content = "old";
  // A processing instruction takes no content, so the document stays readable after it.
  EXPECT_EQ(ReadNextTagInStream(&s, kTags, attrs, content), 0);
  EXPECT_EQ(attrs, "version=\"1.0\"");
  EXPECT_EQ(content, "");
  // The comment is skipped; nested tags stay in the content as text.
  EXPECT_EQ(ReadNextTagInStream(&s, kTags, attrs, content), 1);
  EXPECT_EQ(attrs, "name=\"north\"");
  EXPECT_EQ(ScanForXMLAttrib(attrs, "name"), "north");
  EXPECT_EQ(content, kCalibContent);
  // Nothing left: no name, the end marker's index.
  EXPECT_EQ(ReadNextTagInStream(&s, kTags, attrs, content), 4);
  EXPECT_EQ(attrs, "");
  EXPECT_EQ(content, "");

  ByteStream inner(kCalibContent);
  EXPECT_EQ(ReadNextTagInStream(&inner, kTags, attrs, content), 2);
  EXPECT_EQ(attrs, "x=\"1\" y=\"2\"");
  EXPECT_EQ(content, "");  // self-closing
  EXPECT_EQ(ReadNextTagInStream(&inner, kTags, attrs, content), 3);
  EXPECT_EQ(attrs, "");
  EXPECT_EQ(content, "Hello <b>there</b>");  // the closing tag matched in another case
  EXPECT_EQ(StreamAsString(&inner), "\r\n");
}

TEST(Quor_streams, ReadNextTagOddInput) {
  std::string attrs;
  std::string content;
  struct Case {
    const char* Input;
    int Index;
    const char* Attrs;
    const char* Content;
  };
  const Case Cases[] = {
      {"<unknown>text</unknown>", 4, "", "text"},
      {"</calib>", 4, "", ""},                             // a closing tag has no content
      {"<br/>", 4, "", ""},
      {"<point/>rest", 2, "", ""},
      {"<label>never closed", 3, "", "never closed"},       // truncated: all that is there
      {"<label a=\"1\"", 3, "a=\"1\"", ""},                // the tag itself cut off
      {"<label>a</label >b</label>", 3, "", "a</label >b"}, // only the exact closing tag ends it
      {"<label>caf\xE9</label>", 3, "", "caf\xC3\xA9"},     // bytes as Windows-1252
      {"<!-- only a comment -->", 4, "", ""},
      {"<point\tx=\"1\"/>", 4, "", ""},                   // a tab does not end the name
      {"<point  x=1\t />", 2, "x=1\t", ""},               // nor is it stripped
  };
  for (const auto& c : Cases) {
    ByteStream s(c.Input);
    EXPECT_EQ(ReadNextTagInStream(&s, kTags, attrs, content), c.Index) << c.Input;
    EXPECT_EQ(attrs, c.Attrs) << c.Input;
    EXPECT_EQ(content, c.Content) << c.Input;
  }
  ByteStream s("<calib>x</calib>");
  EXPECT_EQ(ReadNextTagInStream(&s, TStrArray{}, attrs, content), -1);
}

// Arbitrary bytes, as a damaged file holds them: every reader ends, stays inside the stream
// and leaves the position within it (checked for memory faults under the sanitizers).
TEST(Quor_streams, ReadersSurviveArbitraryBytes) {
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 134775813u + 1u;
    return static_cast<uint8_t>(seed >> 24);
  };
  const char kAlphabet[] = "<>/!?\"= \r\n\t.,+-eE0123456789abcLABEL";
  for (int round = 0; round < 200; ++round) {
    std::string bytes(static_cast<size_t>(next()) * 4, '\0');
    for (char& c : bytes)
      c = next() < 160 ? kAlphabet[next() % (sizeof kAlphabet - 1)] : static_cast<char>(next());
    ByteStream s(bytes);
    std::string attrs;
    std::string content;
    bool flag = false;
    int status = 0;
    while (s.Position() < s.Size()) {
      const int64_t before = s.Position();
      switch (round % 6) {
        case 0: ReadNextTagInStream(&s, kTags, attrs, content); break;
        case 1: ReadLnStream(&s, flag, round % 5); break;
        case 2: ScanStreamFPNum(&s, true, 3); break;
        case 3: ScanStreamDecimal(&s); break;
        case 4: ReadStreamUntil(&s, "</label>", status); break;
        default: ReadExtendedFromStream(&s, flag); break;
      }
      ScanForXMLAttrib(attrs, "x");
      ASSERT_GT(s.Position(), before) << "round " << round;
      ASSERT_LE(s.Position(), s.Size()) << "round " << round;
    }
  }
}

class StreamTextFile : public test::TempFolderTest {
 protected:
  StreamTextFile() : TempFolderTest("quor-streams") {}
};

TEST_F(StreamTextFile, ReadNextTagInTextFile) {
  const std::string name = dir_ + "calib.xml";
  {
    std::ofstream out(name, std::ios::binary);
    out << kDocument << "<label>Gr\xC3\x9C\xC3\x9F" "e</Label>";  // UTF-8 as stored
  }
  TTextFile f;
  AssignFile(f, name);
  Reset(f);
  std::string attrs;
  std::string content;
  EXPECT_EQ(ReadNextTagInTextFile(f, kTags, attrs, content), 0);
  EXPECT_EQ(ReadNextTagInTextFile(f, kTags, attrs, content), 1);
  EXPECT_EQ(attrs, "name=\"north\"");
  EXPECT_EQ(content, kCalibContent);
  EXPECT_EQ(ReadNextTagInTextFile(f, kTags, attrs, content), 3);
  EXPECT_EQ(content, "Gr\xC3\x9C\xC3\x9F" "e");
  EXPECT_EQ(ReadNextTagInTextFile(f, kTags, attrs, content), 4);
  EXPECT_TRUE(Eof(f));
  CloseFile(f);
}

// The text file's reader scans in runs, not bytes: on ASCII input it must read every odd case
// as the byte-wise stream reader does and leave the file just after what it took.
TEST_F(StreamTextFile, TextFileTagReaderMatchesTheStreamReader) {
  const char* const Inputs[] = {
      "<unknown>text</unknown>after",
      "</calib>after",
      "<point/>rest",
      "<label>never closed",
      "<label a=\"1\"",
      "<label>a</label >b</LABEL>after",
      "<label>x</labe</label>after",
      "<!-- c --><!x><label>y</label>after",
      "no tag at all",
      "<?xml version=\"1.0\"?>after",
      "<Calib name=\"n\">\r\n<point/>\r\n</calib>\r\nafter",
      "<label><label>z</label></label>after",
      "<LaBeL>mixed</lAbEl>after",
      "<labels>not the label tag</labels>after",
  };
  for (const char* in : Inputs) {
    const std::string name = dir_ + "odd.xml";
    {
      std::ofstream out(name, std::ios::binary);
      out << in;
    }
    TTextFile f;
    AssignFile(f, name);
    Reset(f);
    ByteStream s(in);
    std::string fa, fc, sa, sc;
    const int fi = ReadNextTagInTextFile(f, kTags, fa, fc);
    EXPECT_EQ(fi, ReadNextTagInStream(&s, kTags, sa, sc)) << in;
    EXPECT_EQ(fa, sa) << in;
    EXPECT_EQ(fc, sc) << in;
    std::string rest;
    if (!Eof(f)) ReadLn(f, rest);
    const std::string streamRest = StreamAsString(&s);
    EXPECT_EQ(rest, streamRest.substr(0, streamRest.find_first_of("\r\n"))) << in;
    CloseFile(f);
  }
}

}  // namespace
}  // namespace quor
