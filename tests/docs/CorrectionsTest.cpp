// The corrected Czech edition against the original, and the README's table
// of its corrections against both: the four pages of cs with their
// diacritics and without the original's slips, and every change of a page
// beyond its diacritics listed in the README.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "texts/DialogueTexts.h"
#include "texts/Edition.h"
#include "texts/Language.h"

namespace kyvadlo {
namespace {

const Edition czech = *editionNamed("cs");

std::vector<std::string_view> pageLines(Edition edition, int page) {
    const auto lines = derivationPageLines(edition, page);
    return {lines.begin(), lines.end()};
}

bool anyLineHolds(const std::vector<std::string_view>& lines, std::string_view words) {
    for (const std::string_view line : lines) {
        if (line.find(words) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// A row of the README's table: where it stands ("page 2", "the prompt"),
// the original's words and the cs edition's, each cut at " ... " into the
// pieces that stand in the line.
struct Correction {
    std::string where;
    std::vector<std::string> original;
    std::vector<std::string> corrected;
};

std::vector<std::string> pieces(const std::string& quoted) {
    std::vector<std::string> all;
    std::size_t at = 0;
    for (std::size_t gap = quoted.find(" ... "); gap != std::string::npos;
         gap = quoted.find(" ... ", at)) {
        all.push_back(quoted.substr(at, gap - at));
        at = gap + 5;
    }
    all.push_back(quoted.substr(at));
    return all;
}

std::vector<Correction> readmeCorrections() {
    std::ifstream in(KYVADLO_README);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t table =
        text.find("The corrections of the `cs` edition against the original:");
    EXPECT_NE(table, std::string::npos) << "the README has no table of the corrections";
    static const std::regex row(R"re(^\| ([^"|]*?) ?"(.*)" \| "(.*)" \|$)re");
    std::vector<Correction> all;
    std::size_t at = text.find("\n|---|---|\n", table);
    if (table == std::string::npos || at == std::string::npos) {
        return all;
    }
    at += 11;
    for (std::size_t end = text.find('\n', at); end != std::string::npos && text[at] == '|';
         at = end + 1, end = text.find('\n', at)) {
        const std::string line = text.substr(at, end - at);
        std::smatch m;
        EXPECT_TRUE(std::regex_match(line, m, row)) << "a row of another form: " << line;
        if (!m.empty()) {
            all.push_back({m[1].str(), pieces(m[2].str()), pieces(m[3].str())});
            EXPECT_EQ(all.back().original.size(), all.back().corrected.size()) << line;
        }
    }
    EXPECT_FALSE(all.empty()) << "the README's table of the corrections has no rows";
    return all;
}

// The page of a row ("page 3:" is 3); 0 for a row of another text.
int pageOf(const Correction& c) {
    if (c.where.size() == 7 && c.where.starts_with("page ") && c.where.ends_with(":")) {
        return c.where[5] - '0';
    }
    return 0;
}

// The words and signs of a line: its runs of blanks as one blank, for the
// alignment of a formula or a column is no correction.
std::string wordsOf(std::string_view line) {
    std::string words;
    for (const char c : line) {
        if (c != ' ' || (!words.empty() && words.back() != ' ')) {
            words += c;
        }
    }
    while (!words.empty() && words.back() == ' ') {
        words.pop_back();
    }
    return words;
}

TEST(CzechEdition, ItsPagesHaveTheirDiacriticsAndNoneOfTheOriginalsSlips) {
    constexpr std::string_view slips[] = {"phyb",   "valastnosti", "maximani", "rychosti",
                                          "rovice", "vychlka",     "doszeni"};
    for (int page = 1; page <= derivationPageCount; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const std::vector<std::string_view> lines = pageLines(czech, page);
        bool diacritics = false;
        for (const std::string_view line : lines) {
            diacritics = diacritics || withoutDiacritics(line) != line;
            for (const std::string_view slip : slips) {
                EXPECT_EQ(withoutDiacritics(line).find(slip), std::string::npos) << line;
            }
        }
        EXPECT_TRUE(diacritics);
    }
    // Each of them stood on a page of the original, so none is mistyped here.
    for (const std::string_view slip : slips) {
        bool inTheOriginal = false;
        for (int page = 1; page <= derivationPageCount; ++page) {
            inTheOriginal = inTheOriginal || anyLineHolds(pageLines(Edition::original, page), slip);
        }
        EXPECT_TRUE(inTheOriginal) << slip;
    }
    EXPECT_EQ(std::string(dialogueText(czech, DialogueText::bulletSpeedPrompt)).find("Rychlst"),
              std::string::npos);
}

TEST(CzechEdition, PageFourHasTheFormulasOfTheDerivation) {
    const std::vector<std::string_view> page4 = pageLines(czech, 4);
    EXPECT_TRUE(anyLineHolds(page4, "c1 = vu0^2 - 2*g/l"));
    EXPECT_TRUE(anyLineHolds(page4, "vu^2 = 2*g/l * cos(f) + vu0^2 - 2*g/l"));
    EXPECT_FALSE(anyLineHolds(page4, "c1 = vu0 - 2*g/l"));
    EXPECT_FALSE(anyLineHolds(page4, "vu^ ="));
}

// Each row names words that stand on its page of the original and of cs, or
// in the text of a prompt or a question that it names.
TEST(ReadmeCorrections, EachStandsInTheOriginalAndInCs) {
    for (const Correction& c : readmeCorrections()) {
        SCOPED_TRACE(c.where + " \"" + c.original.front() + "\"");
        if (const int page = pageOf(c); page > 0) {
            ASSERT_LE(page, derivationPageCount);
            for (const std::string& words : c.original) {
                EXPECT_TRUE(anyLineHolds(pageLines(Edition::original, page), words));
            }
            for (const std::string& words : c.corrected) {
                EXPECT_TRUE(anyLineHolds(pageLines(czech, page), words));
            }
            continue;
        }
        bool found = false;
        for (std::size_t i = 0; i < dialogueTextCount; ++i) {
            const auto key = static_cast<DialogueText>(i);
            if (dialogueText(Edition::original, key) == c.original.front()) {
                found = true;
                EXPECT_EQ(dialogueText(czech, key), c.corrected.front());
            }
        }
        EXPECT_TRUE(found) << "no text of the original reads so";
    }
}

// A line of a cs page is the original's line with the README's corrections
// of its page made, and its diacritics: no other change goes unlisted.
TEST(ReadmeCorrections, ListEveryChangeOfAPageBeyondItsDiacritics) {
    const std::vector<Correction> corrections = readmeCorrections();
    for (int page = 1; page <= derivationPageCount; ++page) {
        const std::vector<std::string_view> original = pageLines(Edition::original, page);
        const std::vector<std::string_view> corrected = pageLines(czech, page);
        ASSERT_EQ(original.size(), corrected.size());
        for (std::size_t i = 0; i < original.size(); ++i) {
            std::string made(original[i]);
            for (const Correction& c : corrections) {
                if (pageOf(c) != page) {
                    continue;
                }
                for (std::size_t k = 0; k < c.original.size() && k < c.corrected.size(); ++k) {
                    const std::size_t at = made.find(c.original[k]);
                    if (at != std::string::npos) {
                        made.replace(at, c.original[k].size(), withoutDiacritics(c.corrected[k]));
                    }
                }
            }
            EXPECT_EQ(wordsOf(made), wordsOf(withoutDiacritics(corrected[i])))
                << "page " << page << ", line " << i + 1
                << " changes what the README does not list";
        }
    }
}

}  // namespace
}  // namespace kyvadlo
