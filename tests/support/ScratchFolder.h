#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kyvadlo::testing {

// A new empty folder of its own under the temporary directory, its name
// beginning "kyvadlo-" and `purpose`. When it goes it is removed with all it
// holds, folders a test left without write or search permission included.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view purpose);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of `name` inside, as the program's functions take it.
    std::string file(std::string_view name) const;
    // Writes `bytes` as they are to `name` inside; throws when it cannot.
    void put(std::string_view name, std::string_view bytes) const;
    // The bytes of `name` inside; empty when there is no such file.
    std::string read(std::string_view name) const;
    // The names in the folder, sorted: shows any file left behind.
    std::vector<std::string> names() const;

private:
    std::filesystem::path path_;
};

// A test with a scratch folder of its own, `folder_`, named after its suite.
class ScratchFolderTest : public ::testing::Test {
protected:
    ScratchFolderTest();

    std::string file(std::string_view name) const { return scratch_.file(name); }
    void put(std::string_view name, std::string_view bytes) const { scratch_.put(name, bytes); }
    std::string read(std::string_view name) const { return scratch_.read(name); }
    std::vector<std::string> names() const { return scratch_.names(); }

    ScratchFolder scratch_;
    const std::filesystem::path folder_;
};

// The same with the folder as the working directory while the test runs,
// where the program looks for its parameter file.
class InScratchFolderTest : public ScratchFolderTest {
protected:
    InScratchFolderTest();
    ~InScratchFolderTest() override;

private:
    std::filesystem::path previous_;
};

}  // namespace kyvadlo::testing
