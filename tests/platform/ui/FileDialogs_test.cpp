// Tests of the open and save dialogs, worked headless by synthetic input on their form (typing,
// clicking the lists, keys) and answered by queued names: the type's masks filter the list,
// folders open, typed masks filter, the option prompts keep the form up, DefaultExt applies.
#include "platform/ui/FileDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"
#include "platform/core/FileUtils.h"
#include "platform/ui/StdCtrls.h"
#include "tests/ReferenceImage.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

constexpr int kRow = 16;  // list row pitch, behind a 2-pixel edge

class FileDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    H->ClearDialogs();
    ForceDirectories(Dir.Path("sub/deeper"));
    for (const char* f : {"a.txt", "b.log", "c.dat", "sub/inner.txt", "sub/deeper/x.txt"})
      WriteFileBytes(Dir.Path(f), "x");
    Open.SetFilter("Text (*.txt;*.log)|*.txt;*.log|Data|*.dat|All|*.*");
    Open.SetInitialDir(Dir.Dir());
  }
  // Runs the dialog with Steps working its form; Steps get the form's named controls.
  bool Run(TOpenDialog& D, const std::function<void(TCustomForm*)>& Steps) {
    H->QueueAction([&](TCustomForm* F) {
      form_ = F;
      Steps(F);
    });
    return D.Execute();
  }
  TEdit* Edit() { return dynamic_cast<TEdit*>(form_->FindComponent("FileNameEdit")); }
  TControl* Named(const char* N) { return dynamic_cast<TControl*>(form_->FindComponent(N)); }
  void ClickRow(const char* List, int Row) { H->SimulateClick(Named(List), 20, 2 + Row * kRow + 5); }
  void Type(const std::string& Text) {
    Edit()->SetFocus();
    Edit()->SetText("");
    H->SimulateText(Text);
    H->SimulateKey(VK_RETURN);
  }
  std::string Picked(int Row) {
    ClickRow("FileList", Row);
    return Edit()->Text();
  }

  ScopedTempFolder Dir{"quor-filedlg"};
  TOpenDialog Open{nullptr};
  TCustomForm* form_ = nullptr;
};

TEST_F(FileDialogTest, TypeMasksTypedMasksAndFoldersChooseTheListedFiles) {
  std::vector<std::string> picks;
  ASSERT_TRUE(Run(Open, [&](TCustomForm*) {
    picks = {Picked(0), Picked(1), Picked(2)};  // a third row is empty: the name stays
    auto* types = dynamic_cast<TComboBox*>(Named("FileTypeCombo"));
    types->SetFocus();
    H->SimulateKey(VK_DOWN);  // Data
    picks.push_back(Picked(0));
    Type("*.log");            // a typed mask filters the list
    picks.push_back(Picked(0));
    H->SimulateDblClick(Named("FolderList"), 20, 2 + 1 * kRow + 5);  // ".." first, then "sub"
    picks.push_back(Named("FolderLabel")->Caption());
    Type("*.txt");  // the typed mask stays over folder changes until replaced
    H->SimulateDblClick(Named("FileList"), 20, 2 + 5);
  }));
  EXPECT_EQ(picks[0], "a.txt");
  EXPECT_EQ(picks[1], "b.log");
  EXPECT_EQ(picks[2], "b.log");
  EXPECT_EQ(picks[3], "c.dat");
  EXPECT_EQ(picks[4], "b.log");
  EXPECT_EQ(picks[5].substr(picks[5].size() - 4), "/sub");
  EXPECT_EQ(Open.FileName(), ExpandFileName(Dir.Path("sub/inner.txt")));
  EXPECT_EQ(Open.FilterIndex(), 2);
}

TEST_F(FileDialogTest, MasksMatchNamesInAnyCase) {
  WriteFileBytes(Dir.Path("Upper.TXT"), "x");
  WriteFileBytes(Dir.Path("mixed.Asc"), "x");
  std::string typed;
  std::vector<std::string> txt;
  ASSERT_TRUE(Run(Open, [&](TCustomForm*) {
    Type("*.TXT");
    txt = {Picked(0), Picked(1)};
    Type("*.ASC");
    typed = Picked(0);
    H->SimulateKey(VK_RETURN);
  }));
  std::sort(txt.begin(), txt.end());
  EXPECT_EQ(txt, (std::vector<std::string>{"Upper.TXT", "a.txt"}));
  EXPECT_EQ(typed, "mixed.Asc");
  EXPECT_EQ(Open.FileName(), ExpandFileName(Dir.Path("mixed.Asc")));
}

TEST_F(FileDialogTest, KeysWalkTheListsAndTypedFoldersOpen) {
  ASSERT_TRUE(Run(Open, [&](TCustomForm*) {
    Type("sub/deeper");  // a folder's name opens it
    ClickRow("FolderList", 0);
    H->SimulateKey(VK_RETURN);  // Enter on the folder list opens ".."
    dynamic_cast<TWinControl*>(Named("FileList"))->SetFocus();
    H->SimulateKey(VK_END);
    H->SimulateKey(VK_UP);
    H->SimulateKey(VK_RETURN);
  }));
  EXPECT_EQ(Open.FileName(), ExpandFileName(Dir.Path("sub/inner.txt")));  // sub's only file
}

TEST_F(FileDialogTest, OptionPromptsKeepTheFormUp) {
  Open.SetOptions({ofFileMustExist});
  ASSERT_TRUE(Run(Open, [&](TCustomForm*) {
    Type("missing.txt");  // a warning, and the form stays
    Type("a.txt");
  }));
  ASSERT_GE(H->Dialogs().size(), 3u);  // the dialog, its form, the warning
  EXPECT_EQ(H->Dialogs()[2].Kind, "MessageDlg");
  EXPECT_NE(H->Dialogs()[2].Text.find("File not found"), std::string::npos);
  EXPECT_EQ(Open.FileName(), ExpandFileName(Dir.Path("a.txt")));

  TSaveDialog save(nullptr);
  save.SetInitialDir(Dir.Dir());
  save.SetOptions({ofOverwritePrompt});
  H->ClearDialogs();
  H->QueueAction([&](TCustomForm* F) {
    form_ = F;
    Type("a.txt");  // answered No: the form stays
    Type("a.txt");  // answered Yes
  });
  H->QueueAnswer(mrNo);
  H->QueueAnswer(mrYes);
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(H->Dialogs()[0].Caption, "Save As");
  EXPECT_EQ(H->Dialogs().size(), 4u);  // the dialog, its form and two questions
  EXPECT_EQ(H->PendingAnswers(), 0);
}

TEST_F(FileDialogTest, DefaultExtAndQueuedAnswers) {
  TSaveDialog save(nullptr);
  save.SetInitialDir(Dir.Dir());
  save.SetDefaultExt("txt");
  struct Case {
    std::string Typed, Expected;
    bool Different;
  };
  for (const Case& c : {Case{"new", "new.txt", false}, Case{"new.log", "new.log", true},
                        Case{"/abs/n.TXT", "", false}}) {
    H->QueueAnswer(mrOk, c.Typed);
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName(), c.Expected.empty() ? "/abs/n.TXT" : Dir.Path(c.Expected));
    EXPECT_EQ(save.Options().Contains(ofExtensionDifferent), c.Different) << c.Typed;
  }
  const std::string kept = save.FileName();
  H->QueueAnswer(mrCancel);
  EXPECT_FALSE(save.Execute());
  EXPECT_FALSE(save.Execute());  // nothing queued: cancelled
  EXPECT_FALSE(Run(save, [&](TCustomForm*) { H->SimulateKey(VK_ESCAPE); }));
  EXPECT_EQ(save.FileName(), kept);
  EXPECT_EQ(save.LastError(), 0);
}

// The proposed name comes selected: what the user types replaces it, in both dialogs.
TEST_F(FileDialogTest, TypingReplacesTheProposedName) {
  TSaveDialog save(nullptr);
  save.SetInitialDir(Dir.Dir());
  for (TOpenDialog* d : {static_cast<TOpenDialog*>(&save), &Open}) {
    d->SetFileName("a.txt");
    ASSERT_TRUE(Run(*d, [&](TCustomForm*) {
      EXPECT_EQ(Edit()->SelText(), "a.txt");
      H->SimulateText("c.dat");
      H->SimulateKey(VK_RETURN);
    }));
    EXPECT_EQ(d->FileName(), Dir.Path("c.dat"));
  }
}

TEST_F(FileDialogTest, ScreenshotMatchesTheReference) {
  Open.SetTitle("Open data");
  Open.SetFileName("b.log");
  const ScopedTempFolder shots("quor-filedlg-shot");
  Run(Open, [&](TCustomForm* F) {
    Named("FolderLabel")->SetCaption("/home/user/data");  // the temporary name varies
    ClickRow("FileList", 0);
    H->SaveScreenshot(F, shots.Path("open.png"));
  });
  ExpectFileMatchesReference(shots.Path("open.png"), "platform/ui/data/file_dialog.png");
}

}  // namespace
}  // namespace quor::test
