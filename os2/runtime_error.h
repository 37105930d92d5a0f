#pragma once
// The run-time error report of the threaded build: a program that ends
// because of a failure nothing handled (an exception that reaches the top
// of a thread) shows the error number and the failing place in a box, or
// as two console lines in a batch run, and then ends through its exit
// procedure: with EXIT_RUNTIME_ERROR, or with the code of a signal or of a
// terminal gone away while the box stood.
#include <cstdint>
#include <exception>
#include <string>

namespace qv::os2 {

// Eight upper-case hexadecimal digits, most significant first.
std::string HexLong(uint32_t Value);
// Four digits of a 16-bit value.
std::string HexWord(uint16_t Value);

// The two lines of the report (CR between them), in the current language.
std::string RuntimeErrorText(int Code, uint32_t Address);

// The error number a failure stands for, numbered as the old run time did:
// 203 heap overflow, 2 file not found, 5 access denied, 101 disk write
// error, 100 any other I/O error, 201 range check error, 215 arithmetic
// overflow, 217 any other failure.
int RuntimeErrorCode(const std::exception_ptr& Failure);

// The exit code of a program ended by a run-time error.
inline constexpr int EXIT_RUNTIME_ERROR = 2;

// From now on a failure that reaches the top of the main thread is reported
// and ends the program through the exit procedure. Called at start-up and
// again once the terminal is open (so that the report comes before the
// terminal is given back).
void InstallRuntimeErrorReport();

// A background thread hands a failure it caught to the main thread, which
// rethrows it at its next key wait (RethrowPostedFailure), so that the report
// and the end come from there.
void PostFailure(std::exception_ptr Failure);
void RethrowPostedFailure();
bool FailurePosted();

} // namespace qv::os2
