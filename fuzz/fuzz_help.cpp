// The help file: its lines and the marks of where each command's help begins.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/help_window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const HelpText help = parse_help(std::string(reinterpret_cast<const char*>(data), size));
  for (const auto& [id, line] : help.marks) {
    if (line < 0 || size_t(line) > help.lines.size()) std::abort();
    (void)help.LineOf(id);
  }
  return 0;
}
