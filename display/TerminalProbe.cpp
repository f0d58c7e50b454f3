/*
 * Asks a terminal what pictures it can show and turns the reply into sizes and yes-or-no results.
 * There are two exchanges, one for graphics support and one for the largest sixel picture, each
 * made of a query, a sorter and a reader. The console sends the query and is given the sorter,
 * which labels each sequence as an answer, the last answer or typed input; the reader then goes
 * through the gathered parts. Both queries end with the device attributes request, because the
 * sorters treat its answer as the last one.
 */
#include "display/TerminalProbe.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "console/ControlSequence.h"
#include "console/TerminalPort.h"
#include "display/KittyEncoder.h"

namespace kyvadlo {

namespace {

constexpr int sixelAttribute = 4;
constexpr int textAreaReport = 4;
constexpr int sixelGeometryItem = 2;
constexpr int requestSucceeded = 0;

// A CSI answer taken apart: ESC [ marker parameters final.
struct Csi {
    char marker = 0;  // '?', '>', '<' or '=' before the parameters, else 0
    std::vector<std::optional<int>> parameters;
    char final = 0;
};

// Only a whole CSI without intermediate bytes is one of the answers asked for.
std::optional<Csi> parseCsi(std::string_view s) {
    if (s.empty() || s[0] != '\x1b') {
        return std::nullopt;
    }
    // The length test below refuses a sequence with further bytes behind it, so one string never
    // passes for two answers.
    const ControlSequence c = readControlSequence(s);
    if (c.kind != ControlSequence::Kind::complete || c.shape != ControlSequence::Shape::csi ||
        c.length != s.size() || !c.intermediates.empty()) {
        return std::nullopt;
    }
    CsiParameters p = numericParameters(c.parameters);
    return Csi{p.marker, std::move(p.values), static_cast<char>(c.final)};
}

bool isDeviceAttributes(const Csi& c) {
    return c.marker == '?' && c.final == 'c';
}

// ESC [ 4 ; height ; width t
std::optional<PixelSize> textAreaOf(const Csi& c) {
    // An omitted parameter is an empty optional, which never equals a number; the two sizes need
    // their own test before they are dereferenced.
    if (c.marker != 0 || c.final != 't' || c.parameters.size() != 3 ||
        c.parameters[0] != textAreaReport || !c.parameters[1] || !c.parameters[2]) {
        return std::nullopt;
    }
    // The height comes first in this answer, so the two are swapped: ESC [ 4 ; 600 ; 800 t gives
    // {800, 600}.
    const PixelSize size{*c.parameters[2], *c.parameters[1]};
    return size.empty() ? std::nullopt : std::optional<PixelSize>(size);
}

// ESC [ ? 2 ; 0 ; width ; height S
std::optional<PixelSize> sixelGeometryOf(const Csi& c) {
    if (c.marker != '?' || c.final != 'S' || c.parameters.size() != 4 ||
        c.parameters[0] != sixelGeometryItem || c.parameters[1] != requestSucceeded ||
        !c.parameters[2] || !c.parameters[3]) {
        return std::nullopt;
    }
    // Here the width comes first, so the order stays as received.
    const PixelSize size{*c.parameters[2], *c.parameters[3]};
    return size.empty() ? std::nullopt : std::optional<PixelSize>(size);
}

// The first parameter is the terminal's class; the features follow it.
bool listsSixel(const Csi& c) {
    // Starting at 1 keeps a terminal of class 4 from passing for one with sixels: ? 62 ; 4 c
    // counts, ? 4 ; 6 c does not.
    for (std::size_t i = 1; i < c.parameters.size(); ++i) {
        if (c.parameters[i] == sixelAttribute) {
            return true;
        }
    }
    return false;
}

// ESC _ G keys ; message ESC \: the keys and the message, after the G.
std::optional<std::string_view> kittyAnswerOf(std::string_view s) {
    if (s.empty() || s[0] != '\x1b') {
        return std::nullopt;
    }
    const ControlSequence c = readControlSequence(s);
    if (c.kind != ControlSequence::Kind::complete ||
        c.shape != ControlSequence::Shape::controlString || c.introducer != '_' ||
        c.length != s.size() || !c.body.starts_with('G')) {
        return std::nullopt;
    }
    return c.body.substr(1);
}

bool isKittyAnswer(std::string_view s) {
    return kittyAnswerOf(s).has_value();
}

// The keys must name the query's id.
bool kittyAccepted(std::string_view s) {
    // Anything but a kitty answer becomes an empty body, which has no semicolon and is refused
    // just below.
    const std::string_view body = kittyAnswerOf(s).value_or(std::string_view());
    const std::size_t semicolon = body.find(';');
    if (semicolon == std::string_view::npos || body.substr(semicolon + 1) != "OK") {
        return false;
    }
    // Keys are compared whole, between commas, so with an id of 5 the key i=51 does not match.
    // After the last comma, find gives npos and substr takes all that is left.
    const std::string wanted = "i=" + std::to_string(kittyQueryId);
    std::string_view keys = body.substr(0, semicolon);
    for (;;) {
        const std::size_t comma = keys.find(',');
        if (keys.substr(0, comma) == wanted) {
            return true;
        }
        if (comma == std::string_view::npos) {
            return false;
        }
        keys.remove_prefix(comma + 1);
    }
}

}  // namespace

std::string graphicsQuery(bool askKitty, bool askTextArea) {
    std::string query = askKitty ? kittyQuery() : std::string();
    if (askTextArea) {
        query += textAreaQuery;
    }
    query += deviceAttributesQuery;
    return query;
}

ReplyPart sortGraphicsAnswer(std::string_view sequence) {
    // Kitty answers are control strings, which parseCsi refuses, so they have to be recognised
    // before it is tried.
    if (isKittyAnswer(sequence)) {
        return ReplyPart::answer;
    }
    const std::optional<Csi> c = parseCsi(sequence);
    if (!c) {
        return ReplyPart::typed;
    }
    if (isDeviceAttributes(*c)) {
        return ReplyPart::lastAnswer;
    }
    return textAreaOf(*c) ? ReplyPart::answer : ReplyPart::typed;
}

TerminalGraphics readGraphicsAnswer(const TerminalAnswer& answer) {
    TerminalGraphics graphics;
    for (const std::string& part : answer.parts) {
        if (isKittyAnswer(part)) {
            // One accepted answer is enough: a later refusal does not undo it.
            graphics.kitty = graphics.kitty || kittyAccepted(part);
        } else if (const std::optional<Csi> c = parseCsi(part)) {
            if (isDeviceAttributes(*c)) {
                graphics.sixel = listsSixel(*c);
            } else if (const auto area = textAreaOf(*c)) {
                graphics.textArea = area;
            }
        }
    }
    return graphics;
}

bool kittyQueryWelcome() {
    // A variable that is set but empty counts as unset.
    const auto isSet = [](const char* v) { return v != nullptr && *v != '\0'; };
    return !isSet(std::getenv("TMUX")) && !isSet(std::getenv("STY"));
}

TerminalGraphics queryTerminalGraphics(Console& console, bool askKitty) {
    const TerminalGeometry g = console.port().geometry();
    // One missing dimension is enough to ask: a port reporting 640 x 0 gives no usable area.
    const bool askTextArea = g.widthPx <= 0 || g.heightPx <= 0;
    return readGraphicsAnswer(console.queryTerminal(graphicsQuery(askKitty, askTextArea),
                                                    sortGraphicsAnswer, terminalQueryTimeoutMs));
}

std::string sixelGeometryQuery() {
    return std::string(sixelGeometryRead) + std::string(deviceAttributesQuery);
}

ReplyPart sortSixelGeometryAnswer(std::string_view sequence) {
    const std::optional<Csi> c = parseCsi(sequence);
    if (!c) {
        return ReplyPart::typed;
    }
    if (isDeviceAttributes(*c)) {
        return ReplyPart::lastAnswer;
    }
    // A refusal is still an answer, so the parameters are not looked at here: ESC [ ? 2 ; 3 ; 0 S
    // is kept from the typed input, and readSixelGeometry then finds no size in it.
    return c->marker == '?' && c->final == 'S' ? ReplyPart::answer : ReplyPart::typed;
}

std::optional<PixelSize> readSixelGeometry(const TerminalAnswer& answer) {
    for (const std::string& part : answer.parts) {
        if (const std::optional<Csi> c = parseCsi(part)) {
            // The first usable size wins; the device attributes, also among the CSI answers, fail
            // the test for the final S.
            if (const auto size = sixelGeometryOf(*c)) {
                return size;
            }
        }
    }
    return std::nullopt;
}

std::optional<PixelSize> querySixelGeometry(Console& console) {
    return readSixelGeometry(console.queryTerminal(sixelGeometryQuery(), sortSixelGeometryAnswer,
                                                   terminalQueryTimeoutMs));
}

}  // namespace kyvadlo
