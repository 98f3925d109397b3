/*
 * Turns the arguments into a command line and hands it to the player, whose result is the exit
 * code; a failed parse exits with 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Player.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cmd = bs::CommandLine::parse(args, error);
    if (!cmd) {
        std::fprintf(stderr, "broadside: %s\n%s", error.c_str(), bs::CommandLine::usage().c_str());
        return 2;
    }
    if (cmd->help) {
        std::printf("%s", bs::CommandLine::usage().c_str());
        return 0;
    }
    return bs::Player::run(*cmd);
}
