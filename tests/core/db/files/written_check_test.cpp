// The save's check of the file it wrote, made from what it wrote, answers as
// the same check reading the file back does: on a sound file and on each way
// a file can break the reader's rules.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/db/files/design_reader_internal.h"
#include "core/db/files/tpw_format.h"
#include "core/db/store/page_store.h"

namespace {

// A file image: header, directory, records one after another.
struct Image {
  TPWFileHeader head{};
  TPWDirEntry dir[kTpwDirEntries] = {};
  std::vector<DataPH> records;  // data of each is pageSize - 112 zero bytes

  // The sound image has five records: two of 200 bytes for entry 0, then three of 120 for entry
  // 10, so fileSize comes to kTpwFirstRecord + 760. The cases below index into this order, where
  // records[2] is the first one of entry 10.
  Image() {
    head.version = kTpwDesignVersion;
    std::memcpy(head.signature, "QNQV", 4);
    head.formatMark = 1;
    Entry(0, {MakeDAMPageNo(0, 1), MakeDAMPageNo(0, 2)}, 200);
    Entry(10, {MakeDAMPageNo(10, 1), MakeDAMPageNo(11, 1), MakeDAMPageNo(12, 7)}, 120);
  }
  // Entries must be added in file order, because the offset is End() before the new records are
  // pushed: entry 10 gets kTpwFirstRecord + 400. fileSize is taken again after the push, so a
  // record resized later no longer agrees with it.
  void Entry(int at, std::vector<DAMPageNo> pages, uint32_t size) {
    dir[at].rootPage = pages[0];
    dir[at].count = int32_t(pages.size());
    dir[at].offset = uint32_t(End());
    for (DAMPageNo no : pages) {
      DataPH h{};
      h.pageNo = no, h.pageSize = size, h.dataCode = 0x24011;
      records.push_back(h);
      dir[at].bytes += size;
    }
    head.fileSize = uint32_t(End());
  }
  uint64_t End() const {
    uint64_t n = kTpwFirstRecord;
    for (const DataPH& h : records) n += h.pageSize;
    return n;
  }
  std::vector<uint8_t> Bytes(uint64_t size) const {
    std::vector<uint8_t> b(size, 0);
    std::memcpy(b.data(), &head, sizeof head);
    std::memcpy(b.data() + kTpwHeaderBytes, dir, kTpwDirBytes);
    uint64_t at = kTpwFirstRecord;
    for (const DataPH& h : records) {
      // A header that does not fit is left as zeros instead of being written past the buffer. With
      // 10 bytes cut off, the last record starts 120 bytes before the full end, and its 112-byte
      // header would end 2 bytes beyond the shorter size.
      if (at + sizeof h <= size) std::memcpy(b.data() + at, &h, sizeof h);
      at += h.pageSize;
    }
    return b;
  }
};

TEST(WrittenCheck, FromWhatWasWrittenAnswersAsReadingTheFileBack) {
  struct Case {
    const char* name;
    std::function<void(Image&)> change;
    int64_t sizeChange;  // the file on disk longer or shorter than written
    bool sound;
  } cases[] = {
      {"sound", [](Image&) {}, 0, true},
      {"file longer than its header says", [](Image&) {}, 10, false},
      {"file shorter than its header says", [](Image&) {}, -10, false},
      {"wrong signature", [](Image& i) { i.head.signature[0] = 'X'; }, 0, false},
      {"page number twice", [](Image& i) { i.records[3].pageNo = i.records[2].pageNo; }, 0, false},
      {"page number of a code without pages", [](Image& i) { i.records[1].pageNo = MakeDAMPageNo(300, 1); }, 0,
       false},
      {"empty page number", [](Image& i) { i.records[1].pageNo = 0; }, 0, true},
      {"entry before the first record", [](Image& i) { i.dir[10].offset = kTpwFirstRecord - 16; }, 0, false},
      {"entry counting more records than the file holds", [](Image& i) { i.dir[10].count = 40; }, 0, false},
      {"last record running past the end",
       [](Image& i) {
         // fileSize is not taken again here, so the record now ends 64 bytes beyond it.
         i.records.back().pageSize += 64;
       },
       0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image;
    c.change(image);
    const uint64_t size = uint64_t(int64_t(image.head.fileSize) + c.sizeChange);
    std::vector<uint8_t> bytes = image.Bytes(size);
    TpwSource src;
    src.mem = bytes.data();
    src.size = bytes.size();
    std::vector<TpwWrittenRecord> written;
    // The list is made after the change, so both checks judge the same altered records. It carries
    // no file length, which is why the size on disk is passed to the second check by itself.
    for (const DataPH& h : image.records) written.push_back({h.pageNo, h.pageSize, h.dataCode});
    EXPECT_EQ(TPW_CheckWritten(src), c.sound);
    EXPECT_EQ(TPW_CheckWrittenRecords(size, image.head, image.dir, written), c.sound);
  }
}

}  // namespace
