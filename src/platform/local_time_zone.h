#pragma once

// Before each conversion of a local time Qt asks the C library to look at the time zone again.
// With TZ unset, glibc then checks /etc/localtime on the file system every time: one system call
// per timestamp, which dominates reading or syncing large tables. Naming the system's zone file
// in TZ (which Qt also understands as "the system's zone") lets glibc keep what it read; a change
// of the system's zone then takes effect at the next start. A TZ the user set is left alone.
// Call before anything converts a time.
void pinLocalTimeZone();
