// Shift-JIS and UTF-8 through iconv.
#include "platform/text_codes.h"

#include <iconv.h>

#include <cerrno>

namespace {
std::string Convert(const std::string& in, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  // Without a converter the text goes back unchanged.
  if (cd == iconv_t(-1)) return in;
  std::string out;
  char buf[256];
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    const size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, size_t(dst - buf));
    // E2BIG only means that `buf` is full, so the loop goes on with the rest. On another error one
    // source byte becomes '?', and the last iconv call resets the conversion state before the next
    // byte is tried.
    if (r == size_t(-1) && errno != E2BIG) {
      out += '?';
      ++src;
      --left;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}
}  // namespace

std::string Utf8ToSjis(const std::string& utf8) { return Convert(utf8, "CP932", "UTF-8"); }
std::string SjisToUtf8(const std::string& sjis) { return Convert(sjis, "UTF-8", "CP932"); }
