// Sets or unsets an environment variable for one test and restores it after.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    Apply(value);
  }
  ~ScopedEnv() { Apply(m_old); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  // The C run time of Windows cannot hold a variable with an empty value.
  static bool CanHoldEmptyValue() {
#ifdef _WIN32
    return false;
#else
    return true;
#endif
  }

 private:
  void Apply(const std::optional<std::string>& value) const {
#ifdef _WIN32
    _putenv_s(m_name.c_str(), value ? value->c_str() : "");
#else
    if (value)
      setenv(m_name.c_str(), value->c_str(), 1);
    else
      unsetenv(m_name.c_str());
#endif
  }
  std::string m_name;
  std::optional<std::string> m_old;
};
