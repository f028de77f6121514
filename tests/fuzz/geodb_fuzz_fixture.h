// Shared by the geographic database fuzzers: a small sound database whose files are rewritten
// before each input, one of them replaced by the input, then opened and used. Whatever the
// bytes, opening and every lookup and retrieval must end normally or with the suite's
// exception, allocate no more than the files hold, and leave indexes that find every entry.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "geo/Quor_GeoDB.h"
#include "platform/core/FileUtils.h"
#include "platform/core/System.h"
#include "tests/TestSupport.h"

namespace quor::test {

class TGeoDBFuzzFixture {
 public:
  TGeoDBFuzzFixture() {
    // Saves sync to disk; on a memory file system that costs nothing, so runs go many times
    // faster there.
    std::string t = (DirectoryExists("/dev/shm") ? std::string("/dev/shm/") : GetTempDir()) +
                    "quor-geodb-fuzz-XXXXXX";
    if (::mkdtemp(t.data()) == nullptr) abort();
    dir_ = t + "/";
    base_ = dir_ + "db";
    TGeoDB db(nullptr);
    db.SetDBName(base_);
    db.AddTown("Graz", 45000.5, 1, {47.07f, 15.44f}, 353, 2, 7);
    db.AddRiver("Mur", {{47.5f, 14.0f}, {46.9f, 15.5f}, {46.5f, 16.0f}}, 45000.5, 0, 0, 0, 0, 0, 0, 3, 0);
    TMetaInfo meta;
    meta.Keywords = "seed";
    db.AddBLOB("blob", 45000.5, 0, -1, 1, -2, 2, 0, 0, 0, meta, "0123456789", 10);
    db.AddLake("Lake", {{10, 10}, {11, 11}}, 45000.5, 0, 0, 0, 0, 0, 0, 0, 0);
    db.SetDBName("");
    for (const char* ext : kExts) files_.push_back(FileContents(base_ + ext));
  }
  ~TGeoDBFuzzFixture() { RemoveFolderTree(dir_); }

  // Restores the sound files, puts Data in place of the files with the extensions given, and
  // runs.
  void Run(std::initializer_list<const char*> Exts, const uint8_t* Data, size_t Size) {
    for (size_t i = 0; i < kExts.size(); ++i) WriteFileBytes(base_ + kExts[i], files_[i]);
    for (const char* ext : Exts)
      WriteFileBytes(base_ + ext, std::string(reinterpret_cast<const char*>(Data), Size));
    TGeoDB db(nullptr);
    try {
      db.SetDBName(base_);
    } catch (const Exception&) {
      return;
    }
    Exercise(db);
    try {
      db.SetLazyWrite(true);
      db.AddTown("new", 45000.5, 0, {1, 2}, 0, 0, 0);
      db.AddRoad("road", {{3, 4}, {5, 6}}, 45000.5, 0, 0, 0, 0, 0, 0, 0, 0);
      if (db.NumEntries() > 1) db.DeleteData(1);
      db.SetLazyWrite(false);
    } catch (const Exception&) {
    }
    Exercise(db);
  }

 private:
  static constexpr std::array<const char*, 7> kExts{".quorgi0", ".quorgi1", ".quorgi2", ".quorgi3",
                                                    ".quorgi4", ".quorgds", ".quorgdd"};

  void Exercise(TGeoDB& db) {
    const int n = db.NumEntries();
    const int64_t dataSize = FileSizeByName(base_ + ".quorgdd");
    // Indexes that match the number of entries pass on opening even when their values are of
    // another summary file: they must stay within the entries, and find every entry once they
    // are rebuilt.
    for (int pass = 0; pass < 2; ++pass) {
      for (int e = 1; e <= n && e <= 64; ++e) {
        const int found = db.SearchForItemID(db.Data(e).ItemId);
        if (found < 0 || found > n || (pass == 1 && found == 0)) abort();
      }
      if (pass == 0) db.RecalcIndexes();
    }
    for (int e = 1; e <= n && e <= 64; ++e) {
      const TgdbData d = db.Data(e);
      for (double v : {double(d.LatLow), double(d.LongHigh), -1e9, 1e9}) {
        const int r = db.GetClosestLatLowIx(v);
        if (r < 1 || r > n + 1) abort();
        const int s = db.GetClosestLongHighIx(v);
        if (s < 1 || s > n + 1) abort();
      }
      try {
        TgdbPolygon poly;
        if (db.RetrievePolygon(e, poly) && static_cast<int64_t>(poly.size()) * 8 > dataSize) abort();
        TMetaInfo meta;
        TMemoryStream blob;
        if (db.RetrieveBLOB(e, meta, blob) && blob.Size() > dataSize) abort();
        db.GetMetaInfo(e, meta);
      } catch (const Exception&) {
      }
    }
    for (int r = 1; r <= n && r <= 64; ++r) {
      const int idx = db.IxLatHigh(r).index;
      if (idx < 1 || idx > n) abort();
    }
  }

  std::string dir_, base_;
  std::vector<std::string> files_;
};

}  // namespace quor::test
