// Tests of TStringList: index errors, sorted lists with their duplicate rules and case
// sensitivity, delimited and comma text quoting both ways, name=value pairs, text and files,
// sorting and moving, change events and object ownership.
#include "platform/core/StringList.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/core/SysUtils.h"
#include "platform/core/System.h"

using namespace quor;

namespace {

std::vector<std::string> Lines(const TStrings& L) {
  std::vector<std::string> r;
  for (int i = 0; i < L.Count(); ++i) r.push_back(L.Strings(i));
  return r;
}

std::string ErrorOf(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const EStringListError& e) {
    return e.Message();
  }
  return "";
}

struct Counted : TObject {
  explicit Counted(int* Alive) : alive(Alive) { ++*alive; }
  ~Counted() override { --*alive; }
  int* alive;
};

}  // namespace

TEST(StringList, EditingAndIndexErrors) {
  TStringList l;
  l.Add("b");
  l.Insert(0, "a");
  l.Append("c");
  l.SetStrings(2, "C");
  EXPECT_EQ(Lines(l), (std::vector<std::string>{"a", "b", "C"}));
  l.Delete(1);
  EXPECT_EQ(Lines(l), (std::vector<std::string>{"a", "C"}));
  EXPECT_EQ(l[1], "C");

  EXPECT_EQ(ErrorOf([&] { l.Strings(5); }), "List index out of bounds (5)");
  EXPECT_EQ(ErrorOf([&] { l.Delete(-1); }), "List index out of bounds (-1)");
  EXPECT_EQ(ErrorOf([&] { l.Insert(3, "x"); }), "List index out of bounds (3)");
  EXPECT_EQ(ErrorOf([&] { l.SetObjects(2, nullptr); }), "List index out of bounds (2)");
  l.Insert(2, "end");  // Count itself is a valid place to insert
  EXPECT_EQ(l.Count(), 3);
  l.Clear();
  EXPECT_EQ(l.Count(), 0);
}

TEST(StringList, SortedListsAndDuplicates) {
  struct Case { TDuplicates dup; int index_of_second_b; int count; bool raises; };
  const Case cases[] = {{dupIgnore, 1, 3, false}, {dupAccept, 1, 4, false}, {dupError, -1, 3, true}};
  for (const Case& c : cases) {
    TStringList l;
    l.SetDuplicates(c.dup);
    l.SetSorted(true);
    for (const char* s : {"c", "B", "a"}) l.Add(s);
    EXPECT_EQ(Lines(l), (std::vector<std::string>{"a", "B", "c"}));  // case-insensitive order
    if (c.raises) {
      EXPECT_EQ(ErrorOf([&] { l.Add("b"); }), "String list does not allow duplicates");
    } else {
      EXPECT_EQ(l.Add("b"), c.index_of_second_b);
    }
    EXPECT_EQ(l.Count(), c.count) << int(c.dup);
  }

  TStringList l;
  l.SetSorted(true);
  l.AddStrings(std::vector<std::string>{"pear", "apple", "fig"});
  int index = -1;
  EXPECT_TRUE(l.Find("FIG", index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(l.Find("banana", index));
  EXPECT_EQ(index, 1);  // where it would go
  EXPECT_EQ(l.IndexOf("Pear"), 2);
  EXPECT_EQ(l.IndexOf("plum"), -1);
  EXPECT_EQ(ErrorOf([&] { l.Insert(0, "x"); }), "Operation not allowed on sorted list");
  EXPECT_EQ(ErrorOf([&] { l.SetStrings(0, "x"); }), "Operation not allowed on sorted list");
  EXPECT_EQ(ErrorOf([&] { l.Move(0, 2); }), "Operation not allowed on sorted list");
  EXPECT_EQ(l.Count(), 3);  // the refused move lost nothing
}

TEST(StringList, CaseSensitivity) {
  TStringList l;
  l.AddStrings(std::vector<std::string>{"b", "a", "B", "A"});
  EXPECT_EQ(l.IndexOf("b"), 0);
  EXPECT_EQ(l.IndexOf("A"), 1);  // the first equal one, ignoring case
  l.SetCaseSensitive(true);
  EXPECT_EQ(l.IndexOf("A"), 3);
  l.SetSorted(true);
  EXPECT_EQ(Lines(l), (std::vector<std::string>{"A", "B", "a", "b"}));
  l.SetCaseSensitive(false);  // a sorted list re-sorts, so the binary search finds "a" again
  EXPECT_EQ(CompareText(l.Strings(1), "a"), 0);
  EXPECT_EQ(CompareText(l.Strings(2), "b"), 0);
  int index = -1;
  EXPECT_TRUE(l.Find("b", index));
  EXPECT_GE(index, 2);
  // Non-ASCII letters fold as well.
  TStringList u;
  u.Add("\xC3\x89t\xC3\xA9");  // "Été"
  EXPECT_EQ(u.IndexOf("\xC3\xA9t\xC3\xA9"), 0);
}

TEST(StringList, CommaTextWriting) {
  struct Case { std::vector<std::string> items; const char* text; };
  const Case cases[] = {
      {{"a", "b c", "d\"e", "", "f,g"}, "a,\"b c\",\"d\"\"e\",,\"f,g\""},
      {{""}, "\"\""},
      {{}, ""},
      {{"tab\there", "x"}, "\"tab\there\",x"},
  };
  for (const Case& c : cases) {
    TStringList l;
    l.AddStrings(c.items);
    EXPECT_EQ(l.CommaText(), c.text);
  }
  TStringList strict;
  strict.SetStrictDelimiter(true);
  strict.AddStrings(std::vector<std::string>{"b c", "d;e"});
  EXPECT_EQ(strict.CommaText(), "b c,d;e");  // blanks need no quotes with a strict delimiter
  strict.SetDelimiter(';');
  strict.SetQuoteChar('\'');
  EXPECT_EQ(strict.DelimitedText(), "b c;'d;e'");
  EXPECT_EQ(strict.Delimiter(), ';');  // CommaText left the delimiter as it was
}

TEST(StringList, CommaTextReading) {
  struct Case { const char* text; bool strict; std::vector<std::string> items; };
  const Case cases[] = {
      {"a, b ,\"c d\",\"e\"\"f\",,g", false, {"a", "b", "c d", "e\"f", "", "g"}},
      {"a b", false, {"a", "b"}},  // an unquoted blank separates
      {"  lead", false, {"lead"}},
      {"a,", false, {"a", ""}},    // a trailing delimiter adds an empty item
      {"\"open", false, {"open"}},
      {"a b,c", true, {"a b", "c"}},
      {" x , y", true, {" x ", " y"}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    TStringList l;
    l.SetStrictDelimiter(c.strict);
    l.SetCommaText(c.text);
    EXPECT_EQ(Lines(l), c.items) << c.text;
  }
  TStringList l;
  l.AddStrings(std::vector<std::string>{"one two", "", "th\"ree", "4"});
  TStringList back;
  back.SetCommaText(l.CommaText());
  EXPECT_EQ(Lines(back), Lines(l));

  TStringList semi;
  semi.SetDelimiter(';');
  semi.SetQuoteChar('\'');
  semi.SetDelimitedText("a;'b;c';'it''s'");
  EXPECT_EQ(Lines(semi), (std::vector<std::string>{"a", "b;c", "it's"}));
}

TEST(StringList, NameValuePairs) {
  TStringList l;
  l.AddStrings(std::vector<std::string>{"Width=10", "title=a=b", "novalue"});
  EXPECT_EQ(l.Values("WIDTH"), "10");
  EXPECT_EQ(l.Values("title"), "a=b");  // split at the first separator
  EXPECT_EQ(l.Values("novalue"), "");
  EXPECT_EQ(l.Names(1), "title");
  EXPECT_EQ(l.Names(2), "");
  EXPECT_EQ(l.ValueFromIndex(2), "");
  EXPECT_EQ(l.IndexOfName("Title"), 1);

  l.SetValues("width", "20");  // replaces in place
  EXPECT_EQ(l.Strings(0), "width=20");
  l.SetValues("height", "5");  // appends
  EXPECT_EQ(l.Strings(3), "height=5");
  l.SetValues("title", "");    // an empty value deletes the line
  EXPECT_EQ(l.IndexOfName("title"), -1);
  EXPECT_EQ(l.Count(), 3);
  l.SetValueFromIndex(0, "30");
  EXPECT_EQ(l.Strings(0), "width=30");

  l.SetNameValueSeparator(':');
  l.Add("k:v");
  EXPECT_EQ(l.Values("k"), "v");
}

TEST(StringList, TextSplitsOnEveryLineEnd) {
  TStringList l;
  l.SetText("a\r\nb\nc\rd\r\n\r\ne");
  EXPECT_EQ(Lines(l), (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
  EXPECT_EQ(l.Text(), "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n");
  l.SetText("x\n\n");
  EXPECT_EQ(Lines(l), (std::vector<std::string>{"x", ""}));
  l.SetText("");
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(l.Text(), "");
}

TEST(StringList, Files) {
  const test::ScopedTempFolder tmp("quor-strings");
  const std::string& dir = tmp.Dir();

  TStringList l;
  l.AddStrings(std::vector<std::string>{"first", "", "\xC3\xA9t\xC3\xA9"});
  l.SaveToFile(dir + "a.txt");
  EXPECT_EQ(test::FileContents(dir + "a.txt"), "first\r\n\r\n\xC3\xA9t\xC3\xA9\r\n");

  test::WriteFileBytes(dir + "bom.txt", "\xEF\xBB\xBFone\ntwo");
  TStringList back;
  back.LoadFromFile(dir + "bom.txt");
  EXPECT_EQ(Lines(back), (std::vector<std::string>{"one", "two"}));
  back.LoadFromFile(dir + "a.txt");
  EXPECT_EQ(Lines(back), Lines(l));

  EXPECT_THROW(back.LoadFromFile(dir + "missing.txt"), EFOpenError);
  EXPECT_THROW(back.SaveToFile(dir + "no/such/dir.txt"), EFCreateError);
}

TEST(StringList, SortExchangeMoveKeepObjects) {
  TStringList l;
  TObject marks[4];
  const char* words[] = {"ccc", "a", "dddd", "bb"};
  for (int i = 0; i < 4; ++i) l.AddObject(words[i], &marks[i]);
  l.Sort();
  EXPECT_EQ(Lines(l), (std::vector<std::string>{"a", "bb", "ccc", "dddd"}));
  EXPECT_EQ(l.Objects(0), &marks[1]);
  EXPECT_EQ(l.Objects(3), &marks[2]);

  l.CustomSort([](TStringList* L, int I, int J) {
    return static_cast<int>(L->Strings(J).size()) - static_cast<int>(L->Strings(I).size());
  });
  EXPECT_EQ(Lines(l), (std::vector<std::string>{"dddd", "ccc", "bb", "a"}));
  l.Exchange(0, 3);
  EXPECT_EQ(Lines(l), (std::vector<std::string>{"a", "ccc", "bb", "dddd"}));
  EXPECT_EQ(l.Objects(0), &marks[1]);
  l.Move(0, 2);
  EXPECT_EQ(Lines(l), (std::vector<std::string>{"ccc", "bb", "a", "dddd"}));
  EXPECT_EQ(l.IndexOfObject(&marks[1]), 2);

  // A larger shuffled list ends sorted.
  TStringList big;
  for (int i = 0; i < 500; ++i) big.Add(std::to_string((i * 7919) % 500 + 1000));
  big.Sort();
  for (int i = 1; i < big.Count(); ++i) ASSERT_LT(big.Strings(i - 1), big.Strings(i));
}

TEST(StringList, ChangeEventsAroundUpdates) {
  TStringList l;
  int changing = 0, changed = 0;
  l.OnChanging = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &l);
    ++changing;
  };
  l.OnChange = [&](TObject*) { ++changed; };
  l.Add("a");
  EXPECT_EQ(changing, 1);
  EXPECT_EQ(changed, 1);
  l.BeginUpdate();
  l.BeginUpdate();
  l.Add("b");
  l.Delete(0);
  l.EndUpdate();
  EXPECT_EQ(changed, 1);  // still inside the outer update
  l.EndUpdate();
  EXPECT_EQ(changing, 2);
  EXPECT_EQ(changed, 2);
  l.SetCommaText("x,y,z");  // one notice for the whole text
  EXPECT_EQ(changed, 3);
}

TEST(StringList, AssignAndOwnership) {
  TStringList src;
  src.SetDelimiter(';');
  src.AddStrings(std::vector<std::string>{"z", "y"});
  TStringList dst;
  dst.SetSorted(true);
  dst.Add("old");
  dst.Assign(&src);
  EXPECT_EQ(Lines(dst), (std::vector<std::string>{"y", "z"}));  // the sorted target sorts
  EXPECT_EQ(dst.Delimiter(), ';');
  dst.AddStrings(&dst);  // adding a list to itself
  EXPECT_EQ(dst.Count(), 2);  // duplicates ignored

  int alive = 0;
  {
    TStringList owner(true);
    owner.AddObject("a", new Counted(&alive));
    owner.AddObject("b", new Counted(&alive));
    owner.AddObject("c", new Counted(&alive));
    owner.Delete(0);
    EXPECT_EQ(alive, 2);
    TObject* b = owner.Objects(0);  // swapping objects between lines frees nothing
    owner.SetObjects(0, owner.Objects(1));
    owner.SetObjects(1, b);
    EXPECT_EQ(alive, 2);
    owner.Clear();
    EXPECT_EQ(alive, 0);
    owner.AddObject("d", new Counted(&alive));
  }
  EXPECT_EQ(alive, 0);
}
