#pragma once
// The parts of sheet_addins_bench: each runs its steps for one project size
// and prints "<step> <N> <milliseconds>".

// evaluate, type_values: the formula evaluation of user sheets.
void RunFormulaBench(long size);
// snapshot, cost_sheet, select_user_sheet: the sheet add-ins, where built in.
void RunSheetBench(long size) __attribute__((weak));
