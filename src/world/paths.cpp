// The game's folder.
#include "world/paths.h"

#include <cstring>

#include "platform/files.h"

// Keeps the game's folder in one string, which GetExePath must set before GetFilePath builds on
// it; DebagFileOut does not use it.
std::string ExePath;

void GetExePath(std::string_view root) {
  ExePath.assign(root);
  if (!ExePath.empty() && ExePath.back() != '/' && ExePath.back() != '\\') ExePath += '/';
}

std::string GetFilePath(std::string_view name) { return ExePath + std::string(name); }

void DebagFileOut(const char* text) {
  if (!text) return;
  // Through the file calls, as every file the game writes.
  OFSTRUCT of;
  // OF_WRITE keeps the contents of an existing file; OF_CREATE would empty it, so it comes second.
  HFILE out = OpenFile("debag.txt", &of, OF_WRITE);
  if (out == HFILE_ERROR) out = OpenFile("debag.txt", &of, OF_CREATE);
  if (out == HFILE_ERROR) return;
  if (_llseek(out, 0, FILE_END) != HFILE_ERROR) _hwrite(out, text, int32_t(std::strlen(text)));
  _lclose(out);
}
