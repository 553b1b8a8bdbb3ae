// A save killed at any moment leaves the old document or the new one on
// disk, whole: a child process saving in a loop is killed by a signal as soon
// as it reports a given step, wherever in its save that lands, and the file is
// opened each time; the next save leaves nothing of the killed ones behind.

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

// Watches the folder until a temporary of the child's save lies beside the
// target; false when the child ended first.
bool WaitForTemporary(const Child& child, const std::filesystem::path& target)
{
    const std::string prefix = target.filename().string() + ".tmp-";
    for (;;) {
        for (const auto& entry : std::filesystem::directory_iterator(target.parent_path()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                return true;
        if (waitpid(child.pid, nullptr, WNOHANG) != 0)
            return false;
    }
}

} // namespace

TEST_F(AdapterTest, ASaveKilledAtAnyPointLeavesAWholeDocument)
{
    // The child is killed on reading its report: as a save starts, between two saves, further on,
    // and while the file of its third save is being written.
    const char* const killAfter[] = {"saving 1", "saved 1", "saving 3", "writing 3"};
    for (const char* name : {"plan.rux3", "plan.xml"}) {
        for (const std::string step : killAfter) {
            const std::filesystem::path target = folder / name;
            Child child = StartSaving(target, folder / "sources");
            ASSERT_GT(child.pid, 0);
            if (step == "writing 3")
                ASSERT_TRUE(WaitForLine(child, "saving 3") && WaitForTemporary(child, target)) << name;
            else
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
        // The next save removes what the killed ones left beside the document.
        ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText(name).c_str())), S_OK) << name;
        const std::string temporary = std::string(name) + ".tmp-";
        std::size_t leftovers = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            leftovers += entry.path().filename().string().rfind(temporary, 0) == 0 ? 1 : 0;
        EXPECT_EQ(leftovers, 0u) << "temporary files of killed saves of " << name;
    }
}

} // namespace rux::xmladapter
