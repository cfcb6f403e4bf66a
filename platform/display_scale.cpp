/*
 * Integer scaling for the display, computed in 64 bits so that the product of a length and a
 * numerator cannot overflow an int.
 */
#include "platform/display.h"

#include <cstdint>

int MulDivRounded(int value, int numerator, int denominator) {
  if (denominator == 0) return 0;
  const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
  const std::int64_t divisor = denominator < 0 ? -std::int64_t{denominator} : denominator;
  // A negative denominator's sign moves onto the product so that the division is by a positive
  // number; rounding goes half away from zero: 5 * 1 / 2 gives 3, -5 * 1 / 2 gives -3.
  const std::int64_t signedProduct = denominator < 0 ? -product : product;
  const std::int64_t half = divisor / 2;
  const std::int64_t rounded =
      signedProduct >= 0 ? (signedProduct + half) / divisor : (signedProduct - half) / divisor;
  return static_cast<int>(rounded);
}

DisplayScale SmallerScale(DisplayScale a, DisplayScale b) {
  // Fractions are compared by cross-multiplying, with no division; on a tie a is returned.
  const std::int64_t left = static_cast<std::int64_t>(a.numerator) * b.denominator;
  const std::int64_t right = static_cast<std::int64_t>(b.numerator) * a.denominator;
  return left <= right ? a : b;
}

int ScaleForDisplay(int pixels) {
  const DisplayScale scale = GetDisplayScale();
  // An unusable scale leaves the length as designed.
  if (scale.denominator <= 0 || scale.numerator <= 0) return pixels;
  // Halves go down: (2 * 5 * 3 + 2 - 1) / 4 gives 7 for 5 pixels at 3/2, where 7.5 is exact.
  const std::int64_t twice =
      2 * static_cast<std::int64_t>(pixels < 0 ? -pixels : pixels) * scale.numerator;
  const std::int64_t divisor = 2 * static_cast<std::int64_t>(scale.denominator);
  const auto magnitude = static_cast<int>((twice + scale.denominator - 1) / divisor);
  return pixels < 0 ? -magnitude : magnitude;
}
