// The systems a test can put a program in, as a player's machine may be: without /proc
// (a chroot, a sandbox that does not mount it), on a file system without locks, on a small
// or read-only disk. Each works in a mount namespace of the test's own, so nothing of it is
// seen outside the test's processes, and each says when the machine does not allow it.
#pragma once
#include <errno.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <stddef.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

// The calling process (and what it starts from now on) in a mount namespace of its own,
// whose mounts reach no other process. False where the system does not allow it.
inline bool OwnMountNamespace() {
  return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// A tmpfs of `bytes` over the folder, seen by this process and those it starts.
inline bool MountSmallDisk(const std::filesystem::path& folder, size_t bytes) {
  return ::mount("orvane-test", folder.c_str(), "tmpfs", 0, ("size=" + std::to_string(bytes)).c_str()) == 0;
}
// The disk mounted over the folder made read-only, or writable again.
inline bool SetDiskReadOnly(const std::filesystem::path& folder, bool readOnly) {
  return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
}

// For Launch::before: the program sees an empty /proc (a tmpfs over it, in a mount
// namespace of its own), so that it cannot reach its descriptors by name. Under the
// sanitizers, whose runtime reads its options and the program's threads from /proc, only
// the program's own descriptors (/proc/PID/fd) are covered. A process that cannot have it
// ends at once with 123.
inline void HideProc() {
#if defined(__SANITIZE_ADDRESS__)
  const std::string covered = "/proc/" + std::to_string(::getpid()) + "/fd";
#else
  const std::string covered = "/proc";
#endif
  if (!OwnMountNamespace() || ::mount("orvane-test", covered.c_str(), "tmpfs", 0, "size=16k") != 0) ::_exit(123);
}
// Whether HideProc works here (it needs the rights to make a mount namespace).
inline bool CanHideProc() {
  const pid_t child = ::fork();
  if (child == 0) {
    HideProc();
    ::_exit(::access("/proc/self/fd/0", F_OK) == 0 ? 1 : 0);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Every call of the program to the system calls `first` and `second` fails with `err`,
// from now on (a seccomp filter); a process that cannot have it ends at once with `failed`.
inline void FailSystemCalls(int first, int second, int err, int failed) {
  sock_filter code[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(first), 1, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(second), 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<uint32_t>(err) & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
    ::_exit(failed);
}

// For Launch::before: every flock of the program fails with ENOLCK, as on a network file
// system without locks. A process that cannot have it ends at once with 124.
inline void NoLocks() { FailSystemCalls(SYS_flock, SYS_flock, ENOLCK, 124); }

// For Launch::before: the program may make no folder (EACCES), as where the system's
// rights keep it out. A process that cannot have it ends at once with 125.
inline void NoFolderMaking() { FailSystemCalls(SYS_mkdir, SYS_mkdirat, EACCES, 125); }
