// Tests of the universal save dialog: its parameters, the question loop with handlers in place
// of the dialog, the forbidden-folder test, and the platform's save dialog answered headless by
// a queued name and by synthetic typing.
#include <gtest/gtest.h>

#include <climits>
#include <deque>

#include "TestSupport.h"
#include "base/Quor_filesys.h"
#include "platform/backend/Headless.h"
#include "platform/ui/StdCtrls.h"

namespace quor {
namespace {

// The dialog with handlers in place of the platform's dialog: OnFileSelect hands out the
// queued names (recording the name it was shown), OnOverwrite the queued replies.
struct HandlerDialog {
  // The handlers set in the constructor capture this, so a HandlerDialog must stay where it was
  // built; a copy would still feed from the first one's queues.
  TUnivSaveDialog D{nullptr};
  std::deque<std::string> Names;
  std::vector<std::string> Shown;
  // Taken with front() and no test for empty, so a case has to queue a reply for every overwrite
  // question it leads to.
  std::deque<TModalResult> Overwrite;
  std::vector<std::string> Forbidden;
  // The answer OnFileCheck gives whatever the name. True makes a chosen name lead to the overwrite
  // question.
  bool Exists = true;

  HandlerDialog() {
    D.SetName("Usd");
    D.SetUseStandardDialog(false);
    D.OnFileSelect = [this](TObject*, const std::string&, TModalResult& A, std::string& F) {
      // F still holds the name Execute passed in, so it is recorded before being replaced. The
      // size of Shown thus counts the rounds of the loop, including a cancelled one.
      Shown.push_back(F);
      if (Names.empty()) return;  // the action stays cancel
      F = Names.front();
      Names.pop_front();
      A = mrOk;
    };
    D.OnFileCheck = [this](TObject*, const std::string&, bool& E) { E = Exists; };
    D.OnOverwrite = [this](TObject*, const std::string&, TModalResult& R) {
      R = Overwrite.front();
      Overwrite.pop_front();
    };
  }
};

// Returns the text of the error F raises. Without an error the fixed text comes back, so a
// comparison with an expected message fails instead of passing unnoticed. Exceptions of other
// types go on to the test framework.
std::string Message(const std::function<void()>& F) {
  try {
    F();
  } catch (const EQuorFileSysError& E) {
    return E.what();
  }
  return "(nothing raised)";
}

TEST(TUnivSaveDialog, StartsWithTheStandardDialogAndTypeOne) {
  TUnivSaveDialog d(nullptr);
  EXPECT_TRUE(d.UseStandardDialog());
  EXPECT_EQ(d.FilterIndex(), 1);
  EXPECT_EQ(d.ForbiddenDir(), "");
  EXPECT_EQ(d.FileName(), "");
}

TEST(TUnivSaveDialog, ReadsParameters) {
  TUnivSaveDialog d(nullptr);
  d.SetName("Usd");
  // Numbers are read leniently: " -42x" gives -42, as the leading blank is skipped and reading
  // ends at the x, and "abc" gives 0 without an error.
  d.SetParameters(R"(ext="txt" n=" -42x" junk="abc" big="99999999999" nbig="-99999999999" )"
                  R"(comma="2,5" expo="1.5e3" empty="")");
  EXPECT_EQ(d.ExtractParamAsString("EXT"), "txt");
  EXPECT_EQ(d.ExtractParamAsString("caption"), "");
  EXPECT_EQ(d.ExtractParamAsInt("n"), -42);
  EXPECT_EQ(d.ExtractParamAsInt("junk"), 0);
  EXPECT_EQ(d.ExtractParamAsInt("big"), INT_MAX);  // saturates instead of wrapping
  EXPECT_EQ(d.ExtractParamAsInt("nbig"), INT_MIN);
  // A comma is taken as the decimal separator too, so "2,5" reads as 2.5.
  EXPECT_DOUBLE_EQ(d.ExtractParamAsDouble("comma"), 2.5);
  EXPECT_DOUBLE_EQ(d.ExtractParamAsDouble("expo"), 1500.0);
  // Asking for a number that is not there raises, whereas the string form above returns normally
  // for the absent caption.
  EXPECT_EQ(Message([&] { d.ExtractParamAsInt("width"); }),
            "Component \"Usd\": width is not specified in property Parameters");
  EXPECT_EQ(Message([&] { d.ExtractParamAsDouble("empty"); }),
            "Component \"Usd\": empty is not specified in property Parameters");
}

TEST(TUnivSaveDialog, OverwriteRepliesDecideOrAskAgain) {
  struct Case {
    std::vector<TModalResult> Replies;
    bool Result;
    size_t Shows;
  };
  const Case cases[] = {
      {{mrYes}, true, 1},
      {{mrCancel}, false, 1},
      {{mrNo, mrYes}, true, 2},
      {{mrNo, mrNo, mrCancel}, false, 3},
  };
  for (const Case& c : cases) {
    HandlerDialog h;
    // One name per round, enough for the longest case: No to one.txt, No to two.txt, then Cancel
    // at three.txt gives false after three showings.
    h.Names = {"/a/one.txt", "/a/two.txt", "/a/three.txt"};
    h.Overwrite.assign(c.Replies.begin(), c.Replies.end());
    EXPECT_EQ(h.D.Execute(), c.Result);
    ASSERT_EQ(h.Shown.size(), c.Shows);
    if (c.Shows > 1) {
      EXPECT_EQ(h.Shown[1], "/a/one.txt");  // shown again with the chosen name
    }
  }
}

TEST(TUnivSaveDialog, NewFileCancelAndHandlerFaults) {
  HandlerDialog fresh;
  fresh.Names = {"/a/new.txt"};
  // No overwrite reply is queued, so the run depends on Execute not asking once OnFileCheck has
  // answered false.
  fresh.Exists = false;
  EXPECT_TRUE(fresh.D.Execute());  // no overwrite question
  EXPECT_EQ(fresh.D.FileName(), "/a/new.txt");

  HandlerDialog cancelled;  // no name queued: the handler leaves the action at cancel
  EXPECT_FALSE(cancelled.D.Execute());

  HandlerDialog unchecked;  // without OnFileCheck a file counts as new
  unchecked.Names = {"/a/x.txt"};
  // Exists is still true here, but with the handler gone nothing reports it to Execute.
  unchecked.D.OnFileCheck = nullptr;
  EXPECT_TRUE(unchecked.D.Execute());

  HandlerDialog odd;
  odd.Names = {"/a/x.txt"};
  // The loop knows yes, no and cancel as replies. Any doubt about another value, here mrOk, ends
  // in an error rather than in an overwrite.
  odd.Overwrite = {mrOk};
  EXPECT_EQ(Message([&] { odd.D.Execute(); }),
            "Component \"Usd\": Invalid reply argument from overwrite dialog");

  HandlerDialog noOverwrite;
  noOverwrite.Names = {"/a/x.txt"};
  // The file counts as existing, so the question is due. A missing handler raises here, unlike a
  // missing OnForbiddenDir, which counts as yes.
  noOverwrite.D.OnOverwrite = nullptr;
  EXPECT_EQ(Message([&] { noOverwrite.D.Execute(); }),
            "Component \"Usd\": Overwrite dialog is not assigned");

  HandlerDialog noSelect;
  noSelect.D.OnFileSelect = nullptr;
  EXPECT_EQ(Message([&] { noSelect.D.Execute(); }),
            "Component \"Usd\": File select dialog is not assigned");
}

// Both sides are resolved before the comparison. As the path, "/data/../etc" becomes "/etc" and
// lies outside "/data"; as the forbidden folder it becomes "/etc" and so covers "/etc/passwd".
TEST(TUnivSaveDialog, ForbiddenDirComparesWholeFolders) {
  struct Case {
    const char* Forbidden;
    const char* Path;
    bool Expected;
  };
  const Case cases[] = {
      {"/data", "/data", true},
      {"/data", "/data/sub", true},
      {"/data", "/DATA/Sub", true},         // case is ignored
      {"/data/", "/data/sub", true},        // a trailing separator changes nothing
      {"/data", "/data/./sub/", true},
      {"/data", "/database", false},        // a longer folder name is another folder
      {"/data", "/data/../etc", false},     // ".." climbs out before comparing
      {"/data/../etc", "/etc/passwd", true},
      {"/data/sub", "/data", false},
      {"/data", "", false},
      {"", "/data", false},                 // an empty ForbiddenDir forbids nothing
      {"/", "/anything", true},
  };
  for (const Case& c : cases) {
    TUnivSaveDialog d(nullptr);
    d.SetForbiddenDir(c.Forbidden);
    EXPECT_EQ(d.IsForbiddenDir(c.Path), c.Expected) << c.Forbidden << " vs " << c.Path;
  }
}

TEST(TUnivSaveDialog, ForbiddenDirRepliesDecideOrAskAgain) {
  struct Case {
    std::vector<TModalResult> Replies;  // empty: no handler
    bool Result;
    size_t Shows;
  };
  const Case cases[] = {
      {{}, true, 1},             // without a handler the reply counts as yes
      {{mrYes}, true, 1},
      {{mrCancel}, false, 1},
      {{mrNo, mrCancel}, false, 2},
  };
  for (const Case& c : cases) {
    HandlerDialog h;
    // Keeps the overwrite question out of the way, so the result and the number of showings depend
    // on the forbidden-folder reply alone.
    h.Exists = false;
    h.Names = {"/data/sub/a.txt", "/data/b.txt"};
    h.D.SetForbiddenDir("/data");
    std::deque<TModalResult> replies(c.Replies.begin(), c.Replies.end());
    // The first case leaves OnForbiddenDir unassigned. Otherwise the handler refers to h and
    // replies of this pass, which both outlive the Execute call below.
    if (!replies.empty())
      h.D.OnForbiddenDir = [&](TObject*, const std::string& P, TModalResult& R) {
        h.Forbidden.push_back(P);
        R = replies.front();
        replies.pop_front();
      };
    EXPECT_EQ(h.D.Execute(), c.Result);
    EXPECT_EQ(h.Shown.size(), c.Shows);
    if (!c.Replies.empty()) {
      // The handler receives the folder of the chosen name, without the file name and without a
      // trailing separator.
      EXPECT_EQ(h.Forbidden.front(), "/data/sub");
    }
  }
  HandlerDialog outside;  // a neighbour folder is not asked about
  outside.Exists = false;
  outside.Names = {"/database/a.txt"};
  outside.D.SetForbiddenDir("/data");
  // This handler would cancel if it were called, so a true result shows that the question was not
  // asked.
  outside.D.OnForbiddenDir = [](TObject*, const std::string&, TModalResult& R) { R = mrCancel; };
  EXPECT_TRUE(outside.D.Execute());
}

// Runs Execute with UseStandardDialog left at its default of true, so the headless driver answers
// the platform's dialog from its queue and records it in Dialogs().
class TUnivSaveDialogStd : public test::TempFolderTest {
 protected:
  void SetUp() override {
    test::TempFolderTest::SetUp();
    H = &UseHeadless();
    // Leftover answers would be used up first, and leftover records would shift the indexes the
    // tests use with Dialogs().
    H->ClearAnswers();
    H->ClearDialogs();
    D.SetName("Usd");
    // The filter holds pairs of name and masks, which makes three types counted from 1; "Data" has
    // two masks. The initialdir lets a bare name such as result.dat end up in the test's folder.
    D.SetParameters("filter=\"Text|*.txt|Data|*.csv;*.dat|All|*.*\" caption=\"Keep it\" "
                    "initialdir=\"" + dir_ + "\"");
  }
  THeadlessDriver* H = nullptr;
  TUnivSaveDialog D{nullptr};
};

TEST_F(TUnivSaveDialogStd, QueuedNameGetsTheForcedExtension) {
  D.SetParameters(D.Parameters() + " ext=\"txt\"");
  H->QueueAnswer(mrOk, "result.dat");
  ASSERT_TRUE(D.Execute());
  // The forced extension replaces the one typed rather than being added to it: result.dat becomes
  // result.txt.
  EXPECT_EQ(D.FileName(), Path("result.txt"));
  ASSERT_EQ(H->Dialogs().size(), 1u);
  EXPECT_EQ(H->Dialogs()[0].Kind, "SaveDialog");
  EXPECT_EQ(H->Dialogs()[0].Caption, "Keep it");

  // This sets the whole parameter string anew, so initialdir has to be given again.
  D.SetParameters("ext=\".csv\" initialdir=\"" + dir_ + "\"");  // written with its dot
  H->QueueAnswer(mrOk, "result.dat");
  ASSERT_TRUE(D.Execute());
  EXPECT_EQ(D.FileName(), Path("result.csv"));
}

TEST_F(TUnivSaveDialogStd, ExistingFileAsksOverwriteAndCancelEnds) {
  // No OnFileCheck is assigned, so the file must really exist for the question to come up. In the
  // handler form the same lack makes a file count as new.
  test::WriteFileBytes(Path("old.txt"), "x");
  std::vector<std::string> asked;
  D.OnOverwrite = [&](TObject*, const std::string& F, TModalResult& R) {
    asked.push_back(F);
    // The name is pushed first, so size 1 means the first question: No there, Yes at the second.
    // That is why two answers are queued below.
    R = asked.size() == 1 ? mrNo : mrYes;
  };
  H->QueueAnswer(mrOk, "old.txt");
  H->QueueAnswer(mrOk, "old.txt");
  ASSERT_TRUE(D.Execute());
  EXPECT_EQ(asked, (std::vector<std::string>{Path("old.txt"), Path("old.txt")}));
  EXPECT_EQ(H->Dialogs()[1].Text, Path("old.txt"));  // shown again with the chosen name

  H->QueueAnswer(mrCancel);
  EXPECT_FALSE(D.Execute());
}

TEST_F(TUnivSaveDialogStd, DialogErrorRaises) {
  // The explicit length of 8 keeps the zero byte and what follows; built from the literal alone,
  // the string would end at "bad".
  D.SetFileName(std::string("bad\0name", 8));
  EXPECT_EQ(Message([&] { D.Execute(); }),
            "Component \"Usd\": Error in standard dialog (errnum = $3002).");
}

TEST_F(TUnivSaveDialogStd, TypedNameFollowsTheChosenType) {
  std::string seen;
  // The action runs while Execute has the dialog open, so it must be queued beforehand. Simulated
  // input goes to the focused control, hence the SetFocus calls between the steps.
  H->QueueAction([&](TCustomForm* F) {
    auto* edit = dynamic_cast<TEdit*>(F->FindComponent("FileNameEdit"));
    auto* types = dynamic_cast<TComboBox*>(F->FindComponent("FileTypeCombo"));
    ASSERT_TRUE(edit && types);
    edit->SetFocus();
    H->SimulateText("report.txt");
    types->SetFocus();
    H->SimulateKey(VK_DOWN);  // "Data": the first of its masks gives the extension
    // Read between the two key presses to catch the effect of "Data" alone: report.txt has become
    // report.csv. The final FileName then shows that "All", whose mask names no extension, left it
    // so.
    seen = edit->Text();
    H->SimulateKey(VK_DOWN);  // "All" changes nothing
    edit->SetFocus();
    H->SimulateKey(VK_RETURN);
  });
  ASSERT_TRUE(D.Execute());
  EXPECT_EQ(seen, "report.csv");
  EXPECT_EQ(D.FileName(), Path("report.csv"));
  // Two steps down from type 1 end at 3, and the dialog hands the chosen type back.
  EXPECT_EQ(D.FilterIndex(), 3);
}

}  // namespace
}  // namespace quor
