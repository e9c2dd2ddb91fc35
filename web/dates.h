// Dates as the archive shows them: in ISO order, in the zone the export was given.
#pragma once

#include <cstdint>
#include <string>

namespace dravlin::web {

// "1996-03-15 14:02" for the lists, "1996-03-15" for date ranges, "1996-03-15 14:02:07 +01:00" on
// a message's page and "1996-03-15T14:02:07+01:00" for a <time> element's datetime: the local
// time of a moment (seconds since 1970, UTC) in a zone that was utcOffset seconds east of UTC.
std::string IsoMinute(int64_t time, int32_t utcOffset);
std::string IsoDay(int64_t time, int32_t utcOffset);
std::string IsoSecondWithZone(int64_t time, int32_t utcOffset);
std::string IsoMachineDate(int64_t time, int32_t utcOffset);

}  // namespace dravlin::web
