#include <gtest/gtest.h>

#include "tests/support/cim_writer.h"
#include "tests/support/engine_run.h"

namespace dravlin::test {
namespace {

TEST(DisplayArticle, ShortHeaderAndBody) {
    TempDir dir;
    const std::string body = "Hello\r\nworld\r\n\x1A";
    CommonHeaderFields header;
    header.fileType = 5;
    header.created = Date(1995, 3, 15, 10, 20, 30);
    header.presentation = static_cast<uint32_t>(body.size());
    header.subject = "Weather";
    header.creatorName = "Ann";
    header.serviceName = "WEATHER";
    CimWriter().CommonHeader(header).Bytes(body).WriteTo(dir.File("A.ART"));

    const ConversionResult run = ConvertOne(dir.File("A.ART"), OPT_HEADER | OPT_MESSAGE | OPT_WRAP | OPT_ANSI);
    EXPECT_EQ(run.result, ENGINE_OK);
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_EQ(run.reports[0], (StatusReport{0, "A.ART       "}));
    const std::string rule(79, '=');
    EXPECT_EQ(run.output, Dos(rule + "\n\nFile       : '" + dir.File("A.ART") +
                              "'\nType       : Display article file\n\n"
                              "Service    : WEATHER\nCreator    : Ann\nSubject    : Weather\n"
                              "Created    : 15-Mar-1995 , 10:20:30\n\n" +
                              std::string(79, '-') + "\n\nHello world \n\n" + rule + "\n"));
}

}  // namespace
}  // namespace dravlin::test
