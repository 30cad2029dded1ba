#pragma once

#include <memory>
#include <string>

class ScopedEnv;
class ScratchDir;

// For one scope SANE knows only its "test" backend: a configuration folder (SANE_CONFIG_DIR)
// whose dll.conf names nothing else, the test scanner showing `picture` ("Grid", "Solid black",
// "Color pattern", ...) on a square bed of `bedMm` millimetres.
class SaneTestBackend {
  public:
    explicit SaneTestBackend(const std::string& picture, double bedMm = 300);
    ~SaneTestBackend();
    SaneTestBackend(const SaneTestBackend&) = delete;
    SaneTestBackend& operator=(const SaneTestBackend&) = delete;

  private:
    std::unique_ptr<ScratchDir> dir_;
    std::unique_ptr<ScopedEnv> config_, device_;
};
