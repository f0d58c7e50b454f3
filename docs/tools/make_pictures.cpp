// Writes the pictures of the documentation into the folder given, from the
// program's own dialogue and graph, and the lab session's sample file:
//   kyvadlo_pictures docs
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "docs/tools/Pictures.h"
#include "docs/tools/TrackedSample.h"

// Creates the folder if needed and writes each picture, then the sample and its fit, replacing
// older files. A wrong argument count returns 2, and the first file that cannot be written ends
// the run with 1, leaving the earlier ones in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // Made absolute first, because producing the pictures changes the working directory for a
    // while.
    const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(folder);
    for (const kyvadlo::Picture& p : kyvadlo::documentationPictures()) {
        const std::filesystem::path path = folder / p.fileName;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(p.bytes.data(), static_cast<std::streamsize>(p.bytes.size()));
        // Flushing brings out write errors while they can still be reported; a failed open also
        // shows here.
        if (!out.flush()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    for (const auto& [name, bytes] :
         {std::pair{kyvadlo::trackedSampleName, kyvadlo::trackedSampleCsv()},
          std::pair{kyvadlo::trackedSampleFitName, kyvadlo::trackedSampleFitSvg()}}) {
        const std::filesystem::path path = folder / name;
        // The sample's name contains a subfolder, which opening a file does not create.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out.flush()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
