// Test support: sets or unsets one environment variable for the object's lifetime.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace quillmere::testing {

// Copying is deleted so that exactly one object restores the variable, and does so once.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
    // previous_ stays nullopt when the variable was unset, so the destructor unsets it again
    // rather than setting it to an empty value.
    if (const char* old = std::getenv(name_.c_str())) previous_ = old;
    set(value);
  }
  ~ScopedEnv() { set(previous_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void set(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name_.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }

  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace quillmere::testing
