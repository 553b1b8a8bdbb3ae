// A save killed at any moment leaves the old document or the new one on
// disk, whole: a child process saving in a loop is killed by a signal as soon
// as it reports a given step, wherever in its save that lands, and the file is
// opened each time.

#include "adapters/xml/tests/AdapterTestSupport.h"

#include "platform/zip/ZipReader.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace rux::xmladapter {

namespace {

struct Child {
    pid_t pid = -1;
    FILE* output = nullptr;
};

Child StartSaving(const std::filesystem::path& target, const std::filesystem::path& sources)
{
    int pipeEnds[2];
    Child child;
    if (pipe(pipeEnds) != 0)
        return child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string program = std::string(std::getenv("RUX_BINARY_DIR")) + "/xml_adapter_save_child";
    const std::string targetText = target.string(), sourcesText = sources.string();
    char* arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(targetText.c_str()),
                         const_cast<char*>(sourcesText.c_str()), nullptr};
    if (posix_spawn(&child.pid, program.c_str(), &actions, nullptr, arguments, environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    child.output = fdopen(pipeEnds[0], "r");
    return child;
}

// Reads the child's lines up to the given one; false when the child ends first.
bool WaitForLine(Child& child, const std::string& wanted)
{
    char line[128];
    while (std::fgets(line, sizeof line, child.output) != nullptr)
        if (wanted + "\n" == line)
            return true;
    return false;
}

} // namespace

TEST_F(AdapterTest, ASaveKilledAtAnyPointLeavesAWholeDocument)
{
    // The child is killed on reading its report: as a save starts, between two saves, and further on.
    const char* const killAfter[] = {"saving 1", "saved 1", "saving 3"};
    for (const char* name : {"plan.rux3", "plan.xml"}) {
        for (const char* step : killAfter) {
            const std::filesystem::path target = folder / name;
            Child child = StartSaving(target, folder / "sources");
            ASSERT_GT(child.pid, 0);
            ASSERT_TRUE(WaitForLine(child, step)) << name;
            kill(child.pid, SIGKILL);
            int status = 0;
            waitpid(child.pid, &status, 0);
            std::fclose(child.output);

            ASSERT_EQ(host->Open(PathText(name)), S_OK) << name << " killed after " << step;
            CComPtr<IDocumentProperties> properties;
            CComBSTR project;
            host->Document()->get_Properties(&properties);
            properties->get_Name(&project);
            const std::wstring projectName = project.m_str == nullptr ? L"" : project.m_str;
            EXPECT_TRUE(projectName == L"Version A" || projectName == L"Version B") << name;
        }
        // Nothing but the document is left beside it.
        std::size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files += entry.is_regular_file() && entry.path().filename() != name ? 1 : 0;
        EXPECT_LE(files, 2u) << "temporary files of killed saves are at most the last ones";
    }
}

} // namespace rux::xmladapter
