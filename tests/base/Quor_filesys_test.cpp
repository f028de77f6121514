// Tests of the file and folder routines: path texts, folder queries and probes, deleting and
// the trash, tree deletion and copying (links, self-copies, aborts, feedback), scans, text-file
// tools, the system stand-ins and passwords. Everything runs in a fresh temporary folder, with
// HOME and the XDG folders pointed into it.
#include "base/Quor_filesys.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <iterator>
#include <map>
#include <regex>
#include <set>

#include "TestSupport.h"
#include "tests/base/EndlessInput.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Random.h"
#include "platform/core/SafeSave.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // The old value is copied before setenv runs, because the pointer getenv returns may no longer
  // be valid once the variable changes.
  ScopedEnv(const char* Name, const std::string& Value) : name_(Name) {
    if (const char* old = std::getenv(Name)) old_ = old, had_ = true;
    ::setenv(Name, Value.c_str(), 1);
  }
  // A copy would restore the variable a second time when it died, so each object stays the sole
  // keeper of the value it saved.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    // A variable that was unset before is removed again instead of being left as an empty text,
    // since the two can mean different things to code that reads the environment.
    if (had_)
      ::setenv(name_.c_str(), old_.c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }

 private:
  std::string name_, old_;
  // Tells a variable that was set to an empty text from one that was not set at all; old_ is empty
  // in both cases.
  bool had_ = false;
};

// Fixture for the tests that touch the disk. Its helpers take names relative to the temporary
// folder, except Read, which wants a full path.
class FileSys : public test::TempFolderTest {
 protected:
  FileSys() : TempFolderTest("quor-filesys") {}
  void SetUp() override {
    TempFolderTest::SetUp();
    // A fatal assertion in the base SetUp leaves only that function, so it has to be asked for
    // here; otherwise the variables below could be built on a folder that was never made.
    if (HasFatalFailure()) return;
    // Nothing here may reach the real home, trash or desktop settings.
    env_.emplace_back("HOME", dir_ + "home");
    // These are only path texts and none of the folders is created here. A test that needs one
    // makes it through Make, as the trash and desktop-default tests do with "data" and "config".
    env_.emplace_back("XDG_DATA_HOME", dir_ + "data");
    env_.emplace_back("XDG_DATA_DIRS", dir_ + "sysdata");
    env_.emplace_back("XDG_CONFIG_HOME", dir_ + "config");
    env_.emplace_back("XDG_CONFIG_DIRS", dir_ + "sysconfig");
  }
  std::string P(const std::string& Name) const { return Path(Name); }
  // Creates missing parent folders first, so a test can name a deep file directly. Some tests call
  // it again with the same name to give a file new contents.
  void Make(const std::string& Name, const std::string& Bytes = "x") const {
    fs::create_directories(fs::path(P(Name)).parent_path());
    test::WriteFileBytes(P(Name), Bytes);
  }
  // Takes the path as it stands and does not prefix the temporary folder, so callers wrap their
  // names in P or pass a text already built from it.
  static std::string Read(const std::string& Name) { return test::FileContents(Name); }
  // Lists one folder level, including dot files, folders and links. A set is returned because
  // directory_iterator promises no order; comparing with an exact set also reveals stray files. A
  // missing folder throws.
  std::set<std::string> Names(const std::string& Dir) const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(P(Dir))) names.insert(e.path().filename().string());
    return names;
  }
  // Root may write in folders whose permissions forbid it, so tests that provoke a permission
  // failure must leave that part out when this is true.
  static bool IsRoot() { return ::geteuid() == 0; }

  // A deque builds its elements in place and never moves them when growing at the end, which
  // ScopedEnv needs because it can be neither copied nor moved. Each entry holds a different
  // variable, so the order in which they are restored does not matter.
  std::deque<ScopedEnv> env_;
};

// ---- path texts

TEST(Quor_filesys, PathTexts) {
  struct Case { std::string got, want; };
  // The abridging cases fix the limit as exclusive. The path is 23 characters long, yet a limit of
  // 23 already replaces "aaa" and gives 22 characters; a limit of 22 replaces "bbb" too and gives
  // 21. At 15 every folder is replaced and the 20 characters left still exceed the limit, since
  // the drive and the file name are kept. Folders give way from the left.
  const Case cases[] = {
      {StripExtension("c:\\a.b\\name.tar.gz"), "c:\\a.b\\name.tar"},
      {StripExtension("c:\\a.b\\name"), "c:\\a.b\\name"},  // a dot in a folder is no extension
      {StripExtension("/x.d/file.txt"), "/x.d/file"},
      {StripPath("c:\\data\\file.txt"), "file.txt"},
      {StripPath("/usr/lib/x.so"), "x.so"},
      {StripPath("c:file.txt"), "file.txt"},
      {ParentDir("c:\\a\\b\\c"), "c:\\a\\b\\"},
      {ParentDir("c:\\a\\b\\"), "c:\\a\\"},  // a trailing separator is ignored
      {ParentDir("/usr/lib"), "/usr/"},
      {ParentDir("name"), ""},
      {InsertBeforeFileExt("_1", "c:\\d.x\\data.tar.gz"), "c:\\d.x\\data_1.tar.gz"},
      {InsertBeforeFileExt("_1", "c:\\d.x\\data"), "c:\\d.x\\data_1"},
      {EnsureDefaultFileExt("c:\\d.x\\data", "asc"), "c:\\d.x\\data.asc"},
      {EnsureDefaultFileExt("data", ".asc"), "data.asc"},
      {EnsureDefaultFileExt("data.txt", "asc"), "data.txt"},
      {EnsureDefaultFileExt("data", ""), "data"},
      {AbridgeFilePath("C:\\aaa\\bbb\\ccc\\file.txt", 15), "C:\\..\\..\\..\\file.txt"},
      {AbridgeFilePath("C:\\aaa\\bbb\\ccc\\file.txt", 23), "C:\\..\\bbb\\ccc\\file.txt"},
      {AbridgeFilePath("C:\\aaa\\bbb\\ccc\\file.txt", 22), "C:\\..\\..\\ccc\\file.txt"},
      {AbridgeFilePath("C:\\aaa\\file.txt", 40), "C:\\aaa\\file.txt"},
      {AbridgeFilePath("/home/someone/data/file.txt", 20), "/../../../file.txt"},
      {AbridgeFilePath("file.txt", 2), "file.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Drives are numbered from 0 for A, in either letter case, and -1 means that the text has no drive
// part. A colon after a character that is no letter yields 0, the same number as drive A.
TEST(Quor_filesys, DriveAndRootTexts) {
  EXPECT_EQ(ExtractDrive("C:\\data"), 2);
  EXPECT_EQ(ExtractDrive("a:"), 0);
  EXPECT_EQ(ExtractDrive("z:x"), 25);
  EXPECT_EQ(ExtractDrive("1:x"), 0);
  EXPECT_EQ(ExtractDrive("data\\x"), -1);
  EXPECT_EQ(ExtractDrive(""), -1);

  // Blanks around the path are ignored, but the separator counts: "C:" alone is no root, and
  // neither is a backslash without a drive.
  struct Case { const char* path; bool root; };
  const Case roots[] = {{"C:\\", true}, {"  d:\\ ", true}, {"/", true},  {"C:", false},
                        {"C:\\x", false}, {"\\", false},  {"", false}};
  for (const Case& c : roots) EXPECT_EQ(IsRootDir(c.path), c.root) << c.path;
}

TEST(Quor_filesys, IsDOS83Path) {
  struct Case { const char* path; bool ok; };
  // The limits are eight characters for a name and three for an extension, checked for folders as
  // well as for the file. ABCDEFGH passes with eight and ABCDEFGHI fails with nine.
  const Case cases[] = {
      {"C:\\PROGRA~1\\README.TXT", true},
      {"C:\\ABCDEFGH\\X.Y", true},
      {"C:\\ABCDEFGHI\\X.Y", false},  // a nine-letter folder name
      {"C:\\DATA\\LONGFILENAME.TXT", false},
      {"C:\\MY DATA\\X.TXT", false},  // blank
      {"C:/DATA", false},              // "/" is no DOS character
      {"C:\\{A}@#\\$~.&", true},
      {"C:\\D\xC3\xA4T", false},  // non-ASCII
      {"", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDOS83Path(c.path), c.ok) << c.path;
}

// Parts that exist take the spelling found on the disk, while a part that does not exist, here
// Missing.txt, stays as the caller wrote it. The second check shows that "." and ".." are resolved
// and leave no trailing separator.
TEST_F(FileSys, DOSToWinPathSpellsEntriesAsStored) {
  fs::create_directories(P("Data/SubDir"));
  EXPECT_EQ(DOSToWinPath(P("data/subdir/Missing.txt")), P("Data/SubDir/Missing.txt"));
  EXPECT_EQ(DOSToWinPath(P("Data/./SubDir/..")), P("Data"));
}

// ---- folder queries

TEST_F(FileSys, FolderQueries) {
  fs::create_directories(P("empty"));
  fs::create_directories(P("full/sub"));
  EXPECT_TRUE(DirExists(P("full")));
  EXPECT_FALSE(DirExists(P("missing")));
  EXPECT_FALSE(DirExists(""));
  Make("file");
  EXPECT_FALSE(DirExists(P("file")));
  EXPECT_TRUE(DirEmpty(P("empty")));
  EXPECT_FALSE(DirEmpty(P("full")));
  // A true result therefore does not prove that the folder exists; a caller that needs to know
  // must ask DirExists as well.
  EXPECT_TRUE(DirEmpty(P("missing")));  // cannot be listed
}

TEST_F(FileSys, DirIsReadOnlyProbesWithoutTouchingUserFiles) {
  // A file bearing the classic probe name belongs to the user and must survive.
  Make("$%$LO%$.$$$", "user data");
  // The probe has to write something to find out, so the two checks after this one make sure that
  // it neither reused the existing file nor left its own behind.
  EXPECT_FALSE(DirIsReadOnly(dir_));
  EXPECT_EQ(Read(P("$%$LO%$.$$$")), "user data");
  EXPECT_EQ(Names(""), std::set<std::string>{"$%$LO%$.$$$"});  // no probe left behind
  EXPECT_TRUE(DirIsReadOnly(P("missing")));
  if (!IsRoot()) {
    fs::create_directories(P("ro"));
    // Without the write permission the folder can still be listed and entered, but no probe file
    // can be created in it.
    fs::permissions(P("ro"), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_TRUE(DirIsReadOnly(P("ro")));
  }
  EXPECT_TRUE(DiskIsReadOnly(0));  // no drive A:
}

TEST_F(FileSys, GetFileSizeAndFileDetect) {
  Make("a.dat", std::string(1234, 'a'));
  Make("tree/x/deep/Target.TXT", "t");
  Make("tree/y/target.txt", "u");
  // The link points back to an ancestor, so a walk that entered it would come round to tree/x/loop
  // again and again.
  fs::create_directory_symlink(P("tree"), P("tree/x/loop"));  // must not make the walk loop

  EXPECT_EQ(GetFileSize(P("a.dat")), 1234);
  // A mask is accepted in place of a name; a single file matches here, so its size is the expected
  // answer.
  EXPECT_EQ(GetFileSize(P("*.dat")), 1234);
  EXPECT_EQ(GetFileSize(P("none")), -1);
  EXPECT_EQ(GetFileSize(P("tree")), -1);  // a folder is no file

  // Depth first in name order: tree/x/deep comes before tree/y; the case of the name is ignored.
  EXPECT_EQ(FileDetect(P("tree/target.txt")), P("tree/x/deep/Target.TXT"));
  // The search begins in the folder named in the path, so the match in tree/x/deep that won the
  // previous search is out of reach here.
  EXPECT_EQ(FileDetect(P("tree/y/TARGET.txt")), P("tree/y/target.txt"));
  EXPECT_EQ(FileDetect(P("tree/absent.txt")), "");
}

TEST_F(FileSys, CheckTextFileType) {
  struct Case { std::string bytes; TTextfileType type; };
  // The four-byte marks are built with an explicit length, because a plain literal would end at
  // its first zero byte. The two-byte little-endian case is told from the four-byte one by its
  // third byte: "h" is not zero, so the mark cannot be the longer one.
  const Case cases[] = {
      {"\xEF\xBB\xBFhello", tftUTF8},
      {std::string("\xFF\xFE\0\0", 4), tftUnicode4_le},
      {std::string("\0\0\xFE\xFF", 4), tftUnicode4_be},
      {"\xFF\xFEh\0", tftUnicode_le},
      {"\xFF\xFE", tftUnicode4_le},  // the missing bytes count as 0
      {"\xFE\xFF", tftUnicode_be},
      {"{\\rtf1", tftRTF},
      {"plain", tftUnknown},
      {"", tftUnknown},
  };
  for (const Case& c : cases) {
    Make("t", c.bytes);
    EXPECT_EQ(CheckTextFileType(P("t")), c.type) << c.bytes;
  }
  EXPECT_THROW(CheckTextFileType(P("missing")), EInOutError);
  // A folder can exist and still not be read as a file; it raises like a missing one instead of
  // counting as an unknown type.
  EXPECT_THROW(CheckTextFileType(dir_), EInOutError);
}

// ---- deleting

TEST_F(FileSys, DeleteFilesSkipsDotFilesAndFolders) {
  for (const char* n : {"a.tmp", "b.tmp", ".c.tmp", "keep.txt"}) Make(n);
  fs::create_directories(P("d.tmp"));
  Make("outside/target.tmp");
  fs::create_symlink(P("outside/target.tmp"), P("link.tmp"));
  EXPECT_EQ(DeleteFiles(P("*.tmp")), 3);  // a.tmp, b.tmp and the link itself
  // The folder d.tmp and the dot file match the mask by their endings, yet both remain.
  EXPECT_EQ(Names(""), (std::set<std::string>{".c.tmp", "d.tmp", "keep.txt", "outside"}));
  EXPECT_TRUE(fs::exists(P("outside/target.tmp")));
  // A folder that does not exist counts as no matches and raises nothing.
  EXPECT_EQ(DeleteFiles(P("nothing/*")), 0);
}

TEST_F(FileSys, MoveToRecycleBinUsesTheDesktopTrash) {
  Make("docs/report.txt", "one");
  Make("docs/my file.txt", "two");
  Make("docs/.hidden.txt");
  // The mask "*.txt" passes over .hidden.txt, so two of the three files are moved.
  EXPECT_EQ(MoveToRecycleBin(P("docs/*.txt")), 2);
  EXPECT_EQ(Names("docs"), std::set<std::string>{".hidden.txt"});
  // XDG_DATA_HOME points to "data" in the temporary folder, which puts the trash there. Contents
  // go to "files" and the record needed for restoring goes to "info" under the same name plus
  // ".trashinfo".
  const std::string trash = P("data/Trash/");
  EXPECT_EQ(Read(trash + "files/report.txt"), "one");
  EXPECT_EQ(Read(trash + "files/my file.txt"), "two");
  const std::string info = Read(trash + "info/my file.txt.trashinfo");
  // rfind with start position 0 can match only at the beginning, so this tests that the record
  // starts with the header and the path.
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u);
  // The path is absolute and percent-encoded, with the blank written as %20.
  EXPECT_NE(info.find("Path=" + P("docs/my%20file.txt") + "\n"), std::string::npos);
  // The moment of deletion is not known to the test, so only the shape of the time stamp is
  // compared.
  EXPECT_TRUE(std::regex_search(info, std::regex("\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n")));

  // A second file of the same name gets a name of its own; the first stays restorable.
  Make("docs/report.txt", "three");
  EXPECT_EQ(MoveToRecycleBin(P("docs/report.txt")), 1);
  EXPECT_EQ(Read(trash + "files/report.txt"), "one");
  EXPECT_EQ(Read(trash + "files/report.txt.2"), "three");
  EXPECT_TRUE(fs::exists(trash + "info/report.txt.2.trashinfo"));
}

TEST_F(FileSys, DelDirTreeNeverFollowsLinks) {
  Make("tree/a.txt");
  Make("tree/sub/b.txt");
  Make("tree/sub/deeper/c.txt");
  Make("precious/keep.txt", "keep");
  fs::create_directory_symlink(P("precious"), P("tree/sub/linkdir"));
  fs::create_symlink(P("precious/keep.txt"), P("tree/linkfile"));
  // The stale text shows that a successful call clears the parameter, so an empty text afterwards
  // means that everything went.
  std::string failed = "old";
  DelDirTree(P("tree"), failed);
  EXPECT_EQ(failed, "");
  EXPECT_FALSE(fs::exists(P("tree")));
  EXPECT_EQ(Read(P("precious/keep.txt")), "keep");

  // A link given as the tree goes itself; its target stays.
  fs::create_directory_symlink(P("precious"), P("alias"));
  // With a trailing separator the system would resolve the path to the target folder, so the
  // routine has to handle that form itself to remove the link and not the contents of "precious".
  DelDirTree(P("alias/"), failed);
  EXPECT_EQ(failed, "");
  // symlink_status looks at the link itself, whereas fs::exists on the plain path would follow it.
  EXPECT_FALSE(fs::exists(fs::symlink_status(P("alias"))));
  EXPECT_TRUE(fs::exists(P("precious/keep.txt")));

  // An empty path returns before the parameter is touched, so the caller's old text remains. A
  // missing folder is a failure and is reported with a trailing separator.
  failed = "untouched";
  DelDirTree("", failed);
  EXPECT_EQ(failed, "untouched");
  DelDirTree(P("missing"), failed);
  EXPECT_EQ(failed, P("missing/"));
}

TEST_F(FileSys, DelDirTreeReportsTheFirstFailure) {
  if (IsRoot()) GTEST_SKIP() << "permissions do not bind root";
  Make("tree/a.txt");
  Make("tree/locked/b.txt");
  // Deleting a file needs write permission on its folder. The folder can still be listed, so the
  // walk reaches b.txt and fails there.
  fs::permissions(P("tree/locked"), fs::perms::owner_read | fs::perms::owner_exec);
  std::string failed;
  DelDirTree(P("tree"), failed);
  // The folders "locked" and "tree" cannot go either while b.txt remains, but the name reported is
  // that of the first failure and not of these later ones.
  EXPECT_EQ(failed, P("tree/locked/b.txt"));
  EXPECT_TRUE(fs::exists(P("tree/locked/b.txt")));
}

TEST_F(FileSys, SetAllFilenameCase) {
  Make("t/Alpha.TXT");
  Make("t/Sub.txt/Inner.Txt");
  Make("t/other.dat");
  // False stands for lower case. The mask applies to folders as well, so Sub.txt is renamed itself
  // and its file Inner.Txt too, while other.dat does not match.
  SetAllFilenameCase(P("t/*.txt"), false);
  EXPECT_EQ(Names("t"), (std::set<std::string>{"alpha.txt", "sub.txt", "other.dat"}));
  EXPECT_EQ(Names("t/sub.txt"), std::set<std::string>{"inner.txt"});
  SetAllFilenameCase(P("t/*.*"), true);
  EXPECT_EQ(Names("t"), (std::set<std::string>{"ALPHA.TXT", "SUB.TXT", "OTHER.DAT"}));

  // Names that differ only in case are two files here: the rename must not replace one.
  Make("c/a.txt", "lower");
  Make("c/A.TXT", "upper");
  // Upper case would turn a.txt into A.TXT, which is already taken. A plain rename would replace
  // that file silently, so the call must raise with both files as they were.
  EXPECT_THROW(SetAllFilenameCase(P("c/a.txt"), true), EInOutError);
  EXPECT_EQ(Read(P("c/a.txt")), "lower");
  EXPECT_EQ(Read(P("c/A.TXT")), "upper");
}

// ---- copying

TEST_F(FileSys, FileCopyFeedBkReportsEveryBlock) {
  std::string bytes(20000, '\0');
  // Since 7 is odd, the pattern runs through all 256 byte values, zero included, before it
  // repeats, so a copy that treats some byte specially would show.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  Make("src.bin", bytes);
  std::vector<std::pair<int64_t, int64_t>> calls;
  auto fb = [&](int64_t done, int64_t total) { calls.emplace_back(done, total); };
  // 20000 bytes make two full blocks of 8192 and a rest of 3616, so the blocks start at 0, 8192
  // and 16384.
  EXPECT_EQ(FileCopyFeedBk(P("src.bin"), P("dst.bin"), false, fb), 0);
  EXPECT_EQ(Read(P("dst.bin")), bytes);
  // Once before the first block, then as each block is read with the bytes copied before it,
  // and once at the end.
  const std::vector<std::pair<int64_t, int64_t>> want = {
      {0, 20000}, {0, 20000}, {8192, 20000}, {16384, 20000}, {20000, 20000}};
  EXPECT_EQ(calls, want);
}

TEST_F(FileSys, FileCopyFeedBkTargetsAndTimes) {
  Make("src.txt", "payload");
  ::chmod(P("src.txt").c_str(), 0444);
  // A date far in the past cannot match by chance the time at which the copy is made.
  ASSERT_EQ(FileSetDate(P("src.txt"), EncodeDate(2001, 2, 3)), 0);
  fs::create_directories(P("into"));

  // The target is an existing folder, so the source's file name is appended. With true as the
  // third argument the copy also takes over the source's time, as the FileAge comparison shows.
  EXPECT_EQ(FileCopyFeedBk(P("src.txt"), P("into"), true, nullptr), 0);
  EXPECT_EQ(Read(P("into/src.txt")), "payload");
  EXPECT_EQ(FileAge(P("into/src.txt")), FileAge(P("src.txt")));
  struct stat st {};
  ASSERT_EQ(::stat(P("into/src.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);  // the attributes without read-only

  // The old text is longer than the new one, so a target that was not cut to length would keep a
  // visible tail.
  Make("old.txt", "a much longer old text");
  EXPECT_EQ(FileCopyFeedBk(P("src.txt"), P("old.txt"), false, nullptr), 0);
  EXPECT_EQ(Read(P("old.txt")), "payload");  // overwritten, not merged
}

TEST_F(FileSys, FileCopyFeedBkFailures) {
  Make("src.txt", "payload");
  // Onto itself, directly or through a link: refused before the source could be truncated.
  EXPECT_EQ(FileCopyFeedBk(P("src.txt"), P("src.txt"), false, nullptr), -2);
  fs::create_symlink(P("src.txt"), P("alias.txt"));
  EXPECT_EQ(FileCopyFeedBk(P("src.txt"), P("alias.txt"), false, nullptr), -2);
  EXPECT_EQ(FileCopyFeedBk(P("src.txt"), dir_, false, nullptr), -2);  // dir_ + "src.txt"
  EXPECT_EQ(Read(P("src.txt")), "payload");

  // A target that cannot be created gives the code -2, whereas a missing source raises. Callers
  // have to handle both ways of failing.
  EXPECT_EQ(FileCopyFeedBk(P("src.txt"), P("no/such/dir/x"), false, nullptr), -2);
  EXPECT_THROW(FileCopyFeedBk(P("missing"), P("x"), false, nullptr), EInOutError);
  // The source is opened before the target is created, so a failed copy leaves no empty file.
  EXPECT_FALSE(fs::exists(P("x")));
}

TEST_F(FileSys, FileCopyFeedBkAbortKeepsWhatWasCopied) {
  Make("big", std::string(8192 * 5, 'b'));
  int calls = 0;
  auto fb = [&](int64_t, int64_t) {
    // The first call comes before any block and the second once the first block has been read.
    // That block is still written and the loop then ends, which leaves 8192 of the 40960 bytes.
    if (++calls == 2) AbortAnyFileCopying();  // during the first block
  };
  // An aborted copy also returns 0 and its partial target remains, so the result alone does not
  // tell a caller whether the file is complete.
  EXPECT_EQ(FileCopyFeedBk(P("big"), P("part"), false, fb), 0);
  EXPECT_EQ(fs::file_size(P("part")), 8192u);
  // The next copy starts with the flag cleared.
  EXPECT_EQ(FileCopyFeedBk(P("big"), P("whole"), false, nullptr), 0);
  EXPECT_EQ(fs::file_size(P("whole")), 8192u * 5);
}

TEST_F(FileSys, CopyFileTree) {
  Make("src/a.txt", "A");
  Make("src/sub/b.txt", std::string(10000, 'b'));
  Make("src/sub/deeper/c.txt", "C");
  fs::create_directories(P("src/emptydir"));
  fs::create_directory_symlink(P("src"), P("src/sub/loop"));  // not followed
  // Keyed by the target path that the callback receives. Folders and the link cause no reports, so
  // three entries are expected, one for each file.
  std::map<std::string, std::vector<int64_t>> seen;
  std::vector<int> counts;
  auto fb = [&](int64_t done, int64_t, const std::string& name, int n) {
    seen[name].push_back(done);
    counts.push_back(n);
  };
  CopyFileTree(P("src"), P("dst"), false, fb);
  EXPECT_EQ(Read(P("dst/a.txt")), "A");
  EXPECT_EQ(Read(P("dst/sub/b.txt")), std::string(10000, 'b'));
  EXPECT_EQ(Read(P("dst/sub/deeper/c.txt")), "C");
  EXPECT_TRUE(fs::is_directory(P("dst/emptydir")));
  // The link is not recreated in the copy either; the check looks at the entry itself, so a copied
  // link would be noticed wherever it points.
  EXPECT_FALSE(fs::exists(fs::symlink_status(P("dst/sub/loop"))));
  ASSERT_EQ(seen.size(), 3u);
  // b.txt: the copy's own reports (0, 0, 8192, 10000) and one more after the file.
  EXPECT_EQ(seen[P("dst/sub/b.txt")], (std::vector<int64_t>{0, 0, 8192, 10000, 10000}));
  // The last argument is a running number of files that never falls during the copy and ends at 3,
  // the number of files.
  EXPECT_EQ(counts.back(), 3);
  EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
}

TEST_F(FileSys, CopyFileTreeRefusesItself) {
  Make("src/a.txt", "A");
  Make("src/sub/b.txt", "B");
  // Same folder in another letter case: nothing is copied.
  CopyFileTree(P("src"), P("SRC/"), false, nullptr);
  EXPECT_FALSE(fs::exists(P("SRC")));
  // Into its own subfolder, directly or through "..": refused, so it cannot recurse forever.
  CopyFileTree(P("src"), P("src/sub/copy"), false, nullptr);
  // The ".." has to be resolved before the comparison: src/sub/../inner is src/inner and lies
  // inside the source.
  CopyFileTree(P("src/"), P("src/sub/../inner"), false, nullptr);
  EXPECT_EQ(Names("src"), (std::set<std::string>{"a.txt", "sub"}));
  EXPECT_EQ(Names("src/sub"), std::set<std::string>{"b.txt"});
}

TEST_F(FileSys, CopyFileTreeAbort) {
  for (const char* n : {"src/1", "src/2", "src/3"}) Make(n, "data");
  CopyFileTree(P("src"), P("dst"), false,
               [](int64_t, int64_t, const std::string&, int n) {
                 // The number turns 2 with the first report about the second file. Its entry is
                 // already in the target when the copying stops, and the third file is never
                 // begun.
                 if (n == 2) AbortAnyFileCopying();
               });
  EXPECT_EQ(Names("dst"), (std::set<std::string>{"1", "2"}));
}

// ---- scans

TEST_F(FileSys, ScanAndCountFiles) {
  for (const char* n : {"s/a.TXT", "s/b.txt", "s/c.dat", "s/x/d.txt", "s/x/y/e.Txt", "s/z.txt/f.txt"})
    Make(n);
  fs::create_directory_symlink(P("s"), P("s/x/loop"));
  TStringList list;
  // Results are added behind what the list already holds, so a caller who wants a fresh list must
  // clear it first.
  list.Add("kept");
  std::vector<std::string> dirs;
  // The mask selects files only. The folder z.txt fits it too, yet it is not listed itself, and x
  // is entered although it does not fit. The files of a folder come before those of its
  // subfolders, and the callback receives each scanned folder once.
  ScanFilesToStrList(P("s/*.txt"), true, &list,
                     [&](const std::string& d, int) { dirs.push_back(d); });
  std::vector<std::string> got;
  for (int i = 0; i < list.Count(); ++i) got.push_back(list[i]);
  const std::vector<std::string> want = {"kept",           P("s/a.TXT"),       P("s/b.txt"),
                                         P("s/x/d.txt"),   P("s/x/y/e.Txt"),   P("s/z.txt/f.txt")};
  EXPECT_EQ(got, want);
  EXPECT_EQ(dirs, (std::vector<std::string>{P("s/"), P("s/x/"), P("s/x/y/"), P("s/z.txt/")}));

  // Without recursion only a.TXT and b.txt are left, because the folder z.txt does not count as a
  // file.
  EXPECT_EQ(CountFiles(P("s/*.txt"), false, nullptr), 2);
  EXPECT_EQ(CountFiles(P("s/*.*"), true, nullptr), 6);
  // The question mark stands for one character: a, b, d, e and f fit in any letter case, and c.dat
  // fails on its extension.
  EXPECT_EQ(CountFiles(P("s/?.TXT"), true, nullptr), 5);
  EXPECT_EQ(CountFiles(P("missing/*"), true, nullptr), 0);
  ScanFilesToStrList(P("s/*"), true, nullptr, nullptr);  // no list: nothing happens
}

// ---- text files

TEST_F(FileSys, AppendAndCountLines) {
  // The first call creates the file. Each text gets a CR LF of its own, and the empty entry of the
  // list below becomes an empty line.
  AppendToTextFile(P("log.txt"), "first");
  AppendToTextFile(P("log.txt"), "second");
  TStringList more;
  more.Add("third");
  more.Add("");
  AppendToTextFile(P("log.txt"), &more);
  EXPECT_EQ(Read(P("log.txt")), "first\r\nsecond\r\nthird\r\n\r\n");
  EXPECT_EQ(CountLinesInTextFile(P("log.txt")), 4);
  EXPECT_THROW(AppendToTextFile(P("no/dir/log.txt"), "x"), EInOutError);

  Make("unterminated.txt", "a\nb\r\nc");
  TTextFile f;
  AssignFile(f, P("unterminated.txt"));
  Reset(f);
  // The last line has no terminator and still counts. The file must already be open for reading,
  // and it stays open for the ReadLn that follows.
  EXPECT_EQ(CountLinesInTextFile(f), 3);
  std::string line;
  ReadLn(f, line);  // back at the start
  EXPECT_EQ(line, "a");
  CloseFile(f);
  Make("empty.txt", "");
  EXPECT_EQ(CountLinesInTextFile(P("empty.txt")), 0);
  EXPECT_THROW(CountLinesInTextFile(P("missing")), EInOutError);
}

TEST_F(FileSys, ReadNextWordInTextFile) {
  // Tabs, line ends and other control characters separate words just as blanks do, and a run of
  // them yields no empty word. An empty result can therefore serve as the end mark.
  Make("w.txt", "  alpha\tbeta\r\n\x01gamma");
  TTextFile f;
  AssignFile(f, P("w.txt"));
  Reset(f);
  EXPECT_EQ(ReadNextWordInTextFile(f), "alpha");
  EXPECT_EQ(ReadNextWordInTextFile(f), "beta");
  EXPECT_EQ(ReadNextWordInTextFile(f), "gamma");  // ends at the end of the file, complete
  EXPECT_EQ(ReadNextWordInTextFile(f), "");
  CloseFile(f);
}

TEST_F(FileSys, EnsureCRLFInFile) {
  struct Case { std::string in, out; };
  // Only a CR without a following LF is completed. Existing CR LF pairs are not doubled, and a
  // lone LF is left as it is.
  const Case cases[] = {
      {"a\rb\r\nc\r", "a\r\nb\r\nc\r\n"},
      {"\r\r", "\r\n\r\n"},
      {"a\nb", "a\nb"},
      {"", ""},
  };
  for (const Case& c : cases) {
    Make("in", c.in);
    EnsureCRLFInFile(P("in"), P("out"));
    EXPECT_EQ(Read(P("out")), c.out);
  }
  Make("in", "x\ry");
  // Writing onto the input is refused before anything is changed.
  EXPECT_THROW(EnsureCRLFInFile(P("in"), P("in")), EInOutError);
  EXPECT_EQ(Read(P("in")), "x\ry");
  EXPECT_THROW(EnsureCRLFInFile(P("missing"), P("out")), EInOutError);
  // An output that fails midway, as on a full disk, raises and keeps the old output whole.
  Make("big", std::string(100000, '\r'));
  Make("out", "old");
  {
    // The limit holds only while this object lives, hence the block of its own. The 100000 CRs
    // would grow to 200000 bytes, far above 1000, so the write is certain to fail midway.
    TSaveByteLimit full(1000);
    EXPECT_THROW(EnsureCRLFInFile(P("big"), P("out")), EInOutError);
  }
  EXPECT_EQ(Read(P("out")), "old");
  // The exact number of entries proves that the failed save left no temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()), 3);  // in, big, out
}

// Counting and converting stop at their byte limit as the data arrive: exactly the limit is
// read whole, one byte more raises, endless input raises within bounded memory, and a refused
// conversion leaves neither an output nor a temporary.
TEST_F(FileSys, TextFileLimitsHoldAsTheBytesArrive) {
  Make("six", "ab\ncd\n");
  EXPECT_EQ(CountLinesInTextFile(P("six"), 6), 2);
  EXPECT_THROW(CountLinesInTextFile(P("six"), 5), EInOutError);
  EnsureCRLFInFile(P("six"), P("out"), 6);
  EXPECT_EQ(Read(P("out")), "ab\ncd\n");
  // The output of the successful run has to go first, or its presence would hide whether the
  // refused run wrote one.
  std::filesystem::remove(P("out"));
  EXPECT_THROW(EnsureCRLFInFile(P("six"), P("out"), 5), EInOutError);
  EXPECT_FALSE(std::filesystem::exists(P("out")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()), 1);  // six

  if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  // Turns a piece of work into a function that returns 1 if it raised EInOutError and 0 if it
  // finished, so that ExpectBounded can compare a plain number. Work is captured by copy because
  // the returned function outlives the parameter.
  const auto raises = [](const std::function<void()>& Work) {
    return [Work] {
      try {
        Work();
      } catch (const EInOutError&) {
        return 1;
      }
      return 0;
    };
  };
  // The device never delivers a line end or an end of file, so only the byte limit of 32 MiB can
  // stop the reading.
  test::ExpectBounded(raises([] { CountLinesInTextFile("/dev/zero", 32 << 20); }), 1);
  test::ExpectBounded(raises([this] { EnsureCRLFInFile("/dev/zero", P("zero"), 32 << 20); }), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()), 1);
}

TEST_F(FileSys, SearchingTextFiles) {
  Make("s.txt", "first line\r\nsecond Needle here\nthird needle\r\n");
  struct Case { const char* text; bool ignoreCase; int max; int pos; };
  // Positions count from 1 over the text of all lines, and line terminators are left out. That is
  // why CR LF after the first line and a bare LF after the second shift nothing.
  const Case cases[] = {
      {"Needle", false, 100, 18},  // 10 characters of line 1, then position 8 in line 2
      {"needle", false, 100, 35},  // 10 + 18 + 7
      {"needle", true, 100, 18},
      {"Needle", false, 18, 18},   // starts within the first 18 characters
      {"Needle", false, 17, 0},
      {"line", false, 5, 0},       // starts behind the limit
      {"absent", true, 1000, 0},
      {"", false, 100, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DetectStringInFile(P("s.txt"), c.text, c.ignoreCase, c.max), c.pos) << c.text;

  // The old text must vanish in every case: a match replaces it with the whole line, and a miss
  // empties it.
  std::string line = "stale";
  // The result is the position within the matching line, 8, and not the running position 18 that
  // DetectStringInFile gives for the same word.
  EXPECT_EQ(FindFirstMatchInTextFile(P("s.txt"), "NEEDLE", true, line), 8);
  EXPECT_EQ(line, "second Needle here");
  EXPECT_EQ(FindFirstMatchInTextFile(P("s.txt"), "NEEDLE", false, line), 0);
  EXPECT_EQ(line, "");
  // The capital and the small letter differ in their second byte, so a comparison that folds only
  // ASCII letters would miss this match.
  Make("u.txt", "x\n\xC3\x84RGER da\n");  // case folding beyond ASCII
  EXPECT_EQ(FindFirstMatchInTextFile(P("u.txt"), "\xC3\xA4rger", true, line), 1);
  EXPECT_EQ(line, "\xC3\x84RGER da");
  EXPECT_THROW(DetectStringInFile(P("missing"), "x", false, 10), EInOutError);
  EXPECT_THROW(FindFirstMatchInTextFile(P("missing"), "x", false, line), EInOutError);
  // One line of 17 MiB holds no more than 16 MiB for the search.
  Make("long.txt", std::string(17 << 20, 'a') + "needle\n");
  // The word starts behind 17 MiB of "a", outside the part of the line that is kept, so it is not
  // found. A match at the beginning of the same line still is.
  EXPECT_EQ(FindFirstMatchInTextFile(P("long.txt"), "needle", false, line), 0);
  EXPECT_EQ(DetectStringInFile(P("long.txt"), "aaa", false, 1 << 30), 1);
}

// Endless input (a device) ends both searches with 0 within a memory and time limit.
TEST_F(FileSys, SearchingEndlessInputEnds) {
  if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  test::ExpectBounded([] { return DetectStringInFile("/dev/zero", "x", false, 1 << 30); }, 0);
  test::ExpectBounded([] {
    std::string line = "stale";
    // Adds 1 if the line was not emptied, so the single expected 0 covers both the missing match
    // and the cleared text.
    return FindFirstMatchInTextFile("/dev/zero", "x", false, line) + (line.empty() ? 0 : 1);
  }, 0);
}

// ---- system queries

TEST_F(FileSys, DriveQueries) {
  // Drive 2 is C:, the one drive presented here. Its type depends on the machine, so only the
  // range is checked; drive 0 and the number 26, beyond Z, have fixed answers.
  EXPECT_GE(GetDiskDriveType(2), 2);
  EXPECT_LE(GetDiskDriveType(2), 6);
  EXPECT_EQ(GetDiskDriveType(0), 1);
  EXPECT_EQ(GetDiskDriveType(26), 0);
  EXPECT_GE(DiskFreeExtended(2), 0);
  EXPECT_EQ(DiskFreeExtended(3), -1);
  TStringList drives;
  drives.Add("stale");
  // Unlike the file scan, this call replaces the contents of the list, so the stale entry must be
  // gone.
  BuildDriveList(&drives);
  ASSERT_EQ(drives.Count(), 1);
  EXPECT_EQ(drives[0], "C:");
  EXPECT_TRUE(DirExists(GetSystemDir()));
  EXPECT_TRUE(DirExists(GetWindowsDir()));
  const std::string tmp = GetTempDir();
  EXPECT_EQ(tmp.back(), '/');
}

TEST_F(FileSys, GetEnviroVarIgnoresCase) {
  // The value contains an equals sign to show that only the first one separates name and value.
  // The longer name further down must not match by its beginning.
  ScopedEnv v("Quor_Test_Var", "value=1");
  EXPECT_EQ(GetEnviroVar("Quor_Test_Var"), "value=1");
  EXPECT_EQ(GetEnviroVar("QUOR_TEST_VAR"), "value=1");
  EXPECT_EQ(GetEnviroVar("quor_test_var_not"), "");
  EXPECT_EQ(GetEnviroVar(""), "");
}

TEST_F(FileSys, GetProgAssocFromDesktopDefaults) {
  // Each line holds a weight, a type and a pattern, and a further field may carry flags such as
  // cs. These files live in the folders that the fixture put into the XDG variables.
  Make("sysdata/mime/globs2",
       "# comment\n50:text/x-asc:*.asc\n80:application/x-quor:*.QDT\n"
       "60:text/x-low:*.asc\n50:text/x-cs:*.Cs:cs\n");
  // The entry under Added Associations must not be taken for a default. Within a default the names
  // are tried in order: the missing one and the one with "../" are passed over, and viewer.desktop
  // is used.
  Make("config/mimeapps.list",
       "[Added Associations]\ntext/x-asc=wrong.desktop\n"
       "[Default Applications]\ntext/x-asc=missing.desktop;../evil.desktop;viewer.desktop;\n");
  // The user's own file says nothing about application/x-quor, so the lookup goes on to the system
  // folder.
  Make("sysconfig/mimeapps.list", "[Default Applications]\napplication/x-quor=quor.desktop\n");
  // The Exec of the action group comes first in the file but must be ignored; only the one under
  // Desktop Entry counts.
  Make("data/applications/viewer.desktop",
       "[Desktop Action New]\nExec=other\n[Desktop Entry]\nName=Viewer\nExec=viewer --open %f\n");
  // CR LF line ends and blanks around the equals sign must not end up in the command.
  Make("sysdata/applications/quor.desktop", "[Desktop Entry]\r\nExec = quorapp %U\r\n");
  Make("data/evil.desktop", "[Desktop Entry]\nExec=evil\n");  // reachable only by "../"

  // The highest weight wins: *.asc is text/x-low (60) over text/x-asc (50), which has no default.
  EXPECT_EQ(GetProgAssoc("asc"), "");
  Make("config/mimeapps.list", "[Default Applications]\ntext/x-low=missing.desktop;../evil.desktop;viewer.desktop\n");
  // The new default is seen at once, so the settings must be read afresh and not kept from the
  // earlier call.
  EXPECT_EQ(GetProgAssoc("asc"), "viewer --open %f");
  EXPECT_EQ(GetProgAssoc("qdt"), "quorapp %U");  // globs compare without case unless marked cs
  EXPECT_EQ(GetProgAssoc("cs"), "");
  EXPECT_EQ(GetProgAssoc("none"), "");
  EXPECT_EQ(GetProgAssoc(""), "");
}

// ---- passwords

TEST(Quor_filesys, InventPasswordShapes) {
  // Here y counts as a vowel and is missing from the consonants, so the two sets do not overlap.
  const std::string v = "[aeiouy]", c = "[bcdfghjklmnpqrstvwxz]";
  struct Case { int n; std::string pattern; };
  // Two places always go to digits, and the letters alternate between the sets. An even number of
  // letters starts with a consonant and an odd one with a vowel. The digits follow the sixth
  // letter: 9 places give six letters, two digits and one more letter. With fewer letters the
  // digits come last.
  const Case cases[] = {
      {2, c + v + "\\d\\d"},                            // clamped to 4
      {4, c + v + "\\d\\d"},
      {7, v + c + v + c + v + "\\d\\d"},  // five letters: the digits are appended
      {9, v + c + v + c + v + c + "\\d\\d" + v},
      {14, "(" + c + v + "){3}\\d\\d(" + c + v + "){3}"},
      {40, "(" + c + v + "){3}\\d\\d(" + c + v + "){3}"},  // clamped to 14
  };
  for (const Case& k : cases)
    for (int i = 0; i < 20; ++i) {
      // The passwords are random, so each length is tried several times.
      const std::string p = InventPassword(k.n);
      EXPECT_TRUE(std::regex_match(p, std::regex(k.pattern))) << k.n << ": " << p;
    }
}

TEST(Quor_filesys, InventPasswordVariants) {
  std::set<std::string> seen;
  bool upper = false, special = false;
  for (int i = 0; i < 200; ++i) {
    const std::string p = InventPassword(10, true, true);
    EXPECT_EQ(p.size(), 10u);
    EXPECT_TRUE(std::regex_match(p, std::regex("[a-zA-Z0-9_!$%#=]{10}"))) << p;
    // One password need not contain a capital or a special character, so both flags collect over
    // all 200 passwords and are checked after the loop.
    upper |= std::any_of(p.begin(), p.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
    special |= p.find_first_of("_!$%#=") != std::string::npos;
    seen.insert(p);
  }
  EXPECT_TRUE(upper);
  EXPECT_TRUE(special);
  // Leaves room for a few repeats while still catching a source that delivers only a small number
  // of different passwords.
  EXPECT_GT(seen.size(), 190u);
  // Not drawn from the repeatable generator: the same seed gives different passwords, and the
  // generator is left alone.
  RandSeed = 42;
  const std::string a = InventPassword(14);
  // An unchanged seed shows that the generator was not advanced, so code that relies on a
  // repeatable sequence is not disturbed by a password drawn in between.
  EXPECT_EQ(RandSeed, 42);
  EXPECT_NE(InventPassword(14), a);
  // With both options off, neither capitals nor special characters may appear.
  EXPECT_EQ(InventPassword(8, false, false).find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_!$%#="),
            std::string::npos);
}

}  // namespace
}  // namespace quor
