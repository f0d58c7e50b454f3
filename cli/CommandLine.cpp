#include "cli/CommandLine.h"

#include <signal.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <new>
#include <utility>

#include "cli/Command.h"
#include "cli/CommandErrors.h"
#include "cli/FailureWords.h"
#include "real/RunTimeError.h"

namespace kyvadlo {

namespace {

constexpr const char* versionText = "kyvadlo " KYVADLO_VERSION;

// The help's own words in the user's language.
void localizeHelp(CLI::App& app, Language language) {
    auto formatter = std::make_shared<CLI::Formatter>();
    formatter->column_width(32);
    formatter->label("SUBCOMMAND", pick(language, "COMMAND", "PRIKAZ"));
    formatter->label("SUBCOMMANDS", pick(language, "COMMANDS", "PRIKAZY"));
    if (language == Language::czech) {
        formatter->label("Usage", "Pouziti");
        formatter->label("OPTIONS", "VOLBY");
        formatter->label("REQUIRED", "POVINNE");
        formatter->label("Positionals", "Argumenty");
    }
    app.formatter(formatter);
}

// The parser's own complaint in the user's words; the option's name leads
// the parser's messages ("--vs: 1 required TEXT missing").
std::string parseErrorText(const CLI::ParseError& e, Language language) {
    const std::string what = e.what();
    const std::size_t colon = what.find(": ");
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) == nullptr || what.rfind("-", 0) != 0 ||
        colon == std::string::npos) {
        return what;
    }
    const std::string option = what.substr(0, colon);
    if (what.find(" missing", colon) != std::string::npos) {
        return option + ": " + pick(language, "needs a value", "potrebuje hodnotu");
    }
    if (what.find("At Most", colon) != std::string::npos) {
        return option + ": " + pick(language, "is given more than once", "je zadana vicekrat");
    }
    return what;
}

// Words the parser left over: an unknown command, option or argument.
void rejectLeftOvers(const CLI::App& app, bool commandChosen, Language language) {
    const std::vector<std::string> left = app.remaining(/*recurse=*/true);
    if (left.empty()) {
        return;
    }
    const std::string& word = left.front();
    if (word.rfind("-", 0) == 0) {
        throw UsageError{pick(language, "unknown option '", "neznama volba '") + word + "'"};
    }
    if (!commandChosen) {
        throw UsageError{pick(language, "unknown command '", "neznamy prikaz '") + word + "'"};
    }
    throw UsageError{pick(language, "unexpected argument '", "nadbytecny argument '") + word + "'"};
}

void writeUsageError(std::ostream& err, const std::string& message, Language language) {
    err << "kyvadlo: " << message << "\n"
        << pick(language, "Try 'kyvadlo --help'.", "Zkuste 'kyvadlo --help'.") << "\n";
}

void writeFailure(std::ostream& err, const CommandFailure& f, Language language) {
    err << "kyvadlo: " << f.message << " (" << pick(language, "run-time error ", "chyba behu ")
        << f.code << ")\n";
}

void sayWarnings(std::ostream& err, const Command& command) {
    for (const std::string& warning : command.warningsSaid().said()) {
        err << "kyvadlo: " << warning << "\n";
    }
}

// The root of the command line with every command as a subcommand.
struct Parser {
    CLI::App app;
    std::vector<std::pair<CLI::App*, std::unique_ptr<Command>>> commands;

    Parser(Language language, std::vector<std::unique_ptr<Command>> all, DialogueOptions& dialogue)
        : app(pick(language, "The ballistic pendulum. Without a command kyvadlo runs its dialogue.",
                   "Balisticke kyvadlo. Bez prikazu kyvadlo spusti svuj dialog."),
              "kyvadlo") {
        localizeHelp(app, language);
        app.option_defaults()->group(pick(language, "Options", "Volby"));
        app.set_help_flag("-h,--help", pick(language, "show this help and exit",
                                            "vypsat tuto napovedu a skoncit"));
        app.set_version_flag("-V,--version", versionText,
                             pick(language, "show the version and exit", "vypsat verzi a skoncit"));
        app.add_flag("--plain", dialogue.plain,
                     pick(language,
                          "run the dialogue as a stream of lines, with no control sequences "
                          "(for screen readers, dumb terminals and scripts; answers come from "
                          "standard input)",
                          "spustit dialog jako proud radku bez ridicich sekvenci (pro ctecky "
                          "obrazovky, hloupe terminaly a skripty; odpovedi ze standardniho "
                          "vstupu)"));
        app.allow_extras();
        app.require_subcommand(0, 1);
        for (std::unique_ptr<Command>& command : all) {
            CLI::App* sub = app.add_subcommand(command->name(), command->summary(language));
            sub->group(pick(language, "Commands", "Prikazy"));
            // The subcommand made its help flag before it took the group.
            sub->get_help_ptr()->group(pick(language, "Options", "Volby"));
            command->addOptions(*sub, language);
            const std::string strictHelp =
                pick(language, "refuse values outside their physical range instead of warning",
                     "odmitnout hodnoty mimo fyzikalni rozsah misto varovani");
            sub->add_flag("--strict", strictHelp);
            commands.emplace_back(sub, std::move(command));
        }
    }
};

// What the words ask for, done; see runCommandLine.
std::optional<int> dispatch(Parser& parser, const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err, Language language) {
    try {
        // The parser takes the words last first.
        std::vector<std::string> words(args.rbegin(), args.rend());
        parser.app.parse(words);
        Command* chosen = nullptr;
        const CLI::App* chosenSub = nullptr;
        for (auto& [sub, command] : parser.commands) {
            if (sub->parsed()) {
                chosen = command.get();
                chosenSub = sub;
            }
        }
        rejectLeftOvers(parser.app, chosen != nullptr, language);
        if (chosen != nullptr && parser.app.count("--plain") > 0) {
            throw UsageError{pick(language, "--plain runs the dialogue and takes no command",
                                  "--plain spousti dialog a nebere zadny prikaz")};
        }
        if (chosen == nullptr) {
            return std::nullopt;
        }
        chosen->setWarnings(Warnings(chosenSub->count("--strict") > 0, language));
        try {
            chosen->run(out, language);
        } catch (...) {
            sayWarnings(err, *chosen);
            throw;
        }
        sayWarnings(err, *chosen);
        return 0;
    } catch (const CLI::CallForHelp&) {
        out << parser.app.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out << parser.app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion&) {
        out << versionText << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        writeUsageError(err, parseErrorText(e, language), language);
        return exitUsage;
    } catch (const UsageError& e) {
        writeUsageError(err, e.message, language);
        return exitUsage;
    } catch (const CommandFailure& f) {
        writeFailure(err, f, language);
        return f.code;
    } catch (const AnalysisFailure& f) {
        writeFailure(err, {f.code, failureWords(f.code, f.where, language)}, language);
        return f.code;
    } catch (const CommandExit& e) {
        if (!e.message.empty()) {
            err << "kyvadlo: " << e.message << "\n";
        }
        return e.status;
    } catch (const RunTimeError& e) {
        // A step that no command named, such as forming a printed value.
        writeFailure(err, {e.code, failureWords(e.code, ComputationStep::general, language)},
                     language);
        return e.code;
    }
}

}  // namespace

std::optional<int> runCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                  std::ostream& err, Language language, DialogueOptions& dialogue,
                                  std::vector<std::unique_ptr<Command>> commands) {
    if (args.empty()) {
        return std::nullopt;
    }
    std::optional<int> status;
    try {
        Parser parser(language, std::move(commands), dialogue);
        status = dispatch(parser, args, out, err, language);
    } catch (const std::bad_alloc&) {
        // Memory ran out anywhere in a command: its status, as the dialogue's.
        out.flush();
        writeFailure(err,
                     {errc::heapOverflow,
                      failureWords(errc::heapOverflow, ComputationStep::general, language)},
                     language);
        return errc::heapOverflow;
    }
    // Results that never reach their file are a failure, not a success.
    out.flush();
    if (status && !out) {
        writeFailure(
            err,
            CommandFailure{errc::diskWriteError, pick(language, "the output could not be written",
                                                      "vystup nelze zapsat")},
            language);
        return errc::diskWriteError;
    }
    return status;
}

std::optional<int> runCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                  std::ostream& err, Language language, DialogueOptions& dialogue) {
    return runCommandLine(args, out, err, language, dialogue, allCommands());
}

std::optional<int> runCommandLine(int argc, char** argv, DialogueOptions& dialogue) {
    if (argc <= 1) {
        return std::nullopt;
    }
    const Language language = languageOfEnvironment();
    std::vector<std::string> args;
    try {
        args.assign(argv + 1, argv + argc);
    } catch (const std::bad_alloc&) {
        writeFailure(std::cerr,
                     {errc::heapOverflow,
                      failureWords(errc::heapOverflow, ComputationStep::general, language)},
                     language);
        return errc::heapOverflow;
    }
    // A file of a command beyond the file size limit (a picture, results
    // redirected to a file) is a failed write with its status, not the end
    // of the process; the dialogue sets up its own signals.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ::sigaction(SIGXFSZ, &ignore, &previous);
    const std::optional<int> status =
        runCommandLine(args, std::cout, std::cerr, language, dialogue);
    if (!status) {
        ::sigaction(SIGXFSZ, &previous, nullptr);
    }
    return status;
}

}  // namespace kyvadlo
