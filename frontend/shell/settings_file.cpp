#include "frontend/shell/settings_file.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/parameters.h"
#include "platform/ascii_case.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/paths.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"

namespace dravlin::frontend {
namespace {

constexpr const char* kLineEnd = "\r\n";

std::string_view Key(int id) {
    return resources::LoadResourceString(id);
}

// ',' and '%' of a text field, so that the field's commas separate fields only.
std::string EncodeField(std::string_view text) {
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        if (c == ',') {
            encoded += "%2C";
        } else if (c == '%') {
            encoded += "%25";
        } else {
            encoded += c;
        }
    }
    return encoded;
}

std::string DecodeField(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const std::string_view code = text.substr(i, 3);
        if (code == "%2C" || code == "%25") {
            decoded += code == "%2C" ? ',' : '%';
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// A decimal integer with an optional sign, read as the C library reads one: leading white space
// skipped, the number ending at the first character that is no digit, 0 without digits. Beyond
// 16 bits it stays beyond them (and so out of every range) instead of wrapping into one.
long ParseNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = std::min(value * 10 + (text[i] - '0'), 1L << 20);
    }
    return negative ? -value : value;
}

// The significant lines of the file: blanks and tabs at their start, CR and LF at their end
// removed, blank lines and comments (";") left out. Each line ends at a zero byte, as a text of
// the system does. Lines are taken whole, however long.
class SignificantLines {
public:
    // False when the file cannot be opened or holds more than kMaxSignificantLines lines.
    bool Read(const std::string& path) {
        platform::InputFile file;
        if (!file.Open(path)) return false;
        std::string line;
        char block[4096];
        size_t got;
        while ((got = file.Read(block, sizeof block)) > 0) {
            for (size_t i = 0; i < got; ++i) {
                if (block[i] != '\n') {
                    line += block[i];
                } else if (!Add(line)) {
                    return false;
                }
            }
        }
        return Add(line);
    }

    // The first line that begins with the key, letters compared without regard to case.
    const std::string* Find(std::string_view key) const {
        for (const std::string& line : lines_) {
            if (line.size() >= key.size() &&
                platform::EqualIgnoringAsciiCase(std::string_view(line).substr(0, key.size()), key)) {
                return &line;
            }
        }
        return nullptr;
    }

    // Every line after the given one.
    std::vector<std::string> After(const std::string* line) const {
        return std::vector<std::string>(lines_.begin() + (line - lines_.data()) + 1, lines_.end());
    }

private:
    bool Add(std::string& line) {
        std::string_view text(line);
        text = text.substr(0, text.find('\0'));
        const size_t start = text.find_first_not_of(" \t");
        text = start == std::string_view::npos ? std::string_view() : text.substr(start);
        const size_t end = text.find_last_not_of("\r\n");
        text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
        if (!text.empty() && text.front() != ';') {
            if (lines_.size() == kMaxSignificantLines) return false;
            lines_.emplace_back(text);
        }
        line.clear();
        return true;
    }

    std::vector<std::string> lines_;
};

// The comma-separated fields after a key on its line.
class KeyLine {
public:
    KeyLine(const SignificantLines& lines, int key) {
        const std::string_view name = Key(key);
        line_ = lines.Find(name);
        if (line_ != nullptr) values_ = std::string_view(*line_).substr(name.size());
    }

    const std::string* Line() const { return line_; }

    // Field n (from 1): the text after the (n - 1)-th comma up to the next one or the end.
    std::optional<std::string_view> Field(int n) const {
        if (line_ == nullptr) return std::nullopt;
        std::string_view rest = values_;
        for (int i = 1; i < n; ++i) {
            const size_t comma = rest.find(',');
            if (comma == std::string_view::npos) return std::nullopt;
            rest.remove_prefix(comma + 1);
        }
        return rest.substr(0, rest.find(','));
    }

    bool Text(int n, std::string& target) const {
        const auto field = Field(n);
        if (field) target = DecodeField(*field);
        return field.has_value();
    }

    bool Number(int n, long low, long high, int& target) const {
        const auto field = Field(n);
        if (!field) return false;
        const long value = ParseNumber(*field);
        if (value < low || value > high) return false;
        target = static_cast<int>(value);
        return true;
    }

    bool Flag(int n, bool& target) const {
        int value = 0;
        if (!Number(n, 0, 1, value)) return false;
        target = value != 0;
        return true;
    }

    // A number kept as the text of its box: written back as its unsigned decimal, so that a
    // margin saved as 05 comes back as 5.
    bool NumberText(int n, long low, long high, std::string& target) const {
        int value = 0;
        if (!Number(n, low, high, value)) return false;
        target = std::to_string(value);
        return true;
    }

private:
    const std::string* line_ = nullptr;
    std::string_view values_;
};

bool ReadDestination(const KeyLine& line, AppSettings& s) {
    return line.Text(1, s.destinationPath) && line.Text(2, s.singleFileName) && line.Text(3, s.extension) &&
           line.Number(4, kIntoSingleFile, kIntoMultipleFiles, s.singleFile) &&
           line.Number(5, kSameNames, kOtherExtension, s.naming) && line.Flag(6, s.append);
}

bool ReadParameters(const KeyLine& line, AppSettings& s) {
    return line.NumberText(1, engine::kMinMargin, engine::kMaxMargin, s.leftMargin) &&
           line.NumberText(2, engine::kMinLineLength, engine::kMaxLineLength, s.lineLength) &&
           line.Number(3, kCharacterSetAnsi, kCharacterSetOem, s.characterSet) && line.Flag(4, s.generateMessage) &&
           line.Flag(5, s.generateHeader) && line.Flag(6, s.maximumHeader) && line.Flag(7, s.messageMap) &&
           line.Flag(8, s.databaseExport) && line.Flag(9, s.lineWrap);
}

bool ReadViewerParameters(const KeyLine& line, AppSettings& s) {
    return line.Number(1, engine::kMinLineLength, engine::kMaxLineLength, s.viewerLineLength) &&
           line.Flag(2, s.viewerFixedFont) && line.Flag(3, s.viewerMessage) && line.Flag(4, s.viewerHeader) &&
           line.Flag(5, s.viewerWrap) && line.Flag(6, s.viewerMaxHeader) && line.Flag(7, s.viewerMessageMap) &&
           line.Flag(8, s.viewerOnTop);
}

bool ReadCabinet(const KeyLine& line, AppSettings& s) {
    return line.Number(1, kClassicFileSelector, kCabinetInspector, s.selectorMode) && line.Text(2, s.cabinetPath);
}

bool ReadWindowPositions(const KeyLine& line, AppSettings& s) {
    int field = 1;
    for (WindowPosition& position : s.windowPositions) {
        for (int* value : {&position.x, &position.y, &position.width, &position.height}) {
            if (!line.Number(field++, -1, 32767, *value)) return false;
        }
    }
    // The viewer opens at its saved size: one too small to use is refused. Without a saved
    // position there is no size to use, so a run that never opened the viewer keeps its settings.
    const WindowPosition& viewer = s.windowPositions[kViewerPosition];
    return !viewer.HasPosition() || (static_cast<uint16_t>(viewer.width) >= kMinViewerWidth &&
                                     static_cast<uint16_t>(viewer.height) >= kMinViewerHeight);
}

// A recorded position as saved: into 0..32767, -1 (no position) kept.
int SavedCoordinate(int value) {
    return value == -1 ? -1 : std::clamp(value, 0, 32767);
}

// One line's text as the printf format of the file writes it.
__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    std::string text(static_cast<size_t>(std::vsnprintf(nullptr, 0, format, args)), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    va_end(args);
    return text;
}

// Flags go out as 0 or 1, as a bool argument does.
std::string SettingsText(const AppSettings& s) {
    std::string text;
    text += Format("%s%s,%s,%s,%d,%d,%d", Key(kDestinationPathKey).data(), EncodeField(s.destinationPath).c_str(),
                   EncodeField(s.singleFileName).c_str(), EncodeField(s.extension).c_str(), s.singleFile, s.naming,
                   s.append);
    text += kLineEnd;
    text += Format("%s%s,%s,%d,%d,%d,%d,%d,%d,%d", Key(kParametersKey).data(), EncodeField(s.leftMargin).c_str(),
                   EncodeField(s.lineLength).c_str(), s.characterSet, s.generateMessage, s.generateHeader,
                   s.maximumHeader, s.messageMap, s.databaseExport, s.lineWrap);
    text += kLineEnd;
    text += Format("%s%d,%d,%d,%d,%d,%d,%d,%d", Key(kViewerParametersKey).data(), s.viewerLineLength, s.viewerFixedFont,
                   s.viewerMessage, s.viewerHeader, s.viewerWrap, s.viewerMaxHeader, s.viewerMessageMap, s.viewerOnTop);
    text += kLineEnd;
    text += Format("%s%d,%s", Key(kCabinetKey).data(), s.selectorMode, EncodeField(s.cabinetPath).c_str());
    text += kLineEnd;
    text += Key(kWindowPositionsKey);
    const char* prefix = "";
    for (const WindowPosition& p : s.windowPositions) {
        text += Format("%s%d,%d,%d,%d", prefix, SavedCoordinate(p.x), SavedCoordinate(p.y), SavedCoordinate(p.width),
                       SavedCoordinate(p.height));
        prefix = ",";
    }
    text += kLineEnd;
    text += Key(kSourceFilesKey);
    text += kLineEnd;
    const size_t saved = std::min(s.sourceList.size(), kMaxSavedSources);
    for (size_t i = 0; i < saved; ++i) {
        text += s.sourceList[i];
        text += kLineEnd;
    }
    return text;
}

}  // namespace

std::string StartDirectoryFile(std::string_view startDirectory, std::string_view name) {
    if (!startDirectory.empty() && platform::IsPathSeparator(startDirectory.back())) {
        return std::string(startDirectory) + std::string(name);
    }
    return platform::JoinPath(startDirectory, name);
}

std::string SettingsFilePath(std::string_view startDirectory) {
    return StartDirectoryFile(startDirectory, "wdravlin.ini");
}

std::optional<AppSettings> LoadSettings(const std::string& path) {
    SignificantLines lines;
    if (!lines.Read(path)) return std::nullopt;
    AppSettings s;
    const KeyLine sources(lines, kSourceFilesKey);
    if (!ReadDestination(KeyLine(lines, kDestinationPathKey), s) ||
        !ReadParameters(KeyLine(lines, kParametersKey), s) ||
        !ReadViewerParameters(KeyLine(lines, kViewerParametersKey), s) ||
        !ReadCabinet(KeyLine(lines, kCabinetKey), s) || !ReadWindowPositions(KeyLine(lines, kWindowPositionsKey), s) ||
        !sources.Field(1)) {
        return std::nullopt;
    }
    s.sourceList = lines.After(sources.Line());
    return s;
}

bool SaveSettings(const std::string& path, const AppSettings& settings, bool& settingsSaved) {
    if (settingsSaved) return false;
    settingsSaved = true;
    const std::string text = SettingsText(settings);
    // Whole or not at all: a full disk keeps the settings of the last save, not half of them.
    platform::OutputFile file;
    return file.Open(path, false) && file.Write(text.data(), text.size()) && file.Commit();
}

}  // namespace dravlin::frontend
