// The program's version, as the about box and the unattended log show it
// (the version resource of res/Tolvane.rc says the same).
#pragma once

constexpr const char* kProductVersion = "4.0.BETA3";
constexpr const char* kFileVersion = "4.0.0.3";
