// The single-copy rule: the first start holds the socket, a later one reaches
// it and the running copy comes to the front.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/single_copy.h"
#include "window_probe.h"

namespace {

struct RuntimeFolder {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orvane-copy-" + std::to_string(getpid()));
  std::string old;
  RuntimeFolder() {
    std::filesystem::create_directories(dir);
    if (const char* o = std::getenv("XDG_RUNTIME_DIR")) old = o;
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
  ~RuntimeFolder() {
    ReleaseSingleCopy();
    OnRaiseRequest(nullptr);
    if (old.empty()) unsetenv("XDG_RUNTIME_DIR");
    else setenv("XDG_RUNTIME_DIR", old.c_str(), 1);
    std::filesystem::remove_all(dir);
  }
};

// A later start raises the running copy: also where the runtime folder lies deeper than a
// socket address can name.
TEST(SingleCopy, ALaterStartRaisesTheRunningCopy) {
  RuntimeFolder rt;
  const std::filesystem::path deep = rt.dir / std::string(60, 'a') / std::string(60, 'b');
  std::filesystem::create_directories(deep);
  for (const std::filesystem::path& dir : {rt.dir, deep}) {
    SCOPED_TRACE(dir);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    TestDriver d;
    EXPECT_EQ(SingleCopySocket("orvane-t"), dir / "orvane-t.sock");
    if (dir == deep) {
      ASSERT_GT(SingleCopySocket("orvane-t").string().size(), sizeof(sockaddr_un{}.sun_path));
    }
    EXPECT_FALSE(RequestRaise("orvane-t"));  // nobody runs yet
    ASSERT_EQ(ClaimSingleCopy("orvane-t"), CopyClaim::First);
    int raised = 0;
    OnRaiseRequest([&] { ++raised; });
    EXPECT_TRUE(RequestRaise("orvane-t"));
    d.Run(100);
    EXPECT_EQ(raised, 1);
    ReleaseSingleCopy();
    EXPECT_FALSE(std::filesystem::exists(dir / "orvane-t.sock"));
  }
}

TEST(SingleCopy, ASocketLeftByACopyThatEndedIsTakenOver) {
  RuntimeFolder rt;
  const std::filesystem::path path = SingleCopySocket("orvane-t");
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  close(fd);  // the file stays, nobody listens
  EXPECT_EQ(ClaimSingleCopy("orvane-t"), CopyClaim::First);
}

TEST(SingleCopy, TheRunningCopyBringsItsOpenBoxToTheFront) {
  RuntimeFolder rt;
  TestDriver d;
  TApplication app;
  Log log;
  Probe main(log, "main", {0, 0, 400, 300}, nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Probe box(log, "box", {50, 50, 150, 100}, &main);
  Probe other(log, "other", {300, 300, 400, 400});
  app.SetMainWindow(&main);
  other.Create();
  main.Create();
  box.Create();
  // Another window comes over them without taking the activation.
  other.SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_EQ(TopLevelWindows().back(), &other);
  RaiseRunningCopy();
  EXPECT_EQ(TopLevelWindows().back(), &box);
  app.SetMainWindow(nullptr);
}

}  // namespace
