// Every CSV the program writes, opened by a real spreadsheet program run
// headless: under a Czech locale with --decimal-comma and under an English
// one without, every number must arrive as a number, not as text. The CSV
// files are converted to flat OpenDocument, whose cells say their type,
// read back with libxml2.

#include <unistd.h>

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/PipedRun.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo::e2e {
namespace {

namespace fs = std::filesystem;

// One cell as the spreadsheet read it.
struct Cell {
    std::string type;   // "float", "string", ... ; empty for an empty cell
    // Written with a decimal point whatever the locale, unlike the text the cell displays.
    std::string value;  // office:value of a number
};
using Sheet = std::vector<std::vector<Cell>>;

// An attribute of an element by its qualified name ("office:value-type").
std::string attribute(xmlNodePtr node, const char* name) {
    // libxml2 keeps the prefix and the local name apart, so they are joined again for the
    // comparison. A missing attribute and an empty one both give "".
    for (xmlAttrPtr a = node->properties; a != nullptr; a = a->next) {
        const std::string qualified =
            (a->ns != nullptr && a->ns->prefix != nullptr
                 ? std::string(reinterpret_cast<const char*>(a->ns->prefix)) + ":"
                 : std::string()) +
            reinterpret_cast<const char*>(a->name);
        if (qualified == name) {
            // The string is allocated by libxml2 and belongs to the caller, so it is copied before
            // it is freed.
            xmlChar* value = xmlNodeListGetString(node->doc, a->children, 1);
            std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
            xmlFree(value);
            return text;
        }
    }
    return "";
}

// The format leaves the count out where a cell or row stands once, so a missing attribute means 1.
std::size_t repeated(xmlNodePtr node, const char* name) {
    const std::string count = attribute(node, name);
    return count.empty() ? 1 : std::stoul(count);
}

// Compares the local name without its prefix, so "table-row" matches table:table-row. The node
// type is checked first because text nodes carry names too.
bool named(xmlNodePtr node, const char* name) {
    return node->type == XML_ELEMENT_NODE &&
           std::string(reinterpret_cast<const char*>(node->name)) == name;
}

// The rows of the first table under `node`, each cell with its type.
void collectRows(xmlNodePtr node, Sheet& sheet) {
    // Whatever is not a row is searched in turn, so rows inside groups or header sections are
    // found as well, in document order.
    for (xmlNodePtr n = node->children; n != nullptr; n = n->next) {
        if (!named(n, "table-row")) {
            collectRows(n, sheet);
            continue;
        }
        std::vector<Cell> cells;
        for (xmlNodePtr c = n->children; c != nullptr; c = c->next) {
            if (named(c, "table-cell")) {
                const Cell one{attribute(c, "office:value-type"), attribute(c, "office:value")};
                // Equal neighbours are stored as one cell with a count: a count of 3 becomes three
                // cells here. Without that the index of a cell would no longer be the index of its
                // CSV field.
                cells.insert(cells.end(), repeated(c, "table:number-columns-repeated"), one);
            }
        }
        // A row repeated many times is the empty filler below the data.
        const std::size_t times =
            std::min<std::size_t>(repeated(n, "table:number-rows-repeated"), 4);
        // A count of up to 4 is written out in full, which keeps the following rows at their line
        // numbers; a filler of 1000000 rows adds just four.
        sheet.insert(sheet.end(), times, cells);
    }
}

// The rows and cells of a flat OpenDocument spreadsheet.
Sheet readSheet(const std::string& xml) {
    Sheet sheet;
    // Parsed from memory with network access forbidden; "sheet.fods" only names the document in
    // messages.
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "sheet.fods", nullptr,
                                  XML_PARSE_NONET);
    // The failure is recorded without ending the test here; the empty sheet then stops the caller
    // at its first number.
    if (doc == nullptr) {
        ADD_FAILURE() << "the spreadsheet is no XML";
        return sheet;
    }
    collectRows(xmlDocGetRootElement(doc), sheet);
    xmlFreeDoc(doc);
    return sheet;
}

// Splits at every separator and knows no quoting. "a;;b" gives "a", "" and "b", and an empty line
// gives one empty field, so positions are kept.
std::vector<std::string> fieldsOf(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find(separator, start);
        // For the last field at is npos; the length is then larger than the rest of the line, and
        // substr takes everything up to the end.
        fields.push_back(line.substr(start, at - start));
        if (at == std::string::npos) {
            return fields;
        }
        start = at + 1;
    }
}

// The value of a field that the program wrote as a number, with the given
// decimal mark; false for a name or a word.
bool numberOf(std::string field, char mark, double& value) {
    // Lets through only characters a number can have, with at least one digit among them, so an
    // empty field, a unit or a lone "-" is no number.
    if (field.empty() || field.find_first_not_of("0123456789+-.,eE") != std::string::npos ||
        field.find_first_of("0123456789") == std::string::npos) {
        return false;
    }
    // std::from_chars knows only the decimal point whatever the locale, so "0,83495" with the mark
    // ',' is read as 0.83495. The field is a copy, which leaves the caller's text as it was.
    for (char& c : field) {
        if (c == mark) {
            c = '.';
        }
    }
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field has to be used up: with the mark '.', "1,5" stops at the comma and is
    // refused.
    return ec == std::errc() && end == field.data() + field.size();
}

// The filter and the options describe the same CSV from two sides, the importer's and the
// program's. They have to agree with separator and mark, which the test uses to split and read the
// fields itself.
struct Locale {
    const char* name;
    const char* filter;  // the CSV import's options: separator, quote, UTF-8, line 1, language
    std::vector<std::string> options;
    char separator;
    char mark;
};

class Spreadsheet : public testing::ScratchFolderTest {
protected:
    void SetUp() override {
#ifndef KYVADLO_SOFFICE
        // A skip in SetUp keeps the test body from running, so the test is reported as skipped and
        // not as passed.
        GTEST_SKIP() << "no headless spreadsheet program (soffice) here";
#endif
    }
};

TEST_F(Spreadsheet, EveryNumberOfEveryCsvIsANumber) {
#ifdef KYVADLO_SOFFICE
    const std::vector<std::string>& typical = typicalOptions;
    // Each command needs at least three words, because the trace message below prints the first
    // three.
    const std::vector<std::vector<std::string>> commands{
        {"deflection", "--vs", "300"},
        {"speed", "--angle", "56.5 56.61083 56.7", "--u-angle", "0.1", "--u-ms", "0.0001",
         "--summary"},
        {"table", "--vs", "100:2000:100"},  // over the top: empty fields
        {"swing", "--vs", "300", "--until", "0.02"},
        {"fit", "--data", KYVADLO_SOURCE_DIR "/docs/samples/tracked-swing.csv", "--pivot-x",
         "0.812", "--pivot-y", "1.634"},
    };
    // The filter names characters by their codes: 59 is ';' and 44 is ',', the same as the
    // separator field, and 34 is the double quote.
    const Locale locales[] = {
        {"cs-CZ", "CSV:59,34,76,1,,1029", {"--decimal-comma"}, ';', ','},
        {"en-US", "CSV:44,34,76,1,,1033", {}, ',', '.'},
    };
    for (const Locale& locale : locales) {
        SCOPED_TRACE(locale.name);
        // A folder for each locale, since both rounds use the same file names.
        const fs::path in = folder_ / locale.name;
        fs::create_directories(in);
        // The profile lies in the scratch folder, so neither the user's settings nor an already
        // running instance takes part. All the CSV files are appended to this one command, which
        // starts the program once for each locale.
        std::vector<std::string> convert{
            KYVADLO_SOFFICE, "-env:UserInstallation=file://" + (folder_ / "profile").string(),
            "--headless",    std::string("--infilter=") + locale.filter,
            "--convert-to",  "fods",
            "--outdir",      (in / "out").string()};
        std::vector<std::string> names;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            std::vector<std::string> argv{KYVADLO_BINARY};
            argv.insert(argv.end(), commands[i].begin(), commands[i].end());
            argv.insert(argv.end(), typical.begin(), typical.end());
            argv.push_back("--format");
            argv.push_back("csv");
            argv.insert(argv.end(), locale.options.begin(), locale.options.end());
            const PipedRun run = runPiped(folder_, argv, "");
            ASSERT_EQ(run.status, 0) << commands[i][0] << ": " << run.err;
            const std::string name = "results" + std::to_string(i);
            // Binary mode keeps the program's bytes as they are. The temporary stream closes at
            // the end of the statement, so the file is complete before the converter opens it.
            std::ofstream(in / (name + ".csv"), std::ios::binary) << run.out;
            names.push_back(name);
            convert.push_back((in / (name + ".csv")).string());
        }
        const PipedRun converted = runPiped(folder_, convert, "", {"HOME=" + folder_.string()});
        ASSERT_EQ(converted.status, 0) << converted.err;

        for (std::size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(commands[i][0] + " " + commands[i][1] + " " + commands[i][2]);
            std::ifstream csvFile(in / (names[i] + ".csv"), std::ios::binary);
            std::ifstream fodsFile(in / "out" / (names[i] + ".fods"), std::ios::binary);
            // Asked for each file by itself, as the converter's single exit status does not say
            // which files it wrote.
            ASSERT_TRUE(fodsFile) << "no spreadsheet from " << names[i];
            std::stringstream xml;
            xml << fodsFile.rdbuf();
            const Sheet sheet = readSheet(xml.str());
            std::size_t line = 0;
            std::size_t numbers = 0;
            for (std::string text; std::getline(csvFile, text); ++line) {
                const std::vector<std::string> fields = fieldsOf(text, locale.separator);
                for (std::size_t f = 0; f < fields.size(); ++f) {
                    double expected = 0;
                    // Headings, words and the empty fields of the table command are passed over;
                    // their cells may have any type.
                    if (!numberOf(fields[f], locale.mark, expected)) {
                        continue;
                    }
                    ++numbers;
                    // The two assertions come before the indexing and stop the test if the sheet
                    // has fewer rows or cells than the CSV.
                    ASSERT_LT(line, sheet.size());
                    ASSERT_LT(f, sheet[line].size()) << "line " << line + 1;
                    const Cell& cell = sheet[line][f];
                    EXPECT_EQ(cell.type, "float")
                        << "line " << line + 1 << ", field " << f + 1 << ": '" << fields[f] << "'";
                    double read = 0;
                    // For a cell read as text there is no office:value, so read stays 0.
                    std::from_chars(cell.value.data(), cell.value.data() + cell.value.size(), read);
                    // The tolerance is relative: for 300 it is 3e-12, and an expected 0 must be
                    // met exactly.
                    EXPECT_NEAR(read, expected, std::fabs(expected) * 1e-14)
                        << "line " << line + 1 << ", field " << f + 1;
                }
            }
            // Without this a file in which no field was recognised as a number would pass
            // unchecked.
            EXPECT_GT(numbers, 3u);
        }
    }
#endif
}

}  // namespace
}  // namespace kyvadlo::e2e
