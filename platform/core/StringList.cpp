// TStrings' generic operations (name=value pairs, delimited text, files) written on the
// primitives of a descendant, and TStringList's storage, sorting and change events.
#include "platform/core/StringList.h"

#include <algorithm>

#include "platform/core/SafeSave.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"

namespace quor {

// ---- TStrings -------------------------------------------------------------------------------

TStrings::~TStrings() = default;

// Always raises, so callers such as CheckIndex need no return after it.
void TStrings::Error(const char* Msg, int Data) const {
  throw EStringListError(Format(Msg, Data));
}

// Built from Delete and InsertObject, with the object fetched first because Delete drops it. A
// descendant whose Delete frees objects must override this, as TStringList does.
void TStrings::Put(int Index, const std::string& S) {
  TObject* obj = GetObject(Index);
  BeginUpdate();
  Delete(Index);
  InsertObject(Index, S, obj);
  EndUpdate();
}

// By default no objects are kept: reading gives null and storing does nothing.
TObject* TStrings::GetObject(int) const { return nullptr; }
void TStrings::PutObject(int, TObject*) {}

// Relies on Insert, whereas TStringList makes Insert call InsertObject; a descendant doing that
// must override both, or they would call each other forever.
void TStrings::InsertObject(int Index, const std::string& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

int TStrings::Add(const std::string& S) {
  const int i = Count();
  Insert(i, S);
  return i;
}

// Uses the index Add returns, since a descendant may place the line elsewhere than at the end.
int TStrings::AddObject(const std::string& S, TObject* AObject) {
  const int i = Add(S);
  PutObject(i, AObject);
  return i;
}

void TStrings::AddStrings(TStrings* Strings) {
  if (!Strings) return;
  BeginUpdate();
  // Copy first: Strings may be this list.
  std::vector<std::pair<std::string, TObject*>> items;
  // Reading from this list while adding to it would never end, as Count would grow with each line.
  for (int i = 0; i < Strings->Count(); ++i) items.emplace_back(Strings->Get(i), Strings->GetObject(i));
  // Only the pointers are copied, so both lists then refer to the same objects and at most one of
  // them may own them.
  for (const auto& [s, o] : items) AddObject(s, o);
  EndUpdate();
}

void TStrings::AddStrings(const std::vector<std::string>& Strings) {
  BeginUpdate();
  for (const std::string& s : Strings) Add(s);
  EndUpdate();
}

void TStrings::Exchange(int Index1, int Index2) {
  BeginUpdate();
  // The first line and its object are kept aside, since the next steps overwrite them.
  const std::string s = Get(Index1);
  TObject* o = GetObject(Index1);
  Put(Index1, Get(Index2));
  PutObject(Index1, GetObject(Index2));
  Put(Index2, s);
  PutObject(Index2, o);
  EndUpdate();
}

void TStrings::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  BeginUpdate();
  const std::string s = Get(CurIndex);
  TObject* o = GetObject(CurIndex);
  Delete(CurIndex);
  // NewIndex counts after the removal: moving 0 to 2 in A B C D gives B C A D.
  InsertObject(NewIndex, s, o);
  EndUpdate();
}

// Compares text byte for byte and in order, whatever CompareStrings would say; objects are not
// compared.
bool TStrings::Equals(TStrings* Strings) const {
  if (!Strings || Strings->Count() != Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (Get(i) != Strings->Get(i)) return false;
  return true;
}

// IndexOf and IndexOfName both go through this, so overriding it changes how lines and names are
// matched.
int TStrings::CompareStrings(const std::string& S1, const std::string& S2) const {
  return AnsiCompareText(S1, S2);
}

int TStrings::IndexOf(const std::string& S) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(Get(i), S) == 0) return i;
  return -1;
}

int TStrings::IndexOfName(const std::string& Name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string s = Get(i);
    // The first separator divides the line, so "a=b=c" has the name "a" and the value "b=c". Lines
    // without one are skipped.
    const size_t p = s.find(name_value_separator_);
    if (p != std::string::npos && CompareStrings(s.substr(0, p), Name) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(TObject* AObject) const {
  for (int i = 0; i < Count(); ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

std::string TStrings::Names(int Index) const {
  const std::string s = Get(Index);
  const size_t p = s.find(name_value_separator_);
  // A line without a separator has neither name nor value; ValueFromIndex returns an empty string
  // for it too.
  return p == std::string::npos ? std::string() : s.substr(0, p);
}

std::string TStrings::ValueFromIndex(int Index) const {
  const std::string s = Get(Index);
  const size_t p = s.find(name_value_separator_);
  return p == std::string::npos ? std::string() : s.substr(p + 1);
}

void TStrings::SetValueFromIndex(int Index, const std::string& Value) {
  Put(Index, Names(Index) + name_value_separator_ + Value);
}

// An absent name and a name with an empty value give the same result; IndexOfName tells them
// apart.
std::string TStrings::Values(const std::string& Name) const {
  const int i = IndexOfName(Name);
  return i < 0 ? std::string() : ValueFromIndex(i);
}

// An empty Value removes the line, or does nothing when the name is absent. Otherwise the first
// line with that name is replaced, or a new one added.
void TStrings::SetValues(const std::string& Name, const std::string& Value) {
  const int i = IndexOfName(Name);
  if (!Value.empty()) {
    const std::string line = Name + name_value_separator_ + Value;
    if (i < 0) Add(line);
    else Put(i, line);
  } else if (i >= 0) {
    Delete(i);
  }
}

std::string TStrings::Text() const {
  std::string r;
  for (int i = 0; i < Count(); ++i) {
    r += Get(i);
    // The last line gets an end too. SetText adds no empty line for it, so lines without breaks of
    // their own survive the round trip.
    r += "\r\n";
  }
  return r;
}

// Accepts CR LF, LF and a lone CR, even mixed: "a\r\n\nb" gives "a", "" and "b".
void TStrings::SetText(const std::string& Value) {
  BeginUpdate();
  Clear();
  size_t i = 0;
  const size_t n = Value.size();
  while (i < n) {
    const size_t start = i;
    while (i < n && Value[i] != '\r' && Value[i] != '\n') ++i;
    Add(Value.substr(start, i - start));
    if (i < n && Value[i] == '\r') {
      ++i;
      // An LF straight after a CR belongs to the same line end.
      if (i < n && Value[i] == '\n') ++i;
    } else if (i < n) {
      ++i;  // LF
    }
  }
  EndUpdate();
}

std::string TStrings::DelimitedTextWith(char Delim, char Quote) const {
  const int n = Count();
  // A single empty line is written as a pair of quotes, as plain empty text would read back as no
  // lines at all.
  if (n == 1 && Get(0).empty()) return std::string(2, Quote);
  std::string r;
  for (int i = 0; i < n; ++i) {
    const std::string s = Get(i);
    bool quote = false;
    for (char c : s) {
      const auto u = static_cast<unsigned char>(c);
      // Quotes are needed wherever the reader would split or misread the item. Blanks count only
      // when they separate items, so "a b" is quoted unless the delimiter is strict.
      if (c == Quote || c == Delim || (!strict_delimiter_ && u <= ' ') || u == 0) {
        quote = true;
        break;
      }
    }
    if (i > 0) r += Delim;
    r += quote ? AnsiQuotedStr(s, Quote) : s;
  }
  return r;
}

// Reads what DelimitedTextWith writes. With a comma and double quotes, the text a, "b ""c""",d
// gives three items: a, then b "c", then d. Unless the delimiter is strict, blanks separate items
// as well, so "a b,c" also gives three.
void TStrings::SetDelimitedTextWith(const std::string& Value, char Delim, char Quote) {
  // A zero byte is not a blank, so it stays part of its item.
  auto blank = [](char c) { return c != 0 && static_cast<unsigned char>(c) <= ' '; };
  const size_t n = Value.size();
  size_t p = 0;
  BeginUpdate();
  Clear();
  if (!strict_delimiter_)
    while (p < n && blank(Value[p])) ++p;
  while (p < n) {
    std::string s;
    // A quote is special only at the start of an item; further on it is ordinary text.
    if (Value[p] == Quote) {
      // Quoted item: doubled quotes stand for one; an unclosed quote runs to the end.
      ++p;
      while (p < n) {
        if (Value[p] == Quote) {
          if (p + 1 < n && Value[p + 1] == Quote) {
            s += Quote;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        s += Value[p++];
      }
    } else {
      // A delimiter met at once makes an empty item, so "a,,b" gives three.
      const size_t start = p;
      while (p < n && Value[p] != Delim && (strict_delimiter_ || !blank(Value[p]))) ++p;
      s = Value.substr(start, p - start);
    }
    Add(s);
    if (!strict_delimiter_)
      while (p < n && blank(Value[p])) ++p;
    if (p < n && Value[p] == Delim) {
      if (p + 1 == n) Add(std::string());  // a trailing delimiter ends with an empty item
      ++p;
      if (!strict_delimiter_)
        while (p < n && blank(Value[p])) ++p;
    }
  }
  EndUpdate();
}

std::string TStrings::DelimitedText() const { return DelimitedTextWith(delimiter_, quote_char_); }

void TStrings::SetDelimitedText(const std::string& Value) {
  SetDelimitedTextWith(Value, delimiter_, quote_char_);
}

std::string TStrings::CommaText() const { return DelimitedTextWith(',', '"'); }

void TStrings::SetCommaText(const std::string& Value) { SetDelimitedTextWith(Value, ',', '"'); }

// Calls nest, and only the outermost pair reaches SetUpdateState. The count goes up before that
// call and down before the one in EndUpdate.
void TStrings::BeginUpdate() {
  if (update_count_++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored, so the count never goes negative.
  if (update_count_ > 0 && --update_count_ == 0) SetUpdateState(false);
}

// A hook for descendants that report changes; TStringList raises its events from it.
void TStrings::SetUpdateState(bool) {}

void TStrings::LoadFromFile(const std::string& FileName) {
  TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&f);
}

void TStrings::LoadFromStream(TStream* Stream) {
  // Reads from the current position on, not from the start, so text may follow other data in the
  // stream.
  const int64_t size = Stream->Size() - Stream->Position();
  std::string s(static_cast<size_t>(std::max<int64_t>(0, size)), '\0');
  // A short read trims the buffer, so no zero bytes are taken for text.
  s.resize(static_cast<size_t>(Stream->Read(s.data(), static_cast<int64_t>(s.size()))));
  // Drops the UTF-8 byte order mark, which would otherwise become part of the first line.
  if (s.compare(0, 3, "\xEF\xBB\xBF") == 0) s.erase(0, 3);
  SetText(s);
}

void TStrings::SaveToFile(const std::string& FileName) {
  SaveFileSafely(FileName, [this](TStream& Stream) { SaveToStream(&Stream); });
}

void TStrings::SaveToStream(TStream* Stream) {
  const std::string s = Text();
  // Raises on a short write, which lets SaveFileSafely give up and keep the old file.
  Stream->WriteBuffer(s.data(), static_cast<int64_t>(s.size()));
}

void TStrings::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TStrings*>(Source)) {
    // Clearing this list would empty the source as well.
    if (src == this) return;
    BeginUpdate();
    Clear();
    delimiter_ = src->delimiter_;
    quote_char_ = src->quote_char_;
    name_value_separator_ = src->name_value_separator_;
    strict_delimiter_ = src->strict_delimiter_;
    AddStrings(src);
    EndUpdate();
    return;
  }
  TPersistent::Assign(Source);
}

// ---- TStringList ----------------------------------------------------------------------------

TStringList::~TStringList() {
  // The handlers go first, so nothing that happens while the owned objects are freed can call
  // them.
  OnChange = nullptr;
  OnChanging = nullptr;
  if (owns_objects_)
    for (Item& it : items_) delete it.object;
}

void TStringList::CheckIndex(int Index) const {
  // In a list of three lines, 0 to 2 pass and 3 raises; an empty list refuses every index.
  if (Index < 0 || Index >= Count()) Error("List index out of bounds (%d)", Index);
}

// Silent inside an update block; SetUpdateState calls it once when the outermost block ends, so
// many edits give one OnChange.
void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

// Called before the list is touched, so the handler still sees the old lines.
void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::SetUpdateState(bool Updating) {
  // Called as the outermost update begins (count already 1) or ends (count back to 0).
  if (Updating) {
    // Raised directly, since the count is already 1 and Changing would stay silent.
    if (OnChanging) OnChanging(this);
  } else {
    Changed();
  }
}

std::string TStringList::Get(int Index) const {
  CheckIndex(Index);
  return items_[Index].text;
}

void TStringList::Put(int Index, const std::string& S) {
  // New text in place could break the order that Find depends on.
  if (sorted_) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(Index);
  Changing();
  items_[Index].text = S;
  Changed();
}

TObject* TStringList::GetObject(int Index) const {
  CheckIndex(Index);
  return items_[Index].object;
}

void TStringList::PutObject(int Index, TObject* AObject) {
  CheckIndex(Index);
  // Not freed even when owned: callers swap objects between lines this way.
  Changing();
  items_[Index].object = AObject;
  Changed();
}

// The index must be checked already. There is no test for a sorted list, since AddObject comes
// here with the place Find gave it.
void TStringList::InsertItem(int Index, const std::string& S, TObject* AObject) {
  Changing();
  items_.insert(items_.begin() + Index, Item{S, AObject});
  Changed();
}

void TStringList::Insert(int Index, const std::string& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(int Index, const std::string& S, TObject* AObject) {
  if (sorted_) throw EStringListError("Operation not allowed on sorted list");
  // Count itself is allowed and appends.
  if (Index < 0 || Index > Count()) Error("List index out of bounds (%d)", Index);
  InsertItem(Index, S, AObject);
}

void TStringList::Delete(int Index) {
  CheckIndex(Index);
  Changing();
  // Kept aside because the erase drops it; the object is freed only once its line has left the
  // list.
  TObject* obj = items_[Index].object;
  items_.erase(items_.begin() + Index);
  if (owns_objects_) delete obj;
  Changed();
}

void TStringList::Clear() {
  // An empty list raises no events.
  if (items_.empty()) return;
  Changing();
  std::vector<Item> old;
  // The list is already empty while the objects are freed, so code run by their destructors finds
  // no dangling pointers in it.
  old.swap(items_);
  if (owns_objects_)
    for (Item& it : old) delete it.object;
  Changed();
}

int TStringList::Add(const std::string& S) { return AddObject(S, nullptr); }

int TStringList::AddObject(const std::string& S, TObject* AObject) {
  int index = Count();
  // Find sets index even when it finds nothing: adding "b" to "a", "c" gives 1, the place that
  // keeps the order. An unsorted list appends and does not look for duplicates.
  if (sorted_ && Find(S, index)) {
    switch (duplicates_) {
      // AObject is neither stored nor freed here, so it stays with the caller; the index is that
      // of the line already present.
      case dupIgnore: return index;
      case dupError: throw EStringListError("String list does not allow duplicates");
      case dupAccept: break;
    }
  }
  InsertItem(index, S, AObject);
  return index;
}

void TStringList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  // Text and object change places together, and no line is deleted, so owned objects survive.
  std::swap(items_[Index1], items_[Index2]);
  Changed();
}

void TStringList::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  // Checked before anything moves, so a refused move loses no line.
  if (sorted_) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  Changing();
  // Taken out directly because Delete would free an owned object.
  Item it = std::move(items_[CurIndex]);
  items_.erase(items_.begin() + CurIndex);
  items_.insert(items_.begin() + NewIndex, std::move(it));
  Changed();
}

int TStringList::CompareStrings(const std::string& S1, const std::string& S2) const {
  return case_sensitive_ ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

bool TStringList::Find(const std::string& S, int& Index) const {
  // Lower bound: with dupAccept the first of equal lines.
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int c = CompareStrings(items_[mid].text, S);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        // Without accepted duplicates one match is enough: lo passes hi and the loop ends at mid.
        if (duplicates_ != dupAccept) lo = mid;
      }
    }
  }
  // When nothing matched, this is where S would have to be inserted.
  Index = lo;
  return found;
}

int TStringList::IndexOf(const std::string& S) const {
  // An unsorted list must be searched line by line.
  if (!sorted_) return TStrings::IndexOf(S);
  int i;
  return Find(S, i) ? i : -1;
}

void TStringList::QuickSort(int L, int R, const TStringListSortCompare& Compare) {
  // Hoare partitioning over the list itself, since Compare reads lines by index. The bounds
  // checks keep an inconsistent comparison from running off the range.
  while (L < R) {
    int i = L, j = R, p = (L + R) / 2;
    while (i <= j) {
      while (i < R && Compare(this, i, p) < 0) ++i;
      while (j > L && Compare(this, j, p) > 0) --j;
      if (i <= j) {
        if (i != j) std::swap(items_[i], items_[j]);
        if (p == i) p = j;
        else if (p == j) p = i;
        // Both move on even after an equal pair, which is what ends the loop.
        ++i;
        --j;
      }
    }
    // Recurse into the smaller part so the depth stays logarithmic.
    if (j - L < R - i) {
      if (L < j) QuickSort(L, j, Compare);
      L = i;
    } else {
      if (i < R) QuickSort(i, R, Compare);
      R = j;
    }
  }
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
  // A sorted list keeps its own order, since another one would mislead Find. Fewer than two lines
  // need no sorting and raise no events.
  if (sorted_ || Count() < 2) return;
  Changing();
  // Lines that compare equal may change places, as this sort is not stable. One pair of events
  // covers the whole sort.
  QuickSort(0, Count() - 1, Compare);
  Changed();
}

void TStringList::Sort() {
  CustomSort([](TStringList* List, int I, int J) {
    // Goes through CompareStrings, so the sort and Find agree on the order, including case
    // sensitivity.
    return List->CompareStrings(List->items_[I].text, List->items_[J].text);
  });
}

void TStringList::SetSorted(bool Value) {
  if (sorted_ == Value) return;
  // Sorted before the flag is raised, because CustomSort returns at once on a sorted list. Turning
  // the flag off leaves the lines as they are.
  if (Value) Sort();
  sorted_ = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (case_sensitive_ == Value) return;
  case_sensitive_ = Value;
  if (sorted_) {
    // Lowered so that Sort does its work; without a new sort Find would search by an order the
    // lines no longer have.
    sorted_ = false;
    Sort();
    sorted_ = true;
  }
}

}  // namespace quor
