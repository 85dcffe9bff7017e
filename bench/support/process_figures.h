#pragma once

// Resident memory of this process in MiB (VmRSS of /proc/self/status), or -1 where unknown.
double residentMebibytes();
