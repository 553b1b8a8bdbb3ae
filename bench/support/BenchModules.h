#pragma once
// Benchmarks run in a registry of their own: the modules they need beside the
// program are registered into it first.

#include <filesystem>
#include <initializer_list>
#include <vector>

// Registers the module file beside the program; ends the program when it cannot.
void RegisterModuleBeside(const char* program, const char* file);

// Registers each module file beside the program.
void RegisterModulesBeside(const char* program, std::initializer_list<const char*> files);

// Registers each module file beside the program from a process of its own (the
// program started again, see RegisterModulesIfAsked), so that none of them is
// loaded into this one, nor this one's memory shared with a child: the
// program's own start-up then loads them as an installed program does. Ends the
// program when one cannot be registered.
void RegisterModulesBesideInChild(const char* program, std::initializer_list<const char*> files);
void RegisterModulesBesideInChild(const char* program, const std::vector<const char*>& files);

// In the program started by RegisterModulesBesideInChild, registers the modules
// its command line names and ends the process; else returns. Call it first in main.
void RegisterModulesIfAsked(int argc, char** argv);

// Empties the run's folder and keeps the registry (in "registry") and, unless
// only the registry is asked for, the per-user data (in "data") there; the Qt
// platform is the offscreen one unless one is set.
void UseRunFolder(const std::filesystem::path& folder, bool withUserData = true);

// Unless the environment names a registry, keeps the run's registry in a new
// temporary folder named after the program.
void UseOwnRegistry(const char* program);
