/*
 * Passes the command line to RunProgram, whose result becomes the exit code.
 */
#include "app/shell/ProgramMain.h"

int main(int argc, char** argv)
{
    return rux::shell::RunProgram(argc, argv);
}
