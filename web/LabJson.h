#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kyvadlo {

// The lab's own small answers (a failure, the first swings, the result
// lines) as JSON text written in one pass, compact: the page parses it, no
// one reads it. The commands' objects come from the printer. Numbers are written in their shortest
// text that reads back as the same double, as the commands write them.
class LabJson {
public:
    LabJson& open();        // {
    LabJson& close();       // }
    LabJson& openArray();   // [
    LabJson& closeArray();  // ]
    LabJson& member(std::string_view key);
    LabJson& number(double value);
    LabJson& number(const std::optional<double>& value);
    LabJson& flag(bool value);
    LabJson& text(std::string_view value);
    LabJson& null();

    const std::string& str() const { return out_; }

private:
    void separate();

    std::string out_;
    bool first_ = true;
};

}  // namespace kyvadlo
