/*
 * Looks at and operates windows of an X server over one Xlib connection, and gives tests a fixture
 * that starts such a server first. Windows are found by title among the root's direct children;
 * the id found then serves for size queries, screenshots, key presses and close requests. X errors
 * are swallowed for the whole process, so a failed request shows at most in a return value. Xlib
 * buffers requests, and XSync sends them and waits until the server has handled them. connected()
 * must hold before the other calls, which hand the display pointer to Xlib unchecked.
 */
#include "tests/support/XDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace kyvadlo::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Xlib's default handler ends the process; a window that is not viewable
// yet must only make one request fail.
int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

// Gives the shift that brings a colour mask's field down to bit 0: 0xFF00 gives 8. Without the
// test for an empty mask the loop would never end; such a mask gives 0.
int lowestBit(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

XClient::XClient(const std::string& display) {
    // The handler belongs to the process, not to this connection, and stays in place after the
    // object is gone.
    XSetErrorHandler(ignoreXErrors);
    display_ = XOpenDisplay(display.c_str());
}

XClient::~XClient() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

std::vector<XWindowId> XClient::topLevelWindows() {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<XWindowId> windows;
    // A failed query leaves the list empty. Xlib allocates the array of children, so it is copied
    // and then released with XFree.
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) != 0) {
        windows.assign(children, children + count);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return windows;
}

std::optional<std::string> XClient::titleOf(XWindowId window) {
    char* name = nullptr;
    // A window may have no title, or may have gone since it was listed. Neither matches a title
    // searched for, not even an empty one, because nullopt equals no string.
    if (XFetchName(display_, window, &name) == 0 || name == nullptr) {
        return std::nullopt;
    }
    std::string title = name;
    XFree(name);
    return title;
}

bool XClient::windowExists(const std::string& title) {
    XSync(display_, False);
    for (XWindowId w : topLevelWindows()) {
        if (titleOf(w) == title) {
            return true;
        }
    }
    return false;
}

std::optional<XWindowId> XClient::findWindow(const std::string& title,
                                             std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // The windows are looked at before the clock, so even a zero timeout gets one look.
    do {
        XSync(display_, False);
        for (XWindowId w : topLevelWindows()) {
            XWindowAttributes a{};
            // The attributes are read only after their request succeeded, hence the order of the
            // conditions. A window that is mapped but not yet viewable would refuse both the input
            // focus and a screenshot.
            if (titleOf(w) == title && XGetWindowAttributes(display_, w, &a) != 0 &&
                a.map_state == IsViewable) {
                return w;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < deadline);
    return std::nullopt;
}

std::pair<int, int> XClient::size(XWindowId window) {
    XWindowAttributes a{};
    XGetWindowAttributes(display_, window, &a);
    return {a.width, a.height};
}

std::optional<std::vector<Rgb>> XClient::screenshot(XWindowId window, int width, int height) {
    XSync(display_, False);
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    // A window that is not viewable, or a rectangle reaching outside it, makes the request fail,
    // which arrives here as a null image.
    if (image == nullptr) {
        return std::nullopt;
    }
    // The masks tell where each colour lies in a pixel: with red in 0xFF0000 the shift is 16, and
    // pixel 0x123456 gives red 0x12. The casts below assume fields of at most 8 bits.
    const int redShift = lowestBit(image->red_mask);
    const int greenShift = lowestBit(image->green_mask);
    const int blueShift = lowestBit(image->blue_mask);
    std::vector<Rgb> pixels;
    pixels.reserve(static_cast<std::size_t>(width * height));
    // Pixel (x, y) ends up at index y * width + x.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            pixels.push_back({static_cast<std::uint8_t>((p & image->red_mask) >> redShift),
                              static_cast<std::uint8_t>((p & image->green_mask) >> greenShift),
                              static_cast<std::uint8_t>((p & image->blue_mask) >> blueShift)});
        }
    }
    XDestroyImage(image);
    return pixels;
}

void XClient::pressKey(XWindowId window, const char* keysym) {
    // With no window manager the focus is given here, as a click would.
    XWarpPointer(display_, None, window, 0, 0, 0, 0, 10, 10);
    // Faked keys name no window: the server delivers them to whichever has the focus, so this must
    // come before them.
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);
    // A keycode stands for a physical key, so "A" and "a" press the same one, without Shift.
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym));
    XTestFakeKeyEvent(display_, code, True, 0);
    XTestFakeKeyEvent(display_, code, False, 0);
    XSync(display_, False);
}

// Asks the program to close its window and destroys nothing itself, so the window may still exist
// on return.
void XClient::requestClose(XWindowId window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

// A skip or a failed assertion returns from this function only, which is why derived fixtures have
// to ask displayReady() before going on.
void PrivateDisplayTest::SetUp() {
    const auto xvfb = XvfbServer::executable();
    if (!xvfb) {
        GTEST_SKIP() << "Xvfb is not installed: the window tests need it (package xvfb)";
    }
    server_ = std::make_unique<XvfbServer>(*xvfb);
    ASSERT_TRUE(server_->running()) << "Xvfb did not start";
    // Declared after the server, the client is destroyed before it, so the connection closes while
    // the server still runs.
    client_ = std::make_unique<XClient>(server_->display());
    ASSERT_TRUE(client_->connected()) << "cannot connect to Xvfb on " << server_->display();
}

}  // namespace kyvadlo::testing
