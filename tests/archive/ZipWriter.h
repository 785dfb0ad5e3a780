#ifndef SELVAR_TESTS_ZIPWRITER_H
#define SELVAR_TESTS_ZIPWRITER_H

#include "ArchiveTestUtil.h"

#include <zlib.h>

#include <optional>

namespace archivetest {

// Hand-made ZIP entries, so tests can build the archives other tools never write.
struct ZipEntry {
  std::string name;
  std::string data;
  uint16_t method = 8;
  uint16_t flags = 0;
  uint16_t madeBy = 20;
  std::optional<uint32_t> crc;           // lie about the CRC
  std::optional<uint32_t> uncompressed;  // lie about the size
  std::string extra;                     // extra field, in both headers
  bool zip64 = false;                    // sizes and offset in the ZIP64 field of the central header
  ZipEntry(std::string n, std::string d, uint16_t m = 8, uint16_t f = 0, uint16_t host = 20)
      : name(std::move(n)), data(std::move(d)), method(m), flags(f), madeBy(host) {}
};

inline std::string rawDeflate(const std::string& data) {
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, data.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = data.size();
  z.next_out = reinterpret_cast<Bytef*>(&out[0]);
  z.avail_out = out.size();
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Info-ZIP Unicode Path extra field naming the entry whose header name is header.
inline std::string unicodePath(const std::string& utf8, const std::string& header, uint8_t version = 1) {
  Bytes b;
  b.u16(0x7075).u16(5 + utf8.size()).u8(version)
      .u32(crc32(0, reinterpret_cast<const Bytef*>(header.data()), header.size())).raw(utf8);
  return b.str();
}

// The ZIP64 extra field holding the given 64-bit values.
inline std::string zip64Field(const std::vector<uint64_t>& values) {
  Bytes b;
  b.u16(0x0001).u16(8 * values.size());
  for (uint64_t v : values) b.u64(v);
  return b.str();
}

// The ZIP64 end record and its locator for a directory of count entries.
inline std::string zip64End(uint64_t at, uint64_t count, uint64_t size, uint64_t start) {
  Bytes b;
  b.u32(0x06064b50).u64(44).u16(45).u16(45).u32(0).u32(0).u64(count).u64(count).u64(size).u64(start);
  b.u32(0x07064b50).u32(0).u64(at).u32(1);
  return b.str();
}

// Local headers back to back with sizes in them, then the directory and end
// record; with zip64End, the ZIP64 end records too and all ones in the end
// record's fields.
inline std::string makeZip(const std::vector<ZipEntry>& entries, const std::string& comment = "",
                           bool withZip64End = false) {
  Bytes file, dir;
  for (const ZipEntry& e : entries) {
    std::string packed = e.method == 8 ? rawDeflate(e.data) : e.data;
    uint32_t crc = e.crc ? *e.crc : crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), e.data.size());
    uint32_t usize = e.uncompressed ? *e.uncompressed : e.data.size();
    uint32_t offset = file.size();
    file.u32(0x04034b50).u16(20).u16(e.flags).u16(e.method).u16(0).u16(0x5821).u32(crc).u32(packed.size())
        .u32(usize).u16(e.name.size()).u16(e.extra.size()).raw(e.name).raw(e.extra).raw(packed);
    std::string extra = e.zip64 ? zip64Field({usize, packed.size(), offset}) + e.extra : e.extra;
    uint32_t all = 0xFFFFFFFFu;
    dir.u32(0x02014b50).u16(e.madeBy).u16(e.zip64 ? 45 : 20).u16(e.flags).u16(e.method).u16(0).u16(0x5821).u32(crc)
        .u32(e.zip64 ? all : packed.size()).u32(e.zip64 ? all : usize).u16(e.name.size()).u16(extra.size())
        .u16(0).u16(0).u16(0).u32(0).u32(e.zip64 ? all : offset).raw(e.name).raw(extra);
  }
  uint32_t start = file.size();
  file.raw(dir.str());
  if (withZip64End) {
    file.raw(zip64End(file.size(), entries.size(), dir.size(), start));
    file.u32(0x06054b50).u16(0).u16(0).u16(0xFFFF).u16(0xFFFF).u32(0xFFFFFFFFu).u32(0xFFFFFFFFu);
  } else {
    file.u32(0x06054b50).u16(0).u16(0).u16(entries.size()).u16(entries.size()).u32(dir.size()).u32(start);
  }
  file.u16(comment.size()).raw(comment);
  return file.str();
}

}  // namespace archivetest

#endif
