// Tests of the ASC header reader in both forms: the flags of line 4, the number lines, the
// failure codes and what they leave behind, line ends, short and malformed files, and where
// the stream form leaves the stream.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "tests/base/EndlessInput.h"
#include "base/Quor_filesys.h"
#include "platform/core/System.h"

namespace quor {
namespace {

struct THeader {
  int code = 99;
  std::string comment = "unset";
  int nc = -7, nr = -7;
  bool ra = true, cn = true, rn = true, st = true;  // not what the reader sets when it runs
};

class AscHeader : public test::TempFolderTest {
 protected:
  AscHeader() : TempFolderTest("quor-asc") {}

  THeader FromFile(const std::string& Bytes) {
    test::WriteFileBytes(dir_ + "h.asc", Bytes);
    THeader h;
    h.code = ReadHeaderOfASC(dir_ + "h.asc", h.comment, h.nc, h.nr, h.ra, h.cn, h.rn, h.st);
    return h;
  }
  static THeader FromStream(const std::string& Bytes) {
    TStringStream s(Bytes);
    THeader h;
    h.code = ReadHeaderOfASC(&s, h.comment, h.nc, h.nr, h.ra, h.cn, h.rn, h.st);
    return h;
  }
};

std::string Header(const std::string& Line4) {
  return "my data\r\n3\t;nr. of columns\r\n2\t;nr. of rows\r\n" + Line4 + "\r\nx y z\r\n";
}

TEST_F(AscHeader, FlagWordsInBothForms) {
  struct Case { std::string line4; int code; bool ra, cn, rn, st; };
  const Case cases[] = {
      {"FALSE\tTRUE\tFALSE", 0, false, true, false, false},
      {"TRUE TRUE TRUE TRUE", 0, true, true, true, true},
      {"true True tRuE true", 0, true, true, true, true},
      {"TRUE TRUE TRUE\t;row attributes, column names, row names, nominal variables", 0,
       true, true, true, false},
      {"TRUE FALSE TRUE FALSE", 0, true, false, true, false},
      {"FALSE FALSE FALSE;comment", 0, false, false, false, false},
      {"  \t TRUE   FALSE  FALSE   TRUE  ", 0, true, false, false, true},
      {"TRUEFALSETRUE", 0, true, false, true, false},  // words need no blank between them
      {"TRUE TRUE", -3, true, true, false, false},     // only two words
      {"TRUE YES FALSE", -3, true, false, false, false},
      {"", -3, false, false, false, false},
  };
  for (const Case& c : cases)
    for (const THeader& h : {FromFile(Header(c.line4)), FromStream(Header(c.line4))}) {
      SCOPED_TRACE(c.line4);
      EXPECT_EQ(h.code, c.code);
      EXPECT_EQ(h.comment, "my data");
      EXPECT_EQ(h.nc, 3);
      EXPECT_EQ(h.nr, 2);
      EXPECT_EQ(h.ra, c.ra);
      EXPECT_EQ(h.cn, c.cn);
      EXPECT_EQ(h.rn, c.rn);
      EXPECT_EQ(h.st, c.st);
    }
}

TEST_F(AscHeader, NumberLines) {
  struct Case { std::string line2, line3; int code, nc, nr; };
  const Case cases[] = {
      {"2\t;nr. of columns", "10", 0, 2, 10},
      {"  \t 42junk", "+7 rows", 0, 42, 7},
      {"-3", "0", 0, -3, 0},
      {"x2", "5", -1, -7, -7},
      {"", "5", -1, -7, -7},
      {"99999999999", "5", -1, -7, -7},  // does not fit an integer
      {"4", "rows", -2, 4, -7},
      {"4", "", -2, 4, -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line2 + " / " + c.line3);
    const THeader h = FromFile("c\r\n" + c.line2 + "\r\n" + c.line3 + "\r\nFALSE TRUE TRUE\r\n");
    EXPECT_EQ(h.code, c.code);
    EXPECT_EQ(h.nc, c.nc);
    EXPECT_EQ(h.nr, c.nr);
    // The flags are only touched once both numbers were read.
    EXPECT_EQ(h.ra, c.code != 0);
  }
  // The stream form reads what is not a number as 0.
  const THeader s = FromStream("c\r\nx2\r\nrows\r\nTRUE TRUE TRUE\r\n");
  EXPECT_EQ(s.code, 0);
  EXPECT_EQ(s.nc, 0);
  EXPECT_EQ(s.nr, 0);
}

TEST_F(AscHeader, CommentWithLineFeed) {
  // Possible only in the file form: a lone LF inside a CR LF line. NC is still read.
  THeader h = FromFile("one\ntwo\r\n5\t;nr. of columns\r\n6\r\nTRUE TRUE TRUE\r\n");
  EXPECT_EQ(h.code, -4);
  EXPECT_EQ(h.comment, "one\ntwo");
  EXPECT_EQ(h.nc, 5);
  EXPECT_EQ(h.nr, -7);  // reading stops after line 2
  EXPECT_TRUE(h.ra);
  h = FromFile("one\ntwo\r\nnone\r\n6\r\nTRUE TRUE TRUE\r\n");
  EXPECT_EQ(h.code, -1);  // a bad line 2 wins over the comment

  h = FromStream("one\ntwo\r\n5\r\n6\r\nTRUE TRUE TRUE\r\n");
  EXPECT_EQ(h.code, -3);  // the stream ends line 1 at the LF: "two" becomes line 2, and so on
  EXPECT_EQ(h.comment, "one");
}

TEST_F(AscHeader, LineEnds) {
  const std::string body = "c\x01mment\t1\n4\n5\nFALSE TRUE FALSE\n1 2 3 4\n";
  for (const std::string& bytes : {body, std::string("c\x01mment\t1\r4\r5\rFALSE TRUE FALSE\r")}) {
    const THeader h = FromFile(bytes);
    EXPECT_EQ(h.code, 0);
    EXPECT_EQ(h.comment, "c\x01mment\t1");  // the file form keeps the comment as it stands
    EXPECT_EQ(h.nc, 4);
    EXPECT_EQ(h.nr, 5);
    EXPECT_TRUE(h.cn);
  }
  // LF-only lines in a stream: a number line must not take the next line along.
  const THeader s = FromStream(body);
  EXPECT_EQ(s.code, 0);
  EXPECT_EQ(s.comment, "cmment\t1");  // control characters but the tab are dropped
  EXPECT_EQ(s.nc, 4);
  EXPECT_EQ(s.nr, 5);
  EXPECT_TRUE(s.cn);
}

TEST_F(AscHeader, ShortAndEmptyFiles) {
  struct Case { std::string bytes; int code; };
  const Case cases[] = {
      {"", -1},
      {"only a comment", -1},
      {"c\r\n3", -2},
      {"c\r\n3\r\n4", -3},
      {"c\r\n3\r\n4\r\nTRUE FALSE TRUE", 0},  // no line end after line 4
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FromFile(c.bytes).code, c.code) << c.bytes;
    EXPECT_EQ(FromStream(c.bytes).code, c.code == 0 ? 0 : -3) << c.bytes;
  }
  THeader h;
  EXPECT_THROW(ReadHeaderOfASC(dir_ + "missing.asc", h.comment, h.nc, h.nr, h.ra, h.cn, h.rn,
                               h.st),
               EInOutError);
  EXPECT_THROW(ReadHeaderOfASC(dir_, h.comment, h.nc, h.nr, h.ra, h.cn, h.rn, h.st), EInOutError);
  EXPECT_EQ(h.comment, "unset");
}

TEST_F(AscHeader, StreamFormStopsBehindLineFour) {
  TStringStream s("pre\r\n\xE9t\xE9\r\n2\r\n3\r\nTRUE TRUE FALSE\r\nname1 name2\r\n");
  s.SetPosition(5);  // from the current position on
  THeader h;
  h.code = ReadHeaderOfASC(&s, h.comment, h.nc, h.nr, h.ra, h.cn, h.rn, h.st);
  EXPECT_EQ(h.code, 0);
  EXPECT_EQ(h.comment, "\xC3\xA9t\xC3\xA9");  // one byte per character, as Windows-1252
  EXPECT_EQ(s.ReadString(100), "name1 name2\r\n");
  EXPECT_THROW(ReadHeaderOfASC(static_cast<TStream*>(nullptr), h.comment, h.nc, h.nr, h.ra,
                               h.cn, h.rn, h.st),
               EQuorFileSysError);
}

// The file form reads at most 1 MiB of header, so a device's endless bytes end in an empty
// line 2 (-1) within a memory and time limit, and so does a comment beyond that size.
TEST_F(AscHeader, EndlessOrOverlongHeaderEndsInCodeMinus1) {
  if (std::filesystem::exists("/dev/zero")) {
    test::ExpectBounded([] {
      THeader h;
      return -ReadHeaderOfASC("/dev/zero", h.comment, h.nc, h.nr, h.ra, h.cn, h.rn, h.st);
    }, 1);
  }
  const THeader h = FromFile(std::string((1 << 20) + 1, 'c') + "\r\n3\r\n2\r\nTRUE TRUE TRUE\r\n");
  EXPECT_EQ(h.code, -1);
  EXPECT_EQ(h.comment.size(), size_t{1} << 20);
  EXPECT_EQ(FromFile(std::string(1000000, 'c') + "\r\n3\r\n2\r\nTRUE TRUE TRUE\r\n").code, 0);
}

}  // namespace
}  // namespace quor
