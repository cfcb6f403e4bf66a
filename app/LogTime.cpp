/*
 * Formats a time point as local time with milliseconds and an offset from UTC. The offset comes
 * from turning both the local and the UTC broken-down time into seconds since 1970 with
 * DaysFromCivil, then subtracting one from the other.
 */
#include "app/LogTime.h"

#include <cstdio>
#include <ctime>

namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
long long DaysFromCivil(long long year, unsigned month, unsigned day) {
  // Counting years from March puts the leap day at the end of the year, so January 2000 counts as
  // shifted month 10 of 1999.
  year -= month <= 2;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned shiftedMonth = month > 2 ? month - 3 : month + 9;  // March is 0
  // Days before the shifted month: for June (3), (153*3+2)/5 = 92, the days of March, April and
  // May.
  const unsigned dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 719468 is the day number of 1970-01-01 counted from 0000-03-01, so the epoch gives 0.
  return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

long long SecondsOf(const std::tm& time) {
  return DaysFromCivil(time.tm_year + 1900LL, static_cast<unsigned>(time.tm_mon + 1),
                       static_cast<unsigned>(time.tm_mday)) *
             86400 +
         time.tm_hour * 3600LL + time.tm_min * 60LL + time.tm_sec;
}

}  // namespace

std::string LogTimestamp(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  const long long millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
  std::tm local{};
  std::tm utc{};
  if (const std::tm* converted = std::localtime(&seconds)) local = *converted;
  if (const std::tm* converted = std::gmtime(&seconds)) utc = *converted;
  // Example: local 14:00 against UTC 13:00 on the same day gives +60 minutes, written as +01:00.
  const long long offsetMinutes = (SecondsOf(local) - SecondsOf(utc)) / 60;
  const long long offset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  // Room for any value the fields could hold, so that nothing is ever cut.
  char text[160] = {};
  std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d.%03lld%c%02lld:%02lld",
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec, millis < 0 ? millis + 1000 : millis, offsetMinutes < 0 ? '-' : '+',
                offset / 60, offset % 60);
  return text;
}

std::string LogTimestampNow() { return LogTimestamp(std::chrono::system_clock::now()); }
