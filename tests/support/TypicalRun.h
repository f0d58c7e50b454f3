#pragma once

// The typical run that the tests, the benchmarks and the pictures of the
// documentation share: a bullet of 10 g shot at 300 m/s into a ball of 1 kg
// and 5 cm radius on a cord of 1 m. Its results are the worked example of
// the user's guide (56.61083 degrees without drag, 56.51410 with it).

#include <string>
#include <vector>

#include "physics/Coefficients.h"
#include "physics/PendulumParameters.h"
#include "real/Real.h"

namespace kyvadlo {

inline constexpr PendulumParameters typicalParameters{.ms = 0.01, .mk = 1.0, .r = 0.05, .l = 1.0};
inline constexpr Real typicalSpeed = 300.0;  // vs, m/s

// The coefficients of the balance equation of the typical run, b included,
// which its graph draws.
inline BalanceCoefficients typicalCoefficients() {
    return computeBalanceCoefficients(typicalParameters, typicalSpeed,
                                      computeDragCoefficient(typicalParameters));
}

// The typical parameters in the parameter file, as the program saves them.
inline const std::string typicalParameterFile =
    " 1.0000000000E-02\r\n 1.0000000000E+00\r\n 5.0000000000E-02\r\n 1.0000000000E+00\r\n";
// The same values as a user writes them by hand, one a line.
inline const std::string typicalParameterFileByHand = "0.01\r\n1\r\n0.05\r\n1\r\n";
// The same values as the options of a command.
inline const std::vector<std::string> typicalOptions{"--ms", "0.01", "--mk", "1",
                                                     "--r",  "0.05", "--l",  "1"};

}  // namespace kyvadlo
