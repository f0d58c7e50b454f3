/*
 * Passes the words to runCommandLine and returns its status; only when there is none is *plain
 * written and runTheDialogue returned.
 */
#include "cli/CommandsModule.h"

#include "cli/CommandLine.h"

extern "C" __attribute__((visibility("default"))) int kyvadloRunCommandLine(int argc, char** argv,
                                                                            int* plain) {
    kyvadlo::DialogueOptions options;
    if (const auto status = kyvadlo::runCommandLine(argc, argv, options)) {
        return *status;
    }
    *plain = options.plain ? 1 : 0;
    return kyvadlo::runTheDialogue;
}
