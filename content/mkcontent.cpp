// mkcontent OUT: writes the game's whole data root. Deterministic: same bytes every run.
// mkcontent --report OUT: prints the summary of the scenarios written under OUT.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>

#include "generators.h"
#include "scenario/scenarios.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--report") {
    try {
      content::scenario::print_report(argv[2], stdout);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "mkcontent: %s\n", e.what());
      return 1;
    }
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkcontent OUT | mkcontent --report OUT\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  try {
    std::filesystem::create_directories(out);
    content::make_audio(out);
    content::make_pictures(out);
    content::make_scenarios(out);
    content::make_save_folders(out);
    content::make_help(out);
    content::make_fonts(out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mkcontent: %s\n", e.what());
    return 1;
  }
  return 0;
}
