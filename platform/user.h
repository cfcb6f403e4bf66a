// Who the program runs as, for the unattended install's log.
#pragma once

#include <string>

// The account name of the process (GetUserNameA: "SYSTEM" for a service or a
// fleet tool's agent); "" when the system does not tell.
std::string CurrentUserName();
