#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "analysis/DeflectionReport.h"
#include "analysis/SpeedReport.h"
#include "analysis/TableReport.h"

namespace kyvadlo {

// JSON text written in one pass, compact: the page parses it, no one reads
// it. Numbers are written in their shortest text that reads back as the
// same double, as the commands write them.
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

// The objects of deflection, speed and table --format json.
std::string deflectionJson(const DeflectionReport& r);
std::string speedJson(const SpeedReport& r);
std::string tableJson(const TableReport& r);

}  // namespace kyvadlo
