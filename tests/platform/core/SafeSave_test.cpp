// Tests of SaveFileSafely: a save that fails at any step (writer, short write, real file-size
// limit, missing folder) keeps the old file and leaves no temporary; a save that succeeds
// replaces the file with the old permissions and writes through symbolic links. The core's own
// savers go through it.
#include "platform/core/SafeSave.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "TestSupport.h"
#include "platform/core/StringList.h"

using namespace quor;
using quor::test::TempFolderTest;

namespace {

class SafeSave : public TempFolderTest {
 protected:
  // Names in the folder, so a test sees a temporary left behind.
  std::vector<std::string> Entries() const {
    std::vector<std::string> r;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  }
};

void WriteText(TStream& S, const std::string& Text) {
  S.WriteBuffer(Text.data(), int64_t(Text.size()));
}

}  // namespace

TEST_F(SafeSave, ReplacesTheFileAndKeepsItsPermissions) {
  const std::string name = Path("a.txt");
  quor::test::WriteFileBytes(name, "old contents that are longer");
  ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
  SaveFileSafely(name, [](TStream& S) { WriteText(S, "new"); });
  EXPECT_EQ(Contents(name), "new");
  struct stat st {};
  ASSERT_EQ(::stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"a.txt"});
}

TEST_F(SafeSave, CreatesANewFileAndLetsTheWriterSeek) {
  const std::string name = Path("b.bin");
  SaveFileSafely(name, [](TStream& S) {
    WriteText(S, "xxxx-tail");
    S.SetPosition(0);
    WriteText(S, "head");
  });
  EXPECT_EQ(Contents(name), "head-tail");
}

// Each failure arrives in the writer, so the old file and the folder must be as before.
TEST_F(SafeSave, AFailedWriteKeepsTheOldFileAndRaises) {
  const std::string name = Path("keep.txt");
  quor::test::WriteFileBytes(name, "precious");
  {
    SCOPED_TRACE("the writer raises midway");
    EXPECT_THROW(SaveFileSafely(name,
                                [](TStream& S) {
                                  WriteText(S, "half");
                                  throw EConvertError("bad value");
                                }),
                 EConvertError);
  }
  {
    SCOPED_TRACE("the disk fills after 3 bytes");
    TSaveByteLimit full(3);
    EXPECT_THROW(SaveFileSafely(name, [](TStream& S) { WriteText(S, "replacement"); }),
                 EWriteError);
  }
  EXPECT_EQ(Contents(name), "precious");
  EXPECT_EQ(Entries(), std::vector<std::string>{"keep.txt"});
}

// A real short write from the kernel: the file-size limit makes write fail with EFBIG, as a full
// disk makes it fail with ENOSPC. Run in a child so the limit cannot leak into other tests.
TEST_F(SafeSave, AKernelWriteFailureKeepsTheOldFile) {
  const std::string name = Path("big.txt");
  const std::string old(4096, 'o');
  quor::test::WriteFileBytes(name, old);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit lim{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    try {
      SaveFileSafely(name, [](TStream& S) { WriteText(S, std::string(3000, 'n')); });
    } catch (const EWriteError&) {
      ::_exit(0);
    }
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save did not raise";
  EXPECT_EQ(Contents(name), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"big.txt"});
}

TEST_F(SafeSave, UnwritablePlacesRaiseCreateErrors) {
  for (const std::string& name : {Path("no/such/folder.txt"), dir_}) {
    SCOPED_TRACE(name);
    bool called = false;
    EXPECT_THROW(SaveFileSafely(name, [&](TStream&) { called = true; }), EFCreateError);
    EXPECT_FALSE(called);
  }
}

// A device cannot be replaced: it is written to, and a full one says so.
TEST_F(SafeSave, DevicesAreWrittenDirectly) {
  auto text = [](TStream& S) { WriteText(S, "to a device"); };
  EXPECT_NO_THROW(SaveFileSafely("/dev/null", text));
  if (::access("/dev/full", W_OK) == 0) {
    EXPECT_THROW(SaveFileSafely("/dev/full", text), EWriteError);
  }
}

TEST_F(SafeSave, WritesThroughASymbolicLink) {
  const std::string real = Path("real.txt"), link = Path("link.txt");
  quor::test::WriteFileBytes(real, "old");
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  SaveFileSafely(link, [](TStream& S) { WriteText(S, "new"); });
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(Contents(real), "new");
}

TEST_F(SafeSave, CoreSaversKeepTheOldFileOnAFullDisk) {
  TStringList lines;
  lines.SetText("one\ntwo\nthree\n");
  TMemoryStream memory;
  memory.WriteBuffer("0123456789", 10);
  const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> savers = {
      {"string list", [&](const std::string& N) { lines.SaveToFile(N); }},
      {"memory stream", [&](const std::string& N) { memory.SaveToFile(N); }},
  };
  const std::string name = Path("saved");
  for (const auto& [what, save] : savers) {
    SCOPED_TRACE(what);
    quor::test::WriteFileBytes(name, "old");
    {
      TSaveByteLimit full(4);
      EXPECT_THROW(save(name), EWriteError);
    }
    EXPECT_EQ(Contents(name), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"saved"});
    save(name);
    EXPECT_GT(Contents(name).size(), 4u);
  }
}

// A link to a file not made yet is a place to save to: the target is created, the link stays.
TEST_F(SafeSave, ADanglingLinkGetsItsTargetCreated) {
  const std::string link = Path("dangling.txt");
  ASSERT_EQ(::symlink("made-by-save.txt", link.c_str()), 0);  // relative to the link's folder
  SaveFileSafely(link, [](TStream& S) { WriteText(S, "first"); });
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(Contents(Path("made-by-save.txt")), "first");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"dangling.txt", "made-by-save.txt"}));
}

TEST_F(SafeSave, ALinkLoopIsRefused) {
  const std::string a = Path("a"), b = Path("b");
  ASSERT_EQ(::symlink(b.c_str(), a.c_str()), 0);
  ASSERT_EQ(::symlink(a.c_str(), b.c_str()), 0);
  EXPECT_THROW(SaveFileSafely(a, [](TStream& S) { WriteText(S, "x"); }), EFCreateError);
}

// A private file is never readable by others, not even while its replacement is written.
TEST_F(SafeSave, TheTemporaryHasTheFinalPermissionsFromTheStart) {
  const std::string name = Path("private.txt");
  quor::test::WriteFileBytes(name, "secret");
  ASSERT_EQ(::chmod(name.c_str(), 0600), 0);
  mode_t seen = 0;
  SaveFileSafely(name, [&](TStream& S) {
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      struct stat st {};
      if (e.path().filename() != "private.txt" && ::stat(e.path().c_str(), &st) == 0) seen = st.st_mode & 0777;
    }
    WriteText(S, "new secret");
  });
  EXPECT_EQ(seen, 0600u);
  EXPECT_EQ(Contents(name), "new secret");
}

TEST_F(SafeSave, AFailureNamesTheFileAndTheCause) {
  const std::string name = Path("report.txt");
  quor::test::WriteFileBytes(name, "old");
  TSaveByteLimit full(2);
  try {
    SaveFileSafely(name, [](TStream& S) { WriteText(S, "longer text"); });
    FAIL() << "the save did not raise";
  } catch (const EWriteError& E) {
    const std::string msg = E.what();
    EXPECT_NE(msg.find("\"" + name + "\""), std::string::npos) << msg;
    EXPECT_NE(msg.find(std::strerror(ENOSPC)), std::string::npos) << msg;
    EXPECT_EQ(msg.find(".tmp"), std::string::npos) << msg;
  }
  EXPECT_EQ(Contents(name), "old");
}

// A writable file in a folder that is not: no temporary can be made, so the file is written in
// place; a writer that fails still leaves it untouched. Root may write anywhere, so the child
// drops to an ordinary user first.
TEST_F(SafeSave, AFileInAReadOnlyFolderIsWrittenInPlace) {
  const std::string folder = Path("locked");
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  const std::string name = folder + "/doc.txt";
  quor::test::WriteFileBytes(name, "old contents");
  ASSERT_EQ(::chmod(name.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(3);
    try {
      SaveFileSafely(name, [](TStream& S) {
        WriteText(S, "half");
        throw EConvertError("bad value");
      });
      ::_exit(4);
    } catch (const EConvertError&) {
    }
    if (quor::test::FileContents(name) != "old contents") ::_exit(5);
    try {
      SaveFileSafely(name, [](TStream& S) { WriteText(S, "new"); });
    } catch (...) {
      ::_exit(6);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::chmod(folder.c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no user to drop to, 4: the failed writer did not raise, "
                                       "5: the failed writer changed the file, 6: the save raised";
  EXPECT_EQ(Contents(name), "new");
  EXPECT_EQ(std::filesystem::directory_iterator(folder)->path().filename(), "doc.txt");
}
