// The signals that ask the process to end: SIGTERM, SIGINT and SIGHUP (a
// service manager, `timeout`, Ctrl+C, a closed terminal). The first one is
// noted, and the message pump turns it into one close of the main window,
// which the program answers by saving and ending at once. A second signal
// ends the process at once, by that signal. SIGPIPE is ignored: a write to
// a closed pipe or to a broken display connection is an error that its
// caller sees, not the silent end of the process.
#pragma once

namespace platform {

// Installs the handlers (once; later calls do nothing).
void InstallEndSignals();
// True once a signal asked the process to end.
bool EndRequested();
// True once for the signal that the message pump has not yet turned into
// a close.
bool TakeEndRequest();
// Forgets every request (tests).
void ResetEndRequests();

} // namespace platform
