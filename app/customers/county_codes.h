#pragma once

#include <string>
#include <vector>

// The county drop-down of a customer: index 0 "None Selected", 1 to 58 the counties of
// California in alphabetical order, 59 "Not Used", 60 "Out of State". A customer's STATE
// column (and an agency's PCC) holds that index as decimal text.
const std::vector<std::string>& countyNames();
