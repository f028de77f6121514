// Tests of the file-system routines in a fresh temporary folder: folder searches with patterns
// and attributes, creating and removing, file times and attributes, and the parts of names.
#include "platform/core/FileUtils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "TestSupport.h"
#include "platform/core/Exceptions.h"
#include "platform/core/System.h"

using namespace quor;

namespace {

class FileUtilsDir : public test::TempFolderTest {
 protected:
  FileUtilsDir() : TempFolderTest("quor-files") {}
  void Make(const std::string& Name, const std::string& Bytes = "x") const {
    test::WriteFileBytes(Path(Name), Bytes);
  }
  std::set<std::string> Find(const std::string& Pattern, int Attr) const {
    std::set<std::string> names;
    TSearchRec sr;
    if (FindFirst(Path(Pattern), Attr, sr) == 0) {
      do names.insert(sr.Name);
      while (FindNext(sr) == 0);
    }
    FindClose(sr);
    return names;
  }
};

}  // namespace

TEST_F(FileUtilsDir, FindFirstPatternsAndAttributes) {
  for (const char* n : {"a.txt", "b.txt", "ab.dat", "c", "a.txt.bak", ".hidden"}) Make(n);
  ASSERT_TRUE(CreateDir(Path("sub")));
  using Names = std::set<std::string>;
  struct Case { const char* pattern; int attr; Names names; };
  const Case cases[] = {
      {"*.txt", 0, {"a.txt", "b.txt"}},
      {"?.txt", 0, {"a.txt", "b.txt"}},
      {"a*", 0, {"a.txt", "ab.dat", "a.txt.bak"}},
      {"*.*", 0, {"a.txt", "b.txt", "ab.dat", "c", "a.txt.bak"}},  // every name, dots or not
      {"*", faDirectory, {".", "..", "a.txt", "b.txt", "ab.dat", "c", "a.txt.bak", "sub"}},
      {"*", faHidden, {"a.txt", "b.txt", "ab.dat", "c", "a.txt.bak", ".hidden"}},
      {"*", faAnyFile, {".", "..", "a.txt", "b.txt", "ab.dat", "c", "a.txt.bak", "sub", ".hidden"}},
      {"?", faDirectory, {".", "c"}},
      {"s*", faDirectory, {"sub"}},
      {"*.TXT", 0, {}},  // names are case-sensitive here
  };
  for (const Case& c : cases) EXPECT_EQ(Find(c.pattern, c.attr), c.names) << c.pattern << " " << c.attr;

  TSearchRec sr;
  EXPECT_EQ(FindFirst(Path("zz*"), faAnyFile, sr), 2);
  EXPECT_EQ(FindFirst(Path("nodir/*"), faAnyFile, sr), 3);
  EXPECT_EQ(FindNext(sr), 18);

  Make("big.bin", std::string(1234, 'z'));
  ASSERT_EQ(FindFirst(Path("big.*"), 0, sr), 0);
  EXPECT_EQ(sr.Name, "big.bin");
  EXPECT_EQ(sr.Size, 1234);
  EXPECT_EQ(sr.Attr & faDirectory, 0);
  EXPECT_NE(sr.Attr & faArchive, 0);
  EXPECT_NEAR(sr.TimeStamp(), Now(), 60.0 / SecsPerDay);
  EXPECT_EQ(FindNext(sr), 18);
  FindClose(sr);
  ASSERT_EQ(FindFirst(Path("sub"), faDirectory, sr), 0);
  EXPECT_EQ(sr.Attr & faDirectory, faDirectory);
  EXPECT_EQ(sr.Size, 0);
  FindClose(sr);
}

TEST_F(FileUtilsDir, CreateRemoveRenameDelete) {
  EXPECT_TRUE(ForceDirectories(Path("x/y/z/")));
  EXPECT_TRUE(DirectoryExists(Path("x/y/z")));
  EXPECT_TRUE(ForceDirectories(Path("x/y")));  // already there
  EXPECT_THROW(ForceDirectories(""), EInOutError);
  EXPECT_FALSE(CreateDir(Path("x")));
  EXPECT_FALSE(RemoveDir(Path("x")));  // not empty
  EXPECT_TRUE(RemoveDir(Path("x/y/z")));
  EXPECT_FALSE(DirectoryExists(Path("x/y/z")));

  Make("f.txt", "data");
  EXPECT_TRUE(FileExists(Path("f.txt")));
  EXPECT_FALSE(FileExists(Path("x")));      // a folder is no file
  EXPECT_FALSE(DirectoryExists(Path("f.txt")));
  EXPECT_EQ(FileSizeByName(Path("f.txt")), 4);
  EXPECT_TRUE(RenameFile(Path("f.txt"), Path("x/g.txt")));
  EXPECT_FALSE(FileExists(Path("f.txt")));
  EXPECT_TRUE(FileExists(Path("x/g.txt")));
  EXPECT_FALSE(RenameFile(Path("f.txt"), Path("h.txt")));
  EXPECT_FALSE(DeleteFile(Path("x")));      // folders are not deleted as files
  EXPECT_TRUE(DeleteFile(Path("x/g.txt")));
  EXPECT_FALSE(DeleteFile(Path("x/g.txt")));
}

TEST_F(FileUtilsDir, FileTimesAndAttributes) {
  EXPECT_EQ(FileAge(Path("none")), -1);
  EXPECT_EQ(FileGetAttr(Path("none")), -1);
  Make("t.txt");
  const TDateTime when = EncodeDate(2015, 6, 1) + EncodeTime(10, 20, 30, 0);
  ASSERT_EQ(FileSetDate(Path("t.txt"), when), 0);
  EXPECT_DOUBLE_EQ(FileAge(Path("t.txt")), when);
  TDateTime age = 0;
  EXPECT_TRUE(FileAge(Path("t.txt"), age));
  EXPECT_DOUBLE_EQ(age, when);
  EXPECT_NE(FileSetDate(Path("none"), when), 0);

  EXPECT_EQ(FileGetAttr(Path("t.txt")), faArchive);
  Make(".dot");
  EXPECT_EQ(FileGetAttr(Path(".dot")), faArchive | faHidden);
  EXPECT_EQ(FileGetAttr(dir_), faDirectory);

  ASSERT_EQ(FileSetAttr(Path("t.txt"), faReadOnly), 0);
  EXPECT_EQ(std::filesystem::status(Path("t.txt")).permissions() & std::filesystem::perms::owner_write,
            std::filesystem::perms::none);
  if (geteuid() != 0) {  // root may write anything
    EXPECT_NE(FileGetAttr(Path("t.txt")) & faReadOnly, 0);
  }
  ASSERT_EQ(FileSetAttr(Path("t.txt"), 0), 0);
  EXPECT_EQ(FileGetAttr(Path("t.txt")) & faReadOnly, 0);
}

TEST_F(FileUtilsDir, CurrentDirAndExpand) {
  const std::string old = GetCurrentDir();
  ASSERT_TRUE(SetCurrentDir(dir_));
  Make("rel.txt");
  EXPECT_TRUE(FileExists("rel.txt"));
  const std::string here = GetCurrentDir();
  EXPECT_EQ(ExpandFileName("rel.txt"), here + "/rel.txt");
  EXPECT_EQ(ExpandFileName("./a/../b/"), here + "/b/");
  EXPECT_EQ(ExpandFileName("."), here);
  EXPECT_FALSE(SetCurrentDir(Path("nowhere")));
  ASSERT_TRUE(SetCurrentDir(old));
  EXPECT_EQ(GetCurrentDir(), old);
}

TEST(FileNames, Parts) {
  struct Case { const char* name; const char* path; const char* dir; const char* file; const char* ext; };
  const Case cases[] = {
      {"/home/u/data.txt", "/home/u/", "/home/u", "data.txt", ".txt"},
      {"data.tar.gz", "", "", "data.tar.gz", ".gz"},
      {"/file", "/", "/", "file", ""},
      {"dir.v2/file", "dir.v2/", "dir.v2", "file", ""},
      {"a/b/", "a/b/", "a/b", "", ""},
      {".profile", "", "", ".profile", ".profile"},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
    EXPECT_EQ(ExtractFileDir(c.name), c.dir) << c.name;
    EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
    EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
  }
  EXPECT_EQ(ChangeFileExt("/a/b.txt", ".dat"), "/a/b.dat");
  EXPECT_EQ(ChangeFileExt("a.b/c", ".dat"), "a.b/c.dat");
  EXPECT_EQ(ChangeFileExt("x.tar.gz", ""), "x.tar");
  EXPECT_EQ(ExpandFileName("/a/b/../c/./d"), "/a/c/d");
  EXPECT_EQ(ExpandFileName("/../.."), "/");
  EXPECT_EQ(ExpandFileName("//a//b"), "/a/b");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/"), "/a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/a"), "/a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
}

TEST(FileNames, MatchesMask) {
  struct Case { const char* name; const char* mask; bool match; };
  const Case cases[] = {
      {"abc", "*", true},       {"", "*", true},          {"abc", "a?c", true},
      {"ac", "a?c", false},     {"abc", "*c", true},      {"abcbc", "*bc", true},
      {"abcbd", "*bc", false},  {"a.b.c", "*.c", true},   {"abc", "abc*", true},
      {"abc", "*.*", false},    {"\xC3\xA9t\xC3\xA9", "?t?", true},
      {"aXbXc", "a*b*c", true}, {"aXbX", "a*b*c", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}
