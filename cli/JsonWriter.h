#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "physics/PendulumParameters.h"

namespace kyvadlo {

// A JSON value built up by the commands and written in one go. The output
// needs numbers, flags, nulls, short strings, objects and arrays; the
// numbers are written in full precision, as in the CSV output.
class Json {
public:
    using Members = std::vector<std::pair<std::string, Json>>;
    using Elements = std::vector<Json>;

    Json() = default;                                      // null
    Json(double number) : value_(number) {}                // NOLINT(google-explicit-constructor)
    Json(bool flag) : value_(flag) {}                      // NOLINT(google-explicit-constructor)
    Json(const char* text) : value_(std::string(text)) {}  // NOLINT(google-explicit-constructor)
    Json(std::optional<double> number) {                   // NOLINT(google-explicit-constructor)
        if (number) {
            value_ = *number;
        }
    }

    static Json object(Members members) { return Json(std::move(members)); }
    static Json array(Elements elements) { return Json(std::move(elements)); }

    // Two spaces of indent a level; an object or array of plain values only
    // stays on one line where that line is at most 78 characters wide.
    void write(std::ostream& out) const;

private:
    explicit Json(Members members) : value_(std::move(members)) {}
    explicit Json(Elements elements) : value_(std::move(elements)) {}

    bool isScalar() const;
    bool isFlat() const;
    void writeAt(std::ostream& out, int depth) const;
    void writeContainer(std::ostream& out, int depth) const;
    void writeItems(std::ostream& out, int depth, bool oneLine) const;

    std::variant<std::monostate, double, bool, std::string, Members, Elements> value_;
};

// {"ms", "mk", "r", "l"}, the parameters a command computed with.
Json parametersJson(const PendulumParameters& p);

}  // namespace kyvadlo
