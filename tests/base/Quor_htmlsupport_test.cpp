// Tests of the HTML producer (every form of transparent tag, files and streams), URL coding,
// the HTTP path, the markup-aware word count and HTML entities.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "tests/base/EndlessInput.h"
#include "base/Quor_htmlsupport.h"
#include "base/Quor_stringl.h"
#include "platform/core/Streams.h"

namespace quor {
namespace {

struct TTagCall {
  std::string Name, Params;
};

class HtmlProducerTest : public test::TempFolderTest {
 protected:
  HtmlProducerTest() : p(nullptr) {
    p.OnHTMLTag = [this](TObject* Sender, const std::string& Name, const std::string& Params,
                         std::string& Replacement) {
      EXPECT_EQ(Sender, &p);
      Calls.push_back({Name, Params});
      if (Name == "date") Replacement = "31.12.2026";
      if (Name == "upper") Replacement = "[" + Replacement + "]";
      if (Name == "drop") Replacement.clear();
    };
  }
  THtmlProducer p;
  std::vector<TTagCall> Calls;
};

TEST_F(HtmlProducerTest, EveryTagForm) {
  // Name only, name with parameters (blanks around them), upper-case name, a handler that keeps
  // or wraps the preset text, an empty name, "<" that is no tag, and a tag that runs to the end.
  p.SetTemplate("Today: <#date long > a<b <#NoSuch> <#upper x y><#drop><#> 3 < 4 <#tail   rest");
  const std::string out = p.Convert();
  EXPECT_EQ(out, "Today: 31.12.2026 a<b <#NoSuch> [<#upper x y>]<#> 3 < 4 <#tail   rest");
  EXPECT_EQ(p.ConvertedHTML(), out);
  ASSERT_EQ(Calls.size(), 6u);
  const TTagCall expected[] = {{"date", "long"}, {"nosuch", ""}, {"upper", "x y"},
                               {"drop", ""},     {"", ""},       {"tail", "rest"}};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(Calls[i].Name, expected[i].Name) << i;
    EXPECT_EQ(Calls[i].Params, expected[i].Params) << i;
  }
}

TEST_F(HtmlProducerTest, NoHandlerAndEdges) {
  THtmlProducer q(nullptr);
  q.SetTemplate("<#a b>x<");
  EXPECT_EQ(q.Convert(), "<#a b>x<");
  q.SetTemplate("");
  EXPECT_EQ(q.Convert(), "");
  q.SetTemplate("<");
  EXPECT_EQ(q.Convert(), "<");
  // A replacement that looks like a tag is not scanned again.
  p.OnHTMLTag = [](TObject*, const std::string&, const std::string&, std::string& r) { r = "<#x>"; };
  p.SetTemplate("<#a><#b>");
  EXPECT_EQ(p.Convert(), "<#x><#x>");
}

TEST_F(HtmlProducerTest, FilesAndStreams) {
  const std::string in = Path("t.html"), out = Path("o.html");
  {
    TFileStream f(in, fmCreate);
    const std::string t = "<p><#date></p>\nline 2 \xC3\xA9\r\nlast";
    f.WriteBuffer(t.data(), static_cast<int64_t>(t.size()));
  }
  p.ReadTemplateFromFile(in);
  EXPECT_EQ(p.Template(), "<p><#date></p>\r\nline 2 \xC3\xA9\r\nlast\r\n");
  p.Convert();
  p.WriteConvertedHTMLToFile(out);
  EXPECT_EQ(Contents(out), "<p>31.12.2026</p>\r\nline 2 \xC3\xA9\r\nlast\r\n");
  EXPECT_THROW(p.ReadTemplateFromFile(Path("missing.html")), EInOutError);

  TStream* s = p.ConvertedHTMLAsStream();
  EXPECT_EQ(s->Position(), 0);
  EXPECT_EQ(s->Size(), static_cast<int64_t>(p.ConvertedHTML().size()));

  // The stream reader starts at 0 whatever the position, one Windows-1252 character per byte.
  TMemoryStream m;
  const std::string bytes = "a\xE9<#date>";
  m.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  p.ReadTemplateFromStream(&m);
  EXPECT_EQ(p.Template(), "a\xC3\xA9<#date>");
}

TEST(UrlCoding, EncodeReservedCharacters) {
  EXPECT_EQ(URLEncode(" "), "%20");
  EXPECT_EQ(URLEncode("%"), "%25");
  EXPECT_EQ(URLEncode("!*'();:@&=+$,/?%#[]"),
            "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D");
  EXPECT_EQ(URLEncode("aZ09-._~\xC3\xA9"), "aZ09-._~\xC3\xA9");
}

TEST(UrlCoding, DecodeOncePass) {
  const std::pair<const char*, const char*> cases[] = {
      {"%2541", "%41"},  // decoded once: a literal "%41" stays a literal
      {"100%", "100%"},
      {"%4", "%4"},
      {"%g1%41", "%g1A"},
      {"%c3%a9", "\xC3\xA9"},       // escaped UTF-8 bytes
      {"%E9t%E9", "\xC3\xA9t\xC3\xA9"},  // bytes that are no UTF-8 read as Windows-1252
      {"a+b", "a+b"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(URLDecode(in), out) << in;
}

TEST(UrlCoding, RoundTrips) {
  const char* texts[] = {"",
                         "plain",
                         "a b&c=d?e#f",
                         "100% sure, 50%25 done",
                         "%41%2541",
                         "\xC3\xA4\xC3\xB6\xC3\xBC \xE2\x82\xAC \xF0\x9F\x98\x80",
                         "[x]!*'();:@&=+$,/?"};
  for (const char* t : texts) {
    const std::string e = URLEncode(t);
    EXPECT_EQ(URLDecode(e), t) << t;
    EXPECT_EQ(e.find_first_of(" %&?#"), e.find('%')) << "reserved characters left in " << e;
  }
}

TEST(UrlCoding, ExtractHTTPPath) {
  EXPECT_EQ(ExtractHTTPPath("http://h/dir/page"), "h/dir/");
  EXPECT_EQ(ExtractHTTPPath("see HTTP://Host/a/b.html"), "Host/a/");
  EXPECT_EQ(ExtractHTTPPath("ftp/x"), "ftp/");
  EXPECT_EQ(ExtractHTTPPath("http://host"), "host");
}

TEST(HtmlText, CountWordsHTML) {
  bool InTag = false;
  EXPECT_EQ(CountWordsHTML("<b>word</b> ", false, InTag), 1);
  EXPECT_FALSE(InTag);
  EXPECT_EQ(CountWordsHTML("one two <a href=", false, InTag), 2);
  EXPECT_TRUE(InTag);
  // The tag goes on in the next call; runs at the end are not counted.
  EXPECT_EQ(CountWordsHTML("\"x y\">12 ab a 34 end", true, InTag), 1);
  InTag = false;
  EXPECT_EQ(CountWordsHTML("12 ab ", false, InTag), 2);
  // Characters, not bytes: a two-letter word of UTF-8 letters counts, a one-letter one not.
  EXPECT_EQ(CountWordsHTML("\xC3\xA9\xC3\xA9 \xC3\xA9 ", false, InTag), 1);
}

TEST(HtmlText, MakeStringHTMLCompatible) {
  EXPECT_EQ(MakeStringHTMLCompatible("<a href=\"x\" title='y'>&</a>"),
            "&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;&amp;&lt;/a&gt;");
  EXPECT_EQ(MakeStringHTMLCompatible("caf\xC3\xA9 \xE2\x82\xAC"), "caf&#233; &#8364;");
  EXPECT_EQ(ResolveHTMLEntities(MakeStringHTMLCompatible("a<b>&\"'\xC3\xA9")), "a<b>&\"'\xC3\xA9");
}

TEST(HtmlText, Entities) {
  const std::pair<const char*, char32_t> cases[] = {
      {"&#65;", 'A'},    {"&#x41;", 'A'},     {"&nbsp;", ' '},   {"&quot;", '"'},
      {"&amp;", '&'},    {"&lt;", '<'},       {"&gt;", '>'},     {"&eacute;", 0xE9},
      {"&yuml;", 0xFF},  {"&iexcl;", 0xA1},   {"&#x10FFFF;", 0x10FFFF},
      // refused: signs, no digits, trailing junk, too large, surrogates, zero, unknown names
      {"&#+65;", 0},     {"&#-65;", 0},       {"&#;", 0},        {"&#65x;", 0},
      {"&#x110000;", 0}, {"&#99999999999;", 0}, {"&#xD800;", 0},  {"&#0;", 0},
      {"&Eacute", 0},    {"&EACUTE;", 0},     {"&a;", 0},        {"&#x;", 0}};
  for (const auto& [e, c] : cases) EXPECT_EQ(HTMLEntityToAnsi(e), c) << e;

  EXPECT_EQ(ResolveHTMLEntities("x &lt;b&gt; &amp;lt; &#233;t&#xE9; &bogus; & ;"),
            "x <b> &lt; \xC3\xA9t\xC3\xA9 &bogus; & ;");
  EXPECT_EQ(ResolveHTMLEntities("&&&amp;"), "&&&");
}

// An endless template is refused at its cap; the last growth of the text holds its old half
// beside the new whole for a moment, so the address space needed is one and a half caps.
TEST_F(HtmlProducerTest, EndlessTemplateStopsAtItsCap) {
  if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  test::ExpectBounded([this] {
    try {
      p.ReadTemplateFromFile("/dev/zero");
    } catch (const EInOutError&) {
      return 1;
    }
    return 0;
  }, 1, 256 + 160);
}

}  // namespace
}  // namespace quor

