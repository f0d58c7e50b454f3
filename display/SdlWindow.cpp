#include "display/SdlWindow.h"

#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "console/TerminalSignals.h"
#include "graphics/Palette.h"

namespace kyvadlo {

namespace {

// The SDL functions this backend calls, looked up in the shared library.
// The headers give their types; nothing here links against SDL.
struct SdlLibrary {
    decltype(&SDL_SetHintWithPriority) setHint;
    decltype(&SDL_InitSubSystem) initSubSystem;
    decltype(&SDL_Quit) quit;
    decltype(&SDL_CreateWindow) createWindow;
    decltype(&SDL_DestroyWindow) destroyWindow;
    decltype(&SDL_ShowWindow) showWindow;
    decltype(&SDL_CreateRenderer) createRenderer;
    decltype(&SDL_DestroyRenderer) destroyRenderer;
    decltype(&SDL_RenderSetLogicalSize) renderSetLogicalSize;
    decltype(&SDL_CreateTexture) createTexture;
    decltype(&SDL_DestroyTexture) destroyTexture;
    decltype(&SDL_UpdateTexture) updateTexture;
    decltype(&SDL_SetRenderDrawColor) setRenderDrawColor;
    decltype(&SDL_RenderClear) renderClear;
    decltype(&SDL_RenderCopy) renderCopy;
    decltype(&SDL_RenderPresent) renderPresent;
    decltype(&SDL_PollEvent) pollEvent;
};

template <typename Fn>
bool lookUp(void* handle, const char* name, Fn& fn) {
    void* symbol = dlsym(handle, name);
    fn = reinterpret_cast<Fn>(symbol);
    return symbol != nullptr;
}

std::optional<SdlLibrary> load() {
    void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return std::nullopt;
    }
    SdlLibrary sdl{};
    const bool complete = lookUp(handle, "SDL_SetHintWithPriority", sdl.setHint) &&
                          lookUp(handle, "SDL_InitSubSystem", sdl.initSubSystem) &&
                          lookUp(handle, "SDL_Quit", sdl.quit) &&
                          lookUp(handle, "SDL_CreateWindow", sdl.createWindow) &&
                          lookUp(handle, "SDL_DestroyWindow", sdl.destroyWindow) &&
                          lookUp(handle, "SDL_ShowWindow", sdl.showWindow) &&
                          lookUp(handle, "SDL_CreateRenderer", sdl.createRenderer) &&
                          lookUp(handle, "SDL_DestroyRenderer", sdl.destroyRenderer) &&
                          lookUp(handle, "SDL_RenderSetLogicalSize", sdl.renderSetLogicalSize) &&
                          lookUp(handle, "SDL_CreateTexture", sdl.createTexture) &&
                          lookUp(handle, "SDL_DestroyTexture", sdl.destroyTexture) &&
                          lookUp(handle, "SDL_UpdateTexture", sdl.updateTexture) &&
                          lookUp(handle, "SDL_SetRenderDrawColor", sdl.setRenderDrawColor) &&
                          lookUp(handle, "SDL_RenderClear", sdl.renderClear) &&
                          lookUp(handle, "SDL_RenderCopy", sdl.renderCopy) &&
                          lookUp(handle, "SDL_RenderPresent", sdl.renderPresent) &&
                          lookUp(handle, "SDL_PollEvent", sdl.pollEvent);
    if (!complete) {
        dlclose(handle);
        return std::nullopt;
    }
    return sdl;
}

// Loaded at most once and kept for the rest of the process: SDL may leave
// threads and exit handlers behind, so it is never unloaded.
const SdlLibrary* sdlLibrary() {
    static const std::optional<SdlLibrary> library = load();
    return library ? &*library : nullptr;
}

std::vector<std::string> videoDriversHere() {
    return sdlVideoDriversFor(std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"));
}

// Keys that only change other keys, or switch to another window with them,
// put nothing in a keyboard buffer and so do not end the picture.
bool isModifierOrLock(SDL_Scancode key) {
    return (key >= SDL_SCANCODE_LCTRL && key <= SDL_SCANCODE_RGUI) || key == SDL_SCANCODE_MODE ||
           key == SDL_SCANCODE_CAPSLOCK || key == SDL_SCANCODE_NUMLOCKCLEAR ||
           key == SDL_SCANCODE_SCROLLLOCK;
}

class SdlWindow final : public PresentationBackend {
public:
    static std::unique_ptr<SdlWindow> open(const SdlLibrary& sdl,
                                           const std::vector<std::string>& drivers);

    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void present(const Framebuffer& frame) override;
    bool poll() override;

private:
    explicit SdlWindow(const SdlLibrary& sdl) : sdl_(sdl) {}

    bool create();
    void redraw();

    const SdlLibrary& sdl_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::vector<std::uint32_t> argb_ = std::vector<std::uint32_t>(
        static_cast<std::size_t>(Framebuffer::width) * Framebuffer::height);
    bool shown_ = false;
    bool dismissed_ = false;
};

std::unique_ptr<SdlWindow> SdlWindow::open(const SdlLibrary& sdl,
                                           const std::vector<std::string>& drivers) {
    // The console owns SIGINT and SIGTERM; SDL must not turn them into events.
    sdl.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    // A 640 x 480 picture of 16 colours needs no OpenGL: the software
    // renderer into a window surface that is no OpenGL texture either opens
    // in a fraction of the time and memory. At normal priority, so that
    // SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION still choose.
    sdl.setHint(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_NORMAL);
    sdl.setHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_NORMAL);
    bool videoUp = false;
    for (const std::string& driver : drivers) {
        sdl.setHint(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
        if (sdl.initSubSystem(SDL_INIT_VIDEO) == 0) {
            videoUp = true;
            break;
        }
    }
    if (!videoUp) {
        return nullptr;
    }
    std::unique_ptr<SdlWindow> window(new SdlWindow(sdl));
    if (!window->create()) {
        return nullptr;  // the destructor releases what was made
    }
    return window;
}

bool SdlWindow::create() {
    // Hidden until the first picture: making the renderer may replace the
    // window by one that suits it, the user should see one window only, and
    // that with the finished picture in it.
    window_ = sdl_.createWindow("Kyvadlo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                Framebuffer::width, Framebuffer::height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
        return false;
    }
    renderer_ = sdl_.createRenderer(window_, -1, 0);
    if (renderer_ == nullptr) {
        return false;
    }
    // Whole pixels, the 4:3 aspect kept with black bars, whatever the
    // window's size.
    if (sdl_.renderSetLogicalSize(renderer_, Framebuffer::width, Framebuffer::height) != 0) {
        return false;
    }
    sdl_.setHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest", SDL_HINT_OVERRIDE);
    texture_ = sdl_.createTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                  Framebuffer::width, Framebuffer::height);
    return texture_ != nullptr;
}

SdlWindow::~SdlWindow() {
    if (texture_ != nullptr) {
        sdl_.destroyTexture(texture_);
    }
    if (renderer_ != nullptr) {
        sdl_.destroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        sdl_.destroyWindow(window_);
    }
    sdl_.quit();
}

void SdlWindow::present(const Framebuffer& frame) {
    const std::vector<std::uint8_t>& pixels = frame.pixels();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Rgb c = standardPalette[pixels[i] & 0x0F];
        argb_[i] = 0xFF000000u | (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) |
                   std::uint32_t{c.blue};
    }
    sdl_.updateTexture(texture_, nullptr, argb_.data(),
                       Framebuffer::width * static_cast<int>(sizeof(std::uint32_t)));
    if (!shown_) {
        sdl_.showWindow(window_);
        shown_ = true;
    }
    redraw();
}

void SdlWindow::redraw() {
    sdl_.setRenderDrawColor(renderer_, 0, 0, 0, 0xFF);
    sdl_.renderClear(renderer_);
    sdl_.renderCopy(renderer_, texture_, nullptr, nullptr);
    sdl_.renderPresent(renderer_);
}

bool SdlWindow::poll() {
    bool redrawNeeded = false;
    SDL_Event event;
    while (sdl_.pollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                dismissed_ = true;
                break;
            case SDL_KEYDOWN:
                if (!isModifierOrLock(event.key.keysym.scancode)) {
                    dismissed_ = true;
                }
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    dismissed_ = true;
                } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                           event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    redrawNeeded = true;
                }
                break;
            default:
                break;
        }
    }
    if (redrawNeeded) {
        redraw();
    }
    return dismissed_;
}

// A window that is not up by then will not come: a display server that
// accepts the connection and never answers would hold the run for ever.
constexpr std::chrono::seconds windowTimeLimit{5};

// Between the thread that opens the window and the one that waits for it.
struct PendingWindow {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool abandoned = false;
    std::unique_ptr<SdlWindow> window;
};

// Opens the window on a thread of its own and waits for it at most
// windowTimeLimit; nullptr after that, as when no window opens. A window
// that comes later is closed again by its thread. The thread takes no
// signals (nor do the threads SDL starts from it): they all reach the main
// thread, whose handlers end the run at once, the wait included.
std::unique_ptr<SdlWindow> openWithinTimeLimit(const SdlLibrary& sdl,
                                               const std::vector<std::string>& drivers) {
    auto pending = std::make_shared<PendingWindow>();
    sigset_t signals;
    sigfillset(&signals);
    for (const int crash : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) {
        sigdelset(&signals, crash);
    }
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &signals, &previous);
    std::thread opener([pending, &sdl, drivers] {
        std::unique_ptr<SdlWindow> window = SdlWindow::open(sdl, drivers);
        const std::lock_guard lock(pending->mutex);
        if (!pending->abandoned) {
            pending->window = std::move(window);
            pending->done = true;
            pending->finished.notify_one();
        }
    });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    opener.detach();
    std::unique_lock lock(pending->mutex);
    if (!pending->finished.wait_for(lock, windowTimeLimit, [&] { return pending->done; })) {
        pending->abandoned = true;
        return nullptr;
    }
    return std::move(pending->window);
}

// Xlib's own answer to a lost connection prints a line and exits with 1,
// the status of a graph that cannot be shown, the terminal left raw.
extern "C" int endAtLostDisplay(void*) {
    constexpr std::string_view message =
        "\r\nkyvadlo: the connection to the display of the graph window is lost\r\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, message.data(), message.size());
    terminalSignals::endNow(displayLostStatus);
}

// SDL has loaded Xlib for an X display; nothing to do on another.
void endRunAtLostDisplay() {
    using IoErrorHandler = int (*)(void*);
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) {
        return;
    }
    const auto setHandler =
        reinterpret_cast<IoErrorHandler (*)(IoErrorHandler)>(dlsym(xlib, "XSetIOErrorHandler"));
    if (setHandler != nullptr) {
        setHandler(endAtLostDisplay);
    }
}

}  // namespace

std::vector<std::string> sdlVideoDriversFor(const char* waylandDisplay, const char* display) {
    const auto isSet = [](const char* v) { return v != nullptr && *v != '\0'; };
    if (isSet(waylandDisplay)) {
        return {"wayland", "x11"};
    }
    if (isSet(display)) {
        return {"x11"};
    }
    return {};
}

BackendCandidate sdlWindowCandidate() {
    return BackendCandidate{
        "window",
        [] { return !videoDriversHere().empty() && sdlLibrary() != nullptr; },
        []() -> std::unique_ptr<PresentationBackend> {
            const SdlLibrary* sdl = sdlLibrary();
            if (sdl == nullptr) {
                return nullptr;
            }
            std::unique_ptr<SdlWindow> window = openWithinTimeLimit(*sdl, videoDriversHere());
            if (window) {
                endRunAtLostDisplay();
            }
            return window;
        },
    };
}

}  // namespace kyvadlo
