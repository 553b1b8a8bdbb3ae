#pragma once
// Benchmarks run in a registry of their own: the modules they need beside the
// program are registered into it first.

// Registers the module file beside the program; ends the program when it cannot.
void RegisterModuleBeside(const char* program, const char* file);
