#pragma once
// Facts of the machine and the person running the program.
#include <string>

namespace kv {

std::string computerName();  // the host name
std::string userName();      // the login name of the process's user

}  // namespace kv
