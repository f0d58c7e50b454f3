/*
 * Builds runs of the deflection and bullet speed computations as data: the keys to type, the rows
 * the screen must then show and the exit status. Small tables hold what differs between runs, and
 * two builders wrap each table row in the dialogue around it. Runs that stop on a run-time error
 * are written out whole, since their screens break off at different points. The expected numbers
 * are text with five decimals, so a change in the program's rounding or formatting shows up as
 * well as a change in its arithmetic.
 */
#include "tests/e2e/ComputationCases.h"

#include <string>

namespace kyvadlo::e2e {

namespace {

const Lines menuLoaded = menuAfterLoading();

struct DeflectionCase {
    // Becomes part of a test name, so letters, digits and underscores only. The editions test
    // joins the four lists of this file into one suite, so a name must be unique across them all,
    // not just in its table.
    std::string name;
    std::string file;
    std::string vs;  // as typed
    Deflection noDrag;
    // Printed between the two deflections, in the order of the screen.
    Coefficients k;
    Deflection drag;
};

RunCase deflectionRun(const DeflectionCase& c) {
    // The two n skip the pages and load the file, 1 picks the deflection, and 2 declines the
    // graph, which would need a display.
    return RunCase{c.name, c.file, answers({"n", "n", "1", c.vs, "2"}),
                   concat({menuLoaded,
                           {"1"},
                           deflectionLines(c.vs, c.noDrag, c.k, c.drag),
                           graphQuestion("2"),
                           {""}}),
                   0};
}

const Coefficients typicalK = {"0.09520", "19.61954", "-10.79687", "0.00243"};
const Deflection typical300 = {"0.83495", "0.44968", "56.61083"};
const Deflection typical300Drag = {"0.83402", "0.44827", "56.51410"};
const Deflection atRest = {"0.00000", "0.00000", "0.00000"};

const std::string anglePrompt = expectedText(DialogueText::anglePrompt);
const std::string xPrompt = expectedText(DialogueText::xPrompt);
const std::string yPrompt = expectedText(DialogueText::yPrompt);

struct SpeedCase {
    std::string name;
    std::string answer;  // to the sub-menu
    std::string prompt;  // empty when the answer asks for nothing
    // Not typed when the prompt is empty.
    std::string value;
    std::string noDrag;
    std::string drag;
};

RunCase speedRun(const SpeedCase& c) {
    Lines typed = {c.answer};
    std::string keys = answers({"n", "n", "2", c.answer});
    // An answer without a prompt goes straight to the speeds and the wait, so a value sent here
    // would be taken as the key that ends it.
    if (!c.prompt.empty()) {
        // The value is echoed behind its prompt, so both make one row.
        typed.push_back(c.prompt + c.value);
        keys += answers({c.value});
    }
    // The last key ends the wait; it is not echoed.
    keys += "x";
    return RunCase{c.name, typicalParameterFileByHand, keys,
                   concat({menuLoaded,
                           {"2"},
                           bulletSpeedMenu(),
                           typed,
                           {expectedText(DialogueText::speedWithoutDragResult) + c.noDrag,
                            expectedText(DialogueText::speedWithDragResult) + c.drag, ""}}),
                   0};
}

}  // namespace

Lines speedMenuLoaded() {
    return concat({menuLoaded, {"2"}, bulletSpeedMenu()});
}

std::vector<RunCase> deflectionCases() {
    // The speed counts only by its square: -300 must print what 300 does, and at 0 the third
    // coefficient is the second one negated.
    const DeflectionCase cases[] = {
        DeflectionCase{"typical", typicalParameterFileByHand, "300", typical300, typicalK,
                       typical300Drag},
        DeflectionCase{"long_suspension",
                       parameterFile({"0.005", "2", "0.1", "1.5"}),
                       "400",
                       {"0.38674", "0.05071", "14.94133"},
                       {"0.19179", "13.07719", "-12.63496", "0.00733"},
                       {"0.38626", "0.05059", "14.92223"}},
        DeflectionCase{"strong_drag",
                       parameterFile({"0.05", "0.2", "0.3", "0.8"}),
                       "12",
                       {"0.61930", "0.29358", "50.72616"},
                       {"10.49960", "18.59712", "-9.59712", "0.28229"},
                       {"0.55106", "0.22006", "43.53706"}},
        // Beyond 90 degrees both deflections show the angle above the horizontal.
        DeflectionCase{"beyond_90_degrees",
                       typicalParameterFileByHand,
                       "548",
                       {"0.86577", "1.50044", "120.02928"},
                       {"0.09520", "19.61954", "9.81914", "0.00243"},
                       {"0.87104", "1.49122", "119.42048"}},
        // Near the top, with a root that a coarse step would jump over.
        DeflectionCase{"near_the_top",
                       parameterFile({"0.01", "1", "0.01", "1"}),
                       "632",
                       {"0.09278", "1.99569", "174.67660"},
                       {"0.00381", "19.62000", "19.53538", "0.00010"},
                       {"0.09908", "1.99508", "174.31409"}},
        DeflectionCase{"at_rest",
                       typicalParameterFileByHand,
                       "0",
                       atRest,
                       {"0.09520", "19.61954", "-19.61954", "0.00243"},
                       atRest},
        DeflectionCase{"negative_speed", typicalParameterFileByHand, "-300", typical300, typicalK,
                       typical300Drag}};
    std::vector<RunCase> runs;
    for (const DeflectionCase& c : cases) {
        runs.push_back(deflectionRun(c));
    }
    return runs;
}

// Both runs end before the graph question, so no answer to it is typed. The error number appears
// in the message and again as the exit status. At 700 the speed after the impact is 6.93069,
// enough to rise about 2.45 m, while the top of a 1 m suspension is at 2 m, so no angle exists.
std::vector<RunCase> deflectionStopCases() {
    return {RunCase{"over_the_top", typicalParameterFileByHand, answers({"n", "n", "1", "700"}),
                    concat({menuLoaded,
                            {"1", expectedRow(DialogueText::bulletSpeedPrompt, "700"),
                             runTimeError(207), ""}}),
                    207},
            RunCase{"decimal_comma", typicalParameterFileByHand, answers({"n", "n", "1", "300,5"}),
                    concat({menuLoaded,
                            {"1", expectedRow(DialogueText::bulletSpeedPrompt, "300,5"),
                             runTimeError(106), ""}}),
                    106}};
}

std::vector<RunCase> bulletSpeedCases() {
    // The first four cases feed the results of the typical deflection back in and should return
    // about 300. The coordinates miss it slightly, as with 299.99903, because they were rounded to
    // five decimals. Without drag, 270 degrees gives the speed of 90, since the height is the
    // same; with drag the two differ. The answer 257 acts as 1, its low eight bits.
    const SpeedCase cases[] = {
        SpeedCase{"angle_without_drag", "1", anglePrompt, "56.61083", "300.00000", "300.47182"},
        SpeedCase{"angle_with_drag", "1", anglePrompt, "56.51410", "299.52968", "299.99998"},
        SpeedCase{"x", "2", xPrompt, "0.83495", "299.99903", "300.47085"},
        SpeedCase{"y", "3", yPrompt, "0.44968", "300.00097", "300.47280"},
        SpeedCase{"angle_90", "1", anglePrompt, "90", "447.37414", "448.46124"},
        SpeedCase{"angle_180", "1", anglePrompt, "180", "632.68257", "635.10010"},
        SpeedCase{"angle_270", "1", anglePrompt, "270", "447.37414", "446.25699"},
        SpeedCase{"angle_minus_60", "1", anglePrompt, "-60", "316.34129", "315.81621"},
        // y above l is the angle beyond 90 degrees (120 here).
        SpeedCase{"y_above_l", "3", yPrompt, "1.5", "547.91918", "549.61819"},
        SpeedCase{"negative_x", "2", xPrompt, "-0.5", "163.75030", "163.61233"},
        // The horizontal suspension, from either coordinate.
        SpeedCase{"y_equal_to_l", "3", yPrompt, "1", "447.37414", "448.46124"},
        SpeedCase{"x_equal_to_l", "2", xPrompt, "1", "447.37414", "448.46124"},
        SpeedCase{"answer_257", "257", anglePrompt, "56.61083", "300.00000", "300.47182"},
        SpeedCase{"answer_0", "0", "", "", "0.00000", "0.00000"},
        SpeedCase{"answer_4", "4", "", "", "0.00000", "0.00000"}};
    std::vector<RunCase> runs;
    for (const SpeedCase& c : cases) {
        runs.push_back(speedRun(c));
    }
    return runs;
}

std::vector<RunCase> bulletSpeedStopCases() {
    const Lines speedMenu = speedMenuLoaded();
    // The screens show how far each run gets. At 350 degrees the speed without drag is already
    // printed when the one with drag fails. An x of 1.5 exceeds the suspension of 1, so no angle
    // has that sine and no speed appears. With a bullet mass of 0 the mass ratio 0 / (0 + 1) is 0,
    // and dividing by it gives error 200.
    return {
        RunCase{"angle_350", typicalParameterFileByHand, answers({"n", "n", "2", "1", "350"}),
                concat({speedMenu,
                        {"1", expectedRow(DialogueText::anglePrompt, "350"),
                         expectedRow(DialogueText::speedWithoutDragResult, "55.14192"),
                         runTimeError(207), ""}}),
                207},
        RunCase{"x_beyond_l", typicalParameterFileByHand, answers({"n", "n", "2", "2", "1.5"}),
                concat({speedMenu,
                        {"2", expectedRow(DialogueText::xPrompt, "1.5"), runTimeError(207), ""}}),
                207},
        RunCase{
            "no_bullet_mass", parameterFile({"0", "1", "0.05", "1"}),
            answers({"n", "n", "2", "1", "90"}),
            concat({speedMenu,
                    {"1", expectedRow(DialogueText::anglePrompt, "90"), runTimeError(200), ""}}),
            200}};
}

}  // namespace kyvadlo::e2e
