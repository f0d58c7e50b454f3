/*
 * Makes the documentation's pictures by running the program's own dialogue, graph, swing and
 * report code on fixed inputs. Text screens and framebuffers end up as PNG bytes, figures are laid
 * out and written as SVG, and documentationPictures gathers both kinds under their file names. The
 * results stay in memory for the caller to store. The dialogue run is the exception to working in
 * memory: it needs a parameter file, so it changes the working directory of the whole process for
 * its duration.
 */
#include "docs/tools/Pictures.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "analysis/SpeedReport.h"
#include "analysis/TableReport.h"
#include "console/Console.h"
#include "dialogue/Driver.h"
#include "dialogue/RunState.h"
#include "display/PngFile.h"
#include "figure/FigureLayout.h"
#include "graphics/BalanceGraph.h"
#include "graphics/Font8x8.h"
#include "graphics/Graphics.h"
#include "graphics/Palette.h"
#include "graphics/SwingFrame.h"
#include "graphics/SwingPlot.h"
#include "physics/Coefficients.h"
#include "physics/PendulumParameters.h"
#include "plots/BalanceFigure.h"
#include "plots/SpeedFigure.h"
#include "plots/SwingFigure.h"
#include "plots/TableFigure.h"
#include "render/SvgWriter.h"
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
    // The old directory is noted before anything changes, since the destructor returns to it. If
    // mkdtemp fails, the constructor throws with the working directory untouched.
    TemporaryWorkDir() : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kyvadlo-pictures-XXXXXX");
        // mkdtemp writes the name it chose over the X's, so it needs the string's own buffer, and
        // the folder's path can be read only afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        dir_ = pattern;
        std::filesystem::current_path(dir_);
    }
    ~TemporaryWorkDir() {
        std::error_code ignored;
        // The process steps out before the folder is removed. The error_code overloads report
        // failure without throwing, which a destructor must not do.
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }
    // A copy would restore the directory and delete the folder a second time.
    TemporaryWorkDir(const TemporaryWorkDir&) = delete;
    TemporaryWorkDir& operator=(const TemporaryWorkDir&) = delete;

private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

}  // namespace

IndexedImage renderScreen(const Screen& screen) {
    const int width = screen.columns() * glyphSize;
    const int height = screen.rows() * cellHeight;
    // The pixels start at 0, black, so only the lit dots of the glyphs are drawn. A screen of 80 x
    // 25 cells gives 640 x 400 pixels.
    IndexedImage image{width, height,
                       std::vector<std::uint8_t>(static_cast<std::size_t>(width * height))};
    const auto set = [&image](int x, int y) {
        image.pixels[static_cast<std::size_t>(y * image.width + x)] = textColour;
    };
    for (int row = 1; row <= screen.rows(); ++row) {
        for (int column = 1; column <= screen.columns(); ++column) {
            // The font has the 8-bit codes only: the pictures show the original.
            const ScreenCode code = screen.cell(column, row);
            const Glyph& glyph = glyphOf(code < 256 ? static_cast<unsigned char>(code) : '?');
            for (int gy = 0; gy < glyphSize; ++gy) {
                for (int gx = 0; gx < glyphSize; ++gx) {
                    // The high bit is the leftmost dot: gx = 0 tests 0x80, gx = 7 tests 0x01.
                    if ((glyph[static_cast<std::size_t>(gy)] & (0x80U >> gx)) == 0) {
                        continue;
                    }
                    // Cells count from 1 and pixels from 0. Column 3, row 2 with gx = 1 and gy = 5
                    // gives x = 17 and y = 26, and the dot fills rows 26 and 27.
                    const int x = (column - 1) * glyphSize + gx;
                    const int y = (row - 1) * cellHeight + 2 * gy;
                    set(x, y);
                    set(x, y + 1);
                }
            }
        }
    }
    return image;
}

IndexedImage renderFrame(const Framebuffer& frame) {
    return IndexedImage{Framebuffer::width, Framebuffer::height, frame.pixels()};
}

Screen typicalChoiceOneScreen() {
    // Declared first, so the folder exists before the parameters are saved and goes only after the
    // console and terminal are destroyed.
    const TemporaryWorkDir workDir;
    saveParameters(typicalParameters);

    FakeTerminal terminal(80, 25);
    // All the answers are queued before the dialogue starts, in the order it asks for them; a
    // change in its questions needs a matching change here.
    terminal.type("n\r").type("n\r").type("1\r").type("300\r").type("2\r");
    Console console(terminal);
    RunState state;
    runDialogue(console, state);
    console.close();
    return console.screen();
}

Framebuffer typicalBalanceGraph() {
    return balanceGraphPicture(typicalCoefficients());
}

Framebuffer strongDragSwingFrame() {
    const SwingModels models = swingModels(strongDragParameters, strongDragSpeed);
    // The same impact is integrated twice, without and with drag, and both go into one frame at
    // 1.1 s.
    SwingIntegration withoutDrag(models.withoutDrag);
    SwingIntegration withDrag(models.withDrag);
    Framebuffer frame;
    drawSwingFrameAt(frame, withoutDrag, withDrag, 1.1);
    return frame;
}

Framebuffer strongDragSwingPlot() {
    return drawSwingPlot(strongDragParameters, strongDragSpeed);
}

std::vector<Picture> reportPictures() {
    // The size the commands give an SVG file unless told.
    const auto svg = [](const Figure& f) { return writeSvg(layOutFigure(f, 480, 300)); };
    // rowCount's result is dereferenced below without a test, so a new range must be one for which
    // it gives a value.
    const SpeedRange range{50, 700, 10};
    InputUncertainties u;
    u.measured = 0.1;
    const SpeedReport series =
        computeSpeedReport(typicalParameters, Measured::angle, {56.5, 56.7, 56.6, 56.2, 56.9}, u);
    return {
        {"swing-report.svg",
         svg(swingFigure(strongDragParameters, strongDragSpeed, 4.0, Language::english))},
        {"balance-report.svg", svg(balanceFigure(typicalParameters, typicalSpeed,
                                                 typicalCoefficients(), Language::english))},
        {"table-report.svg",
         svg(tableFigure(computeTableReport(typicalParameters, range, *rowCount(range)),
                         Language::english))},
        {"speed-report.svg", svg(speedFigure(series, Language::english))},
    };
}

std::vector<Picture> documentationPictures() {
    std::vector<Picture> pictures = {
        {"screen-choice1.png", encodePng(renderScreen(typicalChoiceOneScreen()))},
        {"balance-graph.png", encodePng(renderFrame(typicalBalanceGraph()))},
        {"swing.png", encodePng(strongDragSwingFrame())},
        {"swing-plot.png", encodePng(strongDragSwingPlot())},
    };
    // The reference is not const, so the bytes can be moved out of the temporary vector, which
    // lives until the loop ends.
    for (Picture& p : reportPictures()) {
        pictures.push_back(std::move(p));
    }
    return pictures;
}

}  // namespace kyvadlo
