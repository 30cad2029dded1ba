#pragma once

#include "platform/core/version.h"

// The rights notice (23 characters) and the version (9 characters) as the status bar shows them
// while idle; the About box shows the two parts apart.
inline constexpr const char* kVersionLine = "Copyright Telvora, 2026 - Ver " CLAIMDESK_VERSION;
inline constexpr int kRightsLength = 23;
inline constexpr int kVersionLength = 9;
