#include "cli/CommandLine.h"

#include <signal.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "cli/Command.h"
#include "cli/CommandErrors.h"
#include "printer/FailureWords.h"
#include "real/RunTimeError.h"
#include "texts/CommandTexts.h"
#include "texts/EditionChoice.h"

namespace kyvadlo {

namespace {

// KYVADLO_VERSION must be a macro that expands to a string literal, because it is joined to the
// text before it at compile time.
constexpr const char* versionText = "kyvadlo " KYVADLO_VERSION;

// The help with its columns lined up by the characters shown, not by the
// bytes: an option's value in Czech ("ČÍSLO") takes more bytes than letters.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_option(const CLI::Option* opt, bool isPositional) const override {
        const std::string name = "  " + make_option_name(opt, isPositional) + make_option_opts(opt);
        const std::string description = make_option_desc(opt);
        const std::size_t width = get_column_width();
        const auto shown =
            static_cast<std::size_t>(std::count_if(name.begin(), name.end(), [](char c) {
                return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            }));
        std::string line = name;
        if (shown < width) {
            line.append(width - shown, ' ');
        }
        if (!description.empty()) {
            if (shown >= width) {
                line += '\n';
                line.append(width, ' ');
            }
            for (const char c : description) {
                line += c;
                if (c == '\n') {
                    line.append(width, ' ');
                }
            }
        }
        line += '\n';
        return line;
    }
};

// The help's own words in the user's language.
void localizeHelp(CLI::App& app, const CommandWords& words) {
    auto formatter = std::make_shared<HelpFormatter>();
    formatter->column_width(32);
    const auto label = [&](const char* name, std::string_view text) {
        formatter->label(name, words(text));
    };
    label("SUBCOMMAND", "help.command_label");
    label("SUBCOMMANDS", "help.commands_label");
    label("Usage", "help.usage");
    label("OPTIONS", "help.options_label");
    label("REQUIRED", "help.required_label");
    label("Positionals", "help.positionals");
    app.formatter(formatter);
}

// The parser's own complaint by the name of its text where there is one;
// the option's name leads the parser's messages ("--vs: 1 required TEXT
// missing").
CommandMessage parseErrorMessage(const CLI::ParseError& e) {
    const std::string what = e.what();
    const std::size_t colon = what.find(": ");
    // A value outside an option's choices: "--lang: xx not in {original,cs,en}".
    const std::size_t notIn = what.find(" not in {");
    if (dynamic_cast<const CLI::ValidationError*>(&e) != nullptr && colon != std::string::npos &&
        notIn != std::string::npos && notIn > colon && what.back() == '}') {
        std::string choices = what.substr(notIn + 9, what.size() - notIn - 10);
        for (std::size_t at = choices.find(','); at != std::string::npos;
             at = choices.find(',', at + 2)) {
            choices.replace(at, 1, ", ");
        }
        return CommandMessage::text(
            "usage.not_a_choice",
            {what.substr(0, colon), what.substr(colon + 2, notIn - colon - 2), choices});
    }
    // A flag given a value it cannot take: "Could not convert: --summary = x".
    const std::string unconverted = "Could not convert: ";
    const std::size_t equals = what.find(" = ");
    if (dynamic_cast<const CLI::ConversionError*>(&e) != nullptr &&
        what.rfind(unconverted, 0) == 0 && equals != std::string::npos) {
        return CommandMessage::text("usage.cannot_convert",
                                    {what.substr(unconverted.size(), equals - unconverted.size()),
                                     what.substr(equals + 3)});
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) == nullptr || what.rfind("-", 0) != 0 ||
        colon == std::string::npos) {
        return what;
    }
    const std::string option = what.substr(0, colon);
    if (what.find(" missing", colon) != std::string::npos) {
        return CommandMessage::text("usage.needs_a_value", {option});
    }
    if (what.find("At Most", colon) != std::string::npos) {
        return CommandMessage::text("usage.given_twice", {option});
    }
    return what;
}

// Words the parser left over: an unknown command, option or argument.
void rejectLeftOvers(const CLI::App& app, bool commandChosen) {
    const std::vector<std::string> left = app.remaining(/*recurse=*/true);
    if (left.empty()) {
        return;
    }
    const std::string& word = left.front();
    if (word.rfind("-", 0) == 0) {
        throw usageError("usage.unknown_option", {word});
    }
    if (!commandChosen) {
        throw usageError("usage.unknown_command", {word});
    }
    throw usageError("usage.unexpected_argument", {word});
}

void writeUsageError(std::ostream& err, const CommandMessage& message, Language language) {
    err << CommandMessage::text("message.usage_error", {message}).in(language) << "\n";
}

void writeFailure(std::ostream& err, const CommandFailure& f, Language language) {
    err << CommandMessage::text("message.run_time_error", {f.message, std::to_string(f.code)})
               .in(language)
        << "\n";
}

void sayWarnings(std::ostream& err, const Command& command, Language language) {
    for (const CommandMessage& warning : command.warningsSaid().said()) {
        err << "kyvadlo: " << warning.in(language) << "\n";
    }
}

// The edition that --lang names among the words, else KYVADLO_LANG's.
std::optional<Edition> chosenEdition(const std::vector<std::string>& args,
                                     const EnvironmentLookup& lookup) {
    const std::vector<std::string_view> words(args.begin(), args.end());
    return editionChosen(words, lookup);
}

// --lang on the root and on every command, so that it may stand before the
// command or after it; chosenEdition has read it already.
void addLanguageOption(CLI::App& app, std::string& lang, const CommandWords& words) {
    const std::vector<std::string_view> editions = editionNames();
    const std::vector<std::string> names(editions.begin(), editions.end());
    app.add_option("--lang", lang, words("help.lang"))->check(CLI::IsMember(names));
}

// The root of the command line with every command as a subcommand.
struct Parser {
    CLI::App app;
    std::vector<std::pair<CLI::App*, std::unique_ptr<Command>>> commands;
    std::string lang;  // --lang, read before the parse
    Edition resultsEdition;

    Parser(const CommandWords& text, std::vector<std::unique_ptr<Command>> all,
           DialogueOptions& dialogue)
        : app(text("help.about"), "kyvadlo"), resultsEdition(dialogue.resultsEdition) {
        localizeHelp(app, text);
        app.option_defaults()->group(text("help.options"));
        app.set_help_flag("-h,--help", text("help.help"));
        app.set_version_flag("-V,--version", versionText, text("help.version"));
        app.add_flag("--plain", dialogue.plain, text("help.plain"));
        addLanguageOption(app, lang, text);
        app.allow_extras();
        app.require_subcommand(0, 1);
        for (std::unique_ptr<Command>& command : all) {
            command->setWords(text);
            CLI::App* sub = app.add_subcommand(command->name(), command->summary());
            sub->group(text("help.commands"));
            // The subcommand made its help flag before it took the group.
            sub->get_help_ptr()->group(text("help.options"));
            command->addOptions(*sub);
            const std::string strictHelp = text("help.strict");
            sub->add_flag("--strict", strictHelp);
            addLanguageOption(*sub, lang, text);
            commands.emplace_back(sub, std::move(command));
        }
    }
};

// An option the parser was told is required, named as every command names
// its required options ("fit: --data FILE is required").
CommandMessage requiredMessage(const Parser& parser, const CLI::RequiredError& e) {
    const std::string what = e.what();
    const std::string suffix = " is required";
    if (what.size() <= suffix.size() ||
        what.compare(what.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return what;
    }
    const std::string name = what.substr(0, what.size() - suffix.size());
    for (const auto& [sub, command] : parser.commands) {
        if (!sub->parsed()) {
            continue;
        }
        if (const CLI::Option* option = sub->get_option_no_throw(name)) {
            return CommandMessage::text("usage.required",
                                        {command->name(), name + " " + option->get_type_name()});
        }
    }
    return what;
}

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
        rejectLeftOvers(parser.app, chosen != nullptr);
        if (chosen != nullptr && parser.app.count("--plain") > 0) {
            throw usageError("usage.plain_with_command");
        }
        if (chosen == nullptr) {
            return std::nullopt;
        }
        chosen->setWarnings(Warnings(chosenSub->count("--strict") > 0));
        chosen->setEdition(parser.resultsEdition);
        try {
            chosen->run(out);
        } catch (...) {
            sayWarnings(err, *chosen, language);
            throw;
        }
        sayWarnings(err, *chosen, language);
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
    } catch (const CLI::RequiredError& e) {
        writeUsageError(err, requiredMessage(parser, e), language);
        return exitUsage;
    } catch (const CLI::ParseError& e) {
        writeUsageError(err, parseErrorMessage(e), language);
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
            err << "kyvadlo: " << e.message.in(language) << "\n";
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
        Parser parser(CommandWords(language), std::move(commands), dialogue);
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
        writeFailure(err,
                     CommandFailure{errc::diskWriteError,
                                    CommandMessage::text("failure.output_not_written")},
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
    const EnvironmentLookup environment = processEnvironment();
    if (argc <= 1) {
        // The dialogue alone: only KYVADLO_LANG may choose its edition.
        dialogue.edition = editionOfVariable(environment).value_or(Edition::original);
        return std::nullopt;
    }
    const Language localeLanguage = languageFromEnvironment(environment);
    std::vector<std::string> args;
    try {
        args.assign(argv + 1, argv + argc);
    } catch (const std::bad_alloc&) {
        writeFailure(std::cerr,
                     {errc::heapOverflow,
                      failureWords(errc::heapOverflow, ComputationStep::general, localeLanguage)},
                     localeLanguage);
        return errc::heapOverflow;
    }
    const std::optional<Edition> chosen = chosenEdition(args, environment);
    dialogue.edition = chosen.value_or(Edition::original);
    const Language language = chosen ? languageOf(*chosen) : localeLanguage;
    dialogue.resultsEdition = chosen.value_or(editionOfLocale(environment));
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
