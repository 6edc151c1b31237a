// A headless script, line by line: parsed or refused with a message naming its line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += char(data[i]);
    }
  }
  lines.push_back(line);
  std::vector<ScriptCommand> commands;
  std::string error;
  if (ParseScript(lines, commands, error)) {
    for (const ScriptCommand& c : commands)
      if (c.line < 1 || size_t(c.line) > lines.size()) std::abort();
  } else if (error.rfind("line ", 0) != 0) {
    std::abort();
  }
  return 0;
}
