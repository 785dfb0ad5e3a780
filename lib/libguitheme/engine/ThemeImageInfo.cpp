#include "lib/libguitheme/engine/ThemeImageInfo.h"

#include <cstdlib>

namespace FX {

namespace {

// Puts the stream back where a header read started, whatever happened.
class Rewind {
  FXStream& store;
  FXlong start;
public:
  explicit Rewind(FXStream& s) : store(s), start(s.position()) {}
  ~Rewind() {
    store.setError(FXStreamOK);
    store.position(start);
  }
  Rewind(const Rewind&) = delete;
  Rewind& operator=(const Rewind&) = delete;
};

bool readBytes(FXStream& store, FXuchar* bytes, FXuval n) {
  store.load(bytes, n);
  return store.status() == FXStreamOK;
}

FXuint bigEndian(const FXuchar* b, FXint n) {
  FXuint v = 0;
  for (FXint i = 0; i < n; ++i) v = (v << 8) | b[i];
  return v;
}

bool acceptable(FXuint w, FXuint h) {
  return w > 0 && h > 0 && w <= 0x7FFFFFFF && h <= 0x7FFFFFFF &&
         static_cast<FXlong>(w) * static_cast<FXlong>(h) <= ThemeImageInfo::maxPixels;
}

// Luminance quantisation table of the JPEG standard, quality 50.
const FXint standardLuminance[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

// The quality whose scaled standard table (as the IJG library and the tools
// built on it make it) comes closest to a table with this sum.
FXint qualityOfTable(FXlong sum) {
  FXint best = -1;
  FXlong bestDistance = 0;
  for (FXint q = 1; q <= 100; ++q) {
    const FXint scale = q < 50 ? 5000 / q : 200 - 2 * q;
    FXlong total = 0;
    for (FXint v : standardLuminance) {
      FXlong scaled = (static_cast<FXlong>(v) * scale + 50) / 100;
      total += scaled < 1 ? 1 : scaled > 255 ? 255 : scaled;
    }
    const FXlong distance = std::llabs(total - sum);
    if (best < 0 || distance <= bestDistance) {
      best = q;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

// The whole chunk sequence up to IEND must be there: the toolkit's reader
// does not stop at the end of the bytes and would wait for chunks forever.
bool ThemeImageInfo::readPNG(FXStream& store) {
  static const FXuchar signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Rewind rewind(store);
  FXuchar header[24];
  if (!readBytes(store, header, sizeof(header))) return false;
  for (FXint i = 0; i < 8; ++i) {
    if (header[i] != signature[i]) return false;
  }
  if (bigEndian(header + 8, 4) != 13 || header[12] != 'I' || header[13] != 'H' || header[14] != 'D' ||
      header[15] != 'R') {
    return false;
  }
  const FXuint w = bigEndian(header + 16, 4), h = bigEndian(header + 20, 4);
  if (!acceptable(w, h)) return false;
  // The rest of IHDR (5 bytes) and its check sum.
  if (!store.position(9, FXFromCurrent)) return false;
  for (;;) {
    FXuchar chunk[8];
    if (!readBytes(store, chunk, sizeof(chunk))) return false;
    const FXuint length = bigEndian(chunk, 4);
    if (length > 0x7FFFFFFF || !store.position(static_cast<FXlong>(length) + 4, FXFromCurrent)) return false;
    if (chunk[4] == 'I' && chunk[5] == 'E' && chunk[6] == 'N' && chunk[7] == 'D') break;
  }
  width = static_cast<FXint>(w);
  height = static_cast<FXint>(h);
  return true;
}

// Walks every marker segment and the entropy-coded data up to EOI: the
// toolkit's reader takes a file cut short for a whole one.
bool ThemeImageInfo::readJPG(FXStream& store) {
  Rewind rewind(store);
  FXuchar b[2];
  if (!readBytes(store, b, 2) || b[0] != 0xFF || b[1] != 0xD8) return false;
  quality = -1;
  bool framed = false;
  FXuint w = 0, h = 0;
  FXuchar code = 0;
  bool pending = false;  // code already read at the end of entropy-coded data
  for (;;) {
    if (!pending) {
      // A marker: 0xFF, any fill bytes 0xFF, then its code.
      if (!readBytes(store, &code, 1) || code != 0xFF) return false;
      while (code == 0xFF) {
        if (!readBytes(store, &code, 1)) return false;
      }
    }
    pending = false;
    if (code == 0xD9) break;
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD8)) continue;  // markers without a length
    FXuchar lengthBytes[2];
    if (!readBytes(store, lengthBytes, 2)) return false;
    FXint length = static_cast<FXint>(bigEndian(lengthBytes, 2)) - 2;
    if (length < 0) return false;
    const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
    if (frame) {
      FXuchar sof[5];
      if (framed || length < 5 || !readBytes(store, sof, 5)) return false;
      h = bigEndian(sof + 1, 2);
      w = bigEndian(sof + 3, 2);
      if (!acceptable(w, h)) return false;
      framed = true;
      length -= 5;
    } else if (code == 0xDB) {
      // Quantisation tables: one byte of precision and index, then 64 entries.
      while (length > 0) {
        FXuchar which = 0;
        if (!readBytes(store, &which, 1)) return false;
        const FXint size = (which >> 4) ? 2 : 1;
        FXuchar entries[128];
        if (length < 1 + 64 * size || !readBytes(store, entries, 64 * size)) return false;
        if ((which & 0x0F) == 0) {
          FXlong sum = 0;
          for (FXint i = 0; i < 64; ++i) sum += size == 2 ? bigEndian(entries + 2 * i, 2) : entries[i];
          quality = qualityOfTable(sum);
        }
        length -= 1 + 64 * size;
      }
    }
    if (length > 0 && !store.position(length, FXFromCurrent)) return false;
    if (code == 0xDA) {
      if (!framed) return false;
      // Entropy-coded data runs to the next marker other than a stuffed
      // zero or a restart marker.
      for (;;) {
        FXuchar byte = 0;
        if (!readBytes(store, &byte, 1)) return false;
        if (byte != 0xFF) continue;
        do {
          if (!readBytes(store, &byte, 1)) return false;
        } while (byte == 0xFF);
        if (byte == 0x00 || (byte >= 0xD0 && byte <= 0xD7)) continue;
        code = byte;
        pending = true;
        break;
      }
    }
  }
  if (!framed) return false;
  width = static_cast<FXint>(w);
  height = static_cast<FXint>(h);
  return true;
}

}  // namespace FX
