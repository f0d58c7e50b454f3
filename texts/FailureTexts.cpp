#include "texts/FailureTexts.h"

#include <string>
#include <vector>

#include "texts/CompiledFailureTexts.h"
#include "texts/NamedTexts.h"

namespace kyvadlo {

namespace {

// clang-format off
constexpr SourceText sources[] = {
    // What a run-time error means. An invalid operation (207) says something
    // of its own in some steps of a computation.
    {"failure.invalid_operation",
     "an invalid floating-point operation, the square root of a negative number"},
    {"failure.over_the_top", "the bullet carries the pendulum over the top"},
    {"failure.x_out_of_reach",
     "the coordinate x lies beyond the reach of the suspension (|x| > l)"},
    {"failure.y_out_of_reach", "the coordinate y lies outside 0 to 2*l"},
    {"failure.no_drag_speed", "with air drag no bullet speed gives this deflection"},
    {"failure.type_b_slope",
     "the speed has no derivative at the mean input, so no type B uncertainty"},
    {"failure.division_by_zero",
     "a division by zero: the parameters allow no pendulum (l = 0, ms + mk = 0, or ms = 0)"},
    {"failure.no_memory", "not enough memory"},
    {"failure.overflow", "a result beyond the program's numbers (about 1.7e38)"},
    {"failure.other", "the computation failed"},
    {"failure.output_not_written", "the output could not be written"},
    // The parameter file that was needed and could not be read: the
    // parameters not given, then the file.
    {"failure.parameter_file_missing",
     "the parameters {} are not given, and the parameter file {} does not exist"},
    {"failure.parameter_file_no_folder",
     "the parameters {} are not given, and the parameter file {} lies in no existing folder"},
    {"failure.parameter_file_denied",
     "the parameters {} are not given, and the parameter file {} may not be read, or is no "
     "regular file"},
    {"failure.parameter_file_not_a_number",
     "the parameters {} are not given, and the parameter file {} holds a value that is not a "
     "number"},
    {"failure.parameter_file_unreadable",
     "the parameters {} are not given, and the parameter file {} cannot be read"},
    // A picture that cannot be written or shown.
    {"failure.cannot_write", "cannot write "},
    {"failure.no_display",
     "no window and no picture in this terminal (kitty or sixel graphics) to show it"},
    // A fit that finds no swing.
    {"failure.no_convergence", "the fit does not converge"},
    {"failure.not_followed",
     "no swing of this pendulum follows the points (the residuals exceed a fifth of the largest "
     "deflection): are these the ball's columns?"},
    {"failure.undetermined", "the points do not determine the speed and the impact time"},
    // A range of speeds that gives the page's lab no table.
    {"failure.no_rows", "STEP must lead from FROM to TO, in at most 100000 rows"},
};
// clang-format on

namespace catalog = compiled::failures;

constexpr auto translated = namedTexts(sources, catalog::translations, catalog::pools);

}  // namespace

std::string_view failureText(std::string_view name, Language language) {
    return textNamed(sources, translated, catalog::translations, catalog::pools, name, language);
}

std::vector<std::string_view> failureTextNames() {
    std::vector<std::string_view> names;
    appendNames(names, sources);
    return names;
}

std::vector<TranslatableText> translatableFailureTexts() {
    std::vector<TranslatableText> all;
    appendTranslatable(all, sources, TextPlace::commandLine);
    return all;
}

}  // namespace kyvadlo
