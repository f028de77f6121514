// Plain values and byte texts on streams: little-endian binary writers and readers, line, word
// and number scanners, and readers of XML-like tags in streams and text files. Free functions
// that keep no state beyond the stream position they move. Stands on the base unit, the
// universal constants and the platform's streams, text files and code page.
//
// Text on a stream is one byte per character in Windows-1252: writers convert from UTF-8 (a
// character the code page lacks becomes "?"), readers convert each byte back to UTF-8.
// Text files are read as stored. Every reader takes its input as untrusted: it allocates no more
// than the stream holds and reports truncated input as documented, never by raising.
#pragma once

#include <cstdint>
#include <string>

#include "base/Quor_quorbase.h"
#include "platform/core/Streams.h"
#include "platform/core/TextFile.h"

namespace quor {

// ---- binary values (little-endian) ----------------------------------------------------------

// Writes S as bytes, one per character, no length and no terminator, in chunks of at most 4096
// bytes. The writers pass on the stream's exceptions (EWriteError on a short write).
void WriteStringStream(TStream* Stream, const std::string& S);
// As WriteStringStream, followed by the bytes 13 and 10.
void WriteLnStream(TStream* Stream, const std::string& S);
// The 10-byte x87 extended layout: significand with its integer bit, then sign and exponent.
void WriteExtendedToStream(TStream* Stream, long double X);
// 32-bit two's complement.
void WriteLongintToStream(TStream* Stream, int N);

// Each reads its value's bytes. Failed is true when the stream delivers fewer bytes than needed;
// the missing bytes then count as zero. They never raise.
long double ReadExtendedFromStream(TStream* Stream, bool& Failed);
double ReadDoubleFromStream(TStream* Stream, bool& Failed);
float ReadSingleFromStream(TStream* Stream, bool& Failed);
int ReadLongintFromStream(TStream* Stream, bool& Failed);

// ---- lines and texts ------------------------------------------------------------------------

// The next line. Bytes of 32 and above and tabs make up the line; all others are dropped but
// may end it. LineEndMode: 0 ends after LF, 1 after CR, 2 after either, 3 after a CR that
// directly follows an LF, 4 after an LF that directly follows a CR; any other mode never ends a
// line. AtEnd is true when the stream ran out, and the line read so far is returned.
std::string ReadLnStream(TStream* Stream, bool& AtEnd, int LineEndMode);

// The next line of a text file open for reading, without its end, taking the end. 1 when a line
// was read, 0 at the end of the file, -1 when the line holds more than MaxLength characters:
// Line then has its first MaxLength and the rest stays unread, so no reader of a line grows
// without bound on endless input.
int ReadBoundedLine(TTextFile& F, std::string& Line, size_t MaxLength);

// All bytes from the position to the end, as text.
std::string StreamAsString(TStream* Stream);

// Reads up to and including the next byte B: true with the position just behind it, false at
// the end of the stream.
bool FindInStream(TStream* Stream, uint8_t B);

// Reads up to and including SearchText, compared without regard to case; the text keeps its
// case. Status is 0 when found, with the stream just behind SearchText; otherwise -1, with all of
// the rest of the stream returned and the position at its end. An empty SearchText, or one with
// a character Windows-1252 lacks, is never found.
std::string ReadStreamUntil(TStream* Stream, const std::string& SearchText, int& Status);

// Number of line feeds (byte 10) from the position to the end; the position stays where it was.
int CountLinesInStream(TStream* Stream);

// ---- numbers --------------------------------------------------------------------------------

// Skips blanks, CR and LF, takes an optional sign and the digits that follow, and consumes the
// byte after them. 32-bit arithmetic that wraps; 0 when no digit follows.
int ScanStreamDecimal(TStream* Stream);

// Reads a number: optional blanks, sign, digits, a decimal separator (DecSepMode 1 ".", 2 ",",
// 3 either, any other none), fraction digits and, when AllowExponent, an exponent "E" with
// optional sign and digits. The byte that ends the number is consumed. 0 when no number is found;
// the result is clamped to +-uc_MaxDouble. Never raises.
double ScanStreamFPNum(TStream* Stream, bool AllowExponent, int DecSepMode);

// ---- XML-like tags --------------------------------------------------------------------------

// The value of the attribute AttrName (any case) in a text of attributes such as
// x="1" y=2; "" when it is missing or the text has a syntax error before it.
std::string ScanForXMLAttrib(const std::string& AttrText, const std::string& AttrName);

// Reads the next tag, skipping "<!...>" comments and declarations. Attributes gets the text
// after the tag's name, Content the text up to the first matching closing tag (empty for a
// self-closing tag, a closing tag and a processing instruction "<?...?>"). Returns the index of
// the tag's name in TagList (lower-case names) or, for any other name, the last index of the
// list: callers put an end marker last. -1 for an empty list.
int ReadNextTagInStream(TStream* Stream, const TStrArray& TagList, std::string& Attributes,
                        std::string& Content);
// The same on the characters of a text file open for reading.
int ReadNextTagInTextFile(TTextFile& F, const TStrArray& TagList, std::string& Attributes,
                          std::string& Content);

}  // namespace quor
