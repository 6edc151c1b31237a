// Requests from outside the program to end it: SIGTERM and SIGINT. The signal only
// marks the request; the pump hands it to the application at its next wait, so the
// program ends the way a player would end it, and quits at the wait after that if
// it is still running.
#pragma once

// Installs the handlers of SIGTERM and SIGINT (once; later calls do nothing).
void CatchTerminationSignals();
// A request is outstanding. It stays so until the program has ended.
bool TerminationRequested();
// The application has been offered the request (the pump's first answer to it).
bool TerminationOffered();
void MarkTerminationOffered();
// Forgets a request and its offer (the window system's reset, for tests).
void ForgetTerminationRequest();
