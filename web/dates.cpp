/*
 * Turns a moment in UTC seconds and a zone offset into text in ISO order. The public functions
 * only choose which parts appear; Format adds the offset to the moment, has CivilOf split the sum
 * into date and time of day, and prints them. No state outlives a call.
 */
#include "web/dates.h"

#include <cstdio>
#include <cstdlib>

namespace dravlin::web {
namespace {

struct CivilTime {
    int64_t year;
    unsigned month, day, hour, minute, second;
};

// The proleptic Gregorian date of a day count since 1970-01-01 (H. Hinnant's days_from_civil
// inverted), exact for every 64-bit time the file can give.
CivilTime CivilOf(int64_t time) {
    int64_t days = time / 86400;
    int64_t seconds = time % 86400;
    // Division rounds toward zero, so a time before 1970 may need a borrow: -1 gives day 0 and
    // second -1, which become day -1 and 23:59:59.
    if (seconds < 0) seconds += 86400, --days;
    // Counts days from 1 March of year 0, so that a leap day ends its year. 1996-03-15 is day
    // 9570, here 729038: era 4, yearOfEra 396, dayOfYear 14.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const int64_t year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
    return CivilTime{year,
                     month,
                     day,
                     static_cast<unsigned>(seconds / 3600),
                     static_cast<unsigned>(seconds / 60 % 60),
                     static_cast<unsigned>(seconds % 60)};
}

std::string Format(int64_t time, int32_t utcOffset, bool seconds, bool zone, char between) {
    const CivilTime t = CivilOf(time + utcOffset);
    char text[64];
    int length = std::snprintf(text, sizeof text, "%04lld-%02u-%02u%c%02u:%02u", static_cast<long long>(t.year),
                               t.month, t.day, between, t.hour, t.minute);
    if (seconds) length += std::snprintf(text + length, sizeof text - length, ":%02u", t.second);
    if (zone) {
        // The sign is printed apart because the hours alone can lose it: -1800 gives -00:30.
        const int32_t minutes = std::abs(utcOffset) / 60;
        std::snprintf(text + length, sizeof text - length, "%s%c%02d:%02d", between == ' ' ? " " : "",
                      utcOffset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    }
    return text;
}

}  // namespace

std::string IsoMinute(int64_t time, int32_t utcOffset) {
    return Format(time, utcOffset, false, false, ' ');
}

std::string IsoDay(int64_t time, int32_t utcOffset) {
    const std::string minute = IsoMinute(time, utcOffset);
    // Cutting at the blank, not after ten characters, keeps a longer year whole.
    return minute.substr(0, minute.find(' '));
}

std::string IsoSecondWithZone(int64_t time, int32_t utcOffset) {
    return Format(time, utcOffset, true, true, ' ');
}

std::string IsoMachineDate(int64_t time, int32_t utcOffset) {
    return Format(time, utcOffset, true, true, 'T');
}

}  // namespace dravlin::web
