/* The floor of the graph in a window: a bare Xlib program that does the least
 * any program showing the graph must do. It reads the picture (640 x 480,
 * three bytes a pixel, row by row) from the file given, maps a 640 x 480
 * window titled "Kyvadlo", puts the picture in it at its first exposure and
 * waits there until it is killed. bench/graphtime times it from its start to
 * the full picture, in the same runs as the program.
 *
 *   xfloor PICTURE.rgb
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

enum { width = 640, height = 480 };

static int lowestBit(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: xfloor PICTURE.rgb\n");
        return 2;
    }
    static unsigned char rgb[width * height * 3];
    FILE* in = fopen(argv[1], "rb");
    if (in == NULL || fread(rgb, 1, sizeof rgb, in) != sizeof rgb) {
        fprintf(stderr, "xfloor: cannot read %s\n", argv[1]);
        return 1;
    }
    fclose(in);

    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "xfloor: no X display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    if (visual->class != TrueColor || depth < 24) {
        fprintf(stderr, "xfloor: needs a true-colour screen of 24 bits or more\n");
        return 1;
    }
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0,
                            BlackPixel(display, screen), BlackPixel(display, screen));
    XStoreName(display, window, "Kyvadlo");
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);

    uint32_t* pixels = malloc(sizeof(uint32_t) * width * height);
    if (pixels == NULL) {
        return 1;
    }
    const int red = lowestBit(visual->red_mask);
    const int green = lowestBit(visual->green_mask);
    const int blue = lowestBit(visual->blue_mask);
    for (int i = 0; i < width * height; ++i) {
        pixels[i] = ((uint32_t)rgb[3 * i] << red) | ((uint32_t)rgb[3 * i + 1] << green) |
                    ((uint32_t)rgb[3 * i + 2] << blue);
    }
    XImage* image = XCreateImage(display, visual, (unsigned)depth, ZPixmap, 0, (char*)pixels, width,
                                 height, 32, 0);
    const GC gc = DefaultGC(display, screen);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0) {
            XPutImage(display, window, gc, image, 0, 0, 0, 0, width, height);
            XFlush(display);
        }
    }
}
