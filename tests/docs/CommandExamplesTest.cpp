// The examples of the commands in the README and the manual page are what
// the program writes: each "$ kyvadlo ..." line is run in a folder with the
// typical parameter file and the sample files of docs/samples, and its
// standard output compared with the lines that follow it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/Lines.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo {
namespace {

namespace fs = std::filesystem;
using kyvadlo::testing::linesOf;

struct Example {
    std::string command;  // after "$ "
    std::string output;   // the lines after it, each ended by a line end
};

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Within each block from `open` to `close`, a line "$ kyvadlo ..." and the
// lines up to the next such line or the end of the block.
std::vector<Example> examplesIn(const std::vector<std::string>& lines, const std::string& open,
                                const std::string& close) {
    std::vector<Example> examples;
    bool inBlock = false;
    bool inExample = false;  // the lines belong to the last example
    for (const std::string& line : lines) {
        if (!inBlock) {
            inBlock = line == open;
            inExample = false;
            continue;
        }
        if (line == close) {
            inBlock = false;
        } else if (line.rfind("$ kyvadlo", 0) == 0) {
            examples.push_back({line.substr(2), ""});
            inExample = true;
        } else if (inExample) {
            examples.back().output += line + "\n";
        }
    }
    return examples;
}

// The text that the manual page's no-fill lines stand for.
std::string unescapeRoff(std::string line) {
    const std::pair<std::string, std::string> escapes[] = {
        {"\\(+-", "\u00b1"}, {"\\-", "-"}, {"\\(aq", "'"}, {"\\&", ""}, {"\\e", "\\"}};
    for (const auto& [from, to] : escapes) {
        for (std::size_t at = line.find(from); at != std::string::npos;
             at = line.find(from, at + to.size())) {
            line.replace(at, from.size(), to);
        }
    }
    return line;
}

// What the command writes to standard output, run by the shell (which
// takes its quotes) in `folder`, in no locale of its own and with the
// original's labels, as the guides show them.
std::string outputOf(const std::string& command, const fs::path& folder) {
    const std::string line =
        "cd '" + folder.string() +
        "' && env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG KYVADLO_LANG=original '" +
        KYVADLO_BINARY + "'" + command.substr(std::string("kyvadlo").size());
    FILE* pipe = ::popen(line.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << line;
        return {};
    }
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, n);
    }
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return output;
}

class CommandExamples : public testing::ScratchFolderTest {
protected:
    void SetUp() override {
        put("Kyvadlo.Dat", typicalParameterFile);
        // The sample files, where the examples name them.
        fs::create_directories(folder_ / "docs");
        fs::copy(fs::path(KYVADLO_SOURCE_DIR) / "docs/samples", folder_ / "docs/samples",
                 fs::copy_options::recursive);
    }

    void expectReal(const std::vector<Example>& examples, std::size_t atLeast) {
        EXPECT_GE(examples.size(), atLeast) << "the examples were not found";
        for (const Example& e : examples) {
            EXPECT_EQ(outputOf(e.command, folder_), e.output) << e.command;
        }
    }
};

TEST_F(CommandExamples, TheReadmeShowsRealOutput) {
    const auto lines = linesOf(readText(fs::path(KYVADLO_SOURCE_DIR) / "README.md"));
    expectReal(examplesIn(lines, "```console", "```"), 7);
}

TEST_F(CommandExamples, TheManualPageShowsRealOutput) {
    std::vector<std::string> lines;
    for (const std::string& line :
         linesOf(readText(fs::path(KYVADLO_SOURCE_DIR) / "docs/kyvadlo.1"))) {
        lines.push_back(unescapeRoff(line));
    }
    expectReal(examplesIn(lines, ".ft CR", ".ft"), 7);
}

}  // namespace
}  // namespace kyvadlo
