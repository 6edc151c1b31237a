// The game's folder.
#include "world/paths.h"

std::string ExePath;

void GetExePath(std::string_view root) {
  ExePath.assign(root);
  if (!ExePath.empty() && ExePath.back() != '/' && ExePath.back() != '\\') ExePath += '/';
}

std::string GetFilePath(std::string_view name) { return ExePath + std::string(name); }
