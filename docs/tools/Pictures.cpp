#include "docs/tools/Pictures.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "console/Console.h"
#include "dialogue/Driver.h"
#include "dialogue/RunState.h"
#include "graphics/BalanceGraph.h"
#include "graphics/Font8x8.h"
#include "graphics/Graphics.h"
#include "graphics/Palette.h"
#include "physics/Coefficients.h"
#include "physics/PendulumParameters.h"
#include "storage/ParameterFile.h"
#include "tests/support/FakeTerminal.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo {

namespace {

constexpr std::uint8_t textColour = 7;  // light grey, the text mode's usual attribute
constexpr int cellHeight = 2 * glyphSize;

// A fresh working directory for one run, left again and removed at the end.
class TemporaryWorkDir {
public:
    TemporaryWorkDir() : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kyvadlo-pictures-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        dir_ = pattern;
        std::filesystem::current_path(dir_);
    }
    ~TemporaryWorkDir() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }
    TemporaryWorkDir(const TemporaryWorkDir&) = delete;
    TemporaryWorkDir& operator=(const TemporaryWorkDir&) = delete;

private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

// Shows nothing: the picture is taken from the framebuffer.
class NoPresentation : public PresentationBackend {
public:
    void present(const Framebuffer& /*frame*/) override {}
    bool poll() override { return false; }
};

BackendCandidate framebufferOnly() {
    return BackendCandidate{
        .name = "framebuffer",
        .available = [] { return true; },
        .open = []() -> std::unique_ptr<PresentationBackend> {
            return std::make_unique<NoPresentation>();
        },
    };
}

}  // namespace

IndexedImage renderScreen(const Screen& screen) {
    IndexedImage image(screen.columns() * glyphSize, screen.rows() * cellHeight);
    for (int row = 1; row <= screen.rows(); ++row) {
        for (int column = 1; column <= screen.columns(); ++column) {
            const Glyph& glyph = glyphOf(screen.cell(column, row));
            for (int gy = 0; gy < glyphSize; ++gy) {
                for (int gx = 0; gx < glyphSize; ++gx) {
                    if ((glyph[static_cast<std::size_t>(gy)] & (0x80U >> gx)) == 0) {
                        continue;
                    }
                    const int x = (column - 1) * glyphSize + gx;
                    const int y = (row - 1) * cellHeight + 2 * gy;
                    image.set(x, y, textColour);
                    image.set(x, y + 1, textColour);
                }
            }
        }
    }
    return image;
}

IndexedImage renderFrame(const Framebuffer& frame) {
    IndexedImage image(Framebuffer::width, Framebuffer::height);
    image.pixels = frame.pixels();
    return image;
}

Screen typicalChoiceOneScreen() {
    const TemporaryWorkDir workDir;
    saveParameters(typicalParameters);

    FakeTerminal terminal(80, 25);
    terminal.type("n\r").type("n\r").type("1\r").type("300\r").type("2\r");
    Console console(terminal);
    RunState state;
    runDialogue(console, state);
    console.close();
    return console.screen();
}

Framebuffer typicalBalanceGraph() {
    Graphics graphics({framebufferOnly()});
    drawBalanceGraph(graphics, typicalCoefficients());
    return graphics.frame();
}

std::vector<Picture> documentationPictures() {
    return {
        {"screen-choice1.png", encodePng(renderScreen(typicalChoiceOneScreen()), standardPalette)},
        {"balance-graph.png", encodePng(renderFrame(typicalBalanceGraph()), standardPalette)},
    };
}

}  // namespace kyvadlo
