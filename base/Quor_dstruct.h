// Checksums (CRC-16 in two variants, CRC-32), the SHA-1 digest, the ASCII85 coder between two
// streams, small combinatorial helpers (next combination, next permutation, nearest value) and
// small containers: bit field, byte matrix, string counter, byte FIFO, run-length coder,
// associative array, string array and feature matrix.
// Stands on the base unit and the platform's streams and object model.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Quor_quorbase.h"
#include "platform/core/Object.h"
#include "platform/core/Streams.h"
#include "platform/core/TextFile.h"
#include "platform/core/Variant.h"

namespace quor {

// ---------------------------------------------------------------------------------------------
// CRC-16 and CRC-32

// crcZModem is CRC-16/XMODEM (register starts at 0), crcCCITT is CRC-16/CCITT-FALSE (starts at
// FFFF); both use polynomial 1021, most significant bit first, no final XOR.
enum TCRC16Mode : uint8_t { crcZModem, crcCCITT };

// One byte into the register; neither starts nor finishes the register.
uint16_t CalcNextCRC16(uint8_t b, uint16_t crc);
uint16_t CRC16ofBuffer(const void* Buffer, std::size_t NumBytes, TCRC16Mode Mode);
// NumBytes is clamped to the buffer's length.
uint16_t CRC16ofBuffer(std::span<const uint8_t> Buffer, int NumBytes, TCRC16Mode Mode);

// One byte into the register of the reflected polynomial EDB88320 (as zlib); neither starts nor
// inverts the register. Data fingerprints chain it over their bytes.
uint32_t CalcNextCRC32(uint8_t b, uint32_t crc);
// The standard CRC-32: register started at FFFFFFFF and inverted at the end.
uint32_t CRC32ofBuffer(const void* Buffer, std::size_t NumBytes);
// NumBytes is clamped to the buffer's length.
uint32_t CRC32ofBuffer(std::span<const uint8_t> Buffer, int NumBytes);
// CRC-32 of a file's bytes; 0 when the file cannot be opened or read.
uint32_t CalcCRC32ofFile(const std::string& FileName);

// ---------------------------------------------------------------------------------------------
// SHA-1

// The 20 digest bytes in the standard's byte order.
using TSHACode = std::array<uint8_t, 20>;

// Hashes the bytes of S, that is its UTF-8 text.
TSHACode SHA1FromString(const std::string& S);
// Hashes the bytes from the stream's position to its end.
TSHACode SHA1FromStream(TStream* Stream);
// Raises the platform's EFOpenError when the file cannot be opened.
TSHACode SHA1FromFile(const std::string& FileName);
// 40 upper-case hexadecimal digits.
std::string SHA1DigestToHex(const TSHACode& Digest);

// ---------------------------------------------------------------------------------------------
// ASCII85

// Writes InStream, from its position to the end, as ASCII85 text ending in "~>". Full groups of
// four bytes are written as in standard ASCII85 ("z" for four zero bytes); a final group of
// n < 4 bytes becomes n + 1 characters of its own value, not padded. No line breaks.
void EncodeASCII85(TStream* InStream, TStream* OutStream);
// Inverts EncodeASCII85, skipping carriage returns and line feeds; stops at "~" or at the end.
// Returns 0, or -1 when a character outside "!".."u" was met, or -2 when that character was a
// "z" inside a group (the later such character decides); such characters are still decoded.
// After 1 Mi of them the input is taken as foreign and decoding stops (endless bytes from a
// device would otherwise fill the output for ever).
int DecodeASCII85(TStream* InStream, TStream* OutStream);

// ---------------------------------------------------------------------------------------------
// Combinations, permutations and the nearest value

// Element 0 is the number of positions in use (k or n); elements 1..k hold the current
// combination or permutation as element numbers 1..255.
using TCombination = std::array<uint8_t, 256>;

// Steps Comb[1..k] to the next k-element selection of 1..NElems in lexicographic order; false,
// leaving Comb unchanged, after the last one. Start with Comb[1..k] = 1, 2, ..., k.
bool NextCombination(TCombination& Comb, int NElems);
// Steps Perm[1..n] to the next permutation of 1..n; starting from 1, 2, ..., n the calls visit
// all n! permutations, then return false and leave Perm unchanged.
bool NextPermutation(TCombination& Perm);

// 0-based index of the element nearest to x, the lowest index on ties; -1 for an empty array.
int IndexOfNearestArrayValue(double x, std::span<const double> Data);
int IndexOfNearestArrayValue(int x, std::span<const int> Data);

// ---------------------------------------------------------------------------------------------
// Shared by the containers

// Bit-wise combination of a bit a of this container with a bit b of the other: a AND b, a OR b,
// a XOR b, a AND NOT b, a OR NOT b, a XOR NOT b.
enum TLogicOp : uint8_t { loAND, loOR, loXOR, loANDNot, loORNot, loXORNot };

class EQuorDStructError : public EQuorError {
 public:
  using EQuorError::EQuorError;
};

// ---------------------------------------------------------------------------------------------
// Bit field

// The bits 0..Size (Size + 1 of them), all 0 at the start with Size 1000. Bit numbers outside
// 0..Size read False and are ignored on writes.
class TBitFld : public TComponent {
 public:
  explicit TBitFld(TComponent* AOwner);
  ~TBitFld() override;

  // From another bit field: size and bits. Other sources go to the inherited Assign.
  void Assign(TPersistent* Source) override;

  int Size() const { return FSize; }
  // Values below 1 are ignored; bits that remain keep their values, new bits are 0.
  void SetSize(int Value);

  bool Bit(int ix) const { return GetBit(ix); }
  bool GetBit(int ix) const;
  void SetBit(int ix, bool Value);
  void ToggleBit(int ix);

  void Clear();
  // Takes size and bits of Source; nothing for nullptr.
  void Clone(const TBitFld* Source);
  int CountTrueBits() const;
  // The lowest set bit, -1 when none is set.
  int FirstTrueBit() const;
  // The ascending numbers of the bits whose value equals State.
  void MakeListOfBits(TIntArray& BitList, bool State) const;
  // Nothing happens when the sizes differ.
  void CombineWith(const TBitFld* SecondBArray, TLogicOp Operation);
  void Invert();
  // Sets the nearest integer to Percent (clamped to 0..100) per cent of Size randomly chosen
  // bits and clears the others, drawing from the process-wide generator.
  void RandomFill(double Percent);
  // The same with NBits (clamped to 0..Size) set bits.
  void RandomFill(int NBits);

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  void RandomFillCount(int n);

  int FSize = 1000;
  TBytes FBitArray;
};

// ---------------------------------------------------------------------------------------------
// Byte matrix

// Columns and rows numbered from 1; a new matrix is one zero byte. Cells outside the matrix
// read 0 and are ignored on writes; bits are numbered 0..7, 0 the least significant.
class TByteMatrix : public TComponent {
 public:
  explicit TByteMatrix(TComponent* AOwner);
  ~TByteMatrix() override;

  // From another byte matrix: size, bytes and the OnChange handler, without raising OnChange.
  void Assign(TPersistent* Source) override;

  int NrOfColumns() const { return FNrCols; }
  // Values below 1 are taken as 1.
  void SetNrOfColumns(int Value);
  int NrOfRows() const { return FNrRows; }
  void SetNrOfRows(int Value);

  // False, changing nothing, for a size below 1 or the current size. Cells in both the old and
  // the new range keep their bytes, new cells are 0. Raises EQuorDStructError when memory runs
  // out, keeping size and contents.
  bool Resize(int NrColumns, int NrRows);

  uint8_t Byte(int ix, int iy) const { return GetByte(ix, iy); }
  uint8_t GetByte(int ix, int iy) const;
  void SetByte(int ix, int iy, uint8_t Value);
  bool Bit(int ix, int iy, int ixBit) const { return GetBit(ix, iy, ixBit); }
  bool GetBit(int ix, int iy, int ixBit) const;
  void SetBit(int ix, int iy, int ixBit, bool Value);
  void ToggleBit(int col, int row, int ixBit);

  void Fill(uint8_t Value);
  void MirrorColumns();
  void MirrorRows();
  // Nothing happens when the sizes differ; raises no OnChange.
  void CombineWith(const TByteMatrix* SecondByteMatrix, TLogicOp Operation);
  void Changed();

  TNotifyEvent OnChange;

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  bool Inside(int ix, int iy) const { return ix >= 1 && ix <= FNrCols && iy >= 1 && iy <= FNrRows; }

  int FNrCols = 1;
  int FNrRows = 1;
  std::vector<TBytes> FByteMat;
};

// ---------------------------------------------------------------------------------------------
// String counter

// How often each distinct string was added, in order of first appearance. Strings compare
// exactly, case-sensitive.
class TStringAccu : public TComponent {
 public:
  explicit TStringAccu(TComponent* AOwner);
  ~TStringAccu() override;

  int Size() const { return FSize; }
  // The ix-th distinct string (1-based), empty outside 1..Size.
  std::string Elem(int ix) const;
  // Its count, 0 outside 1..Size.
  int Count(int ix) const;

  void Add(const std::string& AString);
  void Clear();

 private:
  int FSize = 0;
  TStrArray FStrArray;
  TIntArray FCntArray;
  // Position of each string in FStrArray, so that Add does not search the list.
  std::unordered_map<std::string, int> FIndex;
};

// ---------------------------------------------------------------------------------------------
// Byte FIFO

// A first-in first-out queue of bytes in a ring of Size bytes; it holds at most Size - 1 of
// them, since equal read and write positions mean empty. A new queue has Size 256.
class TFifo : public TComponent {
 public:
  explicit TFifo(TComponent* AOwner);
  ~TFifo() override;

  int Size() const { return FLength; }
  // Values below 1 or equal to the current size are ignored. A resize empties the queue and
  // zeroes the ring, so that both positions stay inside it.
  void SetSize(int Value);

  // False, changing nothing, when full.
  bool PutByte(uint8_t InByte);
  // Drops the oldest byte when full (result True, else False), then stores the byte.
  bool ForceByte(uint8_t InByte);
  // Stores the byte in front of the oldest one, so that GetByte returns it next; False when full.
  bool LoadBack(uint8_t InByte);
  // False, leaving OutByte alone, when empty.
  bool GetByte(uint8_t& OutByte);
  // The ix-th held byte counted from the oldest (0), without removing it; False outside
  // 0..CountBytes - 1.
  bool SenseByte(int ix, uint8_t& OutByte) const;
  int CountBytes() const;
  void Clear();

 private:
  int Next(int Poi) const { return Poi + 1 >= FLength ? 0 : Poi + 1; }
  bool Full() const { return Next(FInPoi) == FOutPoi; }

  int FInPoi = 0;
  int FOutPoi = 0;
  int FLength = 256;
  TBytes FData;
};

// ---------------------------------------------------------------------------------------------
// Run-length coder

// Code: A5 hex, n, v stands for n copies of v (n = 0 for none); any other byte stands for
// itself. Bytes go in with Encode or Decode and come out in blocks of BufLeng bytes.
enum TDecodeSt : uint8_t { rlData, rlLeadin, rlCnt };

class TRLEncoder : public TComponent {
 public:
  explicit TRLEncoder(TComponent* AOwner);
  ~TRLEncoder() override;

  int BufLeng() const { return FBufLeng; }
  // Values below 1 or equal to the current one are ignored; a new value empties the buffer and
  // resets the coder.
  void SetBufLeng(int Value);

  void Reset();
  // Feeds the first NumBytes bytes of InBuf (clamped to its length); True when a block waits.
  bool Encode(std::span<const uint8_t> InBuf, int NumBytes);
  // Feeds one coded byte; True when a block waits.
  bool Decode(uint8_t InByte);
  // Moves one block of BufLeng bytes to the front of OutBuf (grown to BufLeng when shorter);
  // nothing when no whole block waits.
  void GetResult(TBytes& OutBuf);
  // Writes the open run as a triple, then moves what waits, at most one block, to the front of
  // OutBuf (grown when shorter); returns the number of bytes moved. A further Finish with no
  // Encode in between only fetches, and after Decode no triple is written, so that flushing
  // neither adds bytes to decoded data nor keeps producing empty triples.
  int Finish(TBytes& OutBuf);

 private:
  void Append(uint8_t b);
  void AppendRun(uint8_t Count, uint8_t b);
  void EncodeByte(uint8_t a);
  int Take(TBytes& OutBuf, int n);

  int FBufLeng = 256;
  TBytes FBuffer;
  int FBufPoi = 0;
  uint8_t FLeadInByte = 0xA5;
  TDecodeSt FDecodeSt = rlData;
  uint8_t FCount = 0;
  uint8_t FLastB = 0;
  bool FDecoding = false;
  bool FRunWritten = false;
};

// ---------------------------------------------------------------------------------------------
// Associative array

// Unique text keys with variant values, in order of addition; searched linearly, for small
// dictionaries. Keys are compared without regard to case (A..Z) unless IgnoreCase is False.
class TAssocArray : public TComponent {
 public:
  explicit TAssocArray(TComponent* AOwner);
  ~TAssocArray() override;

  const std::string& DataID() const { return FDataID; }
  void SetDataID(const std::string& Value) { FDataID = Value; }
  bool IgnoreCase() const { return FIgnoreCase; }
  // Keys already stored keep their case.
  void SetIgnoreCase(bool Value) { FIgnoreCase = Value; }
  int Granularity() const { return FGranularity; }
  // Values below 1 count as 1.
  void SetGranularity(int Value);
  int NumEntries() const { return FNEntries; }

  // Entries are numbered from 1. Reads outside 1..NumEntries give "" (keys) or a variant
  // holding "" (values); writes there are ignored. A key written is taken as it stands.
  std::string Keys(int ix) const;
  void SetKeys(int ix, const std::string& Value);
  TVariant Values(int ix) const;
  void SetValues(int ix, const TVariant& Value);

  // Replaces the value of an equal key, or appends the entry.
  void Add(const std::string& Key, const TVariant& Value);
  // The last entry moves into the gap; False when the key is not present.
  bool Remove(const std::string& Key);
  void Clear();
  // Null when the key is not present.
  TVariant Resolve(const std::string& Key) const;
  // "" when the key is not present.
  std::string ResolveAsString(const std::string& Key) const;
  // Numbers as they are, texts read as a number from their start (a comma may stand for the
  // point); 0 for absent keys, other kinds and texts that do not start with a number.
  double ResolveAsNumber(const std::string& Key) const;

 private:
  // 0-based position of the entry with an equal key, -1 when none.
  int Find(const std::string& Key) const;

  int FNEntries = 0;
  std::vector<TVariant> FDataArray;
  TStrArray FKeyArray;
  int FGranularity = 1024;
  bool FIgnoreCase = true;
  std::string FDataID;
};

namespace detail {
// Reads a number from the start of S the way TAssocArray reads texts; 0 when S does not start
// with one.
double ScanAssocNumber(const std::string& S);
}  // namespace detail

// ---------------------------------------------------------------------------------------------
// String array

// Key transformation applied to each text before the sort compares it; OutString comes preset
// to InString.
using TBeforeSortExchgEvent =
    std::function<void(TObject* Sender, const std::string& InString, std::string& OutString)>;

// A table of short texts (at most 255 bytes of UTF-8 each, longer ones cut at a character
// boundary) in columns 0..NrOfColumns (column 0 for row titles) and rows 1..NrOfRows. The texts
// live in a pool of 32 KiB blocks. Rows are given as logical rows, mapped to the stored rows
// through a sort order that Sort changes and CommitSorting makes permanent. Cells outside the
// table read empty and are ignored on writes.
class TStringArray : public TComponent {
 public:
  explicit TStringArray(TComponent* AOwner);
  ~TStringArray() override;

  int AllocRowsBy() const { return FAllocRowsBy; }
  // Values below 1 count as 1.
  void SetAllocRowsBy(int Value);
  int NrOfColumns() const { return FNCol; }
  void SetNrOfColumns(int Value) { Resize(Value, FNRow); }
  int NrOfRows() const { return FNRow; }
  void SetNrOfRows(int Value) { Resize(FNCol, Value); }
  int NumBuffers() const { return static_cast<int>(FStgPool.size()); }

  std::string Elem(int c, int r) const { return GetString(c, r); }
  std::string GetString(int c, int r) const;
  void SetString(int c, int r, const std::string& s);
  // The text without surrounding blanks, commas read as points; 0 for an empty text. Raises
  // EQuorDStructError for a text that is no finite number.
  double AsNumber(int c, int r) const;
  // AsNumber clamped to +-2147483647 and rounded, halves to even.
  int AsInteger(int c, int r) const;

  uint8_t ColAttrib(int c) const;
  void SetColAttrib(int c, uint8_t Value);
  uint8_t RowAttrib(int r) const;
  void SetRowAttrib(int r, uint8_t Value);
  // The stored row of logical row ix, -1 outside 1..NrOfRows.
  int SortOrder(int ix) const;
  // Done only when both lie in 1..NrOfRows; the caller keeps the order a permutation.
  void SetSortOrder(int ix, int Position);

  // An empty s clears the table.
  void Fill(const std::string& s);
  // Empties every cell and attribute, resets the sort order and shrinks the pool to one empty
  // block; the size stays. Raises no OnChange.
  void Clear();
  // True when every cell holds nothing but blanks (RowEmpty does not look at column 0).
  bool ColumnEmpty(int ACol) const;
  bool RowEmpty(int ARow) const;

  // False for Nc <= 0 or Nr <= 0 or when memory runs out; True at once for the current size.
  // Keeps the cells that remain and resets the sort order.
  bool Resize(int Nc, int Nr);
  int AddRow();
  // The new empty row takes logical position r; the order of the other rows stays.
  void InsertRow(int r);
  // The only row is emptied instead of removed; the order of the other rows stays.
  void RemoveRow(int r);
  void CopyRow(int Source, int Target);

  // Scan row by row, then column by column, in the given bounds (-1 for a whole dimension);
  // without MatchCase A..Z compare in lower case. FindCell looks for a substring.
  bool FindCell(const std::string& FindStr, bool MatchCase, int ColLow, int ColHigh, int RowLow,
                int RowHigh, int& Col, int& Row) const;
  bool FindCellExact(const std::string& FindStr, bool MatchCase, int ColLow, int ColHigh,
                     int RowLow, int RowHigh, int& Col, int& Row) const;
  // Binary search in a sorted column; reports the first of equal rows, never a row outside
  // RowLow..RowHigh (both -1 for all rows).
  bool FindCellInSortedColumn(const std::string& FindStr, bool MatchCase, int ColIx, int RowLow,
                              int RowHigh, bool ColIsAscending, int& Row) const;

  // Comb sort of the sort order (shrink factor 1.3) by column Col, ColSec (>= 1) deciding
  // between equal keys; keys pass OnBeforeSortExchange, then compare ignoring case (A..Z).
  void Sort(int Col, int ColSec, bool Ascending);
  void UnSort();
  // Rearranges the stored rows into the logical order; raises no OnChange.
  void CommitSorting();
  // Drops the slots no cell refers to; texts stay in their blocks. Raises no OnChange.
  void GarbageCollection();
  // The next free offset (1-based) in pool block b (1-based); 0 outside.
  int FirstFree(int b) const;

  TNotifyEvent OnChange;
  TOnPercentDoneEvent OnPercentDone;
  TBeforeSortExchgEvent OnBeforeSortExchange;

 private:
  using TBlock = std::vector<uint8_t>;

  void Changed();
  bool Inside(int c, int r) const { return c >= 0 && c <= FNCol && r >= 1 && r <= FNRow; }
  int Stored(int r) const { return FSortIx[static_cast<std::size_t>(r)]; }
  int32_t& Address(int c, int Row) {
    return FPoiArray[static_cast<std::size_t>(c)][static_cast<std::size_t>(Row)];
  }
  int32_t Address(int c, int Row) const {
    return FPoiArray[static_cast<std::size_t>(c)][static_cast<std::size_t>(Row)];
  }
  std::string TextAt(int32_t Addr) const;
  int32_t Place(const std::string& s);
  void ResetSortOrder();
  bool Reallocate(int Nc, int Nr);
  // Lower-cased (A..Z) and transformed key of the cell.
  std::string SortKey(int c, int StoredRow) const;
  // Per stored row (1..NrOfRows), a number ordering the rows as their keys do.
  std::vector<int64_t> SortRanks(int Col, int ColSec) const;
  template <typename Match>
  bool Scan(int ColLow, int ColHigh, int RowLow, int RowHigh, int& Col, int& Row,
            const Match& Hit) const;

  int FNCol = 1;
  int FNRow = 1;
  int FAllocRowsBy = 10;
  int FRAllocated = 10;
  // [column][stored row 0..FRAllocated]: block * 65536 + offset, 0 for an empty cell.
  std::vector<std::vector<int32_t>> FPoiArray;
  std::vector<int> FSortIx;  // [logical row 0..FNRow]
  std::vector<TBlock> FStgPool;
  std::vector<int> FFirstFree;
  std::vector<uint8_t> FRowAttrib;  // [stored row]
  std::vector<uint8_t> FColAttrib;  // [column]
};

// ---------------------------------------------------------------------------------------------
// Feature matrix

enum TFeatKind : uint8_t { fkUndefined, fkInteger, fkDouble, fkString, fkTriState };

inline constexpr std::array<const char*, 5> FEATKINDIDS{"undefined", "integer", "double",
                                                        "string", "tristate"};

// The definition of one feature. FeatName holds at most 20 characters, Comment at most 60.
struct TFeatProps {
  int32_t FeatNum = 0;
  std::string FeatName = "undefined";
  TFeatKind FeatKind = fkUndefined;
  std::string Comment;
  std::string PresetValues;
  bool Sorted = false;
  void* GUIElem = nullptr;  // the application's screen element; never stored
};

void ClearFeatProps(TFeatProps& FeatProps);

// Objects (1..NObjects) described by typed features (1..NFeatures). Values are held as texts and
// checked against the feature's kind when written: an integer text is a sign and decimal digits
// within 64 bits; a floating-point text is one finite number with a point as the decimal
// separator and nothing after it; a tri-state text is "true", "false" (any case) or empty.
// Reads outside the matrix give neutral values and writes there are ignored.
//
// File: CR LF lines "#featdef n 1", six definition lines per feature, "#featvals n m", one
// line "f o value" per non-empty value, "#featend".
class TFeatureMatrix : public TComponent {
 public:
  explicit TFeatureMatrix(TComponent* AOwner);
  ~TFeatureMatrix() override;

  // From another feature matrix: counts, definitions, values and the OnChange handler, raising
  // no OnChange. Other sources go to the inherited Assign.
  void Assign(TPersistent* Source) override;

  int NFeatures() const { return FNFeats; }
  void SetNFeatures(int Value);
  int NObjects() const { return FNObjs; }
  void SetNObjects(int Value);

  TFeatProps FeatProps(int fix) const;
  void SetFeatProps(int fix, const TFeatProps& Value);

  std::string FeatVal(int fix, int obj) const { return GetFeatValStr(fix, obj); }
  // Raise EQuorDStructError as documented for each kind; see the class comment for the texts.
  std::string GetFeatValStr(int fix, int obj) const;
  int64_t GetFeatValInt(int fix, int obj) const;
  // A text that starts with a number but goes on raises the platform's EConvertError.
  double GetFeatValDouble(int fix, int obj) const;
  TTriState GetFeatValTriState(int fix, int obj) const;
  void SetFeatValStr(int fix, int obj, const std::string& s);
  void SetFeatValint(int fix, int obj, int64_t v);
  // Non-finite values are refused for double features: their texts would not read back.
  void SetFeatValDouble(int fix, int obj, double x);
  void SetFeatValTriState(int fix, int obj, TTriState t);

  // Sets the value of every object; False when fix lies outside 1..NFeatures.
  bool Fill(int fix, const std::string& FeatVal);
  bool Fill(int fix, int64_t FeatVal);
  bool Fill(int fix, int FeatVal) { return Fill(fix, int64_t{FeatVal}); }
  bool Fill(int fix, double FeatVal);
  bool Fill(int fix, TTriState FeatVal);

  // False, keeping the old sizes, when memory runs out.
  bool Resize(int NFeats, int NObjs);
  void Clear();
  // "0" for integer and double features, empty texts for the others.
  void ResetToDefault();
  void ClearObject(int obj);
  void ClearFeature(int feat);
  void InsertObject(int obj);
  void RemoveObject(int obj);
  void InsertFeature(int feat);
  void CopyObject(int Source, int Target);
  // The first feature with that name (A..Z ignoring case) or number; -1 when none.
  int FindFeatName(const std::string& Name) const;
  int FindFeatNum(int Num) const;

  // Writes the file whole or not at all; raises the platform's I/O errors. A matrix the reader
  // could not give back is refused, nothing written, with Message saying why: -1 more than
  // 65536 features, -2 more than 4 Mi values, -3 a line beyond 64 KiB, -4 a text holding CR or
  // LF. 0 when written.
  int Save(const std::string& FName, std::string* Message = nullptr) const;
  int SaveToOpenFile(TTextFile& F, std::string* Message = nullptr) const;
  // 0 read, -1 no such file, -2 no section found, -3 read or format error; on failure the
  // matrix keeps what it held.
  int Load(const std::string& FName);
  // 0 read, -1 no section found, -2 read or format error (what was read stays). A file holds
  // lines of at most 64 KiB, at most 65536 features and 4 Mi values (features times objects),
  // one line per value at most and no more than 1 MiB of lines outside its sections, so
  // foreign input can neither exhaust memory nor keep the reader going for ever.
  int LoadFromOpenFile(TTextFile& F);

  TNotifyEvent OnChange;

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  void Changed();
  bool InsideFeat(int fix) const { return fix >= 1 && fix <= FNFeats; }
  bool Inside(int fix, int obj) const { return InsideFeat(fix) && obj >= 1 && obj <= FNObjs; }
  const std::string& Value(int fix, int obj) const;
  std::string& Value(int fix, int obj);
  [[noreturn]] void Fail(const std::string& Tail) const;
  // The value checked against the feature's kind, raising the invalid-value error.
  void CheckValue(int fix, const std::string& s) const;
  std::string DefaultValue(int fix) const;
  void WriteFile(const std::function<void(const std::string&)>& Out) const;
  int CheckSavable(std::string& Message) const;
  int ReadDefinitions(TTextFile& F, const std::string& Numbers);
  int ReadValues(TTextFile& F, const std::string& Numbers, int64_t& Skipped);

  int FNFeats = 0;
  int FNObjs = 0;
  std::vector<TFeatProps> FFeatProps;        // [feature - 1]
  std::vector<TStrArray> FFeatVals;          // [feature - 1][object - 1]
};

// ---------------------------------------------------------------------------------------------

namespace detail {
// Operation applied bit by bit to the byte a of this container and the byte b of the other.
uint8_t CombineBits(uint8_t a, uint8_t b, TLogicOp Operation);
// Lets the CRC-32 and SHA-1 routines use the processor's carry-less multiply and SHA
// instructions where present (the default), or only the portable code; returns the previous
// setting. Tests use it to hold both paths to the same results.
bool UseProcessorExtensions(bool On);
}  // namespace detail

}  // namespace quor
