#pragma once

#include "dmv/vendor_exchange.h"

// Starts the vendor program that section "Vendor" names, without a shell, without arguments,
// in the vendor folder, and waits until it has ended; windows are painted meanwhile but take no
// user input, so nothing else starts. False, after "Unable to start %s.", when it could not be
// started.
bool runVendorProgram(const dmvx::VendorSettings& vendor);
