// What the install lock does the same on every backend.
#include "platform/named_lock.h"

CNamedLock::~CNamedLock() { Release(); }

void CNamedLock::BeginAcquire() {
  Release();
  m_bAbandoned = false;
  m_error = 0;
}
