#pragma once

#include <string>

namespace bench {

// After the run, every benchmark named `numerator` + S is compared with the one named
// `denominator` + S, and the ratio of their real times per iteration is printed: below 1 means the
// numerator is faster. Both sides run in the same process, so the ratio holds on a noisy machine
// where the absolute times do not.
void compareRatio(std::string numerator, std::string denominator);

}  // namespace bench
