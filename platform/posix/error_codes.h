// The portable backend reports failures with the platform's (Win32) error
// codes, so that callers and their texts are the same on both backends.
#pragma once

namespace posix_errors {

// Codes of the shell's copy that are not Win32 errors.
constexpr int kDeSameFile = 0x71;
constexpr int kDeUnknown = 0x402;

// The Win32 error that stands for errno's value.
int FromErrno(int error);

}  // namespace posix_errors
