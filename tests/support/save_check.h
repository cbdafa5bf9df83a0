// Watching every save the program makes: failures injected at open, write and close
// on demand, and what is saved or reported checked against the screen.
#pragma once

#include <string>

// Puts the watch between the program and the scripted backend's file output, which
// must already be in use; `report` gets what broke.
void save_check_start(void (*report)(const std::string& what));
// The next save fails: `how` picks at open, at close, or at one write among its bytes.
void save_check_fail_next(unsigned char how);
// Called at each wait and delay: the notice that follows a finished save must say
// whether it failed, and a save that succeeded must hold the screen's text.
void save_check_outcome();
