#pragma once

#include <vterm.h>

#include <string>
#include <string_view>

namespace kyvadlo {

// A terminal emulator that the painter's bytes go into, so that tests see
// the picture a real terminal would show.
class Emulator {
public:
    Emulator(int columns, int rows) : vt_(vterm_new(rows, columns)), columns_(columns) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_reset(screen_, 1);
    }
    ~Emulator() { vterm_free(vt_); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
    // The window changes its size, as a terminal's does when it is dragged.
    void resize(int columns, int rows) {
        vterm_set_size(vt_, rows, columns);
        columns_ = columns;
    }

    // One line, counted from 1, as Latin-1 bytes ('#' for anything beyond),
    // trailing blanks removed.
    std::string row(int r) const {
        std::string line;
        for (int c = 0; c < columns_; ++c) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen_, VTermPos{r - 1, c}, &cell);
            const std::uint32_t ch = cell.chars[0] == 0 ? ' ' : cell.chars[0];
            line += ch <= 0xff ? static_cast<char>(ch) : '#';
        }
        line.erase(line.find_last_not_of(' ') + 1);
        return line;
    }
    int cursorColumn() const { return cursor().col + 1; }
    int cursorRow() const { return cursor().row + 1; }

private:
    VTermPos cursor() const {
        VTermPos p{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
        return p;
    }

    VTerm* vt_;
    VTermScreen* screen_;
    int columns_;
};

}  // namespace kyvadlo
