/*
 * Name of the account the calling thread runs as; empty on failure.
 */
#include "platform/user.h"

#include "platform/win32/win32.h"

std::string CurrentUserName() {
  char name[257] = {};  // UNLEN + 1
  DWORD size = sizeof(name);
  if (::GetUserNameA(name, &size) == FALSE) return "";
  return name;
}
