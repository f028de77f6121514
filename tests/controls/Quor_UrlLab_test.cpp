// The link label: web addresses go to the URL opener (recorded headless), a program starts with
// its parameters as literal arguments and never through a shell, the two error texts, and the
// active font while the mouse is over the label.
#include "controls/Quor_UrlLab.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/Screen.h"
#include "tests/TestSupport.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

class UrlLabTest : public UiTest {
 protected:
  TUrlLab* Link() {
    auto* l = Make<TUrlLab>(Form.get(), Bounds(10, 10, 120, 16));
    l->SetName("Link1");
    l->SetCaption("visit us");
    l->OnClick = [this](TObject*) { ++Clicks; };
    l->Loaded();
    return l;
  }
  int Clicks = 0;
};

// Lines of a file another process writes, once it has renamed it into place.
std::vector<std::string> WaitForLines(const std::string& Name) {
  for (int i = 0; i < 500 && access(Name.c_str(), F_OK) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::vector<std::string> lines;
  std::string all = FileContents(Name), line;
  for (char c : all) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

TEST_F(UrlLabTest, WebAddressesGoToTheUrlOpener) {
  TUrlLab* l = Link();
  for (const std::string url : {"http://example.org/a b", "https://example.org/?q=1;x", "HTTP://EXAMPLE.ORG"}) {
    H->ClearRecords();
    l->SetURL("  " + url + "  ");
    EXPECT_EQ(l->URL(), url);
    l->Click();
    EXPECT_EQ(H->ShellRequests(), std::vector<std::string>{url});
  }
  EXPECT_EQ(Clicks, 3);
  // The start cursor shows while the opener is asked, then the old one is back.
  const std::vector<int>& cursors = H->CursorChanges();
  ASSERT_GE(cursors.size(), 2u);
  EXPECT_EQ(cursors[cursors.size() - 2], crAppStart);
  EXPECT_EQ(Screen().Cursor(), crDefault);
}

TEST_F(UrlLabTest, ProgramGetsItsParametersAsLiteralArguments) {
  ScopedTempFolder dir("quor-urllab");
  const std::string tool = dir.Path("tool.exe");
  // Writes one argument a line, then renames the file into place so that it is read whole.
  WriteFileBytes(tool,
                 "#!/bin/sh\n"
                 "d=$(dirname \"$0\")\n"
                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/args.tmp\"\n"
                 "mv \"$d/args.tmp\" \"$d/args.txt\"\n");
  ASSERT_EQ(chmod(tool.c_str(), 0755), 0);
  TUrlLab* l = Link();
  l->SetURL(tool);
  l->SetTaskParams(" one \"two words\" ;touch " + dir.Path("semi") + " $(touch " + dir.Path("sub") +
                   ") 'q' \"\" ");
  l->Click();
  const std::vector<std::string> args = WaitForLines(dir.Path("args.txt"));
  EXPECT_EQ(args, (std::vector<std::string>{"one", "two words", ";touch", dir.Path("semi"), "$(touch",
                                            dir.Path("sub") + ")", "'q'", ""}));
  EXPECT_NE(access(dir.Path("semi").c_str(), F_OK), 0);
  EXPECT_NE(access(dir.Path("sub").c_str(), F_OK), 0);
  EXPECT_TRUE(H->ShellRequests().empty());
  EXPECT_EQ(Clicks, 1);
}

TEST_F(UrlLabTest, NeitherAddressNorProgramRaises) {
  TUrlLab* l = Link();
  struct Case {
    const char* URL;
    const char* Message;
  };
  const Case cases[] = {
      {"ftp://example.org", "Component \"Link1\": URL of URLLab is invalid"},
      {"mailto:someone@example.org", "Component \"Link1\": URL of URLLab is invalid"},
      {"/usr/bin/env", "Component \"Link1\": URL of URLLab is invalid"},
      // The extension is compared without case: this is a program, but it is not there.
      {"/nonexistent/setup.EXE", "Component \"Link1\": Cannot start executable (errnum=2)"},
  };
  for (const Case& c : cases) {
    l->SetURL(c.URL);
    try {
      l->Click();
      ADD_FAILURE() << c.URL << " raised nothing";
    } catch (const EQuorURLLabError& e) {
      EXPECT_EQ(std::string(e.what()), c.Message);
    }
  }
  EXPECT_EQ(Clicks, 0);
  EXPECT_TRUE(H->ShellRequests().empty());
  l->SetURL("");
  l->Click();  // nothing to open: only OnClick
  EXPECT_EQ(Clicks, 1);
}

TEST_F(UrlLabTest, ActiveFontWhileTheMouseIsOver) {
  TUrlLab* l = Link();
  l->Font()->SetColor(clBlue);
  TFont active;
  active.Assign(l->Font());
  active.SetColor(clRed);
  active.SetStyle({fsUnderline});
  l->SetFontActive(&active);
  l->Loaded();
  ShowForm();
  H->SimulateMouseMove(l, 5, 5);
  EXPECT_EQ(l->Font()->Color(), clRed);
  EXPECT_TRUE(l->Font()->Style().Contains(fsUnderline));
  H->SimulateMouseMove(Form.get(), 250, 150);
  EXPECT_EQ(l->Font()->Color(), clBlue);
  EXPECT_FALSE(l->Font()->Style().Contains(fsUnderline));
  // A disabled label keeps its font.
  l->SetEnabled(false);
  H->SimulateMouseMove(l, 5, 5);
  EXPECT_EQ(l->Font()->Color(), clBlue);
}

}  // namespace
}  // namespace quor::test
