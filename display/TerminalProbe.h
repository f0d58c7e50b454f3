#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "display/ScaledImage.h"

namespace kyvadlo {

// What the terminal said about pictures drawn in it.
struct TerminalGraphics {
    bool kitty = false;  // it answered the kitty graphics query with OK
    bool sixel = false;  // its device attributes list 4, sixel graphics
    // Its text area in pixels, when it was asked (the port gave no pixels)
    // and it answered.
    std::optional<PixelSize> textArea;
};

// The queries as they go to the terminal (the kitty one is kittyQuery()):
// the primary device attributes, the text area in pixels, and the largest
// sixel picture the terminal takes.
inline constexpr std::string_view deviceAttributesQuery = "\x1b[c";
inline constexpr std::string_view textAreaQuery = "\x1b[14t";
inline constexpr std::string_view sixelGeometryRead = "\x1b[?2;1;0S";

// How long the graph waits for the terminal's answer. Every terminal answers
// the device attributes, which end the wait, so this is only reached over a
// slow link (ssh, say), which it must allow for.
inline constexpr int terminalQueryTimeoutMs = 2000;

// The one write that asks it all: the kitty query when `askKitty`, the text
// area in pixels when `askTextArea`, and last the primary device attributes,
// which nearly every terminal answers, so that their answer ends the wait.
// Terminals answer in order, so anything they say to the others comes
// before it.
std::string graphicsQuery(bool askKitty, bool askTextArea);
// Sorts what comes back: answers to those queries, the device attributes
// last; everything else was typed.
ReplyPart sortGraphicsAnswer(std::string_view sequence);
TerminalGraphics readGraphicsAnswer(const TerminalAnswer& answer);

// Whether the kitty query may be sent here. The terminal multiplexers tmux
// and screen take any APC string for the title of the pane or window (and
// show no kitty pictures): inside them (TMUX or STY set) it is left out.
bool kittyQueryWelcome();

// Asks the terminal through the console (see graphicsQuery), waiting at most
// terminalQueryTimeoutMs.
TerminalGraphics queryTerminalGraphics(Console& console, bool askKitty);

// Asks a sixel terminal for the largest sixel picture it shows (a terminal
// may show less than its window holds), again ended by the device
// attributes. None when it does not say.
std::string sixelGeometryQuery();
ReplyPart sortSixelGeometryAnswer(std::string_view sequence);
std::optional<PixelSize> readSixelGeometry(const TerminalAnswer& answer);
std::optional<PixelSize> querySixelGeometry(Console& console);

}  // namespace kyvadlo
