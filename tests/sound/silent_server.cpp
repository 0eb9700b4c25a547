// vorlek-silent-server PATH: a sound server that has stalled, as the game
// meets it. It listens on the unix socket PATH, accepts every connection and
// holds it open without reading or answering a byte, and prints one line
//     accepted N
// for each. Ends at SIGINT or SIGTERM, removing the socket.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

volatile std::sig_atomic_t stopping = 0;

void Stop(int) { stopping = 1; }

}  // namespace

int main(int argc, char** argv) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (argc != 2 || std::strlen(argv[1]) >= sizeof address.sun_path) {
        std::fprintf(stderr, "usage: %s PATH (shorter than %zu bytes)\n", argv[0], sizeof address.sun_path);
        return 2;
    }
    std::strcpy(address.sun_path, argv[1]);
    // No SA_RESTART: the signal ends the waiting accept.
    struct sigaction action {};
    action.sa_handler = &Stop;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    unlink(argv[1]);
    if (listener < 0 || bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 16) != 0) {
        std::perror("vorlek-silent-server");
        return 1;
    }
    std::vector<int> held;
    while (!stopping) {
        const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        held.push_back(connection);
        std::printf("accepted %zu\n", held.size());
        std::fflush(stdout);
    }
    for (const int connection : held) close(connection);
    close(listener);
    unlink(argv[1]);
    return 0;
}
