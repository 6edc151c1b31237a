// The help text: the lines of the help file and the marks of where each command's help begins.
#include <cstdlib>

#include "app/help_window.h"

int HelpText::LineOf(unsigned command) const {
  for (const auto& [id, line] : marks)
    if (id == command) return line;
  return 0;
}

HelpText parse_help(const std::string& bytes) {
  HelpText out;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    if (line.size() > 1 && line[0] == '@' && line.find_first_not_of("0123456789", 1) == std::string::npos &&
        line.size() <= 6) {
      out.marks.emplace_back(unsigned(std::strtoul(line.c_str() + 1, nullptr, 10)), int(out.lines.size()));
      continue;
    }
    out.lines.push_back(std::move(line));
  }
  return out;
}
