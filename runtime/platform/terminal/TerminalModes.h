#pragma once

#include <string>

// The control sequences that take a terminal over for the show and give it back.
// Does no I/O; the restore sequence is prepared in advance so that a signal handler can
// write it as it stands.

// Alternate screen, saved title and the show's title, kitty keyboard protocol pushed (with
// a query of what the terminal accepted), cursor hidden; on the Linux console the VGA
// palette. firstTime adds the request for an 80x50 window, made once.
std::string enterSequence(const std::string& title, bool linuxConsole, bool firstTime);

// Everything enterSequence changed, undone; starts by cancelling any half-written sequence.
std::string leaveSequence(bool linuxConsole);
