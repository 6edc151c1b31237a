#include "app/program_start.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "app/r7app.h"
#include "platform/files.h"
#include "platform/gfx/font.h"
#include "platform/msgbox.h"
#include "world/game_folders.h"
#include "world/paths.h"

bool run_opening_program(int argc, char** argv) {
  // Only the data root is searched: a file of the user's or of the current
  // folder is never started.
  const auto parts = files_detail::SplitGamePath(OPENING_PROGRAM);
  if (!parts) return false;
  const auto file = files_detail::ResolveIn(DataRoot(), *parts);
  std::error_code ec;
  if (!file || !std::filesystem::is_regular_file(*file, ec) || ::access(file->c_str(), X_OK) != 0) return false;

  std::string path = file->string();
  std::vector<char*> args{path.data()};
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    ::execv(path.c_str(), args.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

void use_stored_faces() {
  std::error_code ec;
  const std::filesystem::path fonts = DataRoot() / STORED_FACES_FOLDER;
  if (std::filesystem::is_directory(fonts, ec)) FontFace::SetBitmapFontDir(fonts);
}

int OrvaneMain(int argc, char** argv, const SingleCopyCheck& anotherCopy) {
  if (anotherCopy && anotherCopy(APP_TITLE)) return 0;
  // The game's own paths (".\SOUND\...") are built on the game folder, which
  // the file layer maps onto the data root.
  GetExePath(".\\");
  use_stored_faces();
  recover_save_folders();
  run_opening_program(argc, argv);
  try {
    TR7App app;
    return app.Run();
  } catch (...) {
    ::MessageBox(0, APP_FAILED_TEXT, APP_FAILED_CAPTION, MB_OK);
    return 0;
  }
}
