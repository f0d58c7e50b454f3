#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kyvadlo {

// The wording of everything the dialogue shows. The original is the
// dialogue's own Czech without diacritics, exactly as it has always read;
// every other edition is one of the translations built into the program
// (po/*.po), by its place in the build's list of languages.
struct Edition {
    // 0 for the original, n for the n-th translation.
    std::uint8_t translation = 0;
    // The translation's letters without their diacritics, for a terminal
    // whose character set is not UTF-8.
    bool plainLetters = false;

    static const Edition original;

    bool isOriginal() const { return translation == 0; }
    friend bool operator==(Edition, Edition) = default;
};
inline constexpr Edition Edition::original{};

// The names that choose an edition: "original" and the code of each
// translation ("cs", "en"), in the build's order.
std::optional<Edition> editionNamed(std::string_view name, bool plainLetters = false);
std::string_view editionName(Edition edition);
// Every name that chooses an edition, "original" first.
std::vector<std::string_view> editionNames();
// How many translations the program holds.
int translationCount();

}  // namespace kyvadlo
