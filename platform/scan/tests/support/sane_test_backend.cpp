/*
 * Writes SANE configuration into a scratch directory so that only the test backend loads, with one
 * device, the named test picture and a square bed bedMm wide, then points SANE_CONFIG_DIR at that
 * directory for the object's lifetime.
 */
#include "support/sane_test_backend.h"

#include "support/scratch_dir.h"

SaneTestBackend::SaneTestBackend(const std::string& picture, double bedMm)
    : dir_(std::make_unique<ScratchDir>()) {
    // dll.conf lists only the test backend, so no real scanner can be listed first.
    writeFile(dir_->file("dll.conf"), "test\n");
    writeFile(dir_->file("test.conf"),
              "number_of_devices 1\n"
              "test-picture \"" +
                  picture +
                  "\"\n"
                  "geometry_min 0.0\n"
                  "geometry_quant 0.0\n"
                  "geometry_max " +
                  std::to_string(bedMm) + "\n");
    // Set after both files are written, since SANE reads them from this directory.
    config_ = std::make_unique<ScopedEnv>("SANE_CONFIG_DIR", dir_->path().c_str());
    // Passes nullptr for SANE_DEFAULT_DEVICE; scanPage() without a device falls back to the first
    // listed scanner only when that variable is empty or absent.
    device_ = std::make_unique<ScopedEnv>("SANE_DEFAULT_DEVICE", nullptr);
}

SaneTestBackend::~SaneTestBackend() = default;
