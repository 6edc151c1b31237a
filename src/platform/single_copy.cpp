// The single-copy rule through a local socket.
#include "platform/single_copy.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/app.h"
#include "platform/platform.h"
#include "platform/window.h"

namespace {
constexpr char kRaise[] = "raise\n";

struct Listener {
  int fd = -1;
  int source = 0;
  std::filesystem::path path;
  std::function<void()> raise;
};
Listener& State() {
  static Listener l;
  return l;
}

// The address of the socket file. A path too long for an address is reached through its
// folder, held open meanwhile: /proc/self/fd/N/NAME is the same file in a few bytes.
class SocketAddress {
 public:
  explicit SocketAddress(const std::filesystem::path& path) {
    std::memset(&addr_, 0, sizeof addr_);
    addr_.sun_family = AF_UNIX;
    std::string s = path.string();
    if (s.size() >= sizeof addr_.sun_path) {
      folder_ = open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (folder_ < 0) return;
      s = "/proc/self/fd/" + std::to_string(folder_) + "/" + path.filename().string();
      if (s.size() >= sizeof addr_.sun_path) return;
    }
    std::memcpy(addr_.sun_path, s.c_str(), s.size() + 1);
    ok_ = true;
  }
  ~SocketAddress() {
    if (folder_ >= 0) close(folder_);
  }
  SocketAddress(const SocketAddress&) = delete;
  SocketAddress& operator=(const SocketAddress&) = delete;
  bool Ok() const { return ok_; }
  const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&addr_); }

 private:
  sockaddr_un addr_;
  int folder_ = -1;
  bool ok_ = false;
};

// Asks a running copy to raise itself; true when one answered the connection.
bool AskRunningCopy(const SocketAddress& addr) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool ok = connect(fd, addr.Get(), sizeof(sockaddr_un)) == 0;
  if (ok) (void)!write(fd, kRaise, sizeof kRaise - 1);
  close(fd);
  return ok;
}

void PollListener() {
  Listener& l = State();
  if (l.fd < 0) return;
  for (;;) {
    const int c = accept4(l.fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (c < 0) return;
    char buf[16] = {};
    // The request is a few bytes; a peer that sends nothing in time is dropped.
    for (int tries = 0; tries < 50; ++tries) {
      const ssize_t n = read(c, buf, sizeof buf - 1);
      if (n > 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) || n == 0) break;
      usleep(1000);
    }
    close(c);
    if (std::strncmp(buf, kRaise, sizeof kRaise - 1) == 0) {
      if (l.raise)
        l.raise();
      else
        RaiseRunningCopy();
    }
  }
}
}  // namespace

std::filesystem::path SingleCopySocket(const std::string& name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  if (runtime && *runtime && std::filesystem::is_directory(runtime, ec))
    return std::filesystem::path(runtime) / (name + ".sock");
  return std::filesystem::path("/tmp") / (name + "-" + std::to_string(getuid()) + ".sock");
}

CopyClaim ClaimSingleCopy(const std::string& name) {
  Listener& l = State();
  if (l.fd >= 0) return CopyClaim::First;
  const std::filesystem::path path = SingleCopySocket(name);
  const SocketAddress addr(path);
  if (!addr.Ok()) return CopyClaim::Unknown;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return CopyClaim::Unknown;
    if (bind(fd, addr.Get(), sizeof(sockaddr_un)) == 0 && listen(fd, 4) == 0) {
      l.fd = fd;
      l.path = path;
      l.source = AddTimedSource([] { return std::optional<uint32_t>(); }, PollListener);
      return CopyClaim::First;
    }
    const int err = errno;
    close(fd);
    if (err != EADDRINUSE) return CopyClaim::Unknown;
    if (AskRunningCopy(addr)) return CopyClaim::Another;
    // Nobody answers: the socket was left by a copy that ended; take it over.
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
  return CopyClaim::Unknown;
}

bool RequestRaise(const std::string& name) {
  const SocketAddress addr(SingleCopySocket(name));
  return addr.Ok() && AskRunningCopy(addr);
}

void ReleaseSingleCopy() {
  Listener& l = State();
  if (l.fd < 0) return;
  RemoveTimedSource(l.source);
  close(l.fd);
  l.fd = -1;
  std::error_code ec;
  std::filesystem::remove(l.path, ec);
}

void OnRaiseRequest(std::function<void()> raise) { State().raise = std::move(raise); }

void RaiseRunningCopy() {
  TApplication* app = TApplication::Current();
  TWindow* main = app ? app->GetMainWindow() : nullptr;
  if (main && main->IsWindow() && (main->Attr.Style & WS_MINIMIZE)) main->ShowWindow(SW_RESTORE);
  // The window in use comes first: the active one (an open box or dialog, which
  // may have no owner), else the last popup of the main window, else the main
  // window itself. A hidden main window stays hidden.
  TWindow* front = TWindow::GetActiveWindow();
  if (!front || !front->IsWindowVisible()) {
    front = main && main->IsWindowVisible() ? main : nullptr;
    for (TWindow* w : TopLevelWindows())
      if (main && w != main && w->GetRootOwner() == main && w->IsWindowEnabled()) front = w;
  }
  if (front) front->BringWindowToTop();
  CurrentBackend().RaiseDisplay();
}
