// ruxthumbnailer -s SIZE INPUT OUTPUT.png: the thumbnail of a document package
// for the desktop's file managers.

#include "thumbnail/ThumbnailerCommand.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    rux::thumbnail::BoundThumbnailerProcess();
    std::string error;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto parsed = rux::thumbnail::ParseThumbnailerArguments(arguments, &error);
    if (!parsed) {
        std::fprintf(stderr, "ruxthumbnailer: %s\nUsage: ruxthumbnailer -s SIZE INPUT OUTPUT.png\n", error.c_str());
        return 2;
    }
    const int status = rux::thumbnail::RunThumbnailer(*parsed, &error);
    if (status != 0)
        std::fprintf(stderr, "ruxthumbnailer: %s\n", error.c_str());
    return status;
}
