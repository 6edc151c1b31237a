// One copy of the program at a time: the first start listens on a socket in
// the user's runtime folder ($XDG_RUNTIME_DIR, else /tmp with the user id in
// the name); a later start finds it, asks it to show itself and should exit 0.
// A runtime folder whose path is too long for a socket address is reached
// through an open descriptor of it.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

enum class CopyClaim {
  First,    // this is the only copy; later starts will raise it
  Another,  // another copy runs and has been asked to come to the front
  Unknown,  // the socket could not be used: run without the rule
};

// The socket of a program name.
std::filesystem::path SingleCopySocket(const std::string& name);
// Claims the name. As the first copy, the pump answers later starts from now
// on by calling RaiseRunningCopy (or the function given to OnRaiseRequest).
CopyClaim ClaimSingleCopy(const std::string& name);
// Asks the copy that holds the name to come to the front; false when none
// answers.
bool RequestRaise(const std::string& name);
// Stops listening (the socket file is removed).
void ReleaseSingleCopy();
// What a request from a later start does; by default RaiseRunningCopy.
void OnRaiseRequest(std::function<void()> raise);
// Restores the main window when minimised, brings its topmost owned popup (a
// box or dialog that is open) or the window itself to the front, and asks the
// display to raise the program's window.
void RaiseRunningCopy();
