// The single-copy rule: the first start holds the socket, a later one reaches
// it and the running copy comes to the front.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/single_copy.h"
#include "support/sandbox.h"
#include "window_probe.h"

namespace fs = std::filesystem;

namespace {

// Whether a socket address (sun_path, with its closing zero) holds the path itself.
bool AddressHolds(const std::string& path) { return path.size() < sizeof(sockaddr_un{}.sun_path); }

struct RuntimeFolder {
  fs::path dir = fs::temp_directory_path() / ("orvane-copy-" + std::to_string(getpid()));
  // A folder whose socket lies deeper than an address can name, wherever the temporary folder is.
  fs::path deep = dir / std::string(60, 'a') / std::string(60, 'b');
  std::string old;
  RuntimeFolder() {
    fs::create_directories(deep);
    if (const char* o = std::getenv("XDG_RUNTIME_DIR")) old = o;
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
  ~RuntimeFolder() {
    ReleaseSingleCopy();
    OnRaiseRequest(nullptr);
    if (old.empty()) unsetenv("XDG_RUNTIME_DIR");
    else setenv("XDG_RUNTIME_DIR", old.c_str(), 1);
    fs::remove_all(dir);
  }
  // The rows' runtime folders: the test's own, whose socket an address holds where the
  // temporary folder lies shallow enough (else `skipped` says why), and the deep one.
  std::vector<fs::path> Folders(std::optional<std::string>& skipped) const {
    if (AddressHolds((dir / "orvane-t.sock").string())) return {dir, deep};
    skipped = "the temporary folder " + fs::temp_directory_path().string() +
              " lies too deep for a socket address to name a socket in it: only the row beyond an address ran";
    return {deep};
  }
};

// A socket the test binds at a path, as another copy of the game would: through its folder,
// held open meanwhile, where the path is longer than an address holds. Listening, or left
// behind as by a copy that ended.
class OthersSocket {
 public:
  OthersSocket(const fs::path& path, bool listening) {
    const int folder = open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const std::string at = AddressHolds(path.string())
                               ? path.string()
                               : "/proc/self/fd/" + std::to_string(folder) + "/" + path.filename().string();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (folder >= 0 && fd_ >= 0 && AddressHolds(at)) {
      at.copy(addr.sun_path, at.size());
      bound_ = bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 && (!listening || listen(fd_, 4) == 0);
    }
    if (folder >= 0) close(folder);
    if (!listening) Close();
  }
  ~OthersSocket() { Close(); }
  OthersSocket(const OthersSocket&) = delete;
  OthersSocket& operator=(const OthersSocket&) = delete;
  bool Bound() const { return bound_; }
  // What the first connection waiting on it said ("" when none waits).
  std::string Asked() {
    const int c = fd_ < 0 ? -1 : accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) return "";
    char buf[16] = {};
    const ssize_t n = read(c, buf, sizeof buf - 1);
    close(c);
    return n > 0 ? std::string(buf, size_t(n)) : "";
  }

 private:
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
  bool bound_ = false;
};

// A later start raises the running copy: also where the runtime folder lies deeper than a
// socket address can name.
TEST(SingleCopy, ALaterStartRaisesTheRunningCopy) {
  RuntimeFolder rt;
  std::optional<std::string> skipped;
  for (const fs::path& dir : rt.Folders(skipped)) {
    SCOPED_TRACE(dir);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    TestDriver d;
    EXPECT_EQ(SingleCopySocket("orvane-t"), dir / "orvane-t.sock");
    EXPECT_EQ(AddressHolds(SingleCopySocket("orvane-t").string()), dir != rt.deep);
    EXPECT_FALSE(RequestRaise("orvane-t"));  // nobody runs yet
    ASSERT_EQ(ClaimSingleCopy("orvane-t"), CopyClaim::First);
    int raised = 0;
    OnRaiseRequest([&] { ++raised; });
    EXPECT_TRUE(RequestRaise("orvane-t"));
    d.Run(100);
    EXPECT_EQ(raised, 1);
    ReleaseSingleCopy();
    EXPECT_FALSE(fs::exists(dir / "orvane-t.sock"));
  }
  if (skipped) GTEST_SKIP() << *skipped;
}

// A socket already at the place: one left by a copy that ended is taken over and answers the
// next start; one another copy listens on keeps the claim there, and that copy is asked to come
// to the front. Both in a runtime folder an address names and in one beyond it.
TEST(SingleCopy, ASocketLeftByACopyThatEndedIsTakenOver) {
  RuntimeFolder rt;
  std::optional<std::string> skipped;
  for (const fs::path& dir : rt.Folders(skipped)) {
    for (const bool listening : {false, true}) {
      SCOPED_TRACE(dir.string() + (listening ? ": another copy listens" : ": left by a copy that ended"));
      setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
      TestDriver d;
      const fs::path path = SingleCopySocket("orvane-t");
      OthersSocket other(path, listening);
      ASSERT_TRUE(other.Bound());
      ASSERT_TRUE(fs::is_socket(path));
      if (listening) {
        EXPECT_EQ(ClaimSingleCopy("orvane-t"), CopyClaim::Another);
        EXPECT_EQ(other.Asked(), "raise\n");
        EXPECT_TRUE(fs::is_socket(path));  // the running copy's socket stays
      } else {
        ASSERT_EQ(ClaimSingleCopy("orvane-t"), CopyClaim::First);
        int raised = 0;
        OnRaiseRequest([&] { ++raised; });
        EXPECT_TRUE(RequestRaise("orvane-t"));
        d.Run(100);
        EXPECT_EQ(raised, 1);
      }
      ReleaseSingleCopy();
      OnRaiseRequest(nullptr);
      fs::remove(path);
    }
  }
  if (skipped) GTEST_SKIP() << *skipped;
}

// Where no address can name the socket (a name longer than an address holds even from its
// folder, or a deep runtime folder on a system without /proc, whose folder cannot be reached
// by a short name), the rule is left off: the claim is Unknown, a later start finds nobody,
// and nothing is left in the folder. On such a system a folder an address names still works.
TEST(SingleCopy, WhereNoAddressNamesTheSocketTheRuleIsLeftOff) {
  RuntimeFolder rt;
  TestDriver d;
  const std::string longName(sizeof(sockaddr_un{}.sun_path), 'n');
  setenv("XDG_RUNTIME_DIR", rt.dir.c_str(), 1);
  EXPECT_EQ(ClaimSingleCopy(longName), CopyClaim::Unknown);
  EXPECT_FALSE(RequestRaise(longName));
  EXPECT_FALSE(fs::exists(SingleCopySocket(longName)));

  if (!CanHideProc()) GTEST_SKIP() << "this system does not let a test make a mount namespace without /proc";
  std::optional<std::string> skipped;
  for (const fs::path& dir : rt.Folders(skipped)) {
    SCOPED_TRACE(dir);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    // The claim is made in a child that sees no /proc; it tells the claim by its exit status.
    const pid_t child = fork();
    if (child == 0) {
      HideProc();
      const CopyClaim claim = ClaimSingleCopy("orvane-t");
      ReleaseSingleCopy();
      _exit(int(claim));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(CopyClaim(WEXITSTATUS(status)), dir == rt.deep ? CopyClaim::Unknown : CopyClaim::First);
    EXPECT_FALSE(fs::exists(dir / "orvane-t.sock"));
  }
  if (skipped) GTEST_SKIP() << *skipped;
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
