// A small filing cabinet made of the other sample families' files, as CIM keeps it on disk:
// the cabinet directory with its key file and three folders, the In and Out Baskets beside it.
#include <map>
#include <stdexcept>

#include "tools/fixtures/cabinet_fixture.h"
#include "tools/fixtures/cim_writer.h"
#include "tools/samples/sample_set.h"

namespace dravlin::tools {
namespace {

using test::CabinetFile;
using test::CabinetFixture;
using test::CimWriter;
using test::CommonHeaderFields;
using test::Date;

constexpr char kRoot[] = "cabinet/";

std::map<std::string, std::string> SampleBytesByName() {
    std::map<std::string, std::string> bytes;
    for (auto family : {EMailSamples, ForumMessageSamples, ForumThreadSamples, ArticleAndStorySamples}) {
        for (SampleFile& sample : family()) bytes.emplace(sample.path, std::move(sample.bytes));
    }
    return bytes;
}

// A file of a CIM type that is no message (4): the folder lists pass over it.
std::string TypeFourFile() {
    CommonHeaderFields header;
    header.fileType = 4;
    header.created = Date(1996, 2, 11, 16, 40, 0);
    header.received = Date(1996, 2, 11, 16, 40, 0);
    header.subject = "Library catalogue";
    header.creatorName = "Marguerite Olsson";
    header.creatorAddress = "74120,1337";
    header.serviceName = "COOKING";
    return CimWriter().CommonHeader(header).Bytes("CATALOG 1996-02\r\n").Bytes();
}

}  // namespace

std::vector<SampleFile> CabinetSamples() {
    const std::map<std::string, std::string> samples = SampleBytesByName();
    // Saved into the cabinet under DOS names, as CIM writes them.
    const std::pair<const char*, const char*> placed[] = {
        {"BASKET.IN/RECIPE.PLX", "recipe.plx"},       // received, not read yet
        {"BASKET.OUT/BUDGET.PLX", "budget.plx"},      // waiting to be sent
        {"CABINET/MAIL.001/REPLY.PLX", "reply.plx"},  // a filed reply
        {"CABINET/FORUMS.002/TOMATOES.MSG", "tomatoes.msg"},
        {"CABINET/FORUMS.002/MODEM.MSG", "modem.msg"},
        {"CABINET/FORUMS.002/FROMAGE.MSG", "fromage.msg"},
        {"CABINET/FORUMS.002/SOURDOUG.THD", "sourdough.thd"},
        {"CABINET/NEWS.003/GARDEN.ART", "garden.art"},
        {"CABINET/NEWS.003/CAFES.ART", "cafes.art"},
        {"CABINET/NEWS.003/HARBOUR.NWS", "harbour.nws"},
        {"CABINET/NEWS.003/MARKETS.NWS", "markets.nws"},
    };

    CabinetFixture cabinet;
    cabinet.directory = "CABINET";
    cabinet.keyFile = {
        {"MAIL", "001", "Filed mail"},
        {"", "", "Old projects"},  // a deleted folder: the slot is empty, its old name stays
        {"FORUMS", "002", "Forum discussions"},
        {"NEWS", "003", "News & caf\xE9s"},
    };
    for (const auto& [path, sample] : placed) {
        const auto found = samples.find(sample);
        if (found == samples.end()) throw std::logic_error(std::string("no sample file ") + sample);
        cabinet.files.push_back({path, found->second});
    }
    cabinet.files.push_back({"CABINET/FORUMS.002/README.TXT",
                             "Notes on the forum folder: the thread is the whole sourdough discussion.\r\n"});
    cabinet.files.push_back({"CABINET/FORUMS.002/CATALOG.LIB", TypeFourFile()});

    std::vector<SampleFile> files;
    for (CabinetFile& file : cabinet.AllFiles()) files.push_back({kRoot + file.path, std::move(file.bytes)});
    return files;
}

}  // namespace dravlin::tools
