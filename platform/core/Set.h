// TSet: a set of the values of an enumeration, the C++ form of Pascal's "set of".
// Stands on the standard library alone; values must lie in 0..Bits-1.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace quor {

// Keeps one bit per value in an array of 64-bit words: value 70 is bit 6 of the second word.
// Include and Exclude change the set in place and return it, so calls can be chained. The binary
// operators build a new set word by word, and the compound ones assign that result back. Index
// turns a value into its bit number, which the single-value methods check against Bits before they
// touch a word.
template <typename E, unsigned Bits = 64>
class TSet {
  static_assert(Bits > 0 && Bits <= 256, "TSet holds at most 256 values");
  // Rounded up, so 64 values take one word and 65 take two.
  static constexpr unsigned kWords = (Bits + 63) / 64;

 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> values) {
    for (E v : values) Include(v);
  }

  constexpr bool Contains(E v) const {
    const unsigned i = Index(v);
    // The range test comes first, so a value outside the set is simply not a member and never
    // indexes past the array.
    return i < Bits && ((words_[i / 64] >> (i % 64)) & 1u) != 0;
  }
  constexpr TSet& Include(E v) {
    const unsigned i = Index(v);
    // The one must be 64 bits wide, since shifting an int by 32 or more is undefined. A value out
    // of range is ignored.
    if (i < Bits) words_[i / 64] |= uint64_t{1} << (i % 64);
    return *this;
  }
  constexpr TSet& Exclude(E v) {
    const unsigned i = Index(v);
    if (i < Bits) words_[i / 64] &= ~(uint64_t{1} << (i % 64));
    return *this;
  }
  constexpr bool Empty() const {
    for (uint64_t w : words_)
      if (w) return false;
    return true;
  }
  constexpr void Clear() {
    for (uint64_t& w : words_) w = 0;
  }
  // Number of members.
  constexpr int Count() const {
    int n = 0;
    for (uint64_t w : words_) n += __builtin_popcountll(w);
    return n;
  }
  // The members as a bit mask (value v is bit v); only for sets of at most 64 values.
  constexpr uint64_t Mask() const { return words_[0]; }
  // Fills the first word only; in a larger set the values from 64 up stay absent.
  static constexpr TSet FromMask(uint64_t m) {
    TSet s;
    s.words_[0] = m;
    return s;
  }

  constexpr TSet operator+(const TSet& o) const {
    TSet r;
    for (unsigned k = 0; k < kWords; ++k) r.words_[k] = words_[k] | o.words_[k];
    return r;
  }
  constexpr TSet operator-(const TSet& o) const {
    TSet r;
    // {1, 3} - {3, 5} keeps only 1: members of o that are absent here have no effect.
    for (unsigned k = 0; k < kWords; ++k) r.words_[k] = words_[k] & ~o.words_[k];
    return r;
  }
  constexpr TSet operator*(const TSet& o) const {
    TSet r;
    for (unsigned k = 0; k < kWords; ++k) r.words_[k] = words_[k] & o.words_[k];
    return r;
  }
  constexpr TSet operator+(E v) const { TSet r = *this; return r.Include(v); }
  constexpr TSet operator-(E v) const { TSet r = *this; return r.Exclude(v); }
  constexpr TSet& operator+=(const TSet& o) { return *this = *this + o; }
  constexpr TSet& operator-=(const TSet& o) { return *this = *this - o; }
  constexpr TSet& operator*=(const TSet& o) { return *this = *this * o; }
  constexpr TSet& operator+=(E v) { return Include(v); }
  constexpr TSet& operator-=(E v) { return Exclude(v); }
  // Subset and superset, as Pascal's <= and >=.
  constexpr bool operator<=(const TSet& o) const { return (*this - o).Empty(); }
  constexpr bool operator>=(const TSet& o) const { return o <= *this; }
  constexpr bool operator==(const TSet& o) const {
    for (unsigned k = 0; k < kWords; ++k)
      if (words_[k] != o.words_[k]) return false;
    return true;
  }
  constexpr bool operator!=(const TSet& o) const { return !(*this == o); }

 private:
  // A small negative value wraps to a huge unsigned one (-1 becomes 4294967295), so the callers'
  // single upper test rejects it too.
  static constexpr unsigned Index(E v) {
    if constexpr (std::is_enum_v<E>)
      return static_cast<unsigned>(static_cast<std::underlying_type_t<E>>(v));
    else
      return static_cast<unsigned>(v);
  }
  uint64_t words_[kWords] = {};
};

}  // namespace quor
