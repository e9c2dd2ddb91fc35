#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "dravlinw.h"
#include "tests/support/engine_run.h"
#include "tools/fixtures/cim_writer.h"

namespace dravlin::test {
namespace {

// The Windows-1252 characters that the fixture uses, in UTF-8: the ends of both ranges, the
// five undefined bytes, a curly quote and the letters of the names.
const struct {
    char ansi;
    const char* utf8;
} kUtf8Of[] = {
    {'\xE9', "\xC3\xA9"}, {'\x80', "\xE2\x82\xAC"}, {'\x81', "\xC2\x81"},     {'\x8D', "\xC2\x8D"},
    {'\x8F', "\xC2\x8F"}, {'\x90', "\xC2\x90"},     {'\x9D', "\xC2\x9D"},     {'\x9F', "\xC5\xB8"},
    {'\xA0', "\xC2\xA0"}, {'\xFF', "\xC3\xBF"},     {'\x93', "\xE2\x80\x9C"}, {'\xC9', "\xC3\x89"},
};

std::string Utf8Of(const std::string& ansi) {
    std::string utf8;
    for (const char c : ansi) {
        const auto known =
            std::find_if(std::begin(kUtf8Of), std::end(kUtf8Of), [c](const auto& e) { return e.ansi == c; });
        if (known != std::end(kUtf8Of)) {
            utf8 += known->utf8;
        } else {
            EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "a character missing from the table";
            utf8 += c;
        }
    }
    return utf8;
}

// An article whose subject, doubled quotes included, is longer than a CSV field may be, and
// whose body wraps many times: any measure taken in UTF-8 bytes would cut or wrap elsewhere.
void WriteAccentedArticle(const std::string& path) {
    std::string subject;
    while (subject.size() + 2 <= 255) subject += "\xE9\"";
    std::string body;
    for (int i = 0; i < 40; ++i) body += "caf\xE9 \x80\x81\x8D\x8F\x90\x9D\x9F\xA0\xFF \x93quoted\x93 ";
    body += "\r\n\x1A";
    CommonHeaderFields header;
    header.fileType = FILE_TYPE_DISPLAY_ARTICLE;
    header.created = Date(1995, 3, 15, 10, 20, 30);
    header.presentation = static_cast<uint32_t>(body.size());
    header.subject = subject;
    header.creatorName = "R\xE9my";
    header.serviceName = "CAF\xC9S";
    CimWriter().CommonHeader(header).Bytes(body).WriteTo(path);
}

TEST(Utf8Output, IsTheAnsiOutputInUtf8) {
    TempDir dir;
    WriteAccentedArticle(dir.File("A.ART"));
    const struct {
        const char* what;
        uint16_t flags;
        int16_t margin, lineLength;
    } cases[] = {
        {"text", OPT_HEADER | OPT_MESSAGE | OPT_WRAP, 4, 65},
        {"maximum header", OPT_MAXHEADER | OPT_MESSAGE | OPT_WRAP, 0, 80},
        {"unwrapped", OPT_HEADER | OPT_MESSAGE, 0, 80},
        {"database", OPT_DATABASE | OPT_MESSAGE | OPT_WRAP, 0, 80},
    };
    // The fixture reaches the limits: the subject is cut to a full field, the body wraps.
    std::string fullField;
    for (int i = 0; i < 85; ++i) fullField += "\xE9\"\"";
    const ConversionResult database = ConvertOne(dir.File("A.ART"), OPT_DATABASE | OPT_ANSI);
    EXPECT_NE(database.output.find(",\"" + fullField + "\","), std::string::npos) << database.output;
    const ConversionResult text = ConvertOne(dir.File("A.ART"), OPT_MESSAGE | OPT_WRAP | OPT_ANSI);
    EXPECT_GT(std::count(text.output.begin(), text.output.end(), '\n'), 20) << text.output;

    for (const auto& c : cases) {
        const ConversionResult ansi = ConvertOne(dir.File("A.ART"), c.flags | OPT_ANSI, c.margin, c.lineLength);
        ASSERT_EQ(ansi.reports.at(0).code, STATUS_OK) << c.what;
        // OPT_UTF8 reads the text as OPT_ANSI does, with OPT_ANSI given or not.
        for (const unsigned charset : {OPT_UTF8, OPT_UTF8 | OPT_ANSI}) {
            const ConversionResult utf8 =
                ConvertOne(dir.File("A.ART"), static_cast<uint16_t>(c.flags | charset), c.margin, c.lineLength);
            EXPECT_EQ(utf8.output, Utf8Of(ansi.output)) << c.what << " " << charset;
        }
    }
}

TEST(Utf8Output, PathsAreWrittenAsGiven) {
    TempDir dir;
    const std::string path = dir.File("caf\xE9.art");  // a Latin-1 name on a UTF-8 host: not text to transcode
    WriteAccentedArticle(path);
    const ConversionResult text = ConvertOne(path, OPT_HEADER | OPT_UTF8);
    EXPECT_NE(text.output.find("\r\nFile       : '" + path + "'\r\n"), std::string::npos) << text.output;
    const ConversionResult database = ConvertOne(path, OPT_DATABASE | OPT_UTF8);
    EXPECT_NE(database.output.find("\r\n\"" + path + "\",\"Display article\","), std::string::npos) << database.output;
}

}  // namespace
}  // namespace dravlin::test
