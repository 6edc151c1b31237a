/*
 * Signal handlers set a mark that the program polls through TerminationRequested, a second mark
 * remembers that the request was offered, and ForgetTerminationRequest clears both.
 */
#include "platform/termination.h"

#include <signal.h>

namespace {
volatile sig_atomic_t gRequested = 0;
bool gOffered = false;

// Nothing but the mark: the handler may interrupt anything.
void OnSignal(int) { gRequested = 1; }
}  // namespace

void CatchTerminationSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // Lets interrupted system calls such as read resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool TerminationRequested() { return gRequested != 0; }

bool TerminationOffered() { return gOffered; }
void MarkTerminationOffered() { gOffered = true; }

void ForgetTerminationRequest() {
  gRequested = 0;
  gOffered = false;
}
