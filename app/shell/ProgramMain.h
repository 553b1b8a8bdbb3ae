#pragma once
// The whole program behind the thin main: start-up by the command line, the
// message loop and the exit.

namespace rux::shell {

int RunProgram(int argc, char** argv);

} // namespace rux::shell
