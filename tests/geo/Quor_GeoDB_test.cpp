// The geographic database: its files byte for byte, every kind of entry added, replaced,
// deleted and retrieved, the sorted indexes and lookups, lazy index writing, and damaged or
// outsized files failing cleanly.
#include "geo/Quor_GeoDB.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/FileUtils.h"
#include "tests/TestSupport.h"

namespace quor {
namespace {

constexpr TDateTime kDate = 45000.5;  // 2023-03-15 12:00

std::string Hex(const std::string& Bytes) {
  static const char* digits = "0123456789abcdef";
  std::string h;
  for (unsigned char c : Bytes) {
    h += digits[c >> 4];
    h += digits[c & 15];
  }
  return h;
}

int32_t Int32At(const std::string& Bytes, size_t Offset) {
  int32_t v;
  std::memcpy(&v, Bytes.data() + Offset, 4);
  return v;
}

TgdbPolygon Points(std::initializer_list<std::pair<float, float>> P) {
  TgdbPolygon poly;
  for (auto [lat, lon] : P) poly.push_back({lat, lon});
  return poly;
}

class Quor_GeoDB : public test::TempFolderTest {
 protected:
  Quor_GeoDB() : TempFolderTest("quor-geodb") {}
  void SetUp() override {
    TempFolderTest::SetUp();
    base_ = Path("atlas");
    db_ = std::make_unique<TGeoDB>(nullptr);
    db_->SetName("GeoDB1");
    db_->SetDBName(base_ + ".quorgds");
  }
  void TearDown() override {
    db_.reset();
    TempFolderTest::TearDown();
  }
  std::string File(const char* Ext) const { return base_ + Ext; }
  int AddTownAt(const std::string& Name, float Lat, float Lon) {
    return db_->AddTown(Name, kDate, 0, {Lat, Lon}, 0, 0, 0);
  }
  void Reopen() {
    db_->SetDBName("");
    db_->SetDBName(base_);
  }
  // Every index row names each entry once and carries that entry's value.
  void ExpectIndexesConsistent() {
    const int n = db_->NumEntries();
    for (int r = 1; r <= n; ++r) {
      const TIxItemIDRec id = db_->IxItemID(r);
      EXPECT_EQ(db_->Data(id.index).ItemId, id.ItemID) << "row " << r;
      const TIxLLRec lat = db_->IxLatLow(r);
      EXPECT_EQ(db_->Data(lat.index).LatLow, lat.LLValue) << "row " << r;
      if (r > 1) {
        EXPECT_LE(db_->IxItemID(r - 1).ItemID, id.ItemID);
        EXPECT_LE(db_->IxLatLow(r - 1).LLValue, lat.LLValue);
        EXPECT_LE(db_->IxLongHigh(r - 1).LLValue, db_->IxLongHigh(r).LLValue);
      }
    }
  }

  std::string base_;
  std::unique_ptr<TGeoDB> db_;
};

// ---- files -----------------------------------------------------------------------------------

TEST_F(Quor_GeoDB, NewDatabaseHasEmptyIndexesAndASystemRecord) {
  EXPECT_EQ(db_->DBName(), base_);  // the extension given is stripped
  for (const char* ext : {".quorgi0", ".quorgi1", ".quorgi2", ".quorgi3", ".quorgi4", ".quorgds"}) {
    ASSERT_TRUE(FileExists(File(ext))) << ext;
    EXPECT_EQ(FileSizeByName(File(ext)), 0) << ext;
  }
  const std::string sys = Contents(File(".quorgdd"));
  ASSERT_EQ(sys.size(), 260u);
  EXPECT_EQ(Int32At(sys, 0), 0);  // HighestID
  EXPECT_EQ(Int32At(sys, 4), 4);  // DBVersion
  EXPECT_EQ(sys.substr(8), std::string(252, '\0'));
  EXPECT_EQ(db_->NumEntries(), 0);
  EXPECT_EQ(db_->DBVersion(), 4);
  // With no entries the indexed properties give empty records.
  EXPECT_EQ(db_->Data(1).ItemKind, gitUndefined);
  EXPECT_EQ(db_->Data(1).BlobOffset, -1);
  EXPECT_EQ(db_->IxLatLow(5).index, 0);
}

TEST_F(Quor_GeoDB, SmallDatabaseByteForByte) {
  ASSERT_EQ(db_->AddTown("Graz", kDate, 3, {47.0f, 15.5f}, 353, 2, 7), 1);
  ASSERT_EQ(db_->AddRiver("Mur", Points({{47.5f, 14.0f}, {46.5f, 16.0f}}), kDate, 1, 0, 0, 0, 0,
                          0, 5, -1),
            2);
  TMetaInfo meta;
  meta.Keywords = "k";
  meta.Comment = "c";
  const char content[] = "abc";
  ASSERT_EQ(db_->AddBLOB("Bl\xc3\xbc", kDate, 0, -1, 1, -2, 2, 0, 9, 0, meta, content, 3), 3);
  db_->SetDescription("test");

  // Read back once with Python's struct module (values of the summary records):
  //   for i in range(3): struct.unpack_from('<i60pfB3xiidi4fB3xiB3x', data, 120*i)
  //   (1, b'Graz', 353.0, 2, 7, -1, 45000.5, 3, 47.0, 47.0, 15.5, 15.5, 1, 0, 0)
  //   (2, b'Mur', 0.0, 5, -1, 260, 45000.5, 1, 46.5, 47.5, 14.0, 16.0, 4, 2, 0)
  //   (3, b'Bl\xfc', 0.0, 9, 0, 276, 45000.5, 0, -1.0, 1.0, -2.0, 2.0, 7, 3, 0)
  // and every name field filled with spaces behind its characters.
  // Per record: id, name (length, characters, blanks), altitude, class and padding, tag,
  // offset, date, state, the box, kind and padding, points or size, closed and padding.
  std::string blanks55, blanks56;
  for (int i = 0; i < 55; ++i) blanks55 += "20";
  blanks56 = blanks55 + "20";
  const std::string expected =
      "01000000" "044772617a" + blanks55 + "0080b043" "02000000" "07000000" "ffffffff"
      "0000000010f9e540" "03000000" "00003c42" "00003c42" "00007841" "00007841" "01000000"
      "00000000" "00000000"
      "02000000" "034d7572" + blanks56 + "00000000" "05000000" "ffffffff" "04010000"
      "0000000010f9e540" "01000000" "00003a42" "00003e42" "00006041" "00008041" "04000000"
      "02000000" "00000000"
      "03000000" "03426cfc" + blanks56 + "00000000" "09000000" "00000000" "14010000"
      "0000000010f9e540" "00000000" "000080bf" "0000803f" "000000c0" "00000040" "07000000"
      "03000000" "00000000";
  EXPECT_EQ(Hex(Contents(File(".quorgds"))), expected);
  // Index rows (value, 0-based entry), values ascending.
  EXPECT_EQ(Hex(Contents(File(".quorgi0"))), "0100000000000000" "0200000001000000" "0300000002000000");
  EXPECT_EQ(Hex(Contents(File(".quorgi1"))), "000080bf02000000" "00003a4201000000" "00003c4200000000");
  EXPECT_EQ(Hex(Contents(File(".quorgi4"))), "0000004002000000" "0000784100000000" "0000804101000000");
  // Data file: system record, the river's two points, the BLOB's meta block and content.
  const std::string data = Contents(File(".quorgdd"));
  ASSERT_EQ(data.size(), 260u + 16 + 1024 + 3);
  EXPECT_EQ(Hex(data.substr(0, 14)), "0300000004000000047465737400");
  EXPECT_EQ(Hex(data.substr(260, 16)), "00003e4200006041" "00003a4200008041");
  EXPECT_EQ(Hex(data.substr(276, 3)), "016b00");       // Keywords "k"
  EXPECT_EQ(Hex(data.substr(276 + 768, 3)), "016300");  // Comment "c"
  EXPECT_EQ(data.substr(276 + 1024), "abc");
  // What the Python reader gave, read back through the component as well.
  Reopen();
  EXPECT_EQ(db_->Data(3).Name, "Bl\xc3\xbc");
  EXPECT_EQ(db_->Data(2).BlobOffset, 260);
  EXPECT_EQ(db_->Description(), "test");
}

// ---- adding ----------------------------------------------------------------------------------

TEST_F(Quor_GeoDB, AddingNumbersEntriesAndGivesIdentifiers) {
  EXPECT_EQ(AddTownAt("A", 1, 1), 1);
  EXPECT_EQ(AddTownAt("B", 2, 2), 2);
  EXPECT_EQ(db_->NumEntries(), 2);
  EXPECT_EQ(db_->Data(1).ItemId, 1);
  EXPECT_EQ(db_->Data(2).ItemId, 2);
  EXPECT_EQ(db_->Data(1).BlobOffset, -1);
  EXPECT_EQ(db_->Data(1).ItemKind, gitTown);
  EXPECT_EQ(db_->Data(1).NumPoints, 0);
  EXPECT_FALSE(db_->Data(1).Closed);
  // ix is clamped to the entries.
  EXPECT_EQ(db_->Data(0).ItemId, 1);
  EXPECT_EQ(db_->Data(99).ItemId, 2);
  EXPECT_EQ(ExtractLocation(db_->Data(2)).Latit, 2);
  // Identifiers are never given twice, also across a reopening.
  Reopen();
  EXPECT_EQ(AddTownAt("C", 3, 3), 3);
  EXPECT_EQ(db_->Data(3).ItemId, 3);
}

TEST_F(Quor_GeoDB, PolygonKindsComputeTheirBoxAndClosedFlag) {
  const TgdbPolygon poly = Points({{10, 20}, {-5, 30}, {12, 25}});
  using AddFn = int (*)(TGeoDB&, const TgdbPolygon&);
  struct Case {
    TgdbItem kind;
    bool closed;
    AddFn add;
  } cases[] = {
      {gitBorder, true, [](TGeoDB& d, const TgdbPolygon& p) { return d.AddBorder("b", p, true, kDate, 0, 0, 0, 0, 0, 0, 0, 0); }},
      {gitCity, false, [](TGeoDB& d, const TgdbPolygon& p) { return d.AddCity("c", p, false, kDate, 0, 0, 0, 0, 0, 0, 0, 0); }},
      {gitLake, true, [](TGeoDB& d, const TgdbPolygon& p) { return d.AddLake("l", p, kDate, 0, 0, 0, 0, 0, 0, 0, 0); }},
      {gitRiver, false, [](TGeoDB& d, const TgdbPolygon& p) { return d.AddRiver("r", p, kDate, 0, 0, 0, 0, 0, 0, 0, 0); }},
      {gitRoad, false, [](TGeoDB& d, const TgdbPolygon& p) { return d.AddRoad("d", p, kDate, 0, 0, 0, 0, 0, 0, 0, 0); }},
      {gitRoute, false, [](TGeoDB& d, const TgdbPolygon& p) { return d.AddRoute("t", p, kDate, 0, 0, 0, 0, 0, 0, 0, 0); }},
  };
  for (const Case& c : cases) {
    const int n = c.add(*db_, poly);
    const TgdbData d = db_->Data(n);
    EXPECT_EQ(d.ItemKind, c.kind);
    EXPECT_EQ(d.Closed, c.closed) << GDB_ITEMNAMES[c.kind];
    EXPECT_EQ(d.LatLow, -5);
    EXPECT_EQ(d.LatHigh, 12);
    EXPECT_EQ(d.LongLow, 20);
    EXPECT_EQ(d.LongHigh, 30);
    EXPECT_EQ(d.NumPoints, 3);
    TgdbPolygon back;
    ASSERT_TRUE(db_->RetrievePolygon(n, back));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1].Latit, -5);
    EXPECT_EQ(back[1].Longit, 30);
  }
  // Without points the box stays at its starting values, whatever the caller passed.
  const int n = db_->AddRiver("empty", {}, kDate, 0, 1, 2, 3, 4, 0, 0, 0);
  const TgdbData d = db_->Data(n);
  EXPECT_EQ(d.LatLow, 90);
  EXPECT_EQ(d.LatHigh, -90);
  EXPECT_EQ(d.LongLow, 180);
  EXPECT_EQ(d.LongHigh, -180);
  EXPECT_EQ(d.NumPoints, 0);
}

TEST_F(Quor_GeoDB, NamesAreCutTo59CharactersOfTheCodePage) {
  const std::string longName(70, 'x');
  const int n = AddTownAt(longName, 0, 0);
  EXPECT_EQ(db_->Data(n).Name, std::string(59, 'x'));
  // Stored as Windows-1252, read back as UTF-8.
  const int z = AddTownAt("Z\xc3\xbcrich", 0, 0);
  Reopen();
  EXPECT_EQ(db_->Data(z).Name, "Z\xc3\xbcrich");
  const std::string recs = Contents(File(".quorgds"));
  EXPECT_EQ(recs.substr(120 + 4, 8), std::string("\x06Z\xfcrich ", 8));
}

TEST_F(Quor_GeoDB, ProgressOfAnAdd) {
  std::vector<int> seen;
  db_->OnPercentDone = [&](TObject*, int p) { seen.push_back(p); };
  db_->AddRiver("r", Points({{1, 1}, {2, 2}, {3, 3}, {4, 4}}), kDate, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 25, 50, 75, 100}));
  seen.clear();
  std::vector<char> blob(40000, 'q');
  db_->AddBLOB("b", kDate, 0, 0, 0, 0, 0, 0, 0, 0, TMetaInfo{}, blob.data(), 40000);
  // After each full buffer of 16384 bytes: 41 % and 82 %.
  EXPECT_EQ(seen, (std::vector<int>{0, 41, 82, 100}));
  seen.clear();
  db_->SetOnPercDoneEnabled(false);
  AddTownAt("quiet", 0, 0);
  EXPECT_TRUE(seen.empty());
}

// ---- sorted indexes and lookups --------------------------------------------------------------

TEST_F(Quor_GeoDB, EqualValueGoesInFrontOfTheRowTheSearchMet) {
  AddTownAt("a", 10, 0);
  AddTownAt("b", 20, 0);
  AddTownAt("c", 30, 0);
  AddTownAt("d", 20, 0);  // the search over rows 0..2 meets row 1 (20) first
  EXPECT_EQ(db_->IxLatLow(2).index, 4);
  EXPECT_EQ(db_->IxLatLow(3).index, 2);
  EXPECT_EQ(db_->IxLatLow(4).index, 3);
}

TEST_F(Quor_GeoDB, IndexRowsFollowTheSortedInsertionRule) {
  // Adds, replaces and deletes with many equal values, mirrored on a plain array through the
  // public SortIxInto: the rows must come out the same, row for row.
  TIxLLRecArray ref;
  const auto removeRow = [&](int32_t entry) {
    for (size_t r = 0; r < ref.size(); ++r)
      if (ref[r].index == entry) {
        ref.erase(ref.begin() + static_cast<long>(r));
        return;
      }
  };
  const auto insertRow = [&](float v, int32_t entry) {
    ref.push_back({});
    TGeoDB::SortIxInto(ref, {v, entry});
  };
  db_->SetLazyWrite(true);
  uint32_t seed = 12345;
  const auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int step = 0; step < 600; ++step) {
    const float v = static_cast<float>(next() % 40) - 20;  // many ties
    const int n = db_->NumEntries();
    const unsigned op = n < 10 ? 0 : next() % 4;
    if (op <= 1) {
      AddTownAt("t", v, 0);
      insertRow(v, n);
    } else if (op == 2) {
      const int e = 1 + static_cast<int>(next() % n);
      db_->ReplaceTown(e, "r", kDate, 0, {v, 0}, 0, 0, 0);
      removeRow(e - 1);
      insertRow(v, e - 1);
    } else {
      const int e = 1 + static_cast<int>(next() % n);
      db_->DeleteData(e);
      removeRow(e - 1);
      for (TIxLLRec& r : ref)
        if (r.index == n - 1) {
          r.index = e - 1;
          break;
        }
    }
    ASSERT_EQ(static_cast<int>(ref.size()), db_->NumEntries());
    for (int r = 1; r <= db_->NumEntries(); ++r) {
      ASSERT_EQ(db_->IxLatLow(r).LLValue, ref[r - 1].LLValue) << "step " << step << " row " << r;
      ASSERT_EQ(db_->IxLatLow(r).index, ref[r - 1].index + 1) << "step " << step << " row " << r;
    }
  }
  ExpectIndexesConsistent();
}

TEST_F(Quor_GeoDB, LargeIndexesKeepTheInsertionRuleAcrossTheirBlocks) {
  // Some thousand rows span several blocks of the in-memory layout. Falling values go in front
  // of all others, so every later block passes a row on; then random adds, replaces and
  // deletes with ties. The rows must match a plain array row for row, the lookups must give the
  // same rows before and after a save lays the rows out plainly, and the file must hold them.
  TIxLLRecArray ref;
  const auto removeRow = [&](int32_t entry) {
    for (size_t r = 0; r < ref.size(); ++r)
      if (ref[r].index == entry) {
        ref.erase(ref.begin() + static_cast<long>(r));
        return;
      }
  };
  const auto insertRow = [&](float v, int32_t entry) {
    ref.push_back({});
    TGeoDB::SortIxInto(ref, {v, entry});
  };
  const auto expectRows = [&](int step) {
    ASSERT_EQ(static_cast<int>(ref.size()), db_->NumEntries());
    for (int r = 1; r <= db_->NumEntries(); ++r) {
      ASSERT_EQ(db_->IxLatLow(r).LLValue, ref[r - 1].LLValue) << "step " << step << " row " << r;
      ASSERT_EQ(db_->IxLatLow(r).index, ref[r - 1].index + 1) << "step " << step << " row " << r;
    }
  };
  db_->SetLazyWrite(true);
  for (int i = 0; i < 1500; ++i) {
    const float v = 1000.f - static_cast<float>(i) * 0.5f;
    AddTownAt("f", v, 0);
    insertRow(v, i);
  }
  expectRows(-1);
  uint32_t seed = 777;
  const auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int step = 0; step < 1500; ++step) {
    const float v = static_cast<float>(next() % 1500) * 0.5f + 250.f;  // ties with the first rows
    const int n = db_->NumEntries();
    const unsigned op = next() % 4;
    if (op <= 1) {
      AddTownAt("t", v, 0);
      insertRow(v, n);
    } else if (op == 2) {
      const int e = 1 + static_cast<int>(next() % n);
      db_->ReplaceTown(e, "r", kDate, 0, {v, 0}, 0, 0, 0);
      removeRow(e - 1);
      insertRow(v, e - 1);
    } else {
      const int e = 1 + static_cast<int>(next() % n);
      db_->DeleteData(e);
      removeRow(e - 1);
      for (TIxLLRec& r : ref)
        if (r.index == n - 1) {
          r.index = e - 1;
          break;
        }
    }
    if (step % 100 == 0) expectRows(step);
  }
  expectRows(1500);
  std::vector<int> before;
  for (double v = 200; v <= 1010; v += 0.25) before.push_back(db_->GetClosestLatLowIx(v));
  db_->SetLazyWrite(false);
  size_t k = 0;
  for (double v = 200; v <= 1010; v += 0.25) ASSERT_EQ(db_->GetClosestLatLowIx(v), before[k++]) << v;
  const std::string file = test::FileContents(File(".quorgi1"));
  ASSERT_EQ(file.size(), ref.size() * 8);
  EXPECT_EQ(std::memcmp(file.data(), ref.data(), file.size()), 0);
  expectRows(1501);
  ExpectIndexesConsistent();
}

TEST_F(Quor_GeoDB, ClosestRowLookups) {
  EXPECT_EQ(db_->GetClosestLatLowIx(5), 1);  // empty database
  EXPECT_EQ(db_->GetClosestItemIDIx(5), 1);
  EXPECT_EQ(db_->SearchForItemID(1), 0);
  for (float lat : {10.f, 20.f, 30.f, 40.f}) AddTownAt("t", lat, -lat);
  struct Case {
    double value;
    int row;
  } lat[] = {{5, 1}, {10, 1}, {15, 2}, {20, 2}, {39.9, 4}, {40, 4}, {41, 5}, {47.1, 5}};
  for (const Case& c : lat) {
    EXPECT_EQ(db_->GetClosestLatLowIx(c.value), c.row) << c.value;
    EXPECT_EQ(db_->GetClosestLatHighIx(c.value), c.row) << c.value;
    EXPECT_EQ(db_->GetClosestLongLowIx(-50 + c.value), c.row) << c.value;
    EXPECT_EQ(db_->GetClosestLongHighIx(-50 + c.value), c.row) << c.value;
  }
  EXPECT_EQ(db_->GetClosestItemIDIx(0), 1);
  EXPECT_EQ(db_->GetClosestItemIDIx(3), 3);
  EXPECT_EQ(db_->GetClosestItemIDIx(9), 5);
  EXPECT_EQ(db_->SearchForItemID(3), 3);
  EXPECT_EQ(db_->SearchForItemID(9), 0);
  EXPECT_EQ(db_->SearchForItemID(-1), 0);
  // A value stored in single precision is found again when asked for in double.
  AddTownAt("odd", 47.1f, 0);
  EXPECT_EQ(db_->IxLatLow(db_->GetClosestLatLowIx(47.1)).index, 5);
}

// ---- replacing and deleting ------------------------------------------------------------------

TEST_F(Quor_GeoDB, DeleteMovesTheLastEntryIntoTheGap) {
  AddTownAt("one", 1, 1);
  db_->AddRiver("two", Points({{2, 2}, {3, 3}}), kDate, 0, 0, 0, 0, 0, 0, 0, 0);
  AddTownAt("three", 3, 3);
  const int64_t dataSize = FileSizeByName(File(".quorgdd"));
  db_->DeleteData(2);
  EXPECT_EQ(db_->NumEntries(), 2);
  EXPECT_EQ(db_->Data(2).Name, "three");
  EXPECT_EQ(db_->SearchForItemID(3), 2);
  EXPECT_EQ(db_->SearchForItemID(2), 0);
  EXPECT_EQ(FileSizeByName(File(".quorgds")), 240);
  EXPECT_EQ(FileSizeByName(File(".quorgdd")), dataSize);  // old blocks stay
  ExpectIndexesConsistent();
  Reopen();
  EXPECT_EQ(db_->Data(2).Name, "three");
  EXPECT_EQ(Contents(File(".quorgi0")).size(), 16u);
  ExpectIndexesConsistent();
  // Out of range and the last entry.
  db_->DeleteData(0);
  db_->DeleteData(3);
  EXPECT_EQ(db_->NumEntries(), 2);
  db_->DeleteData(2);
  EXPECT_EQ(db_->NumEntries(), 1);
  EXPECT_EQ(db_->SearchForItemID(1), 1);
  ExpectIndexesConsistent();
}

TEST_F(Quor_GeoDB, ReplaceKeepsNumberAndIdentifierAndAppendsTheBlock) {
  AddTownAt("a", 1, 1);
  db_->AddLake("lake", Points({{5, 5}, {6, 6}}), kDate, 0, 0, 0, 0, 0, 0, 0, 0);
  AddTownAt("c", 3, 3);
  const int64_t before = FileSizeByName(File(".quorgdd"));
  db_->ReplaceLake(2, "bigger", kDate, 4, 0, 0, 0, 0, 12, 3, 8, Points({{-1, -1}, {7, 8}, {2, 2}}));
  const TgdbData d = db_->Data(2);
  EXPECT_EQ(d.ItemId, 2);
  EXPECT_EQ(d.Name, "bigger");
  EXPECT_EQ(d.LatLow, -1);
  EXPECT_EQ(d.NumPoints, 3);
  EXPECT_EQ(d.BlobOffset, before);
  EXPECT_EQ(FileSizeByName(File(".quorgdd")), before + 24);
  ExpectIndexesConsistent();
  db_->ReplaceTown(1, "moved", kDate, 0, {50, 60}, 0, 0, 0);
  EXPECT_EQ(db_->Data(1).LatHigh, 50);
  EXPECT_EQ(db_->Data(1).ItemId, 1);
  EXPECT_EQ(db_->IxLatLow(3).index, 1);
  // Ignored outside the entries.
  db_->ReplaceTown(4, "none", kDate, 0, {0, 0}, 0, 0, 0);
  db_->ReplaceTown(0, "none", kDate, 0, {0, 0}, 0, 0, 0);
  EXPECT_EQ(db_->NumEntries(), 3);
  EXPECT_EQ(db_->SearchData("none"), 0);
  Reopen();
  EXPECT_EQ(db_->Data(2).Name, "bigger");
  TgdbPolygon back;
  ASSERT_TRUE(db_->RetrievePolygon(2, back));
  EXPECT_EQ(back.size(), 3u);
}

// ---- BLOBs -----------------------------------------------------------------------------------

TEST_F(Quor_GeoDB, BlobRoundTrips) {
  std::string content(40000, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
  TMetaInfo meta;
  meta.Keywords = "maps";
  meta.Caption = "Caption";
  meta.Descriptor = "jpeg";
  const int fromMemory =
      db_->AddBLOB("My Photo.jpg", kDate, 0, 1, 2, 3, 4, 0, 0, 0, meta, content.data(), 40000);
  TMemoryStream ms;
  ms.WriteBuffer("stream data", 11);
  const int fromStream = db_->AddBLOB("s", kDate, 0, 0, 0, 0, 0, 0, 0, 0, meta, ms);
  const std::string source = Path("source.bin");
  test::WriteFileBytes(source, "file content");
  const int fromFile = db_->AddBLOB(source, kDate, 0, 0, 0, 0, 0, 0, 0, 0, meta);
  const int renamed = db_->AddBLOB(source, "other/name.dat", kDate, 0, 0, 0, 0, 0, 0, 0, 0, meta);
  const int original =
      db_->AddBLOB(source, "n2.dat", "C:\\photos\\orig.bin", kDate, 0, 0, 0, 0, 0, 0, 0, 0, meta);
  Reopen();

  TMetaInfo got;
  TMemoryStream out;
  ASSERT_TRUE(db_->RetrieveBLOB(fromMemory, got, out));
  EXPECT_TRUE(std::string(static_cast<const char*>(out.Memory()), out.Size()) == content);
  EXPECT_EQ(got.Keywords, "maps");
  EXPECT_EQ(got.Caption, "Caption");
  EXPECT_EQ(got.Descriptor, "jpeg");
  EXPECT_EQ(db_->Data(fromMemory).NumPoints, 40000);
  EXPECT_EQ(db_->Data(fromMemory).LongHigh, 4);  // a BLOB keeps the caller's box

  std::vector<char> buf(16);
  ASSERT_TRUE(db_->RetrieveBLOB(fromStream, got, buf.data(), 16));
  EXPECT_EQ(std::string(buf.data(), 11), "stream data");

  // From a file: named after it, dated by it, its path in the meta information.
  const TgdbData f = db_->Data(fromFile);
  EXPECT_EQ(f.Name, "source.bin");
  EXPECT_EQ(f.NumPoints, 12);
  EXPECT_NEAR(f.Date, FileAge(source), 1e-6);
  ASSERT_TRUE(db_->GetMetaInfo(fromFile, got));
  EXPECT_EQ(got.FilePath, source);
  EXPECT_EQ(db_->Data(renamed).Name, "name.dat");
  ASSERT_TRUE(db_->GetMetaInfo(original, got));
  EXPECT_EQ(got.FilePath, "C:\\photos\\orig.bin");
  EXPECT_EQ(got.Keywords, "maps");

  // To a file, and to a folder (ending in "/" or "\") under the entry's reduced name.
  ASSERT_TRUE(db_->RetrieveBLOB(fromFile, Path("copy.bin"), got));
  EXPECT_EQ(Contents(Path("copy.bin")), "file content");
  ASSERT_TRUE(db_->RetrieveBLOB(fromMemory, dir_, got));
  EXPECT_TRUE(Contents(Path("My_Photo.jpg")) == content);
  std::filesystem::remove(Path("My_Photo.jpg"));
  // A backslash is no folder separator here, so the name is only appended: the file stays in dir_.
  const std::string backslash = Path("sub\\");
  ASSERT_TRUE(db_->RetrieveBLOB(fromMemory, backslash, got));
  EXPECT_TRUE(Contents(backslash + "My_Photo.jpg") == content);
}

TEST_F(Quor_GeoDB, BlobRetrievalErrors) {
  TMetaInfo meta;
  meta.Comment = "read first";
  const int n = db_->AddBLOB("b", kDate, 0, 0, 0, 0, 0, 0, 0, 0, meta, "0123456789", 10);
  const int town = AddTownAt("t", 0, 0);
  TMetaInfo got;
  std::vector<char> small(4);
  try {
    db_->RetrieveBLOB(n, got, small.data(), 4);
    ADD_FAILURE() << "no exception";
  } catch (const EQuorGeoDBError& e) {
    EXPECT_STREQ(e.what(),
                 "Component \"GeoDB1\": RetrieveBLOB: BLOB to be retrieved is larger than SizeOfBlobData.");
  }
  EXPECT_EQ(got.Comment, "read first");  // the meta information was read before
  const int unnamed = db_->AddBLOB("", kDate, 0, 0, 0, 0, 0, 0, 0, 0, meta, "x", 1);
  try {
    db_->RetrieveBLOB(unnamed, "", got);
    ADD_FAILURE() << "no exception";
  } catch (const EQuorGeoDBError& e) {
    EXPECT_STREQ(e.what(), "Component \"GeoDB1\": RetrieveBLOB: invalid filename.");
  }
  TMemoryStream s;
  EXPECT_FALSE(db_->RetrieveBLOB(town, got, s));  // not a BLOB
  EXPECT_FALSE(db_->RetrieveBLOB(99, got, s));
  TgdbPolygon poly;
  EXPECT_FALSE(db_->RetrievePolygon(n, poly));
  // A missing source file raises the platform's error and changes nothing.
  const int before = db_->NumEntries();
  EXPECT_THROW(db_->AddBLOB(Path("missing.bin"), kDate, 0, 0, 0, 0, 0, 0, 0, 0, meta), EFOpenError);
  EXPECT_EQ(db_->NumEntries(), before);
  EXPECT_EQ(Int32At(Contents(File(".quorgdd")), 0), before);
}

// ---- system record, lazy writing, closed database --------------------------------------------

TEST_F(Quor_GeoDB, DescriptionAndRevision) {
  db_->SetDescription(std::string(80, 'd'));
  db_->SetRevision(17);
  EXPECT_EQ(db_->Description(), std::string(60, 'd'));
  Reopen();
  EXPECT_EQ(db_->Description(), std::string(60, 'd'));
  EXPECT_EQ(db_->Revision(), 17);
  const TgdbSystemData s = ReadSystemInformation(File(".quorgi3"));
  EXPECT_EQ(s.Description, std::string(60, 'd'));
  EXPECT_EQ(s.Revision, 17);
  EXPECT_EQ(s.DBVersion, 4);
  EXPECT_THROW(ReadSystemInformation(Path("nothing")), EQuorGeoDBError);
  // Closed: the setters do nothing, the getters give the reset record.
  db_->SetDBName("");
  db_->SetDescription("x");
  db_->SetRevision(3);
  EXPECT_EQ(db_->Description(), "");
  EXPECT_EQ(db_->Revision(), 0);
}

TEST_F(Quor_GeoDB, LazyWriteDefersTheIndexFiles) {
  db_->SetLazyWrite(true);
  AddTownAt("a", 1, 1);
  AddTownAt("b", 2, 2);
  EXPECT_EQ(FileSizeByName(File(".quorgi0")), 0);
  EXPECT_EQ(FileSizeByName(File(".quorgds")), 240);  // summaries are written at once
  db_->SetLazyWrite(false);
  EXPECT_EQ(FileSizeByName(File(".quorgi0")), 16);
  // Closing and destruction save them too.
  db_->SetLazyWrite(true);
  AddTownAt("c", 3, 3);
  db_->SetDBName("");
  EXPECT_FALSE(db_->LazyWrite());
  EXPECT_EQ(FileSizeByName(File(".quorgi4")), 24);
  db_->SetDBName(base_);
  db_->SetLazyWrite(true);
  AddTownAt("d", 4, 4);
  db_.reset();
  EXPECT_EQ(FileSizeByName(File(".quorgi2")), 32);
}

TEST_F(Quor_GeoDB, ClosedDatabaseDoesNothing) {
  db_->SetDBName("");
  EXPECT_EQ(AddTownAt("a", 1, 1), -1);
  EXPECT_EQ(db_->AddRiver("r", Points({{1, 1}}), kDate, 0, 0, 0, 0, 0, 0, 0, 0), -1);
  db_->ReplaceTown(1, "x", kDate, 0, {0, 0}, 0, 0, 0);
  db_->DeleteData(1);
  TgdbPolygon p;
  TMetaInfo m;
  TMemoryStream s;
  EXPECT_FALSE(db_->RetrievePolygon(1, p));
  EXPECT_FALSE(db_->RetrieveBLOB(1, m, s));
  EXPECT_EQ(db_->NumEntries(), 0);
  EXPECT_EQ(db_->DBName(), "");
}

// ---- the operations around the core ----------------------------------------------------------

TEST_F(Quor_GeoDB, SearchAndMaintenance) {
  AddTownAt("Linz", 48.3f, 14.3f);
  db_->AddRiver("Donau", Points({{48, 14}, {48.2f, 16.4f}}), kDate, 0, 0, 0, 0, 0, 0, 3, 0);
  AddTownAt("linz", 10, 10);
  EXPECT_EQ(db_->SearchData("LINZ"), 1);
  EXPECT_EQ(db_->SearchData("linz", gitTown, 2, 0), 3);
  EXPECT_EQ(db_->SearchData("Donau", gitRiver, 1, 3), 2);
  EXPECT_EQ(db_->SearchData("Donau", gitRiver, 1, 4), 0);
  EXPECT_EQ(db_->SearchData("Donau", gitTown, 1, 0), 0);

  TgdbData d = db_->Data(1);
  d.Name = "Linz an der Donau";
  d.LatLow = d.LatHigh = 60;
  d.ItemId = 99;  // identity and block stay
  ASSERT_TRUE(db_->UpdateBasicData(1, d));
  EXPECT_EQ(db_->Data(1).Name, "Linz an der Donau");
  EXPECT_EQ(db_->Data(1).ItemId, 1);
  EXPECT_EQ(db_->IxLatLow(3).index, 1);
  EXPECT_FALSE(db_->UpdateBasicData(4, d));

  // Replacing leaves the old block behind; the garbage collection takes it out.
  db_->ReplaceRiver(2, "Donau", kDate, 0, 0, 0, 0, 0, 0, 3, 0, Points({{1, 1}, {2, 2}, {3, 3}}));
  const int64_t before = FileSizeByName(File(".quorgdd"));
  EXPECT_EQ(db_->GarbageCollection(), 16);
  EXPECT_EQ(FileSizeByName(File(".quorgdd")), before - 16);
  TgdbPolygon back;
  ASSERT_TRUE(db_->RetrievePolygon(2, back));
  EXPECT_EQ(back.size(), 3u);
  AddTownAt("after", 0, 0);  // the reopened files still take writes
  Reopen();
  ASSERT_TRUE(db_->RetrievePolygon(2, back));
  EXPECT_EQ(back[2].Latit, 3);

  db_->RecalcIndexes();
  ExpectIndexesConsistent();
  db_->ExportDataDebug(Path("debug.txt"));
  const std::string text = Contents(Path("debug.txt"));
  EXPECT_NE(text.find("Linz an der Donau"), std::string::npos);
  EXPECT_NE(text.find("Index LongHigh:"), std::string::npos);
}

TEST_F(Quor_GeoDB, UnitFunctions) {
  struct Case {
    double angle;
    bool latitude;
    TDegreeFormat format;
    int decimals;
    const char* text;
  } cases[] = {
      {-33.5, true, dfDeg, 1, "33.5\xc2\xb0 S"},
      {47.25, true, dfDegMin, 0, "47\xc2\xb0  15' N"},  // minutes right-aligned in 3 places
      {100, true, dfDeg, 0, "90\xc2\xb0 N"},  // clamped
      {-200, false, dfDeg, 1, "180.0\xc2\xb0 W"},
      {15.5, false, dfNumeric, 2, "15.50 E"},
      {0, false, dfDeg, 0, "0\xc2\xb0 E"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.latitude ? GeoLatitude(c.angle, c.format, c.decimals)
                         : GeoLongitude(c.angle, c.format, c.decimals),
              c.text)
        << c.angle;
  TgdbData d;
  d.Name = "x";
  d.BlobOffset = 5;
  d.ItemKind = gitRoad;
  ClearGdbData(d);
  EXPECT_EQ(d.Name, "");
  EXPECT_EQ(d.BlobOffset, -1);
  EXPECT_EQ(d.ItemKind, gitUndefined);
  EXPECT_NEAR(d.Date, Now(), 1.0 / 24);
  TMetaInfo m;
  m.Comment = "c";
  ClearMetaInfo(m);
  EXPECT_EQ(m.Comment, "");
  EXPECT_STREQ(GDB_ITEMNAMES[gitBLOB], "BLOB");
}

// ---- damaged and outsized files --------------------------------------------------------------

TEST_F(Quor_GeoDB, ShortDataFileFailsRetrievalCleanly) {
  const int poly = db_->AddRoad("road", Points({{1, 1}, {2, 2}, {3, 3}}), kDate, 0, 0, 0, 0, 0, 0, 0, 0);
  const int blob = db_->AddBLOB("b", kDate, 0, 0, 0, 0, 0, 0, 0, 0, TMetaInfo{}, "0123456789", 10);
  db_->SetDBName("");
  // Cut the data file inside the BLOB's content, then inside the polygon.
  std::filesystem::resize_file(File(".quorgdd"), 260 + 24 + 1024 + 5);
  db_->SetDBName(base_);
  TMetaInfo m;
  TMemoryStream s;
  EXPECT_FALSE(db_->RetrieveBLOB(blob, m, s));
  EXPECT_FALSE(db_->GetMetaInfo(blob, m));
  EXPECT_FALSE(db_->RetrieveBLOB(blob, Path("out.bin"), m));
  EXPECT_FALSE(FileExists(Path("out.bin")));  // no half-written file
  TgdbPolygon p;
  EXPECT_TRUE(db_->RetrievePolygon(poly, p));
  db_->SetDBName("");
  std::filesystem::resize_file(File(".quorgdd"), 260 + 12);
  db_->SetDBName(base_);
  EXPECT_FALSE(db_->RetrievePolygon(poly, p));
  EXPECT_FALSE(db_->GetMetaInfo(blob, m));
  // A data file without a whole system record does not open.
  db_->SetDBName("");
  std::filesystem::resize_file(File(".quorgdd"), 100);
  EXPECT_THROW(db_->SetDBName(base_), EQuorGeoDBError);
  EXPECT_EQ(db_->DBName(), "");
  EXPECT_EQ(db_->NumEntries(), 0);
}

TEST_F(Quor_GeoDB, SizesInRecordsAreBoundedByTheDataFile) {
  const int poly = db_->AddRoad("road", Points({{1, 1}}), kDate, 0, 0, 0, 0, 0, 0, 0, 0);
  const int blob = db_->AddBLOB("b", kDate, 0, 0, 0, 0, 0, 0, 0, 0, TMetaInfo{}, "0123456789", 10);
  db_->SetDBName("");
  std::string recs = Contents(File(".quorgds"));
  const int32_t huge = 0x7fffffff, negative = -5;
  std::memcpy(&recs[(poly - 1) * 120 + 112], &huge, 4);
  std::memcpy(&recs[(blob - 1) * 120 + 112], &negative, 4);
  recs[(poly - 1) * 120 + 4] = static_cast<char>(255);  // a length byte beyond its field
  test::WriteFileBytes(File(".quorgds"), recs);
  db_->SetDBName(base_);
  TgdbPolygon p;
  TMetaInfo m;
  TMemoryStream s;
  EXPECT_FALSE(db_->RetrievePolygon(poly, p));
  EXPECT_TRUE(p.empty());
  EXPECT_FALSE(db_->RetrieveBLOB(blob, m, s));
  EXPECT_EQ(db_->Data(poly).Name.size(), 59u);  // "road" and the 55 blanks behind it
}

TEST_F(Quor_GeoDB, DataFilePast2GiBRefusesNewBlocks) {
  AddTownAt("before", 1, 1);
  db_->SetDBName("");
  // A sparse file: 2 GiB of nothing behind the system record, no disk space taken.
  std::filesystem::resize_file(File(".quorgdd"), int64_t{1} << 31);
  db_->SetDBName(base_);
  try {
    db_->AddRiver("r", Points({{1, 1}}), kDate, 0, 0, 0, 0, 0, 0, 0, 0);
    ADD_FAILURE() << "no exception";
  } catch (const EQuorGeoDBError& e) {
    EXPECT_STREQ(e.what(), "Component \"GeoDB1\": AddData: data file has reached 2 GiB, no block can be added.");
  }
  EXPECT_THROW(db_->AddBLOB("b", kDate, 0, 0, 0, 0, 0, 0, 0, 0, TMetaInfo{}, "x", 1), EQuorGeoDBError);
  EXPECT_THROW(db_->ReplaceRiver(1, "r", kDate, 0, 0, 0, 0, 0, 0, 0, 0, Points({{1, 1}})), EQuorGeoDBError);
  EXPECT_THROW(db_->ReplaceRoad(1, "r", kDate, 0, 0, 0, 0, 0, 0, 0, 0, Points({{1, 1}})), EQuorGeoDBError);
  EXPECT_EQ(db_->NumEntries(), 1);
  EXPECT_EQ(db_->Data(1).ItemKind, gitTown);
  EXPECT_EQ(FileSizeByName(File(".quorgdd")), int64_t{1} << 31);
  // A BLOB's size field holds 32 bits too: a sparse source file of 2 GiB is refused before
  // anything is copied.
  std::filesystem::resize_file(File(".quorgdd"), 260);
  const std::string big = Path("big.bin");
  test::WriteFileBytes(big, "");
  std::filesystem::resize_file(big, int64_t{1} << 31);
  EXPECT_THROW(db_->AddBLOB(big, kDate, 0, 0, 0, 0, 0, 0, 0, 0, TMetaInfo{}), EQuorGeoDBError);
  EXPECT_EQ(FileSizeByName(File(".quorgdd")), 260);
  // A town needs no block.
  EXPECT_EQ(AddTownAt("after", 2, 2), 2);
  EXPECT_EQ(db_->Data(2).ItemId, 2);
}

TEST_F(Quor_GeoDB, StaleOrDamagedIndexesAreRebuiltOnOpening) {
  for (float lat : {30.f, 10.f, 20.f}) AddTownAt("t", lat, lat);
  db_->SetDBName("");
  const std::string good = Contents(File(".quorgi1"));
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"one row short", good.substr(0, 16)},
      {"a partial row", good + "xyz"},
      {"entry out of range", good.substr(0, 20) + std::string("\x07\x00\x00\x00", 4)},
      {"garbage", std::string(24, '\xff')},
      {"out of order", good.substr(8, 8) + good.substr(0, 8) + good.substr(16)},
      {"an entry twice", good.substr(0, 16) + good.substr(0, 8)},
  };
  for (const Case& c : cases) {
    test::WriteFileBytes(File(".quorgi1"), c.bytes);
    test::WriteFileBytes(File(".quorgi0"), c.bytes);
    db_->SetDBName(base_);
    EXPECT_EQ(db_->GetClosestLatLowIx(15), 2) << c.what;
    EXPECT_EQ(db_->SearchForItemID(3), 3) << c.what;
    ExpectIndexesConsistent();
    db_->SetDBName("");
    EXPECT_EQ(Contents(File(".quorgi1")), good) << c.what;  // rewritten
  }
}

// Large enough that the checks on opening run their four-row and 64-entry steps: a fault in
// each lane of a step, at the edges of the rows and across words of the seen set.
TEST_F(Quor_GeoDB, OpeningChecksEveryRowOfALargeIndex) {
  constexpr int kTowns = 200;
  db_->SetLazyWrite(true);
  for (int i = 0; i < kTowns; ++i) AddTownAt("t", static_cast<float>((i * 37) % kTowns), 0);
  db_->SetDBName("");
  struct Row {
    int32_t key, entry;  // the key is a float's bits in the coordinate indexes
  };
  const auto rowsOf = [](const std::string& Bytes) {
    std::vector<Row> rows(Bytes.size() / 8);
    std::memcpy(rows.data(), Bytes.data(), Bytes.size());
    return rows;
  };
  const auto bytesOf = [](const std::vector<Row>& Rows) {
    return std::string(reinterpret_cast<const char*>(Rows.data()), Rows.size() * 8);
  };
  const auto floatBits = [](float f) {
    int32_t b;
    std::memcpy(&b, &f, 4);
    return b;
  };
  const int32_t nan = floatBits(std::numeric_limits<float>::quiet_NaN());
  using Edit = std::function<void(std::vector<Row>&)>;
  const auto swapAt = [](size_t r) { return Edit([r](std::vector<Row>& x) { std::swap(x[r], x[r + 1]); }); };
  const auto entryAt = [](size_t r, int32_t e) { return Edit([r, e](std::vector<Row>& x) { x[r].entry = e; }); };
  struct Case {
    const char* what;
    bool coordinatesOnly;  // NaN keys mean nothing to the identifier index
    Edit edit;
    bool kept;
  } cases[] = {
      {"as saved", false, [](std::vector<Row>&) {}, true},
      // Keys are not compared with the records: other ascending keys are kept as they are.
      {"other ascending keys", false, [](std::vector<Row>& x) { for (size_t r = 0; r < x.size(); ++r) x[r].key = static_cast<int32_t>(2 * r + 1); }, true},
      {"NaN keys last", true, [&](std::vector<Row>& x) { for (size_t r = 150; r < x.size(); ++r) x[r].key = nan; }, true},
      {"a NaN key inside", true, [&](std::vector<Row>& x) { x[101].key = nan; }, false},
      {"first two swapped", false, swapAt(0), false},
      {"swapped in lane 1", false, swapAt(100), false},
      {"swapped in lane 2", false, swapAt(101), false},
      {"swapped in lane 3", false, swapAt(102), false},
      {"swapped in lane 4", false, swapAt(103), false},
      {"last two swapped", false, swapAt(kTowns - 2), false},
      {"entry n", false, entryAt(150, kTowns), false},
      {"entry -1", false, entryAt(37, -1), false},
      {"an entry twice, one missing", false, [](std::vector<Row>& x) { x[70].entry = x[140].entry; }, false},
      {"a row too many", false, [](std::vector<Row>& x) { x.push_back(x.back()); }, false},
  };
  for (const char* ext : {".quorgi1", ".quorgi0"}) {
    const std::string good = Contents(File(ext));
    ASSERT_EQ(good.size(), 8u * kTowns);
    for (const Case& c : cases) {
      if (c.coordinatesOnly && std::string(ext) == ".quorgi0") continue;
      std::vector<Row> rows = rowsOf(good);
      c.edit(rows);
      const std::string damaged = bytesOf(rows);
      test::WriteFileBytes(File(ext), damaged);
      db_->SetDBName(base_);
      db_->SetDBName("");
      EXPECT_EQ(Contents(File(ext)), c.kept ? damaged : good) << ext << ": " << c.what;
      test::WriteFileBytes(File(ext), good);
    }
  }
}

// Above a megabyte of summary records opening reads them beside the indexes: they must arrive
// whole, with a damaged index rebuilt from them, and an index that cannot be opened must raise
// its error only once the records are read.
TEST_F(Quor_GeoDB, LargeDatabaseOpensWhole) {
  constexpr int kTowns = 9000;  // 1.08 MB of records
  db_->SetLazyWrite(true);
  for (int i = 0; i < kTowns; ++i)
    AddTownAt("town " + std::to_string(i), static_cast<float>((i * 7919) % kTowns) / 100.f, static_cast<float>(i) / 50.f);
  db_->SetDBName("");
  const std::string records = Contents(File(".quorgds")), longLow = Contents(File(".quorgi3"));
  ASSERT_EQ(records.size(), 120u * kTowns);
  std::string damaged = longLow;
  std::swap_ranges(damaged.begin() + 8 * 4000, damaged.begin() + 8 * 4001, damaged.begin() + 8 * 4001);
  test::WriteFileBytes(File(".quorgi3"), damaged);
  db_->SetDBName(base_);
  ASSERT_EQ(db_->NumEntries(), kTowns);
  for (int e : {1, 4321, kTowns}) {
    EXPECT_EQ(db_->Data(e).Name, "town " + std::to_string(e - 1));
    EXPECT_EQ(db_->Data(e).LongLow, static_cast<float>(e - 1) / 50.f);
  }
  ExpectIndexesConsistent();
  db_->SetDBName("");
  EXPECT_EQ(Contents(File(".quorgi3")), longLow);  // rebuilt from the records and rewritten
  EXPECT_EQ(Contents(File(".quorgds")), records);

  ASSERT_EQ(::chmod(File(".quorgi2").c_str(), 0), 0);
  if (::access(File(".quorgi2").c_str(), R_OK) != 0) {  // root reads any file
    EXPECT_ANY_THROW(db_->SetDBName(base_));
    EXPECT_EQ(db_->NumEntries(), 0);
  }
}

TEST_F(Quor_GeoDB, TheLastIdentifierIsNeverPassed) {
  db_->SetDBName("");
  std::string sys = Contents(File(".quorgdd"));
  sys.replace(0, 4, "\xff\xff\xff\x7f", 4);  // HighestID 2^31 - 1
  test::WriteFileBytes(File(".quorgdd"), sys);
  db_->SetDBName(base_);
  try {
    AddTownAt("t", 1, 1);
    ADD_FAILURE() << "no exception";
  } catch (const EQuorGeoDBError& e) {
    EXPECT_STREQ(e.what(), "Component \"GeoDB1\": AddData: no item identifier left.");
  }
  EXPECT_EQ(db_->NumEntries(), 0);
}

TEST_F(Quor_GeoDB, GarbageSummaryAndIdentifiers) {
  AddTownAt("t", 1, 1);
  db_->SetDBName("");
  // A summary file with a partial record behind and a lost data file: the partial record is
  // not an entry, and new identifiers stay above those in use.
  std::string recs = Contents(File(".quorgds"));
  recs[0] = 41;           // ItemId 41
  recs[108] = 77;         // an unknown kind
  test::WriteFileBytes(File(".quorgds"), recs + std::string(50, 'x'));
  std::filesystem::remove(File(".quorgdd"));
  db_->SetDBName(base_);
  EXPECT_EQ(db_->NumEntries(), 1);
  EXPECT_EQ(db_->Data(1).ItemKind, gitUndefined);
  EXPECT_EQ(AddTownAt("u", 2, 2), 2);
  EXPECT_EQ(db_->Data(2).ItemId, 42);
  EXPECT_EQ(FileSizeByName(File(".quorgds")), 240);
}

}  // namespace
}  // namespace quor
