// kelpack: command-line tool for the module's resource files.
#include "tools/kelpack/Kelpack.h"

#include <cstdio>
#include <cstring>

// The command list is expanded twice: here to declare each handler, and below to fill the table in
// the list's order.
#define KELPACK_COMMAND(name, function, arguments, summary) int function(int argc, char** argv);
#include "tools/kelpack/KelpackCommands.inc"
#undef KELPACK_COMMAND

namespace {
struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* arguments;
    const char* summary;
};

// main runs the first entry whose name equals the command word, so a duplicate name later in the
// list is never reached.
const Command kCommands[] = {
#define KELPACK_COMMAND(name, function, arguments, summary) {name, function, arguments, summary},
#include "tools/kelpack/KelpackCommands.inc"
#undef KELPACK_COMMAND
};

int Usage()
{
    std::fprintf(stderr, "usage: kelpack COMMAND ARGUMENTS\n");
    for (const Command& command : kCommands) {
        std::fprintf(stderr, "  kelpack %s %s\n      %s\n", command.name, command.arguments, command.summary);
    }
    return kKelpackUsage;
}
}  // namespace

int main(int argc, char** argv)
{
    // With no command word, every command's usage is printed.
    if (argc < 2) return Usage();
    for (const Command& command : kCommands) {
        if (std::strcmp(argv[1], command.name) != 0) continue;
        // The handler sees only the words after the command name. If it returns the usage code,
        // just its own usage line is printed.
        const int result = command.run(argc - 2, argv + 2);
        if (result == kKelpackUsage) std::fprintf(stderr, "usage: kelpack %s %s\n", command.name, command.arguments);
        return result;
    }
    std::fprintf(stderr, "kelpack: unknown command '%s'\n", argv[1]);
    // An unknown command prints the full command list and returns the usage code.
    return Usage();
}
