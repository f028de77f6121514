// Tests of the streams: short reads against ReadBuffer, seeking and sizing, copying, the file
// stream's open modes and errors, the string stream, and the byte, word and line readers.
#include "platform/core/Streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "tests/base/EndlessInput.h"
#include "platform/core/System.h"

using namespace quor;

namespace {

class StreamFiles : public test::TempFolderTest {
 protected:
  StreamFiles() : TempFolderTest("quor-streams") {}
};

}  // namespace

TEST(Streams, ShortReadsReturnTheCountWhileReadBufferRaises) {
  TMemoryStream m;
  m.WriteBuffer("abcdef", 6);
  m.SetPosition(4);
  char buf[8] = {};
  EXPECT_EQ(m.Read(buf, 8), 2);
  EXPECT_EQ(std::string(buf, 2), "ef");
  EXPECT_EQ(m.Read(buf, 8), 0);  // at the end

  m.SetPosition(3);
  try {
    m.ReadBuffer(buf, 4);
    ADD_FAILURE() << "short ReadBuffer accepted";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
  m.SetPosition(0);
  m.ReadBuffer(buf, 6);
  EXPECT_EQ(std::string(buf, 6), "abcdef");
  m.ReadBuffer(buf, 0);  // nothing asked, nothing raised
}

// Offsets taken from a damaged file: seeking never overflows, and a write that memory cannot
// hold is short, leaving the contents as they were.
TEST(Streams, PositionsFarPastTheEndAreSafe) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  TMemoryStream m;
  TStringStream s("abc");
  for (TStream* st : {static_cast<TStream*>(&m), static_cast<TStream*>(&s)}) {
    const int64_t size = st->Size();
    EXPECT_EQ(st->Seek(kMax - 1, soBeginning), kMax - 1);
    EXPECT_EQ(st->Seek(100, soCurrent), kMax);
    EXPECT_EQ(st->Seek(kMax, soEnd), kMax);
    EXPECT_EQ(st->Write("x", 1), 0);
    EXPECT_THROW(st->WriteBuffer("x", 1), EWriteError);
    char c = 0;
    EXPECT_EQ(st->Read(&c, 1), 0);
    EXPECT_EQ(st->Size(), size);
  }
}

TEST(Streams, MemoryStreamSeekSizeAndGrowth) {
  TMemoryStream m;
  EXPECT_EQ(m.Size(), 0);
  m.WriteBuffer("0123456789", 10);
  EXPECT_EQ(m.Position(), 10);
  EXPECT_EQ(m.Seek(-3, soEnd), 7);
  EXPECT_EQ(m.Seek(1, soCurrent), 8);
  EXPECT_EQ(m.Seek(-50, soCurrent), 0);  // clamps at the start
  m.SetPosition(8);
  m.WriteBuffer("XYZ", 3);               // overwrites two bytes and grows by one
  EXPECT_EQ(m.Size(), 11);
  EXPECT_EQ(std::string(static_cast<const char*>(m.Memory()), 11), "01234567XYZ");
  m.SetSize(4);
  EXPECT_EQ(m.Position(), 4);            // the position follows a shrink
  EXPECT_EQ(std::string(static_cast<const char*>(m.Memory()), 4), "0123");
  m.SetPosition(6);                      // past the end: a write fills the gap with zeros
  m.WriteBuffer("!", 1);
  EXPECT_EQ(std::string(static_cast<const char*>(m.Memory()), 7), std::string("0123\0\0!", 7));
  m.Clear();
  EXPECT_EQ(m.Size(), 0);
  EXPECT_EQ(m.Position(), 0);
}

TEST(Streams, CopyFromWholeSourceOrACount) {
  TStringStream src("hello world");
  src.SetPosition(src.Size());
  TMemoryStream dst;
  EXPECT_EQ(dst.CopyFrom(&src, 0), 11);  // 0 copies everything from the start
  EXPECT_EQ(std::string(static_cast<const char*>(dst.Memory()), 11), "hello world");

  src.SetPosition(6);
  TStringStream part;
  EXPECT_EQ(part.CopyFrom(&src, 3), 3);  // a count copies from the position
  EXPECT_EQ(part.DataString(), "wor");
  EXPECT_THROW(part.CopyFrom(&src, 10), EReadError);  // only 2 bytes remain
}

TEST(Streams, StringStream) {
  TStringStream s("abc");
  EXPECT_EQ(s.Size(), 3);
  EXPECT_EQ(s.ReadString(2), "ab");
  s.WriteString("XYZ");  // overwrites from the position, growing the data
  EXPECT_EQ(s.DataString(), "abXYZ");
  s.SetPosition(1);
  EXPECT_EQ(s.ReadString(100), "bXYZ");
  s.SetSize(2);
  EXPECT_EQ(s.DataString(), "ab");
}

// Taking bytes through the reader, across block edges: with GiveBack the stream must end up just
// past the last byte taken; without it, past all that was read ahead.
TEST(Streams, ByteReaderBlocksAndGiveBack) {
  struct Case {
    bool giveBack;
    size_t block;
    int take;
    int64_t after;
  } const cases[] = {
      {true, 4, 6, 6}, {true, 1, 3, 3}, {true, 64, 0, 0}, {true, 4, 10, 10},
      {false, 4, 6, 8}, {false, 64, 3, 10},
  };
  for (const Case& c : cases) {
    TStringStream s("0123456789");
    std::string got;
    {
      TStreamByteReader r(&s, c.giveBack, c.block);
      uint8_t b = 0;
      for (int i = 0; i < c.take && r.Next(b); ++i) got += static_cast<char>(b);
    }
    EXPECT_EQ(got, std::string("0123456789").substr(0, static_cast<size_t>(c.take)))
        << c.giveBack << " " << c.block;
    EXPECT_EQ(s.Position(), c.after) << c.giveBack << " " << c.block << " " << c.take;
  }

  // Once the end was met the reader stays there, even when the stream grows behind it.
  TStringStream s("ab");
  TStreamByteReader r(&s, true, 4);
  uint8_t b = 0;
  std::string got;
  while (r.Next(b)) got += static_cast<char>(b);
  EXPECT_EQ(got, "ab");
  s.WriteString("cd");
  EXPECT_FALSE(r.Next(b));
}

// Peek and Ahead look without taking: given back, the stream stands just past the bytes taken.
TEST(Streams, ByteReaderLookAhead) {
  TStringStream s("abcdef");
  {
    TStreamByteReader r(&s, true, 4);
    EXPECT_EQ(r.Peek(), 'a');
    EXPECT_EQ(r.Buffered(), 4u);
    std::span<const uint8_t> a = r.Ahead();
    EXPECT_EQ(std::string(a.begin(), a.end()), "abcd");
    r.Skip(3);
    r.Skip(5);  // no more than is ahead
    EXPECT_EQ(r.Buffered(), 0u);
    a = r.Ahead();  // the next block
    EXPECT_EQ(std::string(a.begin(), a.end()), "ef");
    uint8_t b = 0;
    ASSERT_TRUE(r.Next(b));
    EXPECT_EQ(b, 'e');
    EXPECT_EQ(r.Peek(), 'f');
  }
  EXPECT_EQ(s.Position(), 5);

  TStreamByteReader r(&s, false, 4);
  uint8_t b = 0;
  ASSERT_TRUE(r.Next(b));
  EXPECT_EQ(r.Peek(), -1);
  EXPECT_TRUE(r.Ahead().empty());
  EXPECT_FALSE(r.Next(b));
}

// Words and lines come out the same whatever block size splits them; given back, the stream
// stands just past the bytes the reads took.
TEST(Streams, TokenReaderAcrossBlocks) {
  struct Case {
    std::string text;
    std::vector<std::string> tokens;
    std::vector<std::string> lines;
  } const cases[] = {
      {"", {}, {}},
      {" \t\r\n", {}, {" \t"}},
      {"12 -3.5e2\t\t(x)", {"12", "-3.5e2", "(x)"}, {"12 -3.5e2\t\t(x)"}},
      {std::string("a\0b\x7f\xc3\xa4 c\r\n", 10), {"a", "b\x7f\xc3\xa4", "c"},
       {std::string("a\0b\x7f\xc3\xa4 c", 8)}},
      {"one\r\ntwo\rthree\n\nfour", {"one", "two", "three", "four"},
       {"one", "two", "three", "", "four"}},
      {"x\r\r\n", {"x"}, {"x", ""}},
  };
  for (const Case& c : cases)
    for (const size_t block : {1, 2, 3, 64}) {
      const std::string what = "\"" + c.text + "\" in blocks of " + std::to_string(block);
      TStringStream s(c.text);
      std::vector<std::string> got;
      std::string t;
      {
        TStreamTokenReader r(&s, false, block);
        while (r.Token(t)) got.push_back(t);
        EXPECT_FALSE(r.Token(t)) << what;
      }
      EXPECT_EQ(got, c.tokens) << what;
      s.SetPosition(0);
      got.clear();
      {
        TStreamTokenReader r(&s, false, block);
        while (r.Line(t)) got.push_back(t);
      }
      EXPECT_EQ(got, c.lines) << what;
    }
}

TEST(Streams, TokenReaderGivesBackWhatItDidNotTake) {
  TStringStream s("alpha  beta\r\ngamma");
  for (const size_t block : {1, 4, 64}) {
    s.SetPosition(0);
    std::string t;
    {
      TStreamTokenReader r(&s, true, block);
      ASSERT_TRUE(r.Token(t));
    }
    EXPECT_EQ(s.Position(), 5) << block;  // the blank ending the word stays
    {
      TStreamTokenReader r(&s, true, block);
      ASSERT_TRUE(r.Line(t));
      EXPECT_EQ(t, "  beta");
    }
    EXPECT_EQ(s.Position(), 13) << block;  // CR LF taken with the line
    {
      TStreamTokenReader r(&s, true, block);
      ASSERT_TRUE(r.Token(t));
      EXPECT_EQ(t, "gamma");
    }
    EXPECT_EQ(s.Position(), 18) << block;
  }
}

// A word or line longer than the reader may hold fails that read and the ones after it.
TEST(Streams, TokenReaderMaxLength) {
  for (const size_t block : {2, 64}) {
    TStringStream s("abcd abcde x");
    TStreamTokenReader r(&s, false, block, 4);
    std::string t;
    ASSERT_TRUE(r.Token(t)) << block;
    EXPECT_EQ(t, "abcd");
    EXPECT_FALSE(r.Token(t)) << block;
    EXPECT_FALSE(r.Token(t)) << block;
    EXPECT_FALSE(r.Line(t)) << block;

    TStringStream lines("abc\r\nabcdef\r\nx");
    TStreamTokenReader l(&lines, false, block, 4);
    ASSERT_TRUE(l.Line(t)) << block;
    EXPECT_EQ(t, "abc");
    EXPECT_FALSE(l.Line(t)) << block;
    EXPECT_FALSE(l.Token(t)) << block;
  }
}

// Endless input fails each read once it passes MaxLength, whether the bytes would make a word,
// a line or only separators; the reader has read no more than that and one block.
TEST(Streams, TokenReaderOnEndlessInput) {
  constexpr size_t kMax = 100000, kBlock = 4096;
  for (const uint8_t fill : {uint8_t{0}, uint8_t{' '}, uint8_t{'\n'}, uint8_t{'7'}}) {
    SCOPED_TRACE(int{fill});
    // In a child with a time limit: a reader that scans for ever fails the test, not the run.
    test::ExpectBounded([fill] {
      test::TEndlessStream s(fill);
      TStreamTokenReader r(&s, false, kBlock, kMax, kMax);
      std::string t;
      const bool failed = !r.Token(t) && r.Failed() && !r.Token(t);
      return failed && s.BytesRead() <= static_cast<int64_t>(kMax + kBlock) ? 0 : 1;
    }, 0);
  }
  test::TEndlessStream s('x');
  TStreamTokenReader r(&s, false, kBlock, kMax);
  std::string line;
  EXPECT_FALSE(r.Line(line));
  EXPECT_TRUE(r.Failed());
  EXPECT_LE(line.size(), kMax);
  EXPECT_LE(s.BytesRead(), static_cast<int64_t>(kMax + kBlock));
  // Separators up to their limit are fine, whatever the limit of a word.
  TStringStream ok(std::string(kMax, ' ') + "word " + std::string(kMax + 1, ' ') + "next");
  TStreamTokenReader k(&ok, false, kBlock, 4, kMax);
  ASSERT_TRUE(k.Token(line));
  EXPECT_EQ(line, "word");
  EXPECT_FALSE(k.Token(line));
  EXPECT_TRUE(k.Failed());
}

TEST_F(StreamFiles, FileStreamModes) {
  const std::string name = Path("data.bin");
  {
    TFileStream f(name, fmCreate);
    f.WriteBuffer("ABCDEFGH", 8);
    EXPECT_EQ(f.Size(), 8);
    f.SetPosition(2);
    char c[2];
    f.ReadBuffer(c, 2);  // fmCreate reads as well
    EXPECT_EQ(std::string(c, 2), "CD");
  }
  EXPECT_EQ(Contents(name), "ABCDEFGH");
  {
    TFileStream f(name, fmOpenReadWrite);
    f.Seek(-2, soEnd);
    f.WriteBuffer("gh!", 3);
  }
  EXPECT_EQ(Contents(name), "ABCDEFgh!");
  {
    TFileStream f(name, fmOpenRead);
    char buf[16];
    EXPECT_EQ(f.Read(buf, 16), 9);
    EXPECT_THROW(f.WriteBuffer("x", 1), EWriteError);  // opened for reading only
    EXPECT_EQ(f.FileName(), name);
  }
  {
    TFileStream f(name, fmOpenWrite);
    f.WriteBuffer("ab", 2);
    f.SetSize(4);
  }
  EXPECT_EQ(Contents(name), "abCD");
  {
    TFileStream f(name, fmCreate);  // truncates
  }
  EXPECT_EQ(Contents(name), "");
}

TEST_F(StreamFiles, FileStreamErrors) {
  const std::string missing = Path("missing.bin");
  try {
    TFileStream f(missing, fmOpenRead);
    ADD_FAILURE() << "opened a missing file";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file \"" + missing + "\". " + std::strerror(ENOENT));
  }
  const std::string nodir = Path("no/such/dir.bin");
  try {
    TFileStream f(nodir, fmCreate);
    ADD_FAILURE() << "created a file in a missing folder";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message().rfind("Cannot create file \"" + nodir + "\". ", 0), 0u) << e.Message();
  }
  EXPECT_THROW(TFileStream(dir_, fmOpenRead), EFOpenError);  // a folder is no file

  // Sharing is best effort: an exclusive open keeps out a second one that asks for sharing rules.
  const std::string name = Path("shared.bin");
  TFileStream(name, fmCreate).WriteBuffer("x", 1);
  TFileStream first(name, fmOpenRead | fmShareExclusive);
  EXPECT_THROW(TFileStream(name, fmOpenRead | fmShareDenyWrite), EFOpenError);
  TFileStream free_for_all(name, fmOpenRead | fmShareDenyNone);
  char c;
  EXPECT_EQ(free_for_all.Read(&c, 1), 1);
}

TEST_F(StreamFiles, MemoryStreamFiles) {
  const std::string name = Path("mem.bin");
  TMemoryStream m;
  m.WriteBuffer("\x00\x01\x02\xff", 4);
  m.SaveToFile(name);
  TMemoryStream back;
  back.LoadFromFile(name);
  EXPECT_EQ(back.Size(), 4);
  EXPECT_EQ(back.Position(), 0);
  EXPECT_EQ(std::memcmp(back.Memory(), "\x00\x01\x02\xff", 4), 0);
  EXPECT_THROW(back.LoadFromFile(Path("none")), EFOpenError);
}
