/*
 * Reads the --common and --specific folders and exactly count positional arguments of a resource
 * command into options, returning false on anything else.
 */
#include "Kelpack.h"

#include <cstring>

bool KelpackParseResourceOptions(int argc, char** argv, size_t count, KelpackResourceOptions& options)
{
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--common") == 0 && i + 1 < argc) {
            options.common = argv[++i];
        } else if (std::strcmp(argv[i], "--specific") == 0 && i + 1 < argc) {
            options.specific = argv[++i];
        } else if (argv[i][0] != '-' && options.positional.size() < count) {
            options.positional.push_back(argv[i]);
        } else {
            return false;
        }
    }
    return options.common && options.specific && options.positional.size() == count;
}
