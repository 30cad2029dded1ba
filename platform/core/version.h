#pragma once

// The version of the program and its tools; the build reads it from here for the manual pages.
#define CLAIMDESK_VERSION "0.1.0"
