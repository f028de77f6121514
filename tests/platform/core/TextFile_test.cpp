// Tests of the Pascal-style files: numbers read across blanks and lines, line ends, Eof and
// Eoln, CR LF output, the I/O error codes, and the record file's seeking and block transfers.
#include "platform/core/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "TestSupport.h"
#include "platform/core/System.h"

using namespace quor;

namespace {

class TextFiles : public test::TempFolderTest {
 protected:
  TextFiles() : TempFolderTest("quor-textfile") {}
  // Makes a file with these bytes and opens it for reading.
  void OpenWith(TTextFile& F, const std::string& Bytes) {
    const std::string name = Path("in.txt");
    test::WriteFileBytes(name, Bytes);
    AssignFile(F, name);
    Reset(F);
  }
  static int CodeOf(const std::function<void()>& Action) {
    try {
      Action();
    } catch (const EInOutError& e) {
      return e.ErrorCode;
    }
    return 0;
  }
};

}  // namespace

TEST_F(TextFiles, NumbersAcrossBlanksAndLines) {
  TTextFile f;
  OpenWith(f, "  12 -7\r\n\r\n  3.5e2\t0.25\n$1F\n42");
  int a = 0, b = 0, hex = 0;
  double x = 0, y = 0;
  int64_t last = 0;
  Read(f, a, b, x, y, hex);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, -7);
  EXPECT_DOUBLE_EQ(x, 350);
  EXPECT_DOUBLE_EQ(y, 0.25);
  EXPECT_EQ(hex, 31);
  EXPECT_TRUE(Eoln(f));  // the line end after $1F is still there
  EXPECT_FALSE(Eof(f));
  Read(f, last);
  EXPECT_EQ(last, 42);
  EXPECT_TRUE(Eof(f));
  EXPECT_TRUE(Eoln(f));
  int past = 99;
  Read(f, past);  // a number at the end of the file reads 0
  EXPECT_EQ(past, 0);
  CloseFile(f);
}

TEST_F(TextFiles, ReadLnTakesLineEndsOfEveryKind) {
  TTextFile f;
  OpenWith(f, "ab\r\ncd\nef\rgh\n\nlast");
  std::vector<std::string> lines;
  while (!Eof(f)) {
    std::string s;
    ReadLn(f, s);
    lines.push_back(s);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"ab", "cd", "ef", "gh", "", "last"}));
  std::string s = "x";
  ReadLn(f, s);  // at the end: an empty line, no error
  EXPECT_EQ(s, "");
}

TEST_F(TextFiles, ReadLnAfterNumbersSkipsTheRestOfTheLine) {
  TTextFile f;
  OpenWith(f, "1 2 rest of line\r\n3\r\n");
  int a, b, c;
  ReadLn(f, a, b);
  ReadLn(f, c);
  EXPECT_EQ(a + b, 3);
  EXPECT_EQ(c, 3);
  EXPECT_TRUE(Eof(f));
}

TEST_F(TextFiles, CharactersStringsAndSeeking) {
  TTextFile f;
  OpenWith(f, "a b  \r\n   \r\n");
  char c;
  Read(f, c);
  EXPECT_EQ(c, 'a');
  std::string rest;
  Read(f, rest);  // up to the line end, leaving it
  EXPECT_EQ(rest, " b  ");
  EXPECT_TRUE(Eoln(f));
  Read(f, c);
  EXPECT_EQ(c, '\r');
  Read(f, c);
  EXPECT_EQ(c, '\n');
  EXPECT_TRUE(SeekEoln(f));  // only blanks before the line end
  EXPECT_FALSE(Eof(f));
  EXPECT_TRUE(SeekEof(f));   // only blanks and line ends remain
  Read(f, c);
  EXPECT_EQ(c, '\x1A');      // reading past the end gives Ctrl-Z

  TTextFile g;
  OpenWith(g, "5   \r\n6");
  int n;
  Read(g, n);
  EXPECT_TRUE(SeekEoln(g));
  EXPECT_FALSE(SeekEof(g));
  Read(g, n);
  EXPECT_EQ(n, 6);
}

TEST_F(TextFiles, ReadThroughTakesRunsUpToADelimiter) {
  // Longer than the reader's internal buffer, so a run crosses it.
  const std::string longRun = std::string(1300, 'x') + ">";
  struct Case {
    std::string Bytes;
    char Delim;
    size_t Max;
    std::string Got, Rest;
  } Cases[] = {
      {"ab<cd<e", '<', 100, "ab<", "cd<e"},
      {"<x", '<', 100, "<", "x"},
      {"no delimiter", '<', 100, "no delimiter", ""},
      {"abcdef>", '>', 3, "abc", "def>"},  // Max stops it first
      {longRun + "tail", '>', std::string::npos, longRun, "tail"},
      {"\r\n\x1A>", '>', 100, "\r\n\x1A>", ""},  // line ends and Ctrl-Z as stored
  };
  for (const Case& c : Cases) {
    TTextFile f;
    OpenWith(f, c.Bytes);
    std::string out = "pre:";
    EXPECT_TRUE(f.ReadThrough(c.Delim, out, c.Max)) << c.Bytes;
    EXPECT_EQ(out, "pre:" + c.Got) << c.Bytes;
    std::string rest;
    while (!Eof(f)) {
      char ch;
      Read(f, ch);
      rest += ch;
    }
    EXPECT_EQ(rest, c.Rest) << c.Bytes;
    EXPECT_FALSE(f.ReadThrough(c.Delim, out, c.Max)) << c.Bytes;  // at the end: nothing added
    EXPECT_EQ(out, "pre:" + c.Got) << c.Bytes;
    CloseFile(f);
  }
  TTextFile w;
  AssignFile(w, Path("w.txt"));
  Rewrite(w);
  std::string out;
  EXPECT_EQ(CodeOf([&] { w.ReadThrough('>', out, 10); }), ioNotOpenForInput);
  CloseFile(w);
}

TEST_F(TextFiles, BadNumberRaises106) {
  for (const char* text : {"12x", "abc", "1.2.3", "--1"}) {
    TTextFile f;
    OpenWith(f, text);
    int i;
    double d;
    EXPECT_EQ(CodeOf([&] { Read(f, i); }), ioInvalidNumber) << text;
    CloseFile(f);
    OpenWith(f, text);
    if (std::string(text) != "12x") {
      EXPECT_EQ(CodeOf([&] { Read(f, d); }), ioInvalidNumber) << text;
    }
  }
  TTextFile f;
  OpenWith(f, "oops");
  try {
    int i;
    Read(f, i);
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "Invalid numeric format");
  }
}

TEST_F(TextFiles, WriteLnWritesCrLf) {
  const std::string name = Path("out.txt");
  TTextFile f;
  AssignFile(f, name);
  Rewrite(f);
  WriteLn(f, "a", 1, 'c', true, std::string("s"), -5L, 7u);
  WriteLn(f);
  Write(f, 1.5);
  CloseFile(f);
  EXPECT_EQ(Contents(name), "a1cTRUEs-57\r\n\r\n 1.50000000000000E+0000");

  Append(f);
  WriteLn(f, "more");
  CloseFile(f);
  EXPECT_EQ(Contents(name), "a1cTRUEs-57\r\n\r\n 1.50000000000000E+0000more\r\n");

  Rewrite(f);  // Rewrite truncates
  Write(f, "x");
  Flush(f);
  EXPECT_EQ(Contents(name), "x");
  CloseFile(f);
}

TEST_F(TextFiles, IoErrorCodes) {
  TTextFile f;
  AssignFile(f, Path("missing.txt"));
  EXPECT_EQ(CodeOf([&] { Reset(f); }), ioFileNotFound);
  EXPECT_EQ(CodeOf([&] { Append(f); }), ioFileNotFound);
  AssignFile(f, Path("nodir/x.txt"));
  EXPECT_EQ(CodeOf([&] { Reset(f); }), ioPathNotFound);
  EXPECT_EQ(CodeOf([&] { Rewrite(f); }), ioPathNotFound);
  AssignFile(f, dir_);
  EXPECT_EQ(CodeOf([&] { Reset(f); }), ioAccessDenied);

  AssignFile(f, Path("t.txt"));
  std::string s;
  EXPECT_EQ(CodeOf([&] { ReadLn(f, s); }), ioFileNotOpen);
  EXPECT_EQ(CodeOf([&] { WriteLn(f, "x"); }), ioFileNotOpen);
  EXPECT_EQ(CodeOf([&] { CloseFile(f); }), ioFileNotOpen);
  Rewrite(f);
  EXPECT_EQ(CodeOf([&] { ReadLn(f, s); }), ioNotOpenForInput);
  EXPECT_EQ(CodeOf([&] { Eof(f); }), ioNotOpenForInput);
  CloseFile(f);
  Reset(f);
  EXPECT_EQ(CodeOf([&] { WriteLn(f, "x"); }), ioNotOpenForOutput);
  EXPECT_EQ(CodeOf([&] { Flush(f); }), ioNotOpenForOutput);
  CloseFile(f);

  try {
    TTextFile g;
    AssignFile(g, Path("missing.txt"));
    Reset(g);
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "File not found");
  }
}

TEST_F(TextFiles, RecordFileSeekAndBlocks) {
  const std::string name = Path("records.bin");
  TUntypedFile f;
  AssignFile(f, name);
  Rewrite(f, 8);
  const int64_t values[5] = {10, 11, 12, 13, 14};
  BlockWrite(f, values, 5);
  EXPECT_EQ(FileSize(f), 5);
  EXPECT_EQ(FilePos(f), 5);
  EXPECT_TRUE(Eof(f));

  Seek(f, 2);
  int64_t two[2] = {};
  BlockRead(f, two, 2);
  EXPECT_EQ(two[0], 12);
  EXPECT_EQ(two[1], 13);
  EXPECT_EQ(FilePos(f), 4);

  Seek(f, 1);  // overwrite one record, then read after the write
  const int64_t v = 99;
  BlockWrite(f, &v, 1);
  int64_t next = 0;
  BlockRead(f, &next, 1);
  EXPECT_EQ(next, 12);

  int64_t three[3] = {};
  int done = -1;
  BlockRead(f, three, 3, done);  // only 2 records remain: counted, no error
  EXPECT_EQ(done, 2);
  EXPECT_EQ(three[1], 14);
  EXPECT_EQ(CodeOf([&] { BlockRead(f, three, 1); }), ioReadBeyondEnd);
  EXPECT_EQ(CodeOf([&] { Seek(f, -1); }), 131);
  CloseFile(f);

  // Reopened with larger records: a partial last record does not count.
  Reset(f, 16);
  EXPECT_EQ(FileSize(f), 2);
  int64_t pair[2];
  BlockRead(f, pair, 1);
  EXPECT_EQ(pair[1], 99);
  Seek(f, 1);
  Truncate(f);
  EXPECT_EQ(FileSize(f), 1);
  CloseFile(f);
  EXPECT_EQ(std::filesystem::file_size(name), 16u);

  EXPECT_EQ(CodeOf([&] { FilePos(f); }), ioFileNotOpen);
  AssignFile(f, Path("none.bin"));
  EXPECT_EQ(CodeOf([&] { Reset(f); }), ioFileNotFound);
  EXPECT_THROW(Rewrite(f, 0), EInOutError);
}
