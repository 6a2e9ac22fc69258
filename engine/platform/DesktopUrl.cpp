// Opening links on a Linux desktop: xdg-open started with posix_spawnp, never through a shell,
// so an address can never become a command.
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/AppServices.h"

extern char** environ;

namespace bt {

bool OpenUrlInBrowser(std::string_view url, Log& log) {
    if (!IsOpenableUrl(url)) {
        log.Error(RefusedLinkLine(url));
        return false;
    }
    std::string program = "xdg-open";
    std::string address(url);
    char* argv[] = {program.data(), address.data(), nullptr};

    // xdg-open's chatter on stdout would mix with ours; its errors still reach stderr.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        log.Error("Could not open a \"" + UrlScheme(url) + "\" link: xdg-open did not start: " + std::strerror(rc));
        return false;
    }
    // Reap it in the background so no zombie stays behind; the browser outlives it anyway.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool DesktopAppServices::OpenUrl(std::string_view url) {
    if (!HeadlessAppServices::OpenUrl(url)) return false;
    return OpenUrlInBrowser(url, log());
}

}  // namespace bt
