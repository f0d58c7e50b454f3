#include "web/LabJson.h"

#include <array>
#include <cstdio>

#include "text/NumberText.h"

namespace kyvadlo {

namespace {

void parameters(LabJson& json, const PendulumParameters& p) {
    json.member("parameters").open();
    json.member("ms").number(p.ms.value());
    json.member("mk").number(p.mk.value());
    json.member("r").number(p.r.value());
    json.member("l").number(p.l.value());
    json.close();
}

void position(LabJson& json, const char* key, const BallPosition& at) {
    json.member(key).open();
    json.member("x").number(at.x.value());
    json.member("y").number(at.y.value());
    json.member("deflection_deg").number(at.degrees.value());
    json.close();
}

const char* shareName(Measured measured, std::size_t i) {
    static constexpr std::array<const char*, 4> inputs = {"ms", "mk", "r", "l"};
    return i < inputs.size() ? inputs[i] : measuredName(measured);
}

void statistics(LabJson& json, const char* key, const SpeedReport& r, const SpeedStatistics& s) {
    json.member(key).open();
    json.member("mean").number(s.mean);
    json.member("u_a").number(s.uA);
    json.member("u_b").number(s.uB);
    json.member("u_combined").number(s.uCombined);
    json.member("shares");
    if (s.uB) {
        json.open();
        for (std::size_t i = 0; i < s.shares.size(); ++i) {
            if (s.shares[i]) {
                json.member(shareName(r.measured, i)).number(*s.shares[i]);
            }
        }
        json.close();
    } else {
        json.null();
    }
    json.close();
}

const char* measuredKey(Measured measured) {
    switch (measured) {
        case Measured::angle:
            return "angle_deg";
        case Measured::x:
            return "x_m";
        case Measured::y:
            return "y_m";
    }
    return "";
}

std::optional<double> valueOf(const std::optional<Real>& v) {
    return v ? std::optional<double>(v->value()) : std::nullopt;
}

}  // namespace

void LabJson::separate() {
    if (!first_) {
        out_ += ',';
    }
    first_ = false;
}

LabJson& LabJson::open() {
    separate();
    out_ += '{';
    first_ = true;
    return *this;
}

LabJson& LabJson::close() {
    out_ += '}';
    first_ = false;
    return *this;
}

LabJson& LabJson::openArray() {
    separate();
    out_ += '[';
    first_ = true;
    return *this;
}

LabJson& LabJson::closeArray() {
    out_ += ']';
    first_ = false;
    return *this;
}

LabJson& LabJson::member(std::string_view key) {
    text(key);
    out_ += ':';
    first_ = true;
    return *this;
}

LabJson& LabJson::number(double value) {
    separate();
    out_ += shortestText(value);
    return *this;
}

LabJson& LabJson::number(const std::optional<double>& value) {
    return value ? number(*value) : null();
}

LabJson& LabJson::flag(bool value) {
    separate();
    out_ += value ? "true" : "false";
    return *this;
}

LabJson& LabJson::text(std::string_view value) {
    separate();
    out_ += '"';
    for (const char c : value) {
        if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            std::array<char, 8> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\u%04x", c);
            out_ += escaped.data();
        } else {
            out_ += c;
        }
    }
    out_ += '"';
    return *this;
}

LabJson& LabJson::null() {
    separate();
    out_ += "null";
    return *this;
}

std::string deflectionJson(const DeflectionReport& r) {
    LabJson json;
    json.open();
    parameters(json, r.parameters);
    json.member("vs").number(r.vs.value());
    position(json, "without_drag", r.withoutDrag);
    position(json, "with_drag", r.withDrag);
    json.member("coefficients").open();
    json.member("k1").number(r.coefficients.k1.value());
    json.member("k2").number(r.coefficients.k2.value());
    json.member("k3").number(r.coefficients.k3.value());
    json.member("b").number(r.coefficients.b.value());
    json.close();
    const EnergyLedger& e = r.energy;
    json.member("energy").open();
    json.member("bullet_j").number(e.bullet.value());
    json.member("after_collision_j").number(e.afterCollision.value());
    json.member("kept_fraction").number(e.keptFraction.value());
    json.member("top_without_drag_j").number(e.topWithoutDrag.value());
    json.member("top_with_drag_j").number(e.topWithDrag.value());
    json.member("lost_to_drag_j").number(e.lostToDrag.value());
    json.close();
    json.close();
    return json.str();
}

std::string speedJson(const SpeedReport& r) {
    LabJson json;
    json.open();
    parameters(json, r.parameters);
    json.member("measured").text(measuredKey(r.measured));
    json.member("measurements").openArray();
    for (const SpeedMeasurement& m : r.measurements) {
        json.open();
        json.member("value").number(m.value.value());
        json.member("without_drag").number(m.withoutDrag.value());
        json.member("with_drag").number(m.withDrag.value());
        json.close();
    }
    json.closeArray();
    statistics(json, "without_drag", r, r.withoutDrag);
    statistics(json, "with_drag", r, r.withDrag);
    json.close();
    return json.str();
}

std::string tableJson(const TableReport& r) {
    LabJson json;
    json.open();
    parameters(json, r.parameters);
    json.member("rows").openArray();
    for (const TableRow& row : r.rows) {
        json.open();
        json.member("vs").number(row.vs.value());
        json.member("deflection_without_drag_deg").number(valueOf(row.withoutDrag));
        json.member("deflection_with_drag_deg").number(valueOf(row.withDrag));
        json.member("correction_percent").number(row.correctionPercent);
        json.member("over_the_top").flag(row.overTheTop);
        json.close();
    }
    json.closeArray();
    json.close();
    return json.str();
}

}  // namespace kyvadlo
