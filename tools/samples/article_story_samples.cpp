/*
 * Builds two articles and two news stories in memory, each as a path and the complete bytes of the
 * file. ArticleAndStorySamples fills in a common header for each sample and hands it with the text
 * to Article or Story, which set the file type and put the parts through a CimWriter. Nothing is
 * written to disk here. The cabinet samples look these files up by path and throw when one is
 * missing, so a renamed file must be renamed there too.
 */
#include "tools/fixtures/cim_writer.h"
#include "tools/samples/sample_set.h"

namespace dravlin::tools {
namespace {

using test::CimWriter;
using test::CommonHeaderFields;
using test::Date;

// The header is taken by value, so setting the type and length here leaves the caller's copy as it
// was.
SampleFile Article(const std::string& path, CommonHeaderFields header, const std::string& body) {
    header.fileType = 5;
    // The low bits take the body length and the top bit is kept from the caller, who sets it for
    // an article not read yet. With that bit set, a body of 300 bytes (0x12C) gives 0x8000012C.
    // Other bits the caller set are dropped.
    header.presentation = static_cast<uint32_t>(body.size()) | (header.presentation & 0x80000000u);
    return {path, CimWriter().CommonHeader(header).Bytes(body).Bytes()};
}

// Unlike Article, this leaves the presentation field as the caller set it; the length goes in
// front of the body instead.
SampleFile Story(const std::string& path, CommonHeaderFields header, uint32_t storyNumber, test::CimDate created,
                 const std::string& wire, const std::string& title, const std::string& body) {
    header.fileType = 6;
    CimWriter file;
    // The order of the calls is the order of the fields in the file, so they cannot be rearranged.
    file.CommonHeader(header).U16(0).U32(storyNumber).DateTime(created).String(wire).String(title);
    // The stored number is 200 more than the body length, so a body of 400 bytes is announced as
    // 600. It must not be taken for the size of the block that follows.
    file.U32(static_cast<uint32_t>(body.size()) + 200).Block(body);
    return {path, file.Bytes()};
}

}  // namespace

std::vector<SampleFile> ArticleAndStorySamples() {
    std::vector<SampleFile> samples;

    CommonHeaderFields garden;
    garden.created = Date(1995, 4, 2, 9, 15, 0);
    garden.received = Date(1995, 4, 2, 9, 16, 12);
    garden.subject = "Spring planting calendar";
    garden.creatorName = "Marguerite Olsson";
    garden.creatorAddress = "74120,1337";
    garden.serviceName = "GARDEN";
    // This body brings together the codes @l and @b, a doubled @@ and a final 0x1A byte.
    samples.push_back(Article("garden.art", garden,
                              "SPRING PLANTING CALENDAR\r\n\r\n"
                              "Sow peas and broad beans as soon as the soil can be worked; they do not mind\r\n"
                              "a late frost and will reward an early start with a crop before the summer\r\n"
                              "heat arrives.\r\n\r\n"
                              "@lTable of dates:\r\n"
                              "  Peas         March 20\r\n"
                              "  Lettuce      April 1\r\n"
                              "  Tomatoes     May 15@l\r\n\r\n"
                              "Questions go to the forum, section 4 (@@GARDEN).@bHappy digging!\r\n\x1A"));

    CommonHeaderFields cafe;
    cafe.created = Date(1996, 11, 23, 18, 2, 44);
    cafe.received = Date(1996, 11, 24, 7, 30, 0);
    cafe.presentation = 0x80000000u;  // not read yet
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, the a
    // of "al" would become part of the escape. The e in the next name is split off for the same
    // reason.
    cafe.subject = "Caf\xE9s of Montr\xE9" "al";
    cafe.creatorName = "Ren\xE9" "e Beaulieu";
    cafe.creatorAddress = "75300,2112";
    cafe.serviceName = "TRAVEL";
    // The paragraphs here run on without line breaks inside them, unlike the garden article, whose
    // lines are broken by hand.
    samples.push_back(Article("cafes.art", cafe,
                              "Our correspondent tried the caf\xE9s along Rue Saint-Denis. The cr\xE8me br\xFBl\xE9" "e "
                              "at the corner of Rue Roy is \"worth the trip\" on its own, and the "
                              "pain au chocolat comes out of the oven at seven sharp.\r\n\r\n"
                              "Prices:\tcoffee 1,75 $\tcroissant 1,25 $\r\n"
                              "\xAB Bon app\xE9tit \xBB, as the waiters say.\r\n"));

    CommonHeaderFields wire;
    wire.created = Date(1997, 6, 30, 23, 59, 1);
    wire.received = Date(1997, 7, 1, 6, 0, 0);
    wire.subject = "Executive News Service";
    wire.creatorName = "Newsroom";
    wire.creatorAddress = "ENS";
    wire.serviceName = "ENS";
    // The story's own date, 22:45:00, differs from the header's 23:59:01, so a reader that mixes
    // up the two can be noticed.
    samples.push_back(Story("harbour.nws", wire, 4711, Date(1997, 6, 30, 22, 45, 0), "UPI",
                            "Harbour festival draws record crowds",
                            "HALIFAX (UPI) -- More than 80,000 visitors came to the harbour festival this weekend,\r\n"
                            "the organisers said on Sunday, a record for the event now in its twelfth year.\r\n\r\n"
                            "Tall ships from eleven countries lined the piers; the Bluenose II led the\r\n"
                            "parade of sail. \"We ran out of programmes by noon,\" a volunteer said.\r\n"));

    CommonHeaderFields markets;
    markets.created = Date(2001, 1, 2, 14, 5, 9);
    markets.received = Date(2001, 1, 2, 14, 6, 0);
    markets.subject = "Executive News Service";
    markets.creatorName = "Wirtschaftsdienst";
    markets.creatorAddress = "ENS";
    markets.serviceName = "ENS";
    // The story number is above 65535 and so needs the full 32-bit field. No literal is split
    // here, as the letters after the escapes, r and n, are not hex digits.
    samples.push_back(Story("markets.nws", markets, 120034, Date(2001, 1, 2, 13, 58, 30), "dpa",
                            "B\xF6rse: M\xFCnchner Werte fester",
                            "FRANKFURT (dpa) -- Die M\xFCnchner Werte haben am ersten Handelstag des Jahres "
                            "zugelegt. H\xE4ndler sprachen von einem \"ruhigen, aber freundlichen\" Auftakt; "
                            "der Umsatz blieb gering.\r\n\r\n"
                            "Kurse (Euro):\r\n\tAllianz\t\t365,00\r\n\tSiemens\t\t141,50\r\n"));
    return samples;
}

}  // namespace dravlin::tools
