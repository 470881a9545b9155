#pragma once
namespace horde {
// The whole program: parses the command line, loads the data, runs the game
// in a window or headless, and returns the exit code.
int RunApp(int argc, char** argv);
} // namespace horde
