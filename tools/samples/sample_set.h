// The sample files of samples/, all of our own invention, written byte by byte.
#pragma once

#include <string>
#include <vector>

namespace dravlin::tools {

struct SampleFile {
    std::string path;  // relative to samples/, '/' between components
    std::string bytes;
};

// One function per family of sample files.
std::vector<SampleFile> ArticleAndStorySamples();
std::vector<SampleFile> ForumMessageSamples();
std::vector<SampleFile> ForumThreadSamples();
std::vector<SampleFile> EMailSamples();
// The sample filing cabinet in cabinet/, made of the other families' files.
std::vector<SampleFile> CabinetSamples();
// The files that the sample e-mails sent, in the CIM directory's DOWNLOAD beside the cabinet.
std::vector<SampleFile> AttachmentSamples();

// Every sample file, in a fixed order.
std::vector<SampleFile> AllSamples();

}  // namespace dravlin::tools
