// The Gregorian calendar.
#pragma once

#include <cstdint>

namespace qv {

constexpr bool IsLeapYear(unsigned year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// January is 1. A month that does not exist counts as a long one.
constexpr uint8_t DaysInMonth(unsigned year, unsigned month) {
  if (month == 2) return IsLeapYear(year) ? 29 : 28;
  return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

}  // namespace qv
