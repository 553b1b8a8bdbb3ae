/*
 * Turns a class's registered command line into a running program and waits until the class's bus
 * name has an owner. StartClassServer looks the command up; StartServer splits it, starts the
 * program and runs a local Qt event loop. That loop ends on the name's arrival, the program's exit
 * or the time limit, whichever comes first.
 */
#include "platform/bridge/ServerStart.h"

#include "platform/base/HResult.h"
#include "platform/bridge/BridgeEndpoint.h"
#include "platform/bridge/BusSettings.h"
#include "platform/bridge/PublishedClasses.h"
#include "platform/com/activation/ClassesRootKeys.h"

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

#include <cstdio>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace bridge {

namespace {

// How often a waiting start looks whether the program has exited already.
constexpr int kExitPollMilliseconds = 10;

std::string Narrow(const std::wstring& text)
{
    return std::filesystem::path(text).string();
}

// Gives 0 on failure, a pid no child has. The command must not be empty: its first word is the
// path, used without a search of PATH.
pid_t Spawn(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    // The pointers borrow the words' own storage, so command has to stay unchanged until
    // posix_spawn returns.
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return 0;
    return pid;
}

} // namespace

std::vector<std::string> ServerCommand(const std::wstring& value)
{
    std::vector<std::string> words;
    std::error_code ignored;
    // Tested first so that an unquoted path with spaces stays one word; the error_code overload
    // gives false instead of throwing.
    if (std::filesystem::is_regular_file(std::filesystem::path(value), ignored)) {
        words.push_back(Narrow(value));
    } else {
        size_t i = 0;
        while (i < value.size()) {
            while (i < value.size() && value[i] == L' ')
                ++i;
            if (i == value.size())
                break;
            size_t end = 0;
            // For "/opt/my app/srv" /a the quotes are at 0 and 16, which gives /opt/my app/srv;
            // the scan goes on at 17 and takes /a.
            if (value[i] == L'"') {
                end = value.find(L'"', i + 1);
                if (end == std::wstring::npos)
                    end = value.size();
                words.push_back(Narrow(value.substr(i + 1, end - i - 1)));
                i = end + 1;
            } else {
                end = value.find(L' ', i);
                if (end == std::wstring::npos)
                    end = value.size();
                words.push_back(Narrow(value.substr(i, end - i)));
                i = end;
            }
        }
    }
    if (!words.empty())
        words.push_back("-Embedding");
    return words;
}

long StartServer(BridgeEndpoint& endpoint, const std::wstring& command, const QString& busName, std::string* owner)
{
    const std::vector<std::string> words = ServerCommand(command);
    if (words.empty())
        return CO_E_SERVER_EXEC_FAILURE;
    QEventLoop loop;
    QString found;
    // Connected before the program starts, so that a quick claim of the name is not missed.
    QObject::connect(&endpoint, &BridgeEndpoint::NameOwnerChanged, &loop,
                     [&](const QString& name, const QString& newOwner) {
                         if (name == busName && !newOwner.isEmpty()) {
                             found = newOwner;
                             loop.quit();
                         }
                     });
    const pid_t pid = Spawn(words);
    if (pid == 0) {
        std::fprintf(stderr, "RuxGantt bridge: could not start %s\n", words[0].c_str());
        return CO_E_SERVER_EXEC_FAILURE;
    }
    bool exited = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        int status = 0;
        // With WNOHANG the answer is 0 while the program still runs; its pid comes back once it
        // has exited, which also reaps it.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            loop.quit();
        }
    });
    poll.start(kExitPollMilliseconds);
    QTimer::singleShot(ServerStartTimeout(), &loop, &QEventLoop::quit);
    // User input stays queued during the wait, but timers and other events are still handled, so
    // other code of this thread can run inside this call.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The name alone decides: a program that exits after its name was seen still counts as
    // started.
    if (found.isEmpty()) {
        std::fprintf(stderr, "RuxGantt bridge: %s %s without offering %s\n", words[0].c_str(),
                     exited ? "exited" : "did not answer in time", busName.toUtf8().constData());
        return CO_E_SERVER_EXEC_FAILURE;
    }
    *owner = found.toStdString();
    return S_OK;
}

long StartClassServer(BridgeEndpoint& endpoint, REFCLSID clsid, std::string* owner)
{
    const std::optional<std::wstring> command =
        ClassesRootKeys::ReadText(ClassesRootKeys::ClassKeyPath(clsid, L"LocalServer32"));
    if (!command || command->empty())
        return REGDB_E_CLASSNOTREG;
    return StartServer(endpoint, *command, ClassBusName(clsid), owner);
}

} // namespace bridge
