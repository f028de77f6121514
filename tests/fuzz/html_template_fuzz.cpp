// HTML templates come from anywhere: reading and converting one must never crash or take more
// than linear time, and the text routines must keep their round trips on any text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Quor_htmlsupport.h"
#include "platform/core/Streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  quor::TMemoryStream in;
  in.WriteBuffer(Data, static_cast<int64_t>(Size));
  quor::THtmlProducer p(nullptr);
  size_t tags = 0;
  p.OnHTMLTag = [&tags](quor::TObject*, const std::string& Name, const std::string& Params,
                        std::string& Replacement) {
    ++tags;
    if (Name.find(' ') != std::string::npos || Name.find('>') != std::string::npos) __builtin_trap();
    if (!Params.empty() && (Params.front() == ' ' || Params.back() == ' ')) __builtin_trap();
    if (Name == "x") Replacement = Params;
  };
  p.ReadTemplateFromStream(&in);
  const std::string& t = p.Template();
  const std::string out = p.Convert();
  if (tags > t.size() / 2) __builtin_trap();
  if (p.ConvertedHTMLAsStream()->Size() != static_cast<int64_t>(out.size())) __builtin_trap();

  if (quor::URLDecode(quor::URLEncode(t)) != t) __builtin_trap();
  if (quor::ResolveHTMLEntities(quor::MakeStringHTMLCompatible(t)) != t) __builtin_trap();
  bool inTag = false;
  if (quor::CountWordsHTML(t, true, inTag) < 0) __builtin_trap();
  (void)quor::URLDecode(t);
  (void)quor::ResolveHTMLEntities(t);
  return 0;
}
