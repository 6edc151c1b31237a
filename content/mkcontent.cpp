// mkcontent OUT: writes the game's whole data root. Deterministic: same bytes every run.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "generators.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkcontent OUT\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  try {
    std::filesystem::create_directories(out);
    content::make_audio(out);
    content::make_pictures(out);
    content::make_scenarios(out);
    content::make_save_folders(out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mkcontent: %s\n", e.what());
    return 1;
  }
  return 0;
}
