// Copies a UTF-8 game source for clang: the text of every string and character literal
// becomes its Shift-JIS bytes written as octal escapes (clang has no Shift-JIS literals,
// and a raw Shift-JIS byte may be a backslash); other non-ASCII text, which only comments
// hold, becomes '?'.
//   sjis_literals IN OUT
#include <iconv.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

size_t utf8_length(unsigned char c) { return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1; }

bool to_sjis(iconv_t cd, const std::string& ch, std::string& out) {
  char buf[8];
  char* in = const_cast<char*>(ch.data());
  size_t in_left = ch.size(), out_left = sizeof buf;
  char* o = buf;
  if (iconv(cd, &in, &in_left, &o, &out_left) == static_cast<size_t>(-1)) return false;
  for (char* p = buf; p < o; ++p) {
    char esc[8];
    std::snprintf(esc, sizeof esc, "\\%03o", static_cast<unsigned char>(*p));
    out += esc;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::ifstream in(argv[1], std::ios::binary);
  const std::string s{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return 1;
  enum { Code, Line, Block, Str, Chr } state = Code;
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const std::string ch = s.substr(i, utf8_length(c));
      i += ch.size();
      if (state == Str || state == Chr) {
        if (!to_sjis(cd, ch, out)) {
          std::fprintf(stderr, "%s: a character with no Shift-JIS form\n", argv[1]);
          return 1;
        }
      } else {
        out += '?';
      }
      continue;
    }
    const char next = i + 1 < s.size() ? s[i + 1] : 0;
    out += s[i];
    switch (state) {
      case Code:
        if (c == '/' && next == '/') state = Line;
        else if (c == '/' && next == '*') state = Block, out += s[++i];
        else if (c == '"') state = Str;
        else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(s[i - 1])))) state = Chr;
        break;
      case Line:
        if (c == '\n') state = Code;
        break;
      case Block:
        if (c == '*' && next == '/') state = Code, out += s[++i];
        break;
      case Str:
      case Chr:
        if (c == '\\') out += s[++i];
        else if ((state == Str && c == '"') || (state == Chr && c == '\'') || c == '\n') state = Code;
        break;
    }
    ++i;
  }
  iconv_close(cd);
  std::ofstream(argv[2], std::ios::binary) << out;
  return 0;
}
