/*
 * Builds little-endian byte strings of the custom archive format for tests: a header with a
 * version, entry records that carry their own data, and an end marker.
 */
#ifndef SELVAR_TESTS_CUSTOMWRITER_H
#define SELVAR_TESTS_CUSTOMWRITER_H

#include "ArchiveTestUtil.h"

namespace archivetest {

// One entry record of the custom format, data included.
inline std::string record(const std::string& path, const std::string& data, uint16_t mode = 0x9A4,
                          uint32_t tag = 0x10545600) {
  Bytes b;
  // Writes the data size twice, then a zero word and the path length, before the path and data
  // bytes.
  b.u32(tag).u16(mode).u16(0).u32(data.size()).u32(data.size()).u32(0).u16(path.size()).raw(path).raw(data);
  return b.str();
}

inline std::string header(uint16_t version = 0x1001) {
  return Bytes().u32(0x10546200).u16(version).str();
}

inline std::string endMarker() {
  return Bytes().u32(0x10548100).str();
}

}  // namespace archivetest

#endif
