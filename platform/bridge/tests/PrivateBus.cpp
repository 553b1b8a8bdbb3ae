/*
 * Forks a dbus-daemon, reads its address through a pipe and hands that to the environment and the
 * bridge; the destructor stops and reaps it.
 */
#include "platform/bridge/tests/PrivateBus.h"

#include "platform/bridge/Bridge.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

PrivateBus::PrivateBus()
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return;
    daemon_ = fork();
    if (daemon_ == 0) {
        // The daemon ends with its starter, even one that crashed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1", nullptr);
        _exit(127);
    }
    // The parent must close its write end, or the read below would never see the end of the pipe
    // if the daemon dies.
    close(pipeEnds[1]);
    if (daemon_ < 0) {
        // The destructor takes 0 as no daemon; kill with -1 would signal every process it may.
        daemon_ = 0;
        close(pipeEnds[0]);
        return;
    }
    // The daemon prints its address once it listens.
    char c = 0;
    while (read(pipeEnds[0], &c, 1) == 1 && c != '\n')
        address_ += c;
    close(pipeEnds[0]);
    if (address_.empty()) {
        std::fprintf(stderr, "PrivateBus: dbus-daemon did not start (install the package dbus-daemon)\n");
        return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    bridge::UseBusAddress(address_);
}

PrivateBus::~PrivateBus()
{
    if (daemon_ == 0)
        return;
    kill(daemon_, SIGTERM);
    int status = 0;
    waitpid(daemon_, &status, 0);
}
