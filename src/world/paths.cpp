// The game's folder.
#include "world/paths.h"

#include <fstream>

#include "platform/files.h"

std::string ExePath;

void GetExePath(std::string_view root) {
  ExePath.assign(root);
  if (!ExePath.empty() && ExePath.back() != '/' && ExePath.back() != '\\') ExePath += '/';
}

std::string GetFilePath(std::string_view name) { return ExePath + std::string(name); }

void DebagFileOut(const char* text) {
  if (!text) return;
  const auto file = UserPathFor("debag.txt");
  if (!file) return;
  std::ofstream out(*file, std::ios::app);
  out << text;
}
