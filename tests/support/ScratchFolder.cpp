/*
 * Gives a test a folder on disk that lives as long as one object: the constructor creates it, the
 * other methods resolve names against path_, and the destructor restores permissions and then
 * deletes the tree. The fixtures build on it in order, the folder first and the change of working
 * directory second, and undo both in reverse. Failures to create or write throw, while errors in
 * the cleanup are ignored, since a destructor must not throw.
 */
#include "tests/support/ScratchFolder.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace kyvadlo::testing {

namespace fs = std::filesystem;

namespace {

// Gives the owner every permission on `folder` and each folder in it, so
// that all can be removed; a folder it cannot read stays as it is.
void openUp(const fs::path& folder) {
    std::error_code ignored;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (fs::recursive_directory_iterator it(folder, ignored), end; !ignored && it != end;
         it.increment(ignored)) {
        // is_directory follows links, so links are ruled out to leave their targets' permissions
        // alone. The rights are added before the increment, which opens this folder to go into it.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
}

// The test suite's name, fit for a file name ("Runs/Location": "Runs-Location").
std::string suiteName() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test != nullptr ? test->test_suite_name() : "test";
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '-';
        }
    }
    return name;
}

}  // namespace

ScratchFolder::ScratchFolder(std::string_view purpose) {
    std::string pattern =
        (fs::temp_directory_path() / ("kyvadlo-" + std::string(purpose) + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so `pattern` holds the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    openUp(path_);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string ScratchFolder::file(std::string_view name) const {
    return (path_ / name).string();
}

void ScratchFolder::put(std::string_view name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Output is buffered, so a full disk may show only at the flush; a failed open is caught here
    // too.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file(name));
    }
}

std::string ScratchFolder::read(std::string_view name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> ScratchFolder::names() const {
    std::vector<std::string> found;
    for (const fs::directory_entry& e : fs::directory_iterator(path_)) {
        found.push_back(e.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

ScratchFolderTest::ScratchFolderTest() : scratch_(suiteName()), folder_(scratch_.path()) {}

InScratchFolderTest::InScratchFolderTest() : previous_(fs::current_path()) {
    fs::current_path(folder_);
}

InScratchFolderTest::~InScratchFolderTest() {
    // This body runs before the base's members are destroyed, so the process has left the folder
    // when scratch_ removes it.
    std::error_code ignored;
    fs::current_path(previous_, ignored);
}

}  // namespace kyvadlo::testing
