#pragma once

#include <string>

#include "texts/Language.h"

namespace CLI {
class App;
}

namespace kyvadlo {

// The three forms of a command's results.
enum class OutputFormat {
    text,  // the dialogue's labels and five-decimal format, Czech
    csv,   // a header line, then rows, full precision
    json,  // one object, full precision
};

struct OutputStyle {
    OutputFormat format = OutputFormat::text;
    char separator = ',';  // between the fields of a CSV line
};

// --format text|csv|json and --separator C.
class OutputOptions {
public:
    void addTo(CLI::App& command, Language language);

    // What was asked for; a UsageError for an unknown format or a separator
    // that could be taken for part of a number.
    OutputStyle resolve(Language language) const;

private:
    std::string format_ = "text";
    std::string separator_ = ",";
};

}  // namespace kyvadlo
