#pragma once
// Facts of the machine and the person running the program.
#include <string>

namespace kv {

std::string computerName();  // the host name
std::string userName();      // the login name of the process's user

// Processors the calling thread may run on (its CPU affinity, which a new thread inherits from
// the process), at least 1. A process started under taskset or in a container limited to a few
// cores gets fewer than the machine has; running more busy workers than that only makes them
// take turns.
unsigned usableCpuCount();

}  // namespace kv
