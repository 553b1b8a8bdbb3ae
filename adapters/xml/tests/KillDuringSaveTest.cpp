// A save killed at any moment leaves the old document or the new one on
// disk, whole: a child process saving in a loop is killed by a signal as soon
// as it reports a given step, wherever in its save that lands, and the file is
// opened each time; the next save leaves nothing of the killed ones behind.

#include "adapters/xml/tests/AdapterTestSupport.h"

#include "platform/zip/ZipReader.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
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

// Waits, through the folder's change notices, until a temporary of the
// child's save lies beside the target; false when the child ended first.
bool WaitForTemporary(Child& child, const std::filesystem::path& target)
{
    const std::string prefix = target.filename().string() + ".tmp-";
    const auto isTemporary = [&prefix](const std::string& name) { return name.rfind(prefix, 0) == 0; };
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, target.parent_path().c_str(), IN_CREATE) < 0)
        return false;
    bool found = false;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path()))
        found = found || isTemporary(entry.path().filename().string());
    alignas(inotify_event) char events[4096];
    char line[128];
    while (!found) {
        pollfd sources[2] = {{watch, POLLIN, 0}, {fileno(child.output), POLLIN, 0}};
        if (poll(sources, 2, -1) < 0)
            break;
        if (sources[1].revents != 0 && std::fgets(line, sizeof line, child.output) == nullptr)
            break; // the child ended
        const ssize_t size = sources[0].revents != 0 ? read(watch, events, sizeof events) : 0;
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            found = found || (event->len > 0 && isTemporary(event->name));
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    close(watch);
    return found;
}

} // namespace

// The child is killed on reading its report: as a save starts, between two saves, and further on,
// once its third save has begun writing the file. The document kinds are tests of their own, so
// each stays within the time a test may take on a busy machine.
class KillDuringSaveTest : public AdapterTest {
protected:
    void KillSavesOf(const char* name)
    {
        const char* const killAfter[] = {"saving 1", "saved 1", "saving 3"};
        for (const std::string step : killAfter) {
            const std::filesystem::path target = folder / name;
            Child child = StartSaving(target, folder / "sources");
            ASSERT_GT(child.pid, 0);
            ASSERT_TRUE(WaitForLine(child, step)) << name;
            if (step == "saving 3") {
                ASSERT_TRUE(WaitForTemporary(child, target)) << name;
            }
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
};

TEST_F(KillDuringSaveTest, APackageSaveKilledAtAnyPointLeavesAWholeDocument)
{
    KillSavesOf("plan.rux3");
}

TEST_F(KillDuringSaveTest, APlainXmlSaveKilledAtAnyPointLeavesAWholeDocument)
{
    KillSavesOf("plan.xml");
}

} // namespace rux::xmladapter
