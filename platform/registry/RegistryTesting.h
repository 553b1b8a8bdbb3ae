#pragma once
// Hooks for tests of the registry's failure paths.

// While set, every hive write stops after its temporary file is complete and
// flushed, before the rename, as a crash at that moment would: the temporary
// file stays behind and the call fails with ERROR_CANTWRITE.
void RegistryInterruptWritesForTesting(bool interrupt);
