// The report list's row editor: column formats and their defaults, the generated dialog with its
// named controls, writing back on OK, Cancel, the date round trip, and the date scanner it uses
// checked against Python's datetime.strptime.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "controls/Quor_NumIO.h"
#include "controls/Quor_replist.h"
#include "math/Quor_math1.h"
#include "platform/core/Random.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/StdCtrls.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

// Drives the text parser behind a column format, then the dialog built from those formats, then
// the date scanner that the dialog's date picker relies on. A format holds a type, a width and a
// default text, and each dialog test starts from one six-column list made by List(). The editor
// call blocks while its dialog is open, so a test first queues an action on the harness, which
// runs inside the open dialog. Only afterwards does the test look at the cells.
TEST(RLColumnFormat, Parse) {
  struct Case {
    const char* Format;
    char Type;
    bool ReadOnly;
    int Width, Drop;
    const char* Display;
    const char* Rest;
  } cases[] = {
      {"[i][60]0001", 'i', false, 60, 0, "", "0001"},
      {"[#i][60]0001", 'i', true, 60, 0, "", "0001"},
      {"[l][200]$request$", 'l', false, 200, 0, "", "$request$"},
      {"[dyyyy-MM-dd][120]", 'd', false, 120, 0, "yyyy-MM-dd", ""},
      {"just a default", 's', false, 200, 0, "", "just a default"},
      {"[c:5][0]a|b|", 'c', false, 200, 5, "", "a|b|"},
      {"[s]rest", 's', false, 200, 0, "", "rest"},
      {"[x][50]", 'x', false, 50, 0, "", ""},
  };
  for (const Case& c : cases) {
    const TRLColumnFormat f = ParseRLColumnFormat(c.Format);
    EXPECT_EQ(f.Type, c.Type) << c.Format;
    EXPECT_EQ(f.ReadOnly, c.ReadOnly) << c.Format;
    EXPECT_EQ(f.Width, c.Width) << c.Format;
    EXPECT_EQ(f.DropDownCount, c.Drop) << c.Format;
    EXPECT_EQ(f.DisplayFormat, c.Display) << c.Format;
    EXPECT_EQ(f.Rest, c.Rest) << c.Format;
  }
}

// The row number supplies the default here, and the digit after rix means something different for
// each type. For f it counts decimals, so row 7 gives 7.00. For h and i it is a fixed digit count
// that pads or keeps the lowest digits, so 12345 with rix3 becomes 345, while a minus sign stands
// outside the count. A text column takes rix3 literally.
TEST(RLColumnFormat, RowNumberDefaults) {
  struct Case {
    const char* Format;
    int Row;
    const char* Text;
  } cases[] = {
      {"[f][80]rix2", 7, "7.00"},    {"[e][80]RIX0", 12, "12"},  {"[h][80]rix4", 255, "00FF"},
      {"[h][80]rix2", 0x1234, "34"}, {"[i][80]rix3", 12345, "345"}, {"[i][80]rix3", -7, "-007"},
      {"[i][80]0001", 5, "0001"},    {"[s][80]rix3", 5, "rix3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RLDefaultText(ParseRLColumnFormat(c.Format), c.Row), c.Text) << c.Format;
}

TEST(RLColumnFormat, PasswordsDoNotFollowTheRepeatableGenerator) {
  const TRLColumnFormat f = ParseRLColumnFormat("[s][80]$PWD$8");
  // Both calls start from the same seed, so a password drawn from the repeatable generator would
  // come out twice alike and the last check would fail.
  RandSeed = 1;
  const std::string a = RLDefaultText(f, 1);
  RandSeed = 1;
  const std::string b = RLDefaultText(f, 1);
  EXPECT_EQ(a.size(), 8u);
  EXPECT_NE(a, b);
}

class RowEditorTest : public UiTest {
 protected:
  // Row 1 has texts in columns 3, 4 and 6 only, so its other columns show what the editor does
  // with an empty cell and a default. Row 2 stays empty for tests that fill it themselves or want
  // defaults alone.
  TReportListView* List() {
    auto* v = Make<TReportListView>(Form.get(), Bounds(0, 0, 300, 200));
    v->SetNrOfColumns(6);
    v->SetNrOfRows(2);
    const char* formats[] = {"[i][60]0001", "[#i][60]0001", "[l][200]$request$", "[dyyyy-MM-dd][120]",
                             "plain default", "[c][90]red|green|"};
    for (int c = 1; c <= 6; ++c) {
      v->SetColumnFormat(c, formats[c - 1]);
      v->SetColumnName(c, "Col" + std::to_string(c));
    }
    v->SetElem(3, 1, "not listed");
    v->SetElem(4, 1, "2021-03-04");
    v->SetElem(6, 1, "blue");
    v->Loaded();
    ShowForm();
    return v;
  }
  template <class T>
  static T* Find(TCustomForm* F, const std::string& Name) {
    // The result is null both for an unknown name and for a control of another class, so a
    // non-null result proves the name and the control type together.
    return dynamic_cast<T*>(F->FindComponent(Name));
  }
};

TEST_F(RowEditorTest, DialogControlsFromTheFormats) {
  TReportListView* v = List();
  bool ran = false;
  // This must be queued before EditRow, which does not return until the dialog closes. An ASSERT
  // inside the action leaves only the action, and the flag ran proves that it was executed at all.
  H->QueueAction(
      [&](TCustomForm* f) {
        ran = true;
        EXPECT_EQ(f->Caption(), "Editing Row 1");
        auto* n1 = Find<TNumIO>(f, "runtime_rlre_NumIO1");
        ASSERT_NE(n1, nullptr);
        EXPECT_EQ(n1->Width(), 60);
        EXPECT_EQ(n1->Text(), "0001");
        EXPECT_EQ(n1->InputFormat(), itInt);
        EXPECT_EQ(n1->Tag(), 1);
        EXPECT_TRUE(n1->Enabled());
        auto* n2 = Find<TNumIO>(f, "runtime_rlre_NumIO2");
        ASSERT_NE(n2, nullptr);
        // The # in [#i] makes the control read-only by disabling it.
        EXPECT_FALSE(n2->Enabled());
        auto* cb = Find<TComboBox>(f, "runtime_rlre_CBox3");
        ASSERT_NE(cb, nullptr);
        EXPECT_EQ(cb->Width(), 200);
        EXPECT_EQ(cb->Items()->Count(), 1);
        EXPECT_EQ(cb->Items()->Strings(0), "$request$");
        // The cell holds "not listed", which is not among the choices, so no item is selected.
        EXPECT_EQ(cb->ItemIndex(), -1);
        auto* dp = Find<TDateTimePicker>(f, "runtime_rlre_DtPick4");
        ASSERT_NE(dp, nullptr);
        EXPECT_EQ(dp->Width(), 120);
        EXPECT_DOUBLE_EQ(dp->Date(), EncodeDate(2021, 3, 4));
        auto* ed = Find<TEdit>(f, "runtime_rlre_Edit5");
        ASSERT_NE(ed, nullptr);
        EXPECT_EQ(ed->Width(), 200);
        // Cell 5 is empty, so the default from the format is shown in its place.
        EXPECT_EQ(ed->Text(), "plain default");
        auto* free = Find<TComboBox>(f, "runtime_rlre_CBox6");
        ASSERT_NE(free, nullptr);
        EXPECT_EQ(free->Text(), "blue");
        auto* label = Find<TLabel>(f, "runtime_rlre_Label4");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Caption(), "Col4:");
      },
      mrCancel);
  EXPECT_EQ(v->EditRow(1, 10, 10), mrCancel);
  EXPECT_TRUE(ran);
}

TEST_F(RowEditorTest, OkWritesBackAndTheDateRoundTrips) {
  TReportListView* v = List();
  H->QueueAction(
      [&](TCustomForm* f) {
        Find<TEdit>(f, "runtime_rlre_Edit5")->SetText("typed");
        Find<TComboBox>(f, "runtime_rlre_CBox6")->SetText("green");
      },
      mrOk);
  EXPECT_EQ(v->EditRow(1, 0, 0), mrOk);
  EXPECT_EQ(v->Elem(4, 1), "2021-03-04");
  EXPECT_EQ(v->Elem(5, 1), "typed");
  EXPECT_EQ(v->Elem(6, 1), "green");
  // The cell was empty before. OK stores the default shown in the control, even though the user
  // did not touch it.
  EXPECT_EQ(v->Elem(1, 1), "0001");
  EXPECT_EQ(v->Elem(3, 1), "");  // nothing chosen in the list
}

TEST_F(RowEditorTest, EnterInAnEditableControlConfirms) {
  TReportListView* v = List();
  // No result is passed to the queue here, so the Enter key itself has to close the dialog with
  // mrOk.
  H->QueueAction([&](TCustomForm* f) {
    auto* ed = Find<TEdit>(f, "runtime_rlre_Edit5");
    ed->SetFocus();
    ed->SetText("entered");
    H->SimulateKey(VK_RETURN);
  });
  EXPECT_EQ(v->EditRow(1, 0, 0), mrOk);
  EXPECT_EQ(v->Elem(5, 1), "entered");
}

TEST_F(RowEditorTest, CancelChangesNothingAndFreesEveryControl) {
  TReportListView* v = List();
  TForm host(nullptr);
  // A component already on the host shows that the cleanup removes the generated controls and
  // nothing else.
  auto* keep = new TButton(&host);
  keep->SetName("KeepMe");
  keep->SetParent(&host);
  H->QueueAction([&](TCustomForm* f) { Find<TEdit>(f, "runtime_rlre_Edit5")->SetText("lost"); }, mrCancel);
  EXPECT_EQ(v->EditRowOnForm(1, &host, 5, 5, "Edit", "OK", "Cancel"), mrCancel);
  // The cell was empty and stays so: neither the typed text nor the displayed default is stored on
  // Cancel.
  EXPECT_EQ(v->Elem(5, 1), "");
  EXPECT_EQ(host.ComponentCount(), 1);
  EXPECT_EQ(host.FindComponent("KeepMe"), keep);
  const int owned = v->ComponentCount();
  H->QueueAnswer(mrCancel);
  v->EditRow(2, 0, 0);
  EXPECT_EQ(v->ComponentCount(), owned);  // the created dialog went too
}

TEST_F(RowEditorTest, PasswordColumnsStayMaskedAndBadDatesGiveDayZero) {
  TReportListView* v = List();
  v->SetColumnPassword(5, true);
  v->SetElem(5, 2, "secret");
  v->SetElem(4, 2, "2021-02-30");  // no such day
  bool ran = false;
  H->QueueAction(
      [&](TCustomForm* f) {
        ran = true;
        EXPECT_EQ(Find<TEdit>(f, "runtime_rlre_Edit5")->PasswordChar(), '*');
        // The scanner raises for 30 February, and the picker ends up at day zero instead of the
        // error leaving EditRow.
        EXPECT_DOUBLE_EQ(Find<TDateTimePicker>(f, "runtime_rlre_DtPick4")->DateTime(), 0.0);
      },
      mrCancel);
  EXPECT_NO_THROW(v->EditRow(2, 0, 0));
  EXPECT_TRUE(ran);
}

TEST_F(RowEditorTest, RequestedFormatReplacesTheColumnFormat) {
  TReportListView* v = List();
  // The format arrives by reference, and columns the handler leaves alone keep their own format.
  v->OnRequestEditFormat = [](TObject*, int Col, int, std::string& F) {
    if (Col == 5) F = "[i][70]rix2";
  };
  H->QueueAction([&](TCustomForm* f) {
    auto* n = Find<TNumIO>(f, "runtime_rlre_NumIO5");
    ASSERT_NE(n, nullptr);
    // Cell 5 of row 2 is empty, so the requested format supplies the default: row 2 in two digits
    // gives 02.
    EXPECT_EQ(n->Text(), "02");
    EXPECT_EQ(f->FindComponent("runtime_rlre_Edit5"), nullptr);
  }, mrCancel);
  v->EditRow(2, 0, 0);
}

// References: Python 3, datetime.strptime(text, format) - datetime(1899, 12, 30) in days (for
// a time alone: the part of the day), with the month and day names put into English for it:
//   strptime("04 March 2021 03:15 PM", "%d %B %Y %I:%M %p") -> 44259.635416666664
TEST(ScanDateTime, AgreesWithStrptime) {
  // Quoted parts of a format are literal text, as in H'h'mm, where 7h30 adds 7.5 / 24 = 0.3125 of
  // a day. A time without a date yields the fraction alone, and 12 am counts as hour 0.
  struct Case {
    const char* Text;
    const char* Format;
    TLanguage Lang;
    double Want;
  } cases[] = {
      {"2021-03-04", "yyyy-MM-dd", lgEnglish, 44259.0},
      {"04 March 2021 03:15 pm", "dd MMMM yyyy hh:mm tt", lgEnglish, 44259.635416666664},
      {"17. März 1999 23:05:09", "d. MMMM yyyy HH:mm:ss", lgGerman, 36236.961909722224},
      {"03 Okt 2005", "dd MMM yyyy", lgGerman, 38628.0},
      {"15 août 2012 7h30", "d MMMM yyyy H'h'mm", lgFrench, 41136.3125},
      {"24 déc 1999", "dd MMM yyyy", lgFrench, 36518.0},
      {"martes, 5 de abril de 2016", "dddd, d 'de' MMMM 'de' yyyy", lgSpanish, 42465.0},
      {"31/Dic/2020 11:59 PM", "dd/MMM/yyyy hh:mm tt", lgSpanish, 44196.99930555555},
      {"07/08/21", "MM/dd/yy", lgEnglish, 44385.0},
      {"12:00 am", "hh:mm tt", lgEnglish, 0.0},
      {"03:15 pm", "hh:mm tt", lgEnglish, 0.6354166666666666},
      {"9:07 am", "h:mm tt", lgEnglish, 0.3798611111111111},
      {"12:30 pm", "hh:mm tt", lgEnglish, 0.5208333333333334},
  };
  for (const Case& c : cases) {
    // The odd start value shows that success really writes 0 into err.
    int err = 99;
    const double got = ScanDateTime(c.Text, c.Format, c.Lang, err);
    EXPECT_EQ(err, 0) << c.Text;
    EXPECT_NEAR(got, c.Want, 1e-9) << c.Text;
  }
}

TEST(ScanDateTime, ErrorCodes) {
  // Code -1 stands for a literal character that does not match, -2 for a format field that is not
  // accepted, such as yyy, and -3 for a field whose text cannot be read, such as a French month
  // name under English.
  struct Case {
    const char* Text;
    const char* Format;
    int Err;
  } cases[] = {
      {"2021/03/04", "yyyy-MM-dd", -1},
      {"2021-03-04", "yyy-MM-dd", -2},
      {"2021-xx-04", "yyyy-MM-dd", -3},
      {"04 Mars 2021", "dd MMMM yyyy", -3},
  };
  for (const Case& c : cases) {
    int err = 0;
    // Zero is also the proper result for 12:00 am, so a caller has to look at err to tell failure
    // from midnight.
    EXPECT_EQ(ScanDateTime(c.Text, c.Format, lgEnglish, err), 0.0) << c.Text;
    EXPECT_EQ(err, c.Err) << c.Text;
  }
  // An impossible day raises rather than giving 0 (the row editor catches it).
  int err = 0;
  EXPECT_THROW(ScanDateTime("2021-02-30", "yyyy-MM-dd", lgEnglish, err), EConvertError);
}

}  // namespace
}  // namespace quor::test
