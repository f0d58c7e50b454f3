#include "dialogue/CommandsLoader.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandsModule.h"
#include "console/Endings.h"
#include "texts/EditionChoice.h"

namespace kyvadlo {

namespace {

// The folder of the program, with its slash; empty when it cannot be told.
std::string programFolder() {
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        return {};
    }
    const std::string path(self, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

CommandLineOutcome runCommandLineModule(int argc, char** argv) {
    const std::vector<std::string_view> words(argv + 1, argv + argc);
    if (onlyDialogueOptions(words)) {
        const bool plain = std::find(words.begin(), words.end(), "--plain") != words.end();
        return {true, plain, 0};
    }
    void* module = nullptr;
    std::string tried;
    // Beside the program in the build tree, else where the package puts it,
    // found from the program's folder.
    const std::string folder = programFolder();
    for (const std::string& path :
         {folder + commandsModuleName, folder + KYVADLO_COMMANDS_DIR "/" + commandsModuleName}) {
        if (folder.empty() || ::access(path.c_str(), F_OK) != 0) {
            continue;
        }
        module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module != nullptr) {
            break;
        }
        tried = ::dlerror();
    }
    const auto entry = module != nullptr
                           ? reinterpret_cast<CommandsEntry>(::dlsym(module, commandsEntryName))
                           : nullptr;
    if (entry == nullptr) {
        const std::string why = !tried.empty()
                                    ? tried
                                    : std::string("no ") + commandsModuleName + " in " + folder +
                                          " or " + folder + KYVADLO_COMMANDS_DIR;
        std::fprintf(stderr, "kyvadlo: the commands cannot be loaded (%s)\n", why.c_str());
        return {false, false, exitStatus::commandsMissing};
    }
    int plain = 0;
    const int status = entry(argc, argv, &plain);
    // The module stays loaded: what it left for the end of the process
    // (the standard streams it flushes) still runs then.
    if (status == runTheDialogue) {
        return {true, plain != 0, 0};
    }
    return {false, false, status};
}

}  // namespace kyvadlo
