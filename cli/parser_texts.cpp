#include "cli/parser_texts.h"

#include <string_view>
#include <vector>

#include "cli/exit_status.h"

namespace dravlin::cli {
namespace {

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The option as given on the command line: the parser names a flag by its bare name at times.
std::string OptionName(std::string_view name) {
    if (name.starts_with('-')) return std::string(name);
    return (name.size() == 1 ? "-" : "--") + std::string(name);
}

// What the value named in the help stands for.
std::string ValueWords(std::string_view type) {
    if (type == "FILE") return "a file name";
    if (type == "DIR") return "a directory";
    if (type == "N") return "a whole number";
    if (type == "EXT") return "an extension";
    if (type == "ZONE") return "a time zone";
    return "a value";
}

std::string FlagSentence(std::string_view name) {
    return OptionName(name) + " is a flag: give it without a value";
}

std::string CommandList(const CLI::App* program) {
    const std::vector<const CLI::App*> commands = program->get_subcommands({});
    std::string list;
    for (size_t i = 0; i < commands.size(); ++i) {
        if (i > 0) list += i + 1 == commands.size() ? " or " : ", ";
        list += commands[i]->get_name();
    }
    return list;
}

// "unknown option '--x'", or for a word that is no option "unknown command 'x'" before a command
// and "unexpected argument 'x'" after one.
std::string UnexpectedArgument(const std::string& argument, bool afterCommand) {
    const bool option = argument.size() > 1 && argument.front() == '-';
    if (option) return "unknown option '" + argument + "'";
    return std::string(afterCommand ? "unexpected argument '" : "unknown command '") + argument + "'";
}

// The parser's messages, each turned into a sentence of the program's; the forms are those of
// the parser's error classes.
std::string PlainSentence(const CLI::App* program, const CLI::Error& error) {
    const std::string_view what = error.what();
    const std::string_view name = what.substr(0, what.find(':'));
    // By class: the name that an error carries is at times the command's.
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
        if (what == "A subcommand is required") return "give a command: " + CommandList(program);
        if (EndsWith(what, " is required")) return "give " + std::string(what.substr(0, what.size() - 12));
    } else if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        if (what.find(": At Most ") != std::string_view::npos) return "give " + std::string(name) + " only once";
        if (EndsWith(what, " missing")) {
            const std::string_view valueType = what.substr(0, what.size() - 8);
            return std::string(name) + " needs " + ValueWords(valueType.substr(valueType.rfind(' ') + 1));
        }
        if (EndsWith(what, " was given a disallowed flag override")) {
            return FlagSentence(what.substr(0, what.find(' ')));
        }
    } else if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr) {
        // "Could not convert: --header = maybe", "--header: too many inputs for a flag"
        constexpr std::string_view kCouldNot = "Could not convert: ";
        if (what.starts_with(kCouldNot)) {
            const std::string_view given = what.substr(kCouldNot.size());
            return FlagSentence(given.substr(0, given.find(' ')));
        }
        return FlagSentence(name);
    } else if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        const std::vector<std::string> unparsed = program->remaining(true);
        if (!unparsed.empty()) return UnexpectedArgument(unparsed.front(), true);
    }
    // The program's own checks (whole numbers, -v with -q) throw their sentences as they stand.
    return std::string(what);
}

}  // namespace

HelpFormatter::HelpFormatter() {
    label("SUBCOMMAND", "COMMAND");
    label("OPTIONS", "options");
    label("Positionals", "Arguments");
}

std::string HelpFormatter::make_option_name(const CLI::Option* option, bool positional) const {
    if (positional) return option->get_name(true, false);
    std::string names;
    for (const std::string& name : option->get_snames()) names += (names.empty() ? "-" : ", -") + name;
    for (const std::string& name : option->get_lnames()) names += (names.empty() ? "--" : ", --") + name;
    return names;
}

std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
    if (option->get_positional()) return option->get_expected_max() > 1 ? "..." : "";
    if (option->get_type_size() == 0 || option->get_type_name().empty()) return "";
    return " " + option->get_type_name();
}

std::string ParseFailureText(const CLI::App* program, const CLI::Error& error) {
    const std::vector<CLI::App*> chosen = program->get_subcommands();
    std::string sentence;
    // A misspelt command or option before any command leaves it unparsed and no command
    // chosen; name it rather than say that a command is missing.
    const std::vector<std::string> unparsed = program->remaining();
    if (chosen.empty() && !unparsed.empty() && !unparsed.front().empty()) {
        sentence = UnexpectedArgument(unparsed.front(), false);
    } else {
        sentence = PlainSentence(program, error);
    }
    return UsageErrorText(chosen.empty() ? std::string() : chosen.front()->get_name(), sentence);
}

}  // namespace dravlin::cli
