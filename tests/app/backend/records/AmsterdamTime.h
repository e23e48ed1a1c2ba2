#pragma once

#include <cstdlib>
#include <ctime>

namespace ovf::testing {

// Makes local time the Netherlands' (UTC+1, summer time UTC+2) through a POSIX rule, which needs no
// time zone database, so that local-time results are the same on every machine.
inline void UseAmsterdamTime() {
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
}

}  // namespace ovf::testing
