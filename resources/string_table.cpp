#include "resources/string_table.h"

#include <algorithm>
#include <iterator>

#include "engine/version.h"

namespace dravlin::resources {
namespace {

struct StringResource {
    int id;
    const char* text;
};

// Sorted by number.
constexpr StringResource kStrings[] = {
    {1001, "Dravlin for Windows " DRAVLIN_VERSION_TEXT},
    {1002, "Source files missing! Please retry..."},
    {1003, "Destination path missing! Please retry..."},
    {1004, "WinDravlin " DRAVLIN_VERSION_TEXT " - Attention !"},
    {1005, "Not enough memory..."},
    {1006, "No source file can be found! Please retry..."},
    {1007, "Destination path doesn't exist! Please retry..."},
    {1008, "The line length must be between 65 and 255! Please re-enter a valid number..."},
    {1009, "The left margin must be between 0 and 20! Please re-enter a valid number..."},
    {1010, "Some source files or directories are invalid!\nDo you want to remove them from the list?"},
    {1011, "Export file name missing! Please retry..."},
    {1012, "The file extension is missing! Go on anyway?"},
    {1013, "Do you really want to abort the process?"},
    {1014, "WinDravlin " DRAVLIN_VERSION_TEXT " - Destination path selector"},
    {1015, "WinDravlin " DRAVLIN_VERSION_TEXT " - Source files selector"},
    {1018, "I can display only one file at a time..."},
    {1019, "No file to display..."},
    {1020, "Incorrect DRAVLINW.DLL.\nVersion " DRAVLIN_VERSION_TEXT
           " expected\nVersion %d.%d found!\n\nPlease re-install..."},
    {1021, "I can't find the File Cabinet database! Please locate the directory containing the CABINET.DAT file..."},
    {1022, "The File Cabinet database is probably corrupted! You'd better first 'rebuild indexes' in CIM program..."},
    {1023, "WinDravlin " DRAVLIN_VERSION_TEXT " - CompuServe path?"},
    {2001, "0|Ok..."},
    {2002, "101|Error: File not found..."},
    {2003, "102|Error: Invalid file format..."},
    {2004, "103|Error opening file..."},
    {2005, "104|Error reading message header..."},
    {2006, "105|Error reading message body..."},
    {2007, "106|Error writing the output file..."},
    {2008, "Error creating the output file..."},
    {3000, "[Source Files]="},
    {3001, "[Destination Path]="},
    {3002, "[Parameters]="},
    {3004, "[Viewer Parameters]="},
    {3005, "[CompuServe File Cabinet]="},
    {3006, "[Windows Positions]="},
    {4000, "E-Mail messages (*.plx)|*.plx|E-Mail|1"},
    {4001, "Forum messages (*.msg)|*.msg|Forum msg|2"},
    {4002, "Forum messages (*.thd)|*.thd|Forum thrd|3"},
    {4003, "Display articles (*.art)|*.art|Display art.|5"},
    {4004, "News stories (*.nws)|*.nws|News story|6"},
    {4005, "All files (*.*)|*.*||"},
    // Hints of the main dialog: 10000 + the id of the control under the mouse.
    {10257, "Call the file selector to add new source files..."},
    {10258, "Call the directory selector..."},
    {10259, "Exit Dravlin for Windows " DRAVLIN_VERSION_TEXT "... Thanks!"},
    {10260, "Launch the conversion process..."},
    {10263, "About Dravlin for Windows " DRAVLIN_VERSION_TEXT "..."},
    {10264, "Remove the selected items from the source files list..."},
    {10998, "More detailed information..."},
    {11001, "The list of source files to convert..."},
    {11002, "Enter the path where converted files will be created..."},
    {11003, "Enter the left margin (number of space characters)..."},
    {11004, "Enter the line length (number of characters)..."},
    {11005, "Use the ANSI (Windows mode) character set..."},
    {11006, "Use the OEM (DOS mode) character set..."},
    {11007, "Extract the message body..."},
    {11008, "Extract the header information..."},
    {11009, "Extract the maximum of information contained in the header..."},
    {11010, "Extract the message MAP (tree structure)..."},
    {11011, "Create a file in order to be imported into a database..."},
    {11012, "All files will be converted into a single one..."},
    {11013, "Each file will have its own extracted file..."},
    {11014, "Create converted files using the original file names..."},
    {11015, "Use another extension (using the base name of the original file)..."},
    {11016, "Enter the name of the file to create or append..."},
    {11018, "Enter the extension to use in replacement of original one..."},
    {11019, "Append the existing file..."},
    {11020, "Wrap lines (or not for a use with a word processor)..."},
    {11021, "Use a file cabinet based selector..."},
    {11022, "Use a classic file selector..."},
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
