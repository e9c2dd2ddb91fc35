// The command-line parser's texts in the program's own words: the option lines of the help, and
// a plain sentence for every error the parser finds.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace dravlin::cli {

// Help in which an option shows all its names and its value ("-o, --output FILE", "--header,
// --no-header"), a positional its name ("SOURCE..."), without the parser's type names, flag
// values and REQUIRED marks.
class HelpFormatter : public CLI::Formatter {
public:
    HelpFormatter();
    std::string make_option_name(const CLI::Option* option, bool positional) const override;
    std::string make_option_opts(const CLI::Option* option) const override;
};

// The usage error that the parser found, with the help to read: "dravlin convert: <sentence>"
// and "Run 'dravlin convert --help' for more information.", for the command being parsed (the
// program's own for an error before any command).
std::string ParseFailureText(const CLI::App* program, const CLI::Error& error);

}  // namespace dravlin::cli
