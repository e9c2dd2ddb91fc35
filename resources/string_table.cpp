#include "resources/string_table.h"

#include <algorithm>
#include <iterator>

namespace dravlin::resources {
namespace {

struct StringResource {
    int id;
    const char* text;
};

// Sorted by number.
constexpr StringResource kStrings[] = {
    {2001, "0|Ok..."},
    {2002, "101|Error: File not found..."},
    {2003, "102|Error: Invalid file format..."},
    {2004, "103|Error opening file..."},
    {2005, "104|Error reading message header..."},
    {2006, "105|Error reading message body..."},
    {2007, "106|Error writing the output file..."},
    {2008, "Error creating the output file..."},
    {4000, "E-Mail messages (*.plx)|*.plx|E-Mail|1"},
    {4001, "Forum messages (*.msg)|*.msg|Forum msg|2"},
    {4002, "Forum messages (*.thd)|*.thd|Forum thrd|3"},
    {4003, "Display articles (*.art)|*.art|Display art.|5"},
    {4004, "News stories (*.nws)|*.nws|News story|6"},
};

static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const StringResource& a, const StringResource& b) { return a.id < b.id; }));

}  // namespace

const char* LoadResourceString(int id) {
    const auto found = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                        [](const StringResource& entry, int wanted) { return entry.id < wanted; });
    return (found != std::end(kStrings) && found->id == id) ? found->text : nullptr;
}

}  // namespace dravlin::resources
