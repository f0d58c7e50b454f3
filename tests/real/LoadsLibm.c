/* A program that loads libm, for the test that the check of the linked-in
 * mathematical functions catches one. */
#include <math.h>

int main(int argc, char** argv) {
    (void)argv;
    return (int)sin((double)argc);
}
