// Read before every C++ source when built with g++ 12: its string header trips that compiler's
// own -Wrestrict overlap report on copies that cannot overlap (GCC bug 105651). The warning is
// switched off for the text of that header only; everywhere else it stands.
#pragma once
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#include <string>
#pragma GCC diagnostic pop
