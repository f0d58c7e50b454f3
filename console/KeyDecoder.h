#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kyvadlo {

// One key as the dialogue sees it: a character code, or, for a key without a
// character, code 0 and the key's PC scan code.
struct Key {
    unsigned char code = 0;
    unsigned char scan = 0;  // only for code 0

    bool extended() const { return code == 0; }
    friend bool operator==(const Key&, const Key&) = default;
};

// Turns the bytes a terminal sends into keys: escape sequences of the common
// terminal families through one table, typed UTF-8 into 8-bit codes (Latin-1,
// '?' for the rest), DEL into Backspace. Sequences it does not know, terminal
// replies among them (CSI reports and the control strings DCS, OSC, APC),
// are swallowed whole. Bytes may come split across reads: an incomplete
// sequence is held until more bytes come or expire() says that none will.
class KeyDecoder {
public:
    void feed(std::string_view bytes);
    // No byte followed in time: what is held is final. A lone ESC becomes the
    // key 27, ESC with '[' or 'O' the two keys; a broken sequence is dropped.
    void expire();

    bool hasKey() const { return !keys_.empty(); }
    Key pop();
    // Bytes of an incomplete sequence are held.
    bool holdsPartial() const { return !held_.empty(); }
    // Forgets the held bytes and the decoded keys.
    void clear();
    // Called with each whole sequence that is no key (a terminal's reply,
    // a key the table does not know) as it is swallowed.
    void watchSwallowed(std::function<void(std::string_view)> watcher) {
        watcher_ = std::move(watcher);
    }

private:
    void decode(bool final);
    // Each decodes from the start of held_; the bytes used, or nullopt when
    // the sequence is not complete yet.
    std::optional<std::size_t> decodeEscape(bool final);
    std::optional<std::size_t> decodeUtf8(bool final);
    void push(unsigned char code) { keys_.push_back(Key{code, 0}); }

    std::string held_;
    std::deque<Key> keys_;
    std::function<void(std::string_view)> watcher_;
};

// The scan code of a key sequence in its plain form (modifier parameters
// removed), or 0 when the table does not know it.
unsigned char scanCodeOf(std::string_view sequence);

}  // namespace kyvadlo
