// fenwaro-devserver: the local game and resource server, on loopback only.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "devserver/DevServer.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: fenwaro-devserver [--port N] [--data-dir DIR] [--db FILE] [--https]\n"
                 "  --port N        TCP port on 127.0.0.1 (default 8080; 0 picks a free one)\n"
                 "  --data-dir DIR  fixtures; files under DIR/files are served at /files/..., the\n"
                 "                  resource list and files (from DIR/master/*.json) under /res/\n"
                 "  --db FILE       the players' SQLite database, kept between runs (default: in memory;\n"
                 "                  a new file starts with the players of DIR/players.sql)\n"
                 "  --https         serve HTTPS with a fresh self-signed certificate, written to\n"
                 "                  DIR/devserver-ca.pem for FENWARO_CA_FILE\n");
}

}  // namespace

int main(int argc, char** argv) {
    devserver::DevServer::Options options;
    options.port = 8080;
    options.dataDir = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The i + 1 < argc test makes an option given last without its value fall through to the
        // usage branch, so "--port" alone exits with 2.
        if (arg == "--port" && i + 1 < argc) {
            char* end = nullptr;
            long port = std::strtol(argv[++i], &end, 10);
            // strtol stops at the first character it cannot use, so "80x" leaves end on the x and
            // is refused. A number too large for a long comes back as LONG_MAX and fails the range
            // test.
            if (*end != '\0' || port < 0 || port > 65535) {
                usage();
                return 2;
            }
            options.port = static_cast<int>(port);
        } else if (arg == "--data-dir" && i + 1 < argc) {
            options.dataDir = argv[++i];
        } else if (arg == "--db" && i + 1 < argc) {
            options.game.database = argv[++i];
        } else if (arg == "--https") {
            options.https = true;
        } else {
            usage();
            return arg == "--help" ? 0 : 2;
        }
    }

    // Handled by sigwait below; blocked first so the server's threads never take them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit the mask of the thread that makes them, so this has to run before the
    // server is constructed. sigwait needs the signals blocked as well: unblocked, their default
    // action would end the process without stop().
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::unique_ptr<devserver::DevServer> created;
    try {
        created = std::make_unique<devserver::DevServer>(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fenwaro-devserver: cannot open the players' database: %s\n", e.what());
        return 1;
    }
    devserver::DevServer& server = *created;
    if (!server.start()) {
        std::fprintf(stderr, "fenwaro-devserver: cannot listen on 127.0.0.1:%d\n", options.port);
        return 1;
    }
    if (options.https) {
        const auto caFile = options.dataDir / "devserver-ca.pem";
        // The temporary stream closes at the end of this statement, so the file is written out
        // before its path is printed.
        std::ofstream(caFile) << server.certificatePem();
        std::printf("CA certificate: %s\n", caFile.c_str());
    }
    std::printf("fenwaro-devserver on %s (data %s)\n", server.baseUrl().c_str(), options.dataDir.c_str());
    // A piped stdout is fully buffered and main is about to block, so without the flush a script
    // waiting for the address would not see it.
    std::fflush(stdout);

    int received = 0;
    // A signal sent during start-up stays pending while it is blocked and is taken here at once.
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}
