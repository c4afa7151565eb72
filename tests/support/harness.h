// Running the whole program on the scripted binding inside a test.
#pragma once

#include <string>
#include <vector>

#include "app/program/lifecycle.h"
#include "platform/scripted/scripted.h"

namespace harness {

// Puts every piece of state back to its start value, installs the binding,
// runs the program and returns its exit status: the value it returned, or
// the status it ended with (0 when the script ran out). The images stay
// allocated until the next run, so that a test can look at the last frame.
int run_program(platform::scripted::Scripted& io, const app::ProgramOptions& options = {});

// Installs the binding and resets the state without running the program, for
// tests that call one operation at a time; the images are allocated and the
// supplied files loaded as start-up would.
void start_without_running(platform::scripted::Scripted& io);

// A file in a fresh directory of its own, removed at the end of the test run.
std::string temp_path(const std::string& name);
// The same in a directory that every user may enter and write, for the cases
// that run as another user (temp_path's directories are private).
std::string open_temp_path(const std::string& name);

// The bytes of a file, or empty when it cannot be read.
std::vector<uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace harness
