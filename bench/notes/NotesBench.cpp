// Times the notes: rich text loaded and saved, ink decoded and drawn, and the
// print-notes document built, paged and printed. Prints "<step> <N> <milliseconds>" lines.
//
//   notes_bench [--only <group>] [N ...]     (default 1000 10000 100000)

#include "bench/notes/NotesSteps.h"
#include "bench/support/BenchTiming.h"

#include <QApplication>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const char* only = nullptr;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--only") == 0) {
        only = argv[2];
        first = 3;
    }
    const auto sizes = BenchSizes(argc, argv, {1000, 10000, 100000}, first);
    for (const auto& group : NotesStepGroups())
        if (!only || group.name == only)
            group.run(sizes);
    return 0;
}
