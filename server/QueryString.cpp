/*
 * Decodes a query string into ordered name and value pairs: the constructor splits on "&" and the
 * first "=", decode turns "+" and valid %XX into bytes, each run of those bytes is checked as
 * UTF-8, and raw high bytes are re-encoded from Latin-1.
 */
#include "server/QueryString.h"

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only called with single bytes 0x80 to 0xFF, which take the two-byte branch: 0xE9 becomes C3 A9.
void appendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

const char replacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Bytes read as UTF-8: well-formed sequences kept, each maximal ill-formed
// part replaced by one U+FFFD (the Unicode recommendation Python follows).
void appendDecodedUtf8(std::string& out, const std::string& bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  while (i < n) {
    unsigned char b = at(i);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    int length = 0;
    // The narrowed second-byte ranges exclude overlong forms, surrogates (after ED) and code
    // points above U+10FFFF (after F4).
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    }
    if (length == 0) {
      out += replacement;
      ++i;
      continue;
    }
    std::size_t k = 1;
    for (; k < static_cast<std::size_t>(length) && i + k < n; ++k) {
      unsigned char c = at(i + k);
      bool fits = k == 1 ? (c >= low && c <= high) : (c >= 0x80 && c <= 0xBF);
      if (!fits) break;
    }
    if (k == static_cast<std::size_t>(length)) {
      out.append(bytes, i, k);
    } else {
      out += replacement;
    }
    // The byte that broke a sequence is not consumed, so it starts the next one: E2 82 41 gives
    // one U+FFFD, then "A".
    i += k;
  }
}

}  // namespace

std::string QueryString::decode(const std::string& raw) {
  std::string out;
  std::string run;  // bytes of the current ASCII run, %XX decoded
  auto flush = [&] {
    appendDecodedUtf8(out, run);
    run.clear();
  };
  for (std::size_t i = 0; i < raw.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c >= 0x80) {
      // The run is flushed first so a raw high byte is never joined to the %XX bytes before it
      // during UTF-8 decoding.
      flush();
      appendUtf8(out, c);
    } else if (c == '+') {
      run += ' ';
    } else if (c == '%' && i + 2 < raw.size() && hexValue(raw[i + 1]) >= 0 && hexValue(raw[i + 2]) >= 0) {
      run += static_cast<char>(hexValue(raw[i + 1]) * 16 + hexValue(raw[i + 2]));
      i += 2;
    } else {
      run += static_cast<char>(c);
    }
  }
  flush();
  return out;
}

QueryString::QueryString(const std::string& raw) {
  std::size_t start = 0;
  // An empty string gives no pairs; a trailing "&" ends with one empty piece, which is skipped.
  while (start <= raw.size() && !raw.empty()) {
    std::size_t end = raw.find('&', start);
    if (end == std::string::npos) end = raw.size();
    std::string pair = raw.substr(start, end - start);
    if (!pair.empty()) {
      std::size_t equal = pair.find('=');
      if (equal == std::string::npos) {
        pairs_.emplace_back(decode(pair), std::string());
      } else {
        // Only the first "=" splits, so "a=b=c" gives name "a" and value "b=c".
        pairs_.emplace_back(decode(pair.substr(0, equal)), decode(pair.substr(equal + 1)));
      }
    }
    start = end + 1;
  }
}

// Scans in order, so when a name is repeated the first value wins.
std::optional<std::string> QueryString::first(const std::string& name) const {
  for (const auto& [n, v] : pairs_) {
    if (n == name) return v;
  }
  return std::nullopt;
}
