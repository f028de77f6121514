// Tests of the base unit's settings objects: text labels (setters, copying and the XML
// fragment both ways, with its number readers), date formats and cross-hairs.
#include "base/Quor_quorbase_labels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "tests/base/EndlessInput.h"
#include "base/Quor_univconst.h"
#include "platform/graphics/Graphics.h"

namespace quor {
namespace {

// Counts OnChange calls and remembers the last sender.
struct TChangeLog {
  int Count = 0;
  TObject* Sender = nullptr;
  // The handler keeps a pointer to this log, so the log must stay in place for as long as any
  // object can notify through it, including objects that received the handler through Assign.
  TNotifyEvent Handler() {
    return [this](TObject* S) {
      ++Count;
      Sender = S;
    };
  }
};

// ---- text label: setters and copying --------------------------------------------------------

TEST(TextLabel, Defaults) {
  // Other tests lean on these values: layer 1, for instance, is how
  // EndlessOrOverlongInputFailsTheRead sees that no layer was read.
  TCustomTextLabel l;
  EXPECT_EQ(l.PosX(), 100);
  EXPECT_EQ(l.PosY(), 10);
  EXPECT_EQ(l.Layer(), 1);
  EXPECT_EQ(l.ColorShadow(), 0x808080);
  EXPECT_EQ(l.ColorBkg(), 0xC0C0C0);
  EXPECT_EQ(l.ColorBorder(), clBlack);
  EXPECT_EQ(l.Alignment(), taCenter);
  EXPECT_EQ(l.VerticalAlignment(), vaBottom);
  EXPECT_EQ(l.AttachToData(), tlamNone);
  EXPECT_EQ(l.Mode(), tlsimple);
  EXPECT_TRUE(l.Visible());
  EXPECT_FALSE(l.Transparent());
  EXPECT_TRUE(l.Caption().empty());
  ASSERT_NE(l.Font(), nullptr);
}

TEST(TextLabel, EverySetterStoresAndNotifiesOnce) {
  // The font setter case captures this font by reference, so it has to be declared before the
  // table and outlive it.
  TFont font;
  font.SetName("Courier New");
  // Each case pairs a setter call with a check of the matching getter. Where the Defaults test
  // pins a value, the new one differs from it, so a setter that does nothing cannot pass.
  const std::vector<std::pair<std::function<void(TCustomTextLabel&)>,
                              std::function<bool(const TCustomTextLabel&)>>>
      cases = {
          {[](auto& l) { l.SetTxtLblPosX(-3.5); }, [](auto& l) { return l.PosX() == -3.5; }},
          {[](auto& l) { l.SetTxtLblPosY(7); }, [](auto& l) { return l.PosY() == 7; }},
          {[](auto& l) { l.SetTxtLblLayer(16); }, [](auto& l) { return l.Layer() == 16; }},
          {[](auto& l) { l.SetTxtLblScreenPos(tlamYOnly); },
           [](auto& l) { return l.AttachToData() == tlamYOnly; }},
          {[](auto& l) { l.SetTxtLblAlignment(taRightJustify); },
           [](auto& l) { return l.Alignment() == taRightJustify; }},
          {[](auto& l) { l.SetTxtLblVertAlignment(vaTop); },
           [](auto& l) { return l.VerticalAlignment() == vaTop; }},
          {[](auto& l) { l.SetTxtLblColorBkg(clRed); }, [](auto& l) { return l.ColorBkg() == clRed; }},
          {[](auto& l) { l.SetTxtLblColorBrd(clBlue); },
           [](auto& l) { return l.ColorBorder() == clBlue; }},
          {[](auto& l) { l.SetTxtLblColorShadow(clLime); },
           [](auto& l) { return l.ColorShadow() == clLime; }},
          {[](auto& l) { l.SetTxtLblShadowDx(-2); }, [](auto& l) { return l.ShadowDx() == -2; }},
          {[](auto& l) { l.SetTxtLblShadowDy(4); }, [](auto& l) { return l.ShadowDy() == 4; }},
          {[](auto& l) { l.SetTxtLblVisible(false); }, [](auto& l) { return !l.Visible(); }},
          {[](auto& l) { l.SetTxtLblTranspar(true); }, [](auto& l) { return l.Transparent(); }},
          {[](auto& l) { l.SetTxtLblMode(tlShadow); }, [](auto& l) { return l.Mode() == tlShadow; }},
          {[](auto& l) { l.SetTxtLblCaption("Hi"); }, [](auto& l) { return l.Caption() == "Hi"; }},
          {[&](auto& l) { l.SetTxtLblFont(&font); },
           [](auto& l) { return l.Font()->Name() == "Courier New"; }},
          // The property writers reach the same setters.
          {[](auto& l) { l.SetAttachToData(tlamBoth); },
           [](auto& l) { return l.AttachToData() == tlamBoth; }},
          {[](auto& l) { l.SetCaption("P"); }, [](auto& l) { return l.Caption() == "P"; }},
      };
  for (size_t i = 0; i < cases.size(); ++i) {
    TCustomTextLabel l;
    TChangeLog log;
    // Every case has its own label and log. The exact count of 1 also rules out a setter that
    // notifies a second time through another setter.
    l.OnChange = log.Handler();
    cases[i].first(l);
    EXPECT_TRUE(cases[i].second(l)) << "case " << i;
    EXPECT_EQ(log.Count, 1) << "case " << i;
    EXPECT_EQ(log.Sender, &l) << "case " << i;
  }
}

TEST(TextLabel, LayerOutsideOneToSixteenIsIgnored) {
  for (int layer : {0, 17, -1}) {
    TCustomTextLabel l;
    // Starting from 5 tells an ignored value from a clamped one: clamping would give 1 or 16. The
    // log is attached afterwards, so this call is not counted. TCrossHair, in contrast, does clamp
    // its layer.
    l.SetTxtLblLayer(5);
    TChangeLog log;
    l.OnChange = log.Handler();
    l.SetTxtLblLayer(layer);
    EXPECT_EQ(l.Layer(), 5) << layer;
    EXPECT_EQ(log.Count, 0) << layer;
  }
}

TEST(TextLabel, CaptionControlCharactersBecomeBlanksExceptLineFeed) {
  TCustomTextLabel l;
  // The literal is split after \x01 because the following "e" would otherwise be read as another
  // hex digit. Tab, carriage return and \x01 each become one blank, the line feed stays, and the
  // two bytes of the last letter are left alone.
  l.SetTxtLblCaption("a\tb\nc\rd\x01" "e\xC3\xA9");
  EXPECT_EQ(l.Caption(), "a b\nc d e\xC3\xA9");
}

TEST(TextLabel, SetFontCopiesIntoTheLabelsOwnFont) {
  TCustomTextLabel l;
  // The label keeps the same font object for the whole call and copies the settings into it. A
  // pointer taken from Font() earlier stays valid, and the caller remains the owner of the font
  // passed in.
  TFont* own = l.Font();
  TFont f;
  f.SetName("Times New Roman");
  f.SetSize(14);
  f.SetStyle({fsItalic});
  l.SetTxtLblFont(&f);
  EXPECT_EQ(l.Font(), own);
  EXPECT_EQ(own->Name(), "Times New Roman");
  EXPECT_EQ(own->Size(), 14);
  EXPECT_TRUE(own->Style().Contains(fsItalic));
}

TEST(TextLabel, AssignCopiesEverythingWithoutNotifying) {
  TCustomTextLabel src;
  TChangeLog srcLog;
  src.SetTxtLblPosX(1);
  src.SetTxtLblPosY(2);
  src.SetTxtLblLayer(3);
  src.SetTxtLblShadowDx(4);
  src.SetTxtLblShadowDy(5);
  src.SetTxtLblColorShadow(clRed);
  src.SetTxtLblAlignment(taLeftJustify);
  src.SetTxtLblVertAlignment(vaCenter);
  src.SetTxtLblScreenPos(tlamXOnly);
  src.SetTxtLblColorBkg(clYellow);
  src.SetTxtLblColorBrd(clNavy);
  src.SetTxtLblTranspar(true);
  src.Font()->SetName("Courier New");
  src.SetTxtLblCaption("copy me");
  src.SetTxtLblMode(tlBox);
  src.SetTxtLblVisible(false);
  // Attached after the setters, so the source's log starts at zero and any later count comes from
  // Assign or from the copy.
  src.OnChange = srcLog.Handler();

  TCustomTextLabel dst;
  TChangeLog dstLog;
  // This handler is replaced by the source's one during Assign. Both logs staying at 0 shows that
  // neither the old nor the new handler fires while copying.
  dst.OnChange = dstLog.Handler();
  dst.Assign(&src);
  EXPECT_EQ(dstLog.Count, 0);
  EXPECT_EQ(srcLog.Count, 0);
  EXPECT_EQ(dst.PosX(), 1);
  EXPECT_EQ(dst.PosY(), 2);
  EXPECT_EQ(dst.Layer(), 3);
  EXPECT_EQ(dst.ShadowDx(), 4);
  EXPECT_EQ(dst.ShadowDy(), 5);
  EXPECT_EQ(dst.ColorShadow(), clRed);
  EXPECT_EQ(dst.Alignment(), taLeftJustify);
  EXPECT_EQ(dst.VerticalAlignment(), vaCenter);
  EXPECT_EQ(dst.AttachToData(), tlamXOnly);
  EXPECT_EQ(dst.ColorBkg(), clYellow);
  EXPECT_EQ(dst.ColorBorder(), clNavy);
  EXPECT_TRUE(dst.Transparent());
  // The copy has its own font with equal settings; sharing the object would let a change in one
  // label show in the other.
  EXPECT_NE(dst.Font(), src.Font());
  EXPECT_EQ(dst.Font()->Name(), "Courier New");
  EXPECT_EQ(dst.Caption(), "copy me");
  EXPECT_EQ(dst.Mode(), tlBox);
  EXPECT_FALSE(dst.Visible());
  // The handler came along: it now reports changes of the copy.
  dst.SetTxtLblPosX(9);
  EXPECT_EQ(srcLog.Count, 1);
  // The handler came from src, yet the sender is the label that changed. A shared handler has to
  // look at the sender to know which object to update.
  EXPECT_EQ(srcLog.Sender, &dst);
}

TEST(SettingsObjects, AssignBetweenUnrelatedClassesRaises) {
  TCustomTextLabel label;
  TDTLabel dates;
  TCrossHair cross;
  TFont font;
  // Each pair mixes classes that have no conversion between them, the font included. A null source
  // raises the same error instead of resetting the label.
  EXPECT_THROW(label.Assign(&cross), EConvertError);
  EXPECT_THROW(cross.Assign(&dates), EConvertError);
  EXPECT_THROW(dates.Assign(&label), EConvertError);
  EXPECT_THROW(font.Assign(&label), EConvertError);
  EXPECT_THROW(label.Assign(nullptr), EConvertError);
}

// ---- text label: the XML fragment ------------------------------------------------------------

class TextLabelXml : public ::testing::Test {
 protected:
  // Must be declared before name_, whose initialiser asks it for the folder; members are
  // initialised in the order of their declaration.
  test::ScopedTempFolder dir_{"quor-labels"};
  std::string name_ = dir_.Dir() + "label.xml";

  // Replaces the file with one fragment per label, in order. The list of IDs may be shorter than
  // the list of labels, and the remaining fragments then get an empty id.
  void Write(const std::vector<const TCustomTextLabel*>& Labels, bool Header, int Indent,
             const std::vector<std::string>& IDs = {}) {
    TTextFile f;
    AssignFile(f, name_);
    Rewrite(f);
    for (size_t i = 0; i < Labels.size(); ++i)
      Labels[i]->WriteToOpenXMLFile(f, Header, i < IDs.size() ? IDs[i] : "", Indent);
    // The text has to be closed before a test compares the file's contents, so that buffered
    // output has reached the disk.
    CloseFile(f);
  }
  // Reads one fragment per ID from the same open file.
  std::vector<bool> Read(const std::vector<TCustomTextLabel*>& Labels,
                         const std::vector<std::string>& IDs) {
    // The file is opened once and the labels are read one after another from where the previous
    // read stopped; a second call of Read starts at the beginning again. IDs needs at least as
    // many entries as Labels, since it is indexed without a check.
    TTextFile f;
    AssignFile(f, name_);
    Reset(f);
    std::vector<bool> results;
    for (size_t i = 0; i < Labels.size(); ++i)
      results.push_back(Labels[i]->ReadFromOpenXMLFile(f, IDs[i]));
    CloseFile(f);
    return results;
  }
  // Puts hand-written text in place of the file, which allows input that the writer would not
  // produce. The result is that of a single read.
  bool ReadText(const std::string& Text, TCustomTextLabel& L, const std::string& ID = "") {
    test::WriteFileBytes(name_, Text);
    return Read({&L}, {ID})[0];
  }
};

TEST_F(TextLabelXml, WritesTheDocumentedLines) {
  TCustomTextLabel l;
  l.SetTxtLblPosX(150);
  // Written with four significant digits, so 1.23456 rounds to 1.235 and gives -1.235E-0002. The
  // positive 150 has a blank where the minus sign would be.
  l.SetTxtLblPosY(-0.0123456);
  l.SetTxtLblCaption("Peak <1>");
  // Colours are written as "$" and six hex digits of the numeric value, with the leading zero
  // kept.
  l.SetTxtLblColorBrd(static_cast<TColor>(0x0A0B0C));
  l.SetTxtLblShadowDx(-3);
  l.SetTxtLblShadowDy(2);
  l.SetTxtLblLayer(4);
  l.SetTxtLblTranspar(true);
  l.SetTxtLblAlignment(taRightJustify);
  l.SetTxtLblVertAlignment(vaTop);
  l.SetTxtLblScreenPos(tlamBoth);
  l.Font()->SetName("Arial");
  l.Font()->SetSize(12);
  l.Font()->SetColor(static_cast<TColor>(0x123456));
  // The styles form a set, so the order given here is lost; the file lists them as bold,
  // underline, strikeout.
  l.Font()->SetStyle({fsStrikeOut, fsBold, fsUnderline});
  l.SetTxtLblMode(tlUnderline);
  Write({&l}, true, 2, {"lbl7"});
  // The whole text is compared, which fixes the line ends, the unquoted numbers and the order of
  // the elements. With an indent of 2 the outer lines start after 2 blanks and the inner elements
  // after 4.
  EXPECT_EQ(test::FileContents(name_),
            "  <?xml version=\"1.0\"?>\r\n"
            "\r\n"
            "  <!-- TCustomTextLabel / Quorkit -->\r\n"
            "  <custtextlbl sig=\"QuorSuite\" vers=\"1.0\" id=\"lbl7\">\r\n"
            "    <posxy x= 1.500E+0002 y=-1.235E-0002 />\r\n"
            "    <caption>Peak <1></caption>\r\n"
            "    <colors brd=$0A0B0C bg=$C0C0C0 shdw=$808080 />\r\n"
            "    <shadowofs dx=-3 dy=2 />\r\n"
            "    <layer val=4 />\r\n"
            "    <transparent val=1 />\r\n"
            "    <visible val=1 />\r\n"
            "    <alignment horiz=taRightJustify vert=vaTop />\r\n"
            "    <attachmode val=tlamBoth />\r\n"
            "    <font name=\"Arial\" size=12 color=$123456 style=\"fsBold fsUnderline fsStrikeOut\" />\r\n"
            "    <style val=tlUnderline />\r\n"
            "  </custtextlbl>\r\n");
}

TEST_F(TextLabelXml, IndentIsClampedIntoOneTo255) {
  const struct {
    int Indent;
    size_t Blanks;
  } cases[] = {{0, 1}, {-5, 1}, {300, 255}, {255, 255}};
  // An indent of 0 or -5 counts as 1 and 300 counts as 255, so even the outer lines have at least
  // one blank.
  for (const auto& c : cases) {
    TCustomTextLabel l;
    Write({&l}, false, c.Indent);
    const std::string text = test::FileContents(name_);
    // No header: the empty line comes first and stays empty.
    ASSERT_EQ(text.substr(0, 2), "\r\n") << c.Indent;
    // Starts behind the two bytes of the empty first line, which has no indent to measure.
    size_t at = 2;
    while (at < text.size()) {
      // Every line ends with CR LF, the last one included, so the search finds an end on each pass
      // and the loop finishes exactly at the end of the text.
      const size_t end = text.find("\r\n", at);
      const std::string line = text.substr(at, end - at);
      // Outer lines carry the indent alone, the elements inside two blanks more.
      const bool outer = line.compare(c.Blanks, 4, "<!--") == 0 ||
                         line.compare(c.Blanks, 12, "<custtextlbl") == 0 ||
                         line.compare(c.Blanks, 13, "</custtextlbl") == 0;
      EXPECT_EQ(line.find_first_not_of(' '), outer ? c.Blanks : c.Blanks + 2)
          << c.Indent << ": " << line;
      at = end + 2;
    }
  }
}

TEST_F(TextLabelXml, RoundTripRestoresTheStoredSettingsOnly) {
  TCustomTextLabel src;
  // Chosen to lose digits: it is stored as -1.235E+0003 and comes back as -1235.
  src.SetTxtLblPosX(-1234.5678);
  src.SetTxtLblPosY(6.02e23);
  // The line feed splits the caption element over two lines of the file, and the reader has to
  // join them again with the line feed in place.
  src.SetTxtLblCaption("two\nlines");
  src.SetTxtLblColorBrd(static_cast<TColor>(0xABCDEF));
  src.SetTxtLblColorBkg(clBlack);
  src.SetTxtLblColorShadow(static_cast<TColor>(0x010203));
  src.SetTxtLblShadowDx(5);
  src.SetTxtLblShadowDy(-6);
  src.SetTxtLblLayer(12);
  src.SetTxtLblTranspar(true);
  src.SetTxtLblVisible(false);
  src.SetTxtLblAlignment(taLeftJustify);
  src.SetTxtLblVertAlignment(vaCenter);
  src.SetTxtLblScreenPos(tlamBoth);
  src.SetTxtLblMode(tlBox);
  src.Font()->SetName("Courier New");
  Write({&src}, true, 1);

  TCustomTextLabel dst;
  // Attachment, mode and font name are written by the writer but not taken over by the reader. The
  // target gets values that differ from the source, so the checks at the end can tell "left alone"
  // from "restored".
  dst.SetTxtLblScreenPos(tlamXOnly);
  dst.SetTxtLblMode(tlShadow);
  dst.Font()->SetName("Tahoma");
  TChangeLog log;
  dst.OnChange = log.Handler();
  EXPECT_EQ(Read({&dst}, {""}), std::vector<bool>{true});
  // A whole fragment causes one notification, not one for each setting read.
  EXPECT_EQ(log.Count, 1);
  EXPECT_EQ(dst.PosX(), -1235);  // four significant digits
  EXPECT_DOUBLE_EQ(dst.PosY(), 6.020e23);
  EXPECT_EQ(dst.Caption(), "two\nlines");
  EXPECT_EQ(dst.ColorBorder(), 0xABCDEF);
  EXPECT_EQ(dst.ColorBkg(), clBlack);
  EXPECT_EQ(dst.ColorShadow(), 0x010203);
  EXPECT_EQ(dst.ShadowDx(), 5);
  EXPECT_EQ(dst.ShadowDy(), -6);
  EXPECT_EQ(dst.Layer(), 12);
  EXPECT_TRUE(dst.Transparent());
  EXPECT_FALSE(dst.Visible());
  EXPECT_EQ(dst.Alignment(), taLeftJustify);
  EXPECT_EQ(dst.VerticalAlignment(), vaCenter);
  // Not restored by the reader.
  EXPECT_EQ(dst.AttachToData(), tlamXOnly);
  EXPECT_EQ(dst.Mode(), tlShadow);
  EXPECT_EQ(dst.Font()->Name(), "Tahoma");
}

TEST_F(TextLabelXml, IdSelectsTheFragmentAndConsecutiveReadsFollowOn) {
  TCustomTextLabel one, two, three;
  one.SetTxtLblCaption("first");
  two.SetTxtLblCaption("second");
  three.SetTxtLblCaption("third");
  // The second id has blanks around it and upper-case letters, while the read asks for "Label2":
  // the comparison ignores both.
  Write({&one, &two, &three}, false, 2, {"label1", " LABEL2 ", "label3"});

  TCustomTextLabel a, b, c;
  // The read passes over the fragment of label1 to reach the one it wants.
  EXPECT_EQ(Read({&a}, {"Label2"}), std::vector<bool>{true});
  EXPECT_EQ(a.Caption(), "second");
  // Each read leaves the file where the next fragment can be found.
  EXPECT_EQ(Read({&a, &b, &c}, {"", "", ""}), (std::vector<bool>{true, true, true}));
  // An empty id accepts the next fragment whatever its own id is, so three such reads deliver the
  // labels in file order.
  EXPECT_EQ(a.Caption(), "first");
  EXPECT_EQ(b.Caption(), "second");
  EXPECT_EQ(c.Caption(), "third");
  // A fragment already passed over is not found again.
  EXPECT_EQ(Read({&a, &b}, {"label3", "label1"}), (std::vector<bool>{true, false}));
}

TEST_F(TextLabelXml, MissingFragmentLeavesTheLabelUnchanged) {
  TCustomTextLabel l;
  l.SetTxtLblCaption("keep");
  TChangeLog log;
  l.OnChange = log.Handler();
  // Three ways to find nothing: an empty file, a header with a foreign signature, and the right
  // signature with id "a" when "b" is asked for.
  for (const char* text : {"", "<custtextlbl sig=\"other\">\n<caption>x</caption>\n",
                           "<custtextlbl sig=\"QuorSuite\" id=\"a\">\n<caption>x</caption>\n"}) {
    EXPECT_FALSE(ReadText(text, l, "b")) << text;
    EXPECT_EQ(l.Caption(), "keep");
  }
  // A header without an id is passed over when an id is asked for.
  EXPECT_FALSE(ReadText("<custtextlbl sig=\"QuorSuite\">\n<caption>x</caption>\n", l, "a"));
  // The log covers all the reads above: a read that finds no fragment neither changes nor
  // notifies.
  EXPECT_EQ(log.Count, 0);
}

TEST_F(TextLabelXml, FileEndingInsideTheFragmentStops) {
  TCustomTextLabel l;
  // The file breaks off within the caption text, within an element's name, and after a complete
  // element with the closing tag absent.
  for (const char* text : {"<custtextlbl sig=\"quorsuite\">\n  <layer val=7 />\n  <caption>cut",
                           "<custtextlbl sig=\"quorsuite\">\n  <layer val=7 />\n  <capt",
                           "<custtextlbl sig=\"quorsuite\">\n  <layer val=7 />"}) {
    // Reset for each round, so the 7 found afterwards comes from this read and not from the one
    // before.
    l.SetTxtLblLayer(1);
    // A false result does not mean that the label is unchanged: elements completed before the
    // break have already been applied. A caller that needs all or nothing has to read into a
    // separate label first.
    EXPECT_FALSE(ReadText(text, l)) << text;
    EXPECT_EQ(l.Layer(), 7) << text;  // what was read is kept
  }
  // The closing tag at the very end of the file still completes the fragment.
  EXPECT_TRUE(ReadText("<custtextlbl sig=\"QUORSUITE\">\n<layer val=3 />\n</custtextlbl>", l));
  EXPECT_EQ(l.Layer(), 3);
}

// Endless input fails the read within a memory and time limit; so does a header line, the
// text between two elements or an element beyond what any real fragment holds.
TEST_F(TextLabelXml, EndlessOrOverlongInputFailsTheRead) {
  if (std::filesystem::exists("/dev/zero")) {
    // The lambda creates its own label and file instead of capturing any, and returns 0 when the
    // read reports failure, which is the result expected here.
    test::ExpectBounded([] {
      TCustomTextLabel l;
      TTextFile f;
      AssignFile(f, "/dev/zero");
      Reset(f);
      return l.ReadFromOpenXMLFile(f, "") ? 1 : 0;
    }, 0);
  }
  const std::string head = "<custtextlbl sig=\"QuorSuite\">\n";
  // Just over one mebibyte, 1048586 characters. The four texts put such a run before the header,
  // between two elements, inside the caption and inside a tag.
  const std::string big((1 << 20) + 10, 'x');
  const std::string blanks((1 << 20) + 10, ' ');
  for (const std::string& text :
       {big + head + "<layer val=3 /></custtextlbl>",
        head + blanks + "<layer val=3 /></custtextlbl>",
        head + "<caption>" + big + "</caption><layer val=3 /></custtextlbl>",
        head + "<layer " + big + " val=3 /></custtextlbl>"}) {
    TCustomTextLabel l;
    EXPECT_FALSE(ReadText(text, l)) << text.size();
    // The layer element follows the long run in all four texts, so the default of 1 shows that
    // reading stopped at the run rather than skipping it.
    EXPECT_EQ(l.Layer(), 1);
  }
}

TEST_F(TextLabelXml, ElementsAndValuesAreReadLeniently) {
  TCustomTextLabel l;
  // Differs from the default taCenter, so the check below can tell that the misspelt name
  // "tacenter" left the value alone and was not mistaken for a reset or a match.
  l.SetTxtLblAlignment(taRightJustify);
  // The text also mixes the case of element and attribute names, adds an unknown element, quotes
  // some values and not others, and puts several elements on one line.
  ASSERT_TRUE(ReadText("<CustTextLbl Sig=\"QuorSuite\">\n"
                       "<unknown a=1 /><LAYER val=\"9\" /><colors brd=ff bg=\" $00FF00\" />"
                       "<alignment horiz=tacenter vert=vaTop /><shadowofs dx=+8 dy=z />"
                       "<visible val=2 /></custtextlbl>",
                       l));
  EXPECT_EQ(l.Layer(), 9);
  EXPECT_EQ(l.ColorBorder(), 0xFF);     // "$" is optional
  EXPECT_EQ(l.ColorBkg(), 0);           // "$" only counts in the very first position
  EXPECT_EQ(l.ColorShadow(), 0);        // missing attribute
  EXPECT_EQ(l.Alignment(), taRightJustify);  // names are case-sensitive
  // The unknown horizontal name does not stop the vertical one in the same element from being
  // applied.
  EXPECT_EQ(l.VerticalAlignment(), vaTop);
  EXPECT_EQ(l.ShadowDx(), 8);
  // A value without digits counts as 0.
  EXPECT_EQ(l.ShadowDy(), 0);
  EXPECT_FALSE(l.Visible());  // only 1 is true
}

TEST_F(TextLabelXml, NumberReaders) {
  // The reader takes the longest number at the start, after leading blanks, and ignores what
  // follows: "12abc" is 12. Comma and point both work as the decimal sign, text without digits
  // gives 0, and values too large for a double stop at plus or minus uc_MaxDouble.
  const struct {
    const char* Text;
    double Value;
  } floats[] = {
      {"1,5", 1.5},          {"1.5", 1.5},       {"1.", 1},          {"-", 0},
      {"", 0},               {"+2.5e-3", 2.5e-3}, {" -7E2x", -700},  {"12abc", 12},
      {"1E5000", static_cast<double>(uc_MaxDouble)},
      {"-9.9e400", -static_cast<double>(uc_MaxDouble)},
      {"1e-5000", 0},  // underflows
      {"0.000000000000000000000000123456789012345678901234", 1.23456789012345678e-25},
      {"123456789012345678901234567890", 1.2345678901234568e29},
  };
  for (const auto& c : floats) {
    TCustomTextLabel l;
    // The number is quoted so that leading blanks and the empty text reach the number reader
    // intact. The signature here has no quotes, which is accepted as well.
    ASSERT_TRUE(ReadText(std::string("<custtextlbl sig=QuorSuite>\n<posxy x=\"") + c.Text +
                             "\" y=3 /></custtextlbl>",
                         l))
        << c.Text;
    EXPECT_DOUBLE_EQ(l.PosX(), c.Value) << c.Text;
    // The second coordinate must come through whatever stands in the first, so a malformed number
    // does not disturb the attributes after it.
    EXPECT_EQ(l.PosY(), 3) << c.Text;
  }

  // Integers beyond 32 bits stop at the nearest limit instead of wrapping round. The lower limit
  // is written as -2147483647 - 1 because 2147483648 on its own does not fit an int.
  const struct {
    const char* Text;
    int Value;
  } ints[] = {{"42", 42},   {" -17", -17}, {"+5x", 5},
              {"abc", 0},   {"-", 0},      {"99999999999999999999", 2147483647},
              {"-99999999999999999999", -2147483647 - 1}};
  for (const auto& c : ints) {
    TCustomTextLabel l;
    ASSERT_TRUE(ReadText(std::string("<custtextlbl sig=QuorSuite>\n<shadowofs dx=\"") + c.Text +
                             "\" /></custtextlbl>",
                         l))
        << c.Text;
    EXPECT_EQ(l.ShadowDx(), c.Value) << c.Text;
  }
}

// ---- date format ----------------------------------------------------------------------------

TEST(DTLabel, DefaultsAreFirstValuesAndZeroSeparators) {
  // The separators start as the character code 0, not as the digit "0" or a blank, so code that
  // builds a date text has to expect it.
  TDTLabel d;
  EXPECT_EQ(d.TimeFormat(), tfHHMMSS);
  EXPECT_EQ(d.DateSeparator(), '\0');
  EXPECT_EQ(d.TimeSeparator(), '\0');
  EXPECT_EQ(d.YearLength(), ylNone);
  EXPECT_FALSE(d.MonthName());
  EXPECT_EQ(d.DateOrder(), doMMDDYY);
  EXPECT_EQ(d.DateForTime(), dtNone);
}

TEST(DTLabel, SettersNotifyAlwaysOrOnlyOnChange) {
  // Two setters, DateOrder and TimeFormat, notify on every call; the other five compare first and
  // stay silent when the value is already held. A listener must therefore not take a notification
  // as proof of a change.
  const struct {
    const char* Name;
    // Has to match the defaults pinned by the test above; with any other value the silent setters
    // would see a change and notify.
    std::function<void(TDTLabel&)> SetDefault;  // the value a new object already holds
    std::function<void(TDTLabel&)> SetOther;
    bool NotifiesUnchanged;
  } cases[] = {
      {"DateOrder", [](auto& d) { d.SetDAteOrder(doMMDDYY); },
       [](auto& d) { d.SetDAteOrder(doYYMMDD); }, true},
      {"TimeFormat", [](auto& d) { d.SetTimeFormat(tfHHMMSS); },
       [](auto& d) { d.SetTimeFormat(tfAMPM); }, true},
      {"DateSeparator", [](auto& d) { d.SetDateSeparator('\0'); },
       [](auto& d) { d.SetDateSeparator('.'); }, false},
      {"TimeSeparator", [](auto& d) { d.SetTimeSeparator('\0'); },
       [](auto& d) { d.SetTimeSeparator(':'); }, false},
      {"YearLength", [](auto& d) { d.SetYearLength(ylNone); },
       [](auto& d) { d.SetYearLength(ylYYYY); }, false},
      {"DateForTime", [](auto& d) { d.SetDateForTime(dtNone); },
       [](auto& d) { d.SetDateForTime(dtAllTicks); }, false},
      {"MonthName", [](auto& d) { d.SetMonthName(false); },
       [](auto& d) { d.SetMonthName(true); }, false},
  };
  for (const auto& c : cases) {
    TDTLabel d;
    TChangeLog log;
    d.OnChange = log.Handler();
    // The order matters: the default is set while the object is new, then the other value. Setters
    // that notify every time reach 1 and then 2, the comparing ones 0 and then 1.
    c.SetDefault(d);
    EXPECT_EQ(log.Count, c.NotifiesUnchanged ? 1 : 0) << c.Name;
    c.SetOther(d);
    EXPECT_EQ(log.Count, c.NotifiesUnchanged ? 2 : 1) << c.Name;
    EXPECT_EQ(log.Sender, &d) << c.Name;
  }
}

TEST(DTLabel, AssignCopiesAllSettingsAndTheHandler) {
  TDTLabel src;
  TChangeLog log;
  src.SetTimeFormat(tfHHhMM);
  src.SetDateSeparator('/');
  src.SetTimeSeparator('h');
  src.SetYearLength(ylYY);
  src.SetMonthName(true);
  src.SetDAteOrder(doDDMMYY);
  src.SetDateForTime(dtOnePerDay);
  // Attached last, so that the setters above leave no trace and the count of 0 after Assign speaks
  // for the copying alone.
  src.OnChange = log.Handler();
  TDTLabel dst;
  dst.Assign(&src);
  EXPECT_EQ(log.Count, 0);
  EXPECT_EQ(dst.TimeFormat(), tfHHhMM);
  EXPECT_EQ(dst.DateSeparator(), '/');
  EXPECT_EQ(dst.TimeSeparator(), 'h');
  EXPECT_EQ(dst.YearLength(), ylYY);
  EXPECT_TRUE(dst.MonthName());
  EXPECT_EQ(dst.DateOrder(), doDDMMYY);
  EXPECT_EQ(dst.DateForTime(), dtOnePerDay);
  dst.SetMonthName(false);
  // The change was made on dst, and the source's log reports it with dst as the sender.
  EXPECT_EQ(log.Sender, &dst);
}

// ---- cross-hair -----------------------------------------------------------------------------

TEST(CrossHair, DefaultsAndSetters) {
  TCrossHair c;
  EXPECT_EQ(c.PosX(), 0);
  EXPECT_EQ(c.PosY(), 0);
  EXPECT_EQ(c.Color(), clBlack);
  EXPECT_EQ(c.Mode(), chOff);
  EXPECT_EQ(c.LineType(), psSolid);
  EXPECT_EQ(c.LineWid(), 0);
  // A new cross-hair has layer 0, a value that SetCrossHLayer itself would turn into 1.
  EXPECT_EQ(c.Layer(), 0);

  TChangeLog log;
  c.OnChange = log.Handler();
  c.SetCrossHPosX(1.5);
  c.SetCrossHPosY(-2);
  c.SetCrossHColor(clRed);
  c.SetCrossHMode(chCrossBox);
  c.SetCrossHLineType(psDot);
  c.SetCrossHLineWid(3);
  c.SetCrossHMode(chCrossBox);  // unchanged values notify too
  // Six setters called once each plus the repeated mode make 7 notifications.
  EXPECT_EQ(log.Count, 7);
  EXPECT_EQ(log.Sender, &c);
  EXPECT_EQ(c.PosX(), 1.5);
  EXPECT_EQ(c.PosY(), -2);
  EXPECT_EQ(c.Color(), clRed);
  EXPECT_EQ(c.Mode(), chCrossBox);
  EXPECT_EQ(c.LineType(), psDot);
  EXPECT_EQ(c.LineWid(), 3);
}

TEST(CrossHair, LayerIsClampedIntoOneToSixteen) {
  // Values outside the range move to the nearer end, so 0 gives 1 and 40 gives 16. The text label
  // treats the same input differently and keeps its old layer.
  const struct {
    int In, Out;
  } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {9, 9}, {16, 16}, {17, 16}, {40, 16}};
  for (const auto& k : cases) {
    TCrossHair c;
    TChangeLog log;
    c.OnChange = log.Handler();
    c.SetCrossHLayer(k.In);
    EXPECT_EQ(c.Layer(), k.Out) << k.In;
    // A clamped value still notifies once.
    EXPECT_EQ(log.Count, 1) << k.In;
  }
}

TEST(CrossHair, SetPosNotifiesOnlyWhenACoordinateChanges) {
  TCrossHair c;
  TChangeLog log;
  c.OnChange = log.Handler();
  // Equal to the position of a new cross-hair, so nothing is reported. This makes SetPos suitable
  // for repeated calls with the same point, where the setter for the mode, for example, would
  // notify every time.
  c.SetPos(0, 0);
  EXPECT_EQ(log.Count, 0);
  // Only y differs here and only x in the next call, which shows that a change in either
  // coordinate is enough.
  c.SetPos(0, 4);
  EXPECT_EQ(log.Count, 1);
  c.SetPos(3, 4);
  EXPECT_EQ(log.Count, 2);
  c.SetPos(3, 4);
  EXPECT_EQ(log.Count, 2);
  EXPECT_EQ(c.PosX(), 3);
  EXPECT_EQ(c.PosY(), 4);
}

TEST(CrossHair, AssignCopiesAllSettingsAndTheHandler) {
  TCrossHair src;
  // Every value differs from the defaults checked above, so a setting forgotten by Assign would
  // show in dst.
  src.SetPos(5, 6);
  src.SetCrossHColor(clGreen);
  src.SetCrossHMode(chBoth);
  src.SetCrossHLineType(psDash);
  src.SetCrossHLineWid(2);
  src.SetCrossHLayer(7);
  TChangeLog log;
  src.OnChange = log.Handler();
  TCrossHair dst;
  dst.Assign(&src);
  // The handler is copied too, and the count of 0 shows that it is not called while the values are
  // being taken over.
  EXPECT_EQ(log.Count, 0);
  EXPECT_EQ(dst.PosX(), 5);
  EXPECT_EQ(dst.PosY(), 6);
  EXPECT_EQ(dst.Color(), clGreen);
  EXPECT_EQ(dst.Mode(), chBoth);
  EXPECT_EQ(dst.LineType(), psDash);
  EXPECT_EQ(dst.LineWid(), 2);
  EXPECT_EQ(dst.Layer(), 7);
  dst.SetPos(1, 1);
  EXPECT_EQ(log.Sender, &dst);
}

}  // namespace
}  // namespace quor
