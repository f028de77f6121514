// Small web tools: an HTML producer that fills the transparent tags of a template ("<#name
// params>") with texts its event supplies, percent-coding of URLs, the path part of an HTTP
// address, HTML character entities and a word count that ignores markup.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/Quor_quorbase.h"
#include "platform/core/Streams.h"

namespace quor {

using TOnHTMLTagEvent = std::function<void(TObject* Sender, const std::string& TagName,
                                           const std::string& Params, std::string& Replacement)>;

class THtmlProducer : public TComponent {
 public:
  explicit THtmlProducer(TComponent* AOwner);
  ~THtmlProducer() override;

  const std::string& Template() const { return FTemplate; }
  void SetTemplate(const std::string& Value) { FTemplate = Value; }
  const std::string& ConvertedHTML() const { return FConvertedHTML; }

  // Replaces every transparent tag by what OnHTMLTag leaves in Replacement (preset to the tag
  // text itself); without a handler the tags stay. A tag without ">" runs to the end.
  std::string Convert();
  // The file's lines (UTF-8), each followed by CR LF. Raises EInOutError when the file cannot
  // be read or holds more than 256 MiB.
  void ReadTemplateFromFile(const std::string& FName);
  // All bytes of the stream from position 0, one Windows-1252 character per byte.
  void ReadTemplateFromStream(TStream* InStream);
  // ConvertedHTML as it stands (UTF-8, no line end added); raises the platform's I/O errors.
  void WriteConvertedHTMLToFile(const std::string& FName) const;
  // A string stream of ConvertedHTML's UTF-8 bytes at position 0, owned by the producer and
  // valid until the next call or the producer's end.
  TStream* ConvertedHTMLAsStream();

  TOnHTMLTagEvent OnHTMLTag;

 private:
  // The tag starting at "<#" at FSPos; moves FSPos behind it.
  std::string ConvertTag();

  std::string FTemplate;
  std::size_t FSPos = 0;
  std::string FConvertedHTML;
  std::unique_ptr<TStringStream> FStrStream;
};

// Percent-codes ! * ' ( ) ; : @ & = + $ , / ? % # [ ] and the blank ("%20"); every other byte,
// UTF-8 sequences included, stays.
std::string URLEncode(const std::string& s);
// One pass: "%" and two hexadecimal digits give that byte; any other "%" stays. A single pass
// only, so "%2541" gives "%41": decoding twice would turn a literal "%41" into "A". Escaped
// bytes that do not form UTF-8 are read as Windows-1252 characters.
std::string URLDecode(const std::string& s);
// The address without "http://" (any case) and what precedes it, and without what follows its
// last "/"; with no "/" after the scheme the rest is returned as it stands.
std::string ExtractHTTPPath(const std::string& URL);
// Words of at least 2 characters outside markup, ended by a separator of WordSeps; with
// IgnoreNumbers words starting with a digit do not count. InTag carries the markup state
// between calls for text split over several calls.
int CountWordsHTML(const std::string& s, bool IgnoreNumbers, bool& InTag);
// Escapes &, <, >, " and ' (safe inside attribute values too) and writes every character from
// code 128 on as "&#code;".
std::string MakeStringHTMLCompatible(const std::string& s);
// The code point an entity ("&" to ";") stands for, 0 when none: "&#65;", "&#x41;" (digits
// only, no sign, at most U+10FFFF, no surrogates), "&quot;", "&nbsp;" (a blank), "&amp;",
// "&lt;", "&gt;" and the Latin-1 names of the codes 160..255.
char32_t HTMLEntityToAnsi(const std::string& Entity);
// Replaces every entity HTMLEntityToAnsi knows by its character; a replaced text is not
// looked at again, so "&amp;lt;" gives "&lt;".
std::string ResolveHTMLEntities(const std::string& s);

}  // namespace quor
