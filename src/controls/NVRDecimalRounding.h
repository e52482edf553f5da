#pragma once

// The program's rounding to a number of decimals. Plain binary rounding turns 0.135 into
// 0.13 (the double just below); this routine treats a value within a tiny relative tolerance
// of a half as an exact half and rounds it to the even neighbour.
namespace NVRDecimalRounding {

// Relative tolerance under which a value counts as an exact half.
inline constexpr double HalfTolerance = 5.481726184209375e-16;

// The rounding rule itself: halves (within the tolerance) go to the even neighbour.
double DecimalRound(double value, int digits);

// The routine every rounding of the program goes through; plain half-away-from-zero
// rounding until InstallDecimalRounding has run.
double RoundTo(double value, int digits);

// Called once at start-up: makes DecimalRound the program's rounding routine.
void InstallDecimalRounding();
// Puts the plain routine back (tests).
void UninstallDecimalRounding();

} // namespace NVRDecimalRounding
