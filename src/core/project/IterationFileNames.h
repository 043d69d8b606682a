#pragma once
// The iteration step a file of a drive iteration belongs to, from its name.
//
// RPC family: desired signal base.DES, responses base_<step>.RSP, references
// base_<step>_<suffix>.RFL. Text family: base_DES.TIM, base_<step>_RFL.TIM, base_<step>_RSP.TIM.
// Names are compared without regard to case; files beside a desired signal are found whatever
// the case of their names.
#include <cstdint>
#include <string>

// The step number, or -1. For a desired-signal file it is the last step whose file exists
// beside it. `creationTime` receives the creation time (seconds since 1970) of the file the
// answer came from, and is left alone when no file was found.
int IterationFileNames(const std::string& fileName, std::int64_t* creationTime);
