/*
 * Calls the family functions one after another and joins their files into a single list.
 */
#include "tools/samples/sample_set.h"

namespace dravlin::tools {

std::vector<SampleFile> AllSamples() {
    std::vector<SampleFile> all;
    // This order sets only the order of the result: CabinetSamples calls the families it needs
    // itself.
    for (auto family : {
             ArticleAndStorySamples,
             ForumMessageSamples,
             ForumThreadSamples,
             EMailSamples,
             CabinetSamples,
             AttachmentSamples,
         }) {
        std::vector<SampleFile> files = family();
        all.insert(all.end(), files.begin(), files.end());
    }
    return all;
}

}  // namespace dravlin::tools
